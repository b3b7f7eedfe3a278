#pragma once

#include "engine/services/StoreReview.h"

namespace engine {

// Only records the request.
class HeadlessStoreReview : public StoreReview {
public:
    using StoreReview::StoreReview;

protected:
    void Prompt() override {}
};

}  // namespace engine
