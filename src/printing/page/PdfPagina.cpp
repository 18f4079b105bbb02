#include "printing/page/PdfPagina.h"

#include "printing/page/CaraPagina.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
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

cairo_status_t escribe(void *salida, const unsigned char *datos, unsigned int n)
{
    static_cast<QByteArray *>(salida)->append(reinterpret_cast<const char *>(datos), qsizetype(n));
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

} // namespace

// One drawing of a document, in points: a run of glyphs of one face, a rule or a box's outline,
// a filled box (an underline), a picture, or the sheet's end.
struct TrazoPdf
{
    enum Tipo { Glifos, Regla, Caja, Relleno, Imagen, Hoja };
    Tipo tipo = Hoja;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the box, or the picture's corner and size
    cairo_font_face_t *cara = nullptr; // owned by the face cache, referenced while recorded
    double tamano = 0;
    double inclinacion = 0;
    std::vector<cairo_glyph_t> glifos;
    std::vector<cairo_text_cluster_t> grupos; // a character a glyph
    QByteArray utf8; // the run's characters, for a reader to copy
    QImage imagen;
};

struct GrabacionPdf
{
    QString titulo;
    std::vector<TrazoPdf> trazos;

    GrabacionPdf() = default;
    GrabacionPdf(const GrabacionPdf &) = delete;
    GrabacionPdf &operator=(const GrabacionPdf &) = delete;
    ~GrabacionPdf()
    {
        for (const TrazoPdf &t : trazos)
            if (t.cara)
                cairo_font_face_destroy(t.cara);
    }
};

namespace {

cairo_surface_t *superficieImagen(const QImage &imagen)
{
    // cairo's ARGB32 is Qt's premultiplied ARGB32, a 32-bit word a pixel.
    const QImage argb = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t *superficie
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
    cairo_surface_flush(superficie);
    unsigned char *destino = cairo_image_surface_get_data(superficie);
    const int paso = cairo_image_surface_get_stride(superficie);
    for (int fila = 0; destino && fila < argb.height(); ++fila)
        std::memcpy(
            destino + qsizetype(fila) * paso, argb.constScanLine(fila), size_t(argb.width()) * 4);
    cairo_surface_mark_dirty(superficie);
    return superficie;
}

void dibuja(cairo_t *cr, const TrazoPdf &t, QHash<qint64, cairo_surface_t *> &imagenes,
    const TrazoPdf *&letra)
{
    switch (t.tipo) {
    case TrazoPdf::Glifos:
        if (!letra || t.cara != letra->cara || t.tamano != letra->tamano
            || t.inclinacion != letra->inclinacion) {
            cairo_set_font_face(cr, t.cara);
            // y grows downwards: a negative shear leans the glyphs' tops to the right.
            cairo_matrix_t m;
            cairo_matrix_init(&m, t.tamano, 0, -t.inclinacion * t.tamano, t.tamano, 0, 0);
            cairo_set_font_matrix(cr, &m);
            letra = &t;
        }
        cairo_show_text_glyphs(cr, t.utf8.constData(), int(t.utf8.size()), t.glifos.data(),
            int(t.glifos.size()), t.grupos.data(), int(t.grupos.size()),
            cairo_text_cluster_flags_t(0));
        return;
    case TrazoPdf::Regla:
        cairo_move_to(cr, t.x1, t.y1);
        cairo_line_to(cr, t.x2, t.y1);
        cairo_stroke(cr);
        return;
    case TrazoPdf::Caja:
        cairo_rectangle(cr, t.x1, t.y1, t.x2 - t.x1, t.y2 - t.y1);
        cairo_stroke(cr);
        return;
    case TrazoPdf::Relleno:
        cairo_rectangle(cr, t.x1, t.y1, t.x2 - t.x1, t.y2 - t.y1);
        cairo_fill(cr);
        return;
    case TrazoPdf::Imagen: {
        cairo_surface_t *&superficie = imagenes[t.imagen.cacheKey()];
        if (!superficie)
            superficie = superficieImagen(t.imagen);
        const int w = cairo_image_surface_get_width(superficie);
        const int h = cairo_image_surface_get_height(superficie);
        if (w <= 0 || h <= 0)
            return;
        cairo_save(cr);
        cairo_translate(cr, t.x1, t.y1);
        cairo_scale(cr, t.x2 / w, t.y2 / h);
        cairo_set_source_surface(cr, superficie, 0, 0);
        // Without smoothing: a QR's modules stay square.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    case TrazoPdf::Hoja:
        cairo_show_page(cr);
        return;
    }
}

// The document's file as cairo's PDF surface writes it; nothing when cairo fails.
std::optional<QByteArray> construye(const GrabacionPdf &g)
{
    QByteArray datos;
    cairo_surface_t *superficie
        = cairo_pdf_surface_create_for_stream(&escribe, &datos, kAnchoHoja, kAltoHoja);
    cairo_pdf_surface_set_metadata(
        superficie, CAIRO_PDF_METADATA_TITLE, g.titulo.toUtf8().constData());
    cairo_pdf_surface_set_metadata(superficie, CAIRO_PDF_METADATA_CREATOR, "KUZ");
    cairo_t *cr = cairo_create(superficie);
    // Glyphs go where the figures of the face put them, unhinted, as the layouts measured them.
    cairo_font_options_t *opciones = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opciones, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opciones, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, opciones);
    cairo_font_options_destroy(opciones);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kGrosorRegla);
    QHash<qint64, cairo_surface_t *> imagenes;
    const TrazoPdf *letra = nullptr;
    for (const TrazoPdf &t : g.trazos)
        dibuja(cr, t, imagenes, letra);
    bool bien = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(superficie);
    bien = bien && cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(superficie);
    for (cairo_surface_t *imagen : std::as_const(imagenes))
        cairo_surface_destroy(imagen);
    if (!bien)
        return std::nullopt;
    return datos;
}

// Each printing thread's own: a handheld's page bill on a worker lays out apart from the screen's.
thread_local LotePdf *g_lote = nullptr;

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
    , m_grabacion(std::make_shared<GrabacionPdf>())
{
    m_grabacion->titulo = std::move(titulo);
    PdfPagina::fuenteCambiada();
}

PdfPagina::~PdfPagina()
{
    // A document dropped without an end leaves no file.
    if (!terminado())
        killDoc();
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
    if (texto.isEmpty() || !m_grabacion)
        return;
    const FuenteElegida &f = *m_fuente;
    if (!f.valida()) {
        anotaError(QStringLiteral("No hay ninguna fuente para «%1»").arg(fuente().nombre));
        return;
    }
    const double izquierda = x * kPtPorCm;
    // The point is the text's top-left corner; cairo places the baseline.
    const double base = y * kPtPorCm + f.ascenso() * m_tamano;
    const double inclinacion = f.inclinada() ? kInclinacion : 0;
    // Runs of characters of one face, each glyph at the advance it was measured with, its
    // character beside it so that a reader can copy the text.
    std::vector<TrazoPdf> &trazos = m_grabacion->trazos;
    const QByteArray utf8 = texto.toUtf8();
    qsizetype desdeTramo = 0;
    qsizetype bytes = 0;
    int caraTramo = -1;
    TrazoPdf tramo;
    double pluma = izquierda;
    const auto suelta = [&] {
        if (tramo.glifos.empty())
            return;
        tramo.tipo = TrazoPdf::Glifos;
        tramo.cara = cairo_font_face_reference(f.caraCairo(caraTramo));
        tramo.tamano = m_tamano;
        tramo.inclinacion = inclinacion;
        tramo.utf8 = utf8.mid(desdeTramo, bytes - desdeTramo);
        trazos.push_back(std::exchange(tramo, {}));
        desdeTramo = bytes;
    };
    const auto glifos = f.glifos(texto);
    for (size_t i = 0; i < glifos.size(); ++i) {
        const auto &[c, g] = glifos[i];
        if (g.cara != caraTramo) {
            suelta();
            caraTramo = g.cara;
        }
        if (tramo.glifos.empty()) {
            tramo.glifos.reserve(glifos.size() - i);
            tramo.grupos.reserve(glifos.size() - i);
        }
        // The character's UTF-8 length (a lone surrogate is U+FFFD's three bytes).
        const int n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        tramo.glifos.push_back({ g.indice, pluma, base });
        tramo.grupos.push_back({ n, 1 });
        bytes += n;
        pluma += g.avance * m_tamano;
    }
    suelta();
    if (fuente().subrayada) {
        const double grosor = f.grosorSubrayado() * m_tamano;
        const double centro = base - f.posicionSubrayado() * m_tamano;
        TrazoPdf raya;
        raya.tipo = TrazoPdf::Relleno;
        raya.x1 = izquierda;
        raya.y1 = centro - grosor / 2;
        raya.x2 = pluma;
        raya.y2 = centro + grosor / 2;
        trazos.push_back(std::move(raya));
    }
}

void PdfPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    if (!m_grabacion)
        return;
    TrazoPdf t;
    t.tipo = y1 == y2 ? TrazoPdf::Regla : TrazoPdf::Caja;
    t.x1 = x1 * kPtPorCm;
    t.y1 = y1 * kPtPorCm;
    t.x2 = x2 * kPtPorCm;
    t.y2 = y2 * kPtPorCm;
    m_grabacion->trazos.push_back(std::move(t));
}

void PdfPagina::dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (imagen.isNull()) {
        anotaError(QStringLiteral("No hay imagen que dibujar"));
        return;
    }
    if (!m_grabacion)
        return;
    TrazoPdf t;
    t.tipo = TrazoPdf::Imagen;
    t.x1 = x * kPtPorCm;
    t.y1 = y * kPtPorCm;
    t.x2 = ancho * kPtPorCm;
    t.y2 = alto * kPtPorCm;
    // Shared, not copied: the picture is only read, on whichever thread draws the document.
    t.imagen = imagen;
    m_grabacion->trazos.push_back(std::move(t));
}

Status PdfPagina::saltaPagina()
{
    if (m_grabacion)
        m_grabacion->trazos.push_back({});
    return {};
}

Status PdfPagina::termina()
{
    std::shared_ptr<const GrabacionPdf> grabacion = std::exchange(m_grabacion, nullptr);
    if (!grabacion)
        return Status::failure(QStringLiteral("No se pudo escribir el documento «%1»").arg(m_ruta));
    const auto escribe = [grabacion, ruta = m_ruta] {
        const std::optional<QByteArray> datos = construye(*grabacion);
        return escribeReserva(ruta, datos.has_value(), datos.value_or(QByteArray()));
    };
    if (LotePdf *lote = LotePdf::actual()) {
        lote->encarga(escribe);
        return {};
    }
    return escribe();
}

void PdfPagina::cancela()
{
    m_grabacion.reset();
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
