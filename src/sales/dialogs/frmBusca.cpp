/*
 * Shows the product catalogue in a grid, narrows it while the user types and, on Aceptar, acts on
 * the current row for the window that opened it. empieza loads the catalogue into m_catalogo,
 * filtra passes the matching rows to Data1, and aceptar works from Data1's current row. Hiding the
 * window sets m_cerrada, which makes the next activation start afresh. posicionaLlamador serves
 * the catalogue windows first; a booking is tried only when it declines.
 */
#include "sales/dialogs/frmBusca.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "dialogs/PosicionaProducto.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "terminal/Globals.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Buscar");

void aviso(const QString &mensaje)
{
    common::MuestraAviso(mensaje, kTitulo, QStringLiteral("Falso"));
}

} // namespace

frmBusca::frmBusca()
    : Form(QStringLiteral("frmBusca"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(11400, 7800);

    lBusca = new Label(QStringLiteral("lBusca"), this);
    lBusca->setCaption(QStringLiteral("Buscar..."));
    placeTwips(lBusca, 120, 180, 1200, 360);
    cBusca = new TextField(QStringLiteral("cBusca"), this);
    placeTwips(cBusca, 1380, 120, 4680, 480);
    cBusca->installEventFilter(this);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("ABC"), this);
    placeTwips(bAlfa, 6180, 60, 1080, 600);
    Label1 = new QLabel(QStringLiteral("Buscar código interno:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label1, 7320, 180, 2160, 360);
    cBuscaCodInterno = new TextField(QStringLiteral("cBuscaCodInterno"), this);
    placeTwips(cBuscaCodInterno, 9540, 120, 1740, 480);

    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, this);
    placeTwips(dxDBGrid2, 120, 780, 11160, 5880);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    dxDBGrid2->addColumn(
        QStringLiteral("Código"), QStringLiteral("IdProducto"), twips(900), derecha);
    dxDBGrid2->addColumn(
        QStringLiteral("Familia"), QStringLiteral("IdCategoria"), twips(900), derecha);
    dxDBGrid2->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(4200));
    for (const char *precio : { "Precio", "Precio1", "Precio2", "Precio3" }) {
        const int c = dxDBGrid2->addColumn(
            QLatin1String(precio), QLatin1String(precio), twips(1200), derecha);
        dxDBGrid2->setColumnFormatter(c, platform::celdaImporte);
    }

    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar2, 7260, 6780, 1920, 840);
    bCancelar2 = new TouchButton(QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar2, 9360, 6780, 1920, 840);

    connect(lBusca, &Label::clicked, this, &frmBusca::abreTeclado);
    connect(bAlfa, &TouchButton::activated, this, &frmBusca::abreTeclado);
    // Each box filters by its own field and the two are not combined: after "pan" here, typing
    // "84" in the code box lists the barcode matches of "84", whatever their description.
    connect(cBusca, &QLineEdit::textChanged, this,
        [this](const QString &t) { filtra(data::CatalogoBusqueda::Campo::Descripcion, t); });
    connect(cBuscaCodInterno, &QLineEdit::textChanged, this,
        [this](const QString &t) { filtra(data::CatalogoBusqueda::Campo::CodigoBarras, t); });
    connect(bAceptar2, &TouchButton::activated, this, &frmBusca::aceptar);
    connect(bCancelar2, &TouchButton::activated, this, &frmBusca::reject);
}

void frmBusca::onLoad()
{
    empieza();
}

void frmBusca::empieza()
{
    // Clearing a filled box fires textChanged and so calls filtra, which returns on empty text;
    // the old catalogue is not filtered again before the new one is read.
    cBusca->clear();
    cBuscaCodInterno->clear();
    // The catalogue is read once; each keystroke then filters it without a statement.
    const Status s = m_catalogo.carga(terminal::ConexionBD());
    if (!s.ok())
        aviso(QStringLiteral("No se pudo leer la lista de artículos: ")
            + common::TextoFallo(s.error()));
    Data1->setRows(m_catalogo.filtra(data::CatalogoBusqueda::Campo::Descripcion, {}, kMaxFilas));
}

void frmBusca::onActivate()
{
    // On the first opening the flag is still false, since onLoad has already filled the list. It
    // is also false when the touch keyboard closes over a search still showing, so the typed text
    // survives.
    if (m_cerrada) {
        m_cerrada = false;
        empieza();
    }
    // The barcode timer would pull the focus back to the screen's barcode field.
    if (Forms::loaded<fKUZ>())
        Forms::get<fKUZ>()->Timer2->setEnabled(false);
}

void frmBusca::hideEvent(QHideEvent *event)
{
    m_cerrada = true;
    Form::hideEvent(event);
}

bool frmBusca::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so the box does not handle it itself. The filter sits on cBusca
    // alone; the code box takes presses as usual.
    if (watched == cBusca && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmBusca::abreTeclado()
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cBusca;
    Modal::run(*teclado);
}

// Typing "pan" and deleting it again filters by "p", "pa", "pan", "pa" and "p"; the last step to
// an empty box changes nothing, so the matches for "p" stay listed.
void frmBusca::filtra(data::CatalogoBusqueda::Campo campo, const QString &texto)
{
    // An emptied box leaves the list as it stands.
    if (texto.isEmpty())
        return;
    Data1->setRows(m_catalogo.filtra(campo, texto, kMaxFilas));
}

// The answer says whether the caller is a catalogue window, not whether its list moved: it is true
// even with no current row. aceptar relies on this to skip the booking. A null frm gives an empty
// name and so false.
bool frmBusca::posicionaLlamador()
{
    const QString nombre = frm ? frm->objectName() : QString();
    bool aplica;
    if (nombre == QLatin1String("frmProd"))
        aplica = true;
    else if (nombre == QLatin1String("frmCfgPa"))
        aplica = !cBusca->text().isEmpty() || !cBuscaCodInterno->text().isEmpty();
    else if (nombre == QLatin1String("frmCombos"))
        aplica = !cBusca->text().isEmpty(); // a find by code alone is not theirs
    else
        return false;
    // The name alone does not prove the interface: a caller without it gives null here and its
    // list is not moved.
    auto *lista = dynamic_cast<dialogs::PosicionaProducto *>(frm.data());
    if (aplica && lista && Data1->currentRow() >= 0)
        lista->posicionaProducto(Data1->value(QStringLiteral("IdCategoria")).toInt(),
            Data1->value(QStringLiteral("IdProducto")).toInt());
    return true;
}

void frmBusca::aceptar()
{
    fKUZ *v
        = frm && frm->objectName() == QLatin1String("fKUZ") ? qobject_cast<fKUZ *>(frm) : nullptr;
    // posicionaLlamador must stay first in this test, as it moves the caller's list while being
    // evaluated. Without a sales screen or a current row, the search just closes.
    if (!posicionaLlamador() && v && Data1->currentRow() >= 0) {
        switch (reservaProducto(*v)) {
        case Reserva::Precio:
        case Reserva::Rechazada:
            return; // the user may choose again or cancel
        // A missing table or waiter is told here and the search then closes, unlike Precio and
        // Rechazada, which keep it open.
        case Reserva::SinMesa:
            aviso(QStringLiteral("No hay ninguna mesa abierta: abra una mesa antes de buscar el "
                                 "artículo."));
            break;
        case Reserva::SinCamarero:
            aviso(QStringLiteral("Debes seleccionar un Camarero antes de añadir el artículo."));
            break;
        case Reserva::Hecha:
        case Reserva::SinProducto:
            break;
        }
    }
    accept();
}

} // namespace kuz::sales
