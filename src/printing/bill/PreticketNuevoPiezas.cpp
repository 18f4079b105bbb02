#include "printing/bill/PreticketNuevoPiezas.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"

namespace kuz::printing::bill::nuevo {

QString F(platform::Importe x, const char *mascara)
{
    return FormatoMascara(x, QString::fromLatin1(mascara));
}

QString F(double x, const char *mascara)
{
    return FormatoMascara(x, QString::fromLatin1(mascara));
}

QString A(const QString &valor, const char *alineacion, int ancho)
{
    QString v = valor;
    return app::AjustaTexto(v, QString::fromLatin1(alineacion), ancho, QStringLiteral(" "));
}

QByteArray A(const QByteArray &codigo, const QString &valor, const char *alineacion, int ancho)
{
    return TrabajoTexto::fit(
        codigo + TrabajoTexto::ansi(valor.trimmed()), QString::fromLatin1(alineacion), ancho);
}

QByteArray B(int n)
{
    return QByteArray(qMax(n, 0), ' ');
}

QByteArray T(const EstadoPreticketNuevo &e, const QString &texto)
{
    return e.texto.texto(texto);
}

QString TrTexto(const char *utf8)
{
    QString texto = QString::fromUtf8(utf8);
    return app::Traduce(texto, lIdiomaActual);
}

QByteArray Tr(const EstadoPreticketNuevo &e, const char *utf8)
{
    return T(e, TrTexto(utf8));
}

platform::Result<QByteArray> CodigoTamano(int n)
{
    return TrabajoTexto::size(n);
}

void Negrita(DispositivoPagina &d, bool negrita)
{
    FuentePagina f = d.fuente();
    f.negrita = negrita;
    d.setFuente(f);
}

void Tamano(DispositivoPagina &d, double puntos)
{
    FuentePagina f = d.fuente();
    f.tamano = puntos;
    d.setFuente(f);
}

void Fila(DispositivoPagina &d, const QString &etiqueta, const QString &importe)
{
    ImprimeTexto(d, etiqueta, QString(), 0, false);
    ImprimeTexto(d, importe, QStringLiteral("TD"), 6.4, true);
}

void FilaVacia(DispositivoPagina &d)
{
    ImprimeTexto(d, QString(), QString(), 0, true);
}

void Regla(DispositivoPagina &d)
{
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.01);
}

platform::Status EstadoPagina(const DispositivoPagina &d)
{
    if (d.error().isEmpty())
        return {};
    return platform::Status::failure(d.error());
}

} // namespace kuz::printing::bill::nuevo
