/*
 * Replaces a plan's rows in PlanningMesa with the elements of a request and returns the number
 * taken from the save counter. GrabaPlanoMesas opens and commits the transaction around
 * EscribePlanoMesas, which does the writing and can also run inside a transaction of its caller.
 * The writing keeps a fixed order: counter row, prefix and department name, delete, inserts, and
 * last the default mark. Table codes are built on saving as prefix plus number, and an inverse
 * helper splits them again.
 */
#include "plans/GrabaPlanoMesas.h"

namespace kuz::plans {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Transaction;

namespace {

// PlanningMesa.NumMesa's width.
constexpr int kLargoCodigo = 20;

// A template so that results of different value types can pass through; it uses error() and
// nothing else.
template <typename R> Result<int> falla(const R &r)
{
    return Result<int>::failure(QStringLiteral("No se ha podido grabar el plano: ") + r.error());
}

} // namespace

QString CodigoMesaPlano(const QString &prefijo, const QString &numero)
{
    return prefijo + numero;
}

// Undoes CodigoMesaPlano for the same prefix: "T" and "T12" give "12". One prefix is removed, so
// "TT5" gives "T5", and "B3" comes back unchanged.
QString NumeroMesaPlano(const QString &prefijo, const QString &codigo)
{
    if (!prefijo.isEmpty() && codigo.startsWith(prefijo))
        return codigo.mid(prefijo.size());
    return codigo;
}

Result<QString> PrefijoPlano(Db &db, int departamento, const QString &plano)
{
    // If several rows carry the plan's name, the lowest IdSala decides, so that repeated saves
    // build the same codes.
    auto r = db.scalar(QStringLiteral("SELECT CaracterMesa FROM PlanosDepartamentos WHERE "
                                      "IdDepartamento = ? AND Descripcion = ? ORDER BY IdSala "
                                      "LIMIT 1"),
        { departamento, plano });
    if (!r.ok())
        return Result<QString>::failureOf(r);
    return r->toString().trimmed();
}

Result<int> GrabaPlanoMesas(Db &db, const PeticionGrabaPlano &p)
{
    Transaction tx(db);
    if (!tx.active())
        return Result<int>::failure(
            QStringLiteral("No se ha podido grabar el plano: ") + tx.error());
    const auto numero = EscribePlanoMesas(db, p);
    // Returned as it is: the failures of EscribePlanoMesas already begin with the common text, and
    // falla would put it there twice.
    if (!numero.ok())
        return numero;
    if (const auto hecho = tx.commit(); !hecho.ok())
        return falla(hecho);
    return numero;
}

Result<int> EscribePlanoMesas(Db &db, const PeticionGrabaPlano &p)
{

    // The counter row first: a second save of the plan waits here until this one ends, and then
    // deletes this one's rows, so the last save wins whole. Read and raised in one statement.
    int numero = 0;
    // A save without elements takes no number and returns 0. With elements, a counter of 41
    // becomes 42 and a NULL one becomes 1.
    if (!p.elementos.empty()) {
        auto r = db.first(QStringLiteral(
            "UPDATE Configuracion SET PlanningMesas = COALESCE(PlanningMesas, 0) + 1 "
            "WHERE ID = (SELECT MIN(ID) FROM Configuracion) RETURNING PlanningMesas"));
        if (!r.ok())
            return falla(r);
        if (!r.value())
            return Result<int>::failure(
                QStringLiteral("No se ha podido grabar el plano: falta la fila de Configuracion."));
        numero = r.value()->value(0).toInt();
    } else if (db.engine() == Engine::PostgreSQL) {
        // SQLite's write transaction already holds the whole database.
        auto r = db.query(QStringLiteral("SELECT PlanningMesas FROM Configuracion WHERE ID = "
                                         "(SELECT MIN(ID) FROM Configuracion) FOR UPDATE"));
        if (!r.ok())
            return falla(r);
    }

    const auto prefijo = PrefijoPlano(db, p.departamento, p.plano);
    if (!prefijo.ok())
        return falla(prefijo);
    // Copied onto each row, where LeeFilasPredeterminado compares it with the description it is
    // given.
    auto descripcion = db.scalar(
        QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = ?"),
        { p.departamento });
    if (!descripcion.ok())
        return falla(descripcion);

    // The old rows go before the inserts, so elements taken off the plan disappear too. From here
    // on a failure leaves the work half done, and the transaction must not be committed.
    auto borra = db.exec(
        QStringLiteral("DELETE FROM PlanningMesa WHERE Departamento = ? AND FK_Plano = ?"),
        { p.departamento, p.plano });
    if (!borra.ok())
        return falla(borra);

    for (const ElementoGrabado &e : p.elementos) {
        const QString codigo = e.decoracion ? QString() : CodigoMesaPlano(*prefijo, e.numero);
        // The prefix counts: with one of 3 characters the number may have 17. A code of 20 passes,
        // one of 21 ends the save.
        if (codigo.size() > kLargoCodigo)
            return Result<int>::failure(
                QStringLiteral("No se ha podido grabar el plano: el código de la mesa %1 tiene "
                               "más de %2 caracteres.")
                    .arg(codigo)
                    .arg(kLargoCodigo));
        const QPointF cocina = e.cocina.value_or(QPointF());
        // Values are bound by position: the picture goes in as Y, X, but the label and the marker
        // as X, Y. The code fills both NumMesa and NumMesaDpto.
        auto r
            = db.exec(QStringLiteral("INSERT INTO PlanningMesa (Configuracion, Mesa, PosY, PosX, "
                                     "Imagen, Departamento, Descripcion, NumMesa, NMesaPosX, "
                                     "NMesaPosY, CocinaPosX, CocinaPosY, Fondo, FK_Plano, "
                                     "Predeterminado, NumMesaDpto) VALUES (?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { numero, e.indice, e.imagen.y(), e.imagen.x(), e.forma, p.departamento,
                    descripcion->toString(), codigo, e.etiqueta.x(), e.etiqueta.y(), cocina.x(),
                    cocina.y(), p.fondo, p.plano, p.predeterminado ? 1 : 0, codigo });
        if (!r.ok())
            return falla(r);
    }

    // One default per department: two would be drawn on one surface by the live view.
    if (p.predeterminado) {
        // The plan just written is left out by its name, so its new rows keep the 1 inserted
        // above.
        auto r = db.exec(QStringLiteral("UPDATE PlanningMesa SET Predeterminado = 0 WHERE "
                                        "Departamento = ? AND FK_Plano <> ? AND Predeterminado "
                                        "<> 0"),
            { p.departamento, p.plano });
        if (!r.ok())
            return falla(r);
    }

    return numero;
}

} // namespace kuz::plans
