/*
 * Builds a sales sheet from rows sorted by family and article, holding each group's figures in
 * memory until its key changes. A change of text makes escribeArticulo() write m_art and pass it
 * on to m_fam and m_turnoSumas, and escribeFamilia() passes m_fam on to m_total. The levels must
 * close from the inside out, since one written too early would miss what is still pending below
 * it. m_fila is the one row cursor they all move. vuelca() drives a run from the work table to the
 * opened workbook, but leaves the headings to an earlier encabeza().
 */
#include "stats/listado/LibroFamiliaArticulo.h"

#include "stats/listado/ContextoListado.h"
#include "stats/listado/NetoLineas.h"

#include <cmath>

namespace kuz::stats {

using platform::Importe;

LibroFamiliaArticulo::LibroFamiliaArticulo(LibroListado &libro, Forma forma)
    : m_libro(libro)
    , m_forma(forma)
{ }

void LibroFamiliaArticulo::encabeza(const CabeceraLibro &cabecera)
{
    m_libro.cabecera(cabecera);
    if (m_forma == Forma::SinTotales) {
        m_libro.encabezados(
            { QStringLiteral("Cod.Artículo"), QStringLiteral("Cod.Familia"),
                QStringLiteral("Plato"), QStringLiteral("Unidades"), QStringLiteral("Euros"),
                QStringLiteral("Media"), QStringLiteral("Coste") },
            kColumnasSinTotales);
        m_libro.anchoColumna(3, 50);
        return;
    }
    m_libro.encabezados(
        { QStringLiteral("Código"), QStringLiteral("Categoría"), QStringLiteral("Descripción"),
            QStringLiteral("Unidades"), QStringLiteral("Euros."), QStringLiteral("Media"),
            QStringLiteral("Coste Total"), QStringLiteral("Coste Uni."), QStringLiteral("Ratio") },
        kColumnas);
    m_libro.anchoColumna(3, 50);
}

AporteLibro LibroFamiliaArticulo::aporte(double unidades, Importe total, double dto, Importe coste,
    double f, int codArticulo, int codFamilia)
{
    AporteLibro a;
    a.unidades = unidades;
    if (dto > 0) {
        // The net unit price is rounded before the discount. For 2 units at 11.00, 10 % off and f
        // 1.10: x is 10.00, bruto 20.00, descuento 2.00, and 18.00 goes back through f as 19.80.
        const Importe x = f > 1 ? total.divide(f, 2) : total.redondea(2);
        const Importe bruto = x.multiplica(unidades);
        const Importe descuento = bruto.porcentaje(dto, 2);
        a.importe = f > 1 ? (bruto - descuento).multiplica(f, 2) : (bruto - descuento).redondea(2);
    } else {
        // Without a discount nothing is divided; f above 1 only decides that the product is
        // rounded to two decimals.
        a.importe = total.multiplica(unidades, f > 1 ? 2 : Importe::kDecimales);
    }
    a.coste = coste.multiplica(unidades, 2);
    a.costeUnitario = coste;
    a.codArticulo = codArticulo;
    a.codFamilia = codFamilia;
    return a;
}

AporteLibro LibroFamiliaArticulo::aporteNeto(double unidades, Importe total, double dto,
    Importe coste, double f, int codArticulo, int codFamilia)
{
    // Called for the units, cost and codes only: both branches below replace the amount, so the
    // discount is passed as 0.
    AporteLibro a = aporte(unidades, total, 0, coste, f, codArticulo, codFamilia);
    if (dto > 0) {
        const Importe x = f > 1 ? total.divide(f, 2) : total.redondea(2);
        const Importe bruto = x.multiplica(unidades);
        a.importe = (bruto - bruto.porcentaje(dto, 2)).redondea(2);
    } else {
        // Here the division comes last, over the whole product: 10 units at 1.00 with f 1.10 give
        // 9.09, while a unit price rounded first (0.91) would give 9.10.
        const Importe bruto = total.multiplica(unidades);
        a.importe = f > 1 ? bruto.divide(f, 2) : bruto;
    }
    return a;
}

// The caller's condition keeps a division by zero out. Article and family rows ask for units above
// 0, shift and totals rows for units other than 0, so -2 units for -20.00 show -20.00 in the first
// two and 10.00 in the others.
Importe LibroFamiliaArticulo::media(const Sumas &s, bool conUnidades)
{
    return conUnidades ? s.importe.divide(s.unidades, 2) : s.importe;
}

void LibroFamiliaArticulo::agrega(
    const QString &familia, const QString &articulo, const AporteLibro &aporte)
{
    bool nuevo = !m_abierto;
    if (!m_abierto) {
        m_abierto = true;
        m_familia = familia;
        m_articulo = articulo;
    }
    // A new family always ends the current article, even of the same text.
    if (articulo != m_articulo || familia != m_familia) {
        // Must run before m_articulo changes and before escribeFamilia(): it prints the old text
        // and adds the article to the family's sums.
        escribeArticulo();
        m_articulo = articulo;
        nuevo = true;
    }
    if (familia != m_familia) {
        escribeFamilia();
        m_familia = familia;
    }
    // The running sum is rounded at each step, not once at the end: two rows of 1.5 give 2 and
    // then 4 (from 3.5), not 3.
    m_art.unidades = unidadesEnteras ? std::nearbyint(m_art.unidades + aporte.unidades)
                                     : m_art.unidades + aporte.unidades;
    m_art.importe += aporte.importe;
    m_art.coste += aporte.coste;
    // The last row added wins, so the unit cost shown is neither an average nor derived from the
    // cost total.
    m_costeUnitario = aporte.costeUnitario;
    // The article row shows the codes of its last work row, or without totals its first's.
    if (nuevo || m_forma == Forma::Completa) {
        m_codArticulo = aporte.codArticulo;
        m_codFamilia = aporte.codFamilia;
    }
}

void LibroFamiliaArticulo::agrega(const QString &turno, const QString &familia,
    const QString &articulo, const AporteLibro &aporte)
{
    // m_turno is empty until the first row, which therefore closes nothing. On a change, cierra()
    // has to come first, because the shift's sums grow only when an article row is written, and
    // m_turno must still hold the old shift for its label.
    if (m_turno && turno != *m_turno) {
        cierra();
        escribeTurno(true);
    } else if (m_abierto && familia != m_familia) {
        // Closing here leaves m_abierto false, so the inner agrega() starts afresh and does not
        // write the family a second time.
        cierra();
        saltaFila();
    }
    m_turno = turno;
    agrega(familia, articulo, aporte);
}

void LibroFamiliaArticulo::agregaFila(
    const FilaVentasTmp &r, double f, bool neto, bool porTurno, std::optional<Importe> importe)
{
    AporteLibro a = (neto ? aporteNeto : aporte)(
        r.unidades, r.total, r.dto, r.coste, f, r.codArticulo, r.codFamilia);
    qint64 veces = 1;
    if (unidadesEnteras && r.unidades != std::trunc(r.unidades)) {
        // Three lines of 1.5 units added one by one round to 2, 4 and 6; as a single 4.5 they
        // would round to 4.
        veces = r.lineas;
    } else {
        a.unidades *= double(r.lineas);
        a.importe = a.importe * r.lineas;
        a.coste = a.coste * r.lineas;
    }
    // The row's net is its lines' together: line by line it goes in with the first.
    if (importe)
        a.importe = *importe;
    for (qint64 n = 0; n < veces; ++n) {
        // Cleared on the second pass and still zero on later ones, so the joint net counts once
        // while units and cost are added for each line.
        if (importe && n == 1)
            a.importe = Importe();
        if (porTurno)
            agrega(r.turno, r.descFamilia, r.descArticulo, a);
        else
            agrega(r.descFamilia, r.descArticulo, a);
    }
}

platform::Status LibroFamiliaArticulo::vuelca(
    VentasTmp &tmp, double f, bool neto, bool porTurno, ContextoListado &contexto)
{
    const auto &filas = tmp.ordenadas(porTurno ? VentasTmp::Orden::TurnoFamiliaArticuloUnidades
                                               : VentasTmp::Orden::FamiliaArticuloUnidades);
    const int total = int(filas.size());
    // The rows that carry their gross: their nets (or, listed with VAT, their amounts with it)
    // rounded once over them all.
    NetoLineas netos;
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaVentasTmp &r = filas[i];
        // The index i ties a net to its row; the second loop reads it back at the same position.
        if (r.fNeto != 0)
            netos.anade(i,
                CobradoConIva(r.conIva ? std::optional(*r.conIva * r.lineas) : std::nullopt,
                    Cobrado(r.cobrado, r.bruto.multiplica(r.unidades), r.dto) * r.lineas, r.fIva),
                r.fNeto);
    }
    std::vector<Importe> importes = netos.netos();
    // Gives every row a position to read, even when the last rows carry no gross and the list of
    // nets ends before them.
    importes.resize(filas.size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const FilaVentasTmp &r = filas[size_t(i)];
        agregaFila(r, f, neto, porTurno,
            r.fNeto != 0 ? std::optional<Importe>(importes[size_t(i)]) : std::nullopt);
        contexto.progreso(total, i + 1);
    }
    // The last article and family are still only in memory, so this has to come before saving.
    termina();
    const auto abierto = m_libro.guardaYAbre();
    return abierto.ok() ? platform::Status() : platform::Status::failureOf(abierto);
}

void LibroFamiliaArticulo::escribeArticulo()
{
    const int f = m_fila++;
    m_libro.numero(f, 1, m_codArticulo);
    m_libro.numero(f, 2, m_codFamilia);
    m_libro.texto(f, 3, m_articulo);
    m_libro.numero(f, 4, m_art.unidades);
    m_libro.importe(f, 5, m_art.importe);
    m_libro.importe(f, 6, media(m_art, m_art.unidades > 0));
    m_libro.importe(f, 7, m_art.coste);
    if (m_forma == Forma::Completa) {
        m_libro.importe(f, 8, m_costeUnitario);
        // Cost over amount, as a fraction: 30.00 over 100.00 gives 0.30. A zero amount shows 0
        // instead of dividing.
        m_libro.importe(f, 9,
            m_art.importe.isZero() ? Importe() : m_art.coste.divide(m_art.importe.toDouble(), 2));
    }
    // By now the row is written and fila() is already the next one, but m_art still holds the
    // figures; it is cleared only at the end.
    if (alEscribirArticulo)
        alEscribirArticulo(m_art);
    m_fam.unidades += m_art.unidades;
    m_fam.importe += m_art.importe;
    m_fam.coste += m_art.coste;
    m_turnoSumas.unidades += m_art.unidades;
    m_turnoSumas.importe += m_art.importe;
    m_art = {};
}

void LibroFamiliaArticulo::escribeFamilia()
{
    const int f = m_fila++;
    if (m_forma == Forma::SinTotales) {
        m_libro.texto(f, 1, QStringLiteral("Familia:"));
        m_libro.texto(f, 2, m_familia);
    } else {
        m_libro.filaGrupo(f, kAnchuraGrupo, LibroListado::kRojo, 3);
        m_libro.texto(f, 3, QStringLiteral("Familia: ") + m_familia);
    }
    m_libro.numero(f, 4, m_fam.unidades);
    m_libro.importe(f, 5, m_fam.importe);
    m_libro.importe(f, 6, media(m_fam, m_fam.unidades > 0));
    // The family row of the form without totals carries no cost.
    if (m_forma == Forma::Completa)
        m_libro.importe(f, 7, m_fam.coste);
    // Added up in both forms, so sumasTotales() also answers for the one that writes no totals
    // row.
    m_total.unidades += m_fam.unidades;
    m_total.importe += m_fam.importe;
    m_total.coste += m_fam.coste;
    m_fam = {};
}

void LibroFamiliaArticulo::escribeTurno(bool conMedia)
{
    // Needs a value in m_turno and the shift's last family already closed by cierra().
    saltaFila();
    const int f = m_fila++;
    m_libro.filaGrupo(f, kAnchuraGrupo, LibroListado::kAzul, 1);
    m_libro.texto(f, 1, QStringLiteral("TURNO: ") + *m_turno);
    m_libro.numero(f, 4, m_turnoSumas.unidades);
    m_libro.importe(f, 5, m_turnoSumas.importe);
    // A shift whose units come to nothing shows its amount.
    if (conMedia)
        m_libro.importe(f, 6, media(m_turnoSumas, m_turnoSumas.unidades != 0));
    m_turnoSumas = {};
}

void LibroFamiliaArticulo::cierra()
{
    // This makes a second call harmless and lets an empty run reach the totals without article or
    // family rows.
    if (!m_abierto)
        return;
    escribeArticulo();
    escribeFamilia();
    m_abierto = false;
}

void LibroFamiliaArticulo::totales()
{
    // Counts closed families only, so a family still open would be left out of the row.
    const int f = m_fila++;
    m_libro.filaTotales(f, kAnchuraGrupo);
    m_libro.numero(f, 4, m_total.unidades);
    m_libro.importe(f, 5, m_total.importe);
    m_libro.importe(f, 6, media(m_total, m_total.unidades != 0));
    m_libro.importe(f, 7, m_total.coste);
    if (m_nota.isEmpty())
        m_libro.notaSinIva(m_fila++);
    else
        m_libro.texto(m_fila++, 1, m_nota);
}

void LibroFamiliaArticulo::termina()
{
    cierra();
    // The form without totals ends at its last family row: neither a shift row nor a note follows.
    if (m_forma == Forma::SinTotales)
        return;
    if (m_turno) {
        escribeTurno(false);
        saltaFila();
    }
    totales();
}

} // namespace kuz::stats
