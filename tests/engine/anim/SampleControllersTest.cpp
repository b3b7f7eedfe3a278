/*
 * Plays the animator controllers from the source tree on hand-built figures and checks the states
 * they reach, how their clips move child objects and which methods they call. The fixture copies
 * the controllers into the test's content folder before a test builds its figure. A test then sets
 * parameters, advances time with Run, and reads back the current state, the child transforms and
 * the calls a FigureProbe recorded. Recorded calls pile up for the whole test, so a count taken
 * late includes the earlier steps.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"

namespace engine::test {
namespace {

// Stands in for the game components the sample clips call, recording each call.
class FigureProbe : public Component {
public:
    // Clip events find these methods by the registered strings, so a changed string breaks the
    // link even when the C++ method keeps its name.
    static void Reflect(TypeBuilder<FigureProbe>& type) {
        type.Name("FigureProbe")
            .Method("ApplyDamageToPlayer", &FigureProbe::ApplyDamageToPlayer, "_amount")
            .Method("PlayFootstepSounds", &FigureProbe::PlayFootstepSounds, "_index")
            .Method("PlayAttackSound", &FigureProbe::PlayAttackSound, "_index")
            .Method("PlayDeathSound", &FigureProbe::PlayDeathSound, "_index")
            .Method("PlayIdleSound", &FigureProbe::PlayIdleSound, "_index")
            .Method("SetReloading", &FigureProbe::SetReloading, "state");
    }
    // The amount becomes part of the recorded text: 5.0f is stored as "damage 5", the exact string
    // the enemy test counts.
    void ApplyDamageToPlayer(float amount) { calls.push_back(fmt::format("damage {}", amount)); }
    void PlayFootstepSounds(int) { calls.push_back("footstep"); }
    void PlayAttackSound(int) { calls.push_back("attack sound"); }
    void PlayDeathSound(int) { calls.push_back("death sound"); }
    void PlayIdleSound(int) { calls.push_back("idle sound"); }
    void SetReloading(bool state) { calls.push_back(fmt::format("reloading {}", state)); }

    // Compares whole strings, so "damage 5" does not match "damage 50", and a call that was never
    // made gives 0.
    size_t Count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> calls;
};

// The game's own controllers, on graybox figures with the children their clips name.
class SampleControllersTest : public AnimatorTest {
protected:
    SampleControllersTest() {
        runtime.types().Register<FigureProbe>();
        // The copy descends into subfolders and replaces files already present; without
        // overwrite_existing, a file of the same name would make fs::copy throw.
        fs::copy(fs::path(QUILLON_SOURCE_DIR) / "content/resources/Animators",
                 content / "resources/Animators",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The argument serves twice: "Enemy" names the root object and selects the controller
    // "Animators/Enemy".
    Animator& Character(const std::string& controller) {
        Object& root = runtime.CreateObject(controller);
        Object& body = runtime.CreateObject("Body");
        body.transform().SetParent(&root.transform(), false);
        body.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        // The arms hang from Body rather than the root, so whatever turns or lowers Body carries
        // them along.
        for (const char* arm : {"LeftArm", "RightArm"})
            runtime.CreateObject(arm).transform().SetParent(&body.transform(), false);
        root.AddComponent<FigureProbe>();
        Animator& animator = root.AddComponent<Animator>();
        animator.controller = "Animators/" + controller;
        return animator;
    }
    // Dereferences without a null check, so the animator's object must already carry a
    // FigureProbe, as those made by Character do.
    static FigureProbe& Probe(Animator& animator) {
        return *animator.object().GetComponent<FigureProbe>();
    }
    static Transform& Body(Animator& animator) { return *animator.transform().Find("Body"); }
};

TEST_F(SampleControllersTest, TheEnemyWalksChasesHitsOnceASwingAndFalls) {
    Animator& enemy = Character("Enemy");
    Run(0.5);
    EXPECT_EQ(enemy.GetCurrentStateInfo().name, "Idle");

    enemy.SetBool("Wandering", true);
    Run(1.0);
    EXPECT_EQ(enemy.GetCurrentStateInfo().name, "Walk");
    EXPECT_GE(Probe(enemy).Count("footstep"), 1u);
    // The old flag is cleared before the new one is set, so no frame runs with both on.
    enemy.SetBool("Wandering", false);
    enemy.SetBool("Chasing", true);
    Run(0.5);
    EXPECT_EQ(enemy.GetCurrentStateInfo().name, "Run");

    enemy.SetBool("Chasing", false);
    enemy.SetBool("Attacking", true);
    Run(0.2);
    ASSERT_EQ(enemy.GetCurrentStateInfo().name, "Attack");
    Run(1.8);  // two swings of 0.9 s
    // The count is exact: two swings give two hits, while an event firing twice a swing would give
    // four.
    EXPECT_EQ(Probe(enemy).Count("damage 5"), 2u);
    EXPECT_EQ(Probe(enemy).Count("attack sound"), 2u);

    // Play names the state directly, and Attacking is still true here. The last check of this test
    // therefore also shows that the flag does not pull a dead enemy back into swinging.
    enemy.Play("Death");
    Run(1.5);
    EXPECT_EQ(enemy.GetCurrentStateInfo().name, "Death");
    EXPECT_EQ(Probe(enemy).Count("death sound"), 1u);
    // Multiplying by the inverse leaves only the rotation between the two poses, so one small
    // angle covers all three axes.
    glm::quat fallen = QuatFromEuler({-90.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::degrees(glm::angle(Body(enemy).localRotation() * glm::inverse(fallen))), 0.1f);
    // Character placed Body at a height of 1.0, so the fall lowers it by 0.7.
    EXPECT_NEAR(Body(enemy).localPosition().y, 0.3f, 1e-4);
    EXPECT_EQ(Probe(enemy).Count("damage 5"), 2u) << "the dead do not swing";
}

TEST_F(SampleControllersTest, TheAllyWalksWhileMovingAndStandsOtherwise) {
    Animator& ally = Character("Ally");
    ally.SetBool("Moving", true);
    Run(0.5);
    EXPECT_EQ(ally.GetCurrentStateInfo().name, "Walk");
    ally.SetBool("Moving", false);
    Run(0.5);
    EXPECT_EQ(ally.GetCurrentStateInfo().name, "Idle");
}

// The weapon is assembled by hand because its clips move a child called Model, which Character
// does not create.
TEST_F(SampleControllersTest, TheWeaponKicksOnEachShotAndReportsItsReload) {
    Object& weapon = runtime.CreateObject("Weapon");
    runtime.CreateObject("Model").transform().SetParent(&weapon.transform(), false);
    FigureProbe& probe = weapon.AddComponent<FigureProbe>();
    Animator& animator = weapon.AddComponent<Animator>();
    animator.controller = std::string("Animators/Weapon");
    Transform& model = *weapon.transform().Find("Model");

    animator.SetTrigger("Fire");
    // Short enough to catch the recoil under way; the next run brings the total to 0.35 s, by when
    // the model must be back at rest.
    Run(0.05);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Fire");
    EXPECT_LT(model.localPosition().z, -0.01f) << "kicked back";
    Run(0.3);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle");
    EXPECT_NEAR(model.localPosition().z, 0.0f, 1e-4);

    animator.SetTrigger("Reload");
    Run(0.4);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Reload");
    // Comparing the whole list also proves that the shot before it recorded no call.
    EXPECT_EQ(probe.calls, std::vector<std::string>{"reloading true"});
    Run(1.0);
    // Order counts here: the reload must report its start first and its end second, once each.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"reloading true", "reloading false"}));
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle");

    animator.SetFloat("speed", 4.0f);
    Run(0.3);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Walk");
}

}  // namespace
}  // namespace engine::test
