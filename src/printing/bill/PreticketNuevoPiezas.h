#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/PreticketNuevoEstado.h"

#include <QByteArray>
#include <QString>

// What the page bill's sections write with: its number forms, its fixed-width fields for the
// text lines and its page rows.
namespace kuz::printing::bill::nuevo {

// A number through a receipt mask ("0.00", "#0", "#,0", "0.0"), decimal comma.
QString F(platform::Importe x, const char *mascara = "0.00");
QString F(double x, const char *mascara);

// A value trimmed and fitted in `ancho` columns: "I" left, "D" right.
QString A(const QString &valor, const char *alineacion, int ancho);
// The same over bytes: a size code and the text it enlarges, fitted together; the code is
// never trimmed, since it may end in a blank.
QByteArray A(const QByteArray &codigo, const QString &valor, const char *alineacion, int ancho);

// `n` blanks.
QByteArray B(int n);

// The text lines' text, in the print file's code page, without the conversion's NUL.
QByteArray T(const EstadoPreticketNuevo &e, const QString &texto);
// The same for a program text passed through the dictionary in the bill's language.
QByteArray Tr(const EstadoPreticketNuevo &e, const char *utf8);
QString TrTexto(const char *utf8);

// The printer profile's size code `n`; empty when the profile has no size template.
platform::Result<QByteArray> CodigoTamano(int n);

// The page's bold and size.
void Negrita(DispositivoPagina &d, bool negrita);
void Tamano(DispositivoPagina &d, double puntos);

// A page row: `etiqueta` left at 0, then `importe` ending at 6.4 cm, ending the line.
void Fila(DispositivoPagina &d, const QString &etiqueta, const QString &importe);
// An empty row.
void FilaVacia(DispositivoPagina &d);
// A rule across the page, 0.01 high.
void Regla(DispositivoPagina &d);

// The items of one page row, left to right: each at its planned x, or a blank past the end of
// the one before where the face in use is wider than the plan.
class Renglon
{
public:
    explicit Renglon(DispositivoPagina &d)
        : m_d(d)
    { }
    // `texto` left-aligned at `x`, bold for a label; `fin` ends the row.
    void item(const QString &texto, double x, bool etiqueta, bool fin = false);

private:
    DispositivoPagina &m_d;
    double m_fin = -1; // where the previous item's text ends; below 0 before the first
};

// A row of the lines, laid out by the face in use: the units at 0.2, the description after
// them, cut to leave a blank before the price; the price ending at `xPrecio`, or a blank before
// the amount when the amount is wider than its column; the amount ending at `xImporte`. Without
// a price the description runs to a blank before the amount.
void FilaArticulo(DispositivoPagina &d, const QString &uds, const QString &desc,
    const QString &precio, double xPrecio, const QString &importe, double xImporte);

// The first drawing the page could not make, as the section's failure.
platform::Status EstadoPagina(const DispositivoPagina &d);

} // namespace kuz::printing::bill::nuevo
