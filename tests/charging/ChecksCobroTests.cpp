/*
 * Runs the charging checks on payment rows built in memory and compares their verdict, their
 * notice text and their side effects with tables of cases. The first group calls the single checks
 * directly: amounts, rooms, invitations, tips marks and the modification of a closed document. The
 * second calls the whole sequence that runs before a close, where a refusal appears as a dialog
 * that the Avisos helper answers and records. Table lines come from the test database, and the
 * hotel is either a counting fake or the program's own link. Param, the clock, the installed hotel
 * link and the modal script are state shared by the process, so a test must set what it depends on
 * before it calls a check.
 */
#include "charging/ChequeoCierre.h"
#include "charging/ChequeoModificacion.h"
#include "charging/CobroFixture.h"
#include "charging/ComprobacionesCobro.h"
#include "dialogs/Avisos.h"
#include "hotel/EnlaceFront.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using kuz::test::eur;
using platform::Importe;
using platform::Modal;

namespace {

// A hotel that answers as the case says and counts what it is asked and told.
class HotelFalso : public hotel::EnlaceHotel
{
public:
    // The three text lookups return empty strings because the cases here put the guest name
    // straight into the payment row; only the balance and credit questions matter to this fake.
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    // Stores the room and amount before answering, so a test can see what was asked even when the
    // answer is a refusal.
    Result<bool> CompruebaSaldoHabitacion(const QString &hab, int, Importe importe) override
    {
        ++preguntasSaldo;
        habitacion = hab;
        importePreguntado = importe;
        return saldo;
    }
    Result<bool> CompruebaCreditoHabitacion(const QString &hab, int, Importe importe) override
    {
        ++preguntasCredito;
        habitacion = hab;
        importePreguntado = importe;
        return credito;
    }
    // Recording a balance or a credit is only counted. The close tests expect this count to stay
    // at 0, because a check may ask the hotel but must not book anything there.
    platform::Result<bool> registraSaldoHabitacion(const QString &, int, Importe) override
    {
        ++registros;
        return true;
    }
    platform::Result<bool> registraCreditoHabitacion(const QString &, int, Importe) override
    {
        ++registros;
        return true;
    }

    // Both answers start as yes, so a case that doesn't prepare the hotel can't be refused by it.
    bool saldo = true, credito = true;
    int preguntasSaldo = 0, preguntasCredito = 0, registros = 0;
    // Written by the balance question and by the credit question alike, so after a check that
    // asked both it holds the values of the last one.
    QString habitacion;
    Importe importePreguntado;
};

// Lines that must not be read (the document browser recomputes nothing).
class SinLineas : public FuenteLineas
{
public:
    Result<std::vector<LineaCobro>> lineas() override
    {
        // ADD_FAILURE marks the test as failed but doesn't leave the method, so a failed result
        // still has to be returned.
        ADD_FAILURE() << "lines read";
        return Result<std::vector<LineaCobro>>::failure(QStringLiteral("no"));
    }
};

// Builds one payment row. For code 3 the hab argument is a room number; for code 4 it carries who
// authorised the invitation, as in fila("4", "5,00", "Director").
FilaCobro fila(const char *codigo, const char *importe, const char *hab = "", const char *nom = "",
    const char *descripcion = nullptr)
{
    FilaCobro f = test::fila(codigo, importe);
    f.habitacion = QString::fromUtf8(hab);
    f.nombre = QString::fromUtf8(nom);
    static const char *nombres[]
        = { "", "Efectivo", "Tarjeta", "Habitación", "Invitación", "Descuentos" };
    // An empty code converts to 0, which falls outside 1 to 5 and leaves the description empty.
    // That is how a row without a method is made.
    const int c = QString::fromUtf8(codigo).toInt();
    // A null description means the name that goes with the code, while an empty string is taken as
    // given. So fila("1", "1,00", "", "", "") has code 1 but no payment type name, which the close
    // check refuses.
    f.descripcion
        = QString::fromUtf8(descripcion ? descripcion : (c >= 1 && c <= 5 ? nombres[c] : ""));
    return f;
}

// Fills the leading rows and leaves the others as constructed. The total isn't set either: a test
// that needs one must assign it or let a check recompute it from the table's lines.
DesgloseCobro desglose(std::vector<FilaCobro> filas, const char *tips = "0")
{
    DesgloseCobro d;
    // The index isn't compared with the capacity of d.filas, so a case must not list more rows
    // than the breakdown holds.
    for (size_t i = 0; i < filas.size(); ++i)
        d.filas[i] = filas[i];
    d.tips = eur(tips);
    return d;
}

// Every notice and message box as "title|message", answered with accept.
class Avisos
{
public:
    // Installs a script that answers the modal dialogs and keeps this object's address. The object
    // must therefore exist before the check is called, or a notice would wait for someone to press
    // a button.
    Avisos()
    {
        Modal::script([this](QDialog &d) {
            if (auto *a = qobject_cast<dialogs::frmAviso *>(&d)) {
                vistos.push_back((a->windowTitle() + u'|' + a->cMsg->caption()).toStdString());
                a->bAceptar->press();
            } else if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                vistos.push_back((m->windowTitle() + u'|' + m->text()).toStdString());
                m->accept();
            } else {
                // An unexpected dialog is rejected but still noted by its object name, so tests
                // that count the notices or expect none fail instead of missing it.
                vistos.push_back(d.objectName().toStdString());
                d.reject();
            }
        });
    }
    // Removes the script, which would otherwise go on pointing at a destroyed object.
    ~Avisos() { Modal::script({}); }
    std::vector<std::string> vistos;
};

TEST(EnlaceHotelSinInstalar, RefusesEveryRoomChargeAndRecordsNothing)
{
    // The program's own link over the link that knows no room.
    hotel::InstalaEnlaceHotel(std::make_shared<hotel::EnlaceFront>(hotel::EnlaceSinHotel()));
    const QString sinConexion = QStringLiteral("No hay Conexión con Front Office...");
    // A lookup without a hotel isn't a failed result: it succeeds and its value is the message
    // text. Callers have to tell that text from a guest's name, which is what
    // EsAvisoConsultaHabitacion is for.
    EXPECT_EQ(hotel::ConsultaHabitacion(QStringLiteral("807"), 1).value(), sinConexion);
    EXPECT_EQ(hotel::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1).value(), sinConexion);
    EXPECT_EQ(hotel::ConsultaFolioPMSCloud(QStringLiteral("F1"), 1).value(), sinConexion);
    // One cent is the smallest amount that can be charged, so a refusal here doesn't depend on a
    // limit being exceeded.
    EXPECT_FALSE(hotel::CompruebaSaldoHabitacion(QStringLiteral("807"), 1, eur("0,01")).value());
    EXPECT_FALSE(hotel::CompruebaCreditoHabitacion(QStringLiteral("807"), 1, eur("0,01")).value());
    // Read as the charge reads them: a failed lookup diverts nothing either.
    const auto desvio = hotel::CompruebaDesvioPMS(1, 3);
    // The value is read only after ok(), so a failed lookup and an answer of false both count as
    // no diversion.
    EXPECT_FALSE(desvio.ok() && *desvio);
    const auto servidor = hotel::CompruebaDesvioServerPMS(1, 3);
    EXPECT_FALSE(servidor.ok() && *servidor != 0);
    const auto saldo
        = hotel::EnlaceInstalado().registraSaldoHabitacion(QStringLiteral("807"), 1, eur("1"));
    EXPECT_FALSE(saldo.ok() && *saldo);
    const auto credito
        = hotel::EnlaceInstalado().registraCreditoHabitacion(QStringLiteral("807"), 1, eur("1"));
    EXPECT_FALSE(credito.ok() && *credito);
    // The installed link is global; resetting it keeps this one from reaching the tests that run
    // later.
    hotel::ReiniciaEnlaceHotel();
}

TEST(EnlaceHotelSinInstalar, EveryLookupAnswerIsNoGuest)
{
    for (const char *t :
        { "Habitación Libre...", "Habitación Inexistente...", "Habitación Libre o Inexistente",
            "No hay Conexión con Front Office...", "No hay Conexión con Front..." })
        EXPECT_TRUE(hotel::EsAvisoConsultaHabitacion(QString::fromUtf8(t))) << t;
    // The text has to match with its trailing dots: "Habitación Libre" without them is taken for a
    // name. An empty string isn't a lookup message either, though the room check refuses an empty
    // name on its own account.
    for (const char *t : { "Luis Gil (807)", "Habitación Libre", "" })
        EXPECT_FALSE(hotel::EsAvisoConsultaHabitacion(QString::fromUtf8(t))) << t;
}

class ChecksCobro : public test::CobroTest
{
protected:
    // Runs the amounts check over the lines stored for table 10 of the department. The breakdown
    // is passed by reference because the check writes into it: the recomputed total, and a code
    // for a row that has an amount but no method.
    Result<ResultadoComprobacion> importes(DesgloseCobro &d, int dpto = 1)
    {
        LineasMesa lineas(db(), dpto, QStringLiteral("10"));
        return CompruebaImportesCobro(d, contexto(dpto), lineas);
    }
};

struct CasoImportes
{
    const char *nombre;
    std::vector<const char *> lineas; // one unit each, department 1 (prices with VAT, f 1.10)
    std::vector<FilaCobro> filas;
    bool ok;
    const char *total; // rewritten from the lines
};

TEST_P(ChecksCobro, RowsPayTheRecomputedTotalToTheCent)
{
    // One cent of difference is tolerated either way and two are not. With a discounts row the
    // remainder is rounded to whole units: 9,00 + 0,60 leaves 0,40 of 10,00, which rounds to 0 and
    // passes, while 9,00 + 0,40 leaves 0,60, which rounds to 1 and is refused. A row of zero stops
    // the count, so in 5,00, empty, 5,00 only the first 5,00 pays.
    const CasoImportes casos[] = {
        { "a cent short passes", { "10,00" }, { fila("1", "9,99") }, true, "10,00" },
        { "a cent over passes", { "10,00" }, { fila("1", "10,01") }, true, "10,00" },
        { "two cents short refused", { "10,00" }, { fila("1", "9,98") }, false, "10,00" },
        { "0.10 + 0.20", { "0,10", "0,20" }, { fila("1", "0,10"), fila("2", "0,20") }, true,
            "0,30" },
        { "a zero row ends both passes", { "10,00" },
            { fila("1", "5,00"), fila("2", ""), fila("2", "5,00") }, false, "10,00" },
        { "a discounts row leaves whole units: 0.40 counts as paid", { "10,00" },
            { fila("1", "9,00"), fila("5", "0,60") }, true, "10,00" },
        { "a discounts row leaving 0.60 rounds to 1", { "10,00" },
            { fila("1", "9,00"), fila("5", "0,40") }, false, "10,00" },
        { "an invitation row as typed", { "10,00" }, { fila("4", "10,00", "Director") }, true,
            "10,00" },
        { "a row without method pays nothing", { "10,00" }, { fila("", "10,00") }, false, "10,00" },
    };
    for (const CasoImportes &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so lines left by the previous case would be added to this
        // one's total.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        for (const char *l : c.lineas)
            linea(1, 1, l);
        DesgloseCobro d = desglose(c.filas);
        const auto r = importes(d);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->ok, c.ok);
        // The breakdown started without a total, so the expected amount can only have come from
        // the lines, and it is written even when the rows are refused.
        EXPECT_EQ(d.total, eur(c.total));
        // A mismatch is reported by ok alone. The text "Descuadre de Cobro" is added later, by the
        // checks that call this one.
        EXPECT_FALSE(r->aviso);
    }
}

// The blank code becomes "0" only on rows the check reaches. The second row has 5,00 and gets it;
// the third has no amount, which ends the walk.
TEST_P(ChecksCobro, ARowWithAnAmountAndNoMethodTakesCodeZero)
{
    linea(1, 1, "10,00");
    DesgloseCobro d = desglose({ fila("1", "5,00"), fila("", "5,00"), fila("", "") });
    ASSERT_TRUE(importes(d).ok());
    EXPECT_EQ(d.filas[1].codigo, QStringLiteral("0"));
    EXPECT_TRUE(d.filas[2].codigo.isEmpty()); // after the zero row: not visited
}

TEST_P(ChecksCobro, TheDocumentBrowserComparesWithTheTotalShown)
{
    linea(1, 1, "50,00"); // not read
    // The table holds 50,00 but the document shows 12,34. If the lines were used, this row would
    // be refused and the total overwritten, and SinLineas would also fail the test.
    DesgloseCobro d = desglose({ fila("1", "12,34") });
    d.total = eur("12,34");
    SinLineas sin;
    auto r = CompruebaImportesCobro(d, contexto(1), sin, OrigenComprobacion::Documentos);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(d.total, eur("12,34"));
}

TEST_P(ChecksCobro, CashMixedWithRoomUnderPreInvoices)
{
    struct Caso
    {
        const char *preFactura;
        int verifactu, sii;
        bool ok, aviso;
    } casos[] = {
        { "1", 1, 0, false, true },
        { "1", 0, 1, false, true },
        { "1", 0, 0, true, false },
        { "2", 1, 0, true, false },
    };
    linea(1, 1, "10,00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::string(c.preFactura) + " " + std::to_string(c.verifactu) + std::to_string(c.sii));
        Param.PreFactura = QString::fromUtf8(c.preFactura);
        Param.lActivadoConexionVeriFactu = c.verifactu;
        Param.lFacturasSIIActivado = c.sii;
        DesgloseCobro d = desglose({ fila("1", "4,00"), fila("3", "6,00", "807", "Luis Gil") });
        const auto r = importes(d);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->ok, c.ok);
        // Asserted rather than expected, because the branch below dereferences the notice.
        ASSERT_EQ(bool(r->aviso), c.aviso);
        if (c.aviso) {
            EXPECT_EQ(r->aviso->mensaje,
                QStringLiteral("Atención, no se puede cerrar un ticket en Tipo pago "
                               "Efectivo/tarjeta y Habitación"));
            EXPECT_EQ(r->aviso->titulo, QStringLiteral("Error Tipo Factura"));
        } else {
            // The delivery note answer has three states: true, false and undecided. Here the check
            // has decided, and the answer is no.
            EXPECT_EQ(r->esAlbaran, std::optional<bool>(false));
        }
    }
}

TEST_P(ChecksCobro, CompanyRowsInBandBMakeADeliveryNote)
{
    struct Caso
    {
        const char *nombre;
        QDateTime ahora; // Friday 18 December 2026 is ticked, Saturday is not
        std::vector<FilaCobro> filas;
        bool esAlbaran;
    } casos[] = {
        { "all company rows inside band B", QDateTime(QDate(2026, 12, 18), QTime(12, 0)),
            { fila("2", "6,00"), fila("2", "4,00") }, true },
        { "last second of band B", QDateTime(QDate(2026, 12, 18), QTime(16, 0, 0)),
            { fila("2", "10,00") }, true },
        { "one cash row among them", QDateTime(QDate(2026, 12, 18), QTime(13, 0)),
            { fila("2", "6,00"), fila("1", "4,00") }, false },
        { "after band B", QDateTime(QDate(2026, 12, 18), QTime(16, 0, 1)), { fila("2", "10,00") },
            false },
        { "a day off the calendar", QDateTime(QDate(2026, 12, 19), QTime(13, 0)),
            { fila("2", "10,00") }, false },
    };
    // The delivery note depends on several settings at once: this parameter, a ticked weekday in
    // Calendario, method 2 marked as a company method, and a time inside band B. The failing cases
    // each break one of the last three conditions and keep the others.
    Param.lActivadoSociedad = QStringLiteral("1");
    linea(1, 1, "10,00");
    sql(QStringLiteral("INSERT INTO Calendario (Departamento, Viernes, Sabado) VALUES (1, 1, 0);"
                       "UPDATE Formas_Pago SET EsTipoSociedad = 1 WHERE IdCodFormaPago = 2;"));
    // Both ends of the band belong to it: 12:00:00 and 16:00:00 give a delivery note, 16:00:01
    // doesn't.
    ASSERT_TRUE(
        db().exec(QStringLiteral("UPDATE Departamentos SET FranjaInicioB = ?, FranjaFinalB = ? "
                                 "WHERE IdDepartamento = 1"),
                { QTime(12, 0), QTime(16, 0) })
            .ok());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The check takes the date and time from this clock, so each case fixes it before the call
        // and the result doesn't depend on when the tests run.
        platform::Clock::set(c.ahora);
        DesgloseCobro d = desglose(c.filas);
        const auto r = importes(d);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // Being a delivery note or not has no bearing on whether the rows pay the total, so the
        // payment is accepted in each of these cases.
        EXPECT_TRUE(r->ok);
        EXPECT_EQ(r->esAlbaran, std::optional<bool>(c.esAlbaran));
    }
}

// A room row passes only with a room and a guest name that isn't one of the lookup messages. This
// matters because those messages arrive in the same field as the name, so a charge to a free or
// unknown room would otherwise look like one with a guest.
TEST_P(ChecksCobro, EveryLookupAnswerFailsTheRoomCheck)
{
    struct Caso
    {
        const char *codigo, *hab, *nom;
        bool ok;
    } casos[] = {
        { "3", "807", "Luis Gil (807)", true },
        { "3", "807", "Habitación Libre...", false },
        { "3", "807", "Habitación Inexistente...", false },
        { "3", "807", "Habitación Libre o Inexistente", false },
        { "3", "807", "No hay Conexión con Front Office...", false },
        { "3", "807", "No hay Conexión con Front...", false },
        { "3", "807", "", false },
        { "3", "", "Luis Gil (807)", false },
        { "4", "Director", "", false }, // an invitation row needs a name as well
        { "1", "", "", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.hab + " " + c.nom);
        DesgloseCobro d = desglose({ fila(c.codigo, "10,00", c.hab, c.nom) });
        const auto r = CompruebaHabitacionesCobro(d, contexto(1));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->ok, c.ok);
    }
}

TEST_P(ChecksCobro, InvitationRowsNeedWhoAuthorisedThem)
{
    struct Caso
    {
        const char *nombre;
        std::vector<FilaCobro> filas;
        // Unlike the amounts check, this one doesn't stop at a row of zero. An invitation without
        // an amount still needs its authoriser, even as the fifth row after three blank ones.
        bool ok;
    } casos[] = {
        { "named", { fila("1", "5,00"), fila("4", "5,00", "Director") }, true },
        { "unnamed", { fila("1", "5,00"), fila("4", "5,00") }, false },
        // every row is visited, past a zero row too
        { "unnamed after an empty row",
            { fila("1", "10,00"), fila("", ""), fila("", ""), fila("", ""), fila("4", "") },
            false },
    };
    for (const Caso &c : casos) {
        const auto r = CompruebaInvitacionesCobro(desglose(c.filas), contexto(1));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->ok, c.ok) << c.nombre;
    }
}

TEST_P(ChecksCobro, RoomRowsDecideTheDeliveryNoteUnderPreInvoices)
{
    struct Caso
    {
        const char *preFactura, *brakumel;
        std::vector<FilaCobro> filas;
        // No value means the room check leaves the question open, which is different from false.
        // It decides only with PreFactura "1" and lBrakumel "0": true when the rows are all room
        // rows, false when a cash row is mixed in.
        std::optional<bool> esAlbaran;
    } casos[] = {
        { "1", "0", { fila("3", "10,00", "807", "Luis Gil") }, true },
        { "1", "0", { fila("3", "5,00", "807", "Luis Gil"), fila("1", "5,00") }, false },
        { "1", "1", { fila("3", "10,00", "807", "Luis Gil") }, std::nullopt },
        { "0", "0", { fila("3", "10,00", "807", "Luis Gil") }, std::nullopt },
    };
    for (const Caso &c : casos) {
        Param.PreFactura = QString::fromUtf8(c.preFactura);
        Param.lBrakumel = QString::fromUtf8(c.brakumel);
        const auto r = CompruebaHabitacionesCobro(desglose(c.filas), contexto(1));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->esAlbaran, c.esAlbaran) << c.preFactura << c.brakumel << c.filas.size();
    }
    // A credit method sends the table out as a delivery note whatever else.
    sql(QStringLiteral(
        "UPDATE Formas_Pago SET EsCredito = 1 WHERE IdDepartamento = 1 AND IdCodFormaPago = 2;"));
    // With PreFactura "0" the room rule above decides nothing, so the true below can only come
    // from the credit method.
    Param.PreFactura = QStringLiteral("0");
    const auto r = CompruebaHabitacionesCobro(desglose({ fila("2", "10,00") }), contexto(1));
    EXPECT_EQ(r->esAlbaran, std::optional<bool>(true));
}

// With tips of 0 no mark survives. With tips of 1,00 the mark stays on the row of 5,00 and is
// removed from the rows whose amount is blank or "0", since tips can't be charged to a row that
// pays nothing.
TEST_P(ChecksCobro, TipsMarksOnlyStayOnRowsThatCanCarryThem)
{
    struct Caso
    {
        const char *tips;
        std::array<bool, 3> quedan;
    } casos[] = { { "0", { false, false, false } }, { "1,00", { true, false, false } } };
    for (const Caso &c : casos) {
        DesgloseCobro d = desglose({ fila("1", "5,00"), fila("2", ""), fila("2", "0") }, c.tips);
        // Marks the unused rows of the breakdown as well, not just the three that are compared.
        for (FilaCobro &f : d.filas)
            f.tips = true;
        EXPECT_TRUE(DesmarcaPropinasSinImporte(d));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.filas[i].tips, c.quedan[i]) << c.tips << " row " << i;
    }
}

// An edited closed document of 30,00 (department 1): the first refusal, as "title|message".
TEST_P(ChecksCobro, TheModificationChecksRefuseWithTheirNotices)
{
    // Takes the row by value and returns a marked copy, so it can wrap fila() inside the table of
    // cases.
    auto marcada = [](FilaCobro f) {
        f.tips = true;
        return f;
    };
    // The order of the checks shows in the cases: a mismatch of amounts comes first, then the
    // invitations, then the tips. In the case with a third row of 5,00 and no method, that row
    // pays nothing, so 10,00 + 20,00 still meets 30,00 and the refusal comes from the tips check,
    // which numbers rows from 1.
    struct Caso
    {
        const char *nombre;
        std::vector<FilaCobro> filas;
        const char *tips;
        const char *rechazo; // "" when the modification may go on
    } casos[] = {
        { "rows paying the total", { fila("1", "10,00"), fila("2", "20,00") }, "0", "" },
        { "0.10 + 29.90", { fila("1", "0,10"), fila("2", "29,90") }, "0", "" },
        { "a row short", { fila("1", "10,00") }, "0",
            "Descuadre de Cobro|Compruebe las formas de pago..." },
        // The room row after the gap would be recorded and never posted.
        { "an empty row before a filled one",
            { fila("1", "30,00"), fila("", ""), fila("3", "5,00", "807", "Luis Gil (807)") }, "0",
            "Descuadre de Cobro|Compruebe las formas de pago..." },
        { "an invitation without who authorised it", { fila("1", "20,00"), fila("4", "10,00") },
            "0",
            "Error en las formas de Pago de Invitación|Compruebe las formas de pago "
            "Invitación..." },
        { "tips with no row marked", { fila("1", "10,00"), fila("2", "20,00") }, "2,50",
            "Error|No ha especificado a que forma de pago se cargan los Tips..." },
        { "tips and a third row without a method",
            { marcada(fila("1", "10,00")), fila("2", "20,00"), fila("", "5,00") }, "2,50",
            "Error|No ha especificado el tipo de pago 3..." },
        { "tips on a row with an amount", { marcada(fila("1", "10,00")), fila("2", "20,00") },
            "2,50", "" },
        // The mark of a row without an amount is cleared first: the tips have no row then.
        { "tips marked on an empty row",
            { fila("1", "10,00"), fila("2", "20,00"), marcada(fila("1", "")) }, "2,50",
            "Error|No ha especificado a que forma de pago se cargan los Tips..." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DesgloseCobro d = desglose(c.filas, c.tips);
        // The modification check receives no source of lines, so the total has to be in the
        // breakdown beforehand.
        d.total = eur("30,00");
        const auto r = ChequeaModificacion(d, contexto(1));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // The refusal comes back as data and no dialog is shown, which is why no Avisos object is
        // needed here. A missing refusal becomes an empty string, the value the passing cases
        // expect.
        const QString visto
            = r->rechazo ? r->rechazo->titulo + u'|' + r->rechazo->mensaje : QString();
        EXPECT_EQ(visto.toStdString(), c.rechazo);
    }
}

// Tests written with TEST_P run only once their fixture is instantiated, so each of the two
// fixtures has its own line like this.
KUZ_INSTANTIATE_DB_TEST(ChecksCobro);

// ---- The checks before the close, in order ----

class ChequeoCierreTest : public test::CobroTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below already use the database.
        CobroTest::SetUp();
        Param.lImpresoraPred = QStringLiteral("1"); // no printer check here
        linea(1, 1, "10,00");
        // Waiter 3 may not close a ticket of zero and waiter 4 may. The cases choose between them
        // through ctx.camarero.
        sql(QStringLiteral(
            "INSERT INTO Personal (IdCodPersonal, Nombre, NoCierreTicketCero) VALUES "
            "(3, 'Jorge Martín', 1), (4, 'Ana', 0);"));
        hotel::InstalaEnlaceHotel(hotelFalso);
    }

    // The result has three outcomes: a failed Result is a technical error, an empty optional is a
    // refusal already shown to the user, and a value means that the checks passed and the close
    // may use what it holds.
    Result<std::optional<ValoresCierre>> chequea(DesgloseCobro &d, ContextoVenta ctx)
    {
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        return ChequeaCierre(d, ctx, lineas, entrada);
    }

    // Shared with the installed link, so the test can read the counters and change the answers
    // while the checks use the same object.
    std::shared_ptr<HotelFalso> hotelFalso = std::make_shared<HotelFalso>();
    charging::EntradaCierre entrada;
};

struct CasoCierre
{
    const char *nombre;
    // Runs just before the checks and may change both the fake hotel and the global Param.
    std::function<void(HotelFalso &)> prepara;
    int camarero;
    const char *totalVenta;
    std::vector<FilaCobro> filas;
    const char *tips;
    const char *aviso; // the last notice, "" when the checks pass
};

TEST_P(ChequeoCierreTest, EachCheckRefusesWithItsMessageAndNothingIsRecorded)
{
    const auto nada = [](HotelFalso &) {};
    const auto saldo = [](HotelFalso &h) {
        Param.lConsultaSaldoFianza = 1;
        h.saldo = false;
    };
    const auto credito = [](HotelFalso &h) {
        Param.lLimiteCredito = QStringLiteral("1");
        h.credito = false;
    };
    // Each case is built to get through the checks that come before the one it aims at. Waiter 3
    // is refused with a sale total of 0 but passes in the last case with 10,00. The two tips cases
    // offer 11,00 for a ticket of 10,00 plus 1,00 of tips, so the amounts agree and only the
    // missing payment type or the unmarked row can refuse them.
    const std::vector<CasoCierre> casos = {
        { "zero ticket of a blocked waiter", nada, 3, "0", { fila("1", "10,00") }, "0",
            "Permisos de Usuario|Opción Bloqueada" },
        { "tenders short", nada, 3, "10,00", { fila("1", "9,98") }, "0",
            "Descuadre de Cobro|Compruebe las formas de pago..." },
        { "invitation without a name", nada, 4, "10,00", { fila("4", "10,00") }, "0",
            "Error en las formas de Pago de Invitación|Compruebe las formas de pago "
            "Invitación..." },
        { "room that is free or unknown", nada, 4, "10,00",
            { fila("3", "10,00", "807", "Habitación Libre o Inexistente") }, "0",
            "Error en las formas de Pago de Habitación|Compruebe las formas de pago "
            "Habitación..." },
        { "prepaid balance short", saldo, 4, "10,00", { fila("3", "10,00", "807", "Luis Gil") },
            "0",
            "Comprobación Saldo acumulado|No tiene saldo suficiente, deberá pagar con Efectivo o "
            "tarjeta" },
        { "credit limit exceeded", credito, 4, "10,00", { fila("3", "10,00", "807", "Luis Gil") },
            "0", "Credito Habitación|Limite de Credito Excedido !!! Elija otra Forma de Pago" },
        { "second row without a payment type", nada, 4, "10,00",
            { fila("1", "10,00"), fila("1", "1,00", "", "", "") }, "1,00",
            "Error|No ha especificado el tipo de pago 2..." },
        { "tips on no row", nada, 4, "10,00", { fila("1", "11,00") }, "1,00",
            "Error|No ha especificado a que forma de pago se cargan los Tips..." },
        { "all pass", nada, 3, "10,00", { fila("3", "10,00", "807", "Luis Gil") }, "0", "" },
    };
    for (const CasoCierre &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the settings of the previous case. This also drops what SetUp assigned, so the
        // printer setting has to be repeated below.
        Param = TerminalParams();
        lEsAlbaran = false;
        Param.lImpresoraPred = QStringLiteral("1");
        Param.lConsultaSaldoFianza = 1;
        Param.lLimiteCredito = QStringLiteral("1");
        // A new fake starts with its counters at 0 and its answers at yes. It has to be installed
        // again, because the link still holds the previous one.
        hotelFalso = std::make_shared<HotelFalso>();
        hotel::InstalaEnlaceHotel(hotelFalso);
        // Must come after the reset of Param and the new fake, or the preparation would be lost.
        c.prepara(*hotelFalso);
        ContextoVenta ctx = contexto(1);
        ctx.camarero = c.camarero;
        ctx.totalVenta = eur(c.totalVenta);
        DesgloseCobro d = desglose(c.filas, c.tips);
        Avisos avisos;
        const auto r = chequea(d, ctx);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // The first character of an empty string is the terminator, so this reads as: values are
        // returned exactly when no notice is expected.
        EXPECT_EQ(r->has_value(), *c.aviso == 0);
        if (*c.aviso) {
            // Exactly one notice shows that the sequence stops at the first refusal instead of
            // reporting further problems.
            ASSERT_EQ(avisos.vistos.size(), 1u);
            EXPECT_EQ(avisos.vistos.back(), c.aviso);
        } else {
            EXPECT_TRUE(avisos.vistos.empty());
            // The passing case charges a room with both settings on, so each question must have
            // been asked, and only once.
            EXPECT_EQ(hotelFalso->preguntasSaldo, 1);
            EXPECT_EQ(hotelFalso->preguntasCredito, 1);
        }
        EXPECT_EQ(hotelFalso->registros, 0);
    }
}

TEST_P(ChequeoCierreTest, BalanceAndCreditAskForTheFirstRoomAndTheWholeTicket)
{
    Param.lConsultaSaldoFianza = 1;
    Param.lLimiteCredito = QStringLiteral("1");
    linea(1, 1, "0,20"); // 10,00 + 0,20
    // The two rows add up to 10,20, the new total. The question must name room 807, from the first
    // row, and carry 10,20 rather than that row's own 0,10.
    DesgloseCobro d
        = desglose({ fila("3", "0,10", "807", "Luis Gil"), fila("3", "10,10", "912", "Eva Sanz") });
    Avisos avisos;
    const auto r = chequea(d, contexto(1));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(hotelFalso->habitacion, QStringLiteral("807"));
    EXPECT_EQ(hotelFalso->importePreguntado, eur("10,20"));
    EXPECT_EQ(hotelFalso->registros, 0);

    // An invitation first row asks no credit.
    hotelFalso->preguntasCredito = 0;
    // The invitation covers the same 10,20 and has both an authoriser and a name, so it gets past
    // the earlier checks and the zero counter really means that credit wasn't asked.
    DesgloseCobro inv = desglose({ fila("4", "10,20", "Director", "Director") });
    ASSERT_TRUE(chequea(inv, contexto(1)).ok());
    EXPECT_EQ(hotelFalso->preguntasCredito, 0);
}

// The program's own link over the room cache: a limit of 100 with 60 recorded lets 40 through
// and refuses 40,01; the check records nothing.
TEST_P(ChequeoCierreTest, TheRoomCacheCreditDecidesTheCharge)
{
    // Takes out the fake installed by SetUp, so the question goes through the real link and reads
    // the tables filled below.
    hotel::ReiniciaEnlaceHotel();
    Param.lLimiteCredito = QStringLiteral("1");
    Param.lActivaconexionLobhabitBBDD = 1;
    Param.lAdvantage = QStringLiteral("1");
    sql(QStringLiteral(
        "INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, RESERVA, LIMITECRED) "
        "VALUES ('807', 'O', 'Luis Gil', 807, 100);"
        "INSERT INTO Creditos (HABITACION, Reserva, Saldo) VALUES ('807', 807, 60);"));
    struct Caso
    {
        const char *importe;
        bool sigue;
    };
    for (const Caso &c : { Caso { "40,00", true }, Caso { "40,01", false } }) {
        SCOPED_TRACE(c.importe);
        // Removes the 10,00 booked by SetUp and the previous case's line; otherwise the amount
        // asked would not be the one under test.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(1, 1, c.importe);
        DesgloseCobro d = desglose({ fila("3", c.importe, "807", "Luis Gil (807)") });
        Avisos avisos;
        const auto r = chequea(d, contexto(1));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->has_value(), c.sigue);
        // The message reads the first notice only if there is one, since the streamed expression
        // is evaluated when the comparison fails.
        EXPECT_EQ(avisos.vistos.size(), c.sigue ? 0u : 1u)
            << (avisos.vistos.empty() ? std::string() : avisos.vistos[0]);
        if (!c.sigue) {
            EXPECT_EQ(avisos.vistos[0],
                "Credito Habitación|Limite de Credito Excedido !!! Elija otra Forma de Pago");
        }
    }
    // Still 60 after a check that let 40,00 through: passing reserves nothing, so the amount has
    // to be recorded separately.
    auto saldo = db().scalar(QStringLiteral("SELECT Saldo FROM Creditos"));
    ASSERT_TRUE(saldo.ok());
    EXPECT_EQ(Importe::fromVariant(*saldo).value(), eur("60"));
}

TEST_P(ChequeoCierreTest, WithNoHotelInstalledARoomChargeIsRefused)
{
    // Without a hotel the credit question is answered with no, and the user sees the same notice
    // as for an exceeded limit.
    hotel::ReiniciaEnlaceHotel();
    Param.lLimiteCredito = QStringLiteral("1");
    DesgloseCobro d = desglose({ fila("3", "10,00", "807", "Luis Gil") });
    Avisos avisos;
    const auto r = chequea(d, contexto(1));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->has_value());
    ASSERT_EQ(avisos.vistos.size(), 1u);
    EXPECT_EQ(avisos.vistos[0],
        "Credito Habitación|Limite de Credito Excedido !!! Elija otra Forma de Pago");
}

// The checks open no drawer: one refused after the others passed (the tips' row) leaves it shut
// and logs nothing; the drawer is the committed close's.
TEST_P(ChequeoCierreTest, NoCheckOpensTheDrawer)
{
    Param.lAbreCajon = QStringLiteral("1");
    // 11,00 covers the line of 10,00 and the 1,00 of tips, so the amounts check passes and the
    // refusal comes later, from tips that no row is marked to carry.
    DesgloseCobro d = desglose({ fila("1", "11,00") }, "1,00");
    ContextoVenta ctx = contexto(1);
    ctx.camarero = 4;
    Avisos avisos;
    const auto r = chequea(d, ctx);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_FALSE(r->has_value());
    ASSERT_FALSE(avisos.vistos.empty());
    EXPECT_EQ(
        avisos.vistos.back(), "Error|No ha especificado a que forma de pago se cargan los Tips...");
    // Filters by the waiter and department set in ctx, so those values must stay in step with the
    // query.
    auto n = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = ? "
                       "AND Camarero = ? AND Departamento = ?"),
        { QStringLiteral("APERTURA CAJON"), 4, 1 });
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(n->toInt(), 0);
}

TEST_P(ChequeoCierreTest, APassingCheckHoldsWhatTheTicketPrintShowsAndTheSaleOrigin)
{
    // These stand for what the sales screen already knows; a passing check copies them into the
    // breakdown.
    entrada.origenVenta = 2;
    entrada.segmentoVenta = 5;
    DesgloseCobro d = desglose({ fila("1", "10,00"), fila("1", "") });
    d.recibido = eur("20,00");
    d.cambio = eur("10,00");
    // Makes cash a method that asks for customer data, which the returned values must report in
    // datosCliente.
    sql(QStringLiteral("UPDATE Formas_Pago SET PideClienteCobro = 1 WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago = 1;"));
    Avisos avisos;
    const auto r = chequea(d, contexto(1));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ((*r)->recibido, eur("20,00"));
    EXPECT_EQ((*r)->cambio, eur("10,00"));
    EXPECT_TRUE((*r)->datosCliente);
    EXPECT_EQ(d.origen, 2);
    EXPECT_EQ(d.segmento, 5);

    // The department asks the origin and segment: what is chosen replaces the sales screen's.
    Param.lPideinfoClienteCobro = 1;
    sql(QStringLiteral(
        "UPDATE Departamentos SET PideinfoClienteCobro = 1 WHERE IdDepartamento = 1;"));
    // The callback writes straight into the breakdown. Ending with 7 and 8 shows that it runs
    // after the values of entrada are copied; in the opposite order 2 and 5 would overwrite the
    // choice.
    entrada.pideSegmento = [](DesgloseCobro &e) {
        e.origen = 7;
        e.segmento = 8;
    };
    ASSERT_TRUE(chequea(d, contexto(1)).ok());
    EXPECT_EQ(d.origen, 7);
    EXPECT_EQ(d.segmento, 8);
}

TEST_P(ChequeoCierreTest, ALineBookedMeanwhileByAnotherTerminalRefusesTheOldTenders)
{
    DesgloseCobro d = desglose({ fila("1", "10,00") });
    // A separate connection adds the line after the rows were typed, as another terminal would.
    // The check has to read the table again to notice it.
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    auto r = otro->exec(
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub) "
                       "VALUES (1, '10', 99, 1, 1, 1, ?, 0, 0, 0)"),
        { eur("0,20").toVariant() });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    Avisos avisos;
    const auto c = chequea(d, contexto(1));
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_FALSE(c->has_value());
    // The total is brought up to 10,20 even though the close is refused, so the breakdown shows
    // what now has to be paid; the row of 10,00 is 0,20 short.
    EXPECT_EQ(d.total, eur("10,20"));
    ASSERT_EQ(avisos.vistos.size(), 1u);
    EXPECT_EQ(avisos.vistos[0], "Descuadre de Cobro|Compruebe las formas de pago...");
}

// The change is what was received less the cash rows: a card, a room or an invitation row gives
// none. Received below the cash rows refuses the accept before anything is written, so the
// drawer never ends short of what the ticket says; a passing check opens no drawer either, and
// hands the close the first row's method, which chooses it.
TEST_P(ChequeoCierreTest, ChangeCashOnly)
{
    struct Caso
    {
        const char *nombre;
        const char *lineas; // the table's total
        std::vector<FilaCobro> filas;
        const char *recibido;
        const char *cambio; // after CalculaCambio; it starts at 7,77
        bool acepta;
    };
    // Only cash rows are subtracted, wherever they stand: 50,00 received with 20,00 in cash and
    // 13,90 by card gives 30,00, and a cash row of 0,20 after an invitation, with 0,15 received,
    // gives -0,05 and a refusal. With a card alone nothing is subtracted, so 5,00 comes back
    // whole. Zero received means that no amount was entered: the change isn't touched and the
    // close may go on.
    const std::vector<Caso> casos = {
        { "cash and card, 50 received", "33,90", { fila("1", "20,00"), fila("2", "13,90") },
            "50,00", "30,00", true },
        { "cash and card, the cash received", "33,90", { fila("1", "20,00"), fila("2", "13,90") },
            "20,00", "0,00", true },
        { "cash and card, a cent short", "33,90", { fila("1", "20,00"), fila("2", "13,90") },
            "19,99", "-0,01", false },
        { "all cash, 50 received", "82,60", { fila("1", "82,60") }, "50,00", "-32,60", false },
        { "all cash, 100 received", "82,60", { fila("1", "82,60") }, "100,00", "17,40", true },
        { "nothing received", "82,60", { fila("1", "82,60") }, "0", "7,77", true },
        { "card only", "0,30", { fila("2", "0,30") }, "5,00", "5,00", true },
        { "cash and room, 0,10 + 0,20", "0,30",
            { fila("1", "0,10"), fila("3", "0,20", "807", "Luis Gil") }, "0,10", "0,00", true },
        { "cash and invitation", "0,30",
            { fila("4", "0,10", "Director", "Director"), fila("1", "0,20") }, "0,15", "-0,05",
            false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        // The count at the end of the loop has no filter, so the log must start empty in each
        // case.
        sql(QStringLiteral("DELETE FROM Operaciones_Usuarios;"));
        linea(1, 1, c.lineas);
        Param.lAbreCajon = QStringLiteral("1");
        DesgloseCobro d = desglose(c.filas);
        d.recibido = eur(c.recibido);
        // A value that no calculation in the table produces, so it shows whether CalculaCambio
        // wrote the change or left it alone.
        d.cambio = eur("7,77");
        ASSERT_TRUE(CalculaCambio(d, 1).ok());
        EXPECT_EQ(d.cambio, eur(c.cambio));

        Avisos avisos;
        ContextoVenta ctx = contexto(1);
        ctx.camarero = 4;
        // Set to the table's total so that the sale isn't treated as a ticket of zero.
        ctx.totalVenta = eur(c.lineas);
        const auto r = chequea(d, ctx);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->has_value(), c.acepta);
        if (c.acepta) {
            EXPECT_TRUE(avisos.vistos.empty());
        } else {
            ASSERT_EQ(avisos.vistos.size(), 1u);
            EXPECT_EQ(
                avisos.vistos[0], "Error|El importe recibido es menor que el efectivo a cobrar.");
        }
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios;"));
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n->toInt(), 0);
        // The values exist only after a pass, and the expectation above doesn't stop the test, so
        // they are checked for again before being read.
        if (c.acepta && r->has_value()) {
            // The first row decides even when it isn't cash: the card-only case must hand over 2.
            EXPECT_EQ((*r)->formaPagoCajon, c.filas[0].codigo.toInt());
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(ChequeoCierreTest);

} // namespace
