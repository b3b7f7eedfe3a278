/*
 * Runs one full-screen test ad from opening to closing. Open builds it and wires its buttons, then
 * repeated Tick calls drive the count-down and reveal the close button, both measured from the
 * time given at opening. It ends either through the player's tap, which reports back, or through
 * Dismiss, which does not; after that Tick returns false and the caller can drop it.
 */
#include "sdk/sandbox/FullScreenOverlay.h"

#include <fmt/format.h>

#include <cmath>

namespace sdk {

FullScreenOverlay::FullScreenOverlay(Options options, Callbacks callbacks, double now)
    : m_options(std::move(options)),
      m_callbacks(std::move(callbacks)),
      m_overlay("Sandbox/FullScreenAd", kName),
      m_shownAt(now) {
    m_overlay.SetText("Panel/Title", m_options.title);
    m_overlay.SetText("Panel/Detail", m_options.detail);
    m_overlay.SetPartActive("Close", false);
    m_overlay.SetPartActive("Panel/Countdown", m_options.countdown > 0.0f);
}

std::shared_ptr<FullScreenOverlay> FullScreenOverlay::Open(Options options, Callbacks callbacks,
                                                           double now) {
    auto overlay =
        std::make_shared<FullScreenOverlay>(std::move(options), std::move(callbacks), now);
    // The buttons hold the overlay weakly: a tap after it is gone does nothing.
    std::weak_ptr<FullScreenOverlay> weak = overlay;
    // The locked pointer also keeps the overlay alive while Close runs its callback, even if that
    // callback drops the last other owner.
    overlay->m_overlay.OnClick("Close", [weak] {
        if (auto self = weak.lock()) self->Close();
    });
    overlay->m_overlay.OnClick("Panel/Action", [weak] {
        auto self = weak.lock();
        if (self && self->m_callbacks.clicked) self->m_callbacks.clicked();
    });
    // A first tick sets the count-down text at once, and shows the close button straight away when
    // the close delay is 0.
    overlay->Tick(now);
    return overlay;
}

FullScreenOverlay::~FullScreenOverlay() {
    m_overlay.Destroy();
}

bool FullScreenOverlay::Tick(double now) {
    if (m_closed || !m_overlay) return false;
    double shown = now - m_shownAt;
    if (m_options.countdown > 0.0f && !m_completed) {
        // Rounded up for display: 5 s with 1.2 s shown leaves 3.8, which reads "Reward in 4".
        double left = m_options.countdown - shown;
        if (left <= 0.0) {
            // Set before the callback, so completion is reported once even if the callback leads
            // back into Tick.
            m_completed = true;
            m_overlay.SetText("Panel/Countdown", "Reward granted");
            if (m_callbacks.completed) m_callbacks.completed();
        } else {
            m_overlay.SetText("Panel/Countdown",
                              fmt::format("Reward in {}", static_cast<int>(std::ceil(left))));
        }
    }
    if (shown >= m_options.closeDelay) m_overlay.SetPartActive("Close", true);
    // The completed callback may have dismissed the ad, so the flag is read again here. The part
    // call above does nothing on a destroyed overlay.
    return !m_closed;
}

void FullScreenOverlay::Dismiss() {
    m_closed = true;
    m_overlay.Destroy();
}

void FullScreenOverlay::Close() {
    if (m_closed) return;
    // Taken down before the callback, so isOpen is already false when the callback runs and might
    // want to present another ad.
    Dismiss();
    if (m_callbacks.closed) m_callbacks.closed();
}

}  // namespace sdk
