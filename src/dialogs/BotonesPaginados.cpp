#include "dialogs/BotonesPaginados.h"

namespace kuz::dialogs {

void BotonesPaginados::setTotal(int total)
{
    m_total = total < 0 ? 0 : total;
    m_offset = 0;
}

void BotonesPaginados::recuenta(int total)
{
    m_total = total < 0 ? 0 : total;
}

void BotonesPaginados::retrocede()
{
    m_offset = m_offset > m_porPagina ? m_offset - m_porPagina : 0;
}

void BotonesPaginados::avanza()
{
    if (siguiente())
        m_offset += m_porPagina;
}

int BotonesPaginados::indice(int tecla) const
{
    if (tecla < 0 || tecla >= m_porPagina)
        return -1;
    const int i = m_offset + tecla;
    return i < m_total ? i : -1;
}

} // namespace kuz::dialogs
