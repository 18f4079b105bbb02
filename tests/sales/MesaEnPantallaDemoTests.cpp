// The table in use on the demo restaurant's sales screen as the waiter sees it: its boxes while
// the table transfer is open, after a charge, and the open-tables list after a line transfer.
#include "charging/frmCob2.h"
#include "dialogs/Avisos.h"
#include "plans/FrmPlaV.h"
#include "plans/SuperficiePlano.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/fKUZ.h"
#include "sales/transfer/frmTrLin.h"
#include "sales/transfer/frmTrasp.h"

#include "platform/core/Importe.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/AjustePantalla.h"
#include "support/Dialogos.h"
#include "support/PantallaDemoMesa.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSize>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// Table 40: two dishes for 3.
const QString kMesa40 = QStringLiteral(
    "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('40', '41');"
    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
    "Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto, nMesaOrden) VALUES "
    "(1, '40', 1, 3, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, 0, 40), "
    "(1, '40', 2, 3, 11, 1105, 1, 13.49, 0, 'Abierta', 'A', 'N', 1, 0, 40)");

class MesaEnPantallaDemo : public test::PantallaDemoMesa
{
protected:
    void SetUp() override
    {
        PantallaDemoMesa::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        abreMesa(kMesa40);
    }

    // The drawn table of the plan whose code is `mesa`, if the plan shows it.
    static QWidget *mesaDelPlano(plans::FrmPlaV &plano, const QString &mesa)
    {
        for (int i = 1; i < 1000; ++i) {
            if (plano.Picture1->tiene(i) && plano.Picture1->nMesa(i)->caption() == mesa)
                return plano.Picture1->Image1(i);
        }
        return nullptr;
    }
};

// "Ver" then "Traspaso" on table 40: the destination is chosen on the restaurant's floor plan
// (a table touched, or the plan closed untouched) while the open-tables timer ticks; behind the
// dialog the sales screen still shows table 40 and its 3 covers.
TEST_P(MesaEnPantallaDemo, TheTableAndItsCoversStayBehindTheTableTransfer)
{
    const struct
    {
        const char *nombre;
        std::optional<QString> eligeEnPlano;
        const char *destino;
    } casos[] = {
        { "la mesa 12 del plano", QStringLiteral("12"), "12" },
        { "el plano cerrado", std::nullopt, "" },
    };
    bool primera = true;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList dialogos;
        QStringList detras;
        QString destino;
        Modal::script([&](QDialog &d) {
            dialogos << d.objectName();
            if (auto *m = qobject_cast<sales::frmMesa *>(&d)) {
                m->show();
                toca(m->bTraspaso);
                return;
            }
            if (auto *plano = qobject_cast<plans::FrmPlaV *>(&d)) {
                plano->show();
                QCoreApplication::processEvents();
                QWidget *mesa = c.eligeEnPlano ? mesaDelPlano(*plano, *c.eligeEnPlano) : nullptr;
                if (c.eligeEnPlano) {
                    EXPECT_NE(mesa, nullptr);
                }
                if (mesa)
                    QTest::mouseClick(mesa, Qt::LeftButton);
                else
                    toca(plano->Command8);
                return;
            }
            if (auto *trasp = qobject_cast<sales::frmTrasp *>(&d)) {
                trasp->show();
                QCoreApplication::processEvents();
                toca(trasp->bNum);
                QCoreApplication::processEvents();
                detras << v->cMesa->caption() + u'/' + v->cComensales->caption();
                v->Timer1->tick();
                detras << v->cMesa->caption() + u'/' + v->cComensales->caption();
                destino = trasp->cMesa2->text();
                if (primera) {
                    EXPECT_TRUE(test::guardaEnPantalla(*trasp, QStringLiteral("frmTrasp-destino")));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *trasp, QStringLiteral("frmTrasp-destino-1920"), QSize(1920, 1080)));
                    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-traspaso")));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *v, QStringLiteral("fKUZ-traspaso-1920"), QSize(1920, 1080)));
                    primera = false;
                }
                toca(trasp->bCancelar);
                return;
            }
            d.reject();
        });
        QTest::mouseClick(v->bVerMesa, Qt::LeftButton);
        EXPECT_EQ(t(dialogos.join(u' ')), "frmMesa frmTrasp FrmPlaV");
        EXPECT_EQ(t(destino), c.destino);
        EXPECT_EQ(t(detras.join(u' ')), "40/3 40/3");
        EXPECT_EQ(t(v->cMesa->caption()), "40");
        EXPECT_EQ(t(v->cComensales->caption()), "3");
    }
}

// Table 40's second dish moved to table 41 with "Traspaso": the open-tables list then shows
// every department's tables, more than it has room for, and still shows each column whole
// beside its scroll bar: table codes, states and covers, with headings that can be read.
TEST_P(MesaEnPantallaDemo, TheOpenTablesListKeepsEveryColumnWholeBesideItsScrollBar)
{
    Param.lTrasLin = QStringLiteral("0");
    ASSERT_TRUE(v->Data1->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("Secuencia")).toInt() == 2; }));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        if (auto *trlin = qobject_cast<sales::frmTrLin *>(&d)) {
            trlin->show();
            trlin->cMesa2->setText(QStringLiteral("41"));
            toca(trlin->bAceptar);
            return;
        }
        // The move's question, answered yes.
        if (auto *pregunta = qobject_cast<dialogs::frmMsgBox *>(&d))
            toca(pregunta->bAceptar);
        else
            d.reject();
    });
    QTest::mouseClick(v->bTraspasoL, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(t(dialogos.first()), "frmTrLin");
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = '41'"))
                  ->toInt(),
        1);

    const BoundGrid *g = v->dxDBGrid2;
    QStringList mesas;
    for (int fila = 0; fila < v->Data2->rowCount(); ++fila)
        mesas << v->Data2->value(fila, QStringLiteral("Mesa")).toString();
    // The Bar's tab shows among Restaurante's tables, as every department's does.
    EXPECT_TRUE(mesas.contains(QStringLiteral("B1"))) << t(mesas.join(u' '));
    EXPECT_TRUE(mesas.contains(QStringLiteral("41"))) << t(mesas.join(u' '));
    // The list marks the table still on screen, not its first row (another department's).
    EXPECT_NE(t(mesas.first()), "40");
    EXPECT_EQ(t(v->cMesa->caption()), "40");
    const QModelIndexList marcadas = g->selectionModel()->selectedRows();
    ASSERT_EQ(marcadas.size(), 1);
    const int marcada = marcadas.first().row();
    EXPECT_EQ(t(v->Data2->value(marcada, QStringLiteral("Mesa")).toString() + u'/'
                  + v->Data2->value(marcada, QStringLiteral("Departamento")).toString()),
        "40/1");
    EXPECT_EQ(v->Data2->currentRow(), marcada);
    ASSERT_TRUE(g->verticalScrollBar()->isVisible());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-mesas-todas")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*v, QStringLiteral("fKUZ-mesas-todas-1920"), QSize(1920, 1080)));
    for (int c = 1; c < g->columns(); ++c) {
        SCOPED_TRACE(g->column(c).caption.toStdString());
        EXPECT_GE(g->columnWidth(c), g->columnContentWidth(c));
        EXPECT_TRUE(test::encabezadoEntero(*g, c)) << g->columnWidth(c);
        const QVariant fuente = g->model()->headerData(c, Qt::Horizontal, Qt::FontRole);
        if (fuente.isValid()) {
            EXPECT_GE(fuente.value<QFont>().pointSizeF(), 7.0);
        }
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width());
    }
}

// Table 40 charged from the screen, with "Cobrar" and Aceptar or with the "Efectivo" key: the
// screen then holds no table and no covers, and the open-tables timer brings neither back.
TEST_P(MesaEnPantallaDemo, AChargeLeavesTheScreenWithNoTableAndNoCovers)
{
    Param.lActivaCajonCashlogy = 0;
    Param.lBtnCobroEfectivo = 1;
    const struct
    {
        const char *nombre;
        bool efectivo;
    } casos[] = { { "Cobrar", false }, { "Efectivo", true } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(kMesa40);
        v->cMesa->setCaption(QStringLiteral("40"));
        v->LeeMesas();
        v->RefrescaLineas();
        ASSERT_EQ(t(v->cComensales->caption()), "3");
        QStringList dialogos;
        Modal::script([&](QDialog &d) {
            if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
                cobro->show();
                cobro->desglose.filas[0].codigo = QStringLiteral("1");
                cobro->desglose.filas[0].importe = cobro->desglose.total;
                toca(cobro->bAceptar);
                return;
            }
            dialogos << test::textoDialogo(d);
            d.reject();
        });
        toca(c.efectivo ? v->bCobroEfectivo : v->bCobro);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
        ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                             "Departamento = 1 AND Mesa = '40'"))
                      ->toInt(),
            0);
        EXPECT_EQ(t(v->cMesa->caption() + u'/' + v->cComensales->caption()), "/");
        v->Timer1->tick();
        QCoreApplication::processEvents();
        EXPECT_EQ(t(v->cMesa->caption() + u'/' + v->cComensales->caption()), "/");
        if (!c.efectivo) {
            EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-cobrada")));
            EXPECT_TRUE(
                test::guardaEnPantalla(*v, QStringLiteral("fKUZ-cobrada-1920"), QSize(1920, 1080)));
        }
    }
}

// "Bloquear" puts the table away: after the lock and the tap that lifts it, no table is on screen,
// so its boxes are empty and the total reads 0,00, not table 40's 29,99.
TEST_P(MesaEnPantallaDemo, TheLockLeavesNoTableAndANothingTotal)
{
    ASSERT_EQ(t(v->lTotal->text()), "29,99");
    Modal::script([](QDialog &d) { d.reject(); });
    toca(v->bBloqueo);
    QTest::mouseClick(v->fBloqueo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        t(QStringList { v->cMesa->caption(), v->cComensales->caption(), v->lTotal->text() }.join(
            u'/')),
        "//0,00");
    EXPECT_TRUE(v->Data1->isEmpty() || !v->dxDBGrid1->isVisible());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-bloqueo")));
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-bloqueo-1920"), QSize(1920, 1080)));
}

// Another terminal books a line on table 40 while its charge window is open: Aceptar is refused
// by the close, which stages the lines, as "Descuadre de Cobro", with nothing charged and the
// drawer shut; the window then shows the new total, and the rows typed for it charge the table
// and open the drawer, once.
TEST_P(MesaEnPantallaDemo, ALineBookedWhileTheChargeIsOpenIsRefusedAndShownThenCharged)
{
    Param.lActivaCajonCashlogy = 0;
    Param.lAbreCajon = QStringLiteral("1");
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    QStringList avisos;
    QStringList totales;
    QStringList cajon; // the drawer's openings logged, after each Aceptar
    const auto aperturas = [this] {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                   "Operacion = 'APERTURA CAJON'"))
            ->toString();
    };
    Modal::script([&](QDialog &d) {
        if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
            cobro->show();
            totales << cobro->lTotal->caption();
            cobro->desglose.filas[0].codigo = QStringLiteral("1");
            cobro->desglose.filas[0].importe = cobro->desglose.total;
            EXPECT_TRUE(otro->exec(QStringLiteral(
                                       "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                       "Comensales, Categoria, Codigo, Unidades, Importe, "
                                       "N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto, "
                                       "nMesaOrden) VALUES (1, '40', 3, 3, 11, 1101, 1, 1.00, 0, "
                                       "'Abierta', 'A', 'N', 1, 0, 40)"))
                            .ok());
            toca(cobro->bAceptar);
            cajon << aperturas();
            totales << cobro->lTotal->caption();
            cobro->desglose.filas[0].importe = cobro->desglose.total;
            toca(cobro->bAceptar);
            cajon << aperturas();
            return;
        }
        avisos << test::textoDialogo(d);
        d.reject();
    });
    toca(v->bCobro);
    QCoreApplication::processEvents();
    EXPECT_EQ(t(totales.join(u' ')), "29,99 30,99");
    EXPECT_EQ(t(cajon.join(u' ')), "0 1");
    EXPECT_EQ(t(avisos.join(u'|')),
        "Descuadre de Cobro: Otro terminal ha añadido una línea a la mesa 40 mientras se "
        "cobraba: la mesa suma ahora 30,99. Vuelva a cobrarla...");
    auto cobrado = db().query(QStringLiteral("SELECT COUNT(*), SUM(Unidades * Importe) FROM Tira "
                                             "WHERE Departamento = 1 AND Mesa = '40'"));
    ASSERT_TRUE(cobrado.ok()) << cobrado.error().toStdString();
    EXPECT_EQ(cobrado->at(0).value(0).toInt(), 3);
    EXPECT_EQ(
        t(Importe::fromVariant(cobrado->at(0).value(1), Importe()).value().toString(2)), "30,99");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                         "Departamento = 1 AND Mesa = '40'"))
                  ->toInt(),
        0);
}

KUZ_INSTANTIATE_DB_TEST(MesaEnPantallaDemo);

} // namespace
