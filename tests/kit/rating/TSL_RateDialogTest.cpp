/*
 * Drives the rate dialog by its controls against a loopback review service and checks what is
 * sent, stored and shown. Four or five stars go out at once and close the dialog; three or fewer
 * open the feedback form, whose submit sends rating and text and whose skip sends at most the
 * rating. The server's thread records requests and answers as `status` and `badEncoding` tell it,
 * while the test steps the runtime until a toast or a request turns up. A rating is stored in the
 * preferences when the service has accepted it, not before.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "../scenes/SceneFlowFixture.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kit/notifications/TSL_NotificationToast.h"
#include "kit/rating/RateSystem.h"
#include "kit/rating/TSL_RateDialog.h"
#include "kit/settings/TSLSettings.h"
#include "tests/engine/ScopedEnv.h"
#include "tests/engine/net/LoopbackServer.h"

namespace tessel {
namespace {

using engine::test::StepUntil;

// What the review service was sent.
struct Review {
    // Kept as received: `target` includes the query string, `body` is still escaped, and the other
    // two come from request headers.
    std::string target, body, signature, userid;
};

class RateDialogTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        server.http.Post("/review/add",
                         [this](const httplib::Request& request, httplib::Response& response) {
                             // Runs on the server's thread. The request is recorded before it is
                             // answered, so a test that sees it in Reviews() cannot assume that
                             // the dialog has the answer yet.
                             std::lock_guard lock(m_mutex);
                             m_reviews.push_back({request.target, request.body,
                                                  request.get_header_value("signature"),
                                                  request.get_header_value("userid")});
                             response.status = status;
                             // The body stays plain JSON, so a client that follows the header
                             // fails to unpack it: a 200 answer that cannot be processed.
                             if (badEncoding) response.set_header("Content-Encoding", "gzip");
                             response.set_content(R"({"Message": "ok"})", "application/json");
                         });
        // The address is known after Start(), and coreUrl keeps the variable set until the fixture
        // goes.
        server.Start();
        coreUrl.emplace("QUILLON_CORE_URL", server.baseUrl());
        SceneFlowFixture::SetUp();
        StartMenu();
    }
    // The menu-like scene a dialog opens over (its canvas takes the toasts).
    void StartMenu() {
        // Needed again after a Restart() if a toast is expected, since the new runtime has no
        // canvas to place it on.
        WriteScene("Menu", R"({"objects": [{"name": "Canvas",
            "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}]}]})");
        ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("Menu"));
    }
    // Returns a copy made under the lock, so a caller can walk it while the server's thread adds
    // more.
    std::vector<Review> Reviews() {
        std::lock_guard lock(m_mutex);
        return m_reviews;
    }
    TSL_RateDialog& Dialog() {
        TSL_RateDialog* dialog = TSL_RateDialog::Instance();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Counts a missing reference as not shown, as well as an object that is switched off itself or
    // by a parent.
    static bool Shown(const engine::Ref<engine::Object>& object) {
        return object && object->activeInHierarchy();
    }
    int FilledStars() {
        int filled = 0;
        for (const auto& star : Dialog().starImages)
            filled += star->sprite.path() == Dialog().filledStar.path() ? 1 : 0;
        return filled;
    }
    // Picks `stars` on the slider and presses the star panel's submit button.
    void Rate(int stars) {
        // The popup comes first: it creates the dialog that Dialog() looks up.
        RateSystem::ShowRatePopup();
        Dialog().ratingSlider->SetValue(static_cast<float>(stars));
        Dialog().submitratingButton->Press();
    }
    // Steps until the dialog's request has been answered and its toast is up.
    std::string AwaitToast() {
        // A toast still up from an earlier request ends the wait at once, so this suits the first
        // request of a run; later ones are awaited through Reviews().
        EXPECT_TRUE(StepUntil(*runtime, [] {
            auto* toast = TSL_NotificationToast::Instance();
            return toast && toast->isShowing();
        })) << "no toast";
        auto* toast = TSL_NotificationToast::Instance();
        return toast ? toast->object().GetComponentInChildren<engine::Text>(true)->text : "";
    }
    std::string ExpectedTarget() {
        return "/review/add?pid=1&platform=Google&version=" +
               engine::WebRequest::EscapeURL(runtime->application().version());
    }

    engine::test::LoopbackServer server;
    std::optional<engine::test::ScopedEnv> coreUrl;
    std::atomic<int> status = 200;
    std::atomic<bool> badEncoding = false;

private:
    std::mutex m_mutex;
    std::vector<Review> m_reviews;
};

TEST_F(RateDialogTest, FourStarsAreSentAtOnceWithTheFormAndHeaders) {
    RateSystem::ShowRatePopup();
    TSL_RateDialog& dialog = Dialog();
    EXPECT_TRUE(Shown(dialog.bgPanel) && Shown(dialog.ratingPanel));
    EXPECT_FALSE(Shown(dialog.feedbackPanel) || Shown(dialog.loaderObject));
    EXPECT_TRUE(log->Contains("Tessel: Rate Dialogue Loaded"));
    dialog.ratingSlider->SetValue(4.0f);
    EXPECT_EQ(FilledStars(), 4);
    int submitted = 0;
    // Declared after `submitted` and so disconnected before it goes out of scope, which keeps the
    // handler from writing to a dead variable.
    engine::ScopedConnection counted =
        engine::Connect(RateSystem::OnFeedbackSubmitted(), [&] { ++submitted; });
    dialog.submitratingButton->Press();
    EXPECT_FALSE(Shown(dialog.bgPanel) || Shown(dialog.ratingPanel) || Shown(dialog.feedbackPanel))
        << "a good rating closes the dialog at once";

    EXPECT_EQ(AwaitToast(), "Thank you for your rating.");
    std::vector<Review> reviews = Reviews();
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].target, ExpectedTarget());
    EXPECT_EQ(reviews[0].body, "rating=4&review=");
    EXPECT_EQ(reviews[0].signature, TSLSettings::GetSignature());
    EXPECT_EQ(reviews[0].userid, runtime->prefs().GetString("UserId"));
    EXPECT_EQ(runtime->prefs().GetInt("Rating"), 4);
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(TSL_NotificationToast::Instance()->object().GetComponent<engine::Image>()->color,
              TSL_NotificationToast::Instance()->infoColor);
    // The signature goes out as a header and must not turn up in a log line.
    for (const engine::LogLine& line : log->Lines())
        EXPECT_EQ(line.message.find(TSLSettings::GetSignature()), std::string::npos)
            << line.message;

    RateSystem::OnGoodRating().Raise();
    EXPECT_EQ(runtime->services().review().requestCount(), 1) << "good rating: native prompt";
}

TEST_F(RateDialogTest, ThreeStarsOpenTheFeedbackFormWhoseSubmitWaitsForText) {
    Rate(3);
    TSL_RateDialog& dialog = Dialog();
    EXPECT_FALSE(Shown(dialog.ratingPanel));
    EXPECT_TRUE(Shown(dialog.bgPanel) && Shown(dialog.feedbackPanel));
    engine::Button& submit = *dialog.submitFeedbackButton;
    // The button follows the text at each change: off when empty, on at "x", off again once the
    // text is removed.
    EXPECT_FALSE(submit.interactable);
    dialog.reviewInputField->SetText("x");
    EXPECT_TRUE(submit.interactable);
    dialog.reviewInputField->SetText("");
    EXPECT_FALSE(submit.interactable);
    runtime->Step();
    EXPECT_TRUE(Reviews().empty()) << "nothing is sent before the form";

    dialog.reviewInputField->SetText("Too hard & slow");
    submit.Press();
    EXPECT_TRUE(Shown(dialog.loaderObject) && Shown(dialog.feedbackPanel)) << "busy while sending";
    EXPECT_EQ(AwaitToast(), "Thank you for your feedback.");
    EXPECT_FALSE(Shown(dialog.loaderObject) || Shown(dialog.feedbackPanel) ||
                 Shown(dialog.bgPanel));
    ASSERT_EQ(Reviews().size(), 1u);
    // A space becomes %20 and & becomes %26; a bare & would end the review field early and start
    // another.
    EXPECT_EQ(Reviews()[0].body, "rating=3&review=Too%20hard%20%26%20slow");
    EXPECT_TRUE(dialog.reviewInputField->text().empty()) << "the form is cleared on close";
}

TEST_F(RateDialogTest, SkipSendsOnlyANewRatingAndTheFeedbackPopupOnlyCloses) {
    struct Case {
        const char* name;
        int stored;
        int stars;  // 0: the feedback popup on its own
        bool sent;
    };
    // Skip compares the pick with the stored rating: 2 against 0 is sent, 2 against 2 is not, and
    // the popup on its own has no pick to send.
    const Case cases[] = {
        {"new rating 2", 0, 2, true},
        {"same rating as stored", 2, 2, false},
        {"feedback popup alone", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMenu();
        // The data folder outlives Restart(), so the 2 accepted in the first row has to be
        // overwritten before the third.
        runtime->prefs().SetInt("Rating", c.stored);
        if (c.stars > 0) {
            Rate(c.stars);
        } else {
            RateSystem::ShowFeedbackPopup();
            EXPECT_TRUE(log->Contains("Tessel: Feedback Dialogue Loaded"));
        }
        // The server keeps its list across rows, so the count is taken relative to this.
        size_t before = Reviews().size();
        Dialog().skipFeedbackButton->Press();
        EXPECT_FALSE(Shown(Dialog().feedbackPanel) || Shown(Dialog().bgPanel));
        if (c.sent) {
            EXPECT_EQ(AwaitToast(), "Thank you for your rating.");
            ASSERT_EQ(Reviews().size(), before + 1);
            EXPECT_EQ(Reviews().back().body, "rating=2&review=");
        } else {
            runtime->RunFor(1.0);
            EXPECT_EQ(Reviews().size(), before);
        }
    }
}

TEST_F(RateDialogTest, OneUserIdPerInstallationOnEveryRequest) {
    Rate(5);
    AwaitToast();
    Rate(4);
    // Waits for the request itself, as the toast of the five-star rating may still be up.
    ASSERT_TRUE(StepUntil(*runtime, [&] { return Reviews().size() == 2; }));
    Restart();
    StartMenu();
    Rate(5);
    ASSERT_TRUE(StepUntil(*runtime, [&] { return Reviews().size() == 3; }));
    std::set<std::string> ids;
    for (const Review& review : Reviews()) ids.insert(review.userid);
    ASSERT_EQ(ids.size(), 1u);
    const std::string& id = *ids.begin();
    // An id is 32 characters drawn from RateSystem::chars. Two fresh ones differ, so the single id
    // above must come from storage and not from a constant.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(RateSystem::chars), std::string::npos) << id;
    EXPECT_NE(RateSystem::GenerateRandomUserId(), RateSystem::GenerateRandomUserId());
}

TEST_F(RateDialogTest, ReopeningShowsTheLastAcceptedRating) {
    Rate(5);
    // The rating is stored when the answer arrives, so the popup must not be reopened before that.
    AwaitToast();
    RateSystem::ShowRatePopup();
    EXPECT_EQ(Dialog().ratingSlider->value(), 5.0f);
    EXPECT_EQ(FilledStars(), 5);
    status = 500;
    Dialog().ratingSlider->SetValue(4.0f);
    Dialog().submitratingButton->Press();
    ASSERT_TRUE(StepUntil(*runtime, [&] { return Reviews().size() == 2; }));
    // The server notes the request before it answers; the extra half second lets the dialog take
    // in the 500, after which currentRating must still be 5 and not 4.
    runtime->RunFor(0.5);
    RateSystem::ShowRatePopup();
    EXPECT_EQ(Dialog().currentRating, 5) << "a refused rating is not stored";
}

// A refused answer, a failed connection and an answer that cannot be processed all close the
// dialog (and its loader) and say so with the error toast.
TEST_F(RateDialogTest, FailedSubmissionsCloseTheDialogWithTheTryLaterToast) {
    struct Case {
        const char* name;
        int status;
        bool badEncoding;
        bool serverDown;
    };
    const Case cases[] = {
        {"status 500", 500, false, false},
        {"server down", 200, false, true},
        {"unprocessable answer", 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::optional<engine::test::ScopedEnv> down;
        // Lives for this row alone, so the next row reaches the loopback server again.
        if (c.serverDown) down.emplace("QUILLON_CORE_URL", engine::test::ClosedPortUrl());
        StartMenu();
        status = c.status;
        badEncoding = c.badEncoding;
        log->Clear();
        Rate(2);
        Dialog().reviewInputField->SetText("meh");
        Dialog().submitFeedbackButton->Press();
        EXPECT_EQ(AwaitToast(), TSL_RateDialog::kFailedToast);
        EXPECT_FALSE(Shown(Dialog().loaderObject) || Shown(Dialog().feedbackPanel) ||
                     Shown(Dialog().bgPanel));
        EXPECT_TRUE(log->Contains("Tessel: Error while submitting feedback: "));
        auto* toast = TSL_NotificationToast::Instance();
        EXPECT_EQ(toast->object().GetComponent<engine::Image>()->color, toast->errorColor);
        EXPECT_FALSE(runtime->prefs().HasKey("Rating"));
    }
}

TEST_F(RateDialogTest, UnregisteredProjectNeverSendsAnything) {
    // With -1 as project id both ways of sending must stop: the form after one star, and the
    // direct route after five. Each attempt logs the line once, hence the count of 2.
    TSLSettings::Instance().ProjectID = -1;
    Rate(1);
    Dialog().reviewInputField->SetText("nope");
    Dialog().submitFeedbackButton->Press();
    runtime->RunFor(1.0);
    EXPECT_TRUE(Shown(Dialog().loaderObject)) << "the loader stays until a close button";
    Dialog().closeFeedbackButton->Press();
    EXPECT_FALSE(Shown(Dialog().loaderObject));
    Rate(5);
    runtime->RunFor(1.0);
    EXPECT_TRUE(Reviews().empty());
    EXPECT_EQ(log->Count("Tessel: Project Id hasn't been assigned. Please sync this project !"),
              2u);
}

TEST_F(RateDialogTest, BothOrientationTemplatesBuildAWiredDialog) {
    using quillon::shared::Orientation;
    for (Orientation orientation : {Orientation::Landscape, Orientation::Portrait}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        Restart();
        // Set before the popup, because the orientation picks the template the dialog is built
        // from.
        quillon::shared::SharedUtils::State().GameOrientation = orientation;
        log->Clear();
        RateSystem::ShowRatePopup();
        TSL_RateDialog& dialog = Dialog();
        // Building the dialog must log no error; the log was cleared after the restart, so
        // start-up lines do not count.
        for (const engine::LogLine& line : log->Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
        EXPECT_TRUE(dialog.bgPanel && dialog.ratingPanel && dialog.feedbackPanel &&
                    dialog.loaderObject && dialog.ratingSlider && dialog.reviewInputField);
        EXPECT_TRUE(dialog.submitratingButton && dialog.closeRateButton &&
                    dialog.submitFeedbackButton && dialog.skipFeedbackButton &&
                    dialog.closeFeedbackButton);
        ASSERT_EQ(dialog.starImages.size(), 5u);
        EXPECT_EQ(dialog.ratingSlider->maxValue, 5.0f);
        EXPECT_TRUE(dialog.filledStar.get() && dialog.defaultStar.get()) << "star textures load";
        dialog.closeRateButton->Press();
        EXPECT_FALSE(Shown(dialog.bgPanel) || Shown(dialog.ratingPanel));
    }
}

TEST(RateSystem, MissingTemplateIsLoggedWithItsPath) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    engine::LogCapture capture;
    // Both popups share one template and so name the same path, each with its own wording. A
    // failed load leaves no instance behind.
    RateSystem::ShowRatePopup();
    RateSystem::ShowFeedbackPopup();
    EXPECT_TRUE(capture.Contains(
        "Tessel: Rate dialogue template not found at path: Prefabs/Rate-Dialog (Landscape)"));
    EXPECT_TRUE(capture.Contains(
        "Tessel: Feedback dialogue template not found at path: Prefabs/Rate-Dialog (Landscape)"));
    EXPECT_EQ(TSL_RateDialog::Instance(), nullptr);
}

}  // namespace
}  // namespace tessel
