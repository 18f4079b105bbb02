// The hotel back office's stock files queued in the database for the hotel side: a ticket's
// summary (BCF) and its lines (BLI); the reconciliation of the shares, the keys, the line query
// and what a roll-back of the owner leaves.
#include "AlmacenFrontFixture.h"

#include <functional>

using namespace kuz;
using hotel::EstadoApunte;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using platform::Clock;
using platform::Importe;
using test::eur;

namespace kuz::test::almacen_front {

// ---- Shares and keys ----

TEST(AlmacenFrontCuadre, TheDifferenceGoesSignedToOneShare)
{
    struct Caso
    {
        const char *importe, *comida, *bebida, *otros;
        const char *esperado; // importe|comida|bebida|otros afterwards
    } casos[] = {
        // Already adding up, with amounts binary floating point cannot hold.
        { "0,30", "0,10", "0,20", "0", "0,30|0,10|0,20|0,00" },
        // The amount rounds half away from zero; the food share takes the cent.
        { "10,005", "5", "5", "0", "10,01|5,01|5,00|0,00" },
        { "-20,004", "-12", "-8,01", "0", "-20,00|-11,99|-8,01|0,00" },
        // Without food: the other share, unless only drink is there.
        { "3,01", "0", "0", "3", "3,01|0,00|0,00|3,01" },
        { "4,01", "0", "4", "0", "4,01|0,00|4,01|0,00" },
        { "5,01", "0", "4", "1", "5,01|0,00|4,00|1,01" },
        { "1", "0", "0", "0", "1,00|0,00|0,00|1,00" },
    };
    for (const Caso &c : casos) {
        Importe importe = eur(c.importe), comida = eur(c.comida), bebida = eur(c.bebida),
                otros = eur(c.otros);
        hotel::CuadraPartesAlmacen(importe, comida, bebida, otros);
        const QString hecho = QStringList { importe.toString(), comida.toString(),
            bebida.toString(), otros.toString() }
                                  .join(u'|');
        EXPECT_EQ(hecho.toStdString(), c.esperado) << c.importe;
    }
}

TEST(AlmacenFrontCuadre, DepartmentAndDateKey)
{
    EXPECT_EQ(hotel::ClaveDepartFecha(3, QDate(2026, 12, 15)), QStringLiteral("0326.12.15"));
    EXPECT_EQ(hotel::ClaveDepartFecha(123, QDate(2026, 12, 15)), QStringLiteral("12326.12.15"));
    EXPECT_EQ(hotel::ClaveDepartFecha(1, QDate(2027, 1, 1)), QStringLiteral("0127.01.01"));
}

// ---- Queued summaries ----

TEST_P(AlmacenFront, QueuedSummaryRows)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(RegistroAlmacen &)> cambia;
        std::function<void()> prepara;
        QStringList filas;
        EstadoApunte estado;
    } casos[] = {
        { "cash at 1.10", [](RegistroAlmacen &) {}, [] {},
            { "0326.12.15|2|41|EFE|100,00|10,00|110,00|907|907|907|1|2|60,00|40,00|0,00|CAFM|"
              "EUR|1|10|1" },
            EstadoApunte::Apuntado },
        // A delivery note's number takes the ticket's place; card, night shift.
        { "delivery note",
            [](RegistroAlmacen &r) {
                r.ticket = 0;
                r.albaran = 57;
                r.formaPago = 2;
                r.turno = QStringLiteral("Noche");
            },
            [] {},
            { "0326.12.15|2|57|EFE|100,00|10,00|110,00|907|907|907|3|2|60,00|40,00|0,00|CAFN|"
              "EUR|1|10|2" },
            EstadoApunte::Apuntado },
        // A rate of 0.10 (prices without VAT), no shift of the three, a three-digit waiter.
        { "rate and other shift",
            [](RegistroAlmacen &r) {
                r.dpto = 123;
                r.turno = QStringLiteral("Brunch");
                r.camarero = 123;
                r.textoIva = QStringLiteral("7,5");
            },
            [] {},
            { "12326.12.15|123|41|EFE|100,00|10,00|110,00|907|907|907|0|2|60,00|40,00|0,00|"
              "|EUR|1|7.5|1" },
            EstadoApunte::Apuntado },
        // No reconciliation and no rounding in the queue: the shares as passed.
        { "negative, unrounded",
            [](RegistroAlmacen &r) {
                r.importe = eur("-20");
                r.comida = eur("-12,345");
                r.bebida = eur("-7,655");
            },
            [] {},
            { "0326.12.15|2|41|EFE|-20,00|-2,00|-22,00|907|907|907|1|2|-12,345|-7,655|0,00|CAFM|"
              "EUR|1|10|1" },
            EstadoApunte::Apuntado },
        // 21 % of 0.50 is 0.105 exactly: half a cent, away from zero.
        { "half a cent of VAT",
            [](RegistroAlmacen &r) {
                r.importe = eur("0,50");
                r.comida = eur("0,50");
                r.bebida = eur("0");
            },
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET IVA = 21 WHERE IdDepartamento = 3"));
            },
            { "0326.12.15|2|41|EFE|0,50|0,11|0,61|907|907|907|1|2|0,50|0,00|0,00|CAFM|EUR|1|10|1" },
            EstadoApunte::Apuntado },
        // Only cash and card summaries wait for the hotel side.
        { "room charge", [](RegistroAlmacen &r) { r.formaPago = 4; }, [] {}, {},
            EstadoApunte::NadaQueApuntar },
        { "SQL link", [](RegistroAlmacen &r) { r.formaPago = 4; },
            [] {
                terminal::Param.lActivaconexionLobcargoBBDD = 0;
                terminal::lActivaConexionFrontSQL = true;
            },
            {}, EstadoApunte::NadaQueApuntar },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
        terminal::Param.lActivaconexionLobcargoBBDD = 1;
        terminal::lActivaConexionFrontSQL = false;
        // The queue does not look at the dBase engine.
        terminal::Param.lAdvantage = QStringLiteral("0");
        c.prepara();
        RegistroAlmacen r = registro("100", "60", "40");
        c.cambia(r);
        const ResultadoApunte res = hotel::CargaFrontBCF(db(), r);
        EXPECT_EQ(res.estado, c.estado) << res.motivo.toStdString();
        EXPECT_TRUE(res.deshaceRollback);
        EXPECT_EQ(filasBCF(), lineas(c.filas));
    }
}

// ---- Queued lines ----

TEST_P(AlmacenFront, QueuedLinesSumIdenticalLinesInBookingOrder)
{
    terminal::Param.lActivaconexionLobcargoBBDD = 1;
    // Two lines of one product at 2.50 make one record of 2 units; another price is another
    // record; a combined drink gives its product and its component; a cancelled unit keeps
    // its sign, and so does the price of a line of no units; a product no longer in the
    // catalogue is left out; another ticket stays out.
    linea(3, 2087, 0, 7, 16, 1, "2,50", 1);
    linea(3, 2087, 0, 7, 15, 1, "6", 2, 9, 3, "1");
    linea(3, 2087, 0, 7, 16, 1, "2,50", 3);
    linea(3, 2087, 0, 7, 16, 1, "3", 4);
    linea(3, 2087, 0, 7, 16, -1, "2,50", 5);
    linea(3, 2087, 0, 7, 99, 1, "9", 6);
    linea(3, 2087, 0, 7, 17, 1, "12", 7);
    linea(3, 2088, 0, 7, 16, 1, "2,50", 8);
    linea(1, 2087, 0, 7, 16, 1, "2,50", 9);
    linea(3, 2087, 0, 7, 16, 0, "4", 10);
    RegistroAlmacen r = registro("0");
    r.ticket = 2087;
    const ResultadoApunte res = hotel::CargaFrontBLI(db(), r);
    EXPECT_EQ(res.estado, EstadoApunte::Apuntado) << res.motivo.toStdString();
    const QString f = QDate(2026, 12, 15).toString(Qt::ISODate);
    const QString v = QStringLiteral("VINO DE LA CASA TINTO CRIANZA RESERVA DE LA RIBERA");
    ASSERT_EQ(v.size(), 50);
    EXPECT_EQ(filasBLI(),
        lineas(QStringList { "03 2087|" + f + "|907|16|CAÑA|2|2,50|5,00|7|16|1",
            "03 2087|" + f + "|907|15|GIN TONIC|1|6,00|6,00|7|15|1",
            "03 2087|" + f + "|907|3|TÓNICA|1|1,00|1,00|9|3|1",
            "03 2087|" + f + "|907|16|CAÑA|1|3,00|3,00|7|16|1",
            "03 2087|" + f + "|907|16|CAÑA|-1|-2,50|-2,50|7|16|1",
            "03 2087|" + f + "|907|17|" + v + "|1|12,00|12,00|7|17|1",
            "03 2087|" + f + "|907|16|CAÑA|0|-4,00|0,00|7|16|1" }));
}

TEST_P(AlmacenFront, LinesOfADeliveryNoteAndTheirKey)
{
    struct Caso
    {
        const char *nombre;
        int ticket, albaran;
        bool porNumero; // CargaFrontBLI2: by ticket number only
        int nAlbaranTomado;
        QStringList claves; // DEPARTFECH|CANTIDAD per row
    } casos[] = {
        { "note only", 0, 57, false, 0, { "03 57|2" } },
        { "ticket of a note", 2087, 57, false, 0, { "03 2087|2" } },
        { "ticket", 2087, 0, false, 0, { "03 2087|1" } },
        { "by ticket number", 2087, 57, true, 0, { "03 2087|1" } },
        // The queue names ticket 0 by the last delivery note taken.
        { "ticket 0 by number", 0, 0, true, 58, { "03 58|2", "03 58|3" } },
    };
    linea(3, 0, 57, 7, 16, 1, "2,50", 1);
    linea(3, 0, 57, 7, 16, 1, "2,50", 2);
    linea(3, 2087, 0, 7, 16, 1, "2,50", 3);
    linea(3, 0, 0, 7, 16, 3, "2,50", 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosBLI"));
        terminal::Param.lActivaconexionLobcargoBBDD = 1;
        terminal::nAlbaran = c.nAlbaranTomado;
        RegistroAlmacen r = registro("0");
        r.ticket = c.ticket;
        r.albaran = c.albaran;
        const ResultadoApunte res
            = c.porNumero ? hotel::CargaFrontBLI2(db(), r) : hotel::CargaFrontBLI(db(), r);
        EXPECT_TRUE(res.ok()) << res.motivo.toStdString();
        EXPECT_EQ(lineas(QStringLiteral("SELECT DEPARTFECH, CANTIDAD FROM OperacionesCargosBLI "
                                        "ORDER BY ID"),
                      {}),
            lineas(c.claves));
    }
}

TEST_P(AlmacenFront, WhatEachRoutineWritesWithoutTheDbaseEngine)
{
    linea(3, 41, 0, 7, 16, 1, "2,50", 1);
    terminal::Param.lAdvantage = QStringLiteral("0");
    terminal::Param.cRutaBCF = QStringLiteral("/no/existe/BCF.DBF");
    terminal::Param.cRutaBLI = QStringLiteral("/no/existe/BLI.DBF");
    RegistroAlmacen r = registro("100", "60", "40");
    r.tips = eur("5");
    // Nothing reaches a file, and every answer is posted.
    EXPECT_TRUE(hotel::CargaFrontBCF(db(), r).ok());
    EXPECT_TRUE(hotel::CargaFrontBLI(db(), r).ok());
    // The tips summary keeps only its log row.
    const ResultadoApunte tips = hotel::CargaFrontBCF2(db(), r);
    EXPECT_EQ(tips.estado, EstadoApunte::Apuntado);
    EXPECT_EQ(filasBCF(),
        lineas(QStringList {
            "0326.12.15|2|41|EFE|100,00|10,00|110,00|907|907|907|1|2|60,00|40,00|0,00|"
            "CAFM|EUR|0||" }));
    // The lines by ticket number reach no file either; the queue takes them as it takes the
    // charge's, whatever the dBase engine.
    EXPECT_TRUE(hotel::CargaFrontBLI2(db(), r).ok());
    EXPECT_TRUE(filasBLI().empty());
    terminal::Param.lActivaconexionLobcargoBBDD = 1;
    EXPECT_TRUE(hotel::CargaFrontBLI2(db(), r).ok());
    EXPECT_FALSE(filasBLI().empty());
}

// A Z writes its summaries as a batch: the rows as each written alone gives them, in order,
// where a Null leaves a column out of some (a batch of its own each time the columns change),
// and gone with the transaction's roll-back.
TEST_P(AlmacenFront, ABatchOfSummariesWritesWhatEachAloneWould)
{
    auto fila = [](int factura, const QVariant &turno, const QVariant &albaran, const char *bruto) {
        hotel::FilaCargoBCF f;
        f.departFech = QStringLiteral("0326.12.15");
        f.camarero = 7;
        f.albaran = albaran;
        f.factura = factura;
        f.bruto = eur(bruto);
        f.iva = eur("0,20");
        f.total = f.bruto + f.iva;
        f.horaAper = f.horaCobr = f.horaCier = QStringLiteral("2359");
        f.turno = turno;
        f.comensales = 2;
        f.comida = eur(bruto);
        f.concepto = QStringLiteral("CAFM");
        f.moneda = QStringLiteral("EUR");
        f.traspa = QStringLiteral("10.00");
        f.codTar = 1;
        f.procesarSql = 1;
        return f;
    };
    const std::vector<hotel::FilaCargoBCF> filas = { fila(1, 1, {}, "0,10"), fila(2, 1, {}, "0,20"),
        fila(0, {}, 57, "0,30"), fila(3, 3, {}, "-0,30") };
    const QString consulta = QStringLiteral(
        "SELECT FACTURA, ALBARAN, TURNO, BRUTO, IVA, TOTAL, HORA_CIER, CONCEPDEST, TRASPA, "
        "COD_TAR FROM OperacionesCargosBCF ORDER BY ID");
    auto escribe = [&](bool enLote, bool confirma) {
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        hotel::LoteCargosBCF lote(db());
        for (const hotel::FilaCargoBCF &f : filas) {
            const platform::Status st = enLote ? lote.anade(f) : hotel::GrabaFilaCargoBCF(db(), f);
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
        }
        ASSERT_TRUE(lote.escribe().ok());
        if (confirma) {
            ASSERT_TRUE(t.commit().ok());
        }
    };
    escribe(false, true);
    const std::string solas = lineas(consulta, { 3, 4, 5 });
    EXPECT_EQ(solas,
        lineas({ "1||1|0,10|0,20|0,30|2359|CAFM|10.00|1", "2||1|0,20|0,20|0,40|2359|CAFM|10.00|1",
            "0|57||0,30|0,20|0,50|2359|CAFM|10.00|1", "3||3|-0,30|0,20|-0,10|2359|CAFM|10.00|1" }));
    escribe(true, true);
    EXPECT_EQ(lineas(consulta, { 3, 4, 5 }), solas);
    escribe(true, false);
    EXPECT_TRUE(filasBCF().empty());
}

TEST_P(AlmacenFront, TheOwnersRollBackTakesTheQueuedRowsAway)
{
    terminal::Param.lActivaconexionLobcargoBBDD = 1;
    linea(3, 41, 0, 7, 16, 1, "2,50", 1);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        EXPECT_TRUE(hotel::CargaFrontBCF(db(), registro("100", "60", "40")).ok());
        EXPECT_TRUE(hotel::CargaFrontBLI(db(), registro("100", "60", "40")).ok());
        EXPECT_FALSE(filasBCF().empty());
        EXPECT_FALSE(filasBLI().empty());
    }
    EXPECT_TRUE(filasBCF().empty());
    EXPECT_TRUE(filasBLI().empty());
}

KUZ_INSTANTIATE_DB_TEST(AlmacenFront);

} // namespace kuz::test::almacen_front
