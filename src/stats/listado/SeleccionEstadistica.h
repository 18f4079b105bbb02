#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace kuz::stats {

// Where a listing goes: the destination caption as chosen, its kind and the printer name.
struct DestinoListado
{
    enum class Tipo { Impresora, Pantalla, Libro };

    Tipo tipo = Tipo::Impresora;
    QString texto; // the caption as it stands ("<< Excel >>", "name;port", ...)
    QString impresora; // the name a text job is sent to: also "<< Excel >>" for a workbook

    // The destination of a caption: the pseudo-destinations by their exact text; any other
    // names a printer by the text before its first ";" when that ";" is not the first
    // character, else by the whole caption.
    static DestinoListado deTexto(const QString &caption);
};

// The filter group of the window: exactly one option holds.
enum class FiltroEstadistica { Comida, Bebida, Otros, Todo, PorCamarero, PorTarifa };
enum class TarifaEstadistica { Todas, Tarifa1, Tarifa2 };

// The statistics window's selection, copied at the click: listings read this, never the
// window. Boxes keep their text as typed (the header prints it untrimmed, the condition
// builder reads the numbers and refuses what is none).
struct SeleccionEstadistica
{
    DestinoListado destino;

    QList<int> departamentosMarcados; // ticked rows of the department list, in list order
    QString dptoIni; // range boxes; blank: that bound does not apply
    QString dptoFin;
    QString txtDptoIni; // the names of the two departments, for the headers
    QString txtDptoFin;

    std::optional<QDate> fechaIni; // the period pickers; nothing: that bound does not apply
    std::optional<QDate> fechaFin;
    bool diaActual = false; // "Día Actual": the calendar date, and the current day's view

    FiltroEstadistica filtro = FiltroEstadistica::Todo;
    TarifaEstadistica tarifa = TarifaEstadistica::Todas;
    QList<int> camarerosMarcados; // ticked rows of the waiter list

    bool porArticuloFamilia = false; // "x Articulo y Familia" with its four boxes
    QString famIni, famFin, codIni, codFin;
    bool porHoras = false; // "Por Horas" with its two boxes (whole hours)
    QString horaIni, horaFin;

    bool filtroHabitacion = false; // "Filtrar por nº Hab:": rooms beginning with the text
    QString habitacion;
    bool filtroMesa = false; // "Filtrar por nº Mesa:"
    QString mesa;

    bool cIvaIncluido = false;
    bool cParam4 = false;
};

} // namespace kuz::stats
