#pragma once

#include "closing/PeticionCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

// The lines a closing covers: one bound selection of Tira joined with the products' shares,
// sorted as the totals read them, each line keeping its Tira.ID so that a Z moves exactly the
// lines its report read.
namespace kuz::closing {

struct LineaCierre
{
    qint64 id = 0;
    int departamento = 0;
    QString turno;
    int nTiquet = 0;
    QString serie; // SerieTicket, empty for none: documents of two series may share a number
    int albaran = 0;
    int secuencia = 0;
    QDate fecha;
    QVariant hora; // invalid when the line has none
    int comensales = 0;
    QVariant fp[5]; // Fp0 to Fp4, invalid when empty
    platform::Importe imp0; // zero when empty
    // The document's payment slots: Imp1 to Imp4 (Imp0 above) net of VAT, Imp0Iva to Imp4Iva
    // as typed at the charge; zero when empty.
    platform::Importe imp[5];
    platform::Importe impIva[5];
    platform::Importe tips; // the document's tips with VAT
    int fpTips = -1; // the slot that carries them (FpTips), -1 unmarked
    QVariant cargoAFront, tieneSociedad; // invalid when empty
    QString reserva;
    int formaDePago = 0;
    double unidades = 0;
    platform::Importe importe;
    int categoria = 0;
    int codigo = 0;
    int camarero = 0;
    bool camareroNulo = false; // Camarero is Null (camarero reads 0)
    // Food, drink and other share of the product (0 to 1); 0 when there is no product row.
    double comida = 0, bebida = 0, otros = 0;
    bool producto = false; // the line's product has a row
    // An option booked under its dish ("*Salsa pimienta*"), with no product row: it takes the
    // shares of the dish it follows.
    bool opcion = false;
    QString mesa; // trimmed
    // The split the line belongs to (IdDivision, IdDivisionParte; 0 none): a divided table's
    // lines and offset lines carry it as theirs, a part's line as the one it pays for.
    qint64 division = 0, divisionParte = 0;
    // Amounts whose proportions share the line's food, drink and other in place of its
    // fractions: a divided table's, for its netting line and its parts; a part's own shares where
    // the split kept them on its line (ComidaParte, BebidaParte, OtrosParte).
    std::optional<std::array<platform::Importe, 3>> pesos;
    // A part's food, drink and other net of VAT where the split kept them on its line
    // (ComidaNetoParte, BebidaNetoParte, OtrosNetoParte): what the Z's postings of its slots share.
    std::optional<std::array<platform::Importe, 3>> netasParte;
    // The line's amount as its ticket charged it (DtoLinea, its share of the ticket's discounts
    // taken off), where the charge stored it (data::ImporteCobradoLinea).
    std::optional<platform::Importe> cobrado;
    // The product's cost of one unit (read by the summed listing only).
    platform::Importe coste;
    // Counted in the totals: false for a delivery note kept out by lNoSumarAlbaranCierre (it
    // still moves at a Z).
    bool sumar = true;
};

// The filter of a closing's lines, as bound SQL over Tira.
struct FiltroCierre
{
    std::optional<int> departamento;
    std::optional<int> sinDepartamento; // a department left out
    std::optional<QString> idKuz; // the terminal's identifier as stored on its lines
    std::optional<int> camarero;
    bool camareroNulo = false; // the lines whose Camarero is Null
};

// The terminal identifier of the "IDKuz" key as a number: a failure with the notice of a
// missing or unusable key ("No se encontro Identificador KUZ, compruebe el fichero
// ORBANZA.INI") when it is empty or not a whole number.
platform::Result<qint64> identificadorTerminal(const QString &clave);
inline const QString kTituloSinIdKuz = QStringLiteral("No se encontro IDKUZ");

// The filter of the request: the department unless all are chosen, the terminal when the
// request is restricted to it (both the report and the Z), the waiter for a waiter closing.
platform::Result<FiltroCierre> filtroDe(const PeticionCierre &peticion);

// The closing summed over the site: every department but 6, or with lCierrexIDKUZ every line
// closed at this terminal (department 6 included). The request it runs as: all departments,
// restricted to the terminal exactly when lCierrexIDKUZ is on, never by waiter.
inline constexpr int kDptoFueraSumado = 6;
PeticionCierre peticionTodosDptos(const PeticionCierre &peticion);
platform::Result<FiltroCierre> filtroTodosDptos(const PeticionCierre &peticion);

// The WHERE clause (with "WHERE", or empty) and its bound values, over the alias `alias`.
QString condicion(const FiltroCierre &filtro, const QString &alias, QVariantList &valores);

// The columns of a closing line (over the alias t, with the products as p) and the join that
// gives the products' shares; leeLinea reads a row of them, by position, into a line as made
// (an error text, or empty). Column kColumnasLinea on is the caller's.
QString columnasLinea();
QString productosLinea();
// `anterior`, the line read just before, lends its texts to this one where they repeat.
QString leeLinea(
    const platform::RowView &fila, LineaCierre &l, const LineaCierre *anterior = nullptr);
constexpr int kColumnasLinea = 54;
// What orders a document's lines apart from another series' of the same number, after
// Departamento, N_Tiquet and Albaran: alike on both engines, a Null series as none.
inline const QString kOrdenSerie = QStringLiteral("COALESCE(t.SerieTicket, '')");

// The lines of the filter, sorted by department, ticket, delivery note, series (kOrdenSerie)
// and line number, so that each numbered delivery note's and each ticket's lines come together.
// With `sinAlbaranes` delivery-note lines are read but not summed; with `conCoste` each line
// carries its product's unit cost.
platform::Result<std::vector<LineaCierre>> seleccionaLineas(
    platform::Db &db, const FiltroCierre &filtro, bool sinAlbaranes, bool conCoste = false);

} // namespace kuz::closing
