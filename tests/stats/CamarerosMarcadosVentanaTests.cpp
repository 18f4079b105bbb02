// The waiters ticked in the statistics window's list, on the demo site: "Ventas por Camarero"
// and the waiters' operations list exactly those waiters whatever filter option is chosen
// after the ticks; none ticked lists every waiter, rows without one included.
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/PartesZip.h"
#include "stats/VentanaListados.h"
#include "support/ProgramasFalsos.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace camareros_marcados_tests {

class CamarerosMarcados : public stats::prueba::VentanaListadosTest
{
protected:
    void SetUp() override
    {
        VentanaListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        captura = QStringLiteral("VentasxCamarero-marcados");
        // The invitation question is answered no: every ticket of the range stays.
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }

    // The window over `desde`..`hasta`, no department bound, `marcados` ticked in the waiter
    // list (opened by "Por Camarero", closed by its "Aceptar") and then the option `opcion`
    // clicked: 0-3 Comida, Bebida, Otros, Todo; 5 "Por Tarifa".
    FrmEsta *ventana(const QDate &desde, const QDate &hasta, const QList<int> &marcados, int opcion,
        const QString &destino)
    {
        Clock::set(QDateTime(hasta.addDays(1), QTime(10, 0)));
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->show();
        w->cFecIni->setDate(desde);
        w->cFecFin->setDate(hasta);
        w->cDptoIni->setText(QString());
        w->cDptoFinal->setText(QString());
        w->cImp->setCaption(destino);
        QTest::mouseClick(w->Option1[4], Qt::LeftButton);
        EXPECT_TRUE(w->fListCamareros->isVisibleTo(w));
        for (int i = 0; i < w->ListCamareros->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = w->ListCamareros->topLevelItem(i);
            if (!marcados.contains(item->text(0).trimmed().toInt()))
                continue;
            w->ListCamareros->setCurrentItem(item);
            QTest::keyClick(w->ListCamareros, Qt::Key_Space);
            EXPECT_EQ(item->checkState(0), Qt::Checked) << item->text(0).toStdString();
        }
        QTest::mouseClick(w->Command11, Qt::LeftButton);
        QTest::mouseClick(opcion == 5 ? w->Option2 : w->Option1[size_t(opcion)], Qt::LeftButton);
        return w;
    }

    // The waiter codes of the rows of Base_Esta in the range ("0" for none), as a listing
    // groups them.
    QSet<int> camarerosConVentas(const QDate &desde, const QDate &hasta)
    {
        QSet<int> out;
        auto filas = db().query(QStringLiteral("SELECT DISTINCT COALESCE(Camarero, 0) FROM "
                                               "Base_Esta WHERE FechaHotel >= ? AND "
                                               "FechaHotel <= ?"),
            { desde, hasta });
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (filas.ok())
            for (const auto &r : *filas)
                out << r.value(0).toInt();
        return out;
    }
};

// One, two and five waiters ticked, then another option clicked: the listing's waiter blocks
// are exactly the ticked waiters who sold in the range; the lines of a waiter who is not in
// the staff list and of none are left out. None ticked: every waiter's block.
TEST_P(CamarerosMarcados, SalesByWaiterListTheTickedWaitersWhateverTheOption)
{
    auto rango = db().first(QStringLiteral("SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    const QDate desde = (**rango).value(0).toDate(), hasta = (**rango).value(1).toDate();
    // A line of a waiter the staff list lacks and one of no waiter, inside the range.
    sql(QStringLiteral("UPDATE TiraZ SET Camarero = 9 WHERE ID = (SELECT MIN(ID) FROM TiraZ);"
                       "UPDATE TiraZ SET Camarero = NULL WHERE ID = (SELECT MAX(ID) FROM TiraZ)"));
    const QSet<int> conVentas = camarerosConVentas(desde, hasta);
    ASSERT_TRUE(conVentas.contains(9) && conVentas.contains(0));
    ASSERT_GE(conVentas.size(), 4);

    const struct
    {
        const char *nombre;
        QList<int> marcados;
        int opcion;
    } casos[] = {
        { "one waiter, then Comida", { 2 }, 0 },
        { "two waiters, then Todo", { 2, 3 }, 3 },
        { "five waiters, then Por Tarifa", { 1, 2, 3, 4, 5 }, 5 },
        { "none ticked, then Bebida", {}, 1 },
    };
    const QRegularExpression bloque(QStringLiteral("^ {5}Camarero: ?(\\d+) "));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vistos.clear();
        avisos.clear();
        FrmEsta *w
            = ventana(desde, hasta, c.marcados, c.opcion, QStringLiteral("<< Por Pantalla >>"));
        QAction *item = w->findChild<QAction *>(QStringLiteral("VentasxCamarero"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_EQ(vistos.size(), 1) << avisos.join(u'|').toStdString();
        QSet<int> listados;
        for (const QString &linea : vistos[0].split(u'\n')) {
            const auto m = bloque.match(linea);
            if (m.hasMatch())
                listados << m.captured(1).toInt();
        }
        QSet<int> esperados = conVentas;
        if (!c.marcados.isEmpty())
            esperados.intersect(QSet<int>(c.marcados.begin(), c.marcados.end()));
        EXPECT_EQ(listados, esperados) << vistos[0].toStdString();
        Forms::unload<FrmEsta>();
    }
}

// The waiters' operations, a workbook: one, two and five ticked waiters, then another option,
// give exactly their rows, whatever the department boxes hold; none ticked, every waiter's.
TEST_P(CamarerosMarcados, TheWaitersOperationsListTheTickedWaitersWhateverTheOption)
{
    const QDate dia(2026, 2, 10);
    sql(QStringLiteral("DELETE FROM Operaciones_Usuarios"));
    for (int camarero : { 1, 2, 3, 4, 5, 9 }) {
        const auto hecho = db().exec(QStringLiteral("INSERT INTO Operaciones_Usuarios (Fecha, "
                                                    "Hora, Operacion, Departamento, Camarero, "
                                                    "Mesa) VALUES (?, ?, ?, ?, ?, ?)"),
            { dia, QTime(12, 10 + camarero), QStringLiteral("ANULAR LINEA"), camarero % 2 + 1,
                camarero, QStringLiteral("4") });
        ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    }
    const QMap<int, QString> nombres { { 1, QStringLiteral("Administrador") },
        { 2, QStringLiteral("María López") }, { 3, QStringLiteral("Jorge Martín") },
        { 4, QStringLiteral("Lucía Gómez") }, { 5, QStringLiteral("Carmen Ruiz") } };

    const struct
    {
        const char *nombre;
        QList<int> marcados;
        int opcion;
        int filas; // rows of the sheet from row 4
    } casos[] = {
        { "one waiter, then Otros", { 4 }, 2, 1 },
        { "two waiters, then Comida", { 1, 5 }, 0, 2 },
        { "five waiters, then Todo", { 1, 2, 3, 4, 5 }, 3, 5 },
        { "none ticked, then Bebida", {}, 1, 6 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::ProgramasFalsos falsos;
        FrmEsta *w = ventana(dia, dia, c.marcados, c.opcion, QStringLiteral("<< Excel >>"));
        // Ticked waiters leave the department boxes unread.
        w->cDptoIni->setText(QStringLiteral("7"));
        w->cDptoFinal->setText(QStringLiteral("7"));
        if (c.marcados.isEmpty()) {
            w->cDptoIni->setText(QString());
            w->cDptoFinal->setText(QString());
        }
        QAction *item = w->findChild<QAction *>(QStringLiteral("ListadosOperacionesCamareros"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1) << avisos.join(u'|').toStdString();
        const auto celdas = stats::prueba::celdasGuardadas(args.front());
        QStringList listados;
        for (int fila = 4; celdas.count(QStringLiteral("C%1").arg(fila)); ++fila)
            listados << (celdas.count(QStringLiteral("B%1").arg(fila))
                    ? celdas.at(QStringLiteral("B%1").arg(fila))
                    : QString());
        QStringList esperados;
        for (int camarero : { 1, 2, 3, 4, 5, 9 })
            if (c.marcados.isEmpty() || c.marcados.contains(camarero))
                esperados << nombres.value(camarero);
        listados.sort();
        esperados.sort();
        EXPECT_EQ(listados, esperados);
        EXPECT_EQ(listados.size(), c.filas);
        Forms::unload<FrmEsta>();
    }
}

KUZ_INSTANTIATE_DB_TEST(CamarerosMarcados);

} // namespace camareros_marcados_tests
