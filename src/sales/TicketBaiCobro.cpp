/*
 * Connects the TicketBAI service of a socket to the charging dialog. PasoTicketBAICobro fills a
 * step with the service, the customer and two callbacks, one for text and one for the QR, and has
 * MuestraEstadoTicketBAI send the service's states to the dialog's panel. The callbacks hold the
 * widgets through QPointer, so one that arrives after the dialog is gone does nothing.
 */
#include "sales/TicketBaiCobro.h"

#include "charging/PanelCajon.h"
#include "charging/frmCob2.h"
#include "fiscal/Qr.h"

#include <QLabel>
#include <QPixmap>

#include <QPointer>

namespace kuz::sales {

void MuestraEstadoTicketBAI(
    fiscal::ticketbai::ServicioTicketBAI &servicio, charging::PanelCajon &panel)
{
    QPointer<charging::PanelCajon> marco(&panel);
    // A plain pointer is enough: the callback is stored in the very service it points to.
    fiscal::ticketbai::ServicioTicketBAI *s = &servicio;
    servicio.alEstado = [marco, s](const QString &estado) {
        if (!marco)
            return;
        std::function<void()> cancela;
        // The command is read at each state, not at set-up, since one callback serves them all;
        // outside SIGN `cancela` stays empty.
        if (s->comando() == u"SIGN")
            cancela = [s] { s->cancela(); };
        marco->muestraEspera(QStringLiteral("Estado TicketBAI"), estado, cancela);
    };
}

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
    MuestraEstadoTicketBAI(*paso.servicio, *cobro.lEstadoCashDro);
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
        // Half the frame's height, at most 120 pixels: a frame 200 high gives a side of 100, one
        // 300 high gives 120.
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
