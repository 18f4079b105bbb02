#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace kuz::platform {

// One value read by the JSON reader. A handle: copies share the same node, so a sub-object
// that a caller keeps is shared with the tree.
class ValorJSON
{
public:
    enum class Tipo { Vacio, Nulo, Logico, Numero, Texto, Objeto, Lista };

    // An exact decimal of up to 28 significant digits (96-bit mantissa, scale 0 to 28),
    // kept without trailing zeros after the point.
    struct Decimal
    {
        unsigned __int128 mantissa = 0;
        int scale = 0;
        bool negative = false;

        // Reads sign, digits with at most one "." and an optional exponent; digits beyond
        // the 28th significant one are rounded. False when the text is no number or the
        // value is beyond the range.
        static bool parse(QStringView text, Decimal &out, QString *reason = nullptr);
        // The digits with `point` as the decimal separator and no grouping.
        QString toString(QChar point = QLatin1Char('.')) const;
        double toDouble() const;
        bool isZero() const { return mantissa == 0; }
        bool operator==(const Decimal &o) const;
    };

    ValorJSON() = default; // empty
    static ValorJSON nulo();
    static ValorJSON logico(bool value);
    static ValorJSON numero(const Decimal &value);
    static ValorJSON texto(const QString &value);
    static ValorJSON objeto();
    static ValorJSON lista();

    Tipo tipo() const { return m_node ? m_node->tipo : Tipo::Vacio; }
    bool isEmpty() const { return tipo() == Tipo::Vacio; }
    bool isNull() const { return tipo() == Tipo::Nulo; }
    bool isBool() const { return tipo() == Tipo::Logico; }
    bool isNumber() const { return tipo() == Tipo::Numero; }
    bool isText() const { return tipo() == Tipo::Texto; }
    bool isObject() const { return tipo() == Tipo::Objeto; }
    bool isArray() const { return tipo() == Tipo::Lista; }

    // Members of an object or elements of an array; 0 for any other value.
    int Count() const;
    // The member of that key (exact comparison); empty when absent or not an object.
    ValorJSON operator[](const QString &key) const;
    // A key written in the code: compared as it stands, with no text made for it.
    ValorJSON operator[](const char *key) const;
    bool contains(const QString &key) const;
    // Keys of an object in read order.
    QStringList keys() const;
    // The member at a position (1 to Count) of an object, in read order.
    std::pair<QString, ValorJSON> member(int position) const;
    // The element at a position (1 to Count) of an array. Outside that range the result is
    // empty and *ok false.
    ValorJSON item(int position, bool *ok = nullptr) const;

    // Adding to an object fails when the key is already there (the first value stays) or
    // when this is no object; appending does nothing to anything but an array.
    bool add(QString key, ValorJSON value);
    void append(ValorJSON value);

    bool toBool() const; // true only for the flag true
    Decimal toDecimal() const; // a number; 0 for anything else
    // A number or a text holding one, as a whole number rounded half away from zero;
    // *ok false (and 0) for anything else or beyond the range.
    qint64 toLongLong(bool *ok = nullptr) const;
    int toInt(bool *ok = nullptr) const;
    double toDouble(bool *ok = nullptr) const;
    // Text as it was read; a number with "." as decimal separator; "true" or "false"; an
    // empty text for null, empty, objects and arrays.
    QString toString() const;

private:
    struct Node
    {
        Tipo tipo = Tipo::Vacio;
        bool flag = false;
        Decimal number;
        QString text;
        std::vector<std::pair<QString, ValorJSON>> members; // object members or elements
        // key -> position in members, made only once an object grows past a few members:
        // a small object is searched in order, which costs less than a hash of its own.
        QHash<QString, int> index;
        int posicion(const QString &key) const;
        int posicion(QUtf8StringView key) const;
    };
    explicit ValorJSON(std::shared_ptr<Node> node)
        : m_node(std::move(node))
    { }
    static ValorJSON make(Tipo tipo);

    std::shared_ptr<Node> m_node;
};

// Reads a JSON text leniently: comments, parentheses, apostrophes, unquoted keys and missing
// commas are accepted. Returns the root object or array (empty when the text does not begin
// with one) and never fails: what cannot be read is described in ErroresJSON().
ValorJSON LeeJSON(const QString &texto);
// The error lines of the last LeeJSON call (each ended by CR LF), or "Invalid JSON".
QString ErroresJSON();
// The whole file as text, each byte decoded as CP1252; empty when no ordinary file answers
// to the path (written Windows-style or not) or it cannot be read.
QString LeeFicheroTexto(const QString &ruta);
// The JSON text re-indented for display (four spaces a level, CR LF line ends).
QString FormateaJSON(const QString &texto);

} // namespace kuz::platform
