#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Object;
class Resources;
class TypeRegistry;

// Objects of one file (or one template instance), found by their path as written in it,
// "Root/Child": each is registered under its parent in the file (null for the file's top level)
// and its name, so no object's whole path is ever spelt out to register it. The first object
// with a given name under a given parent wins.
class PathSpace {
public:
    void Add(const Object* parent, std::string name, Object& object) {
        m_objects.emplace(Key{parent, std::move(name)}, &object);
    }
    Object* Find(std::string_view path) const;

private:
    using Key = std::pair<const Object*, std::string>;
    std::map<Key, Object*, std::less<>> m_objects;
};

// One step of an object path, kept by the reader of an object tree so that "Root/Child" is
// spelt out only for an error line. Steps outlive the read they belong to.
struct PathStep {
    const PathStep* parent;
    std::string name;
};

// How a reader treats keys. Strict is for authored content: keys match exactly and an unknown
// key is an error. Lenient is for backend answers and the save file: a key matches whatever its
// letter case (an exact match wins), unknown keys are ignored, a missing key or a null leaves the
// field as it is, and a number like 3.0 counts as a whole number.
enum class ReadPolicy { Strict, Lenient };

// State of reading one content file: where the reader is (file › object path › field) for error
// lines, the first error met, and the reference resolutions that wait until every object of the
// file exists. Readers return false after calling Fail(); the first error is the one reported.
class ReadContext {
public:
    ReadContext(TypeRegistry& registry, Resources* resources, std::string file);

    TypeRegistry& registry() const { return m_registry; }
    // Null when no resources are reachable (then asset references cannot be checked).
    Resources* resources() const { return m_resources; }

    // Location of what is being read. The object is `objectStep` when set, else `objectPath`.
    std::string file;
    std::string objectPath;
    const PathStep* objectStep = nullptr;
    std::string fieldPath;
    // Where object references are looked up; null: references are not allowed here.
    const PathSpace* space = nullptr;
    ReadPolicy policy = ReadPolicy::Strict;
    bool lenient() const { return policy == ReadPolicy::Lenient; }

    // Records an error at the current location (only the first is kept) and returns false.
    bool Fail(std::string_view message);
    template <typename... Args>
    bool Fail(fmt::format_string<Args...> format, Args&&... args) {
        return Fail(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    // A value of the right kind that the field cannot hold (a number beyond its range). Strict:
    // an error like Fail. Lenient: the field keeps its value, the first such line of the read is
    // logged as a warning, and reading goes on (returns true), so one bad number costs that field
    // only.
    bool Reject(std::string_view message);
    template <typename... Args>
    bool Reject(fmt::format_string<Args...> format, Args&&... args) {
        return Reject(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    bool failed() const { return !m_error.empty(); }
    // "file › object path › field: message", leaving out the parts that are empty.
    const std::string& error() const { return m_error; }
    // Formats a line at the current location without recording it (for logged, skipped faults).
    std::string Describe(std::string_view message) const;

    // Runs `resolve` in RunDeferred() at the location current now.
    void Defer(std::function<bool(ReadContext&)> resolve);
    // Runs the deferred resolutions in order; false at the first that fails.
    bool RunDeferred();

    // The object at `path` in the current space.
    Object* FindObject(const std::string& path) const {
        return space ? space->Find(path) : nullptr;
    }

private:
    struct Deferred {
        std::string file, objectPath, fieldPath;
        const PathStep* objectStep;
        const PathSpace* space;
        std::function<bool(ReadContext&)> resolve;
    };
    TypeRegistry& m_registry;
    Resources* m_resources;
    std::string m_error;
    bool m_rejected = false;
    std::vector<Deferred> m_deferred;
};

// Appends a segment (".speed", "[2]", "Button") to the context's field path while in scope.
class FieldScope {
public:
    FieldScope(ReadContext& context, std::string_view segment)
        : m_context(context), m_size(context.fieldPath.size()) {
        context.fieldPath += segment;
    }
    ~FieldScope() { m_context.fieldPath.resize(m_size); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& m_context;
    size_t m_size;
};

}  // namespace engine
