/*
 * Walks the live UI objects and writes what can be seen of them as JSON. UiTree takes the panels
 * of the stack and then the active pop-ups; Entry makes one record for each and lets Collect
 * descend through its object tree. On the way down Collect prunes hidden branches and narrows a
 * clip rectangle at each mask, and PathOf names the widgets it lists. Nothing is kept between
 * calls.
 */
#include "ui/framework/UiTree.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

namespace Tovu::UI {

namespace {

using Tree = nlohmann::ordered_json;

// The first non-empty text at or below `go`: a button's label.
const Engine::UI::Text* LabelOf(const Engine::GameObject& go) {
    // The object's own text wins, then its active children are searched depth first, in order. The
    // result points into the live tree and is null when no text is found.
    if (const auto* t = go.GetComponent<Engine::UI::Text>(); t && !t->text().empty())
        return t;
    for (const Engine::Transform* child : go.transform().children())
        if (child->gameObject().activeSelf())
            if (const auto* t = LabelOf(child->gameObject()))
                return t;
    return nullptr;
}

// A screen rectangle: lower and upper corners.
struct Area {
    // The default reaches a billion units each way, so the walk starts with nothing cut off.
    Engine::Vector2 lo{-1e9f}, hi{1e9f};
    bool Overlaps(const Area& o) const {
        // Strict comparisons: areas that only touch do not overlap, so 0 to 100 and 100 to 200 are
        // apart. A zero-size area at 50 still counts as inside 0 to 100.
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    Area Within(const Area& o) const { return {glm::max(lo, o.lo), glm::min(hi, o.hi)}; }
};

std::optional<Area> AreaOf(const Engine::GameObject& go) {
    const Engine::UI::RectTransform* rt = Engine::UI::RectOf(go);
    if (!rt)
        return std::nullopt;
    Engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Starts from one corner and grows to hold all four, so a rotated rectangle gets its upright
    // bounding box. Corners (10,0), (0,10), (10,20) and (20,10) give (0,0) to (20,20).
    Area a{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
    for (const Engine::Vector3& p : c) {
        a.lo = glm::min(a.lo, Engine::Vector2(p.x, p.y));
        a.hi = glm::max(a.hi, Engine::Vector2(p.x, p.y));
    }
    return a;
}

// `clip` is what the scroll views above `go` leave in sight: a widget scrolled out of it is
// not listed, as it is not seen.
void Collect(const Engine::GameObject& go, Tree& widgets, Area clip = {}) {
    // activeSelf is enough on the way down: Entry starts the walk only at an object active in its
    // hierarchy, and an inactive parent ends its branch here.
    if (!go.activeSelf() || go.isDestroyed())
        return;
    // A fully transparent group hides its whole branch; a disabled group has no say.
    if (const auto* g = go.GetComponent<Engine::UI::CanvasGroup>();
        g && g->enabled() && g->alpha <= 0)
        return;
    const std::optional<Area> area = AreaOf(go);
    // An object with no rectangle cannot be judged, so it counts as seen.
    const bool seen = !area || area->Overlaps(clip);
    // clip is this call's own copy, so the narrowing reaches the children but not the siblings. A
    // mask from 0 to 300 inside a clip from 100 to 500 leaves 100 to 300.
    if (area && go.GetComponent<Engine::UI::RectMask>())
        clip = clip.Within(*area);
    if (!seen) {
        // Children may lie outside their parent's rectangle, so they are still searched when the
        // parent is out of sight.
        for (const Engine::Transform* child : go.transform().children())
            Collect(child->gameObject(), widgets, clip);
        return;
    }
    const Engine::UI::Text* label = nullptr;
    if (const auto* toggle = go.GetComponent<Engine::UI::Toggle>()) {
        label = LabelOf(go);
        widgets.push_back({{"path", PathOf(go)},
                           {"kind", "toggle"},
                           {"text", label ? label->text() : ""},
                           {"on", toggle->isOn()},
                           {"interactable", toggle->IsInteractable()}});
        return;  // its label is part of it
    }
    if (const auto* button = go.GetComponent<Engine::UI::Button>()) {
        label = LabelOf(go);
        widgets.push_back({{"path", PathOf(go)},
                           {"kind", "button"},
                           {"text", label ? label->text() : ""},
                           {"interactable", button->IsInteractable()}});
    } else if (const auto* text = go.GetComponent<Engine::UI::Text>();
               text && text->enabled() && !text->text().empty()) {
        widgets.push_back({{"path", PathOf(go)}, {"kind", "text"}, {"text", text->text()}});
    }
    for (const Engine::Transform* child : go.transform().children()) {
        const Engine::GameObject& c = child->gameObject();
        // A button's own label is listed with the button.
        if (label && c.GetComponent<Engine::UI::Text>() == label)
            continue;
        Collect(c, widgets, clip);
    }
}

Tree Entry(const std::string& name, const char* kind, const Engine::GameObject& go) {
    // An explicit array, because a default json value is null and a panel without widgets must
    // read as [].
    Tree widgets = Tree::array();
    const bool shown = go.activeInHierarchy();
    if (shown)
        Collect(go, widgets);
    return {{"name", name}, {"kind", kind}, {"shown", shown}, {"widgets", std::move(widgets)}};
}

}  // namespace

std::string PathOf(const Engine::GameObject& go) {
    std::vector<const Engine::GameObject*> chain;
    // Gathered from the object up to the root, then joined in reverse. Siblings with the same name
    // share a path.
    for (const Engine::Transform* t = &go.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->name();
    }
    return path;
}

nlohmann::ordered_json UiTree(const UIManager& ui) {
    Tree panels = Tree::array();
    for (MyViewBase* view : ui.viewStack())
        if (view)
            panels.push_back(Entry(view->gameObject().name(), "panel", view->gameObject()));
    // Pop-ups over the panels, in the order they are drawn.
    auto inner = ui.innerViews();
    std::erase_if(inner, [](const auto& e) { return !e.second || !e.second->activeInHierarchy(); });
    // The indexes can be compared because GetInnerView builds each pop-up under the same canvas
    // root, and ShowView moves the one it shows to the end.
    std::sort(inner.begin(), inner.end(), [](const auto& a, const auto& b) {
        return a.second->transform().GetSiblingIndex() < b.second->transform().GetSiblingIndex();
    });
    for (const auto& [name, go] : inner)
        panels.push_back(Entry(name, "popup", *go));
    return {{"panels", std::move(panels)}};
}

}  // namespace Tovu::UI
