// A closed document's cancellation against what its charge posted to the front office: the
// same postings slot by slot with their signs turned, and nothing where the charge posted
// nothing, whether the table was charged in the charging window, with the one-touch cash key or
// from a handheld.
#include "charging/CobroEfectivo.h"
#include "charging/DesgloseDocumento.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/ReversionFront.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "support/ParametrosHandheld.h"
#include "support/Textos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace apuntes_anulacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Importe;
using test::eur;
using test::t;

// One payment: method, amount with VAT, room (or invitation entry) and guest.
struct Pago
{
    const char *forma;
    const char *importe;
    const char *habitacion = "";
    const char *nombre = "";
};

// What a posting of the recording link says of the money and the guest, without the document:
// "Kind|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros"; `vuelto` turns the amounts.
QString apunte(const QString &linea, bool vuelto = false)
{
    QStringList c = linea.split(u'|').mid(0, 9);
    if (vuelto)
        for (int i = 5; i < c.size(); ++i)
            c[i] = (-eur(qPrintable(c[i]))).toString();
    return c.join(u'|');
}

// The demo site (prices with 10 % VAT, the restaurant posting amounts with it) with a dish and
// a water, a recording hotel link, and printers spooled into a folder.
class ApuntesAnulacion : public test::DbTest
{
public:
    // The terminal's settings over the site, in this process.
    static void ajustes(const QString &carpeta)
    {
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosHandheld();
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lCreaFicheroLog = 0;
        Param.lLimiteCredito = QStringLiteral("0");
        Param.lConsultaSaldoFianza = 0;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(14, 3, 27)));
        test::cuentasEnCarpeta(carpeta);
    }

    // The document table 31 closed into.
    static ClaveDocumento cobradoEn(platform::Db &db)
    {
        auto fila = db.first(QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, "
                                            "Albaran FROM Tira WHERE Mesa = '31' ORDER BY ID"));
        EXPECT_TRUE(fila.ok() && fila->has_value());
        return fila.ok() && fila->has_value() ? ClaveDocumento::de(**fila) : ClaveDocumento();
    }

    // The request of the documents window over `clave`, its panel as the window loads it.
    static PeticionAnulacion peticionEn(platform::Db &db, const ClaveDocumento &clave)
    {
        PeticionAnulacion p;
        p.clave = clave;
        p.motivo = QStringLiteral("Cobrada por error");
        p.camarero = 2;
        p.dptoTerminal = 1;
        auto doc = CargaDocumento(db, p.clave, eur("30"), p.panel);
        EXPECT_TRUE(doc.ok()) << t(doc.error());
        return p;
    }

protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        loadDemo();
        ASSERT_TRUE(m_carpeta.isValid());
        ajustes(m_carpeta.path());
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(90, 1, 'Entrecot', 0, 100, 0, 0, 0, 0), "
                           "(90, 2, 'Agua', 1, 0, 100, 0, 0, 0)"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        charging::ReiniciaMaquetas();
        Clock::reset();
        Param = m_param;
        DesvioPMS = false;
        hotel::DesvioServerPMS = false;
        test::DbTest::TearDown();
    }

    // Table 31 of the restaurant: the dish 20,00 and the water 10,00, two covers.
    void mesa()
    {
        int s = 0;
        for (const auto &[codigo, importe] : { std::pair { 1, "20,00" }, { 2, "10,00" } }) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, "
                               "Moneda, Tarifa) VALUES (1, '31', ?, 2, 90, ?, 0, 0, 2, 1, ?, "
                               "'Abierta', 0, 0, 0, 'A', 'EUR', 'N')"),
                { ++s, codigo, eur(importe).toVariant() });
            ASSERT_TRUE(r.ok()) << t(r.error());
        }
    }

    // The charge at the terminal, as the charging window closes it.
    void cobraVentana(const std::vector<Pago> &pagos)
    {
        data::EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = QStringLiteral("31");
        e.ctx.camarero = 2;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Tarde");
        e.ctx.totalVenta = eur("30");
        LineasMesa lineas(db(), 1, QStringLiteral("31"));
        const auto st = ActualizaDesglose(e.desglose, e.ctx, lineas);
        ASSERT_TRUE(st.ok()) << t(st.error());
        for (size_t i = 0; i < e.desglose.filas.size(); ++i)
            e.desglose.filas[i] = {};
        for (size_t i = 0; i < pagos.size(); ++i) {
            FilaCobro &f = e.desglose.filas[i];
            f.codigo = QString::fromLatin1(pagos[i].forma);
            f.importe = eur(pagos[i].importe);
            f.habitacion = QString::fromUtf8(pagos[i].habitacion);
            f.nombre = QString::fromUtf8(pagos[i].nombre);
            f.abierta = true;
        }
        e.idKuz = QStringLiteral("1");
        e.ganchos = ganchosCobro();
        const data::ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << t(r.error);
    }

    // The one-touch cash charge of the sales screen, its paper left out.
    void cobraTecla()
    {
        PeticionEfectivo p;
        p.ctx.departamento = 1;
        p.ctx.mesa = QStringLiteral("31");
        p.ctx.camarero = 2;
        p.ctx.comensales = 2;
        p.ctx.turno = QStringLiteral("Tarde");
        p.idKuz = QStringLiteral("1");
        GanchosEfectivo g;
        g.imprime = [](const ContextoImpresion &) { return QStringList(); };
        const ResultadoEfectivo r = CobraEfectivo(db(), p, g);
        ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << t(r.aviso.mensaje);
    }

    // The charge from a handheld, as its server closes it.
    void cobraHandheld(const std::vector<Pago> &pagos)
    {
        PagosHandheld p;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
        for (size_t i = 0; i < pagos.size(); ++i)
            p[i] = { QString::fromLatin1(pagos[i].forma),
                QString::fromLatin1(pagos[i].importe).replace(u',', u'.'),
                QString::fromUtf8(pagos[i].habitacion), QString::fromUtf8(pagos[i].nombre) };
        int comensales = 2;
        Importe total = eur("30");
        Importe dto;
        ASSERT_TRUE(CierraMesaHandheld(1, 2, QStringLiteral("31"), comensales, total, dto, p));
    }

    ClaveDocumento cobrado() { return cobradoEn(db()); }
    PeticionAnulacion peticion(const ClaveDocumento &clave) { return peticionEn(db(), clave); }

    // The closed document `clave` (table 31's by default), cancelled as the window asks it.
    void anula(std::optional<ClaveDocumento> clave = std::nullopt)
    {
        const ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave ? *clave : cobrado()));
        ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    }

    // The postings from the `desde`-th on, as apunte() tells them.
    QStringList apuntes(qsizetype desde = 0, bool vuelto = false)
    {
        QStringList l;
        for (const QString &a : enlace->apuntes.mid(desde))
            l << apunte(a, vuelto);
        return l;
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QTemporaryDir m_carpeta;

private:
    TerminalParams m_param;
};

// Paid 20,00 to room 101 and 10,00 by Visa, the charge posts food 20,10 and drink 9,90 over
// the two: its cancellation takes back exactly those, not shares worked out again (21,30 and
// 10,50). Invited with a method that does not post, neither the charge nor its cancellation
// posts anything, from the terminal and from a handheld alike; an invitation that posts is
// taken back under its whole entry and authoriser.
TEST_P(ApuntesAnulacion, ACancellationPostsBackExactlyWhatItsChargePosted)
{
    enum Cobro { Ventana, Tecla, Handheld };
    struct Caso
    {
        const char *nombre;
        Cobro cobro;
        bool invitacionApunta; // the invitation method posts
        std::vector<Pago> pagos;
        QStringList cargos; // what the charge posts
        // The hotel already holds the ticket's postings (a row of the posting log under its
        // number): the charge posts nothing more, and the cancellation takes back these.
        QStringList yaApuntados = {};
    };
    const Caso casos[] = {
        { "room and card at the terminal", Ventana, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Cargo|101|GARCIA||2|20,00|13,40|6,60|0,00", "Cargo|VIS|||0|10,00|6,70|3,30|0,00" } },
        { "invited at the terminal", Ventana, false, { { "5", "30,00", "1", "Dirección" } }, {} },
        { "invited and posted at the terminal", Ventana, true,
            { { "5", "30,00", "1", "Dirección" } },
            { "Invitacion|1| |Dirección|2|27,27|20,00|10,00|0,00" } },
        { "room and card already in the posting log", Ventana, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } }, {},
            { "Cargo|101|GARCIA||2|20,00|13,40|6,60|0,00", "Cargo|VIS|||0|10,00|6,70|3,30|0,00" } },
        { "cash at the one-touch key", Tecla, false, {},
            { "Cargo|EFE|||2|30,00|20,00|10,00|0,00" } },
        { "room and card from a handheld", Handheld, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Cargo|101|GARCIA||2|20,00|12,18|6,00|0,00", "Cargo|VIS|||0|10,00|6,09|3,00|0,00" } },
        { "invited from a handheld", Handheld, false, { { "5", "30,00", "1", "Dirección" } }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Formas_Pago SET "
                           "NoActuFront = %1 WHERE IdDepartamento = 1 AND IdCodFormaPago = 5")
                .arg(c.invitacionApunta ? 0 : 1));
        enlace->apuntes.clear();
        mesa();
        Param.lCompruebaCargadoPMS = c.yaApuntados.isEmpty() ? 0 : 1;
        if (!c.yaApuntados.isEmpty())
            sql(QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Ticket, Hab) SELECT 1, "
                               "Tiquet, '101' FROM Departamentos WHERE IdDepartamento = 1"));
        if (c.cobro == Handheld)
            cobraHandheld(c.pagos);
        else if (c.cobro == Tecla)
            cobraTecla();
        else
            cobraVentana(c.pagos);
        EXPECT_EQ(t(apuntes().join(u'\n')), t(c.cargos.join(u'\n')));

        const qsizetype n = enlace->apuntes.size();
        anula();
        QStringList esperados;
        for (const QString &a : c.yaApuntados.isEmpty() ? c.cargos : c.yaApuntados)
            esperados << apunte(a, true);
        EXPECT_EQ(t(apuntes(n).join(u'\n')), t(esperados.join(u'\n')));
    }
}

// Paid again all by Visa, the modification takes back exactly what the charge posted, by the
// hidden key's modification and by the browser's edit alike; the new document's cancellation
// then takes back exactly what the modification posted for it.
TEST_P(ApuntesAnulacion, AModificationAndItsNewDocumentPostBackWhatWasPosted)
{
    for (const bool edicion : { false, true }) {
        SCOPED_TRACE(edicion ? "the browser's edit" : "the hidden key");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta"));
        enlace->apuntes.clear();
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
        const QStringList cargos = apuntes(0, true);
        ASSERT_EQ(cargos.size(), 2);

        PeticionAnulacion p = peticion(cobrado());
        p.desdeEdicion = edicion;
        for (size_t i = 1; i < p.panel.filas.size(); ++i)
            p.panel.filas[i] = {};
        p.panel.filas[0].codigo = QStringLiteral("2");
        p.panel.filas[0].importe = eur("30");
        p.panel.filas[0].habitacion.clear();
        p.panel.filas[0].nombre.clear();
        const ResultadoModificacion m = ModificaSinFiscal(db(), p);
        ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        const QStringList modificacion = apuntes(2);
        ASSERT_EQ(modificacion.size(), 3) << t(modificacion.join(u'\n'));
        EXPECT_EQ(t(modificacion.mid(0, 2).join(u'\n')), t(cargos.join(u'\n')));

        const qsizetype n = enlace->apuntes.size();
        anula(ClaveDocumento { 1, m.nuevo.serie, m.nuevo.numero, 0 });
        EXPECT_EQ(t(apuntes(n).join(u'\n')), t(apuntes(n - 1, true).mid(0, 1).join(u'\n')));
    }
}

// An invitation posted at its charge, re-paid by Visa from the browser's edit: the edit takes
// it back under the charge's own guest fields, its entry, kind and authoriser, as a
// cancellation does.
TEST_P(ApuntesAnulacion, TheEditTakesAnInvitationBackUnderItsChargesGuestFields)
{
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Formas_Pago SET "
                       "NoActuFront = 0 WHERE IdDepartamento = 1 AND IdCodFormaPago = 5"));
    enlace->apuntes.clear();
    mesa();
    cobraVentana({ { "5", "30,00", "1", "Dirección" } });
    const QStringList cargos = apuntes(0, true);
    ASSERT_EQ(cargos.size(), 1);
    ASSERT_EQ(t(cargos[0].section(u'|', 0, 3)), "Invitacion|1| |Dirección");

    PeticionAnulacion p = peticion(cobrado());
    p.desdeEdicion = true;
    for (size_t i = 1; i < p.panel.filas.size(); ++i)
        p.panel.filas[i] = {};
    p.panel.filas[0].codigo = QStringLiteral("2");
    p.panel.filas[0].importe = eur("30");
    p.panel.filas[0].habitacion.clear();
    p.panel.filas[0].nombre.clear();
    const ResultadoModificacion m = ModificaSinFiscal(db(), p);
    ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
    ASSERT_GE(enlace->apuntes.size(), 2);
    EXPECT_EQ(t(apuntes(1).mid(0, 1).join(u'\n')), t(cargos.join(u'\n')));
}

// A terminal cancelling table 31's document (paid 20,00 to room 101 and 10,00 by Visa) to the
// hotel in the file KUZ_ANULA_HOTEL, killed for good at the link's step KUZ_ANULA_HIJO: 1 the
// room's reversal noted and not sent, 2 sent and not answered, 3 the card's noted, 4 sent; at 5
// it goes on to its commit once the file KUZ_ANULA_SIGUE exists.
TEST(AnulaKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_ANULA_HIJO");
    if (paso == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QString fichero = qEnvironmentVariable("KUZ_ANULA_HOTEL");
    ApuntesAnulacion::ajustes(QFileInfo(fichero).path());
    int llamada = 0;
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero, [&](int) {
        if (++llamada != std::min(paso, 4))
            return;
        test::avisaPadre('k');
        if (paso == 5 && test::esperaFichero(qEnvironmentVariable("KUZ_ANULA_SIGUE")))
            return;
        for (;;)
            pause();
    }));
    (void)AnulaDocumento(ConexionBD(),
        ApuntesAnulacion::peticionEn(ConexionBD(), ApuntesAnulacion::cobradoEn(ConexionBD())));
    for (;;)
        pause();
}

// kill -9 at each step of a cancellation's postings, then the terminal's start and the
// document cancelled again: the hotel holds each reversal once, and whoever settles a posting
// of unknown delivery is asked once about it.
TEST_P(ApuntesAnulacion, AKillAtAnyStepOfACancellationLeavesTheHotelHoldingItsReversalOnce)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto cuenta = [&](const char *consulta) {
        auto r = db().scalar(QString::fromLatin1(consulta));
        EXPECT_TRUE(r.ok()) << t(r.error());
        return r.ok() ? r->toInt() : -1;
    };
    const struct
    {
        int paso;
        int preguntas;
    } casos[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 0 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.paso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; DELETE FROM DocumentosAnulados"));
        hotel::InstalaEnlaceHotel(enlace);
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
        const ClaveDocumento clave = cobrado();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fichero = dir.filePath(QStringLiteral("cargos"));
        const QString sigue = dir.filePath(QStringLiteral("sigue"));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_ANULA_HIJO"), QByteArray::number(c.paso));
        v.emplaceBack(QByteArray("KUZ_ANULA_HOTEL"), fichero.toUtf8());
        v.emplaceBack(QByteArray("KUZ_ANULA_SIGUE"), sigue.toUtf8());
        test::mataHijoEnPaso(QStringLiteral("AnulaKillHijo.Entrada"), v,
            dir.filePath(QStringLiteral("hijo")), *notas, c.paso == 5 ? sigue : QString(),
            [&] { return cuenta("SELECT COUNT(*) FROM DocumentosAnulados") > 0; });
        if (HasFatalFailure())
            return;

        // The terminal starts again; the document, when still standing, is cancelled again.
        ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
        QStringList preguntas;
        enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
            preguntas << m;
            return test::EnlaceEnFichero::consta(fichero, m) ? -1 : 0;
        };
        if (cuenta("SELECT COUNT(*) FROM DocumentosAnulados") == 0) {
            const ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave));
            ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
        }
        EXPECT_EQ(test::EnlaceEnFichero::importes(fichero),
            (QStringList { QStringLiteral("101|-20,00"), QStringLiteral("VIS|-10,00") }));
        EXPECT_EQ(preguntas.size(), c.preguntas) << t(preguntas.join(u'\n'));
        auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
        ASSERT_TRUE(quedan.ok()) << t(quedan.error());
        EXPECT_EQ(quedan->toInt(), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM ApuntesEnVueloCerrados"), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"), 0);
    }
}

// A note of the document's reversal that another terminal left unsettled: the cancellation is
// refused, in Spanish, before anything is posted or written; once that terminal has started
// again and the posting is found at the hotel, the cancellation goes without posting it twice.
TEST_P(ApuntesAnulacion, AnotherTerminalsUnsettledNoteRefusesTheCancellation)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = QStringLiteral("1");
        enlacesTerminal().pregunta = pregunta;
    });
    mesa();
    cobraVentana({ { "4", "30,00", "101", "GARCIA" } });
    const ClaveDocumento clave = cobrado();
    hotel::CargoFront cargo;
    cargo.dpto = 1;
    cargo.habitacion = QStringLiteral("101");
    cargo.importe = eur("-30,00");
    cargo.formaPago = 4;
    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::AnotaApunteEnVuelo(db(), cargo, MesaReversion(clave), 0).ok());
    cIDKuz = QStringLiteral("1");
    const qsizetype n = enlace->apuntes.size();
    ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave));
    EXPECT_EQ(r.estado, EstadoAnulacion::Rehusada);
    // Worded for the document, not for a table to charge.
    EXPECT_EQ(r.aviso.mensaje,
        QStringLiteral("El terminal T2 estaba enviando al Front Office el cargo de -30,00 € a la "
                       "habitación 101 de este documento: anúlelo desde ese terminal, que lo "
                       "resolverá al arrancar"));
    EXPECT_EQ(enlace->apuntes.size(), n);
    auto anulados = db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados"));
    ASSERT_TRUE(anulados.ok());
    EXPECT_EQ(anulados->toInt(), 0);

    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
    cIDKuz = QStringLiteral("1");
    QStringList preguntas;
    enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
        preguntas << m;
        return -1;
    };
    r = AnulaDocumento(db(), peticion(clave));
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    EXPECT_EQ(preguntas, QStringList { hotel::PreguntaApunteSinConfirmar(cargo) });
    EXPECT_EQ(enlace->apuntes.size(), n);
}

KUZ_INSTANTIATE_DB_TEST(ApuntesAnulacion);

} // namespace apuntes_anulacion_tests
