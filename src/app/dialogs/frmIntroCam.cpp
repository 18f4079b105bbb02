/*
 * Lets the user pick a person from the staff of the department on the sales screen, and hands code
 * and name back to the calling form. Activation loads the list once per opening, aceptar checks
 * the password if there is one, and every exit goes through descarga, which resets the form.
 * Callers must therefore set `frm` and `oControl` before each opening, and they find the choice in
 * their own controls because the dialog result is always Rejected.
 */
#include "app/dialogs/frmIntroCam.h"

#include "app/dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

#include <QApplication>

namespace kuz::app {

using namespace platform;

frmIntroCam::frmIntroCam() : Form(QStringLiteral("frmIntroCam"))
{
    std::tie(dxDBGrid1, bArribaM, bAbajoM, bAceptar, bCancelar, cPass)
        = montaSelector(this, QStringLiteral("Seleccione camarero"),
        { QStringLiteral("Código"), QStringLiteral("Nombre") }).tupla();
    dxDBGrid1->setColumnWidth(0, twips(1100));

    connect(bAceptar, &TouchButton::activated, this, &frmIntroCam::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmIntroCam::cancelar);
    connect(bArribaM, &TouchButton::activated, this, [this] { dxDBGrid1->subeUno(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { dxDBGrid1->bajaUno(); });
    connect(dxDBGrid1, &PickerGrid::rowChosen, this, &frmIntroCam::aceptar);

    centreOnScreen();
}

void frmIntroCam::cargaLista()
{
    m_filas.clear();
    // Always the department on the sales screen, whoever opens the picker.
    bool ok = false;
    // The department is read from the label's text. If that is not a whole number, no query is
    // made and the list stays empty without a notice.
    const int dpto = Forms::get<sales::fKUZ>()->cCodDpto->caption().trimmed().toInt(&ok);
    if (ok) {
        auto personas = data::PersonalDelDepartamento(dpto);
        if (!personas.ok()) {
            qWarning("No se pudo leer la lista de personal: %s", qPrintable(personas.error()));
            MuestraAviso(QStringLiteral("No se pudo leer la lista de personal."),
                QStringLiteral("Error"), QStringLiteral("Falso"));
        } else {
            m_filas = personas.value();
        }
    }
    std::vector<QStringList> vista;
    for (const data::PersonaArea &p : m_filas)
        vista.push_back({ QString::number(p.IdCodPersonal), p.Nombre });
    dxDBGrid1->setRows(vista);
}

void frmIntroCam::onActivate()
{
    // Done before the early return below, so the timer is also stopped on coming back from the
    // keypad.
    if (Forms::loaded<sales::fKUZ>())
        Forms::get<sales::fKUZ>()->Timer2->setEnabled(false);
    // Back from the password keypad or a notice: the row chosen at OK stays.
    if (m_enAceptar)
        return;
    if (!m_cargada) {
        // Set before the load, so that an activation caused by the error notice does not start
        // another one.
        m_cargada = true;
        cargaLista();
    }
    if (!dxDBGrid1->habilitaFlechas(bArribaM, bAbajoM))
        return;
    bool ok = false;
    const int codigo = controlValue(oControl).trimmed().toInt(&ok);
    if (ok)
        dxDBGrid1->findFirst(
            [&](int row) { return m_filas[size_t(row)].IdCodPersonal == codigo; });
}

void frmIntroCam::aceptar()
{
    const int fila = dxDBGrid1->current();
    if (fila < 0) {
        descarga();
        return;
    }
    // A copy and not a reference, so that code and name stay usable whatever happens to `m_filas`
    // while the keypad is open.
    const data::PersonaArea persona = m_filas[size_t(fila)];
    if (data::TieneClave(persona.IdCodPersonal)) {
        m_enAceptar = true;
        cPass->clear();
        PideClaveTeclado(this, cPass);
        const bool valida = data::CompruebaClave(persona.IdCodPersonal, cPass->text());
        cPass->clear();
        if (!valida)
            MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
                QStringLiteral("Falso"));
        // Lowered only after the error notice has closed, since that notice can activate this form
        // too.
        m_enAceptar = false;
        if (!valida) {
            descarga();
            return;
        }
    }
    // The name field is looked up by its object name. With no `frm`, or no such child in it, only
    // the code is written.
    QWidget *nombre
        = frm ? frm->findChild<QWidget *>(QStringLiteral("cCamareroNombre")) : nullptr;
    setControlValue(oControl, QString::number(persona.IdCodPersonal));
    if (nombre)
        setControlValue(nombre, persona.Nombre);
    descarga();
}

void frmIntroCam::cancelar()
{
    descarga();
}

// Whatever goes to the caller's controls must be written before this call, because it sets `frm`
// and `oControl` to null. Clearing `m_cargada` makes the next activation read the list for the
// department then on screen; until then filas() is empty.
void frmIntroCam::descarga()
{
    done(QDialog::Rejected);
    cPass->clear();
    frm = nullptr;
    oControl = nullptr;
    m_filas.clear();
    m_cargada = false;
}

} // namespace kuz::app
