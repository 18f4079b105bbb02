#pragma once

// The stock files' tests: the demo site with departments 3 (prices with VAT, a factor 1.10) and
// 123 (without VAT, a rate 0.10, no currency of its own), products for the lines, the clock at
// 09:07 on 15 December 2026 and no front-office parameter file (the business date is the
// terminal's).
#include "hotel/AlmacenFront.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kuz::test::almacen_front {

using hotel::RegistroAlmacen;
using platform::Clock;
using platform::Importe;

class AlmacenFront : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = terminal::Param;
        loadDemo();
        // Department 3 posts prices with VAT (a factor 1.10), 123 without (a rate 0.10) and
        // with no currency of its own.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Codigo_FrontM, Codigo_FrontT, Codigo_FrontN) VALUES "
            "(3, 'Cafetería', 'EUR', 10, 1, 'CAFM', 'CAFT', 'CAFN'), "
            "(123, 'Terraza', '', 10, 0, 'TERM', 'TERT', 'TERN');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(3, 1, 'Efectivo', 0), (3, 2, 'Visa', 1), (3, 4, 'Habitación', 2), "
            "(123, 1, 'Efectivo', 0), (123, 2, 'Visa', 1), (123, 4, 'Habitación', 2);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DptoDest) VALUES "
            "(7, 15, 'Gin tonic', 0), (9, 3, 'Tónica', 0), (7, 16, 'Caña', 0), "
            "(7, 17, 'Vino de la casa tinto crianza reserva de la ribera del duero 2019', 0), "
            "(7, 150, 'Agua', 0);"));
        Clock::set(QDateTime(QDate(2026, 12, 15), QTime(9, 7)));
        terminal::cMonedaDpto = QStringLiteral("EUR");
        terminal::cFrontPara.clear(); // no parameter file: the business date is the terminal's
        terminal::lActivaConexionFrontSQL = false;
        terminal::lCodigoHotel = QStringLiteral("1");
        terminal::nAlbaran = 0;
        terminal::Param.lActivaModoOffline = 0;
        terminal::Param.lActivaconexionLobcargoBBDD = 0;
        terminal::Param.lAdvantage = QStringLiteral("1");
        terminal::Param.lFechaHotNo = QStringLiteral("0");
        terminal::Param.lCompruebaUnidadRed = QStringLiteral("0");
        hotel::ReiniciaEnlaceHotel();
    }

    void TearDown() override
    {
        terminal::Param = m_param;
        Clock::reset();
        terminal::cMonedaDpto.clear();
        terminal::lActivaConexionFrontSQL = false;
        terminal::nAlbaran = 0;
        hotel::ReiniciaEnlaceHotel();
        DbTest::TearDown();
    }

    // One closed line of department `dpto` in Tira, booked `secuencia`th.
    void linea(int dpto, int ticket, int albaran, int cat, int cod, double unidades,
        const char *importe, int secuencia, int catComb = 0, int codComb = 0,
        const char *importeComb = "0")
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, "
                           "N_Tiquet, Albaran, Fecha, DptoOrigen, CatCombinado, CodCombinado, "
                           "ImporteCombinado, Secuencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?)"),
            { dpto, cat, cod, unidades, eur(importe).toVariant(), ticket, albaran,
                QDate(2026, 12, 15), dpto, catComb, codComb, eur(importeComb).toVariant(),
                secuencia });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // An amount with two decimals, or more when it has them: "5,00", "-12,345".
    static QString texto(Importe i)
    {
        QString t = i.toString(4);
        while (t.endsWith(u'0') && t.size() - t.indexOf(u',') > 3)
            t.chop(1);
        return t;
    }
    // The rows of a table, "|" between the columns, amounts as texto() writes them.
    QStringList filas(const QString &sql, const std::vector<int> &importes)
    {
        QStringList out;
        auto r = db().query(sql);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : *r) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const bool importe
                    = std::find(importes.begin(), importes.end(), i) != importes.end();
                if (f.isNull(i))
                    c << QString();
                else
                    c << (importe ? texto(Importe::fromVariant(f.value(i), Importe::max()).value())
                                  : f.value(i).toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    std::string filasBCF()
    {
        return lineas(QStringLiteral("SELECT DEPARTFECH, CAMARERO, FACTURA, HABITAC, BRUTO, IVA, "
                                     "TOTAL, HORA_APER, HORA_COBR, HORA_CIER, TURNO, COMENSALES, "
                                     "TOT_COMIDA, TOT_BEBIDA, TOT_OTROS, CONCEPDEST, MONEDA, "
                                     "PROCESARSQL, TRASPA, COD_TAR FROM OperacionesCargosBCF "
                                     "ORDER BY ID"),
            { 4, 5, 6, 12, 13, 14 });
    }
    std::string filasBLI()
    {
        return lineas(QStringLiteral("SELECT DEPARTFECH, FECHA, HORA, PLATO, DESCRIPCIO, "
                                     "CANTIDAD, PVP, IMPORTE, FAM_TACTIL, PLA_TACTIL, PROCESARSQL "
                                     "FROM OperacionesCargosBLI ORDER BY ID"),
            { 6, 7 });
    }

    // The same, one row a line, for readable failures.
    std::string lineas(const QString &sql, const std::vector<int> &importes)
    {
        return filas(sql, importes).join(u'\n').toStdString();
    }
    static std::string lineas(const QStringList &l) { return l.join(u'\n').toStdString(); }

    // A cash summary of ticket 41 of department 3 by waiter 2 in the morning shift.
    static RegistroAlmacen registro(const char *importe, const char *comida = "0",
        const char *bebida = "0", const char *otros = "0")
    {
        RegistroAlmacen r;
        r.dpto = 3;
        r.turno = QStringLiteral("Mañana");
        r.ticket = 41;
        r.habitacion = QStringLiteral("EFE");
        r.comensales = 2;
        r.importe = eur(importe);
        r.comida = eur(comida);
        r.bebida = eur(bebida);
        r.otros = eur(otros);
        r.camarero = 2;
        r.formaPago = 1;
        r.textoIva = QStringLiteral("10.00");
        return r;
    }

private:
    terminal::TerminalParams m_param;
};

} // namespace kuz::test::almacen_front
