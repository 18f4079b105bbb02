/*
 * Writes closed documents straight into Tira, so a test can set up the day's records without going
 * through a sale; the defaults give a plain ticket of 10,00 on table 1, and a test names just the
 * fields it cares about.
 */
#pragma once

#include "charging/CobroFixture.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

namespace kuz::test {

// A closed document of one line; fp nullptr leaves Fp0 Null.
struct Emitido
{
    int nTiquet;
    int albaran = 0;
    const char *habitacion = "";
    const char *mesa = "1";
    const char *importe = "10,00";
    double unidades = 1;
    const char *fp = "1";
    int sociedad = 0;
    // Read as hours:minutes:seconds; fills both Hora and HoraCierreTicket.
    const char *cierre = "20:00:00";
    int enviado = 1;
};

// Closed documents of the day in Tira, one line each unless told.
class EmitidosTest : public CobroTest
{
public:
    // For a document of two lines, call again with the same numbers and `secuencia` 2; each call
    // stores its own `importe` as Importe, Imp0 and Imp0Iva.
    void emitido(int dpto, const Emitido &e, int secuencia = 1)
    {
        // Values bind by position, so a new column needs its value at the same place in the list.
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO Tira (Departamento, N_Tiquet, SerieTicket, Albaran, Secuencia, "
                "Categoria, Codigo, Unidades, Importe, Mesa, Habitacion, Fp0, Imp0, Imp0Iva, "
                "EnviadoVerifactu, TieneSociedad, Fecha, Hora, HoraCierreTicket, Comensales) "
                "VALUES (?, ?, 'FS1', ?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2)"),
            { dpto, e.nTiquet, e.albaran, secuencia, e.unidades, eur(e.importe).toVariant(),
                QString::fromUtf8(e.mesa), QString::fromUtf8(e.habitacion),
                e.fp ? QVariant(QString::fromLatin1(e.fp).toInt()) : QVariant(),
                eur(e.importe).toVariant(), eur(e.importe).toVariant(), e.enviado, e.sociedad,
                QDate(2026, 3, 31), QTime::fromString(QString::fromLatin1(e.cierre)),
                QTime::fromString(QString::fromLatin1(e.cierre)) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
};

} // namespace kuz::test
