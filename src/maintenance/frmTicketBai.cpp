/*
 * Lists the stored TicketBAI documents of a period, and optionally of one department, and lets the
 * user resend them or sign one again. Opening the window fills the date pickers and runs the
 * query; from then on the focused row decides whether the resend key is on. A resend uses the
 * sales service and writes each answer to TICKETBAI_DETALLE before the grid is read again; signing
 * uses a service bound to this window's own socket, which the cash drawer connector shares. While
 * either exchange runs, m_esperando blocks the commands and the closing of the window.
 */
#include "maintenance/frmTicketBai.h"

#include "charging/ConectorCashlogy.h"
#include "common/Avisos.h"
#include "data/ventas/Arranque.h"
#include "dialogs/frmDptos.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kuz::maintenance {

using namespace platform;
using namespace fiscal::ticketbai;

namespace {

const QString kTitulo = QStringLiteral("TicketBAI");
const QString kTituloComunicacion = QStringLiteral("Error comunicación");
const QString kTextoServicioOcupado
    = QStringLiteral("Servicio TICKETBAI ocupado: inténtelo de nuevo en unos segundos.");
// The hexadecimal form runs blue, green, red: 80, C0 and FF are 128, 192 and 255, given here in
// the opposite order.
const QColor kColorError(255, 192, 128); // &H0080C0FF
// The focused row, which re-sign and a resend without selection act on.
const QColor kColorEnfocada(222, 235, 250);

// BETWEEN takes in both end dates. The text stops inside the WHERE clause, with a trailing space,
// so that VerDatos_Click can append the department condition before the order.
const QString kCampos = QStringLiteral(
    "SELECT DEPARTAMENTO, SerieFactura, Factura, FECHA_ENVIO, Hora, XML_FIRMADO_TBAI, ESTADO, "
    "DESCRIPCION, RESPUESTA_TBAI FROM TICKETBAI_DETALLE WHERE FECHA_ENVIO BETWEEN ? AND ? ");
const QString kOrden = QStringLiteral("ORDER BY Factura, DEPARTAMENTO, SerieFactura");

// Appended to each UPDATE below, hence the leading space. Its three values must be the last ones
// bound, and without it an update would touch the whole table.
const QString kDondeFila
    = QStringLiteral(" WHERE DEPARTAMENTO = ? AND SerieFactura = ? AND Factura = ?");
// A resend without selection moves FECHA_ENVIO, the column the grid filters by; the statement for
// selected rows sets Fecha_recepcion instead. With the period left at yesterday, a focused row
// accepted today is therefore gone from the refreshed list, while a selected one stays.
const QString kAceptadaEnfocada = QStringLiteral(
    "UPDATE TICKETBAI_DETALLE SET ESTADO = ?, PROCESADA = 1, DESCRIPCION = ?, RESPUESTA_TBAI = ?, "
    "FECHA_ENVIO = ?");
const QString kAceptadaSeleccionada = QStringLiteral(
    "UPDATE TICKETBAI_DETALLE SET ESTADO = ?, PROCESADA = 1, DESCRIPCION = ?, RESPUESTA_TBAI = ?, "
    "Fecha_recepcion = ?");
const QString kOtraRespuesta = QStringLiteral(
    "UPDATE TICKETBAI_DETALLE SET RESPUESTA_TBAI = ?, ESTADO = ?, Fecha_recepcion = ?, "
    "DESCRIPCION = ?, CODIGO_VALIDACION = ?, DESCRIPCION_VALIDACION = ?, PROCESADA = 1");
// Runs after kOtraRespuesta on a selected row. State, description and answer get the same values
// again; what it adds is today's date in FECHA_ENVIO.
const QString kOtraSeleccionada = QStringLiteral(
    "UPDATE TICKETBAI_DETALLE SET ESTADO = ?, DESCRIPCION = ?, RESPUESTA_TBAI = ?, "
    "FECHA_ENVIO = ?");

// Settings arrive as text: empty, blanks and "0" mean off, and any other text means on.
bool activo(const QString &valor)
{
    const QString v = valor.trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

void avisa(const QString &texto, const QString &titulo = kTitulo)
{
    common::MuestraAviso(texto, titulo, QStringLiteral("Falso"));
}

// A button column: the cell's text with a button at its right; a tap anywhere on the cell
// presses it (a finger does not aim at a small button).
class ColumnaBoton : public QStyledItemDelegate
{
public:
    ColumnaBoton(frmTicketBai *ventana)
        : QStyledItemDelegate(ventana)
        , m_ventana(ventana)
    { }

    void paint(
        QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem texto = option;
        // The button is as wide as the row is high, but takes half the cell at most. In a cell of
        // 170 by 30 the text loses 30 pixels at the right and the button measures 28 by 26.
        const int ancho = qMin(option.rect.width() / 2, option.rect.height());
        texto.rect.setRight(option.rect.right() - ancho);
        QStyledItemDelegate::paint(p, texto, index);
        QStyleOptionButton boton;
        boton.rect = QRect(
            texto.rect.right() + 1, option.rect.top() + 2, ancho - 2, option.rect.height() - 4);
        boton.text = QStringLiteral("...");
        boton.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &boton, p, w);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        // Acts on the release of the left button, and only if it is still over the cell, so
        // sliding off cancels the tap. Returning true ends the handling of the event here.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton && option.rect.contains(m->position().toPoint())) {
                m_ventana->dxDBGrid_ButtonClick(index.row(), index.column());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    frmTicketBai *m_ventana;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// RejillaTicketBai

QList<int> RejillaTicketBai::filasSeleccionadas() const
{
    // One row can appear in several ranges, as when cells of separate columns are selected, so
    // repeats are dropped; otherwise a document would be sent twice. The rows come in the order of
    // the ranges, not sorted.
    QList<int> filas;
    for (const QItemSelectionRange &r : selectionModel()->selection())
        for (int f = r.top(); f <= r.bottom(); ++f)
            if (!filas.contains(f))
                filas << f;
    return filas;
}

QItemSelectionModel::SelectionFlags RejillaTicketBai::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    // The cursor moved by the program, or by a key, focuses only; a tap toggles.
    if (!event || event->type() != QEvent::MouseButtonPress
        || columnasBoton.contains(index.column()))
        return QItemSelectionModel::NoUpdate;
    return BoundGrid::selectionCommand(index, event);
}

// ---------------------------------------------------------------------------------------------
// The wait of an exchange: the commands off, the state shown, the service's own status panel
// given back afterwards.

class frmTicketBai::Espera
{
public:
    // The service's hook is copied in the initialiser list, before the body replaces it. The new
    // hook holds a pointer to this object, so the object has to stay in place until its destructor
    // removes the hook.
    Espera(frmTicketBai &v, ServicioTicketBAI &s)
        : m_v(v)
        , m_s(s)
        , m_previo(s.alEstado)
    {
        m_v.ponOcupado(true);
        m_s.alEstado = [this](const QString &t) {
            m_v.lEstado->setText(t);
            if (m_previo)
                m_previo(t);
        };
    }
    ~Espera()
    {
        // The old hook goes back first, so no later status call can reach a destroyed object.
        // Freeing the window comes last and works out the resend key again from the focused row.
        // As a destructor it also runs when the block is left early.
        m_s.alEstado = m_previo;
        m_v.lEstado->clear();
        m_v.ponOcupado(false);
    }

private:
    frmTicketBai &m_v;
    ServicioTicketBAI &m_s;
    std::function<void(const QString &)> m_previo;
};

// ---------------------------------------------------------------------------------------------
// frmTicketBai

frmTicketBai::frmTicketBai()
    : Form(QStringLiteral("frmTicketBai"))
{
    setWindowTitle(QStringLiteral("Integración TicketBAI"));
    // Designed in pixels of the terminals' 1024 x 768 screen.
    const auto pon = [this](QWidget *w, int x, int y, int ancho, int alto) {
        placeTwips(w, x * kTwipsPerPixel, y * kTwipsPerPixel, ancho * kTwipsPerPixel,
            alto * kTwipsPerPixel);
    };
    setSizeTwips(990 * kTwipsPerPixel, 700 * kTwipsPerPixel);

    const auto rotulo = [&](const QString &nombre, const QString &texto, QWidget *padre, int x,
                            int y, int ancho, int alto = 30) {
        auto *l = new Label(nombre, padre);
        l->setCaption(texto);
        pon(l, x, y, ancho, alto);
        return l;
    };
    const auto caja = [&](const QString &nombre, QWidget *padre, int x, int y, int ancho) {
        auto *l = new Label(nombre, padre);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        pon(l, x, y, ancho, 32);
        return l;
    };
    const auto boton = [&](const QString &nombre, const QString &texto, QWidget *padre, int x,
                           int y, int ancho, int alto) {
        auto *b = new TouchButton(nombre, texto, padre);
        pon(b, x, y, ancho, alto);
        return b;
    };
    // Frame1 is read when the lambda is called, not when it is defined, so the group box has to be
    // created before the first date picker.
    const auto fecha = [&](const QString &nombre, int x) {
        auto *d = new QDateEdit(Frame1);
        d->setObjectName(nombre);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        pon(d, x, 24, 130, 32);
        return d;
    };

    Frame1 = new QGroupBox(QStringLiteral("Filtro"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    pon(Frame1, 8, 8, 476, 128);
    rotulo(QStringLiteral("Label1"), QStringLiteral("Desde:"), Frame1, 10, 25, 52);
    cFecha = fecha(QStringLiteral("cFecha"), 64);
    rotulo(QStringLiteral("Label2"), QStringLiteral("Hasta:"), Frame1, 204, 25, 50);
    cFechaFin = fecha(QStringLiteral("cFechaFin"), 254);
    Label10 = rotulo(
        QStringLiteral("Label10"), QStringLiteral("Departamento:"), Frame1, 130, 60, 200, 18);
    lDpto = rotulo(QStringLiteral("lDpto"), QStringLiteral("Dpto:"), Frame1, 10, 81, 52);
    cCodDpto = caja(QStringLiteral("cCodDpto"), Frame1, 64, 80, 62);
    cDpto = caja(QStringLiteral("cDpto"), Frame1, 130, 80, 254);
    cDpto->setCaption(QStringLiteral("Todos"));
    VerDatos
        = boton(QStringLiteral("VerDatos"), QStringLiteral("Actualizar"), Frame1, 392, 22, 76, 90);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    pon(Frame2, 492, 8, 490, 128);
    const auto dato
        = [&](const QString &nombre, const QString &texto, int x, int y, int ancho, int anchoCaja) {
              rotulo(QStringLiteral("l") + nombre, texto, Frame2, x, y + 1, ancho);
              auto *t = new TextField(nombre, Frame2);
              t->setReadOnly(true);
              pon(t, x + ancho, y, anchoCaja, 30);
              return t;
          };
    txtProducto = dato(QStringLiteral("txtProducto"), QStringLiteral("Producto"), 8, 16, 116, 148);
    txtLicencia = dato(QStringLiteral("txtLicencia"), QStringLiteral("Licencia"), 8, 52, 116, 148);
    txtVersion
        = dato(QStringLiteral("txtVersion"), QStringLiteral("Versión Producto"), 8, 88, 116, 148);
    txtEmpresa = dato(QStringLiteral("txtEmpresa"), QStringLiteral("Empresa"), 280, 16, 76, 128);
    txtFiscal = dato(QStringLiteral("txtFiscal"), QStringLiteral("Id Fiscal"), 280, 52, 76, 128);
    txtHacienda = dato(QStringLiteral("txtHacienda"), QStringLiteral("Hacienda"), 280, 88, 76, 128);

    // The grid binds to this record set in its constructor, so the set has to exist first.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid = new RejillaTicketBai(QStringLiteral("dxDBGrid"), *Data1, this);
    dxDBGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    pon(dxDBGrid, 8, 144, 974, 444);
    const auto fechaEnvio = [](const QVariant &v) {
        return v.isNull() ? QString() : Db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    };
    const auto hora = [](const QVariant &v) {
        return v.isNull() ? QString() : Db::toTime(v).toString(QStringLiteral("HH:mm"));
    };
    // Puts a long XML on one line by collapsing its whitespace and keeps the first 300 characters.
    // The whole text is still in Data1, where the button of the cell reads it.
    const auto enLinea = [](const QVariant &v) { return v.toString().simplified().left(300); };
    const auto resultado = [](const QVariant &v) {
        const QString e = v.toString().trimmed();
        return e == u"00" ? QStringLiteral("EXITO")
                          : (e == u"01" ? QStringLiteral("ERROR") : QString());
    };
    struct Columna
    {
        const char *titulo, *campo;
        int ancho;
        GridColumn::Formatter formato;
    };
    // DBXML, DBDescripcion and DBResultado address these columns by position, so moving, adding or
    // removing a row here must keep them in step. ESTADO appears twice: once as stored, and once
    // as a word, where a state other than "00" or "01" gives an empty cell.
    const Columna columnas[] = {
        { "Serie", "DEPARTAMENTO", 56, {} },
        { "Factura", "Factura", 72, {} },
        { "Fecha", "FECHA_ENVIO", 96, fechaEnvio },
        { "Hora", "Hora", 58, hora },
        { "XML FIRMADO", "XML_FIRMADO_TBAI", 170, enLinea },
        { "Estado", "ESTADO", 62, {} },
        { "Descripción", "DESCRIPCION", 170, enLinea },
        { "RESPUESTA_TBAI", "RESPUESTA_TBAI", 190, enLinea },
        // Drawn from the row's state.
        { "Resultado", "ESTADO", 80, resultado },
    };
    for (const Columna &c : columnas) {
        GridColumn g;
        g.caption = QString::fromUtf8(c.titulo);
        g.field = QString::fromLatin1(c.campo);
        g.width = c.ancho;
        g.formatter = c.formato;
        dxDBGrid->addColumn(std::move(g));
    }
    dxDBGrid->horizontalHeader()->setStretchLastSection(true);
    auto *botones = new ColumnaBoton(this);
    dxDBGrid->setItemDelegateForColumn(DBXML, botones);
    dxDBGrid->setItemDelegateForColumn(DBDescripcion, botones);
    dxDBGrid->columnasBoton = { DBXML, DBDescripcion };
    // The error colour is tested first and applies to the result cell alone, so a focused row in
    // error still shows it there and has the focus colour in its other cells.
    dxDBGrid->setBackgroundHook([this](int fila, int columna) -> std::optional<QColor> {
        if (columna == DBResultado && estadoDe(fila) == u"01")
            return kColorError;
        if (fila == Data1->currentRow())
            return kColorEnfocada;
        return std::nullopt;
    });

    ViewXML = new QFrame(this);
    ViewXML->setObjectName(QStringLiteral("ViewXML"));
    ViewXML->setFrameShape(QFrame::Box);
    ViewXML->setAutoFillBackground(true);
    // Same rectangle as the grid, which it covers while a text is open.
    pon(ViewXML, 8, 144, 974, 444);
    ListXML = new QPlainTextEdit(ViewXML);
    ListXML->setObjectName(QStringLiteral("ListXML"));
    ListXML->setReadOnly(true);
    pon(ListXML, 6, 6, 962, 370);
    Command1
        = boton(QStringLiteral("Command1"), QStringLiteral("Cerrar"), ViewXML, 842, 382, 126, 56);
    ViewXML->hide();

    Frame3 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    pon(Frame3, 8, 596, 974, 96);
    btnReenviar = boton(
        QStringLiteral("btnReenviar"), QStringLiteral("Reenviar Factura"), Frame3, 10, 24, 180, 62);
    Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Firmar Ticket no Firmado"), Frame3,
        200, 24, 220, 62);
    lEstado = new QLabel(Frame3);
    lEstado->setObjectName(QStringLiteral("lEstado"));
    lEstado->setWordWrap(true);
    pon(lEstado, 432, 24, 400, 62);
    bCerrar = boton(QStringLiteral("bCerrar"), QStringLiteral("Salir"), Frame3, 844, 24, 120, 62);
    // Keys of the window's design that do nothing here.
    for (auto [b, nombre] : { std::pair { &bAlta, "bAlta" },
             std::pair { &bModificar, "bModificar" }, std::pair { &bEliminar, "bEliminar" },
             std::pair { &bCancelar, "bCancelar" }, std::pair { &bAceptar, "bAceptar" } }) {
        *b = new TouchButton(QString::fromLatin1(nombre), QString(), Frame3);
        (*b)->hide();
    }
    btnReenviar->setEnabled(false);

    // One socket serves both the signing service and the cash drawer connector;
    // Winsock1_DataArrival decides which of them gets the bytes.
    Winsock1 = new QTcpSocket(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
    conectorCashlogy = new charging::ConectorCashlogy(Winsock1, this);

    connect(VerDatos, &TouchButton::activated, this, &frmTicketBai::VerDatos_Click);
    connect(cDpto, &Label::clicked, this, &frmTicketBai::cDpto_Click);
    connect(cCodDpto, &Label::clicked, this, &frmTicketBai::cCodDpto_Click);
    connect(btnReenviar, &TouchButton::activated, this, &frmTicketBai::btnReenviar_Click);
    connect(Command2, &TouchButton::activated, this, &frmTicketBai::Command2_Click);
    connect(Command1, &TouchButton::activated, ViewXML, &QWidget::hide);
    connect(bCerrar, &TouchButton::activated, this, [this] {
        if (!m_esperando)
            accept();
    });
    connect(Data1, &RecordSet::rowMoved, this, &frmTicketBai::filaEnfocada);
    connect(Winsock1, &QTcpSocket::readyRead, this, &frmTicketBai::Winsock1_DataArrival);
}

void frmTicketBai::onLoad()
{
    const QDate ayer = Clock::today().addDays(-1);
    cFecha->setDate(ayer);
    cFechaFin->setDate(ayer);

    auto ajustes = data::LeeAjustesTicketBai();
    if (!ajustes.ok())
        qWarning("TicketBAI: %s", qPrintable(ajustes.error()));
    // The result wraps an optional: the read can succeed and find no settings. In that case, or
    // when it fails, the boxes stay empty and the window opens all the same. A missing hacienda
    // gives an empty text instead of a 0.
    if (ajustes.ok() && *ajustes) {
        const data::AjustesTicketBai &a = **ajustes;
        txtProducto->setText(a.nombreSoftware.value_or(QString()));
        txtLicencia->setText(a.licencia.value_or(QString()));
        txtVersion->setText(a.versionSoftware.value_or(QString()));
        txtEmpresa->setText(a.razon.value_or(QString()));
        txtFiscal->setText(a.nif.value_or(QString()));
        txtHacienda->setText(a.hacienda ? QString::number(*a.hacienda) : QString());
        // A long company name shows from its start.
        for (auto *t : { txtProducto, txtLicencia, txtVersion, txtEmpresa, txtFiscal, txtHacienda })
            t->setCursorPosition(0);
    }

    conectorCashlogy->programa
        = terminal::LeeIni(QStringLiteral("ProgramaConectorCashlogy"), QString());
    conectorCashlogy->alEstado = [this](const QString &t) { lEstado->setText(t); };
    // It opens on the period its pickers show, not on an empty grid.
    VerDatos_Click();
}

// The service tied to this window's socket, used for signing. The resend takes servicioVentas()
// instead, so the two do not go through this socket alike.
ServicioTicketBAI &frmTicketBai::servicio()
{
    return ServicioTicketBAI::deSocket(Winsock1);
}

QString frmTicketBai::estadoDe(int fila) const
{
    // Trimmed so that a state padded with blanks still equals "00" or "01" in the comparisons.
    return Data1->value(fila, QStringLiteral("ESTADO")).toString().trimmed();
}

// Allows a resend when the focused row has no state yet or has "01"; an accepted "00" keeps the
// key off. With no row, "-" matches neither case. The repaint is needed because the background
// hook colours the current row, and that has just changed.
void frmTicketBai::filaEnfocada()
{
    const int fila = Data1->currentRow();
    const QString e = fila < 0 ? QStringLiteral("-") : estadoDe(fila);
    btnReenviar->setEnabled(!m_esperando && (e.isEmpty() || e == u"01"));
    dxDBGrid->viewport()->update();
}

void frmTicketBai::ponOcupado(bool ocupado)
{
    // Set before the keys, because filaEnfocada reads it. When the wait ends the resend key is not
    // simply switched on: the state of the focused row decides. The grid is not in the list, so
    // the user can still move through it during an exchange.
    m_esperando = ocupado;
    for (QWidget *w : std::initializer_list<QWidget *> {
             Command2, VerDatos, bCerrar, cDpto, cCodDpto, cFecha, cFechaFin })
        w->setEnabled(!ocupado);
    if (ocupado)
        btnReenviar->setEnabled(false);
    else
        filaEnfocada();
}

void frmTicketBai::VerDatos_Click()
{
    QCoreApplication::processEvents();
    // The values follow the order of the question marks: start, end, department. With an empty
    // code two values go with two marks; with code 3 the extra condition is added and 3 is bound
    // third.
    QVariantList valores { cFecha->date(), cFechaFin->date() };
    const QString dpto = cCodDpto->caption().trimmed();
    if (!dpto.isEmpty())
        valores << dpto.toInt();
    Data1->setSource(
        kCampos + (dpto.isEmpty() ? QString() : QStringLiteral("AND DEPARTAMENTO = ? ")) + kOrden,
        valores);
    if (const Status st = Data1->refresh(); !st.ok())
        avisa(QStringLiteral("No se pudieron leer los documentos TicketBAI: ")
            + common::TextoFallo(st.error()));
    // Called directly so that the resend key is right even if the read failed or returned no rows.
    filaEnfocada();
}

void frmTicketBai::cDpto_Click()
{
    if (m_esperando)
        return;
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    picker->oControl = cCodDpto;
    // Just under the department caption.
    const QPoint en = lDpto->mapTo(this, QPoint());
    picker->move(x() + en.x() + twips(100), y() + en.y() + lDpto->height());
    Modal::run(*picker);
    Forms::unload<dialogs::frmDptos>();
}

void frmTicketBai::cCodDpto_Click()
{
    if (m_esperando)
        return;
    // A tap on the code removes the department filter. The grid keeps its rows until
    // VerDatos_Click runs the query again.
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
}

void frmTicketBai::dxDBGrid_ButtonClick(int fila, int columna)
{
    if (fila < 0 || fila >= Data1->rowCount())
        return;
    // The button in the description column opens the full answer, not the description; a column
    // without a button gives no field and nothing opens.
    const char *campo = columna == DBXML ? "XML_FIRMADO_TBAI"
        : columna == DBDescripcion       ? "RESPUESTA_TBAI"
                                         : nullptr;
    if (!campo)
        return;
    ListXML->setPlainText(Data1->value(fila, QString::fromLatin1(campo)).toString());
    ViewXML->show();
    ViewXML->raise();
}

void frmTicketBai::btnReenviar_Click()
{
    if (m_esperando || Data1->isEmpty())
        return;
    // Takes the selected rows or, if there are none, the focused one. The flag is kept because it
    // means more than a count: one selected row is still handled as a selection, with another
    // certificate index and other UPDATE statements.
    QList<int> filas = dxDBGrid->filasSeleccionadas();
    const bool seleccion = !filas.isEmpty();
    if (!seleccion) {
        if (Data1->currentRow() < 0)
            return;
        filas << Data1->currentRow();
    }
    auto ajustes = LeeAjustesTBAI();
    if (!ajustes.ok()) {
        avisa(ajustes.error());
        return;
    }
    if (!*ajustes) {
        avisa(QStringLiteral("No hay configuración de TicketBAI"));
        return;
    }
    const AjustesTBAI &a = **ajustes;
    ServicioTicketBAI &s = servicioVentas();
    s.configura(a.servidor, a.puerto, a.indiceCertificado, limitesTBAI());
    {
        // Limits the wait to the loop, so the window is free again before the list is read. The
        // row numbers stay valid meanwhile, since VerDatos is off and nothing here reloads the
        // grid.
        Espera espera(*this, s);
        for (int fila : filas) {
            Data1->moveTo(fila);
            // The first exchange without an answer ends the resend: each further one would
            // wait its bound too.
            if (!reenviaFila(s, a, fila, seleccion))
                break;
        }
    }
    VerDatos_Click();
}

// Sends one stored XML and saves the answer. It returns false to stop the loop: on a cancelled,
// busy or unanswered exchange, or if the answer could not be saved. A rejection that was saved
// returns true, and the next row is sent.
bool frmTicketBai::reenviaFila(
    ServicioTicketBAI &s, const AjustesTBAI &a, int fila, bool seleccionada)
{
    // Key and XML are taken by row number before the exchange, so moving the focus while it waits
    // cannot send the answer to another document.
    const QVariant dpto = Data1->value(fila, QStringLiteral("DEPARTAMENTO"));
    const QVariant serie = Data1->value(fila, QStringLiteral("SerieFactura"));
    const QVariant factura = Data1->value(fila, QStringLiteral("Factura"));
    const QString xml = Data1->value(fila, QStringLiteral("XML_FIRMADO_TBAI")).toString();
    const bool prueba = activo(terminal::Param.lTest);
    // The focused row goes out with "1"; selected rows use the terminal's certificate index.
    QString segundo = QStringLiteral("1");
    if (seleccionada) {
        segundo = terminal::cTBAIIndiceCertificado.trimmed();
        // Before the sales screen has loaded the settings, the settings row's own.
        if (segundo.isEmpty())
            segundo = a.indiceCertificado;
    }
    // At this point the hook is the one Espera installed. The test hook calls it first, so the
    // state label keeps working, and it is put back right after the send, before the outcome is
    // examined.
    const auto anterior = s.alEstado;
    if (prueba && seleccionada) {
        avisa(QStringLiteral("IP: ") + a.servidor + QStringLiteral(" Puerto: ") + a.puerto);
        s.alEstado = [anterior](const QString &t) {
            if (anterior)
                anterior(t);
            if (t == ServicioTicketBAI::kEsperandoHacienda)
                avisa(QStringLiteral("Conectado"));
        };
    }
    const RespuestaEnvio r = s.EnviaTicketBAI(xml, segundo);
    s.alEstado = anterior;
    switch (r.fin) {
    case FinEspera::Respondido:
        break;
    case FinEspera::Cancelado:
        return false;
    case FinEspera::Ocupado:
        avisa(kTextoServicioOcupado, kTituloComunicacion);
        return false;
    case FinEspera::SinConexion:
    case FinEspera::SinRespuesta:
        avisa(kTextoNoHayConexion, kTituloComunicacion);
        return false;
    }
    // The update below fixes the meaning of the positions: 0 is the state, 1 the reception, 2 the
    // description, 3 the validation code and 4 its description.
    const auto campos = LeeRespuestaTBAI(r.respuesta);
    const QString &estado = campos[0];
    if (prueba && seleccionada) {
        avisa(QStringLiteral("Respuesta OK"));
        avisa(QStringLiteral("Respuesta : ") + r.respuesta);
        avisa(QStringLiteral("Estado : ") + estado);
    }
    const QDate hoy = Clock::today();
    const QVariantList clave { dpto, serie, factura };
    Db &db = terminal::ConexionBD();
    // Adds the row's key after the statement's own values: an accepted answer binds four and then
    // three, seven in all.
    const auto ejecuta = [&](const QString &sql, const QVariantList &valores) {
        auto e = db.exec(sql + kDondeFila, valores + clave);
        return e.ok() ? Status() : Status::failureOf(e);
    };
    Status st;
    if (estado == u"00") {
        st = ejecuta(seleccionada ? kAceptadaSeleccionada : kAceptadaEnfocada,
            { estado, campos[2], r.respuesta, hoy });
    } else {
        // Both updates of a selected row, or neither.
        Transaction t(db);
        if (!t.active())
            st = Status::failure(t.error());
        // A reception date that cannot be read is stored as null, not as an invalid date.
        const QDate recibida = RecepcionTBAI(campos[1]).first;
        if (st.ok())
            st = ejecuta(kOtraRespuesta,
                { r.respuesta, estado, recibida.isValid() ? QVariant(recibida) : QVariant(),
                    campos[2], campos[3], campos[4] });
        if (st.ok() && seleccionada)
            st = ejecuta(kOtraSeleccionada, { estado, campos[2], r.respuesta, hoy });
        // The commit needs each earlier step to have gone well; st carries the first failure past
        // the remaining steps to the message below.
        if (st.ok())
            st = t.commit();
    }
    if (!st.ok()) {
        avisa(QStringLiteral("No se pudo guardar la respuesta de Hacienda: ")
            + common::TextoFallo(st.error()));
        return false;
    }
    return true;
}

void frmTicketBai::Command2_Click()
{
    if (m_esperando)
        return;
    const int fila = Data1->currentRow();
    if (fila < 0)
        return;
    const int dpto = Data1->value(fila, QStringLiteral("DEPARTAMENTO")).toInt();
    const QString serie = Data1->value(fila, QStringLiteral("SerieFactura")).toString();
    const int factura = Data1->value(fila, QStringLiteral("Factura")).toInt();
    ServicioTicketBAI &s = servicio();
    // Called on the spot so that Espera ends with the signing: the keys are back before any
    // message opens.
    auto r = [&] {
        Espera espera(*this, s);
        return RefirmaTicketBAI(terminal::ConexionBD(), s, dpto, serie, factura);
    }();
    // Drops the connection whatever the result was, so the next use of the socket starts
    // unconnected and without leftover bytes.
    Winsock1->abort();
    if (!r.ok()) {
        // A cancelled operation ends without a message. Other errors are shown, and the lack of
        // connection gets its own title.
        if (r.error() != u"OPERACION CANCELADA")
            avisa(r.error(), r.error() == kTextoNoHayConexion ? kTituloComunicacion : kTitulo);
        return;
    }
    if (activo(terminal::Param.lTest)) {
        avisa(QStringLiteral("Respondio: ") + r->huella);
        avisa(QStringLiteral("XMLSignatureValue: ") + r->firma);
        avisa(QStringLiteral("UrlQR: ") + r->urlQr);
        avisa(r->huella);
    }
}

void frmTicketBai::Winsock1_DataArrival()
{
    const QByteArray datos = Winsock1->readAll();
    // With the TicketBAI connection active the bytes go to the signing service and the drawer
    // connector gets nothing; otherwise they are the drawer's.
    if (terminal::Param.lActivadoConexionTicketBAI != 0) {
        ServicioTicketBAI &s = servicio();
        // Remembers whether the answer was already complete, so that the log line appears once,
        // for the block of data that completes it, even if TCP delivers the answer in several
        // pieces.
        const bool antes = s.RespuestaTBAIOK();
        s.RecibeRespuestaTBAI(datos);
        // The signing runs inside its transaction: test mode logs instead of asking.
        if (activo(terminal::Param.lTest) && !antes && s.RespuestaTBAIOK()
            && s.comando() == QLatin1String("SIGN"))
            qInfo("RespuestaTBAIOK: True");
        return;
    }
    qInfo("Conector del cajón: %s", datos.constData());
    if (activo(terminal::Param.lTest))
        common::MuestraAviso(
            QString::fromLatin1(datos), QStringLiteral("Winsock1"), QStringLiteral("Falso"));
    conectorCashlogy->llegada(datos);
}

void frmTicketBai::reject()
{
    // Not while a wait runs: the exchange would end with its window gone.
    if (!m_esperando)
        Form::reject();
}

void frmTicketBai::closeEvent(QCloseEvent *event)
{
    // Closing the window from its frame is refused under the same flag as reject and the exit key;
    // the user can close it once the wait is over.
    if (m_esperando) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void frmTicketBai::muestraModal(Form *frm)
{
    Forms::runOnce<frmTicketBai>(frm);
}

} // namespace kuz::maintenance
