#pragma once

#include "platform/core/Result.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/PaginaCuenta.h"

#include <QString>
#include <QStringList>

// The closing items of the bills and tickets printed on the page as lines of text in the
// fixed-pitch face, each at x 0: the client letterheads, the signature box and lines, received
// and change, the thanks, the German thanks and the amount in the other currency. Each piece
// gives the lines; DibujaLineasPie draws them counted on the sheet. The printer profile's
// sequences a layout puts in a line count in its fields and are left out when drawn.
namespace kuz::printing::bill {

// The box characters the receipt printer's bytes 196, 218, 191, 192 and 217 stand for.
inline constexpr char16_t kRayaPagina = u'\u2500';
QString RayaPagina(int n);
// 6 blanks and the box top (┌, 25 ─, ┐) or bottom (└, 25 ─, ┘).
QString CajaArribaPagina();
QString CajaAbajoPagina();

// The profile's sequences a page line may carry: the sizes 1 and 33 and bold on. None of them
// is drawn; a text without them comes back as it is, less its control characters.
struct SecuenciasPagina
{
    QString normal, grande, negrita;
    QString limpia(QString linea) const;
};
// The loaded profile's.
platform::Result<SecuenciasPagina> SecuenciasPerfilPagina();

// Draws each line at x 0, counted on the sheet (its page break before each), cleaned of the
// sequences.
platform::Status DibujaLineasPie(
    HojaCuenta &h, const QStringList &lineas, const SecuenciasPagina &secuencias = {});

// How a letterhead lays out its names line and the blanks between its two columns.
struct FormaMembrete
{
    int margenNombres = 0; // blanks before the left name
    int entreNombres = 0; // blanks between the two names
    int entreCalles = 6, entrePoblaciones = 13, entreCif = 15;
};
// The four letterheads of lDrumelo, as the page bill spaces them.
FormaMembrete FormaMembreteDrumelo(int bloque);
// The signature form in front of a letterhead: `tamano` + 3 blanks + the name field, the box
// top, a blank line, 40 blanks + "Hab:_____", two blank lines, the box bottom.
QStringList FormularioFirmaPagina(const QString &tamano = {});
// With lDrumelo "1" to "4", its thirteen lines: the signature form, then after `tamano` the long
// rule (52), the names, the streets, the towns, "CIF " + the tax number and the telephone, the
// rule. None for any other value.
platform::Result<QStringList> MembreteDrumeloPagina(const QString &tamano = {});

// Received and change, while a charge is being closed (`staging`) with lTextoDevolucion on and
// an amount received: `prefijo` + "Recibido: " + the amount as typed + "   Devolución: " + the
// change, then a blank line.
QStringList RecibidoCambioPagina(
    const ContextoCobro &cobro, bool staging, const QString &prefijo = QString(5, u' '));

// The signature box of a bill printed outside a close (lFenko): a blank line, the name field,
// the box with the room field, the box bottom.
QStringList CajaFirmaPagina();

// The signature lines: the room line when `lineaHabitacion` is not empty, then, unless
// `soloHabitacion`, two underlines of 18 with the room field between them.
QStringList LineasFirmaPagina(const QString &lineaHabitacion, bool soloHabitacion = false);

// The thanks texts and which rule gives which; the defaults are the page bill's.
struct ReglasGracias
{
    // No thanks at all under lWostrin "1".
    bool conWostrin = true;
    // By the guest's language ("1" Spanish, "2" English, empty none, another code nothing);
    // false: `espanol` whatever the guest.
    bool porIdioma = true;
    QString catalan = QStringLiteral("    GRÀCIES PER LA SEVA VISITA");
    QString espanol = QStringLiteral("    GRACIAS POR SU VISITA");
    QString ingles = QStringLiteral("    THANKS FOR YOUR VISIT");
    // A guest without a language: lRestPelmok's text, the text without the page flag (lLaser
    // not "1"), and with it nothing, the profile's thanks set to `perfil` when it is empty.
    QString pelmok = QStringLiteral("    Gracias por su visita");
    QString sinLaser = QStringLiteral("GRACIAS POR SU VISITA");
    QString perfil = QStringLiteral("      Gracias por su visita");
};
// The thanks line by lGracias ("0" none, "2" Catalan, another value the rules above).
QStringList GraciasPagina(const QString &idiomaHuesped, const ReglasGracias &reglas = {});
// Under lAlemán: "    DANKE FÜR IHREN BESUCH".
QStringList GraciasAlemanPagina();

// The amount in the other currency: `tamano`, 20 blanks, `etiqueta` ("Euros     : ",
// "Ptas      : ", "Ptas  : ") and the amount right in `ancho`.
QString OtraMonedaPagina(
    const QString &etiqueta, const QString &importe, int ancho, const QString &tamano = {});

} // namespace kuz::printing::bill
