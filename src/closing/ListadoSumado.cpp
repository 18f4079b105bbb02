/*
 * Prints one listing for all departments together, from a single walk over the chosen range.
 * ImprimeListadoCierre hands the walk a set of callbacks; when the sums are ready, the last one
 * calls imprimeListado, which settles the printer and then either sends a page or writes a text
 * file. What happened is left in an Impreso, and once the walk has ended that record decides
 * whether to show the file, send it or just give a notice. Choosing the printer also sets lLaser
 * and loads the profile, so it must come before anything is formatted.
 */
#include "closing/ListadoSumado.h"

#include "closing/BloquesListadoSumado.h"
#include "closing/FechaNegocio.h"
#include "closing/HojaCierre.h"
#include "closing/LineasInforme.h"
#include "closing/ListadoCierre.h"
#include "closing/RecorridoListado.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "printing/DestinosListado.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "terminal/TerminalParams.h"

#include <QFile>

#include <optional>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::TrabajoTexto;

namespace kuz::closing {

using namespace lineas;

namespace {

// Width of the rules in characters. imprimeListado prints the header for the full layout alone,
// where this gives 56.
int ancho()
{
    return terminal::Param.lCierreComprimido != u"0" ? 32 : 56;
}

// Stores the department's flag in the shared terminal state, where finListadoTexto and the page
// choice find it later. On a failed read the old value stays.
Status laserDe(int departamento)
{
    auto laser = data::DptoTieneImpLaser(departamento);
    if (!laser.ok())
        return Status::failureOf(laser);
    terminal::Param.lLaser = *laser;
    return {};
}

} // namespace

Result<SalidaInforme> salidaListadoSumado(
    const QString &destino, int departamento, const AvisosCierre &avisos)
{
    using R = Result<SalidaInforme>;
    // The dialog needs both the switch and a callback to show it; without the callback the choice
    // is made as if the switch were off.
    const bool pide = terminal::Param.lPideopcionImpresoraCierre != u"0" && avisos.eligeImpresora;
    const QString dispositivo = printing::DispositivoImpresora(destino);
    const bool pantalla = dispositivo == kPorPantalla;
    // A workbook is no printer: the listing has none.
    if (!pide && !pantalla && printing::EsPseudoDestino(dispositivo))
        return SalidaInforme();
    const int terminalDpto = terminal::Param.nCodDpto;
    const bool sinDpto = departamento <= 0;
    // With departamento 0 and terminal 4 the listing works as department 4. sinDpto remembers that
    // it was a fallback, since that case needs the extra loading below.
    const int dpto = sinDpto ? terminalDpto : departamento;
    if (!pide && sinDpto) {
        // A listing of no department takes the terminal's page flag, and for the screen its
        // first printer's profile.
        if (const Status st = laserDe(terminalDpto); !st.ok())
            return R::failureOf(st);
        if (pantalla) {
            auto primera = printing::DevuelveImpresoraDpto(terminalDpto, 0);
            if (!primera.ok())
                return R::failureOf(primera);
            auto carga = printing::CargaImpresora(terminalDpto, *primera);
            if (!carga.ok())
                return R::failureOf(carga);
        }
    }
    // Borrows the closing's own printer choice by filling in a closing request: the terminal's
    // department goes in the request, the listing's is passed beside it.
    PeticionCierre cierre;
    cierre.destino = destino;
    cierre.dptoCierre = terminalDpto;
    auto elegida = eligeSalidaInforme(cierre, dpto, avisos);
    if (!elegida.ok())
        return elegida;
    SalidaInforme s = *elegida;
    // Only the name is replaced; the profile already loaded stays.
    if (!pide && !pantalla && terminal::Param.lImpresoraPred == u"0") {
        // The department's first printer, whose profile the choice loaded, not the one chosen.
        auto primera = printing::DevuelveImpresoraDpto(dpto, 0);
        if (!primera.ok())
            return R::failureOf(primera);
        s.impresora = *primera;
    }
    // Resolved again because the name may have just been replaced. The page flag has to be worked
    // out last, from the final printer and the lLaser the choice left behind.
    const QString elegido = printing::DispositivoImpresora(s.impresora);
    s.pagina
        = terminal::Param.lLaser != u"0" && !s.impresora.trimmed().isEmpty() && elegido != kExcel;
    return s;
}

void cabeceraTextoSumado(TrabajoTexto &j, const CabeceraSumado &c, const TotalesCierre &t)
{
    auto a = [&](const QString &s) { return j.texto(s); };
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    j.linea(a(QStringLiteral("Listado Cierre KUZ")));
    j.linea(doble);
    j.linea(a(QStringLiteral("Departamento: TODOS ")));
    j.linea(a(QStringLiteral("Camarero    : ") + c.camarero));
    j.linea(a(QStringLiteral("Fecha Hotel : ") + fechaCorta(c.fechaHotel)));
    // An empty line stands where the standard listing prints the current date.
    j.linea();
    j.linea(a(QStringLiteral("Hora        : ")
        + platform::Clock::time().toString(QStringLiteral("HH:mm:ss"))));
    j.linea(doble);
    j.linea(a(QStringLiteral("Concepto       Mañana     Tarde     Noche      Total  Nº")));
    j.linea(doble);
    // Only the terminal's switch counts here; the request's own exclusion is not consulted.
    for (const QString &l : rangos(t, terminal::Param.PreFacturaTexto != u"0"))
        j.linea(a(l));
    j.linea(TrabajoTexto::rule(ancho(), kSimple));
}

FormaTiquetNuevo formaListadoSumado()
{
    // Starts from the ticket listing's form and replaces three settings, so a change to any other
    // setting there shows up here as well.
    FormaTiquetNuevo f = formaListadoTiquets();
    f.regla = 6.5;
    f.encabezado
        = QStringLiteral("Concepto         Mañana       Tarde       Noche       Total  Nº");
    f.columnasRangos = std::array<double, 3> { 3, 5, 7 };
    return f;
}

namespace {

// What the print stage leaves for the end: the file of the text form, or the page sent.
struct Impreso
{
    // Filled once a printer is known; its impresora is where the file goes after the walk.
    SalidaInforme salida;
    // Set as the last step of the text form, so a value means a complete file exists.
    std::optional<QString> ruta;
    // Tells a run without a printer from a page already sent, as both leave ruta empty.
    bool sinImpresora = false;
};

Status imprimeListado(Db &db, const PeticionListadoCierre &p, const EntornoListadoSumado &e,
    const DatosDpto &d, const TotalesCierre &t, const QString &etiquetaTips, Impreso &impreso)
{
    auto salida = salidaListadoSumado(p.destino, d.departamento, e.avisos);
    if (!salida.ok())
        return Status::failureOf(salida);
    // The same fallback as in salidaListadoSumado; the two must agree, or the names and dates
    // would belong to another department than the printer.
    const int dpto = d.departamento > 0 ? d.departamento : terminal::Param.nCodDpto;
    if (salida->impresora.trimmed().isEmpty()) {
        // Returns success, so the walk ends normally and its line count still reaches the caller;
        // the flag stops the end stage from adding a second message.
        impreso.sinImpresora = true;
        e.avisos.aviso(TextoSinImpresora(dpto), kTituloImpresionListado);
        return {};
    }
    impreso.salida = *salida;

    CabeceraSumado c;
    auto camarero = data::NombreCamarero(p.camarero, dpto);
    if (!camarero.ok())
        return Status::failureOf(camarero);
    c.camarero = *camarero;
    EntradaListadoSumado entrada;
    entrada.departamento = dpto;
    // The blocks get the business date whatever lFechaHotNo says; just the header's date, set
    // below, can become today's.
    entrada.fechaHotel = fechaNegocio(ReglaFecha::Comprimido, dpto);
    // Borrowed, not copied: the walk's totals must outlive this entry, which they do because it is
    // used within this call.
    entrada.totales = &t;
    auto lineas = lineasListado(rangoSumado(p));
    if (!lineas.ok())
        return Status::failureOf(lineas);
    entrada.lineas = *lineas;
    entrada.etiquetaTips = etiquetaTips;
    entrada.entreBloques = e.entreBloques;
    c.fechaHotel
        = terminal::Param.lFechaHotNo != u"0" ? platform::Clock::today() : entrada.fechaHotel;
    // The compressed layout drops the header in both forms; the blocks print either way.
    const bool completo = terminal::Param.lCierreComprimido == u"0";

    if (salida->pagina) {
        auto nombre = data::LeeDepartamento(dpto);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        c.nombreDpto = *nombre;
        return imprimeHojaListado(
            salida->impresora,
            [&](printing::DispositivoPagina &hoja) {
                if (completo) {
                    HojaCierre h(hoja);
                    DatosListado cabecera;
                    cabecera.nombreDpto = c.nombreDpto;
                    cabecera.camarero = c.camarero;
                    cabecera.fecha = c.fechaHotel;
                    dibujaCabeceraListado(h, formaListadoSumado(), cabecera, t);
                }
                // The pair names the text job and the page, with exactly one of them set; that
                // tells the blocks which form to produce.
                const Status st = BloquesListadoSumado(db, entrada, { nullptr, &hoja });
                if (!st.ok())
                    return st;
                return hoja.error().isEmpty() ? Status() : Status::failure(hoja.error());
            },
            terminal::Param.lBandejaImpresion != u"0");
    }
    auto hotel = data::NombreHotel();
    if (!hotel.ok())
        return Status::failureOf(hotel);
    TrabajoTexto job(printing::CodigoPaginaCargada());
    // The job is filled in printing order: opening, header, blocks, and the cut last.
    if (const Status st = aperturaInforme(job, *hotel, QStringLiteral("TODOS")); !st.ok())
        return st;
    if (completo)
        cabeceraTextoSumado(job, c, t);
    if (const Status st = BloquesListadoSumado(db, entrada, { &job, nullptr }); !st.ok())
        return st;
    job.anade(finListadoTexto());
    auto ruta = job.escribe();
    if (!ruta.ok())
        return Status::failureOf(ruta);
    impreso.ruta = *ruta;
    return {};
}

} // namespace

Result<int> ImprimeListadoCierre(
    Db &db, const PeticionListadoCierre &p, const EntornoListadoSumado &e)
{
    // The dictionary may note a text it lacks, a write: before the read transaction.
    QString etiquetaTips = QStringLiteral("Tips");
    etiquetaTips = common::Traduce(etiquetaTips, terminal::Param.lIdiomaActual);
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustesImpresion);
    int total = 0;
    Impreso impreso;
    PasoListado paso;
    paso.sumado = true;
    paso.inicio = [&](int n) { total = n; };
    paso.leida = avanceLectura(e.progreso, total);
    // Runs inside the walk, so the blocks' reads belong to it. A callback can return just a
    // status, which is why the file path travels through impreso.
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
        return imprimeListado(db, p, e, d, t, etiquetaTips, impreso);
    };
    auto leidas = recorreListado(db, p, paso);
    if (!leidas.ok()) {
        // The walk may report a failure after the file was written; the file is then removed, so
        // that no listing of a failed run is left behind.
        if (impreso.ruta)
            QFile::remove(*impreso.ruta);
        return leidas;
    }
    // An empty range ends silently, and a missing printer has already been announced.
    if (*leidas == 0 || impreso.sinImpresora)
        return leidas;

    // Judged by the window's destination, not by the printer that was settled on.
    const bool pantalla = printing::DispositivoImpresora(p.destino) == kPorPantalla;
    if (!impreso.ruta) {
        // The page was sent; for the screen it shows nothing but the end notice.
        if (pantalla || terminal::Param.lTest != u"0")
            e.avisos.aviso(kListadoFinalizado, kTituloListadoFinalizado);
        return leidas;
    }
    muestraInformeTerminado(*impreso.ruta, pantalla, e.avisos);
    // A blind listing, and one only shown, leave the file in the temporary folder.
    if (terminal::Param.lCierreCiego == u"1" || pantalla)
        return leidas;
    // Sends to the printer settled during the walk, which can differ from p.destino. By now the
    // walk is over, so a person slow to answer the retry question does not hold it open. Giving up
    // does not change the result, which stays the number of lines read.
    enviaListado(impreso.salida.impresora, *impreso.ruta, e.avisos);
    return leidas;
}

} // namespace kuz::closing
