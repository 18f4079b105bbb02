#pragma once

#include "closing/HojaCierre.h"
#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The closing report's blocks that the X/Z and the summed listing of past closings both print,
// in text and on the page; each listing gives its field table where their texts differ.
namespace kuz::closing {

// The payment forms, totals, covers and the food, drink and other split.
struct CamposFormas
{
    QByteArray prefijoFila; // text: before each standard payment row (a size sequence)
    std::array<QString, 3> reparto
        = { QStringLiteral("Comida   "), QStringLiteral("Bebida   "), QStringLiteral("Otros    ") };
    // The split by currency: "PTA" whole numbers (a text-only row on the page), "EUR" amounts,
    // any other none. Without it, always amounts.
    std::optional<QString> moneda;
    bool totalesDobles = false; // page: the totals row twice, each between rules
};

// The credit notes (when `abonos`), open tables, cancellations, documents per hour and tips.
struct CamposAbonos
{
    bool abonos = true;
    QString etiquetaTips = QStringLiteral("Tips"); // the by-shift table's heading, translated
};

// The table with or without credit notes; the tips' heading translated in the table by shift.
CamposAbonos camposAbonos(const DatosInforme &d, bool abonos);

void textoFormasInforme(printing::TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t,
    const DatosDpto &dpto, const CamposFormas &c);
void textoAbonosInforme(printing::TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t,
    const CamposAbonos &c);
// The pieces of the two above that the summed and the waiter's reports print on their own:
// covers and shares; "Total Abonos"; open tables, cancellations, hours and the closing rule;
// the tips table (nothing without tips).
void textoComensalesInforme(
    printing::TrabajoTexto &j, const TotalesCierre &t, const CamposFormas &c);
void textoLineaAbonos(printing::TrabajoTexto &j, const DatosInforme &d);
void textoMesasInforme(printing::TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t);
void textoTipsInforme(printing::TrabajoTexto &j, const DatosInforme &d, const CamposAbonos &c);
// "Caja del Dia" when read, then the donations when asked for.
void textoCajaDonativos(printing::TrabajoTexto &j, const DatosInforme &d);
// The compressed body up to its cut and form feed, titled `titulo` and the business date.
platform::Status textoResumenComprimido(printing::TrabajoTexto &j, const QString &titulo,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto);

// The split's labels in the terminal's language, where the payment-form block prints them.
void traduceReparto(CamposFormas &c, const DatosInforme &d);

void dibujaFormasInforme(HojaCierre &h, const DatosInforme &d, const TotalesCierre &t,
    const DatosDpto &dpto, const CamposFormas &c);
void dibujaAbonosInforme(
    HojaCierre &h, const DatosInforme &d, const TotalesCierre &t, const CamposAbonos &c);
void dibujaComensalesInforme(HojaCierre &h, const TotalesCierre &t, const CamposFormas &c);
void dibujaLineaAbonos(HojaCierre &h, const DatosInforme &d);
void dibujaMesasInforme(HojaCierre &h, const DatosInforme &d, const TotalesCierre &t);
void dibujaTipsInforme(HojaCierre &h, const DatosInforme &d, const CamposAbonos &c);
// The page form of "Caja del Dia" (its text lines at the margin) and the donations, each
// when read.
void dibujaCajaDonativos(HojaCierre &h, const DatosInforme &d);

// The department of the cash of the day, the donations and the blocks after them: the one
// the closing was asked for, else the report's own.
inline int dptoBloques(const PeticionCierre &p, int dptoActual)
{
    return p.departamento != 0 ? p.departamento : dptoActual;
}
// The cash of the day and, with lDonativo, the donations of `departamento` into `d`, when
// lZelt, lPideTotalesCierre or lDonativo ask for them.
platform::Status leeCajaDonativos(platform::Db &db, int departamento, DatosInforme &d);

// What the credit notes, open tables, cancellations (of d.fecha) and tips of the department's
// open day leave in `d`.
platform::Status leeAbonosInforme(platform::Db &db, int departamento, DatosInforme &d);

} // namespace kuz::closing
