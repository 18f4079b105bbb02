#include "printing/cocina/VariantesComanda.h"

#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"
#include "printing/cocina/CodigosComanda.h"

#include <algorithm>

namespace kuz::printing {

namespace {

using namespace comanda;

constexpr int kPred = indiceTicket(TipoComanda::Predeterminada);
constexpr int kTodo1 = indiceTicket(TipoComanda::Todo1);

const QString kOrdenTodo = QStringLiteral("*******  Orden:");
const QString kOrdenPred = QStringLiteral("      Orden:");
const QString kOrdenCocina = QStringLiteral("Orden:");
const char *const kMarcadores[kTicketsComanda]
    = { " ", " FMT", " FMTa", " FMTb", " FMTc", " FMTd", " FMTTodo", " FMTTodo2", " FMTTodo3" };

// Header, footer and attribute texts go as the terminal writes them; only the dish text is
// converted to the printer's code page.
QByteArray ansi(const QString &t)
{
    return TrabajoTexto::ansi(t);
}

bool esTodo(int i)
{
    return i >= kTodo1;
}

} // namespace

DisenoFichero DisenoComanda(VarianteComanda variante, TipoComanda tipo)
{
    const int i = indiceTicket(tipo);
    const bool unColor = variante == VarianteComanda::UnColor;
    DisenoFichero d;
    if (!unColor)
        d.marcador = kMarcadores[i];
    // The plain forms: grouped files, and the one-colour kitchen files 3 to 6.
    d.antesPersona = kAlto;
    d.trasPersona = kNormal;
    d.antesPlato = kAlto;
    d.trasPlato = kNormal;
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
    if (unColor && i <= 1) {
        d.antesOrden = kRojo + kNormal;
        d.traduceOrden = i == kPred;
        d.antesPersona = d.antesPlato = kRojo + kAlto;
        if (i == 1)
            d.trasPlato = kRojo + kNormal;
        d.antesAtributo = kRojo + kNormal;
    }
    if (unColor || i == kPred)
        d.envio = { 0, PitidoFichero::Siempre, 0 };
    else // the file of Impresora k takes the copies of kitchen printer k - 1, the buzzer of k
        d.envio = { i, PitidoFichero::PorImpresora, i + 1 };
    return d;
}

bool FicherosVariante::algunaLinea() const
{
    return std::any_of(lineas.begin(), lineas.end(), [](int n) { return n > 0; });
}

namespace {

class Composicion
{
public:
    Composicion(VarianteComanda v, const CabeceraComanda &c, const ImpresorasComanda &imp,
        const OpcionesVariante &o)
        : m_v(v)
        , m_c(c)
        , m_o(o)
    {
        m_nombres[kPred] = imp.predeterminada;
        for (int k = 0; k < 5; ++k)
            m_nombres[size_t(1 + k)] = imp.cocina[size_t(k)];
        for (int k = 0; k < 3; ++k)
            m_nombres[size_t(kTodo1 + k)] = imp.todo[size_t(k)];
        for (int i = 0; i < kTicketsComanda; ++i)
            m_d[size_t(i)] = DisenoComanda(v, TipoComanda(i));
    }

    FicherosVariante compone(const std::vector<FilaVariante> &filas)
    {
        for (int i = 0; i < kTicketsComanda; ++i) {
            blancos(i);
            if (!m_d[size_t(i)].marcador.isEmpty()) {
                job(i).linea(m_d[size_t(i)].marcador);
                if (i == kPred)
                    job(i).linea(" ");
            }
            cabecera(i);
        }
        for (const FilaVariante &f : filas) {
            todo(f);
            cocina(f);
            // The course moves with every row, printed or not.
            m_ultimo = f.orden;
        }
        FicherosVariante out;
        for (int i = 0; i < kTicketsComanda; ++i) {
            pie(i);
            out.bytes[size_t(i)] = job(i).bytes();
            out.lineas[size_t(i)] = esTodo(i) ? m_todo : m_lineas[size_t(i)];
        }
        return out;
    }

private:
    TrabajoTexto &job(int i) { return m_jobs[size_t(i)]; }
    bool unColor() const { return m_v == VarianteComanda::UnColor; }

    void blancos(int i)
    {
        for (int n = 0; n < m_o.lineasBlanco; ++n)
            job(i).linea(" ");
    }

    void cabecera(int i)
    {
        TrabajoTexto &j = job(i);
        // The one-colour header prints in red and leaves it selected; the grouped one is
        // black but for the department.
        const QByteArray color = unColor() ? kRojo + kNormal : kNegro;
        j.linea(raya('='));
        j.linea(enRojo(ansi(QStringLiteral("  Dpto: ") + m_c.departamento)));
        j.linea(color + ansi(u' ' + textoFecha(m_c.momento)));
        j.linea(color + ansi(QStringLiteral("Camarero: ") + m_c.camarero));
        if (unColor())
            j.linea(color + "Mesa: " + kGrande + ansi(m_c.mesa) + kRojo + kNormal
                + "   Paxs: " + kRojo + kGrande + ansi(m_c.comensales) + kRojo + kNormal);
        else
            j.linea(color + "Mesa: " + kGrande + ansi(m_c.mesa) + kNormal + "   Paxs: " + kGrande
                + ansi(m_c.comensales) + kNormal);
        j.linea(raya('-'));
    }

    void pie(int i)
    {
        TrabajoTexto &j = job(i);
        j.linea(raya('-'));
        j.linea(enRojo(ansi(QStringLiteral("   Mesa/Hab: ") + m_c.mesa)));
        j.linea(kNegro + raya('='));
        blancos(i);
        j.linea(kCorte);
    }

    void lineaOrden(int i, int orden)
    {
        const DisenoFichero &d = m_d[size_t(i)];
        QString etiqueta = d.etiquetaOrden;
        if (d.traduceOrden)
            etiqueta = esTodo(i) ? m_o.ordenTodo : m_o.ordenPred;
        job(i).linea(d.antesOrden + ansi(etiqueta + campoOrden(orden)) + d.cierreOrden);
    }

    // K: the quantity in its three columns, a blank and the dish, in the printer's code page.
    QByteArray k(int i, const QString &cantidad, const QString &texto)
    {
        return textoPlato(job(i), enTres(cantidad), texto);
    }

    void plato(int i, const FilaVariante &f, const QString &texto)
    {
        const DisenoFichero &d = m_d[size_t(i)];
        if (m_o.porPersona)
            job(i).linea(d.antesPersona + "Pers:" + ansi(f.persona.value_or(QString()))
                + k(i, enteras(f.unidades), texto) + d.trasPersona);
        else
            job(i).linea(d.antesPlato + k(i, cantidadPlato(f.unidades), texto) + d.trasPlato);
    }

    void atributo(int i, const FilaVariante &f, bool resaltado)
    {
        if (f.atributo.isEmpty())
            return;
        const DisenoFichero &d = m_d[size_t(i)];
        const QByteArray antes = resaltado ? d.antesAtributoResaltado : d.antesAtributo;
        for (const QString &trozo : trozosCortos(f.atributo))
            job(i).linea(kSangria + antes + ansi(trozo));
    }

    // The all-items files.
    void todo(const FilaVariante &f)
    {
        if (!f.imprimeCocina || f.impreso)
            return;
        const QString texto = f.desc.value_or(f.descCatalogo);
        if (f.orden != m_ultimo)
            for (int i = kTodo1; i < kTicketsComanda; ++i)
                lineaOrden(i, f.orden);
        const QString &p1 = f.impresoras[0];
        const QString &p2 = f.impresoras[1];
        // Names compare exactly, and an empty one matches a file without a printer.
        auto nombre = [this](int i) -> const QString & { return m_nombres[size_t(i)]; };
        if (!m_o.resaltar) {
            for (int i = kTodo1; i < kTicketsComanda; ++i) {
                plato(i, f, texto);
                atributo(i, f, false);
            }
            ++m_todo;
            return;
        }
        const bool pasa = p1 == nombre(kTodo1) || p1 == nombre(kTodo1 + 1)
            || p1 == nombre(kTodo1 + 2) || p2 == nombre(kTodo1) || p2 == nombre(kTodo1 + 1);
        if (!pasa)
            return;
        const QString cantidad = cantidadPlato(f.unidades);
        for (int i = kTodo1; i < kTicketsComanda; ++i) {
            if (p1 == nombre(i)) {
                job(i).linea(kAlto + k(i, cantidad, texto) + kNormal);
                ++m_todo;
            } else {
                job(i).linea(kNegro + k(i, cantidad, texto) + kNormal);
            }
            atributo(i, f, true);
        }
    }

    void escribeCocina(int i, const FilaVariante &f)
    {
        const QString texto = f.desc.value_or(f.descCocina);
        if (f.orden != m_ultimo)
            lineaOrden(i, f.orden);
        plato(i, f, texto);
        atributo(i, f, false);
        ++m_lineas[size_t(i)];
    }

    // The default printer's file and the kitchen files.
    void cocina(const FilaVariante &f)
    {
        if (!f.imprimeCocina || f.impreso)
            return;
        if (f.enviaPredCocina) {
            if (!m_nombres[kPred].isEmpty())
                escribeCocina(kPred, f);
            return;
        }
        const auto fin = f.impresoras.begin() + (unColor() ? 4 : 5);
        for (int i = 1; i < kTodo1; ++i) {
            const QString &n = m_nombres[size_t(i)];
            if (!n.isEmpty() && std::find(f.impresoras.begin(), fin, n) != fin)
                escribeCocina(i, f);
        }
    }

    VarianteComanda m_v;
    const CabeceraComanda &m_c;
    const OpcionesVariante &m_o;
    std::array<QString, kTicketsComanda> m_nombres;
    std::array<DisenoFichero, kTicketsComanda> m_d;
    std::array<TrabajoTexto, kTicketsComanda> m_jobs;
    std::array<int, kTicketsComanda> m_lineas {};
    int m_todo = 0;
    int m_ultimo = 0;
};

} // namespace

FicherosVariante ComponeComandaVariante(VarianteComanda variante, const CabeceraComanda &cabecera,
    const ImpresorasComanda &impresoras, const std::vector<FilaVariante> &filas,
    const OpcionesVariante &opciones)
{
    return Composicion(variante, cabecera, impresoras, opciones).compone(filas);
}

namespace {

// The block above and below the single-printer ticket's dishes; its time is taken as written.
void bloqueUnica(TrabajoTexto &j, const CabeceraComanda &c)
{
    j.linea(kRojo + kAncho + ansi(QStringLiteral("Mesa/Hab: ") + c.mesa) + kNormal + kNegro);
    j.linea(kNegro + ansi(QStringLiteral("  Dpto: ") + c.departamento));
    j.linea(kNegro
        + ansi(QStringLiteral("Camarero: ") + c.codigoCamarero + QStringLiteral(" Paxs: ")
            + c.comensales + QStringLiteral(" Hora:")
            + platform::Clock::now().toString(QStringLiteral("HH:mm:ss"))));
}

} // namespace

ComandaUnica ComponeComandaUnica(
    const CabeceraComanda &cabecera, const std::vector<FilaVariante> &filas, bool precios)
{
    ComandaUnica out;
    TrabajoTexto j;
    j.linea(raya('='));
    bloqueUnica(j, cabecera);
    j.linea(raya('-'));
    int orden = 0;
    if (!filas.empty()) {
        orden = filas.front().orden;
        out.impresora = filas.front().impresoras[0];
    }
    for (const FilaVariante &f : filas) {
        if (f.sinImpresora1 || f.impreso)
            continue;
        const QString texto = f.desc.value_or(f.descCatalogo);
        // The course changes only where a course line is written.
        if (f.orden != orden) {
            j.linea(ansi(kOrdenCocina + campoOrden(f.orden)) + QByteArray(18, '-'));
            orden = f.orden;
        }
        QByteArray linea = kAlto + textoPlato(j, enTres(enteras(f.unidades)), texto);
        if (precios) {
            const auto importe = platform::Importe::fromDouble(f.importe);
            linea += ansi(
                FormatoMascara(importe.valueOr(platform::Importe()), QStringLiteral("0.00")));
        }
        j.linea(linea + kNormal);
        if (!f.atributo.isEmpty())
            for (const QString &trozo : trozosCortos(f.atributo))
                j.linea(kSangria + ansi(trozo));
        ++out.lineas;
    }
    j.linea(raya('-'));
    bloqueUnica(j, cabecera);
    j.linea(kNegro + raya('='));
    j.linea(kCorte);
    out.bytes = j.bytes();
    return out;
}

} // namespace kuz::printing
