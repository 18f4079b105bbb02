#pragma once

#include "closing/exportaciones/TraspasoTSpoonLab.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kuz::maintenance {

// The kitchen-management sales file asked for by hand: for department `departamento` (0: all)
// over the business dates `desde` to `hasta`, into the folder `ruta` when `genera`; with
// `envia` the file is then uploaded: the one just written, else `ruta` itself (a file chosen by
// hand).
struct TraspasoFechas
{
    int departamento = 0;
    QDate desde;
    QDate hasta;
    QString ruta;
    bool genera = false;
    bool envia = false;
};

// A notice the window shows, in order, before its closing "Finalizado.".
struct AvisoTraspaso
{
    QString texto;
    QString titulo;
    bool error = false;
    bool rehusado = false; // the run was refused before anything ran: nothing else is told
};

// Runs the export and the upload; every outcome comes back as a notice: "Traspaso generado",
// a file that could not be written, a file that was not sent (named, with the reason). A path
// left unset ("0" or empty) refuses the run with one notice naming its parameter.
// `envio` uploads (the terminal's SFTP settings when empty).
std::vector<AvisoTraspaso> IniciaTraspasoTSpoonLab(
    platform::Db &db, const TraspasoFechas &t, const closing::EnvioFichero &envio = {});

} // namespace kuz::maintenance
