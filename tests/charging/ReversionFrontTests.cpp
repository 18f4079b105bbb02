// The front-office side of a cancellation: the payment total and each slot's amounts and shares,
// the grouped lines posted one by one, the slot postings of a ticket and of a delivery note, the
// invitation slot, and a posting the hotel refuses half-way (rolled back, and not reversed twice
// when the hotel already had the first one).
#include "charging/anulacion/ReversionFront.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

namespace reversion_front_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Importe;
using platform::Transaction;
using test::eur;
using test::t;

// A panel slot with a method and an amount with VAT.
data::FilaCobro caja(
    const char *codigo, const char *importe, const char *hab = "", const char *nombre = "")
{
    data::FilaCobro f;
    f.codigo = QString::fromUtf8(codigo);
    f.importe = eur(importe);
    f.habitacion = QString::fromUtf8(hab);
    f.nombre = QString::fromUtf8(nombre);
    f.abierta = true;
    return f;
}

// ---- The payment total and the slot values, from the values alone ----

struct CasoTotal
{
    const char *nombre;
    double f;
    bool agrupa;
    std::array<const char *, 5> imp; // nullptr: Null
    std::array<int, 5> tipo;
    std::array<const char *, 5> caja;
    const char *sinAgrupar;
    const char *total;
};

TEST(ReversionFrontCalculo, ThePaymentTotalCountsEachSlotAsItsKindAsks)
{
    const CasoTotal casos[] = {
        // Cash counts with VAT, the room its stored amount without.
        { "cash and room at 1.10", 1.10, false, { "10", "20", "0", "0", "0" }, { 0, 2, 0, 0, 0 },
            { "11", "22", "0", "0", "0" }, "0", "31,00" },
        // Prices without VAT: the cash slot is taken to the cent, not to the whole euro (11).
        { "cash at 0.10", 0.10, false, { "10,40", "0", "0", "0", "0" }, { 0, 0, 0, 0, 0 },
            { "11,44", "0", "0", "0", "0" }, "0", "11,44" },
        { "a zero slot ends the count", 1.10, false, { "0", "20", "0", "0", "0" },
            { 0, 2, 0, 0, 0 }, { "0", "22", "0", "0", "0" }, "0", "0,00" },
        { "a Null slot ends the count", 1.10, false, { "10", nullptr, "5", "0", "0" },
            { 0, 0, 2, 0, 0 }, { "11", "0", "5,50", "0", "0" }, "0", "11,00" },
        // After the grouped lines: the box replaces the label's total, a room adds its box.
        { "grouped, cash", 1.10, true, { "10", "0", "0", "0", "0" }, { 0, 0, 0, 0, 0 },
            { "5,50", "0", "0", "0", "0" }, "10", "5,00" },
        { "grouped, room", 1.10, true, { "20", "0", "0", "0", "0" }, { 2, 0, 0, 0, 0 },
            { "22", "0", "0", "0", "0" }, "10", "42,00" },
        { "grouped, no slot keeps the label", 1.10, true,
            { nullptr, nullptr, nullptr, nullptr, nullptr }, { 0, 0, 0, 0, 0 },
            { "0", "0", "0", "0", "0" }, "10", "11,00" },
    };
    for (const CasoTotal &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.comida = eur("6");
        v.bebida = eur("4");
        AjustesReversion a;
        a.agrupaLinea = c.agrupa;
        PrimeraLineaReversion p;
        DesgloseCobro panel;
        for (size_t i = 0; i < 5; ++i) {
            if (c.imp[i])
                p.imp[i] = eur(c.imp[i]);
            p.tipo[i] = c.tipo[i];
            panel.filas[i] = caja("1", c.caja[i]);
        }
        const TotalPagos tp = TotalPagosReversion(v, a, p, panel, eur(c.sinAgrupar));
        EXPECT_EQ(t(tp.total.toString()), c.total);
        EXPECT_EQ(tp.comida, eur("-6"));
        EXPECT_EQ(tp.bebida, eur("-4"));
    }
}

struct CasoFila
{
    const char *nombre;
    double f;
    bool ivaIncluido;
    int fila;
    int fpTips;
    std::array<const char *, 2> caja; // the two slots' boxes; "0" unused
    std::array<const char *, 2> imp;
    const char *tips;
    double factorDto;
    const char *total; // payment total
    // neto|bruto|tips|comida|bebida|otros, then the totals left for the next slots
    const char *valores;
    const char *totales;
};

TEST(ReversionFrontCalculo, EachSlotGetsItsAmountsTipsAndShares)
{
    const CasoFila casos[] = {
        { "the tips slot, prices with VAT", 1.10, false, 0, 0, { "12", "0" }, { "10,91", "0" }, "2",
            1, "12", "9,09|10,00|2,00|0,00|0,00|2,00", "0,00|0,00|2,00" },
        // Its net amount rounds to a cent: both amounts go, and the gross ends as the tips.
        { "a tips slot of one cent", 1.10, false, 0, 0, { "2,01", "0" }, { "0,01", "0" }, "2", 1,
            "2,01", "0,00|-2,00|2,00|0,00|0,00|2,00", "0,00|0,00|2,00" },
        { "the tips slot, amounts with VAT", 1.10, true, 0, 0, { "12", "0" }, { "10,91", "0" }, "2",
            1, "12", "8,91|10,00|2,00|0,00|0,00|2,00", "0,00|0,00|2,00" },
        { "one slot takes the totals", 1.10, false, 0, -1, { "11", "0" }, { "10", "0" }, "0", 1,
            "11", "10,00|11,00|0,00|-6,00|-4,00|0,00", "-6,00|-4,00|0,00" },
        { "one slot without discount factor", 1.10, false, 0, -1, { "11", "0" }, { "5", "0" }, "0",
            0, "11", "5,00|11,00|0,00|-3,00|-2,00|0,00", "-6,00|-4,00|0,00" },
        // Two slots: r2(-6 / 24) = -0.25 of 11, r2(-4 / 24) = -0.17 of 11.
        { "two slots, first", 1.10, false, 0, -1, { "11", "14,30" }, { "10", "13" }, "0", 1, "24",
            "10,00|11,00|0,00|-2,75|-1,87|0,00", "-6,00|-4,00|0,00" },
        // The tips slot among two: food and drink 0, the other r2(f) of its gross amount.
        { "two slots, the tips one", 1.10, false, 1, 1, { "11", "12" }, { "10", "10,91" }, "2", 1,
            "21", "9,09|10,00|2,00|0,00|0,00|11,00", "0,00|0,00|2,00" },
        // Prices without VAT: r2(-6 × 1.1 / 24) = -0.28 of 11.
        { "two slots at 0.10", 0.10, false, 0, -1, { "11", "14,30" }, { "10", "13" }, "0", 1, "24",
            "10,00|11,00|0,00|-3,08|-1,98|0,00", "-6,00|-4,00|0,00" },
    };
    for (const CasoFila &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.ivaIncluido = c.ivaIncluido;
        v.tips = eur(c.tips);
        v.factorDto = c.factorDto;
        v.base = eur("10");
        AjustesReversion a;
        PrimeraLineaReversion p;
        p.fpTips = c.fpTips;
        DesgloseCobro panel;
        for (size_t i = 0; i < 2; ++i) {
            p.imp[i] = eur(c.imp[i]);
            p.tipo[i] = 0;
            panel.filas[i] = caja("1", c.caja[i]);
        }
        TotalPagos tp { eur(c.total), eur("-6"), eur("-4"), Importe() };
        auto s = ValoresFilaReversion(c.fila, v, a, p, panel, tp);
        ASSERT_TRUE(s.ok()) << t(s.error());
        EXPECT_EQ(t(QStringList { s->neto.toString(), s->bruto.toString(), s->tips.toString(),
                      s->comida.toString(), s->bebida.toString(), s->otros.toString() }
                          .join(u'|')),
            c.valores);
        EXPECT_EQ(
            t(QStringList { tp.comida.toString(), tp.bebida.toString(), tp.otros.toString() }.join(
                u'|')),
            c.totales);
    }
}

// Where a share would divide by nothing, the slot fails with a notice instead of a crash.
TEST(ReversionFrontCalculo, ADivisionByZeroIsANotice)
{
    struct Caso
    {
        const char *nombre;
        double f;
        int fpTips;
        const char *tips;
        const char *total;
    };
    const Caso casos[] = {
        { "no payment total, prices with VAT", 1.10, -1, "0", "0" },
        { "no payment total, prices without", 0.10, -1, "0", "0" },
        { "a tips slot without tips among two", 1.10, 0, "0", "10" },
        { "a tips slot with no VAT figure", 0, 0, "1", "10" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.tips = eur(c.tips);
        v.base = eur("10");
        PrimeraLineaReversion p;
        p.fpTips = c.fpTips;
        DesgloseCobro panel;
        panel.filas[0] = caja("1", "11");
        panel.filas[1] = caja("1", "5");
        p.imp[0] = eur("10");
        p.imp[1] = eur("5");
        TotalPagos tp { eur(c.total), eur("-6"), Importe(), Importe() };
        auto s = ValoresFilaReversion(0, v, {}, p, panel, tp);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().startsWith(QStringLiteral("No se puede repartir el pago 1")))
            << t(s.error());
    }
}

// ---- Postings through the installed link, on both engines ----

// Department 7 (10 % VAT, prices with it): methods 1 cash "EF", 2 room, 3 invitation, 4 card
// "TJ", 5 cash that does not post "CO"; products of category 90: 1 food, 2 grouped food sent to
// department 9, 3 grouped drink. Ticket 315 of series A: 2 × 5.50 of food, 11.00 of grouped food
// and a promotional 3.30 of grouped drink; its cancelling ticket is 500 (or delivery note 41).
class ReversionFrontApuntes : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (7, 'Bar', 10, 2, 1, 1);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, NoActuFront) VALUES (7, 1, 'Efectivo', 0, 'EF', 0), "
            "(7, 2, 'Habitación', 2, '', 0), (7, 3, 'Invitación', 3, '', 0), "
            "(7, 4, 'Tarjeta', 1, 'TJ', 0), (7, 5, 'Cortesía', 0, 'CO', 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, Agrupar, DptoDest) VALUES "
            "(90, 1, 'Menú', 0, 100, 0, 0, 0, 0, 0, 0), "
            "(90, 2, 'Cena de gala', 0, 100, 0, 0, 0, 0, 1, 9), "
            "(90, 3, 'Vino', 1, 0, 100, 0, 0, 0, 1, 0);"
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, "
            "Categoria, Codigo, Unidades, Importe, Fecha, Hora, Edo, Turno, Camarero, "
            "Comensales, TipoCargo, Fp0, Imp0, Fp1, Imp1, Hab1, Nom1, FpTips, Donativo) VALUES "
            "(7, '12', 1, 315, 0, 'A', 90, 1, 2, 5.50, '2026-12-31', '23:50:00', 'Cerrada', 'M', "
            "5, 2, 'A', 1, 10, 2, 13, '807', 'GARCIA~80571~', -1, 0), "
            "(7, '12', 2, 315, 0, 'A', 90, 2, 1, 11.00, '2026-12-31', '23:50:00', 'Cerrada', "
            "'M', 5, 2, 'A', 1, 10, 2, 13, '807', 'GARCIA~80571~', -1, 0), "
            "(7, '12', 3, 315, 0, 'A', 90, 3, 1, 3.30, '2026-12-31', '23:50:00', 'Cerrada', "
            "'M', 5, 2, 'B', 1, 10, 2, 13, '807', 'GARCIA~80571~', -1, 0)"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        DesvioPMS = false;
        test::DbTest::TearDown();
    }

    static ClaveDocumento ticket315() { return { 7, QStringLiteral("A"), 315, 0 }; }

    // The reversal of ticket 315 paid in cash (box 11.00) and to room 807 (box 14.30).
    ReversionEnCurso reversion()
    {
        auto d = LeeDocumentoReversion(db(), ticket315(), 7);
        EXPECT_TRUE(d.ok()) << t(d.error());
        ReversionEnCurso r { .db = db(), .clave = ticket315() };
        if (d.ok())
            r.documento = *d;
        r.valores.numero = 315;
        r.valores.dptoLista = 7;
        r.valores.dptoTerminal = 7;
        r.valores.factorIva = 1.10;
        r.valores.comida = eur("20");
        r.valores.bebida = eur("3");
        r.valores.base = eur("23");
        r.valores.motivo = QStringLiteral("Error de cobro");
        r.panel.filas[0] = caja("1", "11");
        r.panel.filas[1] = caja("2", "14,30", "807", "GARCIA~80571~");
        return r;
    }

    // The caller's steps: the cancelling document (a line of its own in Tira) and the hand-over
    // before each posting, recorded in `pasos`.
    // The cancelling document is written without a series, as a negative ticket or note is, or
    // as a credit note of its own series (`serieAbono`).
    PasosReversion pasosDe(bool albaran = false, const QString &serieAbono = QString())
    {
        PasosReversion p;
        p.haceDocumento
            = [this, albaran, serieAbono](int tipo) -> platform::Result<DocumentoAnulacion> {
            pasos << QStringLiteral("documento %1").arg(tipo);
            auto e = db().exec(
                QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, "
                               "Albaran, Categoria, Codigo, Unidades, Importe, Edo, "
                               "CargoAFront, SerieTicket) VALUES (7, '12', 1, ?, ?, 90, 1, -1, "
                               "5.50, 'Cerrada', 0, ?)"),
                { albaran ? 0 : 500, albaran ? 41 : 0,
                    serieAbono.isEmpty() ? QVariant() : QVariant(serieAbono) });
            if (!e.ok())
                return platform::Result<DocumentoAnulacion>::failureOf(e);
            DocumentoAnulacion d;
            (albaran ? d.albaran : d.numero) = albaran ? 41 : 500;
            d.serie = serieAbono;
            return d;
        };
        p.antesDelApunte = [this](const ValoresFila &f) {
            pasos << QStringLiteral("antes %1 tras %2").arg(f.fila).arg(enlace->apuntes.size());
            return platform::Status();
        };
        p.trasElApunte = [this](const ValoresFila &f, bool hecho) {
            pasos << QStringLiteral("tras %1 %2").arg(f.fila).arg(hecho ? "hecho" : "no");
        };
        return p;
    }

    int marcaAnulacion()
    {
        auto n = db().scalar(QStringLiteral("SELECT MAX(CargoAFront) FROM Tira WHERE "
                                            "Departamento = 7 AND (N_Tiquet = 500 OR "
                                            "Albaran = 41)"));
        EXPECT_TRUE(n.ok());
        return n.ok() && !n->isNull() ? n->toInt() : -1;
    }

    // The posting log as "Ticket|Hab|Precio|Tips|EsContado|Entregado" rows.
    QStringList registro()
    {
        auto r = db().query(QStringLiteral("SELECT Ticket, Hab, Precio, Tips, EsContado, "
                                           "Entregado FROM OperacionesCargosFront ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << t(r.error());
        QStringList filas;
        if (r.ok())
            for (const QSqlRecord &f : *r)
                filas << QStringList { f.value(0).toString(), f.value(1).toString(),
                    eur(qPrintable(f.value(2).toString())).toString(),
                    eur(qPrintable(f.value(3).toString())).toString(),
                    QString::number(f.value(4).toInt()), QString::number(f.value(5).toInt()) }
                             .join(u'|');
        return filas;
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QStringList pasos;
};

// Cash, then the room: the cancelling document before the first slot, the caller's steps right
// before each posting, each slot with its own amount and shares (covers on slot 0 only), and the
// cancelling ticket's lines marked as posted.
// The cancelling document's lines are marked by its whole key: a credit note numbers from its
// own counter and a negative ticket has no series, so ticket 500 of the department's series
// beside either stays unmarked, and is not skipped by the next Z.
TEST_P(ReversionFrontApuntes, TheCancellingDocumentIsMarkedByItsWholeKey)
{
    for (const QString &serie : { QStringLiteral("FR"), QString() }) {
        SCOPED_TRACE(serie.isEmpty() ? "a negative ticket" : "a credit note");
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet = 500; INSERT INTO Tira (Departamento, "
                           "Mesa, Secuencia, N_Tiquet, Albaran, Categoria, Codigo, Unidades, "
                           "Importe, Edo, CargoAFront, SerieTicket) VALUES (7, '3', 1, 500, 0, "
                           "90, 1, 1, 8, 'Cerrada', 0, 'A')"));
        ReversionEnCurso r = reversion();
        Transaction tr(db());
        const platform::Status st = ReversionFront(r, pasosDe(false, serie));
        ASSERT_TRUE(st.ok()) << t(st.error());
        ASSERT_TRUE(tr.commit().ok());
        auto marcas = db().query(QStringLiteral("SELECT COALESCE(SerieTicket, '-'), CargoAFront "
                                                "FROM Tira WHERE Departamento = 7 AND N_Tiquet = "
                                                "500 ORDER BY SerieTicket"));
        ASSERT_TRUE(marcas.ok()) << t(marcas.error());
        QStringList vistas;
        for (const QSqlRecord &f : *marcas)
            vistas << f.value(0).toString() + u'|' + QString::number(f.value(1).toInt());
        vistas.sort();
        EXPECT_EQ(vistas,
            (QStringList { serie.isEmpty() ? QStringLiteral("-|1") : QStringLiteral("A|0"),
                serie.isEmpty() ? QStringLiteral("A|0") : QStringLiteral("FR|1") }));
    }
}

// The link whose room method (2) diverts its charges to another hotel; each posting notes
// whether it went there.
class EnlaceDesvioHabitacion : public test::EnlaceHotelFalso
{
public:
    platform::Result<bool> CompruebaDesvioPMS(int, int forma) override { return forma == 2; }
    platform::Result<int> CompruebaDesvioServerPMS(int, int forma) override
    {
        return forma == 2 ? 1 : 0;
    }
    hotel::ResultadoApunte CargaFront(platform::Db &db, const hotel::CargoFront &c) override
    {
        const hotel::Desvio d = hotel::Desvio::actual();
        destinos << c.habitacion
                + (d.externo() ? QStringLiteral("|otro") : QStringLiteral("|casa"));
        return test::EnlaceHotelFalso::CargaFront(db, c);
    }
    QStringList destinos;
};

// A slot whose method diverts reverses its posting at the other hotel, and the diversion ends with
// the reversal: neither the window that started it nor the terminal's settings keep it.
TEST_P(ReversionFrontApuntes, ADivertedSlotKeepsItsDiversionToTheReversal)
{
    auto desvio = std::make_shared<EnlaceDesvioHabitacion>();
    hotel::InstalaEnlaceHotel(desvio);
    RutasHotelDelCierre ventana;
    ReversionEnCurso r = reversion();
    Transaction tr(db());
    const platform::Status st = ReversionFront(r, pasosDe());
    ASSERT_TRUE(st.ok()) << t(st.error());
    ASSERT_TRUE(tr.commit().ok());
    EXPECT_EQ(desvio->destinos, (QStringList { "EF|casa", "807|otro" }));
    EXPECT_FALSE(ventana.rutas().desvioPMS || ventana.rutas().desvioServer);
    EXPECT_FALSE(RutasHotelDelTerminal().desvioPMS || DesvioPMS || terminal::DesvioServerPMS);
}

TEST_P(ReversionFrontApuntes, EachSlotIsPostedTurnedAfterTheCallersSteps)
{
    ReversionEnCurso r = reversion();
    Transaction tr(db());
    const platform::Status st = ReversionFront(r, pasosDe());
    ASSERT_TRUE(st.ok()) << t(st.error());
    ASSERT_TRUE(tr.commit().ok());
    EXPECT_EQ(pasos,
        (QStringList {
            "documento 0", "antes 0 tras 0", "tras 0 hecho", "antes 1 tras 1", "tras 1 hecho" }));
    // Payment total 11.00 + 13.00: food r2(-20 / 24) = -0.83, drink r2(-3 / 24) = -0.13.
    EXPECT_EQ(enlace->apuntes,
        (QStringList { "Cargo|EF|||2|-10,00|-9,13|-1,43|0,00|500|0|5",
            "Cargo|807|GARCIA~80571~||0|-13,00|-11,87|-1,86|0,00|500|0|5" }));
    EXPECT_EQ(marcaAnulacion(), 1);
    EXPECT_EQ(r.anulacion.numero, 500);
}

// The hotel refuses slot 1 after slot 0 was posted: the reversal fails with the posting notice,
// the caller rolls back. Through a channel the roll-back undoes, the posting log is as before;
// through one it does not, the log keeps slot 0's posting, and trying again posts slot 1 only.
TEST_P(ReversionFrontApuntes, ARefusedSlotAfterAPostedOneFailsAndIsNotReversedTwice)
{
    for (const bool entrega : { false, true }) {
        SCOPED_TRACE(entrega ? "delivered at once" : "undone by the roll-back");
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        pasos.clear();
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        enlace->entrega = entrega;
        enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
        hotel::InstalaEnlaceHotel(enlace);
        ReversionEnCurso r = reversion();
        {
            Transaction tr(db());
            const platform::Status st = ReversionFront(r, pasosDe());
            ASSERT_FALSE(st.ok());
            EXPECT_EQ(st.error(),
                QStringLiteral("No se ha podido efectuar el apunte en Front "
                               "Office..."));
            EXPECT_EQ(r.aviso.titulo, QStringLiteral("Error de apunte en FRONT"));
            EXPECT_EQ(pasos,
                (QStringList { "documento 0", "antes 0 tras 0", "tras 0 hecho", "antes 1 tras 1",
                    "tras 1 no" }));
            tr.rollback();
        }
        ASSERT_TRUE(
            RegistraEntregasReversion(db(), MesaReversion(ticket315()), r.entregas, 500, 0).ok());
        EXPECT_EQ(marcaAnulacion(), -1); // the cancelling ticket went with the roll-back
        EXPECT_EQ(registro(), entrega ? QStringList { "500|EF|-10,00|0,00|0|1" } : QStringList {});
        if (!entrega)
            continue;

        // Again, the hotel taking everything: slot 0 counts as made.
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        enlace->entrega = true;
        hotel::InstalaEnlaceHotel(enlace);
        ReversionEnCurso otra = reversion();
        Transaction tr(db());
        const platform::Status st = ReversionFront(otra, pasosDe());
        ASSERT_TRUE(st.ok()) << t(st.error());
        ASSERT_TRUE(tr.commit().ok());
        EXPECT_EQ(enlace->apuntes,
            QStringList { "Cargo|807|GARCIA~80571~||0|-13,00|-11,87|-1,86|0,00|500|0|5" });
        EXPECT_EQ(registro(), QStringList { "500|EF|-10,00|0,00|0|0" });
    }
}

// An invitation in slot 0 of a document whose charge kept no postings: the cancelling document
// for its kind, the invitation turned under its whole entry, the kind in its fifth character and
// the invited person whole, as the charge posted them; no hand-over, the lines marked. Refused,
// it fails the reversal; with a method that does not post, nothing is posted.
TEST_P(ReversionFrontApuntes, AnInvitationSlotIsPostedAsAnInvitation)
{
    sql(QStringLiteral("UPDATE Tira SET Fp0 = 3, Imp0 = 15, Hab0 = 'INV-G12', "
                       "Nom0 = 'Cena de empresa', Imp1 = NULL WHERE N_Tiquet = 315"));
    for (const bool rehusa : { false, true }) {
        SCOPED_TRACE(rehusa ? "refused" : "posted");
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet = 500"));
        pasos.clear();
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        if (rehusa)
            enlace->respuestas[0] = hotel::EstadoApunte::Fallido;
        hotel::InstalaEnlaceHotel(enlace);
        ReversionEnCurso r = reversion();
        r.panel.filas[0] = caja("3", "16,50", "INV01", "Director");
        r.panel.filas[1] = {};
        Transaction tr(db());
        const platform::Status st = ReversionFront(r, pasosDe());
        EXPECT_EQ(pasos, (QStringList { "documento 3", rehusa ? "tras 0 no" : "tras 0 hecho" }));
        if (rehusa) {
            EXPECT_FALSE(st.ok());
            EXPECT_TRUE(enlace->apuntes.isEmpty());
            continue;
        }
        ASSERT_TRUE(st.ok()) << t(st.error());
        EXPECT_EQ(enlace->apuntes,
            QStringList {
                "Invitacion|INV-G12|G|Cena de empresa|2|-16,50|-20,00|-3,00|0,00|500|0|5" });
        EXPECT_EQ(marcaAnulacion(), 1);
    }

    // Its method does not post, so its charge posted nothing: nothing is taken back, and the
    // document is cancelled all the same.
    sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet = 500; UPDATE Formas_Pago SET "
                       "NoActuFront = 1 WHERE IdDepartamento = 7 AND IdCodFormaPago = 3"));
    pasos.clear();
    enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    ReversionEnCurso r = reversion();
    r.panel.filas[0] = caja("3", "16,50", "INV-G12", "Cena de empresa");
    r.panel.filas[1] = {};
    Transaction tr(db());
    const platform::Status st = ReversionFront(r, pasosDe());
    ASSERT_TRUE(st.ok()) << t(st.error());
    EXPECT_EQ(pasos, QStringList { "documento 3" });
    EXPECT_TRUE(enlace->apuntes.isEmpty()) << t(enlace->apuntes.join(u'\n'));
}

// The slot posting's branches: a ticket's slot 0 and later slots, a delivery note in
// pre-invoice mode, and a method that does not post (a log row on a ticket, nothing on a
// delivery note).
TEST_P(ReversionFrontApuntes, ASlotPostsAsItsBranchAsks)
{
    struct Caso
    {
        const char *nombre;
        int fila;
        int forma;
        bool albaran;
        bool ivaIncluido;
        const char *apunte; // "" none
        QStringList registro;
        int marca;
    };
    const Caso casos[] = {
        { "ticket, slot 0", 0, 1, false, false, "Cargo|EF|||2|-10,00|-6,00|0,00|0,00|500|0|5", {},
            1 },
        { "ticket, slot 0 with VAT", 0, 1, false, true,
            "Cargo|EF|||2|-11,00|-6,00|0,00|0,00|500|0|5", {}, 1 },
        { "ticket, later slot", 1, 4, false, false, "Cargo|TJ|||0|-10,00|-6,00|0,00|0,00|500|0|5",
            {}, 1 },
        { "delivery note", 1, 1, true, false, "Cargo|EF|||2|-10,00|-6,00|0,00|0,00|41|41|5", {},
            1 },
        { "ticket, not posted", 0, 5, false, false, "", { "500|CO|-11,00|-1,00|1|0" }, 0 },
        { "delivery note, not posted", 0, 5, true, false, "", {}, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront; DELETE FROM Tira WHERE "
                           "N_Tiquet = 500 OR Albaran = 41"));
        enlace->apuntes.clear();
        ReversionEnCurso r = reversion();
        r.ajustes.preFactura = c.albaran;
        if (c.albaran)
            r.valores.numero = 0;
        r.valores.ivaIncluido = c.ivaIncluido;
        Transaction tr(db());
        ASSERT_TRUE(pasosDe(c.albaran).haceDocumento(0).ok());
        r.anulacion
            = c.albaran ? DocumentoAnulacion { 0, 41, {} } : DocumentoAnulacion { 500, 0, {} };
        r.panel.filas[size_t(c.fila)] = caja(qPrintable(QString::number(c.forma)), "11");
        ValoresFila f;
        f.fila = c.fila;
        f.formaPago = c.forma;
        f.bruto = eur("11");
        f.neto = eur("10");
        f.tips = eur("1");
        f.comida = eur("-6");
        f.habitacion = c.forma == 4 ? QStringLiteral("TJ")
            : c.forma == 5          ? QStringLiteral("CO")
                                    : QStringLiteral("EF");
        const platform::Status st = ApunteFilaReversion(r, f);
        ASSERT_TRUE(st.ok()) << t(st.error());
        EXPECT_EQ(enlace->apuntes,
            *c.apunte ? QStringList { QString::fromUtf8(c.apunte) } : QStringList {});
        EXPECT_EQ(registro(), c.registro);
        EXPECT_EQ(marcaAnulacion(), c.marca);
        tr.rollback();
    }
}

// With the stock files kept: slot 0 of a ticket writes its summary (with the VAT text) and its
// lines before posting, and a write that fails stops it before the posting; a later slot in the
// service-charge format writes only the tips record, and only with tips; the file check that
// finds no charge fails the slot.
TEST_P(ReversionFrontApuntes, StockRecordsAndTheFileCheckGateTheSlot)
{
    struct Caso
    {
        const char *nombre;
        int fila;
        bool hestrava;
        const char *tips;
        bool almacenOk;
        bool enFichero;
        bool comprueba;
        QStringList almacen;
        bool apuntado;
        bool ok;
    };
    const Caso casos[] = {
        { "slot 0", 0, false, "0", true, true, false,
            { "BCF|EF|-10,00|10.00|Anular", "BLI2|EF|-10,00||Anular" }, true, true },
        { "slot 0, stock down", 0, false, "0", false, true, false, {}, false, false },
        { "later slot", 1, false, "0", true, true, false,
            { "BCF|EF|-10,00||Anular", "BLI2|EF|-10,00||Anular" }, true, true },
        { "later slot, service charge, no tips", 1, true, "0", true, true, false, {}, true, true },
        { "later slot, service charge, tips", 1, true, "1", true, true, false,
            { "BCF2|EF|-10,00|10.00|Anular" }, true, true },
        { "the charge is not in the file", 0, false, "0", true, false, true,
            { "BCF|EF|-10,00|10.00|Anular", "BLI2|EF|-10,00||Anular" }, true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        enlace->almacenOk = c.almacenOk;
        enlace->enFichero = c.enFichero;
        hotel::InstalaEnlaceHotel(enlace);
        ReversionEnCurso r = reversion();
        r.ajustes.almacen = true;
        r.ajustes.hestrava = c.hestrava;
        r.ajustes.compruebaCargos = c.comprueba;
        r.anulacion = { 500, 0, {} };
        ValoresFila f;
        f.fila = c.fila;
        f.formaPago = 1;
        f.bruto = eur("11");
        f.neto = eur("10");
        f.tips = eur(c.tips);
        f.habitacion = QStringLiteral("EF");
        Transaction tr(db());
        const platform::Status st = ApunteFilaReversion(r, f);
        EXPECT_EQ(st.ok(), c.ok) << t(st.error());
        EXPECT_EQ(enlace->almacen, c.almacen);
        EXPECT_EQ(enlace->apuntes.size(), c.apuntado ? 1 : 0);
        tr.rollback();
    }
}

// The grouped lines: the cancelling document first; each grouped line posted on its own to its
// destination department and taken off the slot that paid it and off the totals; the others
// added up as the net total left; the promotional article passed over.
TEST_P(ReversionFrontApuntes, GroupedLinesArePostedOneByOneAndComeOffTheSlots)
{
    struct Caso
    {
        const char *nombre;
        double f;
        bool ivaIncluido;
        std::array<const char *, 2> cajas;
        const char *apunte;
        std::array<const char *, 2> quedan;
        const char *sinAgrupar;
        const char *comida;
    };
    const Caso casos[] = {
        { "prices with VAT", 1.10, false, { "25,30", "0" },
            "Linea|9|EF|||0|-1|-10,00|10,00|0,00|0,00|500", { "14,30", "0,00" }, "10,00", "10,00" },
        // Prices without VAT: the gross price is the price with VAT to the cent, and the line
        // comes off the first slot it fits in.
        { "prices without VAT", 0.10, true, { "5,50", "22" },
            "Linea|9|EF|||0|-1|-12,10|12,10|0,00|0,00|500", { "5,50", "9,90" }, "11,00", "7,90" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet = 500"));
        enlace->apuntes.clear();
        pasos.clear();
        ReversionEnCurso r = reversion();
        r.ajustes.agrupaLinea = true;
        r.ajustes.traspasoFra = true;
        r.valores.factorIva = c.f;
        r.valores.ivaIncluido = c.ivaIncluido;
        r.panel.filas[0] = caja("1", c.cajas[0]);
        r.panel.filas[1] = *c.cajas[1] == '0' ? data::FilaCobro {} : caja("4", c.cajas[1]);
        Transaction tr(db());
        const platform::Status st = ReversionLineasAgrupadas(r, pasosDe());
        ASSERT_TRUE(st.ok()) << t(st.error());
        EXPECT_EQ(pasos, QStringList { "documento 0" });
        EXPECT_EQ(enlace->apuntes, QStringList { QString::fromUtf8(c.apunte) });
        EXPECT_EQ(t(r.panel.filas[0].valor().toString()), c.quedan[0]);
        EXPECT_EQ(t(r.panel.filas[1].valor().toString()), c.quedan[1]);
        EXPECT_EQ(t(r.sinAgrupar.toString()), c.sinAgrupar);
        EXPECT_EQ(t(r.valores.comida.toString()), c.comida);
        tr.rollback();
    }
}

// After the grouped lines the slot pass reverses only what is left: 14.30 of the 25.30.
TEST_P(ReversionFrontApuntes, TheSlotsReverseWhatTheGroupedLinesLeft)
{
    ReversionEnCurso r = reversion();
    r.ajustes.agrupaLinea = true;
    r.ajustes.traspasoFra = true;
    r.panel.filas[0] = caja("1", "25,30");
    r.panel.filas[1] = {};
    sql(QStringLiteral("UPDATE Tira SET Imp1 = NULL WHERE N_Tiquet = 315"));
    r.documento = *LeeDocumentoReversion(db(), ticket315(), 7);
    Transaction tr(db());
    const platform::Status st = ReversionFront(r, pasosDe());
    ASSERT_TRUE(st.ok()) << t(st.error());
    EXPECT_EQ(pasos, (QStringList { "documento 0", "antes 0 tras 1", "tras 0 hecho" }));
    EXPECT_EQ(enlace->apuntes,
        (QStringList { "Linea|9|EF|||0|-1|-10,00|10,00|0,00|0,00|500",
            "Cargo|EF|||2|-13,00|-10,00|-3,00|0,00|500|0|5" }));
}

// A grouped line the hotel refuses fails the reversal at once: the next grouped line is not
// posted, so a later success cannot hide the refusal.
TEST_P(ReversionFrontApuntes, ARefusedGroupedLineStopsTheReversal)
{
    // The drink is an ordinary grouped line now.
    sql(QStringLiteral("UPDATE Tira SET TipoCargo = 'A' WHERE N_Tiquet = 315 AND Secuencia = 3"));
    enlace->respuestas[0] = hotel::EstadoApunte::Rechazado;
    ReversionEnCurso r = reversion();
    r.ajustes.agrupaLinea = true;
    r.panel.filas[1] = {};
    Transaction tr(db());
    const platform::Status st = ReversionFront(r, pasosDe());
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), QStringLiteral("No se ha podido efectuar el apunte en Front Office..."));
    EXPECT_TRUE(enlace->apuntes.isEmpty());
    EXPECT_EQ(pasos, QStringList { "documento 0" });
}

// A cancelling routine that made no document (number 0) stops the reversal before anything is
// posted, in either pass.
TEST_P(ReversionFrontApuntes, NoCancellingDocumentPostsNothing)
{
    for (const bool agrupa : { false, true }) {
        SCOPED_TRACE(agrupa ? "grouped lines" : "slots");
        ReversionEnCurso r = reversion();
        r.ajustes.agrupaLinea = agrupa;
        PasosReversion p = pasosDe();
        p.haceDocumento
            = [](int) { return platform::Result<DocumentoAnulacion>(DocumentoAnulacion {}); };
        Transaction tr(db());
        const platform::Status st = ReversionFront(r, p);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(
            st.error(), QStringLiteral("No se ha podido efectuar la anulación del Tiquet: 315"));
        EXPECT_TRUE(enlace->apuntes.isEmpty());
        EXPECT_TRUE(pasos.isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(ReversionFrontApuntes);

} // namespace reversion_front_tests
