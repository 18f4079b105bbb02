// Food, drink and other on the demo site: in every report they add up to what was paid, to the
// cent; the summed report and the listings of past closings add up as the departments' own X;
// a divided table's document of 0,00 counts for no payment form.
#include "charging/DivisionCuenta.h"
#include "charging/cierre/CierreMesa.h"
#include "closing/AmbitoCierre.h"
#include "closing/CierreXZ.h"
#include "closing/DiaCierre.h"
#include "closing/ImpresionListadoCierre.h"
#include "closing/ListadoSumado.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <deque>
#include <map>
#include <random>

using namespace kuz;
using namespace kuz::closing;
using kuz::terminal::Param;
using platform::Importe;
using platform::Status;
using namespace Qt::StringLiterals;
using namespace kuz::test::dia;

namespace {

class PartesCierreTest : public test::dia::SitioDia
{
protected:
    // Table 40 (Entrecot 21,50, "*Con foie*" 3,50, two waters of 2,30, Servicio 3,60) less
    // 10 %, split in 3 as the split writes it: the table's document of 0,00 netted by the
    // split article, then each part's ticket of 9,96 paid in cash.
    void mesaDividida()
    {
        tiquet(1, 50,
            { { kPlato, 1, "21.50" }, { 0, 1, "3.50", 0, "*Con foie*" }, { kAgua, 2, "2.30" },
                { kServicio, 1, "3.60" }, { kParte, 1, "-33.20", kFamiliaParte } },
            { { 1, "0" } }, QStringLiteral("40"), 10);
        for (int i = 1; i <= 3; ++i)
            tiquet(1, 50 + i, { { kParte, 1, "9.96", kFamiliaParte } }, { { 1, "9.96" } },
                QStringLiteral("40%1").arg(i));
    }
};
KUZ_INSTANTIATE_DB_TEST(PartesCierreTest);

// Each ticket's food, drink and other in the X: the line's amount and the payment are each
// shared once, the cents left going to the largest remainders, so they add up to "Totales".
TEST_P(PartesCierreTest, FoodDrinkAndOtherAddUpToTheTotalsOfTheX)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::vector<Pago> pagos;
        const char *comida, *bebida, *totales;
    };
    const Caso casos[] = {
        { "a 70/30 menu of 10,05 in cash", { { kMenu, 1, "10.05" } }, { { 1, "10.05" } }, "7,04",
            "3,01", "10,05" },
        { "three menus of 23,15", { { kMenu, 3, "23.15" } }, { { 1, "69.45" } }, "48,62", "20,83",
            "69,45" },
        { "a menu paid by its line's own form", { { kMenu, 1, "10.05" } }, {}, "7,04", "3,01",
            "10,05" },
        { "a dish and a water paid 5,05 cash and 4,95 by Visa",
            { { kPlato, 1, "5" }, { kAgua, 1, "5" } }, { { 1, "5.05" }, { 2, "4.95" } }, "5,00",
            "5,00", "10,00" },
        { "a credit note mirrors its charge", { { kMenu, -1, "10.05" } }, { { 1, "-10.05" } },
            "-7,04", "-3,01", "-10,05" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        tiquet(1, 30, c.lineas, c.pagos);
        const auto x = cierre(1);
        EXPECT_EQ(dia(x, "Comida"), QString::fromUtf8(c.comida));
        EXPECT_EQ(dia(x, "Bebida"), QString::fromUtf8(c.bebida));
        EXPECT_EQ(dia(x, "Otros"), QStringLiteral("0,00"));
        EXPECT_EQ(dia(x, "Totales"), QString::fromUtf8(c.totales));
        sumanTotales(x);
    }
}

// A Z that posts its cash and card slots to the front office: each posting's food, drink and
// other are its own slot's net shared as the ticket's lines, so that they add up to its price
// and a ticket's postings to what it was charged, to the cent.
TEST_P(PartesCierreTest, TheZPostsEachSlotsNetSharedAsTheTicketsLines)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::vector<Pago> pagos;
        QStringList apuntes; // account|price|food|drink|other
    };
    const Caso casos[] = {
        { "a 70/30 menu of 10,05 in cash", { { kMenu, 1, "10.05" } }, { { 1, "10.05" } },
            { u"EFE|9,14|6,40|2,74|0,00"_s } },
        { "three menus of 23,15", { { kMenu, 3, "23.15" } }, { { 1, "69.45" } },
            { u"EFE|63,14|44,20|18,94|0,00"_s } },
        { "a dish and a water of 5,00 in cash", { { kPlato, 1, "5" }, { kAgua, 1, "5" } },
            { { 1, "10" } }, { u"EFE|9,09|4,55|4,54|0,00"_s } },
        { "a dish and a water paid 5,05 cash and 4,95 by Visa",
            { { kPlato, 1, "5" }, { kAgua, 1, "5" } }, { { 1, "5.05" }, { 2, "4.95" } },
            { u"EFE|4,59|2,30|2,29|0,00"_s, u"VIS|4,50|2,25|2,25|0,00"_s } },
        { "a credit note mirrors its charge", { { kPlato, -1, "5" }, { kAgua, -1, "5" } },
            { { 1, "-10" } }, { u"EFE|-9,09|-4,55|-4,54|0,00"_s } },
    };
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    Param.lCheckFront = QStringLiteral("1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM "
                           "OperacionesCargosFront"));
        enlace->apuntes.clear();
        tiquet(1, 30, c.lineas, c.pagos);
        cierre(1, true);
        QStringList vistos;
        for (const QString &a : enlace->apuntes) {
            const QStringList f = a.split(u'|');
            ASSERT_EQ(f.size(), 12) << a.toStdString();
            vistos << QStringList { f[1], f[5], f[6], f[7], f[8] }.join(u'|');
        }
        EXPECT_EQ(vistos, c.apuntes) << enlace->apuntes.join(u'\n').toStdString();
    }
}

// The restaurant's dish 5,00 and water 7,30 paid 10,00 by Visa and 2,30 cash, the bar's dish
// 4,00 in cash: the summed X is the sum of the departments' Xs, and after their Zs every
// listing of past closings, single or summed, reads what they read.
TEST_P(PartesCierreTest, TheSummedXAndTheListingsAreTheSumOfTheDepartments)
{
    tiquet(1, 40, { { kPlato, 1, "5" }, { kAgua, 1, "7.30" } }, { { 2, "10" }, { 1, "2.30" } });
    tiquet(2, 41, { { kPlato, 1, "4" } }, { { 1, "4" } });
    const auto restaurante = cierre(1);
    EXPECT_EQ(dia(restaurante, "Comida"), QStringLiteral("5,00"));
    EXPECT_EQ(dia(restaurante, "Bebida"), QStringLiteral("7,30"));
    const auto bar = cierre(2);
    EXPECT_EQ(dia(bar, "Comida"), QStringLiteral("4,00"));

    Param.lCierreXAcumuladoTodosDptos = 1;
    const auto sumado = cierre(1, false, true);
    EXPECT_EQ(dia(sumado, "Comida"), QStringLiteral("9,00"));
    EXPECT_EQ(dia(sumado, "Bebida"), QStringLiteral("7,30"));
    EXPECT_EQ(dia(sumado, "Totales"), QStringLiteral("16,30"));
    sumanTotales(sumado);
    Param.lCierreXAcumuladoTodosDptos = 0;

    cierre(1, true);
    cierre(2, true);
    PeticionListadoCierre rango;
    rango.desde = QDate(2000, 1, 1);
    rango.hasta = QDate(2100, 1, 1);
    for (const bool todos : { false, true }) {
        SCOPED_TRACE(todos);
        std::map<int, TotalesCierre> leidos;
        PasoListado paso;
        paso.sumado = todos;
        paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
            leidos[d.departamento] = t;
            return Status();
        };
        auto leidas = recorreListado(db(), rango, paso);
        ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
        ASSERT_EQ(leidos.size(), todos ? 1u : 2u);
        const TotalesCierre &t = leidos.begin()->second;
        EXPECT_EQ(t.comida[3], test::eur(todos ? "9" : "5"));
        EXPECT_EQ(t.bebida[3], test::eur("7.30"));
        EXPECT_EQ(t.otros[3], Importe());
    }
}

// Table 40 split in 3 with 10 % off: the parts' 29,88 are shared as the table's lines, the
// discount over food, drink and other alike, in the X and in the waiter's X; the table's own
// document of 0,00 counts for no payment form, so that cash counts the 3 parts' tickets.
// A department in pesetas: its listing of past closings shares each document once too, so a
// third of a peseta a slot does not leave 0,9999 of a dish and 1,9998 of water.
TEST_P(PartesCierreTest, APesetaDepartmentsListingSharesEachDocumentOnce)
{
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'PTA' WHERE IdDepartamento = 1"));
    tiquet(
        1, 40, { { kPlato, 1, "1" }, { kAgua, 1, "2" } }, { { 1, "1" }, { 2, "1" }, { 1, "1" } });
    cierre(1, true);
    for (const bool todos : { false, true }) {
        SCOPED_TRACE(todos);
        auto listado = listadosCerrados(db(), todos);
        ASSERT_FALSE(listado.empty());
        const TotalesCierre &t = listado.begin()->second.second;
        EXPECT_EQ(t.comida[3], test::eur("1"));
        EXPECT_EQ(t.bebida[3], test::eur("2"));
        EXPECT_EQ(t.comida[3] + t.bebida[3] + t.otros[3], test::eur("3"));
    }
}

TEST_P(PartesCierreTest, ADividedTablesPartsAreSharedAndCountedAsItsLines)
{
    mesaDividida();
    PeticionCierre camarero = peticion(false);
    camarero.porCamarero = true;
    for (const bool porCamarero : { false, true }) {
        SCOPED_TRACE(porCamarero);
        const auto r = informes(porCamarero ? camarero : peticion(false));
        ASSERT_EQ(r.size(), 1u);
        const auto &x = r[0];
        EXPECT_EQ(dia(x, "Comida"), QStringLiteral("22,50"));
        EXPECT_EQ(dia(x, "Bebida"), QStringLiteral("4,14"));
        EXPECT_EQ(dia(x, "Otros"), QStringLiteral("3,24"));
        EXPECT_EQ(dia(x, "Totales"), QStringLiteral("29,88"));
        ASSERT_TRUE(x.contains(QStringLiteral("Efectivo")));
        EXPECT_EQ(x.at(QStringLiteral("Efectivo")),
            QStringList({ u"29,88"_s, u"0,00"_s, u"0,00"_s, u"29,88"_s, u"3"_s }));
    }
}

// Table 41 (Croquetas 7,90 by waiter 1, Agua 2,20 by waiter 2; or with a service of 1,00 on
// line 99, after the offset line the split books) split in 2 by the split itself, each part
// charged in cash by a waiter of its own, then the divided table closed: under a number after its
// parts' (not billed), or under the one its bill took before them. Every report shares each part as
// all the table's lines, whatever the order of the numbers: the divided table's document nets to 0
// in every kind and counts for no payment form.
TEST_P(PartesCierreTest, ASplitTablesPartsAreSharedAsItsLinesWhateverTheOrderOfTheirNumbers)
{
    test::parametrosCobroEfectivo();
    Param.lCierreXAcumuladoTodosDptos = 1;
    for (const auto &[facturada, servicio] : { std::pair { 0, false }, std::pair { 3, false },
             std::pair { 0, true }, std::pair { 3, true } }) {
        SCOPED_TRACE(
            QStringLiteral("número %1, servicio %2").arg(facturada).arg(servicio).toStdString());
        const Importe otros = servicio ? test::eur("1.00") : Importe();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM TiraAbierta; "
                           "UPDATE Departamentos SET Tiquet = 5 WHERE IdDepartamento = 1"));
        std::vector<std::tuple<int, int, const char *, int>> mesa
            = { { 1, kPlato, "7.90", 1 }, { 2, kAgua, "2.20", 2 } };
        if (servicio)
            mesa.push_back({ 99, kServicio, "1.00", 1 });
        for (const auto &[secuencia, codigo, importe, camarero] : mesa) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Orden, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                               "N_Tiquet, Albaran, Edo, Camarero, Comensales, \"Desc\", IDKUZ, "
                               "Fecha, Hora) VALUES (1, '41', ?, ?, 1, ?, 1, ?, 0, 0, 0, ?, 0, ?, "
                               "?, 2, '', '1', '2026-12-18', '13:05:00')"),
                { secuencia, secuencia, codigo, test::eur(importe).toVariant(), facturada,
                    facturada ? u"Pendiente"_s : u"Abierta"_s, camarero });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        charging::EntradaDivision e;
        e.departamento = 1;
        e.mesa = QStringLiteral("41");
        e.partes = 2;
        e.camarero = 1;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = { kFamiliaParte, kParte };
        auto d = charging::IniciaDivision(db(), e);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        // Waiter 1 charges the first part, waiter 2 the second.
        int camareroParte = 0;
        for (const QString &parte : d->codigos) {
            data::EntradaCierre cobro = test::entradaEfectivo(db(), 1, parte, u"1"_s);
            cobro.ctx.camarero = ++camareroParte;
            cobro.ctx.turno = QStringLiteral("Mañana");
            const data::ResultadoCierre r = charging::CierraMesa(db(), cobro);
            ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        }
        const data::ResultadoCierre r
            = charging::CierraDivision(db(), *d, QStringLiteral("Mañana"), false, u"1"_s);
        ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        // The divided table's number comes after its parts' unless its bill took one before.
        auto numeros = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Mesa FROM Tira ORDER "
                                                 "BY N_Tiquet"));
        ASSERT_TRUE(numeros.ok());
        ASSERT_EQ(numeros->size(), 3);
        EXPECT_EQ(numeros->at(facturada ? 0 : 2).value(1).toString().trimmed(), u"41"_s);

        // The X's basis: department 1's prices include VAT.
        auto comoLasLineas = [&](const std::map<QString, QStringList> &x) {
            EXPECT_EQ(dia(x, "Comida"), QStringLiteral("7,90"));
            EXPECT_EQ(dia(x, "Bebida"), QStringLiteral("2,20"));
            EXPECT_EQ(dia(x, "Otros"), otros.toString(2).replace(u'.', u','));
            EXPECT_EQ(
                dia(x, "Totales"), (test::eur("10.10") + otros).toString(2).replace(u'.', u','));
            EXPECT_FALSE(x.contains(QStringLiteral("Otras")));
        };
        {
            SCOPED_TRACE("the X");
            comoLasLineas(cierre(1));
        }
        {
            SCOPED_TRACE("the summed X");
            comoLasLineas(cierre(1, false, true));
        }
        {
            // Each waiter's share of the table, summed.
            SCOPED_TRACE("the waiters' X");
            PeticionCierre camareros = peticion(false);
            camareros.porCamarero = true;
            Param.lCierrexCamarero = QStringLiteral("1");
            std::array<Importe, 3> suma {};
            const auto xs = informes(camareros);
            Param.lCierrexCamarero = QStringLiteral("0");
            EXPECT_EQ(xs.size(), 2u);
            for (const auto &x : xs)
                for (size_t k = 0; k < 3; ++k)
                    suma[k] += test::eur(dia(x, std::array { "Comida", "Bebida", "Otros" }[k])
                                             .replace(u',', u'.')
                                             .toUtf8()
                                             .constData());
            EXPECT_EQ(suma, (std::array { test::eur("7.90"), test::eur("2.20"), otros }));
        }
        // No form the department lacks: the walk of the X finds none.
        RecorridoCierre walk = recorridoCierre();
        walk.datos = [&](int dpto) { return leeDatosDpto(db(), dpto); };
        std::vector<int> desconocidas { -1 };
        walk.fin = [&](const DatosDpto &, const TotalesCierre &t, const auto &) {
            desconocidas = t.formasDesconocidas;
            return Status();
        };
        auto lineas = seleccionaLineas(db(), FiltroCierre {}, false, false);
        ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
        ASSERT_TRUE(recorreLineas(*lineas, walk).ok());
        EXPECT_TRUE(desconocidas.empty()) << desconocidas.front();
        {
            SCOPED_TRACE("the Z");
            comoLasLineas(cierre(1, true));
        }
        // The listings of past closings read the Z's lines alike.
        for (const bool sumado : { false, true }) {
            SCOPED_TRACE(sumado ? "the summed listing" : "the listing");
            const auto listado = listadosCerrados(db(), sumado);
            ASSERT_EQ(listado.size(), 1u);
            const TotalesCierre &t = listado.begin()->second.second;
            EXPECT_EQ(t.comida[3], test::eur("7.90"));
            EXPECT_EQ(t.bebida[3], test::eur("2.20"));
            EXPECT_EQ(t.otros[3], otros);
        }
    }
    Param.lCierreXAcumuladoTodosDptos = 0;
}

// After the Zs, the summed listing of past closings counts each form's documents as the
// summed X did, and every listing names the waiter as the X does.
TEST_P(PartesCierreTest, TheListingsOfPastClosingsCountAndNameAsTheX)
{
    tiquet(1, 40, { { kPlato, 1, "5" }, { kAgua, 1, "7.30" } }, { { 2, "10" }, { 1, "2.30" } });
    tiquet(2, 41, { { kPlato, 1, "4" } }, { { 1, "4" } });
    mesaDividida();
    Param.lCierreXAcumuladoTodosDptos = 1;
    const auto x = cierre(1, false, true);
    Param.lCierreXAcumuladoTodosDptos = 0;
    EXPECT_EQ(x.at(QStringLiteral("Camarero")), QStringList({ u":"_s, u"Administrador"_s }));
    cierre(1, true);
    cierre(2, true);

    Param.lLaser = QStringLiteral("0");
    Param.lTest = QStringLiteral("0");
    Param.lCierreCiego = QStringLiteral("0");
    Param.lCierreComprimido = QStringLiteral("0");
    Param.lPideopcionImpresoraCierre = QStringLiteral("0");
    Param.lImpresoraPred = QStringLiteral("0");
    PeticionListadoCierre p;
    p.desde = QDate(2000, 1, 1);
    p.hasta = QDate(2100, 1, 1);
    p.camarero = QStringLiteral("1");
    p.destino = QStringLiteral("Impresora Tickets");
    EntornoListadoSumado e;
    e.avisos = entorno.avisos;
    const QDir colas(carpeta.path());
    for (const QString &cola : colas.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(colas.filePath(cola)).removeRecursively();
    auto leidas = ImprimeListadoCierre(db(), p, e);
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    QList<QByteArray> vistas;
    for (const QString &cola : colas.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        vistas << test::trabajosEnCola(colas.filePath(cola));
    ASSERT_EQ(vistas.size(), 1) << vistos.join(u'\n').toStdString();
    const auto listado = filasDe(vistas[0]);
    for (const char *fila : { "Camarero", "Efectivo", "Visa", "Comida", "Bebida", "Otros" }) {
        SCOPED_TRACE(fila);
        ASSERT_TRUE(listado.contains(QString::fromUtf8(fila)));
        EXPECT_EQ(listado.at(QString::fromUtf8(fila)), x.at(QString::fromUtf8(fila)));
    }

    p.departamento = 1;
    auto dpto = leeDatosDpto(db(), 1);
    ASSERT_TRUE(dpto.ok());
    auto datos = leeDatosListadoCierre(db(), p, *dpto);
    ASSERT_TRUE(datos.ok()) << datos.error().toStdString();
    EXPECT_EQ(datos->camarero, QStringLiteral("Administrador"));
}

// A day of generated tickets over both departments and the three shifts, for a few fixed
// seeds: dishes, waters, set menus, service and options at any price, credit notes, one to
// three slots of any method (cash, cards, rooms, invitations) or none, and a divided table with
// 10 % off. In each department's X and in the summed X, food + drink + other is "Totales" in
// every shift; the summed X is the sum of the departments'; after the Zs, every listing of past
// closings, single and summed, reads what the Xs read.
TEST_P(PartesCierreTest, AGeneratedDayAddsUpInEveryReport)
{
    const char *const turnos[] = { "Mañana", "Tarde", "Noche" };
    for (const unsigned semilla : { 7u, 142u, 2026u, 31122u }) {
        SCOPED_TRACE(semilla);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
        std::mt19937 azar(semilla);
        auto entre = [&](int a, int b) { return a + int(azar() % unsigned(b - a + 1)); };
        std::deque<QByteArray> textos; // what the lines and slots point to
        auto texto
            = [&](Importe i) { return textos.emplace_back(i.toString(2).toLatin1()).constData(); };
        auto centimos = [](qint64 c) { return Importe::fromUnits(c * (Importe::kEscala / 100)); };
        const std::map<int, std::vector<int>> formas
            = { { 1, { 1, 2, 3, 4, 5 } }, { 2, { 1, 2, 3, 4 } } };
        int numero = 100;
        for (const int dpto : { 1, 2 })
            for (int n = 0; n < 14; ++n) {
                const QString turno = QString::fromUtf8(turnos[entre(0, 2)]);
                const int signo = entre(0, 5) == 0 ? -1 : 1;
                std::vector<Linea> lineas;
                Importe total;
                for (int k = entre(1, 4); k > 0; --k) {
                    const int codigo
                        = std::array { kPlato, kAgua, kMenu, kServicio }[size_t(entre(0, 3))];
                    const double unidades = signo * entre(1, 3);
                    const Importe precio = centimos(entre(10, 3000));
                    const int camarero = entre(1, 2);
                    lineas.push_back({ codigo, unidades, texto(precio), 1, "", camarero });
                    total += precio.multiplica(unidades, 2);
                    if (codigo == kPlato && entre(0, 2) == 0) {
                        const Importe extra = centimos(entre(50, 400));
                        lineas.push_back({ 0, unidades, texto(extra), 0, "*Con foie*", camarero });
                        total += extra.multiplica(unidades, 2);
                    }
                }
                // The total in one to three slots of the department's methods, or none.
                std::vector<Pago> pagos;
                const int nPagos = entre(0, 3);
                qint64 queda = total.units() / (Importe::kEscala / 100);
                for (int k = 0; k < nPagos; ++k) {
                    const qint64 c = k + 1 == nPagos ? queda : queda * entre(1, 9) / 10;
                    const auto &f = formas.at(dpto);
                    pagos.push_back({ f[size_t(entre(0, int(f.size()) - 1))], texto(centimos(c)) });
                    queda -= c;
                }
                tiquet(dpto, ++numero, lineas, pagos, QString(), 0, turno);
            }
        // Table 40 less 10 %, split in two to four parts.
        std::vector<Linea> mesa;
        Importe total;
        for (int k = entre(2, 5); k > 0; --k) {
            const int codigo = std::array { kPlato, kAgua, kMenu, kServicio }[size_t(entre(0, 3))];
            const Importe precio = centimos(entre(10, 3000));
            mesa.push_back({ codigo, 1, texto(precio) });
            total += precio;
        }
        mesa.push_back({ kParte, 1, texto(-total), kFamiliaParte });
        tiquet(1, ++numero, mesa, { { 1, "0" } }, QStringLiteral("40"), 10);
        const Importe cobro = total - total.porcentaje(10).redondea(2);
        const int partes = entre(2, 4);
        const Importe parte = cobro.divide(partes, 2);
        for (int i = 1; i <= partes; ++i) {
            const Importe esta = i < partes ? parte : cobro - parte * (partes - 1);
            tiquet(1, ++numero, { { kParte, 1, texto(esta), kFamiliaParte } },
                { { 1, texto(esta) } }, QStringLiteral("40%1").arg(i));
        }

        // Each department's X and the summed X, as their walks leave them.
        auto cuadra = [](const TotalesCierre &t, const DatosDpto &d) {
            const auto cobrado = cobradoTurno(t, d);
            for (size_t k = 0; k < size_t(kTurnos); ++k)
                EXPECT_EQ(t.comida[k] + t.bebida[k] + t.otros[k], cobrado[k]) << "shift " << k;
        };
        std::map<int, std::pair<DatosDpto, TotalesCierre>> x;
        RecorridoCierre r = recorridoCierre();
        r.datos = [&](int d) { return leeDatosDpto(db(), d); };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &t, const auto &) {
            x[d.departamento] = { d, t };
            return Status();
        };
        for (const int dpto : { 1, 2 }) {
            FiltroCierre f;
            f.departamento = dpto;
            auto lineas = seleccionaLineas(db(), f, false, false);
            ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
            ASSERT_TRUE(recorreLineas(*lineas, r).ok());
            cuadra(x[dpto].second, x[dpto].first);
        }
        auto filtro = filtroTodosDptos(peticion(false, true));
        ASSERT_TRUE(filtro.ok());
        auto todas = seleccionaLineas(db(), *filtro, false, true);
        ASSERT_TRUE(todas.ok()) << todas.error().toStdString();
        RecorridoCierre sumado = recorridoSumado();
        sumado.datos = r.datos;
        std::pair<DatosDpto, TotalesCierre> suma;
        sumado.fin = [&](const DatosDpto &d, const TotalesCierre &t, const auto &) {
            suma = { d, t };
            return Status();
        };
        ASSERT_TRUE(recorreLineas(*todas, sumado).ok());
        cuadra(suma.second, suma.first);
        auto igual = [](const std::pair<DatosDpto, TotalesCierre> &a,
                         const std::array<Importe, kTurnos> &comida,
                         const std::array<Importe, kTurnos> &bebida,
                         const std::array<Importe, kTurnos> &otros,
                         const std::array<Importe, kTurnos> &cobrado) {
            EXPECT_EQ(a.second.comida, comida);
            EXPECT_EQ(a.second.bebida, bebida);
            EXPECT_EQ(a.second.otros, otros);
            EXPECT_EQ(cobradoTurno(a.second, a.first), cobrado);
        };
        std::array<Importe, kTurnos> comida {}, bebida {}, otros {}, cobrado {};
        for (const auto &[dpto, t] : x)
            for (size_t k = 0; k < size_t(kTurnos); ++k) {
                comida[k] += t.second.comida[k];
                bebida[k] += t.second.bebida[k];
                otros[k] += t.second.otros[k];
                cobrado[k] += cobradoTurno(t.second, t.first)[k];
            }
        igual(suma, comida, bebida, otros, cobrado);

        // The waiters' Xs of each department add up to its X, method by method, and each one's
        // food, drink and other to its own total.
        for (const int dpto : { 1, 2 }) {
            SCOPED_TRACE(dpto);
            const auto departamento = cierre(dpto);
            std::map<QString, Importe> porFilas;
            PeticionCierre p = peticion(false);
            p.departamento = dpto;
            p.porCamarero = true;
            Param.lCierrexCamarero = QStringLiteral("1");
            const auto camareros = informes(p);
            Param.lCierrexCamarero = QStringLiteral("0");
            EXPECT_EQ(camareros.size(), 2u);
            for (const auto &camarero : camareros) {
                sumanTotales(camarero);
                for (const auto &[fila, valores] : camarero)
                    if (valores.size() >= 4 && valores[3].contains(u',') && fila != u"Comida"
                        && fila != u"Bebida" && fila != u"Otros" && fila != u"Total") {
                        auto v = Importe::fromText(QString(valores[3]).replace(u',', u'.'));
                        if (v.ok())
                            porFilas[fila] += *v;
                    }
            }
            for (const auto &[fila, valor] : porFilas) {
                SCOPED_TRACE(fila.toStdString());
                ASSERT_TRUE(departamento.contains(fila));
                EXPECT_EQ(valor.toString(2).replace(u'.', u','), departamento.at(fila)[3]);
            }
            EXPECT_TRUE(porFilas.contains(QStringLiteral("Totales")));
        }

        // The Zs, then the listings of the closed day.
        for (const int dpto : { 1, 2 }) {
            PeticionCierre z = peticion(true);
            z.departamento = dpto;
            EXPECT_EQ(ejecutaCierre(db(), z, entorno), FinCierre::Hecho)
                << vistos.join(u'\n').toStdString();
        }
        for (const bool todos : { false, true }) {
            SCOPED_TRACE(todos);
            auto listado = test::dia::listadosCerrados(db(), todos);
            if (todos) {
                igual(listado[0], comida, bebida, otros, cobrado);
                continue;
            }
            for (const int dpto : { 1, 2 }) {
                SCOPED_TRACE(dpto);
                const TotalesCierre &t = x[dpto].second;
                igual(listado[dpto], t.comida, t.bebida, t.otros, cobradoTurno(t, x[dpto].first));
            }
        }
    }
}

} // namespace
