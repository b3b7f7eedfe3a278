#include "engine/input/FeedRecorder.h"

#include <fmt/format.h>

namespace engine {

void FeedRecorder::Start(std::function<void(std::string)> onFeed, std::function<void()> onRead) {
    m_onFeed = std::move(onFeed);
    m_onRead = std::move(onRead);
}

void FeedRecorder::Stop() {
    m_onFeed = nullptr;
    m_onRead = nullptr;
}

void FeedRecorder::Record(std::string line) {
    if (m_onFeed && m_outside) m_onFeed(std::move(line));
}

void FeedRecorder::InputRead() {
    if (m_onRead) m_onRead();
    m_outside = false;
}

std::string FeedRecorder::Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // A line break would end the script line; the recording keeps a space in its place.
        quoted += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return quoted + "\"";
}

std::string FeedRecorder::Number(float value) {
    return fmt::format("{:.9g}", value);
}

}  // namespace engine
