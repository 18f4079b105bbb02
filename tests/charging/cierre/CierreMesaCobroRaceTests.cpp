// Handheld closes against other terminals: the other terminal is a child process of this program
// with its own connection, closing a table while the parent closes the same one, another
// department's table of the same code, or books lines.
#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "data/tira/LineaTira.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/ParametrosHandheld.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using platform::Db;
using platform::Importe;

namespace {

// A child started with this filter runs HandheldRaceHijo.Entrada and no other test. That one is a
// plain TEST, so its full name has no instance prefix or parameter suffix and must match this text
// exactly; renaming it means changing both.
const QString kFiltroHandheldHijo = QStringLiteral("--gtest_filter=HandheldRaceHijo.Entrada");

// Every layout prints nothing, and every box is answered no: a child has no one to answer it.
void sinPapelNiAvisos(QStringList &avisos)
{
    for (int m = 0; m <= int(charging::Maqueta::BonoOferta); ++m)
        charging::InstalaMaqueta(charging::Maqueta(m),
            [](const charging::LlamadaMaqueta &) { return platform::Status(); });
    // The callback keeps a reference to avisos, so the list must outlive it. That is why both the
    // child and TearDown install an empty script before the list goes away.
    platform::Modal::script([&avisos](QDialog &d) {
        avisos << d.windowTitle();
        d.reject();
    });
}

PagosHandheld efectivo(const char *importe)
{
    PagosHandheld p;
    // Each slot is first filled with zeros, then slot 0 alone gets the amount, so one payment
    // covers the whole bill.
    for (auto &slot : p)
        slot = { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
    p[0] = { QStringLiteral("1"), QString::fromLatin1(importe), QStringLiteral("0"),
        QStringLiteral("0") };
    return p;
}

bool cobra(int dpto, const QString &mesa)
{
    // Fresh locals for each call, so nothing one close might leave in them reaches the next. Total
    // and cash are a fixed 3, the sum of three lines at 1,00; tables with two lines are closed
    // with the same figures, and their tests look at lines and numbers, not at amounts.
    int comensales = 2;
    Importe total = Importe::fromText(QStringLiteral("3")).valueOr(Importe());
    Importe dto;
    return CierraMesaCobro(dpto, 3, mesa, comensales, total, dto, efectivo("3"));
}

// ---- The child's part ----

// Closes (KUZ_HH_DPTO, KUZ_HH_MESA). With KUZ_HH_LENTO the hotel link tells the parent when it
// is called and then waits, until the file KUZ_HH_FIN exists or that many milliseconds passed.
// Writes "1 <ticket>" or "0" into KUZ_HH_INFORME.
TEST(HandheldRaceHijo, Entrada)
{
    // In an ordinary run of the whole program the variable is absent and this test passes without
    // doing anything. Only hijo() sets it.
    if (qEnvironmentVariableIsEmpty("KUZ_HH_MESA"))
        return;
    test::parametrosHandheld();
    QStringList avisos;
    sinPapelNiAvisos(avisos);
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    const int lento = qEnvironmentVariableIntValue("KUZ_HH_LENTO");
    const QString fin = qEnvironmentVariable("KUZ_HH_FIN");
    // Without a hold time there is no hook and so no 'g': a parent that passes 0 must not wait in
    // esperaAviso.
    if (lento > 0)
        enlace->antes = [&] {
            // The notice goes out before the wait, so once the parent reads 'g' this close has
            // begun and is held inside the hotel call.
            test::avisaPadre('g');
            QElapsedTimer reloj;
            reloj.start();
            // Whichever comes first ends the wait. The time limit also lets the child finish when
            // the parent stops at a failed assertion before it calls suelta().
            while (!QFile::exists(fin) && reloj.elapsed() < lento)
                QThread::msleep(5);
        };
    hotel::InstalaEnlaceHotel(enlace);
    const bool r
        = cobra(qEnvironmentVariableIntValue("KUZ_HH_DPTO"), qEnvironmentVariable("KUZ_HH_MESA"));
    QFile informe(qEnvironmentVariable("KUZ_HH_INFORME"));
    ASSERT_TRUE(informe.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The global ticket number is read right after the close in this same process, so it is the
    // number this close used, as in "1 100".
    informe.write(r ? QByteArray("1 ") + QByteArray::number(nTiquetActual) : QByteArray("0"));
    informe.close();
    platform::Modal::script({});
    hotel::ReiniciaEnlaceHotel();
    charging::ReiniciaMaquetas();
    ConexionBD().close();
}

// ---- The parent's tests ----

// Departments 1 and 2 (tickets from 100 and 500), a posted cash method in each, one product.
class HandheldRaceTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copied before parametrosHandheld() changes the global, so that TearDown can put the old
        // values back for later tests.
        m_param = Param;
        test::parametrosHandheld();
        sinPapelNiAvisos(avisos);
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        ASSERT_TRUE(m_dir.isValid());
        // The counters start far apart, so a ticket number alone shows its department: 100 and up
        // is department 1, 500 and up department 2. The first close takes the stored value itself
        // and leaves the counter one higher.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (1, 'Restaurante', 10, 1, 100, 30), (2, 'Terraza', 10, 1, 500, 60);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, NoActuFront) VALUES (1, 1, 'Efectivo', 0, 'EFE', 0), "
            "(2, 1, 'Efectivo', 0, 'EFE', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
            "(1, 1, 'Caña', 1, 0, 0, 0, 0, 0);"));
    }
    void TearDown() override
    {
        platform::Modal::script({});
        charging::ReiniciaMaquetas();
        hotel::ReiniciaEnlaceHotel();
        Param = m_param;
        test::DbTest::TearDown();
    }

    // `n` lines of 1,00 on the table, tagged "<dpto>-<table>-<line>" in Desc.
    void mesa(int dpto, const QString &m, int n)
    {
        for (int s = 1; s <= n; ++s) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Unidades, "
                               "Importe, Edo, NoAplicaDto, Dto, DtoClub, \"Desc\", TipoCargo) "
                               "VALUES (?, ?, ?, 2, 1, 1, 0, 0, 1, 1, 'Abierta', 0, 0, 0, ?, "
                               "'A')"),
                { dpto, m, s, QStringLiteral("%1-%2-%3").arg(dpto).arg(m).arg(s) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }
    std::unique_ptr<test::ProcesoHijo> hijo(int dpto, const QString &m, int lento = 0)
    {
        // The number ties a child to its salida and informe files and follows the order of
        // creation: the first hijo() of a test is 0, the second 1. termina() must be given the
        // same number.
        const int n = m_hijos++;
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_HH_DPTO"), QByteArray::number(dpto));
        v.emplaceBack(QByteArray("KUZ_HH_MESA"), m.toUtf8());
        v.emplaceBack(QByteArray("KUZ_HH_LENTO"), QByteArray::number(lento));
        v.emplaceBack(QByteArray("KUZ_HH_FIN"), fin().toUtf8());
        v.emplaceBack(QByteArray("KUZ_HH_INFORME"), informe(n).toUtf8());
        auto h = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroHandheldHijo, QStringLiteral("--gtest_brief=1") }, v,
            m_dir.filePath(QStringLiteral("salida%1").arg(n)));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(h->iniciado());
        return h;
    }
    // The child's report once it ended well.
    QString termina(test::ProcesoHijo &h, int n)
    {
        // Waiting for the exit comes first, since the report is complete only then. The child's
        // own output is added to the message if its exit code is not 0.
        const int codigo = h.espera();
        QFile salida(m_dir.filePath(QStringLiteral("salida%1").arg(n)));
        (void)salida.open(QIODevice::ReadOnly);
        EXPECT_EQ(codigo, 0) << salida.readAll().toStdString();
        QFile f(informe(n));
        // With no report the result is an empty string, which matches neither "0" nor "1
        // <ticket>", so the caller's comparison fails.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    QString fin() const { return m_dir.filePath(QStringLiteral("fin")); }
    QString informe(int n) const { return m_dir.filePath(QStringLiteral("informe%1").arg(n)); }
    void suelta()
    {
        // The child checks only that the file exists, so creating it empty is enough.
        QFile f(fin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // A failed query gives -1, a value no test expects as a count or counter.
        return r.ok() ? r->toInt() : -1;
    }
    QString etiquetas(const char *tabla, int dpto, const QString &m)
    {
        // The table name goes into the text because a bound value cannot stand for an identifier;
        // callers pass literals only. One line reads "1-7-1#100": tag, then ticket number, in
        // Secuencia order.
        auto r = db().query(QStringLiteral("SELECT \"Desc\", N_Tiquet FROM %1 WHERE Departamento "
                                           "= ? AND Mesa = ? ORDER BY Secuencia")
                                .arg(QLatin1String(tabla)),
            { dpto, m });
        EXPECT_TRUE(r.ok());
        QStringList l;
        for (const QSqlRecord &f : *r)
            l << f.value(0).toString() + u'#' + f.value(1).toString();
        return l.join(u' ');
    }
    // A booking of one more line on the table, as the sales screen makes it.
    platform::Status reserva(Db &db, int dpto, const QString &m, const QString &etiqueta)
    {
        LineaTira l;
        l.departamento = dpto;
        l.mesa = m;
        l.categoria = 1;
        l.codigo = 1;
        l.unidades = 1;
        l.importe = Importe::fromText(QStringLiteral("2")).valueOr(Importe());
        l.fecha = QDate(2026, 3, 27);
        l.hora = QTime(14, 0);
        l.desc = etiqueta;
        auto r = insertOpenLine(db, l, 50);
        return r.ok() ? platform::Status() : platform::Status::failureOf(r);
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QStringList avisos;
    // Holds the release file, the reports and the children's output. Each test gets a new fixture
    // and so a new directory, and a release file from one test cannot free a child of the next.
    QTemporaryDir m_dir;
    int m_hijos = 0;

private:
    TerminalParams m_param;
};

TEST_P(HandheldRaceTest, HandheldRaceTheSameTableFromTwoTerminalsGivesOneDocument)
{
    mesa(1, QStringLiteral("7"), 3);
    auto h = hijo(1, QStringLiteral("7"), 20000);
    // From here the overlap is certain and does not depend on timing: the child stays in its close
    // until suelta() or 20 s.
    ASSERT_EQ(h->esperaAviso(20000), 'g');
    // This terminal waits a short while for the other's lock, then gives up.
    auto ajustes = database().settings();
    // The shorter timeout is set on a copy of the settings, so the connection has to be closed and
    // opened again to use it.
    ajustes.lockTimeoutMs = 300;
    ConexionBD().close();
    ASSERT_TRUE(ConexionBD().open(ajustes).ok());
    EXPECT_FALSE(cobra(1, QStringLiteral("7")));
    // Exactly one box, titled "Cobro", was shown for the refused close.
    EXPECT_EQ(avisos.join(u'|').toStdString(), "Cobro");
    suelta();
    // The child still gets 100, and the counter below ends at 101, so the refused close used up no
    // number.
    EXPECT_EQ(termina(*h, 0).toStdString(), "1 100");
    EXPECT_EQ(
        etiquetas("Tira", 1, QStringLiteral("7")).toStdString(), "1-7-1#100 1-7-2#100 1-7-3#100");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")), 101);
    // Afterwards there is nothing left to close.
    EXPECT_FALSE(cobra(1, QStringLiteral("7")));
}

TEST_P(HandheldRaceTest, HandheldRaceTable5InTwoDepartmentsAtOnce)
{
    mesa(1, QStringLiteral("5"), 2);
    mesa(2, QStringLiteral("5"), 3);
    // Neither child is held, so they may finish in any order. The results are fixed all the same,
    // because each department has its own counter.
    auto a = hijo(1, QStringLiteral("5"));
    auto b = hijo(2, QStringLiteral("5"));
    EXPECT_EQ(termina(*a, 0).toStdString(), "1 100");
    EXPECT_EQ(termina(*b, 1).toStdString(), "1 500");
    EXPECT_EQ(etiquetas("Tira", 1, QStringLiteral("5")).toStdString(), "1-5-1#100 1-5-2#100");
    EXPECT_EQ(
        etiquetas("Tira", 2, QStringLiteral("5")).toStdString(), "2-5-1#500 2-5-2#500 2-5-3#500");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
}

TEST_P(HandheldRaceTest, HandheldRaceALineBookedDuringACloseSurvivesIt)
{
    mesa(1, QStringLiteral("8"), 3);
    // The other terminal's close holds on for at most 1.5 s at the hotel.
    auto h = hijo(1, QStringLiteral("8"), 1500);
    ASSERT_EQ(h->esperaAviso(20000), 'g');
    // The release comes only after this booking. If the booking has to wait for the close, the 1.5
    // s limit is what lets both go on.
    const auto st = reserva(db(), 1, QStringLiteral("8"), QStringLiteral("tarde"));
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    suelta();
    EXPECT_EQ(termina(*h, 0).toStdString(), "1 100");
    EXPECT_EQ(
        etiquetas("Tira", 1, QStringLiteral("8")).toStdString(), "1-8-1#100 1-8-2#100 1-8-3#100");
    // The late line stays open with ticket 0, while Tira holds just the three lines that were
    // there when the close began.
    EXPECT_EQ(etiquetas("TiraAbierta", 1, QStringLiteral("8")).toStdString(), "tarde#0");
}

TEST_P(HandheldRaceTest, HandheldRaceTwoClosesInOneDepartmentTakeConsecutiveNumbers)
{
    mesa(1, QStringLiteral("11"), 2);
    mesa(1, QStringLiteral("12"), 2);
    auto a = hijo(1, QStringLiteral("11"));
    auto b = hijo(1, QStringLiteral("12"));
    const QString ra = termina(*a, 0), rb = termina(*b, 1);
    QStringList numeros { ra, rb };
    // Either child may take 100, so the reports are sorted before comparing.
    numeros.sort();
    EXPECT_EQ(numeros.join(u',').toStdString(), "1 100,1 101");
    // From "1-11-1#100 1-11-2#100" the part after the first # is "100 1-11-2", and its first three
    // characters are the ticket, "100".
    EXPECT_NE(etiquetas("Tira", 1, QStringLiteral("11")).section(u'#', 1, 1).left(3),
        etiquetas("Tira", 1, QStringLiteral("12")).section(u'#', 1, 1).left(3));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")), 102);
}

// While the other terminal waits on a slow hotel link inside its close, a booking on another
// table goes through at once on PostgreSQL; SQLite has one writer, so it waits for that close
// (a bounded wait) and then goes through.
TEST_P(HandheldRaceTest, HandheldRaceASlowLinkLetsABookingOnAnotherTableProceed)
{
    mesa(1, QStringLiteral("9"), 2);
    auto h = hijo(1, QStringLiteral("9"), 3000);
    ASSERT_EQ(h->esperaAviso(20000), 'g');
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    QElapsedTimer reloj;
    reloj.start();
    const auto st = reserva(*otra, 1, QStringLiteral("10"), QStringLiteral("otra"));
    const qint64 ms = reloj.elapsed();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    // Counted before suelta(), so it shows whether the close had finished by the time the booking
    // returned.
    const int cerradas
        = entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND Mesa = '9'"));
    if (isPostgres()) {
        // The limit lies below the 3 s hold, so a booking that waited for the hold to run out
        // would exceed it.
        EXPECT_LT(ms, 2000);
        EXPECT_EQ(cerradas, 0); // the close was still waiting at the hotel
    } else {
        // The booking got through only after the close was done, so both lines of table 9 are
        // already in Tira.
        EXPECT_EQ(cerradas, 2);
    }
    suelta();
    EXPECT_EQ(termina(*h, 0).toStdString(), "1 100");
    EXPECT_EQ(etiquetas("TiraAbierta", 1, QStringLiteral("10")).toStdString(), "otra#0");
}

} // namespace

// The TEST_P cases above run only through this instantiation.
KUZ_INSTANTIATE_DB_TEST(HandheldRaceTest);
