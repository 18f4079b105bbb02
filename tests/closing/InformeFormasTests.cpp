// The payment-form block of the full closing report: the documents per form, the card tips,
// the rows of the body, and the day payments it leaves for the hotel.
#include "closing/FormasInforme.h"
#include "closing/InformeCierre.h"
#include "closing/SitioCierre.h"
#include "handheld/TicketsComandaRemota.h"
#include "printing/cocina/TicketCocina.h"
#include "printing/ticket/NotaInvitacion.h"
#include "terminal/TerminalParams.h"

#include <atomic>
#include <optional>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;
using platform::Importe;

namespace {

using test::eur;

class InformeFormasTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        // Ticket 7 in cash and card (with 1.50 tips on the card), 8 in cash on terminal 2,
        // 9 by room charge with tips, 10 a cash credit note in the afternoon.
        sql(QStringLiteral(
            "DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, "
            "Importe, FormadePago, Turno, Fecha, IDKUZ, Fp0, Fp1, Imp0, Imp1, Tips, FpTips) "
            "VALUES "
            "(1, 7, 1, 1, 10, 1, 'Mañana', '2026-12-18', '1', 1, 2, 6, 4, 1.5, 1),"
            "(1, 7, 2, 1, 5, 1, 'Mañana', '2026-12-18', '1', 1, 2, 6, 4, 1.5, 1),"
            "(1, 8, 1, 1, 3, 1, 'Mañana', '2026-12-18', '2', 1, NULL, 3, 0, 0, -1),"
            "(1, 9, 1, 1, 8, 4, 'Noche', '2026-12-18', '1', 4, NULL, 8, 0, 2, 0),"
            "(1, 10, 1, -1, 3, 1, 'Tarde', '2026-12-18', '1', 1, NULL, -3, 0, 0.5, 0),"
            "(2, 7, 1, 1, 9, 1, 'Mañana', '2026-12-18', '1', 2, NULL, 9, 0, 4, 0)"));
    }
    void TearDown() override
    {
        Param.lZelt = QStringLiteral("0");
        Param.lMandarCobroPMSCloud = 0;
        Param.lCierreComprimido = QStringLiteral("0");
        SitioCierre::TearDown();
    }
    DatosDpto dpto(int d = 1)
    {
        auto r = leeDatosDpto(db(), d);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? *r : DatosDpto();
    }
};
KUZ_INSTANTIATE_DB_TEST(InformeFormasTest);

// A document counts once for every form in any of its slots, of its department, and of the
// terminal only when one is given.
TEST_P(InformeFormasTest, TheDocumentsOfAFormCountEachDocumentOnce)
{
    struct Caso
    {
        int forma, departamento;
        std::optional<QString> terminal;
        int esperado;
    };
    const Caso casos[] = {
        { 1, 1, std::nullopt, 3 },
        { 2, 1, std::nullopt, 1 },
        { 1, 1, QStringLiteral("1"), 2 },
        { 1, 1, QStringLiteral("2"), 1 },
        { 4, 1, std::nullopt, 1 },
        { 3, 1, std::nullopt, 0 },
        { 2, 2, std::nullopt, 1 },
        { 1, 2, std::nullopt, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "form " << c.forma << " dpto " << c.departamento);
        auto n = NumeroTiquetsFormaPago(
            db(), c.forma, c.departamento, LineasContadas::delDia(c.terminal));
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(*n, c.esperado);
    }
}

// The counts of every slot at once are those of each form alone, for the department and for
// one terminal.
TEST_P(InformeFormasTest, TheCountsOfAllSlotsAreThoseOfEachForm)
{
    const DatosDpto datos = dpto();
    TotalesCierre t;
    IniciaTotalesCierre(t, datos);
    for (const char *terminal : { "", "1", "2" }) {
        SCOPED_TRACE(terminal);
        PeticionCierre p;
        p.porTerminal = *terminal != 0;
        p.idKuz = QString::fromUtf8(terminal);
        std::array<int, kSlots> todas {};
        const platform::Status st = TiquetsFormasPago(db(), p, t, 1, todas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        for (int s = 0; s < t.slotsUsados(); ++s) {
            auto una = NumeroTiquetsFormaPago(db(), t.codigoFormaPago[size_t(s)], 1,
                LineasContadas::delDia(
                    p.porTerminal ? std::optional<QString>(p.idKuz) : std::nullopt));
            ASSERT_TRUE(una.ok());
            EXPECT_EQ(todas[size_t(s)], *una) << "slot " << s;
        }
    }
}

// The documents per form counted on a connection of their own, while the closing's reads the
// day's lines, are the committed ones, as the closing's connection counts them. They are counted
// there instead where they cannot be counted apart (no connection, the lines not committed) or
// were counted for another request or department; a document written there and not committed
// after the count started shows which connection counted.
TEST_P(InformeFormasTest, TheCountsMadeApartAreOfTheCommittedDocuments)
{
    const DatosDpto datos = dpto();
    TotalesCierre t;
    IniciaTotalesCierre(t, datos);
    int slot = -1; // the one of form 3, which no committed document holds
    for (int s = 0; s < t.slotsUsados(); ++s)
        if (t.codigoFormaPago[size_t(s)] == 3)
            slot = s;
    ASSERT_GE(slot, 0);
    Db sinBase;
    (void)sinBase.open(test::AjustesSinBase());
    struct Caso
    {
        const char *nombre;
        bool abre; // on the closing's database, or on one that never opened
        const char *terminal; // of the request counted apart; the report's is "1"
        int departamento; // counted apart; the report's is 1
        bool escritaAntes; // the document not committed written before the count, or after it
        bool aparte; // counted apart: the committed documents
    };
    const Caso casos[] = {
        { "counted apart", true, "1", 1, false, true },
        { "no connection of their own", false, "1", 1, false, false },
        { "another request", true, "2", 1, false, false },
        { "another department", true, "1", 2, false, false },
        { "lines not committed", true, "1", 1, true, false },
    };
    PeticionCierre p;
    p.porTerminal = true;
    p.idKuz = QStringLiteral("1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::optional<platform::Transaction> tr;
        const auto escribe = [&] {
            tr.emplace(db());
            ASSERT_TRUE(tr->active());
            sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, "
                               "Importe, FormadePago, Turno, Fecha, IDKUZ, Fp0, Imp0) VALUES (1, "
                               "11, 1, 1, 2, 3, 'Tarde', '2026-12-18', '1', 3, 2)"));
        };
        std::array<int, kSlots> contadas {};
        {
            TiquetsFormasAdelantados formas;
            PeticionCierre otra = p;
            otra.idKuz = QString::fromUtf8(c.terminal);
            if (c.escritaAntes)
                escribe();
            TiquetsFormasAdelantados::adelanta(c.abre ? db() : sinBase, otra, c.departamento);
            if (!c.escritaAntes)
                escribe();
            ASSERT_TRUE(TiquetsFormasPago(db(), p, t, 1, contadas).ok());
        }
        std::array<int, kSlots> suyas {};
        ASSERT_TRUE(TiquetsFormasPago(db(), p, t, 1, suyas).ok());
        EXPECT_EQ(suyas[size_t(slot)], 1);
        if (c.aparte)
            suyas[size_t(slot)] = 0;
        EXPECT_EQ(contadas, suyas);
    }
}

// Card and room-charge tips by shift, of this department only; cash tips and a shift text
// that is not exact add nothing.
TEST_P(InformeFormasTest, TheCardTipsAreThoseOfCardAndRoomForms)
{
    sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, Importe, "
                       "FormadePago, Turno, Fp0, Imp0, Tips, FpTips) VALUES "
                       "(1, 11, 1, 1, 2, 2, 'noche', 2, 2, 7, 0),"
                       "(1, 12, 1, 1, 2, 2, 'Tarde', 3, 2, 0.25, 0)"));
    auto tips = TipsTarjetaTurno(db(), dpto());
    ASSERT_TRUE(tips.ok()) << tips.error().toStdString();
    EXPECT_EQ((*tips)[0], eur("1.50"));
    EXPECT_EQ((*tips)[1], eur("0.25"));
    EXPECT_EQ((*tips)[2], eur("2"));
}

// The rows of the block for a department with two forms: T1 with its size sequence, the rules,
// "Totales  " without invitations, covers and shares; with lZelt the cash row deducts the card
// tips, and so does "Totales  ", the other rows going without the size sequence.
TEST_P(InformeFormasTest, TheBodyPrintsTheFormsTheTotalsAndTheShares)
{
    DatosDpto d;
    d.departamento = 1;
    d.formas = { { 1, 0, QStringLiteral("Efectivo") }, { 2, 1, QStringLiteral("Visa Oro Plus") },
        { 5, 3, QStringLiteral("Invitación") } };
    TotalesCierre t;
    IniciaTotalesCierre(t, d);
    t.totalFormaPago[0][0] = eur("10000");
    t.totalFormaPago[1][0] = eur("-45.50");
    t.totalFormaPago[3][0] = eur("9954.50");
    t.totalFormaPago[2][1] = eur("20");
    t.totalFormaPago[3][1] = eur("20");
    t.totalFormaPago[2][2] = eur("7");
    t.totalFormaPago[3][2] = eur("7");
    t.comensales = { 1234, 0, 2, 1236 };
    t.comida = { eur("1.10"), Importe(), Importe(), eur("1.10") };
    t.bebida = { Importe(), eur("2.20"), Importe(), eur("2.20") };
    t.otros = { Importe(), Importe(), eur("3.30"), eur("3.30") };
    DatosInforme datos;
    datos.departamento = 1;
    datos.tiquetsFormaPago = { 123, 4, 1 };
    datos.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
    PeticionCierre p;
    // No printer profile is loaded: the size sequence is empty here.
    const QByteArray s1;
    const QByteArray simple(56, char(0xC4));
    auto bloque = [&] {
        auto b = cuerpoInforme(p, datos, t, d);
        EXPECT_TRUE(b.ok());
        QList<QByteArray> l = b.valueOr(QByteArray()).split('\n');
        const int desde = int(l.indexOf(simple + "\r")) + 1;
        QList<QByteArray> r;
        for (int i = desde; i < desde + 10 && i < l.size(); ++i)
            r << l[i].chopped(1);
        return r;
    };
    const QList<QByteArray> sinZelt
        = { s1 + "Efectivo     10000,00    -45,50      0,00    9954,50 123" + QByteArray(1, '\0'),
              s1 + "Visa Oro         0,00      0,00     20,00       20,00 4 " + QByteArray(1, '\0'),
              s1
                  + "Invitaci\xA2"
                    "        0,00      0,00      7,00        7,00 1 "
                  + QByteArray(1, '\0'),
              simple, "Totales      10000,00    -45,50     20,00     9974,50", simple,
              "Pax             1.234         0         2       1.236",
              "Comida           1,10      0,00      0,00        1,10",
              "Bebida           0,00      2,20      0,00        2,20",
              "Otros            0,00      0,00      3,30        3,30" };
    {
        const auto b = bloque();
        ASSERT_EQ(b.size(), sinZelt.size());
        for (int i = 0; i < b.size(); ++i)
            EXPECT_EQ(b[i].toHex(' '), sinZelt[i].toHex(' ')) << "line " << i;
    }

    Param.lZelt = QStringLiteral("1");
    const QList<QByteArray> conZelt = bloque();
    Param.lZelt = QStringLiteral("0");
    ASSERT_EQ(conZelt.size(), sinZelt.size()) << conZelt.join('\n').toStdString();
    EXPECT_EQ(conZelt[0], "Efec-Tips Tarj  9999,00    -46,00     -2,00     9951,00");
    EXPECT_EQ(conZelt[1], sinZelt[1]);
    EXPECT_EQ(conZelt[4], "Totales       9999,00    -46,00     18,00     9971,00");
    EXPECT_EQ(conZelt.mid(5), sinZelt.mid(5));

    // A description that is "Efectivo" but for a trailing blank is an ordinary form.
    d.formas[0].descripcion = QStringLiteral("Efectivo ");
    Param.lZelt = QStringLiteral("1");
    const QList<QByteArray> otra = bloque();
    Param.lZelt = QStringLiteral("0");
    EXPECT_EQ(otra[0], sinZelt[0]);
}

// A form of a hundred documents or more, or of a wide amount, keeps every figure whole within
// the receipt's 56 columns, in the X and in the Z: what a figure needs comes out of the blanks.
TEST_P(InformeFormasTest, NoFigureOfAFormsRowIsCut)
{
    DatosDpto d;
    d.departamento = 1;
    d.formas = { { 1, 0, QStringLiteral("Efectivo") }, { 2, 1, QStringLiteral("Visa") },
        { 3, 2, QStringLiteral("Habitación") } };
    TotalesCierre t;
    IniciaTotalesCierre(t, d);
    const struct
    {
        const char *turno, *dia;
        int documentos;
        const char *fila;
    } casos[] = {
        { "39627.80", "39627.80", 2006,
            "Efectivo    39627,80      0,00      0,00  39627,80 2.006" },
        { "0.10", "1234567.89", 100, "Visa            0,10      0,00      0,00  1234567,89 100" },
        { "0.20", "0.20", 99,
            "Habitaci\xA2"
            "        0,20      0,00      0,00        0,20 99" },
    };
    DatosInforme datos;
    datos.departamento = 1;
    for (size_t s = 0; s < std::size(casos); ++s) {
        t.totalFormaPago[0][s] = eur(casos[s].turno);
        t.totalFormaPago[3][s] = eur(casos[s].dia);
        datos.tiquetsFormaPago[s] = casos[s].documentos;
    }
    for (const bool z : { false, true }) {
        SCOPED_TRACE(z ? "Z" : "X");
        PeticionCierre p;
        p.z = z;
        const auto b = cuerpoInforme(p, datos, t, d);
        ASSERT_TRUE(b.ok()) << b.error().toStdString();
        const QList<QByteArray> l = b->split('\n');
        for (const auto &c : casos) {
            SCOPED_TRACE(c.fila);
            // Each row with its end: the NUL the layouts expect and CR.
            const QByteArray fila = QByteArray(c.fila) + QByteArray(1, '\0') + '\r';
            EXPECT_EQ(QByteArray(c.fila).size(), 56);
            EXPECT_TRUE(l.contains(fila)) << b->toStdString();
        }
    }

    // With lZelt the cash row, card tips deducted, keeps a wide amount whole too (its label
    // gives way last), and the other forms keep their documents.
    t.totalFormaPago[0][0] = t.totalFormaPago[3][0] = eur("1234567.89");
    datos.tipsTarjeta = { eur("0.10"), Importe(), Importe() };
    datos.tiquetsFormaPago[1] = 2006;
    Param.lZelt = QStringLiteral("1");
    for (const bool z : { false, true }) {
        SCOPED_TRACE(z ? "Z con lZelt" : "X con lZelt");
        PeticionCierre p;
        p.z = z;
        const auto b = cuerpoInforme(p, datos, t, d);
        ASSERT_TRUE(b.ok()) << b.error().toStdString();
        const QList<QByteArray> l = b->split('\n');
        EXPECT_TRUE(l.contains("Efec-Tips Tar 1234567,79      0,00      0,00 1234567,79\r"))
            << b->toStdString();
        EXPECT_TRUE(l.contains("Visa           0,10      0,00      0,00 1234567,89 2.006"
            + QByteArray(1, '\0') + '\r'))
            << b->toStdString();
    }
    Param.lZelt = QStringLiteral("0");
}

// Every text a job prints goes through the printer's code page, as the dish names always did:
// the waiter on the kitchen ticket, the invitation note and the X, the headings of the note and
// of the Z in both layouts. The code
// page's bytes, never the typed text's: "í" is 0xA1, "ó" 0xA2, "ñ" 0xA4 and "º" 0xA7 in CP850.
TEST_P(InformeFormasTest, PrintCodePageOfWaiterAndHeadings)
{
    const QString maria = QStringLiteral("María López");
    DatosDpto dpto;
    dpto.departamento = 1;
    TotalesCierre t;
    IniciaTotalesCierre(t, dpto);
    DatosInforme datos;
    datos.departamento = 1;
    datos.nombreCamarero = maria;
    PeticionCierre z;
    z.z = true;
    const auto informe = [&](const char *comprimido) {
        Param.lCierreComprimido = QString::fromLatin1(comprimido);
        auto b = cuerpoInforme(z, datos, t, dpto);
        Param.lCierreComprimido = QStringLiteral("0");
        EXPECT_TRUE(b.ok());
        return b.valueOr(QByteArray());
    };
    const auto cocina = [&](const char *pagina) {
        printing::OpcionesComanda o;
        o.codigoPagina = QString::fromLatin1(pagina);
        const printing::CabeceraComanda c { QStringLiteral("Bar"),
            QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), maria, QStringLiteral("14"),
            QStringLiteral("3"), {} };
        return printing::FicheroComanda(printing::TipoComanda::Cocina4, c, {}, o);
    };
    struct Caso
    {
        const char *nombre;
        std::function<QByteArray()> job;
        QByteArray texto; // as one line of the job holds it
    };
    const std::vector<Caso> casos = {
        { "waiter on the kitchen ticket", [&] { return cocina("CP850"); },
            QByteArray("\x1b\x72\x00", 3)
                + "Camarero: Mar\xa1"
                  "a L\xa2pez" },
        { "waiter on a CP1252 kitchen printer", [&] { return cocina("CP1252"); },
            QByteArray("\x1b\x72\x00", 3)
                + "Camarero: Mar\xed"
                  "a L\xf3pez" },
        { "waiter on the handheld's kitchen ticket",
            [&] {
                handheld::CabeceraRemota c;
                c.camarero = maria;
                c.dispositivos[2] = QStringLiteral("Cocina");
                handheld::LineaRemota l;
                l.imprimeCocina = true;
                l.impreso = false;
                l.esMensaje = false;
                l.texto = l.textoCocina = QStringLiteral("Paella");
                l.unidades = 1;
                l.impresoras[0] = QStringLiteral("Cocina");
                return handheld::ComponeComandaRemota(c, { l }).tickets[2];
            },
            QByteArray("\x1b\x72\x00", 3)
                + "Camarero: Mar\xa1"
                  "a L\xa2pez" },
        { "waiter on the invitation note",
            [&] {
                printing::ticket::DatosNotaInvitacion n;
                n.camarero = maria;
                return printing::ticket::NotaInvitacion(n).valueOr(QByteArray());
            },
            "Camarero: Mar\xa1"
            "a L\xa2pez" },
        { "heading of the invitation note",
            [&] { return printing::ticket::NotaInvitacion({}).valueOr(QByteArray()); },
            "      * Invitaci\xa2n L\xa1nea *" },
        { "waiter on the X and Z", [&] { return informe("0"); },
            "Camarero    : Mar\xa1"
            "a L\xa2pez" },
        { "headings of the Z", [&] { return informe("0"); },
            "Concepto       Ma\xa4"
            "ana     Tarde     Noche      Total  N\xa7" },
        { "shifts of the compressed Z", [&] { return informe("1"); },
            "Totales Ma\xa4"
            "ana: " },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<QByteArray> lineas = c.job().split('\n');
        bool vista = false;
        for (const QByteArray &l : lineas)
            vista = vista || l.contains(c.texto);
        EXPECT_TRUE(vista) << c.texto.toHex(' ').toStdString() << "\nin\n"
                           << lineas.join('\n').toHex(' ').toStdString();
    }
}

// The day payments of a full text report: one row per cash or card form, 0 included, under the
// Z's date; lZelt clears them and writes none; the compressed layout and lMandarCobroPMSCloud
// off touch none; a row already claimed by a Z or taken by the front office stays.
TEST_P(InformeFormasTest, TheFullReportLeavesTheDayPaymentsForTheHotel)
{
    struct Caso
    {
        const char *nombre;
        int mandar;
        const char *zelt, *comprimido;
        QStringList filas;
    };
    const QStringList previas
        = { QStringLiteral("1 Efectivo 99,00 0"), QStringLiteral("2 Visa 1,00 1") };
    const QStringList todas
        = { QStringLiteral("1 Efectivo 9,00 0"), QStringLiteral("2 Visa 1,00 1"),
              QStringLiteral("3 Mastercard 0,00 0"), QStringLiteral("7 Ticket Restaurante 0,00 0"),
              QStringLiteral("8 Cuenta Empresa 0,00 0"), QStringLiteral("9 Cheque Regalo 0,00 0") };
    const Caso casos[] = {
        { "text, lZelt off", 1, "0", "0", todas },
        { "lZelt on", 1, "1", "0", { QStringLiteral("2 Visa 1,00 1") } },
        { "compressed", 1, "0", "1", previas },
        { "off", 0, "0", "0", previas },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral(
            "DELETE FROM PMS_COBROS_DIA; INSERT INTO PMS_COBROS_DIA (DEPARTAMENTO, FECHA, "
            "CODPAGO, DESCRIPCION, TOTAL_COBRO, PROCESADO, Z) VALUES "
            "(1, '2026-12-18', 1, 'Efectivo', 99, 0, NULL),"
            "(1, '2026-12-18', 2, 'Visa', 1, 1, NULL),"
            "(1, '2026-12-17', 1, 'Efectivo', 5, 1, 4),"
            "(2, '2026-12-18', 1, 'Efectivo', 5, 0, NULL)"));
        Param.lMandarCobroPMSCloud = c.mandar;
        Param.lZelt = QString::fromUtf8(c.zelt);
        Param.lCierreComprimido = QString::fromUtf8(c.comprimido);
        const DatosDpto datos = dpto();
        TotalesCierre t;
        IniciaTotalesCierre(t, datos);
        t.totalFormaPago[3][0] = eur("9");
        t.totalFormaPago[3][3] = eur("4"); // room charge: no row
        DatosInforme d;
        d.departamento = 1;
        PeticionCierre p;
        p.destino = kPorPantalla;
        EnvioInforme envio;
        AvisosCierre avisos;
        avisos.aviso = [](const QString &, const QString &) {};
        avisos.muestra = [](const QString &) {};
        auto r = imprimeInforme(db(), p, d, t, datos, envio, avisos);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        auto filas = db().query(
            QStringLiteral(
                "SELECT CODPAGO, DESCRIPCION, TOTAL_COBRO, PROCESADO FROM PMS_COBROS_DIA WHERE "
                "DEPARTAMENTO = 1 AND FECHA = ? ORDER BY CODPAGO"),
            { QDate(2026, 12, 18) });
        ASSERT_TRUE(filas.ok());
        QStringList vistas;
        for (const QSqlRecord &f : *filas)
            vistas << QStringLiteral("%1 %2 %3 %4")
                          .arg(f.value(0).toInt())
                          .arg(f.value(1).toString())
                          .arg(Importe::fromVariant(f.value(2), Importe())
                                   .valueOr(Importe())
                                   .toString(2))
                          .arg(f.value(3).toInt());
        EXPECT_EQ(vistas, c.filas);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA WHERE "
                                        "DEPARTAMENTO = 2 OR Z = 4")),
            2);
    }
}

// Two terminals print the full report of the department at once: the rows of one of them stay,
// one per form.
TEST_P(InformeFormasTest, ZBodyRaceTwoReportsAtOnceLeaveOneRowPerForm)
{
    const platform::ConnectionSettings ajustes = database().settings();
    std::atomic<int> fallos = 0;
    auto corre = [&](const char *total) {
        Db suya;
        if (!suya.open(ajustes).ok()) {
            ++fallos;
            return;
        }
        const std::vector<CobroDia> cobros = { { 1, QStringLiteral("Efectivo"), eur(total) },
            { 2, QStringLiteral("Visa"), Importe() } };
        for (int i = 0; i < 25; ++i)
            if (!GrabaCobrosDia(suya, 1, QDate(2026, 12, 18), cobros).ok())
                ++fallos;
        suya.close();
    };
    std::thread a(corre, "1"), b(corre, "2");
    a.join();
    b.join();
    EXPECT_EQ(fallos.load(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(DISTINCT CODPAGO) FROM PMS_COBROS_DIA")), 2);
}

// The stretch after the shares: credit notes (the morning field cut to 5), the open tables and
// counts cut to 2, the hours, the rule, and the tips per form by shift (6a) or in one amount (6b).
TEST_P(InformeFormasTest, TheBodyEndsWithCreditNotesCountsHoursAndTips)
{
    sql(QStringLiteral(
        "UPDATE Tira SET TicketAbona = 3 WHERE N_Tiquet = 10;"
        "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, Importe, FormadePago, "
        "Turno, TicketAbona) VALUES (1, 12, 1, -1, 45.50, 1, 'Mañana', 4), (1, 13, 1, -1, 2, 1, "
        "'noche', 5);"
        "INSERT INTO Operaciones_Usuarios (Departamento, Operacion, Fecha) VALUES "
        "(1, 'ANULACION MESA', '2026-12-18'), (1, 'ANULACION MESA', '2026-12-18'), "
        "(1, 'ANULACION MESA', '2026-12-17'), (2, 'ANULACION TICKET', '2026-12-18')"));
    for (int i = 0; i < 123; ++i)
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Edo) VALUES (1, 'M%1', "
                           "'A')")
                .arg(i));
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Edo) VALUES (2, 'B1', 'A')"));
    const DatosDpto datos = dpto();
    TotalesCierre t;
    IniciaTotalesCierre(t, datos);
    t.tiquetsHora[23] = 4;
    PeticionCierre p;
    DatosInforme d;
    d.departamento = 1;
    d.fecha = QDate(2026, 12, 18);
    auto cola = [&]() -> QList<QByteArray> {
        if (!leeFormasInforme(db(), p, t, datos, d).ok())
            return {};
        auto b = cuerpoInforme(p, d, t, datos);
        QList<QByteArray> l = b.valueOr(QByteArray()).split('\n');
        const int desde
            = int(l.indexOf(QByteArray("Otros            0,00      0,00      0,00        "
                                       "0,00\r")))
            + 1;
        QList<QByteArray> r;
        for (int i = desde; i < l.size() - 1; ++i)
            r << l[i].chopped(1);
        return r;
    };
    const QByteArray simple(56, char(0xC4)), doble(56, char(0xCD)), r9(9, char(0xC4)),
        r15(15, char(0xC4));
    // Tips: 7 (1.50 on Visa, Mañana), 9 (2 on Habitación, Noche), 10 (0.50 cash, Tarde); 13's
    // shift text is not exact.
    const QList<QByteArray> cabeza = { "Total Abonos    -45,50     -3,00      0,00     -48,50",
        simple, "Mesas Abiertas Pendientes:       12", simple,
        "Lineas  Anuladas:                 0", "Mesas   Anuladas:                 2",
        "Tickets Anulados:                 0", "Tickets Modificados:              0", simple };
    const QList<QByteArray> l6b = cola();
    ASSERT_GE(l6b.size(), cabeza.size() + 9);
    EXPECT_EQ(l6b.mid(0, 9), cabeza);
    EXPECT_EQ(l6b[16], "07-08:         0   15-16:          0   23-24:          4");
    EXPECT_EQ(l6b.mid(17),
        QList<QByteArray>({ doble, "Tips     ", r9, "Forma Pago              Importe",
            r15 + ' ' + r15, "Efectivo                   0,50",
            "Habitaci\xA2n                 2,00", "Visa                       1,50",
            r15 + ' ' + r15, "          Total            4,00" }));

    Param.lFormatoImpHestrava = QStringLiteral("1");
    const QList<QByteArray> l6a = cola();
    Param.lFormatoImpHestrava = QStringLiteral("0");
    ASSERT_GE(l6a.size(), 17);
    const QList<QByteArray> esperado6a({ doble, "Tips     ", r9,
        "Forma Pago       Ma\xA4"
        "ana     Tarde     Noche      Total",
        doble, "Efectivo             0         1         0           1",
        "Habitaci\xA2n           0         0         2           2",
        "Visa                 2         0         0           2", doble,
        "Total Propinas             4,00" });
    ASSERT_EQ(l6a.size(), 17 + esperado6a.size());
    for (int k = 0; k < esperado6a.size(); ++k)
        EXPECT_EQ(l6a[17 + k].toHex(' '), esperado6a[k].toHex(' ')) << k;
}

} // namespace
