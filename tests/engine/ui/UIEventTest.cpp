/*
 * Feeds raw pointer input to two overlapping buttons and checks who is clicked, which states the
 * buttons take and what the UI draws. Input goes in through the runtime's pointers and is acted on
 * when frames run, so each test feeds first, runs frames, then looks at the click counters. The
 * hit test picks the topmost graphic willing to take the touch, and the button found there decides
 * whether to react. The last test reads the overlay's draw commands instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

// Two buttons, B a later sibling overlapping the right half of A.
class TwoButtons : public UITestScene {
protected:
    // The base class has already made the runtime and canvas when the buttons are built. A spans x
    // 660 to 1060 in the window and B 860 to 1260, so they share 860 to 1060.
    TwoButtons() : a(MakeButton("A", -100.0f, clicksA)), b(MakeButton("B", 100.0f, clicksB)) {}

    Button& MakeButton(const std::string& name, float x, int& clicks) {
        RectTransform& rect = Element(name, {0.5f, 0.5f}, {x, 0.0f}, {400.0f, 200.0f});
        rect.object().AddComponent<Image>();
        auto& button = rect.object().AddComponent<Button>();
        // The listener holds a reference to the fixture's counter, so the tests read the live
        // count.
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // A point covered by both buttons, and one on A alone [window pixels].
    static constexpr glm::vec2 kOverlap{960.0f, 540.0f};
    static constexpr glm::vec2 kAOnly{700.0f, 540.0f};

    // Members are initialised in the order they are declared. The counters stand before the
    // buttons whose listeners refer to them, and A stands before B so that B becomes the later
    // sibling and lies on top.
    int clicksA = 0;
    int clicksB = 0;
    Button& a;
    Button& b;
};

// One way of changing B before the tap, with the clicks each button should have afterwards.
struct CoverCase {
    const char* name;
    std::function<void(Button& b)> change;
    int clicksA;
    int clicksB;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CoverCase. It
// prints the case's name where the default would print raw bytes.
void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

class UIHitTest : public TwoButtons, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(UIHitTest, ATapWhereTheButtonsOverlapGoesToTheTopmostThatTakesIt) {
    GetParam().change(b);
    TapAt(kOverlap);
    EXPECT_EQ(clicksA, GetParam().clicksA);
    EXPECT_EQ(clicksB, GetParam().clicksB);
}

// Being hit and reacting are separate. A B that blocks no raycasts, is no target, is inactive or
// has its image disabled lets the tap reach A, giving 1 and 0. A B that is not interactable still
// takes the tap and does nothing with it, giving 0 and 0. The case names become part of the test
// names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Overlap, UIHitTest,
    ::testing::Values(
        CoverCase{"LaterSiblingIsOnTop", [](Button&) {}, 0, 1},
        CoverCase{"GroupLettingTouchesThrough",
                  [](Button& b) { b.object().AddComponent<CanvasGroup>().blocksRaycasts = false; },
                  1, 0},
        CoverCase{"NonInteractableButtonStillCovers", [](Button& b) { b.interactable = false; }, 0,
                  0},
        CoverCase{"NonInteractableGroupStillCovers",
                  [](Button& b) { b.object().AddComponent<CanvasGroup>().interactable = false; }, 0,
                  0},
        CoverCase{"ImageThatIsNoRaycastTarget",
                  [](Button& b) { b.object().GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        CoverCase{"InactiveButton", [](Button& b) { b.object().SetActive(false); }, 1, 0},
        CoverCase{"DisabledImage",
                  [](Button& b) { b.object().GetComponent<Image>()->SetEnabled(false); }, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoButtons, ABlockingOverlayStopsTouchesUntilItsGroupLetsThemThrough) {
    // Created after the buttons, so as the last sibling it lies over both.
    Object& modal = Overlay("Modal");
    auto& group = modal.AddComponent<CanvasGroup>();
    TapAt(kAOnly);
    EXPECT_EQ(clicksA, 0);

    group.blocksRaycasts = false;
    TapAt(kAOnly);
    EXPECT_EQ(clicksA, 1);

    // A group on a parent gates everything below it.
    group.blocksRaycasts = true;
    // With the overlay gone, A is reachable again, and the canvas group alone must account for the
    // missing click.
    modal.SetActive(false);
    canvas->object().AddComponent<CanvasGroup>().interactable = false;
    TapAt(kAOnly);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(TwoButtons, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    Pointer& pointer = runtime.input().pointer();
    pointer.FeedPosition(kAOnly);
    pointer.FeedPress(true);
    // A frame runs after each step, so the press, the move and the release are seen one at a time.
    runtime.RunFrames(1);
    EXPECT_TRUE(a.isPressed());
    EXPECT_EQ(a.currentState(), SelectionState::Pressed);
    pointer.FeedPosition({1200.0f, 540.0f});  // over B alone
    runtime.RunFrames(1);
    pointer.FeedPress(false);
    runtime.RunFrames(1);
    EXPECT_FALSE(a.isPressed());
    // Neither A, which had the press, nor B, which had the release, may count a click.
    EXPECT_EQ(clicksA + clicksB, 0);

    TapAt(kAOnly);
    EXPECT_EQ(clicksA, 1) << "a press and release within one frame is a click";
}

TEST_F(TwoButtons, TwoPointersHoldAndClickTwoButtonsEachOnItsOwn) {
    constexpr glm::vec2 kBOnly{1200.0f, 540.0f};
    Pointer& mouse = runtime.input().pointer();
    // Index 1 is a second pointer next to the default one; each keeps track of its own press.
    Pointer& finger = runtime.input().pointer(1);
    mouse.FeedPosition(kAOnly);
    mouse.FeedPress(true);
    finger.FeedPosition(kBOnly);
    finger.FeedPress(true);
    runtime.RunFrames(1);
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(b.isPressed());

    // The finger lifts over B: B is clicked while A stays held by the mouse.
    finger.FeedPress(false);
    runtime.RunFrames(1);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    EXPECT_TRUE(a.isPressed());
    // The mouse slides over B and lets go there: B never saw its press, so nothing is clicked.
    mouse.FeedPosition(kBOnly);
    runtime.RunFrames(1);
    mouse.FeedPress(false);
    runtime.RunFrames(2);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 1);
    // The lifted finger is dropped from the list, while the mouse stays in it without being held.
    EXPECT_EQ(runtime.input().pointers().size(), 1u);
    EXPECT_EQ(b.currentState(), SelectionState::Highlighted) << "the mouse still hovers B";
}

TEST_F(TwoButtons, TheOverlayDrawsInHierarchyOrderWithGroupAlphasMultiplied) {
    a.object().GetComponent<Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    b.object().AddComponent<CanvasGroup>().alpha = 0.5f;
    // Alphas multiply down the hierarchy: A is drawn at 1 × 0.5, and B's image and label at 1 ×
    // 0.5 × 0.5 = 0.25.
    canvas->object().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& label = b.object().AddComponent<Text>();
    label.text = "Play";
    label.fontSize = 30.0f;
    // A second canvas sorted below the first draws before it.
    Object& back = runtime.CreateObject("Back");
    back.AddComponent<Canvas>().sortingOrder = -1;
    Element("Backdrop", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f}, &back)
        .object()
        .AddComponent<Image>();

    // Half the reference size gives a scale of 0.5, so A's left edge at 660 units is drawn at 330
    // and its 400 × 200 units become 200 × 100 pixels.
    runtime.ui().SetScreenSize({960.0f, 540.0f});
    runtime.RunFrames(1);
    const auto& commands = runtime.graphics().overlay().commands();
    // The backdrop, A's image, B's image and B's label, in that order. The count is asserted
    // because all four are read by index.
    ASSERT_EQ(commands.size(), 4u);
    const auto& backdrop = std::get<DrawQuad>(commands[0]);
    EXPECT_EQ(backdrop.rect, (ScreenRect{477.5f, 267.5f, 5.0f, 5.0f}));
    const auto& quadA = std::get<DrawQuad>(commands[1]);
    EXPECT_EQ(quadA.color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(quadA.rect, (ScreenRect{330.0f, 220.0f, 200.0f, 100.0f}));
    EXPECT_FLOAT_EQ(std::get<DrawQuad>(commands[2]).color.a, 0.25f);
    const auto& text = std::get<DrawText>(commands[3]);
    EXPECT_EQ(text.text, "Play");
    EXPECT_FLOAT_EQ(text.fontSize, 15.0f) << "font size is in canvas units";
    EXPECT_FLOAT_EQ(text.color.a, 0.25f);
}

}  // namespace
}  // namespace engine::test
