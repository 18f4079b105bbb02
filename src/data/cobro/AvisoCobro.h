#pragma once

#include <QString>

namespace kuz::data {

// A notice a charge, a close or one of its hooks gives the caller to show.
struct AvisoCobro
{
    QString mensaje;
    QString titulo;
    // A notice shown before this one (the hotel link's own); empty when none.
    QString previoMensaje {};
    QString previoTitulo {};
};

} // namespace kuz::data
