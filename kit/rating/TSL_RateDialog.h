#pragma once

#include <string>
#include <vector>

#include "core/SingletonPersistent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Image;
class InputField;
class Object;
class Slider;
}  // namespace engine

namespace tessel {

// The star dialog and the feedback form, on the root of the "Prefabs/Rate-Dialog (…)" template.
// RateSystem creates it on first use and it lives for the rest of the run. Four or five stars
// are sent to the review service at once; fewer open the feedback form, whose comment goes with
// the rating. The outcome is shown with a toast.
class TSL_RateDialog : public quillon::shared::SingletonPersistent<TSL_RateDialog> {
public:
    static constexpr const char* kUserIdKey = "UserId";
    static constexpr const char* kRatingKey = "Rating";
    static constexpr const char* kNoProjectId =
        "Project Id hasn't been assigned. Please sync this project !";
    static constexpr const char* kFailedToast = "Failed. Try again Later !";

    engine::Ref<engine::Object> bgPanel;
    engine::Ref<engine::Object> ratingPanel;
    engine::Ref<engine::Object> feedbackPanel;
    engine::Ref<engine::Slider> ratingSlider;
    std::vector<engine::Ref<engine::Image>> starImages;
    engine::AssetRef<engine::Texture> defaultStar;
    engine::AssetRef<engine::Texture> filledStar;
    engine::Ref<engine::Button> submitratingButton;
    engine::Ref<engine::Button> closeRateButton;
    engine::Ref<engine::InputField> reviewInputField;
    engine::Ref<engine::Button> submitFeedbackButton;
    engine::Ref<engine::Button> skipFeedbackButton;
    engine::Ref<engine::Button> closeFeedbackButton;
    engine::Ref<engine::Object> loaderObject;
    engine::Ref<engine::Button> rateButton;
    // [seconds, real time] limits of one submission.
    float requestTimeout = 20.0f;

    int currentRating = 0;
    std::string userId;
    // Set by a good rating or a skipped comment; stays set for the rest of the run.
    bool skipFeedback = false;
    // The feedback form was opened on its own, without the star step.
    bool skipRating = false;

    void Init();
    void ShowRateDialog();
    void ShowFeedbackDialog(bool _skipRating);
    void SubmitRating();
    void SkipFeedback();
    void CloseRateDialog();
    void CloseFeedbackDialog();
    void SubmitFeedback();
    void OnRatingValueChanged(float value);
    void OnFeedbackValueChanged(const std::string& value);
    void UpdateStars(int rating);

    static void Reflect(engine::TypeBuilder<TSL_RateDialog>& type);

private:
    engine::Routine Submit(int rating, std::string review);
    std::string ReviewText() const;
    void ClearReviewText();
    void BindControls();
    void CloseBoth();
    void OnSubmitFailed(const std::string& error);
};

}  // namespace tessel
