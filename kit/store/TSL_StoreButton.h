#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "kit/store/VirtualItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tessel {

// One item button of the store, on the root of the store's button template. The store creates
// it, fills it with Initialize and binds its click to the item's purchase.
class TSL_StoreButton : public engine::Component {
public:
    struct ButtonUI {
        engine::Ref<engine::Text> Name;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Price;
        // Optional: shows the price's currency.
        engine::Ref<engine::Image> PriceIcon;

        static void Reflect(engine::TypeBuilder<ButtonUI>& type);
    };

    ButtonUI UIReferences;
    VirtualItem virtualData;
    // The mark of each currency, by CurrencyTypes value, for PriceIcon.
    std::vector<engine::AssetRef<engine::Texture>> CurrencyIcons;

    // Shows the item's name, icon and price amount.
    void Initialize(const VirtualItem& data);

    static void Reflect(engine::TypeBuilder<TSL_StoreButton>& type);
};

}  // namespace tessel
