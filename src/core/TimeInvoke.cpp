/*
 * Runs callbacks later, either after a stretch of real time or after a number of frames. Adding a
 * task draws an id from one pool shared by both kinds, and that id is the handle for deleting or
 * replacing it. Update drives everything once per frame: time tasks first, then frame tasks, and
 * last the ids of tasks that ran out go back to the pool. Callbacks run inside these walks and may
 * call back into the scheduler, which shapes how the lists are read and changed. The object
 * reachable through Instance is the one whose Awake ran last.
 */
#include "core/TimeInvoke.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tovu {

TimeInvoke* TimeInvoke::instance_ = nullptr;
std::mutex TimeInvoke::obj;

namespace {

constexpr int kLastId = 2147483646;

// An empty function becomes a null pointer, which RunGuarded skips, so such a task still counts
// down and expires without calling anything. Sharing the callable lets Walk hold on to it without
// copying the function itself.
std::shared_ptr<const std::function<void()>> Share(std::function<void()> fn) {
    if (!fn)
        return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

// Runs a task's callback; a failure is logged and the walk goes on.
void RunGuarded(const std::shared_ptr<const std::function<void()>>& callBack) {
    if (!callBack)
        return;
    try {
        (*callBack)();
    } catch (const std::exception& e) {
        Engine::Log::Error("{}", e.what());
    } catch (...) {
        Engine::Log::Error("timer task failed with an unknown exception");
    }
}

template <class Task>
Task* FindTask(std::vector<Task>& list, int id) {
    for (Task& t : list)
        if (t.tid == id)
            return &t;
    return nullptr;
}

template <class Task>
bool EraseTask(std::vector<Task>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Task& t) { return t.tid == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Walks the active list by index. A callback may add, delete or replace tasks meanwhile, so
// the task is looked up again by id after its callback ran.
template <class Task, class Due, class Reschedule>
void Walk(std::vector<Task>& list, std::vector<int>& recTids, Due due, Reschedule reschedule) {
    for (std::size_t i = 0; i < list.size();) {
        if (!due(list[i])) {
            ++i;
            continue;
        }
        // The id and the callable are copied out first, because the callback may erase this entry
        // or make the vector reallocate.
        const int id = list[i].tid;
        auto callBack = list[i].callBack;  // keeps the callable alive while it runs
        RunGuarded(callBack);
        if (i >= list.size() || list[i].tid != id) {
            auto it =
                std::find_if(list.begin(), list.end(), [id](const Task& t) { return t.tid == id; });
            if (it == list.end())
                continue;  // deleted by its own callback
            i = static_cast<std::size_t>(it - list.begin());
        }
        // The reference is taken only after the callback has returned; one taken earlier could
        // dangle.
        Task& task = list[i];
        // A count of 3 runs, drops to 2, runs, drops to 1, then runs and is erased here: three
        // runs in all. A count of 0 is never lowered, so the task repeats until it is deleted.
        if (task.count == 1) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // The id is only queued for release, so a callback later in the same Update cannot be
            // given the id of a task that has just finished.
            recTids.push_back(id);
            continue;  // the next task moved into place
        }
        if (task.count != 0)
            task.count -= 1;
        reschedule(task);
        ++i;
    }
}

}  // namespace

TimeInvoke& TimeInvoke::Instance() {
    if (!instance_) {
        Engine::World& world = Engine::World::Current();
        Engine::Scene& previous = world.activeScene();
        if (Engine::Scene* main = world.GetScene("Main"))
            world.SetActiveScene(*main);
        // The object is made while "Main" is the active scene, so that it belongs there, and the
        // caller's active scene is put back afterwards. Only Awake sets instance_, so it must have
        // run by the time the return below dereferences the pointer.
        auto& go = world.CreateObject("TimeInvoke");
        Engine::Log::Debug("TimeInvoke created on first use in scene {}",
                           world.activeScene().name());
        world.SetActiveScene(previous);
        go.AddComponent<TimeInvoke>();
    }
    return *instance_;
}

TimeInvoke::~TimeInvoke() {
    // When a newer instance has taken over in Awake, the end of the older one must not clear the
    // pointer to it.
    if (instance_ == this)
        instance_ = nullptr;
}

void TimeInvoke::Awake() {
    if (instance_ && instance_ != this)
        Engine::Log::Warning("a second TimeInvoke was created; the newest one serves");
    instance_ = this;
}

void TimeInvoke::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

double TimeInvoke::NowMilliseconds() {
    return Engine::World::Current().time().realtime * 1000.0;
}

// Converts by plain multiplication, so fractions work: 1.5 minutes give 1.5 * 1000 * 60 = 90000. A
// value outside the enum is logged and its delay taken as milliseconds.
double TimeInvoke::ToMilliseconds(double delay, EPETimeUnit unit) {
    switch (unit) {
        case EPETimeUnit::Millisecond:
            return delay;
        case EPETimeUnit::Second:
            return delay * 1000;
        case EPETimeUnit::Minute:
            return delay * 1000 * 60;
        case EPETimeUnit::Hour:
            return delay * 1000 * 60 * 60;
        case EPETimeUnit::Day:
            return delay * 1000 * 60 * 60 * 24;
    }
    Engine::Log::Error("Add Task TimeUnit Type error");
    return delay;
}

int TimeInvoke::GetTid() {
    std::lock_guard lock(obj);
    // Ids count up from the last one handed out and wrap to 0 after kLastId, so a released id is
    // not reused at once. GetTid does not reserve its result; the Add methods do that by putting
    // it in tids.
    auto advance = [this] { tid = tid == kLastId ? 0 : tid + 1; };
    advance();
    // Every id but one free: this loop ends because ids in use are far fewer than ids.
    while (std::find(tids.begin(), tids.end(), tid) != tids.end())
        advance();
    return tid;
}

bool TimeInvoke::IsIdInUse(int id) const {
    return std::find(tids.begin(), tids.end(), id) != tids.end();
}

void TimeInvoke::ReleaseId(int id) {
    auto it = std::find(tids.begin(), tids.end(), id);
    if (it != tids.end())
        tids.erase(it);
}

int TimeInvoke::AddTimeTask(std::function<void()> callBack, double delay, EPETimeUnit timeUnit,
                            int count) {
    double ms = ToMilliseconds(delay, timeUnit);
    int id = GetTid();
    // A new time task waits in tmpTimes until the next Update, so one added by a callback never
    // joins the walk in progress, even with a delay of 0. The first due time uses the full delay,
    // and ms is kept as the interval for repeats.
    tmpTimes.push_back({id, NowMilliseconds() + ms, Share(std::move(callBack)), ms, count});
    tids.push_back(id);
    return id;
}

bool TimeInvoke::DeleteTimeTask(int id) {
    // A task added since the last Update is still in tmpTimes, so both lists are tried. A task
    // that has already finished is in neither, and the result is false.
    if (!EraseTask(taskTimes, id) && !EraseTask(tmpTimes, id))
        return false;
    ReleaseId(id);
    return true;
}

bool TimeInvoke::ReplaceTimeTask(int id, std::function<void()> callBack, double delay, int count,
                                 EPETimeUnit timeUnit) {
    double ms = ToMilliseconds(delay, timeUnit);
    // The new delay counts from now, not from when the old task was added. The entry is
    // overwritten in place and keeps its id; an unknown id changes nothing.
    PETimeTask task{id, NowMilliseconds() + ms, Share(std::move(callBack)), ms, count};
    PETimeTask* old = FindTask(taskTimes, id);
    if (!old)
        old = FindTask(tmpTimes, id);
    if (!old)
        return false;
    *old = std::move(task);
    return true;
}

int TimeInvoke::AddFrameTask(std::function<void()> callBack, int delay, int count) {
    int id = GetTid();
    // With frameCounter at 10, a delay of 3 gives destFrame 13. Called between two Updates, that
    // is the third Update from now. A time callback runs before the counter advances, so a delay
    // of 1 given there is already met in the same Update.
    taskFrames.push_back({id, frameCounter + delay, Share(std::move(callBack)), delay, count});
    tids.push_back(id);
    return id;
}

bool TimeInvoke::DeleteFrameTask(int id) {
    if (!EraseTask(taskFrames, id) && !EraseTask(tmpFrames, id))
        return false;
    ReleaseId(id);
    return true;
}

bool TimeInvoke::ReplaceFrameTask(int id, std::function<void()> callBack, int delay, int count) {
    PEFrameTask task{id, frameCounter + delay, Share(std::move(callBack)), delay, count};
    PEFrameTask* old = FindTask(taskFrames, id);
    if (!old)
        old = FindTask(tmpFrames, id);
    if (!old)
        return false;
    *old = std::move(task);
    return true;
}

void TimeInvoke::CheckTimeTasks() {
    for (PETimeTask& t : tmpTimes)
        taskTimes.push_back(std::move(t));
    tmpTimes.clear();
    // The clock is read once, so every task in this walk is measured against the same moment,
    // however long the callbacks take.
    const double now = NowMilliseconds();
    // Later intervals follow the game's time scale; a repeat is scheduled from its last due
    // time, so after a stall it fires once per frame until it has caught up.
    const double scale = Engine::Time::timeScale();
    Walk(
        taskTimes, recTids, [now](const PETimeTask& t) { return t.destTime <= now; },
        [scale](PETimeTask& t) { t.destTime += t.delay * scale; });
}

void TimeInvoke::CheckFrameTasks() {
    for (PEFrameTask& t : tmpFrames)
        taskFrames.push_back(std::move(t));
    tmpFrames.clear();
    frameCounter += 1;
    const std::int64_t frame = frameCounter;
    Walk(
        taskFrames, recTids, [frame](const PEFrameTask& t) { return frame >= t.destFrame; },
        [](PEFrameTask& t) { t.destFrame += t.delay; });
}

void TimeInvoke::Update() {
    CheckTimeTasks();
    CheckFrameTasks();
    if (!recTids.empty()) {
        for (int id : recTids)
            ReleaseId(id);
        recTids.clear();
    }
}

}  // namespace Tovu
