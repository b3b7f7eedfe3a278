// Checks a screenshot by probing pixels: each probe names a place, the colour expected there and
// how far each channel may stray. Exits 0 when every probe holds, 1 with one line per miss.
//   probe_pixels FILE X,Y=#RRGGBB~TOLERANCE ...   (X, Y in pixels; negative counts from the
//   right or bottom edge, so -1,-1 is the bottom-right corner); size=WxH checks the image's size

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Probe {
    int x = 0, y = 0;
    int r = 0, g = 0, b = 0;
    int tolerance = 0;
};

bool ParseProbe(const std::string& text, Probe& probe) {
    unsigned rgb = 0;
    if (std::sscanf(text.c_str(), "%d,%d=#%6x~%d", &probe.x, &probe.y, &rgb, &probe.tolerance) != 4)
        return false;
    probe.r = int(rgb >> 16) & 255;
    probe.g = int(rgb >> 8) & 255;
    probe.b = int(rgb) & 255;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: probe_pixels FILE X,Y=#RRGGBB~TOLERANCE ...\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "probe_pixels: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 2;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        int width = 0, height = 0;
        if (std::sscanf(argv[i], "size=%dx%d", &width, &height) == 2) {
            if (width != image->w || height != image->h) {
                std::fprintf(stderr, "%s: the image is %d x %d\n", argv[i], image->w, image->h);
                ++failures;
            }
            continue;
        }
        Probe probe;
        if (!ParseProbe(argv[i], probe)) {
            std::fprintf(stderr, "probe_pixels: bad probe '%s'\n", argv[i]);
            return 2;
        }
        int x = probe.x < 0 ? image->w + probe.x : probe.x;
        int y = probe.y < 0 ? image->h + probe.y : probe.y;
        if (x < 0 || y < 0 || x >= image->w || y >= image->h) {
            std::fprintf(stderr, "%s: (%d, %d) lies outside the %d x %d image\n", argv[i], x, y,
                         image->w, image->h);
            ++failures;
            continue;
        }
        const auto* pixel = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        bool near = std::abs(pixel[0] - probe.r) <= probe.tolerance &&
                    std::abs(pixel[1] - probe.g) <= probe.tolerance &&
                    std::abs(pixel[2] - probe.b) <= probe.tolerance;
        std::printf("%s %s: found #%02X%02X%02X\n", near ? "ok  " : "MISS", argv[i], pixel[0],
                    pixel[1], pixel[2]);
        if (!near) ++failures;
    }
    SDL_FreeSurface(image);
    return failures == 0 ? 0 : 1;
}
