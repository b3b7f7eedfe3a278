// The preference store on a hostile file: the input as prefs.db, opened, read, written and
// opened again. A damaged file may lose its values but never the session.

#include "engine/prefs/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path folder = fuzz::Scratch() / "prefs";
    fuzz::Clear(folder);
    fuzz::WriteFile(folder / "prefs.db", fuzz::Text(data, size));
    const std::string path = (folder / "prefs.db").string();
    {
        engine::PlayerPrefs prefs(path);
        for (const char* key : {"Level", "Coins", "Music", "name", ""}) {
            prefs.HasKey(key);
            prefs.GetInt(key, 1);
            prefs.GetFloat(key, 1);
            prefs.GetString(key, "x");
        }
        prefs.SetInt("Level", 3);
        prefs.SetString("name", std::string(fuzz::Text(data, std::min<size_t>(size, 64))));
        prefs.DeleteKey("Coins");
        prefs.Save();
    }
    engine::PlayerPrefs reopened(path);
    reopened.GetInt("Level");
    return 0;
}
