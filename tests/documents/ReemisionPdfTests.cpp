// The PDF batch of past documents: one file per document in the tickets folder under its number
// (with its department and a counter when the name is taken), titled with its job name, headed
// by its number; a second run and a second terminal writing beside the first, a document that
// cannot be written, a folder that cannot be, and the lookup of one copy; the copy's page items.
#include "documents/ComandosReemision.h"
#include "documents/ReemisionPdf.h"
#include "documents/ReemisionTexto.h"

#include "data/lookups/Departamentos.h"
#include "dialogs/VisorListado.h"

#include "platform/forms/Modal.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/PdfReservado.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/HistoriaVentas.h"
#include "support/JuegosFuentes.h"
#include "support/Pantallazo.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reemision_pdf_tests {

using namespace kuz;
using namespace kuz::documents;
using platform::Modal;

const QDate kDia(2026, 3, 14);

bool hayPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString tituloDe(const QString &pdf)
{
    const test::Salida s = test::ejecuta(QStringLiteral("pdfinfo"), { pdf });
    EXPECT_EQ(s.codigo, 0) << pdf.toStdString() << s.errores.toStdString();
    const auto m = QRegularExpression(QStringLiteral("Title:\\s+([^\n]*)\n")).match(s.texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString textoDe(const QString &pdf)
{
    const test::Salida s
        = test::ejecuta(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, "-" });
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    return s.texto;
}

// Two departments of VAT-included prices; ticket 1524 in both and delivery note 77 in the first,
// all of 14 March; the tickets folder in a temporary folder.
class ReemisionPdf : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(tmp.isValid());
        carpeta = tmp.path() + QStringLiteral("/Tickets/");
        test::writeIni("[Orbanza]\r\nCarpetaTicketsPDF=" + carpeta.toUtf8() + "\r\n");
        terminal::Param.lLaser = QStringLiteral("0");
        terminal::Param.lRestPelmok = QStringLiteral("0");
        terminal::Param.lImpresoraPred = QStringLiteral("0");
        registraReemisionPdf();
        test::HistoriaVentas h(db());
        h.departamento(3, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(5, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"))
            .formaPago(3, 1, QStringLiteral("Efectivo"))
            .formaPago(5, 1, QStringLiteral("Efectivo"));
        documento(3, 1524, 0, "2.20", "2.00");
        documento(5, 1524, 0, "3.30", "3.00");
        documento(3, 0, 77, "4.40", "4.00");
        sel.cFecha = sel.cFechaFin = kDia;
        test::respondeDialogos(vistos, respuestas);
    }
    void TearDown() override
    {
        Modal::script({});
        printing::ReiniciaImpresionPagina();
        DbTest::TearDown();
    }

    // One line of `importe` of 14 March at 13:05, table B-12, waiter 3, two covers, paid in cash:
    // the slot holds the amount without VAT, `neto`.
    static test::LineaVenta linea(
        int dpto, int tiquet, int albaran, const char *importe, const char *neto, QDate dia = kDia)
    {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = tiquet;
        l.albaran = albaran;
        l.importe = QString::fromLatin1(importe);
        l.fechaHotel = dia;
        l.hora = QTime(13, 5);
        l.camarero = 3;
        l.comensales = 2;
        l.mesa = QStringLiteral("B-12");
        l.pagos = { { 1, QString::fromLatin1(neto) } };
        return l;
    }
    void documento(
        int dpto, int tiquet, int albaran, const char *importe, const char *neto, QDate dia = kDia)
    {
        test::HistoriaVentas(db()).cerrada(linea(dpto, tiquet, albaran, importe, neto, dia));
    }
    QStringList nombres() const { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }
    QByteArray bytes(const QString &nombre) const
    {
        QFile f(carpeta + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    QString carpeta;
    SeleccionAnalisis sel;
    QStringList vistos;
    QList<bool> respuestas;
};

TEST_P(ReemisionPdf, UnLoteEscribeCadaDocumentoConSuNombreYSuTituloYOtraVueltaNoPisaNada)
{
    const CambiosAnalisis cambios = ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos, QStringList { "Terminado: Proceso Finalizado" });
    EXPECT_EQ(terminal::Param.lLaser, u"1");
    // Department, then ticket, then delivery note: the note (ticket 0) took its number first,
    // department 3's ticket the number alone, department 5's the name with its department.
    EXPECT_EQ(nombres(), (QStringList { "1524-5.pdf", "1524.pdf", "77.pdf" }));
    // The window shows the last document and keeps the first ticket's department.
    EXPECT_EQ(cambios.RTiquet, QStringLiteral("1524"));
    EXPECT_EQ(cambios.CmbTipo, QStringLiteral("Tickets"));
    EXPECT_EQ(cambios.cCodDpto, QStringLiteral("3"));

    if (hayPoppler()) {
        struct Esperado
        {
            const char *fichero, *titulo, *cabecera, *importe;
        };
        for (const Esperado &e : { Esperado { "77.pdf", "3 - 77", "Albaran: 77", "4,40" },
                 Esperado { "1524.pdf", "3 - 1524", "Tiquet: 1524", "2,20" },
                 Esperado { "1524-5.pdf", "5 - 1524", "Tiquet: 1524", "3,30" } }) {
            SCOPED_TRACE(e.fichero);
            const QString pdf = carpeta + QLatin1String(e.fichero);
            test::copiaArtefacto(pdf, QStringLiteral("lote-pdf-") + QLatin1String(e.fichero));
            EXPECT_EQ(tituloDe(pdf), QLatin1String(e.titulo));
            const QString texto = textoDe(pdf);
            for (const char *t : { "====COPIA====", e.cabecera, "Camarero: 3", "Comensales: 2",
                     "Mesa: B-12", "14-03-2026 / 13:05", e.importe, "Forma de Pago: Efectivo" })
                EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n"
                                                                  << texto.toStdString();
        }
    }

    // The same range again: every document once more under a new name, none replaced.
    QMap<QString, QByteArray> antes;
    for (const QString &n : nombres())
        antes[n] = bytes(n);
    vistos.clear();
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos, QStringList { "Terminado: Proceso Finalizado" });
    EXPECT_EQ(nombres(),
        (QStringList {
            "1524-3.pdf", "1524-5-2.pdf", "1524-5.pdf", "1524.pdf", "77-3.pdf", "77.pdf" }));
    for (auto i = antes.cbegin(); i != antes.cend(); ++i)
        EXPECT_EQ(bytes(i.key()), i.value()) << i.key().toStdString();
}

// Department 3 uses ticket 1524 again the next day: over both days each date's document is a
// file of its own, never the first day's twice.
TEST_P(ReemisionPdf, UnNumeroDeOtroDiaEsOtroDocumento)
{
    documento(3, 1524, 0, "6.60", "6.00", kDia.addDays(1));
    sel.cFechaFin = kDia.addDays(1);
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos, QStringList { "Terminado: Proceso Finalizado" });
    EXPECT_EQ(nombres(), (QStringList { "1524-3.pdf", "1524-5.pdf", "1524.pdf", "77.pdf" }));
    if (!hayPoppler())
        return;
    const QString primero = textoDe(carpeta + QStringLiteral("1524.pdf"));
    const QString segundo = textoDe(carpeta + QStringLiteral("1524-3.pdf"));
    EXPECT_TRUE(primero.contains(u"2,20")) << primero.toStdString();
    EXPECT_TRUE(segundo.contains(u"6,60")) << segundo.toStdString();
    EXPECT_FALSE(segundo.contains(u"2,20")) << segundo.toStdString();
}

TEST_P(ReemisionPdf, UnRangoVacioSoloDiceQueHaTerminado)
{
    sel.cFecha = sel.cFechaFin = kDia.addDays(1);
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos, QStringList { "Terminado: Proceso Finalizado" });
    EXPECT_TRUE(nombres().isEmpty());
}

TEST_P(ReemisionPdf, UnDocumentoQueNoSePuedeEscribirSeCuentaAlFinalYElLoteSigue)
{
    // Every name of department 5's ticket 1524 is taken before the batch starts (and 1524.pdf
    // goes to department 3's).
    ASSERT_TRUE(QDir().mkpath(carpeta));
    for (int i = 1; i < 1000; ++i) {
        QFile f(carpeta + printing::NombrePdf(1524, 5, i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    sel.cFechaFin = kDia.addDays(1);
    documento(5, 1525, 0, "1.10", "1.00", kDia.addDays(1));
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos,
        (QStringList {
            "Error: No se han podido escribir 1 documentos", "Terminado: Proceso Finalizado" }));
    for (const char *escrito : { "77.pdf", "1524.pdf", "1525.pdf" })
        EXPECT_TRUE(bytes(QString::fromLatin1(escrito)).startsWith("%PDF-")) << escrito;
    EXPECT_EQ(nombres().size(), 1002);
}

TEST_P(ReemisionPdf, UnaCarpetaQueNoSePuedeEscribirLoDiceUnaVezYParaElLote)
{
    // A file stands where the folder should be made.
    QFile f(tmp.path() + QStringLiteral("/Tickets"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos,
        QStringList { QStringLiteral("Error: No se puede escribir el documento «%1»")
                          .arg(carpeta + "77.pdf") });
}

// The test mode "1" shows each copy's print file in the listing viewer once its PDF is written;
// no other diagnostics, and nothing at all under any other value.
TEST_P(ReemisionPdf, ElModoDePruebaMuestraElFicheroDeCadaCopia)
{
    for (const char *modo : { "0", "2", "1" }) {
        SCOPED_TRACE(modo);
        terminal::Param.lTest = QString::fromLatin1(modo);
        QStringList escritos;
        Modal::script([&](QDialog &d) {
            if (auto *visor = qobject_cast<dialogs::VisorListado *>(&d)) {
                escritos << nombres().join(u',');
                if (escritos.size() == 1) {
                    for (const QSize &t : { QSize(1024, 768), QSize(1920, 1080) })
                        EXPECT_TRUE(test::guardaEnPantalla(
                            *visor, QStringLiteral("copia-pdf-modo-prueba-%1").arg(t.width()), t));
                }
            }
            vistos << test::textoDialogo(d);
            d.accept();
        });
        vistos.clear();
        QDir(carpeta).removeRecursively();
        ImprimeTicketsPDF(nullptr, sel);
        const bool muestra = modo[0] == '1';
        EXPECT_EQ(vistos.size(), muestra ? 4 : 1) << vistos.join(u'|').toStdString();
        EXPECT_EQ(vistos.last(), QStringLiteral("Terminado: Proceso Finalizado"));
        // Each viewer opens once its own file is there.
        const QStringList esperados = muestra
            ? QStringList { "77.pdf", "1524.pdf,77.pdf", "1524-5.pdf,1524.pdf,77.pdf" }
            : QStringList();
        EXPECT_EQ(escritos, esperados);
    }
    terminal::Param.lTest = QStringLiteral("0");
}

// Under lImpresoraPred each copy loads the default printer's profile: without it no document is
// written, each says so, and the batch goes on; with it every document is.
TEST_P(ReemisionPdf, ConImpresoraPredeterminadaCadaCopiaCargaSuPerfil)
{
    terminal::Param.lImpresoraPred = QStringLiteral("1");
    terminal::Param.lTipoFormato = QStringLiteral("0");
    ImprimeTicketsPDF(nullptr, sel);
    const QString sinPerfil = QStringLiteral(
        "Error de impresión: La Impresora de tiquets para este departamento aún no está "
        "configurada...");
    ASSERT_EQ(vistos.size(), 3 * 2 + 2) << vistos.join(u'\n').toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(vistos.at(2 * i).contains(QStringLiteral("no está definida")))
            << vistos.at(2 * i).toStdString();
        EXPECT_EQ(vistos.at(2 * i + 1), sinPerfil);
    }
    EXPECT_EQ(vistos.mid(6),
        (QStringList {
            "Error: No se han podido escribir 3 documentos", "Terminado: Proceso Finalizado" }));
    EXPECT_TRUE(nombres().isEmpty());

    sql(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) "
                       "VALUES (900, 'Predeterminada', 1, 0)"));
    vistos.clear();
    ImprimeTicketsPDF(nullptr, sel);
    EXPECT_EQ(vistos, QStringList { "Terminado: Proceso Finalizado" });
    EXPECT_EQ(nombres(), (QStringList { "1524-5.pdf", "1524.pdf", "77.pdf" }));
    terminal::Param.lImpresoraPred = QStringLiteral("0");
}

TEST_P(ReemisionPdf, CadaCopiaSeBuscaPorSuNumeroYSuDepartamento)
{
    struct Caso
    {
        const char *nombre;
        int tiquet, albaran, dpto;
        const char *cCodDpto, *CmbTipo;
        QDate cFecha;
        const char *titulo; // nullptr: not found, nothing written
        const char *escribeDpto; // what goes into cCodDpto; nullptr: nothing
    };
    const QDate otroDia(2026, 1, 2);
    const Caso casos[] = {
        // The window's dates do not restrict a lookup with a department.
        { "tiquet fuera del rango", 1524, 0, 5, "", "Tickets", otroDia, "5 - 1524", "5" },
        { "con departamento elegido", 1524, 0, 5, "3", "Tickets", otroDia, "5 - 1524", nullptr },
        { "albarán", 0, 77, 3, "", "Albaranes", otroDia, "3 - 77", nullptr },
        { "albarán de otro departamento", 0, 77, 5, "", "Albaranes", otroDia, nullptr, nullptr },
        // Without any department only the window's first date finds it.
        { "sin departamento, su fecha", 1524, 0, 0, "", "Tickets", kDia, "3 - 1524", nullptr },
        { "sin departamento, otra fecha", 1524, 0, 0, "", "Tickets", otroDia, nullptr, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta).removeRecursively();
        SeleccionAnalisis s;
        s.cCodDpto = QString::fromLatin1(c.cCodDpto);
        s.CmbTipo = QString::fromLatin1(c.CmbTipo);
        s.cFecha = s.cFechaFin = c.cFecha;
        const CopiaPdf copia = ReemiteTiquetPDF(db(), c.tiquet, c.albaran, c.dpto, s, carpeta);
        if (!c.titulo) {
            EXPECT_EQ(copia.estado, CopiaPdf::NoEncontrado) << copia.mensaje.toStdString();
            EXPECT_TRUE(nombres().isEmpty());
            continue;
        }
        ASSERT_EQ(copia.estado, CopiaPdf::Escrita) << copia.mensaje.toStdString();
        EXPECT_EQ(copia.cambios.cCodDpto.value_or(QStringLiteral("(nada)")),
            c.escribeDpto ? QString::fromLatin1(c.escribeDpto) : QStringLiteral("(nada)"));
        if (hayPoppler()) {
            EXPECT_EQ(tituloDe(copia.ruta), QLatin1String(c.titulo));
        }
    }
}

// The page items of a copy of TiraZ's document `numero` of `dpto` in variant `v`, each as
// "text@x/alignment" (trimmed; a right-aligned text by its right edge), "/15" after an enlarged
// one.
QStringList paginaCopia(platform::Db &db, const VarianteCopia &v, int dpto, int numero,
    bool albaran, std::vector<printing::TextoRegistrado> *textos = nullptr)
{
    using namespace printing::ticket;
    ConsultaDocumento consulta;
    consulta.tabla = TablaDocumento::TiraZ;
    consulta.departamento = dpto;
    consulta.seleccion
        = { albaran ? SeleccionDocumento::Albaran : SeleccionDocumento::Tiquet, numero };
    const auto doc = LeeDocumentoCerrado(db, consulta);
    EXPECT_TRUE(doc.ok() && !doc->vacio());
    if (!doc.ok() || doc->vacio())
        return {};
    CopiaTiquet c;
    c.documento = &*doc;
    c.numero = numero;
    c.albaran = albaran;
    c.nIvaDpto = *data::DevuelveIva(dpto, false);
    c.pagina = true;
    c.conCodigos = false;
    printing::RegistroPagina p;
    p.setFuente({ QStringLiteral("Tahoma"), 10 });
    printing::TrabajoTexto j;
    const auto r = EscribeCopiaTiquet(c, v, j, &p);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    QStringList out;
    for (const auto &t : p.textos())
        out << t.texto.trimmed() + u'@'
                + QString::number(t.alineacion == u"TD" ? t.x + t.ancho : t.x, 'f', 2) + u'/'
                + t.alineacion + (t.fuente.tamano == 15 ? QStringLiteral("/15") : QString());
    if (textos)
        *textos = p.textos();
    return out;
}

// Where the PDF copy's page differs from the history copy's: its header form, the enlarged
// VAT-included total at 8 cm, a line priced 0 under lNoImprimirPrecio0, a first invitation
// slot of a pesetas department.
TEST_P(ReemisionPdf, SuPaginaDifiereDeLaDelHistorialDondeSeDice)
{
    terminal::Param.lNoImprimirPrecio0 = QStringLiteral("1");
    test::HistoriaVentas h(db());
    h.producto(1, 2, QStringLiteral("Agua"))
        .departamento(7, QStringLiteral("Hotel"), QStringLiteral("1.10"), QStringLiteral("PTA"))
        .formaPago(7, 9, QStringLiteral("Invitación"), 3);
    // A line priced 0 on ticket 1524 of department 3.
    test::LineaVenta agua = linea(3, 1524, 0, "0.00", "0.00");
    agua.codigo = 2;
    agua.pagos.clear();
    h.cerrada(agua);
    // Ticket 40 of the pesetas department, paid by invitation.
    test::LineaVenta invitada = linea(7, 40, 0, "5.50", "5.00");
    invitada.pagos = { { 9, QStringLiteral("5.00") } };
    invitada.nom0 = QStringLiteral("X~JUAN");
    h.cerrada(invitada);

    struct Caso
    {
        const char *nombre;
        const VarianteCopia &variante;
        int dpto, numero;
        bool albaran;
        QStringList estan, noEstan;
    };
    const Caso casos[] = {
        { "tiquet", kCopiaPdf, 3, 1524, false,
            { "Tiquet: 1524@0.00/I", "Camarero: 3@0.00/I", "Comensales: 2@3.80/I",
                "Mesa: B-12@0.00/I", "14-03-2026 / 13:05@3.80/I", "2,20@8.00/TD/15",
                "Agua@1.00/I" },
            { "Camarero: 3@3.80/I", "2,20@9.00/TD/15" } },
        { "albarán", kCopiaPdf, 3, 77, true, { "Albaran: 77@0.00/I", "4,40@8.00/TD/15" },
            { "Tiquet: 77@0.00/I" } },
        { "historial", kCopiaHistoria, 3, 1524, false,
            { "Tiquet: 1524@0.00/I", "Camarero: 3@3.80/I", "2,20@9.00/TD/15" },
            { "Agua@1.00/I", "2,20@8.00/TD/15" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList d = paginaCopia(db(), c.variante, c.dpto, c.numero, c.albaran);
        for (const QString &t : c.estan)
            EXPECT_TRUE(d.contains(t)) << t.toStdString() << "\n" << d.join(u'\n').toStdString();
        for (const QString &t : c.noEstan)
            EXPECT_FALSE(d.contains(t)) << t.toStdString();
    }

    // The number stands alone; waiter and covers share the next line.
    std::vector<printing::TextoRegistrado> textos;
    paginaCopia(db(), kCopiaPdf, 3, 1524, false, &textos);
    const auto y = [&](const QString &inicio) {
        for (const auto &t : textos)
            if (t.texto.startsWith(inicio))
                return t.y;
        return -1.0;
    };
    EXPECT_LT(y(QStringLiteral("Tiquet: ")), y(QStringLiteral("Camarero: ")));
    EXPECT_EQ(y(QStringLiteral("Camarero: ")), y(QStringLiteral("Comensales: ")));
    EXPECT_LT(y(QStringLiteral("Comensales: ")), y(QStringLiteral("Mesa: ")));

    // A first invitation slot in pesetas: the history copy keeps it to its text job, the PDF
    // copy draws the slot's line and its authorisation.
    const auto invitacion = [&](const VarianteCopia &v) {
        return paginaCopia(db(), v, 7, 40, false).filter(QStringLiteral("Invitación")).size();
    };
    EXPECT_EQ(invitacion(kCopiaHistoria), 0);
    EXPECT_EQ(invitacion(kCopiaPdf), 1);
}

// ---- Another terminal's batch ----

// The batch over 14 March into the folder KUZ_LOTE_CARPETA, started once KUZ_LOTE_SUELTA exists;
// hands back the notices it showed.
TEST(PdfBatchRaceHijo, Entrada)
{
    if (qEnvironmentVariableIsEmpty("KUZ_LOTE_CARPETA"))
        return;
    ASSERT_TRUE(terminal::ConexionBD().open(test::conexionDelPadre()).ok());
    test::writeIni("[Orbanza]\r\nCarpetaTicketsPDF=" + qgetenv("KUZ_LOTE_CARPETA") + "\r\n");
    terminal::Param.lRestPelmok = QStringLiteral("0");
    terminal::Param.lImpresoraPred = QStringLiteral("0");
    registraReemisionPdf();
    QStringList vistos;
    QList<bool> respuestas;
    test::respondeDialogos(vistos, respuestas);
    SeleccionAnalisis s;
    s.cFecha = s.cFechaFin = kDia;
    test::avisaPadre('r');
    ASSERT_TRUE(test::esperaFichero(qEnvironmentVariable("KUZ_LOTE_SUELTA")));
    ImprimeTicketsPDF(nullptr, s);
    for (const QString &v : vistos)
        test::resultadoHijo(v);
    Modal::script({});
    terminal::ConexionBD().close();
}

// Two terminals' batches over the same documents into one folder at once, each on its own
// connection: between them every document is written twice, under names of their own, and no
// file is replaced; twenty tickets of one number in each department make every name a contested
// one.
class PdfBatchRace : public ReemisionPdf
{
protected:
    test::TerminalesHijo m_hijos { QStringLiteral("PdfBatchRaceHijo.Entrada"), tmp.path() };
};

TEST_P(PdfBatchRace, TwoBatchesIntoOneFolderAtOnce)
{
    for (int n = 1; n <= 20; ++n) {
        documento(3, n, 0, "1.10", "1.00");
        documento(5, n, 0, "1.10", "1.00");
    }
    const QString suelta = tmp.filePath(QStringLiteral("suelta"));
    for (int i = 0; i < 2; ++i) {
        test::VariablesHijo v { { "KUZ_LOTE_CARPETA", carpeta.toUtf8() },
            { "KUZ_LOTE_SUELTA", suelta.toUtf8() } };
        v << test::variablesConexion(database().settings());
        ASSERT_EQ(m_hijos.arranca(v).esperaAviso(60000), 'r');
    }
    QFile(suelta).open(QIODevice::WriteOnly);
    // Each batch went through every document.
    EXPECT_EQ(m_hijos.resultados(),
        (QStringList { "Terminado: Proceso Finalizado", "Terminado: Proceso Finalizado" }));
    constexpr int kDocumentos = 43;
    EXPECT_EQ(nombres().size(), 2 * kDocumentos);
    // Each document twice, whole, under its own title.
    QMap<QString, int> titulos;
    for (const QString &n : nombres()) {
        EXPECT_TRUE(bytes(n).startsWith("%PDF-")) << n.toStdString();
        if (hayPoppler())
            ++titulos[tituloDe(carpeta + n)];
    }
    if (hayPoppler()) {
        EXPECT_EQ(titulos.size(), kDocumentos);
        for (auto i = titulos.cbegin(); i != titulos.cend(); ++i)
            EXPECT_EQ(i.value(), 2) << i.key().toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(ReemisionPdf);
KUZ_INSTANTIATE_DB_TEST(PdfBatchRace);

} // namespace reemision_pdf_tests
