#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CampaignData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

namespace engine {
class Object;
class Scene;
class WebRequest;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace switchyard {

class SY_SpotlightAd;

// The cross-promotion network: keeps the backend's campaigns in a local file, caches each
// campaign's video under quillonads/<ProjectId>/ in the persistent data folder, rotates over
// them and shows the spotlight panel. Lives on the mediation core's object; the core calls
// Initialize once the project record has arrived and forwards show and hide, and listens to the
// three spotlight reports and the two analytics reports below.
class SY_QuillonAds : public engine::Component {
public:
    struct CampaignDataList {
        std::vector<quillon::shared::CampaignData> CampaignData;
        static void Reflect(engine::TypeBuilder<CampaignDataList>& type);
    };

    static constexpr const char* kCampaignFile = "CampaignsData.json";
    static constexpr const char* kCacheFolder = "quillonads";

    engine::Ref<engine::Object> SpotlightPrefab;
    engine::Ref<SY_SpotlightAd> _SpotlightAd;
    CampaignDataList campaignsData;
    std::string campaignDataPath;
    bool isInitialized = false;
    int32_t spotlightIndex = -1;
    // A video download is under way.
    bool isSpotlightRequestInQueue = false;
    // The current campaign's video is on the device and may be shown.
    bool isSpotlightAdAvailable = false;
    bool isSpotlightAdActive = false;

    // Reports to the mediation core: a spotlight became available, was shown, was hidden.
    engine::Signal<> SpotlightAdLoaded;
    engine::Signal<> SpotlightAdShown;
    engine::Signal<> SpotlightAdHidden;
    // Analytics reports with the promoted game's name.
    engine::Signal<const std::string&> QuillonAdDisplayed;
    engine::Signal<const std::string&> QuillonAdClicked;

    // Sets up from the backend's campaign list; nothing when there is none (offline launch).
    void Initialize(const std::optional<std::vector<quillon::shared::CampaignData>>& remoteData);
    // Moves to the next campaign and makes its video available, downloading when needed.
    void RequestSpotlightAd();
    void ShowSpotlightAd();
    void HideSpotlightAd();
    bool IsSpotlightAdAvailable() const { return isSpotlightAdAvailable; }
    // The core's answer to "is a spotlight available": requests one when none is.
    bool IsSpotlightAdAvailableOrRequest();
    // What the panel asks for at the end of a video: the next campaign when one is ready.
    void ShowNextSpotlight();

    // The last path segment of an address (decoded, without query) or the file name of a local
    // path; empty when that name is not a plain file name ("..", separators, a drive).
    static std::string GetFileName(const std::string& path);
    // True when both name the same file (the cached video is still current).
    static bool IsFileDifferent(const std::string& local, const std::string& remote);

    static void Reflect(engine::TypeBuilder<SY_QuillonAds>& type);

protected:
    void OnDestroy() override;

private:
    void ReadLocalData(const std::vector<quillon::shared::CampaignData>& remoteData);
    void UpdateLocalData(const std::vector<quillon::shared::CampaignData>& remoteData);
    void DeleteOldVideo(const quillon::shared::CampaignData& local);
    void DeleteObsoleteFolder(int32_t projectId);
    void WriteLocalData();
    std::string CacheFolder(int32_t projectId) const;
    // `path` lies inside quillonads/<projectId>/.
    bool IsInCache(const std::string& path, int32_t projectId) const;
    engine::Routine DownloadFile(int32_t campaignIndex, std::string url, std::string saveDir,
                                 std::string fileName);
    void OnDownloaded(int32_t index, const std::string& localPath);
    void DownloadFailed(const std::string& error);
    void MarkAvailable();
    void GenerateSpotlightPrefab();
    void IncreaseSpotlightIndex();
    void OnSceneChanged(const std::string& current, engine::Scene& next);

    engine::Connection m_sceneChanged;
    std::shared_ptr<engine::WebRequest> m_download;
};

}  // namespace switchyard
