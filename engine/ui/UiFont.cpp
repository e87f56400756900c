#include "engine/ui/UiFont.h"

#include "engine/sdl/SdlText.h"

#include <filesystem>

#ifndef QH_FONT_DIR
#define QH_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Quellhorn::Engine {

std::string UiFont::Folder() {
    // The copy next to the build comes first; the system's fonts are the fallback.
    if (std::filesystem::exists(std::filesystem::path(QH_FONT_DIR) / "DejaVuSans.ttf"))
        return QH_FONT_DIR;
    return "/usr/share/fonts/truetype/dejavu";
}

UiFont UiFont::Default() {
    static const UiFont font = FromFiles(Folder() + "/DejaVuSans.ttf", Folder() + "/DejaVuSans-Bold.ttf");
    return font;
}

UiFont UiFont::FromFiles(const std::string& regular, const std::string& bold) {
    UiFont font;
    font.regularFace = SdlText::OpenFace(regular);
    if (!bold.empty())
        font.boldFace = SdlText::OpenFace(bold);
    return font;
}

} // namespace Quellhorn::Engine
