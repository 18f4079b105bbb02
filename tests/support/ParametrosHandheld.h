#pragma once

#include "terminal/TerminalParams.h"

namespace kuz::test {

// A site of plain handheld charges: tickets (no pre-invoices, no company documents, department
// counters), no stock files, no line-by-line or checked postings, no status text, the default
// paid ticket on the department's printer, no preview.
inline void parametrosHandheld()
{
    Param.PreFactura = QStringLiteral("0");
    Param.lActivadoSociedad = QStringLiteral("0");
    Param.lContFraAlb = QStringLiteral("0");
    Param.lAlmacen = QStringLiteral("0");
    Param.lAgrupaLinea = QStringLiteral("0");
    Param.lTraspasoFra = QStringLiteral("0");
    Param.lCargaUnidadesPax = 0;
    Param.lCompruebaCargosFront = QStringLiteral("0");
    Param.lCompruebaCargadoPMS = 0;
    Param.lTavon = QStringLiteral("0");
    Param.lQuibar = QStringLiteral("0");
    Param.lTIncluido = QStringLiteral("0");
    Param.lVerUltCobro = QStringLiteral("0");
    Param.lQuensa = QStringLiteral("0");
    Param.lImprimeSolopago = QStringLiteral("0");
    Param.lImpresionCundro = QStringLiteral("0");
    Param.lFormatoImpHestrava = QStringLiteral("0");
    Param.lImpDptoAll = QStringLiteral("0");
    Param.lImpresoraPred = QStringLiteral("0");
    Param.lActivaTarifasTurno = 0;
    Param.ListarTiquetNuevo = 0;
    Param.lTest = QStringLiteral("0");
    Param.lCorteManual = QStringLiteral("0");
}

// A site whose handhelds also send kitchen orders: the kitchen by printer (no fixed kitchen
// printers, no buzzer, no grouping, no table ranges), no hold on tables, no tax-number flag.
inline void parametrosServidorHandheld()
{
    parametrosHandheld();
    Param.lMulbre = QStringLiteral("1");
    Param.lPiraxe = QStringLiteral("0");
    Param.lBloqueoMesasAbiertas = 0;
    Param.lPitidoComandas = QStringLiteral("0");
    Param.lRestPelmok = QStringLiteral("0");
    Param.lAgrupaComandaCocina = QStringLiteral("0");
    Param.lNif = QStringLiteral("0");
}

} // namespace kuz::test
