#include "maintenance/VentanaMantenimiento.h"

#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/LargoColumnas.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "platform/forms/ScreenFit.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>

namespace kuz::maintenance {

using namespace platform;

QString textoModo(ModoMantenimiento modo)
{
    switch (modo) {
    case ModoMantenimiento::Alta:
        return QStringLiteral("Alta");
    case ModoMantenimiento::Modificacion:
        return QStringLiteral("Modificación");
    case ModoMantenimiento::Consulta:
        break;
    }
    return QStringLiteral("Consulta");
}

VentanaMantenimiento::VentanaMantenimiento(Form *ventana, Label *etiquetaModo)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_etiquetaModo(etiquetaModo)
{ }

void VentanaMantenimiento::ponModo(ModoMantenimiento modo)
{
    m_modo = modo;
    lAlta = modo == ModoMantenimiento::Alta;
    lModificacion = modo == ModoMantenimiento::Modificacion;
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
        w->setEnabled(modo == ModoMantenimiento::Alta);
    if (edita && focoEdicion && focoEdicion->isEnabled())
        focoEdicion->setFocus();
}

void VentanaMantenimiento::CambiaModo(bool edita)
{
    ponModo(!edita  ? ModoMantenimiento::Consulta
            : lAlta ? ModoMantenimiento::Alta
                    : ModoMantenimiento::Modificacion);
}

void VentanaMantenimiento::LimpiaFicha()
{
    if (limpiaFicha)
        limpiaFicha();
}

void VentanaMantenimiento::alta()
{
    lAlta = true;
    lModificacion = false;
    LimpiaFicha();
    CambiaModo(true);
}

void VentanaMantenimiento::modificacion()
{
    lModificacion = true;
    lAlta = false;
    CambiaModo(true);
}

void VentanaMantenimiento::terminaEdicion()
{
    lAlta = false;
    lModificacion = false;
    CambiaModo(false);
}

void VentanaMantenimiento::primeraActivacion(bool hayFilas)
{
    if (!lPrimeraVez)
        return;
    habilitaFilas(hayFilas);
    lPrimeraVez = false;
}

void VentanaMantenimiento::habilitaFilas(bool hayFilas)
{
    for (QWidget *w : botonesFila)
        w->setEnabled(hayFilas);
}

bool VentanaMantenimiento::compruebaFicha(const std::vector<Comprobacion> &comprobaciones)
{
    for (const Comprobacion &c : comprobaciones) {
        if (c.valida())
            continue;
        common::MuestraAviso(c.mensaje, c.titulo, QStringLiteral("Falso"));
        if (c.foco)
            c.foco->setFocus();
        return false;
    }
    return true;
}

bool VentanaMantenimiento::compruebaRangos(QWidget *ficha)
{
    TextField *caja = primeraFueraDeRango(ficha);
    if (!caja)
        return true;
    avisaFueraDeRango(ficha, caja, caja->fueraDeRango());
    return false;
}

void VentanaMantenimiento::avisaFueraDeRango(QWidget *ficha, QWidget *caja, const QString &aviso)
{
    common::MuestraAviso(aviso, QStringLiteral("Valor fuera de rango"), QStringLiteral("Falso"));
    // A box on a tab not shown takes no focus: its tab comes forward first.
    for (QWidget *w = caja; w && w != ficha; w = w->parentWidget()) {
        QWidget *pila = w->parentWidget();
        auto *pestañas = pila ? qobject_cast<QTabWidget *>(pila->parentWidget()) : nullptr;
        if (pestañas && pestañas->indexOf(w) >= 0)
            pestañas->setCurrentWidget(w);
    }
    caja->setFocus();
}

void VentanaMantenimiento::limitaAColumnas(
    const QString &tabla, const std::vector<std::pair<QWidget *, QString>> &cajas)
{
    // Without the lengths the boxes stay as they are and the database still refuses, in Spanish.
    if (const Status s = platform::limitaAColumnas(terminal::ConexionBD(), tabla, cajas); !s.ok())
        qWarning("Longitudes de %s: %s", qPrintable(tabla), qPrintable(s.error()));
}

void VentanaMantenimiento::avisaFalloSentencia(const DbError &error, const QString &codigo)
{
    if (error.kind == DbErrorKind::Busy)
        common::MuestraAviso(
            DbError::userText(DbErrorKind::Busy), QStringLiteral("Error"), QStringLiteral("Falso"));
    else if (error.isUniqueViolation())
        common::MuestraAviso(
            QStringLiteral("El código ") + codigo + QStringLiteral(" ya existe..."),
            QStringLiteral("Error de código"), QStringLiteral("Falso"));
    else {
        // The person reads it in Spanish; the driver's own words stay in the log.
        qWarning("%s", qPrintable(error.describe()));
        common::MuestraAviso(
            error.userMessage(), QStringLiteral("Error: ") + error.code, QStringLiteral("Falso"));
    }
}

bool VentanaMantenimiento::avisaRegistroEliminado(const Status &guardado)
{
    if (!data::esRegistroEliminado(guardado))
        return false;
    common::MuestraAviso(guardado.error(), guardado.code(), QStringLiteral("Falso"));
    return true;
}

bool VentanaMantenimiento::preguntaEliminar(const QString &pregunta)
{
    return common::PreguntaMensaje(pregunta, 32, QStringLiteral("Eliminar Registro")) == -1;
}

void VentanaMantenimiento::anterior(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.subeUno();
}

void VentanaMantenimiento::siguiente(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.bajaUno();
}

bool VentanaMantenimiento::tactilActivo()
{
    return terminal::Param.lDesactivaTactil == 0;
}

void VentanaMantenimiento::tactilNumerico(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, true, siempre });
    disparador->installEventFilter(this);
}

void VentanaMantenimiento::tactilTexto(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, false, siempre });
    disparador->installEventFilter(this);
}

void VentanaMantenimiento::seleccionAlEntrar(QLineEdit *codigo, QLineEdit *descripcion)
{
    m_codigo = codigo;
    m_descripcion = descripcion;
    codigo->installEventFilter(this);
    descripcion->installEventFilter(this);
}

bool VentanaMantenimiento::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_codigo && !m_codigo->text().isEmpty())
            QMetaObject::invokeMethod(m_codigo, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (watched == m_descripcion && !m_descripcion->text().isEmpty())
            QMetaObject::invokeMethod(
                m_descripcion, [d = m_descripcion] { d->end(false); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (const Tactil &t : m_tactiles) {
            if (t.disparador != watched || !t.destino->isEnabled()
                || !(t.siempre || tactilActivo()))
                continue;
            // A locked box (the code while changing) takes no keypad either.
            if (auto *caja = qobject_cast<QLineEdit *>(t.destino); caja && caja->isReadOnly())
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

void VentanaMantenimiento::abreNumerico(QWidget *destino)
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = m_ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
}

void VentanaMantenimiento::abreTeclado(QWidget *destino)
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = m_ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
}

Label *VentanaMantenimiento::creaEtiquetaModo(QWidget *padre)
{
    auto *modo = new Label(QStringLiteral("cModo"), padre);
    modo->setAlignment(Qt::AlignCenter);
    QFont negrita = modo->font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    modo->setFont(negrita);
    return modo;
}

void VentanaMantenimiento::ajustaPantalla(Form &ventana)
{
    if (terminal::Param.lAjustarPantalla.isEmpty()
        || terminal::Param.lAjustarPantalla == QLatin1String("0"))
        return;
    platform::scaleWindow(
        ventana, terminal::ProporcionAncho.value_or(1.0), terminal::ProporcionAlto.value_or(1.0));
}

void VentanaMantenimiento::muestraNombreDpto(const Label &codigo, Label &nombre)
{
    const QString texto = codigo.caption().trimmed();
    nombre.setCaption(texto.isEmpty()
            ? QString()
            : data::DescripcionDepartamento(texto.toInt()).valueOr(QString()));
}

std::optional<std::pair<int, QString>> VentanaMantenimiento::leeCodigoYDescripcion(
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
