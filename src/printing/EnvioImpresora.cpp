/*
 * Turns print files, or bytes already in memory, into raw jobs for one printer. The file senders
 * start in preparaEnvio, which checks the printer and reads the whole file before anything is
 * sent; the senders of bytes check with ImpresoraDisponible. Plain jobs go out unchanged through
 * enviaCopias, while paged ones are first rebuilt line by line in DocumentoPaginado from the
 * switches PaginadoActual collects. That path reads the global Perfil, so the printer's profile
 * has to be loaded before it.
 */
#include "printing/EnvioImpresora.h"

#include "common/Secuencias.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/Codificacion.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>

#include <algorithm>

namespace kuz::printing {

using platform::Modal;
using platform::RawPrinter;

namespace {

const QString kNoDisponible = QStringLiteral("Impresora no disponible...");

void avisoNoDisponible()
{
    terminal::msgBoxTerminal(kNoDisponible, QStringLiteral("Error"), QMessageBox::Critical);
}

// The bytes of a print file for `impresora`, after the notice that says why not: the printer
// does not open, or the file cannot be read. The file stays either way.
std::optional<QByteArray> preparaEnvio(const QString &impresora, const QString &ruta)
{
    if (!RawPrinter::shared().available(impresora)) {
        avisoNoDisponible();
        return std::nullopt;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisoLecturaFichero(ruta);
        return std::nullopt;
    }
    return f.readAll();
}

// One job; false after its notice when the printer did not take it.
bool envia(const QString &impresora, const QString &nombreDoc, const QByteArray &bytes)
{
    const auto r = RawPrinter::shared().send(impresora, nombreDoc, bytes);
    if (!r.ok())
        AvisoTrabajoRechazado(impresora, r.error());
    return r.ok();
}

// Every copy as one job; a send is done only once something printed: no copies asked still
// prints one.
bool enviaCopias(
    const QString &impresora, const QString &nombreDoc, const QByteArray &datos, int copias)
{
    for (int i = 0; i < std::max(1, copias); ++i)
        if (!envia(impresora, nombreDoc, datos))
            return false;
    return true;
}

// Each copy paged as one job.
bool enviaPaginado(const QString &impresora, const QByteArray &datos, int copias)
{
    // Built once, before the loop, so that all copies carry the same bytes even if the profile or
    // the switches change meanwhile.
    const QByteArray documento = DocumentoPaginado(datos, PaginadoActual());
    for (int i = 0; i < std::max(1, copias); ++i)
        if (!envia(impresora, QString(), documento))
            return false;
    return true;
}

void cortaPapel()
{
    // Anything but "0" runs the program, an empty parameter included.
    if (terminal::Param.lCorteManual != u"0")
        LanzaPrograma(QStringLiteral("Corte"));
}

constexpr char kEsc = 0x1B;
constexpr char kFf = 0x0C;
const QByteArray kCrLf("\r\n");

// `dos` is the text between ESC and the last byte: esc("c0", 0x04) gives the four bytes 1B 63 30
// 04. The number goes in as a raw byte, not as a digit.
QByteArray esc(const char *dos, char n)
{
    QByteArray b;
    b.append(kEsc).append(dos).append(n);
    return b;
}

} // namespace

void AvisoLecturaFichero(const QString &ruta)
{
    terminal::msgBoxTerminal(QStringLiteral("No se puede leer el fichero de impresión ") + ruta,
        QStringLiteral("Error"), QMessageBox::Critical);
}

void AvisoTrabajoRechazado(const QString &impresora, const QString &motivo)
{
    terminal::msgBoxTerminal(
        QStringLiteral("La impresora %1 no ha aceptado el trabajo: %2").arg(impresora, motivo),
        QStringLiteral("Error"), QMessageBox::Critical);
}

QString CreaFicheroTemporal(QFile &f)
{
    const QString carpeta = QDir::tempPath();
    if (carpeta.isEmpty())
        return {};
    for (int intento = 0; intento < 100; ++intento) {
        const QString cifras
            = QStringLiteral("%1")
                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                  .toUpper();
        f.setFileName(QDir(carpeta).filePath(QStringLiteral("KUZ%1.tmp").arg(cifras)));
        // NewOnly is O_EXCL: a name another thread or terminal took is tried again.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return f.fileName();
        // A name that exists belongs to someone else, so another is drawn. When the open failed
        // and no such file is there, the folder itself refuses it and more names would not help.
        if (f.exists())
            continue;
        return {};
    }
    return {};
}

QString DevuelveFicheroTemporal()
{
    // The destructor of `f` closes the file on return; the empty file stays on disk and keeps the
    // name taken until a layout writes to it.
    QFile f;
    return CreaFicheroTemporal(f);
}

QString DevuelveNombreTemporal()
{
    const QString ruta = DevuelveFicheroTemporal();
    return ruta.isEmpty() ? QString() : QFileInfo(ruta).fileName();
}

QString DispositivoImpresora(const QString &cadena)
{
    // "Caja;LPT1" gives "Caja", and ";x" gives an empty name, which ImpresoraListado avoids by
    // testing for a position above 0.
    const qsizetype i = cadena.indexOf(u';');
    return i < 0 ? cadena : cadena.left(i);
}

bool EnviaFicheroImpresora(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias)
{
    const auto datos = preparaEnvio(impresora, ruta);
    if (!datos || !enviaCopias(impresora, nombreDoc, *datos, copias))
        return false;
    // Reached only when all copies were taken. Removing the file earlier would leave a retry after
    // a refused copy with nothing to send.
    QFile::remove(ruta);
    cortaPapel();
    return true;
}

bool EnviaDatosImpresora(
    const QString &impresora, const QString &nombreDoc, const QByteArray &datos, int copias)
{
    if (!ImpresoraDisponible(impresora) || !enviaCopias(impresora, nombreDoc, datos, copias))
        return false;
    cortaPapel();
    return true;
}

// A file holding "abc" in quotes and CR LF has 7 bytes, so mid(1, 3) takes abc. With 4 bytes or
// fewer there is no payload, and an empty job is sent.
bool EnviaFicheroEscrito(const QString &impresora, const QString &nombreDoc, const QString &ruta)
{
    const auto datos = preparaEnvio(impresora, ruta);
    if (!datos)
        return false;
    // The quoted line without its quotes and its CR LF.
    const QByteArray carga = datos->size() > 4 ? datos->mid(1, datos->size() - 4) : QByteArray();
    // The payload is in memory by now, so the file goes before the send: unlike the other file
    // senders, a refused job leaves no file behind.
    QFile::remove(ruta);
    return envia(impresora, nombreDoc, carga);
}

QByteArray DocumentoPaginado(const QByteArray &fichero, const Paginado &p)
{
    QByteArray out;
    // The opening codes depend on the mode. The first branch is left only for l5000 with neither
    // lLeeDeTemporal nor a page length; the other modes get ESC @ and station 4, unless lLaser
    // drops them. Without l5000 and without a page length nothing is put in front.
    if (p.l5000 || p.nImpLineas > 0) {
        if (!p.lLeeDeTemporal && p.nImpLineas <= 0)
            out += esc("c1", 0x01) + esc("c0", 0x01);
        else if (!p.lLaser)
            out += QByteArray(1, kEsc) + '@' + esc("c0", 0x04);
    }
    const bool paginado = (p.l5000 && p.lLeeDeTemporal) || p.nImpLineas > 0;
    int enPagina = 0;
    qsizetype pos = 0;
    while (pos < fichero.size()) {
        // enPagina is 0 only before the first line, which opens the first page without a form
        // feed. With nImpLineas 60 and nCabecera 3 the count starts at 3, so a page takes 57 lines
        // of the file. l5000 with lLeeDeTemporal and no page length gets the top lines once and no
        // breaks.
        if (paginado && (enPagina == 0 || (p.nImpLineas > 0 && enPagina >= p.nImpLineas))) {
            if (enPagina != 0) {
                out += kFf;
                if (p.l5000)
                    out += esc("c0", 0x04) + kCrLf;
                // These five blank lines follow a page break in both modes and are not counted in
                // enPagina, so they come on top of nImpLineas.
                for (int i = 0; i < 5; ++i)
                    out += kCrLf;
            }
            for (int i = 0; i < p.nCabecera; ++i)
                out += kCrLf;
            enPagina = p.nCabecera;
        }
        // A line ends at CR LF or at a lone CR.
        qsizetype fin = fichero.indexOf('\r', pos);
        // `fin` is where the text stops and `siguiente` where the next line starts. A file that
        // ends in CR LF adds no blank line at the end, and a lone LF stays inside its line.
        qsizetype siguiente = 0;
        if (fin < 0) {
            fin = fichero.size();
            siguiente = fin;
        } else {
            siguiente = fin + 1;
            if (siguiente < fichero.size() && fichero.at(siguiente) == '\n')
                ++siguiente;
        }
        out += QByteArray(qMax(0, p.nMargenIzq), ' ');
        out += p.tamano;
        out += fichero.mid(pos, fin - pos);
        out += kCrLf;
        ++enPagina;
        pos = siguiente;
    }
    // The closing codes mirror the opening ones: l5000 with lLeeDeTemporal goes back to station 1,
    // other paged or l5000 copies eject with a form feed.
    if (!p.lCaracLaser) {
        if (p.l5000 && p.lLeeDeTemporal)
            out += esc("c0", 0x01);
        else if (p.l5000 || p.nImpLineas > 0)
            out += kFf;
    }
    return out;
}

Paginado PaginadoActual()
{
    Paginado p;
    p.l5000 = terminal::Param.l5000 != u"0";
    p.lLaser = terminal::lLaserActual() == u"1";
    p.lCaracLaser = terminal::Param.lCaracLaser == u"1";
    p.lLeeDeTemporal = terminal::lLeeDeTemporal;
    p.nImpLineas = Perfil.nImpLineas;
    p.nCabecera = terminal::Param.nCabecera;
    p.nMargenIzq = terminal::Param.nMargenIzq;
    // The profile keeps the size as text, which becomes a sequence and then bytes here. If it does
    // not convert, `tamano` stays empty and the lines print without a size code.
    const auto tamano = BytesDeSecuencia(common::SecuenciaTamano(Perfil.cImpTamano, 2));
    if (tamano.ok())
        p.tamano = *tamano;
    return p;
}

// Keeps the file on failure as EnviaFicheroImpresora does, but runs no cut program after the last
// copy.
bool EnviaFicheroPaginado(const QString &impresora, const QString &ruta, int copias)
{
    const auto datos = preparaEnvio(impresora, ruta);
    if (!datos || !enviaPaginado(impresora, *datos, copias))
        return false;
    QFile::remove(ruta);
    return true;
}

bool EnviaDatosPaginado(const QString &impresora, const QByteArray &datos, int copias)
{
    return ImpresoraDisponible(impresora) && enviaPaginado(impresora, datos, copias);
}

bool ImpresoraDisponible(const QString &impresora)
{
    if (RawPrinter::shared().available(impresora))
        return true;
    avisoNoDisponible();
    return false;
}

bool EstableceImpresoraPred(const QString &impresora)
{
    return RawPrinter::shared().setDefault(impresora);
}

QString ImpresoraEscritorioRemoto(const QString &cadena)
{
    const qsizetype abre = cadena.indexOf(u'(');
    if (abre < 0)
        return {};
    // The space before the "(" is part of the comparison: "Caja (de PC1);TS001" gives "Caja ",
    // which matches "Caja (de PC7)" but not "Caja2 (de PC7)".
    const QString base = cadena.left(abre);
    for (const QString &instalada : RawPrinter::shared().printers()) {
        const QString dispositivo = DispositivoImpresora(instalada);
        const qsizetype i = dispositivo.indexOf(u'(');
        if (i >= 0 && dispositivo.left(i) == base) {
            // The result is not looked at: the device is returned even when it could not be made
            // the default.
            EstableceImpresoraPred(dispositivo);
            return dispositivo;
        }
    }
    return {};
}

} // namespace kuz::printing
