/*
 * Asks for a range of dates and exports the sales of that range to files. Accept finds the export
 * folder, looks there for dates already exported, asks before repeating them, and only then runs
 * the export. Each step returns a result that is checked before the next one starts, and a failure
 * shows its own message and leaves the window open. The two text builders in the middle word the
 * question and the final notice from the lists those steps return.
 */
#include "closing/frmDatisa.h"

#include "closing/FechaNegocio.h"
#include "closing/exportaciones/ExportacionDatisa.h"
#include "common/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QStyle>

namespace kuz::closing {

using platform::Label;
using platform::TouchButton;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QString kTitulo = QStringLiteral("Generación Fichero Traspaso");

// Shared by both pickers, so they show dates in the same day-first form.
QDateEdit *selector(const QString &nombre, QWidget *padre)
{
    auto *d = new QDateEdit(padre);
    d->setObjectName(nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The button has no text, so its meaning rests on the standard icon of the application's style.
TouchButton *botonImagen(const char *nombre, QStyle::StandardPixmap imagen, QWidget *padre)
{
    auto *b = new TouchButton(QLatin1String(nombre), QString(), padre);
    b->setIcon(QApplication::style()->standardIcon(imagen));
    b->setIconSize(QSize(48, 48));
    b->setStyleSheet(QStringLiteral("background-color: white;"));
    return b;
}

} // namespace

frmDatisa::frmDatisa()
    : platform::Form(QStringLiteral("frmDatisa"))
{
    setWindowTitle(QStringLiteral("Exportar Ventas Datisa"));
    setSizeTwips(4560, 3060);

    auto *fechas = new QGroupBox(this);
    placeTwips(fechas, 120, 60, 4320, 1680);
    Label1 = new Label(QStringLiteral("Label1"), fechas);
    Label1->setCaption(QStringLiteral("Desde:"));
    placeTwips(Label1, 240, 180, 1800, 300);
    cFechaIni = selector(QStringLiteral("cFechaIni"), fechas);
    placeTwips(cFechaIni, 240, 480, 3840, 420);
    Label2 = new Label(QStringLiteral("Label2"), fechas);
    Label2->setCaption(QStringLiteral("Hasta:"));
    placeTwips(Label2, 240, 960, 1800, 300);
    cFechaFin = selector(QStringLiteral("cFechaFin"), fechas);
    placeTwips(cFechaFin, 240, 1200, 3840, 420);

    auto *acciones = new QGroupBox(QStringLiteral("Acciones"), this);
    placeTwips(acciones, 120, 1800, 4320, 1140);
    bAceptar = botonImagen("bAceptar", QStyle::SP_DialogApplyButton, acciones);
    placeTwips(bAceptar, 600, 300, 1320, 720);
    bCancelar = botonImagen("bCancelar", QStyle::SP_DialogCancelButton, acciones);
    placeTwips(bCancelar, 2400, 300, 1320, 720);
    connect(bAceptar, &TouchButton::activated, this, &frmDatisa::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmDatisa::bCancelar_Click);

    // The reporting date of this terminal's department is preferred. When none can be had, the
    // clock's date takes its place, so the pickers never receive an invalid date.
    QDate hoy = fechaNegocio(ReglaFecha::Informe, terminal::Param.nCodDpto);
    if (!hoy.isValid())
        hoy = platform::Clock::today();
    cFechaIni->setDate(hoy);
    cFechaFin->setDate(hoy);
    centreOnScreen();
}

namespace {

// The question before a run over dates whose files already hold their tickets.
QString preguntaRepetida(const QList<QDate> &fechas)
{
    // Caps how many dates are spelled out, to keep the question short. With seven dates the first
    // five are listed and " y 2 más" follows; with exactly five nothing is added.
    constexpr int kMostradas = 5;
    QStringList dias;
    for (int i = 0; i < fechas.size() && i < kMostradas; ++i)
        dias << fechas[i].toString(QStringLiteral("dd/MM/yyyy"));
    QString lista = dias.join(QStringLiteral(", "));
    if (fechas.size() > kMostradas)
        lista += QStringLiteral(" y %1 más").arg(fechas.size() - kMostradas);
    // The wording follows the number of dates, singular for one and plural otherwise. The caller
    // asks only when the list is not empty.
    return QStringLiteral("Ya se exportaron las ventas de %1 %2. Si continúa, se añadirán otra "
                          "vez a sus ficheros. ¿Desea exportarlas de nuevo?")
        .arg(fechas.size() == 1 ? QStringLiteral("la fecha") : QStringLiteral("las fechas"), lista);
}

// "Proceso Terminado." and where the files went.
QString terminado(const QStringList &ficheros)
{
    // One file is named with its full path. For several, the text gives the count, the folder of
    // the first file, and the first and last names, so it relies on the list being in order and in
    // one folder. An empty list leaves the plain sentence. The path and names go into a single arg
    // call, so a percent sign in a path is not taken for a placeholder.
    QString texto = QStringLiteral("Proceso Terminado.");
    if (ficheros.size() == 1)
        texto += QStringLiteral("\nFichero: %1").arg(QDir::toNativeSeparators(ficheros.front()));
    else if (ficheros.size() > 1)
        texto += QStringLiteral("\n%1 ficheros en %2, de %3 a %4")
                     .arg(ficheros.size())
                     .arg(QDir::toNativeSeparators(QFileInfo(ficheros.front()).absolutePath()),
                         QFileInfo(ficheros.front()).fileName(),
                         QFileInfo(ficheros.back()).fileName());
    return texto;
}

} // namespace

void frmDatisa::bAceptar_Click()
{
    const QDate desde = cFechaIni->date(), hasta = cFechaFin->date();
    // The folder is needed here to look for earlier exports; the export call further down takes
    // just the connection and the dates.
    auto carpeta = CarpetaExportacionDatisa();
    if (!carpeta.ok()) {
        common::MuestraAviso(carpeta.error(), kTitulo, kFalso);
        return;
    }
    auto hechas = FechasExportadasDatisa(terminal::ConexionBD(), desde, hasta, *carpeta);
    if (!hechas.ok()) {
        common::MuestraAviso(hechas.error(), kTitulo, kFalso);
        return;
    }
    // Repeating adds the same sales to the files a second time, so only the exact answer -1 goes
    // on and any other leaves everything as it was. With no earlier dates the question is skipped.
    if (!hechas->isEmpty() && common::PreguntaMensaje(preguntaRepetida(*hechas), 32, kTitulo) != -1)
        return;
    const auto hecho = ExportacionDatisa(terminal::ConexionBD(), desde, hasta);
    if (!hecho.ok()) {
        common::MuestraAviso(hecho.error(), kTitulo, kFalso);
        return;
    }
    // The window stays open after a successful run, so another range can be exported.
    common::MuestraAviso(terminado(*hecho), kTitulo, kFalso);
}

void frmDatisa::bCancelar_Click()
{
    reject();
}

void frmDatisa::muestraModal(QWidget *frm)
{
    platform::Forms::runOnce<frmDatisa>(frm);
}

} // namespace kuz::closing
