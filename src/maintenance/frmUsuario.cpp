#include "maintenance/frmUsuario.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/personal/UsuariosPresencia.h"
#include "maintenance/ControlesFicha.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "terminal/Globals.h"

#include <QEvent>

#include <array>
#include <limits>
#include <tuple>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

} // namespace

frmUsuario::frmUsuario()
    : Form(QStringLiteral("frmUsuario"))
{
    setWindowTitle(QStringLiteral("Mantenimiento Usuarios Control Presencial"));
    setSizeTwips(13200, 7800);
    construyeLista();
    construyeFicha();

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bNum, bAlfa, bPassword };
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->focoEdicion = cCódigo;
    m_ficha->limpiaFicha = [this] { LimpiaFicha(); };

    m_ficha->tactilTexto(cDescripción, cDescripción, true);
    m_ficha->tactilNumerico(cCosteHora, cCosteHora, true);
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(
        bNumCoste, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCosteHora); });
    connect(bPassword, &TouchButton::activated, this, &frmUsuario::bPassword_Click);

    cModo->setCaption(textoModo(ModoMantenimiento::Consulta));
    for (QWidget *w : std::initializer_list<QWidget *> { cFicha, bNum, bAlfa, bPassword })
        w->setEnabled(false);
    bAceptar->hide();
    bCancelar->hide();
    cPass->installEventFilter(this);
    m_ficha->vigilaCambios(QStringLiteral("Usuarios"), { QStringLiteral("IdUsuario") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              cDescripción, QStringLiteral("Nombre"), QStringLiteral("Nombre")),
            VentanaMantenimiento::campo(cCosteHora, QStringLiteral("PrecioCostePersonal"),
                QStringLiteral("Coste / Hora")) });
}

void frmUsuario::muestraModal(Form *llamador)
{
    Forms::runOnce<frmUsuario>(llamador);
}

void frmUsuario::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 4920, 7560);
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    DBGrid1 = new BoundGrid(QStringLiteral("DBGrid1"), *Data1, cGrid);
    placeTwips(DBGrid1, 120, 120, 3120, 7320);
    DBGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdUsuario"), twips(900));
    DBGrid1->addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), twips(2000));
    const auto b = creaTeclasLista(*this, cGrid, 3360);
    std::tie(bArribaM, bAbajoM, bAlta, bEliminar, bModificar, bCerrar)
        = std::tuple(b[0], b[1], b[2], b[3], b[4], b[5]);
    connect(bArribaM, &TouchButton::activated, this, [this] { Data1->anteriorLista(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { Data1->siguienteLista(); });
    connect(bAlta, &TouchButton::activated, this, &frmUsuario::bAlta_Click);
    connect(bEliminar, &TouchButton::activated, this, &frmUsuario::bEliminar_Click);
    connect(bModificar, &TouchButton::activated, this, &frmUsuario::bModificar_Click);
    connect(bCerrar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });
    connect(Data1, &RecordSet::rowMoved, this, &frmUsuario::MuestraUsuario);
}

void frmUsuario::construyeFicha()
{
    cFicha = new QFrame(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    cFicha->setFrameShape(QFrame::StyledPanel);
    placeTwips(cFicha, 5160, 120, 7920, 7560);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 60, 7680, 360);

    lCod = creaRotulo(
        *this, cFicha, QStringLiteral("lCod"), QStringLiteral("Código:"), 120, 660, 1300);
    cCódigo = new TextField(QStringLiteral("cCódigo"), cFicha);
    cCódigo->setAlignment(Qt::AlignRight);
    // The database numbers a new user, and a change is keyed on the row shown.
    cCódigo->setReadOnly(true);
    placeTwips(cCódigo, 1500, 600, 1800, 480);
    bNum = creaTecla(*this, cFicha, "bNum", QStringLiteral("123"), 3420, 540, 1200, 600);

    lNombre = creaRotulo(
        *this, cFicha, QStringLiteral("lNombre"), QStringLiteral("Nombre:"), 120, 1380, 1300);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    placeTwips(cDescripción, 1500, 1320, 5000, 480);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("Usuarios"), { { cDescripción, QStringLiteral("Nombre") } });
    bAlfa = creaTecla(*this, cFicha, "bAlfa", QStringLiteral("ABC"), 6600, 1260, 1200, 600);

    lPass = creaRotulo(
        *this, cFicha, QStringLiteral("lPass"), QStringLiteral("Password:"), 120, 2100, 1300);
    cPass = new TextField(QStringLiteral("cPass"), cFicha);
    cPass->setEchoMode(QLineEdit::Password);
    cPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    cPass->setMaxLength(4);
    // The password changes only through its dialog.
    cPass->setReadOnly(true);
    placeTwips(cPass, 1500, 2040, 1800, 480);
    bPassword
        = creaTecla(*this, cFicha, "bPassword", QStringLiteral("Cambiar"), 3420, 1980, 1200, 600);

    Frame2 = new QGroupBox(QStringLiteral("Datos Factuación"), cFicha);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 2880, 7680, 1200);
    lCoste = creaRotulo(
        *this, Frame2, QStringLiteral("lCoste"), QStringLiteral("Coste / Hora"), 180, 480, 1500);
    cCosteHora = new TextField(QStringLiteral("cCosteHora"), Frame2);
    cCosteHora->setText(QStringLiteral("0"));
    cCosteHora->setAlignment(Qt::AlignRight);
    placeTwips(cCosteHora, 1800, 420, 1800, 480);
    VentanaMantenimiento::rangoImporte(cCosteHora, lCoste);
    bNumCoste = creaTecla(*this, Frame2, "bNumCoste", QStringLiteral("123"), 3720, 360, 1200, 600);

    bAceptar
        = creaTecla(*this, cFicha, "bAceptar", QStringLiteral("Aceptar"), 3420, 6720, 2100, 600);
    bCancelar
        = creaTecla(*this, cFicha, "bCancelar", QStringLiteral("Cancelar"), 5640, 6720, 2100, 600);
    connect(bAceptar, &TouchButton::activated, this, &frmUsuario::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmUsuario::bCancelar_Click);
}

void frmUsuario::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    Data1->setSource(QStringLiteral("SELECT * FROM Usuarios ORDER BY IdUsuario"));
    relee();
    MuestraUsuario();
    m_ficha->lPrimeraVez = true;
}

void frmUsuario::onActivate()
{
    m_ficha->primeraActivacion(!Data1->isEmpty());
}

void frmUsuario::relee()
{
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
}

void frmUsuario::MuestraUsuario()
{
    if (Data1->currentRow() < 0)
        return;
    cCódigo->setText(Data1->value(QStringLiteral("IdUsuario")).toString());
    cDescripción->setText(Data1->value(QStringLiteral("Nombre")).toString());
    m_clave = ClaveEnEdicion::deFila(Data1->value(QStringLiteral("Password")));
    cPass->setText(m_clave.mostrada());
    auto coste
        = Importe::fromVariant(Data1->value(QStringLiteral("PrecioCostePersonal")), Importe());
    cCosteHora->setText(coste.ok() ? common::ImporteLlano(*coste) : QStringLiteral("0"));
}

void frmUsuario::LimpiaFicha()
{
    cCódigo->clear();
    cDescripción->clear();
    m_clave = ClaveEnEdicion::deFila(QVariant());
    cPass->clear();
    cCosteHora->setText(QStringLiteral("0"));
}

void frmUsuario::bAlta_Click()
{
    m_ficha->lAlta = true;
    m_ficha->lModificacion = false;
    LimpiaFicha();
    m_ficha->CambiaModo(true);
}

void frmUsuario::bModificar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    m_ficha->lModificacion = true;
    m_ficha->lAlta = false;
    m_ficha->CambiaModo(true);
}

void frmUsuario::bAceptar_Click()
{
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    const bool alta = m_ficha->lAlta;
    data::FichaUsuario f;
    f.idUsuario = cCódigo->text().toInt();
    f.nombre = cDescripción->text();
    f.password = alta ? std::optional<QVariant>(m_clave.paraGuardar().value_or(QVariant()))
                      : m_clave.paraGuardar();
    f.coste = cCosteHora->text();
    data::CampoUsuario campo = data::CampoUsuario::Ninguno;
    DbError fallo;
    const auto guardado = m_ficha->guardaCambio([&] {
        const auto r = data::GuardaUsuario(terminal::ConexionBD(), f, alta, &campo, &fallo);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    if (!guardado)
        return;
    if (const Status &r = *guardado; !r.ok()) {
        if (VentanaMantenimiento::avisaRegistroEliminado(r))
            return;
        if (fallo.kind != DbErrorKind::None && fallo.kind != DbErrorKind::Busy)
            VentanaMantenimiento::avisaFalloSentencia(
                fallo, alta ? QString() : cCódigo->text().trimmed());
        else
            common::MuestraFallo({}, r.error(), r.code());
        if (campo == data::CampoUsuario::Nombre)
            cDescripción->setFocus();
        else if (campo == data::CampoUsuario::Coste)
            cCosteHora->setFocus();
        return;
    }
    m_ficha->terminaEdicion();
    relee();
    Data1->moveFirst();
    MuestraUsuario();
    m_ficha->habilitaFilas(true);
}

void frmUsuario::bCancelar_Click()
{
    m_ficha->terminaEdicion();
    if (!Data1->isEmpty())
        MuestraUsuario();
}

void frmUsuario::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const int codigo = Data1->value(QStringLiteral("IdUsuario")).toInt();
    if (!VentanaMantenimiento::preguntaEliminar(
            QStringLiteral("¿Desea eliminar el registro: ") + QString::number(codigo) + u'?'))
        return;
    const Status s = data::EliminaUsuario(terminal::ConexionBD(), codigo);
    if (!s.ok()) {
        common::MuestraFallo({}, s.error(), s.code());
        return;
    }
    LimpiaFicha();
    relee();
    if (!Data1->eof())
        Data1->moveNext();
    if (Data1->isEmpty()) {
        m_ficha->habilitaFilas(false);
        return;
    }
    if (Data1->eof())
        Data1->moveLast();
}

void frmUsuario::bPassword_Click()
{
    // A new user sets a password without giving an old one.
    if (m_ficha->lAlta) {
        ClaveEnEdicion nueva;
        if (CambiaClave(this, nueva, QString(), cPass))
            m_clave = nueva;
        return;
    }
    CambiaClave(this, m_clave, cCódigo->text(), cPass);
}

bool frmUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == cPass && bPassword->isEnabled()) {
        bPassword_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::maintenance
