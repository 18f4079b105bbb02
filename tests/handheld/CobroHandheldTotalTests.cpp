// A handheld's charge over the loopback server, checked against the staged lines as a terminal's
// is: a line another terminal booked or voided after the handheld's bill, or slots that do not
// add up, get no "OK", write nothing, and say why on the status bar and in the day's log; a
// charge that pays prints its paid ticket whatever its payments.
#include "SitioPDA.h"

#include "handheld/CobroRemoto.h"
#include "platform/db/Db.h"
#include "support/ClientePDA.h"
#include "support/Importes.h"
#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::handheld;
using kuz::test::ClientePDA;
using kuz::test::eur;
using kuz::test::tramaPDA;
using platform::Db;
using platform::Importe;

namespace {

class HandheldTotalRace : public test::SitioPDA
{
protected:
    void SetUp() override
    {
        test::SitioPDA::SetUp();
        m_aviso = enlacesTerminal().aviso;
        enlacesTerminal().aviso = [this](const QString &m, const QString &t, const QString &) {
            notas << t + u'|' + m;
        };
    }
    void TearDown() override
    {
        enlacesTerminal().aviso = m_aviso; // the boxes the next test scripts
        test::SitioPDA::TearDown();
    }

    // The demo's department 1 charges prices with VAT: its table adds up to its lines.
    Importe totalMesa(const QString &mesa)
    {
        const auto t = db().scalar(QStringLiteral("SELECT SUM(Unidades * Importe) FROM "
                                                  "TiraAbierta WHERE Departamento = 1 AND "
                                                  "Mesa = ?"),
            { mesa });
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return Importe::fromVariant(t.valueOr({})).valueOr({});
    }
    int entero(const QString &sql, const QVariantList &v = {})
    {
        const auto n = db().scalar(sql, v);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    }
    int abiertas(const QString &mesa)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                     "AND Mesa = ?"),
            { mesa });
    }
    int cerradas() { return entero(QStringLiteral("SELECT COUNT(*) FROM Tira")); }
    int tiquet()
    {
        return entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"));
    }

    ComandosPDA comandos()
    {
        ComandosPDA c = comandosReales();
        c.muestraComando = [this](const QString &texto) { estado << texto; };
        return c;
    }

    static QByteArray texto(Importe i) { return i.toString(2).replace(u',', u'.').toLatin1(); }
    // The handheld's charge of `mesa` by waiter 5 in cash, or in cash and card.
    static QByteArray cobro(const QString &mesa, Importe efectivo, Importe tarjeta = {})
    {
        QByteArray f = "F|5|1|" + mesa.toLatin1() + "|2|" + texto(efectivo + tarjeta) + "|0|"
            + texto(efectivo) + "|1|0|0|";
        if (!tarjeta.isZero())
            f += texto(tarjeta) + "|2|||";
        return tramaPDA(f);
    }

    QStringList estado, notas;
    decltype(EnlacesTerminal::aviso) m_aviso;
};

TEST_P(HandheldTotalRace, AChargeThatNoLongerPaysTheTableIsRefusedAndWritesNothing)
{
    using Cambio = std::function<void(Db & otro)>;
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        Cambio cambio; // another terminal, after the handheld's bill
        const char *menos; // what the slots leave unpaid of the bill, over cash and card
    };
    const Caso casos[] = {
        { "a line booked after the bill", "7",
            [](Db &otro) {
                ASSERT_TRUE(
                    otro.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                             "Secuencia, Comensales, Categoria, Codigo, Unidades, "
                                             "Importe, Edo, nMesaOrden) SELECT Departamento, Mesa, "
                                             "99, Comensales, Categoria, Codigo, 1, Importe, Edo, "
                                             "nMesaOrden FROM TiraAbierta WHERE Departamento = 1 "
                                             "AND Mesa = '7' AND Secuencia = 1"))
                        .ok());
            },
            "0" },
        { "a line voided after the bill", "3",
            [](Db &otro) {
                ASSERT_TRUE(otro.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE "
                                                     "Departamento = 1 AND Mesa = '3' AND "
                                                     "Secuencia = 2"))
                                .ok());
            },
            "0" },
        { "slots two cents short", "12", {}, "0,02" },
    };
    ASSERT_TRUE(arranca(comandos(), ajustes()));
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    const int cerradasAntes = cerradas();
    const int tiquetAntes = tiquet();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        const Importe cuenta = totalMesa(mesa) - eur(c.menos);
        if (c.cambio)
            c.cambio(*otro);
        const Importe ahora = totalMesa(mesa);
        const int lineas = abiertas(mesa);
        estado.clear();

        const Importe tarjeta = eur("0,10");
        h.envia(cobro(mesa, cuenta - tarjeta, tarjeta));
        const QString linea = QStringLiteral("COBRO RECHAZADO: mesa %1, cobrado %2, importe de la "
                                             "mesa %3")
                                  .arg(mesa, cuenta.toString(2), ahora.toString(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return registro().contains(linea); }, 8000))
            << registro().join(u'\n').toStdString();
        EXPECT_EQ(h.recibe(300, 2), QByteArray());
        EXPECT_EQ(estado.last(), avisoImporteCambiado());
        EXPECT_TRUE(notas.isEmpty()) << notas.join(u'\n').toStdString();
        EXPECT_EQ(abiertas(mesa), lineas);
        EXPECT_EQ(cerradas(), cerradasAntes);
        EXPECT_EQ(tiquet(), tiquetAntes);
    }

    // The bill asked again pays the table as it is now.
    h.envia(cobro(QStringLiteral("7"), totalMesa(QStringLiteral("7"))));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
    EXPECT_EQ(abiertas(QStringLiteral("7")), 0);
    EXPECT_EQ(cerradas(), cerradasAntes + 4);
}

TEST_P(HandheldTotalRace, ACentEitherWayStillPays)
{
    ASSERT_TRUE(arranca(comandos(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(cobro(QStringLiteral("7"), totalMesa(QStringLiteral("7")) - eur("0,01")));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
    h.envia(cobro(QStringLiteral("12"), totalMesa(QStringLiteral("12")) + eur("0,01")));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
    EXPECT_EQ(abiertas(QStringLiteral("7")) + abiertas(QStringLiteral("12")), 0);
    EXPECT_TRUE(estado.filter(avisoImporteCambiado()).isEmpty());
}

// A table less 10 % with a club amount on its lines pays from a handheld what the terminal's
// charge takes for it, the percentage and then the club amount off: slots paying the lines as
// booked get no "OK" and write nothing.
TEST_P(HandheldTotalRace, ADiscountedTablePaysWhatTheTerminalWouldCharge)
{
    // Table 12: 8,60 of drinks, 7,8182 net; less 10 % 7,04, less 0,50 of the club 6,54: 7,19.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Dto = 10, DtoClub = 0.5 WHERE "
                                         "Departamento = 1 AND Mesa = '12'"))
                    .ok());
    ASSERT_TRUE(arranca(comandos(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    const QString mesa = QStringLiteral("12");
    const int cerradasAntes = cerradas();

    h.envia(cobro(mesa, eur("8,60")));
    const QString linea
        = QStringLiteral("COBRO RECHAZADO: mesa 12, cobrado 8,60, importe de la mesa 7,19");
    ASSERT_TRUE(QTest::qWaitFor([&] { return registro().contains(linea); }, 8000))
        << registro().join(u'\n').toStdString();
    EXPECT_EQ(h.recibe(300, 2), QByteArray());
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last(), avisoImporteCambiado());
    EXPECT_EQ(cerradas(), cerradasAntes);

    h.envia(cobro(mesa, eur("7,19")));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
    EXPECT_EQ(abiertas(mesa), 0);
    const auto cobrado = db().scalar(
        QStringLiteral("SELECT MAX(Imp0Iva) FROM Tira WHERE Departamento = 1 AND Mesa = '12'"));
    ASSERT_TRUE(cobrado.ok()) << cobrado.error().toStdString();
    EXPECT_EQ(Importe::fromVariant(*cobrado).valueOr({}), eur("7,19"));
}

// The terminal's payment lock holds on a handheld: a slot the waiter may not charge with
// refuses the whole charge, writes nothing and says why; the methods left to him still charge.
TEST_P(HandheldTotalRace, AMethodTheWaiterIsLockedOutOfRefusesTheHandheldsCharge)
{
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Personal SET BloqueoCobro = 1, CobroBloquea = "
                                         "'2' WHERE IdCodPersonal = 5"))
                    .ok());
    Param.lVornisk = QStringLiteral("1");
    ASSERT_TRUE(arranca(comandos(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    const QString mesa = QStringLiteral("7");
    const Importe cuenta = totalMesa(mesa);
    const int lineas = abiertas(mesa);
    const int cerradasAntes = cerradas();
    const int tiquetAntes = tiquet();

    h.envia(cobro(mesa, cuenta - eur("0,10"), eur("0,10")));
    const QString motivo = QStringLiteral("Cobro del terminal rechazado: el camarero 5 no tiene "
                                          "derecho a cobrar con la forma de pago 2");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !registro().filter(QStringLiteral("COBRO RECHAZADO")).isEmpty(); }, 8000))
        << registro().join(u'\n').toStdString();
    EXPECT_EQ(h.recibe(300, 2), QByteArray());
    EXPECT_TRUE(registro().filter(QStringLiteral("COBRO RECHAZADO")).last().contains(motivo))
        << registro().join(u'\n').toStdString();
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_TRUE(estado.last().contains(motivo)) << estado.join(u'\n').toStdString();
    EXPECT_EQ(abiertas(mesa), lineas);
    EXPECT_EQ(cerradas(), cerradasAntes);
    EXPECT_EQ(tiquet(), tiquetAntes);

    h.envia(cobro(mesa, cuenta));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
    EXPECT_EQ(abiertas(mesa), 0);
}

// Whatever pays it, a handheld's charge prints its paid ticket at the terminal: cash, a card,
// an invitation, or cash and card together.
TEST_P(HandheldTotalRace, EveryChargePrintsItsPaidTicket)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        std::vector<std::pair<const char *, const char *>> pagos; // form, amount ("": the rest)
    };
    const Caso casos[] = {
        { "cash", "7", { { "1", "" } } },
        { "a card", "12", { { "2", "" } } },
        { "an invitation", "3", { { "5", "" } } },
        { "cash and a card", "14", { { "1", "1.00" }, { "2", "" } } },
    };
    // Table 14: the drinks of table 12 once more.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, Unidades, Importe, Edo, "
                                         "nMesaOrden) SELECT Departamento, '14', Secuencia, "
                                         "Comensales, Categoria, Codigo, Unidades, Importe, Edo, "
                                         "14 FROM TiraAbierta WHERE Departamento = 1 AND Mesa = "
                                         "'12'"))
                    .ok());
    ASSERT_TRUE(arranca(comandos(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        Importe resto = totalMesa(mesa);
        ASSERT_FALSE(resto.isZero());
        QByteArray f = "F|5|1|" + mesa.toLatin1() + "|2|" + texto(resto) + "|0|";
        for (const auto &[forma, importe] : c.pagos) {
            const Importe i = *importe ? eur(importe) : resto;
            resto -= i;
            f += texto(i) + '|' + forma + "|||";
        }
        const qsizetype antes = trabajos(QStringLiteral("Impresora Tickets")).size();
        h.envia(tramaPDA(f));
        ASSERT_EQ(h.recibe(8000, 2), QByteArray("OK")) << notas.join(u'\n').toStdString();
        const QList<QByteArray> jobs = trabajos(QStringLiteral("Impresora Tickets"));
        ASSERT_EQ(jobs.size(), antes + 1);
        const int numero = entero(QStringLiteral("SELECT MAX(N_Tiquet) FROM Tira WHERE "
                                                 "Departamento = 1 AND Mesa = ?"),
            { mesa });
        EXPECT_TRUE(QString::fromLatin1(jobs.last())
                        .contains(QRegularExpression(QStringLiteral("Ticket +: +%1 ").arg(numero))))
            << jobs.last().toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(HandheldTotalRace);

} // namespace
