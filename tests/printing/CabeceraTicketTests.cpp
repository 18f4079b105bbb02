// The ticket header block: detail lines, the profile's lines, the customer and the company,
// in the job byte for byte and on the page printer as recorded positions.
#include "printing/CabeceraTicket.h"

#include "printing/PerfilImpresora.h"
#include "printing/bill/TrabajoFixture.h"
#include "printing/page/DibujoPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::oem;

namespace {

using test::dibujo;
using test::lineas;
using test::texto;

// The size comes first and the fill byte second in this QByteArray constructor. The cast is needed
// because 0xC4 is above the range of a signed char. This wide rule frames the detail lines and the
// blank customer form in the job.
const QByteArray kRegla52(52, char(0xC4));
// The narrow rule frames the customer's filled-in data in the job, so the two widths tell that
// block from the blank form.
const QByteArray kRegla35(35, char(0xC4));

// The code under test reads its settings from globals (Param, Perfil, lLeeDeTemporal,
// ObjImpresion, cNIF, cDireccion), so a test sets the ones its cases depend on before it asks for
// a header. The request itself travels in a PeticionCabecera, which the calls may change.
class CabeceraTicketTest : public test::DbTest
{
protected:
    // The base set-up runs before the inserts. The rows then give every test the same two
    // departments, one configuration and two customers.
    void SetUp() override
    {
        DbTest::SetUp();
        test::apagaInterruptoresCabecera(); // as the terminal's load leaves them
        // The values cover the edge cases. The second detail line is an empty string while the
        // fourth and sixth are NULL, and all three must print alike. The third is an expression
        // that has to be evaluated before printing. Customer 7 has a name of 42 characters, longer
        // than the job's field, and customer 8 has NULL in all but the name.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, DetalleCabeceraTicket) "
            "VALUES (1, 'Restaurante', 1), (2, 'Bar', 0);"
            "INSERT INTO Configuracion (LinDetalleTicket0, LinDetalleTicket1, "
            "LinDetalleTicket2, LinDetalleTicket3, LinDetalleTicket4, LinDetalleTicket5) "
            "VALUES ('Café Ñandú', '', 'CHR(27) & \"E\" & \"Calle Mayor 1\"', NULL, "
            "'28013 Madrid', NULL);"
            "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, NIF, Poblacion, Pais) "
            "VALUES (7, 'Hostelería Núñez y Asociados del Centro SL', 'Gran Vía 2', '28013', "
            "'B12345678', 'Madrid', 'España'), (8, 'Solo Nombre', NULL, NULL, NULL, NULL, "
            "NULL);"));
    }

    // A page printer of the recording kind, as ObjImpresion.
    RegistroPagina &abrePagina()
    {
        // The reference is taken before the pointer is moved. Moving a unique_ptr does not move
        // the object, so the reference stays good while ObjImpresion owns this page. The next call
        // replaces the page, which starts an empty recording and leaves earlier references
        // dangling.
        auto hoja = std::make_unique<RegistroPagina>();
        RegistroPagina &r = *hoja;
        ObjImpresion = std::move(hoja);
        Param.lLaser = QStringLiteral("1");
        return r;
    }

    // The recording page printer when `pagina`, else the receipt printer alone.
    RegistroPagina *abrePaginaSi(bool pagina)
    {
        // Without a page the switch goes to "0" but ObjImpresion is left as it was, so a page from
        // an earlier case may still be open. Callers use the null result to skip the check of the
        // drawing.
        if (pagina)
            return &abrePagina();
        Param.lLaser = QStringLiteral("0");
        return nullptr;
    }

    // The header block of `p` in a fresh job.
    static QByteArray escribe(PeticionCabecera &p)
    {
        // The request is taken by non-const reference because writing the header changes it, and
        // some tests look at it afterwards. The status is checked with EXPECT because a fatal
        // ASSERT needs a function that returns void.
        TrabajoTexto t;
        const Status st = EscribeCabecera(t, p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return t.bytes();
    }

    // A department without detail lines and nothing else asked: only what the case sets.
    static PeticionCabecera peticion(int departamento = 2)
    {
        // Department 2 has DetalleCabeceraTicket 0, so by default the detail lines add no bytes
        // and the expected output holds just what the case switches on.
        PeticionCabecera p;
        p.departamento = departamento;
        return p;
    }
};

// The department on screen decides the detail lines: between two rules in the job, an empty
// one as a blank; none, and no rules, for a department that does not print them.
TEST_P(CabeceraTicketTest, DetailLinesOfTheScreensDepartment)
{
    PeticionCabecera p = peticion(1);
    // Six configured lines stand between the two rules, with the second, fourth and sixth as one
    // blank each. The literal is split after \x1B because E, C and a are hexadecimal digits and
    // would otherwise be read as part of the escape. The evaluated line ends in a NUL byte, which
    // is added apart since a string literal's own terminator is not copied.
    EXPECT_EQ(escribe(p),
        lineas({ kRegla52, oem("Café Ñandú"), " ",
            QByteArray("\x1B"
                       "ECalle Mayor 1")
                + '\0',
            " ", oem("28013 Madrid"), " ", kRegla52 }));

    // A department that does not print them empties them; an unknown one leaves them.
    TrabajoTexto bar;
    // This runs after department 1 has filled cDetalleCabecera, so it shows that loading a
    // department without detail lines clears what the last one left.
    p = peticion(2);
    ASSERT_TRUE(EscribeCabecera(bar, p).ok());
    EXPECT_EQ(bar.bytes(), QByteArray());
    EXPECT_TRUE(std::all_of(cDetalleCabecera.begin(), cDetalleCabecera.end(),
        [](const QString &l) { return l.isEmpty(); }));

    // The marker text shows whether the load touched the array. An id with no row is not an error:
    // the result is ok and holds false, so a caller has to look at both.
    cDetalleCabecera[0] = QStringLiteral("anterior");
    auto cargado = CargaDetalleCabecera(99);
    ASSERT_TRUE(cargado.ok());
    EXPECT_FALSE(*cargado);
    EXPECT_EQ(cDetalleCabecera[0], QStringLiteral("anterior"));
}

// Another thread (a handheld's bill on a worker, with its own connection) loading a department
// that prints no detail lines, between this thread's load and its print, leaves this thread's
// lines as it loaded them; that thread's are its own.
TEST_P(CabeceraTicketTest, DetailLinesLoadedOnAnotherThreadLeaveThisThreadsAsTheyWere)
{
    // valueOr(false) turns a failed load into false, so this one check stops the test both on an
    // error and on a department without lines.
    ASSERT_TRUE(CargaDetalleCabecera(1).valueOr(false));
    // The worker writes these two and this thread reads them after join(), which orders the
    // accesses, so no lock is needed. They start so that a worker that stops early does not look
    // like a success.
    Status otra;
    bool vacias = false;
    // The worker hands its status back instead of asserting, because a fatal assertion in here
    // would just leave the lambda and the test would go on. Capturing by reference is sound
    // because join() comes before the locals go out of scope.
    std::thread obrero([&] {
        Db conexion;
        otra = database().open(conexion);
        if (!otra.ok())
            return;
        // Declared after conexion, so it is destroyed first and does not outlive the connection it
        // was given.
        ConexionDelHilo propia(conexion);
        const auto cargado = CargaDetalleCabecera(2);
        otra = cargado.ok() ? Status() : Status::failureOf(cargado);
        // This has to be evaluated inside the worker: the same expression after join() would read
        // the array of the main thread, which still holds department 1.
        vacias = std::all_of(cDetalleCabecera.begin(), cDetalleCabecera.end(),
            [](const QString &l) { return l.isEmpty(); });
    });
    obrero.join();
    // The status is checked first, because vacias is also false when the connection could not be
    // opened.
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_TRUE(vacias);
    TrabajoTexto t;
    // This prints the lines already in memory. Going through EscribeCabecera would load the
    // department again and hide any damage done by the worker.
    EscribeDetalleCabecera(t);
    EXPECT_EQ(t.bytes(),
        lineas({ kRegla52, oem("Café Ñandú"), " ",
            QByteArray("\x1B"
                       "ECalle Mayor 1")
                + '\0',
            " ", oem("28013 Madrid"), " ", kRegla52 }));
}

// On the page an empty detail line takes no space; the margins come from the terminal.
TEST_P(CabeceraTicketTest, DetailLinesOnThePage)
{
    RegistroPagina &hoja = abrePagina();
    // The two margins have different values, so swapping them would be noticed.
    Param.nCabecera = 3;
    Param.nMargenIzq = 2;
    PeticionCabecera p = peticion(1);
    const QByteArray bytes = escribe(p);
    EXPECT_EQ(nMargenSuperior, 3);
    EXPECT_EQ(nMargenIzquierdo, 2);
    EXPECT_EQ(bytes, QByteArray());
    // A recorded text is followed by its horizontal position, and "|" joins texts drawn on the
    // same row. The six lines therefore take four rows: the empty second shares a row with the
    // third, the empty fourth with the fifth, and the sixth stands alone. With the page in use the
    // job stays empty.
    EXPECT_EQ(dibujo(hoja),
        QStringList({ QStringLiteral("Café Ñandú@0.00"),
            QStringLiteral("@0.00|\x1B") + QStringLiteral("ECalle Mayor 1@0.00"),
            QStringLiteral("@0.00|28013 Madrid@0.00"), QStringLiteral("@0.00") }));
}

// The profile's five lines by the solo-payment switch, the staging flag and the printer kind.
TEST_P(CabeceraTicketTest, ProfileLinesByCase)
{
    // The second line has leading blanks that must be kept, and the third has nothing but blanks
    // and must be dropped, so five settings give four printed lines.
    Perfil.cImpCabecera1 = QStringLiteral("Café");
    Perfil.cImpCabecera2 = QStringLiteral("  Línea dos");
    Perfil.cImpCabecera3 = QStringLiteral("   ");
    Perfil.cImpCabecera4 = QStringLiteral("Cuatro");
    Perfil.cImpCabecera5 = QStringLiteral("Cinco");
    const QByteArray enTrabajo = lineas({ oem("Café"), texto("  Línea dos"), "Cuatro", "Cinco" });
    const QStringList enPagina = { QStringLiteral("Café@0.00"), QStringLiteral("  Línea dos@0.00"),
        QStringLiteral("Cuatro@0.00"), QStringLiteral("Cinco@0.00") };
    // The switches are held as text because the Param fields they go to are strings. Both outputs
    // are listed for each case, so a header sent to the wrong device fails on one side or the
    // other.
    struct Caso
    {
        const char *nombre;
        const char *soloPago;
        bool staging;
        const char *lobrent;
        bool pagina;
        QByteArray trabajo;
        QStringList dibujo;
    };
    // With solo payment the lines go to the job even when a page is open. From the staging copy,
    // lines one, two and four become a blank each, the third is dropped for being blank already
    // and the fifth gives nothing, which makes three. The extra blank of lLobrent needs the
    // staging flag as well: either one alone adds nothing.
    const Caso casos[] = {
        { "solo pago", "1", false, "0", false, enTrabajo, {} },
        { "solo pago en página va al trabajo", "1", false, "0", true, enTrabajo, {} },
        { "solo pago desde la copia: un blanco por línea, la quinta nada", "1", true, "0", false,
            lineas({ " ", " ", " " }), {} },
        { "página", "0", false, "0", true, {}, enPagina },
        { "trabajo", "0", false, "0", false, enTrabajo, {} },
        { "lLobrent desde la copia añade un blanco", "0", true, "1", false,
            enTrabajo + lineas({ " " }), {} },
        { "lLobrent fuera de la copia no", "0", false, "1", false, enTrabajo, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every switch that tells the cases apart is set on each pass, since they are globals and
        // would otherwise carry over from the case before.
        Param.lImprimeSolopago = QString::fromLatin1(c.soloPago);
        Param.lLobrent = QString::fromLatin1(c.lobrent);
        lLeeDeTemporal = c.staging;
        RegistroPagina *hoja = abrePaginaSi(c.pagina);
        PeticionCabecera p = peticion();
        EXPECT_EQ(escribe(p), c.trabajo);
        if (hoja) {
            EXPECT_EQ(dibujo(*hoja), c.dibujo);
        }
    }
}

// The customer in the job: fitted fields, empty ones left out, the blank form when none.
TEST_P(CabeceraTicketTest, CustomerInTheJob)
{
    // The values are chosen to overflow their fields. The name has outer blanks to trim, the
    // address is cut to 30 characters and ends in "tercero i", and the postal code 280130 is cut
    // to 28013. The tax number has nine characters and is padded to ten.
    DatosCliente tecleado;
    tecleado.nombre = QStringLiteral("  Ana Pérez ");
    tecleado.direccion = QStringLiteral("Calle del Arenal 10, tercero izquierda");
    tecleado.cpostal = QStringLiteral("280130");
    tecleado.nif = QStringLiteral("12345678Z");
    tecleado.poblacion = QStringLiteral("Madrid");
    tecleado.pais = QStringLiteral("España");
    // Twelve characters against a field of ten: the job prints X123456789, while the page draws it
    // whole.
    DatosCliente soloNif;
    soloNif.nif = QStringLiteral("X1234567890L");
    // A name made of blanks counts as nothing typed, so the block is left out together with its
    // rules.
    DatosCliente blancos;
    blancos.nombre = QStringLiteral("   ");
    struct Caso
    {
        const char *nombre;
        bool lDatosCliente;
        int formulario; // lImprimirDatosEmpresaTicket
        DatosCliente cliente;
        QByteArray esperado;
    };
    // The customers from the table are built by position, with six empty texts and the id in
    // seventh place, so a change in the order of DatosCliente's members would break these rows. An
    // unknown id prints nothing and is not an error. The blank form appears when no customer data
    // is asked for; with lDatosCliente set and nothing typed it does not replace the missing data.
    const Caso casos[] = {
        { "tecleado", true, 0, tecleado,
            lineas({ kRegla35, texto("Emp/Nom.: Ana Pérez                     "),
                "Direccion: Calle del Arenal 10, tercero i", "CPostal: 28013    C.I.F.:12345678Z ",
                "Poblacion: Madrid              ", texto("Pais: España         "), kRegla35 }) },
        { "solo el NIF", true, 0, soloNif,
            lineas({ kRegla35, "CPostal:          C.I.F.:X123456789", kRegla35 }) },
        { "nada tecleado: ni las reglas", true, 1, blancos, {} },
        { "de la tabla, cortado a 30", true, 0, DatosCliente { {}, {}, {}, {}, {}, {}, 7 },
            lineas({ kRegla35, texto("Emp/Nom.: Hostelería Núñez y Asociados d"),
                texto("Direccion: Gran Vía 2                    "),
                "CPostal: 28013    C.I.F.:B12345678 ", "Poblacion: Madrid              ",
                texto("Pais: España         "), kRegla35 }) },
        { "de la tabla con nulos", true, 0, DatosCliente { {}, {}, {}, {}, {}, {}, 8 },
            lineas({ kRegla35, "Emp/Nom.: Solo Nombre                   ", kRegla35 }) },
        { "cliente que no existe", true, 0, DatosCliente { {}, {}, {}, {}, {}, {}, 99 }, {} },
        { "formulario en blanco", false, 1, tecleado,
            lineas({ kRegla52, "Emp/Nom.:___________________________________________",
                "Direccion:__________________________________________",
                "CPostal:___________   C.I.F.:_____________________",
                "Poblacion:__________________________________________",
                "Pais:_______________________________________________", kRegla52 }) },
        { "ni datos ni formulario", false, 0, tecleado, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lImprimirDatosEmpresaTicket = c.formulario;
        PeticionCabecera p = peticion();
        p.lDatosCliente = c.lDatosCliente;
        // The request gets a copy, so the trimming done while writing does not alter the case that
        // the checks below compare with.
        p.cliente = c.cliente;
        EXPECT_EQ(escribe(p), c.esperado);
        // The job form keeps the request and the id.
        EXPECT_EQ(p.lDatosCliente, c.lDatosCliente);
        // This differs from the page form, which clears both the flag and the id once it has drawn
        // the customer.
        EXPECT_EQ(p.cliente.idCliente, c.cliente.idCliente);
    }

    // The typed texts it wrote stay trimmed.
    PeticionCabecera p = peticion();
    // The case table cannot show this, because its loop checks only the flag and the id. The
    // trimmed name is written back into the caller's request, here from "  Ana Pérez " to "Ana
    // Pérez".
    p.lDatosCliente = true;
    p.cliente = tecleado;
    escribe(p);
    EXPECT_EQ(p.cliente.nombre, QStringLiteral("Ana Pérez"));
}

// The customer on the page: drawn in full for any of the three requests, the id looked up
// once, the request served once.
TEST_P(CabeceraTicketTest, CustomerOnThePage)
{
    // A rule is recorded by its two ends, here from 0 to 13 across the page.
    const QString regla = QStringLiteral("-0.00..13.00");
    DatosCliente soloNif;
    soloNif.nif = QStringLiteral("X1234567890L");
    struct Caso
    {
        const char *nombre;
        bool lDatosCliente;
        bool casilla;
        DatosCliente cliente;
        QStringList esperado;
    };
    // An id is enough to ask for the block, even with both flags off, and so is the box with typed
    // data. Typed data with neither flag draws nothing. Empty fields of the typed form are drawn
    // as one blank, which keeps their rows, and the tax number sits at 3.80 on the postal code's
    // row.
    const Caso casos[] = {
        { "de la tabla, el nombre entero", false, false, DatosCliente { {}, {}, {}, {}, {}, {}, 7 },
            { regla, QStringLiteral("Emp/Nom.: Hostelería Núñez y Asociados del Centro SL@0.00"),
                QStringLiteral("Direccion: Gran Vía 2@0.00"),
                QStringLiteral("CPostal: 28013@0.00|C.I.F.:B12345678@3.80"),
                QStringLiteral("Poblacion: Madrid@0.00"), QStringLiteral("Pais: España@0.00"),
                regla } },
        { "tecleado con la casilla del cobro", false, true, soloNif,
            { regla, QStringLiteral(" @0.00"), QStringLiteral(" @0.00"),
                QStringLiteral("CPostal: @0.00|C.I.F.:X1234567890L@3.80"), QStringLiteral(" @0.00"),
                QStringLiteral(" @0.00"), regla } },
        { "pedido sin nada tecleado", true, false, DatosCliente(), {} },
        { "tecleado sin petición", false, false, soloNif, {} },
        { "cliente que no existe", true, false, DatosCliente { {}, {}, {}, {}, {}, {}, 99 }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroPagina &hoja = abrePagina();
        PeticionCabecera p = peticion();
        p.lDatosCliente = c.lDatosCliente;
        p.casillaCliente = c.casilla;
        p.cliente = c.cliente;
        EXPECT_EQ(escribe(p), QByteArray());
        EXPECT_EQ(dibujo(hoja), c.esperado);
        // The flag and the id are cleared even when nothing was drawn, so reusing the same request
        // does not repeat the lookup.
        EXPECT_FALSE(p.lDatosCliente);
        EXPECT_EQ(p.cliente.idCliente, 0);
    }

    // Without a page printer open the block cannot be drawn.
    ObjImpresion.reset();
    // lLaser is still "1" from the last abrePagina, so the header is bound for a page that no
    // longer exists. The call is made directly because escribe expects success.
    TrabajoTexto t;
    PeticionCabecera p = peticion();
    EXPECT_FALSE(EscribeCabecera(t, p).ok());
}

// The company block's rows: the roll and paged wordings by the terminal's switches.
TEST_P(CabeceraTicketTest, CompanyBlockRows)
{
    // The address holds a line break on purpose: the job keeps it inside a single entry, while the
    // VOSKEL page form splits it into two rows.
    cNIF = QStringLiteral("B00000000");
    cDireccion = QStringLiteral("Calle Mayor 1\r\n28013 Madrid");
    const QByteArray dir = oem("Calle Mayor 1\r\n28013 Madrid");
    const QByteArray cif = "CIF B00000000";
    // The combined wording puts the tax number and the address in one entry, two blanks apart.
    const QByteArray combinada = "CIF B00000000  " + dir;
    struct Caso
    {
        const char *nombre;
        bool rollo;
        const char *ticketComp, *nif, *soloPago;
        bool staging;
        bool pagina;
        const char *wostrin, *cundro;
        int voskel;
        QByteArray trabajo;
        QStringList dibujo;
    };
    // The compound ticket is decided before lNif, since it prints with lNif at "0", but on paged
    // output lWostrin suppresses it. Solo payment on a roll needs lNif and writes the combined
    // entry and then the address again; paged, it writes the combined entry alone even without
    // lNif. From the staging copy either one shrinks to a blank. On the page, lNif must be on and
    // lImpresionCundro off, and a roll draws nothing.
    const Caso casos[] = {
        { "rollo, ticket compuesto", true, "1", "0", "0", false, false, "0", "0", 0,
            lineas({ cif, dir }), {} },
        { "rollo sin lNif", true, "0", "0", "1", false, false, "0", "0", 0, {}, {} },
        { "rollo, solo pago: la dirección dos veces", true, "0", "1", "1", false, false, "0", "0",
            0, lineas({ combinada, dir }), {} },
        { "rollo, solo pago desde la copia", true, "0", "1", "1", true, false, "0", "0", 0,
            lineas({ " " }), {} },
        { "rollo en página", true, "0", "1", "0", false, true, "0", "0", 0, {}, {} },
        { "rollo", true, "0", "1", "0", false, false, "0", "0", 0, lineas({ cif, dir }), {} },
        { "paginado, ticket compuesto", false, "1", "0", "0", false, false, "0", "0", 0,
            lineas({ cif, dir }), {} },
        { "paginado, ticket compuesto con lWostrin", false, "1", "1", "0", false, false, "1", "0",
            0, {}, {} },
        { "paginado, solo pago", false, "0", "0", "1", false, false, "0", "0", 0,
            lineas({ combinada }), {} },
        { "paginado, solo pago desde la copia", false, "0", "0", "1", true, false, "0", "0", 0,
            lineas({ " " }), {} },
        { "paginado en el trabajo", false, "0", "0", "0", false, false, "0", "0", 0,
            lineas({ combinada }), {} },
        { "página con lImpresionCundro", false, "0", "1", "0", false, true, "0", "1", 0, {}, {} },
        { "página sin lNif", false, "0", "0", "0", false, true, "0", "0", 0, {}, {} },
        { "página", false, "0", "1", "0", false, true, "0", "0", 0, {},
            { QStringLiteral("@0.00"), QStringLiteral("C.I.F.: B00000000@0.00") } },
        { "página con lImpresionVOSKEL", false, "0", "1", "0", false, true, "0", "0", 1, {},
            { QStringLiteral("@0.00"), QStringLiteral("@0.00"),
                QStringLiteral("Calle Mayor 1@0.00"), QStringLiteral("28013 Madrid@0.00"),
                QStringLiteral("C.I.F.: B00000000@0.00") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTicketComp = QString::fromLatin1(c.ticketComp);
        Param.lNif = QString::fromLatin1(c.nif);
        Param.lImprimeSolopago = QString::fromLatin1(c.soloPago);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        Param.lImpresionVOSKEL = c.voskel;
        lLeeDeTemporal = c.staging;
        RegistroPagina *hoja = abrePaginaSi(c.pagina);
        PeticionCabecera p = peticion();
        // Without this flag the company block is not asked for, and the request would leave every
        // switch above untested.
        p.lImprimeNif = true;
        p.lRollo = c.rollo;
        EXPECT_EQ(escribe(p), c.trabajo);
        if (hoja) {
            EXPECT_EQ(dibujo(*hoja), c.dibujo);
        }
    }
}

// The VOSKEL address: at most five of its lines; one without breaks is one line; no NIF line
// without a NIF.
TEST_P(CabeceraTicketTest, PageAddressLines)
{
    // lNif is what lets the block onto the page, and the VOSKEL switch is what adds the address
    // rows to it.
    Param.lNif = QStringLiteral("1");
    Param.lImpresionVOSKEL = 1;
    struct Caso
    {
        const char *nombre;
        QString direccion;
        QStringList esperado;
    };
    // Two empty rows come before the address in both cases. Of the six address lines the last is
    // dropped. No tax number row follows, as this test gives the company none.
    const Caso casos[] = {
        { "seis líneas dibujan cinco", QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"),
            { QStringLiteral("@0.00"), QStringLiteral("@0.00"), QStringLiteral("1@0.00"),
                QStringLiteral("2@0.00"), QStringLiteral("3@0.00"), QStringLiteral("4@0.00"),
                QStringLiteral("5@0.00") } },
        { "sin saltos, una línea", QStringLiteral("Calle Mayor 1, Madrid"),
            { QStringLiteral("@0.00"), QStringLiteral("@0.00"),
                QStringLiteral("Calle Mayor 1, Madrid@0.00") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cDireccion = c.direccion;
        RegistroPagina &hoja = abrePagina();
        PeticionCabecera p = peticion();
        p.lImprimeNif = true;
        p.lRollo = false;
        // The returned bytes are not needed, but the call still checks that the header was written
        // without error.
        escribe(p);
        EXPECT_EQ(dibujo(hoja), c.esperado);
    }
}

// The page header of the page tickets, case by case on a recording page: what it draws
// differently from the header block's page form, and the company block's wordings.
TEST_P(CabeceraTicketTest, PageHeaderByCase)
{
    // 23 characters, 140 fillers and the 3 of the end mark make 166, so a cut at 150 loses the
    // mark and the last 13 fillers. If "FIN" shows up in a drawing, the address was not cut.
    const QString direccionLarga
        = QStringLiteral("Calle de O'Donnell 12, ") + QString(140, u'x') + QStringLiteral("FIN");
    const QString direccion150 = direccionLarga.left(150);
    const QString corta = QStringLiteral("Calle Mayor 1");
    // The short address has 13 characters, so 137 blanks bring it to the same width of 150.
    const QString corta150 = corta + QString(150 - corta.size(), u' ');
    DatosCliente soloNif;
    soloNif.nif = QStringLiteral("X1234567890L");
    DatosCliente nombreYPais;
    nombreYPais.nombre = QStringLiteral("O'Neil");
    nombreYPais.pais = QStringLiteral("España");
    // This is a step for the cases and not a set-up for the whole test, because the loop clears
    // the profile before each one.
    const auto perfil = [] {
        Perfil.cImpCabecera1 = QStringLiteral("Café");
        Perfil.cImpCabecera2 = QStringLiteral("  Línea dos");
        Perfil.cImpCabecera3 = QStringLiteral("   ");
        Perfil.cImpCabecera4 = QStringLiteral("Cuatro");
        Perfil.cImpCabecera5 = QStringLiteral("Cinco");
    };
    // The step also turns lNif on, so a case that wants it off has to put that step after this
    // one.
    const auto empresa = [](bool rollo) {
        return [rollo](PeticionCabecera &p) {
            p.lImprimeNif = true;
            p.lRollo = rollo;
            Param.lNif = QStringLiteral("1");
        };
    };
    // Joins several steps into one. The fold over the comma operator runs them from left to right
    // on the same request, so a later step overrides an earlier one: in the case of a roll without
    // lNif, empresa sets "1" and param then sets "0".
    const auto y = [](auto... pasos) { return [=](PeticionCabecera &p) { (pasos(p), ...); }; };
    const auto laser0 = [](PeticionCabecera &) { Param.lLaser = QStringLiteral("0"); };
    const auto soloPago = [](bool staging) {
        return [staging](PeticionCabecera &) {
            Param.lImprimeSolopago = QStringLiteral("1");
            lLeeDeTemporal = staging;
        };
    };
    const auto cliente = [](DatosCliente c, bool casilla = false) {
        return [c, casilla](PeticionCabecera &p) {
            p.cliente = c;
            p.casillaCliente = casilla;
        };
    };
    const auto lineaLaser
        = [](double cm) { return [cm](PeticionCabecera &) { Param.lTamañoLineaLaser = cm; }; };
    // The reference is to the Param field named by the caller, which outlives the case table, so
    // nothing is written until the case runs. Naming the field here does not change it while the
    // table is being built.
    const auto param = [](QString &destino, const char *valor) {
        return [&destino, valor](PeticionCabecera &) { destino = QString::fromLatin1(valor); };
    };
    const QStringList fichaNunez = { QStringLiteral("Emp/Nom.: Hostelería Núñez y Asociados del "
                                                    "Centro SL@0.00"),
        QStringLiteral("Direccion: Gran Vía 2@0.00"),
        QStringLiteral("CPostal: 28013@0.00|C.I.F.:B12345678@3.80"),
        QStringLiteral("Poblacion: Madrid@0.00"), QStringLiteral("Pais: España@0.00") };
    const auto entre = [](const QString &regla, const QStringList &filas) {
        return QStringList { regla } + filas + QStringList { regla };
    };
    const DatosCliente nunez { {}, {}, {}, {}, {}, {}, 7 };

    // Cases are functions because they change both the request and the globals, and must do so
    // after the loop has put the defaults back.
    struct Caso
    {
        const char *nombre;
        std::function<void(PeticionCabecera &)> prepara;
        QStringList esperado;
    };
    // The rule around a customer from the table ends at 21 minus lTamañoLineaLaser: 3 gives 18,
    // and 0 is read as 5 and gives 16. For typed data it ends at 13 whatever the setting. Unlike
    // the header block, an empty detail line takes a row of its own here, solo payment is drawn on
    // the page, and a roll's solo payment does not repeat the address. The company address is
    // fitted to 150 characters.
    const Caso casos[] = {
        { "una línea de detalle vacía deja una línea en blanco",
            [](PeticionCabecera &p) { p.departamento = 1; },
            { QStringLiteral("Café Ñandú@0.00"), QStringLiteral("@0.00"),
                QStringLiteral("\x1B") + QStringLiteral("ECalle Mayor 1@0.00"),
                QStringLiteral("@0.00"), QStringLiteral("28013 Madrid@0.00"),
                QStringLiteral("@0.00") } },
        { "líneas del perfil: las de solo blancos no", [&](PeticionCabecera &) { perfil(); },
            { QStringLiteral("Café@0.00"), QStringLiteral("  Línea dos@0.00"),
                QStringLiteral("Cuatro@0.00"), QStringLiteral("Cinco@0.00") } },
        { "solo pago: en la página, no en el trabajo",
            y([&](PeticionCabecera &) { perfil(); }, soloPago(false)),
            { QStringLiteral("Café@0.00"), QStringLiteral("  Línea dos@0.00"),
                QStringLiteral("Cuatro@0.00"), QStringLiteral("Cinco@0.00") } },
        { "solo pago desde la copia: un blanco por línea, la quinta nada",
            y([&](PeticionCabecera &) { perfil(); }, soloPago(true)),
            { QStringLiteral(" @0.00"), QStringLiteral(" @0.00"), QStringLiteral(" @0.00") } },
        { "lLobrent desde la copia", y(param(Param.lLobrent, "1"), soloPago(true)),
            { QStringLiteral(" @0.00") } },
        { "cliente de la tabla con lTamañoLineaLaser 0: 5 cm", y(cliente(nunez), lineaLaser(0)),
            entre(QStringLiteral("-0.00..16.00"), fichaNunez) },
        { "cliente de la tabla con lTamañoLineaLaser 3", y(cliente(nunez), lineaLaser(3)),
            entre(QStringLiteral("-0.00..18.00"), fichaNunez) },
        { "cliente que no existe", cliente(DatosCliente { {}, {}, {}, {}, {}, {}, 99 }), {} },
        { "tecleado en página: un blanco por campo vacío, el NIF a 3,8",
            y(cliente(soloNif, true), lineaLaser(3)),
            entre(QStringLiteral("-0.00..13.00"),
                { QStringLiteral(" @0.00"), QStringLiteral(" @0.00"),
                    QStringLiteral("CPostal: @0.00|C.I.F.:X1234567890L@3.80"),
                    QStringLiteral(" @0.00"), QStringLiteral(" @0.00") }) },
        { "tecleado con lLaser 0: solo lo rellenado", y(cliente(nombreYPais, true), laser0),
            entre(QStringLiteral("-0.00..13.00"),
                { QStringLiteral("Emp/Nom.: O'Neil@0.00"), QStringLiteral("Pais: España@0.00") }) },
        { "tecleado con lLaser 0: código postal y NIF en una línea, sin ajustar",
            y(cliente(soloNif, true), laser0),
            entre(QStringLiteral("-0.00..13.00"),
                { QStringLiteral("CPostal:     C.I.F.:X1234567890L@0.00") }) },
        { "tecleado sin petición", cliente(soloNif), {} },
        { "rollo, ticket compuesto: la dirección a 150",
            y(empresa(true), param(Param.lTicketComp, "1")),
            { QStringLiteral("CIF B00000000@0.00"), direccion150 + QStringLiteral("@0.00") } },
        { "rollo sin lNif", y(empresa(true), param(Param.lNif, "0")), {} },
        { "rollo, solo pago", y(empresa(true), soloPago(false)),
            { QStringLiteral("CIF B00000000@0.00"), direccion150 + QStringLiteral("@0.00") } },
        { "rollo, solo pago desde la copia", y(empresa(true), soloPago(true)),
            { QStringLiteral(" @0.00") } },
        { "rollo con lLaser: nada", empresa(true), {} },
        { "rollo con lLaser 0: entre dos líneas vacías", y(empresa(true), laser0),
            { QStringLiteral("@0.00"), QStringLiteral("C.I.F.: B00000000@0.00"),
                direccion150 + QStringLiteral("@0.00"), QStringLiteral("@0.00") } },
        { "paginado, ticket compuesto con lWostrin",
            y(empresa(false), param(Param.lTicketComp, "1"), param(Param.lWostrin, "1")), {} },
        { "paginado, ticket compuesto", y(empresa(false), param(Param.lTicketComp, "1")),
            { QStringLiteral("CIF B00000000@0.00"), direccion150 + QStringLiteral("@0.00") } },
        { "paginado sin NIF",
            y(empresa(false), [](PeticionCabecera &) { cNIF = QStringLiteral("   "); }), {} },
        { "paginado, solo pago: una línea", y(empresa(false), soloPago(false)),
            { QStringLiteral("CIF B00000000  ") + direccion150 + QStringLiteral("@0.00") } },
        { "paginado, solo pago desde la copia", y(empresa(false), soloPago(true)),
            { QStringLiteral(" @0.00") } },
        { "paginado con lLaser 0", y(empresa(false), laser0), {} },
        { "paginado con lImpresionCundro", y(empresa(false), param(Param.lImpresionCundro, "1")),
            {} },
        { "paginado sin lNif", y(empresa(false), param(Param.lNif, "0")), {} },
        { "paginado", empresa(false),
            { QStringLiteral("@0.00"), QStringLiteral("@0.00"),
                QStringLiteral("C.I.F.: B00000000@0.00") } },
        { "una dirección corta se rellena hasta 150",
            y(empresa(false), soloPago(false), [&](PeticionCabecera &) { cDireccion = corta; }),
            { QStringLiteral("CIF B00000000  ") + corta150 + QStringLiteral("@0.00") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All that a case may change is put back from here to the request, since the steps write
        // to globals and a case would otherwise inherit the switches of the one before.
        test::apagaInterruptoresCabecera();
        lLeeDeTemporal = false;
        Param.lImpresionCundro = QStringLiteral("0");
        Param.lTamañoLineaLaser = 5;
        // With the profile empty, its lines appear just in the cases that run perfil.
        for (QString *l : { &Perfil.cImpCabecera1, &Perfil.cImpCabecera2, &Perfil.cImpCabecera3,
                 &Perfil.cImpCabecera4, &Perfil.cImpCabecera5 })
            l->clear();
        // One case blanks the tax number and another shortens the address, so both are restored
        // here.
        cNIF = QStringLiteral("B00000000");
        cDireccion = direccionLarga;
        // The page has to be opened before the case's steps run, because opening it sets lLaser to
        // "1" and would undo the step that sets "0".
        RegistroPagina &hoja = abrePagina();
        PeticionCabecera p = peticion();
        c.prepara(p);
        // The page is passed in directly, so the header is drawn even in the cases with lLaser at
        // "0", where the switch changes the wording and not the device.
        const Status st = DibujaCabeceraLaser(hoja, p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(dibujo(hoja), c.esperado);
        EXPECT_EQ(p.cliente.idCliente, 0);
    }
}

// The profile's lines in their own size and bold; the rest, and what the layout draws next,
// in lTamañoLetraLaser, not bold. Empty sizes read as 12 and 9.
TEST_P(CabeceraTicketTest, PageHeaderFonts)
{
    Perfil.cImpCabecera1 = QStringLiteral("Cabecera");
    // With one profile line left, that text falls at a known index in the recording.
    for (QString *l : { &Perfil.cImpCabecera2, &Perfil.cImpCabecera3, &Perfil.cImpCabecera4,
             &Perfil.cImpCabecera5 })
        l->clear();
    cNIF = QStringLiteral("B00000000");
    Param.lNif = QStringLiteral("1");
    // Sizes are text in the settings, and the second case shows that a decimal comma is accepted:
    // "10,5" gives 10.5.
    struct Caso
    {
        const char *cabecera, *resto;
        double tamanoCabecera, tamanoResto;
    };
    const Caso casos[] = { { "", "", 12, 9 }, { "14", "10,5", 14, 10.5 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cabecera);
        Param.lTamañoLetraLaserCabecera = QString::fromLatin1(c.cabecera);
        Param.lTamañoLetraLaser = QString::fromLatin1(c.resto);
        RegistroPagina &hoja = abrePagina();
        // The font the layout had before the header. Its name and italics must survive the
        // changes, and its size of 8 matches none of the expected sizes, so a size left unset
        // would be seen.
        FuentePagina deLaCapa;
        deLaCapa.nombre = QStringLiteral("Courier New");
        deLaCapa.tamano = 8;
        deLaCapa.cursiva = true;
        hoja.setFuente(deLaCapa);
        PeticionCabecera p = peticion(1);
        p.lImprimeNif = true;
        p.lRollo = false;
        ASSERT_TRUE(DibujaCabeceraLaser(hoja, p).ok());

        const auto &t = hoja.textos();
        ASSERT_EQ(t.size(), 10u); // six detail lines, the profile's, two empty, the tax number
        FuentePagina cabecera = deLaCapa;
        cabecera.tamano = c.tamanoCabecera;
        cabecera.negrita = true;
        FuentePagina resto = deLaCapa;
        resto.tamano = c.tamanoResto;
        // The detail lines come out in the font that was already set, before the header changes
        // it.
        EXPECT_EQ(t[0].fuente, deLaCapa);
        EXPECT_EQ(t[6].texto, QStringLiteral("Cabecera"));
        EXPECT_EQ(t[6].fuente, cabecera);
        EXPECT_EQ(t[9].texto, QStringLiteral("C.I.F.: B00000000"));
        EXPECT_EQ(t[9].fuente, resto);
        // The header does not give the layout its old font back: what is drawn next starts from
        // this size.
        EXPECT_EQ(hoja.fuente(), resto);
    }
}

// The customer request: the id is looked up once; the flag is served only with lLaser on, and
// the margins come from the terminal only then. A failed lookup reaches the caller.
TEST_P(CabeceraTicketTest, PageHeaderRequestAndMargins)
{
    Param.nCabecera = 3;
    Param.nMargenIzq = 2;
    for (const char *laser : { "0", "1" }) {
        SCOPED_TRACE(laser);
        // A value that neither margin setting has, so an untouched margin can be told from one
        // that was loaded.
        nMargenSuperior = 0.5;
        nMargenIzquierdo = 0.5;
        RegistroPagina &hoja = abrePagina();
        // Set after abrePagina, which turns the switch on.
        Param.lLaser = QString::fromLatin1(laser);
        PeticionCabecera p = peticion();
        p.lDatosCliente = true;
        // No customer has this id, so the lookup finds nothing, still succeeds, and the id is
        // cleared under both switches.
        p.cliente.idCliente = 99;
        ASSERT_TRUE(DibujaCabeceraLaser(hoja, p).ok());
        const bool conLaser = activo(Param.lLaser);
        EXPECT_EQ(p.lDatosCliente, !conLaser);
        EXPECT_EQ(p.cliente.idCliente, 0);
        EXPECT_EQ(nMargenSuperior, conLaser ? 3 : 0.5);
        EXPECT_EQ(nMargenIzquierdo, conLaser ? 2 : 0.5);
    }

    // Without the table the query itself fails, which must be reported, unlike an id with no row.
    // It comes last because the lookups above need the table.
    sql(QStringLiteral("DROP TABLE Clientes"));
    RegistroPagina &hoja = abrePagina();
    PeticionCabecera p = peticion();
    p.cliente.idCliente = 7;
    EXPECT_FALSE(DibujaCabeceraLaser(hoja, p).ok());
}

// Tests written with TEST_P run only through an instantiation of their suite, so without this line
// none of the cases above would be executed.
KUZ_INSTANTIATE_DB_TEST(CabeceraTicketTest);

} // namespace
