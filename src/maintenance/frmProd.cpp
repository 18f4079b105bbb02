/*
 * Runs the product maintenance window: a list of one category's products on the left, tabs with
 * the selected product's card in the middle, and actions on the right. The constructor builds the
 * widgets, then hands them to m_ficha, which switches them between consulting, adding and
 * modifying. Data1 holds the rows; a row move calls MuestraProducto, which copies the row into the
 * card unless lAlta is set. Adding or modifying sets a flag first and then calls EstableceModo,
 * which reads lAlta. The first activation picks a category, and the caption of cCodCategoría is
 * from then on the category that list queries use.
 */
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Avisos.h"
#include "common/Rutas.h"
#include "data/catalogo/AyudasCategoria.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/ventas/Arranque.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/MuestraCategoria.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "maintenance/frmCateg.h"
#include "platform/core/Clock.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPixmap>
#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

namespace {

// Caption of the entries of CmbUnidadM that stand for no unit. They carry no item data, so a
// search by unit ID does not land on them.
const QString kSinAsignar = QStringLiteral("<Sin Asignar>");

// Starting captions of the twelve price boxes, by position. cargaTextosTarifa replaces the first
// nine with the site's names; the last three, at positions 9 to 11, keep the texts written here.
const char *const kTitulosPrecio[12]
    = { "Tar. Normal", "Tarifa 1", "Tarifa 2", "Tarifa 3", "Tarifa 4", "Tarifa 5", "Tarifa 6",
          "Tarifa 7", "Tarifa 8", "Tar. Chupito", "Tar. Copa", "Tar. Botella" };
// Runs parallel to kTitulosPrecio, cImporte and lImporte: position 9 is "Precio_Chupito", shown in
// cImporte[9] under "Tar. Chupito". MuestraProducto and vigilaCambios both index it, so moving one
// entry without the others would show and guard a price under another tariff's column.
const char *const kColumnasPrecio[12] = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4",
    "Precio5", "Precio6", "Precio7", "Precio8", "Precio_Chupito", "Precio_Copa", "Precio_Botella" };
// The grid's columns and the fields a header click orders by.
const char *const kCamposLista[2] = { "IdProducto", "Descripcion" };

bool marcado(const QVariant &valor)
{
    if (valor.isNull())
        return false;
    const QString texto = valor.toString().trimmed();
    if (texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return texto.toDouble() != 0;
}

// Gives a percentage with two decimals for the three txtPor boxes. A value that can't be read as
// an Importe is shown as zero instead of raising an error.
QString textoPorcentaje(const QVariant &valor)
{
    auto r = Importe::fromVariant(valor, Importe());
    return (r.ok() ? *r : Importe()).toString(2, true);
}

// Formats a date column as day, month and year. A Null date comes out as today's, so a product
// stored without one shows the current day on the card.
QString textoFecha(const QVariant &valor)
{
    const QDate fecha = valor.isNull() ? Clock::today() : Db::toDate(valor);
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// Turns Null into an empty text, for the captions and boxes where a column may hold nothing.
QString textoNull(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

} // namespace

// The order of the build calls matters. construyePestañas creates cFicha, the parent of what
// construyeFicha adds, and construyeFicha creates cModo, which m_ficha takes just below.
// conectaTactil and vigilaCambios then need both the boxes and m_ficha, so they come after.
frmProd::frmProd()
    : Form(QStringLiteral("frmProd"))
{
    setWindowTitle(QStringLiteral("Productos"));
    setSizeTwips(1016 * kTwipsPerPixel, 728 * kTwipsPerPixel);
    construyeLista();
    construyePestañas();
    construyeFicha();
    construyeTarifas();
    construyeAcciones();

    m_ficha = new VentanaMantenimiento(this, cModo);
    // These lists tell m_ficha which widgets belong to consulting and which to editing. A new
    // button or area has to be entered in the list of its mode, or ponModo will not know about it.
    m_ficha->botonesConsulta
        = { bAlta, bModificar, bEliminar, bArribaM, bAbajoM, bCategorías, bCerrar, bBuscar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha, Frame13 };
    m_ficha->activosEdicion = { bAlfa, bCombo, bMenú, bTarifas, bDpto, cImpCocina, cEnvioPred,
        bComensales, cOrdenCocina, LOrdenCocina };
    // The keypad button of the code counts for adding alone, in step with EstableceModo, which
    // disables cCódigo while a product is modified.
    m_ficha->activosAlta = { bNum };
    conectaTactil();
    conectaOpciones();
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // bAtributos is in none of the lists above, so its state is set by hand: off here, and on in
    // EstableceModo while an existing product is being modified.
    bAtributos->setEnabled(false);
    // The column names repeat those used in vigilaCambios and MuestraProducto for the same boxes.
    // A renamed column has to change in all of these places.
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("Productos"),
        { { cDescripción, QStringLiteral("Descripcion") },
            { txtIdioma[1], QStringLiteral("DescripcioIngles") },
            { txtIdioma[2], QStringLiteral("DescripcioFrances") },
            { txtIdioma[3], QStringLiteral("DescripcioAleman") },
            { txtCodigoBarras, QStringLiteral("CodigoBarras") },
            { txtInfoProducto, QStringLiteral("InfoPlato") } });
    // Each refusal names its box as the card captions it, the site's tariff names included.
    // Costs and amounts are never negative; the sale prices and drink tariffs are prices.
    for (size_t i = 0; i < 12; ++i)
        VentanaMantenimiento::rangoPrecio(cImporte[i], lImporte[i]);
    // lImporte runs on past the twelve tariff captions: 12 captions cImporteCombi, 13 captions
    // txtPrecioCombiM and 14 captions cImporteCombiFijo. That is why these lists mix named labels
    // with numbered ones.
    const std::pair<TextField *, const Label *> importes[]
        = { { cCoste, lCoste }, { cCoste_Chupito, lCoste_Chupito }, { cCoste_Copa, lCoste_Copa },
              { cCoste_Botella, lCoste_Botella }, { cImporteCombi, lImporte[12] },
              { cImporteCombiFijo, lImporte[14] }, { txtSuplementoMenu, lSuplemento },
              { cPrecioKG, lPrecioKG } };
    for (const auto &[caja, rotulo] : importes)
        VentanaMantenimiento::rangoImporte(caja, rotulo);
    const std::pair<TextField *, const Label *> tarifas[]
        = { { txtPrecioChupitoM, lPrecioChupitoM }, { txtPrecioCombiM, lImporte[13] },
              { txtPrecioVasoM, lPrecioVasoM }, { txtPrecioBotellaM, lPrecioBotellaM } };
    for (const auto &[caja, rotulo] : tarifas)
        VentanaMantenimiento::rangoPrecio(caja, rotulo);
    // Comes last because it takes pointers to the boxes, labels and Data1 and reads the text of
    // some check boxes, so all of them must exist by now.
    vigilaCambios();
}

// Sets up three guards over the data being edited: m_ficha for the product's row, m_info for its
// information text and m_tarifas for the department's own tariffs. Each gets the table, its key
// columns, a way to obtain the current row and the list of fields paired with their columns. A box
// added to the card needs an entry here as well as in MuestraProducto and LimpiaFicha.
void frmProd::vigilaCambios()
{
    std::vector<CampoFicha> campos;
    // Within this method pon adds a field to the list; it hides the function of the same name that
    // the construye methods call to place a widget.
    const auto pon = [&campos](QWidget *caja, const char *columna, const QString &rotulo) {
        campos.push_back(VentanaMantenimiento::campo(caja, QString::fromUtf8(columna), rotulo));
    };
    pon(cDescripción, "Descripcion", QStringLiteral("Descripción"));
    pon(txtIdioma[1], "DescripcioIngles", QStringLiteral("Inglés"));
    pon(txtIdioma[2], "DescripcioFrances", QStringLiteral("Francés"));
    pon(txtIdioma[3], "DescripcioAleman", QStringLiteral("Alemán"));
    pon(txtCodigoBarras, "CodigoBarras", QStringLiteral("Código de Barras"));
    // Named as the card captions them: the tariffs by the site's names for them.
    const auto conRotulo = [&campos](QWidget *caja, const char *columna, const Label *rotulo) {
        // The label itself is passed, not its text. This runs in the constructor, while the site's
        // tariff names are put on the first nine labels later, in onLoad, so a text copied here
        // would still be the default title.
        campos.push_back(VentanaMantenimiento::campo(caja, QString::fromUtf8(columna), rotulo));
    };
    for (size_t i = 0; i < 12; ++i)
        conRotulo(cImporte[i], kColumnasPrecio[i], lImporte[i]);
    conRotulo(cCoste, "PrecioCoste", lCoste);
    conRotulo(cImporteCombi, "ImporteCombinado", lImporte[12]);
    conRotulo(cImporteCombiFijo, "ImporteCombinadoFijo", lImporte[14]);
    conRotulo(txtSuplementoMenu, "SuplementoMenu", lSuplemento);
    conRotulo(cPrecioKG, "PrecioKG", lPrecioKG);
    conRotulo(cOrdenCocina, "OrdenPlatoCocina", LOrdenCocina);
    conRotulo(cCoste_Chupito, "Coste_Chupito", lCoste_Chupito);
    conRotulo(cCoste_Copa, "Coste_Copa", lCoste_Copa);
    conRotulo(cCoste_Botella, "Coste_Botella", lCoste_Botella);
    const std::pair<TextField *, const char *> importes[]
        = { { txtPor_Comida, "Por_Comida" }, { txtPor_Bebida, "Por_Bebida" },
              { txtPor_Otros, "Por_Otros" }, { txtMaxPlatos, "LimitePlatos" } };
    const char *const rotulosImportes[] = { "Comida", "Bebida", "Otros", "Máx. Platos Menú" };
    for (size_t i = 0; i < std::size(importes); ++i)
        pon(importes[i].first, importes[i].second, QString::fromUtf8(rotulosImportes[i]));
    // Pairs each check box with its flag column. CheckVisible goes with NoVisible, so a tick there
    // means the product is hidden, in line with its caption "No Visible".
    const std::pair<QCheckBox *, const char *> marcas[] = { { cTarifaFija, "Tarifafija" },
        { bDescLibre, "DescLibre" }, { bTraspaso, "Unidad_Compra" }, { cNoImprimir, "NoImprimir" },
        { cAgrupa, "Agrupar" }, { bPrecioLibre, "PrecioLibre" },
        { cPersonalizado, "Personalizado" }, { cMenú, "Compuesto" },
        { cImpCocina, "ImprimeCocina" }, { cEnvioPred, "EnviaPredCocina" },
        { bComensales, "ActComen" }, { cMenuAbono, "MenuAbonado" },
        { cObligaDes, "ObligaDescripcion" }, { cImagen, "TieneImagen" }, { cCombo, "EsCombo" },
        { CheckActivoSelTarifas, "ActivoSelecTarifas" }, { CheckVisible, "NoVisible" },
        { EsCombinadoEspecial, "EsCombinadoEspecial" }, { cDesactivaProducto, "Desactivado" },
        { cGrupoArt, "EsGrupoArticulos" }, { cNoEnviaConsumo, "NoEnviaConsumo" },
        { CheckCargaTodo, "CargaPlatosMenu" }, { cEsPlatoMenu, "EsPlatoMenu" },
        { cResaltaTexto, "ResaltaTicket" } };
    // A box without text of its own is named by its column. bDescLibre, bPrecioLibre and
    // bComensales are such boxes, as their captions are separate labels: bDescLibre is reported as
    // "DescLibre".
    for (const auto &[caja, columna] : marcas)
        pon(caja, columna, caja->text().isEmpty() ? QString::fromUtf8(columna) : caja->text());
    // The array counts from 0 and the columns from 1: txtImp[0] belongs to Impresora1 and
    // txtImp[8] to Impresora9.
    for (size_t i = 0; i < txtImp.size(); ++i)
        campos.push_back(VentanaMantenimiento::campo(txtImp[i],
            QStringLiteral("Impresora%1").arg(i + 1), QStringLiteral("Impresora %1").arg(i + 1)));
    pon(cCodDpto, "DptoDest", QStringLiteral("Departamento Destino"));
    pon(CmbUnidadM, "UnidadMedida", QStringLiteral("Unidad de Medida"));
    // Three radio buttons make up one column, so the value comes from a function instead of a
    // single box. The number is the index of the checked button, the same rule MuestraProducto
    // uses to check it: with bTipo[2] checked the value is 2, and with neither 1 nor 2 it is 0.
    campos.push_back({ QStringLiteral("Tipo"), QStringLiteral("Tipo"), [this] {
                          return bTipo[1]->isChecked() ? 1 : bTipo[2]->isChecked() ? 2 : 0;
                      } });
    // Colours and picture have no box to read, so their current values are taken from tags: the
    // text colour from lBoton, the background from bBoton and the picture's path from
    // ImagenMuestra. Code that changes what these show must change the tag too, or the edit goes
    // unnoticed here.
    campos.push_back({ QStringLiteral("CTexto"), QStringLiteral("Color"),
        [this] { return dialogs::tagControl(lBoton); } });
    campos.push_back({ QStringLiteral("CFondo"), QStringLiteral("Color"),
        [this] { return dialogs::tagControl(bBoton); } });
    campos.push_back({ QStringLiteral("Imagen"), QStringLiteral("Imagen"),
        [this] { return dialogs::tagControl(ImagenMuestra); } });
    // The list is moved into m_ficha, so campos must not be used after this call; further fields
    // have to be added above it.
    m_ficha->vigilaCambios(QStringLiteral("Productos"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto") },
        VentanaMantenimiento::filaActual(Data1), std::move(campos));
    // InfoPlato is watched apart, as the single field of m_info, and is left out of the card's
    // list above. The text has its own panel, frInfo, with its own button, while the row and key
    // are the same as the card's. There is no mode label to drive, hence the null.
    m_info = new VentanaMantenimiento(this, nullptr);
    m_info->vigilaCambios(QStringLiteral("Productos"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
            txtInfoProducto, QStringLiteral("InfoPlato"), QStringLiteral("Información Plato")) });
    // The tariffs of one department live in another table, keyed by category, product and
    // department. cImporteCombi takes part twice: as ImporteCombinado in the product's row and as
    // Precio_CombinadoEspecial in this one.
    m_tarifas = new VentanaMantenimiento(this, nullptr);
    m_tarifas->vigilaCambios(QStringLiteral("Tarifas_Escandallo"),
        { QStringLiteral("Categoria"), QStringLiteral("Producto"),
            QStringLiteral("FK_IDDepartamento") },
        [this] {
            // The panel is filled from the row as it stands: none yet, nothing to guard.
            if (Data1->currentRow() < 0)
                return QSqlRecord();
            // The key is read at the moment of the call, from the current row and from the
            // department code shown in cCodDptoIni. An empty or non-numeric caption becomes
            // department 0, because toInt returns 0 for it.
            auto fila = terminal::ConexionBD().first(
                QStringLiteral("SELECT * FROM Tarifas_Escandallo WHERE Categoria = ? AND "
                               "Producto = ? AND FK_IDDepartamento = ?"),
                { Data1->value(QStringLiteral("IdCategoria")),
                    Data1->value(QStringLiteral("IdProducto")),
                    cCodDptoIni->caption().trimmed().toInt() });
            // A failed query and a product without tariffs for this department both give an empty
            // record, so whoever uses it can't tell the two apart.
            return fila.ok() && fila->has_value() ? **fila : QSqlRecord();
        },
        { VentanaMantenimiento::campo(
              txtPrecioChupitoM, QStringLiteral("Precio_Chupito"), lPrecioChupitoM),
            VentanaMantenimiento::campo(
                txtPrecioCombiM, QStringLiteral("Precio_Combinado"), lImporte[13]),
            VentanaMantenimiento::campo(
                txtPrecioVasoM, QStringLiteral("Precio_Copa"), lPrecioVasoM),
            VentanaMantenimiento::campo(
                txtPrecioBotellaM, QStringLiteral("Precio_Botella"), lPrecioBotellaM),
            VentanaMantenimiento::campo(
                cImporteCombi, QStringLiteral("Precio_CombinadoEspecial"), lImporte[12]),
            VentanaMantenimiento::campo(
                cSumaRef, QStringLiteral("SumaPrecioRefrescoCombinado"), cSumaRef->text()) });
    // The card's save writes the shown department's tariffs too, from the panel's boxes as the
    // panel loaded them.
    m_ficha->vigilaTambien(*m_tarifas);
}

// Builds the left side: the category, the product grid, the order buttons and the arrows. Here too
// the list's signals are joined to the handlers, so that a new category code or a row move
// refreshes the window without the callers having to ask.
void frmProd::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    pon(this, cGrid, 4, 4, 260, 720);

    lCategoría = new Label(QStringLiteral("lCategoría"), cGrid);
    lCategoría->setCaption(QStringLiteral("Familia"));
    pon(this, lCategoría, 8, 6, 200, 22);
    cCodCategoría = new Label(QStringLiteral("cCodCategoría"), cGrid);
    cCodCategoría->setFrameShape(QFrame::Panel);
    cCodCategoría->setFrameShadow(QFrame::Sunken);
    cCodCategoría->setAlignment(Qt::AlignCenter);
    pon(this, cCodCategoría, 8, 30, 44, 36);
    cCategoría = new Label(QStringLiteral("cCategoría"), cGrid);
    cCategoría->setFrameShape(QFrame::Panel);
    cCategoría->setFrameShadow(QFrame::Sunken);
    cCategoría->setWordWrap(true);
    pon(this, cCategoría, 56, 30, 146, 36);
    bCategorías = new TouchButton(QStringLiteral("bCategorías"), QStringLiteral("..."), cGrid);
    bCategorías->setToolTip(QStringLiteral("Elegir familia"));
    pon(this, bCategorías, 206, 28, 46, 40);

    // Made before the grid, which takes a reference to it and shows its rows. It has no query yet;
    // leeLista sets one when the first category is known. The form is its parent and so deletes
    // it.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, cGrid);
    pon(this, dxDBGrid2, 8, 74, 244, 518);
    // The plain titles are kept because the headings get a sort mark appended: OrdenaPorColumna
    // builds "Código ▼" from the title each time instead of editing the heading. Their positions
    // are the grid's column numbers and match kCamposLista.
    m_titulos = { QStringLiteral("Código"), QStringLiteral("Descripción") };
    dxDBGrid2->addColumn(m_titulos[0], QStringLiteral("IdProducto"), 62, Qt::AlignCenter);
    dxDBGrid2->addColumn(m_titulos[1], QStringLiteral("Descripcion"), 160);
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    // "Código" and its sort mark read whole, centred in a narrow column: the description column
    // gives the room a wider face or a fitted font asks for.
    dxDBGrid2->keepColumnsWhole(1, { 0 });
    dxDBGrid2->horizontalHeader()->setSectionsClickable(true);
    dxDBGrid2->verticalHeader()->setDefaultSectionSize(30);
    connect(dxDBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int columna) { OrdenaPorColumna(columna); });

    bOrdena = new ToggleButton(QStringLiteral("bOrdena"), QStringLiteral("Orden A-Z"), cGrid);
    bOrdena->setToolTip(QStringLiteral("Ordenar por descripción"));
    pon(this, bOrdena, 8, 600, 120, 48);
    bOrdenNum
        = new ToggleButton(QStringLiteral("bOrdenNum"), QStringLiteral("Orden Código"), cGrid);
    bOrdenNum->setToolTip(QStringLiteral("Ordenar por código"));
    pon(this, bOrdenNum, 132, 600, 120, 48);
    bArribaM = new TouchButton(QStringLiteral("bArribaM"), QStringLiteral("▲"), cGrid);
    bArribaM->setToolTip(QStringLiteral("Producto anterior"));
    pon(this, bArribaM, 8, 656, 120, 56);
    bAbajoM = new TouchButton(QStringLiteral("bAbajoM"), QStringLiteral("▼"), cGrid);
    bAbajoM->setToolTip(QStringLiteral("Producto siguiente"));
    pon(this, bAbajoM, 132, 656, 120, 56);

    connect(bCategorías, &TouchButton::activated, this, [this] { cCategoría_Click(); });
    // The labels act like the button beside them, but look at cGrid first: while the list is
    // disabled, a click on them must not change the category under the product being edited.
    for (Label *l : { lCategoría, cCodCategoría, cCategoría })
        connect(l, &Label::clicked, this, [this] {
            if (cGrid->isEnabled())
                cCategoría_Click();
        });
    // Setting the caption of cCodCategoría is what refreshes the category's name and colours. Code
    // that changes category, such as onActivate and posicionaProducto, relies on this and does not
    // set the name itself.
    connect(cCodCategoría, &Label::changed, this, [this] { cCodCategoría_Change(); });
    connect(bOrdena, &QPushButton::clicked, this, [this] { bOrdena_Click(); });
    connect(bOrdenNum, &QPushButton::clicked, this, [this] { bOrdenNum_Click(); });
    connect(bArribaM, &TouchButton::activated, this, [this] { bArribaM_Click(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { bAbajoM_Click(); });
    // The link between list and card: moving to a row fills the card. While m_recargando is set
    // the moves are ignored, so a reload can pass over rows without redrawing the card for each.
    connect(Data1, &RecordSet::rowMoved, this, [this] {
        if (!m_recargando)
            MuestraProducto();
    });
}

// Builds the tabs for the card, the printers, the extras and the inventory. cFicha and Frame13
// share the first tab: the card takes the top 606 units and the menu options start at 610. cFicha
// stays empty until construyeFicha fills it.
void frmProd::construyePestañas()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    pon(this, SSTab1, 270, 4, 556, 720);

    auto *ficha = new QWidget;
    SSTab1->addTab(ficha, QStringLiteral("Ficha"));
    cFicha = new QFrame(ficha);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    pon(this, cFicha, 0, 0, 550, 606);
    Frame13 = new QGroupBox(QStringLiteral("Opciones de Menú"), ficha);
    Frame13->setObjectName(QStringLiteral("Frame13"));
    pon(this, Frame13, 4, 610, 542, 72);
    CheckCargaTodo = new QCheckBox(QStringLiteral("Cargar todos los platos del menú"), Frame13);
    CheckCargaTodo->setObjectName(QStringLiteral("CheckCargaTodo"));
    pon(this, CheckCargaTodo, 10, 26, 260, 28);
    cEsPlatoMenu = new QCheckBox(QStringLiteral("Es Plato de Menu"), Frame13);
    cEsPlatoMenu->setObjectName(QStringLiteral("cEsPlatoMenu"));
    pon(this, cEsPlatoMenu, 290, 26, 240, 28);

    auto *impresoras = new QWidget;
    SSTab1->addTab(impresoras, QStringLiteral("Impresoras"));
    fImpresoras = new QGroupBox(QStringLiteral("Impresoras Asignadas a este Producto"), impresoras);
    fImpresoras->setObjectName(QStringLiteral("fImpresoras"));
    pon(this, fImpresoras, 4, 4, 536, 430);
    auto *lImpCocina = new QLabel(QStringLiteral("Imprimir en Cocina:"), fImpresoras);
    pon(this, lImpCocina, 10, 28, 150, 28);
    cImpCocina = new QCheckBox(QStringLiteral("Desactivado"), fImpresoras);
    cImpCocina->setObjectName(QStringLiteral("cImpCocina"));
    pon(this, cImpCocina, 160, 28, 130, 28);
    auto *lEnvio = new QLabel(QStringLiteral("Enviar Pred. Dpto:"), fImpresoras);
    pon(this, lEnvio, 10, 60, 150, 28);
    cEnvioPred = new QCheckBox(QStringLiteral("Desactivado"), fImpresoras);
    cEnvioPred->setObjectName(QStringLiteral("cEnvioPred"));
    cEnvioPred->setToolTip(
        QStringLiteral("Si Activado, solo se enviará ese plato a la Cocina 1 / Predeterminada"));
    pon(this, cEnvioPred, 160, 60, 130, 28);
    bImpresora
        = new TouchButton(QStringLiteral("bImpresora"), QStringLiteral("Impresora"), fImpresoras);
    pon(this, bImpresora, 388, 26, 130, 60);
    // Starts disabled like its check box starts unticked; cImpCocina_Click turns it on and off
    // from then on.
    bImpresora->setEnabled(false);
    // Nine rows, 36 apart: the first at 100, the last at 100 + 8 * 36 = 388, ending at 418 inside
    // a frame 430 high. A tenth row would not fit without a taller frame. Names and captions count
    // from 1, so txtImp[0] is "Cocina 1".
    for (int i = 0; i < 9; ++i) {
        const int y = 100 + i * 36;
        auto *l = new QLabel(QStringLiteral("Cocina %1:").arg(i + 1), fImpresoras);
        pon(this, l, 10, y, 76, 30);
        txtImp[size_t(i)] = new Label(QStringLiteral("txtImp%1").arg(i + 1), fImpresoras);
        txtImp[size_t(i)]->setFrameShape(QFrame::Panel);
        txtImp[size_t(i)]->setFrameShadow(QFrame::Sunken);
        pon(this, txtImp[size_t(i)], 88, y, 430, 30);
        // Each printer label opens the picker for itself, and bImpresora serves as the gate: when
        // it is disabled, the labels do not respond either. The label is passed along as the one
        // the picker works on, and i is captured by value because the loop variable is gone by the
        // time of the click.
        connect(txtImp[size_t(i)], &Label::clicked, this, [this, i] {
            if (!bImpresora->isEnabled())
                return;
            Forms::llamaModal<dialogs::frmPrint>(this, txtImp[size_t(i)]);
            Forms::unload<dialogs::frmPrint>();
        });
    }
    // toggled is used instead of clicked because it also fires when the code changes the box. So
    // the text and the button follow when MuestraProducto or LimpiaFicha sets the flag, not just
    // when the user does.
    connect(cImpCocina, &QCheckBox::toggled, this, [this] { cImpCocina_Click(); });
    connect(cEnvioPred, &QCheckBox::toggled, this, [this] { cEnvioPred_Click(); });
    connect(bImpresora, &TouchButton::activated, this, [this] { bImpresora_Click(); });

    auto *extras = new QWidget;
    SSTab1->addTab(extras, QStringLiteral("Extras"));
    FrameIdiomas = new QGroupBox(QStringLiteral("Descripción Productos en más Idiomas"), extras);
    FrameIdiomas->setObjectName(QStringLiteral("FrameIdiomas"));
    pon(this, FrameIdiomas, 4, 4, 542, 250);
    // Positions 1 to 3 of txtIdioma are used here and throughout the code: English, French and
    // German, going by the columns they are paired with. The labels all read "Descripción:", so
    // the position is what tells them apart.
    for (int i = 1; i <= 3; ++i) {
        const int y = 30 + (i - 1) * 44;
        auto *l = new QLabel(QStringLiteral("Descripción:"), FrameIdiomas);
        pon(this, l, 10, y, 90, 34);
        txtIdioma[size_t(i)] = new TextField(QStringLiteral("txtIdioma%1").arg(i), FrameIdiomas);
        pon(this, txtIdioma[size_t(i)], 100, y, 372, 34);
        auto *b = new TouchButton(
            QStringLiteral("Command%1").arg(i), QStringLiteral("ABC"), FrameIdiomas);
        pon(this, b, 478, y - 2, 54, 38);
        // A local copy of the pointer for the lambda to capture, so the button keeps hold of its
        // own box after the loop has moved on.
        TextField *caja = txtIdioma[size_t(i)];
        // The keyboard button acts only where touch entry is active; elsewhere the press does
        // nothing.
        connect(b, &TouchButton::activated, this, [this, caja] {
            if (VentanaMantenimiento::tactilActivo())
                m_ficha->abreTeclado(caja);
        });
    }
    LOrdenCocina = new Label(QStringLiteral("LOrdenCocina"), FrameIdiomas);
    LOrdenCocina->setCaption(QStringLiteral("Orden Cocina:"));
    pon(this, LOrdenCocina, 10, 170, 110, 34);
    cOrdenCocina = new TextField(QStringLiteral("cOrdenCocina"), FrameIdiomas);
    cOrdenCocina->setText(QStringLiteral("0"));
    pon(this, cOrdenCocina, 120, 170, 80, 34);
    auto *lMax = new QLabel(QStringLiteral("Máx. Platos Menú:"), FrameIdiomas);
    pon(this, lMax, 230, 170, 140, 34);
    txtMaxPlatos = new TextField(QStringLiteral("txtMaxPlatos"), FrameIdiomas);
    txtMaxPlatos->setText(QStringLiteral("0"));
    pon(this, txtMaxPlatos, 370, 170, 80, 34);
    auto *opciones = new QGroupBox(QStringLiteral("Opciones:"), extras);
    opciones->setObjectName(QStringLiteral("FrameOpciones"));
    pon(this, opciones, 4, 262, 542, 80);
    Command8 = new TouchButton(
        QStringLiteral("Command8"), QStringLiteral("Información Producto"), opciones);
    pon(this, Command8, 10, 26, 200, 44);

    auto *inventario = new QWidget;
    SSTab1->addTab(inventario, QStringLiteral("Inventario"));
    // Both frames are made before construyeInventario is called at the end of this method, so they
    // are there for it.
    fInventario = new QGroupBox(QStringLiteral("Inventario"), inventario);
    fInventario->setObjectName(QStringLiteral("fInventario"));
    pon(this, fInventario, 4, 4, 542, 430);
    fTraspaso = new QGroupBox(QStringLiteral("Traspasar Artículo a otra Familia :"), inventario);
    fTraspaso->setObjectName(QStringLiteral("fTraspaso"));
    pon(this, fTraspaso, 4, 442, 542, 96);
    construyeInventario();
}

// Builds the card inside cFicha with small helpers that create, place and return a widget.
// Positions are fixed numbers relative to the parent, so moving one box means checking its
// neighbours. The signals are connected at the end, once the widgets exist.
void frmProd::construyeFicha()
{
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    pon(this, cModo, 4, 4, 542, 24);

    auto rotulo = [this](QWidget *padre, const QString &nombre, const QString &texto, int x, int y,
                      int ancho, int alto) {
        auto *l = new Label(nombre, padre);
        l->setCaption(texto);
        pon(this, l, x, y, ancho, alto);
        return l;
    };
    auto caja = [this](QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto) {
        auto *t = new TextField(nombre, padre);
        pon(this, t, x, y, ancho, alto);
        return t;
    };
    auto tecla = [this](QWidget *padre, const QString &nombre, const QString &texto, int x, int y,
                     int ancho, int alto) {
        auto *b = new FitButton(nombre, texto, padre);
        pon(this, b, x, y, ancho, alto);
        return b;
    };
    auto casilla = [this](QWidget *padre, const QString &nombre, const QString &texto, int x, int y,
                       int ancho) {
        auto *c = new QCheckBox(texto, padre);
        c->setObjectName(nombre);
        pon(this, c, x, y, ancho, 26);
        return c;
    };

    lCódigo = rotulo(cFicha, QStringLiteral("lCódigo"), QStringLiteral("Código:"), 4, 34, 62, 32);
    cCódigo = caja(cFicha, QStringLiteral("cCódigo"), 66, 34, 84, 32);
    bNum = tecla(cFicha, QStringLiteral("bNum"), QStringLiteral("123"), 154, 32, 46, 36);
    lDesc
        = rotulo(cFicha, QStringLiteral("lDesc"), QStringLiteral("Descripción:"), 208, 34, 86, 32);
    cDescripción = caja(cFicha, QStringLiteral("cDescripción"), 294, 34, 196, 32);
    bAlfa = tecla(cFicha, QStringLiteral("bAlfa"), QStringLiteral("ABC"), 494, 32, 50, 36);

    // Two rows of six, 90 apart. For i = 7, "Tarifa 7", x is 4 + 1 * 90 = 94 and y is 128, with
    // the box 18 lower at 146. The index is also the position in kColumnasPrecio, so the order on
    // screen is the order of that table.
    for (int i = 0; i < 12; ++i) {
        const int x = 4 + (i % 6) * 90;
        const int y = i < 6 ? 76 : 128;
        lImporte[size_t(i)] = rotulo(cFicha, QStringLiteral("lImporte%1").arg(i),
            QString::fromUtf8(kTitulosPrecio[i]), x, y, 88, 18);
        cImporte[size_t(i)] = caja(cFicha, QStringLiteral("cImporte%1").arg(i), x, y + 18, 86, 30);
        cImporte[size_t(i)]->setAlignment(Qt::AlignRight);
    }

    lCoste = rotulo(cFicha, QStringLiteral("lCoste"), QStringLiteral("Coste"), 4, 182, 88, 18);
    cCoste = caja(cFicha, QStringLiteral("cCoste"), 4, 200, 58, 30);
    cCoste->setAlignment(Qt::AlignRight);
    Command4 = tecla(cFicha, QStringLiteral("Command4"), QStringLiteral("..."), 64, 200, 26, 30);
    Command4->setToolTip(QStringLiteral("Costes por Ración"));
    lSuplemento = rotulo(
        cFicha, QStringLiteral("lSuplemento"), QStringLiteral("Supl.Menú:"), 94, 182, 88, 18);
    txtSuplementoMenu = caja(cFicha, QStringLiteral("txtSuplementoMenu"), 94, 200, 86, 30);
    txtSuplementoMenu->setAlignment(Qt::AlignRight);
    lUnidad = rotulo(
        cFicha, QStringLiteral("lUnidad"), QStringLiteral("Unidad Medida:"), 184, 182, 118, 18);
    CmbUnidadM = new QComboBox(cFicha);
    CmbUnidadM->setObjectName(QStringLiteral("CmbUnidadM"));
    pon(this, CmbUnidadM, 184, 200, 118, 30);
    lPrecioKG = rotulo(
        cFicha, QStringLiteral("lPrecioKG"), QStringLiteral("Precio/Unidad:"), 306, 182, 88, 18);
    cPrecioKG = caja(cFicha, QStringLiteral("cPrecioKG"), 306, 200, 86, 30);
    cPrecioKG->setAlignment(Qt::AlignRight);
    lCodigoBarras = rotulo(cFicha, QStringLiteral("lCodigoBarras"),
        QStringLiteral("Código Barras:"), 396, 182, 148, 18);
    txtCodigoBarras = caja(cFicha, QStringLiteral("txtCodigoBarras"), 396, 200, 148, 30);
    // These three boxes need care on focus, which eventFilter gives: a background colour for the
    // barcode, a full selection for the code and the caret at the end for the description.
    txtCodigoBarras->installEventFilter(this);
    cCódigo->installEventFilter(this);
    cDescripción->installEventFilter(this);

    fTipo = new QGroupBox(QStringLiteral("Tipo"), cFicha);
    fTipo->setObjectName(QStringLiteral("fTipo"));
    pon(this, fTipo, 4, 238, 300, 88);
    const char *const tipos[3] = { "Comida", "Bebida", "Porcentaje" };
    // The index of each button is the number kept in the Tipo column: 0, 1 or 2. Reordering the
    // captions would change the meaning of the stored products.
    for (int i = 0; i < 3; ++i) {
        bTipo[size_t(i)] = new QRadioButton(QString::fromUtf8(tipos[i]), fTipo);
        bTipo[size_t(i)]->setObjectName(QStringLiteral("bTipo%1").arg(i));
        pon(this, bTipo[size_t(i)], 10 + i * 92, 22, 96, 26);
    }
    // Checked before the signals are connected, so bTipo_Click does not run for it; the explicit
    // call near the end of this method makes up for that.
    bTipo[0]->setChecked(true);
    frPorcentaje = new QFrame(fTipo);
    frPorcentaje->setObjectName(QStringLiteral("frPorcentaje"));
    pon(this, frPorcentaje, 2, 50, 296, 34);
    // Places a caption and its percentage box as a pair, with the box 50 to the right. The
    // starting text has the same form textoPorcentaje gives and LimpiaFicha writes back.
    auto porcentaje = [&](const QString &nombre, const QString &texto, int x) {
        auto *l = new QLabel(texto, frPorcentaje);
        pon(this, l, x, 3, 50, 28);
        auto *t = caja(frPorcentaje, nombre, x + 50, 3, 44, 28);
        t->setText(QStringLiteral("0,00"));
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    txtPor_Comida = porcentaje(QStringLiteral("txtPor_Comida"), QStringLiteral("Comida:"), 6);
    txtPor_Bebida = porcentaje(QStringLiteral("txtPor_Bebida"), QStringLiteral("Bebida:"), 102);
    txtPor_Otros = porcentaje(QStringLiteral("txtPor_Otros"), QStringLiteral("Otros:"), 198);

    bBoton = tecla(cFicha, QStringLiteral("bBoton"), QString(), 312, 242, 126, 56);
    // The label is a child of the button and covers it whole, so that the sample can show wrapped
    // text in its own colour. A press on the sample therefore reaches the label, and its click is
    // passed on to bBoton_Click further down.
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setCaption(QStringLiteral("ESTO ES UNA PRUEBA"));
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setWordWrap(true);
    lBoton->setGeometry(0, 0, bBoton->width(), bBoton->height());
    QFont f = lBoton->font();
    f.setBold(true);
    lBoton->setFont(f);
    cPersonalizado = casilla(
        cFicha, QStringLiteral("cPersonalizado"), QStringLiteral("Personalizado"), 312, 300, 126);
    bTarifas = tecla(
        cFicha, QStringLiteral("bTarifas"), QStringLiteral("Ver Tarifas"), 444, 238, 100, 42);
    bAtributos = tecla(
        cFicha, QStringLiteral("bAtributos"), QStringLiteral("Atributos"), 444, 284, 100, 42);
    bAtributos->setToolTip(QStringLiteral("Atributos del Producto"));

    // Each entry holds the address of the member to fill, so one loop creates the ten boxes. The
    // position in the table decides the place on the card, and the two entries with empty text get
    // separate labels afterwards.
    const struct
    {
        QCheckBox **destino;
        const char *nombre, *texto;
    } casillas[] = {
        { &cAgrupa, "cAgrupa", "Agrupado" },
        { &bTraspaso, "bTraspaso", "Uni.Compra" },
        { &cNoImprimir, "cNoImprimir", "No Imprimir en el Ticket" },
        { &bDescLibre, "bDescLibre", "" },
        { &bPrecioLibre, "bPrecioLibre", "" },
        { &cObligaDes, "cObligaDes", "Obligar Descripción(Varios)" },
        { &cMenuAbono, "cMenuAbono", "Activar Menú Abonado" },
        { &CheckVisible, "CheckVisible", "No Visible" },
        { &cNoEnviaConsumo, "cNoEnviaConsumo", "No Enviar Consumo" },
        { &cResaltaTexto, "cResaltaTexto", "Resalta negrita en ticket" },
    };
    // Three boxes to a row, 170 apart and 26 down. Entry 3, bDescLibre, falls at x 6, y 334 + 26 =
    // 360, and entry 4, bPrecioLibre, at x 176 on the same row. Label10 and Label11 are placed
    // with those figures written out, so a new entry before them would part the boxes from their
    // captions.
    for (size_t i = 0; i < std::size(casillas); ++i) {
        const int x = 6 + int(i % 3) * 170;
        const int y = 334 + int(i / 3) * 26;
        *casillas[i].destino = casilla(cFicha, QString::fromUtf8(casillas[i].nombre),
            QString::fromUtf8(casillas[i].texto), x, y, i % 3 == 2 ? 200 : 168);
    }
    // The captions of a free description and a free price are labels of their own (fourth and
    // fifth boxes above), each toggling its box.
    auto rotuloCasilla
        = [&](QCheckBox *c, const QString &nombre, const QString &texto, int x, int y) {
              // Narrows the box to the mark itself, since the loop gave it the full width, and the
              // label then starts where the box ends.
              pon(this, c, x, y, 22, 26);
              return rotulo(cFicha, nombre, texto, x + 22, y, 146, 26);
          };
    Label10 = rotuloCasilla(
        bDescLibre, QStringLiteral("Label10"), QStringLiteral("Descripción Libre"), 6, 360);
    Label11 = rotuloCasilla(
        bPrecioLibre, QStringLiteral("Label11"), QStringLiteral("Precio Libre"), 176, 360);

    fImagen = new QGroupBox(QStringLiteral("Imagen Producto:"), cFicha);
    fImagen->setObjectName(QStringLiteral("fImagen"));
    pon(this, fImagen, 392, 538, 154, 66);
    cImagen = casilla(fImagen, QStringLiteral("cImagen"), QStringLiteral("Imagen"), 6, 30, 72);
    ImagenMuestra = new Label(QStringLiteral("ImagenMuestra"), fImagen);
    ImagenMuestra->setFrameShape(QFrame::Panel);
    ImagenMuestra->setFrameShadow(QFrame::Sunken);
    // Any picture is stretched to the small frame, whatever its own size, so proportions are not
    // kept.
    ImagenMuestra->setScaledContents(true);
    ImagenMuestra->setEnabled(false);
    pon(this, ImagenMuestra, 82, 18, 66, 44);

    fCompuesto = new QGroupBox(QStringLiteral("Producto Compuesto:"), cFicha);
    fCompuesto->setObjectName(QStringLiteral("fCompuesto"));
    pon(this, fCompuesto, 4, 444, 356, 62);
    cMenú = casilla(fCompuesto, QStringLiteral("cMenú"), QStringLiteral("Configurar"), 8, 26, 96);
    bMenú = tecla(fCompuesto, QStringLiteral("bMenú"), QStringLiteral("Menú"), 104, 20, 56, 36);
    cCombo = casilla(
        fCompuesto, QStringLiteral("cCombo"), QStringLiteral("Configurar Combo"), 168, 26, 136);
    bCombo = tecla(fCompuesto, QStringLiteral("bCombo"), QStringLiteral("Combo"), 304, 20, 48, 36);
    fSelTarifas = new QGroupBox(QStringLiteral("Activa Selección Tarifa"), cFicha);
    fSelTarifas->setObjectName(QStringLiteral("fSelTarifas"));
    pon(this, fSelTarifas, 366, 444, 178, 62);
    CheckActivoSelTarifas = casilla(fSelTarifas, QStringLiteral("CheckActivoSelTarifas"),
        QStringLiteral("Activado"), 10, 26, 120);

    fDesactiva = new QGroupBox(QStringLiteral("Desactivar producto de la venta"), cFicha);
    fDesactiva->setObjectName(QStringLiteral("fDesactiva"));
    pon(this, fDesactiva, 4, 510, 220, 56);
    cDesactivaProducto = casilla(fDesactiva, QStringLiteral("cDesactivaProducto"),
        QStringLiteral("Producto Desactivado"), 10, 24, 216);
    cGrupoArt = casilla(cFicha, QStringLiteral("cGrupoArt"),
        QStringLiteral("Al pulsar contiene artículos a elegir."), 228, 512, 262);
    btnGrupo = tecla(cFicha, QStringLiteral("btnGrupo"), QStringLiteral("Grupo"), 230, 542, 80, 34);

    rotulo(cFicha, QStringLiteral("lFechaAlta"), QStringLiteral("Fecha Alta:"), 6, 580, 80, 26);
    cFechaAlta = rotulo(cFicha, QStringLiteral("cFechaAlta"), QString(), 86, 580, 100, 26);
    rotulo(cFicha, QStringLiteral("lFechaModi"), QStringLiteral("Fecha Modi:"), 200, 580, 80, 26);
    cFechaModi = rotulo(cFicha, QStringLiteral("cFechaModi"), QString(), 280, 580, 100, 26);

    // Portion costs: a small frame over the card, shown by the "..." beside the cost.
    fCostes = new QGroupBox(QStringLiteral("Costes por Ración"), cFicha);
    fCostes->setObjectName(QStringLiteral("fCostes"));
    fCostes->setAutoFillBackground(true);
    fCostes->setStyleSheet(QStringLiteral(
        "QGroupBox#fCostes { border: 2px solid #3B4A5A; border-radius: 4px; "
        "margin-top: 0px; padding-top: 16px; background-color: palette(window); }"
        "QGroupBox#fCostes::title { subcontrol-origin: padding; left: 8px; top: 2px; "
        "font-weight: bold; }"));
    pon(this, fCostes, 4, 180, 153, 193);
    lCoste_Chupito = rotulo(
        fCostes, QStringLiteral("lCoste_Chupito"), QStringLiteral("Coste Chupito"), 8, 20, 137, 18);
    cCoste_Chupito = caja(fCostes, QStringLiteral("cCoste_Chupito"), 8, 38, 96, 28);
    lCoste_Copa = rotulo(
        fCostes, QStringLiteral("lCoste_Copa"), QStringLiteral("Coste Copa"), 8, 70, 137, 18);
    cCoste_Copa = caja(fCostes, QStringLiteral("cCoste_Copa"), 8, 88, 96, 28);
    lCoste_Botella = rotulo(fCostes, QStringLiteral("lCoste_Botella"),
        QStringLiteral("Coste Botella"), 8, 120, 137, 18);
    cCoste_Botella = caja(fCostes, QStringLiteral("cCoste_Botella"), 8, 138, 96, 28);
    Command5 = tecla(fCostes, QStringLiteral("Command5"), QStringLiteral("X"), 110, 136, 36, 36);
    Command5->setToolTip(QStringLiteral("Cerrar"));
    fCostes->hide();

    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(Command4, &TouchButton::activated, this, [this] { Command4_Click(); });
    connect(Command5, &TouchButton::activated, this, [this] { Command5_Click(); });
    connect(bTarifas, &TouchButton::activated, this, [this] { bTarifas_Click(); });
    connect(bBoton, &TouchButton::activated, this, [this] { bBoton_Click(); });
    // The label takes the press meant for the button under it. A label's click does not pass
    // through the button's own enabled state, so the card's is checked here: outside editing, the
    // sample does not open the colours.
    connect(lBoton, &Label::clicked, this, [this] {
        if (cFicha->isEnabled())
            bBoton_Click();
    });
    for (int i = 0; i < 3; ++i)
        connect(bTipo[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                bTipo_Click(i);
        });
    // Brings the card in line with type 0, which was checked before the connections existed. The
    // same sample colours are LimpiaFicha's starting value when no category is known.
    bTipo_Click(0);
    dialogs::pintaMuestra(bBoton, lBoton, dialogs::ColoresMuestra { 0, 15 });
}

// Builds the right side: the action buttons, the destination department and the information panel.
// The department's name is not set directly anywhere here; it follows the code through
// cCodDpto_Change.
void frmProd::construyeAcciones()
{
    Frame1 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    pon(this, Frame1, 832, 4, 180, 404);
    // hueco is the slot from the top, 47 units each: slot 7 starts at 24 + 7 * 47 = 353 and ends
    // at 395, within the frame's 404. The caption doubles as the tooltip unless it is set again
    // afterwards.
    auto tecla = [this](const QString &nombre, const QString &texto, int hueco) {
        auto *b = new TouchButton(nombre, texto, Frame1);
        pon(this, b, 10, 24 + hueco * 47, 160, 42);
        b->setToolTip(texto);
        return b;
    };
    bAceptar = tecla(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 0);
    bCancelar = tecla(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 1);
    // Shares slot 0 with bAceptar, and bModificar shares slot 1 with bCancelar. Each pair is split
    // between botonesConsulta and botonesEdicion, so the mode decides which of the two is in use;
    // a button placed in a shared slot has to be in one of those lists.
    bAlta = tecla(QStringLiteral("bAlta"), QStringLiteral("Añadir"), 0);
    bModificar = tecla(QStringLiteral("bModificar"), QStringLiteral("Modificar"), 1);
    bEliminar = tecla(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), 2);
    bBuscar = tecla(QStringLiteral("bBuscar"), QStringLiteral("Buscar"), 3);
    btnAPlicaConfig
        = tecla(QStringLiteral("btnAPlicaConfig"), QStringLiteral("Aplicar Config."), 4);
    btnAPlicaConfig->setToolTip(QStringLiteral("Aplicar la configuración a la familia"));
    bCerrar = tecla(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 7);

    Frame4 = new QGroupBox(QStringLiteral("Traspaso Producciones"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    pon(this, Frame4, 832, 412, 180, 150);
    auto *lProd = new QLabel(QStringLiteral("Producción Departamento"), Frame4);
    pon(this, lProd, 8, 20, 166, 22);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), Frame4);
    cCodDpto->setFrameShape(QFrame::Panel);
    cCodDpto->setFrameShadow(QFrame::Sunken);
    cCodDpto->setAlignment(Qt::AlignCenter);
    pon(this, cCodDpto, 8, 44, 40, 30);
    cDpto = new Label(QStringLiteral("cDpto"), Frame4);
    cDpto->setFrameShape(QFrame::Panel);
    cDpto->setFrameShadow(QFrame::Sunken);
    pon(this, cDpto, 52, 44, 120, 30);
    bDpto = new TouchButton(QStringLiteral("bDpto"), QStringLiteral("..."), Frame4);
    pon(this, bDpto, 8, 80, 44, 40);
    // Made without text because Label12 beside it carries the caption.
    bComensales = new QCheckBox(Frame4);
    bComensales->setObjectName(QStringLiteral("bComensales"));
    pon(this, bComensales, 56, 86, 22, 28);
    Label12 = new Label(QStringLiteral("Label12"), Frame4);
    Label12->setCaption(QStringLiteral("Act. Comensales"));
    pon(this, Label12, 78, 86, 100, 28);

    frInfo = new QGroupBox(QStringLiteral("Información Plato"), this);
    frInfo->setObjectName(QStringLiteral("frInfo"));
    pon(this, frInfo, 832, 566, 180, 158);
    frInfo->setAutoFillBackground(true);
    txtInfoProducto = new QPlainTextEdit(frInfo);
    txtInfoProducto->setObjectName(QStringLiteral("txtInfoProducto"));
    pon(this, txtInfoProducto, 8, 22, 164, 88);
    Command9 = new TouchButton(QStringLiteral("Command9"), QStringLiteral("Grabar"), frInfo);
    pon(this, Command9, 8, 114, 164, 38);
    frInfo->hide();

    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
    connect(bBuscar, &TouchButton::activated, this, [this] { bBuscar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(btnAPlicaConfig, &TouchButton::activated, this, [this] { btnAPlicaConfig_Click(); });
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    // The name box follows the code, whichever code path changes it: a row being shown, an empty
    // card or a choice by the user.
    connect(cCodDpto, &Label::changed, this, [this] { cCodDpto_Change(); });
}

// Joins boxes and labels to the on-screen keypad or keyboard. The first argument is the widget
// pressed and the second the box written to, so pressing a caption such as lCódigo edits the box
// next to it. m_ficha and the boxes must exist before this runs.
void frmProd::conectaTactil()
{
    m_ficha->tactilNumerico(cCódigo, cCódigo);
    m_ficha->tactilNumerico(lCódigo, cCódigo);
    m_ficha->tactilTexto(cDescripción, cDescripción);
    m_ficha->tactilTexto(lDesc, cDescripción);
    for (size_t i = 0; i < cImporte.size(); ++i) {
        m_ficha->tactilNumerico(cImporte[i], cImporte[i]);
        m_ficha->tactilNumerico(lImporte[i], cImporte[i]);
    }
    m_ficha->tactilNumerico(lCoste, cCoste);
    for (TextField *t : { cCoste, txtSuplementoMenu, cImporteCombi, cImporteCombiFijo,
             txtPrecioChupitoM, txtPrecioCombiM, txtPrecioVasoM, txtPrecioBotellaM, cCoste_Chupito,
             cCoste_Copa, txtPor_Comida, txtPor_Bebida, txtPor_Otros, cPrecioKG })
        m_ficha->tactilNumerico(t, t);
    // The bottle cost is typed on the keypad even where touch entry is off.
    m_ficha->tactilNumerico(cCoste_Botella, cCoste_Botella, true);
    // These three keep their keypad where touch entry is off.
    m_ficha->tactilNumerico(cOrdenCocina, cOrdenCocina, true);
    m_ficha->tactilNumerico(LOrdenCocina, cOrdenCocina, true);
    m_ficha->tactilNumerico(txtMaxPlatos, txtMaxPlatos, true);
    for (int i = 1; i <= 3; ++i)
        m_ficha->tactilTexto(txtIdioma[size_t(i)], txtIdioma[size_t(i)], true);
}

void frmProd::muestraModal(Form *llamador)
{
    Forms::runOnce<frmProd>(llamador);
}

// Prepares what does not depend on a product. The units have to be in CmbUnidadM before the first
// row is shown, since MuestraProducto looks the product's unit up there. The list itself waits for
// onActivate, which the flag set here lets through once.
void frmProd::onLoad()
{
    lPrimeraActivacion = true;
    cargaTextosTarifa();
    cargaUnidades();
    dialogs::CargaDptoFormulario(this);
    VentanaMantenimiento::ajustaPantalla(*this);
}

void frmProd::cargaTextosTarifa()
{
    // Covers the first nine captions only. value(i) returns an empty text past the end of the
    // list, so a list with fewer than nine names leaves the remaining captions blank rather than
    // failing.
    const QStringList rotulos = data::RotulosTarifas(terminal::ConexionBD());
    for (int i = 0; i < 9; ++i)
        lImporte[size_t(i)]->setCaption(rotulos.value(i));
}

// Fills the unit list with the unit's ID as item data, between two unassigned entries. With three
// units there are five entries: the units at positions 1 to 3 and "<Sin Asignar>" at 0 and 4. If
// the query fails, the two unassigned entries remain and the window goes on. Position 0 must stay
// unassigned, because MuestraProducto and LimpiaFicha select it for that.
void frmProd::cargaUnidades()
{
    CmbUnidadM->clear();
    CmbUnidadM->addItem(kSinAsignar);
    auto unidades = terminal::ConexionBD().query(
        QStringLiteral("SELECT ID, Unidad FROM Unidad_Medida ORDER BY ID"));
    if (unidades.ok()) {
        for (const QSqlRecord &u : *unidades)
            CmbUnidadM->addItem(textoNull(u.value(1)), u.value(0).toInt());
    }
    CmbUnidadM->addItem(kSinAsignar);
}

// Does its work on the first activation and returns at once on later ones, so coming back from a
// dialog does not reload the list or lose the selected product.
void frmProd::onActivate()
{
    if (!lPrimeraActivacion)
        return;
    auto primera = data::CargaPrimeraCategoria(terminal::ConexionBD());
    // On a failed read the flag stays set, so the next activation tries again.
    if (!primera.ok()) {
        common::MuestraFallo({}, primera.error(), QStringLiteral("Error"));
        return;
    }
    // With no category there is nothing to list: after the notice the window closes itself. The
    // flag is cleared first so that no further activation repeats the attempt.
    if (!primera->has_value()) {
        common::MuestraAviso(QString::fromUtf8(data::kAvisoSinCategorias),
            QString::fromUtf8(data::kTituloSinCategorias), kFalso);
        lPrimeraActivacion = false;
        reject();
        return;
    }
    // The caption has to be set before leeLista, which takes the category from it; the change also
    // brings the name and colours.
    cCodCategoría->setCaption(QString::number((*primera)->idCategoria));
    leeLista(true, QStringLiteral("IdProducto"));
    // The marks per column are 2 for ascending, 1 for descending and 0 for not ordered yet. The
    // list has just been read by IdProducto, so the first column starts at 2 and a click on it
    // will turn the order round.
    m_marcas = { 2, 0 };
    for (int c = 0; c < 2; ++c)
        dxDBGrid2->setColumnCaption(
            c, m_titulos[size_t(c)] + (c == 0 ? QStringLiteral(" ▲") : QString()));
    dxDBGrid2->refitHeadings();
    ActualizaBotonesLista();
    lPrimeraActivacion = false;
}

void frmProd::onUnload()
{
    if (Forms::loaded<dialogs::frmDptos>())
        Forms::unload<dialogs::frmDptos>();
}

// The category shown, read from its caption. An empty or non-numeric caption gives no value, which
// is different from a category 0; callers that need a number choose 0 themselves.
std::optional<int> frmProd::codigoFamilia()
{
    bool ok = false;
    const int codigo = cCodCategoría->caption().trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

// Reads the products of the shown category into Data1. With visibles set, rows where NoVisible is
// not 0 are left out, and so are those where it is Null, because a comparison with Null is not
// true in SQL. orden is joined to the statement as text, not bound, so it must stay one of the
// fixed column names the callers here pass.
void frmProd::leeLista(bool visibles, const QString &orden)
{
    const QString sql = QStringLiteral("SELECT * FROM Productos WHERE IdCategoria = ?")
        + (visibles ? QStringLiteral(" AND NoVisible = 0") : QString())
        + QStringLiteral(" ORDER BY ") + orden;
    // Without a readable category the query asks for 0. A failure is reported to the user and does
    // not reach the caller, which carries on with whatever Data1 then holds.
    Data1->setSource(sql, { codigoFamilia().value_or(0) });
    const Status leida = Data1->refresh();
    if (!leida.ok())
        common::MuestraFallo({}, leida.error(), QStringLiteral("Captura Errores"));
}

// Runs when the category code changes. A caption that is not a number leaves the name and colours
// as they were, and a failed look-up of the name blanks it. The category's colours are painted
// only if the product has none of its own.
void frmProd::cCodCategoría_Change()
{
    const auto codigo = codigoFamilia();
    if (!codigo)
        return;
    auto nombre = data::TextoCategoria(terminal::ConexionBD(), *codigo);
    cCategoría->setCaption(nombre.ok() ? *nombre : QString());
    if (!cPersonalizado->isChecked())
        dialogs::MuestraColoresCategoria(*this, *codigo);
}

// Lets the user pick a category: the dialog is given the code label to work on, and the list is
// then read for the code it holds. An empty code ends here and the present list stays.
void frmProd::cCategoría_Click()
{
    // The global is raised for as long as the picker is open and lowered straight after, before
    // the early return below, so it is not left raised when no category is chosen.
    terminal::lRecargaPaneles = 1;
    Forms::llamaModal<frmCateg>(this, cCodCategoría);
    Forms::unload<frmCateg>();
    terminal::lRecargaPaneles = 0;
    if (cCodCategoría->caption().trimmed().isEmpty())
        return;
    cCodCategoría_Change();
    leeLista(true, QStringLiteral("IdProducto"));
    // Has to follow the read: a category without products disables the buttons that need a row and
    // empties the card, which would otherwise still show a product of the earlier category.
    ActualizaBotonesLista();
}

// The toggle's state gives the direction: down for A to Z, up for the reverse. Unlike the read
// after choosing a category, this one passes false for visibles, so hidden products appear in the
// list as well; the other two ordering methods do the same.
void frmProd::bOrdena_Click()
{
    leeLista(false,
        bOrdena->value() ? QStringLiteral("Descripcion") : QStringLiteral("Descripcion DESC"));
}

void frmProd::bOrdenNum_Click()
{
    leeLista(false,
        bOrdenNum->value() ? QStringLiteral("IdProducto") : QStringLiteral("IdProducto DESC"));
}

// Orders by the clicked heading and turns the direction at each click on it. Each column remembers
// its own mark: from {2, 0}, a click on the first column orders by IdProducto DESC and leaves {1,
// 0}; a click on the second then orders by Descripcion and leaves {1, 2}.
void frmProd::OrdenaPorColumna(int columna)
{
    // Keeps the index within kCamposLista, m_marcas and m_titulos, which have two entries each. A
    // new grid column has to be added to all three and to this test.
    if (columna < 0 || columna > 1)
        return;
    const bool descendente = m_marcas[size_t(columna)] == 2;
    const QString orden = QLatin1String(kCamposLista[columna])
        + (descendente ? QStringLiteral(" DESC") : QString());
    leeLista(false, orden);
    m_marcas[size_t(columna)] = descendente ? 1 : 2;
    for (int c = 0; c < 2; ++c) {
        const int marca = m_marcas[size_t(c)];
        dxDBGrid2->setColumnCaption(c,
            m_titulos[size_t(c)]
                + (marca == 2        ? QStringLiteral(" ▲")
                        : marca == 1 ? QStringLiteral(" ▼")
                                     : QString()));
    }
    // The mark changes the width of the heading, so the fit is worked out again once both captions
    // are set.
    dxDBGrid2->refitHeadings();
}

// Switches the buttons that act on a product according to whether the list has rows, and clears
// the card when it has none. It must be called after leeLista, since it looks at what Data1 holds
// at that moment.
void frmProd::ActualizaBotonesLista()
{
    const bool filas = !Data1->isEmpty();
    for (QWidget *w : { static_cast<QWidget *>(bBuscar), static_cast<QWidget *>(bArribaM),
             static_cast<QWidget *>(bAbajoM), static_cast<QWidget *>(bModificar),
             static_cast<QWidget *>(bEliminar) })
        w->setEnabled(filas);
    if (!filas)
        LimpiaFicha();
}

// On the first or last product a press keeps it, without the beep.
void frmProd::bArribaM_Click()
{
    Data1->anteriorLista();
}

void frmProd::bAbajoM_Click()
{
    Data1->siguienteLista();
}

// Paints the sample with the product's own colours if Personalizado is set, and with the
// category's otherwise. The box is set before the colours, so that it already tells the truth to
// code that looks at it, such as cCodCategoría_Change.
void frmProd::muestraColoresProducto(const QSqlRecord &fila)
{
    if (marcado(fila.value(QStringLiteral("Personalizado")))) {
        cPersonalizado->setChecked(true);
        dialogs::ColoresMuestra muestra;
        muestra.fondo = fila.value(QStringLiteral("CFondo")).toInt();
        muestra.texto = fila.value(QStringLiteral("CTexto")).toInt();
        dialogs::pintaMuestra(bBoton, lBoton, muestra);
        bBoton->setEnabled(true);
    } else {
        cPersonalizado->setChecked(false);
        if (const auto codigo = codigoFamilia())
            dialogs::MuestraColoresCategoria(*this, *codigo);
    }
}

// Sets just the code; the name comes through the label's change signal. Null gives an empty code,
// as for a product without a destination department.
void frmProd::muestraDptoDestino(const QVariant &valor)
{
    cCodDpto->setCaption(textoNull(valor).trimmed());
}

void frmProd::cCodDpto_Change()
{
    VentanaMantenimiento::muestraNombreDpto(*cCodDpto, *cDpto);
}

// Copies the current row of Data1 into the card, box by box. It runs on row moves and again from
// bCancelar_Click, where it undoes unsaved typing. Several boxes react as they are set: the check
// boxes update their texts, and the department code brings its name.
void frmProd::MuestraProducto()
{
    // While a product is being added, the card belongs to the new product; a row move in the list
    // must not write over it.
    if (lAlta)
        return;
    // With no current row there is nothing to copy. If the position has run past the last row, it
    // is brought back onto it, and the row move that follows calls this method again with a row to
    // show.
    if (Data1->currentRow() < 0) {
        if (Data1->eof() && !Data1->bof())
            Data1->moveLast();
        return;
    }
    const QSqlRecord &fila = Data1->record(Data1->currentRow());
    auto v = [&fila](const char *columna) { return fila.value(QLatin1String(columna)); };
    // Two ways of treating Null: marca takes it as unticked, while marcaSiHay leaves the box as it
    // stands. Which one a column uses is part of its behaviour, so they are not interchangeable.
    auto marca = [&](QCheckBox *c, const char *columna) { c->setChecked(marcado(v(columna))); };
    auto marcaSiHay = [&](QCheckBox *c, const char *columna) {
        if (!v(columna).isNull())
            c->setChecked(marcado(v(columna)));
    };

    cCódigo->setText(v("IdProducto").toString().trimmed());
    cDescripción->setText(textoNull(v("Descripcion")));
    txtIdioma[1]->setText(textoNull(v("DescripcioIngles")));
    txtIdioma[2]->setText(textoNull(v("DescripcioFrances")));
    txtIdioma[3]->setText(textoNull(v("DescripcioAleman")));
    // The index ties box and column together through kColumnasPrecio, the same table the change
    // guard uses.
    for (int i = 0; i < 12; ++i)
        cImporte[size_t(i)]->setText(textoImporte(v(kColumnasPrecio[i])));
    cCoste->setText(textoImporte(v("PrecioCoste")));
    cCoste_Chupito->setText(textoImporte(v("Coste_Chupito")));
    cCoste_Copa->setText(textoImporte(v("Coste_Copa")));
    cCoste_Botella->setText(textoImporte(v("Coste_Botella")));
    cImporteCombi->setText(textoImporte(v("ImporteCombinado")));
    cImporteCombiFijo->setText(textoImporte(v("ImporteCombinadoFijo")));
    marca(cTarifaFija, "Tarifafija");
    muestraColoresProducto(fila);
    marca(bDescLibre, "DescLibre");
    marcaSiHay(bTraspaso, "Unidad_Compra");
    marca(cNoImprimir, "NoImprimir");
    marcaSiHay(cAgrupa, "Agrupar");
    marca(bPrecioLibre, "PrecioLibre");
    marca(cMenú, "Compuesto");
    // Outside editing the card is disabled and the menu button is left to the mode. During editing
    // it follows the tick, as in EstableceModo.
    if (cFicha->isEnabled())
        bMenú->setEnabled(cMenú->isChecked());
    // A type outside 0 to 2 falls back to the first button, and so does Null, which toInt turns
    // into 0. A stored 5 is therefore shown as "Comida" instead of indexing past the three
    // buttons.
    const int tipo = v("Tipo").toInt();
    bTipo[size_t(tipo >= 0 && tipo <= 2 ? tipo : 0)]->setChecked(true);
    txtPor_Comida->setText(textoPorcentaje(v("Por_Comida")));
    txtPor_Bebida->setText(textoPorcentaje(v("Por_Bebida")));
    txtPor_Otros->setText(textoPorcentaje(v("Por_Otros")));
    marcaSiHay(cImpCocina, "ImprimeCocina");
    marcaSiHay(cEnvioPred, "EnviaPredCocina");
    // The column name is built for each printer, Impresora1 for i = 0. The temporary byte array
    // lasts until the end of the whole expression, so the pointer is still valid while v reads it;
    // it must not be stored for later use.
    for (int i = 0; i < 9; ++i)
        txtImp[size_t(i)]->setCaption(
            textoNull(v(QStringLiteral("Impresora%1").arg(i + 1).toLatin1().constData())));
    muestraDptoDestino(v("DptoDest"));
    marca(bComensales, "ActComen");
    marcaSiHay(cMenuAbono, "MenuAbonado");
    marca(cObligaDes, "ObligaDescripcion");
    cFechaAlta->setCaption(textoFecha(v("Fecha_Alta")));
    cFechaModi->setCaption(textoFecha(v("Fecha_Modificado")));
    // A Null TieneImagen leaves the picture as it is. If the flag is set, the path must not be
    // blank and the file must be found; otherwise the sample is cleared and the tick removed.
    // Pixmap and tag change together, because the change guard reads the path from the tag.
    if (!v("TieneImagen").isNull()) {
        if (marcado(v("TieneImagen"))) {
            cImagen->setChecked(true);
            if (!v("Imagen").isNull()) {
                const QString ruta = v("Imagen").toString();
                if (!ruta.trimmed().isEmpty() && !common::DirFichero(ruta).isEmpty()) {
                    ImagenMuestra->setPixmap(QPixmap(ruta));
                    dialogs::ponTag(ImagenMuestra, ruta);
                } else {
                    ImagenMuestra->clear();
                    dialogs::ponTag(ImagenMuestra, QString());
                    cImagen->setChecked(false);
                }
            }
        } else {
            cImagen->setChecked(false);
            ImagenMuestra->clear();
            dialogs::ponTag(ImagenMuestra, QString());
        }
    }
    marca(cCombo, "EsCombo");
    txtSuplementoMenu->setText(textoImporte(v("SuplementoMenu")));
    marca(CheckActivoSelTarifas, "ActivoSelecTarifas");
    marca(CheckVisible, "NoVisible");
    txtCodigoBarras->setText(textoNull(v("CodigoBarras")));
    const QVariant unidad = v("UnidadMedida");
    // findData gives -1 for a unit that is not in the list, and Null is given the same value.
    // Anything not above 0 selects position 0, "<Sin Asignar>": unit 9 missing from the table
    // shows as unassigned, while a unit found at position 2 is selected there.
    const int indice = unidad.isNull() ? -1 : CmbUnidadM->findData(unidad.toInt());
    CmbUnidadM->setCurrentIndex(indice > 0 ? indice : 0);
    cPrecioKG->setText(textoImporte(v("PrecioKG")));
    marca(EsCombinadoEspecial, "EsCombinadoEspecial");
    marca(cDesactivaProducto, "Desactivado");
    marca(cGrupoArt, "EsGrupoArticulos");
    // Null becomes 0 through toInt, the same text an empty card shows; txtMaxPlatos below works
    // alike.
    cOrdenCocina->setText(QString::number(v("OrdenPlatoCocina").toInt()));
    marca(cNoEnviaConsumo, "NoEnviaConsumo");
    txtInfoProducto->setPlainText(textoNull(v("InfoPlato")));
    txtMaxPlatos->setText(QString::number(v("LimitePlatos").toInt()));
    marca(CheckCargaTodo, "CargaPlatosMenu");
    marca(cEsPlatoMenu, "EsPlatoMenu");
    marca(cResaltaTexto, "ResaltaTicket");

    // The department's tariffs are read with the key from the row, not from the text on the card.
    CargaTarifasEscandallo(v("IdProducto").toInt(), v("IdCategoria").toInt());
    // There is a product to act on, so both buttons come back in case an empty category had
    // disabled them earlier.
    bEliminar->setEnabled(true);
    bModificar->setEnabled(true);
    // The stock figures are worked out for each product shown, unless the terminal's setting is
    // "0".
    if (terminal::Param.lMuestraInventario != u"0")
        ActualizaSalidasInventario();
}

// Moves the window between consulting, adding and modifying. With edicion false the result is
// consulting whatever the flags say; with it true, lAlta decides between adding and modifying, so
// callers must set or clear that flag beforehand.
void frmProd::EstableceModo(bool edicion)
{
    const ModoMantenimiento modo = !edicion ? ModoMantenimiento::Consulta
        : lAlta                             ? ModoMantenimiento::Alta
                                            : ModoMantenimiento::Modificacion;
    if (modo == ModoMantenimiento::Alta) {
        // A new product gets a proposed code for its category, and the call is told whether the
        // list is empty. If no proposal can be obtained the box is left blank for the user to type
        // one.
        auto codigo = codigoFamilia().value_or(0);
        auto propuesta = data::PropuestaCodigoProducto(codigo, Data1->isEmpty());
        cCódigo->setText(propuesta.ok() ? QString::number(*propuesta) : QString());
    }
    // Chosen before ponModo so that the mode change finds it in place: the code when adding, the
    // description when modifying, where the code can't be typed.
    m_ficha->focoEdicion = modo == ModoMantenimiento::Alta ? static_cast<QWidget *>(cCódigo)
                                                           : static_cast<QWidget *>(cDescripción);
    m_ficha->ponModo(modo);
    // Comes after ponModo so that this setting is the one that lasts. IdProducto is part of the
    // key by which the row is found again, so it stays closed while an existing product is
    // modified.
    cCódigo->setEnabled(modo != ModoMantenimiento::Modificacion);
    bAtributos->setEnabled(modo == ModoMantenimiento::Modificacion);
    // bMenú is in activosEdicion, but it should work only for a product marked as compound, so its
    // state is set again from the tick after the mode change. The printer button depends on
    // cImpCocina in the same way.
    if (edicion) {
        bMenú->setEnabled(cMenú->isChecked());
        bImpresora->setEnabled(cImpCocina->isChecked());
    }
}

// A new product starts from an empty card: every field the record display fills, so that
// nothing of the product shown before (its names, prices, printers, flags) is saved with it.
void frmProd::LimpiaFicha()
{
    cCódigo->clear();
    cDescripción->clear();
    for (int i = 1; i <= 3; ++i)
        txtIdioma[size_t(i)]->clear();
    // The zero goes through textoImporte so that it has the same form as a zero read from a row.
    const QString cero = textoImporte(Importe());
    for (TextField *t : cImporte)
        t->setText(cero);
    for (TextField *t : { cCoste, cCoste_Chupito, cCoste_Copa, cCoste_Botella, cImporteCombi,
             cImporteCombiFijo, txtSuplementoMenu, cPrecioKG, txtPrecioChupitoM, txtPrecioCombiM,
             txtPrecioVasoM, txtPrecioBotellaM })
        t->setText(cero);
    // The radio buttons exclude one another, so checking this one also unchecks whichever was on.
    bTipo[0]->setChecked(true);
    for (TextField *t : { txtPor_Comida, txtPor_Bebida, txtPor_Otros })
        t->setText(QStringLiteral("0,00"));
    // A check box added to the card has to be listed here, or a new product would start with the
    // previous one's tick. cSumaRef belongs to the department's tariffs and is cleared along with
    // the product's flags.
    for (QCheckBox *c :
        { cTarifaFija, bDescLibre, bTraspaso, cNoImprimir, cAgrupa, bPrecioLibre, cPersonalizado,
            cMenú, cImpCocina, cEnvioPred, bComensales, cMenuAbono, cObligaDes, cImagen, cCombo,
            CheckActivoSelTarifas, CheckVisible, EsCombinadoEspecial, cDesactivaProducto, cGrupoArt,
            cNoEnviaConsumo, CheckCargaTodo, cEsPlatoMenu, cResaltaTexto, cSumaRef })
        c->setChecked(false);
    for (Label *l : txtImp)
        l->setCaption(QString());
    muestraDptoDestino(QVariant());
    cFechaAlta->setCaption(QString());
    cFechaModi->setCaption(QString());
    // Picture and tag are cleared together, so no path of the previous product stays behind an
    // empty frame.
    ImagenMuestra->clear();
    dialogs::ponTag(ImagenMuestra, QString());
    txtCodigoBarras->clear();
    CmbUnidadM->setCurrentIndex(0);
    cOrdenCocina->setText(QStringLiteral("0"));
    txtInfoProducto->clear();
    txtMaxPlatos->setText(QStringLiteral("0"));
    // An empty card has no colours of its own, so it takes the category's. The values given here
    // apply when no category is readable; with a category whose colours can't be read or are
    // absent, the default ColoresMuestra is painted instead.
    dialogs::ColoresMuestra muestra { 0, 15 };
    if (const auto codigo = codigoFamilia()) {
        auto colores = data::ColoresCategoria(*codigo);
        muestra = {};
        if (colores.ok() && colores->has_value()) {
            muestra.fondo = (*colores)->fondo;
            muestra.texto = (*colores)->texto;
        }
    }
    dialogs::pintaMuestra(bBoton, lBoton, muestra);
}

// The order counts. lAlta goes first, so that MuestraProducto leaves the card alone and
// EstableceModo chooses adding. The card is cleared before the mode change because EstableceModo
// writes the proposed code into cCódigo, which a later clearing would wipe.
void frmProd::bAlta_Click()
{
    lAlta = true;
    LimpiaFicha();
    EstableceModo(true);
}

// Asks whether the authorised waiter is barred from modifying products in this department. The
// question comes before the flag and the mode, so a refusal leaves the window consulting as it
// was. The card needs no refilling, as it already shows the row to be changed.
void frmProd::bModificar_Click()
{
    auto bloqueo = data::TieneBloqueoModificarArticulos(
        terminal::nCamareroAutoriza, terminal::Param.nCodDpto);
    if (bloqueo.ok() && *bloqueo) {
        common::MuestraAviso(
            QStringLiteral("Opción Bloqueada"), QStringLiteral("Permisos de Usuario"), kFalso);
        return;
    }
    lModificacion = true;
    EstableceModo(true);
}

// Leaves adding or modifying and drops what was typed. The flags are cleared before the card is
// refilled, because MuestraProducto returns at once while lAlta is set.
void frmProd::bCancelar_Click()
{
    cGrid->setEnabled(true);
    fTarifasCombi->hide();
    lAlta = false;
    lModificacion = false;
    // The product kept shows whole again: a card left half cleared by "Añadir" would be saved
    // over it by the next change.
    if (Data1->currentRow() >= 0 && Data1->rowCount() > 0) {
        // Called directly because the position has not moved, so no row move would bring the
        // refill.
        MuestraProducto();
    } else if (!Data1->isEmpty()) {
        // Rows exist but none is current, so the position is moved onto one: the first, or the
        // last if it stands before the beginning. The card is then filled by the row move.
        if (!Data1->bof())
            Data1->moveFirst();
        else if (!Data1->eof())
            Data1->moveLast();
    }
    // Runs last, with the flags already cleared and the card showing the stored product again.
    EstableceModo(false);
}

void frmProd::bCerrar_Click()
{
    reject();
}

void frmProd::bBuscar_Click()
{
    dialogs::AbreDialogo(QStringLiteral("frmBusca"), this, dxDBGrid2);
}

// Goes to a given product, in another category if need be. The caption is set first because
// leeLista reads the category from it, and hidden products are included so that they can be found
// too.
void frmProd::posicionaProducto(int categoria, int producto)
{
    cCodCategoría->setCaption(QString::number(categoria));
    leeLista(false, QStringLiteral("IdProducto"));
    const QString buscado = QString::number(producto);
    // Codes are compared as trimmed text, so a stored " 7 " matches 7 but "007" does not.
    Data1->findFirst([&buscado](const QSqlRecord &r) {
        return r.value(QStringLiteral("IdProducto")).toString().trimmed() == buscado;
    });
}

// The sample widgets themselves hold the colours being edited: this reads them back, tomaMuestra
// paints them, and the change guard looks at the same widgets. No second copy has to be kept in
// step.
dialogs::ColoresMuestra frmProd::muestraActual() const
{
    return dialogs::leeMuestra(bBoton, lBoton);
}

void frmProd::tomaMuestra(const dialogs::ColoresMuestra &muestra)
{
    dialogs::pintaMuestra(bBoton, lBoton, muestra);
}

// Colours can be chosen only for a product marked as having its own; otherwise the sample shows
// the category's and a press does nothing. The form passes itself along so that the choice can
// come back to its sample.
void frmProd::bBoton_Click()
{
    if (cPersonalizado->isChecked())
        frmColores::elige(objectName(), *this);
}

void frmProd::bDpto_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cDpto);
    Forms::unload<dialogs::frmDptos>();
}

// The button serves the first kitchen, txtImp[0]. The other eight are chosen by clicking their own
// label.
void frmProd::bImpresora_Click()
{
    Forms::llamaModal<dialogs::frmPrint>(this, txtImp[0]);
    Forms::unload<dialogs::frmPrint>();
}

// Runs on each change of the tick, by user or code. The box's text states its condition, and
// bImpresora follows it, which also opens or closes the nine printer labels because they check
// that button.
void frmProd::cImpCocina_Click()
{
    const bool on = cImpCocina->isChecked();
    cImpCocina->setText(on ? QStringLiteral("Activado") : QStringLiteral("Desactivado"));
    bImpresora->setEnabled(on);
}

void frmProd::cEnvioPred_Click()
{
    cEnvioPred->setText(
        cEnvioPred->isChecked() ? QStringLiteral("Activado") : QStringLiteral("Desactivado"));
}

// Adds focus behaviour to a few boxes without consuming the event: each path ends in the base
// class, so the boxes still do their own work.
bool frmProd::eventFilter(QObject *watched, QEvent *event)
{
    // The line edit sets its own selection after the event: ours goes after it.
    if (event->type() == QEvent::FocusIn && watched == cCódigo && !cCódigo->text().isEmpty())
        QMetaObject::invokeMethod(cCódigo, &QLineEdit::selectAll, Qt::QueuedConnection);
    // Entering the description puts the caret after the last letter with nothing selected, so that
    // typing adds to the name instead of replacing it. It is queued for the same reason as the
    // selection above.
    if (event->type() == QEvent::FocusIn && watched == cDescripción
        && !cDescripción->text().isEmpty())
        QMetaObject::invokeMethod(
            cDescripción,
            [this] {
                cDescripción->deselect();
                // false moves the caret without marking text; true would select up to the end.
                cDescripción->end(false);
            },
            Qt::QueuedConnection);
    // A percentage is dealt with on leaving its box, once typing has finished. The cast is valid
    // because watched has just been compared with these three fields.
    if (event->type() == QEvent::FocusOut
        && (watched == txtPor_Comida || watched == txtPor_Bebida || watched == txtPor_Otros))
        txtPor_LostFocus(static_cast<TextField *>(watched));
    // The barcode box turns yellow while it has the focus, showing where a scanned or typed code
    // will go, and white when it loses it.
    if (watched == txtCodigoBarras) {
        if (event->type() == QEvent::FocusIn)
            txtCodigoBarras->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
        else if (event->type() == QEvent::FocusOut)
            txtCodigoBarras->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::maintenance
