/*
 * Seeds the customer tables for the tests and turns what the dialogs leave behind into text: rows
 * read back from the database, and the ticket's customer read from globals. SetUp fills the tables
 * and clears those globals. A test then installs a script that acts on dialogs as they open, runs
 * a modal dialog and compares the texts; TearDown takes the script away.
 */
#include "customers/CliFixture.h"

#include "charging/frmCob2.h"
#include "platform/forms/Modal.h"
#include "printing/CabeceraTicket.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"

namespace kuz::test {

void ClientesTest::SetUp()
{
    DbTest::SetUp();
    sql(QStringLiteral(
        "INSERT INTO PAISES (NOMBRE, CODISO2) VALUES ('FRANCIA', 'FR'), ('ESPANA', 'ES');"
        "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, Poblacion, NIF, Pais) "
        "VALUES (1, 'Eventos del Norte', 'Calle Mayor 1', '48001', 'Bilbao', 'B12345678', "
        "'ESPANA'), (2, 'Ana Torres', 'Rue Haute 5', '64100', 'Bayonne', 'X7654321J', 'FRANCIA');"
        "INSERT INTO Descuentos (IdCodigoDto, Descripcion, Valor) VALUES "
        "(2, 'Cliente habitual', 10), (3, 'Empleados', 12.5);"
        "INSERT INTO TarjetasFidelizacion (IdTarjeta, FkCliente, fk_IdCodigoDto, Fecha_Alta) "
        "VALUES (70001, 2, 2, '2026-01-15');"));
    // As a site brought up to date with its customers: new ids follow the highest one.
    if (isPostgres())
        sql(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('clientes', 'idcliente'), 3, false);"));
    // The ticket's customer lives in globals that outlast a test, so one left by an earlier test
    // would show up in datosCliente().
    printing::clienteTicket = {};
    terminal::nIdClienteTicket = 0;
}

void ClientesTest::TearDown()
{
    // The script holds this fixture and often a test's locals by reference, so it is replaced
    // before the fixture goes.
    platform::Modal::script({});
    DbTest::TearDown();
}

QStringList ClientesTest::clientes()
{
    return filas({ "SELECT Idcliente, Nombre, Direccion, CPostal, Poblacion, NIF, Pais FROM "
                   "Clientes ORDER BY Idcliente" });
}

QStringList ClientesTest::tarjetas()
{
    return filas({ "SELECT IdTarjeta, FkCliente, fk_IdCodigoDto, Fecha_Alta, Fecha_desconexion "
                   "FROM TarjetasFidelizacion ORDER BY IdTarjeta" });
}

QString ClientesTest::datosCliente()
{
    const printing::DatosCliente &c = printing::clienteTicket;
    return QStringList { QString::number(terminal::nIdClienteTicket), c.nombre, c.direccion,
        c.cpostal, c.poblacion, c.nif, c.pais }
        .join(u'|');
}

void ClientesTest::guion(const QString &nombre, std::function<void(QDialog &)> alAbrir)
{
    platform::Modal::script([this, nombre, alAbrir](QDialog &d) {
        // The named dialog goes to alAbrir without being recorded, so dialogos holds just the
        // others.
        if (d.objectName() == nombre) {
            alAbrir(d);
            return;
        }
        // Recorded before a keyboard types or accept() acts, so the text is that of the dialog as
        // it opened.
        dialogos << textoDialogo(d);
        if (tecleaSiEsTeclado(d, tecleos))
            return;
        d.accept();
    });
}

VentanaLlamadora::VentanaLlamadora(const QString &nombre)
    : Form(nombre)
{
    txtNewCli = new platform::Label(QStringLiteral("txtNewCli"), this);
    txtCliente = new platform::TextField(QStringLiteral("txtCliente"), this);
}

void ClientesTest::cobraMesa10()
{
    charging::frmCob2 cobro;
    cobro.contexto.departamento = 1;
    cobro.contexto.mesa = QStringLiteral("10");
    cobro.contexto.camarero = 1;
    platform::Modal::run(cobro);
}

} // namespace kuz::test
