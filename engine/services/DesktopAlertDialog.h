#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/services/AlertDialog.h"

namespace engine {

class Object;

// Draws each alert as a modal of the game's own UI: a canvas above every other (newer alerts
// above older ones) holding a dimmed full-screen blocker, so nothing below takes touches, and a
// centred panel with the title, the message and the buttons. The objects live in the persistent
// scene from Show until the alert is answered or closed; the root is named "AlertDialog" and
// each button object after its label ("AlertDialog/Panel/Ok"), for scripts that tap them.
class DesktopAlertDialog : public AlertDialog {
public:
    using AlertDialog::AlertDialog;
    ~DesktopAlertDialog() override;

    // The modal of an open alert, or null.
    Object* ModalOf(uint64_t id) const;

    // Draw order of the first alert's canvas; each later one is one higher.
    static constexpr int kSortingOrder = 30000;

protected:
    void Present(const AlertRecord& alert) override;
    void TakeDown(uint64_t id) override;

private:
    void AddButton(Object& panel, const std::string& label, int index, int count);

    std::map<uint64_t, Ref<Object>> m_modals;
    // Lets the buttons outlive this service until the sweep takes their modals.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
