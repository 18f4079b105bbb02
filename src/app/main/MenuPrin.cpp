#include "app/main/MenuPrin.h"

#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace kuz::app {

using namespace platform;

MenuPrin::MenuPrin() : Form(QStringLiteral("MenuPrin"))
{
    setWindowTitle(QStringLiteral("KUZ"));
    setSizeTwips(15360, 11520);
    List1 = new ListBox(QStringLiteral("List1"), this);
    List1->hide();
    cPass = new Label(QStringLiteral("cPass"), this);
    cPass->hide();
    SideBar = new QListWidget(this);
    SideBar->setObjectName(QStringLiteral("SideBar"));
    placeTwips(SideBar, 0, 0, 3600, 11520);
    QFont grande = SideBar->font();
    grande.setPointSize(16); // read and touched at arm's length
    SideBar->setFont(grande);
    fPresencia = new QFrame(this);
    fPresencia->setObjectName(QStringLiteral("fPresencia"));
    placeTwips(fPresencia, 3720, 120, 6000, 4000);
    fPresencia->hide();
    // One tap opens a group. Activation is not used: it wants a double tap on most styles and
    // comes on top of the click on the others. The second tap of a double tap gives no click.
    connect(SideBar, &QListWidget::itemClicked, this, &MenuPrin::abreGrupo);
    SideBar->installEventFilter(this);
}

void MenuPrin::abreGrupo(QListWidgetItem *item)
{
    if (item && item->data(Qt::UserRole).toString() == QLatin1String("ventas"))
        Forms::get<sales::fKUZ>()->showForm();
}

bool MenuPrin::eventFilter(QObject *watched, QEvent *event)
{
    // A keyboard, where there is one, opens the current group with Enter.
    if (watched == SideBar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            abreGrupo(SideBar->currentItem());
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void MenuPrin::onLoad()
{
    // The groups that the lock parameters leave visible.
    auto addGroup = [this](const QString &text, const QString &id) {
        auto *item = new QListWidgetItem(text, SideBar);
        item->setData(Qt::UserRole, id);
        item->setSizeHint(QSize(0, twips(900)));
    };
    const bool soloTickets = Param.lBloqueaTodoMenosTickets != QLatin1String("0")
        && !Param.lBloqueaTodoMenosTickets.isEmpty();
    const bool soloEstadistica = Param.lBloqueaTodoMenosEstadistica != QLatin1String("0")
        && !Param.lBloqueaTodoMenosEstadistica.isEmpty();
    const bool sinMantenimientos = Param.lBloqueaMantenimientos != QLatin1String("0")
        && !Param.lBloqueaMantenimientos.isEmpty();
    if (!soloTickets && !soloEstadistica)
        addGroup(QStringLiteral("Ventas"), QStringLiteral("ventas"));
    if (!soloEstadistica)
        addGroup(QStringLiteral("Tickets"), QStringLiteral("tickets"));
    if (!soloTickets)
        addGroup(QStringLiteral("Estadísticas"), QStringLiteral("estadisticas"));
    if (!soloTickets && !soloEstadistica && !sinMantenimientos)
        addGroup(QStringLiteral("Mantenimientos"), QStringLiteral("mantenimientos"));
    fPresencia->setVisible(Param.lControlPresencia != QLatin1String("0")
                           && !Param.lControlPresencia.isEmpty());
}

void MenuPrin::onActivate()
{
    m_skippedRefresh = Forms::byName(QStringLiteral("frmAviso")) != nullptr
        || Forms::byName(QStringLiteral("frmPara2")) != nullptr
        || (Modal::current()
            && (Modal::current()->objectName() == QLatin1String("frmAviso")
                || Modal::current()->objectName() == QLatin1String("frmPara2")));
}

void MenuPrin::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Every other window is unloaded; this one goes with the process.
    for (Form *f : Forms::all()) {
        if (f != this) {
            f->unload();
            f->hide();
        }
    }
    ConexionBD().close();
    QApplication::quit();
}

} // namespace kuz::app
