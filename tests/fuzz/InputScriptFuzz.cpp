// The input script on hostile text: parsed with every command the game registers; a script
// that parses runs for a few frames on a runtime without content.

#include "engine/input/InputScript.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/ui/UIScriptCommands.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        engine::RegisterServiceScriptCommands();
        engine::RegisterUIScriptCommands();
        return true;
    }();
    (void)registered;
    const fuzz::fs::path& scratch = fuzz::Scratch();
    std::string error;
    auto script = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.script", error);
    if (!script) return 0;
    engine::Runtime runtime({.headless = true, .dataDir = (scratch / "data").string()});
    script->Attach(runtime);
    runtime.RunFrames(3);
    script->Finish();
    return 0;
}
