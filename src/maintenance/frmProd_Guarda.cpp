// The products window's save: every box read and checked, then the product written at once.
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "dialogs/PaletaColores.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <vector>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

// Runs in three stages: reads and checks the card into a local record, hands that record with the
// department's tariff to one guarded write, then returns the window to consult mode and reads the
// list again. A failed check returns before the write, so the database stays untouched and the
// card stays in editing with what was typed. The `lAlta` flag decides between adding and
// modifying, and is cleared only once the write has succeeded. The product current at the start is
// remembered, because the list is read anew at the end.
void frmProd::bAceptar_Click()
{
    // The row to come back to once the list is read again.
    std::optional<int> marcador;
    // Without a current row `marcador` stays empty, and the search at the end is skipped.
    if (Data1->currentRow() >= 0)
        marcador = Data1->value(QStringLiteral("IdProducto")).toInt();

    const auto leidos = VentanaMantenimiento::leeCodigoYDescripcion(cCódigo, cDescripción);
    if (!leidos)
        return;
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    const auto &[codigo, descripcion] = *leidos;
    data::FichaProducto ficha;
    // Only type 2 needs three valid percentages; for the other types the same boxes are read
    // leniently further down.
    if (bTipo[2]->isChecked()) {
        data::CasillaPorcentaje foco = data::CasillaPorcentaje::Ninguna;
        auto porcentajes = data::LeePorcentajes(
            txtPor_Comida->text(), txtPor_Bebida->text(), txtPor_Otros->text(), &foco);
        if (!porcentajes.ok()) {
            // Indexed by the value of `foco`, so this order must follow the `CasillaPorcentaje`
            // enumeration; the null first entry stands for no particular box, and then the focus
            // stays where it is.
            TextField *const cajas[] = { nullptr, txtPor_Comida, txtPor_Bebida, txtPor_Otros };
            if (TextField *caja = cajas[int(foco)])
                caja->setFocus();
            common::MuestraFallo({}, porcentajes.error(), porcentajes.code());
            return;
        }
        ficha.porComida = porcentajes->comida;
        ficha.porBebida = porcentajes->bebida;
        ficha.porOtros = porcentajes->otros;
    }
    // With neither the second nor the third option checked the type is 0, so a group with nothing
    // chosen is saved as 0 too.
    ficha.tipo = bTipo[1]->isChecked() ? 1 : bTipo[2]->isChecked() ? 2 : 0;
    // An empty box counts as zero here, and the zero is written into the box itself, so it stays
    // visible even if a later check stops the save. `txtMaxPlatos` depends on this, since an empty
    // text does not convert to a whole number below.
    for (TextField *t : { cImporteCombi, cImporteCombiFijo, cPrecioKG, txtMaxPlatos }) {
        if (t->text().isEmpty())
            t->setText(QStringLiteral("0"));
    }
    cDescripción->setText(descripcion);

    // Every amount box is read before anything is written; a bad one keeps the focus.
    struct Caja
    {
        TextField *caja;
        const Label *rotulo;
        Importe *destino;
    };
    // The order of this table is the order of checking, so it decides which bad box is reported
    // first. Each entry points into `ficha`, which must outlive the loop.
    std::vector<Caja> cajas;
    // Boxes 0 to 8 go to the price array by the same index; 9 to 11 have fields of their own.
    for (int i = 0; i < 9; ++i)
        cajas.push_back({ cImporte[size_t(i)], lImporte[size_t(i)], &ficha.precios[size_t(i)] });
    cajas.push_back({ cImporte[9], lImporte[9], &ficha.precioChupito });
    cajas.push_back({ cImporte[10], lImporte[10], &ficha.precioCopa });
    cajas.push_back({ cImporte[11], lImporte[11], &ficha.precioBotella });
    cajas.push_back({ cCoste, lCoste, &ficha.precioCoste });
    // The captions at 12 and 14 belong to the tariff frame, so here the box and caption indexes no
    // longer run in step.
    cajas.push_back({ cImporteCombi, lImporte[12], &ficha.importeCombinado });
    cajas.push_back({ cImporteCombiFijo, lImporte[14], &ficha.importeCombinadoFijo });
    cajas.push_back({ txtSuplementoMenu, lSuplemento, &ficha.suplementoMenu });
    cajas.push_back({ cCoste_Chupito, lCoste_Chupito, &ficha.costeChupito });
    cajas.push_back({ cCoste_Copa, lCoste_Copa, &ficha.costeCopa });
    cajas.push_back({ cCoste_Botella, lCoste_Botella, &ficha.costeBotella });
    cajas.push_back({ cPrecioKG, lPrecioKG, &ficha.precioKG });
    for (const Caja &c : cajas) {
        auto valor
            = data::LeeImporteCasilla(c.caja->text(), VentanaMantenimiento::rotuloDe(c.rotulo));
        if (!valor.ok()) {
            common::MuestraFallo({}, valor.error(), valor.code());
            c.caja->setFocus();
            return;
        }
        *c.destino = *valor;
    }
    struct Entero
    {
        TextField *caja;
        const char *rotulo;
        int *destino;
        int maximo;
    };
    // `maximo` is the upper limit of the whole number; the lower one is derived from it.
    const Entero enteros[] = {
        { cOrdenCocina, "Orden Cocina:", &ficha.ordenPlatoCocina, 32767 },
        { txtMaxPlatos, "Máx. Platos Menú:", &ficha.limitePlatos, 2147483647 },
    };
    for (const Entero &e : enteros) {
        bool ok = false;
        const qlonglong n = e.caja->text().trimmed().toLongLong(&ok);
        // The text is read as 64 bits, so a number too large for the field is refused instead of
        // being cut short. With a maximum of 32767 the lowest value taken is -32767 - 1 = -32768,
        // while 32768 is refused. Written this way, the lower limit for 2147483647 also fits in an
        // int.
        if (!ok || n < -e.maximo - 1 || n > e.maximo) {
            common::MuestraAviso(QStringLiteral("Número no válido: ") + QString::fromUtf8(e.rotulo),
                QStringLiteral("Error"), kFalso);
            e.caja->setFocus();
            return;
        }
        *e.destino = int(n);
    }
    auto dptoTarifa = data::LeeCodigoCatalogo(cCodDptoIni->caption());
    if (!dptoTarifa.ok()) {
        common::MuestraFallo({}, dptoTarifa.error(), dptoTarifa.code());
        return;
    }
    // An empty result ends the save with no message from here. The tariff is read before the write
    // because both go to `GuardaProducto` together.
    const auto tarifa = leeTarifaMarco();
    if (!tarifa)
        return;

    ficha.idProducto = codigo;
    // Without a family code the product goes on with family 0.
    ficha.idCategoria = codigoFamilia().value_or(0);
    ficha.descripcion = descripcion;
    ficha.agrupar = cAgrupa->isChecked();
    ficha.unidadCompra = bTraspaso->isChecked();
    ficha.noImprimir = cNoImprimir->isChecked();
    ficha.personalizado = cPersonalizado->isChecked();
    ficha.compuesto = cMenú->isChecked();
    ficha.descLibre = bDescLibre->isChecked();
    ficha.precioLibre = bPrecioLibre->isChecked();
    // The colours travel as text in the controls' tags, the text colour on `lBoton` and the
    // background on `bBoton`; a tag that is not a number gives 0.
    ficha.cTexto = dialogs::tagControl(lBoton).trimmed().toInt();
    ficha.cFondo = dialogs::tagControl(bBoton).trimmed().toInt();
    if (ficha.tipo != 2) {
        // Kept as typed: they have no effect outside "Porcentaje".
        const std::pair<TextField *, Importe *> sinEfecto[] = { { txtPor_Comida, &ficha.porComida },
            { txtPor_Bebida, &ficha.porBebida }, { txtPor_Otros, &ficha.porOtros } };
        for (const auto &[caja, destino] : sinEfecto) {
            // An unreadable percentage becomes zero and does not stop the save.
            auto valor = data::LeeImporteCasilla(caja->text(), QString());
            *destino = valor.ok() ? *valor : Importe();
        }
    }
    ficha.imprimeCocina = cImpCocina->isChecked();
    for (int i = 0; i < 9; ++i)
        ficha.impresoras[size_t(i)] = txtImp[size_t(i)]->caption();
    ficha.dptoDest = cCodDpto->caption().trimmed().toInt();
    ficha.actComen = bComensales->isChecked();
    ficha.tieneImagen = cImagen->isChecked();
    ficha.imagen = dialogs::tagControl(ImagenMuestra);
    ficha.menuAbonado = cMenuAbono->isChecked();
    ficha.descripcioIngles = txtIdioma[1]->text();
    ficha.descripcioFrances = txtIdioma[2]->text();
    ficha.descripcioAleman = txtIdioma[3]->text();
    ficha.esCombo = cCombo->isChecked();
    ficha.obligaDescripcion = cObligaDes->isChecked();
    ficha.tarifaFija = cTarifaFija->isChecked();
    ficha.activoSelecTarifas = CheckActivoSelTarifas->isChecked();
    // The value goes in without negation: a checked box marks the product as not visible.
    ficha.noVisible = CheckVisible->isChecked();
    ficha.codigoBarras = txtCodigoBarras->text();
    ficha.enviaPredCocina = cEnvioPred->isChecked();
    // With no unit selected the combo gives an invalid variant, which is kept as no unit at all
    // and not as unit 0.
    const QVariant unidad = CmbUnidadM->currentData();
    ficha.unidadMedida = unidad.isValid() ? std::optional<int>(unidad.toInt()) : std::nullopt;
    ficha.esCombinadoEspecial = EsCombinadoEspecial->isChecked();
    ficha.desactivado = cDesactivaProducto->isChecked();
    ficha.esGrupoArticulos = cGrupoArt->isChecked();
    ficha.noEnviaConsumo = cNoEnviaConsumo->isChecked();
    ficha.cargaPlatosMenu = CheckCargaTodo->isChecked();
    ficha.esPlatoMenu = cEsPlatoMenu->isChecked();
    ficha.resaltaTicket = cResaltaTexto->isChecked();

    const auto modo = lAlta ? data::ModoFicha::Alta : data::ModoFicha::Modificacion;
    // The lambda takes `ficha` and the tariff by reference, so both must be complete by now. Two
    // results come back: an empty one means there is no outcome to handle and the card stays in
    // editing, and a filled one holds the status of the write.
    const auto guardado = m_ficha->guardaCambio([&] {
        return data::GuardaProducto(
            terminal::ConexionBD(), ficha, modo, terminal::nCamareroAutoriza, *tarifa, *dptoTarifa);
    });
    if (!guardado)
        return;
    if (!guardado->ok()) {
        common::MuestraFallo({}, guardado->error(), guardado->code());
        return;
    }

    fTarifasCombi->hide();
    fCostes->hide();
    lModificacion = false;
    lAlta = false;
    // Deleting the last product of a family can leave these keys disabled; after a save there is a
    // product for them to work on again.
    for (QWidget *w : { static_cast<QWidget *>(bEliminar), static_cast<QWidget *>(bModificar),
             static_cast<QWidget *>(bArribaM), static_cast<QWidget *>(bAbajoM) })
        w->setEnabled(true);
    EstableceModo(false);
    const Status leida = Data1->refresh();
    // The product is already stored at this point: a failure here concerns only the list, so the
    // card is not put back into editing.
    if (!leida.ok()) {
        common::MuestraFallo({}, leida.error(), QStringLiteral("Captura Errores"));
        return;
    }
    // The product sought is the one current when the save began, also after an addition, so the
    // list does not move to the new product. Codes are compared as trimmed text: 15 is sought as
    // "15".
    if (!Data1->isEmpty() && marcador) {
        const QString buscado = QString::number(*marcador);
        Data1->findFirst([&buscado](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toString().trimmed() == buscado;
        });
    }
}

} // namespace kuz::maintenance
