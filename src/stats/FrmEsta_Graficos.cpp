// The statistics window's sales charts: daily by weekday over the period, yearly by month, the
// department they chart, the 2D/3D switch and the print of the yearly chart.
#include "stats/FrmEsta.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace kuz::stats {

using namespace platform;

namespace {

// The window title that aviso puts on the notices raised from the charts.
const QString kTitulo = QStringLiteral("Gráficas de Ventas");

void aviso(const QString &texto)
{
    common::MuestraAviso(texto, kTitulo, QStringLiteral("Falso"));
}

} // namespace

// Builds the chart frame and leaves it hidden until muestraGrafico. The widgets hang from
// frmVentas or a frame inside it, so Qt deletes them with the window. The chart handlers use these
// pointers without a null check, so this has to run before one of them can be called.
void FrmEsta::construyeGraficos()
{
    frmVentas = new QFrame(this);
    frmVentas->setObjectName(QStringLiteral("frmVentas"));
    frmVentas->setFrameShape(QFrame::StyledPanel);
    placeTwips(frmVentas, 120, 420, 10260, 6960);
    QWidget *p = frmVentas;

    Label2 = new QLabel(QStringLiteral("Gráfica Ventas Anual"), p);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont negrita = Label2->font();
    negrita.setBold(true);
    Label2->setFont(negrita);
    placeTwips(Label2, 120, 90, 7200, 330);

    FrVentas = new QFrame(p);
    FrVentas->setObjectName(QStringLiteral("FrVentas"));
    placeTwips(FrVentas, 120, 450, 7380, 6360);
    MSDiario = new VistaGrafico(QStringLiteral("MSDiario"), FrVentas);
    MSChart1 = new VistaGrafico(QStringLiteral("MSChart1"), FrVentas);
    MSComparativa = new VistaGrafico(QStringLiteral("MSComparativa"), FrVentas);
    // The three views share one rectangle inside FrVentas, so at most one may be visible at a
    // time; muestraGrafico keeps to that.
    for (VistaGrafico *g : { MSDiario, MSChart1, MSComparativa }) {
        placeTwips(g, 0, 0, 7380, 6360);
        g->hide();
    }
    // Laid out as in the window, before any figure.
    GraficoFilas filas;
    // The same filas serves both charts because preparing it replaces the title and clears the
    // rows: seven weekdays go to MSDiario, then twelve months to MSChart1. The name is empty since
    // no department has been looked up yet.
    PreparaGraficoDiario(filas, QString());
    MSDiario->pinta(filas);
    PreparaGraficoAnual(filas, QString());
    MSChart1->pinta(filas);

    // The department, the lists and the view switches on the right.
    fDpto = new QFrame(p);
    fDpto->setObjectName(QStringLiteral("fDpto"));
    fDpto->setFrameShape(QFrame::StyledPanel);
    placeTwips(fDpto, 7620, 450, 2520, 1560);
    lDpto = new Label(QStringLiteral("lDpto"), fDpto);
    lDpto->setCaption(QStringLiteral("Departamento"));
    placeTwips(lDpto, 90, 60, 2340, 300);
    cCodDpto = new TextField(QStringLiteral("cCodDpto"), fDpto);
    placeTwips(cCodDpto, 90, 390, 1500, 435);
    bDpto = new TouchButton(QStringLiteral("bDpto"), QStringLiteral("..."), fDpto);
    placeTwips(bDpto, 1680, 390, 750, 435);
    cDpto = new TextField(QStringLiteral("cDpto"), fDpto);
    cDpto->setReadOnly(true);
    placeTwips(cDpto, 90, 960, 2340, 435);

    auto *mes = new QLabel(QStringLiteral("Mes:"), p);
    placeTwips(mes, 7620, 2130, 720, 435);
    Combo1 = new QComboBox(p);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({ QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
        QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"),
        QStringLiteral("Julio"), QStringLiteral("Agosto"), QStringLiteral("Septiembre"),
        QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre") });
    placeTwips(Combo1, 8340, 2130, 1800, 435);
    auto *anio = new QLabel(QStringLiteral("Año:"), p);
    placeTwips(anio, 7620, 2670, 720, 435);
    Años = new QComboBox(p);
    Años->setObjectName(QStringLiteral("Años"));
    // A fixed run of eleven years; dptoGraficos appends the current one when it falls outside.
    for (int a = 2005; a <= 2015; ++a)
        Años->addItem(QString::number(a));
    placeTwips(Años, 8340, 2670, 1800, 435);

    auto *vistas = new QGroupBox(QStringLiteral("Vistas"), p);
    vistas->setObjectName(QStringLiteral("FrameVistas"));
    placeTwips(vistas, 7620, 3210, 2520, 1140);
    Check5 = new QCheckBox(QStringLiteral("Vista 2D"), vistas);
    Check5->setObjectName(QStringLiteral("Check5"));
    placeTwips(Check5, 120, 300, 2280, 360);
    Check4 = new QCheckBox(QStringLiteral("Vista 3D"), vistas);
    Check4->setObjectName(QStringLiteral("Check4"));
    placeTwips(Check4, 120, 690, 2280, 360);

    bBuscar = new TouchButton(QStringLiteral("bBuscar"), QStringLiteral("Actualizar"), p);
    placeTwips(bBuscar, 7620, 4470, 2520, 690);
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Imprimir Gráfica"), p);
    placeTwips(Command1, 7620, 5250, 2520, 690);
    Command8 = new TouchButton(QStringLiteral("Command8"), QStringLiteral("Volver"), p);
    placeTwips(Command8, 7620, 6030, 2520, 780);
    frmVentas->hide();

    connect(bBuscar, &TouchButton::activated, this, [this] { bBuscar_Click(); });
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    // clicked reports presses by the user only, so a setChecked from code would not switch the
    // view or raise the notice.
    connect(Check4, &QCheckBox::clicked, this, [this] { Check4_Click(); });
    connect(Check5, &QCheckBox::clicked, this, [this] { Check5_Click(); });
    connect(Command1, &TouchButton::activated, this, [this] { Command1_Click(); });
    connect(Command8, &TouchButton::activated, this, [this] { Command8_Click(); });
}

// Swaps the selection frame for the chart frame with just one view visible. Handlers call it
// before they query, so the frame is already in place when a notice about the department or the
// figures appears. Command8_Click is the way back.
void FrmEsta::muestraGrafico(VistaGrafico *grafico)
{
    for (VistaGrafico *g : { MSDiario, MSChart1, MSComparativa })
        g->setVisible(g == grafico);
    frmVentas->show();
    frmDatos->hide();
}

// Brings the department boxes and the year list up to date, then parses the code. With
// `delTerminal` the terminal's code overwrites whatever was typed; without it the typed code
// stands. The name is written to cDpto as a side effect, and the callers build their chart titles
// from it.
std::optional<int> FrmEsta::dptoGraficos(bool delTerminal)
{
    if (delTerminal)
        cCodDpto->setText(QString::number(terminal::Param.nCodDpto));
    // No department: an empty name, and the title ends after "Dpto: ".
    cDpto->setText(data::LeeDepartamento(cCodDpto->text()).valueOr(QString()));
    const QString anio = QString::number(Clock::today().year());
    // The year is added only when absent, so repeated calls leave no duplicates. It has to be in
    // the list before setCurrentText, which on a non-editable combo selects only an existing
    // entry.
    if (Años->findText(anio) < 0)
        Años->addItem(anio);
    Años->setCurrentText(anio);
    bool ok = false;
    // Surrounding blanks are accepted but the rest must be a whole number: " 12 " gives 12, while
    // "12a" and an empty box give the notice and no value.
    const int codigo = cCodDpto->text().trimmed().toInt(&ok);
    if (!ok) {
        aviso(QStringLiteral("El departamento «%1» no es un número").arg(cCodDpto->text()));
        return std::nullopt;
    }
    return codigo;
}

// Takes the title's department name from cDpto, not from `dpto`, so dptoGraficos must have run
// first for the two to agree.
void FrmEsta::CargaGraficoDiario(int dpto, const QDate &inicio, const QDate &fin)
{
    auto ventas = spCalculaVentasDiario(terminal::ConexionBD(), dpto, inicio, fin);
    GraficoFilas filas;
    PreparaGraficoDiario(filas, cDpto->text());
    // A failed query still reaches pinta with the prepared rows at "0", so the figures of an
    // earlier department do not stay on view under the notice.
    if (!ventas.ok())
        aviso(common::TextoFallo(ventas.error()));
    else
        LlenaGraficoDiario(filas, *ventas);
    MSDiario->pinta(filas);
}

// The menu's way in: it returns to the terminal's department even if another code was typed
// before. Without a valid code nothing is drawn and the view keeps its last contents.
void FrmEsta::GraficoVentasDiario_Click()
{
    muestraGrafico(MSDiario);
    if (const auto dpto = dptoGraficos(true))
        CargaGraficoDiario(*dpto, cFecIni->date(), cFecFin->date());
}

// Differs from GraficoVentasDiario_Click only in keeping the code that stands in cCodDpto, so a
// chosen department survives the refresh.
void FrmEsta::bBuscar_Click()
{
    muestraGrafico(MSDiario);
    if (const auto dpto = dptoGraficos(false))
        CargaGraficoDiario(*dpto, cFecIni->date(), cFecFin->date());
}

// Charts the whole of the clock's year; the two dates of the selection play no part here.
void FrmEsta::GraficoVentasAnual_Click()
{
    muestraGrafico(MSChart1);
    const auto dpto = dptoGraficos(true);
    if (!dpto)
        return;
    auto ventas = spCalculaVentasMensual(terminal::ConexionBD(), *dpto);
    GraficoFilas filas;
    PreparaGraficoAnual(filas, cDpto->text());
    if (!ventas.ok())
        aviso(common::TextoFallo(ventas.error()));
    else
        LlenaGraficoAnual(filas, *ventas);
    MSChart1->pinta(filas);
}

void FrmEsta::GraficoCompartivoVentas_Click()
{
    muestraGrafico(MSComparativa);
}

// Opens the department picker on cCodDpto. Nothing is redrawn when it closes: a new code reaches
// the name and the chart at the next bBuscar_Click.
void FrmEsta::bDpto_Click()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    picker->oControl = cCodDpto;
    // Under the "Departamento" label, 100 twips in.
    const QPoint bajo = lDpto->mapTo(this, QPoint(0, lDpto->height()));
    // mapTo gives pixels relative to this window, while moveTwips works in twips, so the offset is
    // converted before it is added to the window's own position.
    picker->moveTwips(leftTwips() + bajo.x() * Form::kTwipsPerPixel + 100,
        topTwips() + bajo.y() * Form::kTwipsPerPixel);
    Modal::run(*picker);
}

void FrmEsta::Check4_Click()
{
    // Without 3D support this leaves the 2D view in front, which is what the notice then tells the
    // user.
    MSChart1->setTresD(true);
    if (!VistaGrafico::tresDDisponible())
        aviso(QStringLiteral("Esta pantalla no puede dibujar la vista 3D: la gráfica anual se "
                             "muestra en 2D."));
}

void FrmEsta::Check5_Click()
{
    MSChart1->setTresD(false);
}

bool FrmEsta::ImprimirGrafico(QPrinter &impresora)
{
    // The page is set up before imprime begins painting, so the layout already holds for the first
    // page.
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setPageOrientation(QPageLayout::Portrait);
    impresora.setCopyCount(1);
    // Where the yearly chart stands in the window, in the page's units.
    const QPoint enVentana = MSChart1->mapTo(this, QPoint(0, 0));
    // Converts screen pixels to printer dots. With a 600 dpi printer and a 96 dpi screen the
    // factor is 6.25, so a chart 40 pixels from the left starts at dot 250.
    const double escala = impresora.resolution() / double(logicalDpiX());
    return MSChart1->imprime(
        impresora, QPoint(qRound(enVentana.x() * escala), qRound(enVentana.y() * escala)));
}

void FrmEsta::Command1_Click()
{
    // The yearly chart, whichever is on view, on the run's printer.
    QPrinter impresora(QPrinter::ScreenResolution);
    if (!ImprimirGrafico(impresora))
        aviso(QStringLiteral("No se ha podido imprimir la gráfica en %1")
                  .arg(impresora.printerName()));
}

// Undoes muestraGrafico. The views keep their drawings and cCodDpto its code, until a menu chart
// resets the code to the terminal's.
void FrmEsta::Command8_Click()
{
    frmVentas->hide();
    frmDatos->show();
}

} // namespace kuz::stats
