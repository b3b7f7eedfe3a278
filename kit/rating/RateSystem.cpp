/*
 * Opens the rating and feedback panels and holds the signals of the rating flow. Both popup calls
 * first look for a live dialog and reuse it; otherwise CreateDialog loads the template for the
 * current orientation, instantiates it and runs Init. Without a usable dialog the popup calls
 * return once the error is logged.
 */
#include "kit/rating/RateSystem.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <array>

#include "core/EnumTable.h"
#include "core/RuntimeLocal.h"
#include "core/SharedUtils.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/services/Services.h"
#include "engine/services/StoreReview.h"
#include "kit/KitLog.h"
#include "kit/rating/TSL_RateDialog.h"

namespace tessel {
namespace {

using quillon::shared::SharedUtils;

struct RateSignals {
    engine::Signal<> onGoodRating;
    engine::Signal<> onFeedbackSubmitted;
};

RateSignals& Signals() {
    return quillon::shared::RuntimeLocal<RateSignals>::Get();
}

// The dialog, created from the orientation's template when there is none yet; null, with the
// error logged, when the template is missing or holds no dialog.
TSL_RateDialog* CreateDialog(std::string_view dialogName) {
    std::string path = RateSystem::DialogPath();
    auto* source = engine::runtime().resources().Load<engine::Template>(path);
    if (!source) {
        LogError(fmt::format("{} template not found at path: {}", dialogName, path));
        return nullptr;
    }
    engine::Object& created = engine::Instantiate(*source);
    created.SetActive(true);
    auto* dialog = created.GetComponent<TSL_RateDialog>();
    if (!dialog) {
        LogError(fmt::format("{} has no TSL_RateDialog", path));
        // The copy is of no use without its dialog component; left in place, each further attempt
        // would add another one.
        engine::runtime().Destroy(created);
        return nullptr;
    }
    // Init hides the panels, so it has to run before the caller opens one.
    dialog->Init();
    return dialog;
}

}  // namespace

engine::Signal<>& RateSystem::OnGoodRating() {
    return Signals().onGoodRating;
}

engine::Signal<>& RateSystem::OnFeedbackSubmitted() {
    return Signals().onFeedbackSubmitted;
}

std::string RateSystem::DialogPath() {
    return fmt::format("Prefabs/Rate-Dialog ({})",
                       quillon::shared::NameOf(SharedUtils::State().GameOrientation));
}

void RateSystem::ShowRatePopup() {
    if (TSL_RateDialog* dialog = TSL_RateDialog::Instance()) {
        dialog->ShowRateDialog();
        return;
    }
    TSL_RateDialog* dialog = CreateDialog("Rate dialogue");
    if (!dialog) return;
    dialog->ShowRateDialog();
    // Reached only when this call created the dialog. Handlers added earlier are dropped here, so
    // the native prompt is the one left.
    OnGoodRating().Clear();
    OnGoodRating().Add(&RateSystem::ShowNativeRatePopup);
    LogInfo("Rate Dialogue Loaded");
}

void RateSystem::ShowFeedbackPopup() {
    if (TSL_RateDialog* dialog = TSL_RateDialog::Instance()) {
        // True marks a form opened without the star step, so skipping it closes it and sends no
        // rating.
        dialog->ShowFeedbackDialog(true);
        return;
    }
    TSL_RateDialog* dialog = CreateDialog("Feedback dialogue");
    if (!dialog) return;
    dialog->ShowFeedbackDialog(true);
    LogInfo("Feedback Dialogue Loaded");
}

void RateSystem::ShowNativeRatePopup() {
    engine::services().review().RequestReview();
}

std::string RateSystem::GenerateRandomUserId() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        LogError("No strong random source for the user id");
    std::string id;
    // The remainder picks one of the 62 characters: byte 200 leaves 14 and gives 'O'.
    for (unsigned char byte : bytes) id += chars[byte % chars.size()];
    return id;
}

}  // namespace tessel
