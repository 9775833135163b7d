/*
 * Keeps a level stocked with pickups and tracks the ones still lying there. Reset and TakePoints
 * prepare a match; Tick then runs once a frame, first counting down to the opening batch and
 * afterwards refilling. Both phases place items through GenItem, which adds them to the list whose
 * length steers the refill, and RemoveItem shortens that list.
 */
#include "match/ItemSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match/Parameters.h"
#include "match/TemplateFields.h"

namespace Tovu {

using Engine::GameObject;
using Engine::Transform;

void ItemSpawner::Load(Engine::FieldReader& f) {
    bananaTemplate = LoadTemplateField(f, "bananaTemplate");
    shoesTemplate = LoadTemplateField(f, "shoesTemplate");
}

void ItemSpawner::Reset(const Parameters& p, float bananaWeight, float shoesWeight) {
    // The list reaches its working size in the first seconds and stays there.
    itemList.reserve(32);
    itemList.clear();
    hasFirstGen = false;
    inDelayGen = false;
    startRandomItemTimer = p.startItemRandomTime;
    delayGenItemTimer = p.randomItemTime;
    bananaWeight_ = bananaWeight;
    shoesWeight_ = shoesWeight;
}

void ItemSpawner::TakePoints(Transform* points) {
    randomItemPoints.clear();
    if (!points) {
        itemPosRandIdx = 0;
        return;
    }
    for (Transform* c : points->children())
        randomItemPoints.push_back(c);
    // Hiding the parent leaves the collected child transforms usable, since GenItem only reads
    // their position and rotation.
    points->gameObject().SetActive(false);
    itemPosRandIdx = Engine::Random::Range(0, static_cast<int>(randomItemPoints.size()));
}

void ItemSpawner::Tick(float dt, const Parameters& p, Transform* parent) {
    if (!hasFirstGen) {
        startRandomItemTimer -= dt;
        if (startRandomItemTimer < 0) {
            hasFirstGen = true;
            const float r = Engine::Random::Range(p.minItem, p.maxItem + 1);
            // A fractional draw rounds up: r = 2.3 passes for 0, 1 and 2 and gives three items.
            for (int spawned = 0; static_cast<float>(spawned) < r; ++spawned)
                GenItem(parent);
        }
        return;
    }
    std::erase_if(itemList, [](const Engine::Ref<GameObject>& item) { return !item; });
    const float n = static_cast<float>(itemList.size());
    // Refilling starts below the minimum but stops only at the maximum. With 2 and 4, it begins at
    // one item, carries on through two and three, and ends at four.
    if (inDelayGen && n >= p.maxItem)
        inDelayGen = false;
    if (n < p.minItem)
        inDelayGen = true;
    if (inDelayGen) {
        delayGenItemTimer -= dt;
        if (delayGenItemTimer < 0) {
            delayGenItemTimer = p.randomItemTime;
            GenItem(parent);
        }
    }
}

void ItemSpawner::GenItem(Transform* parent) {
    if (randomItemPoints.empty() || !parent)
        return;
    const float x = Engine::Random::Range(0.0f, bananaWeight_ + shoesWeight_);
    // Weights 3 and 1 draw x between 0 and 4, so bananas come up about three times in four.
    const bool isBanana = bananaWeight_ > x;
    const Engine::Template* tmpl = isBanana ? bananaTemplate : shoesTemplate;
    // The index only grows and is wrapped here: five points and a start of 3 give 3, 4, 0, 1.
    const Transform& point =
        *randomItemPoints[static_cast<std::size_t>(itemPosRandIdx) % randomItemPoints.size()];
    ++itemPosRandIdx;
    if (!tmpl) {
        Engine::Log::Error("GamePlayComp: no {} template is set", isBanana ? "banana" : "shoes");
        return;
    }
    GameObject* item = Engine::Instantiate(*tmpl, parent, point.position(), point.rotation());
    if (!item)
        return;
    item->SetName(isBanana ? "banana" : "shoes");
    itemList.emplace_back(item);
}

bool ItemSpawner::RemoveItem(const GameObject& item) {
    auto it = std::find_if(itemList.begin(), itemList.end(),
                           [&item](const Engine::Ref<GameObject>& r) { return r.get() == &item; });
    if (it == itemList.end())
        return false;
    itemList.erase(it);
    return true;
}

}  // namespace Tovu
