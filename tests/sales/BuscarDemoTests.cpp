// "Buscar" on the demo restaurant books a product as its key does: the free description, the
// free price and the tariff picker are asked by the search too, and the line is the key's.
#include "sales/dialogs/frmBusca.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSelTarifa.h"
#include "sales/fKUZ.h"

#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/PantallaDemo.h"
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

const QString kMesa = QStringLiteral("44");

class BuscarDemo : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        // No seat asked for any dish: the questions compared are the product's own.
        lPreguntaPosicionPlato = false;
        sql(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = 0"));
        v = test::abrePantallaDemo(kMesa);
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::frmBusca>();
        Forms::unload<sales::fKUZ>();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // A tap on the product key captioned `producto`, on whichever tab holds it, the tab strip
    // turned on from its first page.
    bool tocaProducto(const QString &producto)
    {
        while (v->bArribaP->isEnabled())
            QTest::mousePress(v->bArribaP, Qt::LeftButton);
        for (int pagina = 0; pagina < 3; ++pagina) {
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
            QTest::mousePress(v->bAbajoP, Qt::LeftButton);
        }
        return false;
    }

    // The search: `texto` typed, the row of `producto` tapped, Aceptar.
    void buscaYAcepta(sales::frmBusca &b, const QString &texto, const QString &producto)
    {
        b.show();
        QCoreApplication::processEvents();
        QTest::keyClicks(b.cBusca, texto);
        QCoreApplication::processEvents();
        int fila = -1;
        for (int i = 0; i < b.Data1->rowCount(); ++i)
            if (b.Data1->value(i, QStringLiteral("Descripcion")).toString() == producto)
                fila = i;
        ASSERT_GE(fila, 0) << producto.toStdString();
        auto *grid = b.dxDBGrid2;
        const QRect celda = grid->visualRect(grid->model()->index(fila, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        ASSERT_EQ(b.Data1->value(QStringLiteral("Descripcion")).toString(), producto);
        if (!captura.isEmpty()) {
            EXPECT_TRUE(test::guardaEnPantalla(b, captura));
            EXPECT_TRUE(
                test::guardaEnPantalla(b, captura + QStringLiteral("-1920"), QSize(1920, 1080)));
            captura.clear();
        }
        QTest::mouseClick(b.bAceptar2, Qt::LeftButton);
    }

    // Every dialog of a booking answered as a waiter would: the description and the price
    // typed, the second tariff picked; the search, when it opens, finds `producto`.
    void contesta(const QString &busca, const QString &producto, const QString &descripcion,
        const QString &precio)
    {
        Modal::script([=, this](QDialog &d) {
            if (auto *b = qobject_cast<sales::frmBusca *>(&d)) {
                buscaYAcepta(*b, busca, producto);
                if (b->isVisible())
                    b->reject();
                return;
            }
            dialogos << d.objectName();
            if (auto *p = qobject_cast<sales::frmPrecio *>(&d)) {
                p->cDescripción->selectAll();
                QTest::keyClicks(p->cDescripción, precio);
                QTest::mouseClick(p->bAceptar, Qt::LeftButton);
            } else if (auto *e = qobject_cast<sales::frmDesc *>(&d)) {
                QTest::keyClicks(e->cDescripción, descripcion);
                QTest::mouseClick(e->bAceptar, Qt::LeftButton);
            } else if (auto *s = qobject_cast<sales::frmSelTarifa *>(&d)) {
                QTest::mouseClick(s->bBoton(1), Qt::LeftButton);
            } else {
                dialogos.last() = test::textoDialogo(d);
                d.reject();
            }
        });
    }

    // "Desc|Importe|Tarifa" of the table's lines of `producto`, one per line, in booking order.
    QStringList lineasDe(const QString &producto)
    {
        QStringList out;
        auto r
            = db().query(QStringLiteral("SELECT l.\"Desc\", l.Importe, l.Tarifa FROM TiraAbierta l "
                                        "JOIN Productos p ON p.IdCategoria = l.Categoria AND "
                                        "p.IdProducto = l.Codigo WHERE l.Departamento = 1 AND "
                                        "l.Mesa = ? AND p.Descripcion = ? ORDER BY l.Secuencia"),
                { kMesa, producto });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : *r)
            out << QStringLiteral("%1|%2|%3")
                       .arg(f.value(0).isNull() ? QStringLiteral("-") : f.value(0).toString(),
                           Importe::fromVariant(f.value(1)).value().toString(2),
                           f.value(2).toString().trimmed());
        return out;
    }

    sales::fKUZ *v = nullptr;
    QStringList dialogos;
    QString captura;
};

// Each product booked once by its key and once by "Buscar": the same questions, the same line.
TEST_P(BuscarDemo, TheSearchAsksWhatTheProductsKeyAsksAndBooksTheSameLine)
{
    struct Caso
    {
        const char *producto, *busca;
        const char *descripcion, *precio; // typed in the free description and price
        const char *dialogos;
        const char *linea;
    };
    const Caso casos[] = {
        { "Varios cocina", "varios", "", "4,50", "frmPrecio", "-|4,50|" },
        { "Sugerencia del chef", "sugerencia", "Rodaballo", "", "frmDesc", "Rodaballo|16,50|N" },
        { "Plato fuera de carta", "fuera de carta", "Pulpo a feira", "12,30", "frmDesc frmPrecio",
            "Pulpo a feira|12,30|" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.producto);
        const QString producto = QString::fromUtf8(c.producto);
        contesta(QString::fromUtf8(c.busca), producto, QString::fromUtf8(c.descripcion),
            QString::fromUtf8(c.precio));

        dialogos.clear();
        ASSERT_TRUE(tocaProducto(producto));
        EXPECT_EQ(t(dialogos.join(u' ')), c.dialogos) << "la tecla";

        dialogos.clear();
        if (QString::fromUtf8(c.producto) == u"Varios cocina")
            captura = QStringLiteral("frmBusca-varios");
        QTest::mouseClick(v->bBuscar, Qt::LeftButton);
        EXPECT_EQ(t(dialogos.join(u' ')), c.dialogos) << "Buscar";

        const QString linea = QString::fromUtf8(c.linea);
        EXPECT_EQ(t(lineasDe(producto)), t(QStringList { linea, linea }));
    }
}

// The search's row of the tariff picker's product: the picker shows the key's three prices and
// the tariff picked names the line, as the key's own picker does.
TEST_P(BuscarDemo, TheTariffPickerOfTheSearchIsTheKeys)
{
    const QString producto = QStringLiteral("Jamón ibérico");
    QStringList precios;
    Modal::script([&](QDialog &d) {
        if (auto *b = qobject_cast<sales::frmBusca *>(&d)) {
            buscaYAcepta(*b, QStringLiteral("jam"), producto);
            if (b->isVisible())
                b->reject();
            return;
        }
        dialogos << d.objectName();
        if (auto *s = qobject_cast<sales::frmSelTarifa *>(&d)) {
            for (int i = 0; i < 3; ++i)
                precios << s->lBoton(i)->text();
            QTest::mouseClick(s->bBoton(1), Qt::LeftButton);
        } else {
            dialogos.last() = test::textoDialogo(d);
            d.reject();
        }
    });
    ASSERT_TRUE(tocaProducto(producto));
    const QStringList deLaTecla = precios;
    precios.clear();
    QTest::mouseClick(v->bBuscar, Qt::LeftButton);
    EXPECT_EQ(t(dialogos.join(u' ')), "frmSelTarifa frmSelTarifa");
    EXPECT_EQ(t(precios), t(deLaTecla));
    const QStringList lineas = lineasDe(producto);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(t(lineas[1]), t(lineas[0]));
    EXPECT_TRUE(lineas[0].startsWith(producto + u'-')) << t(lineas[0]);
}

// Whether a dish's person is asked is one rule for the key and for "Buscar": the department's
// flag, the terminal's switch for persons on the sales screen and the screen's person switch.
// "Flan casero" booked by its key, then by the search; the keypad answered 3.
TEST_P(BuscarDemo, ThePersonIsAskedByTheKeysRuleFromTheSearchToo)
{
    struct Caso
    {
        const char *nombre;
        bool departamento; // PreguntaPosicionPlato
        int activado; // lActivadoPosicionPlatoenKUZ
        bool interruptor; // lMuestraBotonDesactivaAsignaPersona with the person switch down
        const char *teclados;
        const char *persona;
    };
    const Caso casos[] = {
        { "el departamento no pregunta", false, 1, false, "", "0" },
        { "la pantalla no pregunta", true, 0, false, "", "0" },
        { "pregunta", true, 1, false, "Asigna Plato a Persona", "3" },
        { "el interruptor de persona pulsado", true, 1, true, "", "1" },
    };
    const QString producto = QStringLiteral("Flan casero");
    const int muestra = Param.lMuestraBotonDesactivaAsignaPersona;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = %1; DELETE FROM "
                           "TiraAbierta WHERE Departamento = 1 AND Mesa = '44'")
                .arg(k.departamento ? 1 : 0));
        lPreguntaPosicionPlato = k.departamento;
        Param.lActivadoPosicionPlatoenKUZ = k.activado;
        Param.lMuestraBotonDesactivaAsignaPersona = k.interruptor ? 1 : 0;
        v->SSDesactivaPersona->setValue(k.interruptor);
        QStringList tecleos;
        Modal::script([&](QDialog &d) {
            if (auto *b = qobject_cast<sales::frmBusca *>(&d)) {
                buscaYAcepta(*b, QStringLiteral("flan"), producto);
                if (b->isVisible())
                    b->reject();
                return;
            }
            dialogos << d.windowTitle();
            tecleos = { QStringLiteral("3") };
            if (!test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos.last() = test::textoDialogo(d);
                d.reject();
            }
        });
        QStringList vistos;
        dialogos.clear();
        v->nPosPlato->setCaption(QString());
        ASSERT_TRUE(tocaProducto(producto));
        vistos << dialogos.join(u' ');
        dialogos.clear();
        v->nPosPlato->setCaption(QString());
        QTest::mouseClick(v->bBuscar, Qt::LeftButton);
        vistos << dialogos.join(u' ');
        EXPECT_EQ(t(vistos),
            t(QStringList { QString::fromUtf8(k.teclados), QString::fromUtf8(k.teclados) }));
        EXPECT_EQ(filas({ "SELECT Persona FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '44' "
                          "ORDER BY Secuencia" }),
            (QStringList { QString::fromLatin1(k.persona), QString::fromLatin1(k.persona) }));
    }
    Param.lMuestraBotonDesactivaAsignaPersona = muestra;
    Param.lActivadoPosicionPlatoenKUZ = 0;
    lPreguntaPosicionPlato = false;
}

KUZ_INSTANTIATE_DB_TEST(BuscarDemo);

} // namespace
