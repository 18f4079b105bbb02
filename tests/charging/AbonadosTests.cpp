// The subscriber card at the close: the menu scheme, the price scheme, and terminals crediting
// one subscriber at the same time.
#include "charging/Abonados.h"

#include "charging/DesgloseDocumento.h"
#include "charging/GanchoCajon.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/frmCob2.h"
#include "dialogs/Avisos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/ProcesoHijo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::data;
using kuz::test::t;
using platform::Clock;

namespace {

// Passed to each child process so that it runs the Entrada test alone out of the same test binary.
const QString kFiltroHijo = QStringLiteral("--gtest_filter=AbonadoRaceHijo.Entrada");

// Called by the fixture and by each child process, so that both sides of the race close under the
// same settings: price scheme on, menu scheme off. Tests that need the menu scheme switch it
// afterwards.
void parametrosCierre()
{
    test::parametrosCobroEfectivo();
    Param.lTarjetaAbonadoxMenu = 0;
    Param.lTarjetaAbonadoxPrecio = 1;
}

// Table `mesa` of department 1 paid in cash, with subscriber card `tarjeta`.
data::EntradaCierre entradaCobro(Db &db, const QString &mesa, int tarjeta)
{
    data::EntradaCierre e = test::entradaEfectivo(db, 1, mesa);
    // The card travels in the hook that supplies the ticket's values, so the close itself decides
    // when the subscriber is credited.
    e.ganchos.valoresTiquet = GanchoAbonado(tarjeta, Importe(), {}, {});
    return e;
}

// A child terminal: closes its table for subscriber 555, or registers card 777 on its own.
TEST(AbonadoRaceHijo, Entrada)
{
    // The role comes from the environment. In an ordinary run of the binary it is empty, and the
    // test passes without touching a database.
    const QByteArray papel = qgetenv("KUZ_ABONADO");
    if (papel.isEmpty())
        return;
    parametrosCierre();
    // The clock set by the parent does not reach another process, so the child sets the same date
    // again. Expiry dates depend on it.
    Clock::set(QDateTime(QDate(2026, 11, 30), QTime(13, 0)));
    // The child works on the database the parent prepared; it creates nothing of its own.
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    if (papel == "cierre") {
        const auto r = CierraMesa(ConexionBD(),
            entradaCobro(ConexionBD(), qEnvironmentVariable("KUZ_ABONADO_MESA"), 555));
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    } else {
        // Here no close surrounds the credit, so the child opens and commits the transaction
        // itself. In the other branch CierraMesa is called without one.
        platform::Transaction tx(ConexionBD());
        ASSERT_TRUE(tx.active());
        CierreAbonado c;
        // Amounts are scaled integers: 10 times kEscala is 10,00. Card 777 has no offer, so this
        // total credits 0,00 and still leaves a movement.
        c.total = Importe::fromUnits(10 * Importe::kEscala);
        c.ticket = qEnvironmentVariableIntValue("KUZ_ABONADO_TICKET");
        c.departamento = 1;
        c.esquemaPrecio = true;
        const auto r = AplicaDtoAbonado(ConexionBD(), 777, c);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(tx.commit().ok());
    }
    ConexionBD().close();
}

// Department 1 (tickets from 100) with cash; product 1 a subscriber menu, 2 a drink. Subscriber
// 555 has the 4 % offer.
class AbonadosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before any SQL is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Saved before parametrosCierre changes the global settings; TearDown puts this copy back.
        guardados = Param;
        parametrosCierre();
        Clock::set(QDateTime(QDate(2026, 11, 30), QTime(13, 0)));
        // Subscriber 555 is linked to two offers, with offer 7 (9 %) inserted before offer 2 (4
        // %). The tests count on the 4 % one: 37,90 must give 1,52, where 9 % would give 3,41. The
        // department's 100 is the first ticket number the closes take.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (1, 'Restaurante', 10, 1, 100, 30);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, MenuAbonado) VALUES "
            "(1, 1, 'Menú del día', 0, 0, 0, 0, 0, 0, 1), (1, 2, 'Caña', 1, 0, 0, 0, 0, 0, 0);"
            "INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje, DESCRIPCION) VALUES "
            "(2, 4, 'Cuatro'), (7, 9, 'Nueve');"
            "INSERT INTO Abonados (IdAbonado, MenusTotal, TotalAcumulado) VALUES (555, 0, 0);"
            "INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES (7, 555), "
            "(2, 555);"));
    }
    // The clock, Param, the discount flag and the close state outlive a test, so they are put back
    // here or the next test in the process would start with them changed.
    void TearDown() override
    {
        Clock::reset();
        Param = guardados;
        lDtoAbonadoAplicado = false;
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }
    // Adds an open line of category 1 to a table. Secuencia is the highest of the whole
    // TiraAbierta plus one, not of the table, so sorting by it gives the order of insertion. The
    // amount is text with a decimal comma, such as "9,50".
    void linea(const QString &mesa, int codigo, double unidades, const char *importe)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                           "Albaran, Edo) VALUES (1, ?, (SELECT COALESCE(MAX(Secuencia), 0) + 1 "
                           "FROM TiraAbierta), 1, ?, ?, ?, 0, 0, 0, 0, 0, 'Abierta')"),
            { mesa, codigo, unidades,
                Importe::fromText(QString::fromLatin1(importe)).valueOr({}).toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Gives "MenusTotal/TotalAcumulado", for example "9/42,00", or "-" when the subscriber has no
    // row. A missing row is a valid answer that tests compare against; only a failed query counts
    // as a failure.
    QString abonado(int id)
    {
        auto r = db().first(
            QStringLiteral("SELECT MenusTotal, TotalAcumulado FROM Abonados WHERE IdAbonado = ?"),
            { id });
        EXPECT_TRUE(r.ok());
        if (!r.ok() || !r->has_value())
            return QStringLiteral("-");
        return QStringLiteral("%1/%2")
            .arg((*r)->value(0).toInt())
            .arg(Importe::fromVariant((*r)->value(1)).valueOr({}).toString());
    }
    // "PUNTOS/TICKET/IMPORTE/FECHA_CADUCIDAD" per movement of the subscriber.
    QStringList movimientos(int id)
    {
        QStringList out;
        // Sorting by ticket makes the list independent of which terminal committed first; ID
        // settles the order of movements that share a ticket. A movement without expiry date ends
        // in a bare slash, as in "2/0/0,00/".
        auto r = db().query(QStringLiteral("SELECT PUNTOS, TICKET, IMPORTE_OPERACION, "
                                           "FECHA_CADUCIDAD FROM DetalleCargosAbonados WHERE "
                                           "FK_IDABONADO = ? ORDER BY TICKET, ID"),
            { id });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const auto &f : *r)
                out << QStringLiteral("%1/%2/%3/%4")
                           .arg(f.value(0).toInt())
                           .arg(f.value(1).toInt())
                           .arg(Importe::fromVariant(f.value(2)).valueOr({}).toString())
                           .arg(Db::toDate(f.value(3)).toString(Qt::ISODate));
        return out;
    }
    CierreAbonado menus(double unidades)
    {
        CierreAbonado c;
        // Three drinks and `unidades` menus. The drinks are there to show that only products
        // marked MenuAbonado count: menus(2) must add 2, not 5.
        c.lineas = { { 1, 2, 3 }, { 1, 1, unidades } };
        c.departamento = 1;
        c.mesa = QStringLiteral("5");
        c.esquemaMenus = true;
        // Counts the notices instead of showing them, so a test can tell that the free menu was
        // announced exactly once.
        c.avisoMenuGratis = [this] { ++avisos; };
        return c;
    }

    TerminalParams guardados;
    int avisos = 0;
};

TEST_P(AbonadosTest, CardZeroReadsAndWritesNothing)
{
    // Set beforehand to prove that the call clears the flag even when there is no card to credit.
    lDtoAbonadoAplicado = true;
    const auto r = AplicaDtoAbonado(db(), 0, menus(2));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->isZero());
    EXPECT_FALSE(lDtoAbonadoAplicado);
    EXPECT_EQ(t(abonado(0)), "-");
}

TEST_P(AbonadosTest, TheMenuSchemeCountsMenusAndGivesTheTenth)
{
    // Starts short of the tenth menu: 7 + 2 = 9 gives no free menu, and the total goes from 40 to
    // 42,00 because this scheme adds menus, not money, to it. The movement holds the 2 points with
    // ticket 0 and no expiry.
    sql(QStringLiteral("UPDATE Abonados SET MenusTotal = 7, TotalAcumulado = 40;"));
    ASSERT_TRUE(AplicaDtoAbonado(db(), 555, menus(2)).ok());
    EXPECT_EQ(t(abonado(555)), "9/42,00");
    EXPECT_EQ(t(movimientos(555).join(u' ')), "2/0/0,00/");
    EXPECT_EQ(avisos, 0);

    // 9 + 2: the free menu, one unit off the table's first menu line, no movement.
    linea(QStringLiteral("5"), 1, 2, "9,50");
    // A second menu line shows where the free unit is taken from: units 2 and 1 become 1 and 1, so
    // only the first line changes.
    linea(QStringLiteral("5"), 1, 1, "9,50");
    ASSERT_TRUE(AplicaDtoAbonado(db(), 555, menus(2)).ok());
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(lDtoAbonadoAplicado);
    // 9 + 2 = 11 passes ten and the counter returns to 0; the menu beyond the tenth is not carried
    // over. The total still grows by both menus, from 42 to 44,00.
    EXPECT_EQ(t(abonado(555)), "0/44,00");
    EXPECT_EQ(movimientos(555).size(), 1);
    auto u = db().query(QStringLiteral("SELECT Unidades FROM TiraAbierta ORDER BY Secuencia"));
    ASSERT_TRUE(u.ok());
    EXPECT_EQ(u->at(0).value(0).toDouble(), 1.0);
    EXPECT_EQ(u->at(1).value(0).toDouble(), 1.0);

    // An unknown card is registered and its menus counted once.
    ASSERT_TRUE(AplicaDtoAbonado(db(), 901, menus(3)).ok());
    // Registration must not count the menus a second time on top of the credit, which would give
    // 6/6,00.
    EXPECT_EQ(t(abonado(901)), "3/3,00");
    EXPECT_EQ(t(movimientos(901).join(u' ')), "3/0/0,00/");
}

TEST_P(AbonadosTest, ThePriceSchemeCreditsTheOffersPercentage)
{
    CierreAbonado c;
    c.total = Importe::fromText(QStringLiteral("37,90")).valueOr({});
    c.ticket = 1532;
    c.departamento = 1;
    c.esquemaPrecio = true;
    const auto r = AplicaDtoAbonado(db(), 555, c);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // 4 % of 37,90 is 1,516, rounded to 1,52.
    EXPECT_EQ(t(r->toString()), "1,52");
    // The expiry date follows from the 30 November 2026 set in SetUp; changing that date changes
    // this string and the one in the close test.
    EXPECT_EQ(t(movimientos(555).join(u' ')), "0/1532/1,52/2027-02-28");
    EXPECT_EQ(t(abonado(555)), "0/1,52");
    // A total of 0 credits nothing and gives the balance; a new card has none.
    c.total = Importe();
    EXPECT_EQ(t(AplicaDtoAbonado(db(), 555, c)->toString()), "1,52");
    EXPECT_EQ(t(AplicaDtoAbonado(db(), 902, c)->toString()), "0,00");
    // Still the single movement of the first credit: asking for the balance with a total of 0
    // leaves no trace.
    EXPECT_EQ(movimientos(555).size(), 1);
    // Both schemes on: the menu scheme.
    c.esquemaMenus = true;
    // Under the price scheme 10,00 would credit 0,40, so a result of zero shows that the menu
    // scheme was the one applied.
    c.total = Importe::fromUnits(10 * Importe::kEscala);
    EXPECT_TRUE(AplicaDtoAbonado(db(), 555, c)->isZero());
}

// The close credits with the ticket's final number, and the credit reaches the closed lines.
TEST_P(AbonadosTest, TheCloseCreditsUnderItsFinalNumber)
{
    linea(QStringLiteral("5"), 2, 1, "37,90");
    const auto r = CierraMesa(db(), entradaCobro(db(), QStringLiteral("5"), 555));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    // The hook is built before the close has a number. Finding 100 in the movement, the value
    // seeded in Departamentos, shows that the credit was made with the number the close assigned.
    EXPECT_EQ(t(movimientos(555).join(u' ')), "0/100/1,52/2027-02-28");
    auto v = db().scalar(QStringLiteral("SELECT ImporteAbononadoPromocion FROM Tira"));
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(t(Importe::fromVariant(*v).valueOr({}).toString()), "1,52");
}

// The charging window's card at the close: the free menu's notice shows after the commit, once,
// never while the close holds the department's numbering.
TEST_P(AbonadosTest, TheFreeMenuNoticeWaitsForTheCommit)
{
    Param.lTarjetaAbonado = QStringLiteral("1");
    Param.lTarjetaAbonadoxMenu = 1;
    Param.lTarjetaAbonadoxPrecio = 0;
    // 8 + 2 lands exactly on ten, which is enough for the free menu: the counter ends at 0 and the
    // total at 2,00.
    sql(QStringLiteral("UPDATE Abonados SET MenusTotal = 8;"));
    linea(QStringLiteral("5"), 1, 2, "9,50");
    QStringList avisos;
    // Stands in for the user: each dialog is written down and dismissed. The cast to frmAviso
    // relies on the object name checked just before; another dialog is recorded by its name, so an
    // unexpected one shows up in the comparison.
    platform::Modal::script([&](QDialog &d) {
        avisos << d.windowTitle() + QStringLiteral(": ")
                + (d.objectName() == u"frmAviso"
                        ? static_cast<dialogs::frmAviso &>(d).cMsg->caption()
                        : d.objectName());
        d.reject();
    });
    frmCob2 cobro;
    cobro.desglose.tarjetaAbonado = QStringLiteral("555");
    data::EntradaCierre e = test::entradaEfectivo(db(), 1, QStringLiteral("5"));
    cobro.ponGanchosCobro(e.ganchos);
    const auto r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    // The close has already committed here, and the notice is still pending: the hook only leaves
    // it noted for muestraAvisosTrasCierre.
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    EXPECT_EQ(t(abonado(555)), "0/2,00");
    cobro.muestraAvisosTrasCierre();
    // The second call must show nothing, since the first one uses up the pending notice.
    cobro.muestraAvisosTrasCierre();
    EXPECT_EQ(t(avisos.join(u'|')), "Descuento Abonados: ¡Tiene un Menú gratis!");
    // The handler writes to the local list, so it is removed before that list goes out of scope.
    platform::Modal::script({});
}

// Eight terminals close a ticket each for one subscriber, and eight register one new card: the
// sums add up, one movement per ticket, one row per subscriber.
TEST_P(AbonadosTest, RaceOfTerminalsCreditingOneSubscriber)
{
    QTemporaryDir dir;
    constexpr int kTerminales = 8;
    // One table per terminal keeps the lines apart, so the children compete only for the
    // department's numbering and for the subscriber.
    for (int i = 1; i <= kTerminales; ++i)
        linea(QStringLiteral("M%1").arg(i), 2, 1, "10,00");
    // All sixteen children are created before the first one is waited for; waiting inside the loop
    // would run them one after another and there would be no race.
    std::vector<std::unique_ptr<test::ProcesoHijo>> hijos;
    for (int i = 1; i <= kTerminales; ++i)
        for (const char *papel : { "cierre", "alta" }) {
            // Separate processes stand for terminals because the connection and Param are globals,
            // shared by everything within one process.
            test::VariablesHijo v = test::variablesConexion(database().settings());
            v.emplaceBack(QByteArray("KUZ_ABONADO"), QByteArray(papel));
            v.emplaceBack(QByteArray("KUZ_ABONADO_MESA"), QStringLiteral("M%1").arg(i).toUtf8());
            v.emplaceBack(QByteArray("KUZ_ABONADO_TICKET"), QByteArray::number(i));
            hijos.push_back(std::make_unique<test::ProcesoHijo>(
                QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") }, v,
                dir.filePath(QStringLiteral("%1%2").arg(QLatin1String(papel)).arg(i))));
        }
    // A child whose assertions fail exits with a code other than 0, so its failure is reported
    // here too.
    for (auto &h : hijos)
        EXPECT_EQ(h->espera(), 0);
    EXPECT_EQ(t(abonado(555)), "0/3,20"); // 8 x 0,40
    EXPECT_EQ(t(abonado(777)), "0/0,00");
    const QStringList m = movimientos(555);
    EXPECT_EQ(m.size(), kTerminales);
    QStringList tickets;
    for (const QString &x : m)
        tickets << x.section(u'/', 1, 1);
    EXPECT_EQ(t(tickets.join(u' ')), "100 101 102 103 104 105 106 107");
    EXPECT_EQ(movimientos(777).size(), kTerminales); // no offer: 0,00 each
    // Eight terminals found card 777 unregistered or just being registered; whichever came first,
    // a single row may remain.
    auto filas = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Abonados WHERE IdAbonado = 777"));
    ASSERT_TRUE(filas.ok());
    EXPECT_EQ(filas->toInt(), 1);
}

TEST_P(AbonadosTest, ThePromotionalArticleIsChargedToTheTable)
{
    linea(QStringLiteral("5"), 2, 1, "3,00");
    const QVariant id = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta")).valueOr({});
    // The configuration names article 9 of category 1, which does not exist as a product yet. The
    // first call must therefore succeed with false, give the notice and charge nothing.
    sql(QStringLiteral("UPDATE Abonados SET TotalAcumulado = 12;"
                       "INSERT INTO Configuracion (FamiliaPromo, ArticuloPromo) VALUES (1, 9);"));
    QStringList avisos;
    const auto aviso = [&](const QString &a) { avisos << a; };
    auto r = InsertaArticuloPromo(
        db(), Importe::fromUnits(5 * Importe::kEscala), 555, id.toLongLong(), aviso);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_FALSE(*r);
    EXPECT_EQ(t(avisos.join(u'|')), "Debes configurar antes el Articulo para la promoción");
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
                       "(1, 9, 'Promoción', 3);"));
    // The same call once the product exists. The table is not passed: it comes from the line whose
    // ID is given.
    r = InsertaArticuloPromo(
        db(), Importe::fromUnits(5 * Importe::kEscala), 555, id.toLongLong(), aviso);
    ASSERT_TRUE(r.ok() && *r) << r.error().toStdString();
    auto f = db().first(QStringLiteral("SELECT Secuencia, Codigo, Unidades, TipoCargo, lImpreso, "
                                       "Mesa FROM TiraAbierta WHERE Codigo = 9"));
    ASSERT_TRUE(f.ok() && f->has_value());
    // In order: sequence 2, right after the existing line; article 9; one unit negative; charge
    // type B; already marked as printed; table 5.
    EXPECT_EQ(t(QStringLiteral("%1/%2/%3/%4/%5/%6")
                      .arg((*f)->value(0).toInt())
                      .arg((*f)->value(1).toInt())
                      .arg((*f)->value(2).toDouble())
                      .arg((*f)->value(3).toString())
                      .arg((*f)->value(4).toInt())
                      .arg((*f)->value(5).toString())),
        "2/9/-1/B/1/5");
    // The accumulated total goes from 12 to 0,00: it is cleared whole, not lowered by the 5,00 of
    // the call.
    EXPECT_EQ(t(abonado(555)), "0/0,00");
}

// TEST_P bodies run only through an instantiation. AbonoAnuladoTest needs its own further down, as
// this one does not cover derived fixtures.
KUZ_INSTANTIATE_DB_TEST(AbonadosTest);

// Subscriber 555 credited 10 %, on a site where documents are cancelled with a hotel link that
// takes every posting and layouts that print nothing.
class AbonoAnuladoTest : public AbonadosTest
{
protected:
    void SetUp() override
    {
        AbonadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Raises the offer that the base SetUp has just inserted, so that 20,00 credits a round
        // 2,00.
        sql(QStringLiteral("UPDATE TiposOfertas SET Oferta_Porcentaje = 10 WHERE IDOFERTA = 2"));
        for (QString *s : { &Param.lQuensa, &Param.lTicketComp, &Param.lImpresoraMicros,
                 &Param.lFormatoImpHestrava, &Param.lCompruebaCargosFront })
            *s = QStringLiteral("0");
        Param.lActivadoConexionVeriFactu = Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lCreaFicheroLog = 0;
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
        for (Maqueta m : { Maqueta::TicketFinal, Maqueta::TicketCerrado })
            InstalaMaqueta(m, [](const LlamadaMaqueta &) { return platform::Status(); });
        // Records the title of any window that opens and dismisses it, so an unexpected dialog
        // ends up in a failed check instead of blocking the run.
        platform::Modal::script([this](QDialog &d) {
            cajas << d.windowTitle();
            d.reject();
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must go before the fixture does. The
        // layouts and the hotel link are also shared by the process, so they are restored before
        // the base undoes its own part.
        platform::Modal::script({});
        ReiniciaMaquetas();
        hotel::ReiniciaEnlaceHotel();
        AbonadosTest::TearDown();
    }

    // 20,00 charged on table 5 for subscriber 555; the ticket's number.
    int cobra()
    {
        linea(QStringLiteral("5"), 2, 1, "20,00");
        const auto r = CierraMesa(db(), entradaCobro(db(), QStringLiteral("5"), 555));
        EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        return r.estado.nTiquetActual;
    }
    // The subscriber's balance: the credits unspent and unexpired.
    std::string saldo()
    {
        // Unlike TotalAcumulado, this leaves out spent movements. It can be negative, because
        // taking back a spent credit leaves a negative movement that counts by itself. A credit is
        // still valid on its expiry day, and no movements at all give 0.
        auto v = db().scalar(
            QStringLiteral("SELECT COALESCE(SUM(IMPORTE_OPERACION), 0) FROM "
                           "DetalleCargosAbonados WHERE FK_IDABONADO = 555 AND UTILIZADA = 0 AND "
                           "FECHA_CADUCIDAD >= ?"),
            { Clock::today() });
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        return t(Importe::fromVariant(v.valueOr({})).valueOr({}).toString());
    }
    PeticionAnulacion peticion(int n)
    {
        PeticionAnulacion p;
        p.clave = { 1, QString(), n, 0 };
        p.motivo = QStringLiteral("Error");
        p.camarero = 3;
        p.dptoTerminal = 1;
        // Loads the ticket into the panel, so it must already be closed. The 20,00 has to match
        // what cobra() charges.
        EXPECT_TRUE(
            CargaDocumento(db(), p.clave, Importe::fromUnits(20 * Importe::kEscala), p.panel).ok());
        return p;
    }
    static std::string gastado(int n)
    {
        // The 2,00 is fixed because cobra() always charges 20,00 at 10 %; only the ticket number
        // varies.
        return t(QStringLiteral("El abono de 2,00 € que dio el tiquet %1 al abonado 555 ya se "
                                "había utilizado: se descuenta de su saldo.")
                     .arg(n));
    }

    QStringList cajas;
};

// What a ticket credited goes with its cancellation: 20,00 at 10 % credits 2,00; cancelled by
// the browser's cancel, by the cancellation without fiscal steps or by the modification that
// replaces it, and the same sale charged again, the subscriber holds 2,00, never 4,00. A credit
// already spent is told and taken off the next one.
TEST_P(AbonoAnuladoTest, ACancelledTicketTakesBackItsCredit)
{
    enum class Via { Anulacion, SinFiscal, Modificacion };
    struct Caso
    {
        const char *nombre;
        Via via;
        bool gastado; // the credit was spent before the cancellation
        const char *saldo; // the subscriber's balance after the second charge
    };
    // Unspent: 2,00 is taken back and the new charge gives 2,00. Spent: the first credit no longer
    // counts, the cancellation leaves -2,00 and the new charge adds 2,00, so the balance is 0,00.
    const Caso casos[] = {
        { "cancelled", Via::Anulacion, false, "2,00" },
        { "cancelled without fiscal steps", Via::SinFiscal, false, "2,00" },
        { "replaced by a modification", Via::Modificacion, false, "2,00" },
        { "cancelled, the credit spent", Via::Anulacion, true, "0,00" },
        { "replaced, the credit spent", Via::Modificacion, true, "0,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts without credits, so the balances do not add up from one to the next.
        // The ticket numbers do go on, which is why the expected message is built from n.
        sql(QStringLiteral("DELETE FROM DetalleCargosAbonados; UPDATE Abonados SET "
                           "TotalAcumulado = 0"));
        const int n = cobra();
        ASSERT_EQ(saldo(), "2,00");
        if (c.gastado)
            sql(QStringLiteral("UPDATE DetalleCargosAbonados SET UTILIZADA = 1"));

        PeticionAnulacion p = peticion(n);
        data::AvisoCobro aviso;
        if (c.via == Via::Modificacion) {
            // Set before the request is handed to PasosFiscales and ModificaSinFiscal, so that
            // both receive it as coming from an edit.
            p.desdeEdicion = true;
            FiscalModificacion fiscal;
            const ResultadoModificacion r = ModificaSinFiscal(db(), p, PasosFiscales(p, fiscal));
            ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
            aviso = r.aviso;
        } else {
            const ResultadoAnulacion r
                = c.via == Via::Anulacion ? AnulaDocumento(db(), p) : AnulaSinFiscal(db(), p);
            ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
            aviso = r.aviso;
        }
        // An unspent credit is taken back silently; only a spent one produces a message.
        EXPECT_EQ(t(aviso.mensaje), c.gastado ? gastado(n) : "");
        if (c.gastado) {
            EXPECT_EQ(aviso.titulo, kTituloAbonoAnulado);
        }

        cobra();
        EXPECT_EQ(saldo(), c.saldo);
        // The total ends at 2,00 in every case, 2 - 2 + 2, because it does not depend on whether
        // the credit was spent.
        EXPECT_EQ(t(abonado(555)), "0/2,00");
    }
    // The cancellations report through the returned notice and open no window themselves.
    EXPECT_TRUE(cajas.isEmpty()) << t(cajas.join(u'|'));
}

// Another terminal's charge spends the credit and holds it, uncommitted, while the cancellation
// starts on this one: the cancellation waits for it, finds the credit spent, says so and takes it
// off the next credits; the credit is never both spent and taken back.
TEST_P(AbonoAnuladoTest, ACreditSpentByAnotherTerminalMeanwhileIsToldAndTakenFromTheNext)
{
    const int n = cobra();
    // Loaded while the credit is still unspent, so the cancellation can only learn that it was
    // spent by reading it again later.
    const PeticionAnulacion p = peticion(n);
    // -1 means the other terminal has not got there yet, 0 that it failed or found nothing, and
    // above 0 the movements it marked as spent.
    std::atomic<int> marcadas = -1;
    // A terminal of its own, which waits on no lock of this one's.
    std::thread gasta([&] {
        Db segunda;
        if (!database().open(segunda).ok()) {
            // Without this store the main thread would wait forever; with 0 it goes on, and the
            // check on marcadas fails instead.
            marcadas = 0;
            return;
        }
        platform::Transaction tx(segunda);
        auto r = segunda.exec(QStringLiteral("UPDATE DetalleCargosAbonados SET UTILIZADA = 1 "
                                             "WHERE UTILIZADA = 0"));
        // Published after the update and before the commit, so the main thread starts the
        // cancellation while the change is still uncommitted.
        marcadas = r.ok() ? *r : 0;
        // Keeps the transaction open long enough for the cancellation to run into it.
        QThread::msleep(300);
        EXPECT_TRUE(tx.commit().ok());
    });
    while (marcadas < 0)
        QThread::msleep(5);
    const ResultadoAnulacion r = AnulaSinFiscal(db(), p);
    // Joined before any ASSERT: one that returned with the thread still joinable would end the
    // whole process through std::terminate.
    gasta.join();
    EXPECT_EQ(marcadas, 1);
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(t(r.aviso.mensaje), gastado(n));
    // The spent 2,00 is left out and only the cancellation's -2,00 counts, to be made up by the
    // next credit. The accumulated total is simply 2 - 2 = 0.
    EXPECT_EQ(saldo(), "-2,00");
    EXPECT_EQ(t(abonado(555)), "0/0,00");
}

KUZ_INSTANTIATE_DB_TEST(AbonoAnuladoTest);

} // namespace
