// Writes the seed corpus of the save file reader's fuzz run: streams of the real writer covering
// every record it produces (empty databases, null texts, long texts, each kind of spare-slot run),
// and hand-patched ones the fuzzer does not reach by itself: a cell whose json member is an array,
// an object or a number instead of a text.

#include "core/save/SaveStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Quellhorn::Core::Save;

namespace {

void WriteSeed(const std::string& folder, const std::string& name, const SaveStreamImage& image) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SaveStream::Write(image, bytes, error)) {
        std::fprintf(stderr, "seed %s: %s\n", name.c_str(), error.c_str());
        std::exit(1);
    }
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Written(const std::string& name, const SaveStreamImage& image) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SaveStream::Write(image, bytes, error)) {
        std::fprintf(stderr, "seed %s: %s\n", name.c_str(), error.c_str());
        std::exit(1);
    }
    return bytes;
}

void WriteBytes(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `bytes` with the one occurrence of `from` replaced by `to`; the seed maker stops if `from` is
// missing or repeated, so a change of the writer cannot make the seed silently wrong.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const std::vector<uint8_t>& from,
                             const std::vector<uint8_t>& to) {
    auto found = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    if (found == bytes.end() ||
        std::search(found + 1, bytes.end(), from.begin(), from.end()) != bytes.end()) {
        std::fprintf(stderr, "seed patch: the pattern is not in the stream exactly once\n");
        std::exit(1);
    }
    const auto at = found - bytes.begin();
    bytes.erase(bytes.begin() + at, bytes.begin() + at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

SaveStreamImage Image(std::vector<StoredCell> cells, int32_t capacity, int32_t version) {
    SaveStreamImage image;
    image.cells = std::move(cells);
    image.capacity = capacity;
    image.version = version;
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    WriteSeed(folder, "empty", Image({}, 0, 0));
    WriteSeed(folder, "one", Image({{0x5B12396C, "{\"soundVolume\":0.5,\"muted\":false}", true}}, 1, 0));
    WriteSeed(folder, "one-spare",
              Image({{1, "{\"a\":1}", true}, {2, std::nullopt, true}, {3, "{}", false}}, 4, 3));
    WriteSeed(folder, "two-spare", Image({{1, "{\"b\":[1,2,3]}", true}, {2, "", true}}, 4, 2));
    WriteSeed(folder, "many-spare", Image({{-1745385472, "{\"stage\":3}", true}}, 301, 9));
    WriteSeed(
        folder, "long-text",
        Image({{7, "{\"note\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + std::string(300, 'x') + "\"}", true}},
              1, 0));

    // One cell with the hash 0x11223344 and a null json, whose value is then replaced.
    const std::vector<uint8_t> nullJson =
        Written("null-json", Image({{0x11223344, std::nullopt, true}}, 1, 0));
    const std::vector<uint8_t> hashThenNull = {0x44, 0x33, 0x22, 0x11, 10, 1};
    // An empty array of texts written in place (object 100).
    WriteBytes(folder, "json-array",
               Patched(nullJson, hashThenNull,
                       {0x44, 0x33, 0x22, 0x11, 7, 100, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // A second cell written in place (object 101, described by the cell class 5).
    WriteBytes(folder, "json-object",
               Patched(nullJson, hashThenNull,
                       {0x44, 0x33, 0x22, 0x11, 1, 101, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0, 10, 0, 1}));
    // The cell class declares json as a 32-bit number, and the cell holds 42 there.
    WriteBytes(folder, "json-number",
               Patched(Patched(nullJson, {0, 1, 0, 8, 1}, {0, 0, 0, 8, 8, 1}), hashThenNull,
                       {0x44, 0x33, 0x22, 0x11, 42, 0, 0, 0, 1}));
    return 0;
}
