#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Resources;
class TypeRegistry;

// Objects of one file (or one template instance) by their path as written in it, "Root/Child".
// The first object with a given path wins.
class PathSpace {
public:
    void Add(const std::string& path, Object& object) { m_objects.emplace(path, &object); }
    Object* Find(const std::string& path) const {
        auto found = m_objects.find(path);
        return found == m_objects.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::string, Object*> m_objects;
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

    // Location of what is being read.
    std::string file;
    std::string objectPath;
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
        const PathSpace* space;
        std::function<bool(ReadContext&)> resolve;
    };
    TypeRegistry& m_registry;
    Resources* m_resources;
    std::string m_error;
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
