// A ticket's percentage discount as each paid-ticket layout prints it, with prices holding VAT:
// the discount and the total the layout shows are the charge's, worked out once on the lines
// that take discounts (68,50 at 10 % is 6,85 off, 61,65 charged; a line exempt from discounts
// stays out of it). Printed between two bases the discount is net: what leaves the base.
#include "data/cobro/DescuentoTicket.h"
#include "data/tira/Totales.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/TicketComidaBebida.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "printing/ticket/TicketMicros.h"
#include "printing/ticket/TicketServicio.h"

#include <QFile>

#include <functional>
#include <numeric>
#include <vector>

namespace descuento_documentos_tests {

using namespace kuz;
using namespace kuz::test;
using kuz::platform::Importe;
using kuz::platform::Status;
using kuz::printing::ticket::LlamadaTicketFinal;

// The service ticket asks for its footer file.
class DescuentoDocumentos : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        QFile f(pie());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vuelva pronto\r\n");
    }
    QString pie() const { return carpeta.filePath(QStringLiteral("pie.txt")); }

    // Document `numero` alone in department 1, of `lineas` paid `cobrado` in cash with
    // `columnas` on its rows, printed by `imprime`: its first job.
    QByteArray imprimeSolo(const std::function<Status(LlamadaTicketFinal &)> &imprime, int numero,
        const std::vector<LineaDoc> &lineas, const char *cobrado, const QString &columnas)
    {
        sql(QStringLiteral("DELETE FROM Tira;"));
        QDir(cola()).removeRecursively();
        documento(1, numero, 0, lineas, { { 1, "0", cobrado } }, columnas);
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = numero;
        l.numTicket = numero;
        terminal::Param.lRutaFicheroPie = pie();
        const Status st = imprime(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        const auto jobs = trabajos();
        EXPECT_FALSE(jobs.isEmpty()) << dialogos.join(u'|').toStdString();
        return jobs.isEmpty() ? QByteArray() : jobs.front();
    }
};

// What a layout prints of the discount `dto` (gross), `neto` (what leaves the base) and the
// total `total` it leaves.
struct Formato
{
    const char *nombre;
    std::function<Status(LlamadaTicketFinal &)> imprime;
    std::function<QList<QByteArray>(
        const QByteArray &dto, const QByteArray &neto, const QByteArray &total)>
        muestra;
};

QByteArray texto(Importe x)
{
    return printing::TrabajoTexto().texto(x.toString(2));
}

TEST_P(DescuentoDocumentos, EachLayoutShowsTheDiscountAndTheTotalCharged)
{
    const Formato formatos[] = {
        // Between the bases: net.
        { "paid ticket", printing::ticket::ImprimeTicketFinal,
            [](const QByteArray &, const QByteArray &neto, const QByteArray &) {
                return QList<QByteArray> { sp(8) + "Descuento :" + der(neto, 32) };
            } },
        // Under the total before it: gross.
        { "compressed", printing::ticket::ReimprimeTicket,
            [](const QByteArray &dto, const QByteArray &, const QByteArray &) {
                return QList<QByteArray> { "Descuento :" + der(dto, 22) };
            } },
        { "Micros", printing::ticket::ImprimeTicketMicros,
            [](const QByteArray &dto, const QByteArray &, const QByteArray &) {
                return QList<QByteArray> { sp(19) + "Descuento :" + der(dto, 22) };
            } },
        { "service", printing::ticket::ImprimeTicketServicio,
            [](const QByteArray &, const QByteArray &, const QByteArray &total) {
                return QList<QByteArray> { sp(8)
                    + "Total Euros IVA 10%  Inc:" + der(S33 + total, 18) };
            } },
    };
    struct Caso
    {
        const char *nombre;
        std::vector<LineaDoc> lineas;
    };
    const Caso casos[] = {
        { "68,50", { { "Paella", 1, "68.50" } } },
        { "33,33", { { "Menú", 1, "33.33" } } },
        { "0,10 + 0,20", { { "Agua", 1, "0.10" }, { "Pan", 1, "0.20" } } },
        { "68,50 and an exempt 10,00",
            { { "Paella", 1, "68.50" }, { "Tabaco", 1, "10.00", /*noAplicaDto*/ true } } },
    };
    int numero = 5000;
    for (const Formato &f : formatos) {
        for (const Caso &c : casos) {
            for (const char *pct : { "10", "15" }) {
                SCOPED_TRACE(std::string(f.nombre) + ", " + c.nombre + " at " + pct + " %");
                std::vector<Importe> importes;
                std::vector<bool> aplica;
                for (const LineaDoc &l : c.lineas) {
                    importes.push_back(Importe::fromText(QString::fromLatin1(l.importe)).value());
                    aplica.push_back(!l.noAplicaDto);
                }
                const std::vector<Importe> cobradas = data::LineasConDescuento(
                    importes, aplica, Importe::fromText(QString::fromLatin1(pct)).value());
                const Importe bruto = std::accumulate(importes.begin(), importes.end(), Importe());
                const Importe total = std::accumulate(cobradas.begin(), cobradas.end(), Importe());

                const QByteArray cobrado = QString(total.toSqlText()).toLatin1();
                const QByteArray job = imprimeSolo(f.imprime, ++numero, c.lineas,
                    cobrado.constData(), QStringLiteral("Dto = %1").arg(QLatin1String(pct)));
                ASSERT_FALSE(job.isEmpty());
                const Importe neto
                    = data::DesglosaIva(bruto, 1.10).base - data::DesglosaIva(total, 1.10).base;
                for (const QByteArray &visto :
                    f.muestra(texto(bruto - total), texto(neto), texto(total)))
                    EXPECT_TRUE(job.contains(visto)) << visto.toStdString() << "\n"
                                                     << job.toStdString();
            }
        }
    }
}

// The amounts of a job's "Base Imp. :" and "Descuento :" lines in print order ("B 19,05",
// "D 1,91"); the discount's rate note is no amount.
QStringList columna(const QByteArray &job)
{
    QStringList out;
    for (const QByteArray &l : job.split('\n')) {
        const QString t = QString::fromLatin1(l).trimmed();
        const QString importe = t.section(u' ', -1);
        if (t.contains(QStringLiteral("Base Imp. :")))
            out << QStringLiteral("B ") + importe;
        else if (t.contains(QStringLiteral("Descuento :")) && !t.endsWith(u'%'))
            out << QStringLiteral("D ") + QString(importe).remove(u'-');
    }
    return out;
}

// Each layout that prints the discount between the base before it and the base after prints
// the discount net, so the column adds up as printed: 20,95 at 10 % is charged 18,85, its bases
// 19,05 and 17,14, the discount 1,91 (2,10 is the gross); the second base is the charged total's.
// Three lines of 3,47 alike (their nets rounded one by one, 9,45, stand a cent off the base of
// their total, 9,46).
TEST_P(DescuentoDocumentos, BetweenTwoBasesTheDiscountIsWhatLeavesTheBase)
{
    const struct
    {
        const char *nombre;
        std::function<Status(LlamadaTicketFinal &)> imprime;
    } formatos[] = {
        { "paid ticket", printing::ticket::ImprimeTicketFinal },
        { "service", printing::ticket::ImprimeTicketServicio },
        { "food and drink", printing::ticket::ImprimeTicketComidaBebida },
    };
    const struct
    {
        const char *nombre;
        std::vector<LineaDoc> lineas;
        const char *total;
        QStringList columna;
    } casos[] = {
        { "20,95", { { "Menú", 1, "20.95" } }, "18.85", { "B 19,05", "D 1,91", "B 17,14" } },
        { "68,50", { { "Paella", 1, "68.50" } }, "61.65", { "B 62,27", "D 6,22", "B 56,05" } },
        { "3 x 3,47", { { "Caña", 1, "3.47" }, { "Caña", 1, "3.47" }, { "Caña", 1, "3.47" } },
            "9.37", { "B 9,46", "D 0,94", "B 8,52" } },
    };
    // The food and drink ticket groups the lines by their products' kind.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) "
                       "VALUES (1, 1, 'Menú', 0), (1, 2, 'Menú', 0), (1, 3, 'Menú', 0);"));
    int numero = 6000;
    for (const auto &f : formatos) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(f.nombre) + ", " + c.nombre);
            const QByteArray job = imprimeSolo(
                f.imprime, ++numero, c.lineas, c.total, QStringLiteral("Dto = 10"));
            ASSERT_FALSE(job.isEmpty());
            EXPECT_EQ(columna(job), c.columna) << job.toStdString();
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(DescuentoDocumentos);

} // namespace descuento_documentos_tests
