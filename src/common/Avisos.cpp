/*
 * Gives the program its notices and questions, passing them to the terminal's links, which show
 * the boxes. The variants for failures, charges and unavailable options only prepare texts and end
 * in the three-text MuestraAviso. CodigoMesaValido also tells the person why it refuses a table
 * code.
 */
#include "common/Avisos.h"

#include "platform/db/Db.h"
#include "terminal/Enlaces.h"

namespace kuz::common {

// One door for every layer: the terminal's links hold the boxes, so that the terminal and the
// data layer, which sit below this one, reach the same boxes.
void MuestraAviso(const QString &mensaje, const QString &titulo, const QString &icono)
{
    terminal::avisoTerminal(mensaje, titulo, icono);
}

QString TextoFallo(const QString &razon)
{
    return platform::DbError::forPerson(razon);
}

// The context, if there is one, goes on a line above the reason, which TextoFallo has first put
// into words for the person.
void MuestraFallo(const QString &contexto, const QString &razon, const QString &titulo)
{
    const QString texto = TextoFallo(razon);
    MuestraAviso(contexto.isEmpty() ? texto : contexto + QLatin1Char('\n') + texto, titulo,
        QStringLiteral("Falso"));
}

// Up to two boxes, the prior message first; an empty text shows none.
void MuestraAviso(const data::AvisoCobro &aviso)
{
    const QString sinIcono = QStringLiteral("Falso");
    if (!aviso.previoMensaje.isEmpty())
        MuestraAviso(aviso.previoMensaje, aviso.previoTitulo, sinIcono);
    if (!aviso.mensaje.isEmpty())
        MuestraAviso(aviso.mensaje, aviso.titulo, sinIcono);
}

void AvisoOpcionNoDisponible(const QString &opcion)
{
    MuestraAviso(QStringLiteral("Opción no disponible"), opcion, QStringLiteral("Falso"));
}

int PreguntaMensaje(const QString &mensaje, int nIcono, const QString &titulo)
{
    return terminal::preguntaTerminal(mensaje, nIcono, titulo);
}

// Reports the first broken rule only. A code of 20 characters passes and one of 21 does not; an
// empty code is accepted.
bool CodigoMesaValido(const QString &codigo)
{
    const QString titulo = QStringLiteral("Error al crear Mesa");
    if (codigo.contains(u',')) {
        MuestraAviso(
            QStringLiteral("No se puede crear una mesa con ','"), titulo, QStringLiteral("Falso"));
        return false;
    }
    // TiraAbierta.Mesa holds 20 characters.
    if (codigo.size() > 20) {
        MuestraAviso(
            QStringLiteral("Código de mesa demasiado largo"), titulo, QStringLiteral("Falso"));
        return false;
    }
    return true;
}

} // namespace kuz::common
