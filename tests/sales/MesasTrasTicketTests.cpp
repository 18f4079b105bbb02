// The sales screen's open tables after a food-and-drink ticket closed by a handheld on the demo
// restaurant: read again when the screen is the window in front, left as they were when
// another window is.
#include "sales/fKUZ.h"

#include "charging/cierre/CierreMesaCobro.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace mesas_tras_ticket_tests {

class MesasTrasTicket : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosPantallaVentas();
        Param.lTavon = QStringLiteral("0");
        // The restaurant prints the food-and-drink ticket; tables 20 and 21 wait with a dish.
        sql(QStringLiteral(
            "UPDATE Departamentos SET ImprimeTicketDesglosado = 1 WHERE IdDepartamento = 1;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Fecha, "
            "Hora) VALUES (1, '20', 1, 1, 1, 101, 1, 8.50, 0, 'Abierta', 'A', 'N', 1, "
            "'2026-12-30', '21:05:00'), (1, '21', 1, 1, 1, 101, 1, 8.50, 0, 'Abierta', 'A', "
            "'N', 1, '2026-12-30', '21:06:00')"));
        v = Forms::get<sales::fKUZ>();
        v->setWindowState(Qt::WindowNoState);
        v->lCarga = true;
        v->show();
        v->resize(1024, 768);
        v->activate();
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cTurno->setCaption(QStringLiteral("1"));
        v->cComensales->setCaption(QStringLiteral("4"));
        v->cMesa->setCaption(QStringLiteral("3"));
        v->LeeMesas();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // The tables the screen's list holds, in its order.
    QStringList lista() const
    {
        QStringList out;
        for (int i = 0; i < v->Data2->rowCount(); ++i)
            out << v->Data2->value(i, QStringLiteral("Mesa")).toString().trimmed();
        return out;
    }
    // Table `mesa` charged in cash from a handheld, its one dish of 8,50.
    void cobraDesdeHandheld(const char *mesa)
    {
        charging::PagosHandheld p;
        for (auto &slot : p)
            slot = { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
        p[0] = { QStringLiteral("1"), QStringLiteral("8.50"), {}, {} };
        int comensales = 1;
        Importe total = *Importe::fromText(QStringLiteral("8.50")), dto;
        QStringList dichos;
        EXPECT_TRUE(
            charging::CierraMesaCobro(1, 1, QString::fromLatin1(mesa), comensales, total, dto, p,
                {}, [&dichos](const QString &m, const QString &ti) { dichos << ti + u'|' + m; }))
            << t(dichos.join(u'\n'));
    }
    static void alFrente(QWidget *w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    sales::fKUZ *v = nullptr;
};

// Another window in front: the closed table 20 stays on the screen's list until the screen
// reads it. The sales screen in front: closing table 21 reads the list again, without 20 and
// 21, and the screen stays on its table 3 with its lines.
TEST_P(MesasTrasTicket, TheListIsReadAgainWhenTheSalesScreenIsInFront)
{
    const QStringList antes = lista();
    ASSERT_TRUE(antes.contains(QStringLiteral("20")) && antes.contains(QStringLiteral("21")))
        << t(antes.join(u' '));

    QDialog otra;
    otra.setObjectName(QStringLiteral("frmOtra"));
    otra.show();
    alFrente(&otra);
    cobraDesdeHandheld("20");
    EXPECT_EQ(lista(), antes);
    otra.hide();

    alFrente(v);
    ASSERT_EQ(QApplication::activeWindow(), v);
    cobraDesdeHandheld("21");
    QStringList despues = antes;
    despues.removeAll(QStringLiteral("20"));
    despues.removeAll(QStringLiteral("21"));
    EXPECT_EQ(lista(), despues);
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("3"));
    EXPECT_FALSE(v->Data3->isEmpty());
    const auto tickets
        = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    EXPECT_EQ(tickets.size(), 2);
}

KUZ_INSTANTIATE_DB_TEST(MesasTrasTicket);

} // namespace mesas_tras_ticket_tests
