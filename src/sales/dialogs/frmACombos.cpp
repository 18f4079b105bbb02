#include "sales/dialogs/frmACombos.h"

#include "data/mesas/ConsultasMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/PlatosMenu.h"
#include "dialogs/Avisos.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

namespace kuz::sales {

using namespace platform;

namespace {

constexpr int kGrupos = 8;
constexpr int kColumnas = 7;

} // namespace

frmACombos::frmACombos()
    : DialogoOpciones(QStringLiteral("frmACombos"), [this](int i) { bBoton_Click(i); })
{
    setWindowTitle(QStringLiteral("Selecciona Articulos Menú"));
    // The groups above the dishes, seven dishes to a row, the chosen dishes at the right.
    for (int i = 0; i < kGrupos; ++i) {
        auto *b = new TouchButton(QStringLiteral("bBotonp"), QString(), this);
        b->setProperty("index", i);
        placeTwips(b, 120 + 1200 * i, 600, 1140, 900);
        bBotonp.set(i, b);
        auto *l = creaRotulo(b, QStringLiteral("lBotonp"), i);
        placeTwips(l, 15, 15, 1110, 570);
        lBotonp.set(i, l);
        auto *s = new QLabel(b);
        s->setObjectName(QStringLiteral("sPanels"));
        s->setAlignment(Qt::AlignCenter);
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(s, 15, 585, 1110, 300);
        s->setVisible(false);
        sPanels.set(i, s);
        connect(b, &TouchButton::activated, this, [this, i] { bBotonp_Click(i); });
    }
    for (int i = 0; i < kSlotsOpcion; ++i) {
        TouchButton *b = bBoton(i);
        placeTwips(b, 120 + (i % kColumnas) * 1380, 1620 + (i / kColumnas) * 1230, 1320, 1170);
        lBoton(i)->setGeometry(b->rect());
    }
    cDesc->resize(twips(8100), cDesc->height());

    Data1 = new RecordSet(ConexionBD(), this);
    Data1->setObjectName(QStringLiteral("Data1"));
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 9900, 2280, 5340, 7200);
    dxDBGrid1->addColumn(QStringLiteral("Persona"), QStringLiteral("Persona"), 0);
    dxDBGrid1->setColumnVisible(0, false);
    dxDBGrid1->addColumn(QStringLiteral("Sec."), QStringLiteral("Secuencia"), twips(600),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Desc."), QStringLiteral("Desc2"), twips(2880));
    dxDBGrid1->addColumn(QStringLiteral("Uni."), QStringLiteral("Unidades"), twips(600),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Importe"), QStringLiteral("Importe"), twips(960),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->setColumnFormatter(4, [](const QVariant &valor) {
        const auto importe = Importe::fromVariant(valor);
        return importe.ok() ? importe->toString(2) : QString();
    });
    PintaCeldasLinea(*dxDBGrid1);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 12780, 9900, 2400, 1200);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    bAnulaCargoMenu
        = new TouchButton(QStringLiteral("bAnulaCargoMenu"), QStringLiteral("Anular plato"), this);
    placeTwips(bAnulaCargoMenu, 9900, 9900, 2400, 1200);
    connect(bAnulaCargoMenu, &TouchButton::activated, this, [this] { bAnulaCargoMenu_Click(); });
}

panel::ControlesPanel frmACombos::controles() const
{
    panel::ControlesPanel p = DialogoOpciones::controles();
    p.bBotonp = &bBotonp;
    p.lBotonp = &lBotonp;
    p.sPanels = &sPanels;
    p.muestra = bMuestra;
    return p;
}

void frmACombos::aviso(const QString &texto)
{
    app::MuestraAviso(texto, windowTitle(), QStringLiteral("Falso"));
}

void frmACombos::onActivate()
{
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    centreOnScreen();
    nPaginaBotones = 0;
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    panel::LimpiaPestanas(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), 0);
    if (!s.ok())
        aviso(s.error());
    refresca();
}

void frmACombos::refresca()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const int dpto = v->cCodDpto->caption().trimmed().toInt();
    const QString mesa = v->cMesa->caption();
    Data1->setSource(QStringLiteral("SELECT * FROM cTiraAbiertaMenus WHERE Departamento = ? "
                                    "AND Mesa = ? AND ID = ? ORDER BY Secuencia, IDMenu"),
        { dpto, mesa, nID_Menu });
    Status s = Data1->refresh();
    if (s.ok()) {
        // A tab's course is its number + 1; a booked menu also counts its own dish lines.
        panel::ContadorGrupos contador;
        contador.comensales = v->cComensales->caption();
        contador.elegidos = [this, dpto, mesa](int t) -> Result<int> {
            auto lista = data::CuentaPlatosTrabajo(ConexionBD(), dpto, mesa, nID_Menu, t + 1);
            if (!lista.ok() || !lModiMenu)
                return lista;
            auto lineas = data::CuentaPlatosMenu(ConexionBD(), dpto, mesa, t + 1, int(nID_Menu));
            if (!lineas.ok())
                return lineas;
            return *lista + *lineas;
        };
        s = panel::CargaGruposMenu(controles(), cCategoría, cCódigo->caption().toInt(), &contador);
    }
    if (!s.ok())
        aviso(s.error());
    marcaPestanas();
}

void frmACombos::marcaPestanas()
{
    // A group's caption in the sample's colours, the group shown in bold.
    for (int t = 0; t < bBotonp.count(); ++t) {
        if (lBotonp(t)->text().isEmpty())
            continue;
        lBotonp(t)->setStyleSheet(lMuestra->styleSheet());
        sPanels(t)->setStyleSheet(lMuestra->styleSheet());
        QFont letra = lBotonp(t)->font();
        letra.setBold(t == nPaginaBotones);
        lBotonp(t)->setFont(letra);
    }
}

void frmACombos::bBotonp_Click(int indice)
{
    if (lBotonp(indice)->text().isEmpty())
        return;
    nPaginaBotones = indice;
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), indice);
    if (!s.ok())
        aviso(s.error());
    marcaPestanas();
}

void frmACombos::bBoton_Click(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    if (!v || !lCombo || lBoton(indice)->text().isEmpty())
        return;
    const int categoria = CombinadoIdCategoria[size_t(indice)];
    const int codigo = CombinadoCodigo[size_t(indice)];
    QString persona;
    v->cAtributo.clear();
    v->InsertaPlatoMenu(categoria, codigo, nID_Menu, objectName(), false, Importe(),
        nPaginaBotones + 1, 1, persona);
    refresca();
}

void frmACombos::bAnulaCargoMenu_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const QString plato = Data1->value(QStringLiteral("Desc2")).toString().trimmed();
    if (Data1->value(QStringLiteral("CargadoPlatoMenu")).toInt() != 0) {
        aviso(QStringLiteral("El plato ya está cargado en la mesa: ") + plato);
        return;
    }
    auto r = data::QuitaPlatoTrabajo(
        ConexionBD(), Data1->value(QStringLiteral("IDMenu")).toLongLong());
    if (!r.ok())
        aviso(QStringLiteral("No se ha podido anular el plato: ") + r.error());
    else if (*r == 0)
        aviso(QStringLiteral("El plato ya está cargado en la mesa: ") + plato);
    refresca();
}

void frmACombos::bAceptar_Click()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        auto r = data::CargaPlatosMenu(ConexionBD(), v->cCodDpto->caption().trimmed().toInt(),
            v->cMesa->caption(), nID_Menu, data::idKuzLinea());
        // Nothing was booked then: the dishes stay in the list for the next acceptance.
        if (!r.ok())
            aviso(QStringLiteral("No se han podido cargar los platos del menú: ") + r.error());
    }
    accept();
}

} // namespace kuz::sales
