// The closing report on a page printer, drawn on the recording page device, and where the
// report of a department goes: the print-destination dialog, the department's printer or the
// program's current printer.
#include "closing/BloquesTodosDptos.h"
#include "closing/ImpresionListadoCierre.h"
#include "closing/InformePagina.h"
#include "closing/LineasInforme.h"
#include "closing/ListadoCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/SitioCierre.h"
#include "closing/TiquetNuevoCierre.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/RegistroPagina.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;
using printing::RegistroPagina;

namespace {

using test::eur;

// The sheet as lines: the texts of one height joined as "x:text" pieces, a rule as "--".
QStringList hoja(const RegistroPagina &r)
{
    struct Pieza
    {
        double y, x;
        QString texto;
        bool regla;
    };
    std::vector<Pieza> piezas;
    for (const auto &t : r.textos())
        piezas.push_back({ t.y, t.x, QStringLiteral("%1:%2").arg(t.x).arg(t.texto), false });
    for (const auto &g : r.reglas())
        piezas.push_back({ g.y1, g.x1, QStringLiteral("--"), true });
    std::stable_sort(piezas.begin(), piezas.end(),
        [](const Pieza &a, const Pieza &b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    QStringList lineas;
    double y = -1;
    for (const Pieza &p : piezas) {
        if (!p.regla && p.y == y && !lineas.isEmpty()) {
            lineas.back() += QStringLiteral(" | ") + p.texto;
            continue;
        }
        lineas << p.texto;
        y = p.regla ? -1 : p.y;
    }
    return lineas;
}

class InformePaginaTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        d.departamento = 1;
        d.formas = { { 1, 0, QStringLiteral("Efectivo") },
            { 2, 1, QStringLiteral("Visa Oro Plus") }, { 5, 3, QStringLiteral("Invitación") } };
        IniciaTotalesCierre(t, d);
        t.totalFormaPago[0][0] = eur("10");
        t.totalFormaPago[3][0] = eur("10");
        t.totalFormaPago[2][1] = eur("20.5");
        t.totalFormaPago[3][1] = eur("20.5");
        t.totalFormaPago[1][2] = eur("7");
        t.totalFormaPago[3][2] = eur("7");
        t.comensales = { 1234, 0, 2, 1236 };
        t.fechaDesde[0] = t.fechaHasta[0] = QDate(2026, 12, 18);
        t.tiquetDesde[0] = 7;
        t.tiquetHasta[0] = 9;
        t.tiquetsHora[9] = 2;
        datos.departamento = 1;
        datos.nombreDpto = QStringLiteral("Restaurante");
        datos.nombreCamarero = QStringLiteral("Ana");
        datos.fecha = QDate(2026, 12, 17);
        datos.tiquetsFormaPago = { 1234, 4, 1 };
        datos.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
        datos.abonos = { eur("-45.50"), Importe(), Importe() };
        datos.mesasPendientes = 123;
        datos.operaciones = { 5, 6, 7, 8 };
    }
    void TearDown() override
    {
        Param.lZelt = QStringLiteral("0");
        Param.lLaser = QStringLiteral("0");
        Param.lPideopcionImpresoraCierre = QStringLiteral("0");
        Param.lImpresoraPred = QStringLiteral("0");
        SitioCierre::TearDown();
    }
    // A Z's page down to the rule after its totals.
    static QStringList cabeceraZ()
    {
        return { "0:Listado Z", "--", "0:Departamento: Restaurante",
            "0:              (CON BORRADO)", "0:Camarero    : Ana", "0:Fecha Hotel : 17/12/2026",
            "0:Fecha       : 18/12/2026", "--",
            "0:Concepto         Mañana       Tarde       Noche       Total  Nº", "--",
            "0:De fecha  | 3:18/12/26 | 5:- | 7:-", "0:A fecha  | 3:18/12/26 | 5:- | 7:-",
            "0:De tiquet  | 3:7 | 5:0 | 7:0", "0:A  tiquet  | 3:9 | 5:0 | 7:0", "--",
            "0:Efectivo | 3:10,00 | 4.5:0,00 | 6:0,00 | 7.5:10,00 | 9:1.234",
            "0:Visa Oro Plus | 3:0,00 | 4.5:0,00 | 6:20,50 | 7.5:20,50 | 9:4",
            "0:Invitación | 3:0,00 | 4.5:7,00 | 6:0,00 | 7.5:7,00 | 9:1", "--",
            "0:Totales   | 3:10,00 | 4.5:0,00 | 6:20,50 | 7.5:30,50", "--" };
    }
    QStringList dibuja(const PeticionCierre &p)
    {
        RegistroPagina r;
        const platform::Status st = dibujaInforme(r, p, datos, t, d);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return hoja(r);
    }

    DatosDpto d;
    TotalesCierre t;
    DatosInforme datos;
};
KUZ_INSTANTIATE_DB_TEST(InformePaginaTest);

// The summed report on the page: its department named as the last department's, its totals
// twice between the rules, then its own blocks: covers and euro shares with the credit notes,
// the open tables between rules and the hours (no tips, no cash of the day read).
TEST_P(InformePaginaTest, TodosDptosThePageRepeatsTheTotalsThenItsBlocks)
{
    PeticionCierre p;
    p.z = true;
    DatosBloquesTodosDptos bloques;
    datos.todosDptos = &bloques;
    const QStringList l = dibuja(p);
    QStringList esperado = cabeceraZ()
        + QStringList { "0:Totales   | 3:10,00 | 4.5:0,00 | 6:20,50 | 7.5:30,50", "--",
              "0:Pax       | 3:1.234 | 4.5:0 | 6:2 | 7.5:1.236" };
    for (const char *parte : { "Comida    ", "Bebida    ", "Otros     ", "Total Abonos " })
        esperado << QStringLiteral("0:") + QString::fromUtf8(parte)
                + "| 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00";
    esperado << "--"
             << "0:Mesas Abiertas Pendientes:  | 6:0"
             << "--";
    for (int i = 0; i < 8; ++i)
        esperado << QStringLiteral("0:%1: | 2:0 | 4.5:%2: | 6:%3 | 7.5:%4: | 9:0")
                        .arg(lineas::etiquetaHora(i), lineas::etiquetaHora(i + 8))
                        .arg(i == 1 ? 2 : 0)
                        .arg(lineas::etiquetaHora(i + 16));
    esperado << "--";
    EXPECT_EQ(l, esperado) << l.join(u'\n').toStdString();
}

// The page report of a Z: the header with today's date, the ranges by shift, the forms in
// full with their whole document counts, the totals between one rule and two, the credit
// notes uncut, the open tables between rules and no cancellation counts.
TEST_P(InformePaginaTest, ThePageReportPlacesEveryFieldAtItsColumn)
{
    PeticionCierre p;
    p.z = true;
    const QStringList l = dibuja(p);
    const QStringList esperado = cabeceraZ()
        + QStringList { "--", "0:Pax       | 3:1.234 | 4.5:0 | 6:2 | 7.5:1.236",
              "0:Comida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
              "0:Bebida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
              "0:Otros     | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
              "0:Total Abonos | 3:-45,50 | 4.5:0,00 | 6:0,00 | 7.5:-45,50", "--",
              "0:Mesas Abiertas Pendientes:  | 6:123", "--" };
    ASSERT_GE(l.size(), esperado.size() + 9) << l.join(u'\n').toStdString();
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << "line " << i;
    EXPECT_EQ(
        l[esperado.size()], QStringLiteral("0:00-01: | 2:0 | 4.5:08-09: | 6:0 | 7.5:16-17: | 9:0"));
    EXPECT_EQ(l[esperado.size() + 1],
        QStringLiteral("0:01-02: | 2:0 | 4.5:09-10: | 6:2 | 7.5:17-18: | 9:0"));
    EXPECT_EQ(l[esperado.size() + 8], QStringLiteral("--"));
    EXPECT_EQ(l.size(), esperado.size() + 9) << "no tips, no donations";

    // An X says so; the rest of the header is the same.
    p.z = false;
    EXPECT_EQ(dibuja(p)[3], QStringLiteral("0:              (SIN BORRADO)"));
}

// With lZelt the forms are the text rows whole at 3 (the cash row deducting the card tips) and
// "Totales  " deducts them too; tips, the cash of the day and the donations close the sheet.
TEST_P(InformePaginaTest, WithZeltTheRowsAreTheTextRowsAndTipsAndDonationsEndIt)
{
    Param.lZelt = QStringLiteral("1");
    datos.tips = { { QStringLiteral("Visa"), { eur("1.50"), Importe(), Importe() }, eur("1.50") },
        { QStringLiteral("Habitación"), { Importe(), Importe(), eur("2") }, eur("2") } };
    datos.donativos = eur("5");
    datos.caja = CajaDia { { { QStringLiteral("Efectivo"), eur("0.10") } }, eur("0.10") };
    const QStringList l = dibuja(PeticionCierre());
    const int desde = int(l.indexOf(QStringLiteral("0:A  tiquet  | 3:9 | 5:0 | 7:0"))) + 2;
    ASSERT_GT(desde, 1) << l.join(u'\n').toStdString();
    EXPECT_EQ(l.mid(desde, 5),
        QStringList({ "3:Efec-Tips Tarj     9,00     -0,50     -2,00        6,50",
            "3:Visa Oro         0,00      0,00     20,50       20,50 4 ",
            "3:Invitació        0,00      7,00      0,00        7,00 1 ", "--",
            "0:Totales   | 3:9,00 | 4.5:-0,50 | 6:18,50 | 7.5:27,00" }));
    const QStringList cola = l.mid(l.size() - 17);
    EXPECT_EQ(cola,
        QStringList({ "0:Tips     ", "--", "0:Forma Pago              Importe", "--",
            "0:Visa                       1,50", "0:Habitación                 2,00", "--",
            "0:          Total            3,50", "0:Caja del Dia",
            "0:Forma Pago              Importe", "--", "0:Efectivo                   0,10", "--",
            "0:Total:                     0,10", "--", "0:Total Donativos:5,00", "--" }));
}

// Where the report goes: the destination dialog's choice (its empty answer falling back to the
// department's first printer) or, with lImpresoraPred, the program's current printer.
TEST_P(InformePaginaTest, TheReportGoesToTheChosenPrinter)
{
    struct Caso
    {
        const char *nombre;
        const char *pide, *pred;
        QString respuesta;
        QString cola;
        int preguntas;
    };
    const Caso casos[] = {
        { "department printer", "0", "0", {}, QStringLiteral("Impresora Tickets"), 0 },
        { "dialog's choice", "1", "0", QStringLiteral("Impresora Barra"),
            QStringLiteral("Impresora Barra"), 1 },
        { "dialog left empty", "1", "0", {}, QStringLiteral("Impresora Tickets"), 1 },
        { "current printer", "0", "1", {}, QStringLiteral("Impresora Cocina"), 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::cuentasEnCarpeta(carpeta.path());
        ASSERT_TRUE(platform::RawPrinter::shared().setDefault(QStringLiteral("Impresora Cocina")));
        Param.lPideopcionImpresoraCierre = QString::fromUtf8(c.pide);
        Param.lImpresoraPred = QString::fromUtf8(c.pred);
        int preguntas = 0;
        entorno.avisos.eligeImpresora = [&] {
            ++preguntas;
            Param.lLaser = QStringLiteral("0");
            return c.respuesta;
        };
        EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
        EXPECT_EQ(preguntas, c.preguntas);
        for (const QString &cola : { QStringLiteral("Impresora Tickets"),
                 QStringLiteral("Impresora Barra"), QStringLiteral("Impresora Cocina") }) {
            const auto trabajos = test::trabajosEnCola(carpeta.path() + u'/' + cola);
            EXPECT_EQ(trabajos.size(), cola == c.cola ? 1 : 0) << cola.toStdString();
            QDir(carpeta.path() + u'/' + cola).removeRecursively();
        }
    }
}

// The new-format ticket: an X opens with its title, a Z with the rule; the forms cut to 12 at
// the narrow columns with their counts, the invitation out of "Totales  ", the credit notes of
// the closed day as one text (the morning whole, past its 5), the open tables between their rules,
// the hours at 0 to 5 cm and the tips.
TEST_P(InformePaginaTest, TheNewFormatTicketPlacesItsNarrowColumns)
{
    DatosListado l;
    l.nombreDpto = QStringLiteral("Restaurante");
    l.camarero = QStringLiteral("1");
    l.fecha = QDate(2026, 12, 17);
    l.abonos = { eur("987.65"), eur("-3"), Importe() };
    l.tiquetsFormaPago = { 1234, 4, 1 };
    l.mesasPendientes = 2;
    l.tips = { { QStringLiteral("Visa"), eur("1.50") } };
    d.formas[1].descripcion = QStringLiteral("Visa Oro Plus Internacional");
    auto dibujaNuevo = [&](bool z) {
        PeticionCierre p;
        p.z = z;
        RegistroPagina r;
        const platform::Status st = dibujaTiquetNuevoCierre(r, p, l, t, d);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return hoja(r);
    };
    const QStringList x = dibujaNuevo(false);
    ASSERT_GE(x.size(), 4);
    EXPECT_EQ(x.mid(0, 4),
        QStringList({ "0:Listado Cierre KUZ (X)", "--", "0:Departamento: Restaurante",
            "0:              (SIN BORRADO)" }));
    const QStringList z = dibujaNuevo(true);
    const QStringList esperado
        = { "--", "0:Departamento: Restaurante", "0:              (CON BORRADO)",
              "0:Camarero    : 1", "0:Fecha Hotel : 17/12/2026", "0:Fecha       : 18/12/2026", "--",
              "0:Concepto       Mañana     Tarde     Noche      Total  Nº", "--",
              "0:De fecha     18/12/26         -         -",
              "0:A  fecha     18/12/26         -         -",
              "0:De tiquet           7         0         0",
              "0:A  tiquet           9         0         0", "--",
              "0:Efectivo | 2:10,00 | 3.3:0,00 | 4.4:0,00 | 5.4:10,00 | 6.4:1.234",
              "0:Visa Oro Plu | 2:0,00 | 3.3:0,00 | 4.4:20,50 | 5.4:20,50 | 6.4:4",
              "0:Invitación | 2:0,00 | 3.3:7,00 | 4.4:0,00 | 5.4:7,00 | 6.4:1", "--",
              "0:Totales   | 2:10,00 | 3.3:0,00 | 4.4:20,50 | 5.4:30,50", "--",
              "0:Pax       | 2:1.234 | 3.3:0 | 4.4:2 | 5.4:1.236",
              "0:Comida    | 2:0,00 | 3.3:0,00 | 4.4:0,00 | 5.4:0,00",
              "0:Bebida    | 2:0,00 | 3.3:0,00 | 4.4:0,00 | 5.4:0,00",
              "0:Otros     | 2:0,00 | 3.3:0,00 | 4.4:0,00 | 5.4:0,00", "--",
              "0:Total Abonos    987,65     -3,00      0,00     984,65", "--", "--",
              "0:Mesas Abiertas Pendientes:  | 6:2", "--",
              "0:00-01: | 1:0 | 2:08-09: | 3:0 | 4:16-17: | 5:0",
              "0:01-02: | 1:0 | 2:09-10: | 3:2 | 4:17-18: | 5:0" };
    ASSERT_GE(z.size(), esperado.size()) << z.join(u'\n').toStdString();
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(z[i], esperado[i]) << "line " << i;
    EXPECT_EQ(z.mid(z.size() - 7),
        QStringList({ "0:Tips     ", "--", "0:Forma Pago              Importe", "--",
            "0:Visa                       1,50", "--", "0:          Total            1,50" }));
}

// The ticket-count page listing of a past closing: its title, "(SIN BORRADO)", the waiter's
// code as typed, the delivery-note ranges unless "No incluir Albaran", the forms whole at 0, 3,
// 4.5, 6 and 7.5 cm with nothing under "Nº", the invitation out of "Totales  ", and the sheet
// ending with the credit notes (no open tables, hours or tips).
TEST_P(InformePaginaTest, TheTicketCountListingOfAPastClosingEndsWithTheCreditNotes)
{
    DatosListado l;
    l.nombreDpto = QStringLiteral("Restaurante");
    l.camarero = QStringLiteral("04");
    l.fecha = QDate(2026, 12, 17);
    l.abonos = { Importe(), eur("12.30"), Importe() };
    l.tiquetsFormaPago = { 1234, 4, 1 };
    l.mesasPendientes = 2;
    l.tips = { { QStringLiteral("Visa"), eur("1.50") } };
    t.albaranDesde[1] = 3;
    t.albaranHasta[1] = 5;
    Param.PreFacturaTexto = QStringLiteral("1");
    const QStringList cabecera = { "0:Listado Cierre KUZ", "--", "0:Departamento: Restaurante",
        "0:              (SIN BORRADO)", "0:Camarero    : 04", "0:Fecha Hotel : 17/12/2026",
        "0:Fecha       : 18/12/2026", "--",
        "0:Concepto       Mañana     Tarde     Noche      Total  Nº", "--",
        "0:De fecha     18/12/26         -         -",
        "0:A  fecha     18/12/26         -         -",
        "0:De tiquet           7         0         0",
        "0:A  tiquet           9         0         0" };
    const QStringList albaranes = { "0:De Albaran          0         3         0",
        "0:A  Albaran          0         5         0" };
    const QStringList cuerpo = { "--", "0:Efectivo | 3:10,00 | 4.5:0,00 | 6:0,00 | 7.5:10,00",
        "0:Visa Oro Plus | 3:0,00 | 4.5:0,00 | 6:20,50 | 7.5:20,50",
        "0:Invitación | 3:0,00 | 4.5:7,00 | 6:0,00 | 7.5:7,00", "--",
        "0:Totales   | 3:10,00 | 4.5:0,00 | 6:20,50 | 7.5:30,50", "--",
        "0:Pax       | 3:1.234 | 4.5:0 | 6:2 | 7.5:1.236",
        "0:Comida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
        "0:Bebida    | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00",
        "0:Otros     | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00", "--",
        "0:Total Abonos     0,00     12,30      0,00       12,30" };
    for (const bool sinAlbaran : { false, true }) {
        l.sinAlbaran = sinAlbaran;
        RegistroPagina r;
        const platform::Status st = dibujaTiquetNuevoCierre(r, formaListadoTiquets(), l, t, d);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(hoja(r), cabecera + (sinAlbaran ? QStringList() : albaranes) + cuerpo)
            << hoja(r).join(u'\n').toStdString();
    }

    // No payment form: from the header's rule straight to the one above "Totales  ".
    IniciaTotalesCierre(t, DatosDpto {});
    l.sinAlbaran = false;
    RegistroPagina r;
    ASSERT_TRUE(dibujaTiquetNuevoCierre(r, formaListadoTiquets(), l, t, d).ok());
    const QStringList vacia = hoja(r);
    const auto rango = vacia.indexOf(QStringLiteral("0:A  Albaran          0         0         0"));
    ASSERT_GE(rango, 0) << vacia.join(u'\n').toStdString();
    EXPECT_EQ(vacia.mid(rango + 1, 4),
        QStringList({ "--", "--", "0:Totales   | 3:0,00 | 4.5:0,00 | 6:0,00 | 7.5:0,00", "--" }));
    Param.PreFacturaTexto = QStringLiteral("0");
}

// The ticket-count listing goes to the chosen printer, which becomes the current one, or to
// the current printer when the screen is chosen (lLaser as the run leaves it).
TEST_P(InformePaginaTest, TheTicketCountListingGoesToTheChosenOrTheCurrentPrinter)
{
    DatosListado l;
    l.nombreDpto = QStringLiteral("Restaurante");
    l.camarero = QStringLiteral("04");
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1"));
    const struct
    {
        QString destino, cola, laser;
    } casos[] = {
        { QStringLiteral("Impresora Barra;LPT1"), QStringLiteral("Impresora Barra"),
            QStringLiteral("1") },
        { kPorPantalla, QStringLiteral("Impresora Barra"), QStringLiteral("0") },
    };
    ASSERT_TRUE(platform::RawPrinter::shared().setDefault(QStringLiteral("Impresora Cocina")));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        Param.lLaser = QStringLiteral("0");
        PeticionListadoCierre p;
        p.destino = c.destino;
        ASSERT_TRUE(laserListado(p, 1).ok());
        const platform::Status st = ImprimeCierreNuevo(l, t, d, c.destino);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(Param.lLaser, c.laser);
        for (const QString &cola : { QStringLiteral("Impresora Barra"),
                 QStringLiteral("Impresora Cocina"), QStringLiteral("Impresora Tickets") }) {
            QDir dir(carpeta.path() + u'/' + cola);
            EXPECT_EQ(dir.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(),
                cola == c.cola ? 1 : 0)
                << cola.toStdString();
            dir.removeRecursively();
        }
    }
}

// A run of the listing of past closings over the restaurant and the bar to the receipt
// printer's route: with ListarTiquetNuevoCierre each department as the ticket-count page, with
// lImprimeCierreUTF8 the restaurant's standard listing and then the bar alone in MiArchivoUTF8,
// sent and deleted.
TEST_P(InformePaginaTest, ARunPrintsEachDepartmentWithItsRoutine)
{
    for (const int dpto : { 1, 2 }) {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = l.codigo = 1;
        l.nTiquet = 10 + dpto;
        l.fecha = QDate(2025, 3, 7);
        test::HistoriaVentas(db()).cerrada(l);
    }
    EntornoListado e;
    e.avisos = entorno.avisos;
    e.rutinas = rutinasListadoCierre();
    PeticionListadoCierre p;
    p.desde = p.hasta = QDate(2025, 3, 7);
    p.camarero = QStringLiteral("1");
    p.destino = QStringLiteral("Impresora Barra;LPT1");
    const QDir cola(carpeta.path() + QStringLiteral("/Impresora Barra"));

    Param.ListarTiquetNuevoCierre = 1;
    EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho)
        << vistos.join(u'\n').toStdString();
    Param.ListarTiquetNuevoCierre = 0;
    EXPECT_EQ(cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), 2);
    EXPECT_TRUE(test::trabajosEnCola(cola.path()).isEmpty());
    QDir(cola).removeRecursively();

    Param.lImprimeCierreUTF8 = 1;
    EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho)
        << vistos.join(u'\n').toStdString();
    Param.lImprimeCierreUTF8 = 0;
    const auto trabajos = test::trabajosEnCola(cola.path());
    ASSERT_EQ(trabajos.size(), 2);
    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_FALSE(trabajos[0].startsWith(bom));
    EXPECT_TRUE(trabajos[0].contains("Departamento: Restaurante"));
    const QByteArray inicio = bom + "Listado Cierre KUZ\r\n"
        + QByteArray(56, 'x').replace("x", "\xC3\x8D") + "\r\n\r\nDepartamento: Bar\r\n";
    EXPECT_EQ(trabajos[1].left(inicio.size()).toHex(' '), inicio.toHex(' '));
    EXPECT_FALSE(QFile::exists(rutaListadoUTF8()));
}

// With ListarTiquetNuevoCierre the run prints each department as that ticket on the page
// printer's spool, and the Z still moves its lines.
TEST_P(InformePaginaTest, TheRunPrintsTheNewFormatTicketAndDoesTheZ)
{
    sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                       "Unidades, Importe, FormadePago, Turno, Fecha, IDKUZ) VALUES "
                       "(1, 7, 1, 1, 2.5, 1, 'Tarde', '2026-12-18', '1')"));
    test::cuentasEnCarpeta(carpeta.path());
    Param.ListarTiquetNuevoCierre = 1;
    const FinCierre fin = ejecutaCierre(db(), peticion(true), entorno);
    Param.ListarTiquetNuevoCierre = 0;
    EXPECT_EQ(fin, FinCierre::Hecho);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    const QStringList pdfs = cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    EXPECT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(test::trabajosEnCola(cola.path()).isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), 1);
    // The waiter by name, as every other form of the report prints it.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "scripts/setup installs poppler-utils";
    ASSERT_FALSE(pdfs.isEmpty());
    const test::Salida texto
        = test::ejecuta(pdftotext, { QStringLiteral("-layout"), cola.filePath(pdfs[0]), "-" });
    EXPECT_TRUE(
        texto.texto.contains(QRegularExpression(QStringLiteral("Camarero +: Administrador"))))
        << texto.texto.toStdString();
}

} // namespace
