/*
 * Carries out one administrative command against the Storage and returns an exit code.
 * AdminCommands::Run splits the words into positional ones and options, then picks a handler by
 * the first two words. Each handler checks its arguments before it calls the Storage, so a
 * mistyped command changes nothing. Results go to `out` and complaints to `err`.
 */
#include "backend/admin/AdminCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "backend/EnumNames.h"
#include "backend/storage/Storage.h"
#include "core/SharedEnums.h"

namespace backend {

namespace {

constexpr int kDone = 0;
// The command was well formed, but the change applied to no platform of the project.
constexpr int kNoMatch = 1;
// The words were wrong; the Storage was not called.
constexpr int kUsage = 2;

// The keys keep their dashes because Split stores option names as typed.
const std::map<std::string, ProjectSwitch> kSwitchOptions = {
    {"--ads", ProjectSwitch::Ads},
    {"--test-ads", ProjectSwitch::TestAds},
    {"--cross-promo", ProjectSwitch::CrossPromo},
    {"--logs", ProjectSwitch::Logs},
};

// A command's words after its name: positional ones in order, "--name value" pairs by name.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

// With `from` 2, "project set-config 7 --ads on" gives the positional word "7" and the option
// "--ads" set to "on". An option takes the next word even if that starts with dashes, and a
// repeated option keeps its last value.
Arguments Split(const std::vector<std::string>& words, size_t from) {
    Arguments arguments;
    for (size_t i = from; i < words.size(); ++i) {
        if (!words[i].starts_with("--")) {
            arguments.positional.push_back(words[i]);
        } else if (i + 1 == words.size()) {
            // Only an option in last place can lack a value. Run checks this error before it picks
            // a handler.
            arguments.error = fmt::format("{} needs a value", words[i]);
        } else {
            arguments.options[words[i]] = words[i + 1];
            ++i;
        }
    }
    return arguments;
}

// Accepts 0 to 2147483647 with nothing around the number; a larger one fails in from_chars and a
// negative one at the last test.
std::optional<int32_t> ParseId(const std::string& text) {
    int32_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 0) return std::nullopt;
    return id;
}

// Matches exactly: "On", "true" and "1" are refused, so a typing slip is not read as off.
std::optional<bool> ParseOnOff(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

// Returns the exit code so that a handler can report and leave in one statement.
int Usage(std::ostream& err, const std::string& message) {
    err << "backend: " << message << " (backend --help lists the commands)\n";
    return kUsage;
}

int ListProjects(Storage& storage, std::ostream& out) {
    for (const ProjectSummary& project : storage.ListProjects()) {
        // A summary without a platform has no settings worth showing, so it gets a short line.
        if (project.platform.empty()) {
            out << fmt::format("{:<5} {:<24} (no platform)\n", project.id, project.name);
            continue;
        }
        // Collects the names of disabled placements with ", " between them; if it stays empty, the
        // line says "none".
        std::string off;
        for (const quillon::shared::AdPlacement& placement : project.placements)
            if (!placement.IsEnabled) off += (off.empty() ? "" : ", ") + placement.PlacementName;
        const quillon::shared::ProjectConfig& config = project.config;
        out << fmt::format(
            "{:<5} {:<24} {:<7} ads {}, test-ads {}, cross-promo {}, logs {}; "
            "placements {}, off: {}\n",
            project.id, project.name, project.platform, OnOff(config.IsShowAdsEnabled),
            OnOff(config.IsTestAdsEnabled), OnOff(config.IsShowCrossPromoEnabled),
            OnOff(config.IsLogsEnabled), project.placements.size(), off.empty() ? "none" : off);
    }
    return kDone;
}

// The --platform option: empty for all of the project's platforms.
std::optional<std::string> PlatformOption(Arguments& arguments, std::ostream& err) {
    // The option is taken out of `arguments`, so whatever remains belongs to the calling handler,
    // which can treat unknown names as mistakes. On nullopt the message is already written, and
    // the caller just returns kUsage.
    auto found = arguments.options.find("--platform");
    if (found == arguments.options.end()) return std::string();
    std::string platform = found->second;
    arguments.options.erase(found);
    if (IsEnumName<quillon::shared::Platforms>(platform)) return platform;
    Usage(err, fmt::format("'{}' is not a platform (Google, Apple, Amazon, UDP)", platform));
    return std::nullopt;
}

int SetConfig(Arguments arguments, Storage& storage, std::ostream& out, std::ostream& err) {
    std::optional<int32_t> id;
    // The count is tested first, so positional[0] is read only when it exists. The assignment
    // inside the condition leaves `id` set for the rest of the method.
    if (arguments.positional.size() != 1 || !(id = ParseId(arguments.positional[0])))
        return Usage(err, "project set-config takes one project id");
    std::optional<std::string> platform = PlatformOption(arguments, err);
    if (!platform) return kUsage;
    // Comes after PlatformOption, so --platform alone does not count as a switch.
    if (arguments.options.empty()) return Usage(err, "project set-config needs a switch to set");
    // All switches are checked and gathered before any is stored. In "--ads on --logs maybe" the
    // bad second value leaves ads as they were.
    std::vector<std::pair<ProjectSwitch, bool>> changes;
    for (const auto& [option, value] : arguments.options) {
        auto which = kSwitchOptions.find(option);
        if (which == kSwitchOptions.end()) return Usage(err, "unknown option " + option);
        std::optional<bool> on = ParseOnOff(value);
        if (!on) return Usage(err, fmt::format("{} takes on or off", option));
        changes.emplace_back(which->second, *on);
    }
    int64_t changed = 0;
    // The count is replaced, not added up: two switches on three platforms report 3, not 6.
    for (const auto& [which, on] : changes) changed = storage.SetSwitch(*id, *platform, which, on);
    if (changed == 0) {
        err << fmt::format("backend: project {} has no such platform\n", *id);
        return kNoMatch;
    }
    out << fmt::format("project {}: switches set on {} platform(s)\n", *id, changed);
    return kDone;
}

int SetPlacement(Arguments arguments, Storage& storage, std::ostream& out, std::ostream& err) {
    std::optional<int32_t> id;
    std::optional<bool> on;
    // The words are the id, the placement and on|off, in that order; the count test guards both
    // index reads.
    if (arguments.positional.size() != 3 || !(id = ParseId(arguments.positional[0])) ||
        !(on = ParseOnOff(arguments.positional[2])))
        return Usage(err, "project set-placement takes a project id, a placement and on|off");
    std::optional<std::string> platform = PlatformOption(arguments, err);
    if (!platform) return kUsage;
    if (!arguments.options.empty())
        return Usage(err, "unknown option " + arguments.options.begin()->first);
    const std::string& placement = arguments.positional[1];
    // The spelling is checked here so that a mistyped name is a usage error, distinct from a valid
    // placement the project lacks, which ends in kNoMatch.
    if (!IsEnumName<quillon::shared::PlacementNames>(placement))
        return Usage(err, fmt::format("'{}' is not a placement name", placement));
    int64_t changed = storage.SetPlacement(*id, *platform, placement, *on);
    if (changed == 0) {
        err << fmt::format("backend: project {} has no placement {} there\n", *id, placement);
        return kNoMatch;
    }
    out << fmt::format("project {}: {} {} on {} platform(s)\n", *id, placement, OnOff(*on),
                       changed);
    return kDone;
}

int ListReviews(Arguments arguments, Storage& storage, std::ostream& out, std::ostream& err) {
    std::optional<int32_t> project;
    for (const auto& [option, value] : arguments.options) {
        // `project` is set as part of the test. Without the option it stays empty, and the Storage
        // is asked with no project given.
        if (option != "--project" || !(project = ParseId(value)))
            return Usage(err, "reviews list takes only --project ID");
    }
    if (!arguments.positional.empty()) return Usage(err, "reviews list takes only --project ID");
    // The review text is printed as a JSON string, whose escapes keep line breaks in it from
    // splitting the row.
    for (const Review& review : storage.ListReviews(project))
        out << fmt::format("#{} {} project {} {} {} user {} rating {}: {}\n", review.id,
                           review.createdAt, review.projectId, review.platform, review.version,
                           review.userId, review.rating, nlohmann::json(review.text).dump());
    return kDone;
}

int ListEvents(Arguments arguments, Storage& storage, std::ostream& out, std::ostream& err) {
    std::optional<std::string> game;
    for (const auto& [option, value] : arguments.options) {
        if (option != "--game") return Usage(err, "events list takes only --game KEY");
        // The key is passed on as typed, with no check of its form.
        game = value;
    }
    if (!arguments.positional.empty()) return Usage(err, "events list takes only --game KEY");
    // An empty event id prints as "-", so the words after it keep their positions.
    for (const AnalyticsEvent& event : storage.ListAnalyticsEvents(game))
        out << fmt::format("#{} {} game {} {} {} user {} session {}\n", event.id, event.receivedAt,
                           event.gameKey, event.category,
                           event.eventId.empty() ? "-" : event.eventId, event.userId,
                           event.sessionId);
    return kDone;
}

}  // namespace

int AdminCommands::Run(const std::vector<std::string>& words, Storage& storage, std::ostream& out,
                       std::ostream& err) {
    // Guards words[0] and words[1] below, and the start index 2 given to Split.
    if (words.size() < 2) return Usage(err, "unknown command");
    Arguments arguments = Split(words, 2);
    if (!arguments.error.empty()) return Usage(err, arguments.error);
    const std::string command = words[0] + " " + words[1];
    // The size test sends "project list extra" on to the unknown-command message, as ListProjects
    // takes no arguments that could report it.
    if (command == "project list" && words.size() == 2) return ListProjects(storage, out);
    if (command == "project set-config") return SetConfig(arguments, storage, out, err);
    if (command == "project set-placement") return SetPlacement(arguments, storage, out, err);
    if (command == "reviews list") return ListReviews(arguments, storage, out, err);
    if (command == "events list") return ListEvents(arguments, storage, out, err);
    return Usage(err, "unknown command '" + command + "'");
}

}  // namespace backend
