#pragma once

#include <QString>

namespace kuz::platform {

// The XML text laid out for display: each tag on its own line, four blanks a nesting level,
// element text on a line of its own with its blanks and line breaks dropped, CR LF line ends.
// Text that is not well-formed XML is laid out all the same: the level never goes below 0.
QString FormateaXML(const QString &texto);

} // namespace kuz::platform
