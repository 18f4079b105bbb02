// The rows of the paid ticket add up to what its charge took: a line that prints what the
// charge stored for it (its discounts already off) has no discount row under it, and a discount
// row only follows lines at the price booked. Prices with VAT and without, a percentage, a club
// amount, both and neither.
#include "printing/ticket/TicketAntiguo.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "printing/ticket/TicketMicros.h"
#include "printing/ticket/TicketServicio.h"
#include "support/DesgloseImpreso.h"
#include "support/Importes.h"

#include <QFile>

#include <numeric>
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
// last total.
struct Filas
{
    Importe lineas;
    Importe descuentoBajoLineas;
    std::vector<Importe> bases;
    std::vector<Importe> descuentosEntreBases;
    std::optional<Importe> cuota;
    std::optional<Importe> total;
};

Filas lee(const QByteArray &job)
{
    Filas f;
    bool despuesDeLineas = false;
    for (const QByteArray &l : job.split('\n')) {
        if (l.contains("Forma de Pago") || l.contains("F.Pago") || l.contains("Efectivo")
            || l.contains("Contado"))
            break;
        const auto cifra = ultimoImporte(l);
        if (!cifra)
            continue;
        if (l.contains("Entrecot") || l.contains("Agua")) {
            f.lineas += *cifra;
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
    // A dish and a water as the charge stored them (each line's DtoLinea, marked): the club
    // amount is net of VAT and comes off the lines by their amounts, their products being of no
    // kind. Department 1 includes 10 % VAT, department 2 adds it.
    const struct
    {
        const char *nombre;
        int dpto;
        const char *plato, *agua; // as booked
        const char *columnas;
        const char *platoCobrado, *aguaCobrado; // nullptr: not stored, no discount
        const char *base, *total; // the slot's net and gross
    } casos[] = {
        { "included, none", 1, "20.00", "10.00", "Dto = 0", nullptr, nullptr, "27.27", "30.00" },
        { "included, 10 %", 1, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "24.55", "27.00" },
        // 27,27 less 3,00 is 24,27, 26,70 with its VAT: 3,30 off the lines.
        { "included, club", 1, "20.00", "10.00", "DtoClub = 3", "17.80", "8.90", "24.27", "26.70" },
        // 27,27 less 2,73, less 3,00: 21,54, 23,69 with its VAT: 3,31 off 18,00 and 9,00.
        { "included, both", 1, "20.00", "10.00", "Dto = 10, DtoClub = 3", "15.79", "7.90", "21.54",
            "23.69" },
        { "included, 0,10 + 0,20 less 10 %", 1, "0.10", "0.20", "Dto = 10", "0.09", "0.18", "0.25",
            "0.27" },
        { "added, none", 2, "20.00", "10.00", "Dto = 0", nullptr, nullptr, "30.00", "33.00" },
        { "added, 10 %", 2, "20.00", "10.00", "Dto = 10", "18.00", "9.00", "27.00", "29.70" },
        { "added, club", 2, "20.00", "10.00", "DtoClub = 3", "18.00", "9.00", "27.00", "29.70" },
        { "added, both", 2, "20.00", "10.00", "Dto = 10, DtoClub = 3", "16.00", "8.00", "24.00",
            "26.40" },
        { "added, 0,10 + 0,20 less 10 %", 2, "0.10", "0.20", "Dto = 10", "0.09", "0.18", "0.27",
            "0.30" },
    };
    // Every text layout of the paid ticket. The service ticket prints its lines in whole euros,
    // and with VAT added its totals too (the rate is its service charge): only its total with
    // VAT included is to the cent.
    const struct
    {
        const char *nombre;
        Status (*imprime)(LlamadaTicketFinal &);
        bool enteros;
    } maquetas[] = {
        { "thermal", &printing::ticket::ImprimeTicketFinal, false },
        { "compressed", &printing::ticket::ReimprimeTicket, false },
        { "micros", &printing::ticket::ImprimeTicketMicros, false },
        { "older", &printing::ticket::ImprimeTicketAntiguo, false },
        { "service", &printing::ticket::ImprimeTicketServicio, true },
    };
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
            documento(c.dpto, numero, 0,
                { { "Entrecot", 1, c.plato, false, guardado ? c.platoCobrado : "0" },
                    { "Agua", 1, c.agua, false, guardado ? c.aguaCobrado : "0" } },
                { { 1, c.base, c.total } },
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
