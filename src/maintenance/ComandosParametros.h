#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The maintenance commands of the parameters dialog, as plain functions over what its boxes
// hold. Each tells the user through the program's notice door (and the system's message box
// where the command ends with one), so the dialog only passes its texts and reacts to the answer.
namespace kuz::maintenance {

// Price increase: raises by `porcentaje` (a decimal comma, a minus sign) the price column of the
// first tariff of department `codDpto` (Precio, or Precio1..Precio8 by its ProdPrecio1) in every
// article, in one transaction; ends with "Actualización Terminada!.". True when written; a
// missing department or number is refused with a notice and nothing is written.
bool IncrementaPrecios(const QString &codDpto, const QString &porcentaje);

// The name a department code label shows beside it ("No existen Departamentos" for an unknown
// code); nullopt when nothing is to change (no departments at all, or the read failed).
std::optional<QString> NombreDepartamento(const QString &codigo);

// Tariff copy: every serving price of department `codOrigen` replaces those of `codDestino`, in
// one transaction. True when copied; missing codes are refused with a notice, and a copy of a
// department onto itself changes nothing.
bool CopiaTarifas(const QString &codOrigen, const QString &codDestino);

// Product update from the workbook at `ruta` (.xlsx or .xls): rewrites description, prices, cost
// price and type of the articles its rows name, logging each row in "actualizacion.log" in the
// program folder. `progreso` gets (value, maximum) as the rows go. True when the run reached the
// end ("Proceso Terminado"); a run ended by an error shows it and gives false.
bool ActualizaProductosExcel(
    const QString &ruta, const std::function<void(int valor, int maximo)> &progreso = {});

// The terminal identifiers that have parameter rows, as the database returns them.
QStringList CargaListaTerminales();
// Deletes the parameter set of terminal `idKuz`, with no question; true when deleted.
bool BorraParametrosTerminal(const QString &idKuz);
// Copies the parameter set of terminal `origen` to the new identifier `nuevo`, after the
// question "Copiar IDKUZ". True when copied (the dialog then hides its panel); an empty new
// identifier, or one that already has rows, is refused with a notice.
bool CopiaParametrosTerminal(const QString &origen, const QString &nuevo);

// Sends every device record of the devices file to the remote-support service, into the group
// of the parameter GrupoDispositivos; ends with "Traspaso devices finalizado!", naming the devices
// the service refused or did not answer for. True when every device was taken.
bool TraspasoDispositivos();

} // namespace kuz::maintenance
