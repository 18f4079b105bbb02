#pragma once

#include "platform/net/Http.h"

#include <QString>

// The remote-support devices transfer, given where it reads and sends: the parameters dialog
// passes the installation's settings (TraspasoDispositivos), tests a file and a server of their
// own.
namespace kuz::maintenance {

struct OrigenDispositivos
{
    QString fichero; // a local path
    QString servidor; // the API host, "https://..."
    QString grupo; // the device group every device goes into
    QString token; // the API's bearer token; never shown or logged
    QString caFile; // trusted certificates in place of the system's (tests)
    int timeoutMs = 15000; // the longest wait for one device's answer
};

// One device record posted to the service; its answer as it came.
platform::HttpResponse EnviaDispositivo(const OrigenDispositivos &o, const QByteArray &cuerpo);

// Reads the devices file, puts every device into the group and posts them one by one; ends with
// "Traspaso devices finalizado!", naming the devices the service refused or did not answer for.
// A missing file, one that is not a list of objects, or missing settings are told and nothing
// is sent. True when every device was taken.
bool TraspasaDispositivos(const OrigenDispositivos &o);

} // namespace kuz::maintenance
