#include "sales/panel/frmCfgPa.h"

#include "common/Avisos.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/frmDptos.h"
#include "maintenance/frmCPre.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/panel/frmCopP.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::sales {

using namespace platform;

namespace {

constexpr int kColumnas = 8;
constexpr int kAnchoBoton = 1400;
constexpr int kAltoBoton = 1080;

} // namespace

frmCfgPa::frmCfgPa()
    : Form(QStringLiteral("frmCfgPa"))
{
    setWindowTitle(QStringLiteral("Configuración de Paneles"));
    setSizeTwips(14880, 8160);

    fDpto = new QGroupBox(QStringLiteral("Departamento"), this);
    fDpto->setObjectName(QStringLiteral("fDpto"));
    placeTwips(fDpto, 120, 120, 3000, 1320);
    bDpto = new TouchButton(QStringLiteral("bDpto"), QStringLiteral("..."), fDpto);
    placeTwips(bDpto, 120, 360, 600, 780);
    cCodDpto = valor("cCodDpto", fDpto);
    placeTwips(cCodDpto, 840, 360, 2040, 360);
    cDpto = valor("cDpto", fDpto);
    placeTwips(cDpto, 840, 780, 2040, 360);

    dcPaneles = new ListBox(QStringLiteral("dcPaneles"), this);
    placeTwips(dcPaneles, 120, 1560, 3000, 4440);

    fPanel = new QGroupBox(this);
    fPanel->setObjectName(QStringLiteral("fPanel"));
    placeTwips(fPanel, 3240, 120, kColumnas * kAnchoBoton + 240, 5 * kAltoBoton + 240);
    for (int i = 0; i < panel::kSlots; ++i) {
        auto *l = new Label(QStringLiteral("lBoton(%1)").arg(i), fPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setAutoFillBackground(true);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        placeTwips(l, 120 + (i % kColumnas) * kAnchoBoton, 120 + (i / kColumnas) * kAltoBoton,
            kAnchoBoton - 30, kAltoBoton - 30);
        lBoton[size_t(i)] = l;
        connect(l, &Label::clicked, this, [this, i] { lBoton_Click(i); });
    }

    bModP = new ToggleButton(QStringLiteral("bModP"), QStringLiteral("Modificar Producto"), this);
    placeTwips(bModP, 3240, 6720, 2040, 1200);
    bCopiar = new TouchButton(QStringLiteral("bCopiar"), QStringLiteral("Copiar"), this);
    placeTwips(bCopiar, 5400, 6720, 2040, 1200);
    bCerrar = new TouchButton(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), this);
    placeTwips(bCerrar, 12600, 6720, 2040, 1200);

    connect(bDpto, &TouchButton::activated, this, [this] {
        auto *picker = Forms::get<dialogs::frmDptos>();
        picker->frm = this;
        picker->oControl = cCodDpto;
        Modal::run(*picker);
    });
    connect(cCodDpto, &Label::changed, this, [this] {
        auto nombre = terminal::ConexionBD().scalar(
            QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = ?"),
            { cCodDpto->caption().trimmed().toInt() });
        cDpto->setCaption(nombre.ok() ? nombre->toString() : QString());
        refrescaPaneles();
    });
    connect(dcPaneles, &QListWidget::currentRowChanged, this, &frmCfgPa::muestraPanel);
    connect(bCopiar, &TouchButton::activated, this, &frmCfgPa::bCopiar_Click);
    connect(bCerrar, &TouchButton::activated, this, &frmCfgPa::accept);

    centreOnScreen();
}

void frmCfgPa::muestraModal(QWidget *llamador)
{
    frmCfgPa v;
    v.frm = llamador;
    v.load();
    Modal::run(v);
}

void frmCfgPa::onLoad()
{
    dialogs::CargaDptoFormulario(this);
    refrescaPaneles();
}

void frmCfgPa::refrescaPaneles()
{
    dcPaneles->clearItems();
    auto r = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodigoPestana, Descripcion FROM Pestanas WHERE "
                       "IdDepartamento = ? ORDER BY IdCodigoPestana"),
        { cCodDpto->caption().trimmed().toInt() });
    if (common::AvisaLecturaFallida(r, "los paneles", QStringLiteral("Paneles")))
        return;
    for (const QSqlRecord &f : *r)
        dcPaneles->addItemWithData(
            f.value(0).toString() + QStringLiteral(" - ") + f.value(1).toString(),
            f.value(0).toInt());
    if (dcPaneles->listCount() > 0)
        dcPaneles->setListIndex(0);
    else
        muestraPanel();
}

void frmCfgPa::muestraPanel()
{
    m_pagina = {};
    const int fila = dcPaneles->listIndex();
    if (fila >= 0) {
        auto p = panel::page(terminal::ConexionBD(), cCodDpto->caption().trimmed().toInt(),
            int(dcPaneles->itemData(fila)), 0);
        if (!common::AvisaLecturaFallida(p, "el panel", QStringLiteral("Paneles")))
            m_pagina = *p;
    }
    for (int i = 0; i < panel::kSlots; ++i) {
        const panel::PanelSlot &s = m_pagina.buttons[size_t(i)];
        Label *l = lBoton[size_t(i)];
        l->setCaption(s.filled ? s.caption : QString());
        QPalette colores = l->palette();
        colores.setColor(QPalette::Window, panel::palette(s.background));
        colores.setColor(QPalette::WindowText, panel::palette(s.text));
        l->setPalette(colores);
    }
}

void frmCfgPa::lBoton_Click(int index)
{
    const panel::PanelSlot &s = m_pagina.buttons[size_t(index)];
    // The button's own editing is not here yet; only the product change is.
    if (!bModP->value() || !s.filled)
        return;
    maintenance::AbreFrmCPre(s.idCategoria, s.idProducto, this);
}

void frmCfgPa::bCopiar_Click()
{
    frmCopP copia;
    copia.frm = this;
    copia.refrescaPaneles = [this] { refrescaPaneles(); };
    copia.load();
    Modal::run(copia);
}

} // namespace kuz::sales
