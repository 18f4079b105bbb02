#pragma once

#include "terminal/TerminalParams.h"

namespace kuz::test {

// A site of plain handheld charges: tickets (no pre-invoices, no company documents, department
// counters), no stock files, no line-by-line or checked postings, no status text, the default
// paid ticket on the department's printer, no preview.
inline void parametrosHandheld()
{
    terminal::Param.PreFactura = QStringLiteral("0");
    terminal::Param.lActivadoSociedad = QStringLiteral("0");
    terminal::Param.lContFraAlb = QStringLiteral("0");
    terminal::Param.lAlmacen = QStringLiteral("0");
    terminal::Param.lAgrupaLinea = QStringLiteral("0");
    terminal::Param.lTraspasoFra = QStringLiteral("0");
    terminal::Param.lCargaUnidadesPax = 0;
    terminal::Param.lCompruebaCargosFront = QStringLiteral("0");
    terminal::Param.lCompruebaCargadoPMS = 0;
    terminal::Param.lTavon = QStringLiteral("0");
    terminal::Param.lQuibar = QStringLiteral("0");
    terminal::Param.lTIncluido = QStringLiteral("0");
    terminal::Param.lVerUltCobro = QStringLiteral("0");
    terminal::Param.lQuensa = QStringLiteral("0");
    terminal::Param.lImprimeSolopago = QStringLiteral("0");
    terminal::Param.lImpresionCundro = QStringLiteral("0");
    terminal::Param.lFormatoImpHestrava = QStringLiteral("0");
    terminal::Param.lImpDptoAll = QStringLiteral("0");
    terminal::Param.lImpresoraPred = QStringLiteral("0");
    terminal::Param.lActivaTarifasTurno = 0;
    terminal::Param.ListarTiquetNuevo = 0;
    terminal::Param.lTest = QStringLiteral("0");
    terminal::Param.lCorteManual = QStringLiteral("0");
}

// A site whose handhelds also send kitchen orders: the kitchen by printer (no fixed kitchen
// printers, no buzzer, no grouping, no table ranges), no hold on tables, no tax-number flag.
inline void parametrosServidorHandheld()
{
    parametrosHandheld();
    terminal::Param.lMulbre = QStringLiteral("1");
    terminal::Param.lPiraxe = QStringLiteral("0");
    terminal::Param.lBloqueoMesasAbiertas = 0;
    terminal::Param.lPitidoComandas = QStringLiteral("0");
    terminal::Param.lRestPelmok = QStringLiteral("0");
    terminal::Param.lAgrupaComandaCocina = QStringLiteral("0");
    terminal::Param.lNif = QStringLiteral("0");
}

} // namespace kuz::test
