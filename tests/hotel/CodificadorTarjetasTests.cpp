// The key-card encoder's address setting and its replies to a read request.
#include "hotel/CodificadorTarjetas.h"

#include <gtest/gtest.h>

// Named in full: these files are compiled together, and a using-directive would reach the next.
using kuz::hotel::DireccionCodificador;
using kuz::hotel::InterpretaLecturaTarjeta;
using kuz::hotel::LecturaCodificador;

namespace {

TEST(CodificadorTarjetas, TheHostSettingGivesTheAddress)
{
    const struct
    {
        const char *host, *direccion;
    } casos[] = {
        { "codificador", "http://codificador:8002/interfaces" },
        { " 10.0.0.7 ", "http://10.0.0.7:8002/interfaces" },
        { "10.0.0.7:9100", "http://10.0.0.7:9100/interfaces" },
        // No host, or none that can be reached.
        { "", "" },
        { "0", "" },
        { "10.0.0.7:", "" },
        { "10.0.0.7:puerto", "" },
        { "10.0.0.7:70000", "" },
        { ":8002", "" },
        { "codi ficador", "" },
        { "codificador/otra", "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(DireccionCodificador(QString::fromUtf8(c.host)).toStdString(), c.direccion);
    }
}

// The result taken from a reply of status 200: Error as a number or a word, RC "13" read as
// text; a reply that lacks one of Error, RC and Room, or is no XML, is one that cannot be read.
TEST(CodificadorTarjetas, TheReplyGivesTheResult)
{
    using R = LecturaCodificador::Resultado;
    const struct
    {
        const char *caso;
        const char *xml;
        R resultado;
        const char *mensaje, *habitacion, *informacion;
    } casos[] = {
        { "leída",
            "<?xml version='1.0' encoding='UTF-8'?><ReadKeyRS Error='0' Message=''>"
            "<Read RC='13' Room='215' Information='Huésped'/></ReadKeyRS>",
            R::Leida, "", "215", "Huésped" },
        { "leída en palabras", "<ReadKeyRS Error='False'><Read RC='13' Room='0107'/></ReadKeyRS>",
            R::Leida, "", "0107", "" },
        { "otro código",
            "<ReadKeyRS Error='0'><Read RC='12' Room='215' Information='Caducada'/>"
            "</ReadKeyRS>",
            R::Otra, "", "215", "Caducada" },
        // Compared as text: " 13" is another code.
        { "13 con blanco", "<ReadKeyRS Error='0'><Read RC=' 13' Room='215'/></ReadKeyRS>", R::Otra,
            "", "215", "" },
        { "error", "<ReadKeyRS Error='1' Message='Sin tarjeta'><Read RC='13' Room=''/></ReadKeyRS>",
            R::Error, "Sin tarjeta", "", "" },
        { "error -1", "<ReadKeyRS Error='-1' Message='Ocupado'><Read RC='0' Room=''/></ReadKeyRS>",
            R::Error, "Ocupado", "", "" },
        { "error true", "<ReadKeyRS Error='true' Message='x'><Read RC='0' Room=''/></ReadKeyRS>",
            R::Error, "x", "", "" },
        { "error con entidades",
            "<ReadKeyRS Error='1' Message='Tarjeta &quot;A&quot; &amp; B'><Read RC='0' Room=''/>"
            "</ReadKeyRS>",
            R::Error, "Tarjeta \"A\" & B", "", "" },
        { "sin Error", "<ReadKeyRS><Read RC='13' Room='215'/></ReadKeyRS>", R::SinComunicacion, "",
            "", "" },
        { "Error ilegible", "<ReadKeyRS Error='quizá'><Read RC='13' Room='215'/></ReadKeyRS>",
            R::SinComunicacion, "", "", "" },
        { "sin RC", "<ReadKeyRS Error='0'><Read Room='215'/></ReadKeyRS>", R::SinComunicacion, "",
            "", "" },
        { "sin Room", "<ReadKeyRS Error='0'><Read RC='13'/></ReadKeyRS>", R::SinComunicacion, "",
            "", "" },
        { "sin Read", "<ReadKeyRS Error='1' Message='x'/>", R::SinComunicacion, "", "", "" },
        { "Read anidado", "<ReadKeyRS Error='0'><X><Read RC='13' Room='215'/></X></ReadKeyRS>",
            R::SinComunicacion, "", "", "" },
        { "otra raíz", "<ReadKeyRQ Error='0'><Read RC='13' Room='215'/></ReadKeyRQ>",
            R::SinComunicacion, "", "", "" },
        { "cortado", "<ReadKeyRS Error='0'><Read RC='13' Room='215'/>", R::SinComunicacion, "", "",
            "" },
        { "vacío", "", R::SinComunicacion, "", "", "" },
        { "texto", "Service Unavailable", R::SinComunicacion, "", "", "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const LecturaCodificador r = InterpretaLecturaTarjeta(QByteArray(c.xml));
        EXPECT_EQ(r.resultado, c.resultado);
        if (c.resultado == R::SinComunicacion)
            continue;
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje);
        EXPECT_EQ(r.habitacion.toStdString(), c.habitacion);
        EXPECT_EQ(r.informacion.toStdString(), c.informacion);
    }
}

} // namespace
