#pragma once

#include "printing/page/DispositivoPagina.h"

#include <vector>

// A page device that keeps what was drawn as lists instead of pixels, so that tests compare
// positions. Its metrics need no font: unless a test sets them, every character is tamano / 50 cm
// wide (0.2 cm at 10 points) and a line is tamano / 25 cm high (0.4 cm at 10 points).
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

struct ImagenRegistrada
{
    QImage imagen;
    double x = 0;
    double y = 0;
    double ancho = 0;
    double alto = 0;
    int pagina = 1;
};

class RegistroPagina : public DispositivoPagina
{
public:
    RegistroPagina() = default;

    const std::vector<TextoRegistrado> &textos() const { return m_textos; }
    const std::vector<ReglaRegistrada> &reglas() const { return m_reglas; }
    const std::vector<ImagenRegistrada> &imagenes() const { return m_imagenes; }
    // Sheets ended by newPage, and whether the document was ended (endDoc) or dropped.
    int saltos() const { return m_saltos; }
    bool finalizado() const { return m_finalizado; }
    bool cancelado() const { return m_cancelado; }

    // Fixed metrics in centimetres, whatever the font; 0 goes back to the font-based ones.
    void setAnchoCaracter(double cm) { m_anchoCaracter = cm; }
    void setAltoLinea(double cm) { m_altoLinea = cm; }
    // From the first text holding `texto` on, nothing more is drawn and the device reports an
    // error, as a printer that went away mid-job.
    void fallaEnTexto(const QString &texto) { m_falla = texto; }

protected:
    double anchoTexto(const QString &texto) const override;
    double altoLinea() const override;
    void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion) override;
    void dibujaCaja(double x1, double y1, double x2, double y2) override;
    void dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto) override;
    platform::Status saltaPagina() override;
    platform::Status termina() override;
    void cancela() override { m_cancelado = true; }

private:
    bool falla() const { return !error().isEmpty(); }

    std::vector<TextoRegistrado> m_textos;
    std::vector<ReglaRegistrada> m_reglas;
    std::vector<ImagenRegistrada> m_imagenes;
    int m_saltos = 0;
    bool m_finalizado = false;
    bool m_cancelado = false;
    double m_anchoCaracter = 0;
    double m_altoLinea = 0;
    QString m_falla;
};

} // namespace kuz::printing
