/*
 * Checks that a navigation mesh saved to disk loads back equal, and that a file which is damaged
 * or no longer fits is refused with a message naming the file and the reason. Whether a file fits
 * is judged by the build settings and the checksum of the source geometry, both given to Load. The
 * first two tests use NavMesh directly; the last goes through a surface component, which builds
 * its own mesh when loading fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../FileText.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

// Emptied before use, so files left by an earlier run cannot make a test pass. Each test passes
// its own name to keep the folders apart.
fs::path TestFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("nav-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A 60 m floor with its top at y = 0, and on it a wall 0.5 m thick, 2 m high and 10 m long.
NavMeshInput Level() {
    NavMeshInput input;
    input.AddBox({0, -0.5f, 0}, {60, 1, 60}, true);
    input.AddBox({0, 1, 0}, {0.5f, 2, 10}, true);
    return input;
}

TEST(NavMeshFile, ABakedMeshLoadsBackTheSame) {
    fs::path file = TestFolder("round-trip") / "level.navmesh";
    NavMeshInput input = Level();
    std::string error;
    std::unique_ptr<NavMesh> built = NavMesh::Build(input, error);
    ASSERT_TRUE(built) << error;
    ASSERT_TRUE(built->Save(file.string(), error)) << error;

    std::unique_ptr<NavMesh> loaded =
        NavMesh::Load(file.string(), input.settings, input.Checksum(), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->tileCount(), built->tileCount());
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    EXPECT_EQ(loaded->settings(), input.settings);
    // The route has to bend round the wall, so equal corners compare more than two end points.
    // They must match exactly, with no tolerance.
    NavMeshPath expected = built->CalculatePath({-5, 0, 0}, {5, 0, 0});
    NavMeshPath got = loaded->CalculatePath({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(got.corners, expected.corners);
}

TEST(NavMeshFile, RefusesABadOrStaleFileNamingItAndTheReason) {
    fs::path folder = TestFolder("refused");
    NavMeshInput input = Level();
    std::string error;
    std::unique_ptr<NavMesh> built = NavMesh::Build(input, error);
    ASSERT_TRUE(built) << error;
    fs::path good = folder / "good.navmesh";
    ASSERT_TRUE(built->Save(good.string(), error));
    const std::string bytes = ReadAll(good);

    NavMeshBuildSettings otherSettings = input.settings;
    // Only what the loader is asked for changes; the file keeps the settings it was baked with.
    // The expected message therefore quotes the file's 0.5 and not this 0.3.
    otherSettings.agentRadius = 0.3f;
    // One way for a load to fail: damage edits a copy of the good bytes, settings and source are
    // what the caller expects of the file, and reason is a piece of text the error must contain.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        NavMeshBuildSettings settings;
        uint32_t source;
        const char* reason;
    };
    // The reasons also demand a specific diagnosis: cut bytes must be called truncated, a changed
    // start not a navigation mesh, and a changed fifth byte a format version, so a general
    // checksum complaint is not enough for these.
    const Case cases[] = {
        {"flipped-byte", [](std::string& b) { b[b.size() / 2] ^= 0x40; }, input.settings,
         input.Checksum(), "checksum mismatch"},
        {"truncated", [](std::string& b) { b.resize(b.size() - 100); }, input.settings,
         input.Checksum(), "truncated"},
        {"too-short", [](std::string& b) { b.resize(10); }, input.settings, input.Checksum(),
         "too short"},
        {"not-a-navmesh", [](std::string& b) { b.replace(0, 4, "{\"ob"); }, input.settings,
         input.Checksum(), "not a baked navigation mesh"},
        {"other-version", [](std::string& b) { b[4] = 9; }, input.settings, input.Checksum(),
         "format version 9"},
        {"other-settings", [](std::string&) {}, otherSettings, input.Checksum(), "agentRadius 0.5"},
        {"other-geometry", [](std::string&) {}, input.settings, input.Checksum() + 1,
         "other geometry"},
    };
    for (const Case& c : cases) {
        fs::path file = folder / (std::string(c.name) + ".navmesh");
        std::string damaged = bytes;
        c.damage(damaged);
        WriteAll(file, damaged);
        EXPECT_FALSE(NavMesh::Load(file.string(), c.settings, c.source, error)) << c.name;
        // The error string is reused from case to case, but each file has its own name, so a
        // message left over from the previous case would fail here.
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_FALSE(NavMesh::Load((folder / "missing.navmesh").string(), input.settings,
                               input.Checksum(), error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

// The surface in a scene: loads its baked file when it fits the scene, else builds and says why.
TEST(NavMeshSurface, LoadsItsBakedFileAndBuildsWhenTheFileIsStaleOrBroken) {
    fs::path content = TestFolder("surface");
    Runtime runtime({.contentDir = content.string()});
    LogCapture log;
    AddFloor(runtime, 20.0f);
    Object& wall = AddBlock(runtime, {0, 1, 0}, {0.5f, 2, 10});
    NavMeshSurface& baker = AddSurface(runtime);
    // Relative to the runtime's content folder. Nothing here creates the navmesh subfolder, so
    // Bake has to.
    baker.bakedFile = "navmesh/Arena.navmesh";
    std::string error;
    ASSERT_TRUE(baker.Bake(error)) << error;
    ASSERT_TRUE(fs::exists(content / "navmesh/Arena.navmesh"));
    // Each surface is destroyed and a frame stepped before the next is added, so the surfaces
    // under test do not overlap.
    runtime.Destroy(baker.object());
    runtime.Step();

    // The batch closes with the inner braces, so the surface has woken, and loaded or built, by
    // the time it is returned. Woken inside AddComponent, it would not yet know its baked file.
    auto surfaceLoading = [&](const char* bakedFile) -> NavMeshSurface& {
        Object& holder = runtime.CreateObject("Navigation");
        {
            Runtime::AwakeBatch batch(runtime);  // as a scene load sets fields before Awake
            holder.AddComponent<NavMeshSurface>().bakedFile = bakedFile;
        }
        return *holder.GetComponent<NavMeshSurface>();
    };
    NavMeshSurface& fresh = surfaceLoading("navmesh/Arena.navmesh");
    EXPECT_TRUE(fresh.loadedFromBakedFile());
    // Must come before the stale and broken cases, since the capture keeps what was logged and
    // those do log a build.
    EXPECT_FALSE(log.Contains("building"));
    runtime.Destroy(fresh.object());
    runtime.Step();

    // Moving the wall 2 m changes the geometry's checksum while the file on disk stays as baked.
    wall.transform().SetPosition({2, 1, 0});
    NavMeshSurface& stale = surfaceLoading("navmesh/Arena.navmesh");
    EXPECT_FALSE(stale.loadedFromBakedFile());
    ASSERT_TRUE(stale.navMesh());
    EXPECT_TRUE(log.Contains("Arena.navmesh: baked from other geometry"));
    runtime.Destroy(stale.object());
    runtime.Step();

    // 200 bytes are enough to get past the length check, so the refusal is about the content.
    WriteAll(content / "navmesh/Broken.navmesh", std::string(200, '#'));
    NavMeshSurface& broken = surfaceLoading("navmesh/Broken.navmesh");
    EXPECT_TRUE(broken.navMesh());
    EXPECT_TRUE(log.Contains("Broken.navmesh: not a baked navigation mesh; building"));
}

}  // namespace
}  // namespace engine::test
