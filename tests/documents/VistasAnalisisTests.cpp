// The history window's four views over one small history: which lines each shows, in which
// order and groups, what PP holds after each, and a lost connection during a load; then two
// terminals loading at once while a third closes a Z.
#include "documents/FrmAnalisis.h"
#include "documents/TablaPP.h"
#include "documents/VistasAnalisis.h"
#include "platform/forms/GroupGrid.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace kuz;
using namespace kuz::documents;
using platform::GroupGridModel;

namespace vistas_analisis_tests {

const QDate kDia(2026, 2, 28);

// The grid as lines: each group as "path (count)", each row as "path: article|method|second
// method|hour", in the order shown (sorted when the view has no order).
QStringList rejilla(const FilasAnalisis &f, bool ordenada = true)
{
    platform::GroupGrid g;
    AddImageEdit(g);
    g.load(platform::GroupedRows(f.filas), f.grupos);
    GroupGridModel &modelo = g.gridModel();
    QStringList r;
    std::function<void(const QModelIndex &, const QString &)> baja = [&](const QModelIndex &padre,
                                                                         const QString &ruta) {
        for (int i = 0; i < modelo.rowCount(padre); ++i) {
            const QModelIndex ix = modelo.index(i, 0, padre);
            if (modelo.isGroup(ix)) {
                const QString texto = modelo.data(ix).toString().section(u':', 1).trimmed().remove(
                    QRegularExpression(QStringLiteral(" \\(\\d+\\)$")));
                const QString sub = ruta.isEmpty() ? texto : ruta + u'/' + texto;
                r << sub + QStringLiteral(" (") + modelo.data(modelo.index(i, 6, padre)).toString()
                        + u')';
                baja(ix, sub);
            } else {
                QStringList c;
                for (int col : { 2, 7, 9, 10 })
                    c << modelo.data(modelo.index(i, col, padre)).toString();
                r << ruta + QStringLiteral(": ") + c.join(u'|');
            }
        }
    };
    baja({}, {});
    if (!ordenada)
        std::sort(r.begin(), r.end());
    return r;
}

class VistasAnalisisTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Bebidas"))
            .producto(1, 1, QStringLiteral("Café"))
            .producto(1, 2, QStringLiteral("Agua"))
            .producto(1, 9, QStringLiteral("Borrado"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Amex"), 1)
            .formaPago(2, 1, QStringLiteral("Master"), 1);
        cerrada(h, 1, 1, 0, 1, { 1, 2 }, "sin azúcar", QTime(23, 59));
        cerrada(h, 1, 1, 0, 2, { 1, 2 });
        cerrada(h, 1, 2, 0, 2, { 2 }, "", QTime(0, 5)); // past midnight: "00:05"
        cerrada(h, 1, 0, 5, 1, { 1 }); // a delivery note
        cerrada(h, 1, 8, 9, 1, { 1 }); // a ticket that carries a delivery note's number
        cerrada(h, 1, 3, 0, 9, { 1 }); // its product is deleted below
        cerrada(h, 2, 1, 0, 1, { 1 });
        cerrada(h, 2, 4, 0, 1, { 7 }); // no such method in the bar
        cerrada(h, 1, 6, 0, 1, { 1 }, "", QTime(12, 0), kDia.addDays(1)); // another day
        test::LineaVenta abierta;
        abierta.familia = 1;
        abierta.codigo = 1;
        abierta.nTiquet = 7;
        abierta.fecha = kDia;
        abierta.pagos = { { 1, QStringLiteral("1.00") } };
        h.delDia(abierta);
        sql(QStringLiteral("UPDATE TiraZ SET Secuencia = ID; UPDATE Tira SET Secuencia = ID; "
                           "DELETE FROM Productos WHERE IdProducto = 9;"));
    }

    static void cerrada(test::HistoriaVentas &h, int dpto, int tiquet, int albaran, int codigo,
        QList<int> fps, const char *desc = "", QTime hora = QTime(12, 0), QDate dia = kDia)
    {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = codigo;
        l.nTiquet = tiquet;
        l.albaran = albaran;
        l.desc = QString::fromUtf8(desc);
        l.hora = hora;
        l.fecha = dia;
        for (int fp : fps)
            l.pagos << std::pair { fp, QStringLiteral("1.00") };
        h.cerrada(l);
    }

    int filasPP()
    {
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM PP"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.ok() ? n->toInt() : -1;
    }
};

TEST_P(VistasAnalisisTest, EachViewShowsItsLinesInItsGroups)
{
    struct Caso
    {
        VistaAnalisis vista;
        const char *tipo;
        const char *dpto;
        QStringList rejilla;
        bool ordenada = true;
    } casos[] = {
        { VistaAnalisis::Principal, "Tickets", "",
            { "Restaurante (3)", "Restaurante/1 (2)",
                "Restaurante/1: Café(sin azúcar)|Efectivo|Amex|23:59",
                "Restaurante/1: Agua|Efectivo|Amex|12:00", "Restaurante/2 (1)",
                "Restaurante/2: Agua|AmExpress||00:05", "Bar (1)", "Bar/1 (1)",
                "Bar/1: Café|Master||12:00" } },
        { VistaAnalisis::Principal, "Tickets", "2",
            { "Bar (1)", "Bar/1 (1)", "Bar/1: Café|Master||12:00" } },
        { VistaAnalisis::Principal, "Albaranes", "1",
            { "Restaurante (1)", "Restaurante/5 (1)", "Restaurante/5: Café|Efectivo||12:00" } },
        // Any other kind: every line, no order, grouped by department alone.
        { VistaAnalisis::Principal, "Invitaciones", "",
            { "Bar (1)", "Bar: Café|Master||12:00", "Restaurante (5)",
                "Restaurante: Agua|AmExpress||00:05", "Restaurante: Agua|Efectivo|Amex|12:00",
                "Restaurante: Café(sin azúcar)|Efectivo|Amex|23:59",
                "Restaurante: Café|Efectivo||12:00", "Restaurante: Café|Efectivo||12:00" },
            false },
        // Every department whatever is chosen, by method then ticket; the product alone.
        { VistaAnalisis::TiposPago, "Tickets", "2",
            { "Restaurante (5)", "Restaurante/Efectivo (4)", "Restaurante/Efectivo/0 (1)",
                "Restaurante/Efectivo/0: Café|Efectivo||12:00", "Restaurante/Efectivo/1 (2)",
                "Restaurante/Efectivo/1: Café|Efectivo||23:59",
                "Restaurante/Efectivo/1: Agua|Efectivo||12:00", "Restaurante/Efectivo/8 (1)",
                "Restaurante/Efectivo/8: Café|Efectivo||12:00", "Restaurante/AmExpress (1)",
                "Restaurante/AmExpress/2 (1)", "Restaurante/AmExpress/2: Agua|AmExpress||00:05",
                "Bar (1)", "Bar/Master (1)", "Bar/Master/1 (1)",
                "Bar/Master/1: Café|Master||12:00" } },
        { VistaAnalisis::DiaAbierto, "Tickets", "",
            { "Restaurante (1)", "Restaurante/7 (1)", "Restaurante/7: Café|Efectivo||12:00" } },
        // Delivery notes only, with every department too.
        { VistaAnalisis::Albaranes, "Tickets", "",
            { "Restaurante (1)", "Restaurante/0 (1)", "Restaurante/0: Café|Efectivo||12:00" } },
        { VistaAnalisis::Albaranes, "Tickets", "2", {} },
    };
    // PP as the first view left it: the other views never touch it.
    SeleccionAnalisis primera;
    primera.cFecha = primera.cFechaFin = kDia;
    primera.cCodDpto = QStringLiteral("2");
    ASSERT_TRUE(VerDatos(db(), primera).ok());
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.dpto + " " + std::to_string(int(c.vista)));
        SeleccionAnalisis s;
        s.cFecha = s.cFechaFin = kDia;
        s.CmbTipo = QString::fromLatin1(c.tipo);
        s.cCodDpto = QString::fromLatin1(c.dpto);
        const auto r = cargaVista(db(), c.vista, s);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(
            rejilla(*r, c.ordenada).join(u'\n').toStdString(), c.rejilla.join(u'\n').toStdString());
        if (c.vista == VistaAnalisis::Principal) {
            // Every line of the dates and department, the deleted product and the unknown
            // method too, whatever the kind.
            EXPECT_EQ(filasPP(), s.cCodDpto.isEmpty() ? 8 : s.cCodDpto == u'1' ? 6 : 2);
            primera = s;
        } else {
            EXPECT_EQ(filasPP(), primera.cCodDpto.isEmpty() ? 8 : primera.cCodDpto == u'1' ? 6 : 2);
        }
    }
}

TEST_P(VistasAnalisisTest, ALostConnectionIsToldAndLeavesNoLines)
{
    SeleccionAnalisis s;
    s.cFecha = s.cFechaFin = kDia;
    vistas_analisis_interno::entreLlenadoYRejilla = [this] { cutConnection(); };
    const auto r = VerDatos(db(), s);
    vistas_analisis_interno::entreLlenadoYRejilla = {};
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().startsWith(QStringLiteral("No se han podido leer los tickets: ")))
        << r.error().toStdString();
    EXPECT_GT(r.error().size(), 36);
    ASSERT_TRUE(db().reconnect().ok());
    ASSERT_TRUE(creaPP(db()).ok());
    EXPECT_EQ(filasPP(), 0);
}

// Two terminals load at once, each its own department, while a third closes a Z of a day in
// the first one's range between its fill and its grid read.
class HistoryRace : public VistasAnalisisTest
{
protected:
    static QSet<int> tiquets(const FilasAnalisis &f)
    {
        QSet<int> r;
        for (int i = 0; i < f.filas.rows(); ++i)
            r.insert(f.filas.value(i, QStringLiteral("N_Tiquet")).toInt());
        return r;
    }
    static QSet<int> tiquetsPP(platform::Db &conexion)
    {
        QSet<int> r;
        auto q = conexion.query(QStringLiteral("SELECT N_Tiquet FROM PP"));
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        for (const auto &f : q.valueOr({}))
            r.insert(f.value(0).toInt());
        return r;
    }
};

TEST_P(HistoryRace, EachTerminalReadsItsOwnLinesInOneSnapshot)
{
    // As a site's database is made (the test copies keep one file, without WAL).
    if (!isPostgres()) {
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    auto b = secondConnection();
    auto z = secondConnection();
    SeleccionAnalisis a;
    a.cFecha = a.cFechaFin = kDia;
    a.cCodDpto = QStringLiteral("1");
    SeleccionAnalisis sb = a;
    sb.cCodDpto = QStringLiteral("2");
    platform::Result<FilasAnalisis> deB = platform::Result<FilasAnalisis>::failure(QString());
    bool dentro = false;
    vistas_analisis_interno::entreLlenadoYRejilla = [&] {
        if (std::exchange(dentro, true))
            return; // B's own load
        deB = VerDatos(*b, sb);
        // The Z moves the day's open ticket 7 into history.
        auto tr = z->exec(QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe, Fecha, Hora, "
            "Mesa, N_Tiquet, Albaran, Secuencia, Fp0, FechaHotel, Z) SELECT Departamento, "
            "Categoria, Codigo, Unidades, Importe, Fecha, Hora, Mesa, N_Tiquet, Albaran, "
            "Secuencia, Fp0, Fecha, 2 FROM Tira"));
        ASSERT_TRUE(tr.ok()) << tr.error().toStdString();
        ASSERT_TRUE(z->exec(QStringLiteral("DELETE FROM Tira")).ok());
    };
    const auto deA = VerDatos(db(), a);
    vistas_analisis_interno::entreLlenadoYRejilla = {};
    ASSERT_TRUE(deA.ok()) << deA.error().toStdString();
    ASSERT_TRUE(deB.ok()) << deB.error().toStdString();
    // All before the Z, in the grid and in PP alike; the other terminal's lines apart.
    EXPECT_EQ(tiquets(*deA), (QSet<int> { 1, 2 }));
    EXPECT_EQ(tiquetsPP(db()), (QSet<int> { 0, 1, 2, 3, 8 }));
    EXPECT_EQ(tiquets(*deB), (QSet<int> { 1 }));
    EXPECT_EQ(tiquetsPP(*b), (QSet<int> { 1, 4 }));
    // The next load sees the Z in both.
    const auto otra = VerDatos(db(), a);
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_EQ(tiquets(*otra), (QSet<int> { 1, 2, 7 }));
    EXPECT_EQ(tiquetsPP(db()), (QSet<int> { 0, 1, 2, 3, 7, 8 }));
}

KUZ_INSTANTIATE_DB_TEST(VistasAnalisisTest);
KUZ_INSTANTIATE_DB_TEST(HistoryRace);

} // namespace vistas_analisis_tests
