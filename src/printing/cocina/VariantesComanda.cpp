/*
 * Composes the job files of the grouped and one-colour layouts, and the single-printer ticket. A
 * Composicion opens nine jobs with their headers, passes the rows through the all-items files and
 * then the kitchen files, and closes the jobs with footer and cut. While writing, it notes the
 * rows each file carries. ComponeComandaVariante hands those notes to RepetidasPorImpresora and,
 * when a dish would repeat on a printer, composes everything again with those rows left out.
 * ComponeComandaUnica writes its one job without any of this.
 */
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

const QString kOrdenCocina = QStringLiteral("Orden:");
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

bool FicherosVariante::algunaLinea() const
{
    return std::any_of(lineas.begin(), lineas.end(), [](int n) { return n > 0; });
}

namespace {

// Good for one call of compone: jobs, counts and last course build up and are not reset, and
// `fuera` has to be filled before that call. The header and the options are held by reference, so
// they must outlive the object.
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

    // The rows each file prints, as the once-per-printer rule weighs them.
    std::array<std::vector<RenglonComanda>, kTicketsComanda> renglones;
    // The rows a file leaves out: an earlier file of this send prints them on its printer.
    std::vector<QSet<qlonglong>> fuera = std::vector<QSet<qlonglong>>(kTicketsComanda);

    FicherosVariante compone(const std::vector<FilaVariante> &filas)
    {
        // All nine jobs get a header and a footer even if no row reaches them, so `lineas`, not
        // the size of the bytes, tells whether a file has dishes.
        for (int i = 0; i < kTicketsComanda; ++i) {
            blancos(i);
            if (!m_d[size_t(i)].marcador.isEmpty()) {
                job(i).linea(m_d[size_t(i)].marcador);
                if (i == kPred)
                    job(i).linea(" ");
            }
            cabecera(i);
        }
        // Both passes compare the row's course with m_ultimo, so it may move only after the two.
        // With courses 1, 1, 2 it holds 0, 1 and 1 in turn: the first and third rows differ from
        // it, the second does not.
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

    // Header, footer and attribute texts go as the terminal writes them; only the dish text
    // is converted to the printer's code page.
    PiezasComanda piezas(int i) { return PiezasComanda(job(i), PiezasComanda::Textos::Ansi); }

    void blancos(int i) { piezas(i).blancos(m_o.lineasBlanco); }

    // The one-colour header prints in red and leaves it selected; the grouped one is black but
    // for the department.
    void cabecera(int i)
    {
        job(i).linea(raya('='));
        piezas(i).cabecera(m_d[size_t(i)].cabecera, m_c);
        job(i).linea(raya('-'));
    }

    void pie(int i)
    {
        job(i).linea(raya('-'));
        piezas(i).pieMesaHab(m_c.mesa);
        blancos(i);
        job(i).linea(kCorte);
    }

    void lineaOrden(int i, int orden)
    {
        const DisenoFichero &d = m_d[size_t(i)];
        QString etiqueta = d.etiquetaOrden;
        if (d.traduceOrden)
            etiqueta = esTodo(i) ? m_o.ordenTodo : m_o.ordenPred;
        piezas(i).orden(d, etiqueta, orden);
    }

    void plato(int i, const FilaVariante &f, const QString &texto)
    {
        const DisenoFichero &d = m_d[size_t(i)];
        if (m_o.porPersona)
            piezas(i).plato(d.antesPersona + "Pers:" + ansi(f.persona.value_or(QString())),
                enTres(enteras(f.unidades)), texto, d.trasPersona);
        else
            piezas(i).plato(d.antesPlato, enTres(cantidadPlato(f.unidades)), texto, d.trasPlato);
    }

    void atributo(int i, const FilaVariante &f, bool resaltado)
    {
        if (f.atributo.isEmpty())
            return;
        const DisenoFichero &d = m_d[size_t(i)];
        const QByteArray antes = resaltado ? d.antesAtributoResaltado : d.antesAtributo;
        piezas(i).atributo(antes, f.atributo);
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
        // Without highlighting the three files take the row whatever its printers are, and it adds
        // one to the shared count, not one per file.
        if (!m_o.resaltar) {
            for (int i = kTodo1; i < kTicketsComanda; ++i) {
                if (!lleva(i, f, true))
                    continue;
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
        const QString cantidad = enTres(cantidadPlato(f.unidades));
        // A row that passed goes to all three files unless `fuera` drops it: with kAlto where its
        // first printer is the file's own, with kNegro elsewhere. Only the first kind counts, so a
        // row that matches one file writes three lines and adds 1 to m_todo.
        for (int i = kTodo1; i < kTicketsComanda; ++i) {
            if (!lleva(i, f, p1 == nombre(i)))
                continue;
            if (p1 == nombre(i)) {
                piezas(i).plato(kAlto, cantidad, texto, kNormal);
                ++m_todo;
            } else {
                piezas(i).plato(kNegro, cantidad, texto, kNormal);
            }
            atributo(i, f, true);
        }
    }

    // Whether file `i` prints the row, which is noted as one of its rows.
    bool lleva(int i, const FilaVariante &f, bool cuenta)
    {
        // `fuera` is empty on a first pass, so no row is refused and `renglones` ends up complete.
        // Call this once per row and file, just before writing, or the notes stop matching the
        // bytes.
        if (fuera[size_t(i)].contains(f.id))
            return false;
        renglones[size_t(i)].push_back({ f.id, true, cuenta });
        return true;
    }

    // The kitchen files fall back on descCocina where the all-items files use descCatalogo. Only
    // nullopt falls back: a line's own text wins even when it is empty.
    void escribeCocina(int i, const FilaVariante &f)
    {
        if (!lleva(i, f, true))
            return;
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
        // One-colour looks at the first four of the row's six printers, grouped at the first five:
        // a device found only in impresoras[4] prints in the grouped layout alone.
        const auto fin = f.impresoras.begin() + (unColor() ? 4 : 5);
        for (int i = 1; i < kTodo1; ++i) {
            const QString &n = m_nombres[size_t(i)];
            // The empty check keeps a slot without a printer from matching the row's own empty
            // entries. A name the row lists twice still gives one line, since the search only asks
            // whether it is there.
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
    // Starting at 0 means that a first row of course 0 gets no course line, and one of course 1
    // does.
    int m_ultimo = 0;
};

} // namespace

FicherosVariante ComponeComandaVariante(VarianteComanda variante, const CabeceraComanda &cabecera,
    const ImpresorasComanda &impresoras, const std::vector<FilaVariante> &filas,
    const OpcionesVariante &opciones, const std::array<QString, kTicketsComanda> *envio)
{
    Composicion primera(variante, cabecera, impresoras, opciones);
    FicherosVariante out = primera.compone(filas);
    if (!envio)
        return out;
    std::array<int, kTicketsComanda> lineas = out.lineas;
    const auto fuera = RepetidasPorImpresora(*envio, primera.renglones, lineas);
    if (std::all_of(fuera.begin(), fuera.end(), [](const auto &f) { return f.isEmpty(); }))
        return out;
    // The first object's jobs already contain the repeated dishes, so the files are written again
    // from the start.
    Composicion segunda(variante, cabecera, impresoras, opciones);
    segunda.fuera = fuera;
    out = segunda.compone(filas);
    // The rule's counts are per file, which the second pass cannot give for the all-items files.
    // Of 3 rows without highlighting, a file that loses 2 has 1 left, while the shared counter
    // would still say 3.
    out.lineas = lineas;
    return out;
}

namespace {

// The block above and below the single-printer ticket's dishes; its time is taken as written.
void bloqueUnica(TrabajoTexto &j, const CabeceraComanda &c)
{
    // The clock is read on each call, and the ticket calls this above and below the dishes, so the
    // two printed times can differ. The header's `momento` plays no part.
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
    PiezasComanda piezas(j, PiezasComanda::Textos::Ansi);
    DisenoFichero d; // the kitchen files' course line, and the dish lines unpriced
    d.etiquetaOrden = kOrdenCocina;
    d.cierreOrden = QByteArray(18, '-');
    j.linea(raya('='));
    bloqueUnica(j, cabecera);
    j.linea(raya('-'));
    int orden = 0;
    if (!filas.empty()) {
        // The first row sets the starting course even if the loop then skips it, so that course
        // gets no line of its own at the top: courses 1, 1, 2 give one course line, before the
        // third dish.
        orden = filas.front().orden;
        out.impresora = filas.front().impresoras[0];
    }
    for (const FilaVariante &f : filas) {
        if (f.sinImpresora1 || f.impreso)
            continue;
        const QString texto = f.desc.value_or(f.descCatalogo);
        // The course changes only where a course line is written.
        if (f.orden != orden) {
            piezas.orden(d, d.etiquetaOrden, f.orden);
            orden = f.orden;
        }
        const QByteArray precio
            = precios ? ansi(FormatoMascara(f.importe, QStringLiteral("0.00"))) : QByteArray();
        piezas.plato(kAlto, enTres(enteras(f.unidades)), texto, precio + kNormal);
        if (!f.atributo.isEmpty())
            piezas.atributo({}, f.atributo);
        // Counts printed dishes only; when it stays 0 the bytes still hold both blocks and the
        // cut.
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
