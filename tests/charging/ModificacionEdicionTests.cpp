// The browser's edit issues the new document as the edit posts it: with VAT where the department
// posts so, an invitation likewise, a delivery note under its waiter and number, a
// method the hotel is not told of in the posting log, its stock records checked, its lines marked
// as posted and its steps traced; the fiscal steps it leaves room for run at their points.
#include "charging/CobroFixture.h"
#include "charging/LogTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Textos.h"

#include <functional>

namespace modificacion_edicion_tests {

using namespace kuz;
using namespace kuz::terminal;
using test::lista;
using test::texto;
using namespace kuz::charging;

class ModificacionEdicionTest : public test::ModificacionTest
{
public:
    // Ticket 3 of department 2 re-paid from the edit as `metodo` for 11,00.
    ResultadoModificacion modifica(const char *metodo, bool edicion = true,
        const PasosFiscalesModificacion &fiscales = {}, const char *hab = "")
    {
        PeticionAnulacion p = peticion();
        p.desdeEdicion = edicion;
        p.panel.filas[0] = test::fila(metodo, "11,00");
        p.panel.filas[0].habitacion = QString::fromLatin1(hab);
        return ModificaSinFiscal(db(), p, fiscales);
    }

    // The new document's postings, "Cargo|room|amount|document|delivery note|waiter".
    QStringList apuntesNuevo(const NuevoCargo &n) const
    {
        QStringList r;
        for (const QString &a : apuntes())
            if (a.section(u'|', 3, 3) == QString::number(n.numero))
                r << a;
        return r;
    }

    QString marcas(const NuevoCargo &n)
    {
        return filas(
            { n.esAlbaran
                    ? "SELECT DISTINCT CargoAFront FROM Tira WHERE N_Tiquet = 0 AND Albaran > 0"
                    : "SELECT DISTINCT CargoAFront FROM Tira WHERE N_Tiquet = 21" })
            .join(u',');
    }
};

TEST_P(ModificacionEdicionTest, TheNewDocumentIsPostedAsTheEditPostsIt)
{
    struct Caso
    {
        const char *nombre;
        bool edicion;
        std::function<void(ModificacionEdicionTest &)> prepara;
        const char *metodo;
        const char *hab;
        const char *apuntes; // the new document's
        const char *marcas; // CargoAFront on its lines
        const char *contado; // the posting log's cash rows: "ticket|cents"
    };
    const auto nada = [](ModificacionEdicionTest &) {};
    const auto conIva = [](ModificacionEdicionTest &t) {
        t.sql(QStringLiteral(
            "UPDATE Departamentos SET EnviaFrontIvaInc = 1 WHERE IdDepartamento = 2"));
    };
    const Caso casos[] = {
        { "the hidden key posts net and marks it posted", false, conIva, "2", "",
            "Cargo||10,00|21|0|0", "1", "" },
        { "with VAT where the department posts so", true, conIva, "2", "", "Cargo||11,00|21|0|0",
            "1", "" },
        { "net elsewhere", true, nada, "2", "", "Cargo||10,00|21|0|0", "1", "" },
        { "an invitation net where the department posts net", true, nada, "4", "807",
            "Invitacion|807|10,00|21|0|0", "1", "" },
        { "a method the hotel is not told of", true,
            [](ModificacionEdicionTest &t) {
                t.sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE "
                                     "IdDepartamento = 2 AND IdCodFormaPago = 5"));
            },
            "5", "", "", "0", "21|1100" },
        { "a delivery note under its waiter and number", true,
            [](ModificacionEdicionTest &t) {
                Param.PreFactura = QStringLiteral("1");
                t.sql(QStringLiteral(
                    "UPDATE Departamentos SET Albaran = 60 WHERE IdDepartamento = 2; "
                    "UPDATE Formas_Pago SET EsCredito = 1 WHERE IdDepartamento = 2 AND "
                    "IdCodFormaPago = 2"));
            },
            "2", "", "Cargo||10,00|60|60|7", "1", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        lEsAlbaran = false;
        c.prepara(*this);
        documento("1");
        const ResultadoModificacion r = modifica(c.metodo, c.edicion, {}, c.hab);
        ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
        EXPECT_EQ(lista(apuntesNuevo(r.nuevo)), c.apuntes);
        EXPECT_EQ(marcas(r.nuevo).toStdString(), c.marcas);
        EXPECT_EQ(lista(filas({ "SELECT Ticket, CAST(ROUND(Precio * 100) AS INTEGER) FROM "
                                "OperacionesCargosFront WHERE EsContado = 1" })),
            c.contado);

        Param.PreFactura = QStringLiteral("0");
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
            "OperacionesCargosFront; UPDATE Departamentos SET Tiquet = 20, EnviaFrontIvaInc = 0 "
            "WHERE IdDepartamento = 2; UPDATE Formas_Pago SET NoActuFront = 0, EsCredito = 0 "
            "WHERE IdDepartamento = 2"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }
}

// The edit's stock records must be written: one the hotel's files refuse undoes the
// modification; the hidden key's go as they can.
TEST_P(ModificacionEdicionTest, TheEditsStockRecordsMustBeWritten)
{
    Param.lAlmacen = QStringLiteral("1");
    for (const bool edicion : { true, false }) {
        SCOPED_TRACE(edicion ? "the edit" : "the hidden key");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        documento("1");
        const QStringList antes = estado();
        // The reversal's records go through; the new document's are refused.
        enlace->antes = [this] { enlace->almacenOk = enlace->apuntes.isEmpty(); };
        const ResultadoModificacion r = modifica("2", edicion);
        enlace->antes = nullptr;
        enlace->almacenOk = true;
        if (edicion) {
            EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
            EXPECT_EQ(r.aviso.mensaje.toStdString(),
                "No se ha podido efectuar el apunte en Front Office...");
            EXPECT_EQ(lista(estado()), lista(antes));
        } else {
            EXPECT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
        }
    }
}

// The trace of an edit holds its steps in turn: the new document begun, copied, posted with VAT,
// ended before the commit and the commit told; then it is closed. One log row tells the whole.
TEST_P(ModificacionEdicionTest, TheEditsStepsAreTraced)
{
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1 WHERE IdDepartamento = 2"));
    documento("1");
    ASSERT_TRUE(AbreLogTicket(3).ok());
    ASSERT_TRUE(modifica("2").hecha());
    EXPECT_FALSE(LogTicketAbierto());
    QStringList pasos;
    for (const QString &l : traza().split(QStringLiteral("\r\n")))
        if (l == u"Empiezo Ticket positivo" || l.startsWith(QStringLiteral("Grabo Ticket"))
            || l == u"Cargo postivo a PMS OK" || l == QStringLiteral("Fin modificación Ticket")
            || l == u"COMMIT ok ")
            pasos << l;
    EXPECT_EQ(lista(pasos),
        "Empiezo Ticket positivo / Grabo Ticket positivo: 21 / Cargo postivo a PMS OK / Fin "
        "modificación Ticket / COMMIT ok ");
    // The edit logs itself once.
    EXPECT_EQ(lista(filas({ "SELECT Operacion, Ticket FROM Operaciones_Usuarios" })),
        "MODIFICACION TICKET|3");
}

// The fiscal steps run at their points inside the transaction, with the cancelling and the new
// document, and their sends after the commit; a step's notice undoes the whole modification.
TEST_P(ModificacionEdicionTest, TheFiscalStepsRunAtTheirPoints)
{
    QStringList vistos;
    const auto contados = [this] {
        return filas({ "SELECT COUNT(*) FROM Tira WHERE N_Tiquet IN (20, 21)",
                         "SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = "
                         "'MODIFICACION TICKET'" })
            .join(u',');
    };
    PasosFiscalesModificacion f;
    f.trasAnulacion = [&](platform::Db &d, const DocumentoAnulacion &a) {
        vistos << QStringLiteral("anulación %1 %2 %3")
                      .arg(a.numero)
                      .arg(d.inTransaction())
                      .arg(contados());
        return data::AvisoCobro();
    };
    f.trasNuevo = [&](platform::Db &d, const data::ClaveDocumento &n,
                      const std::optional<data::ParteCobro> &) {
        vistos << QStringLiteral("nuevo %1 %2 %3")
                      .arg(n.nTiquet)
                      .arg(d.inTransaction())
                      .arg(contados());
        return data::AvisoCobro();
    };
    f.pendientes = [&](platform::Db &, const DocumentoAnulacion &a, const data::ClaveDocumento &n,
                       const std::optional<data::ParteCobro> &) {
        vistos
            << QStringLiteral("pendientes %1 %2 %3").arg(a.numero).arg(n.nTiquet).arg(contados());
        return data::AvisoCobro();
    };
    f.envios = [&](platform::Db &, const DocumentoAnulacion &a, const data::ClaveDocumento &n) {
        vistos << QStringLiteral("envíos %1 %2 %3 impresos %4")
                      .arg(a.numero)
                      .arg(n.nTiquet)
                      .arg(db().inTransaction())
                      .arg(impresos.size());
    };
    documento("1");
    ASSERT_TRUE(modifica("2", true, f).hecha());
    EXPECT_EQ(lista(vistos),
        "anulación 20 1 1,0 / nuevo 21 1 2,0 / pendientes 20 21 2,1 / envíos 20 21 0 impresos 0");

    for (const char *paso : { "trasAnulacion", "trasNuevo", "pendientes" }) {
        SCOPED_TRACE(paso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "Operaciones_Usuarios; UPDATE Departamentos SET Tiquet = 20 WHERE "
                           "IdDepartamento = 2"));
        documento("1");
        const QStringList antes = estado();
        const data::AvisoCobro no { QStringLiteral("Error TicketBAI"),
            QStringLiteral("TicketBAI") };
        PasosFiscalesModificacion g;
        const std::string nombre = paso;
        if (nombre == "trasAnulacion")
            g.trasAnulacion = [&](platform::Db &, const DocumentoAnulacion &) { return no; };
        else if (nombre == "trasNuevo")
            g.trasNuevo = [&](platform::Db &, const data::ClaveDocumento &,
                              const std::optional<data::ParteCobro> &) { return no; };
        else
            g.pendientes
                = [&](platform::Db &, const DocumentoAnulacion &, const data::ClaveDocumento &,
                      const std::optional<data::ParteCobro> &) { return no; };
        bool enviado = false;
        g.envios = [&](platform::Db &, const DocumentoAnulacion &, const data::ClaveDocumento &) {
            enviado = true;
        };
        const ResultadoModificacion r = modifica("2", true, g);
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(r.aviso.mensaje, no.mensaje);
        EXPECT_EQ(lista(estado()), lista(antes));
        EXPECT_FALSE(enviado);
    }
}

// A statement refused at any stage of the edit's modification (the claim, the cancelling ticket,
// the copy, its payments, the log row, the commit) leaves documents and counters as they were
// and one error row under the document being modified.
TEST_P(ModificacionEdicionTest, AStatementRefusedAtAnyStageUndoesTheWhole)
{
    struct Caso
    {
        const char *etapa;
        const char *tabla;
        const char *evento;
        const char *cuando;
    };
    const Caso casos[] = {
        { "the claim", "DocumentosAnulados", "INSERT", "1 = 1" },
        { "the cancelling ticket", "Tira", "INSERT", "NEW.Unidades < 0" },
        { "the copy", "Tira", "INSERT", "NEW.N_Tiquet = 21" },
        { "the payments", "Tira", "UPDATE", "NEW.N_Tiquet = 21" },
        { "the log row", "Operaciones_Usuarios", "INSERT",
            "NEW.Operacion = 'MODIFICACION TICKET'" },
    };
    const auto limpia = [this] {
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "Operaciones_Usuarios; DELETE FROM OperacionesErrores; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        documento("1");
    };
    const auto sinCambios = [this](const QStringList &antes) {
        const ResultadoModificacion r = modifica("2");
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(lista(estado()), lista(antes));
        EXPECT_EQ(lista(filas({ "SELECT Ticket, Albaran FROM OperacionesErrores" })), "3|0");
        EXPECT_TRUE(impresos.isEmpty()) << lista(impresos);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.etapa);
        limpia();
        rehusa(c.evento, QString::fromLatin1(c.tabla), QString::fromLatin1(c.cuando),
            QStringLiteral("prueba"));
        sinCambios(estado());
        dejaDeRehusar();
    }

    SCOPED_TRACE("the commit");
    limpia();
    // A row the commit refuses: its check is deferred to the commit.
    sql(QStringLiteral("CREATE TABLE PruebaPadre (A INTEGER PRIMARY KEY); CREATE TABLE PruebaHija "
                       "(A INTEGER REFERENCES PruebaPadre (A) DEFERRABLE INITIALLY DEFERRED)"));
    if (isPostgres()) {
        sql(QStringLiteral("CREATE FUNCTION prueba_hija() RETURNS trigger AS $$ BEGIN INSERT INTO "
                           "PruebaHija (A) VALUES (1); RETURN NEW; END $$ LANGUAGE plpgsql"));
        sql(QStringLiteral("CREATE TRIGGER PruebaCommit AFTER INSERT ON Operaciones_Usuarios FOR "
                           "EACH ROW EXECUTE FUNCTION prueba_hija()"));
    } else {
        sql(QStringLiteral("CREATE TRIGGER PruebaCommit AFTER INSERT ON Operaciones_Usuarios "
                           "BEGIN INSERT INTO PruebaHija (A) VALUES (1); END"));
    }
    sinCambios(estado());
}

// The new ticket takes a number no line of the department holds under its key: a negative
// ticket of the next number (written without series, as the new ticket is) keeps its payments.
TEST_P(ModificacionEdicionTest, TheNewTicketPassesOverANumberInUse)
{
    documento("1");
    emitido(2, { 21 });
    sql(QStringLiteral("UPDATE Tira SET SerieTicket = NULL, Unidades = -1 WHERE N_Tiquet = 21"));
    const ResultadoModificacion r = modifica("2");
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(r.anulacion.numero, 20);
    EXPECT_EQ(r.nuevo.numero, 22);
    EXPECT_EQ(lista(filas({ "SELECT N_Tiquet, Unidades, Fp0, CargoAFront FROM Tira WHERE "
                            "N_Tiquet IN (21, 22) ORDER BY N_Tiquet" })),
        "21|-1|1|0 / 22|1|2|1");
}

// The edit's new document stores each slot's share of its base, to the cent: 11,00 re-paid in
// three cards of 3,67, 3,67 and 3,66 is 3,34 + 3,33 + 3,33 = 10,00 of base (each slot rounded
// alone gave 3,34 + 3,34 + 3,33 = 10,01).
TEST_P(ModificacionEdicionTest, TheNewDocumentsSlotsAddUpToItsBase)
{
    documento("1");
    PeticionAnulacion p = peticion();
    p.desdeEdicion = true;
    p.panel.filas[0] = test::fila("2", "3,67");
    p.panel.filas[1] = test::fila("2", "3,67");
    p.panel.filas[2] = test::fila("2", "3,66");
    const ResultadoModificacion r = ModificaSinFiscal(db(), p, {});
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(lista(filas({ "SELECT DISTINCT Imp0, Imp1, Imp2 FROM Tira WHERE N_Tiquet = 21" })),
        "3.34|3.33|3.33");
}

KUZ_INSTANTIATE_DB_TEST(ModificacionEdicionTest);

} // namespace modificacion_edicion_tests
