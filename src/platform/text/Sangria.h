#pragma once

#include <QString>

#include <algorithm>

namespace kuz::platform {

// The indentation of the display layouts: four blanks a level, up to a bound. Past it every
// level lines up with the last one, so that a reply nested without end is laid out in a text of
// the order of its own size instead of one that exhausts the memory.
inline constexpr int kNivelesSangria = 16;

inline QString Sangria(int nivel)
{
    return QString(4 * std::clamp(nivel, 0, kNivelesSangria), QLatin1Char(' '));
}

} // namespace kuz::platform
