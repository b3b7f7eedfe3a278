#pragma once

#include <string>
#include <string_view>

#include "engine/signal/Signal.h"

namespace tessel {

// The kit's door to the rating flow: creates TSL_RateDialog from the orientation's template on
// first use and opens its star or feedback panel. Class-level only.
class RateSystem {
public:
    static constexpr std::string_view chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    // The kit does not raise it; ShowRatePopup makes its one handler the native review prompt.
    static engine::Signal<>& OnGoodRating();
    // Raised after the review service accepted a submission.
    static engine::Signal<>& OnFeedbackSubmitted();

    static void ShowRatePopup();
    static void ShowFeedbackPopup();
    static void ShowNativeRatePopup();
    // 32 characters of `chars` from a cryptographically strong source.
    static std::string GenerateRandomUserId();
    // "Prefabs/Rate-Dialog (Landscape)" or "(Portrait)", by the shared orientation.
    static std::string DialogPath();
};

}  // namespace tessel
