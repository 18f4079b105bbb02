/*
 * Fills a DocumentoCerradoTBAI from the cancellation and leaves the reading, locking, signing and
 * writing to FirmaDocumentoEnTransaccion. The demand for a signature turns an unsigned result into
 * a failure here.
 */
#include "fiscal/ticketbai/AnulacionTicketBAI.h"

#include "data/tira/Numeracion.h"

namespace kuz::fiscal::ticketbai {

const QString kTituloErrorComunicacion = QStringLiteral("Error comunicación");

Result<QString> SerieAbonoTicketBAI(Db &db, int departamento)
{
    auto serie = data::DevuelveSerieFR(db, departamento);
    if (!serie.ok() || !serie->trimmed().isEmpty())
        return serie;
    // A blank stored series in department 3 gives "FR3".
    return QStringLiteral("FR") + QString::number(departamento);
}

Result<bool> FirmaAnulacionTicketBAI(Db &db, const AnulacionTBAI &a, PasoTicketBAI &paso)
{
    DocumentoCerradoTBAI doc;
    doc.caso = CasoTBAI::Anulacion;
    // Lines and payments are read from the cancelled ticket, while numero and the stamps belong to
    // the cancelling one.
    doc.departamento = a.departamento;
    doc.serieTicket = a.serieCancelado;
    doc.nTiquet = a.numeroCancelado;
    doc.numero = a.numeroAnulacion;
    doc.serieSello = a.serieAnulacion;
    doc.numeroSello = a.numeroAnulacion;
    doc.dto = a.dto;
    doc.total = a.total;
    doc.exigeFirma = true;
    doc.copiaSiempre = true;
    auto r = FirmaDocumentoEnTransaccion(db, doc, paso);
    // A failure rolls the signature's rows back: nothing of it is left to send.
    if (!r.ok()) {
        paso.corrio = false;
        paso.firmado = false;
    }
    return r;
}

} // namespace kuz::fiscal::ticketbai
