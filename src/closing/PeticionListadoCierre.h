#pragma once

#include "printing/EnvioImpresora.h"

#include <QDate>
#include <QString>

#include <optional>

// What a listing of past closings is asked to do, built once when its form accepts: the pass and
// the listings read this value, never the form's controls.
namespace kuz::closing {

struct PeticionListadoCierre
{
    QDate desde, hasta; // both ends included
    bool porFechaCargo = false; // "Cierre x Fecha de Cargo": by Fecha, not FechaHotel
    std::optional<int> departamento; // none: "Todos"
    int terminalDpto = 0; // the terminal's department, for the right when all are listed
    // lCierrexIDKUZ on; with "Código Kuz" ticked only this terminal's lines, by its IDKuz key
    // as read when the listing was asked.
    bool modoTerminal = false;
    bool porTerminal = false;
    QString idKuz;
    bool sinAlbaran = false; // "No incluir Albaran"
    bool sinIva = false; // "Sin Iva"
    bool sinTips = false; // "No incluir Propinas"
    QString destino = printing::kPorPantalla; // cImp
    bool esPredeterminada = false; // EsPredeterminada
    QString camarero; // the waiter's code as cCamarero shows it

    // The department the waiter's right is asked for: the chosen one, else the terminal's.
    int dptoPermiso() const { return departamento ? *departamento : terminalDpto; }
};

} // namespace kuz::closing
