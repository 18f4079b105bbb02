// The subscriber's balance spent on a charge: the offer and the row it takes, the credits marked
// only by the close that charges the ticket, and two charges spending one balance.
#include "customers/AbonadosFixture.h"

#include "charging/Abonados.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "support/CierreEfectivo.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"

#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::customers;
using kuz::test::t;
using platform::Importe;

namespace {

// The amount is the sum of subscriber 1001's two credits that cargos() reads: 3,50 + 1,25 = 4,75.
// Changing either in the fixture changes this text and the -4,75 rows and 15,25 totals below.
const char *const kPregunta = "Promociones: Tiene acumulado: 4,75 €. ¿Deseas aplicar la promoción?";

// The tests queue the answers to questions in respuestas and read the texts shown from dialogos,
// so both are set afresh before a call whose questions matter.
class SaldoAbonado : public test::AbonadosTest
{
protected:
    // "UTILIZADA|FECHA_UTILIZADA" of subscriber 1001's two credits.
    QString cargos()
    {
        // The credits are picked by amount and ordered by ID, so the result has a fixed order:
        // columns joined by a bar, rows by a comma. Both amounts are exact in binary, so the
        // equality also holds on a floating-point column.
        return filas({ "SELECT UTILIZADA, FECHA_UTILIZADA FROM DetalleCargosAbonados WHERE "
                       "FK_IDABONADO = 1001 AND IMPORTE_OPERACION IN (3.5, 1.25) ORDER BY ID" })
            .join(u',');
    }
    QString sinUsar() { return QStringLiteral("0|Null,0|Null"); }
};

// One payment row: method code and description, amount ("" for an empty box).
FilaCobro fila(const char *codigo, const char *importe)
{
    // An empty code gives a row that is not open and has no description, like the rows a case does
    // not list.
    FilaCobro f;
    f.codigo = QString::fromLatin1(codigo);
    f.descripcion = f.codigo.isEmpty() ? QString() : QStringLiteral("Forma ") + f.codigo;
    f.abierta = !f.codigo.isEmpty();
    // An empty text leaves the amount unset, while "0" sets an amount of zero. The case "an amount
    // 0 is free" depends on that difference.
    if (*importe)
        f.importe = Importe::fromText(QString::fromLatin1(importe)).valueOr({});
    return f;
}

QString textoFilas(const DesgloseCobro &d)
{
    // Each row becomes amount@code, with (x) added when it is not open, so an untouched row reads
    // "@(x)".
    QStringList out;
    for (const FilaCobro &f : d.filas)
        out << (f.importe ? f.importe->toString() : QString()) + u'@' + f.codigo
                + (f.abierta ? QString() : QStringLiteral("(x)"));
    return out.join(u' ');
}

// Subscriber 1001's 4,75 offered over the rows of the case, answered as the case says.
TEST_P(SaldoAbonado, TheBalanceTakesTheFirstEmptyRowOnTheMethodAboveIt)
{
    struct Caso
    {
        const char *nombre;
        std::vector<FilaCobro> filas;
        bool si;
        const char *dialogo;
        const char *resultado; // the rows afterwards
        const char *total, *promo;
        size_t cargos; // credits recorded
    };
    // When the balance is taken, the total drops by it: 20,00 - 4,75 = 15,25. In the zero-amount
    // case, row 1 loses its own method 2 and takes method 1 from row 0. The last two cases show a
    // notice in place of the question, so their answer has no effect.
    const std::vector<Caso> casos = {
        { "row 1 on row 0's method", { fila("1", "20,00") }, true, kPregunta,
            "20,00@1 -4,75@1 @(x) @(x) @(x)", "15,25", "-4,75", 2 },
        { "answered No", { fila("1", "20,00") }, false, kPregunta, "20,00@1 @(x) @(x) @(x) @(x)",
            "20,00", "0,00", 0 },
        { "row 2 on row 1's method", { fila("1", "12,00"), fila("2", "8,00") }, true, kPregunta,
            "12,00@1 8,00@2 -4,75@2 @(x) @(x)", "15,25", "-4,75", 2 },
        { "row 4 on row 3's method",
            { fila("1", "5,00"), fila("2", "5,00"), fila("1", "5,00"), fila("2", "5,00") }, true,
            kPregunta, "5,00@1 5,00@2 5,00@1 5,00@2 -4,75@2", "15,25", "-4,75", 2 },
        { "an amount 0 is free", { fila("1", "20,00"), fila("2", "0"), fila("1", "3,00") }, true,
            kPregunta, "20,00@1 -4,75@1 3,00@1 @(x) @(x)", "15,25", "-4,75", 2 },
        { "row 0 empty", {}, true,
            "Promociones: Para aplicar el saldo del abonado, introduzca antes el pago en la "
            "primera fila",
            "@(x) @(x) @(x) @(x) @(x)", "20,00", "0,00", 0 },
        { "no row free",
            { fila("1", "4,00"), fila("2", "4,00"), fila("1", "4,00"), fila("2", "4,00"),
                fila("1", "4,00") },
            true,
            "Promociones: No queda ninguna fila de pago libre para aplicar el saldo del abonado",
            "4,00@1 4,00@2 4,00@1 4,00@2 4,00@1", "20,00", "0,00", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new breakdown for each case matters because it remembers the credits it has taken, and
        // those are not offered to it again.
        DesgloseCobro d;
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        // The total is set to 20 whatever the rows add up to; in the zero-amount case they come to
        // 23,00.
        d.total = Importe::fromText(QStringLiteral("20")).valueOr({});
        dialogos.clear();
        respuestas = { c.si };
        // Raised beforehand so that the check after the call proves the call lowers it, whether
        // the answer is Yes or No or only a notice appears.
        lDtoAbonadoAplicado = true;
        ASSERT_TRUE(AplicaSaldoAbonado(d, 1001).ok());
        EXPECT_FALSE(lDtoAbonadoAplicado);
        EXPECT_EQ(t(dialogos.join(u'|')), c.dialogo);
        EXPECT_EQ(t(textoFilas(d)), c.resultado);
        EXPECT_EQ(t(d.total.toString()), c.total);
        EXPECT_EQ(t(d.dtoPromo.toString()), c.promo);
        EXPECT_EQ(d.cargosAbonado.size(), c.cargos);
        // Choosing the subscriber again offers only what this charge has not taken.
        dialogos.clear();
        // After a Yes, both credits are already recorded in d, so no dialog appears even though
        // the database still has them unused. After a No or a notice, the second call's dialogs
        // are not checked.
        ASSERT_TRUE(AplicaSaldoAbonado(d, 1001).ok());
        if (c.cargos) {
            EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
        }
    }
    // Nothing is marked before a close.
    EXPECT_EQ(t(cargos()), t(sinUsar()));
}

// Only the price scheme offers a balance; subscriber 0 and one without credits are not asked.
// A credit expiring today counts, one that expired yesterday does not; amounts sum exactly.
TEST_P(SaldoAbonado, WhoIsOfferedWhatBalance)
{
    // Today is 2026-12-20 for these tests. Subscriber 20 can spend 0,1 + 0,2 = 0,3, as the 5
    // expired the day before and the 7 is already used. Subscriber 21 has only an expired credit.
    sql(QStringLiteral(
        "INSERT INTO Abonados (IdAbonado, Nombre) VALUES (20, 'Decimales'), (21, 'Sin saldo');"
        "INSERT INTO DetalleCargosAbonados (FK_IDABONADO, IMPORTE_OPERACION, FECHA_CADUCIDAD, "
        "UTILIZADA) VALUES (20, 0.1, '2026-12-20', 0), (20, 0.2, '2027-01-01', 0), "
        "(20, 5, '2026-12-19', 0), (20, 7, '2027-01-01', 1), (21, 3, '2026-12-19', 0);"));
    struct Caso
    {
        int id;
        int menus, precio;
        const char *dialogo;
    };
    // Subscriber 1001 has a balance, so the first three rows stay silent because of the switches
    // alone: the offer needs the price switch on and the menu switch off.
    const Caso casos[] = {
        { 1001, 1, 1, "" },
        { 1001, 0, 0, "" },
        { 1001, 1, 0, "" },
        { 0, 0, 1, "" },
        { 21, 0, 1, "" },
        { 20, 0, 1, "Promociones: Tiene acumulado: 0,3 €. ¿Deseas aplicar la promoción?" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.id);
        Param.lTarjetaAbonadoxMenu = c.menus;
        Param.lTarjetaAbonadoxPrecio = c.precio;
        DesgloseCobro d;
        // Row 0 needs a payment, or the notice about the first row would appear in place of the
        // question.
        d.filas[0] = fila("1", "9,00");
        dialogos.clear();
        respuestas = { true };
        lDtoAbonadoAplicado = true;
        ASSERT_TRUE(AplicaSaldoAbonado(d, c.id).ok());
        EXPECT_FALSE(lDtoAbonadoAplicado);
        EXPECT_EQ(t(dialogos.join(u'|')), c.dialogo);
        EXPECT_EQ(d.cargosAbonado.size(), *c.dialogo ? 2u : 0u);
        if (*c.dialogo) {
            // The question writes 0,3 but the row has two decimals. A sum in binary doubles would
            // give 0.30000000000000004, which is why exact amounts matter here.
            EXPECT_EQ(t(d.filas[1].valor().toString()), "-0,30");
        }
    }
}

// The charge of the demo's table 12 through the sales screen: the subscriber chosen in the
// subscriber dialog, the balance taken on Yes, and the credits marked only when the ticket
// closes; a charge given up leaves them to spend.
TEST_P(SaldoAbonado, TheCreditsAreSpentWhenTheTicketClosesAndNotWhenTheChargeIsGivenUp)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    test::parametrosPantallaVentas();
    auto *v = platform::Forms::get<sales::fKUZ>();
    auto cobra = [&] {
        // The flag stays up while the table's fields are filled and comes down before LeeMesas.
        // The charge button is pressed last, once the table has been read.
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QStringLiteral("12"));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        v->cTurno->setCaption(QStringLiteral("Noche"));
        v->bCobro->press();
    };
    enAbonados = [&](frmAbonados &f) {
        EXPECT_TRUE(f.bAceptar2->isVisible());
        f.txtAbonado->setText(QStringLiteral("1001"));
        f.bAceptar2->press();
    };
    // The order matters: giving up first leaves table 12 open and the credits unspent, so the
    // second pass can charge the same table and be asked the same question.
    for (const bool acepta : { false, true }) {
        SCOPED_TRACE(acepta ? "accepted" : "given up");
        dialogos.clear();
        respuestas = { true };
        QString antes, despues, fila1, metodo1, promo, tarjeta, cargosEnCobro;
        // This runs inside the press of bCobro, so the window's values are copied out for the
        // checks that follow. Without acepta it returns with the charge unaccepted.
        enCobro = [&](frmCob2 &w) {
            antes = w.lTotal->caption();
            w.bAbonados_Click();
            despues = w.lTotal->caption();
            fila1 = w.txtImp(1)->text();
            metodo1 = w.lTipo(1)->caption() + u'=' + w.lTipo(0)->caption();
            promo = w.cDtoPromo->caption();
            tarjeta = w.TarjAbonado->text();
            cargosEnCobro = cargos();
            if (acepta)
                w.bAceptar->press();
        };
        cobra();
        EXPECT_EQ(t(dialogos.join(u'|')), kPregunta);
        EXPECT_EQ(t(fila1), "-4,75");
        EXPECT_EQ(t(metodo1), "Efectivo=Efectivo");
        EXPECT_EQ(t(promo), "-4,75");
        EXPECT_EQ(t(tarjeta), "1001");
        const auto de = [](const QString &c) { return Importe::fromText(c).valueOr({}); };
        // Only the difference is compared, so the test does not depend on what table 12 adds up to
        // in the demo data.
        EXPECT_EQ(t((de(antes) - de(despues)).toString()), "4,75") << t(antes) << " " << t(despues);
        // Between the Yes and the close the credits are still there to spend.
        EXPECT_EQ(t(cargosEnCobro), t(sinUsar()));
        if (acepta)
            EXPECT_EQ(t(cargos()), "1|2026-12-20,1|2026-12-20");
        else
            EXPECT_EQ(t(cargos()), t(sinUsar()));
    }
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'"))->toInt(),
        0);
    // The sales screen is unloaded while the temporary folder still exists, since carpeta is
    // removed when the test returns.
    platform::Forms::unload<sales::fKUZ>();
}

// Two terminals charged two tables with the same balance: the first close marks the credits,
// the second is refused and rolled back (its table stays open, nothing of it closed).
TEST_P(SaldoAbonado, TwoChargesSpendingOneBalanceCloseOnlyOnce)
{
    test::parametrosCobroEfectivo();
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo) VALUES "
        "(1, '91', 1, 1, 101, 1, 10, 0, 0, 0, 0, 0, 'Abierta'), "
        "(1, '92', 1, 1, 101, 1, 10, 0, 0, 0, 0, 0, 'Abierta');"));
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    // Both entries are built before either table closes, so each is offered the same unused
    // credits and records both.
    auto entrada = [&](platform::Db &conexion, const char *mesa) {
        data::EntradaCierre e = test::entradaEfectivo(conexion, 1, QString::fromLatin1(mesa));
        respuestas = { true };
        EXPECT_TRUE(AplicaSaldoAbonado(e.desglose, 1001).ok());
        EXPECT_EQ(e.desglose.cargosAbonado.size(), 2u);
        e.ganchos = charging::ganchosCobro();
        // The marking hook wraps the valoresTiquet hook already there, so it must come after
        // ganchosCobro() is assigned, which would otherwise replace it.
        e.ganchos.valoresTiquet = MarcaCargosAbonadoUsados(e.ganchos.valoresTiquet);
        return e;
    };
    const data::EntradaCierre primera = entrada(db(), "91");
    const data::EntradaCierre segunda = entrada(*otra, "92");
    // The first close marks the credits, so the second, on the other connection, finds them used
    // and is refused.
    const data::ResultadoCierre r1 = charging::CierraMesa(db(), primera);
    const data::ResultadoCierre r2 = charging::CierraMesa(*otra, segunda);
    ASSERT_EQ(r1.tipo, data::ResultadoCierre::Cerrado) << t(r1.error);
    ASSERT_EQ(r2.tipo, data::ResultadoCierre::Rehusado) << t(r2.error);
    EXPECT_EQ(t(r2.aviso.mensaje), "El saldo del abonado ya se ha utilizado en otro terminal");
    EXPECT_EQ(t(cargos()), "1|2026-12-20,1|2026-12-20");
    // The expected text reads: only table 92 still has an open line, nothing of 92 reached Tira,
    // and one row of 91 did.
    EXPECT_EQ(t(filas({ "SELECT Mesa, Edo FROM TiraAbierta WHERE Mesa IN ('91', '92')",
                          "SELECT COUNT(*) FROM Tira WHERE Mesa = '92'",
                          "SELECT COUNT(*) FROM Tira WHERE Mesa = '91'" })
                      .join(u',')),
        "92|Abierta,0,1");
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the tests above depend on this
// line.
KUZ_INSTANTIATE_DB_TEST(SaldoAbonado);

} // namespace
