#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace kuz::stats {
class ContextoListado;
}

namespace kuz::documents {

// The register window's three workbook options.
struct OpcionesRegistro
{
    QString pago = QStringLiteral("<< Todos >>"); // a payment method's name filters
    bool soloEfecTarj = false; // delivery notes left out
    bool sumaTips = false; // tips inside each total
};

// One document of ListFac as the register reads it.
struct DocumentoRegistro
{
    int Departamento = 0;
    QDate FechaHotel;
    int N_Tiquet = 0;
    int Albaran = 0;
    QString Habitacion;
    qint64 Comensales = 0;
    double Dto = 0;
    QVariant Tips; // as stored, Null kept
    qint64 cliente = 0;
    int fp[5] = {};
    platform::Importe impIva[5];
    platform::Importe baseImp;
    platform::Importe totalFra;
    platform::Importe totalFraIva;
    QString Descripcion;

    int numero() const { return N_Tiquet == 0 ? Albaran : N_Tiquet; }
    platform::Importe tips() const;
};

// A document's figures by its department's VAT figure f (DevuelveIva without percentage).
struct CifrasRegistro
{
    double tasa = 0; // the rate in per cent, two decimals: 10, 21, 4, 8
    platform::Importe base;
    platform::Importe iva;
    platform::Importe total; // base + VAT; tips never
};
// The text listing's figures: the discounted columns when there is a discount.
CifrasRegistro CifrasTexto(const DocumentoRegistro &d, double f);
// The workbook's: with a discount, VAT-included departments divide the payments' sum.
CifrasRegistro CifrasLibro(const DocumentoRegistro &d, double f);

// The documents of the selection's departments and business dates (and, for the workbook,
// of the options), in the register's order.
platform::Result<std::vector<DocumentoRegistro>> LeeDocumentosRegistro(
    stats::ContextoListado &contexto, const OpcionesRegistro *opciones);

// "Aceptar" of the register window: "REGISTRO TICKETS KUZ" on the screen or a printer, or
// the workbook for "<< Excel >>".
platform::Status ListadoRegistro(stats::ContextoListado &contexto, const OpcionesRegistro &op);
platform::Status ImprimeRegistro(stats::ContextoListado &contexto);
// The same, telling in `lecturasIva` how many departments' VAT figures it read.
platform::Status ImprimeRegistro(stats::ContextoListado &contexto, int *lecturasIva);
platform::Status ExportaRegistroExcel(stats::ContextoListado &contexto, const OpcionesRegistro &op);

} // namespace kuz::documents
