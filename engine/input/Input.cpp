#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void LowerAll(std::vector<std::string>& keys) {
    for (std::string& key : keys) key = Lower(std::move(key));
}

template <typename Map>
auto Lookup(const Map& map, const std::string& name) -> decltype(&map.begin()->second) {
    auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

void Input::Configure(std::vector<InputBinding> axes, std::vector<InputBinding> buttons) {
    m_axes = std::move(axes);
    m_buttons = std::move(buttons);
    m_buttonStates.clear();
    m_axisHeld.clear();
    m_axisDelta.clear();
    m_axisFrame.clear();
    m_keysHeld.clear();
    m_reported.clear();
    for (InputBinding& axis : m_axes) {
        LowerAll(axis.positiveKeys);
        LowerAll(axis.negativeKeys);
        m_axisFrame[axis.name] = 0.0f;
    }
    for (InputBinding& button : m_buttons) {
        LowerAll(button.positiveKeys);
        m_buttonStates[button.name] = {};
    }
}

bool Input::KnownAxis(const std::string& name) const {
    if (HasAxis(name)) return true;
    ReportUnknown(name);
    return false;
}

bool Input::KnownButton(const std::string& name) const {
    if (HasButton(name)) return true;
    ReportUnknown(name);
    return false;
}

void Input::ReportUnknown(const std::string& name) const {
    if (!m_reported.insert(name).second) return;
    Log::Error("Input: no axis or button named '{}' in the project's input bindings", name);
}

float Input::GetAxisRaw(const std::string& name) const {
    const float* value = Lookup(m_axisFrame, name);
    if (!value) ReportUnknown(name);
    return value ? *value : 0.0f;
}

bool Input::GetButton(const std::string& name) const {
    const ButtonState* state = Lookup(m_buttonStates, name);
    if (!state) ReportUnknown(name);
    return state && state->held;
}

bool Input::GetButtonDown(const std::string& name) const {
    const ButtonState* state = Lookup(m_buttonStates, name);
    if (!state) ReportUnknown(name);
    return state && state->down;
}

bool Input::GetButtonUp(const std::string& name) const {
    const ButtonState* state = Lookup(m_buttonStates, name);
    if (!state) ReportUnknown(name);
    return state && state->up;
}

void Input::FeedButton(const std::string& name, bool held) {
    if (!KnownButton(name)) return;
    ButtonState& state = m_buttonStates[name];
    if (held && !state.fedHeld) state.pressed = true;
    state.fedHeld = held;
}

void Input::FeedButtonTap(const std::string& name) {
    if (KnownButton(name)) m_buttonStates[name].pressed = true;
}

void Input::FeedAxis(const std::string& name, float value) {
    if (KnownAxis(name)) m_axisHeld[name] = value;
}

void Input::FeedAxisDelta(const std::string& name, float delta) {
    if (KnownAxis(name)) m_axisDelta[name] += delta;
}

void Input::FeedKey(const std::string& key, bool held) {
    std::string lower = Lower(key);
    bool wasHeld = m_keysHeld.count(lower) > 0;
    if (held) {
        m_keysHeld.insert(lower);
    } else {
        m_keysHeld.erase(lower);
    }
    if (!held || wasHeld) return;
    for (const InputBinding& button : m_buttons) {
        const auto& keys = button.positiveKeys;
        if (std::find(keys.begin(), keys.end(), lower) != keys.end())
            m_buttonStates[button.name].pressed = true;
    }
}

void Input::FeedMouse(float dx, float dy, float wheel) {
    for (const InputBinding& axis : m_axes) {
        float motion = axis.mouseAxis == "x"       ? dx
                       : axis.mouseAxis == "y"     ? dy
                       : axis.mouseAxis == "wheel" ? wheel
                                                   : 0.0f;
        if (motion != 0.0f) m_axisDelta[axis.name] += motion * axis.sensitivity;
    }
}

void Input::ReleaseAll() {
    for (auto& [name, state] : m_buttonStates) {
        state.fedHeld = false;
        state.pressed = false;
    }
    m_keysHeld.clear();
    m_axisHeld.clear();
    m_axisDelta.clear();
}

bool Input::KeyHeld(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return m_keysHeld.count(key) > 0; });
}

float Input::KeyAxisValue(const InputBinding& axis) const {
    return (KeyHeld(axis.positiveKeys) ? 1.0f : 0.0f) - (KeyHeld(axis.negativeKeys) ? 1.0f : 0.0f);
}

void Input::AdvanceButton(const InputBinding& binding, ButtonState& state) {
    bool target = state.fedHeld || KeyHeld(binding.positiveKeys);
    state.down = false;
    state.up = false;
    if (state.releaseNext) {
        // The release of last frame's tap; a press that came meanwhile shows in the next frame.
        state.releaseNext = false;
        if (!target || state.pressed) {
            state.held = false;
            state.up = true;
            return;
        }
    }
    if (!state.held && (target || state.pressed)) {
        state.held = true;
        state.down = true;
        state.releaseNext = !target;
    } else if (state.held && !target) {
        state.held = false;
        state.up = true;
    }
    state.pressed = false;
}

void Input::BeginFrame() {
    for (const InputBinding& binding : m_buttons)
        AdvanceButton(binding, m_buttonStates[binding.name]);
    for (const InputBinding& axis : m_axes) {
        float held = Lookup(m_axisHeld, axis.name) ? m_axisHeld[axis.name] : 0.0f;
        float keys = KeyAxisValue(axis);
        if (keys != 0.0f) held = std::clamp(held + keys, -1.0f, 1.0f);
        m_axisFrame[axis.name] = held + m_axisDelta[axis.name];
    }
    m_axisDelta.clear();
    m_pointer.BeginFrame();
    m_textEntry.BeginFrame();
}

}  // namespace engine
