// The hotel link's postings: the installed link queues them in the posting log inside the
// caller's transaction; a link of a site's own is reached through the same calls.
#include "hotel/EnlaceHotel.h"

#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::hotel;
using kuz::test::eur;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Transaction;

namespace {

// Just after midnight in Madrid on a leap day: a date or time shifted by the zone shows.
const QDateTime kAhora(QDate(2024, 2, 29), QTime(0, 0, 5));

QString campo(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    return v.toString();
}

QString importe(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    auto i = Importe::fromVariant(v);
    return i.ok() ? i->toSqlText() : QStringLiteral("?");
}

// A room charge as the close makes it: 0.10 + 0.20 of food, a guest carrying a reservation.
CargoFront cargoHabitacion()
{
    CargoFront c;
    c.dpto = 1;
    c.turno = QStringLiteral("Comidas");
    c.documento = 1532;
    c.habitacion = QStringLiteral("O'Neil 12");
    c.nombre = QStringLiteral("GARCIA~80571~");
    c.comensales = 2;
    c.importe = eur("0.10") + eur("0.20");
    c.comida = eur("0.10") + eur("0.20");
    c.formaPago = 3;
    return c;
}

class CargosFront : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        Clock::set(kAhora);
        cMonedaDpto = QStringLiteral("EUR");
        // The installed link's postings wait in the queue (offline mode of the dBase link).
        Param.lActivaModoOffline = 1;
        ReiniciaEnlaceHotel();
    }
    void TearDown() override
    {
        ReiniciaEnlaceHotel();
        Clock::reset();
        test::DbTest::TearDown();
    }

    // The posting log as "Dpto|Turno|Ticket|Hab|Reserva|Pax|Fecha|Hora|Precio|Comida|Bebida|
    // Otros|FechaCargo|Moneda|Tips|Cantidad|Precio_II|Comida_II|ProcesarSQL|Procesado|EsContado|
    // ID_FORMAPAGO", Null as "-", in the order written.
    QStringList registro()
    {
        auto r = db().query(QStringLiteral(
            "SELECT Dpto, Turno, Ticket, Hab, Reserva, Pax, Fecha, Hora, Precio, Comida, Bebida, "
            "Otros, FechaCargo, Moneda, Tips, Cantidad, Precio_II, Comida_II, ProcesarSQL, "
            "Procesado, EsContado, ID_FORMAPAGO FROM OperacionesCargosFront ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value()) {
            out << QStringList { campo(f.value(0)), campo(f.value(1)), campo(f.value(2)),
                campo(f.value(3)), campo(f.value(4)), campo(f.value(5)),
                Db::toDate(f.value(6)).toString(Qt::ISODate),
                Db::toTime(f.value(7)).toString(Qt::ISODate), importe(f.value(8)),
                importe(f.value(9)), importe(f.value(10)), importe(f.value(11)),
                Db::toDate(f.value(12)).toString(Qt::ISODate), campo(f.value(13)),
                importe(f.value(14)), campo(f.value(15)), importe(f.value(16)),
                importe(f.value(17)), campo(f.value(18)), campo(f.value(19)), campo(f.value(20)),
                campo(f.value(21)) }
                       .join(u'|');
        }
        return out;
    }
};

// What the installed link queues for a posting: a charge row when there is an amount, a tips
// row when there are tips, amounts as their size with a not-positive charge turned round, the
// VAT-included copies only with that flag, and always marked for the replay.
TEST_P(CargosFront, TheInstalledLinkQueuesEachPostingForTheReplay)
{
    const QString d = QStringLiteral("2024-02-29|00:00:05|");
    struct Caso
    {
        const char *nombre;
        std::function<void(CargoFront &)> cambia;
        EstadoApunte estado;
        QStringList filas;
    } casos[] = {
        { "cargo de habitación", [](CargoFront &) {}, EstadoApunte::Apuntado,
            { "1|Comidas|1532|O'Neil 12|80571|2|" + d
                + "0.3000|0.3000|0.0000|0.0000|2024-02-29|EUR|0.0000|1|0.0000|0.0000|1|0|0|-" } },
        { "con IVA incluido y propinas",
            [](CargoFront &c) {
                c.ivaIncluido = true;
                c.tips = eur("1.05");
            },
            EstadoApunte::Apuntado,
            { "1|Comidas|1532|O'Neil 12|80571|2|" + d
                    + "0.3000|0.3000|0.0000|0.0000|2024-02-29|EUR|0.0000|1|0.3000|0.3000|1|0|0|-",
                "1|Comidas|1532|O'Neil 12|80571|2|" + d
                    + "1.0500|0.0000|0.0000|0.0000|2024-02-29|EUR|0.0000|1|1.0500|0.0000|1|0|0|"
                      "-" } },
        { "abono: importe negativo",
            [](CargoFront &c) {
                c.importe = -c.importe;
                c.tips = eur("-0.50");
            },
            EstadoApunte::Apuntado,
            { "1|Comidas|1532|O'Neil 12|80571|-2|" + d
                    + "0.3000|-0.3000|0.0000|0.0000|2024-02-29|EUR|0.0000|-1|0.0000|0.0000|1|0|0|-",
                "1|Comidas|1532|O'Neil 12|80571|-2|" + d
                    + "0.5000|0.0000|0.0000|0.0000|2024-02-29|EUR|0.0000|-1|0.0000|0.0000|1|0|0|"
                      "-" } },
        { "solo propinas, sin reserva",
            [](CargoFront &c) {
                c.importe = Importe();
                c.tips = eur("2");
                c.nombre = QStringLiteral("GARCIA~ ~");
            },
            EstadoApunte::Apuntado,
            { "1|Comidas|1532|O'Neil 12|0|-2|" + d
                + "2.0000|0.0000|0.0000|0.0000|2024-02-29|EUR|0.0000|1|0.0000|0.0000|1|0|0|-" } },
        { "nada que apuntar", [](CargoFront &c) { c.importe = Importe(); },
            EstadoApunte::NadaQueApuntar, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront;"));
        CargoFront cargo = cargoHabitacion();
        c.cambia(cargo);
        const ResultadoApunte r = hotel::CargaFront(db(), cargo);
        EXPECT_EQ(r.estado, c.estado) << r.motivo.toStdString();
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.deshaceRollback);
        EXPECT_TRUE(r.aviso.isEmpty());
        EXPECT_EQ(registro(), c.filas);
    }
}

// The queue lives in the caller's transaction: its roll-back leaves no row, its commit keeps
// them. (The charges-database mode queues a line posted on its own too, its units in the
// quantity.)
TEST_P(CargosFront, QueuedPostingsGoWithTheCallersTransaction)
{
    Param.lAdvantage = QStringLiteral("1");
    Param.lActivaconexionLobcargoBBDD = 1;
    CargoLineaFront linea;
    linea.dptoCargo = 1;
    linea.turno = QStringLiteral("Comidas");
    linea.documento = 1532;
    linea.habitacion = QStringLiteral("B-12");
    linea.unidades = 3;
    linea.precio = eur("0.10");
    {
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        EXPECT_TRUE(hotel::CargaFront(db(), cargoHabitacion()).ok());
        EXPECT_TRUE(hotel::CargaFrontMesa(db(), linea).ok());
        EXPECT_EQ(registro().size(), 2);
        t.rollback();
    }
    EXPECT_TRUE(registro().isEmpty());

    {
        Transaction t(db());
        EXPECT_TRUE(hotel::CargaFront(db(), cargoHabitacion()).ok());
        EXPECT_TRUE(hotel::CargaFrontMesa(db(), linea).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(
        filas[1].startsWith(QStringLiteral("1|Comidas|1532|B-12|0|0|2024-02-29|00:00:05|0.1000|")))
        << filas[1].toStdString();

    auto existe = ExisteCargoFront(db(), QStringLiteral("1"), 1532);
    ASSERT_TRUE(existe.ok());
    EXPECT_TRUE(*existe);
    existe = ExisteCargoFront(db(), QStringLiteral("1"), 1531);
    ASSERT_TRUE(existe.ok());
    EXPECT_FALSE(*existe);
}

// The installed link cannot write the stock files: a site that keeps them refuses the charge
// (failed, nothing written) rather than lose its records.
TEST_P(CargosFront, StockFilesFailOnTheInstalledLink)
{
    RegistroAlmacen r;
    r.dpto = 1;
    r.ticket = 1532;
    r.importe = eur("11");
    for (const ResultadoApunte &a : { hotel::CargaFrontBCF(db(), r), hotel::CargaFrontBCF2(db(), r),
             hotel::CargaFrontBLI(db(), r) }) {
        EXPECT_EQ(a.estado, EstadoApunte::Fallido);
        EXPECT_FALSE(a.ok());
        EXPECT_FALSE(a.motivo.isEmpty());
        EXPECT_EQ(a.titulo, kTituloApunteFront);
        EXPECT_EQ(a.aviso, kAvisoApunteFront);
    }
    EXPECT_TRUE(registro().isEmpty());
}

// A site's own link answers through the same calls; one that leaves the postings out fails
// them, so a charge is never let through unposted.
TEST_P(CargosFront, AnInstalledLinkAnswersThePostings)
{
    struct Rechaza : EnlaceHotel
    {
        QString AllIncHabitacion(const QVariant &, int) override { return {}; }
        QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
        QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
        ResultadoApunte CargaFront(Db &, const CargoFront &c) override
        {
            vistos << c.habitacion;
            ResultadoApunte r;
            r.estado = EstadoApunte::Rechazado;
            r.titulo = kTituloApunteFront;
            r.aviso = kAvisoApunteFront;
            r.motivo = QStringLiteral("Error cargando a Front");
            r.deshaceRollback = false;
            return r;
        }
        QStringList vistos;
    };
    auto enlace = std::make_shared<Rechaza>();
    InstalaEnlaceHotel(enlace);

    const ResultadoApunte r = hotel::CargaFront(db(), cargoHabitacion());
    EXPECT_EQ(r.estado, EstadoApunte::Rechazado);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.deshaceRollback);
    EXPECT_EQ(r.motivo, QStringLiteral("Error cargando a Front"));
    EXPECT_EQ(enlace->vistos, QStringList { QStringLiteral("O'Neil 12") });

    CargoLineaFront linea;
    linea.precio = eur("5");
    linea.unidades = 1;
    // Only the invitation of a payment row has a title of its own.
    const std::pair<ResultadoApunte, QString> sinCanal[] = {
        { hotel::CargaInvitacionFront(db(), cargoHabitacion()), kTituloApunteInvitacion },
        { hotel::CargaFrontMesa(db(), linea), kTituloApunteFront },
        { hotel::CargaInvitacionFront2(db(), linea), kTituloApunteFront },
    };
    for (const auto &[a, titulo] : sinCanal) {
        SCOPED_TRACE(titulo.toStdString());
        EXPECT_EQ(a.estado, EstadoApunte::Fallido);
        EXPECT_EQ(a.motivo, kSinConexionFrontOffice);
        EXPECT_EQ(a.titulo, titulo);
        EXPECT_EQ(a.aviso, QStringLiteral("No se ha podido efectuar el apunte en Front Office..."));
    }
    EXPECT_TRUE(registro().isEmpty());
}

// A payment that is not posted leaves one log row counted as cash, with the terminal's series,
// currency and hotel code, its values bound as they are.
TEST_P(CargosFront, ThePaymentNotPostedLeavesACashRow)
{
    CargoFront c = cargoHabitacion();
    c.habitacion = QStringLiteral("EF'1");
    c.tips = eur("0.20");
    c.formaPago = 1;
    const auto s = RegistraCargoContado(
        db(), c, QStringLiteral("T'A"), QStringLiteral("EUR"), QStringLiteral("H1"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(registro(),
        QStringList { "1|Comidas|1532|EF'1|0|2|2024-02-29|00:00:05|0.3000|0.3000|0.0000|0.0000|"
                      "2024-02-29|EUR|0.2000|-|-|-|0|0|1|1" });
    auto r = db().first(QStringLiteral(
        "SELECT MotivoAnula, Codigohot, CodFolio, Id_Folio_Item FROM OperacionesCargosFront"));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ((*r)->value(0).toString(), QStringLiteral("T'A"));
    EXPECT_EQ((*r)->value(1).toString(), QStringLiteral("H1"));
    EXPECT_EQ((*r)->value(2).toInt(), 0);
    EXPECT_EQ((*r)->value(3).toInt(), 0);
}

// A posting that reached the hotel before its close was rolled back is recorded after the
// roll-back; the next close of that table finds the identical posting (row, method, room,
// amount) and only that.
TEST_P(CargosFront, ADeliveredPostingIsFoundByTheNextClose)
{
    const QString mesa = QStringLiteral("B-12");
    {
        Transaction t(db());
        EXPECT_TRUE(hotel::CargaFront(db(), cargoHabitacion()).ok());
        t.rollback();
    }
    ASSERT_TRUE(RegistraApunteEntregado(db(), cargoHabitacion(), mesa, 0).ok());

    struct Caso
    {
        const char *nombre;
        std::function<void(CargoFront &, QString &, int &)> cambia;
        bool hecho;
    } casos[] = {
        { "idéntico", [](CargoFront &, QString &, int &) {}, true },
        { "otro importe", [](CargoFront &c, QString &, int &) { c.importe = eur("0.31"); }, false },
        { "otra forma de pago", [](CargoFront &c, QString &, int &) { c.formaPago = 1; }, false },
        { "otra habitación", [](CargoFront &c, QString &, int &) { c.habitacion = "12"; }, false },
        { "otra fila", [](CargoFront &, QString &, int &f) { f = 1; }, false },
        { "otra mesa", [](CargoFront &, QString &m, int &) { m = "12"; }, false },
        { "otro departamento", [](CargoFront &c, QString &, int &) { c.dpto = 2; }, false },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        CargoFront cargo = cargoHabitacion();
        QString m = mesa;
        int fila = 0;
        c.cambia(cargo, m, fila);
        auto r = ApunteYaEntregado(db(), cargo, m, fila);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.hecho);
    }
    // It is no queued posting: the replay leaves it alone.
    auto n = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE ProcesarSQL = 1"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toInt(), 0);
}

KUZ_INSTANTIATE_DB_TEST(CargosFront);

} // namespace
