#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace Tovu::UI {

// Template wiring of the match views: a field names an object by its path inside the view's
// template, and the view keeps the component it needs from that object.
template <class T>
void ReadComp(Engine::FieldReader& f, std::string_view key, Engine::Ref<T>& out) {
    f.ReadRef(key, [&out](Engine::GameObject* go) { out = go ? go->GetComponent<T>() : nullptr; });
}

inline void ReadObj(Engine::FieldReader& f, std::string_view key,
                    Engine::Ref<Engine::GameObject>& out) {
    f.ReadRef(key, [&out](Engine::GameObject* go) { out = go; });
}

// A list of object paths, kept as the components of type T on them (in list order).
template <class T>
void ReadCompList(Engine::FieldReader& f, std::string_view key, std::vector<Engine::Ref<T>>& out) {
    auto it = f.json().find(key);
    if (it == f.json().end() || !it->is_array())
        return;
    out.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string()) {
            f.Error(key, "expected a list of object paths");
            continue;
        }
        f.pendingRefs().push_back(
            {(*it)[i].template get<std::string>(), f.where() + ": " + std::string(key),
             [&out, i](Engine::GameObject* go) { out[i] = go ? go->GetComponent<T>() : nullptr; }});
    }
}

inline void ReadObjList(Engine::FieldReader& f, std::string_view key,
                        std::vector<Engine::Ref<Engine::GameObject>>& out) {
    auto it = f.json().find(key);
    if (it == f.json().end() || !it->is_array())
        return;
    out.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i)
        if ((*it)[i].is_string())
            f.pendingRefs().push_back({(*it)[i].template get<std::string>(),
                                       f.where() + ": " + std::string(key),
                                       [&out, i](Engine::GameObject* go) { out[i] = go; }});
}

inline void ReadSprite(Engine::FieldReader& f, std::string_view key, Engine::UI::SpritePtr& out) {
    std::string path;
    if (f.Read(key, path) && !path.empty())
        out = Engine::UI::Sprites::Load(path);
}

inline void Listen(const Engine::Ref<Engine::UI::Button>& b, std::function<void()> fn) {
    if (b)
        b->onClick.AddListener(std::move(fn));
}

inline void ScaleOf(const Engine::Ref<Engine::GameObject>& go, float s) {
    if (go)
        go->transform().SetLocalScale({s, s, s});
}

inline void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}
template <class T>
void SetActive(const Engine::Ref<T>& c, bool on) {
    if (c)
        c->gameObject().SetActive(on);
}

// A view's main button from a keyboard or a gamepad: Enter or the gamepad's South button.
inline bool ConfirmPressed() {
    const Engine::Input& in = Engine::Input::Instance();
    return in.GetKeyDown(Engine::Key::Enter) || in.GetButtonDown(Engine::GamepadButton::South);
}

// The way out: Esc, the Android Back key or the gamepad's East button.
inline bool BackPressed() {
    const Engine::Input& in = Engine::Input::Instance();
    return in.GetKeyDown(Engine::Key::Escape) || in.GetKeyDown(Engine::Key::Back) ||
           in.GetButtonDown(Engine::GamepadButton::East);
}

// Keys that were pressed for the match (a skill, a step) must not also claim a result that
// opens under them: a view takes them once it has been up this long.
inline constexpr float kKeysArmAfter = 0.8f;

}  // namespace Tovu::UI
