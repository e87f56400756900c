#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <vector>

namespace Quellhorn::Engine {
class RectTransform;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI::Chest {

// The coins that spring from the chest while its coins count up: a small fountain of coin images
// on the window's canvas, so it shows over the window's dimming. It moves them itself each frame in
// real time (game time is stopped behind the window); the coins are made once, at creation, and
// reused.
class ChestCoinsParticleBehavior : public Engine::Component {
public:
    // Design-time: coins made at creation, coins per second while playing, a coin's life in real
    // seconds, its launch speed and the pull down on it (canvas units per second, per second).
    int maxCoins = 24;
    float rate = 14;
    float lifetime = 0.9f;
    float speedMin = 500, speedMax = 850;
    float gravity = 1400;
    // Design-time: makes one coin image as a child of the emitter.
    std::function<Engine::UiImage&(Engine::RectTransform& parent)> coinTemplate;
    // Design-time: where the emitter stands when shown, in its parent's units.
    Engine::Vector2 shownPosition{0, 0};

    // Places the emitter at its shown position and activates it, without coins yet.
    void Show();
    // Clears every coin and deactivates the emitter.
    void Hide();
    // Starts sending coins up.
    void PlayParticle();
    // Stops sending coins; those in the air finish their arc.
    void StopParticle();
    // True while coins are sent.
    bool IsPlaying() const { return playing; }
    // Coins in the air now.
    int CoinsInTheAir() const;

    // Makes the coins.
    void OnCreate() override;
    // Sends and moves the coins.
    void OnUpdate() override;

private:
    struct Coin {
        Engine::Ref<Engine::UiImage> image;
        Engine::Vector2 position;
        Engine::Vector2 velocity;
        float age = 0;
        bool alive = false;
    };
    void Launch(Coin& coin);

    std::vector<Coin> coins;
    float owed = 0;
    bool playing = false;
};

} // namespace Quellhorn::Core::UI::Chest
