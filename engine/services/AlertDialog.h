#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Services;

struct AlertButton {
    std::string label;
    std::function<void()> onClick;  // may be empty: the button only closes the alert
};

// An alert as it was shown, kept for tests and the input script.
struct AlertRecord {
    uint64_t id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    bool open = true;
    std::string answer;  // label of the button pressed; empty while open or when closed by code
};

// The platform's modal alert: a title, a message and one or two buttons. Alerts stack: the
// newest is on top, and only the top one can be answered. Answering runs the pressed button's
// callback once, after the alert has closed (so the callback may show the next alert).
// Implementations only present and take down what this class decides.
class AlertDialog {
public:
    explicit AlertDialog(Services& services) : m_services(services) {}
    virtual ~AlertDialog();
    AlertDialog(const AlertDialog&) = delete;
    AlertDialog& operator=(const AlertDialog&) = delete;

    // Returns the alert's id; 0 (and an error in the log) for no button or more than two.
    uint64_t Show(std::string title, std::string message, std::vector<AlertButton> buttons);
    uint64_t Show(std::string title, std::string message, std::string button,
                  std::function<void()> onClick = {});
    // Presses the button labelled `label` of the top alert; false when no alert is open or the
    // top one has no such button.
    bool Answer(std::string_view label);
    // Takes an open alert down without pressing anything.
    void Close(uint64_t id);

    bool isShowing() const { return !m_open.empty(); }
    // The top alert, or null.
    const AlertRecord* top() const;
    // Every alert shown, oldest first.
    const std::vector<AlertRecord>& calls() const { return m_records; }
    // The newest alert shown with that title, or null.
    const AlertRecord* Find(std::string_view title) const;

protected:
    virtual void Present(const AlertRecord& alert) = 0;
    virtual void TakeDown(uint64_t id) = 0;
    Services& services() const { return m_services; }

private:
    struct Open {
        uint64_t id;
        std::vector<AlertButton> buttons;
    };
    AlertRecord* Record(uint64_t id);

    Services& m_services;
    std::vector<AlertRecord> m_records;
    std::vector<Open> m_open;  // bottom to top
    uint64_t m_nextId = 1;
};

}  // namespace engine
