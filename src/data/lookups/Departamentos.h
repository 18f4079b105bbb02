#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

// Department settings, read from Departamentos at every call (nothing is cached: a setting
// saved on any terminal is seen by the next call). A missing department gives each reader's
// default; a database error, or an empty value where a value is required, is a failure.
namespace kuz::data {

using platform::Result;

Result<bool> DptoSinBotonImprimir(int idDepartamento);
// 1 when tables are chosen on the floor plan, else 0.
Result<int> DptoConPlanoMesas(int idDepartamento);
Result<bool> DptoPideCodigoBarras(const QVariant &idDepartamento);
Result<bool> DptoDesvioImpCajon(int idDepartamento);
Result<bool> DptoImp2EsLaser(int idDepartamento);
// Service charge modes: none; per cover (first true only); percentage (both true).
Result<bool> AnadeServicioDpto(int idDepartamento);
Result<bool> ServicioPorcentajeDpto(int idDepartamento);
Result<QString> DescripcionDepartamento(int idDepartamento);
// Text keys compare exactly: letter case and trailing blanks count.
Result<int> IdDepartamentoDescripcion(const QString &descripcion);
Result<int> DevuelveDptoPlanoAmpliado(int idDepartamento);
// The department receiving the transferred sales, or 0 when no transfer is active.
Result<int> DptoDestinoRegularizacion(int idDepartamento);
Result<bool> ActivaTraspasoDpto(int idDepartamento);
Result<int> CopiasZDpto(int idDepartamento);
Result<bool> ComprimidoDpto(int idDepartamento);
Result<bool> PreguntaSelecTarifaDpto(int idDepartamento);
Result<bool> DobleImpresoraDpto(int idDepartamento);
Result<bool> PreguntaPosicionPlatoDpto(int idDepartamento);
Result<QString> RutaLogoDpto(int idDepartamento);
Result<bool> DptoImprimeCabeceraTicket(int idDepartamento);
Result<bool> DptoImprimeTicketDesglosado(int idDepartamento);
Result<bool> EnviaFrontIvaIncDpto(int idDepartamento);
Result<bool> CogePreciosEscandalloDpto(const QVariant &idDepartamento);
Result<bool> ActivaCalculoMPCierreDpto(int idDepartamento);
Result<bool> PermiteTicketNegativos(int idDepartamento);
Result<bool> CogeConceptoHotelTurnoDpto(int idDepartamento);
Result<int> ConceptoHotelDesvioDpto(int idDepartamento);
Result<bool> PideInfoClienteCobroDpto(int idDepartamento);
Result<bool> CogeConceptoSegmentoDpto(int idDepartamento);

// "1" or "0" from TieneImpLaser; "" for a missing department and after any failure of the
// read. A lost connection is reopened (never inside an open transaction) so that the next
// database call runs on a fresh one; only a failed reopening is reported.
Result<QString> DptoTieneImpLaser(int idDepartamento);

// The department's VAT figure. Prices including VAT: the factor 1 + IVA/100, or the
// percentage itself when bPorcentaje; prices without VAT: the rate IVA/100; 0 for no VAT.
Result<double> DevuelveIva(int idDepartamento, bool bPorcentaje);
// The VAT rate as text for export files: "0" for a missing department, "" for no rate.
Result<QString> DevuelveIvaTexto(int idDepartamento);
// The department's name; also sets cMonedaDpto and lAllIncDpto. A code that is no number,
// or a missing department, gives "" and leaves both as they were.
Result<QString> LeeDepartamento(const QVariant &codigo);
// The currency of a department, as LeeDepartamento sets it for the screen's: "EUR" when the
// department has none or is not found.
Result<QString> MonedaDpto(int idDepartamento);
Result<double> PorcentajeServicioDpto(int idDepartamento);
// Bill copies already printed for an open table, or -1 when no further copy is allowed.
Result<int> CompruebaCopiasPreticket(const QString &mesa, int idDepartamento);

} // namespace kuz::data
