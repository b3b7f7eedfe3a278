/*
 * Edits the per-platform key list, whose entries are addressed by their current index.
 */
#include "sdk/gameanalytics/Settings.h"

namespace sdk::gameanalytics {

// The keys start empty, and a platform already listed gets a second entry.
void Settings::AddPlatform(RuntimePlatform platform) {
    m_platforms.push_back({platform, {}, {}});
}

// Later entries move down: after removing index 0, the former index 1 is index 0.
void Settings::RemovePlatformAtIndex(size_t index) {
    if (index < m_platforms.size())
        m_platforms.erase(m_platforms.begin() + static_cast<long>(index));
}

void Settings::UpdateGameKey(size_t index, std::string key) {
    if (index < m_platforms.size()) m_platforms[index].gameKey = std::move(key);
}

void Settings::UpdateSecretKey(size_t index, std::string key) {
    if (index < m_platforms.size()) m_platforms[index].secretKey = std::move(key);
}

}  // namespace sdk::gameanalytics
