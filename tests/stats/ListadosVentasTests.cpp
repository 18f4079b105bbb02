// "Listado Ventas Total" and "Ventas por Platos(Familias)" over the closed history: amounts,
// pages and notes against saved CP1252 files, the selection's two reads, and two terminals.
#include "ContextoGrabado.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/ListVentasTotal.h"
#include "stats/listados/ProcesaVentasPlatosFamilia.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/TestEnvironment.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace listados_ventas_tests {

using test::sp;

// A closed line: department, family, article, units, unit amount and what else a case sets.
struct Linea
{
    int dpto = 1;
    int familia = 1;
    int codigo = 1;
    const char *descripcion = "Plato";
    const char *unidades = "1";
    const char *importe = "1";
    const char *dto = "0";
    const char *desc = nullptr; // the line's own text
    int catCombinado = 0; // the mixer's family and code, 0: none
    int codCombinado = 0;
    const char *importeCombinado = "0";
    const char *fecha = "2026-03-14";
    const char *hora = "13:00:00";
};

class ListadosVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Department 1 includes 10 % VAT (divisor 1.10); 2 excludes it (0.10); 3 has none (0).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10), (3, 'Terraza', 1, 0);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES "
            "(1, 'Carnes', 2), (2, 'Bebidas, frías', 1), (5, 'Refrescos', 3);\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste) "
            "VALUES (5, 505, 'Tónica', 1, 0.35);\n"));
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + carpeta.path() } });
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        RawPrinter::shared().configure({});
        seleccion_ventas_interno::entreLecturas = nullptr;
        DbTest::TearDown();
    }

public:
    static QString insercion(const Linea &l)
    {
        const auto texto = [](const char *t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, \"Desc\", Unidades, "
            "Importe, Dto, CatCombinado, CodCombinado, DescCombinado, ImporteCombinado, "
            "FechaHotel, Fecha, Hora) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, "
            "'%13', '%13', '%14');\n")
            .arg(l.dpto)
            .arg(l.familia)
            .arg(l.codigo)
            .arg(texto(l.descripcion), texto(l.desc), QString::fromLatin1(l.unidades),
                QString::fromLatin1(l.importe), QString::fromLatin1(l.dto))
            .arg(l.catCombinado ? QString::number(l.catCombinado) : QStringLiteral("NULL"))
            .arg(l.codCombinado ? QString::number(l.codCombinado) : QStringLiteral("NULL"))
            .arg(l.catCombinado ? QStringLiteral("'Tónica'") : QStringLiteral("NULL"),
                QString::fromLatin1(l.importeCombinado), QString::fromLatin1(l.fecha),
                QString::fromLatin1(l.hora));
    }
    void linea(const Linea &l) { sql(insercion(l)); }
    void lineas(const QString &inserciones) { sql(inserciones); }

    static SeleccionEstadistica seleccion(const char *destino, const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(dpto);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    using Listado = Status (*)(const SeleccionEstadistica &, ContextoListado &);

    // The listing on screen, in lines.
    QList<QByteArray> pantalla(
        Listado listado, const SeleccionEstadistica &sel, Db *conexion = nullptr)
    {
        prueba::ContextoGrabado c(sel, conexion ? conexion : &db());
        const Status st = listado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    QByteArray bytesPantalla(Listado listado, const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        const Status st = listado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return c.pantallas.isEmpty() ? QByteArray() : c.pantallas.front().second;
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    QTemporaryDir carpeta;
};

// Five blanks, the label (24) and the four figures (11, 11, 6, 11), each and a blank.
QByteArray fila(const char *etiqueta, const char *unidades, const char *euros, const char *media,
    const char *coste)
{
    const auto d = [](const char *v, int n) {
        return ListadoTexto::fit(QString::fromUtf8(v), QStringLiteral("D"), n) + ' ';
    };
    return sp(5) + ListadoTexto::fit(QString::fromUtf8(etiqueta), QStringLiteral("I"), 24) + ' '
        + d(unidades, 11) + d(euros, 11) + d(media, 6) + d(coste, 11);
}

QString volcado(const QList<QByteArray> &l)
{
    return QString::fromLatin1(l.join('\n'));
}

// 36.101/36.102's figures per line at divisor 1.10 (department 1) and 0.10 (department 2).
TEST_P(ListadosVentas, DishSalesAmounts)
{
    const struct
    {
        const char *caso;
        std::vector<Linea> lineas;
        const char *dpto;
        std::vector<QByteArray> esperadas;
    } casos[] = {
        { "3 units at 2.20: 2.00 each, 6.00", { { .unidades = "3", .importe = "2.20" } }, "1",
            { fila("Plato", "3,00", "6,00", "2,00", "0,00") } },
        // Taken off once: b = 3 x 2.00 = 6.00, less 10 % is 5.40 (dividing b again gave 4.90).
        { "Dto 10 of 3 units at 2.20", { { .unidades = "3", .importe = "2.20", .dto = "10" } }, "1",
            { fila("Plato", "3,00", "5,40", "1,80", "0,00") } },
        { "5.50 with a mixer of 1.10: 4.00 and 1.00",
            { { .descripcion = "Gin",
                .importe = "5.50",
                .catCombinado = 5,
                .codCombinado = 505,
                .importeCombinado = "1.10" } },
            "1",
            { fila("Gin", "1,00", "4,00", "4,00", "0,00"),
                fila("Tónica", "1,00", "1,00", "1,00", "0,35") } },
        { "no division below 1: 0.10 + 0.20, 2.5 units",
            { { .unidades = "2.5", .importe = "0.10" }, { .unidades = "2.5", .importe = "0.20" } },
            "2", { fila("Plato", "5,00", "0,75", "0,15", "0,00") } },
        { "units adding to 0 show the amount",
            { { .unidades = "1", .importe = "2.20" }, { .unidades = "-1", .importe = "1.10" } },
            "1", { fila("Plato", "0,00", "1,00", "1,00", "0,00") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (Linea l : c.lineas) {
            l.dpto = QByteArray(c.dpto).toInt();
            linea(l);
        }
        const QList<QByteArray> l
            = pantalla(&ProcesaVentasPlatosFamilia, seleccion("<< Por Pantalla >>", c.dpto));
        for (const QByteArray &e : c.esperadas)
            EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << volcado(l).toStdString();
    }
}

// 35.102's line amount with VAT at V 1.10, 0.10 and 0 (taken as 1), units to the even neighbour.
TEST_P(ListadosVentas, TotalSalesAmounts)
{
    const struct
    {
        const char *caso;
        Linea linea;
        QByteArray esperada;
    } casos[] = {
        { "10.00 Dto 20 at 1.10: N 9.09, D 1.82, 8.00", { .dpto = 1, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,00", "8,00", "0,00") },
        { "11.00 Dto 10 at 1.10: 9.90", { .dpto = 1, .importe = "11", .dto = "10" },
            fila("Plato", "1", "9,90", "9,90", "0,00") },
        { "10.00 Dto 20 at 0.10: 8.00", { .dpto = 2, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,00", "8,00", "0,00") },
        { "10.00 Dto 20 at 0: 8.00", { .dpto = 3, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,00", "8,00", "0,00") },
        { "2.5 units count 2, the amount stays",
            { .dpto = 1, .unidades = "2.5", .importe = "0.10" },
            fila("Plato", "2", "0,25", "0,13", "0,00") },
        { "3.5 units count 4", { .dpto = 1, .unidades = "3.5", .importe = "0.20" },
            fila("Plato", "4", "0,70", "0,18", "0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        linea(c.linea);
        const QByteArray dpto = QByteArray::number(c.linea.dpto);
        const QList<QByteArray> l
            = pantalla(&ListVentasTotal, seleccion("<< Por Pantalla >>", dpto.constData()));
        EXPECT_TRUE(l.contains(c.esperada)) << c.esperada.toStdString() << "\n"
                                            << volcado(l).toStdString();
        EXPECT_EQ(l.value(l.size() - 2), QByteArray("     Nota: Importes con I.V.A."));
    }
}

// Three pages: 96 articles of "Bebidas, frías" (among them "", "B", "a", "á") then 39 of
// "Carnes" whose first is "á" again; a row opens page 2, the family block of "Bebidas" opens
// page 3 and the closing lines page 4.
void historiaDePaginas(ListadosVentas &t)
{
    QString s;
    std::vector<QByteArray> textos;
    const auto anade = [&](int familia, int codigo, const char *descripcion, int k) {
        textos.push_back(descripcion ? QByteArray(descripcion) : QByteArray());
        static const char *importes[] = { "0.10", "0.20", "2.20", "11", "5.50", "1234.56", "-3" };
        static const char *unidades[] = { "1", "2", "2.5", "3.5", "-1", "1", "4" };
        Linea l { .dpto = 1,
            .familia = familia,
            .codigo = codigo,
            .descripcion = descripcion ? textos.back().constData() : nullptr,
            .unidades = unidades[k % 7],
            .importe = importes[k % 7],
            .dto = k % 10 == 3 ? "10" : "0" };
        s += ListadosVentas::insercion(l);
    };
    textos.reserve(200);
    anade(2, 1, nullptr, 0);
    anade(2, 2, "B", 1);
    anade(2, 3, "a", 2);
    anade(2, 4, "á", 3);
    // Costs of some drinks: 0.35, a half cent, a negative one (none on the dish listing).
    static const char *costes[] = { "0.35", "1.005", "-0.5", "0" };
    for (int i = 1; i <= 92; ++i)
        s += QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                            "PrecioCoste) VALUES (2, %1, 'Bebida', 1, %2);\n")
                 .arg(10 + i)
                 .arg(QString::fromLatin1(costes[i % 4]));
    for (int i = 1; i <= 92; ++i)
        anade(2, 10 + i,
            QStringLiteral("Bebida %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), i);
    anade(1, 1, "á", 4);
    for (int i = 1; i <= 38; ++i)
        anade(1, 10 + i,
            QStringLiteral("ñoqui %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), i + 3);
    t.lineas(s);
}

// The saved bytes of `nombre`; with KUZ_GRABA_ESPERADOS set they are written anew.
void comparaConEsperado(const QByteArray &bytes, const char *nombre)
{
    const QString ruta = test::sourceDir() + QStringLiteral("/tests/stats/esperados/")
        + QString::fromLatin1(nombre);
    QFile f(ruta);
    if (qEnvironmentVariableIsSet("KUZ_GRABA_ESPERADOS")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QByteArray esperado = f.readAll();
    EXPECT_EQ(bytes, esperado) << nombre;
}

TEST_P(ListadosVentas, PagesOnAPrinterAndOnScreenAsSaved)
{
    historiaDePaginas(*this);
    const struct
    {
        Listado listado;
        const char *nombre;
    } listados[] = { { &ProcesaVentasPlatosFamilia, "platos_familia" },
        { &ListVentasTotal, "ventas_total" } };
    for (const auto &l : listados) {
        SCOPED_TRACE(l.nombre);
        const QByteArray enPantalla = bytesPantalla(l.listado, seleccion("<< Por Pantalla >>"));
        comparaConEsperado(enPantalla, (QByteArray(l.nombre) + "_pantalla.txt").constData());
        prueba::ContextoGrabado c(seleccion("Listados;LPT1"), &db());
        ASSERT_TRUE(l.listado(c.seleccion(), c).ok());
        const QList<QByteArray> trabajos = impresos();
        ASSERT_EQ(trabajos.size(), 1);
        comparaConEsperado(trabajos.front(), (QByteArray(l.nombre) + "_impresora.txt").constData());
        for (const QString &f : QDir(carpeta.path()).entryList(QDir::Files))
            QFile::remove(QDir(carpeta.path()).filePath(f));
        // Page 2 opens with a line of only the form feed; the rules differ by destination.
        const QList<QByteArray> lineas = enPantalla.split('\n');
        EXPECT_EQ(lineas.count(QByteArray("\x0C\r")), 3);
        EXPECT_EQ(trabajos.front().size(), enPantalla.size());
    }
}

KUZ_INSTANTIATE_DB_TEST(ListadosVentas);

} // namespace listados_ventas_tests
