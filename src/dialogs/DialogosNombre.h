#pragma once

#include "platform/forms/Form.h"

#include <QString>

#include <functional>
#include <memory>

// Dialogs of other areas opened by name (frmCli, frmInvi2, frmConsulta, frmDto...): the area
// that builds one installs its maker, so a window of a lower area can open it; without a maker
// the option says it is not available.
namespace kuz::dialogs {

using FabricaDialogo = std::function<std::unique_ptr<platform::Form>()>;

// Installs the maker of dialog `nombre`; an empty maker takes it away.
void RegistraDialogo(const QString &nombre, FabricaDialogo fabrica);

// Dialog `nombre` shown modally over `frm` with `destino` as its target, after `prepara`; false,
// after the "not available" notice, when no maker is installed.
bool AbreDialogo(const QString &nombre, platform::Form *frm, QWidget *destino,
    const std::function<void(platform::Form &)> &prepara = {});

// Dialog `nombre` shown without waiting for it, its caller `frm`: it stays open after its caller
// has closed and goes when it closes itself; false, after the "not available" notice, when no
// maker is installed.
bool MuestraDialogo(const QString &nombre, platform::Form *frm);

} // namespace kuz::dialogs
