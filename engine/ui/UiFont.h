#pragma once

#include <string>

namespace Quellhorn::Engine {

// A typeface for labels: a regular and a bold face opened through the text service. A cheap
// value; faces stay open for the process. The default is the DejaVu Sans pair that the build
// copies into the game's data folder.
class UiFont {
public:
    // DejaVu Sans and DejaVu Sans Bold.
    static UiFont Default();
    // A font from TrueType files; without a bold file, bold text uses the regular face. An
    // unreadable file gives an invalid font (logged), which measures and draws nothing.
    static UiFont FromFiles(const std::string& regular, const std::string& bold = {});
    // The folder the default faces are read from.
    static std::string Folder();

    // The face id for regular or bold text; -1 when invalid.
    int face(bool bold) const { return bold && boldFace >= 0 ? boldFace : regularFace; }
    bool valid() const { return regularFace >= 0; }
    bool operator==(const UiFont&) const = default;

private:
    int regularFace = -1;
    int boldFace = -1;
};

} // namespace Quellhorn::Engine
