#include "sales/dialogs/frmSelTarifa.h"

#include "dialogs/Avisos.h"
#include "platform/core/Importe.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/MuestraProducto.h"
#include "terminal/Globals.h"

namespace kuz::sales {

using namespace platform;

frmSelTarifa::frmSelTarifa()
    : Form(QStringLiteral("frmSelTarifa"))
{
    setWindowTitle(QStringLiteral("Selección de Tarifa"));
    setSizeTwips(7080, 4200);

    const MuestraProducto m = creaMuestra(*this, 5520, 2640, 600, 1800, 1200);
    cCódigo = m.cCodigo;
    cDesc = m.cDesc;
    bMuestra = m.bMuestra;
    lMuestra = m.lMuestra;

    for (int i = 0; i < 3; ++i) {
        const int left = 120 + i * 2340;
        auto *nombre = new Label(QStringLiteral("txtTarifa0"), this);
        nombre->setProperty("index", i);
        nombre->setAlignment(Qt::AlignCenter);
        placeTwips(nombre, left, 2040, 2220, 360);
        txtTarifa0.set(i, nombre);

        auto *b = creaTecla(*this, QStringLiteral("bBoton"), i, left, 2460, 2220, 1500);
        bBoton.set(i, b);
        lBoton.set(i, creaRotulo(b, QStringLiteral("lBoton"), i));
        connect(b, &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
    }
}

void frmSelTarifa::onActivate()
{
    leeNombres();
}

void frmSelTarifa::leeNombres()
{
    const auto fila = ConexionBD().first(QStringLiteral(
        "SELECT TextoSelecTarifa0, TextoSelecTarifa1, TextoSelecTarifa2 FROM Configuracion "
        "ORDER BY ID LIMIT 1"));
    for (int i = 0; i < 3; ++i) {
        QString nombre;
        if (fila.ok() && fila->has_value())
            nombre = fila.value()->value(i).toString().trimmed();
        txtTarifa0(i)->setCaption(nombre);
        txtTarifa0(i)->setVisible(!nombre.isEmpty());
        bBoton(i)->setVisible(!nombre.isEmpty());
    }
    if (!fila.ok())
        app::MuestraAviso(
            QStringLiteral("No se pudieron leer los nombres de las tarifas: ") + fila.error(),
            QStringLiteral("Selección de Tarifa"), QStringLiteral("Falso"));
}

void frmSelTarifa::bBoton_Click(int indice)
{
    QLabel *rotulo = lBoton(indice);
    if (!rotulo || !bBoton(indice)->isVisible())
        return;
    // The caption is the price as the caller painted it, perhaps with the currency sign.
    QString texto = rotulo->text();
    texto.remove(QStringLiteral("€"));
    const auto precio = Importe::fromText(texto);
    if (!precio.ok()) {
        app::MuestraAviso(QStringLiteral("El precio de la tarifa \"%1\" no es un importe válido.")
                              .arg(txtTarifa0(indice)->caption()),
            QStringLiteral("Selección de Tarifa"), QStringLiteral("Falso"));
        return;
    }
    if (fKUZ *v = pantallaVentas(frm)) {
        v->DescCombi = txtTarifa0(indice)->caption();
        v->nImporteLibre = *precio;
    }
    accept();
}

} // namespace kuz::sales
