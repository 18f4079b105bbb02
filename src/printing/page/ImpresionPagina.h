#pragma once

#include "printing/page/DispositivoPagina.h"
#include "terminal/Reinicios.h"

#include <QString>
#include <QThreadStorage>
#include <QVariant>

#include <memory>

// The page primitives every page layout draws with, and the process-wide page printer.
// Positions are centimetres; x counts from the left margin, the sheet is taken as 21 cm wide.
// A layout sets the font and the margins, sets currentY to the top margin, draws with
// ImprimeTexto and ImprimeLinea (NuevaPagina between sheets, then currentY again) and ends
// with FinDocumento once. The primitives keep nothing between calls.
namespace kuz::printing {

// The fixed-pitch face of page lines built of blanks and fixed-width fields (fonts-dejavu-core).
inline constexpr const char *kFuenteFijaPagina = "DejaVu Sans Mono";

// A page printer for each thread, held as a unique_ptr would. Qt deletes a thread's as the
// thread finishes, before a wait for it returns: a thread_local one would go on the thread's way
// out, after a handheld server's stop had let its workers go, its painter meeting whatever the
// stop went on to (the next site, the process's exit).
class DispositivoDelHilo
{
public:
    DispositivoPagina *get() const { return m_propio.hasLocalData() ? propio().get() : nullptr; }
    DispositivoPagina *operator->() const { return get(); }
    DispositivoPagina &operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The one before goes.
    DispositivoDelHilo &operator=(std::unique_ptr<DispositivoPagina> dispositivo)
    {
        propio() = std::move(dispositivo);
        return *this;
    }
    void reset() { propio().reset(); }
    DispositivoPagina *release() { return propio().release(); }

private:
    std::unique_ptr<DispositivoPagina> &propio() const
    {
        if (!m_propio.hasLocalData())
            m_propio.setLocalData(new std::unique_ptr<DispositivoPagina>);
        return *m_propio.localData();
    }

    mutable QThreadStorage<std::unique_ptr<DispositivoPagina> *> m_propio;
};

// The current page printer of the calling thread (a handheld's page bill on a worker has its
// own); each page layout opens it (AbreImpresoraPagina) before drawing.
inline DispositivoDelHilo ObjImpresion;
// Top and left margins of page printing in centimetres, set by the layouts.
inline thread_local double nMargenSuperior = 0;
inline thread_local double nMargenIzquierdo = 0;

// The margins as they are now, put back when the guard goes: a layout that sets margins of its
// own leaves the terminal's however it ends.
struct MargenesGuardados
{
    double superior = nMargenSuperior;
    double izquierdo = nMargenIzquierdo;
    ~MargenesGuardados()
    {
        nMargenSuperior = superior;
        nMargenIzquierdo = izquierdo;
    }
};

// Prints `texto` by the alignment code: "I" left edge at margin + x, "C" centred on the page,
// "D" right edge at 21 cm (x and margin unused), "TC" centred on margin + x, "TD" right edge
// at margin + x. An empty code prints as "I" and comes back as "I"; any other code (lower case
// included) prints nothing. With `avanzaLinea` false currentY is kept, so that several calls
// fill one line; otherwise the print moves to the next line.
void ImprimeTexto(DispositivoPagina &dispositivo, const QVariant &texto, QString &alineacion,
    double x, bool avanzaLinea);
// The same for a code the caller keeps no variable for.
void ImprimeTexto(DispositivoPagina &dispositivo, const QVariant &texto, const QString &alineacion,
    double x, bool avanzaLinea);
// A rule: the box from (margin + xDesde, y) to (21 - xHasta, y + alto) at the current line,
// then currentY = y + 2 * alto + 0.01 (0.03 cm lower with the usual alto of 0.01).
void ImprimeLinea(DispositivoPagina &dispositivo, double xDesde, double xHasta, double alto);
// Ends the document and releases it to its printer.
platform::Status FinDocumento(DispositivoPagina &dispositivo);
// Ends the sheet; the next starts at (0, 0), and the layout sets currentY again.
platform::Status NuevaPagina(DispositivoPagina &dispositivo);

// The right inset of the closed ticket's rules: lTamañoLineaLaser, 5 cm when it is 0.
double TamanoLineaLaser();

// A page printer for the printer string `impresora` ("device;port" or a name; empty: the
// default printer), its document titled `nombreDoc`. A spool printer writes an A4 PDF as
// spool/<printer>/NNNNNN-<nombreDoc>.pdf; any other prints through the CUPS queue it names.
platform::Result<std::unique_ptr<DispositivoPagina>> AbreImpresoraPagina(
    const QString &impresora, const QString &nombreDoc);

// Back to the start-up state: no page printer, margins 0.
void ReiniciaImpresionPagina();
inline const terminal::Reinicio reinicioImpresionPagina {
    QStringLiteral("printing/ImpresionPagina"), &ReiniciaImpresionPagina
};

} // namespace kuz::printing
