/*
 * Turns the command line into EngineOptions in one pass from left to right that stops at the first
 * bad flag. What earlier flags set stays in the options after a failure, so they are meant for use
 * only when the result is true.
 */
#include "engine/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Quellhorn::Engine {

bool ParseEngineOptions(int argc, const char* const* argv, EngineOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Takes the argument after the flag and moves `i` onto it, so the loop doesn't read it as
        // a flag: in "--frames 60 --headless", `i` goes from 1 to 2 and the loop carries on at 3.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--version") {
            options.version = true;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--frames") {
            if (!value(text))
                return false;
            auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), options.frames);
            // "12x" stops at the x and a number too large sets an error. "-5" parses but is
            // refused, since a negative count means no limit to Engine::Run.
            if (result != std::errc() || end != text.data() + text.size() || options.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + std::string(text) + "'";
                return false;
            }
        } else if (flag == "--fixed-dt") {
            if (!value(text))
                return false;
            char* end = nullptr;
            // strtod needs a terminating null, which a string_view doesn't promise.
            std::string copy(text);
            options.fixedDelta = std::strtod(copy.c_str(), &end);
            // Written as !(x > 0) rather than x <= 0 so that NaN is refused too. Empty text reads
            // as 0 and fails the same test.
            if (end != copy.c_str() + copy.size() || !(options.fixedDelta > 0)) {
                error = "--fixed-dt needs a positive number of seconds, not '" + copy + "'";
                return false;
            }
        } else if (flag == "--user-dir") {
            if (!value(text))
                return false;
            options.userDir = text;
        } else if (flag == "--scene") {
            if (!value(text))
                return false;
            options.scene = text;
        } else if (flag == "--screenshot") {
            if (!value(text))
                return false;
            options.screenshot = text;
        } else {
            error = "unknown flag '" + std::string(flag) + "'";
            return false;
        }
    }
    return true;
}

// Kept by hand: a new flag in the parser has to be added to both the summary and the list.
const char* EngineOptionsUsage() {
    return "usage: quellhorn [--headless] [--frames N] [--fixed-dt SECONDS] [--user-dir DIR]\n"
           "                 [--scene NAME] [--screenshot FILE.png] [--help] [--version]\n"
           "\n"
           "  --headless         no window, no sound device\n"
           "  --frames N         quit after N frames\n"
           "  --fixed-dt S       advance both clocks by S seconds each frame instead of real time\n"
           "  --user-dir DIR     the folder for the save file\n"
           "  --scene NAME       start in that scene instead of the first one\n"
           "  --screenshot FILE  write the last frame as PNG before quitting\n"
           "  -h, --help         print this and quit\n"
           "  --version          print the version and quit\n";
}

} // namespace Quellhorn::Engine
