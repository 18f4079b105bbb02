// The narrow copy of a history document, byte for byte through the spooled receipt printer:
// the whole copy in both price modes, the line cases, the payment slots by kind, place and price
// mode, the closing lines, which document a shared number prints, and the destinations.
#include "documents/ReemisionEstrecha.h"

#include "dialogs/VisorListado.h"
#include "documents/FrmAnalisis.h"
#include "platform/forms/Forms.h"
#include "printing/EnvioImpresora.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Pantallazo.h"
#include "terminal/Configuracion.h"
#include "terminal/ParametrosKuz.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace reemision_estrecha_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::documents;
using namespace kuz::test;

const QByteArray R35(35, '\xc4');

// A job as its lines, the bytes outside printable ASCII as \xNN, so that a failure reads.
std::vector<std::string> lineasLegibles(const QByteArray &job)
{
    std::vector<std::string> out;
    for (const QByteArray &l : job.split('\n')) {
        std::string t;
        for (const char ch : l) {
            const auto u = static_cast<unsigned char>(ch);
            if (u >= 32 && u < 127)
                t += ch;
            else
                t += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0')).toStdString();
        }
        out.push_back(t);
    }
    return out;
}

QByteArray fp(const char *nombre)
{
    return printing::TrabajoTexto::fit(oemT(nombre), QStringLiteral("I"), 10);
}

// An item line of the narrow copy: units in 3, the text's first 22, the amount in 7.
QByteArray item(const char *uds, const char *desc, const char *importe)
{
    return oemT((QString::fromLatin1(der(uds, 3)) + u' '
        + QString::fromUtf8(desc).leftJustified(22, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(importe, 7)))
                    .toUtf8()
                    .constData());
}

// The copy's opening on continuous paper: the initialisation, the profile's header line, the
// customer between narrow rules and the company.
const QByteArray kApertura = lineasJob({ "\x1b@", "Bar O'Neil" });
const QByteArray kEmpresa
    = lineasJob({ "CIF B12345678  " + oemT("Calle Mayor 1                           ") });
const QByteArray kTitulos = lineasJob({ R35, oemT("Uni Descripción                 Eur"), R35 });
const QByteArray kGracias = lineasJob({ "", S33 + "    GRACIAS POR SU VISITA" });
const QByteArray kCorte = lineasJob({ "\x1bi" });

class ReemisionEstrecha : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            // Department 3 adds 7 % on top; department 2 prints its detail lines.
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Impresora1) VALUES (3, 'Tienda', 'EUR', 7, 2, 'Tickets;USB01');"
            "UPDATE Departamentos SET DetalleCabeceraTicket = 1 WHERE IdDepartamento = 2;"
            "INSERT INTO Configuracion (LinDetalleTicket0) VALUES ('Terraza del Puerto');"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1) SELECT 3, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1 FROM Impresoras WHERE IdCodigoImpresora = 2;"
            "UPDATE Impresoras SET Copias = 3 WHERE IdCodigoImpresora IN (2, 3);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 8, 'Descuentos', 4), (3, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
            "(1, 3, 'Tarta de queso');"
            "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, NIF, Poblacion, Pais) "
            "VALUES (7, 'Hostal Peña', 'Calle Real 3', '07001', 'B07123456', 'Palma', "
            "'España');"));
        cNIF = QStringLiteral("B12345678");
        cDireccion = QStringLiteral("Calle Mayor 1");
        Param.lTicketComp = QStringLiteral("1");
        Param.nCodDpto = 1; // the terminal's own department
        Modal::script([this](QDialog &d) {
            if (auto *visor = qobject_cast<dialogs::VisorListado *>(&d)) {
                pantalla << visor->bytes();
                d.accept();
                return;
            }
            dialogos << textoDialogo(d);
            const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            else
                d.reject();
        });
    }
    void TearDown() override
    {
        cNIF.clear();
        cDireccion.clear();
        TicketFinalTest::TearDown();
    }

    // The document just written into Tira moves to the history under `fechaHotel`.
    void aHistoria(const QDate &fechaHotel = QDate(2026, 12, 18))
    {
        const auto columnasDe = [this](const char *tabla) {
            QSqlQuery q(db().handle());
            EXPECT_TRUE(
                q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(tabla))));
            return q.record();
        };
        const QSqlRecord tira = columnasDe("Tira");
        const QSqlRecord tiraZ = columnasDe("TiraZ");
        QStringList columnas;
        for (int i = 0; i < tira.count(); ++i) {
            const QString c = tira.fieldName(i);
            if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && tiraZ.contains(c))
                columnas << (c.compare(QLatin1String("Desc"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("\"Desc\"")
                        : c);
        }
        const QString lista = columnas.join(u", ");
        sql(QStringLiteral("UPDATE Tira SET Hora = '13:05:00';"));
        auto r = db().exec(QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel) SELECT %1, ? FROM "
                                          "Tira")
                               .arg(lista),
            { fechaHotel });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        sql(QStringLiteral("DELETE FROM Tira;"));
    }

    // The window as the print command hands it over: every department, "Tickets", from the first
    // of December, to the receipt printer.
    static SeleccionAnalisis seleccion()
    {
        SeleccionAnalisis s;
        s.cFecha = QDate(2026, 12, 1);
        s.cFechaFin = QDate(2026, 12, 31);
        s.cImp = QStringLiteral("Tickets;USB01");
        return s;
    }

    void reemite(int numero, const SeleccionAnalisis &s = seleccion(), int departamento = 0)
    {
        PeticionReemision p;
        p.tiquet = numero;
        p.departamento = departamento;
        p.seleccion = s;
        ReemiteTicketEstrecho(nullptr, p);
    }

    // The one job printed.
    QByteArray job()
    {
        const QList<QByteArray> t = trabajos();
        EXPECT_EQ(t.size(), 1) << dialogos.join(u" / ").toStdString();
        return t.isEmpty() ? QByteArray() : t.first();
    }

    QList<QByteArray> pantalla;
};

// Prices with VAT included (department 1): the header block, the ticket's heading, every row as
// booked, the base and the tax at 10 % labelled "I.V.A." for this copy, the cash slot and the
// closing lines; the terminal's tax name is left as it was.
TEST_P(ReemisionEstrecha, WholeCopyWithVatIncluded)
{
    documento(1, 4711, 0,
        { { "Caña", 3, "1.50" }, { "Ración de calamares a la romana", 1, "12.50" },
            { nullptr, 1, "5.00" }, { "Agua", 1, "0" } },
        { { 1, "20.00", "22.00" } }, QStringLiteral("Fk_IdCliente = 7"));
    sql(QStringLiteral("UPDATE Tira SET Atributo = 'Sin picante' WHERE Secuencia = 2;"));
    aHistoria();
    reemite(4711);

    EXPECT_EQ(lineasLegibles(job()),
        lineasLegibles(kApertura
            + lineasJob({ R35, textoT("Emp/Nom.: Hostal Peña                   "),
                textoT("Direccion: Calle Real 3").leftJustified(41),
                "CPostal: 07001    C.I.F.:B07123456 ", "Poblacion: Palma               ",
                textoT("Pais: España         "), R35 })
            + kEmpresa
            + lineasJob({ "Factura: " + der("4711", 9), "Mesa: B-12   18-12-2026 / 13:05",
                "Camarero:    3" })
            + kTitulos
            + lineasJob({ item("3", "Caña", "4,50"), item("1", "Ración de calamares a", "12,50"),
                oemT("    Sin picante                     "), item("1", "Tarta de queso", "5,00"),
                R35, "   Base Imp. :" + der("20,00", 21), "   I.V.A.10% :" + der("2,00", 21), R35,
                "Total Euros I.V.A.10 Inc: " + der(S33 + "22,00", 9), R35,
                S1 + "F. Pago: " + fp("Efectivo") + ": " + der(S33 + "22,00", 13), "" })
            + kGracias + kCorte));
    EXPECT_EQ(Param.cImpuesto, QStringLiteral("IVA "));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u" / ").toStdString();
}

// The copy prints the total split as the fiscal records declare it: 10,40 at 21 % is 8,60 +
// 1,80 (not 1,81) and 10,93 at 7 % is 10,21 + 0,72.
TEST_P(ReemisionEstrecha, TheCopyPrintsTheFiscalSplitOfTheTotal)
{
    for (const CasoDesglose &c : kCasosDesglose) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.tasa) + " %");
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        QDir(cola()).removeRecursively();
        auto r
            = db().exec(QStringLiteral("UPDATE Departamentos SET IVA = ? WHERE IdDepartamento = 1"),
                { c.tasa });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const QByteArray neto = Importe::fromText(QString::fromLatin1(c.total))
                                    ->divide(c.factor, 2)
                                    .toSqlText()
                                    .toLatin1();
        const QByteArray precio = PrecioLinea(c).toSqlText().toLatin1();
        documento(1, 4711, 0, std::vector<LineaDoc>(c.lineas, { "Menú", 1, precio.constData() }),
            { { 1, neto.constData(), c.total } });
        aHistoria();
        reemite(4711);
        EsperaDesgloseFiscal(job(), c.total, 1 + c.tasa / 100.0);
    }
}

// VAT added on top: the base is the lines' sum and the tax the department's own rate of it (10 %
// and 7 % alike), the total line shows the base, no rule closes the block; a cash slot prints
// with its tax and the job goes out in the profile's copies.
TEST_P(ReemisionEstrecha, VatAddedTakesTheDepartmentsRate)
{
    struct Caso
    {
        int dpto;
        const char *etiqueta;
        const char *impuesto;
        const char *cobro;
    };
    const Caso casos[]
        = { { 2, "I.V.A.10%", "2,00", "22,00" }, { 3, "I.V.A.7%", "1,40", "21,40" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dpto);
        // The slot as the charge of each department stored it.
        const QByteArray conIva = QByteArray(c.cobro).replace(',', '.');
        documento(c.dpto, 4711, 0, { { "Menú del día", 2, "10.00" } },
            { { 1, "20.00", conIva.constData() } });
        aHistoria();
        QDir(cola()).removeRecursively();
        reemite(4711);
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), 3) << dialogos.join(u" / ").toStdString();
        const QByteArray etiqueta = QByteArray(c.etiqueta).leftJustified(10, ' ');
        EXPECT_TRUE(t.first().contains(lineasJob({ item("2", "Menú del día", "20,00"), R35,
            "   Base Imp. :" + der("20,00", 21), "   " + etiqueta + ":" + der(c.impuesto, 21), R35,
            "Total Euros " + etiqueta.left(8) + " Inc: " + der(S33 + "20,00", 9),
            S1 + "F.Pago: " + fp(c.dpto == 2 ? "Contado" : "Efectivo") + ": "
                + der(S33 + c.cobro, 11),
            "" })))
            << t.first().toStdString();
        EXPECT_EQ(t.first(), t.last());
        sql(QStringLiteral("DELETE FROM TiraZ;"));
    }
    EXPECT_EQ(Param.cImpuesto, QStringLiteral("IVA "));
}

// The payment section by slot kind, place and price mode, the first zero slot ending it.
TEST_P(ReemisionEstrecha, PaymentSlots)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<SlotDoc> cobros;
        QByteArray lineas;
    };
    const Caso casos[] = {
        { "included: a room first is grossed up, a later one and an invitation as stored", 1,
            { { 3, "10.00", "11.00", "204" }, { 3, "5.00", "5.50", "305" },
                { 6, "2.50", "2.75", "12", "I-07Juan Pérez" } },
            lineasJob({ "F.Pago: " + textoT("Hab./Sal.  204 :") + der(S33 + "11,00", 10) + '\0',
                oemT(("          Hab./Sal.  305 :" + QString(17, u' ') + "5,00")
                         .toUtf8()
                         .constData()),
                "     " + fp("Invitación") + ":" + der("2,50", 21), oemT("Aut 12I07 Juan Pérez"),
                "" }) },
        { "included: later cash and card", 1, { { 1, "10.00", "11.00" }, { 2, "5.00", "5.50" } },
            lineasJob({ S1 + "F. Pago: " + fp("Efectivo") + ": " + der(S33 + "11,00", 13),
                "   " + fp("Visa") + ": " + der("5,50", 21), "" }) },
        { "added: a room first with its tax, a later one whole, an invitation first", 2,
            { { 6, "3.00", "3.30", "12", "I-03Ana" }, { 3, "10.00", "11.00", "204" },
                { 3, "10.50", "11.55", "305" } },
            lineasJob({ "     " + textoT("Forma de Pago: ") + fp("Invitación") + ":"
                    + der("3,00", 21),
                oemT("Aut 12I03 Ana"),
                oemT(
                    ("          Hab./Sal.  204 :" + QString(19, u' ') + "10").toUtf8().constData()),
                oemT(
                    ("          Hab./Sal.  305 :" + QString(19, u' ') + "11").toUtf8().constData()),
                "" }) },
        { "added: a room first", 2, { { 3, "10.00", "11.00", "204" } },
            lineasJob({ S1 + "F.Pago: " + textoT("Hab./Sal. 204:") + der(S33 + "11,00", 9) + '\0',
                "" }) },
        { "added: a later card", 2, { { 1, "10.00", "11.00" }, { 2, "5.00", "5.50" } },
            lineasJob({ S1 + "F.Pago: " + fp("Contado") + ": " + der(S33 + "11,00", 11),
                "     " + fp("Tarjeta") + ": " + der("5,50", 21), "" }) },
        // Ticket 118 and the bar's 5,00: the gross the charge stored, not the net x 1,1.
        { "included: cash and card as charged", 1,
            { { 1, "112.55", "123.80" }, { 2, "4.55", "5.00" } },
            lineasJob({ S1 + "F. Pago: " + fp("Efectivo") + ": " + der(S33 + "123,80", 13),
                "   " + fp("Visa") + ": " + der("5,00", 21), "" }) },
        { "added: a room first as charged", 2, { { 3, "4.55", "5.00", "204" } },
            lineasJob(
                { S1 + "F.Pago: " + textoT("Hab./Sal. 204:") + der(S33 + "5,00", 9) + '\0', "" }) },
        { "included: a row that kept no gross", 1, { { 1, "4.55", "0" } },
            lineasJob({ S1 + "F. Pago: " + fp("Efectivo") + ": " + der(S33 + "5,01", 13), "" }) },
        { "a discount slot prints nothing", 1, { { 8, "1.00", "1.10" } }, lineasJob({ "" }) },
        { "no slot, VAT included: the rate", 1, {}, lineasJob({ "           I.V.A (10,00%)" }) },
        { "no slot, VAT added: a blank line", 2, {}, lineasJob({ "" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        documento(c.dpto, 4711, 0, { { "Menú del día", 1, "20.00" } }, c.cobros);
        aHistoria();
        QDir(cola()).removeRecursively();
        reemite(4711);
        const QList<QByteArray> t = trabajos();
        ASSERT_FALSE(t.isEmpty()) << dialogos.join(u" / ").toStdString();
        const QByteArray &j = t.first();
        const qsizetype desde = j.indexOf("Inc: ");
        const qsizetype hasta = j.indexOf(kGracias);
        ASSERT_TRUE(desde > 0 && hasta > desde);
        QByteArray pagos = j.mid(desde, hasta - desde);
        pagos = pagos.mid(pagos.indexOf("\r\n") + 2);
        if (pagos.startsWith(R35))
            pagos = pagos.mid(R35.size() + 2);
        EXPECT_EQ(lineasLegibles(pagos), lineasLegibles(c.lineas));
        sql(QStringLiteral("DELETE FROM TiraZ;"));
    }
}

// The heading and the rows: a delivery note's word, the guest line, rows priced 0 left out
// unless a menu under lTavon, a club discount, the percentage discount, tips and the signature.
TEST_P(ReemisionEstrecha, HeadingRowsAndClosingLines)
{
    Param.lTavon = QStringLiteral("1");
    Param.lFirma = QStringLiteral("1");
    documento(1, 0, 88, { { "Caña", 2, "1.50" }, { "Carta de vinos", 1, "0" }, { "Pan", 1, "0" } },
        { { 1, "10.00", "11.00" } },
        QStringLiteral("Nombre = '  ', Habitacion = '204', DtoClub = 1, Dto = 10, Tips = -1.50"));
    aHistoria();
    SeleccionAnalisis s = seleccion();
    s.CmbTipo = QStringLiteral("Albaranes");
    reemite(88, s);
    const QByteArray j = job();
    EXPECT_TRUE(j.contains(lineasJob({ "Albaran: " + der("88", 9) }))) << j.toStdString();
    EXPECT_FALSE(j.contains(textoT("Habitación")));
    EXPECT_TRUE(j.contains(kTitulos
        + lineasJob({ item("2", "Caña", "3,00"), item("1", "Carta de vinos", "0,00"), R35,
            sp(20) + "Dto. Club :" + der("1,10", 21) + " -", "   Base Imp. :" + der("1,73", 21),
            "   I.V.A.10% :" + der("0,17", 21) })))
        << j.toStdString();
    EXPECT_TRUE(j.contains(lineasJob({ "", "", "   Descuento :" + der("10,00", 21) + "%", "", "",
                               sp(11) + "Otros Servicios   : " + der("-1,50", 21), "" })
        + kGracias
        + lineasJob({ S1, "      \xda" + QByteArray(25, '\xc4') + "\xbf", "", "",
            "      \xc0" + QByteArray(25, '\xc4') + "\xd9", "" })
        + kCorte))
        << j.toStdString();
}

// A number used again (another department, a later day) prints one document: the rows of the
// first hotel date on or after the window's first date, its department's header and payments,
// even while the terminal's own department is another.
TEST_P(ReemisionEstrecha, ASharedNumberPrintsOneDocument)
{
    documento(2, 4711, 0, { { "Paella", 1, "15.00" } }, { { 1, "15.00", "16.50" } });
    aHistoria(QDate(2026, 12, 3));
    documento(1, 4711, 0, { { "Caña", 1, "2.00" } }, { { 1, "2.00", "2.20" } });
    aHistoria(QDate(2026, 12, 5));
    documento(1, 4711, 0, { { "Vermú", 1, "3.00" } });
    aHistoria(QDate(2026, 11, 30)); // before the window's first date

    reemite(4711);
    const QList<QByteArray> t = trabajos();
    ASSERT_FALSE(t.isEmpty());
    const QByteArray &j = t.first();
    EXPECT_TRUE(j.startsWith(lineasJob({ "\x1b@", QByteArray(52, '\xc4'),
        oemT("Terraza del Puerto"), " ", " ", " ", " ", " ", QByteArray(52, '\xc4') })))
        << j.toStdString();
    EXPECT_TRUE(j.contains(item("1", "Paella", "15,00")));
    EXPECT_FALSE(j.contains(textoT("Caña")));
    EXPECT_FALSE(j.contains(textoT("Vermú")));
    EXPECT_TRUE(j.contains(fp("Contado")));

    // The window's department, or the caller's, picks among them.
    SeleccionAnalisis s = seleccion();
    s.cCodDpto = QStringLiteral("1");
    for (const auto &[seleccionada, departamento] :
        { std::pair(s, 0), std::pair(seleccion(), 1) }) {
        QDir(cola()).removeRecursively();
        reemite(4711, seleccionada, departamento);
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_TRUE(trabajos().first().contains(item("1", "Caña", "2,00")));
        EXPECT_FALSE(trabajos().first().contains(textoT("Vermú")));
    }
}

// Where the copy goes: the screen shows it with the department's heading and sends nothing; the
// default printer takes it even from the screen; lLaser on still prints the text copy; with no
// printer chosen, the document's department's; a number not found, no printer named or one
// without a profile says so and prints nothing.
TEST_P(ReemisionEstrecha, Destinations)
{
    documento(1, 4711, 0, { { "Caña", 1, "2.00" } });
    aHistoria();
    struct Caso
    {
        const char *nombre;
        const char *cImp;
        const char *predeterminada;
        const char *laser;
        const char *dpto; // the window's department: empty for every one
        int numero;
        int enCola;
        int enPantalla;
        QStringList avisos;
    };
    const Caso casos[] = {
        { "screen", "<< Por Pantalla >>", "0", "0", "1", 4711, 0, 1, {} },
        { "default printer from the screen", "<< Por Pantalla >>", "1", "0", "1", 4711, 1, 0, {} },
        { "page printer terminal", "Tickets;USB01", "0", "1", "1", 4711, 1, 0, {} },
        { "department's printer", "", "0", "0", "1", 4711, 1, 0, {} },
        { "every department: the document's department's printer", "", "0", "0", "", 4711, 1, 0,
            {} },
        { "not found", "Tickets;USB01", "0", "0", "1", 4712, 0, 0,
            { QStringLiteral("KUZ: No existe ese Tiquet") } },
        { "no printer", "Caja", "0", "0", "1", 4711, 0, 0,
            { QStringLiteral("Error de impresión: La Impresora de tiquets para este departamento "
                             "aún no está definida...") } },
        { "no profile", "Otra;USB02", "0", "0", "1", 4711, 0, 0,
            { QStringLiteral("Error: La Impresora Otra;USB02 del Departamento 1 no está "
                             "definida..."),
                QStringLiteral("Error de impresión: La Impresora de tiquets para este "
                               "departamento aún no está configurada...") } },
    };
    ASSERT_TRUE(RawPrinter::shared().setDefault(QStringLiteral("Tickets")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(cola()).removeRecursively();
        pantalla.clear();
        dialogos.clear();
        Param.lImpresoraPred = QString::fromLatin1(c.predeterminada);
        Param.lLaser = QString::fromLatin1(c.laser);
        SeleccionAnalisis s = seleccion();
        s.cImp = QString::fromUtf8(c.cImp);
        s.cCodDpto = QString::fromLatin1(c.dpto);
        s.cDpto = s.cCodDpto.isEmpty() ? QStringLiteral("Todos") : QStringLiteral("Bar");
        reemite(c.numero, s);
        EXPECT_EQ(trabajos().size(), c.enCola);
        ASSERT_EQ(pantalla.size(), c.enPantalla);
        EXPECT_EQ(dialogos.join(u" / ").toStdString(), c.avisos.join(u" / ").toStdString());
        if (c.enPantalla) {
            EXPECT_TRUE(pantalla.first().contains(lineasJob({ "", "     Bar", "" })));
        }
    }
}

// A later copy of another layout keeps the terminal's tax name.
TEST_P(ReemisionEstrecha, LaterPrintsKeepTheTerminalsTaxName)
{
    documento(1, 4711, 0, { { "Caña", 1, "2.20" } }, { { 1, "2.00", "2.20" } });
    aHistoria();
    reemite(4711);
    documento(1, 4712, 0, { { "Caña", 1, "2.20" } }, { { 1, "2.00", "2.20" } });
    printing::ticket::LlamadaTicketFinal l;
    l.nDpto = 1;
    l.numDocumento = 4712;
    l.numTicket = 4712;
    ASSERT_TRUE(printing::ticket::ReimprimeTicket(l).ok());
    const QList<QByteArray> t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t.first().contains("I.V.A.10% :"));
    EXPECT_TRUE(t.last().contains("IVA 10%   :")) << t.last().toStdString();
}

KUZ_INSTANTIATE_DB_TEST(ReemisionEstrecha);

// On the demo site, from the history window with the narrow flag on: the print button shows the
// copy of the ticket with the demo's customer on the screen, then prints it on the department's
// ticket printer.
class CopiaEstrechaEnVentana : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        loadDemo();
        guardados = Param;
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        ASSERT_TRUE(CargaConfiguracion().ok());
        cuentasEnCarpeta(carpeta.path());
        Param.lTicketComp = QStringLiteral("1");
        Modal::script([this](QDialog &d) {
            if (auto *visor = qobject_cast<dialogs::VisorListado *>(&d)) {
                pantalla << visor->bytes();
                EXPECT_TRUE(guardaEnPantalla(*visor, QStringLiteral("CopiaEstrecha-Visor")));
                EXPECT_TRUE(guardaEnPantalla(
                    *visor, QStringLiteral("CopiaEstrecha-Visor-1920"), QSize(1920, 1080)));
            } else {
                avisos << textoDialogo(d);
            }
            d.accept();
        });
        registraReemision();
        w = Forms::get<documents::FrmAnalisis>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<documents::FrmAnalisis>();
        RawPrinter::shared().configure({});
        Param = guardados;
        DbTest::TearDown();
    }

    QTemporaryDir carpeta;
    TerminalParams guardados;
    documents::FrmAnalisis *w = nullptr;
    QList<QByteArray> pantalla;
    QStringList avisos;
};

TEST_P(CopiaEstrechaEnVentana, ThePrintButtonGivesTheNarrowCopy)
{
    auto fila = db().first(QStringLiteral(
        "SELECT N_Tiquet, FechaHotel FROM TiraZ WHERE Fk_IdCliente = 1 ORDER BY N_Tiquet LIMIT 1"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    const QString numero = (*fila)->value(0).toString();
    w->cFecha->setDate(Db::toDate((*fila)->value(1)));
    w->cImp->setCaption(printing::kPorPantalla);
    w->cCodDpto->setCaption(QStringLiteral("1"));
    w->cDpto->setCaption(QStringLiteral("Restaurante"));
    w->RTiquet->setText(numero);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(pantalla.size(), 1) << avisos.join(u" / ").toStdString();
    const QByteArray copia = pantalla.first();
    EXPECT_TRUE(copia.contains("Factura: " + der(numero.toLatin1(), 9)));
    EXPECT_TRUE(copia.contains(lineasJob({ "", "     Restaurante", "" })));
    EXPECT_TRUE(copia.contains(R35 + "\r\nEmp/Nom.: ")) << copia.toStdString();
    EXPECT_TRUE(copia.contains("    GRACIAS POR SU VISITA"));
    const QString cola = carpeta.filePath(QStringLiteral("Impresora Tickets"));
    EXPECT_TRUE(trabajosEnCola(cola).isEmpty());

    w->cImp->setCaption(QString());
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QList<QByteArray> t = trabajosEnCola(cola);
    ASSERT_EQ(t.size(), 1) << avisos.join(u" / ").toStdString();
    EXPECT_TRUE(t.first().contains("Factura: " + der(numero.toLatin1(), 9)));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u" / ").toStdString();
}

KUZ_INSTANTIATE_DB_TEST(CopiaEstrechaEnVentana);

} // namespace reemision_estrecha_tests
