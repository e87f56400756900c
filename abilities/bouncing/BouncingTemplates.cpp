/*
 * Builds the engine templates of the bouncing abilities, their shards and the auras from one data
 * record. At process start a hook loads the record and passes it to `Register`, which hands each
 * part to the helper for its shape: boulder, shard, throwing ability or aura. The boulder, shard
 * and aura helpers register a builder under the part's name, and the builder adds components to a
 * root object and wires the references the behaviours work through. The record itself lives only
 * as long as the registration, so these builders carry their own copies of the data.
 */
#include "abilities/bouncing/BouncingTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/bouncing/BouncingAbilityBehaviors.h"
#include "abilities/weapons/WeaponSupport.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core::Abilities {

namespace {

// The pools of the two shard abilities.
constexpr const char* ICE_SHARD_POOL = "Ice Shard Projectiule";
constexpr const char* SILVER_STAKES_POOL = "Quick Silver Projectiule";

// Hangs a named child under `parent` to carry the sprite. An empty `sprite` still yields the
// child, only without a renderer, so callers can store its address in either case.
Engine::GameObject& AddPicture(const std::string& sprite, int32_t sortingOrder, Engine::GameObject& parent,
                               const char* name) {
    Engine::GameObject& picture = Engine::GameObject::Create(name);
    picture.transform().SetParent(&parent.transform(), false);
    if (!sprite.empty()) {
        // The sheet is requested before the sprite is set by name, and only for a picture that has
        // one.
        Engine::SpriteLibrary::LoadDefaultSheet();
        auto& renderer = picture.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetSortingOrder(sortingOrder);
    }
    return picture;
}

// Puts the ability on the root and the rolling part on a child, so the boulder can move apart from
// the ability object. The attack layer goes on the child because that is where the trigger sits.
template <class Ability> void RegisterBoulder(const BoulderTemplateData& data) {
    AbilityTemplateKinds::Note<Ability>(data.name);
    // `data` refers into a record that `RegisterDefault` destroys when it returns. The builder
    // therefore captures a copy; a captured reference would dangle in any build made later.
    Engine::Template::Register(data.name, [data](Engine::GameObject& root) {
        auto& ability = root.AddComponent<Ability>();
        Engine::GameObject& boulder = Engine::GameObject::Create("Boulder");
        boulder.transform().SetParent(&root.transform(), false);
        boulder.transform().SetLocalPosition(Engine::Vector3(data.startPosition.x, data.startPosition.y, 0));
        boulder.SetLayer(WeaponSupport::ATTACK_LAYER);
        auto& collider = boulder.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(data.colliderRadius);
        collider.SetIsTrigger(true);
        auto& projectile = boulder.AddComponent<BoulderProjectileBehavior>();
        projectile.kickBack = data.kickBack;
        // The picture is an object of its own, which gives the behaviour a transform to spin
        // separately from the boulder's.
        projectile.boulderTransform = &AddPicture(data.sprite, data.sortingOrder, boulder, "Picture");
        ability.boulderProjectileBehavior = &projectile;
    });
}

// A shard is a projectile and not an ability, so no ability kind is noted for its name. Trigger
// and behaviour sit together on the root, which flies as a whole.
void RegisterShard(const ShardTemplateData& data) {
    Engine::Template::Register(data.name, [data](Engine::GameObject& root) {
        root.SetLayer(WeaponSupport::ATTACK_LAYER);
        auto& collider = root.AddComponent<Engine::BoxCollider2D>();
        collider.SetSize(data.colliderSize);
        collider.SetOffset(data.colliderOffset);
        collider.SetIsTrigger(true);
        auto& shard = root.AddComponent<IceShardProjectileBehavior>();
        shard.boxCollider = &collider;
        AddPicture(data.sprite, data.sortingOrder, root, "Picture");
    });
}

// Trigger and ability share the root here, unlike the boulder. The record holds no radius and none
// is set, so a fresh aura has the collider component's own default radius.
template <class Ability> void RegisterAura(const AuraTemplateData& data) {
    AbilityTemplateKinds::Note<Ability>(data.name);
    Engine::Template::Register(data.name, [data](Engine::GameObject& root) {
        root.SetLayer(WeaponSupport::ATTACK_LAYER);
        auto& collider = root.AddComponent<Engine::CircleCollider2D>();
        collider.SetIsTrigger(true);
        auto& ability = root.AddComponent<Ability>();
        ability.abilityCollider = &collider;
        ability.visuals = &AddPicture(data.sprite, data.sortingOrder, root, "Field");
    });
}

// Being a namespace-scope object, the hook is constructed without an explicit call; loading and
// registering are left to the phase it names.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { BouncingTemplates::RegisterDefault(); }};

} // namespace

// The strings are the keys of the stored record. They must keep matching the data file even if a
// member is renamed.
void BoulderTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("kickBack", kickBack);
    visitor.Field("startPosition", startPosition);
}

void ShardTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderSize", colliderSize);
    visitor.Field("colliderOffset", colliderOffset);
}

void AuraTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
}

void BouncingTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("rollingStone", rollingStone);
    visitor.Field("maceBall", maceBall);
    visitor.Field("iceShardProjectile", iceShardProjectile);
    visitor.Field("silverStakeProjectile", silverStakeProjectile);
    visitor.Field("iceShard", iceShard);
    visitor.Field("silverStakes", silverStakes);
    visitor.Field("guardianEye", guardianEye);
    visitor.Field("timeGazer", timeGazer);
}

// The two shard templates are left out, since they are projectiles and not ability objects.
std::vector<std::string> BouncingTemplates::AbilityNames() const {
    return {rollingStone.name, maceBall.name,    iceShard.name,
            silverStakes.name, guardianEye.name, timeGazer.name};
}

// Each key is the dotted path of the field as the `Visit` methods name it: "maceBall.sprite" is
// `sprite` inside `maceBall`. The two throwing abilities have no entry; the pictures listed for
// them are those of their shards.
std::vector<std::pair<std::string, std::string>> BouncingTemplates::Sprites() const {
    return {{"rollingStone.sprite", rollingStone.sprite},
            {"maceBall.sprite", maceBall.sprite},
            {"iceShardProjectile.sprite", iceShardProjectile.sprite},
            {"silverStakeProjectile.sprite", silverStakeProjectile.sprite},
            {"guardianEye.sprite", guardianEye.sprite},
            {"timeGazer.sprite", timeGazer.sprite}};
}

// The template argument decides which behaviour a part gets. Parts of one shape share a type, so
// swapping `rollingStone` and `maceBall`, or the two shards, would still compile.
void BouncingTemplates::Register(const BouncingTemplates& record) {
    RegisterBoulder<RollingStoneAbilityBehavior>(record.rollingStone);
    RegisterBoulder<MaceBallAbilityBehavior>(record.maceBall);
    RegisterShard(record.iceShardProjectile);
    RegisterShard(record.silverStakeProjectile);
    RegisterThrowingAbility<IceShardAbilityBehavior>(record.iceShard.name, record.iceShard.projectile,
                                                     ICE_SHARD_POOL);
    RegisterThrowingAbility<SilverStakesAbilityBehavior>(record.silverStakes.name,
                                                         record.silverStakes.projectile, SILVER_STAKES_POOL);
    RegisterAura<GuardianEyeAbilityBehavior>(record.guardianEye);
    RegisterAura<TimeZoneAbilityBehavior>(record.timeGazer);
}

void BouncingTemplates::RegisterDefault() {
    BouncingTemplates record;
    Engine::DataRecords::Load(FILE, record);
    Register(record);
}

} // namespace Quellhorn::Core::Abilities
