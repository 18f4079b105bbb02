#pragma once

#include "common/EstadoVentas.h"
#include "terminal/Enlaces.h"

#include <QStringList>

namespace kuz::test {

// The state a sales screen publishes, held by a test instead of the screen: the labels the
// dialogs read, the two timers they stop, and each pick handed back ("camarero 12", "turno
// Tarde", "departamento 3 Bar", "segunda impresora"). Gone with the object.
class EstadoVentasPrueba
{
public:
    QString departamento;
    QString mesa;
    QString camarero;
    QString turno;
    bool focoActivo = true;
    bool mesasActivo = true;
    QStringList elegidos;

    EstadoVentasPrueba()
    {
        common::EstadoVentas &e = common::estadoVentas();
        e.departamento = [this] { return departamento; };
        e.mesa = [this] { return mesa; };
        e.camarero = [this] { return camarero; };
        terminal::enlacesTerminal().turnoVentas = [this] { return turno; };
        e.temporizadorFoco = [this](bool activo) { focoActivo = activo; };
        e.temporizadorMesas = [this](bool activo) { mesasActivo = activo; };
        e.eligeCamarero = [this](const QString &c) { elegidos << QStringLiteral("camarero ") + c; };
        e.eligeTurno = [this](const QString &t) { elegidos << QStringLiteral("turno ") + t; };
        e.eligeDepartamento = [this](int codigo, const QString &nombre) {
            elegidos << QStringLiteral("departamento %1 %2").arg(codigo).arg(nombre);
        };
        e.eligeSegundaImpresora = [this] { elegidos << QStringLiteral("segunda impresora"); };
    }
    ~EstadoVentasPrueba()
    {
        common::estadoVentas() = {};
        terminal::enlacesTerminal().turnoVentas = {};
    }
    EstadoVentasPrueba(const EstadoVentasPrueba &) = delete;
    EstadoVentasPrueba &operator=(const EstadoVentasPrueba &) = delete;
};

} // namespace kuz::test
