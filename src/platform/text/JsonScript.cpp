#include "platform/text/JsonScript.h"

#include "platform/text/StringBuilder.h"
#include "platform/forms/Modal.h"

#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>

namespace kuz::platform {


namespace {

// A leaf value as its text in a tag's arguments: numbers as the regional settings write
// them.
QString regionalText(const ValorJSON &v)
{
    if (v.isNumber())
        return v.toDecimal().toString(QLocale().decimalPoint().front());
    return v.toString();
}

QString inputBox(const QString &prompt, const QString &title, const QString &value)
{
    QInputDialog box;
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(value);
    if (Modal::run(box) != QDialog::Accepted)
        return {};
    return box.textValue();
}

} // namespace

QString cJSONScript::Eval(const QString &sJSON)
{
    const ValorJSON root = LeeJSON(sJSON);
    const QString errors = ErroresJSON();
    if (!errors.isEmpty() || root.isEmpty()) {
        Modal::msgBox(errors, QStringLiteral("Parser Error"), QMessageBox::Warning);
        return {};
    }
    // A root object is one command object.
    if (root.isObject())
        return ExecCommand(root);
    cStringBuilder out;
    for (int i = 1; i <= root.Count(); ++i)
        out.Append(ExecCommand(root.item(i)));
    return out.toString();
}

QString cJSONScript::ExecCommand(const ValorJSON &value)
{
    if (m_depth >= kMaxDepth)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    ++m_depth;
    struct Leave
    {
        int &depth;
        ~Leave() { --depth; }
    } leave { m_depth };

    switch (value.tipo()) {
    case ValorJSON::Tipo::Nulo:
        return QStringLiteral("null");
    case ValorJSON::Tipo::Texto:
    case ValorJSON::Tipo::Logico:
    case ValorJSON::Tipo::Numero: // always with a decimal point
        return value.toString();
    case ValorJSON::Tipo::Lista: {
        cStringBuilder out;
        for (int i = 1; i <= value.Count(); ++i)
            out.Append(ExecCommand(value.item(i)));
        return out.toString();
    }
    case ValorJSON::Tipo::Objeto: {
        cStringBuilder out;
        for (int i = 1; i <= value.Count(); ++i) {
            const auto member = value.member(i);
            out.Append(command(member.first, member.second));
        }
        return out.toString();
    }
    case ValorJSON::Tipo::Vacio:
        break;
    }
    return {};
}

QString cJSONScript::command(const QString &name, const ValorJSON &value)
{
    const QString cmd = name.toLower();
    // A known command reads its arguments only from its own value: anything but an object
    // has none, and every argument is then empty.
    auto arg = [&value](const char *key) { return value[QString::fromUtf8(key)]; };
    auto eval = [this, &arg](const char *key) { return ExecCommand(arg(key)); };

    if (cmd == QLatin1String("alert")) {
        Modal::msgBox(eval("message"), eval("title"), QMessageBox::Information);
        return {};
    }
    if (cmd == QLatin1String("input")) {
        const QString prompt = eval("prompt");
        const QString title = eval("title");
        return inputBox(prompt, title, eval("default"));
    }
    if (cmd == QLatin1String("switch")) {
        QString out = eval("default");
        const QString chosen = eval("case").toLower();
        const ValorJSON items = arg("items");
        for (int i = 1; i <= items.Count(); ++i) {
            const ValorJSON item = items.isArray() ? items.item(i) : items.member(i).second;
            if (item[QStringLiteral("case")].toString().toLower() == chosen) {
                out = ExecCommand(item[QStringLiteral("return")]);
                break;
            }
        }
        return out;
    }
    if (cmd == QLatin1String("set")) {
        m_variables.insert(arg("name").toString(), eval("value"));
        return {};
    }
    if (cmd == QLatin1String("get")) {
        const QString out
            = ExecCommand(ValorJSON::texto(m_variables.value(arg("name").toString())));
        return out.isEmpty() ? eval("default") : out;
    }
    if (cmd == QLatin1String("if")) {
        const QString value1 = eval("value1");
        const QString value2 = eval("value2");
        const QString type = arg("type").toString().toLower();
        bool holds = false;
        // Exact character comparison: "10" is not greater than "9".
        const int order = value1.compare(value2, Qt::CaseSensitive);
        if (type == QLatin1String("eq"))
            holds = value1.compare(value2, Qt::CaseInsensitive) == 0;
        else if (type == QLatin1String("gt"))
            holds = order > 0;
        else if (type == QLatin1String("lt"))
            holds = order < 0;
        else if (type == QLatin1String("gte"))
            holds = order >= 0;
        else if (type == QLatin1String("lte"))
            holds = order <= 0;
        return holds ? eval("true") : eval("false");
    }
    if (cmd == QLatin1String("return"))
        return value.toString();
    return tag(name, value);
}

QString cJSONScript::tag(const QString &name, const ValorJSON &value) const
{
    QString arguments;
    if (value.isText()) {
        arguments = value.toString();
    } else if (value.isObject()) {
        QStringList parts;
        for (int i = 1; i <= value.Count(); ++i)
            parts << regionalText(value.member(i).second);
        arguments = parts.join(QLatin1Char(','));
    }
    return QStringLiteral("<%") + name.toUpper() + QLatin1Char('(') + arguments
        + QStringLiteral(")%>");
}

} // namespace kuz::platform
