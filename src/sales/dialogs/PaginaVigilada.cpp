/*
 * Guards the saving of a page of option buttons against changes made meanwhile at another
 * terminal. The constructor describes to the maintenance guard how to find, compare, name and lock
 * the page's rows in each table. After that, leida starts a change once the page is read, retiene
 * holds a set of buttons in place of the editor's, and guarda writes the page through the guard.
 * The held buttons, m_guardados, are the shared state: while set, they are what the guard's
 * callbacks see.
 */
#include "sales/dialogs/PaginaVigilada.h"

#include "data/catalogo/RegistroEliminado.h"
#include "platform/db/Db.h"
#include "sales/panel/EscrituraPanel.h"
#include "terminal/Globals.h"

#include <map>

namespace kuz::sales {

using namespace platform;

namespace {

struct Columnas
{
    // The column that tells the rows of one page apart; its values have to match the button
    // positions that key the map in `estado`.
    QString clave;
    QStringList copia;
};

const Columnas &columnasDe(panel::TablaPagina t)
{
    static const Columnas atributos { QStringLiteral("IdCodAtributo"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"),
            QStringLiteral("IdCodAtributo"), QStringLiteral("Categoria"), QStringLiteral("Codigo"),
            QStringLiteral("Descripcion"), QStringLiteral("CFondo"), QStringLiteral("CTexto"),
            QStringLiteral("Orden"), QStringLiteral("Precio"), QStringLiteral("DescLibre") } };
    static const Columnas nexo { QStringLiteral("Orden"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"), QStringLiteral("Categoria"),
            QStringLiteral("Codigo"), QStringLiteral("Orden"), QStringLiteral("Descripcion"),
            QStringLiteral("CFondo"), QStringLiteral("CTexto") } };
    static const Columnas grupos { QStringLiteral("Orden"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"), QStringLiteral("Categoria"),
            QStringLiteral("Codigo"), QStringLiteral("Orden"), QStringLiteral("CFondo"),
            QStringLiteral("CTexto") } };
    switch (t) {
    case panel::TablaPagina::Nexo:
        return nexo;
    case panel::TablaPagina::GruposArticulos:
        return grupos;
    // Leaves the switch for the return below it, so a value outside the enumeration also gets the
    // Atributos columns; nombreTabla falls back the same way and the two stay in step.
    case panel::TablaPagina::Atributos:
        break;
    }
    return atributos;
}

QString nombreTabla(panel::TablaPagina t)
{
    switch (t) {
    case panel::TablaPagina::Nexo:
        return QStringLiteral("Nexo");
    case panel::TablaPagina::GruposArticulos:
        return QStringLiteral("Grupos_Articulos");
    case panel::TablaPagina::Atributos:
        break;
    }
    return QStringLiteral("Atributos");
}

} // namespace

PaginaVigilada::PaginaVigilada(
    Form *ventana, const panel::EditorPagina &editor, std::function<panel::TablaPagina()> tabla)
    : m_editor(editor)
    , m_tabla(std::move(tabla))
    , m_guarda(new maintenance::VentanaMantenimiento(ventana, nullptr))
{
    // One set per table a mode may write; only the mode's own is in a change.
    for (const panel::TablaPagina t : { panel::TablaPagina::Atributos, panel::TablaPagina::Nexo,
             panel::TablaPagina::GruposArticulos }) {
        const Columnas &c = columnasDe(t);
        maintenance::FilasFicha filas;
        filas.tabla = nombreTabla(t);
        filas.donde = QStringLiteral("IdCategoria = ? AND IdProducto = ?");
        // The table in use is asked at each call, so a change of mode needs no new registration.
        // The values follow the order of the two placeholders in `donde`. These callbacks capture
        // `this`, so the object must stay at its address while the guard can call them.
        filas.valores = [this, t]() -> QVariantList {
            if (m_tabla() != t)
                return {};
            return { m_editor.idCategoriaPagina(), m_editor.idProductoPagina() };
        };
        filas.clave = c.clave;
        filas.columnas = { QStringLiteral("Categoria"), QStringLiteral("Codigo") };
        filas.copia = c.copia;
        // Keyed by position, with the values in the order of `columnas`: category, then product
        // code. If two buttons shared a position, the later one would replace the earlier.
        filas.estado = [this] {
            std::map<int, QVariantList> botones;
            for (const panel::BotonGuardado &b :
                m_guardados ? *m_guardados : m_editor.botonesPagina())
                botones[b.posicion] = { b.categoria, b.producto };
            return botones;
        };
        // Positions count from 0 but are shown from 1: position 4 described as " Sin  hielo "
        // gives "Botón 5 (Sin hielo)", and with a blank description just "Botón 5".
        filas.rotulo = [this](int posicion) {
            for (const panel::BotonGuardado &b :
                m_guardados ? *m_guardados : m_editor.botonesPagina())
                if (b.posicion == posicion && !b.descripcion.trimmed().isEmpty())
                    return QStringLiteral("Botón %1 (%2)")
                        .arg(posicion + 1)
                        .arg(b.descripcion.simplified());
            return QStringLiteral("Botón %1").arg(posicion + 1);
        };
        // A key another terminal adds to an empty page waits on the product's row.
        filas.bloquea = [this]() -> Status {
            const auto r = panel::bloqueaFila(terminal::ConexionBD(),
                QStringLiteral(
                    "SELECT IdProducto FROM Productos WHERE IdCategoria = ? AND IdProducto = ?"),
                { m_editor.idCategoriaPagina(), m_editor.idProductoPagina() });
            // A failed query and a row that is not there are told apart: the first passes on its
            // own failure.
            if (!r.ok())
                return Status::failureOf(r);
            // Deleted meanwhile by another terminal: the keys would hang on nothing.
            return *r ? Status() : data::registroEliminado();
        };
        m_guarda->vigilaFilas(std::move(filas));
    }
}

void PaginaVigilada::leida()
{
    // With buttons held, `estado` answers with them and not with what was just read, so a change
    // started now would take them as its starting point.
    if (m_guardados)
        return;
    m_guarda->empiezaCambio();
}

void PaginaVigilada::retiene(std::vector<panel::BotonGuardado> botones)
{
    m_guardados = std::move(botones);
}

std::optional<Status> PaginaVigilada::guarda(
    const panel::PaginaGuardada &pagina, panel::CopiaFamilia copia)
{
    // From here the guard's callbacks describe the buttons being saved, whatever the editor shows;
    // any set left by retiene is replaced.
    m_guardados = pagina.botones;
    const auto guardado = m_guarda->guardaCambio(
        [&] { return panel::GuardaPaginaOpciones(terminal::ConexionBD(), pagina, copia); });
    // Released whatever the outcome, a failed save included; otherwise leida would never start
    // another change.
    m_guardados.reset();
    return guardado;
}

} // namespace kuz::sales
