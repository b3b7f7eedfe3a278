// The backend's records on hostile answers: the input read leniently as one record of the
// shared core (chosen by the input's length, so every record gets its share) and as a
// {"Data": [...]} list. A record that reads must write and read back as the same text.

#include "core/AdComplete.h"
#include "core/AdConfig.h"
#include "core/AdConfigsData.h"
#include "core/AdIds.h"
#include "core/AdPlacement.h"
#include "core/CampaignData.h"
#include "core/ConfigData.h"
#include "core/ErrorResponse.h"
#include "core/JsonHelper.h"
#include "core/MessageResponse.h"
#include "core/Project.h"
#include "core/ProjectComplete.h"
#include "core/ProjectConfig.h"
#include "core/ProjectMeta.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using quillon::shared::JsonHelper;

std::string Written(const auto& record) {
    return JsonHelper::WriteRecord(record).dump(-1, ' ', false,
                                                nlohmann::ordered_json::error_handler_t::replace);
}

template <typename T>
void ReadAs(std::string_view text) {
    T record;
    std::string error;
    if (!JsonHelper::ReadRecord(text, record, error, "Fuzz")) return;
    std::string written = Written(record);
    T again;
    if (!JsonHelper::ReadRecord(written, again, error, "Fuzz") || Written(again) != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon::shared;
    static const std::unique_ptr<engine::Runtime> runtime =
        fuzz::StartRuntime(fuzz::Scratch() / "content", fuzz::Scratch() / "data");
    std::string_view text = fuzz::Text(data, size);
    using Read = void (*)(std::string_view);
    static constexpr Read kReaders[] = {
        &ReadAs<AdComplete>,  &ReadAs<AdConfig>,        &ReadAs<AdConfigsData>,
        &ReadAs<AdIds>,       &ReadAs<AdPlacement>,     &ReadAs<CampaignData>,
        &ReadAs<ConfigData>,  &ReadAs<ErrorResponse>,   &ReadAs<MessageResponse>,
        &ReadAs<Project>,     &ReadAs<ProjectComplete>, &ReadAs<ProjectConfig>,
        &ReadAs<ProjectMeta>,
    };
    kReaders[size % std::size(kReaders)](text);
    JsonHelper::FromJson<AdPlacement>(text);
    return 0;
}
