/*
 * Puts a banner or rectangle ad on screen from a template and reports taps on it. Open builds the
 * overlay, stores the click callback and wires the button; the constructor fills in the label,
 * places the ad and leaves it hidden until SetVisible. The on-screen object lives as long as the
 * BannerOverlay, whose destructor takes it down.
 */
#include "sdk/sandbox/BannerOverlay.h"

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace sdk {
namespace {

// Ad sizes are density-independent pixels; the reference canvas is a landscape phone's screen,
// 480 dp tall, so one dp is 1080 / 480 canvas units.
constexpr float kCanvasUnitsPerDp = 2.25f;

// The anchor (and pivot) of each position: a corner or edge of the screen.
glm::vec2 AnchorOf(ScreenCorner position) {
    switch (position) {
        case ScreenCorner::Top:
            return {0.5f, 1.0f};
        case ScreenCorner::Bottom:
            return {0.5f, 0.0f};
        case ScreenCorner::TopLeft:
            return {0.0f, 1.0f};
        case ScreenCorner::TopRight:
            return {1.0f, 1.0f};
        case ScreenCorner::BottomLeft:
            return {0.0f, 0.0f};
        case ScreenCorner::BottomRight:
            return {1.0f, 0.0f};
        case ScreenCorner::Center:
            // Center leaves the switch for the shared return below, the middle of the screen.
            break;
    }
    return {0.5f, 0.5f};
}

}  // namespace

std::shared_ptr<BannerOverlay> BannerOverlay::Open(Options options, std::function<void()> clicked) {
    auto overlay = std::make_shared<BannerOverlay>(std::move(options));
    overlay->m_clicked = std::move(clicked);
    // A shared pointer in the listener would let the button keep its own overlay alive, and the
    // destructor that removes the button would not run.
    std::weak_ptr<BannerOverlay> weak = overlay;
    overlay->m_overlay.OnClick("Ad", [weak] {
        auto self = weak.lock();
        if (self && self->m_clicked) self->m_clicked();
    });
    return overlay;
}

// The overlay is built from m_options because the parameter has been moved from by then; m_options
// must stay declared before m_overlay.
BannerOverlay::BannerOverlay(Options options)
    : m_options(std::move(options)), m_overlay(m_options.templatePath, m_options.name) {
    m_overlay.SetText("Ad/Label", m_options.label);
    Place();
    m_overlay.SetActive(false);
}

BannerOverlay::~BannerOverlay() {
    m_overlay.Destroy();
}

void BannerOverlay::SetVisible(bool visible) {
    m_visible = visible;
    m_overlay.SetActive(visible);
}

void BannerOverlay::Place() {
    engine::Object* ad = m_overlay.Part("Ad");
    auto* rect = ad ? ad->GetComponent<engine::RectTransform>() : nullptr;
    // A missing "Ad" part, already logged by Part, leaves the overlay unplaced.
    if (!rect) return;
    glm::vec2 anchor = AnchorOf(m_options.position);
    // With anchor and pivot on the same point and no offset, the ad sits flush in its corner or
    // edge. The default 320 × 50 dp becomes 720 × 112.5 canvas units.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = glm::vec2(m_options.width, m_options.height) * kCanvasUnitsPerDp;
}

}  // namespace sdk
