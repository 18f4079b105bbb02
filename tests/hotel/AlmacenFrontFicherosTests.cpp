// The hotel back office's stock files on disk: BCF.DBF and BLI.DBF with their indexes, made by
// the test and read back apart from the writer; the records as the front office reads them, the
// failures that write nothing and tell why, and a close whose lines fail after its summary
// reached the file.
#include "AlmacenFrontFixture.h"

#include "charging/DesgloseCobro.h"
#include "charging/cierre/ApuntesFront.h"
#include "platform/core/Paths.h"
#include "platform/files/BloqueoFichero.h"
#include "platform/files/DbfAppender.h"
#include "support/CreaDbf.h"
#include "support/RecorreNtx.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

using namespace kuz;
using hotel::EstadoApunte;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;

namespace kuz::test::almacen_front {

// Each case gets its own folder with an empty BCF.DBF and BLI.DBF, and the terminal's parameters
// point there. The helpers are public because the set-up steps in the case tables are lambdas that
// work on the fixture from outside.
class AlmacenFicheros : public AlmacenFront
{
protected:
    void SetUp() override
    {
        AlmacenFront::SetUp();
        // The base set-up may skip or fail the case, but that only returns from its own function,
        // so it has to be checked here before the work goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        // A lock held past one second fails the write.
        test::writeIni("[Orbanza]\r\n[Hotel]\r\nEsperaFicheros=1\r\n");
        terminal::Param.cRutaBCF = bcf();
        terminal::Param.cRutaBLI = bli();
        creaBCF();
        creaBLI();
    }
    void TearDown() override
    {
        // Drive roots are global. Clearing them here undoes a case's drive mapping even when the
        // case stopped halfway.
        platform::Paths::clearDriveRoots();
        AlmacenFront::TearDown();
    }

public:
    // What the cases' set-up steps use.
    using AlmacenFront::linea;
    QString bcf() const { return m_dir.filePath(QStringLiteral("BCF.DBF")); }
    QString bli() const { return m_dir.filePath(QStringLiteral("BLI.DBF")); }
    // `maxClaves` keys per index page (0: as many as fit).
    void creaBCF(int anchoFactura = 8,
        const QString &expresion = QStringLiteral("DEPARTFECH+STR(FACTURA,8)"), int maxClaves = 0)
    {
        // Makes the table and its index anew and empty, so a case can call it again to start over.
        // A narrow `anchoFactura` makes a number that does not fit: width 1 cannot hold ticket 41.
        ASSERT_TRUE(creaDbf(bcf(), camposBCF(anchoFactura),
            { m_dir.filePath(QStringLiteral("bcf.ntx")), expresion, 20, 0, false, maxClaves }));
    }
    void creaBLI(int anchoPlato = 6,
        const QString &expresion = QStringLiteral("DEPARTFACT+DTOS(FECHA)"), int maxClaves = 0)
    {
        // Works as for the summary table: `anchoPlato` sets the widest dish code that fits, so
        // width 2 takes 16 but not 150.
        ASSERT_TRUE(creaDbf(bli(), camposBLI(anchoPlato),
            { m_dir.filePath(QStringLiteral("bli.ntx")), expresion, 23, 0, false, maxClaves }));
    }
    // "FIELD=value|..." of every record of the table, fields in the file's order.
    static std::string registros(const QString &ruta)
    {
        const ContenidoDbf c = leeDbf(ruta);
        EXPECT_TRUE(c.leido) << ruta.toStdString();
        // The count in the table's header must agree with the records really found, or a reader
        // that trusts the header would miss some.
        EXPECT_EQ(c.cuenta, int(c.registros.size()));
        QStringList out;
        for (int r = 0; r < int(c.registros.size()); ++r) {
            QStringList campos;
            // A record marked as deleted starts with "*", so it can never pass for a live one in a
            // comparison.
            if (c.borrado(r))
                campos << QStringLiteral("*");
            for (const CampoPrueba &f : c.campos)
                campos << f.nombre + u'=' + c.texto(r, f.nombre);
            out << campos.join(u'|');
        }
        return out.join(u'\n').toStdString();
    }
    int errores()
    {
        auto r = db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // A failed query gives -1, which cannot be mistaken for the 0 the cases expect.
        return r.ok() ? r->toInt() : -1;
    }

    // The front office holds the whole table locked (FLOCK()), on a description of its own.
    void bloquea(const QString &ruta)
    {
        // The descriptor stays open after this function, because closing it would drop the lock.
        // The case that asked for the lock releases it and then closes the descriptor.
        m_fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
        // Waits zero milliseconds: the table was just made, so the lock must be had at once.
        auto b = platform::BloqueoFichero::toma(m_fd, platform::rangosClipper::kBase,
            platform::rangosClipper::kTablaLongitud, std::chrono::milliseconds(0), ruta);
        ASSERT_TRUE(b.ok()) << b.error().toStdString();
        // Moved into the fixture so that the lock outlives this function and is held while the
        // routine under test tries to write.
        m_bloqueo = std::move(b.value());
    }

    QTemporaryDir m_dir;
    // -1 means that no lock file is open, and the failure cases check it before closing.
    int m_fd = -1;
    platform::BloqueoFichero m_bloqueo;

private:
};

TEST_P(AlmacenFicheros, SummaryRecordAsTheFrontOfficeReadsIt)
{
    // Values chosen to show rounding and cutting: 10,005 becomes 10.01, waiter 123 is cut to 12
    // and room "807B" gives 807. The extra cent goes to the food, so that 5.01 and 5.00 add up to
    // 10.01.
    RegistroAlmacen r = registro("10,005", "5", "5");
    r.dpto = 123;
    r.camarero = 123;
    r.habitacion = QStringLiteral("807B");
    terminal::cMonedaDpto.clear();
    // The front office's own spelling of the index's name.
    const QString indice = m_dir.filePath(QStringLiteral("BCF.NTX"));
    // The index was made as bcf.ntx. On a file system that tells cases apart, the writer has to
    // find it under this spelling too.
    ASSERT_TRUE(QFile::rename(m_dir.filePath(QStringLiteral("bcf.ntx")), indice));
    const ResultadoApunte res = hotel::CargaFrontBCF(db(), r);
    ASSERT_EQ(res.estado, EstadoApunte::Apuntado) << res.motivo.toStdString();
    // Once in the file, no roll-back of the owner takes it away.
    EXPECT_FALSE(res.deshaceRollback);
    EXPECT_EQ(registros(bcf()),
        "DEPARTFECH=12326.12.15|CAMARERO=12|FACTURA=41|HABITAC=807|BRUTO=10.01|TRASPA=10.00|"
        "COD_TAR=1|IVA=1.00|TOTAL=11.01|HORA_APER=907|HORA_COBR=907|HORA_CIER=907|TURNO=1|"
        "COMENSALES=2|TOT_COMIDA=5.01|TOT_BEBIDA=5.00|TOT_OTROS=0.00|CONCEPDEST=TERM|MONEDA=EUR");
    // The new record must also be in the renamed index, or programs that look it up by key would
    // not see it.
    EXPECT_EQ(recorreNtx(indice).entradas.size(), 1u);
    // A department without a currency posts in euros, which becomes the department's.
    EXPECT_EQ(terminal::cMonedaDpto, QStringLiteral("EUR"));
    EXPECT_EQ(errores(), 0);
}

TEST_P(AlmacenFicheros, TipsRecordAndItsLogRow)
{
    RegistroAlmacen r = registro("100", "60", "40");
    r.dpto = 123;
    r.tips = eur("5");
    // A shift name outside the three known ones leaves TURNO empty instead of failing the record.
    r.turno = QStringLiteral("Brunch");
    const ResultadoApunte res = hotel::CargaFrontBCF2(db(), r);
    ASSERT_EQ(res.estado, EstadoApunte::Apuntado) << res.motivo.toStdString();
    EXPECT_FALSE(res.deshaceRollback);
    // The tips as amount and total, the VAT of the ticket's amount; no shift of the three.
    EXPECT_EQ(registros(bcf()),
        "DEPARTFECH=12326.12.15|CAMARERO=2|FACTURA=41|HABITAC=0|BRUTO=5.00|TRASPA=10.00|"
        "COD_TAR=1|IVA=10.00|TOTAL=5.00|HORA_APER=907|HORA_COBR=907|HORA_CIER=907|TURNO=|"
        "COMENSALES=2|TOT_COMIDA=60.00|TOT_BEBIDA=40.00|TOT_OTROS=0.00|CONCEPDEST=|MONEDA=EUR");
    // The log row keeps the ticket's own figures, 100,00 plus 10,00 VAT, and not the 5 of tips
    // that went to the file. It also keeps "EFE", where the file's numeric room field has 0.
    EXPECT_EQ(filasBCF(),
        "12326.12.15|2|41|EFE|100,00|10,00|110,00|907|907|907|0|2|60,00|40,00|0,00||EUR|0||");
}

TEST_P(AlmacenFicheros, LineRecordsOfTheTicket)
{
    // The two equal lines become one record of 2 units and 5.00. The returned unit is not netted
    // against them: it has its own record, with units, price and amount negative.
    linea(3, 2087, 0, 7, 16, 1, "2,50", 1);
    linea(3, 2087, 0, 7, 16, 1, "2,50", 2);
    linea(3, 2087, 0, 7, 16, -1, "2,50", 3);
    // The drink's mixer, family 9 and dish 3 at 1, is written as a record of its own after the
    // main drink.
    linea(3, 2087, 0, 7, 15, 1, "6", 4, 9, 3, "1");
    RegistroAlmacen r = registro("0");
    r.ticket = 2087;
    // The key is the department in two digits and the ticket right-aligned in five places, so
    // department 3 and ticket 2087 give "03 2087".
    const std::string esperado
        = "DEPARTFACT=03 2087|FECHA=20261215|HORA=907|PLATO=16|DESCRIPCIO=CAÑA|CANTIDAD=2.000|"
          "PVP=2.50|IMPORTE=5.00|FAM_TACTIL=7|PLA_TACTIL=16\n"
          "DEPARTFACT=03 2087|FECHA=20261215|HORA=907|PLATO=16|DESCRIPCIO=CAÑA|CANTIDAD=-1.000|"
          "PVP=-2.50|IMPORTE=-2.50|FAM_TACTIL=7|PLA_TACTIL=16\n"
          "DEPARTFACT=03 2087|FECHA=20261215|HORA=907|PLATO=15|DESCRIPCIO=GIN TONIC|"
          "CANTIDAD=1.000|PVP=6.00|IMPORTE=6.00|FAM_TACTIL=7|PLA_TACTIL=15\n"
          "DEPARTFACT=03 2087|FECHA=20261215|HORA=907|PLATO=3|DESCRIPCIO=TÓNICA|CANTIDAD=1.000|"
          "PVP=1.00|IMPORTE=1.00|FAM_TACTIL=9|PLA_TACTIL=3";
    // By the close (with its index) and by the ticket's number (without one), the same records.
    for (const bool porNumero : { false, true }) {
        SCOPED_TRACE(porNumero ? "CargaFrontBLI2" : "CargaFrontBLI");
        // A fresh table for each pass, so the second routine's records are not compared together
        // with the first one's.
        creaBLI();
        const ResultadoApunte res
            = porNumero ? hotel::CargaFrontBLI2(db(), r) : hotel::CargaFrontBLI(db(), r);
        ASSERT_EQ(res.estado, EstadoApunte::Apuntado) << res.motivo.toStdString();
        EXPECT_FALSE(res.deshaceRollback);
        EXPECT_EQ(registros(bli()), esperado);
    }
}

// The business date of each record: the front office's parameter file says 10 December, the
// terminal 15 December.
TEST_P(AlmacenFicheros, BusinessDateOfFileAndQueue)
{
    const QString para = m_dir.filePath(QStringLiteral("PARAM.DBF"));
    ASSERT_TRUE(creaDbf(para, { { "FECHAHOT", 'D', 8 } }));
    {
        // The appender lives in its own block, so the parameter file is closed before the routines
        // read it.
        auto f = platform::DbfAppender::open(para);
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        ASSERT_TRUE(f.value()
                        .append(platform::RegistroDbf().fecha(
                            QStringLiteral("FechaHot"), QDate(2026, 12, 10)))
                        .ok());
    }
    // Maps drive Z to the test's folder, which lets the parameter keep the DOS path it has on a
    // terminal. The lower-case "z:" must find the same drive.
    platform::Paths::setDriveRoot(u'Z', m_dir.path());
    terminal::cFrontPara = QStringLiteral("z:\\PARAM.DBF");
    struct Caso
    {
        const char *nombre;
        const char *fechaHotNo;
        int cola; // lActivaconexionLobcargoBBDD
        int offline;
        const char *clave;
    } casos[] = {
        { "file", "0", 0, 0, "0326.12.10" },
        { "file, terminal's date", "1", 0, 0, "0326.12.15" },
        // The queue takes no notice of lFechaHotNo.
        { "queue", "1", 1, 0, "0326.12.10" },
        // Offline, a hotel database that gives no date leaves the parameter file's.
        { "queue offline", "0", 1, 1, "0326.12.10" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        creaBCF();
        // Table and queue are both emptied for each case, or a row from the case before would be
        // compared too.
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
        terminal::Param.lFechaHotNo = QString::fromLatin1(c.fechaHotNo);
        terminal::Param.lActivaconexionLobcargoBBDD = c.cola;
        terminal::Param.lActivaModoOffline = c.offline;
        const ResultadoApunte res = hotel::CargaFrontBCF(db(), registro("100", "60", "40"));
        ASSERT_TRUE(res.ok()) << res.motivo.toStdString();
        if (c.cola) {
            EXPECT_EQ(
                lineas(QStringLiteral("SELECT DEPARTFECH FROM OperacionesCargosBCF"), {}), c.clave);
            // With the queue on, the record goes to the database alone and the file must stay
            // empty.
            EXPECT_EQ(leeDbf(bcf()).cuenta, 0);
        } else {
            const ContenidoDbf d = leeDbf(bcf());
            ASSERT_EQ(d.cuenta, 1);
            EXPECT_EQ(d.texto(0, QStringLiteral("DEPARTFECH")).toStdString(), c.clave);
        }
    }
}

// Tickets appended out of key order, with pages of four keys that split over several levels: a
// walk of each index, written apart from the writer, meets every record once, under its own key.
TEST_P(AlmacenFicheros, EveryRecordIsMetOnceInItsIndex)
{
    // Four keys per page force splits with few records: the 12 summary keys already need more than
    // one page, and so do the 60 line keys.
    creaBCF(8, QStringLiteral("DEPARTFECH+STR(FACTURA,8)"), 4);
    creaBLI(6, QStringLiteral("DEPARTFACT+DTOS(FECHA)"), 4);
    const int tickets[] = { 2087, 15, 999, 41, 500, 7, 1234, 88, 3000, 250, 61, 1 };
    int secuencia = 0;
    bool porNumero = false; // every other ticket's lines as a re-issued document's
    for (const int t : tickets) {
        // Five different prices keep the lines apart, as equal ones would be merged. Twelve
        // tickets with five lines each make the 60 records checked at the end.
        for (int precio = 1; precio <= 5; ++precio)
            linea(3, t, 0, 7, 16, 1, QByteArray::number(precio).constData(), ++secuencia);
        RegistroAlmacen r = registro("10", "10");
        r.ticket = t;
        ASSERT_TRUE(hotel::CargaFrontBCF(db(), r).ok());
        ASSERT_TRUE(
            (porNumero ? hotel::CargaFrontBLI2(db(), r) : hotel::CargaFrontBLI(db(), r)).ok());
        porNumero = !porNumero;
    }
    struct Indice
    {
        QString tabla, indice;
        // Works out the key again from the record's own bytes, without the writer's help. Ticket
        // 41 gives the department and date followed by 41 right-aligned in eight places.
        std::function<QByteArray(const ContenidoDbf &, int)> clave;
    } indices[] = {
        { bcf(), m_dir.filePath(QStringLiteral("bcf.ntx")),
            [](const ContenidoDbf &c, int r) {
                return c.bytes(r, QStringLiteral("DEPARTFECH"))
                    + QByteArray::number(c.texto(r, QStringLiteral("FACTURA")).toInt())
                          .rightJustified(8, ' ');
            } },
        { bli(), m_dir.filePath(QStringLiteral("bli.ntx")),
            [](const ContenidoDbf &c, int r) {
                return c.bytes(r, QStringLiteral("DEPARTFACT"))
                    + c.bytes(r, QStringLiteral("FECHA"));
            } },
    };
    for (const Indice &i : indices) {
        SCOPED_TRACE(i.tabla.toStdString());
        const ContenidoDbf c = leeDbf(i.tabla);
        const RecorridoNtx w = recorreNtx(i.indice);
        ASSERT_TRUE(w.ok()) << w.error.toStdString();
        // Fewer than two levels would mean that no page was ever split, and the case would prove
        // nothing.
        EXPECT_GE(w.niveles, 2);
        ASSERT_EQ(w.entradas.size(), c.registros.size());
        // Counted by record number and not by key, because the five lines of a ticket share one
        // key. Record numbers start at 1, the vector at 0.
        std::vector<int> vistos(c.registros.size(), 0);
        for (const EntradaNtx &e : w.entradas) {
            ASSERT_GE(e.registro, 1u);
            ASSERT_LE(e.registro, c.registros.size());
            ++vistos[e.registro - 1];
            EXPECT_EQ(e.clave, i.clave(c, int(e.registro) - 1)) << e.registro;
        }
        // Each counter must be exactly 1: a 0 is a record lost from the index, a 2 is one met
        // twice.
        EXPECT_EQ(std::count(vistos.begin(), vistos.end(), 1), int(vistos.size()));
    }
    EXPECT_EQ(leeDbf(bli()).cuenta, 60);
}

// What the owner gets back when a file cannot take its record: the routine's own notice, the
// error row to write after its roll-back (or none), and nothing in the file.
TEST_P(AlmacenFicheros, FailuresWriteNothingAndTellWhy)
{
    using Rutina = ResultadoApunte (*)(platform::Db &, const RegistroAlmacen &);
    // `prepara` spoils the freshly made files in one way. The four texts are the link's notice and
    // its title, the code for the error row and the reason; an empty code goes with the failures
    // that call for no error row.
    struct Caso
    {
        const char *nombre;
        Rutina rutina;
        std::function<void(AlmacenFicheros &)> prepara;
        QString aviso, titulo, codigo, motivo;
    };
    const QString imposibleFront = QStringLiteral("Imposible actualizar el Front...");
    const QString falloBCF = QStringLiteral("Imposible actualizar el fichero BCF.DBF");
    const QString falloBLI = QStringLiteral("Imposible actualizar el fichero BLI.DBF");
    const QString aperturaBCF = QStringLiteral("Error de Apertura BCF.DBF");
    const QString error = QStringLiteral("Error");
    // Removing the table alone is enough, as the routines must not create it again.
    const auto falta = [](const QString &ruta) { QFile::remove(ruta); };
    // An index expression the writer cannot keep up is refused before anything is written, with
    // its own notice and no error code. The other failures share code 9999 and differ in notice
    // and title according to the routine, even for the same file.
    const Caso casos[] = {
        { "BCF missing", hotel::CargaFrontBCF, [&](AlmacenFicheros &t) { falta(t.bcf()); },
            imposibleFront, aperturaBCF, "9999", falloBCF },
        { "BCF read-only", hotel::CargaFrontBCF,
            [](AlmacenFicheros &t) {
                QFile::setPermissions(t.bcf(), QFile::ReadOwner | QFile::ReadGroup);
            },
            imposibleFront, aperturaBCF, "9999", falloBCF },
        { "BCF tips missing", hotel::CargaFrontBCF2, [&](AlmacenFicheros &t) { falta(t.bcf()); },
            imposibleFront, aperturaBCF, "9999", falloBCF },
        { "BCF another index expression", hotel::CargaFrontBCF,
            [](AlmacenFicheros &t) { t.creaBCF(8, QStringLiteral("DESCEND(FACTURA)")); },
            QStringLiteral("Imposible abrir archivo indices BCF.NTX"), QStringLiteral("KUZ"), "",
            QStringLiteral("Imposible abrir archivo indices BCF.NTX") },
        { "BCF number too wide", hotel::CargaFrontBCF, [](AlmacenFicheros &t) { t.creaBCF(1); },
            imposibleFront, aperturaBCF, "9999", falloBCF },
        { "BCF locked", hotel::CargaFrontBCF, [](AlmacenFicheros &t) { t.bloquea(t.bcf()); },
            imposibleFront, aperturaBCF, "9999", falloBCF },
        { "BLI missing", hotel::CargaFrontBLI, [&](AlmacenFicheros &t) { falta(t.bli()); },
            QStringLiteral("Imposible actualizar el fichero BLI.DBF..."), error, "9999", falloBLI },
        { "BLI another index expression", hotel::CargaFrontBLI,
            [](AlmacenFicheros &t) { t.creaBLI(6, QStringLiteral("DESCEND(PLATO)")); },
            QStringLiteral("Imposible abrir archivo indices BLI.NTX"), QStringLiteral("KUZ"), "",
            QStringLiteral("Imposible abrir archivo indices BLI.NTX") },
        { "BLI number too wide", hotel::CargaFrontBLI, [](AlmacenFicheros &t) { t.creaBLI(1); },
            QStringLiteral("Imposible actualizar el fichero BLI.DBF..."), error, "9999", falloBLI },
        // A ticket's lines go all together or none: the first line fits, the second does not.
        { "BLI second line too wide", hotel::CargaFrontBLI,
            [](AlmacenFicheros &t) {
                // Adds a second line with dish 150 to the ticket. In a field of width 2 the 16
                // fits and the 150 does not, so a writer that appended line by line would leave
                // the first one behind.
                t.linea(3, 41, 0, 7, 150, 1, "1", 2);
                t.creaBLI(2);
            },
            QStringLiteral("Imposible actualizar el fichero BLI.DBF..."), error, "9999", falloBLI },
        { "BLI by number missing", hotel::CargaFrontBLI2,
            [&](AlmacenFicheros &t) { falta(t.bli()); }, imposibleFront, error, "9999", falloBLI },
        { "BLI by number locked", hotel::CargaFrontBLI2,
            [](AlmacenFicheros &t) { t.bloquea(t.bli()); }, imposibleFront, error, "9999",
            falloBLI },
    };
    // Gives ticket 41, the number that registro() uses, a line to write; with none, the line
    // routines would have nothing to fail on.
    linea(3, 41, 0, 7, 16, 1, "2,50", 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both files are made anew for each case, since the one before may have removed, narrowed
        // or locked them.
        creaBCF();
        creaBLI();
        c.prepara(*this);
        RegistroAlmacen r = registro("100", "60", "40");
        r.tips = eur("5");
        const ResultadoApunte res = c.rutina(db(), r);
        // The lock is released while its descriptor is still open, and only then is the file
        // closed. Setting -1 afterwards keeps the next case from closing the same number again.
        m_bloqueo.suelta();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        EXPECT_EQ(res.estado, EstadoApunte::Fallido);
        // Compared by its beginning, because the text may go on with details such as the path and
        // the system's reason.
        EXPECT_TRUE(res.avisoEnlace.startsWith(c.aviso)) << res.avisoEnlace.toStdString();
        EXPECT_EQ(res.tituloEnlace, c.titulo);
        EXPECT_EQ(res.codigoError, c.codigo);
        EXPECT_TRUE(res.motivo.startsWith(c.motivo)) << res.motivo.toStdString();
        // The close's notice follows the link's own.
        EXPECT_EQ(res.aviso, hotel::kAvisoApunteFront);
        // Nothing reached a file, so the owner's roll-back is enough to undo the whole posting.
        EXPECT_TRUE(res.deshaceRollback);
        // A case may have removed its file. One that is still there must hold no record at all,
        // not even a deleted one, which would show as "*".
        for (const QString &ruta : { bcf(), bli() })
            if (QFile::exists(ruta)) {
                EXPECT_EQ(registros(ruta), "") << ruta.toStdString();
            }
        // The rows are the owner's, written after its roll-back.
        EXPECT_EQ(errores(), 0);
        EXPECT_EQ(filasBCF(), "");
        // Gives the permission back so that the next creaBCF() and the folder's removal can work
        // on the file.
        QFile::setPermissions(bcf(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_P(AlmacenFicheros, AnUnreachableNetworkDriveIsToldAsSuch)
{
    terminal::Param.lCompruebaUnidadRed = QStringLiteral("1");
    terminal::Param.lUnidadRed = QStringLiteral("Q:");
    terminal::Param.lRecursoCompartido = QStringLiteral("\\\\servidor\\gestion");
    // The path has a lower-case drive letter and the parameter an upper-case one, and they must
    // still match. No root is set for Q, so the drive cannot be reached.
    terminal::Param.cRutaBCF = QStringLiteral("q:\\gestion\\BCF.DBF");
    const ResultadoApunte res = hotel::CargaFrontBCF(db(), registro("100", "60", "40"));
    EXPECT_EQ(res.estado, EstadoApunte::Fallido);
    EXPECT_EQ(res.avisoEnlace, QStringLiteral("Se Reintento la conexión Sin Éxito"));
    EXPECT_EQ(res.tituloEnlace, QStringLiteral("Unidad de Red Desconectada"));
    EXPECT_EQ(res.codigoError, QStringLiteral("9999"));
    // The reason and the code stay those of any summary failure; only the notice and its title
    // tell about the drive.
    EXPECT_EQ(res.motivo, QStringLiteral("Imposible actualizar el fichero BCF.DBF"));
}

// A front office whose charges always go through, and whose stock files are the real ones.
class EnlaceAlmacen : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    ResultadoApunte CargaFront(platform::Db &, const hotel::CargoFront &) override
    {
        // A default result counts as a charge that went through. The refusal comes only when a
        // case asks for it.
        return rechaza ? ResultadoApunte::fallido(QStringLiteral("rechazado")) : ResultadoApunte {};
    }
    bool rechaza = false;
    ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &r) override
    {
        // Passes the record on to the real routine, so that a close run through this link writes
        // the files in the test's folder.
        return hotel::ApuntaAlmacenBCF(db, r);
    }
    ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &r) override
    {
        return hotel::ApuntaAlmacenBCF2(db, r);
    }
    ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &r) override
    {
        return hotel::ApuntaAlmacenBLI(db, r);
    }
};

// Table B-12 of department 3 (tickets from 100) charged by card, 2,50 with VAT.
class AlmacenCierre : public AlmacenFicheros
{
protected:
    void SetUp() override
    {
        AlmacenFicheros::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Turns off the options that would bring other steps into the close and leaves `lAlmacen`
        // on, which makes it post to the stock files.
        terminal::Param.PreFactura = QStringLiteral("0");
        terminal::Param.lActivadoSociedad = QStringLiteral("0");
        terminal::Param.lInviCoste = QStringLiteral("0");
        terminal::Param.lContFraAlb = QStringLiteral("0");
        terminal::Param.lAlmacen = QStringLiteral("1");
        terminal::Param.lTavon = QStringLiteral("0");
        terminal::Param.lFormatoImpHestrava = QStringLiteral("0");
        terminal::Param.lCompruebaCargosFront = QStringLiteral("0");
        terminal::Param.lLimiteCredito = QStringLiteral("0");
        terminal::Param.lConsultaSaldoFianza = 0;
        terminal::Param.lCompruebaCargadoPMS = 0;
        // The next ticket of department 3 is 100, payment form 2 goes to the front office as
        // "VIS", and the table has one open line of 2.5. The expected rows below follow from these
        // values.
        sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 100, Albaran = 30, SerieFS = 'A3' "
                           "WHERE IdDepartamento = 3;"
                           "UPDATE Formas_Pago SET Codigo_Front = 'VIS' WHERE IdDepartamento = 3 "
                           "AND IdCodFormaPago = 2;"
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                           "Albaran, Edo, Fecha, DptoOrigen) VALUES (3, 'B-12', 1, 7, 16, 1, "
                           "2.5, 0, 0, 0, 0, 0, 'Abierta', '2026-12-15', 3);"));
        // The fixture keeps its own share of the link, so a case can change `rechaza` after it has
        // been installed.
        enlace = std::make_shared<EnlaceAlmacen>();
        hotel::InstalaEnlaceHotel(enlace);
    }
    void TearDown() override
    {
        // Puts a default closing state back in place, so that nothing set by this close reaches
        // the next case.
        data::EstadoCierre().aplica();
        AlmacenFicheros::TearDown();
    }

    // Builds a whole new input on each call, because a case charges the table twice and the second
    // attempt must not start from what the first one left.
    data::EntradaCierre entrada()
    {
        data::EntradaCierre e;
        e.ctx.departamento = 3;
        e.ctx.mesa = QStringLiteral("B-12");
        e.ctx.camarero = 7;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Mañana");
        e.ctx.totalVenta = eur("2,50");
        e.desglose.filas[0].codigo = QStringLiteral("2");
        charging::LineasMesa lineas(db(), 3, e.ctx.mesa);
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        charging::FilaCobro &fila = e.desglose.filas[0];
        // Row 0 is filled again after ActualizaDesglose() has worked on the breakdown, and the
        // other rows are emptied, so that one card payment covers exactly the 2,50 of the table.
        fila.codigo = QStringLiteral("2");
        fila.importe = eur("2,50");
        fila.abierta = true;
        for (int i = 1; i < charging::kFilasCobro; ++i)
            e.desglose.filas[size_t(i)] = {};
        e.idKuz = QStringLiteral("T1");
        // Stands in for the step that works out the ticket's figures: 2,50 with 10 % VAT is 2,27
        // without it, all of it food.
        e.ganchos.valoresTiquet = [](data::CierreEnCurso &c) {
            c.comensalesCargo = 2;
            c.camareroTicket = 7;
            c.importeComida = eur("2,27");
            return data::RespuestaGancho::sigue();
        };
        // The real posting step, which takes the close through the installed link to the summary,
        // the lines and the charge.
        e.ganchos.apuntesFront = charging::ApuntesFront;
        return e;
    }
    std::string consulta(const QString &sql) { return lineas(sql, {}); }

    std::shared_ptr<EnlaceAlmacen> enlace;
};

// The lines file fails after the summary reached its file: the close rolls back with the
// lines file's notice first, writes the failure row after its roll-back and keeps the summary
// in the delivered log; charging again appends the lines, not the summary a second time.
TEST_P(AlmacenCierre, LinesFailingAfterTheSummaryKeepTheSummaryDelivered)
{
    // Only the lines file refuses, so the summary, written before it, is already on disk when the
    // close fails.
    QFile::setPermissions(bli(), QFile::ReadOwner);
    data::ResultadoCierre r = charging::CierraMesa(db(), entrada());
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Rehusado) << r.error.toStdString();
    EXPECT_TRUE(r.aviso.previoMensaje.startsWith(
        QStringLiteral("Imposible actualizar el fichero BLI.DBF...")))
        << r.aviso.previoMensaje.toStdString();
    EXPECT_EQ(r.aviso.previoTitulo, QStringLiteral("Error"));
    EXPECT_TRUE(r.aviso.mensaje.startsWith(hotel::kAvisoApunteFront));
    EXPECT_TRUE(r.aviso.mensaje.contains(QStringLiteral("VIS 2,27")))
        << r.aviso.mensaje.toStdString();
    // The roll-back cannot take the summary out of its file, so the close reports it as delivered
    // and the log keeps it.
    ASSERT_EQ(r.entregados.size(), 1u);
    EXPECT_EQ(r.entregados[0].fila, hotel::FilaEntregadoAlmacen(hotel::FicheroAlmacen::Resumen, 0));
    EXPECT_EQ(leeDbf(bcf()).cuenta, 1);
    EXPECT_EQ(leeDbf(bli()).cuenta, 0);
    // The row in the log survives the roll-back: -10 in `FilaPago` marks the summary, and 1 that
    // it is delivered and still waits for its close.
    EXPECT_EQ(consulta(QStringLiteral("SELECT Dpto, Ticket, Hab, Mesa, FilaPago, Entregado "
                                      "FROM OperacionesCargosFront")),
        "3|100|VIS|B-12|-10|1");
    // The reason goes into the error row in full, with the path and the cause, together with
    // ticket 100.
    EXPECT_EQ(consulta(QStringLiteral("SELECT CodigoError, Descripcion, Ticket "
                                      "FROM OperacionesErrores")),
        "9999|Imposible actualizar el fichero BLI.DBF: El fichero " + bli().toStdString()
            + " es de solo lectura|100");
    // The sale itself was undone: nothing moved to the closed table, and the line is still open to
    // be charged again.
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 3")), "0");
    EXPECT_EQ(
        consulta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'B-12'")), "1");

    QFile::setPermissions(bli(), QFile::ReadOwner | QFile::WriteOwner);
    // The same ticket is charged again. The log tells that its summary is already in the file, so
    // only the lines are appended.
    r = charging::CierraMesa(db(), entrada());
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(leeDbf(bcf()).cuenta, 1);
    EXPECT_EQ(registros(bli()),
        "DEPARTFACT=03 100|FECHA=20261215|HORA=907|PLATO=16|DESCRIPCIO=CAÑA|CANTIDAD=1.000|"
        "PVP=2.50|IMPORTE=2.50|FAM_TACTIL=7|PLA_TACTIL=16");
    // Once the close succeeds the mark goes back to 0, so a later ticket cannot take the old
    // delivery for its own.
    EXPECT_EQ(consulta(QStringLiteral("SELECT Entregado FROM OperacionesCargosFront")), "0");
}

// The charge is refused once both files hold the ticket: charging again writes neither again.
TEST_P(AlmacenCierre, ARefusedChargeAfterBothFilesLeavesThemDelivered)
{
    // The refusal comes after both stock files have taken their records, which no roll-back can
    // undo.
    enlace->rechaza = true;
    data::ResultadoCierre r = charging::CierraMesa(db(), entrada());
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Rehusado) << r.error.toStdString();
    EXPECT_EQ(r.entregados.size(), 2u);
    // Two deliveries are kept, -10 for the summary and -30 for the lines, in the order they were
    // written.
    EXPECT_EQ(consulta(QStringLiteral("SELECT FilaPago, Entregado FROM OperacionesCargosFront "
                                      "ORDER BY ID")),
        "-10|1\n-30|1");

    enlace->rechaza = false;
    r = charging::CierraMesa(db(), entrada());
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
    // Still one record in each file, although the table was charged twice.
    EXPECT_EQ(leeDbf(bcf()).cuenta, 1);
    EXPECT_EQ(leeDbf(bli()).cuenta, 1);
    // The close that went through has used up both marks.
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                      "WHERE Entregado = 1")),
        "0");
}

KUZ_INSTANTIATE_DB_TEST(AlmacenFicheros);
KUZ_INSTANTIATE_DB_TEST(AlmacenCierre);

} // namespace kuz::test::almacen_front
