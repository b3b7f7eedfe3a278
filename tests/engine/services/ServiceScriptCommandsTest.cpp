/*
 * Runs text scripts against a client component and checks how the alert and permission commands
 * answer, wait and fail. The fixture registers the commands and creates the client; a test then
 * attaches a script, steps frames and calls Finish before it reads the failures. The client's
 * event list keeps callbacks in arrival order, which exposes the timing of the script's lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// Asks for the notification permission when it starts and shows a purchase alert half a
// second (30 frames) in, as the kit's menus do.
class ServiceClient : public Component {
public:
    std::vector<std::string> events;

protected:
    void Start() override {
        runtime().services().notifications().RequestPermission(
            NotificationOptions::Alert, true, [this, ref = Ref<ServiceClient>(this)](auto status) {
                // The answer may come many frames after the request, so ref is checked before the
                // component's list is touched.
                if (ref) events.push_back(std::string(NotificationPermissionName(status)));
            });
    }
    void Update() override {
        if (runtime().time().frameCount() != 30) return;
        std::vector<AlertButton> buttons;
        buttons.push_back({"Purchase", [this] { events.push_back("purchase"); }});
        buttons.push_back({"Cancel", [this] { events.push_back("cancel"); }});
        runtime().services().alerts().Show("Confirm your purchase", "Buy?", std::move(buttons));
    }
};

class ServiceScriptTest : public ::testing::Test {
protected:
    ServiceScriptTest() {
        RegisterServiceScriptCommands();
        client = &runtime.CreateObject("Client").AddComponent<ServiceClient>();
    }
    std::unique_ptr<InputScript> Start(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, "services.script", error);
        EXPECT_TRUE(script) << error;
        if (script) script->Attach(runtime);
        return script;
    }

    Runtime runtime;
    ServiceClient* client = nullptr;
};

TEST_F(ServiceScriptTest, ScriptAnswersThePromptAndTheAlertOnceTheyShow) {
    // The alert opens at frame 30, 0.5 s in, yet "Authorized" is expected first. The pending
    // "within 1" lines do not hold up the lines below them, so the permission is answered at about
    // 0.2 s, before the purchase.
    auto script = Start(
        "expect-alert \"Confirm your purchase\" within 1\n"
        "answer-alert Purchase within 1\n"
        "wait 0.2\n"
        "answer-permission granted\n");
    runtime.RunFrames(60);
    script->Finish();
    // The streamed message is evaluated just when the check fails, so the empty list is not
    // indexed on success.
    EXPECT_FALSE(script->failed()) << script->failures()[0];
    EXPECT_EQ(client->events, (std::vector<std::string>{"Authorized", "purchase"}));
    EXPECT_EQ(runtime.services().alerts().calls().at(0).answer, "Purchase");
}

TEST_F(ServiceScriptTest, MissingAlertsAndBadAnswersFailTheirLines) {
    auto script = Start(
        "answer-alert Purchase\n"
        "answer-permission maybe\n"
        "expect-alert \"Share Successfull\" within 0.5\n"
        "at 0.6\n"
        "answer-alert Ok within 0.2\n");
    runtime.RunFrames(60);
    script->Finish();
    ASSERT_EQ(script->failures().size(), 4u);
    EXPECT_EQ(script->failures()[0],
              "Script services.script line 1: no open alert has a button \"Purchase\"");
    EXPECT_EQ(
        script->failures()[1],
        "Script services.script line 2: answer-permission expects granted or denied, not 'maybe'");
    EXPECT_EQ(
        script->failures()[2],
        "Script services.script line 3: expected an alert \"Share Successfull\" within 0.5 s");
    EXPECT_EQ(script->failures()[3],
              "Script services.script line 5: no alert with a button \"Ok\" within 0.2 s");
    EXPECT_TRUE(runtime.services().alerts().isShowing());  // the purchase alert is still up
    // A rejected answer must leave the permission prompt open.
    EXPECT_TRUE(runtime.services().notifications().promptOpen());
}

}  // namespace
}  // namespace engine
