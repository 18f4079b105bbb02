/*
 * Prints ordered sales rows as a control-break listing. fila adds a row to the open article; when
 * a key changes, the article's sums move into the innermost block, a closing block's into the next
 * outer one, and those of level 0 into the totals. An article's line is printed only once a later
 * key or cierra ends it, so cierra has to follow the last row. linea lays out the figures for
 * articles, blocks and totals alike. The two functions at the end feed it from the work rows.
 */
#include "stats/listado/ListadoFamiliaArticulo.h"

#include "common/Numeros.h"
#include "common/Texto.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"

namespace kuz::stats {

using platform::Importe;

// The currency picks the path: pesetas are converted and `f` is ignored, euros are divided by `f`
// only when it is above 1, so an `f` of 0 never becomes a divisor. The rounding to cents comes in
// the last step. 3 units at 1.10 EUR with `f` 1.1 give 3.30 and then 3.00; 2 units at 1000 PTA
// give 12.02 whatever `f` is.
Importe CosteLinea(
    const std::optional<Importe> &precioCoste, double unidades, const QString &moneda, double f)
{
    if (!precioCoste)
        return {};
    if (moneda == QLatin1String("PTA"))
        return precioCoste->divide(kPesetasEuro).multiplica(unidades, 2);
    if (moneda != QLatin1String("EUR"))
        return {};
    return f > 1 ? precioCoste->multiplica(unidades).divide(f, 2)
                 : precioCoste->multiplica(unidades, 2);
}

FormatoFamiliaArticulo FormatoPlatos(CampoFamiliaArticulo::Forma unidades)
{
    using F = CampoFamiliaArticulo::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 3;
    // "Media" has figure 1 as dividend and figure 0 as divisor, so rows must bring units, amount
    // and cost in that order. It sets no rule for units that cannot divide, so such a line shows
    // the undivided amount there.
    f.campos = { { QStringLiteral("Unidades"), 11, unidades, 0 },
        { QStringLiteral("Euros."), 11, F::Decimal, 1 },
        { QStringLiteral("Media"), 6, F::Decimal, 1, 0 },
        { QStringLiteral("Coste"), 11, F::Decimal, 2 } };
    return f;
}

// One set of sums per level plus a last one for the open article. The sizes are read from
// m_formato, which is declared before the sums and so already filled, because `formato` has been
// moved from by then.
ListadoFamiliaArticulo::ListadoFamiliaArticulo(ListadoTexto &texto, FormatoFamiliaArticulo formato)
    : m_texto(texto)
    , m_formato(std::move(formato))
    , m_sumas(m_formato.niveles.size() + 1, Cifras(size_t(m_formato.cifras)))
    , m_totales(size_t(m_formato.cifras))
{
    // Uses the margin, label width and single blanks of the article lines, so that headings stand
    // over their columns. They must be set before the first row asks for the page header.
    QByteArray encabezados = QByteArray(m_formato.margen, ' ')
        + ListadoTexto::fit(m_formato.etiqueta, QStringLiteral("I"), m_formato.anchoEtiqueta) + ' ';
    for (const CampoFamiliaArticulo &c : m_formato.campos)
        encabezados += ListadoTexto::fit(c.encabezado, QStringLiteral("D"),
                           c.anchoEncabezado >= 0 ? c.anchoEncabezado : c.ancho)
            + ' ';
    m_texto.columnas(encabezados, m_formato.margenRegla, m_formato.largoRegla);
}

QByteArray ListadoFamiliaArticulo::linea(
    const QString &etiqueta, const Cifras &cifras, bool totales) const
{
    return linea(etiqueta, cifras, totales, m_formato.campos);
}

QByteArray ListadoFamiliaArticulo::linea(const QString &etiqueta, const Cifras &cifras,
    bool totales, const std::vector<CampoFamiliaArticulo> &campos, int anchoEtiqueta) const
{
    using C = CampoFamiliaArticulo;
    QByteArray l = ListadoTexto::fit(etiqueta, QStringLiteral("I"),
                       anchoEtiqueta >= 0 ? anchoEtiqueta : m_formato.anchoEtiqueta)
        + ' ';
    for (const C &c : campos) {
        Importe valor = cifras[size_t(c.cifra)];
        C::Forma forma = c.forma;
        if (c.divisor >= 0) {
            const double d = cifras[size_t(c.divisor)].toDouble();
            bool divide = d != 0;
            // The listing's rule holds for articles and blocks only. With UnaUnidadAlMenos, 0.5
            // units and an amount of 10.00 show 10.00 on the article's line but 20.00 on the
            // totals line; negative units also divide only there, or in a NoCero field.
            if (c.divide == C::Divide::Media && !totales)
                divide = m_formato.media == FormatoFamiliaArticulo::Media::UnaUnidadAlMenos ? d >= 1
                                                                                            : d > 0;
            // Skipping a field adds no filler, so the fields after it move left on that line.
            if (divide && c.soloSinDividir)
                continue;
            if (divide)
                valor = valor.divide(d, 2);
            else if (c.omiteSinDividir)
                continue;
            else if (c.formaSinDividir)
                forma = *c.formaSinDividir;
        }
        // Rounding to a whole number first makes the division by kEscala exact: 1234.6 becomes
        // 1235, not 1234.
        const QString textoValor = forma == C::Forma::Cuenta
            ? ListadoTexto::cuenta(valor.redondea(0).units() / Importe::kEscala)
            : ListadoTexto::importe(valor.redondea(2));
        l += ListadoTexto::fit(textoValor, QStringLiteral("D"), c.ancho) + ' ';
    }
    return l;
}

const std::vector<CampoFamiliaArticulo> &ListadoFamiliaArticulo::campos(
    const std::vector<CampoFamiliaArticulo> &propios) const
{
    return propios.empty() ? m_formato.campos : propios;
}

void ListadoFamiliaArticulo::suma(Cifras &a, const Cifras &b) const
{
    // An article's last-line figure (a unit price) adds up to nothing.
    for (size_t i = 0; i < a.size(); ++i)
        if (int(i) != m_formato.ultima)
            a[i] += b[i];
}

// Prints the open article, adds its sums to the innermost block and clears them for the next one.
// The format needs at least one level, as the sums go to the set just before the last.
void ListadoFamiliaArticulo::lineaArticulo(bool ultima)
{
    m_texto.linea(QByteArray(m_formato.margen, ' ')
        + linea(m_claves.back(), m_sumas.back(), false,
            campos(ultima ? m_formato.camposUltimo : m_formato.campos)));
    suma(m_sumas[m_sumas.size() - 2], m_sumas.back());
    m_sumas.back() = Cifras(size_t(m_formato.cifras));
}

// Closes one level under the keys still held in m_claves. Inner levels have to be closed first,
// since their sums reach this one only when they close.
void ListadoFamiliaArticulo::bloque(size_t nivel, bool ultimo)
{
    const FormatoFamiliaArticulo::Nivel &n = m_formato.niveles[nivel];
    const QString etiqueta = n.prefijo + m_claves[qsizetype(nivel)].trimmed();
    const QByteArray margen(m_formato.margen, ' ');
    if (n.forma == FormatoFamiliaArticulo::Nivel::Forma::Total) {
        const QByteArray regla = m_texto.trazo(m_formato.margenRegla, n.largoRegla);
        m_texto.lineaSinContar(regla);
        m_texto.lineaSinContar(margen
            + ListadoTexto::fit(etiqueta, QStringLiteral("I"), m_formato.anchoEtiqueta)
            + ListadoTexto::texto(QStringLiteral(" ") + QStringLiteral("    TOTAL: ")
                + common::TextoDeValor(QVariant(m_sumas[nivel][size_t(n.cifraTotal)].toDouble()))));
        m_texto.lineaSinContar(regla);
    } else {
        // The special fields apply only to the innermost level, and only when cierra closes it.
        // This line keeps the normal label width; anchoEtiquetaBloque is used just for the other
        // block lines.
        const bool ultimoInterior = ultimo && nivel + 1 == m_formato.niveles.size()
            && !m_formato.camposUltimoBloque.empty();
        const QByteArray regla = m_texto.trazo(m_formato.margenRegla, m_formato.largoRegla);
        m_texto.linea(regla);
        m_texto.linea(margen
            + (ultimoInterior ? linea(etiqueta, m_sumas[nivel], false, m_formato.camposUltimoBloque)
                              : linea(etiqueta, m_sumas[nivel], false,
                                  campos(m_formato.camposBloque), m_formato.anchoEtiquetaBloque)));
        if (ultimo && nivel + 1 == m_formato.niveles.size() && m_formato.lineaUltimoBloque) {
            m_texto.linea();
            m_texto.linea(regla);
            m_texto.linea(margen + *m_formato.lineaUltimoBloque);
            m_texto.linea(regla);
            m_texto.linea();
        } else {
            m_texto.linea(regla);
        }
        m_texto.linea();
    }
    // The sums move up once and are then cleared, so the next block of this level starts from
    // zero.
    suma(nivel == 0 ? m_totales : m_sumas[nivel - 1], m_sumas[nivel]);
    m_sumas[nivel] = Cifras(size_t(m_formato.cifras));
}

namespace {

QStringList recortadas(const QStringList &claves)
{
    QStringList r;
    r.reserve(claves.size());
    for (const QString &c : claves)
        r << c.trimmed();
    return r;
}

// A whole number, a half to the even neighbour.
Importe entera(Importe x)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return Importe::fromUnits(qint64(common::RedondeaPar(x.toDouble())) * Importe::kEscala);
}

} // namespace

bool ListadoFamiliaArticulo::nuevoArticulo(const QStringList &claves) const
{
    return m_claves.isEmpty() || recortadas(claves) != m_claves;
}

void ListadoFamiliaArticulo::fila(const QStringList &claves, const Cifras &cifras, qint64 veces,
    const std::optional<QString> &nombre, int deLaFila)
{
    const QStringList nuevas = recortadas(claves);
    // When `nombre` is given it replaces the article's key, so later rows are compared with that
    // name and not with the key the article started from.
    const auto empieza = [&] {
        m_claves = nuevas;
        if (nombre)
            m_claves.back() = nombre->trimmed();
    };
    if (m_claves.isEmpty()) {
        empieza();
        m_texto.cabecera();
    }
    // The page check runs for each row, even one that only adds to the open article and prints
    // nothing.
    m_texto.bloque(m_formato.limiteDetalle);
    qsizetype cambio = 0;
    // Finds the outermost key that changed; each row must bring as many keys as the first. With
    // one level, going from (Bebidas, Agua) to (Bebidas, Vino) stops at 1 and closes only the
    // article, while (Postres, Agua) stops at 0 and closes the family too.
    while (cambio < nuevas.size() && nuevas[cambio] == m_claves[cambio])
        ++cambio;
    if (cambio < nuevas.size()) {
        // The article is closed before the blocks so that they include it, and the keys are
        // replaced only afterwards, because the closing lines still print the old ones.
        lineaArticulo(false);
        // The inner blocks close first; each on a new page when this one is too full.
        for (qsizetype nivel = qsizetype(m_formato.niveles.size()) - 1; nivel >= cambio; --nivel) {
            m_texto.bloque(m_formato.niveles[size_t(nivel)].limite);
            bloque(size_t(nivel), false);
        }
        empieza();
    }
    Cifras &articulo = m_sumas.back();
    for (size_t i = 0; i < articulo.size(); ++i) {
        const int n = int(i);
        // The order of the cases matters: a last-line figure is replaced and ignores `veces`, and
        // a `deLaFila` figure is added once without being rounded.
        if (n == m_formato.ultima) {
            articulo[i] = cifras[i];
        } else if (n == deLaFila) {
            articulo[i] += cifras[i];
        } else if (n == m_formato.entera) {
            // Rounding after each line differs from rounding the sum: three lines of 1.5 go 2, 4,
            // 6, while 4.5 at once would give 4. When both values are whole, rounding changes
            // nothing and one multiplication replaces the loop.
            const Importe x = cifras[i];
            if (x.units() % Importe::kEscala == 0 && articulo[i].units() % Importe::kEscala == 0)
                articulo[i] += x * veces;
            else
                for (qint64 k = 0; k < veces; ++k)
                    articulo[i] = entera(articulo[i] + x);
        } else {
            articulo[i] += cifras[i] * veces;
        }
    }
}

void ListadoFamiliaArticulo::cierra()
{
    if (m_claves.isEmpty())
        return;
    // One page check covers the whole closing; the blocks below are not checked one by one as they
    // are in fila. The keys are not cleared at the end, so this is called once.
    m_texto.bloque(m_formato.limiteCierre);
    lineaArticulo(true);
    for (qsizetype nivel = qsizetype(m_formato.niveles.size()) - 1; nivel >= 0; --nivel)
        bloque(size_t(nivel), true);
    const QByteArray regla = m_texto.trazo(m_formato.margenRegla,
        m_formato.largoReglaTotales >= 0 ? m_formato.largoReglaTotales : m_formato.largoRegla);
    m_texto.linea();
    m_texto.linea(regla);
    // The totals are complete only here, after level 0 has closed.
    m_texto.linea(QByteArray(m_formato.margen, ' ')
        + linea(QStringLiteral("Totales:"), m_totales, true, campos(m_formato.camposTotales)));
    m_texto.linea(regla);
    m_texto.nota(m_formato.nota);
}

platform::Status ListaFamiliaArticulo(ContextoListado &contexto, const QString &titulo,
    const FormatoFamiliaArticulo &formato, VentasTmp &tmp,
    const std::function<std::pair<Importe, Importe>(const FilaVentasTmp &)> &importeYCoste,
    VentasTmp::Orden orden)
{
    ListadoTexto &t = contexto.texto(titulo, true);
    ListadoFamiliaArticulo cuerpo(t, formato);
    const bool porArticulo = orden == VentasTmp::Orden::Articulo;
    // Rows with equal keys have to be adjacent, because a key that comes back later would open a
    // second block.
    const auto &filas = tmp.ordenadas(orden);
    const int total = int(filas.size());
    for (int i = 0; i < total; ++i) {
        const FilaVentasTmp &f = filas[size_t(i)];
        // Units that cannot be converted count as 0; the row's amount and cost are still added.
        const Importe unidades = Importe::fromDouble(f.unidades).valueOr(Importe());
        const auto [importe, coste] = importeYCoste(f);
        // By article, the empty family key is the same for all rows, so the single block closes
        // only at the end. The three figures are each added `f.lineas` times.
        cuerpo.fila({ porArticulo ? QString() : f.descFamilia, f.descArticulo },
            { unidades, importe, coste }, f.lineas);
        contexto.progreso(total, i + 1);
    }
    cuerpo.cierra();
    return t.entrega();
}

platform::Status ListaFamiliaArticuloNeto(ContextoListado &contexto, const QString &titulo,
    const FormatoFamiliaArticulo &formato, VentasTmp &tmp, double f,
    const std::function<std::pair<Importe, Importe>(const FilaVentasTmp &)> &brutoYCoste,
    VentasTmp::Orden orden)
{
    ListadoTexto &t = contexto.texto(titulo, true);
    ListadoFamiliaArticulo cuerpo(t, formato);
    const bool porArticulo = orden == VentasTmp::Orden::Articulo;
    const auto &filas = tmp.ordenadas(orden);
    const int total = int(filas.size());
    // A first pass collects all the amounts, since a row's net share depends on the others;
    // printing starts only once netos() has given them. Amounts and costs keep the index of their
    // row.
    NetoLineas netos;
    std::vector<Importe> costes(filas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        const auto [bruto, coste] = brutoYCoste(filas[i]);
        // The amount is multiplied by the row's lines here, so fila below gets figure 1 as
        // `deLaFila` and adds it once, while units and cost are still multiplied there.
        netos.anade(i, bruto * filas[i].lineas, f);
        costes[i] = coste;
    }
    const std::vector<Importe> importes = netos.netos();
    for (int i = 0; i < total; ++i) {
        const FilaVentasTmp &fila = filas[size_t(i)];
        const Importe unidades = Importe::fromDouble(fila.unidades).valueOr(Importe());
        // The amount is the row's lines together.
        cuerpo.fila({ porArticulo ? QString() : fila.descFamilia, fila.descArticulo },
            { unidades, importes[size_t(i)], costes[size_t(i)] }, fila.lineas, {}, 1);
        contexto.progreso(total, i + 1);
    }
    cuerpo.cierra();
    return t.entrega();
}

} // namespace kuz::stats
