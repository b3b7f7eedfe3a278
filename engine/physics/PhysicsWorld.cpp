#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <optional>

#include "engine/core/GuardedCall.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// How a collider takes part: fixed, moved by its transform (kinematic: a controller, a collider
// following its body's object, a kinematic body), or simulated.
enum class BodyKind { Static, Kinematic, KinematicRigid, Simulated };

// What a body was built from; a change rebuilds it.
struct BodyKey {
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    BodyKind kind = BodyKind::Static;
    Rigidbody* rigidbody = nullptr;  // the body whose shape this collider is
    Rigidbody* attached = nullptr;   // on this object or a parent
    // The nearest object at or above this one with an enabled Rigidbody or CharacterController:
    // colliders of one group move together and never touch or trigger each other.
    const Object* group = nullptr;
    float mass = 0.0f;
    bool trigger = false;

    bool operator==(const BodyKey&) const = default;
};

struct PhysicsBody {
    Collider* collider = nullptr;
    uint64_t order = 0;  // when the collider joined, for stable event and query order
    BodyKey key;
    int layer = 0;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Scene pose last read or written [world space, of the shape's centre].
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Simulated bodies: the poses of the last two steps, for interpolation.
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();

    bool moving() const { return key.group != nullptr; }
    bool SameGroup(const PhysicsBody& other) const {
        return key.group && key.group == other.key.group;
    }
    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
};

struct PhysicsJoint {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
};

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

const Color kColliderColour{0.2f, 1.0f, 0.3f, 1.0f};
const Color kTriggerColour{1.0f, 0.6f, 0.1f, 1.0f};

// The world pose of a collider's shape centre, and the object's scale.
struct ScenePose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

ScenePose PoseOf(const Collider& collider) {
    const Transform& transform = collider.transform();
    // A controller stays upright and unscaled whatever its object does.
    if (dynamic_cast<const CharacterController*>(&collider))
        return {transform.position() + collider.center, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)};
    glm::mat4 world = transform.localToWorldMatrix();
    glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                    glm::length(glm::vec3(world[2])));
    glm::mat3 basis(glm::vec3(world[0]) / std::max(scale.x, 1e-6f),
                    glm::vec3(world[1]) / std::max(scale.y, 1e-6f),
                    glm::vec3(world[2]) / std::max(scale.z, 1e-6f));
    return {glm::vec3(world * glm::vec4(collider.center, 1.0f)),
            glm::normalize(glm::quat_cast(basis)), scale};
}

bool SamePose(const glm::vec3& p, const glm::quat& q, const glm::vec3& p2, const glm::quat& q2) {
    return glm::all(glm::lessThan(glm::abs(p - p2), glm::vec3(1e-5f))) &&
           std::abs(glm::dot(q, q2)) > 1.0f - 1e-6f;
}

bool IsActive(const Component* component) {
    return component && component->isActiveAndEnabled();
}

// The first enabled non-trigger collider on the body's own object carries the body.
Collider* ShapeColliderOf(const Rigidbody& body) {
    for (Collider* collider : body.object().GetComponents<Collider>()) {
        if (IsActive(collider) && !collider->isTrigger &&
            !dynamic_cast<CharacterController*>(collider))
            return collider;
    }
    return nullptr;
}

BodyKey KeyOf(const Collider& collider, const glm::vec3& scale) {
    BodyKey key;
    key.shape = collider.shape();
    // Rounded, so a turning object's matrix noise does not read as a new scale.
    key.scale = glm::round(scale * 1e4f) / 1e4f;
    key.trigger = collider.isTrigger;
    Rigidbody* attached = nullptr;
    for (const Transform* at = &collider.transform(); at && !key.group; at = at->parent()) {
        attached = at->object().GetComponent<Rigidbody>();
        if (!IsActive(attached)) attached = nullptr;
        if (attached || IsActive(at->object().GetComponent<CharacterController>()))
            key.group = &at->object();
    }
    key.attached = attached;
    if (dynamic_cast<const CharacterController*>(&collider)) {
        key.kind = BodyKind::Kinematic;
        key.trigger = false;
    } else if (attached && ShapeColliderOf(*attached) == &collider) {
        key.rigidbody = attached;
        key.kind = attached->isKinematic ? BodyKind::KinematicRigid : BodyKind::Simulated;
        key.mass = attached->isKinematic ? 0.0f : std::max(attached->mass, 1e-4f);
    } else {
        key.kind = key.group ? BodyKind::Kinematic : BodyKind::Static;
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const BodyKey& key,
                                            std::unique_ptr<btTriangleMesh>& triangles) {
    const ColliderShape& shape = key.shape;
    glm::vec3 scale = glm::abs(key.scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(
                ToBt(glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(1e-3f))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(shape.radius * std::max({scale.x, scale.y, scale.z}), 1e-3f));
        case ColliderShape::Kind::Capsule: {
            int axis = int(shape.direction);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(shape.radius * across, 1e-3f);
            float cylinder = std::max(shape.height * along - 2.0f * radius, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ColliderShape::Kind::Mesh: {
            if (!shape.mesh || shape.mesh->indices.size() < 3) return nullptr;
            const Mesh& mesh = *shape.mesh;
            bool movable = key.kind == BodyKind::Simulated || key.kind == BodyKind::KinematicRigid;
            if (shape.convex || movable) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vertex& vertex : mesh.vertices)
                    hull->addPoint(ToBt(vertex.position * key.scale), false);
                hull->recalcLocalAabb();
                return hull;
            }
            triangles = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                auto at = [&](size_t k) {
                    return ToBt(mesh.vertices[mesh.indices[k]].position * key.scale);
                };
                triangles->addTriangle(at(i), at(i + 1), at(i + 2), true);
            }
            return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        }
    }
    return nullptr;
}

// Per-frame Unity-style drag (v ← v / (1 + drag·dt)) as Bullet's damping (v ← v·(1 − d)^dt).
float DampingFor(float drag, double step) {
    if (drag <= 0.0f || step <= 0.0) return 0.0f;
    double perStep = 1.0 / (1.0 + drag * step);
    return float(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

// How far the convex shape reaches from its centre along the unit `direction`.
float Extent(const btConvexShape& shape, const glm::vec3& direction) {
    btVector3 support = shape.localGetSupportingVertex(ToBt(direction));
    return glm::dot(ToGlm(support), direction);
}

PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

// Filters of the queries: layer mask, triggers, and the querying body itself.
struct QueryFilter {
    int layerMask = Physics::kAllLayers;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;
    const PhysicsBody* groupOf = nullptr;  // its group is passed over too

    bool Accepts(const btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == exclude) return false;
        const PhysicsBody* body = BodyOf(object);
        if (!body || !(layerMask & (1 << body->layer))) return false;
        if (groupOf && groupOf->SameGroup(*body)) return false;
        return triggers || !body->key.trigger;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter filter)
        : ClosestRayResultCallback(from, to), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    QueryFilter filter;
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, QueryFilter filter)
        : AllHitsRayResultCallback(from, to), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    QueryFilter filter;
};

// The nearest sweep hit against a surface the motion goes into (touching ones it leaves or
// slides along are passed over, so a shape resting on a floor can still move along it).
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter filter)
        : ClosestConvexResultCallback(from, to), filter(filter), direction((to - from)) {
        if (direction.length2() > 0) direction.normalize();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        if (normal.dot(direction) > -1e-4f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    QueryFilter filter;
    btVector3 direction;
};

// Every collision object touching or overlapping the tested one, with the deepest push that
// would separate them.
struct Contacts : btCollisionWorld::ContactResultCallback {
    Contacts(const btCollisionObject* self, QueryFilter filter) : self(self), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) return 0;
        bool selfIsA = a->getCollisionObject() == self;
        const btCollisionObject* other =
            selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        // The normal points from b to a; push `self` out of the other one.
        btVector3 out = point.m_normalWorldOnB * (selfIsA ? 1.0f : -1.0f);
        push += out * -point.getDistance();
        return 0;
    }
    const btCollisionObject* self;
    QueryFilter filter;
    std::vector<const btCollisionObject*> found;
    btVector3 push{0, 0, 0};
};

// Bullet's dispatcher, keeping the colliders of one body or controller from touching each other.
RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance) {
    Collider* collider = BodyOf(object)->collider;
    return {collider, &collider->object(), ToGlm(point), glm::normalize(ToGlm(normal)), distance};
}

// A query's segment: from the origin along the direction for the distance asked (capped, so
// an infinite one stays finite for Bullet); none for a zero direction or distance.
struct Segment {
    glm::vec3 from;
    glm::vec3 to;
    float reach;
};
std::optional<Segment> SegmentOf(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance) {
    float length = glm::length(direction);
    if (length < 1e-8f || !(maxDistance > 0.0f)) return std::nullopt;
    float reach = std::min(maxDistance, 1e6f);
    return Segment{origin, origin + direction / length * reach, reach};
}

bool OneGroup(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsBody* first = BodyOf(a);
    const PhysicsBody* second = BodyOf(b);
    return first && second && first->SameGroup(*second);
}

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return !OneGroup(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return !OneGroup(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }
};

bool IsSimulated(const btBroadphaseProxy* proxy) {
    return !static_cast<const btCollisionObject*>(proxy->m_clientObject)
                ->isStaticOrKinematicObject();
}

// Pairs one simulated proxy with every proxy whose box its box touches; the cache applies the
// layer filter and keeps each pair once.
struct PairWithSimulated : btDbvt::ICollide {
    PairWithSimulated(btDbvtBroadphase& broadphase, btDbvtProxy& proxy)
        : broadphase(broadphase), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        // Two simulated bodies find each other; the one with the lower id adds the pair.
        if (other == &proxy || (IsSimulated(other) && other->m_uniqueId < proxy.m_uniqueId)) return;
        if (broadphase.m_paircache->addOverlappingPair(&proxy, other)) ++found;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    int found = 0;
};

// Bullet's tree broadphase, looking for pairs only around simulated bodies. Two colliders that
// are each fixed or moved by code (static geometry, controllers, kinematic bodies) never push
// each other, so a pair of them would be narrow-phase work for nothing: a packed crowd of
// kinematic figures makes no pairs, and a simulated body is tested against what is near it once a
// step. Queries still see every collider.
class SimulatedPairBroadphase : public btDbvtBroadphase {
public:
    // Moving or adding a proxy searches no pairs; calculateOverlappingPairs does.
    SimulatedPairBroadphase() { m_deferedcollide = true; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType,
                                                                 userPtr, group, mask, dispatcher);
        if (IsSimulated(proxy)) m_simulated.push_back(static_cast<btDbvtProxy*>(proxy));
        return proxy;
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        std::erase(m_simulated, static_cast<btDbvtProxy*>(proxy));
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // The base pass still balances the trees, moves resting proxies to the fixed tree and
        // drops pairs whose boxes parted; with deferring off it searches no pairs itself.
        m_deferedcollide = false;
        collide(dispatcher);
        m_deferedcollide = true;
        for (btDbvtProxy* proxy : m_simulated) {
            PairWithSimulated pairing(*this, *proxy);
            for (btDbvt& set : m_sets) set.collideTV(set.m_root, proxy->leaf->volume, pairing);
            // The next clean-up looks at as many pairs as were found.
            m_newpairs += pairing.found;
        }
        performDeferredRemoval(dispatcher);
    }

private:
    std::vector<btDbvtProxy*> m_simulated;
};

class DebugLines : public btIDebugDraw {
public:
    DebugDraw* target = nullptr;
    Color color;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        target->AddLine(ToGlm(from), ToGlm(to), color);
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char* warning) override { Log::Warning("Physics: {}", warning); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl(Runtime& runtime, const std::array<uint32_t, 32>& masks)
        : runtime(runtime),
          masks(masks),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setForceUpdateAllAabbs(false);
        world.setDebugDrawer(&debugLines);
    }

    Runtime& runtime;
    std::array<uint32_t, 32> masks;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    SimulatedPairBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    DebugLines debugLines;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // in joining order
    // The built bodies of each layer, so a query for a few layers need not walk the others.
    std::array<std::vector<PhysicsBody*>, 32> onLayer;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
    uint64_t nextOrder = 1;
    int64_t syncedFrame = -1;
    double lastStep = 1.0 / 50.0;

    // Overlapping (trigger, other) pairs, sorted by the bodies' order.
    using Pair = std::pair<Collider*, Collider*>;
    std::vector<Pair> pairs;
    struct Event {
        bool enter;
        Collider* a;
        Collider* b;
    };
    std::vector<Event> events;
    bool dispatching = false;

    PhysicsBody* Find(const Collider& collider) const { return collider.m_body; }
    // The bodies on the layers of `mask` when they are under an eighth of the world: a query
    // then tests only those rather than every collider the broadphase finds near it.
    std::optional<std::vector<PhysicsBody*>> FewOnLayers(int mask) const;

    void Build(PhysicsBody& body, const ScenePose& pose);
    void Unbuild(PhysicsBody& body);
    void Refresh(PhysicsBody& body);
    void SyncFromScene();
    void SyncIfStale();
    void ApplyBodySettings(PhysicsBody& body, Rigidbody& rigidbody);
    void WriteBack(PhysicsBody& body, const btTransform& pose);
    void BuildJoints();
    // A constraint of `rigidA` (its frame `inA`) to `b`'s body at the same world `frame`, or
    // to the world when `b` is null.
    template <typename Constraint>
    std::unique_ptr<Constraint> Tie(btRigidBody& rigidA, const PhysicsBody* b,
                                    const btTransform& inA, const btTransform& frame) const {
        if (!b) return std::make_unique<Constraint>(rigidA, inA);
        return std::make_unique<Constraint>(rigidA, *b->rigid(), inA,
                                            WorldOf(*b).inverse() * frame);
    }
    void DropJointsOf(const PhysicsBody& body);
    void UpdateTriggers();
    void Dispatch();
    void Deliver(bool enter, Collider& receiver, Collider& other);
    btTransform WorldOf(const PhysicsBody& body) const { return body.object->getWorldTransform(); }
    void Place(PhysicsBody& body, const glm::vec3& position, const glm::quat& rotation);
    // Controller sweeps.
    struct SweepHit {
        bool hit = false;
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f};  // of the contact, which a rounded shape sees slanted at edges
        glm::vec3 point{0.0f};
    };
    // The normal of the surface just beside a contact point towards the capsule's axis, seen
    // from above: what the capsule stands on there.
    std::optional<glm::vec3> SurfaceBelow(const PhysicsBody& body, const glm::vec3& point,
                                          const glm::vec3& centre);
    // A step-up's drop that meets a rim above the ground the walk began on (`ground`) and at most
    // `stepOffset` over it, whose top beyond the contact is walkable: the rounded bottom rests
    // there and climbs on next frame, however short the frame's forward move was.
    bool OnStepRim(const PhysicsBody& body, const SweepHit& down, float ground, float stepOffset,
                   float walkable);
    SweepHit Sweep(const PhysicsBody& body, const glm::vec3& from, const glm::vec3& to,
                   float skin) {
        return SweepShape(body, *static_cast<const btConvexShape*>(body.shape.get()), from, to,
                          skin, nearby);
    }
    // The sweep against the `among` objects only.
    SweepHit SweepShape(const PhysicsBody& body, const btConvexShape& shape, const glm::vec3& from,
                        const glm::vec3& to, float skin,
                        const std::vector<btCollisionObject*>& among);
    SweepHit SweepDown(const PhysicsBody& body, const glm::vec3& from, float distance, float skin);
    // Fills `nearby` with what a controller may touch within `reach` [metres] of where it is.
    void FindNearby(const PhysicsBody& body, float reach);
    // Out of what overlaps the capsule, keeping `skin` from static geometry a push from something
    // moving drives it into; pushed by what moves at most `reach`, the reach of `nearby`.
    glm::vec3 Depenetrate(PhysicsBody& body, glm::vec3 position, float skin, float reach);
    // One controller Move: the stepped or flat walk across.
    glm::vec3 Walk(const PhysicsBody& body, const CharacterController& controller,
                   glm::vec3 position, const glm::vec3& motion, bool stepUp, int& flags,
                   bool& grounded, float& lifted);
    std::vector<btCollisionObject*> nearby;  // of the controller moving now
    void Slide(const PhysicsBody& body, const CharacterController& controller, glm::vec3& position,
               glm::vec3 motion, bool walls, int& flags, bool& grounded);
    QueryFilter ControllerFilter(const PhysicsBody& body) const {
        return {int(masks[size_t(body.layer)]), false, body.object.get(), &body};
    }
};

void PhysicsWorld::Impl::Build(PhysicsBody& body, const ScenePose& pose) {
    body.shape = MakeShape(body.key, body.triangles);
    if (!body.shape) body.shape = std::make_unique<btEmptyShape>();
    btTransform start = ToBt(pose.position, pose.rotation);
    const BodyKey& key = body.key;
    if (key.kind == BodyKind::Simulated || key.kind == BodyKind::KinematicRigid) {
        btVector3 inertia(0, 0, 0);
        if (key.mass > 0) body.shape->calculateLocalInertia(key.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(key.mass, nullptr, body.shape.get(), inertia);
        info.m_startWorldTransform = start;
        body.object = std::make_unique<btRigidBody>(info);
        if (key.kind == BodyKind::KinematicRigid) {
            body.object->setCollisionFlags(body.object->getCollisionFlags() |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
            body.object->setActivationState(DISABLE_DEACTIVATION);
        }
        key.rigidbody->m_body = &body;
    } else {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionShape(body.shape.get());
        body.object->setWorldTransform(start);
        if (key.kind == BodyKind::Kinematic) {
            body.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body.object->setActivationState(ISLAND_SLEEPING);
        }
    }
    if (key.trigger)
        body.object->setCollisionFlags(body.object->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body.object->setUserPointer(&body);
    body.layer = std::clamp(body.collider->object().layer(), 0, 31);
    onLayer[size_t(body.layer)].push_back(&body);
    int group = int(1u << body.layer), mask = int(masks[size_t(body.layer)]);
    if (btRigidBody* rigid = body.rigid()) {
        world.addRigidBody(rigid, group, mask);
        ApplyBodySettings(body, *key.rigidbody);
    } else {
        world.addCollisionObject(body.object.get(), group, mask);
    }
    world.updateSingleAabb(body.object.get());
    body.position = pose.position;
    body.rotation = pose.rotation;
    body.previous = body.current = start;
}

void PhysicsWorld::Impl::Unbuild(PhysicsBody& body) {
    DropJointsOf(body);
    if (!body.object) return;
    std::erase(onLayer[size_t(body.layer)], &body);
    if (btRigidBody* rigid = body.rigid())
        world.removeRigidBody(rigid);
    else
        world.removeCollisionObject(body.object.get());
    if (body.key.rigidbody && body.key.rigidbody->m_body == &body)
        body.key.rigidbody->m_body = nullptr;
    body.object.reset();
    body.shape.reset();
    body.triangles.reset();
}

void PhysicsWorld::Impl::Refresh(PhysicsBody& body) {
    ScenePose pose = PoseOf(*body.collider);
    BodyKey key = KeyOf(*body.collider, pose.scale);
    if (!(key == body.key) || !body.object) {
        // A body that stays simulated keeps its motion through the rebuild.
        btRigidBody* before = body.object ? body.rigid() : nullptr;
        btVector3 linear = before ? before->getLinearVelocity() : btVector3(0, 0, 0);
        btVector3 angular = before ? before->getAngularVelocity() : btVector3(0, 0, 0);
        Unbuild(body);
        body.key = key;
        Build(body, pose);
        if (key.kind == BodyKind::Simulated) {
            body.rigid()->setLinearVelocity(linear);
            body.rigid()->setAngularVelocity(angular);
        }
        return;
    }
    int layer = std::clamp(body.collider->object().layer(), 0, 31);
    if (layer != body.layer) {
        std::erase(onLayer[size_t(body.layer)], &body);
        onLayer[size_t(layer)].push_back(&body);
        body.layer = layer;
        btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = int(1u << layer);
        proxy->m_collisionFilterMask = int(masks[size_t(layer)]);
    }
    if (body.key.kind == BodyKind::Simulated) {
        // Moved by code since the last step: the body jumps there.
        if (!SamePose(pose.position, pose.rotation, body.position, body.rotation)) {
            btTransform jumped = ToBt(pose.position, pose.rotation);
            body.object->setWorldTransform(jumped);
            body.rigid()->setInterpolationWorldTransform(jumped);
            body.object->activate(true);
            body.previous = body.current = jumped;
            body.position = pose.position;
            body.rotation = pose.rotation;
            world.updateSingleAabb(body.object.get());
        }
        return;
    }
    if (!SamePose(pose.position, pose.rotation, body.position, body.rotation))
        Place(body, pose.position, pose.rotation);
}

void PhysicsWorld::Impl::Place(PhysicsBody& body, const glm::vec3& position,
                               const glm::quat& rotation) {
    btTransform placed = ToBt(position, rotation);
    body.object->setWorldTransform(placed);
    if (btRigidBody* rigid = body.rigid()) rigid->setInterpolationWorldTransform(placed);
    body.position = position;
    body.rotation = rotation;
    world.updateSingleAabb(body.object.get());
}

std::optional<std::vector<PhysicsBody*>> PhysicsWorld::Impl::FewOnLayers(int mask) const {
    size_t count = 0;
    for (size_t layer = 0; layer < onLayer.size(); ++layer)
        if (mask & (1 << layer)) count += onLayer[layer].size();
    if (count * 8 >= bodies.size()) return std::nullopt;
    std::vector<PhysicsBody*> few;
    few.reserve(count);
    for (size_t layer = 0; layer < onLayer.size(); ++layer)
        if (mask & (1 << layer))
            few.insert(few.end(), onLayer[layer].begin(), onLayer[layer].end());
    return few;
}

void PhysicsWorld::Impl::SyncFromScene() {
    // Refresh may rebuild; the list itself does not change here.
    for (auto& body : bodies) Refresh(*body);
    BuildJoints();
    syncedFrame = runtime.time().frameCount();
}

void PhysicsWorld::Impl::SyncIfStale() {
    if (syncedFrame != runtime.time().frameCount()) SyncFromScene();
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsBody& body, Rigidbody& rigidbody) {
    btRigidBody* rigid = body.rigid();
    rigid->setDamping(DampingFor(rigidbody.drag, lastStep),
                      DampingFor(rigidbody.angularDrag, lastStep));
    const RigidbodyConstraints& frozen = rigidbody.constraints;
    rigid->setLinearFactor(btVector3(frozen.freezePositionX ? 0 : 1, frozen.freezePositionY ? 0 : 1,
                                     frozen.freezePositionZ ? 0 : 1));
    rigid->setAngularFactor(btVector3(frozen.freezeRotationX ? 0 : 1,
                                      frozen.freezeRotationY ? 0 : 1,
                                      frozen.freezeRotationZ ? 0 : 1));
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    glm::vec3 gravity = rigidbody.useGravity ? runtime.physics().gravity : glm::vec3(0.0f);
    rigid->setGravity(ToBt(gravity));
}

void PhysicsWorld::Impl::WriteBack(PhysicsBody& body, const btTransform& pose) {
    Collider& collider = *body.collider;
    glm::quat rotation = ToGlm(pose.getRotation());
    glm::vec3 centre = ToGlm(pose.getOrigin());
    Transform& transform = collider.transform();
    transform.SetRotation(rotation);
    // The body's origin is the shape's centre; the object sits `center` (scaled) away from it.
    transform.SetPosition(centre - rotation * (collider.center * body.key.scale));
    body.position = centre;
    body.rotation = rotation;
}

void PhysicsWorld::Impl::BuildJoints() {
    for (auto& entry : joints) {
        if (entry->constraint) continue;
        Joint& joint = *entry->joint;
        Rigidbody* connected = joint.connectedBody.get();
        PhysicsBody* b = connected ? connected->m_body : nullptr;
        // Checked first, so joints waiting for their bodies (a living enemy's limbs) cost no
        // component search each step.
        if (connected && !b) continue;
        Rigidbody* own = joint.object().GetComponent<Rigidbody>();
        PhysicsBody* a = own ? own->m_body : nullptr;
        if (!a) continue;
        // One world frame at the anchor; the hinge turns about its Z, the cone twists about X.
        bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
        glm::vec3 axis = joint.transform().rotation() * glm::normalize(joint.axis);
        glm::vec3 other = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        glm::vec3 side = glm::normalize(glm::cross(other, axis));
        glm::vec3 up = glm::cross(axis, side);
        glm::mat3 basis = hinge ? glm::mat3(side, up, axis) : glm::mat3(axis, side, up);
        btTransform frame = ToBt(joint.transform().TransformPoint(joint.anchor),
                                 glm::normalize(glm::quat_cast(basis)));
        btRigidBody& rigidA = *a->rigid();
        btTransform inA = WorldOf(*a).inverse() * frame;
        if (auto* hingeJoint = dynamic_cast<HingeJoint*>(&joint)) {
            auto made = Tie<btHingeConstraint>(rigidA, b, inA, frame);
            if (hingeJoint->useLimits)
                made->setLimit(glm::radians(hingeJoint->minAngle),
                               glm::radians(hingeJoint->maxAngle));
            entry->constraint = std::move(made);
        } else if (auto* cone = dynamic_cast<CharacterJoint*>(&joint)) {
            auto made = Tie<btConeTwistConstraint>(rigidA, b, inA, frame);
            made->setLimit(glm::radians(cone->swing1Limit), glm::radians(cone->swing2Limit),
                           glm::radians(cone->twistLimit));
            entry->constraint = std::move(made);
        } else {
            continue;
        }
        entry->a = a;
        entry->b = b;
        world.addConstraint(entry->constraint.get(), true);
    }
}

void PhysicsWorld::Impl::DropJointsOf(const PhysicsBody& body) {
    for (auto& entry : joints) {
        if (!entry->constraint || (entry->a != &body && entry->b != &body)) continue;
        world.removeConstraint(entry->constraint.get());
        entry->constraint.reset();
        entry->a = entry->b = nullptr;
    }
}

void PhysicsWorld::Impl::UpdateTriggers() {
    std::vector<Pair> now;
    for (auto& body : bodies) {
        if (!body->key.trigger || !body->object) continue;
        QueryFilter filter{int(masks[size_t(body->layer)]), true, body->object.get(), body.get()};
        Contacts contacts(body->object.get(), filter);
        contacts.m_collisionFilterGroup = int(1u << body->layer);
        contacts.m_collisionFilterMask = int(masks[size_t(body->layer)]);
        world.contactTest(body->object.get(), contacts);
        for (const btCollisionObject* touched : contacts.found) {
            PhysicsBody* other = BodyOf(touched);
            // Two static colliders never report each other; two triggers report once.
            if (!body->moving() && !other->moving()) continue;
            if (other->key.trigger && other->order < body->order) continue;
            now.emplace_back(body->collider, other->collider);
        }
    }
    // Every collider of a pair is in the world: leaving it dropped its pairs.
    auto byOrder = [](const Pair& x, const Pair& y) {
        return std::pair(x.first->m_body->order, x.second->m_body->order) <
               std::pair(y.first->m_body->order, y.second->m_body->order);
    };
    std::sort(now.begin(), now.end(), byOrder);
    now.erase(std::unique(now.begin(), now.end()), now.end());
    for (const Pair& pair : pairs) {
        if (!std::binary_search(now.begin(), now.end(), pair, byOrder))
            events.push_back({false, pair.first, pair.second});
    }
    for (const Pair& pair : now) {
        if (!std::binary_search(pairs.begin(), pairs.end(), pair, byOrder))
            events.push_back({true, pair.first, pair.second});
    }
    pairs = std::move(now);
    Dispatch();
}

void PhysicsWorld::Impl::Dispatch() {
    // Hooks may disable colliders, which queues more events: those run in this same loop.
    if (dispatching) return;
    dispatching = true;
    for (size_t i = 0; i < events.size(); ++i) {
        Event event = events[i];
        Deliver(event.enter, *event.a, *event.b);
        Deliver(event.enter, *event.b, *event.a);
    }
    events.clear();
    dispatching = false;
}

void PhysicsWorld::Impl::Deliver(bool enter, Collider& receiver, Collider& other) {
    std::vector<Object*> targets{&receiver.object()};
    if (Rigidbody* body = receiver.attachedRigidbody(); body && &body->object() != targets[0])
        targets.push_back(&body->object());
    for (Object* target : targets) {
        std::vector<Handle> components;
        for (const auto& component : target->components())
            components.push_back(component->handle());
        for (Handle handle : components) {
            auto* component = dynamic_cast<Component*>(runtime.instances().Resolve(handle));
            if (!component || !component->isActiveAndEnabled()) continue;
            GuardedCall(
                enter ? "OnTriggerEnter" : "OnTriggerExit", [&] { return component->path(); },
                [&] {
                    if (enter)
                        component->OnTriggerEnter(other);
                    else
                        component->OnTriggerExit(other);
                });
        }
    }
}

PhysicsWorld::Impl::SweepHit PhysicsWorld::Impl::SweepDown(const PhysicsBody& body,
                                                           const glm::vec3& from, float distance,
                                                           float skin) {
    // Straight down, only the capsule's bottom sphere can meet anything first, and a sphere
    // casts in half the time.
    const auto& capsule = static_cast<const btCapsuleShape&>(*body.shape);
    btSphereShape feet(capsule.getRadius());
    glm::vec3 offset(0.0f, capsule.getHalfHeight(), 0.0f);
    SweepHit hit = SweepShape(body, feet, from - offset,
                              from - offset - glm::vec3(0.0f, distance, 0.0f), skin, nearby);
    hit.position += offset;
    return hit;
}

PhysicsWorld::Impl::SweepHit PhysicsWorld::Impl::SweepShape(
    const PhysicsBody& body, const btConvexShape& castShape, const glm::vec3& from,
    const glm::vec3& to, float skin, const std::vector<btCollisionObject*>& among) {
    const btConvexShape* shape = &castShape;
    SweepHit result;
    glm::vec3 motion = to - from;
    float length = glm::length(motion);
    if (length < 1e-6f) {
        result.position = from;
        return result;
    }
    // Swept `skin` further than asked, so a surface closer than that to the end counts as
    // touched (ground under a capsule resting a skin above it).
    glm::vec3 direction = motion / length;
    btTransform start = ToBt(from, glm::quat(1, 0, 0, 0));
    btTransform end = ToBt(to + direction * skin, glm::quat(1, 0, 0, 0));
    ClosestSweep sweep(start.getOrigin(), end.getOrigin(), ControllerFilter(body));
    btVector3 low, high, endLow, endHigh;
    shape->getAabb(start, low, high);
    shape->getAabb(end, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);
    for (btCollisionObject* other : among) {
        const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        btCollisionWorld::objectQuerySingle(shape, start, end, other, other->getCollisionShape(),
                                            other->getWorldTransform(), sweep, 0);
    }
    if (!sweep.hasHit()) {
        result.position = to;
        return result;
    }
    // Bullet's cast stops within a tolerance of the surface; measure the gap to the plane hit
    // and stop exactly `skin` short of it, backing off a little when already closer.
    glm::vec3 normal = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
    float into = std::max(-glm::dot(direction, normal), 1e-3f);
    float swept = float(sweep.m_closestHitFraction) * (length + skin);
    glm::vec3 reached = from + direction * swept;
    float gap = glm::dot(reached - ToGlm(sweep.m_hitPointWorld), normal) - Extent(*shape, -normal);
    float travel = swept + (gap - skin) / into;
    result.hit = true;
    result.normal = normal;
    result.point = ToGlm(sweep.m_hitPointWorld);
    result.position = from + direction * std::clamp(travel, -skin, length);
    return result;
}

void PhysicsWorld::Impl::FindNearby(const PhysicsBody& body, float reach) {
    struct Collect : btBroadphaseAabbCallback {
        QueryFilter filter;
        std::vector<btCollisionObject*>* found;
        bool process(const btBroadphaseProxy* proxy) override {
            if (filter.Accepts(proxy))
                found->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    collect.filter = ControllerFilter(body);
    collect.found = &nearby;
    nearby.clear();
    btVector3 low, high;
    body.shape->getAabb(body.object->getWorldTransform(), low, high);
    btVector3 margin(reach, reach, reach);
    broadphase.aabbTest(low - margin, high + margin, collect);
}

glm::vec3 PhysicsWorld::Impl::Depenetrate(PhysicsBody& body, glm::vec3 position, float skin,
                                          float reach) {
    std::vector<btCollisionObject*> fixed;
    for (btCollisionObject* other : nearby)
        if (BodyOf(other)->key.kind == BodyKind::Static) fixed.push_back(other);
    const auto& shape = *static_cast<const btConvexShape*>(body.shape.get());
    for (int round = 0; round < 4; ++round) {
        Place(body, position, glm::quat(1, 0, 0, 0));
        // Static geometry pushes the capsule straight out. The pushes of what moves (a crowd of
        // controllers piling in) add up to more than a thin wall is thick, so they are swept.
        Contacts byStatic(body.object.get(), ControllerFilter(body));
        Contacts byMoving(body.object.get(), ControllerFilter(body));
        btVector3 low, high;
        body.shape->getAabb(body.object->getWorldTransform(), low, high);
        for (btCollisionObject* other : nearby) {
            const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
            bool isStatic = BodyOf(other)->key.kind == BodyKind::Static;
            if (TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax))
                world.contactPairTest(body.object.get(), other, isStatic ? byStatic : byMoving);
        }
        if (byStatic.push.length2() + byMoving.push.length2() < 1e-8f) break;
        position += ToGlm(byStatic.push);
        glm::vec3 shove = ToGlm(byMoving.push);
        float length = glm::length(shove);
        if (length < 1e-4f || reach <= skin) continue;
        shove *= std::min(1.0f, (reach - skin) / length);
        reach -= glm::length(shove);
        position = SweepShape(body, shape, position, position + shove, skin, fixed).position;
    }
    return position;
}

void PhysicsWorld::Impl::Slide(const PhysicsBody& body, const CharacterController& controller,
                               glm::vec3& position, glm::vec3 motion, bool walls, int& flags,
                               bool& grounded) {
    float walkable = std::cos(glm::radians(controller.slopeLimit));
    for (int round = 0; round < 4 && glm::length(motion) > 1e-5f; ++round) {
        glm::vec3 target = position + motion;
        SweepHit hit = Sweep(body, position, target, controller.skinWidth);
        position = hit.position;
        if (!hit.hit) return;
        glm::vec3 normal = hit.normal;
        // Walking, a slanted contact is a ramp only when the surface there is one: the rim of a
        // ledge looks slanted to the rounded capsule too.
        bool ramp = normal.y >= walkable;
        if (ramp && walls) {
            std::optional<glm::vec3> surface = SurfaceBelow(body, hit.point, position);
            ramp = surface && surface->y >= walkable;
        }
        if (ramp) {
            // Walkable ground ends a downward slide; walking, it is climbed like a ramp.
            if (!walls) {
                grounded = true;
                flags |= kCollidedBelow;
                return;
            }
        } else if (normal.y < -0.1f) {
            flags |= kCollidedAbove;
        } else if (walls) {
            // A wall or a step's edge only turns the walk aside; it never lifts the capsule.
            flags |= kCollidedSides;
            normal.y = 0.0f;
            if (glm::length(normal) < 1e-4f) return;
            normal = glm::normalize(normal);
        }
        glm::vec3 rest = target - position;
        motion = rest - glm::dot(rest, normal) * normal;
    }
}

std::optional<glm::vec3> PhysicsWorld::Impl::SurfaceBelow(const PhysicsBody& body,
                                                          const glm::vec3& point,
                                                          const glm::vec3& centre) {
    glm::vec3 inward(centre.x - point.x, 0.0f, centre.z - point.z);
    if (glm::length(inward) > 1e-5f) inward = glm::normalize(inward) * 0.02f;
    btVector3 from = ToBt(point + inward + glm::vec3(0, 0.05f, 0));
    btVector3 to = ToBt(point + inward - glm::vec3(0, 0.1f, 0));
    ClosestRay ray(from, to, ControllerFilter(body));
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return glm::normalize(ToGlm(ray.m_hitNormalWorld));
}

bool PhysicsWorld::Impl::OnStepRim(const PhysicsBody& body, const SweepHit& down, float ground,
                                   float stepOffset, float walkable) {
    float rise = down.point.y - ground;
    if (rise <= 0.01f || rise > stepOffset + 1e-3f) return false;
    glm::vec3 beyond = 2.0f * down.point - down.position;
    std::optional<glm::vec3> top = SurfaceBelow(body, down.point, beyond);
    return top && top->y >= walkable;
}

glm::vec3 PhysicsWorld::Impl::Walk(const PhysicsBody& body, const CharacterController& controller,
                                   glm::vec3 position, const glm::vec3& motion, bool stepUp,
                                   int& flags, bool& grounded, float& lifted) {
    // Up by the step height (when stepping) and any upward motion, then across; the caller
    // drops by as much again plus any downward motion, so a ledge lower than the step is
    // climbed.
    float step = stepUp ? controller.stepOffset : 0.0f;
    float rise = std::max(motion.y, 0.0f);
    if (step + rise > 0.0f) {
        SweepHit up =
            Sweep(body, position, position + glm::vec3(0, step + rise, 0), controller.skinWidth);
        if (up.hit && rise > 0.0f) flags |= kCollidedAbove;
        lifted = std::min(up.position.y - position.y, step);
        position = up.position;
    }
    Slide(body, controller, position, glm::vec3(motion.x, 0.0f, motion.z), true, flags, grounded);
    return position;
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime, const std::array<uint32_t, 32>& collisionMasks)
    : m_impl(std::make_unique<Impl>(runtime, collisionMasks)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& joint : m_impl->joints) {
        if (joint->constraint) m_impl->world.removeConstraint(joint->constraint.get());
        joint->joint->m_joint = nullptr;
    }
    for (auto& body : m_impl->bodies) {
        m_impl->Unbuild(*body);
        body->collider->m_body = nullptr;
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_impl->masks[size_t(a)] >> b) & 1u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers are 0…31, not {} and {}", a, b);
        return;
    }
    auto set = [&](int row, int column) {
        uint32_t bit = 1u << column;
        m_impl->masks[size_t(row)] =
            ignore ? m_impl->masks[size_t(row)] & ~bit : m_impl->masks[size_t(row)] | bit;
    };
    set(a, b);
    set(b, a);
    for (auto& body : m_impl->bodies) {
        if (body->object)
            body->object->getBroadphaseHandle()->m_collisionFilterMask =
                int(m_impl->masks[size_t(body->layer)]);
    }
}

size_t PhysicsWorld::colliderCount() const {
    return m_impl->bodies.size();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_body) return;
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->order = m_impl->nextOrder++;
    collider.m_body = body.get();
    ScenePose pose = PoseOf(collider);
    body->key = KeyOf(collider, pose.scale);
    m_impl->Build(*body, pose);
    m_impl->bodies.push_back(std::move(body));
    // A new shape on a body's object may take over as that body's shape.
    if (Rigidbody* attached = collider.attachedRigidbody()) BodyChanged(*attached);
}

void PhysicsWorld::Remove(Collider& collider) {
    PhysicsBody* body = collider.m_body;
    if (!body) return;
    Rigidbody* attached = body->key.attached;
    m_impl->Unbuild(*body);
    collider.m_body = nullptr;
    std::erase_if(m_impl->bodies, [&](const auto& entry) { return entry.get() == body; });
    std::erase_if(m_impl->pairs, [&](const Impl::Pair& pair) {
        if (pair.first != &collider && pair.second != &collider) return false;
        m_impl->events.push_back({false, pair.first, pair.second});
        return true;
    });
    if (attached && attached->isActiveAndEnabled()) BodyChanged(*attached);
    m_impl->Dispatch();
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
    for (auto& body : m_impl->bodies) {
        Collider& collider = *body->collider;
        if (body->key.attached == &rigidbody || body->key.rigidbody == &rigidbody ||
            collider.transform().IsChildOf(rigidbody.transform()) ||
            &collider.object() == &rigidbody.object())
            m_impl->Refresh(*body);
    }
}

void PhysicsWorld::Add(Joint& joint) {
    if (joint.m_joint) return;
    auto entry = std::make_unique<PhysicsJoint>();
    entry->joint = &joint;
    joint.m_joint = entry.get();
    m_impl->joints.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Joint& joint) {
    PhysicsJoint* entry = joint.m_joint;
    if (!entry) return;
    if (entry->constraint) m_impl->world.removeConstraint(entry->constraint.get());
    joint.m_joint = nullptr;
    std::erase_if(m_impl->joints, [&](const auto& candidate) { return candidate.get() == entry; });
}

void PhysicsWorld::Step(double seconds) {
    Impl& impl = *m_impl;
    impl.lastStep = seconds;
    impl.SyncFromScene();
    for (auto& body : impl.bodies) {
        if (body->key.kind != BodyKind::Simulated) continue;
        Rigidbody& rigidbody = *body->key.rigidbody;
        btRigidBody* rigid = body->rigid();
        impl.ApplyBodySettings(*body, rigidbody);
        if (rigidbody.m_pendingForce != glm::vec3(0.0f)) {
            rigid->applyCentralForce(ToBt(rigidbody.m_pendingForce));
            rigid->activate(true);
        }
        if (rigidbody.m_pendingVelocity != glm::vec3(0.0f)) {
            // As an impulse, so frozen axes stay frozen.
            rigid->applyCentralImpulse(ToBt(rigidbody.m_pendingVelocity) * body->key.mass);
            rigid->activate(true);
        }
        rigidbody.m_pendingForce = rigidbody.m_pendingVelocity = glm::vec3(0.0f);
    }
    impl.world.stepSimulation(btScalar(seconds), 0, btScalar(seconds));
    for (auto& body : impl.bodies) {
        if (body->key.kind != BodyKind::Simulated) continue;
        body->previous = body->current;
        body->current = body->object->getWorldTransform();
        impl.WriteBack(*body, body->current);
    }
    impl.UpdateTriggers();
}

void PhysicsWorld::Interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& body : m_impl->bodies) {
        if (body->key.kind != BodyKind::Simulated || !body->key.rigidbody->interpolate) continue;
        btTransform between;
        between.setOrigin(body->previous.getOrigin().lerp(body->current.getOrigin(), alpha));
        between.setRotation(body->previous.getRotation().slerp(body->current.getRotation(), alpha));
        m_impl->WriteBack(*body, between);
    }
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    std::optional<Segment> segment = SegmentOf(origin, direction, maxDistance);
    if (!segment) return false;
    m_impl->SyncIfStale();
    btVector3 from = ToBt(segment->from), to = ToBt(segment->to);
    ClosestRay ray(from, to, {layerMask, HitsTriggers(triggers), nullptr});
    m_impl->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit)
        *hit = MakeHit(ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                       ray.m_closestHitFraction * segment->reach);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    std::optional<Segment> segment = SegmentOf(origin, direction, maxDistance);
    if (!segment) return hits;
    m_impl->SyncIfStale();
    btVector3 from = ToBt(segment->from), to = ToBt(segment->to);
    AllRays rays(from, to, {layerMask, HitsTriggers(triggers), nullptr});
    m_impl->world.rayTest(from, to, rays);
    for (int i = 0; i < rays.m_collisionObjects.size(); ++i) {
        RaycastHit hit = MakeHit(rays.m_collisionObjects[i], rays.m_hitPointWorld[i],
                                 rays.m_hitNormalWorld[i], rays.m_hitFractions[i] * segment->reach);
        // A mesh reports each triangle crossed; keep its nearest.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& seen) {
            return seen.collider == hit.collider;
        });
        if (same == hits.end())
            hits.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              RaycastHit* hit) {
    std::optional<Segment> segment = SegmentOf(origin, direction, maxDistance);
    if (!segment || !(radius > 0.0f)) return false;
    m_impl->SyncIfStale();
    btSphereShape sphere(radius);
    btTransform from = ToBt(segment->from, glm::quat(1, 0, 0, 0));
    btTransform to = ToBt(segment->to, glm::quat(1, 0, 0, 0));
    ClosestSweep sweep(from.getOrigin(), to.getOrigin(),
                       {layerMask, HitsTriggers(triggers), nullptr});
    m_impl->world.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return false;
    if (hit)
        *hit = MakeHit(sweep.m_hitCollisionObject, sweep.m_hitPointWorld, sweep.m_hitNormalWorld,
                       sweep.m_closestHitFraction * segment->reach);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (!(radius > 0.0f)) return found;
    m_impl->SyncIfStale();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
    QueryFilter filter{layerMask, HitsTriggers(triggers), &probe};
    Contacts contacts(&probe, filter);
    if (auto few = m_impl->FewOnLayers(layerMask)) {
        btVector3 low, high;
        sphere.getAabb(probe.getWorldTransform(), low, high);
        for (PhysicsBody* body : *few) {
            const btBroadphaseProxy* proxy = body->object->getBroadphaseHandle();
            if (filter.Accepts(proxy) &&
                TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax))
                m_impl->world.contactPairTest(&probe, body->object.get(), contacts);
        }
    } else {
        m_impl->world.contactTest(&probe, contacts);
    }
    std::vector<PhysicsBody*> bodies;
    for (const btCollisionObject* object : contacts.found) bodies.push_back(BodyOf(object));
    std::sort(bodies.begin(), bodies.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->order < b->order; });
    for (PhysicsBody* body : bodies) found.push_back(body->collider);
    return found;
}

int PhysicsWorld::Move(CharacterController& controller, const glm::vec3& motion, bool& grounded) {
    Transform& transform = controller.transform();
    PhysicsBody* body = controller.m_body;
    if (!body || !body->object) {
        transform.SetPosition(transform.position() + motion);
        grounded = false;
        return kCollidedNone;
    }
    Impl& impl = *m_impl;
    impl.SyncIfStale();
    impl.Refresh(*body);
    // Standing on anything, even too steep, may step: a capsule resting on a ledge's rim has
    // its feet on a slanted edge.
    bool mayStep = grounded || (controller.collisionFlags() & kCollidedBelow);
    grounded = false;
    int flags = kCollidedNone;
    float skin = controller.skinWidth;
    glm::vec3 across(motion.x, 0.0f, motion.z);
    float reach = glm::length(motion) + controller.stepOffset + 2.0f * skin;
    impl.FindNearby(*body, reach);
    glm::vec3 position = impl.Depenetrate(*body, body->position, skin, reach);
    const auto& capsule = static_cast<const btCapsuleShape&>(*body->shape);
    float ground = position.y - capsule.getHalfHeight() - capsule.getRadius() - skin;

    // Across at the feet's height first; only when that meets a wall or a ledge, again lifted
    // by the step height, and the one that went farther along the walk counts.
    float lifted = 0.0f;
    glm::vec3 walked =
        impl.Walk(*body, controller, position, motion, false, flags, grounded, lifted);
    glm::vec3 flatWalked = walked;
    int flatFlags = flags;
    if ((flags & kCollidedSides) && mayStep && glm::length(across) > 1e-6f) {
        int steppedFlags = kCollidedNone;
        float steppedLift = 0.0f;
        glm::vec3 stepped = impl.Walk(*body, controller, position, motion, true, steppedFlags,
                                      grounded, steppedLift);
        // Measured along the walk: backing off to the skin against a riser is no progress.
        glm::vec3 heading = glm::normalize(across);
        auto distance = [&](const glm::vec3& at) {
            return glm::dot(glm::vec3(at.x - position.x, 0.0f, at.z - position.z), heading);
        };
        if (distance(stepped) > distance(walked) + 1e-4f) {
            walked = stepped;
            flags = steppedFlags;
            lifted = steppedLift;
        }
    }
    auto land = [&](glm::vec3 at, float lift, int& landedFlags) {
        float drop = lift + std::max(-motion.y, 0.0f);
        grounded = false;
        if (drop <= 0.0f) return at;
        glm::vec3 target = at - glm::vec3(0, drop, 0);
        Impl::SweepHit down = impl.SweepDown(*body, at, drop, skin);
        at = down.position;
        if (!down.hit) return at;
        landedFlags |= kCollidedBelow;
        float walkable = std::cos(glm::radians(controller.slopeLimit));
        // Resting on a ledge's rim the capsule meets a slanted contact; the ledge's top is
        // what it stands on.
        std::optional<glm::vec3> surface =
            down.normal.y >= walkable ? std::nullopt : impl.SurfaceBelow(*body, down.point, at);
        bool onRim =
            lift > 0.0f && impl.OnStepRim(*body, down, ground, controller.stepOffset, walkable);
        if (down.normal.y >= walkable || (surface && surface->y >= walkable) || onRim) {
            grounded = true;
        } else {
            // Too steep to stand on: what is left of the fall runs down the slope.
            glm::vec3 rest = target - at;
            glm::vec3 slide = rest - glm::dot(rest, down.normal) * down.normal;
            impl.Slide(*body, controller, at, slide, false, landedFlags, grounded);
        }
        return at;
    };
    position = land(walked, lifted, flags);
    // A step that lands on nothing to stand on is no step: sliding off a rim higher than the
    // step would leave the capsule in the air above the ground, from where it could step again.
    if (lifted > 0.0f && !grounded) {
        flags = flatFlags;
        position = land(flatWalked, 0.0f, flags);
    }
    impl.Place(*body, position, glm::quat(1, 0, 0, 0));
    transform.SetPosition(position - controller.center);
    return flags;
}

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& rigidbody) const {
    if (!rigidbody.m_body || !rigidbody.m_body->rigid()) return glm::vec3(0.0f);
    return ToGlm(rigidbody.m_body->rigid()->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rigidbody, const glm::vec3& velocity) {
    if (!rigidbody.m_body || rigidbody.isKinematic) return;
    rigidbody.m_body->rigid()->setLinearVelocity(ToBt(velocity));
    rigidbody.m_body->object->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rigidbody) const {
    if (!rigidbody.m_body || !rigidbody.m_body->rigid()) return glm::vec3(0.0f);
    return ToGlm(rigidbody.m_body->rigid()->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rigidbody, const glm::vec3& velocity) {
    if (!rigidbody.m_body || rigidbody.isKinematic) return;
    rigidbody.m_body->rigid()->setAngularVelocity(ToBt(velocity));
    rigidbody.m_body->object->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rigidbody) const {
    return rigidbody.m_body && rigidbody.m_body->object->getActivationState() == ISLAND_SLEEPING;
}

std::vector<StaticGeometry> PhysicsWorld::StaticColliderGeometry() {
    m_impl->SyncIfStale();
    std::vector<StaticGeometry> geometry;
    for (auto& body : m_impl->bodies) {
        if (body->key.kind != BodyKind::Static || body->key.trigger || !body->object) continue;
        StaticGeometry entry;
        entry.collider = body->collider;
        glm::mat4 pose =
            glm::translate(glm::mat4(1.0f), body->position) * glm::mat4_cast(body->rotation);
        if (body->triangles) {
            const Mesh& mesh = *body->key.shape.mesh;
            for (const Vertex& vertex : mesh.vertices)
                entry.vertices.push_back(
                    glm::vec3(pose * glm::vec4(vertex.position * body->key.scale, 1.0f)));
            entry.indices = mesh.indices;
        } else {
            // Spheres, capsules and hulls stand in as their bounding box.
            btVector3 low, high;
            body->shape->getAabb(btTransform::getIdentity(), low, high);
            entry.isBox = true;
            entry.boxTransform = pose *
                                 glm::translate(glm::mat4(1.0f), ToGlm((low + high) * 0.5f)) *
                                 glm::scale(glm::mat4(1.0f), ToGlm(high - low));
        }
        geometry.push_back(std::move(entry));
    }
    return geometry;
}

void PhysicsWorld::DrawColliders(DebugDraw& draw) {
    m_impl->SyncIfStale();
    m_impl->debugLines.target = &draw;
    for (auto& body : m_impl->bodies) {
        if (!body->object) continue;
        const Color& colour = body->key.trigger ? kTriggerColour : kColliderColour;
        m_impl->debugLines.color = colour;
        m_impl->world.debugDrawObject(body->object->getWorldTransform(), body->shape.get(),
                                      btVector3(colour.r, colour.g, colour.b));
    }
    m_impl->debugLines.target = nullptr;
}

}  // namespace engine
