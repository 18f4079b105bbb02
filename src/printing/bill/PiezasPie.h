#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/DatosPreticket.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The closing lines the receipt bills share, whatever their width: the copies of the send, the
// signature box, the installation's client blocks, received and change, and the thanks. Each
// piece takes the size sequences and prefixes its layout writes them with.
namespace kuz::printing::bill {

// The copies of a bill: `copiasFormaPago` the payment method's (-1 without a row),
// `copiasPerfil` the printer profile's, `copiaDto` a discounted table under lImpCopiaDto (two).
// Never less than one: a bill reported printed always leaves paper.
int CopiasCuenta(int copiasFormaPago, int copiasPerfil, bool copiaDto);

// The signature box: its borders (6 blanks and 27 box characters), the name field after the
// normal size `s1`, and the room field.
QByteArray BordeFirmaArriba();
QByteArray BordeFirmaAbajo();
QByteArray CampoNombreFirma(const QByteArray &s1);
QByteArray CampoHabitacionFirma();
// The signature form: the name field, the box with the room field between two empty lines and
// two more, `antesPie` in front of the bottom border.
void EscribeFormularioFirma(TrabajoTexto &j, const QByteArray &s1, const QByteArray &antesPie = {});

// The pre-ticket signature box: its borders after the normal size `s1` around an empty line,
// `campo` (none: no line) and two empty lines.
void EscribeCajaPreticket(
    TrabajoTexto &j, const QByteArray &s1, const std::optional<QByteArray> &campo);
// Under lFirmaPreticket: a line of the normal size, a box (`caja`) when lFenko is not "1" for a
// pre-invoice or a bill with a guest (`huesped`), one more for a bill without a guest outside
// a close (`staging`), and an empty line. False, and nothing written, without lFirmaPreticket.
bool EscribeCajasPreticket(TrabajoTexto &j, const QByteArray &s1, bool huesped, bool staging,
    const std::function<void()> &caja);

// The establishment header lDrumelo chooses: 1 to 4, or 0 (none) for any other value.
int BloqueDrumelo();
// The client block `bloque` as read from the installation's settings, six lines each after
// `prefijo`: a rule of `anchoRaya`, the two names (blocks 1 and 3 start with the company,
// the others after 6 blanks), the two streets, the two towns, "CIF " with the outlet's tax
// number and the telephone, the rule. The texts are not fitted: a long one widens its line.
platform::Status EscribeBloqueCliente(
    TrabajoTexto &j, int bloque, const QByteArray &prefijo, int anchoRaya);
// With lDrumelo "1" to "4": the signature form, then that block after the normal size.
platform::Status EscribeClienteDrumelo(TrabajoTexto &j, const QByteArray &s1, int anchoRaya);

// Received and change, only while a charge is being closed (`staging`) with lTextoDevolucion on
// and an amount received: `prefijo`, "Recibido: " and the dialog's texts as shown, then an
// empty line. As one text without the prefix, for the page layouts (none when it does not print).
QString RecibidoCambio(const ContextoCobro &cobro, bool staging);
// `ansi`: in CP1252, as written, instead of the printer's code page.
void EscribeRecibidoCambio(TrabajoTexto &j, const ContextoCobro &cobro, bool staging,
    const QByteArray &prefijo, bool ansi = false);

// How a layout writes its thanks line.
struct FormaGracias
{
    QByteArray tamano; // in front of every thanks text (the enlarged size)
    bool copia = false; // a copy: the Spanish thanks become an empty line
    // The Spanish thanks of a guest without a language are written without `tamano`.
    bool espanolSinTamano = false;
    // The texts in CP1252, as written, instead of the printer's code page.
    bool ansi = false;
};
// The thanks by lGracias (nothing with "0" or under lWostrin "1"; "2" Catalan on every print)
// and the guest's language `idiomaHuesped` ("1" or none Spanish, "2" English, another none).
void EscribeGracias(TrabajoTexto &j, const QString &idiomaHuesped, const FormaGracias &forma);
// With lAlemán on: the German thanks after `prefijo`.
void EscribeGraciasAleman(TrabajoTexto &j, const QByteArray &prefijo);

} // namespace kuz::printing::bill
