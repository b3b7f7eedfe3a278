/*
 * Writes a run down as a script that Replay can play. Start writes the header and hooks into the
 * clock, the input, the web requests and the end of the frame. In each frame the clock's callback
 * notes the real seconds, feeds and web answers gather in m_feeds, and OnInputRead then writes the
 * checks so far, the times and those feeds. The text grows in m_text and reaches the disk only
 * through Save, which also works while recording. Stop unhooks everything and writes the last
 * checks.
 */
#include "engine/replay/ReplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Graphics.h"
#include "engine/replay/ReplayClock.h"
#include "engine/replay/ReplayProbe.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DesktopAlertDialog.h"
#include "engine/services/Services.h"

// The process's environment table; POSIX leaves it to the program to declare it.
extern char** environ;

namespace engine {
namespace {

// [bytes] A body longer than this, or holding anything but printable ASCII, goes to a file.
constexpr size_t kLongestBodyInLine = 2048;

// 2048 printable characters still fit and 2049 do not. A line break is below 0x20, so such a body
// goes to a file and cannot split the script line. Bytes from 0x80 up fail one of the two bounds
// whether char is signed or not.
bool FitsInRecordingLine(const std::string& body) {
    return body.size() <= kLongestBodyInLine &&
           std::all_of(body.begin(), body.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool WriteRecordingFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Small writes may sit in the stream's buffer, so a full disk can show only at the flush.
    if ((out << bytes) && out.flush()) return true;
    Log::Error("Recording {}: cannot write: {}", path, std::strerror(errno));
    return false;
}

}  // namespace

ReplayRecorder* ReplayRecorder::s_active = nullptr;

ReplayRecorder::ReplayRecorder(Runtime& runtime, std::string saveFile)
    : m_runtime(runtime), m_saveFile(std::move(saveFile)) {}

ReplayRecorder::~ReplayRecorder() {
    if (s_active == this) s_active = nullptr;
    // Stop reaches into the runtime, so it is skipped when that is no longer the current one.
    if (m_recording && Runtime::Current() == &m_runtime) Stop();
}

// "run.script" keeps its bodies in "run.script.d". The recorder and the replay both ask here, so
// the two agree on the place.
std::string ReplayRecorder::BodyFolder(const std::string& recording) {
    return recording + ".d";
}

// The data folder's variable is left out because a run and its replay use different folders.
// Sorting makes the header independent of the order in the environment.
std::vector<std::pair<std::string, std::string>> ReplayRecorder::GameEnvironment() {
    std::vector<std::pair<std::string, std::string>> found;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        // Splits at the first equals sign, so "QUILLON_A=b=c" has the value "b=c".
        size_t equals = text.find('=');
        std::string_view name = text.substr(0, equals);
        if (equals == std::string_view::npos || !name.starts_with("QUILLON_") ||
            name == "QUILLON_DATA_DIR")
            continue;
        found.emplace_back(name, text.substr(equals + 1));
    }
    std::sort(found.begin(), found.end());
    return found;
}

void ReplayRecorder::WriteHeader() {
    glm::ivec2 screen = m_runtime.graphics().screenSize();
    Write("# A recorded run; replay it with: game --replay FILE");
    Write(fmt::format("seed {}", m_runtime.random().seed()));
    Write(fmt::format("screen {} {}", screen.x, screen.y));
    // Lines below the level reach no sink, so the replay must log at the same one.
    Write(fmt::format("log-level {}", LogLevelName(Log::Level())));
    for (const auto& [name, value] : GameEnvironment())
        Write("env " + name + " " + FeedRecorder::Quote(value));
    // A click on an in-game alert replays only onto the same in-game alert.
    bool inGame = dynamic_cast<DesktopAlertDialog*>(&m_runtime.services().alerts()) != nullptr;
    Write(std::string("native-services ") + (inGame ? "window" : "headless"));
}

void ReplayRecorder::Start() {
    m_recording = true;
    s_active = this;
    // Comes before the hooks below, so the header stands ahead of anything they write.
    WriteHeader();
    m_runtime.web().SetObserver([this](const WebAnswer& answer) { OnWebAnswer(answer); });
    m_probe = std::make_unique<ReplayProbe>(m_runtime, m_saveFile);
    // SetClock(nullptr) gives back the clock in use, which the recording clock then owns and
    // wraps.
    m_runtime.SetClock(std::make_unique<RecordingClock>(
        m_runtime.SetClock(nullptr), [this](double seconds) { OnFrame(seconds); }));
    m_runtime.input().recorder().Start([this](std::string line) { m_feeds.push_back(line); },
                                       [this] { OnInputRead(); });
    // After the probe's system, so a save at the end of a frame holds that frame's checks.
    m_system = m_runtime.AddSystem(FramePhase::EndOfFrame, [this] {
        // The list is emptied before the first save, so a path added meanwhile waits for the next
        // frame and does not disturb the loop.
        for (const std::string& path : std::exchange(m_pendingSaves, {})) Save(path);
    });
}

void ReplayRecorder::OnFrame(double realSeconds) {
    m_frameSeconds = realSeconds;
}

// A transfer ended: in the frame's input phase it came from outside, so the replay, which never
// touches the network, hands the same answer over in the same frame.
void ReplayRecorder::OnWebAnswer(const WebAnswer& answer) {
    FeedRecorder& feeds = m_runtime.input().recorder();
    if (!feeds.listening()) return;
    std::string line = fmt::format("web-answer {} {} {} {} {} ", answer.serial, answer.method,
                                   FeedRecorder::Quote(answer.url), answer.status,
                                   FeedRecorder::Quote(WebResultName(answer.result)));
    if (FitsInRecordingLine(answer.body)) {
        line += "text " + FeedRecorder::Quote(answer.body);
    } else {
        std::string name = fmt::format("web-{}.body", answer.serial);
        // The bodies stay in memory, as the folder is named after a path that is known only when
        // Save is called.
        m_bodies.push_back({name, answer.body});
        line += "file " + name;
    }
    if (!answer.error.empty()) line += " " + FeedRecorder::Quote(answer.error);
    feeds.Record(std::move(line));
}

bool ReplayRecorder::SaveBodies(const std::string& path) {
    if (m_bodies.empty()) return true;
    std::filesystem::path folder = BodyFolder(path);
    std::error_code error;
    // The error is not read here: if the folder is missing, the writes below fail and log it.
    std::filesystem::create_directories(folder, error);
    bool written = true;
    // The write stands before `written` in the condition, so one failed body does not keep the
    // others from being written.
    for (const Body& body : m_bodies)
        written = WriteRecordingFile((folder / body.name).string(), body.bytes) && written;
    return written;
}

// The frame reads its input: its times and the feeds that came before it go out together, so a
// replay feeds them in the same frame.
void ReplayRecorder::OnInputRead() {
    // Checks go out ahead of this frame's lines; each carries its own frame number, so its place
    // in the script does not change what it says.
    WriteChecks();
    double now = m_runtime.time().realtimeSinceStartup();
    // The first input read sets the origin, so the first line is "at 0"; a read 0.25 s later gives
    // "at 0.25".
    if (m_start < 0.0) m_start = now;
    Write(fmt::format("at {:.17g}", now - m_start));
    Write(fmt::format("frame {:.17g} {:.17g}", m_frameSeconds, m_runtime.time().deltaTime()));
    for (const std::string& feed : m_feeds) Write(feed);
    m_feeds.clear();
}

// The reverse of what the check commands do: "log Door opened" of frame 12 becomes check-log, 12
// and the quoted text. "player" has no space, so it gives check-player, the frame and three
// coordinates.
std::string ReplayRecorder::CheckLine(const ReplayCheck& check) {
    size_t space = check.what.find(' ');
    std::string line = fmt::format("check-{} {}", check.what.substr(0, space), check.frame);
    if (space != std::string::npos) line += " " + FeedRecorder::Quote(check.what.substr(space + 1));
    if (check.position)
        line += " " + FeedRecorder::Number(check.position->x) + " " +
                FeedRecorder::Number(check.position->y) + " " +
                FeedRecorder::Number(check.position->z);
    return line;
}

void ReplayRecorder::WriteChecks() {
    // m_checksWritten is the index of the first check not yet written, so repeated calls write
    // each check once.
    for (const ReplayCheck& check : m_probe->ChecksFrom(m_checksWritten)) {
        ++m_checksWritten;
        Write(CheckLine(check));
    }
}

void ReplayRecorder::Write(const std::string& line) {
    m_text += line;
    m_text += '\n';
}

void ReplayRecorder::Stop() {
    if (!m_recording) return;
    // Cleared at the start, so a second Stop returns early and a later Save does not add another
    // save check to the one Finish makes.
    m_recording = false;
    m_runtime.input().recorder().Stop();
    m_runtime.web().SetObserver(nullptr);
    m_runtime.RemoveSystem(m_system);
    // Finish adds the save check, which the WriteChecks after it then puts into the text.
    m_probe->Finish();
    WriteChecks();
}

bool ReplayRecorder::Save(const std::string& path) {
    if (m_recording) WriteChecks();
    // During a recording the save check goes only into this copy. The save file may change later,
    // and m_text must not keep a check of its present state.
    std::string text = m_text;
    if (m_recording && !m_saveFile.empty()) text += CheckLine(m_probe->SaveCheck()) + "\n";
    // Bodies are written first, so the script is not written when one of the files it names could
    // not be.
    if (!SaveBodies(path) || !WriteRecordingFile(path, text)) return false;
    Log::Info("Recording {}: {} frames written", path, m_runtime.time().frameCount());
    return true;
}

// Returns the path at once, while the file appears only when the system added by Start runs at the
// end of a frame.
std::string ReplayRecorder::SaveAtEndOfFrame() {
    std::filesystem::path folder =
        std::filesystem::path(m_runtime.application().persistentDataPath()) / "replays";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string path =
        (folder / fmt::format("replay-{}.script", m_runtime.time().frameCount())).string();
    m_pendingSaves.push_back(path);
    return path;
}

}  // namespace engine
