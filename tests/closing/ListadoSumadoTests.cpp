// The listing of a past range summed over every department, on the demo site: the printer it
// takes, its opening and header as the receipt printer gets them, the page header, how it ends
// (shown, sent, kept blind, retried), and a Z committed by another terminal while it prints.
#include "closing/ListadoCierre.h"
#include "closing/ListadoSumado.h"
#include "closing/SitioCierre.h"
#include "platform/core/Codepage.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/DibujoPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using printing::kExcel;
using printing::kPorPantalla;

namespace listado_sumado {

QString u(const char *t)
{
    return QString::fromUtf8(t);
}

// The job's lines as the CP850 printer reads them, a NUL shown as "<0>".
QStringList lineasJob(const QByteArray &job)
{
    QStringList l = platform::Codepage::decode(job, "CP850").split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QString &s : l)
        s.replace(QChar(0), QStringLiteral("<0>"));
    return l;
}

// The print files of this run left in the temporary folder.
QStringList temporales()
{
    return QDir(QDir::tempPath()).entryList({ QStringLiteral("KUZ*") }, QDir::Files);
}

class ListadoSumadoTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        Param.lCierreZAcumuladoTodosDptos = 1;
        Param.lNoAcumularZenListadoCierre = 0;
        Param.lLaser = QStringLiteral("0");
        Param.lTest = QStringLiteral("0");
        Param.lCierreCiego = QStringLiteral("0");
        Param.lCierreComprimido = QStringLiteral("0");
        Param.lPideopcionImpresoraCierre = QStringLiteral("0");
        Param.lImpDptoAll = QStringLiteral("0");
        Param.lImpresoraPred = QStringLiteral("0");
        Param.lFechaHotNo = QStringLiteral("1");
        Param.nCodDpto = 1;
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        // The viewer's copy is read and removed, as the viewer does.
        entorno.avisos.muestra = [this](const QString &ruta) {
            QFile f(ruta);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            vistas << f.readAll();
            f.close();
            QFile::remove(ruta);
        };
        e.avisos = entorno.avisos;
        // Department 1's morning ticket 1052 and department 2's afternoon ticket 1187.
        cerrada(1, 1052, "Mañana");
        cerrada(2, 1187, "Tarde");
        p.desde = p.hasta = QDate(2025, 3, 7);
        p.camarero = QStringLiteral("2");
        p.destino = QStringLiteral("Impresora Tickets");
    }

    void cerrada(int dpto, int tiquet, const char *turno)
    {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = 101;
        l.nTiquet = tiquet;
        l.fecha = l.fechaHotel = QDate(2025, 3, 7);
        l.turno = u(turno);
        l.importe = QStringLiteral("2.50");
        l.pagos = { { 1, QStringLiteral("2.50") } };
        test::HistoriaVentas(db()).cerrada(l);
    }
    platform::Result<int> imprime() { return ImprimeListadoCierre(db(), p, e); }
    QList<QByteArray> trabajos(const char *impresora = "Impresora Barra")
    {
        return test::trabajosEnCola(carpeta.path() + u'/' + QString::fromUtf8(impresora));
    }

    PeticionListadoCierre p;
    EntornoListadoSumado e;
    QList<QByteArray> vistas;
};
KUZ_INSTANTIATE_DB_TEST(ListadoSumadoTest);

// The printer each setting gives, with the profile loaded and lLaser: the terminal is
// department 1 (no page printer), the last line's department 2 has one; "*" is the program's
// current printer.
TEST_P(ListadoSumadoTest, ThePrinterTheProfileAndThePageFlagOfEachSetting)
{
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 2"));
    platform::RawPrinter::shared().setDefault(QStringLiteral("Impresora Sala"));
    struct Caso
    {
        const char *nombre;
        const char *destino;
        int dpto;
        bool pred, todos;
        const char *impresora, *cargada, *laser;
    };
    // "7": lLaser as the terminal had it; "-": no profile loaded.
    const Caso casos[] = {
        { "the screen", "<< Por Pantalla >>", 2, false, false, "<< Por Pantalla >>", "-", "7" },
        { "the screen, lImpresoraPred", "<< Por Pantalla >>", 2, true, false, "<< Por Pantalla >>",
            "-", "7" },
        { "the screen of no department", "<< Por Pantalla >>", 0, false, false,
            "<< Por Pantalla >>", "Impresora Tickets", "0" },
        { "lImpresoraPred", "Impresora Cocina", 2, true, false, "*", "", "1" },
        { "lImpresoraPred and lImpDptoAll", "Impresora Cocina", 2, true, true, "*", "", "7" },
        { "lImpresoraPred, no department", "Impresora Cocina", 0, true, true, "*", "", "0" },
        { "no department", "Impresora Cocina", 0, false, false, "Impresora Tickets",
            "Impresora Tickets", "0" },
        { "the department's first printer", "Impresora Cocina", 2, false, false, "Impresora Barra",
            "Impresora Barra", "1" },
        { "lImpDptoAll keeps lLaser", "Impresora Cocina", 2, false, true, "Impresora Barra",
            "Impresora Barra", "7" },
        { "a workbook is no printer", "<< Excel >>", 2, false, false, "", "-", "7" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lLaser = QStringLiteral("7");
        Param.lImpresoraPred = c.pred ? QStringLiteral("1") : QStringLiteral("0");
        Param.lImpDptoAll = c.todos ? QStringLiteral("1") : QStringLiteral("0");
        printing::ReiniciaPerfilImpresora();
        printing::cImpresoraCargada = QStringLiteral("-");
        auto s = salidaListadoSumado(QString::fromUtf8(c.destino), c.dpto, entorno.avisos);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        const QString impresora = QString::fromUtf8(c.impresora);
        EXPECT_EQ(s->impresora,
            impresora == u"*" ? platform::RawPrinter::shared().defaultPrinter() : impresora)
            << s->impresora.toStdString();
        EXPECT_EQ(printing::cImpresoraCargada, QString::fromUtf8(c.cargada));
        EXPECT_EQ(Param.lLaser, QString::fromUtf8(c.laser));
        EXPECT_EQ(s->pagina, !s->impresora.isEmpty() && Param.lLaser != u"0");
    }
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();

    // With lPideopcionImpresoraCierre the print dialog chooses, under the terminal's profile.
    Param.lPideopcionImpresoraCierre = QStringLiteral("1");
    Param.lImpresoraPred = QStringLiteral("0");
    entorno.avisos.eligeImpresora = [] {
        Param.lLaser = QStringLiteral("1");
        return QStringLiteral("Impresora Tickets");
    };
    auto s = salidaListadoSumado(kPorPantalla, 2, entorno.avisos);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(s->impresora, QStringLiteral("Impresora Tickets"));
    EXPECT_EQ(printing::cImpresoraCargada, QStringLiteral("Impresora Tickets"));
    EXPECT_TRUE(s->pagina);
}

// The text form opens with the hotel and "Dpto: TODOS" enlarged, then the header of every
// department; the morning's ticket 1052 and the afternoon's 1187 stand under their shifts.
// Compressed, the rules are 32 wide and no header follows.
TEST_P(ListadoSumadoTest, TheTextFormOpensWithTheHotelAndTheHeaderOfEveryDepartment)
{
    auto leidas = imprime();
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    EXPECT_EQ(*leidas, 2);
    ASSERT_EQ(trabajos().size(), 1);
    const QByteArray job = trabajos()[0];
    // Tam(1) and Tam(33) of the demo's profile: ESC "!" and the mode.
    const QByteArray normal("\x1b!\x01"), grande("\x1b!!");
    const QByteArray doble(56, char(0xCD));
    EXPECT_TRUE(job.startsWith(normal + doble + "\r\n" + grande + "Restaurante Demo KUZ" + normal
        + "\r\n" + grande + "Dpto: TODOS" + normal + "\r\n" + normal + "\r\n" + doble + "\r\n"))
        << job.left(200).toHex().toStdString();
    const QStringList l = lineasJob(job);
    const QString dobleTexto(56, QChar(0x2550));
    const QStringList esperado = { u("Listado Cierre KUZ"), dobleTexto, u("Departamento: TODOS "),
        u("Camarero    : María López"), u("Fecha Hotel : 18/12/2026"), QString(),
        u("Hora        : 23:15:30"), dobleTexto,
        u("Concepto       Mañana     Tarde     Noche      Total  Nº"), dobleTexto,
        u("De fecha     07/03/25  07/03/25         -"),
        u("A  fecha     07/03/25  07/03/25         -"),
        u("De tiquet        1052      1187         0"),
        u("A  tiquet        1052      1187         0"), QString(56, QChar(0x2500)) };
    ASSERT_GE(l.size(), esperado.size() + 5);
    EXPECT_EQ(l.mid(5, esperado.size()), esperado) << l.join(u'\n').toStdString();
    EXPECT_TRUE(trabajos()[0].endsWith(finListadoTexto()));

    Param.lCierreComprimido = QStringLiteral("1");
    ASSERT_TRUE(imprime().ok());
    ASSERT_EQ(trabajos().size(), 2);
    const QByteArray corto(32, char(0xCD));
    EXPECT_TRUE(trabajos()[1].startsWith(normal + corto + "\r\n"));
    const QStringList c = lineasJob(trabajos()[1]);
    ASSERT_GE(c.size(), 5);
    EXPECT_EQ(c[4], QString(32, QChar(0x2550)));
    EXPECT_FALSE(c.contains(u("Listado Cierre KUZ"))) << c.join(u'\n').toStdString();
}

// The page header names the listing's department and places the three shifts of the date and
// ticket ranges at 3, 5 and 7 cm, between rules to 14.5 cm; the delivery notes stay text lines.
TEST_P(ListadoSumadoTest, ThePageHeaderPlacesTheRangesInColumns)
{
    TotalesCierre t;
    t.tiquetDesde[0] = 1052;
    t.tiquetHasta[0] = 1187;
    t.fechaDesde[1] = t.fechaHasta[1] = QDate(2025, 3, 7);
    DatosListado d;
    d.nombreDpto = u("Bar");
    d.camarero = u("María López");
    d.fecha = QDate(2026, 12, 17);
    t.albaranDesde[2] = 12;
    t.albaranHasta[2] = 15;
    Param.PreFacturaTexto = QStringLiteral("1");
    printing::RegistroPagina r;
    HojaCierre h(r);
    dibujaCabeceraListado(h, formaListadoSumado(), d, t);
    const QString regla = QStringLiteral("-0.00..14.50");
    const QStringList esperado = { u("Listado Cierre KUZ@0.00"), regla, u("Departamento: Bar@0.00"),
        u("              (SIN BORRADO)@0.00"), u("Camarero    : María López@0.00"),
        u("Fecha Hotel : 17/12/2026@0.00"), u("Fecha       : 18/12/2026@0.00"), regla,
        u("Concepto         Mañana       Tarde       Noche       Total  Nº@0.00"), regla,
        u("De fecha @0.00|-@3.00|07/03/25@5.00|-@7.00"),
        u("A fecha @0.00|-@3.00|07/03/25@5.00|-@7.00"),
        u("De tiquet @0.00|1052@3.00|0@5.00|0@7.00"), u("A  tiquet @0.00|1187@3.00|0@5.00|0@7.00"),
        u("De Albaran          0         0        12@0.00"),
        u("A  Albaran          0         0        15@0.00"), regla };
    EXPECT_EQ(test::dibujo(r), esperado) << test::dibujo(r).join(u'\n').toStdString();
}

// How the listing ends: the screen and lTest show it and say it is done, a printer gets it,
// a blind one keeps its file and says nothing; the page prints and only says so.
TEST_P(ListadoSumadoTest, TheEndOfEachDestinationAndSwitch)
{
    struct Caso
    {
        const char *nombre;
        bool pantalla, test, ciego, pagina;
        int vistas, enviados, guardados;
        bool aviso;
    };
    const Caso casos[] = {
        { "the screen", true, false, false, false, 1, 0, 1, true },
        { "the screen, blind", true, false, true, false, 0, 0, 1, true },
        { "a printer", false, false, false, false, 0, 1, 0, false },
        { "a printer with lTest", false, true, false, false, 1, 1, 0, true },
        { "a printer, blind", false, false, true, false, 0, 0, 1, false },
        { "a printer, blind with lTest", false, true, true, false, 0, 0, 1, true },
        { "the page", false, false, false, true, 0, 1, 0, false },
        { "the page with lTest", false, true, false, true, 0, 1, 0, true },
        { "the page for the screen", true, false, false, true, 0, 1, 0, true },
        { "the page, blind", false, false, true, true, 0, 1, 0, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString &f : temporales())
            QFile::remove(QDir(QDir::tempPath()).filePath(f));
        QDir(carpeta.path()).removeRecursively();
        QDir().mkpath(carpeta.path());
        vistas.clear();
        vistos.clear();
        Param.lTest = c.test ? QStringLiteral("1") : QStringLiteral("0");
        Param.lCierreCiego = c.ciego ? QStringLiteral("1") : QStringLiteral("0");
        sql(c.pagina ? QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1")
                     : QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0"));
        Param.lLaser = c.pagina ? QStringLiteral("1") : QStringLiteral("0");
        p.destino = c.pantalla ? kPorPantalla : QStringLiteral("Impresora Tickets");
        // The page goes to the printer of the program, for the screen too.
        platform::RawPrinter::shared().setDefault(QStringLiteral("Impresora Tickets"));
        auto leidas = imprime();
        ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
        EXPECT_EQ(vistas.size(), c.vistas);
        QStringList enviados;
        // A raw job is its .prn (with a readable .txt beside it); a page, its document.
        for (QDirIterator i(carpeta.path(), QDir::Files, QDirIterator::Subdirectories);
             i.hasNext();)
            if (const QString f = i.next(); !f.endsWith(QStringLiteral(".txt")))
                enviados << f;
        EXPECT_EQ(enviados.size(), c.enviados) << enviados.join(u' ').toStdString();
        EXPECT_EQ(temporales().size(), c.guardados);
        EXPECT_EQ(vistos,
            c.aviso ? QStringList { u("Listado Cierre: Listado Finalizado, Pulse a Aceptar") }
                    : QStringList())
            << vistos.join(u'\n').toStdString();
    }
}

// A send refused twice and answered Aceptar both times: three tries and one job. Given up, the
// file stays.
TEST_P(ListadoSumadoTest, ARefusedSendIsRetriedWhileThePersonAccepts)
{
    auto &impresoras = platform::RawPrinter::shared();
    impresoras.configure(
        { { QStringLiteral("Impresora Barra"), QStringLiteral("tcp://127.0.0.1:1") } });
    int preguntas = 0;
    e.avisos.pregunta = [&](const QString &m, const QString &t) {
        vistos << t + QStringLiteral("? ") + m;
        if (++preguntas == 2)
            impresoras.configure(
                { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        return true;
    };
    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(vistos.count(test::kReintentar.section(u':', 0, 0) + QStringLiteral("? ")
                  + QStringLiteral("Impresora no preparada desea reintentar...")),
        2)
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(trabajos().size(), 1);
    EXPECT_TRUE(temporales().isEmpty());

    impresoras.configure(
        { { QStringLiteral("Impresora Barra"), QStringLiteral("tcp://127.0.0.1:1") } });
    e.avisos.pregunta = [](const QString &, const QString &) { return false; };
    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(temporales().size(), 1);
}

// Bad input: a department without a printer tells so and writes no file; a printer without a
// profile row tells so and the listing goes on; an empty range prints and says nothing.
TEST_P(ListadoSumadoTest, NoPrinterNoProfileAndAnEmptyRange)
{
    const QStringList antes = temporales();
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 2"));
    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(vistos,
        QStringList { u("Error de impresión: La Impresora de tiquets para el Departamento 2 aún "
                        "no está definida...") });
    EXPECT_EQ(temporales(), antes);
    EXPECT_TRUE(trabajos().isEmpty());

    vistos.clear();
    p.destino = kExcel;
    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos.value(0).contains(u("aún no está definida")))
        << vistos.join(u'\n').toStdString();

    vistos.clear();
    avisos.clear();
    p.destino = QStringLiteral("Impresora Tickets");
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Nueva' WHERE "
                       "IdDepartamento = 2"));
    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(trabajos("Impresora Nueva").size(), 1);
    EXPECT_FALSE(avisos.isEmpty()); // the profile loader's own notice

    vistos.clear();
    p.desde = p.hasta = QDate(2025, 3, 31);
    auto leidas = imprime();
    ASSERT_TRUE(leidas.ok());
    EXPECT_EQ(*leidas, 0);
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(trabajos("Impresora Nueva").size(), 1);
}

// Another terminal's Z moves department 2's open lines, with their donations, into the range's
// history while the listing prints (between two blocks): the listing stands all before it, and
// the next one sees it whole.
TEST_P(ListadoSumadoTest, SummedListingRace)
{
    Param.lDonativo = QStringLiteral("1");
    // Department 2's open tickets 501 and 502, as the day has them and as the Z closes them.
    auto linea = [](int tiquet) {
        test::LineaVenta l;
        l.departamento = 2;
        l.familia = 1;
        l.codigo = 101;
        l.nTiquet = tiquet;
        l.importe = QStringLiteral("4.00");
        return l;
    };
    for (int tiquet : { 501, 502 })
        test::HistoriaVentas(db()).delDia(linea(tiquet));
    sql(QStringLiteral("UPDATE Tira SET Donativo = 1.50 WHERE Departamento = 2"));
    if (!isPostgres()) { // as a site's database is: readers and a writer at once
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    auto otro = secondConnection();
    ASSERT_TRUE(otro);

    ASSERT_TRUE(imprime().ok());
    ASSERT_EQ(trabajos().size(), 1);
    const QByteArray antes = trabajos()[0];
    EXPECT_TRUE(antes.contains("Total Donativos:")) << antes.toStdString();

    bool hecha = false;
    e.entreBloques = [&] {
        if (hecha)
            return;
        hecha = true;
        platform::Transaction tx(*otro);
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        for (int tiquet : { 501, 502 }) {
            test::LineaVenta l = linea(tiquet);
            l.fecha = l.fechaHotel = QDate(2025, 3, 7);
            l.turno = u("Noche");
            l.pagos = { { 1, QStringLiteral("4.00") } };
            test::HistoriaVentas(*otro).cerrada(l);
        }
        ASSERT_TRUE(otro->exec(QStringLiteral("DELETE FROM Tira WHERE Departamento = 2")).ok());
        const platform::Status st = tx.commit();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    };
    ASSERT_TRUE(imprime().ok());
    ASSERT_TRUE(hecha);
    ASSERT_EQ(trabajos().size(), 2);
    EXPECT_EQ(trabajos()[1], antes);

    auto leidas = imprime();
    ASSERT_TRUE(leidas.ok());
    EXPECT_EQ(*leidas, 4);
    ASSERT_EQ(trabajos().size(), 3);
    const QByteArray despues = trabajos()[2];
    EXPECT_NE(despues, antes);
    EXPECT_TRUE(despues.contains("A  tiquet        1052      1187       502"))
        << despues.toStdString();
}

} // namespace listado_sumado
