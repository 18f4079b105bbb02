/*
 * Sums the lines of a closed Z into one total of units and amount per product marked for transfer,
 * and appends them as comma-separated lines to a text file named after the current day. The lines,
 * the department's code and the folder are all obtained before the file is touched, so a failure
 * in one of them returns with nothing appended.
 */
#include "closing/exportaciones/Traspaso.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "closing/exportaciones/LineasZ.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <map>
#include <utility>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<QString> CodTraspasoDepartamento(Db &db, int departamento)
{
    // Two scalar subqueries give one row whatever the tables hold: a department without a row
    // shows as a Null code, and the count tells that case from an empty table.
    auto r = db.first(QStringLiteral("SELECT (SELECT COUNT(*) FROM Departamentos), (SELECT "
                                     "CodTraspaso FROM Departamentos WHERE IdDepartamento = ?)"),
        { departamento });
    if (!r.ok())
        return data::falloLimpio<Result<QString>>(r);
    if (!r->has_value() || (*r)->value(0).toInt() == 0)
        return QString();
    const QString codigo = (*r)->value(1).toString().trimmed();
    bool numero = false;
    const double valor = codigo.toDouble(&numero);
    // The text itself is returned, not the parsed number, so "007" stays "007"; "A1", "-3" and a
    // blank code become "0".
    return numero && valor > 0 ? codigo : QStringLiteral("0");
}

namespace {

// A number in the general form, with a point whatever the terminal's decimal mark: another
// field's separator is the comma.
QString conPunto(const QString &texto)
{
    return QString(texto).replace(u',', u'.');
}

struct Producto
{
    double unidades = 0;
    Importe total;
};

} // namespace

Status GeneraFicheroTraspaso(Db &db, const ZCerrada &z)
{
    auto lectura = LeeLineasZ(db, z);
    if (!lectura.ok())
        return data::falloLimpio<Status>(lectura);
    // The map also sets the order of the file: by family, then by code.
    std::map<std::pair<int, int>, Producto> productos; // by family and code
    // The lines whose product, joined by family and code, is marked for the transfer.
    for (const FilaZ &f : (*lectura)->lineas) {
        const ProductoZ *marcado = ProductoUnido((*lectura)->productos, f.categoria, f.codigo);
        int traspaso = 0;
        if (!marcado || !EnteroDeClave(marcado->traspaso, traspaso) || traspaso != 1)
            continue;
        Producto &p = productos[{ f.categoria.toInt(), f.codigo.toInt() }];
        const double unidades = f.unidades.toDouble();
        QString error;
        const Importe importe = (*lectura)->importe(f.importe, error);
        if (!error.isEmpty())
            return Status::failure(error);
        // Each line is multiplied at its own price before it is added: 2 units at 1.50 and 1 at
        // 1.20 give 3 units and 4.20.
        p.unidades += unidades;
        p.total += importe.multiplica(unidades);
    }

    auto codigo = CodTraspasoDepartamento(db, z.departamento);
    if (!codigo.ok())
        return Status::failureOf(codigo);
    FicheroExportacion fichero;
    for (const auto &[clave, p] : productos)
        fichero.lineaSeparada({ QString::number(clave.second), QStringLiteral(" "), QString(),
                                  *codigo, conPunto(common::TextoDeValor(p.unidades)),
                                  conPunto(common::ImporteLlano(p.total)), QString() },
            u',');

    auto carpeta = CarpetaParametroExportacion(QStringLiteral("lFicheroTraspaso"));
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    // The name takes today's date, not the date of the Z, so a Z transferred after midnight goes
    // into the new day's file.
    return AnadeFicheroZ(db, z, QString::fromLatin1(kTipoTraspaso), fichero,
        *carpeta + Clock::today().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

} // namespace kuz::closing
