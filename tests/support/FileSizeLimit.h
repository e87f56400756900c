#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

namespace Quellhorn::Testing {

// Caps the size of any file this process writes while it lives, so a write past the cap fails
// part-way with EFBIG exactly as a full disk would. The signal the kernel sends for it is ignored
// meanwhile. Used to prove that interrupted writes never damage the file being replaced.
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    struct sigaction previousAction {};
};

} // namespace Quellhorn::Testing
