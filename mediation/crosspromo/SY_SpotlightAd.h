#pragma once

#include "core/CampaignData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

namespace engine {
class Button;
class Object;
class RenderTexture;
class Text;
class VideoPlayer;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace switchyard {

class SY_QuillonAds;

// The view of the spotlight panel template: plays the campaign's cached video into the panel's
// render texture under the game's title, and opens the store page from its play button. Created
// and driven by SY_QuillonAds.
class SY_SpotlightAd : public engine::Component {
public:
    engine::Ref<engine::Text> GameTitle;
    engine::Ref<engine::Button> PlayButton;
    // Part of the panel's look; no code touches it.
    engine::Ref<engine::Object> GlareObject;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::RenderTexture* videoTexture = nullptr;  // an asset: lives as long as the runtime
    engine::Ref<SY_QuillonAds> _QuillonAds;
    quillon::shared::CampaignData _CampaignData;

    void Initialize(SY_QuillonAds& quillonAds, const quillon::shared::CampaignData& data);
    // Stops the video and releases its texture.
    void HideSpotlight();
    // The play button's action.
    void OpenAdURL();
    void OnSpotlightVideoComplete(engine::VideoPlayer& vp);

    static void Reflect(engine::TypeBuilder<SY_SpotlightAd>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Connection m_videoComplete;
};

}  // namespace switchyard
