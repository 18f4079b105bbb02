// The divide key of the sales screen on the demo site: the bill of a table split into equal
// parts, each charged in the real charging window as a table of its own, then the divided table
// closed; and the refusals that leave the table as it was.
#include "charging/frmCob2.h"
#include "closing/AmbitoCierre.h"
#include "closing/TotalesCierre.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "sales/dialogs/frmDiv.h"
#include "sales/fKUZ.h"
#include "sales/transfer/frmTrLin.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/GrabadoraDivision.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace division_ventas_tests {

using kuz::test::t;

class DivisionCuentaVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        Param.lEnviaCocinaAlCobrar = 0;
        Param.lKuz2Pantallas = 0;
        Param.lVisorPantalla = QStringLiteral("0");
        Param.PreFactura = QStringLiteral("0");
        Param.lActivadoSociedad = QStringLiteral("0");
        lEsAlbaran = false;
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmDiv") {
                auto &f = static_cast<sales::frmDiv &>(d);
                if (enDivision) {
                    enDivision(f);
                } else {
                    f.bCuenta->press();
                    f.cCódigo->setText(partes);
                    parteMostrada = f.lTotal2->caption();
                    f.bAceptar->press();
                }
                if (f.result() != QDialog::Accepted)
                    d.reject();
                return;
            }
            if (d.objectName() == u"frmCob2") {
                auto &w = static_cast<charging::frmCob2 &>(d);
                pasos << QStringLiteral("frmCob2 ") + v->cMesa->caption();
                if (enCobro) {
                    enCobro(w);
                    return;
                }
                w.desglose.filas[0].codigo = QStringLiteral("1");
                w.desglose.filas[0].importe = w.desglose.total;
                w.bAceptar->press();
                if (trasCobro)
                    trasCobro(pasos.size());
                return;
            }
            // The ticket's footer file is not on this site: the charge goes on without it.
            if (const QString texto = test::textoDialogo(d); !texto.contains(u"pie.txt"))
                pasos << texto;
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
        v->btnNoImpresion->setValue(true); // no printer on this site
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('12', '121', '122', "
            "'123');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, NoAplicaDto) VALUES "
            "(1, '12', 1, 1, 101, 1, 29.70, 'Abierta', 0, 0, 0, 0, 0), "
            "(1, '12', 2, 1, 102, 1, 0.10, 'Abierta', 0, 0, 0, 0, 0), "
            "(1, '12', 3, 1, 103, 1, 0.20, 'Abierta', 0, 0, 0, 0, 0);"));
    }
    void TearDown() override
    {
        if (guardados) {
            Param = *guardados;
            RawPrinter::shared().configure({});
            printing::ReiniciaPerfilImpresora();
            printing::ReiniciaImpresionPagina();
        }
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        lEsAlbaran = false;
        DbTest::TearDown();
    }

    void divide()
    {
        test::enMesaVentas(*v, QStringLiteral("12"), 1);
        cMonedaDpto = QStringLiteral("EUR");
        pasos.clear();
        v->bDivide->press();
    }
    QStringList filasDe(const QString &q)
    {
        QStringList out;
        auto r = db().query(q);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i)
                c << (f.fieldName(i).compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0
                        ? Importe::fromVariant(f.value(i), Importe()).valueOr(Importe()).toString()
                        : f.value(i).toString().trimmed());
            out << c.join(u'|');
        }
        return out;
    }
    QStringList mesaDoce()
    {
        return filasDe(QStringLiteral("SELECT Secuencia, Importe, Edo FROM TiraAbierta WHERE "
                                      "Departamento = 1 AND Mesa = '12' ORDER BY Secuencia"));
    }

    // Every printer spools into a folder of the test's own, the split print's switches off; the
    // terminal's parameters and printers come back at TearDown.
    QString colaImpresion()
    {
        EXPECT_TRUE(cola.isValid());
        guardados = Param;
        test::cuentasEnCarpeta(cola.path());
        test::sinInterruptoresDivision();
        return cola.path();
    }

    // "Imprimir" with 3 in the parts box of the real dialog, the printer's sheet up: nothing is
    // told, and every line of table 12 gets the one number the print gives.
    int imprimeTresPartes()
    {
        const int numero
            = db().scalar(
                      QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
                  ->toInt();
        v->btnNoImpresion->setValue(false);
        enDivision = [](sales::frmDiv &f) {
            f.bCuenta->press();
            f.cCódigo->setText(QStringLiteral("3"));
            f.bImprimir->press();
            f.bCancelar->press();
        };
        divide();
        EXPECT_TRUE(pasos.isEmpty()) << t(pasos);
        EXPECT_EQ(filasDe(QStringLiteral("SELECT N_Tiquet, Edo FROM TiraAbierta WHERE "
                                         "Departamento = 1 AND Mesa = '12' ORDER BY Secuencia")),
            QStringList(3, QStringLiteral("%1|Pendiente").arg(numero)));
        return numero;
    }

    sales::fKUZ *v = nullptr;
    QTemporaryDir cola;
    std::optional<TerminalParams> guardados;
    QString partes = QStringLiteral("3");
    QString parteMostrada;
    std::function<void(sales::frmDiv &)> enDivision;
    std::function<void(qsizetype)> trasCobro; // after the n-th part's charge
    std::function<void(charging::frmCob2 &)> enCobro; // in place of Aceptar on a part's charge
    QStringList pasos;
};

TEST_P(DivisionCuentaVentas, SplitInThreeChargesEachPartAndClosesTheTable)
{
    divide();
    EXPECT_EQ(parteMostrada, QStringLiteral("10,00"));
    EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
    // The parts were charged as tables of their own; the sales screen is back on the table.
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe, Edo FROM Tira WHERE Mesa LIKE "
                                     "'12_' ORDER BY Mesa")),
        (QStringList { "121|10,00|Cobrado", "122|10,00|Cobrado", "123|10,00|Cobrado" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Importe, Edo, Imp0 FROM Tira WHERE Mesa "
                                     "= '12' ORDER BY Secuencia"))
                  .size(),
        4);
    EXPECT_EQ(filasDe(QStringLiteral("SELECT SUM(Importe) AS Importe FROM Tira WHERE Mesa = '12'")),
        QStringList { "0,00" });
    EXPECT_EQ(filasDe(QStringLiteral("SELECT DISTINCT Edo FROM Tira WHERE Mesa = '12'")),
        QStringList { "Cobrado" });
    EXPECT_TRUE(mesaDoce().isEmpty());
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT ID FROM Escote")).isEmpty());
    // The divided table is closed: the screen holds no table, and keeps the waiter.
    EXPECT_EQ(v->cMesa->caption(), QString());
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("2"));
    EXPECT_FALSE(lCuentaDividida);
}

// The parts' charges charged, cancelled with "Cancelar" or closed by the window manager (Alt+F4):
// the divided table is closed all the same, and the screen then shows no table, no covers, an
// empty grid and a total of nothing, not the divided table over an empty grid.
TEST_P(DivisionCuentaVentas, AfterTheSplitTheScreenHoldsNoTable)
{
    const std::pair<const char *, std::function<void(charging::frmCob2 &)>> casos[] = {
        { "Aceptar", {} },
        { "Cancelar",
            [](charging::frmCob2 &w) {
                w.show();
                QTest::mouseClick(w.bCancelar, Qt::LeftButton);
            } },
        { "Alt+F4", [](charging::frmCob2 &w) { w.close(); } },
    };
    for (const auto &[nombre, cobro] : casos) {
        SCOPED_TRACE(nombre);
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa LIKE '12%';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, NoAplicaDto) VALUES "
            "(1, '12', 1, 1, 1, 101, 1, 29.70, 'Abierta', 0, 0, 0, 0, 0), "
            "(1, '12', 2, 1, 1, 102, 1, 0.10, 'Abierta', 0, 0, 0, 0, 0), "
            "(1, '12', 3, 1, 1, 103, 1, 0.20, 'Abierta', 0, 0, 0, 0, 0);"));
        enCobro = cobro;
        divide();
        EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
        EXPECT_TRUE(mesaDoce().isEmpty());
        EXPECT_EQ(
            t(QStringList { v->cMesa->caption(), v->cComensales->caption(), v->lTotal->text() }
                    .join(u'/')),
            "//0,00");
        EXPECT_TRUE(v->Data1->isEmpty() || !v->dxDBGrid1->isVisible());
        if (enCobro) {
            // The parts left unpaid are open on their own tables.
            EXPECT_EQ(filasDe(QStringLiteral("SELECT DISTINCT Mesa FROM TiraAbierta WHERE "
                                             "Departamento = 1 AND Mesa LIKE '12_' ORDER BY Mesa")),
                (QStringList { "121", "122", "123" }));
        }
    }
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-division-cancelada")));
    EXPECT_TRUE(test::guardaEnPantalla(
        *v, QStringLiteral("fKUZ-division-cancelada-1920"), QSize(1920, 1080)));
}

// With tables held, the split writes its parts' tables free and the divided table held by this
// terminal: each part is then opened and charged by it in turn, none refused, and no table is left
// held.
TEST_P(DivisionCuentaVentas, SplitWithTablesHeldChargesEveryPart)
{
    Param.lBloqueoMesasAbiertas = 1;
    divide();
    EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Edo FROM Tira WHERE Mesa LIKE '12_' ORDER BY "
                                     "Mesa")),
        (QStringList { "121|Cobrado", "122|Cobrado", "123|Cobrado" }));
    EXPECT_TRUE(mesaDoce().isEmpty());
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT Mesa FROM TiraAbierta WHERE Bloqueada <> 0 AND "
                                       "Mesa LIKE '12%'"))
                    .isEmpty());
}

// A table of 30,00 with 10 % off (the charging window charges 27,00, not the 30,00 the sales
// screen shows) is split in three: the dialog shows the charge and its part, and the parts,
// each charged in the real charging window, pay 9,00 each.
TEST_P(DivisionCuentaVentas, ADiscountedTableIsSharedAsTheChargingWindowChargesIt)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Dto = 10 WHERE Departamento = 1 AND Mesa = '12'"));
    QString totalMostrado;
    enDivision = [&](sales::frmDiv &f) {
        f.bCuenta->press();
        f.cCódigo->setText(partes);
        totalMostrado = f.lTotal->caption();
        parteMostrada = f.lTotal2->caption();
        f.bAceptar->press();
    };
    divide();
    EXPECT_EQ(totalMostrado, QStringLiteral("27,00"));
    EXPECT_EQ(parteMostrada, QStringLiteral("9,00"));
    EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe, Dto FROM Tira WHERE Mesa LIKE '12_' "
                                     "ORDER BY Mesa")),
        (QStringList { "121|9,00|0", "122|9,00|0", "123|9,00|0" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT SUM(Importe) AS Importe FROM Tira WHERE Mesa = '12'")),
        QStringList { "0,00" });
}

// A count that is not a whole number of at least 1, or no split article: a notice, the dialog
// stays open and nothing is written.
TEST_P(DivisionCuentaVentas, RefusalsWriteNothing)
{
    const struct
    {
        const char *partes;
        const char *sql;
        const char *aviso;
    } casos[] = {
        { "0", "",
            "División de Cuenta: El número de cuentas debe ser un número entero mayor que "
            "cero" },
        { "2,5", "",
            "División de Cuenta: El número de cuentas debe ser un número entero mayor "
            "que cero" },
        { "3", "UPDATE Configuracion SET ArticuloEscote = 0;",
            "Error de configuración: Debes configurar antes el Articulo para la división" },
    };
    for (const auto &c : casos) {
        if (*c.sql)
            sql(QString::fromUtf8(c.sql));
        partes = QString::fromUtf8(c.partes);
        const QStringList antes = mesaDoce();
        divide();
        EXPECT_EQ(pasos, QStringList { QString::fromUtf8(c.aviso) }) << c.partes;
        EXPECT_EQ(mesaDoce(), antes) << c.partes;
        EXPECT_TRUE(filasDe(QStringLiteral("SELECT ID FROM Escote")).isEmpty()) << c.partes;
        EXPECT_TRUE(filasDe(QStringLiteral("SELECT ID FROM Tira WHERE Mesa LIKE '12%'")).isEmpty());
    }
}

// The divided table's close fails (its copy for the bills is gone): nothing of the table changes,
// a notice says why and the error log has its row.
TEST_P(DivisionCuentaVentas, AFailedCloseLeavesTheTableOpenWithANotice)
{
    auto errores = [this] {
        return filasDe(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")).value(0);
    };
    const QString antes = errores();
    trasCobro = [this](qsizetype cobros) {
        if (cobros == 3)
            sql(QStringLiteral("ALTER TABLE Escote RENAME TO EscoteFuera;"));
    };
    divide();
    sql(QStringLiteral("ALTER TABLE EscoteFuera RENAME TO Escote;"));
    ASSERT_EQ(pasos.size(), 4) << t(pasos);
    EXPECT_TRUE(pasos[3].startsWith(
        QStringLiteral("División de Cuenta: No se ha podido cerrar la mesa 12: ")))
        << pasos[3].toStdString();
    EXPECT_EQ(mesaDoce(),
        (QStringList {
            "1|29,70|Abierta", "2|0,10|Abierta", "3|0,20|Abierta", "4|-30,00|Abierta" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT COUNT(*) FROM Escote")), QStringList { "3" });
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT ID FROM Tira WHERE Mesa = '12'")).isEmpty());
    EXPECT_EQ(errores().toInt(), antes.toInt() + 1);
}

TEST_P(DivisionCuentaVentas, Screenshot)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "one picture is enough";
    bool guardada = false;
    enDivision = [&](sales::frmDiv &f) {
        f.bCuenta->press();
        f.cCódigo->setText(partes);
        parteMostrada = f.lTotal2->caption();
        guardada = test::guardaEnPantalla(f, QStringLiteral("frmDiv"))
            && test::guardaEnPantalla(f, QStringLiteral("frmDiv-1920"), QSize(1920, 1080));
    };
    divide();
    EXPECT_TRUE(guardada);
    EXPECT_EQ(parteMostrada, QStringLiteral("10,00"));
    EXPECT_EQ(mesaDoce().size(), 3);
}

// The print key, before any split: the parts' tickets through the layouts that the switches and
// the printer's page length choose, as often as the count asks and each with the part shown; a
// count outside 1 to 255, or none, prints nothing. Nothing is written either way.
TEST_P(DivisionCuentaVentas, PrintKeyPrintsEachPartAsTheCountAsks)
{
    const QDir carpeta(colaImpresion());
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0 WHERE IdDepartamento = 1;"));
    const struct
    {
        const char *partes;
        const char *soloPago; // lImprimeSolopago
        int lineas; // the printer's page length: 0 a roll
        QStringList llamadas;
    } casos[] = {
        { "3", "0", 0, QStringList(3, QStringLiteral("ImprimeDivision|1|0|12|2|1|10,00")) },
        // The part shown divides by 2.5; the tickets count the whole parts.
        { "2,5", "0", 0, QStringList(2, QStringLiteral("ImprimeDivision|1|0|12|2|1|12,00")) },
        { "4", "1", 60, QStringList(4, QStringLiteral("ImprimeTicketSoloPago|1|0|12|2|0")) },
        { "0", "0", 0, {} },
        { "256", "0", 0, {} },
        { "", "0", 0, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.partes);
        Param.lImprimeSolopago = QString::fromLatin1(c.soloPago);
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = %1 WHERE IdCodigoImpresora = 1")
                .arg(c.lineas));
        test::GrabadoraDivisionInstalada grabadora;
        enDivision = [&c](sales::frmDiv &f) {
            f.bCuenta->press();
            f.cCódigo->setText(QString::fromLatin1(c.partes));
            f.bImprimir->press();
            f.bCancelar->press();
        };
        const QStringList antes = mesaDoce();
        divide();
        EXPECT_EQ(grabadora.llamadas, c.llamadas);
        EXPECT_TRUE(pasos.isEmpty()) << t(pasos);
        EXPECT_EQ(mesaDoce(), antes);
        EXPECT_TRUE(filasDe(QStringLiteral("SELECT ID FROM Escote")).isEmpty());
        EXPECT_TRUE(
            test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).isEmpty());
    }
}

// "Imprimir" with 3 in the parts box of the real dialog, on a roll: three receipts of the table
// on the ticket printer, one number on all three and on every line of the table, each with its
// part; nothing is told.
TEST_P(DivisionCuentaVentas, DivisionPrintKeyPrintsThreeReceiptsUnderOneNumber)
{
    const QDir carpeta(colaImpresion());
    Param.lImprimeSolopago = QStringLiteral("0");
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1"));
    const int numero = imprimeTresPartes();
    const auto jobs = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(jobs.size(), 3);
    for (const QByteArray &job : jobs) {
        EXPECT_TRUE(
            job.contains("Tiquet    : " + QByteArray::number(numero).rightJustified(9, ' ')))
            << job.toStdString();
        EXPECT_TRUE(job.contains("Particion Factura")) << job.toStdString();
        EXPECT_TRUE(job.contains("  10,00   10,00")) << job.toStdString();
    }
}

// The same key with the department on a page printer with a page length: one PDF of the
// table with the part on its "Particion Factura" line, one number on every line, and no
// "Opción no disponible".
TEST_P(DivisionCuentaVentas, DivisionPrintKeyOnAPagePrinterPrintsOnePdfWithThePart)
{
    const QDir carpeta(colaImpresion());
    Param.lImprimeSolopago = QStringLiteral("0");
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 60 WHERE IdCodigoImpresora = 1 AND "
                       "Impresora = 'Impresora Tickets'"));
    const int numero = imprimeTresPartes();
    const QDir salida(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = salida.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const test::Salida s = test::ejecuta(pdftotext,
        { QStringLiteral("-layout"), salida.filePath(pdfs.front()), QStringLiteral("-") });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QRegularExpression parte(QStringLiteral("Particion Factura\\s+10,00\\s+10,00"));
    EXPECT_TRUE(parte.match(s.texto).hasMatch()) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Tiquet: %1").arg(numero)))
        << s.texto.toStdString();
}

// A department that prints compact bills, on a printer with pages: "Imprimir" prints the table's
// compact bill once on the ticket printer under the one number, and tells nothing ("Opción no
// disponible" before).
TEST_P(DivisionCuentaVentas, DivisionPrintKeyPrintsTheCompactBillOfACompactDepartment)
{
    const QDir carpeta(colaImpresion());
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0, Comprimido = 1 "
                       "WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 60 WHERE IdCodigoImpresora = 1"));
    Param.lTicketComp = QStringLiteral("1");
    const int numero = imprimeTresPartes();
    const auto jobs = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(jobs.size(), 1);
    const QByteArray &job = jobs.front();
    EXPECT_TRUE(job.contains("Ticket:" + QByteArray::number(numero).rightJustified(8, ' ')))
        << job.toStdString();
    // The whole table once, its base and tax adding up to its total.
    EXPECT_TRUE(job.contains("Base Imp. :                27,27")) << job.toStdString();
    EXPECT_TRUE(job.contains("I.V.A.10% :                 2,73")) << job.toStdString();
    EXPECT_TRUE(job.contains("30,00")) << job.toStdString();
}

// "Apunte": the grid's current line (the table's last) shared in three; nothing is charged.
TEST_P(DivisionCuentaVentas, LineModeSharesTheCurrentLine)
{
    enDivision = [](sales::frmDiv &f) {
        f.bLínea->press();
        EXPECT_TRUE(f.bCuenta->isHidden());
        f.txtPartes->setText(QStringLiteral("3"));
        f.Command2->press();
    };
    divide();
    EXPECT_TRUE(pasos.isEmpty()) << t(pasos);
    auto r = db().query(QStringLiteral("SELECT Secuencia, Unidades FROM TiraAbierta WHERE "
                                       "Departamento = 1 AND Mesa = '12' ORDER BY Secuencia"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    QStringList unidades;
    for (const QSqlRecord &f : *r)
        unidades << QStringLiteral("%1|%2").arg(f.value(0).toInt()).arg(f.value(1).toDouble());
    EXPECT_EQ(unidades, (QStringList { "1|1", "2|1", "3|0.33", "4|0.33", "5|0.34" }));
}

// The shares of a line are written in the table's held step: with tables held, every line of
// the table is this terminal's afterwards; once terminal A (a second connection) holds the table,
// the share is refused once and nothing is written.
TEST_P(DivisionCuentaVentas, LineModeSharesAreHeldOrRefused)
{
    // Terminal "A" runs: its holds count.
    terminalEnMarcha(QStringLiteral("A"));
    Param.lBloqueoMesasAbiertas = 1;
    for (const bool otro : { false, true }) {
        SCOPED_TRACE(otro ? "A holds the table" : "nobody else holds it");
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '12' AND Secuencia > 3;"
                           "UPDATE TiraAbierta SET Unidades = 1, Bloqueada = 0, BloqueadaPor = "
                           "NULL WHERE Mesa = '12';"));
        auto terminalA = secondConnection();
        enDivision = [&](sales::frmDiv &f) {
            f.bLínea->press();
            f.txtPartes->setText(QStringLiteral("3"));
            if (otro) {
                ASSERT_TRUE(terminalA
                                ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, "
                                                      "BloqueadaPor = 'A' WHERE Mesa = '12'"))
                                .ok());
            }
            f.Command2->press();
        };
        divide();
        auto r = terminalA->query(QStringLiteral(
            "SELECT Secuencia, Unidades, Bloqueada, BloqueadaPor FROM TiraAbierta WHERE "
            "Departamento = 1 AND Mesa = '12' ORDER BY Secuencia"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        QStringList lineas;
        for (const QSqlRecord &f : *r)
            lineas << QStringLiteral("%1|%2|%3|%4")
                          .arg(f.value(0).toInt())
                          .arg(f.value(1).toDouble())
                          .arg(f.value(2).toInt())
                          .arg(f.value(3).toString());
        if (otro) {
            EXPECT_EQ(lineas, (QStringList { "1|1|1|A", "2|1|1|A", "3|1|1|A" }));
            EXPECT_EQ(
                pasos, QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
        } else {
            EXPECT_EQ(lineas,
                (QStringList { "1|1|1|1", "2|1|1|1", "3|0.33|1|1", "4|0.33|1|1", "5|0.34|1|1" }));
            EXPECT_TRUE(pasos.isEmpty()) << t(pasos);
        }
    }
}

// The lines of a receipt as read on paper: size codes and the layouts' NUL left out, blanks
// run together.
QStringList lineasLeidas(QByteArray job)
{
    static const QRegularExpression tamano(QStringLiteral("\x1b!."));
    QStringList out;
    for (const QByteArray &l : job.replace('\0', "").split('\n'))
        out << QString::fromLatin1(l).remove(tamano).simplified();
    return out;
}

// Table 12 of 29,99 less 10 % (charged 26,99), billed by the bill key (its pending cash slot
// stored), printed in 3 from the split dialog: each receipt is its own part, 9,00, 9,00 and
// 8,99 (the parts the split then charges), which already carries its share of the 3,00
// discount: no discount line takes it off again, and none shows the table's payment.
TEST_P(DivisionCuentaVentas, EachSplitReceiptPrintsItsOwnPartAndNoPaymentOfTheTable)
{
    const QDir carpeta(colaImpresion());
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1; "
                       "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'; "
                       "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, "
                       "NoAplicaDto) VALUES (1, '12', 1, 1, 101, 1, 29.99, 'Abierta', 0, 0, 10, "
                       "0, 0)"));
    v->btnNoImpresion->setValue(false);
    test::enMesaVentas(*v, QStringLiteral("12"), 1);
    cMonedaDpto = QStringLiteral("EUR");
    v->bImprimir->press();
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Edo, Fp0, CAST(ROUND(Imp0 * 100) AS INTEGER) FROM "
                                     "TiraAbierta WHERE Mesa = '12'")),
        QStringList { "Pendiente|1|2726" });
    const QDir cola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const qsizetype cuenta = test::trabajosEnCola(cola.path()).size();

    enDivision = [](sales::frmDiv &f) {
        f.bCuenta->press();
        f.cCódigo->setText(QStringLiteral("3"));
        f.bImprimir->press();
        f.bAceptar->press();
    };
    divide();
    // The receipts, then the parts' paid tickets.
    const auto jobs = test::trabajosEnCola(cola.path()).mid(cuenta, 3);
    ASSERT_EQ(jobs.size(), 3);
    const char *partes[] = { "9,00", "9,00", "8,99" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList l = lineasLeidas(jobs[i]);
        const QString parte = QString::fromLatin1(partes[i]);
        EXPECT_TRUE(l.contains(QStringLiteral("1 Particion Factura %1 %1").arg(parte)))
            << jobs[i].toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Total Euros I.V.A.10 Inc: ") + parte))
            << jobs[i].toStdString();
        static const QRegularExpression importe(QStringLiteral("^Descuento : -"));
        EXPECT_TRUE(l.filter(importe).isEmpty()) << jobs[i].toStdString();
        EXPECT_FALSE(jobs[i].contains("Forma de Pago")) << jobs[i].toStdString();
    }
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe FROM Tira WHERE Mesa LIKE '12_' "
                                     "ORDER BY Mesa")),
        (QStringList { "121|9,00", "122|9,00", "123|8,99" }));
}

// With the department's compact bill on, table 12 of 11,77 printed in 3 from the split dialog on
// a roll: one receipt per part, 3,93, 3,92 and 3,92, as without it, and no bill of the whole
// table.
TEST_P(DivisionCuentaVentas, TheCompactBillsPrintKeyPrintsOneReceiptPerPart)
{
    const QDir carpeta(colaImpresion());
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0, Comprimido = 1 WHERE "
                       "IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1; "
                       "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'; "
                       "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, "
                       "NoAplicaDto) VALUES (1, '12', 1, 1, 101, 1, 11.77, 'Abierta', 0, 0, 0, "
                       "0, 0)"));
    Param.lTicketComp = QStringLiteral("1");
    v->btnNoImpresion->setValue(false);
    const QDir cola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const qsizetype antes = test::trabajosEnCola(cola.path()).size();
    enDivision = [](sales::frmDiv &f) {
        f.bCuenta->press();
        f.cCódigo->setText(QStringLiteral("3"));
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmDiv-comprimido")));
        EXPECT_TRUE(
            test::guardaEnPantalla(f, QStringLiteral("frmDiv-comprimido-1920"), QSize(1920, 1080)));
        QTest::mouseClick(f.bImprimir, Qt::LeftButton);
    };
    divide();
    const auto jobs = test::trabajosEnCola(cola.path()).mid(antes);
    ASSERT_EQ(jobs.size(), 3);
    const char *partes[] = { "3,93", "3,92", "3,92" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList l = lineasLeidas(jobs[i]);
        const QString parte = QString::fromLatin1(partes[i]);
        EXPECT_TRUE(l.contains(QStringLiteral("1 Particion Factura %1 %1").arg(parte)))
            << jobs[i].toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Total Euros I.V.A.10 Inc: ") + parte))
            << jobs[i].toStdString();
    }
}

// Table 12 of 29,99 with a club discount of 2,50, and with 10 % as well, printed in 3 from the
// split dialog: each receipt totals its part, which already carries its share of the table's
// whole discount as charged: no discount line takes it off again (no "Descuento : -0,92" under
// a total of 9,08), never the table's club discount, and base + VAT is its part.
TEST_P(DivisionCuentaVentas, EachSplitReceiptTakesNoDiscountOffItsPartAgain)
{
    const struct
    {
        const char *dto;
        const char *partes[3];
        const char *bases[3];
    } casos[] = {
        { "0", { "9,08", "9,08", "9,08" }, { "8,25", "8,25", "8,25" } },
        // The charge takes the percentage and then the club's amount off a table with both:
        // 27,26 net less 2,73 less 2,50 is 22,03, 24,23 with VAT.
        { "10", { "8,08", "8,08", "8,07" }, { "7,35", "7,35", "7,34" } },
    };
    const QDir carpeta(colaImpresion());
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 0 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1"));
    const QDir cola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    v->btnNoImpresion->setValue(false);
    cMonedaDpto = QStringLiteral("EUR");
    enDivision = [](sales::frmDiv &f) {
        f.bCuenta->press();
        f.cCódigo->setText(QStringLiteral("3"));
        f.bImprimir->press();
        f.bAceptar->press();
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dto);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa LIKE '12%'; "
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, "
                           "NoAplicaDto) VALUES (1, '12', 1, 1, 101, 1, 29.99, 'Abierta', 0, 0, "
                           "%1, 2.5, 0)")
                .arg(QString::fromLatin1(c.dto)));
        const qsizetype cuenta = test::trabajosEnCola(cola.path()).size();
        divide();
        const auto jobs = test::trabajosEnCola(cola.path()).mid(cuenta, 3);
        ASSERT_EQ(jobs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            const QStringList l = lineasLeidas(jobs[i]);
            const QString parte = QString::fromLatin1(c.partes[i]);
            const QString base = QString::fromLatin1(c.bases[i]);
            EXPECT_TRUE(l.contains(QStringLiteral("1 Particion Factura %1 %1").arg(parte)))
                << jobs[i].toStdString();
            // No amount taken off; the percentage's rate line is no amount.
            static const QRegularExpression importe(QStringLiteral("^Descuento : -"));
            EXPECT_TRUE(l.filter(importe).isEmpty()) << jobs[i].toStdString();
            EXPECT_FALSE(jobs[i].contains("Dto. Club")) << jobs[i].toStdString();
            EXPECT_TRUE(l.contains(QStringLiteral("Base Imp. : ") + base)) << jobs[i].toStdString();
            EXPECT_TRUE(l.contains(QStringLiteral("Total Euros I.V.A.10 Inc: ") + parte))
                << jobs[i].toStdString();
        }
        EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe FROM Tira WHERE Mesa LIKE '12_' "
                                         "AND Departamento = 1 ORDER BY Mesa")),
            (QStringList { QStringLiteral("121|") + c.partes[0],
                QStringLiteral("122|") + c.partes[1], QStringLiteral("123|") + c.partes[2] }));
        sql(QStringLiteral("DELETE FROM Tira WHERE Departamento = 1 AND Mesa LIKE '12%'"));
    }
}

// The divided table of 29,99 less 10 % closes at 0 whichever way a report values its lines: as
// booked (the closings) or less each line's discount (the registers, the fiscal records); its
// netting line carries the lines' discount.
TEST_P(DivisionCuentaVentas, TheDividedTableIsZeroInEveryReport)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Dto = 10 WHERE Departamento = 1 AND Mesa = '12'; "
                       "UPDATE TiraAbierta SET Importe = 29.69 WHERE Departamento = 1 AND Mesa = "
                       "'12' AND Secuencia = 1"));
    divide();
    EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe FROM Tira WHERE Mesa LIKE '12_' "
                                     "ORDER BY Mesa")),
        (QStringList { "121|9,00", "122|9,00", "123|8,99" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Secuencia, Importe, Dto FROM Tira WHERE Mesa = '12' "
                                     "AND Secuencia = 4")),
        QStringList { "4|-29,99|10" });
    EXPECT_EQ(filasDe(QStringLiteral(
                  "SELECT SUM(Unidades * Importe) AS Importe, "
                  "SUM(Unidades * Importe * (1 - COALESCE(Dto, 0) / 100.0)) AS Importe "
                  "FROM Tira WHERE Mesa = '12'")),
        QStringList { "0,00|0,00" });
}

// The divided table of 29,99 with a club discount of 2,50 on its lines: its netting line carries
// the club discount too, so that the discount listing, which reads the lines of the documents
// with a discount, finds the divided document at 0 (not 29,99); the parts share the charge, the
// club discount taken off.
TEST_P(DivisionCuentaVentas, TheDividedTableWithAClubDiscountIsZeroInTheDiscountListing)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 2.5 WHERE Departamento = 1 AND Mesa = "
                       "'12'"));
    divide();
    EXPECT_EQ(pasos, (QStringList { "frmCob2 121", "frmCob2 122", "frmCob2 123" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, Importe FROM Tira WHERE Mesa LIKE '12_' "
                                     "ORDER BY Mesa")),
        (QStringList { "121|9,09", "122|9,08", "123|9,08" }));
    // The day's lines as the Z moves them into the history the listings read, on a day of
    // their own.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, N_Tiquet, Albaran, FechaHotel, "
                       "Unidades, Importe, Dto, DtoClub, DtoPersonal) SELECT Departamento, Mesa, "
                       "N_Tiquet, Albaran, '2099-01-01', Unidades, Importe, Dto, DtoClub, "
                       "DtoPersonal FROM Tira WHERE Departamento = 1"));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT Mesa, SUM(Unidades * Importe) AS Importe FROM "
                                     "Base_Dtos WHERE FechaHotel = '2099-01-01' GROUP BY Mesa")),
        QStringList { "12|0,00" });
    EXPECT_EQ(filasDe(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12' AND "
                                     "ROUND(COALESCE(DtoClub, 0), 2) <> 2.5")),
        QStringList { "0" });
}

// A morning of three parties seated 8: table 22 (1 cover) split in 3, each part charged; table
// 30 (2 covers) sends one of its lines to the free table 31, both charged; table 40 (5 covers)
// charged. The X's "Pax" counts each party once: 8, not the 13 of parts and moved lines
// counted again.
TEST_P(DivisionCuentaVentas, TheMorningsCoversCountEachPartyOnce)
{
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta; DELETE FROM Tira;"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, Edo, N_Tiquet, Albaran, Dto, DtoClub, NoAplicaDto, Camarero) VALUES "
        "(1, '22', 1, 1, 1, 101, 1, 10.00, 'Abierta', 0, 0, 0, 0, 0, 2), "
        "(1, '30', 1, 2, 1, 101, 1, 5.00, 'Abierta', 0, 0, 0, 0, 0, 2), "
        "(1, '30', 2, 2, 1, 102, 1, 4.00, 'Abierta', 0, 0, 0, 0, 0, 2), "
        "(1, '40', 1, 5, 1, 103, 1, 20.00, 'Abierta', 0, 0, 0, 0, 0, 2);"));
    Modal::script([this](QDialog &d) {
        if (auto *div = qobject_cast<sales::frmDiv *>(&d)) {
            div->bCuenta->press();
            div->cCódigo->setText(QStringLiteral("3"));
            div->bAceptar->press();
        } else if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
            pasos << QStringLiteral("frmCob2 ") + v->cMesa->caption();
            cobro->desglose.filas[0].codigo = QStringLiteral("1");
            cobro->desglose.filas[0].importe = cobro->desglose.total;
            cobro->bAceptar->press();
        } else if (auto *traspaso = qobject_cast<sales::frmTrLin *>(&d)) {
            traspaso->cMesa2->setText(QStringLiteral("31"));
            traspaso->bAceptar->press();
        } else if (auto *pregunta = qobject_cast<dialogs::frmMsgBox *>(&d)) {
            pregunta->bAceptar->press();
        } else if (const QString texto = test::textoDialogo(d); !texto.contains(u"pie.txt")) {
            pasos << texto;
        }
        if (d.isVisible())
            d.reject();
    });
    // The sales screen on a table as a waiter picks it: its covers as its lines hold them.
    const auto enMesa = [this](const char *mesa) {
        test::enMesaVentas(*v, QString::fromLatin1(mesa), 1);
        v->cTurno->setCaption(QStringLiteral("Mañana"));
        v->cComensales->setCaption(
            db().scalar(QStringLiteral("SELECT MAX(Comensales) FROM TiraAbierta WHERE "
                                       "Departamento = 1 AND Mesa = ?"),
                    { QString::fromLatin1(mesa) })
                ->toString());
    };
    cMonedaDpto = QStringLiteral("EUR");
    enMesa("22");
    v->bDivide->press();
    enMesa("30");
    ASSERT_TRUE(v->Data1->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("Secuencia")).toInt() == 2; }));
    v->bTraspasoL->press();
    for (const char *mesa : { "30", "31", "40" }) {
        enMesa(mesa);
        v->cobraMesa();
    }
    EXPECT_EQ(pasos,
        (QStringList { "frmCob2 221", "frmCob2 222", "frmCob2 223", "frmCob2 30", "frmCob2 31",
            "frmCob2 40" }));
    EXPECT_EQ(filasDe(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), QStringList { "0" });

    std::optional<closing::TotalesCierre> x;
    closing::RecorridoCierre r = closing::recorridoCierre();
    r.datos = [this](int d) { return closing::leeDatosDpto(db(), d); };
    r.fin = [&x](const closing::DatosDpto &, const closing::TotalesCierre &t, const auto &) {
        x = t;
        return Status();
    };
    closing::FiltroCierre filtro;
    filtro.departamento = 1;
    auto lineas = closing::seleccionaLineas(db(), filtro, false, false);
    ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
    ASSERT_TRUE(closing::recorreLineas(*lineas, r).ok());
    ASSERT_TRUE(x);
    EXPECT_EQ(x->comensales[0], 8);
    EXPECT_EQ(x->comensales[3], 8);
}

KUZ_INSTANTIATE_DB_TEST(DivisionCuentaVentas);

} // namespace division_ventas_tests
