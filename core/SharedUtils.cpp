/*
 * Holds the project state of the current runtime and the helpers that depend on it: logging, store
 * links and the lookup of synced entries. The logging calls read EnableLogs and StoreAddress reads
 * Platform at the moment of the call, so a change to State() takes effect at once. IsSynced goes
 * through GetMeta and GetSavePath and reads the meta file afresh on every call, so nothing needs
 * invalidating when the file changes.
 */
#include "core/SharedUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/JsonHelper.h"
#include "core/RuntimeLocal.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

constexpr std::string_view kTslPrefix = "Tessel: ";
// The mediation library's informational helpers have always written under this older name.
constexpr std::string_view kSyHelperPrefix = "Coinwright: ";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void InfoIfLogging(std::string_view prefix, std::string_view message) {
    if (!SharedUtils::State().EnableLogs) return;
    engine::Log::Info(std::string(prefix) + std::string(message));
}

// Store identifiers are bundle names or numbers; anything else would change the address.
bool IsStoreIdentifier(std::string_view id) {
    // An empty identifier is refused explicitly, since all_of is true for an empty range.
    // "com.studio.game" and "123456" pass; "a&b" and "a/b" do not.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

}  // namespace

SharedUtils::SharedState& SharedUtils::State() {
    return RuntimeLocal<SharedState>::Get();
}

std::string_view SharedUtils::Prefix(MessageSource source) {
    switch (source) {
        case MessageSource::TSL:
            return "Tessel: ";
        case MessageSource::SY:
            return "Switchyard: ";
        case MessageSource::QUILLONADS:
            return "QuillonAds: ";
    }
    // Reached only by a value cast from outside the enumerators; the message is then logged
    // without a prefix.
    return "";
}

void SharedUtils::Log(std::string_view message, MessageSource source, MessageTypes type) {
    // Tested before the line is built, so a suppressed message costs no string work.
    if (type != MessageTypes::Error && !State().EnableLogs) return;
    std::string line = std::string(Prefix(source)) + std::string(message);
    switch (type) {
        case MessageTypes::Info:
            engine::Log::Info(line);
            break;
        case MessageTypes::Error:
            engine::Log::Error(line);
            break;
        case MessageTypes::Warning:
            engine::Log::Warning(line);
            break;
    }
}

void SharedUtils::ShowMessage_TSL(std::string_view message) {
    InfoIfLogging(kTslPrefix, message);
}
void SharedUtils::ShowWarning_TSL(std::string_view message) {
    InfoIfLogging(kTslPrefix, message);
}
void SharedUtils::ShowError_TSL(std::string_view message) {
    InfoIfLogging(kTslPrefix, message);
}
void SharedUtils::ShowMessage_SY(std::string_view message) {
    InfoIfLogging(kSyHelperPrefix, message);
}
void SharedUtils::ShowWarning_SY(std::string_view message) {
    InfoIfLogging(kSyHelperPrefix, message);
}
void SharedUtils::ShowError_SY(std::string_view message) {
    InfoIfLogging(kSyHelperPrefix, message);
}

bool SharedUtils::HasError_SY(std::string_view query) {
    return HasError_TSL(query, false);
}

bool SharedUtils::HasError_TSL(std::string_view query, bool ignore) {
    std::string lower = Lower(query);
    // A plain substring search on the lower-cased text, so "Invalidated" counts as "invalid" too.
    auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    // With ignore set, "Sync failed" is no error, but "Sync failed: invalid id" still is because
    // of its second word.
    return (!ignore && has("failed")) || has("sorry") || has("invalid") || has("mismatch");
}

std::string SharedUtils::StoreAddress(std::string_view appID) {
    // The identifier is appended to the address without escaping, so this check has to come first.
    if (!IsStoreIdentifier(appID)) return {};
    std::string id(appID);
    switch (State().Platform) {
        case Platforms::Google:
            return "https://play.google.com/store/apps/details?id=" + id;
        case Platforms::Apple:
            return "itms-apps://itunes.apple.com/app/id" + id;
        case Platforms::Amazon:
            return "https://www.amazon.com/gp/mas/dl/android?p=" + id;
        // UDP ends up here, as it has no store address.
        default:
            return {};
    }
}

void SharedUtils::OpenAppURL(std::string_view appID) {
    std::string address = StoreAddress(appID);
    if (address.empty()) {
        // An empty address has two causes. On a platform with a store it means a bad identifier,
        // which is logged; on the others it is expected and passes silently.
        bool storePlatform = State().Platform == Platforms::Google ||
                             State().Platform == Platforms::Apple ||
                             State().Platform == Platforms::Amazon;
        if (storePlatform)
            Log("OpenAppURL: '" + std::string(appID) + "' is not a store identifier",
                MessageSource::TSL, MessageTypes::Error);
        return;
    }
    if (engine::Runtime* runtime = engine::Runtime::Current())
        runtime->application().OpenURL(address);
}

std::string SharedUtils::GetSavePath() {
    engine::Runtime* runtime = engine::Runtime::Current();
    // Without a runtime or a configured content folder, the working directory stands in for it.
    std::filesystem::path content =
        runtime && !runtime->options().contentDir.empty() ? runtime->options().contentDir : ".";
    // Made absolute first, because the parent of a bare "." is empty. Normalising can leave a
    // trailing separator, as in "/game/content/", whose file name is empty; the next line drops
    // it, so that the parent becomes "/game" and not "/game/content".
    content = std::filesystem::absolute(content).lexically_normal();
    if (!content.has_filename()) content = content.parent_path();
    return (content.parent_path() / "ProjectSettings" / "ProjectMeta.asset").string();
}

std::optional<ProjectMeta> SharedUtils::GetMeta() {
    std::string path = GetSavePath();
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is an ordinary case and is not logged, unlike one that fails to
    // parse.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    ProjectMeta meta;
    std::string error;
    if (!JsonHelper::ReadRecord(text.str(), meta, error, path)) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    return meta;
}

bool SharedUtils::IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial) {
    std::optional<ProjectMeta> meta = GetMeta();
    if (!meta) return false;
    // Entries hold the sync type as text, so the enumerator names must match what the file
    // contains.
    std::string name = NameOf(syncType);
    auto matches = [&](const auto& entry) {
        return entry.SyncType == name && entry.Platform == platform;
    };
    // The flag alone chooses between the AdCompleted and CheckList lists; syncType has no say in
    // it. A list absent from the file counts as not synced.
    if (isInterstitial)
        return meta->AdCompleted &&
               std::any_of(meta->AdCompleted->begin(), meta->AdCompleted->end(), matches);
    return meta->CheckList &&
           std::any_of(meta->CheckList->begin(), meta->CheckList->end(), matches);
}

}  // namespace quillon::shared
