// The serving-unit dialog over the real sales screen: which units a product offers in the
// department (by their Orden and the drinks tariff), their colours, and what a touch writes
// into the line being built by the unit's kind.
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/fKUZ.h"
#include "sales/panel/PanelVentana.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"

#include <QSqlRecord>

#include <functional>

#include <gtest/gtest.h>

namespace unidad_compra_tests {

using namespace kuz;
using namespace kuz::platform;

// Department 1 takes its drink prices from the tariff, 2 does not. The whisky (1/12) has a
// tariff row in both, with its own unit prices apart; the rum (1/13) mixes with cola.
class UnidadCompra : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, CogePreciosEscandallo) "
            "VALUES (1, 'Barra', 1), (2, 'Terraza', 0);"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Bebidas');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Unidad_Compra, "
            "Precio_Chupito, Precio_Copa, Precio_Botella, ImporteCombinadoFijo) VALUES "
            "(1, 12, 'Whisky', 5, 1, 2.10, 4.20, 39.90, 8.80), "
            "(1, 13, 'Ron', 6, 1, 0, 0, 0, 0), (1, 14, 'Licor', 4, 1, 0, 0, 0, 0), "
            "(1, 15, 'Brandy', 4, 1, NULL, NULL, NULL, NULL), (1, 20, 'Cola', 1.50, 0, 0, 0, 0, "
            "0);"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Combinado, Precio_CombinadoEspecial, Precio_Copa, "
            "Precio_Botella) VALUES (1, 12, 1, 3.10, 0, 10.20, 6.30, 45.00), "
            "(1, 12, 2, 1, 1, 1, 1, 1), (1, 13, 1, 0, 7.50, 0, 0, 0), "
            "(1, 15, 1, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "CTexto, CFondo) VALUES (1, 13, 1, 20, 'Cola', 0, 0, 14);"));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::frmAtrib>();
        Forms::unload<sales::frmCompras>();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // Opens the dialog for the product as the product button does, in department `dpto`;
    // `enDialogo` runs on the dialog while it shows (it is closed afterwards) and `otro` on any
    // other dialog. Says whether the dialog was shown at all.
    bool abre(int producto, int dpto, const std::function<void(sales::frmCompras &)> &enDialogo,
        const std::function<void(QDialog &)> &otro = {})
    {
        v->cCodDpto->setCaption(QString::number(dpto));
        Forms::unload<sales::frmCompras>();
        auto *d = Forms::get<sales::frmCompras>();
        d->frm = v;
        d->cCategoría = categoria;
        d->cCódigo->setCaption(QString::number(producto));
        d->cDesc->setCaption(descripcion);
        d->lMuestra->setText(descripcion);
        sales::panel::pinta(d->bMuestra, d->lMuestra, 14, 0);
        bool mostrado = false;
        Modal::script([&](QDialog &q) {
            if (q.objectName() == u"frmCompras") {
                mostrado = true;
                if (enDialogo)
                    enDialogo(static_cast<sales::frmCompras &>(q));
                if (q.isVisible())
                    q.reject();
                return;
            }
            dialogos << test::textoDialogo(q);
            if (otro)
                otro(q);
            else
                q.reject();
        });
        Modal::run(*d);
        Modal::script({});
        return mostrado;
    }

    static QString rotulos(const sales::frmCompras &d)
    {
        QStringList r;
        for (int i = 0; i < data::kBotonesUnidad; ++i)
            r << d.lBoton(i)->text();
        return r.join(u'|');
    }

    // The members a choice writes, as "cUnidad|DescCombi|cUnidadPrecio|CodCombi|CatCombi|
    // ImpCombi".
    QString linea() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(v->cUnidad, v->DescCombi, v->cUnidadPrecio.toString(2))
            .arg(v->CodCombi)
            .arg(v->CatCombi)
            .arg(v->ImpCombi.toString(2));
    }

    // What a caller left before opening, so that a member not written shows.
    void valoresPrevios()
    {
        v->cUnidad.clear();
        v->DescCombi = QStringLiteral("Antes");
        v->cUnidadPrecio = test::eur("9.99");
        v->CodCombi = 5;
        v->CatCombi = 6;
        v->ImpCombi = test::eur("1.00");
    }

    sales::fKUZ *v = nullptr;
    int categoria = 1; // of the product opened
    QString descripcion = QStringLiteral("Producto");
    QStringList dialogos;
};

// Which button shows which unit, by each Orden's price rule over the licor's tariff row in
// department 1. The units cover every Orden 0 to 4, one beyond each end and an empty one; two
// share Orden 2 and the later by code ("Dos bis") takes the button.
TEST_P(UnidadCompra, TheOfferFollowsEachOrdensTariffPrice)
{
    struct Caso
    {
        const char *nombre;
        std::optional<QVariantList> precios; // chupito, combinado, especial, copa, botella
        bool sinSiempre; // no unit with Orden 4
        const char *rotulos; // nullptr: the dialog closes at once
    };
    const QVariant nulo;
    const Caso casos[] = {
        { "no tariff row in the department, though Orden 4 exists", std::nullopt, false, nullptr },
        { "every price 0: only Orden 4", QVariantList { 0, 0, 0, 0, 0 }, false, "||||Cuatro" },
        { "every price empty: only Orden 4", QVariantList { nulo, nulo, nulo, nulo, nulo }, false,
            "||||Cuatro" },
        { "a negative price is not above 0", QVariantList { -1, -1, -1, -1, -1 }, false,
            "||||Cuatro" },
        { "only the special mixed drink offers Orden 1",
            QVariantList { 0, nulo, QStringLiteral("10.50"), 0, 0 }, false, "|Uno|||Cuatro" },
        { "only the mixed drink offers Orden 1",
            QVariantList { 0, QStringLiteral("7.50"), 0, 0, 0 }, false, "|Uno|||Cuatro" },
        { "a cent of shot", QVariantList { QStringLiteral("0.01"), 0, 0, 0, 0 }, false,
            "Cero||||Cuatro" },
        { "glass and bottle", QVariantList { 0, 0, 0, 6, 45 }, false, "||Dos bis|Tres|Cuatro" },
        { "every price", QVariantList { 3, 7, 10, 6, 45 }, false, "Cero|Uno|Dos bis|Tres|Cuatro" },
        { "no unit passes its rule", QVariantList { 0, 0, 0, 0, 0 }, true, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral(
            "DELETE FROM Unidad_compra; DELETE FROM Tarifas_Escandallo WHERE Producto = 14;"
            "INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden) VALUES "
            "('O0', 'Cero', 0), ('O1', 'Uno', 1), ('O2', 'Dos', 2), ('O2B', 'Dos bis', 2), "
            "('O3', 'Tres', 3), ('O4', 'Cuatro', 4), ('O5', 'Cinco', 5), ('OM', 'Menos', -1), "
            "('ON', 'Nula', NULL)"));
        if (c.sinSiempre)
            sql(QStringLiteral("DELETE FROM Unidad_compra WHERE Orden = 4"));
        if (c.precios) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO Tarifas_Escandallo (Categoria, Producto, "
                               "FK_IDDepartamento, Precio_Chupito, Precio_Combinado, "
                               "Precio_CombinadoEspecial, Precio_Copa, Precio_Botella) VALUES "
                               "(1, 14, 1, ?, ?, ?, ?, ?)"),
                *c.precios);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        } else {
            sql(QStringLiteral("INSERT INTO Tarifas_Escandallo (Categoria, Producto, "
                               "FK_IDDepartamento, Precio_Chupito, Precio_Copa) VALUES "
                               "(1, 14, 2, 3, 6)"));
        }
        valoresPrevios();
        QString vistos;
        const bool mostrado = abre(14, 1, [&](sales::frmCompras &d) { vistos = rotulos(d); });
        EXPECT_EQ(mostrado, c.rotulos != nullptr);
        if (c.rotulos) {
            EXPECT_EQ(vistos, QString::fromUtf8(c.rotulos));
        }
        EXPECT_EQ(linea(), QStringLiteral("|Antes|9,99|5|6|1,00"));
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'#').toStdString();
    }
}

// A unit paints its palette colours; an empty colour or one outside 0 to 15 paints the empty
// button's grey (7, caption 8), as the buttons without a unit keep it. Each button shows
// "background/caption" as painted, and its code.
TEST_P(UnidadCompra, AUnitPaintsItsColoursAndABadOneTheEmptyGrey)
{
    sql(QStringLiteral("INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, CTexto, CFondo) "
                       "VALUES ('A', 'Chupito', 0, 15, 4), ('B', 'Sin colores', 2, NULL, NULL), "
                       "('C', 'Fuera', 3, 16, -1), ('D', 'Siempre', 4, 0, 0)"));
    QStringList vistos;
    ASSERT_TRUE(abre(12, 1, [&](sales::frmCompras &d) {
        for (int i = 0; i < data::kBotonesUnidad; ++i)
            vistos << QStringLiteral("%1/%2 %3")
                          .arg(sales::panel::fondoPintado(d.bBoton(i)))
                          .arg(sales::panel::textoPintado(d.lBoton(i)))
                          .arg(d.codigoBoton(i));
    }));
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("4/15 A"), QStringLiteral("7/8 "), QStringLiteral("7/8 B"),
            QStringLiteral("7/8 C"), QStringLiteral("0/0 D") }));
}

// A touch on a unit writes the code and, by the first of its flags set, the description
// suffix and the price (the whisky's tariff in department 1: shot 3,10, special 10,20, glass
// 6,30, bottle 45,00; its own prices in department 2: 2,10, 8,80, 4,20, 39,90). The caller left
// "|Antes|9,99|5|6|1,00".
TEST_P(UnidadCompra, ATouchWritesTheUnitByItsKind)
{
    struct Caso
    {
        const char *nombre;
        const char *descripcion;
        int orden;
        const char *flags; // EsCombinado, EsChupito, EsCopa, EsBotella, EsCombinadoEspecial
        const char *linea;
        int dpto = 1;
        int producto = 12;
    };
    const Caso casos[] = {
        { "a shot: three letters, the shot price", "Chupito", 0, "01000", "U|Chu|3,10|5|6|1,00" },
        { "a glass: the whole caption", "Copa balón", 2, "00100", "U|Copa balón|6,30|5|6|1,00" },
        { "a bottle: three letters", "Botella", 3, "00010", "U|Bot|45,00|5|6|1,00" },
        { "a caption shorter than three is taken whole", "Bt", 3, "00010", "U|Bt|45,00|5|6|1,00" },
        { "a special mixed drink: the whole caption", "Combinado premium", 1, "00001",
            "U|Combinado premium|10,20|5|6|1,00" },
        { "offered by the glass, priced as a shot", "Chupito doble", 2, "01000",
            "U|Chu|3,10|5|6|1,00" },
        { "the first flag set decides", "Botella", 3, "00110", "U|Botella|6,30|5|6|1,00" },
        { "no flag writes only the code", "Otra", 4, "00000", "U|Antes|9,99|5|6|1,00" },
        { "a mixed drink without mixers empties them", "Combinado", 1, "10000",
            "U||9,99|0|0|0,00" },
        { "outside the tariff: the product's shot", "Chupito", 0, "01000", "U|Chu|2,10|5|6|1,00",
            2 },
        { "outside the tariff: the product's bottle", "Botella", 3, "00010", "U|Bot|39,90|5|6|1,00",
            2 },
        { "outside the tariff: the fixed mixed-drink price", "Especial", 1, "00001",
            "U|Especial|8,80|5|6|1,00", 2 },
        { "an empty tariff price is 0", "Botella", 4, "00010", "U|Bot|0,00|5|6|1,00", 1, 15 },
        { "an empty own price is 0", "Botella", 4, "00010", "U|Bot|0,00|5|6|1,00", 2, 15 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Unidad_compra"));
        QVariantList fila { QString::fromUtf8(c.descripcion), c.orden };
        for (int i = 0; i < 5; ++i)
            fila << (c.flags[i] == '1' ? 1 : 0);
        auto r = db().exec(QStringLiteral("INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, "
                                          "Orden, EsCombinado, EsChupito, EsCopa, EsBotella, "
                                          "EsCombinadoEspecial) VALUES ('U', ?, ?, ?, ?, ?, ?, ?)"),
            fila);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        if (c.producto == 15 && c.dpto == 2)
            sql(QStringLiteral("INSERT INTO Tarifas_Escandallo (Categoria, Producto, "
                               "FK_IDDepartamento) VALUES (1, 15, 2)"));
        valoresPrevios();
        bool cerrado = false;
        ASSERT_TRUE(abre(c.producto, c.dpto, [&](sales::frmCompras &d) {
            d.bBoton_Click(c.orden);
            cerrado = !d.isVisible();
        }));
        EXPECT_TRUE(cerrado);
        EXPECT_EQ(linea(), QString::fromUtf8(c.linea));
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'#').toStdString();
        sql(QStringLiteral("DELETE FROM Tarifas_Escandallo WHERE Producto = 15 AND "
                           "FK_IDDepartamento = 2"));
    }
}

// A mixed-drink unit of the rum opens its mixers with the unit's caption; the mixer chosen
// (or none, after a cancel, from what the opener emptied) takes "-" and the caption's first
// four letters, and the unit's code replaces the options dialog's.
TEST_P(UnidadCompra, AMixedDrinkUnitOffersTheMixersFirst)
{
    sql(QStringLiteral("INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, EsCombinado, "
                       "CFondo) VALUES ('CB1', 'Combinado', 1, 1, 11)"));
    struct Caso
    {
        const char *nombre;
        bool eligeMezcla;
        const char *linea;
    };
    const Caso casos[] = {
        { "a mixer chosen", true, "CB1|Cola-Comb|0,00|20|1" },
        { "the mixers cancelled", false, "CB1|-Comb|0,00|0|0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        v->cUnidad.clear();
        v->DescCombi.clear();
        v->CodCombi = v->CatCombi = 0;
        v->ImpCombi = v->cUnidadPrecio = Importe();
        QString mezclas;
        ASSERT_TRUE(abre(
            13, 1, [](sales::frmCompras &d) { d.bBoton_Click(1); },
            [&](QDialog &q) {
                auto &a = static_cast<sales::frmAtrib &>(q);
                mezclas = QStringLiteral("%1 %2 %3")
                              .arg(a.cCódigo->caption(), a.cDesc->caption())
                              .arg(a.lCombinados ? 1 : 0);
                if (!c.eligeMezcla) {
                    q.reject();
                    return;
                }
                a.lBoton_Click(0);
                if (a.isVisible())
                    a.bAceptar2->press();
            }));
        EXPECT_EQ(dialogos, QStringList { QStringLiteral("frmAtrib") });
        EXPECT_EQ(mezclas, QStringLiteral("13 Combinado 1"));
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(v->cUnidad, v->DescCombi, v->cUnidadPrecio.toString(2))
                      .arg(v->CodCombi)
                      .arg(v->CatCombi),
            QString::fromUtf8(c.linea));
        dialogos.clear();
    }
}

// A touch on a button without a unit, on its box or its caption, does nothing and the dialog
// stays; the close box leaves what the caller gave.
TEST_P(UnidadCompra, AnEmptyButtonAndTheCloseBoxWriteNothing)
{
    sql(QStringLiteral("INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, EsChupito) "
                       "VALUES ('CH', 'Chupito', 0, 1)"));
    valoresPrevios();
    bool abierto = false;
    ASSERT_TRUE(abre(12, 1, [&](sales::frmCompras &d) {
        for (int i = 1; i < data::kBotonesUnidad; ++i)
            d.bBoton(i)->press();
        abierto = d.isVisible();
    }));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(linea(), QStringLiteral("|Antes|9,99|5|6|1,00"));
}

// A read that fails shows a notice naming what it read and writes nothing: the units at the
// opening (the dialog closes), the unit touched (the dialog stays).
TEST_P(UnidadCompra, AFailedReadShowsANoticeAndWritesNothing)
{
    sql(QStringLiteral("INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, EsChupito) "
                       "VALUES ('CH', 'Chupito', 0, 1)"));
    valoresPrevios();
    bool abierto = false;
    ASSERT_TRUE(abre(12, 1, [&](sales::frmCompras &d) {
        sql(QStringLiteral("DROP TABLE Unidad_compra"));
        d.bBoton_Click(0);
        abierto = d.isVisible();
    }));
    EXPECT_TRUE(abierto);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(
        QStringLiteral("Unidad de Compra: No se pudo leer la unidad de compra: ")))
        << dialogos[0].toStdString();
    EXPECT_EQ(linea(), QStringLiteral("|Antes|9,99|5|6|1,00"));

    dialogos.clear();
    EXPECT_FALSE(abre(12, 1, {}));
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(
        QStringLiteral("Unidad de Compra: No se pudo leer las unidades de compra: ")))
        << dialogos[0].toStdString();
    EXPECT_EQ(linea(), QStringLiteral("|Antes|9,99|5|6|1,00"));
}

KUZ_INSTANTIATE_DB_TEST(UnidadCompra);

// The demo's aged rum in the bar: a shot, a glass and a bottle at the bar's tariff; the bottle
// books at 45,00.
class UnidadCompraDemo : public UnidadCompra
{
};

TEST_P(UnidadCompraDemo, TheDemoRumOffersShotGlassAndBottle)
{
    sql(QStringLiteral("DELETE FROM Tarifas_Escandallo; DELETE FROM Nexo; DELETE FROM Productos; "
                       "DELETE FROM Categorias; DELETE FROM Departamentos"));
    loadDemo();
    v->cUnidad.clear();
    v->DescCombi.clear();
    v->cUnidadPrecio = Importe();
    QString vistos;
    categoria = 8;
    descripcion = QStringLiteral("Ron añejo");
    ASSERT_TRUE(abre(803, 2, [&](sales::frmCompras &f) {
        vistos = rotulos(f);
        EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmCompras")));
        f.bBoton_Click(3);
    }));
    EXPECT_EQ(vistos, QStringLiteral("Chupito||Copa|Botella|"));
    EXPECT_EQ(
        QStringLiteral("%1|%2|%3").arg(v->cUnidad, v->DescCombi, v->cUnidadPrecio.toString(2)),
        QStringLiteral("BOT|Bot|45,00"));
}

KUZ_INSTANTIATE_DB_TEST(UnidadCompraDemo);

} // namespace unidad_compra_tests
