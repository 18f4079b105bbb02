// The sales screen's bill key: the bill of the table in use, before it is charged.
#include "sales/fKUZ.h"

#include "app/dialogs/Avisos.h"
#include "data/tira/Totales.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ImprimePreticket.h"
#include "terminal/Globals.h"

namespace kuz::sales {

using namespace platform;

namespace {

// What went wrong before the bill could start is told; the screen goes on.
void avisaFallo(const QString &error)
{
    app::MuestraAviso(QStringLiteral("No se ha podido imprimir la cuenta: ") + error,
        QStringLiteral("Error"), QStringLiteral("Falso"));
}

} // namespace

void fKUZ::bImprimir_Click()
{
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    const QString mesa = cMesa->caption();
    if (ok && !mesa.isEmpty() && !Data3->isEmpty()) {
        // The department's ticket printer; with no profile for it the loader has told why.
        const auto impresora = printing::DevuelveImpresoraDpto(dpto, 0);
        const auto perfil = impresora.ok() ? printing::CargaImpresora(dpto, *impresora)
                                           : Result<bool>::failureOf(Status::failureOf(impresora));
        if (!perfil.ok()) {
            avisaFallo(perfil.error());
        } else if (*perfil) {
            // A close printing from its staging copy reprints a bill already numbered.
            lCopiaPreticket = lLeeDeTemporal
                && Data1->value(QStringLiteral("Edo")).toString() != QLatin1String("Abierta");
            printing::bill::Preticket p;
            p.nDpto = dpto;
            p.cCodMesa = mesa;
            p.nCodCamarero = cCamarero->caption().trimmed().toInt();
            p.lImprimeNif = lNif;
            p.llamador = printing::bill::Llamador::Ventas;
            p.venta.codDpto = dpto;
            p.venta.segundaImpresora = SSImp2->value();
            p.venta.noImpresion = btnNoImpresion->value();
            p.venta.total = data::totalDeTexto(lTotal->text());
            p.venta.bTarifa = { bTarifa(0)->value(), bTarifa(1)->value(), bTarifa(2)->value() };
            p.venta.idClienteTicket = nIdClienteTicket;
            p.venta.datosCliente = cDatosCliente;
            p.refrescaMesas = [this] { LeeMesas(); };
            // The bill tells its own failures.
            (void)printing::bill::ImprimePreticketEstandar(p);
            lNif = p.lImprimeNif;
        }
    }
    cDatosCliente = false;
    if (!lLeeDeTemporal)
        RefrescaLineas();
}

} // namespace kuz::sales
