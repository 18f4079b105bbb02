#pragma once

#include <QString>

#include <vector>

class QPaintDevice;

namespace kuz::platform {

// One running process.
struct Proceso
{
    QString nombre; // the executable's file name
    qint64 pid = 0;
};

// The running processes, in /proc order. The name is the file name of the process's
// executable; where that link may not be read (another user's process), the file name of
// its argv[0], else the kernel's short name.
std::vector<Proceso> instantaneaProcesos();

// Whether a running process's executable has the file name `ejecutable`, letter case
// ignored. The whole name must match: a prefix does not.
bool ProcesoActivo(const QString &ejecutable);

// Whether the device draws with 16 or more bits per pixel.
bool TieneColorAlto(const QPaintDevice &dispositivo);

} // namespace kuz::platform
