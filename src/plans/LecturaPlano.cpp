/*
 * Reads the rows of a plan and works out what each one shows. The two row readers differ in their
 * filter and share leeFilas; their result is then handed to EstadosPlano, which adds the picture
 * and the kitchen marker from the open tables and their lines. Table codes join the three sources,
 * and an empty code marks a decoration. A failed read returns its error and no partial list.
 */
#include "plans/LecturaPlano.h"

#include "plans/ImagenesPlano.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace kuz::plans {

using platform::Result;

namespace {

// leeFilas reads these columns by position, so a change of order here must be repeated there. The
// closing space separates the WHERE that is appended.
const QString kColumnas = QStringLiteral(
    "SELECT Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, NMesaPosX, NMesaPosY, "
    "CocinaPosX, CocinaPosY, Fondo, DptoOrigen FROM PlanningMesa ");

// The condition is pasted into the SQL, so it must be fixed text with a ? for each value, in the
// order of `valores`.
Result<std::vector<FilaPlano>> leeFilas(
    platform::Db &db, const QString &condicion, const QVariantList &valores)
{
    std::vector<FilaPlano> filas;
    const platform::Status st
        = db.visit(kColumnas + condicion + QStringLiteral(" ORDER BY FK_Plano, Mesa"), valores,
            [&](const platform::RowView &r) {
                FilaPlano f;
                f.departamento = r.value(0).toInt();
                f.plano = r.value(1).toString();
                f.mesa = r.value(2).toInt();
                f.numMesa = r.value(3).toString();
                f.forma = r.value(4).toInt();
                f.posX = r.value(5).toDouble();
                f.posY = r.value(6).toDouble();
                f.nMesaPosX = r.value(7).toDouble();
                f.nMesaPosY = r.value(8).toDouble();
                f.cocinaPosX = r.value(9).toDouble();
                f.cocinaPosY = r.value(10).toDouble();
                f.fondo = r.value(11).toString();
                f.dptoOrigen = r.value(12).toInt();
                filas.push_back(std::move(f));
                return true;
            });
    if (!st.ok())
        return Result<std::vector<FilaPlano>>::failureOf(st);
    return filas;
}

} // namespace

Result<std::vector<FilaPlano>> LeeFilasPlano(
    platform::Db &db, int departamento, const QString &plano)
{
    return leeFilas(
        db, QStringLiteral("WHERE Departamento = ? AND FK_Plano = ?"), { departamento, plano });
}

Result<std::vector<FilaPlano>> LeeFilasPredeterminado(
    platform::Db &db, int departamento, const QString &descripcion)
{
    return leeFilas(db,
        QStringLiteral("WHERE Departamento = ? AND Descripcion = ? AND Predeterminado <> 0"),
        { departamento, descripcion });
}

// Gives one element per row, in the order of `filas`. States and kitchen lines are gathered first
// into hash tables, so the number of queries depends on the departments and not on the tables
// drawn.
Result<std::vector<ElementoPlano>> EstadosPlano(
    platform::Db &db, const std::vector<FilaPlano> &filas, int dptoEstados, int dptoAmpliado)
{
    using Salida = Result<std::vector<ElementoPlano>>;
    // A code open in both departments takes the state it has in the first.
    QHash<QString, QString> estados;
    // The ORDER BY puts the rows of `dptoEstados` first and the contains() test keeps the first
    // one seen. With departments 3 and 7 and table T5 open in both, the state from 3 stays and
    // that from 7 is skipped.
    platform::Status st = db.visit(
        QStringLiteral("SELECT Mesa, Edo FROM MesasAbiertasP WHERE Departamento IN (?, ?) "
                       "ORDER BY CASE WHEN Departamento = ? THEN 0 ELSE 1 END"),
        { dptoEstados, dptoAmpliado, dptoEstados }, [&](const platform::RowView &r) {
            const QString mesa = r.value(0).toString();
            if (!estados.contains(mesa))
                estados.insert(mesa, r.value(1).toString());
            return true;
        });
    if (!st.ok())
        return Salida::failureOf(st);

    // The first line of each open table of the rows' departments (one, as a rule).
    QSet<int> departamentos;
    // A set, so that each department is queried once however many rows it has.
    for (const FilaPlano &f : filas)
        departamentos.insert(f.departamento);
    // Kept by department, because the same code can be open in two of them.
    QHash<int, QSet<QString>> enCocina;
    for (const int d : std::as_const(departamentos)) {
        QSet<QString> &mesas = enCocina[d];
        st = db.visit(
            QStringLiteral(
                "SELECT t.Mesa, t.lImpreso FROM TiraAbierta t JOIN (SELECT Mesa, "
                "MIN(Secuencia) AS Primera FROM TiraAbierta WHERE Departamento = ? GROUP BY "
                "Mesa) p ON p.Mesa = t.Mesa AND p.Primera = t.Secuencia WHERE t.Departamento = ?"),
            { d, d }, [&](const platform::RowView &r) {
                if (r.value(1).toInt() != 0)
                    mesas.insert(r.value(0).toString());
                return true;
            });
        if (!st.ok())
            return Salida::failureOf(st);
    }

    std::vector<ElementoPlano> elementos;
    elementos.reserve(filas.size());
    for (const FilaPlano &f : filas) {
        ElementoPlano e;
        e.fila = f;
        e.decoracion = f.numMesa.isEmpty();
        if (e.decoracion) {
            // A decoration's shape is already its picture number; it has no state and keeps cocina
            // false.
            e.imagen = f.forma;
        } else {
            const auto it = estados.constFind(f.numMesa);
            // A code missing from `estados` means a free table. One present with an empty text is
            // open, and takes the picture for other states.
            e.imagen = ImagenEstadoMesa(
                f.forma, it == estados.constEnd() ? std::nullopt : std::optional(*it));
            e.cocina = enCocina.value(f.departamento).contains(f.numMesa);
        }
        elementos.push_back(std::move(e));
    }
    return elementos;
}

// The department is fixed by the filter, so IdSala alone decides the order. A department without
// plans gives an empty list and no error.
Result<QStringList> SalasDepartamento(platform::Db &db, int departamento)
{
    QStringList salas;
    const platform::Status st = db.visit(
        QStringLiteral("SELECT Descripcion FROM PlanosDepartamentos WHERE IdDepartamento = ? "
                       "ORDER BY IdDepartamento, IdSala"),
        { departamento }, [&](const platform::RowView &r) {
            salas << r.value(0).toString();
            return true;
        });
    if (!st.ok())
        return Result<QStringList>::failureOf(st);
    return salas;
}

} // namespace kuz::plans
