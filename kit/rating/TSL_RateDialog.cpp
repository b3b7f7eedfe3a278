/*
 * Runs the star dialog and the feedback form and posts the result to the review service. Init
 * binds the controls and must come before either Show call. The slider sets currentRating, which
 * SubmitRating either sends or takes on to the feedback form. Every send goes through
 * SubmitFeedback into the Submit routine, which reports the outcome and stores the rating on
 * success. ShowRateDialog starts from that stored rating, and SkipFeedback compares with it.
 */
#include "kit/rating/TSL_RateDialog.h"

#include <fmt/format.h>

#include <cmath>

#include "core/EnumTable.h"
#include "core/SharedConstants.h"
#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "kit/KitLog.h"
#include "kit/notifications/NotificationSystem.h"
#include "kit/rating/RateSystem.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/analytics/EventsManager.h"

namespace tessel {
namespace {

using quillon::shared::SharedConstants;
using switchyard::EventsManager;

// An unassigned reference is skipped, so a template may leave a panel out.
void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The values are escaped because they go into the query string, where a space or an & would break
// the parameters apart.
std::string ReviewUrl() {
    using engine::WebRequest;
    return fmt::format("{}{}?pid={}&platform={}&version={}", SharedConstants::CORE_URL(),
                       SharedConstants::ADD_REVIEW,
                       WebRequest::EscapeURL(std::to_string(TSLSettings::GetProjectID())),
                       WebRequest::EscapeURL(quillon::shared::NameOf(TSLSettings::GetPlatform())),
                       WebRequest::EscapeURL(engine::runtime().application().version()));
}

// Removes the button's run-time listeners and makes `method` its one.
void Bind(const engine::Ref<engine::Button>& button, TSL_RateDialog& dialog,
          void (TSL_RateDialog::*method)()) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref and checks it, so a click after the dialog is gone does nothing.
    button->onClick.AddListener([self = engine::Ref<TSL_RateDialog>(dialog), method] {
        if (self) (self.get()->*method)();
    });
}

}  // namespace

void TSL_RateDialog::Reflect(engine::TypeBuilder<TSL_RateDialog>& type) {
    type.Name("TSL_RateDialog")
        .Field("bgPanel", &TSL_RateDialog::bgPanel)
        .Field("ratingPanel", &TSL_RateDialog::ratingPanel)
        .Field("feedbackPanel", &TSL_RateDialog::feedbackPanel)
        .Field("ratingSlider", &TSL_RateDialog::ratingSlider)
        .Field("starImages", &TSL_RateDialog::starImages)
        .Field("defaultStar", &TSL_RateDialog::defaultStar)
        .Field("filledStar", &TSL_RateDialog::filledStar)
        .Field("submitratingButton", &TSL_RateDialog::submitratingButton)
        .Field("closeRateButton", &TSL_RateDialog::closeRateButton)
        .Field("reviewInputField", &TSL_RateDialog::reviewInputField)
        .Field("submitFeedbackButton", &TSL_RateDialog::submitFeedbackButton)
        .Field("skipFeedbackButton", &TSL_RateDialog::skipFeedbackButton)
        .Field("closeFeedbackButton", &TSL_RateDialog::closeFeedbackButton)
        .Field("loaderObject", &TSL_RateDialog::loaderObject)
        .Field("rateButton", &TSL_RateDialog::rateButton)
        .Field("requestTimeout", &TSL_RateDialog::requestTimeout)
        .Method("ShowRateDialog", &TSL_RateDialog::ShowRateDialog)
        .Method("ShowFeedbackDialog", &TSL_RateDialog::ShowFeedbackDialog, "_skipRating")
        .Method("SubmitRating", &TSL_RateDialog::SubmitRating)
        .Method("SkipFeedback", &TSL_RateDialog::SkipFeedback)
        .Method("CloseRateDialog", &TSL_RateDialog::CloseRateDialog);
}

void TSL_RateDialog::Init() {
    BindControls();
    // Gives currentRating a first value. A feedback form opened before any ShowRateDialog sends
    // this one, as ShowFeedbackDialog sets none.
    if (ratingSlider) OnRatingValueChanged(ratingSlider->value());
    for (const auto& panel : {bgPanel, ratingPanel, feedbackPanel, loaderObject})
        SetShown(panel, false);
    if (rateButton) rateButton->object().SetActive(false);
    engine::PlayerPrefs& prefs = runtime().prefs();
    // The id is made once and saved at once, so later runs find the key and keep the same id.
    if (!prefs.HasKey(kUserIdKey)) {
        prefs.SetString(kUserIdKey, RateSystem::GenerateRandomUserId());
        prefs.Save();
    }
    userId = prefs.GetString(kUserIdKey);
}

void TSL_RateDialog::BindControls() {
    engine::Ref<TSL_RateDialog> self(this);
    if (ratingSlider) {
        // Dropping earlier listeners first keeps a second binding from handling each change twice.
        ratingSlider->onValueChanged.RemoveAllListeners();
        ratingSlider->onValueChanged.AddListener([self](float value) {
            if (self) self->OnRatingValueChanged(value);
        });
    }
    if (reviewInputField) {
        reviewInputField->onValueChanged.RemoveAllListeners();
        reviewInputField->onValueChanged.AddListener([self](std::string value) {
            if (self) self->OnFeedbackValueChanged(value);
        });
    }
    Bind(submitratingButton, *this, &TSL_RateDialog::SubmitRating);
    Bind(submitFeedbackButton, *this, &TSL_RateDialog::SubmitFeedback);
    Bind(closeRateButton, *this, &TSL_RateDialog::CloseRateDialog);
    Bind(closeFeedbackButton, *this, &TSL_RateDialog::CloseFeedbackDialog);
    Bind(skipFeedbackButton, *this, &TSL_RateDialog::SkipFeedback);
}

// Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, so a slider at 3.5 is sent
// without the feedback form.
void TSL_RateDialog::OnRatingValueChanged(float value) {
    currentRating = static_cast<int>(std::lrint(value));  // halves to the even neighbour
    UpdateStars(currentRating);
}

// Fills the stars whose index lies below the rating: a rating of 3 fills 0, 1 and 2. The index is
// compared as int, so a rating of 0 or less fills none.
void TSL_RateDialog::UpdateStars(int rating) {
    for (size_t i = 0; i < starImages.size(); ++i) {
        if (starImages[i])
            starImages[i]->sprite = static_cast<int>(i) < rating ? filledStar : defaultStar;
    }
}

std::string TSL_RateDialog::ReviewText() const {
    return reviewInputField ? reviewInputField->text() : std::string();
}

void TSL_RateDialog::ClearReviewText() {
    if (reviewInputField && !reviewInputField->text().empty()) reviewInputField->SetText("");
}

void TSL_RateDialog::ShowRateDialog() {
    currentRating = runtime().prefs().GetInt(kRatingKey, 0);
    ClearReviewText();
    // Set without notifying, since currentRating and the stars are set here directly and need no
    // pass through OnRatingValueChanged.
    if (ratingSlider) ratingSlider->SetValueWithoutNotify(static_cast<float>(currentRating));
    UpdateStars(currentRating);
    SetShown(loaderObject, false);
    SetShown(bgPanel, true);
    SetShown(ratingPanel, true);
    SetShown(feedbackPanel, false);
    EventsManager::GenericDesignEvent("rateus_open");
}

void TSL_RateDialog::ShowFeedbackDialog(bool _skipRating) {
    // This button does not send an empty comment: it stays off until OnFeedbackValueChanged gets a
    // text that is not empty.
    if (submitFeedbackButton) submitFeedbackButton->SetInteractable(false);
    SetShown(loaderObject, false);
    SetShown(bgPanel, true);
    SetShown(ratingPanel, false);
    SetShown(feedbackPanel, true);
    skipRating = _skipRating;
    EventsManager::GenericDesignEvent("feedback_open");
}

void TSL_RateDialog::OnFeedbackValueChanged(const std::string& value) {
    if (submitFeedbackButton) submitFeedbackButton->SetInteractable(!value.empty());
}

void TSL_RateDialog::SubmitRating() {
    LogInfo(fmt::format("Current Rating: {}", currentRating));
    if (currentRating < 4) {
        // The order matters: both panels share bgPanel, which CloseRateDialog hides and
        // ShowFeedbackDialog shows again.
        CloseRateDialog();
        ShowFeedbackDialog(false);
    } else {
        // Has to be set before SubmitFeedback, as Submit reads it to close the dialog at once and
        // to choose the toast text.
        skipFeedback = true;
        SubmitFeedback();
    }
    EventsManager::GenericDesignEvent("rateus_submited");
}

void TSL_RateDialog::SkipFeedback() {
    // A rating that differs from the stored one is still sent: with 0 stored and 3 chosen it goes
    // out, with 3 stored and 3 chosen the panels just close. A form opened without the star step
    // sends nothing here.
    if (!skipRating && runtime().prefs().GetInt(kRatingKey, 0) != currentRating) {
        skipFeedback = true;
        SubmitFeedback();
        return;
    }
    CloseRateDialog();
    CloseFeedbackDialog();
}

void TSL_RateDialog::CloseRateDialog() {
    SetShown(loaderObject, false);
    SetShown(ratingPanel, false);
    SetShown(bgPanel, false);
    EventsManager::GenericDesignEvent("rateus_close");
}

void TSL_RateDialog::CloseFeedbackDialog() {
    SetShown(loaderObject, false);
    SetShown(feedbackPanel, false);
    SetShown(bgPanel, false);
    // ShowFeedbackDialog does not empty the field itself, so an old comment would otherwise still
    // be there when the form opens next.
    ClearReviewText();
    EventsManager::GenericDesignEvent("feedback_close");
}

// Reports both close events, whichever panel was showing.
void TSL_RateDialog::CloseBoth() {
    CloseRateDialog();
    CloseFeedbackDialog();
}

void TSL_RateDialog::SubmitFeedback() {
    LogInfo(fmt::format("Submitting Rating: {} Feedback: {}", currentRating, ReviewText()));
    // The text is read here, before the routine can close the panels and with that clear the input
    // field.
    StartRoutine(Submit(currentRating, ReviewText()));
}

// Both parameters are values held by the routine, because currentRating and the input field may
// have changed by the time the answer arrives.
engine::Routine TSL_RateDialog::Submit(int rating, std::string review) {
    // With skipFeedback the player does not wait for the service; otherwise the form stays open
    // with the loader while the request runs.
    if (skipFeedback)
        CloseBoth();
    else
        SetShown(loaderObject, true);
    if (TSLSettings::GetProjectID() == -1) {
        LogError(kNoProjectId);
        co_return;
    }
    auto request = engine::WebRequest::PostForm(
        ReviewUrl(), {{"rating", std::to_string(rating)}, {"review", std::move(review)}});
    request->SetRequestHeader("signature", TSLSettings::GetSignature(), true);
    request->SetRequestHeader("userid", userId);
    request->timeout = requestTimeout;
    request->Send();
    co_await request;

    if (request->result() != engine::WebResult::Success) {
        // A refusal by the service still counts as a submission; a lost connection does not.
        if (request->result() == engine::WebResult::ProtocolError)
            EventsManager::GenericDesignEvent("feedback_submitted");
        OnSubmitFailed(request->error());
        co_return;
    }
    RateSystem::OnFeedbackSubmitted().Raise();
    NotificationSystem::ShowToast(
        skipFeedback ? "Thank you for your rating." : "Thank you for your feedback.",
        NotificationType::Info, NotificationPosition::Bottom);
    // Stored only after a success. After a failure the old value stays, and the next
    // ShowRateDialog starts from it again.
    runtime().prefs().SetInt(kRatingKey, rating);
    runtime().prefs().Save();
    LogInfo("Feedback submitted successfully");
    CloseBoth();
}

// A refused answer, a failed connection and an answer that could not be processed all end the
// same way for the player: the dialog closes and a toast says to try later.
void TSL_RateDialog::OnSubmitFailed(const std::string& error) {
    LogError("Error while submitting feedback: " + error);
    CloseBoth();
    NotificationSystem::ShowToast(kFailedToast, NotificationType::Error,
                                  NotificationPosition::Bottom);
}

}  // namespace tessel
