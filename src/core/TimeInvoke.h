#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

namespace Tovu {

enum class EPETimeUnit : int { Millisecond = 0, Second = 1, Minute = 2, Hour = 3, Day = 4 };

// A task run after a real-time delay, once or repeatedly.
struct PETimeTask {
    int tid = 0;
    double destTime = 0;  // milliseconds since the application started
    std::shared_ptr<const std::function<void()>> callBack;
    double delay = 0;  // milliseconds
    int count = 0;     // 0 forever, 1 last run, n > 1 runs left
};

// A task run after a number of frames.
struct PEFrameTask {
    int tid = 0;
    std::int64_t destFrame = 0;
    std::shared_ptr<const std::function<void()>> callBack;
    int delay = 0;
    int count = 0;
};

// The game's scheduler: callbacks after a real-time or frame delay, cancelled or replaced by
// task id. One instance lives on the persistent main scene and is driven by its Update, once
// per frame. Real time is the engine's wall clock (simulated in headless runs), untouched by
// pausing or slowing the game.
class TimeInvoke : public Engine::Component {
public:
    // The one instance. If the scene did not provide it, one is made on first use in the
    // scene "Main" (else the active scene), so callers never find none.
    static TimeInvoke& Instance();
    static TimeInvoke* InstanceOrNull() { return instance_; }

    TimeInvoke() = default;
    ~TimeInvoke() override;

    int AddTimeTask(std::function<void()> callBack, double delay,
                    EPETimeUnit timeUnit = EPETimeUnit::Millisecond, int count = 1);
    bool DeleteTimeTask(int tid);
    // Note the order: count before the unit.
    bool ReplaceTimeTask(int tid, std::function<void()> callBack, double delay, int count = 1,
                         EPETimeUnit timeUnit = EPETimeUnit::Millisecond);

    int AddFrameTask(std::function<void()> callBack, int delay, int count = 1);
    bool DeleteFrameTask(int tid);
    bool ReplaceFrameTask(int tid, std::function<void()> callBack, int delay, int count = 1);

    int GetTid();

    // Real time since start, in milliseconds.
    static double NowMilliseconds();

    // For tests: the last id handed out, and setting it (to reach the wrap-around).
    int lastTid() const { return tid; }
    void SetLastTid(int value) { tid = value; }
    bool IsIdInUse(int id) const;
    std::int64_t frames() const { return frameCounter; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static double ToMilliseconds(double delay, EPETimeUnit unit);
    void CheckTimeTasks();
    void CheckFrameTasks();
    void ReleaseId(int id);

    static TimeInvoke* instance_;
    static std::mutex obj;  // guards id allocation

    int tid = 0;
    std::vector<int> tids;
    std::vector<int> recTids;
    std::vector<PETimeTask> tmpTimes;
    std::vector<PETimeTask> taskTimes;
    std::int64_t frameCounter = 0;
    std::vector<PEFrameTask> tmpFrames;
    std::vector<PEFrameTask> taskFrames;
};

}  // namespace Tovu
