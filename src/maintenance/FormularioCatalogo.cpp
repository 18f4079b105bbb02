#include "maintenance/FormularioCatalogo.h"

#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "platform/forms/ScreenFit.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>

namespace kuz::maintenance {

using namespace platform;

QString textoModo(ModoCatalogo modo)
{
    switch (modo) {
    case ModoCatalogo::Alta:
        return QStringLiteral("Alta");
    case ModoCatalogo::Modificacion:
        return QStringLiteral("Modificación");
    case ModoCatalogo::Consulta:
        break;
    }
    return QStringLiteral("Consulta");
}

FormularioCatalogo::FormularioCatalogo(Form *ventana, Label *etiquetaModo)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_etiquetaModo(etiquetaModo)
{ }

void FormularioCatalogo::ponModo(ModoCatalogo modo)
{
    m_modo = modo;
    const bool edita = editando();
    if (m_etiquetaModo)
        m_etiquetaModo->setCaption(textoModo(modo));
    for (QWidget *w : botonesConsulta)
        w->setVisible(!edita);
    for (QWidget *w : botonesEdicion)
        w->setVisible(edita);
    for (QWidget *w : zonaConsulta)
        w->setEnabled(!edita);
    for (QWidget *w : zonaEdicion)
        w->setEnabled(edita);
    for (QWidget *w : activosEdicion)
        w->setEnabled(edita);
    for (QWidget *w : activosAlta)
        w->setEnabled(modo == ModoCatalogo::Alta);
    if (edita && focoEdicion && focoEdicion->isEnabled())
        focoEdicion->setFocus();
}

void FormularioCatalogo::anterior(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.subeUno();
}

void FormularioCatalogo::siguiente(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.bajaUno();
}

bool FormularioCatalogo::tactilActivo()
{
    return terminal::Param.lDesactivaTactil == 0;
}

void FormularioCatalogo::tactilNumerico(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, true, siempre });
    disparador->installEventFilter(this);
}

void FormularioCatalogo::tactilTexto(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, false, siempre });
    disparador->installEventFilter(this);
}

bool FormularioCatalogo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const Tactil &t : m_tactiles) {
            if (t.disparador != watched || !t.destino->isEnabled()
                || !(t.siempre || tactilActivo()))
                continue;
            if (t.numerico)
                abreNumerico(t.destino);
            else
                abreTeclado(t.destino);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FormularioCatalogo::abreNumerico(QWidget *destino)
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = m_ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
}

void FormularioCatalogo::abreTeclado(QWidget *destino)
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = m_ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
}

void FormularioCatalogo::ajustaPantalla(Form &ventana)
{
    if (terminal::Param.lAjustarPantalla.isEmpty()
        || terminal::Param.lAjustarPantalla == QLatin1String("0"))
        return;
    platform::scaleWindow(
        ventana, terminal::ProporcionAncho.value_or(1.0), terminal::ProporcionAlto.value_or(1.0));
}

void FormularioCatalogo::muestraNombreDpto(const Label &codigo, Label &nombre)
{
    const QString texto = codigo.caption().trimmed();
    nombre.setCaption(texto.isEmpty()
            ? QString()
            : data::DescripcionDepartamento(texto.toInt()).valueOr(QString()));
}

std::optional<std::pair<int, QString>> FormularioCatalogo::leeCodigoYDescripcion(
    QLineEdit *codigo, QLineEdit *descripcion)
{
    const QString falso = QStringLiteral("Falso");
    auto c = data::LeeCodigoCatalogo(codigo->text());
    if (!c.ok()) {
        common::MuestraAviso(c.error(), c.code(), falso);
        codigo->setFocus();
        return std::nullopt;
    }
    auto d = data::LeeDescripcionCatalogo(descripcion->text());
    if (!d.ok()) {
        common::MuestraAviso(d.error(), d.code(), falso);
        descripcion->setFocus();
        return std::nullopt;
    }
    return std::pair(*c, *d);
}

} // namespace kuz::maintenance
