#pragma once

#include "printing/page/CaraPdf.h"
#include "printing/page/DispositivoPagina.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

// The page device of spool printers: an A4 portrait PDF, positions from the sheet's top-left
// corner, written by us. The document is kept in memory and the file written once, at the
// end; a document dropped before it leaves no file. Texts are simple TrueType fonts in
// WinAnsi, their faces embedded as subsets made once per process, so a bill costs its own
// drawing and not the font work.
namespace kuz::printing {

class PdfPagina : public DispositivoPagina
{
public:
    // A document for `ruta` (a reserved name, removed when the document is dropped), with
    // `titulo` as its title.
    PdfPagina(QString ruta, QString titulo);
    ~PdfPagina() override;

    const QString &ruta() const { return m_ruta; }
    // The whole file as it is written at the end.
    QByteArray documento() const;

protected:
    double anchoTexto(const QString &texto) const override;
    double altoLinea() const override;
    void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion) override;
    void dibujaCaja(double x1, double y1, double x2, double y2) override;
    void dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto) override;
    platform::Status saltaPagina() override;
    platform::Status termina() override;
    void cancela() override;
    void fuenteCambiada() override;

private:
    struct Imagen
    {
        qint64 clave = 0;
        int ancho = 0;
        int alto = 0;
        QByteArray color; // RGB, deflated
        QByteArray alfa; // deflated; empty when opaque
    };

    // The resource number of the current face in this document, from 1.
    int recursoCara();

    QString m_ruta;
    QString m_titulo;
    CaraPdf::Eleccion m_cara;
    double m_escala = 0; // points a font unit at the current size
    QList<QByteArray> m_hojas; // the content of each sheet, the last one being drawn
    std::vector<std::shared_ptr<const CaraPdf>> m_caras; // /F1, /F2 ...
    std::vector<Imagen> m_imagenes; // /Im1, /Im2 ...
};

} // namespace kuz::printing
