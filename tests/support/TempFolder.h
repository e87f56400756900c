#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

// A fresh, empty folder under the system temp folder that is removed with everything in it when
// the object goes away. Tests that touch files get their own so they can run in parallel.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself.
    const std::filesystem::path& Path() const { return path; }
    // The names of the entries in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path;
};

} // namespace Quellhorn::Testing
