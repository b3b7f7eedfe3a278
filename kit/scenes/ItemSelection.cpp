/*
 * Shows one item of a list on a selection screen and sells it for coins. Show checks the index,
 * then switches the models, fills the attribute bars, settles the lock state and sets the browse
 * buttons; ShowLock overrides some of what Show set before it, so the order matters. No item or
 * screen state is kept here between calls: callers pass views of their screen and items, and the
 * balance comes from the live save record. The small setters at the top skip missing screen
 * elements.
 */
#include "kit/scenes/ItemSelection.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/KitLog.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {
namespace {

void SetActive(engine::Object* object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

}  // namespace

void ItemSelection::Show(const Screen& screen, const std::vector<Item>& items,
                         const Refresh& refresh) {
    // Also catches an empty list, since 0 >= 0 holds. The message counts from one: index 3 in a
    // list of 3 is reported as position 4 of 3.
    if (refresh.current >= items.size()) {
        LogError(fmt::format("No {} to show at position {} of {}", refresh.itemWord,
                             refresh.current + 1, items.size()));
        return;
    }
    const Item& item = items[refresh.current];
    SetActive(screen.infoObject, refresh.infoEnabled);
    ShowModels(screen, items, refresh.current);
    FillBars(screen, item, refresh);
    // Hidden on each refresh; ShowLock brings it back for a locked, coin-priced item.
    if (screen.purchase) SetActive(&screen.purchase->object(), false);
    // With locking on, ShowLock replaces the info panel state set from infoEnabled: hidden for an
    // unlocked item, shown for a locked one.
    if (refresh.lockItems) {
        ShowLock(screen, item, refresh);
        SetInteractable(screen.play, refresh.unlocked);
    }
    SetBrowseButtons(screen, refresh.current, items.size());
}

void ItemSelection::ShowModels(const Screen& screen, const std::vector<Item>& items,
                               size_t current) {
    for (size_t i = 0; i < items.size(); ++i) {
        SetActive(items[i].model, i == current);
        if (i == current) SetText(screen.name, std::string(items[i].name));
    }
}

void ItemSelection::FillBars(const Screen& screen, const Item& item, const Refresh& refresh) {
    static const std::vector<engine::Ref<engine::Image>> kNoBars;
    static const std::vector<int32_t> kNoAttributes;
    const auto& bars = screen.bars ? *screen.bars : kNoBars;
    const auto& attributes = item.attributes ? *item.attributes : kNoAttributes;
    // A missing list counts as empty, so a screen without bars accepts an item without attributes.
    // On a mismatch the bars keep the fill they had.
    if (bars.size() != attributes.size()) {
        // The message's spelling is what content authors search their logs for.
        LogError(
            fmt::format("Quanitity of UI attribute fillbars and {} # {} atrributes do not match !",
                        refresh.itemWord, refresh.current + 1));
        return;
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        // Attributes are on a scale of 100: 75 becomes a fill of 0.75. The float divisor matters,
        // as integer division would turn 75 into 0.
        if (engine::Image* bar = bars[i].get()) bar->SetFillAmount(attributes[i] / 100.0f);
    }
}

void ItemSelection::ShowLock(const Screen& screen, const Item& item, const Refresh& refresh) {
    if (refresh.unlocked) {
        SetActive(screen.infoObject, false);
        SetActive(screen.levelRequiredObject, false);
        return;
    }
    SetActive(screen.infoObject, true);
    SetText(screen.infoText, std::string(item.info));
    // A coin-priced item shown after a level-based one must not keep the level panel up.
    SetActive(screen.levelRequiredObject, item.purchaseType == ItemPurchaseTypes::LevelBased);
    if (item.purchaseType == ItemPurchaseTypes::LevelBased) {
        SetText(screen.levelRequiredText, std::to_string(item.levelRequired));
    } else if (item.purchaseType == ItemPurchaseTypes::VirtualItem && screen.purchase) {
        // Cleared first because each refresh adds a listener; otherwise one click would run the
        // purchase several times.
        screen.purchase->onClick.RemoveAllListeners();
        screen.purchase->onClick.AddListener(refresh.purchase);
        SetActive(&screen.purchase->object(), true);
        SetText(screen.purchaseAmount, std::to_string(item.price));
    }
}

void ItemSelection::SetBrowseButtons(const Screen& screen, size_t current, size_t count) {
    SetInteractable(screen.previous, current > 0);
    // Adding to `current` rather than subtracting from `count` keeps an unsigned count of 0 from
    // wrapping. With 3 items, index 1 gives 2 < 3 and enables the button; index 2 gives 3 < 3 and
    // disables it.
    SetInteractable(screen.next, current + 1 < count);
}

void ItemSelection::ShowCoins(const Screen& screen) {
    const SaveData* save = SaveData::Instance();
    SetText(screen.coins, std::to_string(save ? save->Coins : 0));
}

void ItemSelection::Purchase(const Item& item, bool& owned, std::string_view unlockedTitle) {
    SaveData* save = SaveData::Instance();
    if (!save) {
        LogError("No progress record is loaded: the purchase is refused");
        return;
    }
    std::string title;
    std::string message;
    // A balance equal to the price is enough: 80 coins buy an item priced 80 and leave 0, while 79
    // leave coins and ownership untouched.
    if (save->Coins < item.price) {
        title = "Purchase Failed";
        message = fmt::format("You need {} coins to buy this item.", item.price);
    } else {
        save->Coins -= item.price;
        // Writes through to the caller's flag, which for SelectionController lies inside the save
        // record, so this has to happen before SaveProgress below.
        owned = true;
        if (GameManager::Instance().IsSFXControllerAvailable())
            TSL_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
        title = std::string(unlockedTitle);
        message = fmt::format("You have unlocked {}.", item.name);
    }
    engine::services().alerts().Show(std::move(title), std::move(message), "Ok");
    TSL_SaveSystem::SaveProgress();
}

}  // namespace tessel
