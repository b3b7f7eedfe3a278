#pragma once

#include <string>
#include <vector>

namespace sdk::gameanalytics {

enum class RuntimePlatform { Android, IPhonePlayer };
enum class InspectorStates { Basic, Debugging, Pref };

// The analytics client's settings object: one entry per platform the game ships on, each with
// the service's game key and secret key, and whether the build number of the application is
// reported as the build. The mediation library fills it before the client starts.
class Settings {
public:
    struct PlatformEntry {
        RuntimePlatform platform;
        std::string gameKey;
        std::string secretKey;
    };

    InspectorStates currentInspectorState = InspectorStates::Basic;
    bool usePlayerSettingsBuildNumber = false;

    const std::vector<PlatformEntry>& platforms() const { return m_platforms; }
    void AddPlatform(RuntimePlatform platform);
    // Out-of-range indices are ignored.
    void RemovePlatformAtIndex(size_t index);
    void UpdateGameKey(size_t index, std::string key);
    void UpdateSecretKey(size_t index, std::string key);

private:
    std::vector<PlatformEntry> m_platforms;
};

}  // namespace sdk::gameanalytics
