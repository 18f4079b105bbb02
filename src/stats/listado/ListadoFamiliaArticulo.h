#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/VentasTmp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kuz::stats {

class ContextoListado;
class ListadoTexto;

// One field of a body line after the label: a figure of the line, or the average of one
// figure by another (an amount by the units), or a ratio (the cost by the amount).
struct CampoFamiliaArticulo
{
    enum class Forma {
        Cuenta, // "#,0": "1.234"
        Decimal, // "0.00": "1234,50"
    };
    // When the divisor lets the field divide: the listing's average rule (the totals line by
    // any units but 0), or any divisor but 0.
    enum class Divide { Media, NoCero };

    QString encabezado;
    int ancho = 11;
    Forma forma = Forma::Decimal;
    int cifra = 0; // the figure shown, or the dividend of an average
    int divisor = -1; // the units' figure of an average; -1: no average
    Divide divide = Divide::Media;
    bool omiteSinDividir = false; // a field that cannot divide is left out, with its blank
    // The undivided figure's form, when not `forma`.
    std::optional<Forma> formaSinDividir = std::nullopt;
    int anchoEncabezado = -1; // the heading's own width (cut or filled to it); -1: `ancho`
    // The undivided figure shown only where the field cannot divide; left out, with its blank,
    // where it can (an amount repeated on a line of no units).
    bool soloSinDividir = false;
};

// A listing's body: the label, the fields, the levels of blocks over the article lines and the
// page thresholds. Every line is `margen` blanks, the label and each field, each followed by
// one blank.
struct FormatoFamiliaArticulo
{
    // A level of blocks around the article lines, outermost first (the family; a shift outside
    // it): a block is a rule, its line ("Familia: " and the key), a rule and an empty line.
    struct Nivel
    {
        // A block of the fields, or a total: a short rule, the label, "    TOTAL: " and one
        // figure in its general form (no fixed decimals), a short rule, none of it counted on
        // the page.
        enum class Forma { Campos, Total };

        QString prefijo;
        int limite = 54; // a block after this line of the page starts a new one
        Forma forma = Forma::Campos;
        int cifraTotal = 1;
        int largoRegla = 50;
    };
    // When an article's or a block's units let its average divide (the totals line divides
    // by any units but 0).
    enum class Media { UnidadesPositivas, UnaUnidadAlMenos };

    int cifras = 0; // how many figures a row brings
    std::vector<CampoFamiliaArticulo> campos; // the headings and the article lines
    // The fields of the other lines; empty: `campos`. The last ones are written at the end.
    std::vector<CampoFamiliaArticulo> camposBloque;
    std::vector<CampoFamiliaArticulo> camposUltimo; // the last article
    std::vector<CampoFamiliaArticulo> camposUltimoBloque; // the innermost level's last block
    std::vector<CampoFamiliaArticulo> camposTotales;
    int entera = -1; // a figure brought to a whole number (halves to even) at every line
    int ultima = -1; // a figure the article holds as its last line gave it; blocks hold 0
    std::vector<Nivel> niveles { { QStringLiteral("Familia: "), 54 } };
    Media media = Media::UnidadesPositivas;
    int margen = 5;
    QString etiqueta = QStringLiteral("Plato"); // the label's heading
    int anchoEtiqueta = 24;
    int anchoEtiquetaBloque = -1; // the label of the blocks' `camposBloque` lines; -1: the same
    int limiteDetalle = 58; // a row after this line starts a page
    int limiteCierre = 50; // the closing lines after this one start a page
    int margenRegla = 5;
    int largoRegla = 70;
    int largoReglaTotales = -1; // the totals' rules; -1: largoRegla
    QString nota = QStringLiteral("Importes sin I.V.A."); // after "Nota: "
    // A line under the innermost level's last block (after the margin): that block then ends
    // with an empty line, a rule, this line, a rule and two empty lines.
    std::optional<QByteArray> lineaUltimoBloque = std::nullopt;
};

// Pesetas per euro: lines recorded in "PTA" are taken in euros at this rate.
inline constexpr double kPesetasEuro = 166.386;

// What one line adds to its article's cost, to the cent: its units times its cost price, taken
// off the VAT figure `f` when above 1; a "PTA" line's price in euros at kPesetasEuro, no VAT
// taken off. A line without cost price adds nothing, so an article's cost never hangs on the
// order of its lines (its units and amount still count); nor does one of another currency.
platform::Importe CosteLinea(const std::optional<platform::Importe> &precioCoste, double unidades,
    const QString &moneda, double f = 1);

// The dish listings' body: "Unidades" in `unidades` form, "Euros.", "Media" (euros by
// units) and "Coste", over three figures (units, amount, cost).
FormatoFamiliaArticulo FormatoPlatos(CampoFamiliaArticulo::Forma unidades);

// The control-break body of the sales listings over rows in order: one line per article, a
// block per family (and per outer level where the format has one), the totals and the note.
// Keys are compared exactly, trimmed; a new outer key always ends the inner ones (a new shift
// closes the open dish and family first).
class ListadoFamiliaArticulo
{
public:
    using Cifras = std::vector<platform::Importe>;

    ListadoFamiliaArticulo(ListadoTexto &texto, FormatoFamiliaArticulo formato);

    // A row: its keys, outermost level first and the article last, and the figures it adds
    // to its article, `veces` lines alike. An article that starts at the row goes by `nombre`
    // when given (a line's own text), and a later row of another key ends it. The first row
    // writes the first page header. Figure `deLaFila`, when given, is the row's lines
    // together (a net rounded over them), added once.
    void fila(const QStringList &claves, const Cifras &cifras, qint64 veces = 1,
        const std::optional<QString> &nombre = {}, int deLaFila = -1);
    // Whether a row of these keys starts a new article.
    bool nuevoArticulo(const QStringList &claves) const;
    // The last article and blocks, the totals and the note; nothing when no row came.
    void cierra();

    // The fields of a line, from the label on (the margin not included).
    QByteArray linea(const QString &etiqueta, const Cifras &cifras, bool totales) const;
    QByteArray linea(const QString &etiqueta, const Cifras &cifras, bool totales,
        const std::vector<CampoFamiliaArticulo> &campos, int anchoEtiqueta = -1) const;

private:
    void lineaArticulo(bool ultima);
    void bloque(size_t nivel, bool ultimo);
    void suma(Cifras &a, const Cifras &b) const;
    const std::vector<CampoFamiliaArticulo> &campos(
        const std::vector<CampoFamiliaArticulo> &propios) const;

    ListadoTexto &m_texto;
    FormatoFamiliaArticulo m_formato;
    QStringList m_claves;
    std::vector<Cifras> m_sumas; // per block level, then the article's
    Cifras m_totales;
};

// The text listing `titulo` of a run's work rows by family and article, handed over to its
// destination: each row adds its units, and the amount and cost one of its lines adds
// (`importeYCoste`), as many times as the lines it stands for. The bar follows the rows. By
// article alone (`VentasTmp::Orden::Articulo`) the one block has no key.
platform::Status ListaFamiliaArticulo(ContextoListado &contexto, const QString &titulo,
    const FormatoFamiliaArticulo &formato, VentasTmp &tmp,
    const std::function<std::pair<platform::Importe, platform::Importe>(const FilaVentasTmp &)>
        &importeYCoste,
    VentasTmp::Orden orden = VentasTmp::Orden::FamiliaArticulo);

// The same with each row's amount net of VAT: `brutoYCoste` gives what one of its lines was
// charged (less its discount) and that line's cost, and the rows' amounts are their shares of
// the net of them all under the VAT figure `f` (NetoLineas), so that they add up to the blocks
// and the totals.
platform::Status ListaFamiliaArticuloNeto(ContextoListado &contexto, const QString &titulo,
    const FormatoFamiliaArticulo &formato, VentasTmp &tmp, double f,
    const std::function<std::pair<platform::Importe, platform::Importe>(const FilaVentasTmp &)>
        &brutoYCoste,
    VentasTmp::Orden orden = VentasTmp::Orden::FamiliaArticulo);

} // namespace kuz::stats
