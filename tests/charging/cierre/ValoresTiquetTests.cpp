/*
 * Closes tables against a test database and checks the line discounts, food and drink shares,
 * invitation cost and front-office postings that ValoresTiquet works out inside CierraMesa. A
 * closing test books open lines with linea, builds the charge with entrada, closes, then compares
 * the result and the stored rows. The lines must go in first, because entrada totals whatever the
 * table holds at that moment. Amounts that exist only during the close are caught by wrapping the
 * valoresTiquet hook, and postings are read from a fake hotel link that keeps each call as text.
 */
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/ValoresTiquet.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using kuz::test::eur;
using platform::Clock;
using platform::Db;
using platform::Importe;

namespace {

// A front office that takes every line, or refuses the n-th; its postings either stay on the
// close's connection or reach the hotel at once.
struct EnlaceValoresFalso : hotel::EnlaceHotel
{
    // The room lookups answer with an empty string for any room; only the two posting calls
    // further down leave a trace in llamadas.
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    hotel::ResultadoApunte CargaFrontMesa(Db &, const hotel::CargoLineaFront &l) override
    {
        return apunta(QStringLiteral("linea"), l);
    }
    hotel::ResultadoApunte CargaInvitacionFront2(Db &, const hotel::CargoLineaFront &l) override
    {
        return apunta(QStringLiteral("invitacion"), l);
    }
    // Both posting overrides end here, so one running count covers line and invitation calls
    // alike. The Db they receive is left unused: the fake writes no rows, so any row a test finds
    // in OperacionesCargosFront was written by the close.
    hotel::ResultadoApunte apunta(const QString &que, const hotel::CargoLineaFront &l)
    {
        // "call|dpto|document|room|name|covers|units|price|tips|food|drink|other|guest"
        llamadas << QStringList { que, QString::number(l.dptoCargo), QString::number(l.documento),
            l.habitacion, l.nombre, QString::number(l.comensales), QString::number(l.unidades),
            l.precio.toString(), l.tips.toString(), l.comida.toString(), l.bebida.toString(),
            l.otros.toString(), l.invitado }
                        .join(u'|');
        hotel::ResultadoApunte r;
        // True means that rolling back the close's transaction also undoes this posting. False
        // means the hotel already holds it, so a close that fails later has to remember the line
        // as delivered.
        r.deshaceRollback = !llegaAlHotel;
        // The call has just been recorded, so the size is at least 1 here: fallaEn 3 refuses the
        // third call and 0 refuses none. The refused call stays in llamadas, which is why the
        // expected lists include it.
        if (llamadas.size() == fallaEn) {
            // This replaces r whole, including the rollback flag set above, and the state is then
            // set explicitly to mark a refusal.
            r = hotel::ResultadoApunte::fallido(QStringLiteral("Habitación bloqueada"));
            r.estado = hotel::EstadoApunte::Rechazado;
        }
        return r;
    }
    // Its length is also the call counter that fallaEn is compared with, so clearing it restarts
    // the count.
    QStringList llamadas;
    qsizetype fallaEn = 0;
    bool llegaAlHotel = false;
};

// Department 1 with prices VAT included at 10 % (f 1.10), department 2 with net prices at 10 %
// (f 0.10). Both pay cash (1, front-office code "CAJA'1"), room (3) and invitation (4).
class ValoresTiquetTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Param and the SQL switch are globals shared with other tests, so they are copied before
        // the assignments below and restored in TearDown. A test may therefore change Param
        // freely, as the grouping and invitation tests do.
        m_param = Param;
        m_sql = lActivaConexionFrontSQL;
        Param.PreFactura = QStringLiteral("0");
        Param.lActivadoSociedad = QStringLiteral("0");
        Param.lInviCoste = QStringLiteral("0");
        Param.lContFraAlb = QStringLiteral("0");
        Param.lAgrupaLinea = QStringLiteral("0");
        Param.lTraspasoFra = QStringLiteral("0");
        Param.lCargaUnidadesPax = 0;
        Param.lCompruebaCargadoPMS = 0;
        Param.lTavon = QStringLiteral("0");
        Param.lQuibar = QStringLiteral("0");
        lActivaConexionFrontSQL = false;
        // A fixed time keeps the offer test repeatable: 13:30:05 on 29 March 2026 falls inside the
        // window it sets up, 13:00 to 14:00 from 1 to 31 March.
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(13, 30, 5)));
        // Tiquet 100 is the number that department 1's next close takes, so it appears as the
        // document in the expected postings and stays at 100 when a close is rolled back.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 30, 'A1'), "
            "(2, 'Bar', 10, 0, 500, 60, 'A2');"));
        // A single arg(d) fills every %1 in the text, giving each department its own three payment
        // forms. The doubled quote stores CAJA'1, whose apostrophe would break any statement that
        // pasted the code in unescaped.
        for (int d = 1; d <= 2; ++d)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo, Codigo_Front) VALUES "
                               "(%1, 1, 'Efectivo', 0, 'CAJA''1'), (%1, 3, 'Habitación', 2, ''), "
                               "(%1, 4, 'Invitación', 3, '');")
                    .arg(d));
        // Drink, food, a grouped drink, a mixed dish (60 % food, 40 % drink) and a free price.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, Agrupar) VALUES "
            "(1, 1, 'Caña', 1, 0, 0, 0, 0.3333, 0, 0), (1, 2, 'Menú', 0, 0, 0, 0, 4.1234, 0, 0), "
            "(1, 3, 'Vino O''Neil', 1, 0, 0, 0, 1.2345, 0, 1), "
            "(1, 4, 'Plato combinado', 2, 60, 40, 0, 2, 0, 0), "
            "(1, 5, 'Varios', 3, 0, 0, 0, 0, 1, 0);"));
    }
    void TearDown() override
    {
        // Tests install their fake globally through a shared pointer, so without this reset the
        // next test would still post to it.
        hotel::ReiniciaEnlaceHotel();
        Clock::reset();
        Param = m_param;
        lActivaConexionFrontSQL = m_sql;
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }

    // One open line to book; a test names only the fields its case depends on. The defaults give
    // one unit of product 1, a drink, at 1.00 with no discount kind. Amounts are text so that eur
    // builds them without passing through a double.
    struct Linea
    {
        int codigo = 1;
        const char *importe = "1";
        double unidades = 1;
        bool noAplicaDto = false;
        int comensales = 2;
        int camarero = 7;
        int codDescuento = 0;
        const char *segmento = "";
        const char *dtoComida = "0";
        const char *dtoBebida = "0";
        int categoria = 1;
    };
    // The subquery numbers the line one above the highest Secuencia of its own table and
    // department, so the order of the calls is the order of the lines. DtoLinea starts at 7.77, a
    // value no discount case works out, so a closed line still showing 7.77 was left untouched by
    // the close.
    void linea(int dpto, const QString &mesa, const Linea &l)
    {
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                "Unidades, Importe, NoAplicaDto, Dto, DtoClub, Comensales, Camarero, "
                "fk_CodDescuento, SegmentoDto, DtoComida, DtoBebida, DtoLinea, TipoCargo, "
                "N_Tiquet, Albaran, Edo) VALUES (?, ?, (SELECT COALESCE(MAX(Secuencia), 0) + 1 "
                "FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?), ?, ?, ?, ?, ?, 0, 0, ?, "
                "?, ?, ?, ?, ?, 7.77, 'A', 0, 0, 'Abierta')"),
            { dpto, mesa, dpto, mesa, l.categoria, l.codigo, l.unidades, eur(l.importe).toVariant(),
                l.noAplicaDto ? 1 : 0, l.comensales, l.camarero, l.codDescuento,
                QString::fromUtf8(l.segmento), eur(l.dtoComida).toVariant(),
                eur(l.dtoBebida).toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // The charging dialog's hand-over: the table's total in row 0, by `metodo`.
    EntradaCierre entrada(int dpto, const QString &mesa,
        const std::function<void(charging::DesgloseCobro &)> &ajusta = {}, int metodo = 1)
    {
        EntradaCierre e;
        e.ctx.departamento = dpto;
        e.ctx.mesa = mesa;
        e.ctx.camarero = 7;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("1");
        e.desglose.filas[0].codigo = QString::number(metodo);
        e.desglose.filas[0].abierta = true;
        // The adjustments must come before ActualizaDesglose, so that the total it works out takes
        // the discount, percentages and tips into account.
        if (ajusta)
            ajusta(e.desglose);
        charging::LineasMesa lineas(db(), dpto, mesa);
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        // Row 0 pays the whole total, so the close has nothing left to collect. Any amount that
        // ajusta put in this row is overwritten.
        e.desglose.filas[0].importe = e.desglose.total;
        e.idKuz = QStringLiteral("T1");
        // Tests that need to look inside the close replace this hook with a wrapper that still
        // calls ValoresTiquet.
        e.ganchos.valoresTiquet = ValoresTiquet;
        return e;
    }
    // Closes `e`, keeping in `visto` the close as the ticket's values left it.
    ResultadoCierre cierraViendo(EntradaCierre &e, std::optional<CierreEnCurso> &visto)
    {
        // The wrapper runs the real function first and then copies the close, so visto holds the
        // values after ValoresTiquet and stays readable once CierraMesa has returned. It stays
        // installed in e and refers to visto, so e must not be closed again after visto has gone
        // out of scope.
        e.ganchos.valoresTiquet = [&visto](CierreEnCurso &cc) {
            const RespuestaGancho r = ValoresTiquet(cc);
            visto.emplace(cc);
            return r;
        };
        return CierraMesa(db(), e);
    }

    // A failed query is reported here and yields -1, which no row count or ticket number can
    // equal, so the caller's comparison fails as well instead of passing on a 0.
    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    int contador(int dpto)
    {
        return entero(
            QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?"), { dpto });
    }
    int abiertas(int dpto, const QString &mesa)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? "
                                     "AND Mesa = ?"),
            { dpto, mesa });
    }
    int cerradas() { return entero(QStringLiteral("SELECT COUNT(*) FROM Tira")); }
    // Run at the start of each case so that every one begins with empty tables and ticket 100 in
    // department 1. It leaves department 2's counter, the products, Param and the EnviaFrontIvaInc
    // setting as they are.
    void limpia()
    {
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; UPDATE Departamentos SET Tiquet = 100 "
                           "WHERE IdDepartamento = 1;"));
    }

    TerminalParams m_param;
    bool m_sql = false;
};

// ---- Line discounts ----

TEST_P(ValoresTiquetTest, LineDiscountsAreWrittenOnTheClosedLines)
{
    // Input and expected result of one discount. A percentage in dto and a kind in tipoDto follow
    // different rules, so the cases try each alone, both together and neither.
    struct Caso
    {
        const char *nombre;
        int dpto;
        Linea linea;
        const char *dto; // the ticket's percentage
        int tipoDto; // the discount kind chosen on the dialog
        const char *segmento;
        const char *pctComida, *pctBebida;
        // expected on the closed line
        const char *dtoLinea;
        int codDescuento;
        const char *segmentoLinea;
    };
    // The whole line is discounted, not the unit price. The food line is 2 x 5.50 = 11.00, and 20
    // % less is 8.80. The drink line is 3 x 0.70 = 2.10, whose 15 % is 0.315; taken as 0.32, it
    // leaves the expected 1.78.
    Linea comida { .codigo = 2, .importe = "5,50", .unidades = 2 };
    Linea bebida { .codigo = 1, .importe = "0,70", .unidades = 3 };
    Linea mixto { .codigo = 4, .importe = "5" };
    Linea exenta { .codigo = 1, .importe = "0,06", .noAplicaDto = true };
    // On a VAT-included price the percentage works out the same on the net: 11.00 is 10.00 net,
    // less 1.00 is 9.00, and 9.90 with VAT. With a kind alone, the last cases expect 0.00 where
    // the product's own percentage is 0 or the product is mixed, while no discount at all expects
    // the booked 7.77.
    const Caso casos[] = {
        { "percentage on a price with VAT", 1, { .importe = "11" }, "10", 0, "", "0", "0", "9.90",
            0, "" },
        { "a line that takes no discount keeps its price through the net and back", 1, exenta, "10",
            0, "", "0", "0", "0.06", 0, "" },
        { "percentage with a kind writes both", 1, { .importe = "11" }, "10", 3, "S'1", "0", "0",
            "9.90", 3, "S'1" },
        // The discount, 0,125, is rounded away from zero as the charge rounds it.
        { "net prices: the line less its discount, as charged", 2, { .importe = "1,25" }, "10", 0,
            "", "0", "0", "1.12", 0, "" },
        { "kind alone: a food line's whole amount less the food percentage", 1, comida, "0", 5, "",
            "20", "0", "8.80", 5, "" },
        { "kind alone: a drink line with food at 0", 1, bebida, "0", 5, "", "0", "15", "1.78", 5,
            "" },
        { "kind alone: food at 0 gives 0", 1, comida, "0", 5, "", "0", "15", "0.00", 5, "" },
        { "kind alone: a mixed product gives 0", 1, mixto, "0", 5, "", "20", "15", "0.00", 5, "" },
        { "no discount at all leaves the booked values", 1, { .importe = "11" }, "0", 0, "", "0",
            "0", "7.77", 0, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        const QString mesa = QStringLiteral("B-12");
        linea(c.dpto, mesa, c.linea);
        const EntradaCierre e = entrada(c.dpto, mesa, [&](charging::DesgloseCobro &d) {
            d.dto = eur(c.dto);
            d.TipoDtoPersonal = c.tipoDto;
            d.TipoCodSegmento = QString::fromUtf8(c.segmento);
            d.pctComida = eur(c.pctComida);
            d.pctBebida = eur(c.pctBebida);
        });
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        auto f = db().first(QStringLiteral("SELECT DtoLinea, COALESCE(fk_CodDescuento, 0), "
                                           "COALESCE(SegmentoDto, '') FROM Tira WHERE Mesa = ?"),
            { mesa });
        ASSERT_TRUE(f.ok() && f->has_value());
        // An unreadable amount becomes Importe::max(), so it fails the comparison; falling back to
        // zero would let it pass in the cases that expect 0.00.
        EXPECT_EQ(Importe::fromVariant((*f)->value(0)).valueOr(Importe::max()), eur(c.dtoLinea));
        EXPECT_EQ((*f)->value(1).toInt(), c.codDescuento);
        EXPECT_EQ((*f)->value(2).toString(), QString::fromUtf8(c.segmentoLinea));
    }
}

// ---- Ticket-level values ----

// Where a ticket takes a percentage or a club amount off its lines, what each closed line stores
// as charged is what the fiscal steps declared for it before, and the lines of each kind add up to
// what the postings take for it: one reckoning, whether the percentages come from the dialog or
// from the discount kind kept on the table.
TEST_P(ValoresTiquetTest, TheClosedLinesHoldWhatTheFiscalStepsDeclaredAndThePostingsTook)
{
    // The same discount can arrive from the dialog (pctComida, pctBebida) or from the lines
    // themselves (dtoComida, dtoBebida with codDescuento). The last two cases expect equal amounts
    // from either source.
    struct Caso
    {
        const char *nombre;
        const char *dto, *club, *pctComida, *pctBebida; // the dialog's
        int codDescuento; // kept on the table's lines, with its percentages
        const char *dtoComida, *dtoBebida;
        const char *comida, *bebida; // what the lines are charged, kind by kind
    };
    // The club amount is net. Taking 3.00 off food of 10.00 net leaves 7.00, or 7.70 with VAT.
    // With a 20 % food share only 2.00 comes off the food, giving 8.80, and the remaining 1.00
    // comes off the drink: 2.10 is 1.91 net, less 1.00 is 0.91, and 1.00 with VAT.
    const Caso casos[] = {
        { "a percentage", "10", "0", "0", "0", 0, "0", "0", "9,90", "1,89" },
        { "a club amount off the food", "0", "3", "0", "0", 0, "0", "0", "7,70", "2,10" },
        // The member share of the food, 20 % of its 10,00 net, then the drink.
        { "a club amount less the dialog's member percentages", "0", "3", "20", "50", 0, "0", "0",
            "8,80", "1" },
        { "a club amount under the kind kept on the table", "0", "3", "0", "0", 5, "20", "50",
            "8,80", "1" },
    };
    // Set once outside the loop, since limpia does not touch it. It makes importeComida and
    // importeBebida include VAT, so they can be compared directly with the line amounts.
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1;"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        const QString mesa = QStringLiteral("B-12");
        linea(1, mesa,
            { .codigo = 2,
                .importe = "11",
                .codDescuento = c.codDescuento,
                .dtoComida = c.dtoComida,
                .dtoBebida = c.dtoBebida });
        linea(1, mesa,
            { .codigo = 1,
                .importe = "0,70",
                .unidades = 3,
                .codDescuento = c.codDescuento,
                .dtoComida = c.dtoComida,
                .dtoBebida = c.dtoBebida });
        EntradaCierre e = entrada(1, mesa, [&](charging::DesgloseCobro &d) {
            d.primeraPasada = false;
            d.dto = eur(c.dto);
            d.dtoClub = eur(c.club);
            d.pctComida = eur(c.pctComida);
            d.pctBebida = eur(c.pctBebida);
        });
        std::vector<std::optional<Importe>> declaradas;
        // This hook stands in for the fiscal step and notes what each staged line is charged, in
        // staging order. The closed rows are read back by Secuencia, so the two lists can be
        // compared position by position.
        e.ganchos.verifactu = [&](CierreEnCurso &cc) {
            for (const LineaStaged &l : *cc.lineas)
                declaradas.push_back(l.cobro.cobrado);
            return RespuestaGancho::sigue();
        };
        std::optional<CierreEnCurso> visto;
        const ResultadoCierre r = cierraViendo(e, visto);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        ASSERT_TRUE(visto);
        auto filas = db().query(QStringLiteral("SELECT DtoLinea, DtoLineaCobrado FROM Tira WHERE "
                                               "Mesa = ? ORDER BY Secuencia"),
            { mesa });
        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
        ASSERT_EQ(filas->size(), 2u);
        ASSERT_EQ(declaradas.size(), 2u);
        std::vector<Importe> guardadas;
        for (const QSqlRecord &f : *filas) {
            guardadas.push_back(Importe::fromVariant(f.value(0)).valueOr(Importe::max()));
            // DtoLineaCobrado at 1 marks that DtoLinea holds the amount charged.
            EXPECT_EQ(f.value(1).toInt(), 1);
        }
        // Comparing against an optional makes a line for which the fiscal step had no charged
        // amount fail, instead of counting as zero.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::optional(guardadas[i]), declaradas[i]) << i;
        EXPECT_EQ(guardadas[0], eur(c.comida));
        EXPECT_EQ(guardadas[1], eur(c.bebida));
        EXPECT_EQ(visto->importeComida, eur(c.comida));
        EXPECT_EQ(visto->importeBebida, eur(c.bebida));
    }
}

// The two lines disagree on purpose in kind, segment and percentages, so a value taken from the
// second line, or from a mix of both, would show.
TEST_P(ValoresTiquetTest, TicketValuesComeFromTheFirstStagedLineAndTheOfferWaitsForTheCommit)
{
    sql(QStringLiteral("UPDATE Departamentos SET ActivarOfertas = 1, HoraInicioOferta = '13:00', "
                       "HoraFinOferta = '14:00', FechaInicioOferta = '2026-03-01', "
                       "FechaFinOferta = '2026-03-31', Pk_Oferta = 8 WHERE IdDepartamento = 1;"));
    const QString mesa = QStringLiteral("O'Neil");
    // This line supplies kind 5, segment S'1 and 20 % food, but leaves the drink percentage at 0.
    // The dialog's 15 % must then survive, and the 50 % of the second line must not replace it.
    linea(1, mesa,
        { .codigo = 2,
            .importe = "0,10",
            .comensales = 4,
            .camarero = 9,
            .codDescuento = 5,
            .segmento = "S'1",
            .dtoComida = "20" });
    linea(1, mesa,
        { .importe = "0,20",
            .comensales = 1,
            .camarero = 3,
            .codDescuento = 6,
            .dtoBebida = "50" });
    EntradaCierre e = entrada(1, mesa, [](charging::DesgloseCobro &d) {
        d.pctBebida = eur("15");
        d.tips = eur("0,30");
    });
    // The staged rows carry the covers and waiter the close stamped on them.
    e.ctx.comensales = 4;
    // The context has to match the first line's covers and waiter, because entrada filled it with
    // 2 and 7.
    e.ctx.camarero = 9;
    std::optional<CierreEnCurso> visto;
    const ResultadoCierre r = cierraViendo(e, visto);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->comensalesCargo, 4);
    EXPECT_EQ(visto->camareroTicket, 9);
    EXPECT_EQ(visto->importeTips, eur("0,30"));
    // The clock is inside the department's offer window, so the close picks up Pk_Oferta 8 and
    // only carries it in its state.
    EXPECT_EQ(visto->ofertaBono, 8);
    EXPECT_EQ(visto->desglose.TipoDtoPersonal, 5);
    EXPECT_EQ(visto->desglose.TipoCodSegmento, QStringLiteral("S'1"));
    EXPECT_EQ(visto->desglose.pctComida, eur("20"));
    EXPECT_EQ(visto->desglose.pctBebida, eur("15")); // the first line has no drink percentage
    // The kind reaches every closed line; the caller's charge state is as the user left it.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE fk_CodDescuento = 5 AND "
                                    "SegmentoDto = 'S''1'")),
        2);
    // The close works on its own copy of the charge: kind 5 reached visto and the closed lines,
    // yet the caller's entry still has 0. A refused close can therefore be tried again from the
    // same entry.
    EXPECT_EQ(e.desglose.TipoDtoPersonal, 0);
    // Nothing is printed inside the transaction: the voucher's offer is the caller's to print.
    EXPECT_EQ(r.estado.nTiquetActual, 100);
}

TEST_P(ValoresTiquetTest, AmountsLeftForTheFrontOfficeAndTheInvitationAtCost)
{
    struct Caso
    {
        const char *nombre;
        bool ivaIncluido;
        const char *dto, *pctComida, *pctBebida, *dtoClub;
        int metodo;
        const char *inviCoste;
        const char *comida, *bebida, *otros, *coste;
    };
    // The invitation at cost values the table at 4.1234 + 2 x 0.3333 + 2 = 6.79. Its food is
    // 4.1234 + 1.20 = 5.3234 and its drink 0.6666 + 0.80 = 1.4666; the ticket's 10 % brings them
    // to 4.79 and 1.32, while costeMesa stays undiscounted. With a plain 10 % the expected food is
    // 12.61, not the 12.60 that 14.00 would give, so the cent of rounding is part of the
    // expectation.
    const Caso casos[] = {
        { "with VAT, no discount", true, "0", "0", "0", "0", 1, "0", "14", "3,40", "0", "0" },
        { "with VAT less the ticket's percentage", true, "10", "0", "0", "0", 1, "0", "12,61",
            "3,06", "0", "0" },
        { "with VAT, member percentages without a club amount charged take nothing off", true, "0",
            "20", "50", "0", 1, "0", "14", "3,40", "0", "0" },
        { "net, the club amount off the drink", false, "0", "0", "5", "1", 1, "0", "12,73", "2,09",
            "0", "0" },
        { "net, a club amount with no percentage comes off the food", false, "0", "0", "0", "1", 1,
            "0", "11,73", "3,09", "0", "0" },
        { "invitation valued at cost", true, "10", "0", "0", "0", 4, "1", "4,79", "1,32", "0",
            "6,79" },
        { "invitation not at cost", true, "0", "0", "0", "0", 4, "0", "14", "3,40", "0", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = %1;")
                .arg(c.ivaIncluido ? 1 : 0));
        // Valuing at cost takes both this parameter and an invitation payment (method 4), so it is
        // set afresh for each case.
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        const QString mesa = QStringLiteral("12");
        linea(1, mesa, { .codigo = 2, .importe = "11" });
        linea(1, mesa, { .codigo = 1, .importe = "0,70", .unidades = 2 });
        linea(1, mesa, { .codigo = 4, .importe = "5" });
        EntradaCierre e = entrada(
            1, mesa,
            [&](charging::DesgloseCobro &d) {
                d.primeraPasada = false;
                d.dto = eur(c.dto);
                d.pctComida = eur(c.pctComida);
                d.pctBebida = eur(c.pctBebida);
                d.dtoClub = eur(c.dtoClub);
            },
            c.metodo);
        std::optional<CierreEnCurso> visto;
        const ResultadoCierre r = cierraViendo(e, visto);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        ASSERT_TRUE(visto);
        EXPECT_EQ(visto->enviaFrontIvaInc, c.ivaIncluido);
        EXPECT_EQ(visto->importeComida, eur(c.comida));
        EXPECT_EQ(visto->importeBebida, eur(c.bebida));
        EXPECT_EQ(visto->importeOtros, eur(c.otros));
        EXPECT_EQ(visto->costeMesa, eur(c.coste));
        // Only the case valued at cost gets here. Each of the three closed rows carries the cost
        // of the whole table in Imp0Iva, not its own share, so adding the column up would count it
        // three times.
        if (!visto->costeMesa.isZero()) {
            EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE "
                                            "ROUND(Imp0Iva, 4) = 6.79")),
                3);
        }
    }
}

TEST_P(ValoresTiquetTest, CostOfAnOpenTable)
{
    const QString mesa = QStringLiteral("B-12");
    // A free price counts at its sale amount to cents, a cost unrounded, a lost product 0.
    linea(1, mesa, { .codigo = 5, .importe = "0,35", .unidades = 3 });
    linea(1, mesa, { .codigo = 1, .importe = "2", .unidades = 1.5 });
    linea(1, mesa, { .codigo = 9, .importe = "3", .categoria = 9 });
    // This line and the next belong to another table and another department; either one leaking
    // into the sum would change the result.
    linea(1, QStringLiteral("12"), { .codigo = 2, .importe = "11" });
    linea(2, mesa, { .codigo = 2, .importe = "11" });
    // The cost is chosen so that rounding shows: 1.5 x 0.3331 = 0.49965 gives 1.5497, whereas
    // rounding that line to cents would give 1.55. The original 0.3333 would round to 1.5500
    // either way and hide the difference.
    sql(QStringLiteral("UPDATE Productos SET PrecioCoste = 0.3331 WHERE IdProducto = 1;"));
    auto coste = CosteMesaAbierta(db(), 1, mesa);
    ASSERT_TRUE(coste.ok()) << coste.error().toStdString();
    EXPECT_EQ(*coste, eur("1,5497")); // 1.05 + 0.49965, to four places
    auto vacia = CosteMesaAbierta(db(), 1, QStringLiteral(" 7 "));
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia->isZero());
}

// ---- Lines posted on their own ----

TEST_P(ValoresTiquetTest, GroupedLinesArePostedOneByOneAndARefusalRollsTheCloseBack)
{
    // fallaEn picks the posting to refuse, counted from 1, with 0 for none. After a refusal resto
    // is left empty, because that branch does not check it.
    struct Caso
    {
        const char *nombre;
        int metodo;
        qsizetype fallaEn;
        QStringList llamadas;
        const char *resto; // row 0 after the postings
    };
    // The ticket's covers go with the first grouped line only, the tips with the first posted line.
    const QStringList enCaja = {
        "linea|1|100|CAJA'1||2|1|2,00|0,50|0,00|2,00|0,00|",
        "linea|1|100|CAJA'1||0|2|1,50|0,00|0,00|3,00|0,00|",
        "linea|1|100|CAJA'1||0|1|0,35|0,00|0,00|0,35|0,00|",
    };
    const QStringList invitados = {
        "invitacion|1|100|0001C|C|2|1|2,00|0,50|0,00|2,00|0,00|O'Neil",
        "invitacion|1|100|0001C|C|0|2|1,50|0,00|0,00|3,00|0,00|O'Neil",
        "invitacion|1|100|0001C|C|0|1|0,35|0,00|0,00|0,35|0,00|O'Neil",
    };
    // Products marked Agrupar are posted alone: 2.00 + 2 x 1.50 + 0.35 = 5.35. Row 0 keeps 1.60,
    // which is the ungrouped 1.10 plus the 0.50 of tips.
    const Caso casos[] = {
        { "all three posted", 1, 0, enCaja, "1,60" },
        { "the third refused", 1, 3, enCaja, "" },
        { "an invitation's lines", 4, 0, invitados, "1,60" },
        { "an invitation's first line refused", 4, 1, invitados.mid(0, 1), "" },
    };
    Param.lAgrupaLinea = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1;"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        auto enlace = std::make_shared<EnlaceValoresFalso>();
        enlace->fallaEn = c.fallaEn;
        hotel::InstalaEnlaceHotel(enlace);
        const QString mesa = QStringLiteral("B-12");
        linea(1, mesa, { .codigo = 3, .importe = "2", .comensales = 4 });
        linea(1, mesa, { .codigo = 1, .importe = "1,10" });
        linea(1, mesa, { .codigo = 3, .importe = "1,50", .unidades = 2 });
        linea(1, mesa, { .codigo = 3, .importe = "0,35" });
        EntradaCierre e = entrada(
            1, mesa,
            [](charging::DesgloseCobro &d) {
                d.tips = eur("0,50");
                d.filas[0].tips = true;
                d.filas[0].habitacion = QStringLiteral("0001C");
                d.filas[0].nombre = QStringLiteral("O'Neil");
            },
            c.metodo);
        std::optional<Importe> resto;
        // Reads row 0 straight after ValoresTiquet, before the rest of the close can act on it.
        e.ganchos.valoresTiquet = [&](CierreEnCurso &cc) {
            const RespuestaGancho r = ValoresTiquet(cc);
            resto = cc.desglose.filas[0].valor();
            return r;
        };
        const ResultadoCierre r = CierraMesa(db(), e);
        EXPECT_EQ(enlace->llamadas, c.llamadas);
        if (c.fallaEn == 0) {
            ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
            ASSERT_TRUE(resto);
            EXPECT_EQ(*resto, eur(c.resto));
            EXPECT_EQ(cerradas(), 4);
            // What follows applies to refused cases only: the close must leave no trace, so all
            // four lines stay open, the counter stays at 100 and no posting or error row remains.
            continue;
        }
        ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso.mensaje,
            QStringLiteral("No se ha podido efectuar el apunte en Front "
                           "Office..."));
        EXPECT_EQ(r.aviso.titulo, QStringLiteral("Error de apunte en FRONT"));
        EXPECT_EQ(cerradas(), 0);
        EXPECT_EQ(abiertas(1, mesa), 4);
        EXPECT_EQ(contador(1), 100);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront")), 0);
    }
}

// Here the postings outlive the rollback. Two lines are accepted, the third is refused, and the
// close must remember the first two so that a second attempt does not charge the guest twice.
TEST_P(ValoresTiquetTest, LinesThatReachedTheHotelAreRecordedAndNotPostedAgain)
{
    Param.lAgrupaLinea = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1;"));
    const QString mesa = QStringLiteral("B-12");
    // Two identical lines check that deliveries are counted one by one: a record that matched on
    // product and price alone would merge them and post one again.
    linea(1, mesa, { .codigo = 3, .importe = "2" });
    linea(1, mesa, { .codigo = 3, .importe = "2" });
    linea(1, mesa, { .codigo = 3, .importe = "0,35" });
    const EntradaCierre e = entrada(1, mesa);

    auto enlace = std::make_shared<EnlaceValoresFalso>();
    enlace->llegaAlHotel = true;
    enlace->fallaEn = 3;
    hotel::InstalaEnlaceHotel(enlace);
    const ResultadoCierre r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    // The warning has to name what the hotel already holds, here code CAJA'1 for 2.00, since the
    // refused close cannot take it back.
    ASSERT_EQ(r.entregados.size(), 2u);
    EXPECT_TRUE(r.aviso.mensaje.contains(QStringLiteral("CAJA'1 2,00")))
        << r.aviso.mensaje.toStdString();
    EXPECT_EQ(abiertas(1, mesa), 3);
    // These records survive although the table stays open. FilaPago -1 is the value they carry for
    // lines posted on their own, as opposed to a payment row such as 0.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 1 AND Mesa = 'B-12' AND FilaPago = -1 AND "
                                    "ROUND(Precio, 4) = 2")),
        2);

    // Accepting again posts only the line that never went.
    enlace->llamadas.clear();
    enlace->fallaEn = 0;
    // The same unchanged entry is closed again. The two delivered lines are recognised from their
    // records, so 0.35 is the only call, and once the close succeeds no row marked Entregado is
    // left to affect a later ticket.
    const ResultadoCierre otra = CierraMesa(db(), e);
    ASSERT_EQ(otra.tipo, ResultadoCierre::Cerrado) << otra.error.toStdString();
    EXPECT_EQ(enlace->llamadas.size(), 1);
    EXPECT_TRUE(enlace->llamadas.value(0).contains(QStringLiteral("|0,35|")));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 1")),
        0);
    EXPECT_EQ(cerradas(), 3);
}

// The tests take the database as a parameter, so they run only through this instantiation.
KUZ_INSTANTIATE_DB_TEST(ValoresTiquetTest);

} // namespace
