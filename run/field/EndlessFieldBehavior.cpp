/*
 * Keeps a grid of pooled tiles under the moving view by trimming and growing only its outer rows
 * and columns. Init fills the pools, lays one tile and schedules a callback; until that sets
 * `wait`, Update does nothing. Each later Update reads the view, drops hidden edges and then lays
 * new ones, drawing tiles through TakeTile while row storage passes between the grid and
 * `spareRows`. The edge checks read the first and last rows, so CheckForEmptyField runs between
 * them to restart an emptied grid.
 */
#include "run/field/EndlessFieldBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace Quellhorn::Core {

EndlessFieldBehavior::~EndlessFieldBehavior() {
    // The next-frame callback captures `this`, so it has to be stopped before the object goes
    // away.
    Easing::EasingExtensions::StopIfExists(startWaiting);
}

bool EndlessFieldBehavior::Init(const StageFieldData& stageFieldData, bool withProps) {
    if (!AbstractFieldBehavior::Init(stageFieldData, withProps))
        return false;
    const std::vector<std::string> templates = data.GetChunks();
    // Every name is checked before the first pool is made, so one missing template fails the
    // set-up without building pools for the others.
    for (const std::string& name : templates) {
        if (!Engine::Template::Exists(name)) {
            Engine::Log::Error("The endless field can't be laid: there is no tile template '{}'", name);
            pools.clear();
            return false;
        }
    }
    for (const std::string& name : templates)
        pools.push_back(MakeTilePool(Engine::Template::Named(name), 6));
    StartGrid(Engine::Vector2::Zero());
    wait = false;
    startWaiting = Easing::EasingManager::DoNextFrame([this] { wait = true; });
    return true;
}

Engine::Vector2 EndlessFieldBehavior::GetBossSpawnPosition(BossFenceBehavior&, Engine::Vector2 offset) {
    return PlayerPosition() + offset;
}

void EndlessFieldBehavior::RemovePropFromBossFence(const BossFenceBehavior& fence) {
    for (const Row& row : chunks)
        for (const Engine::Ref<StageChunkBehavior>& tile : row)
            if (StageChunkBehavior* chunk = tile.Get())
                chunk->RemovePropFromBossFence(fence);
}

void EndlessFieldBehavior::Update() {
    FieldView view;
    if (!wait || !ReadView(view))
        return;
    RemoveInvisibleChunks(view);
    CheckForNewChunks(view);
}

void EndlessFieldBehavior::Clear() {
    // Once the pools are gone, a later Update finds no rows and its restart gets null from
    // TakeTile, so the grid stays empty until the next Init.
    for (const std::unique_ptr<Pool::PoolComponent<StageChunkBehavior>>& pool : pools)
        pool->Destroy();
    pools.clear();
    for (Row& row : chunks)
        row.clear();
    chunks.clear();
}

StageChunkBehavior* EndlessFieldBehavior::TakeTile(Engine::Vector2 position) {
    if (pools.empty())
        return nullptr;
    const int index = Engine::Random::Range(0, static_cast<int>(pools.size()));
    StageChunkBehavior* tile = pools[static_cast<size_t>(index)]->GetEntity();
    if (!tile)
        return nullptr;
    // A reused tile may still carry its former placement, so position, rotation and scale are all
    // set anew.
    Engine::Transform& place = tile->transform();
    place.SetPosition({position.x, position.y, 0});
    place.SetRotation(Engine::Quaternion::Identity());
    place.SetLocalScale({1, 1, 1});
    return tile;
}

// Replaces the grid with a single tile at `position`, without calling SpawnProp for it. When no
// tile can be made, `chunks` stays empty, which CheckForNewChunks tests for.
void EndlessFieldBehavior::StartGrid(Engine::Vector2 position) {
    for (Row& row : chunks)
        DropRow(row);
    chunks.clear();
    StageChunkBehavior* tile = TakeTile(position);
    if (!tile)
        return;
    Row row = TakeRow();
    row.emplace_back(tile);
    chunks.push_back(std::move(row));
}

EndlessFieldBehavior::Row EndlessFieldBehavior::TakeRow() {
    if (spareRows.empty())
        return {};
    Row row = std::move(spareRows.back());
    spareRows.pop_back();
    return row;
}

void EndlessFieldBehavior::DropRow(Row& row) {
    // clear() keeps the vector's storage and the move hands it on for TakeRow to give out again.
    // Only the references go: a caller that wants the tiles themselves cleared must do that first.
    row.clear();
    spareRows.push_back(std::move(row));
}

void EndlessFieldBehavior::RemoveInvisibleChunks(const FieldView& view) {
    if (chunks.empty())
        return;
    CheckTopRow(view);
    CheckForEmptyField();
    CheckLeftColumn(view);
    CheckForEmptyField();
    CheckRightColumn(view);
    CheckForEmptyField();
    CheckBottomRow(view);
    CheckForEmptyField();
}

void EndlessFieldBehavior::CheckTopRow(const FieldView& view) {
    Row& top = chunks.front();
    if (At(top, 0).IsVisible(view) || At(top, top.size() - 1).IsVisible(view))
        return;
    // The tiles are cleared while the row still lists them. DropRow then moves the row's storage
    // out, and only after that may pop_front remove the emptied shell, because `top` refers to an
    // element of the deque.
    for (const Engine::Ref<StageChunkBehavior>& tile : top)
        tile->Clear();
    DropRow(top);
    chunks.pop_front();
}

void EndlessFieldBehavior::CheckLeftColumn(const FieldView& view) {
    // The column is judged by its two ends, the first tile of the top row and of the bottom row;
    // one visible end keeps it.
    if (At(chunks.front(), 0).IsVisible(view) || At(chunks.back(), 0).IsVisible(view))
        return;
    for (Row& row : chunks) {
        row.front()->Clear();
        row.erase(row.begin());
    }
}

void EndlessFieldBehavior::CheckRightColumn(const FieldView& view) {
    const Row& last = chunks.back();
    const Row& first = chunks.front();
    if (At(last, last.size() - 1).IsVisible(view) || At(first, first.size() - 1).IsVisible(view))
        return;
    for (Row& row : chunks) {
        row.back()->Clear();
        row.pop_back();
    }
}

void EndlessFieldBehavior::CheckBottomRow(const FieldView& view) {
    Row& bottom = chunks.back();
    if (At(bottom, bottom.size() - 1).IsVisible(view) || At(bottom, 0).IsVisible(view))
        return;
    for (const Engine::Ref<StageChunkBehavior>& tile : bottom)
        tile->Clear();
    DropRow(bottom);
    chunks.pop_back();
}

void EndlessFieldBehavior::CheckForEmptyField() {
    // A grid empties in two ways: the row checks can remove the last row, and the column checks
    // can take the last tile out of every row while the rows themselves remain. The second test
    // catches the latter.
    if (!chunks.empty() && !chunks.front().empty())
        return;
    StartGrid(PlayerPosition());
}

void EndlessFieldBehavior::CheckForNewChunks(const FieldView& view) {
    CheckForEmptyField();
    // A grid that could not restart (no tile could be made) has nothing to grow from.
    if (chunks.empty())
        return;
    // Rows come before columns so that the new columns also span the new rows and fill the
    // corners. A lone tile with the view past all four sides grows to three rows of one, then to
    // three by three, in a single call.
    TryAddTopRow(view);
    TryAddBottomRow(view);
    TryAddLeftColumn(view);
    TryAddRightColumn(view);
}

void EndlessFieldBehavior::TryAddTopRow(const FieldView& view) {
    const Row& top = chunks.front();
    if (!At(top, 0).HasEmptyTop(view))
        return;
    Row row = TakeRow();
    for (size_t k = 0; k < top.size(); ++k) {
        const Engine::Vector3 below = At(top, k).transform().position();
        StageChunkBehavior* tile = TakeTile({below.x, below.y});
        if (!tile)
            break;
        // The tile is first taken at its neighbour's place because its height is known only once
        // it exists, then moved up by that height: above a tile at y = 10, one 8 high goes to y =
        // 18.
        tile->transform().SetPosition({below.x, below.y + tile->Size().y, 0});
        SpawnProp(*tile);
        row.emplace_back(tile);
    }
    // A row cut short by a failed TakeTile is given up whole, so that it never joins the grid
    // narrower than the row below it.
    if (row.size() != top.size()) {
        for (const Engine::Ref<StageChunkBehavior>& tile : row)
            tile->Clear();
        DropRow(row);
        return;
    }
    chunks.push_front(std::move(row));
}

void EndlessFieldBehavior::TryAddBottomRow(const FieldView& view) {
    const Row& bottom = chunks.back();
    if (!At(bottom, bottom.size() - 1).HasEmptyBottom(view))
        return;
    const size_t width = chunks.front().size();
    Row row = TakeRow();
    for (size_t k = 0; k < width && k < bottom.size(); ++k) {
        const Engine::Vector3 above = At(bottom, k).transform().position();
        StageChunkBehavior* tile = TakeTile({above.x, above.y});
        if (!tile)
            break;
        tile->transform().SetPosition({above.x, above.y - tile->Size().y, 0});
        SpawnProp(*tile);
        row.emplace_back(tile);
    }
    // The loop stops at the shorter of the top and bottom rows, so a bottom row shorter than the
    // top one also ends here and nothing is added.
    if (row.size() != width) {
        for (const Engine::Ref<StageChunkBehavior>& tile : row)
            tile->Clear();
        DropRow(row);
        return;
    }
    chunks.push_back(std::move(row));
}

void EndlessFieldBehavior::TryAddLeftColumn(const FieldView& view) {
    if (!At(chunks.front(), 0).HasEmptyLeft(view))
        return;
    for (Row& row : chunks) {
        const Engine::Vector3 right = At(row, 0).transform().position();
        StageChunkBehavior* tile = TakeTile({right.x, right.y});
        if (!tile)
            return;
        // Each row extends from its own first tile and keeps that tile's y. Beside a tile at x =
        // 0, one 20 wide goes to x = -20.
        tile->transform().SetPosition({right.x - tile->Size().x, right.y, 0});
        SpawnProp(*tile);
        row.insert(row.begin(), Engine::Ref<StageChunkBehavior>(tile));
    }
}

void EndlessFieldBehavior::TryAddRightColumn(const FieldView& view) {
    const Row& last = chunks.back();
    if (!At(last, last.size() - 1).HasEmptyRight(view))
        return;
    for (Row& row : chunks) {
        const Engine::Vector3 left = At(row, row.size() - 1).transform().position();
        StageChunkBehavior* tile = TakeTile({left.x, left.y});
        if (!tile)
            return;
        // The new tile's own width sets the step here too, so neighbours meet edge to edge only
        // when tiles share one size.
        tile->transform().SetPosition({left.x + tile->Size().x, left.y, 0});
        SpawnProp(*tile);
        row.emplace_back(tile);
    }
}

} // namespace Quellhorn::Core
