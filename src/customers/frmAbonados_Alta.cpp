// The subscriber dialog's modes: a new subscriber, the correction of the current one, and the
// two accept keys (the charging window's chooses the subscriber of the charge).
#include "charging/Abonados.h"
#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "customers/HojaProteccionDatos.h"
#include "customers/frmAbonados.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QMessageBox>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Consulta de Abonados");

// Parses a 64-bit whole number, ignoring spaces at both ends: " 12 " gives 12, while "12a" and an
// empty text are refused. `queEs` opens the message, so it must read as the subject of the
// sentence.
Result<qint64> entero(const QString &texto, const QString &queEs)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return Result<qint64>::failure(queEs + QStringLiteral(" debe ser un número entero"));
    return n;
}

// A subscriber number: a whole number of 32 bits, as every other table keeps it.
Result<int> idAbonado(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return Result<int>::failure(
            QStringLiteral("El número de abonado debe ser un número entero"));
    return n;
}

} // namespace

Result<qint64> SiguienteIdAbonado(Db &db)
{
    // MAX over an empty table still returns one row, holding NULL, so the null test below tells
    // "no subscribers" apart from a failed read.
    auto v = db.scalar(QStringLiteral("SELECT MAX(IdAbonado) FROM Abonados"));
    if (!v.ok())
        return Result<qint64>::failureOf(v);
    // With 41 as the highest number the proposal is 42, and gaps lower down are not reused.
    // Nothing reserves the number: two terminals may be offered the same one, and the second
    // insert then fails in GrabaAltaAbonado.
    return v->isNull() ? 1 : v->toLongLong() + 1;
}

Status GrabaAltaAbonado(Db &db, const AltaAbonado &a)
{
    // Both texts are parsed before the transaction opens, so a refusal here has nothing to undo.
    const auto id = idAbonado(a.idAbonado);
    if (!id.ok())
        return Status::failureOf(id);
    const auto oferta = entero(a.codOferta, QStringLiteral("El código de oferta"));
    if (!oferta.ok())
        return Status::failureOf(oferta);
    // Both rows or neither: a subscriber without its offer row would never be listed, and its
    // number could not be registered again.
    Transaction tx(db);
    if (!tx.active())
        return Status::failure(tx.error());
    // addMonths keeps to the end of a shorter month: a subscriber registered on 30 November
    // expires on the last day of February.
    auto r = db.exec(QStringLiteral("INSERT INTO Abonados (IdAbonado, DNI, Nombre, Apellidos, "
                                    "Email, Telf, FNacimiento, FechaCaducidad) VALUES (?, ?, ?, "
                                    "?, ?, ?, ?, ?)"),
        { *id, a.dni, a.nombre, a.apellidos, a.email, a.movil, a.nacimiento,
            Clock::today().addMonths(3) });
    if (!r.ok()) {
        // Rolled back before the lookup below, because some databases refuse further statements in
        // a transaction once one has failed.
        tx.rollback();
        // This lookup only chooses the wording. If it finds no row, or fails itself, the error of
        // the insert is returned as it came.
        auto existe
            = db.scalar(QStringLiteral("SELECT 1 FROM Abonados WHERE IdAbonado = ?"), { *id });
        if (existe.ok() && !existe->isNull())
            return Status::failure(QStringLiteral("Ya existe un abonado con el número ")
                + QString::number(*id) + QStringLiteral(": ") + common::TextoFallo(r.error()));
        return Status::failureOf(r);
    }
    auto o = db.exec(QStringLiteral("INSERT INTO TiposOferta_Abonados (FK_IDABONADO, FK_IDOFERTA) "
                                    "VALUES (?, ?)"),
        { *id, *oferta });
    // Returning without a commit is what drops the subscriber row inserted just above; only the
    // last line of the function makes both rows stay.
    if (!o.ok())
        return Status::failureOf(o);
    return tx.commit();
}

Status GrabaEdicionAbonado(Db &db, const QString &id, const QString &nombre,
    const QString &apellidos, const QString &movil, const QDate &nacimiento)
{
    // The number is bound as an int, so a text that is not one stops here and the UPDATE is not
    // run.
    const auto n = idAbonado(id);
    if (!n.ok())
        return Status::failureOf(n);
    auto r = db.exec(QStringLiteral("UPDATE Abonados SET Nombre = ?, Apellidos = ?, Telf = ?, "
                                    "FNacimiento = ? WHERE IdAbonado = ?"),
        { nombre, apellidos, movil, nacimiento, *n });
    return r.ok() ? Status() : Status::failureOf(r);
}

void frmAbonados::b_Alta_Click(bool pulsado)
{
    if (pulsado)
        PreparaNuevoAbonado();
    // The list covers the entry frame, so hiding it is what brings the boxes into view. Releasing
    // the key shows the list again without clearing what was typed.
    dxDBGrid1->setVisible(!pulsado);
}

void frmAbonados::PreparaNuevoAbonado()
{
    // The 0 holds the place until the next number is read. If that read fails it stays in the box,
    // and the offers are not reloaded either.
    txtIdAbonado->setText(QStringLiteral("0"));
    for (TextField *c : { txtNombre, txtApellidos, txtmovil, txtemail, txtDni })
        c->clear();
    txtFechaNac->setDate(Clock::today());
    const auto siguiente = SiguienteIdAbonado(terminal::ConexionBD());
    if (!siguiente.ok()) {
        muestraError(siguiente.error());
        return;
    }
    txtIdAbonado->setText(QString::number(*siguiente));
    // The offer shown stays proposed: the list is filled again under it.
    const QString propuesta = ComboOfertas->currentText();
    // Emptying and refilling the combo changes its text, which is why the proposed offer was
    // copied first and is put back after the fill. An offer 3 described as "Joven" is listed as
    // "3-Joven".
    ComboOfertas->clear();
    const Status st = terminal::ConexionBD().visit(
        QStringLiteral("SELECT IDOFERTA, DESCRIPCION FROM TiposOfertas ORDER BY IDOFERTA"), {},
        [this](const RowView &r) {
            ComboOfertas->addItem(r.value(0).toString() + u'-' + r.value(1).toString());
            return true;
        });
    // Restored before the status is looked at, so the proposed offer is still shown when the
    // offers could not be read.
    ComboOfertas->setEditText(propuesta);
    if (!st.ok())
        muestraError(st.error());
}

void frmAbonados::b_Editar_Click(bool pulsado)
{
    if (!pulsado) {
        // Releasing the key abandons the correction: the guard goes back to view mode and the
        // boxes are not written.
        m_guarda->ponModo(maintenance::ModoMantenimiento::Consulta);
        dxDBGrid1->show();
        return;
    }
    // The subscriber as stored now, not as the list read it.
    if (Data1->currentRow() >= 0)
        m_guarda->ponModo(maintenance::ModoMantenimiento::Modificacion);
    const RecordSet &r = *Data1;
    // The row is tested here, after ponModo, so a list left without a current row by that call
    // ends the same way as one that had none.
    if (r.currentRow() < 0) {
        // Nobody to correct: the key comes up again and the list stays.
        const QSignalBlocker sin(b_Editar);
        b_Editar->setValue(false);
        return;
    }
    dxDBGrid1->hide();
    auto texto = [&r](const char *campo) {
        const QVariant v = r.value(QString::fromLatin1(campo));
        return v.isNull() ? QString() : v.toString();
    };
    txtIdAbonado->setText(texto("IdAbonado"));
    txtNombre->setText(texto("Nombre"));
    txtApellidos->setText(texto("Apellidos"));
    txtemail->setText(texto("Email"));
    txtmovil->setText(texto("Telf"));
    if (const QVariant n = r.value(QStringLiteral("FNacimiento")); !n.isNull())
        txtFechaNac->setDate(Db::toDate(n));
    txtCodOferta->setText(texto("FK_IDOFERTA"));
    // Called last, when the boxes already hold the stored values, so that the change starts from
    // them and not from what the boxes showed before.
    m_guarda->empiezaCambio();
}

// True means that the caller may leave the new mode, not that a row was written: an empty number
// returns true as well. On false both callers return with the key still down and the typed data in
// place.
bool frmAbonados::guardaAlta()
{
    if (txtIdAbonado->text().isEmpty())
        return true; // nothing to write
    AltaAbonado a;
    a.idAbonado = txtIdAbonado->text();
    a.dni = txtDni->text();
    a.nombre = txtNombre->text();
    a.apellidos = txtApellidos->text();
    a.email = txtemail->text();
    a.movil = txtmovil->text();
    a.nacimiento = txtFechaNac->date();
    a.codOferta = txtCodOferta->text();
    if (const Status st = GrabaAltaAbonado(terminal::ConexionBD(), a); !st.ok()) {
        muestraError(st.error());
        return false;
    }
    return true;
}

bool frmAbonados::guardaEdicion()
{
    dxDBGrid1->hide();
    // The result has two levels. An empty one means that the guard did not complete the save, and
    // false is returned without a message from here. Otherwise it holds the status of the UPDATE,
    // whose failure is told below.
    const auto guardado = m_guarda->guardaCambio([this] {
        return GrabaEdicionAbonado(terminal::ConexionBD(), txtIdAbonado->text(), txtNombre->text(),
            txtApellidos->text(), txtmovil->text(), txtFechaNac->date());
    });
    if (!guardado)
        return false;
    if (!guardado->ok()) {
        muestraError(guardado->error());
        return false;
    }
    b_Editar->setValue(false);
    dxDBGrid1->show();
    // The correction is already stored at this point, so a failed reread is told but does not turn
    // the result into false.
    if (const Status st = refresca(); !st.ok())
        muestraError(st.error());
    return true;
}

void frmAbonados::bAceptar_Click()
{
    if (b_Alta->value()) {
        if (!guardaAlta())
            return;
        b_Alta->setValue(false);
        dxDBGrid1->show();
    } else if (b_Editar->value()) {
        // The result is not needed: a failure leaves the edit mode as it is, and a success has
        // already shown and reread the list.
        guardaEdicion();
        return;
    }
    if (const Status st = refresca(); !st.ok())
        muestraError(st.error());
}

// Saving and choosing take separate presses: with either mode key down, this press only saves and
// the dialog stays open. With both up, it hands over the subscriber and closes.
void frmAbonados::bAceptar2_Click()
{
    if (b_Alta->value()) {
        if (!guardaAlta())
            return;
        txtAbonado->setText(txtIdAbonado->text());
        b_Alta->setValue(false);
        dxDBGrid1->show();
        if (Modal::msgBox(
                QStringLiteral("¿Desea imprimir la hoja de registro(Protección de datos)?"),
                kTitulo, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        HojaProteccionDatos h;
        h.dni = txtDni->text();
        h.nombre = txtNombre->text();
        h.apellidos = txtApellidos->text();
        h.email = txtemail->text();
        h.movil = txtmovil->text();
        h.nacimiento = txtFechaNac->date();
        // The sales settings come first as defaults. When the dialog was opened from the charging
        // window, the block below replaces the department with the one of that charge and adds its
        // printing options.
        h.departamento = common::DptoVentas().trimmed().toInt();
        h.segundaImpresoraVentas = common::SegundaImpresoraVentas();
        if (auto *cobro = qobject_cast<charging::frmCob2 *>(frm.data())) {
            h.departamento = cobro->contexto.departamento;
            h.segundaImpresoraCobro = cobro->desglose.bImpre2;
            h.sinImpresion = cobro->entrada.sinImpresion;
        }
        if (const Status st = ImprimeHojaProteccionDatos(h); !st.ok())
            muestraError(st.error());
        return;
    }
    if (b_Editar->value()) {
        guardaEdicion();
        return;
    }
    if (Data1->currentRow() < 0) {
        muestraError(QStringLiteral("No hay ningún abonado elegido"));
        return;
    }
    const qint64 actual = Data1->value(QStringLiteral("IdAbonado")).toLongLong();
    const QString elegido
        = txtAbonado->text().isEmpty() ? QString::number(actual) : txtAbonado->text();
    // The cast gives null for any other opener, and the steps that belong to a charge are then
    // skipped.
    auto *cobro = qobject_cast<charging::frmCob2 *>(frm.data());
    setControlValue(oControl, elegido);
    if (cobro)
        cobro->TarjAbonado->setText(elegido);
    listaNumero(actual);
    if (cobro) {
        // accept() is reached only once the balance has been applied; a failure is told and leaves
        // the dialog open.
        if (const Status st = charging::AplicaSaldoAbonado(cobro->desglose, int(actual));
            !st.ok()) {
            muestraError(st.error());
            return;
        }
    }
    accept();
}

} // namespace kuz::customers
