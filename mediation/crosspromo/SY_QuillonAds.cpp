/*
 * Runs the cross-promotion spotlight ad: it keeps a campaign list on disk, caches each campaign's
 * video and shows one campaign at a time in a panel. Initialize merges the backend's list with the
 * stored one and makes the first request. RequestSpotlightAd moves the rotation on and finds the
 * video in the cache or starts DownloadFile; both ways end in MarkAvailable, which raises
 * SpotlightAdLoaded. ShowSpotlightAd uses that readiness up and at once requests the next video.
 * The index, the queue flag and the available flag are shared by all these steps.
 */
#include "mediation/crosspromo/SY_QuillonAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/JsonHelper.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/net/AddressFileName.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/crosspromo/SY_SpotlightAd.h"

namespace switchyard {
namespace {

namespace fs = std::filesystem;
using quillon::shared::CampaignData;
using quillon::shared::SharedUtils;
using Types = SharedUtils::MessageTypes;

// Videos are large next to the game's other answers.
constexpr int64_t kMaxVideoBytes = 256LL * 1024 * 1024;

void LogQuillonAds(const std::string& message, Types type = Types::Info) {
    SharedUtils::Log(message, SharedUtils::MessageSource::QUILLONADS, type);
}

// Names that pass are joined to a cache folder, so anything that could lead out of it is refused:
// "clip.mp4" passes, while "..", "a/b" and "C:clip" do not. Both slash kinds are refused on every
// platform.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

// The scheme test is case-sensitive, and an address that yields no file name is refused too, as
// there would be nothing to save it under.
bool IsWebAddress(const std::string& address) {
    return (address.starts_with("http://") || address.starts_with("https://")) &&
           engine::AddressFileName(address).has_value();
}

}  // namespace

void SY_QuillonAds::CampaignDataList::Reflect(engine::TypeBuilder<CampaignDataList>& type) {
    type.Name("CampaignDataList").Field("CampaignData", &CampaignDataList::CampaignData);
}

void SY_QuillonAds::Reflect(engine::TypeBuilder<SY_QuillonAds>& type) {
    type.Name("SY_QuillonAds")
        .Method("RequestSpotlightAd", &SY_QuillonAds::RequestSpotlightAd)
        .Method("ShowSpotlightAd", &SY_QuillonAds::ShowSpotlightAd)
        .Method("HideSpotlightAd", &SY_QuillonAds::HideSpotlightAd);
}

void SY_QuillonAds::Initialize(const std::optional<std::vector<CampaignData>>& remoteData) {
    // No list at all leaves the component uninitialized, so a later call can still succeed. An
    // empty list is an answer: it initializes with no campaigns, and the merge then removes the
    // stored ones.
    if (!remoteData || isInitialized) return;
    LogQuillonAds("Initializing QuillonAds");
    campaignDataPath =
        (fs::path(runtime().application().persistentDataPath()) / kCampaignFile).string();
    if (fs::exists(campaignDataPath)) {
        ReadLocalData(*remoteData);
    } else {
        LogQuillonAds(campaignDataPath + " not found. Creating new file for campaigns data.");
        campaignsData.CampaignData = *remoteData;
        WriteLocalData();
    }
    // The handler holds a reference it checks on each call, not a bare `this`, so a scene change
    // after the component is gone does nothing.
    engine::Ref<SY_QuillonAds> self(*this);
    m_sceneChanged = runtime().sceneManager().activeSceneChanged.Add(
        [self](const std::string& current, engine::Scene& next) {
            if (SY_QuillonAds* ads = self.get()) ads->OnSceneChanged(current, next);
        });
    // Must be set before the request: RequestSpotlightAd calls Initialize while this is false, and
    // the two would call each other without end.
    isInitialized = true;
    RequestSpotlightAd();
}

// A file that cannot be read counts as no local data: the backend's list is taken afresh.
void SY_QuillonAds::ReadLocalData(const std::vector<CampaignData>& remoteData) {
    LogQuillonAds("Loading campaigns data from local storage.");
    std::ifstream file(campaignDataPath);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // Parsed into a separate list, so a failed read leaves no half-filled campaigns behind.
    CampaignDataList read;
    if (file && quillon::shared::JsonHelper::ReadRecord(text.str(), read, error, kCampaignFile)) {
        campaignsData = std::move(read);
        UpdateLocalData(remoteData);
        return;
    }
    LogQuillonAds("Cannot read " + campaignDataPath + ": " +
                      (error.empty() ? "unreadable" : error) +
                      ". Starting from the backend's campaigns.",
                  Types::Error);
    campaignsData.CampaignData = remoteData;
    WriteLocalData();
}

// Merges by ProjectId, with the backend deciding which campaigns exist. With 1 and 2 stored and 2
// and 3 sent, 3 is appended, 2 is refreshed, and 1 loses its cache folder and its entry. If the
// backend repeats an id, the later record finds the entry the earlier one added and refreshes it.
void SY_QuillonAds::UpdateLocalData(const std::vector<CampaignData>& remoteData) {
    std::vector<CampaignData>& local = campaignsData.CampaignData;
    // Each stored id is taken once, so a repeated entry does not have its folder deleted twice.
    std::vector<int32_t> localIds;
    for (const CampaignData& campaign : local)
        if (std::find(localIds.begin(), localIds.end(), campaign.ProjectId) == localIds.end())
            localIds.push_back(campaign.ProjectId);
    auto inRemote = [&](int32_t id) {
        return std::any_of(remoteData.begin(), remoteData.end(),
                           [&](const CampaignData& remote) { return remote.ProjectId == id; });
    };
    for (const CampaignData& remote : remoteData) {
        auto found = std::find_if(local.begin(), local.end(), [&](const CampaignData& c) {
            return c.ProjectId == remote.ProjectId;
        });
        if (found == local.end()) {
            local.push_back(remote);
            continue;
        }
        // IsFileDifferent is true when both file names match. A downloaded "clip.mp4" is thus kept
        // while the backend still names "clip.mp4"; a new name, or a local file that has gone,
        // puts the backend's address back so that the video is fetched again.
        bool current =
            fs::exists(found->VideoURL) && IsFileDifferent(found->VideoURL, remote.VideoURL);
        if (!current) {
            DeleteOldVideo(*found);
            found->VideoURL = remote.VideoURL;
        }
        if (found->DownloadURL != remote.DownloadURL) found->DownloadURL = remote.DownloadURL;
    }
    for (int32_t id : localIds)
        if (!inRemote(id)) DeleteObsoleteFolder(id);
    std::erase_if(local, [&](const CampaignData& c) { return !inRemote(c.ProjectId); });
    WriteLocalData();
}

// Only a file inside the campaign's own cache folder is deleted: the campaign file is ours to
// read, but a path in it may have been edited to point anywhere.
void SY_QuillonAds::DeleteOldVideo(const CampaignData& local) {
    std::error_code error;
    // An entry not yet downloaded still holds a web address, which is no regular file, so there is
    // nothing to delete.
    if (local.VideoURL.empty() || !fs::is_regular_file(local.VideoURL, error)) return;
    if (!IsInCache(local.VideoURL, local.ProjectId)) {
        LogQuillonAds("Not deleting " + local.VideoURL + ": it is outside the campaign's cache.",
                      Types::Warning);
        return;
    }
    LogQuillonAds("Deleting old video file: " + local.VideoURL);
    fs::remove(local.VideoURL, error);
}

void SY_QuillonAds::DeleteObsoleteFolder(int32_t projectId) {
    std::string path = (fs::path(runtime().application().persistentDataPath()) / kCacheFolder /
                        std::to_string(projectId))
                           .string();
    if (!fs::exists(path)) {
        LogQuillonAds("Directory not found: " + path);
        return;
    }
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        LogQuillonAds("Error deleting directory " + path + ": " + error.message(), Types::Error);
    else
        LogQuillonAds("Deleted obsolete directory: " + path);
}

void SY_QuillonAds::WriteLocalData() {
    std::ofstream file(campaignDataPath, std::ios::trunc);
    file << quillon::shared::JsonHelper::WriteRecord(campaignsData).dump(4);
    // Closing first flushes the buffered text, so the test below also catches a write that fails
    // only at that point.
    file.close();
    if (!file) LogQuillonAds("Error writing file: cannot write " + campaignDataPath, Types::Error);
}

// The arguments are placed by number: project 7 gives the data path, then kCacheFolder, then 7.
// DeleteObsoleteFolder builds the same location by itself, so a change of layout must be made in
// both.
std::string SY_QuillonAds::CacheFolder(int32_t projectId) const {
    return fmt::format("{0}/{2}/{1}", engine::runtime().application().persistentDataPath(),
                       projectId, kCacheFolder);
}

bool SY_QuillonAds::IsInCache(const std::string& path, int32_t projectId) const {
    std::error_code error;
    fs::path folder = fs::weakly_canonical(CacheFolder(projectId), error);
    fs::path file = fs::weakly_canonical(path, error);
    if (error) return false;
    // Compared by path parts, not by text, so folder 7 does not match folder 70. A file inside
    // gives "clip.mp4" and is accepted; one in folder 8 gives "../8/clip.mp4" and is refused, as
    // is the folder itself, which gives ".".
    fs::path relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

void SY_QuillonAds::IncreaseSpotlightIndex() {
    if (!isInitialized) return;
    ++spotlightIndex;
    // With three campaigns the index runs 0, 1, 2, 0. An empty list also gives 0, which is no
    // valid position, so users of the index test for an empty list first.
    if (spotlightIndex >= int32_t(campaignsData.CampaignData.size())) spotlightIndex = 0;
}

void SY_QuillonAds::RequestSpotlightAd() {
    if (!SYSettings::IsAdvertisementsEnabled()) return;
    if (!isInitialized) {
        Switchyard* core = Switchyard::Instance();
        // Initialize ends in a request of its own; going on here as well would move the rotation
        // twice.
        if (core && core->campaignsData()) Initialize(core->campaignsData());
        return;
    }
    IncreaseSpotlightIndex();
    if (isSpotlightRequestInQueue) {
        LogQuillonAds("Spotlight Ad request is already in queue.");
        return;
    }
    if (campaignsData.CampaignData.empty()) return;
    // From here on each way out has to clear this flag, or later requests would be turned away:
    // the cached case does so itself, the others through OnDownloaded or DownloadFailed.
    isSpotlightRequestInQueue = true;
    const CampaignData& campaign = campaignsData.CampaignData[size_t(spotlightIndex)];
    std::string folder = CacheFolder(campaign.ProjectId);
    std::string file = GetFileName(campaign.VideoURL);
    if (file.empty()) {
        DownloadFailed("the video address " + campaign.VideoURL + " names no plain file");
        return;
    }
    if (fs::is_regular_file(fs::path(folder) / file)) {
        // Cleared before the event is raised, so a listener that requests again does not find the
        // queue still taken.
        isSpotlightRequestInQueue = false;
        MarkAvailable();
        return;
    }
    LogQuillonAds("Video file not found. Downloading from CDN.");
    StartRoutine(DownloadFile(spotlightIndex, campaign.VideoURL, folder, file));
}

// The strings are taken by value because the routine outlives the caller's locals while it waits.
// The index is passed along since spotlightIndex can move during the transfer, and the saved path
// must go to the campaign it was fetched for.
engine::Routine SY_QuillonAds::DownloadFile(int32_t campaignIndex, std::string url,
                                            std::string saveDir, std::string fileName) {
    if (!IsWebAddress(url)) {
        DownloadFailed("not an absolute web address: " + url);
        co_return;
    }
    std::string target = (fs::path(saveDir) / fileName).string();
    std::error_code error;
    fs::create_directories(saveDir, error);
    // The body goes to a temporary name and is renamed only when complete, so a broken
    // transfer never leaves a file that a later request would take for the video.
    m_download = engine::WebRequest::Get(url);
    m_download->SetDownloadFile(target);
    m_download->maxBodyBytes = kMaxVideoBytes;
    m_download->timeout = 0.0;
    m_download->Send();
    co_await m_download;
    // Empties the member, so it holds a request only while one is running.
    std::shared_ptr<engine::WebRequest> done = std::move(m_download);
    // A reported success is not enough; the file must also be at its final name, which covers a
    // folder that could not be created.
    if (done->result() != engine::WebResult::Success || !fs::is_regular_file(target)) {
        DownloadFailed(done->error().empty() ? std::string(engine::WebResultName(done->result()))
                                             : done->error());
        co_return;
    }
    OnDownloaded(campaignIndex, target);
}

void SY_QuillonAds::OnDownloaded(int32_t index, const std::string& localPath) {
    LogQuillonAds("Video downloaded and saved to: " + localPath);
    if (index >= 0 && size_t(index) < campaignsData.CampaignData.size())
        campaignsData.CampaignData[size_t(index)].VideoURL = localPath;
    WriteLocalData();
    isSpotlightRequestInQueue = false;
    MarkAvailable();
}

// The request is taken off the queue, so a later request tries again (the next campaign, as the
// rotation moves on) instead of every request of the run being refused.
void SY_QuillonAds::DownloadFailed(const std::string& error) {
    LogQuillonAds("Error while downloading video file: " + error, Types::Error);
    isSpotlightRequestInQueue = false;
}

void SY_QuillonAds::MarkAvailable() {
    isSpotlightAdAvailable = true;
    LogQuillonAds("Spotlight Ad ready.");
    SpotlightAdLoaded.Raise();
}

// The orientation is read when the panel is built. ShowSpotlightAd reuses the panel while it
// exists, so a later change of orientation does not replace it.
void SY_QuillonAds::GenerateSpotlightPrefab() {
    std::string path = fmt::format("QuillonGames/Switchyard/QuillonAds/Prefabs/SpotlightAd ({0})",
                                   quillon::shared::NameOf(SharedUtils::State().GameOrientation));
    auto* source = runtime().resources().Load<engine::Template>(path);
    if (!source) {
        LogQuillonAds("No spotlight panel at " + path, Types::Error);
        return;
    }
    engine::Object& panel = engine::Instantiate(*source, &transform());
    SpotlightPrefab = panel;
    _SpotlightAd = panel.GetComponentInChildren<SY_SpotlightAd>(true);
    panel.SetActive(false);
}

void SY_QuillonAds::ShowSpotlightAd() {
    if (!SYSettings::IsAdvertisementsEnabled()) return;
    if (!isInitialized || campaignsData.CampaignData.empty() || spotlightIndex < 0) return;
    if (!SpotlightPrefab) GenerateSpotlightPrefab();
    engine::Object* panel = SpotlightPrefab.get();
    SY_SpotlightAd* view = _SpotlightAd.get();
    if (!panel || !view) return;
    LogQuillonAds("Showing Spotlight Ad.");
    panel->SetActive(true);
    // The campaign is handed over before RequestSpotlightAd below moves the index to the next one.
    view->Initialize(*this, campaignsData.CampaignData[size_t(spotlightIndex)]);
    // Also before the request: a cached video makes RequestSpotlightAd set this flag again at
    // once, and clearing it afterwards would lose that ad. SpotlightAdLoaded may therefore be
    // raised before SpotlightAdShown.
    isSpotlightAdAvailable = false;
    isSpotlightAdActive = true;
    RequestSpotlightAd();
    SpotlightAdShown.Raise();
}

// Works without a panel too: the parts that exist are hidden, and SpotlightAdHidden is raised
// either way.
void SY_QuillonAds::HideSpotlightAd() {
    if (!isInitialized) return;
    LogQuillonAds("Hiding Spotlight Ad.");
    isSpotlightAdActive = false;
    if (engine::Object* panel = SpotlightPrefab.get()) panel->SetActive(false);
    if (SY_SpotlightAd* view = _SpotlightAd.get()) view->HideSpotlight();
    SpotlightAdHidden.Raise();
}

// Answers for the moment before the request. Even if a cached video makes the ad ready at once,
// this call returns false and the next one true.
bool SY_QuillonAds::IsSpotlightAdAvailableOrRequest() {
    if (isSpotlightAdAvailable) return true;
    RequestSpotlightAd();
    return false;
}

// Without a ready ad this only requests one; nothing is shown when it arrives, so the caller has
// to ask again.
void SY_QuillonAds::ShowNextSpotlight() {
    if (isSpotlightAdAvailable)
        ShowSpotlightAd();
    else
        RequestSpotlightAd();
}

void SY_QuillonAds::OnSceneChanged(const std::string& current, engine::Scene&) {
    if (!current.empty() && current == "MainMenu" && isSpotlightAdActive) HideSpotlightAd();
}

void SY_QuillonAds::OnDestroy() {
    runtime().sceneManager().activeSceneChanged.Remove(m_sceneChanged);
}

// Takes a web address or a local path; where the address parser finds no name, the path's last
// part is used. An empty result means no usable name, and callers must test for it.
std::string SY_QuillonAds::GetFileName(const std::string& path) {
    std::string name = engine::AddressFileName(path).value_or(fs::path(path).filename().string());
    return IsPlainFileName(name) ? name : std::string();
}

// Compares file names alone, not folders or contents: a new video published under the old name
// counts as the same. An empty local name never matches, even against another empty one.
bool SY_QuillonAds::IsFileDifferent(const std::string& local, const std::string& remote) {
    std::string localName = GetFileName(local);
    return !localName.empty() && localName == GetFileName(remote);
}

}  // namespace switchyard
