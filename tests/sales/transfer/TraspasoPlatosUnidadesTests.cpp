// Units moved between two open tables: each kind of line written, in each direction, for lines
// open and already billed, whole and in part; the quantities refused; a failure at any step of a
// move leaving both tables as they were.
#include "sales/transfer/TraspasaUnidades.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::FinTraspaso;
using kuz::sales::SentidoTraspaso;

namespace {

// Department 1: "5" open (line 2 has 3 units, another charge type and the table's hold), "9"
// billed as ticket 77 with delivery note 5, room 105 and a guest, numbered 1 and 4; "B1" open
// under a code that is no number; "12" free. Every line is in pounds, so that a line the move
// writes shows by its currency.
const char *const kMesas
    = "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
      "N_Tiquet, Camarero, Orden, Unidades, Importe, Fecha, Hora, Edo, Habitacion, Nombre, "
      "Albaran, TipoCargo, nMesaOrden, Bloqueada, Moneda, IDKuz) VALUES "
      "(1, '5', 1, 2, 1, 11, 0, 4, 1, 1, 2.00, '2024-05-10', '13:00:00', 'Abierta', '', NULL, 0, "
      "'A', 5, 0, 'GBP', '1'),"
      "(1, '5', 2, 2, 1, 12, 0, 4, 1, 3, 3.50, '2024-05-10', '13:01:00', 'Abierta', '', NULL, 0, "
      "'C', 5, 1, 'GBP', '1'),"
      "(1, '5', 3, 2, 2, 21, 0, 4, 2, 1, 9.90, '2024-05-10', '13:02:00', 'Abierta', '', NULL, 0, "
      "'A', 5, 1, 'GBP', '1'),"
      "(1, '9', 1, 4, 3, 31, 77, 6, 1, 3, 2.10, '2024-05-10', '12:00:00', 'Pendiente', '105', "
      "'Ruiz', 5, 'C', 9, 0, 'GBP', '1'),"
      "(1, '9', 4, 4, 3, 32, 77, 6, 1, 1, 4.00, '2024-05-10', '12:05:00', 'Pendiente', '105', "
      "'Ruiz', 5, 'A', 9, 0, 'GBP', '1'),"
      "(1, 'B1', 1, 1, 4, 41, 0, 7, 0, 2, 1.20, '2024-05-10', '12:30:00', 'Abierta', '', 'Gil', "
      "0, 'A', 0, 0, 'GBP', '1');";

// Secuencia|Codigo|Unidades|Edo|N_Tiquet|Albaran|Habitacion|Nombre|TipoCargo|nMesaOrden|
// Camarero|Bloqueada|Moneda|first payment slot zeroed
const QStringList k5 = {
    "1|11|1|Abierta|0|0||Null|A|5|4|0|GBP|",
    "2|12|3|Abierta|0|0||Null|C|5|4|1|GBP|",
    "3|21|1|Abierta|0|0||Null|A|5|4|1|GBP|",
};
const QStringList k9 = {
    "1|31|3|Pendiente|77|5|105|Ruiz|C|9|6|0|GBP|",
    "4|32|1|Pendiente|77|5|105|Ruiz|A|9|6|0|GBP|",
};
const QStringList kB1 = { "1|41|2|Abierta|0|0||Gil|A|0|7|0|GBP|" };

QStringList mas(QStringList filas, const QStringList &otras)
{
    return filas + otras;
}

struct Caso
{
    const char *nombre;
    const char *ventas; // the sales screen's table
    const char *destino;
    SentidoTraspaso sentido;
    int secuencia; // the source line, on its table
    const char *cantidad;
    const char *fuente; // the table the units leave
    QStringList filasFuente;
    const char *recibe;
    QStringList filasRecibe;
    const char *log; // Operacion|Mesa|Ticket
};

const Caso kCasos[] = {
    { "WholeOpenLineForwardIntoABilledTable", "5", "9", SentidoTraspaso::Adelante, 2, "3", "5",
        { "1|11|1|Abierta|0|0||Null|A|5|4|0|GBP|", "2|21|1|Abierta|0|0||Null|A|5|4|1|GBP|" }, "9",
        mas(k9, { "5|12|3|Pendiente|77|5|105|Ruiz|A|9|4|0|GBP|" }), "CAMBIO LINEA DE MESA 5|9|77" },
    { "WholeOpenLineBackFromANonNumericTable", "5", "B1", SentidoTraspaso::Atras, 1, "2", "B1", {},
        "5", mas(k5, { "4|41|2|Abierta|0|0|Null|Gil|A|0|7|0|GBP|" }),
        "CAMBIO LINEA DE MESA B1|5|0" },
    { "PartOfAnOpenLineForwardIntoAFreeTable", "5", "12", SentidoTraspaso::Adelante, 2, "1", "5",
        { k5[0], "2|12|2|Abierta|0|0||Null|C|5|4|1|GBP|", k5[2] }, "12",
        { "1|12|1|Abierta|0|0|Null|Null|A|12|4|0|EUR|" }, "CAMBIO LINEA DE MESA 5|12|0" },
    { "PartOfAnOpenLineForwardIntoABilledTable", "5", "9", SentidoTraspaso::Adelante, 2, "2", "5",
        { k5[0], "2|12|1|Abierta|0|0||Null|C|5|4|1|GBP|", k5[2] }, "9",
        mas(k9, { "5|12|2|Pendiente|77|5|105|Null|A|9|4|0|EUR|" }), "CAMBIO LINEA DE MESA 5|9|77" },
    { "PartOfAnOpenLineBack", "5", "B1", SentidoTraspaso::Atras, 1, "0,5", "B1",
        { "1|41|1.5|Abierta|0|0||Gil|A|0|7|0|GBP|" }, "5",
        mas(k5, { "4|41|0.5|Abierta|0|0||Null|A|5|7|0|EUR|" }), "CAMBIO LINEA DE MESA B1|5|0" },
    { "PartOfABilledLineForward", "9", "5", SentidoTraspaso::Adelante, 1, "1", "9",
        mas(k9, { "5|31|-1|Pendiente|77|5|105|Null|A|9|6|0|EUR|" }), "5",
        mas(k5, { "4|31|1|Abierta|0|0||Null|A|5|6|0|EUR|pago0" }), "CAMBIO LINEA DE MESA 9|5|0" },
    { "WholeBilledLineForwardIntoAFreeTable", "9", "12", SentidoTraspaso::Adelante, 1, "3", "9",
        mas(k9, { "5|31|-3|Pendiente|77|5|105|Null|A|9|6|0|EUR|" }), "12",
        { "1|31|3|Abierta|0|0|105|Null|A|12|6|0|EUR|pago0" }, "CAMBIO LINEA DE MESA 9|12|0" },
    { "WholeBilledLineBack", "5", "9", SentidoTraspaso::Atras, 4, "1", "9",
        mas(k9, { "5|32|-1|Pendiente|77|5|105|Null|A|9|6|0|EUR|" }), "5",
        mas(k5, { "4|32|1|Abierta|0|0||Null|A|5|6|0|EUR|pago0" }), "CAMBIO LINEA DE MESA 9|5|0" },
};

class TraspasoPlatos : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2024, 5, 10), QTime(13, 30, 0)));
        cIDKuz = QStringLiteral("1");
        sql(QString::fromLatin1(kMesas));
    }

    QStringList mesa(const char *codigo)
    {
        auto r = db().query(
            QStringLiteral("SELECT Secuencia, Codigo, Unidades, Edo, N_Tiquet, Albaran, "
                           "Habitacion, Nombre, TipoCargo, nMesaOrden, Camarero, Bloqueada, "
                           "Moneda, CASE WHEN Fp0 = 0 AND Imp0 = 0 THEN 'pago0' ELSE '' END "
                           "FROM TiraAbierta WHERE Departamento = 1 AND Mesa = ? "
                           "ORDER BY Secuencia"),
            { QString::fromUtf8(codigo) });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList filas;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null")
                                          : f.value(i).toString().trimmed());
            filas << v.join(u'|');
        }
        return filas;
    }
    QStringList todo()
    {
        return mesa("5") + mesa("9") + mesa("B1") + mesa("12")
            + filas({ "SELECT COUNT(*) FROM Operaciones_Usuarios" });
    }
    qint64 id(const char *codigo, int secuencia)
    {
        auto r = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = 1 "
                                            "AND Mesa = ? AND Secuencia = ?"),
            { QString::fromUtf8(codigo), secuencia });
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->toLongLong() : 0;
    }
    sales::PeticionTraspaso peticion(const char *ventas, const char *destino,
        SentidoTraspaso sentido, const char *fuente, int secuencia, const char *cantidad)
    {
        sales::PeticionTraspaso p;
        p.departamento = 1;
        p.origen = QString::fromUtf8(ventas);
        p.destino = QString::fromUtf8(destino);
        p.sentido = sentido;
        p.idLinea = id(fuente, secuencia);
        p.cantidad = QString::fromUtf8(cantidad);
        p.camarero = 2;
        return p;
    }
    void guardaSitio() { test::guardaSitioDeLaPrueba(QStringLiteral("transfer")); }
};

// Each kind of move writes the rows of the table of line kinds: the whole open line itself goes
// (its table numbered again), part of one splits, and a billed line stays as billed with a
// cancelling line beside it and a receiving line on the other table. One log row per move.
TEST_P(TraspasoPlatos, EachMoveWritesItsLineKinds)
{
    for (const Caso &k : kCasos) {
        SCOPED_TRACE(k.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Operaciones_Usuarios;")
            + QString::fromLatin1(kMesas));
        const auto r = sales::TraspasaUnidades(
            db(), peticion(k.ventas, k.destino, k.sentido, k.fuente, k.secuencia, k.cantidad));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->fin, FinTraspaso::Movido) << r->mensaje.toStdString();
        EXPECT_EQ(mesa(k.fuente), k.filasFuente);
        EXPECT_EQ(mesa(k.recibe), k.filasRecibe);
        EXPECT_EQ(filas({ "SELECT Operacion, Mesa, Ticket, Departamento, Camarero, Articulo, "
                          "Familia FROM Operaciones_Usuarios" }),
            QStringList { QString::fromUtf8(k.log) + QStringLiteral("|1|2|0|0") });
    }
    guardaSitio();
}

// The moved and inserted lines keep the source line's price, date and time and the table its
// total: 2 x 3,50 leave one table and reach the other. They bring no covers to the free table:
// the party stays on the table they left.
TEST_P(TraspasoPlatos, APartMoveKeepsThePriceAndMovesItsShareOfTheTotal)
{
    const auto total = [this](const char *m) {
        auto r = db().scalar(QStringLiteral("SELECT SUM(SumaUnidadesImporte) FROM cTiraAbierta "
                                            "WHERE Departamento = 1 AND Mesa = ?"),
            { QString::fromUtf8(m) });
        EXPECT_TRUE(r.ok());
        auto i = Importe::fromVariant(r.ok() ? *r : QVariant(), Importe());
        return i.ok() ? i->toString(2) : QString();
    };
    ASSERT_EQ(total("5"), "22,40");
    const auto r = sales::TraspasaUnidades(
        db(), peticion("5", "12", SentidoTraspaso::Adelante, "5", 2, "2"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(total("5"), "15,40");
    EXPECT_EQ(total("12"), "7,00");
    EXPECT_EQ(filas({ "SELECT Categoria, Codigo, Orden, Fecha, Hora FROM TiraAbierta "
                      "WHERE Mesa = '12'" }),
        filas({ "SELECT Categoria, Codigo, Orden, Fecha, Hora FROM TiraAbierta "
                "WHERE Mesa = '5' AND Secuencia = 2" }));
    EXPECT_EQ(
        filas({ "SELECT Comensales FROM TiraAbierta WHERE Mesa = '12'" }), QStringList { "0" });
    guardaSitio();
}

// Units count in ten-thousandths: three moves of 0,1 from a line of 0,3 leave nothing behind,
// the last one moving the line itself.
TEST_P(TraspasoPlatos, TenthsOfAUnitAddUpExactly)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Unidades = 0.3 WHERE Mesa = '5' AND Secuencia = 2"));
    const qint64 linea = id("5", 2);
    for (int i = 0; i < 3; ++i) {
        auto p = peticion("5", "12", SentidoTraspaso::Adelante, "5", 2, "0,1");
        p.idLinea = linea;
        const auto r = sales::TraspasaUnidades(db(), p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_EQ(r->fin, FinTraspaso::Movido) << i << ": " << r->mensaje.toStdString();
    }
    EXPECT_EQ(filas({ "SELECT Mesa, Secuencia, Unidades FROM TiraAbierta WHERE Mesa IN ('5', "
                      "'12') ORDER BY Mesa, Secuencia" }),
        (QStringList { "12|1|0.1", "12|2|0.1", "12|3|0.1", "5|1|1", "5|2|1" }));
    EXPECT_EQ(filas({ "SELECT ID FROM TiraAbierta WHERE Mesa = '12' AND Secuencia = 3" }),
        QStringList { QString::number(linea) });
}

// A quantity that is no number, zero, negative, or more than the line (by a fraction too), and
// a destination left empty, move nothing and say why.
TEST_P(TraspasoPlatos, BadInputMovesNothingAndSaysWhy)
{
    const QString kCantidad
        = QStringLiteral("La cantidad a traspasar debe ser un número mayor que cero");
    const struct
    {
        const char *destino;
        SentidoTraspaso sentido;
        const char *cantidad;
        QString mensaje;
        const char *titulo;
    } casos[] = {
        { "12", SentidoTraspaso::Adelante, "abc", kCantidad, "Verificar Datos" },
        { "12", SentidoTraspaso::Adelante, "0", kCantidad, "Verificar Datos" },
        { "12", SentidoTraspaso::Adelante, "-2", kCantidad, "Verificar Datos" },
        { "12", SentidoTraspaso::Adelante, "", kCantidad, "Verificar Datos" },
        { "12", SentidoTraspaso::Adelante, "4", "Cantidad más grande que la unidad",
            "Verificar Datos" },
        { "12", SentidoTraspaso::Adelante, "3,0001", "Cantidad más grande que la unidad",
            "Verificar Datos" },
        { "", SentidoTraspaso::Adelante, "1", "Debes seleccionar una mesa existente", "Error" },
        { "", SentidoTraspaso::Atras, "1", "Debes seleccionar una mesa existente", "Error" },
    };
    const QStringList antes = todo();
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.destino) + " / " + k.cantidad);
        const auto r = sales::TraspasaUnidades(
            db(), peticion("5", k.destino, k.sentido, "5", 2, k.cantidad));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->fin, FinTraspaso::Aviso);
        EXPECT_EQ(r->mensaje, k.mensaje);
        EXPECT_EQ(r->titulo, QString::fromUtf8(k.titulo));
    }
    EXPECT_EQ(todo(), antes);
}

// The sales screen's own table as destination, no line chosen, or a line another terminal has
// moved off the source table meanwhile: nothing moves and nothing is said.
TEST_P(TraspasoPlatos, NothingToMoveLeavesBothTablesAlone)
{
    const QStringList antes = todo();
    auto igual = peticion("5", "5", SentidoTraspaso::Adelante, "5", 2, "1");
    auto sinLinea = peticion("5", "9", SentidoTraspaso::Adelante, "5", 2, "1");
    sinLinea.idLinea = 0;
    auto ida = peticion("5", "9", SentidoTraspaso::Atras, "5", 2, "1"); // the line is not on 9
    for (const auto &p : { igual, sinLinea, ida }) {
        const auto r = sales::TraspasaUnidades(db(), p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->fin, FinTraspaso::SinCambio);
        EXPECT_TRUE(r->mensaje.isEmpty());
    }
    EXPECT_EQ(todo(), antes);
}

// A statement that fails at any step of a move (the second line, a column written after an
// insert, the source line's units, the renumbering, the log row) undoes the whole move.
TEST_P(TraspasoPlatos, AFailureAtAnyStepLeavesBothTablesAsTheyWere)
{
    const struct
    {
        const char *nombre;
        const char *tabla;
        const char *evento;
        const char *cuando;
        const char *ventas, *destino, *fuente;
        int secuencia;
        const char *cantidad;
    } casos[] = {
        { "renumbering after a whole move", "TiraAbierta", "UPDATE",
            "OLD.Secuencia = 3 AND NEW.Secuencia = 2", "5", "9", "5", 2, "3" },
        { "log after a whole move", "Operaciones_Usuarios", "INSERT", "1 = 1", "5", "9", "5", 2,
            "3" },
        { "delivery note after the new line", "TiraAbierta", "UPDATE", "NEW.Mesa = '12'", "5", "12",
            "5", 2, "1" },
        { "units after the new line", "TiraAbierta", "UPDATE",
            "OLD.Unidades = 3 AND NEW.Unidades = 2", "5", "12", "5", 2, "1" },
        { "log after a part move", "Operaciones_Usuarios", "INSERT", "1 = 1", "5", "12", "5", 2,
            "1" },
        { "receiving line after the cancelling one", "TiraAbierta", "INSERT", "NEW.Unidades > 0",
            "9", "12", "9", 1, "1" },
        { "payment slot after the receiving line", "TiraAbierta", "UPDATE", "NEW.Fp0 = 0", "9",
            "12", "9", 1, "1" },
        { "log after a billed line's move", "Operaciones_Usuarios", "INSERT", "1 = 1", "9", "12",
            "9", 1, "1" },
    };
    const QStringList antes = todo();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        rehusa(k.evento, QString::fromLatin1(k.tabla), QString::fromLatin1(k.cuando),
            QStringLiteral("fallo inyectado"));
        if (HasFatalFailure())
            return;
        const auto r = sales::TraspasaUnidades(db(),
            peticion(
                k.ventas, k.destino, SentidoTraspaso::Adelante, k.fuente, k.secuencia, k.cantidad));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.ok() || r.error().contains(QStringLiteral("fallo inyectado")))
            << r.error().toStdString();
        EXPECT_FALSE(db().inTransaction());
        dejaDeRehusar();
        EXPECT_EQ(todo(), antes);
    }
}

// Another terminal books the free destination while a move into it waits: the moved units take
// the next number, both lines stay, and the move is logged once.
TEST_P(TraspasoPlatos, ABookingOnTheFreeDestinationMeanwhileTakesTheNextNumber_TransferRace)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    Result<sales::ResultadoTraspaso> movida = sales::ResultadoTraspaso {};
    const auto p = peticion("5", "12", SentidoTraspaso::Adelante, "5", 2, "1");
    {
        Transaction t(*otra);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        data::LineaTira reserva;
        reserva.departamento = 1;
        reserva.mesa = QStringLiteral("12");
        reserva.codigo = 99;
        reserva.unidades = 1;
        reserva.moneda = QStringLiteral("EUR");
        auto r = data::insertOpenLine(*otra, reserva, 1);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        std::thread terminal
            = otroTerminal([&](Db &segunda) { movida = sales::TraspasaUnidades(segunda, p); });
        ASSERT_TRUE(t.commit().ok());
        terminal.join();
    }
    ASSERT_TRUE(movida.ok()) << movida.error().toStdString();
    EXPECT_EQ(movida->fin, FinTraspaso::Movido);
    EXPECT_EQ(filas({ "SELECT Secuencia, Codigo, Unidades FROM TiraAbierta WHERE Mesa = '12' "
                      "ORDER BY Secuencia" }),
        (QStringList { "1|99|1", "2|12|1" }));
    EXPECT_EQ(filas({ "SELECT Unidades FROM TiraAbierta WHERE Mesa = '5' AND Secuencia = 2" }),
        QStringList { "2" });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Operaciones_Usuarios" }), QStringList { "1" });
}

KUZ_INSTANTIATE_DB_TEST(TraspasoPlatos);

} // namespace
