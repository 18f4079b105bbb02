#include "printing/ticket/DocumentosAnticipados.h"

#include <utility>

namespace kuz::printing::ticket {

namespace {

// How far the reader may run ahead of the batch: enough to ride out a slow document, few
// enough to hold little memory.
constexpr size_t kAdelanto = 16;

thread_local DocumentosAnticipados *g_actual = nullptr;

} // namespace

DocumentosAnticipados::DocumentosAnticipados(
    platform::Db &conexion, std::vector<ConsultaDocumento> consultas)
    : m_consultas(std::move(consultas))
    , m_anterior(g_actual)
{
    g_actual = this;
    if (m_consultas.size() < 2 || !conexion.isOpen() || conexion.inTransaction()) {
        m_fin = true;
        return;
    }
    platform::ConnectionSettings ajustes = conexion.settings();
    // The file exists: the reader never makes one.
    ajustes.createIfMissing = false;
    m_hilo = std::thread([this, ajustes] { lee(ajustes); });
}

DocumentosAnticipados::~DocumentosAnticipados()
{
    {
        std::lock_guard l(m_cerrojo);
        m_para = true;
    }
    m_cambio.notify_all();
    if (m_hilo.joinable())
        m_hilo.join();
    g_actual = m_anterior;
}

DocumentosAnticipados *DocumentosAnticipados::actual()
{
    return g_actual;
}

void DocumentosAnticipados::lee(platform::ConnectionSettings ajustes)
{
    platform::Db db;
    const bool abierta = db.open(ajustes).ok();
    for (size_t i = 0; abierta && i < m_consultas.size(); ++i) {
        std::vector<DocumentoCerrado> gastados;
        {
            std::unique_lock l(m_cerrojo);
            m_cambio.wait(l, [&] { return m_para || m_leidos.size() < kAdelanto; });
            if (m_para)
                break;
            gastados.swap(m_gastados);
        }
        gastados.clear();
        auto leido = LeeDocumentoCerrado(db, m_consultas[i]);
        std::optional<DocumentoCerrado> documento;
        if (leido.ok())
            documento = std::move(*leido);
        {
            std::lock_guard l(m_cerrojo);
            m_leidos.push_back(std::move(documento));
        }
        m_cambio.notify_all();
    }
    db.close();
    {
        std::lock_guard l(m_cerrojo);
        m_fin = true;
    }
    m_cambio.notify_all();
}

const DocumentoCerrado *DocumentosAnticipados::toma(const ConsultaDocumento &consulta)
{
    std::unique_lock l(m_cerrojo);
    if (m_tomado) {
        m_gastados.push_back(std::move(*m_tomado));
        m_tomado.reset();
    }
    size_t j = m_siguiente;
    while (j < m_consultas.size() && !(m_consultas[j] == consulta))
        ++j;
    if (j == m_consultas.size())
        return nullptr;
    m_siguiente = j + 1;
    for (;;) {
        // Those before it are dropped as they come, which leaves the reader room to reach it.
        bool sueltos = false;
        while (m_primero < j && !m_leidos.empty()) {
            m_leidos.pop_front();
            ++m_primero;
            sueltos = true;
        }
        if (sueltos)
            m_cambio.notify_all();
        if (m_primero == j && !m_leidos.empty())
            break;
        if (m_fin) {
            // The reader stopped before it: the rest are read where they are asked.
            m_siguiente = m_consultas.size();
            return nullptr;
        }
        m_cambio.wait(l);
    }
    m_tomado = std::move(m_leidos.front());
    m_leidos.pop_front();
    ++m_primero;
    l.unlock();
    m_cambio.notify_all();
    return m_tomado ? &*m_tomado : nullptr;
}

} // namespace kuz::printing::ticket
