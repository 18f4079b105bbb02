#include "app/startup/ComandoImpresion.h"

#include "app/startup/EnlacesApp.h"
#include "app/startup/Main.h"
#include "app/startup/Startup.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "terminal/Configuracion.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextStream>

#include <optional>

namespace kuz::app {

using platform::Modal;

namespace {

struct OrdenImpresion
{
    QString impresora;
    QString fichero;
    int copias = 1;
    std::optional<int> dpto;
};

std::optional<int> entero(const QString &texto, int minimo)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok || n < minimo)
        return std::nullopt;
    return n;
}

// NOMBRE FICHERO [--copias N] [--dpto D], options in any place; nothing when the words do not
// make such an order.
std::optional<OrdenImpresion> leeOrden(const QStringList &args)
{
    OrdenImpresion orden;
    QStringList posicionales;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--copias") || a == QLatin1String("--dpto")) {
            if (i + 1 >= args.size())
                return std::nullopt;
            const auto n = entero(args.at(++i), a == QLatin1String("--copias") ? 1 : 0);
            if (!n)
                return std::nullopt;
            if (a == QLatin1String("--copias"))
                orden.copias = *n;
            else
                orden.dpto = *n;
        } else if (a.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            posicionales << a;
        }
    }
    if (posicionales.size() != 2 || posicionales.at(0).trimmed().isEmpty()
        || posicionales.at(1).isEmpty())
        return std::nullopt;
    orden.impresora = posicionales.at(0);
    orden.fichero = posicionales.at(1);
    return orden;
}

int uso(QTextStream &errores)
{
    errores << textoUso() << Qt::endl;
    return kComandoUso;
}

// The bytes of the user's file, or the message and nothing.
std::optional<QByteArray> leeFichero(const QString &ruta, QTextStream &errores)
{
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
        errores << QStringLiteral("No se puede leer el fichero de impresión ") << ruta << Qt::endl;
        return std::nullopt;
    }
    return f.readAll();
}

// The terminal's state as the start-up leaves it.
int cargaTerminal()
{
    if (ConectaInicio() != 0 || CargaParametrosTempranos() != 0)
        return kComandoFallido;
    terminal::CargaParametros(terminal::cIDKuz);
    if (CargaConfiguracionInicio() != 0)
        return kComandoFallido;
    return kComandoHecho;
}

// The job on its way: a copy of the user's file, which the sender owns from here on. A copy
// that was not taken is removed too: the user's file is what is kept.
int envia(const OrdenImpresion &orden, const QByteArray &datos, QTextStream &errores)
{
    const QString copia = printing::DevuelveFicheroTemporal();
    QFile f(copia);
    if (copia.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(datos) != datos.size() || !f.flush()) {
        errores << QStringLiteral("No se puede crear el fichero de impresión ") << copia
                << Qt::endl;
        if (!copia.isEmpty())
            QFile::remove(copia);
        return kComandoFallido;
    }
    f.close();
    auto quitaCopia = qScopeGuard([&] {
        if (QFileInfo::exists(copia))
            QFile::remove(copia);
    });
    if (!orden.dpto) {
        return printing::EnviaFicheroImpresora(
                   orden.impresora, QStringLiteral("Orbanza"), copia, orden.copias)
            ? kComandoHecho
            : kComandoFallido;
    }
    const auto carga = printing::CargaImpresora(*orden.dpto, orden.impresora);
    if (!carga.ok()) {
        errores << carga.error() << Qt::endl;
        return kComandoFallido;
    }
    if (!carga.value())
        return kComandoFallido;
    const bool hecho = printing::Perfil.nImpLineas > 0
        ? printing::EnviaFicheroPaginado(orden.impresora, copia, orden.copias)
        : printing::EnviaFicheroImpresora(
            orden.impresora, QStringLiteral("Orbanza"), copia, orden.copias);
    return hecho ? kComandoHecho : kComandoFallido;
}

} // namespace

int EjecutaSinVentanas(const std::function<int()> &orden, QTextStream &errores)
{
    bool necesitaVentana = false;
    auto aviso = [&](const QDialog &d, const QString &texto) {
        errores << d.windowTitle() << QStringLiteral(": ") << texto << Qt::endl;
    };
    Modal::setSinVentanas([&](QDialog &d) {
        if (auto *caja = qobject_cast<QMessageBox *>(&d)) {
            const auto botones = caja->standardButtons();
            if (botones == QMessageBox::StandardButtons(QMessageBox::Ok)
                || botones == QMessageBox::StandardButtons()) {
                aviso(d, caja->text());
                d.done(QMessageBox::Ok);
                return;
            }
            if (botones.testFlag(QMessageBox::Cancel)) {
                d.done(QMessageBox::Cancel);
                return;
            }
            if (botones.testFlag(QMessageBox::No)) {
                d.done(QMessageBox::No);
                return;
            }
        } else if (auto *notice = qobject_cast<dialogs::frmAviso *>(&d)) {
            aviso(d, notice->cMsg->caption());
            d.accept();
            return;
        } else if (qobject_cast<dialogs::frmMsgBox *>(&d)) {
            terminal::RespuestaMensaje = 0;
            d.reject();
            return;
        }
        // The first such dialog stops the command; what follows it only has to end.
        if (!necesitaVentana) {
            necesitaVentana = true;
            errores << QStringLiteral("El comando necesita una ventana: ")
                    << (d.objectName().isEmpty() ? d.windowTitle() : d.objectName()) << Qt::endl;
        }
        d.reject();
    });
    const auto fin = qScopeGuard([] { Modal::setSinVentanas({}); });
    const int codigo = orden();
    return necesitaVentana ? int(kComandoUso) : codigo;
}

int ComandoImprime(const QStringList &args, QTextStream &salida, QTextStream &errores)
{
    Q_UNUSED(salida);
    const auto orden = leeOrden(args);
    if (!orden)
        return uso(errores);
    const auto datos = leeFichero(orden->fichero, errores);
    if (!datos)
        return kComandoFallido;
    // The tariff timer belongs to the sales screen, which a command never opens.
    instalaEnlacesTerminal();
    auto &enlaces = terminal::enlacesTerminal();
    const auto temporizador = enlaces.temporizadorTarifas;
    enlaces.temporizadorTarifas = nullptr;
    const auto restaura = qScopeGuard([&] { enlaces.temporizadorTarifas = temporizador; });
    return EjecutaSinVentanas(
        [&] {
            const int carga = cargaTerminal();
            return carga != kComandoHecho ? carga : envia(*orden, *datos, errores);
        },
        errores);
}

int ComandoVerTicket(const QStringList &args, QTextStream &salida, QTextStream &errores)
{
    if (args.size() != 1 || args.at(0).isEmpty() || args.at(0).startsWith(QLatin1String("--")))
        return uso(errores);
    const auto datos = leeFichero(args.at(0), errores);
    if (!datos)
        return kComandoFallido;
    const QString texto = platform::renderEscPos(*datos);
    salida << texto;
    if (!texto.endsWith(QLatin1Char('\n')))
        salida << '\n';
    salida.flush();
    return kComandoHecho;
}

} // namespace kuz::app
