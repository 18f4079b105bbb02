#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A batch that prints many closed documents reads each one ahead, on a connection and a thread
// of its own, while it lays out the one before: the reading and the drawing of a document take
// about as long, and the batch then takes the longer of the two instead of their sum.
namespace kuz::printing::ticket {

class DocumentosAnticipados
{
public:
    // Starts reading `consultas`, in their order, on a new connection like `conexion`. Nothing
    // is read ahead (each document is then read where it is asked) for fewer than two
    // documents, inside a transaction of `conexion` (whose writes another connection would not
    // see), or when the new connection cannot be opened.
    DocumentosAnticipados(platform::Db &conexion, std::vector<ConsultaDocumento> consultas);
    ~DocumentosAnticipados();
    DocumentosAnticipados(const DocumentosAnticipados &) = delete;
    DocumentosAnticipados &operator=(const DocumentosAnticipados &) = delete;

    // The one alive on this thread, if any.
    static DocumentosAnticipados *actual();

    // The document of `consulta` when it is one of those still ahead: waits until it is read,
    // and drops those before it. Null when it is not among them, or its reading failed: the
    // caller reads it itself, and says what that finds. It lives until the next call; the
    // reader then frees it, as it made it, off the batch's thread.
    const DocumentoCerrado *toma(const ConsultaDocumento &consulta);

private:
    void lee(platform::ConnectionSettings conexion);

    std::vector<ConsultaDocumento> m_consultas;
    size_t m_siguiente = 0; // the next one the batch may ask for (its thread only)
    std::mutex m_cerrojo;
    std::condition_variable m_cambio;
    // Under the lock: the documents read and not yet taken, from index m_primero on.
    std::deque<std::optional<DocumentoCerrado>> m_leidos;
    size_t m_primero = 0;
    std::optional<DocumentoCerrado> m_tomado; // the last one handed over (the batch's thread)
    std::vector<DocumentoCerrado> m_gastados; // under the lock: those the reader is to free
    bool m_fin = false; // the reader has stopped: all read, or its connection failed
    bool m_para = false; // the batch is done with it
    std::thread m_hilo;
    DocumentosAnticipados *m_anterior = nullptr;
};

} // namespace kuz::printing::ticket
