// The quellhorn executable: reads the engine's flags, picks the backend and runs the game.

#include "app/GameBuild.h"
#include "engine/CommandLine.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/WindowBackend.h"

#include <cstdio>

using namespace Quellhorn::Engine;

int main(int argc, char** argv) {
    EngineOptions options;
    std::string error;
    if (!ParseEngineOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quellhorn: %s\n%s", error.c_str(), EngineOptionsUsage());
        return 2;
    }
    std::unique_ptr<Backend> backend = options.headless ? MakeHeadlessBackend() : MakeWindowBackend(error);
    if (!backend) {
        std::fprintf(stderr,
                     "quellhorn: no display could be opened (%s).\n"
                     "Run it with --headless to play without a window.\n",
                     error.c_str());
        return 1;
    }
    Quellhorn::PrepareGame(options);
    Engine engine(std::move(backend));
    if (!engine.Start(options.scene))
        return 1;
    return engine.Run(options);
}
