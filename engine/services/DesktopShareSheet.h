#pragma once

#include "engine/services/ShareSheet.h"

namespace engine {

// A desktop has no share sheet: the text and the link go to the clipboard, and a successful
// copy counts as shared. Needs SDL's video subsystem (the game window); without it the share
// fails with a warning.
class DesktopShareSheet : public ShareSheet {
public:
    using ShareSheet::ShareSheet;

    // What lands on the clipboard: the text, then the link on its own line.
    static std::string ClipboardText(const std::string& text, const std::string& link);

protected:
    ShareResult Deliver(const std::string& text, const std::string& link) override;
};

}  // namespace engine
