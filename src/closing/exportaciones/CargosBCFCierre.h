#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "closing/exportaciones/Producciones.h"
#include "data/cobro/PartesLineas.h"
#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The front office's summary of each cash or card ticket of a Z, one OperacionesCargosBCF row
// per ticket and kind, written inside the Z's transaction over exactly the tickets it moves
// (TiraZ by Z and Departamento), so that a failed Z writes none and a second Z of one business
// date writes only its own.
namespace kuz::hotel {
class LoteCargosBCF;
}

namespace kuz::closing {

// A ticket of the Z as both kinds of record group its lines.
struct TiquetBCF
{
    int departamento = 0;
    QString turno;
    QDate fecha; // FechaHotel
    int nTiquet = 0;
    int comensales = 0;
    int fp0 = 0;
    platform::Importe total; // Imp0Iva + .. + Imp4Iva: what was paid, tips included
    platform::Importe tips;
    int camarero = 0;
    int albaran = 0;
    double dto = 0; // the first line's Dto
    data::LineasPartes lineas; // this Z's lines of the ticket (same N_Tiquet and Albaran)
    std::optional<data::ParteCobro> parte; // a divided table's part: what the split kept
};

// What every record of one department shares, read once per Z.
struct DptoBCF
{
    int departamento = 0;
    double iva = 0; // DevuelveIva, flag False
    QString textoIva; // TRASPA
    // CodigoFrontTurno by shift, read at the first record of each.
    mutable std::map<QString, QString> conceptos;
};

// The VAT text of TRASPA: ".00" after a text of two characters, "0" after one of three.
QString TextoIvaBCF(const QString &devuelveIvaTexto);

// Food, drink and other of a ticket of the history: each line's share net of VAT under the
// first line's discount, rounded to the cent, summed.
platform::Result<platform::Importe> ImporteComidaTiquet(const TiquetBCF &t, const DptoBCF &d);
platform::Result<platform::Importe> ImporteBebidaTiquet(const TiquetBCF &t, const DptoBCF &d);
platform::Result<platform::Importe> ImporteOtrosTiquet(const TiquetBCF &t, const DptoBCF &d);

// What a Z's records take from the terminal that runs it: the switch of the day's records
// (lActivaconexionLobcargoBBDD), its department's currency and the closing time ("hhmm"). A Z
// completed by another terminal takes the first terminal's, kept with the Z in progress.
struct SelloBCF
{
    bool dia = false;
    QString moneda;
    QString hora;
};

// Adds the ticket's row (the amounts rounded to the cent); the record date is `fecha`. BRUTO and
// IVA are the base and VAT of the ticket's paper and fiscal record (its total less its tips
// split once at the department's rate), TOTAL what was paid. The row goes in `lote`, written
// with the batch.
platform::Status GrabaCargoBCF(const TiquetBCF &t, const DptoBCF &d, const QDate &fecha,
    platform::Importe comida, platform::Importe bebida, platform::Importe otros,
    const SelloBCF *sello, hotel::LoteCargosBCF &lote);

// The Z's tickets in the order of their first line.
platform::Result<std::vector<TiquetBCF>> TiquetsBCFZ(platform::Db &db, const ZCerrada &z);

// The records of the history: each cash or card ticket of the Z, dated by its FechaHotel, its
// shares by the ticket rule above.
platform::Status GeneraFicheroBCFCierre(platform::Db &db, const ZCerrada &z);
// The day's records, only while lActivaconexionLobcargoBBDD is on: each cash or card ticket of
// the Z, dated by the Z's business date, its shares by the line-share rules (PartesLineas) under
// the first line's discount.
platform::Status GeneraCargosBCFDia(platform::Db &db, const ZCerrada &z);

// The Z's step: the day's records (`dia`) and the history's (`cierre`) over one read of its
// tickets. With `produccion` that read keeps what the production row values of each line, for
// the Z's next step.
// Unset `sello`: this terminal's switch and currency, the clock at each row.
platform::Status GrabaCargosBCFZ(platform::Db &db, const ZCerrada &z, bool dia, bool cierre,
    LineasProduccion *produccion = nullptr, const std::optional<SelloBCF> &sello = std::nullopt);

} // namespace kuz::closing
