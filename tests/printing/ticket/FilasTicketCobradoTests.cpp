// The rows of the paid ticket add up to what its charge took: a line that prints what the
// charge stored for it (its discounts already off) has no discount row under it, and a discount
// row only follows lines at the price booked. Prices with VAT and without, a percentage, a club
// amount, both and neither.
#include "printing/ticket/TicketAntiguo.h"
#include "printing/ticket/TicketComidaBebida.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "printing/ticket/TicketMicros.h"
#include "printing/ticket/TicketServicio.h"
#include "support/DesgloseImpreso.h"
#include "support/Importes.h"

#include <QFile>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace filas_ticket_cobrado_tests {

using namespace kuz;
using namespace kuz::test;
using kuz::platform::Importe;
using kuz::platform::Status;
using kuz::printing::ticket::LlamadaTicketFinal;

class FilasTicketCobrado : public TicketFinalTest
{
};

// What a job shows down to its payments: the item lines' amounts summed, the discount rows
// printed under them (before any base or total), the bases and subtotals, the tax rows and the
// last total; then the amount of every "Forma de Pago" line.
struct Filas
{
    Importe lineas;
    Importe descuentoBajoLineas;
    std::vector<Importe> bases;
    std::vector<Importe> descuentosEntreBases;
    std::optional<Importe> cuota;
    std::optional<Importe> total;
    // By kind, each as often and in the order the food and drink ticket prints them.
    std::vector<std::pair<std::string, Importe>> subtotales;
    std::vector<Importe> pagos;
};

Filas lee(const QByteArray &job)
{
    Filas f;
    bool despuesDeLineas = false, enPagos = false;
    for (const QByteArray &l : job.split('\n')) {
        enPagos = enPagos || l.contains("Forma de Pago") || l.contains("F.Pago")
            || l.contains("Efectivo") || l.contains("Contado");
        const auto cifra = ultimoImporte(l);
        if (!cifra)
            continue;
        if (enPagos) {
            if (l.contains("Forma de Pago"))
                f.pagos.push_back(*cifra);
            continue;
        }
        if (l.contains("Entrecot") || l.contains("Agua") || l.contains("Menu")) {
            f.lineas += *cifra;
        } else if (const qsizetype i = l.indexOf("SubTotal "); i >= 0) {
            f.subtotales.emplace_back(l.mid(i + 9, 6).toStdString(), *cifra);
        } else if (l.contains("Descuento") || l.contains("Dto")) {
            if (l.trimmed().endsWith('%'))
                continue; // the rate's note, no amount
            if (despuesDeLineas)
                f.descuentosEntreBases.push_back(cifra->abs());
            else
                f.descuentoBajoLineas += cifra->abs();
        } else if (l.contains("Base") || l.contains("Subtotal")) {
            despuesDeLineas = true;
            f.bases.push_back(*cifra);
        } else if (l.contains("IVA")
            && !(l.contains("Total") || l.contains("Inc:") || l.contains("Incl"))) {
            f.cuota = *cifra;
        } else if (l.contains("Total") || l.contains("Inc:")) {
            despuesDeLineas = true;
            f.total = *cifra;
        }
    }
    return f;
}

TEST_P(FilasTicketCobrado, TheRowsAddUpToTheStoredTotal)
{
    // A dish (food) and a water (drink), and on two tickets a menu of 60 % food and 40 % drink,
    // as the charge stored them (each line's DtoLinea, marked): the club amount is net of VAT and
    // comes off the lines by their amounts. Department 1 includes 10 % VAT, department 2 adds it.
    // The food and drink subtotals share the total with VAT by the kinds the lines hold, each
    // printed once (the menu's group, after the drinks, owes no second drink line). Every payment
    // line prints the slot as stored, what was charged.
    const struct
    {
        const char *nombre;
        int dpto;
        const char *plato, *agua; // as booked
        const char *columnas;
        const char *platoCobrado, *aguaCobrado; // nullptr: not stored, no discount
        const char *base, *total; // the slot's net and gross
        const char *comida, *bebida; // with VAT
        const char *menu = nullptr, *menuCobrado = nullptr; // nullptr: no menu
    } casos[] = {
        { "included, none", 1, "20.00", "10.00", "Dto = 0", nullptr, nullptr, "27.27", "30.00",
            "20.00", "10.00" },
        { "included, 10 %", 1, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "24.55", "27.00",
            "18.00", "9.00" },
        // 27,27 less 3,00 is 24,27, 26,70 with its VAT: 3,30 off the lines.
        { "included, club", 1, "20.00", "10.00", "DtoClub = 3", "17.80", "8.90", "24.27", "26.70",
            "17.80", "8.90" },
        // 27,27 less 2,73, less 3,00: 21,54, 23,69 with its VAT: 3,31 off 18,00 and 9,00.
        { "included, both", 1, "20.00", "10.00", "Dto = 10, DtoClub = 3", "15.79", "7.90", "21.54",
            "23.69", "15.79", "7.90" },
        { "included, 0,10 + 0,20 less 10 %", 1, "0.10", "0.20", "Dto = 10", "0.09", "0.18", "0.25",
            "0.27", "0.09", "0.18" },
        // The menu's 13,50 is 8,10 of food and 5,40 of drink.
        { "included, menu, 10 %", 1, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "36.82",
            "40.50", "26.10", "14.40", "15.00", "13.50" },
        { "added, none", 2, "20.00", "10.00", "Dto = 0", nullptr, nullptr, "30.00", "33.00",
            "22.00", "11.00" },
        { "added, 10 %", 2, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "27.00", "29.70",
            "19.80", "9.90" },
        { "added, club", 2, "20.00", "10.00", "DtoClub = 3", "18.00", "9.00", "27.00", "29.70",
            "19.80", "9.90" },
        { "added, both", 2, "20.00", "10.00", "Dto = 10, DtoClub = 3", "16.00", "8.00", "24.00",
            "26.40", "17.60", "8.80" },
        { "added, 0,10 + 0,20 less 10 %", 2, "0.10", "0.20", "Dto = 10", "0.09", "0.18", "0.27",
            "0.30", "0.10", "0.20" },
        { "added, menu, 10 %", 2, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "40.50", "44.55",
            "28.71", "15.84", "15.00", "13.50" },
    };
    // Every text layout of the paid ticket. The service ticket prints its lines in whole euros,
    // and with VAT added its totals too (the rate is its service charge): only its total with
    // VAT included is to the cent.
    const struct
    {
        const char *nombre;
        Status (*imprime)(LlamadaTicketFinal &);
        bool enteros;
        bool subtotales = false;
    } maquetas[] = {
        { "thermal", &printing::ticket::ImprimeTicketFinal, false },
        { "compressed", &printing::ticket::ReimprimeTicket, false },
        { "micros", &printing::ticket::ImprimeTicketMicros, false },
        { "older", &printing::ticket::ImprimeTicketAntiguo, false },
        { "service", &printing::ticket::ImprimeTicketServicio, true },
        { "food and drink", &printing::ticket::ImprimeTicketComidaBebida, false, true },
    };
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
        "Por_Comida, Por_Bebida, Por_Otros) VALUES "
        "(1, 1, 'Entrecot', 0, NULL, NULL, NULL), (1, 2, 'Agua', 1, NULL, NULL, NULL), "
        "(1, 3, 'Menu del dia', 2, 60, 40, 0);"));
    // The service ticket wants its footer file.
    {
        QFile pie(carpeta.filePath(QStringLiteral("pie.txt")));
        ASSERT_TRUE(pie.open(QIODevice::WriteOnly));
        pie.write("Vuelva pronto\r\n");
    }
    terminal::Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("pie.txt"));
    int numero = 100;
    for (const auto &m : maquetas) {
        for (const auto &c : casos) {
            if (m.enteros && c.dpto == 2)
                continue;
            SCOPED_TRACE(std::string(m.nombre) + ", " + c.nombre);
            sql(QStringLiteral("DELETE FROM Tira;"));
            QDir(cola()).removeRecursively();
            ++numero;
            const bool guardado = c.platoCobrado != nullptr;
            std::vector<LineaDoc> lineas {
                { "Entrecot", 1, c.plato, false, guardado ? c.platoCobrado : "0" },
                { "Agua", 1, c.agua, false, guardado ? c.aguaCobrado : "0" },
            };
            if (c.menu)
                lineas.push_back({ "Menu del dia", 1, c.menu, false, c.menuCobrado });
            documento(c.dpto, numero, 0, lineas, { { 1, c.base, c.total } },
                QString::fromLatin1(c.columnas)
                    + (guardado ? QStringLiteral(", DtoLineaCobrado = 1") : QString()));
            LlamadaTicketFinal l;
            l.nDpto = c.dpto;
            l.numDocumento = numero;
            l.numTicket = numero;
            const Status st = m.imprime(l);
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
            const auto jobs = trabajos();
            if (jobs.isEmpty()) {
                ADD_FAILURE() << dialogos.join(u'|').toStdString();
                continue;
            }
            const QByteArray &job = jobs.front();
            const Filas filas = lee(job);
            const Importe total = eur(c.total);
            if (!filas.total) {
                ADD_FAILURE() << "no total: " << job.toStdString();
                continue;
            }
            EXPECT_EQ(*filas.total, total) << job.toStdString();
            for (const Importe &pago : filas.pagos)
                EXPECT_EQ(pago, total) << job.toStdString();
            if (m.subtotales) {
                const std::vector<std::pair<std::string, Importe>> esperados {
                    { "Comida", eur(c.comida) },
                    { "Bebida", eur(c.bebida) },
                };
                EXPECT_EQ(filas.subtotales, esperados) << job.toStdString();
                EXPECT_EQ(eur(c.comida) + eur(c.bebida), total);
            }
            if (m.enteros)
                continue;
            const Importe bajo = filas.lineas - filas.descuentoBajoLineas;
            if (c.dpto == 2) {
                // The lines, less what is printed under them, are the base; the base and its VAT
                // the total.
                if (filas.bases.empty()) {
                    ADD_FAILURE() << "no base: " << job.toStdString();
                    continue;
                }
                EXPECT_EQ(bajo, filas.bases.front()) << job.toStdString();
                EXPECT_EQ(filas.bases.back(), eur(c.base)) << job.toStdString();
                if (filas.cuota) {
                    EXPECT_EQ(filas.bases.back() + *filas.cuota, total) << job.toStdString();
                }
            } else {
                EXPECT_EQ(bajo, total) << job.toStdString();
                // Between two bases, the base before the discount less the discount is the one
                // after.
                if (filas.bases.size() == 2) {
                    const Importe descuento = std::accumulate(filas.descuentosEntreBases.begin(),
                        filas.descuentosEntreBases.end(), Importe());
                    EXPECT_EQ(filas.bases[0] - descuento, filas.bases[1]) << job.toStdString();
                }
                // The older layout prints no base with VAT included.
                if (filas.bases.empty())
                    continue;
                EXPECT_EQ(filas.bases.back(), eur(c.base)) << job.toStdString();
                if (filas.cuota) {
                    EXPECT_EQ(filas.bases.back() + *filas.cuota, total) << job.toStdString();
                }
            }
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(FilasTicketCobrado);

} // namespace filas_ticket_cobrado_tests
