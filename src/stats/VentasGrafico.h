#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The sales charts' figures and the grid of rows each chart draws: one bar per row (a weekday
// or a month), a label and a value as text.
namespace kuz::stats {

// One column of the figures' one record: its name and the sales under it.
struct ColumnaVentas
{
    QString nombre;
    platform::Importe ventas;
};

// The department's closed sales per weekday of the business dates from `inicio` to `fin`:
// columns "Lunes" .. "Domingo", each the sum of units times price of its days' lines.
platform::Result<std::vector<ColumnaVentas>> spCalculaVentasDiario(
    platform::Db &db, int pCodDpto, const QDate &pFechaInicio, const QDate &pFechaFinal);
// The same per month of the clock's year: columns "Ene" .. "Dic".
platform::Result<std::vector<ColumnaVentas>> spCalculaVentasMensual(platform::Db &db, int pCodDpto);

struct GraficoFilas
{
    QString titulo;
    QStringList etiquetas;
    QStringList valores;
    QString leyenda; // the series' legend text
    bool leyendaVisible = true;
};

// The daily chart laid out: "Ventas Diarias Dpto: " + the name, seven rows "Lunes" ..
// "Domingo" at "0", no legend.
void PreparaGraficoDiario(GraficoFilas &g, const QString &nombreDpto);
// The yearly chart laid out: "Ventas Mensual Dpto: " + the name, twelve rows "Ene" .. "Dic".
void PreparaGraficoAnual(GraficoFilas &g, const QString &nombreDpto);
// The figures into their rows, by column name; other names are left out. A filled weekday is
// labelled without its accent ("Miercoles", "Sabado").
void LlenaGraficoDiario(GraficoFilas &g, const std::vector<ColumnaVentas> &columnas);
void LlenaGraficoAnual(GraficoFilas &g, const std::vector<ColumnaVentas> &columnas);

} // namespace kuz::stats
