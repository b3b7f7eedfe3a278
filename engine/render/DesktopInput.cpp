/*
 * Routes SDL events to the runtime's input: keys and buttons by name, mouse motion and wheel as
 * deltas, and the left button and fingers as pointer presses. BeginEvents has to run before the
 * frame's events, because Handle asks the window whether the mouse is relative and decides by that
 * whether the pointer moves. Fingers keep their pointer id in m_fingers from touch down to lift,
 * so that several can be tracked at once.
 */
#include "engine/render/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The cast keeps bytes above 127, found in UTF-8 key names, from reaching tolower as negative
    // values, which is undefined.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// SDL numbers buttons 1 left, 2 middle, 3 right; bindings say "mouse 0" left, 1 right, 2 middle.
const char* MouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouse 0";
        case SDL_BUTTON_RIGHT:
            return "mouse 1";
        case SDL_BUTTON_MIDDLE:
            return "mouse 2";
        default:
            return nullptr;
    }
}

}  // namespace

DesktopInput::DesktopInput(Runtime& runtime, Window* window)
    : m_runtime(runtime), m_input(runtime.input()), m_window(window) {}

bool DesktopInput::relativeMouse() const {
    return m_window && m_window->relativeMouse();
}

glm::vec2 DesktopInput::ToPixels(float x, float y) const {
    if (!m_window) return {x, y};
    glm::vec2 points(m_window->windowSize());
    glm::vec2 pixels(m_window->drawableSize());
    if (points.x <= 0 || points.y <= 0) return {x, y};
    // With 800 points across 1600 pixels, x 100 becomes 200. The check above avoids dividing by a
    // zero-sized window.
    return glm::vec2(x, y) * (pixels / points);
}

void DesktopInput::BeginEvents() {
    if (m_window) m_window->SetRelativeMouse(m_input.pointer().cursorLocked());
}

// A new finger takes pointer 0 when no finger holds it, else the lowest free touch id.
void DesktopInput::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // A repeated down event for a known finger keeps the id it already has.
    if (event.type == SDL_FINGERDOWN && !m_fingers.count(finger.fingerId)) {
        int id = 0;
        // Counts up to the first id not in use: with 0 and 2 held, the new finger gets 1.
        while (std::any_of(m_fingers.begin(), m_fingers.end(),
                           [id](const auto& entry) { return entry.second == id; }))
            ++id;
        m_fingers[finger.fingerId] = id;
    }
    auto found = m_fingers.find(finger.fingerId);
    // Motion or lift of a finger whose touch down was not seen is ignored.
    if (found == m_fingers.end()) return;
    Pointer& pointer = m_input.pointer(found->second);
    // SDL gives finger positions as fractions of the window, so they are scaled by the pixel size
    // directly and skip ToPixels: 0.5 across 1920 pixels is 960.
    glm::vec2 size(m_window ? m_window->drawableSize() : m_runtime.graphics().screenSize());
    // Fed before the press or release below, so that either happens at the finger's current place.
    pointer.FeedPosition({finger.x * size.x, finger.y * size.y});
    if (event.type == SDL_FINGERDOWN) pointer.FeedPress(true);
    if (event.type == SDL_FINGERUP) {
        pointer.FeedPress(false);
        // Frees the id for the next finger, and comes last because found is needed until here.
        m_fingers.erase(found);
    }
}

void DesktopInput::HandleKey(int key, bool down) {
    // Bindings get both press and release; the text and fullscreen actions below act on the press
    // alone.
    m_input.FeedKey(KeyName(key), down);
    if (!down) return;
    if (key == SDLK_BACKSPACE) m_input.textEntry().FeedBackspace();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) m_input.textEntry().FeedSubmit();
    if (key == SDLK_F11 && m_window) m_window->SetFullscreen(!m_window->fullscreen());
}

void DesktopInput::Handle(const SDL_Event& event) {
    Pointer& pointer = m_input.pointer();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding F11 toggles fullscreen once and a held Backspace
            // is fed once.
            if (!event.key.repeat) HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            m_input.textEntry().FeedText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events; taking those too would feed the same
            // touch twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers are handled below
            // Mouse Y grows upwards, screen rows downwards.
            m_input.FeedMouse(float(event.motion.xrel), -float(event.motion.yrel), 0.0f);
            // In relative mode the cursor has no meaningful position, so only the deltas above are
            // passed on.
            if (!relativeMouse())
                pointer.FeedPosition(ToPixels(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            bool held = event.type == SDL_MOUSEBUTTONDOWN;
            // Extra buttons have no name and are skipped.
            if (const char* name = MouseButtonName(event.button.button))
                m_input.FeedKey(name, held);
            // With the mouse in relative mode a click still reaches the bindings as "mouse 0", but
            // leaves the pointer alone.
            if (event.button.button == SDL_BUTTON_LEFT && !relativeMouse()) {
                pointer.FeedPosition(ToPixels(float(event.button.x), float(event.button.y)));
                pointer.FeedPress(held);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            m_input.FeedMouse(0.0f, 0.0f, event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        default:
            break;
    }
}

}  // namespace engine
