#pragma once

#include "common/Texto.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

// What the page tickets draw with, in their own terms: a text at x that stays on the line or
// advances, one right-aligned to a column, blank lines, bold and size; and the columns they read.
namespace kuz::printing::ticket {

struct TrazoPagina
{
    DispositivoPagina &d;
    // Past this height (cm) a text starts a new sheet at the top margin, and the texts after it
    // on the same line follow it there; 0: one sheet, whatever its length.
    double altoImprimible = 0;

    platform::Status cabe(double alto)
    {
        if (altoImprimible <= 0 || d.currentY() + alto <= altoImprimible
            || d.currentY() <= nMargenSuperior)
            return {};
        if (platform::Status s = NuevaPagina(d); !s.ok())
            return s;
        d.setCurrentY(nMargenSuperior);
        return {};
    }
    void en(double x, const QString &t, bool avanza = false)
    {
        (void)cabe(d.textHeight());
        ImprimeTexto(d, t, QString(), x, avanza);
    }
    void derecha(double x, const QString &t, bool avanza = true)
    {
        (void)cabe(d.textHeight());
        ImprimeTexto(d, t, QStringLiteral("TD"), x, avanza);
    }
    void blanco(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            en(0, QString(), true);
    }
    void negrita(bool on)
    {
        FuentePagina f = d.fuente();
        f.negrita = on;
        d.setFuente(f);
    }
    void tamano(double puntos)
    {
        FuentePagina f = d.fuente();
        f.tamano = puntos;
        d.setFuente(f);
    }
    platform::Status dispositivo() const
    {
        if (!d.error().isEmpty())
            return platform::Status::failure(d.error());
        return {};
    }
};

// A column as text; a Null is empty.
inline QString TextoColumna(const QSqlRecord &r, const QString &columna)
{
    const QVariant v = r.value(columna);
    return v.isNull() ? QString() : common::TextoDeValor(v);
}

// An amount column; a Null counts 0.
inline platform::Result<platform::Importe> ImporteColumna(
    const QSqlRecord &r, const QString &columna)
{
    auto i = platform::Importe::fromVariant(r.value(columna), platform::Importe());
    if (!i.ok())
        return platform::Result<platform::Importe>::failure(
            columna + QStringLiteral(": ") + i.error());
    return i;
}

// The kind of an invitation by the third character of its slot's name: "Bono Personal",
// "Invitacion", "Pruebas Menú", or none.
inline QString ClaseInvitacion(const QString &nom)
{
    const QChar c = nom.size() > 2 ? nom.at(2) : QChar();
    if (c == u'B')
        return QStringLiteral("Bono Personal");
    if (c == u'I')
        return QStringLiteral("Invitacion");
    if (c == u'P')
        return QStringLiteral("Pruebas Menú");
    return {};
}

// The page tickets' font: lTipoLetraLaser (Tahoma when empty) at lTamañoLetraLaser (9 when it is
// no size).
inline FuentePagina FuenteTicketPagina()
{
    FuentePagina f;
    f.nombre = terminal::Param.lTipoLetraLaser.trimmed().isEmpty()
        ? QStringLiteral("Tahoma")
        : terminal::Param.lTipoLetraLaser.trimmed();
    bool ok = false;
    const double t = terminal::Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    f.tamano = ok && t > 0 ? t : 9;
    return f;
}

} // namespace kuz::printing::ticket
