#pragma once

#include "printing/page/DispositivoPagina.h"

#include <vector>

// A page device that keeps what was drawn as lists instead of pixels, so that tests compare
// positions. Its metrics are fixed and need no font: every character is tamano / 50 cm wide
// (0.2 cm at 10 points) and a line is tamano / 25 cm high (0.4 cm at 10 points).
namespace kuz::printing {

struct TextoRegistrado
{
    QString texto;
    double x = 0;
    double y = 0;
    QString alineacion;
    FuentePagina fuente;
    double ancho = 0; // the text's width, so that its right edge is x + ancho
    int pagina = 1;
};

struct ReglaRegistrada
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int pagina = 1;
};

class RegistroPagina : public DispositivoPagina
{
public:
    RegistroPagina() = default;

    const std::vector<TextoRegistrado> &textos() const { return m_textos; }
    const std::vector<ReglaRegistrada> &reglas() const { return m_reglas; }
    bool cancelado() const { return m_cancelado; }

protected:
    double anchoTexto(const QString &texto) const override;
    double altoLinea() const override;
    void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion) override;
    void dibujaCaja(double x1, double y1, double x2, double y2) override;
    platform::Status saltaPagina() override { return {}; }
    platform::Status termina() override { return {}; }
    void cancela() override { m_cancelado = true; }

private:
    std::vector<TextoRegistrado> m_textos;
    std::vector<ReglaRegistrada> m_reglas;
    bool m_cancelado = false;
};

} // namespace kuz::printing
