#include "sales/dialogs/frmGrupos.h"

#include "common/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/panel/GuardaCombos.h"
#include "terminal/Globals.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

frmGrupos::frmGrupos()
    : Form(QStringLiteral("frmGrupos"))
{
    setWindowTitle(QStringLiteral("Crear Grupo Menú"));
    setSizeTwips(6960, 4800);
    placeTwips(etiqueta("Label1", QStringLiteral("Nombre GRUPO:"), this), 120, 240, 1920, 420);
    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 2100, 180, 3600, 480);
    cDescripción->installEventFilter(this);
    bTeclado = new TouchButton(QStringLiteral("bTeclado"), QStringLiteral("Teclado"), this);
    placeTwips(bTeclado, 5820, 120, 1020, 600);
    placeTwips(
        etiqueta("Label2", QStringLiteral("Orden Platos en Cocina"), this), 120, 960, 3000, 420);
    txtMaxPlatos = new TextField(QStringLiteral("txtMaxPlatos"), this);
    txtMaxPlatos->setText(QStringLiteral("0"));
    placeTwips(txtMaxPlatos, 3180, 900, 1200, 480);
    txtMaxPlatos->installEventFilter(this);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 120, 1680, 6720, 1800);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fAcciones);
    placeTwips(bAceptar, 1080, 360, 2040, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fAcciones);
    placeTwips(bCancelar, 3600, 360, 2040, 1200);
    resize(width(), fAcciones->geometry().bottom() + twips(120));

    connect(bTeclado, &TouchButton::activated, this, &frmGrupos::abreTeclado);
    connect(bAceptar, &TouchButton::activated, this, &frmGrupos::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmGrupos::reject);
    m_guarda = new maintenance::VentanaMantenimiento(this, nullptr);
    m_guarda->vigilaCambios(QStringLiteral("Config_Menus"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"), QStringLiteral("Orden") },
        [this] { return m_fila; },
        { maintenance::VentanaMantenimiento::campo(
            cDescripción, QStringLiteral("Grupo"), QStringLiteral("Nombre GRUPO")) });
    centreOnScreen();
}

int frmGrupos::grupo() const
{
    return terminal::nPaginaBotones < 0 ? 0 : terminal::nPaginaBotones;
}

void frmGrupos::onLoad()
{
    nOrdenPlatoGrupo = 0;
    m_fila = QSqlRecord();
    if (!lEditGrupo)
        return;
    // A rename starts from the name as it is stored now, not as the tab was painted.
    const auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT IdCategoria, IdProducto, Orden, Grupo FROM Config_Menus WHERE "
                       "IdCategoria = ? AND IdProducto = ? AND Orden = ?"),
        { idCategoria, idProducto, grupo() });
    if (!fila.ok() || !fila->has_value())
        return;
    m_fila = **fila;
    cDescripción->setText(m_fila.value(QStringLiteral("Grupo")).toString());
    m_guarda->empiezaCambio();
}

bool frmGrupos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cDescripción) {
            abreTeclado();
            return true;
        }
        if (watched == txtMaxPlatos) {
            Forms::llamaModal<dialogs::frmNum>(this, txtMaxPlatos);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmGrupos::abreTeclado()
{
    Forms::llamaModal<dialogs::frmTeclado>(this, cDescripción);
}

void frmGrupos::bAceptar_Click()
{
    const QString titulo = windowTitle();
    const auto orden = panel::EnteroCombo(txtMaxPlatos->text());
    if (!orden) {
        common::MuestraAviso(QStringLiteral("El orden de platos en cocina debe ser un número "
                                            "entero."),
            titulo, QStringLiteral("Falso"));
        return;
    }
    const QString nombre = cDescripción->text();
    Db &db = terminal::ConexionBD();
    if (lEditGrupo) {
        const auto guardado = m_guarda->guardaCambio(
            [&] { return panel::RenombraGrupoMenu(db, idCategoria, idProducto, grupo(), nombre); });
        if (!guardado)
            return;
        if (!guardado->ok()) {
            common::MuestraFallo(QString(), guardado->error(), titulo);
            return;
        }
        setControlValue(oControl, nombre);
    } else {
        const auto grupo = panel::CreaGrupoMenu(db, idCategoria, idProducto, nombre, *orden);
        if (!grupo.ok()) {
            common::MuestraFallo(QString(), grupo.error(), titulo);
            reject();
            return;
        }
        terminal::nPaginaBotones = *grupo;
        nOrdenPlatoGrupo = *orden;
    }
    accept();
}

} // namespace kuz::sales
