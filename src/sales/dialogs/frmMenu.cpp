// The menu composition editor: its layout, the product list, the modes and the placing of
// products on the keys. The saves and the template keys are in frmMenu_Guarda.cpp.
#include "sales/dialogs/frmMenu.h"

#include "common/Avisos.h"
#include "data/catalogo/AyudasCategoria.h"
#include "data/lookups/Lectura.h"
#include "data/ventas/Arranque.h"
#include "dialogs/Avisos.h"
#include "dialogs/PaletaColores.h"
#include "maintenance/frmCateg.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QHeaderView>
#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Configuración del Menú");
const QString kFalso = QStringLiteral("Falso");

// The list's orders, fixed here: never taken from data. A Null description sorts as the
// empty one on both engines.
constexpr const char *kPorCodigo = "IdProducto";
constexpr const char *kPorNombre = "COALESCE(Descripcion, ''), IdProducto";
constexpr const char *kPorNombreDesc = "COALESCE(Descripcion, '') DESC, IdProducto";

// A transfer fills the keys a sales page shows.
constexpr int kUltimaTraspasada = 39;

QLabel *rotuloFijo(
    Form &f, QWidget *padre, const QString &texto, int left, int top, int width, int height)
{
    auto *l = new QLabel(texto, padre);
    f.placeTwips(l, left, top, width, height);
    return l;
}

Label *casilla(Form &f, const char *nombre, int left, int top, int width, int height)
{
    auto *l = new Label(QString::fromUtf8(nombre), &f);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    f.placeTwips(l, left, top, width, height);
    return l;
}

int entero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

frmMenu::frmMenu()
    : DialogoOpciones(QStringLiteral("frmMenu"), [this](int i) { lBoton_Click(i); })
{
    construye();
    m_vigilada = std::make_unique<PaginaVigilada>(this, *this, [this] { return tablaPagina(); });
}

frmMenu::Modo frmMenu::modo() const
{
    if (lCombinados)
        return Modo::Composicion;
    if (panel::cTipoPlantilla == u"Grupos")
        return Modo::GrupoArticulos;
    return Modo::Opciones;
}

int frmMenu::ultimoGuardado() const
{
    return modo() == Modo::Opciones ? kSlotsOpcion - 1 : panel::kUltimoBotonComposicion;
}

int frmMenu::categoriaBoton(int i) const
{
    return modo() == Modo::Composicion ? OpcionIdCategoria[size_t(i)]
                                       : OpcionSelIdCategoria[size_t(i)];
}

int frmMenu::productoBoton(int i) const
{
    return modo() == Modo::Composicion ? OpcionIdProducto[size_t(i)]
                                       : OpcionSelIdProducto[size_t(i)];
}

void frmMenu::construye()
{
    setWindowTitle(kTitulo);
    setSizeTwips(15240, 8880);
    construyeProductos();

    fMenu = new QGroupBox(QStringLiteral("Menú"), this);
    fMenu->setObjectName(QStringLiteral("fMenu"));
    placeTwips(fMenu, 4440, 120, 7440, 8640);
    colocaPagina(4560, 420);
    fMenu->lower();

    // The click mode: one of the two is always down.
    bModi = new ToggleButton(QStringLiteral("bModi"), QStringLiteral("Edición"), this);
    bModi->setToolTip(QStringLiteral("Modo Edición"));
    placeTwips(bModi, 4560, 6540, 1740, 720);
    bSel = new ToggleButton(QStringLiteral("bSel"), QStringLiteral("Selección"), this);
    bSel->setToolTip(QStringLiteral("Modo Selección"));
    placeTwips(bSel, 6420, 6540, 1740, 720);
    m_modoClick = new QButtonGroup(this);
    m_modoClick->setExclusive(true);
    m_modoClick->addButton(bModi);
    m_modoClick->addButton(bSel);
    bModi->setValue(true);

    construyeAcciones();
}

void frmMenu::construyeProductos()
{
    fProductos = new QGroupBox(QStringLiteral("Productos"), this);
    fProductos->setObjectName(QStringLiteral("fProductos"));
    placeTwips(fProductos, 120, 120, 4200, 8640);

    lCategoría = new Label(QStringLiteral("lCategoría"), this);
    lCategoría->setCaption(QStringLiteral("Categoría"));
    placeTwips(lCategoría, 240, 420, 3000, 300);
    cCodCategoría = casilla(*this, "cCodCategoría", 240, 720, 720, 540);
    cCodCategoría->setAlignment(Qt::AlignCenter);
    cCategoría = casilla(*this, "cCategoría", 1020, 720, 2460, 540);
    cCategoría->setWordWrap(true);
    bCategorías = new TouchButton(QStringLiteral("bCategorías"), QStringLiteral("..."), this);
    bCategorías->setToolTip(QStringLiteral("Elegir categoría"));
    placeTwips(bCategorías, 3540, 690, 660, 600);

    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, this);
    placeTwips(dxDBGrid2, 240, 1380, 3960, 5040);
    dxDBGrid2->addColumn(
        QStringLiteral("Código"), QStringLiteral("IdProducto"), twips(900), Qt::AlignCenter);
    dxDBGrid2->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(2700));
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid2->verticalHeader()->setDefaultSectionSize(twips(420));

    auto tecla = [this](const char *nombre, const QString &texto, const QString &ayuda, int left,
                     int top, int width) {
        auto *b = new TouchButton(QString::fromUtf8(nombre), texto, this);
        b->setToolTip(ayuda);
        placeTwips(b, left, top, width, 720);
        return b;
    };
    bAlta = tecla(
        "bAlta", QStringLiteral("A-Z"), QStringLiteral("Ordenar por descripción"), 240, 6540, 930);
    OrdALf = tecla("OrdALf", QStringLiteral("Z-A"),
        QStringLiteral("Ordenar por descripción descendente"), 1250, 6540, 930);
    bArribaM = tecla("bArribaM", QStringLiteral("▲"), QStringLiteral("Anterior"), 2260, 6540, 930);
    bAbajoM = tecla("bAbajoM", QStringLiteral("▼"), QStringLiteral("Siguiente"), 3270, 6540, 930);
    bPasarArticulos = tecla("bPasarArticulos", QStringLiteral("Traspasar Todos al Panel"),
        QStringLiteral("Traspasar Todos al Panel"), 240, 7380, 3960);
    fProductos->lower();

    connect(cCategoría, &Label::clicked, this, &frmMenu::cCategoría_Click);
    connect(lCategoría, &Label::clicked, this, &frmMenu::cCategoría_Click);
    connect(bCategorías, &TouchButton::activated, this, &frmMenu::cCategoría_Click);
    connect(cCodCategoría, &Label::changed, this, &frmMenu::cCodCategoría_Change);
    connect(bAlta, &TouchButton::activated, this, &frmMenu::bAlta_Click);
    connect(OrdALf, &TouchButton::activated, this, &frmMenu::OrdALf_Click);
    connect(bArribaM, &TouchButton::activated, this, &frmMenu::bArribaM_Click);
    connect(bAbajoM, &TouchButton::activated, this, &frmMenu::bAbajoM_Click);
    connect(bPasarArticulos, &TouchButton::activated, this, &frmMenu::bPasarArticulos_Click);
}

void frmMenu::construyeAcciones()
{
    auto tecla = [this](const char *nombre, const QString &texto, const QString &ayuda, int left,
                     int top, int width, int height) {
        auto *b = new TouchButton(QString::fromUtf8(nombre), texto, this);
        b->setToolTip(ayuda);
        placeTwips(b, left, top, width, height);
        return b;
    };
    bEliminar2 = tecla("bEliminar2", QStringLiteral("Eliminar"), QStringLiteral("Eliminar botón"),
        8280, 6540, 1740, 720);
    Command1 = tecla("Command1", QStringLiteral("Borrar Todo"), QStringLiteral("Eliminar del Menú"),
        10020, 6540, 1740, 720);
    // Under the keys: the product being composed.
    rotuloFijo(*this, this, QStringLiteral("Producto:"), 4560, 7500, 1200, 360);
    cCate = casilla(*this, "cCate", 4560, 7860, 900, 600);
    cCódigoC = casilla(*this, "cCódigoC", 5520, 7860, 1080, 600);
    cMenu = casilla(*this, "cMenu", 6660, 7860, 5100, 600);
    for (Label *l : { cCate, cCódigoC })
        l->setAlignment(Qt::AlignCenter);

    // The sample of the product's own key, in its design colours (a template keeps them).
    fMuestra = new QGroupBox(QStringLiteral("Producto Seleccionado"), this);
    fMuestra->setObjectName(QStringLiteral("fMuestra"));
    placeTwips(fMuestra, 12000, 120, 3120, 2160);
    placeTwips(bMuestra, 12600, 480, 1920, 1440);
    lMuestra->setGeometry(bMuestra->rect());
    lMuestra->setText(QStringLiteral("Muestra"));
    dialogs::ColoresMuestra muestra;
    muestra.fondo = 15;
    muestra.texto = 1;
    dialogs::pintaMuestra(bMuestra, lMuestra, muestra);
    fMuestra->lower();
    // The options dialog's code and description labels are frmMenu's cCódigoC and cMenu.
    cCódigo->hide();
    cDesc->hide();

    auto *fPlantillas = new QGroupBox(QStringLiteral("Plantillas"), this);
    placeTwips(fPlantillas, 12000, 2400, 3120, 1320);
    bAbrir = tecla("bAbrir", QStringLiteral("Abrir"), QStringLiteral("Abrir plantilla"), 12120,
        2760, 1380, 780);
    bGuardar = tecla("bGuardar", QStringLiteral("Guardar"), QStringLiteral("Guardar plantilla"),
        13620, 2760, 1380, 780);
    fPlantillas->lower();

    bAceptar = tecla(
        "bAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar"), 12000, 6540, 3120, 900);
    bCerrar = tecla(
        "bCerrar", QStringLiteral("Cerrar"), QStringLiteral("Cerrar"), 12000, 7560, 3120, 900);

    connect(bEliminar2, &TouchButton::activated, this, &frmMenu::bEliminar2_Click);
    connect(Command1, &TouchButton::activated, this, &frmMenu::Command1_Click);
    connect(bAbrir, &TouchButton::activated, this, &frmMenu::bAbrir_Click);
    connect(bGuardar, &TouchButton::activated, this, &frmMenu::bGuardar_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmMenu::bAceptar_Click);
    connect(bCerrar, &TouchButton::activated, this, &frmMenu::bCerrar_Click);
}

void frmMenu::onLoad()
{
    lPrimeraActivacion = true;
    panel::LimpiaBotones(controles(), true);
}

// Later activations (back from the family picker or a template dialog) leave the page alone.
void frmMenu::onActivate()
{
    if (lPrimeraActivacion)
        primeraActivacion();
}

void frmMenu::primeraActivacion()
{
    lPrimeraActivacion = false;
    auto primera = data::CargaPrimeraCategoria(terminal::ConexionBD());
    if (!primera.ok()) {
        common::MuestraFallo(QString(), primera.error(), QStringLiteral("Error"));
        reject();
        return;
    }
    if (!primera->has_value()) {
        common::MuestraAviso(QString::fromUtf8(data::kAvisoSinCategorias),
            QString::fromUtf8(data::kTituloSinCategorias), kFalso);
        reject();
        return;
    }
    cCodCategoría->setCaption(QString::number((*primera)->idCategoria));
    leeLista(true, kPorCodigo);
    dxDBGrid2->setColumnCaption(0, QStringLiteral("Código ▲"));

    const panel::ControlesPanel p = controles();
    const int categoria = cCate->caption().trimmed().toInt();
    const int producto = cCódigoC->caption().trimmed().toInt();
    Status leido;
    switch (modo()) {
    case Modo::Composicion:
        leido = panel::CargaBotonesNexo(p, categoria, producto);
        break;
    case Modo::GrupoArticulos:
        leido = panel::CargaBotonesGrupoArticulos(p, categoria, producto);
        break;
    case Modo::Opciones:
        leido = panel::CargaBotonesAtributos(p, categoria, producto, false);
        break;
    }
    if (!leido.ok())
        common::MuestraFallo(QString(), leido.error(), QStringLiteral("Error"));
    else
        m_vigilada->leida();
    setWindowTitle(kTitulo + QStringLiteral("    (") + cCódigoC->caption() + QStringLiteral(" - ")
        + cMenu->caption() + QStringLiteral(")"));
}

void frmMenu::leeLista(bool soloVisibles, const char *orden)
{
    const QString sql = QStringLiteral("SELECT * FROM Productos WHERE IdCategoria = ?")
        + (soloVisibles ? QStringLiteral(" AND NoVisible = 0") : QString())
        + QStringLiteral(" ORDER BY ") + QLatin1String(orden);
    Data1->setSource(sql, { cCodCategoría->caption().trimmed().toInt() });
    const Status leida = Data1->refresh();
    if (!leida.ok())
        common::MuestraFallo(QString(), leida.error(), QStringLiteral("Error"));
    dxDBGrid2->setColumnCaption(0, QStringLiteral("Código"));
}

void frmMenu::cCodCategoría_Change()
{
    const QString codigo = cCodCategoría->caption().trimmed();
    if (codigo.isEmpty())
        return;
    auto nombre = data::TextoCategoria(terminal::ConexionBD(), codigo.toInt());
    cCategoría->setCaption(nombre.ok() ? *nombre : QString());
}

void frmMenu::cCategoría_Click()
{
    terminal::lModoConsulta = 1;
    Forms::llamaModal<maintenance::frmCateg>(this, cCodCategoría);
    Forms::unload<maintenance::frmCateg>();
    terminal::lModoConsulta = 0;
    if (cCodCategoría->caption().trimmed().isEmpty())
        return;
    cCodCategoría_Change();
    leeLista(false, kPorCodigo);
}

void frmMenu::bAlta_Click()
{
    leeLista(false, kPorNombre);
}

void frmMenu::OrdALf_Click()
{
    leeLista(false, kPorNombreDesc);
}

void frmMenu::bArribaM_Click()
{
    Data1->anteriorLista();
}

void frmMenu::bAbajoM_Click()
{
    Data1->siguienteLista();
}

void frmMenu::marca(int i)
{
    nBotonActual = i;
    marcaTecla(i);
}

bool frmMenu::sustituye(int i)
{
    return lBoton(i)->text().isEmpty()
        || common::PreguntaMensaje(
               QStringLiteral("Este Botón ya posee contenido ¿Desea sustituirlo?"), 32,
               QStringLiteral("Aviso"))
        == -1;
}

void frmMenu::lBoton_Click(int indice)
{
    marca(indice);
    if (Data1->isEmpty() || !bModi->value())
        return;
    if (Data1->bof())
        Data1->moveFirst();
    else if (Data1->eof())
        Data1->moveLast();
    if (!sustituye(indice))
        return;
    coloca(indice);
}

// A value of the product that is Null or unreadable places 0 or the empty text; the others
// are placed all the same.
void frmMenu::coloca(int i)
{
    const QSqlRecord &fila = Data1->record(Data1->currentRow());
    const int categoria = entero(fila.value(QStringLiteral("IdCategoria")));
    const int producto = entero(fila.value(QStringLiteral("IdProducto")));
    const QVariant desc = fila.value(QStringLiteral("Descripcion"));
    const QString descripcion = desc.isNull() ? QString() : desc.toString();
    const size_t k = size_t(i);
    if (modo() == Modo::Composicion) {
        OpcionIdCategoria[k] = categoria;
        OpcionIdProducto[k] = producto;
        OpcionDescripcion[k] = descripcion;
    } else {
        OpcionSelIdCategoria[k] = categoria;
        OpcionSelIdProducto[k] = producto;
    }
    lBoton(i)->setText(descripcion);
    const auto suplemento
        = Importe::fromVariant(fila.value(QStringLiteral("SuplementoMenu")), Importe());
    OpcionSuplemento[k] = suplemento.ok() ? *suplemento : Importe();
    BotonDescLibre[k] = data::lectura::flag(fila.value(QStringLiteral("DescLibre")));

    int fondo = 0, texto = 0;
    if (data::lectura::flag(fila.value(QStringLiteral("Personalizado")))) {
        fondo = entero(fila.value(QStringLiteral("CFondo")));
        texto = entero(fila.value(QStringLiteral("CTexto")));
    } else if (auto colores = data::ColoresCategoria(categoria);
               colores.ok() && colores->has_value()) {
        fondo = (*colores)->fondo;
        texto = (*colores)->texto;
    }
    panel::pinta(bBoton(i), lBoton(i), fondo, texto);
    panel::setTag(bBoton(i), fondo);
    panel::setTag(lBoton(i), texto);
}

// From the list's current product on, onto keys 0 to 39; a refused replacement ends it there.
void frmMenu::bPasarArticulos_Click()
{
    for (int i = 0; i <= kUltimaTraspasada; ++i) {
        marca(i);
        if (Data1->currentRow() < 0)
            continue;
        if (!sustituye(i))
            return;
        coloca(i);
        Data1->moveNext();
    }
}

void frmMenu::bEliminar2_Click()
{
    const int i = nBotonActual;
    if (i < 0 || i >= bBoton.count() || lBoton(i)->text().isEmpty() || !lBoton(i)->isEnabled())
        return;
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar el Botón \n(") + lBoton(i)->text()
                + QStringLiteral(")?"),
            32, QStringLiteral("Eliminar Botón"))
        != -1)
        return;
    lBoton(i)->setText(QString());
    panel::pinta(bBoton(i), lBoton(i), 7, panel::textoPintado(lBoton(i)));
    panel::setTag(bBoton(i), 7);
}

void frmMenu::Command1_Click()
{
    if (Modal::msgBox(QStringLiteral("¿Deseas borrar todos los atributos del producto?(Si/No)"),
            QStringLiteral("Elige opción"), QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        panel::LimpiaBotones(controles(), true);
}

void frmMenu::bCerrar_Click()
{
    reject();
}

} // namespace kuz::sales
