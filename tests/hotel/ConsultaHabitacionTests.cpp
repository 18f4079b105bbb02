// The room answer of each room source, the bill facts and the room's detail, read from a room
// file written by the test, the room cache and the hotel database's stand-ins.
#include "HabitacionesFixture.h"

#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using kuz::test::RegistroLobHabit;

namespace {

const char *kSinConexion = "No hay Conexión con Front...";
const char *kInexistente = "Habitación Inexistente...";
const char *kLibre = "Habitación Libre...";
const char *kLibreOInexistente = "Habitación Libre o Inexistente";

class ConsultaHabitacion : public test::HabitacionesTest
{
protected:
    // The same rooms in every source: 807 Luis Gil (4711), 808 free, 809 occupied without a
    // reservation, 810 occupied with an alert; in the hotel database 807's first folio is
    // Luis Gil's, 809's names only its occupant, and 808 has only an 'I' folio.
    void rooms(const QString &sinCampo = {})
    {
        RegistroLobHabit borrada;
        borrada.habitacion = QStringLiteral("807");
        borrada.nombre1 = QStringLiteral("Borrado");
        borrada.reserva = 1;
        borrada.borrado = true;
        RegistroLobHabit luis;
        luis.habitacion = QStringLiteral("807");
        luis.nombre1 = QStringLiteral("  Luis Gil");
        luis.reserva = 4711;
        RegistroLobHabit libre;
        libre.habitacion = QStringLiteral("808");
        libre.estado = QStringLiteral("L");
        libre.nombre1 = QStringLiteral("Nadie");
        libre.reserva = 12;
        RegistroLobHabit sinReserva;
        sinReserva.habitacion = QStringLiteral("809");
        sinReserva.nombre1 = QStringLiteral("Ana Ruiz");
        RegistroLobHabit alerta;
        alerta.habitacion = QStringLiteral("810");
        alerta.nombre1 = QStringLiteral("Eva Sanz");
        alerta.reserva = 55;
        alerta.alerta = QStringLiteral("Cliente VIP");
        fichero({ borrada, luis, libre, sinReserva, alerta }, sinCampo);

        cache(QStringLiteral("807"), QStringLiteral("O"), QStringLiteral(" Luis Gil "), 4711);
        cache(QStringLiteral("808"), QStringLiteral("L"), QStringLiteral("Nadie"), 12);
        cache(QStringLiteral("809"), QStringLiteral("O"), QStringLiteral("Ana Ruiz"), 0);
        cache(QStringLiteral("810"), QStringLiteral("O"), QStringLiteral("Eva Sanz"), 55,
            QStringLiteral("Cliente VIP"));

        folio(QStringLiteral("807"), QStringLiteral("I"), 1, QStringLiteral("Anulado"));
        folio(QStringLiteral("807"), QStringLiteral("A"), 3, QStringLiteral("Otro"));
        folio(QStringLiteral("807"), QStringLiteral("A"), 2, QStringLiteral("Luis Gil"));
        folio(QStringLiteral("808"), QStringLiteral("I"), 1, QStringLiteral("Anulado"));
        folio(QStringLiteral("809"), QStringLiteral("A"), 1, QString(), QStringLiteral("Ana"));
    }
};

TEST_P(ConsultaHabitacion, EverySourceAnswersEveryKindOfRoom)
{
    using F = Fuente;
    struct Caso
    {
        const char *nombre;
        F fuente;
        const char *habitacion;
        const char *respuesta;
        const char *aviso; // "" none
    };
    const char *alerta = "ALERTA MENSAJE: Cliente VIP";
    // No cloud service answers here: the refresh tells so and the cache it kept answers.
    const char *sinNube
        = "Error conexión: No hay conexión con PMS, los datos pueden no estar actualizados";
    const std::vector<Caso> casos {
        { "occupied", F::Cache, "807", "Luis Gil (4711)", "" },
        { "occupied", F::Nube, "807", "Luis Gil (4711)", sinNube },
        { "occupied", F::OleDb, "807", "Luis Gil (4711)", "" },
        { "occupied", F::DBase, "807", "Luis Gil (4711)", "" },
        { "free", F::Cache, "808", kLibre, "" },
        { "free", F::OleDb, "808", kLibre, "" },
        { "free", F::DBase, "808", kLibre, "" },
        { "missing", F::Cache, "999", kInexistente, "" },
        { "missing", F::Nube, "999", kInexistente, sinNube },
        { "missing", F::OleDb, "999", kInexistente, "" },
        { "missing", F::DBase, "999", kInexistente, "" },
        { "reservation 0", F::Cache, "809", "Ana Ruiz (0)", "" },
        { "reservation 0", F::OleDb, "809", kLibre, "" },
        { "reservation 0", F::DBase, "809", kLibre, "" },
        { "blanks", F::Cache, " 807 ", kInexistente, "" },
        { "blanks", F::Nube, " 807 ", "Luis Gil (4711)", sinNube },
        { "blanks", F::OleDb, " 807 ", kInexistente, "" },
        { "blanks", F::DBase, " 807 ", "Luis Gil (4711)", "" },
        { "alert", F::Cache, "810", "Eva Sanz (55)", alerta },
        { "alert only from the cache", F::OleDb, "810", "Eva Sanz (55)", "" },
        { "quote", F::Cache, "80'7", kInexistente, "" },
        { "quote", F::OleDb, "80'7", kInexistente, "" },
        { "25 characters", F::Cache, "8070000000000000000000000", kInexistente, "" },
        { "empty", F::OleDb, "", kInexistente, "" },
    };
    rooms();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " / " + std::to_string(int(c.fuente)));
        usa(c.fuente);
        avisos.clear();
        const auto r = hotel::ConsultaHabitacion(QString::fromUtf8(c.habitacion), 1);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->toStdString(), c.respuesta);
        EXPECT_EQ(avisos.join(u'\n').toStdString(), c.aviso);
        const bool guest = std::string(c.respuesta).find(" (") != std::string::npos;
        EXPECT_EQ(hotel::EsAvisoConsultaHabitacion(*r), !guest);
    }
}

TEST_P(ConsultaHabitacion, TheHotelDatabaseNamesTheFirstFolio)
{
    rooms();
    usa(Fuente::HotelSQL);
    if (!isPostgres()) {
        // The hotel's objects live in PostgreSQL only: the lookup says so and fails.
        EXPECT_EQ(hotel::ConsultaHabitacion(QStringLiteral("807"), 1).value().toStdString(),
            kSinConexion);
        EXPECT_EQ(avisos.join(u'\n').toStdString(),
            "Error Conexión ADS: La conexión SQL con el hotel necesita PostgreSQL");
        return;
    }
    struct Caso
    {
        const char *habitacion;
        const char *respuesta;
    };
    for (const Caso &c : std::vector<Caso> { { "807", "Luis Gil" }, { "809", "Ana" },
             { "808", kLibreOInexistente }, { "999", kLibreOInexistente },
             { " 807 ", kLibreOInexistente }, { "80'7", kLibreOInexistente }, { "", "" } }) {
        const auto r = hotel::ConsultaHabitacion(QString::fromUtf8(c.habitacion), 1);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->toStdString(), c.respuesta) << c.habitacion;
        EXPECT_EQ(hotel::EsAvisoConsultaHabitacion(*r), *c.respuesta != 0 && c.respuesta[0] == 'H')
            << c.habitacion;
    }
    // An empty room asks nothing; the others asked with the hotel code and the room as typed.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM dbo.llamadas WHERE funcion = "
                                    "'fn_tabla_lista_folio' AND args->>'pCODIGOHOT' = '1' "
                                    "AND args->>'pCODFOLIO' = ''")),
        6);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // A diversion asks the diverted hotel, on the external server through the _externo twin.
    folio(QStringLiteral("807"), QStringLiteral("A"), 1, QStringLiteral("Fuera"), {}, {}, 0,
        QStringLiteral("7"), true);
    folio(QStringLiteral("807"), QStringLiteral("A"), 1, QStringLiteral("Dentro"), {}, {}, 0,
        QStringLiteral("7"), false);
    DesvioPMS = true;
    CodHotelDesvioPMS = QStringLiteral("7");
    EXPECT_EQ(hotel::ConsultaHabitacion(QStringLiteral("807"), 1).value().toStdString(), "Dentro");
    terminal::DesvioServerPMS = true;
    EXPECT_EQ(hotel::ConsultaHabitacion(QStringLiteral("807"), 1).value().toStdString(), "Fuera");
}

TEST_P(ConsultaHabitacion, AFaultOfTheSourceIsToldAndAnswersNoConnection)
{
    struct Caso
    {
        const char *nombre;
        Fuente fuente;
        const char *respuesta;
        const char *aviso;
    };
    const char *red = "Error Conexión ADS: Compruebe la Unidad de Red, No hay conexión con el "
                      "Servidor.";
    const char *campo = "Error Base de Datos: Falta campo en la base de datos";
    const std::vector<Caso> casos {
        { "missing field", Fuente::OleDb, kSinConexion, campo },
        { "missing field", Fuente::DBase, kSinConexion, campo },
        { "unreachable folder", Fuente::OleDb, kSinConexion, red },
        { "unreachable folder", Fuente::DBase, "No hay Conexión con Front Office...", "" },
        { "no reservation in the cache", Fuente::Cache, kSinConexion, red },
    };
    rooms(QStringLiteral("NOMBRE1"));
    cache(QStringLiteral("811"), QStringLiteral("O"), QStringLiteral("Sin Reserva"), QVariant());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        usa(c.fuente);
        avisos.clear();
        const QString antes = cFrontInput;
        if (std::string(c.nombre) == "unreachable folder")
            cFrontInput = QStringLiteral("C:\\NOHAY\\LOBHABIT.DBF");
        const QString habitacion
            = c.fuente == Fuente::Cache ? QStringLiteral("811") : QStringLiteral("807");
        const auto r = hotel::ConsultaHabitacion(habitacion, 1);
        cFrontInput = antes;
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->toStdString(), c.respuesta);
        EXPECT_EQ(avisos.join(u'\n').toStdString(), c.aviso);
    }
}

TEST_P(ConsultaHabitacion, BillFacts)
{
    RegistroLobHabit siete;
    siete.habitacion = QStringLiteral("7");
    siete.nombre1 = QStringLiteral(" Ana Ruiz ");
    siete.reserva = 507;
    siete.idioma = QStringLiteral("2 ");
    siete.allinc = QStringLiteral("S");
    RegistroLobHabit largo;
    largo.habitacion = QStringLiteral("2050");
    largo.reserva = 9;
    largo.allinc = QStringLiteral("S");
    RegistroLobHabit sinReserva;
    sinReserva.habitacion = QStringLiteral("12");
    sinReserva.nombre1 = QStringLiteral("Eva");
    sinReserva.allinc = QStringLiteral("S");
    RegistroLobHabit comilla;
    comilla.habitacion = QStringLiteral("8'0");
    comilla.reserva = 3;
    comilla.allinc = QStringLiteral("S");
    fichero({ siete, largo, sinReserva, comilla });
    cache(QStringLiteral("7"), QStringLiteral("O"), QStringLiteral(" Ana Ruiz "), 507);
    cache(QStringLiteral("12"), QStringLiteral("O"), QStringLiteral("Eva"), 0);

    usa(Fuente::OleDb);
    EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("7"), 1).toStdString(), "Ana Ruiz");
    EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("12"), 1).toStdString(), "Eva");
    EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("99"), 1).toStdString(), "");
    EXPECT_EQ(hotel::IdiomaHabitacion(QStringLiteral("7"), 1).toStdString(), "2");
    EXPECT_EQ(hotel::IdiomaHabitacion(QStringLiteral("12"), 1).toStdString(), "");
    // The flag compares the room fitted to 4 characters, in code: a quote is only a room.
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("7"), 1).toStdString(), "S");
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("20501"), 1).toStdString(), "S");
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("12"), 1).toStdString(), "");
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("8'0"), 1).toStdString(), "S");
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("' OR ''='"), 1).toStdString(), "");

    usa(Fuente::Cache);
    EXPECT_EQ(
        hotel::NombreHuespedHabitacion(QStringLiteral("7"), 1).toStdString(), "Ana Ruiz (507)");
    EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("12"), 1).toStdString(), kLibre);
    EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("99"), 1).toStdString(), kInexistente);
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("7"), 1).toStdString(), "S");

    Param.lAdvantage = QStringLiteral("0");
    EXPECT_EQ(hotel::AllIncHabitacion(QStringLiteral("7"), 1).toStdString(), "");

    usa(Fuente::HotelSQL);
    EXPECT_EQ(hotel::IdiomaHabitacion(QStringLiteral("7"), 1).toStdString(), "");
    if (isPostgres()) {
        folio(QStringLiteral("7"), QStringLiteral("A"), 1, QString(), QStringLiteral("Ocupa"));
        DesvioPMS = true; // the bill still names the terminal's own hotel's guest
        CodHotelDesvioPMS = QStringLiteral("7");
        EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("7"), 1).toStdString(), "Ocupa");
        EXPECT_EQ(hotel::NombreHuespedHabitacion(QStringLiteral("8"), 1).toStdString(),
            kLibreOInexistente);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

TEST_P(ConsultaHabitacion, TheDetailOfAnOccupiedRoom)
{
    RegistroLobHabit a;
    a.habitacion = QStringLiteral("807");
    a.reserva = 1;
    a.saldo = -120.5;
    a.servicios1 = QStringLiteral("MP");
    a.servicios2 = QStringLiteral("AD");
    a.pax1 = 2;
    a.pax2 = 1;
    a.entrada = QDate(2026, 12, 31);
    a.salida = QDate(2027, 1, 2);
    a.nombre3 = QStringLiteral("Eva");
    RegistroLobHabit b = a;
    b.habitacion = QStringLiteral("808");
    b.servicios1.clear();
    b.servicios3 = QStringLiteral("PC");
    b.pax2 = QVariant();
    b.nombre2 = QStringLiteral("Ana");
    b.nombre3.clear();
    RegistroLobHabit libre = a;
    libre.habitacion = QStringLiteral("809");
    libre.estado = QStringLiteral("L");
    fichero({ a, b, libre });
    usa(Fuente::OleDb);

    struct Caso
    {
        const char *habitacion;
        int fianza;
        bool cambia;
        const char *texto;
    };
    const std::vector<Caso> casos {
        { "807", 0, true,
            "\r\nPensión Contratada: MP / AD    Nº Personas = 3\r\nEntrada:31/12/2026  "
            "Salida:02/01/2027\r\nHuesped3:Eva" },
        { "807", 1, true,
            "Saldo Fianza : -120,5\r\nPensión Contratada: MP / AD    Nº Personas = 3\r\n"
            "Entrada:31/12/2026  Salida:02/01/2027\r\nHuesped3:Eva" },
        { "808", 0, true,
            "\r\nPensión Contratada:  / PC    Nº Personas = \r\nEntrada:31/12/2026  "
            "Salida:02/01/2027\r\nHuesped2:Ana" },
        { "809", 0, false, "" },
        { "999", 0, true, "" },
        { "", 0, true, "" },
    };
    for (const Caso &c : casos) {
        Param.lConsultaSaldoFianza = c.fianza;
        const auto r = hotel::MuestraDetalleHabitacion(QString::fromUtf8(c.habitacion), 1);
        EXPECT_EQ(r.ok(), c.cambia) << c.habitacion;
        if (r.ok()) {
            EXPECT_EQ(r->toStdString(), c.texto) << c.habitacion;
        }
    }
    // The hotel database link keeps the box's text; an unreachable folder is told once.
    lActivaConexionFrontSQL = true;
    EXPECT_FALSE(hotel::MuestraDetalleHabitacion(QStringLiteral("807"), 1).ok());
    lActivaConexionFrontSQL = false;
    EXPECT_TRUE(avisos.isEmpty());
    cFrontInput = QStringLiteral("C:\\NOHAY\\LOBHABIT.DBF");
    EXPECT_EQ(hotel::MuestraDetalleHabitacion(QStringLiteral("807"), 1).value().toStdString(), "");
    EXPECT_EQ(avisos.join(u'\n').toStdString(),
        "Error Consultando Pensiones: Error conexión. La Unidad de red no existe.");
}

// The demo site's rooms live in its room cache.
TEST_P(ConsultaHabitacion, TheDemoSiteReadsItsRoomCache)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    ASSERT_EQ(Param.lActivaconexionLobhabitBBDD, 1);
    EXPECT_EQ(hotel::ConsultaHabitacion(QStringLiteral("807"), 1).value().toStdString(),
        "Luis Gil (807)");
    EXPECT_EQ(
        hotel::NombreHuespedHabitacion(QStringLiteral("808"), 1).toStdString(), "Eva Sanz (808)");
    EXPECT_EQ(
        hotel::ConsultaHabitacion(QStringLiteral("809"), 1).value().toStdString(), kInexistente);
    EXPECT_EQ(hotel::SaldoFianzaHabitacion(QStringLiteral("807")).value(),
        platform::Importe::fromUnits(50 * platform::Importe::kEscala));
    EXPECT_EQ(hotel::SaldoFianzaHabitacion(QStringLiteral("808")).value(), platform::Importe());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Creditos")), 0);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ConsultaHabitacion);
