#pragma once

#include <nlohmann/json.hpp>

#include "sdk/gameanalytics/RecordedEvent.h"

namespace sdk::gameanalytics {

// The collector's event object for an accepted call, before the annotations every event
// carries: "category" and "event_id" (parts joined by ':'), with "score", "amount" or the ad
// fields where the category has them.
nlohmann::json RestEvent(const RecordedEvent& event);

}  // namespace sdk::gameanalytics
