#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class World;
}

namespace TovuApp {

struct Options;

// What --level, --side and --at ask of a run that shows the game (a window or a screenshot):
// the first match is played at that level and on that side, and a screenshot can wait for a
// moment of it instead of a frame count from launch.
class MatchScript {
public:
    // A moment of the first match. Count-in: the HUD is up and counting in; hunt: the hunt has
    // begun; win, lose: that result view opens; revive: the revive view, opened over the hunt
    // (no flow of the game opens it by itself).
    enum class Moment { None, CountIn, Hunt, Win, Lose, Revive };

    explicit MatchScript(const Options& options);
    // False (with the reason) when the level and side cannot be played together.
    bool Validate(std::string& error) const;
    // Before the main scene loads: the progress model's win count becomes level - 1.
    void BeforeLaunch() const;
    // After every frame: starts the asked match once the launch settles (or gives the launch
    // rules' own match the asked side) and watches for the moment.
    void AfterFrame(Engine::World& world);

    bool waitsForMoment() const { return moment_ != Moment::None; }
    // The moment has come (it stays reached).
    bool reached() const { return reached_; }
    // The match ended with the other result view: the asked one will not come.
    bool missed() const { return missed_; }
    const char* momentName() const;

    static std::optional<Moment> ParseMoment(const std::string& name);

private:
    std::optional<int> level_;
    int startType_ = 0;  // 0 as the table draws it, 1 survivor, 2 hitman
    Moment moment_ = Moment::None;
    bool started_ = false;
    bool reached_ = false;
    bool missed_ = false;
};

}  // namespace TovuApp
