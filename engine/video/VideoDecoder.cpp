/*
 * Wraps FFmpeg's demuxing, decoding and pixel conversion behind calls that return whole pictures
 * or a whole audio track. Open fills the Streams state, Next pulls packets from the container
 * until the codec gives a picture, and Rewind puts both back to the start for another pass.
 * ReadAudio opens the address a second time with its own contexts, so it leaves the video position
 * alone. Smart pointers with custom deleters release the FFmpeg objects on early returns too.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScaleFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Opens `url` and a decoder for its best stream of `type`; -1 when there is none.
int OpenStream(const std::string& url, AVMediaType type, FormatPtr& format, CodecPtr& codec,
               std::string& error) {
    AVFormatContext* raw = nullptr;
    // A stalled server must not hold the worker (and a headless frame waiting on it) for ever.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rw_timeout", "10000000", 0);  // [microseconds]
    int status = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
    // whether or not the open worked.
    av_dict_free(&options);
    if (status < 0) {
        error = "cannot open '" + url + "': " + AvErrorText(status);
        return -1;
    }
    format.reset(raw);
    if ((status = avformat_find_stream_info(raw, nullptr)) < 0) {
        error = "cannot read the streams of '" + url + "': " + AvErrorText(status);
        return -1;
    }
    const AVCodec* decoder = nullptr;
    int index = av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    if (index < 0) {
        error = "'" + url + "' has no " + av_get_media_type_string(type) + " stream";
        return -1;
    }
    codec.reset(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(codec.get(), raw->streams[index]->codecpar);
    codec->thread_count = 1;  // the player's worker is the decoding thread
    if ((status = avcodec_open2(codec.get(), decoder, nullptr)) < 0) {
        error = "cannot decode '" + url + "': " + AvErrorText(status);
        return -1;
    }
    return index;
}

int16_t ToPcm16(float sample) {
    return int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Sample `i` of channel `channel` of a decoded audio frame as a float in -1…1.
float SampleAt(const AVFrame& frame, int channel, int i) {
    auto format = AVSampleFormat(frame.format);
    int channels = frame.ch_layout.nb_channels;
    bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* base = frame.extended_data[planar ? channel : 0];
    // Planar audio keeps one plane per channel, packed audio interleaves them in plane 0. For
    // stereo, sample 3 of channel 1 is index 3 of plane 1, or index 3 * 2 + 1 = 7 of plane 0.
    int at = planar ? i : i * channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float*>(base)[at];
        case AV_SAMPLE_FMT_DBL:
            return float(reinterpret_cast<const double*>(base)[at]);
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const int16_t*>(base)[at] / 32768.0f;
        case AV_SAMPLE_FMT_S32:
            return float(reinterpret_cast<const int32_t*>(base)[at] / 2147483648.0);
        case AV_SAMPLE_FMT_U8:
            return (base[at] - 128) / 128.0f;
        default:
            return 0.0f;
    }
}

// Writes the first `channels` channels in turn for each sample, which gives interleaved left,
// right, left, right for stereo; channels beyond that count are left out.
void AppendAudio(const AVFrame& frame, int channels, std::vector<int16_t>& samples) {
    for (int i = 0; i < frame.nb_samples; ++i)
        for (int c = 0; c < channels; ++c) samples.push_back(ToPcm16(SampleAt(frame, c, i)));
}

}  // namespace

// Members are destroyed in reverse order, so the codec goes before the container it was set up
// from. `stream` stays below 0 until Open succeeds, and Next, Rewind and frameRate test it before
// they touch the contexts.
struct VideoDecoder::Streams {
    std::string url;
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    bool draining = false;
};

VideoDecoder::VideoDecoder() : m_streams(std::make_unique<Streams>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& url, std::string& error) {
    m_streams = std::make_unique<Streams>();
    m_streams->url = url;
    m_streams->stream =
        OpenStream(url, AVMEDIA_TYPE_VIDEO, m_streams->format, m_streams->codec, error);
    return m_streams->stream >= 0;
}

int VideoDecoder::width() const {
    return m_streams->codec ? m_streams->codec->width : 0;
}
int VideoDecoder::height() const {
    return m_streams->codec ? m_streams->codec->height : 0;
}

double VideoDecoder::frameRate() const {
    if (m_streams->stream < 0) return 0.0;
    // The stream's base rate: the average is skewed by a container's rounded duration.
    AVStream* stream = m_streams->format->streams[m_streams->stream];
    // A zero denominator means the rate is unknown. 30000/1001 becomes about 29.97, and a result
    // of 0 leaves the caller to choose a rate.
    AVRational rate = stream->r_frame_rate.den ? stream->r_frame_rate : stream->avg_frame_rate;
    return rate.den ? av_q2d(rate) : 0.0;
}

bool VideoDecoder::hasAudio() const {
    if (!m_streams->format) return false;
    return av_find_best_stream(m_streams->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >=
           0;
}

bool VideoDecoder::Next(VideoFrame& out, bool convert) {
    if (m_streams->stream < 0) return false;
    AVFrame* frame = m_streams->frame.get();
    for (;;) {
        // The codec is asked for a picture before it is fed, since one packet may yield several
        // pictures or none. EAGAIN means it needs more input.
        int status = avcodec_receive_frame(m_streams->codec.get(), frame);
        if (status == 0) break;
        if (status == AVERROR_EOF) return false;
        if (status != AVERROR(EAGAIN)) {
            m_error = "decoding '" + m_streams->url + "': " + AvErrorText(status);
            return false;
        }
        if (m_streams->draining) return false;
        status = av_read_frame(m_streams->format.get(), m_streams->packet.get());
        // A read that fails, at the end of the file or otherwise, leads to a null packet, which
        // makes the codec give out the pictures it still holds. The loop goes on until those are
        // used up.
        if (status < 0) {
            m_streams->draining = true;
            avcodec_send_packet(m_streams->codec.get(), nullptr);
            continue;
        }
        if (m_streams->packet->stream_index == m_streams->stream)
            avcodec_send_packet(m_streams->codec.get(), m_streams->packet.get());
        av_packet_unref(m_streams->packet.get());
    }
    AVStream* stream = m_streams->format->streams[m_streams->stream];
    int64_t pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
    int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Timestamps count in time_base units from the stream's own start: with a base of 1/90000, a
    // start of 3000 and a pts of 6000, the time is 3000/90000, about 0.033 s.
    out.time = double(pts - start) * av_q2d(stream->time_base);
    out.width = frame->width;
    out.height = frame->height;
    out.rgba.clear();
    if (convert) {
        // sws_getCachedContext returns the old context or frees it and makes a new one, so the
        // smart pointer must let go first or it would free the old one twice.
        m_streams->scale.reset(sws_getCachedContext(
            m_streams->scale.release(), frame->width, frame->height, AVPixelFormat(frame->format),
            frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        out.rgba.resize(size_t(frame->width) * frame->height * 4);
        uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(m_streams->scale.get(), frame->data, frame->linesize, 0, frame->height, planes,
                  strides);
    }
    av_frame_unref(frame);
    return true;
}

bool VideoDecoder::Rewind() {
    if (m_streams->stream < 0) return false;
    int status = av_seek_frame(m_streams->format.get(), m_streams->stream, 0, AVSEEK_FLAG_BACKWARD);
    if (status < 0) {
        m_error = "rewinding '" + m_streams->url + "': " + AvErrorText(status);
        return false;
    }
    // After draining, the codec keeps answering end of file until it is flushed. The flush also
    // drops pictures from before the seek.
    avcodec_flush_buffers(m_streams->codec.get());
    m_streams->draining = false;
    return true;
}

bool VideoDecoder::ReadAudio(VideoAudio& audio) {
    FormatPtr format;
    CodecPtr codec;
    std::string error;
    // The error text stays local: audio that cannot be opened gives false here and does not mark
    // the video as failed.
    int stream = OpenStream(m_streams->url, AVMEDIA_TYPE_AUDIO, format, codec, error);
    if (stream < 0) return false;
    audio.frequency = codec->sample_rate;
    audio.channels = std::min(codec->ch_layout.nb_channels, 2);
    audio.samples.clear();
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            AppendAudio(*frame, audio.channels, audio.samples);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) == 0)
            drain();
        av_packet_unref(packet.get());
    }
    // The null packet releases samples the codec still holds back, which would otherwise be
    // missing from the end of the track.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return audio.channels > 0 && !audio.samples.empty();
}

}  // namespace engine
