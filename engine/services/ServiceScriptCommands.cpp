/*
 * Implements three input script commands on top of the runtime's services and registers them. The
 * two alert commands give WaitUntil a predicate, a time limit and a failure text, while the
 * permission command acts at once. Arguments are read by position: the `within` keyword takes
 * index 1, so the seconds are at index 2.
 */
#include "engine/services/ServiceScriptCommands.h"

#include <fmt/format.h>

#include "engine/input/InputScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

using Kind = ScriptParam::Kind;

void AnswerAlert(ScriptContext& context) {
    // `within` and SECONDS are each optional on their own, so "answer-alert OK within" has two
    // arguments and is turned down here.
    if (context.argumentCount() == 2) {
        context.Fail("'within' needs SECONDS (usage: " + InputScript::Usage("answer-alert") + ")");
        return;
    }
    std::string label = context.Text(0);
    double seconds = context.argumentCount() == 3 ? context.Number(2) : 0.0;
    // The predicate keeps the runtime and asks for alerts() on each run, so it follows an alert
    // service that is replaced during the wait.
    Runtime* runtime = &context.runtime();
    // Answering is the predicate's side effect, so it happens the moment the button exists.
    context.WaitUntil(
        [runtime, label] { return runtime->services().alerts().Answer(label); }, seconds,
        seconds > 0.0 ? fmt::format("no alert with a button \"{}\" within {:g} s", label, seconds)
                      : fmt::format("no open alert has a button \"{}\"", label));
}

void AnswerPermission(ScriptContext& context) {
    const std::string& answer = context.Text(0);
    if (answer != "granted" && answer != "denied") {
        context.Fail("answer-permission expects granted or denied, not '" + answer + "'");
        return;
    }
    // No wait is needed: without an open prompt the notification service keeps the answer for the
    // next one.
    context.runtime().services().notifications().AnswerPermission(answer == "granted");
}

void ExpectAlert(ScriptContext& context) {
    std::string title = context.Text(0);
    Runtime* runtime = &context.runtime();
    // Alerts already answered before this line do not count; one still open does.
    size_t shownBefore = runtime->services().alerts().calls().size();
    auto shown = [runtime, title, shownBefore] {
        const auto& calls = runtime->services().alerts().calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            // With two alerts on record at the start, indices 0 and 1 match only while open; index
            // 2 and up match even if they have been closed since.
            if (calls[i].title == title && (i >= shownBefore || calls[i].open)) return true;
        }
        return false;
    };
    context.WaitUntil(shown, context.Number(2),
                      fmt::format("expected an alert \"{}\" within {} s", title, context.Text(2)));
}

}  // namespace

void RegisterServiceScriptCommands() {
    const ScriptParam within{Kind::Keyword, "within"};
    const ScriptParam seconds{Kind::Seconds, "SECONDS"};
    // The third field marks a parameter as optional. `within` and `seconds` above lack it, so
    // expect-alert needs its time limit.
    InputScript::RegisterCommand(
        "answer-alert",
        {{Kind::Text, "LABEL"}, {Kind::Keyword, "within", true}, {Kind::Seconds, "SECONDS", true}},
        AnswerAlert);
    InputScript::RegisterCommand("answer-permission", {{Kind::Text, "granted|denied"}},
                                 AnswerPermission);
    InputScript::RegisterCommand("expect-alert", {{Kind::Text, "TITLE"}, within, seconds},
                                 ExpectAlert);
}

}  // namespace engine
