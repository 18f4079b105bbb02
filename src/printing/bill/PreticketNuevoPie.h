#pragma once

#include "platform/core/Result.h"
#include "printing/bill/PreticketNuevoEstado.h"

#include <QString>

// The foot of the page bill: payment, discount, tips, received and donation lines, the
// signature blocks, the thanks, the logo, the footer picture and file, the final feed and the
// end of the document.
namespace kuz::printing::bill {

// The run's text print file: the lines of every section go into it for the logo program.
struct FicheroTextoPreticket
{
    QString ruta;
    bool entregado = false; // the logo program reads it: it stays
};

// Draws and writes the foot and ends the page document. With the logo printed as a picture,
// the text lines written so far go into `fichero`, which is closed before the logo program
// ([Programas] Logo) starts with its path; without that program nobody reads it and the run
// deletes it. A footer file that a payment method asks for and that is not there, or a
// picture that cannot be read, fails the bill.
platform::Status PiePreticketNuevo(EstadoPreticketNuevo &e, FicheroTextoPreticket &fichero);

} // namespace kuz::printing::bill
