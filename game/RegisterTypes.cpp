/*
 * Adds the game's components and two AI state enums to the engine's type registry, one call per
 * type, grouped by subject. The calls run straight through without conditions, so each run
 * registers the same set. Components such as NpcBehaviour describe their name, fields and methods
 * in a static Reflect function that takes a TypeBuilder.
 */
#include "game/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/AISoundEffectManager.h"
#include "game/AllyNpc.h"
#include "game/AmmoPickup.h"
#include "game/CustomUI.h"
#include "game/CustomWeaponSwitching.h"
#include "game/GameTutorial.h"
#include "game/GeneralInteractable.h"
#include "game/HUD.h"
#include "game/HealthPickup.h"
#include "game/HoriDoorManager.h"
#include "game/InputExtended.h"
#include "game/InteractionManager.h"
#include "game/KillCountObjective.h"
#include "game/LevelManager.h"
#include "game/Lightflicker.h"
#include "game/ModeVisibility.h"
#include "game/NpcBehaviour.h"
#include "game/NpcGenerator.h"
#include "game/NpcHealthManager.h"
#include "game/PlayerHealthManager.h"
#include "game/StageVisibility.h"
#include "game/TriggerEvents.h"
#include "game/TriggerWithTag.h"
#include "game/Tutorial.h"
#include "game/VertDoorManager.h"
#include "game/WeaponExtended.h"
#include "game/playercontroller.h"

namespace game {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.Register<LevelManager>();
    registry.Register<CustomUI>();
    // This one and the next both switch their object off when it does not belong: by project stage
    // in Awake, by game mode in Start.
    registry.Register<StageVisibility>();
    registry.Register<ModeVisibility>();

    // The player, interaction, pick-ups, doors and lights.
    registry.Register<InputExtended>();
    registry.Register<playercontroller>();
    // NpcBehaviour looks for this component and playercontroller on the object tagged Player, and
    // sends its damage to both.
    registry.Register<PlayerHealthManager>();
    registry.Register<InteractionManager>();
    registry.Register<GeneralInteractable>();
    registry.Register<AmmoPickup>();
    registry.Register<HealthPickup>();
    registry.Register<HoriDoorManager>();
    registry.Register<VertDoorManager>();
    registry.Register<Lightflicker>();

    // Weapons, the head-up display, trigger volumes and the tutorial.
    registry.Register<HUD>();
    registry.Register<WeaponExtended>();
    registry.Register<CustomWeaponSwitching>();
    registry.Register<TriggerWithTag>();
    registry.Register<TriggerEvents>();
    registry.Register<Tutorial>();
    registry.Register<GameTutorial>();

    // Enemies, their spawner and allies.
    registry.RegisterEnum<NpcBehaviour::AIState>();
    // Both enums are called AIState but are distinct types nested in different classes, so each
    // needs its own call.
    registry.RegisterEnum<AllyNpc::AIState>();
    // The spawner, the brain and NpcHealthManager work as a set: the spawner hands out waypoints,
    // and the health manager reports each death back to it.
    registry.Register<NpcGenerator>();
    registry.Register<NpcBehaviour>();
    registry.Register<AISoundEffectManager>();
    registry.Register<NpcHealthManager>();
    registry.Register<AllyNpc>();
    registry.Register<KillCountObjective>();
}

}  // namespace game
