#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::test {

// A headless runtime with one root canvas authored for 1920 × 1080 and shown at that size, and
// helpers to build elements and tap them through the real pointer.
class UITestScene : public ::testing::Test {
protected:
    UITestScene() {
        runtime.ui().SetScreenSize({1920.0f, 1080.0f});
        Object& root = runtime.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->referenceResolution = {1920.0f, 1080.0f};
    }

    // An element with equal anchors at `anchor`, centred pivot, placed at `position` (canvas
    // units from the anchor) with `size`.
    RectTransform& Element(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, Object* parent = nullptr) {
        Object& object = runtime.CreateObject(name);
        object.transform().SetParent(&(parent ? *parent : canvas->object()).transform(), false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    // A full-canvas image that catches every touch.
    Object& Overlay(const std::string& name) {
        RectTransform& rect = Element(name, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        rect.anchorMax = {1.0f, 1.0f};
        rect.object().AddComponent<Image>();
        return rect.object();
    }

    // Press and release at `point` [window pixels], then run the frames that deliver them.
    void TapAt(glm::vec2 point) {
        Pointer& pointer = runtime.input().pointer();
        pointer.FeedPosition(point);
        pointer.FeedPress(true);
        pointer.FeedPress(false);
        runtime.RunFrames(2);
    }
    void Tap(const RectTransform& element) { TapAt(element.screenRect().center()); }

    Runtime runtime;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
