#include "app/startup/EnlacesApp.h"

#include "app/main/MenuAreas.h"
#include "app/main/MenuPrin.h"
#include "charging/frmConsulta.h"
#include "charging/frmHab.h"
#include "charging/frmInvi2.h"
#include "closing/frmCier.h"
#include "closing/frmDatisa.h"
#include "closing/frmRecuento.h"
#include "closing/frmX.h"
#include "customers/DialogosClientes.h"
#include "customers/frmAbonados.h"
#include "customers/frmCli.h"
#include "customers/frmClub.h"
#include "customers/frmDescuentos.h"
#include "customers/frmSelecDto.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "documents/FrmAnalisis.h"
#include "documents/LibrosAnalisis.h"
#include "documents/ListadosFacturas.h"
#include "documents/OperacionesAnalisis.h"
#include "documents/RutinasReemision.h"
#include "documents/frmFec.h"
#include "documents/frmfra.h"
#include "handheld/CuentaRemota.h"
#include "maintenance/EnlacesMantenimiento.h"
#include "maintenance/frmArti.h"
#include "maintenance/frmCashDro.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmEntSal.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmInvi.h"
#include "maintenance/frmMTarj.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPara2.h"
#include "maintenance/frmPara3.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmPrn.h"
#include "maintenance/frmProd.h"
#include "maintenance/frmTicketBai.h"
#include "maintenance/frmUsuario.h"
#include "maintenance/frmVerifactu.h"
#include "plans/FrmPlan.h"
#include "plans/frmImag.h"
#include "plans/frmPlanos.h"
#include "platform/forms/Forms.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmBusca.h"
#include "sales/dialogs/frmCombos.h"
#include "sales/dialogs/frmMenu.h"
#include "sales/dialogs/frmMotivo.h"
#include "sales/fKUZ.h"
#include "sales/panel/PanelStoreSub.h"
#include "sales/panel/frmCfgPa.h"
#include "sales/panel/frmSubP.h"
#include "stats/FrmEsta.h"
#include "stats/listado/RegistroListados.h"
#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

namespace kuz::app {

void instalaEnlacesTerminal()
{
    terminal::EnlacesTerminal &e = terminal::enlacesTerminal();
    e.cogePreciosEscandallo = [](int departamento) -> std::optional<bool> {
        const auto coge = data::CogePreciosEscandalloDpto(departamento);
        if (!coge.ok())
            return std::nullopt;
        return *coge;
    };
    e.temporizadorTarifas = [](bool activo) {
        platform::Forms::get<sales::fKUZ>()->TimerTarifas->setEnabled(activo);
    };
    e.configuracionAusente = [] { maintenance::frmPara2::muestraModal(); };
    // The parameters dialog rebuilds the sales panels from the catalogue.
    maintenance::enlacesMantenimiento().generaPaneles = &sales::panel::GeneraPanelesComando;
    dialogs::instalaVentanasAviso();
    // turnoVentas comes and goes with the sales screen itself.
    e.ultimoCobro = [](const QString &texto) {
        if (platform::Forms::loaded<sales::fKUZ>())
            platform::Forms::get<sales::fKUZ>()->StatusBar1->setTexto(1, texto);
    };
    registraVentanasMenu();
    charging::registraConsulta();
    // Who authorised an invitation row, for the charging and closed-documents windows.
    charging::registraInvitacion();
    // The room of a room-charge row, read from a card or typed; the sales screen's room query.
    charging::registraHab();
    // The ticket discounts of the charging dialog, and the club prompt of a handheld's bill on
    // the frame's table.
    customers::registraDescuentos();
    // The lines a ticket discount leaves alone, from the discounts dialog.
    dialogs::RegistraDialogo(
        QStringLiteral("frmSelecDto"), [] { return std::make_unique<customers::frmSelecDto>(); });
    handheld::EstableceClubRemoto(&customers::frmClub::muestraMesa);
    // The customer and loyalty-card dialogs; a card read asks the sales screen for the
    // customer on its next ticket.
    customers::registraDialogosClientes([] {
        if (platform::Forms::loaded<sales::fKUZ>())
            platform::Forms::get<sales::fKUZ>()->cDatosCliente = true;
    });
    customers::registraAbonados();
    // This terminal's parameter rows, opened by the parameters dialog.
    dialogs::RegistraDialogo(
        QStringLiteral("frmIni"), [] { return std::make_unique<maintenance::frmIni>(); });
    // The reason of a cancellation, asked by the closed-documents window.
    dialogs::RegistraDialogo(
        QStringLiteral("frmMotivo"), [] { return std::make_unique<sales::frmMotivo>(); });
    // The combo maintenance, opened by the products window on the product it has open.
    dialogs::RegistraDialogo(QStringLiteral("frmCombos"), [] {
        auto d = std::make_unique<sales::frmCombos>();
        d->load();
        return d;
    });
    // The product search, opened by the products window over its own list.
    dialogs::RegistraDialogo(
        QStringLiteral("frmBusca"), [] { return std::make_unique<sales::frmBusca>(); });
    // The option page editors the products window opens by name.
    sales::registraConfiguracionAtributos();
    sales::registraEditorMenu();
    // The picture picker of the products window.
    plans::registraSelectorImagenes();
    dialogs::RegistraDialogo(
        QStringLiteral("frmPlanos"), [] { return std::make_unique<plans::frmPlanos>(); });
    // The invoice listing of one day, which no menu offers.
    documents::frmfra::registra();
    // The lock image chosen in the parameters dialog, previewed on the main window at once.
    maintenance::enlacesMantenimiento().muestraLogoMenu = [](const QString &ruta) {
        if (platform::Forms::loaded<app::MenuPrin>())
            platform::Forms::get<app::MenuPrin>()->muestraLogo(ruta);
    };
    // The printer profile editor, opened by the printer picker's Edit.
    maintenance::frmPrn::registra();
}

void registraVentanasMenu()
{
    // The area windows that exist; every other menu item says it is not available.
    app::registraVentanaArea(QStringLiteral("frmPara2"),
        [](const app::AperturaArea &) { maintenance::frmPara2::muestraModal(); });
    // The families window, over the main window that opened it.
    app::registraVentanaArea(QStringLiteral("frmCateg"), [](const app::AperturaArea &a) {
        maintenance::frmCateg::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The departments window, over the main window that opened it.
    app::registraVentanaArea(QStringLiteral("frmManD"), [](const app::AperturaArea &a) {
        maintenance::frmManD::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The payment methods of a department ("Formas de Pago").
    app::registraVentanaArea(QStringLiteral("frmPagos"), [](const app::AperturaArea &a) {
        maintenance::frmPagos::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The staff window ("Camareros"), over the main window that opened it.
    app::registraVentanaArea(QStringLiteral("frmPerso"), [](const app::AperturaArea &a) {
        maintenance::frmPerso::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The company-sale calendar, the printers and the sales file ("Parámetros Especiales").
    app::registraVentanaArea(QStringLiteral("frmPara3"), [](const app::AperturaArea &a) {
        maintenance::frmPara3::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The attendance clock's users ("Control Presencial").
    app::registraVentanaArea(QStringLiteral("frmUsuario"), [](const app::AperturaArea &a) {
        maintenance::frmUsuario::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The statistics window, and the listings its menu items run.
    stats::registraListados();
    app::registraVentanaArea(QStringLiteral("FrmEsta"),
        [](const app::AperturaArea &) { stats::FrmEsta::muestraModal(); });
    // The ticket history browser ("Tickets Emitidos").
    app::registraVentanaArea(QStringLiteral("FrmAnalisis"),
        [](const app::AperturaArea &a) { documents::FrmAnalisis::muestraModal(a.frm); });
    documents::registraListadosFacturas();
    documents::registraOperacionesAnalisis();
    // The ticket register ("Facturas Detallado").
    app::registraVentanaArea(QStringLiteral("frmFec"),
        [](const app::AperturaArea &a) { documents::frmFec::muestraModal(a.frm); });
    documents::registraLibrosAnalisis();
    documents::registraReemision();
    app::registraVentanaArea(QStringLiteral("frmProd"), [](const app::AperturaArea &a) {
        maintenance::frmProd::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The department's button panels ("Paneles") and their copy into another department.
    app::registraVentanaArea(QStringLiteral("frmCfgPa"),
        [](const app::AperturaArea &a) { sales::frmCfgPa::muestraModal(a.frm); });
    // The department's sub-panel rows ("SubPaneles").
    app::registraVentanaArea(QStringLiteral("frmSubP"), [](const app::AperturaArea &a) {
        sales::frmSubP::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The tax integrations' review windows, over the menu that opened them.
    app::registraVentanaArea(QStringLiteral("frmTicketBai"), [](const app::AperturaArea &a) {
        maintenance::frmTicketBai::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    app::registraVentanaArea(QStringLiteral("frmVerifactu"), [](const app::AperturaArea &a) {
        maintenance::frmVerifactu::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // Who may authorise invitations, and the card that picks one for the charge in progress.
    app::registraVentanaArea(QStringLiteral("frmInvi"), [](const app::AperturaArea &a) {
        maintenance::frmInvi::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    app::registraVentanaArea(QStringLiteral("frmCli"),
        [](const app::AperturaArea &a) { customers::abreClientes(a.frm); });
    // The closing dialog: the menu item says whether it is an X or a Z.
    app::registraVentanaArea(QStringLiteral("frmX"),
        [](const app::AperturaArea &a) { closing::abreCierre(a.lZ.value_or(false)); });
    // The listing of past closings ("Listado Cierre Pasado"), with the waiter who passed the gate.
    app::registraVentanaArea(QStringLiteral("frmCier"),
        [](const app::AperturaArea &a) { closing::frmCier::muestraModal(a.camarero); });
    // The floor-plan designer, over the main window.
    app::registraVentanaArea(QStringLiteral("FrmPlan"),
        [](const app::AperturaArea &a) { plans::FrmPlan::muestraModal(a.frm); });
    // The subscribers, chosen by "Clientes" under lBrakumel.
    app::registraVentanaArea(QStringLiteral("frmAbonados"),
        [](const app::AperturaArea &a) { customers::AbreAbonados(a.frm); });
    // The stock families, their articles and each day's entries and exits ("Almacen").
    app::registraVentanaArea(QStringLiteral("frmFamilia"), [](const app::AperturaArea &a) {
        maintenance::frmFamilia::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    app::registraVentanaArea(QStringLiteral("frmArti"), [](const app::AperturaArea &a) {
        maintenance::frmArti::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    app::registraVentanaArea(QStringLiteral("frmEntSal"), [](const app::AperturaArea &a) {
        maintenance::frmEntSal::muestraModal(qobject_cast<platform::Form *>(a.frm));
    });
    // The closed sales written for the accounting package ("Enlace Datisa").
    app::registraVentanaArea(QStringLiteral("frmDatisa"),
        [](const app::AperturaArea &a) { closing::frmDatisa::muestraModal(a.frm); });
    // The cash machine's web service tried operation by operation ("CashDro").
    app::registraVentanaArea(QStringLiteral("frmCashDro"),
        [](const app::AperturaArea &a) { maintenance::frmCashDro::muestraModal(a.frm); });
    // The sales screen is not modal: its exit key shows the main window again.
    app::registraVentanaArea(QStringLiteral("fKUZ"), [](const app::AperturaArea &) {
        auto *ventas = platform::Forms::get<sales::fKUZ>();
        if (terminal::Param.lAjustarPantalla != QLatin1String("0"))
            ventas->showMaximisedForm();
        else
            ventas->showForm();
    });
    // The cash count of the day ("Cuadre Caja"), the offers, and the waiter cards the staff
    // window opens by name.
    app::registraVentanaArea(QStringLiteral("frmRecuento"),
        [](const app::AperturaArea &a) { closing::frmRecuento::muestraModal(a.frm); });
    app::registraVentanaArea(QStringLiteral("frmOfertas"),
        [](const app::AperturaArea &a) { maintenance::frmOfertas::muestraModal(a.frm); });
    maintenance::frmMTarj::registra();
}

} // namespace kuz::app
