#pragma once

#include "core/RegisterTypes.h"
#include "engine/core/Object.h"
#include "mediation/RegisterTypes.h"
#include "mediation/Switchyard.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace switchyard::test {

// A sandbox run on the game's content with the shared core's and the mediation library's types,
// for the consent, tracking and analytics components on the mediation object.
class MediationSandboxRun : public sdk::test::SandboxRun {
public:
    MediationSandboxRun() { Register(); }

    // A second launch on the same data folder.
    void Restart() {
        SandboxRun::Restart();
        Register();
    }

    // The object the mediation core lives on, without the core.
    engine::Object& MediationObject() { return runtime->CreateObject(Switchyard::kObjectName); }
    Switchyard& CreateCore() { return MediationObject().AddComponent<Switchyard>(); }

private:
    void Register() {
        quillon::shared::RegisterTypes(runtime->types());
        switchyard::RegisterTypes(runtime->types());
    }
};

}  // namespace switchyard::test
