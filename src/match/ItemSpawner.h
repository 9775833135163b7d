#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace Engine {
class FieldReader;
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu {

class Parameters;

// The pickup items of a match (bananas and shoes): a first batch some seconds into the hunt,
// then one at a time while fewer than the minimum lie about, each on the next item point of
// the level in turn.
class ItemSpawner {
public:
    // Scene data of the match controller.
    const Engine::Template* bananaTemplate = nullptr;
    const Engine::Template* shoesTemplate = nullptr;

    std::vector<Engine::Transform*> randomItemPoints;
    std::vector<Engine::Ref<Engine::GameObject>> itemList;
    float startRandomItemTimer = 15;
    bool hasFirstGen = false;
    float delayGenItemTimer = 5;
    bool inDelayGen = false;
    int itemPosRandIdx = 0;

    void Load(Engine::FieldReader& fields);
    // A new match: no items; the Level row's relative weights of the two kinds.
    void Reset(const Parameters& p, float bananaWeight, float shoesWeight);
    // The level's item points (the children of `points`, which is hidden; none without it) and
    // the one the rotation starts at.
    void TakePoints(Engine::Transform* points);
    // One frame of the hunt; new items go under `parent` (none without it).
    void Tick(float dt, const Parameters& p, Engine::Transform* parent);
    // One item of a kind drawn by weight, on the next item point.
    void GenItem(Engine::Transform* parent);
    // Takes a picked-up item off the list; false when it was not listed.
    bool RemoveItem(const Engine::GameObject& item);

private:
    float bananaWeight_ = 0;
    float shoesWeight_ = 0;
};

}  // namespace Tovu
