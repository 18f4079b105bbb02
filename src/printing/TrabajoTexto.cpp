#include "printing/TrabajoTexto.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "printing/Codificacion.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace kuz::printing {

TrabajoTexto::TrabajoTexto(QString codigoPagina)
    : m_pagina(std::move(codigoPagina))
{ }

QByteArray TrabajoTexto::ansi(const QString &texto)
{
    return CodificaCp1252(texto);
}

QByteArray TrabajoTexto::oem(const QString &texto) const
{
    QString copia = texto;
    return ConvierteOem(copia, m_pagina);
}

QByteArray TrabajoTexto::texto(const QString &texto) const
{
    return CodificaTexto(texto, m_pagina);
}

QByteArray TrabajoTexto::textoCargado(const QString &texto)
{
    return CodificaTexto(texto, CodigoPaginaCargada());
}

platform::Result<QByteArray> TrabajoTexto::codes(const QString &expresion)
{
    return BytesDeSecuencia(expresion);
}

platform::Result<QByteArray> TrabajoTexto::size(int modo)
{
    return BytesDeSecuencia(common::SecuenciaTamano(Perfil.cImpTamano, modo));
}

QByteArray TrabajoTexto::rule(int n, char byte)
{
    return QByteArray(qMax(n, 0), byte);
}

QByteArray TrabajoTexto::fit(
    const QByteArray &bytes, const QString &alineacion, int ancho, char relleno)
{
    return common::AjustaCampo(bytes, alineacion, ancho, relleno);
}

TrabajoTexto &TrabajoTexto::anade(const QByteArray &bytes)
{
    m_bytes += bytes;
    return *this;
}

TrabajoTexto &TrabajoTexto::linea(const QByteArray &bytes)
{
    m_bytes += bytes;
    m_bytes += "\r\n";
    return *this;
}

platform::Result<QString> TrabajoTexto::escribe() const
{
    QFile f;
    const QString ruta = CreaFicheroTemporal(f);
    if (ruta.isEmpty())
        return platform::Result<QString>::failure(
            QStringLiteral("No se puede crear el fichero de impresión"));
    QString error;
    if (f.write(m_bytes) != m_bytes.size() || !f.flush())
        error = f.errorString();
    f.close();
    if (error.isEmpty() && f.error() != QFileDevice::NoError)
        error = f.errorString();
    if (!error.isEmpty()) {
        // A half job must not reach a printer later as if it were whole.
        QFile::remove(ruta);
        return platform::Result<QString>::failure(
            QStringLiteral("No se puede escribir el fichero de impresión %1: %2").arg(ruta, error));
    }
    return ruta;
}

namespace {

struct Mascara
{
    int decimales = 0;
    int minimos = 0; // least digits before the comma
    bool miles = false;
};

Mascara leeMascara(const QString &mascara)
{
    const qsizetype punto = mascara.indexOf(u'.');
    const QString entera = punto < 0 ? mascara : mascara.left(punto);
    return { punto < 0 ? 0 : int(mascara.size() - punto - 1), int(entera.count(u'0')),
        entera.contains(u',') };
}

// `s` is the number already rounded and written with the comma; the mask adds its zeros.
QString completa(QString s, const Mascara &m)
{
    const bool negativo = s.startsWith(u'-');
    if (negativo)
        s.remove(0, 1);
    qsizetype fin = s.indexOf(u',');
    if (fin < 0)
        fin = s.size();
    QString entera = s.left(fin);
    const QString resto = s.mid(fin);
    if (m.minimos == 0 && entera == QLatin1String("0"))
        entera.clear(); // "#.00" writes 0.5 as ",50"
    const int digitos = int(entera.size() - entera.count(u'.'));
    if (digitos < m.minimos)
        entera.prepend(QString(m.minimos - digitos, u'0'));
    const auto sinCifra = [](const QString &t) {
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    };
    const bool cero = sinCifra(entera) && sinCifra(resto);
    return (negativo && !cero ? QStringLiteral("-") : QString()) + entera + resto;
}

} // namespace

QString FormatoMascara(double valor, const QString &mascara)
{
    const Mascara m = leeMascara(mascara);
    return completa(common::FormatoComa(valor, m.decimales, m.miles), m);
}

QString FormatoMascara(platform::Importe valor, const QString &mascara)
{
    const Mascara m = leeMascara(mascara);
    if (m.decimales > platform::Importe::kDecimales)
        return FormatoMascara(valor.toDouble(), mascara);
    return completa(valor.toString(m.decimales, m.miles), m);
}

} // namespace kuz::printing
