#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One named axis or button of the project file, with the desktop keys that drive it.
struct InputBinding {
    std::string name;
    std::vector<std::string> positiveKeys;  // SDL key names, or "mouse 0" … "mouse 2"
    std::vector<std::string> negativeKeys;  // axes only
    std::string mouseAxis;                  // "x", "y" or "wheel" for mouse-driven axes
    float sensitivity = 1.0f;
};

// Named axes and buttons ("Horizontal", "Jump", …) as the game reads them. Devices and the input
// script write through the Feed* calls; BeginFrame (the Input phase) turns presses and releases
// into this frame's down/up edges. Unknown names log an error once and read as idle.
class Input {
public:
    void Configure(std::vector<InputBinding> axes, std::vector<InputBinding> buttons);
    const std::vector<InputBinding>& axes() const { return m_axes; }
    const std::vector<InputBinding>& buttons() const { return m_buttons; }

    float GetAxisRaw(const std::string& name) const;
    // Like GetAxisRaw; the desktop smooths nothing, as touch sticks already give analogue values.
    float GetAxis(const std::string& name) const { return GetAxisRaw(name); }
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    // Held state set by a device or script; takes effect at the next BeginFrame.
    void FeedButton(const std::string& name, bool held);
    // A press and release within one frame still yields one down edge.
    void FeedButtonTap(const std::string& name);
    // Replaces the value of a held axis [-1 … 1 for sticks and keys; mouse deltas unbounded].
    void FeedAxis(const std::string& name, float value);
    // Adds to an axis for this frame only (mouse motion, wheel).
    void FeedAxisDelta(const std::string& name, float delta);
    void ReleaseAll();

    void BeginFrame();

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool fedHeld = false;
        bool tapped = false;
    };
    bool KnownAxis(const std::string& name) const;
    bool KnownButton(const std::string& name) const;
    void ReportUnknown(const std::string& name) const;

    std::vector<InputBinding> m_axes;
    std::vector<InputBinding> m_buttons;
    std::map<std::string, ButtonState> m_buttonStates;
    std::map<std::string, float> m_axisHeld;
    std::map<std::string, float> m_axisDelta;
    std::map<std::string, float> m_axisFrame;
    mutable std::map<std::string, bool> m_reported;
};

}  // namespace engine
