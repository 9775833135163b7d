#pragma once
#include <string_view>

#include "config/Tutorial.h"

namespace Tovu {

// Sends the analytics event the tutorial stage names for `moment`; nothing when it names none.
void SendTutorialEvent(const Config::TutorialStage& stage, std::string_view moment);
void SendTutorialEvent(const Config::TutorialStage& stage, std::string_view moment,
                       std::string_view value);

}  // namespace Tovu
