// Postings queued in the posting log for a later replay: the offline mode, the
// charges-database mode of the dBase link and a charged table's shares queued by that mode;
// what each row keeps (signs, shares, concepts, currency, date, reason, the payment's hotel).
#include "HotelFixture.h"

#include "hotel/ColaOffline.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using hotel::CargoFront;
using hotel::CargoLineaFront;
using hotel::EstadoApunte;
using platform::Importe;
using platform::Transaction;
using test::eur;

namespace cola_offline_tests {

class ColaOffline : public test::HotelSqlTest
{
protected:
    void SetUp() override
    {
        test::HotelSqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lActivaConexionFrontSQL = false;
        Param.lActivaModoOffline = 1;
        Param.lActivaconexionLobcargoBBDD = 0;
        // The front office's business date, as the charges-database mode reads it.
        Param.lAdvantage = QStringLiteral("1");
        Param.lActivaconexionHOTELSBBDD = 1;
        sql(QStringLiteral("INSERT INTO Pms_Hotels (FECHA) VALUES ('2026-03-14')"));
    }

public:
    // "Reserva|Pax|Fecha|Precio|Comida|Bebida|Otros|MotivoAnula|Moneda|Tips|Concepto|Motivo|
    // Cantidad|Precio_II|Comida_II|Bebida_II|Otros_II|ProcesarSQL|Procesado|Codigohot|
    // DesvioServerPMS" per queued row, in the order written.
    QStringList cola()
    {
        QStringList out;
        auto r = db().query(QStringLiteral(
            "SELECT Reserva, Pax, Fecha, Precio, Comida, Bebida, Otros, MotivoAnula, Moneda, "
            "Tips, Concepto, Motivo, Cantidad, Precio_II, Comida_II, Bebida_II, Otros_II, "
            "ProcesarSQL, Procesado, Codigohot, DesvioServerPMS FROM OperacionesCargosFront "
            "ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : *r) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const bool importe = (i >= 3 && i <= 6) || i == 9 || (i >= 13 && i <= 16);
                if (importe) {
                    // Cents, or all four places when it has more.
                    const Importe v = Importe::fromVariant(f.value(i)).valueOr(Importe::max());
                    c << v.toString(v.redondea(2) == v ? 2 : 4);
                } else if (i == 2)
                    c << platform::Db::toDate(f.value(i)).toString(Qt::ISODate);
                else if (i == 12)
                    c << QString::number(std::lround(f.value(i).toDouble()));
                else
                    c << f.value(i).toString();
            }
            out << c.join(u'|');
        }
        return out;
    }
    void ejecuta(const char *sentencias) { sql(QString::fromUtf8(sentencias)); }
};

CargoFront conPropina(CargoFront c, const char *tips)
{
    c.tips = eur(tips);
    return c;
}

} // namespace cola_offline_tests

using namespace cola_offline_tests;

// A ticket's payment in each queue mode, with the edges of signs, tips, reservation, currency,
// rounding, reason and diversion.
TEST_P(ColaOffline, EveryEdgeOfTheQueuedRows)
{
    struct Caso
    {
        const char *nombre;
        bool baseCargos; // the charges-database mode, else the offline mode
        CargoFront cargo;
        std::function<void(ColaOffline &)> prepara;
        QStringList filas;
    };
    const auto sinNada = [](ColaOffline &) {};
    CargoFront garcia = conPropina(cargo("20"), "2");
    garcia.nombre = QStringLiteral("GARCIA~80571~");
    CargoFront sinReserva = cargo("20");
    sinReserva.nombre = QStringLiteral("GARCIA~");
    CargoFront ivaInc = cargo("25.40", "15", "10.40");
    ivaInc.ivaIncluido = true;
    CargoFront motivoLargo = conPropina(cargo("20"), "2");
    motivoLargo.observaciones = QString(60, u'x');
    CargoFront motivoCorto = cargo("20");
    motivoCorto.observaciones = QStringLiteral("Devolución");
    CargoFront refund = cargo("-20", "-12", "-8");
    const Caso casos[] = {
        { "20 with tips 2", false, conPropina(cargo("20", "12", "8"), "2"), sinNada,
            { "0|2|2026-03-15|20,00|12,00|8,00|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|1|0",
                "0|2|2026-03-15|2,00|0,00|0,00|0,00||EUR|0,00|PROP||1|0,00|0,00|0,00|0,00|1|0|1|"
                "0" } },
        { "a refund goes as its size", false, refund, sinNada,
            { "0|-2|2026-03-15|20,00|12,00|8,00|0,00||EUR|0,00|RESM||-1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "tips alone turn the covers round", false, cargo("0", "0", "0", "0", "2"), sinNada,
            { "0|-2|2026-03-15|2,00|0,00|0,00|0,00||EUR|0,00|PROP||1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "negative tips", false, cargo("0", "0", "0", "0", "-2"), sinNada,
            { "0|-2|2026-03-15|2,00|0,00|0,00|0,00||EUR|0,00|PROP||-1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "0.10 + 0.20 stays 0.30", false, cargo("0.30", "0.10", "0.20"), sinNada,
            { "0|2|2026-03-15|0,30|0,10|0,20|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "the reservation of the guest text", false, garcia, sinNada,
            { "80571|2|2026-03-15|20,00|0,00|0,00|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|"
              "1|0",
                "80571|2|2026-03-15|2,00|0,00|0,00|0,00||EUR|0,00|PROP||1|0,00|0,00|0,00|0,00|1|0|"
                "1|0" } },
        { "no reservation after the mark", false, sinReserva, sinNada,
            { "0|2|2026-03-15|20,00|0,00|0,00|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "VAT included in the department's destination currency", false, ivaInc,
            [](ColaOffline &t) {
                t.ejecuta(
                    "UPDATE Departamentos SET MonedaDestino = 'USD' WHERE IdDepartamento = 1");
            },
            { "0|2|2026-03-15|25,40|15,00|10,40|0,00||USD|0,00|RESM||1|25,40|15,00|10,40|0,00|1|"
              "0|1|0" } },
        { "VAT included without a destination currency", false, ivaInc,
            [](ColaOffline &t) {
                t.ejecuta("UPDATE Departamentos SET Moneda = '', MonedaDestino = NULL "
                          "WHERE IdDepartamento = 1");
                cMonedaDpto = QStringLiteral("GBP");
            },
            { "0|2|2026-03-15|25,40|15,00|10,40|0,00||GBP|0,00|RESM||1|25,40|15,00|10,40|0,00|1|"
              "0|1|0" } },
        { "the offline mode keeps the amount as it comes", false, cargo("20.005"), sinNada,
            { "0|2|2026-03-15|20,0050|0,00|0,00|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "the charges database rounds and dates with the front office", true, cargo("20.005"),
            sinNada,
            { "0|2|2026-03-14|20,01|0,00|0,00|0,00| - |EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|1|"
              "0" } },
        { "a long reason is cut", true, motivoLargo, sinNada,
            { QStringLiteral("0|2|2026-03-14|20,00|0,00|0,00|0,00|%1|EUR|0,00|RESM||1|0,00|0,00|"
                             "0,00|0,00|1|0|1|0")
                    .arg(QString(50, u'x')),
                QStringLiteral("0|2|2026-03-14|2,00|0,00|0,00|0,00|%1|EUR|0,00|PROP||1|0,00|0,00|"
                               "0,00|0,00|1|0|1|0")
                    .arg(QString(30, u'x')) } },
        { "a short reason is followed by a dash", true, motivoCorto, sinNada,
            { "0|2|2026-03-14|20,00|0,00|0,00|0,00|Devolución - |EUR|0,00|RESM||1|0,00|0,00|0,00|"
              "0,00|1|0|1|0" } },
        { "another hotel on an external server", false, cargo("20"),
            [](ColaOffline &) {
                DesvioPMS = true;
                terminal::DesvioServerPMS = true;
                CodHotelDesvioPMS = QStringLiteral("7");
            },
            { "0|2|2026-03-15|20,00|0,00|0,00|0,00||EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|7|"
              "1" } },
        { "another hotel on this server", true, cargo("20"),
            [](ColaOffline &) {
                DesvioPMS = true;
                CodHotelDesvioPMS = QStringLiteral("7");
            },
            { "0|2|2026-03-14|20,00|0,00|0,00|0,00| - |EUR|0,00|RESM||1|0,00|0,00|0,00|0,00|1|0|7|"
              "0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lActivaModoOffline = c.baseCargos ? 0 : 1;
        Param.lActivaconexionLobcargoBBDD = c.baseCargos ? 1 : 0;
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        c.prepara(*this);
        // Through the link's channel choice, as a close posts.
        const hotel::ResultadoApunte r = hotel::CargaFront(db(), c.cargo);
        EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado)) << r.motivo.toStdString();
        EXPECT_EQ(cola().join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
        t.rollback();
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        CodHotelDesvioPMS.clear();
        cMonedaDpto = QStringLiteral("EUR");
    }
}

// Nothing to post queues nothing; the rows belong to the owner's transaction, so a close that
// rolls back leaves none, and one that commits leaves them for the replay.
TEST_P(ColaOffline, TheRowsLiveAndDieWithTheOwnersTransaction)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        EXPECT_EQ(
            int(hotel::CargaFront(db(), cargo("0")).estado), int(EstadoApunte::NadaQueApuntar));
        EXPECT_TRUE(hotel::CargaFront(db(), conPropina(cargo("20"), "2")).ok());
        // Rolled back, as a close that fails after its posting.
    }
    EXPECT_TRUE(cola().isEmpty());
    {
        Transaction t(db());
        ASSERT_TRUE(hotel::CargaFront(db(), conPropina(cargo("20"), "2")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                    "WHERE ProcesarSQL = 1 AND Procesado = 0")),
        2);
}

namespace {

CargoLineaFront lineaCola(double unidades, const char *precio, const char *comida, const char *tips)
{
    CargoLineaFront l;
    l.dptoCargo = 1;
    l.turno = QStringLiteral("Mañana");
    l.documento = 41;
    l.habitacion = QStringLiteral("807");
    l.nombre = QStringLiteral("GARCIA~80571~");
    l.comensales = 2;
    l.unidades = unidades;
    l.precio = eur(precio);
    l.comida = eur(comida);
    l.tips = eur(tips);
    l.dpto = 2;
    l.texto = QStringLiteral("Anulada");
    return l;
}

} // namespace

// A charged table's share queued by the charges-database mode: its whole units in the
// quantity with the amounts per unit, so that the replay posts every unit.
TEST_P(ColaOffline, ATablesShareKeepsItsUnits)
{
    struct Caso
    {
        const char *nombre;
        CargoLineaFront linea;
        QStringList filas;
    };
    const Caso casos[] = {
        { "three units", lineaCola(3, "2.50", "2.50", "0"),
            { "80571|2|2026-03-14|2,50|2,50|0,00|0,00|Anulada - |EUR|0,00|RESM||3|0,00|0,00|0,00|"
              "0,00|1|0|1|0" } },
        { "three units returned", lineaCola(-3, "2.50", "2.50", "0"),
            { "80571|-2|2026-03-14|2,50|2,50|0,00|0,00|Anulada - |EUR|0,00|RESM||-3|0,00|0,00|"
              "0,00|0,00|1|0|1|0" } },
        { "half a unit goes once", lineaCola(0.5, "10", "10", "0"),
            { "80571|2|2026-03-14|5,00|5,00|0,00|0,00|Anulada - |EUR|0,00|RESM||1|0,00|0,00|0,00|"
              "0,00|1|0|1|0" } },
        { "a line and its tips", lineaCola(2, "4", "4", "1"),
            { "80571|2|2026-03-14|4,00|4,00|0,00|0,00|Anulada - |EUR|0,00|RESM||2|0,00|0,00|0,00|"
              "0,00|1|0|1|0",
                "80571|2|2026-03-14|1,00|0,00|0,00|0,00|Anulada|EUR|0,00|PROP||1|0,00|0,00|0,00|"
                "0,00|1|0|1|0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaction t(db());
        ASSERT_TRUE(t.active());
        const hotel::ResultadoApunte r = hotel::EncolaLineaFront(db(), c.linea);
        EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado)) << r.motivo.toStdString();
        EXPECT_EQ(cola().join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
        t.rollback();
    }
}

KUZ_INSTANTIATE_DB_TEST(ColaOffline);
