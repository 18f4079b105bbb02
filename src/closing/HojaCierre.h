#pragma once

#include "platform/core/Result.h"
#include "printing/page/DispositivoPagina.h"
#include "printing/page/ImpresionPagina.h"

#include <QString>

#include <memory>

// How the closing's page layouts place their lines: texts left-aligned at x centimetres from
// the margin, rules from the margin to `xHasta` short of the sheet's edge.
namespace kuz::closing {

class HojaCierre
{
public:
    explicit HojaCierre(printing::DispositivoPagina &d)
        : m_d(d)
    { }
    void en(double x, const QString &texto, bool nuevaLinea = false)
    {
        printing::ImprimeTexto(m_d, texto, QStringLiteral("I"), x, nuevaLinea);
    }
    void linea(const QString &texto) { en(0, texto, true); }
    void regla(double xHasta) { printing::ImprimeLinea(m_d, 0, xHasta, 0.02); }
    // A label at 0 and values at the columns `xs`, the last ending the line unless told.
    template <size_t N>
    void columnas(const QString &etiqueta, const std::array<QString, N> &v, const double (&xs)[N],
        bool finLinea = true)
    {
        en(0, etiqueta);
        for (size_t i = 0; i < N; ++i)
            en(xs[i], v[i], finLinea && i + 1 == N);
    }

private:
    printing::DispositivoPagina &m_d;
};

// Opens the page printer of the printer string (the one already open stays when it names
// none), with lTamañoLetraLaser as the font size (`letra` when it is no size) and the margins
// given; the paper bin only when `bandeja`.
platform::Result<printing::DispositivoPagina *> abreHojaCierre(const QString &impresora,
    double margenSuperior, double margenIzquierdo, bool bandeja, double letra = 11);

} // namespace kuz::closing
