/*
 * Checks two operations on a closed document held in Tira: splitting its lines into food, drink
 * and other figures, and rewriting its payment columns. For the first, the tests insert lines,
 * wrap the document's key in a LineasDocumento and pass that one reader, with a DesgloseCobro, to
 * the share functions. For the second, GrabaCobroTiquet writes a panel over lines that already
 * hold old payments, and the result is compared with the row that GrabaCobroTemporal stages in
 * TiraTemp for the same panel. The second fixture derives from the first, so both work with the
 * same departments and catalogue. The caller owns the transaction around GrabaCobroTiquet, so its
 * writes last once the caller commits.
 */
#include "charging/CobroFixture.h"
#include "charging/anulacion/GrabaCobroTiquet.h"
#include "charging/anulacion/PartesDocumento.h"
#include "data/tira/LineaTira.h"
#include "platform/db/Db.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <array>
#include <string>
#include <vector>

namespace partes_documento_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;

// One line of a closed document: units, unit price, product (family 1), refuses discounts.
struct Linea
{
    // Negative on a refund: -2 units at 5,50 make a line of -11,00.
    double unidades;
    // Text with a decimal comma, turned into an Importe by eur when the line is inserted.
    const char *importe;
    int codigo;
    bool noAplicaDto = false;
};

// Departments 1 to 4 of the charge's fixture, with 6 (prices with 21 % VAT, f 1.21) and 7 (7 %
// without VAT, f 0.07); the catalogue below.
class PartesDocumentoTest : public test::CobroTest
{
protected:
    // The base fixture goes first because the inserts below need its database and add to its
    // departments.
    void SetUp() override
    {
        CobroTest::SetUp();
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) "
                           "VALUES (6, 'Terraza', 21, 1), (7, 'Canarias', 7, 0);"));
        // The second argument is the type: 0 food, 1 drink, 2 mixed by the three percentages that
        // follow, 3 other. Products 1, 3 and 6 are given a cost price, and the expected costs in
        // the table below rest on those figures.
        producto(1, 0, 0, 0, 0, "1,50"); // food
        producto(2, 2, 50, 50, 0); // half food, half drink
        producto(3, 1, 0, 0, 0, "0,40"); // drink
        producto(4, 3); // other
        producto(5, 2, 60, 40, 0);
        producto(6, 3, 0, 0, 0, "0,80", true); // other at a free price
        producto(7, 2, 33, 33, 34);
        // Product 99 is not in the catalogue.
    }

public:
    // Inserts the lines under the given key without deleting what Tira already holds, so a test
    // that calls it repeatedly must change the key. A failed insert ends this helper through
    // ASSERT_TRUE but does not stop the test that called it.
    void documento(const data::ClaveDocumento &c, const std::vector<Linea> &lineas)
    {
        // Pre-incremented in the insert, so the lines of a document are numbered from 1 in the
        // order of the vector.
        int secuencia = 0;
        for (const Linea &l : lineas) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Albaran, "
                               "Secuencia, Mesa, Categoria, Codigo, Unidades, Importe, "
                               "NoAplicaDto) VALUES (?, ?, ?, ?, ?, '10', 1, ?, ?, ?, ?)"),
                { c.departamento, c.serie, c.nTiquet, c.albaran, ++secuencia, l.codigo, l.unidades,
                    eur(l.importe).toVariant(), l.noAplicaDto ? 1 : 0 });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }
};

using Miembro = Result<Importe> (*)(const DesgloseCobro &, LineasDocumento &);
// The order is a contract with CasoPartes::esperado, which is matched by index: totals, then
// bases, then costs, each as food, drink, other. Moving an entry here means moving a column in
// every case.
const std::array<std::pair<const char *, Miembro>, 9> kMiembros = { {
    { "TotalComidaTiquet", TotalComidaTiquet },
    { "TotalBebidaTiquet", TotalBebidaTiquet },
    { "TotalOtrosTiquet", TotalOtrosTiquet },
    { "BaseComidaTiquet", BaseComidaTiquet },
    { "BaseBebidaTiquet", BaseBebidaTiquet },
    { "BaseOtrosTiquet", BaseOtrosTiquet },
    { "CosteComidaTiquet", CosteComidaTiquet },
    { "CosteBebidaTiquet", CosteBebidaTiquet },
    { "CosteOtrosTiquet", CosteOtrosTiquet },
} };

// One document and its nine expected figures. Amounts are text so that a case can state decimals
// beyond the cent, such as 1,6529.
struct CasoPartes
{
    std::string nombre;
    int dpto;
    const char *dto; // the panel's discount box
    std::vector<Linea> lineas;
    // Total, base and cost, each food, drink and other, as kMiembros lists them.
    std::array<const char *, 9> esperado;
};

// Each case stores one document and asks for all nine figures. Totals ignore the discount, while
// bases and costs apply it.
TEST_P(PartesDocumentoTest, SharesByKindValuationAndVat)
{
    // In the first case VAT of 10 % is included and the discount is 10 %. Food totals 2 × 5,50
    // plus half of 3,30, so 12,65. Its base is 11,00 / 1,10 × 0,9 = 9,00 plus half of 3,30 / 1,10
    // × 0,9 = 1,35, so 10,35. Its cost is 2 × 1,50 × 0,9 = 2,70. Rounding differs by figure: 2,00
    // / 1,21 is 1,65 for food but 1,6529 for other, and 4,99 × 1,07 = 5,3393 gives a total of
    // 5,34.
    const CasoPartes casos[] = {
        { "10 % incluido, 10 % de descuento: el total no lo aplica", 1, "10",
            { { 2, "5,50", 1 }, { 1, "3,30", 2 } },
            { "12,65", "1,65", "0", "10,35", "1,35", "0", "2,70", "0", "0" } },
        { "21 % incluido: otros guarda el neto sin redondear", 6, "0",
            { { 2, "1,00", 4 }, { 2, "1,00", 1 } },
            { "2,00", "0", "2,00", "1,65", "0", "1,6529", "3,00", "0", "0" } },
        { "7 % sin incluir: el neto tal cual, el total redondeado por línea", 7, "10",
            { { 1, "10,00", 1 }, { 1, "4,99", 3 } },
            { "10,70", "5,34", "0", "9,00", "4,491", "0", "1,35", "0,36", "0" } },
        { "departamento que no existe: importes llanos, 0,10 + 0,20", 99, "50",
            { { 1, "0,10", 1 }, { 1, "0,20", 1 } },
            { "0,30", "0", "0", "0,15", "0", "0", "1,50", "0", "0" } },
        { "IVA 0", 3, "0", { { 3, "0,10", 1 } },
            { "0,30", "0", "0", "0,30", "0", "0", "4,50", "0", "0" } },
        { "descuento 100: solo queda el total", 1, "100", { { 1, "5,50", 1 } },
            { "5,50", "0", "0", "0", "0", "0", "0", "0", "0" } },
        { "60/40, otros y un producto que ya no existe", 2, "0",
            { { 1, "10,00", 5 }, { 1, "2,00", 4 }, { 1, "9,00", 99 } },
            { "6,60", "4,40", "2,20", "6,00", "4,00", "2,00", "0", "0", "0" } },
        { "precio libre: al coste, su venta con el descuento", 1, "10", { { 2, "3,00", 6 } },
            { "0", "0", "6,00", "0", "0", "4,9091", "0", "0", "5,40" } },
        { "abono: unidades negativas", 1, "0", { { -2, "5,50", 1 } },
            { "-11,00", "0", "0", "-10,00", "0", "0", "-3,00", "0", "0" } },
        { "tres partes de 0,33 suman 0,99; la base no redondea la parte", 1, "0",
            { { 1, "0,99", 7 }, { 1, "0,99", 7 }, { 1, "0,99", 7 } },
            { "0,99", "0,99", "1,02", "0,891", "0,891", "0,918", "0", "0", "0" } },
        { "una línea que no admite descuentos también cuenta, y con él", 1, "10",
            { { 1, "5,50", 1, true } }, { "5,50", "0", "0", "4,50", "0", "0", "1,35", "0", "0" } },
        { "sin líneas", 1, "10", {}, { "0", "0", "0", "0", "0", "0", "0", "0", "0" } },
    };
    // Cases share one database and their lines stay in Tira, so each takes a new ticket number to
    // keep the earlier lines out of its sums.
    int numero = 0;
    for (const CasoPartes &c : casos) {
        SCOPED_TRACE(c.nombre);
        const data::ClaveDocumento clave { c.dpto, QString(), ++numero, 0 };
        documento(clave, c.lineas);
        DesgloseCobro d;
        d.dto = eur(c.dto);
        // One reader serves all nine calls, so this also checks that no member uses up the lines
        // or changes them for the next one.
        LineasDocumento lineas(db(), clave);
        for (size_t i = 0; i < kMiembros.size(); ++i) {
            SCOPED_TRACE(kMiembros[i].first);
            auto r = kMiembros[i].second(d, lineas);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // The comparison is on the whole Importe, not on cents: a base of 4,491 rounded to
            // 4,49 would fail.
            EXPECT_EQ(*r, eur(c.esperado[i]));
        }
    }
}

// The shares of a document follow its own department's VAT, never the department the sales
// screen stands on.
TEST_P(PartesDocumentoTest, VatOfTheDocumentsDepartmentNotTheSalesScreens)
{
    // Pairs departments whose VAT rules differ, so taking the rule from the wrong one changes at
    // least one figure. With 10,00 charged, 10 % included gives a base of 9,09 and 21 % included
    // gives 8,26, while 10 % added gives a total of 11,00.
    struct Caso
    {
        int documento;
        int pantalla;
        const char *total;
        const char *base;
    } casos[] = {
        { 2, 1, "11,00", "10,00" }, // 10 % added, where the screen's includes it
        { 1, 2, "10,00", "9,09" }, // 10 % included, where the screen's adds it
        { 6, 3, "10,00", "8,26" }, // 21 % included, where the screen's has none
    };
    // Param is shared state that outlives this test, so the department is kept here and put back
    // after the loop.
    const auto pantalla = Param.nCodDpto;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        Param.nCodDpto = qint16(c.pantalla);
        // Series and number repeat in every case; the department alone tells the three documents
        // apart.
        const data::ClaveDocumento clave { c.documento, QStringLiteral("A"), 5, 0 };
        documento(clave, { { 1, "10,00", 1 } });
        DesgloseCobro d;
        LineasDocumento lineas(db(), clave);
        EXPECT_EQ(*TotalComidaTiquet(d, lineas), eur(c.total));
        EXPECT_EQ(*BaseComidaTiquet(d, lineas), eur(c.base));
    }
    Param.nCodDpto = pantalla;
}

// The amounts are chosen so that a mixed sum shows. If the delivery note were matched by its
// number 3 alone, the ticket that carries it would join in and give 5,50 + 2,20 = 7,70.
TEST_P(PartesDocumentoTest, OnlyTheDocumentsLinesCount)
{
    // A delivery note and a ticket that carries its number, and the same ticket number in
    // another series: each document counts alone.
    documento({ 1, QString(), 0, 3 }, { { 1, "5,50", 1 } });
    documento({ 1, QString(), 8, 3 }, { { 1, "2,20", 1 } });
    documento({ 1, QStringLiteral("B"), 8, 0 }, { { 1, "1,10", 1 } });
    const struct
    {
        data::ClaveDocumento clave;
        const char *total;
    } casos[] = { { { 1, QString(), 0, 3 }, "5,50" }, { { 1, QString(), 8, 3 }, "2,20" },
        { { 1, QStringLiteral("B"), 8, 0 }, "1,10" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.clave.numero());
        LineasDocumento lineas(db(), c.clave);
        // A default DesgloseCobro is enough, since totals take no discount, and department 1
        // includes VAT, so each total is the line's own price.
        EXPECT_EQ(*TotalComidaTiquet(DesgloseCobro(), lineas), eur(c.total));
    }
}

// A NULL percentage on a mixed product must come back as an error, not count as a share of zero,
// which would lose part of the sale unnoticed.
TEST_P(PartesDocumentoTest, AMixedProductWithoutPercentageFailsToTheCaller)
{
    // Category 1 matches the Categoria that documento writes on its lines; with another one the
    // line would not find this product.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Tipo, Por_Comida) "
                       "VALUES (1, 50, 2, NULL);"));
    const data::ClaveDocumento clave { 1, QString(), 4, 0 };
    documento(clave, { { 1, "10,00", 50 } });
    LineasDocumento lineas(db(), clave);
    // Both calls use the same reader, so the failure has to show on the second call as well as on
    // the first.
    EXPECT_FALSE(BaseComidaTiquet(DesgloseCobro(), lineas).ok());
    EXPECT_FALSE(TotalComidaTiquet(DesgloseCobro(), lineas).ok());
}

// The columns the close writes on its staged rows and a document's payments.
const QStringList &columnasCobro()
{
    // Built once, on the first call: four columns for the whole charge and then five for each
    // payment slot, up to kFilasCobro slots.
    static const QStringList c = [] {
        QStringList l = { QStringLiteral("Dto"), QStringLiteral("Tips"), QStringLiteral("DtoClub"),
            QStringLiteral("FpTips") };
        for (int i = 0; i < kFilasCobro; ++i)
            l << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
              << QStringLiteral("Imp%1Iva").arg(i) << QStringLiteral("Hab%1").arg(i)
              << QStringLiteral("Nom%1").arg(i);
        return l;
    }();
    return c;
}
// Compared with the staged row when slot 0 is a room, and otherwise with the copied line, whose
// values must then survive.
const QStringList kHuesped = { QStringLiteral("Reserva"), QStringLiteral("Nombre") };
// What the copy of the old document left on the new one's lines, and which the payments keep.
const QStringList kCopia = { QStringLiteral("Turno"), QStringLiteral("Comensales"),
    QStringLiteral("DtoPersonal"), QStringLiteral("Donativo"), QStringLiteral("Fk_IdCliente"),
    QStringLiteral("ID_OrigenVenta"), QStringLiteral("ID_SegmentoVenta") };

// A column's value compared the same on both engines and both tables.
QString valor(const QSqlRecord &r, const QString &columna)
{
    // These are prefixes matched without regard to case, so Hab covers Hab0 and Habitacion, and
    // Nom covers Nom0 and Nombre. Such columns are compared as text and never parsed as amounts.
    static const QStringList textos = { QStringLiteral("Hab"), QStringLiteral("Nom"),
        QStringLiteral("Reserva"), QStringLiteral("Habitacion"), QStringLiteral("Turno") };
    const QVariant v = r.value(columna);
    for (const QString &t : textos)
        if (columna.startsWith(t, Qt::CaseInsensitive))
            return v.isNull() ? QStringLiteral("<null>") : v.toString();
    // NULL keeps a mark of its own, so a column left NULL does not pass for one holding zero or an
    // empty text.
    if (v.isNull())
        return QStringLiteral("<null>");
    // Four fixed decimals give 5 and 5.0000 the same text whatever type the driver returns. A
    // value that is no amount falls back to its plain text.
    auto i = Importe::fromVariant(v);
    return i.ok() ? i->toString(4) : v.toString();
}

// Adds to the document fixture what the payment tests need: a line with old payments, the close's
// own result to compare with, and the write inside a transaction.
class GrabaCobroTiquetTest : public PartesDocumentoTest
{
public:
    // The staged row the close writes for the same panel on a table of `dpto`.
    QSqlRecord cierre(const DesgloseCobro &d, int dpto)
    {
        // Called once per case, and several cases use the same department, so the open lines of
        // the previous call go first.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        const ContextoVenta ctx = contexto(dpto);
        EXPECT_TRUE(
            db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                     "Secuencia, Unidades, Importe) VALUES (?, ?, 1, 1, 5)"),
                    { dpto, ctx.mesa })
                .ok());
        // Staging comes before the charge because GrabaCobroTemporal writes on the rows already
        // staged.
        EXPECT_TRUE(data::stageTable(db(), dpto, ctx.mesa).ok());
        const Status g = GrabaCobroTemporal(db(), d, ctx);
        EXPECT_TRUE(g.ok()) << g.error().toStdString();
        return fila(QStringLiteral("SELECT * FROM TiraTemp"), {});
    }

    // Without a row the test is marked as failed and goes on with an empty record, whose columns
    // read as NULL in valor.
    QSqlRecord fila(const QString &sql, const QVariantList &v)
    {
        auto r = db().first(sql, v);
        EXPECT_TRUE(r.ok() && r->has_value());
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }

    // The lines of a document as the copy of the old one leaves them, every payment column set.
    void copia(const data::ClaveDocumento &c, int lineas)
    {
        // Each line gets the same values apart from Secuencia, so a test can compare every
        // rewritten line with the first one as it was.
        for (int s = 1; s <= lineas; ++s) {
            QString columnas = QStringLiteral(
                "Departamento, SerieTicket, N_Tiquet, Albaran, Secuencia, Mesa, Unidades, "
                "Importe, Turno, Comensales, DtoPersonal, Donativo, Fk_IdCliente, ID_OrigenVenta, "
                "ID_SegmentoVenta, Reserva, Nombre, Habitacion, Dto, Tips, DtoClub, FpTips");
            // Same order as the column list above. The values differ from the ones panel sets, so
            // a wrong write is visible: Donativo is 0,50 here and 0,30 there, DtoPersonal 9 and 7,
            // origin 8 and 2, segment 6 and 3.
            QVariantList v { c.departamento, c.serie, c.nTiquet, c.albaran, s, QStringLiteral("9"),
                1, eur("5").toVariant(), QStringLiteral("2"), 4, 9, eur("0,50").toVariant(), 12, 8,
                6, QStringLiteral("55"), QStringLiteral("Viejo"), QStringLiteral("999"), 3.0,
                eur("0,70").toVariant(), eur("0,40").toVariant(), 1 };
            // Every slot is filled, including those a panel leaves empty, so old payments that are
            // not cleared will show.
            for (int i = 0; i < kFilasCobro; ++i) {
                columnas += QStringLiteral(", Fp%1, Imp%1, Imp%1Iva, Hab%1, Nom%1").arg(i);
                v << 2 << eur("1,23").toVariant() << eur("1,35").toVariant() << QStringLiteral("H")
                  << QStringLiteral("N");
            }
            QStringList marcas;
            for (qsizetype i = 0; i < v.size(); ++i)
                marcas << QStringLiteral("?");
            auto r = db().exec(QStringLiteral("INSERT INTO Tira (%1) VALUES (%2)")
                                   .arg(columnas, marcas.join(QStringLiteral(", "))),
                v);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    std::vector<QSqlRecord> lineas(const data::ClaveDocumento &c)
    {
        // Ordered by Secuencia so that the vectors read before and after a write can be compared
        // position by position.
        auto r = db().query(QStringLiteral("SELECT * FROM Tira WHERE ") + c.condicion()
                + QStringLiteral(" ORDER BY Secuencia"),
            c.valores());
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? std::vector<QSqlRecord>(r->begin(), r->end()) : std::vector<QSqlRecord>();
    }

    // Plays the caller's part: it opens the transaction, commits if the write succeeds and returns
    // the commit's own status. On a failure it returns without committing, and leaving the scope
    // rolls the work back.
    Status graba(const data::ClaveDocumento &c, const DesgloseCobro &d)
    {
        platform::Transaction t(db());
        const Status st = GrabaCobroTiquet(db(), c, d);
        if (!st.ok())
            return st;
        return t.commit();
    }

    // EXPECT_EQ lets the loop go on, so one run names every column that differs.
    static void compruebaIguales(const QSqlRecord &a, const QSqlRecord &b, const QStringList &cs)
    {
        for (const QString &c : cs)
            EXPECT_EQ(valor(a, c), valor(b, c)) << c.toStdString();
    }
};

// A panel with what it should leave on the document. The two flags choose, for the guest and room
// columns, whether the staged row or the copied line is the reference.
struct CasoPanel
{
    std::string nombre;
    int dpto;
    DesgloseCobro panel;
    bool huesped; // row 0 is a room: Reserva and Nombre written
    bool habitacion; // some row is a room: Habitacion written
    // Net of slot 0 after taking the VAT out of the amount charged, for example 20,00 / 1,10 =
    // 18,18.
    const char *imp0;
    const char *imp0Iva;
};

// Fills the slots in the order of the list; those after it keep their defaults. The list must not
// be longer than d.filas. filaTips is the index of the slot that carries the tips, and -1 marks
// none.
DesgloseCobro panel(std::initializer_list<FilaCobro> filas, const char *dto = "0",
    const char *tips = "0", const char *dtoClub = "0", int filaTips = -1)
{
    DesgloseCobro d;
    size_t i = 0;
    for (const FilaCobro &f : filas)
        d.filas[i++] = f;
    d.dto = test::eur(dto);
    d.tips = test::eur(tips);
    d.dtoClub = test::eur(dtoClub);
    if (filaTips >= 0)
        d.filas[size_t(filaTips)].tips = true;
    // Values the payments never write, whatever the panel holds.
    d.donativo = test::eur("0,30");
    d.TipoDtoPersonal = 7;
    d.origen = 2;
    d.segmento = 3;
    return d;
}

// Room and name pass through as written, spaces and parentheses included, because splitting them
// is part of what the tests check.
FilaCobro pago(const char *codigo, const char *importe, const char *hab = "", const char *nom = "")
{
    FilaCobro f = test::fila(codigo, importe);
    f.habitacion = QString::fromUtf8(hab);
    f.nombre = QString::fromUtf8(nom);
    return f;
}

// The staged row of the normal close is the reference, so a reopened document ends with the same
// payment columns as a first charge.
TEST_P(GrabaCobroTiquetTest, TheDocumentsLinesTakeWhatTheCloseWrites)
{
    // The 11,00 cases give a net of 10,00 in both departments: 11,00 / 1,10 where the factor is
    // 1,10, and 11,00 / (1 + 0,10) where it is 0,10. In the third case slot 0 is no room, so its
    // "Pepe (12)" must not reach Nombre or Reserva.
    const CasoPanel casos[] = {
        { "habitación en la fila 0, invitaciones, tips y descuentos", 1,
            panel({ pago("3", "20,00", "  807", " SOLER (88) "), pago("4", "5,00", "7205K", "Eva"),
                      pago("4", "5,00", "72", "Eva"), pago("1", "1,00") },
                "5", "1", "0,50", 3),
            true, true, "18,18", "20,00" },
        { "nombre que empieza por paréntesis", 1,
            panel({ pago("3", "11,00", "101", "(Ana) (12)") }), true, true, "10,00", "11,00" },
        { "habitación solo en la fila 2: reserva y nombre de la copia", 1,
            panel({ pago("1", "10,00", "", "Pepe (12)"), pago("2", "1,00"),
                pago("3", "0,10", " 204", "Luis") }),
            false, true, "9,09", "10,00" },
        { "11,00 con f 1,10", 1, panel({ pago("1", "11,00") }), false, false, "10,00", "11,00" },
        { "11,00 con f 0,10", 2, panel({ pago("1", "11,00") }), false, false, "10,00", "11,00" },
        { "sin IVA: el neto es lo cobrado; una fila sin importe", 3,
            panel({ pago("2", "0,30"), pago("1", "") }), false, false, "0,30", "0,30" },
    };
    for (const CasoPanel &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases reuse ticket 7 and delivery note 3, so the lines of the previous case must go
        // before the copies are inserted.
        sql(QStringLiteral("DELETE FROM Tira;"));
        const data::ClaveDocumento nuevo { c.dpto, QString(), 7, 3 };
        const data::ClaveDocumento albaran { c.dpto, QString(), 0, 3 };
        // Two lines, because the payments have to land on every line of the document and not just
        // on the first.
        copia(nuevo, 2);
        copia(albaran, 1);
        // Read before the write, as the reference for the columns that must not change.
        const QSqlRecord antes = lineas(nuevo).front();
        const QSqlRecord otro = lineas(albaran).front();
        const QSqlRecord temporal = cierre(c.panel, c.dpto);

        const Status st = graba(nuevo, c.panel);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();

        const std::vector<QSqlRecord> escritas = lineas(nuevo);
        // The write updates the lines in place: none may be added or lost.
        ASSERT_EQ(escritas.size(), 2u);
        for (const QSqlRecord &l : escritas) {
            compruebaIguales(l, temporal, columnasCobro());
            compruebaIguales(l, c.huesped ? temporal : antes, kHuesped);
            compruebaIguales(l, c.habitacion ? temporal : antes, { QStringLiteral("Habitacion") });
            compruebaIguales(l, antes, kCopia);
            // Fixed figures as well as the comparison, since an error common to both writers would
            // leave their rows equal.
            EXPECT_EQ(valor(l, QStringLiteral("Imp0")), eur(c.imp0).toString(4));
            EXPECT_EQ(valor(l, QStringLiteral("Imp0Iva")), eur(c.imp0Iva).toString(4));
        }
        // The delivery note whose number the new ticket carries keeps every column.
        const QSqlRecord despues = lineas(albaran).front();
        for (int i = 0; i < otro.count(); ++i)
            EXPECT_EQ(valor(despues, otro.fieldName(i)), valor(otro, otro.fieldName(i)))
                << otro.fieldName(i).toStdString();
    }
}

// Checks the stored values literally, where the test above only compares two writers.
TEST_P(GrabaCobroTiquetTest, SlotEncodingOfRoomsInvitationsAndTips)
{
    const data::ClaveDocumento nuevo { 1, QStringLiteral("A"), 7, 0 };
    copia(nuevo, 1);
    const DesgloseCobro d = panel({ pago("3", "20,00", "807", "SOLER (88)"),
        pago("4", "5,00", "7205K", "Eva"), pago("4", "5,00", "72", "Eva") });
    ASSERT_TRUE(graba(nuevo, d).ok());
    const QSqlRecord l = lineas(nuevo).front();
    // The text before the parenthesis is kept with its trailing space, and the number inside
    // becomes the reservation.
    EXPECT_EQ(l.value("Nombre").toString(), QStringLiteral("SOLER "));
    EXPECT_EQ(l.value("Reserva").toInt(), 88);
    EXPECT_EQ(l.value("Habitacion").toString(), QStringLiteral("807"));
    // The K of room "7205K" goes ahead of the ~ in the name column. Room "72" has no such letter
    // and a space takes its place.
    EXPECT_EQ(l.value("Nom1").toString(), QStringLiteral("K~Eva"));
    EXPECT_EQ(l.value("Nom2").toString(), QStringLiteral(" ~Eva"));
    EXPECT_EQ(l.value("Hab2").toString(), QStringLiteral("72"));
    // Slot 3 has no payment, so the 2, 1,35, H and N left by copia must give way to zeros and
    // empty texts.
    EXPECT_EQ(l.value("Fp3").toInt(), 0);
    // Importe::max() stands in for a value that cannot be read, so that an error does not pass as
    // zero.
    EXPECT_EQ(Importe::fromVariant(l.value("Imp3Iva")).valueOr(Importe::max()), Importe());
    EXPECT_EQ(l.value("Hab3").toString(), QString());
    EXPECT_EQ(l.value("Nom3").toString(), QString());
    // -1 means that no slot carries the tips; the copied line held 1.
    EXPECT_EQ(l.value("FpTips").toInt(), -1);
    EXPECT_EQ(Importe::fromVariant(l.value("DtoClub")).valueOr(Importe::max()), Importe());
    EXPECT_EQ(l.value("Dto").toDouble(), 0.0);
}

// Covers a failure inside the write, a document without lines and a roll-back by the caller. After
// the first and the last, every column of the document must be as it was.
TEST_P(GrabaCobroTiquetTest, FailuresWriteNothing)
{
    const data::ClaveDocumento nuevo { 1, QString(), 7, 0 };
    copia(nuevo, 2);
    const std::vector<QSqlRecord> antes = lineas(nuevo);
    // Compares every column of every line, not just the payment ones, with the lines read at the
    // start.
    const auto sinCambios = [&] {
        const std::vector<QSqlRecord> ahora = lineas(nuevo);
        ASSERT_EQ(ahora.size(), antes.size());
        for (size_t l = 0; l < antes.size(); ++l)
            for (int i = 0; i < antes[l].count(); ++i)
                EXPECT_EQ(
                    valor(ahora[l], antes[l].fieldName(i)), valor(antes[l], antes[l].fieldName(i)))
                    << antes[l].fieldName(i).toStdString();
    };

    // A reservation that is no number fails before anything is written.
    Status st = graba(nuevo, panel({ pago("3", "10,00", "101", "Luis (abc)") }));
    EXPECT_FALSE(st.ok());
    sinCambios();

    // A document without lines is a failure of the caller's, with its notice.
    st = graba({ 1, QString(), 8, 0 }, panel({ pago("1", "10,00") }));
    ASSERT_FALSE(st.ok());
    // The number in the notice is the ticket number of the key passed in.
    EXPECT_EQ(st.error(), QStringLiteral("No se ha podido grabar el cobro del Tiquet: 8"));

    // The caller's roll-back takes the payments back with it.
    {
        // The write succeeds but t is never committed, so the end of this block rolls it back.
        // That works only if GrabaCobroTiquet does not commit by itself.
        platform::Transaction t(db());
        ASSERT_TRUE(GrabaCobroTiquet(db(), nuevo, panel({ pago("1", "10,00") })).ok());
    }
    sinCambios();
}

// A TEST_P runs only for a fixture that is instantiated. The derived fixture needs its own line,
// and it does not repeat the tests of its base.
KUZ_INSTANTIATE_DB_TEST(PartesDocumentoTest);
KUZ_INSTANTIATE_DB_TEST(GrabaCobroTiquetTest);

} // namespace partes_documento_tests
