/*
 * Lets the player change volumes and graphics quality in a panel and keep or drop the changes. The
 * setters apply a control's value at once, but the save record changes only in SaveSettings;
 * DiscardSettings reloads the controls from that record. Both end in CloseSettings, which restores
 * the time scale and tells the listeners. The controls therefore hold the pending values while the
 * panel is open.
 */
#include "kit/scenes/TSL_GameSettings.h"

#include "core/RuntimeLocal.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "kit/KitLog.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/AdsManager.h"

namespace tessel {
namespace {

// Class-level, kept per runtime so every run starts without handlers.
struct SettingsClosed {
    engine::Signal<> handlers;
};

TSL_SFXController* SoundController() {
    // Availability is asked first, so Instance() is not called without a controller; callers have
    // to handle the null.
    return GameManager::Instance().IsSFXControllerAvailable() ? TSL_SFXController::Instance()
                                                              : nullptr;
}

}  // namespace

void TSL_GameSettings::Reflect(engine::TypeBuilder<TSL_GameSettings>& type) {
    type.Name("TSL_GameSettings")
        .Field("SettingsPanel", &TSL_GameSettings::SettingsPanel)
        .Field("MusicSlider", &TSL_GameSettings::MusicSlider)
        .Field("SFXSlider", &TSL_GameSettings::SFXSlider)
        .Field("GraphicsDropdown", &TSL_GameSettings::GraphicsDropdown)
        .Method("Initialize", &TSL_GameSettings::Initialize)
        .Method("OpenSettings", &TSL_GameSettings::OpenSettings, "StopTime")
        .Method("CloseSettings", &TSL_GameSettings::CloseSettings)
        .Method("SaveSettings", &TSL_GameSettings::SaveSettings)
        .Method("DiscardSettings", &TSL_GameSettings::DiscardSettings)
        .Method("SetMusicVolume", &TSL_GameSettings::SetMusicVolume)
        .Method("SetSFXVolume", &TSL_GameSettings::SetSFXVolume)
        .Method("SetGraphicsQuality", &TSL_GameSettings::SetGraphicsQuality);
}

engine::Signal<>& TSL_GameSettings::OnGameSettingsClosed() {
    return quillon::shared::RuntimeLocal<SettingsClosed>::Get().handlers;
}

void TSL_GameSettings::Awake() {
    SingletonPersistent::Awake();
    // The base Awake runs first, as the duplicate check relies on the singleton being settled. A
    // duplicate leaves its panel alone.
    if (IsDuplicate()) return;
    SetPanelActive(false);
}

void TSL_GameSettings::LoadStoredValues() {
    const SaveData* record = SaveData::Instance();
    // Returns before any control is touched, so a missing record does not reset the settings.
    if (!record) {
        LogError("TSL_GameSettings: no progress record loaded; the settings keep their values");
        return;
    }
    // Without notifying: the bound setters would write the mixer a second time.
    if (MusicSlider) MusicSlider->SetValueWithoutNotify(record->MusicVolume);
    if (SFXSlider) SFXSlider->SetValueWithoutNotify(record->SFXVolume);
    if (GraphicsDropdown) GraphicsDropdown->SetValueWithoutNotify(record->GraphicsQuality);
    if (TSL_SFXController* sound = SoundController()) sound->LoadDefaultVolumes();
    // Reads the dropdown rather than the record, so it has to follow the dropdown update above.
    SetGraphicsQuality();
}

void TSL_GameSettings::SetGraphicsQuality() {
    if (!GraphicsDropdown) return;
    runtime().graphics().SetQualityLevel(GraphicsDropdown->value());
}

void TSL_GameSettings::SetMusicVolume() {
    TSL_SFXController* sound = SoundController();
    // Applies the slider's value to the sound controller without storing it in the record, which
    // is what lets DiscardSettings go back.
    if (sound && MusicSlider) sound->SetMusicVolume(MusicSlider->value());
}

void TSL_GameSettings::SetSFXVolume() {
    TSL_SFXController* sound = SoundController();
    if (sound && SFXSlider) sound->SetSFXVolume(SFXSlider->value());
}

void TSL_GameSettings::OpenSettings(bool StopTime) {
    SetPanelActive(true);
    switchyard::AdsManager::HideSpotlightVideo();
    ButtonPressed();
    // When `StopTime` is false the time scale is left as it is, so the scene behind the panel
    // keeps its pace.
    if (StopTime) runtime().time().SetTimeScale(TSLSettings::GetPauseTimeScale());
}

void TSL_GameSettings::CloseSettings() {
    // Set on each close, even if opening did not change the time scale; a different scale in force
    // before is replaced by the default.
    runtime().time().SetTimeScale(TSLSettings::GetDefaultTimeScale());
    // Raised before the panel is hidden, so a handler that asks isOpen still gets true if the
    // panel was showing.
    OnGameSettingsClosed().Raise();
    ButtonPressed();
    SetPanelActive(false);
    switchyard::AdsManager::ShowSpotlightVideo();
}

void TSL_GameSettings::SaveSettings() {
    SaveData* record = SaveData::Instance();
    if (!record) {
        LogError("TSL_GameSettings: no progress record loaded; the settings were not saved");
    } else {
        // A missing control leaves its stored value unchanged instead of overwriting it.
        if (MusicSlider) record->MusicVolume = MusicSlider->value();
        if (SFXSlider) record->SFXVolume = SFXSlider->value();
        if (GraphicsDropdown) record->GraphicsQuality = GraphicsDropdown->value();
        TSL_SaveSystem::SaveProgress();
    }
    // The panel closes even when nothing could be saved, so the player is not held in it and the
    // time scale is restored.
    CloseSettings();
}

void TSL_GameSettings::DiscardSettings() {
    // Reloads before closing, so listeners of the closed signal run after the controls are back at
    // the stored values. Without a record the controls stay as they are.
    LoadStoredValues();
    CloseSettings();
}

bool TSL_GameSettings::isOpen() const {
    // Tests the panel's own active flag, not whether its parents are active; a missing panel
    // counts as closed.
    return SettingsPanel && SettingsPanel->activeSelf();
}

void TSL_GameSettings::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

void TSL_GameSettings::SetPanelActive(bool active) {
    if (SettingsPanel) SettingsPanel->SetActive(active);
}

}  // namespace tessel
