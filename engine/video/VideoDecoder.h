#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One decoded picture, at its presentation time [seconds from the clip's start].
struct VideoFrame {
    double time = 0.0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // empty when decoded without conversion (headless)
};

// 16-bit interleaved PCM of a clip's whole audio track.
struct VideoAudio {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Reads a video file or address through FFmpeg. Not thread-safe: one thread uses one decoder
// (the VideoPlayer's worker). FFmpeg's types stay in the .cpp.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with `error` set when `url` cannot be opened or has no video stream.
    bool Open(const std::string& url, std::string& error);
    int width() const;
    int height() const;
    // [frames per second] as the container states it.
    double frameRate() const;
    bool hasAudio() const;

    // The next picture; false at the end of the stream or on a decoding error (then `error()`
    // says which). `convert` false skips the RGBA conversion.
    bool Next(VideoFrame& frame, bool convert);
    // Back to the first frame, for looping.
    bool Rewind();
    const std::string& error() const { return m_error; }

    // Decodes the whole audio track (mixed down to at most two channels); false when there is none.
    bool ReadAudio(VideoAudio& audio);

private:
    struct Streams;
    std::unique_ptr<Streams> m_streams;
    std::string m_error;
};

}  // namespace engine
