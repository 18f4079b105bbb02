#pragma once

#include "platform/text/Json.h"

#include <QHash>
#include <QString>

namespace kuz::platform {

// Evaluates a small script written in JSON: an array of texts, nulls and command objects
// (alert, input, set, get, if, switch, return); commands of any other name are left in the
// output as tags "<%NAME(arguments)%>" for a later stage.
class cJSONScript
{
public:
    static constexpr int kMaxDepth = 41;

    // The output of the script; empty after a "Parser Error" box when the text does not read
    // cleanly.
    QString Eval(const QString &sJSON);
    // The output of one script value.
    QString ExecCommand(const ValorJSON &value);

    // Variables live as long as the instance, across Eval calls.
    QString variable(const QString &name) const { return m_variables.value(name); }
    int depth() const { return m_depth; }

private:
    QString command(const QString &name, const ValorJSON &value);
    QString tag(const QString &name, const ValorJSON &value) const;

    QHash<QString, QString> m_variables;
    int m_depth = 0;
};

} // namespace kuz::platform
