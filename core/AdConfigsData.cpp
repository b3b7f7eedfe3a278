/*
 * Describes a record holding one optional list, so an absent list stays distinct from an empty
 * one.
 */
#include "core/AdConfigsData.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void AdConfigsData::Reflect(engine::TypeBuilder<AdConfigsData>& type) {
    type.Name("AdConfigsData").Field("AdConfigs", &AdConfigsData::AdConfigs);
}

}  // namespace quillon::shared
