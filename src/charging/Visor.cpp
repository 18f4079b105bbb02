#include "charging/Visor.h"

#include "app/common/Numeros.h"
#include "app/dialogs/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "platform/serial/SerialPorts.h"
#include "printing/Secuencias.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <vector>

namespace kuz::charging {

namespace {

bool esToken(const QString &s, qsizetype at)
{
    if (at + 1 >= s.size())
        return false;
    const QChar c = s.at(at + 1);
    return c == u'E' || c == u'e' || c == u'P' || c == u'p';
}

bool esEuros(const QString &s, qsizetype at)
{
    const QChar c = s.at(at + 1);
    return c == u'E' || c == u'e';
}

} // namespace

QString TextoVisor(const QString &secuencia, const QString &euros, const QString &unidades)
{
    std::vector<qsizetype> marcas;
    for (qsizetype i = secuencia.indexOf(u'@'); i >= 0; i = secuencia.indexOf(u'@', i + 1))
        marcas.push_back(i);
    if (marcas.size() == 2 && esToken(secuencia, marcas[0]) && esToken(secuencia, marcas[1])) {
        const bool eurosPrimero = esEuros(secuencia, marcas[0]);
        return secuencia.left(marcas[0]) + (eurosPrimero ? euros : unidades)
            + secuencia.mid(marcas[0] + 2, marcas[1] - marcas[0] - 2)
            + (eurosPrimero ? unidades : euros) + secuencia.mid(marcas[1] + 2);
    }
    if (marcas.size() == 1 && esToken(secuencia, marcas[0]))
        return secuencia.left(marcas[0]) + (esEuros(secuencia, marcas[0]) ? euros : unidades)
            + secuencia.mid(marcas[0] + 2) + u'"';
    return secuencia;
}

int PuertoVisor(const QString &ptoInput)
{
    const QString t = ptoInput.trimmed();
    qsizetype i = t.size();
    while (i > 0 && t.at(i - 1).isDigit())
        --i;
    return t.mid(i).toInt();
}

bool EnviaMensajeVisor(int departamento, platform::Importe totalVenta)
{
    const QString kSinCadena
        = QStringLiteral("No se ha podido mandar la cadena de Inicialización ...");
    const QString kTitulo = QStringLiteral("Error de Inicialización");
    auto fila = ConexionBD().first(
        QStringLiteral("SELECT PtoInput, SecInput, CambioEuro FROM Configuracion LIMIT 1"));
    if (!fila.ok() || !fila->has_value()) {
        if (!fila.ok())
            qWarning("Visor: %s", qUtf8Printable(fila.error()));
        app::MuestraAviso(kSinCadena, kTitulo, QStringLiteral("Falso"));
        return false;
    }
    const QString puerto = (*fila)->value(0).toString().trimmed();
    const QString secuencia = (*fila)->value(1).toString();
    if (puerto.isEmpty() || secuencia.trimmed().isEmpty()) {
        app::MuestraAviso(kSinCadena, kTitulo, QStringLiteral("Falso"));
        return false;
    }

    // Net prices are shown with their VAT added.
    const auto f = data::DevuelveIva(departamento, false);
    const double figura = f.ok() ? *f : 0.0;
    platform::Importe t = totalVenta;
    if (figura <= 1)
        t = totalVenta.multiplica(1 + figura, 2);
    const double cambio = (*fila)->value(2).toDouble();
    // An unset exchange rate shows the amount as it is rather than dividing by nothing.
    const QString euros = cambio > 0 ? app::FormatoComa(t.toDouble() / cambio, 2) : t.toString(2);
    const QString unidades = t.toString(0, true);

    QString texto = TextoVisor(secuencia, euros, unidades);
    const QString evaluado = printing::EvaluaSecuencia(texto);
    const int numero = PuertoVisor(puerto);
    const platform::Status escrito
        = platform::SerialPorts(rutaOrbanzaIni()).escribe(numero, evaluado.toLatin1());
    if (!escrito.ok()) {
        qWarning("Visor: %s", qUtf8Printable(escrito.error()));
        app::MuestraAviso(
            QStringLiteral("No se puede abrir el puerto del visor ") + QString::number(numero),
            QStringLiteral("Visor"), QStringLiteral("Falso"));
    }
    return true;
}

} // namespace kuz::charging
