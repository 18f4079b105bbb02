/*
 * Lets the user browse, add, change and delete the card numbers of one waiter in one department.
 * The waiter and department are not stored here: camarero() and departamento() read them from the
 * calling window, so the query and each save follow what that window shows at the time. Data1
 * feeds the grid and, through rowMoved, muestraFila() fills the card. A VentanaMantenimiento holds
 * the browse and edit modes and their flags; the add and change keys start an edit,
 * bAceptar_Click() writes it and reads the list again, and bCancelar_Click() ends it without
 * writing.
 */
#include "maintenance/frmMTarj.h"

#include "common/Avisos.h"
#include "data/lookups/TarjetasCamarero.h"
#include "dialogs/DialogosNombre.h"
#include "maintenance/MarcosMantenimiento.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <memory>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// Surrounding blanks are dropped before converting: " 12 " gives 12, while an empty box or "12a"
// gives -1. A zero is a valid number and comes back as 0.
int numeroDe(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : -1; // no staff row has a negative code
}

} // namespace

frmMTarj::frmMTarj()
    : Form(QStringLiteral("frmMTarj"))
{
    setWindowTitle(QStringLiteral("Mantenimiento Tarjetas Camarero"));
    setSizeTwips(8400, 6000);

    const auto lista
        = creaListaMantenimiento(*this, QRect(120, 120, 3960, 5760), QRect(120, 120, 3720, 3660));
    cGrid = lista.cGrid;
    Data1 = lista.Data1;
    dxDBGrid1 = lista.dxDBGrid1;
    dxDBGrid1->addColumn(QStringLiteral("Nº Tarjeta"), QStringLiteral("IdTarjeta"), twips(3300),
        Qt::AlignRight | Qt::AlignVCenter);
    const auto tecla = [this](const char *nombre, const QString &texto, int left, int top) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, cGrid);
        placeTwips(b, left, top, 1800, 780);
        return b;
    };
    bArribaM = tecla("bArribaM", QStringLiteral("▲"), 120, 3840);
    bAbajoM = tecla("bAbajoM", QStringLiteral("▼"), 2040, 3840);
    bAlta = tecla("bAlta", QStringLiteral("Alta"), 120, 4800);
    bModificar = tecla("bModificar", QStringLiteral("Modificar"), 2040, 4800);
    bEliminar = new TouchButton(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), this);
    placeTwips(bEliminar, 4320, 4320, 1800, 780);
    bCerrar = new TouchButton(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), this);
    placeTwips(bCerrar, 6360, 4320, 1800, 780);

    const auto ficha = creaFichaMantenimiento(*this, QRect(4200, 120, 4080, 4080));
    cFicha = ficha.cFicha;
    cModo = ficha.cModo;
    Label1 = new Label(QStringLiteral("Label1"), cFicha);
    Label1->setCaption(QStringLiteral("Nº Tarjeta a Asignar:"));
    placeTwips(Label1, 120, 720, 3840, 375);
    txtNTarjeta = new TextField(QStringLiteral("txtNTarjeta"), cFicha);
    txtNTarjeta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtNTarjeta, 120, 1140, 2520, 480);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("123"), cFicha);
    placeTwips(bNum, 2760, 1080, 1200, 600);
    Frame1 = new QGroupBox(QStringLiteral("Acciones"), cFicha);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 2040, 3840, 1200);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), Frame1);
    placeTwips(bAceptar, 120, 300, 1740, 780);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), Frame1);
    placeTwips(bCancelar, 1980, 300, 1740, 780);

    // The groups of controls are filled before ponModo() below, so that the first mode is applied
    // with each group in place.
    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bNum };
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->limpiaFicha = [this] { txtNTarjeta->clear(); };
    // The keypad on the box: its display starts empty and writes what was typed.
    m_ficha->tactilNumerico(txtNTarjeta, txtNTarjeta, true);
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    m_ficha->vigilaCambios(QStringLiteral("TarjetasCamarero"), { QStringLiteral("IdTarjeta") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
            txtNTarjeta, QStringLiteral("IdTarjeta"), QStringLiteral("Nº Tarjeta")) });

    connect(bArribaM, &TouchButton::activated, this, [this] { Data1->subeUno(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { Data1->bajaUno(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(txtNTarjeta); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    centreOnScreen();
}

void frmMTarj::registra()
{
    dialogs::RegistraDialogo(
        QStringLiteral("frmMTarj"), [] { return std::make_unique<frmMTarj>(); });
}

// Gives -1 when there is no caller, when the caller has no child named cCódigo, or when its text
// is no number; the query then runs with -1. The object name must match the staff window's, accent
// included.
int frmMTarj::camarero() const
{
    const auto *caja = frm ? frm->findChild<QWidget *>(QStringLiteral("cCódigo")) : nullptr;
    return caja ? numeroDe(controlValue(caja)) : -1;
}

int frmMTarj::departamento() const
{
    const auto *dpto = frm ? frm->findChild<QWidget *>(QStringLiteral("cCodDpto")) : nullptr;
    return dpto ? numeroDe(controlValue(dpto)) : -1;
}

void frmMTarj::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    m_ficha->lPrimeraVez = true;
    consulta();
}

void frmMTarj::onActivate()
{
    m_ficha->primeraActivacion(!Data1->isEmpty());
}

// The parameters are taken afresh on each call, so a reread after a save or a deletion uses the
// waiter shown at that moment. A failed read is told, and the method still goes on to
// muestraFila().
void frmMTarj::consulta()
{
    Data1->setSource(
        data::SqlTarjetasCamarero(), data::ParametrosTarjetasCamarero(camarero(), departamento()));
    if (const Status st = Data1->refresh(); !st.ok())
        common::MuestraFallo({}, st.error(), QStringLiteral("Error: ") + st.code());
    muestraFila();
}

// With no rows this only switches the two row keys off, and the box keeps its text. It does not
// switch them on again: that is left to m_ficha, as in bAceptar_Click(), which calls
// habilitaFilas(true) after a save.
void frmMTarj::muestraFila()
{
    if (Data1->isEmpty()) {
        bEliminar->setEnabled(false);
        bModificar->setEnabled(false);
        return;
    }
    if (Data1->currentRow() >= 0)
        txtNTarjeta->setText(Data1->value(QStringLiteral("IdTarjeta")).toString());
}

void frmMTarj::bAlta_Click()
{
    m_ficha->alta();
}

void frmMTarj::bModificar_Click()
{
    // A change is made against the current row's IdTarjeta, so without a current row there is
    // nothing to change.
    if (Data1->currentRow() < 0)
        return;
    m_ficha->modificacion();
}

void frmMTarj::bAceptar_Click()
{
    const auto tarjeta = data::LeeNumeroTarjeta(txtNTarjeta->text());
    if (!tarjeta) {
        common::MuestraAviso(QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            QStringLiteral("Error de código"), kFalso);
        txtNTarjeta->setFocus();
        return;
    }
    Db &db = terminal::ConexionBD();
    const int dpto = departamento(), cam = camarero();
    // The callback picks between the two statements. A change passes the number still held by the
    // current row as the key and the typed one as the new value: with 15 in the grid and 20 in the
    // box, card 15 becomes 20.
    const auto guardado = m_ficha->guardaCambio([&] {
        return m_ficha->lModificacion ? data::CambiaTarjetaCamarero(
                   db, dpto, cam, Data1->value(QStringLiteral("IdTarjeta")).toInt(), *tarjeta)
                                      : data::AltaTarjetaCamarero(db, dpto, cam, *tarjeta);
    });
    // No status at all: leave with the edit still open and the typed number in the box.
    if (!guardado)
        return;
    if (!guardado->ok()) {
        if (!VentanaMantenimiento::avisaRegistroEliminado(*guardado))
            VentanaMantenimiento::avisaFalloSentencia(db.lastError(), txtNTarjeta->text());
        return;
    }
    // The flags are cleared before the list is read again. muestraFila() comes last because
    // habilitaFilas(true) has just enabled the row keys: if the list came back empty, it turns
    // them off again.
    m_ficha->lAlta = m_ficha->lModificacion = false;
    consulta();
    m_ficha->habilitaFilas(true);
    m_ficha->terminaEdicion();
    muestraFila();
}

void frmMTarj::bCancelar_Click()
{
    // The card keeps what was typed until the current row changes.
    m_ficha->terminaEdicion();
}

void frmMTarj::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    Db &db = terminal::ConexionBD();
    const Status borrado
        = data::EliminaTarjetaCamarero(db, Data1->value(QStringLiteral("IdTarjeta")).toInt());
    if (!borrado.ok()) {
        VentanaMantenimiento::avisaFalloSentencia(db.lastError(), txtNTarjeta->text());
        return;
    }
    consulta();
}

} // namespace kuz::maintenance
