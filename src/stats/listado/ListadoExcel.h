#pragma once

#include "stats/listado/LibroListado.h"

#include <QDate>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace kuz::stats {

// What a cell of the workbook holds: an amount is a number with the format "0.00".
enum class TipoCelda { Vacia, Texto, Numero, Importe, Fecha };

// The formats a cell gathered, whatever order the listing set them in.
struct FormatoCelda
{
    bool conColor = false;
    quint32 color = 0; // the spreadsheet's number (red in the lowest byte)
    int puntos = 0; // font size; 0 keeps the sheet's
    bool negrita = false;
    bool bordes = false; // continuous borders on every side
    bool centraSeleccion = false;
    friend bool operator==(const FormatoCelda &, const FormatoCelda &) = default;
};

// One cell of the grid: its kind, its text as the sheet shows it (a number in its shortest
// form, an amount "0.00" with a point, a date "dd/MM/yyyy"), the value behind it and its
// formats.
struct CeldaLibro
{
    TipoCelda tipo = TipoCelda::Vacia;
    QString texto;
    double numero = 0;
    QDate fecha;
    FormatoCelda formato;
};

// A workbook listing as an .xlsx file: every write and format goes into a grid of cells
// (row, column counted from 1), which tests read, and guardaYAbre() writes the grid as one
// sheet into listados/ of the program folder, "<listing>_<yyyyMMdd_HHmmss>.xlsx" (never
// overwritten, never deleted), then opens it with xdg-open; when no program opens it, a
// notice names where it was saved. Shown on screen, the grid goes to the viewer as text.
class ListadoExcel : public LibroListado
{
public:
    // The sheet's last row: a listing that writes past it is refused when saved.
    static constexpr int kUltimaFila = 1048576;

    // `listado` names the file (the menu item name, "ListadoDescuentoSegmentos").
    explicit ListadoExcel(QString listado);

    void texto(int fila, int columna, const QString &valor) override;
    void importe(int fila, int columna, platform::Importe valor) override;
    void numero(int fila, int columna, double valor) override;
    void fecha(int fila, int columna, QDate valor) override;
    void fuente(int fila, int columna, quint32 color, int puntos, bool negrita) override;
    void bordes(const RangoLibro &rango) override;
    void centraSeleccion(const RangoLibro &rango) override;
    void combina(const RangoLibro &rango) override;
    void anchoColumna(int columna, double caracteres) override;
    // Failures: "El listado no cabe en una hoja de cálculo" (a row past kUltimaFila, no file
    // written), "No se puede crear la carpeta ..", "No se puede guardar el listado ..: <error>",
    // and, with the file saved but no xdg-open, avisoSinPrograma(path). An xdg-open that
    // ends in failure later tells avisoSinPrograma(path) then. On screen: the viewer, no file.
    platform::Result<QString> guardaYAbre() override;
    void muestraEnPantalla(MuestraPantalla muestra) override { m_pantalla = std::move(muestra); }
    // The notice of a saved workbook that no program opened.
    static QString avisoSinPrograma(const QString &ruta);
    // The sheet as screen text: one line per row, each column as wide as set (at least 10)
    // and as its widest value that cannot run on, amounts and numbers right-aligned with a
    // decimal comma, a text running on over the empty cells after it (the last column's to the
    // line's end, uncut), a rule under a bordered row.
    QString textoPantalla() const;

    // The same, telling the person of a failure (caption "Aviso").
    bool guardaYMuestra();
    // The file written into `carpeta` (made when missing), without opening it.
    platform::Result<QString> guarda(const QString &carpeta);

    // The grid.
    const std::map<std::pair<int, int>, CeldaLibro> &celdas() const { return m_celdas; }
    // The cell's text; empty for a cell never written.
    QString textoCelda(int fila, int columna) const;
    // Its formats; defaults for a cell never formatted.
    FormatoCelda formato(int fila, int columna) const;
    const std::vector<RangoLibro> &combinadas() const { return m_combinadas; }
    const std::map<int, double> &anchos() const { return m_anchos; }
    // The last row holding a value or a format; 0 for an empty sheet.
    int ultimaFila() const;

    // The spreadsheet's colour number (red in the lowest byte) as 0xRRGGBB.
    static quint32 rgbDeColor(quint32 color);
    // The folder the workbooks are saved in: listados/ of the program folder.
    static QString carpetaListados();

private:
    CeldaLibro &celda(int fila, int columna);
    template <typename F> void enRango(const RangoLibro &rango, F &&f);

    QString m_listado;
    MuestraPantalla m_pantalla;
    bool m_desborda = false; // a row past the sheet's last was written
    CeldaLibro m_fuera; // where those writes go
    std::map<std::pair<int, int>, CeldaLibro> m_celdas;
    std::vector<RangoLibro> m_combinadas;
    std::map<int, double> m_anchos;
};

} // namespace kuz::stats
