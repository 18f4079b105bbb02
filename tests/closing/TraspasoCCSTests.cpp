// The consumption a Z hands to CCS (its lines summed per product and component, by the
// department's transfer switch and VAT factor) and the article file, on both engines, compared
// byte for byte; a folder that cannot be written and a full disk fail with a notice and leave
// no line out.
#include "SitioTraspasoCCS.h"
#include "closing/exportaciones/TraspasoCCS.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace kuz;
using namespace kuz::closing;
using test::LineaZ;

namespace {

class TraspasoCCSTest : public test::SitioTraspasoCCS
{
};
KUZ_INSTANTIATE_DB_TEST(TraspasoCCSTest);

const QString kFicheroCCS = QStringLiteral("15122026.txt");

// Each case is its own product (category 4) of destination 7, sold twice at 12.10 (24.20 at a
// factor of 1.10: 22 net); component 9/50 goes to department 3, 9/51 is no product.
struct CasoCCS
{
    int codigo;
    QVariant unidad;
    QVariant importeCombinado;
    QVariant codCombinado, catCombinado;
    const char *apagado; // the line with the transfer switch off
    const char *encendido; // and on; nullptr: no line
};

TEST_P(TraspasoCCSTest, TheDecisionTableChoosesUnitAndComponentUnitsByTheTransferSwitch)
{
    const QVariant nulo;
    const CasoCCS casos[] = {
        { 101, 2, 0, 0, 0, "15/12/2026|1|101|4|2|22|7|2|0|0|0|0|0|",
            "15/12/2026|1|101|4|2|22|7|2|0|0|0|0|0|" },
        // A combined drink: its component amount 1.10 is 1.00 net and leaves the product 21.
        { 102, 2, "1,10", 50, 9, "15/12/2026|1|102|4|2|21|7|2|50|9|2|1|3|",
            "15/12/2026|1|102|4|2|21|7|2|50|9|2|1|3|" },
        { 103, nulo, "1,10", 50, 9, "15/12/2026|1|103|4|2|21|7|CB|50|9|2|1|3|",
            "15/12/2026|1|103|4|2|21|7||50|9|2|1|3|" },
        // An amount without a component product: no line once the switch is on.
        { 104, 2, "1,10", 0, 0, "15/12/2026|1|104|4|2|21|7|2|0|0|2|1|0|", nullptr },
        { 105, 2, 0, 51, 9, "15/12/2026|1|105|4|2|22|7|CB|51|9|2|0|0|",
            "15/12/2026|1|105|4|2|22|7|2|51|9|0|0|0|" },
        { 106, nulo, 0, 50, 9, "15/12/2026|1|106|4|2|22|7|CB|50|9|2|0|3|",
            "15/12/2026|1|106|4|2|22|7|CB|50|9|2|0|3|" },
        { 107, nulo, 0, 0, 0, "15/12/2026|1|107|4|2|22|7||0|0|0|0|0|",
            "15/12/2026|1|107|4|2|22|7||0|0|0|0|0|" },
        { 108, 2, nulo, nulo, nulo, "15/12/2026|1|108|4|2|22|7|2|||0||0|",
            "15/12/2026|1|108|4|2|22|7|2|||0||0|" },
    };
    producto(9, 50, QStringLiteral("TONICA"), 3);
    for (const CasoCCS &c : casos) {
        producto(4, c.codigo, QStringLiteral("COMBINADO"), 7);
        LineaZ l;
        l.codigo = c.codigo;
        l.unidades = 2.0;
        l.importe = "12,10";
        l.unidad = c.unidad;
        l.importeCombinado = c.importeCombinado;
        l.codCombinado = c.codCombinado;
        l.catCombinado = c.catCombinado;
        linea(l);
    }
    for (const bool encendido : { false, true }) {
        SCOPED_TRACE(encendido ? "switch on" : "switch off");
        departamento(1, 1, 10, encendido, 0);
        QFile::remove(ruta(kFicheroCCS));
        auto st = GeneraTraspasoCCS(db(), kZ);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        QStringList esperadas;
        for (const CasoCCS &c : casos)
            if (const char *e = encendido ? c.encendido : c.apagado)
                esperadas << QString::fromLatin1(e);
        EXPECT_EQ(lineasOrdenadas(kFicheroCCS), ordenadas(esperadas));
    }
}

// A caña sold at 2,20 less a discount (1,98 stored), its cancellation copying the share
// unsigned, and a caña sold without one: the file holds the one caña left, the pair netting to
// nothing whatever the signs of their shares.
TEST_P(TraspasoCCSTest, ASaleAndItsCancellationNetToNothing)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .codigo = 120, .importe = "2,20", .tiquet = 8040, .dtoLinea = "1,98" });
    linea(
        { .codigo = 120, .unidades = -1.0, .importe = "2,20", .tiquet = 8041, .dtoLinea = "1,98" });
    linea({ .codigo = 120, .importe = "2,20", .tiquet = 8042 });
    ASSERT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
    EXPECT_EQ(lineasOrdenadas(kFicheroCCS),
        ordenadas({ QStringLiteral("15/12/2026|1|120|4|1|2|7||0|0|0|0|0|") }));
}

TEST_P(TraspasoCCSTest, LinesAreTheZsOwnSummedPerGroupAndDatedWithTheBusinessDate)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 121, QStringLiteral("AGUA"), QVariant());
    // 0.10 + 2 x 0.10 sums to 0.30 exactly on both engines: 0.27 net.
    linea({ .codigo = 120, .unidades = 1.0, .importe = "0,10" });
    linea({ .codigo = 120, .unidades = 2.0, .importe = "0,10", .secuencia = 2 });
    // Sold after midnight within the same business day: a line of its own, same date.
    linea({ .codigo = 120, .unidades = 3.0, .importe = "3,50", .fecha = QDate(2026, 12, 16) });
    linea({ .codigo = 121, .unidades = 1.5, .importe = "2,20" });
    // Not this Z's: another Z, another department; not exported: no product, no category.
    linea({ .z = 2, .codigo = 121, .importe = "9,99" });
    linea({ .departamento = 2, .codigo = 121, .importe = "9,99" });
    linea({ .codigo = 999, .importe = "9,99" });
    linea({ .categoria = QVariant(), .importe = "9,99" });

    ASSERT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
    EXPECT_EQ(lineasOrdenadas(kFicheroCCS),
        ordenadas({
            QStringLiteral("15/12/2026|1|120|4|3|0,27|7||0|0|0|0|0|"),
            QStringLiteral("15/12/2026|1|120|4|3|9,55|7||0|0|0|0|0|"),
            QStringLiteral("15/12/2026|1|121|4|1,5|3|||0|0|0|0|0|"),
        }));

    // A second Z of the same business date appends to the same file.
    const QByteArray primero = contenido(kFicheroCCS);
    ASSERT_TRUE(GeneraTraspasoCCS(db(), { 2, 1, QDate(2026, 12, 15) }).ok());
    EXPECT_EQ(contenido(kFicheroCCS), primero + "15/12/2026|1|121|4|1|9,08|||0|0|0|0|0|\r\n");

    // A Z without lines touches no file.
    ASSERT_TRUE(GeneraTraspasoCCS(db(), { 3, 1, QDate(2026, 12, 17) }).ok());
    EXPECT_FALSE(existe(QStringLiteral("17122026.txt")));
}

// The lines come in the order of their groups, each engine putting Null where its ORDER BY
// does: first on SQLite, last on PostgreSQL (unit, then component). A product sold at two line
// discounts is still one line of the units summed by the database.
TEST_P(TraspasoCCSTest, TheLinesComeInTheOrderOfTheirGroupsWithNullWhereTheEngineSortsIt)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 121, QStringLiteral("AGUA"), 7);
    const QVariant nulo;
    linea({ .unidades = 1.0, .importe = "1,10" });
    linea({ .unidades = 2.0, .importe = "1,10", .unidad = QStringLiteral("CB"), .secuencia = 2 });
    linea({ .unidades = 3.0, .importe = "1,10", .unidad = QStringLiteral("AB"), .secuencia = 3 });
    linea({ .unidades = 4.0,
        .importe = "1,10",
        .unidad = QStringLiteral("CB"),
        .catCombinado = nulo,
        .codCombinado = nulo,
        .importeCombinado = nulo,
        .secuencia = 4 });
    // Z 2: product 121 at two discounts.
    linea({ .z = 2, .codigo = 121, .unidades = 1.5, .importe = "2,20" });
    linea({ .z = 2, .codigo = 121, .unidades = 1.0, .importe = "2,20", .dtoLinea = "0,50" });
    linea({ .z = 2, .unidades = 1.0, .importe = "1,10" });

    ASSERT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
    const char *sinUnidad = "15/12/2026|1|120|4|1|1|7||0|0|0|0|0|\r\n";
    const char *ab = "15/12/2026|1|120|4|3|3|7|AB|0|0|0|0|0|\r\n";
    const char *cb = "15/12/2026|1|120|4|2|2|7|CB|0|0|0|0|0|\r\n";
    const char *cbSinComponente = "15/12/2026|1|120|4|4|4|7|CB|||0||0|\r\n";
    EXPECT_EQ(contenido(kFicheroCCS),
        !isPostgres() ? QByteArray(sinUnidad) + ab + cbSinComponente + cb
                      : QByteArray(ab) + cb + cbSinComponente + sinUnidad);

    QFile::remove(ruta(kFicheroCCS));
    ASSERT_TRUE(GeneraTraspasoCCS(db(), { 2, 1, QDate(2026, 12, 15) }).ok());
    EXPECT_EQ(contenido(kFicheroCCS),
        QByteArray("15/12/2026|1|120|4|1|1|7||0|0|0|0|0|\r\n"
                   "15/12/2026|1|121|4|2,5|5|7||0|0|0|0|0|\r\n"));
}

// The grouped lines are read on a connection of their own while the closing's goes on with the
// exports before them: what is committed, as the closing's connection reads it. Where they
// cannot be read apart (no connection, the Z's lines not committed) the closing's connection
// reads them, its own writes in progress included; a line written there and not committed after
// the read started shows which connection read.
TEST_P(TraspasoCCSTest, TheGroupedLinesReadApartAreTheCommittedOnes)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 121, QStringLiteral("AGUA"), 7);
    producto(4, 122, QStringLiteral("ZUMO"), 7);
    linea({ .unidades = 0.1, .importe = "1,10" });
    linea({ .unidades = 0.2, .importe = "1,10", .secuencia = 2 });
    linea({ .unidades = 2.0, .importe = "1,10", .unidad = QStringLiteral("CB"), .secuencia = 3 });
    linea({ .z = 2, .codigo = 121, .unidades = 1.0, .importe = "2,20" });
    const LineaZ sinConfirmar { .codigo = 122, .unidades = 3.0, .importe = "2,20", .secuencia = 4 };
    const auto genera = [&] {
        QFile::remove(ruta(kFicheroCCS));
        EXPECT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
        return contenido(kFicheroCCS);
    };
    const QByteArray confirmadas = genera();
    QByteArray todas;
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        linea(sinConfirmar);
        todas = genera();
    }
    ASSERT_TRUE(todas.contains("|122|4|3|") && !confirmadas.contains("|122|")) << todas.constData();

    platform::Db sinBase;
    (void)sinBase.open(test::AjustesSinBase());
    struct Caso
    {
        const char *nombre;
        bool abre; // on the closing's database, or on one that never opened
        bool antes; // the connection opened before the Z (abreAparte), or when it is read
        bool escritaAntes; // the line not committed written before the read, or after it
        bool aparte; // read apart: the committed lines
    };
    const Caso casos[] = {
        { "read apart", true, false, false, true },
        { "read apart, opened before the Z", true, true, false, true },
        { "no connection of their own", false, false, false, false },
        { "no connection of their own, opened before the Z", false, true, false, false },
        { "the Z's lines not committed", true, false, true, false },
        { "the Z's lines not committed, opened before the Z", true, true, true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::optional<platform::Transaction> t;
        const auto escribe = [&] {
            t.emplace(db());
            ASSERT_TRUE(t->active());
            linea(sinConfirmar);
        };
        QByteArray leido;
        {
            ConsumosZLeidos leidos;
            platform::Db &base = c.abre ? db() : sinBase;
            if (c.antes)
                ConsumosZLeidos::abreAparte(base);
            if (c.escritaAntes)
                escribe();
            ConsumosZLeidos::adelanta(base, kZ);
            if (!c.escritaAntes)
                escribe();
            leido = genera();
        }
        EXPECT_EQ(leido, c.aparte ? confirmadas : todas);
    }

    // Opened before the Z, the connection reads once told of it: a line committed meanwhile is
    // read.
    QByteArray leido;
    {
        ConsumosZLeidos leidos;
        ConsumosZLeidos::abreAparte(db());
        linea({ .codigo = 121, .unidades = 5.0, .importe = "2,20", .secuencia = 5 });
        ConsumosZLeidos::adelanta(db(), kZ);
        leido = genera();
    }
    EXPECT_TRUE(leido.contains("|121|4|5|")) << leido.constData();
}

TEST_P(TraspasoCCSTest, WithoutVatIncludedAmountsAreAsSoldAndTheComponentUnrounded)
{
    departamento(2, 2, 10, false, 0); // a tax code other than 1: the factor is not above 1
    producto(4, 120, QStringLiteral("GIN TONIC"), 7);
    producto(9, 50, QStringLiteral("TONICA"), QVariant());
    linea({ .departamento = 2,
        .codigo = 120,
        .unidades = 3.0,
        .importe = "3,35",
        .catCombinado = 9,
        .codCombinado = 50,
        .importeCombinado = "0,3333" });
    ASSERT_TRUE(GeneraTraspasoCCS(db(), { 1, 2, QDate(2026, 12, 15) }).ok());
    EXPECT_EQ(contenido(kFicheroCCS),
        QByteArray("15/12/2026|2|120|4|3|9,7167|7|CB|50|9|3|0,3333|0|\r\n"));
}

TEST_P(TraspasoCCSTest, TheArticleFileHoldsTheWholeCatalogueEachTime)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                         "Descripcion, Precio, Precio1, Precio2, Precio3, "
                                         "Unidad_Compra) VALUES (3, 12, 'GIN TONIC', 8, 8, 9, 9, "
                                         "0), (3, 13, ?, ?, 0, 0, 0, 1), (3, 14, NULL, NULL, 0, "
                                         "0, 0, NULL), (3, 15, ?, 0, 0, 0, 0, 0)"),
                        { QStringLiteral("CAÑA\r\nDOBLE\r\n"), test::eur("0,30").toVariant(),
                            QStringLiteral("VINO\nTINTO\rROSADO") })
                    .ok());
    ASSERT_TRUE(GeneraArticulosCCS(db()).ok());
    EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")),
        QByteArray("12|3|GIN TONIC|8|8|9|9|0|0|0|0|0||\r\n"
                   "13|3|CA\xd1"
                   "A|0,3|0|0|0|0|0|0|0|0|C|\r\n"
                   "14|3|||0|0|0|0|0|0|0|0||\r\n"
                   "15|3|VINO\nTINTO\rROSADO|0|0|0|0|0|0|0|0|0||\r\n"));

    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Productos WHERE IdProducto <> 12")).ok());
    ASSERT_TRUE(GeneraArticulosCCS(db()).ok());
    EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")),
        QByteArray("12|3|GIN TONIC|8|8|9|9|0|0|0|0|0||\r\n"));
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Productos")).ok());
    ASSERT_TRUE(GeneraArticulosCCS(db()).ok());
    EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")), QByteArray());
}

TEST_P(TraspasoCCSTest, AFailedWriteIsANoticeAndTheRetryWritesTheLinesOnce)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .codigo = 120, .unidades = 2.0, .importe = "12,10" });
    const QString programa = platform::Paths::programFolder();

    // A folder that cannot be made: a file stands in its place.
    {
        QFile estorbo(programa + QStringLiteral("CCS"));
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    auto st = ExportaCCS(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(
        u"No se ha podido hacer el traspaso CCS: No se puede crear la carpeta"))
        << st.error().toStdString();
    ASSERT_TRUE(QFile::remove(programa + QStringLiteral("CCS")));

    // A disk that fills while the day's file is written: the article file is out, the lines
    // are not, and the failure names the file.
    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("CCS")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ruta(kFicheroCCS)));
    st = ExportaCCS(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(
        st.error().startsWith(u"No se ha podido hacer el traspaso CCS: No se ha podido escribir "
                              u"el fichero"))
        << st.error().toStdString();
    EXPECT_TRUE(st.error().contains(kFicheroCCS));
    EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")).left(8), QByteArray("120|4|CA"));

    ASSERT_TRUE(QFile::remove(ruta(kFicheroCCS)));
    st = ExportaCCS(db(), kZ);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(contenido(kFicheroCCS), QByteArray("15/12/2026|1|120|4|2|22|7||0|0|0|0|0|\r\n"));
}

} // namespace
