/*
 * Connects the history window's print commands to the reprint routines. Each command turns the
 * selection into a PeticionReemision, calls a routine by name through llamaRutinaReemision and
 * returns the control changes for the window to apply. ImprimeUna handles one number;
 * ImprimeTicketsPDF lists the documents of the dates, prepares their reads ahead and then calls
 * the same routine for one after another, carrying each one's changes into the next request.
 * registraComandosReemision has to run before the window can find any of these commands.
 */
#include "documents/ComandosReemision.h"

#include "common/Avisos.h"
#include "common/Traduce.h"
#include "data/lookups/Lectura.h"
#include "documents/ComandosAnalisis.h"
#include "documents/FrmAnalisis.h"
#include "documents/ReemisionPdf.h"
#include "printing/page/PdfPagina.h"
#include "printing/page/PdfReservado.h"
#include "printing/ticket/DocumentosAnticipados.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <optional>
#include <vector>

namespace kuz::documents {

namespace {

// Anything but "0" counts as on, an empty text included.
bool activo(const QString &flag)
{
    return flag != QLatin1String("0");
}

void avisoKuz(const QString &mensaje)
{
    common::MuestraAviso(mensaje, QStringLiteral("KUZ"), QString());
}

// Applies what a routine changed to the selection the next call reads.
void anota(SeleccionAnalisis &sel, CambiosAnalisis &cambios, const CambiosAnalisis &de)
{
    // A field left unset keeps its earlier value in both places; one that is set also goes to
    // `cambios`, so the window ends up with the latest value of each.
    if (de.cCodDpto) {
        sel.cCodDpto = *de.cCodDpto;
        cambios.cCodDpto = de.cCodDpto;
    }
    if (de.RTiquet) {
        sel.RTiquet = *de.RTiquet;
        cambios.RTiquet = de.RTiquet;
    }
    if (de.CmbTipo) {
        sel.CmbTipo = *de.CmbTipo;
        cambios.CmbTipo = de.CmbTipo;
    }
}

bool segundaRejillaVacia(QWidget *ventana)
{
    // A null window, or one of another type, counts as an empty grid.
    auto *w = qobject_cast<FrmAnalisis *>(ventana);
    return !w || w->dxDBGrid1->gridModel().rows().rows() == 0;
}

// One document of the batch's list: its routine's request and the window's row it shows.
struct DocumentoLote
{
    PeticionReemision p;
    CambiosAnalisis fila;
};

DocumentoLote documentoLote(const QSqlRecord &r)
{
    DocumentoLote d;
    d.p.tiquet = r.value(QStringLiteral("N_Tiquet")).toInt();
    d.p.departamento = r.value(QStringLiteral("Departamento")).toInt();
    d.p.fechaHotel = platform::Db::toDate(r.value(QStringLiteral("FechaHotel")));
    // Ticket number 0 marks a delivery note. Ticket 125 gives "125" and "Tickets"; ticket 0 with
    // Albaran 48 gives "0" and "Albaranes", and only then is p.albaran filled.
    if (d.p.tiquet != 0) {
        d.fila.RTiquet = QString::number(d.p.tiquet);
        d.fila.CmbTipo = QStringLiteral("Tickets");
    } else {
        d.fila.RTiquet = QStringLiteral("0");
        d.fila.CmbTipo = QStringLiteral("Albaranes");
        d.p.albaran = r.value(QStringLiteral("Albaran")).toInt();
    }
    return d;
}

} // namespace

QString rutinaImpresion(ImpresionUna comando)
{
    const auto &p = terminal::Param;
    if (activo(p.lTicketComp))
        return kReemiteTicketEstrecho;
    if (activo(p.lImpresionCundro))
        return kReemiteTicketLaserCundro;
    if (comando == ImpresionUna::DelDia)
        return kReemiteTiquetX;
    return p.ListarTiquetNuevo != 0 ? kReemiteTiquetNuevo : kReemiteTiquet;
}

std::optional<int> numeroReemision(const QString &texto)
{
    bool ok = false;
    // " 125 " gives 125; "12a", "1.5" and an empty text give nothing.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

CambiosAnalisis ImprimeUna(
    ImpresionUna comando, QWidget *ventana, const SeleccionAnalisis &sel, bool segundaVacia)
{
    // Tested before the conversion, which would otherwise report an empty box as an invalid
    // number.
    if (sel.RTiquet.isEmpty()) {
        if (segundaVacia)
            common::MuestraAviso(
                QStringLiteral("No Existen registros a listar..."), QStringLiteral("Aviso"), {});
        return {};
    }
    const std::optional<int> n = numeroReemision(sel.RTiquet);
    if (!n) {
        avisoKuz(QStringLiteral("El número de ticket no es válido"));
        return {};
    }
    // The PDF batch leaves "0" in RTiquet after a delivery note, so that value must not be printed
    // as a ticket.
    if (*n <= 0 || sel.cAlbaran)
        return {};
    const QString rutina = rutinaImpresion(comando);
    // That layout reads its department from the window alone.
    if (rutina == kReemiteTicketLaserCundro && !sel.departamento()) {
        avisoKuz(QStringLiteral("Debes seleccionar un Departamento"));
        return {};
    }
    PeticionReemision p;
    p.tiquet = *n;
    p.seleccion = sel;
    return llamaRutinaReemision(rutina, ventana, p).cambios;
}

CambiosAnalisis ImprimeTicketsPDF(QWidget *ventana, const SeleccionAnalisis &sel)
{
    // Without its routine every document would say so: once is enough.
    if (!hayRutinaReemision(kReemiteTiquetPDF)) {
        common::AvisoOpcionNoDisponible(kReemiteTiquetPDF);
        return {};
    }
    QString sql = QStringLiteral("SELECT Departamento, N_Tiquet, Albaran, FechaHotel FROM TiraZ "
                                 "WHERE FechaHotel >= ? AND FechaHotel <= ?");
    QVariantList valores { sel.cFecha, sel.cFechaFin };
    // The placeholders are filled by position: the department's value has to be added after the
    // two dates, as its condition is.
    if (const auto dpto = sel.departamento()) {
        sql += QStringLiteral(" AND Departamento = ?");
        valores << *dpto;
    }
    // Grouping returns one row per document: three TiraZ rows with the same four values give a
    // single PDF. The order also fixes which document comes last, and so what the window shows at
    // the end.
    sql += QStringLiteral(" GROUP BY Departamento, N_Tiquet, Albaran, FechaHotel "
                          "ORDER BY Departamento, N_Tiquet, Albaran, FechaHotel");
    auto documentos = terminal::ConexionBD().query(sql, valores);
    if (common::AvisaLecturaFallida(
            documentos, "los documentos de la selección", QStringLiteral("Imprimir Tickets a PDF")))
        return {};
    // Set only once the list has been read, so a failed read leaves the terminal's mode as it was.
    terminal::Param.lLaser = QStringLiteral("1");
    // Every document asks the same labels, department, payment methods, printer and customers,
    // which the batch never writes: read once for the run.
    common::TraduccionesRepetidas traducciones;
    data::lectura::LecturasRepetidas ajustes(
        data::lectura::kTablasAjustesImpresion + QStringList { QStringLiteral("Clientes") });
    // The files are made on other threads while the next document is drawn; the test mode
    // shows each one's print file once it is written, so it makes them one by one.
    std::optional<printing::LotePdf> lote;
    if (terminal::Param.lTest != QLatin1String("1"))
        lote.emplace();
    ajustes.precargaProductosHistorico(sel.cFecha, sel.cFechaFin);
    const QString carpeta = printing::CarpetaTicketsPDF();
    std::vector<DocumentoLote> lista;
    for (const QSqlRecord &r : *documentos)
        lista.push_back(documentoLote(r));
    // Each document is read on a connection of its own while the one before is drawn, by the
    // lookup its routine will make; one that asks otherwise reads its own.
    std::vector<printing::ticket::ConsultaDocumento> consultas;
    {
        // A rehearsal of the loop below on a copy of the selection, so each lookup is built from
        // the number and type its document will have. What a routine changes by itself cannot be
        // foreseen here, and `ignorados` is thrown away so that nothing reaches the window.
        SeleccionAnalisis prevista = sel;
        CambiosAnalisis ignorados;
        for (const DocumentoLote &d : lista) {
            anota(prevista, ignorados, d.fila);
            consultas.push_back(ConsultaCopiaPdf(
                d.p.tiquet, d.p.albaran, d.p.departamento, prevista, d.p.fechaHotel));
        }
    }
    // The loop never names this object, but it has to stay in scope until the last document is
    // drawn. Its lookups are in the order of `lista`.
    printing::ticket::DocumentosAnticipados anticipados(
        terminal::ConexionBD(), std::move(consultas));
    SeleccionAnalisis actual = sel;
    CambiosAnalisis cambios;
    int fallidos = 0;
    for (auto &[p, fila] : lista) {
        // The row goes in before the call and the routine's changes after it, so the routine has
        // the last word. The rows never set cCodDpto: a department changed by one routine stays
        // for the documents that follow.
        anota(actual, cambios, fila);
        p.seleccion = actual;
        p.carpetaPdf = carpeta;
        const ResultadoReemision hecho = llamaRutinaReemision(kReemiteTiquetPDF, ventana, p);
        anota(actual, cambios, hecho.cambios);
        // A folder that cannot be written fails every document alike: told once, and no more.
        if (hecho.detiene) {
            common::MuestraAviso(hecho.fallo, QStringLiteral("Error"), QStringLiteral("Falso"));
            return cambios;
        }
        if (!hecho.fallo.isEmpty())
            ++fallidos;
    }
    // Files may still be in the making when the loop ends, so their failures are known only after
    // this wait. Two failed calls and one failed file are reported as 3.
    if (lote)
        fallidos += int(lote->espera().size());
    if (fallidos > 0)
        common::MuestraAviso(
            QStringLiteral("No se han podido escribir %1 documentos").arg(fallidos),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    common::MuestraAviso(
        QStringLiteral("Proceso Finalizado"), QStringLiteral("Terminado"), QStringLiteral("Falso"));
    return cambios;
}

std::optional<int> numeroIdioma(const QString &texto)
{
    static const char *const idiomas[] = { "Español", "Inglés", "Frances", "Italiano", "Catalán" };
    // The match is exact, accents and case included: "Inglés" is at index 1 and gives 2, while
    // "Ingles" gives nothing. The bound 5 has to follow the length of the list.
    for (int i = 0; i < 5; ++i)
        if (texto == QString::fromUtf8(idiomas[i]))
            return i + 1;
    return std::nullopt;
}

int idiomaGuardado()
{
    auto v = terminal::LeeParametro(QStringLiteral("lIdiomaActual"), terminal::cIDKuz);
    if (!v.ok())
        return terminal::lIdiomaActual;
    // A stored text that is no number gives 0; the language in use is the fallback only for a
    // failed read.
    return v->trimmed().toInt();
}

void registraComandosReemision()
{
    registraComandoAnalisis(
        QStringLiteral("Command1"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            // The grid is examined at each click, not at registration, so the notice follows what
            // the window shows then.
            return ImprimeUna(ImpresionUna::Command1, ventana, sel, segundaRejillaVacia(ventana));
        });
    registraComandoAnalisis(
        QStringLiteral("ImpticketDetalle"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            return ImprimeUna(ImpresionUna::DelDia, ventana, sel, segundaRejillaVacia(ventana));
        });
    registraComandoAnalisis(
        QStringLiteral("ImprimirAlbaran"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            // Unlike ImprimeUna, an empty box is passed over in silence, and 0 or a negative
            // number still goes to the routine.
            if (sel.RTiquet.isEmpty())
                return CambiosAnalisis {};
            const std::optional<int> n = numeroReemision(sel.RTiquet);
            if (!n) {
                avisoKuz(QStringLiteral("El número de ticket no es válido"));
                return CambiosAnalisis {};
            }
            PeticionReemision p;
            p.tiquet = *n;
            p.seleccion = sel;
            return llamaRutinaReemision(kReemiteAlbaran, ventana, p).cambios;
        });
    registraComandoAnalisis(QStringLiteral("ImprimirTicketPDF"), &ImprimeTicketsPDF);
}

} // namespace kuz::documents
