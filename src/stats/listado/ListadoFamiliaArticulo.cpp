#include "stats/listado/ListadoFamiliaArticulo.h"

#include "stats/listado/ListadoTexto.h"

namespace kuz::stats {

using platform::Importe;

FormatoFamiliaArticulo FormatoPlatos(CampoFamiliaArticulo::Forma unidades)
{
    using F = CampoFamiliaArticulo::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 3;
    f.campos = { { QStringLiteral("Unidades"), 11, unidades, 0 },
        { QStringLiteral("Euros."), 11, F::Decimal, 1 },
        { QStringLiteral("Media"), 6, F::Decimal, 1, 0 },
        { QStringLiteral("Coste"), 11, F::Decimal, 2 } };
    return f;
}

ListadoFamiliaArticulo::ListadoFamiliaArticulo(ListadoTexto &texto, FormatoFamiliaArticulo formato)
    : m_texto(texto)
    , m_formato(std::move(formato))
    , m_sumas(m_formato.niveles.size() + 1, Cifras(size_t(m_formato.cifras)))
    , m_totales(size_t(m_formato.cifras))
{
    QByteArray encabezados = QByteArray(m_formato.margen, ' ')
        + ListadoTexto::fit(m_formato.etiqueta, QStringLiteral("I"), m_formato.anchoEtiqueta) + ' ';
    for (const CampoFamiliaArticulo &c : m_formato.campos)
        encabezados += ListadoTexto::fit(c.encabezado, QStringLiteral("D"), c.ancho) + ' ';
    m_texto.columnas(encabezados, m_formato.margenRegla, m_formato.largoRegla);
}

QByteArray ListadoFamiliaArticulo::linea(
    const QString &etiqueta, const Cifras &cifras, bool totales) const
{
    QByteArray l = ListadoTexto::fit(etiqueta, QStringLiteral("I"), m_formato.anchoEtiqueta) + ' ';
    for (const CampoFamiliaArticulo &c : m_formato.campos) {
        Importe valor = cifras[size_t(c.cifra)];
        QString textoValor;
        if (c.divisor >= 0) {
            const double unidades = cifras[size_t(c.divisor)].toDouble();
            const bool divide = totales                                              ? unidades != 0
                : m_formato.media == FormatoFamiliaArticulo::Media::UnaUnidadAlMenos ? unidades >= 1
                                                                                     : unidades > 0;
            if (divide)
                valor = valor.divide(unidades, 2);
        }
        if (c.forma == CampoFamiliaArticulo::Forma::Cuenta)
            textoValor = ListadoTexto::cuenta(valor.redondea(0).units() / Importe::kEscala);
        else
            textoValor = ListadoTexto::importe(valor.redondea(2));
        l += ListadoTexto::fit(textoValor, QStringLiteral("D"), c.ancho) + ' ';
    }
    return l;
}

void ListadoFamiliaArticulo::suma(Cifras &a, const Cifras &b) const
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
}

void ListadoFamiliaArticulo::lineaArticulo()
{
    m_texto.linea(
        QByteArray(m_formato.margen, ' ') + linea(m_claves.back(), m_sumas.back(), false));
    suma(m_sumas[m_sumas.size() - 2], m_sumas.back());
    m_sumas.back() = Cifras(size_t(m_formato.cifras));
}

void ListadoFamiliaArticulo::bloque(size_t nivel)
{
    const FormatoFamiliaArticulo::Nivel &n = m_formato.niveles[nivel];
    const QByteArray regla = m_texto.trazo(m_formato.margenRegla, m_formato.largoRegla);
    m_texto.linea(regla);
    m_texto.linea(QByteArray(m_formato.margen, ' ')
        + linea(n.prefijo + m_claves[qsizetype(nivel)].trimmed(), m_sumas[nivel], false));
    m_texto.linea(regla);
    m_texto.linea();
    suma(nivel == 0 ? m_totales : m_sumas[nivel - 1], m_sumas[nivel]);
    m_sumas[nivel] = Cifras(size_t(m_formato.cifras));
}

void ListadoFamiliaArticulo::fila(const QStringList &claves, const Cifras &cifras)
{
    QStringList nuevas;
    for (const QString &c : claves)
        nuevas << c.trimmed();
    if (m_claves.isEmpty()) {
        m_claves = nuevas;
        m_texto.cabecera();
    }
    m_texto.bloque(m_formato.limiteDetalle);
    qsizetype cambio = 0;
    while (cambio < nuevas.size() && nuevas[cambio] == m_claves[cambio])
        ++cambio;
    if (cambio < nuevas.size()) {
        lineaArticulo();
        // The inner blocks close first; each on a new page when this one is too full.
        for (qsizetype nivel = qsizetype(m_formato.niveles.size()) - 1; nivel >= cambio; --nivel) {
            m_texto.bloque(m_formato.niveles[size_t(nivel)].limite);
            bloque(size_t(nivel));
        }
        m_claves = nuevas;
    }
    suma(m_sumas.back(), cifras);
}

void ListadoFamiliaArticulo::cierra()
{
    if (m_claves.isEmpty())
        return;
    m_texto.bloque(m_formato.limiteCierre);
    lineaArticulo();
    for (qsizetype nivel = qsizetype(m_formato.niveles.size()) - 1; nivel >= 0; --nivel)
        bloque(size_t(nivel));
    const QByteArray regla = m_texto.trazo(m_formato.margenRegla, m_formato.largoRegla);
    m_texto.linea();
    m_texto.linea(regla);
    m_texto.linea(
        QByteArray(m_formato.margen, ' ') + linea(QStringLiteral("Totales:"), m_totales, true));
    m_texto.linea(regla);
    m_texto.nota(m_formato.nota);
}

} // namespace kuz::stats
