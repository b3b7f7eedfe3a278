/*
 * Registers one enumeration and then nine fps types with the registry it is given, so the engine
 * can find them by reflection.
 */
#include "fps/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "fps/ai/FieldOfView.h"
#include "fps/door/SlidingDoor.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/look/LadderVolume.h"
#include "fps/touch/ActionButton.h"
#include "fps/touch/Joystick.h"
#include "fps/touch/TouchLookArea.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"

namespace fps {

void RegisterTypes(engine::TypeRegistry& registry) {
    // A door's ease curve is authored by name; registering an enumeration again is harmless.
    registry.RegisterEnum<engine::Ease>();
    // Each type is passed only as a template argument, so a new one needs both its header included
    // above and a line here.
    registry.Register<Joystick>();
    registry.Register<ActionButton>();
    registry.Register<TouchLookArea>();
    registry.Register<FirstPersonLook>();
    registry.Register<LadderVolume>();
    registry.Register<SlidingDoor>();
    registry.Register<Weapon>();
    registry.Register<WeaponSelector>();
    registry.Register<FieldOfView>();
}

}  // namespace fps
