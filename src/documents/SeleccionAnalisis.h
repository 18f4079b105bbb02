#pragma once

#include "data/tira/ClaveDocumento.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kuz::documents {

// What the history window's controls held at one click. Commands read this copy, never the
// controls; what they write back comes in a CambiosAnalisis, which the window applies.
struct SeleccionAnalisis
{
    QDate cFecha; // first hotel date, included
    QDate cFechaFin; // last hotel date, included
    QString cCodDpto; // the department's code as text; empty: every department
    QString cDpto = QStringLiteral("Todos");
    QString CmbTipo = QStringLiteral("Tickets"); // "Tickets", "Albaranes", "Invitaciones", any text
    bool cDetalle = false;
    bool cAlbaran = false; // "Tipos de Pago"
    QString RTiquet;
    QString cImp; // "<< Por Pantalla >>", "<< Excel >>", "device;port", or empty
    std::optional<data::ClaveDocumento> filaActual; // the focused grid row's document

    // The window as it opens: yesterday to yesterday, every department, "Tickets".
    static SeleccionAnalisis alAbrir(const QDate &hoy);

    // cCodDpto as a department number; nothing for "every department". A text that is no
    // number matches no department (-1), so it never widens the selection.
    std::optional<int> departamento() const;
    bool esTickets() const { return CmbTipo == QLatin1String("Tickets"); }
    bool esAlbaranes() const { return CmbTipo == QLatin1String("Albaranes"); }
};

// The controls a command changed; an empty member leaves its control as it is.
struct CambiosAnalisis
{
    std::optional<QString> cCodDpto;
    std::optional<QString> RTiquet;
    std::optional<QString> CmbTipo;
};

} // namespace kuz::documents
