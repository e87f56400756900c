// Writes the seed corpus of the save file reader's fuzz run: streams of the real writer covering
// every record it produces (empty databases, null texts, long texts, each kind of spare-slot run).

#include "core/save/SaveStream.h"

#include <cstdio>
#include <fstream>
#include <string>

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
    return 0;
}
