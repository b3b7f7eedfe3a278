#include "kit/store/CurrencyData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

std::string_view CurrencyData::NameOf(CurrencyTypes currency) {
    return engine::EnumName(currency);
}

void CurrencyData::Reflect(engine::TypeBuilder<CurrencyData>& type) {
    type.Name("CurrencyData")
        .Field("Currency", &CurrencyData::Currency)
        .Field("Amount", &CurrencyData::Amount);
}

}  // namespace tessel
