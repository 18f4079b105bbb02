#pragma once

#include "platform/core/Importe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kuz::stats {

class ListadoTexto;

// One field of a body line after the label: a figure of the line, or the average of one
// figure by another (an amount by the units).
struct CampoFamiliaArticulo
{
    enum class Forma {
        Cuenta, // "#,0": "1.234"
        Decimal, // "0.00": "1234,50"
    };

    QString encabezado;
    int ancho = 11;
    Forma forma = Forma::Decimal;
    int cifra = 0; // the figure shown, or the dividend of an average
    int divisor = -1; // the units' figure of an average; -1: no average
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
        QString prefijo;
        int limite = 54; // a block after this line of the page starts a new one
    };
    // When an article's or a block's units let its average divide (the totals line divides
    // by any units but 0).
    enum class Media { UnidadesPositivas, UnaUnidadAlMenos };

    int cifras = 0; // how many figures a row brings
    std::vector<CampoFamiliaArticulo> campos;
    std::vector<Nivel> niveles { { QStringLiteral("Familia: "), 54 } };
    Media media = Media::UnidadesPositivas;
    int margen = 5;
    QString etiqueta = QStringLiteral("Plato"); // the label's heading
    int anchoEtiqueta = 24;
    int limiteDetalle = 58; // a row after this line starts a page
    int limiteCierre = 50; // the closing lines after this one start a page
    int margenRegla = 5;
    int largoRegla = 70;
    QString nota = QStringLiteral("Importes sin I.V.A."); // after "Nota: "
};

// The dish listings' body: "Unidades" in `unidades` form, "Euros.", "Media" (euros by
// units) and "Coste", over three figures (units, amount, cost).
FormatoFamiliaArticulo FormatoPlatos(CampoFamiliaArticulo::Forma unidades);

// The control-break body of the sales listings over rows in order: one line per article, a
// block per family (and per outer level where the format has one), the totals and the note.
// Keys are compared exactly, trimmed; a new outer key always ends the inner ones.
class ListadoFamiliaArticulo
{
public:
    using Cifras = std::vector<platform::Importe>;

    ListadoFamiliaArticulo(ListadoTexto &texto, FormatoFamiliaArticulo formato);

    // A row: its keys, outermost level first and the article last, and the figures it adds
    // to its article. The first row writes the first page header.
    void fila(const QStringList &claves, const Cifras &cifras);
    // The last article and blocks, the totals and the note; nothing when no row came.
    void cierra();

    // The fields of a line, from the label on (the margin not included).
    QByteArray linea(const QString &etiqueta, const Cifras &cifras, bool totales) const;

private:
    void lineaArticulo();
    void bloque(size_t nivel);
    void suma(Cifras &a, const Cifras &b) const;

    ListadoTexto &m_texto;
    FormatoFamiliaArticulo m_formato;
    QStringList m_claves;
    std::vector<Cifras> m_sumas; // per block level, then the article's
    Cifras m_totales;
};

} // namespace kuz::stats
