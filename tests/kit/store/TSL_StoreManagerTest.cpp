/*
 * Exercises the in-game store inside a running menu scene, from opening it to the money that ends
 * up in the save file. The fixture loads a scene holding the store template and keeps the store it
 * finds there. A purchase test sets and saves a balance, opens the store, presses or queues an
 * item, then answers the alert dialogs that follow. Results are read back from disk, so a purchase
 * that changed memory without saving would fail. The other tests cover the time scale and what is
 * left after the scene loads again.
 */
#include <gtest/gtest.h>

#include <string>

#include "../scenes/SceneFlowFixture.h"
#include "engine/core/Object.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/store/TSL_StoreButton.h"
#include "kit/store/TSL_StoreManager.h"

namespace tessel {
namespace {

// The shipped store template: item 2 costs 10 gems and pays 500 coins, item 0 costs 500 coins
// and pays 10 gems.
constexpr int32_t kTenGemItem = 2;

class StoreManagerTest : public test::SceneFlowFixture {
protected:
    // The scene must be on disk before StartIn can load it, and the store exists only once that
    // scene runs. A failed assertion here makes GoogleTest skip the test body, so the tests can
    // use the store pointer without checking it.
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("Menu", R"({"objects": [{"template": "Prefabs/SFXController"},
                                           {"template": "Prefabs/Store"}]})");
        StartIn("Menu");
        GameManager::Instance().InitializeGame();
        store = TSL_StoreManager::Instance();
        ASSERT_NE(store, nullptr);
    }

    // Saves as well as sets, so the file starts from the same numbers as memory and a later
    // SavedBalance shows only what the store wrote.
    void SetBalance(int32_t coins, int32_t gems) {
        SaveData::Instance()->Coins = coins;
        SaveData::Instance()->Gems = gems;
        TSL_SaveSystem::SaveProgress();
    }
    // The balances as the save file holds them.
    std::pair<int32_t, int32_t> SavedBalance() const {
        // The live record is copied first and put back at the end, because the reload replaces it
        // and the test goes on using it. Instance() is asked again after the discard instead of
        // keeping a pointer to the old record.
        SaveData live = *SaveData::Instance();
        SaveData::DiscardInstance();
        TSL_SaveSystem::LoadProgress();
        std::pair<int32_t, int32_t> saved{SaveData::Instance()->Coins, SaveData::Instance()->Gems};
        *SaveData::Instance() = live;
        return saved;
    }
    engine::AlertDialog& alerts() { return engine::services().alerts(); }

    TSL_StoreManager* store = nullptr;
};

TEST_F(StoreManagerTest, TheTenGemItemIsSoldForExactlyTenGemsAndRefusedForNine) {
    struct Case {
        int32_t gems;
        bool sold;
    };
    // The price is 10 gems, so 10 is the smallest balance that buys and 9 is one short. SetBalance
    // runs for each row, so neither depends on what the other left behind.
    for (Case row : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(row.gems);
        SetBalance(40, row.gems);
        store->OpenStore(false);
        // Pressing the real button also tests that button 2 is wired to item 2, which a direct
        // call to QueuePurchaseVirtualItem would bypass.
        store->VirtualButtons.at(kTenGemItem)->Press();
        const engine::AlertRecord* prompt = alerts().top();
        ASSERT_NE(prompt, nullptr);
        if (!row.sold) {
            EXPECT_EQ(prompt->title, "Uhh Ohh !");
            EXPECT_EQ(prompt->message, "You don't have enough Gems.");
            EXPECT_EQ(prompt->buttons, std::vector<std::string>{"Ok"});
            EXPECT_TRUE(alerts().Answer("Ok"));
            EXPECT_EQ(SavedBalance(), std::make_pair(40, 9));
            continue;
        }
        EXPECT_EQ(prompt->title, "Confirm your purchase");
        EXPECT_EQ(prompt->message, "Do you want to buy 500 Coins for 10 Gems?");
        EXPECT_EQ(prompt->buttons, (std::vector<std::string>{"Purchase", "Cancel"}));
        EXPECT_TRUE(alerts().Answer("Purchase"));
        // Answering the confirmation brings up a second dialog, so the top of the alerts is
        // fetched again and the earlier pointer is no longer used.
        const engine::AlertRecord* done = alerts().top();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->title, "Item Purchased");
        EXPECT_EQ(done->message,
                  "500 Coins has been purchased and 500 Coins have been to your inventory.");
        EXPECT_TRUE(alerts().Answer("Ok"));
        // 40 + 500 = 540 coins and 10 - 10 = 0 gems. The labels checked next must follow without
        // the store being opened again.
        EXPECT_EQ(SavedBalance(), std::make_pair(540, 0));
        EXPECT_EQ(store->Coins->text, "540");
        EXPECT_EQ(store->Gems->text, "0");
    }
}

TEST_F(StoreManagerTest, AnItemPaidAndPaidOutInCoinsChangesTheBalanceByTheDifference) {
    VirtualItem exchange;
    exchange.Name = "Coin Bundle";
    exchange.ItemToUse = {CurrencyTypes::Coins, 100};
    exchange.ItemToGive = {CurrencyTypes::Coins, 250};
    // The list is swapped before the store is first opened, and the buttons are then built from
    // it: one item, one button.
    store->VirtualItems = {exchange};
    SetBalance(300, 5);
    store->OpenStore(false);
    ASSERT_EQ(store->VirtualButtons.size(), 1u);
    store->QueuePurchaseVirtualItem(0);
    ASSERT_TRUE(alerts().Answer("Purchase"));
    // 300 - 100 + 250 = 450. Working both changes out from the starting balance would leave 200 or
    // 550, depending on which was written last.
    EXPECT_EQ(SavedBalance(), std::make_pair(450, 5));
    EXPECT_EQ(store->Coins->text, "450");
}

TEST_F(StoreManagerTest, CancelLeavesBalancesAndFileAlone) {
    SetBalance(1000, 3);
    const auto file = folder.data() / "SaveData.sav";
    // Taken after SetBalance has saved, so a changed time can only come from the store. Item 0
    // costs 500 coins and 1000 are held, so the dialog is the purchase prompt and not the refusal.
    const auto written = std::filesystem::last_write_time(file);
    store->OpenStore(false);
    store->QueuePurchaseVirtualItem(0);
    EXPECT_EQ(store->tempID, 0);
    EXPECT_EQ(store->tempCurrency, CurrencyTypes::Coins);
    ASSERT_TRUE(alerts().Answer("Cancel"));
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(store->tempID, 0) << "the queued item stays queued";
    EXPECT_EQ(SaveData::Instance()->Coins, 1000);
    EXPECT_EQ(SaveData::Instance()->Gems, 3);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST_F(StoreManagerTest, ClosingRestoresTheDefaultTimeScaleHoweverTheStoreWasOpened) {
    runtime->time().SetTimeScale(0.3);
    store->OpenStore(false);
    EXPECT_TRUE(store->isOpen());
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), 0.3) << "the menu's store leaves time alone";
    store->CloseStore();
    EXPECT_FALSE(store->isOpen());
    // Closing sets the default scale and does not go back to the 0.3 found at opening, even though
    // this opening left time alone.
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), TSLSettings::GetDefaultTimeScale());

    store->OpenStore(true);
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), TSLSettings::GetPauseTimeScale());
    store->CloseStore();
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), TSLSettings::GetDefaultTimeScale());
}

TEST_F(StoreManagerTest, ButtonsShowTheirItemsAndSurviveASecondStoreInALaterScene) {
    store->OpenStore(false);
    ASSERT_EQ(store->VirtualButtons.size(), store->VirtualItems.size());
    auto* first = store->VirtualButtons.front()->object().GetComponent<TSL_StoreButton>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->UIReferences.Name->text, "10 Gems");
    EXPECT_EQ(first->UIReferences.Price->text, "500");
    EXPECT_EQ(first->UIReferences.PriceIcon->sprite.path(), "Textures/Store/Coin");
    store->CloseStore();

    // Loading the same scene again brings in a second copy of the store template. The run after it
    // gives the scene change time to finish.
    FadeSystem::Instance()->LoadScene("Menu");
    Run(1.5);
    ASSERT_EQ(activeScene(), "Menu");
    EXPECT_EQ(TSL_StoreManager::Instance(), store);
    EXPECT_EQ(runtime->FindObjectsOfType<TSL_StoreManager>(true).size(), 1u);
    EXPECT_EQ(store->VirtualButtons.size(), store->VirtualItems.size());
    // The container is counted as well as the list, since leftover or doubled button objects could
    // sit under it while the list still had the right size.
    EXPECT_EQ(store->VirtualButtonContainer->transform().childCount(), store->VirtualItems.size());
    for (const auto& button : store->VirtualButtons) EXPECT_TRUE(button);
    store->OpenStore(false);
    EXPECT_EQ(store->VirtualButtonContainer->transform().childCount(), store->VirtualItems.size())
        << "a second opening builds nothing";
}

}  // namespace
}  // namespace tessel
