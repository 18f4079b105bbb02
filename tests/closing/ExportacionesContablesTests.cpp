// Every export of the history that declares a document's base and VAT (the accounting file and
// the front office's ticket records) declares those of its paper and fiscal record, and its
// total as paid: the figures of the known faults and days of documents generated as the charge
// stores them (three rates, prices with and without VAT, split over methods, tips, credit
// notes), on both engines.
#include "SitioTraspasoCCS.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/ExportacionDatisa.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Totales.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "platform/core/Clock.h"
#include "support/RegistrosDatisa.h"

#include <QRandomGenerator>
#include <QSqlRecord>

#include <map>
#include <vector>

using namespace kuz;
using namespace kuz::closing;
using platform::Importe;
using test::eur;

namespace exportaciones_contables {

const QDate kDia(2026, 12, 15);

// A document as the charge stores it: each slot's gross, its net split alone.
struct Documento
{
    int dpto = 1;
    std::vector<std::pair<int, Importe>> pagos; // method, gross (tips included)
    Importe tips;
};

using Cifras = test::CifrasDocumento;

class ExportacionesContablesTest : public test::SitioTraspasoCCS
{
protected:
    void SetUp() override
    {
        SitioTraspasoCCS::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        terminal::cMonedaDpto = QStringLiteral("EUR");
        // 1: 10 % included; 2: 21 % on prices without VAT; 3: 4 % included.
        departamento(1, 1, 10, false, 0);
        departamento(2, 2, 21, false, 0);
        departamento(3, 1, 4, false, 0);
        for (int d = 1; d <= 3; ++d)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo) VALUES (%1, 1, 'Efectivo', 0), (%1, 2, "
                               "'Visa', 1)")
                    .arg(d));
        producto(4, 120, QStringLiteral("Menú"), 0);
    }

    static double factor(int dpto) { return dpto == 1 ? 1.10 : (dpto == 2 ? 1.21 : 1.04); }

    // Document `numero` of its department, one line.
    void graba(const Documento &d, int numero)
    {
        QVariantList fp(5), imp(5, eur("0").toVariant()), impIva(5, eur("0").toVariant());
        Importe pagado;
        for (size_t k = 0; k < d.pagos.size(); ++k) {
            const Importe a = d.pagos[k].second;
            fp[qsizetype(k)] = d.pagos[k].first;
            imp[qsizetype(k)] = data::DesglosaIva(a, factor(d.dpto)).base.toVariant();
            impIva[qsizetype(k)] = a.toVariant();
            pagado += a;
        }
        QVariantList valores { d.dpto, pagado.toVariant(), numero, kDia, kDia, QTime(13, 0),
            QTime(13, 30) };
        valores += fp;
        valores += imp;
        valores += impIva;
        valores << d.tips.toVariant();
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, "
                "N_Tiquet, Albaran, Secuencia, Fecha, FechaHotel, Hora, HoraCierreTicket, "
                "Camarero, IDKuz, Turno, Comensales, Dto, DtoLinea, Fp0, Fp1, Fp2, Fp3, Fp4, "
                "Imp0, Imp1, Imp2, Imp3, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Tips) "
                "VALUES (1, ?, 4, 120, 1, ?, ?, 0, 1, ?, ?, ?, ?, 1, '1', 'Tarde', 1, 0, 0, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valores);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Each export's figures by department and document number.
    using PorDocumento = std::map<std::pair<int, int>, Cifras>;

    PorDocumento datisa()
    {
        QFile::remove(ruta(NombreFicheroDatisa(kDia)));
        auto hecho = ExportacionDatisa(db(), kDia, kDia);
        EXPECT_TRUE(hecho.ok()) << hecho.error().toStdString();
        return test::RegistrosDatisa(contenido(NombreFicheroDatisa(kDia)));
    }

    PorDocumento cargosBCF()
    {
        PorDocumento leidas;
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
        for (int d = 1; d <= 3; ++d) {
            const platform::Status st = GeneraFicheroBCFCierre(db(), { 1, d, kDia });
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        }
        auto r = db().query(QStringLiteral(
            "SELECT DEPARTFECH, FACTURA, BRUTO, IVA, TOTAL FROM OperacionesCargosBCF"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return leidas;
        auto texto = [](const QVariant &v) {
            return ImporteDatisa(Importe::fromVariant(v).valueOr(Importe::max()));
        };
        for (const QSqlRecord &f : *r)
            leidas[{ f.value(0).toString().left(2).toInt(), f.value(1).toInt() }]
                = { texto(f.value(2)), texto(f.value(3)), texto(f.value(4)) };
        return leidas;
    }

    // What the paper and the fiscal record of each document say. The front office's ticket
    // record adds up: its gross holds the tips, untaxed (`brutoConTips`).
    static PorDocumento declaradas(const std::vector<Documento> &docs, bool brutoConTips = false)
    {
        PorDocumento esperadas;
        for (size_t i = 0; i < docs.size(); ++i) {
            const Documento &d = docs[i];
            Importe pagado;
            for (const auto &p : d.pagos)
                pagado += p.second;
            const double f = data::DevuelveIva(d.dpto, false).valueOr(-1);
            const auto c = fiscal::verifactu::CalculaCifras(pagado, d.tips, f);
            const QString base = brutoConTips
                ? ImporteDatisa(Importe::fromDouble(c.taxBase).valueOr(Importe()) + d.tips)
                : ImporteDatisa(c.taxBase);
            esperadas[{ d.dpto, int(i) + 1 }]
                = { base, ImporteDatisa(c.taxAmount), ImporteDatisa(pagado) };
        }
        return esperadas;
    }

    // Writes the documents and checks both exports against their fiscal records.
    void compruebaExportaciones(const std::vector<Documento> &docs)
    {
        sql(QStringLiteral("DELETE FROM TiraZ"));
        for (size_t i = 0; i < docs.size(); ++i)
            graba(docs[i], int(i) + 1);
        EXPECT_EQ(datisa(), declaradas(docs));
        const PorDocumento registros = cargosBCF();
        EXPECT_EQ(registros, declaradas(docs, true));
        for (const auto &[documento, r] : registros)
            EXPECT_EQ(Importe::fromText(r.base).valueOr(Importe::max())
                    + Importe::fromText(r.iva).valueOr(Importe::max()),
                Importe::fromText(r.total).valueOr(Importe()))
                << "BRUTO + IVA = TOTAL, " << documento.first << '/' << documento.second;
    }
};
KUZ_INSTANTIATE_DB_TEST(ExportacionesContablesTest);

// The figures of the known faults: the slots' nets added to 18,19 + 1,81 (the records to 20,01)
// and a tip taxed as food.
TEST_P(ExportacionesContablesTest, TheKnownDocumentsDeclareTheirFiscalRecordsFigures)
{
    const std::vector<Documento> docs {
        { 1, { { 1, eur("10,05") }, { 2, eur("9,95") } }, {} },
        { 1, { { 1, eur("-10,05") }, { 2, eur("-9,95") } }, {} },
        { 1, { { 2, eur("22") } }, eur("2") },
    };
    compruebaExportaciones(docs);
    const Cifras veinte { QStringLiteral("18.18"), QStringLiteral("1.82"),
        QStringLiteral("20.00") };
    const PorDocumento leidas = datisa();
    ASSERT_EQ(leidas.size(), 3u);
    EXPECT_EQ(leidas.at({ 1, 1 }), veinte);
    EXPECT_EQ(leidas.at({ 1, 2 }),
        (Cifras { QStringLiteral("-18.18"), QStringLiteral("-1.82"), QStringLiteral("-20.00") }));
    EXPECT_EQ(leidas.at({ 1, 3 }), (Cifras { veinte.base, veinte.iva, QStringLiteral("22.00") }));
}

// Days of documents drawn from fixed seeds: each of every department, rate and sign, paid in one
// to three slots, some with a tip in their first.
TEST_P(ExportacionesContablesTest, GeneratedDaysDeclareEveryDocumentsFiscalRecord)
{
    for (const quint32 semilla : { 7u, 42u, 2026u, 31337u }) {
        SCOPED_TRACE(testing::Message() << "seed " << semilla);
        QRandomGenerator azar(semilla);
        std::vector<Documento> docs;
        for (int n = 0; n < 24; ++n) {
            Documento d;
            d.dpto = 1 + int(azar.bounded(3));
            const int signo = azar.bounded(5) == 0 ? -1 : 1;
            const qint64 centimos = 10 + azar.bounded(8000);
            const qint64 tips = azar.bounded(3) == 0 ? 1 + azar.bounded(500) : 0;
            const int huecos = 1 + int(azar.bounded(3));
            qint64 resto = centimos;
            for (int k = 0; k < huecos && resto > 0; ++k) {
                const qint64 parte = k == huecos - 1 ? resto : 1 + azar.bounded(resto);
                resto -= parte;
                d.pagos.push_back({ 1 + int(azar.bounded(2)),
                    Importe::fromUnits(signo * (parte + (k == 0 ? tips : 0)) * 100) });
            }
            d.tips = Importe::fromUnits(signo * tips * 100);
            docs.push_back(std::move(d));
        }
        compruebaExportaciones(docs);
        if (HasFailure())
            return;
    }
}

} // namespace exportaciones_contables
