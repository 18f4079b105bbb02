/*
 * Checks the readers of a department's settings against a database, mostly by rewriting columns of
 * department 7 with fija and reading them back. What matters throughout is how a reader tells
 * apart a set value, an empty one and a missing department, since each of these may give a value,
 * a default or a failure. Flags and whole numbers go through tables that pair a column with its
 * reader; settings that depend on one another have tests of their own. Some tests also watch state
 * outside the result: the globals cMonedaDpto and lAllIncDpto, the default locale, and a reading
 * held by LecturasRepetidas.
 */
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QLocale>
#include <QScopeGuard>

#include <cmath>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;

namespace {

// One department (7) whose columns each case sets; 99 never exists.
class DepartamentosLectura : public test::DbTest
{
protected:
    // Columns not named in the insert start with whatever the schema gives them, so a case that
    // depends on one sets it first.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda) "
                           "VALUES (7, 'Terraza', 'EUR');"));
    }
    // The value goes into the statement as SQL, not as data: a text must bring its own quotes, as
    // in "' USD '", while NULL and numbers go bare. Both markers are filled by one arg call, so a
    // percent sign in the value would not be taken for a marker.
    void fija(const QString &columna, const QString &valor)
    {
        sql(QStringLiteral("UPDATE Departamentos SET %1 = %2 WHERE IdDepartamento = 7;")
                .arg(columna, valor));
    }
};

// The reader is a plain function pointer, so only a function taking an int, or a lambda without
// captures, fits in the table.
struct CasoFlag
{
    // Held as UTF-8, because names such as AñadeServicio go beyond ASCII.
    const char *columna;
    Result<bool> (*lee)(int);
    bool vacioEsError; // an empty value fails instead of counting as false
};

// Two readers are wrapped in lambdas because they also accept codes as text or fractions, so their
// signature does not match the pointer. The last five entries fail on an empty column; a new flag
// has to be placed on the right side of that difference.
const CasoFlag kFlags[] = {
    { "BtnNoImprimir", DptoSinBotonImprimir, false },
    { "PedirCodigoBarras", [](int d) { return DptoPideCodigoBarras(d); }, false },
    { "DesvioImpCajon", DptoDesvioImpCajon, false },
    { "Imp2DptoEsLaser", DptoImp2EsLaser, false },
    { "AñadeServicio", AnadeServicioDpto, false },
    { "ActivaTraspaso", ActivaTraspasoDpto, false },
    { "Comprimido", ComprimidoDpto, false },
    { "PreguntaSelecTarifa", PreguntaSelecTarifaDpto, false },
    { "DobleImpresora", DobleImpresoraDpto, false },
    { "PreguntaPosicionPlato", PreguntaPosicionPlatoDpto, false },
    { "ImprimeCabeceraTicket", DptoImprimeCabeceraTicket, false },
    { "ImprimeTicketDesglosado", DptoImprimeTicketDesglosado, false },
    { "CogePreciosEscandallo", [](int d) { return CogePreciosEscandalloDpto(d); }, false },
    { "TicketNegativos", PermiteTicketNegativos, false },
    { "EnviaFrontIvaInc", EnviaFrontIvaIncDpto, true },
    { "ActivaCalculoMPCierre", ActivaCalculoMPCierreDpto, true },
    { "CogeConceptoHotelTurno", CogeConceptoHotelTurnoDpto, true },
    { "PideinfoClienteCobro", PideInfoClienteCobroDpto, true },
    { "CogeConceptoSegmento", CogeConceptoSegmentoDpto, true },
};

// Each flag goes through four states in turn: 1, 0, NULL and a department that does not exist. A
// missing department gives false even for the flags that fail on an empty value, so a caller
// cannot tell it from a flag that is off.
TEST_P(DepartamentosLectura, FlagsReadSetClearEmptyAndMissing)
{
    for (const CasoFlag &c : kFlags) {
        SCOPED_TRACE(c.columna);
        const QString col = QString::fromUtf8(c.columna);
        fija(col, QStringLiteral("1"));
        auto set = c.lee(7);
        ASSERT_TRUE(set.ok()) << set.error().toStdString();
        EXPECT_TRUE(*set);
        fija(col, QStringLiteral("0"));
        EXPECT_FALSE(c.lee(7).value());
        fija(col, QStringLiteral("NULL"));
        auto vacio = c.lee(7);
        if (c.vacioEsError) {
            ASSERT_FALSE(vacio.ok());
            // The message has to name the column, since that is what tells which setting was left
            // empty. Case is ignored because only the name matters here, not how the message
            // spells it.
            EXPECT_TRUE(vacio.error().contains(col, Qt::CaseInsensitive))
                << vacio.error().toStdString();
        } else {
            ASSERT_TRUE(vacio.ok()) << vacio.error().toStdString();
            EXPECT_FALSE(*vacio);
        }
        auto sinFila = c.lee(99);
        ASSERT_TRUE(sinFila.ok());
        EXPECT_FALSE(*sinFila);
    }
}

struct CasoEntero
{
    const char *columna;
    Result<int> (*lee)(int);
    // The answer for a missing department, which is not the same for all readers.
    int sinFila;
};

// Without a department, nCopiasZ still answers 1, where the other two answer 0.
const CasoEntero kEnteros[] = {
    { "DptoPlanoAmpliado", DevuelveDptoPlanoAmpliado, 0 },
    { "ConceptoHotelDesvio", ConceptoHotelDesvioDpto, 0 },
    { "nCopiasZ", CopiasZDpto, 1 },
};

TEST_P(DepartamentosLectura, WholeNumbersReadValueMissingDefaultAndEmptyFails)
{
    for (const CasoEntero &c : kEnteros) {
        SCOPED_TRACE(c.columna);
        // The value 3 differs from both defaults, 0 and 1, so a reader that returned its default
        // for an existing row would be caught.
        fija(QString::fromUtf8(c.columna), QStringLiteral("3"));
        EXPECT_EQ(c.lee(7).value(), 3);
        EXPECT_EQ(c.lee(99).value(), c.sinFila);
        fija(QString::fromUtf8(c.columna), QStringLiteral("NULL"));
        EXPECT_FALSE(c.lee(7).ok());
    }
    // The floor-plan switch is 1 (never -1) when set, and 0 when empty or missing.
    fija(QStringLiteral("ActivaPlanoMesas"), QStringLiteral("1"));
    EXPECT_EQ(DptoConPlanoMesas(7).value(), 1);
    fija(QStringLiteral("ActivaPlanoMesas"), QStringLiteral("NULL"));
    EXPECT_EQ(DptoConPlanoMesas(7).value(), 0);
    EXPECT_EQ(DptoConPlanoMesas(99).value(), 0);
}

TEST_P(DepartamentosLectura, NamesLogoAndDescriptionKeyCompareExactly)
{
    EXPECT_EQ(DescripcionDepartamento(7).value(), QStringLiteral("Terraza"));
    EXPECT_EQ(DescripcionDepartamento(99).value(), QString());
    EXPECT_EQ(IdDepartamentoDescripcion(QStringLiteral("Terraza")).value(), 7);
    // Case and trailing blanks count; a missing name gives 0.
    EXPECT_EQ(IdDepartamentoDescripcion(QStringLiteral("terraza")).value(), 0);
    // Database engines may ignore case or trailing blanks when they compare text, so the exact
    // match has to hold whatever the engine does by itself.
    EXPECT_EQ(IdDepartamentoDescripcion(QStringLiteral("Terraza ")).value(), 0);
    EXPECT_EQ(IdDepartamentoDescripcion(QStringLiteral("Salón")).value(), 0);
    // Two departments with one name: one of them, not an error (no order is imposed).
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (3, 'Terraza');"));
    const int uno = IdDepartamentoDescripcion(QStringLiteral("Terraza")).value();
    // Either code is accepted, so no caller may count on getting the lowest or the oldest one.
    EXPECT_TRUE(uno == 3 || uno == 7) << uno;

    EXPECT_EQ(RutaLogoDpto(7).value(), QString());
    fija(QStringLiteral("RutaLogo"), QStringLiteral("'logos/terraza.bmp'"));
    EXPECT_EQ(RutaLogoDpto(7).value(), QStringLiteral("logos/terraza.bmp"));
    EXPECT_EQ(RutaLogoDpto(99).value(), QString());

    // An empty description is a failure, unlike an empty logo path, which reads as an empty text.
    fija(QStringLiteral("Descripcion"), QStringLiteral("NULL"));
    EXPECT_FALSE(DescripcionDepartamento(7).ok());
}

TEST_P(DepartamentosLectura, CodesHandedAsTextOrFractionConvertOrFail)
{
    fija(QStringLiteral("PedirCodigoBarras"), QStringLiteral("1"));
    EXPECT_TRUE(DptoPideCodigoBarras(QStringLiteral("7")).value());
    // A fraction rounds to the nearest code, halves to even: 7.5 and 8.5 are 8, 6.5 is 6.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, PedirCodigoBarras) VALUES (8, 1);"));
    // Departments 7 and 8 have the flag set and 6 does not exist, so the answer shows which code
    // was read. Rounding halves up would turn 8.5 into 9, which is missing, and give false; it
    // would also turn 6.5 into 7 and give true.
    EXPECT_TRUE(DptoPideCodigoBarras(7.4).value());
    EXPECT_TRUE(DptoPideCodigoBarras(7.5).value());
    EXPECT_TRUE(DptoPideCodigoBarras(8.5).value());
    EXPECT_FALSE(DptoPideCodigoBarras(6.5).value());
    // Only the conversion is checked here, because nothing has set this column for department 8.
    EXPECT_TRUE(CogePreciosEscandalloDpto(QStringLiteral(" 8 ")).ok());
    // A text that is no number must fail; read as 0 it would look like a missing department and
    // quietly give false.
    EXPECT_FALSE(DptoPideCodigoBarras(QStringLiteral("Bar")).ok());
}

TEST_P(DepartamentosLectura, VatFigureByPriceMode)
{
    struct Caso
    {
        const char *idCodIva;
        const char *iva;
        bool porcentaje;
        double esperado;
    };
    // With a rate of 10 and prices that include VAT, the factor is 1 + 10/100 = 1.10; without VAT
    // the figure is 10/100 = 0.10. An empty mode counts as without VAT, so 21 gives 0.21. A rate
    // of 0 gives 0 even where the factor formula would give 1, so a caller must not divide by the
    // figure unchecked.
    const Caso casos[] = {
        { "1", "10", false, 1.10 }, // prices include VAT: the factor
        { "1", "10", true, 10 }, // ... or the percentage
        { "0", "10", false, 0.10 }, // prices without VAT: the rate either way
        { "0", "10", true, 0.10 },
        { "NULL", "21", false, 0.21 },
        { "1", "0", false, 0 },
        { "1", "0", true, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.idCodIva) + "/" + c.iva);
        fija(QStringLiteral("IdCodIVA"), QString::fromLatin1(c.idCodIva));
        fija(QStringLiteral("IVA"), QString::fromLatin1(c.iva));
        auto iva = DevuelveIva(7, c.porcentaje);
        ASSERT_TRUE(iva.ok()) << iva.error().toStdString();
        // Figures such as 1.10 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(*iva, c.esperado, 1e-9);
    }
    EXPECT_EQ(DevuelveIva(99, false).value(), 0);
    // An empty rate is not 0: it fails in both modes.
    fija(QStringLiteral("IVA"), QStringLiteral("NULL"));
    for (const char *modo : { "0", "1" }) {
        fija(QStringLiteral("IdCodIVA"), QString::fromLatin1(modo));
        EXPECT_FALSE(DevuelveIva(7, false).ok()) << modo;
    }
}

TEST_P(DepartamentosLectura, VatTextForExports)
{
    // The decimal comma of the terminals, under any locale of the machine.
    const QLocale antes;
    // This locale writes 7.5 with a point, so a conversion that followed the default locale would
    // not give the expected "7,5".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale belongs to the whole process. The guard puts it back however the test
    // ends, so later tests do not inherit this one.
    const auto restaura = qScopeGuard([&] { QLocale::setDefault(antes); });
    const struct
    {
        const char *iva;
        QString esperado;
    } casos[] = {
        { "10", QStringLiteral("10") },
        { "21", QStringLiteral("21") },
        { "4", QStringLiteral("4") },
        { "7.5", QStringLiteral("7,5") },
        { "0.1", QStringLiteral("0,1") },
        { "0", QString() },
        { "-4", QString() },
        { "NULL", QString() },
    };
    for (const auto &c : casos) {
        fija(QStringLiteral("IVA"), QString::fromLatin1(c.iva));
        EXPECT_EQ(DevuelveIvaTexto(7).value(), c.esperado) << c.iva;
    }
    // A missing department gives "0", while an existing one with a rate of 0, a negative rate or
    // none gives an empty text.
    EXPECT_EQ(DevuelveIvaTexto(99).value(), QStringLiteral("0"));
}

TEST_P(DepartamentosLectura, LeeDepartamentoSetsCurrencyAndAllInclusive)
{
    // Both globals start with values the first reading must change, so the checks cannot pass on
    // what was there before.
    cMonedaDpto = QStringLiteral("GBP");
    lAllIncDpto = false;
    fija(QStringLiteral("AllInc"), QStringLiteral("1"));
    fija(QStringLiteral("Moneda"), QStringLiteral("' USD '"));
    EXPECT_EQ(LeeDepartamento(7).value(), QStringLiteral("Terraza"));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("USD"));
    EXPECT_TRUE(lAllIncDpto);

    // An empty currency becomes EUR and does not keep the USD left by the previous call. The
    // blanks around ' USD ' were trimmed in the same way before it was stored.
    fija(QStringLiteral("Moneda"), QStringLiteral("''"));
    EXPECT_EQ(LeeDepartamento(QStringLiteral("7")).value(), QStringLiteral("Terraza"));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));

    // A code that is no number, or a missing department: "" and the globals untouched.
    cMonedaDpto = QStringLiteral("GBP");
    for (const QVariant &codigo : { QVariant(QStringLiteral("siete")), QVariant(99), QVariant() }) {
        auto r = LeeDepartamento(codigo);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, QString());
    }
    EXPECT_EQ(cMonedaDpto, QStringLiteral("GBP"));
    EXPECT_TRUE(lAllIncDpto);

    // An empty all-inclusive switch fails after the currency was taken.
    fija(QStringLiteral("AllInc"), QStringLiteral("NULL"));
    EXPECT_FALSE(LeeDepartamento(7).ok());
    // The global held GBP before the call, so EUR shows it was written before the failure. A
    // failed reading can therefore leave the currency changed, and a caller cannot take the
    // globals as untouched.
    EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));
}

// The three readers depend on one another: the percentage flag counts only when service is on, and
// the value only when both are. With service empty, a stored flag of 1 and a value of 12 still
// read as false and 0. An empty value under an active percentage is 0, not a failure.
TEST_P(DepartamentosLectura, ServiceChargeModes)
{
    struct Caso
    {
        const char *anade, *porcentaje, *valor;
        bool anadeServicio, servicioPorcentaje;
        double porcentajeServicio;
    };
    const Caso casos[] = {
        { "0", "0", "12", false, false, 0 }, // no service
        { "1", "0", "12", true, false, 0 }, // per cover
        { "1", "1", "12", true, true, 12 }, // percentage
        { "1", "1", "0", true, true, 0 },
        { "1", "1", "NULL", true, true, 0 },
        { "NULL", "1", "12", false, false, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.anade) + c.porcentaje + c.valor);
        fija(QStringLiteral("AñadeServicio"), QString::fromLatin1(c.anade));
        fija(QStringLiteral("CargaServicioPorcentaje"), QString::fromLatin1(c.porcentaje));
        fija(QStringLiteral("ValorPorcentajeServicio"), QString::fromLatin1(c.valor));
        EXPECT_EQ(AnadeServicioDpto(7).value(), c.anadeServicio);
        EXPECT_EQ(ServicioPorcentajeDpto(7).value(), c.servicioPorcentaje);
        EXPECT_DOUBLE_EQ(PorcentajeServicioDpto(7).value(), c.porcentajeServicio);
    }
    EXPECT_FALSE(ServicioPorcentajeDpto(99).value());
    EXPECT_DOUBLE_EQ(PorcentajeServicioDpto(99).value(), 0);
}

TEST_P(DepartamentosLectura, ServiceSwitchesComeFromTheDepartmentReadWhole)
{
    // Columns named with a letter beyond ASCII are answered from the reading as the others are:
    // a change made meanwhile shows only once the reading is over.
    fija(QStringLiteral("AñadeServicio"), QStringLiteral("1"));
    // Both columns start at 1 because ServicioPorcentajeDpto needs the service switch as well as
    // its own.
    fija(QStringLiteral("CargaServicioPorcentaje"), QStringLiteral("1"));
    {
        // The block sets how long the reading lasts. The department is loaded before the two
        // updates, so inside the block both readers still answer 1; without the closing brace
        // before the last checks, they would go on giving the old values.
        lectura::LecturasRepetidas lecturas(lectura::kTablasAjustes);
        lecturas.precargaDepartamento(7);
        fija(QStringLiteral("AñadeServicio"), QStringLiteral("0"));
        fija(QStringLiteral("CargaServicioPorcentaje"), QStringLiteral("0"));
        EXPECT_TRUE(AnadeServicioDpto(7).value());
        EXPECT_TRUE(ServicioPorcentajeDpto(7).value());
    }
    EXPECT_FALSE(AnadeServicioDpto(7).value());
    EXPECT_FALSE(ServicioPorcentajeDpto(7).value());
}

TEST_P(DepartamentosLectura, TransferDestinationOnlyWhenTransferIsOn)
{
    const struct
    {
        const char *activa, *destino;
        std::optional<int> esperado; // nullopt: fails
    } casos[] = {
        { "1", "3", 3 },
        { "0", "3", 0 },
        { "NULL", "3", 0 },
        { "0", "NULL", 0 },
        { "1", "NULL", std::nullopt },
    };
    for (const auto &c : casos) {
        fija(QStringLiteral("ActivaTraspaso"), QString::fromLatin1(c.activa));
        fija(QStringLiteral("DptoDestinoRegu"), QString::fromLatin1(c.destino));
        auto r = DptoDestinoRegularizacion(7);
        EXPECT_EQ(r.ok(), c.esperado.has_value()) << c.activa << c.destino;
        // The value is compared only when both sides have one. A mismatch was already reported by
        // the check above, and reading an absent value here would be invalid.
        if (r.ok() && c.esperado) {
            EXPECT_EQ(*r, *c.esperado);
        }
    }
    EXPECT_EQ(DptoDestinoRegularizacion(99).value(), 0);
}

TEST_P(DepartamentosLectura, BillCopiesOfAnOpenTable)
{
    struct Caso
    {
        const char *permitidas;
        int impresas; // -1: the table has no lines
        int esperado;
    };
    // The answer is the number of copies already printed while it is below the allowance, and -1
    // once it reaches it: with 2 allowed, 1 gives 1 and 2 gives -1. With 0 allowed, even 0 printed
    // gives -1. A table without lines gives 0 whatever the allowance.
    const Caso casos[] = {
        { "2", 0, 0 },
        { "2", 1, 1 },
        { "2", 2, -1 },
        { "2", 5, -1 },
        { "2", -1, 0 },
        { "0", 0, -1 },
        { "0", -1, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.permitidas) + "/" + std::to_string(c.impresas));
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        fija(QStringLiteral("nCopiasPreticket"), QString::fromLatin1(c.permitidas));
        if (c.impresas >= 0) {
            // Both lines carry the same count because it belongs to the table and must not be
            // added up: with 1 printed and 2 allowed, a sum would be 2 and wrongly give -1.
            for (int linea = 1; linea <= 2; ++linea)
                sql(QStringLiteral(
                    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, nCopiaPreticket) "
                    "VALUES (7, '12', %1, %2);")
                        .arg(linea)
                        .arg(c.impresas));
        }
        // Another table and another department's table of the same name do not count.
        sql(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, nCopiaPreticket) "
            "VALUES (7, '13', 1, 9), (8, '12', 1, 9);"));
        auto r = CompruebaCopiasPreticket(QStringLiteral("12"), 7);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.esperado);
    }
    // A missing department allows no copy once the table has lines; an empty allowance fails.
    EXPECT_EQ(CompruebaCopiasPreticket(QStringLiteral("12"), 8).value(), -1);
    // The last case left table 12 of department 7 without lines, so this check asks for table 13,
    // whose line makes the allowance matter.
    fija(QStringLiteral("nCopiasPreticket"), QStringLiteral("NULL"));
    EXPECT_FALSE(CompruebaCopiasPreticket(QStringLiteral("13"), 7).ok());
}

// An empty switch reads as "0", but a missing department gives an empty text, so the two can be
// told apart.
TEST_P(DepartamentosLectura, LaserSwitchAsText)
{
    fija(QStringLiteral("TieneImpLaser"), QStringLiteral("1"));
    EXPECT_EQ(DptoTieneImpLaser(7).value(), QStringLiteral("1"));
    fija(QStringLiteral("TieneImpLaser"), QStringLiteral("0"));
    EXPECT_EQ(DptoTieneImpLaser(7).value(), QStringLiteral("0"));
    fija(QStringLiteral("TieneImpLaser"), QStringLiteral("NULL"));
    EXPECT_EQ(DptoTieneImpLaser(7).value(), QStringLiteral("0"));
    EXPECT_EQ(DptoTieneImpLaser(99).value(), QString());
}

TEST_P(DepartamentosLectura, AFailedQueryReachesTheCaller)
{
    // The views go before the table because an engine may refuse to drop a table that a view still
    // uses.
    sql(QStringLiteral(
        "DROP VIEW IF EXISTS cDepartamentos;\nDROP VIEW ListFac;\nDROP TABLE Departamentos;"));
    // A missing department gives a good result with false or 0; a query that cannot run must not
    // be mistaken for that.
    EXPECT_FALSE(DptoSinBotonImprimir(7).ok());
    EXPECT_FALSE(DevuelveIva(7, false).ok());
    EXPECT_FALSE(LeeDepartamento(7).ok());
    // ... except for the laser switch, which answers "" and keeps the connection.
    EXPECT_EQ(DptoTieneImpLaser(7).value(), QString());
}

// The instantiation stays inside the unnamed namespace, where the fixture class is declared.
KUZ_INSTANTIATE_DB_TEST(DepartamentosLectura);

} // namespace
