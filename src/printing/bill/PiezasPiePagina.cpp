/*
 * Builds the closing texts of a page bill and draws them. The builders return lines, an empty list
 * meaning that nothing prints, and DibujaLineasPie puts them on the sheet one by one. Size
 * sequences may travel inside a line as its prefix: SecuenciasPerfilPagina fetches them and limpia
 * removes them just before drawing. GraciasPagina differs from the other builders in that it can
 * also change the loaded Perfil.
 */
#include "printing/bill/PiezasPiePagina.h"

#include "common/Numeros.h"
#include "data/lookups/BloquesCliente.h"
#include "platform/core/Codepage.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Result;
using platform::Status;

namespace {

QString blancosPagina(int n)
{
    // A negative width gives an empty text here instead of reaching the QString constructor.
    return QString(std::max(0, n), u' ');
}

} // namespace

QString RayaPagina(int n)
{
    return QString(std::max(0, n), QChar(kRayaPagina));
}

QString CajaArribaPagina()
{
    return blancosPagina(6) + QChar(0x250C) + RayaPagina(25) + QChar(0x2510);
}

QString CajaAbajoPagina()
{
    return blancosPagina(6) + QChar(0x2514) + RayaPagina(25) + QChar(0x2518);
}

QString SecuenciasPagina::limpia(QString linea) const
{
    // The sequences go before the control characters: once SinControlPagina had taken a control
    // character out of one, remove would no longer match it and its printable rest would be drawn.
    for (const QString *s : { &grande, &normal, &negrita })
        if (!s->isEmpty())
            linea.remove(*s);
    return SinControlPagina(linea);
}

Result<SecuenciasPagina> SecuenciasPerfilPagina()
{
    SecuenciasPagina s;
    // A sequence is bytes for the receipt printer: read one to one, so that its length is
    // what the fields count.
    const auto lee = [](int n, QString &destino) -> Status {
        auto c = nuevo::CodigoTamano(n);
        if (!c.ok())
            return Status::failureOf(c);
        destino = QString::fromLatin1(*c);
        return {};
    };
    if (Status st = lee(1, s.normal); !st.ok())
        return Result<SecuenciasPagina>::failureOf(st);
    if (Status st = lee(33, s.grande); !st.ok())
        return Result<SecuenciasPagina>::failureOf(st);
    s.negrita = Perfil.cImpNegrillaON;
    return s;
}

Status DibujaLineasPie(HojaCuenta &h, const QStringList &lineas, const SecuenciasPagina &secuencias)
{
    for (const QString &l : lineas) {
        // The break is settled before the line is drawn and counted, so a failure stops with the
        // earlier lines on the sheet and this one not counted.
        if (Status st = AntesDeLineaCuenta(h); !st.ok())
            return st;
        ImprimeTexto(*h.d, secuencias.limpia(l), QStringLiteral("I"), 0, true);
        ++h.contador;
    }
    return {};
}

FormaMembrete FormaMembreteDrumelo(int bloque)
{
    // The values follow the field order: names margin, names gap, streets, towns, CIF. Block 2
    // therefore writes 6 blanks, the left name, 13 blanks and the right name; 1 and 3 share the
    // default, where the names touch.
    switch (bloque) {
    case 2:
        return { 6, 13, 1, 8, 10 };
    case 4:
        return { 6, 6, 1, 8, 11 };
    default:
        return { 0, 0, 6, 13, 15 };
    }
}

QStringList FormularioFirmaPagina(const QString &tamano)
{
    return { tamano + blancosPagina(3) + QStringLiteral("Nombre/Name:") + QString(35, u'_'),
        CajaArribaPagina(), QString(), blancosPagina(40) + QStringLiteral("Hab:_____"), QString(),
        QString(), CajaAbajoPagina() };
}

Result<QStringList> MembreteDrumeloPagina(const QString &tamano)
{
    const int bloque = BloqueDrumelo();
    // No letterhead chosen is a success with no lines, and no block is read.
    if (bloque == 0)
        return QStringList();
    auto b = data::LeeBloqueCliente(bloque);
    if (!b.ok())
        return Result<QStringList>::failureOf(b);
    const FormaMembrete f = FormaMembreteDrumelo(bloque);
    // The form's seven lines and the six below make the thirteen; within the form only the name
    // line carries tamano.
    QStringList l = FormularioFirmaPagina(tamano);
    l << tamano + RayaPagina(52)
      << tamano + blancosPagina(f.margenNombres) + b->nombreIzq + blancosPagina(f.entreNombres)
            + b->nombreDer
      << tamano + blancosPagina(6) + b->calleIzq + blancosPagina(f.entreCalles) + b->calleDer
      << tamano + blancosPagina(6) + b->poblacionIzq + blancosPagina(f.entrePoblaciones)
            + b->poblacionDer
      << tamano + blancosPagina(6) + QStringLiteral("CIF ") + terminal::cNIF
            + blancosPagina(f.entreCif) + b->telefono
      << tamano + RayaPagina(52);
    return l;
}

QStringList RecibidoCambioPagina(const ContextoCobro &cobro, bool staging, const QString &prefijo)
{
    if (!terminal::activo(terminal::Param.lTextoDevolucion) || !staging)
        return {};
    if (common::ConvierteNumero(cobro.recibido) == 0)
        return {};
    return { prefijo + QStringLiteral("Recibido: ") + cobro.recibido
            + QStringLiteral("   Devolución: ") + cobro.cambio,
        QString() };
}

QStringList CajaFirmaPagina()
{
    QStringList l { QString() };
    l << FormularioFirmaPagina();
    return l;
}

QStringList LineasFirmaPagina(const QString &lineaHabitacion, bool soloHabitacion)
{
    QStringList l;
    if (!lineaHabitacion.isEmpty())
        l << lineaHabitacion;
    // With soloHabitacion and no room line the list comes back empty.
    if (soloHabitacion)
        return l;
    const QString raya = blancosPagina(6) + QString(18, u'_');
    l << raya << QString() << blancosPagina(45) + QStringLiteral("Hab:_____") << QString() << raya;
    return l;
}

QStringList GraciasPagina(const QString &idiomaHuesped, const ReglasGracias &reglas)
{
    const auto &P = terminal::Param;
    if ((reglas.conWostrin && P.lWostrin == u"1") || !terminal::activo(P.lGracias))
        return {};
    if (P.lGracias == u"2")
        return { reglas.catalan };
    // Without porIdioma the language is not looked at, so the tests below serve only layouts that
    // go by the guest.
    if (!reglas.porIdioma || idiomaHuesped == u"1")
        return { reglas.espanol };
    if (idiomaHuesped == u"2")
        return { reglas.ingles };
    // Codes "1" and "2" have returned by now, so a "3" prints nothing and only a guest without a
    // language goes on.
    if (!idiomaHuesped.isEmpty())
        return {};
    if (terminal::activo(P.lRestPelmok))
        return { reglas.pelmok };
    if (P.lLaser != u"1")
        return { reglas.sinLaser };
    // The profile's empty thanks is replaced in memory, until the next profile load.
    if (Perfil.cImpTextoGracias.isEmpty())
        Perfil.cImpTextoGracias = reglas.perfil;
    return {};
}

QStringList GraciasAlemanPagina()
{
    if (!terminal::activo(terminal::Param.lAlemán))
        return {};
    return { QStringLiteral("    DANKE FÜR IHREN BESUCH") };
}

QString OtraMonedaPagina(
    const QString &etiqueta, const QString &importe, int ancho, const QString &tamano)
{
    // The 20 blanks and the label stand outside ancho, which sizes the amount alone.
    return tamano + blancosPagina(20) + etiqueta + nuevo::A(importe, "D", ancho);
}

} // namespace kuz::printing::bill
