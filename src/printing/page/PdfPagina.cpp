#include "printing/page/PdfPagina.h"

#include "printing/page/CaraPagina.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cairo-pdf.h>
#include <cairo.h>

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>

namespace kuz::printing {

using platform::Status;

namespace {

constexpr double kPtPorCm = 72.0 / 2.54;
// A4 portrait in points.
constexpr double kAnchoHoja = 595.276;
constexpr double kAltoHoja = 841.89;
// Rules are 0.01 cm wide.
constexpr double kGrosorRegla = 0.01 * kPtPorCm;
// The slant of a made italic: about 12 degrees.
constexpr double kInclinacion = 0.21;

template <typename S>
cairo_status_t escribe(void *salida, const unsigned char *datos, unsigned int n)
{
    auto *s = static_cast<S *>(salida);
    if (!s->descarta)
        s->datos.append(reinterpret_cast<const char *>(datos), qsizetype(n));
    return CAIRO_STATUS_SUCCESS;
}

// An empty file reserved under the name (the spool's numbered reservation).
bool reservaVacia(const QString &ruta)
{
    const QFileInfo f(ruta);
    return f.isFile() && !f.isSymLink() && f.size() == 0;
}

// The hidden reservation takes the data itself and is renamed onto the free name, which it may
// not replace: one file less to make and remove per document than a temporary beside it.
// Nothing when the file system cannot rename so, and the caller writes a temporary instead.
std::optional<bool> escribeEnReserva(const QString &ruta, const QByteArray &datos)
{
    const QString reserva = ReservaPdfDe(ruta);
    QFile f(reserva);
    if (!QFileInfo(reserva).isFile() || QFileInfo(reserva).isSymLink()
        || !f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate))
        return std::nullopt;
    const bool lleno = f.write(datos) == datos.size() && f.flush();
    f.close();
    if (!lleno)
        return false;
    if (::renameat2(AT_FDCWD, QFile::encodeName(reserva).constData(), AT_FDCWD,
            QFile::encodeName(ruta).constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // Back to an empty reservation for the temporary's way.
        f.resize(0);
        return std::nullopt;
    }
    return false;
}

// Writes the whole file beside its name and renames it into place, so that the name never holds
// a cut file, whatever ends the program. The name is either free (held by its hidden
// reservation) or an empty file reserved under it, which the whole file replaces; a file that
// took the name meanwhile stays as it is. The reservation goes either way.
Status escribeReserva(const QString &ruta, bool hecho, const QByteArray &datos)
{
    const QFileInfo destino(ruta);
    bool escrito = false;
    std::optional<bool> enReserva;
    if (hecho && !datos.isEmpty() && !destino.exists() && !destino.isSymLink())
        enReserva = escribeEnReserva(ruta, datos);
    if (enReserva)
        escrito = *enReserva;
    else if (hecho && !datos.isEmpty()) {
        QTemporaryFile temporal(destino.absolutePath() + QStringLiteral("/.") + destino.fileName()
            + QStringLiteral(".XXXXXX"));
        temporal.setAutoRemove(false);
        if (temporal.open()) {
            const QString nombre = temporal.fileName();
            const bool lleno = temporal.write(datos) == datos.size() && temporal.flush();
            temporal.close();
            if (lleno && reservaVacia(ruta))
                escrito = ::rename(QFile::encodeName(nombre).constData(),
                              QFile::encodeName(ruta).constData())
                    == 0;
            else if (lleno)
                // QFile::rename never replaces a file that holds the name.
                escrito = QFile::rename(nombre, ruta);
            if (!escrito)
                QFile::remove(nombre);
        }
    }
    if (!escrito || !enReserva)
        QFile::remove(ReservaPdfDe(ruta));
    if (!escrito) {
        if (reservaVacia(ruta))
            QFile::remove(ruta);
        return Status::failure(QStringLiteral("No se pudo escribir el documento «%1»").arg(ruta));
    }
    return {};
}

// Closes a surface and the pictures it drew; whether it ended well.
bool terminaSuperficie(cairo_surface_t *superficie, const QList<cairo_surface_t *> &imagenes)
{
    cairo_surface_finish(superficie);
    const bool bien = cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(superficie);
    for (cairo_surface_t *imagen : imagenes)
        cairo_surface_destroy(imagen);
    return bien;
}

LotePdf *g_lote = nullptr;

} // namespace

LotePdf::LotePdf()
    : m_plazas(std::max(2, QThread::idealThreadCount()) * 4)
{
    m_hilos.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    if (!g_lote) {
        g_lote = this;
        m_propio = true;
    }
}

LotePdf::~LotePdf()
{
    m_hilos.waitForDone();
    if (m_propio)
        g_lote = nullptr;
}

LotePdf *LotePdf::actual()
{
    return g_lote;
}

QStringList LotePdf::espera()
{
    m_hilos.waitForDone();
    QMutexLocker l(&m_cerrojo);
    return std::exchange(m_fallos, {});
}

void LotePdf::encarga(std::function<Status()> trabajo)
{
    m_plazas.acquire();
    m_hilos.start([this, trabajo = std::move(trabajo)] {
        const Status hecho = trabajo();
        if (!hecho.ok()) {
            QMutexLocker l(&m_cerrojo);
            m_fallos << hecho.error();
        }
        m_plazas.release();
    });
}

PdfPagina::PdfPagina(QString ruta, QString titulo)
    : m_ruta(std::move(ruta))
    , m_salida(std::make_unique<Salida>())
{
    m_superficie = cairo_pdf_surface_create_for_stream(
        &escribe<Salida>, m_salida.get(), kAnchoHoja, kAltoHoja);
    cairo_pdf_surface_set_metadata(
        m_superficie, CAIRO_PDF_METADATA_TITLE, titulo.toUtf8().constData());
    cairo_pdf_surface_set_metadata(m_superficie, CAIRO_PDF_METADATA_CREATOR, "KUZ");
    m_cr = cairo_create(m_superficie);
    // Glyphs go where the figures of the face put them, unhinted, as the layouts measured them.
    cairo_font_options_t *opciones = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opciones, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opciones, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(m_cr, opciones);
    cairo_font_options_destroy(opciones);
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_set_line_width(m_cr, kGrosorRegla);
    PdfPagina::fuenteCambiada();
}

PdfPagina::~PdfPagina()
{
    // A document dropped without an end leaves no file.
    if (!terminado())
        killDoc();
    cierra();
}

bool PdfPagina::cierra()
{
    if (m_cr) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
    }
    bool bien = true;
    if (m_superficie)
        bien = terminaSuperficie(std::exchange(m_superficie, nullptr), m_imagenes.values());
    else
        for (cairo_surface_t *imagen : std::as_const(m_imagenes))
            cairo_surface_destroy(imagen);
    m_imagenes.clear();
    return bien;
}

void PdfPagina::fuenteCambiada()
{
    m_fuente = FuenteElegida::de(fuente());
    m_tamano = fuente().tamano > 0 ? fuente().tamano : 1;
}

double PdfPagina::anchoTexto(const QString &texto) const
{
    return m_fuente->ancho(texto) * m_tamano / kPtPorCm;
}

double PdfPagina::altoLinea() const
{
    const FuenteElegida &f = *m_fuente;
    return (f.ascenso() + f.descenso() + f.interlineado()) * m_tamano / kPtPorCm;
}

void PdfPagina::dibujaTexto(double x, double y, const QString &texto, const QString &)
{
    if (texto.isEmpty())
        return;
    const FuenteElegida &f = *m_fuente;
    if (!f.valida()) {
        anotaError(QStringLiteral("No hay ninguna fuente para «%1»").arg(fuente().nombre));
        return;
    }
    const double izquierda = x * kPtPorCm;
    // The point is the text's top-left corner; cairo places the baseline.
    const double base = y * kPtPorCm + f.ascenso() * m_tamano;
    // Runs of characters of one face, each glyph at the advance it was measured with, its
    // character beside it so that a reader can copy the text.
    std::vector<cairo_glyph_t> glifos;
    std::vector<cairo_text_cluster_t> grupos;
    const QByteArray utf8 = texto.toUtf8();
    qsizetype desdeTramo = 0;
    qsizetype bytes = 0;
    glifos.reserve(size_t(texto.size()));
    grupos.reserve(size_t(texto.size()));
    int caraTramo = -1;
    double pluma = izquierda;
    const auto suelta = [&] {
        if (glifos.empty())
            return;
        cairo_font_face_t *cara = f.caraCairo(caraTramo);
        const double inclinacion = f.inclinada() ? kInclinacion : 0;
        if (cara != m_caraPuesta || m_tamano != m_tamanoPuesto
            || inclinacion != m_inclinacionPuesta) {
            cairo_set_font_face(m_cr, cara);
            // y grows downwards: a negative shear leans the glyphs' tops to the right.
            cairo_matrix_t m;
            cairo_matrix_init(&m, m_tamano, 0, -inclinacion * m_tamano, m_tamano, 0, 0);
            cairo_set_font_matrix(m_cr, &m);
            m_caraPuesta = cara;
            m_tamanoPuesto = m_tamano;
            m_inclinacionPuesta = inclinacion;
        }
        cairo_show_text_glyphs(m_cr, utf8.constData() + desdeTramo, int(bytes - desdeTramo),
            glifos.data(), int(glifos.size()), grupos.data(), int(grupos.size()),
            cairo_text_cluster_flags_t(0));
        glifos.clear();
        grupos.clear();
        desdeTramo = bytes;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto.at(i).unicode();
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            && texto.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1)), ++i;
        const GlifoPagina g = f.glifo(c);
        if (g.cara != caraTramo) {
            suelta();
            caraTramo = g.cara;
        }
        // The character's UTF-8 length (a lone surrogate is U+FFFD's three bytes).
        const int n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        glifos.push_back({ g.indice, pluma, base });
        grupos.push_back({ n, 1 });
        bytes += n;
        pluma += g.avance * m_tamano;
    }
    suelta();
    if (fuente().subrayada) {
        const double grosor = f.grosorSubrayado() * m_tamano;
        const double centro = base - f.posicionSubrayado() * m_tamano;
        cairo_rectangle(m_cr, izquierda, centro - grosor / 2, pluma - izquierda, grosor);
        cairo_fill(m_cr);
    }
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        anotaError(QString::fromUtf8(cairo_status_to_string(cairo_status(m_cr))));
}

void PdfPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    if (y1 == y2) {
        cairo_move_to(m_cr, x1 * kPtPorCm, y1 * kPtPorCm);
        cairo_line_to(m_cr, x2 * kPtPorCm, y1 * kPtPorCm);
    } else {
        cairo_rectangle(
            m_cr, x1 * kPtPorCm, y1 * kPtPorCm, (x2 - x1) * kPtPorCm, (y2 - y1) * kPtPorCm);
    }
    cairo_stroke(m_cr);
}

void PdfPagina::dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (imagen.isNull()) {
        anotaError(QStringLiteral("No hay imagen que dibujar"));
        return;
    }
    cairo_surface_t *&superficie = m_imagenes[imagen.cacheKey()];
    if (!superficie) {
        // cairo's ARGB32 is Qt's premultiplied ARGB32, a 32-bit word a pixel.
        const QImage argb = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        superficie = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
        cairo_surface_flush(superficie);
        unsigned char *destino = cairo_image_surface_get_data(superficie);
        const int paso = cairo_image_surface_get_stride(superficie);
        for (int fila = 0; fila < argb.height(); ++fila)
            std::memcpy(destino + qsizetype(fila) * paso, argb.constScanLine(fila),
                size_t(argb.width()) * 4);
        cairo_surface_mark_dirty(superficie);
    }
    const int w = cairo_image_surface_get_width(superficie);
    const int h = cairo_image_surface_get_height(superficie);
    cairo_save(m_cr);
    cairo_translate(m_cr, x * kPtPorCm, y * kPtPorCm);
    cairo_scale(m_cr, ancho * kPtPorCm / w, alto * kPtPorCm / h);
    cairo_set_source_surface(m_cr, superficie, 0, 0);
    // Without smoothing: a QR's modules stay square.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(m_cr, 0, 0, w, h);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

Status PdfPagina::saltaPagina()
{
    cairo_show_page(m_cr);
    return {};
}

Status PdfPagina::termina()
{
    const bool dibujado = cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
    if (LotePdf *lote = LotePdf::actual(); lote && m_superficie) {
        cairo_destroy(std::exchange(m_cr, nullptr));
        // The surface, its pictures and its output go to the batch together: the surface
        // writes into that output until it is finished.
        auto superficie = std::exchange(m_superficie, nullptr);
        auto imagenes = m_imagenes.values();
        m_imagenes.clear();
        std::shared_ptr<Salida> salida(std::move(m_salida));
        lote->encarga([superficie, imagenes, salida, ruta = m_ruta, dibujado] {
            const bool hecho = terminaSuperficie(superficie, imagenes) && dibujado;
            return escribeReserva(ruta, hecho, salida->datos);
        });
        return {};
    }
    const bool hecho = cierra() && dibujado;
    const Status escrito = escribeReserva(m_ruta, hecho, m_salida->datos);
    m_salida->datos.clear();
    return escrito;
}

void PdfPagina::cancela()
{
    if (m_salida)
        m_salida->descarta = true;
    cierra();
    if (m_salida)
        m_salida->datos.clear();
    quitaReserva();
}

void PdfPagina::quitaReserva() const
{
    QFile::remove(ReservaPdfDe(m_ruta));
    // Only an empty reservation: never a file that took the name meanwhile.
    if (reservaVacia(m_ruta))
        QFile::remove(m_ruta);
}

QString ReservaPdfDe(const QString &ruta)
{
    const QFileInfo f(ruta);
    return f.path() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".reserva");
}

} // namespace kuz::printing
