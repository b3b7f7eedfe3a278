/*
 * Keeps the state of modal alerts and leaves the drawing to a subclass. Show adds to two lists:
 * m_records, a history that is never trimmed, and m_open, a stack holding the buttons with their
 * callbacks. Answer and Close remove the entry from the stack, update the matching record by id
 * and call TakeDown. Answer then runs the callback, when nothing of the alert is left on the
 * stack.
 */
#include "engine/services/AlertDialog.h"

#include <algorithm>
#include <exception>

#include "engine/input/FeedRecorder.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// Formats labels for the call log: "Yes" and "No" give "[Yes | No]".
std::string ButtonList(const std::vector<std::string>& labels) {
    std::string list;
    for (const std::string& label : labels) list += (list.empty() ? "[" : " | ") + label;
    return list + "]";
}

}  // namespace

AlertDialog::~AlertDialog() = default;

uint64_t AlertDialog::Show(std::string title, std::string message,
                           std::vector<AlertButton> buttons) {
    if (buttons.empty() || buttons.size() > 2) {
        Log::Error("Alert '{}': an alert takes one or two buttons, not {}", title, buttons.size());
        return 0;
    }
    // Ids start at 1 and only a valid alert uses one up, so 0 is free to mean failure.
    AlertRecord record{m_nextId++, std::move(title), std::move(message), {}, true, {}};
    for (const AlertButton& button : buttons) record.buttons.push_back(button.label);
    m_services.Record(
        "Alert", "Show",
        "'" + record.title + "': " + record.message + " " + ButtonList(record.buttons));
    m_records.push_back(record);
    m_open.push_back({record.id, std::move(buttons)});
    // The alert is already in both lists here, so a query made while presenting finds it open.
    // Present gets the local copy, which stays valid even if m_records grows meanwhile.
    Present(record);
    return record.id;
}

uint64_t AlertDialog::Show(std::string title, std::string message, std::string button,
                           std::function<void()> onClick) {
    std::vector<AlertButton> buttons;
    buttons.push_back({std::move(button), std::move(onClick)});
    return Show(std::move(title), std::move(message), std::move(buttons));
}

bool AlertDialog::Answer(std::string_view label) {
    if (m_open.empty()) return false;
    Open& top = m_open.back();
    auto pressed = std::find_if(top.buttons.begin(), top.buttons.end(),
                                [&](const AlertButton& button) { return button.label == label; });
    if (pressed == top.buttons.end()) return false;
    // Moved out first, because pop_back destroys the button that owns the callback.
    std::function<void()> onClick = std::move(pressed->onClick);
    uint64_t id = top.id;
    m_open.pop_back();
    // Can't be null: each open alert has a record, and records are never removed.
    AlertRecord* record = Record(id);
    record->open = false;
    record->answer = std::string(label);
    m_services.Record("Alert", "Answer", "'" + record->title + "': " + record->answer);
    // Answered from outside the frame (the platform, the input script); a click on the in-game
    // modal is recorded as the pointer's feeds instead.
    m_services.runtime().input().recorder().Record("answer-alert " + FeedRecorder::Quote(label));
    TakeDown(id);
    if (!onClick) return true;
    // What the button does follows from the answer; a replay does it again.
    FeedRecorder::GameCode gameCode(m_services.runtime().input().recorder());
    // An exception from the callback is logged and goes no further; the alert counts as answered,
    // so the result is still true.
    try {
        onClick();
    } catch (const std::exception& error) {
        // Looked up again by id: the callback may have shown another alert, and the growth of
        // m_records would leave `record` dangling.
        Log::Error("Alert '{}': the '{}' button's callback failed: {}", Record(id)->title, label,
                   error.what());
    } catch (...) {
        Log::Error("Alert '{}': the '{}' button's callback failed", Record(id)->title, label);
    }
    return true;
}

// Works at any depth of the stack, not just the top. The callbacks are dropped without running and
// the answer stays empty; an unknown or already closed id does nothing.
void AlertDialog::Close(uint64_t id) {
    auto found =
        std::find_if(m_open.begin(), m_open.end(), [&](const Open& open) { return open.id == id; });
    if (found == m_open.end()) return;
    m_open.erase(found);
    Record(id)->open = false;
    TakeDown(id);
}

const AlertRecord* AlertDialog::top() const {
    if (m_open.empty()) return nullptr;
    for (const AlertRecord& record : m_records) {
        if (record.id == m_open.back().id) return &record;
    }
    return nullptr;
}

const AlertRecord* AlertDialog::Find(std::string_view title) const {
    // Searched from the back, so the newest of several alerts with the same title is found.
    for (auto at = m_records.rbegin(); at != m_records.rend(); ++at) {
        if (at->title == title) return &*at;
    }
    return nullptr;
}

AlertRecord* AlertDialog::Record(uint64_t id) {
    for (AlertRecord& record : m_records) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

}  // namespace engine
