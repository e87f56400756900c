#pragma once

#include <string>

namespace Quellhorn::Core {

// `format` with every "{0}" replaced by `value`: the designers' count formats ("Attempts Made:
// {0}", "Combos: {0}") are plain texts, never format strings.
inline std::string FillFormat(std::string format, int value) {
    const std::string placeholder = "{0}";
    const std::string text = std::to_string(value);
    for (size_t at = format.find(placeholder); at != std::string::npos;
         at = format.find(placeholder, at + text.size()))
        format.replace(at, placeholder.size(), text);
    return format;
}

} // namespace Quellhorn::Core
