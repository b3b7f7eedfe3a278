#include "kit/save/WeaponData.h"

#include "core/JsonReader.h"

namespace tessel {

void WeaponData::Read(quillon::shared::JsonReader& reader, const nlohmann::json& value,
                      WeaponData& out) {
    reader.Field(value, "isUnlocked", out.isUnlocked);
}

}  // namespace tessel
