#pragma once

#include "engine/services/StoreReview.h"

namespace engine {

// A desktop has no review prompt: opens the store page in the browser instead.
class DesktopStoreReview : public StoreReview {
public:
    using StoreReview::StoreReview;

protected:
    void Prompt() override;
};

}  // namespace engine
