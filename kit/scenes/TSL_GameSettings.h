#pragma once

#include "core/SingletonPersistent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"

namespace engine {
class Dropdown;
class Object;
class Slider;
}  // namespace engine

namespace tessel {

// The settings screen: music and sound-effect volume sliders and a graphics-quality list, kept
// in the progress record (MusicVolume, SFXVolume, GraphicsQuality) rather than in preferences.
// One instance lives for the whole run and serves the menus and the gameplay scene alike; the
// sliders' change notifications are bound to SetMusicVolume / SetSFXVolume in content, so a
// move is heard at once and only Save writes the file.
class TSL_GameSettings : public quillon::shared::SingletonPersistent<TSL_GameSettings> {
public:
    engine::Ref<engine::Object> SettingsPanel;
    // Their range must be the mixer parameters' (0…1).
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SFXSlider;
    // Selected index = the runtime's graphics quality level.
    engine::Ref<engine::Dropdown> GraphicsDropdown;

    // Raised whenever the screen closes (Save, Discard or Close); parameterless handlers.
    static engine::Signal<>& OnGameSettingsClosed();

    void Initialize() { LoadStoredValues(); }
    // Puts the record's values on the controls, into the mixer and the quality level.
    void LoadStoredValues();
    // `StopTime`: also sets the time scale to the settings' pause time scale.
    void OpenSettings(bool StopTime);
    void CloseSettings();
    void SaveSettings();
    void DiscardSettings();
    void SetMusicVolume();
    void SetSFXVolume();
    void SetGraphicsQuality();

    bool isOpen() const;

    static void Reflect(engine::TypeBuilder<TSL_GameSettings>& type);

protected:
    void Awake() override;

private:
    void ButtonPressed();
    void SetPanelActive(bool active);
};

}  // namespace tessel
