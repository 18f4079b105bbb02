// The colour sample as the catalogue windows keep it: painted, and its values in the tags.
#include "dialogs/PaletaColores.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace kuz;
using kuz::dialogs::ColoresMuestra;

TEST(PaletaColores, TheSampleComesBackFromItsTags)
{
    struct Caso
    {
        QString fondo, texto;
        bool personalizado;
        int numero, r, g, b, numeroTexto;
    };
    const Caso casos[] = {
        { "12", "15", false, 12, 0, 0, 0, 15 },
        { "5,200,30", "0", true, 0, 5, 200, 30, 0 },
        { "0,0,0", "7", true, 0, 0, 0, 0, 7 },
        { "", "", false, 0, 0, 0, 0, 0 },
        { "300,0,0", "3", false, 0, 0, 0, 0, 3 }, // not a colour: nothing custom
        { "a,b,c", "x", false, 0, 0, 0, 0, 0 },
        { "5,200", "1", false, 0, 0, 0, 0, 1 },
    };
    QWidget boton, rotulo;
    for (const Caso &c : casos) {
        dialogs::ponTag(&boton, c.fondo);
        dialogs::ponTag(&rotulo, c.texto);
        const ColoresMuestra m = dialogs::leeMuestra(&boton, &rotulo);
        const std::string caso = (c.fondo + u'/' + c.texto).toStdString();
        EXPECT_EQ(m.personalizado, c.personalizado) << caso;
        EXPECT_EQ(m.fondo, c.numero) << caso;
        EXPECT_EQ(QList<int>({ m.r, m.g, m.b }), QList<int>({ c.r, c.g, c.b })) << caso;
        EXPECT_EQ(m.texto, c.numeroTexto) << caso;
    }

    // Painting keeps what it painted: the tags read back as the same sample.
    ColoresMuestra custom;
    custom.personalizado = true;
    custom.r = 5;
    custom.g = 200;
    custom.b = 30;
    custom.texto = 15;
    dialogs::pintaMuestra(&boton, &rotulo, custom);
    EXPECT_EQ(dialogs::tagControl(&boton), QStringLiteral("5,200,30"));
    EXPECT_EQ(boton.styleSheet(), QStringLiteral("background: #05C81E;"));
    EXPECT_EQ(rotulo.styleSheet(), QStringLiteral("color: #FFFFFF;"));
    EXPECT_EQ(dialogs::leeMuestra(&boton, &rotulo), custom);
}
