#include "dialogs/frmPrint.h"

#include "dialogs/DialogosNombre.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace kuz::dialogs {

using namespace platform;

frmPrint::frmPrint()
    : platform::Form(QStringLiteral("frmPrint"))
{
    setWindowTitle(QStringLiteral("Impresoras del Sistema"));
    setSizeTwips(6960, 6240);
    lstPrinters = new ListBox(QStringLiteral("lstPrinters"), this);
    placeTwips(lstPrinters, 120, 120, 6720, 3360);
    auto rotulo = [this](const QString &texto, int top) {
        auto *l = new Label(QString(), this);
        l->setCaption(texto);
        placeTwips(l, 120, top, 2640, 375);
    };
    auto caja = [this](const QString &nombre, int top) {
        auto *l = new Label(nombre, this);
        l->setFrameShape(QFrame::Panel);
        placeTwips(l, 2760, top, 4080, 375);
        return l;
    };
    rotulo(QStringLiteral("Impresora Seleccionada:"), 3600);
    cImpresora = caja(QStringLiteral("cImpresora"), 3600);
    rotulo(QStringLiteral("Impresora Predeterminada:"), 4080);
    cImpresoraPred = caja(QStringLiteral("cImpresoraPred"), 4080);
    EsPredeterminada = new QCheckBox(QStringLiteral("Predeterminada"), this);
    EsPredeterminada->setObjectName(QStringLiteral("EsPredeterminada"));
    placeTwips(EsPredeterminada, 120, 4560, 2400, 375);

    auto tecla = [this](const QString &nombre, const QString &texto, int left) {
        auto *b = new TouchButton(nombre, texto, this);
        placeTwips(b, left, 5100, 1560, 900);
        return b;
    };
    bEdit = tecla(QStringLiteral("bEdit"), QStringLiteral("Editar"), 120);
    bEliminar = tecla(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), 1800);
    bAceptar = tecla(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 3600);
    bCancelar = tecla(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 5280);
    connect(lstPrinters, &QListWidget::currentRowChanged, this, &frmPrint::lstPrinters_Click);
    connect(lstPrinters, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { lstPrinters_Click(lstPrinters->row(item)); });
    connect(EsPredeterminada, &QCheckBox::clicked, this, &frmPrint::EsPredeterminada_Click);
    connect(bEdit, &TouchButton::activated, this, &frmPrint::bEdit_Click);
    connect(bEliminar, &TouchButton::activated, this, [this] { cImpresora->setCaption({}); });
    connect(bAceptar, &TouchButton::activated, this, &frmPrint::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmPrint::reject);
    connect(lstPrinters, &QListWidget::itemDoubleClicked, this, &frmPrint::aceptar);
}

void frmPrint::onLoad()
{
    {
        // Filled and left without a selection: the current printer changes only on a click.
        const QSignalBlocker sinClic(lstPrinters);
        lstPrinters->clearItems();
        lstPrinters->addItem(printing::kPorPantalla);
        lstPrinters->addItem(printing::kExcel);
        // Read now: a printer added to the configuration since the start is offered at once.
        for (const QString &p : printing::ImpresorasTerminal())
            lstPrinters->addItem(p);
        lstPrinters->setCurrentRow(-1);
    }
    cImpresoraPred->setCaption(
        printing::DispositivoImpresora(RawPrinter::shared().defaultPrinter()));
    EsPredeterminada->setChecked(false);
    m_llamadorLeido = false;
    centreOnScreen();
}

void frmPrint::onActivate()
{
    // The caller sets its control after the load; read it once, so coming back from the
    // profile editor keeps the choice made.
    if (m_llamadorLeido)
        return;
    m_llamadorLeido = true;
    cImpresora->setCaption(oControl ? controlValue(oControl) : QString());
}

void frmPrint::lstPrinters_Click(int fila)
{
    if (fila < 0 || fila >= lstPrinters->count())
        return;
    const QString entrada = lstPrinters->item(fila)->text();
    const qsizetype punto = entrada.indexOf(u';');
    if (punto < 0) {
        cImpresora->setCaption(entrada);
        return;
    }
    const QString dispositivo = entrada.left(punto);
    for (const QString &instalada : RawPrinter::shared().printers()) {
        if (printing::DispositivoImpresora(instalada) != dispositivo)
            continue;
        RawPrinter::shared().setRunDefault(dispositivo);
        cImpresoraPred->setCaption(dispositivo);
        cImpresora->setCaption(instalada);
        return;
    }
    // Gone since the list was filled: chosen as written, the current printer stays.
    cImpresora->setCaption(entrada);
}

void frmPrint::EsPredeterminada_Click()
{
    if (terminal::Param.lImpresoraPred == QLatin1String("0")
        || !terminal::Param.lImpresoraPred_MSTSC)
        return;
    const auto ticket = printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    if (ticket.ok())
        printing::ImpresoraEscritorioRemoto(*ticket);
}

int frmPrint::departamentoPerfil() const
{
    for (const QWidget *w = frm; w;) {
        if (w->objectName() == u"frmManD") {
            bool ok = false;
            const int n = controlValue(w->findChild<QWidget *>(QStringLiteral("cCódigo")))
                              .trimmed()
                              .toInt(&ok);
            if (ok)
                return n;
            break;
        }
        const auto *f = qobject_cast<const Form *>(w);
        w = f ? f->frm.data() : nullptr;
    }
    return terminal::Param.nCodDpto;
}

void frmPrint::bEdit_Click()
{
    const int dpto = departamentoPerfil();
    const QString impresora = cImpresora->caption();
    AbreDialogo(QStringLiteral("frmPrn"), this, nullptr, [&](Form &f) {
        f.setProperty("nDpto", dpto);
        f.setProperty("cImpresora", impresora);
    });
}

void frmPrint::aceptar()
{
    setControlValue(oControl, cImpresora->caption());
    if (auto *pred = qobject_cast<QAbstractButton *>(oControl2.data()))
        pred->setChecked(EsPredeterminada->isChecked());
    accept();
}

} // namespace kuz::dialogs
