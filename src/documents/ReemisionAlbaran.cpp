#include "documents/ReemisionAlbaran.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/VisorListado.h"
#include "documents/ReemisionTexto.h"
#include "documents/RutinasReemision.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/DocumentoTexto.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Result;
using platform::Status;
using printing::ticket::DocumentoTexto;

namespace {

// The printer the page copy is drawn on: as the window names it, else the department's.
Result<QString> impresoraPagina(const SeleccionAnalisis &sel, int dpto)
{
    if (terminal::activo(terminal::Param.lImpresoraPred))
        return QString(); // the default printer
    if (sel.cImp.contains(u';'))
        return sel.cImp;
    if (!sel.cImp.isEmpty())
        return QString();
    return printing::DevuelveImpresoraDpto(dpto, 0);
}

// Opens the page printer as the terminal sets it up for page copies: its font, paper bin and
// margins.
Status abrePagina(const QString &impresora)
{
    auto abierta = printing::AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (!abierta.ok())
        return Status::failureOf(abierta);
    printing::ObjImpresion = std::move(abierta.value());
    printing::DispositivoPagina &d = *printing::ObjImpresion;
    printing::FuentePagina fuente = d.fuente();
    bool ok = false;
    const double tamano = terminal::Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    if (ok && tamano > 0)
        fuente.tamano = tamano;
    if (!terminal::Param.lTipoLetraLaser.trimmed().isEmpty())
        fuente.nombre = terminal::Param.lTipoLetraLaser.trimmed();
    d.setFuente(fuente);
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        d.setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    printing::nMargenSuperior = terminal::Param.nCabecera;
    printing::nMargenIzquierdo = terminal::Param.nMargenIzq;
    d.setCurrentY(printing::nMargenSuperior);
    d.setCurrentX(printing::nMargenIzquierdo);
    return {};
}

} // namespace

Status ReemiteAlbaran(const SeleccionAnalisis &seleccion, int nTiquet)
{
    const std::optional<int> dpto = seleccion.departamento();
    if (!dpto) {
        common::MuestraAviso(
            QStringLiteral("Debes seleccionar un Departamento"), QStringLiteral("KUZ"), QString());
        return {};
    }
    const auto fallo = [nTiquet](const QString &error) {
        return Status::failure(QStringLiteral("Copia del albarán %1: ").arg(nTiquet) + error);
    };

    // Later prints of the terminal keep this form too.
    auto laser = terminal::activo(terminal::Param.lImpresoraPred)
        ? terminal::LeeParametro(QStringLiteral("lLaser"), terminal::cIDKuz)
        : data::DptoTieneImpLaser(*dpto);
    if (!laser.ok())
        return fallo(laser.error());
    terminal::Param.lLaser = laser->trimmed().isEmpty() ? QStringLiteral("0") : laser->trimmed();
    const bool pagina = terminal::Param.lLaser != QLatin1String("0");

    printing::ticket::ReemisionHistoria historia;
    historia.consulta.tabla = printing::ticket::TablaDocumento::TiraZ;
    historia.consulta.departamento = *dpto;
    historia.consulta.seleccion = { printing::ticket::SeleccionDocumento::Albaran, nTiquet };
    historia.consulta.agrupacion
        = printing::ticket::Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
            terminal::Param.lOrdenaArticulosxFamiliaOrden);
    historia.cImp = seleccion.cImp;
    historia.conPantalla = false;
    historia.muestra = [](const printing::TrabajoTexto &t) {
        dialogs::VisorListado::muestra(t.bytes(), t.codigoPagina());
    };
    printing::ticket::OpcionesTexto opciones;
    opciones.historia = historia;

    const auto escribe = [&](DocumentoTexto &d) -> Result<bool> {
        CopiaTiquet copia;
        copia.documento = &d.documento;
        copia.numero = nTiquet;
        copia.albaran = true;
        copia.nIvaDpto = d.nValorIva;
        copia.pagina = pagina;
        copia.conCodigos = terminal::Param.lLaser != QLatin1String("1");
        if (pagina) {
            auto impresora = impresoraPagina(seleccion, *dpto);
            if (!impresora.ok())
                return Result<bool>::failureOf(impresora);
            if (const Status st = abrePagina(*impresora); !st.ok())
                return Result<bool>::failureOf(st);
        }
        auto copias = EscribeCopiaTiquet(
            copia, kCopiaAlbaran, d.trabajo, pagina ? printing::ObjImpresion.get() : nullptr);
        if (!copias.ok())
            return Result<bool>::failureOf(copias);
        d.copias = *copias;
        return true;
    };
    printing::ticket::LlamadaTicketFinal llamada;
    if (const Status st = ImprimeDocumentoTexto(llamada, opciones, escribe); !st.ok())
        return fallo(st.error());
    return {};
}

void registraReemisionAlbaran()
{
    registraRutinaReemision(kReemiteAlbaran, [](QWidget *, const PeticionReemision &p) {
        SeleccionAnalisis s = p.seleccion;
        if (p.departamento != 0)
            s.cCodDpto = QString::number(p.departamento);
        const int numero = p.albaran != 0 ? p.albaran : p.tiquet;
        if (const Status st = ReemiteAlbaran(s, numero); !st.ok())
            common::MuestraAviso(st.error(), QStringLiteral("Error"), QStringLiteral("Falso"));
        ResultadoReemision r;
        r.albaran = numero;
        return r;
    });
}

} // namespace kuz::documents
