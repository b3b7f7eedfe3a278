/*
 * Runs the game's own MainMenu scene and checks what its buttons, back key and dialogs lead to.
 * The fixture can patch the scene file before loading it, then opens the menu, presses buttons by
 * their path and looks at the scenes loaded, the saved record and the calls that reached the
 * platform services. Settings and patches have to be made before the menu opens if they are to
 * affect its start. Saved data is shared through SaveData's single instance, so tests discard that
 * instance when they want the file to be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "SceneFlowFixture.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/TSL_BackKey.h"
#include "kit/scenes/TSL_MainMenu.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {
namespace {

// Zero padding counts digits and not the sign, so -5 becomes -05. INT32_MIN is included because
// its magnitude does not fit in an int32_t, which a version that simply negates the number would
// get wrong.
TEST(TSL_MainMenu, CoinsShowAtLeastTwoDigits) {
    const std::pair<int32_t, const char*> cases[] = {{0, "00"},    {7, "07"},
                                                     {123, "123"}, {1234, "1234"},
                                                     {-5, "-05"},  {INT32_MIN, "-2147483648"}};
    for (const auto& [coins, shown] : cases) EXPECT_EQ(TSL_MainMenu::FormatCoins(coins), shown);
}

// The scenes the menu can lead to are replaced by empty ones, so arriving there is recorded
// without running their controllers.
class MainMenuTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        UseGameScene("MainMenu");
        for (const char* name : {"LevelSelection", "PlayerSelection", "LoadingScreen"})
            WriteScene(name, R"({"objects": []})");
    }

    // Changes fields of the menu's controller in the scene file before it loads.
    void PatchMenu(const nlohmann::json& fields) const {
        const auto path = folder.content() / "scenes/MainMenu.json";
        // The temporary stream closes at the end of this statement, before the same file is opened
        // for writing below.
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
        for (auto& object : scene["objects"]) {
            if (object.value("name", "") != "MainMenu") continue;
            // The controller must be the first component of the MainMenu object. Only the given
            // fields are overwritten; the others keep the game's values.
            object["components"][0].update(fields);
        }
        std::ofstream(path) << scene.dump();
    }

    // Clears the record of loaded scenes once the menu is up, so later checks see only where the
    // menu leads. The extra frame lets the menu start before a test touches it. The reference is
    // valid only while the menu scene stays loaded.
    TSL_MainMenu& OpenMenu() {
        StartIn("MainMenu");
        loaded.clear();
        runtime->Step();
        auto* menu = runtime->FindObjectOfType<TSL_MainMenu>();
        // An ASSERT would not compile here, since it returns without a value and this method has
        // to return a reference.
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Presses the button directly without a hit test, so it works even while a fade covers the
    // screen. A missing object ends only this helper, not the calling test.
    void Tap(const std::string& path) {
        engine::Object* object = runtime->Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Press();
    }
    // Counts whatever Find cannot reach as hidden; the exit screen, for example, is not found
    // until Exit is tapped.
    bool Shown(const std::string& path) const { return runtime->Find(path) != nullptr; }
};

// With the loading screen off, the mode's scene loads directly and NextSceneToLoad keeps
// SplashScreen. With it on, LoadingScreen loads and the real target waits in NextSceneToLoad.
TEST_F(MainMenuTest, ModeButtonsMoveOnOnceToTheModesScene) {
    struct Case {
        const char* button;
        GameMode mode;
        bool loadingScreen;
        const char* scene;
        Scenes nextToLoad;
    };
    const Case cases[] = {
        {"Canvas/LevelsButton", GameMode::LevelMode, false, "LevelSelection", Scenes::SplashScreen},
        {"Canvas/SurvivalButton", GameMode::SurvivalMode, false, "PlayerSelection",
         Scenes::SplashScreen},
        {"Canvas/SandboxButton", GameMode::SandboxMode, true, "LoadingScreen",
         Scenes::PlayerSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every case restarts and takes the game's scene again, so a patch never builds on the
        // previous one.
        Restart();
        UseGameScene("MainMenu");
        PatchMenu({{"EnableLoadingScreen", c.loadingScreen}});
        OpenMenu();
        Tap(c.button);
        // The repeated tap and the tap on another mode must both be ignored, leaving one load and
        // the first mode.
        Tap(c.button);
        Tap("Canvas/SurvivalButton");
        Run(1.5);
        EXPECT_EQ(loaded, std::vector<std::string>{c.scene}) << "one choice per visit";
        GameManager& manager = GameManager::Instance();
        EXPECT_EQ(manager.CurrentGameMode, c.mode);
        EXPECT_EQ(manager.SessionStartScene, Scenes::MainMenu);
        EXPECT_EQ(manager.NextSceneToLoad, c.nextToLoad);
    }
}

TEST_F(MainMenuTest, ButtonsFollowTheModeFlagsThePlatformAndTheStage) {
    PatchMenu(
        {{"EnableLevelsMode", false}, {"EnableSurvivalMode", false}, {"EnableSandboxMode", false}});
    // Platform and stage are set before the menu opens, because they decide which buttons it
    // shows.
    TSLSettings::Instance().Platform = quillon::shared::Platforms::UDP;
    TSLSettings::Instance().ProjectStage = Stage::PRODUCTION;
    TSL_MainMenu& menu = OpenMenu();
    for (const char* hidden :
         {"Canvas/LevelsButton", "Canvas/SurvivalButton", "Canvas/SandboxButton",
          "Canvas/SidePanel/RateUs", "Canvas/SidePanel/Share", "Canvas/SidePanel/MoreGames",
          "Canvas/Reset", "Canvas/ExitScreen"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("Canvas/SidePanel/SettingsButton"));
    // Called directly because the button is hidden: the method itself must also do nothing on this
    // platform.
    menu.RateGame();
    EXPECT_EQ(runtime->services().review().requestCount(), 0);
    EXPECT_TRUE(runtime->application().openedUrls().empty()) << "rating does nothing on UDP";
}

TEST_F(MainMenuTest, StartPlaysTheMenuLoopAndShowsTheCoins) {
    TSLSettings::OverrideSharedData();
    // The coins go to the file and the instance is then dropped, so the 07 on screen must come
    // from loading the save.
    SaveData::CreateInstance().Coins = 7;
    TSL_SaveSystem::SaveProgress();
    SaveData::DiscardInstance();
    OpenMenu();
    EXPECT_EQ(runtime->Find("Canvas/CoinsPanel/CoinsText")->GetComponent<engine::Text>()->text,
              "07");
    TSL_SFXController* sound = TSL_SFXController::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->Initialized);
    EXPECT_EQ(sound->BGAudioSource->clip.path(), "Sounds/MenuMusic");
    EXPECT_TRUE(sound->BGAudioSource->isPlaying());
    Tap("Canvas/SidePanel/SettingsButton");
    EXPECT_EQ(sound->SFXAudioSource->clip.path(), "Sounds/Click") << "menu buttons click";
}

TEST_F(MainMenuTest, SideActionsReachThePlatformServices) {
    TSL_MainMenu& menu = OpenMenu();
    engine::Services& services = runtime->services();

    menu.ShareGame();
    ASSERT_EQ(services.share().calls().size(), 1u);
    EXPECT_EQ(services.share().calls()[0].text,
              "Quillon Strike\n Get this game now , It is awesome !");
    EXPECT_EQ(services.share().calls()[0].link, *TSLSettings::GetRateUsURL());
    // The share result arrives over the following frames, not inside the call, so the alert can
    // only be looked for after them.
    runtime->RunFrames(2);
    const engine::AlertRecord* thanks = services.alerts().Find("Share Successfull");
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->message, "Thank you for sharing our game.");
    EXPECT_EQ(thanks->buttons, std::vector<std::string>{"Ok"});
    services.alerts().Answer("Ok");
    // A cancelled share must not thank the player, so the number of alerts stays at the one
    // already answered.
    services.settings().headlessShareResult = engine::ShareResult::Cancelled;
    menu.ShareGame();
    runtime->RunFrames(2);
    EXPECT_EQ(services.alerts().calls().size(), 1u) << "only a done share is thanked for";

    menu.RateGame();
    EXPECT_EQ(services.review().requestCount(), 1) << "Google asks the store's review prompt";
    // Away from Google, rating opens a store page instead of the review prompt. Both Amazon links
    // are expected in call order, and the earlier Google request must have opened none.
    TSLSettings::Instance().Platform = quillon::shared::Platforms::Amazon;
    menu.RateGame();
    menu.OpenMoreGames();
    EXPECT_EQ(runtime->application().openedUrls(),
              (std::vector<std::string>{TSLSettings::Instance().RateUs_Amazon,
                                        TSLSettings::Instance().MoreGames_Amazon}));

    // Exit only shows the confirmation panel, and No takes it away again without a quit request;
    // ExitGame is what really asks to quit.
    Tap("Canvas/SidePanel/Exit");
    EXPECT_TRUE(Shown("Canvas/ExitScreen"));
    Tap("Canvas/ExitScreen/Window/No");
    EXPECT_FALSE(Shown("Canvas/ExitScreen"));
    EXPECT_FALSE(runtime->quitRequested());
    menu.ExitGame();
    EXPECT_TRUE(runtime->quitRequested());
}

// The menu's own scene: settings over it close first; then the menu asks before quitting.
TEST_F(MainMenuTest, BackKeyClosesTheSettingsThenAsksBeforeQuitting) {
    OpenMenu();
    runtime->RunFor(2.0);  // the start-up fade lets touches through again
    engine::AlertDialog& alerts = runtime->services().alerts();
    Tap("Canvas/SidePanel/SettingsButton");
    ASSERT_TRUE(Shown("GameSettings/Panel"));
    // The first press is used up by the settings panel and must not reach the menu underneath, so
    // no alert appears yet.
    TSL_BackKey::Press(*runtime);
    EXPECT_FALSE(Shown("GameSettings/Panel"));
    EXPECT_FALSE(alerts.isShowing());

    TSL_BackKey::Press(*runtime);
    ASSERT_NE(alerts.top(), nullptr);
    EXPECT_EQ(alerts.top()->title, TSL_MainMenu::kExitTitle);
    EXPECT_EQ(alerts.top()->buttons, (std::vector<std::string>{"Cancel", "Exit"}));
    // With the question already open, the back key acts as Cancel: it closes the alert and does
    // not quit.
    TSL_BackKey::Press(*runtime);
    EXPECT_FALSE(alerts.isShowing());
    EXPECT_FALSE(runtime->quitRequested());

    // The question must come up again after being dismissed, and only the Exit answer quits.
    TSL_BackKey::Press(*runtime);
    ASSERT_TRUE(alerts.Answer("Exit"));
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(MainMenuTest, ResetAsksFirstThenStartsAFreshSavedRecordAndShowsItsCoins) {
    TSL_MainMenu& menu = OpenMenu();
    SaveData::Instance()->Coins = 500;
    SaveData::Instance()->Level = 4;
    TSL_SaveSystem::SaveProgress();
    menu.UpdateCoinsText();
    engine::AlertDialog& alerts = runtime->services().alerts();
    // A reference to the label's own string, so each later check sees the current text without
    // finding the object again.
    const std::string& coins =
        runtime->Find("Canvas/CoinsPanel/CoinsText")->GetComponent<engine::Text>()->text;

    Tap("Canvas/Reset");
    ASSERT_NE(alerts.top(), nullptr);
    EXPECT_EQ(alerts.top()->title, TSL_MainMenu::kResetTitle);
    EXPECT_EQ(alerts.top()->buttons, (std::vector<std::string>{"Cancel", "Reset"}));
    ASSERT_TRUE(alerts.Answer("Cancel"));
    EXPECT_EQ(SaveData::Instance()->Coins, 500) << "cancelled: nothing is lost";
    EXPECT_EQ(coins, "500");

    Tap("Canvas/Reset");
    ASSERT_TRUE(alerts.Answer("Reset"));
    EXPECT_EQ(coins, "00") << "the menu shows the fresh record at once";
    // Dropping the instance and loading again shows that the fresh record reached the file, not
    // just memory.
    SaveData::DiscardInstance();
    TSL_SaveSystem::LoadProgress();
    const SaveData& stored = *SaveData::Instance();
    EXPECT_EQ(stored.Coins, 0);
    EXPECT_EQ(stored.Level, 1);
    // A fresh record already has an entry for each character, with the first unlocked and the
    // second locked.
    ASSERT_EQ(stored.PlayersData.size(), static_cast<size_t>(TSLSettings::GetTotalPlayers()));
    EXPECT_TRUE(stored.PlayersData[0].isUnlocked);
    EXPECT_FALSE(stored.PlayersData[1].isUnlocked);
}

}  // namespace
}  // namespace tessel
