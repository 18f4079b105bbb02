// Options chosen in the options dialog on the demo restaurant, where options are booked as lines
// under their dish: each keeps its caption and its own price, shows on the lines grid, is
// billed and goes to the kitchen under its dish; the kitchen gets each dish once.
#include "sales/dialogs/frmAtrib.h"
#include "sales/fKUZ.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/PantallaDemo.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QSize>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class OpcionesDemo : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(Param.lMuestraAtributosGrid, QStringLiteral("1"));
        test::parametrosReserva();
        lPreguntaPosicionPlato = false;
        v = test::abrePantallaDemo(kMesa);
    }
    void TearDown() override
    {
        Forms::unload<sales::frmAtrib>();
        Forms::unload<sales::fKUZ>();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // A tap on the product key captioned `producto`, on whichever tab holds it.
    bool tocaProducto(const QString &producto)
    {
        for (int p = 0; p < v->lBotonp.count(); ++p) {
            if (v->lBotonp(p)->text().isEmpty())
                continue;
            QTest::mousePress(v->lBotonp(p), Qt::LeftButton);
            for (int i = 0; i < v->lBoton.count(); ++i) {
                if (v->lBoton(i)->text() == producto) {
                    QTest::mousePress(v->lBoton(i), Qt::LeftButton);
                    return true;
                }
            }
        }
        return false;
    }

    // The options dialog taps the options captioned `opciones` and accepts; any other dialog
    // is noted and closed.
    void eligeOpciones(const QStringList &opciones, const QString &captura = {})
    {
        Modal::script([this, opciones, captura](QDialog &d) {
            auto *a = qobject_cast<sales::frmAtrib *>(&d);
            if (!a) {
                avisos << test::textoDialogo(d);
                d.reject();
                return;
            }
            a->show();
            QCoreApplication::processEvents();
            if (!captura.isEmpty()) {
                EXPECT_TRUE(test::guardaEnPantalla(*a, captura));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *a, captura + QStringLiteral("-1920"), QSize(1920, 1080)));
            }
            for (const QString &o : opciones) {
                bool tocada = false;
                for (int i = 0; i < a->lBoton.count() && !tocada; ++i) {
                    if (a->lBoton(i)->text() == o) {
                        QTest::mouseClick(a->lBoton(i), Qt::LeftButton);
                        tocada = true;
                    }
                }
                EXPECT_TRUE(tocada) << o.toStdString();
            }
            QTest::mouseClick(a->bAceptar2, Qt::LeftButton);
        });
    }

    // "Desc|Categoria|Codigo|Unidades|Importe|hangs from the line before" of the table's lines.
    QStringList lineas()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT \"Desc\", Categoria, Codigo, Unidades, Importe, "
                                           "ID_Origen, ID FROM TiraAbierta WHERE Departamento = 1 "
                                           "AND Mesa = ? ORDER BY Secuencia"),
            { kMesa });
        EXPECT_TRUE(r.ok());
        qlonglong plato = 0;
        for (const QSqlRecord &f : *r) {
            const auto importe = Importe::fromVariant(f.value(4), Importe());
            const qlonglong origen = f.value(5).toLongLong();
            out << QStringList { f.value(0).toString(), f.value(1).toString(),
                f.value(2).toString(), QString::number(f.value(3).toDouble()),
                importe.ok() ? importe->toString(2) : QStringLiteral("?"),
                origen == 0 ? QStringLiteral("-") : QString::number(origen == plato) }
                       .join(u'|');
            if (origen == 0)
                plato = f.value(6).toLongLong();
        }
        return out;
    }
    // What the lines grid shows, row by row.
    QStringList rejilla()
    {
        QStringList out;
        auto *m = v->dxDBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!v->dxDBGrid1->isColumnHidden(c))
                    celdas << m->index(r, c).data().toString().trimmed();
            out << celdas.join(u'|');
        }
        return out;
    }
    QList<QByteArray> trabajos(const char *impresora)
    {
        return test::trabajosEnCola(carpeta.filePath(QString::fromUtf8(impresora)));
    }
    // The jobs of `impresora` from the `desde`-th on, one after the other.
    QByteArray juntos(const char *impresora, qsizetype desde = 0)
    {
        QByteArray out;
        for (const QByteArray &b : trabajos(impresora).mid(desde))
            out += b;
        return out;
    }

    const QString kMesa = QStringLiteral("21");
    sales::fKUZ *v = nullptr;
};

// Entrecot with "Al punto" and "Salsa pimienta" (1,20), and the house burger with "Con queso"
// (1,00): each option is a line of its own under its dish, with its caption and its price, on
// the grid and on the bill; the kitchen ticket prints each dish once with its options under
// it, and the whole order goes to the pass.
TEST_P(OpcionesDemo, ChosenOptionsAreBookedPricedBilledAndSentUnderTheirDish)
{
    eligeOpciones({ QStringLiteral("Al punto"), QStringLiteral("Salsa pimienta") },
        QStringLiteral("frmAtrib-demo-entrecot"));
    ASSERT_TRUE(tocaProducto(QStringLiteral("Entrecot de ternera")));
    eligeOpciones({ QStringLiteral("Con queso") });
    ASSERT_TRUE(tocaProducto(QStringLiteral("Hamburguesa de la casa")));
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));

    const QStringList filas = lineas();
    ASSERT_EQ(filas.size(), 5) << t(filas.join(u'#'));
    EXPECT_TRUE(filas[0].contains(QStringLiteral("|2|201|1|21,50|-"))) << t(filas[0]);
    EXPECT_EQ(t(filas[1]), "*Al punto*|0|0|1|0,00|1");
    EXPECT_EQ(t(filas[2]), "*Salsa pimienta*|0|0|1|1,20|1");
    EXPECT_TRUE(filas[3].contains(QStringLiteral("|2|205|1|13,90|-"))) << t(filas[3]);
    EXPECT_EQ(t(filas[4]), "*Con queso*|0|0|1|1,00|1");

    const QString grid = rejilla().join(u'#');
    for (const char *visto : { "*Al punto*", "*Salsa pimienta*", "1,20", "*Con queso*", "1,00" })
        EXPECT_TRUE(grid.contains(QString::fromUtf8(visto))) << visto << ": " << t(grid);
    EXPECT_FALSE(grid.contains(QStringLiteral("**"))) << t(grid);
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-opciones-demo")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*v, QStringLiteral("fKUZ-opciones-demo-1920"), QSize(1920, 1080)));

    // The bill: every option on its own line at its price, in the total.
    QTest::mouseClick(v->bImprimir, Qt::LeftButton);
    const auto cuentas = trabajos("Impresora Tickets");
    ASSERT_EQ(cuentas.size(), 1) << t(avisos.join(u'|'));
    const QByteArray cuenta = cuentas[0];
    for (const char *linea : { "*Al punto*", "*Salsa pimienta*", "*Con queso*" })
        EXPECT_EQ(cuenta.count(linea), 1) << linea << "\n" << cuenta.toStdString();
    EXPECT_FALSE(cuenta.contains(" ** ")) << cuenta.toStdString();
    EXPECT_TRUE(cuenta.contains("1,20")) << cuenta.toStdString();
    EXPECT_TRUE(cuenta.contains("37,60")) << "21,50 + 1,20 + 13,90 + 1,00\n"
                                          << cuenta.toStdString();

    // The kitchen: one ticket, each dish once with its options after it; the pass gets the
    // whole order.
    avisos.clear();
    QTest::mouseClick(v->bCocina, Qt::LeftButton);
    const auto cocina = trabajos("Impresora Cocina");
    ASSERT_EQ(cocina.size(), 1) << t(avisos.join(u'|'));
    const QByteArray comanda = cocina[0];
    EXPECT_EQ(comanda.count("Entrecot de ternera"), 1) << comanda.toStdString();
    const qsizetype entrecot = comanda.indexOf("Entrecot de ternera");
    const qsizetype punto = comanda.indexOf("Al punto");
    const qsizetype salsa = comanda.indexOf("Salsa pimienta");
    const qsizetype hamburguesa = comanda.indexOf("Hamburguesa de la casa");
    const qsizetype queso = comanda.indexOf("Con queso");
    EXPECT_TRUE(entrecot >= 0 && entrecot < punto && punto < salsa && salsa < hamburguesa
        && hamburguesa < queso)
        << comanda.toStdString();
    const auto pase = trabajos("Impresora Pase");
    ASSERT_EQ(pase.size(), 1);
    EXPECT_EQ(pase[0].count("Entrecot de ternera"), 1) << pase[0].toStdString();
}

// The demo as it stood, its whole order going to the kitchen's own printer: a send prints each
// dish once on each printer. The kitchen gets the entrecot once (its kitchen ticket) and the
// cheesecake once (the whole order's ticket adds only what no kitchen ticket of that printer
// carries); the pastry printer gets the cheesecake.
TEST_P(OpcionesDemo, ASendPrintsEachDishOnceOnEachPrinter)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo1 = 'Impresora Cocina' WHERE "
                       "IdDepartamento = 1"));
    eligeOpciones({ QStringLiteral("Muy hecho") });
    ASSERT_TRUE(tocaProducto(QStringLiteral("Entrecot de ternera")));
    ASSERT_TRUE(tocaProducto(QStringLiteral("Tarta de queso")));
    QTest::mouseClick(v->bCocina, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()
        || avisos == QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada") })
        << t(avisos.join(u'|'));
    const QByteArray cocina = juntos("Impresora Cocina");
    EXPECT_EQ(cocina.count("Entrecot de ternera"), 1) << cocina.toStdString();
    EXPECT_EQ(cocina.count("Muy hecho"), 1) << cocina.toStdString();
    EXPECT_EQ(cocina.count("Tarta de queso"), 1) << cocina.toStdString();
    const QByteArray postres = juntos("Impresora Postres");
    EXPECT_EQ(postres.count("Tarta de queso"), 1) << postres.toStdString();
    EXPECT_EQ(postres.count("Entrecot de ternera"), 0) << postres.toStdString();
}

// The one-colour and the grouped tickets follow the same rule, with the whole order on the
// kitchen's own printer: the entrecot and the cheesecake once each in the kitchen, the
// cheesecake once on the pastry printer.
TEST_P(OpcionesDemo, TheOneColourAndTheGroupedTicketsPrintEachDishOnceOnEachPrinter)
{
    struct Rejilla
    {
        ~Rejilla() { Param.lMuestraAtributosGrid = QStringLiteral("1"); }
    } vuelve;
    for (const bool unColor : { true, false }) {
        SCOPED_TRACE(unColor ? "one colour" : "grouped");
        Param.lMuestraAtributosGrid = unColor ? QStringLiteral("1") : QStringLiteral("0");
        sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo1 = 'Impresora Cocina', "
                           "ImpComanda1Color = %1 WHERE IdDepartamento = 1")
                .arg(unColor ? 1 : 0));
        const qsizetype antesCocina = trabajos("Impresora Cocina").size();
        const qsizetype antesPostres = trabajos("Impresora Postres").size();
        avisos.clear();
        eligeOpciones({});
        ASSERT_TRUE(tocaProducto(QStringLiteral("Entrecot de ternera")));
        ASSERT_TRUE(tocaProducto(QStringLiteral("Tarta de queso")));
        QTest::mouseClick(v->bCocina, Qt::LeftButton);
        EXPECT_TRUE(avisos.isEmpty()
            || avisos == QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada") })
            << t(avisos.join(u'|'));
        const QByteArray cocina = juntos("Impresora Cocina", antesCocina);
        EXPECT_EQ(cocina.count("Entrecot de ternera"), 1) << cocina.toStdString();
        EXPECT_EQ(cocina.count("Tarta de queso"), 1) << cocina.toStdString();
        const QByteArray postres = juntos("Impresora Postres", antesPostres);
        EXPECT_EQ(postres.count("Tarta de queso"), 1) << postres.toStdString();
        EXPECT_EQ(postres.count("Entrecot de ternera"), 0) << postres.toStdString();
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '%1'")
                .arg(kMesa));
        v->LeeMesas();
    }
}

// A terminal that keeps options as text on the dish's line charges their prices on it: the
// entrecot with "Salsa pimienta" chosen before "Al punto" costs 21,50 + 1,20.
TEST_P(OpcionesDemo, OptionsAsTextAddTheirPricesToTheDish)
{
    struct Rejilla
    {
        ~Rejilla() { Param.lMuestraAtributosGrid = QStringLiteral("1"); }
    } vuelve;
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    eligeOpciones({ QStringLiteral("Salsa pimienta"), QStringLiteral("Al punto") });
    ASSERT_TRUE(tocaProducto(QStringLiteral("Entrecot de ternera")));
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    auto r = db().first(QStringLiteral("SELECT Atributo, Importe FROM TiraAbierta WHERE "
                                       "Departamento = 1 AND Mesa = ?"),
        { kMesa });
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(t((*r)->value(0).toString()), "Salsa pimienta\r\nAl punto\r\n");
    EXPECT_EQ(
        Importe::fromVariant((*r)->value(1), Importe())->toString(2), QStringLiteral("22,70"));
}

KUZ_INSTANTIATE_DB_TEST(OpcionesDemo);

} // namespace
