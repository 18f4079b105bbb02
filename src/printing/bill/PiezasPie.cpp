/*
 * Writes the end of a receipt bill line by line into a TrabajoTexto job: signature boxes, client
 * blocks, received and change, and thanks. The Borde and Campo functions build single lines as
 * bytes, and the Escribe functions join them and append them to the caller's job. What prints is
 * decided from terminal::Param at the moment of the call, so a piece switched off there leaves the
 * job untouched. The client block alone reads data, and it hands a failed read back as a Status.
 */
#include "printing/bill/PiezasPie.h"

#include "common/Numeros.h"
#include "data/lookups/BloquesCliente.h"
#include "printing/bill/ComunPreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <algorithm>

namespace kuz::printing::bill {

int CopiasCuenta(int copiasFormaPago, int copiasPerfil, bool copiaDto)
{
    // The discounted table outranks both settings: a method with 3 copies still gives 2 here.
    if (copiaDto)
        return 2;
    // Both -1 and 0 drop to the profile, so (-1, 3, false) gives 3.
    if (copiasFormaPago > 0)
        return copiasFormaPago;
    // A method without a row (or of no copies) on a profile of no copies still prints once.
    return std::max(1, copiasPerfil);
}

QByteArray BordeFirmaArriba()
{
    // The corners are raw byte values joined to a QByteArray, so no text conversion touches them;
    // 1 + 25 + 1 gives the 27 columns after the margin.
    return blancos(6) + char(218) + raya(25) + char(191);
}

QByteArray BordeFirmaAbajo()
{
    return blancos(6) + char(192) + raya(25) + char(217);
}

QByteArray CampoNombreFirma(const QByteArray &s1)
{
    return s1 + blancos(3) + "Nombre/Name:" + QByteArray(35, '_');
}

QByteArray CampoHabitacionFirma()
{
    return blancos(40) + "Hab:_____";
}

void EscribeFormularioFirma(TrabajoTexto &j, const QByteArray &s1, const QByteArray &antesPie)
{
    j.linea(CampoNombreFirma(s1)).linea(BordeFirmaArriba()).linea();
    j.linea(CampoHabitacionFirma()).linea().linea();
    j.linea(antesPie + BordeFirmaAbajo());
}

void EscribeCajaPreticket(
    TrabajoTexto &j, const QByteArray &s1, const std::optional<QByteArray> &campo)
{
    j.linea(s1 + BordeFirmaArriba()).linea();
    // An engaged but empty value still writes a line; only nullopt shortens the box by one.
    if (campo)
        j.linea(*campo);
    j.linea().linea();
    j.linea(s1 + BordeFirmaAbajo());
}

bool EscribeCajasPreticket(TrabajoTexto &j, const QByteArray &s1, bool huesped, bool staging,
    const std::function<void()> &caja)
{
    if (!terminal::activo(terminal::Param.lFirmaPreticket))
        return false;
    j.linea(s1);
    // The two tests are independent: a pre-invoice without a guest, outside a close, gets two
    // boxes, and a guest's bill at most one.
    if (terminal::Param.lFenko != u"1" && (terminal::activo(terminal::Param.PreFactura) || huesped))
        caja();
    if (!huesped && !staging)
        caja();
    j.linea();
    return true;
}

int BloqueDrumelo()
{
    const QString &d = terminal::Param.lDrumelo;
    // The size test comes first because at(0) needs a character; an empty value or "12" ends as 0.
    if (d.size() == 1 && d.at(0) >= u'1' && d.at(0) <= u'4')
        return d.at(0).digitValue();
    return 0;
}

platform::Status EscribeBloqueCliente(
    TrabajoTexto &j, int bloque, const QByteArray &prefijo, int anchoRaya)
{
    auto b = data::LeeBloqueCliente(bloque);
    if (!b.ok())
        return platform::Status::failureOf(b);
    const auto t = [](const QString &s) { return TrabajoTexto::textoCargado(s); };
    const QByteArray margen = blancos(6), hueco = blancos(6);
    const bool alMargen = bloque == 1 || bloque == 3;
    j.linea(prefijo + raya(anchoRaya));
    j.linea(prefijo + (alMargen ? t(b->nombreIzq) + blancos(2) : margen + t(b->nombreIzq) + hueco)
        + t(b->nombreDer));
    j.linea(prefijo + margen + t(b->calleIzq) + hueco + t(b->calleDer));
    j.linea(prefijo + margen + t(b->poblacionIzq) + hueco + t(b->poblacionDer));
    j.linea(prefijo + margen + "CIF " + t(terminal::cNIF) + hueco + t(b->telefono));
    j.linea(prefijo + raya(anchoRaya));
    return {};
}

platform::Status EscribeClienteDrumelo(TrabajoTexto &j, const QByteArray &s1, int anchoRaya)
{
    const int bloque = BloqueDrumelo();
    if (bloque == 0)
        return {};
    // The form is in the job before the block is read, so a failure below returns with those lines
    // already written.
    EscribeFormularioFirma(j, s1);
    return EscribeBloqueCliente(j, bloque, s1, anchoRaya);
}

QString RecibidoCambio(const ContextoCobro &cobro, bool staging)
{
    if (!terminal::activo(terminal::Param.lTextoDevolucion) || !staging)
        return {};
    // The number serves only as a test for zero; the line shows the text as it came.
    if (common::ConvierteNumero(cobro.recibido) == 0)
        return {};
    return QStringLiteral("Recibido: ") + cobro.recibido + QStringLiteral("   Devolución: ")
        + cobro.cambio;
}

void EscribeRecibidoCambio(
    TrabajoTexto &j, const ContextoCobro &cobro, bool staging, const QByteArray &prefijo, bool ansi)
{
    const QString texto = RecibidoCambio(cobro, staging);
    if (texto.isEmpty())
        return;
    j.linea(prefijo + (ansi ? TrabajoTexto::ansi(texto) : TrabajoTexto::textoCargado(texto)));
    j.linea();
}

void EscribeGracias(TrabajoTexto &j, const QString &idiomaHuesped, const FormaGracias &forma)
{
    if (terminal::Param.lWostrin == u"1" || !terminal::activo(terminal::Param.lGracias))
        return;
    // Decided ahead of the language and of copia, so a copy carries the Catalan line too.
    if (terminal::Param.lGracias == u"2") {
        const QString catalan = QStringLiteral("    GRÀCIES PER LA SEVA VISITA");
        j.linea(forma.tamano
            + (forma.ansi ? TrabajoTexto::ansi(catalan) : TrabajoTexto::textoCargado(catalan)));
        return;
    }
    if (idiomaHuesped == u"2") {
        j.linea(forma.tamano + "    THANKS FOR YOUR VISIT");
        return;
    }
    if (idiomaHuesped != u"1" && !idiomaHuesped.isEmpty())
        return;
    if (forma.copia)
        j.linea();
    else if (idiomaHuesped.isEmpty() && forma.espanolSinTamano)
        j.linea("    GRACIAS POR SU VISITA");
    else
        j.linea(forma.tamano + "    GRACIAS POR SU VISITA");
}

void EscribeGraciasAleman(TrabajoTexto &j, const QByteArray &prefijo)
{
    if (terminal::activo(terminal::Param.lAlemán))
        j.linea(prefijo + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
}

} // namespace kuz::printing::bill
