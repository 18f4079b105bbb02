#include "app/main/frmPwd.h"

#include "dialogs/frmCam2.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QStyle>

namespace kuz::app {

using namespace platform;

frmPwd::frmPwd()
    : Form(QStringLiteral("frmPwd"))
{
    setWindowTitle(QStringLiteral("Seleccione camarero"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(3870, 1095);
    setFixedSize(size());

    fControl = new QFrame(this);
    fControl->setObjectName(QStringLiteral("fControl"));
    placeTwips(fControl, 30, 0, 3825, 1080);

    auto caja = [this](const char *name, const QString &text, int left, int top) {
        auto *l = new Label(QString::fromLatin1(name), fControl);
        l->setText(text);
        l->setFrameShape(QFrame::Box);
        QFont f = l->font();
        f.setPointSize(8);
        l->setFont(f);
        placeTwips(l, left, top, 1005, 285);
        return l;
    };
    Label6 = caja("Label6", QStringLiteral("Camarero:"), 90, 300);
    cCamarero = caja("cCamarero", QString(), 90, 600);
    cCamarero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cCamarero->setAutoFillBackground(true);
    QPalette blanco = cCamarero->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    cCamarero->setPalette(blanco);

    auto boton = [this](const char *name, QStyle::StandardPixmap icono, int left, int width) {
        auto *b = new TouchButton(QString::fromLatin1(name), QString(), fControl);
        b->setIcon(style()->standardIcon(icono));
        b->setIconSize(QSize(32, 32));
        b->setStyleSheet(QStringLiteral("background: white;"));
        placeTwips(b, left, 165, width, 735);
        return b;
    };
    bCamarero = boton("bCamarero", QStyle::SP_FileDialogContentsView, 1125, 1140);
    bCamarero->setToolTip(QStringLiteral("Camarero"));
    bCerrar2 = boton("bCerrar2", QStyle::SP_DialogCloseButton, 2580, 1150);
    bCerrar2->setToolTip(QStringLiteral("Cerrar"));

    connect(bCamarero, &TouchButton::activated, this, &frmPwd::elige);
    connect(cCamarero, &Label::clicked, this, &frmPwd::elige);
    connect(Label6, &Label::clicked, this, &frmPwd::elige);
    connect(bCerrar2, &TouchButton::activated, this, &frmPwd::cierra);

    showTitleInside(*this);
    scaleForTouch(*this);
    centreOnScreen();
}

// also Form_Load
void frmPwd::onLoad()
{
    fControl->setEnabled(true);
}

// also bCamarero_Click, cCamarero_Click, Label6_Click
void frmPwd::elige()
{
    auto *picker = Forms::get<dialogs::frmCam2>();
    picker->frm = this;
    picker->oControl = cCamarero;
    Modal::run(*picker);
    Forms::unload<dialogs::frmCam2>();

    const QString codigo = cCamarero->caption().trimmed();
    if (!codigo.isEmpty())
        terminal::nCamareroAutoriza = codigo.toInt();
    if (terminal::Param.lTest != QLatin1String("0")) {
        const QString llamador = frm ? frm->objectName() : QString();
        Modal::msgBox(llamador + QStringLiteral(" - ") + cCamarero->caption(),
            QCoreApplication::applicationName());
    }
    if (!codigo.isEmpty()) {
        terminal::lPermisoConcedido = true;
        done(QDialog::Accepted);
    }
}

// also bCerrar2_Click
void frmPwd::cierra()
{
    done(QDialog::Rejected);
}

bool PidePermiso(const char *area, QWidget *llamador, QString *quien)
{
    if (area)
        terminal::cOrigenLlamada = QString::fromUtf8(area);
    terminal::lPermisoConcedido = false;
    auto *prompt = Forms::get<frmPwd>();
    prompt->frm = llamador;
    Modal::run(*prompt);
    if (quien)
        *quien = terminal::lPermisoConcedido ? prompt->cCamarero->caption().trimmed() : QString();
    // Each prompt starts with an empty staff box.
    Forms::unload<frmPwd>();
    return terminal::lPermisoConcedido;
}

} // namespace kuz::app
