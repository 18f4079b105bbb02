/*
 * Staff records are browsed in a list on the left and edited on a two-page card on the right. A
 * move in Data1 fires MuestraPersonal, which copies the row into the card, while m_ficha switches
 * between browsing and editing with its lAlta and lModificacion flags. An edit ends either in
 * bAceptar_Click, which gathers the card into a FichaPersonal and saves it, or in bCancelar_Click,
 * which drops it. A new password waits in m_clave between its dialog and the save. The widgets
 * have to be built before m_ficha, which is handed their pointers.
 */
#include "maintenance/frmPerso.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Personal.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/DialogosNombre.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QHeaderView>
#include <QMessageBox>

#include <limits>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// The form only does the placing; the label belongs to padre, and left and top count from padre's
// corner. A twip is 1/1440 of an inch, so the fixed height of 360 is a quarter of an inch.
Label *rotulo(const Form &f, QWidget *padre, const QString &nombre, const QString &texto, int left,
    int top, int width)
{
    auto *l = new Label(nombre, padre);
    l->setCaption(texto);
    f.placeTwips(l, left, top, width, 360);
    return l;
}

TouchButton *tecla(const Form &f, QWidget *padre, const char *nombre, const QString &texto,
    int left, int top, int width = 1200)
{
    auto *b = new TouchButton(QLatin1String(nombre), texto, padre);
    f.placeTwips(b, left, top, width, 600);
    return b;
}

} // namespace

frmPerso::frmPerso()
    : Form(QStringLiteral("frmPerso"))
{
    setWindowTitle(QStringLiteral("Personal"));
    setSizeTwips(15240, 10800);

    // Hidden labels serve as storage here: onLoad fills cCodDpto, departamento() reads it back as
    // a number, and the change watch below treats it as one more field of the card.
    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    cCodDpto->hide();
    cDpto = new Label(QStringLiteral("cDpto"), this);
    cDpto->hide();

    construyeLista();
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 5160, 120, 9960, 10560);
    auto *datos = new QWidget(SSTab1);
    auto *configuracion = new QWidget(SSTab1);
    SSTab1->addTab(datos, QStringLiteral("Datos Usuario"));
    SSTab1->addTab(configuracion, QStringLiteral("Configuración"));
    construyeDatos(datos);
    construyeConfiguracion(configuracion);

    // Comes after the three construye calls because it takes cModo and the lists below take the
    // buttons and frames those calls create; built earlier, it would hold uninitialised pointers.
    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha, fPermisos };
    m_ficha->activosEdicion = { bAlfa, bPassword };
    // The number pad button for the code is listed for additions only, in line with EstableceModo,
    // which makes the code read-only while an existing member is changed.
    m_ficha->activosAlta = { bNum };
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->focoEdicion = cCódigo;
    m_ficha->limpiaFicha = [this] { LimpiaFicha(); };

    m_ficha->seleccionAlEntrar(cCódigo, cDescripción);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("Personal"), { { cDescripción, QStringLiteral("Nombre") } });
    {
        std::vector<CampoFicha> campos = {
            VentanaMantenimiento::campo(
                cDescripción, QStringLiteral("Nombre"), QStringLiteral("Nombre")),
            VentanaMantenimiento::campo(
                cCosteHora, QStringLiteral("CostePersonal"), QStringLiteral("Coste Hora")),
            VentanaMantenimiento::campo(
                cCodDpto, QStringLiteral("IdCodDpto"), QStringLiteral("Departamento")),
        };
        const auto &lista = data::DerechosPersonal();
        // Index i must mean the same right in derechos and in DerechosPersonal();
        // construyeConfiguracion fills the array in that order, so each checkbox is watched
        // against its own column.
        for (size_t i = 0; i < derechos.size(); ++i)
            campos.push_back(VentanaMantenimiento::campo(derechos[i],
                QString::fromLatin1(lista[i].columna), QString::fromUtf8(lista[i].rotulo)));
        m_ficha->vigilaCambios(QStringLiteral("Personal"), { QStringLiteral("IdCodPersonal") },
            VentanaMantenimiento::filaActual(Data1), std::move(campos));
    }
    m_ficha->tactilNumerico(cCódigo, cCódigo, true);
    m_ficha->tactilNumerico(lCod, cCódigo, true);
    m_ficha->tactilTexto(cDescripción, cDescripción, true);
    m_ficha->tactilTexto(lNombre, cDescripción, true);
    m_ficha->tactilNumerico(cCosteHora, cCosteHora, true);
    m_ficha->tactilTexto(Label4, txtCodigosTarjeta, true);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(
        bNumCoste, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCosteHora); });
    connect(bPassword, &TouchButton::activated, this, &frmPerso::bPassword_Click);
    // The label has its own click, separate from the button's, so it asks whether the button is
    // enabled before opening the dialog. Without the test a tap on the caption could change a
    // password outside an edit.
    connect(lPass, &Label::clicked, this, [this] {
        if (bPassword->isEnabled())
            bPassword_Click();
    });

    // Consulta as laid out.
    cModo->setCaption(textoModo(ModoMantenimiento::Consulta));
    // bNum, bAlfa and bPassword lie inside cFicha but are disabled on their own as well. Qt keeps
    // an explicitly disabled child disabled when its parent is enabled, so turning the frame on
    // does not turn them on with it.
    for (QWidget *w :
        std::initializer_list<QWidget *> { cFicha, fPermisos, bNum, bAlfa, bPassword })
        w->setEnabled(false);
    bAceptar->hide();
    bCancelar->hide();
    // Both fields open a window when pressed instead of taking typed text; eventFilter catches the
    // press before the field sees it.
    cPass->installEventFilter(this);
    txtCodigosTarjeta->installEventFilter(this);
}

void frmPerso::muestraModal(Form *llamador)
{
    Forms::runOnce<frmPerso>(llamador);
}

void frmPerso::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 4920, 10560);
    // The grid binds to this record set, so it has to exist first. It has no query yet: onLoad
    // sets the source and reads it.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    DBGrid1 = new BoundGrid(QStringLiteral("DBGrid1"), *Data1, cGrid);
    placeTwips(DBGrid1, 120, 120, 3120, 10320);
    DBGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdCodPersonal"), twips(900));
    DBGrid1->addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), twips(2000));
    const std::array<std::pair<const char *, const char *>, 6> teclas = { {
        { "bArribaM", "▲" },
        { "bAbajoM", "▼" },
        { "bAlta", "Añadir" },
        { "bEliminar", "Eliminar" },
        { "bModificar", "Modificar" },
        { "bCerrar", "Cerrar" },
    } };
    // Holds the buttons in the order of teclas until they are handed to their members below.
    std::array<TouchButton *, 6> b {};
    for (size_t i = 0; i < teclas.size(); ++i) {
        b[i] = new TouchButton(
            QLatin1String(teclas[i].first), QString::fromUtf8(teclas[i].second), cGrid);
        // Buttons are 900 high and start 1000 apart, which leaves a gap of 100: the first is at
        // 120 and the sixth at 120 + 5 * 1000 = 5120.
        placeTwips(b[i], 3360, 120 + int(i) * 1000, 1440, 900);
    }
    // Pairing is by position alone, so the members must follow the order of teclas. Moving an
    // entry there without moving it here would give a button another one's caption and action.
    std::tie(bArribaM, bAbajoM, bAlta, bEliminar, bModificar, bCerrar)
        = std::tuple(b[0], b[1], b[2], b[3], b[4], b[5]);
    connect(bArribaM, &TouchButton::activated, this, &frmPerso::bArribaM_Click);
    connect(bAbajoM, &TouchButton::activated, this, &frmPerso::bAbajoM_Click);
    connect(bAlta, &TouchButton::activated, this, &frmPerso::bAlta_Click);
    connect(bEliminar, &TouchButton::activated, this, &frmPerso::bEliminar_Click);
    connect(bModificar, &TouchButton::activated, this, &frmPerso::bModificar_Click);
    connect(bCerrar, &TouchButton::activated, this, &frmPerso::bCerrar_Click);
    // This connection keeps the card in step with the list: the arrow handlers only move the
    // record set and leave the refilling to it.
    connect(Data1, &RecordSet::rowMoved, this, &frmPerso::MuestraPersonal);
}

void frmPerso::construyeDatos(QWidget *pagina)
{
    cFicha = new QFrame(pagina);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    placeTwips(cFicha, 60, 60, 9720, 9960);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 60, 9480, 360);

    lCod = rotulo(*this, cFicha, QStringLiteral("lCod"), QStringLiteral("Código:"), 120, 660, 1300);
    cCódigo = new TextField(QStringLiteral("cCódigo"), cFicha);
    placeTwips(cCódigo, 1500, 600, 1800, 480);
    bNum = tecla(*this, cFicha, "bNum", QStringLiteral("123"), 3420, 540);

    lNombre = rotulo(
        *this, cFicha, QStringLiteral("lNombre"), QStringLiteral("Nombre:"), 120, 1380, 1300);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    placeTwips(cDescripción, 1500, 1320, 6000, 480);
    bAlfa = tecla(*this, cFicha, "bAlfa", QStringLiteral("ABC"), 7620, 1260);

    lPass = rotulo(
        *this, cFicha, QStringLiteral("lPass"), QStringLiteral("Password:"), 120, 2100, 1300);
    cPass = new TextField(QStringLiteral("cPass"), cFicha);
    cPass->setEchoMode(QLineEdit::Password);
    cPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // QLineEdit also cuts text set from code to this length, so the "****" shown for a stored
    // password just fits.
    cPass->setMaxLength(4);
    // The password changes only through its dialog.
    cPass->setReadOnly(true);
    placeTwips(cPass, 1500, 2040, 1800, 480);
    bPassword = tecla(*this, cFicha, "bPassword", QStringLiteral("Cambiar"), 3420, 1980);

    fListDptos
        = new QGroupBox(QStringLiteral("Seleccione los Departamentos que tiene Acceso :"), cFicha);
    fListDptos->setObjectName(QStringLiteral("fListDptos"));
    placeTwips(fListDptos, 120, 2820, 9480, 5880);
    ListDptos = new QTreeWidget(fListDptos);
    ListDptos->setObjectName(QStringLiteral("ListDptos"));
    ListDptos->setRootIsDecorated(false);
    ListDptos->setHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Departamento") });
    ListDptos->setColumnWidth(0, twips(1000));
    ListDptos->setColumnWidth(1, twips(4000));
    placeTwips(ListDptos, 120, 360, 9240, 5400);

    bAceptar = tecla(*this, cFicha, "bAceptar", QStringLiteral("Aceptar"), 5160, 8940, 2100);
    bCancelar = tecla(*this, cFicha, "bCancelar", QStringLiteral("Cancelar"), 7440, 8940, 2100);
    connect(bAceptar, &TouchButton::activated, this, &frmPerso::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmPerso::bCancelar_Click);
}

void frmPerso::construyeConfiguracion(QWidget *pagina)
{
    fPermisos = new QGroupBox(QStringLiteral("Derechos del Usuario"), pagina);
    fPermisos->setObjectName(QStringLiteral("fPermisos"));
    placeTwips(fPermisos, 60, 60, 9720, 6300);
    const auto &lista = data::DerechosPersonal();
    for (size_t i = 0; i < lista.size(); ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(lista[i].rotulo), fPermisos);
        c->setObjectName(QLatin1String(lista[i].casilla));
        // Ten checkboxes go in each column. For i = 13 the column is 1 and the row 3, which puts
        // the box at left 180 + 4800 = 4980 and top 360 + 3 * 570 = 2070.
        const int columna = int(i) / 10, fila = int(i) % 10;
        placeTwips(c, 180 + columna * 4800, 360 + fila * 570, 4700, 480);
        derechos[i] = c;
    }
    // An alias of the first checkbox, not another widget; it depends on which right
    // DerechosPersonal() lists first.
    cAdmin = derechos[0];

    Frame2 = new QGroupBox(QStringLiteral("Datos Factuación"), pagina);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 60, 6480, 9720, 1200);
    lCoste = rotulo(
        *this, Frame2, QStringLiteral("lCoste"), QStringLiteral("Coste / Hora"), 180, 480, 1500);
    cCosteHora = new TextField(QStringLiteral("cCosteHora"), Frame2);
    cCosteHora->setText(QStringLiteral("0"));
    cCosteHora->setAlignment(Qt::AlignRight);
    placeTwips(cCosteHora, 1800, 420, 1800, 480);
    bNumCoste = tecla(*this, Frame2, "bNumCoste", QStringLiteral("123"), 3720, 360);
    VentanaMantenimiento::rangoImporte(cCosteHora, lCoste);

    Label2 = rotulo(*this, pagina, QStringLiteral("Label2"),
        QStringLiteral("Códigos de Tarjeta Asignados"), 120, 7860, 9480);
    Label4 = rotulo(*this, pagina, QStringLiteral("Label4"),
        QStringLiteral("Códigos Tarjeta camarero:"), 120, 8400, 3000);
    txtCodigosTarjeta = new TextField(QStringLiteral("txtCodigosTarjeta"), pagina);
    placeTwips(txtCodigosTarjeta, 3180, 8340, 6480, 480);
}

// The order matters: the department is needed for the card numbers, and the department list must
// be filled before MuestraPersonal can tick anything in it. The source is set before relee runs
// it.
void frmPerso::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    // A failed load and a blank caption both end as "0", so the caption always holds some text
    // from here on.
    if (!dialogs::CargaDptoFormulario(this) || cCodDpto->caption().trimmed().isEmpty())
        cCodDpto->setCaption(QStringLiteral("0"));
    cargaDepartamentos();
    Data1->setSource(QStringLiteral("SELECT * FROM Personal ORDER BY IdCodPersonal"));
    relee();
    MuestraPersonal();
    m_ficha->lPrimeraVez = true;
}

void frmPerso::onActivate()
{
    // Tells m_ficha whether there is at least one member to stand on.
    m_ficha->primeraActivacion(!Data1->isEmpty());
}

int frmPerso::departamento() const
{
    // toInt gives 0 for text that is not a number, the same value onLoad uses when there is no
    // department.
    return cCodDpto->caption().trimmed().toInt();
}

void frmPerso::cargaDepartamentos()
{
    // Cleared before the query, so a failed read leaves an empty list and not the rows of an
    // earlier one.
    ListDptos->clear();
    auto filas = terminal::ConexionBD().query(QStringLiteral(
        "SELECT IdDepartamento, Descripcion FROM Departamentos ORDER BY IdDepartamento"));
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Error: ") + filas.code());
        return;
    }
    int i = 0;
    for (const QSqlRecord &r : *filas) {
        // The code is trimmed because MuestraPersonal looks departments up by comparing this text
        // exactly; a padded "3 " would never equal "3".
        auto *item = new QTreeWidgetItem(
            ListDptos, { r.value(0).toString().trimmed(), r.value(1).toString() });
        item->setData(0, Qt::UserRole, QStringLiteral("Indice%1").arg(++i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A tree item draws its checkbox only once it has a check state, so setting the flag alone
        // would show no box.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// A failure is reported but not returned: callers carry on with whatever Data1 holds afterwards
// and test isEmpty() or currentRow() themselves.
void frmPerso::relee()
{
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
}

void frmPerso::MuestraPersonal()
{
    // No current row does not have to mean no rows. The change and delete buttons go off only when
    // the list is really empty; in both cases the card is left as it is.
    if (Data1->currentRow() < 0) {
        if (Data1->isEmpty()) {
            bEliminar->setEnabled(false);
            bModificar->setEnabled(false);
        }
        return;
    }
    // The ticks of the previous member go first, since the loop at the end only adds ticks and
    // never removes one.
    for (int i = 0; i < ListDptos->topLevelItemCount(); ++i)
        ListDptos->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    const int codigo = Data1->value(QStringLiteral("IdCodPersonal")).toInt();
    cCódigo->setText(QString::number(codigo));
    cDescripción->setText(Data1->value(QStringLiteral("Nombre")).toString());
    // m_clave takes the stored value and the field gets only what mostrada() gives for display.
    // Reloading a row therefore also drops a password that was set in the dialog but not saved.
    m_clave = ClaveEnEdicion::deFila(Data1->value(QStringLiteral("Clave")));
    cPass->setText(m_clave.mostrada());
    const auto &lista = data::DerechosPersonal();
    for (size_t i = 0; i < lista.size(); ++i)
        derechos[i]->setChecked(Data1->value(QLatin1String(lista[i].columna)).toInt() != 0);
    // The cards depend on the department as well as on the member. A failed lookup shows as an
    // empty field, without a message.
    txtCodigosTarjeta->setText(data::TarjetasDeCamarero(departamento(), codigo).valueOr({}));
    // Rows made before the cost existed show none.
    const QVariant coste = Data1->value(QStringLiteral("CostePersonal"));
    auto importe = Importe::fromVariant(coste, Importe());
    if (!importe.ok()) {
        Modal::msgBox(
            importe.error(), QStringLiteral("Captura de Errores"), QMessageBox::Information);
        return;
    }
    cCosteHora->setText(common::ImporteLlano(*importe));
    auto dptos = data::DepartamentosDePersonal(terminal::ConexionBD(), codigo);
    if (!dptos.ok()) {
        Modal::msgBox(common::TextoFallo(dptos.error()), QStringLiteral("Captura de Errores"),
            QMessageBox::Information);
        return;
    }
    // Each department code is matched by its text in the first column, so 7 ticks the row reading
    // "7". A code that has no row in the list ticks nothing.
    for (int d : *dptos)
        for (int i = 0; i < ListDptos->topLevelItemCount(); ++i)
            if (ListDptos->topLevelItem(i)->text(0) == QString::number(d))
                ListDptos->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void frmPerso::LimpiaFicha()
{
    cCódigo->clear();
    cDescripción->clear();
    // Built from an empty QVariant, as for a row whose Clave holds nothing, so the password of the
    // member last shown cannot pass to the next one.
    m_clave = ClaveEnEdicion::deFila(QVariant());
    cPass->clear();
    // A new member starts with no right, no cost, no department and no card, never with those
    // of the member shown before.
    for (QCheckBox *d : derechos)
        d->setChecked(false);
    cCosteHora->setText(QStringLiteral("0"));
    for (int i = 0; i < ListDptos->topLevelItemCount(); ++i)
        ListDptos->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    txtCodigosTarjeta->clear();
}

// Both callers set lAlta and lModificacion before coming here, and the mode is asked only after
// CambiaModo has run.
void frmPerso::EstableceModo(bool edita)
{
    m_ficha->CambiaModo(edita);
    // The code of a member being changed stays as loaded: the change is keyed on it.
    cCódigo->setReadOnly(m_ficha->modo() == ModoMantenimiento::Modificacion);
}

void frmPerso::bArribaM_Click()
{
    // The card is not touched here; the move itself triggers MuestraPersonal through rowMoved.
    Data1->anteriorLista();
}

void frmPerso::bAbajoM_Click()
{
    Data1->siguienteLista();
}

void frmPerso::bAlta_Click()
{
    // The two flags are set as a pair so that one left over from an earlier edit cannot survive.
    // Data1 stays on its row meanwhile, which is what bAceptar_Click later returns to.
    m_ficha->lAlta = true;
    m_ficha->lModificacion = false;
    LimpiaFicha();
    EstableceModo(true);
}

void frmPerso::bModificar_Click()
{
    m_ficha->lModificacion = true;
    m_ficha->lAlta = false;
    // Nothing is loaded, because the card already shows the current row.
    EstableceModo(true);
}

void frmPerso::bAceptar_Click()
{
    // Read once at the start, so the save works with one answer whatever happens to the flag while
    // it runs.
    const bool alta = m_ficha->lAlta;
    // Remembers the row that was current before the edit, not the one being saved. After adding
    // member 12 while standing on member 5, the list goes back to 5; with no current row it goes
    // to the first.
    const std::optional<int> recordado = Data1->currentRow() >= 0
        ? std::optional<int>(Data1->value(QStringLiteral("IdCodPersonal")).toInt())
        : std::nullopt;
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    data::FichaPersonal f;
    f.codigo = cCódigo->text();
    f.nombre = cDescripción->text();
    // An empty optional tells GuardaPersonal that there is no new password to store. A new member
    // has no stored one to keep, so the optional is always filled there, with a null value if no
    // password was set.
    f.clave = alta ? std::optional<QVariant>(m_clave.paraGuardar().value_or(QVariant()))
                   : m_clave.paraGuardar();
    for (size_t i = 0; i < derechos.size(); ++i)
        f.derechos[i] = derechos[i]->isChecked();
    f.departamento = departamento();
    f.coste = cCosteHora->text();
    // Only ticked rows are collected, so the member's departments are passed as the full wanted
    // set and not as a list of changes.
    for (int i = 0; i < ListDptos->topLevelItemCount(); ++i)
        if (ListDptos->topLevelItem(i)->checkState(0) == Qt::Checked)
            f.departamentos.push_back(ListDptos->topLevelItem(i)->text(0).toInt());

    // GuardaPersonal reports through these two besides its status: campo names the field at fault
    // and fallo carries the database error, if there was one.
    data::CampoPersonal campo = data::CampoPersonal::Ninguno;
    DbError fallo;
    const auto guardado = m_ficha->guardaCambio(
        [&] { return data::GuardaPersonal(terminal::ConexionBD(), f, alta, &campo, &fallo); });
    // Without a result there is no outcome to report, so the window stays in edit mode with
    // everything typed still in place.
    if (!guardado)
        return;
    if (const Status &s = *guardado; !s.ok()) {
        if (VentanaMantenimiento::avisaRegistroEliminado(s))
            return;
        // A refused statement gets the message that can name the member's code. A busy database,
        // or a failure with no database error behind it, gets the plain text of the status.
        if (fallo.kind != DbErrorKind::None && fallo.kind != DbErrorKind::Busy)
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text().trimmed());
        else
            common::MuestraFallo({}, s.error(), s.code());
        // The page is brought forward before the focus is set, since a field on the hidden page
        // could not be seen or typed into. Code and name are on page 0, the cost on page 1.
        switch (campo) {
        case data::CampoPersonal::Codigo:
            SSTab1->setCurrentIndex(0);
            cCódigo->setFocus();
            break;
        case data::CampoPersonal::Nombre:
            SSTab1->setCurrentIndex(0);
            cDescripción->setFocus();
            break;
        case data::CampoPersonal::Coste:
            SSTab1->setCurrentIndex(1);
            cCosteHora->setFocus();
            break;
        case data::CampoPersonal::Ninguno:
            break;
        }
        return;
    }
    // Reached only after a successful save; each failure above returns earlier and leaves the edit
    // open for another try.
    m_ficha->terminaEdicion();
    // Undoes the lock that EstableceModo puts on the code when a member is changed.
    cCódigo->setReadOnly(false);
    relee();
    if (recordado)
        Data1->findFirst([&](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCodPersonal")).toInt() == *recordado;
        });
    else
        Data1->moveFirst();
    // Called directly so that the card shows the stored values even if the list ends on the same
    // row and no move is signalled.
    MuestraPersonal();
    m_ficha->habilitaFilas(true);
}

void frmPerso::bCancelar_Click()
{
    m_ficha->terminaEdicion();
    cCódigo->setReadOnly(false);
    // Reading the row again overwrites everything typed, including the ticks and a pending
    // password in m_clave.
    if (!Data1->isEmpty())
        MuestraPersonal();
}

void frmPerso::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    // Copied now because the question, the deletion and the messages need the code, while relee
    // later replaces the rows it came from.
    const int codigo = Data1->value(QStringLiteral("IdCodPersonal")).toInt();
    Db &db = terminal::ConexionBD();
    // Runs before the question, so nobody is asked to confirm a deletion that would then be
    // refused.
    if (const Status guarda = data::CompruebaBajaPersonal(db, codigo); !guarda.ok()) {
        common::MuestraFallo({}, guarda.error(), guarda.code());
        return;
    }
    if (!VentanaMantenimiento::preguntaEliminar(
            QStringLiteral("¿Desea eliminar el registro: ") + QString::number(codigo) + u'?'))
        return;
    DbError fallo;
    const Status s = data::EliminaPersonal(db, codigo, &fallo);
    if (!s.ok()) {
        common::MuestraFallo({}, s.error(), s.code());
        return;
    }
    LimpiaFicha();
    relee();
    if (!Data1->eof())
        Data1->moveNext();
    // With the last member gone the card stays as LimpiaFicha left it, and the buttons that need a
    // row are switched off.
    if (Data1->isEmpty()) {
        m_ficha->habilitaFilas(false);
        return;
    }
    // Past the end there is no row to show, so the list steps back to its last one.
    if (Data1->eof())
        Data1->moveLast();
}

void frmPerso::bCerrar_Click()
{
    done(QDialog::Rejected);
}

void frmPerso::bPassword_Click()
{
    // A new member sets a password without giving an old one.
    if (m_ficha->lAlta) {
        // The dialog works on a separate value, and m_clave changes only if it is accepted.
        // Cancelling keeps a password already chosen for this new member.
        ClaveEnEdicion nueva;
        if (CambiaClave(this, nueva, QString(), cPass))
            m_clave = nueva;
        return;
    }
    // An existing member's password is edited in m_clave itself, with the code passed along to say
    // whose it is. It stays in the window until bAceptar_Click saves it.
    CambiaClave(this, m_clave, cCódigo->text(), cPass);
}

void frmPerso::txtCodigosTarjeta_Click()
{
    // The card window reads this window's member and department itself.
    dialogs::AbreDialogo(QStringLiteral("frmMTarj"), this, nullptr);
}

// Returning true swallows the press, so the field neither takes the focus nor places a cursor. The
// password reacts only while its button is enabled; the card field has no such test and opens its
// window while browsing too.
bool frmPerso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cPass && bPassword->isEnabled()) {
            bPassword_Click();
            return true;
        }
        if (watched == txtCodigosTarjeta) {
            txtCodigosTarjeta_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::maintenance
