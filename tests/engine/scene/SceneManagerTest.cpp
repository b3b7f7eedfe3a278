/*
 * Checks how SceneManager switches between scenes: at the end of a frame, immediately, or through
 * an async operation whose activation can be held back. Each test writes its own small content
 * folder and starts a headless runtime on it. Each valid scene holds one Marker component, so the
 * list of marker strings alive in the runtime tells which scenes' objects are present. The frame
 * must be run explicitly for a queued load to take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Counts how many frames it lived; `marker` names its scene in the scene file.
class Marker : public Component {
public:
    std::string marker;
    static void Reflect(TypeBuilder<Marker>& type) {
        // The registered names have to match the JSON in SetUp: "Marker" is the component's
        // "type", and "marker" is the key that fills the string.
        type.Name("Marker").Field("marker", &Marker::marker);
    }
};

// A content folder with two small scenes and a malformed one, written for each test.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so two tests of this suite do not write into
        // the same folder.
        m_dir =
            std::filesystem::temp_directory_path() /
            ("scene-manager-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "scenes");
        Write(
            "First",
            R"({"objects": [{"name": "One", "components": [{"type": "Marker", "marker": "first"}]}]})");
        Write(
            "Second",
            R"({"objects": [{"name": "Two", "components": [{"type": "Marker", "marker": "second"}]}]})");
        // The array and object are left open, which makes the file invalid JSON. The temporary
        // stream closes at the end of the statement, so the text is on disk before the runtime
        // starts.
        std::ofstream(m_dir / "scenes" / "Broken.json") << "{ \"objects\": [ ";
        m_runtime = std::make_unique<Runtime>(
            RuntimeOptions{.headless = true, .contentDir = m_dir.string()});
        m_runtime->types().Register<Marker>();
    }
    void TearDown() override {
        // The runtime goes first, so that it is no longer using the content folder when the folder
        // is deleted.
        m_runtime.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir / "scenes" / (name + ".json")) << text;
    }
    // Keeps the order in which FindObjectsOfType returns the components; the tests compare the
    // whole list, order included.
    std::vector<std::string> Markers() const {
        std::vector<std::string> markers;
        for (Marker* marker : m_runtime->FindObjectsOfType<Marker>())
            markers.push_back(marker->marker);
        return markers;
    }
    Runtime& runtime() { return *m_runtime; }
    SceneManager& scenes() { return m_runtime->sceneManager(); }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<Runtime> m_runtime;
};

TEST_F(SceneManagerTest, LoadSceneReplacesAtEndOfFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(scenes().LoadSceneNow("First"));
    // Created while First is active. Without DontDestroyOnLoad it would belong to the scene that
    // is about to be replaced.
    Object& keeper = runtime().CreateObject("Keeper");
    keeper.AddComponent<Marker>().marker = "persistent";
    runtime().DontDestroyOnLoad(keeper);
    std::vector<std::string> changes;
    // The listener receives the old scene by name only and the new one as a live object.
    scenes().activeSceneChanged.Add([&](const std::string& previous, Scene& next) {
        changes.push_back(previous + ">" + next.name());
    });

    scenes().LoadScene("Second");
    EXPECT_EQ(scenes().activeSceneName(), "First") << "nothing changes before the end of the frame";
    runtime().RunFrames(1);
    EXPECT_EQ(scenes().activeSceneName(), "Second");
    // "first" is gone and "persistent" remains, so the switch removed the old scene's own objects
    // but spared the keeper.
    EXPECT_EQ(Markers(), (std::vector<std::string>{"persistent", "second"}));
    EXPECT_EQ(changes, std::vector<std::string>{"First>Second"});
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes().LoadSceneNow("First"));
    auto operation = scenes().LoadSceneAsync("Second");
    // Set before a frame runs, so the load has no chance to activate first.
    operation->allowSceneActivation = false;
    std::vector<float> progress;
    // Five frames give the load time to reach its holding point. Progress may rise or stay level
    // on the way but may not drop, and it must end at 0.9.
    for (int frame = 0; frame < 5; ++frame) {
        runtime().RunFrames(1);
        progress.push_back(operation->progress());
    }
    EXPECT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "First");

    operation->allowSceneActivation = true;
    // With the data already loaded, a single frame is enough to activate the scene and take
    // progress from 0.9 to 1.
    runtime().RunFrames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->failed());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(Markers(), std::vector<std::string>{"second"});
}

TEST_F(SceneManagerTest, MissingOrMalformedScenesKeepTheCurrentOne) {
    ASSERT_TRUE(scenes().LoadSceneNow("First"));
    LogCapture capture;
    struct Case {
        const char* name;
        const char* error;
    };
    // The capture is not cleared between cases. The expected texts differ, so a message left by an
    // earlier case does not satisfy a later check.
    for (const Case& bad : {Case{"Nowhere", "no scene file"}, Case{"Broken", "not valid JSON"},
                            Case{"../scenes/Second", "a scene name may not hold '/'"}}) {
        scenes().LoadScene(bad.name);
        runtime().RunFrames(1);
        EXPECT_TRUE(capture.Contains(bad.error)) << bad.name;
        EXPECT_EQ(scenes().activeSceneName(), "First") << bad.name;
    }
    EXPECT_FALSE(scenes().LoadSceneNow("Broken"));
    // A missing scene is known at the call: the operation comes back finished and failed without a
    // frame being run.
    auto operation = scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
}

}  // namespace
}  // namespace engine
