#include "fiscal/ticketbai/AlmacenTicketBAI.h"

#include <QSqlRecord>

namespace kuz::fiscal::ticketbai {

using platform::Engine;

namespace {

QString texto(const QVariant &v, bool recorta = true)
{
    return recorta ? v.toString().trimmed() : v.toString();
}

bool interruptor(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

} // namespace

Result<std::optional<AjustesTBAI>> LeeAjustesTBAI(Db &db)
{
    using R = Result<std::optional<AjustesTBAI>>;
    auto r = db.first(QStringLiteral(
        "SELECT SERVIDOR, PUERTO, RAZON, NIF, NOMBRE_SOFTWARE, VERSION_SOFTWARE, LICENCIA_TBAI, "
        "NUMERO_SERIE, GRABA_XML, NIF_SOFTWARE, INDEX_CERTIFICADO, MODO_TEST, "
        "ENVIA_SERIE_FACTURA, ENVIA_HACIENDA, URL_QR, URL_QR_TEST FROM TicketBai LIMIT 1"));
    if (!r.ok())
        return R::failureOf(r);
    if (!*r)
        return std::optional<AjustesTBAI>();
    const QSqlRecord &f = **r;
    AjustesTBAI a;
    a.servidor = texto(f.value(0));
    a.puerto = texto(f.value(1));
    a.emisor.razon = texto(f.value(2));
    a.emisor.nif = texto(f.value(3));
    a.emisor.nombreSoftware = texto(f.value(4));
    a.emisor.versionSoftware = texto(f.value(5));
    a.emisor.licencia = texto(f.value(6));
    a.emisor.numeroSerie = texto(f.value(7));
    a.grabaXml = interruptor(f.value(8));
    a.emisor.nifSoftware = texto(f.value(9));
    a.indiceCertificado = texto(f.value(10));
    a.modoTest = interruptor(f.value(11));
    a.enviaSerieFactura = interruptor(f.value(12));
    a.enviaHacienda = interruptor(f.value(13));
    a.urlQr = texto(f.value(14));
    a.urlQrTest = texto(f.value(15));
    return std::optional(a);
}

Result<EnlaceTBAI> BloqueaCadena(
    Db &db, int departamento, const QString &serie, int numero, const QDate &hoy)
{
    Q_ASSERT(db.inTransaction());
    auto alta = db.exec(QStringLiteral("INSERT INTO TicketBai_Cadena (Departamento) VALUES (?) "
                                       "ON CONFLICT (Departamento) DO NOTHING"),
        { departamento });
    if (!alta.ok())
        return Result<EnlaceTBAI>::failureOf(alta);
    static const QString base = QStringLiteral(
        "SELECT SerieFactura, NumFactura, FechaExpedicion, Signature FROM TicketBai_Cadena "
        "WHERE Departamento = ?");
    static const QString bloqueando = base + QStringLiteral(" FOR UPDATE");
    auto r = db.first(db.engine() == Engine::PostgreSQL ? bloqueando : base, { departamento });
    if (!r.ok())
        return Result<EnlaceTBAI>::failureOf(r);
    EnlaceTBAI e { serie, numero - 1, hoy, QStringLiteral("0") };
    if (*r && !(*r)->value(1).isNull()) {
        const QSqlRecord &f = **r;
        e.serie = f.value(0).toString();
        e.numero = f.value(1).toInt();
        e.fecha = Db::toDate(f.value(2));
        e.firma = f.value(3).toString();
        if (e.firma.isEmpty())
            e.firma = QStringLiteral("0");
    }
    return e;
}

Status AvanzaCadena(Db &db, int departamento, const EnlaceTBAI &firmado)
{
    auto r = db.exec(QStringLiteral("UPDATE TicketBai_Cadena SET SerieFactura = ?, NumFactura = ?, "
                                    "FechaExpedicion = ?, Signature = ? WHERE Departamento = ?"),
        { firmado.serie, firmado.numero, firmado.fecha, firmado.firma.left(100), departamento });
    if (!r.ok())
        return Status::failureOf(r);
    if (*r != 1)
        return Status::failure(
            QStringLiteral("La cadena TicketBAI del departamento %1 no está bloqueada")
                .arg(departamento));
    return {};
}

Status SellaStaging(Db &db, int departamento, const QString &mesa, const FirmaTBAI &f)
{
    auto r = db.exec(QStringLiteral("UPDATE TiraTemp SET Huella_TBAI = ?, Signature_TBAI = ?, "
                                    "URL_QR_TBAI = ?, XML_FIRMADO_TBAI = ?, RESPUESTA_TBAI = ? "
                                    "WHERE Departamento = ? AND Mesa = ?"),
        { f.huella, f.firma, f.urlQr, f.xmlFirmado, f.respuesta, departamento, mesa });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status SellaTira(
    Db &db, int departamento, const QString &serieTicket, int nTiquet, const FirmaTBAI &f)
{
    auto r = db.exec(QStringLiteral("UPDATE Tira SET Huella_TBAI = ?, Signature_TBAI = ?, "
                                    "URL_QR_TBAI = ?, XML_FIRMADO_TBAI = ?, RESPUESTA_TBAI = ? "
                                    "WHERE Departamento = ? AND COALESCE(SerieTicket, '') = ? "
                                    "AND N_Tiquet = ?"),
        { f.huella, f.firma, f.urlQr, f.xmlFirmado, f.respuesta, departamento, serieTicket,
            nTiquet });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status InsertaDetalle(Db &db, int departamento, const QString &serieFactura, int factura,
    const FirmaTBAI &f, const QDate &hoy)
{
    auto r = db.exec(
        QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, "
                       "Huella_TBAI, Signature_TBAI, URL_QR_TBAI, XML_FIRMADO_TBAI, "
                       "RESPUESTA_TBAI, ESTADO, DESCRIPCION, CODIGO_VALIDACION, "
                       "DESCRIPCION_VALIDACION, FECHA_ENVIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', "
                       "'', '', '', ?)"),
        { departamento, serieFactura, factura, f.huella, f.firma, f.urlQr, f.xmlFirmado,
            f.respuesta, hoy });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status GuardaRespuesta(Db &db, int departamento, const QString &serieFactura, int factura,
    const QString &serieTicket, int nTiquet, const QString &respuesta,
    const std::array<QString, 5> &c)
{
    // "dd-mm-yyyy hh:mm:ss" as the authority writes it; anything else leaves no date.
    const QString recibido = c[1].trimmed();
    const QDate fecha = QDate::fromString(recibido.left(10), QStringLiteral("dd-MM-yyyy"));
    const QTime hora = QTime::fromString(recibido.mid(11, 8), QStringLiteral("HH:mm:ss"));
    platform::Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    auto d = db.exec(QStringLiteral("UPDATE TICKETBAI_DETALLE SET Fecha_recepcion = ?, Hora = ?, "
                                    "RESPUESTA_TBAI = ?, ESTADO = ?, DESCRIPCION = ?, "
                                    "CODIGO_VALIDACION = ?, DESCRIPCION_VALIDACION = ? WHERE "
                                    "DEPARTAMENTO = ? AND SerieFactura = ? AND Factura = ?"),
        { fecha.isValid() ? QVariant(fecha) : QVariant(),
            hora.isValid() ? QVariant(hora) : QVariant(), respuesta, c[0], c[2], c[3], c[4],
            departamento, serieFactura, factura });
    if (!d.ok())
        return Status::failureOf(d);
    auto l = db.exec(QStringLiteral("UPDATE Tira SET RESPUESTA_TBAI = ? WHERE Departamento = ? AND "
                                    "COALESCE(SerieTicket, '') = ? AND N_Tiquet = ?"),
        { respuesta, departamento, serieTicket, nTiquet });
    if (!l.ok())
        return Status::failureOf(l);
    return t.commit();
}

Result<QString> CodigoPais(Db &db, const QString &nombre)
{
    auto r = db.scalar(QStringLiteral("SELECT CODISO2 FROM PAISES WHERE NOMBRE = ?"),
        { nombre.trimmed().toUpper() });
    if (!r.ok())
        return Result<QString>::failureOf(r);
    const QString codigo = r->toString().trimmed().toUpper();
    return codigo.isEmpty() ? QStringLiteral("ES") : codigo;
}

Result<DestinatarioTBAI> DestinatarioCliente(Db &db, int idCliente)
{
    auto r = db.first(QStringLiteral("SELECT NIF, Nombre, CPostal, Direccion, Pais FROM Clientes "
                                     "WHERE Idcliente = ?"),
        { idCliente });
    if (!r.ok())
        return Result<DestinatarioTBAI>::failureOf(r);
    DestinatarioTBAI d;
    QString pais = QStringLiteral("ESPAÑA");
    if (*r) {
        const QSqlRecord &f = **r;
        d.nif = f.value(0).toString().trimmed();
        d.nombre = f.value(1).toString().trimmed();
        d.codigoPostal = f.value(2).toString().trimmed();
        d.direccion = f.value(3).toString().trimmed();
        if (!f.value(4).toString().trimmed().isEmpty())
            pais = f.value(4).toString();
    }
    auto codigo = CodigoPais(db, pais);
    if (!codigo.ok())
        return Result<DestinatarioTBAI>::failureOf(codigo);
    d.pais = *codigo;
    return d;
}

} // namespace kuz::fiscal::ticketbai
