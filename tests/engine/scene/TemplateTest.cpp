/*
 * Covers turning a loaded Template into live objects with Instantiate. The fixture registers the
 * test components on a headless runtime and clears the static Probe journal, so the journal shows
 * just the hooks that the test's own instances ran. Instances are checked for separate internal
 * references, for the scene they join and for what remains when building fails.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        RegisterTestTypes(runtime.types());
        Probe::Journal().clear();
    }
    LogCapture log;
    Runtime runtime;
};

TEST_F(TemplateTest, EachInstanceIsAnIndependentTreeWithItsOwnInternalReferences) {
    Template* turret = runtime.resources().Load<Template>("Prefabs/Turret");
    ASSERT_NE(turret, nullptr);
    Object& first = Instantiate(*turret);
    // glm's quaternion constructor takes w first, so this is the identity rotation and only the
    // position differs from the first instance.
    Object& second = Instantiate(*turret, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));

    ASSERT_NE(&first, &second);
    Object& firstBarrel = first.transform().GetChild(0).object();
    Object& secondBarrel = second.transform().GetChild(0).object();
    EXPECT_EQ(first.GetComponent<Probe>()->target.get(), &firstBarrel);
    EXPECT_EQ(second.GetComponent<Probe>()->target.get(), &secondBarrel);
    EXPECT_EQ(second.GetComponent<Probe>()->partner.get(), secondBarrel.GetComponent<Probe>());
    EXPECT_EQ(firstBarrel.GetComponent<Probe>()->target.get(), &first);
    EXPECT_EQ(second.transform().localPosition(), glm::vec3(4, 0, 0));
    EXPECT_EQ(secondBarrel.transform().localPosition(), glm::vec3(0, 1, 0));

    // Awake runs at instantiation, once the instance's references are set.
    EXPECT_EQ(Probe::Journal(),
              (std::vector<std::string>{"Awake Turret partner=Barrel", "Awake Barrel",
                                        "Awake Turret partner=Barrel", "Awake Barrel"}));

    // Changing and then destroying the first instance must leave the second as it was, with the
    // template's speed of 3 and its own Barrel.
    first.GetComponent<Door>()->speed = 99;
    runtime.Destroy(first);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(second.GetComponent<Door>()->speed, 3.0f);
    EXPECT_EQ(second.GetComponent<Probe>()->target.get(), &secondBarrel);
}

TEST_F(TemplateTest, InstantiatingUnderAParentJoinsTheParentsScene) {
    Scene& other = runtime.CreateScene("Other");
    Object& holder = runtime.CreateObject("Holder", &other);
    // The holder lives in a scene of its own, so the result shows that the scene comes from the
    // parent.
    Object& turret =
        Instantiate(*runtime.resources().Load<Template>("Prefabs/Turret"), &holder.transform());
    EXPECT_EQ(turret.scene(), &other);
    EXPECT_EQ(turret.path(), "Holder/Turret");
}

TEST_F(TemplateTest, ATemplateThatFailsToBuildYieldsAnEmptyObjectAndOneError) {
    // Loading succeeds because the bad field is noticed only when the template is built.
    Template* broken = runtime.resources().Load<Template>("Prefabs/BadTurret");
    ASSERT_NE(broken, nullptr);
    Object& made = Instantiate(*broken);

    EXPECT_EQ(made.name(), "BadTurret");
    EXPECT_TRUE(made.components().empty());
    EXPECT_EQ(made.transform().childCount(), 0u);
    EXPECT_EQ(log.Count("resources/Prefabs/BadTurret.json › BadTurret/Barrel › Door.speed"), 1u);
    // A frame is run as well, so that a Start left over from the failed build would show in the
    // journal.
    runtime.RunFrames(1);
    EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
}  // namespace engine::test
