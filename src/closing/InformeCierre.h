#pragma once

#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The closing report of a department in its text form, over the receipt text job: the set-up
// and header (full layout) or the whole compressed body, the cash of the day, the donations,
// the end of the job, the screen view and the send with its retry question.
namespace kuz::closing {

// What the report tells the person, handed in by the window that runs the closing.
struct AvisosCierre
{
    std::function<void(const QString &mensaje, const QString &titulo)> aviso;
    // Aceptar (true) or Cancelar.
    std::function<bool(const QString &mensaje, const QString &titulo)> pregunta;
    // The screen view of a finished listing (a copy of its file).
    std::function<void(const QString &ruta)> muestra;
    // The print-destination dialog (lPideopcionImpresoraCierre): the printer string chosen,
    // with lLaser set for the ticket ("0") or the page printer.
    std::function<QString()> eligeImpresora;
};

// The cash entered for the department and business date (TotalDia): the slots above 0.
struct CajaDia
{
    struct Forma
    {
        QString descripcion; // empty for a slot written without its payment method
        platform::Importe importe;
    };
    std::vector<Forma> formas;
    platform::Importe total;
};
// No business date or no row: nothing.
platform::Result<std::optional<CajaDia>> LeeCajaDia(platform::Db &db, int departamento);

struct DatosBloquesTodosDptos;
class HojaCierre;

// Where a waiter's report differs from the department's: no "Ref. Cierre : " line, payment rows
// without a size code, and after the totals its own blocks (`bloques` on text, `bloquesPagina`
// on the page) in place of the department's covers, shares, credit notes, hours, tips, cash of
// the day and donations.
struct CamposInforme
{
    bool refCierre = true;
    bool tamanoFormas = true;
    bool bloquesDpto = true;
    std::function<void(printing::TrabajoTexto &)> bloques;
    std::function<void(HojaCierre &)> bloquesPagina;
};

// The facts the report prints, read once for the department.
struct DatosInforme
{
    CamposInforme campos;
    // The report summed over the site: its own heading, the payment-method table and these
    // blocks after it (the caller keeps them alive).
    const DatosBloquesTodosDptos *todosDptos = nullptr;
    int departamento = 0; // nDptoActual
    QString nombreHotel;
    QString nombreDpto;
    QString nombreCamarero;
    QDate fecha; // the business date of the report
    int refZ = 0; // the number the Z will take, printed as "Ref. Cierre : "
    // The payment-form block of the full layout (leeFormasInforme).
    std::array<int, kSlots> tiquetsFormaPago {}; // documents paid with the slot's form
    std::array<platform::Importe, 3> tipsTarjeta {}; // card tips by shift (lZelt only)
    // The stretch after it: credit notes by shift, open tables still pending, the day's four
    // cancellation counts and the tips of each payment form by shift.
    std::array<platform::Importe, 3> abonos {};
    int mesasPendientes = 0;
    std::array<int, 4> operaciones {};
    struct TipsForma
    {
        QString descripcion;
        std::array<platform::Importe, 3> turnos {};
        platform::Importe total; // also the tips of no shift
    };
    std::vector<TipsForma> tips;
    // The donations of the department's whole Tira, when lDonativo asks for them.
    std::optional<platform::Importe> donativos;
    std::optional<CajaDia> caja; // read for the page form
};

// Reads what the full body prints beside the totals: the documents of each form (of the
// terminal in a terminal run), with lZelt the card tips, and the credit notes, open tables,
// cancellations and tips of the department being listed.
platform::Status leeFormasInforme(platform::Db &db, const PeticionCierre &peticion,
    const TotalesCierre &t, const DatosDpto &dpto, DatosInforme &d);

// The report's five opening lines: the double rule, the hotel and "Dpto: " with `dpto`
// enlarged, the body's print size, the double rule (32 wide with lCierreComprimido, else 56).
platform::Status aperturaInforme(
    printing::TrabajoTexto &j, const QString &hotel, const QString &dpto);

// The job of the report up to the end of the body this issue builds (header and ranges in the
// full layout, the payment slots and shift totals in the compressed one). The printer profile
// loaded gives the size sequences.
platform::Result<QByteArray> cuerpoInforme(const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto);

// The cash of the day and the donations (when lZelt, lPideTotalesCierre or lDonativo ask),
// and the end of the job: an empty line, the cut, and a form feed for a paged printer.
platform::Result<QByteArray> finInforme(platform::Db &db, const DatosInforme &d);

// The donations of the department's tickets in Tira, each ticket once (a ticket without one
// counts 0, all delivery notes form one ticket).
platform::Result<platform::Importe> TotalDonativos(platform::Db &db, int departamento);

// Where the report of a department goes: the printer string (empty: the department has no
// printer) and whether it is a page printer. The printer profile is loaded as chosen.
struct SalidaInforme
{
    QString impresora;
    bool pagina = false;
};
platform::Result<SalidaInforme> eligeSalidaInforme(
    const PeticionCierre &peticion, int departamento, const AvisosCierre &avisos);

// The whole block for one department: printer and profile, the job, the screen view, then
// `tras` (the post-report sequence: the Z), then the send in the department's copies while the
// person asks to retry. False when the department has no printer: nothing was printed and
// `tras` did not run.
struct EnvioInforme
{
    int copias = 1;
    std::function<platform::Status()> tras;
    // The screen view comes before `tras` (the summed report), not once it is done.
    bool verAntes = false;
    // Set once the report reached its printer (a blind closing's needs none).
    bool enviado = false;
};
// Whether a Z's report can go to the printer string: a printer or the screen, not a workbook
// or nothing (a blind closing goes anywhere).
bool DestinoZImprimible(const QString &impresora);
// The notice of a department without a receipt printer for its closing.
QString TextoSinImpresora(int departamento);
// Whether a Z's report can reach `salida` now: a receipt printer that takes no jobs is told
// ("Impresora no disponible...") and false, so the Z is refused before anything is written. The
// screen, a page printer and a blind closing send nothing through it and pass.
bool ImpresoraZDisponible(
    const PeticionCierre &peticion, const SalidaInforme &salida, const AvisosCierre &avisos);
// What a Z tells of itself and its report: done once the report reached its printer (at once
// when nothing is sent: the screen, a blind closing, a report sent on its own); a report not
// sent after the Z says so, with a log line and an OperacionesErrores row "ListadoZ", instead.
class AvisoZ
{
public:
    // `envia`: the report goes out through `emiteInforme` after the Z, which then says whether
    // it was sent.
    AvisoZ(platform::Db &db, const SalidaInforme &salida, const AvisosCierre &avisos, bool envia);
    // A Z of every department names the department each notice is about.
    void nombra(const QString &departamento) { m_departamento = departamento; }
    // The Z is done.
    void hecha();
    // The Z took its number and its report's lines but stays in progress: where it would say
    // it is done, it tells `texto`.
    void enCurso(const QString &texto) { m_enCurso = texto; }
    // After the send: its notice now, or the report's failure.
    void trasEnvio(bool enviado);
    // The Z was done but its report was not printed (already told).
    bool sinListado() const { return m_sinListado; }

private:
    void avisaHecha();

    platform::Db &m_db;
    SalidaInforme m_salida;
    const AvisosCierre &m_avisos;
    bool m_esperaEnvio = false;
    bool m_hecha = false;
    bool m_sinListado = false;
    QString m_departamento;
    QString m_enCurso;
};
// The end of a finished report file on the screen or with lTest: the viewer's copy (none with
// lCierreCiego "1") and the notice that the listing is done; nothing otherwise.
void muestraInformeTerminado(const QString &ruta, bool pantalla, const AvisosCierre &avisos);
inline const QString kListadoFinalizado = QStringLiteral("Listado Finalizado, Pulse a Aceptar");
inline const QString kTituloListadoFinalizado = QStringLiteral("Listado Cierre");
// With lMandarCobroPMSCloud, the day payments a department's report leaves for the cloud front
// office under the date its Z claims them: its cash and card slots, none with lZelt or on the
// page (`pagina`).
platform::Status GrabaCobrosInforme(
    platform::Db &db, const DatosDpto &dpto, const TotalesCierre &t, bool pagina);
platform::Result<bool> imprimeInforme(platform::Db &db, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto, EnvioInforme &envio,
    const AvisosCierre &avisos);
// The same to a destination chosen and checked (a Z's before it posts anything).
platform::Result<bool> imprimeInformeEn(platform::Db &db, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto,
    const SalidaInforme &salida, EnvioInforme &envio, const AvisosCierre &avisos);
// The same once the destination is chosen (a printer or the screen) and everything the report
// prints is read into `d`: the document, `tras`, the view and the send. False when the report
// file cannot be made: nothing was printed and `tras` did not run.
platform::Result<bool> emiteInforme(platform::Db &db, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto,
    const SalidaInforme &salida, EnvioInforme &envio, const AvisosCierre &avisos);

} // namespace kuz::closing
