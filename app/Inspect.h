#pragma once
#include <cstdio>
#include <optional>
#include <string>

namespace Engine {
class World;
}

namespace TovuApp {

struct Options;

// What --open NAME and --ui-tree ask of a run that launches the game: once the launch flow has
// settled (no level loading, a panel on the stack) the named panel or pop-up is opened, and when
// the run ends the open screens and their widgets are printed as one JSON document.
class Inspection {
public:
    explicit Inspection(const Options& options);

    bool wanted() const { return !open_.empty() || uiTree_; }
    // Every screen name --open knows: the panels, then the pop-ups.
    static std::string KnownNames();
    // Null when `name` is a screen; otherwise the error, listing the known names.
    static std::optional<std::string> CheckName(const std::string& name);
    // After the asset folder is set: false (with the reason) when the screen has no template.
    bool Ready(std::string& error) const;
    // Puts the watcher into the world before it launches. With `endWhenShown` (a headless run
    // without a frame count) the run ends a second after the screen has opened.
    void Attach(Engine::World& world, bool endWhenShown) const;
    // Prints the tree to `out` when it was asked for.
    void Finish(std::FILE* out) const;
    // Opens screen `name` as --open does: a panel is pushed (unless it is on top already), a
    // pop-up shown with the payload its usual caller gives it, and the match HUD comes with a
    // match started as the home screen starts one.
    static void Open(const std::string& name);

private:
    std::string open_;
    bool uiTree_ = false;
};

}  // namespace TovuApp
