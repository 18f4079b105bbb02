// The UTF-8 closing listing: its text line by line, and MiArchivoUTF8 as a closing run leaves
// it in the program's folder, read back as bytes.
#include "closing/ImpresionListadoCierre.h"
#include "closing/ListadoCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/SitioCierre.h"
#include "platform/printing/RawPrinter.h"
#include "support/FicheroLeido.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "support/LimiteTamano.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;

namespace {

using test::eur;

QString u(const char *t)
{
    return QString::fromUtf8(t);
}

class ListadoUTF8Test : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        d.departamento = 1;
        d.formas = { { 1, 0, u("Efectivo") }, { 5, 3, u("Invitación") } };
        IniciaTotalesCierre(t, d);
        t.totalFormaPago[0][0] = t.totalFormaPago[3][0] = eur("10");
        t.totalFormaPago[1][1] = t.totalFormaPago[3][1] = eur("50");
        t.comensales = { 2, 0, 0, 2 };
        t.fechaDesde[0] = t.fechaHasta[0] = QDate(2026, 12, 18);
        t.tiquetDesde[0] = t.tiquetHasta[0] = 7;
        t.tiquetsHora[13] = 1;
        datos.departamento = 1;
        datos.nombreDpto = u("Restaurante");
        datos.camarero = u("1");
        datos.fecha = QDate(2026, 12, 17);
        datos.abonos = { eur("987.65"), eur("-3"), Importe() };
        datos.tips = { { u("Visa"), eur("1.50") } };
    }
    void TearDown() override
    {
        Param.lZelt = QStringLiteral("0");
        Param.lLaser = QStringLiteral("0");
        Param.lImprimeCierreUTF8 = 0;
        QFile::remove(rutaListadoUTF8());
        SitioCierre::TearDown();
    }
    QStringList lineas() { return textoListado(datos, t, d).split(QStringLiteral("\r\n")); }

    DatosDpto d;
    TotalesCierre t;
    DatosListado datos;
};
KUZ_INSTANTIATE_DB_TEST(ListadoUTF8Test);

// The whole listing: header without X or Z line, each rule followed by an empty line, the OEM
// rows with their printer bytes and NUL, the invitation left out of "Totales  ", the morning
// credit notes whole (their field of 5 widened out of the blanks), the hours and the tips.
TEST_P(ListadoUTF8Test, TheListingFollowsItsLayoutLineByLine)
{
    const QString simple(56, QChar(0xC4)), doble(56, QChar(0xCD)), r15(15, QChar(0xC4));
    const QString pad(12, u' ');
    const QString nul(1, QChar(0));
    QStringList esperado = { u("Listado Cierre KUZ"), doble, {}, u("Departamento: Restaurante"),
        u("Camarero    : 1"), u("Fecha Hotel : 17/12/2026"), u("Fecha       : 18/12/2026"),
        u("Hora        : 23:15:30"), doble, {}, {},
        u("Concepto       Mañana     Tarde     Noche          Total"), doble, {},
        u("De fecha     18/12/26         -         -"),
        u("A  fecha     18/12/26         -         -"),
        u("De tiquet           7         0         0"),
        u("A  tiquet           7         0         0"), simple, {},
        u("Efectivo        10,00      0,00      0,00       10,00") + nul,
        u("Invitaci¢        0,00     50,00      0,00       50,00") + nul, simple, {},
        u("Totales         10,00      0,00      0,00       10,00"), simple, {},
        u("Pax                 2         0         0           2"), {},
        u("Comida           0,00      0,00      0,00        0,00"),
        u("Bebida           0,00      0,00      0,00        0,00"),
        u("Otros            0,00      0,00      0,00        0,00"),
        u("Total Abonos    987,65     -3,00      0,00     984,65"), {}, simple, {} };
    for (int i = 0; i < 8; ++i) {
        auto campo = [&](int h) {
            return QStringLiteral("%1-%2")
                .arg(h, 2, 10, QLatin1Char('0'))
                .arg(h + 1, 2, 10, QLatin1Char('0'));
        };
        auto n = [&](int h) { return QString::number(t.tiquetsHora[size_t(h)]).rightJustified(7); };
        esperado << campo(i) + u(":   ") + n(i) + u("   ") + campo(i + 8) + u(":    ") + n(i + 8)
                + u("   ") + campo(i + 16) + u(":    ") + n(i + 16);
    }
    esperado << doble << QString() << QString() << pad + u("Tips     ")
             << pad + QString(9, QChar(0xC4)) << QString()
             << pad + u("Forma Pago              Importe") << pad + r15 + u' ' + r15
             << pad + u("Visa                       1,50") << pad + r15 + u' ' + r15
             << pad + u("          Total            1,50") << QString(28, u' ') + r15 << QString();
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), esperado.size()) << l.join(u'\n').toStdString();
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << "line " << i;
    EXPECT_TRUE(l.contains(u("05-06:         0   13-14:          1   21-22:          0")));
}

// lZelt: the cash row is "Efec-Tips Ta" with the card tips deducted, the other rows end with a
// blank after their NUL, and "Totales  " deducts the tips; a page-printer department ends with
// the credit notes.
TEST_P(ListadoUTF8Test, ZeltAndThePagePrinterChangeTheRows)
{
    Param.lZelt = QStringLiteral("1");
    datos.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
    const QStringList l = lineas();
    const int desde = int(l.indexOf(u("A  tiquet           7         0         0"))) + 3;
    ASSERT_GT(desde, 2);
    EXPECT_EQ(l[desde], u("Efec-Tips Ta     9,00     -0,50     -2,00        6,50") + QChar(0));
    EXPECT_EQ(
        l[desde + 1], u("Invitaci¢        0,00     50,00      0,00       50,00") + QChar(0) + u' ');
    EXPECT_EQ(l[desde + 4], u("Totales          9,00     -0,50     -2,00        6,50"));

    datos.pagina = true;
    const QStringList p = lineas();
    EXPECT_EQ(p[p.size() - 2], u("Total Abonos    987,65     -3,00      0,00     984,65"));
    EXPECT_EQ(p.back(), QString());
}

// A Z of the last department writes MiArchivoUTF8 (no byte-order mark, the rules as C3 8D),
// shows a copy, moves the lines and sends the file; the next listing matches the credit notes
// and tips of the day the Z closed. A file that cannot be written is told, nothing is sent and
// the Z does not run.
TEST_P(ListadoUTF8Test, AZWritesTheFileShowsItSendsItAndMatchesTheClosedDay)
{
    Param.lImprimeCierreUTF8 = 1;
    sql(QStringLiteral(
        "DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, "
        "Importe, FormadePago, Turno, Fecha, IDKUZ, Fp0, Imp0, Tips, FpTips, TicketAbona) VALUES "
        "(1, 7, 1, 1, 10, 1, 'Mañana', '2026-12-18', '1', 2, 10, 1.5, 0, 0),"
        "(1, 8, 1, -1, 4, 1, 'Tarde', '2026-12-18', '1', 1, -4, 0, -1, 3)"));
    cFrontPara.clear();
    Param.lFechaHotNo = QStringLiteral("1");
    PeticionCierre p = peticion(true);
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), 2);
    ASSERT_EQ(mostrados.size(), 0);
    const auto trabajos
        = test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    ASSERT_EQ(trabajos.size(), 1) << vistos.join(u'\n').toStdString();
    const QByteArray inicio = QByteArray("Listado Cierre KUZ\r\n")
        + QByteArray(56, 'x').replace("x", "\xC3\x8D") + "\r\n\r\nDepartamento: ";
    EXPECT_EQ(trabajos[0].left(inicio.size()).toHex(' '), inicio.toHex(' '));
    EXPECT_FALSE(QFile::exists(rutaListadoUTF8())) << "sent and deleted";

    // An X on the screen after it: the day the Z closed, its credit note and its tips.
    p = peticion(false);
    p.destino = kPorPantalla;
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    ASSERT_EQ(mostrados.size(), 1);
    QFile f(rutaListadoUTF8());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(u("Total Abonos     0,00     -4,00      0,00       -4,00")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(u("            Visa                       1,50")));
    // The waiter by name, as the receipt form prints it.
    EXPECT_TRUE(texto.contains(u("\r\nCamarero    : Administrador\r\n"))) << texto.toStdString();
    f.close();

    // The program's folder cannot take the file.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, Importe, "
                       "FormadePago, Turno, IDKUZ) VALUES (1, 9, 1, 1, 2, 1, 'Noche', '1')"));
    const QString programa = cRutaPrograma;
    cRutaPrograma = carpeta.path() + QStringLiteral("/no/existe/");
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    cRutaPrograma = programa;
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos[0].startsWith(
        u("Error de impresión: No se puede escribir el listado MiArchivoUTF8: ")))
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 9")), 1);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 1);
    Param.lFechaHotNo = QStringLiteral("0");
}

// MiArchivoUTF8 is written whole or not at all: with the byte-order mark when asked, and a
// write that fails midway leaves the listing before it as it was.
TEST_P(ListadoUTF8Test, TheFileIsWrittenWholeOrNotAtAll)
{
    const QString ruta = rutaListadoUTF8();
    ASSERT_TRUE(escribeListadoUTF8(u("Listado Cierre KUZ\r\n"), true).ok());
    EXPECT_EQ(test::leeFichero(ruta), QByteArray("\xEF\xBB\xBFListado Cierre KUZ\r\n"));
    ASSERT_TRUE(escribeListadoUTF8(u("Mañana\r\n"), false).ok());
    const QByteArray antes("Ma\xC3\xB1"
                           "ana\r\n");
    EXPECT_EQ(test::leeFichero(ruta), antes);
    platform::Status st;
    {
        test::LimiteTamano limite(64);
        ASSERT_TRUE(limite.ok());
        st = escribeListadoUTF8(QString(4000, u'x'), true);
    }
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(u("No se puede escribir el listado MiArchivoUTF8: ")))
        << st.error().toStdString();
    EXPECT_EQ(test::leeFichero(ruta), antes);
}

// The UTF-8 listing of a past closing: the file starts with the byte-order mark and the
// delivery-note ranges follow "No incluir Albaran"; the screen shows it, a printer takes it (and
// lTest shows it too), and the department's page printer (lLaser as the run sets it for a
// printer) leaves out the hours.
TEST_P(ListadoUTF8Test, APastClosingIsWrittenWithTheMarkThenShownOrSent)
{
    const QByteArray inicio = QByteArray("\xEF\xBB\xBFListado Cierre KUZ\r\n")
        + QByteArray(56, 'x').replace("x", "\xC3\x8D") + "\r\n\r\nDepartamento: Restaurante\r\n"
        + "Camarero    : 04\r\n";
    struct Caso
    {
        const char *destino;
        const char *lTest;
        int laserDpto;
        bool sinAlbaran;
        bool mostrado, enviado, horas;
    } casos[] = {
        { "<< Por Pantalla >>", "0", 1, false, true, false, true },
        { "Impresora Tickets", "0", 0, true, false, true, true },
        { "Impresora Tickets;LPT1", "1", 0, false, true, true, true },
        { "Impresora Tickets", "0", 1, false, false, true, false },
    };
    Param.PreFacturaTexto = QStringLiteral("1");
    datos.camarero = u("04");
    const QString cola = carpeta.path() + QStringLiteral("/Impresora Tickets");
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.destino) + " lTest " + c.lTest);
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1")
                .arg(c.laserDpto));
        Param.lLaser = QStringLiteral("0");
        Param.lTest = QString::fromUtf8(c.lTest);
        mostrados.clear();
        datos.sinAlbaran = c.sinAlbaran;
        PeticionListadoCierre p;
        p.destino = u(c.destino);
        ASSERT_TRUE(laserListado(p, 1).ok());
        auto r = ImprimeCierreUTF8(datos, t, d, p.destino, entorno.avisos);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(*r);
        const auto trabajos = test::trabajosEnCola(cola);
        QDir(cola).removeRecursively();
        ASSERT_EQ(mostrados.size(), c.mostrado ? 1 : 0);
        ASSERT_EQ(trabajos.size(), c.enviado ? 1 : 0);
        const QByteArray bytes = c.enviado ? trabajos[0] : test::leeFichero(mostrados[0]);
        EXPECT_EQ(bytes.left(inicio.size()).toHex(' '), inicio.toHex(' '));
        EXPECT_EQ(bytes.contains("De Albaran  "), !c.sinAlbaran);
        EXPECT_EQ(bytes.contains("13-14:"), c.horas);
        EXPECT_EQ(Param.lLaser, c.destino[0] == '<' ? u("0") : QString::number(c.laserDpto));
        EXPECT_EQ(QFile::exists(rutaListadoUTF8()), !c.enviado) << "a sent file is deleted";
    }
    Param.lTest = QStringLiteral("0");
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();

    // A printer not ready: asked after every failure, Aceptar twice then Cancelar; the file
    // stays.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("tcp://127.0.0.1:1") } });
    int preguntas = 0;
    entorno.avisos.pregunta = [&](const QString &, const QString &) { return ++preguntas < 3; };
    auto r = ImprimeCierreUTF8(datos, t, d, u("Impresora Tickets"), entorno.avisos);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(preguntas, 3);
    EXPECT_TRUE(QFile::exists(rutaListadoUTF8()));

    // The file cannot be written: told, nothing shown or sent.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    mostrados.clear();
    const QString programa = cRutaPrograma;
    cRutaPrograma = carpeta.path() + QStringLiteral("/no/existe/");
    for (const char *destino : { "<< Por Pantalla >>", "Impresora Tickets" }) {
        vistos.clear();
        r = ImprimeCierreUTF8(datos, t, d, u(destino), entorno.avisos);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_FALSE(*r);
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_TRUE(vistos[0].startsWith(
            u("Error de impresión: No se puede escribir el listado MiArchivoUTF8: ")))
            << vistos[0].toStdString();
    }
    cRutaPrograma = programa;
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_TRUE(test::trabajosEnCola(cola).isEmpty());
}

// A past closing of the 7th and 8th: the header's waiter as typed and today as the hotel date
// (lFechaHotNo), no delivery-note ranges with "No incluir Albaran", and the credit notes, tips
// and card tips of both days (not the 9th, not the bar's), the card tips off the cash row and
// the totals.
TEST_P(ListadoUTF8Test, APastClosingListsTheCreditNotesAndTipsOfItsWholeRange)
{
    const QDate d7(2025, 3, 7), d8(2025, 3, 8), d9(2025, 3, 9);
    auto abono = [&](int dpto, int tiquet, QDate dia, const char *importe, const char *turno,
                     const char *tips) {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = l.codigo = 1;
        l.nTiquet = tiquet;
        l.fecha = l.fechaHotel = dia;
        l.importe = QString::fromLatin1(importe);
        l.turno = u(turno);
        l.pagos = { { 2, QString::fromLatin1(importe) } };
        l.tips = QString::fromLatin1(tips);
        test::HistoriaVentas(db()).cerrada(l);
    };
    abono(1, 20, d7, "-3.00", "Tarde", "0.10");
    abono(1, 21, d8, "-4.50", "Tarde", "0.20");
    abono(1, 22, d9, "-9.00", "Tarde", "0.40");
    abono(2, 30, d7, "-5.00", "Mañana", "0.80");
    sql(QStringLiteral("UPDATE TiraZ SET TicketAbona = 1, FpTips = 0"));

    auto dpto = leeDatosDpto(db(), 1);
    ASSERT_TRUE(dpto.ok()) << dpto.error().toStdString();
    TotalesCierre totales;
    IniciaTotalesCierre(totales, *dpto);
    totales.totalFormaPago[1][0] = totales.totalFormaPago[3][0] = eur("10");
    Param.lZelt = QStringLiteral("1");
    Param.lFechaHotNo = QStringLiteral("1");
    Param.PreFacturaTexto = QStringLiteral("1");
    PeticionListadoCierre p;
    p.desde = d7;
    p.hasta = d8;
    p.camarero = u("04");
    p.sinAlbaran = true;
    auto r = ImprimeCierreUTF8(db(), p, *dpto, totales, entorno.avisos);
    Param.lFechaHotNo = QStringLiteral("0");
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(mostrados.size(), 1);
    const QStringList l = QString::fromUtf8(test::leeFichero(mostrados[0])).split(u("\r\n"));
    for (const QString &linea : { u("Departamento: Restaurante"), u("Camarero    : Lucía Gómez"),
             u("Fecha Hotel : 18/12/2026"),
             u("Efec-Tips Ta     0,00      9,70      0,00        9,70") + QChar(0),
             u("Totales          0,00      9,70      0,00        9,70"),
             u("Total Abonos     0,00     -7,50      0,00       -7,50"),
             u("            Visa                       0,30") })
        EXPECT_TRUE(l.contains(linea)) << linea.toStdString() << "\n"
                                       << l.join(u'\n').toStdString();
    EXPECT_FALSE(l.join(u'\n').contains(u("Albaran")));
}

// A department gone from Departamentos with nothing in the range: an empty name, zero credit
// notes, and the text ends with the hour table (no tips block).
TEST_P(ListadoUTF8Test, AGoneDepartmentWithoutRowsListsZerosAndNoTips)
{
    DatosDpto gone;
    gone.departamento = 99;
    PeticionListadoCierre p;
    p.desde = p.hasta = QDate(2025, 3, 7);
    p.camarero = u("04");
    auto r = leeDatosListadoCierre(db(), p, gone);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->nombreDpto, QString());
    EXPECT_EQ(r->abonos, (std::array<Importe, 3> {}));
    EXPECT_TRUE(r->tips.empty());
    TotalesCierre vacio;
    const QStringList l = textoListado(*r, vacio, gone).split(u("\r\n"));
    EXPECT_TRUE(l.contains(u("Departamento: ")));
    EXPECT_TRUE(l.contains(u("Total Abonos     0,00      0,00      0,00        0,00")));
    // The rule, its empty line, one more, and what follows the last CR LF.
    ASSERT_GE(l.size(), 5);
    EXPECT_EQ(l.mid(l.size() - 5),
        QStringList({ u("07-08:         0   15-16:          0   23-24:          0"),
            QString(56, QChar(0xCD)), QString(), QString(), QString() }));
}

} // namespace
