/*
 * Makes the user choose a customer origin and a sales segment, and writes the IDs of both rows
 * into the caller's controls. Each showing arms one reading of the lists, done on the first
 * activation; a failed read or an empty table ends the dialog as rejected with the targets
 * untouched. Two editable lists drive read-only code fields through signal connections, and
 * Aceptar copies those fields, not the list texts. Escape and an ordinary window close are
 * refused, so the ways out are accept and the done calls made while loading.
 */
#include "sales/dialogs/frmSegmento.h"

#include "data/lookups/Departamentos.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Introduce el segmento de Venta");

// A list and its code field: the code is the ID of the item picked, or of the first item whose
// text is typed exactly; any other text leaves it alone. Items carry their row's ID, so a
// description two departments share still gives the row that was offered.
void enlazaCodigo(QComboBox *lista, QLineEdit *codigo)
{
    QObject::connect(lista, &QComboBox::currentIndexChanged, codigo, [lista, codigo](int i) {
        // Index -1, sent when a list is emptied or deselected, leaves the code as it was. That is
        // why leeListas sets the codes back to "0" itself.
        if (i >= 0)
            codigo->setText(QString::number(lista->itemData(i).toLongLong()));
    });
    QObject::connect(
        lista, &QComboBox::editTextChanged, codigo, [lista, codigo](const QString &texto) {
            const QString t = texto.trimmed();
            int i = lista->currentIndex();
            // The current item is tried before the search, because findText returns the first
            // match. With two rows "Bar", IDs 4 and 9, and the second one picked, retyping "Bar"
            // keeps 9, where the search alone would give 4.
            if (i < 0 || lista->itemText(i) != t)
                i = lista->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                codigo->setText(QString::number(lista->itemData(i).toLongLong()));
        });
}

QComboBox *lista(const QString &nombre, QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    // The typed text is matched as typed: no completion rewrites it, Enter adds nothing.
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(12);
    return c;
}

TextField *codigo(const QString &nombre, QWidget *padre)
{
    auto *t = new TextField(nombre, padre);
    // The field shows a code that the linked list sets; the user can neither type in it nor give
    // it the focus.
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    t->setText(QStringLiteral("0"));
    return t;
}

} // namespace

frmSegmento::frmSegmento()
    : Form(QStringLiteral("frmSegmento"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeTwips(7200, 4500);

    Frame1 = new QGroupBox(QStringLiteral("Información Cliente"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 60, 6960, 3060);
    Frame2 = new QGroupBox(QStringLiteral("Origen Cliente"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 180, 300, 6600, 1260);
    Frame3 = new QGroupBox(QStringLiteral("Segmento Cliente"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placeTwips(Frame3, 180, 1680, 6600, 1260);

    CmbOrigen = lista(QStringLiteral("CmbOrigen"), Frame2);
    placeTwips(CmbOrigen, 180, 420, 4980, 600);
    txtCodOrigen = codigo(QStringLiteral("txtCodOrigen"), Frame2);
    placeTwips(txtCodOrigen, 5340, 420, 1080, 600);
    CmbSegmentos = lista(QStringLiteral("CmbSegmentos"), Frame3);
    placeTwips(CmbSegmentos, 180, 420, 4980, 600);
    txtCodSegmento = codigo(QStringLiteral("txtCodSegmento"), Frame3);
    placeTwips(txtCodSegmento, 5340, 420, 1080, 600);
    enlazaCodigo(CmbOrigen, txtCodOrigen);
    enlazaCodigo(CmbSegmentos, txtCodSegmento);
    for (QComboBox *c : { CmbOrigen, CmbSegmentos })
        c->installEventFilter(this);

    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Aceptar"), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Command1->setIconSize(QSize(twips(480), twips(480)));
    Command1->setFocusPolicy(Qt::NoFocus);
    placeTwips(Command1, 4920, 3300, 2160, 960);
    connect(Command1, &TouchButton::activated, this, &frmSegmento::Command1_Click);
}

void frmSegmento::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Armed on each showing, so an instance that is shown again reads its lists afresh.
    m_porAbrir = true;
}

void frmSegmento::onActivate()
{
    // Activation comes back each time a notice closes: the lists are read once per opening.
    if (!m_porAbrir)
        return;
    // Cleared before the reading starts: a notice raised by leeListas activates this window again
    // when it closes, and the lists would otherwise be read again from inside the first reading.
    m_porAbrir = false;
    centreOnScreen();
    leeListas();
}

bool frmSegmento::leeListas()
{
    CmbOrigen->clear();
    CmbSegmentos->clear();
    txtCodOrigen->setText(QStringLiteral("0"));
    txtCodSegmento->setText(QStringLiteral("0"));

    Db &db = terminal::ConexionBD();
    // "Orden IS NULL" is 0 or 1, so rows without an order go last: orders 2, Null and 1 are listed
    // as 1, 2, Null. The ID settles ties and keeps the sequence stable.
    const auto origenes = db.query(QStringLiteral(
        "SELECT ID, DESC_ORIGEN FROM Tipos_Origen ORDER BY Orden IS NULL, Orden, ID"));
    if (common::AvisaLecturaFallida(origenes, "los orígenes de venta", kTitulo)) {
        // done ends the dialog directly; a plain close would be turned down by closeEvent.
        done(QDialog::Rejected);
        return false;
    }
    if (origenes->isEmpty()) {
        cierraSinEscribir(QStringLiteral("No existen registro en la tabla de Autorizados..."));
        return false;
    }
    for (const QSqlRecord &r : *origenes)
        CmbOrigen->addItem(r.value(1).toString().trimmed(), r.value(0).toLongLong());
    // The origin starts on its first row, and the link fills in that row's ID, so the user may
    // accept it without touching the list.
    CmbOrigen->setCurrentIndex(0);

    const fKUZ *v = pantallaVentas(frm);
    // Without a sales screen, or with a caption that is not a number, the department is 0.
    const int dpto = v ? v->cCodDpto->caption().trimmed().toInt() : 0;
    const auto delDpto = data::CogeConceptoSegmentoDpto(dpto);
    if (common::AvisaLecturaFallida(delDpto, "el departamento", kTitulo)) {
        done(QDialog::Rejected);
        return false;
    }
    // The department's setting decides between its own segments and the segments of all
    // departments; the order is the same in both cases.
    const auto segmentos = *delDpto
        ? db.query(QStringLiteral("SELECT ID, DESC_SEGMENTO FROM Tipos_Segmento "
                                  "WHERE DEPARTAMENTO = ? ORDER BY Orden IS NULL, Orden, ID"),
            { dpto })
        : db.query(QStringLiteral("SELECT ID, DESC_SEGMENTO FROM Tipos_Segmento "
                                  "ORDER BY Orden IS NULL, Orden, ID"));
    if (common::AvisaLecturaFallida(segmentos, "los segmentos de venta", kTitulo)) {
        done(QDialog::Rejected);
        return false;
    }
    if (segmentos->isEmpty()) {
        cierraSinEscribir(QStringLiteral("No existen registro en la tabla de Autorizados..."));
        return false;
    }
    for (const QSqlRecord &r : *segmentos)
        CmbSegmentos->addItem(r.value(1).toString().trimmed(), r.value(0).toLongLong());
    // Adding the first item to an empty combo box selects it, and the link then writes its ID. The
    // order here matters: dropping the selection clears the edit text, so the marker is put in
    // after it, and the code goes back to 0 last. The user is thus made to choose a segment.
    CmbSegmentos->setCurrentIndex(-1);
    CmbSegmentos->setEditText(kSinAsignar);
    txtCodSegmento->setText(QStringLiteral("0"));
    return true;
}

void frmSegmento::cierraSinEscribir(const QString &mensaje)
{
    Modal::msgBox(mensaje, QStringLiteral("Error"), QMessageBox::Critical);
    done(QDialog::Rejected);
}

void frmSegmento::Command1_Click()
{
    // The test looks at the visible text, not at the code. The segment list opens with this
    // marker, so accepting straight away is refused and neither target is written.
    if (CmbSegmentos->currentText() == kSinAsignar || CmbOrigen->currentText() == kSinAsignar) {
        Modal::msgBox(QStringLiteral("Debes seleccionar un Origen y un Segmento de Venta"),
            QStringLiteral("Error faltan datos"), QMessageBox::Critical);
        return;
    }
    // Both targets are filled before accept, so the caller finds the pair complete when the dialog
    // ends.
    setControlValue(oControl, txtCodOrigen->text());
    setControlValue(oControl1, txtCodSegmento->text());
    accept();
}

bool frmSegmento::eventFilter(QObject *objeto, QEvent *evento)
{
    // A touch on a list opens its drop-down at once. Focus that comes back from the drop-down
    // itself or with the window (after a notice) opens nothing.
    if (evento->type() == QEvent::FocusIn) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Mouse, touch and Tab focus pass this test, while focus set from code with the default
        // reason does not.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason
            && razon != Qt::OtherFocusReason) {
            if (auto *c = qobject_cast<QComboBox *>(objeto))
                QMetaObject::invokeMethod(c, &QComboBox::showPopup, Qt::QueuedConnection);
        }
    }
    return Form::eventFilter(objeto, evento);
}

void frmSegmento::keyPressEvent(QKeyEvent *event)
{
    // No way out but an accepted choice.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would treat Escape as a rejection; accepting the event here stops it before the
        // base class sees it.
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void frmSegmento::closeEvent(QCloseEvent *event)
{
    // This refuses closes that come from the window system, such as Alt+F4.
    event->ignore();
}

} // namespace kuz::sales
