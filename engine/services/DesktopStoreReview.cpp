/*
 * Meets a review request by passing the address from storeUrl() to the application's OpenURL.
 */
#include "engine/services/DesktopStoreReview.h"

#include "engine/app/Application.h"
#include "engine/services/Services.h"

namespace engine {

void DesktopStoreReview::Prompt() {
    services().runtime().application().OpenURL(storeUrl());
}

}  // namespace engine
