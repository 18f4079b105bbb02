// What the closings count of each payment: the gross the charge stored, so that the cash counted
// against an X, a waiter's report or the listing of past closings balances to the cent with the
// tickets; and priced options in the food or drink share of their dish.
#include "closing/CierreXZ.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "closing/TotalesCierre.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

namespace cobros_brutos {

using namespace kuz;
using namespace kuz::closing;
using platform::Importe;
using test::eur;

struct Linea
{
    int categoria, codigo;
    const char *desc; // nullptr: Null
    const char *importe;
};

class CobrosBrutos : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ WHERE FechaHotel = '2026-12-17';"));
    }

    // A ticket charged in one slot, its net and its gross as the charge stored them, on every
    // line; `tabla` is "Tira" or "TiraZ" (a day closed on 17-12-2026).
    void tiquet(const char *tabla, int dpto, int numero, const char *turno, int camarero,
        const std::vector<Linea> &lineas, int forma, const char *neto, const QVariant &bruto)
    {
        int secuencia = 0;
        for (const Linea &l : lineas) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO %1 (Departamento, N_Tiquet, Secuencia, Categoria, "
                               "Codigo, \"Desc\", Unidades, Importe, FormadePago, Turno, Fecha, "
                               "Hora, Comensales, IDKUZ, Camarero, Fp0, Imp0, Imp0Iva, Imp1, Imp2, "
                               "Imp3, Imp4, CargoAFront, TieneSociedad%2) VALUES (?, ?, ?, ?, ?, "
                               "?, 1, ?, ?, ?, ?, '13:05:00', 1, '1', ?, ?, ?, ?, 0, 0, 0, 0, 0, "
                               "0%3)")
                    .arg(QLatin1String(tabla),
                        QLatin1String(tabla == QByteArray("TiraZ") ? ", FechaHotel, Z" : ""),
                        QLatin1String(tabla == QByteArray("TiraZ") ? ", ?, 5" : "")),
                [&] {
                    QVariantList v { dpto, numero, ++secuencia, l.categoria, l.codigo,
                        l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(),
                        QString::fromLatin1(l.importe), forma, QString::fromUtf8(turno),
                        QDate(2026, 12, 17), camarero, forma, QString::fromLatin1(neto), bruto };
                    if (tabla == QByteArray("TiraZ"))
                        v << QDate(2026, 12, 17);
                    return v;
                }());
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    }

    // The figures of the report's row `etiqueta` (Mañana, Tarde, Noche, Total, ...).
    static QStringList fila(const QByteArray &job, const QString &etiqueta)
    {
        for (QString l : test::lineasJob(job)) {
            if (l.startsWith(QStringLiteral("<ESC>!<1>")))
                l = l.mid(9);
            if (l.startsWith(etiqueta))
                return l.mid(etiqueta.size()).split(u' ', Qt::SkipEmptyParts);
        }
        return {};
    }
};
KUZ_INSTANTIATE_DB_TEST(CobrosBrutos);

// The bar's afternoon: two colas paid 5,00 cash each (stored net 4,55, which times 1,1 is 5,005)
// and an entrecot with two priced options paid 24,21 by card. The X counts 10,00 cash, not
// 10,02, and 34,21 in all, not 34,23; food, drink and other add up to that total, the options
// (1,20 and 3,50) in the entrecot's food.
TEST_P(CobrosBrutos, TheXCountsTheStoredGrossAndTheOptionsInTheirDishsShare)
{
    const Linea cola { 5, 503, nullptr, "5.00" };
    tiquet("Tira", 2, 21, "Tarde", 1, { cola }, 1, "4.55", QStringLiteral("5.00"));
    tiquet("Tira", 2, 22, "Tarde", 1, { cola }, 1, "4.55", QStringLiteral("5.00"));
    tiquet("Tira", 2, 23, "Tarde", 1,
        { { 2, 201, nullptr, "19.51" }, { 0, 0, "*Salsa pimienta*", "1.20" },
            { 0, 0, "*Con foie*", "3.50" } },
        2, "22.01", QStringLiteral("24.21"));
    PeticionCierre p = peticion(false);
    p.departamento = p.dptoCierre = 2;
    ASSERT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
    const QStringList efectivo = fila(t[0], QStringLiteral("Efectivo"));
    ASSERT_GE(efectivo.size(), 4) << t[0].toStdString();
    EXPECT_EQ(efectivo.mid(0, 4).join(u' '), QStringLiteral("0,00 10,00 0,00 10,00"));
    EXPECT_EQ(fila(t[0], QStringLiteral("Tarjeta")).value(3), QStringLiteral("24,21"));
    EXPECT_EQ(
        fila(t[0], QStringLiteral("Totales")).join(u' '), QStringLiteral("0,00 34,21 0,00 34,21"));
    EXPECT_EQ(fila(t[0], QStringLiteral("Comida")).value(3), QStringLiteral("24,21"));
    EXPECT_EQ(fila(t[0], QStringLiteral("Bebida")).value(3), QStringLiteral("10,00"));
    EXPECT_EQ(fila(t[0], QStringLiteral("Otros")).value(3), QStringLiteral("0,00"));
}

// A row closed before the gross was stored (Imp0Iva 0 or Null) still counts: its net times the
// VAT figure, as before; the rows that have it take it.
TEST_P(CobrosBrutos, ARowWithoutItsGrossIsRebuiltFromItsNet)
{
    const Linea cola { 5, 503, nullptr, "5.00" };
    tiquet("Tira", 2, 21, "Tarde", 1, { cola }, 1, "4.55", QVariant());
    tiquet("Tira", 2, 22, "Tarde", 1, { cola }, 1, "4.55", QStringLiteral("0"));
    tiquet("Tira", 2, 23, "Tarde", 1, { cola }, 1, "4.55", QStringLiteral("5.00"));
    PeticionCierre p = peticion(false);
    p.departamento = p.dptoCierre = 2;
    ASSERT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(fila(t[0], QStringLiteral("Efectivo")).value(3), QStringLiteral("15,02"));
}

// A waiter's morning: cash tickets of 5,00 and 123,39, card tickets of 5,00 and 13,30. The
// waiter's report reads Efectivo 128,39 and Visa 18,30 as the tickets printed, not 128,40 and
// 18,31.
TEST_P(CobrosBrutos, AWaitersReportCountsTheStoredGross)
{
    tiquet("Tira", 1, 31, "Mañana", 1, { { 5, 503, nullptr, "5.00" } }, 1, "4.55",
        QStringLiteral("5.00"));
    tiquet("Tira", 1, 32, "Mañana", 1, { { 2, 201, nullptr, "123.39" } }, 1, "112.17",
        QStringLiteral("123.39"));
    tiquet("Tira", 1, 33, "Mañana", 1, { { 5, 503, nullptr, "5.00" } }, 2, "4.55",
        QStringLiteral("5.00"));
    tiquet("Tira", 1, 34, "Mañana", 1, { { 2, 201, nullptr, "13.30" } }, 2, "12.09",
        QStringLiteral("13.30"));
    PeticionCierre p = peticion(false);
    p.porCamarero = true;
    ASSERT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(fila(t[0], QStringLiteral("Efectivo")).value(0), QStringLiteral("128,39"))
        << t[0].toStdString();
    EXPECT_EQ(fila(t[0], QStringLiteral("Visa")).value(0), QStringLiteral("18,30"));
}

// The listing of a closed day: ticket 118 by Visa (net 112,55, gross 123,80) and 194,50 cash add
// up to 318,30, what was charged, not 318,31; with "Sin Iva" the slots count as stored net.
TEST_P(CobrosBrutos, TheListingOfPastClosingsAddsUpToWhatWasCharged)
{
    tiquet("TiraZ", 1, 118, "Tarde", 1, { { 2, 201, nullptr, "123.80" } }, 2, "112.55",
        QStringLiteral("123.80"));
    tiquet("TiraZ", 1, 119, "Tarde", 1, { { 2, 201, nullptr, "194.50" } }, 1, "176.82",
        QStringLiteral("194.50"));
    for (const bool sinIva : { false, true }) {
        SCOPED_TRACE(sinIva ? "Sin Iva" : "with VAT");
        PeticionListadoCierre p;
        p.desde = p.hasta = QDate(2026, 12, 17);
        p.departamento = 1;
        p.sinIva = sinIva;
        Importe total;
        std::vector<Importe> formas;
        PasoListado paso;
        paso.fin = [&](const DatosDpto &, const TotalesCierre &t) {
            for (int s = 0; s < t.slotsUsados(); ++s) {
                total += t.totalFormaPago[3][size_t(s)];
                formas.push_back(t.totalFormaPago[3][size_t(s)]);
            }
            return platform::Status();
        };
        auto leidas = recorreListado(db(), p, paso);
        ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
        EXPECT_EQ(*leidas, 2);
        ASSERT_GE(formas.size(), 2u);
        EXPECT_EQ(formas[0], eur(sinIva ? "176.82" : "194.50"));
        EXPECT_EQ(formas[1], eur(sinIva ? "112.55" : "123.80"));
        EXPECT_EQ(total, eur(sinIva ? "289.37" : "318.30"));
    }
}

} // namespace cobros_brutos
