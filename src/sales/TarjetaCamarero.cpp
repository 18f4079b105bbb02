#include "sales/TarjetaCamarero.h"

namespace kuz::sales {

namespace {

// A reader of this kind announces itself with this text when it starts.
const QLatin1String kSaludoLector("PORTPOWER READER");

} // namespace

std::optional<QString> CamareroDeTramaSerie(const QByteArray &trama)
{
    // One character per byte, whatever the reader's code page.
    const QString texto = QString::fromLatin1(trama);
    if (texto.isEmpty() || texto == kSaludoLector)
        return std::nullopt;
    QStringView codigo = QStringView(texto).mid(1, 4);
    while (!codigo.isEmpty() && codigo.front() == u' ')
        codigo = codigo.mid(1);
    while (!codigo.isEmpty() && codigo.back() == u' ')
        codigo.chop(1);
    if (codigo.isEmpty())
        return std::nullopt;
    for (QChar c : codigo) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return QString::number(codigo.toInt());
}

QString TextoEventoPuerto(int evento)
{
    using namespace EventoPuerto;
    switch (evento) {
    case Envio:
    case Recepcion:
    case CambioCTS:
    case CambioDSR:
    case CambioCD:
    case Llamada:
    case FinFichero:
    case Ruptura:
    case ErrorTrama:
    case Paridad:
        return {};
    case TiempoCTS:
        return QStringLiteral("Tiempo para CTS sobrepasado");
    case TiempoDSR:
        return QStringLiteral("Tiempo para DSR sobrepasado");
    case Sobrescritura:
        return QStringLiteral("Error de sobrescritura");
    case TiempoCD:
        return QStringLiteral("Tiempo para DCD sobrepasado");
    case RecepcionLlena:
        return QStringLiteral("Buffer de recepción lleno");
    case TransmisionLlena:
        return QStringLiteral("Buffer de transmisión lleno");
    default:
        return QStringLiteral("Error o suceso desconocido");
    }
}

LecturaTarjetaCamarero AtiendeTarjetaCamarero(int evento, const QByteArray &trama)
{
    LecturaTarjetaCamarero l;
    if (evento == EventoPuerto::Recepcion)
        l.camarero = CamareroDeTramaSerie(trama);
    else if (trama.isEmpty())
        l.error = TextoEventoPuerto(evento);
    return l;
}

} // namespace kuz::sales
