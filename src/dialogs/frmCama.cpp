/*
 * Lets the user pick a waiter from the staff of the sales department, asking for a password where
 * the person has one. cargaLista fills m_filas and the grid in the same order, so a grid row is an
 * index into m_filas. The choice goes to the sales screen through a callback and to any other
 * caller through its control. descarga ends each opening and marks the list to be read again at
 * the next activation.
 */
#include "dialogs/frmCama.h"

#include "common/EstadoVentas.h"
#include "data/lookups/Personal.h"
#include "dialogs/Avisos.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QStyle>

namespace kuz::dialogs {

using namespace platform;

frmCama::frmCama()
    : platform::Form(QStringLiteral("frmCama"))
{
    // Assigned by position: the four buttons share one type, so a wrong order here would compile
    // and only swap their work.
    std::tie(dxDBGrid1, bArribaM, bAbajoM, bAceptar, bCancelar, cPass)
        = montaSelector(this, QStringLiteral("Selección de camarero"),
            { QStringLiteral("Código"), QStringLiteral("Nombre") })
              .tupla();
    dxDBGrid1->setColumnWidth(0, twips(1100));

    connect(bAceptar, &platform::TouchButton::activated, this, &frmCama::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmCama::cancelar);
    connect(bArribaM, &platform::TouchButton::activated, this, &frmCama::arriba);
    connect(bAbajoM, &platform::TouchButton::activated, this, &frmCama::abajo);
    connect(dxDBGrid1, &PickerGrid::rowChosen, this, &frmCama::aceptar);

    centreOnScreen();
}

void frmCama::onLoad()
{
    // The list depends on the caller, which is set after the window is first referenced.
    m_cargaPendiente = true;
}

void frmCama::cargaLista()
{
    // Emptied before the query, so a failed read leaves an empty list instead of the staff of an
    // earlier department.
    m_filas.clear();
    // Every caller picks among the staff of the sales screen's department.
    bool ok = false;
    const int dpto = common::DptoVentas().trimmed().toInt(&ok);
    // A department text that is not a number is bound as NULL; the comparison with NULL matches no
    // row, so the list comes out empty without an error.
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Personal.IdCodPersonal, Personal.Nombre, Personal.Admin, "
                       "Personal.BloquearX, Personal.Mantenimiento, Personal.Lectura, "
                       "Personal.Anular, Departamentos.IdDepartamento "
                       "FROM Departamentos INNER JOIN Personal "
                       "ON Departamentos.IdDepartamento = Personal.IdCodDpto "
                       "WHERE Departamentos.IdDepartamento = ? ORDER BY Personal.IdCodPersonal"),
        { ok ? QVariant(dpto) : QVariant(QMetaType::fromType<int>()) });
    if (!filas.ok()) {
        qWarning("No se pudo leer la lista de camareros: %s", qPrintable(filas.error()));
        common::MuestraAviso(QStringLiteral("No se pudo leer la lista de camareros."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    } else {
        for (const QSqlRecord &r : filas.value())
            m_filas.push_back({ r.value(QStringLiteral("IdCodPersonal")).toInt(),
                r.value(QStringLiteral("Nombre")).toString() });
    }
    std::vector<QStringList> vista;
    for (const Fila &f : m_filas)
        vista.push_back({ QString::number(f.IdCodPersonal), f.Nombre });
    dxDBGrid1->setRows(vista);
}

void frmCama::onActivate()
{
    // Stands before the early returns so that it runs at each activation, the return from the
    // keypad included.
    common::PausaFocoVentas();
    if (m_cargaPendiente) {
        // Cleared before the read, because the failure notice can activate this window again and
        // would start another read.
        m_cargaPendiente = false;
        cargaLista();
    }
    // Back from the password keypad or a notice: the row chosen at OK stays.
    if (m_enAceptar)
        return;
    if (!dxDBGrid1->habilitaFlechas(bArribaM, bAbajoM))
        return;
    const QString actual = platform::controlValue(oControl).trimmed();
    if (actual.isEmpty())
        return;
    bool ok = false;
    const int codigo = actual.toInt(&ok);
    if (!ok) {
        // A text that is not a number matches nobody: the list is left without a current row, and
        // OK then closes without changing the caller's waiter.
        dxDBGrid1->moveEof();
        return;
    }
    dxDBGrid1->findFirst([&](int row) { return m_filas[size_t(row)].IdCodPersonal == codigo; });
}

void frmCama::arriba()
{
    dxDBGrid1->subeAlPrincipio();
}

void frmCama::abajo()
{
    dxDBGrid1->bajaUno();
}

void frmCama::aceptar()
{
    const int fila = dxDBGrid1->current();
    if (fila >= 0) {
        const int codigo = m_filas[size_t(fila)].IdCodPersonal;
        if (data::TieneClave(codigo)) {
            // Closing the keypad or the notice activates this window again; while the flag is set,
            // onActivate does not move the list back to the caller's present waiter.
            m_enAceptar = true;
            cPass->clear();
            PideClaveTeclado(this, cPass);
            const bool valida = data::CompruebaClave(codigo, cPass->text());
            // The typed password is wiped as soon as it has been compared, on a right and on a
            // wrong answer.
            cPass->clear();
            if (!valida)
                common::MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
                    QStringLiteral("Falso"));
            m_enAceptar = false;
            // The picker stays open: the waiter tries again or picks someone else.
            if (!valida)
                return;
        }
        const QString texto = QString::number(codigo);
        // The sales screen takes the code through its callback, and when none is set the choice
        // has no effect.
        if (callerName() == QLatin1String("fKUZ")) {
            if (common::estadoVentas().eligeCamarero)
                common::estadoVentas().eligeCamarero(texto);
        } else {
            platform::setControlValue(oControl, texto);
        }
    }
    // Comes after the writing because it clears oControl. With no current row it is reached
    // directly, and the caller's waiter stays as it was.
    descarga();
}

void frmCama::cancelar()
{
    descarga();
}

void frmCama::descarga()
{
    // The result is Rejected after OK as well, so it does not tell a choice from a cancel. The
    // rest drops what belonged to this opening, so that a later one starts with its own caller and
    // a fresh list.
    done(QDialog::Rejected);
    cPass->clear();
    frm = nullptr;
    oControl = nullptr;
    m_cargaPendiente = true;
}

} // namespace kuz::dialogs
