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
