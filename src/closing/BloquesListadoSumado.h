#pragma once

#include "closing/FormasInforme.h"
#include "closing/InformeCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"
#include "printing/page/DispositivoPagina.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The blocks of the closing listing summed over every department of a past range, after its
// header (or right after the opening in the compressed layout): the payment forms with totals,
// covers and split, the open day's credit notes, tables, cancellations, hours, tips, cash and
// donations, the breakfast control, the staff cost and the service and month summaries. The
// blocks print what was read; the reader runs them all inside the caller's read transaction.
namespace kuz::closing {

// What the listing's pass and header hand to the blocks.
struct EntradaListadoSumado
{
    int departamento = 0; // nDptoActual: the last row's, whose settings and open day are read
    QDate fechaHotel; // dFechaHotel, as the header read it
    // Every row of the range in one set, with the products' cost and the invitations.
    const TotalesCierre *totales = nullptr;
    // The lines whose documents "Nº" counts: the range's closed days.
    LineasContadas lineas;
    // "Tips" in the terminal's language: the dictionary may write, so the caller translates it
    // before its read transaction.
    QString etiquetaTips = QStringLiteral("Tips");
    // Runs between two blocks' reads (tests hold a second terminal there).
    std::function<void()> entreBloques;
};

// Where the blocks go: the listing's text job (lLaser "0") or its page document.
struct SalidaListadoSumado
{
    printing::TrabajoTexto *texto = nullptr;
    printing::DispositivoPagina *pagina = nullptr;
};

// The breakfast room's services of today (Desayunos, every department).
struct DesayunosSala
{
    int servidos = 0, extras = 0; // Null sums count 0
};

// A stay of a staff member in ControlPresencia, with the person's cost per hour.
struct EstanciaPersonal
{
    QTime entrada, salida; // invalid when the row's time does not read: 0 hours
    std::optional<platform::Importe> costeHora; // Null CostePersonal: the stay costs 0
};
struct PersonalListado
{
    QString nombre;
    std::vector<EstanciaPersonal> estancias; // of the department on the hotel date
    int codigo = 0; // IdCodPersonal
};

// The department's month in TotalProducciones (Null sums count 0, but the invitations').
struct MesProduccion
{
    platform::Importe produccion, costeMateriaPrima, costePersonal, beneficio;
    std::optional<platform::Importe> invitaciones;
};

// What the blocks print beside the totals, read for nDptoActual.
struct DatosListadoSumado
{
    DatosDpto dpto; // nDptoActual's payment forms (descriptions and types) and currency
    // The open day's blocks as the X/Z reads them (the credit notes, tables, cancellations and
    // tips of the department, its cash and donations), its name and the hotel date.
    DatosInforme informe;
    std::optional<DesayunosSala> desayunos; // lDesayunos and ImprimeControlSala
    std::vector<PersonalListado> personal; // lControlPresencia: every staff member, in code order
    // ActivaCalculoMPCierre: the raw material of the hotel date's stock movements.
    std::optional<platform::Importe> costeEntradasSalidas;
    std::optional<MesProduccion> mes; // lImprimeResumenBeneficio and a row of the month
    platform::Importe desayunosHotel; // lImprimeResumenBeneficio: breakfasts charged in the hotel
    QString falloDesayunosHotel; // why they could not be read, when that counts them 0
    bool z = false; // a Z's report: its own production row is not stored yet
    std::optional<platform::Importe> personalZ; // that row's staff cost, when not the day's
};

platform::Result<DatosListadoSumado> leeDatosListadoSumado(
    platform::Db &db, const EntradaListadoSumado &e);

// The breakfasts (of `departamentoSala`), the staff's stays, the stock movements' cost, the
// month and the hotel's breakfasts of `departamento` on `d.informe.fecha`. With
// `desayunosFallan` the hotel's breakfasts that cannot be read count 0 and say why.
platform::Status leeCostesListadoSumado(platform::Db &db, int departamento, int departamentoSala,
    DatosListadoSumado &d, bool desayunosFallan = false);

// The listing's production and costs as the summaries print them.
struct CostesListadoSumado
{
    platform::Importe produccion; // the day's takings over the forms that are no invitation
    platform::Importe invitaciones;
    platform::Importe materiaPrimaPase; // the pass's raw material
    platform::Importe materiaPrima; // replaced by the stock movements when the department asks
    platform::Importe personal; // the stays' cost (lControlPresencia)
    platform::Importe beneficio, porcentajeBeneficio; // cents; 0 without lControlPresencia
};
CostesListadoSumado costesListadoSumado(const DatosListadoSumado &d, const TotalesCierre &t);

// The texts of the staff cost, service and month blocks.
struct CamposCostes
{
    QString encabezado = QStringLiteral(" ****** Costes Camareros ******");
    QString antesNombre; // each staff member's name line
    QString trasNombre = QStringLiteral(": ");
    QString totalPersonal = QStringLiteral("Total Costes Personal: ");
    QString totalBeneficio = QStringLiteral("Total Beneficio: ");
    QString servicio = QStringLiteral("Resumen Servicio ");
    QString cierreDia = QStringLiteral("Cierre Día : ");
    QString produccion = QStringLiteral("Producción:");
    QString invitaciones = QStringLiteral("Invitaciones:");
    QString materiaPrima = QStringLiteral("Coste materia Prima:");
    QString personal = QStringLiteral("Coste Personal:");
    QString beneficio = QStringLiteral("Beneficio:");
    QString mesProduccion = QStringLiteral("Total Producción Día: ");
    QString mesMateriaPrima = QStringLiteral("Coste Materia Prima : ");
    QString mesPersonal = QStringLiteral("Coste Total Personal: ");
    QString mesBeneficio = QStringLiteral("Total Beneficio Dia : ");
    QString mesInvitaciones = QStringLiteral("Total Invitaciones  : ");
};

// The blocks from what was read: nothing is read here.
platform::Status imprimeBloquesListadoSumado(const SalidaListadoSumado &s,
    const DatosListadoSumado &d, const TotalesCierre &t, const CostesListadoSumado &c,
    const CamposCostes &campos = {}, const QString &etiquetaTips = QStringLiteral("Tips"));

class HojaCierre;
// The breakfast and staff-cost blocks alone, then the service and month blocks, on the text
// job or the page.
void imprimeDesayunosYPersonal(printing::TrabajoTexto *texto, HojaCierre *hoja,
    const DatosListadoSumado &d, const CostesListadoSumado &c, const CamposCostes &campos = {});
void imprimeServicioYMes(printing::TrabajoTexto *texto, HojaCierre *hoja,
    const DatosListadoSumado &d, const CostesListadoSumado &c, const CamposCostes &campos = {});

// Reads what the blocks need and prints them, compressed or full as lCierreComprimido says.
platform::Status BloquesListadoSumado(
    platform::Db &db, const EntradaListadoSumado &e, const SalidaListadoSumado &s);

} // namespace kuz::closing
