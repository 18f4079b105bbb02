#include "dialogs/frmIntroCam.h"

#include "common/EstadoVentas.h"

namespace kuz::app {

using namespace platform;

frmIntroCam::frmIntroCam()
    : SelectorPersonal(QStringLiteral("frmIntroCam"))
{ }

Result<std::vector<data::PersonaArea>> frmIntroCam::leePersonal()
{
    // Always the department on the sales screen, whoever opens the picker.
    bool ok = false;
    const int dpto = DptoVentas().trimmed().toInt(&ok);
    if (!ok)
        return std::vector<data::PersonaArea> {};
    return data::PersonalDelDepartamento(dpto);
}

void frmIntroCam::onActivate()
{
    PausaFocoVentas();
    SelectorPersonal::onActivate();
}

void frmIntroCam::escribe(const data::PersonaArea &persona)
{
    QWidget *nombre = frm ? frm->findChild<QWidget *>(QStringLiteral("cCamareroNombre")) : nullptr;
    SelectorPersonal::escribe(persona);
    if (nombre)
        setControlValue(nombre, persona.Nombre);
}

void frmIntroCam::cierra()
{
    SelectorPersonal::cierra();
    cPass->clear();
    frm = nullptr;
    oControl = nullptr;
    m_filas.clear();
    m_cargada = false;
}

} // namespace kuz::app
