// A history reprint through the closed-document text runner, on spooled printers read byte for
// byte: the lookup before the printer, the window's destination (the department's printer, a
// chosen one, the screen, the default printer, the page mode), the missing printer and profile,
// test mode, and a refused send answered Aceptar then Cancelar.
#include "printing/EnvioImpresora.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/TicketFinalFixture.h"

#include <QFile>

namespace reemision_historia_tests {

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::ticket;
using namespace kuz::test;

// Each reprint leaves its traces in the members below, which the tests compare with the spooled
// files and the dialogs. The printers and the terminal's parameters are shared state, so SetUp and
// each case set what they depend on.
class HistoriaTexto : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        // Ticket 10 of the bar on the 30th; a second printer with its own profile.
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, \"Desc\", Unidades, Importe, "
            "N_Tiquet, Albaran, FechaHotel) VALUES "
            "(1, 'B-12', 1, 'Caña', 2, 1.5, 10, 0, '2026-03-30'), "
            "(1, 'B-12', 2, 'Tapa', 1, 3, 10, 0, '2026-03-30');"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1) VALUES (1, 'Barra;USB02', 1, 0, 'CHR(27) & \"B\"', '', "
            "'', '');"));
        // Each printer spools to its own folder, so the folder tells where a job went. The default
        // printer is an alias of Barra, and its jobs are looked for in Barra's folder.
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() },
                { QStringLiteral("Barra"), QStringLiteral("spool:") + colaBarra() },
                { QStringLiteral("Predeterminada"), QStringLiteral("Barra") } });
    }

    QString colaBarra() const { return carpeta.filePath(QStringLiteral("b")); }

    // Reprints ticket `numero` to `cImp` with a layout that writes the profile's initialisation
    // and each row's text, twice; what the screen was shown is kept.
    void reimprime(int numero, const QString &cImp, bool conPantalla = true)
    {
        printing::ticket::ReemisionHistoria h;
        h.consulta.tabla = TablaDocumento::TiraZ;
        h.consulta.departamento = 1;
        h.consulta.seleccion = { SeleccionDocumento::Tiquet, numero };
        // The range is the single day on which ticket 10 was seeded; both ends count.
        h.consulta.fechas = FechasDocumento::rango(QDate(2026, 3, 30), QDate(2026, 3, 30));
        h.cImp = cImp;
        h.conPantalla = conPantalla;
        h.muestra = [this](const TrabajoTexto &t) { pantalla << t.bytes(); };
        OpcionesTexto o;
        o.historia = h;
        LlamadaTicketFinal l;
        escritos = 0;
        // The layout runs only once the runner has a document and a destination; escritos counts
        // those runs, not the copies.
        const Status st = ImprimeDocumentoTexto(l, o, [this](DocumentoTexto &d) {
            ++escritos;
            destino = d.destino.dispositivo;
            // Writing the profile's initialisation as the first line makes the job's bytes show
            // which profile was loaded, or an empty line if none was.
            d.trabajo.linea(Perfil.cImpInicializar.toLatin1());
            for (const QSqlRecord &r : d.documento.filas)
                d.trabajo.linea(d.trabajo.oem(r.value(QStringLiteral("Desc")).toString()));
            // Two copies are why the cases that print expect the same job twice in the queue,
            // while the screen gets it once.
            d.copias = 2;
            return Result<bool>(true);
        });
        // The status is ok even when the document is not found or the printer is missing: those
        // cases are told through dialogs.
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
    }

    int escritos = 0;
    QString destino;
    QList<QByteArray> pantalla;
};

TEST_P(HistoriaTexto, TheDocumentGoesWhereTheWindowSays)
{
    const QByteArray tickets = lineasJob({ "\x1b@", oemT("Caña"), oemT("Tapa") });
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the B would become part of the number. The @ above is no hex digit and needs no
    // split.
    const QByteArray barra = lineasJob({ "\x1b"
                                         "B",
        oemT("Caña"), oemT("Tapa") });
    const QByteArray sinPerfil = lineasJob({ "", oemT("Caña"), oemT("Tapa") });
    const QString definida = QStringLiteral("Error de impresión: La Impresora de tiquets para este "
                                            "departamento aún no está definida...");
    const QString configurada = QStringLiteral("Error de impresión: La Impresora de tiquets para "
                                               "este departamento aún no está configurada...");
    struct Caso
    {
        const char *nombre;
        int numero;
        const char *cImp;
        bool conPantalla;
        const char *laser, *predeterminada, *test;
        // enTickets and enBarra hold whole jobs, one entry per copy; enPantalla holds only the
        // last line of each text shown.
        QList<QByteArray> enTickets, enBarra, enPantalla;
        QStringList avisos;
    };
    // The missing ticket is also sent to a printer without a profile, yet expects only the
    // ticket's message: that shows the lookup comes first. The same printer with ticket 10 gives
    // two messages, the profile's and then the general one.
    const Caso casos[] = {
        { "the department's printer", 10, "", true, "0", "0", "0", { tickets, tickets }, {}, {},
            {} },
        { "a printer chosen in the window", 10, "Barra;USB02", true, "0", "0", "0", {},
            { barra, barra }, {}, {} },
        { "the screen", 10, "<< Por Pantalla >>", true, "0", "0", "0", {}, {}, { oemT("Tapa") },
            {} },
        { "no screen for this copy: a text naming no printer", 10, "<< Por Pantalla >>", false, "0",
            "0", "0", {}, {}, {}, { definida } },
        { "the default printer, with no profile loaded", 10, "", true, "0", "1", "0", {},
            { sinPerfil, sinPerfil }, {}, {} },
        { "page mode: drawn by the layout, nothing sent", 10, "", true, "1", "0", "0", {}, {}, {},
            {} },
        { "test mode: shown and sent", 10, "", true, "0", "0", "1", { tickets, tickets }, {},
            { oemT("Tapa") }, {} },
        { "no such ticket, before any printer", 11, "Nada;USB09", true, "0", "0", "0", {}, {}, {},
            { QStringLiteral("KUZ: No existe ese Tiquet") } },
        { "a printer without a profile", 10, "Nada;USB09", true, "0", "0", "0", {}, {}, {},
            { QStringLiteral(
                  "Error: La Impresora Nada;USB09 del Departamento 1 no está definida..."),
                configurada } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both queues are emptied so that the jobs counted below belong to this case alone.
        for (const QString &f : QDir(cola()).entryList(QDir::Files))
            QFile::remove(QDir(cola()).filePath(f));
        for (const QString &f : QDir(colaBarra()).entryList(QDir::Files))
            QFile::remove(QDir(colaBarra()).filePath(f));
        dialogos.clear();
        pantalla.clear();
        // The loaded profile outlives a reprint. Without this reset the default printer case would
        // write the initialisation left by an earlier case instead of an empty line.
        ReiniciaPerfilImpresora();
        terminal::Param.lLaser = QString::fromLatin1(c.laser);
        terminal::Param.lImpresoraPred = QString::fromLatin1(c.predeterminada);
        terminal::Param.lTest = QString::fromLatin1(c.test);
        reimprime(c.numero, QString::fromLatin1(c.cImp), c.conPantalla);
        EXPECT_EQ(trabajos(), c.enTickets);
        EXPECT_EQ(trabajosEnCola(colaBarra()), c.enBarra);
        EXPECT_EQ(pantalla.size(), c.enPantalla.size());
        // A size mismatch above does not stop the case, so the loop is bounded by the shorter
        // list.
        for (qsizetype i = 0; i < qMin(pantalla.size(), c.enPantalla.size()); ++i)
            EXPECT_TRUE(pantalla[i].endsWith(c.enPantalla[i] + "\r\n"));
        EXPECT_EQ(dialogos.join(u'\n').toStdString(), c.avisos.join(u'\n').toStdString());
        // Without a warning the layout runs exactly once, in page mode too, where nothing is
        // spooled; with one it must not have run at all.
        EXPECT_EQ(escritos, c.avisos.isEmpty() ? 1 : 0);
    }
}

// A printer that refuses the job: asked again while the person accepts; given up, the copy
// stays in the temporary folder.
TEST_P(HistoriaTexto, ARefusedSendIsRetriedAndTheCopyKeptWhenGivenUp)
{
    // Replaces the printers set in SetUp with none, so that every send is refused.
    RawPrinter::shared().configure({});
    // The answers are used in order: true asks for another try, false gives up. Two sends
    // therefore fail, and each shows the unavailable message followed by the question, four
    // dialogs in all.
    respuestas = { true, false };
    reimprime(10, QString());
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString reintentar
        = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
    EXPECT_EQ(dialogos, (QStringList { noDisponible, reintentar, noDisponible, reintentar }));
    const QStringList sueltos = ficherosSueltos();
    // One file is kept although the layout asked for two copies and the send was tried twice.
    ASSERT_EQ(sueltos.size(), 1);
    QFile f(carpeta.filePath(QStringLiteral("tmp/") + sueltos.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The kept text still starts with the department printer's initialisation: its profile was
    // loaded even though no printer could take the job.
    EXPECT_EQ(f.readAll(), lineasJob({ "\x1b@", oemT("Caña"), oemT("Tapa") }));
}

KUZ_INSTANTIATE_DB_TEST(HistoriaTexto);

} // namespace reemision_historia_tests
