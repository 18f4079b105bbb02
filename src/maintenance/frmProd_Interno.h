#pragma once

#include "common/Avisos.h"
#include "common/Numeros.h"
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

// A quantity as the box shows it (stock units, not money): decimal comma, no needless zeros
// ("12,5", "0"); Null is 0.
inline QString textoCantidad(const QVariant &valor)
{
    using platform::Importe;
    auto r = Importe::fromVariant(valor, Importe());
    return common::ImporteLlano(r.ok() ? *r : Importe());
}

// Money as the box shows it: two decimals at least ("12,50", "0,00"); Null is 0.
inline QString textoImporte(const QVariant &valor)
{
    using platform::Importe;
    auto r = Importe::fromVariant(valor, Importe());
    return common::ImportePrecio(r.ok() ? *r : Importe());
}

inline QString textoImporte(const platform::Importe &importe)
{
    return common::ImportePrecio(importe);
}

// A failed step told in Spanish, titled by its code ("Error" without one).
inline void avisaFallo(const QString &error, const QString &codigo)
{
    common::MuestraFallo({}, error, codigo.isEmpty() ? QStringLiteral("Error") : codigo);
}

} // namespace kuz::maintenance::frm_prod
