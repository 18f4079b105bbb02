#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "sales/panel/GuardaOpciones.h"

#include <functional>
#include <optional>
#include <vector>

namespace kuz::sales {

// The guard of an option page's save (a product's Atributos, Nexo or Grupos_Articulos rows,
// deleted and written again whole): the product's rows as the page was read, as they are now
// and as the page leaves them, key by key. A key another terminal changed, added or emptied that
// this page left alone stays as it left it; one both changed refuses the save, named by its key.
class PaginaVigilada
{
public:
    // `editor` gives the product and the page's keys; `tabla` the table its mode writes.
    PaginaVigilada(platform::Form *ventana, const panel::EditorPagina &editor,
        std::function<panel::TablaPagina()> tabla);

    // The page as it has just been read from the database: its change begins (not while a save
    // holds its keys).
    void leida();
    // The keys a save is about to write, held before a question that may read the page again.
    void retiene(std::vector<panel::BotonGuardado> botones);
    // The save of `pagina` (its keys as the page showed them) through the guard: nothing when
    // refused, already told.
    std::optional<platform::Status> guarda(
        const panel::PaginaGuardada &pagina, panel::CopiaFamilia copia);

private:
    const panel::EditorPagina &m_editor;
    std::function<panel::TablaPagina()> m_tabla;
    maintenance::VentanaMantenimiento *m_guarda;
    // The keys a save writes, once read for it (the page may be read again before it runs).
    std::optional<std::vector<panel::BotonGuardado>> m_guardados;
};

} // namespace kuz::sales
