/*
 * Checks the bytes DbfAppender leaves in a table, mostly through leeDbf, which exposes the header,
 * the raw records and whatever follows them. The tests create a table, open an appender on it and
 * append records built with RegistroDbf. Refused records, a file that may not grow and two
 * appenders on one table are covered as well as good writes. In the failure cases the count, the
 * records and the end byte must stay as they were, so that other readers of the table notice
 * nothing.
 */
#include "platform/core/Clock.h"
#include "platform/files/Dbf.h"
#include "platform/files/DbfAppender.h"
#include "support/CreaDbf.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kuz::platform {
namespace anexadoDbf {

using test::CampoPrueba;
using test::leeDbf;

// The order fixes the column numbers used with Dbf below: NOMBRE 0, IMPORTE 1, CANT 2, FECHA 3,
// PAGADO 4. The widths add up to 31, and with the deletion mark a record takes 32 bytes.
const std::vector<CampoPrueba> &camposCargo()
{
    static const std::vector<CampoPrueba> campos { { QStringLiteral("NOMBRE"), 'C', 10 },
        { QStringLiteral("IMPORTE"), 'N', 8, 2 }, { QStringLiteral("CANT"), 'N', 4 },
        { QStringLiteral("FECHA"), 'D', 8 }, { QStringLiteral("PAGADO"), 'L', 1 } };
    return campos;
}

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns one.
QString tablaCargos(const QString &nombre = QStringLiteral("CARGOS.DBF"))
{
    const QString ruta = test::programFolder() + nombre;
    EXPECT_TRUE(test::creaDbf(ruta, camposCargo()));
    return ruta;
}

// Moves the appender out of the result, so the caller owns it. A failed open is reported here
// first, with its reason.
DbfAppender abre(const QString &ruta)
{
    auto a = DbfAppender::open(ruta);
    EXPECT_TRUE(a.ok()) << a.error().toStdString();
    return std::move(a.value());
}

TEST(DbfAppender, WritesTheWholeRecordAsTheFrontOfficeReadsItAndCountsItInTheHeader)
{
    // Fixes the day that the header must carry as its last update, checked below as c.fecha.
    Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 50)));
    const QString ruta = tablaCargos();
    DbfAppender a = abre(ruta);
    // Field names are matched whatever their case, here and in "Nombre" below.
    EXPECT_TRUE(a.hasField(QStringLiteral("importe")));
    EXPECT_FALSE(a.hasField(QStringLiteral("PROPINA")));
    // Importe counts ten-thousandths: -25000 units are written as -2.50.
    const auto n = a.append(RegistroDbf()
                                .texto(QStringLiteral("Nombre"), QStringLiteral("PEÑA"))
                                .numero(QStringLiteral("IMPORTE"), Importe::fromUnits(-25000))
                                .numero(QStringLiteral("CANT"), qint64(3))
                                .fecha(QStringLiteral("FECHA"), QDate(2026, 12, 31))
                                .logico(QStringLiteral("PAGADO"), true));
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(*n, 0);
    // Four fields are left unset and must come out blank: 10 + 8 + 4 + 8 = 30 spaces before the F.
    const auto segundo = a.append(RegistroDbf().logico(QStringLiteral("PAGADO"), false));
    ASSERT_TRUE(segundo.ok());
    EXPECT_EQ(*segundo, 1);
    EXPECT_EQ(a.recordCount(), 2);

    const auto c = leeDbf(ruta);
    ASSERT_TRUE(c.leido);
    EXPECT_EQ(c.cuenta, 2);
    EXPECT_EQ(c.fecha, QDate(2026, 12, 31));
    ASSERT_EQ(c.registros.size(), 2u);
    // A space for "not deleted", the name padded to 10, the amount right-aligned in 8, the
    // quantity in 4, the date and the logical. The literal is split after \xa5, the CP850 Ñ,
    // because the A would otherwise be read as another hexadecimal digit.
    EXPECT_EQ(c.registros[0],
        QByteArray(" PE\xa5"
                   "A         -2.50   320261231T"));
    EXPECT_EQ(c.registros[1], QByteArray(" ") + QByteArray(30, ' ') + 'F');
    EXPECT_EQ(c.resto, QByteArray("\x1a"));
    // The extra 1 is the end byte: it is there once, after the last record, and not once for each
    // append.
    EXPECT_EQ(c.tamano, c.longitudCabecera + 2 * c.longitudRegistro + 1);

    // The reader the rest of the program uses reads what we wrote.
    auto t = Dbf::open(ruta);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->text(0, 0), QStringLiteral("PEÑA"));
    EXPECT_DOUBLE_EQ(t->number(0, 1), -2.5);
    EXPECT_EQ(t->date(0, 3), QDate(2026, 12, 31));
    // A blank date field reads back as an invalid date, not as some default day.
    EXPECT_FALSE(t->date(1, 3).isValid());
}

TEST(DbfAppender, NumbersTakeTheFieldsDecimalsRoundedHalfAwayFromZeroAndMustFit)
{
    struct Caso
    {
        RegistroDbf::Valor valor;
        int ancho;
        int decimales;
        const char *esperado; // null: does not fit
    };
    // Some cases traced: 10050 units are 1.005, which gives 1.01; 125000 are 12.5, which gives 13
    // with no decimals; -40 are -0.004, which gives 0.00 without a minus sign. 2.675 has no exact
    // binary form and lies slightly below, yet must give 2.68. Rounding comes before the check of
    // the width: -9999960 units are -999.996, and -1000.00 needs eight places where the field has
    // seven.
    const Caso casos[] = {
        { Importe::fromUnits(1000) + Importe::fromUnits(2000), 6, 2, "  0.30" },
        { 0.1 + 0.2, 6, 2, "  0.30" },
        { 2.675, 6, 2, "  2.68" },
        { Importe::fromUnits(10050), 6, 2, "  1.01" },
        { Importe::fromUnits(-10050), 6, 2, " -1.01" },
        { Importe::fromUnits(-40), 6, 2, "  0.00" },
        { Importe::fromUnits(125000), 4, 0, "  13" },
        { Importe::fromUnits(-125000), 4, 0, " -13" },
        { Importe::fromUnits(12345), 10, 6, "  1.234500" },
        { qint64(7), 5, 2, " 7.00" },
        { qint64(-1234), 5, 0, "-1234" },
        { Importe::fromUnits(-9999900), 7, 2, "-999.99" },
        { Importe::fromUnits(123456000), 7, 2, nullptr },
        { Importe::fromUnits(-9999960), 7, 2, nullptr }, // rounds to -1000.00
        { qint64(123456), 5, 0, nullptr },
        { 1e300, 12, 2, nullptr },
    };
    int i = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(i);
        // A new table for each case, so a refused number can be checked against a count of 0.
        const QString ruta = test::programFolder() + QStringLiteral("N%1.DBF").arg(i++);
        // The one-byte field in front keeps VALOR away from the start of the record, so a wrong
        // offset would show.
        ASSERT_TRUE(test::creaDbf(ruta,
            { { QStringLiteral("A"), 'C', 1 },
                { QStringLiteral("VALOR"), 'N', caso.ancho, caso.decimales } }));
        DbfAppender a = abre(ruta);
        RegistroDbf r;
        r.texto(QStringLiteral("A"), QStringLiteral("x"));
        // The lambda is compiled for every type the variant can hold, so the constexpr test has to
        // drop the types that numero does not take.
        std::visit(
            [&](const auto &v) {
                if constexpr (
                    std::is_same_v<std::decay_t<decltype(v)>,
                        Importe> || std::is_same_v<std::decay_t<decltype(v)>, double> || std::is_same_v<std::decay_t<decltype(v)>, qint64>)
                    r.numero(QStringLiteral("VALOR"), v);
            },
            caso.valor);
        const auto n = a.append(r);
        const auto c = leeDbf(ruta);
        if (caso.esperado) {
            ASSERT_TRUE(n.ok()) << n.error().toStdString();
            EXPECT_EQ(c.bytes(0, QStringLiteral("VALOR")), QByteArray(caso.esperado));
        } else {
            EXPECT_FALSE(n.ok());
            EXPECT_TRUE(n.error().contains(QStringLiteral("no cabe en el campo VALOR"))
                || n.error().contains(QStringLiteral("no es un número válido")))
                << n.error().toStdString();
            // A refused number leaves no trace: no count, no record, and the end byte where it
            // was.
            EXPECT_EQ(c.cuenta, 0);
            EXPECT_TRUE(c.registros.empty());
            EXPECT_EQ(c.resto, QByteArray("\x1a"));
        }
    }
}

TEST(DbfAppender, TextIsCp850PaddedAndCutAndDatesAndLogicalsTakeTheirForms)
{
    const QString ruta = test::programFolder() + QStringLiteral("TEXTOS.DBF");
    ASSERT_TRUE(test::creaDbf(ruta,
        { { QStringLiteral("CORTO"), 'C', 6 }, { QStringLiteral("LARGO"), 'C', 300 },
            { QStringLiteral("DIA"), 'D', 8 }, { QStringLiteral("SI"), 'L', 1 } }));
    DbfAppender a = abre(ruta);
    // 1 + 298 + 2 = 301 characters for a field of 300, so the final b must be cut. The Ü takes two
    // bytes in UTF-8 but one in CP850, and the width is counted in the latter.
    const QString largo = QStringLiteral("Ü") + QString(298, u'x') + QStringLiteral("ab");
    ASSERT_TRUE(a.append(RegistroDbf()
                             .texto(QStringLiteral("CORTO"), QStringLiteral("Ñandú €1234"))
                             .texto(QStringLiteral("LARGO"), largo)
                             .fecha(QStringLiteral("DIA"), QDate(2027, 2, 28))
                             .logico(QStringLiteral("SI"), false))
                    .ok());
    ASSERT_TRUE(a.append(RegistroDbf()
                             .texto(QStringLiteral("CORTO"), QStringLiteral("a€b"))
                             .fecha(QStringLiteral("DIA"), QDate())
                             .logico(QStringLiteral("SI"), true))
                    .ok());
    const auto c = leeDbf(ruta);
    ASSERT_EQ(c.registros.size(), 2u);
    // "Ñandú €1234" is cut to six characters, which end at the space; the euro sign lies past the
    // cut and leaves no question mark.
    EXPECT_EQ(c.bytes(0, QStringLiteral("CORTO")),
        QByteArray("\xa5"
                   "and\xa3 "));
    EXPECT_EQ(c.bytes(0, QStringLiteral("LARGO")), QByteArray("\x9a") + QByteArray(298, 'x') + 'a');
    EXPECT_EQ(c.bytes(0, QStringLiteral("DIA")), QByteArray("20270228"));
    EXPECT_EQ(c.bytes(0, QStringLiteral("SI")), QByteArray("F"));
    // A sign the code page lacks is a question mark, not a lost record.
    EXPECT_EQ(c.bytes(1, QStringLiteral("CORTO")), QByteArray("a?b   "));
    // An invalid date is written as eight spaces, the blank form of the field.
    EXPECT_EQ(c.bytes(1, QStringLiteral("DIA")), QByteArray(8, ' '));
    EXPECT_EQ(c.bytes(1, QStringLiteral("SI")), QByteArray("T"));
}

TEST(DbfAppender, AnUnknownFieldOrAValueOfAnotherKindWritesNothing)
{
    const QString ruta = tablaCargos();
    DbfAppender a = abre(ruta);
    // The first case sets a valid NOMBRE before the unknown field, which shows that the whole
    // record is refused and not just the bad part. In the third, 20261231 looks like a date but is
    // given as a number, and a date field does not take it.
    const std::pair<RegistroDbf, QString> casos[] = {
        { RegistroDbf()
                .texto(QStringLiteral("NOMBRE"), QStringLiteral("GARCIA"))
                .numero(QStringLiteral("PROPINA"), Importe::fromUnits(20000)),
            QStringLiteral("El campo PROPINA no existe en el fichero") },
        { RegistroDbf().texto(QStringLiteral("IMPORTE"), QStringLiteral("20")),
            QStringLiteral("El campo IMPORTE del fichero") },
        { RegistroDbf().numero(QStringLiteral("FECHA"), qint64(20261231)),
            QStringLiteral("El campo FECHA del fichero") },
    };
    for (const auto &[registro, motivo] : casos) {
        const auto n = a.append(registro);
        ASSERT_FALSE(n.ok());
        EXPECT_TRUE(n.error().startsWith(motivo)) << n.error().toStdString();
    }
    const auto c = leeDbf(ruta);
    EXPECT_EQ(c.cuenta, 0);
    EXPECT_EQ(c.fecha, QDate(2000, 1, 1)); // not even the header was touched
    EXPECT_TRUE(c.registros.empty());
}

TEST(DbfAppender, ATableThatCannotBeWrittenFailsToOpenWithTheReason)
{
    const QString carpeta = test::programFolder();
    const QString soloLectura = tablaCargos(QStringLiteral("LECTURA.DBF"));
    ASSERT_EQ(::chmod(QFile::encodeName(soloLectura).constData(), 0444), 0);
    QFile texto(carpeta + QStringLiteral("TEXTO.DBF"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // Longer than the 32 bytes that open a dBase header, so the file cannot be refused merely for
    // being too short to hold them.
    texto.write("no soy una tabla, pero tengo más de treinta y dos bytes");
    texto.close();
    const std::pair<QString, QString> casos[] = {
        { carpeta + QStringLiteral("NOESTA.DBF"), QStringLiteral("No se encuentra el fichero") },
        { soloLectura, QStringLiteral("es de solo lectura") },
        { texto.fileName(), QStringLiteral("no es una tabla dBase válida") },
        { carpeta, QStringLiteral("no es un fichero") },
    };
    for (const auto &[ruta, motivo] : casos) {
        const auto a = DbfAppender::open(ruta);
        ASSERT_FALSE(a.ok());
        // The different causes share one code; the text is what tells them apart.
        EXPECT_EQ(a.code(), DbfAppender::kFalloTabla);
        EXPECT_TRUE(a.error().contains(motivo)) << a.error().toStdString();
    }
    EXPECT_EQ(leeDbf(soloLectura).cuenta, 0);
}

TEST(DbfAppender, TwoWritersOnOneTableEachTakeTheNextNumber)
{
    const QString ruta = tablaCargos();
    // Both are opened while the table is empty, so a count remembered from the opening would make
    // them write over each other's records.
    DbfAppender terminal = abre(ruta);
    DbfAppender frontOffice = abre(ruta);
    for (int i = 0; i < 6; ++i) {
        // The turns go frontOffice, terminal, terminal and again, which covers a change of writer
        // as well as two appends in a row by the same one.
        DbfAppender &quien = i % 3 == 0 ? frontOffice : terminal;
        const auto n = quien.append(RegistroDbf().numero(QStringLiteral("CANT"), qint64(i)));
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(*n, i);
    }
    const auto c = leeDbf(ruta);
    EXPECT_EQ(c.cuenta, 6);
    ASSERT_EQ(c.registros.size(), 6u);
    // Each record holds its own index, so a lost, repeated or overwritten append would show here.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.texto(i, QStringLiteral("CANT")), QString::number(i));
    EXPECT_EQ(c.resto, QByteArray("\x1a"));
    // Includes the two records that the other appender wrote.
    EXPECT_EQ(terminal.recordCount(), 6);
}

// The file may grow only `bytes` more while `cuerpo` runs (a full disk, a quota).
template <typename F> void conLimiteDeTamano(const QString &ruta, qint64 bytes, F cuerpo)
{
    struct rlimit antes;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the code under test can handle.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit is lowered. The hard one keeps its value, since an ordinary process
    // could not raise it again afterwards.
    struct rlimit limite = antes;
    // The limit is a size for the whole file, not an allowance, so the present size is added. It
    // holds for any file the process writes meanwhile.
    limite.rlim_cur = rlim_t(QFileInfo(ruta).size() + bytes);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    // An ASSERT that fails inside cuerpo returns from cuerpo alone, so the limit and the signal
    // handler are still put back.
    cuerpo();
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
}

TEST(DbfAppender, AWriteCutShortLeavesTheTableAsItWas)
{
    const QString ruta = tablaCargos();
    DbfAppender a = abre(ruta);
    ASSERT_TRUE(
        a.append(RegistroDbf().texto(QStringLiteral("NOMBRE"), QStringLiteral("UNO"))).ok());
    const QByteArray antes = [&] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A record takes 32 bytes and only 10 more are allowed, so the append cannot be completed.
    conLimiteDeTamano(ruta, 10, [&] {
        const auto n
            = a.append(RegistroDbf().texto(QStringLiteral("NOMBRE"), QStringLiteral("DOS")));
        ASSERT_FALSE(n.ok());
        EXPECT_TRUE(n.error().contains(QStringLiteral("no puede crecer")))
            << n.error().toStdString();
    });
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the whole file, so the header's count and the end byte must also be as before the
    // attempt.
    EXPECT_EQ(f.readAll(), antes);
    // The same appender goes on working after the failure, and index 1 shows that the failed
    // attempt used up no number.
    const auto n = a.append(RegistroDbf().texto(QStringLiteral("NOMBRE"), QStringLiteral("TRES")));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 1);
    EXPECT_EQ(leeDbf(ruta).texto(1, QStringLiteral("NOMBRE")), QStringLiteral("TRES"));
}

} // namespace anexadoDbf
} // namespace kuz::platform
