/*
 * Registers the weapon record's unlock flag with the reflection system under "isUnlocked".
 */
#include "kit/save/WeaponData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void WeaponData::Reflect(engine::TypeBuilder<WeaponData>& type) {
    type.Name("WeaponData").Field("isUnlocked", &WeaponData::isUnlocked);
}

}  // namespace tessel
