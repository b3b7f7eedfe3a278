#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript;
class Runtime;

// One parameter of a script command, checked when the script loads.
struct ScriptParam {
    enum class Kind {
        Text,     // any token; quote it when it holds spaces: "Mouse X"
        Number,   // a finite number
        Seconds,  // a finite number >= 0
        Keyword,  // exactly the word `name` ("within", "for")
    };
    Kind kind;
    std::string name;       // shown in usage lines: SECONDS, NAME, …
    bool optional = false;  // optional parameters come last
};

// What a command's handler sees when its line runs: its arguments (validated at load, keywords
// included, by position) and the doors into the script and the runtime. Valid for the call only;
// keep what a follow-up needs by value.
class ScriptContext {
public:
    ScriptContext(InputScript& script, Runtime& runtime, size_t command)
        : m_script(script), m_runtime(runtime), m_command(command) {}

    Runtime& runtime() const { return m_runtime; }
    int line() const;
    size_t argumentCount() const;
    const std::string& Text(size_t index) const;
    double Number(size_t index) const;

    // Records a failure of this line: "Script FILE line N: message", logged as an error.
    void Fail(const std::string& message) const;
    // Runs `action` `seconds` of script time from now; the script is not finished before then.
    void After(double seconds, std::function<void(ScriptContext&)> action) const;
    // An expectation: passes as soon as `predicate` holds (checked now and at the start of each
    // frame), fails with `failure` once `timeout` seconds pass without it.
    void WaitUntil(std::function<bool()> predicate, double timeout, std::string failure) const;
    // The opposite: fails with `failure` if `predicate` holds within `seconds`, passes after.
    void WatchFor(std::function<bool()> predicate, double seconds, std::string failure) const;
    // A predicate for WaitUntil/WatchFor: true once a line containing `text` (any level) is
    // logged after this call. Lines from before it are never searched, nor the script's own
    // failure lines.
    std::function<bool()> LoggedFromNow(std::string text) const;

private:
    InputScript& m_script;
    Runtime& m_runtime;
    size_t m_command;
};

using ScriptHandler = std::function<void(ScriptContext&)>;

// A timeline of input and checks that drives headless runs and end-to-end tests. A text file,
// one command per line (see docs/input-script.md); times are script seconds of real time
// (headless: simulated) since the first frame after Attach, so a paused game (time scale 0)
// still advances the script. Owned by app/main.cpp or a test; Attach adds an Input-phase system
// that runs due commands before Input::BeginFrame of the same frame.
class InputScript {
public:
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Null on failure, with `error` = "FILE:LINE: message" (or "FILE: cannot read …").
    static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);
    // The same from text; `file` names it in messages.
    static std::unique_ptr<InputScript> Parse(std::string_view text, const std::string& file,
                                              std::string& error);

    // Adds a command to the process-wide registry (or replaces one of that name). Commands are
    // code, not state; register before loading the scripts that use them. `wait` and `at` are
    // timeline directives of the parser and cannot be replaced.
    static void RegisterCommand(const std::string& name, std::vector<ScriptParam> params,
                                ScriptHandler handler);
    // A recording keeps the lines of `name` as they run, so its replay runs them at the same
    // frame: for commands that act on the game directly instead of through Input's feeds
    // (turning the look, changing the ads sandbox).
    static void KeepInRecordings(const std::string& name);
    // "expect-log TEXT within SECONDS"; empty for an unknown command.
    static std::string Usage(const std::string& name);

    void Attach(Runtime& runtime);
    // Every command ran and every expectation and follow-up settled.
    bool finished() const;
    bool failed() const { return !m_failures.empty(); }
    const std::vector<std::string>& failures() const { return m_failures; }
    // Ends the run: a last look at pending expectations (they see lines logged in the last
    // frame), then every expectation still open and every command that never ran fails.
    void Finish();
    // [seconds] of script time at the current frame.
    double now() const { return m_now; }
    const std::string& file() const { return m_file; }
    // The arguments of every `name` command in file order, for what must be known before the
    // run starts (a replay's seed and frame times).
    std::vector<std::vector<std::string>> ArgumentsOf(std::string_view name) const;

private:
    friend class ScriptContext;
    struct Command;
    struct FollowUp;
    struct Expectation;
    class Capture;

    explicit InputScript(std::string file);
    bool ParseLine(std::string_view text, int line, double& cursor, std::string& error);
    void Tick();
    void RunDue();
    void PollExpectations(bool final);
    void Settle(Expectation& expectation, bool final);
    template <typename Call>
    bool Guarded(size_t command, Call&& call);
    void RecordFailure(int line, const std::string& message);
    void AddExpectation(size_t command, std::function<bool()> predicate, double seconds,
                        bool mustHold, std::string failure);
    void ReportIfFinished();

    std::string m_file;
    std::vector<Command> m_commands;
    size_t m_next = 0;  // first command not yet run
    std::vector<FollowUp> m_followUps;
    std::vector<Expectation> m_expectations;
    std::vector<std::string> m_failures;
    std::shared_ptr<Capture> m_capture;
    Runtime* m_runtime = nullptr;
    int m_system = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_reportedFinish = false;
    double m_start = 0.0;
    double m_now = 0.0;
};

}  // namespace engine
