/*
 * Turns the entries of the fence data file into engine templates at process start. Fault sifts out
 * entries that can't be laid out, and each one left yields two templates: a link sprite, and a
 * fence component that refers to that link by name. The builder lambdas capture copies, because
 * the record they come from is a local of RegisterDefault and ends with it.
 */
#include "run/field/BossFenceTemplates.h"

#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/BossFenceBehavior.h"

#include <cmath>

namespace Quellhorn::Core {

namespace {

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { BossFenceTemplates::RegisterDefault(); }};

// Returns the reason for the first fault found, or null for a usable entry. The shape is checked
// before the sizes, which are then tested only where that shape uses them.
const char* Fault(const BossFenceTemplateData& data) {
    if (data.name.empty())
        return "it has no name";
    if (data.shape != "Circle" && data.shape != "Rect")
        return "its shape is neither \"Circle\" nor \"Rect\"";
    // The negated comparison catches NaN as well as 0 and below; isfinite adds infinity, which
    // would divide every length down to no links.
    if (!(data.linkDistance > 0) || !std::isfinite(data.linkDistance))
        return "its linkDistance is not above 0";
    if (data.shape == "Circle" && !(data.radius > 0))
        return "its radius is not above 0";
    if (data.shape == "Rect" && (!(data.width > 0) || !(data.height > 0)))
        return "its width or height is not above 0";
    return nullptr;
}

} // namespace

void BossFenceTemplateData::Visit(Engine::RecordVisitor& visitor) {
    // The quoted names are the keys of the stored record, so renaming one stops existing data from
    // filling its field.
    visitor.Field("name", name);
    visitor.Field("shape", shape);
    visitor.Field("radius", radius);
    visitor.Field("width", width);
    visitor.Field("height", height);
    visitor.Field("linkDistance", linkDistance);
    visitor.Field("linkSprite", linkSprite);
    visitor.Field("sortingOrder", sortingOrder);
}

void BossFenceTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("fences", fences);
}

int BossFenceTemplates::Register(const BossFenceTemplates& record, std::string_view file) {
    int registered = 0;
    for (size_t i = 0; i < record.fences.size(); ++i) {
        const BossFenceTemplateData& data = record.fences[i];
        // A refused entry is skipped by itself; the entries after it are still registered.
        if (const char* fault = Fault(data)) {
            Engine::Log::Error("{}: fences[{}] ('{}') is refused: {}", file, i, data.name, fault);
            continue;
        }
        // A fence named "Ring" gets a link template named "Ring Link", so no other template may
        // use that name.
        const std::string linkName = data.name + " Link";
        Engine::Template::Register(linkName, [data](Engine::GameObject& root) {
            Engine::SpriteLibrary::LoadDefaultSheet();
            auto& sprite = root.AddComponent<Engine::SpriteRenderer>();
            sprite.SetSprite(data.linkSprite);
            sprite.SetSortingOrder(data.sortingOrder);
        });
        Engine::Template::Register(data.name, [data, linkName](Engine::GameObject& root) {
            BossFenceBehavior* fence = nullptr;
            // Fault lets only "Circle" and "Rect" through, so the else branch is the circle. A new
            // shape needs a change in both places.
            if (data.shape == "Rect") {
                auto& rect = root.AddComponent<RectFenceBehavior>();
                rect.width = data.width;
                rect.height = data.height;
                fence = &rect;
            } else {
                fence = &root.AddComponent<CircleFenceBehavior>();
                static_cast<CircleFenceBehavior*>(fence)->radius = data.radius;
            }
            fence->linkDistance = data.linkDistance;
            // The link template is looked up when a fence is built, not when it is registered.
            fence->fenceLink = Engine::Template::Named(linkName);
        });
        ++registered;
    }
    return registered;
}

// A load that leaves the record empty registers nothing and returns 0.
int BossFenceTemplates::RegisterDefault() {
    BossFenceTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core
