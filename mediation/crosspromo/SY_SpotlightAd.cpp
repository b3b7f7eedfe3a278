/*
 * Plays one campaign's video in the spotlight panel and passes clicks and finished videos on to
 * the owning component. Awake finds the video player and connects the handlers; Initialize then
 * stores the owner and the campaign and starts playback. When a video ends, the owner is asked for
 * another one, and the current video is stopped only if the answer is yes.
 */
#include "mediation/crosspromo/SY_SpotlightAd.h"

#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "mediation/crosspromo/SY_QuillonAds.h"

namespace switchyard {

using quillon::shared::SharedUtils;

void SY_SpotlightAd::Reflect(engine::TypeBuilder<SY_SpotlightAd>& type) {
    type.Name("SY_SpotlightAd")
        .Field("GameTitle", &SY_SpotlightAd::GameTitle)
        .Field("PlayButton", &SY_SpotlightAd::PlayButton)
        .Field("GlareObject", &SY_SpotlightAd::GlareObject)
        .Method("OpenAdURL", &SY_SpotlightAd::OpenAdURL)
        .Method("HideSpotlight", &SY_SpotlightAd::HideSpotlight);
}

// Has to run before Initialize, which skips playback while videoPlayer is empty.
void SY_SpotlightAd::Awake() {
    engine::VideoPlayer* player = object().GetComponent<engine::VideoPlayer>();
    videoPlayer = player;
    if (player) {
        // Playback waits for Initialize, which sets the url first.
        player->playOnAwake = false;
        engine::Ref<SY_SpotlightAd> self(*this);
        m_videoComplete = player->loopPointReached.Add([self](engine::VideoPlayer& vp) {
            if (SY_SpotlightAd* view = self.get()) view->OnSpotlightVideoComplete(vp);
        });
        videoTexture = player->targetTexture.get();
    }
    if (engine::Button* button = PlayButton.get()) {
        // Clearing first keeps a click from running earlier listeners besides OpenAdURL.
        button->onClick.RemoveAllListeners();
        engine::Ref<SY_SpotlightAd> self(*this);
        button->onClick.AddListener([self] {
            if (SY_SpotlightAd* view = self.get()) view->OpenAdURL();
        });
    }
}

void SY_SpotlightAd::Initialize(SY_QuillonAds& quillonAds,
                                const quillon::shared::CampaignData& data) {
    // Both are stored before playback starts because OpenAdURL and the completion handler read
    // them.
    _QuillonAds = quillonAds;
    _CampaignData = data;
    if (engine::Text* title = GameTitle.get()) title->text = data.ProjectName;
    if (engine::VideoPlayer* player = videoPlayer.get()) {
        player->url = data.VideoURL;
        player->Play();
    }
    quillonAds.QuillonAdDisplayed.Raise(data.ProjectName);
}

void SY_SpotlightAd::OpenAdURL() {
    runtime().application().OpenURL(_CampaignData.DownloadURL);
    if (SY_QuillonAds* owner = _QuillonAds.get())
        owner->QuillonAdClicked.Raise(_CampaignData.ProjectName);
}

void SY_SpotlightAd::HideSpotlight() {
    if (engine::VideoPlayer* player = videoPlayer.get()) player->Stop();
    if (videoTexture) videoTexture->Release();
}

// The finished video stays in the panel unless the next campaign's is ready.
void SY_SpotlightAd::OnSpotlightVideoComplete(engine::VideoPlayer&) {
    SharedUtils::Log("Spotlight video complete", SharedUtils::MessageSource::QUILLONADS,
                     SharedUtils::MessageTypes::Info);
    SY_QuillonAds* owner = _QuillonAds.get();
    // The question has a side effect: when no spotlight is ready, it requests one. A no therefore
    // leaves the finished video in place while the request runs.
    if (!owner || !owner->IsSpotlightAdAvailableOrRequest()) return;
    HideSpotlight();
    owner->ShowNextSpotlight();
}

void SY_SpotlightAd::OnDestroy() {
    // The handler goes before HideSpotlight stops the player, so nothing during teardown can ask
    // the owner for another spotlight.
    if (engine::VideoPlayer* player = videoPlayer.get())
        player->loopPointReached.Remove(m_videoComplete);
    HideSpotlight();
}

}  // namespace switchyard
