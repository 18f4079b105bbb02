#include "sales/fKUZ.h"

#include <QVBoxLayout>

namespace kuz::sales {

using namespace platform;

fKUZ::fKUZ() : Form(QStringLiteral("fKUZ"))
{
    setWindowTitle(QStringLiteral("KUZ"));
    setSizeTwips(15360, 11520);

    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    placeTwips(cCodDpto, 120, 120, 600, 375);
    cDpto = new Label(QStringLiteral("cDpto"), this);
    placeTwips(cDpto, 780, 120, 3000, 375);
    cMesa = new Label(QStringLiteral("cMesa"), this);
    placeTwips(cMesa, 3900, 120, 1200, 375);
    cTurno = new Label(QStringLiteral("cTurno"), this);
    placeTwips(cTurno, 5220, 120, 1500, 375);
    cCamarero = new Label(QStringLiteral("cCamarero"), this);
    placeTwips(cCamarero, 6840, 120, 1200, 375);
    cComensales = new Label(QStringLiteral("cComensales"), this);
    placeTwips(cComensales, 8160, 120, 900, 375);
    nPosPlato = new Label(QStringLiteral("nPosPlato"), this);
    placeTwips(nPosPlato, 9180, 120, 900, 375);
    cPanta = new TextField(QStringLiteral("cPanta"), this);
    placeTwips(cPanta, 120, 600, 3000, 495);
    cPass = new Label(QStringLiteral("cPass"), this);
    cPass->hide();

    for (int i = 0; i < 3; ++i) {
        auto *b = new ToggleButton(QStringLiteral("bTarifa"), QStringLiteral("Tarifa %1").arg(i + 1), this);
        b->setProperty("index", i);
        placeTwips(b, 3240 + i * 1260, 600, 1200, 495);
        bTarifa.set(i, b);
    }

    fImpresora2Dpto = new QFrame(this);
    fImpresora2Dpto->setObjectName(QStringLiteral("fImpresora2Dpto"));
    placeTwips(fImpresora2Dpto, 7140, 600, 2520, 495);
    SSImp1 = new ToggleButton(QStringLiteral("SSImp1"), QStringLiteral("Imp. 1"), fImpresora2Dpto);
    SSImp2 = new ToggleButton(QStringLiteral("SSImp2"), QStringLiteral("Imp. 2"), fImpresora2Dpto);
    placeTwips(SSImp1, 0, 0, 1245, 495);
    placeTwips(SSImp2, 1275, 0, 1245, 495);
    SSImp1->setChecked(true);

    fBloqueo = new QFrame(this);
    fBloqueo->setObjectName(QStringLiteral("fBloqueo"));
    fBloqueo->hide();

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 120, 1200, 15000, 9000);
    Picture1->setEnabled(false);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), 4, this);
    placeTwips(StatusBar1, 0, 11040, 15360, 480);

    TimerTarifas = new FormTimer(QStringLiteral("TimerTarifas"), this);
    TimerTarifas->setInterval(4000);
    Timer1 = new FormTimer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(4000);
    Timer2 = new FormTimer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(2000);
    TimerPlanningMesa = new FormTimer(QStringLiteral("TimerPlanningMesa"), this);
    TimerPlanningMesa->setInterval(10000);
    Winsock1 = new QTcpSocket(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
}

} // namespace kuz::sales
