#pragma once

namespace kuz::dialogs {

// Paging of a list over a fixed set of touch keys: `porPagina` items a page, `offset` items
// before the page shown. The window owns the keys; this says which item each key shows and
// whether the previous- and next-page keys are live.
class BotonesPaginados
{
public:
    explicit BotonesPaginados(int porPagina)
        : m_porPagina(porPagina)
    { }

    // A new list: back to the first page.
    void setTotal(int total);
    // The list read again for the page shown: the page stays where it was, even past the end
    // of a list that has shrunk meanwhile.
    void recuenta(int total);
    int total() const { return m_total; }
    int offset() const { return m_offset; }
    int porPagina() const { return m_porPagina; }

    // Live on every page but the first.
    bool anterior() const { return m_offset > 0; }
    // Live while items remain beyond the page shown.
    bool siguiente() const { return m_offset + m_porPagina < m_total; }

    // A page back, never below the first; a page on, never past the last.
    void retrocede();
    void avanza();

    // The list index shown on key `tecla` (0 to porPagina - 1) of the page; -1 for a blank key.
    int indice(int tecla) const;

private:
    int m_porPagina;
    int m_total = 0;
    int m_offset = 0;
};

} // namespace kuz::dialogs
