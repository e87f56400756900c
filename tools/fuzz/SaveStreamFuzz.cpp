// libFuzzer entry for the save file reader: any bytes must either read as a database or be
// refused with a message, without a crash, a sanitizer report or an allocation the input could
// not justify. What reads is written again and must read back to the same cells.

#include "core/save/SaveStream.h"

#include <cstdio>
#include <cstdlib>

using namespace Quellhorn::Core::Save;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<StoredCell> cells;
    std::string error;
    if (!SaveStream::Read(std::span(data, size), cells, error)) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    SaveStreamImage image;
    image.cells = cells;
    image.capacity = static_cast<int32_t>(cells.size());
    std::vector<uint8_t> bytes;
    std::vector<StoredCell> again;
    if (!SaveStream::Write(image, bytes, error) || !SaveStream::Read(bytes, again, error)) {
        std::fprintf(stderr, "a database that read could not be written and read again: %s\n", error.c_str());
        std::abort();
    }
    if (again.size() != cells.size())
        std::abort();
    for (size_t k = 0; k < cells.size(); ++k)
        if (again[k].hash != cells[k].hash || again[k].json != cells[k].json)
            std::abort();
    return 0;
}
