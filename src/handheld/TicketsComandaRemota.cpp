/*
 * Composes the ten kitchen tickets of one order in memory: a head on every destination, one walk
 * over the lines in the order given, a foot on every destination, then the bytes. For each line
 * the walk first serves destinations 8 to 10, then either destination 1 or those of 2 to 7 whose
 * device the line names. The counters, the rows and the current order number are shared by the
 * whole walk, so what one line prints depends on the lines before it. A destination that got no
 * line still ends up with a head and a foot, so its counter, not the size of its ticket, tells
 * whether it has content.
 */
#include "handheld/TicketsComandaRemota.h"

#include "common/Texto.h"
#include "printing/Codificacion.h"
#include "printing/TrabajoTexto.h"
#include "printing/cocina/CodigosComanda.h"

#include <algorithm>

namespace kuz::handheld {

using printing::FormatoMascara;
using printing::TrabajoTexto;

namespace {

using namespace printing::comanda;

QString mascara(double q, const char *m)
{
    return FormatoMascara(q, QString::fromLatin1(m));
}

QString ajusta(const QString &x)
{
    return common::AjustaCampo(x, QStringLiteral("D"), 3, QChar(u' '));
}

// The units as text, as the kitchen has always tested them: "0.5" begins with "0".
QString textoUnidades(double q)
{
    // 0.5 gives "0.5" and 2 gives "2". The masks are chosen on this text, by its first character
    // or by its length: over two characters takes the decimal mask, which 1.5 does and so does
    // 100.
    return QString::number(q);
}

bool esMensaje(const LineaRemota &l)
{
    // Null counts as not a message here. Several branches below test l.esMensaje itself instead,
    // which asks whether the field has a value: a dish with False passes that test and a Null does
    // not.
    return l.esMensaje.value_or(false);
}

// One composition: the jobs, counters and order number only accumulate, so an object serves a
// single compone(). It keeps references to the head and the lines, which must outlive it.
class Comanda
{
public:
    Comanda(const CabeceraRemota &c, const std::vector<LineaRemota> &lineas)
        : m_c(c)
        , m_lineas(lineas)
    {
        // The default-built jobs are replaced before anything is written, so that each encodes in
        // the same code page as enPagina.
        for (auto &j : m_jobs)
            j = TrabajoTexto(c.codigoPagina);
    }

    // Every text in the kitchen printers' code page, like the dish names.
    QByteArray enPagina(const QString &t) const
    {
        return printing::CodificaTexto(t, m_c.codigoPagina);
    }

    ComandaCompuesta compone()
    {
        for (int d = 1; d <= kDestinosComanda; ++d)
            cabecera(d);
        for (const LineaRemota &l : m_lineas)
            recorre(l);
        for (int d = 1; d <= kDestinosComanda; ++d)
            pie(d);
        // The bytes are taken last, once the feet and their cuts are in.
        for (int d = 1; d <= kDestinosComanda; ++d)
            m_out.tickets[size_t(d - 1)] = job(d).bytes();
        return m_out;
    }

private:
    TrabajoTexto &job(int d) { return m_jobs[size_t(d - 1)]; }
    const QString &dispositivo(int d) const { return m_c.dispositivos[size_t(d - 1)]; }

    void blancos(int d)
    {
        for (int i = 0; i < m_c.lineasBlanco; ++i)
            job(d).linea(" ");
    }

    void cabecera(int d)
    {
        TrabajoTexto &j = job(d);
        blancos(d);
        // Destination 7 starts without the double rule.
        if (d != 7)
            j.linea(QByteArray(kAnchoRaya, '='));
        j.linea(kRojo + kAncho + enPagina(QStringLiteral("Dpto: ") + m_c.departamento) + kNormal
            + kNegro);
        j.linea(kNegro
            + enPagina(QStringLiteral("Fecha: ")
                + m_c.momento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  Hora:")
                + m_c.momento.toString(QStringLiteral("HH:mm:ss"))));
        QByteArray camarero = kNegro + enPagina(QStringLiteral("Camarero: ") + m_c.camarero);
        if (d == 2)
            camarero += kRojo + kAncho;
        j.linea(camarero);
        j.linea(lineaMesa(d));
        // The client's name comes from the first line of the order, hence the check that there is
        // one before front().
        if (m_c.muestraCliente && d >= 2 && d <= 4 && !m_lineas.empty())
            j.linea(
                kNegro + enPagina(QStringLiteral("Cliente: ") + m_lineas.front().nombre) + "\x1b");
        j.linea(QByteArray(kAnchoRaya, '-'));
    }

    QByteArray lineaMesa(int d) const
    {
        const QByteArray mesa = enPagina(m_c.mesa);
        const QByteArray pax = QByteArray::number(m_c.comensales);
        if (d == 2)
            return kRojo + kAncho + "Mesa: " + mesa + kNormal + kNegro + "  Pax: " + kAncho + pax
                + kNormal + kNegro;
        if (d >= 3 && d <= 7) {
            const QByteArray etiqueta = d == 3 ? "  Pax: "
                : d == 4                       ? "  Comensales: "
                                               : "   Comensales: ";
            QByteArray out
                = kNegro + "Mesa: " + kGrande + mesa + kNormal + etiqueta + kAncho + pax + kNormal;
            if (d <= 5)
                out += kNegro;
            return out;
        }
        return kNegro + "Mesa: " + kGrande + mesa + kNormal + "   Comensales: " + kGrande + pax
            + kNormal;
    }

    void pie(int d)
    {
        TrabajoTexto &j = job(d);
        j.linea(QByteArray(kAnchoRaya, '-'));
        j.linea(kRojo + kAncho + (d >= 8 ? "   Mesa/Hab: " : "   Mesa: ") + enPagina(m_c.mesa)
            + kNormal + kNegro);
        j.linea(kNegro + QByteArray(kAnchoRaya, '='));
        // The blank lines go before the cut, so the cut comes after the fed paper.
        blancos(d);
        j.linea(kCorte);
    }

    // ---- print lines ----

    QByteArray separador(const QString &texto, int orden) const
    {
        return enPagina(texto + ajusta(mascara(orden, "#0")) + QStringLiteral("  *******"));
    }
    QByteArray plato(int d, const QString &unidades, const QString &texto) const
    {
        // The dish text is cut to kCorto characters before the units and a space are joined to it.
        // The method is const, so it reaches the job through m_jobs and not through job().
        return m_jobs[size_t(d - 1)].oem(unidades + u' ' + texto.left(kCorto));
    }
    void resaltada(int d, const QString &u, const QString &texto)
    {
        job(d).linea(kAlto + plato(d, u, texto) + kNormal);
    }
    void negra(int d, const QString &u, const QString &texto)
    {
        job(d).linea(kNegro + plato(d, u, texto) + kNormal);
    }
    void persona(int d, const QString &u, const LineaRemota &l, const QString &texto)
    {
        if (sinPersona(l.persona))
            resaltada(d, u, texto);
        else
            job(d).linea(kAlto + plato(d, u, texto) + "(P:" + enPagina(l.persona) + ")" + kNormal);
    }
    // A long text becomes several indented lines, one for each piece.
    void mensajes(int d, const QString &t)
    {
        for (const QString &trozo : trozosCortos(t))
            job(d).linea(kSangria + enPagina(trozo));
    }

    // ---- the walk ----

    // Destination `d` prints the line; `cuenta`: it moves the destination's counter.
    void renglon(int d, const LineaRemota &l, bool cuenta)
    {
        m_out.renglones[size_t(d - 1)].push_back({ l.id, !esMensaje(l), cuenta });
    }

    void recorre(const LineaRemota &l)
    {
        std::array<QString, 7> nombres = l.impresoras;
        // A line already sent, with a Null sent mark, or claimed by another send prints nowhere,
        // yet its counters are still logged below.
        const bool sinEnviar = l.sinEnviar();
        if (l.imprimeCocina && sinEnviar)
            todo(l, nombres);
        // A line marked for the default printer skips destinations 2 to 7, even when destination 1
        // has no device.
        if (l.enviaPredCocina) {
            if (l.imprimeCocina && !dispositivo(1).isEmpty() && sinEnviar)
                predeterminada(l);
        } else if (l.imprimeCocina) {
            for (int d = 2; d <= 7; ++d) {
                const QString &n = dispositivo(d);
                // The device may be any of the line's seven names, whatever its position: a line
                // whose third name is the device of destination 5 prints on 5. Empty destinations
                // are left out first, since unset names in the line would match them.
                if (!n.isEmpty() && sinEnviar
                    && std::find(nombres.begin(), nombres.end(), n) != nombres.end())
                    cocina(d, l);
            }
            m_out.contadores << contadores(l);
        }
        m_out.contadores << contadores(l);
        // The order number moves only after every destination has compared it with the line's;
        // moved earlier, the later ones would lose their separator. It stays put until something
        // has counted on 2 to 7 or 8 to 10; destination 1's counter is not looked at.
        if (l.imprimeCocina && sinEnviar) {
            const bool alguno = m_out.nContTodo > 0
                || std::any_of(m_out.nCont.begin(), m_out.nCont.end(), [](int n) { return n > 0; });
            if (alguno)
                m_orden = l.orden;
        } else if (!l.imprimeCocina && l.secuencia == 1) {
            // A line with sequence 1 that is not for the kitchen forgets the current order, so the
            // next kitchen line gets its separator even if its order number is the same.
            m_orden = -1;
        }
    }

    // The numbering is one behind the destinations: nCont1 is destination 2 and nCont6 is
    // destination 7. A Null sent mark leaves the text ending at the last bar.
    QString contadores(const LineaRemota &l) const
    {
        QString out = QStringLiteral("nCont:0|");
        for (int k = 0; k < 6; ++k)
            out += QStringLiteral("nCont%1:%2|").arg(k + 1).arg(m_out.nCont[size_t(k)]);
        if (l.impreso)
            out += *l.impreso ? QStringLiteral("True") : QStringLiteral("False");
        return out;
    }

    // Destinations 8 to 10.
    void todo(const LineaRemota &l, const std::array<QString, 7> &nombres)
    {
        // Written before the highlight test, so a line that then prints on none of the three still
        // leaves its separator on all of them.
        if (l.orden != m_orden)
            for (int d = 8; d <= 10; ++d)
                job(d).linea(separador(m_c.textoOrden, l.orden));
        const double q = l.unidades;
        const bool cero = textoUnidades(q).startsWith(u'0');
        if (m_c.resaltar) {
            // Empty names compare equal here: a line without a first printer belongs to an
            // all-items printer that is not set.
            const QString &p1 = nombres[0];
            const QString &p2 = nombres[1];
            const bool suya = p1 == dispositivo(8) || p1 == dispositivo(9) || p1 == dispositivo(10);
            // The second printer is compared with destinations 8 and 9 only. A line that gets in
            // by it alone prints in black on all three and does not move the counter.
            if (!suya && p2 != dispositivo(8) && p2 != dispositivo(9))
                return;
            const QString u = ajusta(mascara(q, cero ? "0.00" : "#0"));
            for (int d = 8; d <= 10; ++d) {
                const bool suyo = p1 == dispositivo(d);
                if (suyo) {
                    resaltada(d, u, l.texto);
                    // Counts once for each matching destination, so two destinations with the same
                    // device add two.
                    ++m_out.nContTodo;
                } else {
                    negra(d, u, l.texto);
                }
                renglon(d, l, suyo);
            }
            return;
        }
        const bool mensaje = esMensaje(l);
        if (cero && m_c.porPersona) {
            persona(8, ajusta(mascara(q, "#0")), l, l.texto);
        } else if (cero) {
            if (!mensaje)
                resaltada(8, ajusta(mascara(q, "0.00")), l.texto);
        } else if (m_c.porPersona) {
            if (l.esMensaje)
                persona(8, ajusta(mascara(q, "0.00")), l, l.texto);
        } else if (!mensaje) {
            const char *m = l.desc && !l.desc->isEmpty() ? "0.00"
                : textoUnidades(q).size() > 2            ? "#0.0"
                                                         : "#0";
            resaltada(8, ajusta(mascara(q, m)), l.texto);
        }
        if (mensaje)
            for (int d = 8; d <= 10; ++d)
                mensajes(d, l.texto);
        // One per line here, whether or not a dish line was written. Dishes go to destination 8
        // alone and messages to all three, and the rows below follow that.
        ++m_out.nContTodo;
        for (int d = 8; d <= (mensaje ? 10 : 8); ++d)
            renglon(d, l, true);
    }

    // Destination 1.
    void predeterminada(const LineaRemota &l)
    {
        if (l.orden != m_orden)
            job(1).linea(separador(m_c.textoOrdenTraducido, l.orden));
        if (m_c.porPersona)
            persona(1, ajusta(mascara(l.unidades, "#0")), l, l.textoCocina);
        else
            job(1).linea(kRojo + kAncho
                + plato(1, ajusta(mascara(l.unidades, "0.00")), l.textoCocina) + kNormal);
        // What follows the message's own line is its attribute, not its text.
        if (esMensaje(l))
            mensajes(1, l.atributo);
        ++m_out.nContPred;
        renglon(1, l, true);
    }

    // Destinations 2 to 7.
    void cocina(int d, const LineaRemota &l)
    {
        TrabajoTexto &j = job(d);
        if (l.orden != m_orden) {
            if (d == 2)
                j.linea(" ");
            j.linea(separador(m_c.textoOrdenTraducido, l.orden));
            if (d == 2)
                j.linea(QByteArray(kAnchoRaya, '-'));
        }
        const double q = l.unidades;
        const QString &t = l.textoCocina;
        const bool mensaje = esMensaje(l);
        int escritas = 0; // units, person and black message lines
        if (m_c.porPersona) {
            // Tests that the field has a value, so dishes and messages both enter and a Null
            // prints nothing.
            if (l.esMensaje) {
                if (d >= 6 && sinPersona(l.persona)) {
                    resaltada(d, ajusta(mascara(q, "#0")), t);
                } else if (d >= 6) {
                    j.linea(kAlto + "Pers:" + enPagina(l.persona)
                        + plato(d, ajusta(mascara(q, "#0")), t) + kNormal);
                } else if (mensaje && !l.platoMenu) {
                    j.linea(kSangria + kNormal + kNegro + enPagina(t) + kNormal);
                } else {
                    persona(d, ajusta(mascara(q, "#0")), l, t);
                }
                ++escritas;
            }
        } else if (textoUnidades(q).startsWith(u'0')) {
            if (!mensaje) {
                resaltada(d, ajusta(mascara(q, "0.00")), t);
                ++escritas;
            }
        } else if (d <= 4) {
            // Destinations 2 to 4 print messages with their units like dishes, while 5 to 7 take
            // only what is not a message in the branch below.
            if (l.esMensaje) {
                const QString u = mascara(q, textoUnidades(q).size() > 2 ? "#0.0" : "#0");
                resaltada(d, d == 2 ? u : ajusta(u), t);
                ++escritas;
            }
        } else if (!mensaje) {
            resaltada(d, ajusta(mascara(q, "#0")), t);
            ++escritas;
        }

        bool grande = false;
        if (mensaje) {
            // On 2, 3 and 5 a message gets this extra tall line only if its whole text fits in
            // kCorto; destination 4 gets no extra line.
            if (d == 2 || d == 3 || d == 5) {
                if (t.size() <= kCorto && m_c.atributoGrande) {
                    j.linea(kSangria + kAlto + enPagina(t) + kNormal);
                    grande = true;
                }
            } else if (d >= 6) {
                mensajes(d, t);
            }
        }

        int &n = m_out.nCont[size_t(d - 2)];
        const int antes = n;
        // Destinations 2 and 5 count one per line whatever was written. The others count what was
        // written plus one for a message, except a tall one on 3: without persons, a message of 1
        // unit adds 1 + 1 = 2 on destination 4, and a tall one of 0 units adds 0 on 3, so its row
        // is kept as not counting.
        if (d == 2 || d == 5)
            n += 1;
        else
            n += escritas + (mensaje && !(d == 3 && grande) ? 1 : 0);
        renglon(d, l, n > antes);
    }

    const CabeceraRemota &m_c;
    const std::vector<LineaRemota> &m_lineas;
    std::array<TrabajoTexto, kDestinosComanda> m_jobs;
    ComandaCompuesta m_out;
    // Shared by all destinations: once a line of order 2 has counted on one printer, a later line
    // of order 2 brings no separator to another. It starts at 0, so opening lines of order 0 have
    // none.
    int m_orden = 0;
};

} // namespace

int ComandaCompuesta::contador(int n) const
{
    if (n == 1)
        return nContPred;
    // Destination 5, for example, reads nCont[3]; a number outside 1 to 10 gives 0.
    if (n >= 2 && n <= 7)
        return nCont[size_t(n - 2)];
    return n >= 8 && n <= 10 ? nContTodo : 0;
}

ComandaCompuesta ComponeComandaRemota(
    const CabeceraRemota &c, const std::vector<LineaRemota> &lineas)
{
    return Comanda(c, lineas).compone();
}

} // namespace kuz::handheld
