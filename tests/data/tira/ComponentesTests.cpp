// The lines an automatic combo or a product's attribute set books after the product's own
// line: their numbers, covers, ticket, state, courses and units.
#include "data/tira/Componentes.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Clock;

namespace {

TEST(OrdenPorDecenas, MapsTheOrderByItsTens)
{
    const std::pair<int, int> casos[] = { { 0, 1 }, { 5, 1 }, { 9, 1 }, { 10, 2 }, { 12, 2 },
        { 27, 3 }, { 35, 4 }, { 39, 4 }, { 40, 40 }, { 55, 55 }, { -1, -1 } };
    for (const auto &[orden, curso] : casos)
        EXPECT_EQ(OrdenPorDecenas(orden), curso) << orden;
}

class Componentes : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2024, 5, 10), QTime(13, 15, 0)));
        test::writeIni("[Orbanza]\r\nIDKuz=B\r\n");
        sql(QStringLiteral(
            "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, "
            "Descripcion, Orden, Unidades, CogerUnidadAuto) VALUES "
            "(3, 50, 1, 2, 61, 'Ensalada', 5, 1, 1), (3, 50, 1, 2, 62, 'Filete', 12, 1, 0), "
            "(3, 50, 1, 2, 63, 'Flan', 27, 1, 0), (3, 51, 1, 2, 64, 'Café', 35, 1, 0), "
            "(3, 51, 1, 2, 65, 'Chupito', 40, 3, 0);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, Orden, Unidades, CogerUnidadAuto) VALUES "
            "(2, 13, 1, 2, 70, 'Patatas', 0, 1, 0), (2, 13, 0, 2, 71, 'Al punto', 0, 1, 0)"));
    }

    void TearDown() override
    {
        Clock::reset();
        DbTest::TearDown();
    }

    // The product's own line, as the booking wrote it; its ID.
    qint64 producto(const QString &mesa, int secuencia, double unidades, int comensales = 2,
        int tiquet = 0, const QString &edo = QStringLiteral("Abierta"))
    {
        auto id = db().insertReturning(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, IDKuz, "
                           "Camarero) VALUES (1, ?, ?, ?, 3, 50, ?, 14, ?, ?, 'Z', 2) "
                           "RETURNING ID"),
            { mesa, secuencia, comensales, unidades, edo, tiquet });
        EXPECT_TRUE(id.ok()) << id.error().toStdString();
        return id.ok() ? id->toLongLong() : 0;
    }

    PeticionComponentes peticion(const QString &mesa, qint64 id)
    {
        PeticionComponentes p;
        p.departamento = 1;
        p.mesa = mesa;
        p.camarero = 2;
        p.moneda = QStringLiteral("EUR");
        p.idLineaProducto = id;
        return p;
    }

    // Secuencia|Codigo|Comensales|N_Tiquet|Edo|Orden|Unidades|Importe|Tarifa|Desc|Habitacion|
    // nMesaOrden|IDKuz of the lines after `desde`.
    QStringList componentes(const QString &mesa, int desde)
    {
        auto r = db().query(
            QStringLiteral("SELECT Secuencia, Codigo, Comensales, N_Tiquet, Edo, Orden, Unidades, "
                           "Importe, Tarifa, \"Desc\", Habitacion, nMesaOrden, IDKuz FROM "
                           "TiraAbierta WHERE Mesa = ? AND Secuencia > ? AND Secuencia <> 99 "
                           "ORDER BY Secuencia"),
            { mesa, desde });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i)
                c << (f.value(i).isNull() ? QStringLiteral("-")
                        : i == 7          ? QString::number(f.value(i).toDouble())
                                          : f.value(i).toString().trimmed());
            out << c.join(u'|');
        }
        return out;
    }
};

// The combo's cases: an empty table booked from the search (the grid still empty), a table of
// five lines, a printed table with its service-charge line, a table code that is not a number.
TEST_P(Componentes, AComboBooksItsComponentsAfterTheProductsLine)
{
    struct Caso
    {
        const char *mesa;
        int lineasAntes;
        bool servicio;
        bool sinLineas;
        const char *comensales;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "12", 0, false, true, "",
            { "2|61|1|0|Abierta|1|1|0|N|-||12|B", "3|62|1|0|Abierta|2|1|0|N|-||12|B",
                "4|63|1|0|Abierta|3|1|0|N|-||12|B" } },
        { "13", 5, false, false, "4",
            { "7|61|2|0|Abierta|1|1|0|N|-||13|B", "8|62|2|0|Abierta|2|1|0|N|-||13|B",
                "9|63|2|0|Abierta|3|1|0|N|-||13|B" } },
        // The covers, ticket and state of the service line (the table's last), the units of
        // the line booked just before, never the service line's covers.
        { "14", 2, true, false, "",
            { "5|61|3|7|Pendiente|1|1|0|N|-||14|B", "6|62|3|7|Pendiente|2|1|0|N|-||14|B",
                "7|63|3|7|Pendiente|3|1|0|N|-||14|B" } },
        { "T4", 0, false, false, "",
            { "2|61|2|0|Abierta|1|1|0|N|-||0|B", "3|62|2|0|Abierta|2|1|0|N|-||0|B",
                "4|63|2|0|Abierta|3|1|0|N|-||0|B" } },
    };
    for (const Caso &c : casos) {
        const QString mesa = QString::fromLatin1(c.mesa);
        for (int i = 1; i <= c.lineasAntes; ++i)
            producto(mesa, i, 1, 2, c.servicio ? 7 : 0,
                c.servicio ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"));
        if (c.servicio)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, "
                               "IDKuz) VALUES (1, '%1', 99, 3, 9, 1, 3, 1.2, 'Pendiente', 7, 'Z')")
                    .arg(mesa));
        const qint64 id = producto(mesa, c.lineasAntes + 1, 1, 2, c.servicio ? 7 : 0,
            c.servicio ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"));
        PeticionComponentes p = peticion(mesa, id);
        p.sinLineasAntes = c.sinLineas;
        p.comensales = QString::fromLatin1(c.comensales);
        auto r = InsertaComponentes(db(), ListaComponentes::Combo, 3, 50, p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->lineas, 3);
        EXPECT_EQ(r->descLibre, QStringLiteral("Null"));
        EXPECT_EQ(componentes(mesa, c.lineasAntes + 1), c.esperado) << c.mesa;
    }
}

// Units: a row with its own units takes them; the next takes the component's before it, not
// the product's; a row with its own units again takes them. The courses by tens.
TEST_P(Componentes, UnitsFollowTheLineBookedJustBefore)
{
    const qint64 id = producto(QStringLiteral("20"), 1, 2);
    ASSERT_TRUE(
        InsertaComponentes(db(), ListaComponentes::Combo, 3, 50, peticion(QStringLiteral("20"), id))
            .ok());
    const qint64 otro = producto(QStringLiteral("21"), 1, 2);
    ASSERT_TRUE(InsertaComponentes(
        db(), ListaComponentes::Combo, 3, 51, peticion(QStringLiteral("21"), otro))
                    .ok());
    auto unidades = [this](const QString &mesa) {
        QStringList u;
        for (const QString &l : componentes(mesa, 1))
            u << l.section(u'|', 5, 6);
        return u;
    };
    EXPECT_EQ(unidades(QStringLiteral("20")),
        (QStringList { QStringLiteral("1|1"), QStringLiteral("2|1"), QStringLiteral("3|1") }));
    EXPECT_EQ(unidades(QStringLiteral("21")),
        (QStringList { QStringLiteral("4|2"), QStringLiteral("40|2") }));
}

// The attribute set: "*" + description + "*", no room, in its order; a terminal without its
// own identifier writes the table's last one. A product without rows books nothing.
TEST_P(Componentes, AttributesCarryTheirDescriptionAndAProductWithoutRowsNothing)
{
    test::writeIni("[Orbanza]\r\n");
    const qint64 id = producto(QStringLiteral("30"), 1, 1);
    auto r = InsertaComponentes(
        db(), ListaComponentes::Atributos, 2, 13, peticion(QStringLiteral("30"), id));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->descLibre, QStringLiteral("*Patatas*"));
    EXPECT_EQ(r->idKuz, QStringLiteral("Z"));
    EXPECT_EQ(cIDKuz, QStringLiteral("Z"));
    EXPECT_EQ(componentes(QStringLiteral("30"), 1),
        (QStringList { QStringLiteral("2|71|2|0|Abierta|1|1|0|N|*Al punto*|-|30|Z"),
            QStringLiteral("3|70|2|0|Abierta|1|1|0|N|*Patatas*|-|30|Z") }));

    auto nada = InsertaComponentes(
        db(), ListaComponentes::Combo, 2, 13, peticion(QStringLiteral("30"), id));
    ASSERT_TRUE(nada.ok());
    EXPECT_EQ(nada->lineas, 0);
    EXPECT_EQ(componentes(QStringLiteral("30"), 1).size(), 2);
}

// A set-menu dish after the table's last line or after the selected one: its number, the
// reference line's covers, ticket, state and room (none for an empty or "Null" one), the
// message flags and its menu line; on a table the grid showed empty, number 2 and "Abierta".
TEST_P(Componentes, ASetMenuDishHangsFromItsMenuLine)
{
    struct Caso
    {
        const char *mesa;
        const char *habitacion; // of the table's lines
        bool tras; // after the third line
        bool vacia;
        const char *esperado; // Secuencia|Comensales|N_Tiquet|Edo|Habitacion|Desc|...
    };
    const Caso casos[] = {
        { "40", "105", false, false, "6|4|812|Pendiente|105|*Sopa d/ajo*|1|1|A|N|3|2|1" },
        { "41", "", false, false, "6|4|812|Pendiente|-|*Sopa d/ajo*|1|1|A|N|3|2|1" },
        { "42", "Null", false, false, "6|4|812|Pendiente|-|*Sopa d/ajo*|1|1|A|N|3|2|1" },
        { "43", nullptr, false, false, "6|4|812|Pendiente|-|*Sopa d/ajo*|1|1|A|N|3|2|1" },
        // The number after the third is taken: the next free one.
        { "44", "105", true, false, "6|3|700|Abierta|-|*Sopa d/ajo*|1|1|A|N|3|2|1" },
        { "45", nullptr, false, true, "2|1|0|Abierta|-|*Sopa d/ajo*|1|1|A|N|3|2|1" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mesa);
        const QString mesa = QString::fromLatin1(c.mesa);
        qint64 tercera = 0;
        qint64 menu = 0;
        if (!c.vacia) {
            for (int s = 1; s <= 5; ++s) {
                const bool ultima = s == 5;
                auto id = db().insertReturning(
                    QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                   "Comensales, Categoria, Codigo, Unidades, Importe, Edo, "
                                   "N_Tiquet, Habitacion, IDKuz) VALUES (1, ?, ?, ?, 3, 50, 1, "
                                   "14, ?, ?, ?, 'Z') RETURNING ID"),
                    { mesa, s, ultima ? 4 : 3,
                        ultima ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"),
                        ultima ? 812 : 700,
                        c.habitacion && ultima ? QVariant(QString::fromLatin1(c.habitacion))
                                               : QVariant() });
                ASSERT_TRUE(id.ok()) << id.error().toStdString();
                if (s == 3)
                    tercera = id->toLongLong();
                if (s == 1)
                    menu = id->toLongLong();
            }
        }
        PeticionPlatoMenu p;
        p.departamento = 1;
        p.mesa = mesa;
        p.camarero = 2;
        p.moneda = QStringLiteral("EUR");
        p.categoria = 2;
        p.producto = 61;
        p.idOrigen = menu;
        p.descripcion = QStringLiteral("*Sopa d'ajo*");
        p.orden = 2;
        p.unidades = 1;
        p.persona = 3;
        p.trasLineaActual = c.tras;
        p.idLineaActual = tercera;
        p.sinLineas = c.vacia;
        auto r = InsertaPlatoMenu(db(), p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        auto f = db().first(
            QStringLiteral("SELECT Secuencia, Comensales, N_Tiquet, Edo, Habitacion, \"Desc\", "
                           "NoImprimir, EsMensaje, TipoCargo, Tarifa, Persona, Orden, "
                           "Unidades, ID_Origen FROM TiraAbierta WHERE ID = ?"),
            { r->id });
        ASSERT_TRUE(f.ok() && f->has_value());
        QStringList v;
        for (int i = 0; i < 13; ++i)
            v << (f->value().value(i).isNull() ? QStringLiteral("-")
                                               : f->value().value(i).toString().trimmed());
        EXPECT_EQ(v.join(u'|'), QString::fromLatin1(c.esperado));
        EXPECT_EQ(f->value().value(13).toLongLong(), menu);
    }
}

KUZ_INSTANTIATE_DB_TEST(Componentes);

} // namespace
