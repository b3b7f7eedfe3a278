#include "engine/reflect/ReadContext.h"

namespace engine {

ReadContext::ReadContext(TypeRegistry& registry, Resources* resources, std::string file)
    : file(std::move(file)), m_registry(registry), m_resources(resources) {}

std::string ReadContext::Describe(std::string_view message) const {
    std::string line;
    for (const std::string* part : {&file, &objectPath, &fieldPath}) {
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

void ReadContext::Defer(std::function<bool(ReadContext&)> resolve) {
    m_deferred.push_back({file, objectPath, fieldPath, space, std::move(resolve)});
}

bool ReadContext::RunDeferred() {
    // Resolutions may defer more (nothing does today), so walk by index.
    for (size_t i = 0; i < m_deferred.size(); ++i) {
        Deferred entry = m_deferred[i];
        file = entry.file;
        objectPath = entry.objectPath;
        fieldPath = entry.fieldPath;
        space = entry.space;
        if (!entry.resolve(*this)) return false;
    }
    m_deferred.clear();
    return true;
}

}  // namespace engine
