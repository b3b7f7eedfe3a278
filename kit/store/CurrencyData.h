#pragma once

#include <cstdint>
#include <string_view>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"

namespace tessel {

class SaveData;

// An amount of one of the two earned currencies: a store item's price or its payout.
struct CurrencyData {
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int32_t Amount = 0;

    // "Coins" or "Gems", as the store's messages name them; the number for other values.
    static std::string_view NameOf(CurrencyTypes currency);
    // Adds the amount to the record's balance of the currency (Coins for any value but Gems);
    // the record saves itself.
    void AddTo(SaveData& record) const;

    static void Reflect(engine::TypeBuilder<CurrencyData>& type);
};

}  // namespace tessel
