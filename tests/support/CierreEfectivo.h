#pragma once

#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/db/Db.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

namespace kuz::test {

// A site of plain cash charges: no pre-invoices, companies, invitations at cost, drawer, credit
// or stock files, no per-line postings and no posting checks.
inline void parametrosCobroEfectivo()
{
    terminal::Param.PreFactura = QStringLiteral("0");
    terminal::Param.lActivadoSociedad = QStringLiteral("0");
    terminal::Param.lInviCoste = QStringLiteral("0");
    terminal::Param.lContFraAlb = QStringLiteral("0");
    terminal::Param.lAbreCajon = QStringLiteral("0");
    terminal::Param.lLimiteCredito = QStringLiteral("0");
    terminal::Param.lConsultaSaldoFianza = 0;
    terminal::Param.lPideinfoClienteCobro = 0;
    terminal::Param.lCompruebaCargadoPMS = 0;
    terminal::Param.lActivaTarifasTurno = 0;
    terminal::Param.lAlmacen = QStringLiteral("0");
    terminal::Param.lAgrupaLinea = QStringLiteral("0");
    terminal::Param.lCompruebaCargosFront = QStringLiteral("0");
}

// What the charging window hands over for table `mesa` of `dpto`: its total in cash (method 1)
// in row 0, waiter 3, two covers.
inline data::EntradaCierre entradaEfectivo(
    platform::Db &db, int dpto, const QString &mesa, const QString &idKuz = QStringLiteral("K"))
{
    data::EntradaCierre e;
    e.ctx.departamento = dpto;
    e.ctx.mesa = mesa;
    e.ctx.camarero = 3;
    e.ctx.comensales = 2;
    e.ctx.turno = QStringLiteral("1");
    e.desglose.filas[0].codigo = QStringLiteral("1");
    e.desglose.filas[0].abierta = true;
    charging::LineasMesa lineas(db, dpto, mesa);
    const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    e.desglose.filas[0].importe = e.desglose.total;
    e.idKuz = idKuz;
    return e;
}

} // namespace kuz::test
