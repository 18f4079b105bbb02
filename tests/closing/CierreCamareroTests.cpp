// The closing by waiter on the demo site: one report per waiter with closed lines, in staff
// order and then the codes without a staff row, each followed at a Z by that waiter's own Z.
#include "closing/ImpresoraCaeEnLaZ.h"
#include "closing/CargosCierre.h"
#include "closing/CierreCamarero.h"
#include "closing/CierreXZ.h"
#include "closing/InformePagina.h"
#include "closing/LineasInforme.h"
#include "closing/ProcesoZ.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/Codificacion.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/RegistroPagina.h"
#include "support/EnlaceHotelFalso.h"
#include "support/HttpTestServer.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;

namespace cierre_camarero_tests {

const QByteArray kS1("\x1B!\x01", 3), kS33("\x1B!\x21", 3);
const QByteArray kCorte("\x1D\x56\x42\x00", 4);
// A job of CR LF lines, and a line-by-line comparison that shows the bytes.
QByteArray job(const QList<QByteArray> &l)
{
    QByteArray b;
    for (const QByteArray &x : l)
        b += x + "\r\n";
    return b;
}
void comparaLineas(const QByteArray &obtenido, const QByteArray &esperado)
{
    const auto o = obtenido.split('\n'), e = esperado.split('\n');
    for (int i = 0; i < std::max(o.size(), e.size()); ++i)
        EXPECT_EQ(o.value(i).toHex(' '), e.value(i).toHex(' ')) << "line " << i;
}

const QString kFin = QStringLiteral("No hay nada que listar: Ya se ha efectuado el proceso Z...");

class CierreCamareroTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        Param.lCierrexCamarero = QStringLiteral("1");
        // Waiter 7 has a staff row of the bar; codes 0 and 9 have none.
        sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Personal (IdCodPersonal, Nombre, "
                           "IdCodDpto) VALUES (7, 'Pedro Sanz', 2)"));
    }
    void TearDown() override
    {
        Param.lCierrexCamarero = QStringLiteral("0");
        SitioCierre::TearDown();
    }

    // A closed line without slots (its form also in Fp0, so the documents count it).
    void linea(int dpto, int tiquet, const QVariant &camarero, const char *turno,
        const char *importe, int forma = 1, double unidades = 1)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                          "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                          "Fp0, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) "
                                          "VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, '13:05:00', "
                                          "1, '1', ?)"),
            { dpto, tiquet, unidades, QString::fromLatin1(importe).toDouble(), forma, forma,
                QString::fromUtf8(turno), QDate(2026, 12, 18), camarero });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    PeticionCierre porCamarero(bool z, bool todos = false)
    {
        PeticionCierre p = peticion(z, todos);
        p.porCamarero = true;
        return p;
    }

    QList<QByteArray> trabajos(const char *impresora = "Impresora Tickets")
    {
        return test::trabajosEnCola(carpeta.path() + u'/' + QString::fromLatin1(impresora));
    }
    QStringList nombresTrabajos(const char *impresora = "Impresora Tickets")
    {
        return QDir(carpeta.path() + u'/' + QString::fromLatin1(impresora))
            .entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    }
    void vaciaColas()
    {
        for (const char *c : { "Impresora Tickets", "Impresora Barra" })
            QDir(carpeta.path() + u'/' + QString::fromLatin1(c)).removeRecursively();
    }
    // The waiter named by each report of the printer, in order, as the printer's code page
    // writes the names.
    QList<QByteArray> camareros(const char *impresora = "Impresora Tickets")
    {
        QList<QByteArray> l;
        for (const QByteArray &t : trabajos(impresora))
            for (const QByteArray &x : t.split('\n'))
                if (x.startsWith("Camarero    : "))
                    l << x.mid(14).trimmed();
        return l;
    }
    static QList<QByteArray> nombres(const QStringList &n)
    {
        QList<QByteArray> l;
        for (const QString &x : n)
            l << printing::CodificaTexto(x, QStringLiteral("CP850"));
        return l;
    }
    // Each waiter's lines in the history, by Z number: "waiter:Z" ("null" without a waiter).
    QStringList historia(int dpto = 1)
    {
        QStringList l;
        auto r = db().query(QStringLiteral("SELECT DISTINCT Camarero, Z FROM TiraZ WHERE "
                                           "Departamento = ? ORDER BY Z, Camarero"),
            { dpto });
        EXPECT_TRUE(r.ok());
        if (r.ok())
            for (const QSqlRecord &f : *r)
                l << QStringLiteral("%1:%2")
                         .arg(f.value(0).isNull() ? QStringLiteral("null")
                                                  : QString::number(f.value(0).toInt()))
                         .arg(f.value(1).toInt());
        return l;
    }
};
KUZ_INSTANTIATE_DB_TEST(CierreCamareroTest);

// An X names every waiter with lines, moves nothing and says nothing of a Z; the Z of the same
// day then closes each waiter under the department's next number, in the order of the reports.
TEST_P(CierreCamareroTest, CierreCamareroEachWaiterWithLinesGetsAReportAndItsOwnZ)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> lineas;
        QStringList camareros;
        QStringList historia;
    };
    const Caso casos[] = {
        { "no waiter with lines", [this] { linea(2, 5, 4, "Tarde", "5.00"); }, {}, {} },
        { "two waiters in staff order, one of another department's staff",
            [this] {
                linea(1, 11, 7, "Tarde", "3.00", 2);
                linea(1, 10, 3, "Mañana", "2.00");
            },
            { QStringLiteral("Jorge Martín"), QStringLiteral("Pedro Sanz") },
            { QStringLiteral("3:1"), QStringLiteral("7:2") } },
        { "codes without a staff row come after the staff, ascending",
            [this] {
                linea(1, 12, 9, "Noche", "4.00");
                linea(1, 13, 0, "Noche", "1.00");
                linea(1, 14, 2, "Noche", "6.00");
            },
            { QStringLiteral("María López"), QString(), QString() },
            { QStringLiteral("2:1"), QStringLiteral("0:2"), QStringLiteral("9:3") } },
        { "lines without a waiter come last, under their own heading",
            [this] {
                linea(1, 15, QVariant(), "Noche", "4.00");
                linea(1, 16, 0, "Noche", "1.00");
                linea(1, 17, 2, "Noche", "6.00");
            },
            { QStringLiteral("María López"), QString(), QStringLiteral("Sin camarero") },
            { QStringLiteral("2:1"), QStringLiteral("0:2"), QStringLiteral("null:3") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; UPDATE Departamentos SET "
                           "ContadorZ = 0"));
        vaciaColas();
        c.lineas();
        const int lineas = cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira"));

        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        EXPECT_EQ(camareros(), nombres(c.camareros));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), lineas);
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();

        vaciaColas();
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(camareros(), nombres(c.camareros));
        EXPECT_EQ(nombresTrabajos().size(), c.camareros.size());
        for (const QString &n : nombresTrabajos())
            EXPECT_TRUE(n.endsWith(u"-Orbanza.prn")) << n.toStdString();
        EXPECT_EQ(historia(), c.historia);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                        "IdDepartamento = 1")),
            c.historia.size());
        // One day record per waiter, each with its own takings.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1")),
            c.historia.size());
        // No "Proceso Z concluído..." under the waiter closing.
        EXPECT_EQ(vistos, QStringList { kFin });
        sql(QStringLiteral("DELETE FROM VentasDia"));
    }
}

// Each waiter's Z retries the export of the Zs before it: a refusal of the same export, the same
// at every Z, is told once in the run and once in the next, while each Z's entry stays pending.
TEST_P(CierreCamareroTest, CierreCamareroAnExportRefusedAtEachZIsToldOnceARun)
{
    const auto guardados = Param;
    const auto vuelve = qScopeGuard([&] { Param = guardados; });
    Param.lTraspasoDatisa = 1;
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = "
                       "LOWER('lGeneraTraspasoCCS')"));
    const QString aviso = QStringLiteral(
        "Error en el Traspaso Datisa: No se ha podido hacer el traspaso Datisa: No se ha indicado "
        "la carpeta de los ficheros: indíquela en el parámetro lGeneraTraspasoCCS de este "
        "terminal.");
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE(corrida);
        linea(1, 10 * corrida, 3, "Mañana", "2.00");
        linea(1, 10 * corrida + 1, 7, "Tarde", "3.00");
        linea(1, 10 * corrida + 2, 2, "Noche", "6.00");
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(vistos.filter(QStringLiteral("Datisa")).join(u'\n').toStdString(),
            aviso.toStdString());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Tipo = "
                                        "'Datisa' AND Estado = 'Pendiente'")),
            3 * corrida);
    }
}

// "Todos": each department with lines in ascending order, its waiters within it, each report on
// the closing's printer and each Z under its own department's number.
TEST_P(CierreCamareroTest, CierreCamareroAllDepartmentsClosesEachDepartmentsWaiters)
{
    linea(2, 5, 4, "Tarde", "5.00");
    linea(1, 10, 3, "Mañana", "2.00");
    linea(1, 11, 2, "Mañana", "2.50");
    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 20 WHERE IdDepartamento = 2"));
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true, true), entorno), FinCierre::Hecho);
    EXPECT_EQ(camareros(),
        nombres({ QStringLiteral("María López"), QStringLiteral("Jorge Martín"),
            QStringLiteral("Lucía Gómez") }));
    EXPECT_EQ(historia(1), QStringList({ QStringLiteral("2:1"), QStringLiteral("3:2") }));
    EXPECT_EQ(historia(2), QStringList { QStringLiteral("4:21") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
}

// The third waiter's Z fails: the first two stay closed, the third's lines stay in Tira and its
// report goes nowhere, the fourth is not attempted, and the notice names the third.
TEST_P(CierreCamareroTest, CierreCamareroAFailedZEndsTheRunAtItsWaiter)
{
    linea(1, 10, 2, "Mañana", "1.00");
    linea(1, 11, 3, "Mañana", "2.00");
    linea(1, 12, 7, "Tarde", "3.00");
    linea(1, 13, 9, "Noche", "4.00");
    // The history refuses waiter 7's lines.
    if (isPostgres()) {
        sql(QStringLiteral("CREATE FUNCTION rehusa_siete() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN IF NEW.Camarero = 7 THEN RAISE EXCEPTION 'sin sitio'; END "
                           "IF; RETURN NEW; END $$"));
        sql(QStringLiteral("CREATE TRIGGER rehusa_siete BEFORE INSERT ON TiraZ FOR EACH ROW "
                           "EXECUTE FUNCTION rehusa_siete()"));
    } else {
        sql(QStringLiteral("CREATE TRIGGER rehusa_siete BEFORE INSERT ON TiraZ WHEN NEW.Camarero "
                           "= 7 BEGIN SELECT RAISE(ABORT, 'sin sitio'); END"));
    }
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Detenido);
    EXPECT_EQ(
        camareros(), nombres({ QStringLiteral("María López"), QStringLiteral("Jorge Martín") }));
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("2:1"), QStringLiteral("3:2") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Camarero IN (7, 9)")), 2);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
    // The day records went with the two Zs done, none with the failed one.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TotalProducciones")), 2);
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(
        QStringLiteral("Error de Cierre: Cierre del Camarero 7 Pedro Sanz (Departamento 1) no "
                       "realizado: ")))
        << vistos[0].toStdString();
}

// No ticket printer: each waiter's report is only the notice, and the run goes on to the next.
TEST_P(CierreCamareroTest, CierreCamareroWithoutAPrinterEachReportIsTheNotice)
{
    linea(1, 10, 3, "Mañana", "2.00");
    linea(1, 11, 7, "Tarde", "3.00");
    PeticionCierre p = porCamarero(false);
    p.destino.clear();
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    EXPECT_TRUE(trabajos().isEmpty());
    const QString aviso = QStringLiteral("Error de impresión: La Impresora de tiquets para el "
                                         "Departamento 1 aún no está definida...");
    EXPECT_EQ(vistos, QStringList({ aviso, aviso }));
}

// A waiter Z whose report has nowhere to print (no ticket printer, a receipt printer that takes
// no jobs) ends the run before it posts or moves anything, with no closing notice. A report the
// printer stops taking after its waiter's Z says that Z is done but not printed, and is logged;
// the next waiter is still closed, and the run's end does not tell the Z done.
TEST_P(CierreCamareroTest, CierreCamareroAZWhoseReportCannotBePrintedIsRefusedOrToldNotPrinted)
{
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    Param.lCheckFront = QStringLiteral("1");
    const auto fin = qScopeGuard([] {
        Param.lCheckFront = QStringLiteral("0");
        Param.lPideopcionImpresoraCierre = QStringLiteral("0");
        hotel::ReiniciaEnlaceHotel();
    });
    // Waiter 3's ticket 21 by Visa and waiter 7's ticket 20 in cash, both for the front office.
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, Imp0, "
        "Imp0Iva, CargoAFront, TieneSociedad, Reserva) VALUES "
        "(1, 20, 1, 1, 1, 1, 6, 1, 'Mañana', '2026-12-18', 2, '1', 7, 1, 6, 6.6, 0, 0, ''),"
        "(1, 21, 1, 1, 1, 1, 4, 2, 'Mañana', '2026-12-18', 1, '1', 3, 2, 4, 4.4, 0, 0, '');"
        "DELETE FROM OperacionesErrores"));
    auto estado = [this] {
        return filas({ "SELECT COUNT(*) FROM Tira", "SELECT COUNT(*) FROM TiraZ",
            "SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1",
            "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1",
            "SELECT COUNT(*) FROM VentasDia", "SELECT COUNT(*) FROM OperacionesErrores" });
    };
    const QString apagada
        = QStringLiteral("tcp://127.0.0.1:%1").arg(test::HttpTestServer::closedPort());
    // On, each printer spools into its folder; off, the receipt printer is a closed port.
    auto rutas = [&](bool encendida) {
        std::vector<std::pair<QString, QString>> r { { QStringLiteral("*"),
            QStringLiteral("spool:") + carpeta.path() } };
        if (!encendida)
            r.emplace_back(QStringLiteral("Impresora Tickets"), apagada);
        platform::RawPrinter::shared().configure(r);
    };
    const QStringList antes = estado();
    const QString impresora1
        = filas({ "SELECT Impresora1 FROM Departamentos WHERE IdDepartamento = 1" }).value(0);
    const struct
    {
        const char *nombre;
        bool sinImpresora;
        QString aviso;
    } casos[] = {
        { "printer off", false, QStringLiteral("Error de impresión: Impresora no disponible...") },
        { "no ticket printer", true,
            QStringLiteral("Error de impresión: La Impresora de tiquets para el Departamento 1 "
                           "aún no está definida...") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vistos.clear();
        rutas(c.sinImpresora);
        if (c.sinImpresora) {
            sql(QStringLiteral(
                "UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
            Param.lPideopcionImpresoraCierre = QStringLiteral("1");
            entorno.avisos.eligeImpresora = [] { return QString(); };
        }
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(vistos, QStringList { c.aviso }) << vistos.join(u'\n').toStdString();
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(enlace->apuntes.size(), 0) << enlace->apuntes.join(u'\n').toStdString();
        EXPECT_TRUE(trabajos().isEmpty());
    }
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                         "IdDepartamento = 1"),
                        { impresora1 })
                    .ok());
    Param.lPideopcionImpresoraCierre = QStringLiteral("0");
    entorno.avisos.eligeImpresora = nullptr;

    // The printer stops at waiter 3's Z and takes jobs again once the retry is declined.
    rutas(true);
    vistos.clear();
    entorno.ganchoZ = test::impresoraCaeEnLaZ(rutas);
    entorno.avisos.pregunta = [&](const QString &m, const QString &t) {
        vistos << t + QStringLiteral("? ") + m;
        rutas(true);
        return false;
    };
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
    const QString texto = test::avisoZNoImpresa();
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Error de impresión? Impresora no preparada desea "
                                     "reintentar..."),
            QStringLiteral("Error de impresión: ") + texto }))
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("3:1"), QStringLiteral("7:2") }));
    EXPECT_EQ(trabajos().size(), 1); // waiter 7's report
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM OperacionesErrores",
                  "SELECT CodigoError FROM OperacionesErrores" }),
        QStringList({ "1", "ListadoZ" }));
    auto error = db().first(QStringLiteral("SELECT Descripcion FROM OperacionesErrores"));
    ASSERT_TRUE(error.ok() && error->has_value());
    EXPECT_EQ((*error)->value(0).toString(), texto);
}

} // namespace cierre_camarero_tests

namespace cierre_camarero_tests {

// The bytes of Jorge's report: his ticket 10 in the morning; Pedro's 123 card tickets count in
// neither Jorge's amounts nor his documents.
class InformeCamareroTest : public CierreCamareroTest
{
protected:
    void SetUp() override
    {
        CierreCamareroTest::SetUp();
        if (IsSkipped())
            return;
        linea(1, 10, 3, "Mañana", "2.00");
        sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 123) "
            "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, FormadePago, Fp0, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) SELECT "
            "1, 100 + i, 1, 1, 1, 1, 1, 2, 2, 'Tarde', '2026-12-18', '17:00:00', 1, '1', 7 FROM "
            "n"));
        sql(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal = 2"));
    }
};
KUZ_INSTANTIATE_DB_TEST(InformeCamareroTest);

// The full form: the heading names the waiter, the ranges are
// the waiter's (with the delivery-note rows under PreFactura "1"), the payment rows carry no
// size code and count the waiter's own documents cut to 2, then the totals, the waiter's
// blocks and the end.
TEST_P(InformeCamareroTest, CierreCamareroTheFullReportOfAWaiter)
{
    for (const char *prefactura : { "0", "1" }) {
        SCOPED_TRACE(prefactura);
        vaciaColas();
        Param.PreFactura = Param.PreFacturaTexto = QString::fromLatin1(prefactura);
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        const QByteArray doble(56, char(0xCD)), simple(56, char(0xC4));
        QList<QByteArray> l
            = { kS1 + doble, kS33 + "Restaurante Demo KUZ" + kS1, kS33 + "Dpto: Restaurante" + kS1,
                  kS1, doble, "Listado X", doble, QByteArray("Departamento: Restaurante\0", 26),
                  "              (SIN BORRADO)", "Camarero    : Jorge Mart\xA1n",
                  "Fecha Hotel : 18/12/2026", "", "Hora        : 23:15:30", doble,
                  "Concepto       Ma\xA4"
                  "ana     Tarde     Noche      Total  N\xA7",
                  doble, "De fecha     18/12/26         -         -",
                  "A  fecha     18/12/26         -         -",
                  "De tiquet          10         0         0",
                  "A  tiquet          10         0         0" };
        if (*prefactura == '1')
            l << "De Albaran          0         0         0"
              << "A  Albaran          0         0         0";
        l << simple;
        const char *const formas[][3]
            = { { "Efectivo ", "2,00      0,00      0,00        2,00", "1 " },
                  { "Visa     ", nullptr, "0 " }, { "Mastercar", nullptr, "0 " },
                  { "Habitaci\xA2", nullptr, "0 " }, { "Invitaci\xA2", nullptr, "0 " },
                  { "Descuento", nullptr, "0 " }, { "Ticket Re", nullptr, "0 " },
                  { "Cuenta Em", nullptr, "0 " }, { "Cheque Re", nullptr, "0 " } };
        for (const auto &f : formas)
            l << QByteArray(f[0]) + "        "
                    + (f[1] ? f[1] : "0,00      0,00      0,00        0,00") + ' ' + f[2]
                    + QByteArray(1, '\0');
        // Jorge's own covers, shares and hours; the department's credit notes, open tables
        // and counts; no tips and no cash of the day on the demo site.
        l << simple << "Totales          2,00      0,00      0,00        2,00" << simple
          << "Pax                 1         0         0           1";
        for (const char *parte : { "Comida   ", "Bebida   ", "Otros    " })
            l << QByteArray(parte) + "        0,00      0,00      0,00        0,00";
        l << "Total Abonos     0,00      0,00      0,00        0,00" << simple
          << "Mesas Abiertas Pendientes:        3" << simple
          << "Lineas  Anuladas:                 0"
          << "Mesas   Anuladas:                 0"
          << "Tickets Anulados:                 0"
          << "Tickets Modificados:              0" << simple;
        for (int i = 0; i < 8; ++i)
            l << QStringLiteral("%1-%2:   %3   %4-%5:    %6   %7-%8:    %9")
                     .arg(i, 2, 10, QChar(u'0'))
                     .arg(i + 1, 2, 10, QChar(u'0'))
                     .arg(0, 7)
                     .arg(i + 8, 2, 10, QChar(u'0'))
                     .arg(i + 9, 2, 10, QChar(u'0'))
                     .arg(i + 8 == 13 ? 1 : 0, 7)
                     .arg(i + 16, 2, 10, QChar(u'0'))
                     .arg(i + 17, 2, 10, QChar(u'0'))
                     .arg(0, 7)
                     .toLatin1();
        l << doble << "" << kCorte;
        const auto t = trabajos();
        ASSERT_EQ(t.size(), 2) << vistos.join(u'\n').toStdString();
        comparaLineas(t[0], job(l));
        // Pedro's report follows with his own ranges and documents only.
        EXPECT_TRUE(t[1].contains("De tiquet           0       101         0\r\n"));
        EXPECT_TRUE(t[1].contains("\r\nEfectivo         0,00      0,00      0,00        0,00 0 "));
        EXPECT_TRUE(t[1].contains("\r\nVisa             0,00    123,00      0,00     123,00 123"));
        EXPECT_TRUE(t[1].contains("A  tiquet           0       223         0\r\n"));
    }
}

// With lZelt the cash row deducts the department's card tips of each shift: "Efec-Tips Tarj",
// 55 columns, unconverted and without a count. (The closing window refuses lZelt before the
// run today, so the run is called on its own.)
TEST_P(InformeCamareroTest, CierreCamareroTheCashRowLessTheCardTips)
{
    const auto repone = qScopeGuard([zelt = Param.lZelt] { Param.lZelt = zelt; });
    Param.lZelt = QStringLiteral("1");
    vaciaColas();
    EXPECT_EQ(ListadoCierreCamarero(db(), porCamarero(false), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(t[0].contains("\r\nEfec-Tips Tarj     2,00      0,00      0,00        2,00\r\n"))
        << t[0].toStdString();
}

// The compressed summary of a department with three methods: 12 method lines, an empty line,
// the rule and the shift totals without the invitation, the cut and the form feed, then the
// end; with no size template every size code is empty and the day field is the bare amount.
TEST_P(CierreCamareroTest, CierreCamareroTheCompressedSummary)
{
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago NOT "
                       "IN (1, 2, 5)"));
    linea(1, 10, 3, "Mañana", "2.00");
    linea(1, 11, 3, "Tarde", "0.10", 2);
    linea(1, 12, 3, "Noche", "0.20", 5);
    Param.lCierreComprimido = QStringLiteral("1");
    for (const bool plantilla : { true, false }) {
        SCOPED_TRACE(plantilla);
        vaciaColas();
        if (!plantilla)
            sql(QStringLiteral("UPDATE Impresoras SET Tamaño = ''"));
        const QByteArray s1 = plantilla ? kS1 : QByteArray(), s33 = plantilla ? kS33 : QByteArray();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        const QByteArray doble(32, char(0xCD));
        QList<QByteArray> l = { s1 + doble, s33 + "Restaurante Demo KUZ" + s1,
            s33 + "Dpto: Restaurante" + s1, s1, doble, s1, doble, "Listado X  18/12/2026", doble,
            QByteArray("Departamento: Restaurante\0", 26), doble };
        const QByteArray formas[] = { "Efectivo  ", "Visa      ", "Invitaci\xA2n" };
        const char *const importes[3][4] = { { "2,00", "0,00", "0,00", "2,00" },
            { "0,00", "0,10", "0,00", "0,10" }, { "0,00", "0,00", "0,20", "0,20" } };
        const char *const turnos[] = { "Ma\xA4"
                                       "ana ",
            "Tarde  ", "Noche  " };
        for (int f = 0; f < 3; ++f) {
            const QByteArray desc = formas[f] + QByteArray(1, '\0');
            for (int t = 0; t < 3; ++t)
                l << s1 + turnos[t] + desc
                        + " Total: " + QByteArray(importes[f][t]).leftJustified(8);
            l << s1 + "Totales " + desc + ": " + (s33 + importes[f][3] + s1).leftJustified(10);
        }
        l << "" << s1 + doble;
        const QByteArray etiquetas[] = { "Totales Ma\xA4"
                                         "ana: ",
            "Totales Tarde : ", "Totales Noche : ", "Totales Dia   : " };
        const char *const cobrado[] = { "2,00", "0,10", "0,00", "2,10" };
        for (int t = 0; t < 4; ++t)
            l << (s1 + etiquetas[t]).left(16) + QByteArray(7, ' ')
                    + (s33 + cobrado[t]).rightJustified(10);
        l << s1 + doble << kCorte << "\x0C"
          << "" << kCorte;
        const auto t = trabajos();
        ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
        comparaLineas(t[0], job(l));
    }
    Param.lCierreComprimido = QStringLiteral("0");
}

// A row without slots, 2 units at 10,00, in the waiter's report: with a VAT rate of 0.10 cash
// adds the VAT and a room charge does not; prices with VAT (figure 1.10) count as they are.
TEST_P(CierreCamareroTest, CierreCamareroTheValueOfARowWithoutSlots)
{
    const struct
    {
        int codIva, forma;
        const char *fila;
    } casos[] = {
        { 0, 1, "Efectivo        22,00      0,00      0,00       22,00 1 " },
        { 0, 4, "Habitaci\xA2       20,00      0,00      0,00       20,00 1 " },
        { 1, 1, "Efectivo        20,00      0,00      0,00       20,00 1 " },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fila);
        vaciaColas();
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET IdCodIVA = %1 WHERE "
                           "IdDepartamento = 1")
                .arg(c.codIva));
        linea(1, 10, 3, "Mañana", "10.00", c.forma, 2);
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        const auto t = trabajos();
        ASSERT_EQ(t.size(), 1);
        EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(c.fila) + QByteArray(1, '\0') + "\r\n"))
            << t[0].toStdString();
    }
}

// A staff row with a Null name prints an empty name; the Z of a report names no number.
TEST_P(CierreCamareroTest, CierreCamareroANullNameAndNoRefLine)
{
    sql(QStringLiteral("UPDATE Personal SET Nombre = NULL WHERE IdCodPersonal = 7"));
    linea(1, 11, 7, "Tarde", "3.00");
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\nCamarero    : \r\n"));
    EXPECT_FALSE(t[0].contains("Ref. Cierre"));
    EXPECT_EQ(historia(), QStringList { QStringLiteral("7:1") });
}

// On the page printer the waiter's report is the heading, the ranges, the payment rows, one
// totals row between rules, then the waiter's covers and shares and the department's credit
// notes, open tables and hours (no counts on the page).
TEST_P(CierreCamareroTest, CierreCamareroThePageReport)
{
    DatosDpto d;
    d.departamento = 1;
    d.formas = { { 1, 0, QStringLiteral("Efectivo") }, { 2, 1, QStringLiteral("Visa") } };
    TotalesCierre t;
    IniciaTotalesCierre(t, d);
    t.totalFormaPago[0][0] = t.totalFormaPago[3][0] = test::eur("2");
    t.fechaDesde[0] = t.fechaHasta[0] = QDate(2026, 12, 18);
    t.tiquetDesde[0] = t.tiquetHasta[0] = 10;
    DatosInforme datos;
    datos.departamento = 1;
    datos.nombreDpto = QStringLiteral("Restaurante");
    datos.nombreCamarero = QStringLiteral("Jorge Martín");
    datos.fecha = QDate(2026, 12, 17);
    datos.tiquetsFormaPago = { 1, 123 };
    camposCamarero(datos, t, d);
    printing::RegistroPagina r;
    PeticionCierre p;
    p.z = true;
    ASSERT_TRUE(dibujaInforme(r, p, datos, t, d).ok());
    QStringList l;
    double y = -1;
    for (const auto &x : r.textos()) {
        if (x.y == y && !l.isEmpty())
            l.back() += QStringLiteral(" | %1:%2").arg(x.x).arg(x.texto);
        else
            l << QStringLiteral("%1:%2").arg(x.x).arg(x.texto);
        y = x.y;
    }
    QStringList horas;
    for (int i = 0; i < 8; ++i)
        horas << QStringLiteral("0:%1: | 2:0 | 4.5:%2: | 6:0 | 7.5:%3: | 9:0")
                     .arg(lineas::etiquetaHora(i), lineas::etiquetaHora(i + 8),
                         lineas::etiquetaHora(i + 16));
    EXPECT_EQ(l,
        QStringList({ "0:Listado Z", "0:Departamento: Restaurante", "0:              (CON BORRADO)",
            "0:Camarero    : Jorge Martín", "0:Fecha Hotel : 17/12/2026",
            "0:Fecha       : 18/12/2026",
            "0:Concepto         Mañana       Tarde       Noche       Total  Nº",
            "0:De fecha  | 3:18/12/26 | 5:- | 7:-", "0:A fecha  | 3:18/12/26 | 5:- | 7:-",
            "0:De tiquet  | 3:10 | 5:0 | 7:0", "0:A  tiquet  | 3:10 | 5:0 | 7:0",
            "0:Efectivo | 3:2,00 | 4.5:0,00 | 6:0,00 | 7.5:2,00 | 9:1",
            "0:Visa | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00 | 9:123",
            "0:Totales   | 3:2,00 | 4.5:0,00 | 6:0,00 | 7.5:2,00" })
            + QStringList({ "0:Pax       | 3:0 | 4.5:0 | 6:0 | 7.5:0",
                "0:Comida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
                "0:Bebida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
                "0:Otros     | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
                "0:Total Abonos | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
                "0:Mesas Abiertas Pendientes:  | 6:0" })
            + horas);
    // Rules: two around the title block, one each side of the column heading, after the
    // ranges, one each side of the totals, then before the covers, each side of the open
    // tables and after the hours.
    EXPECT_EQ(r.reglas().size(), 10u);
}

// Two terminals: A runs the waiter Z while B, on its own connection, closes or moves waiter
// 7's lines between A's read of them and A's Z.
class CierreCamareroCarreraTest : public CierreCamareroTest
{
protected:
    void SetUp() override
    {
        CierreCamareroTest::SetUp();
        if (IsSkipped())
            return;
        // As a site's file is made: readers and one writer at once.
        if (!isPostgres()) {
            ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
        }
        hotel::InstalaEnlaceHotel(enlace);
        Param.lCheckFront = QStringLiteral("1");
        // Waiter 3's ticket 21 by Visa and waiter 7's ticket 20 in cash, neither posted.
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, Imp0, "
            "Imp0Iva, CargoAFront, TieneSociedad, Reserva) VALUES "
            "(1, 20, 1, 1, 1, 1, 6, 1, 'Mañana', '2026-12-18', 2, '1', 7, 1, 6, 6.6, 0, 0, ''),"
            "(1, 21, 1, 1, 1, 1, 4, 2, 'Mañana', '2026-12-18', 1, '1', 3, 2, 4, 4.4, 0, 0, '')"));
    }
    void TearDown() override
    {
        Param.lCheckFront = QStringLiteral("0");
        hotel::ReiniciaEnlaceHotel();
        CierreCamareroTest::TearDown();
    }
    int lineasEnAmbas()
    {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM Tira t WHERE EXISTS "
                                     "(SELECT 1 FROM TiraZ z WHERE z.N_Tiquet = t.N_Tiquet AND "
                                     "z.Departamento = t.Departamento)) x"));
    }
    std::shared_ptr<test::EnlaceHotelFalso> enlace = std::make_shared<test::EnlaceHotelFalso>();
};
KUZ_INSTANTIATE_DB_TEST(CierreCamareroCarreraTest);

// B closes a line of waiter 7 after A read waiter 7's lines: A's Z moves what its report read,
// and B's line waits in Tira for the next Z.
TEST_P(CierreCamareroCarreraTest, CierreCamareroZRaceALineClosedAfterTheReadStaysInTira)
{
    auto b = secondConnection();
    int leidas = 0;
    entorno.progreso = [&](int, int) {
        // The second line read is waiter 7's (waiter 3 comes first).
        if (++leidas != 2)
            return;
        auto r = b->exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                        "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                        "Turno, Fecha, IDKUZ, Camarero) VALUES (1, 25, 1, 1, 1, "
                                        "1, 9, 1, 'Noche', '2026-12-18', '1', 7)"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    };
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("3:1"), QStringLiteral("7:2") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT N_Tiquet FROM Tira")), 25);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 20")), 1);
    EXPECT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(camareros().size(), 2);
}

// B closes ticket 26, served by waiters 3 and 7, while A reports waiter 3: the run closes the
// lines it read at its start, so the ticket stays whole in Tira for the next Z, neither half of
// it moved nor counted whole by waiter 7.
TEST_P(CierreCamareroCarreraTest, CierreCamareroZRaceASharedTicketClosedDuringTheRunStaysWhole)
{
    auto b = secondConnection();
    int leidas = 0;
    entorno.progreso = [&](int, int) {
        if (++leidas != 1)
            return;
        auto r = b->exec(QStringLiteral(
            "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, Imp0, "
            "Imp0Iva, CargoAFront, TieneSociedad, Reserva) VALUES "
            "(1, 26, 1, 1, 1, 1, 3, 1, 'Noche', '2026-12-18', 1, '1', 3, 1, 5, 5.5, 0, 0, ''),"
            "(1, 26, 2, 1, 1, 1, 2, 1, 'Noche', '2026-12-18', 1, '1', 7, 1, 5, 5.5, 0, 0, '')"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    };
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("3:1"), QStringLiteral("7:2") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 26")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 2);
    EXPECT_EQ(lineasEnAmbas(), 0);
    // Waiter 7's day record is its ticket 20 alone.
    auto ventas = db().scalar(QStringLiteral("SELECT MAX(TotalTurnos) FROM VentasDia"));
    ASSERT_TRUE(ventas.ok());
    EXPECT_EQ(platform::Importe::fromVariant(*ventas, {}).valueOr({}), test::eur("6.60"));
    EXPECT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
}

// B runs waiter 7's Z (its read, its posting, its move) while A is reading waiter 7: the
// ticket is posted once, by B; A's Z finds the lines gone and fails, its report goes nowhere,
// and no Z number is used twice.
TEST_P(CierreCamareroCarreraTest, CierreCamareroZRaceTwoWaiterZsOfOneDepartment)
{
    auto b = secondConnection();
    int leidas = 0;
    QString deB;
    entorno.progreso = [&](int, int) {
        if (++leidas != 2)
            return;
        PeticionCierre p = porCamarero(true);
        p.camarero = 7;
        FiltroCierre f;
        f.departamento = 1;
        f.camarero = 7;
        auto lineas = seleccionaLineas(*b, f, false, true);
        if (!lineas.ok()) {
            deB = lineas.error();
            return;
        }
        TotalesCierre t;
        DatosDpto dpto;
        std::vector<qint64> ids;
        RecorridoCierre r = recorridoSumado();
        r.cobros.cargaFront = true;
        r.datos = [&](int d) { return leeDatosDpto(*b, d); };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &x,
                    const std::vector<const LineaCierre *> &l) {
            dpto = d;
            t = x;
            for (const LineaCierre *c : l)
                ids.push_back(c->id);
            return platform::Status();
        };
        if (auto st = recorreLineas(*lineas, r); !st.ok())
            deB = st.error();
        auto cargos = CargaCobrosCierre(*b, t.cargosFront);
        if (!cargos.ok())
            deB = cargos.error();
        OpcionesZ o;
        o.fecha = QDate(2026, 12, 18);
        o.cobrado = cobradoTurno(t, dpto);
        const ResultadoZ z = procesoZ(*b, p, 1, ids, kSinRefImpresa, o);
        if (!z.hecha)
            deB = z.error;
    };
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Detenido);
    EXPECT_TRUE(deB.isEmpty()) << deB.toStdString();
    // Every line in exactly one of Tira and TiraZ.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 2);
    EXPECT_EQ(lineasEnAmbas(), 0);
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("3:1"), QStringLiteral("7:2") }));
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 2);
    // Each slot posted once: waiter 3's Visa by A, waiter 7's cash by B.
    ASSERT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(enlace->apuntes[0].startsWith(QStringLiteral("Cargo|VIS|")));
    EXPECT_TRUE(enlace->apuntes[1].startsWith(QStringLiteral("Cargo|EFE|")));
    // Only waiter 3's report went out; the notice names waiter 7.
    EXPECT_EQ(camareros(), nombres({ QStringLiteral("Jorge Martín") }));
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos.last().startsWith(
        QStringLiteral("Error de Cierre: Cierre del Camarero 7 Pedro Sanz (Departamento 1)")))
        << vistos.join(u'\n').toStdString();
}

} // namespace cierre_camarero_tests

namespace cierre_camarero_tests {

// Tickets served by several waiters, paid in cash at a VAT rate of 0.10: each line of a ticket
// carries the ticket's slot, so each waiter's walk meets the whole payment.
class CompartidoCamareroTest : public CierreCamareroTest
{
protected:
    void SetUp() override
    {
        CierreCamareroTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 0 WHERE IdDepartamento = 1"));
    }
    void TearDown() override
    {
        Param.lCheckFront = QStringLiteral("0");
        Param.lMandarCobroPMSCloud = 0;
        hotel::ReiniciaEnlaceHotel();
        CierreCamareroTest::TearDown();
    }
    // A line of a ticket paid in cash: `imp0` net, `imp0Iva` as stored at the charge.
    void pagada(int tiquet, int secuencia, int camarero, int categoria, int codigo, double unidades,
        const char *importe, const char *imp0, const char *imp0Iva)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, FormadePago, Fp0, Imp0, Imp0Iva, Turno, "
                           "Fecha, Hora, Comensales, IDKUZ, Camarero, CargoAFront, "
                           "TieneSociedad, Reserva) VALUES (1, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, "
                           "'Mañana', '2026-12-18', '13:05:00', 1, '1', ?, 0, 0, '')"),
            { tiquet, secuencia, categoria, codigo, unidades, QString::fromLatin1(importe),
                QString::fromLatin1(imp0), QString::fromLatin1(imp0Iva), camarero });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Ticket 20: 2 x 10,00 of food by waiter 2 and 1 x 5,00 of drink by waiter 3, 25,00 net;
    // ticket 21: 4,00 by waiter 2. The department's Z takes 27,50 + 4,40 = 31,90.
    void diaCompartido()
    {
        pagada(20, 1, 2, 1, 101, 2, "10.00", "25.00", "27.50");
        pagada(20, 2, 3, 6, 601, 1, "5.00", "25.00", "27.50");
        pagada(21, 1, 2, 1, 101, 1, "4.00", "4.00", "4.40");
    }
    // The cash row of each report, in order.
    QList<QByteArray> filasEfectivo()
    {
        QList<QByteArray> l;
        for (const QByteArray &t : trabajos())
            for (const QByteArray &x : t.split('\n'))
                if (x.startsWith("Efectivo "))
                    l << x.trimmed();
        return l;
    }
    // The cash row of a morning: the amount in the morning and the day, and the count.
    static QByteArray filaEfectivo(const char *importe, const char *n)
    {
        return "Efectivo " + QByteArray(importe).rightJustified(12) + "      0,00      0,00"
            + QByteArray(importe).rightJustified(12) + ' ' + QByteArray(n).leftJustified(2)
            + QByteArray(1, '\0');
    }
    platform::Importe ventasDia()
    {
        auto r = db().scalar(QStringLiteral("SELECT SUM(TotalTurnos) FROM VentasDia WHERE "
                                            "Departamento = 1"));
        EXPECT_TRUE(r.ok());
        return r.ok() ? platform::Importe::fromVariant(*r, {}).valueOr({}) : platform::Importe();
    }
};
KUZ_INSTANTIATE_DB_TEST(CompartidoCamareroTest);

// A ticket's payment is shared among its waiters in proportion to their lines, the last one
// taking the remainder to the cent: the X and the Z give each waiter his share and count his
// own documents, and the waiters' day records add up to the department's.
TEST_P(CompartidoCamareroTest, CierreCamareroASharedTicketIsSharedAmongItsWaiters)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> lineas;
        QList<QByteArray> filas;
        const char *dia;
    };
    const Caso casos[] = {
        { "two waiters of ticket 20, waiter 2 also alone on ticket 21", [this] { diaCompartido(); },
            { filaEfectivo("26,40", "2"), filaEfectivo("5,50", "1") }, "31.90" },
        { "three waiters of 1,10: the last takes the remainder",
            [this] {
                pagada(30, 1, 2, 1, 101, 1, "1.00", "1.00", "1.10");
                pagada(30, 2, 3, 1, 101, 1, "1.00", "1.00", "1.10");
                pagada(30, 3, 7, 1, 101, 1, "1.00", "1.00", "1.10");
            },
            { filaEfectivo("0,37", "1"), filaEfectivo("0,37", "1"), filaEfectivo("0,36", "1") },
            "1.10" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM VentasDia"));
        c.lineas();
        vaciaColas();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        EXPECT_EQ(filasEfectivo(), c.filas);

        vaciaColas();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(filasEfectivo(), c.filas);
        EXPECT_EQ(ventasDia(), test::eur(c.dia));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    }
}

// At a Z with lCheckFront "1" the shared ticket goes to the front office once, with the whole
// ticket's food and drink (net of VAT), not with the first waiter's lines.
TEST_P(CompartidoCamareroTest, CierreCamareroASharedTicketIsPostedOnceWhole)
{
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    Param.lCheckFront = QStringLiteral("1");
    diaCompartido();
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
    QStringList deTiquet20;
    for (const QString &a : enlace->apuntes) {
        const QStringList f = a.split(u'|');
        ASSERT_GE(f.size(), 10) << a.toStdString();
        if (f[9] == u"20")
            deTiquet20 << f.mid(5, 4).join(u'|');
    }
    EXPECT_EQ(deTiquet20, QStringList { QStringLiteral("25,00|20,00|5,00|0,00") })
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1")), 3);
}

// With lMandarCobroPMSCloud the waiter X and Z leave the department's day payments, the sum of
// its waiters', and the Z sends them to the cloud front office once, with the department's
// first Z, which claims them: the rows the X left are replaced, not sent beside them.
TEST_P(CompartidoCamareroTest, CierreCamareroTheWaiterZPublishesTheDaysPaymentsOnce)
{
    test::HttpTestServer servidor;
    servidor.reply(test::HttpTestServer::answer(200, "{}"));
    Param.lMandarCobroPMSCloud = 1;
    Param.lURLServidorPMS = servidor.url() + QStringLiteral("/api");
    lCodigoCadena = QStringLiteral("7");
    lCodigoHotel = QStringLiteral("3");
    entorno.esperaFrontMs = 500;
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago IN "
                       "(3, 7, 8, 9); INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, IDFOLIO) "
                       "VALUES ('EFE', 'O', 901)"));
    diaCompartido();
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
    EXPECT_TRUE(servidor.requests().empty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA WHERE PROCESADO = 0")), 2);
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    const auto r = servidor.requests();
    ASSERT_EQ(r.size(), 2) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(r[0].target, "/api/7/property/3/folio/901/payment");
    EXPECT_TRUE(r[0].body.startsWith("{\"amount\":\"31.9\",")) << r[0].body.toStdString();
    EXPECT_TRUE(r[1].body.startsWith("{\"amount\":\"0\",")) << r[1].body.toStdString();
    // Claimed by the department's first Z, the first waiter's.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA WHERE PROCESADO = 1 "
                                    "AND Z = 1")),
        2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA")), 2);
}

} // namespace cierre_camarero_tests
