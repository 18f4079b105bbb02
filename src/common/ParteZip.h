#pragma once

#include <QByteArray>

#include <optional>

struct zip;

namespace kuz::common {

// A part of a zip file (a workbook's XML part), read whole. Nothing when it is absent; nothing
// and `danada` set when it is there but cannot be read whole within a bound far above any
// workbook part: its directory may declare any size, and its data may inflate past what it
// declares.
std::optional<QByteArray> LeeParteZip(zip *z, const char *nombre, bool &danada);

} // namespace kuz::common
