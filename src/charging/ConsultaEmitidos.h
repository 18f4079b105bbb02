#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kuz::charging {

// The lists of the closed-documents window: one row per document of the day in Tira.
enum class VarianteEmitidos {
    Apertura, // the window's load
    Departamento, // a change of department
    FiltroHabitacion, // a change of the room filter
    Cabecera, // a click on a column header
};

// The column a header click sorts by, each descending.
enum class OrdenCabecera { Ticket, Habitacion, Mesa, Total };

struct OpcionesEmitidos
{
    VarianteEmitidos variante = VarianteEmitidos::Apertura;
    int departamento = 0;
    double figuraIva = 0; // DevuelveIva(departamento, false)
    bool sociedad = false; // lActivadoSociedad not "0"
    int limite = 0; // lMuestraSoloNFacturas; below 1 lists every document
    bool verTodos = false; // the waiter may see all tickets
    bool ordenFechaHora = false; // lOrdenaEmitidosFechaHora not 0
    QString filtro; // the room text of FiltroHabitacion
    OrdenCabecera orden = OrdenCabecera::Ticket; // of Cabecera
};

struct SentenciaEmitidos
{
    QString sql;
    QVariantList valores;
};

// The statement of a list: every value bound, the text one of a fixed few. Each row is one
// document: the lines are grouped by the document's key alone, so lines that differ in another
// column (a negative line's covers, a later line's room) never split it. Its column Anulado is
// 1 when a cancellation of the document is recorded (DocumentosAnulados).
SentenciaEmitidos ConsultaEmitidos(const OpcionesEmitidos &o);

// How the grid paints a cell of a list row, from the row's N_Tiquet, EnviadoVerifactu and Total.
struct PinturaEmitido
{
    bool sencilla = true; // no colours of its own
    QColor fondo;
    QColor texto;
    QString estado; // the "Estado" cell's text
};
// What the row's own columns do not say: whether a later document cancelled it (its Anulado
// column), and whether the site sends its documents to Verifactu at all.
struct EstadoEmitido
{
    bool anulado = false;
    bool verifactu = true; // lActivadoConexionVeriFactu
};
// A cancelled document is painted grey in every cell and reads "ANULADO". Without Verifactu a
// document has no sending state: nothing reads "EXITO" or "ERROR" and only the negative and
// delivery-note rows keep their colours.
PinturaEmitido PintaEmitido(const QVariant &nTiquet, const QVariant &enviado, const QVariant &total,
    bool celdaEstado, const EstadoEmitido &estado = {});

} // namespace kuz::charging
