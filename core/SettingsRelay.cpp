/*
 * Every call works on one RelayState fetched from RuntimeLocal. Push both stores and announces a
 * summary, so a listener that connects late can still read it through Last().
 */
#include "core/SettingsRelay.h"

#include "core/RuntimeLocal.h"

namespace quillon::shared {
namespace {

struct RelayState {
    std::optional<SettingsRelay::Summary> last;
    engine::Signal<const SettingsRelay::Summary&> pushed;
    SettingsRelay::KitQueries kit;
};

}  // namespace

void SettingsRelay::Push(const Summary& summary) {
    RelayState& state = RuntimeLocal<RelayState>::Get();
    // Stored before the signal is raised, so a handler that calls Last() already gets this
    // summary.
    state.last = summary;
    state.pushed.Raise(summary);
}

std::optional<SettingsRelay::Summary> SettingsRelay::Last() {
    return RuntimeLocal<RelayState>::Get().last;
}

engine::Signal<const SettingsRelay::Summary&>& SettingsRelay::Pushed() {
    return RuntimeLocal<RelayState>::Get().pushed;
}

void SettingsRelay::SetKitQueries(KitQueries queries) {
    RuntimeLocal<RelayState>::Get().kit = std::move(queries);
}

const SettingsRelay::KitQueries& SettingsRelay::Kit() {
    return RuntimeLocal<RelayState>::Get().kit;
}

}  // namespace quillon::shared
