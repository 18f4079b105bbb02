#pragma once

// The site of the handheld close's benchmark, shared with the test that shows where its
// postings go: what it holds, how its terminal is set, and what a handheld pays a table with.

#include "charging/cierre/CierreMesaCobro.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/FilasSitioBench.h"
#include "support/ParametrosHandheld.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QString>

namespace kuz::test {

// Both departments with VAT included at 10 %, a cash method posted under "EFE", the ticket
// printer and its profile; 20 products; `mesas` tables of 20 lines in each, ten tables to a
// transaction; and `cerrados` tickets of the day's lunch already closed in department 99, as a
// site's Tira holds it.
inline bool llenaSitioCobroHandheld(
    platform::Db &db, std::initializer_list<int> dptos, int mesas, int cerrados, QDate dia)
{
    {
        platform::Transaction t(db);
        bool ok = t.active();
        for (int d : dptos)
            ok = ok
                && db.exec(QStringLiteral(
                               "INSERT INTO Departamentos (IdDepartamento, "
                               "Descripcion, IVA, IdCodIVA, Tiquet, Albaran, "
                               "Impresora1, EnviaFrontIvaInc, TieneImpLaser) VALUES (?, ?, 10, 1, "
                               "1, 1, 'Tickets', 0, 0)"),
                         { d, QStringLiteral("Departamento %1").arg(d) })
                       .ok()
                && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, "
                                          "IdCodFormaPago, Descripcion, Tipo, Codigo_Front, "
                                          "NoActuFront, CopiasImp) VALUES (?, 1, 'Efectivo', 0, "
                                          "'EFE', 0, 1)"),
                         { d })
                       .ok()
                && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                          "Copias, Lineas, Corte) VALUES (?, 'Tickets', 1, 0, "
                                          "'CHR(29) & \"V\" & CHR(66) & CHR(0)')"),
                         { d })
                       .ok();
        if (!(ok && insertaProductosCobro(db) && t.commit().ok()))
            return false;
    }
    for (int d : dptos)
        if (!insertaMesasCobro(db, d, mesas, dia))
            return false;
    return cerrados == 0 || insertaDiaCerrado(db, 99, cerrados, dia);
}

// Its terminal: plain handheld charges, and no channel to the hotel of its own (no hotel
// database, cloud or service, no front-office files): every posting waits in the posting log's
// queue for the replay, as the offline mode keeps it.
inline void parametrosSitioCobroHandheld()
{
    parametrosHandheld();
    terminal::lActivaConexionFrontSQL = false;
    terminal::Param.lActivadaConexionPMSCloud = 0;
    terminal::Param.lActivadaConexionPMSOracle = 0;
    terminal::Param.lActivaconexionLobcargoBBDD = 0;
    terminal::Param.lActivaModoOffline = 1;
}

// What a table of the site adds up to (all its lines).
inline platform::Importe totalMesaCobroHandheld()
{
    platform::Importe total;
    for (int s = 1; s <= 20; ++s)
        total += importeLineaCobro(s) * unidadesLineaCobro(s);
    return total;
}

// Two cash slots paying a table: a third of it, then the rest, as the handheld writes them.
inline charging::PagosHandheld pagosMesaCobroHandheld()
{
    const platform::Importe total = totalMesaCobroHandheld();
    const platform::Importe primero = total.divide(3, 2);
    const auto texto
        = [](platform::Importe i) { return i.toSqlText().left(i.toSqlText().size() - 2); };
    charging::PagosHandheld p;
    for (auto &slot : p)
        slot = { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
    p[0] = { QStringLiteral("1"), texto(primero), QStringLiteral("0"), QStringLiteral("0") };
    p[1] = { QStringLiteral("1"), texto(total - primero), {}, {} };
    return p;
}

} // namespace kuz::test
