// The product window's sample painted in its family's colours, over stand-in windows.
#include "dialogs/MuestraCategoria.h"
#include "dialogs/PaletaColores.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;

namespace muestra_categoria_tests {

class MuestraCategoriaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Family 3 has both colours and family 4 has both NULL. No row is 99, which the tests use
        // as the unknown family.
        sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto) "
                           "VALUES (3, 'Cafés', 12, 14), (4, 'Sin colores', NULL, NULL);"));
    }
};

// A window with the sample button and its caption, already painted 7 on 8 with tags "7"/"8".
struct Ventana
{
    explicit Ventana(const QString &nombre)
        : form(nombre)
    {
        bBoton = new QWidget(&form);
        bBoton->setObjectName(QStringLiteral("bBoton"));
        lBoton = new platform::Label(QStringLiteral("lBoton"), bBoton);
        dialogs::ColoresMuestra m;
        m.fondo = 7;
        m.texto = 8;
        dialogs::pintaMuestra(bBoton, lBoton, m);
    }
    QString tags() const
    {
        return dialogs::tagControl(bBoton) + u'/' + dialogs::tagControl(lBoton);
    }
    // Owns bBoton as its Qt parent, so the raw pointers below need no delete and are valid only
    // while this Ventana lives.
    platform::Form form;
    QWidget *bBoton;
    platform::Label *lBoton;
};

} // namespace muestra_categoria_tests

using muestra_categoria_tests::MuestraCategoriaTest;
using muestra_categoria_tests::Ventana;

TEST_P(MuestraCategoriaTest, PaintsTheProductSampleInItsFamilysColours)
{
    struct Caso
    {
        const char *nombre;
        QString ventana;
        int familia;
        QString tags;
        QString fondo; // the sample's style
        bool habilitado;
    };
    // The tags hold colour numbers and the style what they paint: 12 gives #FF0000, 0 gives
    // #000000, and 7 on the untouched window gives #C0C0C0. A painted sample also ends up
    // disabled.
    const Caso casos[] = {
        { "family with colours", QStringLiteral("frmProd"), 3, QStringLiteral("12/14"),
            QStringLiteral("background: #FF0000;"), false },
        { "Null colours are 0", QStringLiteral("frmProd"), 4, QStringLiteral("0/0"),
            QStringLiteral("background: #000000;"), false },
        { "unknown family is 0 on 0", QStringLiteral("frmProd"), 99, QStringLiteral("0/0"),
            QStringLiteral("background: #000000;"), false },
        { "combo window is left as it was", QStringLiteral("frmCombos"), 3, QStringLiteral("7/8"),
            QStringLiteral("background: #C0C0C0;"), true },
    };
    for (const Caso &c : casos) {
        // A fresh window for each row, so paint or a disabled button from one case cannot pass for
        // the result of the next.
        Ventana v(c.ventana);
        const auto s = dialogs::MuestraColoresCategoria(v.form, c.familia);
        ASSERT_TRUE(s.ok()) << c.nombre << ": " << s.error().toStdString();
        EXPECT_EQ(v.tags(), c.tags) << c.nombre;
        EXPECT_EQ(v.bBoton->styleSheet(), c.fondo) << c.nombre;
        EXPECT_EQ(v.bBoton->isEnabled(), c.habilitado) << c.nombre;
    }
}

TEST_P(MuestraCategoriaTest, AFailedReadPaintsNothing)
{
    dropStatisticsViews();
    // With the table gone the read itself fails. That differs from an unknown family, which
    // succeeds and paints 0 on 0.
    sql(QStringLiteral("DROP TABLE Categorias;"));
    Ventana v(QStringLiteral("frmProd"));
    EXPECT_FALSE(dialogs::MuestraColoresCategoria(v.form, 3).ok());
    EXPECT_EQ(v.tags(), QStringLiteral("7/8"));
    EXPECT_TRUE(v.bBoton->isEnabled());
}

KUZ_INSTANTIATE_DB_TEST(MuestraCategoriaTest);
