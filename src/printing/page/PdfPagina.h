#pragma once

#include "printing/page/DispositivoPagina.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

// The page device of spool printers: an A4 portrait PDF, positions from the sheet's top-left
// corner, written by cairo's PDF surface with the faces fontconfig gives, each embedded as a
// subset of the glyphs the document uses. Texts are measured and laid out as they come and drawn
// at the end, when the file is written at once, beside its name, and renamed into place; a
// document dropped before it leaves no file.
namespace kuz::printing {

class FuenteElegida;
struct GrabacionPdf;

// The hidden file beside `ruta` that holds the name for a document until it is written there:
// the name itself stays free until the whole file takes it.
QString ReservaPdfDe(const QString &ruta);

// While one lives, on the thread that prints, the PDF documents ended meanwhile are drawn on
// cairo's surface, finished (subsets and compression) and written on other threads: a batch lays
// out the next document while the last ones are made. A document's end then reports only what
// laying out found; what drawing and writing found comes from espera(), which waits for every
// document handed over. A scope opened inside another adds nothing.
class LotePdf
{
public:
    LotePdf();
    ~LotePdf();
    // Waits for the documents handed over so far; the messages of those not written.
    QStringList espera();
    LotePdf(const LotePdf &) = delete;
    LotePdf &operator=(const LotePdf &) = delete;

private:
    friend class PdfPagina;
    static LotePdf *actual();
    void encarga(std::function<platform::Status()> trabajo);

    QThreadPool m_hilos;
    QSemaphore m_plazas; // bounds the documents held in memory at once
    QMutex m_cerrojo;
    QStringList m_fallos;
    bool m_propio = false; // the outermost scope
};

class PdfPagina : public DispositivoPagina
{
public:
    // A document for `ruta` (a reserved name, its reservation removed when the document ends or
    // is dropped), with `titulo` as its title.
    PdfPagina(QString ruta, QString titulo);
    ~PdfPagina() override;

    const QString &ruta() const { return m_ruta; }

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
    void quitaReserva() const;

    QString m_ruta;
    // What the document drew so far, drawn on cairo's surface at its end (on a batch's thread
    // when one is open).
    std::shared_ptr<GrabacionPdf> m_grabacion;
    std::shared_ptr<FuenteElegida> m_fuente;
    double m_tamano = 1; // points
};

} // namespace kuz::printing
