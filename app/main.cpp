// The quellhorn executable: reads the engine's flags, picks the backend and runs the game.

#include "app/GameBuild.h"
#include "engine/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/WindowBackend.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Quellhorn::Engine;

// Exits with 2 for bad flags or an unknown scene, 1 when no backend opens or the engine fails to
// start, 0 after help or version text, and otherwise with what Run returns.
int main(int argc, char** argv) {
    EngineOptions options;
    std::string error;
    if (!ParseEngineOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quellhorn: %s\n%s", error.c_str(), EngineOptionsUsage());
        return 2;
    }
    // Help and version are answered before PrepareGame, so they leave the data folder alone.
    if (options.help) {
        std::fputs(EngineOptionsUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quellhorn %s\n", QH_VERSION);
        return 0;
    }
    // Must precede the scene check, which looks through the scenes registered here.
    Quellhorn::PrepareGame(options);
    if (!options.scene.empty() && !SceneManager::SceneExistsInBuild(options.scene)) {
        std::string names;
        for (const std::string& name : SceneManager::ScenesInBuild())
            names += "\n  " + name;
        std::fprintf(stderr, "quellhorn: there is no scene '%s'; the scenes of this build are:%s\n",
                     options.scene.c_str(), names.c_str());
        return 2;
    }
    // `error` is reused: only the window backend is given it, to explain a null result.
    std::unique_ptr<Backend> backend = options.headless ? MakeHeadlessBackend() : MakeWindowBackend(error);
    if (!backend) {
        std::fprintf(stderr,
                     "quellhorn: no display could be opened (%s).\n"
                     "Run it with --headless to play without a window.\n",
                     error.c_str());
        return 1;
    }
    // The engine takes ownership; `backend` is null from here on.
    Engine engine(std::move(backend));
    if (!engine.Start(options.scene))
        return 1;
    return engine.Run(options);
}
