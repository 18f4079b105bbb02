// The loyalty-card dialog offscreen: card frames typed into its box as a reader types them,
// over the real charging dialog.
#include "customers/frmDto.h"

#include "charging/frmCob2.h"
#include "customers/CliFixture.h"
#include "customers/DialogosClientes.h"
#include "dialogs/DialogosNombre.h"
#include "platform/forms/Modal.h"
#include "printing/CabeceraTicket.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::customers;
using namespace kuz::platform;
using kuz::test::t;

namespace pruebas_dto {

// One opening of the dialog: the reader's settings, the frames typed ("\r" is Enter), the key
// that ends it, and what the charge and the ticket's customer are left with.
struct CasoTarjeta
{
    const char *caso;
    const char *ajustes; // "inicio|fin|largo" in Configuracion; "" leaves them unset
    std::vector<const char *> tramas;
    bool cancela;
    const char *nombre; // txtNom
    const char *tipo; // tipoDto
    const char *id; // txtId
    const char *dto; // the charging dialog's discount afterwards
    const char *total; // its total afterwards
    const char *datosCliente;
    bool marcado; // the sales screen asked for the customer block
    const char *dialogos = "";
};

const char *const kNoCliente = "No se encontro Cliente con ese Código";
const char *const kNoDto = "No hay Descuento Aplicado a ese Cliente";
const char *const kAna = "2|Ana Torres|Rue Haute 5|64100|Bayonne|X7654321J|FRANCIA";
const char *const kAntes = "0|Anterior|||||";
const char *const kError = "KUZ: Se ha producido un error al leer la tarjeta";

const CasoTarjeta kCasos[] = {
    { "start, six digits, end", "%|?|6", { "%123456?" }, false, "Ana Torres",
        "Cliente habitual - Valor: 10", "2", "10", "9,00", kAna, true },
    { "two further digits are ignored", "%|?|6", { "%12345678?" }, false, "Ana Torres",
        "Cliente habitual - Valor: 10", "2", "10", "9,00", kAna, true },
    { "Enter ends a frame as the end character does", "%|?|6", { "%123456\r" }, false, "Ana Torres",
        "Cliente habitual - Valor: 10", "2", "10", "9,00", kAna, true },
    { "a shorter number is looked up unchanged", "%|?|6", { "%1234?" }, false, kNoCliente, kNoDto,
        "", "0", "10,00", kAntes, false },
    { "a card whose discount has no row is not found", "%|?|6", { "%111111?" }, false, kNoCliente,
        kNoDto, "", "0", "10,00", kAntes, false },
    { "a number with letters fails the read", "%|?|6", { "%12A456?" }, false, "", "", "", "0",
        "10,00", kAntes, false, kError },
    { "two cards: the second wins", "%|?|6", { "%654321?", "%123456?" }, false, "Ana Torres",
        "Cliente habitual - Valor: 10", "2", "10", "9,00", kAna, true },
    { "a decimal discount", "%|?|6", { "%654321?" }, false, "Eventos del Norte",
        "Empleados - Valor: 12,5", "1", "12,5", "8,75",
        "1|Eventos del Norte|Calle Mayor 1|48001|Bilbao|B12345678|ESPANA", true },
    { "cancel puts the discount back and keeps the customer", "%|?|6", { "%123456?" }, true,
        "Ana Torres", "Cliente habitual - Valor: 10", "2", "0", "10,00", kAna, true },
    { "without settings only Enter ends, and the number is empty", "", { "%123456?\r" }, false, "",
        "", "", "0", "10,00", kAntes, false, kError },
    { "without an end character only Enter ends", "%||6", { "%123456?\r" }, false, "", "", "", "0",
        "10,00", kAntes, false, kError },
};

} // namespace pruebas_dto

using namespace pruebas_dto;

class VentanaTarjeta : public test::ClientesTest
{
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
            "(1, 'Restaurante', 10, 1);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 5, 'Descuentos', 4);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, NoAplicaDto, Dto, DtoClub) VALUES "
            "(1, '10', 1, 1, 1, 1, 10, 0, 0, 0);"
            "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (1, 'Ana', 1);"
            "INSERT INTO TarjetasFidelizacion (IdTarjeta, FkCliente, fk_IdCodigoDto) VALUES "
            "(123456, 2, 2), (654321, 1, 3), (111111, 1, 9);"
            "INSERT INTO Configuracion (LongHab) VALUES (NULL);"));
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo })
            *p = QStringLiteral("0");
        registraDialogosClientes([this] { marcado = true; });
    }

    void TearDown() override
    {
        dialogs::RegistraDialogo(QStringLiteral("frmCli"), {});
        dialogs::RegistraDialogo(QStringLiteral("frmDto"), {});
        ClientesTest::TearDown();
    }

    void ajustes(const QString &a)
    {
        const QStringList p = a.split(u'|');
        auto r = db().exec(QStringLiteral("UPDATE Configuracion SET ChrInicioCadena = ?, "
                                          "ChrFinCadena = ?, LongHab = ?"),
            { a.isEmpty() ? QVariant() : p[0], a.isEmpty() ? QVariant() : p[1],
                a.isEmpty() ? QVariant() : QVariant(p[2].toInt()) });
        ASSERT_TRUE(r.ok()) << t(r.error());
    }

    static void teclea(frmDto &d, const QString &trama)
    {
        for (const QChar c : trama) {
            if (c == u'\r')
                QTest::keyClick(d.txtHabCli, Qt::Key_Return);
            else
                QTest::keyClicks(d.txtHabCli, QString(c));
        }
    }

    // The charging dialog over table 10, its discount key pressed; `enDto` acts on the card
    // dialog. What the charge shows once the card dialog closed comes back in `dto`, `total`.
    void cobra(const std::function<void(frmDto &)> &enDto)
    {
        Modal::script([&](QDialog &d) {
            if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
                cobro->bPago(cobro->NumBotonPago(5))->press();
                dto = cobro->cDto->caption();
                total = cobro->lTotal->caption();
                d.reject();
            } else if (auto *card = qobject_cast<frmDto *>(&d)) {
                enDto(*card);
            } else {
                dialogos << test::textoDialogo(d);
                d.accept();
            }
        });
        cobraMesa10();
    }

    bool marcado = false;
    QString dto, total;
};

// Each frame as the reader types it: the customer and discount shown, the charge's discount
// and total, the ticket's customer and the sales screen's request.
TEST_P(VentanaTarjeta, FramesTypedByTheReader)
{
    for (const CasoTarjeta &c : kCasos) {
        SCOPED_TRACE(c.caso);
        ajustes(QString::fromUtf8(c.ajustes));
        printing::clienteTicket = { "Anterior", "", "", "", "", "" };
        nIdClienteTicket = 0;
        marcado = false;
        dialogos.clear();
        QString nombre, tipo, id, caja;
        cobra([&](frmDto &d) {
            for (const char *trama : c.tramas)
                teclea(d, QString::fromUtf8(trama));
            nombre = d.txtNom->caption();
            tipo = d.tipoDto->caption();
            id = d.txtId->caption();
            caja = d.txtHabCli->text();
            (c.cancela ? d.bCancelar : d.bAceptar)->press();
        });
        EXPECT_EQ(t(nombre), c.nombre);
        EXPECT_EQ(t(tipo), c.tipo);
        EXPECT_EQ(t(id), c.id);
        EXPECT_EQ(t(caja), "");
        EXPECT_EQ(t(dto), c.dto);
        EXPECT_EQ(t(total), c.total);
        EXPECT_EQ(t(datosCliente()), c.datosCliente);
        EXPECT_EQ(marcado, c.marcado);
        EXPECT_EQ(t(dialogos), c.dialogos);
    }
}

// Opened by the table dialog while a charge is on the screen, a card read sets the charge's
// discount and not the table dialog's own; the department's reader settings under
// lLectorHabDravikxDpto.
TEST_P(VentanaTarjeta, FromTheTableDialogTheChargeTakesTheDiscount)
{
    ajustes(QStringLiteral("%|?|3"));
    sql(QStringLiteral("UPDATE Departamentos SET ChrInicioCadena = '#', ChrFinCadena = '!', "
                       "LongHab = 6 WHERE IdDepartamento = 1;"));
    Param.lLectorHabDravikxDpto = QStringLiteral("1");
    Param.nCodDpto = 1;
    test::VentanaLlamadora mesa(QStringLiteral("frmMesa"));
    auto *cNDto = new Label(QStringLiteral("cNDto"), &mesa);
    cNDto->setCaption(QStringLiteral("5"));
    QString caja;
    Modal::script([&](QDialog &d) {
        if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
            frmDto card;
            card.frm = &mesa;
            card.oControl1 = cNDto;
            Modal::run(card);
            caja = cobro->cDto->caption();
            d.reject();
        } else if (auto *card = qobject_cast<frmDto *>(&d)) {
            EXPECT_EQ(t(card->chrInicioCadena() + card->chrFinCadena()), "#!");
            teclea(*card, QStringLiteral("#123456!"));
            EXPECT_TRUE(test::guardaEnPantalla(*card, QStringLiteral("frmDto")));
            card->bAceptar->press();
        } else {
            dialogos << test::textoDialogo(d);
            d.accept();
        }
    });
    cobraMesa10();
    EXPECT_EQ(t(caja), "10");
    EXPECT_EQ(t(cNDto->caption()), "5");
    EXPECT_EQ(t(datosCliente()), kAna);
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

KUZ_INSTANTIATE_DB_TEST(VentanaTarjeta);

// The customer of a card read goes on the paid ticket's header when the ticket asks for it
// without a customer id: the texts the card's customer row gave.
TEST_P(VentanaTarjeta, TheCardsCustomerIsPrintedOnTheTicket)
{
    ajustes(QStringLiteral("%|?|6"));
    cobra([&](frmDto &d) {
        teclea(d, QStringLiteral("%123456?"));
        d.bAceptar->press();
    });
    ASSERT_TRUE(marcado);
    Param.lLaser = QStringLiteral("0");
    printing::TrabajoTexto j;
    const Status st = printing::ticket::EscribeAperturaTicket(j, 1, false, true, 0);
    ASSERT_TRUE(st.ok()) << t(st.error());
    const QString impreso = QString::fromLatin1(j.bytes());
    EXPECT_TRUE(impreso.contains(QStringLiteral("Emp/Nom.: Ana Torres"))) << t(impreso);
    EXPECT_TRUE(impreso.contains(QStringLiteral("CPostal: 64100    C.I.F.:X7654321J")))
        << t(impreso);
    EXPECT_TRUE(impreso.contains(QStringLiteral("Pais: FRANCIA"))) << t(impreso);
}
