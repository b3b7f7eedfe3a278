/*
 * Copies the shared text and link to the system clipboard through SDL and reports the outcome at
 * once, as Shared or Failed but not Cancelled.
 */
#include "engine/services/DesktopShareSheet.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

std::string DesktopShareSheet::ClipboardText(const std::string& text, const std::string& link) {
    // The newline is added only between two non-empty parts: "Hi" without a link stays "Hi".
    if (link.empty()) return text;
    if (text.empty()) return link;
    return text + "\n" + link;
}

ShareResult DesktopShareSheet::Deliver(const std::string& text, const std::string& link) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("Share: no window, so there is no clipboard to copy to");
        return ShareResult::Failed;
    }
    if (SDL_SetClipboardText(ClipboardText(text, link).c_str()) != 0) {
        Log::Warning("Share: copying to the clipboard failed: {}", SDL_GetError());
        return ShareResult::Failed;
    }
    return ShareResult::Shared;
}

}  // namespace engine
