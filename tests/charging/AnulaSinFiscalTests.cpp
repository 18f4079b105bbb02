// The cancellation with its hotel reversal alone, and the modification that cancels a closed
// document and issues it again in the same transaction: their slot values, what they write and
// post, the trace, a failure at each step, and the window's hidden key.
#include "charging/DesgloseDocumento.h"
#include "charging/FactsFixture.h"
#include "charging/ImprimeTicket.h"
#include "charging/LogTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "data/lookups/FormasPago.h"
#include "support/EnlaceHotelFalso.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Importes.h"
#include "support/Textos.h"

#include <memory>

namespace anula_sin_fiscal_tests {

using namespace kuz;
using namespace kuz::terminal;
using test::lista;
using test::texto;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Importe;
using test::eur;

data::FilaCobro caja(const char *codigo, const char *importe, bool tips = false)
{
    data::FilaCobro f;
    f.codigo = QString::fromUtf8(codigo);
    if (importe)
        f.importe = eur(importe);
    f.tips = tips;
    f.abierta = true;
    return f;
}

QString valores(const ValoresFila &s)
{
    return QStringList { s.neto.toString(), s.bruto.toString(), s.tips.toString(),
        s.comida.toString(), s.bebida.toString(), s.otros.toString() }
        .join(u'|');
}

// ---- The slot values, from the values alone ----

// The cancellation's slots: stored amounts where the grouped pass ran with prices holding VAT,
// the gross amount worked out where nothing sets it, the tips off both amounts, and the shares
// as the totals or measured against the net total, whatever the slots in use.
TEST(AnulaSinFiscalCalculo, EachCancelledSlotTakesItsOwnAmountsAndShares)
{
    struct Caso
    {
        const char *nombre;
        double f;
        bool agrupa;
        bool ivaIncluido;
        double factorDto;
        const char *base;
        const char *caja0; // nullptr: a blank box
        const char *caja1;
        int fpTips;
        const char *valores;
    };
    const Caso casos[] = {
        { "the box gives the gross amount, Imp the net", 1.10, false, false, 1, "10", "11,50", "0",
            -1, "10,00|11,50|0,00|-6,00|-4,00|0,00" },
        // The gross amount left unset is the net amount with VAT, to the cent.
        { "a blank box", 1.10, false, false, 1, "10", nullptr, "0", -1,
            "10,00|11,00|0,00|-6,00|-4,00|0,00" },
        { "grouped with VAT in the prices: the stored amounts", 1.10, true, false, 1, "10", "3",
            "0", -1, "10,00|11,20|0,00|-6,00|-4,00|0,00" },
        { "grouped with VAT in the prices, a blank box", 1.10, true, false, 1, "10", nullptr, "0",
            -1, "0,00|0,00|0,00|-6,00|-4,00|0,00" },
        // r2(11 / 1.10) = 10, and back with VAT.
        { "grouped with VAT added", 0.10, true, false, 1, "10", "11", "0", -1,
            "10,00|11,00|0,00|-6,00|-4,00|0,00" },
        // Both amounts lose the tips; nothing is divided.
        { "the tips slot", 1.10, false, false, 1, "10", "12", "0", 0,
            "10,00|10,00|2,00|-6,00|-4,00|0,00" },
        // Two slots in use play no part: each slot takes the whole totals.
        { "two slots with the VAT-included flag", 1.10, false, true, 1, "10", "11", "5", -1,
            "10,00|11,00|0,00|-6,00|-4,00|0,00" },
        // A discount factor of 0: 10 / 20 of each total, unrounded.
        { "no discount factor", 1.10, false, false, 0, "20", "11", "0", -1,
            "10,00|11,00|0,00|-3,00|-2,00|0,00" },
        { "a net total of 0", 1.10, false, false, 1, "0", "11", "0", -1,
            "10,00|11,00|0,00|0,00|0,00|0,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.ivaIncluido = c.ivaIncluido;
        v.factorDto = c.factorDto;
        v.tips = eur("2");
        v.base = eur(c.base);
        AjustesReversion a;
        a.agrupaLinea = c.agrupa;
        a.sinFiscal = true;
        PrimeraLineaReversion p;
        p.fpTips = c.fpTips;
        p.imp[0] = eur("10");
        p.impIva[0] = eur("11,20");
        p.imp[1] = eur("5");
        p.tipo[0] = p.tipo[1] = 0;
        DesgloseCobro panel;
        panel.filas[0] = caja("1", c.caja0);
        panel.filas[1] = caja("1", c.caja1);
        TotalPagos tp { Importe(), eur("-6"), eur("-4"), Importe() };
        auto s = ValoresFilaReversion(0, v, a, p, panel, tp);
        ASSERT_TRUE(s.ok()) << texto(s.error());
        EXPECT_EQ(texto(valores(*s)), c.valores);
        // The tips slot leaves the totals to the slots after it.
        EXPECT_EQ(texto(tp.comida.toString() + u'|' + tp.otros.toString()), "-6,00|0,00");
    }
}

// The new document's slots: each posting's food, drink and other add up to what it posts (net
// by the hidden key, with VAT by the browser's edit where the department posts so, an
// invitation with VAT where the department posts so), the slots' nets to the document's base,
// and the slots' parts to the document's, kind by kind (table 31: dish 20,00 and
// water 10,00 paid 20,00 + 10,00). The tips come off before the VAT and carry no part.
TEST(AnulaSinFiscalCalculo, EachNewSlotPostsItsShareOfTheDocumentsParts)
{
    struct Caso
    {
        const char *nombre;
        double f;
        std::vector<data::FilaCobro> cajas;
        int tipo; // every slot's method type
        bool edicion, ivaIncluido;
        TotalPagos t;
        QStringList valores;
    };
    const TotalPagos mesa31Iva { eur("30"), eur("20"), eur("10"), Importe() };
    const TotalPagos mesa31Neto { eur("30"), eur("18,18"), eur("9,09"), Importe() };
    const Caso casos[] = {
        { "one slot", 1.25, { caja("1", "12,50") }, 0, false, false,
            { eur("12,50"), eur("6"), eur("3"), eur("1") }, { "10,00|12,50|0,00|6,00|3,00|1,00" } },
        { "one slot, VAT added", 0.10, { caja("1", "11") }, 0, false, false,
            { eur("11"), eur("6"), eur("3"), eur("1") }, { "10,00|11,00|0,00|6,00|3,00|1,00" } },
        { "the tips slot", 1.25, { caja("1", "12,50", true) }, 0, false, false,
            { eur("12,50"), eur("6"), eur("3"), eur("1") }, { "8,40|10,50|2,00|5,04|2,52|0,84" } },
        { "room and Visa by the hidden key", 1.10, { caja("4", "20"), caja("2", "10") }, 1, false,
            true, mesa31Neto,
            { "18,18|20,00|0,00|12,12|6,06|0,00", "9,09|10,00|0,00|6,06|3,03|0,00" } },
        { "room and Visa whose nets would round apart, by the hidden key", 1.10,
            { caja("4", "20"), caja("2", "3,69") }, 1, false, true,
            { eur("23,69"), eur("13,36"), eur("8,18"), Importe() },
            { "18,18|20,00|0,00|11,28|6,90|0,00", "3,36|3,69|0,00|2,08|1,28|0,00" } },
        { "room and Visa by the edit, with VAT", 1.10, { caja("4", "20"), caja("2", "10") }, 1,
            true, true, mesa31Iva,
            { "18,18|20,00|0,00|13,33|6,67|0,00", "9,09|10,00|0,00|6,67|3,33|0,00" } },
        { "an invitation posts with VAT where the department posts so, by the hidden key too", 1.10,
            { caja("5", "30") }, data::Invitacion, false, true, mesa31Neto,
            { "27,27|30,00|0,00|20,00|10,00|0,00" } },
        { "and net where it does not, by the edit too", 1.10, { caja("5", "30") }, data::Invitacion,
            true, false, mesa31Neto, { "27,27|30,00|0,00|18,18|9,09|0,00" } },
        { "parts that hold nothing go to other", 1.10, { caja("1", "11"), caja("2", "11") }, 0,
            false, false, { eur("22"), Importe(), Importe(), Importe() },
            { "10,00|11,00|0,00|0,00|0,00|10,00", "10,00|11,00|0,00|0,00|0,00|10,00" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DesgloseCobro panel;
        panel.tips = eur("2");
        std::array<int, data::kFilasCobro> tipos {};
        for (size_t i = 0; i < c.cajas.size(); ++i) {
            panel.filas[i] = c.cajas[i];
            tipos[i] = c.tipo;
        }
        auto s = ValoresFilasNuevo(c.f, panel, c.t, tipos, c.edicion, c.ivaIncluido);
        ASSERT_TRUE(s.ok()) << texto(s.error());
        QStringList leidos;
        for (const ValoresFila &v : *s)
            leidos << valores(v);
        EXPECT_EQ(texto(leidos.join(u'\n')), texto(c.valores.join(u'\n')));
    }
    DesgloseCobro dos;
    dos.filas[0] = caja("1", "10");
    dos.filas[1] = caja("2", "10");
    EXPECT_FALSE(ValoresFilasNuevo(1.10, dos, TotalPagos {}, {}, false, false).ok());
}

// ---- Against the database ----

class AnulaSinFiscalTest : public test::ModificacionTest
{
};

// A room charge is cancelled by a cancelling ticket with the reason and reversed with neither
// waiter, delivery note nor method, the cancelling lines are marked as posted (the Z does not
// post them again), the log row goes in, and no trace is written outside a modification; a
// second cancellation is refused.
TEST_P(AnulaSinFiscalTest, ACancellationReversesTheHotelAlone)
{
    documento("3", "807");
    const ResultadoAnulacion r = AnulaSinFiscal(db(), peticion());
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.documento.numero, 20);
    EXPECT_EQ(lista(estado()),
        lista({ "3|1|10|3|0", "20|-1|-10|3|1", "21|30", "T|3|20", "ANULACION TICKET|0|3", "0" }));
    EXPECT_EQ(lista(apuntes()), lista({ "Cargo|807|-10,00|20|0|0" }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MotivoAnulacion FROM Tira WHERE N_Tiquet = 20"))
                  ->toString(),
        QStringLiteral("Cambio de forma de pago"));
    EXPECT_TRUE(traza().isEmpty());

    const QStringList despues = estado();
    const ResultadoAnulacion otra = AnulaSinFiscal(db(), peticion());
    EXPECT_EQ(otra.estado, EstadoAnulacion::Rehusada);
    EXPECT_EQ(otra.aviso.mensaje, kDocumentoYaAnulado);
    EXPECT_EQ(lista(estado()), lista(despues));
}

// A method that does not post sends nothing and logs no posting; a department that keeps
// negative tickets gets one.
TEST_P(AnulaSinFiscalTest, AMethodThatDoesNotPostIsPassedOver)
{
    documento("1");
    sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE IdDepartamento = 2 AND "
                       "IdCodFormaPago = 1; UPDATE Departamentos SET TicketNegativos = 1 WHERE "
                       "IdDepartamento = 2"));
    const ResultadoAnulacion r = AnulaSinFiscal(db(), peticion());
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.documento.numero, 30);
    EXPECT_TRUE(enlace->apuntes.isEmpty());
    EXPECT_EQ(lista(estado()),
        lista({ "3|1|10|1|0", "30|-1|-10|1|0", "20|31", "T|3|30", "ANULACION TICKET|0|3", "0" }));
}

// With grouped lines on, the line goes to the hotel at its price without VAT, positive, under
// the cancelling ticket's number, which a delivery note does not have (0); the slot then posts
// what the line left of it.
// A delivery note is cancelled by a negative one and logged with ticket 0.
TEST_P(AnulaSinFiscalTest, GroupedLinesAndDeliveryNotes)
{
    struct Caso
    {
        const char *nombre;
        int nTiquet, albaran;
        const char *agrupa;
        const char *apuntes;
        const char *log;
    };
    const Caso casos[] = {
        { "a ticket, grouped", 3, 0, "1", "Linea|2|10,00|10,00|20 / Cargo||0,00|20|0|0",
            "ANULACION TICKET|0|3" },
        { "a delivery note, grouped", 0, 40, "1", "Linea|2|10,00|10,00|0 / Cargo||0,00|50|0|0",
            "ANULACION TICKET|0|0" },
        { "a delivery note", 0, 40, "0", "Cargo||-10,00|50|0|0", "ANULACION TICKET|0|0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "Operaciones_Usuarios; UPDATE Departamentos SET Albaran = 50 WHERE "
                           "IdDepartamento = 2; DELETE FROM Productos WHERE IdCategoria = 1 AND "
                           "IdProducto = 1; INSERT INTO Productos (IdCategoria, IdProducto, "
                           "Descripcion, Tipo, Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, "
                           "PrecioLibre, Agrupar, DptoDest) VALUES (1, 1, 'Menú', 0, 100, 0, 0, "
                           "0, 0, 1, 0)"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        Param.lAgrupaLinea = QString::fromLatin1(c.agrupa);
        Param.PreFactura = QStringLiteral("1");
        test::Emitido e { c.nTiquet, c.albaran, "", "9", "10,00" };
        emitido(2, e);
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
        clave = { 2, QStringLiteral("FS1"), c.nTiquet, c.albaran };
        const ResultadoAnulacion r = AnulaSinFiscal(db(), peticion());
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(apuntes()), c.apuntes);
        EXPECT_EQ(texto(estado().filter(QStringLiteral("ANULACION")).join(u' ')), c.log);
    }
}

// Each way the cancellation ends early or fails leaves everything as it was.
TEST_P(AnulaSinFiscalTest, AnEarlyEndChangesNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *fp;
        std::function<void(AnulaSinFiscalTest &)> prepara;
        EstadoAnulacion estado;
        const char *aviso;
    };
    const Caso casos[] = {
        { "a read-only waiter", "1",
            [](AnulaSinFiscalTest &t) {
                t.sql(QStringLiteral(
                    "INSERT INTO Personal (IdCodPersonal, Nombre, Lectura) VALUES (40, 'Ana', 1)"));
            },
            EstadoAnulacion::Rehusada, "Opción No Disponible" },
        { "the room is free again", "3",
            [](AnulaSinFiscalTest &t) { t.enlace->huespedes["807"] = hotel::kHabitacionLibre; },
            EstadoAnulacion::Rehusada, "La habitación ya no esta Disponible, no se puede Anular." },
        { "the lines went with a Z", "1",
            [](AnulaSinFiscalTest &t) { t.sql(QStringLiteral("DELETE FROM Tira")); },
            EstadoAnulacion::Rehusada, "No se ha podido efectuar la anulación del Tiquet: 3" },
        { "the hotel refuses the reversal", "3",
            [](AnulaSinFiscalTest &t) { t.enlace->respuestas[0] = hotel::EstadoApunte::Rechazado; },
            EstadoAnulacion::Fallida, "No se ha podido efectuar el apunte en Front Office..." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM Personal WHERE IdCodPersonal = 40"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        documento(c.fp, "807");
        const PeticionAnulacion p = peticion();
        c.prepara(*this);
        const QStringList antes = estado();
        const ResultadoAnulacion r = AnulaSinFiscal(db(), p);
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(texto(r.aviso.mensaje), c.aviso);
        EXPECT_EQ(lista(estado()), lista(antes));
    }
}

// The modification cancels ticket 3 by ticket 20 and issues it again as ticket 21 with the
// panel's payments, posted to the hotel turned and then positive; both log rows carry the old
// number and the trace holds both documents' lines.
TEST_P(AnulaSinFiscalTest, AModificationCancelsAndIssuesAgainInOneGo)
{
    documento("1");
    PeticionAnulacion p = peticion();
    p.panel.filas[0] = caja("2", "11,00");
    ASSERT_TRUE(AbreLogTicket(3).ok());
    const ResultadoModificacion r = ModificaSinFiscal(db(), p);
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.anulacion.numero, 20);
    EXPECT_EQ(r.nuevo.numero, 21);
    EXPECT_EQ(r.nuevo.aviso, QStringLiteral("Se ha efectuado la modificación del Tiquet: 21"));
    EXPECT_EQ(lista(estado()),
        lista({ "3|1|10|1|0", "20|-1|-10|1|1", "21|1|10|2|1", "22|30", "T|3|20",
            "ANULACION TICKET|0|3", "MODIFICACION TICKET||3", "0" }));
    EXPECT_EQ(lista(apuntes()), lista({ "Cargo||-10,00|20|0|0", "Cargo||10,00|21|0|0" }));
    CierraLogTicket();
    const QString t = traza();
    EXPECT_TRUE(t.contains(QStringLiteral("Añado Negativo en Tira: 20"))) << texto(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Grabo Ticket positivo: 21"))) << texto(t);
}

// The new document's slots: a method that does not post sends nothing and the next slot
// follows, a slot of 0 ends the pass, an invitation slot is posted as an invitation.
TEST_P(AnulaSinFiscalTest, TheNewDocumentIsPostedSlotBySlot)
{
    struct Caso
    {
        const char *nombre;
        std::array<const char *, 3> metodos;
        std::array<const char *, 3> cajas;
        const char *apuntes;
    };
    const Caso casos[] = {
        { "a method that does not post, then a slot of 0", { "5", "2", "2" }, { "11", "0", "5" },
            "Cargo||-10,00|20|0|0" },
        { "a method that does not post, then a card", { "5", "2", "" }, { "5,50", "5,50", "0" },
            "Cargo||-10,00|20|0|0 / Cargo||5,00|21|0|0" },
        { "an invitation", { "4", "", "" }, { "11", "0", "0" },
            "Cargo||-10,00|20|0|0 / Invitacion|807|10,00|21|0|0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2; UPDATE "
                           "Formas_Pago SET NoActuFront = 1 WHERE IdDepartamento = 2 AND "
                           "IdCodFormaPago = 5"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        documento("1");
        PeticionAnulacion p = peticion();
        for (size_t i = 0; i < c.cajas.size(); ++i)
            p.panel.filas[i] = caja(c.metodos[i], c.cajas[i]);
        p.panel.filas[0].habitacion = QStringLiteral("807");
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(apuntes()), c.apuntes);
    }
}

// A delivery note paid in cash comes back as a ticket: the old note is cancelled by a negative
// note, and the modification's log row carries the old note's number.
TEST_P(AnulaSinFiscalTest, ADeliveryNoteIsIssuedAgainAsATicket)
{
    Param.PreFactura = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET Albaran = 50 WHERE IdDepartamento = 2"));
    test::Emitido e { 0, 40, "", "9", "10,00" };
    emitido(2, e);
    sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
    clave = { 2, QStringLiteral("FS1"), 0, 40 };
    const ResultadoModificacion r = ModificaSinFiscal(db(), peticion());
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.anulacion.albaran, 50);
    EXPECT_FALSE(r.nuevo.esAlbaran);
    EXPECT_EQ(r.nuevo.numero, 20);
    EXPECT_EQ(lista(apuntes()), lista({ "Cargo||-10,00|50|0|0", "Cargo||10,00|20|0|0" }));
    EXPECT_EQ(lista(estado().filter(QStringLiteral("TICKET|"))),
        lista({ "ANULACION TICKET|0|0", "MODIFICACION TICKET||40" }));
}

// A failure anywhere from the cancellation to the log row leaves the old document as it was,
// not cancelled, and closes the trace.
TEST_P(AnulaSinFiscalTest, AFailedModificationLeavesTheOldDocumentUncancelled)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(AnulaSinFiscalTest &, PeticionAnulacion &)> prepara;
        const char *aviso; // nullptr: the database's
    };
    const Caso casos[] = {
        { "the hotel refuses the new document's posting",
            [](AnulaSinFiscalTest &t, PeticionAnulacion &) {
                t.enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
            },
            "No se ha podido efectuar el apunte en Front Office..." },
        { "the hotel refuses the reversal",
            [](AnulaSinFiscalTest &t, PeticionAnulacion &) {
                t.enlace->respuestas[0] = hotel::EstadoApunte::Rechazado;
            },
            "No se ha podido efectuar el apunte en Front Office..." },
        { "two slots and a panel total of 0",
            [](AnulaSinFiscalTest &, PeticionAnulacion &p) {
                p.panel.filas[1] = caja("2", "1");
                p.panel.total = Importe();
            },
            "No se puede repartir el pago 1 del documento entre sus totales: el total es cero." },
        // Dropped inside the transaction, while the new document is posted.
        { "the modification's log row cannot be written",
            [](AnulaSinFiscalTest &t, PeticionAnulacion &) {
                t.enlace->antes = [&t] {
                    if (t.enlace->apuntes.size() == 1)
                        t.sql(
                            QStringLiteral("ALTER TABLE Operaciones_Usuarios DROP COLUMN Ticket"));
                };
            },
            nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        documento("1");
        PeticionAnulacion p = peticion();
        c.prepara(*this, p);
        const QStringList antes = estado();
        ASSERT_TRUE(AbreLogTicket(3).ok());
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        if (c.aviso) {
            EXPECT_EQ(texto(r.aviso.mensaje), c.aviso);
        }
        EXPECT_EQ(lista(estado()), lista(antes));
        EXPECT_FALSE(LogTicketAbierto());
        EXPECT_TRUE(impresos.isEmpty()) << lista(impresos);
        // A statement that failed leaves one error row under the document being modified; a
        // refusal the user is told of leaves none.
        EXPECT_EQ(lista(filas({ "SELECT Ticket, Albaran FROM OperacionesErrores" })),
            c.aviso ? "" : "3|0");
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
    }
}

// Once committed, the new document prints once in mode "M" headed by the old number: a ticket by
// its N_Tiquet, a delivery note by its Albaran on the standard layout whatever lTicketComp says,
// naming the old ticket, and a ticket that replaces a delivery note naming that note.
TEST_P(AnulaSinFiscalTest, TheNewDocumentPrintsOnceHeadedByTheOldNumber)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(AnulaSinFiscalTest &, PeticionAnulacion &)> prepara;
        const char *impreso;
    };
    const auto nada = [](AnulaSinFiscalTest &, PeticionAnulacion &) {};
    const Caso casos[] = {
        { "a ticket", nada, "ImprimeTicketFinal tiquet 21 albaran 0 M3" },
        { "a ticket issued again as a delivery note",
            [](AnulaSinFiscalTest &t, PeticionAnulacion &p) {
                Param.PreFactura = QStringLiteral("1");
                Param.lTicketComp = QStringLiteral("1");
                t.sql(QStringLiteral(
                    "UPDATE Departamentos SET Albaran = 60 WHERE IdDepartamento = 2; "
                    "UPDATE Formas_Pago SET EsCredito = 1 WHERE IdDepartamento = 2 AND "
                    "IdCodFormaPago = 2"));
                p.panel.filas[0] = caja("2", "11,00");
            },
            "ImprimeTicketFinal tiquet 0 albaran 60 M3" },
        { "a delivery note issued again as a ticket",
            [](AnulaSinFiscalTest &t, PeticionAnulacion &p) {
                Param.PreFactura = QStringLiteral("1");
                t.sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET Albaran = 50 "
                                     "WHERE IdDepartamento = 2"));
                test::Emitido e { 0, 40, "", "9", "10,00" };
                t.emitido(2, e);
                t.sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
                t.clave = { 2, QStringLiteral("FS1"), 0, 40 };
                p = t.peticion();
            },
            "ImprimeTicketFinal tiquet 20 albaran 0 M40" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.PreFactura = QStringLiteral("0");
        Param.lTicketComp = QStringLiteral("0");
        lEsAlbaran = false;
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        clave = { 2, QStringLiteral("FS1"), 3, 0 };
        documento("1");
        PeticionAnulacion p = peticion();
        c.prepara(*this, p);
        impresos.clear();
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_TRUE(r.avisosImpresion.isEmpty()) << lista(r.avisosImpresion);
        EXPECT_EQ(lista(impresos), c.impreso);
    }
}

// A print that fails leaves the modification committed and comes back as its notice.
TEST_P(AnulaSinFiscalTest, APrintFailureLeavesTheModificationStanding)
{
    documento("1");
    falloImpresion = QStringLiteral("La impresora Impresora Tickets no responde");
    const ResultadoModificacion r = ModificaSinFiscal(db(), peticion());
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(lista(impresos), "ImprimeTicketFinal tiquet 21 albaran 0 M3");
    EXPECT_EQ(lista(r.avisosImpresion),
        "Impresión de la modificación: La impresora Impresora Tickets no responde");
    EXPECT_EQ(lista(estado().filter(QStringLiteral("TICKET|"))),
        lista({ "ANULACION TICKET|0|3", "MODIFICACION TICKET||3" }));
}

// A reversal the hotel kept when the new document's posting failed is not sent again when the
// modification is tried once more.
TEST_P(AnulaSinFiscalTest, ARetriedModificationDoesNotReverseTwice)
{
    documento("1");
    enlace->entrega = true;
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    const PeticionAnulacion p = peticion();
    EXPECT_FALSE(ModificaSinFiscal(db(), p).hecha());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados"))->toInt(), 0);
    const ResultadoModificacion otra = ModificaSinFiscal(db(), p);
    ASSERT_TRUE(otra.hecha()) << texto(otra.aviso.mensaje);
    EXPECT_EQ(lista(apuntes()), lista({ "Cargo||-10,00|20|0|0", "Cargo||10,00|21|0|0" }));
}

// The modification's log row takes the sales screen's waiter, or with none chosen the one who
// authorised the change, and the modification goes through either way.
TEST_P(AnulaSinFiscalTest, TheLogRowNamesTheWaiterOrWhoAuthorised)
{
    const int antes = nCamareroAutoriza;
    nCamareroAutoriza = 9;
    for (const int camarero : { 40, 0 }) {
        SCOPED_TRACE(camarero);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "Operaciones_Usuarios; UPDATE Departamentos SET Tiquet = 20 WHERE "
                           "IdDepartamento = 2"));
        documento("1");
        PeticionAnulacion p = peticion();
        p.camarero = camarero;
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(filas({ "SELECT Camarero FROM Operaciones_Usuarios WHERE Operacion = "
                                "'MODIFICACION TICKET'" })),
            camarero != 0 ? "40" : "9");
    }
    nCamareroAutoriza = antes;
}

// The new document's stock records carry its own department's VAT rate (2: 10 %), not that of
// the department the sales screen shows (4: 21 %); from the edit, so do the reversal's.
TEST_P(AnulaSinFiscalTest, TheNewDocumentsStockRecordsTakeItsDepartmentsRate)
{
    Param.lAlmacen = QStringLiteral("1");
    for (const bool edicion : { false, true }) {
        SCOPED_TRACE(edicion ? "the edit" : "the hidden key");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        documento("1");
        PeticionAnulacion p = peticion();
        p.dptoTerminal = 4;
        p.desdeEdicion = edicion;
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        QStringList reversion, nuevos;
        for (const QString &a : enlace->almacen)
            if (a.startsWith(QStringLiteral("BCF|")))
                (a.contains(u'-') ? reversion : nuevos) << a.section(u'|', 3, 3);
        EXPECT_EQ(lista(nuevos), "10.00");
        EXPECT_EQ(lista(reversion), edicion ? "10.00" : "21.00");
    }
}

// A ticket of department 3 (prices without VAT) re-paid in two slots from the browser's edit:
// each slot of the new ticket posts its share of each part, so that its parts add up to its
// amount and the slots' parts to the document's.
TEST_P(AnulaSinFiscalTest, EachSlotOfAnEditedTicketPostsItsShareOfEachPart)
{
    struct Caso
    {
        const char *comida, *bebida; // the two lines
        const char *caja0, *caja1;
        const char *partes; // "food|drink" per slot of the new ticket
    };
    const Caso casos[] = {
        { "10,00", "20,00", "10,00", "20,00", "3,33|6,67 / 6,67|13,33" },
        { "30,00", "20,00", "30,00", "20,00", "18,00|12,00 / 12,00|8,00" },
    };
    producto(1, 0);
    producto(2, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.partes);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 40, nTicketNegativo = 60, "
                           "TicketNegativos = 0 WHERE IdDepartamento = 3"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        const Importe total = eur(c.comida) + eur(c.bebida);
        emitido(3, { 7, 0, "", "9", c.comida }, 1);
        emitido(3, { 7, 0, "", "9", c.bebida }, 2);
        sql(QStringLiteral("UPDATE Tira SET Codigo = 2 WHERE Secuencia = 2; UPDATE Tira SET "
                           "Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0, Camarero = 7"));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Tira SET Imp0 = ?, Imp0Iva = ?"),
                            { total.toVariant(), total.toVariant() })
                        .ok());
        clave = ClaveDocumento { 3, QStringLiteral("FS1"), 7, 0 };
        PeticionAnulacion p = peticion();
        p.desdeEdicion = true;
        p.panel.filas[0] = caja("1", c.caja0);
        p.panel.filas[1] = caja("2", c.caja1);
        p.panel.total = total;
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        QStringList partes;
        for (const QString &a : enlace->apuntes) {
            const QStringList campos = a.split(u'|');
            if (campos.value(9) == QString::number(r.nuevo.numero))
                partes << campos.value(6) + u'|' + campos.value(7);
        }
        EXPECT_EQ(lista(partes), c.partes);
    }
}

// The edit's modification prints, after the commit, the cancelling ticket in mode "A" and then
// the new ticket in mode "M" headed by the old number; the hidden key prints the new one alone.
TEST_P(AnulaSinFiscalTest, TheEditPrintsTheCancellingAndTheNewDocumentAfterTheCommit)
{
    for (const bool edicion : { true, false }) {
        SCOPED_TRACE(edicion ? "the edit" : "the hidden key");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        impresos.clear();
        documento("1");
        PeticionAnulacion p = peticion();
        p.desdeEdicion = edicion;
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(impresos),
            edicion ? "ImprimeTicketFinal tiquet 20 albaran 0 A3 / ImprimeTicketFinal tiquet 21 "
                      "albaran 0 M3"
                    : "ImprimeTicketFinal tiquet 21 albaran 0 M3");
    }
}

KUZ_INSTANTIATE_DB_TEST(AnulaSinFiscalTest);

// ---- The window's hidden key ----

class AnulaSinFiscalFactsTest : public test::FactsTest
{
protected:
    void SetUp() override
    {
        FactsTest::SetUp();
        m_param = Param;
        Param.PreFactura = QStringLiteral("0");
        Param.lAgrupaLinea = QStringLiteral("0");
        Param.lCreaFicheroLog = 0;
        Param.lQuensa = QStringLiteral("0");
        Param.lTicketComp = QStringLiteral("0");
        Param.lImpresoraMicros = QStringLiteral("0");
        Param.lFormatoImpHestrava = QStringLiteral("0");
        Param.ListarTiquetNuevo = 0;
        ventas.departamento = QStringLiteral("2");
        ventas.camarero = QStringLiteral("40");
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (40, 'Ana');"
                           "UPDATE Departamentos SET Tiquet = 20, TicketNegativos = 0 WHERE "
                           "IdDepartamento = 2"));
        test::Emitido e { 3, 0, "", "9", "10,00" };
        emitido(2, e);
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        Param = m_param;
        FactsTest::TearDown();
    }

    int cuenta(const char *sql) { return db().scalar(QString::fromLatin1(sql))->toInt(); }

    test::EstadoVentasPrueba ventas;
    TerminalParams m_param;
};

// The key is hidden; declined it writes nothing; a refused posting of the new document leaves
// the old one uncancelled; accepted, the old ticket is cancelled and issued again and the
// modification is logged, and a print that failed is told after the closing notice.
TEST_P(AnulaSinFiscalFactsTest, ModificationKey)
{
    const QString pregunta = QStringLiteral(
        "Anular Factura: ¿Desea efectuar el asiento de anulación de esta factura?");
    respuestas = { false };
    abre(2, [&](frmFacts &v) {
        EXPECT_TRUE(v.bAceptar2->isHidden());
        v.bAceptar2->press();
    });
    EXPECT_EQ(lista(dialogos), lista({ pregunta }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira"), 1);

    dialogos.clear();
    respuestas = { true };
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    abre(2, [&](frmFacts &v) { v.bAceptar2->press(); });
    EXPECT_EQ(lista(dialogos),
        lista({ pregunta,
            QStringLiteral("Error de apunte en FRONT: No se ha podido efectuar el apunte en Front "
                           "Office...") }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DocumentosAnulados"), 0);

    dialogos.clear();
    respuestas = { true };
    enlace->respuestas.clear();
    InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) {
        return Status::failure(QStringLiteral("La impresora no responde"));
    });
    abre(2, [&](frmFacts &v) { v.bAceptar2->press(); });
    EXPECT_EQ(lista(dialogos),
        lista({ pregunta,
            QStringLiteral("Aviso de Anulación: Se ha efectuado la modificación del Tiquet: 21"),
            QStringLiteral(
                "Error de impresión: Impresión de la modificación: La impresora no responde") }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 21 AND Unidades = 1"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = "
                     "'MODIFICACION TICKET' AND Ticket = 3"),
        1);
}

// The edit's accept: a check that refuses leaves the panel in edit mode and writes nothing;
// passed, the document is modified without a question and the window is back on its list.
TEST_P(AnulaSinFiscalFactsTest, EditAcceptKey)
{
    bool editando = false;
    auto acepta = [&](frmFacts &v) {
        v.bEdit->press();
        v.bAceptar->press();
        editando = !v.bAceptar->isHidden();
    };

    sql(QStringLiteral("UPDATE Tira SET Tips = 2.50, FpTips = 7"));
    abre(2, acepta);
    EXPECT_EQ(lista(dialogos),
        lista({ "Error: No ha especificado a que forma de pago se cargan los Tips..." }));
    EXPECT_TRUE(editando);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira"), 1);

    dialogos.clear();
    sql(QStringLiteral("UPDATE Tira SET Tips = 0, FpTips = 0"));
    int impresos = 0;
    InstalaMaqueta(Maqueta::TicketFinal, [&impresos](const LlamadaMaqueta &) {
        ++impresos;
        return Status();
    });
    abre(2, acepta);
    EXPECT_EQ(impresos, 2); // the cancelling ticket, then the new one
    EXPECT_EQ(lista(dialogos),
        lista({ "Aviso de Anulación: Se ha efectuado la modificación del Tiquet: 21" }));
    EXPECT_FALSE(editando);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 21 AND Unidades = 1"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DocumentosAnulados"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = "
                     "'MODIFICACION TICKET' AND Ticket = 3"),
        1);
}

KUZ_INSTANTIATE_DB_TEST(AnulaSinFiscalFactsTest);

} // namespace anula_sin_fiscal_tests
