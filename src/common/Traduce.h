#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace kuz::common {

// The translation of a program text into the language `idioma` (1 Spanish, 2 English,
// 3 French, 4 Italian, 5 Catalan), from the table `Idiomas`. The caller's text is rewritten
// in its prepared form: cut after its first carriage return and passed through the
// control-sequence evaluator. A text not in the table is added with empty translations.
// Without a translation, also after a database failure, the prepared text comes back.
QString Traduce(QString &texto, int idioma);

// While one lives, Traduce answers a text it already looked up in the same language from that
// first answer, and asks once whether the table has any row: a batch of prints puts the same
// few labels to it on every document. Outside one every call reads the table. A scope opened
// inside another adds nothing: the outermost keeps the answers.
class TraduccionesRepetidas
{
public:
    TraduccionesRepetidas();
    ~TraduccionesRepetidas();
    TraduccionesRepetidas(const TraduccionesRepetidas &) = delete;
    TraduccionesRepetidas &operator=(const TraduccionesRepetidas &) = delete;

private:
    friend QString Traduce(QString &, int);
    std::optional<bool> m_hayFilas;
    QHash<QPair<QString, int>, QString> m_respuestas; // by the prepared text and the language
    TraduccionesRepetidas *m_anterior;
};

// A window in the language `idioma`: the captions of its labels, except those named in
// `sinTraducir`, and the tool tips of its buttons.
void TraduceVentana(QWidget &ventana, int idioma, const QStringList &sinTraducir = {});

} // namespace kuz::common
