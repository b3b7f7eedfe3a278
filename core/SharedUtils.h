#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ProjectMeta.h"
#include "core/SharedEnums.h"
#include "engine/reflect/Enum.h"

namespace quillon::shared {

// Project-wide state that the kit settings push (project number, signature, platform, label,
// category, orientation, log and test-ads switches), and the one logging call of the kit and
// the mediation library. The state lives once per runtime and starts at the values below.
class SharedUtils {
public:
    enum class MessageSource : int32_t { TSL = 0, SY = 1, QUILLONADS = 2 };
    enum class MessageTypes : int32_t { Info = 0, Error = 1, Warning = 2 };
    ENGINE_MEMBER_ENUM(SyncTypes, int32_t, Project = 0, Icon = 1, Interstitial = 2, Placements = 3,
                       IdFetch = 4, NetworkData = 5, Video = 6, CPId = 7, InterstitialVideo = 8,
                       Spotlight = 9);

    struct SharedState {
        int32_t ProjectID = -1;
        std::string Signature;
        // Information and warning lines are written only while this is on; errors always are.
        bool EnableLogs = true;
        bool TestAds = true;
        Brands Brand = Brands::Ardent;
        // A UDP build is stored as Google.
        Platforms Platform = Platforms::Google;
        ProjectCategory Category = ProjectCategory::Action;
        Orientation GameOrientation = Orientation::Landscape;
    };
    static SharedState& State();

    // --- logging ------------------------------------------------------------------------------
    // The source's prefix ("Tessel: ", "Switchyard: ", "QuillonAds: "; none for other values)
    // and the message, at the level of `type`. Only errors pass while EnableLogs is off; a type
    // outside the three writes nothing.
    static void Log(std::string_view message, MessageSource source, MessageTypes type);
    static std::string_view Prefix(MessageSource source);

    // Informational lines, written only while EnableLogs is on, whatever their name says.
    static void ShowMessage_TSL(std::string_view message);
    static void ShowWarning_TSL(std::string_view message);
    static void ShowError_TSL(std::string_view message);
    static void ShowMessage_SY(std::string_view message);
    static void ShowWarning_SY(std::string_view message);
    static void ShowError_SY(std::string_view message);

    // True when the lower-cased text holds "failed", "sorry", "invalid" or "mismatch".
    static bool HasError_SY(std::string_view query);
    // The same, except that "failed" counts only when `ignore` is false.
    static bool HasError_TSL(std::string_view query, bool ignore);

    // --- state access -------------------------------------------------------------------------
    static int32_t GetProjectId() { return State().ProjectID; }
    static Platforms GetCurrentPlatform() { return State().Platform; }
    static bool IsStringValid(const std::string& value) { return !value.empty(); }
    static bool IsStringValid(const std::optional<std::string>& value) {
        return value && !value->empty();
    }
    static bool IsStringValid(const char* value) { return value && *value; }

    // The store address of `appID` for the current platform, empty when the platform has no
    // store or the identifier holds characters no store identifier has.
    static std::string StoreAddress(std::string_view appID);
    // Opens StoreAddress(appID) through the application; nothing for other platforms.
    static void OpenAppURL(std::string_view appID);

    // --- editor-side project synchronisation --------------------------------------------------
    // "<content folder>/../ProjectSettings/ProjectMeta.asset".
    static std::string GetSavePath();
    // The meta file read as JSON; absent when there is none (a malformed one is logged).
    static std::optional<ProjectMeta> GetMeta();
    static bool IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial);
};

}  // namespace quillon::shared
