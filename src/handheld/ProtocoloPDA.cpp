#include "handheld/ProtocoloPDA.h"

#include <limits>

namespace kuz::handheld {

using platform::Importe;

QChar LetraComando(const QString &trama)
{
    const QStringView inicio = QStringView(trama).left(4);
    for (QChar l : { u'T', u'F', u'C' })
        if (inicio.contains(l))
            return l;
    return {};
}

QString TextoComando(const QString &trama, QChar letra)
{
    const qsizetype i = trama.indexOf(letra);
    return i < 0 ? QString() : trama.mid(i + 1);
}

namespace {

int entero(const QString &campo, int minimo, int maximo)
{
    bool ok = false;
    const qlonglong v = campo.trimmed().toLongLong(&ok);
    return ok && v >= minimo && v <= maximo ? int(v) : 0;
}

int corto(const QString &campo)
{
    return entero(campo, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

// The text from `desde` up to the next "|" at or after `desde + salto`; false when none.
bool campo(const QString &t, qsizetype desde, qsizetype salto, QString &valor, qsizetype &barra)
{
    const qsizetype j = t.indexOf(u'|', desde + salto);
    if (j < 0)
        return false;
    valor = t.mid(desde, j - desde);
    barra = j;
    return true;
}

} // namespace

CabeceraPDA LeeCabeceraPDA(const QString &texto)
{
    CabeceraPDA c;
    qsizetype p = texto.indexOf(u'|');
    if (p < 0)
        return c;
    QString v;
    qsizetype j = 0;
    if (!campo(texto, p + 1, 0, v, j))
        return c;
    c.camarero = corto(v);
    p = j;
    if (!campo(texto, p + 1, 0, v, j))
        return c;
    c.departamento
        = entero(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    p = j;
    // The table code is found from its second character on; field 4 then starts after the
    // first "|" of the table's text, so an empty table field reads "|4" and covers 4.
    if (!campo(texto, p + 1, 1, v, j))
        return c;
    c.mesa = v;
    p = texto.indexOf(u'|', p + 1);
    if (!campo(texto, p + 1, 0, v, j))
        return c;
    c.comensales = corto(v);
    c.siguiente = j + 1;
    return c;
}

CobroPDA LeeCobroPDA(const QString &texto)
{
    CobroPDA out;
    out.cabecera = LeeCabeceraPDA(texto);
    // The slots' values when the frame does not carry them: amount, form, room, name.
    const QString kCero = QStringLiteral("0");
    out.pagos[0] = { kCero, QString(), kCero, kCero };
    for (size_t k = 1; k < 5; ++k)
        out.pagos[k] = { kCero, kCero, QString(), QString() };
    qsizetype p = out.cabecera.siguiente;
    if (p < 0)
        return out;
    QString v;
    qsizetype j = 0;
    auto siguiente = [&](QString &valor) {
        if (p < 0 || !campo(texto, p, 0, v, j)) {
            p = -1;
            return false;
        }
        valor = v;
        p = j + 1;
        return true;
    };
    QString importe, dto;
    if (siguiente(importe)) {
        QString t = importe.trimmed();
        t.replace(u'.', u',');
        out.importe = Importe::fromText(t).valueOr(Importe());
    }
    if (siguiente(dto))
        out.dto = dto.trimmed().toDouble();
    // Frame order per slot: amount, form, room, name.
    constexpr int kOrden[4]
        = { charging::kImporte, charging::kFormaPago, charging::kHabitacion, charging::kNombre };
    for (size_t k = 0; k < 5; ++k)
        for (int c : kOrden)
            siguiente(out.pagos[k][size_t(c)]);
    return out;
}

} // namespace kuz::handheld
