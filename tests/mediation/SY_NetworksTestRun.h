#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/SettingsRelay.h"
#include "engine/log/Log.h"
#include "engine/signal/Signal.h"
#include "mediation/SYSettings.h"
#include "tests/mediation/SY_PrivacyConsentRun.h"

namespace switchyard::test {

// A sandboxed run for the network adapters: the game's content and sandbox config, settings
// built in code (ads switched on, test mode off) and the kit's ads switch answered from `ads`.
class NetworkRun : public MediationSandboxRun {
public:
    NetworkRun() {
        quillon::shared::SettingsRelay::SetKitQueries(
            {[this] { return ads; }, [](quillon::shared::PlacementNames) { return true; },
             [] { return true; }});
        auto owned = std::make_unique<SYSettings>();
        owned->AdmobIDs_Google.AdUnits = {"banner-google", "appopen-google", "mrec-google",
                                          "interstitial-google", "rewarded-google"};
        owned->AdmobIDs_Apple.AdUnits = {"banner-apple", "appopen-apple", "mrec-apple",
                                         "interstitial-apple", "rewarded-apple"};
        settings = owned.get();
        SYSettings::SetInstance(std::move(owned));
    }

    template <typename T>
    T& Add() {
        return runtime->CreateObject("Switchyard").AddComponent<T>();
    }

    bool ads = true;
    SYSettings* settings = nullptr;
};

// How often a notification was raised, kept past the test's scope of the signal.
inline std::shared_ptr<int> Counted(engine::Signal<>& signal) {
    auto count = std::make_shared<int>(0);
    signal.Add([count] { ++*count; });
    return count;
}

// Appends `word` to `calls` whenever `signal` is raised.
inline void Record(engine::Signal<>& signal, sdk::test::Calls& calls, std::string word) {
    signal.Add([&calls, word] { calls.push_back(word); });
}

// Whether a line holding `text` was written at `level`.
inline bool Logged(const engine::LogCapture& capture, engine::LogLevel level,
                   std::string_view text) {
    for (const engine::LogLine& line : capture.Lines())
        if (line.level == level && line.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace switchyard::test
