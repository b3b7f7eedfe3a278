#pragma once

#include <optional>

#include "core/SharedEnums.h"
#include "engine/signal/Signal.h"

namespace quillon::shared {

// Carries the kit settings' summary to the mediation settings, which the kit does not link:
// the kit pushes, the mediation settings apply the last push when they load and every push
// after. One relay per runtime.
class SettingsRelay {
public:
    struct Summary {
        // As authored: a UDP build stays UDP here.
        Platforms platform = Platforms::Google;
        bool logs = false;
        Brands brand = Brands::Ardent;
    };

    static void Push(const Summary& summary);
    static std::optional<Summary> Last();
    static engine::Signal<const Summary&>& Pushed();
};

}  // namespace quillon::shared
