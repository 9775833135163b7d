/*
 * Asks the tutorial stage for its event name at a given moment and passes that name to
 * AnayticsManager, the second overload adding a value to it.
 */
#include "match/TutorialMoments.h"

#include "services/AnayticsManager.h"

namespace Tovu {

void SendTutorialEvent(const Config::TutorialStage& stage, std::string_view moment) {
    if (const std::string_view event = stage.Event(moment); !event.empty())
        AnayticsManager::Instacce().Event(event);
}

void SendTutorialEvent(const Config::TutorialStage& stage, std::string_view moment,
                       std::string_view value) {
    if (const std::string_view event = stage.Event(moment); !event.empty())
        AnayticsManager::Instacce().Event(event, value);
}

}  // namespace Tovu
