#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/page/DispositivoPagina.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// The sheet both invoice listings ("Listado de Facturas") draw on: 1 cm margins, positions from
// the left margin, the page header with its column headings, and the amount formats.
namespace kuz::stats {
class ContextoListado;
} // namespace kuz::stats

namespace kuz::documents {

using platform::Importe;

struct CabeceraFacturas
{
    QDate fecha; // the window's first date, in "Fecha: "
    QDateTime ahora; // today's date and the time printed under the title
    QString moneda; // the terminal department's currency: "PTA" prints whole amounts
    QString titulo; // after the date: " (Detallado)" or nothing
};

class PaginaFacturas
{
public:
    // Sets the margins to 1 cm and the current point to the top; the caller keeps the
    // terminal's margins with MargenesGuardados.
    PaginaFacturas(printing::DispositivoPagina &hoja, CabeceraFacturas cabecera);

    printing::DispositivoPagina &hoja() { return m_hoja; }

    // "I" left at x, "TD" right edge at x, "D" flush right, "C" centred; `fin` ends the line.
    void texto(double x, const QString &alineacion, const QString &texto, bool fin = false);
    void lineaVacia() { texto(0, QStringLiteral("I"), QString(), true); }
    void regla(double desde, double hasta, double alto = 0);
    void negrita(bool si);

    // The page header: a new sheet from the second on (`pie` drawn first on the sheet left),
    // the title block, then `columnas` draws the headings in bold.
    void cabecera(const std::function<void()> &columnas, const std::function<void()> &pie = {});
    int paginas() const { return m_pagina; }
    // The page-break rule: past 25.5 cm.
    bool llena() const;
    // The footnote of the last sheet, at 26.5 cm.
    void notaFinal();
    void nota();

    // The row just listed, by its position (1 for the first): the listing's progress.
    std::function<void(int fila)> alAvanzar;
    void avanza(int fila)
    {
        if (alAvanzar)
            alAvanzar(fila);
    }

    // "#,##0" for pesetas, "0.00" otherwise.
    QString formato(Importe importe) const;
    static QString dosDecimales(Importe importe);
    // A number as the system writes it: decimal comma, no trailing zeros ("12,5", "3").
    static QString comoGuardado(const QVariant &valor);

private:
    printing::DispositivoPagina &m_hoja;
    CabeceraFacturas m_cabecera;
    int m_pagina = 0;
};

// The printer a listing goes to: the one cImp names, else the current one (empty).
QString impresoraListado(const SeleccionAnalisis &sel);

// Opens that printer, draws with `dibuja` the `filas` rows on a sheet headed by the selection's
// first date and `titulo`, and ends the document; the terminal's margins are kept. The progress
// bar of `contexto` counts the rows from 1. A drawing the printer could not make drops the
// document and comes back, as does a printer that does not open.
platform::Status imprimeFacturas(const SeleccionAnalisis &sel, const QString &titulo, int filas,
    stats::ContextoListado &contexto, const std::function<void(PaginaFacturas &)> &dibuja);

} // namespace kuz::documents
