/*
 * Lets the user pick a picture from the sub-folders of a configured folder and hands it to the
 * caller through `oControl` and `oControl2`. Loading fills the combo and runs its first entry;
 * choosing a folder empties the list and queues that folder's readable files in `m_pendientes`. A
 * zero-interval timer then drains the queue in small batches, and `miniaturasLeidas` tells when it
 * is empty. A click on a thumbnail writes to the caller's controls at once, so accepting only
 * closes the window.
 */
#include "plans/frmImag.h"

#include "dialogs/DialogosNombre.h"
#include "dialogs/PaletaColores.h"
#include "platform/core/Paths.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>

namespace kuz::plans {

using namespace platform;

namespace {

constexpr int kAnchoMiniatura = 96;
constexpr int kAltoMiniatura = 72;
// Thumbnails read between two turns of the event loop.
constexpr int kMiniaturasPorVez = 4;
constexpr QDir::SortFlags kOrden = QDir::Name | QDir::IgnoreCase;

// The caller's picture box or picture button shows `imagen` (none when null).
void ponImagen(QWidget *control, const QImage &imagen)
{
    if (!control)
        return;
    const QPixmap dibujo = imagen.isNull() ? QPixmap() : QPixmap::fromImage(imagen);
    // A label takes the picture itself and a button takes it as its icon; a control of another
    // kind is left as it is.
    if (auto *etiqueta = qobject_cast<QLabel *>(control)) {
        if (dibujo.isNull())
            etiqueta->clear();
        else
            etiqueta->setPixmap(dibujo);
    } else if (auto *boton = qobject_cast<QAbstractButton *>(control)) {
        boton->setIcon(dibujo.isNull() ? QIcon() : QIcon(dibujo));
    }
}

void ponRuta(QWidget *control, const QString &ruta)
{
    if (control)
        dialogs::ponTag(control, ruta);
}

} // namespace

QStringList CarpetasImagenes(const QString &carpeta)
{
    // `QDir` takes an empty path as the current directory, so without this test the program's
    // working folder would be listed.
    if (carpeta.isEmpty())
        return {};
    return QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, kOrden);
}

QStringList ImagenesCarpeta(const QString &carpeta)
{
    QStringList rutas;
    if (carpeta.isEmpty())
        return rutas;
    const QDir dir(carpeta);
    for (const QString &nombre : dir.entryList(QDir::Files, kOrden)) {
        // Absolute paths are kept because each one is opened again later, by the thumbnail reader
        // and by the click.
        const QString ruta = dir.absoluteFilePath(nombre);
        if (QImageReader(ruta).canRead())
            rutas << ruta;
    }
    return rutas;
}

frmImag::frmImag()
    : Form(QStringLiteral("frmImag"))
{
    setWindowTitle(QStringLiteral("Listado de Imagenes Disponibles"));
    setSizeTwips(9720, 7560);

    Frame1 = new QGroupBox(QStringLiteral("Lista de Carpetas"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 120, 9480, 900);
    cmbAuto = new QComboBox(Frame1);
    cmbAuto->setObjectName(QStringLiteral("cmbAuto"));
    placeTwips(cmbAuto, 120, 330, 9240, 450);
    cmbAuto->installEventFilter(this);

    ListaImagenes = new QListWidget(this);
    ListaImagenes->setObjectName(QStringLiteral("ListaImagenes"));
    ListaImagenes->setViewMode(QListView::IconMode);
    ListaImagenes->setIconSize(QSize(kAnchoMiniatura, kAltoMiniatura));
    ListaImagenes->setGridSize(QSize(kAnchoMiniatura + 16, kAltoMiniatura + 16));
    ListaImagenes->setResizeMode(QListView::Adjust);
    ListaImagenes->setMovement(QListView::Static);
    ListaImagenes->setUniformItemSizes(true);
    placeTwips(ListaImagenes, 120, 1140, 9480, 5160);

    auto tecla = [this](const QString &nombre, const QString &texto, int left, int width) {
        auto *b = new TouchButton(nombre, texto, this);
        placeTwips(b, left, 6420, width, 900);
        return b;
    };
    bBaja = tecla(QStringLiteral("bBaja"), QStringLiteral("Borrar Imagen Actual"), 120, 3000);
    bAceptar = tecla(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 5280, 2100);
    bCerrar = tecla(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 7500, 2100);

    m_lector = new QTimer(this);
    // With interval 0 the timer fires each time the event loop has dealt with its waiting events.
    // It is started by `cmbAuto_Click`, not here.
    m_lector->setInterval(0);
    connect(m_lector, &QTimer::timeout, this, &frmImag::leeMiniaturas);

    connect(cmbAuto, &QComboBox::activated, this, [this] { cmbAuto_Click(); });
    connect(ListaImagenes, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { ListaImagenes_Click(item); });
    connect(bBaja, &TouchButton::activated, this, [this] { bBaja_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
}

QString frmImag::carpetaImagenes()
{
    auto valor = terminal::LeeParametro(QStringLiteral("lRutaImagenes"), terminal::cIDKuz);
    // An unreadable parameter is a folder that cannot be listed: empty lists, no message.
    if (!valor.ok() || valor->isEmpty() || *valor == QLatin1String("0"))
        return {};
    return Paths::map(*valor);
}

void frmImag::onLoad()
{
    m_carpeta = carpetaImagenes();
    cmbAuto->clear();
    cmbAuto->addItems(CarpetasImagenes(m_carpeta));
    if (cmbAuto->count() > 0) {
        cmbAuto->setCurrentIndex(0);
        // `activated` is emitted for the user's choice and not for `setCurrentIndex`, so the first
        // folder has to be read by a direct call.
        cmbAuto_Click();
    }
}

bool frmImag::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that arrives before the window is visible does not open the list. The event still goes
    // on to the base class.
    if (watched == cmbAuto && event->type() == QEvent::FocusIn && isVisible())
        cmbAuto->showPopup();
    return Form::eventFilter(watched, event);
}

void frmImag::cmbAuto_Click()
{
    m_lector->stop();
    // What is left of the previous folder's queue goes together with its list; otherwise its
    // remaining thumbnails would be added among the new folder's.
    m_pendientes.clear();
    ListaImagenes->clear();
    ImageList1.clear();
    if (cmbAuto->currentIndex() < 0 || m_carpeta.isEmpty())
        return;
    const QString carpeta = QDir(m_carpeta).filePath(cmbAuto->currentText());
    m_pendientes = ImagenesCarpeta(carpeta);
    if (m_pendientes.isEmpty()) {
        // The timer is not started for a folder without pictures, so the end of the reading is
        // announced from here.
        emit miniaturasLeidas();
        return;
    }
    m_lector->start();
}

void frmImag::leeMiniaturas()
{
    // Ten files take three turns, of 4, 4 and 2; the third leaves the queue empty, stops the timer
    // and emits the signal. A file that cannot be read still counts as one of its turn's four.
    for (int n = 0; n < kMiniaturasPorVez && !m_pendientes.isEmpty(); ++n) {
        const QString ruta = m_pendientes.takeFirst();
        QImageReader lector(ruta);
        lector.setAutoTransform(true);
        const QSize propio = lector.size();
        // Decoded at the thumbnail's size where the format allows it (JPEG does): a photograph
        // is never read whole.
        if (propio.isValid())
            lector.setScaledSize(
                propio.scaled(kAnchoMiniatura, kAltoMiniatura, Qt::KeepAspectRatio));
        const QImage imagen = lector.read();
        if (imagen.isNull())
            continue;
        // The second scaling serves formats that gave no size and were read whole, and pictures
        // turned by their orientation mark. A 4000 x 3000 photograph stored sideways is decoded at
        // 96 x 72, turned to 72 x 96, and fitted here to 54 x 72.
        const QPixmap miniatura = QPixmap::fromImage(imagen.scaled(
            kAnchoMiniatura, kAltoMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ImageList1.insert(QFileInfo(ruta).fileName(), miniatura);
        // Passing the list as parent appends the item and makes the list its owner, so `clear`
        // deletes it.
        auto *item = new QListWidgetItem(QIcon(miniatura), QString(), ListaImagenes);
        item->setData(Qt::UserRole, ruta);
        item->setToolTip(QFileInfo(ruta).fileName());
    }
    if (m_pendientes.isEmpty()) {
        m_lector->stop();
        emit miniaturasLeidas();
    }
}

void frmImag::ListaImagenes_Click(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString ruta = item->data(Qt::UserRole).toString();
    // The list holds only thumbnails, so the picture is read again from its file at full size.
    const QImage imagen(ruta);
    // Gone or spoilt since it was listed: the caller keeps what it had.
    if (imagen.isNull())
        return;
    ponImagen(oControl, imagen);
    ponRuta(oControl2, ruta);
}

void frmImag::bBaja_Click()
{
    // The null image empties the caller's picture and the empty path its tag. No file is touched,
    // and the window stays open for another choice.
    ponImagen(oControl, QImage());
    ponRuta(oControl2, QString());
}

void frmImag::bAceptar_Click()
{
    accept();
}

void frmImag::bCerrar_Click()
{
    ponRuta(oControl2, QString());
    reject();
}

void registraSelectorImagenes()
{
    dialogs::RegistraDialogo(QStringLiteral("frmImag"), [] { return std::make_unique<frmImag>(); });
}

} // namespace kuz::plans
