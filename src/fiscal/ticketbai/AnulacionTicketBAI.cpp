#include "fiscal/ticketbai/AnulacionTicketBAI.h"

namespace kuz::fiscal::ticketbai {

const QString kTituloErrorComunicacion = QStringLiteral("Error comunicación");

Result<bool> FirmaAnulacionTicketBAI(Db &db, const AnulacionTBAI &a, PasoTicketBAI &paso)
{
    DocumentoCerradoTBAI doc;
    doc.caso = CasoTBAI::Anulacion;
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
    if (!paso.servicio)
        paso.servicio = &servicioVentas();
    return FirmaDocumentoEnTransaccion(db, doc, paso);
}

} // namespace kuz::fiscal::ticketbai
