#pragma once

#include <cstdint>
#include <string_view>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"

namespace tessel {

// An amount of one of the two earned currencies: a store item's price or its payout.
struct CurrencyData {
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int32_t Amount = 0;

    // "Coins" or "Gems", as the store's messages name them; the number for other values.
    static std::string_view NameOf(CurrencyTypes currency);

    static void Reflect(engine::TypeBuilder<CurrencyData>& type);
};

}  // namespace tessel
