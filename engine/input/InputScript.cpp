/*
 * Parses a text script of timed commands and plays it into a running game. Parse checks each line
 * against the command registry and gives it a script time, so a mistyped command is found before
 * anything runs. Attach then hooks Tick into the Input phase, where it polls open expectations and
 * runs the commands and follow-ups that are due. Handlers act through a ScriptContext, which can
 * schedule follow-ups, add expectations or fail the line. Failures are logged and collected, and
 * Finish settles what is still open when the run ends.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// Script times come from a summed frame clock; this absorbs its rounding.
constexpr double kEpsilon = 1e-6;

// What a name in the registry stands for: the parameters its arguments are checked against while
// parsing, and the code to run at its time.
struct CommandEntry {
    std::vector<ScriptParam> params;
    ScriptHandler handler;
};

// Declared early because Registry's initializer calls it, while its definition needs the command
// tables at the end.
std::map<std::string, CommandEntry> BuiltinCommands();

// Filled with the built-ins on first use, so a RegisterCommand call made during static
// initialization finds them whatever the order. Callers hold RegistryMutex while they touch the
// map.
std::map<std::string, CommandEntry>& Registry() {
    static std::map<std::string, CommandEntry> registry = BuiltinCommands();
    return registry;
}

// Guards both the registry and the set of kept commands.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Commands a recording keeps as they run (KeepInRecordings).
std::set<std::string>& KeptCommands() {
    static std::set<std::string> kept;
    return kept;
}

// The whole text must be a number, so "1.5s" fails. from_chars ignores the locale but accepts
// "inf" and "nan", so isfinite rejects those; a NaN let through would also look like a word to
// Command::Line.
bool ParseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [stop, status] = std::from_chars(text.data(), end, value);
    return status == std::errc() && stop == end && std::isfinite(value);
}

// Optional parameters appear in brackets; the built-in hold gives "hold NAME SECONDS".
std::string UsageOf(const std::string& name, const std::vector<ScriptParam>& params) {
    std::string usage = name;
    for (const ScriptParam& param : params) {
        usage += param.optional ? " [" + param.name + "]" : " " + param.name;
    }
    return usage;
}

// Splits a line into words; "double quotes" keep spaces, with \" and \\ inside. A '#' that
// starts a word starts a comment.
bool Tokenize(std::string_view text, std::vector<std::string>& tokens, std::string& error) {
    size_t i = 0;
    // The end of the text counts as a space, which ends the last word and lets a closing quote be
    // the line's last character.
    auto space = [&](size_t at) {
        return at >= text.size() || std::isspace(static_cast<unsigned char>(text[at]));
    };
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // A '#' is looked for just where a word would begin, so "a#b" stays one word.
        if (i >= text.size() || text[i] == '#') return true;
        std::string token;
        if (text[i] != '"') {
            while (!space(i)) token += text[i++];
            tokens.push_back(std::move(token));
            continue;
        }
        for (++i;; ++i) {
            if (i >= text.size()) return error = "unterminated quoted text", false;
            if (text[i] == '"') break;
            // Skips the backslash so the escaped character is added below without ending the text.
            // A backslash before anything else is kept as it stands.
            if (text[i] == '\\' && i + 1 < text.size() &&
                (text[i + 1] == '"' || text[i + 1] == '\\'))
                ++i;
            token += text[i];
        }
        // Steps past the closing quote; "a"b is an error rather than two words. An empty pair of
        // quotes still yields an empty word.
        if (!space(++i)) return error = "expected a space after the closing quote", false;
        tokens.push_back(std::move(token));
    }
}

// Checks one argument against its parameter; a number lands in `number`.
bool CheckArgument(const ScriptParam& param, const std::string& arg, double& number,
                   std::string& error) {
    using Kind = ScriptParam::Kind;
    // A keyword parameter is a fixed word whose name is the expected text, such as "within" in
    // expect-log.
    if (param.kind == Kind::Keyword && arg != param.name) {
        error = "expected '" + param.name + "', got '" + arg + "'";
        return false;
    }
    // Words leave `number` untouched, so it keeps the NaN the caller put there.
    if (param.kind != Kind::Number && param.kind != Kind::Seconds) return true;
    if (!ParseNumber(arg, number)) {
        error = "'" + arg + "' is not a number (" + param.name + ")";
        return false;
    }
    if (param.kind == Kind::Seconds && number < 0.0) {
        error = "'" + arg + "' is negative; " + param.name + " must be >= 0";
        return false;
    }
    return true;
}

// Checks the arguments of `name` against its parameters; numbers land in `numbers` (NaN for
// words).
bool CheckArguments(const std::string& name, const std::vector<ScriptParam>& params,
                    const std::vector<std::string>& args, std::vector<double>& numbers,
                    std::string& error) {
    // Arguments are matched by position, so optional parameters have to come after the required
    // ones.
    size_t required = std::count_if(params.begin(), params.end(),
                                    [](const ScriptParam& param) { return !param.optional; });
    std::string usage = " (usage: " + UsageOf(name, params) + ")";
    // "hold Jump" gives "'hold' takes 2 argument(s), got 1 (usage: hold NAME SECONDS)".
    if (args.size() < required || args.size() > params.size()) {
        std::string range = std::to_string(required);
        if (required != params.size()) range += " to " + std::to_string(params.size());
        error = "'" + name + "' takes " + range + " argument(s), got " +
                std::to_string(args.size()) + usage;
        return false;
    }
    // NaN marks an argument as a word; CheckArgument overwrites it for numbers, and Command::Line
    // later tells the two apart by it.
    numbers.assign(args.size(), std::nan(""));
    for (size_t i = 0; i < args.size(); ++i) {
        if (!CheckArgument(params[i], args[i], numbers[i], error)) return error += usage, false;
    }
    return true;
}

}  // namespace

// --- the script's parts -----------------------------------------------------------------------

struct InputScript::Command {
    // Counted from 1, as failures quote it.
    int line;
    double time;  // [seconds, script time]
    std::string name;
    std::vector<std::string> args;
    // Runs parallel to `args`, with NaN where the argument is a word.
    std::vector<double> numbers;
    // A copy taken while parsing, so registering the name again does not change a loaded script.
    ScriptHandler handler;
    bool kept = false;

    // The line as a recording writes it.
    std::string Line() const {
        // Numbers keep the spelling of the script and words are quoted, so a key line reads: key
        // "left shift" "down".
        std::string line = name;
        for (size_t i = 0; i < args.size(); ++i)
            line += " " + (std::isnan(numbers[i]) ? FeedRecorder::Quote(args[i]) : args[i]);
        return line;
    }
};

struct InputScript::FollowUp {
    // An index into m_commands; failures of the action are reported on that command's line.
    size_t command;
    double due;
    std::function<void(ScriptContext&)> action;
};

struct InputScript::Expectation {
    size_t command;
    std::function<bool()> predicate;
    // Needed just for the message about a run that ended inside the window.
    double start;
    double deadline;
    // True: the predicate has to hold once before the deadline. False: it must not hold until
    // then.
    bool mustHold;  // WaitUntil; otherwise WatchFor
    std::string failure;
    bool settled = false;
};

// Captures log lines for expect-log. Lines the script writes itself about its failures are left
// out, so a failure quoting TEXT cannot satisfy another expectation of TEXT.
class InputScript::Capture final : public LogSink {
public:
    void Write(LogLevel, std::string_view message) override {
        std::lock_guard lock(m_mutex);
        // Muting applies to the thread that writes the failure, so lines other threads log
        // meanwhile are still captured.
        if (m_muted && std::this_thread::get_id() == m_mutedThread) return;
        m_lines.emplace_back(message);
    }
    size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_lines.size();
    }
    // `mark` is an earlier Size(). Lines are added and not removed, so it remains a valid start
    // and skips what was logged before it.
    bool ContainsSince(size_t mark, std::string_view text) const {
        std::lock_guard lock(m_mutex);
        for (size_t i = mark; i < m_lines.size(); ++i) {
            if (m_lines[i].find(text) != std::string::npos) return true;
        }
        return false;
    }
    void SetMuted(bool muted) {
        std::lock_guard lock(m_mutex);
        m_muted = muted;
        m_mutedThread = std::this_thread::get_id();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    bool m_muted = false;
    std::thread::id m_mutedThread;
};

// --- context ----------------------------------------------------------------------------------

int ScriptContext::line() const {
    return m_script.m_commands[m_command].line;
}

size_t ScriptContext::argumentCount() const {
    return m_script.m_commands[m_command].args.size();
}

// An index past the end gives an empty text, so a handler can read an omitted optional argument
// without checking argumentCount first.
const std::string& ScriptContext::Text(size_t index) const {
    static const std::string kEmpty;
    const auto& args = m_script.m_commands[m_command].args;
    return index < args.size() ? args[index] : kEmpty;
}

// NaN for a word as well as for a missing argument.
double ScriptContext::Number(size_t index) const {
    const auto& numbers = m_script.m_commands[m_command].numbers;
    return index < numbers.size() ? numbers[index] : std::nan("");
}

void ScriptContext::Fail(const std::string& message) const {
    m_script.RecordFailure(line(), message);
}

void ScriptContext::After(double seconds, std::function<void(ScriptContext&)> action) const {
    // Counts from the time of the current tick, not the command's own time. A hold of 0.5 s due at
    // 1.0 but run at 1.02 is released at 1.52 or in the first tick after it.
    m_script.m_followUps.push_back({m_command, m_script.m_now + seconds, std::move(action)});
}

void ScriptContext::WaitUntil(std::function<bool()> predicate, double timeout,
                              std::string failure) const {
    m_script.AddExpectation(m_command, std::move(predicate), timeout, true, std::move(failure));
}

void ScriptContext::WatchFor(std::function<bool()> predicate, double seconds,
                             std::string failure) const {
    m_script.AddExpectation(m_command, std::move(predicate), seconds, false, std::move(failure));
}

std::function<bool()> ScriptContext::LoggedFromNow(std::string text) const {
    // The predicate shares ownership of the capture, so it does not depend on the script's
    // lifetime. The mark is taken now, so earlier lines do not count.
    std::shared_ptr<InputScript::Capture> capture = m_script.m_capture;
    size_t mark = capture->Size();
    return [capture, mark, text = std::move(text)] { return capture->ContainsSince(mark, text); };
}

// --- loading ----------------------------------------------------------------------------------

InputScript::InputScript(std::string file)
    : m_file(std::move(file)), m_capture(std::make_shared<Capture>()) {}

InputScript::~InputScript() {
    Log::RemoveSink(m_capture);
    // The system's callback holds `this`, so it has to go before the script does. The stored
    // pointer is compared with the current runtime before it is used, as that runtime may be gone
    // by now.
    if (m_runtime && Runtime::Current() == m_runtime) m_runtime->RemoveSystem(m_system);
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    // Binary mode keeps the line endings as they are; Parse strips a '\r' itself, whatever the
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read: " + std::strerror(errno);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, const std::string& file,
                                                std::string& error) {
    std::unique_ptr<InputScript> script(new InputScript(file));
    double cursor = 0.0;
    int line = 0;
    // `<=` also visits a last line without a line break. For "a\nb" (size 3) the lines start at 0
    // and 2, and the next start, 4, ends the loop.
    for (size_t start = 0; start <= text.size(); ++line) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        std::string message;
        // The first bad line rejects the whole script, with an error such as "demo.txt:3: unknown
        // command 'jmp'".
        if (!script->ParseLine(content, line + 1, cursor, message)) {
            error = file + ":" + std::to_string(line + 1) + ": " + message;
            return nullptr;
        }
        start = end + 1;
    }
    return script;
}

// `cursor` is the script time reached so far. wait and at move it and leave no command behind;
// other commands are stored with its current value. As it does not run backwards, beyond the
// rounding `at` tolerates, RunDue can take m_commands in order.
bool InputScript::ParseLine(std::string_view text, int line, double& cursor, std::string& error) {
    std::vector<std::string> tokens;
    if (!Tokenize(text, tokens, error)) return false;
    if (tokens.empty()) return true;
    std::string name = tokens.front();
    std::vector<std::string> args(tokens.begin() + 1, tokens.end());
    std::vector<double> numbers;
    if (name == "wait" || name == "at") {
        std::vector<ScriptParam> params = {{ScriptParam::Kind::Seconds, "SECONDS"}};
        if (!CheckArguments(name, params, args, numbers, error)) return false;
        if (name == "wait") {
            // "wait 1", a tap, "wait 0.5" and another tap put the taps at 1.0 and 1.5. A negative
            // wait was already refused by the Seconds check.
            cursor += numbers[0];
        } else if (numbers[0] + kEpsilon < cursor) {
            error = "'at " + args[0] + "' is earlier than the script's time there (" +
                    fmt::format("{:g}", cursor) + " s)";
            return false;
        } else {
            cursor = numbers[0];
        }
        return true;
    }
    CommandEntry registered;
    bool kept = false;
    {
        std::lock_guard lock(RegistryMutex());
        auto found = Registry().find(name);
        if (found == Registry().end()) return error = "unknown command '" + name + "'", false;
        // Copied so that the lock can be released before the arguments are checked.
        registered = found->second;
        kept = KeptCommands().count(name) > 0;
    }
    if (!CheckArguments(name, registered.params, args, numbers, error)) return false;
    m_commands.push_back(
        {line, cursor, name, std::move(args), std::move(numbers), registered.handler, kept});
    return true;
}

// The mark is looked up in ParseLine, so it affects scripts parsed after this call.
void InputScript::KeepInRecordings(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    KeptCommands().insert(name);
}

void InputScript::RegisterCommand(const std::string& name, std::vector<ScriptParam> params,
                                  ScriptHandler handler) {
    std::lock_guard lock(RegistryMutex());
    // Replaces an existing command of that name, built-ins included.
    Registry()[name] = {std::move(params), std::move(handler)};
}

std::string InputScript::Usage(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    auto found = Registry().find(name);
    return found == Registry().end() ? std::string() : UsageOf(name, found->second.params);
}

std::vector<std::vector<std::string>> InputScript::ArgumentsOf(std::string_view name) const {
    std::vector<std::vector<std::string>> found;
    for (const Command& command : m_commands) {
        if (command.name == name) found.push_back(command.args);
    }
    return found;
}

// --- running ----------------------------------------------------------------------------------

void InputScript::Attach(Runtime& runtime) {
    if (m_runtime) {
        Log::Error("Script {}: already attached", m_file);
        return;
    }
    m_runtime = &runtime;
    Log::AddSink(m_capture);
    // The callback captures `this`, so the script must stay at its address until the destructor
    // removes the system.
    m_system = runtime.AddSystem(FramePhase::Input, [this] { Tick(); });
}

bool InputScript::finished() const {
    // An expectation stays in the list once settled, so openness is judged by the flag and not by
    // the list being empty.
    bool open = std::any_of(m_expectations.begin(), m_expectations.end(),
                            [](const Expectation& e) { return !e.settled; });
    return m_next == m_commands.size() && m_followUps.empty() && !open;
}

void InputScript::Tick() {
    if (m_ended) return;
    double real = m_runtime->time().realtimeSinceStartup();
    // Script time starts at the first tick, so time spent between loading and the first frame does
    // not use up the script's waits.
    if (!m_started) {
        m_started = true;
        m_start = real;
    }
    m_now = real - m_start;
    // Runs before this tick's commands, so an expectation whose window closes now is judged by
    // what happened up to here. Expectations those commands add are checked at once by
    // AddExpectation.
    PollExpectations(false);
    RunDue();
    ReportIfFinished();
}

// Runs follow-ups and commands that are due, in time order; a follow-up goes before a command
// due at the same time, as it was scheduled earlier.
void InputScript::RunDue() {
    while (true) {
        // min_element returns the first of equal entries, and new ones go to the back, so
        // follow-ups due at the same time run in the order they were scheduled.
        auto earliest =
            std::min_element(m_followUps.begin(), m_followUps.end(),
                             [](const FollowUp& a, const FollowUp& b) { return a.due < b.due; });
        bool followUpDue = earliest != m_followUps.end() && earliest->due <= m_now + kEpsilon;
        // Looking at the next command is enough, as they are stored in time order.
        bool commandDue = m_next < m_commands.size() && m_commands[m_next].time <= m_now + kEpsilon;
        if (followUpDue && (!commandDue || earliest->due <= m_commands[m_next].time)) {
            // Moved out and erased before it runs: the action may call After, which can reallocate
            // the list and leave `earliest` dangling.
            FollowUp due = std::move(*earliest);
            m_followUps.erase(earliest);
            ScriptContext context(*this, *m_runtime, due.command);
            // Guarded expects a bool and the action returns none, so the comma supplies true for a
            // normal return.
            Guarded(due.command, [&] { return due.action(context), true; });
        } else if (commandDue) {
            // Advanced before the handler runs, so one that throws is not run again in the next
            // pass.
            size_t index = m_next++;
            if (m_commands[index].kept)
                m_runtime->input().recorder().Record(m_commands[index].Line());
            ScriptContext context(*this, *m_runtime, index);
            Guarded(index, [&] { return m_commands[index].handler(context), true; });
        } else {
            return;
        }
    }
}

void InputScript::AddExpectation(size_t command, std::function<bool()> predicate, double seconds,
                                 bool mustHold, std::string failure) {
    m_expectations.push_back(
        {command, std::move(predicate), m_now, m_now + seconds, mustHold, std::move(failure)});
    // Checked at once, so a condition that holds already settles now, and a window of 0 s opens
    // and closes in the same tick.
    Settle(m_expectations.back(), false);
}

void InputScript::PollExpectations(bool final) {
    // Settling only records failures, so the list does not grow while it is walked.
    for (Expectation& expectation : m_expectations) {
        if (!expectation.settled) Settle(expectation, final);
    }
}

// Decides one expectation. A WaitUntil passes as soon as the predicate holds and fails if the
// window closes or the run ends first. A WatchFor fails as soon as it holds and passes when the
// window closes. Until one of these happens it stays open for the next poll.
void InputScript::Settle(Expectation& expectation, bool final) {
    // A predicate that throws counts as not holding, since Guarded then returns false.
    bool holds = Guarded(expectation.command, [&] { return expectation.predicate(); });
    bool windowClosed = m_now + kEpsilon >= expectation.deadline;
    if (!holds && !windowClosed && !final) return;
    expectation.settled = true;
    int line = m_commands[expectation.command].line;
    if (expectation.mustHold) {
        if (!holds) RecordFailure(line, expectation.failure);
    } else if (holds) {
        RecordFailure(line, expectation.failure);
    } else if (!windowClosed) {
        // A watch cut short proves nothing, so it fails too: started at 2 s with 5 s to go and
        // stopped at 4 s, it reports 2 s into a 5 s window.
        RecordFailure(
            line, fmt::format("the run ended {:g} s into a {:g} s window",
                              m_now - expectation.start, expectation.deadline - expectation.start));
    }
}

// Script handlers are game-side code: an exception fails their line instead of the frame.
template <typename Call>
bool InputScript::Guarded(size_t command, Call&& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        RecordFailure(m_commands[command].line, std::string("failed: ") + error.what());
    } catch (...) {
        RecordFailure(m_commands[command].line, "failed with an unknown exception");
    }
    return false;
}

void InputScript::RecordFailure(int line, const std::string& message) {
    std::string text = fmt::format("Script {} line {}: {}", m_file, line, message);
    m_failures.push_back(text);
    // SetMuted sets a flag and lets go of its mutex again. Holding that mutex across Log::Error
    // would deadlock once the log calls Write on this thread.
    m_capture->SetMuted(true);
    Log::Error(text);
    m_capture->SetMuted(false);
}

void InputScript::ReportIfFinished() {
    if (m_reportedFinish || !finished()) return;
    m_reportedFinish = true;
    Log::Info("Script {}: finished at {:g} s, {} failure(s)", m_file, m_now, m_failures.size());
}

// Closes the run; a second call does nothing. Expectations are settled first, then each command
// not reached is a failure of its own. After that nothing is open or pending, so ReportIfFinished
// can write the summary unless it already has.
void InputScript::Finish() {
    if (m_ended) return;
    PollExpectations(true);
    for (; m_next < m_commands.size(); ++m_next) {
        const Command& command = m_commands[m_next];
        RecordFailure(command.line,
                      fmt::format("'{}' never ran: due at {:g} s, the run ended at {:g} s",
                                  command.name, command.time, m_now));
    }
    // Dropped without a failure, so the release of an unfinished hold is not fed any more.
    // finished() needs the list empty.
    m_followUps.clear();
    m_ended = true;
    ReportIfFinished();
}

// --- built-in commands ------------------------------------------------------------------------

namespace {

using Kind = ScriptParam::Kind;

// Turns an unbound name into a failure of the script line; Input itself would log it once and go
// on.
bool RequireButton(ScriptContext& context, const std::string& name) {
    if (context.runtime().input().HasButton(name)) return true;
    context.Fail("no button named '" + name + "' in the input bindings");
    return false;
}

bool RequireAxis(ScriptContext& context, const std::string& name) {
    if (context.runtime().input().HasAxis(name)) return true;
    context.Fail("no axis named '" + name + "' in the input bindings");
    return false;
}

// Fills in the commands that act on bound buttons. Their names are checked when the command runs,
// not while parsing, as the bindings belong to the runtime.
void RegisterButtonCommands(std::map<std::string, CommandEntry>& commands) {
    const ScriptParam name{Kind::Text, "NAME"};
    const ScriptParam seconds{Kind::Seconds, "SECONDS"};
    commands["press"] = {{name}, [](ScriptContext& c) {
                             if (RequireButton(c, c.Text(0)))
                                 c.runtime().input().FeedButton(c.Text(0), true);
                         }};
    commands["release"] = {{name}, [](ScriptContext& c) {
                               if (RequireButton(c, c.Text(0)))
                                   c.runtime().input().FeedButton(c.Text(0), false);
                           }};
    commands["tap"] = {{name}, [](ScriptContext& c) {
                           if (RequireButton(c, c.Text(0)))
                               c.runtime().input().FeedButtonTap(c.Text(0));
                       }};
    commands["hold"] = {{name, seconds}, [](ScriptContext& c) {
                            if (!RequireButton(c, c.Text(0))) return;
                            // Copied because the release runs in a later RunDue step, when `c` no
                            // longer exists; the follow-up gets a context of its own.
                            std::string button = c.Text(0);
                            c.runtime().input().FeedButton(button, true);
                            c.After(c.Number(1), [button](ScriptContext& later) {
                                later.runtime().input().FeedButton(button, false);
                            });
                        }};
    commands["back"] = {{}, [](ScriptContext& c) {
                            if (RequireButton(c, Input::kBackButton))
                                c.runtime().input().FeedButtonTap(Input::kBackButton);
                        }};
}

// A value set by axis stays until another axis command or release-all, while axis-delta counts for
// the next frame alone.
void RegisterAxisCommands(std::map<std::string, CommandEntry>& commands) {
    const ScriptParam name{Kind::Text, "NAME"};
    const ScriptParam value{Kind::Number, "VALUE"};
    commands["axis"] = {{name, value}, [](ScriptContext& c) {
                            if (RequireAxis(c, c.Text(0)))
                                c.runtime().input().FeedAxis(c.Text(0), float(c.Number(1)));
                        }};
    commands["axis-delta"] = {{name, value}, [](ScriptContext& c) {
                                  if (RequireAxis(c, c.Text(0)))
                                      c.runtime().input().FeedAxisDelta(c.Text(0),
                                                                        float(c.Number(1)));
                              }};
}

// A touch id of the script: a whole number >= 0 (0 is the pointer the UI commands use).
bool TouchId(ScriptContext& context, int& id) {
    // Argument 0 was checked as a number while parsing, so it is not NaN here. 2.5, -1 and 1001
    // are refused, and the upper limit keeps the cast to int in range.
    double number = context.Number(0);
    if (number < 0.0 || number != std::floor(number) || number > 1000.0) {
        context.Fail(fmt::format("touch id '{}' is not a whole number 0 … 1000", context.Text(0)));
        return false;
    }
    id = static_cast<int>(number);
    return true;
}

void RegisterTouchCommands(std::map<std::string, CommandEntry>& commands) {
    const ScriptParam id{Kind::Number, "ID"};
    commands["touch"] = {{id, {Kind::Number, "X"}, {Kind::Number, "Y"}}, [](ScriptContext& c) {
                             int touch = 0;
                             if (!TouchId(c, touch)) return;
                             Pointer& pointer = c.runtime().input().pointer(touch);
                             // The position goes first, so the press lands at the new place and
                             // not at the pointer's last one.
                             pointer.FeedPosition({float(c.Number(1)), float(c.Number(2))});
                             pointer.FeedPress(true);
                         }};
    commands["touch-up"] = {{id}, [](ScriptContext& c) {
                                int touch = 0;
                                if (TouchId(c, touch))
                                    c.runtime().input().pointer(touch).FeedPress(false);
                            }};
}

// What devices feed, as a recording writes it: keys by their desktop names, raw mouse motion,
// pointers by id and typed text.
void RegisterDeviceCommands(std::map<std::string, CommandEntry>& commands) {
    const ScriptParam id{Kind::Number, "ID"};
    // The name is just what the usage text shows; a Text parameter accepts any word, so the
    // handler has to check for the two values itself.
    const ScriptParam direction{Kind::Text, "down|up"};
    commands["key"] = {{{Kind::Text, "KEY"}, direction}, [](ScriptContext& c) {
                           if (c.Text(1) != "down" && c.Text(1) != "up")
                               return c.Fail("'" + c.Text(1) + "' is neither down nor up");
                           c.runtime().input().FeedKey(c.Text(0), c.Text(1) == "down");
                       }};
    commands["mouse"] = {{{Kind::Number, "DX"}, {Kind::Number, "DY"}, {Kind::Number, "WHEEL"}},
                         [](ScriptContext& c) {
                             c.runtime().input().FeedMouse(float(c.Number(0)), float(c.Number(1)),
                                                           float(c.Number(2)));
                         }};
    commands["pointer"] = {{id, {Kind::Number, "X"}, {Kind::Number, "Y"}}, [](ScriptContext& c) {
                               int pointer = 0;
                               if (TouchId(c, pointer))
                                   c.runtime().input().pointer(pointer).FeedPosition(
                                       {float(c.Number(1)), float(c.Number(2))});
                           }};
    // Registers both commands from one body, with `held` captured by value for each.
    for (bool held : {true, false}) {
        commands[held ? "pointer-down" : "pointer-up"] = {
            {id}, [held](ScriptContext& c) {
                int pointer = 0;
                if (TouchId(c, pointer)) c.runtime().input().pointer(pointer).FeedPress(held);
            }};
    }
    // Takes a single argument, so typed text with spaces has to be quoted in the script.
    commands["text"] = {{{Kind::Text, "TEXT"}}, [](ScriptContext& c) {
                            c.runtime().input().textEntry().FeedText(c.Text(0));
                        }};
    commands["backspace"] = {
        {}, [](ScriptContext& c) { c.runtime().input().textEntry().FeedBackspace(); }};
    commands["submit"] = {{},
                          [](ScriptContext& c) { c.runtime().input().textEntry().FeedSubmit(); }};
    commands["release-all"] = {{}, [](ScriptContext& c) { c.runtime().input().ReleaseAll(); }};
}

// Sends the application events a platform would. The flags run opposite ways: pause passes true,
// while unfocus passes false.
void RegisterApplicationCommands(std::map<std::string, CommandEntry>& commands) {
    commands["pause"] = {{}, [](ScriptContext& c) { c.runtime().SendApplicationPause(true); }};
    commands["resume"] = {{}, [](ScriptContext& c) { c.runtime().SendApplicationPause(false); }};
    commands["unfocus"] = {{}, [](ScriptContext& c) { c.runtime().SendApplicationFocus(false); }};
    commands["focus"] = {{}, [](ScriptContext& c) { c.runtime().SendApplicationFocus(true); }};
    commands["quit"] = {{}, [](ScriptContext& c) { c.runtime().Quit(); }};
}

void RegisterLogCommands(std::map<std::string, CommandEntry>& commands) {
    const ScriptParam text{Kind::Text, "TEXT"};
    const ScriptParam seconds{Kind::Seconds, "SECONDS"};
    commands["expect-log"] = {
        {text, {Kind::Keyword, "within"}, seconds}, [](ScriptContext& c) {
            // The mark is set when the command runs, so it has to stand before whatever triggers
            // the line. For "expect-log Saved within 2", argument 1 is the keyword and argument 2
            // the window; the message quotes the window as it was written.
            c.WaitUntil(c.LoggedFromNow(c.Text(0)), c.Number(2),
                        fmt::format("expected log \"{}\" within {} s", c.Text(0), c.Text(2)));
        }};
    commands["expect-no-log"] = {
        {text, {Kind::Keyword, "for"}, seconds}, [](ScriptContext& c) {
            // Same predicate with the opposite meaning: a match fails the line at the first poll
            // that sees it.
            c.WatchFor(c.LoggedFromNow(c.Text(0)), c.Number(2),
                       fmt::format("unexpected log \"{}\" within {} s", c.Text(0), c.Text(2)));
        }};
}

// Runs inside the initializer of Registry's static map, often with RegistryMutex held. The
// functions called here must therefore fill `commands` directly; going through Registry or
// RegisterCommand would re-enter that initializer or lock the mutex twice.
std::map<std::string, CommandEntry> BuiltinCommands() {
    std::map<std::string, CommandEntry> commands;
    RegisterButtonCommands(commands);
    RegisterAxisCommands(commands);
    RegisterTouchCommands(commands);
    RegisterDeviceCommands(commands);
    RegisterApplicationCommands(commands);
    RegisterLogCommands(commands);
    return commands;
}

}  // namespace

}  // namespace engine
