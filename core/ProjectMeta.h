#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdComplete.h"
#include "core/ProjectComplete.h"
#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The editor-side record of what has been synchronised with the backend for a project.
struct ProjectMeta {
    int32_t ProjectId = 0;
    std::string ProjectVersion;
    std::optional<std::vector<ProjectComplete>> CheckList;
    std::optional<std::vector<AdComplete>> AdCompleted;

    ProjectMeta() = default;
    // An empty CheckList; AdCompleted stays absent.
    ProjectMeta(int32_t projectId, std::string projectVersion)
        : ProjectId(projectId),
          ProjectVersion(std::move(projectVersion)),
          CheckList(std::vector<ProjectComplete>{}) {}
    ProjectMeta(int32_t projectId, std::string projectVersion,
                std::vector<ProjectComplete> checkList, std::vector<AdComplete> adCompleted)
        : ProjectId(projectId),
          ProjectVersion(std::move(projectVersion)),
          CheckList(std::move(checkList)),
          AdCompleted(std::move(adCompleted)) {}

    static void Reflect(engine::TypeBuilder<ProjectMeta>& type);
};

}  // namespace quillon::shared
