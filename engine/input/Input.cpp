/*
 * Collects input from devices, scripts and on-screen controls and turns it into state that holds
 * still for a frame. The Feed calls write pending data: held flags, latched presses, axis values,
 * deltas and keys. BeginFrame folds that into the button states and axis values the getters read,
 * so a feed shows there from the next BeginFrame on. The maps filled by Configure double as the
 * list of known names, which is why lookups must not insert.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void LowerAll(std::vector<std::string>& keys) {
    for (std::string& key : keys) key = Lower(std::move(key));
}

// Returns a pointer into the map, or null, and never inserts. With operator[] an unknown name
// would become an entry and then pass HasAxis or HasButton.
template <typename Map>
auto Lookup(const Map& map, const std::string& name) -> decltype(&map.begin()->second) {
    auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// The links are set in the body because m_recorder is declared last, so it does not exist yet
// while the pointer and text entry are constructed.
Input::Input() {
    m_pointer.SetRecorder(m_recorder.get());
    m_textEntry.SetRecorder(m_recorder.get());
}

void Input::Configure(std::vector<InputBinding> axes, std::vector<InputBinding> buttons) {
    m_axes = std::move(axes);
    m_buttons = std::move(buttons);
    m_buttonStates.clear();
    m_axisHeld.clear();
    m_axisDelta.clear();
    m_axisFrame.clear();
    m_keysHeld.clear();
    // Lets a name that is still unknown under the new bindings be logged once more.
    m_reported.clear();
    for (InputBinding& axis : m_axes) {
        LowerAll(axis.positiveKeys);
        LowerAll(axis.negativeKeys);
        // The entry makes HasAxis true and gives GetAxisRaw a value before the first BeginFrame.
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

float Input::GetVirtualAxis(const std::string& name) const {
    const float* value = Lookup(m_virtualAxisFrame, name);
    return value ? *value : 0.0f;
}

bool Input::GetVirtualButton(const std::string& name) const {
    const ButtonState* state = Lookup(m_virtualButtons, name);
    return state && state->held;
}

bool Input::GetVirtualButtonDown(const std::string& name) const {
    const ButtonState* state = Lookup(m_virtualButtons, name);
    return state && state->down;
}

bool Input::GetVirtualButtonUp(const std::string& name) const {
    const ButtonState* state = Lookup(m_virtualButtons, name);
    return state && state->up;
}

void Input::FeedVirtualAxis(const std::string& name, float value) {
    m_virtualAxisHeld[name] = value;
}

void Input::FeedVirtualButton(const std::string& name, bool held) {
    Feed(m_virtualButtons[name], held);
}

Pointer& Input::pointer(int id) {
    if (id == 0) return m_pointer;
    // The first id is the map key, the second the Pointer's constructor argument. References stay
    // valid while other touches are added, but AdvanceTouches may erase this one, so don't keep
    // one across frames.
    auto [at, made] = m_touches.try_emplace(id, id);
    if (made) at->second.SetRecorder(m_recorder.get());
    return at->second;
}

std::vector<const Pointer*> Input::pointers() const {
    std::vector<const Pointer*> all{&m_pointer};
    for (const auto& [id, touch] : m_touches) all.push_back(&touch);
    return all;
}

void Input::FeedButton(const std::string& name, bool held) {
    // Recorded before the name is checked, so a feed with an unbound name reaches the recording
    // too.
    m_recorder->Record((held ? "press " : "release ") + FeedRecorder::Quote(name));
    if (KnownButton(name)) Feed(m_buttonStates[name], held);
}

void Input::Feed(ButtonState& state, bool held) {
    // Latches the change from released to held. A release leaves the latch alone, so press and
    // release between two frames still reach AdvanceButton as a tap.
    if (held && !state.fedHeld) state.pressed = true;
    state.fedHeld = held;
}

void Input::FeedButtonTap(const std::string& name) {
    m_recorder->Record("tap " + FeedRecorder::Quote(name));
    if (KnownButton(name)) m_buttonStates[name].pressed = true;
}

void Input::FeedAxis(const std::string& name, float value) {
    m_recorder->Record("axis " + FeedRecorder::Quote(name) + " " + FeedRecorder::Number(value));
    if (KnownAxis(name)) m_axisHeld[name] = value;
}

void Input::FeedAxisDelta(const std::string& name, float delta) {
    m_recorder->Record("axis-delta " + FeedRecorder::Quote(name) + " " +
                       FeedRecorder::Number(delta));
    if (KnownAxis(name)) m_axisDelta[name] += delta;
}

void Input::FeedKey(const std::string& key, bool held) {
    m_recorder->Record("key " + FeedRecorder::Quote(key) + (held ? " down" : " up"));
    std::string lower = Lower(key);
    // Read before the set changes, so repeated down feeds of a held key count as one press.
    bool wasHeld = m_keysHeld.count(lower) > 0;
    if (held) {
        m_keysHeld.insert(lower);
    } else {
        m_keysHeld.erase(lower);
    }
    if (!held || wasHeld) return;
    for (const InputBinding& button : m_buttons) {
        const auto& keys = button.positiveKeys;
        // Without this latch a key pressed and released between two frames would be lost, as
        // BeginFrame sees just the keys held at that moment.
        if (std::find(keys.begin(), keys.end(), lower) != keys.end())
            m_buttonStates[button.name].pressed = true;
    }
}

bool Input::IsKeyHeld(const std::string& key) const {
    return m_keysHeld.count(Lower(key)) > 0;
}

void Input::FeedMouse(float dx, float dy, float wheel) {
    m_recorder->Record(fmt::format("mouse {} {} {}", FeedRecorder::Number(dx),
                                   FeedRecorder::Number(dy), FeedRecorder::Number(wheel)));
    for (const InputBinding& axis : m_axes) {
        // With sensitivity 0.1, a dx of 12 adds 1.2 to an "x" axis; feeds within one frame add up.
        float motion = axis.mouseAxis == "x"       ? dx
                       : axis.mouseAxis == "y"     ? dy
                       : axis.mouseAxis == "wheel" ? wheel
                                                   : 0.0f;
        if (motion != 0.0f) m_axisDelta[axis.name] += motion * axis.sensitivity;
    }
}

void Input::ReleaseAll() {
    m_recorder->Record("release-all");
    for (auto* states : {&m_buttonStates, &m_virtualButtons}) {
        for (auto& [name, state] : *states) {
            state.fedHeld = false;
            // A press no frame has shown yet is dropped. Buttons already shown as held get their
            // up edge from AdvanceButton, as their target is now false.
            state.pressed = false;
        }
    }
    m_keysHeld.clear();
    m_axisHeld.clear();
    m_axisDelta.clear();
    m_virtualAxisHeld.clear();
    for (auto& [id, touch] : m_touches) touch.FeedPress(false);
}

bool Input::KeyHeld(const std::vector<std::string>& keys) const {
    // Compares exactly, relying on Configure and FeedKey having lowered both sides.
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return m_keysHeld.count(key) > 0; });
}

float Input::KeyAxisValue(const InputBinding& axis) const {
    // Opposite keys cancel out: 1 - 1 = 0.
    return (KeyHeld(axis.positiveKeys) ? 1.0f : 0.0f) - (KeyHeld(axis.negativeKeys) ? 1.0f : 0.0f);
}

// A tap arrives with `target` false and `pressed` true. The first call sets held, down and
// releaseNext; the second clears held and sets up.
void Input::AdvanceButton(bool target, ButtonState& state) {
    state.down = false;
    state.up = false;
    if (state.releaseNext) {
        // The release of last frame's tap; a press that came meanwhile shows in the next frame.
        state.releaseNext = false;
        if (!target || state.pressed) {
            state.held = false;
            state.up = true;
            // Leaves `pressed` set on purpose. Taps in two successive frames thus give down, up,
            // down, up rather than losing the second.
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

void Input::AdvanceTouches() {
    for (auto at = m_touches.begin(); at != m_touches.end();) {
        at->second.BeginFrame();
        // Advanced before idle() is asked, so a release gets its frame; erase returns the next
        // iterator and keeps the walk valid.
        at = at->second.idle() ? m_touches.erase(at) : std::next(at);
    }
}

void Input::BeginFrame() {
    // Comes first: from here until FrameEnded the recorder leaves feeds out.
    m_recorder->InputRead();
    for (const InputBinding& binding : m_buttons) {
        ButtonState& state = m_buttonStates[binding.name];
        // Feeds and keys are joined by OR, so a button held by both comes up when the last one
        // lets go.
        AdvanceButton(state.fedHeld || KeyHeld(binding.positiveKeys), state);
    }
    for (auto& [name, state] : m_virtualButtons) AdvanceButton(state.fedHeld, state);
    m_virtualAxisFrame = m_virtualAxisHeld;
    for (const InputBinding& axis : m_axes) {
        float held = Lookup(m_axisHeld, axis.name) ? m_axisHeld[axis.name] : 0.0f;
        float keys = KeyAxisValue(axis);
        // Clamped just when keys add something: a fed 0.5 plus a key gives 1.0, while a fed 3.0
        // alone passes unchanged. Deltas are added afterwards and stay unbounded.
        if (keys != 0.0f) held = std::clamp(held + keys, -1.0f, 1.0f);
        m_axisFrame[axis.name] = held + m_axisDelta[axis.name];
    }
    m_axisDelta.clear();
    m_pointer.BeginFrame();
    AdvanceTouches();
    m_textEntry.BeginFrame();
}

}  // namespace engine
