#pragma once

#include <memory>
#include <string>

#include "core/Project.h"
#include "core/SingletonPersistent.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/signal/Signal.h"

namespace engine {
class WebRequest;
}

namespace tessel {

// Placed in the first scene: survives scene loads, pushes the authored settings to the shared
// state, then fetches the project record from the backend, applies its switches and placements
// to TSLSettings and hands its ad configurations and campaigns to the mediation core. A failed
// or unreadable fetch is retried every kRetryDelay seconds of real time, without limit.
class TSL_Initializer : public quillon::shared::SingletonPersistent<TSL_Initializer> {
public:
    // [seconds, real time] between a failed attempt and the next.
    static constexpr double kRetryDelay = 20.0;
    static constexpr const char* kNoProjectId =
        "Project Id hasn't been assigned. Please sync this project !";
    static constexpr const char* kFetchFailed = "Failed to fetch project data from server: ";

    // Raised whenever an app-open ad fails to load or is closed; listeners are authored.
    engine::EventList OnInitComplete;
    // The last record read; empty until a fetch succeeds.
    quillon::shared::Project project;
    // [seconds, real time] limits of one attempt, so a server that accepts and never answers
    // ends the attempt instead of holding it.
    float connectTimeout = 10.0f;
    float requestTimeout = 20.0f;

    // Core address + "/tsl/project?pid=…&platform=…&version=…", each value escaped.
    static std::string ProjectRequestUrl();

    static void Reflect(engine::TypeBuilder<TSL_Initializer>& type);

protected:
    void Start() override;

private:
    engine::Routine GetProjectData(double delay);
    // The answer read as a Project; false, with `error` saying why, when it is not one.
    bool ReadAnswer(const engine::WebRequest& request, std::string& error);
    void ApplyProject();
    void OverridePlacements();
    void HandOffToMediation();
    // Once per run, whatever the number of attempts: one app-open outcome raises
    // OnInitComplete once.
    void RaiseOnInitCompleteOnAppOpenOutcomes();

    engine::ScopedConnection m_appOpenFailed;
    engine::ScopedConnection m_appOpenClosed;
};

}  // namespace tessel
