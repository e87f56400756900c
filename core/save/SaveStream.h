#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quellhorn::Core::Save {

// One cell as the save file holds it.
struct StoredCell {
    // NameHash of the record's name.
    int32_t hash = 0;
    // The record's JSON text; empty optional for a cell never flushed.
    std::optional<std::string> json;
    // Whether the cell held a live record when written; stored, never used when read.
    bool isReassembled = false;
};

// Everything the save file holds, copied out of the database on the main thread so that a worker
// can write it while the game goes on changing the live cells.
struct SaveStreamImage {
    // The cells in working-list order.
    std::vector<StoredCell> cells;
    // The working list's capacity (at least the number of cells) and change count.
    int32_t capacity = 0;
    int32_t version = 0;
};

// The binary stream of the save file: the save database as an object graph in the published
// serialization format, with the exact record sequence, object ids and type names the game has
// always written, so files stay readable both ways. The reader accepts any well-formed graph
// whose root is a save database (of at most 256 classes of 4096 members and 65536 cells, far
// beyond what the game writes), and rejects everything else with a message of its own. It keeps
// eight bytes per object and reads values again from the bytes when it needs them, so whatever
// the stream holds, the reader's memory stays within a small multiple of its size.
class SaveStream {
public:
    // Appends the stream of `image` to `bytes`; false with `error` set when it cannot be written
    // (a capacity below the cell count, a text too long for the format).
    static bool Write(const SaveStreamImage& image, std::vector<uint8_t>& bytes, std::string& error);
    // Reads the cells of the database in `bytes`, in stored order; false with `error` set, and
    // `cells` empty, when the stream is not a readable save database.
    static bool Read(std::span<const uint8_t> bytes, std::vector<StoredCell>& cells, std::string& error);
};

} // namespace Quellhorn::Core::Save
