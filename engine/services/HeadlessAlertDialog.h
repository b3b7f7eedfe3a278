#pragma once

#include "engine/services/AlertDialog.h"

namespace engine {

// No screen: alerts exist only as records (and log lines) until code or the input script's
// `answer-alert LABEL` answers them.
class HeadlessAlertDialog : public AlertDialog {
public:
    using AlertDialog::AlertDialog;

protected:
    void Present(const AlertRecord&) override {}
    void TakeDown(uint64_t) override {}
};

}  // namespace engine
