/*
 * Runs one session of level, survival or sandbox play, from set-up to the change of scene. Awake
 * subscribes to the game manager and starts it; InitializeController then resets the scene, picks
 * the mode and starts its clock and its objectives or tasks. CheckLevelStatus judges reports by
 * the manager's state and objective count. A result first stores what it earned, then FinishLevel
 * locks out further reports and starts LevelStatusVerified, which shows the panels. Pauses,
 * briefings and the countdown share the manager's CurrentGameState, and the Load methods all pass
 * through BeginLeaving.
 */
#include "kit/game/TSL_GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "core/EnumTable.h"
#include "core/SharedUtils.h"
#include "engine/audio/AudioListener.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/game/GameManager.h"
#include "kit/game/NamedComponentCall.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/AdsManager.h"

namespace tessel {
namespace {

using quillon::shared::PlacementNames;
using quillon::shared::SharedUtils;
using switchyard::AdsManager;
using Type = SharedUtils::MessageTypes;

// [seconds] GameTimer recolours the clock and plays a sound per tick while 15 down to 1 remain.
constexpr int32_t kCountDownFrom = 15;
constexpr engine::Color kCountDownColor{1.0f, 0.0f, 0.0f, 1.0f};

// An empty reference is skipped, so a scene may leave panels and markers unassigned and callers
// need no checks of their own.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->SetActive(active);
}

// Hides the group by alpha and leaves its object active. Interaction and raycast blocking must
// change along with alpha, or invisible controls would still take touches meant for what lies
// behind them.
void SetControlsVisible(const engine::Ref<engine::CanvasGroup>& controls, bool visible) {
    if (!controls) return;
    controls->alpha = visible ? 1.0f : 0.0f;
    controls->interactable = visible;
    controls->blocksRaycasts = visible;
}

void DestroyObject(engine::Runtime& runtime, const engine::Ref<engine::Object>& object) {
    if (object) runtime.Destroy(*object);
}

// A kit log line: "Tessel: " first; information and warnings only while logs are enabled.
template <typename... Args>
void Log(Type type, fmt::format_string<Args...> format, Args&&... args) {
    SharedUtils::Log(fmt::format(format, std::forward<Args>(args)...),
                     SharedUtils::MessageSource::TSL, type);
}

// The sound controller, when there is one; callers stay silent otherwise.
TSL_SFXController* Sound() {
    return GameManager::Instance().IsSFXControllerAvailable() ? TSL_SFXController::Instance()
                                                              : nullptr;
}

void PlaySound(SoundType type) {
    if (TSL_SFXController* sound = Sound()) sound->PlaySingleSFX(type);
}

void SetTimeScale(engine::Runtime& runtime, float scale) {
    runtime.time().SetTimeScale(scale);
}

// Adds in 64 bits and clamps to the int32_t range, because signed overflow is undefined behaviour
// in C++. 2147483600 + 100 gives 2147483647; a sum that is too low stops at the minimum in the
// same way.
int32_t SaturatedAdd(int32_t value, int32_t amount) {
    int64_t sum = static_cast<int64_t>(value) + amount;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(sum);
}

}  // namespace

// Content finds fields and methods by these strings, so they have to stay as they are when a
// member is renamed. PlayableLevels is registered too, but InitializeScene replaces its value with
// the one from the settings.
void TSL_GameController::Reflect(engine::TypeBuilder<TSL_GameController>& type) {
    type.Name("TSL_GameController")
        .Field("PreviousScene", &TSL_GameController::PreviousScene)
        .Field("NextScene", &TSL_GameController::NextScene)
        .Field("EnableLoadingScreen", &TSL_GameController::EnableLoadingScreen)
        .Field("ModeType", &TSL_GameController::ModeType)
        .Field("StartLevel", &TSL_GameController::StartLevel)
        .Field("Interface", &TSL_GameController::Interface)
        .Field("DeactivateOnStart", &TSL_GameController::DeactivateOnStart)
        .Field("Players", &TSL_GameController::Players)
        .Field("EnableBriefing", &TSL_GameController::EnableBriefing)
        .Field("Levels", &TSL_GameController::Levels)
        .Field("EnableSurvivalBriefing", &TSL_GameController::EnableSurvivalBriefing)
        .Field("SurvivalLevel", &TSL_GameController::SurvivalLevel)
        .Field("EnableSandboxBriefing", &TSL_GameController::EnableSandboxBriefing)
        .Field("SandboxLevel", &TSL_GameController::SandboxLevel)
        .Field("DaySummary", &TSL_GameController::DaySummary)
        .Field("DayTasksText", &TSL_GameController::DayTasksText)
        .Field("DayCoinsText", &TSL_GameController::DayCoinsText)
        .Field("EnableReason", &TSL_GameController::EnableReason)
        .Field("Reasons", &TSL_GameController::Reasons)
        .Field("GameWinDelay", &TSL_GameController::GameWinDelay)
        .Field("GameLooseDelay", &TSL_GameController::GameLooseDelay)
        .Field("PlayableLevels", &TSL_GameController::PlayableLevels)
        .Method("TaskComplete", &TSL_GameController::TaskComplete)
        .Method("DayComplete", &TSL_GameController::DayComplete)
        .Method("LevelFail", &TSL_GameController::LevelFail)
        .Method("LevelComplete", &TSL_GameController::LevelComplete)
        .Method("PauseGame", &TSL_GameController::PauseGame)
        .Method("ResumeGame", &TSL_GameController::ResumeGame)
        .Method("HideLevelBrief", &TSL_GameController::HideLevelBrief)
        .Method("OpenSettings", &TSL_GameController::OpenSettings)
        .Method("LoadCurrentLevel", &TSL_GameController::LoadCurrentLevel)
        .Method("LoadNextLevel", &TSL_GameController::LoadNextLevel)
        .Method("LoadPreviousLevel", &TSL_GameController::LoadPreviousLevel);
}

// ----------------------------------------------------------------------------------------------
// Start-up
// ----------------------------------------------------------------------------------------------

void TSL_GameController::Awake() {
    // The subscription has to exist before InitializeGame is called, because the event fires
    // inside that call. The callback holds a Ref and tests it, so an event that comes after the
    // controller is gone does nothing.
    GameManager& manager = GameManager::Instance();
    m_onGameInitialized =
        engine::Connect(manager.OnGameInitialized, [self = engine::Ref<TSL_GameController>(this)] {
            if (self) self->InitializeController();
        });
    // Runs InitializeController at once, before any other component of the scene starts.
    manager.InitializeGame();
}

void TSL_GameController::Start() {
    if (TSL_SFXController* sound = Sound()) sound->PlayMusicLoop(SoundType::GamePlayMusic);
}

// Builds the session in a fixed order: common scene state, level number, characters, then the
// mode. The mode's set-up starts clocks and may open a briefing, so it has to find the panels
// already hidden and the game state already reset.
void TSL_GameController::InitializeController() {
    // Dropping the subscription first makes this a one-time set-up; a second run would start a
    // second repeating clock, and time would pass twice as fast.
    m_onGameInitialized.Disconnect();
    GameManager& manager = GameManager::Instance();
    manager.InitializeGC();
    InitializeScene();
    InitializeLevel();
    InitializePlayers();
    // A session begun directly in the gameplay scene had no menu in which to choose a mode, so the
    // mode authored here is used; otherwise the manager's choice stands.
    if (manager.SessionStartScene == Scenes::GamePlay) manager.CurrentGameMode = ModeType;
    switch (manager.CurrentGameMode) {
        case GameMode::LevelMode:
            // Both calls below index Levels without testing for an empty list, so that case has to
            // stop here. The break leaves only the switch, and a character is still activated.
            if (Levels.empty()) break;
            SetupCurrentLevel();
            ActivateCurrentLevel();
            break;
        case GameMode::SurvivalMode:
            ActivateSurvivalMode();
            break;
        case GameMode::SandboxMode:
            ActivateSandboxMode();
            break;
    }
    ActivateStartCharacter();
}

void TSL_GameController::InitializeScene() {
    // Undoes the time scale, game state and audio pause that an earlier session may have left
    // behind.
    SetTimeScale(runtime(), TSLSettings::GetDefaultTimeScale());
    GameManager::Instance().CurrentGameState = GameState::None;
    CurrentScene = Scenes::GamePlay;
    PlayableLevels = TSLSettings::GetPlayableLevels();
    engine::AudioListener::SetPause(false);
    // Hides these panels whatever their state in the authored scene. StartLevelTimer or
    // ActivateSandboxMode shows the clock again when the mode needs it.
    for (const auto* panel :
         {&Interface.PauseScreen, &Interface.LevelBrief, &Interface.LevelFailed,
          &Interface.LevelComplete, &Interface.GameComplete, &Interface.RewardsPanel,
          &Interface.GameTimer, &Interface.ReasonPanel})
        SetActive(*panel, false);
}

void TSL_GameController::InitializeLevel() {
    if (Levels.empty()) {
        Log(Type::Error, "You have not defined any levels in the editor!");
        return;
    }
    // Everything is switched off first, so that the chosen mode only has to switch on the one
    // object it plays.
    for (const LevelData& level : Levels) SetActive(level.LevelObject, false);
    SetActive(SurvivalLevel.LevelObject, false);
    GameManager& manager = GameManager::Instance();
    // A session that came through a menu, splash or loading scene takes its level from the save
    // record. LoadNextLevel sets SessionStartScene to LoadingScreen, so the scene it loads comes
    // this way too.
    switch (manager.SessionStartScene) {
        case Scenes::SplashScreen:
        case Scenes::LoadingScreen:
        case Scenes::MainMenu:
        case Scenes::LevelSelection:
        case Scenes::PlayerSelection:
            currentLevel = SavedLevel();
            break;
        case Scenes::GamePlay:
            currentLevel = StartLevel;
            break;
        default:
            break;
    }
    manager.CurrentLevel = currentLevel;
    StartLevel = currentLevel;
}

void TSL_GameController::InitializePlayers() {
    if (Players.empty()) {
        Log(Type::Error, "No Players have been assigned in the inspector !");
        return;
    }
    // Controls are hidden even when DeactivateOnStart is off, because SwitchControls later shows
    // the group of one character only.
    for (const PlayerAttributesGameplay& player : Players) {
        if (DeactivateOnStart) SetActive(player.PlayerObject, false);
        SetControlsVisible(player.PlayerControls, false);
    }
}

void TSL_GameController::ActivateStartCharacter() {
    if (Players.empty()) return;
    // One-based. With 3 characters, 2 is taken as it is; 0 or 4 makes the first switch return
    // without changing anything, and the second one then selects character 1.
    const int32_t chosen = GameManager::Instance().CurrentPlayer;
    const bool defined = chosen >= 1 && chosen <= static_cast<int32_t>(Players.size());
    // An undefined number is refused (and logged) by the switch itself; character 1 stands in.
    SwitchPlayer(chosen, false);
    if (!defined) SwitchPlayer(1, false);
}

// Without a save record, play begins at level 1.
int32_t TSL_GameController::SavedLevel() const {
    const SaveData* record = SaveData::Instance();
    return record ? record->Level : 1;
}

// The lower of the configured and the defined number of levels, but at least 1: 10 playable and 8
// defined give 8. The floor matters to SetupCurrentLevel, since std::clamp requires an upper bound
// that is not below the lower one.
int32_t TSL_GameController::LastLevel() const {
    return std::max(1, std::min(PlayableLevels, static_cast<int32_t>(Levels.size())));
}

// Settles the level number and prepares that level's markers and items; ActivateCurrentLevel has
// to follow. Missing objectives, instructions or rewards are logged, and play goes on without
// them.
void TSL_GameController::SetupCurrentLevel() {
    currentLevel = SavedLevel();
    // Winning the last level raises the saved level past it; the last defined level is then
    // replayed, and the record keeps its value.
    if (currentLevel > LastLevel() || currentLevel < 1) {
        // With 8 levels, a saved 9 is played as 8 and a saved 0 as 1.
        const int32_t played = std::clamp(currentLevel, 1, LastLevel());
        Log(Type::Warning, "Saved level {} is not a defined level; playing level {}", currentLevel,
            played);
        currentLevel = played;
    }
    GameManager::Instance().CurrentLevel = currentLevel;
    // Level numbers are one-based and the list is zero-based. The clamp above keeps the index
    // valid as long as Levels is not empty, which InitializeController has checked.
    const LevelData& level = Levels[currentLevel - 1];
    if (level.Objectives.empty())
        Log(Type::Error, "No Objectives have been defined in the inspector !");
    for (size_t k = 0; k < level.Objectives.size(); ++k) {
        SetActive(level.Objectives[k].ObjectiveMarker, false);
        if (level.Objectives[k].Instruction.empty())
            Log(Type::Warning,
                "Please write insctruction for Level->{} Objective->{} in the "
                "inspector !",
                currentLevel, k + 1);
    }
    for (const ItemSpawner& item : level.Items) SetObjectPosition(item.Item, item.SpawnPoint);
    if (level.EnableRewards && level.LevelRewards.empty())
        Log(Type::Error, "No Rewards have been defined in the inspector !");
}

void TSL_GameController::ActivateCurrentLevel() {
    // The other levels are destroyed and not just hidden, so playing a different one means loading
    // the scene again.
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (static_cast<int32_t>(i) == currentLevel - 1)
            SetActive(Levels[i].LevelObject, true);
        else
            DestroyObject(runtime(), Levels[i].LevelObject);
    }
    // This includes the level being played, so its spawn marker must not be relied on after this
    // point.
    for (const LevelData& level : Levels) DestroySpawnHolder(level);
    const LevelData& level = Levels[currentLevel - 1];
    // The order matters: StartLevelTimer takes its first tick at once, and GameTimer needs the
    // manager's objective count and LevelTime to be set by then.
    CountObjectives(level);
    LevelTime = level.GetTimeLimit();
    StartLevelTimer(level);
    // Follows the clock's start, because the first objective may open the briefing, which pauses
    // the game state that GameTimer checks.
    if (!level.Objectives.empty()) ActivateObjective();
}

// Removes the object above the spawn marker. A level without a marker, or a marker without a
// parent, is left as it is.
void TSL_GameController::DestroySpawnHolder(const LevelData& level) {
    const engine::Object* marker = level.PrimaryPlayer.SpawnPoint.get();
    engine::Transform* holder = marker ? marker->transform().parent() : nullptr;
    if (holder) runtime().Destroy(holder->object());
}

// Resets the counters here and in the manager together. The manager's number is the one that
// decides whether a level is done; RemainingObjectives follows it and is held at 0 or above.
void TSL_GameController::CountObjectives(const LevelData& level) {
    TotalObjectives = static_cast<int32_t>(level.Objectives.size());
    CompletedObjectives = 0;
    RemainingObjectives = TotalObjectives;
    GameManager::Instance().Objectives = TotalObjectives;
}

void TSL_GameController::StartLevelTimer(const LevelData& level) {
    // Without a clock LevelTime keeps the full limit, so rewards are later worked out at 100
    // percent, or at 0 for a limit of zero.
    if (!level.EnableTimer) {
        SetActive(Interface.GameTimer, false);
        return;
    }
    SetActive(Interface.GameTimer, true);
    minutes = level.Minutes;
    seconds = level.Seconds;
    currentTime = FormatClock(minutes, seconds);
    ShowTime(currentTime);
    // The first tick comes now and not after a second: a level with objectives and a limit of 90
    // seconds goes from 01:30 to 01:29 within this call. The repeats follow one second apart.
    GameTimer();
    InvokeRepeating(
        [self = engine::Ref<TSL_GameController>(this)] {
            if (self) self->GameTimer();
        },
        1.0f, 1.0f);
}

// Pauses through both the time scale and the game state, because GameTimer looks at the state
// alone. HideLevelBrief undoes both.
void TSL_GameController::ShowBriefing(const std::string& text) {
    if (Interface.BriefingText) Interface.BriefingText->text = text;
    SetActive(Interface.LevelBrief, true);
    SetTimeScale(runtime(), TSLSettings::GetPauseTimeScale());
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
}

void TSL_GameController::ActivateSurvivalMode() {
    EnableReason = false;
    // Survival play shows no instructions, so the parent object of the text is hidden along with
    // it.
    if (Interface.ObjectiveText) {
        if (engine::Transform* parent = Interface.ObjectiveText->transform().parent())
            parent->object().SetActive(false);
    }
    CountObjectives(SurvivalLevel);
    LevelTime = SurvivalLevel.GetTimeLimit();
    StartLevelTimer(SurvivalLevel);
    for (const LevelData& level : Levels) DestroyObject(runtime(), level.LevelObject);
    SetActive(SurvivalLevel.LevelObject, true);
    for (const ItemSpawner& item : SurvivalLevel.Items)
        SetObjectPosition(item.Item, item.SpawnPoint);
    if (EnableSurvivalBriefing) ShowBriefing(SurvivalLevel.LevelBrief);
}

void TSL_GameController::ActivateSandboxMode() {
    // Guards the division in SecondsPerTick. At 4 real minutes per day a tick adds 1440 / 4 = 360
    // in-game seconds, and 240 ticks make 86400, one full day.
    if (SandboxLevel.GameplayMinutes > 0.0f) {
        SandboxLevel.secondsPerSecond = SandboxLevel.SecondsPerTick();
    } else {
        Log(Type::Error, "Sandbox GameplayMinutes must be above 0; the day clock stands still");
        SandboxLevel.secondsPerSecond = 0.0;
    }
    SetActive(Interface.GameTimer, true);
    // The clock opens one step in: at 360 seconds per tick it first reads 00:06.
    SandboxTimer();
    InvokeRepeating(
        [self = engine::Ref<TSL_GameController>(this)] {
            if (self) self->SandboxTimer();
        },
        1.0f, 1.0f);
    ActivateSandboxTask();
}

// ----------------------------------------------------------------------------------------------
// Objectives, timers, sandbox tasks
// ----------------------------------------------------------------------------------------------

void TSL_GameController::ActivateObjective() {
    // ObjectiveMarkerCount is the number of markers shown so far and so the index of the next one.
    // With 3 objectives, successive calls find 0, 1, 2 and 3: the first only shows marker 0, the
    // next two hide the old marker and show the following one, and the last only hides marker 2.
    const LevelData* level = ActiveLevel();
    if (!level) return;
    const auto& objectives = level->Objectives;
    const int32_t count = static_cast<int32_t>(objectives.size());
    const int32_t k = ObjectiveMarkerCount;
    if (k > count) return;
    if (k > 0) SetActive(objectives[k - 1].ObjectiveMarker, false);
    if (k == count) return;
    SetActive(objectives[k].ObjectiveMarker, true);
    ObjectiveInstruction();
}

void TSL_GameController::ObjectiveInstruction() {
    const LevelData* level = ActiveLevel();
    if (!level || ObjectiveMarkerCount >= static_cast<int32_t>(level->Objectives.size())) return;
    if (Interface.ObjectiveText)
        Interface.ObjectiveText->text = level->Objectives[ObjectiveMarkerCount].Instruction;
    // Has to come after the instruction is read, which still uses the count as its index. This
    // step is what moves ActivateObjective on to the next marker.
    ++ObjectiveMarkerCount;
    // The count is 0 only for the first objective, because CheckLevelModeStatus counts a report
    // before it activates the next marker. The briefing therefore does not open again later in the
    // level.
    if (EnableBriefing && CompletedObjectives == 0) ShowBriefing(level->LevelBrief);
}

// Runs once per second and redraws the clock even when it stands still. A pause keeps the
// repeating call alive and merely stops LevelTime from falling.
void TSL_GameController::GameTimer() {
    GameManager& manager = GameManager::Instance();
    const GameState state = manager.CurrentGameState;
    // A lost level, a paused timer and a level without objectives do not count down.
    const bool counting =
        state != GameState::GameLoose && state != GameState::GamePaused && manager.Objectives >= 1;
    const bool ticked = counting && LevelTime >= 0;
    if (ticked) --LevelTime;
    // LevelTime is in seconds: 89 gives 1 and 29, shown as 01:29.
    minutes = LevelTime / 60;
    seconds = LevelTime % 60;
    currentTime = FormatClock(minutes, seconds);
    ShowTime(currentTime);
    if (LevelTime >= 1 && LevelTime <= kCountDownFrom) {
        if (Interface.TimerText) Interface.TimerText->color = kCountDownColor;
        // Tied to a real tick, so a clock paused at 10 keeps its colour but does not repeat the
        // sound.
        if (ticked) PlaySound(SoundType::CountDown);
    }
    // Only the tick that arrives at exactly 0 reports an end; redrawing a clock that stands at 0
    // does not report it again.
    if (!ticked || LevelTime != 0) return;
    // Running out of time counts as success in survival play and as a loss in level play. Both are
    // reported through the manager, like reports from level content.
    switch (manager.CurrentGameMode) {
        case GameMode::SurvivalMode:
            manager.ObjectiveComplete();
            break;
        case GameMode::LevelMode:
            manager.GameLoose(0);
            break;
        case GameMode::SandboxMode:
            break;
    }
}

// Only totalGameSeconds accumulates. The other units are worked out from it anew on each tick, so
// rounding errors do not build up between them.
void TSL_GameController::SandboxTimer() {
    SandboxData& clock = SandboxLevel;
    clock.totalGameSeconds += clock.secondsPerSecond;
    clock.seconds = clock.totalGameSeconds;
    clock.minutes = clock.totalGameSeconds / 60.0;
    clock.hours = clock.minutes / 60.0;
    clock.days = clock.hours / 24.0;
    clock.months = clock.days / 30.0;
    clock.years = clock.months / 12.0;
    // Whole hours and minutes wrap at a day and an hour: 90000 seconds are 25 hours or 1500
    // minutes, shown as 01:00.
    clock.GameTime = FormatClock(static_cast<int64_t>(clock.hours) % 24,
                                 static_cast<int64_t>(clock.minutes) % 60);
    ShowTime(clock.GameTime);
}

void TSL_GameController::ShowTime(const std::string& text) {
    if (Interface.TimerText) Interface.TimerText->text = text;
}

// Pads with zeros to at least two digits and cuts nothing off: 5 and 7 give 05:07, while 120 and 0
// give 120:00.
std::string TSL_GameController::FormatClock(int64_t first, int64_t second) {
    return fmt::format("{:02}:{:02}", first, second);
}

void TSL_GameController::ActivateSandboxTask() {
    auto& tasks = SandboxLevel.TaskData;
    if (tasks.empty()) {
        Log(Type::Error, "No sandbox tasks have been defined in the inspector !");
        return;
    }
    GameManager& manager = GameManager::Instance();
    const int32_t count = static_cast<int32_t>(tasks.size());
    int32_t task = 1;
    if (SandboxLevel.TaskSequence == Sequences::Random) {
        task = engine::runtime().random().Range(1, count);
    } else {
        // Continues after the last task and wraps round: with 3 tasks, 0 leads to 1 and 2 to 3,
        // while 3 leads to 4, which is out of range and becomes 1. The test also catches a number
        // kept from a longer list.
        task = manager.SandboxLevel + 1;
        if (task < 1 || task > count) task = 1;
    }
    manager.SandboxLevel = task;
    currentSandboxLevel = task;
    // All tasks go off before one goes on, which also works when a random draw picks the task that
    // was just completed.
    for (const Task& each : tasks) SetActive(each.TaskObject, false);
    SetActive(tasks[task - 1].TaskObject, true);
    if (EnableSandboxBriefing) ShowBriefing(tasks[task - 1].TaskBrief);
}

void TSL_GameController::TaskComplete() {
    if (GameManager::Instance().CurrentGameMode != GameMode::SandboxMode) return;
    if (m_resultReached) {
        Log(Type::Warning, "The day has already ended; the task report is ignored");
        return;
    }
    // ShowDaySummary prints this number. Completing tasks does not end the day; DayComplete does.
    ++TasksDone;
    ActivateSandboxTask();
}

// ----------------------------------------------------------------------------------------------
// Characters
// ----------------------------------------------------------------------------------------------

void TSL_GameController::SwitchPlayer(int32_t PlayerIndex, bool DisableCurrentPlayer) {
    // Tested before anything changes, so a wrong number leaves the present character and controls
    // as they are. SwitchControls and ActivatePlayer index Players with the number and rely on
    // this test.
    if (PlayerIndex < 1 || PlayerIndex > static_cast<int32_t>(Players.size())) {
        Log(Type::Error, "Player at index-> {} does not exist !", PlayerIndex);
        return;
    }
    // The old character has to go first: if the same one is chosen again, SwitchControls
    // reactivates it afterwards.
    if (MainPlayer && DisableCurrentPlayer) MainPlayer->SetActive(false);
    currentPlayer = PlayerIndex;
    SwitchControls();
    ActivatePlayer(PlayerIndex);
}

// Hides every group before showing one, so it does not matter which character was active before.
// It reads currentPlayer, which SwitchPlayer has to set first.
void TSL_GameController::SwitchControls() {
    for (const PlayerAttributesGameplay& player : Players)
        SetControlsVisible(player.PlayerControls, false);
    const PlayerAttributesGameplay& current = Players[currentPlayer - 1];
    SetActive(current.PlayerObject, true);
    SetControlsVisible(current.PlayerControls, true);
}

void TSL_GameController::ActivatePlayer(int32_t PlayerIndex) {
    // The next SwitchPlayer call deactivates whatever is stored here, so this may change only
    // after the old character has been dealt with.
    MainPlayer = Players[PlayerIndex - 1].PlayerObject;
    SetActive(MainPlayer, true);
}

void TSL_GameController::SetObjectPosition(const engine::Ref<engine::Object>& object,
                                           const engine::Ref<engine::Object>& position) {
    // Without a spawn point the object keeps its authored place. Position and rotation are copied,
    // but not scale.
    if (!object || !position) return;
    object->transform().SetPosition(position->transform().position());
    object->transform().SetRotation(position->transform().rotation());
}

// ----------------------------------------------------------------------------------------------
// Results
// ----------------------------------------------------------------------------------------------

const LevelData* TSL_GameController::ActiveLevel() const {
    // Null means that no level data is in play: there is no manager, the level number is outside
    // the list, or the mode is sandbox, which works from tasks. Callers have to test for it.
    if (!GameManager::Exists()) return nullptr;
    switch (GameManager::Instance().CurrentGameMode) {
        case GameMode::SurvivalMode:
            return &SurvivalLevel;
        case GameMode::LevelMode:
            if (currentLevel >= 1 && currentLevel <= static_cast<int32_t>(Levels.size()))
                return &Levels[currentLevel - 1];
            return nullptr;
        case GameMode::SandboxMode:
            break;
    }
    return nullptr;
}

void TSL_GameController::CheckLevelStatus(int32_t ReasonIndex) {
    // Reports can still arrive while the result is being shown; letting one through could pay and
    // save a second time.
    if (m_resultReached) {
        Log(Type::Warning, "The level has already ended; the report is ignored");
        return;
    }
    switch (GameManager::Instance().CurrentGameMode) {
        case GameMode::LevelMode:
            CheckLevelModeStatus(ReasonIndex);
            break;
        case GameMode::SurvivalMode:
            CheckSurvivalStatus();
            break;
        case GameMode::SandboxMode:
            break;
    }
}

void TSL_GameController::CountCurrentObjective(const LevelData& level) {
    if (CompletedObjectives == TotalObjectives) return;
    // Raised before the count goes up, while CompletedObjectives is still the zero-based index of
    // the current objective.
    if (CompletedObjectives >= 0 &&
        CompletedObjectives < static_cast<int32_t>(level.Objectives.size()))
        level.Objectives[CompletedObjectives].OnObjectiveComplete.Invoke();
    ++CompletedObjectives;
}

void TSL_GameController::CheckLevelModeStatus(int32_t ReasonIndex) {
    const LevelData* level = ActiveLevel();
    if (!level) {
        Log(Type::Error, "No level is being played; the report is ignored");
        return;
    }
    CountCurrentObjective(*level);
    GameManager& manager = GameManager::Instance();
    // A loss is recognised by the manager's state, which has to be set before the report gets
    // here. Unlike a survival death, it neither pays nor saves.
    if (manager.CurrentGameState == GameState::GameLoose) {
        if (EnableReason) SetGameOverReason(ReasonIndex);
        FinishLevel(SoundType::LevelFailed);
        return;
    }
    RemainingObjectives = std::max(manager.Objectives, 0);
    if (level->Objectives.empty())
        Log(Type::Warning, "No Objectives have been defined in the inspector !");
    else
        ActivateObjective();
    if (manager.Objectives >= 1) return;
    // GiveRewards changes the coins in the save record and UpdateLevel then saves it, so the order
    // is needed for the coins to be part of that save.
    if (level->EnableRewards) GiveRewards();
    UpdateLevel();
    FinishLevel(SoundType::LevelComplete);
}

void TSL_GameController::CheckSurvivalStatus() {
    CountCurrentObjective(SurvivalLevel);
    GameManager& manager = GameManager::Instance();
    const bool died = manager.CurrentGameState == GameState::GameLoose;
    if (!died) {
        RemainingObjectives = std::max(manager.Objectives, 0);
        const bool timeUp = SurvivalLevel.EnableTimer && LevelTime <= 0;
        // The run goes on only while objectives are left and time remains. When GameTimer reports
        // at 0, the run ends even with objectives open.
        if (manager.Objectives >= 1 && !timeUp) return;
    }
    // A survival run pays for the time it lasted, however it ends.
    if (SurvivalLevel.EnableRewards) GiveRewards();
    UpdateLevel();
    FinishLevel(died ? SoundType::LevelFailed : SoundType::LevelComplete);
}

// Sets the lock before the sequence starts, so that CheckLevelStatus, TaskComplete and DayComplete
// turn away later reports. The music loop is stopped first so that it does not play over the
// stinger.
void TSL_GameController::FinishLevel(SoundType stinger) {
    m_resultReached = true;
    if (TSL_SFXController* sound = Sound()) {
        sound->StopMusicLoop();
        sound->PlaySingleSFX(stinger);
    }
    StartRoutine(LevelStatusVerified());
}

void TSL_GameController::SetGameOverReason(int32_t reasonIndex) {
    // Zero-based, unlike level and character numbers. An undefined reason leaves the reason panel
    // hidden, but the caller still finishes the level.
    if (reasonIndex < 0 || reasonIndex >= static_cast<int32_t>(Reasons.size())) {
        Log(Type::Error, "Game over reason for index {} does not exist !", reasonIndex);
        return;
    }
    const GameOverReason& reason = Reasons[reasonIndex];
    if (Interface.ReasonIcon) Interface.ReasonIcon->sprite = reason.Icon;
    if (Interface.ReasonText) Interface.ReasonText->text = reason.Reason;
    SetActive(Interface.ReasonPanel, true);
}

void TSL_GameController::GiveRewards() {
    const LevelData* level = ActiveLevel();
    if (!level) return;
    if (level->LevelRewards.empty()) {
        // Compares addresses: ActiveLevel returns a pointer to the SurvivalLevel member itself in
        // survival play, which selects the wording of the error.
        if (level == &SurvivalLevel)
            Log(Type::Error, "No rewards have been defined in the inspector for Survival Level !");
        else
            Log(Type::Error, "No rewards have been defined in the inspector for Level: {} !",
                currentLevel);
        return;
    }
    for (size_t j = 0; j < level->LevelRewards.size(); ++j) {
        Rewardamount = CalculateRewardAmount(static_cast<int32_t>(j));
        // Rewards and text fields are paired by position. A reward without a field is still paid,
        // just not shown.
        if (j < Interface.RewardsText.size() && Interface.RewardsText[j])
            Interface.RewardsText[j]->text = std::to_string(Rewardamount);
        const CurrencyTypes type = level->LevelRewards[j].RewardType;
        SaveRewards(type, Rewardamount);
        Log(Type::Info, "Reward # {}-> {} {}", j, Rewardamount, quillon::shared::NameOf(type));
    }
}

int32_t TSL_GameController::CalculateRewardAmount(int32_t index) {
    const LevelData* level = ActiveLevel();
    if (!level || index < 0 || index >= static_cast<int32_t>(level->LevelRewards.size()))
        return reward;
    const int32_t limit = level->GetTimeLimit();
    // The share of time left, in percent. A limit of zero is taken as 0 percent, which avoids
    // dividing by zero.
    TimePerct = limit == 0 ? 0.0f : static_cast<float>(LevelTime * 100.0 / limit);
    // Dropping the fraction keeps tiers with whole-number bounds free of gaps: 45 of 120 seconds
    // is 37.5, counted as 37, which fits a tier ending at 37 and does not fall between it and one
    // starting at 38.
    const int32_t percent = static_cast<int32_t>(TimePerct);
    if (auto amount = level->LevelRewards[index].AmountFor(static_cast<float>(percent)))
        reward = *amount;
    return reward;
}

void TSL_GameController::SaveRewards(CurrencyTypes RewardType, int32_t rewardAmount) {
    SaveData* record = SaveData::Instance();
    // Only coins reach the save record; an amount in another currency is shown and logged by
    // GiveRewards. The caller has to run UpdateLevel afterwards to save the change.
    if (!record || RewardType != CurrencyTypes::Coins) return;
    record->Coins = SaturatedAdd(record->Coins, rewardAmount);
}

void TSL_GameController::UpdateLevel() {
    SaveData* record = SaveData::Instance();
    if (!record) return;
    // Only level play advances the level reached; every result that pays, a survival death
    // included, saves what it paid here, before its panels show.
    const bool levelPlay = GameManager::Instance().CurrentGameMode == GameMode::LevelMode;
    // Advances only if the level just won is the one the record stands at: winning 3 with a saved
    // 3 gives 4, while replaying 8 with a saved 9 leaves 9.
    if (levelPlay && currentLevel == record->Level) record->Level = currentLevel + 1;
    TSL_SaveSystem::SaveProgress();
}

engine::Routine TSL_GameController::LevelStatusVerified() {
    // Ends the repeating clock, so no tick can change the time left or report a loss while the
    // panels appear.
    CancelInvoke();
    // Decided once: pausing during the sequence changes the state, not the result.
    const bool failed = GameManager::Instance().CurrentGameState == GameState::GameLoose;
    if (failed) {
        co_await engine::Wait(GameLooseDelay);
        SetActive(Interface.LevelFailed, true);
        co_await engine::Wait(1.0);
        AdsManager::ShowAds(PlacementNames::LevelFailed);
    } else {
        co_await engine::Wait(GameWinDelay);
        // For survival and sandbox play this choice is provisional: ShowModeResult then hides
        // GameComplete and shows LevelComplete.
        SetActive(IsLastLevel() ? Interface.GameComplete : Interface.LevelComplete, true);
        // The receiver is found by component and method name, so this scene code does not depend
        // on its type. If nothing answers, the sequence goes on.
        if (!CallOnFirstComponent(runtime(), "CustomUI", "UpdateRewardText"))
            Log(Type::Warning,
                "No CustomUI answers UpdateRewardText: the level reward is not shown");
        co_await engine::Wait(1.0);
        AdsManager::ShowAds(PlacementNames::LevelComplete);
    }
    // Awaited, so that the panels and waits of the mode are finished before time is set to the
    // pause scale below.
    co_await ShowModeResult(failed);
    co_await engine::Wait(0.5);
    SetTimeScale(runtime(), TSLSettings::GetPauseTimeScale());
}

engine::Routine TSL_GameController::ShowModeResult(bool failed) {
    switch (GameManager::Instance().CurrentGameMode) {
        case GameMode::LevelMode: {
            const LevelData* level = ActiveLevel();
            // Also switches the panel off, for a lost level or one without rewards.
            SetActive(Interface.RewardsPanel, level && level->EnableRewards && !failed);
            break;
        }
        case GameMode::SandboxMode:
            ShowDaySummary();
            SetActive(Interface.GameComplete, false);
            SetActive(Interface.LevelComplete, true);
            co_await engine::Wait(1.0);
            AdsManager::ShowAds(PlacementNames::LevelComplete);
            break;
        case GameMode::SurvivalMode:
            // A death ends on the failure panel; the coins it paid are already saved.
            if (failed) break;
            SetActive(Interface.GameComplete, false);
            SetActive(Interface.LevelComplete, true);
            co_await engine::Wait(1.0);
            AdsManager::ShowAds(PlacementNames::LevelComplete);
            if (SurvivalLevel.EnableRewards) SetActive(Interface.RewardsPanel, true);
            break;
    }
}

void TSL_GameController::ShowDaySummary() {
    if (DayTasksText) DayTasksText->text = std::to_string(TasksDone);
    const SaveData* record = SaveData::Instance();
    // Shows the whole coin balance of the save record. Without a record the text keeps its
    // authored content.
    if (DayCoinsText && record) DayCoinsText->text = std::to_string(record->Coins);
    SetActive(DaySummary, true);
}

void TSL_GameController::DayComplete() {
    if (GameManager::Instance().CurrentGameMode != GameMode::SandboxMode) return;
    if (m_resultReached) return;
    // In sandbox play this only saves, since the level reached advances in level play alone.
    UpdateLevel();
    FinishLevel(SoundType::LevelComplete);
}

void TSL_GameController::LevelFail() {
    // Goes through the manager, as GameTimer does when time runs out, so that CheckLevelStatus
    // remains the one place that judges a level.
    GameManager::Instance().GameLoose(0);
}

void TSL_GameController::LevelComplete() {
    GameManager::Instance().ObjectiveComplete();
}

// ----------------------------------------------------------------------------------------------
// Pause, briefing, settings
// ----------------------------------------------------------------------------------------------

void TSL_GameController::PauseGame() {
    ButtonPressedSFX();
    AdsManager::ShowAds(PlacementNames::PauseScreen);
    // GameTimer checks this state and not the time scale, so a pause has to set both and
    // ResumeGame has to restore both.
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
    SetActive(Interface.PauseScreen, true);
    if (TSL_SFXController* sound = Sound()) sound->PauseMusicLoop();
    SetTimeScale(runtime(), TSLSettings::GetPauseTimeScale());
}

void TSL_GameController::ResumeGame() {
    SetTimeScale(runtime(), TSLSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    GameManager::Instance().CurrentGameState = GameState::GameResumed;
    if (TSL_SFXController* sound = Sound()) sound->ResumMusicLoop();
    SetActive(Interface.PauseScreen, false);
}

// The counterpart of ShowBriefing. It leaves the music alone, because opening the briefing does
// not pause it.
void TSL_GameController::HideLevelBrief() {
    SetTimeScale(runtime(), TSLSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    GameManager::Instance().CurrentGameState = GameState::GameResumed;
    SetActive(Interface.LevelBrief, false);
}

void TSL_GameController::OpenSettings() {
    TSL_GameSettings* settings = TSL_GameSettings::Instance();
    if (!settings) {
        SharedUtils::ShowError_TSL(
            "TSL_GameSettings is not present in the scene or it is disabled: OpenSettings()");
        return;
    }
    if (TSL_SFXController* sound = Sound()) sound->PauseMusicLoop();
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
    // Connected before the screen opens, so that its closing cannot be missed. CloseSettings drops
    // the connection again, so that closing settings opened elsewhere does not resume this game.
    m_onSettingsClosed = engine::Connect(TSL_GameSettings::OnGameSettingsClosed(),
                                         [self = engine::Ref<TSL_GameController>(this)] {
                                             if (self) self->CloseSettings();
                                         });
    settings->OpenSettings(true);
}

void TSL_GameController::CloseSettings() {
    m_onSettingsClosed.Disconnect();
    // Opened from the pause screen: the game stays paused behind it until Resume.
    if (Interface.PauseScreen && Interface.PauseScreen->activeSelf()) {
        // The music and the game state also stay paused; ResumeGame restores them.
        SetTimeScale(runtime(), TSLSettings::GetPauseTimeScale());
        return;
    }
    if (TSL_SFXController* sound = Sound()) sound->ResumMusicLoop();
    GameManager::Instance().CurrentGameState = GameState::GameResumed;
}

void TSL_GameController::ButtonPressedSFX() {
    PlaySound(SoundType::ButtonPressed);
}

// ----------------------------------------------------------------------------------------------
// Leaving the scene
// ----------------------------------------------------------------------------------------------

bool TSL_GameController::BeginLeaving() {
    // The Load methods give up when this returns false, so a second press during the fade cannot
    // start another load.
    if (StartLoadNextScene) return false;
    // Ends a result sequence that is still running; its last step would otherwise set time to the
    // pause scale during the change of scene.
    StopAllRoutines();
    // The clocks stop too, so no loss can be reported while the screen fades.
    CancelInvoke();
    SetTimeScale(runtime(), TSLSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    StartLoadNextScene = true;
    return true;
}

void TSL_GameController::GoTo(Scenes scene) {
    SceneNavigation::GoTo(scene, EnableLoadingScreen);
}

void TSL_GameController::LoadCurrentLevel() {
    if (!BeginLeaving()) return;
    // The loading screen is given the kind of scene to open, while the fade is given the name of
    // the active scene, so it reloads the very scene being played.
    if (EnableLoadingScreen) {
        GoTo(CurrentScene);
        return;
    }
    FadeSystem* fade = FadeSystem::Instance();
    if (!fade) {
        Log(Type::Error, "FadeSystem is not available: cannot reload the level");
        return;
    }
    fade->LoadScene(runtime().sceneManager().activeSceneName());
}

void TSL_GameController::LoadNextLevel() {
    if (!BeginLeaving()) return;
    GameManager& manager = GameManager::Instance();
    // Makes the next scene take the saved level and keep the manager's mode, even if this session
    // began directly in the gameplay scene. Without it, InitializeController would fall back to
    // the authored ModeType.
    manager.SessionStartScene = Scenes::LoadingScreen;
    switch (manager.CurrentGameMode) {
        case GameMode::LevelMode:
            if (IsLastLevel()) {
                GoTo(PreviousScene);
            } else {
                ++manager.CurrentLevel;
                GoTo(NextScene);
            }
            break;
        case GameMode::SurvivalMode:
            GoTo(PreviousScene);
            break;
        case GameMode::SandboxMode:
            GoTo(NextScene);
            break;
    }
}

void TSL_GameController::LoadPreviousLevel() {
    if (!BeginLeaving()) return;
    GoTo(PreviousScene);
}

}  // namespace tessel
