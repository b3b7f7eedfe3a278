#pragma once

#include <map>
#include <string>

// What the consent-management client reports: the form's load result and the consent records.
namespace sdk::cmp {

struct PingResult {
    bool cmpLoaded = false;
    bool gdprApplies = false;
    std::string cmpStatus;      // "loaded", "error"
    std::string displayStatus;  // "visible", "hidden"
    std::string ToString() const;
};

// The IAB TCF record of an answer.
struct TCData {
    std::string tcString;
    bool gdprApplies = false;
    std::map<int, bool> purposeConsents;  // by purpose id
    std::map<int, bool> vendorConsents;   // by vendor id
};

struct NonIABData {
    bool gdprApplies = false;
    std::map<int, bool> nonIabVendorConsents;
};

struct ACData {
    std::string acString;  // the additional-consent string ("1~…")
};

}  // namespace sdk::cmp
