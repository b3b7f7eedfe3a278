/*
 * Measures and rasterizes text with SDL_ttf. Public calls take the cache's lock, fetch a font for
 * the size and weight, and hold the lock until they are done with it. Measure and Rasterize share
 * RenderWrapped for text of several lines, so layout and picture break in the same places. Without
 * a font, or for empty text, the results are zero sizes and an empty image rather than errors.
 */
#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxFontSize = 512;

// Keeps opened fonts by pixel size and weight for the life of the process. It doesn't lock by
// itself: callers hold mutex while they call Font and for as long as they use the result, since
// the fonts are shared and rendering changes their state.
class FontCache {
public:
    static FontCache& Get() {
        static FontCache cache;
        return cache;
    }
    ~FontCache() {
        for (auto& [key, font] : m_fonts) {
            if (font) TTF_CloseFont(font);
        }
        // Comes after the fonts are closed, because they must not outlive the library.
        if (TTF_WasInit()) TTF_Quit();
    }
    std::mutex mutex;

    // Null when TTF or the font file is unavailable (logged once).
    TTF_Font* Font(float fontSize, bool bold) {
        // Sizes are rounded to whole pixels, so 14.4 and 13.6 share the font of size 14. The clamp
        // also limits how many sizes can be cached.
        int size = std::clamp(static_cast<int>(std::lround(fontSize)), 1, kMaxFontSize);
        auto key = std::make_pair(size, bold);
        if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
        // A failed start is not cached, so the next call tries again.
        if (!Init()) return nullptr;
        const char* file = bold ? kBoldFont : kRegularFont;
        TTF_Font* font = TTF_OpenFont(file, size);
        if (!font && !m_reported) {
            m_reported = true;
            Log::Error("Text: cannot open font {}: {}", file, TTF_GetError());
        }
        // A null is stored too, so a font that can't be opened isn't looked for on disk at each
        // call.
        m_fonts[key] = font;
        return font;
    }

private:
    bool Init() {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        // The flag is shared with font opening: after one report of either failure, later ones
        // stay silent.
        if (!m_reported) Log::Error("Text: SDL2_ttf failed to start: {}", TTF_GetError());
        m_reported = true;
        return false;
    }

    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    bool m_reported = false;
};

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// The wrapped renderer breaks at `wrapLength` pixels and at '\n' (0: at '\n' only).
SDL_Surface* RenderWrapped(TTF_Font* font, const std::string& text, float wrapWidth,
                           TextAlign align) {
    // Alignment is stored in the shared font, so it is set before each render rather than left
    // from the last caller.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    // Rounds down so that lines stay within the width: 120.7 wraps at 120. Negative widths become
    // 0.
    auto wrap = static_cast<Uint32>(std::max(0.0f, std::floor(wrapWidth)));
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
}

}  // namespace

glm::vec2 Fonts::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) {
    if (text.empty()) return {0.0f, 0.0f};
    FontCache& cache = FontCache::Get();
    std::lock_guard lock(cache.mutex);
    TTF_Font* font = cache.Font(fontSize, bold);
    if (!font) return {0.0f, 0.0f};
    // A string_view need not end in a null, which SDL_ttf requires.
    std::string copy(text);
    // A single line without a wrap width needs only its metrics, which avoids rendering a surface.
    if (wrapWidth <= 0.0f && copy.find('\n') == std::string::npos) {
        int width = 0, height = 0;
        TTF_SizeUTF8(font, copy.c_str(), &width, &height);
        return {float(width), float(height)};
    }
    // Several lines: let the renderer break them, so measuring and drawing agree exactly.
    SDL_Surface* surface = RenderWrapped(font, copy, wrapWidth, TextAlign::Left);
    if (!surface) return {0.0f, 0.0f};
    glm::vec2 size(float(surface->w), float(surface->h));
    SDL_FreeSurface(surface);
    return size;
}

float Fonts::LineHeight(float fontSize, bool bold) {
    FontCache& cache = FontCache::Get();
    std::lock_guard lock(cache.mutex);
    TTF_Font* font = cache.Font(fontSize, bold);
    // The distance from one baseline to the next, which can differ from the height of the glyphs.
    return font ? float(TTF_FontLineSkip(font)) : 0.0f;
}

TextImage Fonts::Rasterize(std::string_view text, float fontSize, bool bold, float wrapWidth,
                           TextAlign align) {
    TextImage image;
    if (text.empty()) return image;
    FontCache& cache = FontCache::Get();
    std::lock_guard lock(cache.mutex);
    TTF_Font* font = cache.Font(fontSize, bold);
    if (!font) return image;
    // Glyphs come out white with their shape in alpha, so a colour can be multiplied in when
    // drawing.
    SDL_Surface* rendered = RenderWrapped(font, std::string(text), wrapWidth, align);
    if (!rendered) return image;
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check below, so a failed conversion doesn't leak it.
    SDL_FreeSurface(rendered);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Copied row by row because a surface's pitch may include padding, while the image is
        // packed at width * 4 bytes a row.
        std::memcpy(image.rgba.data() + size_t(row) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * rgba->pitch,
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
