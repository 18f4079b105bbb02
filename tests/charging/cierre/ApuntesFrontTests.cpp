// The payments of a close posted to the hotel's front office, through the whole close with a
// link of the test's own.
#include "charging/cierre/ApuntesFront.h"
#include "charging/cierre/CierreMesaCobro.h"

#include "data/cobro/RepartoImporte.h"
#include "hotel/AlmacenFront.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/DesvioPMS.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/EnlaceEnFichero.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "support/RegistroMensajes.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using hotel::CargoFront;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using kuz::test::EnlaceEnFichero;
using kuz::test::eur;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Status;

namespace {

// The close's own input, not the charge check's of the same name.
using data::EntradaCierre;

// A list as one text, so that a mismatch shows what differs.
std::string texto(const QStringList &l)
{
    return l.join(QStringLiteral("\n")).toStdString();
}

// A front office that keeps what it is sent. `fallaEn` refuses the n-th posting (0-based);
// with `entrega` the postings reach the hotel, so no roll-back takes them back.
class EnlaceFalso : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }

    ResultadoApunte CargaFront(Db &, const CargoFront &c) override
    {
        return apunta(c, hotel::kTituloApunteFront);
    }
    ResultadoApunte CargaInvitacionFront(Db &, const CargoFront &c) override
    {
        return apunta(c, hotel::kTituloApunteInvitacion);
    }
    ResultadoApunte CargaFrontBCF(Db &db, const RegistroAlmacen &r) override
    {
        if (resumenReal)
            return hotel::ApuntaAlmacenBCF(db, r);
        return almacena(QStringLiteral("BCF"), r);
    }
    ResultadoApunte CargaFrontBCF2(Db &, const RegistroAlmacen &r) override
    {
        return almacena(QStringLiteral("BCF2"), r);
    }
    ResultadoApunte CargaFrontBLI(Db &, const RegistroAlmacen &r) override
    {
        return almacena(QStringLiteral("BLI"), r);
    }
    platform::Result<bool> CompruebaCargoDBF(
        Db &, const QString &, const QString &, const QString &) override
    {
        return enFichero;
    }
    platform::Result<bool> registraSaldoHabitacion(
        const QString &hab, int, Importe importe) override
    {
        saldos << hab + u' ' + importe.toString();
        return cubreSaldo;
    }
    platform::Result<bool> registraCreditoHabitacion(
        const QString &hab, int, Importe importe) override
    {
        creditos << hab + u' ' + importe.toString();
        return cubreCredito;
    }

    // "Hab|nombre|invitado|Pax|importe|tips|comida|bebida|otros|documento|forma" per posting.
    QStringList apuntes;
    QStringList almacen; // "BCF|importe|textoIva" per stock write
    QStringList saldos, creditos;
    int fallaEn = -1;
    bool entrega = false;
    bool almacenOk = true;
    bool resumenReal = false; // the summary written as the site writes it
    bool enFichero = true;
    bool cubreSaldo = true, cubreCredito = true; // what the room's records answer

private:
    ResultadoApunte apunta(const CargoFront &c, const QString &titulo)
    {
        const int n = intentos++;
        if (n == fallaEn)
            return ResultadoApunte::fallido(QStringLiteral("rechazado"), titulo);
        apuntes << QStringList { c.habitacion, c.nombre, c.invitado, QString::number(c.comensales),
            c.importe.toString(), c.tips.toString(), c.comida.toString(), c.bebida.toString(),
            c.otros.toString(), QString::number(c.documento), QString::number(c.formaPago) }
                       .join(u'|');
        ResultadoApunte r;
        r.deshaceRollback = !entrega;
        return r;
    }
    ResultadoApunte almacena(const QString &fichero, const RegistroAlmacen &r)
    {
        if (!almacenOk)
            return ResultadoApunte::fallido(QStringLiteral("sin almacén"));
        almacen << QStringList { fichero, r.importe.toString(), r.textoIva }.join(u'|');
        return {};
    }
    int intentos = 0;
};

struct Fila
{
    const char *codigo;
    const char *importe;
    const char *habitacion = "";
    const char *nombre = "";
};

// Department 1, prices with VAT at 10 % (f 1.10), tickets from 100. Methods: 1 cash not
// posted, 2 card posted, 3 room, 4 invitation (its kind in the entry's fifth character), 6 a
// room method that is not posted.
class ApuntesFrontTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        m_param = Param;
        parametros();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 30, 'A1');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, NoActuFront) VALUES (1, 1, 'Efectivo', 0, 'CAJA', 1), "
            "(1, 2, 'Tarjeta', 1, 'TARJ', 0), (1, 3, 'Habitación', 2, 'HAB', 0), "
            "(1, 4, 'Invitación', 3, 'INV', 0), (1, 6, 'Habitación sin Front', 2, 'HSF', 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) "
            "VALUES (1, 1, 'Caña', 1, 0, 0, 0, 0, 0);"));
        enlace = std::make_shared<EnlaceFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }

public:
    // The site's parameters, its clock and its currency.
    static void parametros()
    {
        Param.PreFactura = QStringLiteral("0");
        Param.lActivadoSociedad = QStringLiteral("0");
        Param.lInviCoste = QStringLiteral("0");
        Param.lContFraAlb = QStringLiteral("0");
        Param.lAlmacen = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        Param.lFormatoImpHestrava = QStringLiteral("0");
        Param.lCompruebaCargosFront = QStringLiteral("0");
        Param.lLimiteCredito = QStringLiteral("0");
        Param.lConsultaSaldoFianza = 0;
        Param.lCompruebaCargadoPMS = 0;
        cMonedaDpto = QStringLiteral("EUR");
        lCodigoHotel = QStringLiteral("1");
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 0, 5)));
    }

protected:
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        Clock::reset();
        Param = m_param;
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }

    // Table "B-12" with lines of 0,10 and 0,20: 0,30 with VAT.
    void mesa(const QString &codigo = QStringLiteral("B-12"),
        std::initializer_list<const char *> importes = { "0,10", "0,20" })
    {
        for (const char *importe : importes) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                               "N_Tiquet, Albaran, Edo) VALUES (1, ?, (SELECT COALESCE("
                               "MAX(Secuencia), 0) + 1 FROM TiraAbierta WHERE Departamento = 1 "
                               "AND Mesa = ?), 1, 1, 1, ?, 0, 0, 0, 0, 0, 'Abierta')"),
                { codigo, codigo, eur(importe).toVariant() });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // The close of the table paid with `filas`; the ticket values as the ticket-values step
    // leaves them: 2 covers, waiter 7, food 0,20 and drink 0,10 left to post.
    EntradaCierre entrada(
        std::initializer_list<Fila> filas, const QString &codigo = QStringLiteral("B-12"))
    {
        return entradaDe(db(), filas, codigo, ivaIncluido);
    }

public:
    static EntradaCierre entradaDe(
        Db &db, std::initializer_list<Fila> filas, const QString &codigo, bool ivaIncluido)
    {
        EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = codigo;
        e.ctx.camarero = 7;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Comidas");
        e.ctx.totalVenta = eur("0,30");
        e.desglose.filas[0].codigo = QStringLiteral("1");
        charging::LineasMesa lineas(db, 1, codigo);
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        int i = 0;
        for (const Fila &f : filas) {
            charging::FilaCobro &fila = e.desglose.filas[size_t(i++)];
            fila.codigo = QString::fromLatin1(f.codigo);
            fila.importe = eur(f.importe);
            fila.habitacion = QString::fromUtf8(f.habitacion);
            fila.nombre = QString::fromUtf8(f.nombre);
            fila.abierta = true;
        }
        for (; i < charging::kFilasCobro; ++i)
            e.desglose.filas[size_t(i)] = {};
        e.idKuz = QStringLiteral("T1");
        e.ganchos.valoresTiquet = [ivaIncluido](CierreEnCurso &c) {
            c.comensalesCargo = 2;
            c.camareroTicket = 7;
            c.importeComida = eur("0,20");
            c.importeBebida = eur("0,10");
            c.enviaFrontIvaInc = ivaIncluido;
            return RespuestaGancho::sigue();
        };
        e.ganchos.apuntesFront = ApuntesFront;
        return e;
    }

protected:
    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    int cargados()
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1"));
    }
    // "Ticket|Hab|Pax|Precio|Comida|Bebida|Otros|Tips|MotivoAnula|Moneda|Codigohot|EsContado|
    // ID_FORMAPAGO|Entregado" per row of the posting log, in the order written.
    QStringList registro()
    {
        auto r = db().query(QStringLiteral(
            "SELECT Ticket, Hab, Pax, Precio, Comida, Bebida, Otros, Tips, "
            "COALESCE(MotivoAnula, ''), Moneda, Codigohot, EsContado, ID_FORMAPAGO, Entregado "
            "FROM OperacionesCargosFront ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : *r) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const bool importe = i >= 3 && i <= 7;
                c << (importe ? Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString()
                              : f.value(i).toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    // The table as before the close: nothing in Tira, both lines open, the counter untouched.
    void sinCerrar()
    {
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'B-12'")), 2);
        EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 100);
    }

    std::shared_ptr<EnlaceFalso> enlace;
    bool ivaIncluido = false;
    TerminalParams m_param;
};

// Which payments reach the front office and which only the posting log, with the closed lines
// marked as posted where the posting went.
TEST_P(ApuntesFrontTest, EachPaymentIsPostedOrLoggedAsPaid)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Fila> filas;
        QStringList apuntes;
        QStringList registro;
        int cargados;
    };
    const Caso casos[] = {
        { "cash not posted: one log row", { { "1", "0,30" } }, {},
            { "100|CAJA|2|0,30|0,18|0,09|0,00|0,00||EUR|1|1|1|0" }, 0 },
        { "card posted under its front-office code", { { "2", "0,30" } },
            { "TARJ|||2|0,27|0,00|0,18|0,09|0,00|100|2" }, {}, 2 },
        { "room not posted: the log keeps the room", { { "6", "0,30", "O'Neil", "Ana" } }, {},
            { "100|O'Neil|2|0,30|0,18|0,09|0,00|0,00||EUR|1|1|6|0" }, 0 },
        { "invitation: its kind and the invited person", { { "4", "0,30", "INV-G12", "O'Neil" } },
            { "INV-G12|G|O'Neil|2|0,27|0,00|0,18|0,09|0,00|100|4" }, {}, 2 },
        { "cash and a posted card: one log row, one posting", { { "1", "0,10" }, { "2", "0,20" } },
            { "TARJ|||0|0,18|0,00|0,12|0,06|0,00|100|2" },
            { "100|CAJA|2|0,10|0,06|0,03|0,00|0,00||EUR|1|1|1|0" }, 2 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; UPDATE Departamentos SET Tiquet = 100;"));
        enlace->apuntes.clear();
        mesa();
        EntradaCierre e = entrada({});
        for (size_t i = 0; i < c.filas.size(); ++i) {
            e.desglose.filas[i].codigo = QString::fromLatin1(c.filas[i].codigo);
            e.desglose.filas[i].importe = eur(c.filas[i].importe);
            e.desglose.filas[i].habitacion = QString::fromUtf8(c.filas[i].habitacion);
            e.desglose.filas[i].nombre = QString::fromUtf8(c.filas[i].nombre);
        }
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(texto(enlace->apuntes), texto(c.apuntes));
        EXPECT_EQ(texto(registro()), texto(c.registro));
        EXPECT_EQ(cargados(), c.cargados);
    }
}

// A room paid over two rows: two postings, the covers with the first only, each row's share of
// food and drink in proportion to its amount with VAT; the room's balance and credit are spent
// inside the close.
TEST_P(ApuntesFrontTest, RoomOverTwoRowsPostsEachRowsShare)
{
    Param.lConsultaSaldoFianza = 1;
    Param.lLimiteCredito = QStringLiteral("1");
    struct Caso
    {
        bool ivaIncluido;
        QStringList apuntes;
    };
    const Caso casos[] = {
        { false,
            { "B-12|O'Neil~80571~||2|0,18|0,00|0,12|0,06|0,00|100|3",
                "B-14|D'Arcy||0|0,09|0,00|0,06|0,03|0,00|100|3" } },
        { true,
            { "B-12|O'Neil~80571~||2|0,20|0,00|0,13|0,07|0,00|100|3",
                "B-14|D'Arcy||0|0,10|0,00|0,07|0,03|0,00|100|3" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ivaIncluido ? "with VAT" : "without VAT");
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET Tiquet = 100;"));
        *enlace = EnlaceFalso();
        ivaIncluido = c.ivaIncluido;
        mesa();
        const ResultadoCierre r = CierraMesa(db(),
            entrada(
                { { "3", "0,20", "B-12", "O'Neil~80571~" }, { "3", "0,10", "B-14", "D'Arcy" } }));
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(texto(enlace->apuntes), texto(c.apuntes));
        EXPECT_EQ(texto(enlace->saldos), texto(QStringList({ "B-12 0,20", "B-14 0,10" })));
        EXPECT_EQ(texto(enlace->creditos), texto(QStringList({ "B-12 0,20", "B-14 0,10" })));
        EXPECT_EQ(cargados(), 2);
        EXPECT_TRUE(registro().isEmpty());
    }
}

// A delivery note posts under its own number and marks its lines; a payment it does not post
// leaves nothing in the log.
TEST_P(ApuntesFrontTest, DeliveryNotePostsUnderItsOwnNumber)
{
    Param.PreFactura = QStringLiteral("1");
    struct Caso
    {
        Fila fila;
        const char *apunte;
        int cargados;
    };
    const Caso casos[] = {
        { { "3", "0,30", "B-12", "O'Neil" }, "B-12|O'Neil||2|0,27|0,00|0,18|0,09|0,00|30|3", 2 },
        { { "1", "0,30" }, "", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fila.codigo);
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET Albaran = 30;"));
        *enlace = EnlaceFalso();
        mesa();
        EntradaCierre e = entrada({ c.fila });
        e.esAlbaran = true;
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(r.estado.nAlbaranActual, 30);
        EXPECT_EQ(enlace->apuntes.join(QString()).toStdString(), c.apunte);
        EXPECT_EQ(cargados(), c.cargados);
        EXPECT_TRUE(registro().isEmpty());
    }
}

// A one-row room charge that carries the tips posts them in their own field, off its amount,
// and its amount shared as the table's food and drink; tips a line posted on its own already
// carried come off the amount but are not posted again.
TEST_P(ApuntesFrontTest, TipsGoWithTheRowThatCarriesThem)
{
    struct Caso
    {
        const char *nombre;
        bool tipsEnLinea;
        const char *apunte;
    };
    const Caso casos[] = {
        { "tips on the row", false, "B-12|Ana||2|0,27|0,05|0,18|0,09|0,00|100|3" },
        { "tips already posted with a line", true, "B-12|Ana||2|0,27|0,00|0,18|0,09|0,00|100|3" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET Tiquet = 100;"));
        *enlace = EnlaceFalso();
        mesa();
        EntradaCierre e = entrada({ { "3", "0,35", "B-12", "Ana" } });
        e.desglose.tips = eur("0,05");
        e.desglose.filas[0].tips = true;
        e.ganchos.valoresTiquet = [&](CierreEnCurso &en) {
            en.comensalesCargo = 2;
            en.importeComida = eur("0,20");
            en.importeBebida = eur("0,10");
            en.importeTips = eur("0,05");
            en.tipsEnLinea = c.tipsEnLinea;
            return RespuestaGancho::sigue();
        };
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(texto(enlace->apuntes), texto({ QString::fromUtf8(c.apunte) }));
    }
}

// The first posting that fails ends the close: everything as before, the front office's notice
// with the invitation's own title for an invitation.
TEST_P(ApuntesFrontTest, FailedPostingRollsTheCloseBack)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Fila> filas;
        int fallaEn;
        bool enFichero;
        const char *titulo;
    };
    const Caso casos[] = {
        { "second room row refused", { { "3", "0,20", "B-12", "Ana" }, { "3", "0,10", "B-14" } }, 1,
            true, "Error de apunte en FRONT" },
        { "card refused after a room row", { { "3", "0,20", "B-12", "Ana" }, { "2", "0,10" } }, 1,
            true, "Error de apunte en FRONT" },
        { "invitation refused", { { "4", "0,30", "INV-G12", "O'Neil" } }, 0, true,
            "Error de apunte en FRONT (Invitación)" },
        { "posted but not in the front-office file", { { "3", "0,30", "B-12", "Ana" } }, -1, false,
            "Error de apunte en FRONT" },
    };
    Param.lCompruebaCargosFront = QStringLiteral("1");
    mesa();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        *enlace = EnlaceFalso();
        enlace->fallaEn = c.fallaEn;
        enlace->enFichero = c.enFichero;
        EntradaCierre e = entrada({});
        for (size_t i = 0; i < c.filas.size(); ++i) {
            e.desglose.filas[i].codigo = QString::fromLatin1(c.filas[i].codigo);
            e.desglose.filas[i].importe = eur(c.filas[i].importe);
            e.desglose.filas[i].habitacion = QString::fromUtf8(c.filas[i].habitacion);
            e.desglose.filas[i].nombre = QString::fromUtf8(c.filas[i].nombre);
        }
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso.mensaje,
            QStringLiteral("No se ha podido efectuar el apunte en Front "
                           "Office..."));
        EXPECT_EQ(r.aviso.titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(r.entregados.empty());
        sinCerrar();
        EXPECT_TRUE(registro().isEmpty());
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
    }
}

// A room's deposit or credit that another close took since the check: the record changes
// nothing and the close is refused with the check's own notice.
TEST_P(ApuntesFrontTest, ARoomRecordThatChangesNothingRefusesTheClose)
{
    struct Caso
    {
        bool saldo, credito;
        const char *titulo;
        const char *mensaje;
    };
    const Caso casos[] = {
        { false, true, "Comprobación Saldo acumulado",
            "No tiene saldo suficiente, deberá pagar con Efectivo o tarjeta" },
        { true, false, "Credito Habitación",
            "Limite de Credito Excedido !!! Elija otra Forma de Pago" },
    };
    Param.lConsultaSaldoFianza = 1;
    Param.lLimiteCredito = QStringLiteral("1");
    mesa();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        *enlace = EnlaceFalso();
        enlace->cubreSaldo = c.saldo;
        enlace->cubreCredito = c.credito;
        const ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "B-12", "Ana" } }));
        ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso.titulo.toStdString(), c.titulo);
        EXPECT_EQ(r.aviso.mensaje.toStdString(), c.mensaje);
        sinCerrar();
        EXPECT_TRUE(registro().isEmpty());
    }
}

// The program's own link over the room cache: room 807 holds 0,50 on deposit and a credit limit
// of 0,50. Two closes of 0,30 both passed their checks; the first spends deposit and credit, the
// second no longer fits and is refused with the deposit's notice, then, with the deposit
// raised, with the credit's; a refused close leaves the deposit and the ledger as they were.
TEST_P(ApuntesFrontTest, TheRoomsDepositAndCreditAreSpentOnceAcrossCloses)
{
    hotel::ReiniciaEnlaceHotel();
    Param.lAdvantage = QStringLiteral("1");
    Param.lActivaModoOffline = 1; // the postings wait in the queue
    Param.lActivaconexionLobhabitBBDD = 1;
    Param.lConsultaSaldoFianza = 1;
    Param.lLimiteCredito = QStringLiteral("1");
    sql(QStringLiteral(
        "INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, RESERVA, SALDO, "
        "SALDO_GASTADO, LIMITECRED) VALUES ('807', 'O', 'Ana', 12, -0.50, 0, 0.50);"));
    const auto estado = [this] {
        auto f = db().first(QStringLiteral("SELECT SALDO, SALDO_GASTADO FROM PMS_LOBHABIT"));
        auto l = db().scalar(QStringLiteral("SELECT Saldo FROM Creditos WHERE HABITACION = "
                                            "'807' AND Reserva = 12"));
        if (!f.ok() || !f->has_value() || !l.ok())
            return std::string("?");
        return (Importe::fromVariant(f.value()->value(0)).valueOr(Importe::max()).toString() + u' '
            + Importe::fromVariant(f.value()->value(1)).valueOr(Importe::max()).toString() + u' '
            + Importe::fromVariant(*l, Importe()).valueOr(Importe::max()).toString())
            .toStdString();
    };
    mesa(QStringLiteral("B-12"));
    mesa(QStringLiteral("B-13"));
    const ResultadoCierre a = CierraMesa(db(), entrada({ { "3", "0,30", "807", "Ana (12)" } }));
    ASSERT_EQ(a.tipo, ResultadoCierre::Cerrado) << a.error.toStdString();
    EXPECT_EQ(estado(), "-0,20 0,30 0,30");

    struct Caso
    {
        const char *saldo;
        const char *titulo;
        const char *antes;
    };
    const Caso casos[] = {
        { "-0.20", "Comprobación Saldo acumulado", "-0,20 0,30 0,30" },
        { "-1", "Credito Habitación", "-1,00 0,30 0,30" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        sql(QStringLiteral("UPDATE PMS_LOBHABIT SET SALDO = %1;").arg(QLatin1String(c.saldo)));
        const ResultadoCierre b = CierraMesa(
            db(), entrada({ { "3", "0,30", "807", "Ana (12)" } }, QStringLiteral("B-13")));
        ASSERT_EQ(b.tipo, ResultadoCierre::Rehusado) << b.error.toStdString();
        EXPECT_EQ(b.aviso.titulo.toStdString(), c.titulo);
        EXPECT_EQ(estado(), c.antes);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'B-13'")), 2);
    }
}

// The front office's charges file that will not take the charge (missing, or read-only)
// refuses the close: the table stays open, nothing is logged, and the link's notice comes
// before the close's own.
TEST_P(ApuntesFrontTest, AChargesFileThatFailsRefusesTheClose)
{
    hotel::ReiniciaEnlaceHotel();
    Param.lAdvantage = QStringLiteral("1");
    Param.lCompruebaUnidadRed = QStringLiteral("0");
    Param.lActivaconexionLobhabitBBDD = 1;
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, RESERVA) "
                       "VALUES ('807', 'O', 'Ana', 12);"));
    cFrontOutput = QStringLiteral("c:\front\no_esta.dbf");
    mesa(QStringLiteral("B-12"));
    const ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "807", "Ana (12)" } }));
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    EXPECT_EQ(r.aviso.previoMensaje.toStdString(), "Imposible actualizar el Front...");
    EXPECT_EQ(r.aviso.previoTitulo.toStdString(), "Error");
    EXPECT_EQ(r.aviso.mensaje, hotel::kAvisoApunteFront);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'B-12'")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront")), 0);
}

// A company document posts nothing: on a ticket each row is logged as paid, a delivery note
// writes nothing. A document already in the posting log is not posted again, and is marked as
// posted so that the Z does not post it either.
TEST_P(ApuntesFrontTest, CompanyOrAlreadyPostedDocumentPostsNothing)
{
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo, Codigo_Front, NoActuFront, EsTipoSociedad) "
                       "VALUES (1, 5, 'Sociedad', 1, 'SOC', 0, 1);"
                       "UPDATE Departamentos SET FranjaInicioB = '00:00:00', "
                       "FranjaFinalB = '23:59:59' WHERE IdDepartamento = 1;"
                       "INSERT INTO Calendario (Departamento, Domingo) VALUES (1, 1);"));
    struct Caso
    {
        const char *nombre;
        const char *sociedad; // lActivadoSociedad
        bool esAlbaran;
        const char *forma;
        int yaEnLog; // a log row of ticket 100 before the close
        int filasLog; // after it
        int cargados; // lines marked as posted: the hotel holds the ticket already
    };
    const Caso casos[] = {
        { "company ticket", "1", false, "5", 0, 1, 0 },
        { "company delivery note", "1", true, "5", 0, 0, 0 },
        { "ticket already in the posting log", "0", false, "3", 1, 2, 2 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; UPDATE Departamentos SET Tiquet = 100;"));
        if (c.yaEnLog)
            sql(QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Ticket, Hab) "
                               "VALUES (1, 100, 'B-12');"));
        Param.lActivadoSociedad = QString::fromLatin1(c.sociedad);
        Param.lCompruebaCargadoPMS = c.yaEnLog;
        *enlace = EnlaceFalso();
        mesa();
        EntradaCierre e = entrada({ { c.forma, "0,30", "B-12", "Ana" } });
        e.esAlbaran = c.esAlbaran;
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_TRUE(enlace->apuntes.isEmpty());
        EXPECT_TRUE(enlace->saldos.isEmpty());
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront")), c.filasLog);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                        "WHERE EsContado = 1")),
            c.filasLog - c.yaEnLog);
        EXPECT_EQ(cargados(), c.cargados);
    }
}

// A posting the hotel kept although a later row failed is recorded after the roll-back and
// named in the notice; accepting again posts only what is missing, and the mark is spent by
// that close, so the next ticket of the table posts its own charge.
TEST_P(ApuntesFrontTest, PostingDeliveredBeforeARollBackIsNotRepeated)
{
    mesa();
    enlace->entrega = true;
    enlace->fallaEn = 1;
    const auto pago = [&] {
        return entrada({ { "3", "0,20", "B-12", "O'Neil" }, { "2", "0,10" } });
    };
    ResultadoCierre r = CierraMesa(db(), pago());
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    ASSERT_EQ(r.entregados.size(), 1u);
    EXPECT_EQ(r.entregados[0].fila, 0);
    EXPECT_EQ(r.aviso.titulo, QStringLiteral("Error de apunte en FRONT"));
    EXPECT_TRUE(r.aviso.mensaje.startsWith(
        QStringLiteral("No se ha podido efectuar el apunte en Front Office...\n")));
    EXPECT_TRUE(r.aviso.mensaje.contains(QStringLiteral("B-12 0,18")))
        << r.aviso.mensaje.toStdString();
    sinCerrar();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                    "WHERE Entregado = 1")),
        1);

    *enlace = EnlaceFalso();
    r = CierraMesa(db(), pago());
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(
        texto(enlace->apuntes), texto(QStringList({ "TARJ|||0|0,09|0,00|0,06|0,03|0,00|100|2" })));
    EXPECT_EQ(cargados(), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 0 AND Ticket = 100 AND Hab = 'B-12'")),
        1);

    // The same table and payments again, a new ticket.
    mesa();
    *enlace = EnlaceFalso();
    r = CierraMesa(db(), pago());
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(texto(enlace->apuntes),
        texto({ "B-12|O'Neil||2|0,18|0,00|0,12|0,06|0,00|101|3",
            "TARJ|||0|0,09|0,00|0,06|0,03|0,00|101|2" }));
}

// With the stock files kept, the ticket's summary and lines are written before the charge and
// a failed write refuses it; a zero ticket still reaches them and closes.
TEST_P(ApuntesFrontTest, StockFilesComeBeforeThePosting)
{
    Param.lAlmacen = QStringLiteral("1");
    mesa();
    enlace->almacenOk = false;
    ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "B-12", "Ana" } }));
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    EXPECT_TRUE(enlace->apuntes.isEmpty());
    sinCerrar();

    *enlace = EnlaceFalso();
    r = CierraMesa(db(), entrada({ { "3", "0,30", "B-12", "Ana" } }));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(texto(enlace->almacen), texto(QStringList({ "BCF|0,27|10.00", "BLI|0,27|10.00" })));
    EXPECT_EQ(texto(enlace->apuntes),
        texto(QStringList({ "B-12|Ana||2|0,27|0,00|0,18|0,09|0,00|100|3" })));

    // Nothing to pay: the stock files get the zero ticket, nothing is posted.
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                       "Albaran, Edo) VALUES (1, 'B-12', 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, "
                       "'Abierta');"));
    *enlace = EnlaceFalso();
    EntradaCierre e = entrada({ { "1", "0" } });
    e.desglose.filas[0].importe.reset();
    e.ctx.totalVenta = Importe();
    r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(texto(enlace->almacen), texto(QStringList({ "BCF|0,00|10.00", "BLI|0,00|10.00" })));
    EXPECT_TRUE(enlace->apuntes.isEmpty());
}

// The ticket's summary queued for the hotel declares the slot's base and VAT as the ticket and
// its fiscal record split it (the total over 1,10 to the cent, the VAT what is left), not a VAT
// and a total worked out again from the rounded base.
TEST_P(ApuntesFrontTest, TheQueuedSummaryDeclaresTheTicketsBaseAndVat)
{
    struct Caso
    {
        const char *nombre;
        const char *importe;
        const char *bruto, *iva, *total;
    };
    const Caso casos[] = {
        { "10,06 by card", "10,06", "9,15", "0,91", "10,06" },
        { "0,05 by card", "0,05", "0,05", "0,00", "0,05" },
        { "20,00 by card", "20,00", "18,18", "1,82", "20,00" },
    };
    Param.lAlmacen = QStringLiteral("1");
    Param.lActivaconexionLobcargoBBDD = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF; DELETE FROM TiraAbierta"));
        mesa(QStringLiteral("B-12"), { c.importe });
        *enlace = EnlaceFalso();
        enlace->resumenReal = true;
        EntradaCierre e = entrada({ { "2", c.importe } });
        e.ctx.totalVenta = eur(c.importe);
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        auto filas = db().query(QStringLiteral("SELECT BRUTO, IVA, TOTAL FROM "
                                               "OperacionesCargosBCF"));
        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
        QStringList leidas;
        for (const QSqlRecord &f : *filas) {
            QStringList v;
            for (int i = 0; i < 3; ++i)
                v << Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString();
            leidas << v.join(u'|');
        }
        const QString esperada = QStringList { c.bruto, c.iva, c.total }.join(u'|');
        EXPECT_EQ(leidas.join(u'\n').toStdString(), esperada.toStdString());
    }
}

// The food, drink and other of a document's postings: each posting's parts add up to its
// amount, and the postings' parts to the document's, kind by kind, whatever the rounding. The
// issue's table 31 (dish 20,00, water 10,00) paid 20,00 + 10,00, less 10 %, in three, net of
// VAT a cent over its lines, in a credit note, and with parts that hold nothing.
TEST(RepartoApuntes, EachPostingAddsUpToItsAmountAndThePostingsToTheDocumentKindByKind)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> importes;
        std::array<const char *, 3> partes;
        std::vector<std::array<const char *, 3>> esperadas;
    };
    const Caso casos[] = {
        { "room 20,00 and Visa 10,00", { "20,00", "10,00" }, { "20,00", "10,00", "0" },
            { { "13,33", "6,67", "0,00" }, { "6,67", "3,33", "0,00" } } },
        { "less 10 %", { "18,00", "9,00" }, { "18,00", "9,00", "0" },
            { { "12,00", "6,00", "0,00" }, { "6,00", "3,00", "0,00" } } },
        { "in three", { "3,33", "3,33", "3,34" }, { "7,00", "3,00", "0" },
            { { "2,33", "1,00", "0,00" }, { "2,33", "1,00", "0,00" },
                { "2,34", "1,00", "0,00" } } },
        { "a slot between that posts nothing", { "20,00", "0", "10,00" }, { "20,00", "10,00", "0" },
            { { "13,33", "6,67", "0,00" }, { "0,00", "0,00", "0,00" },
                { "6,67", "3,33", "0,00" } } },
        { "parts a cent over the one posting", { "27,27" }, { "18,18", "9,10", "0" },
            { { "18,17", "9,10", "0,00" } } },
        { "a credit note", { "-20,00", "-10,00" }, { "-20,00", "-10,00", "0" },
            { { "-13,33", "-6,67", "0,00" }, { "-6,67", "-3,33", "0,00" } } },
        { "parts that hold nothing go to other", { "15,00", "15,00" }, { "0", "0", "0" },
            { { "0,00", "0,00", "15,00" }, { "0,00", "0,00", "15,00" } } },
        { "mixed food, drink and other", { "0,10", "0,20" }, { "0,10", "0,10", "0,10" },
            { { "0,04", "0,03", "0,03" }, { "0,06", "0,07", "0,07" } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> importes;
        for (const char *i : c.importes)
            importes.push_back(eur(i));
        const data::PartesDeApunte partes { eur(c.partes[0]), eur(c.partes[1]), eur(c.partes[2]) };
        const std::vector<data::PartesDeApunte> r = data::RepartoApuntes(importes, partes);
        ASSERT_EQ(r.size(), c.esperadas.size());
        data::PartesDeApunte suma {};
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i][0] + r[i][1] + r[i][2], importes[i]) << i;
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(r[i][k], eur(c.esperadas[i][k])) << i << " " << k;
                suma[k] += r[i][k];
            }
        }
        if (!(partes[0] + partes[1] + partes[2]).isZero()) {
            Importe total;
            for (Importe i : importes)
                total += i;
            if (total == partes[0] + partes[1] + partes[2]) {
                EXPECT_EQ(suma, partes);
            }
        }
    }
}

// A terminal charging table B-12 to room 807, killed for good at step KUZ_APUNTE_HIJO: 1 with
// the posting noted and not sent, 2 sent and not answered, 3 answered and the close not
// committed, 4 committed, its note being cleared.
TEST(ApunteKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_APUNTE_HIJO");
    if (paso == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ApuntesFrontTest::parametros();
    cIDKuz = QStringLiteral("T1");
    const auto para = [paso](int cual) { test::paraEnPaso(paso, cual); };
    hotel::InstalaEnlaceHotel(std::make_shared<EnlaceEnFichero>(
        qEnvironmentVariable("KUZ_APUNTE_HOTEL"), [&](int cual) { para(cual); }));
    EntradaCierre e = ApuntesFrontTest::entradaDe(
        ConexionBD(), { { "3", "0,30", "807", "Ruiz" } }, QStringLiteral("B-12"), false);
    e.ganchos.escote = [&](CierreEnCurso &) {
        para(3);
        if (paso == 4) {
            test::avisaPadre('k');
            (void)test::esperaFichero(qEnvironmentVariable("KUZ_APUNTE_SIGUE"));
        }
        return RespuestaGancho::sigue();
    };
    (void)CierraMesa(ConexionBD(), e);
    for (;;)
        pause();
}

// kill -9 at each step of a room charge's close, then the terminal's start and the table charged
// again: the hotel holds the charge once, and whoever settles an unknown posting is asked once.
TEST_P(ApuntesFrontTest, AKillAtAnyStepOfARoomChargeLeavesTheHotelHoldingItOnce)
{
    const QString idKuz = cIDKuz;
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = idKuz;
        enlacesTerminal().pregunta = pregunta;
    });
    cIDKuz = QStringLiteral("T1");
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    Db &notas = *almacen;
    const struct
    {
        int paso;
        int preguntas;
    } casos[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 0 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.paso);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira; DELETE FROM "
                           "OperacionesCargosFront; UPDATE Departamentos SET Tiquet = 100;"));
        mesa();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString hotel = dir.filePath(QStringLiteral("cargos"));
        const QString sigue = dir.filePath(QStringLiteral("sigue"));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_APUNTE_HIJO"), QByteArray::number(c.paso));
        v.emplaceBack(QByteArray("KUZ_APUNTE_HOTEL"), hotel.toUtf8());
        v.emplaceBack(QByteArray("KUZ_APUNTE_SIGUE"), sigue.toUtf8());
        // At 4 the child commits, then waits to clear its note.
        test::mataHijoEnPaso(QStringLiteral("ApunteKillHijo.Entrada"), v,
            dir.filePath(QStringLiteral("hijo")), notas, c.paso == 4 ? sigue : QString(), [&] {
                return entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = 'B-12'")) > 0;
            });
        if (HasFatalFailure())
            return;

        // The terminal starts again; the table, when still open, is charged again.
        ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        hotel::InstalaEnlaceHotel(std::make_shared<EnlaceEnFichero>(hotel));
        QStringList preguntas;
        enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
            preguntas << m;
            // Whoever checks the front office finds there what the file holds.
            return EnlaceEnFichero::cargos(hotel).isEmpty() ? 0 : -1;
        };
        if (entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'B-12'")) > 0) {
            ASSERT_TRUE(hotel::ConfirmaApuntesSinConfirmar(db(), 1, QStringLiteral("B-12")).ok());
            const ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "807", "Ruiz" } }));
            ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        }
        EXPECT_EQ(EnlaceEnFichero::cargos(hotel), QStringList { "807|0,27|100" });
        EXPECT_EQ(preguntas.size(), c.preguntas) << texto(preguntas);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = 'B-12'")), 2);
        auto quedan = notas.scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
        ASSERT_TRUE(quedan.ok()) << quedan.error().toStdString();
        EXPECT_EQ(quedan->toInt(), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVueloCerrados")), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Entregado <> 0")),
            0);
    }
}

// A note another terminal left on the table is never posted over: the close is refused, in
// Spanish, until that terminal settles it at its start.
TEST_P(ApuntesFrontTest, AnotherTerminalsUnsettledNoteRefusesTheTablesCharge)
{
    const QString idKuz = cIDKuz;
    const auto vuelve = qScopeGuard([&] { cIDKuz = idKuz; });
    CargoFront cargo;
    cargo.dpto = 1;
    cargo.habitacion = QStringLiteral("807");
    cargo.importe = eur("0,27");
    cargo.formaPago = 3;
    cIDKuz = QStringLiteral("T2");
    auto clave = hotel::AnotaApunteEnVuelo(db(), cargo, QStringLiteral("B-12"), 0);
    ASSERT_TRUE(clave.ok()) << clave.error().toStdString();
    cIDKuz = QStringLiteral("T1");
    ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
    const Status st = hotel::ConfirmaApuntesSinConfirmar(db(), 1, QStringLiteral("B-12"));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(),
        QStringLiteral("El terminal T2 estaba enviando al Front Office el cargo de 0,27 € a la "
                       "habitación 807 de esta mesa: cobre la mesa desde ese terminal, que lo "
                       "resolverá al arrancar"));
    // Another table is not held up.
    EXPECT_TRUE(hotel::ConfirmaApuntesSinConfirmar(db(), 1, QStringLiteral("B-13")).ok());
    // A close that does not settle first (a handheld's) posts nothing either.
    mesa();
    const ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "807", "Ruiz" } }));
    EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_TRUE(r.error.contains(st.error())) << r.error.toStdString();
    EXPECT_TRUE(enlace->apuntes.isEmpty()) << texto(enlace->apuntes);
    sinCerrar();
    // Terminal T2 starts again: its posting becomes one of unknown delivery, asked about.
    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Entregado = 2 AND Mesa = 'B-12' AND Hab = '807'")),
        1);
    cIDKuz = QStringLiteral("T1");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVueloCerrados")), 0);
}

// The server ended every session of the site (as a restart does) between two room charges. While
// it takes no connection the charge is refused, told with the server's address; once it does,
// the charge goes through, on the terminal's connection and on the notes' one, each opened
// again.
TEST_P(ApuntesFrontTest, TheFirstChargeAfterTheServerEndedEverySessionGoesThrough)
{
    if (!isPostgres())
        GTEST_SKIP() << "solo PostgreSQL puede cortar las conexiones de otro";
    mesa();
    ResultadoCierre r = CierraMesa(db(), entrada({ { "3", "0,30", "807", "Ruiz" } }));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    mesa(QStringLiteral("B-13"));
    EntradaCierre e = entrada({ { "3", "0,30", "807", "Ruiz" } }, QStringLiteral("B-13"));
    enlace->apuntes.clear();

    auto otra = secondConnection();
    auto cortadas = otra->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT pg_terminate_backend(pid, 10000) AS Fin FROM "
        "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() AND "
        "backend_type = 'client backend') AS Cortes WHERE Fin"));
    ASSERT_TRUE(cortadas.ok()) << cortadas.error().toStdString();
    ASSERT_EQ(cortadas->toInt(), 2); // the terminal's connection and the notes' one

    // While the server takes no connection the charge is refused, told with the server and its
    // port, and nothing of it is kept.
    platform::ConnectionSettings ajustes = db().settings();
    const QString base = ajustes.database;
    ajustes.database = QStringLiteral("postgres");
    ajustes.schema.clear();
    Db servidor;
    ASSERT_TRUE(servidor.open(ajustes).ok());
    ASSERT_TRUE(
        servidor.runScript(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false;").arg(base))
            .ok());
    const ResultadoCierre sinServidor = CierraMesa(db(), e);
    ASSERT_TRUE(
        servidor.runScript(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true;").arg(base))
            .ok());
    EXPECT_EQ(sinServidor.tipo, ResultadoCierre::Fallido);
    EXPECT_TRUE(sinServidor.error.contains(
        QStringLiteral("No se puede conectar con el servidor PostgreSQL \"%1\", puerto ")
            .arg(db().settings().dataSource.section(u':', 0, 0))))
        << sinServidor.error.toStdString();
    for (const char *palabra : { "SELECT", "UPDATE", "QPSQL", "FATAL", "allow" })
        EXPECT_FALSE(sinServidor.error.contains(QLatin1String(palabra), Qt::CaseInsensitive))
            << sinServidor.error.toStdString();
    EXPECT_TRUE(enlace->apuntes.isEmpty()) << texto(enlace->apuntes);
    // The terminal tries again at once ("Aceptar" once more).
    ASSERT_TRUE(db().reconnect().ok());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = 'B-13'")), 0);

    r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(enlace->apuntes.size(), 1) << texto(enlace->apuntes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = 'B-13'")), 2);
}

// A second terminal's connection in another thread notes on a notes connection of its own: one
// opened by the first thread does not answer there, and neither thread may swap the other's.
TEST_P(ApuntesFrontTest, EachThreadNotesOnItsOwnConnection)
{
    test::RegistroMensajes mensajes;
    CargoFront cargo;
    cargo.dpto = 1;
    cargo.habitacion = QStringLiteral("807");
    cargo.importe = eur("0,30");
    cargo.formaPago = 3;
    auto primera = hotel::AnotaApunteEnVuelo(db(), cargo, QStringLiteral("B-12"), 0);
    ASSERT_TRUE(primera.ok()) << primera.error().toStdString();
    Result<QString> segunda = Result<QString>::failure(QStringLiteral("sin hacer"));
    std::thread otra = otroTerminal([&](platform::Db &otraDb) {
        segunda = hotel::AnotaApunteEnVuelo(otraDb, cargo, QStringLiteral("B-13"), 0);
        if (segunda.ok()) {
            EXPECT_TRUE(hotel::BorraApunteEnVuelo(otraDb, *segunda).ok());
        }
    });
    otra.join();
    ASSERT_TRUE(segunda.ok()) << segunda.error().toStdString();
    EXPECT_NE(*segunda, *primera);
    EXPECT_FALSE(mensajes.texto().contains(QStringLiteral("does not belong to the calling thread")))
        << mensajes.texto().toStdString();
    // The first thread's connection still answers once the other is gone.
    EXPECT_TRUE(hotel::BorraApunteEnVuelo(db(), *primera).ok());
    auto tercera = hotel::AnotaApunteEnVuelo(db(), cargo, QStringLiteral("B-14"), 0);
    ASSERT_TRUE(tercera.ok()) << tercera.error().toStdString();
    EXPECT_TRUE(hotel::BorraApunteEnVuelo(db(), *tercera).ok());
}

// The slots' bases are their shares of the ticket's base, to the cent, as the lines store them
// and as the stock files' summaries declare them, and the tips carry no VAT: 10,06 paid 5,03 +
// 5,03 is 4,58 + 4,57 = 9,15 (each slot rounded alone gave 4,57 + 4,57 = 9,14); cash 30,00 and
// a card of 2,00 carrying the 2,00 tip store 27,27 and 2,00 of net (the tip untaxed, not 1,82).
TEST_P(ApuntesFrontTest, TheSlotsBasesAddUpToTheTicketsAndTheTipsCarryNoVat)
{
    struct Caso
    {
        const char *nombre;
        const char *linea;
        std::function<EntradaCierre()> entrada;
        const char *guardadas; // Imp0|Imp0Iva|Imp1|Imp1Iva as stored
        const char *resumenes; // BRUTO|IVA|TOTAL of each summary
    };
    const Caso casos[] = {
        { "10,06 paid 5,03 + 5,03 by card", "10,06",
            [&] {
                return entrada({ { "2", "5,03" }, { "2", "5,03" } });
            },
            "4,58|5,03|4,57|5,03", "4,58|0,45|5,03 4,57|0,46|5,03" },
        { "cash 30,00 and a card of 2,00 carrying the 2,00 tip", "30,00",
            [&] {
                EntradaCierre e = entrada({ { "1", "30,00" }, { "2", "2,00" } });
                e.desglose.tips = eur("2,00");
                e.desglose.filas[1].tips = true;
                e.ganchos.valoresTiquet = [](CierreEnCurso &en) {
                    en.comensalesCargo = 2;
                    en.importeComida = eur("30,00");
                    en.importeTips = eur("2,00");
                    return RespuestaGancho::sigue();
                };
                return e;
            },
            // Cash is not told to the hotel here; the card's summary leaves its tip out.
            "27,27|30,00|2,00|2,00", "0,00|0,00|0,00" },
    };
    Param.lAlmacen = QStringLiteral("1");
    Param.lActivaconexionLobcargoBBDD = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF; DELETE FROM TiraAbierta; DELETE "
                           "FROM Tira"));
        mesa(QStringLiteral("B-12"), { c.linea });
        *enlace = EnlaceFalso();
        enlace->resumenReal = true;
        EntradaCierre e = c.entrada();
        e.ctx.totalVenta = eur(c.linea);
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        const auto leer = [&](const QString &consulta, int columnas) {
            auto filas = db().query(consulta);
            EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
            QStringList leidas;
            for (const QSqlRecord &f : filas.valueOr({})) {
                QStringList v;
                for (int i = 0; i < columnas; ++i)
                    v << Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString();
                leidas << v.join(u'|');
            }
            return leidas.join(u' ').toStdString();
        };
        EXPECT_EQ(leer(QStringLiteral("SELECT DISTINCT Imp0, Imp0Iva, Imp1, Imp1Iva FROM Tira"), 4),
            c.guardadas);
        EXPECT_EQ(leer(QStringLiteral("SELECT BRUTO, IVA, TOTAL FROM OperacionesCargosBCF ORDER "
                                      "BY ID"),
                      3),
            c.resumenes);
    }
}

// The link of the program's own diversion check, which notes where each posting goes: the
// front office's charges file and SQL switch, and the hotel, as the routes in hand give them.
class EnlaceDesviado : public EnlaceFalso
{
public:
    platform::Result<bool> CompruebaDesvioPMS(int dpto, int forma) override
    {
        return hotel::compruebaDesvioPMS(dpto, forma);
    }
    platform::Result<int> CompruebaDesvioServerPMS(int dpto, int forma) override
    {
        auto r = hotel::compruebaDesvioServerPMS(dpto, forma);
        return r.ok() ? platform::Result<int>(*r ? 1 : 0) : platform::Result<int>::failureOf(r);
    }
    ResultadoApunte CargaFront(Db &db, const CargoFront &c) override
    {
        const RutasHotel r = RutasHotelEnCurso();
        destinos << QStringList { c.habitacion, r.frontOutput,
            r.conexionFrontSQL ? QStringLiteral("SQL") : QStringLiteral("DBF"),
            hotel::Desvio::actual().hotel(), r.desvioServer ? QStringLiteral("ext") : QString() }
                        .join(u'|');
        if (durante)
            durante();
        return EnlaceFalso::CargaFront(db, c);
    }

    QStringList destinos; // "Hab|cFrontOutput|SQL or DBF|hotel|ext" per posting
    std::function<void()> durante;
};

// A close whose payments divert their charges posts each to the routes its method gives, and
// the next plain one back home, while the terminal's own settings stay the site's: on another
// thread during the close, and on this one after it.
TEST_P(ApuntesFrontTest, ADivertedCloseKeepsItsRoutesToItself)
{
    sql(QStringLiteral(
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
        "Codigo_Front, NoActuFront, DesvioPMSSQL, DesvioServerPMS, DesvioRuta, CodHotelDesvioPMS, "
        "cRutaInput, cRutaOutput, cRutaPara) VALUES "
        "(1, 12, 'Otro front', 1, 'OTRO', 0, 0, 0, 1, NULL, 'd:\\h2\\lob.dbf', "
        "'d:\\h2\\cargos.dbf', 'd:\\h2\\para.dbf'), "
        "(1, 10, 'Hotel 7', 1, 'H7', 0, 1, 1, 0, '7', NULL, NULL, NULL)"));
    const RutasHotel propias { QStringLiteral("c:\\front\\lob.dbf"),
        QStringLiteral("c:\\front\\cargos.dbf"), QStringLiteral("c:\\front\\para.dbf"), false,
        false, false, {} };
    FijaRutasHotel(propias);
    const auto restaura = qScopeGuard([] { FijaRutasHotel({}); });
    const auto comoPropias = [&](const RutasHotel &r) {
        EXPECT_EQ(r.frontInput, propias.frontInput);
        EXPECT_EQ(r.frontOutput, propias.frontOutput);
        EXPECT_EQ(r.frontPara, propias.frontPara);
        EXPECT_FALSE(r.conexionFrontSQL);
        EXPECT_FALSE(r.desvioPMS);
        EXPECT_FALSE(r.desvioServer);
        EXPECT_EQ(r.codHotelDesvio, QString());
    };
    auto desviado = std::make_shared<EnlaceDesviado>();
    hotel::InstalaEnlaceHotel(desviado);
    int vistas = 0;
    desviado->durante = [&] {
        RutasHotel otra;
        std::thread([&] { otra = RutasHotelEnCurso(); }).join();
        comoPropias(otra);
        EXPECT_EQ(cFrontOutput, propias.frontOutput);
        EXPECT_FALSE(lActivaConexionFrontSQL || DesvioPMS || terminal::DesvioServerPMS);
        ++vistas;
    };
    mesa();
    const ResultadoCierre r
        = CierraMesa(db(), entrada({ { "12", "0,10" }, { "10", "0,10" }, { "2", "0,10" } }));
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    // The other files name no hotel; the second method finds the first one's files still in
    // hand, as the close always had it.
    EXPECT_EQ(texto(desviado->destinos),
        "OTRO|d:\\h2\\cargos.dbf|DBF||ext\n"
        "H7|d:\\h2\\cargos.dbf|SQL|7|ext\n"
        "TARJ|c:\\front\\cargos.dbf|DBF|1|");
    EXPECT_EQ(desviado->apuntes.size(), 3);
    EXPECT_EQ(vistas, 3);
    comoPropias(RutasHotelEnCurso());
}

// A charging window's payment key diverts the window's own routes: while it holds them, a close
// on another thread (its own connection) and the handheld's charge on this one post home, and the
// terminal's settings stay the site's; the close the window starts takes its diversion.
TEST_P(ApuntesFrontTest, AWindowsDiversionStaysInTheWindow)
{
    sql(QStringLiteral(
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
        "Codigo_Front, NoActuFront, DesvioPMSSQL, DesvioServerPMS, DesvioRuta, CodHotelDesvioPMS, "
        "cRutaInput, cRutaOutput, cRutaPara) VALUES "
        "(1, 12, 'Otro front', 1, 'OTRO', 0, 0, 0, 1, NULL, 'd:\\h2\\lob.dbf', "
        "'d:\\h2\\cargos.dbf', 'd:\\h2\\para.dbf')"));
    const RutasHotel propias { QStringLiteral("c:\\front\\lob.dbf"),
        QStringLiteral("c:\\front\\cargos.dbf"), QStringLiteral("c:\\front\\para.dbf"), false,
        false, false, {} };
    FijaRutasHotel(propias);
    const auto restaura = qScopeGuard([] { FijaRutasHotel({}); });
    auto desviado = std::make_shared<EnlaceDesviado>();
    hotel::InstalaEnlaceHotel(desviado);
    mesa(QStringLiteral("B-12"));
    mesa(QStringLiteral("B-13"));
    mesa(QStringLiteral("B-14"));
    const EntradaCierre deVentana = entrada({ { "2", "0,30" } }, QStringLiteral("B-12"));
    const EntradaCierre deOtroHilo = entrada({ { "2", "0,30" } }, QStringLiteral("B-13"));
    PublicaTurnoVentas(QStringLiteral("Comidas"));

    {
        RutasHotelDelCierre ventana;
        hotel::TomaDesvioFormaPago(ventana.rutas(), 1, 12);
        ASSERT_EQ(ventana.rutas().frontOutput, QStringLiteral("d:\\h2\\cargos.dbf"));
        EXPECT_EQ(RutasHotelDelTerminal().frontOutput, propias.frontOutput);
        EXPECT_FALSE(DesvioPMS);

        ResultadoCierre otro;
        std::thread([&] {
            Db propia;
            const Status abierta = database().open(propia);
            ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
            const ConexionDelHilo delHilo(propia);
            otro = CierraMesa(propia, deOtroHilo);
        }).join();
        EXPECT_EQ(otro.tipo, ResultadoCierre::Cerrado) << otro.error.toStdString();

        PagosHandheld pagos;
        for (auto &p : pagos)
            p = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
        pagos[0] = { QStringLiteral("2"), QStringLiteral("0,30"), QString(), QString() };
        int comensales = 2;
        Importe total = eur("0,30"), dto;
        EXPECT_TRUE(
            CierraMesaHandheld(1, 7, QStringLiteral("B-14"), comensales, total, dto, pagos));

        const ResultadoCierre r = CierraMesa(db(), deVentana);
        EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(ventana.rutas().frontOutput, QStringLiteral("d:\\h2\\cargos.dbf"));
    }
    EXPECT_EQ(texto(desviado->destinos),
        "TARJ|c:\\front\\cargos.dbf|DBF|1|\n"
        "TARJ|c:\\front\\cargos.dbf|DBF|1|\n"
        "TARJ|d:\\h2\\cargos.dbf|DBF|1|");
    EXPECT_EQ(RutasHotelEnCurso().frontOutput, propias.frontOutput);
    EXPECT_FALSE(DesvioPMS || terminal::DesvioServerPMS);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ApuntesFrontTest);
