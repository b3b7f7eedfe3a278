#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/save/PlayerData.h"

namespace engine {
class RawImage;
}  // namespace engine

namespace tessel {

// Controller of the first scene: shows the label's logo, starts the game manager (which loads
// the progress), applies the stored volumes and settings, sizes the character-unlock list to the
// configured count, waits on real time and moves on through the fade system. The splash scene
// must also carry the persistent TSL_SFXController and TSL_GameSettings.
class TSL_SplashScreen : public engine::Component {
public:
    // Loaded after the wait.
    Scenes NextScene = Scenes::MainMenu;
    // [seconds, real time] how long the splash stays.
    float WaitTime = 3.0f;
    // Shows the label's logo; left without a texture when the label has none.
    engine::Ref<engine::RawImage> BrandLogo;

    // Grows `players` to `count` entries: an empty list gets the first unlocked and the rest
    // locked, a shorter one gets locked entries appended, a longer one is left as it is.
    static void SizeUnlockList(std::vector<PlayerData>& players, int32_t count);

    static void Reflect(engine::TypeBuilder<TSL_SplashScreen>& type);

protected:
    void Start() override;

private:
    void InitializeSplash();
    engine::Routine WaitAndMoveOn(float seconds, Scenes next);

    engine::ScopedConnection m_onGameInitialized;
};

}  // namespace tessel
