#include "sales/TicketBaiCobro.h"

#include "charging/frmCob2.h"
#include "fiscal/Qr.h"

#include <QLabel>
#include <QPixmap>

#include <QPointer>

namespace kuz::sales {

fiscal::ticketbai::PasoTicketBAI PasoTicketBAICobro(
    QTcpSocket *socket, charging::frmCob2 &cobro, int idCliente)
{
    fiscal::ticketbai::PasoTicketBAI paso;
    paso.servicio = &fiscal::ticketbai::ServicioTicketBAI::deSocket(socket);
    paso.idCliente = idCliente;
    QPointer<charging::frmCob2> ventana(&cobro);
    paso.antepone = [ventana](const QString &texto) {
        if (ventana)
            ventana->txtZoom->setCaption(texto + ventana->txtZoom->caption());
    };
    // The signer's waits on the status panel; the cancel key only for the signing, which is
    // inside the close's transaction (the SEND follows the commit, bounded, and queues).
    fiscal::ticketbai::ServicioTicketBAI *servicio = paso.servicio;
    servicio->alEstado = [ventana, servicio](const QString &estado) {
        if (!ventana)
            return;
        std::function<void()> cancela;
        if (servicio->comando() == u"SIGN")
            cancela = [servicio] { servicio->cancela(); };
        ventana->muestraEspera(QStringLiteral("Estado TicketBAI"), estado, cancela);
    };
    paso.muestraQr = [ventana](const QString &url) {
        if (!ventana)
            return;
        // The dialog's QR picture; it replaces whatever QR it showed (Verifactu's).
        auto *qr = ventana->findChild<QLabel *>(QStringLiteral("QrCode"));
        if (!qr) {
            qr = new QLabel(ventana);
            qr->setObjectName(QStringLiteral("QrCode"));
        }
        // Below the action keys, in the corner the actions frame leaves free.
        QWidget *marco = ventana->frAcciones;
        const int lado = qMin(120, marco->height() / 2);
        const QPoint esquina = marco->mapTo(ventana, QPoint(marco->width(), marco->height()));
        qr->setGeometry(esquina.x() - lado - 8, esquina.y() - lado - 8, lado, lado);
        qr->setPixmap(QPixmap::fromImage(fiscal::GeneraQR(url))
                          .scaled(lado, lado, Qt::KeepAspectRatio, Qt::FastTransformation));
        qr->show();
        qr->raise();
    };
    return paso;
}

} // namespace kuz::sales
