#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Print files and the raw jobs made of them. A layout takes a new print file, writes its CR LF
// lines of bytes, closes it and hands it to one sender, which owns it from then on: the file
// goes once every copy was taken, and stays when a copy was not, so that nothing printed is
// lost and the caller's retry sends it again.
namespace kuz::printing {

// A new, empty print file "KUZ" + 8 hexadecimal digits + ".tmp" in the temporary folder, made
// exclusively (two threads or terminals never share one); "" when none can be made.
QString DevuelveFicheroTemporal();
// The same file left open for writing in `f` (which must be closed); "" when none can be made.
QString CreaFicheroTemporal(QFile &f);
// Only the name of such a file; the empty file stays in the temporary folder.
QString DevuelveNombreTemporal();

// The device name of a printer string: the text before its first ";", or all of it.
QString DispositivoImpresora(const QString &cadena);
// The printer picker's pseudo-destinations: no printer is ever opened by these names.
inline const QString kPorPantalla = QStringLiteral("<< Por Pantalla >>");
inline const QString kExcel = QStringLiteral("<< Excel >>");

// The whole file as one job per copy, named `nombreDoc`. False, after a notice, when the
// printer does not open, the file cannot be read or a copy is refused (the file stays); the
// file goes after the last copy, and then the paper-cut program runs when lCorteManual asks.
// Copies of 0 or less send one: a send reported done has printed.
bool EnviaFicheroImpresora(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias);
// The same for bytes already in memory, with no print file: false, after a notice, when the
// printer does not open or a copy is refused.
bool EnviaDatosImpresora(
    const QString &impresora, const QString &nombreDoc, const QByteArray &datos, int copias);
// The payload of a written file (one quoted line) as one job; the file goes once it was read.
bool EnviaFicheroEscrito(const QString &impresora, const QString &nombreDoc, const QString &ruta);
// The file line by line with the left margin, the size sequence, page breaks and the paper
// station codes of the loaded profile and the terminal's switches, one job per copy (at
// least one).
bool EnviaFicheroPaginado(const QString &impresora, const QString &ruta, int copias);
// The same for bytes already in memory, with no print file: false, after a notice, when the
// printer does not open or a copy is refused.
bool EnviaDatosPaginado(const QString &impresora, const QByteArray &datos, int copias);

// What a paged copy is made of, apart from the file's lines.
struct Paginado
{
    bool l5000 = false;      // roll and slip printer
    bool lLaser = false;     // no initialisation or slip selection at the start
    bool lCaracLaser = false; // no closing codes
    bool lLeeDeTemporal = false;
    int nImpLineas = 0;      // page length; 0 or less: no page breaks
    int nCabecera = 0;       // blank lines at the top of each page
    int nMargenIzq = 0;      // blanks before each line
    QByteArray tamano;       // the size sequence put before each line
};
// The bytes of one paged copy of `fichero`.
QByteArray DocumentoPaginado(const QByteArray &fichero, const Paginado &p);
// The switches as the terminal and the loaded profile have them now.
Paginado PaginadoActual();

// Whether the printer takes jobs now; the notice "Impresora no disponible..." when not.
bool ImpresoraDisponible(const QString &impresora);
// The notices of a send that did not go: a file that cannot be read, a job a printer refused.
void AvisoLecturaFichero(const QString &ruta);
void AvisoTrabajoRechazado(const QString &impresora, const QString &motivo);
// Makes the printer this run's default (and its user's, for a CUPS queue); false, silently,
// for a printer that is not known.
bool EstableceImpresoraPred(const QString &impresora);
// The printer a remote-desktop session made of the department's printer string `cadena`
// ("Caja (de PC1);TS001" is redirected as "Caja (de PC7)"): the first installed printer whose
// device name has a "(" and reads as the string does before its first "("; it becomes the run's
// default printer. "" when the string has no "(" or no printer matches.
QString ImpresoraEscritorioRemoto(const QString &cadena);

} // namespace kuz::printing
