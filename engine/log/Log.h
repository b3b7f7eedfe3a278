#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// Parses "info", "warning" or "error"; returns false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);
std::string_view LogLevelName(LogLevel level);

// Receives every line at or above the log's level. The message is passed as written, with no
// time stamp or level tag; a sink decorates it as its medium needs.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The process-wide engine log. Sinks are shared so a capture can outlive a runtime; the log is
// thread-safe because asset loaders and the HTTP layer may report from worker threads.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Lines below this level reach no sink [default: Info].
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // The console sink is on by default; tests that capture may turn it off to keep output short.
    static void SetConsoleEnabled(bool enabled);
};

// Writes info lines to stdout and warnings and errors to stderr, tagged with their level.
class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends time-stamped lines to a file, flushed per line so a crash keeps what came before.
// Only a regular file is opened, never through a symbolic link, so a link planted under the
// log's name cannot make the game append to the file it points at.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    // Why the file could not be opened; empty when it is open.
    const std::string& error() const { return m_error; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    std::string m_error;
};

struct LogLine {
    LogLevel level;
    std::string message;
};

// Keeps every line in memory; tests and the input script's expect-log read it.
class MemorySink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    std::vector<LogLine> Lines() const;
    // True when a line contains `text` (from line index `from` on).
    bool Contains(std::string_view text, size_t from = 0) const;
    size_t Count(std::string_view text) const;
    size_t Size() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
};

// Attaches a MemorySink for its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const { return m_sink->Contains(text); }
    size_t Count(std::string_view text) const { return m_sink->Count(text); }
    std::vector<LogLine> Lines() const { return m_sink->Lines(); }
    void Clear() { m_sink->Clear(); }

private:
    std::shared_ptr<MemorySink> m_sink;
};

}  // namespace engine
