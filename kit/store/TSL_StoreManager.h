#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonPersistent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Template.h"
#include "engine/signal/Signal.h"
#include "kit/store/VirtualItem.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace tessel {

// The virtual store: a panel of items that exchange one earned currency for the other (or for
// more of the same), confirmed with a native alert. A process-wide single instance on the root
// of the "Prefabs/Store" template; the main menu and the gameplay hooks open it. The item
// buttons are built at the first opening and kept for the run.
class TSL_StoreManager : public quillon::shared::SingletonPersistent<TSL_StoreManager> {
public:
    static constexpr const char* kConfirmTitle = "Confirm your purchase";
    static constexpr const char* kPurchaseButton = "Purchase";
    static constexpr const char* kCancelButton = "Cancel";
    static constexpr const char* kShortTitle = "Uhh Ohh !";
    static constexpr const char* kPurchasedTitle = "Item Purchased";
    static constexpr const char* kDismissButton = "Ok";

    bool isInitialized = false;
    // In display order.
    std::vector<VirtualItem> VirtualItems;
    // One item button: a TSL_StoreButton and a Button on its root.
    engine::AssetRef<engine::Template> VirtualButtonPrefab;
    engine::Ref<engine::Object> VirtualButtonContainer;
    engine::Ref<engine::Object> StorePanel;
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::Text> Gems;
    std::vector<engine::Ref<engine::Button>> VirtualButtons;
    // Index into VirtualItems of the purchase being confirmed; kept after a cancel.
    int32_t tempID = -1;
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;

    // Shows the store; with StopTime the game runs at the pause time scale while it is open.
    void OpenStore(bool StopTime);
    // Hides the store and restores the default time scale, however it was opened.
    void CloseStore();
    // Raised by CloseStore, so a screen showing the balance can refresh it.
    engine::Signal<> closed;
    void Initialize();
    void UpdateCurrency();
    // Asks to confirm item `id`, or says which currency is short.
    void QueuePurchaseVirtualItem(int32_t id);
    // Exchanges the amounts of the queued item; the balance was checked when it was queued.
    void PurchaseVirtualItem();

    bool isOpen() const;

    static void Reflect(engine::TypeBuilder<TSL_StoreManager>& type);

protected:
    void Awake() override;

private:
    void BuildButton(int32_t index);
    bool CurrencyCheck(int32_t amount, CurrencyTypes currency) const;
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                CurrencyTypes currency);
    void ShowDismissPrompt(const std::string& title, const std::string& message);
    void ButtonPressed();
    void SetPanelActive(bool active);
};

}  // namespace tessel
