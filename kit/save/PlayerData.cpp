#include "kit/save/PlayerData.h"

#include "core/JsonReader.h"

namespace tessel {

void PlayerData::Read(quillon::shared::JsonReader& reader, const nlohmann::json& value,
                      PlayerData& out) {
    reader.Field(value, "isUnlocked", out.isUnlocked);
}

}  // namespace tessel
