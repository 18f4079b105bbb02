/*
 * Builds a tree of elements from paths and writes it out as XML in one pass. pon walks a path down
 * from the root, taking the leading parts it shares with the previous path from a cache and asking
 * hijo for the rest, which makes what is missing. The tree only grows: no element is removed or
 * moved, so the raw pointers held by parents and by the cache stay good while the document lives.
 */
#include "fiscal/ticketbai/DocumentoRutas.h"

#include <QXmlStreamWriter>

namespace kuz::fiscal::ticketbai {

// hijos keeps the order of writing across names, porNombre the position within one name; both
// point to elements the document owns, and hijo must add to both.
struct DocumentoRutas::Nodo
{
    QString nombre;
    QString texto;
    std::vector<Nodo *> hijos;
    // The children of each name in order, so that the 200th detail line is found at once. An
    // element has children of a few names only: a list is cheaper than a hash.
    std::vector<std::pair<QString, std::vector<Nodo *>>> porNombre;
};

DocumentoRutas::DocumentoRutas(const QString &raiz)
{
    m_raiz = &m_nodos.emplace_back();
    m_raiz->nombre = raiz;
}

DocumentoRutas::~DocumentoRutas() = default;

void DocumentoRutas::atributo(const QString &nombre, const QString &valor)
{
    m_atributos.emplace_back(nombre, valor);
}

DocumentoRutas::Nodo *DocumentoRutas::hijo(Nodo &padre, QStringView nombre, int indice)
{
    std::vector<Nodo *> *mismos = nullptr;
    for (auto &[n, nodos] : padre.porNombre)
        if (n == nombre) {
            mismos = &nodos;
            break;
        }
    if (!mismos)
        mismos = &padre.porNombre.emplace_back(nombre.toString(), std::vector<Nodo *>()).second;
    // Made up to the position asked for, so that [3] after [1] still lands fourth.
    while (int(mismos->size()) <= indice) {
        Nodo &nuevo = m_nodos.emplace_back();
        nuevo.nombre = nombre.toString();
        mismos->push_back(&nuevo);
        padre.hijos.push_back(&nuevo);
    }
    return (*mismos)[size_t(indice)];
}

// After A|B[2]|C, the path A|B[2]|D takes A and B[2] from the cache and looks up only D. A second
// value for the same path replaces the first.
void DocumentoRutas::pon(const QString &ruta, const QString &valor)
{
    Nodo *n = m_raiz;
    size_t nivel = 0;
    bool mismaRuta = true;
    for (QStringView parte : QStringView(ruta).split(u'|')) {
        if (parte.isEmpty())
            continue;
        if (mismaRuta && nivel < m_ultima.size() && m_ultima[nivel].first == parte) {
            n = m_ultima[nivel++].second;
            continue;
        }
        // From the first part that differs, later ones hang from another parent, so even an equal
        // text must be looked up again.
        mismaRuta = false;
        m_ultima.resize(nivel);
        const QStringView completa = parte;
        int indice = 0;
        const qsizetype abre = parte.indexOf(u'[');
        if (abre > 0 && parte.endsWith(u']')) {
            bool ok = false;
            indice = parte.mid(abre + 1, parte.size() - abre - 2).toInt(&ok);
            Q_ASSERT(ok && indice >= 0);
            if (!ok || indice < 0)
                indice = 0;
            parte = parte.left(abre);
        }
        n = hijo(*n, parte, indice);
        m_ultima.emplace_back(completa.toString(), n);
        ++nivel;
    }
    n->texto = sinControles(valor);
}

namespace {

// Takes the node as auto because Nodo is private to the class and cannot be named here.
void escribe(QXmlStreamWriter &w, const auto &nodo)
{
    w.writeStartElement(nodo.nombre);
    if (!nodo.texto.isEmpty())
        w.writeCharacters(nodo.texto);
    for (const auto *h : nodo.hijos)
        escribe(w, *h);
    w.writeEndElement();
}

} // namespace

std::optional<QByteArray> DocumentoRutas::xml() const
{
    QByteArray out;
    out.reserve(4096);
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(m_raiz->nombre);
    // Attributes must be written before any text or child closes the root's start tag.
    for (const auto &[nombre, valor] : m_atributos)
        w.writeAttribute(nombre, valor);
    if (!m_raiz->texto.isEmpty())
        w.writeCharacters(m_raiz->texto);
    for (const auto *h : m_raiz->hijos)
        escribe(w, *h);
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError())
        return std::nullopt;
    return out;
}

QString sinControles(const QString &texto)
{
    const auto control = [](char16_t u) {
        // Tabs and line breaks are below 0x20 and go too, so two lines of text run together.
        return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0xfffe || u == 0xffff;
    };
    // A surrogate is sound only as the half of a pair: a lone one cannot be written as UTF-8.
    const auto suelto = [&](qsizetype i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate())
            return i + 1 >= texto.size() || !texto.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !texto.at(i - 1).isHighSurrogate();
        return false;
    };
    // Judged on the original text, so two halves parted by a control character both go with it
    // instead of joining into a new pair.
    const auto fuera = [&](qsizetype i) { return control(texto.at(i).unicode()) || suelto(i); };
    qsizetype primero = 0;
    while (primero < texto.size() && !fuera(primero))
        ++primero;
    // Most values hold none: shared, not copied.
    if (primero == texto.size())
        return texto;
    QString out;
    out.reserve(texto.size());
    out += QStringView(texto).left(primero);
    for (qsizetype i = primero; i < texto.size(); ++i)
        if (!fuera(i))
            out += texto.at(i);
    return out;
}

} // namespace kuz::fiscal::ticketbai
