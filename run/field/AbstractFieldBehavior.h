#pragma once

#include "core/pool/PoolComponent.h"
#include "engine/Object.h"
#include "run/field/IFieldBehavior.h"
#include "run/field/PropBehavior.h"
#include "run/stage/StageFieldData.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class GameObject;
}

namespace Quellhorn::Core {

class StageChunkBehavior;
struct FieldView;

// What every field shares: the stage look it was built from and the props strewn over its tiles,
// one pool per prop kind of the look, in the look's order. Pooled objects are kept under `root`
// (the manager's field object), so they end with the run scene. The field also knows who stands
// on it, for the fields that lay ground under the player.
class AbstractFieldBehavior : public IFieldBehavior {
public:
    // `root` holds every pooled object of the field; held by reference.
    explicit AbstractFieldBehavior(Engine::GameObject& root);

    // Stores the look and, with `spawnProp`, makes one prop pool per kind (`maxAmount` x 9 copies);
    // false (logged) when a prop template does not exist.
    bool Init(const StageFieldData& data, bool spawnProp) override;
    // Strews props over `chunk`: each kind rolls its chance, then a count of 1 to `maxAmount`.
    void SpawnProp(StageChunkBehavior& chunk);
    // Sets who stands on the field; held by reference.
    void SetPlayer(Engine::GameObject* player);

    // The look the field was built from.
    const StageFieldData& Data() const { return data; }

protected:
    // The camera's view this frame; false when no camera is live.
    static bool ReadView(FieldView& view);
    // Where the player stands (x, y), or the view's centre while there is no player.
    Engine::Vector2 PlayerPosition() const;

    // The parent of the pooled objects, for the pools' constructors.
    Engine::Transform* RootTransform() const;
    // Makes a pool of tiles from `source` whose every tile has room for the most props it can be
    // given, so strewing props never grows a tile's list in play.
    std::unique_ptr<Pool::PoolComponent<StageChunkBehavior>> MakeTilePool(const Engine::Template& source,
                                                                          int startingSize) const;

    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> player;
    StageFieldData data;
    bool spawnProp = false;
    std::vector<std::unique_ptr<Pool::PoolComponent<PropBehavior>>> propPools;
};

} // namespace Quellhorn::Core
