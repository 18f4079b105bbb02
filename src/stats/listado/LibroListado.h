#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace kuz::stats {

// A rectangle of cells, rows and columns counted from 1 (column 1 is A).
struct RangoLibro
{
    int fila1 = 1;
    int columna1 = 1;
    int fila2 = 1;
    int columna2 = 1;
    friend bool operator==(const RangoLibro &, const RangoLibro &) = default;
};

// The shared header block of a workbook listing, rows 1 to 6 of column A.
struct CabeceraLibro
{
    QDate hoy; // A1: five blanks and this date, "dd/MM/yyyy"
    QString titulo; // A3 ("ESTADISTICA" stands in A2)
    QString lineaDptos; // A5, "Dpto  Del: .. al: .."; blank leaves the cell empty
    QString lineaFechas; // A6, "Fecha Del: .. al: .." or the listing's own condition line
    int span = 8; // A1:A<span> centred across the selection; the mark sits on (1, span)
    int columnaMarca = 0; // the mark's column of row 1, when not `span`
};

// One workbook listing: a sheet of one workbook, written cell by cell and range by range.
// The writes and formats are the implementation's (`ListadoExcel` over an .xlsx file, or a
// recording one in tests); the shared layout steps below are written once on top of them.
// Colours are the spreadsheet's numbers (red in the lowest byte): kRojo 255, kAzul 16711680.
class LibroListado
{
public:
    static constexpr quint32 kRojo = 255;
    static constexpr quint32 kAzul = 16711680;
    static constexpr int kFilaEncabezados = 8;

    virtual ~LibroListado() = default;

    // Values. An amount goes as a number rounded to two decimals, shown "0.00", so that a
    // spreadsheet sums it; a number and a date keep their kind in the cell.
    virtual void texto(int fila, int columna, const QString &valor) = 0;
    virtual void importe(int fila, int columna, platform::Importe valor) = 0;
    virtual void numero(int fila, int columna, double valor) = 0;
    virtual void fecha(int fila, int columna, QDate valor) = 0;

    // Formats, each over what the cell or range already holds or will hold.
    virtual void fuente(int fila, int columna, quint32 color, int puntos, bool negrita) = 0;
    // Continuous borders and bold font over the range.
    virtual void bordes(const RangoLibro &rango) = 0;
    // Centre across the selection.
    virtual void centraSeleccion(const RangoLibro &rango) = 0;
    virtual void combina(const RangoLibro &rango) = 0;
    // Width of a whole column in characters.
    virtual void anchoColumna(int columna, double caracteres) = 0;

    // Saves the workbook and hands it to the user's program; the path of the file, or a
    // failure in Spanish naming the file (it was not written, or it was but could not open).
    // A workbook shown on screen (muestraEnPantalla) goes to the viewer instead: no file.
    virtual platform::Result<QString> guardaYAbre() = 0;

    // The screen destination of a listing that has only a workbook form: guardaYAbre() hands
    // the sheet, laid out as text in CP1252, to `muestra` (the window's viewer) instead of
    // saving it. A workbook without a screen form ignores it.
    using MuestraPantalla = std::function<void(const QString &titulo, const QByteArray &texto)>;
    virtual void muestraEnPantalla(MuestraPantalla muestra) { (void)muestra; }

    // The amount's text as the sheet shows it: "0.00" with a point, halves away from zero.
    static QString textoImporte(platform::Importe valor)
    {
        return valor.toString(2).replace(QLatin1Char(','), QLatin1Char('.'));
    }

    // A1 to A6 of the shared layout; rows 4 and 7 stay empty.
    void cabecera(const CabeceraLibro &c)
    {
        texto(1, 1, QStringLiteral("     ") + c.hoy.toString(QStringLiteral("dd/MM/yyyy")));
        texto(2, 1, QStringLiteral("ESTADISTICA"));
        texto(3, 1, c.titulo);
        if (!c.lineaDptos.isEmpty())
            texto(5, 1, c.lineaDptos);
        if (!c.lineaFechas.isEmpty())
            texto(6, 1, c.lineaFechas);
        centraSeleccion({ 1, 1, c.span, 1 });
        fuente(1, c.columnaMarca > 0 ? c.columnaMarca : c.span, kRojo, 14, true);
    }

    // The heading row: borders and bold over `anchura` columns, then one heading per cell.
    void encabezados(const QStringList &titulos, int anchura, int fila = kFilaEncabezados)
    {
        bordes({ fila, 1, fila, anchura });
        for (int c = 0; c < titulos.size(); ++c)
            texto(fila, c + 1, titulos.at(c));
    }

    // A group row's formats: its first two cells merged, the label cell in `color`, 12 pt
    // bold, borders and bold over `anchura` columns. The listing writes the label and values.
    void filaGrupo(int fila, int anchura, quint32 color = kRojo, int columnaEtiqueta = 1)
    {
        combina({ fila, 1, fila, 2 });
        fuente(fila, columnaEtiqueta, color, 12, true);
        bordes({ fila, 1, fila, anchura });
    }

    // The totals row's formats and its "Totales:" label; the listing writes the totals.
    void filaTotales(int fila, int anchura)
    {
        fuente(fila, 1, kRojo, 12, true);
        bordes({ fila, 1, fila, anchura });
        texto(fila, 1, QStringLiteral("Totales:"));
    }

    // The note under the totals of a listing whose amounts are net of VAT.
    void notaSinIva(int fila) { texto(fila, 1, QStringLiteral("Nota: Importes sin I.V.A.")); }
    // The note under the totals of a listing whose amounts are with VAT, as paid.
    void notaConIva(int fila) { texto(fila, 1, QStringLiteral("Nota: Importes con I.V.A.")); }
};

} // namespace kuz::stats
