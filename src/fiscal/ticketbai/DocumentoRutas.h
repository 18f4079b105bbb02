#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

// A small XML document whose elements are addressed by "|"-separated paths below the root
// ("Factura|DatosFactura|IDDetalleFactura[2]|Cantidad"): a name followed by [i] is the
// (i+1)-th element of that name among its siblings, the name alone the first; the elements a
// path names are made when missing, in the order they are first named. A trailing "|" is
// ignored. Values are plain text; what an XML document cannot carry is dropped (sinControles).
namespace kuz::fiscal::ticketbai {

class DocumentoRutas
{
public:
    explicit DocumentoRutas(const QString &raiz);
    ~DocumentoRutas();

    void atributo(const QString &nombre, const QString &valor);
    void pon(const QString &ruta, const QString &valor);
    // The document as UTF-8, with its XML declaration; nothing when the writer failed, for its
    // output then is no XML any more.
    std::optional<QByteArray> xml() const;

private:
    struct Nodo;
    Nodo *hijo(Nodo &padre, QStringView nombre, int indice);
    // Every element, the root first; a deque keeps them in place as it grows.
    std::deque<Nodo> m_nodos;
    Nodo *m_raiz = nullptr;
    // The parts of the last path with the elements they named: a document names the elements
    // of one line one after another, so most of a path is found again at once.
    std::vector<std::pair<QString, Nodo *>> m_ultima;
    std::vector<std::pair<QString, QString>> m_atributos;
};

// The text an XML document can carry: no control characters, no half of a surrogate pair.
QString sinControles(const QString &texto);

} // namespace kuz::fiscal::ticketbai
