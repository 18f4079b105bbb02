#pragma once

#include "platform/core/Importe.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"

#include <QString>

#include <utility>
#include <vector>

namespace kuz::test {

// The product keys 0, 1, ... of the panel: each a family and code, and its first tariff price.
inline void ponTeclasProducto(
    const std::vector<std::pair<int, int>> &productos, const std::vector<const char *> &precios)
{
    sales::LimpiaDatosBotones();
    for (size_t i = 0; i < productos.size(); ++i) {
        sales::BotonIdCategoria[i] = productos[i].first;
        sales::BotonIdProducto[i] = productos[i].second;
        sales::BotonPrecio1[i] = platform::Importe::fromText(QLatin1String(precios[i])).value();
    }
}

// The sales screen on table `mesa` of `dpto` with its lines read, waiter 2 on the night shift,
// 2 covers, and the keypad, person, tariff and course keys and free description cleared.
inline void enMesaVentas(sales::fKUZ &v, const QString &mesa, int dpto)
{
    v.lPosicionandoMesa = true;
    v.cCodDpto->setCaption(QString::number(dpto));
    v.cCamarero->setCaption(QStringLiteral("2"));
    v.cTurno->setCaption(QStringLiteral("Noche"));
    v.cMesa->setCaption(QString());
    v.cMesa->setCaption(mesa);
    v.LeeMesas();
    v.lPosicionandoMesa = false;
    v.cComensales->setCaption(QStringLiteral("2"));
    v.cPanta->clear();
    v.nPosPlato->setCaption(QString());
    for (int i = 0; i < 3; ++i)
        v.bTarifa(i)->setValue(false);
    for (int i = 0; i < 5; ++i)
        v.bOrden(i)->setValue(false);
    v.cDescLibre = QString();
}

} // namespace kuz::test
