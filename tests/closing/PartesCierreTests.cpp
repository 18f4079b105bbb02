// Food, drink and other on the demo site: in every report they add up to what was paid, to the
// cent; the summed report and the listings of past closings add up as the departments' own X;
// a divided table's document of 0,00 counts for no payment form.
#include "closing/AmbitoCierre.h"
#include "closing/CierreXZ.h"
#include "closing/ImpresionListadoCierre.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "closing/TotalesCierre.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

using namespace kuz;
using namespace kuz::closing;
using kuz::terminal::Param;
using platform::Importe;
using platform::Status;

namespace {

// Products of the demo's family 1 by their kind: a dish, a water, a 70/30 set menu, a service.
constexpr int kPlato = 9001, kAgua = 9002, kMenu = 9003, kServicio = 9004;

struct Linea
{
    int codigo;
    double unidades;
    const char *bruto; // each unit with VAT
};
struct Pago
{
    int forma;
    const char *bruto;
};

// A report's rows by their first word, the rest of each in its words.
std::map<QString, QStringList> filasDe(const QByteArray &job)
{
    std::map<QString, QStringList> filas;
    for (QString l : test::lineasJob(job)) {
        l.remove(QRegularExpression(QStringLiteral("<ESC>!(<1>|!)|<0>")));
        QStringList palabras = l.split(u' ', Qt::SkipEmptyParts);
        if (palabras.isEmpty() || filas.contains(palabras.first()))
            continue;
        const QString clave = palabras.takeFirst();
        filas[clave] = palabras;
    }
    return filas;
}

class PartesCierreTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        m_param = Param;
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "DELETE FROM Tira; UPDATE Departamentos SET nCopiasZ = 0; INSERT INTO Productos "
            "(IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, Por_Bebida, Por_Otros) "
            "VALUES (1, 9001, 'Entrecot', 0, 0, 0, 0), (1, 9002, 'Agua', 1, 0, 0, 0), (1, 9003, "
            "'Menú', 2, 70, 30, 0), (1, 9004, 'Servicio', 3, 0, 0, 0)"));
    }
    void TearDown() override
    {
        SitioCierre::TearDown();
        Param = m_param;
    }

    // A closed ticket of `dpto` in the morning as the charge stores it: the lines with VAT (the
    // demo's prices include it), each slot net of its 10 % to four decimals and as typed. No
    // slot: the lines are paid by their own form, cash.
    void tiquet(int dpto, int numero, const std::vector<Linea> &lineas,
        const std::vector<Pago> &pagos, int camarero = 1)
    {
        QVariantList fijos;
        QStringList columnas;
        for (size_t n = 0; n < 5; ++n) {
            columnas << QStringLiteral("Fp%1, Imp%1, Imp%1Iva").arg(n);
            if (n < pagos.size()) {
                const Importe bruto = test::eur(pagos[n].bruto);
                fijos << pagos[n].forma << bruto.divide(1.1).toVariant() << bruto.toVariant();
            } else {
                fijos << QVariant() << QVariant() << QVariant();
            }
        }
        int secuencia = 0;
        for (const Linea &l : lineas) {
            QVariantList v { dpto, numero, ++secuencia, l.codigo, l.unidades,
                test::eur(l.bruto).toVariant(), camarero };
            v << fijos;
            auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, "
                                              "Secuencia, Categoria, Codigo, Unidades, Importe, "
                                              "Camarero, %1, FormadePago, Turno, Fecha, Hora, "
                                              "Comensales, IDKUZ, CargoAFront, TieneSociedad, "
                                              "Reserva) VALUES (?, ?, ?, 1, ?, ?, ?, ?, %2, 1, "
                                              "'Mañana', '2026-12-18', '13:05:00', 1, '1', 0, "
                                              "0, '')")
                                   .arg(columnas.join(QStringLiteral(", ")),
                                       QStringList(15, QStringLiteral("?")).join(u',')),
                v);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // The report of a closing of department `dpto` (all of them with `todos`), as printed.
    std::map<QString, QStringList> cierre(int dpto, bool z = false, bool todos = false)
    {
        const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
        PeticionCierre p = peticion(z, todos);
        p.departamento = dpto;
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho)
            << vistos.join(u'\n').toStdString();
        const auto t = test::trabajosEnCola(cola.path());
        EXPECT_EQ(t.size(), 1);
        return t.isEmpty() ? std::map<QString, QStringList>() : filasDe(t[0]);
    }
    static QString dia(const std::map<QString, QStringList> &filas, const char *fila)
    {
        const auto f = filas.find(QString::fromUtf8(fila));
        return f == filas.end() || f->second.isEmpty() ? QString() : f->second.last();
    }
    // Food + drink + other, as printed, against "Totales".
    static void sumanTotales(const std::map<QString, QStringList> &filas)
    {
        Importe suma;
        for (const char *fila : { "Comida", "Bebida", "Otros" }) {
            auto v = Importe::fromText(dia(filas, fila).replace(u',', u'.'));
            ASSERT_TRUE(v.ok()) << fila;
            suma += *v;
        }
        EXPECT_EQ(suma.toString(2).replace(u'.', u','), dia(filas, "Totales"));
    }

private:
    terminal::TerminalParams m_param;
};
KUZ_INSTANTIATE_DB_TEST(PartesCierreTest);

// Each ticket's food, drink and other in the X: the line's amount and the payment are each
// shared once, the cents left going to the largest remainders, so they add up to "Totales".
TEST_P(PartesCierreTest, FoodDrinkAndOtherAddUpToTheTotalsOfTheX)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::vector<Pago> pagos;
        const char *comida, *bebida, *totales;
    };
    const Caso casos[] = {
        { "a 70/30 menu of 10,05 in cash", { { kMenu, 1, "10.05" } }, { { 1, "10.05" } }, "7,04",
            "3,01", "10,05" },
        { "three menus of 23,15", { { kMenu, 3, "23.15" } }, { { 1, "69.45" } }, "48,62", "20,83",
            "69,45" },
        { "a menu paid by its line's own form", { { kMenu, 1, "10.05" } }, {}, "7,04", "3,01",
            "10,05" },
        { "a dish and a water paid 5,05 cash and 4,95 by Visa",
            { { kPlato, 1, "5" }, { kAgua, 1, "5" } }, { { 1, "5.05" }, { 2, "4.95" } }, "5,00",
            "5,00", "10,00" },
        { "a credit note mirrors its charge", { { kMenu, -1, "10.05" } }, { { 1, "-10.05" } },
            "-7,04", "-3,01", "-10,05" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        tiquet(1, 30, c.lineas, c.pagos);
        const auto x = cierre(1);
        EXPECT_EQ(dia(x, "Comida"), QString::fromUtf8(c.comida));
        EXPECT_EQ(dia(x, "Bebida"), QString::fromUtf8(c.bebida));
        EXPECT_EQ(dia(x, "Otros"), QStringLiteral("0,00"));
        EXPECT_EQ(dia(x, "Totales"), QString::fromUtf8(c.totales));
        sumanTotales(x);
    }
}

// The restaurant's dish 5,00 and water 7,30 paid 10,00 by Visa and 2,30 cash, the bar's dish
// 4,00 in cash: the summed X is the sum of the departments' Xs, and after their Zs every
// listing of past closings, single or summed, reads what they read.
TEST_P(PartesCierreTest, TheSummedXAndTheListingsAreTheSumOfTheDepartments)
{
    tiquet(1, 40, { { kPlato, 1, "5" }, { kAgua, 1, "7.30" } }, { { 2, "10" }, { 1, "2.30" } });
    tiquet(2, 41, { { kPlato, 1, "4" } }, { { 1, "4" } });
    const auto restaurante = cierre(1);
    EXPECT_EQ(dia(restaurante, "Comida"), QStringLiteral("5,00"));
    EXPECT_EQ(dia(restaurante, "Bebida"), QStringLiteral("7,30"));
    const auto bar = cierre(2);
    EXPECT_EQ(dia(bar, "Comida"), QStringLiteral("4,00"));

    Param.lCierreXAcumuladoTodosDptos = 1;
    const auto sumado = cierre(1, false, true);
    EXPECT_EQ(dia(sumado, "Comida"), QStringLiteral("9,00"));
    EXPECT_EQ(dia(sumado, "Bebida"), QStringLiteral("7,30"));
    EXPECT_EQ(dia(sumado, "Totales"), QStringLiteral("16,30"));
    sumanTotales(sumado);
    Param.lCierreXAcumuladoTodosDptos = 0;

    cierre(1, true);
    cierre(2, true);
    PeticionListadoCierre rango;
    rango.desde = QDate(2000, 1, 1);
    rango.hasta = QDate(2100, 1, 1);
    for (const bool todos : { false, true }) {
        SCOPED_TRACE(todos);
        std::map<int, TotalesCierre> leidos;
        PasoListado paso;
        paso.sumado = todos;
        paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
            leidos[d.departamento] = t;
            return Status();
        };
        auto leidas = recorreListado(db(), rango, paso);
        ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
        ASSERT_EQ(leidos.size(), todos ? 1u : 2u);
        const TotalesCierre &t = leidos.begin()->second;
        EXPECT_EQ(t.comida[3], test::eur(todos ? "9" : "5"));
        EXPECT_EQ(t.bebida[3], test::eur("7.30"));
        EXPECT_EQ(t.otros[3], Importe());
    }
}

} // namespace
