/*
 * Runs the virtual store from opening to payment. The first OpenStore builds one button per
 * VirtualItems entry, and each button carries its index. A tap sends that index to
 * QueuePurchaseVirtualItem, which checks the balance, stores the index in tempID and shows a
 * confirm alert. The alert's purchase button calls PurchaseVirtualItem, which reads tempID back
 * and moves the amounts in the save record. Because tempID is the link between the two steps,
 * queueing has to come before purchasing.
 */
#include "kit/store/TSL_StoreManager.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/KitLog.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "kit/store/TSL_StoreButton.h"

namespace tessel {
namespace {

// Callers must test the result: null means that no record is loaded, which has then been logged
// here.
SaveData* StoreRecord() {
    SaveData* record = SaveData::Instance();
    if (!record) LogError("TSL_StoreManager: no progress record loaded");
    return record;
}

// Gems are the one special case; another currency value is taken from the coins.
void TakeFromBalance(SaveData& record, const CurrencyData& price) {
    if (price.Currency == CurrencyTypes::Gems)
        record.RemoveGems(price.Amount);
    else
        record.RemoveCoins(price.Amount);
}

}  // namespace

void TSL_StoreManager::Reflect(engine::TypeBuilder<TSL_StoreManager>& type) {
    type.Name("TSL_StoreManager")
        .Field("VirtualItems", &TSL_StoreManager::VirtualItems)
        .Field("VirtualButtonPrefab", &TSL_StoreManager::VirtualButtonPrefab)
        .Field("VirtualButtonContainer", &TSL_StoreManager::VirtualButtonContainer)
        .Field("StorePanel", &TSL_StoreManager::StorePanel)
        .Field("Coins", &TSL_StoreManager::Coins)
        .Field("Gems", &TSL_StoreManager::Gems)
        .Method("OpenStore", &TSL_StoreManager::OpenStore, "StopTime")
        .Method("CloseStore", &TSL_StoreManager::CloseStore)
        .Method("UpdateCurrency", &TSL_StoreManager::UpdateCurrency)
        .Method("QueuePurchaseVirtualItem", &TSL_StoreManager::QueuePurchaseVirtualItem, "id")
        .Method("PurchaseVirtualItem", &TSL_StoreManager::PurchaseVirtualItem);
}

void TSL_StoreManager::Awake() {
    SingletonPersistent::Awake();
    // A duplicate instance leaves here without touching its panel.
    if (IsDuplicate()) return;
    SetPanelActive(false);
}

void TSL_StoreManager::OpenStore(bool StopTime) {
    // Built on demand, so the buttons are not created until the store is first opened.
    if (!isInitialized) Initialize();
    UpdateCurrency();
    SetPanelActive(true);
    ButtonPressed();
    // Without StopTime the time scale is left as it was.
    if (StopTime) runtime().time().SetTimeScale(TSLSettings::GetPauseTimeScale());
}

void TSL_StoreManager::CloseStore() {
    UpdateCurrency();
    SetPanelActive(false);
    runtime().time().SetTimeScale(TSLSettings::GetDefaultTimeScale());
    ButtonPressed();
    // Raised last, when the panel is hidden and the time scale is back, so a listener that asks
    // isOpen gets false.
    closed.Raise();
}

void TSL_StoreManager::UpdateCurrency() {
    const SaveData* record = StoreRecord();
    if (!record) return;
    if (Coins) Coins->SetText(std::to_string(record->Coins));
    if (Gems) Gems->SetText(std::to_string(record->Gems));
}

void TSL_StoreManager::Initialize() {
    // Running the loop twice would add a second set of buttons to the container.
    if (isInitialized) return;
    // -1 means that nothing is queued; PurchaseVirtualItem rejects it.
    tempID = -1;
    UpdateCurrency();
    for (size_t i = 0; i < VirtualItems.size(); ++i) BuildButton(static_cast<int32_t>(i));
    isInitialized = true;
}

// Creates the button under the container and ties it to its item by index. The two components are
// looked up separately: without a TSL_StoreButton the entry keeps the template's look but can
// still be tapped, while without a Button it is logged and left out of VirtualButtons.
void TSL_StoreManager::BuildButton(int32_t index) {
    const engine::Template* prefab = VirtualButtonPrefab.get();
    if (!prefab || !VirtualButtonContainer) {
        LogError(
            fmt::format("TSL_StoreManager: {} needs VirtualButtonPrefab and "
                        "VirtualButtonContainer; item {} has no button",
                        path(), index));
        return;
    }
    engine::Object& created = engine::Instantiate(*prefab, &VirtualButtonContainer->transform());
    if (auto* storeButton = created.GetComponent<TSL_StoreButton>())
        storeButton->Initialize(VirtualItems[static_cast<size_t>(index)]);
    auto* button = created.GetComponent<engine::Button>();
    if (!button) {
        LogError(fmt::format("TSL_StoreManager: the button template '{}' has no Button",
                             VirtualButtonPrefab.path()));
        return;
    }
    VirtualButtons.emplace_back(button);
    // Listeners that came with the template are dropped, so a tap does nothing but queue this
    // item.
    button->onClick.RemoveAllListeners();
    // The index is captured instead of the item, so name and price are read from VirtualItems at
    // the time of the tap. Reordering that list after the buttons are built would make them sell
    // other items.
    button->onClick.AddListener([self = engine::Ref<TSL_StoreManager>(this), index] {
        if (self) self->QueuePurchaseVirtualItem(index);
    });
}

// An exact balance is enough: a price of 100 passes with 100 and fails with 99. A missing record
// counts as not affordable, so the player then sees the "don't have enough" alert.
bool TSL_StoreManager::CurrencyCheck(int32_t amount, CurrencyTypes currency) const {
    const SaveData* record = StoreRecord();
    if (!record) return false;
    switch (currency) {
        case CurrencyTypes::Coins:
            return record->Coins >= amount;
        case CurrencyTypes::Gems:
            return record->Gems >= amount;
    }
    // Reached when the value matches neither enumerator.
    return false;
}

void TSL_StoreManager::QueuePurchaseVirtualItem(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= VirtualItems.size()) {
        LogError(fmt::format("TSL_StoreManager: no store item {} (the store has {})", id,
                             VirtualItems.size()));
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
    if (CurrencyCheck(item.ItemToUse.Amount, item.ItemToUse.Currency)) {
        // Written only for an affordable item; a refused tap leaves the earlier index in place.
        tempID = id;
        ShowItemPurchasePrompt(item.Name, std::to_string(item.ItemToUse.Amount),
                               item.ItemToUse.Currency);
    } else {
        ShowDismissPrompt(kShortTitle, fmt::format("You don't have enough {}.",
                                                   CurrencyData::NameOf(item.ItemToUse.Currency)));
    }
}

void TSL_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                              const std::string& itemPrice,
                                              CurrencyTypes currency) {
    tempCurrency = currency;
    std::vector<engine::AlertButton> buttons;
    buttons.push_back({kPurchaseButton, [self = engine::Ref<TSL_StoreManager>(this)] {
                           if (self) self->PurchaseVirtualItem();
                       }});
    // Cancel has an empty callback because nothing has to be undone: the balance does not change
    // before the purchase is confirmed.
    buttons.push_back({kCancelButton, {}});
    engine::services().alerts().Show(kConfirmTitle,
                                     fmt::format("Do you want to buy {} for {} {}?", itemName,
                                                 itemPrice, CurrencyData::NameOf(currency)),
                                     std::move(buttons));
}

void TSL_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
    engine::services().alerts().Show(title, message, kDismissButton);
}

void TSL_StoreManager::PurchaseVirtualItem() {
    // Checked again because this method is also exposed through Reflect and can run while tempID
    // is still -1.
    if (tempID < 0 || static_cast<size_t>(tempID) >= VirtualItems.size()) {
        LogError(fmt::format("TSL_StoreManager: no store item {} to purchase", tempID));
        return;
    }
    SaveData* record = StoreRecord();
    if (!record) return;
    const VirtualItem& item = VirtualItems[static_cast<size_t>(tempID)];
    // The price leaves before the payout is added, which also works when both are in the same
    // currency.
    TakeFromBalance(*record, item.ItemToUse);
    item.ItemToGive.AddTo(*record);
    // The controller is dereferenced without a null test, so its availability has to be asked
    // first.
    if (GameManager::Instance().IsSFXControllerAvailable())
        TSL_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
    ShowDismissPrompt(
        kPurchasedTitle,
        fmt::format("{} has been purchased and {} {} have been to your inventory.", item.Name,
                    item.ItemToGive.Amount, CurrencyData::NameOf(item.ItemToGive.Currency)));
    // Refreshes the balance shown in the panel, which stays open after a purchase.
    UpdateCurrency();
}

bool TSL_StoreManager::isOpen() const {
    // With no panel assigned the store counts as closed.
    return StorePanel && StorePanel->activeSelf();
}

void TSL_StoreManager::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

void TSL_StoreManager::SetPanelActive(bool active) {
    if (StorePanel) StorePanel->SetActive(active);
}

}  // namespace tessel
