// The stock windows on the demo site, pressed as a person does: the families' codes and
// descriptions refused or stored, the articles' proposed codes, costs and units, and a day's
// entries, exits and deletes with the family, article and search chain that fills the form.
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "maintenance/frmArti.h"
#include "maintenance/frmEntSal.h"
#include "maintenance/frmFamilia.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_almacen_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmArti;
using kuz::maintenance::frmEntSal;
using kuz::maintenance::frmFamilia;

const QDate kHoy(2026, 12, 31);

void pulsa(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

class FrmAlmacen : public test::DbTest
{
protected:
    void SetUp() override
    {
        m_dpto = terminal::Param.nCodDpto;
        terminal::Param.nCodDpto = 1;
        Clock::set(QDateTime(kHoy, QTime(23, 59)));
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        sql(QStringLiteral(
            "INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES (3, 'Vacía'), "
            "(5, 'Postres'), (12, 'Cocina fría');"
            "INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, PRECIO_COSTE, Unidad) "
            "VALUES (12, 1201, 'Salmón', 2.5, 'Kg'), (12, 1202, 'Lomo ibérico', 0.1, 'Kg'), "
            "(12, 1203, 'Queso', 1, NULL), (12, 1204, 'Paté', 1, 'Unidad'), "
            "(12, 1205, 'Anchoas', 1, 'Unidad');"));
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << d.objectName();
                return;
            }
            dialogos << test::textoDialogo(d);
            d.accept();
        });
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unloadAll();
        Clock::reset();
        terminal::Param.nCodDpto = m_dpto;
        DbTest::TearDown();
    }

    template <typename T> T *abre()
    {
        auto *w = Forms::get<T>();
        w->show();
        w->activate();
        return w;
    }

    void captura(QWidget *w, const QString &nombre)
    {
        EXPECT_TRUE(test::guardaEnPantalla(*w, nombre));
        EXPECT_TRUE(
            test::guardaEnPantalla(*w, nombre + QStringLiteral("_1920"), QSize(1920, 1080)));
    }

    QStringList dialogos;
    QStringList tecleos;

private:
    int m_dpto = 0;
};

TEST_P(FrmAlmacen, FamiliesRefuseBadCodesAndDescriptionsAndStoreGoodOnes)
{
    auto *w = abre<frmFamilia>();
    EXPECT_EQ(w->Data1->rowCount(), 5);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("1"));
    struct Caso
    {
        const char *codigo, *descripcion, *aviso;
    };
    const Caso casos[] = {
        { "7a", "Pan", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "", "Pan", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "   ", "Pan", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "7", "   ", "Error en la Descripción: La Descripción es obligatoria..." },
        { "5", "Pan", "Error de código: El código 5 ya existe..." },
    };
    pulsa(w->bAlta);
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_TRUE(w->cCódigo->text().isEmpty());
    for (const Caso &c : casos) {
        dialogos.clear();
        w->cCódigo->setText(QString::fromUtf8(c.codigo));
        w->cDescripción->setText(QString::fromUtf8(c.descripcion));
        pulsa(w->bAceptar);
        EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.aviso) }) << c.codigo;
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta")) << c.codigo;
        EXPECT_EQ(w->cCódigo->text(), QString::fromUtf8(c.codigo));
        EXPECT_FALSE(w->cGrid->isEnabled());
    }
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM ALM_Familias" }), QStringList { "5" });

    // The keypad types the code; the new family is the current row.
    tecleos = { QStringLiteral("7") };
    pulsa(w->bNum);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("7"));
    w->cDescripción->setText(QStringLiteral("Pan d'ayer"));
    pulsa(w->bAceptar);
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(w->Data1->currentRow(), 4);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("7"));
    EXPECT_EQ(filas({ "SELECT Descripcion FROM ALM_Familias WHERE IdFamilia = 7" }),
        QStringList { "Pan d'ayer" });

    // A change keeps the code: locked, no keypad, no code check; then the first row is current.
    pulsa(w->bModificar);
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
    EXPECT_TRUE(w->cCódigo->isReadOnly());
    EXPECT_FALSE(w->bNum->isEnabled());
    EXPECT_TRUE(w->bAlfa->isEnabled());
    w->cDescripción->setText(QStringLiteral("Panadería"));
    pulsa(w->bAceptar);
    EXPECT_EQ(w->Data1->currentRow(), 0);
    EXPECT_EQ(filas({ "SELECT Descripcion FROM ALM_Familias WHERE IdFamilia = 7" }),
        QStringList { "Panadería" });
    captura(w, QStringLiteral("frmFamilia"));
}

TEST_P(FrmAlmacen, FamiliesOnAnEmptyTableStartWithTheRowKeysOff)
{
    sql(QStringLiteral("DELETE FROM ALM_Familias"));
    auto *w = abre<frmFamilia>();
    for (QWidget *b : { w->bModificar, w->bEliminar, w->bArribaM, w->bAbajoM })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    pulsa(w->bAlta);
    w->cCódigo->setText(QStringLiteral("1"));
    w->cDescripción->setText(QStringLiteral("Carnes"));
    pulsa(w->bAceptar);
    for (QWidget *b : { w->bModificar, w->bEliminar, w->bArribaM, w->bAbajoM })
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Coming back from a keypad changes no key.
    w->activate();
    EXPECT_TRUE(w->bModificar->isEnabled());
}

TEST_P(FrmAlmacen, ArticlesNeedAFamily)
{
    sql(QStringLiteral("DELETE FROM ALM_Familias"));
    frmArti::muestraModal();
    EXPECT_EQ(dialogos, QStringList { "Añada Categorías: Debe crear antes una categoría..." });
    EXPECT_FALSE(Forms::loaded<frmArti>());
}

TEST_P(FrmAlmacen, ArticlesProposeCodesAndStoreCostsAndUnits)
{
    auto *w = abre<frmArti>();
    EXPECT_EQ(w->txtCodFamilia->text(), QStringLiteral("1"));
    EXPECT_EQ(w->CmbFamilias->currentText(), QStringLiteral("Carnes y Pescados"));
    EXPECT_EQ(w->Data1->rowCount(), 3);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("101"));
    EXPECT_EQ(w->cCoste->text(), QStringLiteral("18,5"));

    auto elige = [w](const char *familia) {
        w->CmbFamilias->setCurrentIndex(w->CmbFamilias->findText(QString::fromUtf8(familia)));
        w->CmbFamilias_Click();
    };
    // An empty family: the list and card empty, five keys off, its code and "01" proposed.
    elige("Vacía");
    EXPECT_EQ(w->txtCodFamilia->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->Data1->isEmpty());
    EXPECT_TRUE(w->cCódigo->text().isEmpty());
    EXPECT_EQ(w->cCoste->text(), QStringLiteral("0"));
    for (QWidget *b : { w->bBuscar, w->bArribaM, w->bAbajoM, w->bModificar, w->bEliminar })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    pulsa(w->bAlta);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("301"));
    pulsa(w->bCancelar);

    elige("Cocina fría");
    EXPECT_EQ(w->Data1->rowCount(), 5);
    // A Null unit shows with blanks inside its brackets.
    w->Data1->moveTo(2);
    EXPECT_EQ(w->CmbUnidadM->currentText(), QStringLiteral("< Sin Asignar >"));
    w->Data1->moveFirst();

    struct Caso
    {
        const char *codigo, *descripcion, *coste, *unidad;
        const char *aviso; // nothing: stored as `fila`
        const char *fila;
    };
    const Caso casos[] = {
        { "1206", "Jamón\r\n serrano", "12,5", "Kg", nullptr, "1206|Jamón serrano|12.5|Kg" },
        { "1207", "Aceitunas", "", "<Sin Asignar>", nullptr, "1207|Aceitunas|0|<Sin Asignar>" },
        { "1208", "Pan d'ayer", "0.1", " Unidad ", nullptr, "1208|Pan d'ayer|0.1|Unidad" },
        { "1209", "Nueces", "12a", "Kg", "Error: Importe no válido: Precio Coste", nullptr },
        { "1201", "Otro", "1", "Kg", "Error de código: El código 1201 ya existe...", nullptr },
        { "12b", "Otro", "1", "Kg",
            "Error de código: El código ha de ser numérico y es obligatorio...", nullptr },
        { "1210", " ", "1", "Kg", "Error en la Descripción: La Descripción es obligatoria...",
            nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        dialogos.clear();
        pulsa(w->bAlta);
        // Each new article is proposed the family's next code.
        EXPECT_EQ(w->cCódigo->text(),
            QString::number(filas({ "SELECT MAX(IdProducto) + 1 FROM ALM_ARTICULOS WHERE "
                                    "IdFamilia = 12" })
                                .value(0)
                                .toInt()));
        EXPECT_FALSE(w->cGrid->isEnabled());
        EXPECT_TRUE(w->bNum->isEnabled());
        w->cCódigo->setText(QString::fromUtf8(c.codigo));
        w->cDescripción->setText(QString::fromUtf8(c.descripcion));
        w->cCoste->setText(QString::fromUtf8(c.coste));
        w->CmbUnidadM->setEditText(QString::fromUtf8(c.unidad));
        pulsa(w->bAceptar);
        const QStringList guardado
            = filas({ "SELECT IdProducto, Descripcion, ROUND(PRECIO_COSTE, 4), Unidad FROM "
                      "ALM_ARTICULOS WHERE IdFamilia = 12 AND IdProducto > 1205 ORDER BY "
                      "IdProducto DESC LIMIT 1" });
        if (c.aviso) {
            EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.aviso) });
            EXPECT_TRUE(w->ficha().lAlta);
            pulsa(w->bCancelar);
            EXPECT_FALSE(w->ficha().lAlta);
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
            EXPECT_EQ(guardado, QStringList { QString::fromUtf8(c.fila) });
            EXPECT_EQ(w->Data1->currentRow(), w->Data1->rowCount() - 1);
            EXPECT_TRUE(w->cGrid->isEnabled());
        }
    }
    EXPECT_EQ(
        filas({ "SELECT COUNT(*) FROM ALM_ARTICULOS WHERE IdFamilia = 12" }), QStringList { "8" });

    // A change: the code fixed, the description focused, the unit stored as shown.
    w->Data1->moveTo(2);
    pulsa(w->bModificar);
    EXPECT_FALSE(w->cCódigo->isEnabled());
    EXPECT_FALSE(w->bNum->isEnabled());
    w->cCoste->setText(QStringLiteral("3,25"));
    pulsa(w->bAceptar);
    EXPECT_EQ(filas({ "SELECT ROUND(PRECIO_COSTE, 4), Unidad FROM ALM_ARTICULOS WHERE "
                      "IdFamilia = 12 AND IdProducto = 1203" }),
        QStringList { "3.25|< Sin Asignar >" });
    EXPECT_EQ(w->Data1->currentRow(), 0);
    captura(w, QStringLiteral("frmArti"));
}

class FrmEntSal : public FrmAlmacen
{
protected:
    frmEntSal *abreMovimientos() { return abre<frmEntSal>(); }

    void registra(
        frmEntSal *w, const char *familia, const char *plato, const char *entra, const char *sale)
    {
        w->txtCodFamilia->setText(QString::fromLatin1(familia));
        w->txtCodPlato->setText(QString::fromLatin1(plato));
        w->txtCantEntrada->setText(QString::fromLatin1(entra));
        w->txtCantSalida->setText(QString::fromLatin1(sale));
        pulsa(w->btnEntrada);
    }

    QStringList movimientos(const QDate &dia = kHoy)
    {
        return filas({ QStringLiteral("SELECT IdFamilia, IdPlato, DescPlato, ROUND(Entrada, 4), "
                                      "ROUND(Salida, 4), ROUND(Coste, 4), Unidad FROM ALM_EntSal "
                                      "WHERE Fecha = '%1' AND Id_Departamento = 1 ORDER BY ID")
                           .arg(dia.toString(Qt::ISODate))
                           .toUtf8()
                           .constData() });
    }
};

TEST_P(FrmEntSal, EntriesExitsAndDeletesOfTheDay)
{
    auto *w = abreMovimientos();
    EXPECT_EQ(w->cFecha->date(), kHoy);
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Restaurante"));
    EXPECT_EQ(w->CmbFamilias->currentText(), QStringLiteral("Carnes y Pescados"));
    EXPECT_EQ(w->txtCodPlato->text(), QStringLiteral("101"));
    EXPECT_TRUE(w->Data2->isEmpty());

    registra(w, "12", "1201", "10", "4");
    EXPECT_EQ(w->CmbPlatos->currentText(), QStringLiteral("Salmón"));
    EXPECT_EQ(movimientos(), QStringList { "12|1201|Salmón|10|4|15|Kg" });
    EXPECT_EQ(w->Data2->rowCount(), 1);
    // A second entry replaces the quantities and keeps the first description.
    w->CmbPlatos->setEditText(QStringLiteral("Otro nombre"));
    w->txtCantEntrada->setText(QStringLiteral("3"));
    w->txtCantSalida->setText(QStringLiteral("0"));
    pulsa(w->btnEntrada);
    EXPECT_EQ(movimientos(), QStringList { "12|1201|Salmón|3|0|7.5|Kg" });
    EXPECT_TRUE(dialogos.isEmpty());

    struct Caso
    {
        const char *familia, *plato, *entra, *sale;
        const char *aviso; // nothing stored when set
    };
    const Caso casos[] = {
        { "12", "1201", "", "1", nullptr }, // nothing at all
        { "12", "1201", "5", "", "Entrada / Salida Inventario: ¡Faltan Datos!" },
        { "12", "x", "5", "1", "Entrada / Salida Inventario: ¡Faltan Datos!" },
        { "12", "1201", "5a", "1", "Entrada / Salida Inventario: ¡Faltan Datos!" },
        { "12", "1201", "-5", "0",
            "Valor fuera de rango: «Cantidad» ha de estar entre 0 y 99999999999,9999." },
        { "12", "1201", "5", "-1",
            "Valor fuera de rango: «Cantidad» ha de estar entre 0 y 99999999999,9999." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.plato) + "/" + c.entra + "/" + c.sale);
        dialogos.clear();
        registra(w, c.familia, c.plato, c.entra, c.sale);
        EXPECT_EQ(dialogos, c.aviso ? QStringList { QString::fromUtf8(c.aviso) } : QStringList {});
        EXPECT_EQ(movimientos(), QStringList { "12|1201|Salmón|3|0|7.5|Kg" });
        // The boxes keep what was typed.
        EXPECT_EQ(w->txtCantSalida->text(), QString::fromLatin1(c.sale));
    }

    // A write the database refuses is told the same way and stores nothing.
    dialogos.clear();
    rehusa("INSERT", QStringLiteral("ALM_EntSal"));
    registra(w, "12", "1204", "1", "0");
    EXPECT_EQ(dialogos, QStringList { "Entrada / Salida Inventario: ¡Faltan Datos!" });
    EXPECT_EQ(movimientos().size(), 1);
    dejaDeRehusar();

    // 0,1 in at 0,1 each with a comma; an exit on the selected row whatever the form shows.
    registra(w, "12", "1202", "0,3", "0");
    registra(w, "1", "101", "1", "0");
    registra(w, "12", "1201", "10", "0");
    w->txtCodFamilia->setText(QStringLiteral("1"));
    w->Data2->moveFirst();
    w->txtCantSalida->setText(QStringLiteral("12"));
    pulsa(w->BtnSalida);
    EXPECT_EQ(movimientos(),
        QStringList({ "12|1201|Salmón|10|12|-5|Kg", "12|1202|Lomo ibérico|0.3|0|0.03|Kg",
            "1|101|Solomillo de ternera|1|0|18.5|Kg" }));
    dialogos.clear();
    w->Data2->moveFirst();
    w->txtCantSalida->setText(QString());
    pulsa(w->BtnSalida);
    EXPECT_EQ(dialogos, QStringList { "Entrada / Salida Inventario: ¡Faltan Datos!" });
    EXPECT_EQ(movimientos().value(0), QStringLiteral("12|1201|Salmón|10|12|-5|Kg"));

    // Baja takes the selected row without a question.
    dialogos.clear();
    w->Data2->moveTo(1);
    pulsa(w->bBaja);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(movimientos().size(), 2);
    EXPECT_EQ(w->Data2->rowCount(), 2);

    captura(w, QStringLiteral("frmEntSal"));
    // Another day or department shows only its own rows.
    w->cFecha->setDate(kHoy.addDays(-1));
    EXPECT_TRUE(w->Data2->isEmpty());
    w->cFecha->setDate(kHoy);
    EXPECT_EQ(w->Data2->rowCount(), 2);
    w->cCodDpto->setCaption(QStringLiteral("2"));
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Bar"));
    EXPECT_TRUE(w->Data2->isEmpty());
}

TEST_P(FrmEntSal, TheFamilyArticleAndSearchChain)
{
    auto *w = abreMovimientos();
    // Typing a description letter by letter chooses nothing until it is whole.
    w->CmbFamilias->setEditText(QStringLiteral("Cocina"));
    EXPECT_EQ(w->txtCodFamilia->text(), QStringLiteral("1"));
    w->CmbFamilias->setEditText(QStringLiteral(" Cocina fría "));
    EXPECT_EQ(w->txtCodFamilia->text(), QStringLiteral("12"));
    EXPECT_EQ(w->txtCodPlato->text(), QStringLiteral("1201"));
    EXPECT_EQ(w->CmbUnidadM->currentText(), QStringLiteral("Kg"));
    EXPECT_EQ(w->CmbPlatos->count(), 5);

    struct Caso
    {
        const char *familia, *plato; // typed, in this order
        const char *familiaVista, *platoVisto, *unidad;
    };
    const Caso casos[] = {
        { "2", nullptr, "Bebidas", "Agua mineral 1,5 l", "Unidad" },
        { "2", "202", "Bebidas", "Vino tinto crianza", "Litro" },
        { "12", "1204", "Cocina fría", "Paté", "Unidad" },
        // A code of no family or article changes nothing.
        { "99", "1299", "Cocina fría", "Paté", "Unidad" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.familia);
        w->txtCodFamilia->setText(QString::fromLatin1(c.familia));
        if (c.plato)
            w->txtCodPlato->setText(QString::fromLatin1(c.plato));
        EXPECT_EQ(w->CmbFamilias->currentText(), QString::fromUtf8(c.familiaVista));
        EXPECT_EQ(w->CmbPlatos->currentText(), QString::fromUtf8(c.platoVisto));
        EXPECT_EQ(w->CmbUnidadM->currentText(), QString::fromUtf8(c.unidad));
    }
    // A family without articles names none, so its entry lacks the article.
    w->txtCodFamilia->setText(QStringLiteral("3"));
    EXPECT_TRUE(w->txtCodPlato->text().isEmpty());
    w->txtCantEntrada->setText(QStringLiteral("1"));
    pulsa(w->btnEntrada);
    EXPECT_EQ(dialogos, QStringList { "Entrada / Salida Inventario: ¡Faltan Datos!" });

    // The search: anywhere in the description, any case; Aceptar takes family and article.
    pulsa(w->bBuscar);
    EXPECT_TRUE(w->frBusca->isVisible());
    w->cBusca->setText(QStringLiteral("IBÉ"));
    EXPECT_EQ(w->Data1->rowCount(), 1);
    w->cBusca->setText(QString());
    EXPECT_EQ(w->Data1->rowCount(), 1);
    w->cBusca->setText(QStringLiteral("o"));
    EXPECT_GT(w->Data1->rowCount(), 3);
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("IdProducto")).toInt() == 1202; }));
    pulsa(w->bAceptar2);
    EXPECT_FALSE(w->frBusca->isVisible());
    EXPECT_EQ(w->txtCodFamilia->text(), QStringLiteral("12"));
    EXPECT_EQ(w->txtCodPlato->text(), QStringLiteral("1202"));
    EXPECT_EQ(w->CmbPlatos->currentText(), QStringLiteral("Lomo ibérico"));

    // A press on a quantity box empties it; the keypad fills it.
    w->txtCantEntrada->setText(QStringLiteral("7"));
    QTest::mousePress(w->txtCantEntrada, Qt::LeftButton);
    EXPECT_TRUE(w->txtCantEntrada->text().isEmpty());
    tecleos = { QStringLiteral("2,5") };
    pulsa(w->btnNum2);
    EXPECT_EQ(w->txtCantSalida->text(), QStringLiteral("2,5"));
}

TEST_P(FrmEntSal, TheDemoShowsTheRestaurantsMovementsOfItsLastDays)
{
    Clock::set(QDateTime(QDate(2026, 11, 29), QTime(12, 0)));
    auto *w = abreMovimientos();
    EXPECT_EQ(w->Data2->rowCount(), 3);
    // What the restaurant's closing of that day prints as its raw-material cost.
    EXPECT_TRUE(*data::ActivaCalculoMPCierreDpto(1));
    EXPECT_EQ(*data::CosteEntradasSalidasDia(1, QDate(2026, 11, 29)), test::eur("61.65"));
}

KUZ_INSTANTIATE_DB_TEST(FrmAlmacen);
KUZ_INSTANTIATE_DB_TEST(FrmEntSal);

} // namespace frm_almacen_tests
