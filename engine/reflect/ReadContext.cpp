/*
 * Keeps track of where in a file reading stands, words errors with that location and runs the
 * lookups put off until the objects exist. Defer saves the location beside each resolver and
 * RunDeferred restores it, so a late error still names the right field.
 */
#include "engine/reflect/ReadContext.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Steps link from child to parent, so the names are collected first and joined in reverse: C, B, A
// gives "A/B/C".
std::string Spell(const PathStep& last) {
    std::vector<const std::string*> names;
    for (const PathStep* step = &last; step; step = step->parent) names.push_back(&step->name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += (path.empty() ? "" : "/") + **name;
    return path;
}

}  // namespace

Object* PathSpace::Find(std::string_view path) const {
    const Object* parent = nullptr;
    Object* found = nullptr;
    // Looks up one name per pass under the object found before, starting with a null parent for
    // roots. "A/B" looks up A at 0, then B at 2; start becomes 4 and ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        auto entry = m_objects.find(Key{parent, std::string(path.substr(start, end - start))});
        if (entry == m_objects.end()) return nullptr;
        parent = found = entry->second;
        start = end + 1;
    }
    return found;
}

ReadContext::ReadContext(TypeRegistry& registry, Resources* resources, std::string file)
    : file(std::move(file)), m_registry(registry), m_resources(resources) {}

std::string ReadContext::Describe(std::string_view message) const {
    const std::string object = objectStep ? Spell(*objectStep) : objectPath;
    std::string line;
    for (const std::string* part : {&file, &object, &fieldPath}) {
        if (part->empty()) continue;
        if (!line.empty()) line += " › ";
        line += *part;
    }
    return line + ": " + std::string(message);
}

bool ReadContext::Fail(std::string_view message) {
    if (m_error.empty()) m_error = Describe(message);
    return false;
}

// When this returns true, the caller must leave its value untouched. Once m_rejected is set,
// further rejections are not logged.
bool ReadContext::Reject(std::string_view message) {
    if (!lenient()) return Fail(message);
    if (!m_rejected) Log::Warning("{}; the field keeps its value", Describe(message));
    m_rejected = true;
    return true;
}

void ReadContext::Defer(std::function<bool(ReadContext&)> resolve) {
    m_deferred.push_back({file, objectPath, fieldPath, objectStep, space, std::move(resolve)});
}

bool ReadContext::RunDeferred() {
    // Resolutions may defer more (nothing does today), so walk by index.
    for (size_t i = 0; i < m_deferred.size(); ++i) {
        // A copy, since a resolver that defers more may reallocate m_deferred.
        Deferred entry = m_deferred[i];
        file = entry.file;
        objectPath = entry.objectPath;
        objectStep = entry.objectStep;
        fieldPath = entry.fieldPath;
        space = entry.space;
        if (!entry.resolve(*this)) return false;
    }
    m_deferred.clear();
    return true;
}

}  // namespace engine
