#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The value types of the mobile-ads client: requests, sizes, positions, errors, rewards, paid
// values and initialisation statuses.
namespace sdk::gma {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    int width = 320;  // [density-independent pixels]
    int height = 50;
    Type type = Type::Standard;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    // The anchored adaptive banner for the current orientation at `width`: as tall as the
    // width allows, between 50 and 90.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

// Ad requests carry nothing the sandbox reads; they exist so calls read as on a device.
struct AdRequest {
    std::vector<std::string> keywords;
};

enum class ChildDirectedTag { Unspecified, False, True };

struct RequestConfiguration {
    ChildDirectedTag TagForChildDirectedTreatment = ChildDirectedTag::Unspecified;
    std::vector<std::string> TestDeviceIds;
};

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType Precision = PrecisionType::Estimated;
    int64_t Value = 0;  // [micro-units of the currency]
    std::string CurrencyCode;
};

struct Reward {
    double Amount = 0.0;
    std::string Type;
};

class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName)
        : m_responseId(std::move(responseId)), m_adapterClassName(std::move(adapterClassName)) {}
    const std::string& GetResponseId() const { return m_responseId; }
    const std::string& GetMediationAdapterClassName() const { return m_adapterClassName; }
    std::string ToString() const;

private:
    std::string m_responseId;
    std::string m_adapterClassName;
};

// Codes as the service gives them: 0 internal error, 1 invalid request, 2 network error,
// 3 no fill; show errors use their own small numbers.
class AdError {
public:
    AdError(int code, std::string message, std::string domain = "com.google.android.gms.ads")
        : m_code(code), m_message(std::move(message)), m_domain(std::move(domain)) {}
    int GetCode() const { return m_code; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetDomain() const { return m_domain; }

private:
    int m_code;
    std::string m_message;
    std::string m_domain;
};

class LoadAdError : public AdError {
public:
    using AdError::AdError;
    ResponseInfo GetResponseInfo() const { return {}; }
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
    int Latency = 0;  // [milliseconds]
};

class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus> statuses)
        : m_statuses(std::move(statuses)) {}
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return m_statuses; }
    // Null for an adapter class the client does not know.
    const AdapterStatus* getAdapterStatusForClassName(const std::string& className) const;

private:
    std::map<std::string, AdapterStatus> m_statuses;
};

}  // namespace sdk::gma
