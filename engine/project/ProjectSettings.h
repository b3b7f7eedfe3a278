#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// One entry of the quality list the settings screen offers.
struct QualityLevel {
    std::string name;
    int msaaSamples = 0;  // 0, 2, 4 or 8
    bool shadows = false;
};

enum class ScreenOrientation { Landscape, Portrait };

// The project file (content/project.json): identity, tags and layers, input, quality levels and
// the UI's reference resolution. A content folder without one runs on these defaults.
class ProjectSettings {
public:
    std::string productName = "Game";
    std::string companyName = "QuillonGames";
    std::string version = "1.0";
    std::string identifier = "com.quillon.game";
    std::vector<std::string> tags = {"Untagged", "MainCamera", "Player"};
    // Index = layer number 0…31; unnamed layers are empty.
    std::array<std::string, 32> layers = {"Default", "TransparentFX", "Ignore Raycast",
                                          "",        "Water",         "UI"};
    // Bit b of entry a is set when layer a collides with layer b; every pair collides unless
    // "ignoreLayerCollisions" lists it.
    std::array<uint32_t, 32> layerCollisionMasks = AllLayersCollide();
    std::vector<InputBinding> axes;
    std::vector<InputBinding> buttons;
    std::vector<QualityLevel> qualityLevels = {
        {"Low", 0, false}, {"Medium", 2, true}, {"High", 4, true}};
    int defaultQualityLevel = 2;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenOrientation orientation = ScreenOrientation::Landscape;

    // Reads `path`; a missing file keeps the defaults and succeeds. A malformed or invalid file
    // logs one error naming the file and the field and returns false.
    bool Load(const std::string& path);

    bool IsTag(std::string_view tag) const;
    // Layer number of a name, or nullopt.
    std::optional<int> LayerIndex(std::string_view name) const;

private:
    static std::array<uint32_t, 32> AllLayersCollide() {
        std::array<uint32_t, 32> masks;
        masks.fill(~0u);
        return masks;
    }
};

}  // namespace engine
