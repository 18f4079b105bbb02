/*
 * Runs a closing listing from the request to the printed result: it checks the waiter's right,
 * walks the departments and prints each with the routine the terminal settings choose.
 * ejecutaListadoCierre drives this through callbacks given to recorreListado, while the print
 * routines arrive in its environment; rutinasListadoCierre builds a set bound to the real dialogs
 * and the terminal's connection. The steps also share global settings: laserListado writes lLaser
 * before a department is printed, and finListadoTexto reads it to choose the ending.
 */
#include "closing/ListadoCierre.h"

#include "closing/HojaCierre.h"
#include "closing/ImpresionListadoCierre.h"
#include "closing/ListadoEstandar.h"
#include "closing/ListadoSumado.h"
#include "closing/VistaListado.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Status;

namespace kuz::closing {

// The new listing setting wins over the UTF-8 one and ignores `ultimo`; it gives way to the
// standard routine only on screen with a request that is not the default one. Otherwise UTF-8
// serves the last department alone: of 1, 4 and 7, only 7 gets it.
RutinaListado rutinaListado(const PeticionListadoCierre &p, bool ultimo)
{
    if (terminal::Param.ListarTiquetNuevoCierre != 0)
        return p.destino == kPorPantalla && !p.esPredeterminada ? RutinaListado::Estandar
                                                                : RutinaListado::Nuevo;
    if (ultimo && terminal::Param.lImprimeCierreUTF8 != 0)
        return RutinaListado::UTF8;
    return RutinaListado::Estandar;
}

Status laserListado(const PeticionListadoCierre &p, int departamento)
{
    if (p.destino == kPorPantalla)
        return {};
    auto laser = data::DptoTieneImpLaser(departamento);
    if (!laser.ok())
        return Status::failureOf(laser);
    // Reduced to "1" or "0" in the global setting, where it stays until the next department
    // overwrites it. A listing on screen returns earlier and leaves the previous value.
    terminal::Param.lLaser = *laser == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// The bytes that close a text listing; a laser printer gets none.
QByteArray finListadoTexto()
{
    if (terminal::Param.lLaser == u"1")
        return {};
    QByteArray b = QByteArrayLiteral("\r\n\x1d\x56\x42");
    // Appended as a single character because adding a C string stops at its first zero byte, which
    // would lose this one.
    b += '\0';
    b += "\r\n";
    if (printing::Perfil.nImpLineas != 0)
        b += "\x0c\r\n";
    return b;
}

// Repeats the send until it succeeds or the person declines, with no limit on attempts; false
// means declined. `avisos.pregunta` is called without a check, so the caller must supply it.
bool enviaListado(const QString &destino, const QString &ruta, const AvisosCierre &avisos)
{
    const QString impresora = printing::DispositivoImpresora(destino);
    while (!printing::EnviaFicheroImpresora(impresora, QStringLiteral("Orbanza"), ruta, 1))
        if (!avisos.pregunta(QStringLiteral("Impresora no preparada desea reintentar..."),
                kTituloImpresionListado))
            return false;
    return true;
}

Status imprimeHojaListado(const QString &destino,
    const std::function<Status(printing::DispositivoPagina &)> &dibuja, bool bandeja)
{
    auto &impresoras = platform::RawPrinter::shared();
    // The printer the destination names becomes the current one, as the picker makes it on its
    // pick, whatever lImpresoraPred says: the sheet never goes to another printer than the form
    // shows. The screen, or a name that is no printer, leaves the current one.
    const QString elegida = printing::DispositivoImpresora(destino);
    if (elegida != kPorPantalla)
        impresoras.setDefault(elegida);
    // Read after setDefault, so it already names the printer chosen above. That choice is not
    // undone on return.
    auto abierta = abreHojaCierre(impresoras.defaultPrinter(), terminal::Param.nCabecera,
        terminal::Param.nMargenIzq, bandeja, 9);
    if (!abierta.ok())
        return Status::failureOf(abierta);
    printing::DispositivoPagina &hoja = **abierta;
    if (const Status st = dibuja(hoja); !st.ok()) {
        hoja.killDoc();
        return st;
    }
    return printing::FinDocumento(hoja);
}

RutinasListado rutinasListadoCierre()
{
    // Must be filled in completely before the lambdas below are built, since each captures its own
    // copy; the copies also let the routines outlive this function.
    AvisosCierre avisos;
    avisos.aviso = [](const QString &m, const QString &t) {
        common::MuestraAviso(m, t, QStringLiteral("Falso"));
    };
    avisos.pregunta
        = [](const QString &m, const QString &t) { return common::PreguntaMensaje(m, 32, t) != 0; };
    avisos.muestra = muestraListadoCierre;
    RutinasListado r;
    // The split's labels are translated now, before any run's read transaction.
    r.estandar = [avisos, reparto = EtiquetasReparto()](
                     const PeticionListadoCierre &p, const DatosDpto &d, const TotalesCierre &t) {
        // The connection is asked for on each run and not captured when the set is built.
        return ImprimeCierreEstandar(terminal::ConexionBD(), p, d, t, avisos, reparto);
    };
    r.nuevo = [](const PeticionListadoCierre &p, const DatosDpto &d, const TotalesCierre &t) {
        return ImprimeCierreNuevo(terminal::ConexionBD(), p, d, t);
    };
    r.utf8 = [avisos](const PeticionListadoCierre &p, const DatosDpto &d, const TotalesCierre &t) {
        // Only success or failure matters to the caller, so the value of the result is dropped.
        auto r = ImprimeCierreUTF8(terminal::ConexionBD(), p, d, t, avisos);
        return r.ok() ? platform::Status() : platform::Status::failureOf(r);
    };
    return r;
}

namespace {

void aviso(const EntornoListado &e, const QString &mensaje, const QString &titulo)
{
    if (e.avisos.aviso)
        e.avisos.aviso(mensaje, titulo);
}

} // namespace

// Each way out has its own FinListado value, and the ones that print nothing show a notice first.
// The checks go from cheap to costly: an empty waiter ends the run before the permission is looked
// up.
FinListado ejecutaListadoCierre(Db &db, const PeticionListadoCierre &p, const EntornoListado &e)
{
    const QString camarero = p.camarero.trimmed();
    if (camarero.isEmpty()) {
        // Accept with no waiter would otherwise leave the person wondering what happened.
        aviso(e, kAvisoSinCamarero, QStringLiteral("Listado Cierre KUZ"));
        return FinListado::Nada;
    }
    // A card read that is no number is a waiter without the right.
    bool numero = false;
    const int codigo = camarero.toInt(&numero);
    // Text such as "12a" skips the lookup and counts as a plain refusal, so it ends in Rehusado
    // and not in Fallo.
    auto permiso
        = numero ? data::TienePermisoX(p.dptoPermiso(), codigo) : platform::Result<bool>(false);
    if (!permiso.ok()) {
        aviso(e, permiso.error(), QStringLiteral("Listado Cierre KUZ"));
        return FinListado::Fallo;
    }
    if (!*permiso) {
        aviso(e, kAvisoSinPermisoX, QStringLiteral("Aviso"));
        return FinListado::Rehusado;
    }
    if (!p.departamento && terminal::Param.lCierreZAcumuladoTodosDptos == 1
        && terminal::Param.lNoAcumularZenListadoCierre != 1) {
        // One listing summed over every department; the form stays, also after an empty range.
        EntornoListadoSumado sumado;
        sumado.avisos = e.avisos;
        sumado.progreso = e.progreso;
        auto leidas = ImprimeListadoCierre(db, p, sumado);
        if (!leidas.ok()) {
            aviso(e, leidas.error(), QStringLiteral("Listado Cierre KUZ"));
            return FinListado::Fallo;
        }
        return FinListado::Hecho;
    }
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustesImpresion);
    // No department matches -1, so the UTF-8 routine cannot be picked until the callback below has
    // received the list.
    int ultimo = -1;
    int total = 0;
    // Its callbacks hold references to locals of this function, so it must not be kept beyond this
    // call.
    PasoListado paso;
    paso.departamentos = [&](const std::vector<DptoListado> &d) {
        if (!d.empty())
            ultimo = d.back().departamento;
    };
    paso.inicio = [&](int n) { total = n; };
    paso.empieza = [&](int departamento) {
        if (e.leyendo)
            e.leyendo(departamento);
    };
    paso.leida = avanceLectura(e.progreso, total);
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) -> Status {
        // Has to come before the print routine, which may depend on the lLaser value of this
        // department.
        if (const Status st = laserListado(p, d.departamento); !st.ok())
            return st;
        const RutinaListado r = rutinaListado(p, d.departamento == ultimo);
        const ImprimeListado &imprime = r == RutinaListado::Nuevo ? e.rutinas.nuevo
            : r == RutinaListado::UTF8                            ? e.rutinas.utf8
                                                                  : e.rutinas.estandar;
        // An environment may leave a routine empty; that becomes an error status here instead of a
        // call to an empty function.
        if (!imprime)
            return Status::failure(QStringLiteral("Listado no disponible"));
        return imprime(p, d, t);
    };
    auto leidas = recorreListado(db, p, paso);
    if (!leidas.ok()) {
        aviso(e, leidas.error(), QStringLiteral("Listado Cierre KUZ"));
        return FinListado::Fallo;
    }
    // Reading nothing is not a failure: the person gets the no-data notice and the caller a
    // separate result.
    if (*leidas == 0) {
        aviso(e, kAvisoSinDatos, kTituloSinDatos);
        return FinListado::Vacio;
    }
    return FinListado::Hecho;
}

} // namespace kuz::closing
