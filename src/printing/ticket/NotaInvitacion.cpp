/*
 * Builds the invitation note as printer bytes and, in a separate call, sends such bytes to a
 * department's printer. The two meet only in the byte array, so the note must already carry its
 * encoding and control sequences when it is sent. Sending finds the device, writes a print file
 * and tries it until it is accepted or given up.
 */
#include "printing/ticket/NotaInvitacion.h"

#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/SeccionPie.h"
#include "printing/cocina/AjustesCocina.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Result;
using platform::Status;

namespace {

const QByteArray kEsc("\x1b", 1);

// ESC ! n sets the whole print mode at once, its bits added up: 24 is 16 for double height plus 8
// for emphasis. The mode lasts until the next one, hence the `modo(0)` after each use.
QByteArray modo(int n)
{
    return kEsc + '!' + char(n);
}

QByteArray color(int n)
{
    return kEsc + 'r' + char(n);
}

} // namespace

Result<QByteArray> NotaInvitacion(const DatosNotaInvitacion &d)
{
    // Asked first, so a profile without this sequence fails before any text is built.
    auto tamano = TrabajoTexto::size(1);
    if (!tamano.ok())
        return Result<QByteArray>::failure(tamano.error());
    TrabajoTexto t(CodigoPaginaCargada());
    // Every text in the printer's code page, like the product.
    const auto texto = [&t](const QString &s) { return t.texto(s); };
    t.linea(TrabajoTexto::rule(33, '='));
    t.linea(color(1) + modo(40) + texto(QStringLiteral("  Dpto: ") + d.dpto) + modo(0) + color(0));
    t.linea(color(0)
        + texto(QStringLiteral(" Fecha: ") + d.momento.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("  Hora:") + d.momento.toString(QStringLiteral("HH:mm:ss"))));
    t.linea(color(0) + texto(QStringLiteral("Camarero: ") + d.camarero));
    t.linea(color(0) + texto(QStringLiteral("Mesa: ")) + modo(59) + texto(d.mesa) + modo(0)
        + texto(QStringLiteral("   Paxs: ")) + modo(59) + texto(d.comensales) + modo(0));
    t.linea(TrabajoTexto::rule(33, '-'));
    t.linea(" ");
    t.linea(texto(QStringLiteral("      * Invitación Línea *")));
    t.linea(" ");
    const QString unidades = FormatoMascara(d.unidades, QStringLiteral("#0"));
    // Both fields are padded and also cut, giving 3 + 1 + 28 = 32 columns, within the 33 of the
    // rules.
    const QString producto
        = unidades.rightJustified(3, u' ', true) + u' ' + d.producto.leftJustified(28, u' ', true);
    t.linea(modo(24) + t.oem(producto) + modo(0));
    t.linea(" ");
    t.linea(TrabajoTexto::rule(33, '-'));
    t.linea(" ");
    t.linea(*tamano + "Autoriza :___________________________________");
    t.linea();
    const QByteArray margen(6, ' ');
    // The corners and bars are raw code page bytes, added without passing through `texto`.
    t.linea(*tamano + margen + char(218) + TrabajoTexto::rule(25, char(196)) + char(191));
    for (int i = 0; i < 4; ++i)
        t.linea();
    t.linea(*tamano + margen + char(192) + TrabajoTexto::rule(25, char(196)) + char(217));
    t.linea();
    t.linea();
    // The cut command ends in a zero byte, added as a `char` because a string literal would stop
    // at it.
    t.linea(QByteArray("\x1dV") + char(66) + char(0));
    return t.bytes();
}

Status ImprimeNotaInvitacion(int dpto, const QByteArray &nota, int &copias)
{
    auto impresora = DevuelveImpresoraDpto(dpto, 0);
    if (!impresora.ok())
        return Status::failureOf(impresora);
    const QString dispositivo = DispositivoImpresora(*impresora);
    if (dispositivo.trimmed().isEmpty())
        return Status::failure(QStringLiteral(
            "La Impresora de tiquets para este departamento aún no está configurada..."));
    // The preview reads a copy of its own: a successful send deletes the print file.
    if (terminal::Param.lTest != QLatin1String("0")) {
        // Without a copy the editor is skipped and printing goes on.
        const QString copia = bill::CopiaPreticketParaProgramas(nota);
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }
    TrabajoTexto t;
    t.anade(nota);
    auto fichero = t.escribe();
    if (!fichero.ok())
        return Status::failureOf(fichero);
    QString fallo;
    printing::ReintentaImpresion(
        [&] {
            // A failed lookup returns true to end the retries, since asking about the printer
            // would not help; `fallo` carries the error out, and `copias` keeps its earlier value.
            auto c = DevuelveCopiasCocina(dpto, 0);
            if (!c.ok()) {
                fallo = c.error();
                return true;
            }
            copias = *c > 0 ? *c : 1;
            return EnviaFicheroImpresora(dispositivo, QStringLiteral("Orbanza"), *fichero, copias);
        },
        QStringLiteral("Error de impresión"));
    if (!fallo.isEmpty())
        return Status::failure(fallo);
    return {};
}

} // namespace kuz::printing::ticket
