/*
 * Forwards each message to the shared logger under the TSL source, so the three functions differ
 * only in the message type they pass on.
 */
#include "kit/KitLog.h"

#include "core/SharedUtils.h"

namespace tessel {

using quillon::shared::SharedUtils;

void LogInfo(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Info);
}

void LogError(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Error);
}

void LogWarning(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Warning);
}

}  // namespace tessel
