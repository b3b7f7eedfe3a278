#pragma once

#include <functional>
#include <optional>

#include "core/SharedEnums.h"
#include "engine/signal/Signal.h"

namespace quillon::shared {

// Joins the kit settings and the mediation settings, which do not link each other. The kit
// pushes its summary (the mediation settings apply the last push when they load, and every push
// after) and answers the mediation settings' questions about the ads switch and placements.
// One relay per runtime.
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

    // Installed by the kit settings when they load.
    struct KitQueries {
        std::function<bool()> advertisementsEnabled;
        // The switch of the first placement with that name; empty when none is defined.
        std::function<std::optional<bool>(PlacementNames)> placementUse;
        std::function<bool()> crossPromoEnabled;
    };
    static void SetKitQueries(KitQueries queries);
    // Empty functions when no kit settings have loaded in this run.
    static const KitQueries& Kit();
};

}  // namespace quillon::shared
