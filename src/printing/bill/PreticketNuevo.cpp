/*
 * Prints a table's bill on a page printer, with some document lines going to a text print file
 * instead. ImprimePreTicketNuevo makes up to two runs, each with a fresh EstadoPreticketNuevo that
 * carries lines, numbers, totals and the page from one section to the next. A run checks the
 * printer, opens the page into the global ObjImpresion, numbers the table, then draws heading,
 * lines, first payment, totals, payments and foot in that order. Numbering has to come first,
 * since it loads the lines and sets the number the heading shows. A failure comes back as a
 * Status, and the unfinished page is dropped.
 */
#include "printing/bill/PreticketNuevo.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PreticketNuevoPie.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QMessageBox>

#include <cmath>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// Accepts a decimal comma or point, so "9,5" and "9.5" both give 9.5. Empty text, text that is no
// number, zero and negative sizes all give porDefecto.
double tamanoLetra(const QString &valor, double porDefecto)
{
    bool ok = false;
    const double t = QString(valor).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok && t > 0 ? t : porDefecto;
}

void blanco(DispositivoPagina &d)
{
    nuevo::FilaVacia(d);
}

// Returns encoded bytes, not a QString, because the result is joined to the byte lines of the text
// print file.
QByteArray derecha(const QString &valor, int ancho)
{
    return TrabajoTexto::ansi(nuevo::A(valor, "D", ancho));
}

// Both the setting and the terminal's current mode must hold. Numbering, the document line and the
// terminal's ticket number all ask here, so they agree on the kind of document.
bool esAlbaran()
{
    return terminal::activo(terminal::Param.PreFactura) && terminal::lEsAlbaran;
}

// The document line by kind: on the page, or for two kinds one line of the text print file.
Status lineaDocumento(EstadoPreticketNuevo &e)
{
    DispositivoPagina &d = *e.pagina;
    // The first number that is not 0 wins: delivery note, then ticket, then invitation. With
    // nAlbaran 0 and nTiquetMesa 1207 the line shows 1207.
    const int numero = e.nAlbaran != 0 ? e.nAlbaran
        : e.nTiquetMesa != 0           ? e.nTiquetMesa
                                       : e.nInvitacionMesa;
    const bool conNombre = terminal::activo(terminal::Param.lImprimeNomCamareroTicket);
    QString camarero = QString::number(e.Camarero);
    if (conNombre) {
        auto nombre = data::NombreCamarero(e.Camarero, e.IdDepartamento);
        // With names switched on, a failed lookup stops the bill; it does not fall back to the
        // waiter's number.
        if (!nombre.ok())
            return Status::failureOf(nombre);
        camarero = *nombre;
    }
    const QString n = QString::number(numero);
    const QString pax = QString::number(e.nComensalesMesa);
    nuevo::Renglon r(d);
    // The order of the branches matters: the staging table is tested before the delivery note, so
    // a staged delivery note goes to the text file and one from the open table goes on the page.
    // The lImpH5000 branch is reached only by a ticket from the open table.
    if (e.lLeeDeTemporal && esAlbaran()) {
        e.texto.linea("Albaran   : " + derecha(QString::number(e.nAlbaran), 9));
    } else if (e.lLeeDeTemporal) {
        r.item(nuevo::TrTexto("TIQUET: "), 0, true);
        r.item(n, 1.5, false);
        r.item(nuevo::TrTexto("Cam: "), 2.9, true);
        r.item(camarero, conNombre ? 3.8 : 4.0, false);
        r.item(nuevo::TrTexto("Comensales: "), 5.0, true);
        r.item(pax, 6.0, false, true);
    } else if (esAlbaran()) {
        r.item(nuevo::TrTexto("Albaran: "), 0, true);
        r.item(n, 1.5, false);
        r.item(nuevo::TrTexto("Cam: "), 2.9, true);
        r.item(camarero, conNombre ? 3.8 : 4.0, false);
        r.item(nuevo::TrTexto("Pax: "), 5.2, true);
        r.item(pax, 6.0, false, true);
    } else if (terminal::activo(terminal::Param.lImpH5000)) {
        e.texto.linea(nuevo::B(5) + e.texto.texto(nuevo::TrTexto("Tiquet    : "))
            + derecha(QString::number(e.nTiquetMesa), 9));
    } else {
        r.item(nuevo::TrTexto("TIQUET: "), 0, true);
        r.item(n, 1.5, false);
        r.item(nuevo::TrTexto("Camarero: "), conNombre ? 2.9 : 2.7, true);
        r.item(camarero, 4.4, false);
        r.item(nuevo::TrTexto("Pax: "), 5.0, true);
        r.item(pax, 6.5, false, true);
    }
    return {};
}

// Prints the guest row from the first line's room, and nothing when the room is null or empty or
// the name is blank. The name found stays in the state, as does the language on the branch that
// asks the hotel link for it.
Status huesped(EstadoPreticketNuevo &e)
{
    const QVariant habitacion = e.primera().value(QStringLiteral("Habitacion"));
    const QString hab = habitacion.isNull() ? QString() : habitacion.toString();
    if (hab.isEmpty())
        return {};
    // With the front desk's SQL connection the name comes from the Nom0 column already read with
    // the line, and the language is left as it was. Otherwise the hotel link is asked for both by
    // room and department.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        const QVariant nom0 = e.primera().value(QStringLiteral("Nom0"));
        if (!nom0.isNull())
            e.cNombreHuesped = nom0.toString();
    } else {
        e.cNombreHuesped = hotel::NombreHuespedHabitacion(hab, e.IdDepartamento);
        e.cIdiomaHuesped = hotel::IdiomaHabitacion(hab, e.IdDepartamento);
    }
    if (e.cNombreHuesped.trimmed().isEmpty())
        return {};
    nuevo::Renglon r(*e.pagina);
    r.item(nuevo::TrTexto("Cliente: "), 0, true);
    r.item(hab + QStringLiteral(" - ") + e.cNombreHuesped, 1.5, false, true);
    return {};
}

// The four headings sit at 0, 1.0, 4.8 and 6.0 between two rules. Unlike the labels of the rows
// above them, they are printed as written, without TrTexto.
void cabecerasColumna(EstadoPreticketNuevo &e)
{
    DispositivoPagina &d = *e.pagina;
    blanco(d);
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.01);
    nuevo::Renglon r(d);
    r.item(QStringLiteral("Uni"), 0, true);
    r.item(QStringLiteral("Concepto"), 1.0, true);
    r.item(QStringLiteral("Precio"), 4.8, true);
    r.item(QStringLiteral("Importe"), 6.0, true, true);
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.02);
    blanco(d);
}

// Units as the split rows show them: whole without decimals, otherwise with two.
QString unidades(double u)
{
    // 2 prints as "2", while 1.5 takes the two-decimal form.
    return std::floor(u) == u ? nuevo::F(u, "#0") : nuevo::F(u, "0.00");
}

// The rows of the equal split this table is a part of, as the part's share of them; they count
// in no total.
Status filasEscote(EstadoPreticketNuevo &e)
{
    auto escote = LeeEscoteParte(e.venta.codDpto, e.nMesaEscote, e.lineas);
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        // The fields take 3 + 1 + 30 + 6 + 1 + 6 = 47 characters. The discount row below has 4 +
        // 30 + 7 + 6 = 47, so its amount falls under the amounts of the rows; a change to one
        // width has to be made in both.
        const QString texto = nuevo::A(unidades(f.unidades), "I", 3) + u' '
            + nuevo::A(f.texto, "I", 30) + nuevo::A(nuevo::F(f.precio), "D", 6) + u' '
            + nuevo::A(nuevo::F(f.importe), "D", 6);
        ImprimeTexto(*e.pagina, texto, QString(), 0, true);
        if (!f.atributo.isEmpty())
            ImprimeTexto(*e.pagina, QStringLiteral("    ") + nuevo::A(f.atributo, "I", 30),
                QString(), 0, true);
    }
    // The part's share of the table's discount: the rows already carry it, so it reads as
    // included and unsigned, not as one more reduction.
    if (!escote->descuento.isZero())
        ImprimeTexto(*e.pagina,
            QString(4, u' ') + nuevo::A(nuevo::TrTexto("Descuento incluido"), "I", 30)
                + QString(7, u' ') + nuevo::A(nuevo::F(escote->descuento), "D", 6),
            QString(), 0, true);
    // The closing rule is drawn even when the split has no rows.
    ImprimeLinea(*e.pagina, 0, TamanoLineaLaser(), 0.02);
    return {};
}

// Tells the numbering which table to read and from where. The course order follows the terminal's
// setting for the open table but is fixed to true for the staging one.
OrigenPreticket origenDe(const EstadoPreticketNuevo &e)
{
    OrigenPreticket o;
    o.departamento = e.IdDepartamento;
    o.mesa = e.Mesa;
    o.staging = e.lLeeDeTemporal;
    o.ordenPlatos = terminal::Param.lPonOrdenPlatosxArticulo != 0;
    o.ordenPlatosStaging = true;
    return o;
}

} // namespace

// Loads the table's lines into e.lineas and takes its number in the same call. When no lines are
// found it still succeeds and leaves the ticket and delivery note numbers untouched, so the caller
// has to test e.lineas.filas before going on.
Status NumeraPreticketNuevo(platform::Db &db, EstadoPreticketNuevo &e)
{
    const bool albaran = esAlbaran();
    Numeracion num;
    num.contadorDpto = e.venta.codDpto;
    num.camarero = e.Camarero;
    num.albaran = albaran;
    // From the open table a delivery note takes no number: its close does.
    num.sinAlbaran = !e.lLeeDeTemporal;
    // Only a staged table whose total is exactly zero asks for this; an open table with a zero
    // total does not.
    num.comensalesCero = e.lLeeDeTemporal && e.venta.total.isZero();
    num.invitacionCero = true;
    auto numero = NumeraPreticket(db, origenDe(e), num, e.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    e.nInvitacionMesa = 0;
    if (e.lineas.filas.empty())
        return {};
    e.nAlbaran = numero->albaran;
    e.nTiquetMesa = numero->tiquet;
    return {};
}

Status PrimerPagoPreticketNuevo(EstadoPreticketNuevo &e)
{
    const QSqlRecord &f = e.primera();
    e.nFormaPagoMesa = f.value(QStringLiteral("Fp0")).toInt();
    if (terminal::activo(terminal::Param.lInviCoste) && e.nTipoFormaPago == 3 && e.lLeeDeTemporal) {
        // Only the stored rows are set to zero. The lines already loaded in e.lineas keep their
        // amounts, and the payment takes the gross total held in the state instead of the row's
        // Imp0.
        auto r = terminal::ConexionBD().exec(
            QStringLiteral("UPDATE TiraTemp SET Importe = 0, Imp0Iva = 0, Imp1Iva = 0, "
                           "Imp2Iva = 0, Imp3Iva = 0 WHERE Departamento = ? AND Mesa = ?"),
            { e.IdDepartamento, e.Mesa });
        if (!r.ok())
            return Status::failureOf(r);
        e.nImportePago = e.nTotalBruto;
    } else {
        auto imp0 = Importe::fromVariant(f.value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Status::failureOf(imp0);
        e.nImportePago = *imp0;
    }
    // The type is looked up under the sale's department, venta.codDpto, while the update above
    // addresses the rows by IdDepartamento.
    auto tipo = data::TipoFormaPago(e.nFormaPagoMesa, e.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    e.nTipoFormaPago = *tipo;
    return {};
}

Status CabeceraPreticketNuevo(EstadoPreticketNuevo &e)
{
    DispositivoPagina &d = *e.pagina;
    PeticionCabecera peticion;
    peticion.departamento = e.venta.codDpto;
    peticion.lImprimeNif = e.lNif;
    peticion.lRollo = e.lPapelContinuo;
    peticion.lDatosCliente = e.venta.datosCliente;
    peticion.casillaCliente = e.cobro.datosCliente;
    if (const Status st = DibujaCabeceraLaser(d, peticion); !st.ok())
        return st;
    // The header block may move the margins to the laser layouts'; this layout's are 0.
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
    // The shared heading block draws on the same device, so size and weight are set again for the
    // rows that follow. The face stays whatever the device reports.
    FuentePagina f = d.fuente();
    f.tamano = tamanoLetra(terminal::Param.lTamañoLetraLaser, 9);
    f.negrita = false;
    d.setFuente(f);

    if (const Status st = lineaDocumento(e); !st.ok())
        return st;
    // The clock is read once, so the printed date and time belong to the same instant even around
    // midnight.
    const QDateTime ahora = platform::Clock::now();
    nuevo::Renglon r(d);
    r.item(nuevo::TrTexto("Mesa:"), 0, true);
    r.item(e.Mesa, 1.4, false);
    r.item(nuevo::TrTexto("Fecha:"), 2.7, true);
    r.item(ahora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" / ")
            + ahora.time().toString(QStringLiteral("HH:mm")),
        4.0, false, true);
    if (const Status st = huesped(e); !st.ok())
        return st;
    cabecerasColumna(e);
    // The net total starts from zero here, before the lines section runs. The split rows printed
    // next do not add to it.
    e.nTotalNeto = Importe();
    if (e.lEscoteMesa)
        return filasEscote(e);
    return {};
}

namespace {

// A drawing the page printer could not make fails the run where it happened.
Status dibujado(const EstadoPreticketNuevo &e, const char *seccion)
{
    if (e.pagina->error().isEmpty())
        return {};
    return Status::failure(QStringLiteral("%1: %2").arg(QLatin1String(seccion), e.pagina->error()));
}

// What one run left to undo when it stops early: the page job and the print file.
struct Restos
{
    FicheroTextoPreticket fichero;
    ~Restos()
    {
        if (!fichero.ruta.isEmpty() && !fichero.entregado)
            QFile::remove(fichero.ruta);
    }
};

// Drops the page job in progress: nothing of it reaches a printer.
void abortaPagina()
{
    if (ObjImpresion)
        ObjImpresion->killDoc();
}

Result<std::unique_ptr<DispositivoPagina>> abre(
    const LlamadaPreticketNuevo &ll, const QString &impresora)
{
    // An opener supplied by the caller replaces the whole search, including the second try with
    // the default printer.
    if (ll.abrePagina)
        return ll.abrePagina(impresora);
    auto abierta = AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (abierta.ok())
        return abierta;
    // No printer of that name: the current one, the default, stays in use.
    return AbreImpresoraPagina(QString(), QStringLiteral("Orbanza"));
}

// Ways a run can end without being a failure, so none of them is retried or logged. Only Impresa
// keeps the page; the other three have it dropped by the caller.
enum class FinCorrida { Impresa, SinLineas, SinPerfil, LineasIdas };

// One run, from the profile to the end of the document.
Result<FinCorrida> corrida(
    LlamadaPreticketNuevo &ll, const QString &impresora, EstadoPreticketNuevo &e, Restos &restos)
{
    using R = Result<FinCorrida>;
    // The sections take only the state as argument, so the call's data and several terminal
    // globals are copied into it before anything can return.
    e.IdDepartamento = ll.IdDepartamento;
    e.Mesa = ll.Mesa;
    e.Camarero = ll.Camarero;
    e.lNif = ll.lNif;
    e.lPapelContinuo = ll.lPapelContinuo;
    e.origen = ll.origen;
    e.venta = ll.venta;
    e.cobro = ll.cobro;
    e.lLeeDeTemporal = terminal::lLeeDeTemporal;
    e.refrescaMesas = ll.refrescaMesas;
    e.cHabitacionAllInc = terminal::cHabitacionAllInc;
    e.cMonedaDpto = terminal::cMonedaDpto;
    e.nInvitacionMesa = 0;
    e.nTotalBruto = Importe();

    auto perfil = CargaImpresora(ll.IdDepartamento, impresora);
    if (!perfil.ok())
        return R::failureOf(perfil);
    if (!*perfil)
        return FinCorrida::SinPerfil; // its loader told why
    if (impresora.trimmed().isEmpty())
        return R::failure(QStringLiteral("El departamento %1 no tiene impresora para la cuenta")
                              .arg(ll.venta.codDpto));
    // "Cuentas;LPT1:" passes and "Cuentas" alone does not. This is checked before any page is
    // opened.
    if (!impresora.contains(u';'))
        return R::failure(QStringLiteral("La impresora «%1» no tiene la forma «dispositivo;puerto»")
                              .arg(impresora));
    e.texto = TrabajoTexto(QStringLiteral("CP1252"));
    // The path goes straight into restos, so each return from here on removes the file.
    restos.fichero.ruta = DevuelveFicheroTemporal();
    if (restos.fichero.ruta.isEmpty())
        return R::failure(
            QStringLiteral("No se puede escribir el fichero de impresión en la carpeta temporal"));

    abortaPagina();
    auto abierta = abre(ll, impresora);
    if (!abierta.ok())
        return R::failureOf(abierta);
    ObjImpresion = std::move(abierta.value());
    DispositivoPagina &d = *ObjImpresion;
    // A borrowed pointer: ObjImpresion owns the device, and replacing it would leave e.pagina
    // dangling.
    e.pagina = &d;
    FuentePagina fuente;
    fuente.nombre = terminal::Param.lTipoLetraLaser.trimmed().isEmpty()
        ? QStringLiteral("Tahoma")
        : terminal::Param.lTipoLetraLaser.trimmed();
    fuente.tamano = tamanoLetra(terminal::Param.lTamañoLetraLaser, 9);
    d.setFuente(fuente);
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
    d.setCurrentX(0);
    d.setCurrentY(0);
    // A tray number that cannot be parsed becomes 0, because toInt returns 0 on failure.
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        d.setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());

    if (terminal::activo(terminal::Param.lRutaImagenPieTicket)) {
        const QString ruta = platform::Paths::map(terminal::Param.lRutaImagenPieTicket);
        auto imagen = CargaImagenPagina(ruta);
        if (!imagen.ok())
            return R::failureOf(imagen);
        // The picture goes at the top left corner of the page, and the eight empty rows move the
        // text that follows further down.
        d.paintPicture(*imagen, 0, 0, 5, 2);
        for (int i = 0; i < 8; ++i)
            blanco(d);
    }

    auto iva = data::DevuelveIva(ll.venta.codDpto, false);
    if (!iva.ok())
        return R::failureOf(iva);
    e.nFactorIva = *iva;
    // A table without lines prints nothing; one whose lines go before the numbering below
    // locks them is told.
    auto hay = terminal::ConexionBD().first(
        QStringLiteral("SELECT 1 FROM %1 WHERE Departamento = ? AND Mesa = ? LIMIT 1")
            .arg(e.lLeeDeTemporal ? QStringLiteral("TiraTemp") : QStringLiteral("TiraAbierta")),
        { e.IdDepartamento, e.Mesa });
    if (!hay.ok())
        return R::failureOf(hay);
    // Leaving before the numbering means that an empty table uses up no number.
    if (!hay->has_value())
        return FinCorrida::SinLineas;
    // Numbered and marked pending in one transaction before anything of the table is drawn.
    if (const Status st = NumeraPreticketNuevo(terminal::ConexionBD(), e); !st.ok())
        return R::failureOf(st);
    if (e.lineas.filas.empty())
        return FinCorrida::LineasIdas;
    // The terminal's globals change only once the table is numbered and has lines. A delivery note
    // leaves nTiquetActual as it was, and that value also goes into the error row if the run fails
    // later.
    terminal::nAlbaran = e.nAlbaran;
    if (!esAlbaran())
        terminal::nTiquetActual = e.nTiquetMesa;

    // The first line stands for the whole table: club discount, covers, discount and split are
    // read from it alone. A null split flag converts to 0, which means no split.
    const QSqlRecord &f = e.primera();
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return R::failureOf(club);
    e.nDtoClub = *club;
    e.nComensalesMesa = f.value(QStringLiteral("Comensales")).toInt();
    e.nDto = f.value(QStringLiteral("Dto")).toDouble();
    e.lEscoteMesa = f.value(QStringLiteral("Escote")).toInt() != 0;
    e.nMesaEscote = f.value(QStringLiteral("MesaEscote")).toInt();

    // The order is part of the logic: the sections share the page position and the running totals
    // in the state. The heading clears the net total before the lines, and the first payment is
    // settled before totals and payments are drawn.
    const std::pair<Status (*)(EstadoPreticketNuevo &), const char *> secciones[] = {
        { CabeceraPreticketNuevo, "Cabecera" },
        { CuerpoPreticketNuevo, "Líneas" },
        { PrimerPagoPreticketNuevo, "Primer pago" },
        { TotalesPreticketNuevo, "Totales" },
        { PagoPreticketNuevo, "Pagos" },
    };
    for (const auto &[seccion, nombre] : secciones) {
        if (const Status st = seccion(e); !st.ok())
            return R::failureOf(st);
        if (const Status st = dibujado(e, nombre); !st.ok())
            return R::failureOf(st);
    }
    // The foot stands apart from the table because it also takes the print file. Its own status is
    // the only check made after it.
    if (const Status st = PiePreticketNuevo(e, restos.fichero); !st.ok())
        return R::failureOf(st);
    return FinCorrida::Impresa;
}

} // namespace

Status ImprimePreTicketNuevo(LlamadaPreticketNuevo &ll)
{
    // Declared outside the loop so that it spans both tries, since each run sets the global
    // margins to 0.
    MargenesGuardados margenes;
    Status fallo;
    for (int errores = 0; errores < 2;) {
        // A failure here or in choosing the printer is told and returned at once. Only a failed
        // run is tried again and leaves an error row.
        if (Status st = OfertaTodoIncluido(
                ll.IdDepartamento, ll.Mesa, ll.cobro.habitacion0, ll.recalculaTotalesCobro);
            !st.ok()) {
            AvisaCuentaNoImpresa(ll.Mesa, st);
            return st;
        }
        auto impresora = ImpresoraPreticket(
            ll.venta.codDpto, ll.cobro.segundaImpresora, ll.venta.segundaImpresora);
        if (!impresora.ok()) {
            AvisaCuentaNoImpresa(ll.Mesa, Status::failureOf(impresora));
            return Status::failureOf(impresora);
        }

        // A new state for each try, so totals, numbers and text lines of a failed run do not carry
        // over into the second.
        EstadoPreticketNuevo e;
        Result<FinCorrida> fin = FinCorrida::Impresa;
        {
            // The run asks the department, its payment methods, its printer and the table's
            // products many times; none of them changes under a bill.
            ProductosCuenta lecturas(
                ll.IdDepartamento, ll.Mesa, data::lectura::kTablasAjustesImpresion);
            lecturas.lecturas().precargaDepartamento(ll.venta.codDpto);
            Restos restos;
            fin = corrida(ll, *impresora, e, restos);
            // Copied whatever the outcome, while the state still exists, so after a failure the
            // caller receives the text lines gathered up to that point.
            ll.lineasTexto = e.texto.bytes();
            if (!fin.ok() || *fin != FinCorrida::Impresa)
                abortaPagina();
        }
        if (fin.ok()) {
            if (*fin == FinCorrida::LineasIdas)
                terminal::msgBoxTerminal(QStringLiteral("La mesa ya no tiene líneas"),
                    QStringLiteral("Cuenta"), QMessageBox::Information);
            // The request for the tax number is used up once a run ends without failure. It
            // survives a missing profile, and also a failed run, so the second try prints with the
            // same setting.
            if (*fin != FinCorrida::SinPerfil)
                ll.lNif = false;
            return {};
        }
        fallo = Status::failureOf(fin);
        // Each failed run writes its own error row, but the user is told only once, after the
        // second.
        ++errores;
        // The run's own transaction has ended; the row is written after it, so it stays.
        if (const Status log = data::registraErrorOperacion(
                terminal::ConexionBD(), fallo.code(), fallo.error(), terminal::nTiquetActual, 0);
            !log.ok())
            qWarning("%s", qPrintable(log.error()));
    }
    // Reached only after two failed runs; the status told and returned is that of the last one.
    AvisaCuentaNoImpresa(ll.Mesa, fallo);
    return fallo;
}

} // namespace kuz::printing::bill
