/*
 * Turns the rows of one order into the bytes of a regular ticket, and prepares what such tickets
 * need. FicheroComanda runs a Ticket once: header, rows in the order given, closing and optional
 * cut. Each row goes through platos(), which picks a dish form by ticket type and options, and may
 * then add its attribute or pass to mensaje(); the members keep the current course and last dish
 * between rows. Apart from that, OpcionesComandaActuales gathers the settings and
 * RepetidasPorImpresora finds rows an earlier ticket already takes to the same printer.
 */
#include "printing/cocina/TicketCocina.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "printing/TrabajoTexto.h"
#include "printing/cocina/AjustesCocina.h"
#include "printing/cocina/CodigosComanda.h"
#include "printing/cocina/PiezasComanda.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHash>
#include <QRegularExpression>

namespace kuz::printing {

namespace {

using namespace comanda;

bool esTodo(TipoComanda t)
{
    return t == TipoComanda::Todo1 || t == TipoComanda::Todo2 || t == TipoComanda::Todo3;
}

QString f2(double q)
{
    return FormatoMascara(q, QStringLiteral("0.00"));
}
QString fq(double q)
{
    return cantidadPlato(q);
}
// One instance makes one ticket: the job and the course and dish memories are not reset, so a
// second marco() would append to the first. The options are held by reference and must outlive it.
class Ticket
{
public:
    Ticket(TipoComanda tipo, const OpcionesComanda &o)
        : m_tipo(tipo)
        , m_o(o)
        , m_job(o.codigoPagina)
        , m_piezas(m_job, PiezasComanda::Textos::Pagina)
        , m_d(DisenoComanda(VarianteComanda::Comun, tipo))
    { }

    void marco(const CabeceraComanda &c, const std::vector<FilaComanda> &filas)
    {
        blancos();
        cabecera(c);
        for (const FilaComanda &f : filas)
            fila(f);
        cierre(c);
        blancos();
        if (m_o.corte)
            m_job.linea(kCorte);
    }

    QByteArray bytes() const { return m_job.bytes(); }

private:
    void blancos() { m_piezas.blancos(m_o.lineasBlanco); }

    void cabecera(const CabeceraComanda &c)
    {
        m_job.linea(raya('='));
        m_piezas.cabecera(m_d.cabecera, c);
        const bool conCliente = m_tipo == TipoComanda::Cocina1 || m_tipo == TipoComanda::Cocina2
            || m_tipo == TipoComanda::Cocina3 || m_tipo == TipoComanda::Todo1
            || m_tipo == TipoComanda::Todo2;
        if (m_o.muestraCliente && conCliente)
            m_job.linea(
                kNegro + enPagina(QStringLiteral("Cliente: ") + c.cliente) + kNormal + kNegro);
        m_job.linea(QByteArray(kAnchoRaya, '-'));
    }

    void cierre(const CabeceraComanda &c)
    {
        m_job.linea(QByteArray(kAnchoRaya, '-'));
        m_job.linea(kRojo + kAncho + (esTodo(m_tipo) ? "   Mesa/Hab: " : "   Mesa: ")
            + enPagina(c.mesa) + kNormal + kNegro + "   Comensales: " + kNormal
            + enPagina(c.comensales) + kNormal);
        m_job.linea(kNegro + QByteArray(kAnchoRaya, '='));
    }

    void lineaOrden(int orden) { m_piezas.orden(m_d, m_o.textoOrden, orden); }

    // Every text in the kitchen printer's code page, like the dish names.
    QByteArray enPagina(const QString &t) const { return m_job.texto(t); }

    // Dish forms. `cantidad` is the formatted quantity that leads the dish text.
    void alto(const QString &cantidad, const FilaComanda &f)
    {
        m_piezas.plato(kAlto, cantidad, f.texto, kNormal);
        // The id lets a later message row tell whether it belongs to this dish, and m_escrito lets
        // fila() put the attribute under it. Every dish form must set both.
        m_ultimoPlato = f.id;
        m_escrito = true;
    }
    void altoPersona(const QString &cantidad, const FilaComanda &f)
    {
        if (sinPersona(f.persona)) {
            alto(cantidad, f);
            return;
        }
        // The diner follows the dish text, outside the part that is cut: diner 3 ends the line
        // with (P:3).
        m_piezas.plato(kAlto, cantidad, f.texto, "(P:" + enPagina(f.persona) + ")" + kNormal);
        m_ultimoPlato = f.id;
        m_escrito = true;
    }
    void plano(const QString &cantidad, const FilaComanda &f)
    {
        m_piezas.plato(kNegro, cantidad, f.texto, kNormal);
        m_ultimoPlato = f.id;
        m_escrito = true;
    }
    void rojo(const QString &cantidad, const FilaComanda &f)
    {
        m_piezas.plato(kRojo + kAncho, cantidad, f.texto, kNormal);
        m_ultimoPlato = f.id;
        m_escrito = true;
    }

    // Options chosen one per line keep a line each; a line break never reaches the printer
    // inside a line.
    void atributo(const QString &a)
    {
        // A run of breaks counts as one: "Al punto\r\n\r\nSin sal" gives two texts, each of which
        // may still be split into shorter lines.
        for (const QString &t :
            a.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts))
            m_piezas.atributo({}, t);
    }

    void fila(const FilaComanda &f)
    {
        // Cleared before platos() sets it; left over from the previous row, it would print an
        // attribute with no dish above.
        m_escrito = false;
        platos(f);
        // The options chosen for a dish at booking (its attribute, "Al punto, Salsa pimienta")
        // go under it on every ticket that printed it: the cook needs them whatever the layout.
        if (m_escrito && !f.esMensaje && !f.atributo.trimmed().isEmpty())
            atributo(f.atributo);
        // The default and all-items tickets handle messages in platos(). On Cocina1 without
        // diners, dish 40 sets m_ultimoPlato to 40; its message, if the quantity does not start
        // with zero, writes nothing in platos(), so idOrigen 40 still matches and the message
        // counts as attached.
        if (f.esMensaje && !esTodo(m_tipo) && m_tipo != TipoComanda::Predeterminada)
            mensaje(f, f.idOrigen == m_ultimoPlato);
    }

    void platos(const FilaComanda &f)
    {
        // m_orden starts at 0, so rows of course 0 at the top get no course line. Each change
        // writes one: courses 1, 1, 2, 1 give three lines, so rows need to come grouped by course.
        if (f.orden != m_orden) {
            lineaOrden(f.orden);
            m_orden = f.orden;
        }
        const double q = f.unidades;
        switch (m_tipo) {
        case TipoComanda::Predeterminada:
            if (m_o.porPersona) {
                altoPersona(enTres(enteras(q)), f);
            } else {
                rojo(enTres(fq(q)), f);
                // fila() skips messages when it prints attributes, so theirs is added here;
                // without the condition a dish would get its own twice.
                if (f.esMensaje)
                    atributo(f.atributo);
            }
            return;
        case TipoComanda::Todo1:
        case TipoComanda::Todo2:
        case TipoComanda::Todo3:
            // Highlighting wins over the per-diner form: with both on, the diner is not printed.
            if (m_o.resaltar) {
                if (f.resaltada)
                    alto(enTres(fq(q)), f);
                else
                    plano(enTres(fq(q)), f);
                if (f.esMensaje)
                    atributo(f.atributo);
            } else if (m_o.porPersona) {
                altoPersona(enTres(enteras(q)), f);
            } else if (!f.esMensaje) {
                alto(enTres(enteras(q)), f);
            } else if (!empiezaPorCero(q)) {
                // Written without a dish form, so m_ultimoPlato and m_escrito keep their values: a
                // message does not become the last dish.
                m_job.linea(kSangria + kNormal + kNegro
                    + enPagina(enteras(q) + u' ' + f.texto.left(kCorto)) + kNormal);
            }
            return;
        case TipoComanda::Cocina1:
            // The zero test comes before the message test, so a message with such a quantity
            // prints as a dish line. With any other quantity it is left to mensaje().
            if (m_o.porPersona)
                altoPersona(enTres(enteras(q)), f);
            else if (empiezaPorCero(q))
                alto(enTres(f2(q)), f);
            else if (!f.esMensaje)
                alto(enteras(q), f);
            break;
        case TipoComanda::Cocina2:
            if (m_o.porPersona)
                altoPersona(enTres(f2(q)), f);
            else
                alto(enTres(fq(q)), f);
            break;
        case TipoComanda::Cocina3:
        case TipoComanda::Cocina4:
            if (m_o.porPersona)
                altoPersona(enTres(enteras(q)), f);
            else
                alto(enTres(fq(q)), f);
            break;
        case TipoComanda::Cocina5:
            if (m_o.porPersona && !sinPersona(f.persona)) {
                m_piezas.plato(
                    kAlto + "Pers:" + enPagina(f.persona), enTres(enteras(q)), f.texto, kNormal);
                // This line puts the diner before the quantity and bypasses the dish forms, so
                // their two marks are set by hand; without them the row's attribute would not
                // print.
                m_ultimoPlato = f.id;
                m_escrito = true;
            } else if (m_o.porPersona) {
                alto(enTres(enteras(q)), f);
            } else {
                alto(enTres(fq(q)), f);
            }
            break;
        }
    }

    // A message of a kitchen ticket: attached to the dish just written, or on its own.
    void mensaje(const FilaComanda &f, bool unido)
    {
        const QString &t = f.texto;
        // A text of exactly kCorto characters is still short. With 5 more, t28 takes the first
        // kCorto and t29 the last 5.
        const bool largo = t.size() > kCorto;
        const QByteArray t28 = enPagina(t.left(kCorto));
        const QByteArray t29 = enPagina(t.mid(kCorto));
        const QString cantidad = enteras(f.unidades);
        const QByteArray grande
            = kSangria + kAlto + m_job.oem(cantidad + u' ' + t.left(kCorto)) + kNormal;
        switch (m_tipo) {
        case TipoComanda::Cocina1:
            // The large form does not look at `unido`, so it prints even when the last dish is not
            // the message's own; the small forms below need it.
            if (m_o.atributoGrande) {
                m_job.linea(grande);
            } else if (unido && !largo) {
                m_job.linea(kSangria + kNormal + kNegro + enPagina(cantidad + u' ' + t) + kNormal);
            } else if (unido) {
                m_job.linea(
                    kSangria + kNormal + kNegro + enPagina(cantidad + u' ') + t28 + kNormal);
                m_job.linea(kSangria + kNormal + kNegro + ' ' + t29 + kNormal);
            }
            return;
        case TipoComanda::Cocina2:
            // A long text goes in two small lines even with the large option on, and then only if
            // attached.
            if (!largo && m_o.atributoGrande) {
                m_job.linea(kSangria + kRojo + kAncho + enPagina(t) + kNormal);
            } else if (unido && !largo) {
                m_job.linea(kSangria + kNormal + kNegro + enPagina(t) + kNormal);
            } else if (unido) {
                m_job.linea(kSangria + kNormal + kNegro + t28 + kNormal);
                m_job.linea(kSangria + kNormal + kNegro + t29 + kNormal);
            }
            return;
        case TipoComanda::Cocina4:
            if (unido) {
                m_job.linea(kSangria + kNormal + kNegro + t28 + kNormal);
                if (largo)
                    m_job.linea(kSangria + kNormal + kNegro + t29 + kNormal);
            }
            return;
        case TipoComanda::Cocina5:
            if (unido) {
                m_job.linea(kSangria + t28);
                if (largo)
                    m_job.linea(kSangria + t29);
            }
            return;
        // Cocina3 ends here because platos() has already printed its messages as dish lines.
        default:
            return;
        }
    }

    TipoComanda m_tipo;
    const OpcionesComanda &m_o;
    // Must stay declared before m_piezas, which is built with a reference to it.
    TrabajoTexto m_job;
    PiezasComanda m_piezas;
    const DisenoFichero m_d;
    int m_orden = 0;
    qlonglong m_ultimoPlato = 0;
    bool m_escrito = false; // the current row printed as a dish
};

} // namespace

QByteArray FicheroComanda(TipoComanda tipo, const CabeceraComanda &cabecera,
    const std::vector<FilaComanda> &filas, const OpcionesComanda &opciones)
{
    Ticket t(tipo, opciones);
    t.marco(cabecera, filas);
    return t.bytes();
}

// If either read fails the caller gets the error and no partial options. A value in `resaltar`
// saves the department's read. The code page is not set here and keeps its default.
platform::Result<OpcionesComanda> OpcionesComandaActuales(
    int idDepartamento, bool porPersona, std::optional<bool> resaltar)
{
    OpcionesComanda o;
    const auto blancos = LineasBlancoComanda();
    if (!blancos.ok())
        return platform::Result<OpcionesComanda>::failure(blancos.error());
    if (!resaltar) {
        const auto leido = DptoResaltaPlatosCocina(idDepartamento);
        if (!leido.ok())
            return platform::Result<OpcionesComanda>::failure(leido.error());
        resaltar = *leido;
    }
    o.lineasBlanco = *blancos;
    o.resaltar = *resaltar;
    o.porPersona = porPersona;
    // Only the value 1 turns the cut off, while the two flags below are on for any nonzero value.
    o.corte = terminal::Param.lNoEnviaCorteCocina != 1;
    o.muestraCliente = terminal::Param.lVisualizaClienteComanda != 0;
    o.atributoGrande = terminal::Param.lTamañoAtributoGrande != 0;
    QString texto = o.textoOrden;
    o.textoOrden = common::Traduce(texto, terminal::lIdiomaActual);
    return o;
}

// Index i is one ticket in all three spans, so `renglones` and `lineas` need an entry for each
// printer. The earliest ticket keeps a shared row: with ids 10, 11 and then 11, 12 for one
// printer, the second set is {11} and lineas[1] is worked out again from row 12.
std::vector<QSet<qlonglong>> RepetidasPorImpresora(std::span<const QString> impresoras,
    std::span<const std::vector<RenglonComanda>> renglones, std::span<int> lineas)
{
    std::vector<QSet<qlonglong>> fuera(impresoras.size());
    QHash<QString, QSet<qlonglong>> impresas;
    for (size_t i = 0; i < impresoras.size(); ++i) {
        const QString &impresora = impresoras[i];
        // A ticket that will not print neither loses rows nor claims them, and two empty names are
        // not taken for one printer.
        if (impresora.isEmpty() || lineas[i] <= 0)
            continue;
        QSet<qlonglong> &ya = impresas[impresora];
        int cuenta = 0;
        bool plato = false;
        for (const RenglonComanda &r : renglones[i]) {
            if (ya.contains(r.id)) {
                fuera[i].insert(r.id);
                continue;
            }
            plato = plato || r.plato;
            cuenta += r.cuenta ? 1 : 0;
        }
        // A ticket that lost nothing keeps the caller's count. Otherwise the remaining rows are
        // counted, and without a dish among them the result is 0: leftover messages alone make no
        // ticket.
        if (!fuera[i].isEmpty())
            lineas[i] = plato ? cuenta : 0;
        // The rows of a ticket dropped here stay unclaimed, so a later one for the same printer
        // can still carry them.
        if (lineas[i] <= 0)
            continue;
        // Added only after the whole ticket has been checked, so rows that share an id within one
        // ticket do not exclude each other.
        for (const RenglonComanda &r : renglones[i])
            if (!fuera[i].contains(r.id))
                ya.insert(r.id);
    }
    return fuera;
}

} // namespace kuz::printing
