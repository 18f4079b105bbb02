// Saving a designed plan: the rows that replace the plan's, the prefix written once, the save
// counter, the department's single default plan, a failing save that changes nothing, and two
// terminals saving one plan while a third draws it.
#include "plans/GrabaPlanoMesas.h"

#include "plans/LecturaPlano.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"

#include <QSet>

#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace graba_plano_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::plans::ElementoGrabado;
using kuz::plans::PeticionGrabaPlano;
using kuz::test::t;

// The restaurant (1) has "Salón" (no prefix, drawn, the default), "Terraza" (prefix T, drawn)
// and "Barra" (prefix " B ", never drawn); the bar (2) has its own default "Terraza".
class GrabaPlano : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Configuracion (PlanningMesas) VALUES (NULL);"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');"
            "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion, CaracterMesa) "
            "VALUES (1, 1, 'Salón', NULL), (1, 2, 'Terraza', 'T'), (1, 3, 'Barra', ' B '), "
            "(2, 1, 'Terraza', 'X');"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
            "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, Descripcion, Predeterminado, "
            "Configuracion) VALUES "
            "(1, 'Salón', 1, '3', 1, 1000, 1000, 1010, 1490, 0, 0, '/f/salon.bmp', 'Restaurante', "
            "1, 7),"
            "(1, 'Salón', 2, '4', 2, 3000, 1000, 3180, 1450, 0, 0, '/f/salon.bmp', 'Restaurante', "
            "1, 7),"
            "(1, 'Terraza', 1, 'T1', 3, 1000, 1000, 1300, 1450, 0, 0, '', 'Restaurante', 0, 7),"
            "(1, 'Terraza', 2, 'T2', 3, 3000, 1000, 3300, 1450, 0, 0, '', 'Restaurante', 0, 7),"
            "(1, 'Terraza', 3, 'T3', 3, 5000, 1000, 5300, 1450, 0, 0, '', 'Restaurante', 0, 7),"
            "(2, 'Terraza', 1, 'X1', 1, 1000, 1000, 1010, 1490, 0, 0, '', 'Bar', 1, 7);"));
    }

    void contador(std::optional<int> n)
    {
        db().exec(QStringLiteral("UPDATE Configuracion SET PlanningMesas = ?"),
            { n ? QVariant(*n) : QVariant(QMetaType::fromType<int>()) });
    }
    std::string contador()
    {
        return t(filas({ "SELECT PlanningMesas FROM Configuracion" }).join(u' '));
    }
    // A plan's rows as the live view reads them, one "Mesa|NumMesa|Imagen|PosX|PosY|NMesaPosX|
    // NMesaPosY|CocinaPosX|CocinaPosY|Fondo|Descripcion|Predeterminado|Configuracion|NumMesaDpto"
    // each.
    QStringList plano(int departamento, const QString &nombre)
    {
        QStringList r;
        auto q = db().query(
            QStringLiteral("SELECT Mesa, NumMesa, Imagen, PosX, PosY, NMesaPosX, NMesaPosY, "
                           "CocinaPosX, CocinaPosY, Fondo, Descripcion, Predeterminado, "
                           "Configuracion, NumMesaDpto FROM PlanningMesa WHERE Departamento = ? "
                           "AND FK_Plano = ? ORDER BY Mesa"),
            { departamento, nombre });
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        for (const QSqlRecord &f : q.valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null") : f.value(i).toString());
            r << v.join(u'|');
        }
        return r;
    }
    // The plans each department draws first: "department:plan".
    std::string predeterminados()
    {
        return t(filas({ "SELECT DISTINCT Departamento, FK_Plano FROM PlanningMesa WHERE "
                         "Predeterminado <> 0 ORDER BY Departamento, FK_Plano" })
                     .join(u' '));
    }

    void TearDown() override
    {
        // The site each save left, on SQLite.
        if (!isPostgres()) {
            const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
            test::guardaSitioArtefacto(
                QStringLiteral("plan-") + QString::fromLatin1(info->name()).section(u'/', 0, 0));
        }
        DbTest::TearDown();
    }
};

ElementoGrabado mesa(int indice, int forma, const char *numero, QPointF imagen, QPointF etiqueta,
    std::optional<QPointF> cocina = std::nullopt)
{
    ElementoGrabado e;
    e.indice = indice;
    e.forma = forma;
    e.numero = QString::fromUtf8(numero);
    e.imagen = imagen;
    e.etiqueta = etiqueta;
    e.cocina = cocina;
    return e;
}

ElementoGrabado decoracion(int indice, int forma, QPointF imagen, QPointF etiqueta)
{
    ElementoGrabado e = mesa(indice, forma, "", imagen, etiqueta);
    e.decoracion = true;
    return e;
}

// The saves a designer makes, by mode, prefix, answer, counter and background, each replacing
// the plan's rows whole.
TEST_P(GrabaPlano, RowsOfASave)
{
    struct Caso
    {
        const char *nombre;
        const char *modo;
        int departamento;
        const char *plano;
        bool predeterminado;
        std::optional<int> contador;
        const char *fondo;
        std::vector<ElementoGrabado> elementos;
        QStringList filas;
        const char *contadorDespues;
        const char *predeterminados;
    };
    const Caso casos[] = {
        { "prefijo T, Sí, contador 41, una mesa con su marcador", "Nuevo", 1, "Terraza", true, 41,
            "/planos/terraza.jpg",
            { mesa(1, 2, "12", { 1000, 2000 }, { 1180, 2450 }),
                mesa(2, 7, "7", { 1000, 3000 }, { 1110, 3470 }, QPointF(1590, 3100)),
                decoracion(3, 4, { 5000, 500 }, { 5200, 850 }) },
            { "1|T12|2|1000|2000|1180|2450|0|0|/planos/terraza.jpg|Restaurante|1|42|T12",
                "2|T7|7|1000|3000|1110|3470|1590|3100|/planos/terraza.jpg|Restaurante|1|42|T7",
                "3||4|5000|500|5200|850|0|0|/planos/terraza.jpg|Restaurante|1|42|" },
            "42", "1|Terraza 2|Terraza" },
        { "sin prefijo, No, contador Null, huecos de mesas borradas", "Restaurar", 1, "Salón",
            false, std::nullopt, "/f/salon.bmp",
            { mesa(1, 1, "3", { 1000, 1000 }, { 1200, 1350 }, QPointF(0, 0)),
                mesa(2, 2, "8", { 2500, 1500 }, { 2850, 1950 }, QPointF(0, 0)),
                mesa(4, 16, "9", { 4000, 1000 }, { 4200, 1350 }) },
            { "1|3|1|1000|1000|1200|1350|0|0|/f/salon.bmp|Restaurante|0|1|3",
                "2|8|2|2500|1500|2850|1950|0|0|/f/salon.bmp|Restaurante|0|1|8",
                "4|9|16|4000|1000|4200|1350|0|0|/f/salon.bmp|Restaurante|0|1|9" },
            "1", "2|Terraza" },
        { "prefijo con blancos, número vacío, sin fondo", "Nuevo", 1, "Barra", false, 5, "",
            { mesa(1, 5, "", { 100, 200 }, { 150, 690 }),
                mesa(2, 5, "20", { 900, 200 }, { 950, 690 }) },
            { "1|B|5|100|200|150|690|0|0||Restaurante|0|6|B",
                "2|B20|5|900|200|950|690|0|0||Restaurante|0|6|B20" },
            "6", "1|Salón 2|Terraza" },
        { "Nuevo sobre un plano con mesas las sustituye", "Nuevo", 1, "Salón", true, 41, "",
            { mesa(1, 3, "30", { 700, 700 }, { 1000, 1150 }) },
            { "1|30|3|700|700|1000|1150|0|0||Restaurante|1|42|30" }, "42", "1|Salón 2|Terraza" },
        { "sin elementos: el plano queda vacío y el contador no cambia", "Restaurar", 1, "Terraza",
            false, 41, "", {}, {}, "41", "1|Salón 2|Terraza" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        contador(c.contador);
        PeticionGrabaPlano p;
        p.departamento = c.departamento;
        p.plano = QString::fromUtf8(c.plano);
        p.modo = QString::fromUtf8(c.modo);
        p.fondo = QString::fromUtf8(c.fondo);
        p.predeterminado = c.predeterminado;
        p.elementos = c.elementos;
        const auto r = plans::GrabaPlanoMesas(db(), p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(t(plano(c.departamento, p.plano)), t(c.filas));
        EXPECT_EQ(contador(), c.contadorDespues);
        EXPECT_EQ(predeterminados(), c.predeterminados);
        // The other plans' rows are untouched.
        EXPECT_EQ(plano(2, QStringLiteral("Terraza")).size(), 1);
        if (p.plano != u"Salón") {
            EXPECT_EQ(plano(1, QStringLiteral("Salón")).size(), 2);
        }
    }
}

// The prefix written once: a stored code shows without it, a shown number is stored with it.
TEST(CodigoMesaPlano, PrefixOnce)
{
    const struct
    {
        const char *prefijo, *codigo, *numero;
    } casos[] = {
        { "T", "T12", "12" },
        { "", "12", "12" },
        { "T", "12", "12" }, // a code without the prefix shows as stored
        { "T", "T", "" },
        { "B", "BB2", "B2" },
    };
    for (const auto &c : casos) {
        const QString prefijo = QString::fromUtf8(c.prefijo);
        EXPECT_EQ(t(plans::NumeroMesaPlano(prefijo, QString::fromUtf8(c.codigo))), c.numero)
            << c.codigo;
        EXPECT_EQ(t(plans::CodigoMesaPlano(prefijo, QString::fromUtf8(c.numero))),
            t(prefijo + QString::fromUtf8(c.numero)));
    }
}

// A refused third row rolls the whole save back: the plan's old rows, the other plans' default
// and the counter are as they were, and the failure says why.
TEST_P(GrabaPlano, AFailingInsertChangesNothing)
{
    rehusa("INSERT", QStringLiteral("PlanningMesa"), QStringLiteral("NEW.Mesa = 3"));
    contador(41);
    const QStringList antes = plano(1, QStringLiteral("Terraza"));
    PeticionGrabaPlano p;
    p.departamento = 1;
    p.plano = QStringLiteral("Terraza");
    p.modo = QStringLiteral("Restaurar");
    p.predeterminado = true;
    for (int i = 1; i <= 4; ++i)
        p.elementos.push_back(mesa(i, 1, "5", { 100.0 * i, 100 }, { 100.0 * i, 600 }));
    const auto r = plans::GrabaPlanoMesas(db(), p);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().startsWith(u"No se ha podido grabar el plano: ")) << t(r.error());
    EXPECT_TRUE(r.error().contains(u"prueba de fallo")) << t(r.error());
    EXPECT_EQ(t(plano(1, QStringLiteral("Terraza"))), t(antes));
    EXPECT_EQ(contador(), "41");
    EXPECT_EQ(predeterminados(), "1|Salón 2|Terraza");
    EXPECT_FALSE(db().inTransaction());
}

// A code longer than the table column holds is refused on both engines alike, before any row
// is written; so is a save inside a transaction the caller opened.
TEST_P(GrabaPlano, RefusesACodeTooLongAndANestedTransaction)
{
    contador(41);
    PeticionGrabaPlano p;
    p.departamento = 1;
    p.plano = QStringLiteral("Terraza");
    p.elementos = { mesa(1, 1, "1234567890123456789", { 0, 0 }, { 0, 0 }),
        mesa(2, 1, "12345678901234567890", { 0, 0 }, { 0, 0 }) };
    auto r = plans::GrabaPlanoMesas(db(), p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(t(r.error()),
        "No se ha podido grabar el plano: el código de la mesa T12345678901234567890 tiene más "
        "de 20 caracteres.");
    EXPECT_EQ(plano(1, QStringLiteral("Terraza")).size(), 3);
    EXPECT_EQ(contador(), "41");

    p.elementos.pop_back();
    {
        Transaction propia(db());
        r = plans::GrabaPlanoMesas(db(), p);
        EXPECT_FALSE(r.ok());
    }
    r = plans::GrabaPlanoMesas(db(), p);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, 42);
    EXPECT_EQ(t(plano(1, QStringLiteral("Terraza")).join(u' ')),
        "1|T1234567890123456789|1|0|0|0|0|0|0||Restaurante|0|42|T1234567890123456789");
}

KUZ_INSTANTIATE_DB_TEST(GrabaPlano);

// Two terminals saving one plan, and a third drawing it meanwhile.
class PlanSaveRace : public GrabaPlano
{
protected:
    static PeticionGrabaPlano diseno(const char *letra, int elementos)
    {
        PeticionGrabaPlano p;
        p.departamento = 1;
        p.plano = QStringLiteral("Terraza");
        p.modo = QStringLiteral("Restaurar");
        p.fondo = QStringLiteral("/planos/") + QLatin1String(letra) + QStringLiteral(".jpg");
        for (int i = 1; i <= elementos; ++i) {
            const QByteArray n = QByteArray(letra) + QByteArray::number(i);
            p.elementos.push_back(mesa(i, 2, n.constData(), { 1000.0 * i, 1000 }, { 0, 0 }));
        }
        return p;
    }
    // The plan as the live view reads it: each drawn code (the plan's prefix is T) and its
    // background.
    QString dibujado(Db &conexion)
    {
        const auto filas = plans::LeeFilasPlano(conexion, 1, QStringLiteral("Terraza"));
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        QStringList codigos;
        for (const plans::FilaPlano &f : filas.valueOr({}))
            codigos << f.numMesa + u'@' + f.fondo;
        return codigos.join(u' ');
    }
};

// Both saves end well, one after the other: the plan holds exactly one save's rows, all of the
// later save's number, and the counter went up by two.
TEST_P(PlanSaveRace, TwoSavesOfOnePlanLeaveOneSaveWhole)
{
    contador(41);
    Result<int> a = Result<int>::failure(QStringLiteral("no ha corrido"));
    Result<int> b = a;
    std::thread otro;
    {
        // This terminal holds the counter row while the other one starts its save.
        Transaction tx(db());
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Configuracion SET PlanningMesas = "
                                             "PlanningMesas"))
                        .ok());
        otro = otroTerminal([&](Db &otra) { b = plans::GrabaPlanoMesas(otra, diseno("B", 5)); });
    }
    a = plans::GrabaPlanoMesas(db(), diseno("A", 3));
    otro.join();
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    EXPECT_EQ(QSet<int>({ *a, *b }), QSet<int>({ 42, 43 }));
    EXPECT_EQ(contador(), "43");
    const QString ganador = *a == 43 ? QStringLiteral("A") : QStringLiteral("B");
    const int n = ganador == u"A" ? 3 : 5;
    QStringList esperado;
    for (int i = 1; i <= n; ++i)
        esperado << QStringLiteral("T%1%2@/planos/%1.jpg").arg(ganador).arg(i);
    EXPECT_EQ(t(dibujado(db())), t(esperado.join(u' ')));
    EXPECT_EQ(t(filas({ "SELECT DISTINCT Configuracion FROM PlanningMesa WHERE FK_Plano = "
                        "'Terraza' AND Departamento = 1" })
                      .join(u' ')),
        "43");
}

// While the other terminal saves the plan over and over, every drawing reads one save whole:
// the old plan or a new one, never rows of two.
TEST_P(PlanSaveRace, TheLiveViewDrawsTheOldPlanOrTheNewNeverAMix)
{
    const QString viejo = QStringLiteral("T1@ T2@ T3@");
    QStringList nuevos;
    for (const char *letra : { "A", "B" }) {
        QStringList c;
        const int n = *letra == 'A' ? 2 : 4;
        for (int i = 1; i <= n; ++i)
            c << QStringLiteral("T%1%2@/planos/%1.jpg").arg(QLatin1String(letra)).arg(i);
        nuevos << c.join(u' ');
    }
    std::atomic<bool> hecho { false };
    QStringList fallos;
    std::thread otro([&] {
        Db otra;
        const Status abierta = database().open(otra);
        if (abierta.ok()) {
            for (int i = 0; i < 30; ++i) {
                const auto r
                    = plans::GrabaPlanoMesas(otra, i % 2 ? diseno("B", 4) : diseno("A", 2));
                if (!r.ok())
                    fallos << r.error();
            }
        } else {
            fallos << abierta.error();
        }
        hecho = true;
    });
    QSet<QString> vistos;
    while (!hecho) {
        const QString d = dibujado(db());
        if (d != viejo && !nuevos.contains(d))
            ADD_FAILURE() << "a mix: " << t(d);
        vistos.insert(d);
    }
    otro.join();
    EXPECT_TRUE(fallos.isEmpty()) << t(fallos.join(u'\n'));
    EXPECT_EQ(t(dibujado(db())), t(nuevos[1]));
    EXPECT_EQ(contador(), "30");

    if (!isPostgres())
        return;
    // Caught in the middle: the other terminal's save waits on a row this terminal is adding,
    // after its delete and first rows; a third terminal draws the plan as it was.
    Transaction tx(db());
    ASSERT_TRUE(tx.active());
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, "
                                         "NumMesa) VALUES (1, 'Terraza', 5, 'Z')"))
                    .ok());
    Result<int> b = Result<int>::failure(QStringLiteral("no ha corrido"));
    std::thread espera
        = otroTerminal([&](Db &otra) { b = plans::GrabaPlanoMesas(otra, diseno("A", 5)); });
    auto tercera = secondConnection();
    EXPECT_EQ(t(dibujado(*tercera)), t(nuevos[1]));
    tx.rollback();
    espera.join();
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    EXPECT_EQ(t(dibujado(*tercera)),
        "TA1@/planos/A.jpg TA2@/planos/A.jpg TA3@/planos/A.jpg TA4@/planos/A.jpg "
        "TA5@/planos/A.jpg");
}

KUZ_INSTANTIATE_DB_TEST(PlanSaveRace);

} // namespace graba_plano_tests
