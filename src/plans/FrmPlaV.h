#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace kuz::plans {

// Who opens the live floor plan as its table picker ("fKUZ", "frmTrasp", "frmTrp").
enum class LlamadorPlano { Ventas, Traspaso, TraspasoPlatos };

struct MesaElegida
{
    QString mesa;
    int departamento = 0;
};

// Opens the live view modally as the table picker of `llamador` and gives the pick; nullopt
// when it was closed without one. For the transfer windows `mesa` is already the sub-table code
// when the very table being transferred (the sales screen's table) was picked, and
// `departamento` is the view's department.
std::optional<MesaElegida> EligeMesaEnPlano(QWidget *parent, LlamadorPlano llamador);

} // namespace kuz::plans
