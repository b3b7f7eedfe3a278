/*
 * Exercises building scene objects from JSON against a headless runtime, both through
 * LoadSceneFile on fixture files and through BuildObjects on inline JSON. The fixture registers
 * the test component types, empties the shared Probe journal and makes a scene active, so a test
 * only has to load and then inspect the result. Outcomes are read from three places: the live
 * objects, the captured log and the journal in which Probe records its Awake and Start hooks.
 * Failing input is checked for the text of its error and for the scene being empty afterwards.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

// `levels` objects "L", each the only child of the one before, the last holding `innermost`
// as its children; a list of scene objects.
nlohmann::json Chain(int levels, const std::string& innermost = "") {
    // Chain builds text first and parses once at the end. Chain(2) opens two objects, closes the
    // inner with the first "]}" and the outer with the one pass of the second loop. levels must be
    // at least 1, because the first closing pair is added unconditionally and would otherwise have
    // nothing to close.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += innermost + "]}";
    for (int i = 1; i < levels; ++i) text += "]}";
    return nlohmann::json::parse("[" + text + "]");
}

// The path of the object at `level` (1-based) of a Chain.
std::string ChainPath(int level) {
    // Starts with the name of level 1, so the loop adds level - 1 segments: ChainPath(3) is
    // "L/L/L".
    std::string path = "L";
    for (int i = 1; i < level; ++i) path += "/L";
    return path;
}

// Each test gets a fresh fixture, and with it its own runtime, scene and log capture. The Probe
// journal is static and outlives them, which is why the constructor empties it.
class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        // The types must be registered before a file is loaded, since the loader looks up each
        // component's "type" by name and reports an unknown one as an error.
        RegisterTestTypes(runtime.types());
        Probe::Journal().clear();
        scene = &runtime.CreateScene("Test");
        runtime.SetActiveScene(*scene);
    }
    // Takes the bare scene name: "Refs" becomes scenes/Refs.json under the fixture content folder.
    // Objects are built into the scene the constructor made.
    bool Load(const std::string& name) {
        return LoadSceneFile(runtime, *scene, FixtureContent() + "/scenes/" + name + ".json");
    }

    // Declared before the runtime, so it is constructed first and destroyed last and is listening
    // for the runtime's whole life.
    LogCapture log;
    Runtime runtime;
    Scene* scene = nullptr;
};

TEST_F(SceneFileTest, ReferencesToObjectsAndComponentsDeclaredLaterAreResolved) {
    // gtest evaluates the streamed message only when the assertion fails, so front() is not called
    // on the empty log of a successful load.
    ASSERT_TRUE(Load("Refs")) << log.Lines().front().message;
    Object* first = runtime.Find("First");
    Object* later = runtime.Find("Later");
    ASSERT_TRUE(first && later);
    // Held by reference because its address is compared further down, where Later's Probe must
    // point back at this same component.
    Probe& probe = *first->GetComponent<Probe>();

    EXPECT_EQ(probe.value, 4);
    EXPECT_EQ(probe.target.get(), runtime.Find("Later/Child"));
    EXPECT_EQ(probe.partner.get(), later->GetComponent<Probe>());
    ASSERT_EQ(probe.targets.size(), 3u);
    EXPECT_EQ(probe.targets[0].get(), later);
    // A null entry keeps its slot: the list still has three elements, and the reference after it
    // stays at index 2.
    EXPECT_FALSE(probe.targets[1]);
    EXPECT_EQ(probe.targets[2].get(), first);
    EXPECT_EQ(later->GetComponent<Probe>()->partner.get(), &probe);
    Door* door = runtime.Find("Later/Child")->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->speed, 2.5f);
    EXPECT_EQ(door->mode, Speed::Fast);
}

TEST_F(SceneFileTest, ObjectSettingsAreApplied) {
    ASSERT_TRUE(Load("Refs"));
    Object& first = *runtime.Find("First");
    EXPECT_EQ(first.tag(), "Player");
    EXPECT_EQ(first.layer(), 8);  // "Enemies", named by the project file
    EXPECT_EQ(runtime.Find("Later/Child")->layer(), 5);
    EXPECT_EQ(first.transform().localPosition(), glm::vec3(1, 2, 3));
    // Angles get a tolerance because a rotation may pick up rounding on its way to Euler form;
    // position and scale are expected back exactly.
    EXPECT_NEAR(first.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(first.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(runtime.Find("Later")->transform().childCount(), 2u);
    // Only top-level objects count as roots. Later and its two children alone make three objects,
    // yet the total here is two.
    EXPECT_EQ(scene->rootCount(), 2u);
}

TEST_F(SceneFileTest, EveryAwakeRunsWithReferencesSetBeforeAnyStart) {
    ASSERT_TRUE(Load("Refs"));
    // The frame is needed for the Start entries. The expected journal has the three Awake lines
    // ahead of the first Start, so hooks may not be interleaved object by object.
    runtime.RunFrames(1);

    // Components wake in file order, each already seeing its references; the inactive
    // "Sleeper" neither wakes nor starts.
    EXPECT_EQ(Probe::Journal(),
              (Journal{"Awake First partner=Later", "Awake Later partner=First", "Awake Child",
                       "Start First", "Start Later", "Start Child"}));
}

TEST_F(SceneFileTest, WrittenBackReferencesNameTheSamePaths) {
    ASSERT_TRUE(Load("Refs"));
    const TypeInfo& type = *runtime.types().Find<Probe>();
    nlohmann::json written =
        runtime.types().WriteFields(type, runtime.Find("First")->GetComponent<Probe>());
    // An object reference is written as its path alone, while a component reference also carries
    // the type name, since a path by itself does not say which component is meant. nlohmann reads
    // a braced list of string-keyed pairs as a JSON object.
    EXPECT_EQ(written["target"], nlohmann::json({{"ref", "Later/Child"}}));
    EXPECT_EQ(written["partner"], nlohmann::json({{"ref", "Later"}, {"component", "Probe"}}));
    // The empty reference is written as null in its own position, so the list keeps its length and
    // order.
    EXPECT_EQ(written["targets"][1], nullptr);
}

TEST_F(SceneFileTest, ABadFileIsOneErrorNamingFileObjectAndFieldAndLeavesNothingBehind) {
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Each row holds one mistake. The location in the message starts at the file, then gives the
    // object's path and the field. A component whose type is unknown is named by its index, as in
    // components[0].type, and otherwise by its type, as in Door.speed. A mistake inside a template
    // is reported under the template's file. Override paths start below the instance root, and
    // references in them are looked up in the scene file, where the instance is called A, so
    // "Turret" is not found.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Dor"}]}])",
         "scenes/Bad.json › A › components[0].type: unknown component type 'Dor'"},
        {R"([{"name": "A", "components": [{"type": "Door", "sped": 2}]}])",
         "scenes/Bad.json › A › Door.sped: unknown field 'sped' on 'Door'"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Door", "speed": "fast"}]}]}])",
         "scenes/Bad.json › A/B › Door.speed: expected a number"},
        {R"([{"name": "A", "components": [{"type": "Door", "mode": "Medium"}]}])",
         "scenes/Bad.json › A › Door.mode: no value 'Medium' in Speed (Slow, Fast)"},
        {R"([{"name": "A", "components": [{"type": "Probe", "target": {"ref": "Nowhere"}}]}])",
         "scenes/Bad.json › A › Probe.target: no object 'Nowhere' in this file"},
        {R"([{"name": "A", "components": [{"type": "Probe", "partner": {"ref": "B"}}]}, {"name": "B"}])",
         "scenes/Bad.json › A › Probe.partner: 'B' has no component of the field's type"},
        {R"([{"name": "A", "components": [{"type": "Probe", "partner": {"ref": "A", "component": "Door"}}]}])",
         "scenes/Bad.json › A › Probe.partner: 'A' has no Door component"},
        {R"([{"name": "A", "components": [{"type": "Probe", "targets": [{"ref": "A"}, "A"]}]}])",
         "scenes/Bad.json › A › Probe.targets[1]: expected {\"ref\": \"Path/To/Object\"}"},
        {R"([{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "component": "Probe"}]}]}])",
         "scenes/Bad.json › A › Probe.onFire[0].method: missing"},
        {R"([{"name": "A", "positon": [0, 0, 0]}])", "scenes/Bad.json › A › positon: unknown key"},
        {R"([{"name": "A", "layer": "Nope"}])", "scenes/Bad.json › A › layer: no layer \"Nope\""},
        {R"([{"name": "A", "layer": 40}])", "scenes/Bad.json › A › layer: no layer 40"},
        {R"([{"name": "A", "layer": 4294967301}])",  // 2^32 + 5 must not wrap round to 5
         "scenes/Bad.json › A › layer: no layer 4294967301"},
        {R"([{"name": "A", "template": "Prefabs/Nope"}])",
         "scenes/Bad.json › A › template: no template 'Prefabs/Nope'"},
        {R"([{"name": "A", "components": [{"type": "Probe"}]}, {"tag": "Player"}])",
         "scenes/Bad.json › (root): an object needs a \"name\""},
        {R"([{"name": "A", "template": "Prefabs/BadTurret"}])",
         "resources/Prefabs/BadTurret.json › BadTurret/Barrel › Door.speed: expected a number"},
        {R"([{"name": "A", "overrides": {}}])",
         "scenes/Bad.json › A › overrides: overrides apply only to a template instance"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Muzzle": {"active": false}}}])",
         "scenes/Bad.json › A › overrides.Muzzle: the template has no object 'Muzzle'"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Barrel": {"Door": {"speed": 1}}}}])",
         "scenes/Bad.json › A › overrides.Barrel.Door: the template's object has no Door "
         "component"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Barrel": {"Probe": {"valu": 1}}}}])",
         "scenes/Bad.json › A › overrides.Barrel.Probe.valu: unknown field 'valu' on 'Probe'"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Barrel": {"positon": [0, 0, 0]}}}])",
         "scenes/Bad.json › A › overrides.Barrel.positon: unknown key 'positon'"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Barrel": {"scale": [1, 1]}}}])",
         "scenes/Bad.json › A › overrides.Barrel.scale: expected a list of 3 numbers"},
        {R"([{"name": "A", "template": "Prefabs/Turret", "overrides": {"Barrel": {"Probe": {"target": {"ref": "Turret"}}}}}])",
         "scenes/Bad.json › A › overrides.Barrel.Probe.target: no object 'Turret' in this file"},
    };
    for (const Case& test : cases) {
        log.Clear();
        // The log and the journal are emptied for each row, so that the counts below belong to
        // this row alone.
        Probe::Journal().clear();
        // The JSON is passed in directly; "scenes/Bad.json" serves as the source name that error
        // messages begin with.
        BuiltObjects built =
            BuildObjects(runtime, *scene, nlohmann::json::parse(test.objects), "scenes/Bad.json");
        EXPECT_FALSE(built.ok) << test.objects;
        // Exactly one line is required, so an error may not set off follow-up errors. Being an
        // ASSERT, it also protects the Lines()[0] accesses below.
        ASSERT_EQ(log.Lines().size(), 1u) << test.objects;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // A substring search, which lets the logged message carry extra text around the expected
        // part.
        EXPECT_NE(log.Lines()[0].message.find(test.expected), std::string::npos)
            << "got:  " << log.Lines()[0].message << "\nwant: " << test.expected;

        // Objects built before the error may still be in the scene at this point. They have to be
        // inactive already, so that the coming frame runs no hooks on them, and gone once that
        // frame is over.
        for (Object* root : scene->GetRootObjects()) EXPECT_FALSE(root->activeInHierarchy());
        runtime.RunFrames(1);
        EXPECT_EQ(scene->rootCount(), 0u) << test.objects;
        EXPECT_TRUE(Probe::Journal().empty()) << "no hook of a failed load runs";
    }
}

TEST_F(SceneFileTest, ObjectsNestedDeeperThanTheLimitAreOneErrorNamingTheDeepestObject) {
    // The limit is inclusive: a chain of exactly 256 levels builds, and its last object can be
    // found.
    BuiltObjects deepest = BuildObjects(runtime, *scene, Chain(256), "scenes/Deep.json");
    ASSERT_TRUE(deepest.ok) << log.Lines().front().message;
    EXPECT_NE(runtime.Find(ChainPath(256)), nullptr);

    // 257 is the first depth refused, and 20000 is far beyond it. Both must give the same message,
    // which names the object at level 256, the last one allowed, and not the child that goes too
    // deep.
    for (int levels : {257, 20000}) {
        log.Clear();
        BuiltObjects built = BuildObjects(runtime, *scene, Chain(levels), "scenes/Deep.json");
        EXPECT_FALSE(built.ok) << levels;
        ASSERT_EQ(log.Lines().size(), 1u) << levels;
        EXPECT_EQ(log.Lines()[0].message,
                  "scenes/Deep.json › " + ChainPath(256) + ": objects nest deeper than 256 levels");
    }
}

TEST_F(SceneFileTest, TemplateInstancesCountTowardsTheNestingLimit) {
    // The 255 chain objects put the Turret root at level 256 and its Barrel child at 257. Depth
    // therefore carries on from the scene into the template, while the error gives the template's
    // own file and the path inside it.
    BuildObjects(runtime, *scene, Chain(255, R"({"template": "Prefabs/Turret"})"), "scenes/D.json");
    EXPECT_EQ(log.Count("resources/Prefabs/Turret.json › Turret: objects nest deeper than 256 "
                        "levels"),
              1u);

    log.Clear();
    // Chain returns a list, whereas a template is a single root object, hence the [0]. Here the
    // template is too deep by itself, without help from a surrounding scene.
    Template deep(Chain(300)[0], "resources/Deep.json");
    Object& made = Instantiate(deep);
    EXPECT_EQ(made.transform().childCount(), 0u) << "a failed template yields an empty object";
    EXPECT_EQ(log.Count("resources/Deep.json › " + ChainPath(256) +
                        ": objects nest deeper than 256 levels"),
              1u);
}

TEST_F(SceneFileTest, AMissingOrMalformedFileIsReportedByName) {
    EXPECT_FALSE(Load("Missing"));
    EXPECT_TRUE(log.Contains("scenes/Missing.json: no such scene file"));
    EXPECT_FALSE(Load("Malformed"));
    EXPECT_TRUE(log.Contains("scenes/Malformed.json: malformed JSON"));
    // 1e400 is well-formed JSON but too large for a double. nlohmann reports that as out_of_range
    // and not as parse_error, so a loader that handled only parse errors would let the exception
    // escape.
    EXPECT_FALSE(Load("Overflow"));
    EXPECT_TRUE(
        log.Contains("scenes/Overflow.json: malformed JSON: [json.exception.out_of_range."
                     "406] number overflow parsing '1e400'"));
    // Checked once after the three failed loads, which together may not have left a single root
    // behind.
    EXPECT_EQ(scene->rootCount(), 0u);
}

TEST_F(SceneFileTest, TemplatesInASceneTakeOverridesAndExposeTheirInsides) {
    ASSERT_TRUE(Load("WithTemplate")) << log.Lines().front().message;
    Object* left = runtime.Find("Left");
    Object* plain = runtime.Find("Turret");
    ASSERT_TRUE(left && plain);
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(5, 0, 0));
    // An override sets fields of the template's own component instead of adding one.
    ASSERT_EQ(left->GetComponents<Door>().size(), 1u);
    // The override reaches Left only. The other instance keeps the speed of 3, which shows that
    // overriding does not write to the shared template.
    EXPECT_FLOAT_EQ(left->GetComponent<Door>()->speed, 9.0f);
    EXPECT_FLOAT_EQ(plain->GetComponent<Door>()->speed, 3.0f);

    // The template's references stay inside its instance...
    Object* leftBarrel = runtime.Find("Left/Barrel");
    EXPECT_EQ(left->GetComponent<Probe>()->target.get(), leftBarrel);
    EXPECT_EQ(plain->GetComponent<Probe>()->target.get(), runtime.Find("Turret/Barrel"));
    // ...while the scene reaches into an instance by its path in the scene, and back.
    EXPECT_EQ(runtime.Find("Watcher")->GetComponent<Probe>()->target.get(), leftBarrel);
    // Flag sits inside the instance and points out to Watcher, the opposite direction to the
    // reference checked just above.
    Object* flag = runtime.Find("Left/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetComponent<Probe>()->target.get(), runtime.Find("Watcher"));
}

TEST_F(SceneFileTest, OverridesChangeObjectsInsideOneTemplateInstanceByPath) {
    // Paths under "overrides" are relative to the instance root, so Barrel means Left/Barrel, and
    // Gun/Barrel passes through the template nested in Battery. Transform and object settings
    // stand beside component names in the same block.
    const char* objects = R"([
        {"name": "Watcher"},
        {"template": "Prefabs/Turret", "name": "Left", "overrides": {
            "Barrel": {"tag": "Player", "position": [0, 2, 0], "active": false,
                       "Probe": {"value": 5, "target": {"ref": "Watcher"}}}}},
        {"template": "Prefabs/Turret", "name": "Right"},
        {"template": "Nested/Battery", "overrides": {"Gun/Barrel": {"Probe": {"enabled": false}}}}
    ])";
    ASSERT_TRUE(BuildObjects(runtime, *scene, nlohmann::json::parse(objects), "scenes/O.json").ok)
        << log.Lines().front().message;

    // The override leaves this Barrel inactive. Taking it as the first child does not depend on
    // how Find treats inactive objects.
    Object& left = runtime.Find("Left")->transform().GetChild(0).object();
    EXPECT_EQ(left.tag(), "Player");
    EXPECT_EQ(left.transform().localPosition(), glm::vec3(0, 2, 0));
    EXPECT_FALSE(left.activeSelf());
    // The template's component is changed, not joined by a second one; references in an
    // override name objects of the scene file.
    ASSERT_EQ(left.GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(left.GetComponent<Probe>()->value, 5);
    EXPECT_EQ(left.GetComponent<Probe>()->target.get(), runtime.Find("Watcher"));

    // Right comes from the same template without overrides, so its Barrel must still show the
    // untouched values: Left's tag, value and target may not leak into it.
    Object& right = *runtime.Find("Right/Barrel");
    EXPECT_EQ(right.tag(), "Untagged");
    EXPECT_TRUE(right.activeSelf());
    EXPECT_EQ(right.GetComponent<Probe>()->value, 0);
    EXPECT_EQ(right.GetComponent<Probe>()->target.get(), runtime.Find("Right"));

    // A path may lead into a template placed inside the template, whose own overrides stay.
    Probe& nested = *runtime.Find("Battery/Gun/Barrel")->GetComponent<Probe>();
    // A plain Turret's Barrel has value 0, as Right shows. The 2 here comes from Battery's own
    // override and must survive the outer one, which touches only enabled.
    EXPECT_EQ(nested.value, 2);
    EXPECT_FALSE(nested.enabled());
}

}  // namespace
}  // namespace engine::test
