#include <benchmark/benchmark.h>

#include <string>

#include "engine/video/VideoDecoder.h"

namespace {

// 2 s of 1280 × 720 MPEG-4 at 30 frames a second, made by scripts/make-videos.
const std::string kClip720p = std::string(QUILLON_SOURCE_DIR) + "/bench/data/clip-720p.mp4";

// Cost of one frame on the player's worker: decoding, and with `convert` the RGBA conversion a
// windowed run hands to the texture (headless skips it). Rewinds at the clip's end.
void DecodeFrame720p(benchmark::State& state) {
    bool convert = state.range(0) != 0;
    engine::VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(kClip720p, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::VideoFrame frame;
    for (auto _ : state) {
        if (!decoder.Next(frame, convert)) {
            decoder.Rewind();
            decoder.Next(frame, convert);
        }
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.SetLabel(convert ? "decode + RGBA" : "decode only");
}
BENCHMARK(DecodeFrame720p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
