/*
 * Shows the chest as a closed or opened sprite and animates the change. Triggers arrive as name
 * hashes: the normal one swaps the sprite and starts a short scale pop, while the forced one swaps
 * it and cancels the pop. The opened flag makes repeated normal triggers harmless until the chest
 * is closed again.
 */
#include "abilities/ui/ChestPictureBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/easing/EasingType.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

#include <cmath>

namespace Quellhorn::Core::UI::Chest {

// The hash is worked out on the first call and kept for later ones.
int ChestPictureBehavior::OpenTrigger() {
    static const int hash = Engine::Animator::StringToHash("Open");
    return hash;
}

int ChestPictureBehavior::ForceOpenTrigger() {
    static const int hash = Engine::Animator::StringToHash("Force Open");
    return hash;
}

void ChestPictureBehavior::SetTrigger(int hash) {
    // Handled before the opened check, so a skip during the pop still ends it. The tween is
    // stopped before the scale is reset, or its next step would overwrite the size.
    if (hash == ForceOpenTrigger()) {
        Easing::EasingExtensions::StopIfExists(pop);
        transform().SetLocalScale({1, 1, 1});
        ShowSprite(openedSprite);
        opened = true;
        return;
    }
    if (hash != OpenTrigger() || opened)
        return;
    opened = true;
    ShowSprite(openedSprite);
    Engine::Ref<ChestPictureBehavior> self = this;
    Easing::EasingExtensions::StopIfExists(pop);
    // A pop: up to 1.2 times its size and back, the lid already up.
    pop = Easing::EasingManager::DoFloat(0, 1, OPEN_DURATION,
                                         [self](float t) {
                                             if (ChestPictureBehavior* picture = self.Get()) {
                                                 // Half a sine wave: the scale is 1 at t = 0, 1.2 at
                                                 // t = 0.5 and back to 1 at t = 1, so the pop ends at
                                                 // the picture's normal size.
                                                 const float scale = 1 + 0.2f * std::sin(t * 3.14159265f);
                                                 picture->transform().SetLocalScale({scale, scale, 1});
                                             }
                                         })
              ->SetEasing(Easing::EasingType::Linear)
              ->SetUnscaledTime(true);
}

void ChestPictureBehavior::Close() {
    Easing::EasingExtensions::StopIfExists(pop);
    transform().SetLocalScale({1, 1, 1});
    ShowSprite(closedSprite);
    opened = false;
}

// An unknown sprite name leaves the current picture in place.
void ChestPictureBehavior::ShowSprite(const std::string& name) {
    if (Engine::UiImage* picture = image.Get())
        if (const Engine::Sprite* sprite = Engine::SpriteLibrary::Find(name))
            picture->SetSprite(sprite);
}

void ChestPictureBehavior::OnDestroy() {
    Easing::EasingExtensions::StopIfExists(pop);
}

} // namespace Quellhorn::Core::UI::Chest
