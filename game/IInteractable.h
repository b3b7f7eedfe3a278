#pragma once

namespace game {

// Something the player uses by looking at it and pressing interact: pick-ups, designer-wired
// switches, allies. The InteractionManager finds it on the object its ray hit, or on a parent.
class IInteractable {
public:
    virtual void Interact() = 0;

protected:
    ~IInteractable() = default;
};

}  // namespace game
