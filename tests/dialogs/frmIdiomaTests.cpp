#include "CallerForms.h"
#include "common/Traduce.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmIdioma.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"

#include <QTest>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::common;
using namespace kuz::dialogs;
using namespace kuz::platform;

namespace {

// The ticket management window's call: its box SelecIdioma holds the current language (2)
// before the picker opens.
class IdiomaImpresion : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        m_facts = std::make_unique<test::CallerForm>(QStringLiteral("frmFacts"));
        m_selecIdioma = m_facts->field(QStringLiteral("SelecIdioma"));
        m_selecIdioma->setText(QStringLiteral("2"));
    }

    void idiomas(const QString &valores)
    {
        sql(QStringLiteral("DELETE FROM TiposIdioma;"));
        if (!valores.isEmpty())
            sql(QStringLiteral("INSERT INTO TiposIdioma (COD_IDIOMA, DESCRIPCION) VALUES ")
                + valores + u';');
    }

    // Opens the picker as the caller does; `accion` acts on it while it shows. Notices are
    // recorded and closed.
    std::optional<int> elige(const std::function<void(frmIdioma &)> &accion)
    {
        bool abierto = false;
        Modal::script([&](QDialog &d) {
            if (d.objectName() == QLatin1String("frmAviso")) {
                m_avisos << static_cast<frmAviso &>(d).cMsg->caption();
                d.accept();
                return;
            }
            ASSERT_EQ(d.objectName(), QStringLiteral("frmIdioma"));
            abierto = true;
            accion(static_cast<frmIdioma &>(d));
        });
        const std::optional<int> r = EligeIdiomaImpresion(m_facts.get(), m_selecIdioma);
        Modal::script({});
        EXPECT_TRUE(abierto);
        // Built afresh at every opening.
        EXPECT_FALSE(Forms::loaded<frmIdioma>());
        return r;
    }

    // "name=code" of each key, "" for a blank one.
    static QStringList teclas(const frmIdioma &w)
    {
        QStringList out;
        for (int i = 0; i < frmIdioma::kBotones; ++i) {
            const auto c = w.codigo(i);
            EXPECT_EQ(w.Selidioma(i)->isEnabled(), c.has_value()) << i;
            out << (c ? w.lSelidioma(i)->text() + u'=' + QString::number(*c)
                      : w.lSelidioma(i)->text());
        }
        return out;
    }

    std::unique_ptr<test::CallerForm> m_facts;
    TextField *m_selecIdioma = nullptr;
    QStringList m_avisos;
};

// The keys take the rows by code, whatever order they were written in; a fourth is never
// offered. The second key hands back its code when there is one, else the first.
TEST_P(IdiomaImpresion, KeysTakeTheFirstThreeLanguagesByCode)
{
    const struct
    {
        const char *filas;
        QStringList teclas;
        std::optional<int> elegido;
    } casos[] = {
        { "", { "", "", "" }, std::nullopt },
        { "(4, 'Italiano')", { "Italiano=4", "", "" }, 4 },
        { "(4, 'Italiano'), (2, 'Inglés')", { "Inglés=2", "Italiano=4", "" }, 4 },
        { "(4, 'Italiano'), (2, 'Inglés'), (5, 'Catalán')",
            { "Inglés=2", "Italiano=4", "Catalán=5" }, 4 },
        { "(4, 'Italiano'), (2, 'Inglés'), (5, 'Catalán'), (1, 'Español')",
            { "Español=1", "Inglés=2", "Italiano=4" }, 2 },
        { "(4, 'Italiano'), (2, 'Inglés'), (5, 'Catalán'), (1, 'Español'), (3, 'Francés')",
            { "Español=1", "Inglés=2", "Francés=3" }, 2 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.filas);
        idiomas(QString::fromUtf8(c.filas));
        m_selecIdioma->setText(QStringLiteral("2"));
        const auto r = elige([&](frmIdioma &w) {
            EXPECT_EQ(teclas(w), c.teclas);
            if (w.codigo(1))
                w.Selidioma(1)->press();
            else if (w.codigo(0))
                w.Selidioma(0)->press();
            else
                w.reject();
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(r, c.elegido);
        EXPECT_EQ(
            m_selecIdioma->text(), c.elegido ? QString::number(*c.elegido) : QStringLiteral("2"));
        EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    }
}

// A key that received no language carries no code: touching it changes nothing and the
// window stays open for a real choice.
TEST_P(IdiomaImpresion, ABlankKeyDoesNothing)
{
    idiomas(QStringLiteral("(3, 'Francés')"));
    const auto r = elige([](frmIdioma &w) {
        for (int i : { 1, 2 }) {
            w.Selidioma(i)->press();
            // A finger on it too, though it is drawn disabled.
            QTest::mouseClick(w.Selidioma(i), Qt::LeftButton);
            EXPECT_TRUE(w.isVisible()) << i;
            EXPECT_EQ(w.elegido(), std::nullopt);
        }
        QTest::mousePress(w.Selidioma(0), Qt::LeftButton);
    });
    EXPECT_EQ(r, 3);
    EXPECT_EQ(m_selecIdioma->text(), QStringLiteral("3"));
}

// Leaving without a choice, however it is left, keeps the language the box held.
TEST_P(IdiomaImpresion, ClosingWithoutAChoiceKeepsTheLanguage)
{
    idiomas(QStringLiteral("(1, 'Español'), (3, 'Francés')"));
    const struct
    {
        const char *como;
        std::function<void(frmIdioma &)> sale;
    } casos[] = {
        { "Esc", [](frmIdioma &w) { QTest::keyClick(&w, Qt::Key_Escape); } },
        { "cerrar la ventana", [](frmIdioma &w) { EXPECT_TRUE(w.close()); } },
        { "Intro",
            [](frmIdioma &w) {
                QTest::keyClick(&w, Qt::Key_Return);
                // Enter picks no key; only a language or closing ends it.
                EXPECT_TRUE(w.isVisible());
                w.reject();
            } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        const auto r = elige([&](frmIdioma &w) {
            ASSERT_TRUE(w.isVisible());
            c.sale(w);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(r, std::nullopt);
        EXPECT_EQ(m_selecIdioma->text(), QStringLiteral("2"));
    }
}

// The caller may hand over a caption instead of a box; the code goes there as text.
TEST_P(IdiomaImpresion, TheCodeGoesIntoALabelTargetToo)
{
    idiomas(QStringLiteral("(5, 'Catalán')"));
    auto *etiqueta = m_facts->label(QStringLiteral("lIdioma"));
    Modal::script([](QDialog &d) { static_cast<frmIdioma &>(d).Selidioma(0)->press(); });
    EXPECT_EQ(EligeIdiomaImpresion(m_facts.get(), etiqueta), 5);
    Modal::script({});
    EXPECT_EQ(etiqueta->caption(), QStringLiteral("5"));
    EXPECT_EQ(m_selecIdioma->text(), QStringLiteral("2"));
}

// Without the table the keys stay blank after one notice, and the language stays as it was.
TEST_P(IdiomaImpresion, AFailedReadLeavesTheKeysBlank)
{
    sql(QStringLiteral("DROP TABLE TiposIdioma;"));
    const auto r = elige([&](frmIdioma &w) {
        EXPECT_EQ(teclas(w), QStringList({ "", "", "" }));
        w.Selidioma(0)->press();
        EXPECT_TRUE(w.isVisible());
        w.reject();
    });
    EXPECT_EQ(r, std::nullopt);
    EXPECT_EQ(m_selecIdioma->text(), QStringLiteral("2"));
    ASSERT_EQ(m_avisos.size(), 1);
    EXPECT_TRUE(m_avisos[0].startsWith(QStringLiteral("No se pudieron leer los idiomas de "
                                                      "impresión.")))
        << m_avisos[0].toStdString();
}

// The demo's languages are the translation dictionary's: each code prints in the language its
// key names, and the picker offers Spanish, English and French, finger-sized on the terminal's
// screen (pictures frmIdioma.png at 1024 x 768 and frmIdioma-1920.png at 1920 x 1080).
TEST_P(IdiomaImpresion, TheDemoLanguagesPrintInTheLanguageTheyName)
{
    loadDemo();
    const struct
    {
        int codigo;
        const char *nombre;
        const char *gracias;
    } demo[] = {
        { 1, "Español", "Gracias por su visita" },
        { 2, "Inglés", "Thank you for your visit" },
        { 3, "Francés", "Merci de votre visite" },
        { 4, "Italiano", "Grazie per la visita" },
        { 5, "Catalán", "Gràcies per la visita" },
    };
    for (const auto &d : demo) {
        SCOPED_TRACE(d.nombre);
        auto nombre = db().scalar(
            QStringLiteral("SELECT DESCRIPCION FROM TiposIdioma WHERE COD_IDIOMA = ?"),
            { d.codigo });
        ASSERT_TRUE(nombre.ok()) << nombre.error().toStdString();
        EXPECT_EQ(nombre->toString(), QString::fromUtf8(d.nombre));
        QString texto = QStringLiteral("Gracias por su visita");
        EXPECT_EQ(Traduce(texto, d.codigo), QString::fromUtf8(d.gracias));
    }

    const auto r = elige([](frmIdioma &w) {
        EXPECT_EQ(teclas(w), QStringList({ "Español=1", "Inglés=2", "Francés=3" }));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Selecciona el idioma a imprimir"));
        for (int i = 0; i < frmIdioma::kBotones; ++i) {
            EXPECT_GE(w.Selidioma(i)->width(), 150);
            EXPECT_GE(w.Selidioma(i)->height(), 110);
        }
        EXPECT_LE(w.width(), 1024);
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmIdioma")));
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmIdioma-1920"), QSize(1920, 1080)));
        w.Selidioma(2)->press();
    });
    EXPECT_EQ(r, 3);
    EXPECT_EQ(m_selecIdioma->text(), QStringLiteral("3"));
}

KUZ_INSTANTIATE_DB_TEST(IdiomaImpresion);

} // namespace
