// The closed sales of a range of business dates written for the accounting package: the field
// forms, the three record kinds byte for byte, documents that share a ticket number, several
// dates in one run, the failures that end a run and a Z committed while it reads, on both
// engines.
#include "SitioTraspasoCCS.h"
#include "closing/exportaciones/ExportacionDatisa.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "platform/core/Clock.h"
#include "support/Importes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <ostream>
#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::closing;
using platform::Clock;
using platform::Importe;
using test::eur;

namespace exportacion_datisa {

// A file's bytes and the UTF-8 text of a test side by side: each CP1252 byte the test uses is its
// Latin-1 character, so equal texts are equal bytes.
std::string leido(const QByteArray &cp1252)
{
    return QString::fromLatin1(cp1252).toStdString();
}

TEST(ExportacionDatisaFormas, AmountsShortNumbersAndFileNames)
{
    const std::pair<const char *, const char *> importes[] = {
        { "12,5", "12.50" },
        { "-3", "-3.00" },
        { "0", "0.00" },
        { "2,675", "2.68" },
        { "-0,005", "-0.01" },
        { "1234567,891", "1234567.89" },
    };
    for (const auto &[valor, esperado] : importes)
        EXPECT_EQ(ImporteDatisa(eur(valor)), QLatin1String(esperado)) << valor;
    EXPECT_EQ(ImporteDatisa(eur("0,10") + eur("0,20")), QStringLiteral("0.30"));
    EXPECT_EQ(ImporteDatisa(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(ImporteDatisa(0.1 + 0.2), QStringLiteral("0.30"));

    const std::pair<const char *, const char *> cortos[] = {
        { "2,5", "2.5" },
        { "10", "10" },
        { "-12,10", "-12.1" },
        { "0,0001", "0.0001" },
        { "1234567,8", "1234567.8" },
    };
    for (const auto &[valor, esperado] : cortos)
        EXPECT_EQ(NumeroCortoDatisa(eur(valor)), QLatin1String(esperado)) << valor;
    EXPECT_EQ(NumeroCortoDatisa(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(NumeroCortoDatisa(2.0), QStringLiteral("2"));
    EXPECT_EQ(NumeroCortoDatisa(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(NumeroCortoDatisa(-1.25), QStringLiteral("-1.25"));

    EXPECT_EQ(NombreFicheroDatisa(QDate(2024, 2, 1)), QStringLiteral("24020199.SRC"));
    EXPECT_EQ(NombreFicheroDatisa(QDate(2026, 12, 31)), QStringLiteral("26123199.SRC"));
}

// A closed line as TiraZ holds it: department 3 (VAT 10 % included), terminal 2, waiter 7, a
// ticket paid 12.10 with VAT and 11.00 without.
struct Linea
{
    QDate fecha = QDate(2026, 12, 15);
    QVariant tiquet = 153;
    QVariant albaran = 0;
    int secuencia = 1;
    int departamento = 3;
    QVariant idKuz = QStringLiteral("2");
    QTime hora = QTime(13, 5, 9);
    QVariant horaCierre = QTime(13, 40, 0);
    QVariant camarero = 7;
    int codigo = 120;
    QVariant unidades = 1.0;
    const char *importe = "12,10";
    QVariant dto = 0.0;
    const char *dtoLinea = "0";
    int fp0 = 1;
    const char *imp0 = "11,00";
    const char *imp0Iva = "12,10";
    QVariant imp2 = 0;
    // A second payment: its method and its amounts without and with VAT.
    QVariant fp1 = QVariant();
    const char *imp1 = "0";
    const char *imp1Iva = "0";
    const char *tips = nullptr; // Null when not given
};

class ExportacionDatisaTest : public test::SitioTraspasoCCS
{
protected:
    void SetUp() override
    {
        SitioTraspasoCCS::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        departamento(3, 1, 10, false, 0);
        departamento(5, 2, 4, false, 0);
        producto(4, 120, QStringLiteral("CAÑA"), 0);
        producto(4, 121, QStringLiteral("Menú del día, con postre y café incluidos"), 0);
    }

    void linea(const Linea &l)
    {
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, "
                "N_Tiquet, Albaran, Secuencia, Dto, DtoLinea, Fecha, FechaHotel, Hora, "
                "HoraCierreTicket, Camarero, IDKuz, Fp0, Fp1, Imp0, Imp1, Imp2, Imp3, Imp4, "
                "Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Tips) VALUES (1, ?, 4, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, 0, ?)"),
            { l.departamento, l.codigo, l.unidades, eur(l.importe).toVariant(), l.tiquet, l.albaran,
                l.secuencia, l.dto, eur(l.dtoLinea).toVariant(), l.fecha, l.fecha, l.hora,
                l.horaCierre, l.camarero, l.idKuz, l.fp0, l.fp1, eur(l.imp0).toVariant(),
                eur(l.imp1).toVariant(), l.imp2, eur(l.imp0Iva).toVariant(),
                eur(l.imp1Iva).toVariant(), l.tips ? eur(l.tips).toVariant() : QVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    platform::Result<QStringList> exporta(const QDate &desde, const QDate &hasta,
        const std::function<void(const QString &)> &escrito = {})
    {
        return ExportacionDatisa(db(), desde, hasta, escrito);
    }
};
KUZ_INSTANTIATE_DB_TEST(ExportacionDatisaTest);

const QDate kDia(2026, 12, 15);

// The ticket record of ticket 153 of department 3 as the cases below write it, up to its
// discount field (42), and what follows it.
const char *const kTiquetInicio = "\"1\",\"03\",\"2\",\"26\",153,\"15/12/2026\",\"13:05:09\",3,"
                                  "\"9999\",0001,11.00,10.00,1.10,\"I\",\"G\",,,,\"\",,,,,\"\",,,,"
                                  ",\"\",,,,,\"\",,,,,\"\",,11.00,";
const char *const kTiquetFin = ",1.10,12.10,,12.10,0.00,1\r\n";

TEST_P(ExportacionDatisaTest, OneDateWritesItsTicketsLinesAndCashMovementsByteForByte)
{
    // Two lines of two waiters, given out of order: the first line (sequence 1) gives the
    // ticket's waiter and time. A 40-character description holding a comma is cut to 32.
    linea({ .secuencia = 2,
        .hora = QTime(13, 7, 0),
        .camarero = 9,
        .codigo = 121,
        .unidades = 0.5,
        .importe = "3",
        .dto = 12.5,
        .dtoLinea = "0,15" });
    linea({ .unidades = 2.0, .importe = "4,55", .dto = 12.5 });
    // A product no longer in the catalogue is not exported.
    linea({ .tiquet = 160, .codigo = 999 });

    auto hecho = exporta(kDia, kDia);
    ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    const QString fichero = NombreFicheroDatisa(kDia);
    EXPECT_EQ(*hecho, QStringList { ruta(fichero) });
    const QByteArray esperado = QByteArray("@@@,\"TICKETS\"\r\n") + kTiquetInicio + "12.50"
        + kTiquetFin + "\"2\",\"7\",\"120\",\"CAÑA\",2,4.55,0.00,0.00,0\r\n"
        + "\"2\",\"9\",\"121\",\"Menú del día, con postre y café \",0.5,3.00,0.15,0.00,0\r\n"
        + "@@@,\"MOVIMIENTOS DE CAJA\"\r\n"
        + "\"3\",2,\"15/12/2026\",\"13:05:09\",\"7\",\"COBRO "
          "TICKET\",0,1,12.1,\"!2\",12.1,\"\",153,"
          "\"9999\",,,,1,\"15/12/2026\",\"13:40:00\",1,0,\"R\"\r\n";
    EXPECT_EQ(leido(contenido(fichero)), esperado.toStdString());

    // A second run appends a second copy after its own section line.
    ASSERT_TRUE(exporta(kDia, kDia).ok());
    EXPECT_EQ(leido(contenido(fichero)), (esperado + esperado).toStdString());
}

TEST_P(ExportacionDatisaTest, ACancellingLineWritesItsDiscountShareWithItsOwnSign)
{
    // 64.85 less 10 % (58.365, a half cent) and the cancelling ticket's line, which copies the
    // share unsigned.
    linea({ .importe = "64,85", .dto = 10.0, .dtoLinea = "58,365" });
    linea({ .tiquet = 154,
        .unidades = -1.0,
        .importe = "64,85",
        .dto = 10.0,
        .dtoLinea = "58,365",
        .imp0 = "-11",
        .imp0Iva = "-12,10" });
    ASSERT_TRUE(exporta(kDia, kDia).ok());
    const std::string fichero = leido(contenido(NombreFicheroDatisa(kDia)));
    EXPECT_NE(fichero.find(",1,64.85,58.37,0.00,0\r\n"), std::string::npos) << fichero;
    EXPECT_NE(fichero.find(",-1,64.85,-58.37,0.00,0\r\n"), std::string::npos) << fichero;
}

TEST_P(ExportacionDatisaTest, DocumentsSharingATicketNumberEachGetTheirRecords)
{
    // Two delivery notes (ticket 0), ticket 153 of departments 3 and 5, and a credit document.
    linea({ .tiquet = 0, .albaran = 46, .camarero = 4 });
    linea({ .tiquet = 0, .albaran = 45 });
    linea({ .departamento = 5, .imp0 = "10", .imp0Iva = "10,40" });
    linea({});
    linea({ .tiquet = 154,
        .horaCierre = QVariant(),
        .unidades = -1.0,
        .imp0 = "-11",
        .imp0Iva = "-12,10" });

    ASSERT_TRUE(exporta(kDia, kDia).ok());
    const QByteArray linea7 = "\"2\",\"7\",\"120\",\"CAÑA\",1,12.10,0.00,0.00,0\r\n";
    auto tiquet = [](const char *dpto, const char *numero, const char *neto, const char *tasa,
                      const char *iva, const char *bruto) {
        return QByteArray("\"1\",\"") + dpto + "\",\"2\",\"26\"," + numero
            + ",\"15/12/2026\",\"13:05:09\",3,\"9999\",0001," + neto + ',' + tasa + ',' + iva
            + ",\"I\",\"G\",,,,\"\",,,,,\"\",,,,,\"\",,,,,\"\",,,,,\"\",," + neto + ",0.00," + iva
            + ',' + bruto + ",," + bruto + ",0.00,1\r\n";
    };
    auto caja = [](const char *dpto, const char *camarero, const char *bruto, const char *numero,
                    const char *cierre) {
        return QByteArray("\"") + dpto + "\",2,\"15/12/2026\",\"13:05:09\",\"" + camarero
            + "\",\"COBRO TICKET\",0,1," + bruto + ",\"!2\"," + bruto + ",\"\"," + numero
            + ",\"9999\",,,,1,\"15/12/2026\",\"" + cierre + "\",1,0,\"R\"\r\n";
    };
    const QByteArray esperado = QByteArray("@@@,\"TICKETS\"\r\n")
        + tiquet("03", "45", "11.00", "10.00", "1.10", "12.10") + linea7
        + tiquet("03", "46", "11.00", "10.00", "1.10", "12.10")
        + "\"2\",\"4\",\"120\",\"CAÑA\",1,12.10,0.00,0.00,0\r\n"
        + tiquet("03", "153", "11.00", "10.00", "1.10", "12.10") + linea7
        + tiquet("05", "153", "10.00", "4.00", "0.40", "10.40") + linea7
        + tiquet("03", "154", "-11.00", "10.00", "-1.10", "-12.10")
        + "\"2\",\"7\",\"120\",\"CAÑA\",-1,12.10,0.00,0.00,0\r\n"
        + "@@@,\"MOVIMIENTOS DE CAJA\"\r\n" + caja("3", "7", "12.1", "0", "13:40:00")
        + caja("3", "4", "12.1", "0", "13:40:00") + caja("3", "7", "12.1", "153", "13:40:00")
        + caja("5", "7", "10.4", "153", "13:40:00") + caja("3", "7", "-12.1", "154", "");
    EXPECT_EQ(leido(contenido(NombreFicheroDatisa(kDia))), esperado.toStdString());
}

TEST_P(ExportacionDatisaTest, ThreeDatesGiveThreeFilesAndTheLastHoldsEveryCashMovement)
{
    // Run on 3 January for the last days of December: the year of the run in field 4.
    Clock::set(QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
    const QDate dias[] = { QDate(2026, 12, 29), QDate(2026, 12, 30), QDate(2026, 12, 31) };
    int numero = 200;
    for (const QDate &d : dias)
        linea({ .fecha = d, .tiquet = numero++ });
    // Outside the range.
    linea({ .fecha = QDate(2027, 1, 1), .tiquet = 300 });

    auto hecho = exporta(dias[0], dias[2]);
    ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    ASSERT_EQ(hecho->size(), 3);
    const QStringList nombres { QStringLiteral("26122999.SRC"), QStringLiteral("26123099.SRC"),
        QStringLiteral("26123199.SRC") };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(nombres[i].toStdString());
        EXPECT_EQ(hecho->at(i), ruta(nombres[i]));
        const QStringList lineas
            = QString::fromLatin1(contenido(nombres[i])).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lineas.first(), QStringLiteral("@@@,\"TICKETS\""));
        EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("\"1\",\"03\",\"2\",\"27\",%1,\"%2\"")
                                             .arg(200 + i)
                                             .arg(dias[i].toString(u"dd/MM/yyyy"))))
            << lineas[1].toStdString();
        EXPECT_EQ(lineas.contains(QStringLiteral("@@@,\"MOVIMIENTOS DE CAJA\"")), i == 2);
        EXPECT_EQ(lineas.size(), i == 2 ? 8 : 4); // the last is the empty text after CR LF
    }
    const QStringList ultimo
        = QString::fromLatin1(contenido(nombres[2])).split(QStringLiteral("\r\n"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ultimo[4 + i].startsWith(
            QStringLiteral("\"3\",2,\"%1\"").arg(dias[i].toString(u"dd/MM/yyyy"))))
            << ultimo[4 + i].toStdString();
    EXPECT_FALSE(existe(NombreFicheroDatisa(QDate(2027, 1, 1))));

    // Nothing in the range, or the first date after the last: no file, no failure.
    QDir(ruta({})).removeRecursively();
    for (const auto &[desde, hasta] :
        { std::pair { QDate(2026, 12, 1), QDate(2026, 12, 2) }, std::pair { dias[2], dias[0] } }) {
        auto nada = exporta(desde, hasta);
        ASSERT_TRUE(nada.ok()) << nada.error().toStdString();
        EXPECT_TRUE(nada->isEmpty());
    }
    EXPECT_TRUE(QDir(ruta({})).entryList(QDir::Files).isEmpty());
}

TEST_P(ExportacionDatisaTest, AFailureEndsTheRunNamingItAndKeepsTheFilesWritten)
{
    const QDate segundo = kDia.addDays(1);
    linea({});
    linea({ .fecha = segundo, .tiquet = 154 });

    // The second date's file cannot be written: a folder stands in its name.
    ASSERT_TRUE(QDir().mkpath(ruta(NombreFicheroDatisa(segundo))));
    auto hecho = exporta(kDia, segundo);
    ASSERT_FALSE(hecho.ok());
    EXPECT_TRUE(hecho.error().startsWith(QStringLiteral("Exportación Datisa: ")))
        << hecho.error().toStdString();
    EXPECT_TRUE(contenido(NombreFicheroDatisa(kDia)).startsWith("@@@,\"TICKETS\"\r\n\"1\""));
    ASSERT_TRUE(QDir(ruta(NombreFicheroDatisa(segundo))).removeRecursively());
    QFile::remove(ruta(NombreFicheroDatisa(kDia)));

    // A Null in a summed column of the second date's ticket.
    sql(QStringLiteral("UPDATE TiraZ SET Imp2 = NULL WHERE N_Tiquet = 154"));
    hecho = exporta(kDia, segundo);
    ASSERT_FALSE(hecho.ok());
    EXPECT_EQ(hecho.error(),
        QStringLiteral("Exportación Datisa: falta el valor de Imp2 en el documento 154 del "
                       "16/12/2026"));
    EXPECT_TRUE(existe(NombreFicheroDatisa(kDia)));
    EXPECT_FALSE(existe(NombreFicheroDatisa(segundo)));
}

TEST_P(ExportacionDatisaTest, AZCommittedDuringTheRunIsWhollyLeftOut)
{
    if (!isPostgres()) { // as a site's database is: readers and a writer at once
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    const QDate segundo = kDia.addDays(1);
    linea({});
    linea({ .fecha = segundo, .tiquet = 154 });
    auto otro = secondConnection();
    ASSERT_TRUE(otro);

    bool hecha = false;
    auto hecho = exporta(kDia, segundo, [&](const QString &) {
        if (hecha)
            return;
        hecha = true;
        platform::Transaction tx(*otro);
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        for (int s : { 1, 2 })
            ASSERT_TRUE(otro->exec(QStringLiteral("INSERT INTO TiraZ (Z, Departamento, "
                                                  "Categoria, Codigo, N_Tiquet, Secuencia, "
                                                  "FechaHotel) VALUES (2, 3, 4, 120, 155, ?, ?)"),
                                { s, segundo })
                            .ok());
        ASSERT_TRUE(tx.commit().ok());
    });
    ASSERT_TRUE(hecha);
    ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    EXPECT_FALSE(contenido(NombreFicheroDatisa(segundo)).contains(",155,"));

    // The next run reads it, and fails on its Null amounts.
    EXPECT_FALSE(exporta(segundo, segundo).ok());
}

// The payments of a ticket as its cash movements carry them: method (field 8, again in 21) and
// gross amount (fields 9 and 11), one movement per payment.
struct Movimiento
{
    QString metodo;
    QString importe;
    bool operator==(const Movimiento &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Movimiento &m)
{
    return os << m.metodo.toStdString() << ':' << m.importe.toStdString();
}

// A record of the file read as a CSV reader reads it: a field in double quotes ends at a quote
// that a comma or the end follows, a doubled quote inside is one; a bare field holds no quote.
// Each field is given with its form: T text, Q quoted empty, B bare, E empty. Empty when the
// record does not parse.
struct Campo
{
    char forma;
    QString valor;
};
std::vector<Campo> campos(const QString &registro)
{
    std::vector<Campo> leidos;
    qsizetype i = 0;
    for (;;) {
        Campo c;
        if (i < registro.size() && registro[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= registro.size())
                    return {};
                if (registro[i] == u'"') {
                    if (i + 1 < registro.size() && registro[i + 1] == u'"') {
                        c.valor += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                c.valor += registro[i++];
            }
            c.forma = c.valor.isEmpty() ? 'Q' : 'T';
        } else {
            while (i < registro.size() && registro[i] != u',') {
                if (registro[i] == u'"')
                    return {};
                c.valor += registro[i++];
            }
            c.forma = c.valor.isEmpty() ? 'E' : 'B';
        }
        leidos.push_back(c);
        if (i == registro.size())
            return leidos;
        if (registro[i] != u',')
            return {};
        ++i;
    }
}
// The forms of a record's fields where they keep to `lista`: a text field may be quoted empty
// and a bare one empty (a Null in the database).
std::string formas(const std::vector<Campo> &cs, const std::string &lista)
{
    std::string f;
    for (size_t i = 0; i < cs.size(); ++i) {
        const char c = cs[i].forma, l = i < lista.size() ? lista[i] : '?';
        f += (l == 'T' && c == 'Q') || (l == 'B' && c == 'E') ? l : c;
    }
    return f;
}

// The field lists: the section line, the ticket record (48), the line record (9) and the cash
// movement (23).
const std::string kFormaSeccion = "BT";
const std::string kFormaTiquet
    = std::string("TTTTBTTBTBBBBTT") + "EEEQ" + "EEEEQEEEEQEEEEQEEEEQ" + "E" + "BBBBEBBB";
const std::string kFormaLinea = "TTTTBBBBB";
const std::string kFormaMovimiento = "TBTTTTBBBTBQBTEEEBTTBBT";

// Every record of a file, each as its kind's field list; the cash movements' payments.
std::vector<Movimiento> compruebaRegistros(const QByteArray &bytes)
{
    std::vector<Movimiento> pagos;
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList registros = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    registros.removeLast();
    bool enCaja = false;
    for (const QString &r : registros) {
        SCOPED_TRACE(r.toStdString());
        const auto cs = campos(r);
        EXPECT_FALSE(cs.empty()) << "does not parse";
        if (cs.empty())
            continue;
        if (cs[0].forma == 'B' && cs[0].valor == u"@@@") {
            EXPECT_EQ(formas(cs, kFormaSeccion), kFormaSeccion);
            enCaja = cs[1].valor == u"MOVIMIENTOS DE CAJA";
        } else if (enCaja) {
            EXPECT_EQ(formas(cs, kFormaMovimiento), kFormaMovimiento);
            if (cs.size() == 23) {
                EXPECT_EQ(cs[5].valor, QStringLiteral("COBRO TICKET"));
                EXPECT_EQ(cs[20].valor, cs[7].valor);
                EXPECT_EQ(cs[10].valor, cs[8].valor);
                pagos.push_back({ cs[7].valor, cs[8].valor });
            }
        } else if (cs[0].valor == u"1") {
            EXPECT_EQ(formas(cs, kFormaTiquet), kFormaTiquet);
        } else {
            EXPECT_EQ(cs[0].valor, QStringLiteral("2"));
            EXPECT_EQ(formas(cs, kFormaLinea), kFormaLinea);
        }
    }
    return pagos;
}

TEST_P(ExportacionDatisaTest, EachPaymentIsACashMovementOfItsMethodAndGrossAmount)
{
    // Ticket 153: 30,00 cash (method 1) and 20,00 card (method 2) in two lines; ticket 154:
    // card only; ticket 155: nothing to pay (an invitation); ticket 156: a credit note.
    linea({ .importe = "25",
        .imp0 = "27,27",
        .imp0Iva = "30",
        .fp1 = 2,
        .imp1 = "18,18",
        .imp1Iva = "20" });
    linea({ .secuencia = 2,
        .importe = "25",
        .imp0 = "27,27",
        .imp0Iva = "30",
        .fp1 = 2,
        .imp1 = "18,18",
        .imp1Iva = "20" });
    linea({ .tiquet = 154, .fp0 = 2, .imp0 = "0,09", .imp0Iva = "0,10" });
    linea({ .tiquet = 155, .fp0 = 5, .imp0 = "0", .imp0Iva = "0" });
    linea({ .tiquet = 156,
        .unidades = -1.0,
        .imp0 = "-9,09",
        .imp0Iva = "-10",
        .fp1 = 2,
        .imp1 = "-0,18",
        .imp1Iva = "-0,20" });

    auto hecho = exporta(kDia, kDia);
    ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    const QByteArray bytes = contenido(NombreFicheroDatisa(kDia));
    const std::vector<Movimiento> esperados { { "1", "30" }, { "2", "20" }, { "2", "0.1" },
        { "5", "0" }, { "1", "-10" }, { "2", "-0.2" } };
    EXPECT_EQ(compruebaRegistros(bytes), esperados);
    // Each ticket's movements add up to the gross total of its ticket record.
    EXPECT_TRUE(bytes.contains(",45.45,0.00,4.55,50.00,,50.00,0.00,1\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains(",-9.27,0.00,-0.93,-10.20,,-10.20,0.00,1\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("\"3\",2,\"15/12/2026\",\"13:05:09\",\"7\",\"COBRO TICKET\",0,2,"
                               "-0.2,\"!2\",-0.2,\"\",156,\"9999\",,,,1,\"15/12/2026\","
                               "\"13:40:00\",2,0,\"R\"\r\n"))
        << bytes.constData();
}

// A ticket record's base and VAT are those its paper and its fiscal record declare: the total
// less the tips split once at the department's rate, not the sum of the slots' nets each rounded
// alone at the charge; the gross and the movements stay what was paid, tips included.
TEST_P(ExportacionDatisaTest, EachDocumentsBaseAndVatAreThoseOfItsFiscalRecord)
{
    const struct
    {
        const char *caso;
        Linea linea;
        const char *neto, *iva, *bruto;
        std::vector<Movimiento> movimientos;
    } casos[] = {
        { "20,00 paid 10,05 cash and 9,95 card",
            { .imp0 = "9,14", .imp0Iva = "10,05", .fp1 = 2, .imp1 = "9,05", .imp1Iva = "9,95" },
            "18.18", "1.82", "20.00", { { "1", "10.05" }, { "2", "9.95" } } },
        { "its credit note",
            { .unidades = -1.0,
                .imp0 = "-9,14",
                .imp0Iva = "-10,05",
                .fp1 = 2,
                .imp1 = "-9,05",
                .imp1Iva = "-9,95" },
            "-18.18", "-1.82", "-20.00", { { "1", "-10.05" }, { "2", "-9.95" } } },
        { "20,00 of food and a 2,00 tip on a card",
            { .fp0 = 2, .imp0 = "20", .imp0Iva = "22", .tips = "2" }, "18.18", "1.82", "22.00",
            { { "2", "22" } } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        QFile::remove(ruta(NombreFicheroDatisa(kDia)));
        linea(c.linea);
        auto hecho = exporta(kDia, kDia);
        ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
        const QByteArray bytes = contenido(NombreFicheroDatisa(kDia));
        EXPECT_EQ(compruebaRegistros(bytes), c.movimientos);
        const QStringList registros = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        ASSERT_GT(registros.size(), 1);
        const auto cs = campos(registros[1]);
        ASSERT_EQ(cs.size(), 48u) << registros[1].toStdString();
        // Net (11 and 41), VAT (13 and 43) and gross (44 and 46).
        EXPECT_EQ(cs[10].valor, QLatin1String(c.neto));
        EXPECT_EQ(cs[40].valor, QLatin1String(c.neto));
        EXPECT_EQ(cs[12].valor, QLatin1String(c.iva));
        EXPECT_EQ(cs[42].valor, QLatin1String(c.iva));
        EXPECT_EQ(cs[43].valor, QLatin1String(c.bruto));
        EXPECT_EQ(cs[45].valor, QLatin1String(c.bruto));
        // The fiscal record's own figures for the same document.
        const Importe bruto = eur(c.linea.imp0Iva) + eur(c.linea.imp1Iva);
        const auto cifras = fiscal::verifactu::CalculaCifras(
            bruto, c.linea.tips ? eur(c.linea.tips) : Importe(), 1.10);
        EXPECT_EQ(cs[10].valor, ImporteDatisa(cifras.taxBase));
        EXPECT_EQ(cs[12].valor, ImporteDatisa(cifras.taxAmount));
    }
}

TEST_P(ExportacionDatisaTest, EveryRecordParsesAsItsFieldList)
{
    // Texts a reader could take for the end of a field: a comma, a double quote, a line break.
    producto(4, 122, QStringLiteral("Vino \"Gran Reserva\", copa"), 0);
    producto(4, 123, QStringLiteral("Tarta\r\nde queso"), 0);
    linea({ .camarero = QVariant(), .codigo = 122, .fp1 = 2, .imp1 = "1", .imp1Iva = "1,10" });
    linea({ .secuencia = 2, .codigo = 123, .fp1 = 2, .imp1 = "1", .imp1Iva = "1,10" });
    linea({ .secuencia = 3, .codigo = 121, .fp1 = 2, .imp1 = "1", .imp1Iva = "1,10" });
    linea({ .tiquet = 0, .albaran = 45, .idKuz = QVariant(), .horaCierre = QVariant() });
    linea({ .fecha = kDia.addDays(1), .tiquet = 160 });

    auto hecho = exporta(kDia, kDia.addDays(1));
    ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    ASSERT_EQ(hecho->size(), 2);
    EXPECT_TRUE(compruebaRegistros(contenido(NombreFicheroDatisa(kDia))).empty());
    const std::vector<Movimiento> esperados { { "1", "12.1" }, { "1", "12.1" }, { "2", "1.1" },
        { "1", "12.1" } };
    EXPECT_EQ(compruebaRegistros(contenido(NombreFicheroDatisa(kDia.addDays(1)))), esperados);

    // The values come back as they stand, a line break as a blank.
    const QStringList lineas
        = QString::fromLatin1(contenido(NombreFicheroDatisa(kDia))).split(QStringLiteral("\r\n"));
    QStringList descripciones;
    for (const QString &l : lineas)
        if (const auto cs = campos(l); cs.size() == 9)
            descripciones << cs[3].valor;
    EXPECT_EQ(descripciones,
        QStringList({ QStringLiteral("CAÑA"), QStringLiteral("Vino \"Gran Reserva\", copa"),
            QStringLiteral("Tarta  de queso"),
            QStringLiteral("Menú del día, con postre y café ") }));
}

TEST_P(ExportacionDatisaTest, AnUnsetFolderIsRefusedNamingItsParameter)
{
    linea({});
    for (const QString &valor : { QStringLiteral("0"), QString(), QStringLiteral(" 0 ") }) {
        SCOPED_TRACE(valor.toStdString());
        carpeta(valor);
        auto hecho = exporta(kDia, kDia);
        ASSERT_FALSE(hecho.ok());
        EXPECT_EQ(hecho.error(),
            QStringLiteral("Exportación Datisa: No se ha indicado la carpeta de los ficheros: "
                           "indíquela en el parámetro lGeneraTraspasoCCS de este terminal."));
        EXPECT_FALSE(QFileInfo::exists(platform::Paths::programFolder() + QStringLiteral("0")));
    }
    // Nothing was noted as exported either.
    auto hechas = FechasExportadasDatisa(db(), kDia, kDia, ruta({}));
    ASSERT_TRUE(hechas.ok()) << hechas.error().toStdString();
    EXPECT_TRUE(hechas->isEmpty());
}

TEST_P(ExportacionDatisaTest, DatesExportedAreKnownToEveryTerminalAndByTheirFiles)
{
    const QDate segundo = kDia.addDays(1), tercero = kDia.addDays(2);
    linea({});
    linea({ .fecha = segundo, .tiquet = 154 });
    ASSERT_TRUE(exporta(kDia, kDia).ok());
    // The file of a date an earlier version wrote, in this folder only.
    {
        QFile f(ruta(NombreFicheroDatisa(tercero)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto aqui = FechasExportadasDatisa(db(), kDia.addDays(-5), kDia.addDays(5), ruta({}));
    ASSERT_TRUE(aqui.ok()) << aqui.error().toStdString();
    EXPECT_EQ(*aqui, (QList<QDate> { kDia, tercero }));

    // Another terminal, its folder elsewhere, reads the note of the first.
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    QTemporaryDir suya;
    ASSERT_TRUE(suya.isValid());
    auto alli = FechasExportadasDatisa(*otro, kDia.addDays(-5), kDia.addDays(5), suya.path());
    ASSERT_TRUE(alli.ok()) << alli.error().toStdString();
    EXPECT_EQ(*alli, QList<QDate> { kDia });
    // Out of the range asked.
    auto fuera = FechasExportadasDatisa(db(), segundo, segundo, ruta({}));
    ASSERT_TRUE(fuera.ok());
    EXPECT_TRUE(fuera->isEmpty());
}

} // namespace exportacion_datisa
