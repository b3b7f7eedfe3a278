#include "engine/ui/RegisterUITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

void RegisterEnums(TypeRegistry& registry) {
    registry.RegisterEnum<CanvasScaleMode>(
        "CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                            {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registry.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                     {"UpperCenter", TextAnchor::UpperCenter},
                                                     {"UpperRight", TextAnchor::UpperRight},
                                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                                     {"MiddleRight", TextAnchor::MiddleRight},
                                                     {"LowerLeft", TextAnchor::LowerLeft},
                                                     {"LowerCenter", TextAnchor::LowerCenter},
                                                     {"LowerRight", TextAnchor::LowerRight}});
    registry.RegisterEnum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                     {"Vertical", FillMethod::Vertical},
                                                     {"Radial360", FillMethod::Radial360}});
    registry.RegisterEnum<SliderDirection>("SliderDirection",
                                           {{"LeftToRight", SliderDirection::LeftToRight},
                                            {"RightToLeft", SliderDirection::RightToLeft},
                                            {"BottomToTop", SliderDirection::BottomToTop},
                                            {"TopToBottom", SliderDirection::TopToBottom}});
    registry.RegisterEnum<GridAxis>(
        "GridAxis", {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    registry.RegisterEnum<GridConstraint>("GridConstraint",
                                          {{"Flexible", GridConstraint::Flexible},
                                           {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                           {"FixedRowCount", GridConstraint::FixedRowCount}});
}

}  // namespace

void RegisterUITypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    registry.Register<UIRect>();
    registry.Register<RectOffset>();
    registry.Register<ColorBlock>();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<Dropdown>();
    registry.Register<InputField>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
}

}  // namespace engine
