// The sound synthesiser: renders a text recipe from data/audio into a 16-bit mono WAV file.
// The same recipe always gives the same file: noise comes from a generator seeded by the
// recipe, and nothing reads the clock or the environment.
//
//   quellhorn_synth <recipe> <output.wav>
//
// A recipe is a list of lines; '#' starts a comment.
//   rate 48000          frames per second of the output (8000 to 96000)
//   seed 7              the noise generator's seed
//   gain 0.8            applied to the mix before it is clipped to -1..1
//   tempo 120           beats per minute, for `notes`
//   loop true           the sound repeats: its length is exactly its last end, no tail
//   length 2.5          the length in seconds, instead of the last voice's end
//   tone <options>      one voice: wave, start, length, pitch, glide, volume, attack, release, duty
//   notes <options> : C5 E5 G5*2 - C6
//                       a melody: one voice per note, `beat` beats each (`*n` for n beats, `-` rests)
// Waves: sine, square, triangle, saw, noise. Pitches in Hz; `glide` is the pitch at the voice's
// end (exponential slide). Times in seconds; attack and release are linear ramps.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a recipe file into sound in three passes: Parse reads it line by line into a Recipe,
// Render adds its voices into one buffer of doubles and converts that to 16-bit samples, and Write
// stores them as a WAV file. Melodies are unrolled during parsing, so Render sees nothing but a
// flat list of voices with absolute start times. Bad input at any depth is thrown as a Failure and
// ends in main as a message and exit code 1. Voices are rendered in recipe order and share one
// noise state, so reordering noise voices changes the output.
enum class Wave : int { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

// One sound to render, with times in seconds and pitches in Hz. A glide of 0 means the pitch stays
// put; ApplyOption accepts no glide below 1, so 0 can serve as that marker.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0, length = 0.1, pitch = 440, glide = 0, volume = 0.5, attack = 0.005, release = 0.05,
           duty = 0.5;
};

// The negative length means that no `length` line was given; Render then takes the end of the last
// voice.
struct Recipe {
    int rate = 48000;
    uint32_t seed = 1;
    double gain = 1, tempo = 120, length = -1;
    bool loop = false;
    std::vector<Voice> voices;
};

struct Failure {
    std::string message;
};

// Being noreturn, it lets callers go on without an else: ApplyOption, for instance, dereferences
// its map lookup right after the failing branch.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Failure{where + ": " + what};
}

// Parses the whole text as one number and accepts low and high themselves. Empty text and trailing
// characters as in "5x" are refused, and so are infinities and NaN; a NaN would otherwise slip
// through the range test, since both comparisons are false for it.
double Number(const std::string& text, const std::string& where, double low, double high) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
        Fail(where, "\"" + text + "\" is not a number");
    if (value < low || value > high) {
        std::ostringstream range;
        range << text << " is outside " << low << " to " << high;
        Fail(where, range.str());
    }
    return value;
}

// A note name such as "C5", "F#3" or "Bb4" as its frequency in Hz.
double NoteFrequency(const std::string& name, const std::string& where) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !steps.count(name[0]))
        Fail(where, "\"" + name + "\" is not a note");
    int semitone = steps.at(name[0]);
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit from 0 to 8 must end the name. The size is compared first, so a
    // name that stops after its accidental fails before a digit is looked for.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        Fail(where, "\"" + name + "\" is not a note");
    // Counts semitones so that A4 is 69: 12 * (4 + 1) + 9, which gives 440 Hz. C5 is 12 * 6 + 0 =
    // 72, three semitones higher, about 523.25 Hz.
    int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Applies one key=value word to the voice; when a key is repeated, the last one wins. The beat
// comes back through its own reference because it is a property of the melody line, not of a
// voice.
void ApplyOption(Voice& voice, double& beat, const std::string& option, const std::string& where) {
    size_t equals = option.find('=');
    if (equals == std::string::npos)
        Fail(where, "\"" + option + "\" is not key=value");
    std::string key = option.substr(0, equals), value = option.substr(equals + 1);
    if (key == "wave") {
        static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
        auto found = waves.find(value);
        if (found == waves.end())
            Fail(where, "unknown wave \"" + value + "\"");
        voice.wave = found->second;
    } else if (key == "start") {
        voice.start = Number(value, where, 0, 60);
    } else if (key == "length") {
        voice.length = Number(value, where, 0.001, 60);
    } else if (key == "pitch") {
        voice.pitch = Number(value, where, 1, 20000);
    } else if (key == "glide") {
        voice.glide = Number(value, where, 1, 20000);
    } else if (key == "volume") {
        voice.volume = Number(value, where, 0, 1);
    } else if (key == "attack") {
        voice.attack = Number(value, where, 0, 10);
    } else if (key == "release") {
        voice.release = Number(value, where, 0, 10);
    } else if (key == "duty") {
        voice.duty = Number(value, where, 0.01, 0.99);
    } else if (key == "beat") {
        beat = Number(value, where, 0.01, 16);
    } else {
        Fail(where, "unknown option \"" + key + "\"");
    }
}

Recipe Parse(std::istream& input, const std::string& path) {
    Recipe recipe;
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        // Called inside the branches rather than up front, so the one-value rule binds just those
        // commands that ask for it, while `tone` and `notes` take any number of words.
        auto single = [&]() -> const std::string& {
            if (rest.size() != 1)
                Fail(where, command + " takes one value");
            return rest[0];
        };
        if (command == "rate") {
            recipe.rate = static_cast<int>(Number(single(), where, 8000, 96000));
        } else if (command == "seed") {
            // The lower bound of 1 matters: the shift-and-xor generator in Render would stay at 0
            // forever if it started there. A double holds every 32-bit integer exactly, so large
            // seeds survive the conversion.
            recipe.seed = static_cast<uint32_t>(Number(single(), where, 1, 4294967295.0));
        } else if (command == "gain") {
            recipe.gain = Number(single(), where, 0, 4);
        } else if (command == "tempo") {
            // Takes effect for the `notes` lines below it, because each melody is converted to
            // seconds as soon as its line is read.
            recipe.tempo = Number(single(), where, 20, 1000);
        } else if (command == "length") {
            recipe.length = Number(single(), where, 0.001, 60);
        } else if (command == "loop") {
            if (single() != "true" && single() != "false")
                Fail(where, "loop is true or false");
            recipe.loop = single() == "true";
        } else if (command == "tone") {
            Voice voice;
            double beat = 1;
            for (const std::string& option : rest)
                ApplyOption(voice, beat, option, where);
            recipe.voices.push_back(voice);
        } else if (command == "notes") {
            Voice base;
            double beat = 1;
            size_t at = 0;
            // Options run up to a ":" standing as its own word. They fill a template voice that
            // the notes then copy.
            for (; at < rest.size() && rest[at] != ":"; ++at) {
                if (rest[at].find('=') == std::string::npos)
                    Fail(where, "notes needs ':' before its notes");
                ApplyOption(base, beat, rest[at], where);
            }
            if (at == rest.size())
                Fail(where, "notes needs ':' before its notes");
            // The running start time of the next note. At tempo 120 with beat=0.5, one step lasts
            // 60 / 120 * 0.5 = 0.25 seconds.
            double seconds = base.start, beatSeconds = 60.0 / recipe.tempo * beat;
            for (++at; at < rest.size(); ++at) {
                std::string note = rest[at];
                double beats = 1;
                // "G5*2" becomes beats = 2 and the note "G5"; the suffix must be gone before
                // NoteFrequency sees the name.
                if (size_t star = note.find('*'); star != std::string::npos) {
                    beats = Number(note.substr(star + 1), where, 0.125, 64);
                    note.resize(star);
                }
                // A rest just moves the time on. One at the end of a melody adds no voice, so it
                // does not lengthen the sound; that takes a `length` line.
                if (note != "-") {
                    // Start, length and pitch are replaced for each note and the other options
                    // carry over. A glide is therefore the same absolute pitch in Hz for the whole
                    // melody.
                    Voice voice = base;
                    voice.start = seconds;
                    voice.length = beatSeconds * beats;
                    voice.pitch = NoteFrequency(note, where);
                    recipe.voices.push_back(voice);
                }
                seconds += beatSeconds * beats;
            }
        } else {
            Fail(where, "unknown command \"" + command + "\"");
        }
    }
    if (recipe.voices.empty())
        Fail(path, "the recipe has no voices");
    return recipe;
}

std::vector<int16_t> Render(const Recipe& recipe) {
    double end = 0;
    for (const Voice& voice : recipe.voices)
        end = std::max(end, voice.start + voice.length);
    // An explicit length may be shorter than the voices: what lies beyond it is cut off, or
    // wrapped to the start in a loop.
    double seconds = recipe.length > 0 ? recipe.length : end;
    size_t frames = static_cast<size_t>(std::llround(seconds * recipe.rate));
    std::vector<double> mix(frames, 0.0);
    uint32_t noise = recipe.seed;
    for (const Voice& voice : recipe.voices) {
        size_t first = static_cast<size_t>(std::llround(voice.start * recipe.rate));
        size_t count = static_cast<size_t>(std::llround(voice.length * recipe.rate));
        // The phase counts cycles, from 0 up to but not including 1, not radians.
        double phase = 0, held = 0;
        double target = voice.glide > 0 ? voice.glide : voice.pitch;
        for (size_t i = 0; i < count; ++i) {
            size_t at = first + i;
            // A looping sound wraps its tail onto its start so the seam is continuous.
            if (at >= frames) {
                // Later frames lie even further out, so the voice can stop here. The test for zero
                // frames protects the modulo below. With 48000 frames, position 48500 lands on
                // 500.
                if (!recipe.loop || frames == 0)
                    break;
                at %= frames;
            }
            double t = static_cast<double>(i) / recipe.rate;
            double progress = static_cast<double>(i) / static_cast<double>(count);
            // Equal times give equal pitch ratios: from 400 Hz to 100 Hz, the halfway point is 400
            // * 0.25^0.5 = 200 Hz. Without a glide the ratio is 1 and the pitch is constant.
            double frequency = voice.pitch * std::pow(target / voice.pitch, progress);
            double sample = 0;
            switch (voice.wave) {
            case Wave::Sine:
                sample = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                sample = phase < voice.duty ? 1 : -1;
                break;
            case Wave::Triangle:
                sample = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Saw:
                sample = 2 * phase - 1;
                break;
            case Wave::Noise:
                // A new random level each cycle of the pitch: higher pitches sound brighter.
                if (i == 0 || phase + frequency / recipe.rate >= 1) {
                    // Three xorshift steps advance the state shared by all noise voices. A nonzero
                    // state never becomes zero, and the division below maps its range onto about
                    // -1 to 1.
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    held = static_cast<double>(noise) / 2147483647.5 - 1;
                }
                sample = held;
                break;
            }
            phase += frequency / recipe.rate;
            // Accumulating the phase keeps the wave continuous while the frequency slides. Floor,
            // rather than subtracting 1, also copes with steps of several cycles, such as 20000 Hz
            // at a rate of 8000, which is 2.5 per frame.
            phase -= std::floor(phase);
            double envelope = 1;
            if (voice.attack > 0 && t < voice.attack)
                envelope = t / voice.attack;
            double left = voice.length - t;
            // Where attack and release overlap in a short voice, the lower ramp wins. With length
            // 0.1 and release 0.05, the level at 0.075 seconds is 0.025 / 0.05 = 0.5.
            if (voice.release > 0 && left < voice.release)
                envelope = std::min(envelope, left / voice.release);
            mix[at] += sample * envelope * voice.volume;
        }
    }
    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Clipping comes after the gain and before the conversion, since overlapping voices can
        // add up to more than 1 and would not fit into 16 bits.
        double value = std::max(-1.0, std::min(1.0, mix[i] * recipe.gain));
        pcm[i] = static_cast<int16_t>(std::lround(value * 32767));
    }
    return pcm;
}

void Write(const std::string& path, const std::vector<int16_t>& pcm, int rate) {
    std::string bytes;
    // Emits the lowest byte first whatever the host's byte order, as WAV requires: 0x1234 in two
    // bytes becomes 34 12.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    uint32_t dataSize = static_cast<uint32_t>(pcm.size() * 2);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    // The format chunk: 16 bytes of body, PCM, one channel, the frame rate, bytes per second
    // (96000 at 48000 Hz), bytes per frame and bits per sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataSize, 4);
    for (int16_t sample : pcm)
        put(static_cast<uint16_t>(sample), 2);
    // Written beside the target and moved over it, so a failed run never leaves half a file.
    std::string temporary = path + ".part";
    {
        // The enclosing block ends the stream's life, so the file is flushed and closed before it
        // is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            Fail(path, "cannot be written");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        Fail(path, "cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quellhorn_synth <recipe> <output.wav>\n");
        return 2;
    }
    try {
        std::ifstream input(argv[1]);
        if (!input)
            Fail(argv[1], "cannot be opened");
        Recipe recipe = Parse(input, argv[1]);
        // Render finishes before Write is entered, so a refused recipe leaves an existing output
        // untouched. The rate must be the one Render used, or the sound plays at the wrong speed
        // and pitch.
        Write(argv[2], Render(recipe), recipe.rate);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "quellhorn_synth: %s\n", failure.message.c_str());
        return 1;
    }
    return 0;
}
