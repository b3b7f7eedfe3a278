#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ServiceSettings.h"

namespace engine {

class Services;

std::string_view ShareResultName(ShareResult result);

struct ShareRecord {
    std::string text;
    std::string link;
    ShareResult result = ShareResult::Shared;
};

// The platform's share sheet: offers a text and a link to other apps. The result reaches the
// callback on a later frame, never within Share().
class ShareSheet {
public:
    explicit ShareSheet(Services& services) : m_services(services) {}
    virtual ~ShareSheet();
    ShareSheet(const ShareSheet&) = delete;
    ShareSheet& operator=(const ShareSheet&) = delete;

    void Share(std::string text, std::string link, std::function<void(ShareResult)> onResult = {});
    const std::vector<ShareRecord>& calls() const { return m_records; }

protected:
    // Hands the text on (the desktop's clipboard, a device's sheet) and says how it went.
    virtual ShareResult Deliver(const std::string& text, const std::string& link) = 0;
    Services& services() const { return m_services; }

private:
    Services& m_services;
    std::vector<ShareRecord> m_records;
};

}  // namespace engine
