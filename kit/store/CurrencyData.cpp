/*
 * Names the earned currencies and credits an amount to a save record, choosing the balance by
 * currency.
 */
#include "kit/store/CurrencyData.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/save/SaveData.h"

namespace tessel {

std::string_view CurrencyData::NameOf(CurrencyTypes currency) {
    return engine::EnumName(currency);
}

void CurrencyData::AddTo(SaveData& record) const {
    // Gems with Amount 50 calls AddGems(50); the else branch takes every other value, so a new
    // currency would need its own case here.
    if (Currency == CurrencyTypes::Gems)
        record.AddGems(Amount);
    else
        record.AddCoins(Amount);
}

void CurrencyData::Reflect(engine::TypeBuilder<CurrencyData>& type) {
    type.Name("CurrencyData")
        .Field("Currency", &CurrencyData::Currency)
        .Field("Amount", &CurrencyData::Amount);
}

}  // namespace tessel
