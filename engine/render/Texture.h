#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// An RGBA8 image in memory, rows top to bottom: a PNG/JPG resource, pixels made in code, or the
// frames a video player writes. The renderer uploads it on first use and again whenever
// `version()` changes, so filling it needs no GPU and works headless.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Changes with every edit; unique across the process, so a cache keyed by address never
    // mistakes a new texture for a freed one.
    uint64_t version() const { return m_version; }
    // Replaces the image [width × height × 4 bytes, top row first].
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // Decodes a PNG or JPG file; false with `error` set when the file cannot be read.
    bool LoadFile(const std::string& file, std::string& error);

protected:
    void Resize(int width, int height);
    void Touch();

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 0;
};

}  // namespace engine
