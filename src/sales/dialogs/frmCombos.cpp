/*
 * Edits which dishes a combo offers, as groups of keys stored in the table Combos. Products of the
 * chosen category are listed in m_productos, placed on keys by ponProducto and kept in the
 * Combinado arrays until bAceptarGrupo_Click gathers them and saves the whole group. The group in
 * hand is the global terminal::nPaginaBotones, read through grupoActual, so it has to be set
 * before a group is painted or saved. Keys take dishes only in group mode, which ponModoGrupo
 * switches. Two guards, m_guarda for the group and m_guardaUnidades for the units of one row,
 * begin a change when data is shown and decide at saving whether it may be written.
 */
#include "sales/dialogs/frmCombos.h"

#include "common/Avisos.h"
#include "data/catalogo/AyudasCategoria.h"
#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/Productos.h"
#include "data/ventas/Arranque.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "maintenance/frmCPre.h"
#include "maintenance/frmCateg.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/dialogs/frmGrupos.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/EscrituraPanel.h"
#include "sales/panel/GuardaCombos.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QSqlRecord>

namespace kuz::sales {

using namespace platform;

namespace {

constexpr int kGrupos = panel::kGruposMenu;
constexpr int kColumnas = 7;
const QString kTitulo = QStringLiteral("Mantenimiento de Combos de Articulos");

} // namespace

// Builds the controls first, then the connections, then the two guards. No data is read here: that
// waits for the first activation.
frmCombos::frmCombos()
    : DialogoOpciones(QStringLiteral("frmCombos"), [this](int i) { bBoton_Click(i); })
{
    setWindowTitle(kTitulo);
    setSizeTwips(15240, 11160);

    // The group tabs over the dish keys, seven keys to a row.
    auto *fGrupos = new QFrame(this);
    fGrupos->setObjectName(QStringLiteral("fGrupos"));
    placeTwips(fGrupos, 60, 60, 9720, 1260);
    for (int i = 0; i < kGrupos; ++i) {
        auto *b = new TouchButton(QStringLiteral("bBotonp"), QString(), this);
        b->setProperty("index", i);
        placeTwips(b, 120 + 1200 * i, 180, 1140, 1020);
        bBotonp.set(i, b);
        lBotonp.set(i, creaRotulo(b, QStringLiteral("lBotonp"), i));
        placeTwips(lBotonp(i), 15, 15, 1110, 660);
        auto *s = new QLabel(b);
        s->setObjectName(QStringLiteral("sPanels"));
        // The strip lies on the tab, so it lets the mouse through and a press there still reaches
        // the tab.
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(s, 15, 675, 1110, 330);
        s->setVisible(false);
        sPanels.set(i, s);
        connect(b, &TouchButton::activated, this, [this, i] { bBotonp_Click(i); });
    }
    fPanel = new QFrame(this);
    fPanel->setObjectName(QStringLiteral("fPanel"));
    placeTwips(fPanel, 60, 1380, 9720, 9720);
    for (int i = 0; i < kSlotsOpcion; ++i) {
        // The keys come from the base and move into fPanel, so enabling or disabling that frame
        // governs all of them at once.
        TouchButton *b = bBoton(i);
        b->setParent(fPanel);
        // The remainder gives the column and the quotient the row: key 9 falls in column 2, row 1,
        // at 2820 by 1310 twips.
        placeTwips(b, 60 + (i % kColumnas) * 1380, 120 + (i / kColumnas) * 1190, 1320, 1110);
        lBoton(i)->setGeometry(b->rect().adjusted(6, 6, -6, -6));
        // The label covers nearly the whole key, so it must receive the mouse itself for
        // eventFilter to see the press and call lBoton_Click.
        lBoton(i)->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        lBoton(i)->installEventFilter(this);
        // Changing a widget's parent hides it, so it has to be shown again.
        b->show();
    }
    creaMarcas(fPanel);
    Line1 = lineaMarca(this, QStringLiteral("Line1"));
    Line2 = lineaMarca(this, QStringLiteral("Line2"));

    // At the right: the combo, the products, the options, the groups and the actions.
    auto *fProdSel = new QGroupBox(QStringLiteral("Combo Seleccionado"), this);
    fProdSel->setObjectName(QStringLiteral("fProdSel"));
    placeTwips(fProdSel, 9900, 0, 5280, 1380);
    // The combo's fields are children of the window, not of this box; lowering the box keeps them
    // visible on top of it.
    fProdSel->lower();
    placeTwips(etiqueta("lCodigo", QStringLiteral("Código:"), this), 10020, 300, 900, 300);
    placeTwips(cCódigo, 10980, 300, 1500, 300);
    // A hidden label that carries the combo's category; idCategoria reads it back from the
    // caption.
    cCate = valor("cCate", this);
    cCate->hide();
    placeTwips(
        etiqueta("lDescripcion", QStringLiteral("Descripción"), this), 10020, 660, 1500, 300);
    placeTwips(cDesc, 10020, 960, 2880, 360);
    placeTwips(bMuestra, 13080, 300, 1980, 1020);
    lMuestra->setGeometry(bMuestra->rect());

    fProductos = new QGroupBox(QStringLiteral("Productos"), this);
    fProductos->setObjectName(QStringLiteral("fProductos"));
    placeTwips(fProductos, 9900, 1440, 5280, 5100);
    placeTwips(
        etiqueta("lCategoria", QStringLiteral("Categoría"), fProductos), 120, 300, 1200, 300);
    bCategorías = new TouchButton(QStringLiteral("bCategorías"), QStringLiteral("..."), fProductos);
    placeTwips(bCategorías, 120, 600, 600, 480);
    cCodCategoría = valor("cCodCategoría", fProductos);
    placeTwips(cCodCategoría, 780, 600, 720, 480);
    cCategoría = valor("cCategoría", fProductos);
    placeTwips(cCategoría, 1560, 600, 3600, 480);
    dxDBGrid2 = new ListBox(QStringLiteral("dxDBGrid2"), fProductos);
    placeTwips(dxDBGrid2, 120, 1140, 5040, 2280);
    auto tecla = [](QWidget *padre, const char *nombre, const QString &texto) {
        return new TouchButton(QString::fromLatin1(nombre), texto, padre);
    };
    OrdNum = tecla(fProductos, "OrdNum", QStringLiteral("A-Z"));
    placeTwips(OrdNum, 120, 3480, 1200, 720);
    OrdALf = tecla(fProductos, "OrdALf", QStringLiteral("Z-A"));
    placeTwips(OrdALf, 1380, 3480, 1200, 720);
    bPasarArticulos = tecla(fProductos, "bPasarArticulos", QStringLiteral("Pasar"));
    placeTwips(bPasarArticulos, 2640, 3480, 1200, 720);
    bBaja = tecla(fProductos, "bBaja", QStringLiteral("Quitar"));
    placeTwips(bBaja, 3900, 3480, 1260, 720);
    bModi = new ToggleButton(QStringLiteral("bModi"), QStringLiteral("Asignar"), fProductos);
    placeTwips(bModi, 120, 4260, 1800, 720);
    placeTwips(etiqueta("lMaxPlatos", QStringLiteral("Carga Max Platos:"), fProductos), 2040, 4440,
        2040, 360);
    txtMaxPlatos = new TextField(QStringLiteral("txtMaxPlatos"), fProductos);
    txtMaxPlatos->setText(QStringLiteral("0"));
    placeTwips(txtMaxPlatos, 4140, 4380, 1020, 480);
    // A press on this field opens the numeric dialog through eventFilter.
    txtMaxPlatos->installEventFilter(this);

    auto *fOpciones = new QGroupBox(QStringLiteral("Opciónes Menú"), this);
    fOpciones->setObjectName(QStringLiteral("fOpciones"));
    placeTwips(fOpciones, 9900, 6600, 5280, 960);
    BtnAuto = new QCheckBox(QStringLiteral("Cargar Todos los Platos"), fOpciones);
    BtnAuto->setObjectName(QStringLiteral("BtnAuto"));
    placeTwips(BtnAuto, 120, 300, 2640, 540);
    cCogerUnidadAuto = new QCheckBox(QStringLiteral("Coger Unidades/ratios"), fOpciones);
    cCogerUnidadAuto->setObjectName(QStringLiteral("cCogerUnidadAuto"));
    placeTwips(cCogerUnidadAuto, 2760, 300, 2460, 540);

    bNewGrupo = tecla(this, "bNewGrupo", QStringLiteral("Crear Grupo"));
    placeTwips(bNewGrupo, 9900, 7620, 1700, 960);
    bModiGrupo = tecla(this, "bModiGrupo", QStringLiteral("Modificar Grupos"));
    placeTwips(bModiGrupo, 11690, 7620, 1700, 960);
    bBajaGrupo = tecla(this, "bBajaGrupo", QStringLiteral("Borrar Grupo"));
    placeTwips(bBajaGrupo, 13480, 7620, 1700, 960);
    // Saving and cancelling take the same places as creating and modifying. ponModoGrupo shows one
    // set or the other, never both.
    bAceptarGrupo = tecla(this, "bAceptarGrupo", QStringLiteral("Guardar Grupo"));
    placeTwips(bAceptarGrupo, 9900, 7620, 1700, 960);
    bCancelGrupo = tecla(this, "bCancelGrupo", QStringLiteral("Cancelar Grupo"));
    placeTwips(bCancelGrupo, 11690, 7620, 1700, 960);

    auto *fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 9900, 8640, 5280, 2460);
    Command1 = tecla(fAcciones, "Command1", QStringLiteral("Ver Combo"));
    placeTwips(Command1, 120, 300, 1620, 960);
    bBuscar = tecla(fAcciones, "bBuscar", QStringLiteral("Buscar"));
    placeTwips(bBuscar, 1830, 300, 1620, 960);
    bModP = new ToggleButton(
        QStringLiteral("bModP"), QStringLiteral("Modificar\nProducto"), fAcciones);
    placeTwips(bModP, 3540, 300, 1620, 960);
    bAceptar = tecla(fAcciones, "bAceptar", QStringLiteral("Aceptar"));
    placeTwips(bAceptar, 120, 1380, 2460, 960);
    bCancelar = tecla(fAcciones, "bCancelar", QStringLiteral("Cancelar"));
    placeTwips(bCancelar, 2700, 1380, 2460, 960);

    fVistaCombo = new QGroupBox(QStringLiteral("Actualizar Combo"), this);
    fVistaCombo->setObjectName(QStringLiteral("fVistaCombo"));
    // This box opens over the dish keys, so it paints its own background to keep them from showing
    // through.
    fVistaCombo->setAutoFillBackground(true);
    placeTwips(fVistaCombo, 600, 1800, 8640, 6600);
    dxDBGrid1 = new ListBox(QStringLiteral("dxDBGrid1"), fVistaCombo);
    placeTwips(dxDBGrid1, 120, 300, 8400, 4440);
    auto *fUnidad = new QGroupBox(QStringLiteral("Actualizar Unidad Venta"), fVistaCombo);
    fUnidad->setObjectName(QStringLiteral("fUnidad"));
    placeTwips(fUnidad, 120, 4860, 8400, 1620);
    placeTwips(etiqueta("lUnidad", QStringLiteral("Unidad:"), fUnidad), 120, 540, 900, 360);
    txtUnidad = new TextField(QStringLiteral("txtUnidad"), fUnidad);
    placeTwips(txtUnidad, 1080, 480, 1200, 480);
    txtUnidad->installEventFilter(this);
    Command2 = tecla(fUnidad, "Command2", QStringLiteral("Actualizar"));
    placeTwips(Command2, 2520, 300, 2040, 1080);
    Command3 = tecla(fUnidad, "Command3", QStringLiteral("Cerrar"));
    placeTwips(Command3, 6240, 300, 2040, 1080);
    fVistaCombo->hide();

    connect(bCategorías, &TouchButton::activated, this, &frmCombos::eligeFamilia);
    connect(cCategoría, &Label::clicked, this, &frmCombos::eligeFamilia);
    connect(cCodCategoría, &Label::clicked, this, &frmCombos::eligeFamilia);
    // The name follows the code whoever sets it: the category picker, the first activation or
    // posicionaProducto. An empty code leaves the name as it was; a failed lookup blanks it.
    connect(cCodCategoría, &Label::changed, this, [this] {
        const QString c = cCodCategoría->caption().trimmed();
        if (c.isEmpty())
            return;
        auto nombre = data::TextoCategoria(terminal::ConexionBD(), c.toInt());
        cCategoría->setCaption(nombre.ok() ? *nombre : QString());
    });
    connect(OrdNum, &TouchButton::activated, this,
        [this] { listaProductos(QStringLiteral("Descripcion")); });
    connect(OrdALf, &TouchButton::activated, this,
        [this] { listaProductos(QStringLiteral("Descripcion DESC")); });
    connect(bPasarArticulos, &TouchButton::activated, this, &frmCombos::bPasarArticulos_Click);
    connect(bBaja, &TouchButton::activated, this, &frmCombos::bBaja_Click);
    connect(bNewGrupo, &TouchButton::activated, this, &frmCombos::bNewGrupo_Click);
    // The mode goes on before painting, because pintaGrupo begins the guarded change only in group
    // mode.
    connect(bModiGrupo, &TouchButton::activated, this, [this] {
        lEditGrupo = true;
        lAltaGrupo = false;
        ponModoGrupo(true);
        pintaGrupo();
    });
    connect(bBajaGrupo, &TouchButton::activated, this, &frmCombos::bBajaGrupo_Click);
    connect(bAceptarGrupo, &TouchButton::activated, this, &frmCombos::bAceptarGrupo_Click);
    connect(bCancelGrupo, &TouchButton::activated, this, [this] {
        lEditGrupo = lAltaGrupo = false;
        ponModoGrupo(false);
    });
    connect(Command1, &TouchButton::activated, this, &frmCombos::Command1_Click);
    connect(bBuscar, &TouchButton::activated, this,
        [this] { dialogs::AbreDialogo(QStringLiteral("frmBusca"), this, nullptr); });
    // Clearing the list reports row -1, hence the range check. The text is set before the change
    // begins, so the guard starts from the units the person sees. m_guardaUnidades is created
    // further down, which is soon enough because the list gets no rows until Command1_Click.
    connect(dxDBGrid1, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0 && fila < int(m_filasCombo.size())) {
            txtUnidad->setText(
                QLocale(QLocale::Spanish).toString(m_filasCombo[size_t(fila)].unidades));
            m_guardaUnidades->empiezaCambio();
        }
    });
    connect(Command2, &TouchButton::activated, this, &frmCombos::Command2_Click);
    connect(Command3, &TouchButton::activated, fVistaCombo, &QWidget::hide);
    connect(bAceptar, &TouchButton::activated, this, &frmCombos::accept);
    connect(bCancelar, &TouchButton::activated, this, &frmCombos::bCancelar_Click);
    vigilaGrupo();
    m_guardaUnidades = new maintenance::VentanaMantenimiento(this, nullptr);
    // The row handed to the guard is the record Command1_Click kept, so its query must go on
    // selecting these four key columns and Unidades. With no row selected the record is empty.
    m_guardaUnidades->vigilaCambios(QStringLiteral("Combos"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"), QStringLiteral("FK_GRUPO"),
            QStringLiteral("Orden") },
        maintenance::FilaCargada([this] {
            const int fila = dxDBGrid1->listIndex();
            return fila >= 0 && fila < int(m_filasCombo.size()) ? m_filasCombo[size_t(fila)].fila
                                                                : QSqlRecord();
        }),
        { maintenance::VentanaMantenimiento::campo(
            txtUnidad, QStringLiteral("Unidades"), QStringLiteral("Unidad")) });
    centreOnScreen();
}

// Describes to the guard the rows that make up one group, both as the table holds them and as the
// keys show them. The functions are called later and read the controls at that moment, so they
// follow a change of combo or of group without being set again.
void frmCombos::vigilaGrupo()
{
    m_guarda = new maintenance::VentanaMantenimiento(this, nullptr);
    maintenance::FilasFicha filas;
    filas.tabla = QStringLiteral("Combos");
    filas.donde = QStringLiteral("IdCategoria = ? AND IdProducto = ? AND FK_GRUPO = ?");
    // The values fill the three placeholders of the condition in order. With no combo loaded, both
    // ids are 0 and the list is empty.
    filas.valores = [this]() -> QVariantList {
        if (idCategoria() == 0 && idProducto() == 0)
            return {};
        return { idCategoria(), idProducto(), grupoActual() };
    };
    filas.clave = QStringLiteral("Orden");
    // Same order as the values estado gives for each dish: category, code, units. Change one and
    // the other must follow.
    filas.columnas
        = { QStringLiteral("Categoria"), QStringLiteral("Codigo"), QStringLiteral("Unidades") };
    filas.copia = { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto"),
        QStringLiteral("Categoria"), QStringLiteral("Codigo"), QStringLiteral("Orden"),
        QStringLiteral("Unidades"), QStringLiteral("Descripcion"), QStringLiteral("CFondo"),
        QStringLiteral("CTexto"), QStringLiteral("Automatico"), QStringLiteral("CogerUnidadAuto"),
        QStringLiteral("CargaMaxPlatos"), QStringLiteral("FK_GRUPO"),
        QStringLiteral("OrdenPlato") };
    // A dish is what the save writes of its key.
    filas.estado = [this] {
        // A key holds a dish only if its label has text. The arrays may still carry the codes of a
        // dish already taken off, so the text is tested first.
        std::map<int, QVariantList> platos;
        for (int i = 0; i < kSlotsOpcion; ++i)
            if (!lBoton(i)->text().isEmpty())
                platos[i] = { CombinadoIdCategoria[size_t(i)], CombinadoCodigo[size_t(i)],
                    CombinadoUnidades[size_t(i)] };
        return platos;
    };
    filas.rotulo = [this](int i) {
        // Keys are numbered from 1 for the person: index 4 labelled Paella reads «Botón 5
        // (Paella)». Line breaks in the label are flattened to spaces.
        const QString texto = lBoton(i) ? lBoton(i)->text().simplified() : QString();
        return texto.isEmpty() ? QStringLiteral("Botón %1").arg(i + 1)
                               : QStringLiteral("Botón %1 (%2)").arg(i + 1).arg(texto);
    };
    // A dish another terminal adds to an empty group waits on the combo's product row.
    filas.bloquea = [this]() -> Status {
        const auto r = panel::bloqueaFila(terminal::ConexionBD(),
            QStringLiteral(
                "SELECT IdProducto FROM Productos WHERE IdCategoria = ? AND IdProducto = ?"),
            { idCategoria(), idProducto() });
        if (!r.ok())
            return Status::failureOf(r);
        // Deleted meanwhile by another terminal: the rows would hang on nothing.
        return *r ? Status() : data::registroEliminado();
    };
    m_guarda->vigilaFilas(std::move(filas));
}

// Adds this window's tabs and check boxes to the keys the base supplies. The result holds pointers
// to members, so it is for immediate use and must not outlive the dialog.
panel::ControlesPanel frmCombos::controles() const
{
    panel::ControlesPanel p = DialogoOpciones::controles();
    p.bBotonp = &bBotonp;
    p.lBotonp = &lBotonp;
    p.sPanels = &sPanels;
    p.muestra = bMuestra;
    p.BtnAuto = BtnAuto;
    p.cCogerUnidadAuto = cCogerUnidadAuto;
    return p;
}

// An empty or non-numeric caption gives 0, which vigilaGrupo takes, when both ids are 0, as no
// combo at all.
int frmCombos::idCategoria() const
{
    return cCate->caption().trimmed().toInt();
}

int frmCombos::idProducto() const
{
    return cCódigo->caption().trimmed().toInt();
}

// The page is shared by the whole terminal and may be negative; group 0 then stands in for it.
int frmCombos::grupoActual() const
{
    return terminal::nPaginaBotones < 0 ? 0 : terminal::nPaginaBotones;
}

void frmCombos::aviso(const QString &texto)
{
    common::MuestraAviso(texto, QStringLiteral("Aviso"), QStringLiteral("Falso"));
}

void frmCombos::onLoad()
{
    panel::LimpiaBotones(controles(), true);
    ponModoGrupo(false);
}

void frmCombos::onActivate()
{
    if (!m_primeraActivacion)
        return;
    // Cleared before the reads, because a notice shown by one of them brings the activation back
    // when it closes and would start the load again.
    m_primeraActivacion = false;
    auto primera = data::CargaPrimeraCategoria(terminal::ConexionBD());
    if (common::AvisaLecturaFallida(primera, "las categorías", kTitulo))
        return;
    // The read worked but found no category: there is nothing to build a combo from, so the window
    // closes after the notice.
    if (!*primera) {
        common::MuestraAviso(QString::fromUtf8(data::kAvisoSinCategorias),
            QString::fromUtf8(data::kTituloSinCategorias), QStringLiteral("Falso"));
        reject();
        return;
    }
    // Goes first, since listaProductos takes the category from this caption.
    cCodCategoría->setCaption(QString::number((*primera)->idCategoria));
    listaProductos(QStringLiteral("IdProducto"), true);
    pintaPestanas();
    // Must come before pintaGrupo, which would otherwise paint whatever page the terminal had
    // last.
    terminal::nPaginaBotones = 0;
    pintaGrupo();
    setWindowTitle(kTitulo + QStringLiteral("    (") + cCódigoC + QStringLiteral(" - ") + cMenu
        + QStringLiteral(")"));
    marcaPestana(0);
    marcaTecla(m_seleccionado);
}

// Reads the products of the category in cCodCategoría into m_productos and the visible list, row
// for row. With soloVisibles it leaves out those marked as not visible; a null mark counts as
// visible. The order is joined into the text because a bound parameter cannot name a sort column.
void frmCombos::listaProductos(const QString &orden, bool soloVisibles)
{
    // `orden` is one of this window's three fixed orders.
    const QString sql = QStringLiteral("SELECT IdCategoria, IdProducto, Descripcion, "
                                       "Personalizado, CFondo, CTexto FROM Productos WHERE "
                                       "IdCategoria = ?")
        + (soloVisibles ? QStringLiteral(" AND COALESCE(NoVisible, 0) = 0") : QString())
        + QStringLiteral(" ORDER BY ") + orden;
    const int familia = cCodCategoría->caption().trimmed().toInt();
    auto filas = terminal::ConexionBD().query(sql, { familia });
    // Both are emptied before the result is checked, so a failed read leaves them equally empty
    // and no row points at an old product.
    m_productos.clear();
    dxDBGrid2->clearItems();
    if (common::AvisaLecturaFallida(filas, "los productos", kTitulo))
        return;
    std::optional<data::ColoresBoton> familiaColores;
    // A failed colour lookup is not reported: the products are still listed, and those without
    // colours of their own keep the defaults of Producto.
    if (auto c = data::ColoresCategoria(familia); c.ok())
        familiaColores = *c;
    for (const QSqlRecord &f : *filas) {
        Producto p;
        p.categoria = f.value(0).toInt();
        p.codigo = f.value(1).toInt();
        p.descripcion = f.value(2).toString();
        // A personalised product brings its own colours; the others take those of their category.
        if (f.value(3).toInt() != 0) {
            p.fondo = f.value(4).toInt();
            p.texto = f.value(5).toInt();
        } else if (familiaColores) {
            p.fondo = familiaColores->fondo;
            p.texto = familiaColores->texto;
        }
        // The item's data is the index the product is about to get, so list row and vector
        // position agree, as productoActual needs.
        dxDBGrid2->addItemWithData(QString::number(p.codigo) + QStringLiteral("  ") + p.descripcion,
            int(m_productos.size()));
        m_productos.push_back(p);
    }
    if (!m_productos.empty())
        dxDBGrid2->setListIndex(0);
}

// Switches the list to a category and selects the product in it. The caption has to change before
// the list is read; if the product is not there, the first row stays selected.
void frmCombos::posicionaProducto(int categoria, int producto)
{
    cCodCategoría->setCaption(QString::number(categoria));
    listaProductos(QStringLiteral("IdProducto"));
    for (int fila = 0; fila < int(m_productos.size()); ++fila)
        if (m_productos[size_t(fila)].codigo == producto)
            dxDBGrid2->setListIndex(fila);
}

// Points into m_productos, so it is valid only until listaProductos runs again. Null when no row
// is selected.
const frmCombos::Producto *frmCombos::productoActual() const
{
    const int fila = dxDBGrid2->listIndex();
    return fila >= 0 && fila < int(m_productos.size()) ? &m_productos[size_t(fila)] : nullptr;
}

void frmCombos::eligeFamilia()
{
    Forms::llamaModal<maintenance::frmCateg>(this, cCodCategoría);
    Forms::unload<maintenance::frmCateg>();
    // With no category in the field the present list is kept.
    if (cCodCategoría->caption().trimmed().isEmpty())
        return;
    listaProductos(QStringLiteral("IdProducto"));
}

// Switches between browsing and editing a group. Besides swapping the buttons it enables fPanel,
// the state that bBoton_Click and eventFilter consult before acting on a key.
void frmCombos::ponModoGrupo(bool on)
{
    m_modoGrupo = on;
    bAceptarGrupo->setVisible(on);
    bCancelGrupo->setVisible(on);
    bNewGrupo->setVisible(!on);
    bModiGrupo->setVisible(!on);
    bBajaGrupo->setVisible(!on);
    fPanel->setEnabled(on);
}

void frmCombos::marcaPestana(int k)
{
    // Line1 goes just above the tab and Line2 just below it. Tabs and lines share the window's
    // coordinates, so the tab's position is used without converting it. An index without a tab
    // leaves the lines where they are.
    const QWidget *b = bBotonp(k);
    if (!b)
        return;
    const int x = b->x() - twips(10);
    Line1->setGeometry(x, b->y() - twips(10) - 1, b->width(), 3);
    Line2->setGeometry(x, b->y() + b->height() + twips(30) - 1, b->width(), 3);
    Line1->show();
    Line2->show();
    Line1->raise();
    Line2->raise();
}

// Clears the keys and reads the current group from the database, so dishes placed but not saved
// are lost. Callers set the mode and the page first, as both decide what happens here.
void frmCombos::pintaGrupo()
{
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    if (const Status s
        = panel::CargaBotonesCombo(p, idCategoria(), idProducto(), grupoActual(), true);
        !s.ok())
        aviso(common::TextoFallo(s.error()));
    // The group an edit shows is the one its save writes: its change begins as it is read.
    if (m_modoGrupo)
        m_guarda->empiezaCambio();
}

void frmCombos::ponProducto(int i, const Producto &p)
{
    lBoton(i)->setText(p.descripcion);
    CombinadoIdCategoria[size_t(i)] = p.categoria;
    CombinadoCodigo[size_t(i)] = p.codigo;
    // The colours are painted and also stored as tags, because bAceptarGrupo_Click reads them back
    // from the tags when it saves.
    panel::pinta(bBoton(i), lBoton(i), p.fondo, p.texto);
    panel::setTag(bBoton(i), p.fondo);
    panel::setTag(lBoton(i), p.texto);
}

void frmCombos::bBoton_Click(int i)
{
    // The keys take dishes only in group edit mode.
    if (!fPanel->isEnabled())
        return;
    // The key is selected even if nothing is assigned afterwards, which is how one is chosen for
    // bBaja_Click while bModi is off.
    m_seleccionado = i;
    marcaTecla(i);
    const Producto *p = productoActual();
    if (!p || !bModi->value())
        return;
    // Only a used key asks first. The answer -1 is the yes; anything else leaves the dish in
    // place.
    if (!lBoton(i)->text().isEmpty()
        && common::PreguntaMensaje(
               QStringLiteral("Este Botón ya posee contenido ¿Desea sustituirlo?"), 32,
               QStringLiteral("Aviso"))
            != -1)
        return;
    ponProducto(i, *p);
}

// With bModP off a press counts as one on the key. With it on, the press opens the maintenance of
// the product the key holds, and an empty key does nothing.
void frmCombos::lBoton_Click(int i)
{
    if (!bModP->value()) {
        bBoton_Click(i);
        return;
    }
    if (lBoton(i)->text().isEmpty())
        return;
    maintenance::AbreFrmCPre(CombinadoIdCategoria[size_t(i)], CombinadoCodigo[size_t(i)], this);
}

bool frmCombos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtMaxPlatos || watched == txtUnidad) {
            // The press is consumed, so the value is entered in the numeric dialog opened for that
            // field.
            Forms::llamaModal<dialogs::frmNum>(this, static_cast<QWidget *>(watched));
            return true;
        }
        for (int i = 0; i < lBoton.count(); ++i) {
            if (watched == lBoton(i)) {
                if (fPanel->isEnabled())
                    lBoton_Click(i);
                // Consumed even when the panel is disabled, so the press goes no further.
                return true;
            }
        }
    }
    return DialogoOpciones::eventFilter(watched, event);
}

// Fills the empty keys in order with consecutive products from the selected row on, passing over
// keys in use. With key 1 taken and row 5 selected, key 0 gets row 5 and key 2 gets row 6.
void frmCombos::bPasarArticulos_Click()
{
    int fila = dxDBGrid2->listIndex();
    for (int i = 0; i < kSlotsOpcion; ++i) {
        marcaTecla(i);
        if (!lBoton(i)->text().isEmpty() || fila < 0 || fila >= int(m_productos.size()))
            continue;
        ponProducto(i, m_productos[size_t(fila)]);
        ++fila;
        // The selection moves on with each dish. If the keys run out first it rests on the next
        // product to place, ready for another pass; if the products do, it stays on the last one.
        if (fila < int(m_productos.size()))
            dxDBGrid2->setListIndex(fila);
    }
    // The loop marks every key in turn and ends on the last, so the selection has to agree with
    // that mark.
    m_seleccionado = kSlotsOpcion - 1;
}

// Takes the dish off the screen only; the table changes when the group is saved. Clearing the text
// is what removes it, since estado and the save both pass over keys without text.
void frmCombos::bBaja_Click()
{
    const int i = m_seleccionado;
    lBoton(i)->setText(QString());
    bBoton(i)->setIcon(QIcon());
    panel::pinta(bBoton(i), lBoton(i), 7, panel::textoPintado(lBoton(i)));
}

// Collects the group from the controls and saves it as a whole under the guard. Each way out on
// failure comes before the mode is switched off, so the person stays in the edit with the keys as
// they were.
void frmCombos::bAceptarGrupo_Click()
{
    // Checked before anything is gathered, so a bad number stops the save with nothing written.
    const auto maximo = panel::EnteroCombo(txtMaxPlatos->text());
    if (!maximo) {
        aviso(QStringLiteral("La carga máxima de platos debe ser un número entero."));
        return;
    }
    panel::GrupoCombo g;
    g.idCategoria = idCategoria();
    g.idProducto = idProducto();
    g.grupo = grupoActual();
    g.automatico = BtnAuto->isChecked();
    g.cogerUnidadAuto = cCogerUnidadAuto->isChecked();
    g.cargaMaxPlatos = *maximo;
    g.ordenPlato = nOrdenPlatoGrupo;
    for (int i = 0; i < kSlotsOpcion; ++i) {
        if (lBoton(i)->text().isEmpty())
            continue;
        panel::PlatoCombo p;
        // The key's index goes with the dish, so gaps between used keys are preserved: dishes on
        // keys 0 and 3 are sent as 0 and 3.
        p.boton = i;
        p.categoria = CombinadoIdCategoria[size_t(i)];
        p.codigo = CombinadoCodigo[size_t(i)];
        p.unidades = CombinadoUnidades[size_t(i)];
        // The product's own description is preferred; the text on the key serves when it cannot be
        // read.
        const auto desc = data::DescripcionProducto(p.categoria, p.codigo);
        p.descripcion = desc.ok() ? *desc : lBoton(i)->text();
        p.fondo = panel::tag(bBoton(i));
        p.texto = panel::tag(lBoton(i));
        g.platos.push_back(p);
    }
    // Two results in one: empty means the guard did not let the save go through, otherwise it
    // holds the status of the save itself.
    const auto guardado = m_guarda->guardaCambio(
        [&] { return panel::GuardaGrupoCombo(terminal::ConexionBD(), g); });
    if (!guardado)
        return;
    if (!guardado->ok()) {
        aviso(common::TextoFallo(guardado->error()));
        return;
    }
    lEditGrupo = lAltaGrupo = false;
    // Off before repainting, so that pintaGrupo does not begin a new guarded change.
    ponModoGrupo(false);
    // What another terminal kept shows as the group now stands.
    pintaGrupo();
}

// Opens the group dialog on the current group with the given name, and returns when it closes. Its
// fields are filled before load, so they are in place when it runs. It receives lEditGrupo as it
// stands, so callers must mind when they change that flag.
void frmCombos::abreGrupo(const QString &nombre)
{
    frmGrupos d;
    d.frm = this;
    d.oControl = lBotonp(grupoActual());
    d.idCategoria = idCategoria();
    d.idProducto = idProducto();
    d.lEditGrupo = lEditGrupo;
    d.cDescripción->setText(nombre);
    d.load();
    Modal::run(d);
}

void frmCombos::bNewGrupo_Click()
{
    abreGrupo(QString());
    lAltaGrupo = true;
    lEditGrupo = false;
    ponModoGrupo(true);
    // The current group is asked for again once the dialog has closed, and the mode is already on
    // so that pintaGrupo begins the guarded change.
    marcaPestana(grupoActual());
    pintaGrupo();
    pintaPestanas();
}

// Rebuilds all the tabs from the database, so a group created, renamed or deleted shows at once.
void frmCombos::pintaPestanas()
{
    const auto p = controles();
    panel::LimpiaPestanas(p, true);
    if (const Status s = panel::CargaGruposMenu(p, idCategoria(), idProducto()); !s.ok())
        aviso(common::TextoFallo(s.error()));
}

void frmCombos::bBotonp_Click(int k)
{
    // A tab press also renames when a group is being modified, but not when one is being created
    // or merely viewed.
    const bool renombra = m_modoGrupo && lEditGrupo;
    if (lBotonp(k)->text().isEmpty()) {
        // A tab without a group is none; only a rename gives the current group a name.
        if (renombra)
            abreGrupo(QString());
        return;
    }
    marcaPestana(k);
    // The page changes before painting and before the dialog opens, because both work on
    // grupoActual.
    terminal::nPaginaBotones = k;
    pintaGrupo();
    if (renombra) {
        abreGrupo(lBotonp(k)->text());
        pintaPestanas();
    }
}

void frmCombos::bBajaGrupo_Click()
{
    // The same number serves the question and the deletion, so the group named is the group
    // deleted.
    const int g = grupoActual();
    if (common::PreguntaMensaje(
            QStringLiteral("¿Desea borrar el Grupo ") + lBotonp(g)->text() + QStringLiteral("?"),
            32, QStringLiteral("Aviso"))
        != -1)
        return;
    // On failure the keys and tabs stay as they were, since nothing is cleared until the deletion
    // has succeeded.
    if (const Status s
        = panel::BorraGrupoCombo(terminal::ConexionBD(), idCategoria(), idProducto(), g);
        !s.ok()) {
        aviso(common::TextoFallo(s.error()));
        return;
    }
    panel::LimpiaBotones(controles(), true);
    pintaPestanas();
}

// Lists the dishes of all the combo's groups, not just the current one, for changing their units.
// Command2_Click calls it again to refresh the list.
void frmCombos::Command1_Click()
{
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Orden, FK_GRUPO, Descripcion, Unidades, Categoria, Codigo, "
                       "IdCategoria, IdProducto FROM Combos WHERE IdCategoria = ? AND "
                       "IdProducto = ? ORDER BY Orden, FK_GRUPO"),
        { idCategoria(), idProducto() });
    dxDBGrid1->clearItems();
    m_filasCombo.clear();
    if (common::AvisaLecturaFallida(filas, "el combo", kTitulo))
        return;
    const QLocale es(QLocale::Spanish);
    for (const QSqlRecord &f : *filas) {
        // The whole record is kept beside the fields because the units guard takes its key and its
        // original value from it.
        m_filasCombo.push_back(
            { f.value(4).toInt(), f.value(5).toInt(), f.value(3).toDouble(), f });
        // Shows order, group in brackets, description and units, as in «3  (1)  Paella  0,5». The
        // last two are replaced in a single step, so a percent sign followed by a digit in a
        // description is not taken for a placeholder.
        dxDBGrid1->addItemWithData(
            QStringLiteral("%1  (%2)  %3  %4")
                .arg(f.value(0).toInt())
                .arg(f.value(1).toInt())
                .arg(f.value(2).toString(), es.toString(f.value(3).toDouble())),
            int(m_filasCombo.size()) - 1);
    }
    fVistaCombo->show();
    fVistaCombo->raise();
    // Selecting the row triggers the handler that fills txtUnidad and begins the guarded change,
    // so it comes after the rows are loaded.
    if (!m_filasCombo.empty())
        dxDBGrid1->setListIndex(0);
}

void frmCombos::Command2_Click()
{
    const int fila = dxDBGrid1->listIndex();
    if (fila >= 0 && fila < int(m_filasCombo.size())) {
        // Units may have decimals, unlike the maximum load. Text that is no number stops here,
        // with the list left open.
        const auto unidades = panel::NumeroCombo(txtUnidad->text());
        if (!unidades) {
            aviso(QStringLiteral("Las unidades deben ser un número."));
            return;
        }
        const FilaCombo f = m_filasCombo[size_t(fila)];
        // Under the guard: units another terminal changed since the list was read refuse it.
        const auto guardado = m_guardaUnidades->guardaCambio([&] {
            return panel::CambiaUnidadesCombo(terminal::ConexionBD(), idCategoria(), idProducto(),
                f.categoria, f.codigo, *unidades);
        });
        if (!guardado)
            return;
        if (!guardado->ok()) {
            aviso(common::TextoFallo(guardado->error()));
            return;
        }
        // Reading the list again selects its first row, so the row just changed is selected once
        // more; this also begins a guarded change from the new value.
        Command1_Click();
        dxDBGrid1->setListIndex(fila);
    }
    // Reached after a successful change and also when no row is selected; the keys are read again
    // from the database.
    pintaGrupo();
}

void frmCombos::bCancelar_Click()
{
    // Cancelling also unticks the box named cCombo in the window that opened this one. It is found
    // by object name, so renaming it there would silently break this; without an opener or such a
    // box, the dialog just closes.
    if (frm) {
        if (auto *combo = frm->findChild<QCheckBox *>(QStringLiteral("cCombo")))
            combo->setChecked(false);
    }
    reject();
}

} // namespace kuz::sales
