#pragma once

#include <csignal>
#include <sys/resource.h>

namespace kuz::test {

// The file-size limit of the process cuts the write short, as a full disk would.
class LimiteTamano
{
public:
    explicit LimiteTamano(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previo);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_previo;
        r.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~LimiteTamano()
    {
        setrlimit(RLIMIT_FSIZE, &m_previo);
        std::signal(SIGXFSZ, m_senal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_previo {};
    void (*m_senal)(int) = nullptr;
    bool m_ok = false;
};

} // namespace kuz::test
