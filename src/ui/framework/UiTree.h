#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class GameObject;
}

namespace Tovu::UI {

class UIManager;

// The name path of an object from its scene root ("Canvas/MainPanel/…"), the path
// GameObject::Find and the UI bot take.
std::string PathOf(const Engine::GameObject& go);

// What the open screens show, for testers, tools and a screen reader: the panels of the stack
// from the bottom up, then the inner views shown over them in drawing order, each under its
// name with the buttons, toggles and texts visible in it:
//   {"panels": [{"name": "MainPanel", "kind": "panel", "shown": true, "widgets": [
//       {"path": "Canvas/MainPanel/…", "kind": "button", "text": "开始游戏",
//        "interactable": true}, …]}, …]}
// A paused panel is listed with "shown": false and no widgets; a widget scrolled out of its
// scroll view is left out.
nlohmann::ordered_json UiTree(const UIManager& ui);

}  // namespace Tovu::UI
