// The bill's reads and its numbering: one number per table whatever two terminals do, kept by
// every later bill, written only on the rows the bill prints.
#include "printing/bill/DatosPreticket.h"

#include "data/tira/LineaTira.h"
#include "printing/bill/MesaFixture.h"
#include "support/DbFixture.h"
#include "terminal/TerminalParams.h"

#include <barrier>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class DatosPreticketTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lContFraAlb = QStringLiteral("0");
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, Tiquet, "
                           "Albaran) VALUES (1, 'Restaurante', 41, 7), (2, 'Bar', 900, 90);"));
    }

    void linea(int dpto, const QString &mesa, int secuencia, int codigo, const char *importe,
        double unidades = 1, const QVariant &motivo = QVariant(QMetaType(QMetaType::QString)),
        int orden = 0)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Camarero, "
                           "TipoCargo, MotivoInvitacion, Orden) VALUES (?, ?, ?, 1, ?, ?, ?, "
                           "'Abierta', 0, 0, 3, 0, ?, ?)"),
            { dpto, mesa, secuencia, codigo, unidades, QString::fromLatin1(importe), motivo,
                orden });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Two terminals number fresh tables 100 to 100 + kMesas - 1 at the same moments; the
    // number each table got, once both saw the same one.
    // `ajusta` sets up the layout's own numbering.
    std::vector<int> dosTerminales(int kMesas, int lineasMesa,
        const std::function<void(OrigenPreticket &, Numeracion &)> &ajusta)
    {
        for (int m = 0; m < kMesas; ++m)
            for (int s = 1; s <= lineasMesa; ++s)
                linea(1, QString::number(100 + m), s, s, "0.10");
        std::vector<int> vistos[2];
        QStringList fallos[2];
        std::barrier salida(2);
        auto terminal = [&](int t) {
            Db suya;
            if (!suya.open(database().settings()).ok()) {
                fallos[t] << QStringLiteral("open");
                return;
            }
            for (int m = 0; m < kMesas; ++m) {
                salida.arrive_and_wait();
                OrigenPreticket o;
                o.departamento = 1;
                o.mesa = QString::number(100 + m);
                Numeracion num;
                num.contadorDpto = 1;
                num.camarero = t + 1;
                ajusta(o, num);
                LineasPreticket lineas;
                auto n = NumeraPreticket(suya, o, num, lineas);
                if (!n.ok()) {
                    fallos[t] << n.error();
                    vistos[t].push_back(-1);
                    continue;
                }
                vistos[t].push_back(n->tiquet);
                for (const QSqlRecord &f : lineas.filas)
                    if (f.value(QStringLiteral("N_Tiquet")).toInt() != n->tiquet)
                        fallos[t] << QStringLiteral("línea sin su número");
            }
            suya.close();
        };
        std::thread a(terminal, 0), b(terminal, 1);
        a.join();
        b.join();
        EXPECT_TRUE(fallos[0].isEmpty() && fallos[1].isEmpty())
            << (fallos[0] + fallos[1]).join(u'|').toStdString();
        EXPECT_EQ(vistos[0], vistos[1]);
        EXPECT_EQ(vistos[0].size(), size_t(kMesas));
        return vistos[0];
    }
    int contador(int dpto, const char *columna = "Tiquet")
    {
        return test::contadorDpto(db(), dpto, columna);
    }
    // "N_Tiquet/Albaran/Edo/Camarero" of each line of a table, by line number.
    QStringList estado(int dpto, const QString &mesa)
    {
        return test::marcasMesa(db(), dpto, mesa, "N_Tiquet, Albaran, Edo, Camarero");
    }
    static OrigenPreticket mesa(int dpto, const char *codigo)
    {
        OrigenPreticket o;
        o.departamento = dpto;
        o.mesa = QString::fromLatin1(codigo);
        return o;
    }
    static Numeracion numeracion(int contadorDpto, int camarero = 8)
    {
        Numeracion n;
        n.contadorDpto = contadorDpto;
        n.camarero = camarero;
        return n;
    }
};

// A fresh table takes one number; a second bill prints it again and no counter moves.
TEST_P(DatosPreticketTest, ATablePrintedTwiceKeepsItsNumber)
{
    linea(1, QStringLiteral("12"), 1, 10, "0.10");
    linea(1, QStringLiteral("12"), 2, 11, "0.20");
    LineasPreticket lineas;
    auto n = NumeraPreticket(db(), mesa(1, "12"), numeracion(1), lineas);
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(n->tiquet, 41);
    EXPECT_EQ(n->albaran, 0);
    EXPECT_TRUE(n->tomado);
    EXPECT_EQ(contador(1), 42);
    EXPECT_EQ(estado(1, QStringLiteral("12")),
        QStringList({ QStringLiteral("41/0/Pendiente/8"), QStringLiteral("41/0/Pendiente/8") }));
    ASSERT_EQ(lineas.filas.size(), 2u);
    EXPECT_EQ(lineas.filas[0].value(QStringLiteral("N_Tiquet")).toInt(), 41);
    EXPECT_EQ(lineas.filas[1].value(QStringLiteral("Edo")).toString(), QStringLiteral("Pendiente"));
    ASSERT_EQ(lineas.agrupadas.size(), 2u);

    // A line booked after the first bill takes the table's number at the second.
    linea(1, QStringLiteral("12"), 3, 12, "0.30");
    n = NumeraPreticket(db(), mesa(1, "12"), numeracion(1, 9), lineas);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->tiquet, 41);
    EXPECT_FALSE(n->tomado);
    EXPECT_EQ(contador(1), 42);
    EXPECT_EQ(estado(1, QStringLiteral("12")),
        QStringList({ QStringLiteral("41/0/Pendiente/9"), QStringLiteral("41/0/Pendiente/9"),
            QStringLiteral("41/0/Pendiente/9") }));

    // An empty table numbers nothing.
    n = NumeraPreticket(db(), mesa(1, "13"), numeracion(1), lineas);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->tiquet, 0);
    EXPECT_TRUE(lineas.filas.empty());
    EXPECT_EQ(contador(1), 42);
}

// A fresh table's number is taken in the one numbering: the lines are read, numbered and
// marked once, not again in a second transaction (twice a numbered table's round trips).
TEST_P(DatosPreticketTest, AFreshTableIsNumberedInOneStep)
{
    for (const char *m : { "20", "21" })
        for (int s = 1; s <= 3; ++s)
            linea(1, QString::fromLatin1(m), s, 10 + s, "0.10");
    LineasPreticket lineas;
    const auto viajes = [&](const char *m) {
        const qint64 antes = db().roundTrips();
        auto n = NumeraPreticket(db(), mesa(1, m), numeracion(1), lineas);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return db().roundTrips() - antes;
    };
    (void)viajes("20"); // the statements prepared once
    (void)viajes("20");
    const qint64 numerada = viajes("20");
    const qint64 nueva = viajes("21");
    EXPECT_EQ(contador(1), 43);
    EXPECT_EQ(estado(1, QStringLiteral("21")),
        QStringList(3, QStringLiteral("42/0/Pendiente/8")));
    EXPECT_LT(nueva, 2 * numerada) << numerada << " round trips for a numbered table, " << nueva
                                   << " for a fresh one";
}

// The screen's department gives the number; only the billed department's table carries it,
// never a table of the same code in the counters' department.
TEST_P(DatosPreticketTest, OnlyTheBilledTableGetsTheNumber)
{
    linea(2, QStringLiteral("5"), 1, 10, "2.50");
    linea(1, QStringLiteral("5"), 1, 10, "2.50");
    LineasPreticket lineas;
    auto n = NumeraPreticket(db(), mesa(2, "5"), numeracion(1), lineas);
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(n->tiquet, 41);
    EXPECT_EQ(contador(1), 42);
    EXPECT_EQ(contador(2), 900);
    EXPECT_EQ(estado(2, QStringLiteral("5")), QStringList({ QStringLiteral("41/0/Pendiente/8") }));
    EXPECT_EQ(estado(1, QStringLiteral("5")), QStringList({ QStringLiteral("0/0/Abierta/3") }));
}

// Delivery notes: taken once, or 0 with none taken where the terminal says so.
TEST_P(DatosPreticketTest, DeliveryNotesTakeTheirOwnCounter)
{
    struct Caso
    {
        const char *mesa;
        bool sinAlbaran;
        int albaran, contador;
    };
    const Caso casos[] = { { "20", false, 7, 8 }, { "21", true, 0, 8 } };
    for (const Caso &c : casos) {
        linea(1, QString::fromLatin1(c.mesa), 1, 10, "1.00");
        Numeracion num = numeracion(1);
        num.albaran = true;
        num.sinAlbaran = c.sinAlbaran;
        LineasPreticket lineas;
        auto n = NumeraPreticket(db(), mesa(1, c.mesa), num, lineas);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n->albaran, c.albaran) << c.mesa;
        EXPECT_EQ(n->tiquet, 0) << c.mesa;
        EXPECT_EQ(contador(1, "Albaran"), c.contador) << c.mesa;
        EXPECT_EQ(contador(1), 41) << c.mesa;
        EXPECT_EQ(estado(1, QString::fromLatin1(c.mesa)).value(0),
            QStringLiteral("0/%1/Pendiente/8").arg(c.albaran));
    }
}

// The pre-invoice's invitation kind: a table its dialog marked as an invitation keeps that
// number and takes no other; a ticket or delivery-note number on it, or the kind not asked for,
// numbers it as before.
TEST_P(DatosPreticketTest, TheInvitationKindKeepsTheDialogsNumber)
{
    struct Caso
    {
        const char *mesa;
        bool invitacion, albaran;
        int ticketInvitacion, nTiquet;
        bool esInvitacion;
        int numero, tiquet, contador;
    };
    const Caso casos[] = {
        { "30", true, false, 5, 0, true, 5, 0, 41 },
        { "31", true, false, 5, 12, false, 0, 12, 41 },
        { "32", true, false, 0, 0, false, 0, 41, 42 },
        { "33", false, false, 5, 0, false, 0, 42, 43 },
        { "34", true, true, 5, 0, false, 0, 0, 43 },
    };
    for (const Caso &c : casos) {
        const QString m = QString::fromLatin1(c.mesa);
        linea(1, m, 1, 10, "1.00");
        linea(1, m, 2, 10, "1.00");
        sql(QStringLiteral("UPDATE TiraAbierta SET TicketInvitacion = %1, N_Tiquet = %2 "
                           "WHERE Mesa = '%3'")
                .arg(c.ticketInvitacion)
                .arg(c.nTiquet)
                .arg(m));
        Numeracion num = numeracion(1);
        num.invitacion = c.invitacion;
        num.albaran = c.albaran;
        LineasPreticket lineas;
        auto n = NumeraPreticket(db(), mesa(1, c.mesa), num, lineas);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n->esInvitacion, c.esInvitacion) << c.mesa;
        EXPECT_EQ(n->invitacion, c.numero) << c.mesa;
        EXPECT_EQ(n->tiquet, c.tiquet) << c.mesa;
        EXPECT_EQ(n->esAlbaran, c.albaran) << c.mesa;
        EXPECT_EQ(contador(1), c.contador) << c.mesa;
        EXPECT_EQ(estado(1, m).value(1),
            QStringLiteral("%1/%2/Pendiente/8").arg(c.tiquet).arg(c.albaran ? 7 : 0))
            << c.mesa;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIN(TicketInvitacion) FROM TiraAbierta "
                                             "WHERE Mesa = ?"),
                          { m })
                      ->toInt(),
            c.ticketInvitacion)
            << c.mesa;
    }
}

// Inside an owner's transaction the numbering is a savepoint: the owner's rollback undoes the
// number and the mark together.
TEST_P(DatosPreticketTest, AnAbortedOwnerLeavesNothingChanged)
{
    linea(1, QStringLiteral("12"), 1, 10, "0.10");
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        LineasPreticket lineas;
        auto n = NumeraPreticket(db(), mesa(1, "12"), numeracion(1), lineas);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n->tiquet, 41);
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(contador(1), 41);
    EXPECT_EQ(estado(1, QStringLiteral("12")), QStringList({ QStringLiteral("0/0/Abierta/3") }));

    // A department without counters fails the numbering and leaves the table open.
    linea(3, QStringLiteral("1"), 1, 10, "0.10");
    LineasPreticket lineas;
    const auto n = NumeraPreticket(db(), mesa(3, "1"), numeracion(3), lineas);
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(estado(3, QStringLiteral("1")), QStringList({ QStringLiteral("0/0/Abierta/3") }));
}

// One product at one price prints once with its units summed, in booking or course order;
// another invitation reason is another line.
TEST_P(DatosPreticketTest, LinesGroupByProductPriceAndFlags)
{
    const QString invitacion = QStringLiteral("Cumpleaños");
    linea(1, QStringLiteral("7"), 1, 20, "1.10", 1, QVariant(), 2);
    linea(1, QStringLiteral("7"), 2, 10, "0.10", 2, QVariant(), 1);
    linea(1, QStringLiteral("7"), 3, 20, "1.10", 0.5, QVariant(), 2);
    linea(1, QStringLiteral("7"), 4, 20, "1.10", 1, invitacion, 2);
    linea(1, QStringLiteral("7"), 5, 20, "1.20", 1, QVariant(), 2);

    auto r = LeeLineasPreticket(db(), mesa(1, "7"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->filas.size(), 5u);
    QStringList vistas;
    for (const LineaAgrupada &l : r->agrupadas)
        vistas << QStringLiteral("%1:%2x%3@%4%5")
                      .arg(l.primero)
                      .arg(l.codigo)
                      .arg(l.sumaUnidades)
                      .arg(l.importe.toString(2),
                          l.motivoInvitacion.isNull() ? QString() : QStringLiteral("!"));
    EXPECT_EQ(vistas,
        QStringList({ QStringLiteral("1:20x1.5@1,10"), QStringLiteral("2:10x2@0,10"),
            QStringLiteral("4:20x1@1,10!"), QStringLiteral("5:20x1@1,20") }));

    OrigenPreticket porPlatos = mesa(1, "7");
    porPlatos.ordenPlatos = true;
    r = LeeLineasPreticket(db(), porPlatos);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->agrupadas.size(), 4u);
    EXPECT_EQ(r->agrupadas[0].codigo, 10);
    EXPECT_EQ(r->agrupadas[0].primero, 1);
    EXPECT_EQ(r->agrupadas[1].primero, 2);

    // The staging copy of a close reads the same, always in booking order.
    ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("7")).ok());
    porPlatos.staging = true;
    r = LeeLineasPreticket(db(), porPlatos);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->agrupadas.size(), 4u);
    EXPECT_EQ(r->agrupadas[0].codigo, 20);
}

// Two terminals bill the same fresh tables at the same moment: each table gets one number, the
// counter moves once per table, and both bills carry it.
TEST_P(DatosPreticketTest, TwoTerminalsBillingOneTableShareOneNumber)
{
    constexpr int kMesas = 15;
    const std::vector<int> numeros
        = dosTerminales(kMesas, 3, [](OrigenPreticket &, Numeracion &) {});
    ASSERT_EQ(numeros.size(), size_t(kMesas));
    for (int m = 0; m < kMesas; ++m) {
        EXPECT_EQ(numeros[size_t(m)], 41 + m) << m;
        const QStringList e = estado(1, QString::number(100 + m));
        for (const QString &l : e)
            EXPECT_TRUE(l.startsWith(QString::number(41 + m) + u'/')) << l.toStdString();
    }
    EXPECT_EQ(contador(1), 41 + kMesas);
}

// The fiscal variant's numbering: one number from two terminals, written alone; the lines stay
// open with their waiter.
TEST_P(DatosPreticketTest, TwoTerminalsNumberingOnlyShareOneNumberAndLeaveTheState)
{
    constexpr int kMesas = 8;
    const std::vector<int> numeros
        = dosTerminales(kMesas, 2, [](OrigenPreticket &, Numeracion &n) { n.soloNumero = true; });
    ASSERT_EQ(numeros.size(), size_t(kMesas));
    for (int m = 0; m < kMesas; ++m) {
        const QString n = QString::number(numeros[size_t(m)]);
        EXPECT_EQ(estado(1, QString::number(100 + m)),
            QStringList(2, n + QStringLiteral("/0/Abierta/3")));
    }
    EXPECT_EQ(contador(1), 41 + kMesas);
}

// The older bill's numbering, from the close's staging copy with the screen's total at 0: one
// number from two terminals, and the covers cleared with the mark.
TEST_P(DatosPreticketTest, TwoTerminalsNumberingTheOlderBillShareOneNumber)
{
    constexpr int kMesas = 8;
    const std::vector<int> numeros
        = dosTerminales(kMesas, 2, [](OrigenPreticket &o, Numeracion &n) {
              o.secuenciaYOrden = true;
              n.comensalesCero = true;
          });
    ASSERT_EQ(numeros.size(), size_t(kMesas));
    for (int m = 0; m < kMesas; ++m) {
        const QString mesa = QString::number(100 + m);
        for (const QString &l : estado(1, mesa))
            EXPECT_TRUE(l.startsWith(QStringLiteral("%1/0/Pendiente/").arg(numeros[size_t(m)])))
                << l.toStdString();
        EXPECT_EQ(
            test::marcasMesa(db(), 1, mesa, "Comensales"), QStringList(2, QStringLiteral("0")));
    }
    EXPECT_EQ(contador(1), 41 + kMesas);
}

KUZ_INSTANTIATE_DB_TEST(DatosPreticketTest);

} // namespace
