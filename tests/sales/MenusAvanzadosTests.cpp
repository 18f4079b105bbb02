// The advanced set-menu picker on the sales screen: a menu booked from its button or changed
// from the lines grid, its course groups on tabs with their counters, the dishes chosen into the
// menu line's list and booked on the table at the acceptance; the group and combo loaders.
#include "sales/fKUZ.h"

#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSqlRecord>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

class MenusAvanzados : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        const QString comedor = test::comedorMenus();
        sql(comedor
            + QStringLiteral(
                "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
                "(1, 'Entrantes', 0), (2, 'Carnes', 0), (4, 'Postres', 0);"
                "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio) VALUES "
                "(2, 15, 'Menú del día', 14), (1, 20, 'Sopa', 5), (1, 21, 'Ensalada', 6), "
                "(2, 13, 'Entrecot', 12), (2, 14, 'Pollo', 9), (4, 30, 'Flan', 4);"
                "INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo) VALUES "
                "(2, 15, 0, 'Primeros'), (2, 15, 1, 'Segundos'), (2, 15, 2, 'Postres');"
                "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, "
                "Descripcion, Orden, Unidades, FK_GRUPO, CTexto, CFondo) VALUES "
                "(2, 15, 0, 1, 20, 'Sopa', 0, 1, 0, 0, 10), "
                "(2, 15, 0, 1, 21, 'Ensalada', 1, 1, 0, 0, 10), "
                "(2, 15, 0, 2, 13, 'Entrecot', 0, 1, 1, 15, 4), "
                "(2, 15, 0, 2, 14, 'Pollo', 1, 1, 1, 15, 4), "
                "(2, 15, 0, 4, 30, 'Flan', 8, 1, 2, 0, 13)"));
        sales::LimpiaDatosBotones();
        sales::BotonIdCategoria[0] = 2;
        sales::BotonIdProducto[0] = 15;
        sales::BotonPrecio1[0] = Importe::fromText(QStringLiteral("14")).value();
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) {
            vistos << test::textoDialogo(d);
            if (d.objectName() == u"frmACombos" && enPicker)
                enPicker(static_cast<sales::frmACombos &>(d));
            else
                d.reject();
        });
    }

    void TearDown() override
    {
        Param.lMenusAvanzado = 0;
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    void enMesa(const QString &mesa, const QString &comensales)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("2"));
        v->cTurno->setCaption(QStringLiteral("Mediodía"));
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(mesa);
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(comensales);
        v->cPanta->clear();
        v->nPosPlato->setCaption(QString());
        for (int i = 0; i < 5; ++i)
            v->bOrden(i)->setValue(false);
        v->cDescLibre = QString();
        vistos.clear();
    }

    // The captions of the painted dish keys, "slot:caption".
    static QStringList platos(const sales::frmACombos &d)
    {
        QStringList out;
        for (int i = 0; i < sales::kSlotsOpcion; ++i)
            if (!d.lBoton(i)->text().isEmpty())
                out << QStringLiteral("%1:%2").arg(i).arg(d.lBoton(i)->text());
        return out;
    }
    // "caption counter" of the eight tabs, the counter "-" while its box is hidden.
    static QStringList pestanas(const sales::frmACombos &d)
    {
        QStringList out;
        for (int t = 0; t < 8; ++t)
            out << d.lBotonp(t)->text() + u' '
                    + (d.sPanels(t)->isHidden() ? QStringLiteral("-") : d.sPanels(t)->text());
        return out;
    }

    // Secuencia|Codigo|Orden|Importe|Desc|EsMensaje|ID_Origen of the table's lines.
    QStringList lineas(const QString &mesa)
    {
        auto r = db().query(QStringLiteral("SELECT Secuencia, Codigo, Orden, Importe, \"Desc\", "
                                           "EsMensaje, ID_Origen FROM TiraAbierta WHERE Mesa = ? "
                                           "ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                           Importe::fromVariant(f.value(3)).value().toString(2),
                           f.value(4).isNull() ? QStringLiteral("-") : f.value(4).toString(),
                           f.value(5).toString(), QString::number(f.value(6).toLongLong()));
        return out;
    }

    sales::fKUZ *v = nullptr;
    std::function<void(sales::frmACombos &)> enPicker;
    QStringList vistos;
};

// A menu booked from its button on a table of four covers: the picker shows the menu's three
// groups with 0/4, the first group's dishes only; dishes chosen in two groups count on their
// tabs and show in the list; the acceptance books them after the menu line at their supplement
// (none here), as dishes of the menu, by course; the list is then booked.
TEST_P(MenusAvanzados, AMenuBookedFromItsButtonTakesTheDishesChosenPerGroup)
{
    enMesa(QStringLiteral("70"), QStringLiteral("4"));
    qint64 menu = 0;
    enPicker = [&](sales::frmACombos &d) {
        menu = d.nID_Menu;
        EXPECT_FALSE(d.lModiMenu);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccione opciones"));
        EXPECT_EQ(d.cCódigo->caption(), QStringLiteral("15"));
        EXPECT_EQ(d.cDesc->caption(), QStringLiteral("Menú del día"));
        EXPECT_EQ(pestanas(d),
            (QStringList {
                "Primeros 0/4", "Segundos 0/4", "Postres 0/4", " -", " -", " -", " -", " -" }));
        EXPECT_EQ(platos(d), (QStringList { "0:Sopa", "1:Ensalada" }));
        d.bBoton_Click(0);
        d.bBoton_Click(1);
        d.bBoton_Click(5); // a blank key books nothing
        d.bBotonp_Click(4); // a tab without a group changes nothing
        EXPECT_EQ(nPaginaBotones, 0);
        d.bBotonp_Click(1);
        EXPECT_EQ(nPaginaBotones, 1);
        EXPECT_EQ(platos(d), (QStringList { "0:Entrecot", "1:Pollo" }));
        d.bBoton_Click(1);
        EXPECT_EQ(
            pestanas(d).mid(0, 3), (QStringList { "Primeros 2/4", "Segundos 1/4", "Postres 0/4" }));
        EXPECT_EQ(d.Data1->rowCount(), 3);
        EXPECT_EQ(d.dxDBGrid1->model()->index(2, 2).data().toString(), QStringLiteral("Pollo"));
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmACombos")));
        d.bAceptar->press();
    };
    v->lBoton(0)->setText(QStringLiteral("Menú del día"));
    sales::panel::pinta(v->bBoton(0), v->lBoton(0), 14, 1);
    v->bBoton_Click(0);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmACombos") });
    ASSERT_NE(menu, 0);
    const QString m = QString::number(menu);
    EXPECT_EQ(lineas(QStringLiteral("70")),
        (QStringList { "1|15|0|14,00|-|0|0", "2|20|1|0,00|-|0|" + m, "3|21|1|0,00|-|0|" + m,
            "4|14|2|0,00|-|0|" + m }));
    auto cargados = db().scalar(
        QStringLiteral(
            "SELECT COUNT(*) FROM TiraAbiertaMenu WHERE ID = ? AND CargadoPlatoMenu = 1"),
        { menu });
    ASSERT_TRUE(cargados.ok());
    EXPECT_EQ(cargados->toInt(), 3);
    EXPECT_EQ(v->Data1->rowCount(), 4);
}

// The person and the course never pass from one table to the next: a screen just loaded (a
// restart) books its first dish in the first course, and after a table whose menu dishes went
// to person 1 the next table's dish is booked for no person, in the first course again.
TEST_P(MenusAvanzados, EachTableStartsWithNoPersonAndTheFirstCourse)
{
    sales::BotonIdCategoria[1] = 2;
    sales::BotonIdProducto[1] = 13;
    sales::BotonPrecio1[1] = Importe::fromText(QStringLiteral("12")).value();
    const auto abre = [this](const char *mesa) {
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("2"));
        v->cTurno->setCaption(QStringLiteral("Mediodía"));
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString::fromLatin1(mesa));
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QStringLiteral("2"));
        v->cPanta->clear();
    };
    const auto persona = [this](const char *mesa) {
        return db()
            .scalar(
                QStringLiteral("SELECT Persona FROM TiraAbierta WHERE Mesa = ? AND Codigo = 13"),
                { QString::fromLatin1(mesa) })
            ->toInt();
    };
    abre("72");
    v->bBoton_Click(1);
    EXPECT_EQ(lineas(QStringLiteral("72")), QStringList { "1|13|1|12,00|-|0|0" });
    // What the menu's dishes given to person 1 leave on the screen, with the third course up.
    v->nPosPlato->setCaption(QStringLiteral("1"));
    v->bOrden(2)->setValue(true);
    v->bOrden(0)->setValue(false);
    v->bBoton_Click(1);
    EXPECT_EQ(lineas(QStringLiteral("72")).value(1), QStringLiteral("2|13|3|12,00|-|0|0"));
    abre("73");
    v->bBoton_Click(1);
    EXPECT_EQ(lineas(QStringLiteral("73")), QStringList { "1|13|1|12,00|-|0|0" });
    EXPECT_EQ(persona("73"), 0);
}

// A menu line changed from the grid: its two course-1 dishes on the table count 2/4, a third
// chosen counts 3/4; a picker closed without accepting books nothing, the next opening shows
// what it left, which can be taken out, and its acceptance books only the new dishes. A dish
// already booked is not taken out.
TEST_P(MenusAvanzados, AMenuLineChangedFromTheGridBooksOnlyTheNewDishes)
{
    enMesa(QStringLiteral("71"), QStringLiteral("4"));
    auto id = db().insertReturning(
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, Edo, Camarero, Orden) VALUES "
                       "(1, '71', 1, 4, 2, 15, 1, 14, 'Abierta', 2, 0) RETURNING ID"));
    ASSERT_TRUE(id.ok());
    const qint64 menu = id->toLongLong();
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, Edo, Camarero, Orden, ID_Origen, "
                       "EsMensaje) VALUES (1, '71', 2, 4, 1, 20, 1, 0, 'Abierta', 2, 1, %1, 0), "
                       "(1, '71', 3, 4, 1, 21, 1, 0, 'Abierta', 2, 1, %1, 0)")
            .arg(menu));
    v->LeeMesas();
    v->Data1->moveTo(0);
    enPicker = [&](sales::frmACombos &d) {
        EXPECT_TRUE(d.lModiMenu);
        EXPECT_EQ(d.nID_Menu, menu);
        EXPECT_EQ(d.lMuestra->text(), QStringLiteral("Menú del día"));
        EXPECT_EQ(
            pestanas(d).mid(0, 3), (QStringList { "Primeros 2/4", "Segundos 0/4", "Postres 0/4" }));
        d.bBoton_Click(1);
        EXPECT_EQ(pestanas(d).at(0), QStringLiteral("Primeros 3/4"));
        d.reject();
    };
    v->dxDBGrid1_DblClick();
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmACombos") });
    EXPECT_EQ(lineas(QStringLiteral("71")).size(), 3);

    v->Data1->moveTo(0);
    enPicker = [&](sales::frmACombos &d) {
        // The dish left unbooked, taken out of the list; another chosen in its place.
        EXPECT_EQ(d.Data1->rowCount(), 1);
        d.Data1->moveTo(0);
        d.bAnulaCargoMenu->press();
        EXPECT_EQ(d.Data1->rowCount(), 0);
        EXPECT_EQ(pestanas(d).at(0), QStringLiteral("Primeros 2/4"));
        d.bBoton_Click(1);
        d.bBotonp_Click(2);
        d.bBoton_Click(8);
        EXPECT_EQ(
            pestanas(d).mid(0, 3), (QStringList { "Primeros 3/4", "Segundos 0/4", "Postres 1/4" }));
        d.bAceptar->press();
    };
    v->dxDBGrid1_DblClick();
    EXPECT_EQ(vistos.size(), 2);
    const QString m = QString::number(menu);
    EXPECT_EQ(lineas(QStringLiteral("71")),
        (QStringList { "1|15|0|14,00|-|0|0", "2|20|1|0,00|-|0|" + m, "3|21|1|0,00|-|0|" + m,
            "4|21|1|0,00|-|0|" + m, "5|30|3|0,00|-|0|" + m }));

    // A dish on the table stays in the list: the delete dialog takes it off the table.
    v->Data1->moveTo(0);
    enPicker = [&](sales::frmACombos &d) {
        ASSERT_EQ(d.Data1->rowCount(), 2);
        d.Data1->moveTo(1);
        d.bAnulaCargoMenu->press();
        EXPECT_EQ(d.Data1->rowCount(), 2);
        d.bAceptar->press();
    };
    vistos.clear();
    v->dxDBGrid1_DblClick();
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("frmACombos"),
            QStringLiteral("Seleccione opciones: El plato ya está cargado en la mesa: Flan") }));
    EXPECT_EQ(lineas(QStringLiteral("71")).size(), 5);
}

// Without covers typed each counter reads over 1; a group at tab 3 alone captions tab 3 and
// shows its counter, the other tabs as they were; the combo maintenance's check boxes follow the
// last dish read (true, true, Null leaves "Cargar Todos los Platos" cleared).
TEST_P(MenusAvanzados, TheGroupAndComboLoadersFillTabsCountersAndFlags)
{
    using namespace sales::panel;
    sql(QStringLiteral("INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo) VALUES "
                       "(2, 16, 3, 'Cafés'), (2, 16, 9, 'Fuera'), (2, 16, NULL, 'Nada');"
                       "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Descripcion, Orden, CogerUnidadAuto) VALUES "
                       "(2, 17, 1, 1, 20, 'Sopa', 0, 0), (2, 17, 1, 1, 21, 'Ensalada', 1, 1), "
                       "(2, 17, NULL, 2, 13, 'Entrecot', 2, 1)"));
    auto *d = Forms::get<sales::frmACombos>();
    const auto p = d->controles();
    ContadorGrupos contador;
    ASSERT_TRUE(CargaGruposMenu(p, 2, 15, &contador).ok());
    EXPECT_EQ(
        pestanas(*d).mid(0, 3), (QStringList { "Primeros 0/1", "Segundos 0/1", "Postres 0/1" }));
    contador.comensales = QStringLiteral("4");
    contador.elegidos = [](int t) { return Result<int>(t * 2); };
    ASSERT_TRUE(CargaGruposMenu(p, 2, 15, &contador).ok());
    EXPECT_EQ(
        pestanas(*d).mid(0, 3), (QStringList { "Primeros 0/4", "Segundos 2/4", "Postres 4/4" }));
    Forms::unload<sales::frmACombos>();

    d = Forms::get<sales::frmACombos>();
    ASSERT_TRUE(CargaGruposMenu(d->controles(), 2, 16).ok());
    EXPECT_EQ(pestanas(*d), (QStringList { " -", " -", " -", "Cafés ", " -", " -", " -", " -" }));
    Forms::unload<sales::frmACombos>();

    d = Forms::get<sales::frmACombos>();
    QCheckBox auto_(QStringLiteral("Cargar Todos los Platos"));
    QCheckBox unidades(QStringLiteral("Coger Unidades/ratios"));
    auto q = d->controles();
    q.BtnAuto = &auto_;
    q.cCogerUnidadAuto = &unidades;
    auto_.setChecked(true);
    Param.lMenusAvanzado = 0;
    ASSERT_TRUE(CargaBotonesCombo(q, 2, 17, 0).ok());
    EXPECT_FALSE(auto_.isChecked());
    EXPECT_TRUE(unidades.isChecked());
    EXPECT_EQ(platos(*d), (QStringList { "0:Sopa", "1:Ensalada", "2:Entrecot" }));
    sql(QStringLiteral("UPDATE Combos SET Automatico = 1, CogerUnidadAuto = 0 WHERE Codigo = 13 "
                       "AND IdProducto = 17"));
    ASSERT_TRUE(CargaBotonesCombo(q, 2, 17, 0).ok());
    EXPECT_TRUE(auto_.isChecked());
    EXPECT_FALSE(unidades.isChecked());
    Forms::unload<sales::frmACombos>();
}

KUZ_INSTANTIATE_DB_TEST(MenusAvanzados);

} // namespace
