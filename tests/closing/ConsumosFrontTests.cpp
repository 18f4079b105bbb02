// A Z's internal consumption posted to the front office: the lines it moved whose product
// belongs to another department, summed per destination and shift, each sum a credit to the
// selling department and a charge to the destination; every posting logged on its own, so that
// a retry posts only what did not go.
#include "closing/exportaciones/ConsumosFront.h"
#include "common/Numeros.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

#include <memory>
#include <set>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;

namespace {

// Whether the connection's commit waits for the disk: synchronous_commit, or SQLite's setting.
platform::Result<QVariant> esperaDisco(Db &db)
{
    return db.scalar(db.engine() == platform::Engine::PostgreSQL
            ? QStringLiteral("SELECT current_setting('synchronous_commit')")
            : QStringLiteral("PRAGMA synchronous"));
}

// The recording link, with the department and shift of each posting it took.
class FrontConsumos : public test::EnlaceHotelFalso
{
public:
    hotel::ResultadoApunte CargaFront(Db &db, const hotel::CargoFront &c) override
    {
        if (sinRespuesta.erase(m_llamadas++) > 0)
            return hotel::ResultadoApunte::sinConfirmacion(
                QStringLiteral("Tiempo de espera agotado"));
        // Whether the commit of this posting will wait for the disk, as the connection says.
        auto espera = esperaDisco(db);
        esperas << (espera.ok() ? espera->toString() : espera.error());
        hotel::ResultadoApunte r = EnlaceHotelFalso::CargaFront(db, c);
        if (r.ok())
            tomados << QStringList { QString::number(c.dpto), c.turno, c.habitacion, c.nombre,
                QString::number(c.comensales), common::ImporteLlano(c.importe),
                common::ImporteLlano(c.comida), common::ImporteLlano(c.bebida),
                common::ImporteLlano(c.otros) }
                           .join(u'|');
        return r;
    }
    bool cargaFrontEnCola() override { return enCola; }
    // "Dpto|Turno|Cuenta|Reserva|Pax|Importe|Comida|Bebida|Otros" per posting taken.
    QStringList tomados;
    // Whether each posting's commit waits for the disk: synchronous_commit, or SQLite's setting.
    QStringList esperas;
    bool enCola = false; // the postings stay on the connection until the commit
    // The postings (0-based, over this link's CargaFront calls) whose answer never comes.
    std::set<int> sinRespuesta;
    int llamadas() const { return m_llamadas; }

private:
    int m_llamadas = 0;
};

class ConsumosFrontTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        hotel::InstalaEnlaceHotel(enlace);
        m_aviso = enlacesTerminal().aviso;
        m_pregunta = enlacesTerminal().pregunta;
        enlacesTerminal().pregunta = [this](const QString &m, int, const QString &t) {
            avisos << t + QStringLiteral("? ") + m;
            return respuesta;
        };
        enlacesTerminal().aviso = [this](const QString &m, const QString &t, const QString &) {
            avisos << t + QStringLiteral(": ") + m;
        };
        Param.lCogeConceptoRegu = QStringLiteral("0");
        // Not the site whose department 1 posts fixed accounts.
        Param.lTavon = QStringLiteral("0");
        Param.lQuibar = QStringLiteral("0");
        // Department 1 sells with prices including 10 % VAT; 4 has a rate that is not a factor.
        // Products of family 1: 10 food and 11 drink for department 2, 12 mixed 60/40 and 13 of
        // another type for 3; 14 names its own department, 15 department 0, 16 none.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Bar', 1, 10), (2, 'Cocina', 1, 10), (3, 'Bodega', 1, 10), (4, 'Tienda', 2, 21);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front) VALUES (1, 1, 'Efectivo', 0, 'EFE'), (1, 3, 'Invitación', 3, 'INV'),"
            "(4, 1, 'Efectivo', 0, 'EF4');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, DptoDest, ActComen) VALUES "
            "(1, 10, 'Menú', 0, 0, 0, 0, 2, 1), (1, 11, 'Vino', 1, 0, 0, 0, 2, 0),"
            "(1, 12, 'Combinado', 2, 60, 40, 0, 3, 0), (1, 13, 'Varios', 3, 0, 0, 0, 3, 0),"
            "(1, 14, 'Caña', 1, 0, 0, 0, 1, 0), (1, 15, 'Agua', 1, 0, 0, 0, 0, 0),"
            "(1, 16, 'Café', 1, 0, 0, 0, NULL, 0)"));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            enlacesTerminal().aviso = m_aviso;
            enlacesTerminal().pregunta = m_pregunta;
            Param.lCogeConceptoRegu = QStringLiteral("0");
            hotel::ReiniciaEnlaceHotel();
        }
        DbTest::TearDown();
    }
    // The lines of Z 7 of department 1, and lines of another Z and of another department that
    // it never reads.
    void lineasZ()
    {
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Z, Departamento, N_Tiquet, Categoria, Codigo, Unidades, Importe, "
            "Turno, Fp0, FechaHotel) VALUES "
            "(7, 1, 1, 1, 10, 3, 3.50, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 2, 1, 10, 1, 2.20, 'Tarde', 1, '2024-02-29'),"
            "(7, 1, 2, 1, 11, 2, 1.10, 'Tarde', 1, '2024-02-29'),"
            "(7, 1, 3, 1, 12, 1, 11.00, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 3, 1, 13, 1, 1.10, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 3, 1, 14, 1, 5.00, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 3, 1, 15, 1, 5.00, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 3, 1, 16, 1, 5.00, 'Mañana', 1, '2024-02-29'),"
            "(7, 1, 4, 1, 10, 1, 5.00, 'Mañana', 3, '2024-02-29'),"
            "(7, 1, 4, 9, 99, 1, 5.00, 'Mañana', 1, '2024-02-29'),"
            "(6, 1, 9, 1, 10, 1, 5.00, 'Mañana', 1, '2024-02-28'),"
            "(7, 2, 9, 1, 11, 1, 5.00, 'Mañana', 1, '2024-02-29')"));
    }
    bool hecha(const QString &clave)
    {
        auto r = ExportacionZHecha(db(), kZ, QStringLiteral("Consumos"), clave);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }

    const ZCerrada kZ { 7, 1, QDate(2024, 2, 29) };
    std::shared_ptr<FrontConsumos> enlace = std::make_shared<FrontConsumos>();
    QStringList avisos; // notices and questions, "Title: text" and "Title? text"
    int respuesta = 0;

private:
    std::function<void(const QString &, const QString &, const QString &)> m_aviso;
    std::function<int(const QString &, int, const QString &)> m_pregunta;
};
KUZ_INSTANTIATE_DB_TEST(ConsumosFrontTest);

// Two shifts of one destination give four postings, credits negative. At 10 % VAT 3 x 3.50
// counts 9.55; a 60/40 product of 10.00 posts food 6.00 and drink 4.00, and a product of
// another type posts as other, so that each posting's parts add up to it. Lines of the own
// department, of department 0, of none, invited lines, other Zs and other departments are left out;
// a product missing from the catalogue is told.
TEST_P(ConsumosFrontTest, EachDestinationAndShiftIsCreditedHereAndChargedThere)
{
    lineasZ();
    const platform::Status st = CargaConsumosFront(db(), kZ);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(enlace->tomados,
        QStringList({ QStringLiteral("1|Mañana|EFE|0|3|-9,55|-9,55|0|0"),
            QStringLiteral("2|Mañana|EFE|0|3|9,55|9,55|0|0"),
            QStringLiteral("1|Tarde|EFE|0|1|-4|-2|-2|0"), QStringLiteral("2|Tarde|EFE|0|1|4|2|2|0"),
            QStringLiteral("1|Mañana|EFE|0|0|-11|-6|-4|-1"),
            QStringLiteral("3|Mañana|EFE|0|0|11|6|4|1") }))
        << enlace->tomados.join(u'\n').toStdString();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("No se encontro: Revisar la Familia 9 del "
                                     "Producto 99") });
    for (const char *clave : { "2|Mañana|abono", "2|Mañana|cargo", "2|Tarde|abono", "2|Tarde|cargo",
             "3|Mañana|abono", "3|Mañana|cargo" })
        EXPECT_TRUE(hecha(QString::fromUtf8(clave))) << clave;

    // Run again (the Z retried for another export): nothing goes twice.
    ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
    EXPECT_EQ(enlace->tomados.size(), 6);
}

// A link that queues its postings on the connection commits each posting with its mark without
// waiting for the disk (lost with the machine, both go together and the next closing posts it
// again); a link whose postings leave as they are made keeps the commit that waits.
TEST_P(ConsumosFrontTest, OnlyAQueuedPostingsCommitGoesWithoutWaitingForTheDisk)
{
    lineasZ();
    // The connection's commits wait for the disk, whatever the test server was started with;
    // its own setting is put back at the end.
    const bool pg = db().engine() == platform::Engine::PostgreSQL;
    auto propia = esperaDisco(db());
    ASSERT_TRUE(propia.ok()) << propia.error().toStdString();
    sql(pg ? QStringLiteral("SET synchronous_commit = on")
           : QStringLiteral("PRAGMA synchronous = FULL"));
    const QString antes = [&] {
        auto v = esperaDisco(db());
        return v.ok() ? v->toString() : v.error();
    }();
    const QString relajada = pg ? QStringLiteral("off") : QStringLiteral("1");
    ASSERT_NE(antes, relajada); // the connection's own commit waits
    for (const bool enCola : { false, true }) {
        SCOPED_TRACE(enCola ? "queued" : "sent as made");
        sql(QStringLiteral("DELETE FROM ExportacionesZ"));
        enlace->enCola = enCola;
        enlace->esperas.clear();
        ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
        ASSERT_EQ(enlace->esperas.size(), 6);
        for (const QString &e : enlace->esperas)
            EXPECT_EQ(e, enCola ? relajada : antes);
        EXPECT_TRUE(hecha(QStringLiteral("3|Mañana|cargo")));
    }
    // The connection's own setting is back.
    auto despues = esperaDisco(db());
    ASSERT_TRUE(despues.ok());
    EXPECT_EQ(despues->toString(), antes);
    sql(pg ? QStringLiteral("SET synchronous_commit = %1").arg(propia->toString())
           : QStringLiteral("PRAGMA synchronous = %1").arg(propia->toString()));
}

// A rate that is no factor counts units times price unrounded; lCogeConceptoRegu names the
// account instead of the cash method's front-office code.
TEST_P(ConsumosFrontTest, WithoutAVatFactorTheAmountIsUnroundedAndTheParameterNamesTheAccount)
{
    Param.lCogeConceptoRegu = QStringLiteral("REGU");
    sql(QStringLiteral("INSERT INTO TiraZ (Z, Departamento, N_Tiquet, Categoria, Codigo, "
                       "Unidades, Importe, Turno, Fp0) VALUES "
                       "(3, 4, 1, 1, 10, 3, 0.3333, 'Noche', 1), (3, 4, 1, 1, 10, 0.5, 0.10, "
                       "'Noche', 1)"));
    ASSERT_TRUE(CargaConsumosFront(db(), { 3, 4, QDate(2024, 3, 31) }).ok());
    // Covers 3 + 0.5 round half to even.
    EXPECT_EQ(enlace->tomados,
        QStringList({ QStringLiteral("4|Noche|REGU|0|4|-1,0499|-1,0499|0|0"),
            QStringLiteral("2|Noche|REGU|0|4|1,0499|1,0499|0|0") }));
}

TEST_P(ConsumosFrontTest, AZWithNothingForAnotherDepartmentPostsNothing)
{
    sql(QStringLiteral("INSERT INTO TiraZ (Z, Departamento, N_Tiquet, Categoria, Codigo, "
                       "Unidades, Importe, Turno, Fp0) VALUES (7, 1, 1, 1, 14, 1, 2, 'Tarde', "
                       "1)"));
    ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
    ASSERT_TRUE(CargaConsumosFront(db(), { 8, 1, QDate(2024, 3, 1) }).ok());
    EXPECT_TRUE(enlace->apuntes.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ"))->toInt(), 0);
}

// The front office refuses the charge half of one entry: its credit and the other entries
// still go, the run fails with the closing's notice and the refusal stays pending; the retry
// posts that charge alone, with the same amounts, and a third run posts nothing.
TEST_P(ConsumosFrontTest, ARefusedHalfGoesAloneAtTheRetry)
{
    lineasZ();
    enlace->respuestas[3] = hotel::EstadoApunte::Rechazado;
    const platform::Status st = CargaConsumosFront(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), u"No se ha podido efectuar el apunte en Front Office...");
    EXPECT_EQ(enlace->tomados.size(), 5);
    EXPECT_FALSE(enlace->tomados.contains(QStringLiteral("2|Tarde|EFE|0|1|4|2|2|0")));
    EXPECT_TRUE(hecha(QStringLiteral("2|Tarde|abono")));
    EXPECT_FALSE(hecha(QStringLiteral("2|Tarde|cargo")));
    auto pendientes = ExportacionesZPendientes(db(), 1);
    ASSERT_TRUE(pendientes.ok());
    ASSERT_EQ(pendientes->size(), 1u);
    EXPECT_EQ((*pendientes)[0].clave, u"2|Tarde|cargo");
    EXPECT_EQ((*pendientes)[0].error, u"rechazado");

    enlace->tomados.clear();
    ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
    EXPECT_EQ(enlace->tomados, QStringList { QStringLiteral("2|Tarde|EFE|0|1|4|2|2|0") });
    EXPECT_TRUE(hecha(QStringLiteral("2|Tarde|cargo")));
    EXPECT_TRUE(ExportacionesZPendientes(db(), 1)->empty());

    ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
    EXPECT_EQ(enlace->tomados.size(), 1);
}

// The charge to department 2 of the morning gets no answer: the link's notice is shown and the
// retry asks whether the front office holds it; yes counts it done, no posts it again.
TEST_P(ConsumosFrontTest, APostingWithoutAnAnswerIsAskedAboutBeforeItGoesAgain)
{
    lineasZ();
    struct Caso
    {
        int respuesta;
        int tomados;
    } casos[] = { { -1, 0 }, { 0, 1 } };
    for (const Caso &caso : casos) {
        sql(QStringLiteral("DELETE FROM ExportacionesZ"));
        enlace->tomados.clear();
        enlace->sinRespuesta = { enlace->llamadas() + 1 };
        avisos.clear();
        const int llamadas = int(enlace->apuntes.size());
        ASSERT_FALSE(CargaConsumosFront(db(), kZ).ok());
        EXPECT_EQ(int(enlace->apuntes.size()) - llamadas, 5);
        EXPECT_EQ(avisos,
            QStringList({ QStringLiteral("No se encontro: Revisar la Familia 9 del Producto 99"),
                QStringLiteral("Error de apunte en FRONT: Tiempo de espera agotado: compruébelo "
                               "en el Front Office") }));
        EXPECT_FALSE(hecha(QStringLiteral("2|Mañana|cargo")));

        enlace->tomados.clear();
        avisos.clear();
        respuesta = caso.respuesta;
        ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok()) << caso.respuesta;
        EXPECT_EQ(avisos
                      .filter(QStringLiteral("Error de apunte en FRONT? ¿Consta en el Front "
                                             "Office el cargo de 9,55 € a la habitación EFE?"))
                      .size(),
            1)
            << avisos.join(u'\n').toStdString();
        EXPECT_EQ(enlace->tomados.size(), caso.tomados) << caso.respuesta;
        EXPECT_TRUE(hecha(QStringLiteral("2|Mañana|cargo")));
    }
}

// A posting whose mark cannot be written is undone with it and goes again at the retry; the
// run stops there with the database's failure.
TEST_P(ConsumosFrontTest, APostingWhoseMarkFailsIsNotCountedDone)
{
    lineasZ();
    rehusa("INSERT", QStringLiteral("ExportacionesZ"));
    const platform::Status st = CargaConsumosFront(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("prueba de fallo"))) << st.error().toStdString();
    EXPECT_EQ(enlace->tomados.size(), 1);
    dejaDeRehusar();
    ASSERT_TRUE(CargaConsumosFront(db(), kZ).ok());
    EXPECT_EQ(enlace->tomados.size(), 7);
    EXPECT_EQ(enlace->tomados.count(QStringLiteral("1|Mañana|EFE|0|3|-9,55|-9,55|0|0")), 2);
}

TEST_P(ConsumosFrontTest, OnlyAnInvitationMethodIsAnInvitation)
{
    struct Caso
    {
        int formaPago;
        bool invitacion;
    } casos[] = { { 1, false }, { 3, true }, { 8, false } };
    for (const Caso &c : casos) {
        auto r = EsFormaPagoInvitacion(1, c.formaPago);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.invitacion) << c.formaPago;
    }
}

} // namespace
