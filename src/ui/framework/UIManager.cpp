/*
 * Builds panels and pop-ups from templates under the canvas and passes control between them
 * through OnEnter, OnPause, OnResume, OnExit, Show and Hide. InitView fills the name-to-path maps
 * the getters look up, and Instance runs it before handing out the manager. PushView and PopView
 * work on the stack, while GetMyView keeps made panels in a separate map, so a popped panel is
 * reused by the next push. Views are held through Engine::Ref, which goes empty when its object
 * dies, so lookups check for that and build the view anew.
 */
#include "ui/framework/UIManager.h"

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "ui/framework/ClassTool.h"
#include "ui/framework/ViewTypes.h"

namespace Tovu::UI {

UIManager& UIManager::Instance() {
    static UIManager m;
    // The comma expression makes InitView run once, on the first call, while this static is
    // initialised. InitView must not call Instance() itself, because re-entering a static's
    // initialisation is undefined behaviour.
    static const bool initialised = (m.InitView(), true);
    (void)initialised;
    return m;
}

void UIManager::InitView() {
    for (std::string_view name : kPanelTypeNames)
        m_ViewBasePathDic[std::string(name)] = m_viewTemplatePath + std::string(name);
    for (std::string_view name : kInnerViewTypeNames)
        m_InnerViewPathDic[std::string(name)] = m_innerViewTemplatePath + std::string(name);
    auto& config = Config::ConfigMan::Instance();
    // Data() is called for its loading alone; the tables it returns are dropped here.
    config.Data<Config::Rank>();
    config.Data<Config::HitmanInfo>();
    config.Data<Config::SurvivorInfo>();
}

Engine::Transform* UIManager::CanvasRoot() {
    if (!canvasRoot)
        canvasRoot = Engine::GameObject::Find("Canvas");
    return canvasRoot ? &canvasRoot->transform() : nullptr;
}

Engine::GameObject* UIManager::CreateFromTemplate(const std::string& path) {
    Engine::Transform* root = CanvasRoot();
    if (!root) {
        Engine::Log::Error("no \"Canvas\" object to put \"{}\" under", path);
        return nullptr;
    }
    // Built straight under the root, so the template's own layout is kept.
    return Engine::Instantiate(path, root);
}

MyViewBase* UIManager::GetMyView(const std::string& viewName) {
    // Reset leaves this optional empty, so the first request after it fills it again.
    if (!m_viewDict)
        m_viewDict.emplace();
    // A dead entry comes back as null and falls through; the assignment at the end then replaces
    // it with a fresh panel.
    if (MyViewBase* live = DictionaryExtension::TryGet(*m_viewDict, viewName).get())
        return live;
    auto path = m_ViewBasePathDic.find(viewName);
    if (path == m_ViewBasePathDic.end()) {
        Engine::Log::Error("no panel template registered for \"{}\"", viewName);
        return nullptr;
    }
    Engine::GameObject* go = CreateFromTemplate(path->second);
    if (!go)
        return nullptr;
    MyViewBase* view = go->GetComponent<MyViewBase>();
    if (!view) {
        Engine::Log::Error("\"{}\" has no panel component", path->second);
        // Otherwise the object would stay under the canvas with nothing to control it. Nothing is
        // stored either, so the next request tries the template again.
        Engine::Destroy(*go);
        return nullptr;
    }
    (*m_viewDict)[viewName] = view;
    return view;
}

void UIManager::PushView(const std::string& panelType, const Payload& param) {
    if (!m_viewStack)
        m_viewStack.emplace();
    // Made (or found) first: a panel that cannot be made leaves the current one showing.
    MyViewBase* view = GetMyView(panelType);
    if (!view)
        return;
    // Dead entries go first, so that back() below is a live panel.
    std::erase_if(*m_viewStack, [](const Engine::Ref<MyViewBase>& r) { return !r; });
    if (!m_viewStack->empty())
        m_viewStack->back()->OnPause();
    // Entered before it is pushed: during OnEnter, topView() still gives the panel beneath. With
    // MainPanel showing, pushing MatchingPanel runs MainPanel's OnPause, then MatchingPanel's
    // OnEnter, and leaves MatchingPanel on top.
    view->OnEnter(param);
    m_viewStack->push_back(view);
}

void UIManager::PopView() {
    if (!m_viewStack)
        m_viewStack.emplace();
    std::erase_if(*m_viewStack, [](const Engine::Ref<MyViewBase>& r) { return !r; });
    if (m_viewStack->empty())
        return;
    // Copied out because pop_back destroys the stack's own entry. The panel leaves the stack
    // before OnExit runs, so OnExit already sees the one below as the top.
    Engine::Ref<MyViewBase> top = m_viewStack->back();
    m_viewStack->pop_back();
    top->OnExit();
    if (!m_viewStack->empty())
        m_viewStack->back()->OnResume();
}

BaseInnerView* UIManager::GetInnerView(const std::string& viewName) {
    // A live object counts as made even when its view is null; the cast of a null pointer then
    // gives null. A dead object is built anew.
    InnerEntry entry = DictionaryExtension::TryGet(m_innerViewDic, viewName);
    if (entry.object)
        return dynamic_cast<BaseInnerView*>(entry.view.get());
    auto path = m_InnerViewPathDic.find(viewName);
    if (path == m_InnerViewPathDic.end()) {
        Engine::Log::Error("no inner view template registered for \"{}\"", viewName);
        return nullptr;
    }
    Engine::GameObject* go = CreateFromTemplate(path->second);
    if (!go)
        return nullptr;
    for (auto& c : go->components())
        if (auto* v = dynamic_cast<BaseInnerView*>(c.get())) {
            m_innerViewDic[viewName] = {c.get(), go};
            return v;
        }
    // Kept so the template is not instantiated again on every request.
    m_innerViewDic[viewName] = {nullptr, go};
    return nullptr;
}

// The cast to Component cannot fail, since GetInnerView takes its views from an object's component
// list.
void UIManager::ShowView(const std::string& viewName, const Payload& param) {
    BaseInnerView* v = GetInnerView(viewName);
    if (!v) {
        Engine::Log::Error(" not found innerview {}", viewName);
        return;
    }
    // Pop-ups go over everything made before them.
    dynamic_cast<Engine::Component*>(v)->transform().SetAsLastSibling();
    v->Show(param);
}

void UIManager::HideView(const std::string& viewName) {
    BaseInnerView* v = GetInnerView(viewName);
    if (!v) {
        Engine::Log::Error(" not found innerview {}", viewName);
        return;
    }
    // Called whether or not the view is showing, so a Hide must stand being run on a view that is
    // already hidden.
    v->Hide();
}

// Being const, it skips dead entries instead of erasing them. The raw pointers are a snapshot,
// good only while the panels live.
std::vector<MyViewBase*> UIManager::viewStack() const {
    std::vector<MyViewBase*> out;
    if (m_viewStack)
        for (auto& r : *m_viewStack)
            if (r)
                out.push_back(r.get());
    return out;
}

MyViewBase* UIManager::topView() const {
    auto s = viewStack();
    return s.empty() ? nullptr : s.back();
}

// Only references are dropped; no object is destroyed here. The path maps stay, since Instance
// does not run InitView again.
void UIManager::Reset() {
    canvasRoot.reset();
    m_viewDict.reset();
    m_viewStack.reset();
    m_innerViewDic.clear();
}

bool UIManager::HasMainPanel() const {
    return HasTemplate(Name(PanelType::MainPanel));
}

// Answers from the path alone, without building the view. A name found in neither map gives false,
// with no error logged.
bool UIManager::HasTemplate(std::string_view viewName) const {
    auto path = m_ViewBasePathDic.find(viewName);
    if (path == m_ViewBasePathDic.end()) {
        path = m_InnerViewPathDic.find(viewName);
        if (path == m_InnerViewPathDic.end())
            return false;
    }
    return Engine::Resources::Resolve(path->second, {"", ".json"}).has_value();
}

std::vector<std::pair<std::string, Engine::GameObject*>> UIManager::innerViews() const {
    std::vector<std::pair<std::string, Engine::GameObject*>> out;
    // Goes in name order, not drawing order, and leaves out objects whose template held no view.
    for (const auto& [name, entry] : m_innerViewDic)
        if (entry.object && entry.view)
            out.emplace_back(name, entry.object.get());
    return out;
}

void UIManager::PushMainPanel(const Payload& param) {
    // Checked first, so that a missing template ends here and PushView never tries to build it.
    if (!HasMainPanel()) {
        Engine::Log::Debug("the home screen is not there yet: no MainPanel to show ({} wins)",
                           DB::GameDataMan::Instance().gameWin);
        return;
    }
    PushView(std::string(Name(PanelType::MainPanel)), param);
}

}  // namespace Tovu::UI
