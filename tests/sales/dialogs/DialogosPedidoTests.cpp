// The order-entry dialogs of the sales screen: free description, free price, tariff picker,
// and origin and segment.
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSegmento.h"
#include "sales/dialogs/frmSelTarifa.h"

#include "dialogs/Avisos.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <QDialog>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::test::eur;

namespace {

// Runs `dialogo` with `accion` as the user on it; notices are recorded ("title: text") and
// closed, the touch keyboard types `tecleado` and accepts.
struct Guion
{
    QStringList avisos;
    QString tecleado;
    bool abiertoAlFinal = false;

    void ejecuta(QDialog &dialogo, const std::function<void(QDialog &)> &accion)
    {
        Modal::script([&](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<app::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (n == QLatin1String("frmTeclado")) {
                auto &t = static_cast<app::frmTeclado &>(d);
                t.setText(t.text() + tecleado, int(t.text().size() + tecleado.size()));
                t.pressAceptar();
            } else if (&d == &dialogo) {
                accion(d);
                abiertoAlFinal = d.isVisible();
                if (d.isVisible())
                    d.hide(); // left open by the case: the user walks away
            } else {
                ADD_FAILURE() << "diálogo inesperado: " << n.toStdString();
                d.reject();
            }
        });
        Modal::run(dialogo);
        Modal::script({});
    }
};

TEST(FreeDescription, AcceptWritesTheTextAndCancelTheEmptyOne)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        std::function<void(sales::frmDesc &)> accion;
        const char *tecleado;
        QString esperado;
    };
    const Caso casos[] = {
        { "escrito y aceptado",
            [](sales::frmDesc &d) {
                d.cDescripción->setText(QStringLiteral("Sin sal, poco hecho"));
                d.bAceptar->press();
            },
            "", QStringLiteral("Sin sal, poco hecho") },
        { "por el teclado táctil",
            [](sales::frmDesc &d) {
                d.bTeclado->press();
                d.bAceptar->press();
            },
            "Piña 'extra' 50%", QStringLiteral("Piña 'extra' 50%") },
        { "aceptado vacío", [](sales::frmDesc &d) { d.bAceptar->press(); }, "", QString() },
        { "cancelado tras escribir",
            [](sales::frmDesc &d) {
                d.cDescripción->setText(QStringLiteral("Sin hielo"));
                d.bCancelar->press();
            },
            "", QString() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        v->cDescLibre.reset();
        sales::frmDesc d;
        Guion g;
        g.tecleado = QString::fromUtf8(c.tecleado);
        g.ejecuta(d, [&](QDialog &) { c.accion(d); });
        // Even the cancel leaves a description: the empty one, not "none asked".
        ASSERT_TRUE(v->cDescLibre.has_value());
        EXPECT_EQ(v->cDescLibre->toStdString(), c.esperado.toStdString());
        EXPECT_TRUE(g.avisos.isEmpty());
        EXPECT_FALSE(g.abiertoAlFinal);
    }
}

// The window closed without its keys (Escape, the close box) writes nothing, not even over a
// description an opener left; every opening starts with an empty box, after a close as after an
// accept; the label opens the keyboard as the box does, and the sales screen's barcode timer is
// off while the dialog is up.
TEST(FreeDescription, ClosingTheWindowWritesNothingAndEveryOpeningStartsEmpty)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->Timer2->setEnabled(true);
    v->cDescLibre = QStringLiteral("Con hielo");
    sales::frmDesc d;
    d.frm = v;
    QStringList alAbrir;
    Guion g;
    g.tecleado = QStringLiteral("Sin sal");
    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        EXPECT_FALSE(v->Timer2->enabled());
        emit d.lDesc->clicked();
        EXPECT_EQ(d.cDescripción->text(), QStringLiteral("Sin sal"));
        d.reject();
    });
    ASSERT_TRUE(v->cDescLibre.has_value());
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Con hielo"));

    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        d.bTeclado->press();
        d.bAceptar->press();
    });
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Sin sal"));
    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        d.reject();
    });
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Sin sal"));
    EXPECT_EQ(alAbrir, (QStringList { QString(), QString(), QString() }));
    EXPECT_TRUE(g.avisos.isEmpty());
}

TEST(FreePrice, AcceptWritesTheExactAmountAndCancelZero)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        const char *prefijado;
        std::vector<int> teclas; // 10 "C", 11 ","
        const char *escrito; // typed into the box instead of the keys, when not null
        bool cancela;
        Importe esperado;
    };
    const Caso casos[] = {
        { "el precio propuesto", "1.50", {}, nullptr, false, eur("1.50") },
        { "coma decimal", "1.50", {}, "0,30", false, eur("0.30") },
        { "punto decimal", "1.50", {}, "1234.5", false, eur("1234.50") },
        { "la primera tecla sustituye", "1.50", { 2, 11, 3 }, nullptr, false, eur("2.30") },
        { "coma sin cifra delante", "1.50", { 11, 1 }, nullptr, false, eur("0.10") },
        { "C y de nuevo", "9.99", { 4, 10, 7 }, nullptr, false, eur("7") },
        { "cancelado", "1.50", { 8 }, nullptr, true, Importe() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        v->nImporteLibre = eur("55.55");
        sales::frmPrecio d;
        d.frm = v;
        d.cDescripción->setText(QString::fromLatin1(c.prefijado));
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            for (int k : c.teclas)
                d.bNum(k)->press();
            if (c.escrito)
                d.cDescripción->setText(QString::fromLatin1(c.escrito));
            (c.cancela ? d.bCancelar : d.bAceptar)->press();
        });
        EXPECT_EQ(v->nImporteLibre, c.esperado) << v->nImporteLibre.toString(4).toStdString();
        EXPECT_TRUE(g.avisos.isEmpty());
        EXPECT_FALSE(g.abiertoAlFinal);
    }
}

TEST(FreePrice, TextThatIsNoAmountIsRefusedAndTheBoxStaysOpen)
{
    auto *v = Forms::get<sales::fKUZ>();
    for (const char *malo : { "12,5,0", "doce", "", "1e3", "0,1-" }) {
        SCOPED_TRACE(malo);
        v->nImporteLibre = eur("3.00");
        sales::frmPrecio d;
        d.frm = v;
        d.cDescripción->setText(QStringLiteral("3.00"));
        Guion g;
        bool abiertoTrasError = false;
        g.ejecuta(d, [&](QDialog &) {
            d.cDescripción->setText(QString::fromLatin1(malo));
            d.bAceptar->press();
            abiertoTrasError = d.isVisible();
            EXPECT_EQ(v->nImporteLibre, eur("3.00")); // nothing written yet
            d.cDescripción->setText(QStringLiteral("4,20"));
            d.bAceptar->press();
        });
        EXPECT_TRUE(abiertoTrasError);
        ASSERT_EQ(g.avisos.size(), 1);
        EXPECT_TRUE(g.avisos[0].startsWith(QStringLiteral("Precio Libre: El precio")))
            << g.avisos[0].toStdString();
        EXPECT_TRUE(g.avisos[0].contains(QStringLiteral("no es un importe válido")));
        EXPECT_EQ(v->nImporteLibre, eur("4.20"));
    }
}

class TariffPicker : public test::DbTest
{
protected:
    void nombres(const QVariant &t0, const QVariant &t1, const QVariant &t2)
    {
        sql(QStringLiteral("DELETE FROM Configuracion;"));
        db().exec(QStringLiteral("INSERT INTO Configuracion (TextoSelecTarifa0, TextoSelecTarifa1, "
                                 "TextoSelecTarifa2) VALUES (?, ?, ?)"),
            { t0, t1, t2 });
    }

    // The picker as the booking fills it: prices 1,50 / 2,00 / 0,30.
    void prepara(sales::frmSelTarifa &d)
    {
        d.frm = Forms::get<sales::fKUZ>();
        d.cCategoría = 4;
        d.cCódigo->setCaption(QStringLiteral("17"));
        d.cDesc->setCaption(QStringLiteral("Gin tonic"));
        const char *precios[] = { "1,50", "2,00", "0,30" };
        for (int i = 0; i < 3; ++i)
            d.lBoton(i)->setText(QString::fromLatin1(precios[i]));
    }
};

TEST_P(TariffPicker, TariffWithoutANameStaysHiddenWithItsButton)
{
    const QVariant nulo;
    struct Caso
    {
        const char *nombre;
        QVariant t0, t1, t2;
        bool visible[3];
    };
    const Caso casos[] = {
        { "los tres", QStringLiteral("Barra"), QStringLiteral("Terraza"), QStringLiteral("Sala"),
            { true, true, true } },
        { "nulo y vacío", QStringLiteral("Barra"), nulo, QStringLiteral(""),
            { true, false, false } },
        { "solo blancos", QStringLiteral("  "), QStringLiteral("Terraza"), nulo,
            { false, true, false } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nombres(c.t0, c.t1, c.t2);
        sales::frmSelTarifa d;
        prepara(d);
        bool visto[3] = {};
        QString rotulos[3];
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            for (int i = 0; i < 3; ++i) {
                visto[i] = d.bBoton(i)->isVisible();
                EXPECT_EQ(d.txtTarifa0(i)->isVisible(), visto[i]) << i;
                rotulos[i] = d.txtTarifa0(i)->caption();
            }
            d.reject();
        });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(visto[i], c.visible[i]) << i;
        if (c.visible[0]) {
            EXPECT_EQ(rotulos[0].toStdString(), c.t0.toString().toStdString());
        }
    }
}

TEST_P(TariffPicker, PressWritesNameAndExactPriceAndCloseWritesNothing)
{
    nombres(QStringLiteral("Barra"), QVariant(), QStringLiteral("Terraza"));
    auto *v = Forms::get<sales::fKUZ>();
    {
        v->DescCombi = QStringLiteral("anterior");
        v->nImporteLibre = eur("9");
        sales::frmSelTarifa d;
        prepara(d);
        Guion g;
        g.ejecuta(d, [&](QDialog &) { d.bBoton(2)->press(); });
        EXPECT_FALSE(g.abiertoAlFinal);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(v->DescCombi.toStdString(), "Terraza");
        EXPECT_EQ(v->nImporteLibre, eur("0.30"));
    }
    {
        v->DescCombi.clear();
        v->nImporteLibre = Importe();
        sales::frmSelTarifa d;
        prepara(d);
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            d.bBoton(1)->press(); // hidden: no tariff behind it
            d.reject();
        });
        EXPECT_TRUE(v->DescCombi.isEmpty());
        EXPECT_TRUE(v->nImporteLibre.isZero());
        EXPECT_TRUE(g.avisos.isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(TariffPicker);

// Segments of department 1 and of no department are offered; 3 belongs to department 2.
class OriginSegment : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Terraza');"
            "INSERT INTO Tipos_Origen (ID, DESC_ORIGEN) VALUES (1, 'Directo'), (2, 'Agencia');"
            "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO) VALUES "
            "(1, 'Ocio', 1), (2, 'Empresa', NULL), (3, 'Grupos', 2), (4, 'Congresos', 0);"));
        v = Forms::get<sales::fKUZ>();
        Modal::script([](QDialog &d) { d.reject(); });
        v->cCodDpto->setCaption(QStringLiteral("1"));
        Modal::script({});
        v->cOrigen->setCaption(QStringLiteral("antes"));
        v->cSegmento->setCaption(QStringLiteral("antes"));
    }

    void prepara(sales::frmSegmento &d)
    {
        d.frm = v;
        d.oControl = v->cOrigen;
        d.oControl1 = v->cSegmento;
    }

    sales::fKUZ *v = nullptr;
};

TEST_P(OriginSegment, ListsTheDepartmentsSegmentsAndWritesBothChoices)
{
    sales::frmSegmento d;
    prepara(d);
    QStringList origenes, segmentos;
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        for (int i = 0; i < d.lstOrigen->listCount(); ++i)
            origenes << d.lstOrigen->item(i)->text();
        for (int i = 0; i < d.lstSegmento->listCount(); ++i)
            segmentos << d.lstSegmento->item(i)->text();
        d.lstOrigen->setListIndex(1);
        d.lstSegmento->setListIndex(2);
        d.bAceptar->press();
    });
    EXPECT_EQ(origenes.join(u'|').toStdString(), "Directo|Agencia");
    EXPECT_EQ(segmentos.join(u'|').toStdString(), "Ocio|Empresa|Congresos");
    EXPECT_FALSE(g.abiertoAlFinal);
    EXPECT_EQ(v->cOrigen->caption().toStdString(), "2");
    EXPECT_EQ(v->cSegmento->caption().toStdString(), "4");
}

TEST_P(OriginSegment, MissingChoiceIsToldAndTheWindowStaysOpen)
{
    struct Caso
    {
        const char *nombre;
        int origen, segmento;
    };
    const Caso casos[]
        = { { "ninguno", -1, -1 }, { "sin segmento", 0, -1 }, { "sin origen", -1, 1 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sales::frmSegmento d;
        prepara(d);
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            d.lstOrigen->setListIndex(c.origen);
            d.lstSegmento->setListIndex(c.segmento);
            d.bAceptar->press();
        });
        EXPECT_TRUE(g.abiertoAlFinal);
        EXPECT_EQ(g.avisos.join(u'|').toStdString(),
            "Error faltan datos: Debes seleccionar un Origen y un Segmento de Venta");
        EXPECT_EQ(v->cOrigen->caption().toStdString(), "antes");
        EXPECT_EQ(v->cSegmento->caption().toStdString(), "antes");
    }
    // Cancel writes nothing either.
    sales::frmSegmento d;
    prepara(d);
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        d.lstOrigen->setListIndex(0);
        d.lstSegmento->setListIndex(0);
        d.bCancelar->press();
    });
    EXPECT_EQ(v->cOrigen->caption().toStdString(), "antes");
}

KUZ_INSTANTIATE_DB_TEST(OriginSegment);

} // namespace
