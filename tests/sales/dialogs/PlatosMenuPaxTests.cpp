// The set-menu picker on the real sales screen: a group takes as many dishes as the table has
// covers, each dish written with the units box, its supplement and its person; the "Su
// elección" text handed to the menu line; a dish taken out takes the menu's message rows along.
#include "sales/fKUZ.h"

#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace platos_menu_pax_tests {

class PlatosMenuPax : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        const QString comedor = test::comedorMenus();
        Param.lMuestraBotonDesactivaAsignaPersona = 0;
        sql(comedor
            + QStringLiteral(
                "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
                "(1, 'Entrantes', 0), (2, 'Carnes', 0);"
                "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                "SuplementoMenu) "
                "VALUES (2, 15, 'Menú del día', 14, 0), (1, 20, 'Sopa', 5, 1.5), "
                "(1, 21, 'Ensalada', 6, NULL), (2, 13, 'Entrecot', 12, 0), (2, 14, 'Pollo', 9, 0);"
                "INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo) VALUES "
                "(2, 15, 0, 'Primeros'), (2, 15, 1, 'Segundos');"
                "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, "
                "Descripcion, Orden, Unidades, FK_GRUPO, CTexto, CFondo) VALUES "
                "(2, 15, 0, 1, 20, 'Sopa', 0, 1, 0, 0, 10), "
                "(2, 15, 0, 1, 21, 'Ensalada', 1, 1, 0, 0, 10), "
                "(2, 15, 0, 2, 13, 'Entrecot', 0, 1, 1, 15, 4), "
                "(2, 15, 0, 2, 14, 'Pollo', 1, 1, 1, 15, 4)"));
        sales::LimpiaDatosBotones();
        sales::BotonIdCategoria[0] = 2;
        sales::BotonIdProducto[0] = 15;
        sales::BotonPrecio1[0] = Importe::fromText(QStringLiteral("14")).value();
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        v->lBoton(0)->setText(QStringLiteral("Menú del día"));
        sales::panel::pinta(v->bBoton(0), v->lBoton(0), 14, 1);
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (antes)
                antes(d);
            vistos << (n == u"frmNum" ? n + QStringLiteral(": ") + d.windowTitle()
                                      : test::textoDialogo(d));
            if (n == u"frmACombos" && enPicker) {
                enPicker(static_cast<sales::frmACombos &>(d));
            } else if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
                // "C": the keypad left with its cancel key.
                const QString t = tecleos.isEmpty() ? QString() : tecleos.takeFirst();
                k->cPanta->setText(t);
                (t == u"C" ? k->bCancelar : k->bAceptar)->press();
            } else if (n == u"frmDesc") {
                auto &f = static_cast<sales::frmDesc &>(d);
                f.cDescripción->setText(tecleos.isEmpty() ? QString() : tecleos.takeFirst());
                f.bAceptar->press();
            } else if (auto *b = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
                       b && n.startsWith(u"frmMsg")) {
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                (si ? d.findChild<TouchButton *>(QStringLiteral("bAceptar")) : b)->press();
            } else {
                d.reject();
            }
        });
    }

    void TearDown() override
    {
        Param.lMenusAvanzado = 0;
        lPreguntaPosicionPlato = false;
        Param.lMuestraBotonDesactivaAsignaPersona = 0;
        sales::BotonDescLibre.fill(false);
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
        v->nPosPlato->setCaption(QStringLiteral("0"));
        for (int i = 0; i < 5; ++i)
            v->bOrden(i)->setValue(false);
        v->cDescLibre = QString();
        vistos.clear();
    }

    // Books the menu from its button; `enPicker` plays the waiter in the picker.
    qint64 reservaMenu(const std::function<void(sales::frmACombos &)> &juega)
    {
        qint64 menu = 0;
        enPicker = [&](sales::frmACombos &d) {
            menu = d.nID_Menu;
            juega(d);
        };
        v->bBoton_Click(0);
        enPicker = {};
        return menu;
    }

    static void toca(sales::frmACombos &d, int pestana, int plato)
    {
        if (nPaginaBotones != pestana)
            d.bBotonp_Click(pestana);
        d.bBoton_Click(plato);
    }

    // The counters of the menu's two tabs.
    static QStringList contadores(const sales::frmACombos &d)
    {
        return { d.sPanels(0)->text(), d.sPanels(1)->text() };
    }

    QStringList filas(const QString &sql, const QVariantList &valores)
    {
        auto r = db().query(sql, valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant x = f.value(i);
                if (x.isNull())
                    c << QStringLiteral("-");
                else if (f.fieldName(i).compare(u"importe", Qt::CaseInsensitive) == 0)
                    c << Importe::fromVariant(x).value().toString(2);
                else
                    c << x.toString().trimmed();
            }
            out << c.join(u'|');
        }
        return out;
    }

    // Secuencia|Codigo|Orden|Unidades|Importe|Persona|Desc|EsMensaje of the menu's working rows.
    QStringList trabajo(qint64 menu)
    {
        return filas(QStringLiteral("SELECT Secuencia, Codigo, Orden, Unidades, Importe, Persona, "
                                    "\"Desc\", EsMensaje FROM TiraAbiertaMenu WHERE ID = ? "
                                    "ORDER BY IDMenu"),
            { menu });
    }

    sales::fKUZ *v = nullptr;
    std::function<void(sales::frmACombos &)> enPicker;
    std::function<void(QDialog &)> antes; // a look at each dialog before it is answered
    QStringList vistos;
    QStringList tecleos;
    QList<bool> respuestas;
};

// Touches on the dish keys, tab by tab: a group takes as many dishes as the covers (one without
// covers), whatever their units; one more writes nothing and says nothing; a blank key books
// nothing. Each dish is written at its course with its supplement (none is 0), no description
// and as a dish, not a message.
TEST_P(PlatosMenuPax, AGroupTakesAsManyDishesAsTheTableHasCovers)
{
    struct Caso
    {
        const char *nombre;
        const char *comensales;
        std::vector<std::pair<int, int>> toques; // tab, key
        QStringList filas;
        QStringList contadores;
    };
    const Caso casos[] = {
        { "cuatro cubiertos", "4", { { 0, 0 }, { 0, 1 }, { 0, 0 }, { 0, 1 }, { 0, 0 }, { 1, 0 } },
            { "2|20|1|1|1,50|0|-|0", "3|21|1|1|0,00|0|-|0", "4|20|1|1|1,50|0|-|0",
                "5|21|1|1|0,00|0|-|0", "6|13|2|1|0,00|0|-|0" },
            { "4/4", "1/4" } },
        { "sin cubiertos", "", { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } },
            { "2|20|1|1|1,50|0|-|0", "3|14|2|1|0,00|0|-|0" }, { "1/1", "1/1" } },
        { "tecla en blanco", "4", { { 0, 5 }, { 1, 9 } }, {}, { "0/4", "0/4" } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        enMesa(QString::number(80 + n++), QString::fromUtf8(c.comensales));
        QStringList vistos_;
        QStringList cuenta;
        const qint64 menu = reservaMenu([&](sales::frmACombos &d) {
            for (const auto &[pestana, plato] : c.toques)
                toca(d, pestana, plato);
            cuenta = contadores(d);
            vistos_ = vistos;
            if (n == 1) {
                EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmACombos-pax")));
            }
            d.reject();
        });
        ASSERT_NE(menu, 0);
        EXPECT_EQ(trabajo(menu), c.filas);
        EXPECT_EQ(cuenta, c.contadores);
        EXPECT_EQ(vistos_, QStringList { QStringLiteral("frmACombos") });
    }
}

// The menu booked as the fifth line of table T3: its dishes are 6, 7 and 8. The units box's
// "2,5" writes 2.5 and reads "1" again, so the next dish has 1 unit; a box that is no number
// writes nothing and reads "1". The accepted dishes are lines of the table under the menu
// line, and the "Su elección" text goes to the line being built.
TEST_P(PlatosMenuPax, TheUnitsBoxAndTheNumbersOfANewMenuBookedAsTheFifthLine)
{
    enMesa(QStringLiteral("T3"), QStringLiteral("4"));
    for (int s = 1; s <= 4; ++s)
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, Camarero, Orden) VALUES "
                           "(1, 'T3', %1, 4, 2, 14, 1, 9, 'Abierta', 2, 0)")
                .arg(s));
    v->LeeMesas();
    QStringList cajas;
    QString atributo;
    const qint64 menu = reservaMenu([&](sales::frmACombos &d) {
        tecleos = { QStringLiteral("2,5") };
        QTest::mouseClick(d.cUnidadPlato, Qt::LeftButton); // the keypad
        cajas << d.cUnidadPlato->text();
        EXPECT_TRUE(d.lSelSup->isHidden());
        QTest::mouseClick(d.lBoton(0), Qt::LeftButton); // the caption books
        EXPECT_EQ(d.Data1->rowCount(), 1);
        // The dish pressed is marked over and under its key.
        EXPECT_FALSE(d.lSelSup->isHidden());
        EXPECT_LT(d.lSelSup->y(), d.bBoton(0)->y());
        EXPECT_GT(d.lSelInf->y(), d.bBoton(0)->y() + d.bBoton(0)->height() - 1);
        cajas << d.cUnidadPlato->text();
        toca(d, 0, 1);
        d.cUnidadPlato->setText(QStringLiteral("dos"));
        toca(d, 1, 0);
        cajas << d.cUnidadPlato->text();
        toca(d, 1, 0);
        d.bBoton(0)->press(); // the frame only chooses
        d.bBotonMarco_Click(1);
        EXPECT_EQ(d.Data1->rowCount(), 3);
        d.bAceptar->press();
        atributo = v->cAtributo;
    });
    ASSERT_NE(menu, 0);
    EXPECT_EQ(cajas, (QStringList { "2,5", "1", "1" }));
    EXPECT_EQ(vistos,
        (QStringList { "frmACombos", "frmNum: Teclado Numérico Táctil",
            "Seleccione opciones: Las unidades no son un número" }));
    EXPECT_EQ(atributo, QStringLiteral("Entrecot, Pollo"));
    const QString m = QString::number(menu);
    EXPECT_EQ(filas(QStringLiteral("SELECT Secuencia, Codigo, Orden, Unidades, Importe, "
                                   "ID_Origen, EsMensaje, nMesaOrden FROM TiraAbierta WHERE "
                                   "Mesa = 'T3' AND Secuencia > 4 ORDER BY Secuencia"),
                  {}),
        (QStringList { "5|15|0|1|14,00|-|0|0", "6|20|1|2.5|1,50|" + m + "|0|0",
            "7|21|1|1|0,00|" + m + "|0|0", "8|13|2|1|0,00|" + m + "|0|0" }));
}

// The "Su elección" text: frame presses add the dish, or the free text typed for a key that
// asks for one; touching the text asks before emptying it.
TEST_P(PlatosMenuPax, TheChoiceTextGrowsByFramePressesAndIsEmptiedOnlyWhenConfirmed)
{
    enMesa(QStringLiteral("84"), QStringLiteral("2"));
    sales::BotonDescLibre[1] = true;
    tecleos = { QStringLiteral("Sin sal") };
    QStringList textos;
    reservaMenu([&](sales::frmACombos &d) {
        d.bBotonMarco_Click(0);
        d.bBotonMarco_Click(1);
        textos << d.cElección->caption();
        respuestas = { false, true };
        d.cElección_Click();
        textos << d.cElección->caption();
        d.cElección_Click();
        textos << d.cElección->caption();
        d.reject();
    });
    EXPECT_EQ(textos, (QStringList { "Sopa, Sin sal", "Sopa, Sin sal", QString() }));
    EXPECT_EQ(vistos,
        (QStringList { "frmACombos", "frmDesc",
            "Eliminar la selección: ¿Desea eliminar la selección?",
            "Eliminar la selección: ¿Desea eliminar la selección?" }));
}

// The person of each dish, where the department asks for it: typed on the keypad (its cancel
// keeps the person shown), or 1 without asking when the person switch is offered and off.
TEST_P(PlatosMenuPax, ThePersonOfADishWhereTheDepartmentAsksForIt)
{
    struct Caso
    {
        const char *nombre;
        bool pregunta;
        int muestraConmutador;
        bool conmutador;
        QString tecleo;
        QString persona;
        bool teclado;
    };
    const Caso casos[] = {
        { "tecleada", true, 0, false, "3", "3", true },
        { "teclado cancelado", true, 0, false, "C", "2", true },
        { "conmutador apagado", true, 1, false, "", "1", false },
        { "conmutador encendido", true, 1, true, "4", "4", true },
        { "sin preguntar", false, 0, false, "", "2", false },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        enMesa(QString::number(90 + n++), QStringLiteral("4"));
        lPreguntaPosicionPlato = c.pregunta;
        Param.lMuestraBotonDesactivaAsignaPersona = c.muestraConmutador;
        v->SSDesactivaPersona->setValue(c.conmutador);
        v->nPosPlato->setCaption(QStringLiteral("2"));
        tecleos = { c.tecleo };
        const qint64 menu = reservaMenu([&](sales::frmACombos &d) {
            toca(d, 0, 0);
            d.cUnidadPlato_Click();
            d.reject();
        });
        auto persona = db().scalar(
            QStringLiteral("SELECT Persona FROM TiraAbiertaMenu WHERE ID = ?"), { menu });
        ASSERT_TRUE(persona.ok());
        EXPECT_EQ(persona->toString(), c.persona);
        QStringList esperado { QStringLiteral("frmACombos") };
        if (c.teclado)
            esperado << QStringLiteral("frmNum: Asigna Plato a Persona");
        esperado << QStringLiteral("frmNum: Teclado Numérico Táctil"); // the units keep their title
        EXPECT_EQ(vistos, esperado);
    }
}

// A dish with options opens the options dialog once its row is written; with options shown as
// lines the option chosen there is a message row of the menu. A dish not booked taken out: its
// row goes, and with it every message row of its menu on the table, booked or not; another
// menu's message row stays; the group's counter goes down.
TEST_P(PlatosMenuPax, TakingADishOutTakesTheMenusMessagesAndADishWithOptionsAsksThem)
{
    enMesa(QStringLiteral("86"), QStringLiteral("4"));
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    sql(QStringLiteral("INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                       "Codigo, Descripcion) VALUES (1, 21, 0, 1, 20, 'Sin picante')"));
    int filasAlPreguntar = -1;
    QStringList cuenta;
    QStringList mensajes;
    const qint64 menu = reservaMenu([&](sales::frmACombos &d) {
        toca(d, 0, 0);
        antes = [&](QDialog &x) {
            if (x.objectName() != u"frmAtrib")
                return;
            filasAlPreguntar = d.Data1->rowCount();
            auto &a = static_cast<sales::frmAtrib &>(x);
            a.lBoton_Click(0);
        };
        toca(d, 0, 1);
        antes = {};
        mensajes = filas(QStringLiteral("SELECT Codigo, EsMensaje, CargadoPlatoMenu FROM "
                                        "TiraAbiertaMenu WHERE ID_Origen = ? AND EsMensaje = 1"),
            { d.nID_Menu });
        sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Codigo, "
                           "ID, ID_Origen, EsMensaje, CargadoPlatoMenu) VALUES "
                           "(1, 5, '86', 51, %1, %1, 1, 1), "
                           "(1, 6, '86', 52, 999999, 999999, 1, 0)")
                .arg(d.nID_Menu));
        d.refresca();
        cuenta << contadores(d).at(0);
        d.Data1->moveTo(0);
        d.bAnulaCargoMenu->press();
        cuenta << contadores(d).at(0);
        d.reject();
    });
    EXPECT_EQ(filasAlPreguntar, 2);
    EXPECT_EQ(mensajes, QStringList { "20|1|0" });
    EXPECT_EQ(cuenta, (QStringList { "2/4", "1/4" }));
    EXPECT_EQ(vistos, (QStringList { "frmACombos", "frmAtrib" }));
    EXPECT_EQ(trabajo(menu), QStringList { "3|21|1|1|0,00|0|-|0" });
    EXPECT_EQ(filas(QStringLiteral("SELECT Codigo FROM TiraAbiertaMenu WHERE ID = 999999"), {}),
        QStringList { "52" });
}

// Another terminal books a line of the table at the number a dish of the list wants: the
// acceptance books the dish at the next free number, and the list's row takes it.
TEST_P(PlatosMenuPax, ADishNumberTakenMeanwhileGoesToTheNextFreeOne)
{
    enMesa(QStringLiteral("88"), QStringLiteral("2"));
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const qint64 menu = reservaMenu([&](sales::frmACombos &d) {
        toca(d, 0, 0);
        ASSERT_TRUE(b->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                           "Secuencia, Comensales, Categoria, Codigo, Unidades, "
                                           "Importe, Edo) VALUES (1, '88', 2, 2, 2, 14, 1, 9, "
                                           "'Abierta')"))
                        .ok());
        d.bAceptar->press();
    });
    EXPECT_EQ(filas(QStringLiteral("SELECT Secuencia, Codigo FROM TiraAbierta WHERE Mesa = '88' "
                                   "ORDER BY Secuencia"),
                  {}),
        (QStringList { "1|15", "2|14", "3|20" }));
    EXPECT_EQ(trabajo(menu), QStringList { "3|20|1|1|1,50|0|-|0" });
}

// A booked menu line changed from the grid counts, per group, its dish lines on the table
// (message lines are no dishes) and the dishes an earlier opening left unbooked; a table
// without covers counts nothing and takes one more dish per group.
TEST_P(PlatosMenuPax, AChangedMenuLineCountsItsDishesAtTheOpening)
{
    struct Caso
    {
        const char *nombre;
        const char *comensales;
        QStringList alAbrir;
        QStringList trasTocar; // after one touch on each tab
    };
    const Caso casos[] = {
        { "cuatro cubiertos", "4", { "2/4", "2/4" }, { "3/4", "3/4" } },
        { "sin cubiertos", "", { "0/1", "0/1" }, { "1/1", "1/1" } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::number(60 + n++);
        enMesa(mesa, QString::fromUtf8(c.comensales));
        auto id = db().insertReturning(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, Camarero, Orden) VALUES "
                           "(1, ?, 1, 4, 2, 15, 1, 14, 'Abierta', 2, 0) RETURNING ID"),
            { mesa });
        ASSERT_TRUE(id.ok());
        const qint64 menu = id->toLongLong();
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, Orden, ID_Origen, "
                           "EsMensaje) VALUES (1, '%2', 2, 4, 1, 20, 1, 0, 'Abierta', 1, %1, 0), "
                           "(1, '%2', 3, 4, 1, 21, 1, 0, 'Abierta', 1, %1, 0), "
                           "(1, '%2', 4, 4, 1, 50, 1, 0, 'Abierta', 1, %1, 1), "
                           "(1, '%2', 5, 4, 2, 13, 1, 0, 'Abierta', 2, %1, 0);"
                           "INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Codigo, "
                           "Orden, ID, ID_Origen, EsMensaje, CargadoPlatoMenu) VALUES "
                           "(1, 6, '%2', 14, 2, %1, %1, 0, 0), (1, 5, '%2', 13, 2, %1, %1, 0, 1)")
                .arg(menu)
                .arg(mesa));
        v->LeeMesas();
        v->Data1->moveTo(0);
        v->cComensales->setCaption(QString::fromUtf8(c.comensales)); // as typed, not as read
        QStringList alAbrir, trasTocar;
        enPicker = [&](sales::frmACombos &d) {
            EXPECT_TRUE(d.lModiMenu);
            alAbrir = contadores(d);
            toca(d, 0, 0);
            toca(d, 1, 0);
            trasTocar = contadores(d);
            d.reject();
        };
        v->dxDBGrid1_DblClick();
        enPicker = {};
        EXPECT_EQ(alAbrir, c.alAbrir);
        EXPECT_EQ(trasTocar, c.trasTocar);
    }
}

// Shown, the dialog keeps only the accept key among its actions, where cancel stood, under
// the "Su elección" text; it stands against the sales screen's right edge at its top. Where
// the terminal fits windows to the screen, the window and every control follow the sales
// screen's proportions less 0.4 (1.4 leaves the design as it is) and the list's columns take
// 25, 130, 15 and 30 times the width's proportion, the description giving up what the other
// columns' headings need to show whole; without it nothing moves.
TEST_P(PlatosMenuPax, TheDialogStandsAtTheSalesScreensRightAndFollowsItsProportions)
{
    struct Medidas
    {
        QSize ventana;
        QRect aceptar, rejilla, plato;
        QList<int> columnas;
        QString titulo, marco;
        bool cancelarVisible = true, eleccionVisible = false;
        QPoint aceptarEnCancelar;
        QRect pantalla, dialogo, marcoDialogo;
    };
    v->setGeometry(40, 30, 1280, 900);
    auto mide = [&](const char *ajusta, std::optional<double> ancho, std::optional<double> alto) {
        Param.lAjustarPantalla = QString::fromLatin1(ajusta);
        ProporcionAncho = ancho;
        ProporcionAlto = alto;
        Medidas m;
        enMesa(QStringLiteral("P1"), QStringLiteral("2"));
        reservaMenu([&](sales::frmACombos &d) {
            m.ventana = d.size();
            m.aceptar = d.bAceptar->geometry();
            m.rejilla = d.dxDBGrid1->geometry();
            m.plato = d.bBoton(10)->geometry();
            for (int c = 1; c <= 4; ++c)
                m.columnas << d.dxDBGrid1->columnWidth(c);
            m.titulo = d.windowTitle();
            m.marco = d.fAcciones->title();
            m.cancelarVisible = !d.bCancelar->isHidden() || !d.bEliminar2->isHidden()
                || !d.bAbrir->isHidden() || !d.bGuardar->isHidden();
            m.eleccionVisible = !d.cElección->isHidden();
            m.aceptarEnCancelar = d.bCancelar->pos();
            m.pantalla = v->geometry();
            m.dialogo = d.geometry();
            m.marcoDialogo = d.frameGeometry();
            // The window as a 1920 x 1080 terminal fitting its windows would show it.
            if (QLatin1String(ajusta) == u"1" && *ancho > 1.5) {
                EXPECT_TRUE(test::guardaEnPantalla(
                    d, QStringLiteral("frmACombos-1920"), QSize(1920, 1080)));
            }
            d.reject();
        });
        return m;
    };
    const Medidas diseno = mide("0", 1.9, 1.6);
    EXPECT_EQ(diseno.titulo, QStringLiteral("Seleccione opciones"));
    EXPECT_EQ(diseno.marco, QStringLiteral("Su elección"));
    EXPECT_FALSE(diseno.cancelarVisible);
    EXPECT_TRUE(diseno.eleccionVisible);
    EXPECT_EQ(diseno.aceptar.topLeft(), diseno.aceptarEnCancelar);
    EXPECT_EQ(diseno.dialogo.right(), diseno.pantalla.right());
    EXPECT_EQ(diseno.dialogo.top(), diseno.pantalla.top());

    const Medidas igual = mide("1", 1.4, 1.4);
    EXPECT_EQ(igual.ventana, diseno.ventana);
    EXPECT_EQ(igual.aceptar, diseno.aceptar);
    EXPECT_EQ(igual.rejilla, diseno.rejilla);
    EXPECT_EQ(igual.plato, diseno.plato);
    // 21 and 42 would cut "Uni." and "Importe": the description gives them what they need.
    EXPECT_EQ(igual.columnas, (QList<int> { 35, 175, 25, 45 }));
    EXPECT_EQ(igual.dialogo.right(), igual.pantalla.right());

    const Medidas mayor = mide("1", 1.9, 1.6);
    EXPECT_EQ(mayor.ventana,
        QSize(qRound(diseno.ventana.width() * 1.5), qRound(diseno.ventana.height() * 1.2)));
    EXPECT_EQ(mayor.aceptar.left(), qRound(diseno.aceptar.left() * 1.5));
    EXPECT_EQ(mayor.aceptar.top(), qRound(diseno.aceptar.top() * 1.2));
    EXPECT_EQ(mayor.plato.right() + 1, qRound((diseno.plato.right() + 1) * 1.5));
    EXPECT_EQ(mayor.columnas, (QList<int> { 48, 247, 29, 57 }));
    // Wider than the room left of the sales screen's right edge, it stands at the screen's left
    // edge rather than beyond it.
    EXPECT_GT(mayor.dialogo.width(), mayor.pantalla.right() + 1);
    EXPECT_EQ(mayor.marcoDialogo.left(), 0);

    Param.lAjustarPantalla = QStringLiteral("0");
    ProporcionAncho.reset();
    ProporcionAlto.reset();
}

KUZ_INSTANTIATE_DB_TEST(PlatosMenuPax);

} // namespace platos_menu_pax_tests
