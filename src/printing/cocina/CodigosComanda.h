#pragma once

#include "common/Texto.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The ESC/POS codes the kitchen tickets carry, their layout's widths and rules.
namespace kuz::printing::comanda {

inline const QByteArray kRojo("\x1b\x72\x01", 3);
inline const QByteArray kNegro("\x1b\x72\x00", 3);
inline const QByteArray kNormal("\x1b\x21\x00", 3);
inline const QByteArray kAlto("\x1b\x21\x18", 3); // emphasised, double height
inline const QByteArray kAncho("\x1b\x21\x28", 3); // emphasised, double width
inline const QByteArray kGrande("\x1b\x21\x3b", 3); // small font, emphasised, double both
inline const QByteArray kCorte("\x1d\x56\x42\x00", 4);
inline const QByteArray kSangria(5, ' ');
constexpr int kAnchoRaya = 33;
constexpr int kCorto = 28; // a dish's text on its line

// A rule across the paper.
inline QByteArray raya(char c)
{
    return QByteArray(kAnchoRaya, c);
}

// A red, emphasised double-width line that leaves black selected: the department and
// table lines of the tickets.
inline QByteArray enRojo(const QByteArray &texto)
{
    return kRojo + kAncho + texto + kNormal + kNegro;
}

// The moment of a ticket's header: "Fecha: dd/MM/yyyy  Hora:HH:mm:ss".
inline QString textoFecha(const QDateTime &momento)
{
    return QStringLiteral("Fecha: ") + momento.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral("  Hora:") + momento.toString(QStringLiteral("HH:mm:ss"));
}

// A text under a dish as its lines: itself, or its first kCorto characters and the rest.
inline QStringList trozosCortos(const QString &texto)
{
    if (texto.size() <= kCorto)
        return { texto };
    return { texto.left(kCorto), texto.mid(kCorto) };
}

// A dish booked for nobody in particular (no diner, or diner 0) names no diner on the ticket.
inline bool sinPersona(const QString &persona)
{
    const QString p = persona.trimmed();
    bool numero = false;
    const int n = p.toInt(&numero);
    return p.isEmpty() || (numero && n == 0);
}

// A quantity in whole units ("#0"), half away from zero.
inline QString enteras(double unidades)
{
    return FormatoMascara(unidades, QStringLiteral("#0"));
}

// A quantity below one unit ("0.5", and 0) keeps its decimals on most dish lines.
inline bool empiezaPorCero(double unidades)
{
    return QString::number(unidades).startsWith(u'0');
}
inline QString cantidadPlato(double unidades)
{
    return empiezaPorCero(unidades) ? FormatoMascara(unidades, QStringLiteral("0.00"))
                                    : enteras(unidades);
}

// A quantity leading a dish line: right-aligned in three columns, a longer one cut to three.
inline QString enTres(const QString &cantidad)
{
    return common::AjustaCampo(cantidad, QStringLiteral("D"), 3, QChar(u' '));
}

// A course in its three columns.
inline QString campoOrden(int orden)
{
    return enTres(enteras(orden));
}

// A dish's text after its quantity and a blank, cut to kCorto, in the job's code page with
// the NUL the layouts count.
inline QByteArray textoPlato(const TrabajoTexto &job, const QString &cantidad, const QString &texto)
{
    return job.oem(cantidad + u' ' + texto.left(kCorto));
}

// The emphasised, double-height dish line.
inline QByteArray platoAlto(const TrabajoTexto &job, const QString &cantidad, const QString &texto)
{
    return kAlto + textoPlato(job, cantidad, texto) + kNormal;
}

} // namespace kuz::printing::comanda
