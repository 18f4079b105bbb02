#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QFrame>
#include <QRect>
#include <QString>

namespace kuz::maintenance {

// The list side of a grid-and-card window: the frame cGrid at `marco` (twips) holding the grid
// dxDBGrid1 at `rejilla` (twips, inside the frame) over a record set of the connection.
struct ListaMantenimiento
{
    QFrame *cGrid;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
};
ListaMantenimiento creaListaMantenimiento(
    platform::Form &ventana, const QRect &marco, const QRect &rejilla);

// The card cFicha at `marco` (twips) with its mode label cModo across the top.
struct FichaMantenimiento
{
    QFrame *cFicha;
    platform::Label *cModo;
};
FichaMantenimiento creaFichaMantenimiento(platform::Form &ventana, const QRect &marco);

} // namespace kuz::maintenance
