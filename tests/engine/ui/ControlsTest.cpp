/*
 * Drives sliders, dropdowns and input fields through setters, pointer taps and typed text, and
 * checks values, visuals and notifications. Listeners collect what the controls report, so a test
 * can tell a real change from a repeated or silent one. Input is fed first and takes effect when a
 * frame runs, so the order of feeding and RunFrames matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

using ControlsTest = UITestScene;

TEST_F(ControlsTest, SliderClampsAndRoundsItsValueAndNotifiesOnlyChanges) {
    RectTransform& rect = Element("Slider", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 40.0f});
    auto& slider = rect.object().AddComponent<Slider>();
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    std::vector<float> notified;
    slider.onValueChanged.AddListener([&](float value) { notified.push_back(value); });

    struct Step {
        float set;
        float value;
    };
    // 12 and 15 both clamp to 10, while 3.6 and 4.2 both round to 4. Five sets therefore make
    // three changes, and just those are notified.
    for (Step step : {Step{12.0f, 10.0f}, Step{15.0f, 10.0f}, Step{3.6f, 4.0f}, Step{4.2f, 4.0f},
                      Step{-1.0f, 0.0f}}) {
        slider.SetValue(step.set);
        EXPECT_EQ(slider.value(), step.value) << "set " << step.set;
    }
    EXPECT_EQ(notified, (std::vector<float>{10.0f, 4.0f, 0.0f}));

    slider.wholeNumbers = false;
    slider.SetValue(2.25f);
    // Changes the value but leaves the listener's list at four entries, with 2.25 still the last.
    slider.SetValueWithoutNotify(7.0f);
    EXPECT_EQ(slider.value(), 7.0f);
    EXPECT_EQ(notified.back(), 2.25f);
    EXPECT_EQ(notified.size(), 4u);
    // No setter runs here: the stored 7 is limited to the new range when it is read.
    slider.maxValue = 5.0f;
    EXPECT_EQ(slider.value(), 5.0f) << "a narrowed range constrains the value read";
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    RectTransform& rect = Element("Slider", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 40.0f});
    rect.object().AddComponent<Image>();
    // The fill and the handle are driven through their anchors, so the slider's value can be read
    // back as an anchor x between 0 and 1.
    RectTransform& fill = Element("Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, &rect.object());
    RectTransform& handle =
        Element("Handle", {0.0f, 0.5f}, {0.0f, 0.0f}, {20.0f, 40.0f}, &rect.object());
    handle.object().AddComponent<Image>();
    auto& slider = rect.object().AddComponent<Slider>();
    slider.fillRect = fill;
    slider.handleRect = handle;
    std::vector<float> notified;
    slider.onValueChanged.AddListener([&](float value) { notified.push_back(value); });

    // The slider spans x 460 … 1460 of the window.
    Pointer& pointer = runtime.input().pointer();
    // (1210 - 460) / 1000 = 0.75 of the slider's width.
    pointer.FeedPosition({1210.0f, 540.0f});
    pointer.FeedPress(true);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.75f);
    // Still held: the drag moves the value on.
    pointer.FeedPosition({710.0f, 560.0f});
    // This frame takes the drag to (710 - 460) / 1000 = 0.25. The release afterwards must not
    // notify again.
    runtime.RunFrames(1);
    pointer.FeedPress(false);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_EQ(notified, (std::vector<float>{0.75f, 0.25f}));
    EXPECT_NEAR(handle.canvasRect().center().x, 460.0f + 250.0f, 1e-3f);

    slider.interactable = false;
    // Would set 0.9 if the slider were still interactable.
    TapAt({1360.0f, 540.0f});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
}

class DropdownTest : public UITestScene {
protected:
    DropdownTest() {
        RectTransform& rect = Element("Quality", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 60.0f});
        rect.object().AddComponent<Image>();
        auto& caption =
            Element("Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 60.0f}, &rect.object())
                .object()
                .AddComponent<Text>();
        dropdown = &rect.object().AddComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->AddOptions({"Low", "Medium", "High"});
        dropdown->onValueChanged.AddListener([this](int value) { notified.push_back(value); });
    }
    // Looks the item up by path on each call and gives null while the list is closed, because the
    // list's objects exist just while it is open.
    RectTransform* Item(int index) {
        Object* item = runtime.Find("Canvas/Dropdown List/Item " + std::to_string(index));
        return item ? item->GetComponent<RectTransform>() : nullptr;
    }

    Dropdown* dropdown = nullptr;
    std::vector<int> notified;
};

TEST_F(DropdownTest, ValueIsClampedToTheOptionsAndShownInTheCaption) {
    // 5 clamps to the last index, 2, and notifies. Setting 2 again is no change, and the silent
    // set to 0 updates the caption alone, so one notification remains.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "High");
    dropdown->SetValue(2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(dropdown->captionText->text, "Low");
    EXPECT_EQ(notified, (std::vector<int>{2}));
}

TEST_F(DropdownTest, TappingAnItemOfTheOpenListChoosesItAndTappingElsewhereCloses) {
    Tap(*dropdown->object().GetComponent<RectTransform>());
    ASSERT_TRUE(dropdown->isShown());
    RectTransform* medium = Item(1);
    ASSERT_NE(medium, nullptr);
    // Canvas y points up, so a smaller y is lower on the screen.
    EXPECT_LT(medium->canvasRect().y,
              dropdown->object().GetComponent<RectTransform>()->canvasRect().y)
        << "the list opens below the dropdown";

    // Choosing an item destroys the list, so medium must not be used after this tap; the check
    // below looks the item up again.
    Tap(*medium);
    EXPECT_FALSE(dropdown->isShown());
    EXPECT_EQ(Item(1), nullptr) << "the list is destroyed";
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->captionText->text, "Medium");

    Tap(*dropdown->object().GetComponent<RectTransform>());
    ASSERT_TRUE(dropdown->isShown());
    TapAt({50.0f, 50.0f});
    EXPECT_FALSE(dropdown->isShown());
    // Closing by a tap elsewhere keeps the value and adds no second notification.
    EXPECT_EQ(notified, (std::vector<int>{1}));
}

TEST_F(ControlsTest, InputFieldTakesKeyboardTextWhileFocused) {
    RectTransform& rect = Element("Name", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 60.0f});
    rect.object().AddComponent<Image>();
    auto& shown = Element("Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 60.0f}, &rect.object())
                      .object()
                      .AddComponent<Text>();
    auto& hint = Element("Hint", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 60.0f}, &rect.object())
                     .object()
                     .AddComponent<Text>();
    auto& field = rect.object().AddComponent<InputField>();
    field.textComponent = shown;
    field.placeholder = hint;
    field.characterLimit = 3;
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](std::string text) { changes.push_back(text); });
    field.onEndEdit.AddListener([&](std::string text) { ends.push_back(text); });
    TextEntry& keyboard = runtime.input().textEntry();

    // Text typed without focus is dropped, not queued: it does not turn up in the changes once the
    // field is focused.
    keyboard.FeedText("ignored");
    runtime.RunFrames(1);
    EXPECT_EQ(field.text(), "") << "not focused yet";

    Tap(rect);
    EXPECT_TRUE(field.isFocused());
    keyboard.FeedText("hé");
    runtime.RunFrames(1);
    // Removes the whole "é", which takes two bytes in UTF-8, and leaves "h" rather than half a
    // character.
    keyboard.FeedBackspace();
    runtime.RunFrames(1);
    // "h" plus "llo" would be four characters, so the limit of three cuts the last one and the
    // listener sees the cut text.
    keyboard.FeedText("llo");
    runtime.RunFrames(1);
    EXPECT_EQ(field.text(), "hll") << "cut at three characters";
    EXPECT_EQ(changes, (std::vector<std::string>{"hé", "h", "hll"}));
    EXPECT_EQ(shown.text, "hll");
    EXPECT_FALSE(hint.enabled());

    // Losing focus ends the edit and reports the final text once.
    TapAt({50.0f, 50.0f});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hll"}));

    field.SetText("");
    // The placeholder returns once a frame has run with the field empty.
    runtime.RunFrames(1);
    EXPECT_TRUE(hint.enabled());
    Tap(rect);
    keyboard.FeedText("ok");
    // Text and return arrive in the same frame; the text has to be applied first for the edit to
    // end with "ok".
    keyboard.FeedSubmit();
    runtime.RunFrames(1);
    EXPECT_FALSE(field.isFocused()) << "return ends the edit";
    EXPECT_EQ(ends.back(), "ok");
}

}  // namespace
}  // namespace engine::test
