#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sdk/sandbox/AdsSandbox.h"

namespace engine {
class Runtime;
}

namespace sdk {

namespace gma {
class SandboxMobileAds;
}
namespace levelplay {
class SandboxIronSourceAgent;
}
namespace cmp {
class SandboxChoiceCmp;
}
namespace gameanalytics {
class SandboxGameAnalytics;
}

class FullScreenOverlay;

// The stand-in for the outside services of one run: the config they answer from, the clock and
// queue that deliver their answers on later frames of the main thread, and the four clients.
// Made on first use in a runtime (a frame system of its own drives it) and gone with the
// runtime, so each test starts from the authored config.
class Sandbox {
public:
    // The config resource; a missing one leaves the defaults of AdsSandbox.
    static constexpr const char* kConfigPath = "Sandbox/AdsSandbox";

    explicit Sandbox(engine::Runtime& runtime);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The sandbox of the current runtime (asserts that a runtime exists).
    static Sandbox& Current();

    engine::Runtime& runtime() const { return m_runtime; }
    AdsSandbox& config() { return *m_config; }
    // [seconds] the services' clock: unscaled time, so it runs while the game is paused.
    double now() const;

    // Runs `answer` on the main thread `seconds` from now, never in the frame that posted it.
    void Post(double seconds, std::function<void()> answer);
    // Whether a load of this format fills (failLoad aside), from the seeded rolls.
    bool RollFill(const FormatSandbox& format);
    // Keeps an object (an ad the script shows) alive for the rest of the run.
    void Keep(std::shared_ptr<void> object) { m_kept.push_back(std::move(object)); }
    // Ticks the count-downs of a shown full-screen overlay until it closes.
    void Track(std::shared_ptr<FullScreenOverlay> overlay);
    // A full-screen ad (or the test suite) of either client is on screen. Both services refuse
    // to present another over it, so two never stack.
    bool IsFullScreenAdShowing() const;

    // Sets a config field by its dotted path ("gma.interstitial.fill") from a JSON value
    // ("0", "true", "\"text\"" or a bare word taken as text). False with `error` naming the
    // field when the path or the value does not fit.
    bool Set(const std::string& path, const std::string& value, std::string& error);

    gma::SandboxMobileAds& gma() { return *m_gma; }
    levelplay::SandboxIronSourceAgent& levelplay() { return *m_levelplay; }
    cmp::SandboxChoiceCmp& cmp() { return *m_cmp; }
    gameanalytics::SandboxGameAnalytics& analytics() { return *m_analytics; }

private:
    struct Pending {
        double due;
        int64_t frame;  // the frame that posted it
        uint64_t order;
        std::function<void()> answer;
    };
    void Tick();
    void ApplyEnvironmentSettings();

    engine::Runtime& m_runtime;
    std::unique_ptr<AdsSandbox> m_config;
    std::mt19937 m_random;
    std::vector<Pending> m_pending;
    std::vector<std::shared_ptr<FullScreenOverlay>> m_overlays;
    std::vector<std::shared_ptr<void>> m_kept;
    uint64_t m_nextOrder = 0;
    std::unique_ptr<gma::SandboxMobileAds> m_gma;
    std::unique_ptr<levelplay::SandboxIronSourceAgent> m_levelplay;
    std::unique_ptr<cmp::SandboxChoiceCmp> m_cmp;
    std::unique_ptr<gameanalytics::SandboxGameAnalytics> m_analytics;
};

}  // namespace sdk
