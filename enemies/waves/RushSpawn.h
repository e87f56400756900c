#pragma once

#include "engine/Json.h"
#include "engine/Math.h"

#include <cstdint>

namespace Quellhorn::Core::Enemy {

// Where a rush's enemies cross the view: the direction they run in and the lane, an offset across
// the view, that each of them is put on. A rush has one lane or two, and with two each rusher
// picks one for itself. Stored in rush wave clips.
class RushSpawn {
public:
    // How lanes are picked; stored as its value.
    enum class DataType : int32_t {
        Simple = 0,
        RandomBetweenTwo = 1,
    };

    // One lane.
    struct SpawnData {
        // The running direction in degrees, clockwise on screen from the right.
        float angle = 0;
        // How wide the lane is, in units of the view's bigger side; rushers spread across it.
        float width = 0.3f;
        // The lane's offset across the view, in units of the view's bigger side.
        float position = 0;

        // The turn by `angle` about the view axis.
        Engine::Quaternion Rotation() const { return Engine::Quaternion::AroundZ(angle); }
        // `position` moved by a uniform draw within half the width either side.
        float RandomPosition() const;
        // Lists the stored fields.
        void Visit(Engine::RecordVisitor& visitor);
    };

    virtual ~RushSpawn() = default;

    // How the lane is picked.
    DataType dataType = DataType::Simple;
    // The lane, and the second lane of `RandomBetweenTwo`.
    SpawnData spawnData;
    SpawnData additionalSpawnData;

    // The unit direction and the lane offset of the next rusher: (0, -1) and 0 for an unknown type.
    virtual void GetSpawnData(Engine::Vector2& direction, float& position) const;
    // The same from the first lane.
    virtual void GetSingleSpawnData(Engine::Vector2& direction, float& position) const;
    // The same from a lane drawn with equal odds.
    virtual void GetMultiSpawnData(Engine::Vector2& direction, float& position) const;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

} // namespace Quellhorn::Core::Enemy
