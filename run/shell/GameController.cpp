/*
 * Carries the game between lobby and run on top of a few file-local slots: the live shell, the
 * playing music, the stage record and the first-load flag. `OnCreate` claims the shell slot and
 * `OnStart` fills the record, which `LoadStage` later resets. `LoadStage` and `LoadMainMenu`
 * settle the run's currencies, start a loading routine on the shell and save without waiting for
 * it. Both routines await the same load and unload helpers, which share one progress value. A
 * music change fades the old source out before the new one takes the music slot.
 */
#include "run/shell/GameController.h"

#include "core/audio/SoundContainer.h"
#include "core/currency/CurrenciesManager.h"
#include "core/easing/EasingManager.h"
#include "core/save/NameHash.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "meta/platform/AnalyticsEvents.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"

#include <algorithm>

namespace Quellhorn::Core {

namespace {

// The shell and the music are held by `Ref`, which reads as null once the object is destroyed, so
// they are tested at each use. The record is a shared pointer and stays alive as long as this slot
// holds it.
Engine::Ref<GameController> instance;
Engine::Ref<Engine::AudioSource> music;
std::shared_ptr<StageSave> stageSave;
bool firstTimeLoaded = true;

Engine::StartupHook clearSlots{Engine::StartupPhase::ProcessStart, [] {
                                   instance.Reset();
                                   music.Reset();
                                   stageSave.reset();
                                   firstTimeLoaded = true;
                               }};

constexpr int TARGET_FRAME_RATE = 120;

// The name to use for one of the three scenes: the settings' name when the build has it, else the
// default when the build has that, else none.
// The scene the settings name (or `fallback` when they are unset or name a scene the build
// lacks); empty, with `missing` logged at `level`, when neither is in the build.
std::string ResolveScene(std::string ProjectSettings::*configured, const char* fallback,
                         Engine::LogLevel level, std::string_view missing) {
    // Null without a live shell or without settings, and then only the default name is tried. A
    // configured name the build lacks is passed over silently if the default exists; the message
    // is logged only when both fail.
    const ProjectSettings* settings = GameController::ProjectSettings();
    if (settings && GameController::SceneExistsInBuildSettings(settings->*configured))
        return settings->*configured;
    if (GameController::SceneExistsInBuildSettings(fallback))
        return fallback;
    Engine::Log::Write(level, missing);
    return {};
}

} // namespace

// Null has two causes: no shell lives, or the live shell's own reference is empty. Callers must
// test for it either way.
Currency::CurrenciesManager* GameController::CurrenciesManager() {
    return instance ? instance->currenciesManager.Get() : nullptr;
}

Upgrades::UpgradesManager* GameController::UpgradesManager() {
    return instance ? instance->upgradesManager.Get() : nullptr;
}

const Core::ProjectSettings* GameController::ProjectSettings() {
    return instance ? instance->projectSettings.get() : nullptr;
}

Engine::AudioSource* GameController::Music() {
    return music.Get();
}

void GameController::SetMusic(Engine::AudioSource* source) {
    music = source;
}

bool GameController::FirstTimeLoaded() {
    return firstTimeLoaded;
}

void GameController::SetFirstTimeLoaded(bool value) {
    firstTimeLoaded = value;
}

void GameController::OnCreate() {
    if (instance) {
        // The main menu scene loaded again after a run: the first shell stays in charge.
        firstTimeLoaded = false;
        // Destruction is deferred, so the return is needed: going on would replace the live shell
        // and initialise the currencies a second time.
        Engine::Destroy(*this);
        return;
    }
    instance = this;
    firstTimeLoaded = true;
    if (Currency::CurrenciesManager* currencies = currenciesManager.Get())
        currencies->Init();
    else
        Engine::Log::Error("The shell has no currencies manager; run amounts are neither erased nor banked");
    Engine::KeepAcrossSceneLoads(gameObject());
    Engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void GameController::OnStart() {
    // A second shell is removed only at the end of the frame; it must not touch the record.
    if (instance.Get() != this)
        return;
    // Only the surviving shell gets here, so the record is fetched once per shell. The slot is
    // static because `LoadStage` is static and needs the record without a shell at hand.
    if (Save::ISaveManager* saves = SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (stageSave) {
        stageSave->Init();
        if (!stageSave->loadedBefore)
            stageSave->loadedBefore = true;
    } else {
        Engine::Log::Error("The record \"{}\" is not available; stage progress is not kept",
                           StageSave::SAVE_NAME);
    }
    // Started whether or not the record was found: missing progress does not silence the lobby.
    StartRoutine(PlayMenuMusic());
}

Engine::Routine GameController::PlayMenuMusic() {
    co_await Engine::WaitSeconds(MENU_MUSIC_DELAY);
    Audio::IAudioManager* audio = AudioManager();
    // With no audio manager this empties the music slot, and a later fade-out then finds nothing
    // to fade.
    SetMusic(audio ? audio->PlayMusic(Save::NameHash(MAIN_MENU_MUSIC_NAME)) : nullptr);
}

void GameController::LoadStage() {
    // The amounts are erased only when the record answers the reset with true. If it answers
    // false, or there is no record, they stay as they are.
    if (stageSave && stageSave->ResetStageData()) {
        if (Currency::CurrenciesManager* currencies = CurrenciesManager())
            currencies->EraseGameplayAmounts();
    }
    // The shell hosts the routine because its object is kept across scene loads, while the lobby
    // is unloaded partway through.
    if (GameController* shell = instance.Get())
        shell->StartRoutine(shell->StageLoadingRoutine());
    else
        Engine::Log::Error("No shell lives to change to the run scene");
    // Must follow the reset and the erasure, so that the save is made with both already done.
    if (Save::ISaveManager* saves = SaveManager())
        saves->Save(false);
}

void GameController::LoadMainMenu() {
    // Without a shell there is no design-time reference; the run's gold must still reach the bank.
    Currency::CurrenciesManager* currencies = CurrenciesManager();
    if (!currencies)
        currencies = Currency::CurrenciesManager::Instance();
    // Banking comes before the save below; in the other order the save would be made before the
    // run's gold had reached the bank.
    if (currencies)
        currencies->ApplyGameplayAmounts();
    if (GameController* shell = instance.Get())
        shell->StartRoutine(shell->MenuLoadingRoutine());
    if (Save::ISaveManager* saves = SaveManager())
        saves->Save(false);
}

Engine::Routine GameController::StageLoadingRoutine() {
    // An earlier change may have left the progress at 1. `LoadAsyncScene` continues from the
    // current value, so it has to be cleared first.
    Quellhorn::UI::LoadingProgressReporter::Reset();
    std::string loadingScene = GetLoadingScreenSceneName();
    std::string mainMenuScene = GetMainMenuSceneName();
    std::string gameScene = GetGameSceneName();
    // Additive, so the scene being left stays up until the loading scene is there to cover the
    // gap. Without a loading scene the change goes ahead uncovered.
    if (!loadingScene.empty())
        co_await LoadAsyncScene(loadingScene, Engine::LoadSceneMode::Additive,
                                Quellhorn::UI::LoadingProgressReporter::DEFAULT_STATUS);
    Quellhorn::UI::LoadingProgressReporter::Report(0.35f, "Preparing stage...");
    // A retry starts in the run scene, where no lobby is loaded.
    if (!mainMenuScene.empty() && Engine::SceneManager::IsLoaded(mainMenuScene))
        co_await UnloadAsyncScene(mainMenuScene);
    if (gameScene.empty())
        co_return;
    Quellhorn::UI::LoadingProgressReporter::Report(0.55f, "Loading game...");
    // The single load replaces every other scene: the loading scene and an earlier run scene too.
    co_await LoadAsyncScene(gameScene, Engine::LoadSceneMode::Single, "Starting run...");
    // The loading loop reports at most 0.95, so the full bar has to be reported here, after the
    // wait.
    Quellhorn::UI::LoadingProgressReporter::Report(1, "Ready");
    Meta::Platform::AnalyticsEvents::LogRunStart();
}

Engine::Routine GameController::MenuLoadingRoutine() {
    Quellhorn::UI::LoadingProgressReporter::Reset();
    std::string loadingScene = GetLoadingScreenSceneName();
    std::string mainMenuScene = GetMainMenuSceneName();
    std::string gameScene = GetGameSceneName();
    if (!loadingScene.empty())
        co_await LoadAsyncScene(loadingScene, Engine::LoadSceneMode::Additive,
                                Quellhorn::UI::LoadingProgressReporter::DEFAULT_STATUS);
    if (gameScene.empty())
        co_return;
    Quellhorn::UI::LoadingProgressReporter::Report(0.4f, "Leaving stage...");
    if (Engine::SceneManager::IsLoaded(gameScene))
        co_await UnloadAsyncScene(gameScene);
    if (mainMenuScene.empty())
        co_return;
    Quellhorn::UI::LoadingProgressReporter::Report(0.7f, "Main menu...");
    // The single load also removes the loading scene, which is why nothing unloads it by name.
    co_await LoadAsyncScene(mainMenuScene, Engine::LoadSceneMode::Single, "Welcome back");
    Quellhorn::UI::LoadingProgressReporter::Report(1, "Ready");
    // Without music of its own the stage left the lobby's music playing all along.
    if (const StageData* stage = StageController::Stage(); stage && stage->useCustomMusic)
        ChangeMusic(MAIN_MENU_MUSIC_NAME);
}

// The strings are taken by value because a routine outlives the call that starts it: its frame
// needs its own copies across the waits, where a reference to a temporary could dangle.
Engine::Routine GameController::LoadAsyncScene(std::string sceneName, Engine::LoadSceneMode mode,
                                               std::string status) {
    if (!status.empty())
        Quellhorn::UI::LoadingProgressReporter::Report(Quellhorn::UI::LoadingProgressReporter::Progress(),
                                                       status);
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::LoadSceneAsync(sceneName, mode);
    if (!operation)
        co_return;
    // Held back so that the scene does not appear before the loop below has reported the progress
    // for 0.9; the loop then releases it.
    operation->allowSceneActivation = false;
    while (!operation->isDone()) {
        float current = Quellhorn::UI::LoadingProgressReporter::Progress();
        // Scaled so that 0.9, where activation is released, counts as a full share: a progress of
        // 0.45 gives 0.5.
        float share = std::clamp(operation->progress() / ACTIVATION_PROGRESS, 0.0f, 1.0f);
        // Rounding may land a hair above the limit; the bar must never pass it while loading.
        float next = std::min(current + (LOAD_PROGRESS_LIMIT - current) * share, LOAD_PROGRESS_LIMIT);
        Quellhorn::UI::LoadingProgressReporter::Report(next, status);
        if (operation->progress() >= ACTIVATION_PROGRESS)
            operation->allowSceneActivation = true;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GameController::UnloadAsyncScene(std::string sceneName) {
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::UnloadSceneAsync(sceneName);
    // A null operation ends the wait at once, so the caller's routine goes on instead of hanging.
    while (operation && !operation->isDone())
        co_await Engine::WaitFrame();
}

void GameController::ChangeMusic(const std::string& musicName) {
    // Must come first: it fades whatever `Music` returns, and `FadeInMusic` puts the new source
    // there. Swapped, the new music would be faded out and the old one would play on.
    FadeOutMusic();
    Audio::IAudioManager* audio = AudioManager();
    FadeInMusic(audio ? audio->PlayMusic(Save::NameHash(musicName)) : nullptr);
}

void GameController::ChangeMusic(Audio::SoundContainer& nextMusic) {
    FadeOutMusic();
    FadeInMusic(nextMusic.Play(true, 1, 1));
}

void GameController::FadeOutMusic() {
    Engine::AudioSource* current = Music();
    if (!current)
        return;
    // The callbacks hold a `Ref` and look it up at each step, since the source may be destroyed
    // during the 0.3 s fade. A raw pointer would dangle.
    Engine::Ref<Engine::AudioSource> source = current;
    auto fade =
        Easing::EasingManager::DoFloat(current->volume(), 0, MUSIC_FADE_DURATION, [source](float volume) {
            if (Engine::AudioSource* playing = source.Get())
                playing->SetVolume(volume);
        });
    if (fade && fade->IsActive()) {
        fade->SetTarget(*current)->SetOnFinish([source] {
            if (Engine::AudioSource* playing = source.Get())
                playing->Stop();
        });
    } else {
        // With no routine host to fade on, the old music would never stop and play on under the new.
        current->Stop();
    }
}

void GameController::FadeInMusic(Engine::AudioSource* next) {
    // Set before the null test, so a sound that could not be played leaves the slot empty instead
    // of pointing at the music being faded out.
    SetMusic(next);
    if (!next)
        return;
    // Read before the source is muted, since this is the fade's target. A source that starts at
    // 0.8 goes to 0 and climbs back to 0.8; read one line later, the target would be 0.
    float volume = next->volume();
    next->SetVolume(0);
    Engine::Ref<Engine::AudioSource> source = next;
    auto fade = Easing::EasingManager::DoFloat(0, volume, MUSIC_FADE_DURATION, [source](float value) {
        if (Engine::AudioSource* playing = source.Get())
            playing->SetVolume(value);
    });
    // If no fade is running, nothing would raise the volume again, so it is restored at once and
    // the music starts without a fade.
    if (fade && fade->IsActive())
        fade->SetTarget(*next);
    else
        next->SetVolume(volume);
}

bool GameController::SceneExistsInBuildSettings(const std::string& sceneName) {
    return Engine::SceneManager::SceneExistsInBuild(sceneName);
}

std::string GameController::GetLoadingScreenSceneName() {
    // Only a warning, because both loading routines can do without this scene. Before `::` the
    // name `ProjectSettings` means the settings type, not the static method of the same name, as
    // C++ ignores functions in that position.
    return ResolveScene(&ProjectSettings::loadingSceneName, "Loading Screen", Engine::LogLevel::Warning,
                        "Loading screen scene not found. Please add a loading screen scene to the project "
                        "settings or ensure it exists in the build settings.");
}

std::string GameController::GetMainMenuSceneName() {
    return ResolveScene(&ProjectSettings::mainMenuSceneName, "Main Menu", Engine::LogLevel::Error,
                        "Main menu scene not found. Please add a main menu scene to the project settings or "
                        "ensure it exists in the build settings.");
}

std::string GameController::GetGameSceneName() {
    return ResolveScene(&ProjectSettings::gameSceneName, "Game", Engine::LogLevel::Error,
                        "Game scene not found. Please add a game scene to the project settings or ensure it "
                        "exists in the build settings.");
}

} // namespace Quellhorn::Core
