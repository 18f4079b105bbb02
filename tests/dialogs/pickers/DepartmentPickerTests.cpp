#include "PickerSupport.h"

#include "dialogs/frmDptos.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "support/EstadoVentasPrueba.h"
#include "terminal/TerminalParams.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::dialogs::frmDptos;
using kuz::test::pickers::Guion;
using kuz::test::pickers::PickerCaller;

namespace {

// ---------------------------------------------------------------------------------------------
// Parsing the accessible departments

struct CasoAcceso
{
    const char *valor;
    std::vector<qint16> esperado; // empty: no restriction; else the leading slots
};

// The parser returns either an empty vector, meaning no restriction, or exactly 21 slots padded
// with 0. The two must not be confused: "0" gives the empty vector, while "5" gives 21 zeros,
// which lets the user into no department.
TEST(AccessibleDepartments, ParsesCodesFollowedByCommasUpToTwentyOne)
{
    const CasoAcceso casos[] = {
        { "0", {} },
        { "1,3,", { 1, 3 } },
        { "1,3", { 1 } }, // text after the last comma is not a code
        { " 7 , 9,", { 7, 9 } },
        { "5", { 0 } }, // no comma: no code at all
        { "x,5,", { 0, 5 } }, // an unreadable code counts as 0, which ends the list for users
        { "40000,2,", { 0, 2 } },
        { "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,",
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 } },
    };
    for (const CasoAcceso &c : casos) {
        SCOPED_TRACE(c.valor);
        const auto codes = dialogs::ParseAccesoDptos(QString::fromUtf8(c.valor));
        // An unrestricted result has no slots, so the size check below would fail for it.
        if (c.esperado.empty()) {
            EXPECT_TRUE(codes.empty());
            continue;
        }
        // The loop expects 0 past the listed codes. For "1,3" slot 0 holds 1 and slots 1 to 20
        // hold 0; for the 25-code text slot 20 holds 21 and the last four codes are gone.
        ASSERT_EQ(codes.size(), 21u);
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(codes[i], i < c.esperado.size() ? c.esperado[i] : 0) << "slot " << i;
    }
    // DptosAccesibles takes its text from the global parameter instead of an argument; 6 is the
    // second code, so it sits in slot 1.
    Param.lAccesoDptos = QStringLiteral("4,6,");
    EXPECT_EQ(dialogs::DptosAccesibles()[1], 6);
}

// ---------------------------------------------------------------------------------------------
// The picker over a small site: 1 Restaurante (two open tables), 2 Cafetería (none),
// 3 Bar (all-inclusive, one table, currency with blanks), 4 Terraza (no currency).

class DepartmentPicker : public test::DbTest
{
protected:
    // The base SetUp runs first because the table creation and the inserts below need its
    // database.
    void SetUp() override
    {
        DbTest::SetUp();
        test::pickers::creaTablas(db(), [this](const QString &s) { sql(s); });
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, AllInc) VALUES "
            "(1, 'Restaurante', 'EUR', 0), (2, 'Cafetería', 'GBP', 0), (3, 'Bar', ' USD ', 1), "
            "(4, 'Terraza', NULL, 0);\n"
            "INSERT INTO TiraAbierta (Departamento, Mesa) VALUES (1, '5'), (1, '5'), (1, '7'), "
            "(3, '2');"));
        // These are globals that other tests change, so each test starts again with no access
        // restriction and with the department password check off.
        Param.lAccesoDptos = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        // The password test stores its Parametros_KUZ row under this same terminal id.
        cIDKuz = QStringLiteral("T1");
    }

    // Hands back the picker held by Forms, the one abre runs, so a test can still ask about its
    // rows or visibility after it has closed.
    frmDptos *picker() { return Forms::get<frmDptos>(); }

    // Opens the picker for `caller` and `target`; `accion` runs on it while it is open.
    void abre(QWidget *caller, QWidget *target, std::function<void(frmDptos &)> accion)
    {
        // The script passes on only dialogs that are not a notice, a message box or the keypad, so
        // the cast relies on the picker being the one other dialog opened. The action is captured
        // by copy because it runs later, inside the modal run.
        m_guion.accion = [accion](QDialog &d) { accion(static_cast<frmDptos &>(d)); };
        m_guion.instala();
        frmDptos *p = picker();
        // The caller and target must be set before the run: the starting row, the fields written
        // and the fields emptied on Cancel all depend on them.
        p->frm = caller;
        p->oControl = target;
        Modal::run(*p);
    }

    // Translates a department code into a grid row, relying on the grid showing filas() in the
    // same order. With the fixture's data code 3 is row 2; a code that is not listed gives -1.
    static int filaDe(frmDptos &p, int codigo)
    {
        for (int i = 0; i < int(p.filas().size()); ++i)
            if (p.filas()[size_t(i)].IdDepartamento == codigo)
                return i;
        return -1;
    }
    // Chooses department `codigo` and presses OK.
    static std::function<void(frmDptos &)> elige(int codigo)
    {
        // The code is captured by value because the returned function runs after elige has
        // returned.
        return [codigo](frmDptos &p) {
            p.dxDBGrid1->moveTo(filaDe(p, codigo));
            p.bAceptar->press();
        };
    }

    // Notices and keypad openings pile up here over successive abre calls, so a test that checks
    // them once per pass clears or replaces it first. The installed script points at this member,
    // which must therefore outlive the run.
    Guion m_guion;
};

TEST_P(DepartmentPicker, ListsDepartmentsWithOpenTablesFilteredByAccessList)
{
    struct Caso
    {
        const char *acceso;
        std::vector<int> codigos;
    };
    const Caso casos[] = {
        { "0", { 1, 2, 3, 4 } }, { "1,3,", { 1, 3 } }, { "1,3", { 1 } },
        { "3,99,1,", { 1, 3 } }, // a code with no department adds no row
        { "2,0,3,", { 2 } }, // 0 ends the list
        { "7", {} }, // no code at all: nothing is accessible
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acceso);
        Param.lAccesoDptos = QString::fromUtf8(c.acceso);
        // The picker keeps the rows it has read, so it is unloaded after the access list changes
        // and the next picker() builds the list anew.
        Forms::unload<frmDptos>();
        std::vector<int> codigos;
        for (const auto &f : picker()->filas())
            codigos.push_back(f.IdDepartamento);
        // The comparison includes order: "3,99,1," still lists 1 before 3, so rows do not follow
        // the order of the access list.
        EXPECT_EQ(codigos, c.codigos);
    }

    Param.lAccesoDptos = QStringLiteral("0");
    Forms::unload<frmDptos>();
    const auto &filas = picker()->filas();
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0].Descripcion, QStringLiteral("Restaurante"));
    // Restaurante has three TiraAbierta lines, two on table 5 and one on table 7, which makes two
    // tables.
    EXPECT_EQ(filas[0].CuentaDeMesa, 2); // tables, not lines
    EXPECT_EQ(filas[1].CuentaDeMesa, 0);
    EXPECT_EQ(filas[2].CuentaDeMesa, 1);
    EXPECT_EQ(picker()->dxDBGrid1->item(1, 1)->text(), QStringLiteral("Cafetería"));
}

TEST_P(DepartmentPicker, AccessListKeepsItsFirstTwentyOneCodes)
{
    // Creates departments 10 to 34 and grants all 25. The first 21 codes run from 10 to 30, so 31
    // to 34 are missing from the list, as are the fixture's own 1 to 4, which were never granted.
    QString acceso;
    for (int i = 10; i < 35; ++i) {
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (%1, 'D%1');")
                .arg(i));
        acceso += QString::number(i) + QLatin1Char(',');
    }
    Param.lAccesoDptos = acceso;
    const auto &filas = picker()->filas();
    ASSERT_EQ(filas.size(), 21u);
    EXPECT_EQ(filas.front().IdDepartamento, 10);
    EXPECT_EQ(filas.back().IdDepartamento, 30);
}

// Every caller's header, by window name and the field it passed.
struct CasoEscritura
{
    const char *llamador;
    std::vector<PickerCaller::Field> campos;
    // The name of the field handed over as the target. One window can have several department
    // fields, and this tells the picker which of them to fill.
    const char *dado;
    std::map<QString, QString> esperado; // the fields written; every other field keeps "x"
};

// The target selects the fields but need not be written itself: frmProd given cDptoIni fills both
// cCodDptoIni and cDptoIni, and FrmAnalisis given CodDpto fills cCodDpto and cDpto while CodDpto
// keeps its "x". Some rows take the code alone, such as frmSubP, which leaves its cDpto untouched.
TEST_P(DepartmentPicker, WritesTheChosenDepartmentIntoTheCallersHeader)
{
    using F = PickerCaller::Field;
    const auto T = PickerCaller::Text;
    const CasoEscritura casos[] = {
        { "frmEntSal", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmCfgPa", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmPlanos", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "FrmAnalisis", { F { "cCodDpto" }, F { "cDpto" }, F { "CodDpto" } }, "CodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmCopP", { F { "cCodDpto" }, F { "cCodDpto2" }, F { "cDpto" } }, "cCodDpto2",
            { { "cCodDpto2", "2" } } },
        { "frmTicketBai", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmPagos", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDptoIni" }, F { "cDptoIni" } },
            "cCodDptoIni", { { "cCodDptoIni", "2" }, { "cDptoIni", "Cafetería" } } },
        { "frmPagos", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDptoIni" }, F { "cDptoIni" } },
            "cCodDpto", { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmPerso", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDptoIni" }, F { "cDptoIni" } },
            "cCodDptoIni", { { "cCodDptoIni", "2" }, { "cDptoIni", "Cafetería" } } },
        { "frmManD",
            { F { "cDptoAlmacen" }, F { "cDescDptoAlmacen" }, F { "cCodDptoIni" },
                F { "cDptoIni" } },
            "cDptoAlmacen", { { "cDptoAlmacen", "2" }, { "cDescDptoAlmacen", "Cafetería" } } },
        { "frmManD",
            { F { "cDptoAlmacen" }, F { "cDescDptoAlmacen" }, F { "cCodDptoIni" },
                F { "cDptoIni" } },
            "cCodDptoIni", { { "cCodDptoIni", "2" }, { "cDptoIni", "Cafetería" } } },
        { "frmProd", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDptoIni" }, F { "cDptoIni" } },
            "cDptoIni", { { "cCodDptoIni", "2" }, { "cDptoIni", "Cafetería" } } },
        { "frmfra", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmPara2", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDpto2" }, F { "cCodDpto1" } },
            "cCodDpto2", { { "cCodDpto2", "2" } } },
        { "frmPara2", { F { "cCodDpto" }, F { "cDpto" }, F { "cCodDpto2" }, F { "cCodDpto1" } },
            "cCodDpto", { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmCateg", { F { "cCodDpto" }, F { "cDpto" } }, "cDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "FrmPlan", { F { "cCodDpto", T }, F { "DesDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "DesDpto", "Cafetería" } } },
        { "FrmPlaV", { F { "cCodDpto", T }, F { "cDpto" } }, "cCodDpto", { { "cCodDpto", "2" } } },
        { "FrmEsta",
            { F { "cCodDpto", T }, F { "cDpto", T }, F { "cDptoIni", T }, F { "cDptoFinal", T } },
            "cDptoFinal", { { "cDptoFinal", "2" } } },
        { "FrmEsta",
            { F { "cCodDpto", T }, F { "cDpto", T }, F { "cDptoIni", T }, F { "cDptoFinal", T } },
            "cCodDpto", { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmFec", { F { "cCodDpto" }, F { "cCodDpto2" }, F { "cDpto" } }, "cCodDpto2",
            { { "cCodDpto2", "2" } } },
        { "frmVerifactu", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto",
            { { "cCodDpto", "2" }, { "cDpto", "Cafetería" } } },
        { "frmSubP", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto", { { "cCodDpto", "2" } } },
        // Letter case counts: this falls to the last row of the table.
        { "frmesta", { F { "cCodDpto" }, F { "cDpto" } }, "cCodDpto", { { "cCodDpto", "2" } } },
    };
    for (const CasoEscritura &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + c.dado);
        PickerCaller caller(QString::fromUtf8(c.llamador), c.campos);
        // Every field starts as "x" so that a field the picker emptied or filled by mistake
        // differs from one it left alone.
        for (const auto &[name, w] : caller.fields())
            caller.set(name, QStringLiteral("x"));
        int cambiosCodigo = 0;
        // The cast gives null when cCodDpto is a text box or the caller has no such field, as with
        // frmManD, and no changes are counted then. Connecting after the "x" values are set keeps
        // those writes out of the count.
        auto *etiquetaCodigo = qobject_cast<Label *>(caller.field(QStringLiteral("cCodDpto")));
        if (etiquetaCodigo)
            QObject::connect(etiquetaCodigo, &Label::changed, [&] { ++cambiosCodigo; });
        abre(&caller, caller.field(QString::fromUtf8(c.dado)), elige(2));
        for (const auto &[name, w] : caller.fields()) {
            auto it = c.esperado.find(name);
            EXPECT_EQ(caller.value(name), it == c.esperado.end() ? QStringLiteral("x") : it->second)
                << name.toStdString();
        }
        // Callers react to a change of code, so the picker must write it exactly once. For
        // frmPagos the count is 1 when cCodDpto is given and 0 when cCodDptoIni is given.
        EXPECT_EQ(
            cambiosCodigo, etiquetaCodigo && c.esperado.count(QStringLiteral("cCodDpto")) ? 1 : 0);
        EXPECT_FALSE(picker()->isVisible());
        EXPECT_TRUE(m_guion.avisos.isEmpty());
    }
}

TEST_P(DepartmentPicker, SalesScreenGetsCurrencyTariffButtonsAndTableLabel)
{
    struct Caso
    {
        int codigo;
        const char *moneda;
        bool allInc;
    };
    // Department 3 is all-inclusive and stores its currency with blanks, 4 stores none and gets
    // EUR, and 2 is an ordinary one. The all-inclusive case comes first, so the later cases also
    // show that its effects do not linger.
    const Caso casos[] = { { 3, " USD ", true }, { 4, "EUR", false }, { 2, "GBP", false } };
    auto *ventas = Forms::get<sales::fKUZ>();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        // Puts the tariff buttons back to shown and pressed, because the all-inclusive case hides
        // the second and releases it.
        for (int i = 0; i < 3; ++i) {
            ventas->bTarifa(i)->setVisible(true);
            ventas->bTarifa(i)->setValue(true);
        }
        // Any label but "1" would do: choosing a department resets the table to "1", and this
        // makes the reset visible.
        ventas->cMesa->setCaption(QStringLiteral("12"));
        QString monedaAlCambiar;
        // The handler notes the currency at the moment the code changes, which proves that the
        // currency was stored first. It refers to a local of this pass, so it is disconnected
        // before the next pass.
        auto con = QObject::connect(
            ventas->cCodDpto, &Label::changed, [&] { monedaAlCambiar = cMonedaDpto; });
        abre(ventas, ventas->cCodDpto, elige(c.codigo));
        QObject::disconnect(con);

        EXPECT_EQ(ventas->cCodDpto->caption(), QString::number(c.codigo));
        // Set before the code changes; the screen's department change then reads it trimmed.
        EXPECT_EQ(cMonedaDpto, QString::fromUtf8(c.moneda).trimmed());
        EXPECT_EQ(monedaAlCambiar, cMonedaDpto);
        EXPECT_EQ(ventas->cMesa->caption(), QStringLiteral("1"));
        // isVisibleTo asks whether the button would show if the sales screen did, so the screen
        // itself need not be open. An all-inclusive department hides bTarifa(1) and presses
        // bTarifa(2); the others leave the first pressed and release the second.
        EXPECT_EQ(ventas->bTarifa(1)->isVisibleTo(ventas), !c.allInc);
        EXPECT_EQ(ventas->bTarifa(1)->value(), c.allInc ? false : true);
        EXPECT_TRUE(ventas->bTarifa(2)->isVisibleTo(ventas));
        EXPECT_EQ(ventas->bTarifa(2)->value(), c.allInc);
    }
    EXPECT_EQ(ventas->cDpto->caption(), QStringLiteral("Cafetería"));
}

TEST_P(DepartmentPicker, RefusesADepartmentOutsideTheAccessListOnSalesScreenAndClosing)
{
    Param.lAccesoDptos = QStringLiteral("1,3,");
    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    for (const char *nombre : { "fKUZ", "frmX" }) {
        SCOPED_TRACE(nombre);
        PickerCaller cierre(QStringLiteral("frmX"), { { "cCodDpto" }, { "cDpto" } });
        auto *ventas = Forms::get<sales::fKUZ>();
        QWidget *caller = QLatin1String(nombre) == QLatin1String("fKUZ")
            ? static_cast<QWidget *>(ventas)
            : &cierre;
        // The old code is planted so that a refused choice can be seen to leave it in place.
        setControlValue(
            caller->findChild<QWidget *>(QStringLiteral("cCodDpto")), QStringLiteral("1"));
        cMonedaDpto = QStringLiteral("EUR");
        m_guion.avisos.clear();
        // The access list also narrows the picker's list, so the refused department is put
        // on the list by hand: the check at OK stands on its own.
        abre(caller, caller->findChild<QWidget *>(QStringLiteral("cCodDpto")), [](frmDptos &p) {
            // The list was read under "1,3,", so row 1 is department 3. Narrowing the access to
            // "1," while the picker is open makes that visible row forbidden by the time OK is
            // pressed.
            Param.lAccesoDptos = QStringLiteral("1,");
            p.dxDBGrid1->moveTo(1);
            p.bAceptar->press();
        });
        // Restored so that the next caller's picker lists department 3 again; otherwise there
        // would be no row 1 to refuse.
        Param.lAccesoDptos = QStringLiteral("1,3,");
        EXPECT_EQ(
            m_guion.avisos, QStringList { QStringLiteral("Acceso denegado a este Departamento") });
        EXPECT_EQ(controlValue(caller->findChild<QWidget *>(QStringLiteral("cCodDpto"))),
            QStringLiteral("1"));
        // Bar's currency is USD, so an unchanged EUR shows that the refusal came before the
        // currency was stored. The picker closes as well, unlike after a wrong password, which
        // keeps it open.
        EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));
        EXPECT_FALSE(picker()->isVisible());
    }
}

TEST_P(DepartmentPicker, ClosingAndListingWindowsTakeTheTrimmedCurrency)
{
    for (const char *nombre : { "frmFacts", "frmX", "frmCier" }) {
        SCOPED_TRACE(nombre);
        PickerCaller caller(QString::fromUtf8(nombre), { { "cCodDpto" }, { "cDpto" } });
        cMonedaDpto = QStringLiteral("?");
        abre(&caller, caller.field(QStringLiteral("cCodDpto")), elige(3));
        EXPECT_EQ(caller.value(QStringLiteral("cDpto")), QStringLiteral("Bar"));
        EXPECT_EQ(cMonedaDpto, QStringLiteral("USD"));
    }
    // A caller whose code handler moves its code to a department that does not exist.
    PickerCaller facts(QStringLiteral("frmFacts"), { { "cCodDpto" }, { "cDpto" } });
    // The currency is looked up from the code the caller holds after its own handlers have run.
    // The picker writes 1, the handler turns it into 77, no department matches, and the result is
    // PTA instead of Restaurante's EUR. A department that exists without a currency gives EUR on
    // the sales screen, so the two fallbacks differ.
    auto *codigo = static_cast<Label *>(facts.field(QStringLiteral("cCodDpto")));
    QObject::connect(
        codigo, &Label::changed, [codigo] { codigo->setCaption(QStringLiteral("77")); });
    abre(&facts, codigo, elige(1));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("PTA"));
}

struct CasoClave
{
    const char *nombre;
    const char *tavon;
    const char *propio; // the terminal's nCodDpto
    int pass; // 0 none, 1 hash of 4711, 2 "4711" in clear
    // What is typed on the keypad; unset means that the keypad, if it opens, is cancelled.
    std::optional<QString> tecleado;
    // Whether the keypad is expected to open at all.
    bool teclado;
    bool escrito;
};

TEST_P(DepartmentPicker, DepartmentPasswordGuardsLeavingTheTerminalsDepartment)
{
    // The choice is always row 1, department 2. The keypad opens only with Tavon on, a password
    // stored and a terminal that belongs to another department, so "propio" passes without one
    // because its own department is 2. In "en claro" the typed digits equal the stored text and
    // are still refused, since the stored value has to be a hash.
    const CasoClave casos[] = {
        { "sin Tavon", "0", "1", 1, std::nullopt, false, true },
        { "propio", "1", "2", 1, std::nullopt, false, true },
        { "sin clave", "1", "1", 0, std::nullopt, false, true },
        { "correcta", "1", "1", 1, QStringLiteral("4711"), true, true },
        { "errónea", "1", "1", 1, QStringLiteral("4712"), true, false },
        { "cancelada", "1", "1", 1, std::nullopt, true, false },
        { "en claro", "1", "1", 2, QStringLiteral("4711"), true, false },
    };
    // The row is inserted once, and each case below only updates its value.
    sql(QStringLiteral(
        "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('T1', 'nCodDpto', '1');"));
    for (const CasoClave &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTavon = QString::fromUtf8(c.tavon);
        db().exec(
            QStringLiteral("UPDATE Parametros_KUZ SET Valor = ? WHERE Parametro = 'nCodDpto'"),
            { QString::fromUtf8(c.propio) });
        const QString pass = c.pass == 1 ? Crypto::hashPassword(QStringLiteral("4711"))
            : c.pass == 2                ? QStringLiteral("4711")
                                         : QString();
        test::writeIni("[Orbanza]\r\ncPass=" + pass.toUtf8() + "\r\n");
        // A new Guion drops the previous case's notices and keypad count; abre installs its script
        // again.
        m_guion = Guion();
        m_guion.clave = c.tecleado;
        PickerCaller caller(QStringLiteral("frmCfgPa"), { { "cCodDpto" }, { "cDpto" } });
        bool abiertoTrasError = false;
        int filaTrasError = -1;
        abre(&caller, caller.field(QStringLiteral("cCodDpto")), [&](frmDptos &p) {
            p.dxDBGrid1->moveTo(1);
            p.bAceptar->press();
            // These are read while the picker is still in its modal run, as afterwards it is
            // closed in every case. A refused password leaves it open, so the script has to press
            // Cancel to end the run; an accepted one has already closed it.
            abiertoTrasError = p.isVisible();
            filaTrasError = p.dxDBGrid1->current();
            // The typed password must not stay in the box, whether it was accepted or refused.
            EXPECT_TRUE(p.cPass->text().isEmpty());
            if (p.isVisible())
                p.bCancelar->press();
        });
        EXPECT_EQ(m_guion.teclados, c.teclado ? 1 : 0);
        EXPECT_EQ(
            caller.value(QStringLiteral("cCodDpto")), c.escrito ? QStringLiteral("2") : QString());
        if (!c.escrito) {
            // A cancelled keypad gives the same notice as a wrong password. The picker stays open
            // on the chosen row, so the user can try again without looking for it.
            EXPECT_EQ(m_guion.avisos, QStringList { QStringLiteral("Password erróneo...") });
            EXPECT_TRUE(abiertoTrasError);
            EXPECT_EQ(filaTrasError, 1);
        }
    }
}

TEST_P(DepartmentPicker, StartsOnTheCallersDepartment)
{
    struct Caso
    {
        const char *llamador;
        const char *ventas; // the sales screen's department
        const char *dado; // caption of the field given
        const char *codigo2;
        int fila; // -1: no current row
    };
    // Code N is on row N-1. FrmPlaV and frmProd start on the sales screen's department, frmProd
    // even when its own field says 4. FrmEsta and frmCateg start at the top whatever either says,
    // and frmfra follows its own field. frmFec starts on the sales department when cCodDpto2 is
    // filled, and at the top when it is not.
    const Caso casos[] = {
        { "FrmPlaV", "3", "", "", 2 },
        { "frmProd", "2", "4", "", 1 },
        { "FrmEsta", "3", "3", "", 0 },
        { "frmCateg", "3", "3", "", 0 },
        { "frmfra", "3", "4", "", 3 },
        { "frmfra", "3", "", "", 0 },
        { "frmfra", "3", "9", "", -1 }, // not in the list: no row
        { "frmFec", "3", "", "", 0 },
        { "frmFec", "3", "", "1", 2 },
    };
    // Supplies the sales screen's department for these cases, so the real sales screen is not
    // needed.
    test::EstadoVentasPrueba estado;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + c.dado);
        estado.departamento = QString::fromUtf8(c.ventas);
        PickerCaller caller(
            QString::fromUtf8(c.llamador), { { "cCodDpto" }, { "cCodDpto2" }, { "cDpto" } });
        caller.set(QStringLiteral("cCodDpto"), QString::fromUtf8(c.dado));
        caller.set(QStringLiteral("cCodDpto2"), QString::fromUtf8(c.codigo2));
        // -9 is neither a row nor the -1 for no current row, so a script that never ran would fail
        // the comparison.
        int fila = -9;
        abre(&caller, caller.field(QStringLiteral("cCodDpto")), [&](frmDptos &p) {
            fila = p.dxDBGrid1->current();
            p.bCancelar->press();
        });
        EXPECT_EQ(fila, c.fila);
    }
    // OK without a current row closes and writes nothing.
    PickerCaller caller(QStringLiteral("frmfra"), { { "cCodDpto" }, { "cDpto" } });
    // Department 9 does not exist, so the picker opens without a current row.
    caller.set(QStringLiteral("cCodDpto"), QStringLiteral("9"));
    abre(&caller, caller.field(QStringLiteral("cCodDpto")),
        [](frmDptos &p) { p.bAceptar->press(); });
    EXPECT_EQ(caller.value(QStringLiteral("cCodDpto")), QStringLiteral("9"));
    EXPECT_EQ(caller.value(QStringLiteral("cDpto")), QString());
    EXPECT_FALSE(picker()->isVisible());
}

TEST_P(DepartmentPicker, RowButtonsStopAtTheEndsAndDoNothingOnAnEmptyList)
{
    PickerCaller caller(QStringLiteral("frmCfgPa"), { { "cCodDpto" }, { "cDpto" } });
    abre(&caller, caller.field(QStringLiteral("cCodDpto")), [](frmDptos &p) {
        EXPECT_TRUE(p.bArribaM->isEnabled());
        EXPECT_EQ(p.dxDBGrid1->current(), 0);
        p.bArribaM->press();
        EXPECT_EQ(p.dxDBGrid1->current(), 0);
        // Five presses on four rows: the fifth has nowhere to go, and the selection stays on row 3
        // instead of wrapping to the top.
        for (int i = 0; i < 5; ++i)
            p.bAbajoM->press();
        EXPECT_EQ(p.dxDBGrid1->current(), 3);
        p.bArribaM->press();
        EXPECT_EQ(p.dxDBGrid1->current(), 2);
        p.bAceptar->press();
    });
    EXPECT_EQ(caller.value(QStringLiteral("cDpto")), QStringLiteral("Bar"));

    sql(QStringLiteral("DELETE FROM TiraAbierta;\nDELETE FROM Departamentos;"));
    // The OK above wrote a code here, so the field is marked again to show that OK on an empty
    // list writes nothing.
    caller.set(QStringLiteral("cCodDpto"), QStringLiteral("x"));
    abre(&caller, caller.field(QStringLiteral("cCodDpto")), [](frmDptos &p) {
        EXPECT_TRUE(p.filas().empty()); // the list is read again after the last OK
        EXPECT_FALSE(p.bArribaM->isEnabled());
        EXPECT_FALSE(p.bAbajoM->isEnabled());
        // The handlers are called directly because their buttons are disabled, and they too must
        // cope with a list without rows.
        p.arriba();
        p.abajo();
        EXPECT_EQ(p.dxDBGrid1->current(), -1);
        p.bAceptar->press();
    });
    EXPECT_EQ(caller.value(QStringLiteral("cCodDpto")), QStringLiteral("x"));
    EXPECT_FALSE(picker()->isVisible());
}

// Cancel depends on the caller. The sales screen loses its table label but keeps its department,
// frmProd loses cCodDpto and cDpto, and frmPagos keeps its code.
TEST_P(DepartmentPicker, CancelEmptiesOnlyWhatTheCallerExpects)
{
    auto *ventas = Forms::get<sales::fKUZ>();
    ventas->cMesa->setCaption(QStringLiteral("8"));
    ventas->cCodDpto->setCaption(QStringLiteral("1"));
    abre(ventas, ventas->cCodDpto, [](frmDptos &p) { p.bCancelar->press(); });
    EXPECT_EQ(ventas->cMesa->caption(), QString());
    EXPECT_EQ(ventas->cCodDpto->caption(), QStringLiteral("1"));

    // frmProd's main pair is emptied even when cDptoIni was the field given, while cDptoIni itself
    // keeps its "x".
    for (const char *dado : { "cCodDpto", "cDptoIni" }) {
        PickerCaller prod(QStringLiteral("frmProd"),
            { { "cCodDpto" }, { "cDpto" }, { "cCodDptoIni" }, { "cDptoIni" } });
        for (const auto &[name, w] : prod.fields())
            prod.set(name, QStringLiteral("x"));
        abre(&prod, prod.field(QString::fromUtf8(dado)), [](frmDptos &p) { p.bCancelar->press(); });
        EXPECT_EQ(prod.value(QStringLiteral("cCodDpto")), QString());
        EXPECT_EQ(prod.value(QStringLiteral("cDpto")), QString());
        EXPECT_EQ(prod.value(QStringLiteral("cDptoIni")), QStringLiteral("x"));
    }

    PickerCaller otro(QStringLiteral("frmPagos"), { { "cCodDpto" }, { "cDpto" } });
    otro.set(QStringLiteral("cCodDpto"), QStringLiteral("4"));
    abre(&otro, otro.field(QStringLiteral("cCodDpto")), [](frmDptos &p) { p.bCancelar->press(); });
    EXPECT_EQ(otro.value(QStringLiteral("cCodDpto")), QStringLiteral("4"));
}

TEST_P(DepartmentPicker, FloorPlanDesignerInNewModeChecksForASavedPlan)
{
    // Only department 1 has a saved plan, so 2 is free for a new one.
    sql(QStringLiteral("INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa) VALUES (1, "
                       "'Salon', 1), (1, 'Salon', 2);"));
    cModoPlano = QStringLiteral("Nuevo");
    const char *herramientas[] = { "DMesas", "DArbol", "DLineas", "AMesaC", "Command1", "Command2",
        "Command6", "GrabaINI" };
    for (int codigo : { 2, 1 }) {
        SCOPED_TRACE(codigo);
        std::vector<PickerCaller::Field> campos
            = { { "cCodDpto", PickerCaller::Text }, { "DesDpto" }, { "Picture1" }, { "NewPlan" } };
        for (const char *h : herramientas)
            campos.push_back({ h });
        PickerCaller plan(QStringLiteral("FrmPlan"), campos);
        // Starts with just the new-plan button and the code box enabled. A free department must
        // turn the drawing controls on and the button off, while a taken one must leave this state
        // as it is.
        for (const auto &[name, w] : plan.fields())
            w->setEnabled(name == QLatin1String("NewPlan") || name == QLatin1String("cCodDpto"));
        m_guion.avisos.clear();
        abre(&plan, plan.field(QStringLiteral("cCodDpto")), elige(codigo));
        // The code is written in both cases; a saved plan blocks the drawing tools, not the choice
        // of department.
        EXPECT_EQ(plan.value(QStringLiteral("cCodDpto")), QString::number(codigo));
        const bool libre = codigo == 2;
        EXPECT_EQ(plan.field(QStringLiteral("Picture1"))->isEnabled(), libre);
        EXPECT_EQ(plan.field(QStringLiteral("NewPlan"))->isEnabled(), !libre);
        for (const char *h : herramientas)
            EXPECT_EQ(plan.field(QLatin1String(h))->isEnabled(), libre) << h;
        EXPECT_EQ(m_guion.avisos,
            libre ? QStringList()
                  : QStringList {
                      QStringLiteral("Ya se encuentra Creado el Diseño de este Departamento") });
    }
}

TEST_P(DepartmentPicker, IsATouchWindow)
{
    PickerCaller caller(QStringLiteral("frmCfgPa"), { { "cCodDpto" }, { "cDpto" } });
    abre(&caller, caller.field(QStringLiteral("cCodDpto")), [](frmDptos &p) {
        // The window must fit a 1024 by 768 screen, and its four buttons must measure at least 64
        // pixels each way to be pressed with a finger.
        EXPECT_LE(p.width(), 1024);
        EXPECT_LE(p.height(), 768);
        for (QWidget *b : { static_cast<QWidget *>(p.bAceptar), static_cast<QWidget *>(p.bCancelar),
                 static_cast<QWidget *>(p.bArribaM), static_cast<QWidget *>(p.bAbajoM) }) {
            EXPECT_GE(b->width(), 64);
            EXPECT_GE(b->height(), 64);
        }
        // A finger on a row makes it current, as the list buttons do.
        QTest::mousePress(p.dxDBGrid1->viewport(), Qt::LeftButton, {},
            p.dxDBGrid1->visualRect(p.dxDBGrid1->model()->index(2, 1)).center());
        EXPECT_EQ(p.dxDBGrid1->current(), 2);
        test::pickers::fotografia(p, QStringLiteral("frmDptos"));
        p.bCancelar->press();
    });
}

// The TEST_P cases above run only through this instantiation, which supplies their parameter; the
// plain TEST on the access list does not need it.
KUZ_INSTANTIATE_DB_TEST(DepartmentPicker);

} // namespace
