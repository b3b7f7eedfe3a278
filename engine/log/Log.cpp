/*
 * Passes log lines from the static Log functions to a shared list of sinks, which print them,
 * append them to a file or keep them in memory. One state object behind a mutex holds the sinks,
 * the console switch and the lowest level let through. Log::Write copies the list under that lock
 * and calls the sinks after releasing it, so a sink can be called from several threads at once and
 * can still get a line just after its removal.
 */
#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
    bool consoleEnabled = true;
    LogLevel level = LogLevel::Info;
};

// Built on the first call, so code that logs during static initialisation already finds a working
// state.
LogState& State() {
    static LogState state;
    return state;
}

std::string_view Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

// Matches whole names, case included, through LogLevelName, so both directions agree. `level`
// keeps its old value when nothing matches. A new level must also join the list in the loop.
bool ParseLogLevel(std::string_view text, LogLevel& level) {
    for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == LogLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        // Levels compare by their enum values: with the level at Warning (1), an Info line (0)
        // stops here and an Error line (2) goes on.
        if (level < state.level) return;
        sinks = state.sinks;
        if (state.consoleEnabled) sinks.push_back(state.console);
    }
    // Runs without the lock, so a sink that removes itself does not deadlock; the copied
    // shared_ptrs keep each sink alive until its call ends.
    for (const auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    fmt::print(stream, "{}{}\n", Tag(level), message);
    std::fflush(stream);
}

namespace {

// An append-only descriptor on a regular file at `path`, or -1 with `error` set. O_NONBLOCK
// keeps a planted FIFO from blocking the open; it does nothing to a regular file.
int OpenForAppending(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error =
            errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
        return -1;
    }
    // Checks the open descriptor, not the path, so the answer is about the very file that will be
    // written even if the name changes meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileSink::FileSink(const std::string& path) : m_file(nullptr, &std::fclose) {
    int fd = OpenForAppending(path, m_error);
    if (fd < 0) return;
    // On success the stream owns the descriptor and fclose closes both. On failure the descriptor
    // is still ours to close, after errno is read, since close may change it.
    m_file.reset(::fdopen(fd, "a"));
    if (!m_file) {
        m_error = std::strerror(errno);
        ::close(fd);
    }
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!m_file) return;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    fmt::print(m_file.get(), "{} {}{}\n", stamp, Tag(level), message);
    std::fflush(m_file.get());
}

void MemorySink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back({level, std::string(message)});
}

std::vector<LogLine> MemorySink::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

// Pass an earlier Size() as `from` to search only newer lines: after 5 lines, index 5 is the next
// one. Clear restarts the indices at 0, and a `from` past the end finds nothing.
bool MemorySink::Contains(std::string_view text, size_t from) const {
    std::lock_guard lock(m_mutex);
    for (size_t i = from; i < m_lines.size(); ++i) {
        if (m_lines[i].message.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t MemorySink::Count(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.message.find(text) != std::string::npos;
    });
}

size_t MemorySink::Size() const {
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}

void MemorySink::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

LogCapture::LogCapture() : m_sink(std::make_shared<MemorySink>()) {
    Log::AddSink(m_sink);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
}

}  // namespace engine
