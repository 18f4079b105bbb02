/*
 * Runs a modal maintenance form with three separate blocks: the promotion time band and weekdays
 * of a department, the installed printers, and a sales transfer for a range of dates. The
 * constructor builds the widgets first and then hands the editable ones to m_ficha, while onLoad
 * fills them from the database, the printer list and the terminal parameters. In the first block
 * the current row of Data1 drives everything: moving it reloads the fields, the Añadir and
 * Modificar handlers set a flag and enter edit mode, and Aceptar writes through m_ficha before
 * rereading. The lAlta and lModificacion flags carry the kind of edit from those buttons to
 * CambiaModo and to the save, so they must be set before CambiaModo(true) is called. The printer
 * and transfer blocks use neither the flags nor Data1.
 */
#include "maintenance/frmPara3.h"

#include "common/Avisos.h"
#include "data/departamentos/CalendarioDpto.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/EligeFichero.h"
#include "dialogs/frmDptos.h"
#include "maintenance/ControlesFicha.h"
#include "maintenance/TraspasoEspeciales.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
// Column names of Calendario, in the same order as the dias boxes and the flags passed to
// GuardaCalendarioDpto: index 0 is Lunes, index 6 is Domingo. They stay unaccented because they
// are used as field names through QLatin1String; the accented spelling belongs only to the
// captions.
const char *const kColumnasDias[7]
    = { "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo" };

// Cuts an entry at its first semicolon and keeps the left part, so "Cocina;LPT1" gives "Cocina".
// Text without a semicolon comes back whole, and an empty string stays empty.
QString nombreImpresora(const QString &cadena)
{
    return cadena.section(u';', 0, 0);
}

} // namespace

frmPara3::frmPara3()
    : Form(QStringLiteral("frmPara3"))
{
    setWindowTitle(QStringLiteral("Parámetros Configuración Promociones Menus"));
    setSizeTwips(15360, 10800);
    construyeCalendario();
    construyeImpresoras();
    construyeTraspaso();
    // Must come after the construye calls: the lines below pass Data1, the two text fields and the
    // day boxes, whose pointers are set only there.
    m_ficha = new VentanaMantenimiento(this, nullptr);
    m_ficha->vigilaCambios(QStringLiteral("Departamentos"), { QStringLiteral("IdDepartamento") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              txtIniFranja, QStringLiteral("FranjaInicioB"), QStringLiteral("Inicio Franja")),
            VentanaMantenimiento::campo(
                txtFinFranja, QStringLiteral("FranjaFinalB"), QStringLiteral("Fin Franja")) });
    // Pairs each box with its column by index and takes the box's own caption as the field's
    // title, so the boxes need their text before this loop.
    std::vector<CampoFicha> diasCampos;
    for (size_t i = 0; i < dias.size(); ++i)
        diasCampos.push_back(
            VentanaMantenimiento::campo(dias[i], QLatin1String(kColumnasDias[i]), dias[i]->text()));
    // The calendar row is handed over as a function, not a value, because m_calendario is replaced
    // each time a department is shown. The key named here is why MuestraDepartamento also selects
    // Departamento, which no box displays.
    m_ficha->vigilaTambien(
        QStringLiteral("Calendario"), { QStringLiteral("Departamento") },
        [this] { return m_calendario; }, std::move(diasCampos));
}

void frmPara3::muestraModal(Form *llamador)
{
    Forms::runOnce<frmPara3>(llamador);
}

// Widgets here get the form or a group box as parent, so Qt deletes them with it and the class
// needs no destructor for them.
void frmPara3::construyeCalendario()
{
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, this);
    placeTwips(dxDBGrid2, 120, 120, 3600, 5400);
    dxDBGrid2->addColumn(QStringLiteral("Código"), QStringLiteral("IdDepartamento"), twips(900));
    dxDBGrid2->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), twips(2400));
    // Each row change in the grid's record set refills the band and the days, so the fields follow
    // the selected department.
    connect(Data1, &RecordSet::rowMoved, this, &frmPara3::MuestraDepartamento);

    lIni = creaRotulo(
        *this, this, QStringLiteral("lIni"), QStringLiteral("Inicio Franja:"), 3840, 180, 1600);
    txtIniFranja = new TextField(QStringLiteral("txtIniFranja"), this);
    placeTwips(txtIniFranja, 5490, 120, 1300, 480);
    lFin = creaRotulo(
        *this, this, QStringLiteral("lFin"), QStringLiteral("Fin Franja:"), 3840, 780, 1600);
    txtFinFranja = new TextField(QStringLiteral("txtFinFranja"), this);
    placeTwips(txtFinFranja, 5490, 720, 1300, 480);

    fDias = new QGroupBox(QStringLiteral("Dias Activos Promo"), this);
    fDias->setObjectName(QStringLiteral("fDias"));
    placeTwips(fDias, 3840, 1320, 3000, 4200);
    // Object name and visible caption of each box, in the order of kColumnasDias. Reordering one
    // list without the other would tie a box to another day's column.
    const std::array<std::pair<const char *, const char *>, 7> nombres = { {
        { "cLunes", "Lunes" },
        { "cMartes", "Martes" },
        { "cMiercoles", "Miércoles" },
        { "cJueves", "Jueves" },
        { "cViernes", "Viernes" },
        { "cSabado", "Sabado" },
        { "cDomingo", "Domingo" },
    } };
    for (size_t i = 0; i < nombres.size(); ++i) {
        // The caption needs fromUtf8 because of the accent in "Miércoles"; the object names are
        // plain ASCII.
        dias[i] = new QCheckBox(QString::fromUtf8(nombres[i].second), fDias);
        dias[i]->setObjectName(QLatin1String(nombres[i].first));
        // Boxes are 540 twips apart: the first starts at 360 and the seventh at 360 + 6 * 540 =
        // 3600, ending at 4080 inside the 4200 of the group.
        placeTwips(dias[i], 180, 360 + int(i) * 540, 2700, 480);
    }
    // The days start locked; CambiaModo unlocks them while editing.
    fDias->setEnabled(false);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 6960, 120, 1560, 5400);
    bAlta = creaTecla(*this, fAcciones, "bAlta", QStringLiteral("Añadir"), 120, 300, 1300, 600);
    bModificar = creaTecla(
        *this, fAcciones, "bModificar", QStringLiteral("Modificar"), 120, 1000, 1300, 600);
    bEliminar = creaTecla(
        *this, fAcciones, "bEliminar", QStringLiteral("Eliminar"), 120, 1700, 1300, 600);
    bCerrar
        = creaTecla(*this, fAcciones, "bCerrar", QStringLiteral("Cerrar"), 120, 2400, 1300, 600);
    bAceptar
        = creaTecla(*this, fAcciones, "bAceptar", QStringLiteral("Aceptar"), 120, 3700, 1300, 600);
    bCancelar = creaTecla(
        *this, fAcciones, "bCancelar", QStringLiteral("Cancelar"), 120, 4400, 1300, 600);
    connect(bAlta, &TouchButton::activated, this, &frmPara3::bAlta_Click);
    connect(bModificar, &TouchButton::activated, this, &frmPara3::bModificar_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmPara3::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmPara3::bCancelar_Click);
    connect(bCerrar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });
}

void frmPara3::construyeImpresoras()
{
    fImpresoras = new QGroupBox(QStringLiteral("Impresoras"), this);
    fImpresoras->setObjectName(QStringLiteral("fImpresoras"));
    placeTwips(fImpresoras, 8640, 120, 6600, 5400);
    Text1 = new TextField(QStringLiteral("Text1"), fImpresoras);
    Text1->setReadOnly(true);
    placeTwips(Text1, 120, 360, 6360, 480);
    List1 = new QListWidget(fImpresoras);
    List1->setObjectName(QStringLiteral("List1"));
    placeTwips(List1, 120, 960, 6360, 2800);
    Command1 = creaTecla(*this, fImpresoras, "Command1",
        QStringLiteral(" Seleccionar la impresora  y establecer como predeterminada "), 120, 3900,
        6360, 600);
    Command2 = creaTecla(
        *this, fImpresoras, "Command2", QStringLiteral("mostrar impresoras"), 120, 4620, 6360, 600);
    connect(Command1, &TouchButton::activated, this, &frmPara3::Command1_Click);
    connect(Command2, &TouchButton::activated, this, &frmPara3::Command2_Click);
}

void frmPara3::construyeTraspaso()
{
    fTraspaso = new QGroupBox(QStringLiteral("Traspaso TsPoonLab"), this);
    fTraspaso->setObjectName(QStringLiteral("fTraspaso"));
    placeTwips(fTraspaso, 120, 5640, 15120, 5040);
    lRuta = creaRotulo(
        *this, fTraspaso, QStringLiteral("lRuta"), QStringLiteral("Ruta Fichero:"), 180, 480, 1600);
    txtRutaTspoonlab = new TextField(QStringLiteral("txtRutaTspoonlab"), fTraspaso);
    placeTwips(txtRutaTspoonlab, 1800, 420, 10800, 480);
    Command32
        = creaTecla(*this, fTraspaso, "Command32", QStringLiteral("..."), 12720, 360, 900, 600);
    lDpto = creaRotulo(
        *this, fTraspaso, QStringLiteral("lDpto"), QStringLiteral("Departamento"), 180, 1260, 1600);
    cCodDptoTrasp = new Label(QStringLiteral("cCodDptoTrasp"), fTraspaso);
    placeTwips(cCodDptoTrasp, 1800, 1260, 900, 360);
    cDptoTrasp = new Label(QStringLiteral("cDptoTrasp"), fTraspaso);
    cDptoTrasp->setCaption(QStringLiteral("Todos"));
    placeTwips(cDptoTrasp, 2760, 1260, 4000, 360);
    bDptoTrasp
        = creaTecla(*this, fTraspaso, "bDptoTrasp", QStringLiteral("Dpto"), 6900, 1140, 1300, 600);
    cFechaIni = new QDateEdit(fTraspaso);
    cFechaIni->setObjectName(QStringLiteral("cFechaIni"));
    cFechaIni->setCalendarPopup(true);
    cFechaIni->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFechaIni, 1800, 2100, 2000, 480);
    cFechaFin = new QDateEdit(fTraspaso);
    cFechaFin->setObjectName(QStringLiteral("cFechaFin"));
    cFechaFin->setCalendarPopup(true);
    cFechaFin->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFechaFin, 4000, 2100, 2000, 480);
    SSEnvioSFTP = new QCheckBox(QStringLiteral("Enviar SFTP"), fTraspaso);
    SSEnvioSFTP->setObjectName(QStringLiteral("SSEnvioSFTP"));
    placeTwips(SSEnvioSFTP, 1800, 2880, 3000, 480);
    Command33 = creaTecla(
        *this, fTraspaso, "Command33", QStringLiteral("Iniciar Traspaso"), 1800, 3600, 3000, 700);
    connect(Command32, &TouchButton::activated, this, &frmPara3::Command32_Click);
    connect(Command33, &TouchButton::activated, this, &frmPara3::Command33_Click);
    connect(bDptoTrasp, &TouchButton::activated, this, &frmPara3::bDptoTrasp_Click);
    connect(cCodDptoTrasp, &Label::changed, this, [this] {
        auto nombre = data::LeeDepartamento(cCodDptoTrasp->caption().trimmed());
        cDptoTrasp->setCaption(nombre.valueOr({}));
    });
}

void frmPara3::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    // The source has to be set before relee, which refreshes this record set.
    Data1->setSource(QStringLiteral("SELECT * FROM Departamentos"));
    relee();

    RawPrinter &impresoras = RawPrinter::shared();
    const QStringList instaladas = impresoras.printers();
    // The list shows bare names without the part after the semicolon, and Command1_Click later
    // uses the item's text directly as the printer name.
    for (const QString &p : instaladas)
        List1->addItem(nombreImpresora(p));
    // The department's first printer becomes this run's page printer when it is installed.
    const QString cadena = printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0).valueOr({});
    // With no printer configured the text is empty and has no semicolon, so the default is left
    // alone. Names are compared without their ports, so "Cocina;LPT1" still matches an installed
    // "Cocina;USB001".
    if (cadena.contains(u';')) {
        const QString nombre = nombreImpresora(cadena);
        for (const QString &p : instaladas)
            if (nombreImpresora(p) == nombre) {
                impresoras.setRunDefault(nombre);
                break;
            }
    }
    // Both ends start at the current day, so an untouched range covers a single day.
    const QDate hoy = QDate::currentDate();
    cFechaIni->setDate(hoy);
    cFechaFin->setDate(hoy);
    txtRutaTspoonlab->setText(terminal::Param.lRutaTraspasoTspoonLab);
    // Read after the possible setRunDefault above, not before it.
    Text1->setText(nombreImpresora(impresoras.defaultPrinter()));
}

// Rereads the departments and refills the fields. A failed refresh is reported, but the display
// step still runs and copes with an empty record set by itself.
void frmPara3::relee()
{
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
    MuestraDepartamento();
}

void frmPara3::MuestraDepartamento()
{
    // Without a current row the fields, the boxes and m_calendario keep their previous content.
    if (Data1->isEmpty() || Data1->currentRow() < 0)
        return;
    // Turns a time column into field text: a null becomes "0:00", while half past nine in the
    // morning becomes "09:30:00".
    auto hora = [this](const char *columna) {
        const QVariant v = Data1->value(QLatin1String(columna));
        return v.isNull() ? QStringLiteral("0:00")
                          : v.toTime().toString(QStringLiteral("HH:mm:ss"));
    };
    txtIniFranja->setText(hora("FranjaInicioB"));
    txtFinFranja->setText(hora("FranjaFinalB"));
    // The boxes and the guard's copy from one read of the row.
    const auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT Departamento, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, "
                       "Domingo FROM Calendario WHERE Departamento = ?"),
        { Data1->value(QStringLiteral("IdDepartamento")).toInt() });
    // A failed query and a department with no calendar row end the same way: an empty record,
    // which leaves all seven boxes unchecked below.
    m_calendario = fila.ok() && fila->has_value() ? **fila : QSqlRecord();
    for (size_t i = 0; i < dias.size(); ++i)
        dias[i]->setChecked(!m_calendario.isEmpty()
            && m_calendario.value(QLatin1String(kColumnasDias[i])).toInt() != 0);
}

// Switches between viewing and editing. lModificacion is consulted only when edita is true, and
// then separates Modificacion from Alta; Aceptar and Cancelar are visible exactly when the other
// four buttons are hidden.
void frmPara3::CambiaModo(bool edita)
{
    m_ficha->ponModo(!edita ? ModoMantenimiento::Consulta
            : lModificacion ? ModoMantenimiento::Modificacion
                            : ModoMantenimiento::Alta);
    fDias->setEnabled(edita);
    bAceptar->setVisible(edita);
    bCancelar->setVisible(edita);
    for (QWidget *b : std::initializer_list<QWidget *> { bAlta, bModificar, bEliminar, bCerrar })
        b->setVisible(!edita);
}

void frmPara3::bAlta_Click()
{
    // Exactly one of the two flags is true during an edit; both are assigned so that a leftover
    // from an earlier one cannot survive.
    lAlta = true;
    lModificacion = false;
    CambiaModo(true);
}

void frmPara3::bModificar_Click()
{
    lModificacion = true;
    lAlta = false;
    CambiaModo(true);
}

void frmPara3::bAceptar_Click()
{
    // Nothing is written without a pending edit or a current department; the form just goes back
    // to viewing.
    if ((!lAlta && !lModificacion) || Data1->currentRow() < 0) {
        CambiaModo(false);
        return;
    }
    data::DiasCalendario d {};
    for (size_t i = 0; i < dias.size(); ++i)
        d[i] = dias[i]->isChecked();
    // The write runs as a callback given to the guard, so m_ficha decides about it. lModificacion
    // tells the save whether this is a modification or an addition.
    const auto guardado = m_ficha->guardaCambio([&] {
        return data::GuardaCalendarioDpto(terminal::ConexionBD(),
            Data1->value(QStringLiteral("IdDepartamento")).toInt(), txtIniFranja->text(),
            txtFinFranja->text(), d, lModificacion);
    });
    // Two different outcomes keep the form in edit mode with its flags set: no result at all,
    // which ends quietly here, and a result with an error, which is shown first. The user can then
    // accept again or cancel.
    if (!guardado)
        return;
    if (!guardado->ok()) {
        common::MuestraFallo({}, guardado->error(), guardado->code());
        return;
    }
    // Only after a successful save are the flags cleared and the row reread, so the fields and
    // m_calendario hold what the database now has before the form returns to viewing.
    lAlta = lModificacion = false;
    relee();
    CambiaModo(false);
}

void frmPara3::bCancelar_Click()
{
    lAlta = lModificacion = false;
    CambiaModo(false);
}

void frmPara3::Command1_Click()
{
    const QListWidgetItem *elegida = List1->currentItem();
    // A list widget can have a current item that is not selected, so both conditions are checked
    // before changing the default printer.
    if (!elegida || !elegida->isSelected())
        return;
    if (printing::EstableceImpresoraPred(elegida->text()))
        Modal::msgBox(QStringLiteral("La impresora se cambió correctamente"), QString(),
            QMessageBox::Information);
    else
        Modal::msgBox(QStringLiteral("No se ha podido establecer como predeterminada la "
                                     "impresora ")
                + elegida->text(),
            QString(), QMessageBox::Warning);
}

// Builds one block per printer under a line with the total. It is static and uses no widget, so it
// can be called without an open form.
QString frmPara3::textoImpresoras()
{
    RawPrinter &impresoras = RawPrinter::shared();
    const QStringList lista = impresoras.printers();
    if (lista.isEmpty())
        return QStringLiteral("No printers are installed.");
    QString texto = QStringLiteral("Printers installed: %1\n\n").arg(lista.size());
    for (const QString &p : lista) {
        const QString nombre = nombreImpresora(p);
        // The driver is looked up by bare name, while the port is everything after the first
        // semicolon: "Cocina;LPT1" gives the port "LPT1".
        texto += QStringLiteral("Device name: ") + nombre + QStringLiteral("\nDriver name: ")
            + impresoras.driver(nombre) + QStringLiteral("\nPort: ") + p.section(u';', 1)
            + QStringLiteral("\n\n");
    }
    return texto;
}

void frmPara3::Command2_Click()
{
    Modal::msgBox(textoImpresoras(), QStringLiteral("Installed Printers"));
}

void frmPara3::Command32_Click()
{
    const auto elegido = dialogs::EligeFichero(this, QStringLiteral("Selecciona ruta de destino"),
        QStringLiteral("Archivos texto|*.csv|Todos|*.*|"), txtRutaTspoonlab->text());
    // When no file comes back, the path already typed stays as it was.
    if (elegido)
        txtRutaTspoonlab->setText(*elegido);
}

void frmPara3::bDptoTrasp_Click()
{
    // The code label itself goes to the picker, and no result is read here: a new caption reaches
    // the department name through the changed connection made in construyeTraspaso.
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDptoTrasp);
    Forms::unload<dialogs::frmDptos>();
}

void frmPara3::Command33_Click()
{
    TraspasoFechas t;
    t.departamento
        = cDptoTrasp->caption() == u"Todos" ? 0 : cCodDptoTrasp->caption().trimmed().toInt();
    t.desde = cFechaIni->date();
    t.hasta = cFechaFin->date();
    t.ruta = txtRutaTspoonlab->text();
    // Cancel does not stop the handler: it only sets genera to false, and the transfer is still
    // called with the dates, the path and the SFTP choice.
    t.genera = Modal::msgBox(QStringLiteral("¿Deseas generar el fichreo de ventas(Si/No)?"),
                   QString(), QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
    t.envia = SSEnvioSFTP->isChecked();
    bool rehusado = false;
    // The transfer is called once, and its notices are shown one by one in the order returned. The
    // error mark only picks the icon; a single refused notice is enough to suppress the closing
    // "Finalizado." message, while an empty list leads straight to it.
    for (const AvisoTraspaso &a : IniciaTraspasoTSpoonLab(terminal::ConexionBD(), t)) {
        Modal::msgBox(a.texto, a.titulo, a.error ? QMessageBox::Warning : QMessageBox::Information);
        rehusado = rehusado || a.rehusado;
    }
    if (!rehusado)
        Modal::msgBox(QStringLiteral("Finalizado."), QString(), QMessageBox::Information);
}

} // namespace kuz::maintenance
