#pragma once

#include <string>

// The value types of the mediation-network client: ad information, errors, placements,
// impression data, banner sizes and positions.
namespace sdk::levelplay {

struct IronSourceAdInfo {
    std::string auctionId;
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string country;
    std::string encryptedCPM;
    double revenue = 0.0;
    std::string precision = "BID";
};

class IronSourceError {
public:
    IronSourceError(int code, std::string description)
        : m_code(code), m_description(std::move(description)) {}
    int getCode() const { return m_code; }
    const std::string& getDescription() const { return m_description; }
    std::string ToString() const;

private:
    int m_code;
    std::string m_description;
};

struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct IronSourceImpressionData {
    std::string auctionId;
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string country;
    std::string placement;
    double revenue = 0.0;
    std::string precision = "BID";
};

enum class IronSourceBannerPosition { TOP, BOTTOM };

// A banner size. The predefined BANNER is one shared object: changing it changes what every
// later caller gets, as the client's own constant does.
class IronSourceBannerSize {
public:
    IronSourceBannerSize(int width, int height, std::string description)
        : m_width(width), m_height(height), m_description(std::move(description)) {}
    static IronSourceBannerSize& BANNER();

    void SetRespectAndroidCutouts(bool respect) { m_respectCutouts = respect; }
    void SetAdaptive(bool adaptive, int customWidth = -1) {
        m_adaptive = adaptive;
        m_customWidth = customWidth;
    }
    int width() const { return m_adaptive && m_customWidth > 0 ? m_customWidth : m_width; }
    int height() const { return m_height; }
    bool isAdaptive() const { return m_adaptive; }
    bool respectsAndroidCutouts() const { return m_respectCutouts; }
    const std::string& description() const { return m_description; }

private:
    int m_width;
    int m_height;
    std::string m_description;
    bool m_respectCutouts = false;
    bool m_adaptive = false;
    int m_customWidth = -1;
};

}  // namespace sdk::levelplay
