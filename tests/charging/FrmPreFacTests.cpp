// The pre-invoice over the demo restaurant: the number each kind of payment method gives the
// table, the layout that prints it, the hand-back of its numbers and its notices; two terminals
// taking released numbers at once.
#include "charging/FrmPreFac.h"

#include "charging/PreFactura.h"
#include "data/tira/Numeracion.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QImage>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <functional>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using printing::bill::EleccionCuenta;
using printing::bill::MaquetaCuenta;
using printing::bill::nombreMaquetaCuenta;

namespace {

// Demo department 1's methods: 1 cash, 2 card, 4 room charge, 5 invitation, 6 discounts.
constexpr int kEfectivo = 1;
constexpr int kVisa = 2;
constexpr int kHabitacion = 4;
constexpr int kInvitacion = 5;
constexpr int kDescuentos = 6;

class PreFacturaTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        Param.lCopiasPretickets = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        Param.lAjustarPantalla = QStringLiteral("0");
        lEsAlbaran = false;
        // Counters that no demo number shares.
        sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 100, Albaran = 200, "
                           "TicketInvitacion = 300 WHERE IdDepartamento = 1"));
        test::respondeDialogos(avisos, respuestas);
    }
    void TearDown() override
    {
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // The sale context of table `mesa` of department 1 as the sales screen hands it: its first
    // line current; every layout the dialog picks is recorded instead of printed.
    VentaPreFac venta(const QString &mesa)
    {
        VentaPreFac v;
        v.dpto = 1;
        v.mesa = mesa;
        auto linea = db().first(QStringLiteral("SELECT N_Tiquet, Albaran, TicketInvitacion, Edo "
                                               "FROM TiraAbierta WHERE Departamento = 1 AND "
                                               "Mesa = ? ORDER BY Secuencia LIMIT 1"),
            { mesa });
        EXPECT_TRUE(linea.ok());
        if (linea.ok() && linea->has_value()) {
            const QSqlRecord &r = **linea;
            v.hayLineas = v.hayLinea = true;
            v.mesaLinea = mesa;
            v.dptoLinea = 1;
            v.numeros = { r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt() };
            v.edoLinea = r.value(3).toString().trimmed();
        }
        v.imprime = [this](const EleccionCuenta &e, bool &) { impresas.push_back(e); };
        return v;
    }
    // Presses the key of method `codigo` in an open dialog.
    bool eligeForma(FrmPreFac &d, int codigo)
    {
        const QString prefijo = QString::number(codigo) + QStringLiteral(" - ");
        for (int i = 0; i < FrmPreFac::kBotones; ++i) {
            if (d.bPago(i)->text().startsWith(prefijo)) {
                d.bPago(i)->press();
                return true;
            }
        }
        return false;
    }
    // A pre-invoice of `mesa` with method `codigo`, accepted; whether the dialog closed.
    bool preFactura(const QString &mesa, int codigo)
    {
        VentaPreFac v = venta(mesa);
        FrmPreFac d(v);
        bool cerrado = false;
        QObject::connect(&d, &QDialog::finished, [&] { cerrado = true; });
        EXPECT_TRUE(d.carga());
        EXPECT_TRUE(eligeForma(d, codigo)) << codigo;
        d.bAceptar->press();
        return cerrado;
    }
    // The table's lines as "N_Tiquet|Albaran|TicketInvitacion|Edo|Fp0", one per distinct value.
    QStringList mesa(const QString &codigo)
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Albaran, TicketInvitacion, "
                                           "Edo, Fp0 FROM TiraAbierta WHERE Departamento = 1 "
                                           "AND Mesa = ?"),
            { codigo });
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toString().trimmed())
                       .arg(f.value(4).toInt());
        return out;
    }
    // The released rows, "department|ticket|albaran|invitation", in order.
    QStringList liberados()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT ID_DEPARTAMENTO, TICKET, ALBARAN, INVITACION "
                                           "FROM Contador_Pendientes ORDER BY ID"));
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toInt());
        return out;
    }
    QString contadores()
    {
        return filas({ "SELECT Tiquet, Albaran, TicketInvitacion FROM Departamentos "
                       "WHERE IdDepartamento = 1" })
            .join(u' ');
    }
    void numeraMesa(const QString &codigo, int n, int a, int i)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = ?, Albaran = ?, "
                                             "TicketInvitacion = ?, Fp0 = 0 WHERE "
                                             "Departamento = 1 AND Mesa = ?"),
                            { n, a, i, codigo })
                        .ok());
    }
    void libera(const QList<std::array<int, 3>> &filas)
    {
        for (const auto &f : filas)
            ASSERT_TRUE(data::LiberaNumeros(db(), 1, f[0], f[1], f[2]).ok());
    }

    QList<bool> respuestas;
    std::vector<EleccionCuenta> impresas;
};

// Each kind of method against the table's own numbers and the released ones: the number the
// table gets, what is left released, the counters and the delivery-note flag.
TEST_P(PreFacturaTest, TheMethodsKindNumbersTheTableFromReleasedOwnOrNewNumbers)
{
    struct Caso
    {
        const char *nombre;
        int forma;
        std::array<int, 3> propios; // the table's numbers before
        QList<std::array<int, 3>> liberados;
        const char *lineas; // the table's lines after
        QStringList quedan; // released rows after
        const char *contadores; // ticket, albaran, invitation counters after
        bool albaran; // lEsAlbaran after (it starts true for the kind that leaves it)
    };
    const Caso casos[] = {
        { "cash, nothing released: a new ticket", kEfectivo, { 0, 0, 0 }, {}, "100|0|0|Pendiente|1",
            {}, "101|200|300", false },
        { "cash takes the lowest released ticket", kEfectivo, { 0, 0, 0 },
            { { 12, 0, 0 }, { 9, 0, 0 }, { 0, 5, 0 } }, "9|0|0|Pendiente|1",
            { "1|12|0|0", "1|0|5|0" }, "100|200|300", false },
        { "a row of zeros is never taken", kEfectivo, { 0, 0, 0 }, { { 0, 0, 0 } },
            "100|0|0|Pendiente|1", { "1|0|0|0" }, "101|200|300", false },
        { "card keeps the table's own ticket", kVisa, { 57, 0, 0 }, {}, "57|0|0|Pendiente|2", {},
            "100|200|300", false },
        { "printed again, the table keeps its own ticket over a released one", kVisa, { 57, 0, 0 },
            { { 9, 0, 0 } }, "57|0|0|Pendiente|2", { "1|9|0|0" }, "100|200|300", false },
        { "room charge, nothing released: a new delivery note", kHabitacion, { 0, 0, 0 },
            { { 9, 0, 0 } }, "0|200|0|Pendiente|4", { "1|9|0|0" }, "100|201|300", true },
        { "room charge keeps the table's delivery note", kHabitacion, { 0, 33, 0 }, {},
            "0|33|0|Pendiente|4", {}, "100|200|300", true },
        { "every released row of the lowest delivery note goes", kHabitacion, { 0, 0, 0 },
            { { 0, 7, 0 }, { 0, 8, 0 }, { 0, 7, 0 } }, "0|7|0|Pendiente|4", { "1|0|8|0" },
            "100|200|300", true },
        { "invitation: a new invitation ticket", kInvitacion, { 0, 0, 0 }, {},
            "0|0|300|Pendiente|5", {}, "100|200|301", false },
        { "invitation takes a released one", kInvitacion, { 0, 0, 0 }, { { 0, 0, 4 } },
            "0|0|4|Pendiente|5", {}, "100|200|300", false },
        { "discounts number nothing", kDescuentos, { 0, 0, 0 }, { { 9, 0, 0 } }, "0|0|0|Abierta|0",
            { "1|9|0|0" }, "100|200|300", true },
    };
    int caso = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Contador_Pendientes; UPDATE Departamentos SET "
                           "Tiquet = 100, Albaran = 200, TicketInvitacion = 300 "
                           "WHERE IdDepartamento = 1; UPDATE TiraAbierta SET Edo = 'Abierta' "
                           "WHERE Departamento = 1 AND Mesa = '3'"));
        numeraMesa(QStringLiteral("3"), c.propios[0], c.propios[1], c.propios[2]);
        libera(c.liberados);
        lEsAlbaran = c.forma == kDescuentos;
        impresas.clear();
        EXPECT_TRUE(preFactura(QStringLiteral("3"), c.forma));
        EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QString::fromLatin1(c.lineas) });
        EXPECT_EQ(liberados(), c.quedan);
        EXPECT_EQ(contadores(), QString::fromLatin1(c.contadores).replace(u' ', u'|'));
        EXPECT_EQ(lEsAlbaran, c.albaran);
        // Every kind prints its bill, the kind that numbers nothing too.
        EXPECT_EQ(impresas.size(), 1u);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        test::guardaSitioDeLaPrueba(QStringLiteral("prefac"), caso++);
    }
}

// The methods offered follow the current line's numbers: a ticket offers cash and card only, a
// delivery note the room charges, an invitation ticket the invitations.
TEST_P(PreFacturaTest, TheLinesNumbersChooseTheMethodsOffered)
{
    struct Caso
    {
        std::array<int, 3> numeros;
        int tipoPagos;
        QStringList formas;
    };
    const Caso casos[] = {
        { { 0, 0, 0 }, 0,
            { "1 - Efectivo", "2 - Visa", "3 - Mastercard", "4 - Habitación", "5 - Invitación",
                "6 - Descuentos", "7 - Ticket Restaurante", "8 - Cuenta Empresa",
                "9 - Cheque Regalo", "", "", "" } },
        { { 57, 0, 0 }, 1,
            { "1 - Efectivo", "2 - Visa", "3 - Mastercard", "7 - Ticket Restaurante",
                "8 - Cuenta Empresa", "9 - Cheque Regalo", "", "", "", "", "", "" } },
        { { 0, 33, 0 }, 2, { "4 - Habitación", "", "", "", "", "", "", "", "", "", "", "" } },
        { { 0, 0, 4 }, 3, { "5 - Invitación", "", "", "", "", "", "", "", "", "", "", "" } },
    };
    for (const Caso &c : casos) {
        numeraMesa(QStringLiteral("3"), c.numeros[0], c.numeros[1], c.numeros[2]);
        VentaPreFac v = venta(QStringLiteral("3"));
        FrmPreFac d(v);
        ASSERT_TRUE(d.carga());
        EXPECT_EQ(d.TipoPagos, c.tipoPagos);
        QStringList formas;
        for (int i = 0; i < FrmPreFac::kBotones; ++i)
            formas << d.bPago(i)->text();
        EXPECT_EQ(formas, c.formas) << c.tipoPagos;
    }
}

// Fifteen methods: the twelve lowest codes in order. A code whose description holds " - " is
// chosen whole; an empty key chooses nothing. A picture that does not load leaves the key
// before's picture; a method without one shows none.
TEST_P(PreFacturaTest, KeysShowTheTwelveLowestMethodsAndTheirPictures)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("visa.png"));
    QImage imagen(16, 16, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(png));
    QString insert = QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1;");
    for (int codigo : { 20, 3, 15, 12, 1, 9, 30, 4, 7, 11, 2, 25, 5, 8, 6 })
        insert += QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                 "Descripcion, Tipo) VALUES (1, %1, 'Forma %1', 1);")
                      .arg(codigo);
    sql(insert);
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Formas_Pago SET Descripcion = 'Visa - Oro', "
                                         "RutaImagen = ? WHERE IdDepartamento = 1 AND "
                                         "IdCodFormaPago = 1"),
                        { png })
                    .ok());
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Formas_Pago SET RutaImagen = ? WHERE "
                                         "IdDepartamento = 1 AND IdCodFormaPago = 2"),
                        { dir.filePath(QStringLiteral("no-existe.png")) })
                    .ok());
    sql(QStringLiteral("UPDATE Formas_Pago SET Descripcion = 'Visa - Oro' WHERE "
                       "IdDepartamento = 1 AND IdCodFormaPago = 12"));

    VentaPreFac v = venta(QStringLiteral("3"));
    FrmPreFac d(v);
    ASSERT_TRUE(d.carga());
    QList<int> codigos;
    for (int i = 0; i < FrmPreFac::kBotones; ++i)
        codigos << d.bPago(i)->text().section(u' ', 0, 0).toInt();
    EXPECT_EQ(codigos, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15 }));
    EXPECT_FALSE(d.bPago(0)->icon().isNull());
    EXPECT_EQ(d.bPago(1)->icon().cacheKey(), d.bPago(0)->icon().cacheKey());
    EXPECT_TRUE(d.bPago(2)->icon().isNull());

    d.bPago(10)->press();
    EXPECT_EQ(d.codFormaPago(), 12);
    EXPECT_EQ(d.lTipo->caption(), QStringLiteral("Visa - Oro"));

    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago > 5"));
    VentaPreFac cinco = venta(QStringLiteral("3"));
    FrmPreFac e(cinco);
    ASSERT_TRUE(e.carga());
    for (int i = 5; i < FrmPreFac::kBotones; ++i) {
        EXPECT_TRUE(e.bPago(i)->text().isEmpty()) << i;
        e.bPago(i)->press();
    }
    EXPECT_EQ(e.codFormaPago(), 0);
    EXPECT_TRUE(e.lTipo->caption().isEmpty());
}

// No method for the department: the box, and the dialog never opens. No method chosen: the
// notice, the dialog stays open, nothing written. A method whose kind no rule knows: a notice,
// nothing written or printed.
TEST_P(PreFacturaTest, MissingMethodsAndChoicesAreToldAndWriteNothing)
{
    VentaPreFac v = venta(QStringLiteral("3"));
    {
        FrmPreFac d(v);
        bool cerrado = false;
        QObject::connect(&d, &QDialog::finished, [&] { cerrado = true; });
        ASSERT_TRUE(d.carga());
        d.bAceptar->press();
        EXPECT_FALSE(cerrado);
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("FALTA DE DATOS: DEBES ELIGIR UNA FORMA DE PAGO") });
        EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("0|0|0|Abierta|0") });
    }
    avisos.clear();
    sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 7 WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago = 2"));
    EXPECT_FALSE(preFactura(QStringLiteral("3"), kVisa));
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Forma de Pago: La forma de pago 2 no tiene un tipo conocido "
                                     "(7): no se ha numerado ni impreso la prefactura.") });
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("0|0|0|Abierta|0") });
    EXPECT_TRUE(impresas.empty());

    avisos.clear();
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1"));
    QStringList abiertos;
    Modal::script([&](QDialog &d) {
        abiertos << test::textoDialogo(d);
        d.reject();
    });
    FrmPreFac::abre(v);
    EXPECT_EQ(abiertos,
        QStringList { QStringLiteral("Error: Debe crear primero las formas de Pago...") });
}

// The release of a ticket: a released row with the table's numbers, the table open again with
// its method and copy count kept, the notice; the next cash pre-invoice takes the number. A
// table without numbers releases a row of zeros, which no pre-invoice takes. Cancelled, nothing.
// The numbers are the lines' as they stand, not as the screen showed them.
TEST_P(PreFacturaTest, TheReleaseHandsTheNumbersBackAndReopensTheTable)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 57, Edo = 'Pendiente', Fp0 = 2, "
                       "nCopiaPreticket = 3 WHERE Departamento = 1 AND Mesa = '3'"));
    auto anula = [&](const QString &codigo, bool si) {
        VentaPreFac v = venta(codigo);
        FrmPreFac d(v);
        bool cerrado = false;
        QObject::connect(&d, &QDialog::finished, [&] { cerrado = true; });
        EXPECT_TRUE(d.carga());
        respuestas = { si };
        d.bEliminar->press();
        return cerrado;
    };
    EXPECT_FALSE(anula(QStringLiteral("3"), false));
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Anulación de Prefactura: DESEA ELIMINAR LA FACTURA.¿ESTAS SEGURO?") });
    EXPECT_TRUE(liberados().isEmpty());
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("57|0|0|Pendiente|2") });

    avisos.clear();
    EXPECT_TRUE(anula(QStringLiteral("3"), true));
    EXPECT_EQ(avisos,
        (QStringList {
            QStringLiteral("Anulación de Prefactura: DESEA ELIMINAR LA FACTURA.¿ESTAS SEGURO?"),
            QStringLiteral("Proceso Terminado: Anulacion Realizada") }));
    EXPECT_EQ(liberados(), QStringList { QStringLiteral("1|57|0|0") });
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("0|0|0|Abierta|2") });
    EXPECT_EQ(filas({ "SELECT DISTINCT nCopiaPreticket FROM TiraAbierta WHERE Departamento = 1 "
                      "AND Mesa = '3'" }),
        QStringList { QStringLiteral("3") });

    EXPECT_TRUE(anula(QStringLiteral("12"), true));
    EXPECT_EQ(liberados(), (QStringList { QStringLiteral("1|57|0|0"), QStringLiteral("1|0|0|0") }));

    EXPECT_TRUE(preFactura(QStringLiteral("12"), kEfectivo));
    EXPECT_EQ(mesa(QStringLiteral("12")), QStringList { QStringLiteral("57|0|0|Pendiente|1") });
    EXPECT_EQ(liberados(), QStringList { QStringLiteral("1|0|0|0") });

    // The dialog opened on table 3 with no number; another terminal numbered it 58 since: the
    // release hands back 58, which the screen never showed.
    VentaPreFac v = venta(QStringLiteral("3"));
    FrmPreFac d(v);
    ASSERT_TRUE(d.carga());
    auto otra = secondConnection();
    ASSERT_TRUE(otra->exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 58, Edo = "
                                          "'Pendiente' WHERE Departamento = 1 AND Mesa = '3'"))
                    .ok());
    respuestas = { true };
    d.bEliminar->press();
    EXPECT_EQ(liberados(), (QStringList { QStringLiteral("1|0|0|0"), QStringLiteral("1|58|0|0") }));
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("0|0|0|Abierta|2") });
    test::guardaSitioDeLaPrueba(QStringLiteral("prefac"));
}

// The copy limit reached: the box, nothing printed, the dialog open and the table numbered all
// the same. The printer not defined: its notice, the dialog open, the table numbered.
TEST_P(PreFacturaTest, APrintStoppedLeavesTheTableNumbered)
{
    Param.lCopiasPretickets = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET nCopiasPreticket = 1 WHERE IdDepartamento = 1; "
                       "UPDATE TiraAbierta SET nCopiaPreticket = 1 WHERE Departamento = 1 AND "
                       "Mesa = '3'"));
    libera({ { 9, 0, 0 } });
    EXPECT_FALSE(preFactura(QStringLiteral("3"), kEfectivo));
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Bloqueo Pretickets: No se puede volver a reimprimir este "
                                     "Ticket") });
    EXPECT_TRUE(impresas.empty());
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("9|0|0|Pendiente|1") });
    EXPECT_TRUE(liberados().isEmpty());

    // A copy left: it is counted and the bill prints.
    avisos.clear();
    sql(QStringLiteral("UPDATE Departamentos SET nCopiasPreticket = 2 WHERE IdDepartamento = 1"));
    EXPECT_TRUE(preFactura(QStringLiteral("3"), kEfectivo));
    EXPECT_EQ(impresas.size(), 1u);
    EXPECT_EQ(filas({ "SELECT DISTINCT nCopiaPreticket FROM TiraAbierta WHERE Departamento = 1 "
                      "AND Mesa = '3'" }),
        QStringList { QStringLiteral("2") });
    EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QStringLiteral("9|0|0|Pendiente|1") });

    avisos.clear();
    impresas.clear();
    Param.lCopiasPretickets = QStringLiteral("0");
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    EXPECT_FALSE(preFactura(QStringLiteral("12"), kVisa));
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Error de Impresión: Impresora no Definida en el "
                                     "Departamento") });
    EXPECT_TRUE(impresas.empty());
    EXPECT_EQ(mesa(QStringLiteral("12")), QStringList { QStringLiteral("100|0|0|Pendiente|2") });
    test::guardaSitioDeLaPrueba(QStringLiteral("prefac"));
}

// What the accept readies before the bill: the tariff timer, the header's tax-number flag, the
// club prompt and the copy flag; a table without lines is numbered and closes with no bill.
TEST_P(PreFacturaTest, TheAcceptReadiesTheBillAsTheSwitchesSay)
{
    Param.lActivaTarifasTurno = true;
    Param.lNif = QStringLiteral("1");
    Param.lTavon = QStringLiteral("1");
    int timers = 0, clubs = 0;
    VentaPreFac v = venta(QStringLiteral("3"));
    v.activaTimerTarifas = [&] { ++timers; };
    v.ofreceClub = [&] { ++clubs; };
    lCopiaPreticket = true;
    {
        FrmPreFac d(v);
        ASSERT_TRUE(d.carga());
        d.bPago(0)->press();
        d.bAceptar->press();
    }
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(clubs, 1);
    EXPECT_TRUE(v.lNif);
    EXPECT_FALSE(lCopiaPreticket);
    EXPECT_EQ(impresas.size(), 1u);

    // A close's staging copy: the copy flag from the line's state, no club prompt.
    lLeeDeTemporal = true;
    VentaPreFac copia = venta(QStringLiteral("3"));
    copia.ofreceClub = [&] { ++clubs; };
    {
        FrmPreFac d(copia);
        ASSERT_TRUE(d.carga());
        d.bPago(0)->press();
        d.bAceptar->press();
    }
    EXPECT_TRUE(lCopiaPreticket);
    EXPECT_EQ(clubs, 1);
    lLeeDeTemporal = false;

    impresas.clear();
    VentaPreFac vacia = venta(QStringLiteral("12"));
    vacia.hayLineas = false;
    FrmPreFac d(vacia);
    bool cerrado = false;
    QObject::connect(&d, &QDialog::finished, [&] { cerrado = true; });
    ASSERT_TRUE(d.carga());
    d.bPago(0)->press();
    d.bAceptar->press();
    EXPECT_TRUE(cerrado);
    EXPECT_TRUE(impresas.empty());
    EXPECT_EQ(mesa(QStringLiteral("12")), QStringList { QStringLiteral("101|0|0|Pendiente|1") });
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The layout the dialog hands the table to: the switches as the bill key reads them, with the
// page length of the printer's profile; a missing profile still prints, as on a roll.
TEST_P(PreFacturaTest, TheProfileAndTheDepartmentChooseTheLayout)
{
    struct Caso
    {
        const char *nombre;
        const char *ajuste; // SQL
        EleccionCuenta eleccion;
    };
    const Caso casos[] = {
        { "a roll", "", { MaquetaCuenta::Estandar, true } },
        { "a paged profile", "UPDATE Impresoras SET Lineas = 60",
            { MaquetaCuenta::Estandar, false } },
        { "food and drink subtotals",
            "UPDATE Impresoras SET Lineas = 0; UPDATE Departamentos SET ImprimeTicketDesglosado = "
            "1 "
            "WHERE IdDepartamento = 1",
            { MaquetaCuenta::ComidaBebida, true } },
        { "no profile for the printer", "DELETE FROM Impresoras",
            { MaquetaCuenta::Estandar, true } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.ajuste)
            sql(QString::fromLatin1(c.ajuste));
        impresas.clear();
        avisos.clear();
        EXPECT_TRUE(preFactura(QStringLiteral("3"), kEfectivo));
        ASSERT_EQ(impresas.size(), 1u);
        EXPECT_EQ(
            nombreMaquetaCuenta(impresas[0].maqueta), nombreMaquetaCuenta(c.eleccion.maqueta));
        EXPECT_EQ(impresas[0].cabecera, c.eleccion.cabecera);
        printing::ReiniciaPerfilImpresora();
    }
}

// No number is lost: the numbers the lines carry are read under the lock, not as the screen
// showed them; a number of another kind goes back to the released ones; a table whose lines
// went takes none.
TEST_P(PreFacturaTest, NoNumberIsLost)
{
    struct Caso
    {
        const char *nombre;
        std::array<int, 3> propios; // the table's numbers, which the screen did not show
        int tipo, forma;
        const char *lineas;
        QStringList quedan;
        const char *contadores;
    };
    const Caso casos[] = {
        { "another terminal numbered the table: its ticket stays", { 57, 0, 0 }, 0, kEfectivo,
            "57|0|0|Pendiente|1", { "1|9|0|0" }, "100|200|300" },
        { "a room charge hands the table's ticket back", { 57, 0, 0 }, 2, kHabitacion,
            "0|200|0|Pendiente|4", { "1|9|0|0", "1|57|0|0" }, "100|201|300" },
        { "an invitation hands the table's delivery note back", { 0, 33, 0 }, 3, kInvitacion,
            "0|0|300|Pendiente|5", { "1|9|0|0", "1|0|33|0" }, "100|200|301" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Contador_Pendientes; UPDATE Departamentos SET "
                           "Tiquet = 100, Albaran = 200, TicketInvitacion = 300 "
                           "WHERE IdDepartamento = 1"));
        numeraMesa(QStringLiteral("3"), c.propios[0], c.propios[1], c.propios[2]);
        libera({ { 9, 0, 0 } });
        const auto n = NumeraPreFactura(db(), 1, QStringLiteral("3"), c.tipo, c.forma);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_TRUE(n->has_value());
        EXPECT_EQ(mesa(QStringLiteral("3")), QStringList { QString::fromLatin1(c.lineas) });
        EXPECT_EQ(liberados(), c.quedan);
        EXPECT_EQ(contadores(), QString::fromLatin1(c.contadores).replace(u' ', u'|'));
    }

    // A table without lines: no number taken, nothing released, nothing written.
    sql(QStringLiteral("DELETE FROM Contador_Pendientes"));
    const auto vacia = NumeraPreFactura(db(), 1, QStringLiteral("no-existe"), 0, kEfectivo);
    ASSERT_TRUE(vacia.ok()) << vacia.error().toStdString();
    EXPECT_FALSE(vacia->has_value());
    EXPECT_EQ(contadores(), QStringLiteral("100|200|301"));
    EXPECT_TRUE(liberados().isEmpty());
}

// Two terminals pre-invoice two tables at once with 9 and 12 released: one takes each.
TEST_P(PreFacturaTest, PreFacRaceTwoTerminalsTakeDifferentReleasedNumbers)
{
    constexpr int kRondas = 5;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        // Two tables without numbers of their own: a numbered table keeps its own.
        sql(QStringLiteral("DELETE FROM Contador_Pendientes; UPDATE TiraAbierta SET N_Tiquet = "
                           "0, Albaran = 0, TicketInvitacion = 0 WHERE Departamento = 1 AND "
                           "Mesa IN ('3', '12')"));
        libera({ { 12, 0, 0 }, { 9, 0, 0 } });
        std::barrier salida(2);
        int numeros[2] = { 0, 0 };
        QString fallos[2];
        auto terminal = [&](int t) {
            Db suya;
            if (!database().open(suya).ok())
                fallos[t] = QStringLiteral("open: ") + suya.lastError().describe();
            salida.arrive_and_wait();
            const auto n = NumeraPreFactura(
                suya, 1, t == 0 ? QStringLiteral("3") : QStringLiteral("12"), 0, kEfectivo);
            if (!n.ok())
                fallos[t] = n.error();
            else if (*n)
                numeros[t] = (*n)->nTiquet;
            suya.close();
        };
        std::thread a(terminal, 0), b(terminal, 1);
        a.join();
        b.join();
        EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].toStdString();
        EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].toStdString();
        QList<int> tomados { numeros[0], numeros[1] };
        std::sort(tomados.begin(), tomados.end());
        EXPECT_EQ(tomados, (QList<int> { 9, 12 }));
        EXPECT_TRUE(liberados().isEmpty());
        EXPECT_EQ(mesa(QStringLiteral("3")),
            QStringList { QStringLiteral("%1|0|0|Pendiente|1").arg(numeros[0]) });
        EXPECT_EQ(mesa(QStringLiteral("12")),
            QStringList { QStringLiteral("%1|0|0|Pendiente|1").arg(numeros[1]) });
    }
    EXPECT_EQ(contadores(), QStringLiteral("100|200|300"));
    test::guardaSitioDeLaPrueba(QStringLiteral("prefac"));
}

// The window as a terminal shows it, a method chosen; the screen fit off leaves the design.
TEST_P(PreFacturaTest, TheDialogOnScreen)
{
    VentaPreFac v = venta(QStringLiteral("3"));
    FrmPreFac d(v);
    const QSize diseno = d.size();
    ASSERT_TRUE(d.carga());
    EXPECT_EQ(d.size(), diseno);
    d.bPago(1)->press();
    d.show();
    EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("FrmPreFac")));
    EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("FrmPreFac-1920"), QSize(1920, 1080)));
    EXPECT_LE(d.width(), 1024);
    EXPECT_LE(d.height(), 768);
    d.hide();

    // Fitted with the sales screen's ratios: the window and its controls by the ratios less 0.2.
    Param.lAjustarPantalla = QStringLiteral("1");
    ProporcionAncho = 1.45;
    ProporcionAlto = 1.2;
    FrmPreFac f(v);
    const QRect aceptar = f.bAceptar->geometry();
    ASSERT_TRUE(f.carga());
    EXPECT_EQ(f.size(), QSize(qRound(diseno.width() * 1.25), qRound(diseno.height() * 1.0)));
    f.show();
    EXPECT_EQ(f.bAceptar->geometry().left(), qRound(aceptar.left() * 1.25));
    EXPECT_TRUE(f.bAceptar->font().bold());
    f.hide();

    // Before the sales screen has measured the display: the window by the fixed factors, and
    // the controls by the same, kept as the ratios from then on.
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    FrmPreFac g(v);
    ASSERT_TRUE(g.carga());
    EXPECT_EQ(
        g.size(), QSize(qRound(diseno.width() * 1.803115), qRound(diseno.height() * 1.486193)));
    g.show();
    ASSERT_TRUE(ProporcionAncho && ProporcionAlto);
    EXPECT_NEAR(*ProporcionAncho, 2.003115, 1e-9);
    EXPECT_NEAR(*ProporcionAlto, 1.686193, 1e-9);
    EXPECT_EQ(g.bAceptar->geometry().left(), qRound(aceptar.left() * 1.803115));
    g.hide();
}

KUZ_INSTANTIATE_DB_TEST(PreFacturaTest);

// The pre-invoice's layout by the switches, first rule that holds.
TEST(EligeMaquetaPreFactura, TheFirstSwitchThatHoldsChoosesTheLayout)
{
    using M = MaquetaCuenta;
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        const char *laser;
        bool desglosado;
        bool paginado;
        EleccionCuenta eleccion;
    };
    const Caso casos[] = {
        { "nothing: the standard bill with its header", [] {}, "0", false, false,
            { M::Estandar, true } },
        { "paged: the standard bill without", [] {}, "0", false, true, { M::Estandar, false } },
        { "the older bill first", [] { Param.lQuensa = QStringLiteral("1"); }, "1", true, true,
            { M::PreticketAntiguo, false } },
        { "the grouped bill", [] { Param.lTicketComp = QStringLiteral("1"); }, "0", false, false,
            { M::PreTicket, true } },
        { "payment-only on narrow printers has no header",
            [] {
                Param.lImprimeSolopago = QStringLiteral("1");
                Param.lImpresoraMicros = QStringLiteral("1");
            },
            "0", false, false, { M::SoloPagoMicros, false } },
        { "payment-only", [] { Param.lImprimeSolopago = QStringLiteral("1"); }, "0", false, false,
            { M::SoloPago, true } },
        { "payment-only wants \"1\" exactly", [] { Param.lImprimeSolopago = QStringLiteral("2"); },
            "0", false, false, { M::Estandar, true } },
        { "page printer variant on a paged profile",
            [] { Param.lImpresionCundro = QStringLiteral("1"); }, "1", false, true,
            { M::LaserCundro, false } },
        { "page printer variant needs a paged profile",
            [] { Param.lImpresionCundro = QStringLiteral("1"); }, "1", false, false,
            { M::Laser, true } },
        { "page printer", [] {}, "1", true, true, { M::Laser, false } },
        { "the page pre-invoice when its parameter is on",
            [] { Param.lPrefacturaLaser = QStringLiteral("1"); }, "1", false, true,
            { M::PrefacturaLaser, false } },
        { "the page pre-invoice needs a paged profile",
            [] { Param.lPrefacturaLaser = QStringLiteral("1"); }, "1", false, false,
            { M::Laser, true } },
        { "the page pre-invoice needs the page printer",
            [] { Param.lPrefacturaLaser = QStringLiteral("1"); }, "0", false, true,
            { M::Estandar, false } },
        { "the page printer variant goes before the pre-invoice",
            [] {
                Param.lPrefacturaLaser = QStringLiteral("1");
                Param.lImpresionCundro = QStringLiteral("1");
            },
            "1", false, true, { M::LaserCundro, false } },
        { "paged wins over the subtotals", [] {}, "0", true, true, { M::Estandar, false } },
        { "food and drink subtotals", [] {}, "0", true, false, { M::ComidaBebida, true } },
        { "service and tips", [] { Param.lFormatoImpHestrava = QStringLiteral("1"); }, "0", false,
            false, { M::Servicio, true } },
    };
    const TerminalParams antes = Param;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param = antes;
        Param.lQuensa = Param.lTicketComp = Param.lImprimeSolopago = QStringLiteral("0");
        Param.lImpresoraMicros = Param.lImpresionCundro = QStringLiteral("0");
        Param.lFormatoImpHestrava = Param.lPrefacturaLaser = QStringLiteral("0");
        c.ajusta();
        const EleccionCuenta e
            = EligeMaquetaPreFactura(QString::fromLatin1(c.laser), c.desglosado, c.paginado);
        EXPECT_EQ(nombreMaquetaCuenta(e.maqueta), nombreMaquetaCuenta(c.eleccion.maqueta));
        EXPECT_EQ(e.cabecera, c.eleccion.cabecera);
    }
    Param = antes;
}

} // namespace
