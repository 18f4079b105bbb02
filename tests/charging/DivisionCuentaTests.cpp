// The equal split of a table's bill: the parts' amounts and tables, the divided table's offset
// line and close, and what stays when the close fails or another terminal books meanwhile.
#include "charging/ChequeoCierre.h"
#include "charging/CobroFixture.h"
#include "charging/DivisionCuenta.h"
#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "platform/db/Db.h"
#include "support/CierreEfectivo.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;

namespace division_cuenta_tests {

using data::ResultadoCierre;
using platform::Db;
using platform::Importe;

Importe eur(const char *texto)
{
    return test::eur(texto);
}

// Table `mesa` of department 1 (or `dpto`) gets one line per amount, as booked by waiter 4.
class DivisionCuenta : public test::CobroTest
{
protected:
    void SetUp() override
    {
        test::CobroTest::SetUp();
        test::parametrosCobroEfectivo();
        sql(QStringLiteral(
            "UPDATE Departamentos SET Tiquet = 100, Albaran = 30, Moneda = 'EUR';"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(9, 990, 'Parte de cuenta', 3), (1, 1, 'Plato', 0);"
            "INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) VALUES (9, 990);"));
    }
    void TearDown() override
    {
        data::EstadoCierre().aplica();
        test::CobroTest::TearDown();
    }

    void mesa(
        const QString &codigo, std::vector<const char *> importes, int nTiquet = 0, int dpto = 1)
    {
        int s = 0;
        for (const char *i : importes) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, "
                               "DtoClub, N_Tiquet, Albaran, Edo, Camarero, Turno) VALUES "
                               "(?, ?, ?, 1, 1, 1, ?, 0, 0, 0, ?, 0, ?, 4, 'M')"),
                { dpto, codigo, ++s, eur(i).toVariant(), nTiquet,
                    nTiquet ? QStringLiteral("Pendiente") : QStringLiteral("Abierta") });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    Division inicia(Db &db, const QString &codigo, const char *total, int partes,
        const QString &moneda = QStringLiteral("EUR"))
    {
        EntradaDivision e;
        e.departamento = 1;
        e.mesa = codigo;
        e.partes = partes;
        e.camarero = 4;
        e.comensales = QStringLiteral("3");
        e.moneda = moneda;
        e.articulo = { 9, 990 };
        auto d = IniciaDivision(db, e);
        EXPECT_TRUE(d.ok()) << d.error().toStdString();
        // What the parts share: the table's charge.
        EXPECT_EQ(d.valueOr(Division {}).cobro, eur(total));
        return d.valueOr(Division {});
    }

    // Each part booked and charged in cash in turn, as the dialog does; the codes come back.
    QStringList cobraPartes(const Division &d, int partes)
    {
        QStringList codigos;
        for (int i = 1; i <= partes; ++i) {
            const QString codigo = d.codigos.value(i - 1);
            codigos << codigo;
            const ResultadoCierre r
                = charging::CierraMesa(db(), test::entradaEfectivo(db(), 1, codigo));
            EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        }
        return codigos;
    }

    // Part `codigo` charged by `metodo` as the charging window charges a table: its checks decide
    // from the payment row whether the document is a delivery note (lEsAlbaran), the close goes
    // out so and leaves the kind it was for what follows.
    void cobraParte(const QString &codigo, int metodo)
    {
        data::EntradaCierre e = test::entradaEfectivo(db(), 1, codigo);
        e.ctx.totalVenta = e.desglose.total;
        data::FilaCobro &fila = e.desglose.filas[0];
        fila.codigo = QString::number(metodo);
        if (metodo == kHabitacion) {
            fila.habitacion = QStringLiteral("105");
            fila.nombre = QStringLiteral("Ana Ruiz");
        }
        LineasMesa lineas(db(), 1, codigo);
        charging::EntradaCierre chequeo;
        chequeo.sinImpresion = true;
        const auto admitido = ChequeaCierre(e.desglose, e.ctx, lineas, chequeo);
        ASSERT_TRUE(admitido.ok()) << admitido.error().toStdString();
        ASSERT_TRUE(admitido->has_value()) << codigo.toStdString();
        e.esAlbaran = lEsAlbaran;
        const ResultadoCierre r = charging::CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        r.estado.aplica();
    }
    static constexpr int kEfectivo = 1;
    static constexpr int kHabitacion = 3;

    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(QVariant()).toInt();
    }
    // The rows of `q` as "value|value", amounts (columns named Importe or Imp0) as "10,00".
    QStringList filasDe(const QString &q, const QVariantList &v = {})
    {
        QStringList out;
        auto r = db().query(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QString nombre = f.fieldName(i).toLower();
                if (nombre == QLatin1String("importe") || nombre == QLatin1String("imp0"))
                    c << Importe::fromVariant(f.value(i), Importe()).valueOr(Importe()).toString();
                else
                    c << (f.value(i).isNull() ? QStringLiteral("Null")
                                              : f.value(i).toString().trimmed());
            }
            out << c.join(u'|');
        }
        return out;
    }
};

TEST(DivisionCuentaImportes, CountsOfPartsAreWholeNumbersOfAtLeastOne)
{
    const struct
    {
        const char *texto;
        std::optional<int> partes;
    } casos[]
        = { { "3", 3 }, { " 12 ", 12 }, { "1", 1 }, { "2,5", std::nullopt }, { "0", std::nullopt },
              { "", std::nullopt }, { "-2", std::nullopt }, { "3a", std::nullopt } };
    for (const auto &c : casos)
        EXPECT_EQ(PartesDivision(QString::fromUtf8(c.texto)), c.partes) << c.texto;
}

TEST(DivisionCuentaImportes, PartAmountRoundsByCurrency)
{
    const struct
    {
        const char *total;
        int partes;
        const char *moneda;
        const char *parte;
    } casos[] = {
        { "30,00", 3, "EUR", "10,00" },
        { "10,00", 3, "EUR", "3,33" },
        { "0,30", 2, "EUR", "0,15" },
        { "0,05", 2, "EUI", "0,03" }, // half away from zero
        { "1000", 3, "PTA", "333,00" },
        { "1001", 2, "PTA", "501,00" },
        { "10,00", 3, "USD", "3,33" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(ImporteParte(eur(c.total), c.partes, QString::fromUtf8(c.moneda)).toString(),
            QString::fromUtf8(c.parte))
            << c.total << " / " << c.partes << " " << c.moneda;
}

// Part i of a total: the parts add up to it, the first ones a cent more where it does not divide
// (10,00 in 6: never a last part of 1,65); a part's bill shows its share of the table's discount,
// r2(discount x part / charge).
TEST(DivisionCuentaImportes, PartsAddUpToTheTotalAndEachTakesItsShareOfTheDiscount)
{
    const struct
    {
        const char *total;
        int partes;
        const char *moneda;
        const char *partesEsperadas;
    } casos[] = {
        { "10,00", 3, "EUR", "3,34 3,33 3,33" },
        { "10,00", 6, "EUR", "1,67 1,67 1,67 1,67 1,66 1,66" },
        { "0,30", 3, "EUR", "0,10 0,10 0,10" },
        { "1000", 3, "PTA", "334,00 333,00 333,00" },
        { "26,99", 1, "EUR", "26,99" },
    };
    for (const auto &c : casos) {
        QStringList partes;
        for (int i = 1; i <= c.partes; ++i)
            partes << ImporteDeParte(eur(c.total), c.partes, i, QString::fromUtf8(c.moneda))
                          .toString();
        EXPECT_EQ(partes.join(u' '), QString::fromUtf8(c.partesEsperadas))
            << c.total << " / " << c.partes;
    }
    const struct
    {
        const char *descuento;
        const char *parte;
        const char *total;
        const char *share;
    } descuentos[] = {
        { "11,00", "33,00", "99,00", "3,67" },
        { "3,01", "8,99", "26,99", "1,00" },
        { "0,03", "0,10", "0,30", "0,01" },
        { "0,00", "9,00", "27,00", "0,00" },
        { "5,00", "0,00", "0,00", "0,00" },
    };
    for (const auto &c : descuentos)
        EXPECT_EQ(data::DescuentoDeParte(eur(c.descuento), eur(c.parte), eur(c.total)).toString(),
            QString::fromUtf8(c.share))
            << c.descuento << " x " << c.parte << " / " << c.total;
    // Printed before the split, each part's share of the discount: the shares add up to the
    // table's discount.
    const struct
    {
        const char *cobro;
        const char *descuento;
        int partes;
        const char *shares;
    } repartos[] = {
        { "26,99", "3,00", 3, "1,00 1,00 1,00" },
        { "99,00", "11,00", 3, "3,67 3,67 3,66" },
        { "10,00", "1,00", 3, "0,34 0,33 0,33" },
        { "27,00", "0,00", 3, "0,00 0,00 0,00" },
    };
    for (const auto &c : repartos) {
        QStringList shares;
        for (int i = 1; i <= c.partes; ++i)
            shares << DescuentoDeLaParte(
                eur(c.cobro), eur(c.descuento), c.partes, i, QStringLiteral("EUR"))
                          .toString();
        EXPECT_EQ(shares.join(u' '), QString::fromUtf8(c.shares))
            << c.descuento << " of " << c.cobro;
    }
}

TEST(DivisionCuentaImportes, ShownPartFollowsTheTypedCount)
{
    const struct
    {
        const char *total;
        const char *partes;
        const char *moneda;
        const char *texto;
    } casos[] = {
        { "30,00", "3", "EUR", "10,00" },
        { "30,00", "2,5", "EUR", "12,00" },
        { "30,00", "0", "EUR", "0" },
        { "30,00", "", "EUR", "0" },
        { "30,00", "x", "EUR", "0" },
        { "10000", "3", "PTA", "3.333" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            TextoParte(eur(c.total), QString::fromUtf8(c.partes), QString::fromUtf8(c.moneda)),
            QString::fromUtf8(c.texto))
            << c.total << " / " << c.partes;
}

TEST_P(DivisionCuenta, TableSplitInThreeIsChargedPartByPartAndClosed)
{
    mesa(QStringLiteral("12"), { "29,70", "0,10", "0,20" });
    const Division d = inicia(db(), QStringLiteral("12"), "30,00", 3);
    ASSERT_EQ(d.ids.size(), 4);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote WHERE Mesa = '12'")), 3);
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Orden, Categoria, Codigo, Importe, Edo, "
                                     "Comensales, Camarero, Habitacion, Escote FROM TiraAbierta "
                                     "WHERE Mesa = '12' AND Secuencia = 4")),
        QStringList { "4|4|9|990|-30,00|Abierta|3|4|Null|0" });

    // The parts were booked with the offset line, each on its own table.
    std::vector<QStringList> partes;
    for (int i = 1; i <= 3; ++i) {
        const QString codigo = d.codigos.value(i - 1);
        partes.push_back(filasDe(
            QStringLiteral("SELECT Mesa, Secuencia, Orden, Categoria, Codigo, Importe, Escote, "
                           "MesaEscote, Comensales, nMesaOrden FROM TiraAbierta WHERE Mesa = ?"),
            { codigo }));
        const ResultadoCierre r
            = charging::CierraMesa(db(), test::entradaEfectivo(db(), 1, codigo));
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    }
    EXPECT_EQ(partes,
        (std::vector<QStringList> { { "121|2|1|9|990|10,00|1|12|0|121" },
            { "122|3|1|9|990|10,00|1|12|0|122" }, { "123|4|1|9|990|10,00|1|12|0|123" } }));

    const ResultadoCierre r
        = CierraDivision(db(), d, QStringLiteral("Noche"), false, QStringLiteral("K"));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    // The parts took 100 to 102; the divided table the next.
    EXPECT_EQ(r.estado.nTiquetActual, 103);
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Importe, Edo, Turno, Fp0, Imp0, N_Tiquet, "
                                     "Camarero FROM Tira WHERE Mesa = '12' ORDER BY Secuencia")),
        (QStringList { "1|29,70|Cobrado|Noche|1|0,00|103|4", "2|0,10|Cobrado|Noche|1|0,00|103|4",
            "3|0,20|Cobrado|Noche|1|0,00|103|4", "4|-30,00|Cobrado|Noche|1|0,00|103|4" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")), 104);
}

// The parts share what the charging window charges the table (department 1's prices include
// 10 % VAT, and 30,00 less 10 % charges 27,00, the discount worked out on the total): each part the
// charge over the count, the last one the rest, so the parts add up to the charge to the cent; a
// part carries no discount of its own, and the divided table still balances to zero by its lines as
// booked.
TEST_P(DivisionCuenta, PartsShareTheChargeToTheCent)
{
    const struct
    {
        const char *nombre;
        std::vector<const char *> lineas;
        const char *dto;
        int partes;
        const char *moneda;
        const char *cobro;
        QStringList esperadas;
    } casos[] = {
        { "10,00 in 3", { "10,00" }, "0", 3, "EUR", "10,00", { "3,34", "3,33", "3,33" } },
        { "10,00 in 6", { "10,00" }, "0", 6, "EUR", "10,00",
            { "1,67", "1,67", "1,67", "1,67", "1,66", "1,66" } },
        { "100,00 in 7", { "100,00" }, "0", 7, "EUR", "100,00",
            { "14,29", "14,29", "14,29", "14,29", "14,28", "14,28", "14,28" } },
        { "1000 pesetas in 3", { "1000" }, "0", 3, "PTA", "1000,00",
            { "334,00", "333,00", "333,00" } },
        { "0,10 + 0,20 in 3", { "0,10", "0,20" }, "0", 3, "EUR", "0,30",
            { "0,10", "0,10", "0,10" } },
        { "30,00 less 10 % in 3", { "29,70", "0,10", "0,20" }, "10", 3, "EUR", "27,00",
            { "9,00", "9,00", "9,00" } },
        { "30,01 less 10 % in 3", { "29,71", "0,10", "0,20" }, "10", 3, "EUR", "27,01",
            { "9,01", "9,00", "9,00" } },
        { "110,00 less 10 % in 3", { "110,00" }, "10", 3, "EUR", "99,00",
            { "33,00", "33,00", "33,00" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        mesa(QStringLiteral("12"), c.lineas);
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1").arg(QString::fromLatin1(c.dto)));
        const Division d
            = inicia(db(), QStringLiteral("12"), c.cobro, c.partes, QString::fromUtf8(c.moneda));
        const QStringList codigos = cobraPartes(d, c.partes);
        QStringList partes;
        for (const QString &codigo : codigos)
            partes << filasDe(
                QStringLiteral("SELECT Importe, Dto FROM Tira WHERE Mesa = ?"), { codigo })
                          .join(u'/');
        QStringList esperadas;
        for (const QString &e : c.esperadas)
            esperadas << e + QStringLiteral("|0");
        EXPECT_EQ(partes, esperadas);
        ASSERT_EQ(CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K")).tipo,
            ResultadoCierre::Cerrado);
        EXPECT_EQ(
            filasDe(QStringLiteral("SELECT SUM(Importe) AS Importe FROM Tira WHERE Mesa = '12'")),
            QStringList { "0,00" });
    }
}

// The divided table is netted under each discount its lines carry (the lines that refuse the
// discount apart), so that it closes at 0 as booked (the closings), less each line's discount
// (the registers) and less it where the line takes it (the fiscal records): 29,99 less 10 % in
// one line; 20,00 less 10 % beside 5,00 that refuses it; a line booked after the discount.
TEST_P(DivisionCuenta, TheDividedTableIsZeroUnderEveryWayOfValuingItsLines)
{
    const struct
    {
        const char *nombre;
        std::vector<const char *> lineas;
        const char *ajuste; // on the table's lines after booking
        const char *cobro;
        QStringList netos; // Importe|Dto|NoAplicaDto of the netting lines
    } casos[] = {
        { "29,99 less 10 %", { "29,99" }, "UPDATE TiraAbierta SET Dto = 10", "26,99",
            { "-29,99|10|0" } },
        { "5,00 refusing the discount", { "20,00", "5,00" },
            "UPDATE TiraAbierta SET Dto = 10; UPDATE TiraAbierta SET NoAplicaDto = 1 WHERE "
            "Secuencia = 2",
            "23,00", { "-20,00|10|0", "-5,00|10|1" } },
        { "a line without the discount", { "20,00", "5,00" },
            "UPDATE TiraAbierta SET Dto = 10 WHERE Secuencia = 1", "22,50",
            { "-20,00|10|0", "-5,00|0|0" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        mesa(QStringLiteral("12"), c.lineas);
        sql(QString::fromLatin1(c.ajuste));
        const Division d = inicia(db(), QStringLiteral("12"), c.cobro, 3);
        EXPECT_EQ(filasDe(QStringLiteral("SELECT Importe, Dto, NoAplicaDto FROM TiraAbierta "
                                         "WHERE Mesa = '12' AND Codigo = 990 ORDER BY Secuencia")),
            c.netos);
        cobraPartes(d, 3);
        ASSERT_EQ(CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K")).tipo,
            ResultadoCierre::Cerrado);
        EXPECT_EQ(filasDe(QStringLiteral(
                      "SELECT SUM(Unidades * Importe) AS Importe, "
                      "SUM(Unidades * Importe * (1 - COALESCE(Dto, 0) / 100.0)) AS Importe, "
                      "SUM(Unidades * Importe * (1 - CASE WHEN NoAplicaDto = 1 THEN 0 ELSE "
                      "COALESCE(Dto, 0) END / 100.0)) AS Importe FROM Tira WHERE Mesa = '12'")),
            QStringList { "0,00|0,00|0,00" });
        EXPECT_EQ(filasDe(QStringLiteral("SELECT SUM(Importe) AS Importe FROM Tira WHERE Mesa "
                                         "LIKE '12_'")),
            QStringList { QString::fromLatin1(c.cobro) });
    }
}

// In a department whose prices exclude VAT (10 % on top) each part's line is its share of the
// charge net of that VAT, so that the charging window asks each part its share of the total with
// VAT, the parts adding up to it; the divided table still nets to 0. 10,00 in 3 has no share to the
// cent that grosses up to 3,67: the line keeps four decimals, and reads at the cent as the part's
// share of the table's base (3,34, 3,33, 3,33).
TEST_P(DivisionCuenta, PartsOfATableOfNetPricesAreChargedTheirShareWithVat)
{
    const struct
    {
        const char *nombre;
        std::vector<const char *> lineas;
        int partes;
        const char *cobro;
        QStringList precios; // the parts' lines
        QStringList cobrados; // what the window asks of each part
    } casos[] = {
        { "20,00 + 10,00 in 2", { "20,00", "10,00" }, 2, "33,00", { "15,0000", "15,0000" },
            { "16,50", "16,50" } },
        { "0,10 + 0,20 in 3", { "0,10", "0,20" }, 3, "0,33", { "0,1000", "0,1000", "0,1000" },
            { "0,11", "0,11", "0,11" } },
        { "10,00 in 3", { "10,00" }, 3, "11,00", { "3,3364", "3,3349", "3,3273" },
            { "3,67", "3,67", "3,66" } },
    };
    sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 0, IVA = 10 WHERE IdDepartamento = 1"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        mesa(QStringLiteral("12"), c.lineas);
        const Division d = inicia(db(), QStringLiteral("12"), c.cobro, c.partes);
        QStringList precios, cobrados;
        for (const QString &codigo : d.codigos) {
            auto precio = db().scalar(
                QStringLiteral("SELECT Importe FROM TiraAbierta WHERE Mesa = ?"), { codigo });
            ASSERT_TRUE(precio.ok()) << precio.error().toStdString();
            precios << Importe::fromVariant(*precio, Importe()).valueOr(Importe()).toString(4);
            cobrados << test::entradaEfectivo(db(), 1, codigo).desglose.total.toString();
            cobraParte(codigo, kEfectivo);
        }
        EXPECT_EQ(precios, c.precios);
        EXPECT_EQ(cobrados, c.cobrados);
        ASSERT_EQ(CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K")).tipo,
            ResultadoCierre::Cerrado);
        EXPECT_EQ(
            filasDe(QStringLiteral("SELECT SUM(Importe) AS Importe FROM Tira WHERE Mesa = '12'")),
            QStringList { "0,00" });
        Importe suma;
        for (const QString &cobrado : cobrados)
            suma += eur(qPrintable(cobrado));
        EXPECT_EQ(suma, eur(c.cobro));
    }
}

// The parts' documents add up to the divided table's: what each is charged shares the table's
// total, and the base each keeps (its slot net of VAT, Imp0) shares the table's base, to the cent,
// whether the department's prices include VAT or exclude it, at 10 % or 21 %, with a discount.
// Each part's base worked out alone would not (11,00 in 3: 3,34 + 3,34 + 3,33 = 10,01).
TEST_P(DivisionCuenta, PartsDocumentsAddUpToTheDividedTablesTotalAndBase)
{
    const struct
    {
        const char *nombre;
        std::vector<const char *> lineas;
        const char *dto;
        int iva;
        bool netos; // prices exclude VAT
        int partes;
        const char *cobro;
        const char *base;
        QStringList totales, bases;
    } casos[] = {
        { "10,00 net in 3", { "10,00" }, "0", 10, true, 3, "11,00", "10,00",
            { "3,67", "3,67", "3,66" }, { "3,34", "3,33", "3,33" } },
        { "11,00 with VAT in 3", { "11,00" }, "0", 10, false, 3, "11,00", "10,00",
            { "3,67", "3,67", "3,66" }, { "3,34", "3,33", "3,33" } },
        { "0,10 + 0,20 in 2", { "0,10", "0,20" }, "0", 10, false, 2, "0,30", "0,27",
            { "0,15", "0,15" }, { "0,14", "0,13" } },
        { "100,00 in 7", { "100,00" }, "0", 10, false, 7, "100,00", "90,91",
            { "14,29", "14,29", "14,29", "14,29", "14,28", "14,28", "14,28" },
            { "12,99", "12,99", "12,99", "12,99", "12,99", "12,98", "12,98" } },
        { "10,00 net at 21 % in 3", { "10,00" }, "0", 21, true, 3, "12,10", "10,00",
            { "4,04", "4,03", "4,03" }, { "3,34", "3,33", "3,33" } },
        { "20,00 + 10,00 less 10 % in 2", { "20,00", "10,00" }, "10", 10, false, 2, "27,00",
            "24,55", { "13,50", "13,50" }, { "12,28", "12,27" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira; UPDATE Departamentos SET "
                           "IdCodIVA = %1, IVA = %2 WHERE IdDepartamento = 1")
                .arg(c.netos ? 0 : 1)
                .arg(c.iva));
        mesa(QStringLiteral("12"), c.lineas);
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1").arg(QString::fromLatin1(c.dto)));
        const Division d = inicia(db(), QStringLiteral("12"), c.cobro, c.partes);
        QStringList totales, bases;
        Importe total, base;
        for (const QString &codigo : cobraPartes(d, c.partes)) {
            auto fila = db().first(
                QStringLiteral("SELECT Imp0Iva, Imp0 FROM Tira WHERE Mesa = ?"), { codigo });
            ASSERT_TRUE(fila.ok() && *fila) << codigo.toStdString();
            const Importe t = Importe::fromVariant((*fila)->value(0), Importe()).valueOr(Importe());
            const Importe b = Importe::fromVariant((*fila)->value(1), Importe()).valueOr(Importe());
            totales << t.toString(4);
            bases << b.toString(4);
            total += t;
            base += b;
        }
        QStringList esperados, basesEsperadas;
        for (const QString &e : c.totales)
            esperados << e + QStringLiteral("00");
        for (const QString &e : c.bases)
            basesEsperadas << e + QStringLiteral("00");
        EXPECT_EQ(totales, esperados);
        EXPECT_EQ(bases, basesEsperadas);
        EXPECT_EQ(total, eur(c.cobro));
        EXPECT_EQ(base, eur(c.base));
        ASSERT_EQ(CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K")).tipo,
            ResultadoCierre::Cerrado);
    }
}

// A split too fine for its charge (0,05 in 7: six parts of 0,01 leave the last nothing) is
// refused and writes nothing.
TEST_P(DivisionCuenta, PartsThatLeaveTheLastNothingAreRefused)
{
    mesa(QStringLiteral("12"), { "0,05" });
    EntradaDivision e;
    e.departamento = 1;
    e.mesa = QStringLiteral("12");
    e.partes = 7;
    e.moneda = QStringLiteral("EUR");
    e.articulo = { 9, 990 };
    const auto d = IniciaDivision(db(), e);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error(), QStringLiteral("No se pueden hacer 7 cuentas de 0,05"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
}

TEST_P(DivisionCuenta, BilledTableKeepsItsNumber)
{
    mesa(QStringLiteral("12"), { "20,00", "10,00" }, 57);
    const Division d = inicia(db(), QStringLiteral("12"), "30,00", 2);
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Edo, N_Tiquet FROM TiraAbierta WHERE Mesa = '12' "
                                     "AND Secuencia = 3")),
        QStringList { "Pendiente|57" });
    cobraPartes(d, 2);
    const ResultadoCierre r
        = CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K"));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("SELECT DISTINCT N_Tiquet FROM Tira WHERE Mesa = '12'")),
        QStringList { "57" });
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")), 102);
}

TEST_P(DivisionCuenta, PartGoesToAFreeTable)
{
    const struct
    {
        const char *mesa;
        int parte;
        std::vector<const char *> ocupadas; // open tables of department 1
        const char *codigo;
    } casos[] = {
        { "12", 1, {}, "121" },
        { "12", 3, {}, "123" },
        { "12", 10, {}, "1210" },
        { "12", 1, { "121" }, "1211" },
        { "12", 1, { "121", "1211" }, "1212" },
        { "5B", 1, {}, "5" },
        { "5B", 2, {}, "5" },
        { "5B", 1, { "5" }, "51" },
        { "A", 1, {}, "A01" },
        { "A", 2, {}, "A02" },
        { "A", 1, { "A01" }, "A011" },
        { "7", 1, {}, "701" },
        { "7", 1, { "701", "7011" }, "7012" },
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        for (const char *o : c.ocupadas)
            mesa(QString::fromUtf8(o), { "1,00" });
        // Another department's table of the same code is no obstacle.
        mesa(QString::fromUtf8(c.codigo), { "1,00" }, 0, 2);
        auto codigo = CodigoParte(db(), 1, QString::fromUtf8(c.mesa), c.parte);
        ASSERT_TRUE(codigo.ok()) << codigo.error().toStdString();
        EXPECT_EQ(*codigo, QString::fromUtf8(c.codigo)) << c.mesa << " part " << c.parte;
    }
}

TEST_P(DivisionCuenta, SplitArticleMustNameAProduct)
{
    const struct
    {
        const char *nombre;
        const char *sql;
        bool configurado;
    } casos[] = {
        { "configured", "", true },
        { "no product", "DELETE FROM Productos WHERE IdCategoria = 9;", false },
        { "not set", "UPDATE Configuracion SET FamiliaEscote = 0, ArticuloEscote = 0;", false },
        { "no row", "DELETE FROM Configuracion;", false },
    };
    for (const auto &c : casos) {
        if (*c.sql)
            sql(QString::fromUtf8(c.sql));
        auto a = LeeArticuloEscote(db());
        ASSERT_TRUE(a.ok()) << a.error().toStdString();
        EXPECT_EQ(a->has_value(), c.configurado) << c.nombre;
    }
}

TEST_P(DivisionCuenta, TableWithoutLinesIsNotSplit)
{
    mesa(QStringLiteral("5"), { "1,00" });
    EntradaDivision e;
    e.departamento = 1;
    e.mesa = QStringLiteral("12");
    e.partes = 2;
    e.moneda = QStringLiteral("EUR");
    e.articulo = { 9, 990 };
    EXPECT_FALSE(IniciaDivision(db(), e).ok());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
}

TEST_P(DivisionCuenta, FailedCloseLeavesTheDividedTableAsItWas)
{
    mesa(QStringLiteral("12"), { "15,00", "15,00" });
    const Division d = inicia(db(), QStringLiteral("12"), "30,00", 2);
    cobraPartes(d, 2);
    const QStringList antes = filasDe(
        QStringLiteral("SELECT Secuencia, Importe, Edo, N_Tiquet FROM TiraAbierta ORDER BY ID"));
    const ResultadoCierre r = CierraDivision(
        db(), d, QStringLiteral("M"), false, QStringLiteral("K"), [](data::CierreEnCurso &) {
            return data::falloGancho(QStringLiteral("disco lleno"), QStringLiteral("28"));
        });
    EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_EQ(filasDe(QStringLiteral(
                  "SELECT Secuencia, Importe, Edo, N_Tiquet FROM TiraAbierta ORDER BY ID")),
        antes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote WHERE Mesa = '12'")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12'")), 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")), 102);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);

    // Charged again, it closes.
    EXPECT_EQ(CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K")).tipo,
        ResultadoCierre::Cerrado);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12'")), 3);
}

// With pre-invoices a part charged to a room goes out as a delivery note and one paid in cash as
// a ticket, each part by its own payment; the divided table then goes out as the last part did,
// its lines in Tira under that document's number and nothing left in Escote.
TEST_P(DivisionCuenta, PartsChargedAsDeliveryNotesCloseUnderDeliveryNoteNumbers)
{
    const TerminalParams guardados = Param;
    const auto vuelve = qScopeGuard([&guardados] { Param = guardados; });
    Param.PreFactura = QStringLiteral("1");
    Param.lBrakumel = QStringLiteral("0");
    const struct
    {
        const char *nombre;
        int metodos[2];
        QStringList partes; // "table|Albaran|N_Tiquet|Edo"
        QStringList dividida; // "Secuencia|Importe|Albaran|N_Tiquet|Edo"
        int tiquet, albaran; // the counters afterwards
    } casos[] = {
        { "every part to a room", { kHabitacion, kHabitacion },
            { "121|30|0|Cobrado", "122|31|0|Cobrado" },
            { "1|20,00|32|0|Cobrado", "2|10,00|32|0|Cobrado", "3|-30,00|32|0|Cobrado" }, 100, 33 },
        { "the last part in cash", { kHabitacion, kEfectivo },
            { "121|30|0|Cobrado", "122|0|100|Cobrado" },
            { "1|20,00|0|101|Cobrado", "2|10,00|0|101|Cobrado", "3|-30,00|0|101|Cobrado" }, 102,
            31 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira; UPDATE Departamentos SET "
                           "Tiquet = 100, Albaran = 30;"));
        lEsAlbaran = false;
        mesa(QStringLiteral("12"), { "20,00", "10,00" });
        const Division d = inicia(db(), QStringLiteral("12"), "30,00", 2);
        for (int i = 1; i <= 2; ++i) {
            const QString codigo = d.codigos.value(i - 1);
            cobraParte(codigo, c.metodos[i - 1]);
        }
        EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Albaran, N_Tiquet, Edo FROM Tira WHERE "
                                         "Mesa <> '12' ORDER BY Mesa")),
            c.partes);

        const ResultadoCierre r
            = CierraDivision(db(), d, QStringLiteral("M"), lEsAlbaran, QStringLiteral("K"));
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Importe, Albaran, N_Tiquet, Edo FROM "
                                         "Tira WHERE Mesa = '12' ORDER BY Secuencia")),
            c.dividida);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
        EXPECT_EQ(filasDe(QStringLiteral(
                      "SELECT Tiquet, Albaran FROM Departamentos WHERE IdDepartamento = 1")),
            QStringList { QStringLiteral("%1|%2").arg(c.tiquet).arg(c.albaran) });
    }
}

// A table code whose part codes the column cannot hold is refused before anything is written,
// in Spanish; the longest codes that fit are split.
TEST_P(DivisionCuenta, PartCodesTheTableColumnCannotHoldAreRefusedBeforeAnyWrite)
{
    const struct
    {
        const char *mesa;
        std::vector<const char *> ocupadas;
        const char *aviso; // "" when it splits
    } casos[] = {
        { "ABCDEFGHIJKLMNOPQRST", {},
            "La cuenta 1 de la mesa ABCDEFGHIJKLMNOPQRST necesita el código "
            "«ABCDEFGHIJKLMNOPQRST01», de 22 caracteres, y una mesa admite 20: use un código de "
            "mesa más corto para dividirla" },
        { "ABCDEFGHIJKLMNOPQR", { "ABCDEFGHIJKLMNOPQR01" },
            "La cuenta 1 de la mesa ABCDEFGHIJKLMNOPQR necesita el código "
            "«ABCDEFGHIJKLMNOPQR011», de 21 caracteres, y una mesa admite 20: use un código de "
            "mesa más corto para dividirla" },
        { "ABCDEFGHIJKLMNOPQR", {}, "" },
        { "7BCDEFGHIJKLMNOPQRST", {}, "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesa);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Escote;"));
        for (const char *o : c.ocupadas)
            mesa(QString::fromUtf8(o), { "1,00" });
        const QString codigo = QString::fromUtf8(c.mesa);
        mesa(codigo, { "20,00", "10,00" });
        const QStringList antes
            = filasDe(QStringLiteral("SELECT Mesa, Importe FROM TiraAbierta ORDER BY ID"));
        EntradaDivision e;
        e.departamento = 1;
        e.mesa = codigo;
        e.partes = 2;
        e.camarero = 4;
        e.moneda = QStringLiteral("EUR");
        e.articulo = { 9, 990 };
        auto d = IniciaDivision(db(), e);
        if (!*c.aviso) {
            ASSERT_TRUE(d.ok()) << d.error().toStdString();
            for (const QString &parte : d->codigos)
                EXPECT_LE(parte.size(), 20) << parte.toStdString();
            EXPECT_EQ(
                entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Escote = 1")), 2);
            continue;
        }
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(d.error(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(
            filasDe(QStringLiteral("SELECT Mesa, Importe FROM TiraAbierta ORDER BY ID")), antes);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
    }
}

KUZ_INSTANTIATE_DB_TEST(DivisionCuenta);

// Another terminal books on the divided table while its parts are charged: the close takes only
// the lines the split copied, so that line stays open for its own charge.
class DivisionRace : public DivisionCuenta
{
};

TEST_P(DivisionRace, LineBookedWhilePartsAreChargedStaysOpen)
{
    mesa(QStringLiteral("12"), { "20,00", "10,00" });
    const Division d = inicia(db(), QStringLiteral("12"), "30,00", 2);
    std::unique_ptr<Db> otro = secondConnection();
    ASSERT_TRUE(otro);

    const QString codigo = d.codigos.value(0);
    data::LineaTira l;
    l.departamento = 1;
    l.mesa = QStringLiteral("12");
    l.categoria = 1;
    l.codigo = 1;
    l.unidades = 1;
    l.importe = eur("4,50");
    l.desc = QStringLiteral("B");
    auto b = data::insertOpenLine(*otro, l, 4);
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    ASSERT_EQ(charging::CierraMesa(db(), test::entradaEfectivo(db(), 1, codigo)).tipo,
        ResultadoCierre::Cerrado);
    ASSERT_EQ(charging::CierraMesa(db(), test::entradaEfectivo(db(), 1, d.codigos.value(1))).tipo,
        ResultadoCierre::Cerrado);

    const ResultadoCierre r
        = CierraDivision(db(), d, QStringLiteral("M"), false, QStringLiteral("K"));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe, Edo FROM TiraAbierta")),
        QStringList { "12|4,50|Abierta" });
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Importe FROM Tira WHERE Mesa = '12' "
                                     "ORDER BY Secuencia")),
        (QStringList { "1|20,00", "2|10,00", "3|-30,00" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
}

// Two terminals booking a part at one moment never take one table: the second split waits for
// the first's part line, and past the wait is told so without writing anything.
TEST_P(DivisionRace, TwoPartsBookedAtOneMomentTakeTwoTables)
{
    mesa(QStringLiteral("12"), { "20,00", "10,00" });
    std::unique_ptr<Db> primera = secondConnection();
    ASSERT_TRUE(primera);
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    EntradaDivision e;
    e.departamento = 1;
    e.mesa = QStringLiteral("12");
    e.partes = 2;
    e.camarero = 4;
    e.comensales = QStringLiteral("3");
    e.moneda = QStringLiteral("EUR");
    e.articulo = { 9, 990 };
    const QStringList antes = filasDe(QStringLiteral("SELECT Mesa, Importe FROM TiraAbierta"));
    {
        // Another split in the middle of booking its part on 121.
        platform::Transaction t(*primera);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(TurnoPartes(*primera, 1).ok());
        data::LineaTira l;
        l.departamento = 1;
        l.mesa = QStringLiteral("121");
        l.categoria = 9;
        l.codigo = 990;
        l.unidades = 1;
        l.importe = eur("15,00");
        ASSERT_TRUE(data::insertOpenLine(*primera, l, 1).ok());
        EXPECT_FALSE(IniciaDivision(segunda, e).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe FROM TiraAbierta WHERE Mesa <> '121'")),
        antes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Escote")), 0);
    auto b = IniciaDivision(segunda, e);
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    EXPECT_EQ(b->codigos, (QStringList { "1211", "122" }));
    EXPECT_EQ(filasDe(QStringLiteral(
                  "SELECT Mesa, Importe FROM TiraAbierta WHERE Categoria = 9 AND Mesa <> '12' "
                  "ORDER BY Mesa")),
        (QStringList { "121|15,00", "1211|15,00", "122|15,00" }));
}

// The split of table 12 (30,00 in three) as the dialog runs it, killed for good at step `paso`:
// 1 once split, 2 inside part 1's close, 3 once part 1 is paid, 4 inside part 2's close, 5
// once part 2 is paid, 6 once part 3 is paid, 7 inside the divided table's close.
TEST(DivisionKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_DIVISION_HIJO");
    if (paso == 0)
        return;
    Db &db = ConexionBD();
    const auto st = db.open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    test::parametrosCobroEfectivo();
    int n = 0;
    const auto para = [&](int cual) {
        if (cual != paso)
            return;
        test::avisaPadre('k');
        for (;;)
            pause();
    };
    const auto dentro = [&](int cual) {
        return [&, cual](data::CierreEnCurso &) {
            para(cual);
            return data::RespuestaGancho::sigue();
        };
    };
    EntradaDivision e;
    e.departamento = 1;
    e.mesa = QStringLiteral("12");
    e.partes = 3;
    e.camarero = 4;
    e.comensales = QStringLiteral("3");
    e.moneda = QStringLiteral("EUR");
    e.articulo = { 9, 990 };
    auto d = IniciaDivision(db, e);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    para(++n);
    for (const QString &codigo : d->codigos) {
        data::EntradaCierre c = test::entradaEfectivo(db, 1, codigo);
        if (n < 4)
            c.ganchos.escote = dentro(++n);
        ASSERT_EQ(charging::CierraMesa(db, c).tipo, ResultadoCierre::Cerrado);
        para(++n);
    }
    (void)CierraDivision(db, *d, QStringLiteral("M"), false, QStringLiteral("K"), dentro(7));
    ADD_FAILURE() << "the split ended while it was to be killed";
}

// kill -9 at each step of a split: the open tables and what was paid always add up to the whole
// bill, and charging the parts left open pays all of it.
TEST_P(DivisionRace, AKillAtAnyStepOfASplitLeavesTheWholeBillOwed)
{
    const auto suma = [&](const char *sql) {
        auto r = db().scalar(QString::fromUtf8(sql));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return Importe::fromVariant(r.valueOr(QVariant())).valueOr(Importe());
    };
    for (int paso = 1; paso <= 7; ++paso) {
        SCOPED_TRACE(paso);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira; DELETE FROM Escote;"));
        mesa(QStringLiteral("12"), { "29,70", "0,10", "0,20" });
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_DIVISION_HIJO"), QByteArray::number(paso));
        {
            test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=DivisionKillHijo.Entrada"),
                                       QStringLiteral("--gtest_brief=1") },
                v, dir.filePath(QStringLiteral("hijo")));
            ASSERT_TRUE(hijo.iniciado());
            if (hijo.esperaAviso(60000) != 'k') {
                QFile salida(dir.filePath(QStringLiteral("hijo")));
                salida.open(QIODevice::ReadOnly);
                FAIL() << "the child never reached its step:\n" << salida.readAll().toStdString();
            }
            hijo.mata();
        }
        const char *kAbierto
            = "SELECT SUM(Unidades * Importe) FROM TiraAbierta WHERE Departamento = 1";
        const char *kPagado = "SELECT SUM(Unidades * Importe) FROM Tira WHERE Departamento = 1";
        EXPECT_EQ(suma(kAbierto) + suma(kPagado), eur("30,00"))
            << "open " << suma(kAbierto).toString(2).toStdString();
        // The parts left open are charged from another terminal after the restart.
        const QStringList abiertas = filasDe(QStringLiteral(
            "SELECT DISTINCT Mesa FROM TiraAbierta WHERE Departamento = 1 AND Escote = 1"));
        for (const QString &parte : abiertas)
            EXPECT_EQ(charging::CierraMesa(db(), test::entradaEfectivo(db(), 1, parte)).tipo,
                ResultadoCierre::Cerrado);
        EXPECT_EQ(suma(kPagado), eur("30,00"));
        EXPECT_TRUE(suma(kAbierto).isZero());
    }
}

KUZ_INSTANTIATE_DB_TEST(DivisionRace);

} // namespace division_cuenta_tests
