// Closes under real concurrency: other terminals are child processes of this program, each with
// its own connection to the test database, charging at once or killed in the middle of a close.
#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "platform/db/Db.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/GanchosCierre.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include <unistd.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using kuz::test::eur;
using platform::Db;
using platform::Importe;

namespace {

constexpr int kTerminales = 8;
constexpr int kMesasCarrera = 1000;
constexpr int kRondasMuerte = 100;
constexpr int kMesasPorRonda = 6;
const QString kFiltroHijo = QStringLiteral("--gtest_filter=CierreRaceHijo.Entrada");

void parametrosCierre()
{
    Param.PreFactura = QStringLiteral("0");
    Param.lActivadoSociedad = QStringLiteral("0");
    Param.lInviCoste = QStringLiteral("0");
    Param.lContFraAlb = QStringLiteral("0");
}

// Race table i: department 1 + i % 2, code "M-<i / 2>", so both departments have a table of each
// code. Each table is offered to two terminals.
int dptoCarrera(int i)
{
    return 1 + i % 2;
}
QString mesaCarrera(int i)
{
    return QStringLiteral("M-%1").arg(i / 2);
}
bool ofrecida(int i, int terminal)
{
    return i % kTerminales == terminal || (i + 3) % kTerminales == terminal;
}

// What a terminal's charging window hands over: the table's lines as it reads them now, paid
// in cash.
EntradaCierre entradaCobro(Db &db, int dpto, const QString &mesa, const QString &idKuz)
{
    return test::entradaEfectivo(db, dpto, mesa, idKuz);
}

// A terminal charging a table as a waiter would: a refusal (the lock notice, or a line booked
// after the window read the table) is accepted again with the table read afresh.
ResultadoCierre cobraMesa(Db &db, int dpto, const QString &mesa, const QString &idKuz)
{
    static thread_local std::mt19937 azar(::getpid());
    ResultadoCierre r;
    for (int intento = 0; intento < 500; ++intento) {
        r = CierraMesa(db, entradaCobro(db, dpto, mesa, idKuz));
        if (r.tipo != ResultadoCierre::Rehusado)
            return r;
        std::this_thread::sleep_for(std::chrono::microseconds(200 + azar() % 2000));
    }
    return r;
}

// Stocks the open tables (department, code, order) with `lineas` lines each in one
// transaction; line s of table t is tagged "S<t>-<s>" in Desc, which Tira keeps.
void siembra(Db &db, const std::vector<std::tuple<int, QString, int>> &mesas, int lineas)
{
    platform::Transaction t(db);
    ASSERT_TRUE(t.active());
    const char *importes[] = { "0,10", "0,20", "12,35" };
    for (const auto &[dpto, mesa, orden] : mesas)
        for (int s = 1; s <= lineas; ++s) {
            auto r = db.exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                               "N_Tiquet, Albaran, SerieTicket, Edo, \"Desc\", nMesaOrden) VALUES "
                               "(?, ?, ?, 1, 1, 1, ?, 0, 0, 0, 0, 0, '', 'Abierta', ?, ?)"),
                { dpto, mesa, s, eur(importes[(s - 1) % 3]).toVariant(),
                    QStringLiteral("S%1-%2").arg(orden).arg(s), orden });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    ASSERT_TRUE(t.commit().ok());
}

// ---- The children's parts ----

void escribe(QFile &informe, const QString &linea)
{
    informe.write((linea + u'\n').toUtf8());
    informe.flush();
}

// Charges every race table offered to terminal `terminal`, in order, writing "dpto number
// table" for each ticket it closed.
void terminalCarrera(int terminal, QFile &informe)
{
    const QString idKuz = QString::number(terminal + 1);
    for (int i = 0; i < kMesasCarrera; ++i) {
        if (!ofrecida(i, terminal))
            continue;
        const ResultadoCierre r = cobraMesa(ConexionBD(), dptoCarrera(i), mesaCarrera(i), idKuz);
        if (r.tipo == ResultadoCierre::Cerrado)
            escribe(informe,
                QStringLiteral("%1 %2 %3")
                    .arg(dptoCarrera(i))
                    .arg(r.estado.nTiquetActual)
                    .arg(mesaCarrera(i)));
        else
            ASSERT_EQ(r.tipo, ResultadoCierre::SinLineas)
                << mesaCarrera(i).toStdString() << ": " << r.error.toStdString() << " "
                << r.aviso.mensaje.toStdString();
    }
}

// Books lines onto the tables the terminals are charging now (just past the furthest one
// closed) until `fin` exists, writing each line's tag once it is booked.
void reservaDuranteLaCarrera(const QString &fin, QFile &informe)
{
    std::mt19937 azar(::getpid());
    Db &db = ConexionBD();
    for (int n = 0; !QFile::exists(fin); ++n) {
        auto frente = db.scalar(QStringLiteral("SELECT COALESCE(MAX(nMesaOrden), 0) FROM Tira"));
        ASSERT_TRUE(frente.ok()) << frente.error().toStdString();
        const int i = std::min(kMesasCarrera - 1, frente->toInt() + int(azar() % 12));
        LineaTira l;
        l.departamento = dptoCarrera(i);
        l.mesa = mesaCarrera(i);
        l.categoria = 1;
        l.codigo = 1;
        l.unidades = 1;
        l.importe = eur("2,35");
        l.fecha = QDate::currentDate();
        l.hora = QTime::currentTime();
        l.desc = QStringLiteral("B%1").arg(n);
        l.nMesaOrden = i;
        l.idKuz = QStringLiteral("9");
        auto r = insertOpenLine(db, l, 50);
        // Eight terminals closing at once on a loaded machine can keep SQLite's writer lock
        // past the booking's wait: the waiter is told and books again, and the line is not in.
        if (!r.ok() && db.lastError().kind == platform::DbErrorKind::Busy)
            continue;
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        escribe(informe, l.desc.toString());
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + azar() % 6000));
    }
}

// Closes `mesa` with the hook `gancho` stopping it: the parent is told, and the process waits
// there to be killed.
void cierraHastaElGancho(int gancho, const QString &mesa);

// Closes the tables one after the other, telling the parent when it starts and when it is done.
void cierraMesas(const QStringList &mesas)
{
    std::vector<EntradaCierre> entradas;
    for (const QString &m : mesas)
        entradas.push_back(entradaCobro(ConexionBD(), 2, m, QStringLiteral("K")));
    test::avisaPadre('r');
    for (const EntradaCierre &e : entradas) {
        const ResultadoCierre r = CierraMesa(ConexionBD(), e);
        if (r.tipo != ResultadoCierre::Cerrado) {
            ADD_FAILURE() << e.ctx.mesa.toStdString() << ": " << r.error.toStdString();
            test::avisaPadre('x');
            return;
        }
    }
    test::avisaPadre('f');
    for (;;)
        ::pause();
}

using test::kGanchosCierre;

void cierraHastaElGancho(int gancho, const QString &mesa)
{
    EntradaCierre e = entradaCobro(ConexionBD(), 1, mesa, QStringLiteral("K"));
    e.ganchos.*kGanchosCierre[gancho].second = [](CierreEnCurso &) -> RespuestaGancho {
        test::avisaPadre('g');
        for (;;)
            ::pause();
    };
    const ResultadoCierre r = CierraMesa(ConexionBD(), e);
    FAIL() << "the close passed its hook: " << r.error.toStdString();
}

// The entry of every child: its part comes in KUZ_RACE_PAPEL. Run on its own, it does nothing.
TEST(CierreRaceHijo, Entrada)
{
    const QByteArray papel = qgetenv("KUZ_RACE_PAPEL");
    if (papel.isEmpty())
        return;
    parametrosCierre();
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    QFile informe(qEnvironmentVariable("KUZ_RACE_INFORME"));
    if (papel == "terminal" || papel == "reserva") {
        ASSERT_TRUE(informe.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    if (papel == "terminal")
        terminalCarrera(qEnvironmentVariableIntValue("KUZ_RACE_TERMINAL"), informe);
    else if (papel == "reserva")
        reservaDuranteLaCarrera(qEnvironmentVariable("KUZ_RACE_FIN"), informe);
    else if (papel == "gancho")
        cierraHastaElGancho(
            qEnvironmentVariableIntValue("KUZ_RACE_GANCHO"), qEnvironmentVariable("KUZ_RACE_MESA"));
    else if (papel == "mesas")
        cierraMesas(qEnvironmentVariable("KUZ_RACE_MESAS").split(u';'));
    else
        FAIL() << "unknown part " << papel.constData();
    ConexionBD().close();
}

// ---- The parent's tests ----

// Departments 1 and 2, cash, one product; tickets start at 100 and 500.
class CierreRaceTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_guardados
            = { Param.PreFactura, Param.lActivadoSociedad, Param.lInviCoste, Param.lContFraAlb };
        parametrosCierre();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 30, 'A1'), "
            "(2, 'Terraza', 10, 1, 500, 60, 'A2');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (2, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
            "(1, 1, 'Caña O''Neil', 1, 0, 0, 0, 0, 0);"));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        if (!m_guardados.isEmpty()) {
            Param.PreFactura = m_guardados[0];
            Param.lActivadoSociedad = m_guardados[1];
            Param.lInviCoste = m_guardados[2];
            Param.lContFraAlb = m_guardados[3];
        }
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }

    std::unique_ptr<test::ProcesoHijo> hijo(const char *papel, test::VariablesHijo variables)
    {
        variables << test::variablesConexion(database().settings());
        variables.emplaceBack(QByteArray("KUZ_RACE_PAPEL"), QByteArray(papel));
        const QString salida = ruta(QStringLiteral("hijo%1").arg(m_hijos++));
        auto h = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") }, variables, salida);
        EXPECT_TRUE(h->iniciado());
        m_salidas[h.get()] = salida;
        return h;
    }
    // Waits for a child's end; what it reported goes into the failure when it did not pass.
    void terminaBien(test::ProcesoHijo &h, const std::string &quien)
    {
        const int codigo = h.espera();
        if (codigo != 0)
            ADD_FAILURE() << quien << " ended with " << codigo << ":\n"
                          << lineasDe(m_salidas[&h]).join(u'\n').toStdString();
    }
    QString ruta(const QString &nombre) const { return m_dir.filePath(nombre); }
    QStringList lineasDe(const QString &fichero)
    {
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    int contador(int dpto)
    {
        return entero(
            QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?"), { dpto });
    }
    QStringList columna(const QString &q, const QVariantList &v = {})
    {
        auto r = db().query(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << f.value(0).toString();
        out.sort();
        return out;
    }
    // Waits until whatever a killed child left open has ended: a PostgreSQL server rolls back a
    // dead client's transaction only once it notices, and it holds the counter until then.
    void esperaAlMuerto()
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        if (isPostgres()) {
            auto r = db().query(QStringLiteral("SELECT Tiquet FROM Departamentos FOR UPDATE"));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        t.rollback();
    }
    void integridad()
    {
        if (isPostgres())
            return;
        auto r = db().scalar(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->toString(), QStringLiteral("ok"));
    }

    QTemporaryDir m_dir;
    QStringList m_guardados;
    int m_hijos = 0;
    std::map<const test::ProcesoHijo *, QString> m_salidas;
};

TEST_P(CierreRaceTest, RaceOfEightTerminalsAndABookerLosesNothingAndNumbersEachTicketOnce)
{
    std::vector<std::tuple<int, QString, int>> mesas;
    QStringList esperadas; // every line's tag
    for (int i = 0; i < kMesasCarrera; ++i) {
        mesas.emplace_back(dptoCarrera(i), mesaCarrera(i), i);
        for (int s = 1; s <= 2; ++s)
            esperadas << QStringLiteral("S%1-%2").arg(i).arg(s);
    }
    siembra(db(), mesas, 2);
    if (HasFatalFailure())
        return;
    const std::map<int, int> inicio = { { 1, contador(1) }, { 2, contador(2) } };

    const QString fin = ruta(QStringLiteral("fin"));
    std::vector<std::unique_ptr<test::ProcesoHijo>> terminales;
    for (int k = 0; k < kTerminales; ++k)
        terminales.push_back(hijo("terminal",
            { { "KUZ_RACE_TERMINAL", QByteArray::number(k) },
                { "KUZ_RACE_INFORME", ruta(QStringLiteral("t%1").arg(k)).toUtf8() } }));
    auto reserva = hijo("reserva",
        { { "KUZ_RACE_FIN", fin.toUtf8() },
            { "KUZ_RACE_INFORME", ruta(QStringLiteral("reservas")).toUtf8() } });
    for (int k = 0; k < kTerminales; ++k)
        terminaBien(*terminales[k], "terminal " + std::to_string(k));
    QFile(fin).open(QIODevice::WriteOnly);
    terminaBien(*reserva, "booker");
    if (HasFailure())
        return;
    const QStringList reservadas = lineasDe(ruta(QStringLiteral("reservas")));
    RecordProperty("lines_booked_during_the_race", int(reservadas.size()));
    esperadas << reservadas;

    // Per department, the tickets the terminals closed: each number once, consecutive from the
    // counter's start, and the counter one past the last.
    std::map<int, std::vector<int>> numeros;
    std::set<std::pair<int, int>> enInformes;
    for (int k = 0; k < kTerminales; ++k)
        for (const QString &l : lineasDe(ruta(QStringLiteral("t%1").arg(k)))) {
            const QStringList c = l.split(u' ');
            numeros[c[0].toInt()].push_back(c[1].toInt());
            enInformes.insert({ c[0].toInt(), c[1].toInt() });
        }
    for (const auto &[dpto, primero] : inicio) {
        SCOPED_TRACE(testing::Message() << "department " << dpto);
        std::vector<int> &n = numeros[dpto];
        std::sort(n.begin(), n.end());
        ASSERT_GE(n.size(), size_t(kMesasCarrera / 2)); // at least one ticket per table
        for (size_t j = 0; j < n.size(); ++j)
            ASSERT_EQ(n[j], primero + int(j)) << "a number twice or skipped";
        EXPECT_EQ(contador(dpto), n.back() + 1);
    }
    // Tira holds exactly the tickets reported, each of one table.
    std::set<std::pair<int, int>> enTira;
    auto tickets = db().query(QStringLiteral("SELECT Departamento, N_Tiquet, COUNT(DISTINCT Mesa) "
                                             "FROM Tira GROUP BY Departamento, N_Tiquet"));
    ASSERT_TRUE(tickets.ok()) << tickets.error().toStdString();
    for (const QSqlRecord &f : *tickets) {
        enTira.insert({ f.value(0).toInt(), f.value(1).toInt() });
        EXPECT_EQ(f.value(2).toInt(), 1) << "ticket " << f.value(1).toInt();
    }
    EXPECT_TRUE(enTira == enInformes);
    // No line lost nor copied twice: each once, in Tira or still open.
    esperadas.sort();
    EXPECT_EQ(columna(QStringLiteral("SELECT \"Desc\" FROM Tira UNION ALL "
                                     "SELECT \"Desc\" FROM TiraAbierta")),
        esperadas);
    // No table closed twice: the lines it was stocked with are all in Tira under one ticket.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE \"Desc\" LIKE 'S%'")), 0);
    EXPECT_EQ(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT Departamento, Mesa FROM Tira WHERE \"Desc\" LIKE "
                  "'S%' GROUP BY Departamento, Mesa HAVING COUNT(DISTINCT N_Tiquet) > 1) v")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
    integridad();
}

TEST_P(CierreRaceTest, KillMidCloseLeavesEachTableOpenWholeOrClosedWhole)
{
    // At each hook: the table stays open whole and the counter where it was.
    std::vector<std::tuple<int, QString, int>> mesas;
    for (int g = 0; g < int(std::size(kGanchosCierre)); ++g)
        mesas.emplace_back(1, QStringLiteral("K-%1").arg(g), g);
    siembra(db(), mesas, 3);
    if (HasFatalFailure())
        return;
    for (int g = 0; g < int(std::size(kGanchosCierre)); ++g) {
        SCOPED_TRACE(kGanchosCierre[g].first);
        const QString mesa = QStringLiteral("K-%1").arg(g);
        auto h = hijo("gancho",
            { { "KUZ_RACE_GANCHO", QByteArray::number(g) }, { "KUZ_RACE_MESA", mesa.toUtf8() } });
        ASSERT_EQ(h->esperaAviso(60000), 'g');
        h->mata();
        esperaAlMuerto();
        EXPECT_EQ(
            columna(QStringLiteral("SELECT \"Desc\" FROM TiraAbierta WHERE Mesa = ?"), { mesa }),
            QStringList({ QStringLiteral("S%1-1").arg(g), QStringLiteral("S%1-2").arg(g),
                QStringLiteral("S%1-3").arg(g) }));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
        EXPECT_EQ(contador(1), 100);
    }
    integridad();

    // At random moments of a run of closes: the tables before the kill closed whole under
    // consecutive numbers, the rest open whole, the counter one past the last ticket.
    const unsigned semilla = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << semilla);
    std::mt19937 azar(semilla);
    int esperaMaxUs = 30000; // shrinks while kills land after the run ended
    int dentro = 0;
    for (int ronda = 0; ronda < kRondasMuerte; ++ronda) {
        SCOPED_TRACE(testing::Message() << "round " << ronda);
        mesas.clear();
        QStringList codigos;
        for (int j = 0; j < kMesasPorRonda; ++j) {
            codigos << QStringLiteral("R%1-%2").arg(ronda).arg(j);
            mesas.emplace_back(2, codigos.back(), ronda * kMesasPorRonda + j);
        }
        siembra(db(), mesas, 3);
        const int antes = contador(2);
        auto h = hijo("mesas", { { "KUZ_RACE_MESAS", codigos.join(u';').toUtf8() } });
        ASSERT_EQ(h->esperaAviso(60000), 'r');
        std::this_thread::sleep_for(std::chrono::microseconds(azar() % esperaMaxUs));
        h->mata();
        const char tras = h->esperaAviso(0);
        ASSERT_NE(tras, 'x') << lineasDe(m_salidas[h.get()]).join(u'\n').toStdString();
        if (tras == 'f')
            esperaMaxUs = std::max(2000, esperaMaxUs * 4 / 5);
        else
            ++dentro;
        esperaAlMuerto();

        int cerradas = 0;
        for (int j = 0; j < kMesasPorRonda; ++j) {
            SCOPED_TRACE(codigos[j].toStdString());
            const QVariantList clave = { codigos[j] };
            const int abiertas
                = entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = ?"), clave);
            const QStringList numeros
                = columna(QStringLiteral("SELECT N_Tiquet FROM Tira WHERE Mesa = ?"), clave);
            if (abiertas == 3) {
                EXPECT_TRUE(numeros.isEmpty()) << numeros.join(u',').toStdString();
                continue;
            }
            // Closed whole, in order, under the next number.
            EXPECT_EQ(abiertas, 0);
            EXPECT_EQ(cerradas, j) << "a table closed after one left open";
            const QString n = QString::number(antes + cerradas);
            EXPECT_EQ(numeros, QStringList({ n, n, n }));
            ++cerradas;
        }
        EXPECT_EQ(contador(2), antes + cerradas);
        if (HasFailure())
            break;
    }
    // Most kills must land inside the run, or the test proves little.
    RecordProperty("kills_inside_the_run", dentro);
    EXPECT_GE(dentro, kRondasMuerte / 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
    integridad();
}

KUZ_INSTANTIATE_DB_TEST(CierreRaceTest);

} // namespace
