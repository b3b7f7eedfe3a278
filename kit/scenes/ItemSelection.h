#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/game/GameEnums.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace tessel {

// What the character and weapon screens share: the refresh of the item shown, the browse
// buttons, sizing the saved ownership list and buying an item with coins. Each screen describes
// its own records through the views below, built afresh for each call (they hold raw pointers
// and must not be kept).
class ItemSelection {
public:
    // One selectable entry as the screen shows it.
    struct Item {
        std::string_view name;
        engine::Object* model = nullptr;
        std::string_view info;
        const std::vector<int32_t>* attributes = nullptr;
        ItemPurchaseTypes purchaseType = ItemPurchaseTypes::None;
        int32_t price = 0;
        int32_t levelRequired = 0;
    };

    // The screen's elements; any of them may be missing from the scene.
    struct Screen {
        engine::Text* name = nullptr;
        engine::Text* infoText = nullptr;
        engine::Object* infoObject = nullptr;
        engine::Text* coins = nullptr;
        engine::Object* levelRequiredObject = nullptr;
        engine::Text* levelRequiredText = nullptr;
        engine::Button* purchase = nullptr;
        engine::Text* purchaseAmount = nullptr;
        engine::Button* play = nullptr;
        engine::Button* next = nullptr;
        engine::Button* previous = nullptr;
        const std::vector<engine::Ref<engine::Image>>* bars = nullptr;
    };

    // How one refresh goes.
    struct Refresh {
        size_t current = 0;
        bool infoEnabled = false;
        // The settings' lock switch for this kind of item.
        bool lockItems = true;
        bool unlocked = true;
        // "Player" or "Weapon": names the item in the bar mismatch error.
        std::string_view itemWord;
        // Becomes the purchase button's only click listener for a locked coin-priced item.
        std::function<void()> purchase;
    };

    // Shows `items[refresh.current]`: its model (the others hidden) and name, its attribute
    // bars, and, with locking on, its lock info, price or required level and whether the
    // move-on button can be pressed; then the browse buttons.
    static void Show(const Screen& screen, const std::vector<Item>& items, const Refresh& refresh);
    // Previous is interactable above the first item, next below the last.
    static void SetBrowseButtons(const Screen& screen, size_t current, size_t count);
    // The coins text shows the live record's balance in plain decimal.
    static void ShowCoins(const Screen& screen);

    // Brings a saved ownership list to `count` entries: an empty one gets the first entry owned
    // and the rest locked; a shorter one is padded with locked entries; a longer one is kept.
    template <typename Entry>
    static void SizeOwnership(std::vector<Entry>& owned, size_t count) {
        if (owned.empty() && count > 0) owned.emplace_back(true);
        while (owned.size() < count) owned.emplace_back(false);
    }

    // Buys `item` with the live record's coins: too few coins show "Purchase Failed"; otherwise
    // the price is taken, `owned` is set, the purchase sound plays and `unlockedTitle` is shown.
    // Either way the progress is saved.
    static void Purchase(const Item& item, bool& owned, std::string_view unlockedTitle);

private:
    static void ShowModels(const Screen& screen, const std::vector<Item>& items, size_t current);
    static void FillBars(const Screen& screen, const Item& item, const Refresh& refresh);
    static void ShowLock(const Screen& screen, const Item& item, const Refresh& refresh);
};

}  // namespace tessel
