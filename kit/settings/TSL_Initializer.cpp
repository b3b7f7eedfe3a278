/*
 * Runs the start-up exchange with the backend. Start() shares the authored settings, connects the
 * app-open events and launches GetProjectData, which sends one request per run of the routine. A
 * readable answer is stored in `project` and applied to TSLSettings; otherwise a new routine is
 * started for the next attempt. Either way the routine ends by handing the record's lists to the
 * mediation.
 */
#include "kit/settings/TSL_Initializer.h"

#include <fmt/format.h>

#include "core/EnumTable.h"
#include "core/JsonHelper.h"
#include "core/SharedConstants.h"
#include "engine/app/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/KitLog.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/Switchyard.h"

namespace tessel {
namespace {

using engine::WebRequest;
using quillon::shared::NameOf;
using quillon::shared::PlacementNames;
using quillon::shared::SharedConstants;

// Tail of the "no … found" messages, for example "12 and platform: Google".
std::string ProjectAndPlatform() {
    return fmt::format("{} and platform: {}", TSLSettings::GetProjectID(),
                       NameOf(TSLSettings::GetPlatform()));
}

}  // namespace

void TSL_Initializer::Reflect(engine::TypeBuilder<TSL_Initializer>& type) {
    type.Name("TSL_Initializer")
        .Field("OnInitComplete", &TSL_Initializer::OnInitComplete)
        .Field("connectTimeout", &TSL_Initializer::connectTimeout)
        .Field("requestTimeout", &TSL_Initializer::requestTimeout);
}

// The version comes from the running application, not from the Version in the settings'
// ProjectInfo.
std::string TSL_Initializer::ProjectRequestUrl() {
    return fmt::format("{}{}?pid={}&platform={}&version={}", SharedConstants::CORE_URL(),
                       SharedConstants::GET_PROJECT,
                       WebRequest::EscapeURL(std::to_string(TSLSettings::GetProjectID())),
                       WebRequest::EscapeURL(NameOf(TSLSettings::GetPlatform())),
                       WebRequest::EscapeURL(engine::runtime().application().version()));
}

void TSL_Initializer::Start() {
    // Has to come first: a duplicate that went on would connect the events and fetch the record a
    // second time.
    if (IsDuplicate()) return;
    // Done before the fetch, so the shared state holds the authored values while the request is
    // under way or failing.
    TSLSettings::OverrideSharedData();
    RaiseOnInitCompleteOnAppOpenOutcomes();
    StartRoutine(GetProjectData(0.0));
}

void TSL_Initializer::RaiseOnInitCompleteOnAppOpenOutcomes() {
    engine::Ref<TSL_Initializer> self(this);
    auto raise = [self] {
        // The events may fire when this object is gone, hence the check on the Ref instead of a
        // captured `this`.
        if (TSL_Initializer* initializer = self.get()) initializer->OnInitComplete.Invoke();
    };
    switchyard::SwitchyardEvents& events = switchyard::Switchyard::Events();
    m_appOpenFailed = engine::Connect(events.OnAppOpenLoadFailedEvent, raise);
    m_appOpenClosed = engine::Connect(events.OnAppOpenClosedEvent, raise);
}

engine::Routine TSL_Initializer::GetProjectData(double delay) {
    co_await engine::WaitRealtime(delay);
    // Ends the whole exchange: no request, no retry and no hand-off to the mediation.
    if (TSLSettings::GetProjectID() == -1) {
        LogError(kNoProjectId);
        co_return;
    }
    auto request = WebRequest::Get(ProjectRequestUrl());
    request->SetRequestHeader("signature", TSLSettings::GetSignature(), true);
    request->connectTimeout = connectTimeout;
    request->timeout = requestTimeout;
    request->Send();
    co_await request;

    // Starts as the transport error; ReadAnswer, which runs only after a successful request,
    // replaces it with its own reason. The log line below thus fits both kinds of failure.
    std::string error = request->error();
    if (request->result() == engine::WebResult::Success && ReadAnswer(*request, error)) {
        ApplyProject();
    } else {
        LogError(kFetchFailed + error);
        // The wait happens inside the new routine, so this one goes straight on to the hand-off.
        StartRoutine(GetProjectData(kRetryDelay));
    }
    // Also reached after a failure, when `project` has not been filled by a fetch. If the first
    // attempt fails and the second succeeds, Initialize is called twice, the second time with the
    // fetched lists.
    HandOffToMediation();
}

bool TSL_Initializer::ReadAnswer(const WebRequest& request, std::string& error) {
    // Parsed into a local, so a bad answer leaves `project` untouched.
    quillon::shared::Project read;
    if (!quillon::shared::JsonHelper::ReadRecord(request.text(), read, error, "Project"))
        return false;
    // ApplyProject dereferences ProjectConfig without a check and relies on this one.
    if (!read.ProjectConfig) {
        error = "Project: the answer has no ProjectConfig";
        return false;
    }
    project = std::move(read);
    return true;
}

void TSL_Initializer::ApplyProject() {
    LogInfo(fmt::format("Project record fetched from server for Project ID: {} - Platform: {}",
                        TSLSettings::GetProjectID(), NameOf(TSLSettings::GetPlatform())));
    const quillon::shared::ProjectConfig& config = *project.ProjectConfig;
    TSLSettings::OverrideProjectSettings(config.IsTestAdsEnabled, config.IsShowAdsEnabled,
                                         config.IsShowCrossPromoEnabled, config.IsLogsEnabled);
    OverridePlacements();
    // Missing ad configs or campaigns are only logged; the switches and placements above stay
    // applied.
    if (!project.AdConfigs || project.AdConfigs->empty())
        LogError("No ad configs found for project id: " + ProjectAndPlatform());
    if (!project.CampaignsData || project.CampaignsData->empty())
        LogError("No campaigns found for project id: " + ProjectAndPlatform());
}

void TSL_Initializer::OverridePlacements() {
    // An absent or empty list keeps the authored placements instead of clearing them.
    if (!project.AdPlacements || project.AdPlacements->empty()) {
        LogError("No ad placements found for project id: " + ProjectAndPlatform());
        return;
    }
    LogInfo("Overriding Ad placements.");
    std::vector<AdPlacements> placements;
    for (const quillon::shared::AdPlacement& entry : *project.AdPlacements) {
        // A name that doesn't parse becomes MainMenu. If that makes two MainMenu entries,
        // GetPlacementByName uses the earlier one.
        PlacementNames name = quillon::shared::ParseEnum<PlacementNames>(entry.PlacementName)
                                  .value_or(PlacementNames::MainMenu);
        placements.emplace_back(entry.IsEnabled, name);
    }
    TSLSettings::OverridePlacements(std::move(placements));
}

void TSL_Initializer::HandOffToMediation() {
    switchyard::Switchyard* mediation = switchyard::Switchyard::Instance();
    if (!mediation) {
        LogError("Switchyard is not present; the project record does not reach the mediation");
        return;
    }
    mediation->Initialize(project.AdConfigs, project.CampaignsData);
}

}  // namespace tessel
