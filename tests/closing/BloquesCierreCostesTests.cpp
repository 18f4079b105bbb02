// The closing blocks of the all-department and waiter reports on the demo site: the breakfasts,
// the staff cost of the department's stays, the service summary beside the month, and the staff
// cost that each Z's production row carries.
#include "closing/BloquesTodosDptos.h"
#include "closing/CierreCamarero.h"
#include "closing/FechaNegocio.h"
#include "closing/InformePagina.h"
#include "closing/ProcesoZ.h"
#include "closing/SitioCierre.h"
#include "platform/core/Paths.h"
#include "platform/files/DbfAppender.h"
#include "printing/page/RegistroPagina.h"
#include "support/CreaDbf.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;

namespace bloques_cierre_costes_tests {

class BloquesCierreCostesTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        m_param = Param;
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        Param.lControlPresencia = Param.lDetallaInfoCostesCierre = Param.lImprimeResumenBeneficio
            = Param.lDesayunos = QStringLiteral("1");
        Param.lCierreXAcumuladoTodosDptos = Param.lCierreZAcumuladoTodosDptos = 1;
        fecha = fechaNegocio(ReglaFecha::Informe, 1);
        // Every staff member costs 10,00 an hour; Jorge works in the restaurant too.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM ControlPresencia; DELETE FROM "
                           "TotalProducciones; DELETE FROM Desayunos; UPDATE Personal SET "
                           "CostePersonal = 10.00; UPDATE Personal SET IdCodDpto = 1 WHERE "
                           "IdCodPersonal = 3"));
    }
    void TearDown() override
    {
        SitioCierre::TearDown();
        Param = m_param;
    }

    void estancia(int dpto, int camarero, const char *entrada, const char *salida)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, "
                                          "FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno) "
                                          "VALUES (?, ?, ?, ?, ?, 'Mañana')"),
            { dpto, camarero, fecha, QString::fromLatin1(entrada), QString::fromLatin1(salida) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    void linea(int dpto, int tiquet, int camarero, const char *importe, int unidades = 1)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                          "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                          "Fp0, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) "
                                          "VALUES (?, ?, 1, 1, 1, ?, ?, 1, 1, 'Mañana', ?, "
                                          "'13:05:00', 1, '1', ?)"),
            { dpto, tiquet, unidades, QString::fromLatin1(importe).toDouble(), QDate(2026, 12, 18),
                camarero });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    PeticionCierre peticionDe(bool z, bool camarero)
    {
        PeticionCierre p = peticion(z, !camarero);
        p.porCamarero = camarero;
        Param.lCierrexCamarero = camarero ? QStringLiteral("1") : QStringLiteral("0");
        return p;
    }
    // Each report's lines on the receipt printer, in print order.
    QList<QStringList> informes()
    {
        QList<QStringList> l;
        for (const QByteArray &t :
            test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets")))
            l << test::lineasJob(t);
        QDir(carpeta.path() + QStringLiteral("/Impresora Tickets")).removeRecursively();
        return l;
    }
    // "department:staff cost:profit is production less both costs" of every production row.
    QStringList producciones()
    {
        QStringList l;
        auto r = db().query(QStringLiteral("SELECT Departamento, CostePersonal, BeneficioEuros - "
                                           "(Produccion - CosteMateriaPrima - CostePersonal) "
                                           "FROM TotalProducciones ORDER BY Departamento, "
                                           "CostePersonal DESC"));
        EXPECT_TRUE(r.ok());
        if (r.ok())
            for (const QSqlRecord &f : *r)
                l << QStringLiteral("%1:%2:%3")
                         .arg(f.value(0).toInt())
                         .arg(f.value(1).toDouble(), 0, 'f', 2)
                         .arg(std::abs(f.value(2).toDouble()) < 0.005 ? "ok" : "mal");
        return l;
    }

    QDate fecha;
    TerminalParams m_param;
};
KUZ_INSTANTIATE_DB_TEST(BloquesCierreCostesTest);

// A waiter's Z row carries that waiter's own stays; an all-department Z's row of the report's
// department carries the department's, the others none; a Z that fails after its production
// step leaves no row.
TEST_P(BloquesCierreCostesTest, BloquesCierreEachZRowCarriesItsOwnStaffCost)
{
    struct Caso
    {
        const char *nombre;
        bool camarero;
        std::function<void()> datos;
        std::optional<PasoZ> falla;
        QStringList filas;
    };
    const auto restaurante = [this] {
        estancia(1, 2, "08:00:00", "16:30:00");
        estancia(1, 3, "22:00:00", "02:00:00");
        linea(1, 10, 2, "2.00");
        linea(1, 11, 3, "3.00");
    };
    const auto dosDptos = [this] {
        estancia(1, 2, "08:00:00", "16:30:00");
        estancia(2, 4, "08:00:00", "22:00:00");
        sql(QStringLiteral("UPDATE Personal SET IdCodDpto = 2 WHERE IdCodPersonal = 4"));
        linea(1, 10, 2, "2.00");
        linea(2, 11, 4, "3.00");
    };
    const Caso casos[] = {
        { "by waiter", true, restaurante, std::nullopt,
            { QStringLiteral("1:85.00:ok"), QStringLiteral("1:40.00:ok") } },
        { "all departments", false, dosDptos, std::nullopt,
            { QStringLiteral("1:0.00:ok"), QStringLiteral("2:140.00:ok") } },
        { "all departments, failing after the production row", false, dosDptos,
            PasoZ::Exportaciones, {} },
        { "by waiter, failing after the production row", true, restaurante, PasoZ::Limpieza, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM ControlPresencia; DELETE FROM "
                           "TotalProducciones; UPDATE Departamentos SET ContadorZ = 0"));
        c.datos();
        entorno.ganchoZ = [&](PasoZ paso) {
            return c.falla && paso == *c.falla ? platform::Status::failure(QStringLiteral("no"))
                                               : platform::Status();
        };
        ejecutaCierre(db(), peticionDe(true, c.camarero), entorno);
        EXPECT_EQ(producciones(), c.filas);
        informes();
    }
    entorno.ganchoZ = nullptr;
}

// The staff block lists every staff member, the department's stays priced by the minute (past
// midnight too), the breakfasts of today and the month beside the day; the waiter's report
// names with ": " first and prints the department's figures in each waiter's report. An X's
// month is the stored one; a Z's adds its own row, stored only with the move.
TEST_P(BloquesCierreCostesTest, BloquesCierreTheClosingBlocksOfBothReports)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeControlSala = 1 WHERE IdDepartamento = 1; "
                       "INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, CargosServidos, "
                       "Extras) VALUES ('2026-12-18', 1, 'Mañana', '101', 30, 4), "
                       "('2026-12-18', 1, 'Mañana', '102', 10, 1), ('2026-12-17', 1, 'Mañana', "
                       "'101', 7, 7)"));
    estancia(1, 2, "08:00:00", "16:30:00");
    estancia(1, 3, "22:00:00", "02:00:00");
    estancia(2, 4, "08:00:00", "22:00:00");
    const QDate primero(fecha.year(), fecha.month(), 1);
    auto r = db().exec(QStringLiteral("INSERT INTO TotalProducciones (Departamento, Fecha, "
                                      "Produccion, Invitaciones, CosteMateriaPrima, "
                                      "CostePersonal, BeneficioEuros, BeneficioPorcentage) "
                                      "VALUES (1, ?, 100, 0, 20, 10, 70, 70), (1, ?, 999, 0, 0, "
                                      "0, 999, 100)"),
        { primero, primero.addMonths(-1) });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();

    struct Caso
    {
        const char *nombre;
        bool camarero;
        bool z;
        QString maria, jorge;
        QStringList mes; // the month column of "Total Producción Día: " in each report
    };
    const Caso casos[] = {
        { "all departments, X", false, false, QStringLiteral("María López: "),
            QStringLiteral("Jorge Martín: "), { QStringLiteral("100 EUR") } },
        { "by waiter, X", true, false, QStringLiteral(": María López"),
            QStringLiteral(": Jorge Martín"),
            { QStringLiteral("100 EUR"), QStringLiteral("100 EUR") } },
        // María's row is stored with her Z before Jorge's report reads the month.
        { "by waiter, Z", true, true, QStringLiteral(": María López"),
            QStringLiteral(": Jorge Martín"),
            { QStringLiteral("102 EUR"), QStringLiteral("105 EUR") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        linea(1, 10, 2, "2.00");
        linea(1, 11, 3, "3.00");
        ejecutaCierre(db(), peticionDe(c.z, c.camarero), entorno);
        const QList<QStringList> l = informes();
        ASSERT_EQ(l.size(), c.mes.size());
        for (int i = 0; i < l.size(); ++i) {
            const QStringList &x = l[i];
            // The receipt printer's code page has no euro sign.
            const QStringList enOrden = {
                QStringLiteral("* Serv. Servidos: 35  * Serv. NO Contratados: 5"),
                QStringLiteral(" ****** Costes Camareros ******"),
                c.maria,
                QStringLiteral("------ 08:00:00 > 16:30:00 : Total: 85,00 EUR"),
                QStringLiteral("Total: 85,00 EUR"),
                QString(31, u'*'),
                c.jorge,
                QStringLiteral("------ 22:00:00 > 02:00:00 : Total: 40,00 EUR"),
                QStringLiteral("Total: 40,00 EUR"),
                QStringLiteral("Total Costes Personal: 125,00 EUR"),
                QStringLiteral("125 euros"),
            };
            qsizetype desde = 0;
            for (const QString &t : enOrden) {
                // The summary's lines are centred in 40 columns.
                qsizetype en = desde;
                while (en < x.size() && x[en].trimmed() != t.trimmed())
                    ++en;
                if (en == x.size())
                    en = -1;
                EXPECT_GE(en, 0) << "report " << i << " lacks " << t.toStdString() << " after line "
                                 << desde << ":\n"
                                 << x.join(u'\n').toStdString();
                if (en >= 0)
                    desde = en + 1;
            }
            // Lucía's stay is the bar's.
            EXPECT_FALSE(x.join(u'\n').contains(QStringLiteral("22:00:00 : Total: 140,00")));
            const auto mes = std::find_if(x.begin(), x.end(), [](const QString &s) {
                return s.startsWith(QStringLiteral("Total Producción Día"));
            });
            ASSERT_NE(mes, x.end());
            EXPECT_EQ(mes->mid(30).trimmed(), c.mes[i]);
            for (const QString &s : x)
                if (s.startsWith(QStringLiteral("Coste Materia Prima : "))
                    || s.startsWith(QStringLiteral("Total Beneficio Dia : "))) {
                    EXPECT_EQ(s.size(), 56) << s.toStdString();
                }
        }
    }
}

// The service summary and the month of a return-only day (a negative production keeps its
// profit share, the month's day shares need one above 0) and of a department that takes its
// raw material from the stock movements: the staff block's profit uses the lines' cost, the
// summary and the month's day the movements'. The Z's row keeps the figures of its moved lines,
// and so does the Z's month.
TEST_P(BloquesCierreCostesTest, BloquesCierreTheSummaryOfANegativeProductionAndOfTheStockCost)
{
    // Each unit of the product costs 1,25; María's hour costs 10,00.
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "PrecioCoste) VALUES (1, 1, 'Menú', 10, 1.25)"));
    estancia(1, 2, "08:00:00", "09:00:00");
    auto r = db().exec(
        QStringLiteral("INSERT INTO ALM_EntSal (Id_Departamento, Fecha, Coste) VALUES (1, ?, 7.5), "
                       "(1, ?, 5), (1, ?, 100), (2, ?, 100)"),
        { fecha, fecha, fecha.addDays(-1), fecha });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();

    struct Caso
    {
        const char *nombre;
        bool z, camarero, movimientos;
        const char *importe;
        int unidades;
        const char *beneficio; // the staff block's "Total Beneficio: "
        QStringList resumen; // the service summary's values
        QStringList mes; // the month block's cost and profit rows
        const char *fila; // the Z's row: production:raw material:staff:profit:share
    };
    const auto unidas = [](const QStringList &l) { return l.join(u'\n').toStdString(); };
    const Caso casos[] = {
        // The slot adds the department's 10 % VAT; the row values the lines at their price.
        { "a return, all departments, Z", true, false, false, "5.00", -1,
            "-14,25 EUR  Ratio % : -159,09",
            { "-5,5 euros", "0 euros", "-1,25 euros", "10 euros", "-14,25 euros", "259,09%" },
            { "Coste Materia Prima : -1,25 EUR    0 % -1,25 EUR 22,73 %",
                "Coste Total Personal: 10,00 EUR    0 % 10,00 EUR-181,82 ",
                "Total Beneficio Dia : -14,25 EUR259,09 % -14,25 EUR259,09 %" },
            "-5.00:-1.25:10.00:-13.75:275.00" },
        { "stock movements, all departments, X", false, false, true, "10.00", 4,
            "29,00 EUR  Ratio % : 34,09",
            { "44 euros", "0 euros", "12,5 euros", "10 euros", "21,5 euros", "48,86%" },
            { "Coste Materia Prima : 12,50 EUR 28,41 % 12,50 EUR 28,41 %",
                "Coste Total Personal: 10,00 EUR 22,73 % 10,00 EUR 22,73 %",
                "Total Beneficio Dia : 21,5 EUR 48,86 %  21,5 EUR 48,86 %" },
            nullptr },
        // The Z's month adds its row as stored: the lines' raw material.
        { "stock movements, by waiter, Z", true, true, true, "10.00", 4,
            "29,00 EUR  Ratio % : 34,09",
            { "44 euros", "0 euros", "12,5 euros", "10 euros", "21,5 euros", "48,86%" },
            { "Coste Materia Prima : 12,50 EUR 28,41 %  5,00 EUR 11,36 %",
                "Coste Total Personal: 10,00 EUR 22,73 % 10,00 EUR 22,73 %",
                "Total Beneficio Dia : 21,5 EUR 48,86 %    29 EUR 65,91 %" },
            "40.00:5.00:10.00:25.00:62.50" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM TotalProducciones; "
                           "UPDATE Departamentos SET ContadorZ = 0, ActivaCalculoMPCierre = %1")
                .arg(c.movimientos ? 1 : 0));
        // Paid through its slot, as the walk costs a document's lines.
        linea(1, 10, 2, c.importe, c.unidades);
        sql(QStringLiteral("UPDATE Tira SET Imp0 = Importe * Unidades"));
        ejecutaCierre(db(), peticionDe(c.z, c.camarero), entorno);
        const QList<QStringList> l = informes();
        ASSERT_EQ(l.size(), 1);
        const QStringList &x = l[0];
        const QString todo = x.join(u'\n');
        EXPECT_TRUE(
            x.contains(QStringLiteral("Total Beneficio: ") + QString::fromUtf8(c.beneficio)))
            << todo.toStdString();
        const auto p = std::find_if(
            x.begin(), x.end(), [](const QString &s) { return s.trimmed() == u"Producción:"; });
        ASSERT_NE(p, x.end()) << todo.toStdString();
        QStringList resumen;
        for (auto i = p + 1; i != x.end() && resumen.size() < 6; ++i)
            if (!i->trimmed().isEmpty() && !i->trimmed().endsWith(u':'))
                resumen << i->trimmed();
        EXPECT_EQ(unidas(resumen), unidas(c.resumen));
        QStringList mes;
        for (const QString &s : x)
            if (s.startsWith(QStringLiteral("Coste Materia Prima : "))
                || s.startsWith(QStringLiteral("Coste Total Personal: "))
                || s.startsWith(QStringLiteral("Total Beneficio Dia : ")))
                mes << s;
        EXPECT_EQ(unidas(mes), unidas(c.mes));
        auto f = db().query(QStringLiteral("SELECT Produccion, CosteMateriaPrima, CostePersonal, "
                                           "BeneficioEuros, BeneficioPorcentage FROM "
                                           "TotalProducciones WHERE Departamento = 1"));
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        QStringList filas;
        for (const QSqlRecord &g : *f) {
            QStringList v;
            for (int i = 0; i < 5; ++i)
                v << QString::number(g.value(i).toDouble(), 'f', 2);
            filas << v.join(u':');
        }
        EXPECT_EQ(unidas(filas), c.fila ? c.fila : "");
    }
    sql(QStringLiteral("UPDATE Departamentos SET ActivaCalculoMPCierre = 0"));
}

// The breakfasts the front office charged join the day's production of the month block; when
// its Lineas table cannot be read they count 0, the report still prints, and the failure is
// noted once in OperacionesErrores once the report's snapshot is over.
TEST_P(BloquesCierreCostesTest, BloquesCierreTheHotelsBreakfastsThatCannotBeReadCountZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Hotel/Datos")));
    const QString frontInput = cFrontInput;
    platform::Paths::setDriveRoot(u'c', dir.path());
    cFrontInput = QStringLiteral("c:\\Hotel\\Datos\\LOBPARA.DBF");
    struct Restaura
    {
        QString valor;
        ~Restaura()
        {
            cFrontInput = valor;
            platform::Paths::clearDriveRoots();
        }
    } restaura { frontInput };
    sql(QStringLiteral("DELETE FROM ConceptosDesayunos; INSERT INTO ConceptosDesayunos (Turno, "
                       "Concepto1, Concepto2, Concepto3, Concepto4, Concepto5, Concepto6, "
                       "Concepto7, Concepto8) VALUES ('Mañana', 'D1', 'D2', 'D3', 'D4', 'D5', "
                       "'D6', 'D7', 'D8'); DELETE FROM OperacionesErrores"));
    // Two breakfasts of 7,50, and one charge whose quantity was left empty.
    const QString ruta = dir.filePath(QStringLiteral("Hotel/Datos/LINEAS.DBF"));
    auto cargos = [&](bool sinCantidad) {
        QFile::remove(ruta);
        ASSERT_TRUE(test::creaDbf(ruta,
            { { QStringLiteral("CONCEPTO"), 'C', 10 }, { QStringLiteral("CANT"), 'N', 10, 2 },
                { QStringLiteral("PRECIO"), 'N', 12, 2 } }));
        auto tabla = platform::DbfAppender::open(ruta);
        ASSERT_TRUE(tabla.ok()) << tabla.error().toStdString();
        platform::RegistroDbf r;
        r.texto(QStringLiteral("CONCEPTO"), QStringLiteral("D1"));
        r.numero(QStringLiteral("CANT"), 2.0);
        r.numero(QStringLiteral("PRECIO"), 7.5);
        ASSERT_TRUE(tabla.value().append(r).ok());
        if (sinCantidad) {
            platform::RegistroDbf vacio;
            vacio.texto(QStringLiteral("CONCEPTO"), QStringLiteral("D4"));
            vacio.numero(QStringLiteral("PRECIO"), 3.0);
            ASSERT_TRUE(tabla.value().append(vacio).ok());
        }
    };

    struct Caso
    {
        const char *nombre;
        bool camarero, z, sinCantidad;
        const char *dia; // the day column of "Total Producción Día: "
        int errores;
    };
    const Caso casos[] = {
        { "all departments, read", false, false, false, "17 EUR", 0 },
        { "all departments, unreadable", false, false, true, "2 EUR", 1 },
        { "by waiter, Z, unreadable", true, true, true, "2 EUR", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM OperacionesErrores"));
        cargos(c.sinCantidad);
        linea(1, 10, 2, "2.00");
        ejecutaCierre(db(), peticionDe(c.z, c.camarero), entorno);
        const QList<QStringList> l = informes();
        ASSERT_EQ(l.size(), 1);
        const auto mes = std::find_if(l[0].begin(), l[0].end(),
            [](const QString &s) { return s.startsWith(QStringLiteral("Total Producción Día")); });
        ASSERT_NE(mes, l[0].end()) << l[0].join(u'\n').toStdString();
        EXPECT_EQ(mes->mid(22, 8).trimmed(), QString::fromLatin1(c.dia));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                        "CodigoError = 'DesayunosHotel'")),
            c.errores);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), c.z ? 0 : 1);
    }
}

// The page form of the waiter's closing blocks: the same texts at the margin, the rules as
// the page's bars, a production of 0 with a ratio of 0,00.
TEST_P(BloquesCierreCostesTest, BloquesCierreTheWaitersPageBlocks)
{
    DatosDpto d;
    d.departamento = 1;
    d.formas = { { 1, 0, QStringLiteral("Efectivo") } };
    TotalesCierre t;
    IniciaTotalesCierre(t, d);
    DatosInforme datos;
    datos.departamento = 1;
    datos.nombreDpto = QStringLiteral("Restaurante");
    datos.fecha = fecha;
    estancia(1, 2, "08:00:00", "22:00:00");
    PeticionCierre p = peticionDe(false, true);
    p.camarero = 2;
    DatosCostesCierre costes;
    costes.camarero = 2;
    ASSERT_TRUE(leeCostesCierre(db(), p, d, datos, costes).ok());
    EXPECT_EQ(costePersonalZ(costes), std::optional(test::eur("140")));
    camposCamarero(datos, t, d, &costes);
    printing::RegistroPagina r;
    ASSERT_TRUE(dibujaInforme(r, p, datos, t, d).ok());
    QStringList l;
    bool dentro = false;
    for (const auto &x : r.textos()) {
        dentro = dentro || x.texto.startsWith(QChar(0x2550));
        if (dentro)
            l << QStringLiteral("%1:%2").arg(x.x).arg(x.texto);
    }
    ASSERT_GE(l.size(), 6);
    EXPECT_EQ(l.mid(1, 5),
        QStringList({ "0: ****** Costes Camareros ******", "0:: Administrador", "0:: María López",
            "0:------ 08:00:00 > 22:00:00 : Total: 140,00 €", "0:Total: 140,00 €" }));
    EXPECT_TRUE(l.contains(QStringLiteral("0:Total Beneficio: -140,00 €    Ratio % : 0,00")))
        << l.join(u'\n').toStdString();
}

} // namespace bloques_cierre_costes_tests
