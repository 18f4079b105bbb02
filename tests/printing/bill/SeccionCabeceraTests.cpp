// The bill's header byte for byte: initialisation and logo, the header block of the screen's
// department, the document line of each kind, the table line forms and the guest's line.
#include "printing/bill/SeccionCabecera.h"

#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;
using kuz::test::operator""_b;

namespace {

using test::lineas;

// A hotel that knows one guest in every room.
class HotelDePrueba : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        preguntas << QStringLiteral("%1/%2").arg(habitacion.toString()).arg(dpto);
        return QStringLiteral("Müller, Hans");
    }
    QString IdiomaHabitacion(const QVariant &, int) override { return QStringLiteral("DE"); }
    QStringList preguntas;
};

const QByteArray kFecha = "29-03-2026 / 00:05";

class SeccionCabeceraTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::apagaInterruptoresCabecera(); // as the terminal's load leaves them
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, DetalleCabeceraTicket) "
            "VALUES (1, 'Restaurante', 0), (2, 'Bar', 1);"
            "INSERT INTO Configuracion (LinDetalleTicket0) VALUES ('Bar Demo');"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (3, 'Íñigo Ruiz');"));
        // The small hours of the day the clocks go forward in Madrid.
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 5, 59)));
        Param.lLaser = QStringLiteral("0");
    }

    // A bill of table 12 in department 1, ticket 41 or delivery note 7, waiter 3, 4 covers.
    static Preticket bill()
    {
        Preticket p;
        p.nDpto = 1;
        p.venta.codDpto = 1;
        p.cCodMesa = QStringLiteral("12");
        p.nCodCamarero = 3;
        p.comensales = 4;
        p.nNumeroTiquet = 41;
        return p;
    }

    // The table's rows as the bill reads them, one line charged to `habitacion`.
    LineasPreticket filas(const QVariant &habitacion, const QVariant &nom0)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Camarero, "
                           "TipoCargo, Comensales, Habitacion, Nom0) VALUES (1, '12', 1, 1, 10, "
                           "1, 2.5, 'Pendiente', 41, 0, 3, 0, 4, ?, ?)"),
            { habitacion, nom0 });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = QStringLiteral("12");
        auto l = LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok());
        return l.ok() ? *l : LineasPreticket();
    }
};

// One document line per kind, the first whose condition holds.
TEST_P(SeccionCabeceraTest, DocumentLineCases)
{
    const QByteArray mesa = "Mesa      :   12         " + kFecha;
    struct Caso
    {
        const char *nombre;
        bool staging, albaran;
        const char *conNombre, *h5000;
        int numeroAlbaran;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "1 albarán desde la copia", true, true, "1", "0", 7,
            lineas({ "Albaran   :         7", mesa }) },
        { "2 factura con nombre", true, false, "1", "0", 0,
            lineas({ "Factura   :        41    Camarero: \xd6\xa4igo Ru  Pax:    4"_b, mesa }) },
        { "3 factura", true, false, "0", "0", 0,
            lineas({ "Factura   :        41    Camarero:    3  Pax:    4", mesa }) },
        { "4 albarán con nombre", false, true, "1", "0", 7,
            lineas({ "Albaran:         7    Pax  :    4   Camarero: \xd6\xa4igo Ru"_b, mesa }) },
        { "5 albarán", false, true, "0", "0", 7,
            lineas({ "Albaran:         7    Pax  :    4", mesa }) },
        { "5 albarán sin número", false, true, "0", "0", 0,
            lineas({ "Albaran:         0    Pax  :    4", mesa }) },
        { "6 lImpH5000 con el código, no el nombre", false, false, "1", "1", 0,
            lineas({ "     Tiquet    :        41", "     Mesa      :   12         " + kFecha,
                "     Camarero  :    3       Pax  :    4" }) },
        { "7 tiquet con nombre", false, false, "1", "0", 0,
            lineas({ "Tiquet    :        41  Camarero: \xd6\xa4igo Ru  Pax:    4"_b, mesa }) },
        { "8 tiquet", false, false, "0", "0", 0,
            lineas({ "Tiquet    :        41  Camarero:   3  Pax:    4", mesa }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lImprimeNomCamareroTicket = QString::fromLatin1(c.conNombre);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Preticket p = bill();
        p.staging = c.staging;
        p.albaran = c.albaran;
        p.nAlbaran = c.numeroAlbaran;
        if (c.albaran)
            p.nNumeroTiquet = 0;
        ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// The bill's header fields go out in the printer's code page (CP850 here), as its dish names
// do: the waiter's name, a typed customer, the profile's header lines.
TEST_P(SeccionCabeceraTest, PrintCodePageOfHeaderFields)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(Preticket &)> prepara;
        QByteArray linea;
    };
    const Caso casos[] = {
        { "the waiter's name",
            [](Preticket &p) {
                Param.lImprimeNomCamareroTicket = QStringLiteral("1");
                p.staging = true;
            },
            "Factura   :        41    Camarero: \xd6\xa4igo Ru  Pax:    4"_b },
        { "a typed customer",
            [](Preticket &p) {
                p.venta.datosCliente = true;
                p.datosCliente.nombre = QStringLiteral("Peña Íñiguez");
            },
            "Emp/Nom.: Pe\xa4"
            "a \xd6\xa4iguez"_b
                + QByteArray(18, ' ') },
        { "a header line of the profile",
            [](Preticket &) { Perfil.cImpCabecera2 = QStringLiteral("Cafetería"); },
            "Cafeter\xa1"
            "a"_b },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lImprimeNomCamareroTicket = QStringLiteral("0");
        Perfil.cImpCabecera2.clear();
        Preticket p = bill();
        c.prepara(p);
        ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
        const QList<QByteArray> lineas = p.trabajo.bytes().split('\n');
        EXPECT_TRUE(lineas.contains(c.linea + '\r')) << c.linea.toHex(' ').toStdString() << "\nin\n"
                                                     << lineas.join('\n').toHex(' ').toStdString();
    }
    Perfil.cImpCabecera2.clear();
}

// Only the labels the bill translates change language: the invoice line translates its waiter
// label, the ticket line only its first one.
TEST_P(SeccionCabeceraTest, TranslatedLabels)
{
    sql(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma2) VALUES ('Tiquet    : ', "
                       "'Ticket    : '), ('Factura   : ', 'Invoice   : '), ('Camarero: ', "
                       "'Waiter:   '), ('Mesa      : ', 'Table     : ');"));
    lIdiomaActual = 2;
    Preticket factura = bill();
    factura.staging = true;
    ASSERT_TRUE(EscribeCabeceraPreticket(factura).ok());
    EXPECT_EQ(factura.trabajo.bytes(),
        lineas({ "Invoice   :        41    Waiter:      3  Pax:    4",
            "Table     :   12         " + kFecha }));

    Preticket tiquet = bill();
    ASSERT_TRUE(EscribeCabeceraPreticket(tiquet).ok());
    EXPECT_EQ(tiquet.trabajo.bytes(),
        lineas({ "Ticket    :        41  Camarero:   3  Pax:    4",
            "Table     :   12         " + kFecha }));
}

// A five-character table code prints its first four; enlarged, it returns to normal print
// before the date.
TEST_P(SeccionCabeceraTest, TableLineForms)
{
    Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    struct Caso
    {
        const char *nombre;
        const char *amplia, *h5000;
        QByteArray esperado; // the lines after the document line
    };
    const Caso casos[] = {
        { "normal", "0", "0", lineas({ "Mesa      : T123         " + kFecha }) },
        { "ampliada", "1", "0",
            lineas({ "Mesa      : \x1B!!T123         \x1B!\x01" + kFecha + "\x1B!\x01" }) },
        { "lImpH5000 antes que ampliada", "1", "1",
            lineas({ "     Mesa      : T123         " + kFecha,
                "     Camarero  :    3       Pax  :    4" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Preticket p = bill();
        p.cCodMesa = QStringLiteral("T1234");
        ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
        const QByteArray &b = p.trabajo.bytes();
        EXPECT_EQ(b.mid(b.indexOf("\r\n") + 2), c.esperado);
    }
}

// The profile's initialisation and logo open the bill; a blank initialisation prints nothing
// and a logo that does not decode stops the section.
TEST_P(SeccionCabeceraTest, InitialisationAndLogo)
{
    Perfil.cImpInicializar = QStringLiteral("\x1B@ ");
    Perfil.cImpLogo = QStringLiteral("28 112 1 0");
    Param.lImprimeLogo = QStringLiteral("1");
    Preticket p = bill();
    ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
    EXPECT_TRUE(p.trabajo.bytes().startsWith(
        lineas({ "\x1B@ ", QByteArray("\x1Cp\x01\x00", 4), "Tiquet    :" }).chopped(2)));

    Perfil.cImpInicializar = QStringLiteral("   ");
    Param.lImprimeLogo = QStringLiteral("0");
    Preticket sinNada = bill();
    ASSERT_TRUE(EscribeCabeceraPreticket(sinNada).ok());
    EXPECT_TRUE(sinNada.trabajo.bytes().startsWith("Tiquet    :"));

    Perfil.cImpLogo = QStringLiteral("28  112");
    Param.lImprimeLogo = QStringLiteral("1");
    Preticket malo = bill();
    EXPECT_FALSE(EscribeCabeceraPreticket(malo).ok());
}

// The header block takes the screen's department and the typed customer.
TEST_P(SeccionCabeceraTest, HeaderBlockOfTheScreen)
{
    Preticket p = bill();
    p.venta.codDpto = 2; // the screen shows the bar; the table is the restaurant's
    p.venta.datosCliente = true;
    p.datosCliente.nombre = QStringLiteral(" Ana ");
    ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
    const QByteArray regla52(52, char(0xC4));
    const QByteArray regla35(35, char(0xC4));
    EXPECT_EQ(p.trabajo.bytes(),
        lineas({ regla52, QByteArray("Bar Demo", 9), " ", " ", " ", " ", " ", regla52, regla35,
            "Emp/Nom.: Ana                           ", regla35,
            "Tiquet    :        41  Camarero:   3  Pax:    4",
            "Mesa      :   12         " + kFecha }));
    EXPECT_EQ(p.datosCliente.nombre, QStringLiteral("Ana"));
    EXPECT_TRUE(p.venta.datosCliente);
}

// The room's guest: from the hotel link, or from the line under the SQL link; no line for an
// empty name.
TEST_P(SeccionCabeceraTest, GuestLine)
{
    auto hotel = std::make_shared<HotelDePrueba>();
    const QByteArray mesa = "Mesa      :   12         " + kFecha;
    struct Caso
    {
        const char *nombre;
        bool instalado, sql;
        const char *h5000;
        QVariant habitacion, nom0;
        QByteArray ultima; // the bill's last line
        const char *huesped, *idioma;
    };
    const QVariant nulo(QMetaType(QMetaType::QString));
    const Caso casos[] = {
        { "enlace sin hotel", false, false, "0", QStringLiteral("101"), nulo, mesa, "", "" },
        { "enlace del hotel", true, false, "0", QStringLiteral("101"), nulo,
            TrabajoTexto().oem(QStringLiteral("Hab: 101 - Müller, Hans")), "Müller, Hans", "DE" },
        { "sin habitación no se pregunta", true, false, "0", nulo, nulo, mesa, "", "" },
        { "enlace SQL: Nom0, sin idioma", true, true, "0", QStringLiteral("101"),
            QStringLiteral("García"), TrabajoTexto().oem(QStringLiteral("Hab: 101 - García")),
            "García", "" },
        { "enlace SQL con Nom0 nulo", true, true, "0", QStringLiteral("101"), nulo, mesa, "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        hotel->preguntas.clear();
        hotel::InstalaEnlaceHotel(c.instalado ? hotel : nullptr);
        lActivaConexionFrontSQL = c.sql;
        Preticket p = bill();
        p.lineas = filas(c.habitacion, c.nom0);
        ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
        const QList<QByteArray> l = p.trabajo.bytes().split('\n');
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[l.size() - 2], c.ultima + '\r');
        EXPECT_EQ(p.cNombreHuesped, QString::fromUtf8(c.huesped));
        EXPECT_EQ(p.cIdiomaHuesped, QString::fromUtf8(c.idioma));
    }
    EXPECT_EQ(hotel->preguntas, QStringList()); // the SQL link asks no one

    // Under lImpH5000 the room line is indented too; the link is asked for the bill's
    // department.
    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    hotel::InstalaEnlaceHotel(hotel);
    lActivaConexionFrontSQL = false;
    Param.lImpH5000 = QStringLiteral("1");
    Preticket p = bill();
    p.lineas = filas(QStringLiteral("101"), nulo);
    ASSERT_TRUE(EscribeCabeceraPreticket(p).ok());
    EXPECT_TRUE(p.trabajo.bytes().endsWith(
        "     " + TrabajoTexto().oem(QStringLiteral("Hab: 101 - Müller, Hans")) + "\r\n"));
    EXPECT_EQ(hotel->preguntas, QStringList({ QStringLiteral("101/1") }));
}

KUZ_INSTANTIATE_DB_TEST(SeccionCabeceraTest);

} // namespace
