/*
 * Turns a cash machine's asynchronous exchange into a call that returns its result. EsperaCajon
 * starts the machine and runs a local event loop until termina records a result or the limit makes
 * agotado do so. EsperaCajonEnPanel adds the progress panel and its cancel key around that wait,
 * and ReembolsaCajon works out a cancellation's cash before using it. State changes reach the
 * display through the alCambiar callback.
 */
#include "charging/CajonCobro.h"

#include "charging/PanelCajon.h"
#include "common/Avisos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Operaciones.h"
#include "terminal/ConfigFile.h"

#include <QEventLoop>
#include <QTimer>

namespace kuz::charging {

// Both kinds end as Rehusado and doubtful, since silence does not prove that no cash moved; only
// the notices differ.
void CajonCobro::agotado(int segundos)
{
    oculta();
    FinCajon f;
    f.tipo = FinCajon::Rehusado;
    if (tipoPeticion == PeticionCajon::Reembolso) {
        f.dudoso = true;
        f.aviso = { kErrorReembolso, QStringLiteral("Cajón ") + nombre(),
            QStringLiteral("El cajón %1 no ha respondido al abono en %2 segundos: compruebe si "
                           "ha devuelto el dinero.")
                .arg(nombre())
                .arg(segundos),
            QStringLiteral("Cajón ") + nombre() };
        termina(f);
        return;
    }
    // The machine had the request all the while: the customer's cash may be in it, and the
    // close logs the sale as unconfirmed.
    f.dudoso = true;
    f.aviso = { QStringLiteral("El cajón %1 no ha terminado el cobro en %2 segundos: el tique no "
                               "se ha cerrado y el importe puede estar en el cajón. Compruebe el "
                               "cajón antes de cobrar de nuevo.")
                    .arg(nombre())
                    .arg(segundos),
        QStringLiteral("Cajón ") + nombre() };
    termina(f);
}

// The first result wins: a cancel, a timeout or an answer that comes later is dropped without a
// signal. The result is stored before the signal, so whoever receives it can read fin().
void CajonCobro::termina(FinCajon f)
{
    if (m_fin)
        return;
    m_fin = std::move(f);
    emit terminado();
}

void CajonCobro::panel(const QString &texto)
{
    estado = texto;
    visible = true;
    if (alCambiar)
        alCambiar();
}

// Stops once at the maximum and then starts again from 0: with a maximum of 8000, a step of 200
// takes 7900 to 8000 and the next call gives 0.
void CajonCobro::avanza(int paso)
{
    progreso = progreso >= maximo ? 0 : std::min(maximo, progreso + paso);
    if (alCambiar)
        alCambiar();
}

void CajonCobro::oculta()
{
    visible = false;
    if (alCambiar)
        alCambiar();
}

// Without a callback the text goes to the log and the answer is Ok, whatever buttons were asked
// for.
int CajonCobro::muestraMensaje(const QString &texto, const QString &titulo, QMessageBox::Icon icono,
    QMessageBox::StandardButtons botones)
{
    if (mensaje)
        return mensaje(texto, titulo, icono, botones);
    qInfo("%s: %s", qPrintable(titulo), qPrintable(texto));
    return QMessageBox::Ok;
}

// Nothing here clears an earlier result, so a machine that has already finished would return its
// old one.
FinCajon EsperaCajon(CajonCobro &cajon, const PeticionCajon &p, int limiteSegundos)
{
    QEventLoop bucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&cajon, &CajonCobro::terminado, &bucle, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &cajon, [&] { cajon.agotado(limiteSegundos); });
    // The limit is at least one second, even for zero or a negative value.
    limite.start(std::max(1, limiteSegundos) * 1000);
    cajon.tipoPeticion = p.tipo;
    cajon.inicia(p);
    // inicia may finish at once, for example when the request cannot be written. A quit sent
    // before exec has no effect, and termina would not signal again, so entering the loop then
    // would wait forever.
    if (!cajon.fin())
        bucle.exec();
    limite.stop();
    return *cajon.fin();
}

// A value that is not a number, zero or negative gives 120 seconds.
int LimiteEsperaCajon()
{
    bool ok = false;
    const int s
        = terminal::LeeIni(QStringLiteral("EsperaCajonSegundos"), QStringLiteral("120")).toInt(&ok);
    return ok && s > 0 ? s : 120;
}

// Pads results of one or two digits with a zero: 0.05 gives "05", 0.50 gives "050" and 12.34 gives
// "1234".
QString CentimosCajon(Importe importe)
{
    const QString t = QString::number(importe.redondea(2).units() / (Importe::kEscala / 100));
    return t.size() <= 2 ? QLatin1Char('0') + t : t;
}

Importe ImporteDeCentimos(qint64 centimos)
{
    return Importe::fromUnits(centimos * (Importe::kEscala / 100));
}

// Adds up the cash rows only: cash 10, card 5 and cash 2.50 give 12.50. No value means there was
// no cash row, which is different from cash rows that add up to zero. A failed lookup ends the sum
// with its error.
platform::Result<std::optional<Importe>> EfectivoDesglose(
    const data::DesgloseCobro &desglose, int departamento)
{
    std::optional<Importe> efectivo;
    for (const data::FilaCobro &f : desglose.filas) {
        if (!f.tieneMetodo())
            continue;
        const auto tipo = data::TipoFormaPago(f.codigo.toInt(), departamento);
        if (!tipo.ok())
            return platform::Result<std::optional<Importe>>::failureOf(tipo);
        if (*tipo == data::Efectivo)
            efectivo = efectivo.value_or(Importe()) + f.valor();
    }
    return efectivo;
}

FinCajon EsperaCajonEnPanel(CajonCobro &cajon, const PeticionCajon &p, PanelCajon *panel)
{
    if (!panel)
        return EsperaCajon(cajon, p, LimiteEsperaCajon());
    const auto alCambiar = cajon.alCambiar;
    const auto alCancelar = panel->alCancelar;
    // Chained, so the machine's earlier listener still hears each change. This function refers to
    // its own locals, so the earlier callbacks must be put back before returning.
    cajon.alCambiar = [&] {
        panel->muestraCajon(cajon);
        if (alCambiar)
            alCambiar();
    };
    panel->alCancelar = [&cajon] { cajon.cancela(); };
    // The wait runs the event loop: no other key of the window meanwhile.
    panel->bloqueaVentana(true);
    const FinCajon fin = EsperaCajon(cajon, p, LimiteEsperaCajon());
    panel->bloqueaVentana(false);
    panel->hide();
    panel->alCancelar = alCancelar;
    cajon.alCambiar = alCambiar;
    return fin;
}

// Fills in the type and the cash of p, which the caller can use afterwards. If pide is given, it
// decides when the wait runs, but must call it before returning, as it refers to this call's
// variables.
FinCajon ReembolsaCajon(CajonCobro &cajon, const data::DesgloseCobro &desglose, PeticionCajon &p,
    PanelCajon *panel, const std::function<FinCajon(const std::function<FinCajon()> &espera)> &pide)
{
    p.tipo = PeticionCajon::Reembolso;
    const auto efectivo = EfectivoDesglose(desglose, p.departamento);
    if (!efectivo.ok()) {
        FinCajon f;
        f.aviso
            = { common::TextoFallo(efectivo.error()), QStringLiteral("Cajón ") + cajon.nombre() };
        return f;
    }
    // With no cash row there is nothing to pay back: it counts as Pagado and the machine is not
    // contacted.
    if (!efectivo->has_value()) {
        FinCajon f;
        f.tipo = FinCajon::Pagado;
        return f;
    }
    p.efectivo = efectivo->value().abs();
    if (!cajon.haceReembolsos()) {
        FinCajon f;
        f.aviso = { QStringLiteral("El cajón %1 no devuelve el efectivo de una anulación: "
                                   "devuélvalo a mano o anule sin cobro en efectivo.")
                        .arg(cajon.nombre()),
            QStringLiteral("Cajón ") + cajon.nombre() };
        return f;
    }
    const std::function<FinCajon()> espera = [&] { return EsperaCajonEnPanel(cajon, p, panel); };
    return pide ? pide(espera) : espera();
}

// Writes nothing when no cash moved and the result is certain. A doubtful result is logged as
// "desconocido" even if it carries an amount.
platform::Status RegistraReembolsoDeshecho(
    platform::Db &db, const CajonCobro &cajon, const PeticionCajon &p, const FinCajon &fin)
{
    if (!fin.dineroMovido && !fin.dudoso)
        return {};
    const int numero = p.albaran >= 1 ? p.albaran : p.ticket;
    const QString pagado = fin.dudoso ? QStringLiteral("desconocido") : fin.pagado.toString();
    return data::registraErrorOperacion(db, cajon.nombre(),
        QStringLiteral("%1: abono %2 del tique %3 deshecho, pedido %4, pagado %5")
            .arg(cajon.nombre(), QString::number(numero), QString::number(p.anulado),
                p.efectivo.toString(), pagado),
        p.ticket, p.albaran);
}

} // namespace kuz::charging
