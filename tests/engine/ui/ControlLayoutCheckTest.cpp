/*
 * Builds small canvases and checks which controls the layout check reports as overlapping, covered
 * or outside the safe area. Helpers place controls and labels by their lower left corner, then the
 * check runs over the runtime's UI and its fault texts are compared. Positions are given with y up
 * while the reported rectangles have y down, so a control at y 100 with height 100 is reported as
 * 880 to 980 on a 1080 high screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ControlLayoutCheck.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

// A 1920 × 1080 screen showing a 1920 × 1080 canvas: canvas units are window pixels, y up.
class ControlLayoutCheckTest : public UITestScene {
protected:
    RectTransform& Control(const std::string& name, glm::vec2 position, glm::vec2 size,
                           Object* parent = nullptr) {
        RectTransform& rect = Element(name, {0.0f, 0.0f}, position, size, parent);
        // A zero pivot makes the position the lower left corner, so a control covers position to
        // position + size.
        rect.pivot = {0.0f, 0.0f};
        rect.object().AddComponent<Image>();
        rect.object().AddComponent<Button>();
        return rect;
    }
    Text& Label(const std::string& name, glm::vec2 position, glm::vec2 size, std::string text) {
        RectTransform& rect = Element(name, {0.0f, 0.0f}, position, size);
        rect.pivot = {0.0f, 0.0f};
        Text& label = rect.object().AddComponent<Text>();
        label.text = std::move(text);
        label.fontSize = 40.0f;
        label.alignment = TextAnchor::MiddleLeft;
        return label;
    }
    std::vector<std::string> Faults() { return CheckControlLayout(runtime.ui(), nullptr).faults; }
};

TEST_F(ControlLayoutCheckTest,
       ControlsThatLeaveTheScreenOrOverlapAreFaultsButAControlInsideOneIsNot) {
    // Play covers x 100 to 400 and y 100 to 200, Shop x 350 to 650 and y 150 to 250, so they share
    // a 50 by 50 corner. Exit ends at 1800 + 200 = 2000, past 1920.
    RectTransform& play = Control("Play", {100, 100}, {300, 100});
    Control("Icon", {10, 10}, {50, 50}, &play.object());  // part of Play
    Control("Shop", {350, 150}, {300, 100});              // overlaps Play's top right
    Control("Exit", {1800, 100}, {200, 100});             // runs off the right edge
    Control("Apart", {1000, 500}, {300, 100});

    // The whole list is compared, so the overlapping pair must appear once and Icon not at all.
    EXPECT_EQ(Faults(), (std::vector<std::string>{
                            "'Canvas/Play' (100, 880)–(400, 980) overlaps 'Canvas/Shop' (350, "
                            "830)–(650, 930)",
                            "'Canvas/Exit' (1800, 880)–(2000, 980) leaves the safe area (0, "
                            "0)–(1920, 1080)",
                        }));
}

TEST_F(ControlLayoutCheckTest, LabelsCountByTheirLinesAndPicturesOverAControlAreFaults) {
    Control("Play", {600, 100}, {300, 100});
    // The rect reaches over Play; the short line of text does not.
    Label("Caption", {100, 100}, {700, 100}, "GO");
    EXPECT_TRUE(Faults().empty());

    // Text starts at x 100 and Settings at x 500, so the line has to be over 400 units long to
    // reach it. That is why this label is long and Caption is short.
    Label("Title", {100, 400}, {700, 100}, "A TITLE LONG ENOUGH TO RUN ON");
    Control("Settings", {500, 400}, {300, 100});
    // Spans x 850 to 1250 and y 80 to 380: it covers the last 50 units of Play and stays below
    // Title and Settings, so it adds a single fault.
    RectTransform& panel = Element("Panel", {0.0f, 0.0f}, {850, 80}, {400, 300});
    panel.pivot = {0.0f, 0.0f};
    panel.object().AddComponent<Image>();  // drawn over Play's right end
    std::vector<std::string> faults = Faults();
    ASSERT_EQ(faults.size(), 2u);
    // find returning 0 means that the fault begins with this text.
    EXPECT_EQ(faults[0].find("'Canvas/Play' (600, 880)–(900, 980) is under 'Canvas/Panel'"), 0u)
        << faults[0];
    EXPECT_EQ(faults[1].find("'Canvas/Title'"), 0u) << faults[1];
    EXPECT_NE(faults[1].find("overlaps 'Canvas/Settings'"), std::string::npos) << faults[1];
}

TEST_F(ControlLayoutCheckTest, WhatAFullScreenDimOrAnInvisibleGroupHidesIsNotChecked) {
    // These two overlap from x 200 to 400, so they would be a fault if the check looked behind the
    // dim.
    Control("Behind", {100, 100}, {300, 100});
    Control("AlsoBehind", {200, 100}, {300, 100});
    Overlay("Dim");
    // Stretched over the canvas by its anchors. The group's zero alpha also hides its children,
    // whose overlap must then go unreported.
    RectTransform& hidden = Element("Hidden", {0.0f, 0.0f}, {0, 0}, {0, 0});
    hidden.anchorMax = {1.0f, 1.0f};
    hidden.object().AddComponent<CanvasGroup>().alpha = 0.0f;
    Control("Ghost", {1000, 100}, {300, 100}, &hidden.object());
    Control("GhostToo", {1100, 100}, {300, 100}, &hidden.object());
    Control("Yes", {800, 500}, {300, 100});

    ControlLayoutReport report = CheckControlLayout(runtime.ui(), nullptr);
    // Yes is the single control counted, as it was created after the dim and lies outside the
    // hidden group.
    EXPECT_EQ(report.shown, 1);
    EXPECT_TRUE(report.faults.empty()) << report.faults.front();
}

TEST_F(ControlLayoutCheckTest, ACanvasFittingTheSafeAreaKeepsItsControlsClearOfTheInsetsAtAnySize) {
    // Both controls sit 20 units from their screen edges: Back falls inside the 90 pixel inset on
    // the left, Play inside the 40 pixel one at the bottom. That gives two faults until the canvas
    // is fitted.
    runtime.graphics().SetSafeAreaInsets({90.0f, 0.0f, 90.0f, 40.0f});
    canvas->matchWidthOrHeight = 1.0f;  // canvas units stay window pixels at every width
    RectTransform& back = Element("Back", {0.0f, 1.0f}, {20, -20}, {200, 80});
    back.pivot = {0.0f, 1.0f};
    back.object().AddComponent<Image>();
    back.object().AddComponent<Button>();
    RectTransform& play = Element("Play", {1.0f, 0.0f}, {-20, 20}, {300, 100});
    play.pivot = {1.0f, 0.0f};
    play.object().AddComponent<Image>();
    play.object().AddComponent<Button>();
    EXPECT_EQ(Faults().size(), 2u);

    canvas->fitSafeArea = true;
    // The height stays 1080 while the width changes, which keeps the canvas scale at 1 and the
    // expected offsets in plain pixels.
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(2340, 1080), glm::vec2(1440, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        runtime.ui().SetScreenSize(screen);
        std::vector<std::string> faults = Faults();
        EXPECT_TRUE(faults.empty()) << faults.front();
        // The left inset plus the control's own margin: 90 + 20 = 110.
        EXPECT_FLOAT_EQ(back.screenRect().x, 110.0f);
        // Screen rectangles have y down, so max().y is the lower edge: 40 of inset and 20 of
        // margin above the bottom, 1020 here.
        EXPECT_FLOAT_EQ(play.screenRect().max().y, screen.y - 60.0f);
    }
}

}  // namespace
}  // namespace engine::test
