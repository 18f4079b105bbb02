/*
 * Lets the user pick a person from the staff admitted by the area in cOrigenLlamada, and writes
 * the code into the caller's control. The first activation loads the list, and aceptar asks for a
 * password when the person has one before it writes anything. Every way out ends in Rejected, so
 * the choice shows only in oControl and not in the dialog result.
 */
#include "app/dialogs/frmCam2.h"

#include "app/dialogs/Avisos.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QStyle>

namespace kuz::app {

using namespace platform;

frmCam2::frmCam2() : Form(QStringLiteral("frmCam2"))
{
    // The order of the tie must follow that of tupla(). The four buttons share one type, so
    // swapping two of them would still compile.
    std::tie(dxDBGrid1, bArribaM, bAbajoM, bAceptar, bCancelar, cPass)
        = montaSelector(this, QStringLiteral("Seleccione camarero"),
        { QStringLiteral("Código"), QStringLiteral("Nombre") }).tupla();
    dxDBGrid1->setColumnWidth(0, twips(1100));

    connect(bAceptar, &TouchButton::activated, this, &frmCam2::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmCam2::cancelar);
    connect(bArribaM, &TouchButton::activated, this, [this] {
        if (dxDBGrid1->isEmptyList())
            return;
        if (dxDBGrid1->bof())
            QApplication::beep();
        else
            dxDBGrid1->subeUno();
    });
    connect(bAbajoM, &TouchButton::activated, this, [this] { dxDBGrid1->bajaUno(); });
    connect(dxDBGrid1, &PickerGrid::rowChosen, this, &frmCam2::aceptar);

    centreOnScreen();
}

void frmCam2::cargaLista()
{
    // Emptied first, so that a failed read shows an empty list and not older rows.
    m_filas.clear();
    auto personas = data::PersonalDelArea(cOrigenLlamada);
    if (!personas.ok()) {
        qWarning("No se pudo leer la lista de personal: %s", qPrintable(personas.error()));
        MuestraAviso(QStringLiteral("No se pudo leer la lista de personal."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    } else {
        m_filas = personas.value();
    }
    // The statistics area is asked once: the next prompt starts without it.
    if (cOrigenLlamada == QLatin1String("Estadistica"))
        cOrigenLlamada.clear();
    // The grid rows are built in the order of `m_filas`, because a grid row number is used
    // directly as an index into it.
    std::vector<QStringList> vista;
    for (const data::PersonaArea &p : m_filas)
        vista.push_back({ QString::number(p.IdCodPersonal), p.Nombre });
    dxDBGrid1->setRows(vista);
}

void frmCam2::onActivate()
{
    // Back from the password keypad or a notice: the row chosen at OK stays.
    if (m_enAceptar)
        return;
    if (!m_cargada) {
        // Set before loading, because the notice of a failed read can activate this form again on
        // closing, and the list would then be read a second time.
        m_cargada = true;
        cargaLista();
    }
    if (!dxDBGrid1->habilitaFlechas(bArribaM, bAbajoM))
        return;
    bool ok = false;
    // A caller's control holding " 12 " preselects the person with code 12; text that is not a
    // number leaves the selection alone.
    const int codigo = controlValue(oControl).trimmed().toInt(&ok);
    if (ok)
        dxDBGrid1->findFirst(
            [&](int row) { return m_filas[size_t(row)].IdCodPersonal == codigo; });
}

void frmCam2::aceptar()
{
    const int fila = dxDBGrid1->current();
    if (fila < 0) {
        cierra();
        return;
    }
    const int codigo = m_filas[size_t(fila)].IdCodPersonal;
    if (data::TieneClave(codigo)) {
        m_enAceptar = true;
        // Clearing the field before and after the check means that only what was typed in this
        // opening is compared, and that no password stays in the form.
        cPass->clear();
        PideClaveTeclado(this, cPass);
        const bool valida = data::CompruebaClave(codigo, cPass->text());
        cPass->clear();
        if (!valida)
            MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
                QStringLiteral("Falso"));
        m_enAceptar = false;
        // There is no second try: a wrong password closes the picker and leaves the caller's
        // control as it was.
        if (!valida) {
            cierra();
            return;
        }
    }
    setControlValue(oControl, QString::number(codigo));
    cierra();
}

void frmCam2::cancelar()
{
    cierra();
}

void frmCam2::cierra()
{
    done(QDialog::Rejected);
}

} // namespace kuz::app
