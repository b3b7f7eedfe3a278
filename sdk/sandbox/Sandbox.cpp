/*
 * Owns the simulated services of a run and delivers their answers later, as real services would.
 * Current finds or builds the sandbox for the running runtime; its constructor loads the config,
 * applies the environment settings, seeds the rolls and creates the clients. Answers queued with
 * Post wait until a Tick in a later frame finds them due, and the same Tick advances the tracked
 * full-screen ads. Set edits the config through its JSON form, for both the environment variable
 * and the script command.
 */
#include "sdk/sandbox/Sandbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "sdk/cmp/SandboxChoiceCmp.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/gma/SandboxMobileAds.h"
#include "sdk/levelplay/SandboxIronSourceAgent.h"
#include "sdk/sandbox/FullScreenOverlay.h"

namespace sdk {
namespace {

// The sandbox of the runtime whose quit signal is `owner`; a stale one is replaced.
struct Slot {
    std::unique_ptr<Sandbox> sandbox;
    std::weak_ptr<void> owner;
};

Slot& CurrentSlot() {
    static Slot slot;
    return slot;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '.');) parts.push_back(part);
    return parts;
}

// Parses without exceptions: "0" becomes a number and "true" a bool, while DE is not JSON and
// stays the text "DE".
nlohmann::json ParseValue(const std::string& text) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    return value.is_discarded() ? nlohmann::json(text) : value;
}

}  // namespace

Sandbox::Sandbox(engine::Runtime& runtime)
    : m_runtime(runtime), m_config(std::make_unique<AdsSandbox>()) {
    if (const auto* authored = runtime.resources().Load<AdsSandbox>(kConfigPath))
        *m_config = *authored;
    ApplyEnvironmentSettings();
    // Comes after the environment settings, so a seed given there takes effect.
    m_random.seed(static_cast<std::mt19937::result_type>(m_config->seed));
    // The system lives as long as the runtime, which this sandbox outlives.
    runtime.AddSystem(engine::FramePhase::LateSystems, [this] { Tick(); });
    m_gma = std::make_unique<gma::SandboxMobileAds>(*this);
    m_levelplay = std::make_unique<levelplay::SandboxIronSourceAgent>(*this);
    m_cmp = std::make_unique<cmp::SandboxChoiceCmp>(*this);
    m_analytics = std::make_unique<gameanalytics::SandboxGameAnalytics>(*this);
}

// $QUILLON_SANDBOX_SET holds "path=value" pairs separated by spaces, set over the authored
// config like the input script's sandbox-set: test runs that are not about ads keep the services
// out of their way without a script line each.
void Sandbox::ApplyEnvironmentSettings() {
    const char* settings = std::getenv("QUILLON_SANDBOX_SET");
    if (!settings) return;
    std::stringstream stream(settings);
    // Whitespace ends a pair, so a value cannot contain a space. A pair that fails is logged and
    // the rest still apply.
    for (std::string pair; stream >> pair;) {
        size_t equals = pair.find('=');
        std::string error = "expected path=value";
        // Without an equals sign Set is not called, and the preset error text is what gets logged.
        if (equals == std::string::npos ||
            !Set(pair.substr(0, equals), pair.substr(equals + 1), error))
            engine::Log::Error("QUILLON_SANDBOX_SET: '{}': {}", pair, error);
    }
}

// Runs when the next runtime asks for its sandbox, after this one's runtime is gone: it touches
// nothing of the runtime.
Sandbox::~Sandbox() = default;

Sandbox& Sandbox::Current() {
    engine::Runtime& runtime = engine::Runtime::Get();
    Slot& slot = CurrentSlot();
    // The token identifies the runtime by its quit signal's lifetime rather than by address, which
    // a later runtime could reuse.
    std::shared_ptr<void> token = runtime.quitting.lifetime().lock();
    if (!slot.sandbox || slot.owner.expired() || slot.owner.lock() != token) {
        // The old sandbox goes before the new one is built. The slot stays empty during
        // construction, so client constructors must use the Sandbox they are given; calling
        // Current there would start building another.
        slot.sandbox.reset();
        slot.sandbox = std::make_unique<Sandbox>(runtime);
        slot.owner = token;
    }
    return *slot.sandbox;
}

double Sandbox::now() const {
    return m_runtime.time().unscaledTime();
}

// A negative delay counts as 0. The frame number and running order are stored for Tick's due test
// and sorting.
void Sandbox::Post(double seconds, std::function<void()> answer) {
    m_pending.push_back({now() + std::max(0.0, seconds), m_runtime.time().frameCount(),
                         m_nextOrder++, std::move(answer)});
}

bool Sandbox::RollFill(const FormatSandbox& format) {
    // The comparison is strict and rolls start at 0, so a fill of 0 never fills. Each call draws
    // from the one shared generator, so the order of loads affects which of them fill.
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random) < format.fill;
}

void Sandbox::Track(std::shared_ptr<FullScreenOverlay> overlay) {
    m_overlays.push_back(std::move(overlay));
}

bool Sandbox::IsFullScreenAdShowing() const {
    return std::ranges::any_of(m_overlays, [](const auto& overlay) { return overlay->isOpen(); });
}

void Sandbox::Tick() {
    double time = now();
    int64_t frame = m_runtime.time().frameCount();
    std::vector<Pending> due;
    // Time alone is not enough: an answer posted with 0 seconds earlier in this frame is already
    // due, and the frame test holds it back.
    auto isDue = [&](const Pending& p) { return p.due <= time && p.frame < frame; };
    for (Pending& pending : m_pending)
        if (isDue(pending)) due.push_back(std::move(pending));
    // Moving an entry out leaves its time and frame numbers intact, so isDue still picks the same
    // entries for removal.
    std::erase_if(m_pending, [&](const Pending& p) { return !p.answer || isDue(p); });
    // Earliest due time first, and posting order on a tie: 1.2 s runs before 1.5 s even if it was
    // posted later.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Answers may post answers and open overlays; those join the lists for later frames.
    for (Pending& pending : due) pending.answer();
    std::vector<std::shared_ptr<FullScreenOverlay>> overlays;
    // Ticking runs callbacks that may call Track. Swapping the list out lets them append to
    // m_overlays without disturbing this loop; overlays still open are put back.
    overlays.swap(m_overlays);
    for (auto& overlay : overlays)
        if (overlay->Tick(time)) m_overlays.push_back(std::move(overlay));
}

// Writes the whole config as JSON, replaces one value and reads it all back, so the reflected
// types do the checking.
bool Sandbox::Set(const std::string& path, const std::string& value, std::string& error) {
    std::string file = std::string("resources/") + kConfigPath + ".json";
    nlohmann::json record = nlohmann::json::parse(m_runtime.types().WriteRecord(*m_config).dump());
    nlohmann::json* field = &record;
    for (const std::string& part : SplitPath(path)) {
        // Each step must already exist, so a misspelt name is an error and does not add a new key.
        if (!field->is_object() || !field->contains(part)) {
            error = fmt::format("{} › {}: no such setting", file, path);
            return false;
        }
        field = &(*field)[part];
    }
    *field = ParseValue(value);
    // The record is read into a copy, so a value that does not fit leaves the live config as it
    // was. On success the contents are assigned in place, and references from config() stay valid.
    AdsSandbox changed = *m_config;
    engine::ReadContext context(m_runtime.types(), &m_runtime.resources(), file);
    if (!m_runtime.types().ReadRecord(record, changed, context)) {
        error = context.error();
        return false;
    }
    *m_config = std::move(changed);
    return true;
}

}  // namespace sdk
