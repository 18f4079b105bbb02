#include "dialogs/FrmTarjCam.h"

#include "common/EstadoVentas.h"
#include "data/lookups/Personal.h"
#include "dialogs/Avisos.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace kuz::dialogs {

using namespace platform;

FrmTarjCam::FrmTarjCam()
    : platform::Form(QStringLiteral("FrmTarjCam"))
{
    setWindowTitle(QStringLiteral("PASE LA TARJETA DE CAMARERO"));
    // No close box: the waiter leaves with "Finalizar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(6000, 3000);
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto *imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(64, 64));
    placeTwips(imagen, 240, 240, 1200, 1200);

    txtLectura = new platform::TextField(QStringLiteral("txtLectura"), this);
    txtLectura->setEchoMode(QLineEdit::Password);
    txtLectura->setStyleSheet(QStringLiteral("lineedit-password-character: 42; font-size: 20pt;"));
    placeTwips(txtLectura, 1680, 480, 4080, 720);
    txtLectura->installEventFilter(this);

    bSalir = new platform::TouchButton(QStringLiteral("bSalir"), QStringLiteral("Finalizar"), this);
    bSalir->setToolTip(QStringLiteral("Finalizar"));
    bSalir->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    bSalir->setIconSize(QSize(40, 40));
    placeTwips(bSalir, 3960, 1560, 1800, 1200);
    connect(bSalir, &platform::TouchButton::activated, this, &FrmTarjCam::salir);

    platform::showTitleInside(*this);
    platform::scaleForTouch(*this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmTarjCam::onLoad()
{
    cargaConfiguracion();
}

void FrmTarjCam::cargaConfiguracion()
{
    AsciiIni = AsciiFin = LongHab = 0;
    auto fila = terminal::ConexionBD().first(QStringLiteral(
        "SELECT ChrInicioTarjCamarero, ChrFinTarjCamarero, LongTarjCamarero FROM Configuracion "
        "LIMIT 1"));
    if (!fila.ok()) {
        common::MuestraFallo(QStringLiteral("No se pudo leer la configuración de las tarjetas:"),
            fila.error(), QStringLiteral("Error"));
        return;
    }
    if (!fila.value())
        return;
    const QSqlRecord &r = *fila.value();
    for (int i = 0; i < 3; ++i) {
        if (r.value(i).isNull() || r.value(i).toString().isEmpty())
            return;
    }
    AsciiIni = r.value(0).toInt();
    AsciiFin = r.value(1).toInt();
    LongHab = r.value(2).toInt();
}

void FrmTarjCam::onActivate()
{
    if (m_cargaPendiente) {
        m_cargaPendiente = false;
        cargaConfiguracion();
    }
    txtLectura->setFocus();
    Tarjeta.clear();
}

bool FrmTarjCam::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtLectura && event->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        // Keys without a character (shift, arrows) are not part of a card.
        if (texto.isEmpty())
            return false;
        const bool fin = texto.at(0).unicode() == AsciiFin;
        tecla(texto.at(0));
        return fin;
    }
    return platform::Form::eventFilter(watched, event);
}

void FrmTarjCam::tecla(QChar c)
{
    if (c.unicode() != AsciiFin) {
        Tarjeta += c;
        return;
    }
    tarjetaCompleta();
}

void FrmTarjCam::tarjetaCompleta()
{
    // The first character is taken as the start character, whatever it is.
    const QString numero = Tarjeta.mid(1, qMax(0, LongHab));
    bool okDpto = false;
    bool okTarjeta = false;
    const int dpto = common::DptoVentas().trimmed().toInt(&okDpto);
    const int tarjeta = numero.trimmed().toInt(&okTarjeta);
    QString camarero;
    if (okDpto && okTarjeta) {
        // A failed read gives no holder; the card is emptied and the prompt goes on.
        camarero = data::DevuelveCamareroTarjeta(dpto, tarjeta).valueOr(QString());
    } else {
        // A read that is no card number has no holder either.
        common::MuestraAviso(QStringLiteral("Código de Camarero Erróneo"),
            QStringLiteral("No se encontro Camarero"), QStringLiteral("Falso"));
    }
    platform::setControlValue(oControl, camarero);
    Tarjeta.clear();
    txtLectura->clear();
    descarga();
}

void FrmTarjCam::salir()
{
    if (common::estadoVentas().eligeCamarero)
        common::estadoVentas().eligeCamarero(QStringLiteral("0"));
    descarga();
}

void FrmTarjCam::descarga()
{
    done(QDialog::Rejected);
    Tarjeta.clear();
    txtLectura->clear();
    frm = nullptr;
    oControl = nullptr;
    m_cargaPendiente = true;
}

} // namespace kuz::dialogs
