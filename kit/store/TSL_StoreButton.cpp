/*
 * Fills one store button from a VirtualItem: it keeps its own copy of the item, then writes name,
 * icon and price into the widgets that are assigned and skips the null ones.
 */
#include "kit/store/TSL_StoreButton.h"

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessel {

void TSL_StoreButton::ButtonUI::Reflect(engine::TypeBuilder<ButtonUI>& type) {
    type.Name("ButtonUI")
        .Field("Name", &ButtonUI::Name)
        .Field("Icon", &ButtonUI::Icon)
        .Field("Price", &ButtonUI::Price)
        .Field("PriceIcon", &ButtonUI::PriceIcon);
}

void TSL_StoreButton::Reflect(engine::TypeBuilder<TSL_StoreButton>& type) {
    type.Name("TSL_StoreButton")
        .Field("UIReferences", &TSL_StoreButton::UIReferences)
        .Field("virtualData", &TSL_StoreButton::virtualData)
        .Field("CurrencyIcons", &TSL_StoreButton::CurrencyIcons);
}

void TSL_StoreButton::Initialize(const VirtualItem& data) {
    virtualData = data;
    if (UIReferences.Name) UIReferences.Name->SetText(data.Name);
    if (UIReferences.Icon) UIReferences.Icon->sprite = data.Icon;
    if (UIReferences.Price) UIReferences.Price->SetText(std::to_string(data.ItemToUse.Amount));
    // A negative value would become a huge size_t, so the single upper bound covers it too. With
    // two icons, values 0 and 1 pick a sprite, while 2 leaves the sprite the template came with.
    const auto currency = static_cast<size_t>(data.ItemToUse.Currency);
    if (UIReferences.PriceIcon && currency < CurrencyIcons.size())
        UIReferences.PriceIcon->sprite = CurrencyIcons[currency];
}

}  // namespace tessel
