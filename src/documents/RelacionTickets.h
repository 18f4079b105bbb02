#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QHash>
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
    // The gross of its payment slots as charged, the tips' slot left out; 0 for a document
    // charged without slots.
    platform::Importe cobrado;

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
    platform::Importe descuento; // the lines' gross less the total, 0 when none
};
// The departments' VAT figures (DevuelveIva without percentage), each read once.
class FigurasIva
{
public:
    platform::Result<double> de(int departamento);
    int lecturas() const { return int(m_figuras.size()); }

private:
    QHash<int, double> m_figuras;
};

// A document's figures: what it was charged, split into base and VAT at its department's rate,
// and the discount that took its lines' gross there. A document without slots (charged before
// they were kept) has its lines' figures, the discounted columns when there is a percentage:
// the text listing's as it always was, and the workbook's, whose VAT-included departments
// divide the payments' sum.
CifrasRegistro CifrasTexto(const DocumentoRegistro &d, double f);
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
