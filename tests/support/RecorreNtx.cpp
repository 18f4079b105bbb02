/*
 * Loads a whole index file into memory, takes the key size, page capacity and root from its
 * header, and walks the tree recursively in key order. Paseo writes keys, page count and depth
 * straight into the caller's RecorridoNtx, and the first fault stops the walk with its reason in
 * `error`, leaving the keys met so far.
 */
#include "support/RecorreNtx.h"

#include <QFile>
#include <QSet>

namespace kuz::test {

namespace {

class Paseo
{
public:
    Paseo(const QByteArray &fichero, RecorridoNtx &r)
        : m_f(fichero)
        , m_r(r)
    { }

    // Little-endian: bytes 34 12 give 0x1234. The position is not checked here.
    quint32 u16(qint64 en) const
    {
        return quint32(uchar(m_f[en])) | quint32(uchar(m_f[en + 1])) << 8;
    }
    quint32 u32(qint64 en) const { return u16(en) | u16(en + 2) << 16; }

    // Visits the page at `pagina`, `nivel` deep (1 the root); false at the first fault.
    bool visita(quint32 pagina, int nivel)
    {
        // Pages are named by byte offset, and offset 0 is the header, never a tree page.
        if (pagina % 1024 != 0 || pagina == 0 || qint64(pagina) + 1024 > m_f.size())
            return falla(QStringLiteral("page %1 lies outside the file").arg(pagina));
        // This also ends the recursion when child pointers form a loop.
        if (m_vistas.contains(pagina))
            return falla(QStringLiteral("page %1 is met twice").arg(pagina));
        m_vistas.insert(pagina);
        ++m_r.paginas;
        const quint32 n = u16(pagina);
        if (int(n) > m_r.maxClaves)
            return falla(QStringLiteral("page %1 holds %2 keys").arg(pagina).arg(n));
        // n keys come with n + 1 items, found through a table of 2-byte offsets: item 3 of the
        // page at 1024 has its offset at 1032.
        for (quint32 i = 0; i <= n; ++i) {
            const quint32 item = pagina + u16(pagina + 2 + 2 * i);
            // With 10-byte keys an item takes 18 bytes, so it may start at most 1006 bytes into
            // the page.
            if (item + 8 + quint32(m_r.tamanoClave) > pagina + 1024)
                return falla(QStringLiteral("item %1 of page %2 overflows").arg(i).arg(pagina));
            const quint32 hijo = u32(item);
            if (hijo != 0 && !visita(hijo, nivel + 1))
                return false;
            // The first leaf sets the depth. A page mixing empty and real child pointers fails as
            // well, because its subtree's leaves lie deeper.
            if (hijo == 0) {
                if (m_r.niveles == 0)
                    m_r.niveles = nivel;
                else if (m_r.niveles != nivel)
                    return falla(
                        QStringLiteral("leaves at depths %1 and %2").arg(m_r.niveles).arg(nivel));
            }
            // The last item only leads to the keys above the page's last one.
            if (i == n)
                break;
            EntradaNtx e;
            e.registro = u32(item + 4);
            e.clave = m_f.mid(item + 8, m_r.tamanoClave);
            // Compared with the last key of the whole walk, so order is checked across pages;
            // equal keys pass.
            if (!m_r.entradas.empty() && e.clave < m_r.entradas.back().clave)
                return falla(QStringLiteral("key \"%1\" after \"%2\"")
                                 .arg(QString::fromLatin1(e.clave),
                                     QString::fromLatin1(m_r.entradas.back().clave)));
            m_r.entradas.push_back(e);
        }
        // A page other than the root keeps at least one key.
        if (n == 0 && nivel > 1)
            return falla(QStringLiteral("page %1 is empty").arg(pagina));
        return true;
    }

private:
    bool falla(const QString &motivo)
    {
        m_r.error = motivo;
        return false;
    }

    const QByteArray &m_f;
    RecorridoNtx &m_r;
    QSet<quint32> m_vistas;
};

} // namespace

RecorridoNtx recorreNtx(const QString &ruta)
{
    RecorridoNtx r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("cannot read ") + ruta;
        return r;
    }
    const QByteArray todo = f.readAll();
    // The smallest file is a header page and a root page.
    if (todo.size() < 2048 || todo.size() % 1024 != 0) {
        r.error = QStringLiteral("the file is %1 bytes long").arg(todo.size());
        return r;
    }
    Paseo paseo(todo, r);
    r.tamanoClave = int(paseo.u16(14));
    r.maxClaves = int(paseo.u16(18));
    if (int(paseo.u16(12)) != r.tamanoClave + 8) {
        r.error = QStringLiteral("the item size is not the key size + 8");
        return r;
    }
    const QByteArray expresion = todo.mid(22, 256);
    r.expresion = QString::fromLatin1(expresion.left(expresion.indexOf('\0')));
    // The result can be ignored, since a fault is already in r.error.
    paseo.visita(paseo.u32(4), 1);
    return r;
}

} // namespace kuz::test
