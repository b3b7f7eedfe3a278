/*
 * Takes a share from request to answer: Deliver gives the result at once, it is recorded, and the
 * caller's callback is posted for a later frame.
 */
#include "engine/services/ShareSheet.h"

#include "engine/services/Services.h"

namespace engine {

std::string_view ShareResultName(ShareResult result) {
    std::string_view name = EnumName(result);
    return name.empty() ? "Failed" : name;
}

ShareSheet::~ShareSheet() = default;

void ShareSheet::Share(std::string text, std::string link,
                       std::function<void(ShareResult)> onResult) {
    ShareResult result = Deliver(text, link);
    // Builds the log text before the next statement moves both strings into m_records.
    m_services.Record("Share", "Share",
                      "'" + text + "' " + link + " -> " + std::string(ShareResultName(result)));
    m_records.push_back({std::move(text), std::move(link), result});
    if (onResult) m_services.Post([onResult = std::move(onResult), result] { onResult(result); });
}

}  // namespace engine
