/*
 * Builds the lines of kitchen tickets from two halves: a table of the control bytes and labels
 * around each text, and a writer that joins them with the texts. A caller picks a DisenoFichero by
 * layout and ticket type and passes it, or its parts, to PiezasComanda, which appends lines to the
 * caller's job in call order. Control bytes are joined after the texts are encoded, so the
 * conversion never touches them.
 */
#include "printing/cocina/PiezasComanda.h"

#include "printing/cocina/CodigosComanda.h"

namespace kuz::printing {

using namespace comanda;

namespace {

constexpr int kPred = indiceTicket(TipoComanda::Predeterminada);
constexpr int kTodo1 = indiceTicket(TipoComanda::Todo1);

const QString kOrdenTodo = QStringLiteral("*******  Orden:");
const QString kOrdenPred = QStringLiteral("      Orden:");
const QString kOrdenCocina = QStringLiteral("Orden:");
// Indexed by indiceTicket(), so the order of the entries must follow it.
const char *const kMarcadores[kTicketsComanda]
    = { " ", " FMT", " FMTa", " FMTb", " FMTc", " FMTd", " FMTTodo", " FMTTodo2", " FMTTodo3" };

bool esTodo(int i)
{
    // Holds while the all-items tickets have the highest indices.
    return i >= kTodo1;
}

// The regular tickets: the department's label flush left, the date unindented, and a table
// line of each kitchen ticket's own; every course line in the terminal's language.
DisenoFichero disenoComun(TipoComanda tipo)
{
    DisenoFichero d;
    // Stands for the default and all-items tickets; each kitchen ticket replaces it whole.
    DisenoMesa mesa { kNegro, kGrande, kNormal, "   Comensales: ", kGrande, kNormal };
    switch (tipo) {
    case TipoComanda::Cocina1:
        mesa = { kRojo + kAncho, {}, kNormal + kNegro, "  Pax: ", kAncho, kNormal + kNegro };
        break;
    case TipoComanda::Cocina2:
        mesa = { kNegro, kGrande, kNormal, "  Pax: ", kAncho, kNormal + kNegro };
        break;
    case TipoComanda::Cocina3:
        mesa = { kNegro, kGrande, kNormal, "  Comensales: ", kAncho, kNormal + kNegro };
        break;
    case TipoComanda::Cocina4:
    case TipoComanda::Cocina5:
        mesa = { kNegro, kGrande, kNormal, "   Comensales: ", kAncho, kNormal + kNegro };
        break;
    default:
        break;
    }
    d.cabecera = { QStringLiteral("Dpto: "), false, kNegro, mesa };
    d.etiquetaOrden = kOrdenTodo;
    d.traduceOrden = true;
    d.cierreOrden = "  *******";
    d.rayasOrden = tipo == TipoComanda::Cocina1;
    return d;
}

} // namespace

DisenoFichero DisenoComanda(VarianteComanda variante, TipoComanda tipo)
{
    const int i = indiceTicket(tipo);
    const bool unColor = variante == VarianteComanda::UnColor;
    DisenoFichero d;
    if (variante == VarianteComanda::Comun)
        return disenoComun(tipo);
    d.cabecera = { QStringLiteral("  Dpto: "), true, unColor ? kRojo + kNormal : kNegro,
        unColor ? DisenoMesa { kRojo + kNormal, kGrande, kRojo + kNormal,
            "   Paxs: ", kRojo + kGrande, kRojo + kNormal }
                : DisenoMesa { kNegro, kGrande, kNormal, "   Paxs: ", kGrande, kNormal } };
    if (!unColor)
        d.marcador = kMarcadores[i];
    // The plain forms: grouped files, and the one-colour kitchen files 3 to 6.
    d.antesPersona = kAlto;
    d.trasPersona = kNormal;
    d.antesPlato = kAlto;
    d.trasPlato = kNormal;
    // All-items files end here: copies under number 0, and a buzzer that depends on the layout
    // alone.
    if (esTodo(i)) {
        d.etiquetaOrden = kOrdenTodo;
        d.cierreOrden = "  *******";
        if (unColor) {
            d.antesOrden = kRojo + kNormal;
            d.traduceOrden = true;
            d.antesPersona = d.antesPlato = kRojo + kAlto;
            d.trasPersona = d.trasPlato = kRojo + kNormal;
            d.antesAtributo = kRojo + kNormal;
        }
        d.envio = { 0, unColor ? PitidoFichero::Siempre : PitidoFichero::Nunca, 0 };
        return d;
    }
    d.etiquetaOrden = i <= 1 ? kOrdenPred : kOrdenCocina;
    d.cierreOrden = QByteArray(18, '-');
    // The label is translated just for kPred, and red is kept after a dish without diner just for
    // index 1.
    if (unColor && i <= 1) {
        d.antesOrden = kRojo + kNormal;
        d.traduceOrden = i == kPred;
        d.antesPersona = d.antesPlato = kRojo + kAlto;
        if (i == 1)
            d.trasPlato = kRojo + kNormal;
        d.antesAtributo = kRojo + kNormal;
    }
    // Index 2 of a grouped layout, for example, takes the copies of kitchen printer 2 and the
    // buzzer setting of printer 3.
    if (unColor || i == kPred)
        d.envio = { 0, PitidoFichero::Siempre, 0 };
    else // the file of Impresora k takes the copies of kitchen printer k - 1, the buzzer of k
        d.envio = { i, PitidoFichero::PorImpresora, i + 1 };
    return d;
}

QByteArray PiezasComanda::texto(const QString &t) const
{
    return m_textos == Textos::Ansi ? TrabajoTexto::ansi(t) : m_job.texto(t);
}

void PiezasComanda::blancos(int n)
{
    // Zero or a negative count writes nothing.
    for (int i = 0; i < n; ++i)
        m_job.linea(" ");
}

void PiezasComanda::rojo(const QString &t)
{
    m_job.linea(enRojo(texto(t)));
}

// The department line ends in black, so the colour is put again before the date and the waiter;
// without it a one-colour header would print them black.
void PiezasComanda::cabecera(const DisenoCabecera &d, const CabeceraComanda &c)
{
    rojo(d.dpto + c.departamento);
    m_job.linea(d.color
        + texto((d.fechaSangrada ? QStringLiteral(" ") : QString()) + textoFecha(c.momento)));
    m_job.linea(d.color + texto(QStringLiteral("Camarero: ") + c.camarero));
    mesa(d.mesa, c.mesa, c.comensales);
}

void PiezasComanda::mesa(const DisenoMesa &d, const QString &mesa, const QString &comensales)
{
    m_job.linea(d.antes + "Mesa: " + d.antesMesa + texto(mesa) + d.trasMesa + d.etiquetaPax
        + d.antesPax + texto(comensales) + d.trasPax);
}

// The label comes from `etiqueta`; d.etiquetaOrden and d.traduceOrden are not looked at, so the
// caller chooses and translates it first.
void PiezasComanda::orden(const DisenoFichero &d, const QString &etiqueta, int orden)
{
    if (d.rayasOrden)
        m_job.linea(" ");
    m_job.linea(d.antesOrden + texto(etiqueta + campoOrden(orden)) + d.cierreOrden);
    if (d.rayasOrden)
        m_job.linea(raya('-'));
}

void PiezasComanda::plato(const QByteArray &antes, const QString &cantidad,
    const QString &textoPlato, const QByteArray &tras)
{
    // Qualified because the parameter `textoPlato` hides the function. The text is encoded through
    // the job, whatever m_textos says.
    m_job.linea(antes + comanda::textoPlato(m_job, cantidad, textoPlato) + tras);
}

void PiezasComanda::atributo(const QByteArray &antes, const QString &t)
{
    // The indent and `antes` are repeated on each piece, so a continuation line prints like the
    // first.
    for (const QString &trozo : trozosCortos(t))
        m_job.linea(kSangria + antes + texto(trozo));
}

void PiezasComanda::pieMesaHab(const QString &mesaHab)
{
    rojo(QStringLiteral("   Mesa/Hab: ") + mesaHab);
    m_job.linea(kNegro + raya('='));
}

} // namespace kuz::printing
