#pragma once

#include "engine/Component.h"
#include "engine/Templates.h"
#include "run/drops/DropData.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Drop {

// The base of everything lying on the field for the hero to collect: a pooled copy that the drop
// manager hands out with its kind's data, flies to the hero once it is inside the magnet radius
// and tells when it has arrived. On arrival the base plays the pick-up effect and sound; each kind
// adds its own effect and puts the copy back into its pool by deactivating it. The pick-up
// effects are pooled per kind (two copies, made the first time a copy of the kind is set up) in
// a table shared by all drops, emptied at every engine start and when a drop is destroyed with
// its scene.
class DropBehavior : public Engine::Component {
public:
    // Design-time: the pick-up effect's template (empty for none) and the game seconds it plays.
    Engine::Template pickUpParticle;
    float particleDisableDelay = 1;
    // Design-time: the name of the pick-up sound in the sound database; empty plays none.
    std::string pickUpSoundName;

    // The kind's data, as given by the last `Init`.
    const Drop::DropData& DropData() const { return dropData; }
    Drop::DropType DropType() const { return dropData.dropType; }

    // Takes the kind's data and makes the kind's effect pool when there is none yet.
    virtual void Init(const Drop::DropData& data);
    // The drop has reached the hero: its effect and sound play.
    virtual void OnPickedUp();

    // Takes the sound's name hash.
    void OnCreate() override;
    // Destroys every effect pool: the scene they live in is going.
    void OnDestroy() override;

private:
    Drop::DropData dropData;
    int32_t pickUpSoundHash = 0;
};

} // namespace Quellhorn::Core::Drop
