#include "data/tira/Componentes.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::data {

using namespace platform;

QVariant habitacionDeReferencia(const QVariant &habitacion)
{
    const QString texto = habitacion.toString().trimmed();
    if (habitacion.isNull() || texto.isEmpty() || texto.compare(u"Null", Qt::CaseInsensitive) == 0)
        return QVariant();
    return texto;
}

int OrdenPorDecenas(int orden)
{
    if (orden >= 0 && orden < 40)
        return orden / 10 + 1;
    return orden;
}

namespace {

const char *consultaLista(ListaComponentes lista)
{
    switch (lista) {
    case ListaComponentes::Combo:
        return "SELECT Categoria, Codigo, Orden, Unidades, CogerUnidadAuto, Descripcion FROM "
               "Combos WHERE IdCategoria = ? AND IdProducto = ? ORDER BY Orden, ID";
    case ListaComponentes::Atributos:
        return "SELECT Categoria, Codigo, Orden, Unidades, CogerUnidadAuto, Descripcion FROM "
               "Atributos WHERE IdCategoria = ? AND IdProducto = ? ORDER BY Orden, IdCodAtributo, "
               "ID";
    }
    return nullptr;
}

} // namespace

Result<ComponentesInsertados> InsertaComponentes(
    Db &db, ListaComponentes lista, int idCategoria, int idProducto, const PeticionComponentes &p)
{
    using R = Result<ComponentesInsertados>;
    auto filas = db.query(QString::fromLatin1(consultaLista(lista)), { idCategoria, idProducto });
    if (!filas.ok())
        return R::failure(filas.error());
    ComponentesInsertados hecho;
    if (filas->isEmpty())
        return hecho;

    // The units of the line booked just before: the product's own line first.
    auto producto = db.scalar(
        QStringLiteral("SELECT Unidades FROM TiraAbierta WHERE ID = ?"), { p.idLineaProducto });
    if (!producto.ok())
        return R::failure(producto.error());
    double anteriores = producto->isNull() ? 1.0 : producto->toDouble();

    const int comensalesTecleados
        = p.comensales.trimmed().isEmpty() ? 1 : p.comensales.trimmed().toInt();
    // The table as it stands before the first component; each component then follows the one
    // before it, or the service-charge line that stays the table's last.
    auto total = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { p.departamento, p.mesa });
    if (!total.ok())
        return R::failure(total.error());
    auto ultima = db.first(
        QStringLiteral("SELECT Comensales, N_Tiquet, Edo, IDKuz, Secuencia FROM TiraAbierta "
                       "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia DESC"),
        { p.departamento, p.mesa });
    if (!ultima.ok())
        return R::failure(ultima.error());
    // The product's own line is there already, even when the count missed it.
    int filasMesa = qMax(total->toInt(), 1);
    bool hayUltima = ultima->has_value();
    const bool ultimaServicio = hayUltima && ultima->value().value(4).toInt() == kSecuenciaServicio;
    int comensalesUltima = hayUltima ? ultima->value().value(0).toInt() : 0;
    int tiquetUltima = hayUltima ? ultima->value().value(1).toInt() : 0;
    QString edoUltima = hayUltima && !ultima->value().value(2).isNull()
        ? ultima->value().value(2).toString().trimmed()
        : QStringLiteral("Abierta");
    const QString idKuzUltima
        = hayUltima ? ultima->value().value(3).toString().trimmed() : QString();

    bool primera = true;
    for (const QSqlRecord &fila : *filas) {
        LineaTira l;
        l.departamento = p.departamento;
        l.mesa = p.mesa;
        l.camarero = p.camarero;
        l.comensales = comensalesTecleados;
        l.nTiquet = 0;
        l.edo = QStringLiteral("Abierta");
        const int secuencia = filasMesa + 1;
        const bool delTecleo = primera && p.sinLineasAntes;
        if (!delTecleo && hayUltima) {
            l.comensales = comensalesUltima;
            l.nTiquet = tiquetUltima;
            l.edo = edoUltima;
        }
        primera = false;

        // The terminal's own identifier; a terminal without one writes the table's last one.
        QString idKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString()).trimmed();
        if (idKuz.isEmpty())
            idKuz = idKuzUltima;
        terminal::cIDKuz = idKuz;
        l.idKuz = idKuz;

        l.categoria = fila.value(0).toInt();
        l.codigo = fila.value(1).toInt();
        l.orden = OrdenPorDecenas(fila.value(2).toInt());
        const bool propias = fila.value(4).toInt() != 0;
        l.unidades = propias ? fila.value(3).toDouble() : anteriores;
        anteriores = l.unidades;
        l.atributo = p.atributo;
        l.compuesto = 0;
        if (lista == ListaComponentes::Atributos) {
            hecho.descLibre = u'*' + fila.value(5).toString() + u'*';
            l.desc = hecho.descLibre;
            l.habitacion = QVariant();
        } else {
            hecho.descLibre = QStringLiteral("Null");
            l.desc = QVariant();
            l.habitacion = QString();
        }
        l.importe = Importe();
        const QDateTime ahora = Clock::now();
        l.fecha = ahora.date();
        l.hora = ahora.time();
        l.moneda = p.moneda;
        l.tarifa = QStringLiteral("N");
        l.nMesaOrden = ordenDeMesa(p.mesa);
        l.tipoCargo = QStringLiteral("A");
        auto nueva = insertOpenLine(db, l, secuencia, ListaReserva::Componente);
        if (!nueva.ok())
            return R::failure(nueva.error());
        ++hecho.lineas;
        hecho.idKuz = idKuz;
        ++filasMesa;
        if (!ultimaServicio) {
            hayUltima = true;
            comensalesUltima = l.comensales;
            tiquetUltima = l.nTiquet;
            edoUltima = l.edo;
        }
    }
    return hecho;
}

namespace {

Result<LineaInsertada> insertaPlato(Db &db, const PeticionPlatoMenu &p)
{
    using R = Result<LineaInsertada>;
    LineaTira l;
    l.departamento = p.departamento;
    l.mesa = p.mesa;
    l.camarero = p.camarero;
    l.comensales = p.comensales.trimmed().isEmpty() ? 1 : p.comensales.trimmed().toInt();
    l.nTiquet = 0;
    l.edo = QStringLiteral("Abierta");
    l.habitacion = QVariant();
    int secuencia = 2;
    if (!p.sinLineas) {
        static const QString columnas
            = QStringLiteral("SELECT Comensales, N_Tiquet, Edo, Habitacion, Secuencia FROM "
                             "TiraAbierta WHERE ");
        auto referencia = p.trasLineaActual
            ? db.first(columnas + QStringLiteral("ID = ?"), { p.idLineaActual })
            : db.first(
                columnas + QStringLiteral("Departamento = ? AND Mesa = ? ORDER BY Secuencia DESC"),
                { p.departamento, p.mesa });
        if (!referencia.ok())
            return R::failure(referencia.error());
        if (!referencia->has_value())
            return R::failure(QStringLiteral("La línea ya no existe"));
        const QSqlRecord &f = referencia->value();
        if (p.trasLineaActual) {
            secuencia = f.value(4).toInt() + 1;
        } else {
            auto total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                                  "Departamento = ? AND Mesa = ?"),
                { p.departamento, p.mesa });
            if (!total.ok())
                return R::failure(total.error());
            secuencia = total->toInt() + 1;
        }
        l.comensales = f.value(0).toInt();
        l.nTiquet = f.value(1).toInt();
        if (!f.value(2).isNull())
            l.edo = f.value(2).toString().trimmed();
        l.habitacion = habitacionDeReferencia(f.value(3));
    }
    l.categoria = p.categoria;
    l.codigo = p.producto;
    l.orden = p.orden;
    l.atributo = QString();
    l.desc = QString(p.descripcion).replace(u'\'', u'/');
    l.unidades = p.unidades;
    l.importe = p.importe;
    const QDateTime ahora = Clock::now();
    l.fecha = ahora.date();
    l.hora = ahora.time();
    l.idKuz = idKuzLinea();
    l.moneda = p.moneda;
    l.tarifa = QStringLiteral("N");
    l.nMesaOrden = ordenDeMesa(p.mesa);
    l.tipoCargo = QStringLiteral("A");
    l.noImprimir = 1;
    l.esMensaje = 1;
    l.idOrigen = int(p.idOrigen);
    l.persona = p.persona;
    return insertOpenLine(db, l, secuencia, ListaReserva::PlatoMenu);
}

} // namespace

Result<LineaInsertada> InsertaPlatoMenu(Db &db, const PeticionPlatoMenu &p)
{
    using R = Result<LineaInsertada>;
    if (!p.limitePlatos)
        return insertaPlato(db, p);
    // Inside the caller's step (the table's hold) when one is open.
    platform::JoinedTransaction t(db, QStringLiteral("plato_menu"));
    if (!t.active())
        return R::failure(t.error());
    // Writing the menu line first takes its lock: a second terminal counts after this one's
    // dish is in.
    auto menu = db.exec(QStringLiteral("UPDATE TiraAbierta SET ID_Origen = ID_Origen WHERE ID = ?"),
        { p.idOrigen });
    if (!menu.ok())
        return R::failureOf(menu);
    if (*menu == 0)
        return R::failure(QStringLiteral("La línea ya no existe"));
    auto platos
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta t INNER JOIN Productos p "
                                   "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo "
                                   "WHERE t.ID_Origen = ? AND p.EsPlatoMenu <> 0"),
            { p.idOrigen });
    if (!platos.ok())
        return R::failureOf(platos);
    if (*p.limitePlatos < platos->toInt() + 1)
        return LineaInsertada {};
    auto linea = insertaPlato(db, p);
    if (!linea.ok())
        return linea;
    auto fin = t.commit();
    if (!fin.ok())
        return R::failure(fin.error());
    return linea;
}

} // namespace kuz::data
