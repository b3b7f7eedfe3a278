/*
 * Holds the ad value types' out-of-line parts: banner sizing, response text and adapter lookup.
 */
#include "sdk/gma/AdTypes.h"

#include <fmt/format.h>

#include <algorithm>

namespace sdk::gma {

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // Width 360 gives height 60; 240 gives 40, raised to 50; 600 gives 100, cut to 90.
    return {width, std::clamp(width / 6, 50, 90), Type::AnchoredAdaptive};
}

std::string ResponseInfo::ToString() const {
    return fmt::format("{{ \"Response ID\": \"{}\", \"Mediation Adapter Class Name\": \"{}\" }}",
                       m_responseId, m_adapterClassName);
}

const AdapterStatus* InitializationStatus::getAdapterStatusForClassName(
    const std::string& className) const {
    auto found = m_statuses.find(className);
    // The pointer is into this object's map and must not outlive it.
    return found == m_statuses.end() ? nullptr : &found->second;
}

}  // namespace sdk::gma
