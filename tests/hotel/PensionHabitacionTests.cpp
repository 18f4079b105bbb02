// The board booked for a room, read from the front office's room table.
#include "hotel/PensionHabitacion.h"

#include "HabitacionesFixture.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::hotel;
using kuz::test::RegistroLobHabit;

namespace {

// A test sets up rows with ocupada, writes them through the base fixture's fichero and compares
// what lee returns. The messages raised on the way collect in avisos.
class PensionHabitacionTest : public test::HabitacionesTest
{
protected:
    // Gives a row with a guest, a reservation and both dates but no service, so each test sets
    // only the fields it is about.
    static RegistroLobHabit ocupada(const char *habitacion)
    {
        RegistroLobHabit r;
        r.habitacion = QString::fromLatin1(habitacion);
        r.nombre1 = QStringLiteral("Ana Ruiz");
        r.reserva = 4711;
        // An invalid QVariant means no count, which differs from zero: room 104 has a count of 0
        // and shows "AD = 0", while room 103 has the service AD without a count and shows nothing
        // for it.
        r.pax1 = QVariant();
        r.pax2 = QVariant();
        r.pax3 = QVariant();
        // Day 28 cannot be read as a month, so a swapped day and month would show in the expected
        // text; 01/03 also pins the leading zeros.
        r.entrada = QDate(2024, 2, 28);
        r.salida = QDate(2024, 3, 1);
        return r;
    }

    // Folds the action and the text into one string, so a table of cases can hold either. The
    // bracketed words mark the two actions that carry no text to compare.
    std::string lee(const char *habitacion)
    {
        const PensionHabitacion p = LeePensionHabitacion(QString::fromLatin1(habitacion));
        switch (p.accion) {
        case PensionHabitacion::Accion::Vacia:
            return "(vacía)";
        case PensionHabitacion::Accion::Deja:
            return "(deja)";
        case PensionHabitacion::Accion::Muestra:
            return p.texto.toStdString();
        }
        // Reached only if accion holds none of the three values; the empty string then matches no
        // expected text.
        return {};
    }
};

TEST_P(PensionHabitacionTest, AnOccupiedRoomShowsItsServicesDatesAndGuests)
{
    auto uno = ocupada("101");
    uno.servicios1 = QStringLiteral("MP");
    uno.pax1 = 2;
    auto tres = ocupada("102");
    tres.servicios1 = QStringLiteral("PC");
    tres.pax1 = 2;
    // The second and third services follow one another without a separator, hence "AD = 1SA = 3"
    // below.
    tres.servicios2 = QStringLiteral("AD");
    tres.pax2 = 1;
    tres.servicios3 = QStringLiteral("SA");
    tres.pax3 = 3;
    tres.nombre2 = QStringLiteral("Luis Gil");
    tres.nombre3 = QStringLiteral("Eva Sanz");
    // Persons without a service, a service without persons: neither counts.
    auto ninguno = ocupada("103");
    ninguno.pax1 = 2;
    ninguno.servicios2 = QStringLiteral("AD");
    ninguno.nombre3 = QStringLiteral("Eva Sanz");
    // Only the second service: its line has no heading.
    auto segundo = ocupada("104");
    segundo.servicios2 = QStringLiteral("AD");
    segundo.pax2 = 0;
    // A null date leaves its label in place with nothing after it.
    segundo.entrada = QDate();
    // The row has a service and a count, so only its state "L" can account for the expected
    // "(deja)".
    auto libre = ocupada("105");
    libre.estado = QStringLiteral("L");
    libre.servicios1 = QStringLiteral("MP");
    libre.pax1 = 2;
    fichero({ uno, tres, ninguno, segundo, libre });

    const struct
    {
        const char *habitacion, *texto;
    } casos[] = {
        { "101",
            "Pensión Contratada: MP    Nº Personas = 2\r\n"
            "Entrada:28/02/2024  Salida:01/03/2024" },
        { "102",
            "Pensión Contratada: PC    Nº Personas = 2   AD = 1SA = 3\r\n"
            "Entrada:28/02/2024  Salida:01/03/2024\r\nHuesped2:Luis Gil\r\nHuesped3:Eva Sanz" },
        { "103", "\r\nEntrada:28/02/2024  Salida:01/03/2024\r\nHuesped3:Eva Sanz" },
        { "104", "   AD = 0\r\nEntrada:  Salida:01/03/2024" },
        { "105", "(deja)" },
        { "999", "(vacía)" },
        { "", "(vacía)" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(lee(c.habitacion), c.texto) << c.habitacion;
    // A room that is not in the table, or an empty room number, empties the board without any
    // message.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The table is LobHabit of the folder cFrontInput lies in, whatever file cFrontInput names.
TEST_P(PensionHabitacionTest, TheTableIsFoundInTheFolderOfTheFrontOfficeFile)
{
    auto r = ocupada("101");
    r.servicios1 = QStringLiteral("MP");
    r.pax1 = 2;
    fichero({ r });
    for (const char *ruta : { "C:\\HOTEL\\CARGOS.TXT", "C:\\HOTEL\\X" }) {
        cFrontInput = QString::fromLatin1(ruta);
        EXPECT_EQ(lee("101").rfind("Pensión Contratada: MP", 0), 0u) << ruta;
    }
    EXPECT_EQ(CarpetaDBaseHotel().toStdString(), "C:\\HOTEL\\");
    // The trailing backslash does not make HOY the folder: the last part is dropped like a file
    // name, which leaves C:\HOTEL\.
    cFrontInput = QStringLiteral("C:\\HOTEL\\HOY\\");
    EXPECT_EQ(CarpetaDBaseHotel().toStdString(), "C:\\HOTEL\\");
}

// A table out of reach, or without a field the board reads: one box, and an empty board.
TEST_P(PensionHabitacionTest, ATableOutOfReachOrWithoutAFieldIsToldAndEmptiesTheBoard)
{
    auto r = ocupada("101");
    r.servicios1 = QStringLiteral("MP");
    r.pax1 = 2;
    const QString fuera = QStringLiteral(
        "Error Consultando Pensiones: Error conexión. La Unidad de red no existe.");
    const struct
    {
        const char *frontInput;
        const char *sinCampo;
        // False leaves the folder without a table, which must give the same message as a folder
        // that does not exist.
        bool escribe;
        QString aviso;
    } casos[] = {
        { "C:\\NOHAY\\LOBHABIT.DBF", "", true, fuera },
        { "C:\\HOTEL\\LOBHABIT.DBF", "", false, fuera }, // the folder without the table
        { "", "", true, fuera },
        { "C:\\HOTEL\\LOBHABIT.DBF", "PAX2", true,
            QStringLiteral("Error Consultando Pensiones: Falta campo en la base de datos: PAX2") },
        { "C:\\HOTEL\\LOBHABIT.DBF", "SALIDA", true,
            QStringLiteral(
                "Error Consultando Pensiones: Falta campo en la base de datos: SALIDA") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.frontInput) + " " + c.sinCampo);
        // The folder is shared by the cases, so a table left from the previous one would be found
        // by the case that writes none. The path is a plain concatenation, so carpeta must end in
        // a separator.
        for (const QString &f : QDir(carpeta).entryList(QDir::Files))
            QFile::remove(carpeta + f);
        if (c.escribe)
            fichero({ r }, QString::fromLatin1(c.sinCampo));
        cFrontInput = QString::fromLatin1(c.frontInput);
        avisos.clear();
        EXPECT_EQ(lee("101"), "(vacía)");
        // Comparing the whole list also catches a second message for the same failure.
        EXPECT_EQ(avisos, QStringList { c.aviso });
    }
}

// TEST_P bodies run only for an instantiated suite, so this line must stay for the tests above to
// run.
KUZ_INSTANTIATE_DB_TEST(PensionHabitacionTest);

} // namespace
