#pragma once

#include <string>
#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Asset.h"

namespace sdk {

// How one ad format of a sandbox network answers. Times are real time, so a paused game still
// gets its answers, as on a device.
struct FormatSandbox {
    float fill = 1.0f;      // [0 … 1] chance that a load fills
    float latency = 0.5f;   // [seconds] from a request to its answer (at least a frame)
    bool failLoad = false;  // every load fails with the load error below
    int loadErrorCode = 0;  // used when failLoad is set
    std::string loadErrorMessage = "Internal error.";
    bool failShow = false;  // every show fails with the show error below
    int showErrorCode = 0;
    std::string showErrorMessage = "Ad failed to show.";
    double expiry = 3600.0;  // [seconds] a loaded ad stays showable

    static void Reflect(engine::TypeBuilder<FormatSandbox>& type);
};

struct MobileAdsSandbox {
    float initLatency = 0.3f;  // [seconds] from Initialize to its completion
    std::vector<std::string> adapters{"com.google.android.gms.ads.MobileAds"};
    FormatSandbox appOpen;
    FormatSandbox banner;
    FormatSandbox mrec;
    FormatSandbox interstitial;
    FormatSandbox rewarded;
    long long paidValueMicros = 2500;  // each impression's paid value [micro-units]
    std::string currencyCode = "USD";
    double rewardAmount = 10.0;
    std::string rewardType = "coins";
    float rewardedSeconds = 5.0f;  // [seconds] the rewarded count-down before the reward
    float closeDelay = 2.0f;       // [seconds] before a full-screen ad offers its close button

    static void Reflect(engine::TypeBuilder<MobileAdsSandbox>& type);
};

struct LevelPlaySandbox {
    float initLatency = 0.3f;
    FormatSandbox banner;
    FormatSandbox interstitial;
    FormatSandbox rewarded;
    float rewardedReload = 2.0f;  // [seconds] after an unfilled or shown rewarded ad, next load
    std::string adNetwork = "sandbox";
    std::string country = "DE";
    double revenue = 0.0025;
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "coins";
    int rewardAmount = 10;
    float rewardedSeconds = 5.0f;
    float closeDelay = 2.0f;

    static void Reflect(engine::TypeBuilder<LevelPlaySandbox>& type);
};

struct ConsentSandbox {
    float latency = 0.3f;
    bool gdprApplies = false;       // the player is in a GDPR region
    bool ccpaApplies = false;       // the player is in a US privacy region
    std::string loadError;          // not empty: the form fails to load with this text
    bool nonIabConsent = true;      // an answer also reports non-IAB vendor consent
    bool additionalConsent = true;  // and additional consent

    static void Reflect(engine::TypeBuilder<ConsentSandbox>& type);
};

ENGINE_ENUM(TrackingAnswer, int32_t, prompt = 0, authorized = 1, denied = 2, restricted = 3,
            notDetermined = 4);

struct TrackingSandbox {
    TrackingAnswer answer = TrackingAnswer::prompt;  // prompt: the player taps the system dialog
    float latency = 0.2f;

    static void Reflect(engine::TypeBuilder<TrackingSandbox>& type);
};

// The sandbox config asset ("Sandbox/AdsSandbox"): how the stand-ins of the outside ad,
// consent and analytics services answer. Read once per run and changed in memory by the input
// script's `sandbox-set`, so a script can turn fill off mid-run.
class AdsSandbox : public engine::Asset {
public:
    int seed = 1;  // seeds the fill rolls, so a run with fill between 0 and 1 repeats
    MobileAdsSandbox gma;
    LevelPlaySandbox levelplay;
    ConsentSandbox cmp;
    TrackingSandbox tracking;

    static void Reflect(engine::TypeBuilder<AdsSandbox>& type);
};

}  // namespace sdk
