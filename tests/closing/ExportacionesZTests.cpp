// The closing exports' log (pending inside the Z, done once out, the failures kept for the next
// closing) on both engines, and the export file writer (CP1252, CR LF, one append, no half line).
#include "closing/exportaciones/ExportacionesZ.h"
#include "closing/exportaciones/FicheroExportacion.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::closing;
using platform::Paths;
using platform::Transaction;

namespace {

// Adds nothing to the database fixture; it only gives the log's cases a name of their own to be
// instantiated under. The cases on the file writer and the folder use plain TEST, as they touch no
// database.
class ExportacionesZTest : public test::DbTest
{
};
KUZ_INSTANTIATE_DB_TEST(ExportacionesZTest);

// Z number, department and hotel date, in that order. The date is a leap day, so a date lost or
// shifted on its way through the engine shows up.
const ZCerrada kZ { 5, 2, QDate(2024, 2, 29) };

// Follows one entry through its life: noted, failed, done, then failed again. Each step starts
// from the state the previous one left, so their order matters.
TEST_P(ExportacionesZTest, AnEntryWrittenInsideTheZIsPendingUntilMarkedDone)
{
    {
        // The block ends the transaction's life before the checks, so what they read is the
        // committed entry and not the transaction's own view.
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(AnotaExportacionZ(db(), kZ, QStringLiteral("CCS")).ok());
        // A second note of the same entry changes nothing.
        ASSERT_TRUE(AnotaExportacionZ(db(), kZ, QStringLiteral("CCS")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    // The pending list takes its date from the Z's lines in TiraZ, not from the date in kZ.
    // Without this row the entry would still be listed, but with no date.
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Z, FechaHotel) VALUES (2, 5, '2024-02-29')"));
    auto hecha = ExportacionZHecha(db(), kZ, QStringLiteral("CCS"));
    ASSERT_TRUE(hecha.ok());
    EXPECT_FALSE(*hecha);

    // A failure does not close the entry: it stays pending and keeps the message, which the
    // pending list then returns in `error`. The empty braces are the key of an entry that has
    // none.
    ASSERT_TRUE(MarcaExportacionZFallida(db(), kZ, QStringLiteral("CCS"), {},
        QStringLiteral("No se ha podido escribir el fichero x: No space left on device"))
                    .ok());
    auto pendientes = ExportacionesZPendientes(db(), 2);
    ASSERT_TRUE(pendientes.ok()) << pendientes.error().toStdString();
    ASSERT_EQ(pendientes->size(), 1u);
    EXPECT_EQ((*pendientes)[0].z.z, 5);
    EXPECT_EQ((*pendientes)[0].z.fecha, QDate(2024, 2, 29));
    EXPECT_EQ((*pendientes)[0].tipo, u"CCS");
    EXPECT_TRUE((*pendientes)[0].error.startsWith(u"No se ha podido escribir"));

    ASSERT_TRUE(MarcaExportacionZHecha(db(), kZ, QStringLiteral("CCS")).ok());
    hecha = ExportacionZHecha(db(), kZ, QStringLiteral("CCS"));
    ASSERT_TRUE(hecha.ok());
    EXPECT_TRUE(*hecha);
    EXPECT_TRUE(ExportacionesZPendientes(db(), 2)->empty());
    // A failure after it is done leaves it done.
    ASSERT_TRUE(
        MarcaExportacionZFallida(db(), kZ, QStringLiteral("CCS"), {}, QStringLiteral("x")).ok());
    EXPECT_TRUE(*ExportacionZHecha(db(), kZ, QStringLiteral("CCS")));
}

// Several pending Zs, one of them with two entries: each gets the earliest date of its own
// department's lines, and a Z with no lines left gets none.
TEST_P(ExportacionesZTest, EachPendingEntryCarriesItsZsEarliestDate)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        // Noted as 7, 5, 7, 9, so the ascending order expected below cannot come from the order of
        // noting alone. The dates are left null, which means that a date in the result can only
        // come from TiraZ.
        for (const auto &[z, tipo] : std::initializer_list<std::pair<int, const char *>> {
                 { 7, "CCS" }, { 5, "Navision" }, { 7, "Datisa" }, { 9, "CCS" } })
            ASSERT_TRUE(AnotaExportacionZ(db(), { z, 2, {} }, QString::fromLatin1(tipo)).ok());
        // The same Z number in another department: it must not turn up as a second Z 5 in the list
        // of department 2.
        ASSERT_TRUE(AnotaExportacionZ(db(), { 5, 3, {} }, QStringLiteral("CCS")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    // Z 7 of department 2 was closed by hand across midnight of a month's end; department 3
    // has a Z 5 and a Z 7 of its own, on other days.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Z, FechaHotel) VALUES (2, 5, "
                       "'2024-02-29'), (2, 7, '2024-03-01'), (2, 7, '2024-02-29'), (2, 7, "
                       "'2024-03-01'), (3, 5, '2024-01-31'), (3, 7, '2024-01-01')"));
    // For Z 7 the earliest date sits in the middle row, so taking the first or the last line found
    // would give 1 March instead of 29 February. Department 3's lines are earlier still (31
    // January and 1 January) and would win if lines were matched by Z number alone.
    auto pendientes = ExportacionesZPendientes(db(), 2);
    ASSERT_TRUE(pendientes.ok()) << pendientes.error().toStdString();
    struct Esperada
    {
        int z;
        const char *tipo;
        QDate fecha;
    };
    // Ordered by Z, and CCS before Datisa inside Z 7. Z 9 has no lines in TiraZ, so its date is
    // the null QDate.
    const Esperada esperadas[]
        = { { 5, "Navision", QDate(2024, 2, 29) }, { 7, "CCS", QDate(2024, 2, 29) },
              { 7, "Datisa", QDate(2024, 2, 29) }, { 9, "CCS", QDate() } };
    ASSERT_EQ(pendientes->size(), std::size(esperadas));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const ExportacionPendiente &p = (*pendientes)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.z.z, esperadas[i].z);
        EXPECT_EQ(p.z.departamento, 2);
        EXPECT_EQ(p.tipo, QString::fromLatin1(esperadas[i].tipo));
        EXPECT_EQ(p.z.fecha, esperadas[i].fecha);
        EXPECT_TRUE(p.clave.isEmpty());
    }
    EXPECT_TRUE(ExportacionesZPendientes(db(), 4)->empty());
}

// Marking as done creates the entry if nobody noted it. The key is part of its identity: with the
// part "3|Tarde|abono" out, the same export without a key still counts as not done.
TEST_P(ExportacionesZTest, APartWithoutAnEntryIsRecordedWhenItGoesOut)
{
    const QString clave = QStringLiteral("3|Tarde|abono");
    EXPECT_FALSE(*ExportacionZHecha(db(), kZ, QStringLiteral("Consumos"), clave));
    ASSERT_TRUE(MarcaExportacionZHecha(db(), kZ, QStringLiteral("Consumos"), clave).ok());
    EXPECT_TRUE(*ExportacionZHecha(db(), kZ, QStringLiteral("Consumos"), clave));
    EXPECT_FALSE(*ExportacionZHecha(db(), kZ, QStringLiteral("Consumos")));
}

// Within a run an export parameter is read once, per terminal; the next run reads it again.
TEST_P(ExportacionesZTest, ARunReadsEachExportParameterOnce)
{
    terminal::cIDKuz = QStringLiteral("1");
    // Deletes before inserting, so a terminal never holds two rows of the parameter and a second
    // call replaces the value.
    auto pon = [&](const char *terminal, const char *valor) {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '%1' AND Parametro = "
                           "'lFicheroTraspaso'")
                .arg(QLatin1String(terminal)));
        sql(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('%1', "
                           "'lFicheroTraspaso', '%2')")
                .arg(QLatin1String(terminal), QLatin1String(valor)));
    };
    pon("1", "uno");
    pon("2", "dos");
    const QString p = QStringLiteral("lFicheroTraspaso");
    {
        // While this object lives, the values read are kept; leaving the block drops them. Its
        // scope is therefore the run.
        ParametrosExportacionLeidos corrida;
        EXPECT_EQ(ParametroExportacion(p).valueOr({}), u"uno");
        pon("1", "otro");
        EXPECT_EQ(ParametroExportacion(p).valueOr({}), u"uno");
        // The kept values belong to a terminal: changing it mid-run must read "dos" and not return
        // the "uno" already held.
        terminal::cIDKuz = QStringLiteral("2");
        EXPECT_EQ(ParametroExportacion(p).valueOr({}), u"dos");
        terminal::cIDKuz = QStringLiteral("1");
    }
    EXPECT_EQ(ParametroExportacion(p).valueOr({}), u"otro");
}

TEST_P(ExportacionesZTest, AnEntryNotedInARolledBackZIsNotThere)
{
    {
        // Left without a commit on purpose: the destructor rolls back at the end of the block and
        // takes the entry with it, so a Z that fails leaves no export pending.
        Transaction t(db());
        ASSERT_TRUE(AnotaExportacionZ(db(), kZ, QStringLiteral("Datisa")).ok());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ"))->toInt(), 0);
}

TEST(FicheroExportacion, LinesAreCp1252WithCrLfAndFieldsEndedByABar)
{
    FicheroExportacion f;
    // Each field ends with a bar, the last one too, so the empty third field shows as a second
    // bar: "0,10||".
    f.lineaCampos({ QStringLiteral("Caña"), QStringLiteral("0,10"), QString() });
    // Here the separator only goes between fields, with none at the end.
    f.lineaSeparada({ QStringLiteral("987.5"), QStringLiteral("1.5") }, u',');
    // CampoFijo pads with spaces on the right ("12" in 5 gives "12" and three spaces) and cuts
    // what does not fit ("Bocadillo" in 4 gives "Boca").
    f.linea(CampoFijo(QStringLiteral("12"), 5) + CampoFijo(QStringLiteral("Bocadillo"), 4) + u'€');
    // An empty list adds no line, while an empty string inside a list adds a blank one: three
    // lines so far plus three from the next call make the six counted.
    f.lineasSeguidas({});
    f.lineasSeguidas({ QStringLiteral("Jamón €"), QString(), QStringLiteral("fin") });
    EXPECT_EQ(f.lineas(), 6);
    // The literal is split after \xf1 because the "a" that follows is a hexadecimal digit and
    // would be taken as part of the escape.
    EXPECT_EQ(f.bytes(),
        QByteArray("Ca\xf1"
                   "a|0,10||\r\n987.5,1.5\r\n12   Boca\x80\r\nJam\xf3n \x80\r\n\r\nfin\r\n"));
}

TEST(FicheroExportacion, AppendsInOneWriteAndLeavesTheFileAsItWasWhenItFails)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("TraspasoCCS.txt"));
    FicheroExportacion a, b;
    a.linea(QStringLiteral("uno"));
    b.linea(QStringLiteral("dos"));
    ASSERT_TRUE(a.anade(ruta).ok());
    ASSERT_TRUE(b.anade(ruta).ok());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno\r\ndos\r\n"));

    // A full disk: the failure names the file and says why.
    auto lleno = a.anade(QStringLiteral("/dev/full"));
    // On Linux /dev/full opens normally and refuses the write for lack of space, so this reaches
    // the write error and not the opening one.
    ASSERT_FALSE(lleno.ok());
    EXPECT_TRUE(lleno.error().startsWith(u"No se ha podido escribir el fichero /dev/full"))
        << lleno.error().toStdString();
    // A folder that is not there.
    EXPECT_FALSE(a.anade(dir.filePath(QStringLiteral("no/hay/x.txt"))).ok());
}

TEST(FicheroExportacion, AReplacedFileHoldsOnlyTheNewLines)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("ArticulosCCS.txt"));
    FicheroExportacion a, b;
    a.linea(QStringLiteral("viejo"));
    b.linea(QStringLiteral("nuevo"));
    ASSERT_TRUE(a.reemplaza(ruta).ok());
    ASSERT_TRUE(b.reemplaza(ruta).ok());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nuevo\r\n"));
    // A single file in the folder also shows that replacing leaves no temporary or backup copy
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// An unset folder ("0", as the read makes a missing key, or empty) is refused naming the
// parameter and makes no folder; any other value is mapped, a relative one under the program.
TEST(CarpetaExportacion, AnUnsetFolderIsRefusedAndTheOthersAreMapped)
{
    QTemporaryDir dir;
    // The program folder and the drive roots are shared by the whole process, so the old folder is
    // kept here and put back at the end for the tests that follow.
    const QString programa = Paths::programFolder();
    Paths::setProgramFolder(dir.path() + u'/');
    Paths::setDriveRoot(u'c', dir.filePath(QStringLiteral("c")));
    // Each result ends in a slash, ready for a file name. The spaces around " Traspasos " are
    // trimmed, and "10" is an ordinary relative folder: only a value that is exactly "0" once
    // trimmed counts as unset.
    struct Caso
    {
        const char *valor;
        QString carpeta;
    } casos[] = {
        { "c:\\", dir.filePath(QStringLiteral("c")) + u'/' },
        { "c:\\Traspasos\\CCS", dir.filePath(QStringLiteral("c/Traspasos/CCS/")) },
        { " Traspasos ", dir.filePath(QStringLiteral("Traspasos/")) },
        { "10", dir.filePath(QStringLiteral("10/")) },
    };
    for (const Caso &c : casos) {
        auto r = CarpetaExportacion(QString::fromUtf8(c.valor), QStringLiteral("lFicheroTraspaso"));
        ASSERT_TRUE(r.ok()) << c.valor << ": " << r.error().toStdString();
        EXPECT_EQ(*r, c.carpeta) << c.valor;
        // The temporary folder starts empty, so a relative folder such as "Traspasos" exists here
        // only because the call created it.
        EXPECT_TRUE(QDir(*r).exists()) << c.valor;
    }
    for (const char *sinCarpeta : { "0", " 0 ", "", "  " }) {
        auto r
            = CarpetaExportacion(QString::fromUtf8(sinCarpeta), QStringLiteral("lFicheroTraspaso"));
        ASSERT_FALSE(r.ok()) << "'" << sinCarpeta << "'";
        EXPECT_EQ(r.error(),
            QStringLiteral("No se ha indicado la carpeta de los ficheros: indíquela en el "
                           "parámetro lFicheroTraspaso de este terminal."));
    }
    // "0" taken as a relative path would have created this folder under the program's.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("0"))));
    Paths::clearDriveRoots();
    Paths::setProgramFolder(programa);
}

} // namespace
