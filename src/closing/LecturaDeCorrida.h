#pragma once

namespace kuz::closing {

// What the reads of one closing run make once and share (a closed Z's lines, which do not
// change; a count the report takes): `T` keeps it while its outermost scope lives on this
// thread. A scope opened inside another adds nothing.
template <typename T> class LecturaDeCorrida
{
public:
    LecturaDeCorrida(const LecturaDeCorrida &) = delete;
    LecturaDeCorrida &operator=(const LecturaDeCorrida &) = delete;
    // The outermost scope alive, or none.
    static T *activa() { return s_activa; }

protected:
    LecturaDeCorrida()
        : m_exterior(s_activa == nullptr)
    {
        if (m_exterior)
            s_activa = static_cast<T *>(this);
    }
    ~LecturaDeCorrida()
    {
        if (m_exterior)
            s_activa = nullptr;
    }

private:
    static inline thread_local T *s_activa = nullptr;
    bool m_exterior;
};

} // namespace kuz::closing
