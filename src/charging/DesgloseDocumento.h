#pragma once

#include "charging/DesgloseCobro.h"
#include "data/tira/ClaveDocumento.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
} // namespace kuz::platform

// A closed document's payments in the charge state: its lines as a source of the totals, and
// the load of the panel that shows and corrects them.
namespace kuz::charging {

using data::ClaveDocumento;

// The lines of a closed document (Tira) joined with their products, in booking order, read
// afresh in one query by every call.
class LineasDocumento : public FuenteLineas
{
public:
    LineasDocumento(platform::Db &db, ClaveDocumento clave);
    Result<std::vector<LineaCobro>> lineas() override;
    const ClaveDocumento &clave() const { return m_clave; }
    platform::Db &db() const { return m_db; }

private:
    platform::Db &m_db;
    ClaveDocumento m_clave;
};

// What the panel shows of a document beside its figures.
struct DocumentoCargado
{
    bool hayLineas = false; // no line: the panel stays empty
    QString mesa;
    int comensales = 0; // cPaxs
    int albaran = 0; // txtAlbaran
    int cliente = 0; // txtCliente
    QString chequeRegalo; // txtChequeRegalo
    bool descuentoClub = false; // lTavon ticked, where the terminal shows the check box
    // The stored tips row's refusals, in the order they were raised (caption "Error").
    QStringList avisos;
};

// The empty panel: every row without method, amount, room, name or tips, rows 1 to 4 closed,
// row 0 open, and a total of 0. Base, tips and discounts are left as they are.
void LimpiaDesglose(DesgloseCobro &d);

// The document of a list row into the panel: its payment rows, tips, discounts and total from
// the first of its lines, the tips row checked as a click on it is. `totalFila` is the row's
// Total, shown for a document whose slots add up to 0 and in a row paid by FormadePago alone.
// Amounts are those the panel shows, to cents.
Result<DocumentoCargado> CargaDocumento(
    platform::Db &db, const ClaveDocumento &clave, Importe totalFila, DesgloseCobro &d);

// Row `fila` to carry the tips: refused without tips (silently), when its amount is above 0 and
// below the tips, or when it is an invitation; the refusals' notices come back in order.
Result<QStringList> MarcaFilaTips(DesgloseCobro &d, int fila, int departamento);

// The covers of a closed document changed to `comensales`: its lines by the document key in one
// statement, and the "MODIFICACION PAX MESA CERRADA" log row (table of its last line, the
// document's number) in the same transaction. Without a document only the log row is written,
// with an empty table and number 0.
Status ModificaComensales(platform::Db &db, const std::optional<ClaveDocumento> &clave,
    int comensales, int departamento, int camarero);

} // namespace kuz::charging
