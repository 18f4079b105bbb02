#include "closing/BloquesListadoSumado.h"

using kuz::platform::Db;
using kuz::platform::Status;

namespace kuz::closing {

Status BloquesListadoSumado(Db &db, const EntradaListadoSumado &e, const SalidaListadoSumado &s)
{
    Q_UNUSED(db);
    Q_UNUSED(e);
    Q_UNUSED(s);
    return {};
}

} // namespace kuz::closing
