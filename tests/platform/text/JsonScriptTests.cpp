/*
 * Runs small JSON scripts through cJSONScript::Eval and compares the text they produce. Eval reads
 * the script with the JSON reader, carries out its commands in order and joins their outputs; a
 * name that is no command becomes a <%NAME(...)%> tag. Variables live in the script object and
 * last from one Eval to the next. Dialogs opened by a script are answered by a handler set through
 * Modal::script, which the fixture removes after each test.
 */
#include "platform/text/JsonScript.h"

#include "platform/forms/Modal.h"
#include "support/ImprimeTexto.h"

#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <ostream>

namespace kuz::platform {
namespace {

using Modal = kuz::platform::Modal;

class JsonScript : public ::testing::Test
{
protected:
    // The handler set by recordBoxes captures this fixture and the default locale is global, so
    // both have to be put back before the fixture is destroyed.
    void TearDown() override
    {
        Modal::script({});
        QLocale::setDefault(m_locale);
    }

    // Records every box that opens; input boxes are answered with `answer` (or cancelled).
    void recordBoxes(std::optional<QString> answer = std::nullopt)
    {
        // The handler stays in place until the next call replaces it. The answer is captured by
        // copy because it is used long after recordBoxes has returned.
        Modal::script([this, answer](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                // Recorded as title|text|icon number, the form the tests compare with.
                m_boxes << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|')
                        + QString::number(int(box->icon()));
                box->accept();
            } else if (auto *input = qobject_cast<QInputDialog *>(&d)) {
                // The value is noted before the answer overwrites it, so the record shows the
                // default that the script offered.
                m_boxes << input->windowTitle() + QLatin1Char('|') + input->labelText()
                        + QLatin1Char('|') + input->textValue();
                if (answer) {
                    input->setTextValue(*answer);
                    input->accept();
                } else {
                    input->reject();
                }
            }
        });
    }

    cJSONScript m_script;
    QStringList m_boxes;
    // Holds the default locale from before the test body, as members are built before it runs.
    QLocale m_locale;
};

TEST_F(JsonScript, EvaluatesScripts)
{
    struct Case
    {
        const char *script;
        const char *output;
    };
    // Comparison goes by characters, not by numeric value: "10" sorts below "9" because 1 comes
    // before 9, so gt gives F. Letter case is ignored in the compared texts and in the type. In a
    // switch the first matching item wins: B matches both b items and gives 2, not 3. Each member
    // of an object is handled on its own, so price and unit in one object give two tags.
    const Case cases[] = {
        { R"(["a", null, "b"])", "anullb" },
        { R"([{"set": {"name": "x", "value": "1"}}, {"get": {"name": "x", "default": "0"}}])",
            "1" },
        { R"([{"set": {"name": "x", "value": "1"}}, {"get": {"name": "y", "default": "0"}}])",
            "0" },
        // texts compare character by character
        { R"([{"if": {"value1": "10", "value2": "9", "type": "gt", "true": "T", "false": "F"}}])",
            "F" },
        { R"([{"if": {"value1": "10", "value2": "9", "type": "LT", "true": "T", "false": "F"}}])",
            "T" },
        { R"([{"if": {"value1": "ABC", "value2": "abc", "type": "eq", "true": "T", "false": "F"}}])",
            "T" },
        { R"([{"if": {"value1": "b", "value2": "b", "type": "gte", "true": "T", "false": "F"}}])",
            "T" },
        { R"([{"if": {"value1": "b", "value2": "a", "type": "lte", "true": "T", "false": "F"}}])",
            "F" },
        { R"([{"if": {"value1": "a", "value2": "a", "type": "ne", "true": "T", "false": "F"}}])",
            "F" },
        { R"([{"if": {"value1": "a", "value2": "a", "type": "eq", "true": ["x", {"return": "y"}]}}])",
            "xy" },
        // tags for a later stage
        { R"([{"price": {"currency": "EUR", "unit": "kg"}, "unit": "kg"}])",
            "<%PRICE(EUR,kg)%><%UNIT(kg)%>" },
        { R"([{"Nada": 5}])", "<%NADA()%>" },
        { R"([{"return": "r"}, {"Return": 3}])", "r3" },
        // numbers always with a point
        { "[12.5, true, false]", "12.5truefalse" },
        { R"([{"switch": {"default": "?", "case": "B", "items": [{"case": "a", "return": "1"},)"
          R"({"case": "b", "return": "2"}, {"case": "b", "return": "3"}]}}])",
            "2" },
        { R"([{"switch": {"default": "?", "case": "z", "items": [{"case": "a", "return": "1"}]}}])",
            "?" },
        // arguments may be commands themselves
        { R"([{"set": {"name": "n", "value": {"get": {"name": "none", "default": "d"}}}},)"
          R"({"get": {"name": "n"}}])",
            "d" },
        // a known command whose value is no object has empty arguments
        { R"([{"set": "x"}, {"get": {"name": "", "default": "vacío"}}])", "vacío" },
        { R"({"return": "raíz"})", "raíz" },
    };
    for (const Case &c : cases) {
        // A new object for each case, so that no variable set by one script can be found by the
        // next.
        cJSONScript script;
        EXPECT_EQ(script.Eval(QString::fromUtf8(c.script)), QString::fromUtf8(c.output))
            << c.script;
        EXPECT_EQ(script.depth(), 0);
    }
}

// With Spanish settings 12.5 is written 12,5 inside a tag, whereas the same number as a plain item
// keeps its point.
TEST_F(JsonScript, TagArgumentsUseRegionalNumbers)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(m_script.Eval(QStringLiteral(R"([{"peso": {"kilos": 12.5, "ud": "kg"}}, 12.5])")),
        QStringLiteral("<%PESO(12,5,kg)%>12.5"));
}

// The value set by the first Eval is found by the second one on the same object, but not by
// another cJSONScript, so variables are not shared between objects.
TEST_F(JsonScript, VariablesOutliveEval)
{
    m_script.Eval(QStringLiteral(R"([{"set": {"name": "Mesa", "value": "12"}}])"));
    EXPECT_EQ(
        m_script.Eval(QStringLiteral(R"([{"get": {"name": "Mesa"}}])")), QStringLiteral("12"));
    EXPECT_EQ(m_script.Eval(QStringLiteral(R"([{"get": {"name": "mesa", "default": "-"}}])")),
        QStringLiteral("-"))
        << "names compare exactly";
    cJSONScript other;
    EXPECT_EQ(other.Eval(QStringLiteral(R"([{"get": {"name": "Mesa", "default": "-"}}])")),
        QStringLiteral("-"));
}

TEST_F(JsonScript, ReaderErrorsShowParserErrorAndGiveNothing)
{
    recordBoxes();
    const char *scripts[] = {
        R"(["a", "b")",
        R"([{"set": {"name": "x", "name": "y"}}])", // even a duplicate key
        "texto",
    };
    for (const char *s : scripts) {
        // Cleared for each script, so that the size check counts the boxes of this script alone.
        m_boxes.clear();
        EXPECT_TRUE(m_script.Eval(QString::fromUtf8(s)).isEmpty()) << s;
        ASSERT_EQ(m_boxes.size(), 1) << s;
        EXPECT_TRUE(m_boxes[0].startsWith(QStringLiteral("Parser Error|"))) << s;
        EXPECT_TRUE(
            m_boxes[0].endsWith(QStringLiteral("|") + QString::number(QMessageBox::Warning)));
    }
    // The list still holds the box of the last script, texto, so this check depends on that script
    // staying last in the array.
    EXPECT_EQ(m_boxes[0],
        QStringLiteral("Parser Error|Invalid JSON|") + QString::number(QMessageBox::Warning));
    EXPECT_TRUE(m_script.variable(QStringLiteral("x")).isEmpty()) << "nothing was evaluated";
}

// The alert adds nothing to the output; its message array is evaluated first and joined to Hola
// mundo. The input box adds what the user typed, hence Ana followed by the plain item.
TEST_F(JsonScript, AlertAndInputBoxes)
{
    recordBoxes(QStringLiteral("Ana"));
    const QString out = m_script.Eval(QStringLiteral(
        R"([{"alert": {"message": ["Hola ", {"return": "mundo"}], "title": "Aviso"}},)"
        R"({"input": {"prompt": "¿Nombre?", "title": "Cliente", "default": "nadie"}}, "!"])"));
    EXPECT_EQ(out, QStringLiteral("Ana!"));
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_EQ(m_boxes[0],
        QStringLiteral("Aviso|Hola mundo|") + QString::number(QMessageBox::Information));
    EXPECT_EQ(m_boxes[1], QStringLiteral("Cliente|¿Nombre?|nadie"));

    // Replaces the answering handler with one that cancels; a cancelled input box adds nothing,
    // not even an error.
    recordBoxes(); // cancelled
    EXPECT_EQ(
        m_script.Eval(QStringLiteral(R"([{"input": {"prompt": "p"}}, "."])")), QStringLiteral("."));
}

TEST_F(JsonScript, NestingBeyondFortyOneLevelsIsCutThere)
{
    // n nested arrays around a text: the text is the (n+1)th ExecCommand level.
    auto nested = [](int n) {
        // One more pair of brackets encloses the n nested ones and also holds "y", which shows
        // whether evaluation goes on after the cut.
        return QStringLiteral("[") + QString(n, QLatin1Char('[')) + QStringLiteral("\"x\"")
            + QString(n, QLatin1Char(']')) + QStringLiteral(", \"y\"]");
    };
    EXPECT_EQ(m_script.Eval(nested(40)), QStringLiteral("xy"));
    // The message takes the place of the part that is too deep, and its neighbour y is still
    // evaluated. With 40 arrays the text is at level 41 and passes; with 41 it would be at level
    // 42.
    EXPECT_EQ(m_script.Eval(nested(41)), QStringLiteral("ERROR: Nesting level exceeded.y"));
    // The depth must return to 0 even after a cut, or the next Eval on this object would start
    // with fewer levels left.
    EXPECT_EQ(m_script.depth(), 0);
    EXPECT_EQ(m_script.Eval(nested(100)), QStringLiteral("ERROR: Nesting level exceeded.y"));
}

} // namespace
} // namespace kuz::platform
