#include "printing/page/RegistroPagina.h"

namespace kuz::printing {

double RegistroPagina::anchoTexto(const QString &texto) const
{
    return texto.toUcs4().size() * fuente().tamano / 50.0;
}

double RegistroPagina::altoLinea() const
{
    return fuente().tamano / 25.0;
}

void RegistroPagina::dibujaTexto(
    double x, double y, const QString &texto, const QString &alineacion)
{
    m_textos.push_back({ texto, x, y, alineacion, fuente(), textWidth(texto), pagina() });
}

void RegistroPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    m_reglas.push_back({ x1, y1, x2, y2, pagina() });
}

} // namespace kuz::printing
