/*
 * Turns an amount and a configured template into the text of the customer display and writes it to
 * a serial port. The entry route adds VAT and can fill two markers; the exit route shows the
 * amount as received and fills only the first. Both read port and template from Configuracion at
 * each call, put the amounts in, evaluate the sequence and share one writer. A failed write is
 * shown to the user but does not alter the result returned.
 */
#include "charging/Visor.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/Avisos.h"
#include "platform/serial/SerialPorts.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <vector>

namespace kuz::charging {

namespace {

bool esToken(const QString &s, qsizetype at)
{
    // A "@" that ends the text has no letter after it and is no marker.
    if (at + 1 >= s.size())
        return false;
    const QChar c = s.at(at + 1);
    return c == u'E' || c == u'e' || c == u'P' || c == u'p';
}

// Reads the character after `at` without a bounds check, so call it only once esToken has accepted
// that position.
bool esEuros(const QString &s, qsizetype at)
{
    const QChar c = s.at(at + 1);
    return c == u'E' || c == u'e';
}

void avisoSinCadena()
{
    common::MuestraAviso(QStringLiteral("No se ha podido mandar la cadena de Inicialización ..."),
        QStringLiteral("Error de Inicialización"), QStringLiteral("Falso"));
}

// Opens the display's port, writes the evaluated message and closes it. A port that does not
// open is told to the cashier; nothing else depends on it.
void escribeVisor(const QString &puerto, const QString &mensaje)
{
    const int numero = PuertoVisor(puerto);
    const platform::Status escrito
        = platform::SerialPorts(terminal::rutaOrbanzaIni()).escribe(numero, mensaje.toLatin1());
    if (escrito.ok())
        return;
    qWarning("Visor: %s", qUtf8Printable(escrito.error()));
    // The notice names the parsed number, or the configured text when no number could be read from
    // it.
    common::MuestraAviso(QStringLiteral("No se puede abrir el puerto del visor ")
            + (numero > 0 ? QString::number(numero) : puerto),
        QStringLiteral("Visor"), QStringLiteral("Falso"));
}

bool salida(platform::Importe total)
{
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT PtoOutput, SecOutput, CambioEuro FROM Configuracion LIMIT 1"));
    if (!fila.ok() || !fila->has_value()) {
        if (!fila.ok())
            qWarning("Visor: %s", qUtf8Printable(fila.error()));
        avisoSinCadena();
        return false;
    }
    const QSqlRecord &r = **fila;
    // Only an empty text stops here: a Null passes and is empty from then on.
    const auto vacio = [](const QVariant &v) { return !v.isNull() && v.toString().isEmpty(); };
    // Tested before trimming: a port made only of blanks passes here and leaves quietly with true
    // a few lines down, as a Null one does.
    if (vacio(r.value(0)) || vacio(r.value(1))) {
        avisoSinCadena();
        return false;
    }
    const QString puerto = r.value(0).toString().trimmed();
    const QString secuencia = r.value(1).toString();
    if (puerto.isEmpty())
        return true;

    QString texto = secuencia;
    const qsizetype arroba = secuencia.indexOf(u'@');
    // The euro amount is worked out only for an "@E" marker; for "@P" `euros` stays empty because
    // the replacement will not use it. With a rate of 166.386, a total of 1663.86 becomes 10
    // euros.
    if (arroba >= 0 && esToken(secuencia, arroba)) {
        QString euros;
        if (esEuros(secuencia, arroba)) {
            const double cambio = r.value(2).toDouble();
            // An unset rate shows the amount as it is rather than dividing by nothing.
            euros = cambio > 0 ? total.divide(cambio, 2).toString(2) : total.toString(2);
        }
        texto = TextoVisorSalida(secuencia, euros, total.toString(0, true));
    }
    escribeVisor(puerto, common::EvaluaSecuencia(texto));
    return true;
}

} // namespace

QString TextoVisorSalida(const QString &secuencia, const QString &euros, const QString &unidades)
{
    const qsizetype p = secuencia.indexOf(u'@');
    if (p < 0 || !esToken(secuencia, p))
        return secuencia;
    // Skipping p + 2 drops both the "@" and its letter: "A@E B" with euros "10" gives "A10 B".
    return secuencia.left(p) + (esEuros(secuencia, p) ? euros : unidades) + secuencia.mid(p + 2);
}

QString TextoVisor(const QString &secuencia, const QString &euros, const QString &unidades)
{
    std::vector<qsizetype> marcas;
    // Every "@" is collected, marker or not, so one stray "@" beside a valid marker leaves the
    // whole sequence unreplaced.
    for (qsizetype i = secuencia.indexOf(u'@'); i >= 0; i = secuencia.indexOf(u'@', i + 1))
        marcas.push_back(i);
    if (marcas.size() == 2 && esToken(secuencia, marcas[0]) && esToken(secuencia, marcas[1])) {
        // Only the first marker's letter decides; the second place takes the other value whatever
        // its letter. "@P/@E" with euros "10" and units "1664" gives "1664/10", and "@E/@E" gives
        // "10/1664".
        const bool eurosPrimero = esEuros(secuencia, marcas[0]);
        return secuencia.left(marcas[0]) + (eurosPrimero ? euros : unidades)
            + secuencia.mid(marcas[0] + 2, marcas[1] - marcas[0] - 2)
            + (eurosPrimero ? unidades : euros) + secuencia.mid(marcas[1] + 2);
    }
    // The closing quote goes after whatever follows the marker, so a template for this case has to
    // leave its quote open.
    if (marcas.size() == 1 && esToken(secuencia, marcas[0]))
        return secuencia.left(marcas[0]) + (esEuros(secuencia, marcas[0]) ? euros : unidades)
            + secuencia.mid(marcas[0] + 2) + u'"';
    return secuencia;
}

int PuertoVisor(const QString &ptoInput)
{
    const QString t = ptoInput.trimmed();
    qsizetype i = t.size();
    // Walks back over the trailing digits: for "COM12" `i` stops at 3 and "12" is converted.
    // "COM1:" ends in no digit, and the empty remainder converts to 0, as does a number too large
    // for int.
    while (i > 0 && t.at(i - 1).isDigit())
        --i;
    return t.mid(i).toInt();
}

bool EnviaMensajeVisor(int departamento, platform::Importe totalVenta)
{
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT PtoInput, SecInput, CambioEuro FROM Configuracion LIMIT 1"));
    if (!fila.ok() || !fila->has_value()) {
        if (!fila.ok())
            qWarning("Visor: %s", qUtf8Printable(fila.error()));
        avisoSinCadena();
        return false;
    }
    const QString puerto = (*fila)->value(0).toString().trimmed();
    const QString secuencia = (*fila)->value(1).toString();
    // Stricter than the exit message: Null or blank values also get the notice and false here.
    if (puerto.isEmpty() || secuencia.trimmed().isEmpty()) {
        avisoSinCadena();
        return false;
    }

    // Net prices are shown with their VAT added.
    const auto f = data::DevuelveIva(departamento, false);
    // A figure up to 1 is applied as a fraction, so 0.21 turns 100 into 121; a larger one leaves
    // the amount alone. A failed lookup counts as 0 and the message still goes out without VAT.
    const double figura = f.ok() ? *f : 0.0;
    platform::Importe t = totalVenta;
    if (figura <= 1)
        t = totalVenta.multiplica(1 + figura, 2);
    const double cambio = (*fila)->value(2).toDouble();
    // An unset exchange rate shows the amount as it is rather than dividing by nothing.
    const QString euros
        = cambio > 0 ? common::FormatoComa(t.toDouble() / cambio, 2) : t.toString(2);
    // Taken from `t`, like the euros, so both values include the VAT.
    const QString unidades = t.toString(0, true);

    QString texto = TextoVisor(secuencia, euros, unidades);
    escribeVisor(puerto, common::EvaluaSecuencia(texto));
    return true;
}

// also VisorCliente
bool EnviaMensajeVisor(MensajeVisor mensaje, platform::Importe importe, int departamento)
{
    if (mensaje == MensajeVisor::Entrada)
        return EnviaMensajeVisor(departamento, importe);
    // No VAT is added on this path, so `importe` must already be the figure to show.
    return salida(importe);
}

} // namespace kuz::charging
