// The products window's drink tariffs of the tariff department and its portion costs.
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "dialogs/frmDptos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QMessageBox>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

// Builds the tariff frame over the card and leaves it hidden. Each widget has a Qt parent that
// deletes it, and its position counts from that parent. This must run before the load, the read or
// the keys below, since they use these boxes without checking them.
void frmProd::construyeTarifas()
{
    fTarifasCombi = new QGroupBox(QStringLiteral("Tarifas Combinados, Chupitos, Copas..."), cFicha);
    fTarifasCombi->setObjectName(QStringLiteral("fTarifasCombi"));
    fTarifasCombi->setAutoFillBackground(true);
    // The selectors name fTarifasCombi, so the border and the padding do not reach fTarifaFija, a
    // group box nested inside it.
    fTarifasCombi->setStyleSheet(QStringLiteral(
        "QGroupBox#fTarifasCombi { border: 2px solid #3B4A5A; border-radius: 4px; "
        "margin-top: 0px; padding-top: 16px; background-color: palette(window); }"
        "QGroupBox#fTarifasCombi::title { subcontrol-origin: padding; left: 8px; top: 2px; "
        "font-weight: bold; }"));
    pon(this, fTarifasCombi, 0, 0, 337, 393);

    auto rotulo = [this](const QString &nombre, const QString &texto, int x, int y, int ancho) {
        auto *l = new Label(nombre, fTarifasCombi);
        l->setCaption(texto);
        pon(this, l, x, y, ancho, 18);
        return l;
    };
    // Boxes made here belong to the outer frame. cImporteCombiFijo is built by hand further down
    // because its parent is fTarifaFija.
    auto caja = [this](const QString &nombre, int x, int y) {
        auto *t = new TextField(nombre, fTarifasCombi);
        pon(this, t, x, y, 100, 28);
        t->setAlignment(Qt::AlignRight);
        return t;
    };

    auto *franja = new QFrame(fTarifasCombi);
    franja->setFrameShape(QFrame::StyledPanel);
    pon(this, franja, 6, 20, 325, 44);
    auto *lDpto = new QLabel(QStringLiteral("Departamento "), franja);
    pon(this, lDpto, 6, 8, 96, 28);
    cCodDptoIni = new Label(QStringLiteral("cCodDptoIni"), franja);
    cCodDptoIni->setFrameShape(QFrame::Panel);
    cCodDptoIni->setFrameShadow(QFrame::Sunken);
    cCodDptoIni->setAlignment(Qt::AlignCenter);
    pon(this, cCodDptoIni, 102, 8, 36, 28);
    cDptoIni = new Label(QStringLiteral("cDptoIni"), franja);
    cDptoIni->setFrameShape(QFrame::Panel);
    cDptoIni->setFrameShadow(QFrame::Sunken);
    pon(this, cDptoIni, 142, 8, 130, 28);
    bDptoIni = new TouchButton(QStringLiteral("bDptoIni"), QStringLiteral("..."), franja);
    pon(this, bDptoIni, 276, 4, 44, 36);

    auto *titulo = new QLabel(QStringLiteral("Tarifas 1"), fTarifasCombi);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    pon(this, titulo, 8, 68, 200, 20);
    lPrecioChupitoM
        = rotulo(QStringLiteral("lPrecioChupitoM"), QStringLiteral("Tarifa Chupito"), 8, 90, 104);
    txtPrecioChupitoM = caja(QStringLiteral("txtPrecioChupitoM"), 8, 108);
    // The entries 12 and 13 of lImporte caption the special and the normal mixed drink;
    // leeTarifaMarco takes its error captions from them, so index and text must stay paired.
    lImporte[13]
        = rotulo(QStringLiteral("lImporte13"), QStringLiteral("Tarifa Combinado"), 116, 90, 104);
    txtPrecioCombiM = caja(QStringLiteral("txtPrecioCombiM"), 116, 108);
    lPrecioVasoM
        = rotulo(QStringLiteral("lPrecioVasoM"), QStringLiteral("Tarifa Copa"), 224, 90, 104);
    txtPrecioVasoM = caja(QStringLiteral("txtPrecioVasoM"), 224, 108);
    lPrecioBotellaM
        = rotulo(QStringLiteral("lPrecioBotellaM"), QStringLiteral("Tarifa Botella"), 8, 140, 104);
    txtPrecioBotellaM = caja(QStringLiteral("txtPrecioBotellaM"), 8, 158);
    cSumaRef = new QCheckBox(QStringLiteral("Suma Precio Refresco Combinado"), fTarifasCombi);
    cSumaRef->setObjectName(QStringLiteral("cSumaRef"));
    pon(this, cSumaRef, 8, 190, 320, 28);

    EsCombinadoEspecial = new QCheckBox(QStringLiteral("Es Combinado Especial"), fTarifasCombi);
    EsCombinadoEspecial->setObjectName(QStringLiteral("EsCombinadoEspecial"));
    pon(this, EsCombinadoEspecial, 8, 244, 160, 28);
    lImporte[12] = rotulo(
        QStringLiteral("lImporte12"), QStringLiteral("Tarifa Combinado Especial"), 170, 222, 162);
    cImporteCombi = caja(QStringLiteral("cImporteCombi"), 170, 240);

    fTarifaFija = new QGroupBox(
        QStringLiteral("Activar si se quiere aplicar este precio fijo :"), fTarifasCombi);
    fTarifaFija->setObjectName(QStringLiteral("fTarifaFija"));
    pon(this, fTarifaFija, 6, 276, 325, 66);
    cTarifaFija = new QCheckBox(QStringLiteral("Aplicar"), fTarifaFija);
    cTarifaFija->setObjectName(QStringLiteral("cTarifaFija"));
    pon(this, cTarifaFija, 10, 32, 90, 26);
    lImporte[14] = new Label(QStringLiteral("lImporte14"), fTarifaFija);
    lImporte[14]->setCaption(QStringLiteral("Tarifa Fija Combinado"));
    pon(this, lImporte[14], 110, 18, 160, 18);
    cImporteCombiFijo = new TextField(QStringLiteral("cImporteCombiFijo"), fTarifaFija);
    cImporteCombiFijo->setAlignment(Qt::AlignRight);
    pon(this, cImporteCombiFijo, 110, 36, 100, 26);

    Command6
        = new TouchButton(QStringLiteral("Command6"), QStringLiteral("Aplicar"), fTarifasCombi);
    Command6->setToolTip(QStringLiteral("Guardar las tarifas y cerrar"));
    pon(this, Command6, 8, 348, 104, 40);
    Command7 = new TouchButton(QStringLiteral("Command7"),
        QStringLiteral("Copia tarifa venta a combinado"), fTarifasCombi);
    pon(this, Command7, 118, 348, 212, 40);
    fTarifasCombi->hide();

    connect(bDptoIni, &TouchButton::activated, this, [this] { bDptoIni_Click(); });
    connect(cDptoIni, &Label::changed, this, [this] { cDptoIni_Change(); });
    connect(cTarifaFija, &QCheckBox::toggled, this, [this] { cTarifaFija_Click(); });
    connect(Command6, &TouchButton::activated, this, [this] { Command6_Click(); });
    connect(Command7, &TouchButton::activated, this, [this] { Command7_Click(); });
    // The box starts unticked and toggled has not fired yet, so this call gives the fixed price
    // its disabled state.
    cTarifaFija_Click();
}

// The product comes first here, but the data call takes the family first. Both are plain integers,
// so a swap would compile and read another tariff. The department comes from the caption of
// cCodDptoIni, where an empty text counts as 0. If the read fails, the boxes keep what they had.
void frmProd::CargaTarifasEscandallo(int idProducto, int idCategoria)
{
    auto tarifa = data::CargaTarifasEscandallo(
        terminal::ConexionBD(), idCategoria, idProducto, cCodDptoIni->caption().trimmed().toInt());
    if (!tarifa.ok()) {
        common::MuestraFallo({}, tarifa.error(), QStringLiteral("Captura Errores"));
        return;
    }
    txtPrecioChupitoM->setText(textoImporte(tarifa->chupito));
    txtPrecioCombiM->setText(textoImporte(tarifa->combinado));
    txtPrecioVasoM->setText(textoImporte(tarifa->copa));
    txtPrecioBotellaM->setText(textoImporte(tarifa->botella));
    cImporteCombi->setText(textoImporte(tarifa->combinadoEspecial));
    cSumaRef->setChecked(tarifa->sumaRefresco);
    // Comes last, when the boxes already hold the tariff just read. The test lets the load run
    // while m_tarifas is not set.
    if (m_tarifas)
        m_tarifas->empiezaCambio();
}

// Turns the five amount boxes and the tick into a tariff, or returns nothing after telling the
// user which box was refused. The range check covers the five boxes before the first is parsed,
// and the first refusal ends the read, so a caller gets a complete tariff or none and has no
// message of its own to add.
std::optional<data::TarifaEscandallo> frmProd::leeTarifaMarco()
{
    struct Caja
    {
        TextField *caja;
        const Label *rotulo;
        // The pointer to member lets one loop fill different fields: the second row parses
        // txtPrecioCombiM into tarifa.combinado and names the box by the caption of lImporte[13]
        // if the text is refused.
        Importe data::TarifaEscandallo::*destino;
    };
    const Caja cajas[] = {
        { txtPrecioChupitoM, lPrecioChupitoM, &data::TarifaEscandallo::chupito },
        { txtPrecioCombiM, lImporte[13], &data::TarifaEscandallo::combinado },
        { txtPrecioVasoM, lPrecioVasoM, &data::TarifaEscandallo::copa },
        { txtPrecioBotellaM, lPrecioBotellaM, &data::TarifaEscandallo::botella },
        { cImporteCombi, lImporte[12], &data::TarifaEscandallo::combinadoEspecial },
    };
    // Out of its range, a box is refused as the card's save refuses it, and nothing is written.
    for (const Caja &c : cajas) {
        if (const QString fuera = c.caja->fueraDeRango(); !fuera.isEmpty()) {
            VentanaMantenimiento::avisaFueraDeRango(this, c.caja, fuera);
            return std::nullopt;
        }
    }
    data::TarifaEscandallo tarifa;
    for (const Caja &c : cajas) {
        auto valor
            = data::LeeImporteCasilla(c.caja->text(), VentanaMantenimiento::rotuloDe(c.rotulo));
        if (!valor.ok()) {
            common::MuestraFallo({}, valor.error(), valor.code());
            // With the window on screen but the frame hidden, the focus stays where it is instead
            // of going to a box the user cannot see.
            if (fTarifasCombi->isVisible() || !isVisible())
                c.caja->setFocus();
            return std::nullopt;
        }
        tarifa.*c.destino = *valor;
    }
    tarifa.sumaRefresco = cSumaRef->isChecked();
    return tarifa;
}

void frmProd::bTarifas_Click()
{
    fTarifasCombi->show();
    // The frame shares its area with other controls of the card; show alone would keep its place
    // in the stacking order.
    fTarifasCombi->raise();
}

void frmProd::Command4_Click()
{
    fCostes->show();
    fCostes->raise();
}

void frmProd::Command5_Click()
{
    fCostes->hide();
}

// Saves the tariff for the product, then offers to apply it to the whole family. A bad code, a
// refused box or an empty result from guardaCambio returns with the frame still open; once a write
// was tried the frame closes, even if it failed.
void frmProd::Command6_Click()
{
    auto familia = data::LeeCodigoCatalogo(cCodCategoría->caption());
    auto producto = data::LeeCodigoCatalogo(cCódigo->text());
    if (!familia.ok() || !producto.ok()) {
        // When both codes are bad, the family's error is the one reported.
        const auto &fallo = familia.ok() ? producto : familia;
        common::MuestraFallo({}, fallo.error(), fallo.code());
        return;
    }
    const auto tarifa = leeTarifaMarco();
    if (!tarifa)
        return;
    const int dpto = cCodDptoIni->caption().trimmed().toInt();
    const auto guardado = m_tarifas->guardaCambio([&] {
        return data::GrabaTarifasEscandallo(
            terminal::ConexionBD(), *familia, *producto, dpto, *tarifa);
    });
    if (!guardado)
        return;
    Status s = *guardado;
    if (s.ok())
        m_tarifas->empiezaCambio();
    // The product's tariff is already stored when the question appears, so answering No leaves
    // just that one. The family's result replaces s and goes through the same error message below.
    if (s.ok()
        && Modal::msgBox(kPregunta, QStringLiteral("Elige opción"), QMessageBox::NoIcon,
               QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
        s = data::AplicaTarifaFamilia(terminal::ConexionBD(), *familia, *producto, dpto, *tarifa);
    if (!s.ok())
        common::MuestraFallo({}, s.error(), s.code());
    fTarifasCombi->hide();
}

// Works on a family and a department: no product code is read. The boxes are read after the user
// says Yes, so a refused box stops the copy before the database is touched.
void frmProd::Command7_Click()
{
    auto familia = data::LeeCodigoCatalogo(cCodCategoría->caption());
    if (!familia.ok()) {
        common::MuestraFallo({}, familia.error(), familia.code());
        return;
    }
    if (Modal::msgBox(kPregunta, QStringLiteral("Elige opción"), QMessageBox::NoIcon,
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        if (const auto tarifa = leeTarifaMarco()) {
            const Status s = data::CopiaTarifaVentaACombinado(terminal::ConexionBD(), *familia,
                cCodDptoIni->caption().trimmed().toInt(), *tarifa);
            if (!s.ok())
                common::MuestraFallo({}, s.error(), s.code());
        }
    }
    common::MuestraAviso(QStringLiteral("PROCESO TERMINADO"), QStringLiteral("Terminado"), kFalso);
}

void frmProd::bDptoIni_Click()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    // The picker's target is the name label. A change of its caption reaches cDptoIni_Change,
    // which loads the tariffs of the department chosen.
    picker->oControl = cDptoIni;
    picker->move(bDptoIni->mapToGlobal(QPoint(0, 0)).x() - twips(50), picker->y());
    Modal::run(*picker);
    Forms::unload<dialogs::frmDptos>();
}

// Reloads the boxes for the current product. The load takes the department from cCodDptoIni, so
// that code has to be in place before the name changes. Without a current row there is no product
// to load, and during the first activation the change is ignored.
void frmProd::cDptoIni_Change()
{
    if (lPrimeraActivacion || Data1->currentRow() < 0)
        return;
    CargaTarifasEscandallo(Data1->value(QStringLiteral("IdProducto")).toInt(),
        Data1->value(QStringLiteral("IdCategoria")).toInt());
}

void frmProd::cTarifaFija_Click()
{
    const bool on = cTarifaFija->isChecked();
    cImporteCombiFijo->setEnabled(on);
    lImporte[14]->setEnabled(on);
}

} // namespace kuz::maintenance
