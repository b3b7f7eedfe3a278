#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/sandbox/SandboxOverlay.h"

namespace sdk {

// A shown full-screen test ad: a title, a close button that appears after `closeDelay`, and for
// rewarded ads a count-down that completes once. The sandbox ticks it on real time; the player
// (or a script's `tap SandboxFullScreenAd/Close`) closes it.
class FullScreenOverlay : public std::enable_shared_from_this<FullScreenOverlay> {
public:
    struct Options {
        std::string title;
        std::string detail;
        float closeDelay = 2.0f;  // [seconds]
        float countdown = 0.0f;   // [seconds] until the reward; 0: no count-down
    };
    struct Callbacks {
        std::function<void()> clicked;
        std::function<void()> completed;  // the count-down ran out (at most once)
        std::function<void()> closed;     // the player closed it (once)
    };
    static constexpr const char* kName = "SandboxFullScreenAd";

    static std::shared_ptr<FullScreenOverlay> Open(Options options, Callbacks callbacks,
                                                   double now);
    FullScreenOverlay(Options options, Callbacks callbacks, double now);
    ~FullScreenOverlay();

    // Updates the count-down and the close button; false once the overlay is gone.
    bool Tick(double now);
    bool completed() const { return m_completed; }
    // On screen: neither closed nor dismissed.
    bool isOpen() const { return !m_closed && m_overlay; }
    // Takes the overlay down without a close callback (the ad was destroyed).
    void Dismiss();

private:
    void Close();

    Options m_options;
    Callbacks m_callbacks;
    SandboxOverlay m_overlay;
    double m_shownAt;
    bool m_completed = false;
    bool m_closed = false;
};

}  // namespace sdk
