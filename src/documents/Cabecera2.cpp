/*
 * Puts the header block together section by section, in print order: department detail, screen
 * heading, profile lines, customer, tax number. The pointer `d` settles the form once at the top:
 * null sends the sections to the text file, set draws them on the page printer, the screen heading
 * excepted. Customer data and detail lines are read between sections, so a failed read returns at
 * once and leaves the earlier sections already printed.
 */
#include "documents/Cabecera2.h"

#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <array>

namespace kuz::documents {

using platform::Status;
using printing::DatosCliente;
using printing::DispositivoPagina;
using printing::TrabajoTexto;

namespace {

constexpr char kRegla = char(0xC4);

// The company address as the block holds it: 40 characters, cut or padded with blanks.
QString direccion40()
{
    return terminal::cDireccion.left(40).leftJustified(40, u' ');
}

void lineaPagina(DispositivoPagina &d, const QString &texto, double x = 0, bool avanza = true)
{
    printing::ImprimeTexto(d, texto, QStringLiteral("I"), x, avanza);
}

void clienteFichero(TrabajoTexto &t, const DatosCliente &c)
{
    const QByteArray regla
        = TrabajoTexto::rule(terminal::activo(terminal::Param.lTicketComp) ? 35 : 52, kRegla);
    // Trimmed before fitting, so blanks stored around a value do not use up its width.
    const auto campo = [&t](const QString &valor, int ancho) {
        return TrabajoTexto::fit(t.texto(valor.trimmed()), QStringLiteral("I"), ancho);
    };
    t.linea(regla);
    t.linea(t.texto(QStringLiteral("Emp/Nom.: ")) + campo(c.nombre, 30));
    t.linea(t.texto(QStringLiteral("Direccion: ")) + campo(c.direccion, 30));
    // The widest use of the narrow ticket: 9 + 5 + 11 + 10 characters make exactly the 35 of its
    // rule, so widening a field here would overrun it.
    t.linea(t.texto(QStringLiteral("CPostal: ")) + campo(c.cpostal, 5)
        + t.texto(QStringLiteral("    C.I.F.:")) + campo(c.nif, 10));
    t.linea(t.texto(QStringLiteral("Poblacion: ")) + campo(c.poblacion, 20));
    t.linea(t.texto(QStringLiteral("Pais: ")) + campo(c.pais, 15));
    t.linea(regla);
}

// Every label drawn, a value as it is (an empty one leaves the label alone), between rules
// from the margin to 16 cm.
void clientePagina(DispositivoPagina &d, const DatosCliente &c)
{
    printing::ImprimeLinea(d, 0, 5, 0.02);
    lineaPagina(d, QStringLiteral("Emp/Nom.: ") + c.nombre);
    lineaPagina(d, QStringLiteral("Direccion: ") + c.direccion);
    // No line advance here, so the C.I.F. drawn next, 3.8 further right, shares the line with the
    // postcode.
    lineaPagina(d, QStringLiteral("CPostal: ") + c.cpostal, 0, false);
    lineaPagina(d, QStringLiteral("C.I.F.:") + c.nif, 3.8);
    lineaPagina(d, QStringLiteral("Poblacion: ") + c.poblacion);
    lineaPagina(d, QStringLiteral("Pais: ") + c.pais);
    printing::ImprimeLinea(d, 0, 5, 0.02);
}

} // namespace

Status Cabecera2(TrabajoTexto &fichero, const PeticionCabecera2 &peticion)
{
    DispositivoPagina *d = nullptr;
    if (!peticion.soloFichero && terminal::activo(terminal::Param.lLaser)) {
        // Borrowed from ObjImpresion, which keeps the printer; it is checked before anything is
        // written, so this failure leaves no partial block.
        d = printing::ObjImpresion.get();
        if (!d)
            return Status::failure(QStringLiteral("No hay ninguna impresora de página abierta"));
        // These margins are shared printing state and stay set after the return; the cursor is
        // then placed from them.
        printing::nMargenSuperior = terminal::Param.nCabecera;
        printing::nMargenIzquierdo = terminal::Param.nMargenIzq;
        d->setCurrentY(printing::nMargenSuperior);
        d->setCurrentX(printing::nMargenIzquierdo);
    }

    // The writers below receive only their destination, not the detail, so the load has to come
    // first. A false result is no error: the section is skipped.
    auto detalle = printing::CargaDetalleCabecera(peticion.departamento);
    if (!detalle.ok())
        return Status::failureOf(detalle);
    if (*detalle) {
        if (d)
            printing::DibujaDetalleCabecera(*d);
        else
            printing::EscribeDetalleCabecera(fichero);
    }

    if (peticion.cTmp == printing::kPorPantalla && peticion.cDpto != QLatin1String("Todos")) {
        fichero.linea();
        fichero.linea(fichero.texto(QStringLiteral("     ") + peticion.cDpto));
        fichero.linea();
    }

    const std::array<const QString *, 5> cabeceras = { &printing::Perfil.cImpCabecera1,
        &printing::Perfil.cImpCabecera2, &printing::Perfil.cImpCabecera3,
        &printing::Perfil.cImpCabecera4, &printing::Perfil.cImpCabecera5 };
    for (const QString *l : cabeceras) {
        if (l->trimmed().isEmpty())
            continue;
        if (d)
            lineaPagina(*d, *l);
        else
            fichero.linea(fichero.texto(*l));
    }

    auto cliente = printing::LeeClienteCabecera(peticion.nCliente);
    if (!cliente.ok())
        return Status::failureOf(cliente);
    // A failed read has returned above; an empty value here means there is no customer to print.
    if (cliente->has_value()) {
        if (d)
            clientePagina(*d, **cliente);
        else
            clienteFichero(fichero, **cliente);
    }

    if (!peticion.lNif)
        return {};
    const QString cif = QStringLiteral("CIF ") + terminal::cNIF;
    if (d) {
        // On the page the tax number and the address go together, as two lines, and both depend on
        // lDir and lRestPelmok. In the text form the tax number prints even without lDir, and the
        // address joins it on the same line.
        if (peticion.lDir && terminal::Param.lRestPelmok != QLatin1String("1")) {
            lineaPagina(*d, cif);
            lineaPagina(*d, direccion40());
        }
    } else if (peticion.lDir) {
        fichero.linea(fichero.texto(cif + QStringLiteral("  ")) + fichero.oem(direccion40()));
    } else {
        fichero.linea(fichero.texto(cif));
    }
    return {};
}

} // namespace kuz::documents
