#pragma once

#include "printing/TrabajoTexto.h"
#include "printing/cocina/TicketCocina.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The pieces every kitchen ticket is made of (header lines, course lines, dish and attribute
// lines, the closing table line), written into one job. A layout is a table of what goes
// around the texts of each piece; the pieces write the texts and the codes in one way for all.
namespace kuz::printing {

// The table line of a header: before + "Mesa: " + before the table + table + after it + the
// diners' label + before the diners + diners + after them.
struct DisenoMesa
{
    QByteArray antes, antesMesa, trasMesa;
    QByteArray etiquetaPax;
    QByteArray antesPax, trasPax;
};

// The header's lines from the department's to the table's.
struct DisenoCabecera
{
    QString dpto; // the department line's label
    bool fechaSangrada = false; // the date line starts with a blank
    QByteArray color; // before the date and the waiter lines
    DisenoMesa mesa;
};

// How a file sends: the kitchen printer number of its copies, and its buzzer.
enum class PitidoFichero { Siempre, Nunca, PorImpresora };
struct EnvioFichero
{
    int copias = 0; // DevuelveCopiasCocina's printer number
    PitidoFichero pitido = PitidoFichero::Siempre;
    int impresora = 0; // DptoPitidoImpresora's printer number for PorImpresora
};

// What one file of a layout writes for each kind of line, around the texts.
struct DisenoFichero
{
    DisenoCabecera cabecera;
    QByteArray marcador; // the grouped layout's line after the lead lines ("" none)
    QByteArray antesOrden; // course line: bytes, label, field, closing
    QString etiquetaOrden;
    bool traduceOrden = false; // the label in the terminal's language
    QByteArray cierreOrden;
    bool rayasOrden = false; // a blank line before the course line and a rule after it
    QByteArray antesPersona, trasPersona; // dish line with diner: around "Pers:" + diner + K
    QByteArray antesPlato, trasPlato; // dish line without diner: around K
    QByteArray antesAtributo; // after the five blanks
    QByteArray antesAtributoResaltado; // all-items files with highlighting
    EnvioFichero envio;
};
// The kitchen layouts' table: the regular tickets (their header and course lines; their dish
// forms are the layout's own), the grouped and the one-colour files.
DisenoFichero DisenoComanda(VarianteComanda variante, TipoComanda fichero);

class PiezasComanda
{
public:
    // Texts go in the job's code page, or as the terminal writes them.
    enum class Textos { Pagina, Ansi };
    PiezasComanda(TrabajoTexto &job, Textos textos)
        : m_job(job)
        , m_textos(textos)
    { }

    QByteArray texto(const QString &t) const;
    void blancos(int n);
    // A red, double-width line that leaves black selected.
    void rojo(const QString &t);
    void cabecera(const DisenoCabecera &d, const CabeceraComanda &c);
    void mesa(const DisenoMesa &d, const QString &mesa, const QString &comensales);
    // A course line as the file's table has it, with `etiqueta` for its label (translated or
    // not): before + label and the course in its three columns + closing.
    void orden(const DisenoFichero &d, const QString &etiqueta, int orden);
    // A dish line: before + the quantity, a blank and the dish (cut, with its NUL) + after.
    void plato(const QByteArray &antes, const QString &cantidad, const QString &texto,
        const QByteArray &tras);
    // The lines of a text under a dish, after the five blanks and `antes`.
    void atributo(const QByteArray &antes, const QString &texto);
    // The closing table line ("   Mesa/Hab: ") and the black double rule.
    void pieMesaHab(const QString &mesaHab);

private:
    TrabajoTexto &m_job;
    Textos m_textos;
};

} // namespace kuz::printing
