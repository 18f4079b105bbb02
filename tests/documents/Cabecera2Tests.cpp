// The re-issues' header block: the document's department, the screen heading, the profile's
// lines, the customer and the company line, byte for byte in the print file and as recorded
// positions on the page.
#include "documents/Cabecera2.h"

#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/TrabajoFixture.h"
#include "printing/page/DibujoPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::documents::Cabecera2;
using kuz::documents::PeticionCabecera2;
using kuz::test::dibujo;
using kuz::test::lineas;
using kuz::test::oem;
using kuz::test::texto;

namespace {

const QByteArray kRegla52(52, char(0xC4));
const QByteArray kRegla35(35, char(0xC4));

class Cabecera2Test : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::apagaInterruptoresCabecera();
        Param.lRestPelmok = QStringLiteral("0");
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        // The terminal's own department prints no detail lines; the document's does.
        Param.nCodDpto = 1;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, DetalleCabeceraTicket) "
            "VALUES (1, 'Bar', 0), (2, 'Restaurante', 1);"
            "INSERT INTO Configuracion (LinDetalleTicket0, LinDetalleTicket1, "
            "LinDetalleTicket2, LinDetalleTicket3, LinDetalleTicket4, LinDetalleTicket5) "
            "VALUES ('Café Ñandú', '', 'Calle Mayor 1', NULL, NULL, NULL);"
            "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, NIF, Poblacion, Pais) "
            "VALUES (7, 'Hostelería Núñez y Asociados del Centro', 'Gran Vía 2', '280', "
            "'B12345678', 'Madrid', 'España'), (8, 'Solo Nombre', NULL, NULL, NULL, NULL, "
            "NULL);"));
        cNIF = QStringLiteral("A28000001");
        cDireccion = QStringLiteral("Plaza Mayor 3, Madrid");
        Perfil.cImpCabecera1 = QStringLiteral("Café Central");
        Perfil.cImpCabecera2 = QStringLiteral("   ");
        Perfil.cImpCabecera3.clear();
        Perfil.cImpCabecera4 = QStringLiteral("Tel. 910000000");
        Perfil.cImpCabecera5.clear();
    }

    static QByteArray escribe(const PeticionCabecera2 &p)
    {
        TrabajoTexto t;
        const Status st = Cabecera2(t, p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return t.bytes();
    }

    RegistroPagina &abrePagina()
    {
        auto hoja = std::make_unique<RegistroPagina>();
        RegistroPagina &r = *hoja;
        ObjImpresion = std::move(hoja);
        Param.lLaser = QStringLiteral("1");
        return r;
    }
};

// A line of the block: `utf8` in the printer's code page padded with blanks to `ancho`.
QByteArray campo(const char *utf8, int ancho)
{
    return texto(utf8).leftJustified(ancho, ' ');
}

const QByteArray kDetalle
    = lineas({ kRegla52, oem("Café Ñandú"), " ", oem("Calle Mayor 1"), " ", " ", " ", kRegla52 });
const QByteArray kPerfil = lineas({ texto("Café Central"), "Tel. 910000000" });

// The whole block in the print file on a narrow terminal: the document's department's detail
// lines between 52-byte rules, the profile's non-blank lines, the customer fitted between 35-byte
// rules and the company line with its 40-character address.
TEST_P(Cabecera2Test, FileFormOfANarrowCopy)
{
    Param.lTicketComp = QStringLiteral("1");
    PeticionCabecera2 p;
    p.departamento = 2;
    p.lDir = true;
    p.nCliente = 7;
    EXPECT_EQ(escribe(p),
        kDetalle + kPerfil
            + lineas({ kRegla35, texto("Emp/Nom.: Hostelería Núñez y Asociados d"),
                campo("Direccion: Gran Vía 2", 41), "CPostal: 280      C.I.F.:B12345678 ",
                campo("Poblacion: Madrid", 31), campo("Pais: España", 21), kRegla35,
                "CIF A28000001  " + oem("Plaza Mayor 3, Madrid                   ") }));
}

// What each switch leaves of the print file's block.
TEST_P(Cabecera2Test, FileFormCases)
{
    const QByteArray cliente8 = lineas({ kRegla52, campo("Emp/Nom.: Solo Nombre", 40),
        campo("Direccion:", 41), "CPostal:          C.I.F.:          ", campo("Poblacion:", 31),
        campo("Pais:", 21), kRegla52 });
    struct Caso
    {
        const char *nombre;
        int departamento;
        int cliente;
        bool nif;
        bool dir;
        const char *destino;
        const char *dpto;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "no customer 0: no block, no rules", 1, 0, true, false, "", "Todos",
            kPerfil + lineas({ "CIF A28000001" }) },
        { "a customer's Null columns are blanks; 52-byte rules off the narrow terminal", 1, 8,
            false, false, "", "Todos", kPerfil + cliente8 },
        { "no tax number line", 1, 0, false, true, "", "Todos", kPerfil },
        { "the screen heads with the window's department", 2, 0, false, false, "<< Por Pantalla >>",
            "Restaurante", kDetalle + lineas({ "", "     Restaurante", "" }) + kPerfil },
        { "every department: no heading", 1, 0, false, false, "<< Por Pantalla >>", "Todos",
            kPerfil },
        { "a printer: no heading", 1, 0, false, false, "Caja;LPT1", "Restaurante", kPerfil },
        { "an unknown department prints no detail lines", 99, 0, false, false, "", "Todos",
            kPerfil },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionCabecera2 p;
        p.departamento = c.departamento;
        p.nCliente = c.cliente;
        p.lNif = c.nif;
        p.lDir = c.dir;
        p.cTmp = QString::fromUtf8(c.destino);
        p.cDpto = QString::fromUtf8(c.dpto);
        EXPECT_EQ(escribe(p), c.esperado);
    }
}

// On the page the block starts at the terminal's margins; an empty detail line takes no room,
// the post code and the tax number share a line, the rules end 5 cm short of the edge. The
// screen heading still goes to the print file.
TEST_P(Cabecera2Test, PageForm)
{
    RegistroPagina &hoja = abrePagina();
    hoja.setCurrentY(9);
    Param.nCabecera = 2;
    Param.nMargenIzq = 1;
    PeticionCabecera2 p;
    p.departamento = 2;
    p.lDir = true;
    p.nCliente = 8;
    p.cTmp = kPorPantalla;
    p.cDpto = QStringLiteral("Restaurante");
    TrabajoTexto fichero;
    ASSERT_TRUE(Cabecera2(fichero, p).ok());
    EXPECT_EQ(fichero.bytes(), lineas({ "", "     Restaurante", "" }));
    EXPECT_EQ(nMargenSuperior, 2);
    EXPECT_EQ(nMargenIzquierdo, 1);
    const QStringList esperado
        = { QStringLiteral("Café Ñandú@0.00"), QStringLiteral("@0.00|Calle Mayor 1@0.00"),
              QStringLiteral("@0.00|@0.00|@0.00|Café Central@0.00"),
              QStringLiteral("Tel. 910000000@0.00"), QStringLiteral("-0.00..16.00"),
              QStringLiteral("Emp/Nom.: Solo Nombre@0.00"), QStringLiteral("Direccion: @0.00"),
              QStringLiteral("CPostal: @0.00|C.I.F.:@3.80"), QStringLiteral("Poblacion: @0.00"),
              QStringLiteral("Pais: @0.00"), QStringLiteral("-0.00..16.00"),
              QStringLiteral("CIF A28000001@0.00"),
              QStringLiteral("Plaza Mayor 3, Madrid                   @0.00") };
    EXPECT_EQ(dibujo(hoja), esperado);
    // From the top margin down to below the last line.
    ASSERT_FALSE(hoja.textos().empty());
    EXPECT_DOUBLE_EQ(hoja.textos().front().y, 2);
    EXPECT_GT(hoja.currentY(), hoja.textos().back().y);
}

// The page's company line: none without the address flag, none on lRestPelmok terminals.
TEST_P(Cabecera2Test, PageFormWithoutCompanyLine)
{
    const struct
    {
        bool dir;
        const char *restPelmok;
    } casos[] = { { false, "0" }, { true, "1" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.restPelmok);
        RegistroPagina &hoja = abrePagina();
        Param.lRestPelmok = QString::fromLatin1(c.restPelmok);
        PeticionCabecera2 p;
        p.departamento = 1;
        p.lDir = c.dir;
        TrabajoTexto fichero;
        ASSERT_TRUE(Cabecera2(fichero, p).ok());
        EXPECT_EQ(fichero.bytes(), QByteArray());
        EXPECT_EQ(dibujo(hoja),
            QStringList(
                { QStringLiteral("Café Central@0.00"), QStringLiteral("Tel. 910000000@0.00") }));
    }
}

// The narrow copy writes the file form whatever lLaser says; the page form needs a page printer.
TEST_P(Cabecera2Test, FileFormOnRequestAndNoPagePrinter)
{
    RegistroPagina &hoja = abrePagina();
    PeticionCabecera2 p;
    p.departamento = 1;
    p.lNif = false;
    p.soloFichero = true;
    EXPECT_EQ(escribe(p), kPerfil);
    EXPECT_TRUE(hoja.textos().empty());

    ObjImpresion.reset();
    p.soloFichero = false;
    TrabajoTexto t;
    EXPECT_FALSE(Cabecera2(t, p).ok());
}

KUZ_INSTANTIATE_DB_TEST(Cabecera2Test);

} // namespace
