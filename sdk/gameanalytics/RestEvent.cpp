/*
 * Turns an accepted call into the JSON object that is uploaded. RestEvent picks a builder by the
 * event's kind, and the builders read the arguments by position, so the order in which
 * SandboxGameAnalytics lists them and the indices here must change together.
 */
#include "sdk/gameanalytics/RestEvent.h"

#include <cctype>
#include <cstdlib>

namespace sdk::gameanalytics {
namespace {

// The service names ad actions and types in snake case: "FailedShow" → "failed_show".
std::string SnakeCase(const std::string& name) {
    std::string snake;
    for (char c : name) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        auto letter = static_cast<unsigned char>(c);
        // Capitals after the first letter get an underscore, so a run is split too: "SDK" becomes
        // "s_d_k".
        if (std::isupper(letter) && !snake.empty()) snake += '_';
        snake += static_cast<char>(std::tolower(letter));
    }
    return snake;
}

// The third argument is a tag that tells which overload was recorded, and the fourth is its value.
nlohmann::json RestProgression(const std::vector<std::string>& arguments) {
    const std::string& progression01 = arguments[0];
    const std::string& status = arguments[1];
    if (arguments[2] == "score")
        return {{"category", "progression"},
                {"event_id", status + ":" + progression01},
                {"score", std::atoi(arguments[3].c_str())}};
    return {{"category", "progression"},
            {"event_id", status + ":" + progression01 + ":" + arguments[3]}};
}

// A sink is sent as a negative amount, as the service sums a currency's flow.
nlohmann::json RestResource(const std::vector<std::string>& arguments) {
    double amount = std::strtod(arguments[2].c_str(), nullptr);
    if (arguments[1] == "Sink") amount = -amount;
    // The currency is stored first but the id starts with the flow: {"Gold", "Sink", "5", "Shop",
    // "Sword"} gives "Sink:Gold:Shop:Sword" with amount -5.
    return {
        {"category", "resource"},
        {"event_id", arguments[1] + ":" + arguments[0] + ":" + arguments[3] + ":" + arguments[4]},
        {"amount", amount}};
}

nlohmann::json RestAd(const std::vector<std::string>& arguments) {
    return {{"category", "ads"},
            {"ad_action", SnakeCase(arguments[1])},
            {"ad_type", SnakeCase(arguments[2])},
            {"ad_sdk_name", SnakeCase(arguments[3])},
            {"ad_placement", arguments[0]}};
}

}  // namespace

nlohmann::json RestEvent(const RecordedEvent& event) {
    if (event.kind == "progression") return RestProgression(event.arguments);
    if (event.kind == "resource") return RestResource(event.arguments);
    if (event.kind == "ad") return RestAd(event.arguments);
    // Kinds not matched above are sent as design events; at() throws if there is no argument.
    return {{"category", "design"}, {"event_id", event.arguments.at(0)}};
}

}  // namespace sdk::gameanalytics
