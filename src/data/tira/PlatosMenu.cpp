/*
 * Keeps the working list of dishes picked for a menu line in TiraAbiertaMenu and later books it as
 * lines of the table. Rows go in with CargadoPlatoMenu = 0; that flag is the state the functions
 * share, since counting, removing and booking a dish all look for 0. Booking sets it to 1 and
 * leaves the row in place, so the list still holds the booked dishes and numbering goes on from
 * them. Removal and booking run in transactions, while an insert issues its reads and its write
 * straight on the connection.
 */
#include "data/tira/PlatosMenu.h"

#include "data/tira/Componentes.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"

#include <QSqlRecord>

namespace kuz::data {

using namespace platform;

Result<int> FilasPlatosTrabajo(Db &db, int departamento, const QString &mesa, qint64 idMenu)
{
    // There is no filter on CargadoPlatoMenu or EsMensaje, so booked dishes and message rows count
    // too. InsertaPlatoTrabajo relies on this to tell a list that was already started from a new
    // one.
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu WHERE "
                                      "Departamento = ? AND Mesa = ? AND ID = ?"),
        { departamento, mesa, idMenu });
    if (!r.ok())
        return Result<int>::failureOf(r);
    return r->toInt();
}

Result<int> CuentaPlatosTrabajo(
    Db &db, int departamento, const QString &mesa, qint64 idMenu, int orden)
{
    // Three dishes and two messages on course 2, with one of the dishes already booked, give 2.
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu WHERE "
                                      "Departamento = ? AND Mesa = ? AND ID = ? AND Orden = ? "
                                      "AND EsMensaje = 0 AND CargadoPlatoMenu = 0"),
        { departamento, mesa, idMenu, orden });
    if (!r.ok())
        return Result<int>::failureOf(r);
    return r->toInt();
}

Result<qint64> InsertaPlatoTrabajo(Db &db, const PeticionPlatoTrabajo &p)
{
    using R = Result<qint64>;
    // The count chooses between two ways of numbering the row and of finding its covers and state.
    auto filas = FilasPlatosTrabajo(db, p.departamento, p.mesa, p.idMenu);
    if (!filas.ok())
        return R::failureOf(filas);
    // Blank covers count as 1 and surrounding spaces are ignored, so " 4 " gives 4. The value
    // lasts only for the list's first row; later rows replace it with the menu line's covers.
    int comensales = p.comensales.trimmed().isEmpty() ? 1 : p.comensales.trimmed().toInt();
    QString edo = QStringLiteral("Abierta");
    int secuencia = 0;
    if (*filas > 0) {
        auto menu = db.first(
            QStringLiteral("SELECT Comensales, Edo FROM TiraAbierta WHERE ID = ?"), { p.idMenu });
        if (!menu.ok())
            return R::failureOf(menu);
        if (!menu->has_value())
            return R::failure(QStringLiteral("La línea del menú ya no existe"));
        // From the second row on, the menu line's covers win over those in the request, so the
        // list follows a change made on the table.
        comensales = menu->value().value(0).toInt();
        // A null state keeps "Abierta", the same default that CargaPlatosMenu applies when it
        // books.
        if (!menu->value().value(1).isNull())
            edo = menu->value().value(1).toString().trimmed();
        auto ultima = db.scalar(QStringLiteral("SELECT MAX(Secuencia) FROM TiraAbiertaMenu WHERE "
                                               "Departamento = ? AND Mesa = ? AND ID = ?"),
            { p.departamento, p.mesa, p.idMenu });
        if (!ultima.ok())
            return R::failureOf(ultima);
        // The maximum is used rather than the count because removed dishes leave gaps: rows 4, 5
        // and 7 give 8, where counting would give a number already used.
        secuencia = ultima->toInt() + 1;
    } else {
        // A new menu line is the table's last: its first dish follows it.
        auto lineas = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
            { p.departamento, p.mesa });
        if (!lineas.ok())
            return R::failureOf(lineas);
        // Three lines on the table give 4. An empty table gives 2, the same as a table with one
        // line, which keeps number 1 for the menu line itself.
        secuencia = lineas->toInt() == 0 ? 2 : lineas->toInt() + 1;
    }
    const QDateTime ahora = Clock::now();
    // Apostrophes are stored as slashes, so "Crema d'ou" becomes "Crema d/ou". The change is made
    // on a copy and the request keeps its text.
    const QString texto = QString(p.descripcion).replace(u'\'', u'/');
    const bool mensaje = p.esMensaje;
    // For a message row, the units, price and person of the request are ignored in favour of 1, 0
    // and 0, and NoImprimir is set along with EsMensaje. CargadoPlatoMenu is a literal 0, which is
    // what makes the row visible to the later booking.
    auto id = db.insertReturning(
        QStringLiteral(
            "INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Comensales, "
            "Categoria, Codigo, Camarero, Orden, Atributo, compuesto, \"Desc\", "
            "Unidades, Importe, Fecha, Hora, ID, Edo, nMesaOrden, Moneda, ID_Origen, "
            "NoImprimir, EsMensaje, CargadoPlatoMenu, Persona) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) RETURNING IDMenu"),
        { p.departamento, secuencia, p.mesa, comensales, p.categoria, p.producto, p.camarero,
            p.orden, p.atributo, texto.isEmpty() ? QVariant() : QVariant(texto),
            mensaje ? 1.0 : p.unidades, (mensaje ? Importe() : p.importe).toVariant(), ahora.date(),
            ahora.time(), p.idMenu, edo, ordenDeMesa(p.mesa), p.moneda, p.idOrigen, mensaje ? 1 : 0,
            mensaje ? 1 : 0, mensaje ? 0 : p.persona });
    if (!id.ok())
        return R::failureOf(id);
    return id->toLongLong();
}

Result<int> QuitaPlatoTrabajo(Db &db, qint64 idMenuFila)
{
    using R = Result<int>;
    Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    // The table and menu keys are read before the delete, because afterwards the row is gone and
    // its messages could no longer be found.
    auto fila = db.first(QStringLiteral("SELECT Departamento, Mesa, ID FROM TiraAbiertaMenu "
                                        "WHERE IDMenu = ?"),
        { idMenuFila });
    if (!fila.ok())
        return R::failureOf(fila);
    // The condition on CargadoPlatoMenu sits in the delete itself, so a dish booked after the read
    // above is still left alone.
    auto quitadas = db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu WHERE IDMenu = ? AND "
                                           "CargadoPlatoMenu = 0"),
        { idMenuFila });
    if (!quitadas.ok())
        return R::failureOf(quitadas);
    // Leaving here without a commit loses nothing, since the delete removed no row.
    if (*quitadas == 0 || !fila->has_value())
        return 0;
    const QSqlRecord &f = fila->value();
    // Messages are matched by ID_Origen against the menu line's ID, so a message row has to be
    // inserted with that ID as its idOrigen to be removed here.
    auto mensajes = db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu WHERE Departamento = ? "
                                           "AND Mesa = ? AND ID_Origen = ? AND EsMensaje = 1"),
        { f.value(0), f.value(1), f.value(2) });
    if (!mensajes.ok())
        return R::failureOf(mensajes);
    auto fin = t.commit();
    if (!fin.ok())
        return R::failure(fin.error());
    // Only the dish row is counted; the messages deleted with it are not.
    return *quitadas;
}

Result<int> CargaPlatosMenu(
    Db &db, int departamento, const QString &mesa, qint64 idMenu, const QString &idKuz)
{
    using R = Result<int>;
    // Inside the caller's step (the table's hold) when one is open.
    platform::JoinedTransaction t(db, QStringLiteral("carga_platos_menu"));
    if (!t.active())
        return R::failure(t.error());
    // Ticket, room and state are read once and given to every line booked below, so one booking
    // cannot mix two states of the menu line.
    auto menu
        = db.first(QStringLiteral("SELECT N_Tiquet, Habitacion, Edo FROM TiraAbierta WHERE ID = ?"),
            { idMenu });
    if (!menu.ok())
        return R::failureOf(menu);
    if (!menu->has_value())
        return R::failure(QStringLiteral("La línea del menú ya no existe"));
    const int tiquet = menu->value().value(0).toInt();
    const QVariant habitacion = habitacionDeReferencia(menu->value().value(1));
    // The ticket and the state go together: a dish added to a printed bill is on it.
    const QString edo = menu->value().value(2).isNull()
        ? QStringLiteral("Abierta")
        : menu->value().value(2).toString().trimmed();

    // This is only the list of candidates. Whether a row is really booked is decided one by one by
    // the update in the loop. The order by number makes the dishes reach the table in the order
    // they were picked.
    auto filas = db.query(
        QStringLiteral("SELECT IDMenu, Secuencia, Comensales, Categoria, Codigo, Camarero, Orden, "
                       "Atributo, compuesto, \"Desc\", Unidades, Importe, Fecha, Hora, "
                       "Moneda, ID_Origen, NoImprimir, EsMensaje, Persona FROM TiraAbiertaMenu "
                       "WHERE Departamento = ? AND Mesa = ? AND ID = ? AND CargadoPlatoMenu = 0 "
                       "ORDER BY Secuencia, IDMenu"),
        { departamento, mesa, idMenu });
    if (!filas.ok())
        return R::failureOf(filas);
    int lineas = 0;
    for (const QSqlRecord &f : *filas) {
        const qint64 clave = f.value(0).toLongLong();
        // Taking the row first: a terminal accepting the same menu at once waits here and
        // then finds it booked.
        auto tomada = db.exec(QStringLiteral("UPDATE TiraAbiertaMenu SET CargadoPlatoMenu = 1 "
                                             "WHERE IDMenu = ? AND CargadoPlatoMenu = 0"),
            { clave });
        if (!tomada.ok())
            return R::failureOf(tomada);
        // Another terminal booked this row after the list was read, so it gets no second line and
        // is not counted.
        if (*tomada == 0)
            continue;
        LineaTira l;
        l.departamento = departamento;
        l.mesa = mesa;
        l.comensales = f.value(2).toInt();
        l.categoria = f.value(3).toInt();
        l.codigo = f.value(4).toInt();
        l.nTiquet = tiquet;
        l.camarero = f.value(5).toInt();
        l.orden = f.value(6).toInt();
        l.atributo = f.value(7).toString();
        l.compuesto = f.value(8).toInt();
        l.desc = f.value(9).isNull() ? QVariant() : QVariant(f.value(9).toString());
        l.unidades = f.value(10).toDouble();
        l.importe = Importe::fromVariant(f.value(11)).valueOr(Importe());
        l.fecha = f.value(12).toDate();
        l.hora = f.value(13).toTime();
        l.habitacion = habitacion;
        l.edo = edo;
        l.idKuz = idKuz;
        l.moneda = f.value(14).toString();
        l.nMesaOrden = ordenDeMesa(mesa);
        l.idOrigen = f.value(15).toInt();
        l.noImprimir = f.value(16).toInt();
        l.esMensaje = f.value(17).toInt();
        l.persona = f.value(18).toInt();
        // The row's number is a request, not a guarantee: the line may come back with another one
        // if the table has moved on since the dish was picked.
        auto linea = insertOpenLine(db, l, f.value(1).toInt(), ListaReserva::PlatoMenu);
        if (!linea.ok())
            return R::failureOf(linea);
        // Keeps the working row and its line under one number: a row picked as 4 whose line was
        // booked as 6 is rewritten to 6.
        if (linea->secuencia != f.value(1).toInt()) {
            auto numero = db.exec(
                QStringLiteral("UPDATE TiraAbiertaMenu SET Secuencia = ? WHERE IDMenu = ?"),
                { linea->secuencia, clave });
            if (!numero.ok())
                return R::failureOf(numero);
        }
        ++lineas;
    }
    // Until this commit the marks and the lines are both provisional, so each early return above
    // drops them together.
    auto fin = t.commit();
    if (!fin.ok())
        return R::failure(fin.error());
    return lineas;
}

} // namespace kuz::data
