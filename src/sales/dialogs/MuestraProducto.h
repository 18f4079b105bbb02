#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>

// The pieces the option dialogs of a booking share: the product sample the sales screen paints
// (code, description and a copy of the pressed button) and touch keys with a caption label.
namespace kuz::sales {

// A touch key `nombre`(indice) with its centred, word-wrapped caption label `rotulo`(indice)
// on top, through which a press reaches the key; a caption too long for it is drawn smaller,
// never cut.
inline QLabel *creaRotulo(platform::TouchButton *boton, const QString &rotulo, int indice)
{
    auto *l = new platform::FitLabel(boton);
    l->setObjectName(rotulo);
    l->setProperty("index", indice);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setGeometry(boton->rect());
    return l;
}

inline platform::TouchButton *creaTecla(
    platform::Form &f, const QString &nombre, int indice, int left, int top, int width, int height)
{
    auto *b = new platform::TouchButton(nombre, QString(), &f);
    b->setProperty("index", indice);
    f.placeTwips(b, left, top, width, height);
    return b;
}

// The 56 option keys of a dialog, eight to a row of seven from (120, 720), with their caption
// labels; a press calls `pulsa` with the key's number.
template <typename Pulsa>
void creaTeclasOpcion(platform::Form &f, platform::ControlArray<platform::TouchButton> &teclas,
    platform::ControlArray<QLabel> &rotulos, Pulsa pulsa)
{
    constexpr int columnas = 8;
    for (int i = 0; i < columnas * 7; ++i) {
        auto *b = creaTecla(f, QStringLiteral("bBoton"), i, 120 + (i % columnas) * 1560,
            720 + (i / columnas) * 1500, 1500, 1440);
        teclas.set(i, b);
        rotulos.set(i, creaRotulo(b, QStringLiteral("lBoton"), i));
        QObject::connect(b, &platform::TouchButton::activated, &f, [pulsa, i] { pulsa(i); });
    }
}

struct MuestraProducto
{
    platform::Label *cCodigo = nullptr;
    platform::Label *cDesc = nullptr;
    platform::TouchButton *bMuestra = nullptr;
    QLabel *lMuestra = nullptr;
};

// The code and description labels on the top line (`anchoDesc` wide) and the sample key at
// (left, top), disabled.
inline MuestraProducto creaMuestra(
    platform::Form &f, int anchoDesc, int left, int top, int width, int height)
{
    MuestraProducto m;
    m.cCodigo = new platform::Label(QStringLiteral("cCódigo"), &f);
    f.placeTwips(m.cCodigo, 120, 120, 1200, 360);
    m.cDesc = new platform::Label(QStringLiteral("cDesc"), &f);
    f.placeTwips(m.cDesc, 1440, 120, anchoDesc, 360);
    m.bMuestra = new platform::TouchButton(QStringLiteral("bMuestra"), QString(), &f);
    f.placeTwips(m.bMuestra, left, top, width, height);
    m.bMuestra->setEnabled(false);
    m.lMuestra = creaRotulo(m.bMuestra, QStringLiteral("lMuestra"), 0);
    m.lMuestra->setProperty("index", QVariant());
    return m;
}

// The sample in the frame "Producto Seleccionado", `ancho` wide at the top of the dialog: the
// sample key on the left, "Código:" and "Descripción" with their labels beside it.
inline MuestraProducto creaMuestraEnMarco(platform::Form &f, int ancho)
{
    auto *marco = new QGroupBox(QStringLiteral("Producto Seleccionado"), &f);
    marco->setObjectName(QStringLiteral("Frame1"));
    f.placeTwips(marco, 120, 60, ancho, 1560);
    MuestraProducto m = creaMuestra(f, ancho - 3060, 240, 360, 1500, 1080);
    auto *rCodigo = new QLabel(QStringLiteral("Código:"), &f);
    f.placeTwips(rCodigo, 1920, 420, 1080, 300);
    f.placeTwips(m.cCodigo, 3060, 420, 1500, 300);
    auto *rDesc = new QLabel(QStringLiteral("Descripción"), &f);
    f.placeTwips(rDesc, 1920, 780, 1080, 300);
    f.placeTwips(m.cDesc, 3060, 780, ancho - 3060, 720);
    m.cDesc->setWordWrap(true);
    m.cDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return m;
}

} // namespace kuz::sales
