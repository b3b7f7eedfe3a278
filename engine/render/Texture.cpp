/*
 * Keeps a CPU copy of an image as tightly packed RGBA bytes. LoadFile decodes through SDL_image
 * and hands over to SetPixels; that and Resize replace the pixels and end in Touch, which takes a
 * fresh number from one process-wide atomic counter.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {
std::atomic<uint64_t> s_versions{0};
}  // namespace

void Texture::Touch() {
    m_version = ++s_versions;
}

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    // Resizing does not scale the old image: it is replaced by transparent black.
    m_pixels.assign(size_t(m_width) * m_height * 4, 0);
    Touch();
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    // Pads short input with zeros and cuts long input, so the buffer matches the dimensions.
    m_pixels.resize(size_t(width) * height * 4, 0);
    Touch();
}

bool Texture::LoadFile(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    std::vector<uint8_t> pixels(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Copied row by row because a surface's pitch may exceed width × 4.
        std::memcpy(pixels.data() + size_t(row) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * rgba->pitch,
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SetPixels(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
