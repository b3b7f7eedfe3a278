/*
 * Lists the UI types that the registry learns about in one call. Enumerations go first, then the
 * plain records, then the components.
 */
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
    registry.RegisterEnum<CanvasScaleMode>();
    registry.RegisterEnum<TextAnchor>();
    registry.RegisterEnum<ImageType>();
    registry.RegisterEnum<FillMethod>();
    registry.RegisterEnum<SliderDirection>();
    registry.RegisterEnum<GridAxis>();
    registry.RegisterEnum<GridConstraint>();
}

}  // namespace

void RegisterUITypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    // Records used as field types by components: UIRect for RawImage's uvRect, RectOffset for a
    // layout group's padding, ColorBlock for a control's colors.
    registry.Register<UIRect>();
    registry.Register<RectOffset>();
    registry.Register<ColorBlock>();
    // The bases Selectable and LayoutGroup have no entry of their own. A concrete type adds their
    // fields inside its own Reflect, as InputField does through ReflectSelectable.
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
