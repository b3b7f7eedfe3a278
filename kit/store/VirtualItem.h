#pragma once

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "kit/store/CurrencyData.h"

namespace tessel {

// One item of the virtual store, authored on the store: what it costs and what it pays out.
struct VirtualItem {
    // Shown on the button and in the store's messages.
    std::string Name;
    // Not shown by the store.
    std::string Description;
    engine::AssetRef<engine::Texture> Icon;
    CurrencyData ItemToUse;
    CurrencyData ItemToGive;

    static void Reflect(engine::TypeBuilder<VirtualItem>& type);
};

}  // namespace tessel
