/*
 * Describes the error body, one text that stays empty when a fresh record receives no detail.
 */
#include "core/ErrorResponse.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void ErrorResponse::Reflect(engine::TypeBuilder<ErrorResponse>& type) {
    type.Name("ErrorResponse").Field("detail", &ErrorResponse::detail);
}

}  // namespace quillon::shared
