#include "maintenance/frmArti.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/almacen/Almacen.h"
#include "data/catalogo/Catalogo.h"
#include "platform/forms/Forms.h"
#include "terminal/Globals.h"

#include <QHeaderView>
#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QString kSinAsignar = QStringLiteral("<Sin Asignar>");

} // namespace

frmArti::frmArti()
    : Form(QStringLiteral("frmArti"))
{
    setWindowTitle(QStringLiteral("Mantenimiento de Platos"));
    setSizeTwips(12600, 8400);
    auto tecla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                     int top, int width, int height) {
        auto *b = new TouchButton(nombre, texto, padre);
        placeTwips(b, left, top, width, height);
        return b;
    };
    auto rotulo = [this](QWidget *padre, const QString &texto, int left, int top, int width) {
        auto *l = new Label(QString(), padre);
        l->setCaption(texto);
        placeTwips(l, left, top, width, 420);
        return l;
    };

    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 6240, 8160);
    rotulo(cGrid, QStringLiteral("Familia :"), 120, 180, 1000);
    CmbFamilias = new QComboBox(cGrid);
    CmbFamilias->setObjectName(QStringLiteral("CmbFamilias"));
    CmbFamilias->setEditable(true);
    placeTwips(CmbFamilias, 1140, 120, 3240, 480);
    rotulo(cGrid, QStringLiteral("Cod.:"), 4500, 180, 600);
    txtCodFamilia = new TextField(QStringLiteral("txtCodFamilia"), cGrid);
    txtCodFamilia->setReadOnly(true);
    placeTwips(txtCodFamilia, 5100, 120, 1020, 480);
    Data1 = new RecordSet(this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, cGrid);
    placeTwips(dxDBGrid2, 120, 720, 6000, 6360);
    dxDBGrid2->addColumn(QStringLiteral("Código"), QStringLiteral("IdProducto"), twips(1300));
    dxDBGrid2->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(4300));
    dxDBGrid2->horizontalHeader()->setSortIndicatorShown(true);
    dxDBGrid2->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    bArribaM = tecla(cGrid, QStringLiteral("bArribaM"), QStringLiteral("▲"), 120, 7200, 1440, 780);
    bAbajoM = tecla(cGrid, QStringLiteral("bAbajoM"), QStringLiteral("▼"), 1640, 7200, 1440, 780);
    bOrdena = tecla(cGrid, QStringLiteral("bOrdena"), QStringLiteral("A-Z"), 3160, 7200, 1440, 780);
    bOrdenNum
        = tecla(cGrid, QStringLiteral("bOrdenNum"), QStringLiteral("0-9"), 4680, 7200, 1440, 780);

    auto *ficha = new QFrame(this);
    ficha->setObjectName(QStringLiteral("Frame1"));
    ficha->setFrameShape(QFrame::StyledPanel);
    placeTwips(ficha, 6480, 120, 6000, 3000);
    rotulo(ficha, QStringLiteral("Código:"), 120, 180, 1500);
    cCódigo = new TextField(QStringLiteral("cCódigo"), ficha);
    cCódigo->setMaxLength(9);
    placeTwips(cCódigo, 1680, 120, 1680, 480);
    bNum = tecla(ficha, QStringLiteral("bNum"), QStringLiteral("123"), 3480, 90, 720, 540);
    rotulo(ficha, QStringLiteral("Descripción:"), 120, 780, 1500);
    cDescripción = new TextField(QStringLiteral("cDescripción"), ficha);
    placeTwips(cDescripción, 1680, 720, 3360, 480);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("ALM_ARTICULOS"), { { cDescripción, QStringLiteral("Descripcion") } });
    bAlfa = tecla(ficha, QStringLiteral("bAlfa"), QStringLiteral("ABC"), 5160, 690, 720, 540);
    rotulo(ficha, QStringLiteral("Unidad M:"), 120, 1380, 1500);
    CmbUnidadM = new QComboBox(ficha);
    CmbUnidadM->setObjectName(QStringLiteral("CmbUnidadM"));
    CmbUnidadM->setEditable(true);
    placeTwips(CmbUnidadM, 1680, 1320, 2400, 480);
    const Label *lCoste = rotulo(ficha, QStringLiteral("Precio Coste"), 120, 1980, 1500);
    cCoste = new TextField(QStringLiteral("cCoste"), ficha);
    VentanaMantenimiento::rangoImporte(cCoste, lCoste);
    cCoste->setAlignment(Qt::AlignRight);
    placeTwips(cCoste, 1680, 1920, 1680, 480);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 6480, 3240, 6000, 5040);
    bAlta
        = tecla(fAcciones, QStringLiteral("bAlta"), QStringLiteral("Añadir"), 240, 360, 1680, 900);
    bModificar = tecla(
        fAcciones, QStringLiteral("bModificar"), QStringLiteral("Modificar"), 2160, 360, 1680, 900);
    bEliminar = tecla(
        fAcciones, QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), 4080, 360, 1680, 900);
    bBuscar = tecla(
        fAcciones, QStringLiteral("bBuscar"), QStringLiteral("Buscar"), 240, 1440, 1680, 900);
    bAceptar = tecla(
        fAcciones, QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 240, 2520, 2640, 900);
    bCancelar = tecla(
        fAcciones, QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 3120, 2520, 2640, 900);
    bCerrar = tecla(
        fAcciones, QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 4080, 3960, 1680, 900);

    m_ficha = new VentanaMantenimiento(this, nullptr);
    m_ficha->botonesConsulta
        = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar, bBuscar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->activosEdicion = { bAlfa };
    m_ficha->activosAlta = { bNum };
    m_ficha->botonesFila = { bBuscar, bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->limpiaFicha = [this] {
        cCódigo->clear();
        cDescripción->clear();
        cCoste->setText(QStringLiteral("0"));
        // No unit, as a row without one shows it: never the article shown before's.
        CmbUnidadM->setEditText(QStringLiteral("< Sin Asignar >"));
    };
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    m_ficha->vigilaCambios(QStringLiteral("ALM_ARTICULOS"),
        { QStringLiteral("IdFamilia"), QStringLiteral("IdProducto") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              cDescripción, QStringLiteral("Descripcion"), QStringLiteral("Descripción")),
            VentanaMantenimiento::campo(
                cCoste, QStringLiteral("PRECIO_COSTE"), QStringLiteral("Precio Coste")),
            VentanaMantenimiento::campo(
                CmbUnidadM, QStringLiteral("Unidad"), QStringLiteral("Unidad")) });

    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    connect(
        CmbFamilias, qOverload<int>(&QComboBox::activated), this, [this] { CmbFamilias_Click(); });
    connect(bArribaM, &TouchButton::activated, this,
        [this] { VentanaMantenimiento::anterior(*Data1); });
    connect(bAbajoM, &TouchButton::activated, this,
        [this] { VentanaMantenimiento::siguiente(*Data1); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    // bEliminar, bBuscar, bAlfa and the order keys do nothing: no article is deleted.
}

void frmArti::muestraModal(Form *llamador)
{
    Forms::runOnce<frmArti>(llamador);
}

void frmArti::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    CmbFamilias->clear();
    if (auto familias = data::FamiliasAlmacen(terminal::ConexionBD()); familias.ok()) {
        for (const QSqlRecord &r : *familias)
            CmbFamilias->addItem(r.value(1).toString(), r.value(0));
    }
    CmbUnidadM->clear();
    CmbUnidadM->addItem(kSinAsignar);
    if (auto unidades = data::UnidadesMedida(terminal::ConexionBD()); unidades.ok())
        CmbUnidadM->addItems(*unidades);
}

void frmArti::onActivate()
{
    if (!m_ficha->lPrimeraVez)
        return;
    // Cleared first: the notice's closing activates the window again.
    m_ficha->lPrimeraVez = false;
    if (!CargaArticulosAlmacen()) {
        reject();
        return;
    }
    aplicaVacio();
}

bool frmArti::CargaArticulosAlmacen()
{
    if (CmbFamilias->count() == 0) {
        common::MuestraAviso(QStringLiteral("Debe crear antes una categoría..."),
            QStringLiteral("Añada Categorías"), kFalso);
        return false;
    }
    CmbFamilias->setCurrentIndex(0);
    cargaArticulos(CmbFamilias->itemData(0).toInt());
    return true;
}

void frmArti::cargaArticulos(int familia)
{
    txtCodFamilia->setText(QString::number(familia));
    auto filas = data::ArticulosFamiliaAlmacen(terminal::ConexionBD(), familia);
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Error"));
        return;
    }
    Data1->setRows(*filas);
}

void frmArti::aplicaVacio()
{
    const bool hay = !Data1->isEmpty();
    m_ficha->habilitaFilas(hay);
    if (!hay)
        limpia();
}

void frmArti::limpia()
{
    m_ficha->LimpiaFicha();
}

void frmArti::CmbFamilias_Click()
{
    const QString buscada = CmbFamilias->currentText().trimmed();
    const int i = CmbFamilias->findText(buscada, Qt::MatchExactly);
    if (i < 0)
        return;
    cargaArticulos(CmbFamilias->itemData(i).toInt());
    aplicaVacio();
}

void frmArti::muestraFila()
{
    if (m_ficha->lAlta || Data1->currentRow() < 0)
        return;
    cCódigo->setText(Data1->value(QStringLiteral("IdProducto")).toString());
    cDescripción->setText(Data1->value(QStringLiteral("Descripcion")).toString());
    const QVariant unidad = Data1->value(QStringLiteral("Unidad"));
    CmbUnidadM->setEditText(
        unidad.isNull() ? QStringLiteral("< Sin Asignar >") : unidad.toString());
    const auto coste
        = Importe::fromVariant(Data1->value(QStringLiteral("PRECIO_COSTE")), Importe());
    cCoste->setText(common::ImporteLlano(coste.valueOr(Importe())));
}

void frmArti::bAlta_Click()
{
    m_ficha->alta();
    cCódigo->setEnabled(true);
    auto propuesto
        = data::CodigoPropuestoArticulo(terminal::ConexionBD(), txtCodFamilia->text().toInt());
    if (propuesto.ok())
        cCódigo->setText(*propuesto);
    cCódigo->setFocus();
}

void frmArti::bModificar_Click()
{
    m_ficha->modificacion();
    cCódigo->setEnabled(false);
    cDescripción->setFocus();
}

void frmArti::bAceptar_Click()
{
    const bool alta = m_ficha->lAlta;
    const auto leidos = VentanaMantenimiento::leeCodigoYDescripcion(cCódigo, cDescripción);
    if (!leidos)
        return;
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    cDescripción->setText(leidos->second);
    auto coste = data::LeeImporteCasilla(cCoste->text(), QStringLiteral("Precio Coste"));
    if (!coste.ok()) {
        common::MuestraFallo({}, coste.error(), coste.code());
        cCoste->setFocus();
        return;
    }
    data::ArticuloAlmacen a;
    a.familia = txtCodFamilia->text().toInt();
    a.codigo = leidos->first;
    a.descripcion = leidos->second;
    a.precioCoste = *coste;
    a.unidad = alta ? CmbUnidadM->currentText().trimmed() : CmbUnidadM->currentText();
    DbError fallo;
    const auto guardado = m_ficha->guardaCambio(
        [&] { return data::GuardaArticuloAlmacen(terminal::ConexionBD(), a, alta, &fallo); });
    if (!guardado)
        return;
    if (!guardado->ok()) {
        if (!VentanaMantenimiento::avisaRegistroEliminado(*guardado))
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text());
        return;
    }
    // After a new article the card keeps what was stored while the list moves to its end.
    cargaArticulos(a.familia);
    if (alta)
        Data1->moveLast();
    m_ficha->terminaEdicion();
    cCódigo->setEnabled(true);
    m_ficha->habilitaFilas(true);
}

void frmArti::bCancelar_Click()
{
    m_ficha->lAlta = false;
    m_ficha->lModificacion = false;
    if (Data1->currentRow() >= 0)
        muestraFila();
    m_ficha->terminaEdicion();
    cCódigo->setEnabled(true);
}

} // namespace kuz::maintenance
