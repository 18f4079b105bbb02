/*
 * Adds record keys to an existing Clipper NTX index, a B-tree of fixed-size pages behind a header
 * page, and computes those keys from raw DBF records. Opening parses the key expression stored in
 * the header into a tree of nodes, tries it on a blank record and checks the header and the root
 * page. An insertion has two steps: a search walks down from the root and returns the pages and
 * positions it passed, then the insert rebuilds those pages, splits the full ones and writes the
 * header last. A search result holds only until the tree changes, so one lock must span both
 * steps. Pages are kept in a memory shared by all openings of the same file and dropped when the
 * start of the header differs from what was last seen.
 */
#include "platform/files/NtxIndex.h"

#include "platform/files/CampoDbf.h"

#include <QFile>

#include <bitset>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::platform {

namespace {

constexpr int kPagina = NtxIndex::kPagina;
constexpr int kProfundidadMaxima = 32; // deeper than any real tree: a loop of pages
constexpr int kMaxExpresion = 256;
constexpr int kCabeceraLeida = 24; // up to the key expression
// Bytes 0-1 hold the signature, 2-3 the change counter, 4-7 the root page and 8-11 the first free
// page. The fields from byte 12 on describe the keys, and an insert leaves them alone.
constexpr int kCambios = 12; // change counter, root and free list: what an insert rewrites
// Signature flags: a condition (FOR) we cannot evaluate, and the semaphore at the newer offset.
constexpr int kFirmaCondicion = 0x01;
constexpr int kFirmaNuevoDesplazamiento = 0x10;

// ---- The key expression: field names, "+", STR(), DTOS(), UPPER(), SUBSTR() ----

struct ValorClave
{
    char tipo = 'C'; // C, N, D or L
    QByteArray texto; // C; D as YYYYMMDD; L as T/F
    // 12.50 is held as mantisa 1250 with escala 2, so no binary rounding can reach the text of a
    // key.
    qint64 mantisa = 0; // N: mantisa / 10^escala
    int escala = 0;
    const CampoDbf *campo = nullptr; // a bare field, for STR()'s default width
};

} // namespace

// The types an index's own state holds are named: a member of NtxIndex's may not use a type only
// this file can name.
namespace ntx {

// One step of a parsed expression. Campo uses campo, Numero uses numero and Cadena uses cadena;
// the other kinds keep their operands in args. campo is a raw pointer that outlives the parse, so
// the field it points at has to live as long as the tree.
struct Nodo
{
    enum class Clase { Campo, Numero, Cadena, Suma, Str, Dtos, Upper, Substr };
    Clase clase = Clase::Campo;
    const CampoDbf *campo = nullptr;
    qint64 numero = 0;
    QByteArray cadena;
    std::vector<std::unique_ptr<Nodo>> args;
};

} // namespace ntx

using ntx::Nodo;

namespace {

// Recursive descent over the expression: a sum is terms joined by "+", and a term is a quoted
// text, a whole number, a function call or a field with an optional alias. A null node comes with
// m_error set, so callers just pass the null up.
class Analizador
{
public:
    Analizador(const QByteArray &texto, const CamposDbf &campos)
        : m_t(texto)
        , m_campos(campos)
    { }

    Result<std::unique_ptr<Nodo>> analiza()
    {
        auto n = suma();
        if (n && m_error.isEmpty()) {
            // Text left over after a complete sum is an error; otherwise an operator unknown here
            // would silently cut the expression short and give other keys.
            salta();
            if (m_p != m_t.size())
                error(QStringLiteral("sobra \"%1\"").arg(QString::fromLatin1(m_t.mid(m_p))));
        }
        if (!m_error.isEmpty())
            return Result<std::unique_ptr<Nodo>>::failure(m_error);
        return n;
    }

private:
    void error(const QString &motivo)
    {
        // The first message is kept, since it comes from the spot where the parse stopped making
        // sense.
        if (m_error.isEmpty())
            m_error = motivo;
    }
    void salta()
    {
        while (m_p < m_t.size() && (m_t[m_p] == ' ' || m_t[m_p] == '\t'))
            ++m_p;
    }
    bool toma(char c)
    {
        salta();
        if (m_p < m_t.size() && m_t[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    std::unique_ptr<Nodo> suma()
    {
        auto izq = termino();
        // Builds to the left: A+B+C becomes Suma(Suma(A,B),C).
        while (izq && toma('+')) {
            auto der = termino();
            if (!der)
                return nullptr;
            auto s = std::make_unique<Nodo>();
            s->clase = Nodo::Clase::Suma;
            s->args.push_back(std::move(izq));
            s->args.push_back(std::move(der));
            izq = std::move(s);
        }
        return izq;
    }
    QByteArray nombre()
    {
        salta();
        const qsizetype desde = m_p;
        while (m_p < m_t.size() && (std::isalnum(uchar(m_t[m_p])) || m_t[m_p] == '_'))
            ++m_p;
        // Upper case here makes function and field names compare without regard to how the index
        // wrote them. An empty result means that no name starts at this position.
        return m_t.mid(desde, m_p - desde).toUpper();
    }
    // Clipper reads a function by its first four letters or more.
    static bool esFuncion(const QByteArray &escrito, const char *funcion)
    {
        const QByteArray f(funcion);
        // SUBS and SUBST both stand for SUBSTR, but SUB is too short. STR has three letters, so
        // the caller compares it exactly.
        return escrito == f || (escrito.size() >= 4 && f.startsWith(escrito));
    }
    std::unique_ptr<Nodo> termino()
    {
        salta();
        if (m_p >= m_t.size()) {
            error(QStringLiteral("la expresión termina antes de tiempo"));
            return nullptr;
        }
        const char c = m_t[m_p];
        if (c == '"' || c == '\'') {
            // The text ends at the next quote of the same kind, so the other kind can appear
            // inside it; there is no escape.
            const qsizetype fin = m_t.indexOf(c, m_p + 1);
            if (fin < 0) {
                error(QStringLiteral("falta cerrar una cadena"));
                return nullptr;
            }
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Cadena;
            n->cadena = m_t.mid(m_p + 1, fin - m_p - 1);
            m_p = fin + 1;
            return n;
        }
        if (std::isdigit(uchar(c))) {
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Numero;
            while (m_p < m_t.size() && std::isdigit(uchar(m_t[m_p])))
                n->numero = n->numero * 10 + (m_t[m_p++] - '0');
            return n;
        }
        QByteArray id = nombre();
        if (id.isEmpty()) {
            error(QStringLiteral("no se entiende \"%1\"").arg(QString::fromLatin1(m_t.mid(m_p))));
            return nullptr;
        }
        // A name followed by a parenthesis is a function, and this has to be settled before the
        // name is looked up as a field.
        if (toma('(')) {
            auto n = std::make_unique<Nodo>();
            if (id == "STR")
                n->clase = Nodo::Clase::Str;
            else if (esFuncion(id, "DTOS"))
                n->clase = Nodo::Clase::Dtos;
            else if (esFuncion(id, "UPPER"))
                n->clase = Nodo::Clase::Upper;
            else if (esFuncion(id, "SUBSTR"))
                n->clase = Nodo::Clase::Substr;
            else {
                error(QStringLiteral("no se conoce la función %1()").arg(QString::fromLatin1(id)));
                return nullptr;
            }
            // An empty argument list is accepted here; evalua() checks how many arguments each
            // function needs.
            if (!toma(')')) {
                do {
                    auto a = suma();
                    if (!a)
                        return nullptr;
                    n->args.push_back(std::move(a));
                } while (toma(','));
                if (!toma(')')) {
                    error(QStringLiteral("falta cerrar %1()").arg(QString::fromLatin1(id)));
                    return nullptr;
                }
            }
            return n;
        }
        // An alias in front of the field ("BCF->FACTURA") names the table itself.
        salta();
        // What stood before the arrow is dropped and the name after it is read as the field.
        if (m_t.mid(m_p, 2) == "->") {
            m_p += 2;
            id = nombre();
        }
        const CampoDbf *campo = buscaCampo(m_campos, QString::fromLatin1(id));
        if (!campo) {
            error(QStringLiteral("la tabla no tiene el campo %1").arg(QString::fromLatin1(id)));
            return nullptr;
        }
        auto n = std::make_unique<Nodo>();
        n->campo = campo;
        return n;
    }

    QByteArray m_t;
    qsizetype m_p = 0;
    const CamposDbf &m_campos;
    QString m_error;
};

// Reads a numeric field as exact decimal: " -12.50" gives mantisa -1250 and escala 2, and a blank
// field gives 0. A digit is taken only while mantisa is below 10^17, so the result stays under
// 10^18 and fits in qint64.
ValorClave numeroDeCampo(const QByteArray &bytes)
{
    ValorClave v;
    v.tipo = 'N';
    const QByteArray t = bytes.trimmed();
    bool negativo = false;
    int i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negativo = t[i++] == '-';
    bool decimales = false;
    for (; i < t.size(); ++i) {
        if (t[i] == '.' && !decimales) {
            decimales = true;
        } else if (std::isdigit(uchar(t[i])) && v.mantisa < potencia10(17)) {
            v.mantisa = v.mantisa * 10 + (t[i] - '0');
            if (decimales)
                ++v.escala;
        } else
            break; // as VAL(): what follows a number is not read
    }
    if (negativo)
        v.mantisa = -v.mantisa;
    return v;
}

// STR(n, ancho, decimales): right-aligned, rounded half away from zero; asterisks when it does
// not fit.
QByteArray str(const ValorClave &n, int ancho, int decimales)
{
    qint64 m = n.mantisa;
    if (decimales >= n.escala) {
        m *= potencia10(decimales - n.escala);
    } else {
        // Dropping decimals: 12.345 to two places has paso 10, quotient 1234 and remainder 5, and
        // since 2*5 >= 10 it becomes 1235. Working on the magnitude takes -0.5 to -1 at no
        // decimals, while -0.4 becomes plain 0 and so gets no minus sign.
        const qint64 paso = potencia10(n.escala - decimales);
        const qint64 magnitud = m < 0 ? -m : m;
        const qint64 redondeado = magnitud / paso + (2 * (magnitud % paso) >= paso ? 1 : 0);
        m = m < 0 ? -redondeado : redondeado;
    }
    const qint64 magnitud = m < 0 ? -m : m;
    // Whole part and decimals are written apart, with the decimals padded by zeros: m = 5 with two
    // decimals gives 0 and "05", hence "0.05".
    QByteArray t = QByteArray::number(magnitud / potencia10(decimales));
    if (decimales > 0)
        t += '.'
            + QByteArray::number(magnitud % potencia10(decimales)).rightJustified(decimales, '0');
    if (m < 0)
        t.prepend('-');
    // Both ways out give exactly ancho characters. open() relies on that when it measures the key
    // on a blank record.
    if (t.size() > ancho)
        return QByteArray(ancho, '*');
    return t.rightJustified(ancho, ' ');
}

// Computes the value of a node for one raw record by evaluating its operands first. Types are
// strict: a date or a number must go through DTOS() or STR() before it can be added to a text. The
// length of a text result depends on field widths and literal numbers, not on what the record
// holds.
Result<ValorClave> evalua(const Nodo &n, const QByteArray &registro)
{
    using R = Result<ValorClave>;
    const auto argumento = [&](size_t i, char tipo) -> R {
        if (i >= n.args.size())
            return R::failure(QStringLiteral("faltan argumentos"));
        auto v = evalua(*n.args[i], registro);
        if (v.ok() && v->tipo != tipo)
            return R::failure(QStringLiteral("un argumento no es del tipo debido"));
        return v;
    };
    // Widths and positions must be literal numbers; a field or a nested call gives nullopt, which
    // the caller refuses. With literals the length of the key is the same for each record.
    const auto entero = [&](size_t i, qint64 siFalta) -> std::optional<qint64> {
        if (i >= n.args.size())
            return siFalta;
        if (n.args[i]->clase != Nodo::Clase::Numero)
            return std::nullopt;
        return n.args[i]->numero;
    };
    ValorClave v;
    switch (n.clase) {
    case Nodo::Clase::Campo: {
        const CampoDbf &c = *n.campo;
        // Character and date fields keep their padding blanks, because the key needs the full
        // width of the field.
        const QByteArray bytes = registro.mid(c.desplazamiento, c.ancho);
        switch (c.tipo) {
        case 'C':
            v.texto = bytes;
            break;
        case 'D':
            v.tipo = 'D';
            v.texto = bytes;
            break;
        case 'L':
            v.tipo = 'L';
            // A blank or any other unlisted byte counts as false.
            v.texto = (bytes == "T" || bytes == "t" || bytes == "Y" || bytes == "y") ? "T" : "F";
            break;
        case 'N':
        case 'F':
            v = numeroDeCampo(bytes);
            break;
        default:
            return R::failure(QStringLiteral("el campo %1 no puede ir en una clave").arg(c.nombre));
        }
        // Set after the switch because numeroDeCampo() replaces the whole of v. STR() reads it to
        // find the width of a bare field.
        v.campo = &c;
        return v;
    }
    case Nodo::Clase::Numero:
        v.tipo = 'N';
        v.mantisa = n.numero;
        return v;
    case Nodo::Clase::Cadena:
        v.texto = n.cadena;
        return v;
    case Nodo::Clase::Suma: {
        auto a = argumento(0, 'C');
        auto b = argumento(1, 'C');
        if (!a.ok() || !b.ok())
            return R::failure(QStringLiteral("solo se suman textos"));
        v.texto = a->texto + b->texto;
        return v;
    }
    case Nodo::Clase::Str: {
        auto x = argumento(0, 'N');
        if (!x.ok())
            return x;
        // STR(F) on a bare field takes the field's own width and decimals. Once a width is given,
        // the missing decimals mean 0, so STR(F,8) drops them even when F has two. Without a field
        // the default width is 10.
        const bool propio = x->campo && n.args.size() == 1;
        const auto ancho = entero(1, propio ? x->campo->ancho : 10);
        const auto decimales = entero(2, propio ? x->campo->decimales : 0);
        if (n.args.size() > 3 || !ancho || !decimales || *ancho < 1 || *ancho > 255
            || *decimales > 15)
            return R::failure(QStringLiteral("STR() con argumentos no admitidos"));
        v.texto = str(*x, int(*ancho), int(*decimales));
        return v;
    }
    case Nodo::Clase::Dtos: {
        if (n.args.size() != 1)
            return R::failure(QStringLiteral("DTOS() lleva un argumento"));
        auto d = argumento(0, 'D');
        if (!d.ok())
            return d;
        v.texto = d->texto;
        return v;
    }
    case Nodo::Clase::Upper: {
        if (n.args.size() != 1)
            return R::failure(QStringLiteral("UPPER() lleva un argumento"));
        auto t = argumento(0, 'C');
        if (!t.ok())
            return t;
        v.texto = t->texto;
        // Only the ASCII letters change; accented bytes stay as they are in the record.
        for (char &c : v.texto)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return v;
    }
    case Nodo::Clase::Substr: {
        auto t = argumento(0, 'C');
        if (!t.ok())
            return t;
        // The default of -1 makes a missing start fail the test below, while a missing count runs
        // to the end of the text.
        const auto desde = entero(1, -1);
        const auto cuantos = entero(2, t->texto.size());
        if (n.args.size() < 2 || n.args.size() > 3 || !desde || *desde < 1 || !cuantos)
            return R::failure(QStringLiteral("SUBSTR() con argumentos no admitidos"));
        // Positions count from 1 in the expression and from 0 in mid(): SUBSTR(F,3,4) on
        // "ABCDEFGH" calls mid(2,4) and gives "CDEF".
        v.texto = t->texto.mid(*desde - 1, *cuantos);
        return v;
    }
    }
    return R::failure(QStringLiteral("expresión no admitida"));
}

// Form used to compare two expressions: case and blanks do not count, so "codigo + str(n)" equals
// "CODIGO+STR(N)".
QByteArray normalizada(const QString &expresion)
{
    QByteArray t = expresion.toLatin1().toUpper();
    t.replace(' ', QByteArray());
    return t;
}

// ---- Pages ----

struct Item
{
    // The page with the keys that go before this one; 0 in a leaf.
    quint32 izquierda = 0;
    quint32 registro = 0;
    QByteArray clave;
};

// A page taken apart so that items can be inserted and moved. Its children are the izquierda of
// each item plus derecha, one more than its keys.
struct Pagina
{
    quint32 desplazamiento = 0;
    std::vector<Item> items;
    quint32 derecha = 0; // the page after the last key
    bool hoja() const { return derecha == 0; }
};

} // namespace

namespace ntx {

// Sizes shared by all the pages of one index, read from the header at open. item is the key plus 8
// bytes, four for the left page and four for the record number.
struct Forma
{
    int item = 0;
    int tamanoClave = 0;
    int maxClaves = 0;
};

// A page as read from the file, checked but not taken apart: the way down reads only keys.
struct PaginaLeida
{
    quint32 desplazamiento = 0;
    QByteArray b;
    int n = 0;
    bool hoja = true;
    // Item offsets start after the two-byte count, two bytes each. Index n is valid too and leads
    // to a slot where only the left pointer counts: it is the page after the last key. clave() is
    // meant for i below n.
    int item(int i) const { return leeU16(b.constData() + 2 + 2 * i); }
    quint32 izquierda(int i) const { return leeU32(b.constData() + item(i)); }
    const char *clave(int i) const { return b.constData() + item(i) + 8; }
};

} // namespace ntx

using ntx::Forma;
using ntx::PaginaLeida;

namespace {

// Whether the bytes can be a page: its count, its item offsets, its pointers.
bool valida(PaginaLeida &p, const Forma &f, qint64 tamanoFichero)
{
    // Fills n and hoja as it checks, so a PaginaLeida is usable only after passing through here. n
    // is compared with maxClaves before the offset table is read, which keeps those reads inside
    // the page.
    const char *b = p.b.constData();
    p.n = leeU16(b);
    if (p.n > f.maxClaves)
        return false;
    std::bitset<kPagina> vistos;
    for (int i = 0; i <= p.n; ++i) {
        const int o = leeU16(b + 2 + 2 * i);
        // A slot must lie after the table of offsets in use, end within the page and not be listed
        // twice. With 3 keys the table has 4 entries and ends at byte 10, so a smaller offset is
        // refused.
        if (o < 2 + 2 * (p.n + 1) || o + f.item > kPagina || vistos.test(size_t(o)))
            return false;
        vistos.set(size_t(o));
        const quint32 izquierda = leeU32(b + o);
        // The first pointer decides whether the page is a leaf, and the others must agree: either
        // all the children exist or none does.
        if (i == 0)
            p.hoja = izquierda == 0;
        if ((izquierda == 0) != p.hoja)
            return false;
        if (izquierda != 0
            && (izquierda % kPagina != 0 || qint64(izquierda) + kPagina > tamanoFichero))
            return false;
        // The last slot has no key, so its record number is not looked at.
        if (i < p.n && leeU32(b + o + 4) == 0)
            return false;
    }
    // A page without keys passes only as a leaf, which is how the root of an empty index looks.
    return p.n > 0 || p.hoja;
}

Pagina decodifica(const PaginaLeida &l, const Forma &f)
{
    Pagina p;
    p.desplazamiento = l.desplazamiento;
    p.items.reserve(size_t(l.n) + 1);
    for (int i = 0; i < l.n; ++i) {
        const char *o = l.b.constData() + l.item(i);
        p.items.push_back(Item { leeU32(o), leeU32(o + 4), QByteArray(o + 8, f.tamanoClave) });
    }
    p.derecha = l.izquierda(l.n);
    return p;
}

// Writes the slots in key order, whatever order they had in the file. With keys of 10 bytes and
// maxClaves 4, the table takes bytes 2 to 11 and the slots start at 12, 30, 48, 66 and 84. Offsets
// are written for the unused slots as well, so the table is complete.
QByteArray codifica(const Pagina &p, const Forma &f)
{
    QByteArray b(kPagina, '\0');
    const int primero = 2 + 2 * (f.maxClaves + 1);
    escribeU16(b.data(), quint32(p.items.size()));
    for (int i = 0; i <= f.maxClaves; ++i)
        escribeU16(b.data() + 2 + 2 * i, quint32(primero + i * f.item));
    for (size_t i = 0; i <= p.items.size(); ++i) {
        char *o = b.data() + primero + int(i) * f.item;
        if (i < p.items.size()) {
            escribeU32(o, p.items[i].izquierda);
            escribeU32(o + 4, p.items[i].registro);
            std::memcpy(o + 8, p.items[i].clave.constData(), size_t(f.tamanoClave));
        } else
            escribeU32(o, p.derecha);
    }
    return b;
}

} // namespace

// What busca() found and inserta() works from. camino and posiciones run in parallel, and the
// header and file size are those of the moment of the search, so it is out of date after any later
// change to the index.
struct NtxIndex::Lugar
{
    QByteArray cabecera;
    qint64 tamanoFichero = 0;
    std::vector<PaginaLeida> camino; // root first
    std::vector<int> posiciones; // where the key goes in each page of the way
    bool yaEsta = false; // a unique index that has the key
};

// Pages read or written, kept while the header's first bytes (its change counter, root and
// free list) are those we last saw: every writer of the format counts each change there, as
// Clipper does to know when its own buffers are stale. One for each file, whatever opens it: a
// posting opens the index anew for each ticket, and would otherwise read its whole way down
// again every time.
struct MemoriaPaginas
{
    // A day's postings touch a small part of a large index; past this the memory starts again.
    static constexpr size_t kMaximo = 4096;
    std::unordered_map<quint32, QByteArray> paginas;
    QByteArray cabeceraVista;
    // Negative means that nothing has been seen yet, and makes the next search take the size from
    // the file.
    qint64 tamanoVisto = -1;
    // The file's time and size when its last opening closed it: an opening that finds others
    // (another program wrote it, or a new file took the same inode) starts with nothing kept.
    std::optional<std::pair<timespec, off_t>> dejado;

    void olvida()
    {
        paginas.clear();
        cabeceraVista.clear();
        tamanoVisto = -1;
        dejado.reset();
    }
    bool comoLoDejamos(const struct stat &st) const
    {
        return dejado && dejado->first.tv_sec == st.st_mtim.tv_sec
            && dejado->first.tv_nsec == st.st_mtim.tv_nsec && dejado->second == st.st_size;
    }
    void guarda(quint32 desplazamiento, const QByteArray &b)
    {
        // Replacing a page already kept does not make the memory grow, so it does not empty it. A
        // search under way keeps its pages after the clear, since its byte arrays share the data.
        if (paginas.size() >= kMaximo && !paginas.count(desplazamiento))
            paginas.clear();
        paginas[desplazamiento] = b;
    }
};

// The memory of the file `st` describes (its device and inode), made at its first opening.
std::shared_ptr<MemoriaPaginas> memoriaDe(const struct stat &st)
{
    static std::mutex cerrojo;
    static std::map<std::pair<dev_t, ino_t>, std::shared_ptr<MemoriaPaginas>> memorias;
    const std::lock_guard<std::mutex> bloqueo(cerrojo);
    // Looked up by device and inode, so two paths to the same file share one memory. Entries are
    // not removed, which lets the pages outlast the index object that read them.
    auto &m = memorias[{ st.st_dev, st.st_ino }];
    if (!m)
        m = std::make_shared<MemoriaPaginas>();
    return m;
}

// Everything an open index holds. The descriptor belongs to it and is closed with it.
struct NtxIndex::Estado
{
    QString ruta;
    int fd = -1;
    QString expresion;
    std::unique_ptr<Nodo> arbol;
    Forma forma;
    bool unico = false;
    qint64 semaforo = rangosClipper::kIndice;
    // The pages of this file that the process has read or written (shared by every opening of
    // it), kept while the header's first bytes are those last seen and the file's size stands.
    std::shared_ptr<MemoriaPaginas> memoria;
    // Belongs to this opening, unlike memoria: it lets busca() skip reading the header when the
    // caller asks for that.
    mutable QByteArray cabeceraLeida; // its first bytes, as last read or written

    void olvida() const
    {
        memoria->olvida();
        cabeceraLeida.clear();
    }

    ~Estado()
    {
        if (fd < 0)
            return;
        struct stat st;
        // Time and size are taken before the close, after this object's last write, so the next
        // opening can tell whether someone else has written since.
        if (memoria && ::fstat(fd, &st) == 0)
            memoria->dejado = std::pair { st.st_mtim, st.st_size };
        ::close(fd);
    }

    // Returns a page from the memory or from the file. Offset 0 is refused because it is the
    // header, so a null pointer cannot pass for a page.
    Result<PaginaLeida> leePagina(quint32 desplazamiento, qint64 tamanoFichero) const
    {
        using R = Result<PaginaLeida>;
        PaginaLeida p;
        p.desplazamiento = desplazamiento;
        if (desplazamiento == 0 || desplazamiento % kPagina != 0
            || qint64(desplazamiento) + kPagina > tamanoFichero)
            return R::failure(
                QStringLiteral("la página %1 está fuera del índice").arg(desplazamiento));
        const auto guardada = memoria->paginas.find(desplazamiento);
        const bool enMemoria = guardada != memoria->paginas.end();
        if (enMemoria) {
            p.b = guardada->second; // shared, not copied
        } else {
            p.b = QByteArray(kPagina, Qt::Uninitialized);
            if (!leeEn(fd, p.b.data(), size_t(kPagina), desplazamiento))
                return R::failure(motivoSistema(errno, ruta));
        }
        // Pages from the memory are checked as well, because valida() is what fills n and hoja.
        // Pages from the file are kept only once they pass.
        if (!valida(p, forma, tamanoFichero))
            return R::failure(QStringLiteral("la página %1 está dañada").arg(desplazamiento));
        if (!enMemoria)
            memoria->guarda(desplazamiento, p.b);
        return p;
    }

    // The memory is updated only after the write succeeds, so it does not hold bytes that failed
    // to reach the file.
    Status escribePagina(const Pagina &p) const
    {
        const QByteArray b = codifica(p, forma);
        if (!escribeEn(fd, b.constData(), size_t(b.size()), p.desplazamiento))
            return Status::failure(motivoSistema(errno, ruta));
        memoria->guarda(p.desplazamiento, b);
        return {};
    }

    // The header's description of the keys, checked against what the index was opened with.
    Status compruebaCabecera(const QByteArray &c, qint64 tamanoFichero) const
    {
        // Reads no further than byte 19, so it works on the short header that busca() reads as
        // well as on a full page. Comparing with forma catches an index rebuilt with other keys
        // while it was open here.
        const int item = leeU16(c.constData() + 12);
        const int tamano = leeU16(c.constData() + 14);
        const int maxClaves = leeU16(c.constData() + 18);
        const quint32 raiz = leeU32(c.constData() + 4);
        if (item != tamano + 8 || tamano != forma.tamanoClave || maxClaves != forma.maxClaves
            || raiz == 0 || raiz % kPagina != 0 || qint64(raiz) + kPagina > tamanoFichero)
            return Status::failure(QStringLiteral("la cabecera del índice está dañada"));
        return {};
    }
};

NtxIndex::NtxIndex(std::unique_ptr<Estado> estado)
    : m_estado(std::move(estado))
{ }

// Defaulted here, where Estado is complete, because unique_ptr needs the full type to delete it.
NtxIndex::~NtxIndex() = default;
NtxIndex::NtxIndex(NtxIndex &&) noexcept = default;
NtxIndex &NtxIndex::operator=(NtxIndex &&) noexcept = default;

Result<NtxIndex> NtxIndex::open(
    const QString &ruta, const CamposDbf &campos, const QString &expresionEsperada)
{
    using R = Result<NtxIndex>;
    auto e = std::make_unique<Estado>();
    e->ruta = ruta;
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st;
    if (::stat(nombre.constData(), &st) != 0)
        return R::failure(motivoSistema(errno, ruta));
    // A file with no write bit for anyone is refused by its mode, since a privileged process could
    // open it for writing all the same.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return R::failure(QStringLiteral("El fichero %1 es de solo lectura").arg(ruta));
    e->fd = abreParaEscribir(nombre);
    if (e->fd < 0)
        return R::failure(motivoSistema(errno, ruta));
    // The file as this descriptor has it (a file put in the path's place meanwhile is another).
    if (::fstat(e->fd, &st) != 0)
        return R::failure(motivoSistema(errno, ruta));
    e->memoria = memoriaDe(st);
    // Pages kept from an earlier opening serve again only if the file still has the time and size
    // it was closed with.
    if (!e->memoria->comoLoDejamos(st))
        e->memoria->olvida();
    QByteArray c(kPagina, '\0');
    // The smallest index is the header page and one root page.
    if (st.st_size < 2 * kPagina || !leeEn(e->fd, c.data(), size_t(kPagina), 0))
        return R::failure(QStringLiteral("%1 no es un índice NTX").arg(ruta));
    const int firma = leeU16(c.constData());
    // Accepts a low byte of 6, with or without the 0x10 flag, or a signature of exactly 3. Thus
    // 0x16 passes, while 0x07 has the condition bit and gets its own message below.
    if ((firma & 0xFF & ~kFirmaNuevoDesplazamiento) != 6 && firma != 3) {
        if ((firma & kFirmaCondicion) && (firma & 0x06) == 0x06)
            return R::failure(
                QStringLiteral("el índice %1 tiene una condición que no se puede evaluar")
                    .arg(ruta));
        return R::failure(QStringLiteral("%1 no es un índice NTX").arg(ruta));
    }
    if (firma & kFirmaNuevoDesplazamiento)
        e->semaforo = rangosClipper::kIndiceNuevo;
    e->forma.item = leeU16(c.constData() + 12);
    e->forma.tamanoClave = leeU16(c.constData() + 14);
    e->forma.maxClaves = leeU16(c.constData() + 18);
    const int mitad = leeU16(c.constData() + 20);
    // The expression takes 256 bytes from byte 22, so the byte after it, 278, is the unique flag.
    e->unico = c[278] != 0;
    const QByteArray expresion = c.mid(22, kMaxExpresion);
    e->expresion = QString::fromLatin1(expresion.left(expresion.indexOf('\0'))).trimmed();
    // Each of the maxClaves + 1 slots needs its item and a two-byte offset after the count: items
    // of 18 bytes with maxClaves 50 take 2 + 51 * 20 = 1022 bytes. valida() and codifica() rely on
    // this to stay within the page.
    if (e->forma.tamanoClave < 1 || e->forma.maxClaves < 2 || mitad < 1
        || mitad > e->forma.maxClaves
        || 2 + (e->forma.maxClaves + 1) * (e->forma.item + 2) > kPagina)
        return R::failure(QStringLiteral("la cabecera del índice %1 está dañada").arg(ruta));

    // An empty expected expression accepts whatever the index was built on.
    if (!expresionEsperada.isEmpty() && normalizada(expresionEsperada) != normalizada(e->expresion))
        return R::failure(QStringLiteral("el índice %1 es de la expresión %2, no de %3")
                              .arg(ruta, e->expresion, expresionEsperada));
    auto arbol = Analizador(e->expresion.toLatin1(), campos).analiza();
    if (!arbol.ok())
        return R::failure(QStringLiteral("no se puede evaluar la expresión %1 del índice %2: %3")
                              .arg(e->expresion, ruta, arbol.error()));
    e->arbol = std::move(arbol.value());
    int longitudRegistro = 1;
    // The blank record must reach the end of the furthest field, or mid() would cut that field and
    // give a key too short.
    for (const CampoDbf &campo : campos)
        longitudRegistro = std::max(longitudRegistro, campo.desplazamiento + campo.ancho);
    // Since the length of the key does not depend on the data, one blank record shows whether the
    // expression evaluates, what type it gives and how long its keys are.
    const auto blanco = evalua(*e->arbol, QByteArray(longitudRegistro, ' '));
    if (!blanco.ok())
        return R::failure(QStringLiteral("no se puede evaluar la expresión %1 del índice %2: %3")
                              .arg(e->expresion, ruta, blanco.error()));
    if (blanco->tipo != 'C' && blanco->tipo != 'D')
        return R::failure(
            QStringLiteral("la expresión %1 del índice %2 no da un texto").arg(e->expresion, ruta));
    // A difference here would put keys in the file that the search compares byte by byte at the
    // wrong length.
    if (blanco->texto.size() != e->forma.tamanoClave)
        return R::failure(QStringLiteral("la expresión %1 da claves de %2 posiciones y el índice "
                                         "%3 las guarda de %4")
                              .arg(e->expresion)
                              .arg(blanco->texto.size())
                              .arg(ruta)
                              .arg(e->forma.tamanoClave));
    const auto cabecera = e->compruebaCabecera(c, st.st_size);
    if (!cabecera.ok())
        return R::failure(cabecera.error() + u' ' + ruta);
    const auto raiz = e->leePagina(leeU32(c.constData() + 4), st.st_size);
    if (!raiz.ok())
        return R::failure(raiz.error() + QStringLiteral(" en ") + ruta);
    return NtxIndex(std::move(e));
}

const QString &NtxIndex::ruta() const
{
    return m_estado->ruta;
}

QString NtxIndex::expresion() const
{
    return m_estado->expresion;
}

int NtxIndex::tamanoClave() const
{
    return m_estado->forma.tamanoClave;
}

QByteArray NtxIndex::clave(const QByteArray &registro) const
{
    // The result has exactly tamanoClave() bytes, as busca() and codifica() need: both read that
    // many without looking at the size of the array.
    const auto v = evalua(*m_estado->arbol, registro);
    // The expression was tried at open: it evaluates on every record of the table.
    return v.ok() ? v->texto.leftJustified(tamanoClave(), ' ', true) : QByteArray();
}

// Locks at the offset that open() chose from the signature. The lock has to be held from before
// busca() until inserta() returns, because the insert writes pages built from what the search
// read.
Result<BloqueoFichero> NtxIndex::bloquea(std::chrono::milliseconds espera) const
{
    return BloqueoFichero::toma(m_estado->fd, m_estado->semaforo, 1, espera, m_estado->ruta);
}

// Walks from the root to a leaf and notes in each page where the key belongs; clave must have
// tamanoClave() bytes. With releeCabecera false the header last read by this object is used, so
// changes by other programs go unseen: that suits only a caller that has kept the lock since then.
Result<std::shared_ptr<NtxIndex::Lugar>> NtxIndex::busca(
    const QByteArray &clave, bool releeCabecera) const
{
    using R = Result<std::shared_ptr<Lugar>>;
    const Estado &e = *m_estado;
    auto l = std::make_shared<Lugar>();
    // Another program may have changed the tree since we last read it.
    if (!releeCabecera && e.cabeceraLeida.size() == kCabeceraLeida) {
        l->cabecera = e.cabeceraLeida;
    } else {
        l->cabecera = QByteArray(kCabeceraLeida, '\0');
        if (!leeEn(e.fd, l->cabecera.data(), size_t(kCabeceraLeida), 0))
            return R::failure(motivoSistema(errno, e.ruta));
    }
    MemoriaPaginas &m = *e.memoria;
    // A different counter, root or free list means someone else wrote the index, so both the pages
    // and the size are taken anew. Inserts made here update cabeceraVista themselves and do not
    // end up in this branch.
    if (m.tamanoVisto < 0 || l->cabecera.left(kCambios) != m.cabeceraVista) {
        e.olvida();
        struct stat st;
        if (::fstat(e.fd, &st) != 0)
            return R::failure(motivoSistema(errno, e.ruta));
        m.tamanoVisto = st.st_size;
        m.cabeceraVista = l->cabecera.left(kCambios);
    }
    l->tamanoFichero = m.tamanoVisto;
    e.cabeceraLeida = l->cabecera;
    const auto cabecera = e.compruebaCabecera(l->cabecera, l->tamanoFichero);
    if (!cabecera.ok())
        return R::failure(cabecera.error());
    quint32 siguiente = leeU32(l->cabecera.constData() + 4);
    while (siguiente != 0) {
        // Damaged pointers could otherwise lead round for ever. The comparison with the pages
        // already on the way finds a loop as it closes, and the depth limit bounds the walk in any
        // case.
        if (int(l->camino.size()) >= kProfundidadMaxima)
            return R::failure(QStringLiteral("las páginas del índice forman un ciclo"));
        for (const PaginaLeida &p : l->camino)
            if (p.desplazamiento == siguiente)
                return R::failure(QStringLiteral("las páginas del índice forman un ciclo"));
        auto p = e.leePagina(siguiente, l->tamanoFichero);
        if (!p.ok())
            return R::failure(p.error());
        // After the equal keys: the same key goes in the order its records came.
        const size_t k = size_t(e.forma.tamanoClave);
        // Finds the first key greater than clave, comparing raw bytes. For B among A, B, B, C it
        // tries position 2, then 3, and ends with pos 3, after both B's.
        int desde = 0;
        int hasta = p->n;
        while (desde < hasta) {
            const int medio = (desde + hasta) / 2;
            if (std::memcmp(clave.constData(), p->clave(medio), k) < 0)
                hasta = medio;
            else
                desde = medio + 1;
        }
        const int pos = desde;
        // Looked at in each page, not just in the leaf, because in this tree the inner pages hold
        // keys with records of their own.
        if (e.unico && pos > 0 && std::memcmp(clave.constData(), p->clave(pos - 1), k) == 0)
            l->yaEsta = true;
        // When pos equals n this reads the slot after the last key, the rightmost child.
        siguiente = p->hoja ? 0 : p->izquierda(pos);
        l->camino.push_back(std::move(p.value()));
        l->posiciones.push_back(pos);
    }
    return l;
}

// Adds the key at the place busca() found for it. lugar must come from a search for the same key,
// with no change to the index in between. Pages are prepared in memory first, so an error in
// getting a new page leaves the file untouched.
Status NtxIndex::inserta(const Lugar &lugar, const QByteArray &clave, quint32 registro)
{
    Estado &e = *m_estado;
    if (lugar.yaEsta) // a unique index keeps the first record of each key
        return {};
    QByteArray cabecera = lugar.cabecera;
    quint32 libre = leeU32(cabecera.constData() + 8);
    // Rounds the size up to a whole page, so that new pages start on a boundary: a file of five
    // pages and 100 bytes gets its next one after the sixth.
    qint64 fin = (lugar.tamanoFichero + kPagina - 1) / kPagina * kPagina;
    bool crecio = false;
    const auto tomaPagina = [&]() -> Result<quint32> {
        if (libre != 0) { // the list of pages freed by the front office's deletions
            const quint32 p = libre;
            char siguiente[4];
            if (p % kPagina != 0 || qint64(p) + kPagina > lugar.tamanoFichero
                || !leeEn(e.fd, siguiente, 4, p))
                return Result<quint32>::failure(
                    QStringLiteral("la lista de páginas libres del índice está dañada"));
            // The first four bytes of a free page hold the offset of the next free one. The list
            // advances in the local variable alone until the header is written at the end.
            libre = leeU32(siguiente);
            return p;
        }
        const qint64 p = fin;
        fin += kPagina;
        crecio = true;
        // Page pointers have 32 bits, so a page beyond that range could not be pointed to.
        if (p > qint64(std::numeric_limits<quint32>::max()) - kPagina)
            return Result<quint32>::failure(QStringLiteral("el índice no puede crecer más"));
        return quint32(p);
    };
    std::vector<quint32> nuevas;
    const auto nuevaPagina = [&]() -> Result<quint32> {
        auto p = tomaPagina();
        if (p.ok())
            nuevas.push_back(*p);
        return p;
    };

    // Bottom up: the new item, and when a page overflows its middle key goes up to the parent
    // with the new right half beside it.
    Item nuevo { 0, registro, clave };
    quint32 derechaNueva = 0;
    std::vector<Pagina> aEscribir; // new pages first, then the pages that point to them
    bool subeRaiz = false;
    Item mediana;
    quint32 mitadDerecha = 0;
    for (int nivel = int(lugar.camino.size()) - 1; nivel >= 0; --nivel) {
        Pagina p = decodifica(lugar.camino[size_t(nivel)], e.forma);
        const size_t pos = size_t(lugar.posiciones[size_t(nivel)]);
        p.items.insert(p.items.begin() + qsizetype(pos), nuevo);
        // The pointer that used to lead to the split page now follows the new item and must lead
        // to the right half. It is in the next item, or in derecha if the new item went last.
        if (derechaNueva != 0) {
            if (pos + 1 < p.items.size())
                p.items[pos + 1].izquierda = derechaNueva;
            else
                p.derecha = derechaNueva;
        }
        // A page with room ends the climb: nothing above it changes, so the root stays where it
        // is.
        if (int(p.items.size()) <= e.forma.maxClaves) {
            aEscribir.push_back(p);
            derechaNueva = 0;
            break;
        }
        // With maxClaves 4, five items a b c d e give h = 2: a and b stay, c goes up, and d and e
        // move to the new page.
        const size_t h = p.items.size() / 2;
        auto desplazamiento = nuevaPagina();
        if (!desplazamiento.ok())
            return Status::failureOf(desplazamiento);
        Pagina derecha;
        derecha.desplazamiento = *desplazamiento;
        derecha.items.assign(p.items.begin() + qsizetype(h) + 1, p.items.end());
        derecha.derecha = p.derecha;
        mediana = p.items[h];
        // The page to the left of the middle key becomes the last child of the left half. In a
        // leaf that pointer is 0, so both halves are still leaves.
        p.derecha = mediana.izquierda;
        p.items.resize(h);
        mediana.izquierda = p.desplazamiento;
        aEscribir.insert(aEscribir.begin(), derecha);
        aEscribir.push_back(p);
        nuevo = mediana;
        derechaNueva = derecha.desplazamiento;
        mitadDerecha = derecha.desplazamiento;
        // True only when the page just split was the root, and the tree then needs one more level.
        subeRaiz = nivel == 0;
    }
    if (subeRaiz) {
        auto desplazamiento = nuevaPagina();
        if (!desplazamiento.ok())
            return Status::failureOf(desplazamiento);
        // The new root has a single key, with the old root as its left page and the new half as
        // its right one.
        Pagina raiz;
        raiz.desplazamiento = *desplazamiento;
        raiz.items.push_back(mediana);
        raiz.derecha = mitadDerecha;
        aEscribir.push_back(raiz);
        escribeU32(cabecera.data() + 4, raiz.desplazamiento);
    }
    // New pages are written before anything points to them: a write that fails on the way
    // leaves the tree the front office reads as it was.
    std::stable_partition(aEscribir.begin(), aEscribir.end(), [&](const Pagina &p) {
        // A page taken from the free list counts as new too, since no page of the tree points to
        // it yet.
        return std::find(nuevas.begin(), nuevas.end(), p.desplazamiento) != nuevas.end();
    });
    for (const Pagina &p : aEscribir) {
        const auto st = e.escribePagina(p);
        if (!st.ok()) {
            // Some pages may already be in the file and in the memory while the header has not
            // changed, so the counter would not reveal it; everything kept is dropped.
            e.olvida();
            return st;
        }
    }
    // The counter wraps from 65535 to 0. The header goes last because it is what makes a new root
    // and the shortened free list take effect.
    escribeU16(cabecera.data() + 2, (leeU16(cabecera.constData() + 2) + 1) & 0xFFFF);
    escribeU32(cabecera.data() + 8, libre);
    if (!escribeEn(e.fd, cabecera.constData(), kCambios, 0)) {
        // errno is copied first, as emptying the memory could change it.
        const int error = errno;
        e.olvida();
        return Status::failure(motivoSistema(error, e.ruta));
    }
    // The memory now matches the header just written, so the next search can use the pages from
    // this insert instead of dropping them as someone else's change.
    e.memoria->cabeceraVista = cabecera.left(kCambios);
    e.cabeceraLeida = cabecera;
    // When the file grew, its last new page ended at fin. Pages taken from the free list leave the
    // size as it was.
    e.memoria->tamanoVisto = crecio ? fin : lugar.tamanoFichero;
    return {};
}

} // namespace kuz::platform
