#pragma once

#include "engine/services/ShareSheet.h"

namespace engine {

// Shares nowhere: reports the result the settings name (Shared unless a test says otherwise).
class HeadlessShareSheet : public ShareSheet {
public:
    using ShareSheet::ShareSheet;

protected:
    ShareResult Deliver(const std::string& text, const std::string& link) override;
};

}  // namespace engine
