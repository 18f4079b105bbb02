/*
 * Lists staff members in a grid and hands the chosen one to escribe, after a password check for
 * those who have a password. The derived picker supplies the people through leePersonal, and
 * cargaLista keeps them in m_filas in the same order as the grid's rows, so a grid row is an index
 * into m_filas. Both OK and cancel end in cierra, which derived pickers can replace.
 */
#include "dialogs/SelectorPersonal.h"

#include "dialogs/Avisos.h"

namespace kuz::dialogs {

using namespace platform;

SelectorPersonal::SelectorPersonal(const QString &nombre)
    : platform::Form(nombre)
{
    // Controls are assigned by position, and four of the six are buttons of one type: a swapped
    // pair would compile and only show as keys doing each other's work.
    std::tie(dxDBGrid1, bArribaM, bAbajoM, bAceptar, bCancelar, cPass)
        = montaSelector(this, QStringLiteral("Seleccione camarero"),
            { QStringLiteral("Código"), QStringLiteral("Nombre") })
              .tupla();
    dxDBGrid1->setColumnWidth(0, twips(1100));

    connect(bAceptar, &platform::TouchButton::activated, this, &SelectorPersonal::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &SelectorPersonal::cancelar);
    // Up goes to the top of the list, not one row up.
    connect(bArribaM, &platform::TouchButton::activated, this,
        [this] { dxDBGrid1->subeAlPrincipio(); });
    connect(bAbajoM, &platform::TouchButton::activated, this, [this] { dxDBGrid1->bajaUno(); });
    connect(dxDBGrid1, &PickerGrid::rowChosen, this, &SelectorPersonal::aceptar);

    centreOnScreen();
}

void SelectorPersonal::cargaLista()
{
    // Emptied before the read, so after a failure the vector and the grid are both empty and no
    // old row can be chosen.
    m_filas.clear();
    auto personas = leePersonal();
    if (!personas.ok()) {
        qWarning("No se pudo leer la lista de personal: %s", qPrintable(personas.error()));
        common::MuestraAviso(QStringLiteral("No se pudo leer la lista de personal."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    } else {
        m_filas = personas.value();
    }
    std::vector<QStringList> vista;
    for (const data::PersonaArea &p : m_filas)
        vista.push_back({ QString::number(p.IdCodPersonal), p.Nombre });
    dxDBGrid1->setRows(vista);
}

void SelectorPersonal::onActivate()
{
    // Back from the password keypad or a notice: the row chosen at OK stays.
    if (m_enAceptar)
        return;
    // The flag is set before the read because the failure notice can activate this window again,
    // which would otherwise start a second read.
    if (!m_cargada) {
        m_cargada = true;
        cargaLista();
    }
    if (!dxDBGrid1->habilitaFlechas(bArribaM, bAbajoM))
        return;
    bool ok = false;
    const int codigo = platform::controlValue(oControl).trimmed().toInt(&ok);
    // A code that is not in the list leaves no current row, so OK then closes without writing; a
    // text that is not a number leaves the row as it was.
    if (ok)
        dxDBGrid1->findFirst([&](int row) { return m_filas[size_t(row)].IdCodPersonal == codigo; });
}

void SelectorPersonal::aceptar()
{
    const int fila = dxDBGrid1->current();
    if (fila < 0) {
        cierra();
        return;
    }
    const data::PersonaArea persona = m_filas[size_t(fila)];
    if (data::TieneClave(persona.IdCodPersonal)) {
        m_enAceptar = true;
        cPass->clear();
        PideClaveTeclado(this, cPass);
        const bool valida = data::CompruebaClave(persona.IdCodPersonal, cPass->text());
        cPass->clear();
        if (!valida)
            common::MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
                QStringLiteral("Falso"));
        m_enAceptar = false;
        // The picker stays open: the person tries again or picks someone else.
        if (!valida)
            return;
    }
    escribe(persona);
    cierra();
}

void SelectorPersonal::cancelar()
{
    cierra();
}

void SelectorPersonal::escribe(const data::PersonaArea &persona)
{
    platform::setControlValue(oControl, QString::number(persona.IdCodPersonal));
}

void SelectorPersonal::cierra()
{
    // The result is Rejected after a right choice too, so a caller learns of the choice from its
    // control and not from the dialog's result.
    done(QDialog::Rejected);
}

} // namespace kuz::dialogs
