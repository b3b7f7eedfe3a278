/*
 * Supplies sample records, a settings asset and two components, whose static Reflect functions
 * tell a registry their fields and methods by name. RegisterTestTypes enters them in a
 * TypeRegistry before a test reads or looks them up. Probe also writes its lifecycle hooks and
 * bound calls to a static journal that all its instances share.
 */
#pragma once

// Test-only types covering every reflected field kind, shared by the reflection, scene-file and
// resource tests.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/event/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/TextAsset.h"

namespace engine::test {

// The values skip 0 and leave a gap, so a position in the list cannot pass for a value.
ENGINE_ENUM(Speed, int, Slow = 1, Fast = 7);

struct Inner {
    int count = 0;
    std::string label;
    static void Reflect(TypeBuilder<Inner>& type) {
        // The strings are the names used in the data, and each is tied to its member by a pointer.
        type.Name("Inner").Field("count", &Inner::count).Field("label", &Inner::label);
    }
};

// Optional fields: null is the empty optional.
struct Optionals {
    std::optional<int> count;
    std::optional<Inner> inner;
    // Has three states to tell apart: null, an empty list and a filled one.
    std::optional<std::vector<int>> list;
    static void Reflect(TypeBuilder<Optionals>& type) {
        type.Name("Optionals")
            .Field("count", &Optionals::count)
            .Field("inner", &Optionals::inner)
            .Field("list", &Optionals::list);
    }
};

// A plain record with one field of every value kind.
struct Everything {
    bool flag = false;
    int number = 0;
    uint8_t small = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    // Set explicitly, because 0 is not a named Speed.
    Speed speed = Speed::Slow;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1, 0, 0, 0};
    Color tint;
    std::vector<int> numbers;
    // This vector packs its elements as bits and hands out proxies instead of bool references, so
    // code written for other vectors may not work on it.
    std::vector<bool> switches;
    std::vector<Inner> inners;
    Inner inner;
    AssetRef<TextAsset> note;

    // A member is known to the registry just through its line here, so a new field needs both.
    static void Reflect(TypeBuilder<Everything>& type) {
        type.Name("Everything")
            .Field("flag", &Everything::flag)
            .Field("number", &Everything::number)
            .Field("small", &Everything::small)
            .Field("big", &Everything::big)
            .Field("ratio", &Everything::ratio)
            .Field("precise", &Everything::precise)
            .Field("text", &Everything::text)
            .Field("speed", &Everything::speed)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("v4", &Everything::v4)
            .Field("rotation", &Everything::rotation)
            .Field("tint", &Everything::tint)
            .Field("numbers", &Everything::numbers)
            .Field("switches", &Everything::switches)
            .Field("inners", &Everything::inners)
            .Field("inner", &Everything::inner)
            .Field("note", &Everything::note);
    }
};

// A settings asset as the kit's are: a record loaded from resources.
struct ProbeSettings : Asset {
    float fadeSpeed = 0.5f;
    Speed speed = Speed::Slow;
    std::vector<Inner> entries;
    static void Reflect(TypeBuilder<ProbeSettings>& type) {
        type.Name("ProbeSettings")
            .Field("fadeSpeed", &ProbeSettings::fadeSpeed)
            .Field("speed", &ProbeSettings::speed)
            .Field("entries", &ProbeSettings::entries);
    }
};

// Records its hooks and bound calls in one shared journal, so tests see the order across objects.
class Probe : public Component {
public:
    // Built on first use and alive until the program ends. Nothing in this class empties it, so a
    // test that compares the whole list must clear it first.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    int value = 0;
    Ref<Object> target;
    Ref<Probe> partner;
    std::vector<Ref<Object>> targets;
    // The two lists differ in their argument: onFire passes none, onValue passes a float.
    EventList onFire;
    EventList1<float> onValue;

    void Hit() { Journal().push_back(name() + ".Hit"); }
    void SetValue(int newValue) {
        value = newValue;
        Journal().push_back(name() + ".SetValue(" + std::to_string(newValue) + ")");
    }
    void Say(const std::string& text) { Journal().push_back(name() + ".Say(" + text + ")"); }
    // The amount is printed with six decimals, so 0.5 is noted as "Receive(0.500000)".
    void Receive(float amount) {
        Journal().push_back(name() + ".Receive(" + std::to_string(amount) + ")");
    }
    // A null object is a valid argument and is noted as "null".
    void Point(Object* at) {
        Journal().push_back(name() + ".Point(" + (at ? at->name() : "null") + ")");
    }
    // Lets a test see what happens when a bound call throws; it adds nothing to the journal.
    void Explode() { throw std::runtime_error("boom"); }

    // The third argument of Method names the parameter; Hit and Explode take none. Together the
    // methods cover calls with no argument, an int, a string, a float and an object.
    static void Reflect(TypeBuilder<Probe>& type) {
        type.Name("Probe")
            .Field("value", &Probe::value)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("targets", &Probe::targets)
            .Field("onFire", &Probe::onFire)
            .Field("onValue", &Probe::onValue)
            .Method("Hit", &Probe::Hit)
            .Method("SetValue", &Probe::SetValue, "value")
            .Method("Say", &Probe::Say, "text")
            .Method("Receive", &Probe::Receive, "amount")
            .Method("Point", &Probe::Point, "at")
            .Method("Explode", &Probe::Explode);
    }

protected:
    // With a partner set the line reads like "Awake A partner=B"; without one the suffix is empty.
    void Awake() override { Journal().push_back("Awake " + name() + Partner()); }
    void Start() override { Journal().push_back("Start " + name()); }

private:
    // Awake must already see references resolved.
    std::string Partner() const {
        Probe* other = partner.get();
        return other ? " partner=" + other->name() : "";
    }
};

// A second component type, to check component-typed references.
class Door : public Component {
public:
    float speed = 1.0f;
    // Speed is the enumeration here, unrelated to the float member speed above it.
    Speed mode = Speed::Slow;
    static void Reflect(TypeBuilder<Door>& type) {
        type.Name("Door")
            .Field("speed", &Door::speed)
            .Field("mode", &Door::mode)
            .Method("SetSpeed", &Door::SetSpeed, "speed");
    }
    void SetSpeed(float newSpeed) { speed = newSpeed; }
};

// A type added to this header needs a line here too, or a registry filled by this function will
// not know it.
inline void RegisterTestTypes(TypeRegistry& registry) {
    registry.RegisterEnum<Speed>();
    registry.Register<Inner>();
    registry.Register<Everything>();
    registry.Register<Optionals>();
    registry.Register<ProbeSettings>();
    registry.Register<Probe>();
    registry.Register<Door>();
}

// The build must define QUILLON_SOURCE_DIR as text; the fixtures are found from there and not from
// the working directory of the test.
inline std::string FixtureContent() {
    return std::string(QUILLON_SOURCE_DIR) + "/tests/engine/fixtures/content-h1";
}

}  // namespace engine::test
