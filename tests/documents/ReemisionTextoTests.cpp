// The history copy's 52-column writer, byte for byte: whole copies of both price modes, the
// line cases, the payment slots by kind, place and currency, today's differences, and the page
// form on a recording device and once through a spooled PDF.
#include "documents/ReemisionTexto.h"

#include "data/lookups/Departamentos.h"
#include "documents/RutinasReemision.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/DesgloseImpreso.h"

#include <QProcess>

#include <functional>
#include <memory>

namespace reemision_texto_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::documents;
using namespace kuz::test;
using printing::RegistroPagina;

// The column heading between its rules, as the history copy words it.
QByteArray encabezado()
{
    return oemT("Uni Descripción                          P/U       Sub.");
}
QByteArray fp(const char *nombre)
{
    return printing::TrabajoTexto::fit(oemT(nombre), QStringLiteral("I"), 10);
}

// The header block on continuous paper: the profile's header line and the company.
const QByteArray kCabecera = lineasJob({ "\x1b@", "Bar O'Neil",
    "CIF B12345678  " + oemT("Calle Mayor 1                           ") });
const QByteArray kCopia = "Factura    : " + der("4711", 9) + "   " + "   ====COPIA====";
const QByteArray kMesa = "Mesa      : B-12" + sp(9) + "18-12-2026 / 13:05";
const QByteArray kCamareroPax = lineasJob({ "Camarero  :    3", "Pax  :    2" });
const QByteArray kGracias = lineasJob({ "", S33 + "    GRACIAS POR SU VISITA" });

struct Salida
{
    QByteArray job;
    int copias = -1;
    std::unique_ptr<RegistroPagina> pagina;
};

class ReemisionTexto : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            // Department 4 counts in pesetas, VAT added on top.
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Impresora1) VALUES (4, 'Tienda', 'PTA', 10, 2, 'Tickets;USB01');"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte) SELECT 4, Impresora, Copias, Lineas, Inicializar, Tamaño, Corte "
            "FROM Impresoras WHERE IdCodigoImpresora = 2;"
            "UPDATE Impresoras SET Copias = 3 WHERE IdCodigoImpresora IN (2, 4);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 8, 'Descuentos', 4), (4, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste, "
            "Coste_Copa, PrecioLibre) VALUES (1, 1, 'Caña de la casa', 0.50, 0.80, 0), "
            "(1, 2, 'Vino libre', 0, 0, 1);"
            "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, NIF, Poblacion, Pais) "
            "VALUES (7, 'Hostal Peña', 'Calle Real 3', '07001', 'B07123456', 'Palma', "
            "'España');"));
        terminal::cNIF = QStringLiteral("B12345678");
        terminal::cDireccion = QStringLiteral("Calle Mayor 1");
    }
    void TearDown() override
    {
        terminal::cNIF.clear();
        terminal::cDireccion.clear();
        printing::ObjImpresion.reset();
        TicketFinalTest::TearDown();
    }

    // Ticket 4711 of table B-12 with its hour, read as the history reader groups it.
    printing::ticket::DocumentoCerrado lee(int dpto, int numero = 4711)
    {
        sql(QStringLiteral("UPDATE Tira SET Hora = '13:05:00';"));
        auto d = printing::ticket::LeeDocumentoCerrado(db(), dpto,
            { printing::ticket::SeleccionDocumento::Tiquet, numero },
            { .porDescuentoLinea = false });
        EXPECT_TRUE(d.ok()) << d.error().toStdString();
        return d.ok() ? *d : printing::ticket::DocumentoCerrado();
    }

    Salida copia(int dpto, bool pagina = false, const VarianteCopia &v = kCopiaHistoria,
        bool albaran = false, const EscribeCabeceraCopia &cabecera = {})
    {
        Salida s;
        auto perfil = printing::CargaImpresora(dpto, QStringLiteral("Tickets;USB01"));
        EXPECT_TRUE(perfil.ok() && *perfil);
        const printing::ticket::DocumentoCerrado doc = lee(dpto);
        EXPECT_FALSE(doc.vacio());
        if (doc.vacio())
            return s;
        CopiaTiquet c;
        c.documento = &doc;
        c.numero = 4711;
        c.albaran = albaran;
        c.nIvaDpto = *data::DevuelveIva(dpto, false);
        c.pagina = pagina;
        c.conCodigos = !pagina;
        c.fechaNegocio = QDate(2026, 12, 19);
        printing::TrabajoTexto j;
        RegistroPagina *registro = nullptr;
        Param.lLaser = QLatin1String(pagina ? "1" : "0");
        if (pagina) {
            auto nueva = std::make_unique<RegistroPagina>();
            registro = nueva.get();
            registro->setFuente({ QStringLiteral("Tahoma"), 10 });
            printing::ObjImpresion = std::move(nueva);
        }
        auto r = EscribeCopiaTiquet(c, v, j, registro, cabecera);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (pagina)
            s.pagina.reset(static_cast<RegistroPagina *>(printing::ObjImpresion.release()));
        s.job = j.bytes();
        s.copias = r.ok() ? *r : -1;
        return s;
    }

    // The texts drawn, each as "text@x/align".
    static QStringList dibujados(const RegistroPagina &p)
    {
        QStringList out;
        for (const auto &t : p.textos())
            // A right-aligned text by its right edge.
            out << t.texto + u'@'
                    + QString::number(t.alineacion == u"TD" ? t.x + t.ancho : t.x, 'f', 2) + u'/'
                    + t.alineacion;
        return out;
    }
};

// Whole copies: VAT included with the figures of a 22,00 ticket paid cash, VAT added with a
// club discount and a cash slot that gives the profile's copies, and a delivery note with a
// guest who signs, a discount and tips and nothing paid.
TEST_P(ReemisionTexto, WholeCopiesByteForByte)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        int dpto;
        bool albaran;
        QByteArray esperado;
        int copias;
    };
    const Caso casos[] = {
        { "VAT included at 10 %, lines of 22,00, cash",
            [&] {
                documento(1, 4711, 0, { { "Menú", 2, "11.00" } }, { { 1, "20.00", "22.00" } });
            },
            1, false,
            kCabecera + lineasJob({ kCopia, kMesa }) + kCamareroPax
                + lineasJob({ RAYA, encabezado(), RAYA, lineaItem("2", "Menú", "11,00", "22,00"),
                    RAYA, sp(8) + "Base Imp. :" + der("20,00", 32),
                    sp(8) + "IVA 10%   " + ":" + der("2,00", 32), RAYA,
                    sp(8) + "Total Euros " + "IVA 10% " + " Inc:" + der("22,00", 18),
                    sp(10) + QByteArray(42, '\xc4'),
                    sp(5) + "Forma de Pago: " + fp("Efectivo") + ": " + der("22,00", 21), "",
                    sp(31) + QByteArray(21, '\xc4') })
                + kGracias + lineasJob({ "\x1bi" }),
            0 },
        { "VAT added at 10 %, a club discount, cash gives the profile's copies",
            [&] {
                documento(2, 4711, 0, { { "Menú", 2, "10.00" } }, { { 1, "18.00", "19.80" } },
                    QStringLiteral("DtoClub = 2"));
            },
            2, false,
            kCabecera + lineasJob({ kCopia, kMesa }) + kCamareroPax
                + lineasJob({ RAYA, encabezado(), RAYA, lineaItem("2", "Menú", "10,00", "20,00"),
                    RAYA, sp(20) + "Dto. Club :" + der("2,00", 21) + " -",
                    sp(20) + "Subtotal  :" + der("18,00", 21),
                    sp(20) + "IVA       :" + der("1,80", 21),
                    sp(20) + "Total Eur.:" + der("19,80", 21), sp(20) + QByteArray(32, '\xc4'),
                    sp(5) + "Forma de Pago: " + fp("Contado") + ": " + der("19,80", 21), "",
                    sp(31) + QByteArray(21, '\xc4') })
                + kGracias + lineasJob({ "\x1bi" }),
            3 },
        { "a delivery note, a guest who signs, discount and tips, nothing paid",
            [&] {
                Param.lFirma = QStringLiteral("1");
                documento(1, 4711, 0, { { "Menú", 1, "11.00" } }, {},
                    QStringLiteral(
                        "Nombre = 'Ana Peña', Habitacion = '101', Dto = 10, Tips = -1.50, "
                        "Fk_IdCliente = 7"));
            },
            1, true,
            lineasJob({ "\x1b@", "Bar O'Neil", RAYA,
                "Emp/Nom.: " + textoT("Hostal Peña").leftJustified(30),
                "Direccion: " + QByteArray("Calle Real 3").leftJustified(30),
                "CPostal: 07001    C.I.F.:B07123456 ",
                "Poblacion: " + QByteArray("Palma").leftJustified(20),
                "Pais: " + textoT("España").leftJustified(15), RAYA,
                "CIF B12345678  " + oemT("Calle Mayor 1                           "),
                "Albaran    : " + der("4711", 9) + "      ====COPIA====", kMesa })
                + kCamareroPax
                + lineasJob({ oemT("Habitación  : 101 - Ana Peña"), RAYA, encabezado(), RAYA,
                    lineaItem("1", "Menú", "11,00", "11,00"), RAYA,
                    sp(8) + "Base Imp. :" + der("10,00", 32),
                    sp(8) + "IVA 10%   " + ":" + der("1,00", 32), RAYA,
                    sp(8) + "Total Euros " + "IVA 10% " + " Inc:" + der("11,00", 18),
                    sp(10) + QByteArray(42, '\xc4'), sp(11) + "IVA   (10,00%)",
                    sp(31) + QByteArray(21, '\xc4'), "",
                    sp(11) + "         Descuento :" + der("10,00", 21) + "%", "", "",
                    sp(11) + "Otros Servicios   : " + der("-1,50", 21), "" })
                + kGracias
                + lineasJob({ S1, sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "", "",
                    sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "", "\x1bi" }),
            0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        c.prepara();
        const Salida s = copia(c.dpto, false, kCopiaHistoria, c.albaran);
        EXPECT_EQ(s.job, c.esperado);
        EXPECT_EQ(s.copias, c.copias);
    }
}

// The copy prints the total split as the fiscal records declare it: 10,40 at 21 % is 8,60 +
// 1,80 (not 1,81) and 10,93 at 7 % is 10,21 + 0,72.
TEST_P(ReemisionTexto, TheCopyPrintsTheFiscalSplitOfTheTotal)
{
    for (const CasoDesglose &c : kCasosDesglose) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.tasa) + " %");
        sql(QStringLiteral("DELETE FROM Tira;"));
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
        EsperaDesgloseFiscal(copia(1).job, c.total, 1 + c.tasa / 100.0);
    }
}

// The line section: units, description and amounts in their fields; a long description cut;
// the product's own name for a line without text; two attributes, two lines; a price of 0
// left out under lNoImprimirPrecio0 but not its attribute; and an invitation valued at cost.
TEST_P(ReemisionTexto, LineCases)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<LineaDoc> lineas;
        std::vector<SlotDoc> pagos;
        const char *columnas; // on every row
        const char *sinPrecio0; // lNoImprimirPrecio0
        const char *aCoste; // lInviCoste
        std::vector<QByteArray> esperadas; // the lines between the heading and the closing rule
        QByteArray suma; // the line of what the lines add up to
    };
    const Caso casos[] = {
        { "3 units at 1,50", 1, { { "Caña", 3, "1.50" } }, {}, "", "0", "0",
            { lineaItem("3", "Caña", "1,50", "4,50") }, "Base Imp. :" + der("4,09", 32) },
        { "a long text is cut to 32, a line of no text takes the product's", 1,
            { { "Entrecot de ternera a la pimienta verde", 1, "22.00" }, { nullptr, 2, "1.10" } },
            {}, "", "0", "0",
            { lineaItem("1", "Entrecot de ternera a la pimienta verde", "22,00", "22,00"),
                lineaItem("2", "Vino libre", "1,10", "2,20") },
            "Base Imp. :" + der("22,00", 32) },
        { "a price of 0 left out, its attribute kept", 1,
            { { "Agua del grifo", 1, "0" }, { "Caña", 1, "2.20" } }, {}, "Atributo = 'Sin hielo'",
            "1", "0",
            { oemT("    Sin hielo                       "), lineaItem("1", "Caña", "2,20", "2,20"),
                oemT("    Sin hielo                       ") },
            "Base Imp. :" + der("2,00", 32) },
        { "an invitation at cost: 2 units of a product costing 0,80, a free price of no cost", 1,
            { { "Caña", 2, "2.20" }, { nullptr, 3, "1.00" } },
            { { 6, "5.20", "5.20", "12", "X~JUAN" } }, "", "0", "1",
            { lineaItem("2", "Caña", "0,80", "1,60"),
                lineaItem("3", "Vino libre", "3,00", "9,00") },
            "Base Imp. :" + der("9,64", 32) },
        { "an invitation at cost with VAT added: no cost worked out, nothing added", 2,
            { { "Caña", 2, "2.20" } }, { { 6, "4.40", "4.40", "12", "X~JUAN" } }, "", "0", "1",
            { lineaItem("2", "Caña", "0,00", "0,00") }, "Subtotal  :" + der("0,00", 21) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 4711, 0, c.lineas, c.pagos, QString::fromUtf8(c.columnas));
        Param.lNoImprimirPrecio0 = QString::fromLatin1(c.sinPrecio0);
        Param.lInviCoste = QString::fromLatin1(c.aCoste);
        const QByteArray job = copia(c.dpto).job;
        QByteArray esperado;
        for (const QByteArray &l : c.esperadas)
            esperado += l + "\r\n";
        const QByteArray inicio = lineasJob({ RAYA, encabezado(), RAYA });
        const qsizetype desde = job.indexOf(inicio);
        ASSERT_GE(desde, 0);
        EXPECT_EQ(job.mid(desde + inicio.size(), esperado.size() + RAYA.size()), esperado + RAYA);
        EXPECT_TRUE(job.contains(c.suma)) << job.toStdString();
    }
}

// The payment slots by kind, place, price mode and the document's currency, in the text form:
// the first slot's label, the indent of later ones, rooms, invitations with who authorised
// them, a discount slot that prints nothing, and pesetas of a department that counts in them
// whatever the sales screen's currency.
TEST_P(ReemisionTexto, PaymentSlots)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<SlotDoc> pagos;
        const char *monedaPantalla; // cMonedaDpto of the sales screen
        QByteArray esperado; // the slot lines, then the blank line after them
        int copias;
    };
    const Caso casos[] = {
        { "VAT included: cash, a discount slot, then a card 15 blanks in", 1,
            { { 1, "10.00", "11.00" }, { 8, "1.00", "1.10" }, { 2, "5.00", "5.50" } }, "EUR",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Efectivo") + ": " + der("11,00", 21),
                sp(15) + fp("Visa") + ": " + der("5,50", 21), "" }),
            0 },
        { "VAT included: a room first, an invitation later with its authorisation", 1,
            { { 3, "10.00", "11.00", "101" }, { 6, "2.00", "2.00", "123", "X~JUAN" } }, "EUR",
            lineasJob({ "Forma de Pago: " + oemT("Hab./Sal.  101 :                11,00"),
                sp(20) + fp("Invitación") + ":" + der("2,00", 21), oemT("Aut 123XJU AN"), "" }),
            0 },
        { "VAT added: a room first keeps its net amount, a later cash slot gives copies", 2,
            { { 3, "10.00", "11.00", "7" }, { 1, "10.00", "11.00" } }, "EUR",
            lineasJob({ "Forma de Pago: " + oemT("Hab./Sal.    7 :                10,00"),
                sp(20) + fp("Contado") + ": " + der("11,00", 21), "" }),
            3 },
        { "a peseta department, the screen in euros: grouped whole pesetas", 4,
            { { 1, "2500.36", "2750.40" } }, "EUR",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Efectivo") + ": " + der("2.750", 21), "" }),
            3 },
        { "a euro department, the screen in pesetas: cents", 2, { { 1, "10.00", "11.00" } }, "PTA",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Contado") + ": " + der("11,00", 21), "" }),
            3 },
        // Ticket 118: its Visa slot as charged under its total 123,80, not 112,55 x 1,1.
        { "VAT included: the gross the charge stored", 1, { { 2, "112.55", "123.80" } }, "EUR",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Visa") + ": " + der("123,80", 21), "" }),
            0 },
        { "VAT added: the gross the charge stored", 2, { { 1, "4.55", "5.00" } }, "EUR",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Contado") + ": " + der("5,00", 21), "" }),
            3 },
        { "a row that kept no gross: the net with its VAT", 1, { { 2, "4.55", "0" } }, "EUR",
            lineasJob({ sp(5) + "Forma de Pago: " + fp("Visa") + ": " + der("5,01", 21), "" }), 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 4711, 0, { { "Menú", 1, "10.00" } }, c.pagos);
        terminal::cMonedaDpto = QString::fromLatin1(c.monedaPantalla);
        const Salida s = copia(c.dpto);
        const QByteArray rule = sp(31) + QByteArray(21, '\xc4') + "\r\n";
        const qsizetype fin = s.job.indexOf(rule);
        ASSERT_GE(fin, 0);
        EXPECT_EQ(s.job.mid(fin - c.esperado.size(), c.esperado.size()), c.esperado)
            << s.job.toStdString();
        EXPECT_EQ(s.copias, c.copias);
    }
}

// What pdftotext reads in a spooled PDF.
QString textoPdf(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-") });
    EXPECT_TRUE(p.waitForFinished(20000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of a department that counts in pesetas and prints its detail lines, while the
// sales screen shows department 1 in euros, without detail lines: the copy takes the
// document's department for both.
TEST_P(ReemisionTexto, TheDocumentsDepartmentNotTheScreens)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET DetalleCabeceraTicket = CASE WHEN IdDepartamento = 4 THEN 1 "
        "ELSE 0 END;"
        "DELETE FROM Configuracion;"
        "INSERT INTO Configuracion (LinDetalleTicket0, LinDetalleTicket1, LinDetalleTicket2, "
        "LinDetalleTicket3, LinDetalleTicket4, LinDetalleTicket5) VALUES ('Tienda del puerto', "
        "'', NULL, NULL, NULL, NULL);"));
    Param.nCodDpto = 1;
    terminal::cMonedaDpto = QStringLiteral("EUR");
    documento(4, 4711, 0, { { "Menú", 1, "2500.36" } }, { { 1, "2500.36", "2750.40" } });
    const QByteArray job = copia(4).job;
    EXPECT_TRUE(job.startsWith(
        lineasJob({ "\x1b@", RAYA, oemT("Tienda del puerto"), " ", " ", " ", " ", " ", RAYA })))
        << job.toStdString();
    EXPECT_TRUE(job.contains(
        lineasJob({ sp(5) + "Forma de Pago: " + fp("Efectivo") + ": " + der("2.750", 21) })));
}

// The totals' edge figures: a club discount with VAT included goes to the job in both forms
// and comes off the total at its VAT; a figure of exactly 1 takes the VAT-included totals at
// 0 % and doubles the cash amounts, with the profile's copies.
TEST_P(ReemisionTexto, ClubDiscountAndAFigureOfOne)
{
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
        "Impresora1) VALUES (5, 'Uno', 'EUR', 100, 2, 'Tickets;USB01');"
        "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
        "Tamaño, Corte) SELECT 5, Impresora, Copias, Lineas, Inicializar, Tamaño, Corte "
        "FROM Impresoras WHERE IdCodigoImpresora = 2;"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
        "(5, 1, 'Efectivo', 0);"));
    documento(1, 4711, 0, { { "Menú", 2, "11.00" } }, { { 1, "18.00", "19.80" } },
        QStringLiteral("DtoClub = 2"));
    const QByteArray club = sp(20) + "Dto. Club :" + der("2,20", 21) + " -\r\n";
    for (bool pagina : { false, true }) {
        SCOPED_TRACE(pagina ? "page" : "text");
        const Salida s = copia(1, pagina);
        EXPECT_TRUE(s.job.contains(club)) << s.job.toStdString();
        if (!pagina)
            EXPECT_TRUE(
                s.job.contains(sp(8) + "Total Euros " + "IVA 10% " + " Inc:" + der("19,80", 18)));
        else
            EXPECT_TRUE(dibujados(*s.pagina).contains(QStringLiteral("19,80@9.00/TD")))
                << dibujados(*s.pagina).join(u'\n').toStdString();
    }

    sql(QStringLiteral("DELETE FROM Tira;"));
    documento(5, 4711, 0, { { "Menú", 1, "10.00" } }, { { 1, "10.00", "20.00" } });
    const Salida s = copia(5);
    EXPECT_TRUE(s.job.contains(lineasJob({ sp(8) + "Base Imp. :" + der("10,00", 32),
        sp(8) + "IVA 0%    " + ":" + der("0,00", 32) })))
        << s.job.toStdString();
    EXPECT_TRUE(
        s.job.contains(sp(5) + "Forma de Pago: " + fp("Efectivo") + ": " + der("20,00", 21)));
    EXPECT_EQ(s.copias, 3);
}

// Today's copy against the history copy, point by point of their table: the document line of a
// delivery note, a line priced 0, a later cash slot with VAT included, and the page's date line.
TEST_P(ReemisionTexto, TodaysCopyDifferences)
{
    documento(1, 4711, 0, { { "Agua", 1, "0" }, { "Menú", 1, "10.00" } },
        { { 1, "5.00", "5.50" }, { 2, "5.00", "5.50" } });
    Param.lNoImprimirPrecio0 = QStringLiteral("1");
    struct Caso
    {
        const char *nombre;
        VarianteCopia variante;
        QByteArray documento;
        bool agua;
        int sangria;
        QString fecha; // the page's date line
    };
    const Caso casos[] = {
        { "history", kCopiaHistoria, "Albaran    : ", false, 15,
            QStringLiteral("19-12-2026 / 13:05") },
        { "today", kCopiaDia, "Factura    : ", true, 20, QStringLiteral("18-12-2026 / 13:05") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Salida s = copia(1, false, c.variante, true);
        EXPECT_TRUE(s.job.contains("\r\n" + c.documento + der("4711", 9)));
        EXPECT_EQ(s.job.contains(lineaItem("1", "Agua", "0,00", "0,00")), c.agua);
        EXPECT_TRUE(s.job.contains("\r\n" + sp(c.sangria) + fp("Visa") + ": " + der("5,50", 21)));

        const Salida p = copia(1, true, c.variante, true);
        ASSERT_TRUE(p.pagina);
        EXPECT_TRUE(dibujados(*p.pagina).contains(c.fecha + QStringLiteral("@3.80/I")))
            << dibujados(*p.pagina).join(u'\n').toStdString();
        EXPECT_EQ(dibujados(*p.pagina).contains(
                      QStringLiteral("Agua") + QString(28, u' ') + QStringLiteral("@1.00/I")),
            c.agua);
    }

    // One outlet's own page header keeps the business date in both copies.
    Param.lRestPelmok = QStringLiteral("1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Salida p = copia(1, true, c.variante, true);
        ASSERT_TRUE(p.pagina);
        const QStringList d = dibujados(*p.pagina);
        for (const QString &esperado :
            { QStringLiteral("Calle Mayor 1@0.00/I"), QStringLiteral("19-12-2026@5.00/I"),
                QStringLiteral("13:05@10.00/TD"), QStringLiteral("Factura: 4711@0.00/I"),
                QStringLiteral("Mesa: B-12@5.00/I"), QStringLiteral("Pax: 2@10.00/TD"),
                QStringLiteral("P/U@7.50/I"), QStringLiteral("Euros@9.00/I") })
            EXPECT_TRUE(d.contains(esperado)) << esperado.toStdString();
    }
}

// The page form: what is drawn where, the amounts the page shows gross, the profile's sequences
// counted in the widths and never drawn, and the job keeping only the lines the page has no
// place for (the attribute, the invitation's lines), with neither initialisation nor cut.
TEST_P(ReemisionTexto, PageForm)
{
    documento(2, 4711, 0, { { "Menú", 1, "10.00" } },
        { { 3, "10.00", "11.00", "7" }, { 6, "1.00", "1.00", "123", "X~JUAN" } },
        QStringLiteral("Atributo = 'Poco hecho', Dto = 10"));
    const Salida s = copia(2, true);
    ASSERT_TRUE(s.pagina);
    EXPECT_TRUE(s.pagina->finalizado());
    const QStringList d = dibujados(*s.pagina);
    for (const QString &esperado : {
             QStringLiteral("   ====COPIA====@0.00/I"),
             QStringLiteral("Tiquet: 4711@0.00/I"),
             QStringLiteral("Camarero: 3@3.80/I"),
             QStringLiteral("Comensales: 2@6.80/I"),
             QStringLiteral("Base Imp.:@4.00/I"),
             QStringLiteral("IVA 10%:@4.00/I"),
             QStringLiteral("Total Euros.:@4.00/I"),
             QStringLiteral("Forma de Pago: Hab./Sal. 7 :@0.00/I"),
             // The first room's amount with VAT on the page; 10,00 in the job.
             QStringLiteral("11,00@9.00/TD"),
             QString(11, u' ') + QStringLiteral("         Descuento :") + QString(16, u' ')
                 + QStringLiteral("10,00%@0.00/I"),
             QStringLiteral("       GRACIAS POR SU VISITA@0.00/I"),
         })
        EXPECT_TRUE(d.contains(esperado)) << esperado.toStdString() << "\n"
                                          << d.join(u'\n').toStdString();
    for (const QString &t : d)
        EXPECT_FALSE(t.contains(u'\x1b')) << t.toStdString();
    EXPECT_EQ(s.job,
        lineasJob({ oemT("    Poco hecho                      "),
            sp(20) + fp("Invitación") + ":" + der("1,00", 21), oemT("Aut 123XJU AN") }));
    EXPECT_EQ(s.copias, 0);
}

// Ticket 118 (Visa, net 112,55, 123,80 charged) in the history's page form and the PDF's: the
// slot enlarged beside its label is what was charged, as under the total, on both price modes.
TEST_P(ReemisionTexto, ThePageCopiesPrintTheStoredGross)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        VarianteCopia variante;
        QString esperado;
    };
    const Caso casos[] = {
        { "history, VAT included", 1, kCopiaHistoria, QStringLiteral("123,80@8.00/I") },
        { "PDF, VAT included", 1, kCopiaPdf, QStringLiteral("123,80@8.00/I") },
        { "history, VAT added", 2, kCopiaHistoria, QStringLiteral("123,80@9.00/TD") },
        { "PDF, VAT added", 2, kCopiaPdf, QStringLiteral("123,80@9.00/TD") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 4711, 0, { { "Menú", 1, c.dpto == 1 ? "123.80" : "112.55" } },
            { { 2, "112.55", "123.80" } });
        const Salida s = copia(c.dpto, true, c.variante);
        ASSERT_TRUE(s.pagina);
        const QStringList d = dibujados(*s.pagina);
        EXPECT_TRUE(d.contains(c.esperado)) << d.join(u'\n').toStdString();
        if (c.dpto == 1) { // VAT included: the total printed is the one charged
            for (const QString &t : d)
                EXPECT_FALSE(t.contains(QStringLiteral("123,81"))) << t.toStdString();
        }
    }
}

// The receipt's line and corner bytes come out as box characters on the page, and survive a
// spooled PDF: pdftotext reads them back.
TEST_P(ReemisionTexto, BoxCharactersOnThePage)
{
    const QByteArray caja = sp(6) + "\xda" + QByteArray(3, '\xc4') + "\xbf" + "\xc0\xd9";
    printing::CargaImpresora(1, QStringLiteral("Tickets;USB01"));
    EXPECT_EQ(TextoPagina(S1 + caja + "ok" + '\0', QStringLiteral("CP850")),
        QStringLiteral("      ┌───┐└┘ok"));

    auto abierta
        = printing::AbreImpresoraPagina(QStringLiteral("Tickets;USB01"), QStringLiteral("caja"));
    ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
    printing::DispositivoPagina &d = **abierta;
    d.setFuente({ QStringLiteral("DejaVu Sans"), 12 });
    printing::ImprimeTexto(
        d, TextoPagina(caja, QStringLiteral("CP850")), QStringLiteral("I"), 0, true);
    ASSERT_TRUE(printing::FinDocumento(d).ok());
    const QStringList pdfs = QDir(cola()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(textoPdf(QDir(cola()).filePath(pdfs.first())).contains(QStringLiteral("┌───┐└┘")));
}

KUZ_INSTANTIATE_DB_TEST(ReemisionTexto);

// The routines through the reprint table, onto the spooled printer: the history copy by
// department, dates and kind, the page flag it leaves, the copies of a VAT-added cash slot and
// the screen; today's copy from Tira until the Z moves the ticket.
class ReemisionTextoRutinas : public ReemisionTexto
{
protected:
    void SetUp() override
    {
        ReemisionTexto::SetUp();
        if (IsSkipped())
            return;
        registraReemision();
        sel.cFecha = QDate(2026, 12, 1);
        sel.cFechaFin = QDate(2026, 12, 31);
    }
    // The document of Tira moved to the history on the business date 18-12-2026, as a Z does.
    void alHistorico()
    {
        const QString columnas = QStringLiteral(
            "Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, \"Desc\", Unidades, "
            "Importe, N_Tiquet, Albaran, Camarero, Fecha, Hora, Dto, DtoClub, Tips, "
            "Fk_IdCliente, Fp0, Imp0, Imp0Iva, Imp1, Imp2, Imp3, Imp4, Hab0, Nom0, Edo, "
            "Atributo, Nombre, Habitacion");
        auto r = db().exec(QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel, Z) SELECT %1, ?, 1 "
                                          "FROM Tira")
                               .arg(columnas),
            { QDate(2026, 12, 18) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        sql(QStringLiteral("DELETE FROM Tira;"));
    }
    ResultadoReemision llama(const QString &rutina, int numero, int dpto = 0)
    {
        PeticionReemision p;
        p.tiquet = numero;
        p.departamento = dpto;
        p.seleccion = sel;
        return llamaRutinaReemision(rutina, nullptr, p);
    }
    QStringList pdfs() const
    {
        return QDir(cola()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    }

    SeleccionAnalisis sel;
};

TEST_P(ReemisionTextoRutinas, HistoryCopy)
{
    struct Caso
    {
        const char *nombre;
        const char *cCodDpto; // the window's department
        int dpto; // the caller's
        const char *tipo; // CmbTipo
        QDate desde; // the window's first date
        const char *cImp;
        const char *laserDpto; // Departamentos.TieneImpLaser of department 2
        int trabajos; // raw jobs spooled
        int paginas; // PDFs spooled
        const char *dialogo; // the notice shown, if any
        std::optional<QString> escrito; // what goes into cCodDpto
    };
    const Caso casos[] = {
        { "the caller's department for a ticket, written back", "", 2, "Tickets",
            QDate(2026, 12, 1), "", "0", 3, 0, nullptr, QStringLiteral("2") },
        { "the window's department, a printer string", "2", 9, "Tickets", QDate(2026, 12, 1),
            "Tickets;USB01", "0", 3, 0, nullptr, std::nullopt },
        { "a ticket outside the window's dates", "2", 0, "Tickets", QDate(2026, 12, 19), "", "0", 0,
            0, "KUZ: No existe ese Tiquet", std::nullopt },
        { "a delivery note on any date", "2", 0, "Albaranes", QDate(2026, 12, 19), "", "0", 3, 0,
            nullptr, std::nullopt },
        { "a delivery note takes no caller's department", "", 2, "Albaranes", QDate(2026, 12, 1),
            "", "0", 0, 0, "KUZ: Debes seleccionar un Departamento", std::nullopt },
        { "no department at all", "", 0, "Tickets", QDate(2026, 12, 1), "", "0", 0, 0,
            "KUZ: Debes seleccionar un Departamento", std::nullopt },
        { "the department's page printer", "2", 0, "Tickets", QDate(2026, 12, 1), "", "1", 0, 1,
            nullptr, std::nullopt },
        { "the screen's viewer, no printer", "2", 0, "Tickets", QDate(2026, 12, 1),
            "<< Por Pantalla >>", "0", 0, 0, "VisorListado", std::nullopt },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ;"));
        QDir(cola()).removeRecursively();
        dialogos.clear();
        // Delivery note 4711 and ticket 4711 are one document here.
        documento(2, 4711, 4711, { { "Menú", 2, "10.00" } }, { { 1, "20.00", "22.00" } });
        sql(QStringLiteral("UPDATE Tira SET Hora = '13:05:00';"));
        alHistorico();
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 2;")
                .arg(QLatin1String(c.laserDpto)));
        sel.cCodDpto = QString::fromLatin1(c.cCodDpto);
        sel.CmbTipo = QString::fromLatin1(c.tipo);
        sel.cFecha = c.desde;
        sel.cImp = QString::fromLatin1(c.cImp);
        const ResultadoReemision r = llama(kReemiteTiquet, 4711, c.dpto);
        EXPECT_EQ(r.cambios.cCodDpto, c.escrito);
        const QList<QByteArray> t = trabajos();
        EXPECT_EQ(t.size(), c.trabajos);
        EXPECT_EQ(pdfs().size(), c.paginas);
        if (!pdfs().isEmpty()) {
            const QString pagina = textoPdf(QDir(cola()).filePath(pdfs().first()));
            for (const char *t : { "====COPIA====", "Tiquet: 4711", "GRACIAS POR SU VISITA" })
                EXPECT_TRUE(pagina.contains(QLatin1String(t))) << t << "\n" << pagina.toStdString();
        }
        if (c.dialogo)
            EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.dialogo) });
        else
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        for (const QByteArray &job : t) {
            EXPECT_TRUE(job.startsWith(kCabecera)) << job.toStdString();
            EXPECT_TRUE(job.contains(sp(20) + "Total Eur.:" + der("22,00", 21)));
        }
        // The page flag stays as the department left it.
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.laserDpto));
    }
}

// The page flag each copy leaves for every later print: the history copy takes the stored one
// with lImpresoraPred, else the department's when it was "0", and keeps one that was not "0";
// today's copy always takes the department's.
TEST_P(ReemisionTextoRutinas, ThePageFlagEachCopyLeaves)
{
    terminal::cIDKuz = QStringLiteral("CAJA1");
    sql(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('CAJA1', "
                       "'lLaser', '0');"));
    struct Caso
    {
        const char *nombre;
        const QString &rutina;
        const char *predeterminada; // lImpresoraPred
        const char *antes; // lLaser before the call
        const char *dpto; // the department's TieneImpLaser
        const char *despues;
    };
    const Caso casos[] = {
        { "history, text terminal, page department", kReemiteTiquet, "0", "0", "1", "1" },
        { "history, page terminal, text department", kReemiteTiquet, "0", "1", "0", "1" },
        { "history, default printer: the stored flag", kReemiteTiquet, "1", "1", "1", "0" },
        { "today, page terminal, text department", kReemiteTiquetX, "0", "1", "0", "0" },
        { "today, default printer: still the department's", kReemiteTiquetX, "1", "0", "1", "1" },
    };
    sel.cCodDpto = QStringLiteral("2");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 2;")
                .arg(QLatin1String(c.dpto)));
        Param.lImpresoraPred = QString::fromLatin1(c.predeterminada);
        Param.lLaser = QString::fromLatin1(c.antes);
        llama(c.rutina, 4711);
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.despues));
    }
    terminal::cIDKuz.clear();
}

// Today's copy: a ticket of Tira reprints with the copy mark; once the Z has moved it the same
// number is no longer there; without a department nothing is read.
TEST_P(ReemisionTextoRutinas, TodaysCopyUntilTheZ)
{
    documento(1, 4711, 0, { { "Menú", 2, "11.00" } }, { { 1, "20.00", "22.00" } });
    sel.cCodDpto = QStringLiteral("1");
    sel.cFecha = QDate(2020, 1, 1); // no date plays a part
    sel.cFechaFin = sel.cFecha;
    sel.CmbTipo = QStringLiteral("Albaranes");
    llama(kReemiteTiquetX, 4711);
    const QList<QByteArray> t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t.first().contains(kCopia));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();

    alHistorico();
    llama(kReemiteTiquetX, 4711);
    EXPECT_EQ(trabajos().size(), 1);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("KUZ: No existe ese Tiquet") });

    dialogos.clear();
    sel.cCodDpto.clear();
    llama(kReemiteTiquetX, 4711);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("KUZ: Debes seleccionar un Departamento") });
}

KUZ_INSTANTIATE_DB_TEST(ReemisionTextoRutinas);

} // namespace reemision_texto_tests
