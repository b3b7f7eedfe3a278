#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ReplayProbe;
struct ReplayCheck;
class Runtime;
struct WebAnswer;

// Records a run for a replay: an input script (docs/input-script.md) holding the generator's
// seed, the screen size, every frame's real and game delta time, every feed that reached the
// game from outside in that frame, and the checks a replay is compared on (ReplayProbe). Start
// it before the first scene loads, after the window opened (it wraps the frame clock). The
// recording is kept in memory and written by Save, so a tester can keep the run so far at any
// moment; a replay always starts where the run started, as only that makes it exact.
class ReplayRecorder {
public:
    ReplayRecorder(Runtime& runtime, std::string saveFile);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The recorder of this run, if one started (the pause panel's "Save replay" asks it).
    static ReplayRecorder* Active() { return s_active; }

    void Start();
    // Ends the recording: no feed or check is added after this.
    void Stop();
    // Writes the recording so far, closed with the save file as it is now; false when the file
    // cannot be written (logged).
    bool Save(const std::string& path);
    // Saves at the end of this frame, after its checks, into `replays/` of the data folder;
    // returns the file it will write.
    std::string SaveAtEndOfFrame();

    // The folder beside a recording that holds the web bodies too long or binary for a line.
    static std::string BodyFolder(const std::string& recording);
    // The game's own switches in the environment (QUILLON_…, but the data folder), by name: a
    // run depends on them, so a recording holds them and its replay sets them.
    static std::vector<std::pair<std::string, std::string>> GameEnvironment();

private:
    struct Body {
        std::string name;
        std::string bytes;
    };
    void WriteHeader();
    void OnFrame(double realSeconds);
    void OnWebAnswer(const WebAnswer& answer);
    bool SaveBodies(const std::string& path);
    void OnInputRead();
    void WriteChecks();
    void Write(const std::string& line);
    static std::string CheckLine(const ReplayCheck& check);

    static ReplayRecorder* s_active;
    Runtime& m_runtime;
    std::string m_saveFile;
    std::string m_text;
    std::unique_ptr<ReplayProbe> m_probe;
    std::vector<std::string> m_feeds;  // fed since the last frame read its input
    std::vector<std::string> m_pendingSaves;
    std::vector<Body> m_bodies;  // of web answers, written into BodyFolder by Save
    size_t m_checksWritten = 0;
    int m_system = 0;
    double m_frameSeconds = 0.0;
    double m_start = -1.0;
    bool m_recording = false;
};

}  // namespace engine
