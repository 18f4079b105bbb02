#pragma once

#include "common/Avisos.h"
#include "platform/core/Importe.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QVariant>

// What the products window's files share.
namespace kuz::maintenance::frm_prod {

inline const QString kFalso = QStringLiteral("Falso");
inline const QString kPregunta
    = QStringLiteral("¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)");

// The layout is drawn in pixels of the design screen; the form places them in twips.
inline void pon(const platform::Form *f, QWidget *w, int x, int y, int ancho, int alto)
{
    using platform::Form;
    f->placeTwips(w, x * Form::kTwipsPerPixel, y * Form::kTwipsPerPixel,
        ancho * Form::kTwipsPerPixel, alto * Form::kTwipsPerPixel);
}

// An amount as the box shows it: decimal comma, no needless zeros ("12,5", "0"); Null is 0.
inline QString textoImporte(const QVariant &valor)
{
    using platform::Importe;
    auto r = Importe::fromVariant(valor, Importe());
    QString texto = (r.ok() ? *r : Importe()).toString(4);
    if (texto.contains(u',')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u','))
            texto.chop(1);
    }
    return texto;
}

inline QString textoImporte(const platform::Importe &importe)
{
    return textoImporte(importe.toVariant());
}

// A failed step told in the database's words, titled by its code ("Error" without one).
inline void avisaFallo(const QString &error, const QString &codigo)
{
    common::MuestraAviso(error, codigo.isEmpty() ? QStringLiteral("Error") : codigo, kFalso);
}

} // namespace kuz::maintenance::frm_prod
