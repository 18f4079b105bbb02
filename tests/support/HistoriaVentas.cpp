/*
 * Turns small descriptions of departments, products and sold lines into INSERT statements on the
 * tables behind the sales statistics. The public methods return the object, so a history is
 * written as a chain, and their inserts go through one function that reports a failed statement to
 * the running test. Closed and current-day lines share one builder, which differs in the target
 * table and in three extra columns. A product has to exist before a closed line that borrows its
 * text.
 */
#include "support/HistoriaVentas.h"

#include "platform/core/Importe.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kuz::test {

using platform::Importe;

namespace {

// An amount text as the column takes it; empty text is Null.
QVariant importe(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    const auto i = Importe::fromText(texto);
    // EXPECT does not stop the test: a text that is no amount is reported and the insert goes on
    // with Null.
    EXPECT_TRUE(i.ok()) << "no amount: " << texto.toStdString();
    return i.ok() ? i->toVariant() : QVariant();
}

QVariant textoONulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// For the combined article, where 0 means there is none. A real family or code 0 cannot be written
// through this; the line's own family and code are bound as they are and may be 0.
QVariant enteroONulo(int n)
{
    return n == 0 ? QVariant() : QVariant(n);
}

} // namespace

HistoriaVentas::HistoriaVentas(platform::Db &db)
    : m_db(db)
{ }

void HistoriaVentas::exec(const QString &sql, const QVariantList &valores)
{
    // A failure is recorded but does not throw or return early, so the rest of the chain still
    // runs and later statements may fail as a consequence of the first.
    const auto r = m_db.exec(sql, valores);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
}

HistoriaVentas &HistoriaVentas::departamento(
    int id, const QString &nombre, const QString &figura, const QString &moneda)
{
    const auto f = Importe::fromText(figura);
    EXPECT_TRUE(f.ok()) << "no VAT figure: " << figura.toStdString();
    const Importe uno = Importe::fromUnits(10000);
    // "1.10" is above 1: VAT is included, (1.10 - 1) x 100 stores 10 with IdCodIVA 1. "0.10"
    // stores 10 with IdCodIVA 0. The comparison is strict, so exactly "1" counts as VAT not
    // included and stores 100.
    const bool incluido = f.ok() && uno < *f;
    // The percentage: (figure - 1) x 100 with VAT in the prices, figure x 100 without.
    const Importe iva = f.ok() ? (incluido ? *f - uno : *f) * 100 : Importe();
    exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, "
                        "Moneda) VALUES (?, ?, ?, ?, ?)"),
        { id, nombre, iva.toDouble(), incluido ? 1 : 0, moneda });
    return *this;
}

HistoriaVentas &HistoriaVentas::familia(int id, const QString &descripcion, QVariant orden)
{
    exec(
        QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES (?, ?, ?)"),
        { id, descripcion, orden });
    return *this;
}

HistoriaVentas &HistoriaVentas::producto(int familia, int codigo, const QString &descripcion,
    int tipo, const QString &precio, const QString &coste)
{
    // The three shares are percentages of the price: food 100/0/0, drink 0/100/0, mixed 60/40/0,
    // other 0/0/100. Another `tipo` gets 0 in the three of them.
    exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                        "Por_Comida, Por_Bebida, Por_Otros, Precio, PrecioCoste) VALUES (?, ?, ?, "
                        "?, ?, ?, ?, ?, ?)"),
        { familia, codigo, descripcion, tipo,
            tipo == 0       ? 100
                : tipo == 2 ? 60
                            : 0,
            tipo == 1       ? 100
                : tipo == 2 ? 40
                            : 0,
            tipo == 3 ? 100 : 0, importe(precio), importe(coste) });
    return *this;
}

HistoriaVentas &HistoriaVentas::formaPago(
    int departamento, int id, const QString &descripcion, int tipo)
{
    exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                        "Tipo) VALUES (?, ?, ?, ?)"),
        { departamento, id, descripcion, tipo });
    return *this;
}

HistoriaVentas &HistoriaVentas::cerrada(const LineaVenta &l)
{
    return linea(l, true);
}

HistoriaVentas &HistoriaVentas::delDia(const LineaVenta &l)
{
    return linea(l, false);
}

HistoriaVentas &HistoriaVentas::linea(const LineaVenta &l, bool cerradaZ)
{
    // Reports a sixth payment but does not stop; the loop below leaves it out, so no column Fp5 is
    // named.
    EXPECT_LE(l.pagos.size(), 5) << "five payment slots at most";
    // Names and values are two parallel lists: a column added here needs its value at the same
    // position in `valores`, and the optional parts below append to both. "Desc" is quoted because
    // it is a reserved word in SQL.
    QStringList columnas { QStringLiteral("Departamento"), QStringLiteral("Categoria"),
        QStringLiteral("Codigo"), QStringLiteral("\"Desc\""), QStringLiteral("Unidades"),
        QStringLiteral("Importe"), QStringLiteral("Dto"), QStringLiteral("Fecha"),
        QStringLiteral("Hora"), QStringLiteral("Turno"), QStringLiteral("Tarifa"),
        QStringLiteral("Mesa"), QStringLiteral("N_Tiquet"), QStringLiteral("Albaran"),
        QStringLiteral("Camarero"), QStringLiteral("Habitacion"), QStringLiteral("Moneda"),
        QStringLiteral("CatCombinado"), QStringLiteral("CodCombinado"),
        QStringLiteral("DescCombinado"), QStringLiteral("ImporteCombinado"), QStringLiteral("Tips"),
        QStringLiteral("TipoCargo"), QStringLiteral("Hab0"), QStringLiteral("Nom0"),
        QStringLiteral("Fk_IdCliente"), QStringLiteral("AllInc"),
        QStringLiteral("TicketInvitacion"), QStringLiteral("Comensales") };
    QVariantList valores { l.departamento, l.familia, l.codigo, textoONulo(l.desc), l.unidades,
        importe(l.importe), l.dto, l.fecha, l.hora, textoONulo(l.turno), textoONulo(l.tarifa),
        l.mesa, l.nTiquet, l.albaran, l.camarero, l.habitacion, l.moneda,
        enteroONulo(l.catCombinado), enteroONulo(l.codCombinado), textoONulo(l.descCombinado),
        importe(l.importeCombinado), importe(l.tips), textoONulo(l.tipoCargo), textoONulo(l.hab0),
        textoONulo(l.nom0), l.cliente, l.allInc, l.ticketInvitacion, l.comensales };
    // The column is left out when not given, because binding Null would override its default.
    if (l.fpTips.isValid()) {
        columnas << QStringLiteral("FpTips");
        valores << l.fpTips;
    }
    for (int i = 0; i < l.pagos.size() && i < 5; ++i) {
        columnas << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i);
        valores << l.pagos.at(i).first << importe(l.pagos.at(i).second);
    }
    // Independent of the payments list and matched by position: { "", "1.10" } binds Null to
    // Imp0Iva and 1.10 to Imp1Iva.
    for (int i = 0; i < l.pagosIva.size() && i < 5; ++i) {
        columnas << QStringLiteral("Imp%1Iva").arg(i);
        valores << importe(l.pagosIva.at(i));
    }
    // A current-day line ignores `descripcion`, `fechaHotel` and `z`, since these columns are
    // written to TiraZ alone.
    if (cerradaZ) {
        QString descripcion = l.descripcion;
        if (descripcion.isEmpty()) {
            // The text is copied at this moment, so a product changed later does not alter lines
            // already written.
            const auto p = m_db.scalar(QStringLiteral("SELECT Descripcion FROM Productos WHERE "
                                                      "IdCategoria = ? AND IdProducto = ?"),
                { l.familia, l.codigo });
            EXPECT_TRUE(p.ok()) << p.error().toStdString();
            descripcion = p.ok() ? p->toString() : QString();
        }
        columnas << QStringLiteral("Descripcion") << QStringLiteral("FechaHotel")
                 << QStringLiteral("Z");
        valores << descripcion << (l.fechaHotel.isValid() ? l.fechaHotel : l.fecha) << l.z;
    }
    // One marker per column keeps the counts equal whatever was appended: 29 for a plain day line,
    // 36 for a closed one with two payments (29 + 4 + 3).
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(cerradaZ ? QStringLiteral("TiraZ") : QStringLiteral("Tira"),
                 columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
        valores);
    return *this;
}

} // namespace kuz::test
