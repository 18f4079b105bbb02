/*
 * Checks that appending to a DBF table keeps its NTX indexes in step, from the evaluation of the
 * key expression through page splits to failures halfway. The helpers build a table and its index
 * in the test folder and open a DbfAppender on them; the tests append records, then read both
 * files back with leeDbf and recorreNtx and compare them with what went in. Record numbers are
 * zero-based in append's result and in the table readers, but one-based in index entries and error
 * messages. Several trees are made with few keys to a page, so that some dozens of records already
 * give three levels. The damage tests write at fixed offsets of an index made of 1024-byte pages.
 */
#include "platform/files/Dbf.h"
#include "platform/files/DbfAppender.h"
#include "platform/files/NtxIndex.h"
#include "support/CreaDbf.h"
#include "support/RecorreNtx.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <map>
#include <set>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace kuz::platform {
namespace indiceNtx {

using test::CampoPrueba;
using test::IndicePrueba;

// The order and widths matter beyond this list: tests address CODIGO as field 0 up to FACTURA as
// field 3, and key sizes are sums of these widths, such as 6 + 8 = 14 for CODIGO+DTOS(DIA).
const std::vector<CampoPrueba> &camposLinea()
{
    static const std::vector<CampoPrueba> campos { { QStringLiteral("CODIGO"), 'C', 6 },
        { QStringLiteral("IMPORTE"), 'N', 8, 2 }, { QStringLiteral("DIA"), 'D', 8 },
        { QStringLiteral("FACTURA"), 'N', 7 }, { QStringLiteral("PAGADO"), 'L', 1 } };
    return campos;
}

// A file that cannot be opened reads as empty, just like one without bytes.
QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Tabla
{
    QString dbf;
    QString ntx;
};

// The key size must be the length the expression gives, or the later open refuses the index. A
// small maxClaves forces splits early; 0 leaves the page at its usual capacity.
Tabla creaTabla(const QString &nombre, const QString &expresion, int tamanoClave, int maxClaves = 0)
{
    const QString base = test::programFolder() + nombre;
    Tabla t { base + QStringLiteral(".DBF"), base + QStringLiteral(".ntx") };
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(test::creaDbf(
        t.dbf, camposLinea(), IndicePrueba { t.ntx, expresion, tamanoClave, 0, false, maxClaves }));
    return t;
}

DbfAppender abre(const Tabla &t, std::chrono::milliseconds espera = std::chrono::seconds(5))
{
    DbfAppender::Opciones o;
    o.indices = QStringList { t.ntx };
    o.esperaBloqueo = espera;
    auto a = DbfAppender::open(t.dbf, o);
    EXPECT_TRUE(a.ok()) << a.error().toStdString();
    return std::move(a.value());
}

// Gives the same record for the same i, which must not be negative since i % 6 picks the code.
// Amounts run from -5.00 to 5.00 in steps of 0.005: i = 0 gives -1000 * 50 = -50000 units, or
// -5.00, and i = 1 gives (1916 - 1000) * 50 = 45800, or 4.58. Half of the steps have a third
// decimal that the two-decimal column cannot hold, so different amounts can end in equal keys.
// FACTURA stays within 0 to 100.
RegistroDbf linea(int i)
{
    // Codes of three letters in both cases repeat (equal keys), amounts cross zero, days cross
    // the month's end.
    static const char *codigos[] = { "cafe", "AGUA", "Vino", "agua", "ZUMO", "caña" };
    return RegistroDbf()
        .texto(QStringLiteral("CODIGO"), QString::fromUtf8(codigos[i % 6]))
        .numero(
            QStringLiteral("IMPORTE"), Importe::fromUnits(qint64((i * 7919) % 2001 - 1000) * 50))
        .fecha(QStringLiteral("DIA"), QDate(2026, 12, 29).addDays(i % 5))
        .numero(QStringLiteral("FACTURA"), qint64((i * 37) % 101));
}

TEST(NtxIndex, AfterManySplitsAWalkMeetsEveryRecordOnceInKeyOrder)
{
    const QString expresion = QStringLiteral("UPPER(CODIGO)+DTOS(DIA)+STR(FACTURA,5)");
    // The key takes 6 + 8 + 5 = 19 bytes. With at most 4 keys and so 5 children to a page, three
    // levels hold 4 + 20 + 100 = 124 keys, so 400 records need at least four.
    const Tabla t = creaTabla(QStringLiteral("LINEAS"), expresion, 19, 4);
    // A second index on the same table, of the front office's own page size.
    const QString grande = test::programFolder() + QStringLiteral("LINEAS2.ntx");
    ASSERT_TRUE(test::creaNtx(IndicePrueba { grande, QStringLiteral("STR(IMPORTE)"), 8 }));
    DbfAppender::Opciones o;
    // One append has to put a key in both indexes, whose trees grow at different rates and in
    // different orders.
    o.indices = QStringList { t.ntx, grande };
    auto a = DbfAppender::open(t.dbf, o);
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    constexpr int kRegistros = 400;
    for (int i = 0; i < kRegistros; ++i) {
        const auto n = a.value().append(linea(i));
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        ASSERT_EQ(*n, i);
    }

    const auto tabla = test::leeDbf(t.dbf);
    ASSERT_EQ(tabla.cuenta, kRegistros);
    ASSERT_EQ(int(tabla.registros.size()), kRegistros);
    // The second index needs two levels at least: 400 keys of 8 bytes are 3200 bytes, more than
    // one page of 1024.
    for (const auto &[ruta, nivelesMinimos] : { std::pair { t.ntx, 4 }, std::pair { grande, 2 } }) {
        SCOPED_TRACE(ruta.toStdString());
        const auto r = test::recorreNtx(ruta);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_GE(r.niveles, nivelesMinimos);
        ASSERT_EQ(int(r.entradas.size()), kRegistros);
        // With 400 entries, no number repeated and all of them within 1 to 400, no record can be
        // missing.
        std::set<quint32> vistos;
        for (size_t k = 0; k < r.entradas.size(); ++k) {
            const auto &e = r.entradas[k];
            ASSERT_GE(e.registro, 1u);
            ASSERT_LE(e.registro, quint32(kRegistros));
            EXPECT_TRUE(vistos.insert(e.registro).second) << e.registro;
            // The key is the record's own, read back from the table.
            const int reg = int(e.registro) - 1;
            // FACTURA is stored in seven columns and STR(FACTURA,5) gives five, so the expected
            // key takes the last five bytes; values up to 100 lose only blanks. toUpper leaves the
            // byte of the ñ as it is, as the keys from UPPER do.
            const QByteArray esperada = ruta == grande
                ? tabla.bytes(reg, QStringLiteral("IMPORTE"))
                : tabla.bytes(reg, QStringLiteral("CODIGO")).toUpper()
                    + tabla.bytes(reg, QStringLiteral("DIA"))
                    + tabla.bytes(reg, QStringLiteral("FACTURA")).right(5);
            EXPECT_EQ(e.clave, esperada) << reg;
            // Equal keys keep the order their records came in.
            if (k > 0 && r.entradas[k - 1].clave == e.clave) {
                EXPECT_LT(r.entradas[k - 1].registro, e.registro);
            }
        }
    }
    auto leida = Dbf::open(t.dbf);
    ASSERT_TRUE(leida.ok());
    EXPECT_EQ(leida->recordCount(), kRegistros);
    // The last record is i = 399, and 399 % 6 = 3 picks "agua": the table keeps the lower case
    // although the index key is in capitals.
    EXPECT_EQ(leida->text(kRegistros - 1, 0), QStringLiteral("agua"));
}

// Appends the same hundred lines to two tables, twenty at a time in one and singly in the other,
// and compares the results.
TEST(NtxIndex, ATicketsLinesGivenTogetherLandAsTheyWouldOneByOne)
{
    const QString expresion = QStringLiteral("UPPER(CODIGO)+DTOS(DIA)+STR(FACTURA,5)");
    const Tabla juntas = creaTabla(QStringLiteral("JUNTAS"), expresion, 19, 4);
    const Tabla sueltas = creaTabla(QStringLiteral("SUELTAS"), expresion, 19, 4);
    DbfAppender a = abre(juntas);
    DbfAppender b = abre(sueltas);
    for (int ticket = 0; ticket < 5; ++ticket) {
        std::vector<RegistroDbf> lineas;
        for (int s = 0; s < 20; ++s)
            lineas.push_back(linea(ticket * 20 + s));
        const auto n = a.append(lineas);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        // For a group, append returns the number of its first record: ticket 2 starts at record
        // 40.
        EXPECT_EQ(*n, ticket * 20);
        for (const RegistroDbf &l : lineas)
            ASSERT_TRUE(b.append(l).ok());
    }
    EXPECT_EQ(contenido(juntas.dbf), contenido(sueltas.dbf));
    // The tables must match byte for byte, but the indexes are compared entry by entry, so pages
    // split at different points would still pass.
    const auto r = test::recorreNtx(juntas.ntx);
    const auto rs = test::recorreNtx(sueltas.ntx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.entradas.size(), 100u);
    EXPECT_GE(r.niveles, 3);
    ASSERT_EQ(rs.entradas.size(), 100u);
    for (size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(r.entradas[k].clave, rs.entradas[k].clave);
        EXPECT_EQ(r.entradas[k].registro, rs.entradas[k].registro);
    }
    // A line that does not fit stops the whole ticket before anything is written.
    std::vector<RegistroDbf> mala { linea(1), linea(2) };
    // Eight digits do not fit in FACTURA's seven columns. The bad line comes second, so a writer
    // that checked each line just before writing it would already have added the first.
    mala[1].numero(QStringLiteral("FACTURA"), qint64(12345678));
    const QByteArray antes = contenido(juntas.dbf);
    EXPECT_FALSE(a.append(mala).ok());
    EXPECT_EQ(contenido(juntas.dbf), antes);
}

TEST(NtxIndex, TwoWritersTakingTurnsKeepOneSoundIndex)
{
    // Each sees the pages the other split since its own last key.
    const Tabla t = creaTabla(QStringLiteral("TURNOS"), QStringLiteral("STR(FACTURA,7)"), 7, 4);
    // Both appenders stay open through the whole run, so whatever pages one holds in memory go out
    // of date whenever the other writes.
    DbfAppender terminal = abre(t);
    DbfAppender frontOffice = abre(t);
    for (int i = 0; i < 150; ++i) {
        // The writer changes every three records: 0 to 2 go through terminal, 3 to 5 through
        // frontOffice, and so on.
        DbfAppender &quien = (i / 3) % 2 ? frontOffice : terminal;
        const auto n
            = quien.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64((i * 61) % 150)));
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        ASSERT_EQ(*n, i);
    }
    const auto r = test::recorreNtx(t.ntx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_GE(r.niveles, 3);
    ASSERT_EQ(r.entradas.size(), 150u);
    // 61 and 150 share no factor, so (i * 61) % 150 gives each number from 0 to 149 once, out of
    // order: 0, 61, 122, 33. In key order entry k must therefore be k itself, padded to seven
    // columns; a lost or misplaced key shifts the rest.
    for (size_t k = 0; k < 150; ++k)
        EXPECT_EQ(r.entradas[k].clave, QByteArray::number(qint64(k)).rightJustified(7, ' '));
}

// Evaluates each expression over a record built by hand, with no table behind it, and compares the
// key byte for byte.
TEST(NtxIndex, KeysFollowTheExpressionAsClipperEvaluatesIt)
{
    const QString dbf = test::programFolder() + QStringLiteral("CLAVES.DBF");
    ASSERT_TRUE(test::creaDbf(dbf, camposLinea()));
    struct Caso
    {
        const char *expresion;
        Importe importe;
        const char *clave;
    };
    // The literals are split after \xa4, the DOS byte for ñ, because a hex escape would also
    // swallow the "a" that follows. The cases cover names in lower case or cut to four letters, a
    // table prefix, and SUBSTR without a length, which runs to the field's end. In STR, 2.25 with
    // one decimal rounds away from zero to 2.3 or -2.3, and a number too wide for its columns
    // becomes asterisks.
    const Caso casos[] = {
        { "CODIGO", Importe::fromUnits(22500),
            "ca\xa4"
            "a  " },
        { "upper(codigo)", Importe::fromUnits(22500),
            "CA\xa4"
            "A  " },
        { "DIA", Importe::fromUnits(0), "20261231" },
        { "UPPE(SUBS(CODIGO,2,2))+DTOS(DIA)", Importe::fromUnits(0),
            "A\xa4"
            "20261231" },
        { "SUBSTR(CODIGO,3)", Importe::fromUnits(0),
            "\xa4"
            "a  " },
        { "STR(IMPORTE)", Importe::fromUnits(22500), "    2.25" },
        { "STR(IMPORTE,6,1)", Importe::fromUnits(22500), "   2.3" },
        { "STR(IMPORTE,6,1)", Importe::fromUnits(-22500), "  -2.3" },
        { "STR(IMPORTE,3)", Importe::fromUnits(-22500), " -2" },
        { "STR(IMPORTE,3)", Importe::fromUnits(12345670), "***" },
        { "STR(FACTURA,9,2)+\"-\"", Importe::fromUnits(0), "    42.00-" },
        { "LINEAS->CODIGO + DTOS( DIA )", Importe::fromUnits(0),
            "ca\xa4"
            "a  20261231" },
        { "DTOS(DIA)+STR(FACTURA)", Importe::fromUnits(0), "20261231     42" },
    };
    CamposDbf campos;
    // Byte 0 of a record is its deletion mark, so fields start at 1: CODIGO at 1, IMPORTE at 7,
    // DIA at 15, FACTURA at 23, PAGADO at 30. After the loop desde is 31, the length of the whole
    // record.
    int desde = 1;
    for (const CampoPrueba &c : camposLinea()) {
        campos.push_back(CampoDbf { c.nombre, c.tipo, desde, c.ancho, c.decimales });
        desde += c.ancho;
    }
    int i = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.expresion);
        const QByteArray esperada(caso.clave);
        const QString ntx = test::programFolder() + QStringLiteral("C%1.ntx").arg(i++);
        // The index is declared with the expected key's length. Since open refuses a size that
        // differs from the expression's, a key of the wrong length already shows there.
        ASSERT_TRUE(test::creaNtx(
            IndicePrueba { ntx, QString::fromLatin1(caso.expresion), int(esperada.size()) }));
        auto indice = NtxIndex::open(ntx, campos);
        ASSERT_TRUE(indice.ok()) << indice.error().toStdString();
        QByteArray registro(desde, ' ');
        // Copies without checking the width, so the bytes given must not be longer than the field
        // or they run into the next one.
        const auto pon = [&](int campo, const QByteArray &b) {
            std::copy(b.begin(), b.end(), registro.begin() + campos[size_t(campo)].desplazamiento);
        };
        pon(0,
            "ca\xa4"
            "a  ");
        // The text has four decimals and the column two, so the last two digits are cut, not
        // rounded: 2.2500 becomes 2.25, then is padded on the left to eight columns.
        const QByteArray importe = caso.importe.toSqlText().toLatin1().chopped(2);
        pon(1, importe.rightJustified(8, ' '));
        pon(2, "20261231");
        pon(3, "     42");
        EXPECT_EQ(indice->clave(registro), esperada);
    }
}

TEST(NtxIndex, AnIndexThatWillNotDoFailsTheOpenAndNothingIsWritten)
{
    struct Caso
    {
        const char *nombre;
        QString expresion;
        int tamano;
        // Left empty, no expression is asked for and the index is judged on its own.
        QString esperada; // what the caller asks for
        std::function<void(QByteArray &)> dana; // spoils the index file
        const char *motivo;
    };
    // Writes the low byte first, the order NTX files use: 999 = 0x03E7 is stored as E7 03.
    const auto pon16 = [](QByteArray &b, int en, int v) {
        b[en] = char(v & 0xFF);
        b[en + 1] = char(v >> 8);
    };
    const QString buena = QStringLiteral("CODIGO+DTOS(DIA)");
    // Sizes are right except in "tamano", so the size check cannot hide the reason under test:
    // CODIGO+FACTURA is given its true 6 + 7 = 13, and in "otra" both expressions give 14 and only
    // their text tells them apart. In the damaged files, byte 1024 starts the root page: its key
    // count goes there and its first entry's offset at 1026, where 1020 leaves only 4 bytes for an
    // entry.
    const Caso casos[] = {
        { "otra", buena, 14, QStringLiteral("DTOS(DIA)+CODIGO"), {}, "es de la expresión" },
        { "campo", QStringLiteral("CODIGO+CAMARERO"), 14, {}, {}, "no tiene el campo CAMARERO" },
        { "funcion", QStringLiteral("LEFT(CODIGO,2)"), 2, {}, {}, "no se conoce la función LEFT" },
        { "numero", QStringLiteral("IMPORTE"), 8, {}, {}, "no da un texto" },
        { "suma", QStringLiteral("CODIGO+FACTURA"), 13, {}, {}, "solo se suman textos" },
        { "tamano", buena, 15, {}, {}, "da claves de 14 posiciones" },
        { "raiz", buena, 14, {}, [&](QByteArray &b) { pon16(b, 1024, 999); }, "está dañada" },
        { "desplazamiento", buena, 14, {}, [&](QByteArray &b) { pon16(b, 1026, 1020); },
            "está dañada" },
        { "fuera", buena, 14, {},
            [&](QByteArray &b) {
                // Bytes 4 to 7 of the header hold the root page's position as one 32-bit number; a
                // low half of 0 and a high half of 1 make 65536, past the end of this empty index.
                pon16(b, 4, 0);
                pon16(b, 6, 1);
            },
            "está dañada" },
        { "firma", buena, 14, {}, [&](QByteArray &b) { pon16(b, 0, 0x4242); }, "no es un índice" },
        { "condicion", buena, 14, {}, [&](QByteArray &b) { pon16(b, 0, 7); }, "condición" },
        { "corto", buena, 14, {}, [&](QByteArray &b) { b.truncate(1500); }, "no es un índice" },
        { "falta", buena, 14, {}, [&](QByteArray &b) { b.clear(); }, "No se encuentra" },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Tabla t = creaTabla(QString::fromLatin1(caso.nombre), caso.expresion, caso.tamano);
        if (caso.dana) {
            QByteArray b = contenido(t.ntx);
            caso.dana(b);
            // f goes out of scope with this block, which closes it and flushes its bytes before
            // the open below reads them.
            QFile f(t.ntx);
            // The "falta" case empties the bytes to ask for a missing file, not for one of zero
            // length.
            if (b.isEmpty())
                f.remove();
            else {
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(b);
            }
        }
        // Read after the damage and before the open, so that the comparison at the end shows only
        // what the open itself did to the table.
        const QByteArray tabla = contenido(t.dbf);
        DbfAppender::Opciones o;
        o.indices = QStringList { t.ntx };
        if (!caso.esperada.isEmpty())
            o.expresiones = QStringList { caso.esperada };
        const auto a = DbfAppender::open(t.dbf, o);
        ASSERT_FALSE(a.ok());
        EXPECT_EQ(a.code(), DbfAppender::kFalloIndice);
        EXPECT_TRUE(a.error().startsWith(QStringLiteral("Imposible abrir archivo indices ")))
            << a.error().toStdString();
        EXPECT_TRUE(a.error().contains(QString::fromUtf8(caso.motivo))) << a.error().toStdString();
        EXPECT_EQ(contenido(t.dbf), tabla);
    }
    // The expression asked for is compared without regard to letter case or spaces.
    const Tabla t = creaTabla(QStringLiteral("igual"), buena, 14);
    DbfAppender::Opciones o;
    o.indices = QStringList { t.ntx };
    o.expresiones = QStringList { QStringLiteral("codigo + dtos(dia)") };
    EXPECT_TRUE(DbfAppender::open(t.dbf, o).ok());
}

TEST(NtxIndex, ABadPageOnTheKeysWayFailsTheAppendBeforeTheRecordIsWritten)
{
    const Tabla t = creaTabla(QStringLiteral("DANADA"), QStringLiteral("STR(FACTURA,7)"), 7, 4);
    {
        DbfAppender a = abre(t);
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(
                a.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64(i * 10))).ok());
    }
    // Three levels put the page to be damaged below the root. A damaged root would already fail
    // the open, as in the test before.
    ASSERT_GE(test::recorreNtx(t.ntx).niveles, 3);
    // The last page of the file holds the highest keys: a key above them all goes there.
    QByteArray b = contenido(t.ntx);
    const qsizetype ultima = b.size() - 1024;
    // Bytes 2 and 3 of a page hold its first entry's offset, low byte first; this makes it 0x03F0
    // = 1008.
    b[ultima + 2] = char(0xF0);
    b[ultima + 3] = char(0x03);
    QFile f(t.ntx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    const QByteArray tabla = contenido(t.dbf);

    // The open succeeds, as the damaged page comes to light only when a key's way leads to it.
    DbfAppender a = abre(t);
    // The keys so far end at 590, so 9999 goes down the right edge of the tree into the damaged
    // page. Key 1, tried at the end, goes down the left edge and never meets it.
    const auto n = a.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64(9999)));
    ASSERT_FALSE(n.ok());
    EXPECT_EQ(n.code(), DbfAppender::kFalloIndice);
    EXPECT_TRUE(n.error().startsWith(QStringLiteral("Imposible abrir archivo indices ")));
    EXPECT_TRUE(n.error().contains(QStringLiteral("está dañada"))) << n.error().toStdString();
    EXPECT_EQ(contenido(t.dbf), tabla);
    EXPECT_EQ(contenido(t.ntx), b);
    // Keys that go elsewhere still go in.
    EXPECT_TRUE(a.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64(1))).ok());
}

// A file's bytes replaced in place by another program, the inode kept.
void sobrescribe(const QString &ruta, const QByteArray &bytes)
{
    // An ASSERT that fails here ends only this helper; the test that called it goes on, marked as
    // failed.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(NtxIndex, PagesKeptFromAnEarlierOpeningAreNotTrustedOnceTheFileChangedUnderThem)
{
    // Each opening reuses the pages the process read before; a table whose files another program
    // rewrote meanwhile, here with an index of the same size and change count, is read afresh.
    const QString expresion = QStringLiteral("STR(FACTURA,7)");
    const Tabla t = creaTabla(QStringLiteral("GUARDADAS"), expresion, 7, 4);
    const Tabla otra = creaTabla(QStringLiteral("OTRA"), expresion, 7, 4);
    // Both tables get sixty keys in rising order, 0 to 59 and 1000 to 1059, so their trees split
    // alike and only the keys' digits differ. Each appender is gone before the files are replaced.
    for (const auto &[tabla, base] : { std::pair { t, 0 }, std::pair { otra, 1000 } }) {
        DbfAppender a = abre(tabla);
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(
                a.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64(base + i))).ok());
    }
    // The first's pages are in memory from its opening; its files now get the second's bytes,
    // whose header and size are the same as the first's.
    sobrescribe(t.dbf, contenido(otra.dbf));
    sobrescribe(t.ntx, contenido(otra.ntx));
    {
        DbfAppender a = abre(t);
        for (int i = 60; i < 80; ++i)
            ASSERT_TRUE(
                a.append(RegistroDbf().numero(QStringLiteral("FACTURA"), qint64(1000 + i))).ok());
    }
    // Old pages would bring back keys below 1000 or send new ones to the wrong place. Read afresh,
    // entry k is 1000 + k with record k + 1: entry 60, the first added after the change, is 1060
    // with record 61.
    const auto r = test::recorreNtx(t.ntx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.entradas.size(), 80u);
    for (size_t k = 0; k < r.entradas.size(); ++k) {
        EXPECT_EQ(r.entradas[k].clave, QByteArray::number(qint64(1000 + k)).rightJustified(7, ' '));
        EXPECT_EQ(r.entradas[k].registro, quint32(k + 1));
    }
}

// Uses the process's file size limit to make the index write fail while the table can still grow,
// then checks that records without a key are marked deleted and that the same appender works again
// afterwards.
TEST(NtxIndex, AKeyThatCannotBeWrittenLeavesItsRecordDeleted)
{
    // Keys of 250 bytes: two to a page, so that the third splits the root into new pages.
    const QString base = test::programFolder() + QStringLiteral("LLENO");
    const Tabla t { base + QStringLiteral(".DBF"), base + QStringLiteral(".ntx") };
    ASSERT_TRUE(test::creaDbf(t.dbf, { { QStringLiteral("CODIGO"), 'C', 250 } },
        IndicePrueba { t.ntx, QStringLiteral("CODIGO"), 250 }));
    DbfAppender a = abre(t);
    for (const char *c : { "B", "C" })
        ASSERT_TRUE(
            a.append(RegistroDbf().texto(QStringLiteral("CODIGO"), QString::fromLatin1(c))).ok());
    ASSERT_EQ(test::recorreNtx(t.ntx).niveles, 1);
    const qint64 tamanoIndice = QFileInfo(t.ntx).size();
    // The limit applies to each file the process writes, so the table must be the shorter one for
    // its records to go in while the index is refused new pages.
    ASSERT_LT(QFileInfo(t.dbf).size() + 200, tamanoIndice);

    struct rlimit antes;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write just
    // fails and append can report it.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = antes;
    // Only the soft limit is lowered. With the hard one untouched, the process can raise it again
    // without privileges.
    limite.rlim_cur = rlim_t(tamanoIndice); // the table may grow, the index may not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const auto n = a.append(RegistroDbf().texto(QStringLiteral("CODIGO"), QStringLiteral("A")));
    // Lines given together: none has its key, so all of them stay deleted.
    const auto lineas
        = a.append({ RegistroDbf().texto(QStringLiteral("CODIGO"), QStringLiteral("D")),
            RegistroDbf().texto(QStringLiteral("CODIGO"), QStringLiteral("E")) });
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    // The results are checked only now, with limit and signal handler restored: a failed ASSERT
    // leaves the test at once and would otherwise pass both on to the tests that follow.
    ASSERT_FALSE(n.ok());
    EXPECT_EQ(n.code(), DbfAppender::kFalloIndice);
    EXPECT_TRUE(n.error().contains(QStringLiteral("queda borrado"))) << n.error().toStdString();
    ASSERT_FALSE(lineas.ok());
    EXPECT_TRUE(lineas.error().contains(QStringLiteral("los registros 4 a 5")))
        << lineas.error().toStdString();
    auto tabla = test::leeDbf(t.dbf);
    ASSERT_EQ(tabla.cuenta, 5);
    ASSERT_EQ(tabla.registros.size(), 5u);
    // B and C, records 0 and 1, have their keys and stay; A, D and E, records 2 to 4, were written
    // but have none. Their text stays readable under the deletion mark.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tabla.borrado(i), i >= 2) << i;
    EXPECT_EQ(tabla.texto(2, QStringLiteral("CODIGO")), QStringLiteral("A"));
    EXPECT_EQ(tabla.texto(4, QStringLiteral("CODIGO")), QStringLiteral("E"));
    // The end-of-file byte must still follow the last record after the failed appends.
    EXPECT_EQ(tabla.resto, QByteArray("\x1a"));
    auto r = test::recorreNtx(t.ntx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.entradas.size(), 2u);
    // An unchanged size and two entries show that the failed splits left no page behind.
    EXPECT_EQ(QFileInfo(t.ntx).size(), tamanoIndice);
    auto leida = Dbf::open(t.dbf);
    ASSERT_TRUE(leida.ok());
    EXPECT_TRUE(leida->isDeleted(2));

    // With room again the next record and its key go in, the tree now two levels deep.
    const auto siguiente
        = a.append(RegistroDbf().texto(QStringLiteral("CODIGO"), QStringLiteral("A")));
    ASSERT_TRUE(siguiente.ok()) << siguiente.error().toStdString();
    EXPECT_EQ(*siguiente, 5);
    r = test::recorreNtx(t.ntx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.niveles, 2);
    ASSERT_EQ(r.entradas.size(), 3u);
    // In key order A, B, C the records are 6, 1 and 2. The A that failed earlier, record 3, stays
    // out of the index, so the new A has no duplicate.
    EXPECT_EQ(r.entradas[0].registro, 6u);
    EXPECT_EQ(r.entradas[1].registro, 1u);
    EXPECT_EQ(r.entradas[2].registro, 2u);
}

} // namespace indiceNtx
} // namespace kuz::platform
