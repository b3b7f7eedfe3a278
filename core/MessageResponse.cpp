/*
 * Describes the message body for the registry; beside the detail text that ErrorResponse has, it
 * carries a message.
 */
#include "core/MessageResponse.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void MessageResponse::Reflect(engine::TypeBuilder<MessageResponse>& type) {
    type.Name("MessageResponse")
        .Field("message", &MessageResponse::message)
        .Field("detail", &MessageResponse::detail);
}

}  // namespace quillon::shared
