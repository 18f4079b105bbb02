// The front office's summary records of a Z's cash and card tickets, on both engines: the
// columns of each record, the payment filter, the two share rules, and only the tickets and
// lines of the Z that writes them.
#include "closing/ProcesoZ.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "data/cobro/PartesLineas.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <set>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;

namespace {

class CargosBCFCierreTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2024, 1, 1), QTime(9, 5, 40)));
        cMonedaDpto = QStringLiteral("EUR");
        Param.lActivaconexionLobcargoBBDD = 1;
        // 12: prices with 10 % VAT; 3: VAT code 1 at rate 0; 5: 21 % on prices without VAT.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, "
            "Codigo_FrontM, Codigo_FrontT, Codigo_FrontN) VALUES (12, 'Bar', 10, 1, 'BM', 'BT', "
            "'BN'), (3, 'Playa', 0, 1, 'PM', 'PT', 'PN'), (5, 'Tienda', 21, 2, 'TM', 'TT', "
            "'TN');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(12, 1, 'Efectivo', 0), (12, 2, 'Visa', 1), (12, 3, 'Habitación', 2), (12, 4, "
            "'Invitación', 3), (12, 5, 'Descuento', 4), (3, 1, 'Efectivo', 0), (5, 2, 'Visa', 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros) VALUES (1, 1, 'Caña', 1, 0, 0, 0), (1, 2, 'Menú', 2, 60, 40, "
            "0), (1, 3, 'Pan', 0, 0, 0, 0), (1, 4, 'Toalla', 3, 0, 0, 0)"));
    }
    void TearDown() override
    {
        Param.lActivaconexionLobcargoBBDD = 0;
        DbTest::TearDown();
    }

    struct Linea
    {
        int z;
        int dpto;
        int tiquet;
        int albaran;
        const char *turno;
        int fp0;
        const char *imp0;
        int fp1;
        const char *imp1;
        int codigo;
        double unidades;
        const char *importe;
        double dto;
        int noAplicaDto = 0;
    };
    void lineas(std::initializer_list<Linea> ls)
    {
        for (const Linea &l : ls) {
            // The slots with VAT as the charge stores them: the net at the department's rate
            // (10 %, none or 21 %).
            const double factor = l.dpto == 12 ? 1.10 : (l.dpto == 5 ? 1.21 : 1.0);
            auto conIva = [&](const char *neto) {
                if (!neto)
                    return QVariant();
                return Importe::fromText(QString::fromLatin1(neto))
                    .valueOr(Importe())
                    .multiplica(factor, 2)
                    .toVariant();
            };
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO TiraZ (Z, Departamento, FechaHotel, N_Tiquet, Albaran, Turno, "
                    "Comensales, Camarero, Fp0, Imp0, Fp1, Imp1, Categoria, Codigo, Unidades, "
                    "Importe, Dto, NoAplicaDto, Imp0Iva, Imp1Iva) VALUES (?, ?, ?, ?, ?, ?, 2, 4, "
                    "?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                { l.z, l.dpto, QDate(2023, 12, 31), l.tiquet, l.albaran, QString::fromUtf8(l.turno),
                    l.fp0, QString::fromLatin1(l.imp0), l.fp1 ? QVariant(l.fp1) : QVariant(),
                    l.imp1 ? QVariant(QString::fromLatin1(l.imp1)) : QVariant(), l.codigo,
                    l.unidades, QString::fromLatin1(l.importe), l.dto, l.noAplicaDto,
                    conIva(l.imp0), conIva(l.imp1) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }
    // Each record as its columns joined by "|", amounts with two decimals, by FACTURA, ALBARAN.
    QStringList registros()
    {
        auto r = db().query(QStringLiteral(
            "SELECT DEPARTFECH, CAMARERO, ALBARAN, FACTURA, HABITAC, BRUTO, IVA, TOTAL, "
            "HORA_APER, HORA_COBR, HORA_CIER, TURNO, COMENSALES, TOT_COMIDA, TOT_BEBIDA, "
            "TOT_OTROS, CONCEPDEST, MONEDA, TRASPA, COD_TAR, PROCESARSQL FROM "
            "OperacionesCargosBCF ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList l;
        if (!r.ok())
            return l;
        static const std::set<int> importes = { 5, 6, 7, 13, 14, 15 };
        for (const QSqlRecord &f : *r) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant v = f.value(i);
                if (v.isNull())
                    c << QStringLiteral("Null");
                else if (importes.count(i))
                    c << Importe::fromVariant(v).valueOr(Importe()).toString(2).replace(u',', u'.');
                else
                    c << v.toString();
            }
            l << c.join(u'|');
        }
        return l;
    }
};
KUZ_INSTANTIATE_DB_TEST(CargosBCFCierreTest);

// One Z of department 12 on 31 December 2023: a ticket paid cash and card under a first-line
// discount, a delivery note, a ticket of a shift without a number, and one of each method that
// gets no record; beside them an earlier Z's and another department's lines of ticket 1.
TEST_P(CargosBCFCierreTest, EachCashOrCardTicketOfTheZGetsItsRecord)
{
    lineas({
        // Ticket 1, "Noche": 3 x 3.50 of bread under 10 % (of the first line), a beer.
        { 4, 12, 1, 0, "Noche", 1, "6.00", 2, "4.50", 3, 3, "3.50", 10 },
        { 4, 12, 1, 0, "Noche", 1, "6.00", 2, "4.50", 1, 1, "2.20", 0 },
        // Delivery note 7: a 60/40 menu of 11.00.
        { 4, 12, 0, 7, "Mañana", 2, "10.00", 0, nullptr, 2, 1, "11.00", 0 },
        // A shift without a number.
        { 4, 12, 2, 0, "Cena", 1, "1.10", 0, nullptr, 4, 1, "1.10", 0 },
        // Room charge, invitation, discount, and a method without a row: no record.
        { 4, 12, 3, 0, "Tarde", 3, "5.00", 0, nullptr, 1, 1, "5.50", 0 },
        { 4, 12, 4, 0, "Tarde", 4, "5.00", 0, nullptr, 1, 1, "5.50", 0 },
        { 4, 12, 5, 0, "Tarde", 5, "5.00", 0, nullptr, 1, 1, "5.50", 0 },
        { 4, 12, 6, 0, "Tarde", 9, "5.00", 0, nullptr, 1, 1, "5.50", 0 },
        // Not this Z's: the same ticket number in an earlier Z and in another department.
        { 3, 12, 1, 0, "Noche", 1, "99.00", 0, nullptr, 3, 10, "3.50", 0 },
        { 4, 5, 1, 0, "Noche", 2, "99.00", 0, nullptr, 3, 10, "3.50", 0 },
    });
    ASSERT_TRUE(GeneraFicheroBCFCierre(db(), { 4, 12, QDate(2023, 12, 31) }).ok());
    EXPECT_EQ(registros(),
        (QStringList {
            // 10.50 / 1.10 x 0.90 = 8.59 of food, 2.20 / 1.10 x 0.90 = 1.80 of drink.
            QStringLiteral(
                "1223.12.31|4|0|1||10.50|1.05|11.55|0905|0905|0905|3|2|8.59|1.80|0.00|BN|"
                "EUR|10.00|1|1"),
            QStringLiteral(
                "1223.12.31|4|7|0||10.00|1.00|11.00|0905|0905|0905|1|2|6.00|4.00|0.00|BM|"
                "EUR|10.00|2|1"),
            QStringLiteral(
                "1223.12.31|4|0|2||1.10|0.11|1.21|0905|0905|0905|Null|2|0.00|0.00|1.00||EUR|"
                "10.00|1|1"),
        }));
}

TEST_P(CargosBCFCierreTest, VatFiguresAndTextsOfTheDepartment)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        int fp0;
        const char *bruto;
        const char *esperado; // BRUTO|IVA|TOTAL|TRASPA
    };
    const Caso casos[] = {
        { "code 1 at 10 %", 12, 1, "100", "100.00|10.00|110.00|10.00" },
        { "code 1 at rate 0", 3, 1, "100", "100.00|0.00|100.00|" },
        { "another code at 21 %", 5, 2, "100", "100.00|21.00|121.00|21.00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ; DELETE FROM OperacionesCargosBCF"));
        lineas({ { 4, c.dpto, 1, 0, "Tarde", c.fp0, c.bruto, 0, nullptr, 1, 1, c.bruto, 0 } });
        ASSERT_TRUE(GeneraFicheroBCFCierre(db(), { 4, c.dpto, QDate(2023, 12, 31) }).ok());
        const QStringList r = registros();
        ASSERT_EQ(r.size(), 1);
        const QStringList col = r[0].split(u'|');
        EXPECT_EQ(QStringList({ col[5], col[6], col[7], col[18] }).join(u'|'),
            QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(TextoIvaBCF(QStringLiteral("7.5")), QStringLiteral("7.50"));
    EXPECT_EQ(TextoIvaBCF(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(TextoIvaBCF(QString()), QString());
}

// The day's record takes the line-share rules (food not rounded per line; a line marked
// NoAplicaDto keeps its price), the history's the ticket rule (every share to the cent, every
// line under the discount); both switches give two records per ticket, the day's first.
TEST_P(CargosBCFCierreTest, TheDaysAndTheHistorysRecordsShareTheirLinesEachByItsRule)
{
    lineas({
        { 4, 5, 1, 0, "Tarde", 2, "1.00", 0, nullptr, 3, 0.625, "0.25", 20 },
        { 4, 5, 1, 0, "Tarde", 2, "1.00", 0, nullptr, 3, 0.625, "0.25", 0 },
        { 4, 5, 1, 0, "Tarde", 2, "1.00", 0, nullptr, 1, 1, "1.00", 0, 1 },
    });
    ASSERT_TRUE(GrabaCargosBCFZ(db(), { 4, 5, QDate(2023, 12, 31) }, true, true).ok());
    const QStringList r = registros();
    ASSERT_EQ(r.size(), 2);
    auto partes = [](const QString &fila) {
        const QStringList c = fila.split(u'|');
        return QStringList({ c[13], c[14], c[15] }).join(u'|');
    };
    // 2 x 0.15625 x 0.80 = 0.25 of food; the beer marked NoAplicaDto keeps its 1.00.
    EXPECT_EQ(partes(r[0]), QStringLiteral("0.25|1.00|0.00"));
    // 0.13 + 0.13 of food (each 0.125 to the cent), the beer under the discount too.
    EXPECT_EQ(partes(r[1]), QStringLiteral("0.26|0.80|0.00"));

    // With lActivaconexionLobcargoBBDD off the day's record is not written.
    sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
    Param.lActivaconexionLobcargoBBDD = 0;
    ASSERT_TRUE(GeneraCargosBCFDia(db(), { 4, 5, QDate(2023, 12, 31) }).ok());
    EXPECT_TRUE(registros().isEmpty());
}

// A day of many tickets, some of a shift without a number (its record leaves TURNO to its
// default): every record is written once, in the order of the tickets, the day's before the
// history's.
TEST_P(CargosBCFCierreTest, ManyTicketsOfMixedShiftsKeepTheirOrderAndColumns)
{
    constexpr int kTiquets = 50;
    auto sinNumero = [](int t) { return (t >= 20 && t < 25) || t == kTiquets; };
    for (int t = 1; t <= kTiquets; ++t)
        lineas({ { 4, 12, t, 0, sinNumero(t) ? "Cena" : "Tarde", 1, "1.10", 0, nullptr, 4, 1,
            "1.10", 0 } });
    ASSERT_TRUE(GrabaCargosBCFZ(db(), { 4, 12, QDate(2023, 12, 31) }, true, true).ok());
    QStringList esperado;
    for (int pasada = 0; pasada < 2; ++pasada)
        for (int t = 1; t <= kTiquets; ++t)
            esperado << QStringLiteral("%1|%2|1.00").arg(t).arg(sinNumero(t) ? "Null" : "2");
    QStringList leido = filas({ "SELECT FACTURA, TURNO, TOT_OTROS FROM OperacionesCargosBCF ORDER "
                                "BY ID" });
    for (QString &f : leido) // the amount as either engine gives it, to the cent
        f = f.section(u'|', 0, 1) + u'|'
            + Importe::fromText(f.section(u'|', 2))
                  .valueOr(Importe())
                  .toString(2)
                  .replace(u',', u'.');
    EXPECT_EQ(leido, esperado);
}

// Two Zs of one business date: each writes the records of the tickets it moves, inside its own
// transaction; a Z that fails writes none.
TEST_P(CargosBCFCierreTest, ASecondZOfOneDateRecordsOnlyItsOwnTickets)
{
    auto cierra = [&](int tiquet, int ref, bool falla) {
        sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Turno, Fp0, Imp0, IDKUZ) VALUES (12, %1, 1, "
                           "1, 1, 1, 2.20, 'Tarde', 1, 2.00, '7')")
                .arg(tiquet));
        const std::vector<qint64> claves = test::IdsTira(db());
        PeticionCierre p;
        p.z = true;
        p.departamento = p.dptoCierre = 12;
        p.idKuz = QStringLiteral("7");
        OpcionesZ o;
        o.fecha = QDate(2023, 12, 31);
        o.cargosBCFCierre = true;
        if (falla)
            o.gancho = [](PasoZ paso) {
                return paso == PasoZ::Limpieza ? platform::Status::failure(QStringLiteral("x"))
                                               : platform::Status();
            };
        return procesoZ(db(), p, 12, claves, ref, o).hecha;
    };
    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 0"));
    ASSERT_TRUE(cierra(1, 1, false));
    EXPECT_FALSE(cierra(2, 2, true));
    EXPECT_EQ(registros().size(), 1);
    ASSERT_TRUE(cierra(3, 2, false));
    EXPECT_EQ(filas({ "SELECT FACTURA FROM OperacionesCargosBCF ORDER BY ID" }),
        (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
}

// The Z's records work out each line's term once for the whole day: over tickets that repeat a
// line under another discount, with and without NoAplicaDto, with units that sum inexactly in
// binary (0.1 + 0.2, thirds) and an unreadable percentage, every share equals the ticket's own.
TEST(PartesNetasTest, EachTicketsSharesAreThoseOfItsOwnLines)
{
    auto linea = [](int tipo, const QVariant &comida, double unidades, const char *importe,
                     bool noAplica = false) {
        data::LineaCobro l;
        l.tipo = tipo;
        l.porComida = comida;
        l.porBebida = comida.toDouble() > 0 ? QVariant(100 - comida.toDouble()) : QVariant(0);
        l.porOtros = 0;
        l.unidades = unidades;
        l.importe = Importe::fromText(QString::fromLatin1(importe)).valueOr(Importe());
        l.noAplicaDto = noAplica;
        return l;
    };
    const auto menu = linea(2, 60, 1, "10.00");
    const auto pan = linea(0, 0, 3, "3.50");
    const auto cana = linea(1, 0, 1, "2.20");
    const auto canaSinDto = linea(1, 0, 1, "2.20", true);
    const auto decima = linea(0, 0, 0.1, "0.15");
    const auto dosDecimas = linea(0, 0, 0.2, "0.15");
    const auto sumaDecimas = linea(0, 0, 0.1 + 0.2, "0.15");
    const auto tercio = linea(2, 33.3, 1.0 / 3, "1.00");
    struct Tiquet
    {
        data::LineasPartes lineas;
        double dto;
    };
    const std::vector<Tiquet> tiquets = {
        { { menu, pan, cana }, 10 },
        { { menu, pan, canaSinDto }, 10 },
        { { menu, pan, cana }, 0 },
        { { canaSinDto, cana, menu }, 0 },
        { { decima, dosDecimas, sumaDecimas }, 20 },
        { { sumaDecimas, decima, decima, decima }, 20 },
        { { tercio, tercio, tercio }, 0 },
        { { tercio, linea(0, 0, 1.0 / 3, "1.00") }, 12.5 },
        { { pan, linea(2, QStringLiteral("x"), 1, "1.00") }, 0 },
        { {}, 10 },
    };
    for (const double iva : { 1.1, 0.21, 0.0 }) {
        for (const auto regla : { data::ReglaPartes::Lineas, data::ReglaPartes::Tiquet }) {
            data::PartesNetas netas(iva, regla);
            for (size_t i = 0; i < tiquets.size(); ++i) {
                for (const auto parte : { data::ParteProducto::Comida, data::ParteProducto::Bebida,
                         data::ParteProducto::Otros }) {
                    SCOPED_TRACE(testing::Message() << "iva " << iva << ", rule " << int(regla)
                                                    << ", ticket " << i << ", part " << int(parte));
                    const Tiquet &t = tiquets[i];
                    auto esperado = data::ImporteParteNeta(t.lineas, parte, iva, t.dto, regla);
                    auto leido = netas.parte(t.lineas, parte, t.dto);
                    ASSERT_EQ(leido.ok(), esperado.ok());
                    if (esperado.ok())
                        EXPECT_EQ(*leido, *esperado);
                    else
                        EXPECT_EQ(leido.error(), esperado.error());
                }
            }
        }
    }
    // Thirds at 1.10 by the ticket rule: each line's 0.303030.. of food to the cent, 0.30 x 3.
    data::PartesNetas netas(1.1, data::ReglaPartes::Tiquet);
    auto tercios = netas.parte({ linea(0, 0, 1.0 / 3, "1.00"), linea(0, 0, 1.0 / 3, "1.00"),
                                   linea(0, 0, 1.0 / 3, "1.00") },
        data::ParteProducto::Comida, 0);
    ASSERT_TRUE(tercios.ok());
    EXPECT_EQ(*tercios, Importe::fromText(QStringLiteral("0.90")).valueOr(Importe()));
}

} // namespace
