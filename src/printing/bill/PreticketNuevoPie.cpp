/*
 * Builds the closing part of the bill on two outputs held by the shared state: rows drawn on the
 * page device and byte lines appended to the text job. The entry function makes one Pie, whose
 * dibuja() loads the size codes and then runs the sections in print order. A section that can fail
 * returns its Status at once, and what follows is not printed. The sections read what the payment
 * block left in the state, such as the payment method, the paid amount and the guest's name, so
 * that block has to run first.
 */
#include "printing/bill/PreticketNuevoPie.h"

#include "printing/bill/PreticketNuevoPiezas.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

using nuevo::B;
using nuevo::F;
using nuevo::TrTexto;

// Takes bytes already converted for the print file, so that a size code and its text can be fitted
// as a single field.
QByteArray derecha(const QByteArray &bytes, int ancho)
{
    return TrabajoTexto::fit(bytes, QStringLiteral("D"), ancho);
}

// The printer's box-drawing characters, single bytes whatever the file's code page.
QByteArray marcoArriba()
{
    return char(0xDA) + TrabajoTexto::rule(25, char(0xC4)) + char(0xBF);
}

// The rule is 25 long as in marcoArriba(), so with the two corners both edges are 27 columns wide
// and line up.
QByteArray marcoAbajo()
{
    return char(0xC0) + TrabajoTexto::rule(25, char(0xC4)) + char(0xD9);
}

QByteArray raya()
{
    return TrabajoTexto::rule(53, char(0xC4));
}

// Blanks around the parameter are ignored, so "1 " equals "1". The rest is compared as text: "01"
// does not match, and an empty parameter matches neither "0" nor "1".
bool es(const QString &parametro, const char *valor)
{
    return parametro.trimmed() == QLatin1String(valor);
}

// Lives for one call and holds references into the state, so its changes are seen by the caller.
// The size codes are empty until dibuja() loads them, which is why the sections are private and
// run from there.
class Pie
{
public:
    explicit Pie(EstadoPreticketNuevo &e)
        : e(e)
        , d(*e.pagina)
        , t(e.texto)
    { }

    Status dibuja(FicheroTextoPreticket &fichero);

private:
    void fila(const QString &texto) { ImprimeTexto(d, texto, QString(), 0, true); }
    void vacia() { fila(QString()); }
    void negrita(bool si) { nuevo::Negrita(d, si); }
    QByteArray texto(const QString &s) const { return nuevo::T(e, s); }

    Status todoIncluido();
    void descuento();
    void firmas();
    Status gracias();
    Status logo(FicheroTextoPreticket &fichero);
    Status imagenPie();
    Status ficheroPie();

    EstadoPreticketNuevo &e;
    DispositivoPagina &d;
    TrabajoTexto &t;
    QByteArray normal; // the profile's size codes 1 and 33
    QByteArray grande;
};

Status Pie::todoIncluido()
{
    // Either condition is enough: the tariff flag together with the parameter, or a room marked
    // "S". The amount is the one the payment block stored last.
    if (!((e.venta.bTarifa[2] && es(terminal::Param.lTIncluido, "1"))
            || e.cHabitacionAllInc == u"S"))
        return {};
    t.linea(B(5) + "Forma de Pago: All Inclusive" + derecha(texto(F(e.nImportePago)), 19));
    return {};
}

void Pie::descuento()
{
    // Without a discount not even the blank rows are printed.
    if (!(e.nDto > 0))
        return;
    vacia();
    // A value of 1 in either caption hides the percentage but keeps both blank rows. With nDto 10
    // and captions "10" and "0", the row reads "Descuento:" and "10,00%", ending at 6.4 cm.
    if (common::ConvierteNumero(e.cobro.captionComida) != 1
        && common::ConvierteNumero(e.cobro.captionBebida) != 1) {
        negrita(true);
        ImprimeTexto(d, TrTexto("Descuento: "), QString(), 0, false);
        negrita(false);
        ImprimeTexto(d, F(e.nDto, "0.00") + u'%', QStringLiteral("TD"), 6.4, true);
    }
    vacia();
}

void Pie::firmas()
{
    // The room is left out just when both parameters are "0"; an empty one counts as asking for
    // it.
    const bool sinHab = es(terminal::Param.lFirma, "0") && es(terminal::Param.lYevro, "0");
    const bool conTips = terminal::activo(terminal::Param.lTicketconTips);
    // The short form: optional tips and a signature box as text lines. The box needs a guest name,
    // which the payment block may have set for an invitation. The later lFenko and PreFactura
    // tests do not apply here.
    if (es(terminal::Param.lFirmaPreticket, "0")) {
        if (conTips) {
            fila(TrTexto("Propina/Tips:_____"));
            vacia();
            vacia();
        }
        if (!e.cNombreHuesped.isEmpty() && e.lLeeDeTemporal) {
            t.linea(normal + B(6) + texto(TrTexto("Firma/Signature:")));
            t.linea();
            t.linea(normal + B(6) + marcoArriba());
            t.linea();
            // Both branches write one line, so the box keeps its height with or without the room.
            if (sinHab)
                t.linea();
            else
                t.linea(B(40) + "Hab:_____");
            t.linea();
            t.linea();
            t.linea(normal + B(6) + marcoAbajo());
        }
        return;
    }
    if (es(terminal::Param.lFenko, "1"))
        return;
    // The long form needs a guest name unless PreFactura is active.
    if (!terminal::activo(terminal::Param.PreFactura) && e.cNombreHuesped.isEmpty())
        return;
    const QString sangria(6, u' ');
    if (conTips) {
        vacia();
        fila(sangria + TrTexto("Propina/Tips:_____"));
        vacia();
    }
    if (!sinHab) {
        fila(sangria + QStringLiteral("Nombre/Name :___________________________________"));
        vacia();
        fila(sangria + QStringLiteral("Hab/Room    :_____"));
        vacia();
    }
    fila(sangria + TrTexto("Firma/Signature:"));
    fila(sangria + QString(20, u'_'));
    vacia();
    vacia();
    vacia();
    fila(sangria + QString(20, u'_'));
}

Status Pie::gracias()
{
    // lGracias selects the text: "0" none, "1" both language texts, "2" the second alone. Another
    // value gives the fixed Spanish thanks, or the profile's text, and just for a guest without a
    // language.
    if (es(terminal::Param.lWostrin, "1") || es(terminal::Param.lGracias, "0"))
        return {};
    const QString sangria(8, u' ');
    if (es(terminal::Param.lGracias, "1")) {
        negrita(true);
        fila(sangria + terminal::cIdioma1);
        fila(sangria + terminal::cIdioma2);
        vacia();
        negrita(false);
    } else if (es(terminal::Param.lGracias, "2")) {
        negrita(true);
        fila(sangria + terminal::cIdioma2);
        vacia();
        negrita(false);
    } else if (e.cIdiomaHuesped.isEmpty()) {
        if (!es(terminal::lLaserActual(), "1")) {
            negrita(true);
            fila(QStringLiteral("    GRACIAS POR SU VISITA"));
            vacia();
            negrita(false);
        } else {
            t.linea(grande + texto(Perfil.cImpTextoGracias));
            t.linea();
        }
    }
    return {};
}

Status Pie::logo(FicheroTextoPreticket &fichero)
{
    // Has to come after the last text line of the foot: a line added to the job later would be
    // missing from the file handed to the program. The sections after it draw on the page alone.
    if (!terminal::activo(terminal::Param.lImprimeLogoPieTicket))
        return {};
    if (!terminal::activo(terminal::Param.lImprimeLogoPiecomoImagen)) {
        // Decoded from a copy, so the profile's own sequence stays unchanged for the next bill.
        QString codigos = Perfil.cImpLogoPieTicket;
        auto bytes = common::DecodificaSecuencia(codigos);
        if (!bytes.ok())
            return Status::failureOf(bytes);
        t.linea(*bytes);
        return {};
    }
    // The program reads the file by its path: it is complete and closed before it starts.
    QFile f(fichero.ruta);
    // A short write counts as a failure, so the program is not started on a truncated file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(t.bytes()) != t.bytes().size() || !f.flush())
        return Status::failure(
            QStringLiteral("No se puede escribir el fichero de impresión «%1»").arg(fichero.ruta));
    f.close();
    // Records whether the launch worked, since the flag decides if the run keeps the file.
    fichero.entregado = LanzaPrograma(QStringLiteral("Logo"), { fichero.ruta });
    return {};
}

Status Pie::imagenPie()
{
    if (terminal::Param.lActivadoConexionTicketBAI == 0 || !e.lLeeDeTemporal)
        return {};
    const QString ruta = platform::Paths::map(terminal::Param.lRutaImagenPieTicket);
    auto imagen = CargaImagenPagina(ruta);
    if (!imagen.ok())
        return Status::failureOf(imagen);
    d.paintPicture(*imagen, 2, 0, 2, 2);
    vacia();
    vacia();
    return {};
}

Status Pie::ficheroPie()
{
    // With several payment slots this is the method of the last one listed, because the payment
    // block overwrites the field as it goes through them.
    const auto lineas = LineasPieFormaPago(e.nFormaPagoMesa, e.venta.codDpto);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // The lines are CP1252 bytes, while the page takes Unicode text.
    for (const QByteArray &l : *lineas)
        fila(platform::Codepage::decode(l, "CP1252"));
    return {};
}

Status Pie::dibuja(FicheroTextoPreticket &fichero)
{
    auto n = nuevo::CodigoTamano(1);
    if (!n.ok())
        return Status::failureOf(n);
    normal = *n;
    auto g = nuevo::CodigoTamano(33);
    if (!g.ok())
        return Status::failureOf(g);
    grande = *g;

    if (const Status st = todoIncluido(); !st.ok())
        return st;
    descuento();
    // Tips come from the first row of the bill. A value that cannot be converted fails the bill;
    // zero or a negative amount prints nothing.
    auto tips = Importe::fromVariant(e.primera().value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    if (*tips > Importe()) {
        t.linea();
        t.linea(
            normal + B(11) + texto(TrTexto("Otros Servicios   : ")) + derecha(texto(F(*tips)), 21));
        t.linea();
    }
    vacia();
    // Prints the received and change texts as they were typed, without formatting them again.
    if (terminal::activo(terminal::Param.lTextoDevolucion) && e.lLeeDeTemporal
        && common::ConvierteNumero(e.cobro.recibido) != 0) {
        t.linea(normal + B(5) + "Recibido: " + texto(e.cobro.recibido) + B(3)
            + texto(QStringLiteral("Devolución: ")) + texto(e.cobro.cambio));
        t.linea();
    }
    if (terminal::lDtoAbonadoAplicado) {
        t.linea(normal + B(5) + texto(QStringLiteral(" * Menú Gratis * ")));
        t.linea();
    }
    // A typed donation other than zero is needed in both modes, even where its amount is then not
    // the one used.
    if (terminal::activo(terminal::Param.lDonativo)
        && common::ConvierteNumero(e.cobro.donativo) != 0) {
        auto typed = Importe::fromDouble(common::ConvierteNumero(e.cobro.donativo));
        if (!typed.ok())
            return Status::failureOf(typed);
        // Outside the temporary lines the donation is one whole unit, whatever was typed. With
        // 25,50 paid and 2 typed, the total is 27,50 from the temporary lines and 26,50 otherwise.
        const Importe donativo = e.lLeeDeTemporal ? *typed : Importe::fromUnits(Importe::kEscala);
        const QString mostrado = e.lLeeDeTemporal ? e.cobro.donativo : F(donativo);
        t.linea(normal + B(2) + texto(terminal::cTextoDonativo) + ": " + texto(mostrado));
        t.linea(normal + raya());
        t.linea(normal + B(25)
            + "Importe TOTAL: " + derecha(grande + texto(F(e.nImportePago + donativo)), 9));
        t.linea(normal + raya());
    }
    // Does not meet the boxes of firmas(): the short form there needs the temporary lines, and the
    // long form returns early when lFenko is "1".
    if (terminal::activo(terminal::Param.lFenko) && !e.lLeeDeTemporal) {
        t.linea();
        t.linea(normal + B(3) + "Nombre/Name:___________________________________");
        t.linea(B(6) + marcoArriba());
        t.linea();
        t.linea(B(40) + "Hab:_____");
        t.linea();
        t.linea();
        t.linea(normal + B(6) + marcoAbajo());
    }
    if (terminal::activo(terminal::Param.lAlemán)) {
        vacia();
        negrita(true);
        fila(TrTexto("    DANKE FÜR IHREN BESUCH"));
    }
    firmas();
    vacia();
    if (const Status st = gracias(); !st.ok())
        return st;
    if (const Status st = logo(fichero); !st.ok())
        return st;
    // ficheroPie() looks its lines up by method, so 0 becomes 1 first. This changes the shared
    // state, and code running later sees the 1.
    if (e.nFormaPagoMesa == 0)
        e.nFormaPagoMesa = 1;
    if (const Status st = imagenPie(); !st.ok())
        return st;
    if (const Status st = ficheroPie(); !st.ok())
        return st;
    if ((terminal::activo(terminal::Param.l5000) && !e.lLeeDeTemporal) || Perfil.nImpLineas == 0)
        for (int i = 0; i < 4; ++i)
            vacia();
    // The drawing calls above report nothing themselves; the device keeps the error. It is checked
    // before FinDocumento so that a page with a failed drawing is not ended as a good one.
    if (!d.error().isEmpty())
        return Status::failure(QStringLiteral("Pie: ") + d.error());
    return FinDocumento(d);
}

} // namespace

Status PiePreticketNuevo(EstadoPreticketNuevo &e, FicheroTextoPreticket &fichero)
{
    // The constructor dereferences e.pagina, so the page must exist by now. After a success the
    // document is ended, and no section may draw on it.
    Pie pie(e);
    return pie.dibuja(fichero);
}

} // namespace kuz::printing::bill
