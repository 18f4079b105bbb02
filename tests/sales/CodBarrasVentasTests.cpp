// Barcodes typed into the sales screen's barcode box: the line a scan books, the bar tab, the
// units kept on the keypad, the codes that find nothing; a second terminal on the same table.
#include "sales/fKUZ.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Each test starts from one open line of product 501 on table 4 of department 1 and another on
// table 8 of department 2. Scans go through the screen's own widgets, and the outcome is read back
// from TiraAbierta and from the screen's captions.
class CodBarrasVentas : public test::DbTest
{
public:
    // The two departments differ in ProdPrecio1, 0 against 2, and the price follows it: product
    // 503 books at 2.40 (Precio) in department 1 and at 2.90 (Precio2) in department 2.
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2024, 5, 10), QTime(22, 15, 0)));
        test::parametrosPantallaVentas();
        Param.lBloqueoMesasAbiertas = 0;
        cMonedaDpto = QStringLiteral("EUR");
        cIDKuz = QStringLiteral("B");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
            "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
            "FamiliaServicio, ArticuloServicio, ProdPrecio1) VALUES "
            "(1, 'Barra', 1, 10, 0, 0, 0, 0, 9, 1, 0), (2, 'Terraza', 1, 10, 0, 0, 0, 0, 9, 1, 2);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana');"
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(5, 'Refrescos', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio2, "
            "CodigoBarras) VALUES (5, 501, 'Agua', 1.80, 2.10, '8410001'), "
            "(5, 503, 'Cola', 2.40, 2.90, '8410003'), (5, 505, 'Tónica', 2.60, 3.00, '8410005');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, Camarero) VALUES "
            "(1, '4', 1, 4, 5, 501, 1, 1.80, 'Abierta', 2), (2, '8', 1, 2, 5, 501, 1, 2.10, "
            "'Abierta', 2)"));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        // A dialog opened through Modal is rejected at once, so no test waits for a user.
        Modal::script([](QDialog &d) { d.reject(); });
    }

    void TearDown() override
    {
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // Puts the screen on a table, or on none when the name is empty. The caption is emptied first
    // so that it really changes even when the same table is chosen twice running, and LeeMesas
    // reads the lines while lPosicionandoMesa is still set.
    void enMesa(const QString &mesa, int dpto = 1, const QString &camarero = QStringLiteral("2"))
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QString::number(dpto));
        v->cCamarero->setCaption(camarero);
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(mesa);
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        // Four diners go in so that the scan's own value, 1, can be told apart. The keypad and the
        // status panel are emptied after the table is read, so what a test finds there came later.
        v->cComensales->setCaption(QStringLiteral("4"));
        v->cPanta->clear();
        v->StatusBar1->panel(1)->clear();
    }

    // The code typed as a scanner types it, then Enter.
    void escanea(const QString &codigo)
    {
        // One key event per character reaches the box, so its key handling runs, which setText
        // would bypass.
        QTest::keyClicks(v->txtCodBarra, codigo);
        QTest::keyClick(v->txtCodBarra, Qt::Key_Return);
    }

    // Secuencia|Comensales|Codigo|Unidades|Importe|Tarifa|TipoCargo of the table's lines.
    QStringList lineas(const QString &mesa, int dpto = 1)
    {
        // nMesaOrden is an eighth field after those seven: 0 on the lines inserted by SQL, and on
        // a scanned line the table's number, such as 4, or 100 for the bar tab.
        auto r = db().query(QStringLiteral("SELECT Secuencia, Comensales, Codigo, Unidades, "
                                           "Importe, Tarifa, TipoCargo, nMesaOrden FROM "
                                           "TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                                           "ORDER BY Secuencia"),
            { dpto, mesa });
        // An ASSERT cannot be used in a function that returns a value, so a failed query is
        // recorded here and gives an empty list.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toDouble())
                       .arg(Importe::fromVariant(f.value(4)).value().toString(2))
                       .arg(f.value(5).toString().trimmed(), f.value(6).toString().trimmed())
                       .arg(f.value(7).toInt());
        return out;
    }

    // Obtained from Forms in SetUp and unloaded in TearDown; the fixture does not delete it.
    sales::fKUZ *v = nullptr;
};

// Every case checks four things after the scan: the table's lines, the status panel, that the
// barcode box is empty again, and that the keypad still holds what it held, even when nothing was
// booked.
TEST_P(CodBarrasVentas, AScanBooksOneLineOrSaysWhy)
{
    struct Caso
    {
        const char *nombre;
        QString mesa;
        int dpto;
        QString camarero;
        // Taken as the units of the scan; with an empty keypad one unit is booked.
        QString teclado;
        QString codigo;
        QStringList filas; // of table `mesa` (or "100", the bar tab, when none)
        // Empty when no message is expected, which includes the scan without a waiter: it books
        // nothing and leaves the panel blank.
        QString estado;
    };
    // The line SetUp put on table 4. It comes first in each result for that table, because a scan
    // adds a line and leaves this one alone.
    const QString a4 = QStringLiteral("1|4|501|1|1,80|0||0");
    const Caso casos[] = {
        { "a scan at the first price", QStringLiteral("4"), 1, QStringLiteral("2"), {},
            QStringLiteral("8410003"), { a4, QStringLiteral("2|1|503|1|2,40|A|A|4") }, {} },
        { "the department's second price", QStringLiteral("8"), 2, QStringLiteral("2"), {},
            QStringLiteral("8410003"),
            { QStringLiteral("1|2|501|1|2,10|0||0"), QStringLiteral("2|1|503|1|2,90|A|A|8") }, {} },
        { "blanks at the ends", QStringLiteral("4"), 1, QStringLiteral("2"), {},
            QStringLiteral("  8410005 "), { a4, QStringLiteral("2|1|505|1|2,60|A|A|4") }, {} },
        { "units on the keypad", QStringLiteral("4"), 1, QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("8410001"), { a4, QStringLiteral("2|1|501|3|1,80|A|A|4") }, {} },
        { "no table takes a bar tab", QString(), 1, QStringLiteral("2"), {},
            QStringLiteral("8410001"), { QStringLiteral("1|1|501|1|1,80|A|A|100") }, {} },
        { "no waiter books nothing", QStringLiteral("4"), 1, QString(), {},
            QStringLiteral("8410001"), { a4 }, {} },
        { "an unknown code", QStringLiteral("4"), 1, QStringLiteral("2"), {}, QStringLiteral("999"),
            { a4 }, QStringLiteral("Código de barras no encontrado: 999") },
        { "keypad text that is no number", QStringLiteral("4"), 1, QStringLiteral("2"),
            QStringLiteral("2x"), QStringLiteral("8410001"), { a4 },
            QStringLiteral("Unidades no válidas: 2x") },
        { "nothing typed", QStringLiteral("4"), 1, QStringLiteral("2"), {}, QString(), { a4 }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only the seeded lines stay, so a booked line gets number 2 again in every case. Table
        // 100 is named apart because its tab line has number 1 and would survive the first
        // condition.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia > 1 OR Mesa = '100'"));
        enMesa(c.mesa, c.dpto, c.camarero);
        // Set after enMesa, which clears the keypad.
        v->cPanta->setText(c.teclado);
        escanea(c.codigo);
        EXPECT_EQ(lineas(c.mesa.isEmpty() ? QStringLiteral("100") : c.mesa, c.dpto), c.filas);
        EXPECT_EQ(v->StatusBar1->panel(1)->text(), c.estado);
        EXPECT_TRUE(v->txtCodBarra->text().isEmpty());
        EXPECT_EQ(v->cPanta->text(), c.teclado);
    }
}

// A backspace the scanner sends is part of the code; the keypad's units serve every scan.
TEST_P(CodBarrasVentas, TheBufferIsTheCodeAndTheUnitsStay)
{
    enMesa(QStringLiteral("4"));
    // If the backspace edited the box, the code would end as 8410001, which exists and would book
    // product 501. The not-found message and the single line left on the table show that it does
    // not.
    QTest::keyClicks(v->txtCodBarra, QStringLiteral("84100011"));
    QTest::keyClick(v->txtCodBarra, Qt::Key_Backspace);
    QTest::keyClick(v->txtCodBarra, Qt::Key_Return);
    EXPECT_TRUE(v->StatusBar1->panel(1)->text().startsWith(u"Código de barras no encontrado"));
    EXPECT_EQ(lineas(QStringLiteral("4")).size(), 1);

    v->cPanta->setText(QStringLiteral("2"));
    escanea(QStringLiteral("8410001"));
    escanea(QStringLiteral("8410005"));
    EXPECT_EQ(lineas(QStringLiteral("4")),
        (QStringList { QStringLiteral("1|4|501|1|1,80|0||0"),
            QStringLiteral("2|1|501|2|1,80|A|A|4"), QStringLiteral("3|1|505|2|2,60|A|A|4") }));
    // enMesa had set 4, so the scan has put its own value on the screen too.
    EXPECT_EQ(v->cComensales->caption(), QStringLiteral("1"));
}

// Another terminal books on the table after this screen read it: the scan takes the next free
// number, not the one its own reading gave.
TEST_P(CodBarrasVentas, EntryRaceTwoTerminalsScanDistinctNumbers)
{
    enMesa(QStringLiteral("4"));
    auto otra = secondConnection();
    ASSERT_TRUE(otra) << "second connection";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Categoria, "
                                              "Codigo, Unidades, Importe, Edo, Camarero) SELECT 1, "
                                              "'4', MAX(Secuencia) + 1, 1, 5, "
                                              "503, 1, 2.40, 'Abierta', 2 FROM TiraAbierta WHERE "
                                              "Departamento = 1 AND Mesa = '4'"))
                        .ok());
        escanea(QStringLiteral("8410005"));
    }
    // One seeded line plus three from each terminal make 7; an equal count of distinct numbers
    // means that no number was used twice.
    auto r = db().first(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Secuencia) FROM "
                                       "TiraAbierta WHERE Departamento = 1 AND Mesa = '4'"));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(r.value()->value(0).toInt(), 7);
    EXPECT_EQ(r.value()->value(1).toInt(), 7);
}

// Tests written with TEST_P run only once their suite is instantiated.
KUZ_INSTANTIATE_DB_TEST(CodBarrasVentas);

} // namespace
