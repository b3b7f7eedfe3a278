#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/FeedRecorder.h"
#include "engine/input/Pointer.h"
#include "engine/input/TextEntry.h"

namespace engine {

// One named axis or button of the project file, with the desktop keys that drive it.
struct InputBinding {
    std::string name;
    std::vector<std::string> positiveKeys;  // SDL key names, or "mouse 0" … "mouse 2"
    std::vector<std::string> negativeKeys;  // axes only
    std::string mouseAxis;                  // "x", "y" or "wheel" for mouse-driven axes
    float sensitivity = 1.0f;               // scales mouse motion only
};

// Named axes and buttons ("Horizontal", "Jump", …) as the game reads them. Devices and the input
// script write through the Feed* calls; BeginFrame (the Input phase) turns presses and releases
// into this frame's down/up edges. Unknown names log an error once and read as idle.
//
// Edges last exactly one frame. A press and release that both land between two frames (a tap)
// still shows: down (and held) in the next frame, up in the frame after.
class Input {
public:
    // The button the platform's back key drives (Escape on the desktop, the Android back key),
    // as the project file binds it; the input script's `back` command taps it.
    static constexpr const char* kBackButton = "Back";

    Input();

    // Replaces the bindings and forgets every held button, axis and key.
    void Configure(std::vector<InputBinding> axes, std::vector<InputBinding> buttons);
    const std::vector<InputBinding>& axes() const { return m_axes; }
    const std::vector<InputBinding>& buttons() const { return m_buttons; }
    bool HasAxis(const std::string& name) const { return m_axisFrame.count(name) > 0; }
    bool HasButton(const std::string& name) const { return m_buttonStates.count(name) > 0; }

    // Held value plus this frame's deltas.
    float GetAxisRaw(const std::string& name) const;
    // Like GetAxisRaw; the desktop smooths nothing, as touch sticks already give analogue values.
    float GetAxis(const std::string& name) const { return GetAxisRaw(name); }
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    // Held state set by a device or script; takes effect at the next BeginFrame.
    void FeedButton(const std::string& name, bool held);
    // A press and release within one frame still yields one down edge. A tap of a button that
    // is already held changes nothing.
    void FeedButtonTap(const std::string& name);
    // Replaces the value of a held axis [-1 … 1 for sticks and keys; mouse deltas unbounded].
    void FeedAxis(const std::string& name, float value);
    // Adds to an axis for the next frame only (mouse motion, wheel).
    void FeedAxisDelta(const std::string& name, float delta);
    // Desktop devices: a key (SDL key name, any case) or mouse button ("mouse 0") went down or
    // up; it drives every button and axis bound to it. Keys no binding names are ignored.
    void FeedKey(const std::string& key, bool held);
    // Desktop mouse motion [pixels] and wheel [notches], scaled by each mouse axis' sensitivity.
    void FeedMouse(float dx, float dy, float wheel);
    // A desktop key (SDL key name, any case) is held as fed so far; for keys no binding names,
    // such as the F9 that saves a replay.
    bool IsKeyHeld(const std::string& key) const;
    // Lets go of everything (focus lost); the up edges show at the next BeginFrame.
    void ReleaseAll();

    // On-screen controls (a touch stick, action buttons) report under their own names, apart
    // from the project's bindings: the on-screen "Jump" is not the Jump key, and a player
    // controller may read both. Any name works without declaring it; one that nothing fed
    // reads idle. Same timing and edges as the bound buttons and axes.
    float GetVirtualAxis(const std::string& name) const;
    bool GetVirtualButton(const std::string& name) const;
    bool GetVirtualButtonDown(const std::string& name) const;
    bool GetVirtualButtonUp(const std::string& name) const;
    void FeedVirtualAxis(const std::string& name, float value);
    void FeedVirtualButton(const std::string& name, bool held);

    // Pointer 0 (the mouse, the first finger, the script's taps) and keyboard text; advanced by
    // BeginFrame with the buttons.
    Pointer& pointer() { return m_pointer; }
    const Pointer& pointer() const { return m_pointer; }
    // Pointer `id`: 0 is pointer(); ids >= 1 are further fingers and the script's touches,
    // made on first use and forgotten once let go and shown released.
    Pointer& pointer(int id);
    // Pointer 0 and every live touch, in id order: what the UI serves this frame.
    std::vector<const Pointer*> pointers() const;
    TextEntry& textEntry() { return m_textEntry; }

    void BeginFrame();
    // Records the feeds from outside (a replay's recording); Runtime ends each frame on it.
    FeedRecorder& recorder() { return *m_recorder; }

private:
    struct ButtonState {
        bool held = false;         // this frame
        bool down = false;         // this frame
        bool up = false;           // this frame
        bool fedHeld = false;      // as last fed, for the next frame
        bool pressed = false;      // went down since the last BeginFrame
        bool releaseNext = false;  // a tap's release, due in the next frame
    };
    bool KnownAxis(const std::string& name) const;
    bool KnownButton(const std::string& name) const;
    void ReportUnknown(const std::string& name) const;
    bool KeyHeld(const std::vector<std::string>& keys) const;
    float KeyAxisValue(const InputBinding& axis) const;
    static void Feed(ButtonState& state, bool held);
    static void AdvanceButton(bool target, ButtonState& state);
    void AdvanceTouches();

    std::vector<InputBinding> m_axes;
    std::vector<InputBinding> m_buttons;
    std::map<std::string, ButtonState> m_buttonStates;
    std::map<std::string, float> m_axisHeld;
    std::map<std::string, float> m_axisDelta;
    std::map<std::string, float> m_axisFrame;
    std::set<std::string> m_keysHeld;  // lower case
    mutable std::set<std::string> m_reported;
    std::map<std::string, ButtonState> m_virtualButtons;
    std::map<std::string, float> m_virtualAxisHeld;
    std::map<std::string, float> m_virtualAxisFrame;
    Pointer m_pointer;
    std::map<int, Pointer> m_touches;
    TextEntry m_textEntry;
    // On the heap, so the pointers' and the text entry's links to it survive a move.
    std::unique_ptr<FeedRecorder> m_recorder = std::make_unique<FeedRecorder>();
};

}  // namespace engine
