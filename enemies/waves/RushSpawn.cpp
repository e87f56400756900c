/*
 * Turns stored lanes into a running direction and an offset for one rusher. GetSpawnData picks a
 * virtual method by `dataType`, and both methods go through FromLane. Each call draws anew, so
 * rushers on the same lane can get different offsets.
 */
#include "enemies/waves/RushSpawn.h"

#include "engine/Random.h"

#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

void FromLane(const RushSpawn::SpawnData& lane, Engine::Vector2& direction, float& position) {
    const float radians = lane.angle * Engine::Deg2Rad;
    // The sine is negated to turn clockwise with y pointing up: 0 degrees gives (1, 0) and 90
    // gives (0, -1).
    direction = {std::cos(radians), -std::sin(radians)};
    position = lane.RandomPosition();
}

} // namespace

float RushSpawn::SpawnData::RandomPosition() const {
    // A lane at 0.1 with a width of 0.3 gives offsets from -0.05 to 0.25.
    return position + Engine::Random::Range(-width / 2, width / 2);
}

void RushSpawn::SpawnData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("angle", angle);
    visitor.Field("width", width);
    visitor.Field("position", position);
}

void RushSpawn::GetSpawnData(Engine::Vector2& direction, float& position) const {
    direction = {0, -1};
    position = 0;
    switch (dataType) {
    case DataType::Simple:
        GetSingleSpawnData(direction, position);
        break;
    case DataType::RandomBetweenTwo:
        GetMultiSpawnData(direction, position);
        break;
    }
}

void RushSpawn::GetSingleSpawnData(Engine::Vector2& direction, float& position) const {
    FromLane(spawnData, direction, position);
}

void RushSpawn::GetMultiSpawnData(Engine::Vector2& direction, float& position) const {
    // One draw picks the whole lane, so angle, width and position come from the same one.
    FromLane(Engine::Random::Value() > 0.5f ? spawnData : additionalSpawnData, direction, position);
}

void RushSpawn::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("dataType", dataType);
    visitor.Field("spawnData", spawnData);
    visitor.Field("additionalSpawnData", additionalSpawnData);
}

} // namespace Quellhorn::Core::Enemy
