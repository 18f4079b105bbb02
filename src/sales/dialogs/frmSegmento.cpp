#include "sales/dialogs/frmSegmento.h"

#include "dialogs/Avisos.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"

#include <QLabel>

namespace kuz::sales {

using namespace platform;

frmSegmento::frmSegmento()
    : Form(QStringLiteral("frmSegmento"))
{
    setWindowTitle(QStringLiteral("Origen y Segmento de Venta"));
    setSizeTwips(8400, 5400);

    auto *t1 = new QLabel(QStringLiteral("Origen"), this);
    placeTwips(t1, 120, 120, 3960, 300);
    auto *t2 = new QLabel(QStringLiteral("Segmento"), this);
    placeTwips(t2, 4320, 120, 3960, 300);
    lstOrigen = new ListBox(QStringLiteral("lstOrigen"), this);
    placeTwips(lstOrigen, 120, 480, 3960, 3720);
    lstSegmento = new ListBox(QStringLiteral("lstSegmento"), this);
    placeTwips(lstSegmento, 4320, 480, 3960, 3720);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 4320, 4380, 1900, 840);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 6380, 4380, 1900, 840);
    connect(bAceptar, &TouchButton::activated, this, &frmSegmento::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmSegmento::reject);
}

void frmSegmento::onActivate()
{
    // Activation comes back after the notice closes: keep what was chosen.
    if (lstOrigen->listCount() == 0 && lstSegmento->listCount() == 0)
        leeListas();
}

void frmSegmento::leeListas()
{
    const fKUZ *v = pantallaVentas(frm);
    const int dpto = v ? v->cCodDpto->caption().trimmed().toInt() : 0;
    Db &db = ConexionBD();
    QString fallo;
    const auto origenes
        = db.query(QStringLiteral("SELECT ID, DESC_ORIGEN FROM Tipos_Origen ORDER BY ID"));
    if (origenes.ok()) {
        for (const QSqlRecord &r : *origenes)
            lstOrigen->addItemWithData(r.value(1).toString(), r.value(0).toLongLong());
    } else {
        fallo = origenes.error();
    }
    const auto segmentos = db.query(
        QStringLiteral("SELECT ID, DESC_SEGMENTO FROM Tipos_Segmento "
                       "WHERE DEPARTAMENTO = ? OR COALESCE(DEPARTAMENTO, 0) = 0 ORDER BY ID"),
        { dpto });
    if (segmentos.ok()) {
        for (const QSqlRecord &r : *segmentos)
            lstSegmento->addItemWithData(r.value(1).toString(), r.value(0).toLongLong());
    } else {
        fallo = segmentos.error();
    }
    if (!fallo.isEmpty())
        app::MuestraAviso(QStringLiteral("No se pudieron leer los orígenes y segmentos: ") + fallo,
            QStringLiteral("Origen y Segmento de Venta"), QStringLiteral("Falso"));
}

void frmSegmento::aceptar()
{
    if (lstOrigen->listIndex() < 0 || lstSegmento->listIndex() < 0) {
        app::MuestraAviso(QStringLiteral("Debes seleccionar un Origen y un Segmento de Venta"),
            QStringLiteral("Error faltan datos"), QStringLiteral("Falso"));
        return;
    }
    setControlValue(oControl, QString::number(lstOrigen->itemData(lstOrigen->listIndex())));
    setControlValue(oControl1, QString::number(lstSegmento->itemData(lstSegmento->listIndex())));
    accept();
}

} // namespace kuz::sales
