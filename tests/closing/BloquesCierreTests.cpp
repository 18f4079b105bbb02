// The middle blocks of the summed and the waiter's closing reports on the demo site: covers
// and shares by currency, credit notes, open tables, tips by shift, the cash of the day and
// the donations, read for the report's department and the closing's.
#include "closing/BloquesTodosDptos.h"
#include "closing/CierreCamarero.h"
#include "closing/CierreTodosDptos.h"
#include "closing/InformePagina.h"
#include "closing/SitioCierre.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;

namespace bloques_cierre_tests {

enum class Informe { TodosDptos, Camarero };

class BloquesCierreTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        m_param = Param;
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        Param.lFechaHotNo = QStringLiteral("1"); // the cash of the day of 18/12/2026
        Param.lFormatoImpHestrava = QStringLiteral("1");
        Param.lDonativo = QStringLiteral("1");
        // Jorge's ticket 57 (two lines, 2,00 of donation on each, 3 of tips in cash) and
        // ticket 58 (donations 2,00 and 0,00) in the restaurant's afternoon, credit note 60
        // of -7,50, and table M1 standing open and pending.
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM TotalDia; "
            "INSERT INTO TiraAbierta (Departamento, Mesa, Edo) VALUES (1, 'M1', 'Abierta'), "
            "(1, 'M1', 'Pendiente'), (2, 'B1', 'Abierta')"));
        linea(57, 1, 1, "2.00", "2", "3");
        linea(57, 2, 1, "2.00", "2", "3");
        linea(58, 1, 1, "2.00", "2", "0");
        linea(58, 2, 1, "2.00", "0", "0");
        linea(60, 1, -1, "7.50", "0", "0", 1);
    }
    void TearDown() override
    {
        SitioCierre::TearDown();
        Param = m_param;
    }

    void linea(int tiquet, int secuencia, int unidades, const char *importe, const char *donativo,
        const char *tips, int abona = 0)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, FormadePago, Fp0, Imp0, Turno, Fecha, "
                           "Hora, Comensales, IDKUZ, Camarero, Donativo, Tips, FpTips, "
                           "TicketAbona) VALUES (1, ?, ?, 1, 1, ?, ?, 1, 1, ?, 'Tarde', "
                           "'2026-12-18', '17:05:00', 1, '1', 3, ?, ?, 0, ?)"),
            { tiquet, secuencia, unidades, QString::fromLatin1(importe).toDouble(),
                QString::fromLatin1(importe).toDouble() * unidades,
                QString::fromLatin1(donativo).toDouble(), QString::fromLatin1(tips).toDouble(),
                abona });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The day's cash of the restaurant: `importes` in slots 0 to 11, the forms 1 and 2 (cash
    // and Visa) by turns.
    void cajaDia(const std::array<double, 12> &importes, int dpto = 1)
    {
        QStringList columnas, valores;
        for (int i = 0; i < 12; ++i) {
            columnas << QStringLiteral("Fp%1, Imp%1").arg(i);
            valores << QStringLiteral("%1, %2").arg(1 + i % 2).arg(importes[size_t(i)]);
        }
        sql(QStringLiteral("INSERT INTO TotalDia (Departamento, Fecha, %1) VALUES (%3, "
                           "'2026-12-18', %2)")
                .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))
                .arg(dpto));
    }
    QByteArray informe(Informe i, int departamento = 1)
    {
        QDir(carpeta.path() + QStringLiteral("/Impresora Tickets")).removeRecursively();
        PeticionCierre p = peticion(false, i == Informe::TodosDptos);
        p.departamento = departamento;
        p.porCamarero = i == Informe::Camarero;
        Param.lCierrexCamarero = QString::number(int(p.porCamarero));
        const FinCierre fin = i == Informe::TodosDptos ? ListadoXTodosDptos(db(), p, entorno)
                                                       : ListadoCierreCamarero(db(), p, entorno);
        EXPECT_EQ(fin, FinCierre::Hecho);
        const auto t = test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
        EXPECT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
        return t.value(0);
    }
    static QByteArray lineas(const QList<QByteArray> &l)
    {
        QByteArray b;
        for (const QByteArray &x : l)
            b += x + "\r\n";
        return b;
    }

private:
    TerminalParams m_param;
};
KUZ_INSTANTIATE_DB_TEST(BloquesCierreTest);

const QByteArray kDoble(56, char(0xCD)), kR15(15, char(0xC4));
const QByteArray kMargen(12, ' ');
// A row of the cash table: the margin, the label in 15 and the amount in 15.
QByteArray filaCaja(const char *etiqueta, const char *importe)
{
    return kMargen + QByteArray(etiqueta).leftJustified(15) + ' '
        + QByteArray(importe).rightJustified(15);
}

// Both reports print the department's credit notes (the afternoon's only), the open tables (a
// table standing in two states counts twice; the department's for a waiter, every department's
// for the summed report), its tips by shift, and the closing department's cash of the day
// (slots 3 and 7) and donations (each ticket's smallest).
TEST_P(BloquesCierreTest, BloquesCierreBothReportsPrintTheMiddleBlocks)
{
    std::array<double, 12> caja {};
    caja[3] = 5;
    caja[7] = 2.5;
    cajaDia(caja);
    Param.lPideTotalesCierre = QStringLiteral("1");
    for (const Informe i : { Informe::TodosDptos, Informe::Camarero }) {
        SCOPED_TRACE(int(i));
        const QByteArray job = informe(i);
        const QList<QByteArray> esperado[] = {
            { "Pax                 0         3         0           3",
                "Comida           0,00      0,00      0,00        0,00" },
            { "Total Abonos     0,00     -7,50      0,00       -7,50" },
            { i == Informe::TodosDptos ? "Mesas Abiertas Pendientes:        3"
                                       : "Mesas Abiertas Pendientes:        2" },
            { kDoble, "Tips     ", QByteArray(9, char(0xC4)),
                "Forma Pago       Ma\xA4"
                "ana     Tarde     Noche      Total",
                kDoble, "Efectivo             0         3         0           3", kDoble,
                "Total Propinas             3,00" },
            { "Caja del Dia", filaCaja("Forma Pago", "Importe"), kMargen + kR15 + ' ' + kR15,
                filaCaja("Visa", "5,00"), filaCaja("Visa", "2,50"), kMargen + kR15 + ' ' + kR15,
                filaCaja("Total:", "7,50"), kDoble, "Total Donativos:2,00", kDoble },
        };
        for (const auto &bloque : esperado)
            EXPECT_TRUE(job.contains(lineas(bloque))) << lineas(bloque).toStdString() << "\n--\n"
                                                      << job.toStdString();
    }
}

// The shares follow the department's currency: whole pesetas without credit notes, another
// currency only the covers. The cash table prints for a row of zeros and not without a row;
// without any of its three switches neither it nor the donations print.
TEST_P(BloquesCierreTest, BloquesCierreCurrencyAndCashSwitches)
{
    struct Caso
    {
        const char *moneda;
        bool comida, abonos;
        const char *pesetas;
    } const casos[] = { { "EUR", true, true, nullptr },
        { "PTA", true, false, "Comida              0         0         0           0" },
        { "USD", false, false, nullptr } };
    for (const Informe i : { Informe::TodosDptos, Informe::Camarero })
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.moneda) + ' ' + std::to_string(int(i)));
            sql(QStringLiteral("UPDATE Departamentos SET Moneda = '%1'")
                    .arg(QString::fromLatin1(c.moneda)));
            const QByteArray job = informe(i);
            EXPECT_TRUE(job.contains("\r\nPax     ")) << job.toStdString();
            EXPECT_EQ(job.contains("\r\nComida   "), c.comida) << job.toStdString();
            EXPECT_EQ(job.contains("Total Abonos"), c.abonos) << job.toStdString();
            if (c.pesetas) {
                EXPECT_TRUE(job.contains(c.pesetas)) << job.toStdString();
            }
            EXPECT_TRUE(
                job.contains(i == Informe::TodosDptos ? "Mesas Abiertas Pendientes:        3"
                                                      : "Mesas Abiertas Pendientes:        2"));
        }
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR'"));

    Param.lZelt = QStringLiteral("1");
    for (const Informe i : { Informe::TodosDptos, Informe::Camarero }) {
        SCOPED_TRACE(int(i));
        sql(QStringLiteral("DELETE FROM TotalDia"));
        EXPECT_FALSE(informe(i).contains("Caja del Dia"));
        cajaDia({});
        EXPECT_TRUE(informe(i).contains(lineas({ kMargen + kR15 + ' ' + kR15,
            kMargen + kR15 + ' ' + kR15, filaCaja("Total:", "0,00") })));
        Param.lDonativo = QStringLiteral("0");
        const QByteArray sinDonativos = informe(i);
        EXPECT_TRUE(sinDonativos.contains("Caja del Dia"));
        EXPECT_FALSE(sinDonativos.contains("Total Donativos"));
        Param.lZelt = QStringLiteral("0");
        const QByteArray apagado = informe(i);
        EXPECT_FALSE(apagado.contains("Caja del Dia"));
        EXPECT_FALSE(apagado.contains("Total Donativos"));
        Param.lZelt = QStringLiteral("1");
        Param.lDonativo = QStringLiteral("1");
    }
}

// The cash of the day and the donations are the closing department's when one is chosen,
// else the report's (the last line's); the credit notes stay the report's, the open tables
// are every department's.
TEST_P(BloquesCierreTest, BloquesCierreTheCashIsTheChosenDepartments)
{
    std::array<double, 12> caja {};
    caja[0] = 9;
    cajaDia(caja, 2);
    Param.lPideTotalesCierre = QStringLiteral("1");
    struct Caso
    {
        int departamento;
        bool caja;
        const char *donativos;
    } const casos[] = { { 2, true, "Total Donativos:0,00" }, { 0, false, "Total Donativos:2,00" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.departamento);
        const QByteArray job = informe(Informe::TodosDptos, c.departamento);
        EXPECT_EQ(job.contains(filaCaja("Efectivo", "9,00")), c.caja) << job.toStdString();
        EXPECT_TRUE(job.contains(c.donativos)) << job.toStdString();
        EXPECT_TRUE(job.contains("Total Abonos     0,00     -7,50      0,00       -7,50"));
        EXPECT_TRUE(job.contains("Mesas Abiertas Pendientes:        3"));
    }
}

// The compressed body of both reports leaves every middle block out.
TEST_P(BloquesCierreTest, BloquesCierreTheCompressedBodyHasNone)
{
    cajaDia({ 1 });
    Param.lCierreComprimido = QStringLiteral("1");
    for (const Informe i : { Informe::TodosDptos, Informe::Camarero }) {
        SCOPED_TRACE(int(i));
        const QByteArray job = informe(i);
        for (const char *texto :
            { "Pax ", "Total Abonos", "Mesas Abiertas", "Tips", "Caja del Dia", "Donativos" })
            EXPECT_FALSE(job.contains(texto)) << texto << '\n' << job.toStdString();
    }
}

// On the page both reports draw the cash of the day as its text lines at the margin and the
// donations between short rules.
TEST_P(BloquesCierreTest, BloquesCierreThePageCashAndDonations)
{
    DatosDpto d;
    d.departamento = 1;
    d.formas = { { 1, 0, QStringLiteral("Efectivo") } };
    TotalesCierre t;
    IniciaTotalesCierre(t, d);
    DatosInforme base;
    base.departamento = 1;
    base.nombreDpto = QStringLiteral("Restaurante");
    base.fecha = QDate(2026, 12, 18);
    base.caja = CajaDia { { { QStringLiteral("Efectivo"), test::eur("5") } }, test::eur("5") };
    base.donativos = test::eur("4.5");
    DatosBloquesTodosDptos bloques;
    bloques.dpto = base;
    for (const Informe i : { Informe::TodosDptos, Informe::Camarero }) {
        SCOPED_TRACE(int(i));
        DatosInforme datos = base;
        if (i == Informe::TodosDptos)
            datos.todosDptos = &bloques;
        else
            camposCamarero(datos, t, d);
        printing::RegistroPagina r;
        ASSERT_TRUE(dibujaInforme(r, PeticionCierre(), datos, t, d).ok());
        QStringList l;
        for (const auto &x : r.textos())
            l << QStringLiteral("%1:%2").arg(x.x).arg(x.texto);
        const QString regla
            = QString(12, u' ') + QString(15, QChar(0x2500)) + u' ' + QString(15, QChar(0x2500));
        auto fila = [](const char *etiqueta, const char *importe) {
            return QStringLiteral("0:") + QString::fromLatin1(filaCaja(etiqueta, importe));
        };
        const QStringList esperado = { "0:Caja del Dia", fila("Forma Pago", "Importe"),
            "0:" + regla, fila("Efectivo", "5,00"), "0:" + regla, fila("Total:", "5,00"),
            "0:Total Donativos:4,50" };
        ASSERT_GE(l.size(), esperado.size());
        EXPECT_EQ(l.mid(l.size() - esperado.size()), esperado) << l.join(u'\n').toStdString();
    }
}

} // namespace bloques_cierre_tests
