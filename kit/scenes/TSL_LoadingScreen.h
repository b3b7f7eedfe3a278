#pragma once

#include <cstdint>
#include <memory>

#include "core/EnumTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class AsyncOperation;
class Image;
class Object;
}  // namespace engine

namespace tessel {

ENGINE_ENUM(LoadingTypes, int32_t, Bar = 0, Icon = 1);

// The intermediate scene that loads the game manager's NextSceneToLoad in the background, with
// activation held back, behind a progress bar (or a spinning icon) and a medium-rectangle ad.
// The bar follows the load smoothly up to 80 % and then eases to full on its own; the switch
// starts only once the bar looks full and the load is ready, waits DelayTime of game time and
// hands the load to the fade system.
class TSL_LoadingScreen : public engine::Component {
public:
    // The bar's share that follows the load; above it the fill eases to full by itself.
    static constexpr float kFollowLimit = 0.8f;
    static constexpr float kEaseRate = 5.0f;
    static constexpr float kFullEnough = 0.98f;
    // Where a held-back load stops.
    static constexpr float kReadyProgress = 0.9f;

    // [seconds, game time] between the end of loading and the switch.
    float DelayTime = 3.0f;
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Ref<engine::Object> LoadingBar;
    // Updated in both modes; hidden with the bar in Icon mode. Without it the screen keeps the
    // fill to itself and still switches when it would look full.
    engine::Ref<engine::Image> LoadingBarFill;
    engine::Ref<engine::Object> LoadingIcon;
    std::shared_ptr<engine::AsyncOperation> Async;
    // The switch has been started.
    bool LevelLoadComplete = false;
    // Smoothed load progress; starts below 0 so the bar stays empty for the first moments.
    float progress = -1.0f;

    // One frame of the bar for a load at `loadProgress` and a frame of `deltaTime` seconds;
    // true when the switch should start now.
    bool StepBar(float loadProgress, float deltaTime);

    static void Reflect(engine::TypeBuilder<TSL_LoadingScreen>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowLoadingType();
    float ShownFill() const;
    void SetShownFill(float fill);
    engine::Routine SwitchAfterDelay(float delay);

    // The fill when there is no LoadingBarFill to show it on.
    float m_fill = 0.0f;
};

}  // namespace tessel
