/*
 * Holds one process-wide pointer to the result sink, not owned, null until set.
 */
#include "match/MatchHooks.h"

namespace Tovu::MatchHooks {

namespace {
IMatchResultSink* gResultSink = nullptr;
}

void SetResultSink(IMatchResultSink* sink) {
    gResultSink = sink;
}

IMatchResultSink* ResultSink() {
    return gResultSink;
}

}  // namespace Tovu::MatchHooks
