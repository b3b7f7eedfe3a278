#pragma once

#include <string_view>

#include "core/SharedUtils.h"

namespace switchyard {

// A line of source SY through the shared logger, information unless stated.
inline void LogSY(std::string_view message, quillon::shared::SharedUtils::MessageTypes type =
                                                quillon::shared::SharedUtils::MessageTypes::Info) {
    quillon::shared::SharedUtils::Log(message, quillon::shared::SharedUtils::MessageSource::SY,
                                      type);
}

}  // namespace switchyard
