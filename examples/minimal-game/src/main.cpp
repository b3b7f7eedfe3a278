// A minimal game on the kit and the mediation library: registers the libraries' types and its
// own, opens its content folder, loads the menu and runs the frame loop headless until the frame
// or time budget is spent, the game quits, or the input script is done.
//   minimal-game [--frames N] [--seconds S] [--script FILE] [--content DIR] [--data DIR]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "TimedObjective.h"
#include "core/RegisterTypes.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIScriptCommands.h"
#include "kit/RegisterTypes.h"
#include "mediation/RegisterTypes.h"

namespace {

struct Options {
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string script;
    std::string content = MINIMAL_GAME_CONTENT_DIR;
    std::string data;
};

// False (with a message) for an unknown option or a missing or malformed value.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "minimal-game: %s needs a value\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        if (option == "--frames") {
            options.frames = std::strtol(value, &end, 10);
        } else if (option == "--seconds") {
            options.seconds = std::strtod(value, &end);
        } else if (option == "--script") {
            options.script = value;
        } else if (option == "--content") {
            options.content = value;
        } else if (option == "--data") {
            options.data = value;
        } else {
            std::fprintf(stderr, "minimal-game: unknown option %s\n", argv[i - 1]);
            return false;
        }
        if (end && *end) {
            std::fprintf(stderr, "minimal-game: %s wants a number, not '%s'\n", argv[i - 1], value);
            return false;
        }
    }
    return true;
}

// In the order the libraries depend on each other; the engine's own types come with the runtime.
void RegisterTypes(engine::TypeRegistry& types) {
    quillon::shared::RegisterTypes(types);
    tessel::RegisterTypes(types);
    switchyard::RegisterTypes(types);
    types.Register<minimal::TimedObjective>();
}

bool Done(engine::Runtime& runtime, const Options& options, const engine::InputScript* script) {
    if (runtime.quitRequested()) return true;
    if (options.frames && runtime.time().frameCount() >= *options.frames) return true;
    if (options.seconds && runtime.time().realtimeSinceStartup() >= *options.seconds) return true;
    return script && script->finished();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.frames && !options.seconds && options.script.empty()) options.seconds = 10.0;

    std::unique_ptr<engine::InputScript> script;
    if (!options.script.empty()) {
        engine::RegisterUIScriptCommands();  // tap, expect-text, …
        std::string error;
        script = engine::InputScript::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "minimal-game: %s\n", error.c_str());
            return 2;
        }
    }

    engine::Runtime runtime(
        {.headless = true, .contentDir = options.content, .dataDir = options.data});
    if (!runtime.projectValid()) return 2;
    RegisterTypes(runtime.types());
    if (!runtime.sceneManager().LoadSceneNow("MainMenu")) return 2;
    if (script) script->Attach(runtime);
    while (!Done(runtime, options, script.get())) runtime.Step();

    engine::Log::Info("Stopped after {} frames", runtime.time().frameCount());
    if (!script) return 0;
    script->Finish();
    for (const std::string& failure : script->failures())
        std::fprintf(stderr, "minimal-game: %s\n", failure.c_str());
    return script->failed() ? 1 : 0;
}
