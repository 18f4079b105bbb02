/*
 * Gathers a print job as raw bytes and writes it to a temporary file for the senders, and formats
 * numbers by mask for its lines. An object encodes text in the code page it was built with,
 * whereas size and textoCargado read the calling thread's last loaded profile and so depend on a
 * load made before. Adding bytes cannot report a failure; problems appear when codes are evaluated
 * or in escribe. The file whose path escribe returns is left for the caller to send or remove.
 */
#include "printing/TrabajoTexto.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "printing/Codificacion.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"

#include <QFile>

#include <algorithm>
#include <cstring>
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
    // ConvierteOem takes its text by non-const reference, so it works on a copy and the caller's
    // string stays as it was.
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
    // A negative length gives an empty rule.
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
    // The line and its CR LF in one growth: a listing writes thousands of lines.
    const qsizetype antes = m_bytes.size();
    m_bytes.resize(antes + bytes.size() + 2);
    // The pointer is taken after the resize, which may move the buffer. A line of 5 bytes grows
    // the job by 7, with CR at offset 5 and LF at 6.
    char *o = m_bytes.data() + antes;
    std::memcpy(o, bytes.constData(), size_t(bytes.size()));
    o[bytes.size()] = '\r';
    o[bytes.size() + 1] = '\n';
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
    // A short write counts as a failure, and the flush brings out errors of data still in the
    // buffer while the file can be removed.
    if (f.write(m_bytes) != m_bytes.size() || !f.flush())
        error = f.errorString();
    f.close();
    // Closing can fail too; it is looked at only when nothing failed earlier, so the first cause
    // is the one reported.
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

Mascara leeMascara(QStringView mascara)
{
    // "#,##0.00" gives 2 decimals, at least 1 digit before the comma, and thousands separators.
    // Every character after the point counts as a decimal, whether "0" or "#".
    const qsizetype punto = mascara.indexOf(u'.');
    const QStringView entera = punto < 0 ? mascara : mascara.left(punto);
    return { punto < 0 ? 0 : int(mascara.size() - punto - 1), int(entera.count(u'0')),
        entera.contains(u',') };
}

// `s` is the number already rounded and written with the comma; the mask adds its zeros. Read
// through views, and `s` itself comes back where the mask changes nothing (most amounts of a
// listing).
QString completa(const QString &s, const Mascara &m)
{
    // The sign is set aside so that added zeros go between it and the digits: "-5" under "00"
    // becomes "-05".
    const bool negativo = s.startsWith(u'-');
    const QStringView numero = QStringView(s).mid(negativo ? 1 : 0);
    qsizetype fin = numero.indexOf(u',');
    if (fin < 0)
        fin = numero.size();
    QStringView entera = numero.left(fin);
    const QStringView resto = numero.mid(fin);
    const bool sinEntera = m.minimos == 0 && entera == u"0"; // "#.00" writes 0.5 as ",50"
    if (sinEntera)
        entera = {};
    // Thousands points are not digits: "1.234" counts as 4.
    const int digitos = int(entera.size() - entera.count(u'.'));
    const int ceros = digitos < m.minimos ? m.minimos - digitos : 0;
    const auto sinCifra = [](QStringView t) {
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    };
    // A minus is kept only if some digit from 1 to 9 is left, so "-0,00" comes out as "0,00".
    const bool signo = negativo && !(sinCifra(entera) && sinCifra(resto));
    if (!sinEntera && ceros == 0 && signo == negativo)
        return s;
    QString r;
    r.reserve((signo ? 1 : 0) + ceros + entera.size() + resto.size());
    if (signo)
        r += u'-';
    r += QString(ceros, u'0');
    r += entera;
    r += resto;
    return r;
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
    // An amount holds no more than kDecimales decimals, so a longer mask goes through the double
    // version; otherwise the amount writes its own digits with no conversion.
    if (m.decimales > platform::Importe::kDecimales)
        return FormatoMascara(valor.toDouble(), mascara);
    return completa(valor.toString(m.decimales, m.miles), m);
}

} // namespace kuz::printing
