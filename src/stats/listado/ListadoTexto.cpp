#include "stats/listado/ListadoTexto.h"

#include "printing/Codificacion.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/DestinosListado.h"
#include "printing/EnvioImpresora.h"
#include "stats/listado/ContextoListado.h"

#include <QFile>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace kuz::stats {

namespace {

constexpr char kFormFeed = '\x0C';
constexpr char kReglaImpresora = char(0xC4);

// A line of blanks and the printer rule only: what trazo() writes.
bool esRegla(QByteArrayView linea)
{
    bool raya = false;
    for (char c : linea) {
        if (c == kReglaImpresora)
            raya = true;
        else if (c != ' ')
            return false;
    }
    return raya;
}

// The listing, written in CP1252, in the printer's code page: its rules in that page's line
// character (0xC4 of the OEM pages), or "-" in a page that has none. A CP1252 printer takes the
// listing as it was written.
QByteArray paraImpresora(const QByteArray &listado, const QString &pagina)
{
    if (pagina.trimmed().compare(QLatin1String("CP1252"), Qt::CaseInsensitive) == 0)
        return listado;
    const QByteArray trazo = printing::CodificaTexto(QStringLiteral("\u2500"), pagina);
    const char raya = trazo == "?" ? '-' : trazo.front();
    QByteArray out;
    out.reserve(listado.size());
    // The text between two rules goes over at once.
    qsizetype texto = 0;
    const auto hasta = [&](qsizetype fin) {
        if (fin > texto)
            out += printing::RecodificaTrabajo(
                QByteArray::fromRawData(listado.constData() + texto, fin - texto),
                QStringLiteral("CP1252"), pagina);
    };
    // Line by line, each end found by its CR: Qt's search for the two bytes costs more than
    // the recoding.
    const char *datos = listado.constData();
    const qsizetype n = listado.size();
    const auto finDeLinea = [&](qsizetype desde) {
        while (desde < n) {
            const auto *cr
                = static_cast<const char *>(std::memchr(datos + desde, '\r', size_t(n - desde)));
            if (!cr)
                break;
            const qsizetype en = cr - datos;
            if (en + 1 < n && datos[en + 1] == '\n')
                return en + 2;
            desde = en + 1;
        }
        return n;
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype fin = finDeLinea(i);
        const QByteArrayView linea = QByteArrayView(listado).sliced(i, fin - i);
        if (esRegla(linea.endsWith("\r\n") ? linea.chopped(2) : linea)) {
            hasta(i);
            QByteArray r = linea.toByteArray();
            r.replace(kReglaImpresora, raya);
            out += r;
            texto = fin;
        }
        i = fin;
    }
    hasta(listado.size());
    return out;
}

QString fechaCorta(const std::optional<QDate> &d)
{
    return d ? ListadoTexto::fecha(*d) : QString();
}

} // namespace

ListadoTexto::ListadoTexto(ContextoListado &contexto, QString titulo, bool paginado)
    : m_contexto(contexto)
    , m_titulo(std::move(titulo))
    , m_paginado(paginado)
    , m_trabajo(QStringLiteral("CP1252"))
{ }

void ListadoTexto::columnas(const QByteArray &encabezados, int margenRegla, int largoRegla)
{
    m_encabezados = encabezados;
    m_margenRegla = margenRegla;
    m_largoRegla = largoRegla;
}

void ListadoTexto::cabecera()
{
    ++m_pagina;
    if (m_paginado && m_pagina > 1)
        m_trabajo.linea(QByteArray(1, kFormFeed));
    m_contador = m_cabecera ? m_cabecera(*this) : cabeceraEstadistica();
}

int ListadoTexto::cabeceraEstadistica()
{
    const SeleccionEstadistica &sel = m_contexto.seleccion();
    m_trabajo.linea(m_paginado
            ? fit(QStringLiteral("Pág. ") + cuenta(m_pagina), QStringLiteral("D"), kAncho)
            : QByteArray());
    m_trabajo.linea(QByteArray(kAncho, ' '));
    m_trabajo.linea(fit(QStringLiteral("ESTADISTICA"), QStringLiteral("C"), kAncho));
    m_trabajo.linea(fit(m_titulo, QStringLiteral("C"), kAncho));
    if (m_conDptos || m_conPeriodo) {
        m_trabajo.linea();
        // The boxes as they stand: the centring trims what the line holds, not the boxes.
        if (m_conDptos)
            m_trabajo.linea(fit(m_lineaDptos.value_or(QStringLiteral("Dpto  Del: ") + sel.dptoIni
                                    + QStringLiteral(" al: ") + sel.dptoFin),
                QStringLiteral("C"), kAncho));
        if (m_conPeriodo)
            m_trabajo.linea(
                fit(m_lineaFechas.value_or(lineaPeriodo(sel)), QStringLiteral("C"), kAncho));
        m_trabajo.linea();
    }
    m_trabajo.linea(m_encabezados);
    regla(m_margenRegla, m_largoRegla);
    return 9;
}

void ListadoTexto::detalle(const QByteArray &bytes)
{
    bloque(m_limiteDetalle);
    linea(bytes);
}

void ListadoTexto::bloque(int limite)
{
    if (m_paginado && m_contador > limite)
        cabecera();
}

void ListadoTexto::linea(const QByteArray &bytes)
{
    m_trabajo.linea(bytes);
    ++m_contador;
}

void ListadoTexto::lineaSinContar(const QByteArray &bytes)
{
    m_trabajo.linea(bytes);
}

void ListadoTexto::regla(int margen, int largo)
{
    m_trabajo.linea(trazo(margen, largo));
}

QByteArray ListadoTexto::trazo(int margen, int largo) const
{
    // Asked anew for every rule: the destination decides the character.
    const bool pantalla = m_contexto.seleccion().destino.tipo == DestinoListado::Tipo::Pantalla;
    return QByteArray(margen, ' ') + QByteArray(largo, pantalla ? '-' : kReglaImpresora);
}

void ListadoTexto::totales(const QList<QByteArray> &campos)
{
    linea(QByteArray(5, ' ') + "Totales:" + fila(0, campos));
}

QByteArray ListadoTexto::fila(int margen, const QList<QByteArray> &campos)
{
    qsizetype largo = margen;
    for (const QByteArray &c : campos)
        largo += c.size() + 1;
    QByteArray l;
    l.reserve(largo);
    l.append(margen, ' ');
    for (const QByteArray &c : campos) {
        l += c;
        l += ' ';
    }
    return l;
}

void ListadoTexto::nota()
{
    nota(QStringLiteral("Importes sin I.V.A."));
}

void ListadoTexto::nota(const QString &texto)
{
    nota(texto, 5);
}

void ListadoTexto::nota(const QString &texto, int margen)
{
    linea(QByteArray(margen, ' ') + "Nota: " + ListadoTexto::texto(texto));
}

platform::Status ListadoTexto::entrega()
{
    const DestinoListado &destino = m_contexto.seleccion().destino;
    if (destino.tipo == DestinoListado::Tipo::Pantalla) {
        if (m_contexto.muestraTexto)
            m_contexto.muestraTexto(m_titulo, m_trabajo.bytes());
        return {};
    }
    const QString pagina
        = platform::RawPrinter::shared().codepage(printing::ImpresoraListado(destino.impresora));
    printing::EnviaListadoImpresora(destino.impresora, paraImpresora(m_trabajo.bytes(), pagina));
    return {};
}

QByteArray ListadoTexto::fit(const QString &valor, const QString &alineacion, int ancho)
{
    return printing::TrabajoTexto::fit(texto(valor.trimmed()), alineacion, ancho);
}

namespace {

// The blanks before a field of `n` characters in `ancho`: "D" all, "C" the odd one on the left.
qsizetype blancosAntes(qsizetype n, char alineacion, int ancho)
{
    const qsizetype sobra = ancho - n;
    return alineacion == 'D' ? sobra : (alineacion == 'C' ? sobra - sobra / 2 : 0);
}

// `n` blanks after what `linea` holds. QByteArray::append(n, ' ') goes through a general insert
// that costs more than the few blanks: a listing pads every field of every line.
void anadeBlancos(QByteArray &linea, qsizetype n)
{
    if (n <= 0)
        return;
    const qsizetype antes = linea.size();
    linea.resize(antes + n);
    std::memset(linea.data() + antes, ' ', size_t(n));
}

} // namespace

void ListadoTexto::anadeCampo(QByteArray &linea, QStringView valor, char alineacion, int ancho)
{
    const QStringView texto = valor.trimmed();
    const qsizetype inicio = linea.size();
    ancho = std::max(ancho, 0);
    // The blanks before the text go first, counted as if each character took one byte, so
    // that the field is not moved over them; a pair of surrogates (one byte) takes the long
    // way.
    if (texto.size() < ancho) {
        const qsizetype antes = blancosAntes(texto.size(), alineacion, ancho);
        anadeBlancos(linea, antes);
        printing::AnadeCp1252(linea, texto);
        if (linea.size() - inicio == antes + texto.size()) {
            anadeBlancos(linea, ancho - texto.size() - antes + 1);
            return;
        }
        linea.truncate(inicio);
    }
    printing::AnadeCp1252(linea, texto);
    const qsizetype n = linea.size() - inicio;
    if (n >= ancho) {
        linea.truncate(inicio + ancho);
    } else {
        const qsizetype antes = blancosAntes(n, alineacion, ancho);
        linea.insert(inicio, antes, ' ');
        anadeBlancos(linea, ancho - n - antes);
    }
    linea += ' ';
}

void ListadoTexto::anadeImporte(
    QByteArray &linea, platform::Importe valor, char alineacion, int ancho)
{
    std::array<char, 40> buf;
    const QLatin1StringView texto = valor.toLatin1(buf, 2);
    ancho = std::max(ancho, 0);
    const qsizetype n = std::min<qsizetype>(texto.size(), ancho);
    const qsizetype antes = blancosAntes(n, alineacion, ancho);
    // The field and its blank at once: `ancho` + 1 bytes, the digits among the blanks.
    const qsizetype inicio = linea.size();
    anadeBlancos(linea, ancho + 1);
    std::memcpy(linea.data() + inicio + antes, texto.data(), size_t(n));
}

namespace {

// The digits of `valor`, grouped by points every three when `miles`, "-" before a negative one,
// written at the end of `buf`.
QStringView cifras(qint64 valor, bool miles, std::array<char16_t, 32> &buf)
{
    quint64 resto = valor < 0 ? 0 - quint64(valor) : quint64(valor);
    qsizetype pos = qsizetype(buf.size());
    int digitos = 0;
    do {
        if (miles && digitos > 0 && digitos % 3 == 0)
            buf[size_t(--pos)] = u'.';
        buf[size_t(--pos)] = char16_t(u'0' + resto % 10);
        resto /= 10;
        ++digitos;
    } while (resto > 0);
    if (valor < 0)
        buf[size_t(--pos)] = u'-';
    return QStringView(buf.data() + pos, qsizetype(buf.size()) - pos);
}

// "dd/mm/yyyy" of a date of four-digit year in `t`; false for any other date.
bool fechaCorta(const QDate &fecha, char16_t (&t)[10])
{
    // The three parts at once: each of year(), month() and day() works them all out.
    int y = 0, m = 0, d = 0;
    fecha.getDate(&y, &m, &d);
    if (!fecha.isValid() || y < 1000 || y > 9999)
        return false;
    const char16_t c[10] = { char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/',
        char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'/', char16_t(u'0' + y / 1000),
        char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10) };
    std::copy(std::begin(c), std::end(c), std::begin(t));
    return true;
}

} // namespace

void ListadoTexto::anadeEntero(QByteArray &linea, qint64 valor, char alineacion, int ancho)
{
    std::array<char16_t, 32> buf;
    anadeCampo(linea, cifras(valor, false, buf), alineacion, ancho);
}

void ListadoTexto::anadeCuenta(QByteArray &linea, qint64 valor, char alineacion, int ancho)
{
    std::array<char16_t, 32> buf;
    anadeCampo(linea, cifras(valor, true, buf), alineacion, ancho);
}

void ListadoTexto::anadeFecha(QByteArray &linea, const QDate &fecha, char alineacion, int ancho)
{
    char16_t t[10];
    if (fechaCorta(fecha, t))
        anadeCampo(linea, QStringView(t, 10), alineacion, ancho);
    else
        anadeCampo(linea, ListadoTexto::fecha(fecha), alineacion, ancho);
}

QString ListadoTexto::importe(platform::Importe valor)
{
    return valor.toString(2);
}

QString ListadoTexto::importe(double valor)
{
    return common::FormatoComa(valor, 2);
}

QString ListadoTexto::cuenta(qint64 valor)
{
    // A whole number needs no rounding: its digits, grouped by points (long listings call this
    // per line).
    std::array<char16_t, 32> buf;
    return cifras(valor, true, buf).toString();
}

QString ListadoTexto::fecha(const QDate &fecha)
{
    // Written by hand: the format string is parsed again on every call otherwise, and long
    // listings call this per line.
    char16_t t[10];
    if (!fechaCorta(fecha, t))
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

QString ListadoTexto::lineaPeriodo(const SeleccionEstadistica &sel)
{
    return QStringLiteral("Fecha Del: ") + fechaCorta(sel.fechaIni) + QStringLiteral(" al: ")
        + fechaCorta(sel.fechaFin);
}

QString ListadoTexto::porcentaje(double valor)
{
    return common::TextoDeValor(QVariant(valor)) + QStringLiteral(" %");
}

} // namespace kuz::stats
