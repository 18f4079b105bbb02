// The subscriber dialog: who opens it and which accept key shows, the list with its filters, the
// current subscriber's details, balance and movements, the offer code and the pickers.
#include "customers/AbonadosFixture.h"

#include "app/main/MenuAreas.h"
#include "app/startup/EnlacesApp.h"
#include "support/Pantallazo.h"

#include <QTest>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::customers;
using kuz::test::t;

namespace {

class ListaAbonados : public test::AbonadosTest
{
protected:
    void SetUp() override
    {
        AbonadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 3 has no DNI, 5 an empty one; 9 has no offer row and 10's offer is gone, so neither is
        // ever listed. 15's name and DNI hold the LIKE wildcards.
        sql(QStringLiteral(
            "INSERT INTO Abonados (IdAbonado, DNI, Nombre, Apellidos, Email, Telf, MenusTotal, "
            "TotalAcumulado) VALUES "
            "(7, '11122233A', 'Ana', 'Ruiz', 'ana@example.com', '600123456', 4, 12.5), "
            "(12, '4412X', 'Luis', NULL, NULL, '611000000', 0, 0), "
            "(3, NULL, 'Pedro', 'Sanz', '', '622000000', 0, 0), "
            "(5, '', 'Eva', '', '', '', 0, 0), "
            "(9, '9', 'Sin oferta', '', '', '', 0, 0), "
            "(10, '10', 'Oferta borrada', '', '', '', 0, 0), "
            "(15, '5%12', 'Mar_ta', '', '', '633000000', 0, 0);"
            "INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES "
            "(1, 7), (2, 12), (1, 3), (1, 5), (99, 10), (2, 15);"));
    }
};

TEST_P(ListaAbonados, EachOpenerShowsItsOwnAcceptKeyOnOneSpot)
{
    for (const bool desdeMenu : { true, false }) {
        SCOPED_TRACE(desdeMenu ? "MenuPrin" : "frmCob2");
        bool aceptar = false, aceptar2 = false;
        QRect sitio1, sitio2;
        QString combo;
        enAbonados = [&](frmAbonados &f) {
            aceptar = f.bAceptar->isVisible();
            aceptar2 = f.bAceptar2->isVisible();
            sitio1 = f.bAceptar->geometry();
            sitio2 = f.bAceptar2->geometry();
            combo = f.ComboOfertas->currentText();
            EXPECT_EQ(t(f.windowTitle()), "Consulta de Abonados");
            EXPECT_TRUE(f.ssFiltro(0)->isChecked());
            EXPECT_EQ(t(lista(f)), "3,5,7,12,15,1001");
            f.bCancelar2->press();
        };
        charging::frmCob2 cobro;
        if (desdeMenu)
            abreDesdeMenu();
        else
            abreDesdeCobro(cobro);
        EXPECT_EQ(aceptar, desdeMenu);
        EXPECT_EQ(aceptar2, !desdeMenu);
        EXPECT_EQ(sitio1, sitio2);
        // The first subscriber's offer replaces "< Sin Asignar >" at once.
        EXPECT_EQ(t(combo), "Oferta 10%");
        EXPECT_TRUE(cobro.TarjAbonado->text().isEmpty()); // nothing given back
    }
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// The main menu's "Clientes" under lBrakumel reaches this dialog through the area registered at
// start-up, with the menu as its caller.
TEST_P(ListaAbonados, TheMenusSubscriberWindowIsThisDialogOverTheMenu)
{
    registraVentanasMenu();
    platform::Form menu(QStringLiteral("MenuPrin"));
    bool aceptar = false;
    enAbonados = [&](frmAbonados &f) {
        aceptar = f.bAceptar->isVisible() && !f.bAceptar2->isVisible() && f.frm == &menu;
        f.bCancelar2->press();
    };
    app::AperturaArea a;
    a.frm = &menu;
    ASSERT_TRUE(app::abreVentanaArea(QStringLiteral("frmAbonados"), a));
    EXPECT_TRUE(aceptar);
}

// The text filter on the option chosen at the moment of typing; the number filter; each replaces
// the other's list.
TEST_P(ListaAbonados, TheFiltersListByNumberOrByTextAnywhereInTheColumn)
{
    struct Caso
    {
        int opcion; // -1: the number box
        const char *texto;
        const char *lista;
    };
    const Caso casos[] = {
        { 1, "12", "7,12,15,1001" },
        { 1, "", "5,7,12,15,1001" }, // a null DNI never matches, an empty one does
        { 0, "MAR", "15,1001" }, { 0, "_", "15" }, { 1, "%", "15" }, { 1, "\\", "" },
        { 2, "6001", "7,1001" }, { -1, "7", "7" }, { -1, "9", "" }, { -1, "", "3,5,7,12,15,1001" },
        { 0, "zz", "" }, { -1, "1001", "1001" }, { -1, "x1", "1001" }, // no number: the list stays
    };
    enAbonados = [&](frmAbonados &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.texto) + " in " + std::to_string(c.opcion));
            if (c.opcion < 0) {
                f.txtAbonado->setText(QString::fromUtf8(c.texto));
            } else {
                f.ssFiltro(c.opcion)->setChecked(true);
                f.cfiltro->setText(QString::fromUtf8(c.texto));
            }
            EXPECT_EQ(t(lista(f)), c.lista);
        }
        // Another option alone does not filter again: the next change of the text does.
        f.ssFiltro(0)->setChecked(true);
        f.cfiltro->setText(QStringLiteral("a"));
        EXPECT_EQ(t(lista(f)), "5,7,15,1001");
        f.ssFiltro(2)->setChecked(true);
        EXPECT_EQ(t(lista(f)), "5,7,15,1001");
        f.cfiltro->setText(QStringLiteral("62"));
        EXPECT_EQ(t(lista(f)), "3");
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// Subscriber 7's credits: 3,50 and 1,25 unspent (one expiring today), 2,00 expired yesterday,
// 10,00 spent. The balance counts the first two; the movements show the newest first and the
// spent one's date under "Utilizada".
TEST_P(ListaAbonados, TheCurrentSubscriberShowsDetailsBalanceAndMovements)
{
    sql(QStringLiteral(
        "INSERT INTO DetalleCargosAbonados (FK_IDABONADO, PUNTOS, FECHA, HORA, TICKET, "
        "IMPORTE_OPERACION, FK_DEPARTAMENTO, FECHA_CADUCIDAD, FECHA_UTILIZADA, UTILIZADA) VALUES "
        "(7, 0, '2026-09-20', '09:05:07', 31, 3.5, 1, '2026-12-20', NULL, 0), "
        "(7, 0, '2026-12-01', '21:40:00', 40, 1.25, 1, '2027-03-01', NULL, 0), "
        "(7, 0, '2026-09-19', '14:00:00', 30, 2, 1, '2026-12-19', NULL, 0), "
        "(7, 0, '2026-12-01', '08:15:30', 39, 10, 1, '2027-03-01', '2026-12-10', 1);"));
    QStringList vistos;
    auto detalles = [&](frmAbonados &f) {
        vistos << QStringList { f.txtDni->text(), f.txtNombre->text(), f.txtApellidos->text(),
            f.txtmovil->text(), f.txtemail->text(), f.txtCodOferta->text(),
            f.ComboOfertas->currentText(), f.txtActuales->text(), f.txtPuntos->text(),
            f.lbNomCliente->caption() }
                      .join(u'|');
    };
    QStringList movimientos;
    enAbonados = [&](frmAbonados &f) {
        f.txtAbonado->setText(QStringLiteral("7"));
        detalles(f);
        const auto *m = f.dxDBGrid3->gridModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c)
                celdas << m->data(m->index(r, c)).toString();
            movimientos << celdas.join(u'|');
        }
        // A filter that finds nobody leaves the last subscriber's details.
        f.txtAbonado->setText(QStringLiteral("8"));
        detalles(f);
        // Pedro's null DNI leaves Luis's in the box.
        f.txtAbonado->setText(QStringLiteral("12"));
        f.txtAbonado->setText(QStringLiteral("3"));
        detalles(f);
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    EXPECT_EQ(t(vistos.join(u'\n')),
        "11122233A|Ana|Ruiz|600123456|ana@example.com|1|Oferta 10%|4|4,75|Operaciones/Ventas: Ana\n"
        "11122233A|Ana|Ruiz|600123456|ana@example.com|1|Oferta 10%|4|4,75|Operaciones/Ventas: Ana\n"
        "4412X|Pedro|Sanz|622000000||1|Oferta 10%|0|0|Operaciones/Ventas: Pedro");
    EXPECT_EQ(t(movimientos.join(u'\n')),
        "|01/12/2026|21:40:00|40|1,25|01/03/2027\n"
        "10/12/2026|01/12/2026|08:15:30|39|10|01/03/2027\n"
        "|20/09/2026|09:05:07|31|3,5|20/12/2026\n"
        "|19/09/2026|14:00:00|30|2|19/12/2026");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

TEST_P(ListaAbonados, TheOfferCodeShowsItsDescriptionAndAPickedItemGivesItsCode)
{
    sql(QStringLiteral("INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje, DESCRIPCION) "
                       "VALUES (3, 5, 'Oferta - verano');"));
    QStringList vistos;
    enAbonados = [&](frmAbonados &f) {
        auto mira
            = [&] { vistos << f.txtCodOferta->text() + u'|' + f.ComboOfertas->currentText(); };
        f.b_Alta->setValue(true); // fills the list
        f.txtCodOferta->setText(QStringLiteral("2"));
        mira();
        f.txtCodOferta->setText(QStringLiteral("77")); // no such offer: the text stays
        mira();
        f.txtCodOferta->setText(QStringLiteral("x"));
        mira();
        const int i = f.ComboOfertas->findText(QStringLiteral("3-Oferta - verano"));
        ASSERT_GE(i, 0);
        f.ComboOfertas->setCurrentIndex(i);
        emit f.ComboOfertas->activated(i);
        mira();
        f.ComboOfertas->setCurrentIndex(i);
        emit f.ComboOfertas->activated(i); // the same code again
        mira();
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    EXPECT_EQ(t(vistos.join(u'\n')),
        "2|Oferta 20%\n77|Oferta 20%\nx|Oferta 20%\n3|Oferta - verano\n3|Oferta - verano");
}

// A press on each box with a picker opens the keyboard over it; what is typed there lands in the
// box and runs its change (the number box filters).
TEST_P(ListaAbonados, TheBoxesWithAPickerTakeWhatTheKeyboardTyped)
{
    enAbonados = [&](frmAbonados &f) {
        f.b_Alta->setValue(true);
        for (platform::TextField *c :
            { f.txtNombre, f.txtApellidos, f.txtemail, f.txtmovil, f.txtIdAbonado }) {
            tecleos = { c->objectName() + QStringLiteral(" «ñ»") };
            QTest::mouseClick(c, Qt::LeftButton);
            EXPECT_EQ(t(c->text()), t(c->objectName()) + " «ñ»");
        }
        for (platform::TextField *c : { f.txtDni, f.txtCodOferta }) {
            tecleos = { QStringLiteral("no") };
            QTest::mouseClick(c, Qt::LeftButton);
            EXPECT_EQ(tecleos.size(), 1) << t(c->objectName());
        }
        f.b_Alta->setValue(false);
        tecleos = { QStringLiteral("12") };
        QTest::mouseClick(f.txtAbonado, Qt::LeftButton);
        EXPECT_EQ(t(lista(f)), "12");
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

TEST_P(ListaAbonados, ScreenshotsOfTheListAndOfTheEntryFrame)
{
    enAbonados = [&](frmAbonados &f) {
        f.Data1->moveLast(); // Marta, with her two credits

        EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmAbonados_lista")));
        f.b_Alta->setValue(true);
        f.txtNombre->setText(QStringLiteral("María José"));
        f.txtApellidos->setText(QStringLiteral("Fernández-Ochoa Llorente"));
        f.txtemail->setText(QStringLiteral("mj.fernandez@example.com"));
        f.txtmovil->setText(QStringLiteral("699888777"));
        f.txtDni->setText(QStringLiteral("87654321X"));
        EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmAbonados_alta")));
        f.bCancelar2->press();
    };
    abreDesdeMenu();
}

KUZ_INSTANTIATE_DB_TEST(ListaAbonados);

} // namespace
