/*
 * Covers alerts at two levels: the service's bookkeeping, where a test answers by button label,
 * and the desktop version, which builds a modal out of UI objects. Alerts form a stack in which
 * only the newest can be answered, and answering removes it and runs the chosen button's callback.
 * The desktop test goes through rendered objects, so it runs a frame after showing and another
 * after answering before it looks at the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/DesktopAlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// The callbacks refer to the caller's counters and not to copies, so both integers must outlive
// the alert.
std::vector<AlertButton> PurchaseButtons(int& purchased, int& cancelled) {
    std::vector<AlertButton> buttons;
    buttons.push_back({"Purchase", [&] { ++purchased; }});
    buttons.push_back({"Cancel", [&] { ++cancelled; }});
    return buttons;
}

TEST(AlertDialog, AnsweringByLabelRunsThatButtonsCallbackOnce) {
    Runtime runtime;
    AlertDialog& alerts = runtime.services().alerts();
    int purchased = 0;
    int cancelled = 0;
    alerts.Show("Confirm your purchase", "Do you want to buy Gems for 500 Coins?",
                PurchaseButtons(purchased, cancelled));

    // A label the alert does not have is refused and leaves the alert open, which is why Cancel
    // still works next. After that answer nothing is showing, so a repeated or different label is
    // refused too.
    EXPECT_FALSE(alerts.Answer("Ok"));
    ASSERT_TRUE(alerts.Answer("Cancel"));
    EXPECT_FALSE(alerts.Answer("Cancel"));
    EXPECT_FALSE(alerts.Answer("Purchase"));
    EXPECT_EQ(purchased, 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(alerts.isShowing());
    // The record of the call stays after the alert closes and then holds the chosen label.
    ASSERT_EQ(alerts.calls().size(), 1u);
    EXPECT_EQ(alerts.calls()[0].answer, "Cancel");
    EXPECT_EQ(runtime.services().log().Count("Alert", "Answer"), 1u);
}

TEST(AlertDialog, TheNewestAlertIsOnTopAndACallbackMayShowTheNext) {
    Runtime runtime;
    AlertDialog& alerts = runtime.services().alerts();
    std::vector<std::string> pressed;
    alerts.Show("First", "", "Ok", [&] { pressed.push_back("first"); });
    // The callback shows Third while Second is being answered. Third must end up above First,
    // giving the order second, third, first.
    alerts.Show("Second", "", "Ok", [&] {
        pressed.push_back("second");
        runtime.services().alerts().Show("Third", "", "Done", [&] { pressed.push_back("third"); });
    });

    ASSERT_TRUE(alerts.Answer("Ok"));
    EXPECT_EQ(alerts.top()->title, "Third");
    EXPECT_FALSE(alerts.Answer("Ok"));  // "First" is covered
    EXPECT_TRUE(alerts.Answer("Done"));
    EXPECT_TRUE(alerts.Answer("Ok"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"second", "third", "first"}));
}

TEST(AlertDialog, AnAlertWithoutButtonsOrWithThreeIsRefused) {
    Runtime runtime;
    LogCapture log;
    AlertDialog& alerts = runtime.services().alerts();
    // A refused alert returns 0 in place of an id and is not put on the stack.
    EXPECT_EQ(alerts.Show("Empty", "", std::vector<AlertButton>{}), 0u);
    EXPECT_EQ(alerts.Show("Crowded", "", std::vector<AlertButton>{{"A", {}}, {"B", {}}, {"C", {}}}),
              0u);
    EXPECT_FALSE(alerts.isShowing());
    EXPECT_TRUE(log.Contains("Alert 'Crowded': an alert takes one or two buttons, not 3"));
}

// A menu button in the lower-left corner, below where the modal's panel sits.
Object& MenuButton(Runtime& runtime) {
    Object& menu = runtime.CreateObject("Menu");
    menu.AddComponent<Canvas>();
    Object& play = runtime.CreateObject("Play");
    play.transform().SetParent(&menu.transform(), false);
    auto& rect = play.AddComponent<RectTransform>();
    // With anchors and pivot at the corner, the button covers 20 to 220 across and 20 to 100 up,
    // so its centre is at (120, 60).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {20.0f, 20.0f};
    rect.sizeDelta = {200.0f, 80.0f};
    play.AddComponent<Image>();
    play.AddComponent<Button>();
    return play;
}

TEST(DesktopAlertDialog, ModalBlocksTouchesBelowAndItsButtonAnswersTheAlert) {
    Runtime runtime;
    // The service is replaced before the reference is taken; the static_cast on the next line is
    // valid only because of this.
    runtime.services().SetAlerts(std::make_unique<DesktopAlertDialog>(runtime.services()));
    auto& alerts = static_cast<DesktopAlertDialog&>(runtime.services().alerts());
    Object& play = MenuButton(runtime);
    int oks = 0;
    uint64_t id =
        alerts.Show("Share Successfull", "Thank you for sharing our game.", "Ok", [&] { ++oks; });
    runtime.RunFrames(1);

    ASSERT_NE(alerts.ModalOf(id), nullptr);
    // The modal lives in the persistent scene and not in the active one that holds the menu.
    EXPECT_EQ(alerts.ModalOf(id)->scene(), &runtime.persistentScene());
    glm::vec2 playCentre = play.GetComponent<RectTransform>()->screenRect().center();
    Graphic* hit = runtime.ui().Raycast(playCentre);
    ASSERT_NE(hit, nullptr);
    // The ray goes through the centre of Play but meets the blocker, so the modal catches touches
    // even outside its panel.
    EXPECT_EQ(&hit->object(), runtime.Find("AlertDialog/Blocker"));

    Object* ok = runtime.Find("AlertDialog/Panel/Ok");
    ASSERT_NE(ok, nullptr);
    // Press runs the callback and closes the alert at once, whereas the modal's objects are looked
    // for only after another frame.
    ok->GetComponent<Button>()->Press();
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(alerts.isShowing());
    runtime.RunFrames(1);
    EXPECT_EQ(runtime.Find("AlertDialog"), nullptr);
    hit = runtime.ui().Raycast(playCentre);
    // The same point reaches Play again, so no invisible blocker has stayed behind.
    EXPECT_TRUE(hit && &hit->object() == &play);
}

}  // namespace
}  // namespace engine
