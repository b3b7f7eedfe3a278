#include "game/GameScriptCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "fps/look/FirstPersonLook.h"
#include "game/NpcHealthManager.h"

namespace game {
namespace {

// The centre of the world bounds of everything drawn at and below `object`; its position when
// nothing is drawn.
glm::vec3 AimPointOfDrawing(const engine::Object& object) {
    engine::Bounds all;
    for (const engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds bounds = renderer->worldBounds();
        if (bounds.empty()) continue;
        all.Encapsulate(bounds.min);
        all.Encapsulate(bounds.max);
    }
    return all.empty() ? object.transform().position() : all.center();
}

glm::vec3 TorsoOf(const NpcHealthManager& enemy) {
    if (const engine::Renderer* body = enemy.bodyMesh.get())
        return AimPointOfDrawing(body->object());
    return AimPointOfDrawing(enemy.object());
}

// The aim point on the nearest living enemy that `path` names (the enemy or a part below it).
std::optional<glm::vec3> AimPointOnEnemy(engine::Runtime& runtime, const std::string& path,
                                         const glm::vec3& eye) {
    std::optional<glm::vec3> best;
    for (const NpcHealthManager* enemy : runtime.FindObjectsOfType<NpcHealthManager>()) {
        if (!enemy->alive) continue;
        const std::string root = enemy->object().path();
        std::optional<glm::vec3> point;
        if (path == root) {
            point = TorsoOf(*enemy);
        } else if (path.starts_with(root + "/")) {
            if (const engine::Transform* part =
                    enemy->transform().Find(path.substr(root.size() + 1)))
                point = AimPointOfDrawing(part->object());
        }
        if (point && (!best || glm::distance(eye, *point) < glm::distance(eye, *best)))
            best = point;
    }
    return best;
}

// The torso of the nearest enemy that is `living`, or of the nearest body.
std::optional<glm::vec3> NearestTorso(engine::Runtime& runtime, const glm::vec3& eye, bool living) {
    std::optional<glm::vec3> best;
    for (const NpcHealthManager* enemy : runtime.FindObjectsOfType<NpcHealthManager>()) {
        if (enemy->alive != living) continue;
        glm::vec3 torso = TorsoOf(*enemy);
        if (!best || glm::distance(eye, torso) < glm::distance(eye, *best)) best = torso;
    }
    return best;
}

// [degrees] in (-180, 180].
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped - 180.0f;
}

// Turns `look` so its camera faces `point`: the yaw about the body's up axis, the pitch within the
// look's limits (a point beyond them is aimed at as far as they allow).
void TurnToward(fps::FirstPersonLook& look, const glm::vec3& eye, const glm::vec3& point) {
    glm::vec3 direction = point - eye;
    if (glm::length(direction) < 1e-4f) return;
    direction = glm::normalize(direction);
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    const float pitch = glm::degrees(std::asin(direction.y));
    look.Look(WrapDegrees(yaw - look.yaw()), pitch - look.pitch());
}

glm::vec3 EyeOf(const fps::FirstPersonLook& look) {
    if (const engine::Object* camera = look.camera.get()) return camera->transform().position();
    return look.transform().position();
}

// Where to aim from `eye`; nothing when there is no target now.
using AimPoint = std::function<std::optional<glm::vec3>(engine::Runtime&, const glm::vec3&)>;

// [seconds] shorter than any frame, longer than the script's rounding: "in the next frame".
constexpr double kNextFrame = 1e-3;

// Turns the look at the point; false when there is no look or no target.
bool AimOnce(engine::Runtime& runtime, const AimPoint& aim) {
    fps::FirstPersonLook* look = runtime.FindObjectOfType<fps::FirstPersonLook>();
    if (!look) return false;
    const glm::vec3 eye = EyeOf(*look);
    std::optional<glm::vec3> point = aim(runtime, eye);
    if (point) TurnToward(*look, eye, *point);
    return point.has_value();
}

// Re-aims at the start of every frame until `tracking` is switched off; a frame without a
// target (between kills) waits for the next one.
void KeepAiming(engine::ScriptContext& c, AimPoint aim, std::shared_ptr<bool> tracking) {
    if (!*tracking) return;
    AimOnce(c.runtime(), aim);
    c.After(kNextFrame, [aim = std::move(aim), tracking](engine::ScriptContext& later) {
        KeepAiming(later, aim, tracking);
    });
}

// Aims now; with a SECONDS argument at `secondsArgument`, keeps aiming for that long.
void Aim(engine::ScriptContext& c, const AimPoint& aim, size_t secondsArgument,
         const std::string& missing) {
    if (!c.runtime().FindObjectOfType<fps::FirstPersonLook>())
        return c.Fail("no active FirstPersonLook");
    if (!AimOnce(c.runtime(), aim)) return c.Fail(missing);
    if (c.argumentCount() <= secondsArgument) return;
    auto tracking = std::make_shared<bool>(true);
    c.After(c.Number(secondsArgument), [tracking](engine::ScriptContext&) { *tracking = false; });
    c.After(kNextFrame,
            [aim, tracking](engine::ScriptContext& later) { KeepAiming(later, aim, tracking); });
}

void AimAt(engine::ScriptContext& c) {
    std::string path = c.Text(0);
    AimPoint aim = [path](engine::Runtime& runtime, const glm::vec3& eye) {
        std::optional<glm::vec3> point = AimPointOnEnemy(runtime, path, eye);
        if (point) return point;
        if (const engine::Object* target = runtime.Find(path)) point = AimPointOfDrawing(*target);
        return point;
    };
    Aim(c, aim, 1, fmt::format("no active object or living enemy '{}' to aim at", path));
}

void AimAtEnemy(engine::ScriptContext& c) {
    AimPoint aim = [](engine::Runtime& runtime, const glm::vec3& eye) {
        return NearestTorso(runtime, eye, true);
    };
    Aim(c, aim, 0, "no living enemy to aim at");
}

void AimAtBody(engine::ScriptContext& c) {
    AimPoint aim = [](engine::Runtime& runtime, const glm::vec3& eye) {
        return NearestTorso(runtime, eye, false);
    };
    Aim(c, aim, 0, "no enemy's body to aim at");
}

// [metres above its feet] where every limb of a fallen body lies; a standing enemy's head is
// at 1.9.
constexpr float kFallenLimbHeight = 0.6f;

bool LiesOnTheFloor(const engine::Object& enemy) {
    const float feet = enemy.transform().position().y;
    std::vector<engine::Rigidbody*> limbs = enemy.GetComponentsInChildren<engine::Rigidbody>();
    return !limbs.empty() && std::all_of(limbs.begin(), limbs.end(), [feet](const auto* limb) {
        return limb->transform().position().y - feet <= kFallenLimbHeight;
    });
}

// The enemies that die from the command on; each counts once it has been seen lying on the
// floor, even if its body is removed later.
struct FallWatch {
    struct Death {
        engine::Ref<engine::Object> body;
        bool fallen = false;
    };
    std::vector<Death> deaths;
    engine::ScopedConnection connection;

    size_t CountFallen() {
        size_t fallen = 0;
        for (Death& death : deaths) {
            if (const engine::Object* body = death.body.get(); body && LiesOnTheFloor(*body))
                death.fallen = true;
            fallen += death.fallen ? 1 : 0;
        }
        return fallen;
    }
};

void ExpectRagdollsDown(engine::ScriptContext& c) {
    auto watch = std::make_shared<FallWatch>();
    watch->connection = engine::Connect(NpcHealthManager::OnNpcDied(),
                                        [raw = watch.get()](NpcHealthManager& enemy) {
                                            raw->deaths.push_back({enemy.object().ref()});
                                        });
    const size_t count = static_cast<size_t>(std::max(0.0, c.Number(0)));
    c.WaitUntil(
        [watch, count] { return watch->CountFallen() >= count; }, c.Number(2),
        fmt::format("expected {} enemies killed from here on to lie on the floor within {} s",
                    c.Text(0), c.Text(2)));
}

// Objects are looked up at each check, so one that appears later (a spawned enemy) is found.
void ExpectNear(engine::ScriptContext& c) {
    engine::Runtime* runtime = &c.runtime();
    std::string path = c.Text(0);
    std::string other = c.Text(1);
    const float metres = static_cast<float>(c.Number(2));
    c.WaitUntil(
        [runtime, path, other, metres] {
            const engine::Object* a = runtime->Find(path);
            const engine::Object* b = runtime->Find(other);
            return a && b &&
                   glm::distance(a->transform().position(), b->transform().position()) <= metres;
        },
        c.Number(4),
        fmt::format("expected '{}' within {} m of '{}' within {} s", path, c.Text(2), other,
                    c.Text(4)));
}

void RegisterGameCommands() {
    using engine::InputScript;
    using Kind = engine::ScriptParam::Kind;
    const engine::ScriptParam optionalSeconds{Kind::Seconds, "SECONDS", true};
    InputScript::RegisterCommand("aim-at", {{Kind::Text, "PATH"}, optionalSeconds}, AimAt);
    InputScript::RegisterCommand("aim-at-enemy", {optionalSeconds}, AimAtEnemy);
    InputScript::RegisterCommand("aim-at-body", {optionalSeconds}, AimAtBody);
    InputScript::RegisterCommand(
        "expect-ragdolls-down",
        {{Kind::Number, "COUNT"}, {Kind::Keyword, "within"}, {Kind::Seconds, "SECONDS"}},
        ExpectRagdollsDown);
    InputScript::RegisterCommand("expect-near",
                                 {{Kind::Text, "PATH"},
                                  {Kind::Text, "OTHER"},
                                  {Kind::Number, "METRES"},
                                  {Kind::Keyword, "within"},
                                  {Kind::Seconds, "SECONDS"}},
                                 ExpectNear);
}

}  // namespace

void RegisterScriptCommands() {
    static std::once_flag once;
    std::call_once(once, RegisterGameCommands);
}

}  // namespace game
