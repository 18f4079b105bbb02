#include "data/tira/Numeracion.h"

#include "data/tira/Operaciones.h"
#include "terminal/TerminalParams.h"

namespace kuz::data {

using platform::Db;
using platform::Result;
using platform::Status;

// ---- Numbering area ----

namespace {
template<typename T>
Result<T> sinConstruir()
{
    return Result<T>::failure(QStringLiteral("Sin construir"));
}
} // namespace

bool modoContadorUnico()
{
    return false;
}

Result<int> SiguienteTiquet(Db &, int, bool, const QString &) { return sinConstruir<int>(); }
Result<int> SiguienteTiquetAbono(Db &, int, bool, const QString &) { return sinConstruir<int>(); }
Result<int> SiguienteTicketNegativo(Db &, int, bool, const QString &)
{
    return sinConstruir<int>();
}
Result<int> SiguienteAlbaran(Db &, int, bool) { return sinConstruir<int>(); }
Result<int> SiguienteInvitacion(Db &, int, bool) { return sinConstruir<int>(); }
Result<int> SiguienteContadorZ(Db &, int) { return sinConstruir<int>(); }
Result<QString> SiguienteMesaBarra(Db &, int) { return sinConstruir<QString>(); }
Result<QString> DevuelveSerieFS(Db &, int) { return sinConstruir<QString>(); }
Result<QString> DevuelveSerieFR(Db &, int) { return sinConstruir<QString>(); }
Result<int> PrimerNumeroPendiente(Db &, int, int) { return sinConstruir<int>(); }
Result<int> CompruebaTiquetDuplicado(Db &, int, int, const QString &)
{
    return sinConstruir<int>();
}
Result<int> CompruebaAlbaranDuplicado(Db &, int, int, const QString &)
{
    return sinConstruir<int>();
}
Result<int> RenumeraTiquet(Db &, int, const QString &) { return sinConstruir<int>(); }
Result<int> RenumeraAlbaran(Db &, int, const QString &) { return sinConstruir<int>(); }

} // namespace kuz::data
