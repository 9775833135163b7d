#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Payload.h"
#include "engine/core/Object.h"
#include "ui/framework/MyViewBase.h"

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu::UI {

// Owns every screen: the stack of full-screen panels (the top one shows, the ones below wait
// hidden) and the registry of pop-up inner views. Views are made from their templates
// ("UI/BaseView/<name>", "UI/InnerView/<name>") under the "Canvas" object the first time they
// are asked for and kept from then on. Names come from ClassTool::Name<T>() of the view classes.
class UIManager {
public:
    static UIManager& Instance();

    // Registers the template path of every panel and inner view, then loads the tables the
    // views read most (Rank, HitmanInfo, SurvivorInfo).
    void InitView();

    // The UI root ("Canvas"), found once and cached; null when there is none.
    Engine::Transform* CanvasRoot();

    // Pauses the top panel, enters the named one with `param` and pushes it (it may already
    // stand on the stack: it is entered again and stands there twice).
    void PushView(const std::string& panelType, const Payload& param = Payload::Empty());
    // Exits the top panel and resumes the one below; nothing on an empty stack.
    void PopView();
    // The named panel, created on first use; null (logged) when it cannot be made.
    MyViewBase* GetMyView(const std::string& viewName);

    // Shows or hides the named inner view, creating it first when needed.
    void ShowView(const std::string& viewName, const Payload& param = Payload::Empty());
    void HideView(const std::string& viewName);
    BaseInnerView* GetInnerView(const std::string& viewName);

    // Pushes the home panel, or logs once that the home screen is not there yet.
    void PushMainPanel(const Payload& param = Payload::Empty());
    bool HasMainPanel() const;
    // The named panel or inner view has a template to be made from (screens that come with a
    // later part of the game may not yet).
    bool HasTemplate(std::string_view viewName) const;
    // The inner views made so far, with their objects (null view: the template holds none).
    std::vector<std::pair<std::string, Engine::GameObject*>> innerViews() const;

    // The stack from bottom to top (dead panels of an ended world are skipped by readers).
    std::vector<MyViewBase*> viewStack() const;
    MyViewBase* topView() const;
    // Forgets every view and the stack (a new world, a test).
    void Reset();

    const std::string m_viewTemplatePath = "UI/BaseView/";
    const std::string m_innerViewTemplatePath = "UI/InnerView/";

private:
    UIManager() = default;
    Engine::GameObject* CreateFromTemplate(const std::string& path);

    Engine::Ref<Engine::GameObject> canvasRoot;
    std::optional<std::map<std::string, Engine::Ref<MyViewBase>, std::less<>>> m_viewDict;
    std::optional<std::vector<Engine::Ref<MyViewBase>>> m_viewStack;
    std::map<std::string, std::string, std::less<>> m_ViewBasePathDic;
    struct InnerEntry {
        Engine::Ref<Engine::Component> view;  // null when the template holds no inner view
        Engine::Ref<Engine::GameObject> object;
    };
    std::map<std::string, InnerEntry, std::less<>> m_innerViewDic;
    std::map<std::string, std::string, std::less<>> m_InnerViewPathDic;
};

}  // namespace Tovu::UI
