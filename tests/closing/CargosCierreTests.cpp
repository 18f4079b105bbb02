// A Z posts the cash and card slots of its unposted tickets to the front office and marks
// them; a ticket whose slot does not go stays unmarked, and a later Z posts only what is left.
#include "closing/CargosCierre.h"
#include "closing/SitioCierre.h"
#include "data/hotel/ApuntesCobro.h"
#include "data/tira/CargoAFront.h"
#include "hotel/ApuntesEnVuelo.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/RegistroMensajes.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <optional>
#include <set>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;

namespace {

class CargosCierreTest : public test::SitioCierre
{
public:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        hotel::InstalaEnlaceHotel(enlace);
        Param.lCheckFront = QStringLiteral("1");
        // Ticket 20 in cash and by Visa; 21 by room charge and invitation; 22 of a company;
        // 23 already posted; 30 of department 2 in cash.
        sql(QStringLiteral(
            "DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
            "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, "
            "Fp0, Fp1, Imp0, Imp1, CargoAFront, TieneSociedad, Reserva) VALUES "
            "(1, 20, 1, 1, 1, 1, 6, 1, 'Mañana', '2026-12-18', 2, '1', 1, 1, 2, 6, 4, 0, 0, "
            "'R7'),"
            "(1, 20, 2, 1, 1, 1, 4, 1, 'Mañana', '2026-12-18', 2, '1', 1, 1, 2, 6, 4, 0, 0, "
            "'R7'),"
            "(1, 21, 1, 1, 1, 1, 5, 4, 'Tarde', '2026-12-18', 1, '1', 1, 4, 5, 3, 2, 0, 0, ''),"
            "(1, 22, 1, 1, 1, 1, 5, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, NULL, 5, 0, 0, 1, ''),"
            "(1, 23, 1, 1, 1, 1, 5, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, NULL, 5, 0, 1, 0, ''),"
            "(2, 30, 1, 1, 1, 1, 7, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, NULL, 7, 0, 0, 0, "
            "'')"));
    }
    void TearDown() override
    {
        Param.lCheckFront = QStringLiteral("0");
        hotel::ReiniciaEnlaceHotel();
        SitioCierre::TearDown();
    }
    // Ticket 20's slots as the Z reads them: 6,00 in cash, 4,00 by Visa.
    static std::pair<CargoFrontCierre, CargoFrontCierre> cargosDel20()
    {
        CargoFrontCierre efectivo;
        efectivo.departamento = 1;
        efectivo.tiquet = 20;
        efectivo.formaPago = 1;
        efectivo.precio = Importe::fromText(QStringLiteral("6")).valueOr(Importe());
        CargoFrontCierre visa = efectivo;
        visa.slot = 1;
        visa.formaPago = 2;
        visa.precio = Importe::fromText(QStringLiteral("4")).valueOr(Importe());
        return { efectivo, visa };
    }

protected:
    std::shared_ptr<test::EnlaceHotelFalso> enlace = std::make_shared<test::EnlaceHotelFalso>();
};
KUZ_INSTANTIATE_DB_TEST(CargosCierreTest);

// Cash and card of ticket 20 post twice (the demo product has no food or drink share: each
// posting's amount goes to other) and mark it; room charges, invitations, a company ticket and a
// posted one post nothing. An all- department Z posts each ticket under its own department's
// account and marks it there.
TEST_P(CargosCierreTest, AZPostsTheCashAndCardSlotsAndMarksTheTicket)
{
    EXPECT_EQ(ejecutaCierre(db(), peticion(true, true), entorno), FinCierre::Hecho);
    EXPECT_EQ(enlace->apuntes,
        QStringList({ QStringLiteral("Cargo|EFE|R7||2|6,00|0,00|0,00|6,00|20|0|0"),
            QStringLiteral("Cargo|VIS|R7||2|4,00|0,00|0,00|4,00|20|0|0"),
            QStringLiteral("Cargo|EFE|||1|7,00|0,00|0,00|7,00|30|0|0") }))
        << enlace->apuntes.join(u'\n').toStdString() << vistos.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1 AND "
                                    "((Departamento = 1 AND N_Tiquet IN (20, 23)) OR "
                                    "(Departamento = 2 AND N_Tiquet = 30))")),
        4);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1")), 4);
    EXPECT_FALSE(vistos.join(u'\n').contains(QStringLiteral("Cargos no enviados")));
}

TEST_P(CargosCierreTest, AnXOrLCheckFrontOffPostsNothing)
{
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    Param.lCheckFront = QStringLiteral("2");
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_TRUE(enlace->apuntes.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1")), 1);
}

// The card slot is refused after the cash one reached the hotel: the ticket stays unmarked and
// is named; the cash posting is logged as delivered, so the next try posts only the card.
TEST_P(CargosCierreTest, ARefusedSlotLeavesTheTicketUnmarkedAndTheRetryPostsOnlyIt)
{
    const auto [efectivo, visa] = cargosDel20();
    enlace->entrega = true;
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    auto r = CargaCobrosCierre(db(), { efectivo, visa });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, std::vector<int> { 20 });
    EXPECT_EQ(enlace->apuntes.size(), 1); // the refused call is not kept
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 1 AND Ticket = 20")),
        1);

    enlace->respuestas.clear();
    r = CargaCobrosCierre(db(), { efectivo, visa });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(r->empty());
    ASSERT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(enlace->apuntes[1].startsWith(QStringLiteral("Cargo|VIS|")))
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1 AND "
                                    "N_Tiquet = 20")),
        2);
}

// The hotel link's queue: each posting the fake accepts becomes its rows of the posting log, in
// the run's transaction, as a link without a channel of its own writes them.
class EnlaceEnCola : public test::EnlaceHotelFalso
{
public:
    hotel::ResultadoApunte CargaFront(platform::Db &db, const hotel::CargoFront &c) override
    {
        const hotel::ResultadoApunte r = EnlaceHotelFalso::CargaFront(db, c);
        return r.ok() ? hotel::EncolaApunte(db, c) : r;
    }
    bool cargaFrontEnCola() override { return true; }
};

// Through the queue, ticket 20's card slot is refused after its cash slot was queued: the
// ticket leaves no row and no mark, and the tickets before and after it keep their rows, in
// their order, and their marks.
TEST_P(CargosCierreTest, AQueuedTicketGivenBackLeavesNoRowAndTheOthersKeepTheirs)
{
    sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, "
                       "Camarero, Fp0, Imp0, CargoAFront) VALUES (1, 24, 1, 1, 1, 3, 0.10, 1, "
                       "'Tarde', '2026-12-18', 1, '1', 1, 1, 0.30, 0)"));
    auto cola = std::make_shared<EnlaceEnCola>();
    hotel::InstalaEnlaceHotel(cola);
    const auto [efectivo, visa] = cargosDel20();
    CargoFrontCierre antes = efectivo;
    antes.tiquet = 24;
    antes.precio = Importe::fromText(QStringLiteral("0.30")).valueOr(Importe());
    CargoFrontCierre despues = efectivo;
    despues.departamento = 2;
    despues.tiquet = 30;
    despues.precio = Importe::fromText(QStringLiteral("7")).valueOr(Importe());
    cola->respuestas[2] = hotel::EstadoApunte::Rechazado;
    auto r = CargaCobrosCierre(db(), { antes, efectivo, visa, despues });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, std::vector<int> { 20 });
    // In cents: each engine keeps the amount in its own type.
    EXPECT_EQ(filas({ "SELECT Dpto, Ticket, CAST(ROUND(Precio * 100) AS INTEGER) FROM "
                      "OperacionesCargosFront ORDER BY ID" }),
        (QStringList { QStringLiteral("1|24|30"), QStringLiteral("2|30|700") }));
    EXPECT_EQ(filas({ "SELECT Departamento, N_Tiquet FROM Tira WHERE CargoAFront = 1 AND "
                      "N_Tiquet <> 23 ORDER BY N_Tiquet" }),
        (QStringList { QStringLiteral("1|24"), QStringLiteral("2|30") }));
}

// A guest's text holding a NUL: the Z's record of its postings stores it as a posting recorded
// alone stores it, and the Z commits.
TEST_P(CargosCierreTest, AGuestTextWithANulIsRecordedAsAPostingRecordedAlone)
{
    sql(QStringLiteral(
        "DELETE FROM ApuntesCobroFront; INSERT INTO ApuntesCobroFront (Departamento, "
        "SerieTicket, N_Tiquet, Albaran, Fila, Apuntado, Invitacion, IvaIncluido, Hab, Nombre, "
        "Invitado, Comensales, Importe, Tips, Comida, Bebida, Otros) VALUES "
        "(1, '', 20, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 20, 0, 1, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0)"));
    auto [efectivo, visa] = cargosDel20();
    efectivo.reserva = QString::fromUtf8("A\0B", 3);
    auto r = CargaCobrosCierre(db(), { efectivo, visa });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(r->empty());
    data::CargoFront solo;
    solo.nombre = efectivo.reserva;
    {
        platform::Transaction t(db());
        ASSERT_TRUE(data::RegistraApunteCobro(
            db(), data::ClaveDocumentoCobro(2, QString(), 20, 0), 0, &solo, false)
                        .ok());
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
    }
    auto nombres = db().query(QStringLiteral("SELECT Nombre FROM ApuntesCobroFront WHERE Fila = 0 "
                                             "AND N_Tiquet = 20 ORDER BY Departamento"));
    ASSERT_TRUE(nombres.ok()) << nombres.error().toStdString();
    ASSERT_EQ(nombres->size(), 2);
    EXPECT_EQ(nombres->at(0).value(0).toString(), nombres->at(1).value(0).toString());
    EXPECT_TRUE(nombres->at(0).value(0).toString().startsWith(u'A'));
}

// Ticket 20 (6,00 in cash, 4,00 by Visa) and credit note R 20 (-5,00 in cash) of department 1:
// one number in two series, two documents. Two Zs that stop after their postings, the first with
// a posting refused (or the ticket's cash noted by another terminal), the second with all of
// them going: each document's claim, give-back and notes are its own, so the hotel receives the
// ticket's slots once and the credit note's once, or never where its cancellation posted it.
TEST_P(CargosCierreTest, ATicketAndACreditNoteOfOneNumberInTwoSeriesArePostedApart)
{
    const QString efe = QStringLiteral("Cargo|EFE|R7||2|6,00|0,00|0,00|6,00|20|0|0");
    const QString vis = QStringLiteral("Cargo|VIS|R7||2|4,00|0,00|0,00|4,00|20|0|0");
    const QString abono = QStringLiteral("Cargo|EFE|||1|-5,00|0,00|0,00|-5,00|20|0|0");
    const struct
    {
        const char *nombre;
        int abonoCargado; // the credit note's mark, set where its cancellation posted it
        int rechazada; // the posting call the hotel refuses, -1 for none
        bool notaAjena; // another terminal's note of the ticket's cash, gone before the second Z
        QStringList primera, segunda; // what reaches the hotel at each Z
        int marcadasTiquet; // the ticket's marked lines after the first Z, of 2
        int marcadasAbono; // the credit note's, of 1
    } casos[] = {
        { "the credit note posted at its cancellation, the ticket's cash refused", 1, 0, false, {},
            { efe, vis }, 0, 1 },
        { "both unposted, all going", 0, -1, false, { efe, vis, abono }, {}, 2, 1 },
        { "both unposted, the credit note's refused", 0, 2, false, { efe, vis }, { abono }, 2, 0 },
        { "both unposted, the ticket's cash noted by another terminal", 0, -1, true, { abono },
            { efe, vis }, 0, 1 },
    };
    const QString idKuz = cIDKuz;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = idKuz;
        hotel::InstalaEnlaceHotel(enlace);
    });
    entorno.ganchoZ = [](PasoZ) { return platform::Status::failure(QStringLiteral("corte")); };
    const QString marcadas = QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 "
                                            "AND N_Tiquet = 20 AND CargoAFront = 1 AND ");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Tira SET CargoAFront = 0 WHERE N_Tiquet = 20; DELETE FROM Tira "
                           "WHERE SerieTicket = 'R'; DELETE FROM OperacionesCargosFront"));
        sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, SerieTicket, Secuencia, "
                           "Categoria, Codigo, Unidades, Importe, FormadePago, Turno, Fecha, "
                           "Comensales, IDKUZ, Camarero, Fp0, Imp0, CargoAFront, TieneSociedad, "
                           "Reserva) VALUES (1, 20, 'R', 1, 1, 1, 1, -5, 1, 'Tarde', "
                           "'2026-12-18', 1, '1', 1, 1, -5, %1, 0, '')")
                .arg(c.abonoCargado));
        auto hotel = std::make_shared<test::EnlaceHotelFalso>();
        hotel->entrega = true;
        if (c.rechazada >= 0)
            hotel->respuestas[c.rechazada] = hotel::EstadoApunte::Rechazado;
        hotel::InstalaEnlaceHotel(hotel);
        QString nota;
        if (c.notaAjena) {
            hotel::CargoFront cargo;
            cargo.dpto = 1;
            cargo.habitacion = QStringLiteral("EFE");
            cargo.importe = Importe::fromText(QStringLiteral("6")).valueOr(Importe());
            cargo.formaPago = 1;
            cIDKuz = QStringLiteral("T2");
            auto r = hotel::AnotaApunteEnVuelo(db(), cargo, QStringLiteral("Z20"), 0);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            nota = *r;
            cIDKuz = QStringLiteral("T1");
        }

        (void)ejecutaCierre(db(), peticion(true), entorno);
        EXPECT_EQ(hotel->apuntes.join(u'\n').toStdString(), c.primera.join(u'\n').toStdString());
        EXPECT_EQ(cuenta(marcadas + QStringLiteral("SerieTicket IS NULL")), c.marcadasTiquet);
        EXPECT_EQ(cuenta(marcadas + QStringLiteral("SerieTicket = 'R'")), c.marcadasAbono);

        if (!nota.isEmpty()) {
            ASSERT_TRUE(hotel::BorraApunteEnVuelo(db(), nota).ok());
        }
        hotel->apuntes.clear();
        (void)ejecutaCierre(db(), peticion(true), entorno);
        EXPECT_EQ(hotel->apuntes.join(u'\n').toStdString(), c.segunda.join(u'\n').toStdString());
        EXPECT_EQ(cuenta(marcadas + QStringLiteral("SerieTicket IS NULL")), 2);
        EXPECT_EQ(cuenta(marcadas + QStringLiteral("SerieTicket = 'R'")), 1);
    }
}

// What each slot of a Z posted goes into its own document's record, exactly as posted: the
// ticket's two slots, its credit note of series R and the delivery note 20 (number 0), each
// with its amounts to the ten-thousandth and the guest's text as written; a slot the run does
// not post, a slot already posted, the same number of another kind or series and a document
// of another number keep their records.
TEST_P(CargosCierreTest, EachPostedSlotIsKeptInItsOwnDocumentsRecord)
{
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, N_Tiquet, SerieTicket, Albaran, Secuencia, Categoria, "
        "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, "
        "Imp0, CargoAFront, TieneSociedad, Reserva) VALUES "
        "(1, 20, 'R', 0, 1, 1, 1, 1, -5, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, -5, 0, 0, ''),"
        "(1, 0, NULL, 20, 1, 1, 1, 1, 3, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, 3, 0, 0, ''),"
        "(1, 0, NULL, 21, 1, 1, 1, 1, 3, 1, 'Tarde', '2026-12-18', 1, '1', 1, 1, 3, 0, 0, ''); "
        "DELETE FROM ApuntesCobroFront; INSERT INTO ApuntesCobroFront (Departamento, "
        "SerieTicket, N_Tiquet, Albaran, Fila, Apuntado, Invitacion, IvaIncluido, Hab, Nombre, "
        "Invitado, Comensales, Importe, Tips, Comida, Bebida, Otros) VALUES "
        "(1, '', 20, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 20, 0, 1, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 20, 0, 2, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, 'R', 20, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 0, 20, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 0, 21, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0),"
        "(1, '', 0, 20, 1, 1, 0, 0, 'YA', 'ANTES', NULL, 2, 1, 0, 0, 1, 0),"
        "(2, '', 20, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0)"));
    const auto importe = [](const char *texto) {
        return Importe::fromText(QString::fromLatin1(texto)).valueOr(Importe());
    };
    auto [efectivo, visa] = cargosDel20();
    efectivo.reserva = QStringLiteral("O'Brien \"Ñu\" \\ 2");
    efectivo.comensales = 3;
    efectivo.precio = importe("0.3");
    efectivo.comida = importe("0.1");
    efectivo.bebida = importe("0.2");
    efectivo.otros = Importe();
    efectivo.tips = importe("0.3333");
    visa.precio = importe("0.6667");
    visa.otros = importe("0.6667");
    CargoFrontCierre abono = efectivo;
    abono.serie = QStringLiteral("R");
    abono.reserva.clear();
    abono.precio = importe("-5");
    abono.comida = importe("-5");
    abono.bebida = Importe();
    abono.tips = Importe();
    CargoFrontCierre albaran = efectivo;
    albaran.tiquet = 0;
    albaran.albaran = 20;
    albaran.precio = importe("3");
    albaran.otros = importe("3");
    albaran.comida = albaran.bebida = albaran.tips = Importe();
    CargoFrontCierre yaPuesto = albaran;
    yaPuesto.slot = 1;
    yaPuesto.formaPago = 2;
    auto r = CargaCobrosCierre(db(), { efectivo, visa, abono, albaran, yaPuesto });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(r->empty());
    auto filas = db().query(QStringLiteral(
        "SELECT Departamento, SerieTicket, N_Tiquet, Albaran, Fila, Apuntado, Invitacion, "
        "IvaIncluido, Hab, Nombre, Invitado, Comensales, Importe, Tips, Comida, Bebida, Otros "
        "FROM ApuntesCobroFront ORDER BY Departamento, SerieTicket, N_Tiquet, Albaran, Fila"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    QStringList leidas;
    for (const QSqlRecord &f : *filas) {
        QStringList campos;
        for (int i = 0; i < 12; ++i)
            campos << (f.value(i).isNull() ? QStringLiteral("-") : f.value(i).toString());
        for (int i = 12; i < 17; ++i)
            campos << Importe::fromVariant(f.value(i), Importe()).valueOr(Importe()).toSqlText();
        leidas << campos.join(u'|');
    }
    EXPECT_EQ(leidas.join(u'\n').toStdString(),
        QStringList(
            { QStringLiteral("1||0|20|0|1|0|0|EFE|O'Brien \"Ñu\" \\ 2||3|3.0000|0.0000|0.0000|"
                             "0.0000|3.0000"),
                QStringLiteral("1||0|20|1|1|0|0|YA|ANTES|-|2|1.0000|0.0000|0.0000|1.0000|0.0000"),
                QStringLiteral("1||0|21|0|0|0|0|-|-|-|0|0.0000|0.0000|0.0000|0.0000|0.0000"),
                QStringLiteral("1||20|0|0|1|0|0|EFE|O'Brien \"Ñu\" \\ 2||3|0.3000|0.3333|0.1000|"
                               "0.2000|0.0000"),
                QStringLiteral("1||20|0|1|1|0|0|VIS|||0|0.6667|0.0000|0.0000|0.0000|0.6667"),
                QStringLiteral("1||20|0|2|0|0|0|-|-|-|0|0.0000|0.0000|0.0000|0.0000|0.0000"),
                QStringLiteral("1|R|20|0|0|1|0|0|EFE|||3|-5.0000|0.0000|-5.0000|0.0000|0.0000"),
                QStringLiteral("2||20|0|0|0|0|0|-|-|-|0|0.0000|0.0000|0.0000|0.0000|0.0000") })
            .join(u'\n')
            .toStdString());
}

// Two Zs of department 1 at once: both read ticket 20's slots before either posted. A posts
// and marks them on its connection; B, on its own, finds the ticket claimed and posts nothing.
// A ticket A could not post is free again for B.
TEST_P(CargosCierreTest, TwoZsOfOneDepartmentPostEachSlotOnce)
{
    const auto [efectivo, visa] = cargosDel20();
    CargoFrontCierre otro = efectivo;
    otro.tiquet = 22;
    const std::vector<CargoFrontCierre> leidos { efectivo, visa, otro };
    // Ticket 22's first try is refused at A.
    enlace->respuestas[2] = hotel::EstadoApunte::Rechazado;
    auto b = secondConnection();
    auto deA = CargaCobrosCierre(db(), leidos);
    ASSERT_TRUE(deA.ok()) << deA.error().toStdString();
    EXPECT_EQ(*deA, std::vector<int> { 22 });
    auto deB = CargaCobrosCierre(*b, leidos);
    ASSERT_TRUE(deB.ok()) << deB.error().toStdString();
    EXPECT_TRUE(deB->empty());
    // 20 in cash and by Visa from A, 22 in cash from B: each once.
    ASSERT_EQ(enlace->apuntes.size(), 3) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(enlace->apuntes[0].startsWith(QStringLiteral("Cargo|EFE|")));
    EXPECT_TRUE(enlace->apuntes[1].startsWith(QStringLiteral("Cargo|VIS|")));
    EXPECT_TRUE(enlace->apuntes[2].contains(QStringLiteral("|22|")))
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1 AND "
                                    "Departamento = 1 AND N_Tiquet IN (20, 22)")),
        3);
}

// A day whose lines fill their pages, a third of its tickets claimed: exactly their lines are
// marked, and on PostgreSQL each mark's new version stays on its line's page (a HOT update), so
// that the marks of a Z add nothing to Tira's indexes.
TEST_P(CargosCierreTest, TheClaimOfADaysTicketsMarksTheirLinesOnTheirPages)
{
    sql(QStringLiteral("DELETE FROM Tira"));
    sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) INSERT "
        "INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, Importe, "
        "FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, Imp0, \"Desc\", "
        "CargoAFront, TieneSociedad) SELECT 1, 1 + i / 10, 1 + i % 10, 1, 1, 1, 0.10, 1, "
        "'Tarde', '2026-12-18', 2, '1', 1, 1, 1, 'Línea ' || i, 0, 0 FROM n"));
    std::vector<data::ClaveDocumento> tercio;
    for (int t = 3; t <= 120; t += 3)
        tercio.push_back({ 1, QString(), t, 0 });
    platform::Transaction tx(db());
    ASSERT_TRUE(tx.active()) << tx.error().toStdString();
    auto r = data::MarcaCargoAFront(db(), tercio, data::MarcaCargo::Pon);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, tercio);
    if (db().engine() == platform::Engine::PostgreSQL) {
        auto f = db().first(QStringLiteral("SELECT n_tup_upd, n_tup_hot_upd FROM "
                                           "pg_stat_xact_user_tables WHERE relid = "
                                           "CAST('tira' AS REGCLASS)"));
        ASSERT_TRUE(f.ok() && f->has_value()) << f.error().toStdString();
        EXPECT_EQ(f.value()->value(0).toInt(), 400);
        EXPECT_EQ(f.value()->value(1).toInt(), 400);
    }
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1")), 400);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1 AND "
                                    "N_Tiquet % 3 <> 0")),
        0);
}

// A series or a mark left Null reads as none: ticket 40's lines without a series (Null or
// empty) are one document beside its credit note of series R, and a Null mark is unposted. The
// same inside a transaction (on SQLite the write lock is held: the documents are read before
// the marks) and outside one.
TEST_P(CargosCierreTest, AClaimAndAGiveBackReadANullSeriesOrMarkAsNone)
{
    const data::ClaveDocumento sinSerie { 1, QString(), 40, 0 },
        abono { 1, QStringLiteral("R"), 40, 0 };
    const struct
    {
        const char *nombre;
        std::vector<data::ClaveDocumento> pedidos;
        data::MarcaCargo marca;
        QString marcas; // the mark before, of the lines Null, '', 'R', 'R' in series
        std::vector<data::ClaveDocumento> marcados;
        QString despues; // the marks after, in the same order
    } casos[] = {
        { "the ticket claimed, its marks Null and 0", { sinSerie }, data::MarcaCargo::Pon,
            QStringLiteral("NULL, 0, 0, NULL"), { sinSerie }, QStringLiteral("1,1,0,-") },
        { "both claimed", { abono, sinSerie }, data::MarcaCargo::Pon,
            QStringLiteral("0, NULL, NULL, 0"), { sinSerie, abono }, QStringLiteral("1,1,1,1") },
        { "the ticket posted whole", { sinSerie }, data::MarcaCargo::Pon,
            QStringLiteral("1, 1, NULL, 0"), {}, QStringLiteral("1,1,-,0") },
        { "the credit note claimed", { abono }, data::MarcaCargo::Pon,
            QStringLiteral("0, NULL, 0, NULL"), { abono }, QStringLiteral("0,-,1,1") },
        { "the ticket given back", { sinSerie }, data::MarcaCargo::Quita,
            QStringLiteral("1, 1, 1, 1"), {}, QStringLiteral("0,0,1,1") },
        { "the credit note given back", { abono }, data::MarcaCargo::Quita,
            QStringLiteral("1, 1, 1, 1"), {}, QStringLiteral("1,1,0,0") },
    };
    for (const auto &c : casos)
        for (const bool enTransaccion : { true, false }) {
            SCOPED_TRACE(c.nombre);
            SCOPED_TRACE(enTransaccion ? "in a transaction" : "on its own");
            const QStringList marcas = c.marcas.split(QStringLiteral(", "));
            sql(QStringLiteral("DELETE FROM Tira"));
            const char *const series[] = { "NULL", "''", "'R'", "'R'" };
            for (int s = 0; s < 4; ++s)
                sql(QStringLiteral(
                    "INSERT INTO Tira (Departamento, N_Tiquet, SerieTicket, Secuencia, "
                    "Categoria, Codigo, Unidades, Importe, FormadePago, Turno, Fecha, "
                    "Comensales, IDKUZ, Camarero, Fp0, Imp0, CargoAFront, "
                    "TieneSociedad) VALUES (1, 40, %1, %2, 1, 1, 1, 5, 1, 'Tarde', "
                    "'2026-12-18', 1, '1', 1, 1, 5, %3, 0)")
                        .arg(QLatin1String(series[s]))
                        .arg(s + 1)
                        .arg(marcas[s]));
            std::optional<platform::Transaction> tx;
            if (enTransaccion) {
                tx.emplace(db());
                ASSERT_TRUE(tx->active()) << tx->error().toStdString();
            }
            EXPECT_EQ(db().holdsWriteLock(), enTransaccion && engine() == platform::Engine::SQLite);
            auto r = data::MarcaCargoAFront(db(), c.pedidos, c.marca);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            if (tx) {
                ASSERT_TRUE(tx->commit().ok());
            }
            EXPECT_EQ(*r, c.marcados);
            auto despues = db().query(QStringLiteral(
                "SELECT CargoAFront FROM Tira WHERE N_Tiquet = 40 ORDER BY Secuencia"));
            ASSERT_TRUE(despues.ok()) << despues.error().toStdString();
            QStringList leidas;
            for (const QSqlRecord &f : *despues)
                leidas << (f.value(0).isNull() ? QStringLiteral("-") : f.value(0).toString());
            EXPECT_EQ(leidas.join(u',').toStdString(), c.despues.toStdString());
        }
}

// A cash form without a front-office account: not posted, the ticket unmarked and named in
// the notice of the Z, which still closes.
TEST_P(CargosCierreTest, AFormWithoutAnAccountIsNamedInTheNotice)
{
    sql(QStringLiteral("UPDATE Formas_Pago SET Codigo_Front = '' WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago = 2"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_TRUE(enlace->apuntes.isEmpty()) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("Aviso: Cargos no enviados al Front Office: 20")))
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 20 AND "
                                    "CargoAFront = 1")),
        0);
}

// A note of ticket 20's cash slot that another terminal left unsettled: this Z leaves the
// ticket unposted and unmarked, refused, and still posts the others.
TEST_P(CargosCierreTest, AnotherTerminalsUnsettledNoteLeavesItsTicketForALaterZ)
{
    const QString idKuz = cIDKuz;
    const auto vuelve = qScopeGuard([&] { cIDKuz = idKuz; });
    const auto [efectivo, visa] = cargosDel20();
    CargoFrontCierre otro = efectivo;
    otro.tiquet = 22;
    hotel::CargoFront cargo;
    cargo.dpto = 1;
    cargo.habitacion = QStringLiteral("EFE");
    cargo.importe = efectivo.precio;
    cargo.formaPago = 1;
    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::AnotaApunteEnVuelo(db(), cargo, QStringLiteral("Z20"), 0).ok());
    cIDKuz = QStringLiteral("T1");
    std::optional<test::RegistroMensajes> log(std::in_place);
    auto r = CargaCobrosCierre(db(), { efectivo, visa, otro });
    const QString registro = log->texto();
    log.reset();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, std::vector<int> { 20 });
    // The log names the ticket and what to do, not a table to charge.
    EXPECT_TRUE(
        registro.contains(QStringLiteral("de este tiquet: haga el cierre desde ese terminal")))
        << registro.toStdString();
    ASSERT_EQ(enlace->apuntes.size(), 1) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(enlace->apuntes[0].contains(QStringLiteral("|22|")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 20 AND "
                                    "CargoAFront = 1")),
        0);
}

// A terminal whose Z posts ticket 20 (6,00 in cash, 4,00 by Visa) to the hotel in the file
// KUZ_CARGOZ_HOTEL, killed for good at the link's step KUZ_CARGOZ_HIJO: 1 the cash noted and
// not sent, 2 sent and not answered, 3 the card's noted, 4 sent; at 5 it goes on to its commit
// once the file KUZ_CARGOZ_SIGUE exists.
TEST(CargoZKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_CARGOZ_HIJO");
    if (paso == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    cIDKuz = QStringLiteral("T1");
    // The accounts as the site stores them, not a fixed chain's.
    Param.lTavon = QStringLiteral("0");
    int llamada = 0;
    hotel::InstalaEnlaceHotel(
        std::make_shared<test::EnlaceEnFichero>(qEnvironmentVariable("KUZ_CARGOZ_HOTEL"), [&](int) {
            if (++llamada != std::min(paso, 4))
                return;
            test::avisaPadre('k');
            if (paso == 5 && test::esperaFichero(qEnvironmentVariable("KUZ_CARGOZ_SIGUE")))
                return;
            for (;;)
                pause();
        }));
    const auto [efectivo, visa] = CargosCierreTest::cargosDel20();
    (void)CargaCobrosCierre(ConexionBD(), { efectivo, visa });
    for (;;)
        pause();
}

// kill -9 at each step of a Z's postings, then the terminal's start and the next Z: the hotel
// holds each of the ticket's slots once, and whoever settles a posting of unknown delivery is
// asked once about it.
TEST_P(CargosCierreTest, AKillAtAnyStepOfAZsPostingsLeavesTheHotelHoldingEachSlotOnce)
{
    const QString idKuz = cIDKuz;
    const QString tavon = Param.lTavon;
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = idKuz;
        Param.lTavon = tavon;
        enlacesTerminal().pregunta = pregunta;
    });
    cIDKuz = QStringLiteral("T1");
    Param.lTavon = QStringLiteral("0");
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const QString marcado
        = QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 20 AND CargoAFront = 1");
    const struct
    {
        int paso;
        int preguntas;
    } casos[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 0 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.paso);
        sql(QStringLiteral("UPDATE Tira SET CargoAFront = 0 WHERE N_Tiquet = 20; DELETE FROM "
                           "OperacionesCargosFront"));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fichero = dir.filePath(QStringLiteral("cargos"));
        const QString sigue = dir.filePath(QStringLiteral("sigue"));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_CARGOZ_HIJO"), QByteArray::number(c.paso));
        v.emplaceBack(QByteArray("KUZ_CARGOZ_HOTEL"), fichero.toUtf8());
        v.emplaceBack(QByteArray("KUZ_CARGOZ_SIGUE"), sigue.toUtf8());
        test::mataHijoEnPaso(QStringLiteral("CargoZKillHijo.Entrada"), v,
            dir.filePath(QStringLiteral("hijo")), *notas, c.paso == 5 ? sigue : QString(),
            [&] { return cuenta(marcado) == 2; });
        if (HasFatalFailure())
            return;

        // The terminal starts again; the ticket, when still unmarked, goes with the next Z.
        ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
        QStringList preguntas;
        enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
            preguntas << m;
            return test::EnlaceEnFichero::consta(fichero, m) ? -1 : 0;
        };
        if (cuenta(marcado) == 0) {
            const auto [efectivo, visa] = cargosDel20();
            auto r = CargaCobrosCierre(db(), { efectivo, visa });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_TRUE(r->empty());
        }
        EXPECT_EQ(cuenta(marcado), 2);
        EXPECT_EQ(test::EnlaceEnFichero::importes(fichero),
            (QStringList { QStringLiteral("EFE|6,00"), QStringLiteral("VIS|4,00") }));
        EXPECT_EQ(preguntas.size(), c.preguntas) << preguntas.join(u'\n').toStdString();
        auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
        ASSERT_TRUE(quedan.ok()) << quedan.error().toStdString();
        EXPECT_EQ(quedan->toInt(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVueloCerrados")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Entregado <> 0")),
            0);
    }
    hotel::InstalaEnlaceHotel(enlace);
}

} // namespace
