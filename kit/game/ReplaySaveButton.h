#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// The pause panel's "Save replay" of a testing build: keeps the run so far as a recording in
// replays/ of the data folder, for `game --replay`. A production build hides it.
class ReplaySaveButton : public engine::Component {
public:
    void SaveReplay();

    static void Reflect(engine::TypeBuilder<ReplaySaveButton>& type);

protected:
    void Awake() override;
};

}  // namespace tessel
