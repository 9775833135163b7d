/*
 * Keeps the installed match controller in one file-local pointer, null until set.
 */
#include "flow/MatchFlow.h"

namespace Tovu::MatchFlow {

namespace {
IMatchController* controller_ = nullptr;
}

void SetController(IMatchController* controller) {
    controller_ = controller;
}

void ClearController(IMatchController* controller) {
    // A controller leaving late must not remove its successor.
    if (controller_ == controller)
        controller_ = nullptr;
}

IMatchController* Controller() {
    return controller_;
}

}  // namespace Tovu::MatchFlow
