/*
 * Returns the result held in the service settings, read anew for each share.
 */
#include "engine/services/HeadlessShareSheet.h"

#include "engine/services/Services.h"

namespace engine {

ShareResult HeadlessShareSheet::Deliver(const std::string&, const std::string&) {
    return services().settings().headlessShareResult;
}

}  // namespace engine
