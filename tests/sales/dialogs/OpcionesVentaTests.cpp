// The options dialog at sale: what each use shows when it opens, the presses (options as text
// or as lines, the dish limit, article groups, options of an option, the person and units),
// the master options of a line, the mixers of a combined drink, and two terminals at one
// menu line.
#include "data/tira/Componentes.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmAtribM.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/ImprimeTexto.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace opciones_venta_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using sales::frmAtrib;

// A bar (1) and a cocktail bar that prices mixed drinks from its tariff (2); drinks with their
// mixers, a whisky with two options at 4 and 11, a set menu whose dishes are options booked as
// lines (one of them with options of its own), an article group and two master options.
class OpcionesVenta : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 0)));
        test::parametrosReserva();
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lCompruebaSiLimitePlatos = 0;
        Param.lCargaSolo1Atributo = 0;
        Param.lMuestraBotonDesactivaAsignaPersona = 0;
        Param.lDesactivaAsignaPersonaMenus = 0;
        Param.lNoCargaPrecioVentaAtributos = 0;
        Param.lCogePreciosEscandallo = false;
        lPreguntaPosicionPlato = false;
        cMonedaDpto = QStringLiteral("EUR");
        cIDKuz = QStringLiteral("B");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
            "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
            "FamiliaServicio, ArticuloServicio, PreguntaSelecTarifa, CogePreciosEscandallo, "
            "ProdPrecio1, ProdPrecio2) VALUES "
            "(1, 'Bar', 1, 10, 0, 0, 0, 0, 9, 1, 0, 0, 0, 3), "
            "(2, 'Coctelería', 1, 10, 0, 0, 0, 0, 9, 1, 0, 1, 0, 0);"
            "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (2, 'Ana', 0);"
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(1, 'Bebidas', 0), (2, 'Cocina', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio3, "
            "ImporteCombinado, DescLibre, EsGrupoArticulos, LimitePlatos, EsPlatoMenu, "
            "SuplementoMenu, EsCombinadoEspecial) VALUES "
            "(1, 10, 'Ginebra', 6, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(1, 11, 'Ron', 7, 0, 0, 1, 0, 0, 0, 0, 0), "
            "(1, 12, 'Whisky', 8, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(1, 14, 'Surtido', 0, 0, 0, 0, 1, 0, 0, 0, 0), "
            "(1, 20, 'Tónica', 2.40, NULL, 2.20, 0, 0, 0, 0, 0, 0), "
            "(1, 21, 'Naranja', 1.80, 2.10, 0, 0, 0, 0, 0, 0, 0), "
            "(1, 22, 'Cola especial', 2, 0, 0.50, 0, 0, 0, 0, 0, 1), "
            "(1, 40, 'Hielo', 0, 0, 0, 0, 0, 0, 0, 0.10, 0), "
            "(1, 41, 'Doble', 3, 0, 0, 0, 0, 0, 0, 1.50, 0), "
            "(2, 30, 'Menú', 12, 0, 0, 0, 0, 1, 0, 0, 0), "
            "(2, 31, 'Sopa', 4, 0, 0, 0, 0, 0, 1, 0, 0), "
            "(2, 32, 'Pasta', 5, 0, 0, 0, 0, 0, 1, 0, 0), "
            "(2, 33, 'Queso', 0.80, 0, 0, 0, 0, 0, 0, 0, 0);"
            "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "CTexto, CFondo) VALUES (1, 10, 1, 20, 'Tónica', 0, 0, 11), "
            "(1, 10, 1, 21, 'Naranja', 1, 0, 14), (1, 10, 1, 22, 'Cola especial', 2, 15, 4), "
            "(1, 11, 1, 20, 'Tónica', 0, 0, 11), (1, 11, 1, 22, 'Cola especial', 1, 15, 4);"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Copa, Precio_Botella, Precio_Combinado, "
            "SumaPrecioRefrescoCombinado) VALUES (1, 10, 2, 0, 0, 0, 8, 0), "
            "(1, 11, 2, 0, 0, 0, 9, 1), (1, 22, 2, 0, 0, 0, 3, 0);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, CTexto, CFondo, Precio) VALUES "
            "(1, 12, 4, 1, 40, 'Sin hielo', 0, 14, 0), (1, 12, 11, 1, 41, 'Doble', 15, 4, 3), "
            "(2, 30, 0, 2, 31, 'Sopa', 0, 14, 0), (2, 30, 1, 2, 32, 'Pasta', 0, 14, 0), "
            "(2, 32, 0, 2, 33, 'Con queso', 0, 14, 0);"
            "INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, "
            "CTexto, CFondo) VALUES (1, 14, 0, 1, 20, 0, 14), (1, 14, 1, 1, 21, 0, 11);"
            "INSERT INTO Plantillas (IdCodPlantilla, Descripcion, Maestra) VALUES (1, 'Puntos', 1);"
            "INSERT INTO PlantillaAtributos (IdCodPlantilla, Maestra, Codigo, IdCategoria, "
            "IdProducto, Descripcion, CTexto, CFondo, Precio) VALUES "
            "(1, 1, 2, 0, 0, 'Poco hecho', 15, 4, 0), (1, 1, 6, 0, 0, 'Muy hecho', 15, 6, 0)"));
        test::ponTeclasProducto({ { 1, 10 }, { 1, 11 }, { 1, 12 }, { 2, 30 }, { 1, 14 } },
            { "6", "7", "8", "12", "0" });
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) { responde(d); });
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unload<frmAtrib>();
        Forms::unload<sales::frmAtribM>();
        Forms::unload<sales::frmAMenus>();
        Forms::unload<sales::frmCompras>();
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        Param.lCogePreciosEscandallo = false;
        lPreguntaPosicionPlato = false;
        DbTest::TearDown();
    }

    template <typename D> void pulsaOpciones(D &a)
    {
        const QString r = toques.isEmpty() ? QString() : toques.takeFirst();
        if (r == u"x") {
            a.reject();
            return;
        }
        for (const QString &t : r.split(u',', Qt::SkipEmptyParts))
            if (a.isVisible())
                a.lBoton_Click(t.toInt());
        if (a.isVisible())
            a.bAceptar2->press();
    }

    // The dialogs: the options dialogs press the keys of the next entry of `toques` ("4,11")
    // and accept, "x" closes them; the keypad types the next of `tecleos`; the free
    // description dialog takes the next of `descripciones`; question boxes answer `si`.
    void responde(QDialog &d)
    {
        const QString n = d.objectName();
        vistos << test::textoDialogo(d);
        if (n == u"frmMsgBox") {
            auto &m = static_cast<dialogs::frmMsgBox &>(d);
            m.findChild<TouchButton *>(
                 si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"))
                ->press();
            return;
        }
        if (n == u"frmNum") {
            vistos.last() = QStringLiteral("frmNum: ") + d.windowTitle();
            auto &k = static_cast<dialogs::frmNum &>(d);
            k.cPanta->setText(tecleos.isEmpty() ? QString() : tecleos.takeFirst());
            k.bAceptar->press();
            return;
        }
        if (n == u"frmDesc") {
            auto &f = static_cast<sales::frmDesc &>(d);
            f.cDescripción->setText(
                descripciones.isEmpty() ? QString() : descripciones.takeFirst());
            f.bAceptar->press();
            return;
        }
        if (auto *m = qobject_cast<sales::frmAtribM *>(&d)) {
            QString orden;
            for (int i = 0; i < 5; ++i)
                orden += m->bOrden(i)->value() ? u'1' : u'0';
            anidados << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(m->cCódigo->caption(), m->cDesc->caption(), m->lMuestra->text(),
                                QString::number(m->cCategoría), orden);
            pulsaOpciones(*m);
            return;
        }
        if (auto *a = qobject_cast<frmAtrib *>(&d)) {
            pulsaOpciones(*a);
            return;
        }
        d.reject();
    }

    void enMesa(const QString &mesa, int dpto)
    {
        test::enMesaVentas(*v, mesa, dpto);
        vistos.clear();
    }

    // A line already on the table `mesa` of the bar; its ID.
    qint64 lineaEnMesa(const QString &mesa, int codigo = 30)
    {
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, Camarero, TipoCargo, "
                           "Tarifa, Orden, lImpreso) VALUES (1, '%1', 1, 2, 2, %2, 1, 12, "
                           "'Abierta', 2, 'A', 'N', 0, 1)")
                .arg(mesa)
                .arg(codigo));
        enMesa(mesa, 1);
        v->Data1->moveLast();
        return v->Data1->value(QStringLiteral("ID")).toLongLong();
    }

    // A fresh options dialog over the sales screen for product (categoria, codigo).
    frmAtrib *dialogo(int categoria, int codigo, QWidget *frm = nullptr)
    {
        Forms::unload<frmAtrib>();
        auto *d = Forms::get<frmAtrib>();
        d->frm = frm ? frm : v;
        d->cCategoría = categoria;
        d->cCódigo->setCaption(QString::number(codigo));
        return d;
    }

    // Codigo|Unidades|Importe|Desc|Orden|ID_Origen|Persona|Atributo of the table's lines.
    QStringList lineas(const QString &mesa)
    {
        auto r = db().query(
            QStringLiteral("SELECT Codigo, Unidades, Importe, \"Desc\", Orden, ID_Origen, Persona, "
                           "Atributo FROM TiraAbierta WHERE Mesa = ? ORDER BY Secuencia, ID"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant x = f.value(i);
                if (x.isNull())
                    c << QStringLiteral("-");
                else if (i == 1)
                    c << QString::number(x.toDouble());
                else if (i == 2)
                    c << Importe::fromVariant(x).value().toString(2);
                else
                    c << x.toString().trimmed();
            }
            out << c.join(u'|');
        }
        return out;
    }

    sales::fKUZ *v = nullptr;
    QStringList toques;
    QStringList tecleos;
    QStringList descripciones;
    bool si = true;
    QStringList vistos;
    QStringList anidados; // the options of an option: code|desc|sample|family|courses
};

// Which keys down, as "00100".
QString cursos(const frmAtrib &d)
{
    QString s;
    for (int i = 0; i < 5; ++i)
        s += d.bOrden(i)->value() ? u'1' : u'0';
    return s;
}

// The first activation in each use and from each opener: the keys shown, the captions, the key
// marked and the course copied from the sales screen or the set-menu picker only.
TEST_P(OpcionesVenta, TheFirstActivationShowsEachUse)
{
    enum class Modo { Opciones, Maestras, Grupo, Combinado, Configuracion };
    enum class Llamador { Ventas, Picker, Unidades };
    struct Caso
    {
        const char *nombre;
        Modo modo;
        Llamador llamador;
        int categoria, codigo;
        const char *titulo;
        const char *acciones;
        bool configuracion; // cancel and the page's own keys shown
        bool eleccion; // the last choice shown
        int marcado;
        const char *cursos;
    };
    const Caso casos[] = {
        { "options from the sales screen", Modo::Opciones, Llamador::Ventas, 1, 12,
            "Seleccione opciones", "Su elección", false, true, 4, "00100" },
        { "options from the set-menu picker", Modo::Opciones, Llamador::Picker, 1, 12,
            "Seleccione opciones", "Su elección", false, true, 4, "01000" },
        { "options from the serving units: no course copied", Modo::Opciones, Llamador::Unidades, 1,
            12, "Seleccione opciones", "Su elección", false, true, 4, "00000" },
        { "a product without options marks nothing", Modo::Opciones, Llamador::Ventas, 1, 10,
            "Seleccione opciones", "Su elección", false, true, -1, "00100" },
        { "the master options", Modo::Maestras, Llamador::Ventas, 1, 12, "Seleccione opciones",
            "Su elección", false, true, 2, "00100" },
        { "an article group", Modo::Grupo, Llamador::Ventas, 1, 14, "Seleccione opciones",
            "Su elección", false, true, 0, "00000" },
        { "a combined drink marks nothing", Modo::Combinado, Llamador::Ventas, 1, 10,
            "Configuración de Atributos", "Combinado con:", false, true, -1, "00000" },
        { "the configuration", Modo::Configuracion, Llamador::Ventas, 1, 12,
            "Configuración de Atributos", "Acciones", true, false, 4, "00100" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (int i = 0; i < 5; ++i)
            v->bOrden(i)->setValue(i == 2);
        QWidget *frm = v;
        if (c.llamador == Llamador::Picker) {
            // The picker's own course ribbons, which the dialog finds by name.
            auto *picker = Forms::get<sales::frmAMenus>();
            picker->bOrden(1)->setValue(true);
            frm = picker;
        } else if (c.llamador == Llamador::Unidades) {
            frm = Forms::get<sales::frmCompras>();
        }
        frmAtrib *d = dialogo(c.categoria, c.codigo, frm);
        d->lModi = c.modo == Modo::Configuracion;
        d->EsMaestro = c.modo == Modo::Maestras;
        d->lEsGrupoArticulos = c.modo == Modo::Grupo;
        d->lCombinados = c.modo == Modo::Combinado;
        d->activate();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(d->fAcciones->title(), QString::fromUtf8(c.acciones));
        for (TouchButton *w : { d->bCancelar, d->bEliminar2, d->Command1, d->bAbrir, d->bGuardar })
            EXPECT_EQ(w->isVisibleTo(d), c.configuracion) << w->objectName().toStdString();
        EXPECT_FALSE(d->bAceptar->isVisibleTo(d));
        EXPECT_TRUE(d->bAceptar2->isVisibleTo(d));
        EXPECT_EQ(d->cElección->isVisibleTo(d), c.eleccion);
        EXPECT_EQ(d->botonSeleccionado(), c.marcado);
        EXPECT_EQ(d->lSelSup->isVisibleTo(d), c.marcado >= 0);
        EXPECT_EQ(cursos(*d), QString::fromLatin1(c.cursos));
        EXPECT_EQ(d->Label3->caption(), QStringLiteral("0"));
        Forms::unload<frmAtrib>();
        Forms::unload<sales::frmAMenus>();
        Forms::unload<sales::frmCompras>();
    }
}

// Options at 4 and 11: the page shows them at their places, key 4 is marked by the lines from
// (4090, 170) to (4840, 170) and at 885, in twips of the page.
TEST_P(OpcionesVenta, TheFirstOptionIsMarkedAtItsPlace)
{
    frmAtrib *d = dialogo(1, 12);
    d->activate();
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(d->lBoton(i)->text().isEmpty(), i != 4 && i != 11) << i;
    EXPECT_EQ(d->lBoton(11)->text(), QStringLiteral("Doble"));
    EXPECT_EQ(d->botonSeleccionado(), 4);
    EXPECT_EQ(d->marcaSup(), QLineF(4090, 170, 4840, 170));
    EXPECT_EQ(d->marcaInf(), QLineF(4090, 885, 4840, 885));
    // Key 11 is the fifth of the second row; a press marks it.
    EXPECT_EQ(d->bBoton(11)->geometry(),
        QRect(d->twips(4100), d->twips(900), d->twips(990), d->twips(675)));
    d->lBoton_Click(11);
    EXPECT_EQ(d->botonSeleccionado(), 11);
    EXPECT_EQ(d->marcaSup(), QLineF(4090, 890, 4840, 890));
    EXPECT_EQ(d->marcaInf(), QLineF(4090, 1605, 4840, 1605));
}

class OpcionesVentaDemo : public test::DbTest
{
};

// The demo's house burger, with its options at 4 and 11, opens with key 4 marked.
TEST_P(OpcionesVentaDemo, TheDemoBurgerOpensWithItsFirstOptionMarked)
{
    loadDemo();
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    auto *v = Forms::get<sales::fKUZ>();
    Forms::unload<frmAtrib>();
    auto *d = Forms::get<frmAtrib>();
    d->frm = v;
    d->cCategoría = 2;
    d->cCódigo->setCaption(QStringLiteral("205"));
    d->cDesc->setCaption(QStringLiteral("Hamburguesa de la casa"));
    d->lMuestra->setText(d->cDesc->caption());
    d->activate();
    EXPECT_EQ(d->lBoton(4)->text(), QStringLiteral("Sin cebolla"));
    EXPECT_EQ(d->lBoton(11)->text(), QStringLiteral("Con queso"));
    EXPECT_EQ(d->botonSeleccionado(), 4);
    EXPECT_EQ(d->marcaSup(), QLineF(4090, 170, 4840, 170));
    EXPECT_EQ(d->marcaInf(), QLineF(4090, 885, 4840, 885));
    d->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmAtrib")));
    EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmAtrib_1920"), QSize(1920, 1080)));
    d->hide();
    Forms::unload<frmAtrib>();
    Forms::unload<sales::fKUZ>();
}

KUZ_INSTANTIATE_DB_TEST(OpcionesVentaDemo);

// A return from a dialog lays the stored options over the page: a stored place shows its option
// again, a free one keeps what it shows. The combined-drink page starts again instead, and its
// chosen mixer survives.
TEST_P(OpcionesVenta, ALaterActivationRefillsTheStoredOptions)
{
    frmAtrib *d = dialogo(1, 12);
    d->activate();
    d->lBoton(4)->setText(QStringLiteral("Cambiado"));
    d->lBoton(20)->setText(QStringLiteral("Nuevo"));
    d->lBoton_Click(11);
    EXPECT_EQ(d->botonSeleccionado(), 11);
    d->activate();
    EXPECT_EQ(d->lBoton(4)->text(), QStringLiteral("Sin hielo"));
    EXPECT_EQ(d->lBoton(20)->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(d->botonSeleccionado(), 4);

    enMesa(QStringLiteral("5"), 1);
    d = dialogo(1, 10);
    d->lCombinados = true;
    d->activate();
    d->lBoton(1)->setText(QStringLiteral("Otra"));
    d->lBoton(5)->setText(QStringLiteral("Libre"));
    d->Label3->setCaption(QStringLiteral("9"));
    d->Codi->setCaption(QStringLiteral("7"));
    d->activate();
    EXPECT_EQ(d->lBoton(1)->text(), QStringLiteral("Naranja"));
    EXPECT_EQ(d->lBoton(5)->text(), QStringLiteral("Libre"));
    EXPECT_EQ(d->Label3->caption(), QStringLiteral("0"));
    EXPECT_TRUE(d->Codi->caption().isEmpty());
    EXPECT_EQ(d->fAcciones->title(), QStringLiteral("Combinado con:"));
}

// Options as text: "Sin hielo" then "Doble" accepted give the line both, one a line, and the
// supplement of the last; clearing the last choice leaves both in the texts; an empty key
// records an empty option and no supplement.
TEST_P(OpcionesVenta, TextModeHandsEveryOptionAndTheLastSupplement)
{
    enMesa(QStringLiteral("7"), 1);
    toques = { QStringLiteral("4,11") };
    v->bBoton_Click(2);
    EXPECT_EQ(lineas(QStringLiteral("7")),
        QStringList { QStringLiteral("12|1|9,50|-|0|-|0|Sin hielo\r\nDoble") });
    EXPECT_EQ(v->Suplemento, Importe::fromText(QStringLiteral("1,50")).value());
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmAtrib") });

    frmAtrib *d = dialogo(1, 12);
    d->activate();
    d->lBoton_Click(4);
    d->lBoton_Click(11);
    EXPECT_EQ(d->cElección->caption(), QStringLiteral("Doble\r\n"));
    si = false;
    d->cElección_Click();
    EXPECT_EQ(d->cElección->caption(), QStringLiteral("Doble\r\n"));
    si = true;
    d->cElección_Click();
    EXPECT_TRUE(d->cElección->caption().isEmpty());
    EXPECT_EQ(
        vistos.last(), QStringLiteral("Eliminar la selección: ¿Desea eliminar la selección?"));
    d->lBoton_Click(30);
    EXPECT_EQ(d->cEleccion2->caption(), QStringLiteral("Sin hielo\r\nDoble\r\n\r\n"));
    EXPECT_TRUE(d->Suplemento.isZero());
    v->cAtributo.clear();
    d->bAceptar2_Click();
    EXPECT_EQ(v->cAtributo, QStringLiteral("Sin hielo\r\nDoble\r\n\r\n"));
    EXPECT_TRUE(v->Suplemento.isZero());
}

// A statement of a press that fails shows its error in a critical box and the press goes on:
// the option is still recorded, with the supplement read before the failure.
TEST_P(OpcionesVenta, AFailingStatementOfAPressIsShownAndPassedOver)
{
    enMesa(QStringLiteral("6"), 1);
    frmAtrib *d = dialogo(1, 12);
    d->activate();
    sql(QStringLiteral("DROP TABLE Atributos"));
    vistos.clear();
    d->lBoton_Click(4);
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'|').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(QStringLiteral("Configuración de Atributos: ")));
    EXPECT_EQ(d->cEleccion2->caption(), QStringLiteral("Sin hielo\r\n"));
    EXPECT_EQ(d->Suplemento, Importe::fromText(QStringLiteral("0,10")).value());
    d->bAceptar2_Click();
    EXPECT_EQ(v->cAtributo, QStringLiteral("Sin hielo\r\n"));
}

// Options as lines: each press books the option under the opener's menu line, at the dialog's
// course and the units box's number, which goes back to 1. With the opener's menu line at 0
// the first press takes the current line and is not measured against the limit; later ones
// are. From another opener the option is booked with the units box too.
TEST_P(OpcionesVenta, OptionsAsLinesHangFromTheMenuLine)
{
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    enMesa(QStringLiteral("8"), 1);
    v->bOrden(1)->setValue(true);
    tecleos = { QStringLiteral("2") };
    toques = { QStringLiteral("0") };
    // The units box, then the press, from inside the dialog.
    Modal::script([this](QDialog &d) {
        if (d.objectName() == u"frmAtrib") {
            auto &a = static_cast<frmAtrib &>(d);
            EXPECT_EQ(cursos(a), QStringLiteral("01000"));
            a.cUnidadPlato_Click();
            EXPECT_EQ(a.cUnidadPlato->text(), QStringLiteral("2"));
            a.lBoton_Click(0);
            EXPECT_EQ(a.cUnidadPlato->text(), QStringLiteral("1"));
            a.lBoton_Click(0);
            a.bAceptar2->press();
            return;
        }
        responde(d);
    });
    v->bBoton_Click(3);
    const QStringList filas = lineas(QStringLiteral("8"));
    ASSERT_EQ(filas.size(), 3) << filas.join(u'#').toStdString();
    const QString menu = QString::number(v->nID_Menu);
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("30|1|12,00|-|")));
    EXPECT_EQ(filas[1], QStringLiteral("31|2|4,00|*Sopa*|2|%1|0|").arg(menu));
    EXPECT_EQ(filas[2], QStringLiteral("31|1|4,00|*Sopa*|2|%1|0|").arg(menu));

    Modal::script([this](QDialog &d) { responde(d); });
    Param.lCompruebaSiLimitePlatos = 1;
    const qint64 linea = lineaEnMesa(QStringLiteral("9"));
    v->nID_Menu = 0;
    frmAtrib *d = dialogo(2, 30);
    d->cLimitePlatos = 1;
    d->activate();
    d->lBoton_Click(0);
    EXPECT_EQ(v->nID_Menu, linea);
    d->lBoton_Click(1);
    EXPECT_EQ(lineas(QStringLiteral("9")),
        (QStringList { QStringLiteral("30|1|12,00|-|0|-|-|-"),
            QStringLiteral("31|1|4,00|*Sopa*|0|%1|0|").arg(linea) }));
    EXPECT_EQ(vistos.last(),
        QStringLiteral("NO SE PUEDE CARGAR MAS PLATOS: CANTIDAD DE PLATOS EXCEDIDA!"));

    // The serving units as the opener: the option hangs from the current line, one unit.
    Param.lCompruebaSiLimitePlatos = 0;
    const qint64 otra = lineaEnMesa(QStringLiteral("10"));
    auto *unidades = Forms::get<sales::frmCompras>();
    d = dialogo(2, 30, unidades);
    d->activate();
    d->lBoton_Click(0);
    EXPECT_EQ(sales::idMenuLlamador(unidades), otra);
    EXPECT_EQ(lineas(QStringLiteral("10")).value(1),
        QStringLiteral("31|1|4,00|*Sopa*|0|%1|0|").arg(otra));
}

// The person keypad "Asigna Plato a Persona" by the department's question, the deactivate
// panel and the menu switch; the person typed goes onto the sales screen, "0" when none.
TEST_P(OpcionesVenta, TheKeypadAsksThePersonByTheTerminalsRules)
{
    struct Caso
    {
        const char *nombre;
        bool pregunta; // the department asks for the dish's position
        int boton; // lMuestraBotonDesactivaAsignaPersona
        bool desactivada; // the panel on
        int menus; // lDesactivaAsignaPersonaMenus
        bool esMenu;
        bool teclado;
    };
    const Caso casos[] = {
        { "panel off", true, 1, false, 0, false, true },
        { "panel on", true, 1, true, 1, false, false },
        { "menus switch, not a menu", true, 0, false, 1, false, true },
        { "menus switch, a menu", true, 0, false, 1, true, false },
        { "no switch", true, 0, false, 0, false, false },
        { "the department does not ask", false, 1, false, 1, false, false },
    };
    enMesa(QStringLiteral("11"), 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        lPreguntaPosicionPlato = c.pregunta;
        Param.lMuestraBotonDesactivaAsignaPersona = c.boton;
        Param.lDesactivaAsignaPersonaMenus = c.menus;
        v->SSDesactivaPersona->setValue(c.desactivada);
        v->nPosPlato->setCaption(QString());
        tecleos = { QStringLiteral("3") };
        vistos.clear();
        frmAtrib *d = dialogo(1, 12);
        d->lEsMenu = c.esMenu;
        d->activate();
        d->lBoton_Click(4);
        EXPECT_EQ(vistos,
            c.teclado ? QStringList { QStringLiteral("frmNum: Asigna Plato a Persona") }
                      : QStringList {});
        EXPECT_EQ(v->nPosPlato->caption(), c.teclado ? QStringLiteral("3") : QStringLiteral("0"));
    }
}

// An article group books the article pressed under the menu line, at the last course key of
// the sales screen and the keypad's units, and closes.
TEST_P(OpcionesVenta, AnArticleGroupBooksTheArticlePressed)
{
    const qint64 linea = lineaEnMesa(QStringLiteral("12"));
    v->nID_Menu = linea;
    v->bOrden(1)->setValue(true);
    v->bOrden(3)->setValue(true);
    v->cPanta->setText(QStringLiteral("2"));
    frmAtrib *d = dialogo(1, 14);
    d->lEsGrupoArticulos = true;
    d->show();
    d->activate();
    d->lBoton_Click(1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(
        lineas(QStringLiteral("12")).value(1), QStringLiteral("21|2|1,80|-|4|%1|-|").arg(linea));
}

// An option with options of its own opens them on the options page of its product, with the
// course, its caption and colours as the sample, and its presses are booked under the sales
// screen's menu line as well.
TEST_P(OpcionesVenta, AnOptionWithOptionsOpensThemNested)
{
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    const qint64 linea = lineaEnMesa(QStringLiteral("13"));
    v->nID_Menu = linea;
    frmAtrib *d = dialogo(2, 30);
    d->activate();
    d->bOrden(2)->setValue(true);
    toques = { QStringLiteral("0") };
    d->lBoton_Click(1);
    EXPECT_EQ(anidados, QStringList { QStringLiteral("32|Pasta|Pasta|2|00100") });
    EXPECT_FALSE(Forms::loaded<sales::frmAtribM>()) << "released after it closes";
    const QString m = QString::number(linea);
    EXPECT_EQ(lineas(QStringLiteral("13")),
        (QStringList { QStringLiteral("30|1|12,00|-|0|-|-|-"),
            QStringLiteral("32|1|5,00|*Pasta*|3|%1|0|").arg(m),
            QStringLiteral("33|1|0,80|*Queso*|3|%1|0|").arg(m) }));
    // Sopa has none: no dialog.
    anidados.clear();
    d->lBoton_Click(0);
    EXPECT_TRUE(anidados.isEmpty());
}

// The master options of a line on the table: the apply writes the last option onto the line by
// its ID and sends it to the kitchen again; a line gone says so; the accept in text mode hands
// the text and writes nothing.
TEST_P(OpcionesVenta, TheMasterOptionsWriteTheLineByItsId)
{
    const qint64 linea = lineaEnMesa(QStringLiteral("14"));
    frmAtrib *d = dialogo(2, 30);
    d->EsMaestro = true;
    d->nIdLinea = linea;
    d->activate();
    d->lBoton_Click(6);
    d->bAceptar2_Click();
    EXPECT_EQ(v->cAtributo, QStringLiteral("Muy hecho\r\n"));
    auto fila = [this, linea] {
        auto r = db().first(
            QStringLiteral("SELECT Atributo, lImpreso FROM TiraAbierta WHERE ID = ?"), { linea });
        return r.ok() && r->has_value() ? QStringLiteral("%1|%2").arg(
                   r->value().value(0).toString(), r->value().value(1).toString())
                                        : QStringLiteral("-");
    };
    EXPECT_EQ(fila(), QStringLiteral("|1"));

    d = dialogo(2, 30);
    d->EsMaestro = true;
    d->nIdLinea = linea;
    d->activate();
    d->lBoton_Click(2);
    d->bAceptar_Click();
    EXPECT_FALSE(d->EsMaestro);
    EXPECT_EQ(fila(), QStringLiteral("Poco hecho\r\n|0"));

    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = %1").arg(linea));
    vistos.clear();
    d->EsMaestro = true;
    d->bAceptar_Click();
    EXPECT_EQ(vistos,
        QStringList { QStringLiteral("Configuración de Atributos: La línea ya no existe") });
}

// Where the terminal fits its windows to the screen, the window and its keys follow the sales
// screen's proportions (less 0.2) for an article group always, and for options only when they
// are booked as lines.
TEST_P(OpcionesVenta, TheWindowFollowsTheScreensProportions)
{
    struct Caso
    {
        const char *nombre;
        bool grupo;
        const char *grid;
        bool escala;
    };
    const Caso casos[] = {
        { "an article group", true, "0", true },
        { "options as text", false, "0", false },
        { "options as lines", false, "1", true },
    };
    ProporcionAncho = 1.5;
    ProporcionAlto = 1.4;
    Param.lAjustarPantalla = QStringLiteral("1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lMuestraAtributosGrid = QString::fromLatin1(c.grid);
        frmAtrib *d = dialogo(1, c.grupo ? 14 : 12);
        d->lEsGrupoArticulos = c.grupo;
        const QSize antes = d->size();
        const QRect tecla = d->bBoton(8)->geometry();
        d->show();
        d->activate();
        const double fx = c.escala ? 1.3 : 1.0, fy = c.escala ? 1.2 : 1.0;
        EXPECT_EQ(d->size(), QSize(qRound(antes.width() * fx), qRound(antes.height() * fy)));
        EXPECT_EQ(d->bBoton(8)->pos(), QPoint(qRound(tecla.x() * fx), qRound(tecla.y() * fy)));
        d->hide();
    }
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    Param.lAjustarPantalla = QStringLiteral("0");
}

KUZ_INSTANTIATE_DB_TEST(OpcionesVenta);

// The mixer's prices: the key's two tariffs by the department's price columns, the fixed
// prices of the drink and of the mixer, and the price the page shows.
TEST(CombinadoVenta, TheMixerIsPricedByItsColumnsAndFixedPrices)
{
    auto imp = [](const char *t) { return Importe::fromText(QLatin1String(t)).value(); };
    sales::FilaCombinado bebida;
    bebida.existe = true;
    sales::FilaCombinado mezcla;
    mezcla.existe = true;
    mezcla.precios[0] = imp("1,804");
    mezcla.precios[3] = imp("2,10");
    sales::FilaCombinado fija = bebida;
    fija.tarifaFija = true;
    fija.importeCombinadoFijo = imp("9,005");
    sales::FilaCombinado importe = mezcla;
    importe.importeCombinado = imp("1,50");
    sales::FilaCombinado nula = mezcla;
    nula.precios[0].reset();
    struct Caso
    {
        const char *nombre;
        sales::FilaCombinado bebida, mezcla;
        int prod1, prod2;
        bool tarifa0;
        const char *precio1, *precio2, *mostrado;
        bool fijo;
    };
    const Caso casos[] = {
        { "the mixer's own combination price", bebida, importe, 0, 0, false, "1,50", "1,80", "1,50",
            false },
        { "second tariff column 3, first tariff key down", bebida, mezcla, 0, 3, true, "1,80",
            "2,10", "2,10", false },
        { "no tariff key down: the first tariff", bebida, mezcla, 0, 3, false, "1,80", "2,10",
            "1,80", false },
        { "a fixed drink keeps its price over a mixer column", fija, mezcla, 0, 3, false, "9,01",
            "6,00", "9,01", true },
        { "a fixed drink and a null column", fija, nula, 0, 3, false, "0,00", "6,00", "0,00",
            true },
        { "a column number no product has: 0", bebida, mezcla, 12, 0, false, "0,00", "1,80", "0,00",
            false },
        { "no drink row: the key's prices stand", sales::FilaCombinado {}, mezcla, 0, 0, false,
            "5,00", "6,00", "5,00", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sales::PrecioMezcla antes;
        antes.precio1 = imp("5");
        antes.precio2 = imp("6");
        const auto r = sales::precioMezcla(c.bebida, c.mezcla, c.prod1, c.prod2, c.tarifa0, antes);
        EXPECT_EQ(r.precio1.toString(2), QLatin1String(c.precio1));
        EXPECT_EQ(r.precio2.toString(2), QLatin1String(c.precio2));
        EXPECT_EQ(r.mostrado.toString(2), QLatin1String(c.mostrado));
        EXPECT_EQ(r.tienePrecioFijo, c.fijo);
    }
    EXPECT_EQ(sales::columnaPrecio(0), 0);
    EXPECT_EQ(sales::columnaPrecio(8), 8);
    EXPECT_FALSE(sales::columnaPrecio(9));
    EXPECT_FALSE(sales::columnaPrecio(-1));
}

class CombinadoVenta : public OpcionesVenta
{
};

// The amount the apply hands over for a mixer pressed, by the department and the mixer: its
// shown price, the drink's tariff price (plus a special mixer's), or a special mixer's own
// combined price.
TEST_P(CombinadoVenta, TheApplyHandsTheCombinationsAmount)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        int bebida;
        int boton;
        bool tarifa0;
        const char *mostrado;
        const char *impCombi;
    };
    const Caso casos[] = {
        { "the mixer's combination price", 1, 10, 0, false, "2,20", "2,20" },
        { "the department's second price column with the first tariff key", 1, 10, 1, true, "2,10",
            "2,10" },
        { "the first price column", 1, 10, 1, false, "1,80", "1,80" },
        { "the tariff prices the drink whatever the mixer", 2, 10, 1, false, "1,80", "8,00" },
        { "a special mixer adds its price there", 2, 10, 2, false, "0,50", "8,50" },
        { "the mixer's price where the tariff adds it", 2, 11, 0, false, "2,20", "2,20" },
        { "a special mixer there keeps its own combined price", 2, 11, 1, false, "0,50", "3,00" },
    };
    int mesa = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        enMesa(QString::number(mesa++), c.dpto);
        Param.lCogePreciosEscandallo = c.dpto == 2;
        v->bTarifa(0)->setValue(c.tarifa0);
        v->ImpCombi = Importe();
        v->cUnidad.clear();
        frmAtrib *d = dialogo(1, c.bebida);
        d->lCombinados = true;
        d->activate();
        d->show();
        d->lBoton_Click(c.boton);
        EXPECT_FALSE(d->isVisible()) << "a mixer press closes the window";
        EXPECT_EQ(d->Label3->caption(), QLatin1String(c.mostrado));
        EXPECT_EQ(v->ImpCombi.toString(2), QLatin1String(c.impCombi));
        EXPECT_EQ(v->cUnidad, QStringLiteral("CB"));
        EXPECT_EQ(v->CodCombi, sales::OpcionIdProducto[size_t(c.boton)]);
        EXPECT_EQ(v->cAtributo, d->lBoton(c.boton)->text() + QStringLiteral("\r\n"));
    }
}

// "Ginebra" with "Tónica" at the bar: one line at 6,00 + 2,20, combined. A drink that asks for
// a free description on the mixer's press is still booked with its mixer and its combined price
// (the return from the description empties the labels that show the mixer).
TEST_P(CombinadoVenta, ADrinkAskingForADescriptionKeepsItsMixer)
{
    auto linea = [this](const QString &mesa) {
        auto r = db().first(QStringLiteral("SELECT Codigo, Importe, \"Desc\", CodCombinado, "
                                           "CatCombinado, ImporteCombinado, DescCombinado, "
                                           "FK_CODUNIDAD FROM TiraAbierta WHERE Mesa = ?"),
            { mesa });
        if (!r.ok() || !r->has_value())
            return QStringLiteral("-");
        const QSqlRecord &f = r->value();
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
            .arg(f.value(0).toString(), Importe::fromVariant(f.value(1)).value().toString(2),
                f.value(2).toString(), f.value(3).toString(), f.value(4).toString(),
                Importe::fromVariant(f.value(5)).value().toString(2), f.value(6).toString(),
                f.value(7).toString().trimmed());
    };
    enMesa(QStringLiteral("30"), 1);
    toques = { QStringLiteral("0") };
    v->bBoton_Click(0);
    EXPECT_EQ(
        linea(QStringLiteral("30")), QStringLiteral("10|8,20|Ginebra-Tónica|20|1|2,20|Tónica|CB"));

    enMesa(QStringLiteral("31"), 1);
    toques = { QStringLiteral("0") };
    descripciones = { QStringLiteral("Con limón") };
    v->bBoton_Click(1);
    EXPECT_EQ(vistos, (QStringList { QStringLiteral("frmAtrib"), QStringLiteral("frmDesc") }));
    EXPECT_EQ(
        linea(QStringLiteral("31")), QStringLiteral("11|9,20|Ron-Tónica|20|1|2,20|Tónica|CB"));
}

KUZ_INSTANTIATE_DB_TEST(CombinadoVenta);

class OpcionesRace : public test::DbTest
{
};

// Two terminals on one menu line with one dish left: while the other terminal is booking its
// dish (the menu line held, its dish not committed), this one's press waits, then finds the
// limit reached and books nothing.
TEST_P(OpcionesRace, TwoTerminalsTakeTheLastDishOnce)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, EsPlatoMenu) "
        "VALUES (2, 30, 'Menú', 12, 0), (2, 31, 'Sopa', 4, 1);"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, Edo, Camarero, TipoCargo, Tarifa) VALUES "
        "(1, '40', 1, 2, 2, 30, 1, 12, 'Abierta', 2, 'A', 'N')"));
    const qint64 menu = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta"))->toLongLong();
    data::PeticionPlatoMenu p;
    p.departamento = 1;
    p.mesa = QStringLiteral("40");
    p.camarero = 2;
    p.comensales = QStringLiteral("2");
    p.moneda = QStringLiteral("EUR");
    p.categoria = 2;
    p.producto = 31;
    p.idOrigen = menu;
    p.descripcion = QStringLiteral("*Sopa*");
    p.unidades = 1;
    p.importe = Importe::fromText(QStringLiteral("4")).value();

    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    {
        Transaction t(*otra);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        data::PeticionPlatoMenu suya = p;
        suya.limitePlatos.reset();
        ASSERT_TRUE(otra->exec(QStringLiteral("UPDATE TiraAbierta SET ID_Origen = ID_Origen "
                                              "WHERE ID = ?"),
                            { menu })
                        .ok());
        auto primera = data::InsertaPlatoMenu(*otra, suya);
        ASSERT_TRUE(primera.ok()) << primera.error().toStdString();
        Result<data::LineaInsertada> esta = data::LineaInsertada {};
        p.limitePlatos = 1;
        std::thread terminal
            = otroTerminal([&](Db &segunda) { esta = data::InsertaPlatoMenu(segunda, p); });
        ASSERT_TRUE(t.commit().ok());
        terminal.join();
        ASSERT_TRUE(esta.ok()) << esta.error().toStdString();
        EXPECT_EQ(esta->id, 0) << "past the limit: nothing booked";
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE ID_Origen = ?"),
                      { menu })
                  ->toInt(),
        1);

    // A limit with room books, and a menu line that is gone says so.
    p.limitePlatos = 2;
    auto segunda = data::InsertaPlatoMenu(db(), p);
    ASSERT_TRUE(segunda.ok()) << segunda.error().toStdString();
    EXPECT_NE(segunda->id, 0);
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = %1").arg(menu));
    auto ida = data::InsertaPlatoMenu(db(), p);
    ASSERT_FALSE(ida.ok());
    EXPECT_EQ(ida.error(), QStringLiteral("La línea ya no existe"));
}

KUZ_INSTANTIATE_DB_TEST(OpcionesRace);

} // namespace opciones_venta_tests
