#pragma once
namespace Tovu {

// Where a finished match is reported (the progress model, GameDataMan, implements it): counters,
// rank stars and tasks are updated and saved there.
class IMatchResultSink {
public:
    virtual ~IMatchResultSink() = default;
    virtual void GameEnd(bool win, bool isHitman, int key, int kill, int rescue) = 0;
};

// The scene flow (GameMan) installs the booking into the progress model here when it wakes and
// removes it when it goes; the match reports through this accessor and carries on without one.
namespace MatchHooks {
void SetResultSink(IMatchResultSink* sink);
IMatchResultSink* ResultSink();
}  // namespace MatchHooks

}  // namespace Tovu
