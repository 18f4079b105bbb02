/*
 * Keeps a listing as a map of cells in memory and turns it into either an .xlsx file or plain text
 * for the screen. The write and format calls only fill m_celdas, m_anchos and m_combinadas;
 * nothing reaches the disk before guarda(). guardaYAbre() chooses the way out: with a viewer set
 * it hands over textoPantalla(), otherwise it saves the file and starts xdg-open on it. Each cell
 * holds its value both typed, for the spreadsheet, and as text, for the screen, so the two must be
 * set together.
 */
#include "stats/listado/ListadoExcel.h"

#include "common/Avisos.h"
#include "platform/core/Clock.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace kuz::stats {

using platform::Result;

namespace {

// The formats of the file, one per distinct set of a cell's formats and kind.
class Formatos
{
public:
    explicit Formatos(lxw_workbook *libro)
        : m_libro(libro)
    { }
    // `numero` the number format of the cell's kind (a date's, an amount's), or null.
    lxw_format *de(const FormatoCelda &f, const char *numero)
    {
        // A null format is the library's default cell, so plain cells add no format to the file.
        if (f == FormatoCelda {} && !numero)
            return nullptr;
        // The number formats are literals: their address tells them apart.
        const auto clave = std::make_tuple(
            f.conColor, f.color, f.puntos, f.negrita, f.bordes, f.centraSeleccion, numero);
        auto it = m_formatos.find(clave);
        if (it != m_formatos.end())
            return it->second;
        lxw_format *fmt = workbook_add_format(m_libro);
        if (f.conColor)
            format_set_font_color(fmt, ListadoExcel::rgbDeColor(f.color));
        if (f.puntos > 0)
            format_set_font_size(fmt, f.puntos);
        if (f.negrita)
            format_set_bold(fmt);
        if (f.bordes)
            format_set_border(fmt, LXW_BORDER_THIN);
        if (f.centraSeleccion)
            format_set_align(fmt, LXW_ALIGN_CENTER_ACROSS);
        if (numero)
            format_set_num_format(fmt, numero);
        m_formatos.emplace(clave, fmt);
        return fmt;
    }

private:
    // The workbook owns the formats handed out and frees them in workbook_close(), so none may be
    // used after that.
    lxw_workbook *m_libro;
    std::map<std::tuple<bool, quint32, int, bool, bool, bool, const char *>, lxw_format *>
        m_formatos;
};

// The number format a cell's kind takes.
const char *formatoNumero(TipoCelda tipo)
{
    switch (tipo) {
    case TipoCelda::Fecha:
        return "dd/mm/yyyy";
    case TipoCelda::Importe:
        return "0.00";
    // Plain numbers and texts keep the spreadsheet's general format.
    default:
        return nullptr;
    }
}

// The grid's first row and column are the sheet's 0.
lxw_error escribeCelda(
    lxw_worksheet *hoja, int fila, int columna, const CeldaLibro &c, lxw_format *fmt)
{
    const auto r = lxw_row_t(fila - 1);
    const auto k = lxw_col_t(columna - 1);
    switch (c.tipo) {
    case TipoCelda::Texto:
        return worksheet_write_string(hoja, r, k, c.texto.toUtf8().constData(), fmt);
    case TipoCelda::Numero:
    case TipoCelda::Importe:
        return worksheet_write_number(hoja, r, k, c.numero, fmt);
    case TipoCelda::Fecha: {
        lxw_datetime d { c.fecha.year(), c.fecha.month(), c.fecha.day(), 0, 0, 0 };
        return worksheet_write_datetime(hoja, r, k, &d, fmt);
    }
    case TipoCelda::Vacia:
        break;
    }
    // An empty cell is written only for its format, so that borders also show where there is no
    // value.
    return fmt ? worksheet_write_blank(hoja, r, k, fmt) : LXW_NO_ERROR;
}

} // namespace

ListadoExcel::ListadoExcel(QString listado)
    : m_listado(std::move(listado))
{ }

// Creates the cell if it is not there yet. A row past the last one gets a scratch cell, wiped at
// each use, so callers need no check of their own; m_desborda remembers it and guarda() then
// refuses the listing.
CeldaLibro &ListadoExcel::celda(int fila, int columna)
{
    Q_ASSERT(fila >= 1 && columna >= 1);
    if (fila > kUltimaFila) {
        m_desborda = true;
        m_fuera = {};
        return m_fuera;
    }
    return m_celdas[{ fila, columna }];
}

// The corners may come in either order. Each cell of the range is created, even if f changes
// nothing in it.
template <typename F> void ListadoExcel::enRango(const RangoLibro &rango, F &&f)
{
    for (int r = std::min(rango.fila1, rango.fila2); r <= std::max(rango.fila1, rango.fila2); ++r)
        for (int c = std::min(rango.columna1, rango.columna2);
             c <= std::max(rango.columna1, rango.columna2); ++c)
            f(celda(r, c).formato);
}

void ListadoExcel::texto(int fila, int columna, const QString &valor)
{
    // Only the value is replaced and the format stays, so values and formats can be set in any
    // order.
    CeldaLibro &c = celda(fila, columna);
    c.tipo = TipoCelda::Texto;
    c.texto = valor;
}

void ListadoExcel::importe(int fila, int columna, platform::Importe valor)
{
    CeldaLibro &c = celda(fila, columna);
    c.tipo = TipoCelda::Importe;
    // Two decimals, halves away from zero, as the text shows them.
    c.texto = textoImporte(valor);
    // Rounded like the text, so the number a spreadsheet adds up is the one shown.
    c.numero = valor.redondea(2).toDouble();
}

void ListadoExcel::numero(int fila, int columna, double valor)
{
    CeldaLibro &c = celda(fila, columna);
    c.tipo = TipoCelda::Numero;
    c.numero = valor;
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3 and not
    // 0.30000000000000004.
    c.texto = QString::number(valor, 'g', 15);
}

void ListadoExcel::fecha(int fila, int columna, QDate valor)
{
    if (!valor.isValid()) {
        // An invalid date becomes an empty text, which also replaces any value the cell had.
        texto(fila, columna, QString());
        return;
    }
    CeldaLibro &c = celda(fila, columna);
    c.tipo = TipoCelda::Fecha;
    c.fecha = valor;
    c.texto = valor.toString(QStringLiteral("dd/MM/yyyy"));
}

void ListadoExcel::fuente(int fila, int columna, quint32 color, int puntos, bool negrita)
{
    FormatoCelda &f = celda(fila, columna).formato;
    f.conColor = true;
    f.color = color;
    f.puntos = puntos;
    // Bold is only ever added: a call without it leaves a bordered cell bold, while colour and
    // size are replaced each time.
    f.negrita = f.negrita || negrita;
}

void ListadoExcel::bordes(const RangoLibro &rango)
{
    enRango(rango, [](FormatoCelda &f) {
        f.bordes = true;
        f.negrita = true;
    });
}

void ListadoExcel::centraSeleccion(const RangoLibro &rango)
{
    enRango(rango, [](FormatoCelda &f) { f.centraSeleccion = true; });
}

void ListadoExcel::combina(const RangoLibro &rango)
{
    // The empty function is there to create the cells: guarda() looks up the range's first one
    // with at(), which throws if it is missing.
    enRango(rango, [](FormatoCelda &) {});
    m_combinadas.push_back(rango);
}

void ListadoExcel::anchoColumna(int columna, double caracteres)
{
    Q_ASSERT(columna >= 1);
    m_anchos[columna] = caracteres;
}

QString ListadoExcel::textoCelda(int fila, int columna) const
{
    // Looks up without creating, unlike celda(), so reading never adds cells or moves
    // ultimaFila().
    const auto it = m_celdas.find({ fila, columna });
    return it == m_celdas.end() ? QString() : it->second.texto;
}

FormatoCelda ListadoExcel::formato(int fila, int columna) const
{
    const auto it = m_celdas.find({ fila, columna });
    return it == m_celdas.end() ? FormatoCelda {} : it->second.formato;
}

int ListadoExcel::ultimaFila() const
{
    // The map is ordered by row first, so its last key has the highest row, even when that cell
    // holds only a format.
    return m_celdas.empty() ? 0 : m_celdas.rbegin()->first.first;
}

// Swaps the lowest and highest of the three bytes: 255 becomes 0xFF0000 and 16711680 becomes
// 0x0000FF.
quint32 ListadoExcel::rgbDeColor(quint32 color)
{
    const quint32 rojo = color & 0xFF;
    const quint32 verde = (color >> 8) & 0xFF;
    const quint32 azul = (color >> 16) & 0xFF;
    return (rojo << 16) | (verde << 8) | azul;
}

QString ListadoExcel::carpetaListados()
{
    return QDir(terminal::cRutaPrograma).filePath(QStringLiteral("listados"));
}

Result<QString> ListadoExcel::guarda(const QString &carpeta)
{
    using R = Result<QString>;
    // Checked before touching the disk, so a listing that is too long leaves no cut file.
    if (m_desborda)
        return R::failure(QStringLiteral("El listado no cabe en una hoja de cálculo"));
    if (!QDir().mkpath(carpeta) || !QFileInfo(carpeta).isWritable())
        return R::failure(
            QStringLiteral("No se puede crear la carpeta de listados %1").arg(carpeta));
    // The item name, kept to what a file name takes anywhere.
    QString nombre = m_listado;
    // Each other character turns into an underscore: "Ventas día" gives "Ventas_d_a".
    nombre.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (nombre.isEmpty())
        nombre = QStringLiteral("Listado");
    const QString base = QDir(carpeta).filePath(
        nombre + u'_' + platform::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // Two listings in one second keep both files.
    QString ruta = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = base + QStringLiteral("_%1.xlsx").arg(n);

    const QByteArray rutaLocal = QFile::encodeName(ruta);
    lxw_workbook *libro = workbook_new(rutaLocal.constData());
    if (!libro)
        return R::failure(QStringLiteral("No se puede guardar el listado %1").arg(ruta));
    lxw_worksheet *hoja = workbook_add_worksheet(libro, "Hoja1");
    Formatos formatos(libro);
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error and lets the rest run on, so that workbook_close() is always reached
    // and frees the workbook.
    auto anota = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR)
            error = e;
    };
    for (const auto &[columna, ancho] : m_anchos)
        anota(worksheet_set_column(
            hoja, lxw_col_t(columna - 1), lxw_col_t(columna - 1), ancho, nullptr));
    for (const RangoLibro &m : m_combinadas) {
        const CeldaLibro &primera = m_celdas.at({ m.fila1, m.columna1 });
        anota(worksheet_merge_range(hoja, lxw_row_t(m.fila1 - 1), lxw_col_t(m.columna1 - 1),
            lxw_row_t(m.fila2 - 1), lxw_col_t(m.columna2 - 1), "",
            formatos.de(primera.formato, nullptr)));
    }
    // After the merges: a merged range's first cell takes its value as any other cell.
    for (const auto &[pos, c] : m_celdas)
        anota(escribeCelda(
            hoja, pos.first, pos.second, c, formatos.de(c.formato, formatoNumero(c.tipo))));
    // The file's contents are assembled here, so a full disk may show only in this result. The
    // workbook, its sheet and formats are gone afterwards.
    const lxw_error cierre = workbook_close(libro);
    if (error == LXW_NO_ERROR)
        error = cierre;
    if (error != LXW_NO_ERROR) {
        // Whatever part was written is removed, so a failed listing leaves no damaged file behind.
        QFile::remove(ruta);
        return R::failure(QStringLiteral("No se puede guardar el listado %1: %2")
                              .arg(ruta, QString::fromUtf8(lxw_strerror(error))));
    }
    return ruta;
}

QString ListadoExcel::avisoSinPrograma(const QString &ruta)
{
    return QStringLiteral("Ningún programa ha abierto el listado. Se ha guardado en %1").arg(ruta);
}

Result<QString> ListadoExcel::guardaYAbre()
{
    // Success with an empty path: on this way there is no file to name.
    if (m_pantalla) {
        m_pantalla(
            m_listado, printing::TrabajoTexto(QStringLiteral("CP1252")).texto(textoPantalla()));
        return QString();
    }
    auto ruta = guarda(carpetaListados());
    if (!ruta.ok())
        return ruta;
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Reported as a failure although the file exists, which is why the message gives its path.
    if (programa.isEmpty())
        return Result<QString>::failure(avisoSinPrograma(*ruta));
    // xdg-open tells by its exit code whether a program took the file; it may wait for that
    // program, so it is watched, not waited for. Unparented: the spreadsheet may outlive the
    // terminal, and it is never killed with a window.
    auto *proceso = new QProcess;
    proceso->setProgram(programa);
    proceso->setArguments({ *ruta });
    proceso->setStandardOutputFile(QProcess::nullDevice());
    proceso->setStandardErrorFile(QProcess::nullDevice());
    const QString aviso = avisoSinPrograma(*ruta);
    QObject::connect(proceso, &QProcess::finished, proceso,
        [proceso, aviso](int codigo, QProcess::ExitStatus estado) {
            proceso->deleteLater();
            if (codigo != 0 || estado != QProcess::NormalExit)
                common::MuestraAviso(aviso, QStringLiteral("Aviso"), QStringLiteral("Falso"));
        });
    QObject::connect(
        proceso, &QProcess::errorOccurred, proceso, [proceso, aviso](QProcess::ProcessError e) {
            // A process that never started sends no finished signal, so its notice and deletion
            // happen here. Other errors, such as a crash, also end in finished and would otherwise
            // be told twice.
            if (e != QProcess::FailedToStart)
                return;
            proceso->deleteLater();
            common::MuestraAviso(aviso, QStringLiteral("Aviso"), QStringLiteral("Falso"));
        });
    // Started after both handlers are connected. The path is returned at once, so a program that
    // fails later is told by the notice and not by this result.
    proceso->start();
    return ruta;
}

// Works in two passes: the first settles the column widths over all the rows, the second lays out
// each row at the resulting positions.
QString ListadoExcel::textoPantalla() const
{
    int columnas = 0;
    // Cells with only a format do not count, so a border reaching further right adds no columns.
    for (const auto &[pos, c] : m_celdas)
        if (c.tipo != TipoCelda::Vacia)
            columnas = std::max(columnas, pos.second);
    const auto alineaDerecha = [](const CeldaLibro &c) {
        return c.tipo == TipoCelda::Numero || c.tipo == TipoCelda::Importe;
    };
    const auto visto = [&](const CeldaLibro &c) {
        return alineaDerecha(c) ? QString(c.texto).replace(u'.', u',') : c.texto;
    };
    // Each column as wide as set (at least 10) and as its widest value that cannot run on
    // into the next cell; then where each starts.
    std::vector<int> ancho(size_t(columnas) + 1, 10), inicio(size_t(columnas) + 2, 0);
    for (const auto &[columna, caracteres] : m_anchos)
        if (columna <= columnas)
            ancho[size_t(columna)] = std::max(10, qRound(caracteres));
    for (const auto &[pos, c] : m_celdas) {
        // A text with nothing to its right may spill over, so a long title does not widen its
        // column.
        const bool sigue = c.tipo == TipoCelda::Texto
            && (pos.second == columnas || textoCelda(pos.first, pos.second + 1).isEmpty());
        if (c.tipo != TipoCelda::Vacia && !sigue)
            ancho[size_t(pos.second)] = std::max(ancho[size_t(pos.second)], int(visto(c).size()));
    }
    // One blank separates columns: widths 10, 10 and 50 start at 0, 11 and 22, and the entry after
    // the last column is 73.
    for (int k = 1; k <= columnas; ++k)
        inicio[size_t(k + 1)] = inicio[size_t(k)] + ancho[size_t(k)] + 1;

    QStringList lineas;
    for (int fila = 1; fila <= ultimaFila(); ++fila) {
        QString linea;
        bool bordeada = false;
        for (int k = 1; k <= columnas; ++k) {
            const auto it = m_celdas.find({ fila, k });
            if (it == m_celdas.end())
                continue;
            const CeldaLibro &c = it->second;
            bordeada = bordeada || c.formato.bordes;
            if (c.tipo == TipoCelda::Vacia || c.texto.isEmpty())
                continue;
            QString t = visto(c);
            // A text runs on over the empty cells after it, as the sheet shows it.
            int hasta = k + 1;
            // Stops at the next filled column, or one past the last, for which inicio also has an
            // entry.
            if (c.tipo == TipoCelda::Texto)
                while (hasta <= columnas && textoCelda(fila, hasta).isEmpty())
                    ++hasta;
            // The room up to that column less the separating blank: with the starts above, a text
            // in column 1 over an empty column 2 gets 22 - 0 - 1 = 21 characters.
            const int sitio = inicio[size_t(hasta)] - inicio[size_t(k)] - 1;
            if (alineaDerecha(c))
                t = t.rightJustified(ancho[size_t(k)]);
            else if (hasta <= columnas) // a text running to the line's end is never cut
                t = t.left(std::max(sitio, ancho[size_t(k)]));
            if (linea.size() < inicio[size_t(k)])
                linea += QString(inicio[size_t(k)] - linea.size(), u' ');
            linea = linea.left(inicio[size_t(k)]) + t;
        }
        lineas << linea;
        // A bordered row is underlined with dashes over the full table width, or further if its
        // text runs longer. The 0 covers a sheet without filled columns, where the width would
        // come out as -1.
        if (bordeada)
            lineas << QString(
                std::max({ 0, inicio[size_t(columnas) + 1] - 1, int(linea.size()) }), u'-');
    }
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool ListadoExcel::guardaYMuestra()
{
    const auto r = guardaYAbre();
    // Covers failures known on return; a program that fails after starting gives its own notice,
    // and this still returns true.
    if (!r.ok())
        common::MuestraFallo({}, r.error(), QStringLiteral("Aviso"));
    return r.ok();
}

} // namespace kuz::stats
