#pragma once

namespace fps {

// Something a shot can hurt. The game's health components implement it next to
// engine::Component; a weapon finds it on the object its ray hit, or else on that object's root,
// so a limb's collider hurts the whole character.
class IDamagable {
public:
    // [hit points] the damage of one hit.
    virtual void GetDamage(float amount) = 0;

protected:
    ~IDamagable() = default;
};

}  // namespace fps
