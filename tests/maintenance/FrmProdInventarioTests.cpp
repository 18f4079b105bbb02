// The products window's stock page, pressed as a person does: the first booking is the opening
// stock, later ones entries, a new day starts from the product's own latest closing stock,
// "Actualizar" recomputes the day's units sold and "Borrar" deletes the row chosen.
#include "maintenance/FrmProdPrueba.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

namespace frm_prod_inventario_tests {

using namespace frm_prod_tests;
using test::lista;

class FrmProdInventario : public FrmProd
{
protected:
    static constexpr int kPestaña = 3;

    void SetUp() override
    {
        FrmProd::SetUp();
        m_invitacionCero = Param.lPrecioInvitacionCero;
        Param.lPrecioInvitacionCero = QStringLiteral("0");
        if (IsSkipped() || HasFatalFailure())
            return;
        // Products without a stock row yet: the demo's counts of a few drinks are left out.
        sql(QStringLiteral("DELETE FROM Inventario"));
    }

    void TearDown() override
    {
        Param.lPrecioInvitacionCero = m_invitacionCero;
        FrmProd::TearDown();
    }

    // Family 8 open on product `producto`, with the stock page chosen.
    frmProd *abreEn(int producto)
    {
        auto *w = abre();
        eligeFamilia(*w, 8);
        posiciona(*w, producto);
        w->SSTab1->setCurrentIndex(kPestaña);
        return w;
    }

    static void posiciona(frmProd &w, int producto)
    {
        ASSERT_TRUE(w.Data1->findFirst([producto](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == producto;
        })) << "product "
            << producto;
    }

    static void reserva(frmProd &w, const QString &cantidad)
    {
        w.txtCantEntrada->setText(cantidad);
        w.btnEntrada->press();
    }

    // The product's stock rows: date, opening stock, entries, units sold, closing stock, value,
    // each amount to four decimals.
    QStringList filasInventario(int producto)
    {
        auto r = db().query(QStringLiteral("SELECT Fecha, EXISTENCIA_INICIAL, ENTRADA, SALIDA, "
                                           "EXISTENCIA_FINAL, PRECIO_COSTE, HORA FROM Inventario "
                                           "WHERE IDCATEGORIA = 8 AND IDPRODUCTO = ? ORDER BY "
                                           "Fecha"),
            { producto });
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().toStdString());
        QStringList filas;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList v { Db::toDate(f.value(0)).toString(Qt::ISODate) };
            for (int i = 1; i <= 5; ++i)
                v << Importe::fromVariant(f.value(i), Importe())->toSqlText();
            v << Db::toTime(f.value(6)).toString(QStringLiteral("HH:mm"));
            filas << v.join(u'|');
        }
        return filas;
    }

    QString m_invitacionCero;

    // What the grid shows, a row per line.
    static QStringList rejilla(const frmProd &w)
    {
        QStringList filas;
        const QAbstractItemModel *m = w.dxDBGrid1->model();
        for (int f = 0; f < m->rowCount(); ++f) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c)
                celdas << m->index(f, c).data().toString();
            filas << celdas.join(u'|');
        }
        return filas;
    }
};

} // namespace frm_prod_inventario_tests

using namespace frm_prod_inventario_tests;

// A quantity of 0 or one that is no amount is refused and nothing is written; the comma and the
// point both mark the decimals.
TEST_P(FrmProdInventario, AQuantityOfZeroOrNoAmountIsRefused)
{
    auto *w = abreEn(801);
    const QString cero
        = QStringLiteral("Error al introducir el Inventario: No se permite cantidades a 0");
    const QString numero
        = QStringLiteral("Error al introducir el Inventario: La cantidad ha de ser numérica...");
    const struct
    {
        const char *texto;
        QString aviso;
    } casos[] = {
        { "0", cero },
        { "0,00", cero },
        { "-0", cero },
        { "", numero },
        { "abc", numero },
        { "1,2,3", numero },
        { "1.000,5", numero },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        avisos.clear();
        reserva(*w, QString::fromUtf8(c.texto));
        EXPECT_EQ(avisos, QStringList { c.aviso });
        EXPECT_EQ(w->txtCantEntrada->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Inventario")), 0);
    }
}

// The first booking ever is the opening stock, after the notice; a second one the same day adds
// to the entries with the stored units sold and an unrounded value, its time kept; "Actualizar"
// takes the day's sales; the next day starts from the closing stock, its value rounded to cents.
TEST_P(FrmProdInventario, TheStockCardOpensBooksRecomputesAndStartsANewDay)
{
    // Ginebra: Coste_Copa 1.10 values a booking, PrecioCoste 0.90 the recomputation. Sold today:
    // one line of the day and one history line of today; five of yesterday do not count.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Categoria, Codigo, Unidades, "
                       "Importe) VALUES (2, '1', 8, 801, 1, 6.5);"
                       "INSERT INTO TiraZ (Departamento, Mesa, Categoria, Codigo, Unidades, "
                       "Importe, FechaHotel) VALUES (2, '1', 8, 801, 1, 6.5, '2026-03-29'), (2, "
                       "'2', 8, 801, 5, 32.5, '2026-03-28')"));
    auto *w = abreEn(801);
    EXPECT_TRUE(rejilla(*w).isEmpty());

    avisos.clear();
    reserva(*w, QStringLiteral("1,5"));
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Alta Existencia: Introduce la existencia Inicial de este producto") });
    EXPECT_EQ(lista(filasInventario(801)),
        lista({ "2026-03-29|1.5000|0.0000|0.0000|1.5000|0.0000|00:30" }));

    Clock::set(QDateTime(kHoy, QTime(3, 15))); // after the clocks went forward
    avisos.clear();
    reserva(*w, QStringLiteral("1.5"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(lista(filasInventario(801)),
        lista({ "2026-03-29|1.5000|1.5000|0.0000|3.0000|3.3000|00:30" }));
    EXPECT_EQ(w->txtCantEntrada->text(), QStringLiteral("1.5"));

    w->BtnActu->press();
    EXPECT_EQ(lista(filasInventario(801)),
        lista({ "2026-03-29|1.5000|1.5000|2.0000|1.0000|0.9000|00:30" }));

    Clock::set(QDateTime(kHoy.addDays(1), QTime(10, 0)));
    reserva(*w, QStringLiteral("0,2"));
    reserva(*w, QStringLiteral("0.1"));
    reserva(*w, QStringLiteral("-0,05"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // Opening 1 carried over, entries 0.2 + 0.1 - 0.05, sold 1 (the day's line counts whatever
    // its date): closing 0.25 valued at 1.10 without rounding, as the later bookings store it.
    const QStringList filas = filasInventario(801);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1], QStringLiteral("2026-03-30|1.0000|0.2500|1.0000|0.2500|0.2750|10:00"));
    EXPECT_EQ(lista(rejilla(*w)),
        lista({ "29/03/2026|Ginebra|1,5|1,5|2|0,9|1,00|00:30:00",
            "30/03/2026|Ginebra|1|0,25|1|0,275|0,25|10:00:00" }));
}

// A booking after moving to another product without "Actualizar" counts that product's own
// rows, not the ones the grid still shows: the first stock of a product without rows is asked
// for, and a product with rows carries its own closing stock over.
TEST_P(FrmProdInventario, ABookingCountsTheProductsOwnRowsNotTheGrids)
{
    sql(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, DESCPLATO, "
                       "EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE) "
                       "VALUES (8, 801, '2026-03-28', 'Ginebra', 4, 3, 0, 7, 7.7)"));
    auto *w = abreEn(801);
    ASSERT_EQ(w->Data2->rowCount(), 1);
    posiciona(*w, 803);
    ASSERT_EQ(w->Data2->rowCount(), 1) << "the grid still shows Ginebra's rows";

    avisos.clear();
    reserva(*w, QStringLiteral("2"));
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Alta Existencia: Introduce la existencia Inicial de este producto") });
    EXPECT_EQ(lista(filasInventario(803)),
        lista({ "2026-03-29|2.0000|0.0000|0.0000|2.0000|0.0000|00:30" }));
    EXPECT_EQ(lista(rejilla(*w)), lista({ "29/03/2026|Ron añejo|2|0|0|0|2,00|00:30:00" }));

    posiciona(*w, 801);
    avisos.clear();
    reserva(*w, QStringLiteral("1"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(lista(filasInventario(801)),
        lista({ "2026-03-28|4.0000|3.0000|0.0000|7.0000|7.7000|",
            "2026-03-29|7.0000|1.0000|0.0000|8.0000|8.8000|00:30" }));
}

// The day's units sold are recomputed by "Actualizar", by choosing the page and, with the
// terminal asking for it, on every product shown; a day without a row only reloads the grid.
TEST_P(FrmProdInventario, TheDaysSalesAreRecomputedWhereAsked)
{
    sql(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, DESCPLATO, "
                       "EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE) "
                       "VALUES (8, 801, '2026-03-28', 'Ginebra', 4, 3, 0, 7, 7.7), (8, 801, "
                       "'2026-03-29', 'Ginebra', 7, 0, 0, 7, 7.7), (8, 803, '2026-03-29', 'Ron', "
                       "5, 0, 0, 5, 0);"
                       "INSERT INTO Tira (Departamento, Mesa, Categoria, Codigo, Unidades, "
                       "Importe) VALUES (2, '1', 8, 801, 2, 13), (2, '1', 8, 803, 1, 6.5)"));
    const QString ayer = QStringLiteral("2026-03-28|4.0000|3.0000|0.0000|7.0000|7.7000|");
    auto *w = abre();
    eligeFamilia(*w, 8);
    posiciona(*w, 801);
    EXPECT_EQ(
        filasInventario(801)[1], QStringLiteral("2026-03-29|7.0000|0.0000|0.0000|7.0000|7.7000|"))
        << "nothing recomputed while the terminal does not ask for it";

    w->SSTab1->setCurrentIndex(kPestaña);
    EXPECT_EQ(lista(filasInventario(801)),
        lista({ ayer, "2026-03-29|7.0000|0.0000|2.0000|5.0000|4.5000|" }));
    EXPECT_EQ(w->Data2->rowCount(), 2);

    sql(QStringLiteral("UPDATE Tira SET Unidades = 3 WHERE Codigo = 801"));
    w->BtnActu->press();
    EXPECT_EQ(
        filasInventario(801)[1], QStringLiteral("2026-03-29|7.0000|0.0000|3.0000|4.0000|3.6000|"));

    Param.lMuestraInventario = QStringLiteral("1");
    w->SSTab1->setCurrentIndex(0);
    posiciona(*w, 803);
    EXPECT_EQ(
        lista(filasInventario(803)), lista({ "2026-03-29|5.0000|0.0000|1.0000|4.0000|3.8000|" }));
    EXPECT_EQ(w->Data2->rowCount(), 1);

    // The next day has no row: the grid is read again and nothing is written.
    Clock::set(QDateTime(kHoy.addDays(1), QTime(9, 0)));
    const QStringList antes = filasInventario(801);
    posiciona(*w, 801);
    w->BtnActu->press();
    EXPECT_EQ(filasInventario(801), antes);
    EXPECT_EQ(w->Data2->rowCount(), 2);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// "Borrar" deletes the row chosen at once, without a question; with an empty grid it does
// nothing.
TEST_P(FrmProdInventario, BorrarDeletesTheChosenRowWithoutAQuestion)
{
    sql(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, DESCPLATO, "
                       "EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE) "
                       "VALUES (8, 801, '2026-03-27', 'Ginebra', 1, 0, 0, 1, 0), (8, 801, "
                       "'2026-03-28', 'Ginebra', 1, 3, 0, 4, 0), (8, 803, '2026-03-28', 'Ron', 2, "
                       "0, 0, 2, 0)"));
    auto *w = abreEn(801);
    ASSERT_EQ(w->Data2->rowCount(), 2);
    avisos.clear();
    w->Data2->moveTo(1);
    w->BtnBorrar->press();
    EXPECT_EQ(
        lista(filasInventario(801)), lista({ "2026-03-27|1.0000|0.0000|0.0000|1.0000|0.0000|" }));
    EXPECT_EQ(w->Data2->rowCount(), 1);
    w->BtnBorrar->press();
    EXPECT_TRUE(filasInventario(801).isEmpty());
    EXPECT_EQ(w->Data2->rowCount(), 0);
    w->BtnBorrar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Inventario")), 1) << "Ron's row stays";
}

TEST_P(FrmProdInventario, Screenshot)
{
    sql(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, HORA, DESCPLATO, "
                       "EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE) "
                       "VALUES (8, 801, '2026-03-27', '11:05:00', 'Ginebra', 12, 0, 0, 12, 13.2), "
                       "(8, 801, '2026-03-28', '10:40:00', 'Ginebra', 12, 6, 4.5, 13.5, 14.85)"));
    auto *w = abreEn(801);
    w->show();
    w->txtCateDestino->setText(QStringLiteral("7"));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-inventario")));
}

KUZ_INSTANTIATE_DB_TEST(FrmProdInventario);
