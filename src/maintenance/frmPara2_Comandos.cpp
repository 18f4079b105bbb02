// The command keys of the parameters dialog: the catalogue and parameter-set commands over what
// its boxes hold, the signing-service test, the configuration file, the terminal-parameter
// editor, the on-screen keyboard and remote support.
#include "maintenance/frmPara2.h"

#include "common/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "maintenance/ComandosParametros.h"
#include "maintenance/EnlacesMantenimiento.h"
#include "platform/core/Shell.h"
#include "platform/forms/Modal.h"
#include "printing/ProgramasExternos.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QTcpSocket>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QString kTecladoVirtual = QStringLiteral("TecladoVirtual");

// A blank entry trims to empty text, which Command9_Click answers with a notice and
// Command12_Click passes over without one.
QString tecladoVirtual()
{
    return terminal::leeIniSeccion(QStringLiteral("Programas"), kTecladoVirtual).trimmed();
}

} // namespace

// Each lambda reads the boxes when its key is pressed, so a command works on what is on screen,
// saved or not. The dialog is the context object of every connection, so none outlives it.
void frmPara2::conectaComandos()
{
    connect(bGeneraTodo, &TouchButton::activated, this, [this] { bGeneraTodo_Click(); });
    // The code goes over as shown: an empty one, which stands for every department, is not stopped
    // here.
    connect(Command13, &TouchButton::activated, this,
        [this] { IncrementaPrecios(cCodDpto->caption(), nPorcen->text()); });
    // Both ends of the tariff copy follow the same rule: a new code in the label brings its name
    // into the label beside it. The pointers are captured by value because the loop's variables
    // end with each pass.
    for (auto [codigo, nombre] :
        { std::pair { cCodDpto1, cNomDpto }, std::pair { cCodDpto2, cNomDpto2 } })
        connect(codigo, &Label::changed, this, [codigo, nombre] {
            // When the lookup gives nothing, the name label keeps the caption it had.
            if (const auto n = NombreDepartamento(codigo->caption()))
                nombre->setCaption(*n);
        });
    connect(Command20, &TouchButton::activated, this,
        [this] { CopiaTarifas(cCodDpto1->caption(), cCodDpto2->caption()); });
    connect(btnActuExcel, &TouchButton::activated, this, [this] {
        ProgressBar2->setValue(0);
        ActualizaProductosExcel(cRutaExcel->text(), [this](int valor, int maximo) {
            // A maximum of 0 would turn the bar into Qt's busy indicator, so it is at least 1.
            ProgressBar2->setMaximum(std::max(maximo, 1));
            // QProgressBar ignores a value beyond its maximum, hence the cap: 120 of 100 shows as
            // 100, and 5 of 0 as 1 of 1.
            ProgressBar2->setValue(std::min(valor, ProgressBar2->maximum()));
        });
    });
    connect(btnImportar, &TouchButton::activated, this, [] { TraspasoDispositivos(); });
    // Refilling the combo would lose what was typed in it, so the text is taken first and put back
    // last.
    const auto listaTerminales = [this] {
        const QString texto = CmbIDKUZ->currentText();
        CmbIDKUZ->clear();
        CmbIDKUZ->addItems(CargaListaTerminales());
        CmbIDKUZ->setEditText(texto);
    };
    connect(Command30, &TouchButton::activated, this, [this, listaTerminales] {
        BorraParametrosTerminal(CmbIDKUZ->currentText());
        listaTerminales();
    });
    connect(Command31, &TouchButton::activated, this, [this, listaTerminales] {
        // On false the panel stays open with both names in place, ready for another try.
        if (!CopiaParametrosTerminal(CmbIDKUZ->currentText(), txtIDKUZnuevo->text()))
            return;
        fIni->hide();
        listaTerminales();
    });
}

void frmPara2::bGeneraTodo_Click()
{
    const auto &genera = enlacesMantenimiento().generaPaneles;
    if (!genera) {
        common::AvisoOpcionNoDisponible(bGeneraTodo->text());
        return;
    }
    if (cDpto->caption() == u"Todos") {
        genera(std::nullopt);
        return;
    }
    bool ok = false;
    const int departamento = cCodDpto->caption().trimmed().toInt(&ok);
    if (!ok) {
        common::MuestraAviso(QStringLiteral("Seleccione Departamento"),
            QStringLiteral("Creación de Paneles"), kFalso);
        return;
    }
    genera(departamento);
}

// The service is created on the first press and reused afterwards; it and its socket are children
// of the dialog and go with it. The test has three outcomes: an error, a good result without a
// value, which is told as no connection, and a text, which is shown.
void frmPara2::Command29_Click()
{
    // Its own socket, read by the service itself: the sales screen's connection is left alone.
    if (!m_servicioTBAI)
        m_servicioTBAI = new fiscal::ticketbai::ServicioTicketBAI(new QTcpSocket(this), true, this);
    const auto r = fiscal::ticketbai::PruebaServicioTBAI(*m_servicioTBAI);
    if (!r.ok())
        common::MuestraFallo({}, r.error(), QStringLiteral("Error comunicación"));
    else if (!r->has_value())
        common::MuestraAviso(QStringLiteral("No hay conexión con Servicio TICKETBAI"),
            QStringLiteral("Error comunicación"), kFalso);
    else
        Modal::msgBox(**r, QString());
}

void frmPara2::Command8_Click()
{
    if (!printing::AbreEnEditor(terminal::rutaOrbanzaIni()))
        common::MuestraAviso(QStringLiteral("No se pudo abrir el editor de Orbanza.INI"),
            QStringLiteral("Editar ORBANZA.INI"), kFalso);
}

void frmPara2::Command18_Click()
{
    // The reload below picks up the edits only if this call returns after the editor has closed.
    dialogs::AbreDialogo(QStringLiteral("frmIni"), this, nullptr);
    // What the editor changed takes effect at once; the boxes here are not read again.
    terminal::CargaParametros(terminal::cIDKuz);
}

void frmPara2::Command9_Click()
{
    const QString programa = tecladoVirtual();
    if (programa.isEmpty())
        common::MuestraAviso(
            QStringLiteral("No hay teclado virtual definido ([Programas] TecladoVirtual)"),
            QStringLiteral("Teclado Virtual"), kFalso);
    else if (!LanzaDesacoplado(programa, {}))
        common::MuestraAviso(QStringLiteral("No se pudo arrancar el teclado virtual: ") + programa,
            QStringLiteral("Teclado Virtual"), kFalso);
}

void frmPara2::Command12_Click()
{
    // The client is fetched only over a secure address; either failure is passed over.
    const QString url = terminal::Param.lURLdescargaTeamviewer.trimmed();
    if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        AbreDireccion(url);
    else
        qWarning("Dirección de descarga de Teamviewer sin https: %s", qPrintable(url));
    // The keyboard starts whether or not the address was opened, and a failed launch gives no
    // notice, unlike in Command9_Click.
    if (const QString programa = tecladoVirtual(); !programa.isEmpty())
        LanzaDesacoplado(programa, {});
}

} // namespace kuz::maintenance
