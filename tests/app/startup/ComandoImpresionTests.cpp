// kuz --imprime and kuz --ver-ticket: the terminal's start-up without windows, a copy of the
// user's file sent through the printer routes of Orbanza.INI, and the dialogs a command cannot
// show.
#include "app/startup/ComandoImpresion.h"

#include "dialogs/Avisos.h"
#include "platform/forms/Form.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;

// Takes the length from the literal, so zero bytes inside or at the end are kept. Built from the
// bare pointer, the array would stop at the first zero and kTicket would lose its last byte.
QByteArray operator""_b(const char *s, size_t n)
{
    return QByteArray(s, qsizetype(n));
}

// What a command wrote on standard output and standard error.
struct Consola
{
    // Declared before the streams because members are initialised in order and each stream holds
    // the address of its string. Text accumulates here until a test clears it.
    QString out, err;
    QTextStream salida { &out };
    QTextStream errores { &err };
};

// Replaces whatever the file held and returns the path, so a call can create a file and name it in
// one expression. The file is closed when f goes out of scope, before a command reads it.
QString escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return ruta;
}

QList<QByteArray> trabajos(const QString &carpeta)
{
    return test::trabajosEnCola(carpeta);
}

// The demo site in the test database, named by the program folder's Orbanza.INI with
// "Impresora Tickets" spooled into a folder of the test.
class ComandoImprime : public test::DbTest
{
protected:
    // The base fixture goes first. The folder is checked before use because the spool, the user's
    // file and the temporary directory all live inside it, and its destructor removes them
    // together.
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        spool = carpeta.filePath(QStringLiteral("spool"));
        usuario = escribe(carpeta.filePath(QStringLiteral("ticket.prn")), kTicket);
        // Print files of this test only, whatever else runs on the machine.
        tmpAnterior = qgetenv("TMPDIR");
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", carpeta.filePath(QStringLiteral("tmp")).toUtf8());
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for a variable that is not set, so empty means there is
        // nothing to restore.
        if (tmpAnterior.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAnterior);
        // The connection hook and the printer routes outlive the fixture object, so they are
        // emptied here; otherwise the next test would start with this one's schema and spool
        // folder.
        terminal::setAjusteConexionPruebas({});
        RawPrinter::shared().configure({});
        test::DbTest::TearDown();
    }
    // Points the program folder's Orbanza.INI at the fixture's own database and sends "Impresora
    // Tickets" to the given route. Call it before ejecuta(), and again to change the route, since
    // the file is written anew each time.
    void ini(const QString &ruta)
    {
        const ConnectionSettings s = database().settings();
        QByteArray texto = "[Orbanza]\r\nProvider="
            + QByteArray(s.engine == Engine::SQLite ? "SQLite" : "PostgreSQL") + "\r\n";
        texto += "DataSource=" + s.dataSource.toUtf8() + "\r\n";
        texto += "InitialCatalog=" + s.database.toUtf8() + "\r\n";
        texto += "UserName=" + s.user.toUtf8() + "\r\n";
        texto += "UserPassword=" + s.password.toUtf8() + "\r\nIDKuz=1\r\n";
        texto += "[Impresoras]\r\nImpresora Tickets=" + ruta.toUtf8() + "\r\n";
        test::writeIni(texto);
        const QString esquema = s.schema;
        // None of the keys written above carries the schema, so it reaches the connection through
        // this hook. The lambda holds a copy because it runs after ini() has returned.
        terminal::setAjusteConexionPruebas(
            [esquema](ConnectionSettings &c) { c.schema = esquema; });
    }
    // Runs the command inside the test process and returns its exit code. The console belongs to
    // the fixture, so the output of several runs in one test adds up.
    int ejecuta(const QStringList &args)
    {
        return app::ComandoImprime(args, consola.salida, consola.errores);
    }

    static inline const QByteArray kTicket = "\x1b@Mesa 4\r\nCaf\x82 1,20\r\nTotal\r\n\x1dVB\x00"_b;
    QTemporaryDir carpeta;
    QString spool;
    QString usuario;
    QByteArray tmpAnterior;
    Consola consola;
};

TEST_P(ComandoImprime, CopiesOfTheFileAreSpooledAndTheFileIsKept)
{
    loadDemo();
    ini(QStringLiteral("spool:") + spool);
    const int codigo = ejecuta({ QStringLiteral("Impresora Tickets"), usuario,
        QStringLiteral("--copias"), QStringLiteral("2") });
    EXPECT_EQ(codigo, 0) << consola.err.toStdString();
    // Two copies make two separate jobs, each byte for byte equal to the file, including the final
    // zero.
    EXPECT_EQ(trabajos(spool), QList<QByteArray>({ kTicket, kTicket }));
    EXPECT_EQ(QDir(spool).entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name),
        QStringList(
            { QStringLiteral("000001-Orbanza.prn"), QStringLiteral("000002-Orbanza.prn") }));
    QFile f(usuario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kTicket);
    EXPECT_TRUE(consola.err.isEmpty()) << consola.err.toStdString();
    // It ran as the start-up does, without the sales screen or any window.
    EXPECT_EQ(terminal::cIDKuz, QStringLiteral("1"));
    EXPECT_EQ(terminal::Param.nCodDpto, 1);
    // The mode without windows ends with the command; left on, it would change how dialogs answer
    // in later tests.
    EXPECT_FALSE(Modal::sinVentanas());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

// A receipt printer on this machine's TCP port that nothing listens on.
TEST_P(ComandoImprime, ASwitchedOffPrinterIsToldAndNothingIsLost)
{
    loadDemo();
    quint16 puerto = 0;
    {
        // Port 0 lets the system pick a free port. The server is destroyed at the end of the
        // block, which leaves a port number that was valid a moment ago and now has no listener.
        QTcpServer cerrado;
        ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
        puerto = cerrado.serverPort();
    }
    ini(QStringLiteral("tcp://127.0.0.1:%1").arg(puerto));
    EXPECT_EQ(ejecuta({ QStringLiteral("Impresora Tickets"), usuario }), 1);
    EXPECT_TRUE(consola.err.contains(QStringLiteral("Error: Impresora no disponible...")))
        << consola.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(usuario));
    // The copy it made goes with the command: the user's file is the one kept.
    EXPECT_EQ(QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }), QStringList());
}

// With a department, its profile for the printer: a page length sends page by page.
TEST_P(ComandoImprime, DepartmentProfileChoosesPagedOrWholeSend)
{
    loadDemo();
    const QByteArray lineas = "uno\r\ndos\r\ntres\r\n"_b;
    escribe(usuario, lineas);
    // The two profiles name the same printer and differ only in Lineas: 0 for department 77, 2 for
    // department 78. Any difference in the job therefore comes from the page length.
    sql(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) "
                       "VALUES (77, 'Impresora Tickets', 1, 0), (78, 'Impresora Tickets', 1, 2);"));
    const struct
    {
        const char *dpto;
        bool paginado;
    } casos[] = { { "77", false }, { "78", true } };
    for (const auto &c : casos) {
        // A folder for each case, such as spool77 beside spool, keeps the jobs apart. It also
        // leaves the plain spool folder untouched for the last check of this test.
        const QString carpetaCaso = spool + QLatin1String(c.dpto);
        ini(QStringLiteral("spool:") + carpetaCaso);
        EXPECT_EQ(ejecuta({ QStringLiteral("--dpto"), QLatin1String(c.dpto),
                      QStringLiteral("Impresora Tickets"), usuario }),
            0)
            << c.dpto << consola.err.toStdString();
        const auto t = trabajos(carpetaCaso);
        ASSERT_EQ(t.size(), 1) << c.dpto;
        if (!c.paginado) {
            EXPECT_EQ(t.at(0), lineas);
            continue;
        }
        // Two lines a page: a form feed after "dos", another at the end.
        const QByteArray &job = t.at(0);
        // Three lines at two a page give uno, dos, form feed, tres, form feed. The positions are
        // compared with the words around them, and a missing form feed gives -1, which fails the
        // first comparison.
        const qsizetype salto = job.indexOf('\f');
        EXPECT_GT(salto, job.indexOf("dos")) << job.toHex().toStdString();
        EXPECT_LT(salto, job.indexOf("tres")) << job.toHex().toStdString();
        EXPECT_TRUE(job.endsWith('\f')) << job.toHex().toStdString();
        EXPECT_EQ(job.count('\f'), 2);
    }
    EXPECT_TRUE(QFileInfo::exists(usuario));

    // A department without a profile for it: told, nothing sent.
    consola.err.clear();
    // Here --dpto follows the printer and the file, while the loop put it first: options are
    // accepted on either side of the names.
    ini(QStringLiteral("spool:") + spool);
    EXPECT_EQ(ejecuta({ QStringLiteral("Impresora Tickets"), usuario, QStringLiteral("--dpto"),
                  QStringLiteral("79") }),
        1);
    EXPECT_TRUE(consola.err.contains(
        QStringLiteral("La Impresora Impresora Tickets del Departamento 79 no está definida...")))
        << consola.err.toStdString();
    EXPECT_TRUE(trabajos(spool).isEmpty());
}

// A database without its configuration row opens the configuration window at start-up: the
// command cannot show it and stops.
TEST_P(ComandoImprime, AWindowTheCommandCannotShowStopsIt)
{
    // loadDemo() is left out on purpose, as it is what gives the other tests a database the
    // start-up accepts.
    ini(QStringLiteral("spool:") + spool);
    EXPECT_EQ(ejecuta({ QStringLiteral("Impresora Tickets"), usuario }), 2);
    EXPECT_TRUE(consola.err.startsWith(QStringLiteral("El comando necesita una ventana: frmPara2")))
        << consola.err.toStdString();
    EXPECT_FALSE(Modal::sinVentanas());
}

// TEST_P bodies are only patterns; this line gives them the databases to run on. A test added to
// the fixture needs no further registration.
KUZ_INSTANTIATE_DB_TEST(ComandoImprime);

// Words that make no order give the usage and exit 2; a file that cannot be read, exit 1.
TEST(ComandoImpresion, UsageAndUnreadableFiles)
{
    QTemporaryDir carpeta;
    const QString fichero = escribe(carpeta.filePath(QStringLiteral("t.prn")), "x\r\n");
    const QString falta = carpeta.filePath(QStringLiteral("no-existe.prn"));
    // One mistake for each entry: no words, no file, an option without its value, zero copies, a
    // number that is not one (twice), an unknown option and a word too many. Where a file is named
    // it exists, so the usage text cannot come from a failed read.
    const QStringList mal[] = {
        {},
        { QStringLiteral("Impresora Tickets") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("--copias") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("--copias"),
            QStringLiteral("0") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("--copias"),
            QStringLiteral("dos") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("--dpto"),
            QStringLiteral("x") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("--color") },
        { QStringLiteral("Impresora Tickets"), fichero, QStringLiteral("otro") },
    };
    for (const QStringList &args : mal) {
        Consola c;
        EXPECT_EQ(app::ComandoImprime(args, c.salida, c.errores), 2)
            << args.join(u' ').toStdString();
        EXPECT_TRUE(c.err.startsWith(QStringLiteral("Uso: kuz ")));
        EXPECT_TRUE(c.err.contains(QStringLiteral("--imprime NOMBRE FICHERO")));
    }
    // A missing file and a directory must give the same answer: a directory exists, but it cannot
    // be opened for reading as a file.
    for (const QString &ruta : { falta, carpeta.path() }) {
        Consola c;
        EXPECT_EQ(
            app::ComandoImprime({ QStringLiteral("Impresora Tickets"), ruta }, c.salida, c.errores),
            1);
        EXPECT_EQ(
            c.err, QStringLiteral("No se puede leer el fichero de impresión ") + ruta + u'\n');
        Consola v;
        EXPECT_EQ(app::ComandoVerTicket({ ruta }, v.salida, v.errores), 1);
        // Both commands must word the failure alike, down to the line end.
        EXPECT_EQ(v.err, c.err);
    }
    Consola v;
    EXPECT_EQ(app::ComandoVerTicket({}, v.salida, v.errores), 2);
    EXPECT_TRUE(v.err.startsWith(QStringLiteral("Uso: kuz ")));
}

// The view turns printer bytes into readable text: byte 82 hex comes out as é, and the sequence
// after Gracias becomes the mark «[corte]», in its place after the last line.
TEST(ComandoImpresion, TheTicketViewRendersARawJob)
{
    QTemporaryDir carpeta;
    const QString ruta = escribe(
        carpeta.filePath(QStringLiteral("t.prn")), "\x1b@Caf\x82 1,20\r\nGracias\r\n\x1dVB\x00"_b);
    Consola c;
    EXPECT_EQ(app::ComandoVerTicket({ ruta }, c.salida, c.errores), 0);
    EXPECT_TRUE(c.out.contains(QStringLiteral("Café 1,20"))) << c.out.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("«[corte]»"))) << c.out.toStdString();
    EXPECT_LT(c.out.indexOf(QStringLiteral("Gracias")), c.out.indexOf(QStringLiteral("«[corte]»")));
    EXPECT_TRUE(c.err.isEmpty());
}

// Without windows: notices are written and taken as read, questions answered Cancelar or No,
// and the first other dialog stops the command with exit 2 whatever it would have given.
TEST(ComandoImpresion, DialogsWithoutAWindow)
{
    Consola c;
    QList<int> respuestas;
    const int codigo = app::EjecutaSinVentanas(
        [&] {
            respuestas << Modal::msgBox(QStringLiteral("Impresora no disponible..."),
                QStringLiteral("Error"), QMessageBox::Critical);
            common::MuestraAviso(QStringLiteral("Sin papel"), QStringLiteral("Cocina"), QString());
            respuestas << Modal::msgBox(QStringLiteral("¿Seguir?"), QStringLiteral("Pregunta"),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
            respuestas << Modal::msgBox(QStringLiteral("¿Seguir?"), QStringLiteral("Pregunta"),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
            // Differs from the 0 expected for this question, so a 0 left by an earlier test cannot
            // pass for its answer.
            terminal::RespuestaMensaje = -1;
            respuestas << common::PreguntaMensaje(
                QStringLiteral("Impresora no preparada desea reintentar..."), 32,
                QStringLiteral("Error de impresión"));
            return 0;
        },
        c.errores);
    EXPECT_EQ(codigo, 0) << c.err.toStdString();
    EXPECT_EQ(respuestas, QList<int>({ QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel, 0 }));
    // Only the two notices leave text, each as title, colon and message. The questions are
    // answered without writing anything.
    EXPECT_EQ(c.err, QStringLiteral("Error: Impresora no disponible...\nCocina: Sin papel\n"));

    Consola d;
    int despues = -1;
    EXPECT_EQ(app::EjecutaSinVentanas(
                  [&] {
                      Form ventana(QStringLiteral("frmCobro"));
                      // Modal::run returns Rejected instead of breaking off, so the code after it
                      // still runs and reaches return 0. EjecutaSinVentanas then gives 2 in place
                      // of that 0. Since despues starts at -1, the check below proves that run did
                      // return.
                      despues = Modal::run(ventana);
                      return 0;
                  },
                  d.errores),
        2);
    EXPECT_EQ(despues, int(QDialog::Rejected));
    EXPECT_EQ(d.err, QStringLiteral("El comando necesita una ventana: frmCobro\n"));
    EXPECT_FALSE(Modal::sinVentanas());
}

} // namespace
} // namespace kuz
