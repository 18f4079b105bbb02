#include "dialogs/frmIntroCam.h"

#include "common/EstadoVentas.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmDptos.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace kuz::dialogs {

using namespace platform;

namespace {

constexpr int kColumnas = 5;
constexpr int kAncho = 2700;
constexpr int kAlto = 1500;
constexpr int kMargen = 90;

// A name too long for one line goes on two, split at the blank nearest its middle, and the
// font shrinks until the longest line fits: a long name is drawn smaller, never cut.
QString textoEnTecla(const QFont &letra, int ancho, const QString &nombre, QFont *fuente)
{
    QString texto = nombre;
    if (QFontMetrics(letra).horizontalAdvance(nombre) > ancho) {
        const int mitad = int(nombre.size()) / 2;
        int corte = -1;
        for (int d = 0; d <= mitad && corte < 0; ++d) {
            if (mitad - d >= 0 && nombre.at(mitad - d) == QLatin1Char(' '))
                corte = mitad - d;
            else if (mitad + d < nombre.size() && nombre.at(mitad + d) == QLatin1Char(' '))
                corte = mitad + d;
        }
        if (corte > 0)
            texto = nombre.left(corte) + QLatin1Char('\n') + nombre.mid(corte + 1);
    }
    QFont f = letra;
    const auto puntos = platform::largestFittingSize(letra.pointSizeF(), 6.0, [&](double pt) {
        f.setPointSizeF(pt);
        const QFontMetrics m(f);
        for (const QString &linea : texto.split(QLatin1Char('\n')))
            if (m.horizontalAdvance(linea) > ancho)
                return false;
        return true;
    });
    f.setPointSizeF(puntos ? *puntos : 6.0);
    *fuente = f;
    return texto;
}

QString nombreDe(const QWidget *w)
{
    return w ? w->objectName() : QString();
}

} // namespace

frmIntroCam::frmIntroCam()
    : platform::Form(QStringLiteral("frmIntroCam"))
{
    setWindowTitle(QStringLiteral("Selección de camarero"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    const int filas = kTeclas / kColumnas;
    setSizeTwips(kMargen + kColumnas * (kAncho + kMargen), kMargen + filas * (kAlto + kMargen));
    setFixedSize(size());

    m_letra = font();
    m_letra.setPointSize(13);
    m_letra.setBold(true);
    for (int i = 0; i < kTeclas; ++i) {
        auto *b = new platform::TouchButton(QStringLiteral("bCamarero"), QString(), this);
        placeTwips(b, kMargen + (i % kColumnas) * (kAncho + kMargen),
            kMargen + (i / kColumnas) * (kAlto + kMargen), kAncho, kAlto);
        b->setProperty("index", i);
        b->setAutoDefault(false);
        b->setFont(m_letra);
        bCamarero.set(i, b);
        connect(b, &platform::TouchButton::activated, this, [this, i] { bCamarero_Click(i); });
    }
    for (int i : { 0, kTeclas - 1 }) {
        bCamarero(i)->setIcon(QApplication::style()->standardIcon(
            i == 0 ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
        bCamarero(i)->setIconSize(QSize(56, 56));
        bCamarero(i)->setEnabled(false);
    }
    cPass = new platform::TextField(QStringLiteral("cPass"), this);
    cPass->hide();
    // Its keys are a finger's size as designed; only the question is added.
    platform::showTitleInside(*this);
    centreOnScreen();
}

QString frmIntroCam::codigo(int i) const
{
    return i >= 0 && i < kTeclas ? m_teclas[size_t(i)].codigo : QString();
}

bool frmIntroCam::pideClave(int i) const
{
    return i >= 0 && i < kTeclas && m_teclas[size_t(i)].clave;
}

int frmIntroCam::dptoDelLlamador(bool *ok) const
{
    const QString llamador = nombreDe(frm);
    QString texto;
    if (llamador == QLatin1String("fKUZ")) {
        texto = common::DptoVentas();
    } else if (llamador == QLatin1String("frmX")) {
        // The closing window's department; all departments (empty) lists the terminal's.
        const QWidget *etiqueta = frm->findChild<QWidget *>(QStringLiteral("cCodDpto"));
        texto = platform::controlValue(etiqueta).trimmed();
        if (texto.isEmpty())
            texto = QString::number(terminal::Param.nCodDpto);
    } else {
        texto = QString::number(terminal::Param.nCodDpto);
    }
    return texto.trimmed().toInt(ok);
}

void frmIntroCam::onActivate()
{
    common::PausaFocoVentas();
    // Back from the password keypad or a notice: the page stays as it was.
    if (m_abierto)
        return;
    m_abierto = true;
    abre();
}

void frmIntroCam::abre()
{
    nPos = 0;
    cPass->clear();
    m_filas.clear();
    bool ok = false;
    m_dpto = dptoDelLlamador(&ok);
    if (!ok) {
        m_dpto = 0;
        common::MuestraAviso(QStringLiteral("El departamento no es un número: no hay camareros que "
                                            "mostrar."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    } else {
        auto personas = data::PersonalDelDepartamento(m_dpto);
        if (!personas.ok()) {
            qWarning("No se pudo leer la lista de camareros: %s", qPrintable(personas.error()));
            common::MuestraAviso(QStringLiteral("No se pudo leer la lista de camareros."),
                QStringLiteral("Error"), QStringLiteral("Falso"));
        } else {
            m_filas = personas.value();
        }
    }
    // Every page comes from this one list, read once an opening.
    m_paginas.setTotal(int(m_filas.size()));
    CargaPaginaCamareros();
}

void frmIntroCam::CargaPaginaCamareros()
{
    for (int i = 0; i < kTeclas; ++i) {
        m_teclas[size_t(i)] = {};
        if (i != 0 && i != kTeclas - 1)
            bCamarero(i)->setText(QString());
    }
    for (int t = 0; t < kPorPagina; ++t) {
        const int fila = m_paginas.indice(t);
        if (fila < 0)
            break;
        const data::PersonaArea &p = m_filas[size_t(fila)];
        rotula(bCamarero(t + 1), p.Nombre);
        m_teclas[size_t(t + 1)]
            = { QString::number(p.IdCodPersonal), data::TieneClave(p.IdCodPersonal) };
    }
    nPos = qint16(m_paginas.offset());
    bCamarero(0)->setEnabled(m_paginas.anterior());
    bCamarero(kTeclas - 1)->setEnabled(m_paginas.siguiente());
}

void frmIntroCam::rotula(platform::TouchButton *b, const QString &nombre)
{
    QFont f;
    b->setText(textoEnTecla(m_letra, b->width() - 20, nombre, &f));
    b->setFont(f);
}

void frmIntroCam::bCamarero_Click(int i)
{
    if (i < 0 || i >= kTeclas)
        return;
    const Tecla tecla = m_teclas[size_t(i)];
    if (tecla.clave) {
        cPass->clear();
        PideClaveTeclado(this, cPass);
        const bool valida = data::CompruebaClave(tecla.codigo.toInt(), cPass->text());
        cPass->clear();
        if (!valida) {
            common::MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
                QStringLiteral("Falso"));
            done(QDialog::Rejected);
            return;
        }
    }
    if (i == 0) {
        m_paginas.retrocede();
        CargaPaginaCamareros();
        return;
    }
    if (i == kTeclas - 1) {
        m_paginas.avanza();
        CargaPaginaCamareros();
        return;
    }
    escribe(tecla.codigo);
    done(QDialog::Accepted);
}

void frmIntroCam::escribe(const QString &codigo)
{
    if (nombreDe(frm) == QLatin1String("fKUZ")) {
        auto *camarero = frm->findChild<QWidget *>(QStringLiteral("cCamarero"));
        auto *nombre = frm->findChild<QWidget *>(QStringLiteral("cCamareroNombre"));
        platform::setControlValue(camarero ? camarero : oControl.data(), codigo);
        if (nombre) {
            QString texto;
            if (!codigo.isEmpty()) {
                auto n = data::NombreCamarero(codigo, m_dpto);
                texto = n.ok() ? n.value() : QString();
            }
            platform::setControlValue(nombre, texto);
        }
        return;
    }
    platform::setControlValue(oControl, codigo);
}

void frmIntroCam::done(int r)
{
    // Nothing of this opening outlives it: the next one reads the list again.
    m_abierto = false;
    m_filas.clear();
    m_teclas.fill({});
    cPass->clear();
    platform::Form::done(r);
    frm = nullptr;
    oControl = nullptr;
}

} // namespace kuz::dialogs
