/*
 * Sets up a demo database, a fixed clock and two dBase files in a folder that stands for drive F,
 * and reads such files back as text for comparison. SetUp points the program's global routes at
 * those files, so the code under test reaches them by drive-letter paths while the cases use the
 * path on disk. The globals, the clock and the link state belong to the whole process, so each
 * case starts by setting them again. A lock from the front office needs a second process:
 * BloqueaAnadido starts one with a test filter and waits for its signal before the case goes on.
 */
#include "FicheroCargosFixture.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/files/BloqueoFichero.h"
#include "support/BloqueoHijo.h"
#include "support/CreaDbf.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstring>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <unistd.h>

namespace kuz::test {

using platform::Clock;

// This order decides how expected records are written: 18 values joined by "|", with an empty
// place for a blank field. COD_INVITA and TIP_INVITA exist in the file but are left out here, so a
// default comparison does not show them.
const QStringList FicheroCargosTest::kCampos { QStringLiteral("HABITAC"),
    QStringLiteral("CONCEPTO"), QStringLiteral("CANT"), QStringLiteral("FECHA"),
    QStringLiteral("PRECIO"), QStringLiteral("PRECIO_II"), QStringLiteral("RESERVA"),
    QStringLiteral("COMIDA"), QStringLiteral("COMIDA_II"), QStringLiteral("BEBIDA"),
    QStringLiteral("BEBIDA_II"), QStringLiteral("OTROS"), QStringLiteral("OTROS_II"),
    QStringLiteral("PAX"), QStringLiteral("HORA"), QStringLiteral("FECHCAR"),
    QStringLiteral("TICKET"), QStringLiteral("MONEDA") };

void FicheroCargosTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    loadDemo();
    // The clock is one day after the parameter file's date, so a record shows which of the two it
    // took. The single-digit minute and second show the padding with zeros.
    Clock::set(QDateTime(QDate(2026, 12, 15), QTime(10, 5, 7)));
    m_unidad = programFolder() + QStringLiteral("unidadF/");
    ASSERT_TRUE(QDir().mkpath(m_unidad + QStringLiteral("HOTEL")));
    platform::Paths::setDriveRoot(u'F', m_unidad);
    parametrosFront();
    terminal::cFrontOutput = QStringLiteral("F:\\HOTEL\\CARGOS.DBF");
    terminal::cFrontPara = QStringLiteral("F:\\HOTEL\\PARAM.DBF");
    terminal::cMonedaDpto = QStringLiteral("EUR");
    ASSERT_TRUE(creaCargos(fichero()));
    ASSERT_TRUE(creaParametros(m_unidad + QStringLiteral("HOTEL/PARAM.DBF"), QDate(2026, 12, 14)));
    hotel::ReiniciaEnlaceHotel();
}

void FicheroCargosTest::parametrosFront()
{
    // The whole structure is replaced, so a flag set by an earlier case cannot reach the next one;
    // the loops over cases call this again for that reason.
    terminal::Param = terminal::TerminalParams();
    // As a terminal loads them; the dBase link's files in use.
    for (QString *p : { &terminal::Param.lDonativo, &terminal::Param.lFechaHotNo,
             &terminal::Param.lZelt, &terminal::Param.lCompruebaUnidadRed, &terminal::Param.lTest,
             &terminal::Param.lTavon, &terminal::Param.lQuibar })
        *p = QStringLiteral("0");
    terminal::Param.lAdvantage = QStringLiteral("1");
}

void FicheroCargosTest::TearDown()
{
    // GoogleTest runs TearDown even when SetUp stopped early, so these calls must work without the
    // files having been made.
    Clock::reset();
    hotel::ReiniciaEnlaceHotel();
    DbTest::TearDown();
}

// Only PRECIO takes the given width. With 6, "25.40" fits and "1234.50", seven characters, does
// not, while the other amounts keep 12.
bool FicheroCargosTest::creaCargos(const QString &ruta, const QString &sin, int anchoPrecio)
{
    std::vector<CampoPrueba> campos;
    const auto importe = [&](const char *nombre, int ancho = 12) {
        campos.push_back({ QString::fromLatin1(nombre), 'N', ancho, 2 });
    };
    campos.push_back({ QStringLiteral("HABITAC"), 'C', 6, 0 });
    campos.push_back({ QStringLiteral("COD_INVITA"), 'C', 5, 0 });
    campos.push_back({ QStringLiteral("TIP_INVITA"), 'C', 1, 0 });
    campos.push_back({ QStringLiteral("CONCEPTO"), 'C', 10, 0 });
    campos.push_back({ QStringLiteral("CANT"), 'N', 5, 0 });
    campos.push_back({ QStringLiteral("FECHA"), 'D', 8, 0 });
    importe("PRECIO", anchoPrecio);
    importe("PRECIO_II");
    campos.push_back({ QStringLiteral("RESERVA"), 'N', 10, 0 });
    for (const char *c : { "COMIDA", "COMIDA_II", "BEBIDA", "BEBIDA_II", "OTROS", "OTROS_II" })
        importe(c);
    campos.push_back({ QStringLiteral("PAX"), 'N', 4, 0 });
    campos.push_back({ QStringLiteral("HORA"), 'C', 8, 0 });
    campos.push_back({ QStringLiteral("FECHCAR"), 'D', 8, 0 });
    campos.push_back({ QStringLiteral("TICKET"), 'C', 12, 0 });
    campos.push_back({ QStringLiteral("MONEDA"), 'C', 3, 0 });
    // The default empty `sin` equals no field name, so nothing is removed then.
    std::erase_if(campos, [&](const CampoPrueba &c) { return c.nombre == sin; });
    return creaDbf(ruta, campos);
}

bool FicheroCargosTest::creaParametros(const QString &ruta, const QDate &fecha)
{
    DBFHandle h = DBFCreate(QFile::encodeName(ruta).constData());
    if (!h)
        return false;
    DBFAddNativeFieldType(h, "NOMBRE", 'C', 20, 0);
    const int f = DBFAddNativeFieldType(h, "FECHAHOT", 'D', 8, 0);
    // A dBase date is eight characters, year first, so the text is written into the field as it
    // stands.
    const QByteArray raw = fecha.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const bool ok = DBFWriteStringAttribute(h, 0, 0, "HOTEL") != 0
        && DBFWriteAttributeDirectly(h, 0, f, const_cast<char *>(raw.constData())) != 0;
    DBFClose(h);
    return ok;
}

// An unreadable file is reported as a failure without stopping the case. Records marked as deleted
// are left out, though they still take a place in the file.
QStringList FicheroCargosTest::registros(const QString &ruta, const QStringList &campos)
{
    const ContenidoDbf c = leeDbf(ruta);
    EXPECT_TRUE(c.leido) << ruta.toStdString();
    QStringList out;
    for (int r = 0; r < int(c.registros.size()); ++r) {
        if (c.borrado(r))
            continue;
        QStringList valores;
        for (const QString &campo : campos)
            valores << c.texto(r, campo);
        out << valores.join(u'|');
    }
    return out;
}

int FicheroCargosTest::cuenta(const QString &ruta)
{
    return leeDbf(ruta).cuenta;
}

// The name carries no reservation, and tips and donation are left for the case to set.
hotel::CargoFront FicheroCargosTest::cargo(
    const char *importe, const char *comida, const char *bebida)
{
    hotel::CargoFront c;
    c.dpto = 1;
    c.turno = QStringLiteral("Mañana");
    c.documento = 123;
    c.habitacion = QStringLiteral("807");
    c.nombre = QStringLiteral("GARCIA");
    c.comensales = 2;
    c.importe = eur(importe);
    c.comida = eur(comida);
    c.bebida = eur(bebida);
    c.formaPago = 2;
    return c;
}

int FicheroCargosTest::cuentaFilas(const QString &sql)
{
    auto r = db().scalar(sql);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    // A failed query gives -1, which no COUNT can return, so a comparison with 0 or more fails as
    // well.
    return r.ok() ? r->toInt() : -1;
}

namespace {

// Must match the suite and name of the test below; otherwise the child runs no test and its signal
// does not come.
const QString kFiltroHijo = QStringLiteral("--gtest_filter=FrontOfficeHijo.Bloquea");

} // namespace

// The front office in a child process: a POSIX lock on the table's append byte, held until
// it is killed.
TEST(FrontOfficeHijo, Bloquea)
{
    // In an ordinary run the variable is not set and the test passes at once; only the child
    // started by BloqueaAnadido goes on to lock.
    const QByteArray fichero = qgetenv("KUZ_FRONT_BLOQUEA");
    if (fichero.isEmpty())
        return;
    // POSIX record locks belong to a process and do not conflict within it, which is why the lock
    // is taken in a child.
    MantieneBloqueoPosix(fichero, platform::rangosClipper::kAnade, 1);
}

std::unique_ptr<ProcesoHijo> BloqueaAnadido(const QString &ruta)
{
    auto hijo = std::make_unique<ProcesoHijo>(
        QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") },
        VariablesHijo { { "KUZ_FRONT_BLOQUEA", QFile::encodeName(ruta) } });
    // The wait for 'b' keeps the caller from posting before the lock is held. On a null return the
    // child is destroyed with `hijo`.
    if (!hijo->iniciado() || hijo->esperaAviso(20000) != 'b')
        return nullptr;
    return hijo;
}

} // namespace kuz::test
