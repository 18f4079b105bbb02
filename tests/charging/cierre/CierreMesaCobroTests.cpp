// The close of a table charged from a handheld terminal, on the demo site: the payment data of
// its slots, the shares of its lines, its kind and number, its postings through a recording
// hotel link, and what follows the commit (status text, paid ticket, offer voucher).
#include "charging/cierre/CierreMesaCobro.h"

#include "charging/ImprimeTicket.h"
#include "data/cobro/PartesLineas.h"
#include "data/lookups/Departamentos.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "support/ParametrosHandheld.h"
#include "support/ProgramaAnota.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using kuz::test::eur;
using kuz::test::t;
using platform::Clock;
using platform::Importe;
using platform::Modal;

namespace {

// The slots as a handheld sends them when its frame names only the first ones.
PagosHandheld pagos(std::initializer_list<std::array<const char *, 4>> filas)
{
    PagosHandheld p;
    // Each of the five slots gets a value before the rows overwrite them from slot 0 on, so a test
    // names just the slots it cares about. Slot 0 defaults to four zeros, while the others keep
    // null texts for room and name. At most five rows may be passed, since the index follows the
    // list and not the array.
    for (int i = 0; i < 5; ++i)
        p[size_t(i)] = { QStringLiteral("0"), QStringLiteral("0"),
            i == 0 ? QStringLiteral("0") : QString(), i == 0 ? QStringLiteral("0") : QString() };
    int i = 0;
    for (const auto &s : filas) {
        for (int k = 0; k < 4; ++k)
            p[size_t(i)][size_t(k)] = QString::fromUtf8(s[size_t(k)]);
        ++i;
    }
    return p;
}

// One order line for mesa() to insert. The price is for one unit, as text for eur(): the line { 2,
// 2, "5" } is worth 10.
struct Linea
{
    int codigo; // product of category 90: 1 food, 2 drink, 3 mixed 60/40, 4 grouped food
    double unidades;
    const char *importe;
    bool noAplicaDto = false;
};

// The demo site, a clock on a Friday at 14:03:27 (the bar's offer is on), every printer spooled
// into a folder, products of every kind in category 90, and a recording hotel link.
class HandheldClose : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base fixture can skip or fail fatally. GoogleTest then still returns here, so the
        // check below must leave before anything touches a database that may not be open.
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The copy is taken before loadDemo() and CargaParametros() change the global parameters,
        // and TearDown puts it back. A test can therefore set fields of Param freely.
        m_param = Param;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        Clock::set(QDateTime(QDate(2026, 3, 27), QTime(14, 3, 27)));
        ASSERT_TRUE(m_carpeta.isValid());
        test::cuentasEnCarpeta(m_carpeta.path());
        test::parametrosHandheld();
        cNIF = QStringLiteral("B00000000");
        cCabeceraBono = QStringLiteral("          Restaurante Demo KUZ          ");
        // Department 1 posts net amounts to the hotel and runs no offers, so the voucher tests use
        // department 2. Departments 8 and 9 give a second 10 % rate and a 0 % one. Product 4 alone
        // is grouped and has a destination department, 2, which the posting of grouped lines
        // expects to see.
        sql(QStringLiteral(
            "UPDATE Departamentos SET EnviaFrontIvaInc = 0, ActivarOfertas = 0 "
            "WHERE IdDepartamento = 1;"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (8, 'Tienda', 10, 2, 1, 1), (9, 'Sin IVA', 0, 1, 1, 1);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(8, 1, 'Efectivo', 0), (9, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, Agrupar, DptoDest) VALUES "
            "(90, 1, 'Menú', 0, 100, 0, 0, 0, 0, 0, 0), (90, 2, 'Vino', 1, 0, 100, 0, 0, 0, 0, 0), "
            "(90, 3, 'Sangría con tapa', 2, 60, 40, 0, 0, 0, 0, 0), "
            "(90, 4, 'Cena de gala', 0, 100, 0, 0, 0, 0, 1, 2);"));
        // The link is installed as a shared pointer and also kept in the fixture, so a test reads
        // what was posted. A test that assigns a new link must install it again, or the close goes
        // on using the old one.
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        // Each dialog is recorded and then rejected at once, so a close that shows a notice does
        // not wait for a person. A question shown through this script thus counts as not accepted;
        // a test that needs another answer installs its own script.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        // The script goes first because its lambda holds this fixture's pointer, which is about to
        // end.
        Modal::script({});
        // The form is asked for only when already loaded, so the tests that never opened the sales
        // screen do not create it here.
        if (platform::Forms::loaded<sales::fKUZ>())
            platform::Forms::unload<sales::fKUZ>();
        charging::ReiniciaMaquetas();
        hotel::ReiniciaEnlaceHotel();
        Clock::reset();
        Param = m_param;
        DesvioPMS = false;
        test::DbTest::TearDown();
    }

    // Fills an open table through plain inserts, numbered from 1 in list order. The fixed values
    // matter to later checks: 3 covers, waiter 2, category 90 and no discounts. A non-zero nTiquet
    // stands for a bill already printed, and the caller then passes the matching state in edo.
    void mesa(int dpto, const QString &codigo, std::initializer_list<Linea> lineas, int nTiquet = 0,
        const char *edo = "Abierta")
    {
        int s = 0;
        for (const Linea &l : lineas) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, \"Desc\", "
                               "TipoCargo, Moneda, Tarifa) VALUES (?, ?, ?, 3, 90, ?, ?, 0, 2, ?, "
                               "?, ?, ?, 0, 0, ?, 'A', 'EUR', 'N')"),
                { dpto, codigo, ++s, l.codigo, nTiquet, l.unidades, eur(l.importe).toVariant(),
                    QString::fromLatin1(edo), l.noAplicaDto ? 1 : 0,
                    QStringLiteral("%1-%2").arg(codigo).arg(s) });
            // In a helper, ASSERT ends just the helper: the calling test carries on with the lines
            // inserted so far, already marked as failed.
            ASSERT_TRUE(r.ok()) << t(r.error());
        }
    }
    // Returns the number the next document will take, not the last one used. Tests read it before
    // the close and expect the ticket to carry that value and the column to stand one higher
    // afterwards. The column name goes in as text because SQL cannot bind an identifier.
    int contador(int dpto, const char *columna = "Tiquet")
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                        .arg(QLatin1String(columna)),
                { dpto })
            ->toInt();
    }
    // A failed query gives -1, which no expected count equals, so the caller's check fails as well
    // as the one here.
    int cuenta(const QString &sql, const QVariantList &v = {})
    {
        auto r = db().scalar(sql, v);
        EXPECT_TRUE(r.ok()) << t(r.error());
        return r.ok() ? r->toInt() : -1;
    }
    int abiertas(int dpto, const QString &m)
    {
        return cuenta(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
            { dpto, m });
    }
    int cerradas(int dpto, const QString &m)
    {
        return cuenta(
            QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = ? AND Mesa = ?"),
            { dpto, m });
    }
    // The close takes covers, total and discount by reference, so they are kept in members where
    // the test can read what came back. The total goes in net and returns with VAT in department
    // 1: 24.5 becomes 26,95. Its default is no sum of the table's lines; a test passes its own
    // when the amount matters.
    bool cobra(int dpto, const QString &m, const PagosHandheld &p, const char *total = "24.5",
        int comensales = 2)
    {
        m_comensales = comensales;
        m_total = eur(total);
        // A discount of 15 goes in so that the check after the call proves something: it must come
        // back as zero whether the close succeeds or is refused.
        Importe dto = eur("15");
        // The 7 differs on purpose from the waiter 2 that mesa() writes, so a test can tell that
        // the closed lines keep the waiter who booked them.
        const bool r = CierraMesaCobro(dpto, 7, m, m_comensales, m_total, dto, p);
        EXPECT_TRUE(dto.isZero());
        return r;
    }
    QList<QByteArray> trabajos(const char *impresora)
    {
        return test::trabajosEnCola(QDir(m_carpeta.path()).filePath(QLatin1String(impresora)));
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QStringList avisos;
    int m_comensales = 0;
    Importe m_total;
    QTemporaryDir m_carpeta;

    // Runs `paso` on a thread of its own, on a connection of its own installed as the thread's;
    // a connection that does not open goes to `fallos`.
    void enOtroHilo(QStringList &fallos, const std::function<void()> &paso)
    {
        // The failure list and the step are captured by reference. That holds because the join
        // below ends the thread before this function returns, and for the same reason the caller
        // reads the list afterwards without a lock.
        std::thread obrero([&] {
            platform::Db suya;
            if (const platform::Status st = database().open(suya); !st.ok()) {
                fallos << st.error();
                return;
            }
            {
                // The inner block makes the thread give up its installed connection before that
                // connection is closed. Closing it first would leave the thread's current
                // connection pointing at a closed one.
                const ConexionDelHilo propia(suya);
                paso();
            }
            suya.close();
        });
        obrero.join();
    }

private:
    TerminalParams m_param;
};

// ---- Payment data ----

TEST_P(HandheldClose, SlotsBecomeThePaymentDataOfTheTicket)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        PagosHandheld pagos;
        const char *esperado; // reserva|nombre|habitacion|flag|pagados|Fp,Imp,ImpIva,Hab,Nom x2
    };
    // Slot 0 alone gives the reservation and the name, while the room is that of the last room
    // slot: 101 and 202 give reservation 1, "Ana " and 202. The number in brackets is the
    // reservation, and the blank before it stays in the name. An invitation's name is prefixed
    // with the fifth character of its room text, or a blank when it is shorter, and "~".
    const Caso casos[] = {
        { "twelve and a half at 1.10", 1, pagos({ { "1", "12.50", "0", "0" } }),
            "0|||0|1|1,11,36,12,50,0,0|0,0,00,0,00,," },
        { "the same without VAT", 9, pagos({ { "1", "12.50", "0", "0" } }),
            "0|||0|1|1,12,50,12,50,0,0|0,0,00,0,00,," },
        { "a room charge in slot 0", 1, pagos({ { "4", "30", "  4127X", "Perez (4521)" } }),
            "4521|Perez |4127X|1|1|4,27,27,30,00,4127X,Perez (4521)|0,0,00,0,00,," },
        { "two room charges", 1,
            pagos({ { "4", "10", "101", "Ana (1)" }, { "4", "5,5", "202", "Luis (2)" } }),
            "1|Ana |202|1|2|4,9,09,10,00,101,Ana (1)|4,5,00,5,50,202,Luis (2)" },
        { "cash first, then a room", 1,
            pagos({ { "1", "10", "0", "0" }, { "4", "5", "303", "Eva (7)" } }),
            "0||303|1|2|1,9,09,10,00,0,0|4,4,55,5,00,303,Eva (7)" },
        { "an invitation with a short entry", 1, pagos({ { "5", "8", "AB", "Director" } }),
            "0|||0|1|5,7,27,8,00,AB, ~Director|0,0,00,0,00,," },
        { "an invitation with five characters", 1, pagos({ { "5", "8", " ABCD", "Director" } }),
            "0|||0|1|5,7,27,8,00, ABCD,D~Director|0,0,00,0,00,," },
        { "10,06 in two slots of 5,03: their bases add up to the ticket's", 1,
            pagos({ { "1", "5.03", "0", "0" }, { "1", "5.03", "0", "0" } }),
            "0|||0|2|1,4,58,5,03,0,0|1,4,57,5,03,0,0" },
        { "a form the department lacks, with nothing paid", 1,
            pagos({ { "1", "3", "0", "0" }, { "77", "0", "", "" } }),
            "0|||0|1|1,2,73,3,00,0,0|77,0,00,0,00,," },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The rate is asked for each department, because the net amounts depend on it: 12,50 gives
        // 11,36 net at 1.10 in department 1 and stays 12,50 in department 9.
        auto iva = DevuelveIva(c.dpto, false);
        ASSERT_TRUE(iva.ok());
        auto d = LeePagosHandheld(c.dpto, c.pagos, *iva);
        ASSERT_TRUE(d.ok()) << t(d.error());
        // A refused input is a successful result that carries a rejection, so ok() alone would not
        // show that the slots were accepted.
        ASSERT_FALSE(d->rechazo);
        QStringList partes { QString::number(d->reserva), d->nombre, d->habitacion,
            QString::number(int(d->habitacionEnPagos)), QString::number(d->pagados) };
        // Two slots are enough for these cases, since none fills a third. In the case of 10,06 the
        // whole has a base of 9,15, while 5,03 alone has 4,57; twice that is 9,14, so the missing
        // cent goes to the first slot as 4,58.
        for (int i = 0; i < 2; ++i) {
            const PagoHandheld &p = d->pagos[size_t(i)];
            partes << QStringList { QString::number(p.forma), p.neto.toString(),
                p.conIva.toString(), p.habitacion, p.nombre }
                          .join(u',');
        }
        EXPECT_EQ(t(partes.join(u'|')), c.esperado);
    }
}

TEST_P(HandheldClose, ARoomChargeInTheFifthSlotMakesNoDeliveryNote)
{
    // Slot indexes count from 0, so 3 is the fourth slot and 4 the fifth. The same room charge
    // sets the flag in the fourth and leaves it unset in the fifth.
    for (int slot : { 3, 4 }) {
        PagosHandheld p = pagos({ { "1", "1", "0", "0" } });
        p[size_t(slot)] = { QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("101"),
            QStringLiteral("Ana") };
        auto d = LeePagosHandheld(1, p, 1.1);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->habitacionEnPagos, slot < 4) << slot;
    }
}

// Refused before any write: False, one error row naming the field and the slot, the notice,
// the table open and the counter where it was.
TEST_P(HandheldClose, BadInputIsRefusedBeforeAnyWrite)
{
    // One table serves all the cases, since a refusal must leave it as it was. A case that wrongly
    // closed it would also break the checks of those after it.
    mesa(1, QStringLiteral("H1"), { { 1, 1, "10" } });
    struct Caso
    {
        int dpto;
        const char *mesa;
        PagosHandheld pagos;
        const char *aviso;
    };
    // The notices count slots from 1. Amounts follow a stricter rule than a number parser's, as
    // "1e3" is refused, and the form must be a whole number. Form 77 is refused here because it
    // carries 5; with an amount of 0 it is accepted, as the payment data cases show.
    const Caso casos[] = {
        { 1, "H1", pagos({ { "1", "12,5x", "0", "0" } }), "importe no válido en el pago 1" },
        { 1, "H1", pagos({ { "1", "5", "0", "0" }, { "1", "1e3", "", "" } }),
            "importe no válido en el pago 2" },
        { 1, "H1", pagos({ { "efectivo", "5", "0", "0" } }),
            "forma de pago no válido en el pago 1" },
        { 1, "H1", pagos({ { "1.5", "5", "0", "0" } }), "forma de pago no válido en el pago 1" },
        { 1, "H1", pagos({ { "1", "5", "0", "0" }, { "77", "5", "", "" } }),
            "forma de pago no válido en el pago 2" },
        { 1, "H1", pagos({ { "4", "10", "  ", "Ana" } }), "habitación no válido en el pago 1" },
        { 1, "H1", pagos({ { "4", "10", "101", "Ana (12x)" } }), "nombre no válido en el pago 1" },
        { 1, "  ", pagos({ { "1", "10", "0", "0" } }), "código de mesa no válido" },
        { 42, "H1", pagos({ { "1", "10", "0", "0" } }), "departamento no válido" },
    };
    const int antes = contador(1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aviso);
        avisos.clear();
        // The error rows are cleared for each case, so the count of exactly 1 below belongs to
        // this refusal.
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        EXPECT_FALSE(cobra(c.dpto, QString::fromUtf8(c.mesa), c.pagos));
        const QString texto
            = QStringLiteral("Cobro del terminal rechazado: ") + QString::fromUtf8(c.aviso);
        // The dialog and the error row share one text; the dialog puts its title in front.
        // Comparing the joined list also proves that a single notice was shown.
        EXPECT_EQ(t(avisos.join(u'|')), t(QStringLiteral("Error de cobro: ") + texto));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                        "Descripcion = ?"),
                      { texto }),
            1);
        // Table H1 of department 1 is checked even when the case names a blank table or department
        // 42: a bad key must not reach another table.
        EXPECT_EQ(abiertas(1, QStringLiteral("H1")), 1);
        EXPECT_EQ(cerradas(1, QStringLiteral("H1")), 0);
        EXPECT_EQ(contador(1), antes);
        EXPECT_TRUE(enlace->apuntes.isEmpty());
    }
}

// ---- Shares of lines ----

TEST_P(HandheldClose, SharesOfLinesWithAndWithoutVat)
{
    // Builds a line without the database. The type decides where its amount goes: 0 to food, 1 to
    // drink, 3 to other, and 2 by the percentages, which is why lines of the other types can pass
    // 0 for them.
    const auto linea = [](int tipo, double comida, double bebida, double unidades,
                           const char *importe, bool noAplica = false) {
        charging::LineaCobro l;
        l.categoria = 90;
        l.tipo = tipo;
        l.porComida = comida;
        l.porBebida = bebida;
        l.porOtros = 0;
        l.unidades = unidades;
        l.importe = eur(importe);
        l.noAplicaDto = noAplica;
        return l;
    };
    struct Caso
    {
        const char *nombre;
        int dpto;
        data::LineasPartes lineas;
        double dto;
        const char *esperado; // food, drink, other with VAT | food, drink, other net
    };
    // The amounts with VAT ignore the discount, which lowers just the net ones. For 20,00 split
    // 60/40 the food is 12,00 / 1.10 = 10,9091, and 9,8182 after 10 %. An exempt line keeps its
    // full net: two drinks of 11 give 9 + 10 = 19,00. In department 8 the prices are net, so 3 x
    // 0,10 is 0,30 net and 0,33 with VAT.
    const Caso casos[] = {
        { "60/40 of 10.00 x 2 at 1.10", 1, { linea(2, 60, 40, 2, "10") }, 0,
            "12,00 8,00 0,00|10,9091 7,27 0,00" },
        { "a discount of 10", 1, { linea(2, 60, 40, 2, "10") }, 10,
            "12,00 8,00 0,00|9,8182 6,55 0,00" },
        { "a drink exempt from the discount", 1,
            { linea(1, 0, 0, 1, "11"), linea(1, 0, 0, 1, "11", true) }, 10,
            "0,00 22,00 0,00|0,00 19,00 0,00" },
        { "no VAT", 9, { linea(2, 60, 40, 2, "10"), linea(3, 0, 0, 1, "0,10") }, 10,
            "12,00 8,00 0,10|10,80 7,20 0,09" },
        { "VAT added to net prices", 8, { linea(0, 0, 0, 3, "0,10"), linea(1, 0, 0, 1, "0,20") }, 0,
            "0,33 0,22 0,00|0,30 0,20 0,00" },
        { "no lines", 1, {}, 0, "0,00 0,00 0,00|0,00 0,00 0,00" },
    };
    using Rutina = platform::Result<Importe> (*)(const data::LineasPartes &, int, double);
    // The order has to follow the expected text: food, drink and other with VAT, then the same
    // three net.
    const Rutina rutinas[]
        = { data::ImporteComidaLineasIva, data::ImporteBebidaLineasIva, data::ImporteOtrosLineasIva,
              data::ImporteComidaLineas, data::ImporteBebidaLineas, data::ImporteOtrosLineas };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList partes;
        for (int i = 0; i < 6; ++i) {
            auto r = rutinas[i](c.lineas, c.dpto, c.dto);
            ASSERT_TRUE(r.ok()) << t(r.error());
            // Two decimals are printed when rounding to them changes nothing, otherwise four. This
            // makes an unrounded result visible: the net food share comes out as 10,9091, while
            // the net drink share is already rounded to 7,27.
            partes << r->toString(r->redondea(2) == *r ? 2 : 4);
        }
        EXPECT_EQ(t(partes.mid(0, 3).join(u' ') + u'|' + partes.mid(3).join(u' ')), c.esperado);
    }
}

// ---- The close ----

TEST_P(HandheldClose, AThreeLineTableChargedInCashClosesIntoOneTicket)
{
    // This switch lets the close write the status panel, and the form has to exist before the
    // close for the panel to be there to read.
    Param.lVerUltCobro = QStringLiteral("1");
    auto *ventas = platform::Forms::get<sales::fKUZ>();
    // The lines add up to 12 + 2 x 5 + 2,5 = 24,5 with VAT, the amount paid in the single slot.
    mesa(1, QStringLiteral("H1"), { { 1, 1, "12" }, { 2, 2, "5" }, { 3, 1, "2,5" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H1"), pagos({ { "1", "24.5", "0", "0" } })));
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));

    // DISTINCT over the document's columns must give a single row, which proves that the three
    // closed lines carry the same number, payment and covers.
    auto filas = db().query(QStringLiteral(
        "SELECT DISTINCT N_Tiquet, Albaran, Edo, Fp0, Imp0, Imp0Iva, Dto, Tips, FpTips, "
        "COALESCE(SerieTicket, ''), Turno, Comensales, Camarero FROM Tira "
        "WHERE Departamento = 1 AND Mesa = 'H1'"));
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->size(), 1);
    const QSqlRecord &r = filas->at(0);
    EXPECT_EQ(r.value(0).toInt(), numero);
    EXPECT_EQ(r.value(1).toInt(), 0);
    EXPECT_EQ(t(r.value(2).toString()), "Cobrado");
    EXPECT_EQ(r.value(3).toInt(), 1);
    // The slot is stored twice: net, 24,50 / 1.10 = 22,27, and as paid with VAT in the next
    // column.
    EXPECT_EQ(t(Importe::fromVariant(r.value(4))->toString()), "22,27");
    EXPECT_EQ(t(Importe::fromVariant(r.value(5))->toString()), "24,50");
    EXPECT_EQ(r.value(6).toDouble(), 0);
    EXPECT_TRUE(Importe::fromVariant(r.value(7))->isZero());
    EXPECT_EQ(r.value(8).toInt(), -1);
    EXPECT_EQ(t(r.value(9).toString()), "");
    EXPECT_EQ(r.value(11).toInt(), 2); // the handheld's covers on the lines
    EXPECT_EQ(r.value(12).toInt(), 2); // the waiter who booked them
    EXPECT_EQ(cerradas(1, QStringLiteral("H1")), 3);
    EXPECT_EQ(abiertas(1, QStringLiteral("H1")), 0);
    EXPECT_EQ(contador(1), numero + 1);
    EXPECT_EQ(nTiquetActual, numero);
    EXPECT_EQ(nAlbaranActual, 0);
    EXPECT_FALSE(lEsAlbaran);
    EXPECT_EQ(m_comensales, 3); // the table's own covers, which the postings carried
    // The total came in as 24.5 net and is returned with 10 % VAT added. It follows the caller's
    // argument and not the slot, which was 24,5 with VAT.
    EXPECT_EQ(t(m_total.toString()), "26,95");
    EXPECT_EQ(t(ventas->StatusBar1->panel(1)->text()),
        t(QStringLiteral("ÚLTIMA FACTURA COBRADA : %1: 24,5 € a las 14:03:27").arg(numero)));
    EXPECT_EQ(trabajos("Impresora Tickets").size(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraTemp")), 0);

    // A second close of the table finds nothing to close.
    avisos.clear();
    // An empty table gives false without a notice, unlike bad input, and takes no number.
    EXPECT_FALSE(cobra(1, QStringLiteral("H1"), pagos({ { "1", "24.5", "0", "0" } })));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(contador(1), numero + 1);
}

TEST_P(HandheldClose, WithoutTheSwitchTheStatusPanelIsLeftAlone)
{
    auto *ventas = platform::Forms::get<sales::fKUZ>();
    // The panel gets a known text first, so an untouched panel can be told from one the close has
    // written.
    ventas->StatusBar1->panel(1)->setText(QStringLiteral("antes"));
    mesa(1, QStringLiteral("H1"), { { 1, 1, "12" } });
    ASSERT_TRUE(cobra(1, QStringLiteral("H1"), pagos({ { "1", "12", "0", "0" } })));
    EXPECT_EQ(t(ventas->StatusBar1->panel(1)->text()), "antes");
}

// The ticket's shift: the sales screen's when it shows one; with no screen, or no shift chosen
// on it, the shift of the charge's hour by the shift-change windows (the demo's: mornings from
// 06:00 to 15:59, afternoons from 16:00 to 21:59, the night the rest, over midnight too).
TEST_P(HandheldClose, TheTicketTakesTheScreensShiftOrTheShiftOfItsHour)
{
    struct Caso
    {
        const char *nombre;
        QTime hora;
        const char *pantalla; // the screen's shift; nullptr: no screen
        const char *turno;
    };
    // The hours sit on the edges of the windows: 16:00:00 is already afternoon, and 23:59:59 and
    // 00:30 both fall in the night, which crosses midnight. In the last case the hour says morning
    // and the screen says night, and the screen wins.
    const Caso casos[] = {
        { "no screen, at lunch", QTime(14, 3, 27), nullptr, "Mañana" },
        { "no screen, the afternoon's first second", QTime(16, 0, 0), nullptr, "Tarde" },
        { "no screen, before midnight", QTime(23, 59, 59), nullptr, "Noche" },
        { "no screen, after midnight", QTime(0, 30, 0), nullptr, "Noche" },
        { "a screen with no shift chosen", QTime(18, 0, 0), "", "Tarde" },
        { "the screen's shift", QTime(14, 3, 27), "Noche", "Noche" },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Clock::set(QDateTime(QDate(2026, 3, 27), c.hora));
        // No screen and a screen without a shift are both published as an empty text, so in either
        // case the shift must come from the clock.
        const QString pantalla = QString::fromUtf8(c.pantalla ? c.pantalla : "");
        PublicaTurnoVentas(pantalla);
        const QString m = QStringLiteral("HT%1").arg(++n);
        mesa(1, m, { { 1, 1, "12" } });
        ASSERT_TRUE(cobra(1, m, pagos({ { "1", "12", "0", "0" } })));
        auto turno = db().scalar(
            QStringLiteral("SELECT MIN(Turno) FROM Tira WHERE Departamento = 1 AND Mesa = ?"),
            { m });
        ASSERT_TRUE(turno.ok()) << t(turno.error());
        EXPECT_EQ(t(turno->toString()), c.turno);
    }
    // TearDown does not withdraw the published shift, so the test does it here; otherwise the last
    // case's night shift would stay for the tests that follow.
    PublicaTurnoVentas(QString());
}

// The kind and the number: pre-invoices, a total of 0, a room charge and its slot, a number a
// bill print left, company payments.
TEST_P(HandheldClose, KindAndNumberOfTheDocument)
{
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        const char *total;
        int slotHabitacion; // -1 none
        int numeroMesa; // N_Tiquet of a printed bill, 0 none
        bool sociedad;
        bool albaran;
        // How far each counter moves in one close. A document takes a number from one of the two
        // counters; a table whose bill was printed moves neither, since it keeps the number it
        // has.
        int movimientoTiquet, movimientoAlbaran;
        // The flag expected in the global after the close. It is not the same as the document's
        // kind: without pre-invoices a room charge sets it although a ticket is issued, and so
        // does a company payment.
        bool lEsAlbaran;
    };
    const Caso casos[] = {
        { "plain ticket", "0", "12", -1, 0, false, false, 1, 0, false },
        { "printed bill keeps its number", "0", "12", -1, 9057, false, false, 0, 0, false },
        { "room charge without pre-invoices", "0", "12", 0, 0, false, false, 1, 0, true },
        { "pre-invoices, total 0", "1", "0", -1, 0, false, true, 0, 1, true },
        { "pre-invoices, room in slot 3", "1", "12", 3, 0, false, true, 0, 1, true },
        // In pre-invoice mode the flag is the document's kind: the next table decides its own.
        { "pre-invoices, room in slot 4", "1", "12", 4, 0, false, false, 1, 0, false },
        { "pre-invoices, plain ticket", "1", "12", -1, 0, false, false, 1, 0, false },
        { "company payment only", "0", "12", -1, 0, true, false, 1, 0, true },
    };
    // Places the fixed clock, Friday at 14:03, on an enabled weekday and inside the 13:00 to 16:00
    // window of department 1.
    sql(QStringLiteral("UPDATE Calendario SET Viernes = 1 WHERE Departamento = 1;"
                       "UPDATE Departamentos SET FranjaInicioB = '13:00:00', "
                       "FranjaFinalB = '16:00:00' WHERE IdDepartamento = 1"));
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        Param.lActivadoSociedad = c.sociedad ? QStringLiteral("1") : QStringLiteral("0");
        const QString m = QStringLiteral("K%1").arg(++n);
        // Each case closes a table of its own, K1, K2 and so on, so the rows read back further
        // down belong to that case alone.
        mesa(1, m, { { 1, 1, "12" } }, c.numeroMesa, c.numeroMesa ? "Pendiente" : "Abierta");
        PagosHandheld p = pagos({ { c.sociedad ? "8" : "1", c.total, "0", "0" } });
        // The first slot drops to 6, the slots before the room slot take 1 each, and the room slot
        // takes 6. For slot 3 that makes 6 + 1 + 1 + 6 = 14 beside a total of 12; the close is
        // accepted, and the case looks at the kind and number of the document. For slot 0 the last
        // assignment replaces the cash payment.
        if (c.slotHabitacion >= 0) {
            p[0][kImporte] = QStringLiteral("6");
            for (int i = 1; i < c.slotHabitacion; ++i)
                p[size_t(i)] = { QStringLiteral("1"), QStringLiteral("1"), {}, {} };
            p[size_t(c.slotHabitacion)] = { QStringLiteral("4"), QStringLiteral("6"),
                QStringLiteral("101"), QStringLiteral("Ana (3)") };
        }
        const int tiquet = contador(1), albaran = contador(1, "Albaran");
        avisos.clear();
        ASSERT_TRUE(cobra(1, m, p, c.total)) << t(avisos.join(u'|'));
        EXPECT_EQ(contador(1) - tiquet, c.movimientoTiquet);
        EXPECT_EQ(contador(1, "Albaran") - albaran, c.movimientoAlbaran);
        EXPECT_EQ(lEsAlbaran, c.lEsAlbaran);
        auto doc = db().first(
            QStringLiteral("SELECT DISTINCT N_Tiquet, Albaran, TieneSociedad FROM Tira WHERE "
                           "Departamento = 1 AND Mesa = ?"),
            { m });
        ASSERT_TRUE(doc.ok() && doc->has_value());
        const int ticket = doc->value().value(0).toInt();
        const int nota = doc->value().value(1).toInt();
        // The numbers left in the globals must be those written to the closed lines, because later
        // steps such as printing take the document from there.
        EXPECT_EQ(ticket, nTiquetActual);
        EXPECT_EQ(nota, nAlbaranActual);
        if (c.albaran) {
            EXPECT_EQ(ticket, 0);
            EXPECT_EQ(nota, albaran);
        } else {
            EXPECT_EQ(nota, 0);
            // A printed bill keeps its 9057; any other ticket takes the counter's value read
            // before the close.
            EXPECT_EQ(ticket, c.numeroMesa ? c.numeroMesa : tiquet);
        }
        EXPECT_EQ(doc->value().value(2).toInt(), c.sociedad ? 1 : 0);
        // The company's document is not posted.
        if (c.sociedad) {
            EXPECT_TRUE(enlace->apuntes.isEmpty());
        }
        // The recording link is shared by the whole loop. Without this the room charges of earlier
        // cases would still be listed when the company case expects no posting.
        enlace->apuntes.clear();
    }
}

// A handheld's charge closed on a thread of its own (the handheld server's worker) keeps its
// document to that thread: its delivery note and its ticket print their own numbers, and the
// screen's document (a split bill, a delivery note, its numbers) is as the screen left it.
TEST_P(HandheldClose, AChargeOnAnotherThreadLeavesTheScreensDocumentAsItWas)
{
    QStringList impresos;
    // Replaces the printing of the final ticket by a recorder. It runs on the thread that closes,
    // so reading lEsAlbaran here shows the value that thread's print would see.
    charging::InstalaMaqueta(
        charging::Maqueta::TicketFinal, [&](const charging::LlamadaMaqueta &l) {
            impresos << QStringLiteral("%1/%2/%3")
                            .arg(l.ctx->numTicket)
                            .arg(l.ctx->numAlbaran)
                            .arg(lEsAlbaran ? QStringLiteral("albarán") : QStringLiteral("tique"));
            return platform::Status();
        });
    Param.PreFactura = QStringLiteral("1");
    mesa(1, QStringLiteral("W1"), { { 1, 1, "12" } });
    mesa(1, QStringLiteral("W2"), { { 1, 1, "12" } });
    const int tiquet = contador(1), albaran = contador(1, "Albaran");
    // Values that no close of this test would produce together. If the worker wrote to the
    // screen's document instead of its own, at least one of them would change.
    lEsAlbaran = true;
    lCuentaDividida = true;
    nTiquetActual = 77;
    nAlbaranActual = 0;
    nAlbaran = 5;
    cSerieTicket = QStringLiteral("P");

    QStringList fallos;
    enOtroHilo(fallos, [&] {
        int comensales = 2;
        Importe total = eur("12"), dto;
        // A room charge in the first slot: a delivery note, then a plain ticket.
        if (!CierraMesaCobro(1, 7, QStringLiteral("W1"), comensales, total, dto,
                pagos({ { "4", "12", "101", "Ana (3)" } })))
            fallos << QStringLiteral("W1");
        // Checked inside the thread, because the worker's values can be read just from there.
        // Failures go to the list and are asserted after the join.
        if (lEsAlbaran != true || nAlbaranActual != albaran)
            fallos << QStringLiteral("W1: el documento del hilo no es el albarán");
        // The first close wrote its own total back through the reference, so the second needs the
        // amount set again.
        total = eur("12");
        if (!CierraMesaCobro(1, 7, QStringLiteral("W2"), comensales, total, dto,
                pagos({ { "1", "12", "0", "0" } })))
            fallos << QStringLiteral("W2");
        // The split-bill flag must be off here although the screen has it on: a worker starts from
        // its own state and does not inherit the screen's.
        if (lEsAlbaran != false || nTiquetActual != tiquet || lCuentaDividida)
            fallos << QStringLiteral("W2: el documento del hilo no es el tique");
    });
    EXPECT_TRUE(fallos.isEmpty()) << t(fallos.join(u'|'));
    // One joined text checks both prints, their order and their numbers: the delivery note has
    // ticket 0, and the ticket has note 0.
    EXPECT_EQ(t(impresos.join(u'|')),
        t(QStringLiteral("0/%1/albarán|%2/0/tique").arg(albaran).arg(tiquet)));
    EXPECT_EQ(abiertas(1, QStringLiteral("W1")) + abiertas(1, QStringLiteral("W2")), 0);
    EXPECT_TRUE(lEsAlbaran);
    EXPECT_TRUE(lCuentaDividida);
    EXPECT_EQ(nTiquetActual, 77);
    EXPECT_EQ(nAlbaranActual, 0);
    EXPECT_EQ(nAlbaran, 5);
    EXPECT_EQ(t(cSerieTicket), t(QStringLiteral("P")));
}

// Its paid ticket prints on that thread's connection, where its close left the staged copy, and
// with that thread's page-printer switch: the screen's switch stays the screen's.
TEST_P(HandheldClose, AChargeOnAnotherThreadPrintsWithItsOwnConnectionAndSwitch)
{
    mesa(1, QStringLiteral("W3"), { { 1, 1, "12" } });
    const int tiquet = contador(1);
    const qsizetype antes = trabajos("Impresora Tickets").size();
    const QString laser = Param.lLaser;
    // The screen is switched to the page printer, so the worker's ticket would not come out on
    // "Impresora Tickets" if it followed the screen's value.
    Param.lLaser = QStringLiteral("1");
    QStringList fallos;
    enOtroHilo(fallos, [&] {
        const LaserDelHilo suyo;
        int comensales = 2;
        Importe total = eur("12"), dto;
        if (!CierraMesaCobro(1, 7, QStringLiteral("W3"), comensales, total, dto,
                pagos({ { "1", "12", "0", "0" } })))
            fallos << QStringLiteral("W3");
        // Asked after the close and on the worker, where the thread's own switch is in force; it
        // must still be "0" while Param says "1".
        if (lLaserActual() != QLatin1String("0"))
            fallos << QStringLiteral("el interruptor del hilo es ") + lLaserActual();
    });
    EXPECT_TRUE(fallos.isEmpty()) << t(fallos.join(u'|'));
    EXPECT_EQ(t(Param.lLaser), t(QStringLiteral("1")));
    Param.lLaser = laser;
    const QList<QByteArray> jobs = trabajos("Impresora Tickets");
    ASSERT_EQ(jobs.size(), antes + 1);
    // The blank after the number keeps ticket 12 from being found in 123. The number also proves
    // that the job came from this close.
    EXPECT_TRUE(QString::fromLatin1(jobs.last())
                    .contains(QRegularExpression(QStringLiteral("Ticket +: +%1 ").arg(tiquet))))
        << jobs.last().toStdString();
}

// While a transaction is open on the windows' connection (the screen's close waiting at a box),
// a close on another thread's connection, of another table, waits for it and then closes; a
// close of the windows' thread in the meantime finds its turn.
TEST_P(HandheldClose, ACloseOnAnotherThreadWaitsForTheWindowsTransaction)
{
    mesa(1, QStringLiteral("W4"), { { 1, 1, "12" } });
    mesa(1, QStringLiteral("W5"), { { 1, 1, "12" } });
    std::atomic<int> hecho { 0 }; // 1 closed, -1 refused
    // An optional, so that the transaction object can be ended before the join and before the same
    // connection is used for the close of W4.
    std::optional<platform::Transaction> abierta(std::in_place, db());
    ASSERT_TRUE(abierta->active());
    // A write inside the transaction, so that it holds a lock and is not merely open. SQLite
    // allows one writer at a time, and the worker has to wait for this one.
    ASSERT_TRUE(
        db().exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE Mesa = 'W4'")).ok());
    std::thread obrero([&] {
        platform::Db suya;
        if (!database().open(suya).ok()) {
            hecho = -2;
            return;
        }
        {
            const ConexionDelHilo propia(suya);
            int comensales = 2;
            Importe total = eur("12"), dto;
            hecho = CierraMesaCobro(1, 7, QStringLiteral("W5"), comensales, total, dto,
                        pagos({ { "1", "12", "0", "0" } }))
                ? 1
                : -1;
        }
        suya.close();
    });
    // qWait keeps the Qt event loop running while the worker has time to reach the lock. A value
    // of 0 afterwards means that it is still waiting, neither closed nor refused.
    QTest::qWait(400);
    EXPECT_EQ(hecho.load(), 0);
    // The commit must come before the join. The worker waits for this transaction, so joining
    // first would leave each thread waiting for the other.
    ASSERT_TRUE(abierta->commit().ok());
    abierta.reset();
    obrero.join();
    EXPECT_EQ(hecho.load(), 1) << t(avisos.join(u'|'));
    EXPECT_EQ(abiertas(1, QStringLiteral("W5")), 0);
    EXPECT_EQ(cerradas(1, QStringLiteral("W5")), 1);
    EXPECT_TRUE(cobra(1, QStringLiteral("W4"), pagos({ { "1", "12", "0", "0" } }), "12"))
        << t(avisos.join(u'|'));
}

// ---- Postings ----

// Food 40 and drink 10 net (prices with VAT at 1.10), a charge of 50 in two room slots of 30
// and 20.
TEST_P(HandheldClose, TwoRoomSlotsPostTheirShareOfFoodAndDrink)
{
    // Net, the table is 40 + 10 = 50, so food is four fifths. The first slot is 30 / 1.10 = 27,27,
    // of which 21,82 food and 5,45 drink; the second is 18,18, as 14,54 and 3,64. The 3 covers go
    // with the first posting and 0 with the second, so the hotel does not count them twice.
    mesa(1, QStringLiteral("H2"), { { 1, 1, "44" }, { 2, 1, "11" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H2"),
        pagos({ { "4", "30.00", "101", "Garcia (80571)" }, { "4", "20.00", "102", "Ruiz" } }),
        "50"))
        << t(avisos.join(u'|'));
    const QString doc = QString::number(numero);
    EXPECT_EQ(t(enlace->apuntes.join(u'\n')),
        t(QStringLiteral("Cargo|101|Garcia (80571)||3|27,27|21,82|5,45|0,00|%1|0|0\n"
                         "Cargo|102|Ruiz||0|18,18|14,54|3,64|0,00|%1|0|0")
                .arg(doc)));
    EXPECT_EQ(t(m_total.toString()), "55,00");
}

TEST_P(HandheldClose, OneSlotPostsTheWholeSharesAndCashGoesUnderItsFrontCode)
{
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1 WHERE IdDepartamento = 1"));
    // Posted with VAT this time: food is 44 + 60 % of 20 = 56 and drink 40 % of 20 = 8, together
    // the 64 paid. The net total passed in is 64 / 1.10 = 58,18.
    mesa(1, QStringLiteral("H3"), { { 1, 1, "44" }, { 3, 2, "10" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H3"), pagos({ { "1", "64", "0", "0" } }), "58.18"));
    EXPECT_EQ(t(enlace->apuntes.join(u'\n')),
        t(QStringLiteral("Cargo|EFE|||3|64,00|56,00|8,00|0,00|%1|0|7").arg(numero)));
}

TEST_P(HandheldClose, ARefusedPostingLeavesTheTableOpenAndSaysSo)
{
    struct Caso
    {
        const char *nombre;
        PagosHandheld pagos;
        // Runs after the case's new link is installed. The lambdas reach the link through the
        // fixture's member, so they set up the new one and not the one present when the table of
        // cases was built.
        std::function<void()> prepara;
        const char *aviso;
        // Postings the recording link holds after the close. It is 1 only where the link accepted
        // the charge and the later look in the front office did not find it; the close is undone
        // there too.
        int apuntes;
    };
    const Caso casos[] = {
        { "a refused charge", pagos({ { "4", "12", "101", "Ana" } }),
            [&] { enlace->respuestas[0] = hotel::EstadoApunte::Rechazado; },
            "Error de apunte en FRONT: No se ha podido efectuar el apunte en Front Office...", 0 },
        { "a refused invitation", pagos({ { "5", "12", "ABCDE", "Ana" } }),
            [&] {
                sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0 WHERE "
                                   "IdDepartamento = 1 AND IdCodFormaPago = 5"));
                enlace->respuestas[0] = hotel::EstadoApunte::Fallido;
            },
            "Error de apunte en FRONT (Invitación): No se ha podido efectuar el apunte en Front "
            "Office...",
            0 },
        { "no stock records", pagos({ { "4", "12", "101", "Ana" } }),
            [&] {
                Param.lAlmacen = QStringLiteral("1");
                enlace->almacenOk = false;
            },
            "Error de apunte en FRONT: No se ha podido efectuar el apunte en Front Office...", 0 },
        { "the front office does not show it", pagos({ { "4", "12", "101", "Ana" } }),
            [&] {
                Param.lCompruebaCargosFront = QStringLiteral("1");
                enlace->enFichero = false;
            },
            "Error de apunte en FRONT: No se ha podido efectuar el apunte en Front Office...", 1 },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        // Both switches are put back before each case prepares itself, since the two last cases
        // turn them on and the values would otherwise carry over.
        Param.lAlmacen = QStringLiteral("0");
        Param.lCompruebaCargosFront = QStringLiteral("0");
        c.prepara();
        const QString m = QStringLiteral("R%1").arg(++n);
        mesa(1, m, { { 1, 1, "12" } });
        const int numero = contador(1);
        avisos.clear();
        EXPECT_FALSE(cobra(1, m, c.pagos, "10.91"));
        EXPECT_EQ(t(avisos.join(u'|')), c.aviso);
        EXPECT_EQ(abiertas(1, m), 1);
        EXPECT_EQ(cerradas(1, m), 0);
        EXPECT_EQ(contador(1), numero);
        EXPECT_EQ(enlace->apuntes.size(), c.apuntes);
        // The line must be open in its original state as well as present: a rollback that kept a
        // changed state would pass the plain count above.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = ? AND "
                                        "Edo = 'Abierta'"),
                      { m }),
            1);
    }
}

// The first slot reached the hotel, the second was refused: rolled back, the first in the
// posting log and named; the next close does not post it again.
TEST_P(HandheldClose, ASecondSlotRefusedAfterTheFirstWasDelivered)
{
    mesa(1, QStringLiteral("H4"), { { 1, 1, "22" } });
    // With this the link reports an accepted posting as delivered, so the rollback of the close
    // cannot take it back, and it has to be remembered in the log.
    enlace->entrega = true;
    // Answers are keyed by the order of the postings: 0 is the room slot, which succeeds, and 1 is
    // the second slot.
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    const int numero = contador(1);
    const PagosHandheld p = pagos({ { "4", "11", "101", "Ana" }, { "2", "11", "", "" } });
    EXPECT_FALSE(cobra(1, QStringLiteral("H4"), p, "20"));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(
        QStringLiteral("Error de apunte en FRONT: No se ha podido efectuar el apunte")));
    // The notice names the room and its net amount, 11 / 1.10 = 10,00, so the user knows what the
    // hotel already holds.
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("101 10,00"))) << t(avisos[0]);
    EXPECT_EQ(contador(1), numero);
    EXPECT_EQ(abiertas(1, QStringLiteral("H4")), 1);
    // This row outlives the rollback that left the table open. It is tied to the table and to the
    // payment row, 0 for the first slot, which is how the next close can recognise it.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 1 AND Mesa = 'H4' AND FilaPago = 0")),
        1);

    enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    avisos.clear();
    // The same payments are sent again. Only the second slot may reach the new link; the first is
    // covered by the logged posting.
    ASSERT_TRUE(cobra(1, QStringLiteral("H4"), p, "20")) << t(avisos.join(u'|'));
    ASSERT_EQ(enlace->apuntes.size(), 1);
    EXPECT_TRUE(enlace->apuntes[0].startsWith(QStringLiteral("Cargo|VIS|")))
        << t(enlace->apuntes[0]);
    // The remembered posting is taken over by this close: it stops being marked as delivered and
    // pending, and gets the number of the ticket finally issued.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 0 AND Mesa = 'H4' AND Ticket = ?"),
                  { numero }),
        1);
}

// The first slot's request got no answer: rolled back, logged as unconfirmed and named; the next
// handheld close is refused until the terminal asks whether the front office holds it, then it
// posts it only when it does not.
TEST_P(HandheldClose, AnUnconfirmedSlotIsSettledAtTheTerminalBeforeTheNextClose)
{
    // A link that gives no answer to its first charge and then behaves like the recording one. No
    // answer is a third outcome beside accepted and refused: the hotel may or may not hold the
    // charge.
    struct SinRespuesta : test::EnlaceHotelFalso
    {
        hotel::ResultadoApunte CargaFront(platform::Db &db, const hotel::CargoFront &c) override
        {
            if (callada) {
                callada = false;
                return hotel::ResultadoApunte::sinConfirmacion(
                    QStringLiteral("Sin respuesta del PMS"));
            }
            return EnlaceHotelFalso::CargaFront(db, c);
        }
        bool callada = true;
    };
    const PagosHandheld p = pagos({ { "4", "11", "101", "Ana" } });
    const QString pregunta = QStringLiteral(
        "Error de apunte en FRONT: ¿Consta en el Front Office el cargo de 10,00 € a la "
        "habitación 101?");
    struct Caso
    {
        const char *nombre;
        bool consta;
        int apuntes; // postings made by the second close
    } casos[] = { { "at the hotel", true, 0 }, { "not at the hotel", false, 1 } };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString m = QStringLiteral("HU%1").arg(++n);
        mesa(1, m, { { 1, 1, "22" } });
        auto callada = std::make_shared<SinRespuesta>();
        hotel::InstalaEnlaceHotel(callada);
        avisos.clear();
        EXPECT_FALSE(cobra(1, m, p, "20"));
        const QString todo = avisos.join(u'|');
        EXPECT_TRUE(todo.contains(QStringLiteral("compruébelo en el Front Office"))) << t(todo);
        EXPECT_TRUE(todo.contains(QStringLiteral("sin confirmar por el Front Office"))) << t(todo);
        // Unconfirmed postings are logged with 2, where a delivered one has 1.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Entregado = 2 AND Mesa = ? AND FilaPago = 0"),
                      { m }),
            1);

        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        // A handheld has nobody to ask: the close is refused until the terminal settles it.
        avisos.clear();
        EXPECT_FALSE(cobra(1, m, p, "20"));
        EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral(
            "El cargo de 10,00 € a la habitación 101 está sin confirmar: compruébelo en el "
            "Front Office")))
            << t(avisos.join(u'|'));
        // The refusal comes before anything is sent, so the charge cannot be posted twice while
        // its fate is unknown.
        EXPECT_TRUE(enlace->apuntes.isEmpty());
        QStringList dialogos;
        QList<bool> respuestas { caso.consta };
        // Replaces the fixture's script by one that answers the question, yes or no according to
        // the case, and notes each dialog in a local list.
        test::respondeDialogos(dialogos, respuestas);
        ASSERT_TRUE(hotel::ConfirmaApuntesSinConfirmar(db(), 1, m).ok());
        EXPECT_EQ(dialogos, QStringList { pregunta });
        const int numero = contador(1);
        ASSERT_TRUE(cobra(1, m, p, "20")) << t(dialogos.join(u'|'));
        // When the hotel holds the charge the second close posts nothing; when it does not, the
        // close sends it once.
        EXPECT_EQ(enlace->apuntes.size(), caso.apuntes);
        // Taken as this close's posting, or dropped for the one it made.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Entregado <> 0 AND Mesa = ?"),
                      { m }),
            0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Entregado = 0 AND Mesa = ? AND Ticket = ?"),
                      { m, numero }),
            caso.consta ? 1 : 0);
        // The recording script must return before the next turn, which expects its notices in
        // avisos; the answering script also fills a list that ends with this turn.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
}

TEST_P(HandheldClose, GroupedLinesArePostedOneByOne)
{
    Param.lAgrupaLinea = QStringLiteral("1");
    Param.lTraspasoFra = QStringLiteral("1");
    // With VAT the lines are 66 + 11 + 11 = 88, the amount of the slot, and 80 net. The two
    // grouped lines take 60 and 10, which leaves 10 for the slot's own posting.
    mesa(1, QStringLiteral("H5"), { { 4, 2, "33" }, { 4, 1, "11" }, { 2, 1, "11" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H5"), pagos({ { "4", "88", "101", "Ana" } }), "80"))
        << t(avisos.join(u'|'));
    // Posted under the product's destination department, net: 30 a unit; then the slot, what
    // the lines left of it and of the food and drink, the wine alone: 80,00 posted in all.
    EXPECT_EQ(t(enlace->apuntes.join(u'\n')),
        t(QStringLiteral("Linea|2|101|Ana||3|2|30,00|30,00|0,00|0,00|%1\n"
                         "Linea|2|101|Ana||3|1|10,00|10,00|0,00|0,00|%1\n"
                         "Cargo|101|Ana||3|10,00|0,00|10,00|0,00|%1|0|0")
                .arg(numero)));
}

TEST_P(HandheldClose, PostingsWaitInTheQueueOfTheInstalledLink)
{
    // Removes the recording link, so the program's own one runs. In offline mode it writes the
    // posting to a table instead of sending it, and the test reads it from there.
    hotel::ReiniciaEnlaceHotel();
    Param.lActivaModoOffline = 1;
    mesa(1, QStringLiteral("H6"), { { 1, 1, "22" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H6"), pagos({ { "2", "22", "", "" } }), "20"));
    auto r = db().first(QStringLiteral("SELECT Hab, Pax, Precio, Comida, ProcesarSQL FROM "
                                       "OperacionesCargosFront WHERE Ticket = ? AND Dpto = 1"),
        { numero });
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(t(r->value().value(0).toString()), "VIS");
    EXPECT_EQ(r->value().value(1).toInt(), 3);
    EXPECT_EQ(t(Importe::fromVariant(r->value().value(2))->toString()), "20,00");
    EXPECT_EQ(t(Importe::fromVariant(r->value().value(3))->toString()), "20,00");
    EXPECT_EQ(r->value().value(4).toInt(), 1);
}

// A posting the link queues in the close's own transaction leaves nothing behind a kill to ask
// about, so it is not noted: with a notes store that refuses every note, the queued slot still
// closes, while a slot that leaves for the hotel is refused there before it is sent.
TEST_P(HandheldClose, OnlyAPostingThatLeavesIsNotedBeforeItGoes)
{
    // The store made as the close makes it, then barred from taking a note.
    ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
    // The notes are reached over a second connection, apart from the one the close runs its
    // transaction on.
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    // The barrier depends on the engine. PostgreSQL takes a check that no keyed row meets, and NOT
    // VALID leaves existing rows unchecked while still refusing new ones. SQLite cannot add a
    // constraint to an existing table, so a trigger aborts the insert.
    auto barrera = notas->exec(db().engine() == platform::Engine::PostgreSQL
            ? QStringLiteral("ALTER TABLE ApuntesEnVuelo ADD CONSTRAINT sin_notas CHECK (Clave "
                             "IS NULL) NOT VALID")
            : QStringLiteral("CREATE TRIGGER sin_notas BEFORE INSERT ON ApuntesEnVuelo BEGIN "
                             "SELECT RAISE(ABORT, 'sin notas'); END"));
    ASSERT_TRUE(barrera.ok()) << t(barrera.error());
    struct Caso
    {
        const char *nombre;
        bool enCola; // the program's own link in offline mode, else one whose postings leave
        bool cierra;
    } casos[] = { { "queued", true, true }, { "leaving", false, false } };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString m = QStringLiteral("HN%1").arg(++n);
        mesa(1, m, { { 1, 1, "22" } });
        // Made for the queued case too, although it is not installed there, so the check for no
        // postings below reads an empty list in both.
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        if (caso.enCola)
            hotel::ReiniciaEnlaceHotel();
        else
            hotel::InstalaEnlaceHotel(enlace);
        Param.lActivaModoOffline = caso.enCola ? 1 : 0;
        avisos.clear();
        const int numero = contador(1);
        EXPECT_EQ(cobra(1, m, pagos({ { "2", "22", "", "" } }), "20"), caso.cierra)
            << t(avisos.join(u'|'));
        EXPECT_EQ(abiertas(1, m), caso.cierra ? 0 : 1);
        // A queued posting is committed together with the close, so its row carries the ticket
        // number; the refused close leaves none.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Ticket = ? AND Dpto = 1 AND ProcesarSQL = 1"),
                      { numero }),
            caso.cierra ? 1 : 0);
        EXPECT_TRUE(enlace->apuntes.isEmpty());
        if (!caso.cierra) {
            EXPECT_TRUE(avisos.join(u'|').contains(
                QStringLiteral("No se ha podido anotar el apunte de VIS antes de enviarlo")))
                << t(avisos.join(u'|'));
        }
    }
    auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
    ASSERT_TRUE(quedan.ok()) << t(quedan.error());
    EXPECT_EQ(quedan->toInt(), 0);
}

// ---- After the commit ----

TEST_P(HandheldClose, ThePrintFollowsTheCommitAndItsFailureStillGivesTrue)
{
    QStringList llamadas;
    // Captured by reference, so changing it later turns the installed recorder into a failing
    // print without installing it again.
    bool falla = false;
    charging::InstalaMaqueta(
        charging::Maqueta::TicketFinal, [&](const charging::LlamadaMaqueta &l) {
            llamadas << QStringLiteral("%1/%2/%3/%4")
                            .arg(l.ctx->nDpto)
                            .arg(l.ctx->numTicket)
                            .arg(l.ctx->numAlbaran)
                            .arg(l.ctx->lCambio ? QStringLiteral("cambio") : QStringLiteral("-"));
            return falla ? platform::Status::failure(QStringLiteral("sin papel"))
                         : platform::Status();
        });
    mesa(1, QStringLiteral("H7"), { { 1, 1, "12" } });
    mesa(1, QStringLiteral("H8"), { { 1, 1, "12" } });
    const int numero = contador(1);
    ASSERT_TRUE(cobra(1, QStringLiteral("H7"), pagos({ { "1", "12", "0", "0" } })));
    EXPECT_EQ(t(llamadas.join(u'|')), t(QStringLiteral("1/%1/0/-").arg(numero)));

    falla = true;
    avisos.clear();
    // The charge is committed before the print starts, so a print failure cannot undo it.
    // Returning false would tell the terminal that the table is still to be charged.
    EXPECT_TRUE(cobra(1, QStringLiteral("H8"), pagos({ { "1", "12", "0", "0" } })));
    EXPECT_EQ(cerradas(1, QStringLiteral("H8")), 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(
        QStringLiteral("Impresión del tique: La mesa está cobrada y el documento %1 cerrado")
            .arg(numero + 1)))
        << t(avisos[0]);
    // The failed print is also kept as an error row under a code of its own, so it can be found
    // after the notice is dismissed.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                    "CodigoError = 'IMPRESION'")),
        1);
}

// The bar's offer is on: the voucher follows the paid ticket with the document's number; a
// close that fails prints none.
TEST_P(HandheldClose, TheOfferVoucherFollowsOnlyACommittedClose)
{
    mesa(2, QStringLiteral("HB1"), { { 2, 1, "3" } });
    mesa(2, QStringLiteral("HB2"), { { 2, 1, "3" } });
    const int numero = contador(2);
    ASSERT_TRUE(cobra(2, QStringLiteral("HB1"), pagos({ { "1", "3", "0", "0" } }), "2.73"));
    auto barra = trabajos("Impresora Barra");
    // Two jobs in order: the paid ticket first, then the voucher, which is why the number is
    // looked for in the second.
    ASSERT_EQ(barra.size(), 2);
    EXPECT_TRUE(barra[1].contains("Ticket : " + QByteArray::number(numero))) << barra[1].data();

    enlace = std::make_shared<test::EnlaceHotelFalso>();
    // The form used in the next close posts to the hotel, and this refusal makes it fail; the
    // count of jobs must then stay at 2, with neither ticket nor voucher.
    enlace->respuestas[0] = hotel::EstadoApunte::Rechazado;
    hotel::InstalaEnlaceHotel(enlace);
    EXPECT_FALSE(cobra(2, QStringLiteral("HB2"), pagos({ { "3", "3", "101", "Ana" } }), "2.73"));
    EXPECT_EQ(trabajos("Impresora Barra").size(), 2);
}

TEST_P(HandheldClose, TheVoucherAsPrinted)
{
    // Zero copies in the printer's row still prints one voucher; 3 prints three separate jobs.
    for (int copias : { 0, 3 }) {
        SCOPED_TRACE(copias);
        sql(QStringLiteral("UPDATE Impresoras SET Copias = %1, Corte = 'CHR(29) & \"V\" & "
                           "CHR(1)' WHERE IdCodigoImpresora = 2 AND Impresora = 'Impresora Barra'")
                .arg(copias));
        // The last print loaded another printer's profile: the voucher cuts with its own.
        printing::ReiniciaPerfilImpresora();
        // A leftover cut code that must not appear in the output. The expected bytes end with the
        // cut from the printer's row: CHR(29), "V" and CHR(1) become 1D 56 01.
        printing::Perfil.cImpCorte = QStringLiteral("OTRO");
        const int antes = trabajos("Impresora Barra").size();
        const auto st = charging::ImprimeBonoOferta(2210, 2, 1);
        ASSERT_TRUE(st.ok()) << t(st.error());
        const auto jobs = trabajos("Impresora Barra");
        ASSERT_EQ(jobs.size(), antes + (copias == 0 ? 1 : copias));
        const QByteArray estrellas(40, '*');
        // The hex escapes end where they should because the letters after them, n and V, are not
        // hex digits. The stars are 40 wide, like the header set in SetUp.
        const QByteArray esperado = estrellas + "\r\n"
            + "          Restaurante Demo KUZ          \r\n" + estrellas + "\r\n"
            + "Cif.: B00000000   Dpto: Bar\r\n" + "Fecha: 27/03/2026  Hora: 14:03:27\r\n"
            + "Ticket : 2210\r\n" + estrellas + "\r\n" + "Oferta:\r\n"
            + "Segunda consumici\xa2n de la misma bebida a mitad de precio\r\n" // CP850
            + estrellas + "\r\n" + "\r\n\r\n\r\n\r\n" + "\x1dV\x01\r\n";
        // Compared as hex, so a difference in a control byte or an accented letter can be read in
        // the failure message.
        EXPECT_EQ(jobs.last().toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
    }
    // An offer without its text prints nothing.
    const int antes = trabajos("Impresora Barra").size();
    // Offer 9 has no text. That is not an error: the status is good, and just the unchanged number
    // of jobs shows that nothing was printed.
    EXPECT_TRUE(charging::ImprimeBonoOferta(2211, 2, 9).ok());
    EXPECT_EQ(trabajos("Impresora Barra").size(), antes);
}

// The test mode previews a copy of the voucher; only "1" is the test mode.
TEST_P(HandheldClose, OnlyTestModeOnePreviewsTheVoucher)
{
    for (const char *modo : { "1", "2", "0" }) {
        SCOPED_TRACE(modo);
        QTemporaryDir dir;
        const QString salida = dir.filePath(QStringLiteral("editor.out"));
        // The configured editor is a program that writes down what it was given, so a preview
        // leaves a trace in the output file instead of opening a window.
        test::writeIni(QStringLiteral("[Programas]\r\nEditor=%1\r\n")
                           .arg(test::programaQueAnota(salida))
                           .toUtf8());
        Param.lTest = QString::fromLatin1(modo);
        ASSERT_TRUE(charging::ImprimeBonoOferta(2210, 2, 1).ok());
        // A preview starts another program, so the test allows up to two seconds for it. When none
        // is expected, a short wait is enough to notice a wrong one without slowing the run.
        const QStringList visto = test::anotado(salida, *modo == '1' ? 2000 : 300);
        if (*modo == '1') {
            ASSERT_GE(visto.size(), 7);
            // Entry 0 is the path of the previewed copy, so entry 6 is the sixth line of the
            // voucher, after three lines of header, the tax line and the date.
            EXPECT_EQ(t(visto.at(6)), "Ticket : 2210");
            // The copy is a file outside the test's temporary folder handling, so it is deleted
            // here by the path the recorder noted.
            QFile::remove(visto.at(0));
        } else {
            EXPECT_TRUE(visto.isEmpty());
        }
    }
}

} // namespace

// The tests above are parameterised, and GoogleTest runs them just for the parameters of an
// instantiation; without this line none of their bodies would run.
KUZ_INSTANTIATE_DB_TEST(HandheldClose);
