#include "charging/anulacion/FiscalModificacion.h"

#include "charging/LogTicket.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "fiscal/ticketbai/AnulacionTicketBAI.h"
#include "platform/db/Db.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using data::AvisoCobro;
using fiscal::ticketbai::CasoTBAI;
using fiscal::ticketbai::DocumentoCerradoTBAI;
using platform::Db;
using platform::Result;

namespace {

// A signing that did not go through: the modification is undone with the link's notice.
AvisoCobro avisoFirma(const QString &error)
{
    return AvisoAnulacion(error, fiscal::ticketbai::kTituloErrorComunicacion);
}

// The type of the old document's first payment, as its lines hold it.
Result<int> tipoPrimerPago(Db &db, const data::ClaveDocumento &clave)
{
    auto fp = db.scalar(QStringLiteral("SELECT Fp0 FROM Tira WHERE ") + clave.condicion()
            + QStringLiteral(" ORDER BY Secuencia LIMIT 1"),
        clave.valores());
    if (!fp.ok())
        return Result<int>::failureOf(fp);
    return data::TipoFormaPago(fp->toInt(), clave.departamento);
}

// A Verifactu step that failed after the commit: told, the documents stand.
void avisa(FiscalModificacion &e, const QString &error)
{
    fiscal::verifactu::AvisoVerifactu a;
    a.mensaje = error;
    a.titulo = QStringLiteral("VERI*FACTU");
    e.avisosVerifactu.push_back(a);
}

// The discount the document was charged under, as its lines keep it.
Result<platform::Importe> descuentoDe(Db &db, const data::ClaveDocumento &clave)
{
    auto dto = db.scalar(QStringLiteral("SELECT Dto FROM Tira WHERE ") + clave.condicion()
            + QStringLiteral(" ORDER BY Secuencia LIMIT 1"),
        clave.valores());
    if (!dto.ok())
        return Result<platform::Importe>::failureOf(dto);
    return platform::Importe::fromVariant(*dto, platform::Importe()).valueOr(platform::Importe());
}

} // namespace

PasosFiscalesModificacion PasosFiscales(const PeticionAnulacion &p, FiscalModificacion &e)
{
    const int dpto = p.clave.departamento;
    e = {};
    e.tbaiAnulacion.servicio = e.tbaiNuevo.servicio = p.servicioTbai;
    PasosFiscalesModificacion f;

    f.trasAnulacion = [&p, &e, dpto](Db &db, const DocumentoAnulacion &a) -> AvisoCobro {
        EscribeLogTicket(QStringLiteral("Entro envio TicketBai"));
        // No cancelling ticket (a delivery note's cancellation), or no link: nothing to read.
        if (terminal::Param.lActivadoConexionTicketBAI == 0 || p.clave.nTiquet <= 0
            || a.numero <= 0)
            return {};
        // The credit note of the old ticket: its lines, signs turned.
        DocumentoCerradoTBAI doc;
        doc.caso = CasoTBAI::AbonoModificacion;
        doc.departamento = dpto;
        doc.serieTicket = p.clave.serie;
        doc.nTiquet = p.clave.nTiquet;
        doc.numero = a.numero;
        doc.serieSello = a.serie;
        doc.numeroSello = a.numero;
        // It undoes the old ticket as that ticket was: under its own discount, not the edit's.
        auto dto = descuentoDe(db, p.clave);
        if (!dto.ok())
            return AvisoAnulacion(common::TextoFallo(dto.error()));
        doc.dto = *dto;
        // And at the total it declared, its payments with VAT: the reversal's total is worked
        // again from their nets and may differ by a cent.
        doc.exigeFirma = true;
        auto firmado = fiscal::ticketbai::FirmaDocumentoEnTransaccion(db, doc, e.tbaiAnulacion);
        if (!firmado.ok())
            return avisoFirma(common::TextoFallo(firmado.error()));
        e.firmadoAnulacion = *firmado;
        return {};
    };

    f.trasNuevo = [&p, &e, dpto](Db &db, const data::ClaveDocumento &n,
                      const std::optional<data::ParteCobro> &parte) -> AvisoCobro {
        EscribeLogTicket(QStringLiteral("Empiezo TicketBai"));
        if (n.esAlbaran())
            return {};
        DocumentoCerradoTBAI doc;
        doc.caso = CasoTBAI::NuevaModificacion;
        doc.departamento = dpto;
        doc.serieTicket = n.serie;
        doc.nTiquet = n.nTiquet;
        doc.numero = n.nTiquet;
        doc.dto = p.panel.dto;
        doc.total = p.panel.total;
        doc.parte = parte;
        doc.exigeFirma = true;
        auto firmado = fiscal::ticketbai::FirmaDocumentoEnTransaccion(db, doc, e.tbaiNuevo);
        if (!firmado.ok())
            return avisoFirma(common::TextoFallo(firmado.error()));
        e.firmadoNuevo = *firmado;
        return {};
    };

    // Both Verifactu records wait in the transaction: a crash before their sends leaves them
    // queued, in their order.
    f.pendientes
        = [&p, &e, dpto](Db &db, const DocumentoAnulacion &a, const data::ClaveDocumento &n,
              const std::optional<data::ParteCobro> &parte) -> AvisoCobro {
        if (terminal::Param.lActivadoConexionVeriFactu == 0)
            return {};
        auto iva = data::DevuelveIva(dpto, false);
        if (!iva.ok())
            return AvisoAnulacion(common::TextoFallo(iva.error()));
        e.factorIva = *iva;
        if (p.clave.nTiquet > 0 && a.numero > 0 && !a.serie.isEmpty()) {
            auto tipo = tipoPrimerPago(db, p.clave);
            if (!tipo.ok())
                return AvisoAnulacion(common::TextoFallo(tipo.error()));
            if (fiscal::verifactu::EsElegibleVerifactu(p.clave.nTiquet, *tipo)) {
                e.facturaAnulada = p.clave.serie + QString::number(p.clave.nTiquet);
                auto r = fiscal::verifactu::GrabaAnulacionVerifactu(
                    db, dpto, e.facturaAnulada, a.serie, a.numero, e.factorIva, true);
                if (!r.ok())
                    return AvisoAnulacion(common::TextoFallo(r.error()));
                e.anulaVerifactu = true;
            }
        }
        if (!n.esAlbaran()) {
            auto tipo = TipoFilaCero(p.panel, dpto);
            if (!tipo.ok())
                return AvisoAnulacion(common::TextoFallo(tipo.error()));
            if (fiscal::verifactu::EsElegibleVerifactu(n.nTiquet, *tipo)) {
                // A part paid again: its lines keep what the split kept, however many times.
                e.parte = parte;
                auto r = fiscal::verifactu::GrabaRegistroPendienteVerifactu(db, dpto, n.serie,
                    n.nTiquet, p.panel.total, p.panel.tips, e.factorIva, e.parte);
                if (!r.ok())
                    return AvisoAnulacion(common::TextoFallo(r.error()));
                e.registraVerifactu = true;
            }
        }
        return {};
    };

    f.envios = [&p, &e, dpto](Db &db, const DocumentoAnulacion &a, const data::ClaveDocumento &n) {
        if (e.firmadoAnulacion)
            fiscal::ticketbai::EnviaTrasCierre(db, e.tbaiAnulacion);
        if (e.firmadoNuevo)
            fiscal::ticketbai::EnviaTrasCierre(db, e.tbaiNuevo);
        // The registration goes only behind an accepted cancellation; else it stays queued
        // behind it.
        bool anulada = true;
        if (e.anulaVerifactu) {
            auto r = fiscal::verifactu::AnulaFacturaVerifactu(db, dpto, e.facturaAnulada,
                p.clave.nTiquet, a.serie, a.numero, e.factorIva, true, e.avisosVerifactu);
            anulada = r.ok() && *r;
            if (!r.ok())
                avisa(e, common::TextoFallo(r.error()));
        }
        if (!e.registraVerifactu || !anulada)
            return;
        auto datos = fiscal::verifactu::PreparaEnvioVerifactu(db, dpto, n.serie, n.nTiquet,
            p.panel.total, p.panel.tips, e.factorIva, false, true, e.parte);
        if (!datos.ok()) {
            avisa(e, common::TextoFallo(datos.error()));
            return;
        }
        fiscal::verifactu::DatosEnvioVerifactu d = *datos;
        e.avisosVerifactu.insert(e.avisosVerifactu.end(), d.avisos.begin(), d.avisos.end());
        if (d.terminado)
            return;
        d.avisos.clear();
        auto enviada = fiscal::verifactu::EnviaFacturaVerifactu(
            db, d, fiscal::verifactu::MarcaLineas { p.clave.nTiquet, false });
        e.avisosVerifactu.insert(e.avisosVerifactu.end(), d.avisos.begin(), d.avisos.end());
        if (!enviada.ok())
            avisa(e, common::TextoFallo(enviada.error()));
    };
    return f;
}

} // namespace kuz::charging
