/*
 * Runs a fountain of pooled coin images in real time. Creation fills the pool with hidden images,
 * and after that a coin only switches between alive and free. While playing, each update turns
 * elapsed time into a debt of coins, pays it by launching free ones, then ages, moves and fades
 * those alive. Stopping ends only the launches, while hiding also clears the coins in flight.
 */
#include "abilities/ui/ChestCoinsParticleBehavior.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::UI::Chest {

void ChestCoinsParticleBehavior::OnCreate() {
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (!rect || !coinTemplate)
        return;
    // A negative count must become zero before the cast, because as a size_t it would turn into a
    // huge pool.
    coins.resize(static_cast<size_t>(std::max(0, maxCoins)));
    for (Coin& coin : coins) {
        Engine::UiImage& image = coinTemplate(*rect);
        image.gameObject().SetActive(false);
        coin.image = &image;
    }
}

void ChestCoinsParticleBehavior::Show() {
    if (auto* rect = gameObject().GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(shownPosition);
    gameObject().SetActive(true);
}

void ChestCoinsParticleBehavior::Hide() {
    playing = false;
    owed = 0;
    for (Coin& coin : coins) {
        coin.alive = false;
        if (Engine::UiImage* image = coin.image.Get())
            image->gameObject().SetActive(false);
    }
    gameObject().SetActive(false);
}

void ChestCoinsParticleBehavior::PlayParticle() {
    playing = true;
}

void ChestCoinsParticleBehavior::StopParticle() {
    // The unpaid fraction is dropped too, so the next play starts its count from zero.
    playing = false;
    owed = 0;
}

int ChestCoinsParticleBehavior::CoinsInTheAir() const {
    return static_cast<int>(
        std::count_if(coins.begin(), coins.end(), [](const Coin& coin) { return coin.alive; }));
}

void ChestCoinsParticleBehavior::Launch(Coin& coin) {
    // Up, spread over a narrow fan.
    const float angle = Engine::Random::Range(-25.0f, 25.0f) * 3.14159265f / 180;
    const float speed = Engine::Random::Range(speedMin, speedMax);
    coin.position = {0, 0};
    // The angle is measured from straight up, so sine gives the sideways part and cosine the
    // climb. At 25 degrees and speed 800 the coin starts at about (-338, 725).
    coin.velocity = {-std::sin(angle) * speed, std::cos(angle) * speed};
    coin.age = 0;
    coin.alive = true;
    if (Engine::UiImage* image = coin.image.Get()) {
        image->gameObject().SetActive(true);
        image->rectTransform().SetAnchoredPosition(coin.position);
    }
}

void ChestCoinsParticleBehavior::OnUpdate() {
    const float delta = Engine::Time::unscaledDeltaTime();
    if (playing) {
        // The debt carries fractions between frames. At rate 14 and 60 frames a second it grows by
        // about 0.23 a frame, so a coin leaves on the fifth frame and about 0.17 stays owed.
        owed += rate * delta;
        for (Coin& coin : coins) {
            if (owed < 1)
                break;
            if (coin.alive)
                continue;
            Launch(coin);
            owed -= 1;
        }
        // No free coin: the rest of the debt is dropped, not saved up.
        owed = std::min(owed, 1.0f);
    }
    // Coins launched above take their first step here in the same frame, which also replaces the
    // faded alpha their image kept from its last flight.
    for (Coin& coin : coins) {
        if (!coin.alive)
            continue;
        coin.age += delta;
        Engine::UiImage* image = coin.image.Get();
        if (coin.age >= lifetime) {
            coin.alive = false;
            if (image)
                image->gameObject().SetActive(false);
            continue;
        }
        coin.velocity.y -= gravity * delta;
        coin.position = coin.position + coin.velocity * delta;
        if (image) {
            image->rectTransform().SetAnchoredPosition(coin.position);
            image->SetAlpha(1 - coin.age / lifetime);
        }
    }
}

} // namespace Quellhorn::Core::UI::Chest
