#include "maintenance/frmPara2.h"

#include "hotel/CargosPendientes.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QPalette>

namespace kuz::maintenance {

using namespace platform;

frmPara2::frmPara2()
    : Form(QStringLiteral("frmPara2"))
{
    setWindowTitle(QStringLiteral("Parámetros"));
    setSizeTwips(9600, 7200);

    auto etiqueta = [this](const QString &name, int left, int top, int width) {
        auto *l = new Label(name, this);
        placeTwips(l, left, top, width, 375);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    cCodDpto = etiqueta(QStringLiteral("cCodDpto"), 240, 240, 900);
    cDpto = etiqueta(QStringLiteral("cDpto"), 1200, 240, 4200);
    cDpto->setCaption(QStringLiteral("Todos"));
    cCodDpto2 = etiqueta(QStringLiteral("cCodDpto2"), 240, 720, 900);
    cNomDpto2 = etiqueta(QStringLiteral("cNomDpto2"), 1200, 720, 4200);
    cCodDpto1 = etiqueta(QStringLiteral("cCodDpto1"), 240, 1200, 900);
    cNomDpto = etiqueta(QStringLiteral("cNomDpto"), 1200, 1200, 4200);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 7800, 6240, 1560, 720);
    connect(bAceptar, &TouchButton::activated, this, &QDialog::accept);

    lbActivadoModoOffline = new Label(QStringLiteral("lbActivadoModoOffline"), this);
    placeTwips(lbActivadoModoOffline, 240, 1920, 720, 720);
    lbActivadoModoOffline->setFrameShape(QFrame::Panel);
    lbActivadoModoOffline->setFrameShadow(QFrame::Sunken);
    lbActivadoModoOffline->setAutoFillBackground(true);
    Command24 = new TouchButton(QStringLiteral("Command24"), QString(), this);
    placeTwips(Command24, 1080, 1920, 8280, 720);
    connect(Command24, &TouchButton::activated, this, [this] { Command24_Click(); });
    cActivoFrontSQL
        = new QCheckBox(QStringLiteral("Activar Conexión Front Office SQL(Blanco)"), this);
    cActivoFrontSQL->setObjectName(QStringLiteral("cActivoFrontSQL"));
    placeTwips(cActivoFrontSQL, 240, 2760, 5160, 375);
    cActivoFrontSQL->setChecked(terminal::lActivaConexionFrontSQL);
    pintaModoOffline(0);
}

QColor frmPara2::colorIndicador() const
{
    return lbActivadoModoOffline->palette().color(QPalette::Window);
}

void frmPara2::onActivate()
{
    auto pendientes = hotel::CuentaCargosPendientes(terminal::ConexionBD());
    pintaModoOffline(terminal::Param.lActivaModoOffline == 0 && pendientes.ok() ? *pendientes : 0);
}

void frmPara2::pintaModoOffline(int pendientes)
{
    const bool activo = terminal::Param.lActivaModoOffline != 0;
    QPalette p = lbActivadoModoOffline->palette();
    p.setColor(QPalette::Window, activo ? kAmarillo : kRojo);
    lbActivadoModoOffline->setPalette(p);
    QString texto = activo
        ? QStringLiteral("DESACTIVAR MODO OFFLINE (carga de todos los tickets al blanco)")
        : QStringLiteral("ACTIVAR MODO OFFLINE");
    if (!activo && pendientes > 0)
        texto += QStringLiteral("\n(%1 cargos pendientes)").arg(pendientes);
    Command24->setText(texto);
}

void frmPara2::Command24_Click()
{
    const hotel::EstadoOffline e = hotel::ConmutaModoOffline(colorIndicador() == kRojo);
    cActivoFrontSQL->setChecked(e.conexionSQL);
    pintaModoOffline(e.pendientes);
}

void frmPara2::muestraModal()
{
    Forms::runOnce<frmPara2>();
}

} // namespace kuz::maintenance
