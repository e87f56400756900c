/*
 * Claims a uniquely named folder on construction, lists its direct entries on request and deletes
 * it on destruction.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace Quellhorn::Testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps parallel test programs apart, the counter folders within one:
        // quellhorn-test-4242-0, then quellhorn-test-4242-1.
        fs::path candidate = fs::temp_directory_path() / ("quellhorn-test-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++));
        // False means the folder already exists, so the next number is tried.
        if (fs::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary test folder");
}

TempFolder::~TempFolder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Quellhorn::Testing
