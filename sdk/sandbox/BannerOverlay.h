#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/sandbox/SandboxOverlay.h"

namespace sdk {

// Where a banner or rectangle sits on the screen, in the order the ad clients name them.
enum class ScreenCorner { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner strip or a 300 × 250 rectangle on screen, at its position, with its size in canvas
// units. Tapping it is the ad's click. Built hidden; the client shows it when the ad arrives.
class BannerOverlay {
public:
    struct Options {
        std::string templatePath;  // "Sandbox/Banner" or "Sandbox/Mrec"
        std::string name;          // the root's name, which scripts tap by
        std::string label;
        int width = 320;  // [dp]
        int height = 50;  // [dp]
        ScreenCorner position = ScreenCorner::Bottom;
    };
    static std::shared_ptr<BannerOverlay> Open(Options options, std::function<void()> clicked);
    explicit BannerOverlay(Options options);
    ~BannerOverlay();

    void SetVisible(bool visible);
    bool visible() const { return m_visible; }

private:
    void Place();

    Options m_options;
    SandboxOverlay m_overlay;
    std::function<void()> m_clicked;
    bool m_visible = false;
};

}  // namespace sdk
