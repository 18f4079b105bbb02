#include "app/startup/frmFondo.h"

#include "app/main/MenuPrin.h"
#include "app/startup/frmSplash.h"
#include "platform/forms/Forms.h"

#include <QLinearGradient>
#include <QPainter>

namespace kuz::app {

using namespace platform;

namespace {

// The built-in background: a soft gradient with the logo in its middle.
QPixmap fondoPorDefecto()
{
    QPixmap px(1024, 768);
    QPainter p(&px);
    QLinearGradient g(0, 0, 0, px.height());
    g.setColorAt(0, QColor(0xDD, 0xE3, 0xEA));
    g.setColorAt(1, QColor(0xB8, 0xC4, 0xD0));
    p.fillRect(px.rect(), g);
    const QPixmap logo = logoKuz(QSize(240, 150));
    p.drawPixmap((px.width() - logo.width()) / 2, (px.height() - logo.height()) / 2, logo);
    return px;
}

} // namespace

frmFondo::frmFondo()
    : Form(QStringLiteral("frmFondo"), Forms::get<MenuPrin>())
{
    // A child of the main window, not a window of its own: no border, box or buttons.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(fondoPorDefecto());
}

void frmFondo::onLoad()
{
    const QRect interior = parentWidget()->contentsRect();
    setGeometry(0, 0, interior.width(), interior.height());
    Image1->setGeometry(rect());
}

} // namespace kuz::app
