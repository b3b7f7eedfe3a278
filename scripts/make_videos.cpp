// Encodes the campaign clips (and the benchmark's 720p clip) from drawn frames: a gradient in the
// campaign's colours with a bar sweeping across, MPEG-4 video, optionally a soft AAC tone. Runs
// give identical pictures; keep the clips short and small, they ship with the backend seed.
// Usage: make_videos OUT.mp4 WIDTH HEIGHT SECONDS R G B [tone-hz]
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Sets the video time base, the frame count and the keyframe distance together, so a keyframe
// falls about once a second.
constexpr int kFps = 30;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "make_videos: %s\n", what.c_str());
    std::exit(1);
}

// The format context owns `stream`, while main frees `codec` itself. A null `codec` means the
// track does not exist, which is how main recognises a silent clip.
struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

Stream AddStream(AVFormatContext* format, AVCodecID id) {
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (!encoder) Fail(std::string("no encoder ") + avcodec_get_name(id));
    Stream s;
    s.stream = avformat_new_stream(format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    // MP4 keeps the codec configuration in the file header instead of the packets. The flag has to
    // be set before the encoder is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return s;
}

void Open(Stream& s) {
    if (avcodec_open2(s.codec, s.codec->codec, nullptr) < 0) Fail("cannot open an encoder");
    // Copied after opening, because the encoder fills in its configuration data only then.
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    // This is a request: the muxer may pick another time base when the header is written, which is
    // why Write rescales.
    s.stream->time_base = s.codec->time_base;
}

void Write(AVFormatContext* format, Stream& s, AVFrame* frame) {
    // A null frame tells the encoder to drain. One frame may yield no packet or several, so the
    // loop runs until the encoder wants more input or has ended.
    avcodec_send_frame(s.codec, frame);
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(s.codec, packet) == 0) {
        // If the muxer chose 1/15360, frame 3 of the 1/30 time base becomes 1536, still 0.1 s.
        av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
        packet->stream_index = s.stream->index;
        // Takes over the packet's data and leaves it blank, so the same packet serves the next
        // round.
        av_interleaved_write_frame(format, packet);
    }
    av_packet_free(&packet);
}

void DrawFrame(AVFrame* frame, int index, int frames, const int rgb[3]) {
    // The encoder may still hold the previous picture's buffer; this gives the frame its own copy
    // before drawing over it.
    av_frame_make_writable(frame);
    int w = frame->width, h = frame->height;
    // The bar's centre: frame 45 of 90 at width 1280 gives 640. As index stays below frames, it
    // never reaches the right edge.
    int bar = int(double(index) / frames * w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double shade = 0.55 + 0.45 * double(y) / h;
            // At 1280x720 the half-width is 53, exclusive, so the bar covers up to 105 columns, on
            // rows 241 to 479. Below a width of 24 the division gives 0 and no bar appears.
            bool onBar = std::abs(x - bar) < w / 24 && y > h / 3 && y < 2 * h / 3;
            int r = onBar ? 255 : int(rgb[0] * shade);
            int g = onBar ? 255 : int(rgb[1] * shade);
            int b = onBar ? 255 : int(rgb[2] * shade);
            // Integer RGB to limited-range luma: white gives 235 and black 16. Rows are addressed
            // by linesize, which may be wider than the picture.
            frame->data[0][y * frame->linesize[0] + x] =
                uint8_t((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
            // 4:2:0 stores one chroma pair per 2x2 block, taken here from its top-left pixel. The
            // weights sum to zero, so the white bar gets the neutral 128.
            if (x % 2 == 0 && y % 2 == 0) {
                frame->data[1][y / 2 * frame->linesize[1] + x / 2] =
                    uint8_t((-38 * r - 74 * g + 112 * b + 128) / 256 + 128);
                frame->data[2][y / 2 * frame->linesize[2] + x / 2] =
                    uint8_t((112 * r - 94 * g - 18 * b + 128) / 256 + 128);
            }
        }
    frame->pts = index;
}

void WriteTone(AVFormatContext* format, Stream& audio, double seconds, double hz) {
    AVFrame* frame = av_frame_alloc();
    frame->format = audio.codec->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
    frame->sample_rate = audio.codec->sample_rate;
    // The encoder sets its frame size when opened, so Open must have run before this.
    frame->nb_samples = audio.codec->frame_size;
    av_frame_get_buffer(frame, 0);
    int64_t total = int64_t(seconds * audio.codec->sample_rate);
    // Only whole frames are sent, so the tone may run slightly past the end: with 1024 samples a
    // frame, one second (44100) takes 44 frames, or 45056 samples.
    for (int64_t at = 0; at < total; at += frame->nb_samples) {
        av_frame_make_writable(frame);
        for (int i = 0; i < frame->nb_samples; ++i) {
            // Time counts from the start of the clip, not of the frame, so the wave continues
            // without a jump between frames.
            double t = double(at + i) / audio.codec->sample_rate;
            float v = float(0.2 * std::sin(2 * M_PI * hz * t));
            // The sample format is planar, so each channel has its own buffer.
            for (int c = 0; c < frame->ch_layout.nb_channels; ++c)
                reinterpret_cast<float*>(frame->data[c])[i] = v;
        }
        // Counted in samples, matching the 1/44100 time base.
        frame->pts = at;
        Write(format, audio, frame);
    }
    Write(format, audio, nullptr);
    av_frame_free(&frame);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) Fail("usage: make_videos OUT.mp4 WIDTH HEIGHT SECONDS R G B [tone-hz]");
    const char* out = argv[1];
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    double seconds = std::atof(argv[4]);
    int rgb[3] = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
    double tone = argc > 8 ? std::atof(argv[8]) : 0.0;

    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "mp4", out);
    format->flags |= AVFMT_FLAG_BITEXACT;
    Stream video = AddStream(format, AV_CODEC_ID_MPEG4);
    video.codec->width = width;
    video.codec->height = height;
    video.codec->time_base = AVRational{1, kFps};
    video.codec->framerate = AVRational{kFps, 1};
    video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    video.codec->gop_size = kFps;
    video.codec->bit_rate = int64_t(width) * height * 2;  // a flat picture needs little
    video.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    Open(video);
    Stream audio;
    // A missing, zero or non-numeric tone argument adds no audio stream. The stream must be added
    // before the header is written.
    if (tone > 0.0) {
        audio = AddStream(format, AV_CODEC_ID_AAC);
        audio.codec->sample_rate = 44100;
        audio.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio.codec->bit_rate = 48000;
        audio.codec->time_base = AVRational{1, 44100};
        av_channel_layout_default(&audio.codec->ch_layout, 1);
        audio.codec->flags |= AV_CODEC_FLAG_BITEXACT;
        Open(audio);
    }
    // The output is opened only after the encoders, so a failure there does not touch an existing
    // file.
    if (avio_open(&format->pb, out, AVIO_FLAG_WRITE) < 0) Fail(std::string("cannot write ") + out);
    if (avformat_write_header(format, nullptr) < 0) Fail("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    // Rounds down: 2.55 s gives 76 frames.
    int frames = int(seconds * kFps);
    for (int i = 0; i < frames; ++i) {
        DrawFrame(frame, i, frames, rgb);
        Write(format, video, frame);
    }
    // Drains the encoder; packets still held back would otherwise be missing from the file.
    Write(format, video, nullptr);
    av_frame_free(&frame);
    if (audio.codec) WriteTone(format, audio, seconds, tone);

    // Writes the MP4 index, so it must follow the last packet and come before the file is closed.
    av_write_trailer(format);
    avio_closep(&format->pb);
    avcodec_free_context(&video.codec);
    if (audio.codec) avcodec_free_context(&audio.codec);
    avformat_free_context(format);
    return 0;
}
