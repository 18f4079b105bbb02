/*
 * Checks the loader and the reader and writer of terminal parameters against a real table,
 * Parametros_KUZ, and the process-wide terminal::Param. Most tests insert rows with fila and
 * relleno, call CargaParametros, and then compare both the members of Param and the rows left in
 * the table. The number of rows a terminal already has steers the load: with six or fewer the ini
 * file is imported first, so tests that want only the table's values add seven filler rows
 * beforehand. Param, cIDKuz and the installed links are shared by the whole process, so tests set
 * the ones they depend on before loading.
 */
#include "app/startup/EnlacesApp.h"
#include "dialogs/Avisos.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/ConfigFile.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace kuz {
namespace {

using namespace platform;

// Finds a catalogue entry by its exact key, so that valor and fijaValor can reach the member of
// Param behind it without naming it.
const terminal::ParamDef &definicion(const QString &clave)
{
    for (const terminal::ParamDef &d : terminal::terminalParamCatalogue()) {
        if (QString::fromUtf8(d.key) == clave)
            return d;
    }
    // The failure is recorded but does not stop the test; the function still has to return a
    // reference, so the first entry stands in for the unknown key.
    ADD_FAILURE() << "clave desconocida " << clave.toStdString();
    return terminal::terminalParamCatalogue().front();
}

// The process-wide value of a key, written as text for comparison.
QString valor(const QString &clave)
{
    const terminal::ParamDef &d = definicion(clave);
    // The member comes back as an untyped pointer, so the casts below are right only while the
    // kind in the catalogue matches the member's real type.
    void *m = d.member(terminal::Param);
    switch (d.kind) {
    case terminal::ParamKind::Text:
        return *static_cast<QString *>(m);
    // The three integer kinds share one int member type; they differ in the range the loader
    // accepts, not in storage.
    case terminal::ParamKind::Byte:
    case terminal::ParamKind::Int16:
    case terminal::ParamKind::Int32:
        return QString::number(*static_cast<int *>(m));
    case terminal::ParamKind::Real:
        // The default number format drops trailing zeros, so 5.0 compares as "5" and 4.5 as "4.5"
        // in the table of cases.
        return QString::number(*static_cast<double *>(m));
    case terminal::ParamKind::Flag:
        return *static_cast<bool *>(m) ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Reached only if the kind is none of the enumerators above, as the switch has no default.
    return {};
}

// The inverse of valor: puts a text into the member of Param, bypassing the loader and the
// database, to plant the value held before a load. Text that is no number becomes 0, and for a
// flag any text other than exactly "true" becomes false.
void fijaValor(const QString &clave, const QString &texto)
{
    const terminal::ParamDef &d = definicion(clave);
    void *m = d.member(terminal::Param);
    switch (d.kind) {
    case terminal::ParamKind::Text:
        *static_cast<QString *>(m) = texto;
        break;
    case terminal::ParamKind::Byte:
    case terminal::ParamKind::Int16:
    case terminal::ParamKind::Int32:
        *static_cast<int *>(m) = texto.toInt();
        break;
    case terminal::ParamKind::Real:
        *static_cast<double *>(m) = texto.toDouble();
        break;
    case terminal::ParamKind::Flag:
        *static_cast<bool *>(m) = texto == QLatin1String("true");
        break;
    }
}

// Covers the conversions without a database. An empty result means the text cannot be read as that
// type, which is different from reading it as zero or false.
TEST(ConversionesTest, NumbersAndFlags)
{
    // Each text is read both ways, since one can succeed where the other fails: "300" does not fit
    // 0 to 255 yet is a true flag, and "Verdadero" is a flag but no number. Halves go to the even
    // neighbour, so "2,5" gives 2 and "3,5" gives 4, and comma and point both serve as the decimal
    // mark, but not together as in "1.000,5".
    struct Caso
    {
        const char *texto;
        std::optional<int> byte;
        std::optional<bool> flag;
    } casos[] = {
        { "2", 2, true },
        { " 7 ", 7, true },
        { "0", 0, false },
        { "2,5", 2, true },
        { "3,5", 4, true },
        { "2.5", 2, true },
        { "300", std::nullopt, true },
        { "-1", std::nullopt, true },
        { "abc", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "1.000,5", std::nullopt, std::nullopt },
        { "Verdadero", std::nullopt, true },
        { "false", std::nullopt, false },
    };
    for (const Caso &c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(terminal::convierteEntero(t, 0, 255), c.byte) << c.texto;
        EXPECT_EQ(terminal::convierteFlag(t), c.flag) << c.texto;
    }
    EXPECT_EQ(terminal::convierteReal(QStringLiteral("4,25")), 4.25);
    // The same conversion with the limits of a 16-bit integer: 40000 is above 32767, so it is
    // refused and not wrapped to a negative number.
    EXPECT_EQ(terminal::convierteEntero(QStringLiteral("40000"), -32768, 32767), std::nullopt);
}

// Fixture for the tests that need the table. Its helpers go to Parametros_KUZ with plain SQL, so
// they show what is really stored, whatever the functions under test make of it.
class Parametros : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Set again for each test, because other tests here change this global to terminals of
        // their own.
        terminal::cIDKuz = QStringLiteral("1");
    }
    void fila(const QString &terminal, const QString &parametro, QVariant valor)
    {
        // An empty text is stored empty, not as Null.
        if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty())
            valor = QStringLiteral("");
        // A failed ASSERT here leaves only this helper, not the test that called it. An invalid
        // QVariant passes the check above untouched and is stored as Null.
        auto r = db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                          "VALUES (?, ?, ?)"),
            { terminal, parametro, valor });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Rows that no key of the catalogue uses, so that a terminal has more than six.
    void relleno(const QString &terminal, int n)
    {
        for (int i = 0; i < n; ++i)
            fila(terminal, QStringLiteral("zRelleno%1").arg(i), QStringLiteral("x"));
    }
    // Without a key it counts all the rows of the terminal; with one, only the rows of that key.
    int cuenta(const QString &terminal, const QString &parametro = {})
    {
        auto r = parametro.isEmpty()
            ? db().scalar(
                QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = ?"), { terminal })
            : db().scalar(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = ? "
                                         "AND Parametro = ?"),
                { terminal, parametro });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // On a failed query -1 is returned, a number no real count can equal, so the caller's
        // comparison fails too.
        return r.ok() ? r->toInt() : -1;
    }
    // The value as it lies in the table, without the trimming and unsealing of LeeParametro; with
    // several rows of a key, the one with the lowest ID.
    QVariant almacenado(const QString &terminal, const QString &parametro)
    {
        auto r = db().scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = ? "
                                            "AND Parametro = ? ORDER BY ID LIMIT 1"),
            { terminal, parametro });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value() : QVariant();
    }
};

// Each kind and rule of the loader. `guardado` unset: the terminal has no row of the key;
// `previo`: the value held before the load.
TEST_P(Parametros, LoaderConvertsEachKindAndAppliesItsRule)
{
    // An unset `guardado` and a null QString are different cases: the first inserts no row, the
    // second inserts an empty text. For cImpuesto they give "0" and the default tax label
    // respectively.
    struct Caso
    {
        const char *clave;
        std::optional<QString> guardado;
        const char *esperado;
        const char *previo = nullptr;
    };
    // Sealed at run time, since the loader opens the text with the key in force during the test.
    const QString sellado = Crypto::sealSecret(QStringLiteral("s3cr3t"));
    // What happens to unreadable text depends on the key: nCodDpto keeps the 7 it held when the
    // row says "x", while lPedirUserArranque drops its 5 to 0. Empty text varies as well: nCodDpto
    // goes to 0, but lVisualizaSoloOrdenGrid keeps its 9. The size keys turn zero, empty or
    // missing into their own default, such as 7 for lTamañoFuente.
    const Caso casos[] = {
        { "cImpuesto", QString(), "I.V.A./T.A.X" },
        { "cImpuesto", std::nullopt, "0" },
        { "lAyudaVisible", QString(), "0" },
        { "lAyudaVisible", QStringLiteral(" 1 "), "1" },
        { "cRutaBCF", QString(), "" },
        { "lTamañoFuente", QStringLiteral("0"), "7" },
        { "lTamañoFuente", std::nullopt, "7" },
        { "lTamañoFuente", QStringLiteral("9"), "9" },
        { "lTamañoLetraLaser", QString(), "11" },
        { "lTiempoRefrescoMesa", QString(), "4000" },
        { "lTamañoLineaLaser", QStringLiteral("0"), "5" },
        { "lTamañoLineaLaser", QStringLiteral("4,5"), "4.5" },
        { "lTamañoLineaLaser", std::nullopt, "5" },
        { "lTamañoLineaLaser", QString(), "5" },
        { "nCodDpto", QString(), "0", "7" },
        { "nCodDpto", QStringLiteral("3"), "3" },
        { "nCodDpto", QStringLiteral("x"), "7", "7" },
        { "nCabecera", QString(), "0", "4" },
        { "lVisualizaSoloOrdenGrid", QStringLiteral("abc"), "9", "9" },
        { "lVisualizaSoloOrdenGrid", QStringLiteral("300"), "9", "9" },
        { "lVisualizaSoloOrdenGrid", QString(), "9", "9" },
        { "lVisualizaSoloOrdenGrid", QStringLiteral("2"), "2" },
        { "lTimeOutTBAI", QStringLiteral("-20"), "-20" },
        { "lPedirUserArranque", QStringLiteral("x"), "0", "5" },
        { "lPedirUserArranque", QStringLiteral("1"), "1" },
        { "PreFactura", QString(), "0" },
        { "PreFactura", QStringLiteral("01"), "1" },
        { "PreFactura", QStringLiteral("x"), "5", "5" },
        { "lPlanoMesasActivo", QStringLiteral("1"), "true" },
        { "lPlanoMesasActivo", QStringLiteral("2x"), "true", "true" },
        { "lPlanoMesasActivo", QStringLiteral("0"), "false", "true" },
        { "lURLServidorPMSBlanco", QStringLiteral("0"),
            "127.0.0.1/radserver/emsserver/emsserver.dll/cloud/chain/" },
        { "lURLServidorPMS", std::nullopt, "http://pms.hotel.lan:9797/public/api/v1/chain" },
        { "lURLServidorPMS", QStringLiteral("http://otro/"), "http://otro/" },
        { "DataSourcePMSBlanco", QString(), "" },
        { "lURL_RGSystem", QStringLiteral("0"), "https://www.rgsystem.com/" },
        { "lURL_RGSystem", QString(), "https://www.rgsystem.com/" },
        { "lURLdescargaTeamviewer", std::nullopt, "https://www.teamviewer.com/es/descarga/linux/" },
        { "lURLdescargaTeamviewer", QStringLiteral("https://soporte.lan/qs"),
            "https://soporte.lan/qs" },
        { "lPassword", sellado, "s3cr3t" },
        { "lPassword", QStringLiteral("en-claro"), "", "" },
        { "lPassword", QStringLiteral("0"), "0" },
        { "lpasswordAuth", QStringLiteral("enc1:roto"), "anterior", "anterior" },
    };
    // The host given here appears in the expected lURLServidorPMS when that key has no row, so the
    // file must be written before any load.
    test::writeIni("[Instalacion]\r\nServidorPMS=pms.hotel.lan\r\n");
    // A key appears once per round; each round loads a terminal of its own.
    std::map<QString, int> ronda;
    std::vector<std::vector<const Caso *>> rondas;
    for (const Caso &c : casos) {
        // The counter gives the number of earlier cases with the same key. The three cases of
        // lTamañoFuente ("0", no row, "9") thus go to rounds 0, 1 and 2, since one terminal can
        // hold only one of them and Param has one member for the key.
        const int r = ronda[QString::fromUtf8(c.clave)]++;
        // A new round is at most one past the last, as each key's counter grows by one at a time.
        if (int(rondas.size()) <= r)
            rondas.resize(r + 1);
        rondas[r].push_back(&c);
    }
    for (size_t r = 0; r < rondas.size(); ++r) {
        const QString terminal = QStringLiteral("R%1").arg(r);
        terminal::cIDKuz = terminal;
        // Seven rows lift the terminal above the limit of six, so the load takes nothing from the
        // file as a first start would.
        relleno(terminal, 7);
        // Starts each round from the defaults, so a value loaded in an earlier round cannot pass
        // for one that was kept.
        terminal::Param = terminal::TerminalParams();
        for (const Caso *c : rondas[r]) {
            if (c->guardado)
                fila(terminal, QString::fromUtf8(c->clave), *c->guardado);
            if (c->previo)
                fijaValor(QString::fromUtf8(c->clave), QString::fromUtf8(c->previo));
        }
        // One load serves the whole round; the previous values must already be in Param by now,
        // because some rules fall back on them.
        terminal::CargaParametros(terminal);
        for (const Caso *c : rondas[r])
            EXPECT_EQ(valor(QString::fromUtf8(c->clave)), QString::fromUtf8(c->esperado))
                << c->clave << " guardado "
                << (c->guardado ? c->guardado->toStdString() : std::string("(sin fila)"));
    }
}

// The loader keeps PreFactura twice, as a number and as the text stored, so "01" does not lose its
// leading zero. It also brings the main form into being to switch its tariff timer, without
// showing it.
TEST_P(Parametros, PreFacturaKeepsItsRawTextAndTheTariffTimerFollowsItsFlag)
{
    relleno(QStringLiteral("1"), 7);
    fila(QStringLiteral("1"), QStringLiteral("PreFactura"), QStringLiteral("01"));
    fila(QStringLiteral("1"), QStringLiteral("lActivaTarifasTurno"), QStringLiteral("1"));
    terminal::CargaParametros(QStringLiteral("1"));
    EXPECT_EQ(terminal::Param.PreFacturaTexto, QStringLiteral("01"));
    EXPECT_TRUE(terminal::Param.lActivaTarifasTurno);
    // Checked first and fatally, so that the lines below do not ask for a form that the load has
    // not made.
    ASSERT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_TRUE(Forms::get<sales::fKUZ>()->TimerTarifas->enabled());
    EXPECT_FALSE(Forms::get<sales::fKUZ>()->isVisible());

    for (const char *texto : { "0", "2x", "" }) {
        ASSERT_TRUE(terminal::GrabaParametro(
            QStringLiteral("lActivaTarifasTurno"), QStringLiteral("1"), QString::fromLatin1(texto))
                        .ok());
        // Cleared by hand because unreadable text such as "2x" may leave a flag as it was; the
        // true of the first load would otherwise still be there.
        terminal::Param.lActivaTarifasTurno = false;
        terminal::CargaParametros(QStringLiteral("1"));
        EXPECT_FALSE(terminal::Param.lActivaTarifasTurno) << texto;
        EXPECT_FALSE(Forms::get<sales::fKUZ>()->TimerTarifas->enabled()) << texto;
    }
}

// A key without a row gets one holding "0", and the new rows follow the order of the catalogue.
TEST_P(Parametros, MissingKeysAreCreatedWithZeroInLoadOrder)
{
    relleno(QStringLiteral("1"), 7);
    fila(QStringLiteral("1"), QStringLiteral("nCodDpto"), QStringLiteral("2"));
    terminal::CargaParametros(QStringLiteral("1"));
    auto rows = db().query(QStringLiteral("SELECT Parametro, Valor FROM Parametros_KUZ "
                                          "WHERE IDKuz = ? ORDER BY ID"),
        { QStringLiteral("1") });
    ASSERT_TRUE(rows.ok());
    QStringList creadas;
    // The first eight rows are the test's own, seven fillers and nCodDpto, so the rows made by the
    // load begin at index 8.
    for (int i = 8; i < rows->size(); ++i) {
        EXPECT_EQ(rows->value(i, QStringLiteral("Valor")).toString(), QStringLiteral("0"));
        creadas << rows->value(i, QStringLiteral("Parametro")).toString();
    }
    QStringList esperadas;
    for (const terminal::ParamDef &d : terminal::terminalParamCatalogue()) {
        const QString k = QString::fromUtf8(d.key);
        // nCodDpto already had its row, and lCogePreciosEscandallo is never stored: it is worked
        // out from the department.
        if (k != QLatin1String("nCodDpto") && k != QLatin1String("lCogePreciosEscandallo"))
            esperadas << k;
    }
    EXPECT_EQ(creadas, esperadas);
    EXPECT_EQ(terminal::Param.nCodDpto, 2);
    // A second load finds every key and creates nothing.
    const int antes = cuenta(QStringLiteral("1"));
    terminal::CargaParametros(QStringLiteral("1"));
    EXPECT_EQ(cuenta(QStringLiteral("1")), antes);
}

// The missing keys are made in one go: a refused insert leaves none of them and costs one
// notice in Spanish, whatever the number of keys; the driver's text stays in the log.
TEST_P(Parametros, MissingKeysAreCreatedAllOrNoneWithOneNoticeOnFailure)
{
    relleno(QStringLiteral("1"), 7);
    struct Caso
    {
        // The first condition refuses a single key part of the way through, so inserts made before
        // it must be undone as well; the second refuses from the very first one.
        const char *nombre;
        const char *condicion;
    } casos[] = {
        { "una clave rechazada a mitad", "NEW.Parametro = 'lLaser'" },
        { "todas rechazadas", "1 = 1" },
    };
    for (const Caso &c : casos) {
        // Lifts the refusal left by the previous case before the new one is set.
        dejaDeRehusar();
        rehusa("INSERT", QStringLiteral("Parametros_KUZ"), QString::fromLatin1(c.condicion),
            QStringLiteral("clave rechazada"));
        QStringList avisos;
        // Answers each dialog in place of a user, as a modal box would otherwise block the test. A
        // dialog that is not a notice is recorded by its object name, so it would show up in the
        // count and the text checks.
        Modal::script([&](QDialog &d) {
            auto *aviso = qobject_cast<dialogs::frmAviso *>(&d);
            avisos << (aviso ? aviso->cMsg->caption() : d.objectName());
            d.accept();
        });
        // A value other than zero, so that the 0 checked below can only come from the load.
        terminal::Param.nCodDpto = 5;
        terminal::CargaParametros(QStringLiteral("1"));
        // Removed before `avisos` goes out of scope, since the script holds a reference to it.
        Modal::script({});
        // Only the seven filler rows remain, which also leaves the next case the same starting
        // point.
        EXPECT_EQ(cuenta(QStringLiteral("1")), 7) << c.nombre;
        ASSERT_EQ(avisos.size(), 1) << c.nombre;
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("No se pudieron crear los parámetros")))
            << avisos[0].toStdString();
        EXPECT_FALSE(avisos[0].contains(QStringLiteral("rechazada"))) << c.nombre;
        EXPECT_EQ(terminal::Param.nCodDpto, 0) << c.nombre; // read as "0", as a missing key is
        EXPECT_FALSE(db().inTransaction());
    }
    // Once writes are taken again, the next load makes every key.
    dejaDeRehusar();
    terminal::CargaParametros(QStringLiteral("1"));
    // Seven fillers plus the whole catalogue less one, the derived lCogePreciosEscandallo that
    // gets no row.
    EXPECT_EQ(cuenta(QStringLiteral("1")), 7 + int(terminal::terminalParamCatalogue().size()) - 1);
}

// Six rows or fewer: the file's key lines are imported, once; a key the terminal has keeps its row
// (one row per terminal and key).
TEST_P(Parametros, TerminalWithSixRowsOrFewerIsSeededFromTheFile)
{
    struct Caso
    {
        // The cases sit on both sides of the limit: 0 and 6 rows import the file, 7 do not. In
        // each of them lLaser ends with one row, whether imported, kept, or already there.
        int filasPrevias;
        int lLaserEsperadas;
    } casos[] = { { 0, 1 }, { 6, 1 }, { 7, 1 } };
    QByteArray ini = "[Orbanza]\r\nIDKuz=T\r\nlLaser=1\r\nlPassword=recurso\r\n";
    // Makes lSemilla0 to lSemilla16; the last one is checked below to show that the import reaches
    // the end of the file. No key of the catalogue has these names, so only an import can create
    // them.
    for (int i = 0; i < 17; ++i)
        ini += "lSemilla" + QByteArray::number(i) + "=s\r\n";
    test::writeIni(ini);
    for (const Caso &c : casos) {
        const QString terminal = QStringLiteral("T%1").arg(c.filasPrevias);
        terminal::cIDKuz = terminal;
        terminal::Param = terminal::TerminalParams();
        if (c.filasPrevias > 0) {
            fila(terminal, QStringLiteral("lLaser"), QStringLiteral("0"));
            // One less than the case asks for, because the lLaser row counts too: 6 is one lLaser
            // and five fillers.
            relleno(terminal, c.filasPrevias - 1);
        }
        terminal::CargaParametros(terminal);
        EXPECT_EQ(cuenta(terminal, QStringLiteral("lLaser")), c.lLaserEsperadas) << c.filasPrevias;
        EXPECT_EQ(cuenta(terminal, QStringLiteral("lSemilla16")), c.filasPrevias <= 6 ? 1 : 0);
        EXPECT_EQ(cuenta(terminal, QStringLiteral("cImpuesto")), 1);
        // Without the import the key is missing and is created with "0", which is then what the
        // load reads.
        EXPECT_EQ(terminal::Param.lPassword,
            c.filasPrevias <= 6 ? QStringLiteral("recurso") : QStringLiteral("0"));
    }
    // Param still holds the last terminal loaded, the one with seven rows: its created zeros read
    // as "0" for cImpuesto but as the default 7 for lTamañoFuente.
    EXPECT_EQ(terminal::Param.cImpuesto, QStringLiteral("0"));
    EXPECT_EQ(terminal::Param.lTamañoFuente, QStringLiteral("7"));
}

// A new terminal of a site (its file's rows only) starts with the parameters of the site's
// lowest-numbered terminal, its own file's values first, but for the devices of that terminal's
// machine; it takes them once, at its first start.
TEST_P(Parametros, ANewTerminalStartsWithTheSitesParameters)
{
    // The lowest is chosen by number: 2 comes before 10, though as text "10" would sort first, and
    // "T" is no number. Each has a different nCodDpto, so the value loaded tells which one was
    // copied.
    const struct
    {
        const char *terminal;
        const char *dpto;
    } modelos[] = { { "10", "7" }, { "2", "1" }, { "T", "8" } };
    for (const auto &m : modelos) {
        const QString t = QLatin1String(m.terminal);
        fila(t, QStringLiteral("nCodDpto"), QLatin1String(m.dpto));
        fila(t, QStringLiteral("lBloqueoMesasAbiertas"), QStringLiteral("1"));
        fila(t, QStringLiteral("lRutaFicheroPie"), QStringLiteral("pie.txt"));
        fila(t, QStringLiteral("lTamañoFuente"), QStringLiteral("7"));
        fila(t, QStringLiteral("lAjustarPantalla"), QStringLiteral("1"));
        fila(t, QStringLiteral("lIpCajonCashlogy"), QStringLiteral("10.0.0.5"));
        fila(t, QStringLiteral("lActivaCajonCashlogy"), QStringLiteral("1"));
        fila(t, QStringLiteral("lVisor"), QStringLiteral("1"));
        fila(t, QStringLiteral("lPuertoServer"), QStringLiteral("9100"));
    }
    // lTamañoFuente is 9 here and 7 in the other terminals, to show that the file wins over the
    // copied value.
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\nIDKuz=3\r\nlTamañoFuente=9\r\n");
    terminal::cIDKuz = QStringLiteral("3");
    terminal::CargaParametros(terminal::cIDKuz);
    EXPECT_EQ(terminal::Param.nCodDpto, 1);
    EXPECT_EQ(terminal::Param.lBloqueoMesasAbiertas, 1);
    EXPECT_EQ(terminal::Param.lRutaFicheroPie, QStringLiteral("pie.txt"));
    EXPECT_EQ(terminal::Param.lAjustarPantalla, QStringLiteral("1"));
    EXPECT_EQ(terminal::Param.lTamañoFuente, QStringLiteral("9"));
    // The cash drawer, the customer display and the server port belong to the other machine: they
    // are not copied, and end as the zero of a missing key.
    EXPECT_EQ(terminal::Param.lIpCajonCashlogy, QStringLiteral("0"));
    EXPECT_EQ(terminal::Param.lActivaCajonCashlogy, 0);
    EXPECT_EQ(terminal::Param.lVisor, QStringLiteral("0"));
    EXPECT_EQ(terminal::Param.lPuertoServer, QStringLiteral("0"));
    // The value from the file and the copied one must not both leave a row.
    EXPECT_EQ(cuenta(QStringLiteral("3"), QStringLiteral("lTamañoFuente")), 1);
    // The terminal copied from keeps exactly the nine rows inserted above; the copy only reads it.
    EXPECT_EQ(cuenta(QStringLiteral("2")), 9);
    EXPECT_FALSE(db().inTransaction());

    // Its own rows from then on: a later change of the terminal it copied stays there.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Parametros_KUZ SET Valor = '5' WHERE IDKuz = '2' "
                                         "AND Parametro = 'nCodDpto'"))
                    .ok());
    // By now terminal 3 has more than six rows, so this load copies nothing and the 5 just written
    // to terminal 2 does not reach it.
    terminal::CargaParametros(terminal::cIDKuz);
    EXPECT_EQ(terminal::Param.nCodDpto, 1);
}

// No ini is written and the terminal has no rows, so every stored key is made with zero, and
// lTamañoLineaLaser reads its zero as the default 5.
TEST_P(Parametros, WithoutAFileTheLoadStillEndsAndCreatesEveryKey)
{
    terminal::CargaParametros(QStringLiteral("1"));
    EXPECT_EQ(cuenta(QStringLiteral("1")), int(terminal::terminalParamCatalogue().size()) - 1);
    EXPECT_EQ(terminal::Param.lTamañoLineaLaser, 5.0);
}

// Reads single keys without a full load. Blanks around the key and around the value are ignored,
// and a key that is not there is created with "0".
TEST_P(Parametros, LeeParametroMatchesTrimmedKeysInAnyCaseAndCreatesMissingOnes)
{
    // The key differs in case and blanks from the next row's, so both can be stored. The lookup
    // returns this one, the first by ID, even though the second is spelled exactly as asked.
    fila(QStringLiteral("1"), QStringLiteral(" lRutaTraspasoNAVISION "), QStringLiteral(" d:\\x "));
    fila(QStringLiteral("1"), QStringLiteral("lRutaTraspasoNavision"), QStringLiteral("segunda"));
    fila(QStringLiteral("1"), QStringLiteral("lTamañoFuente"), QStringLiteral("9"));
    fila(QStringLiteral("1"), QStringLiteral("lNulo"), QVariant());
    EXPECT_EQ(terminal::LeeParametro(QStringLiteral("  lRutaTraspasoNavision"), QStringLiteral("1"))
                  .value(),
        QStringLiteral("d:\\x"));
    // The capital Ñ has to match the small one, so the comparison must fold more than the ASCII
    // letters.
    EXPECT_EQ(terminal::LeeParametro(QStringLiteral("LTAMAÑOFUENTE"), QStringLiteral("1")).value(),
        QStringLiteral("9"));
    // A row holding Null is an error for the reader, unlike a missing row, which gives "0".
    EXPECT_FALSE(terminal::LeeParametro(QStringLiteral("lNulo"), QStringLiteral("1")).ok());
    EXPECT_EQ(terminal::LeeParametro(QStringLiteral("lNuevo"), QStringLiteral("1")).value(),
        QStringLiteral("0"));
    EXPECT_EQ(
        almacenado(QStringLiteral("1"), QStringLiteral("lNuevo")).toString(), QStringLiteral("0"));
}

// The writer finds the key as the reader does, trimmed and in any case, so both settle on the same
// row. It never adds a row.
TEST_P(Parametros, GrabaParametroWritesTheFirstRowOnlyAndNothingWhenMissing)
{
    // One row per key and letter case: the reader takes both for one key.
    fila(QStringLiteral("1"), QStringLiteral("lActivadoConexionTicketBAI"), QStringLiteral("0"));
    fila(QStringLiteral("1"), QStringLiteral("LACTIVADOCONEXIONTICKETBAI"), QStringLiteral("0"));
    // Once trimmed, the key is spelled exactly like the second row, yet the first by ID must be
    // the one that changes.
    ASSERT_TRUE(terminal::GrabaParametro(
        QStringLiteral("LACTIVADOCONEXIONTICKETBAI "), QStringLiteral("1"), QStringLiteral("1"))
                    .ok());
    auto r
        = db().query(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = ? ORDER BY ID"),
            { QStringLiteral("1") });
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 2);
    EXPECT_EQ(r->value(0, QStringLiteral("Valor")).toString(), QStringLiteral("1"));
    EXPECT_EQ(r->value(1, QStringLiteral("Valor")).toString(), QStringLiteral("0"));

    // Writing a key that has no row reports success but stores nothing; a caller cannot tell from
    // the status that the value was dropped.
    ASSERT_TRUE(terminal::GrabaParametro(
        QStringLiteral("lNoEsta"), QStringLiteral("1"), QStringLiteral("1"))
                    .ok());
    EXPECT_EQ(cuenta(QStringLiteral("1")), 2);
}

// The writer seals the keys that hold secrets and the reader opens them, so callers handle plain
// text while the table does not.
TEST_P(Parametros, SecretsAreSealedAtRestAndOpenedInMemory)
{
    // The row must exist beforehand, because GrabaParametro would write nothing without it.
    fila(QStringLiteral("1"), QStringLiteral("lContraseñaSFTPTSPoonLab"), QStringLiteral("0"));
    ASSERT_TRUE(terminal::GrabaParametro(QStringLiteral("lContraseñaSFTPTSPoonLab"),
        QStringLiteral("1"), QStringLiteral("ftp-clave"))
                    .ok());
    const QString enTabla
        = almacenado(QStringLiteral("1"), QStringLiteral("lContraseñaSFTPTSPoonLab")).toString();
    // Looks at the raw column, as LeeParametro would return the opened text and hide what is
    // stored.
    EXPECT_TRUE(Crypto::isSealed(enTabla));
    EXPECT_FALSE(enTabla.contains(QStringLiteral("ftp-clave")));
    EXPECT_EQ(
        terminal::LeeParametro(QStringLiteral("lContraseñaSFTPTSPoonLab"), QStringLiteral("1"))
            .value(),
        QStringLiteral("ftp-clave"));

    // Under another installation key the value does not open: an error for the reader.
    Crypto::setKey(QByteArray(32, '\x11'));
    EXPECT_FALSE(
        terminal::LeeParametro(QStringLiteral("lContraseñaSFTPTSPoonLab"), QStringLiteral("1"))
            .ok());
}

// The flag has no row of its own: the load asks the installed link, passing the department it has
// just read, so nCodDpto must be loaded before the question is put.
TEST_P(Parametros, TheDerivedEscandalloFlagComesFromTheTerminalsDepartment)
{
    relleno(QStringLiteral("1"), 7);
    fila(QStringLiteral("1"), QStringLiteral("nCodDpto"), QStringLiteral("4"));
    int consultado = -1;
    terminal::enlacesTerminal().cogePreciosEscandallo = [&](int dpto) {
        consultado = dpto;
        return true;
    };
    terminal::CargaParametros(QStringLiteral("1"));
    // Installs the application's links again, so that the lambda above, which refers to the local
    // `consultado`, does not stay in use after the test.
    app::instalaEnlacesTerminal();
    EXPECT_EQ(consultado, 4);
    EXPECT_TRUE(terminal::Param.lCogePreciosEscandallo);
}

// A site that holds repeated rows of a key is brought to one row per terminal and key, keeping the
// row each terminal reads (the first by ID): what it reads does not change.
TEST_P(Parametros, RepeatedKeysFoldIntoTheRowTheTerminalReads)
{
    // With the unique index in place the repeated rows below could not be inserted.
    sql(QStringLiteral("DROP INDEX UX_Parametros_KUZ_Clave"));
    fila(QStringLiteral("1"), QStringLiteral("nCodDpto"), QStringLiteral("4"));
    fila(QStringLiteral("1"), QStringLiteral("nCodDpto"), QStringLiteral("5"));
    fila(QStringLiteral("1"), QStringLiteral("nCodDpto"), QStringLiteral("6"));
    fila(QStringLiteral("2"), QStringLiteral("nCodDpto"), QStringLiteral("7"));
    fila(QStringLiteral("2"), QStringLiteral("lLaser"), QStringLiteral("1"));
    fila(QStringLiteral("2"), QStringLiteral("lLaser"), QStringLiteral("0"));
    const auto lee = [](const char *clave, const char *terminal) {
        return terminal::LeeParametro(QString::fromLatin1(clave), QString::fromLatin1(terminal))
            .value();
    };
    // Confirms what the terminal reads before the script runs, so the same check afterwards proves
    // that nothing changed for it.
    ASSERT_EQ(lee("nCodDpto", "1"), QStringLiteral("4"));
    // Runs the schema script itself from the source tree, so the test follows any change made to
    // it.
    QFile f(test::sourceDir() + QStringLiteral("/db/schema/999_134_parametros_unicos.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const platform::Status st = db().runScript(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    // Six rows become three: terminal 1 keeps the 4 of its 4, 5 and 6, and terminal 2 keeps one
    // row for each of its two keys, as the folding is by terminal and key together.
    EXPECT_EQ(filas({ "SELECT IDKuz, Parametro, Valor FROM Parametros_KUZ ORDER BY ID" }),
        QStringList({ "1|nCodDpto|4", "2|nCodDpto|7", "2|lLaser|1" }));
    EXPECT_EQ(lee("nCodDpto", "1"), QStringLiteral("4"));
    EXPECT_EQ(lee("lLaser", "2"), QStringLiteral("1"));
    // From now on the database keeps a second row of a key out.
    auto r = db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                      "VALUES ('1', 'nCodDpto', '9')"));
    EXPECT_FALSE(r.ok());
    // Makes sure the insert failed for the repeated key and not for some other error.
    EXPECT_TRUE(db().lastError().isUniqueViolation());
}

// The TEST_P cases above are only patterns until they are instantiated; without this line none of
// them would run.
KUZ_INSTANTIATE_DB_TEST(Parametros);

} // namespace
} // namespace kuz
