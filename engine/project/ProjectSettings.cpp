/*
 * Reads the project's JSON file into ProjectSettings, checking types and ranges on the way. Load
 * parses the document and hands it to one reader per section; a key that is absent leaves its
 * setting as it was. A reader reports a bad entry by throwing FieldError, which Load logs before
 * returning false. Settings read before the bad entry keep their new values, so a failed load can
 * be partly applied. Layers must be read before layer collisions, which look layers up by name,
 * and input bindings come last.
 */
#include "engine/project/ProjectSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/input/InputBindings.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside this file only, turned into one logged error by Load.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a project entry of type T must be, for the check and the error line.
template <typename T>
bool Holds(const json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::is_same_v<T, int>) {
        // Checks the range as well as the type, so the later conversion to int does not cut the
        // number: 3000000000 is whole but above 2147483647 and is refused. 2.0 is refused too,
        // because the parser treats it as a floating-point number.
        return value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
               value <= std::numeric_limits<int>::max();
    } else {
        // Using another type fails to compile here until it gets a check of its own. An empty list
        // passes.
        static_assert(std::is_same_v<T, std::vector<std::string>>);
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const json& e) { return e.is_string(); });
    }
}

// The wording for the error line; each type accepted by Holds needs its matching text here.
template <typename T>
constexpr const char* Expected() {
    if constexpr (std::is_same_v<T, std::string>) return "a string";
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    if constexpr (std::is_same_v<T, int>) return "a whole number";
    return "a list of strings";
}

// Sets `into` from the entry `key` of `object` when there is one; `where` names the object in
// the error line ("quality.levels[1].").
template <typename T>
void Read(const json& object, const char* key, T& into, const std::string& where = "") {
    auto found = object.find(key);
    if (found == object.end()) return;
    // A null entry counts as present and fails this check, so it is an error and not a way to ask
    // for the default.
    if (!Holds<T>(*found))
        throw FieldError(fmt::format("{}{}: expected {}, got {}", where, key, Expected<T>(),
                                     found->type_name()));
    into = found->get<T>();
}

// A name's position in the list is its layer number, so reordering the list renumbers the layers.
void ReadLayers(const json& document, std::array<std::string, 32>& layers) {
    auto found = document.find("layers");
    if (found == document.end()) return;
    if (!found->is_array() || found->size() > layers.size())
        throw FieldError("layers: expected a list of at most 32 names");
    // Every slot is cleared first, so a short list leaves no earlier names in the slots after it.
    layers.fill("");
    for (size_t i = 0; i < found->size(); ++i) {
        if (!(*found)[i].is_string())
            throw FieldError(fmt::format("layers[{}]: expected a name", i));
        layers[i] = (*found)[i].get<std::string>();
    }
}

// Only the name is required; msaa defaults to 0 and shadows to off. `where` carries the position
// into errors, as in "quality.levels[1].msaa: expected 0, 2, 4 or 8".
QualityLevel ReadQualityLevel(const json& level, const std::string& where) {
    if (!level.is_object() || !level.contains("name"))
        throw FieldError(fmt::format("{}name: missing", where));
    QualityLevel read{"", 0, false};
    Read(level, "name", read.name, where);
    Read(level, "msaa", read.msaaSamples, where);
    Read(level, "shadows", read.shadows, where);
    if (read.msaaSamples != 0 && read.msaaSamples != 2 && read.msaaSamples != 4 &&
        read.msaaSamples != 8)
        throw FieldError(fmt::format("{}msaa: expected 0, 2, 4 or 8", where));
    return read;
}

// "ignoreLayerCollisions": [["Player", "Ragdoll"], …] by layer name.
void ReadLayerCollisions(const json& document, const ProjectSettings& settings,
                         std::array<uint32_t, 32>& masks) {
    auto found = document.find("ignoreLayerCollisions");
    if (found == document.end()) return;
    if (!found->is_array()) throw FieldError("ignoreLayerCollisions: expected a list of pairs");
    for (size_t i = 0; i < found->size(); ++i) {
        const json& pair = (*found)[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            throw FieldError(fmt::format("ignoreLayerCollisions[{}]: expected two layer names", i));
        int layer[2];
        for (int side = 0; side < 2; ++side) {
            // Names resolve against the layers already in `settings`, so ReadLayers has to run
            // first.
            std::optional<int> index = settings.LayerIndex(pair[side].get<std::string>());
            if (!index)
                throw FieldError(fmt::format("ignoreLayerCollisions[{}]: no layer named '{}'", i,
                                             pair[side].get<std::string>()));
            layer[side] = *index;
        }
        // Cleared on both sides to keep the masks symmetric: for layers 3 and 8, mask 3 loses bit
        // 8 and mask 8 loses bit 3. Naming one layer twice stops it colliding with itself. The
        // shift is unsigned so that layer 31 works too.
        masks[size_t(layer[0])] &= ~(1u << layer[1]);
        masks[size_t(layer[1])] &= ~(1u << layer[0]);
    }
}

void ReadQuality(const json& document, std::vector<QualityLevel>& levels, int& defaultLevel) {
    auto found = document.find("quality");
    if (found == document.end()) return;
    if (!found->is_object())
        throw FieldError(fmt::format("quality: expected an object, got {}", found->type_name()));
    auto levelsJson = found->find("levels");
    if (levelsJson == found->end() || !levelsJson->is_array() || levelsJson->empty())
        throw FieldError("quality.levels: expected a non-empty list");
    // The list in the file replaces the existing levels as a whole; nothing is merged.
    levels.clear();
    for (size_t i = 0; i < levelsJson->size(); ++i)
        levels.push_back(ReadQualityLevel((*levelsJson)[i], fmt::format("quality.levels[{}].", i)));
    // Without a "default" entry the last level is used. With three levels that is 2, and a
    // "default" of 3 is refused below.
    defaultLevel = int(levels.size()) - 1;
    Read(*found, "default", defaultLevel, "quality.");
    if (defaultLevel < 0 || defaultLevel >= int(levels.size()))
        throw FieldError("quality.default: not an index of quality.levels");
}

void ReadScreen(const json& document, glm::vec2& resolution, ScreenOrientation& orientation) {
    if (auto found = document.find("referenceResolution"); found != document.end()) {
        // Checked as doubles, so a size beyond the float range never becomes infinite.
        auto side = [](const json& value) {
            return value.is_number() && value.get<double>() > 0 && value.get<double>() <= 1e5;
        };
        if (!found->is_array() || found->size() != 2 || !side((*found)[0]) || !side((*found)[1]))
            throw FieldError(
                "referenceResolution: expected [width, height], each above 0 and "
                "at most 100000");
        resolution = {(*found)[0].get<float>(), (*found)[1].get<float>()};
    }
    // Starts from the current orientation, so a document without the key maps back to the same
    // value.
    std::string name = orientation == ScreenOrientation::Portrait ? "portrait" : "landscape";
    Read(document, "orientation", name);
    if (name != "landscape" && name != "portrait")
        throw FieldError("orientation: expected \"landscape\" or \"portrait\"");
    orientation = name == "portrait" ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

}  // namespace

// True means the settings are usable, which includes a project without a file; false means an
// error in the file.
bool ProjectSettings::Load(const std::string& path) {
    std::error_code missing;
    // The error_code overload does not throw; if the path cannot be examined it returns false, and
    // the file counts as absent.
    if (!std::filesystem::exists(path, missing)) return true;
    std::ifstream in(path);
    // The last argument turns off parse exceptions; malformed text gives a discarded value, tested
    // next.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error("{}: not a valid JSON object", path);
        return false;
    }
    try {
        Read(document, "productName", productName);
        Read(document, "companyName", companyName);
        Read(document, "version", version);
        Read(document, "identifier", identifier);
        Read(document, "tags", tags);
        ReadLayers(document, layers);
        ReadLayerCollisions(document, *this, layerCollisionMasks);
        ReadQuality(document, qualityLevels, defaultQualityLevel);
        ReadScreen(document, referenceResolution, orientation);
    } catch (const FieldError& error) {
        Log::Error("{} › {}", path, error.what());
        return false;
    }
    // Runs outside the try block because bindings report failure through the return value, which
    // becomes the result of Load.
    if (auto input = document.find("input"); input != document.end())
        return ParseInputBindings(*input, path, axes, buttons);
    return true;
}

// An exact, case-sensitive match.
bool ProjectSettings::IsTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Unnamed slots are skipped, so an empty name finds no layer. If two layers share a name, the
// lower number wins.
std::optional<int> ProjectSettings::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].empty() && layers[i] == name) return int(i);
    }
    return std::nullopt;
}

}  // namespace engine
