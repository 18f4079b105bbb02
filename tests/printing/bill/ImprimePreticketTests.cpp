// The whole bill of an open table on the demo site: numbered once, marked pending, written and
// spooled; a failure logged and tried again, a second one told.
#include "printing/bill/ImprimePreticket.h"

#include "charging/DivisionCuenta.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/ReciboTexto.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class ImprimePreticketTest : public test::SitioDemoImpresion
{
protected:
    void linea(const char *mesa, int secuencia, int codigo, const char *importe)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, "
                           "Camarero, Moneda, Imp0, Fp0) VALUES (1, ?, ?, 2, 1, ?, 1, ?, "
                           "'Abierta', 0, 0, 1, 'EUR', 0, 0)"),
            { QString::fromLatin1(mesa), secuencia, codigo, QString::fromLatin1(importe) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    Preticket cuenta(const char *mesa, int contadorDpto = 1)
    {
        Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        p.venta.codDpto = contadorDpto;
        return p;
    }
    int contador() { return test::contadorDpto(db(), 1); }
    // "N_Tiquet/Edo/Camarero" of each line of a table of department 1.
    QStringList estado(const char *mesa)
    {
        return test::marcasMesa(db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Edo, Camarero");
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
    // Marking a table's lines fails while no error has been logged: only a run that rolls back
    // before it writes the error row gets through on its second attempt.
    void rechazaMarcaSinErrores()
    {
        rehusa("UPDATE", QStringLiteral("TiraAbierta"),
            QStringLiteral("(SELECT COUNT(*) FROM OperacionesErrores) = 0"),
            QStringLiteral("marca rechazada"));
    }
};

// A table printed twice keeps its number: both bills show it and the counter moves once.
TEST_P(ImprimePreticketTest, ATableIsNumberedOnceAndPrintedEachTime)
{
    linea("71", 1, 101, "8.50");
    linea("71", 2, 102, "7.90");
    const int antes = contador();

    Preticket p = cuenta("71");
    ASSERT_TRUE(ImprimePreticketEstandar(p).ok()) << avisos.join(u'|').toStdString();
    const int numero = antes;
    EXPECT_EQ(p.nNumeroTiquet, numero);
    EXPECT_EQ(nTiquetActual, numero);
    EXPECT_EQ(contador(), antes + 1);
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(numero);
    EXPECT_EQ(estado("71"), QStringList({ marca, marca }));
    ASSERT_EQ(trabajos().size(), 1) << avisos.join(u'|').toStdString();
    const QByteArray bill = trabajos().at(0);
    EXPECT_TRUE(bill.contains(QByteArray::number(numero))) << bill.toStdString();
    EXPECT_TRUE(bill.contains("Ensalada mixta")) << bill.toStdString();
    EXPECT_TRUE(bill.contains("16,40")) << bill.toStdString();
    EXPECT_TRUE(bill.contains("Gracias por su visita")) << bill.toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

    Preticket otra = cuenta("71");
    ASSERT_TRUE(ImprimePreticketEstandar(otra).ok());
    EXPECT_EQ(otra.nNumeroTiquet, numero);
    EXPECT_EQ(contador(), antes + 1);
    ASSERT_EQ(trabajos().size(), 2);
    EXPECT_TRUE(trabajos().at(1).contains(QByteArray::number(numero)));

    // An empty table numbers and sends nothing.
    Preticket vacia = cuenta("72");
    ASSERT_TRUE(ImprimePreticketEstandar(vacia).ok());
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(trabajos().size(), 2);
    EXPECT_EQ(errores(), 0);
}

// Another terminal books a line on the table between the numbering's commit and the pending
// slot: that line is on no bill, so it stays open with its own slot, off the printed total.
// The same for each roll bill that stores the pending slot.
TEST_P(ImprimePreticketTest, ALineBookedAfterTheNumberingStaysOpen)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        std::function<Status(const QString &)> imprime;
    };
    const Caso casos[] = {
        { "the standard bill", "71",
            [&](const QString &mesa) {
                Preticket p;
                test::cuentaDeVenta(p, mesa);
                return ImprimePreticketEstandar(p);
            } },
        { "the compressed bill", "72",
            [&](const QString &mesa) {
                PreticketComprimido p;
                test::cuentaDeVenta(p, mesa);
                return ImprimePreTicket(p);
            } },
        { "the older bill", "73",
            [&](const QString &mesa) {
                PreticketAntiguo p;
                test::cuentaDeVenta(p, mesa);
                return ImprimePreticketAntiguo(p);
            } },
        { "a part of the split bill", "74",
            [&](const QString &mesa) {
                ReciboTexto p;
                test::cuentaDeVenta(p, mesa);
                return ImprimeDivision(p, Importe::fromUnits(164000));
            } },
        { "the narrow payment-only ticket", "75",
            [&](const QString &mesa) {
                ReciboTexto p;
                test::cuentaDeVenta(p, mesa);
                return ImprimeTicketSoloPagoMicros(p);
            } },
    };
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        linea(c.mesa, 1, 101, "8.50");
        linea(c.mesa, 2, 102, "7.90");
        bool reservada = false;
        GanchoTrasNumerar() = [&] {
            reservada
                = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                            "Secuencia, Comensales, Categoria, Codigo, Unidades, "
                                            "Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, "
                                            "Imp0, Fp0) VALUES (1, ?, 3, 2, 1, 103, 1, 4.10, "
                                            "'Abierta', 0, 0, 7, 'EUR', 0, 0)"),
                          { mesa })
                      .ok();
        };
        const int numero = contador();
        const int antes = int(trabajos().size());
        const Status st = c.imprime(mesa);
        GanchoTrasNumerar() = {};
        ASSERT_TRUE(st.ok()) << st.error().toStdString() << avisos.join(u'|').toStdString();
        ASSERT_TRUE(reservada);
        const QString pendiente = QStringLiteral("%1/Pendiente/4/1").arg(numero);
        EXPECT_EQ(test::marcasMesa(db(), 1, mesa, "N_Tiquet, Edo, Camarero, Fp0"),
            QStringList({ pendiente, pendiente, QStringLiteral("0/Abierta/7/0") }));
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), antes + 1);
        EXPECT_FALSE(t.last().contains("20,50")) << t.last().toStdString();
    }
}

// A failure once is logged and the bill starts again from nothing: one number taken, the bill
// printed, nobody told.
TEST_P(ImprimePreticketTest, AFailureOnceIsLoggedAndTheBillStartsAgain)
{
    linea("71", 1, 101, "8.50");
    linea("71", 2, 102, "7.90");
    rechazaMarcaSinErrores();
    const int antes = contador();

    Preticket p = cuenta("71");
    const Status st = ImprimePreticketEstandar(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(errores(), 1);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Descripcion FROM OperacionesErrores"))
                    ->toString()
                    .contains(QStringLiteral("marca rechazada")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // The first attempt's number went back with its transaction.
    EXPECT_EQ(p.nNumeroTiquet, antes);
    EXPECT_EQ(contador(), antes + 1);
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(antes);
    EXPECT_EQ(estado("71"), QStringList({ marca, marca }));
    ASSERT_EQ(trabajos().size(), 1);
    EXPECT_TRUE(trabajos().at(0).contains(QByteArray::number(antes)));
    EXPECT_TRUE(trabajos().at(0).contains("16,40"));
}

// A numbering that fails is logged and tried again; failing twice it is told, nothing is sent
// and the table stays open.
TEST_P(ImprimePreticketTest, ASecondFailureEndsTheBillWithANotice)
{
    linea("71", 1, 101, "8.50");
    Preticket p = cuenta("71", 77); // no counters for department 77
    const Status st = ImprimePreticketEstandar(p);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(errores(), 2);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).startsWith(
        QStringLiteral("Error: No se ha podido imprimir la cuenta de la mesa 71: ")))
        << avisos.at(0).toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(estado("71"), QStringList({ QStringLiteral("0/Abierta/1") }));
}

// A bill of several groups reads the table's products once: as many round trips as a bill of
// one group, the hidden product left out and the highlighted one printed large as before.
TEST_P(ImprimePreticketTest, ABillOfSeveralGroupsReadsItsProductsOnce)
{
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Productos SET NoImprimir = 1 WHERE "
                                         "IdCategoria = 1 AND IdProducto = 103"))
                    .ok());
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Productos SET ResaltaTicket = 1 WHERE "
                                         "IdCategoria = 1 AND IdProducto = 104"))
                    .ok());
    for (const char *mesa : { "80", "82" })
        for (int s = 1; s <= 6; ++s)
            linea(mesa, s, 100 + s, "1.10");
    for (const char *mesa : { "79", "81" })
        linea(mesa, 1, 101, "1.10");
    const auto viajes = [&](const char *mesa) {
        const qint64 antes = db().roundTrips();
        Preticket p = cuenta(mesa);
        const Status st = ImprimePreticketEstandar(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return db().roundTrips() - antes;
    };
    test::esperaLosMismosViajes(viajes);

    ASSERT_EQ(trabajos().size(), 4);
    const QByteArray bill = trabajos().at(3);
    for (const char *nombre : { "Ensalada mixta", "Croquetas caseras", "Pimientos de Padr",
             "Gazpacho andaluz", "Calamares a la romana" })
        EXPECT_TRUE(bill.contains(nombre)) << nombre << "\n" << bill.toStdString();
    EXPECT_FALSE(bill.contains("Jam")) << bill.toStdString();
    const auto grande = printing::TrabajoTexto::size(33);
    ASSERT_TRUE(grande.ok());
    EXPECT_TRUE(bill.contains(*grande + "1 Pimientos de Padr")) << bill.toStdString();
}

// Each part of a table split into equal parts shows the share of the table's discount the split
// kept for it in the roll bills, as included in its rows ("Descuento incluido", unsigned), so that
// the shares printed add up to the table's discount (11,00 in three: 3,67 + 3,67 + 3,66, not 3,67
// three times); the part's amount is not discounted again, so the printed parts add up to what
// the table is charged.
TEST_P(ImprimePreticketTest, SplitPartsShowTheirShareOfTheDiscount)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> lineas;
        int dto;
        int partes;
    };
    const Caso casos[] = {
        { "110,00 less 10 % in 3", { "110.00" }, 10, 3 },
        { "30,00 less 10 % in 3", { "29.70", "0.10", "0.20" }, 10, 3 },
        { "68,50 less 15 % in 4", { "68.50" }, 15, 4 },
        { "0,10 + 0,20 less 10 % in 2", { "0.10", "0.20" }, 10, 2 },
        { "33,33 without discount in 3", { "33.33" }, 0, 3 },
    };
    const std::function<Status(const QString &)> maquetas[] = {
        [&](const QString &mesa) {
            Preticket p;
            test::cuentaDeVenta(p, mesa);
            return ImprimePreticketEstandar(p);
        },
        [&](const QString &mesa) {
            PreticketComprimido p;
            test::cuentaDeVenta(p, mesa);
            return ImprimePreTicket(p);
        },
    };
    // The amount a printed line ends with, and whether a line of `texto` was found.
    const auto importeDe = [](const QByteArray &bill, const char *texto) -> std::optional<Importe> {
        for (const QByteArray &l : bill.split('\n'))
            if (l.contains(texto)) {
                // Rows end with the code page conversion's NUL.
                const QList<QByteArray> partes
                    = QByteArray(l).replace('\0', QByteArray()).simplified().split(' ');
                auto i = Importe::fromText(QString::fromLatin1(partes.last()));
                EXPECT_TRUE(i.ok()) << l.toStdString();
                return i.valueOr(Importe());
            }
        return std::nullopt;
    };
    for (size_t m = 0; m < std::size(maquetas); ++m) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(m == 0 ? "standard: " : "compressed: ") + c.nombre);
            sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Escote"));
            int s = 0;
            for (const char *i : c.lineas)
                linea("71", ++s, 101, i);
            sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1").arg(c.dto));
            charging::EntradaDivision e;
            e.departamento = 1;
            e.mesa = QStringLiteral("71");
            e.partes = c.partes;
            e.camarero = 4;
            e.comensales = QStringLiteral("2");
            e.moneda = QStringLiteral("EUR");
            e.articulo = { 9, 990 };
            auto d = charging::IniciaDivision(db(), e);
            ASSERT_TRUE(d.ok()) << d.error().toStdString();
            EXPECT_EQ(d->descuento.isZero(), c.dto == 0);
            Importe suma, descuentos;
            for (int i = 1; i <= c.partes; ++i) {
                const QString codigo = d->codigos.value(i - 1);
                const int antes = int(trabajos().size());
                const Status st = maquetas[m](codigo);
                ASSERT_TRUE(st.ok()) << st.error().toStdString();
                ASSERT_EQ(trabajos().size(), antes + 1) << avisos.join(u'|').toStdString();
                const QByteArray bill = trabajos().last();
                const auto parte = importeDe(bill, "Parte de cuenta");
                ASSERT_TRUE(parte) << bill.toStdString();
                suma += *parte;
                EXPECT_FALSE(bill.contains("Descuento   ")) << bill.toStdString();
                const auto dto = importeDe(bill, "Descuento incluido");
                const Importe esperado = d->repartos.at(size_t(i - 1)).descuento;
                if (esperado.isZero()) {
                    EXPECT_FALSE(dto) << bill.toStdString();
                } else {
                    ASSERT_TRUE(dto) << bill.toStdString();
                    EXPECT_EQ(*dto, esperado) << bill.toStdString();
                    descuentos += *dto;
                }
            }
            EXPECT_EQ(suma, d->cobro);
            EXPECT_EQ(descuentos, d->descuento);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(ImprimePreticketTest);

} // namespace
