#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {

namespace fs = std::filesystem;

// Records what clip events call on it: one bound method per argument kind.
class EventProbe : public Component {
public:
    static void Reflect(TypeBuilder<EventProbe>& type) {
        type.Name("EventProbe")
            .Method("Hit", &EventProbe::Hit, "amount")
            .Method("Step", &EventProbe::Step, "index")
            .Method("Say", &EventProbe::Say, "line")
            .Method("Ping", &EventProbe::Ping);
    }
    void Hit(float amount) { calls.push_back("Hit " + fmt::format("{}", amount)); }
    void Step(int index) { calls.push_back("Step " + std::to_string(index)); }
    void Say(std::string line) { calls.push_back("Say " + line); }
    void Ping() { calls.push_back("Ping"); }

    std::vector<std::string> calls;
};

// A headless runtime over a content folder of its own, into which tests write controllers;
// `figure` is an object with an "Arm" child, the animated object of most tests.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : content(MakeContent()), runtime(Options(content)) {
        runtime.types().Register<EventProbe>();
    }
    ~AnimatorTest() override { fs::remove_all(content); }

    static fs::path MakeContent() {
        fs::path root = fs::temp_directory_path() / ("quillon-anim-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "resources/Animators");
        return root;
    }
    static RuntimeOptions Options(const fs::path& root) {
        RuntimeOptions options;
        options.contentDir = root.string();
        return options;
    }

    // Writes resources/Animators/<name>.json and returns its resource path.
    std::string WriteController(const std::string& name, const std::string& json) {
        std::ofstream(content / "resources/Animators" / (name + ".json")) << json;
        return "Animators/" + name;
    }
    // An animator on a new figure playing the controller at `path`.
    Animator& Figure(const std::string& path) {
        Object& root = runtime.CreateObject("Figure");
        Object& arm = runtime.CreateObject("Arm");
        arm.transform().SetParent(&root.transform(), false);
        Animator& animator = root.AddComponent<Animator>();
        animator.controller = path;
        return animator;
    }
    Transform& Arm(Animator& animator) { return *animator.transform().Find("Arm"); }
    // Headless frames are 1/60 s; whole frames only.
    void Run(double seconds) { runtime.RunFrames(int(std::lround(seconds * 60.0))); }

    LogCapture log;
    fs::path content;
    Runtime runtime;
};

}  // namespace engine::test
