/*
 * Loads rows of Impresoras through CargaImpresora and checks what lands in the global Perfil and
 * in cImpresoraCargada. The switches in Param decide which row is looked for, and the fixture rows
 * differ in copies and texts, so the loaded values tell which row was taken. Perfil outlives a
 * load, so a test clears it with ReiniciaPerfilImpresora or fills it with marcaPerfil before a
 * call whose leftovers matter. A call ends in one of three ways: true with the profile loaded,
 * false after a warning dialog when no row matches, or an error result for a failed read or a bad
 * expression.
 */
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::printing;
using platform::Modal;

namespace {

// The length is explicit because printer codes hold NUL bytes: "\x1dVB\x00" with 4 keeps its last
// byte, which a plain C string would lose.
QString latin1(const char *b, int n)
{
    return QString::fromLatin1(b, n);
}

// Department 3 is the terrace; its till printer has a full profile, the default-printer rows
// say "Bar" in their second line.
class PerfilImpresoraTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Copies 2, 3 and 4 tell the Caja row, row 900 and row 901 apart. Only 900 has logos among
        // the two default-printer rows, and 'Vacia;LPT2' leaves its remaining columns Null to
        // bring out the defaults.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (3, 'Terraza');\n"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Apertura, Corte, Cabecera1, Cabecera2, Cabecera3, Negrilla_ON, TextoGracias, "
            "Logo, LogoPieTicket) VALUES (3, 'Caja;LPT1:', 2, 66, 'CHR(27) & CHR(64)', "
            "'Chr(27) + \"!\" + Chr(~)', 'CHR(27) & \"p\" & CHR(0) & CHR(25) & CHR(250)', "
            "'CHR(29) & \"V\" & CHR(66) & CHR(0)', '\"Hotel Sol\"', 'Calle Mar 1', "
            "'STRING(3,45) & SPACE(2) & \"x\"', 'chr$(27) + \"E\" + chr$(1)', 'Gracias', "
            "'27 112', '1 2 3');\n"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Cabecera2, Logo, "
            "LogoPieTicket) VALUES (900, 'Predeterminada', 3, 'Bar', '9 9', '8 8');\n"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Cabecera2) VALUES "
            "(901, 'Predeterminada', 4, 'Bar');\n"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora) VALUES (3, 'Vacia;LPT2');"));
    }

    // A profile a failed or missing load must leave alone.
    static void marcaPerfil()
    {
        // The reset comes first so that the fields not marked below are in a known state too. The
        // marks 7, 5, "previo" and "previa" occur in no fixture row, so finding them afterwards
        // proves that nothing was written.
        ReiniciaPerfilImpresora();
        Perfil.nImpCopias = 7;
        Perfil.nImpLineas = 5;
        Perfil.cImpCabecera1 = Perfil.cImpCabecera2 = QStringLiteral("previo");
        cImpresoraCargada = QStringLiteral("previa");
    }
};

// With lImpresoraPred "0" the row is found by department and printer string, and lTipoFormato
// changes nothing. With "1" the format picks the row: "0" takes 900 and wraps the department in
// dashes, "Bar" giving "Bar-Terraza-"; "1" takes 901 and just appends it, "BarTerraza".
TEST_P(PerfilImpresoraTest, RowChosenByTheSwitchesAndTheKeys)
{
    struct Caso
    {
        const char *pred, *tipo;
        int dpto;
        const char *impresora;
        bool quita900; // the default-printer row 900 is missing
        const char *aviso; // nullptr: loaded
        // The last three fields have initializers so that the cases expecting a warning can leave
        // them out.
        int copias {};
        const char *cabecera2 {};
        // Empty for a default-printer row: cImpresoraCargada keeps a printer string only when the
        // row was found by that string.
        const char *cargada {};
    } casos[] = {
        { "0", "0", 3, "Caja;LPT1:", false, nullptr, 2, "Calle Mar 1", "Caja;LPT1:" },
        { "0", "1", 3, "Caja;LPT1:", false, nullptr, 2, "Calle Mar 1", "Caja;LPT1:" },
        { "1", "0", 3, "Caja;LPT1:", false, nullptr, 3, "Bar-Terraza-", "" },
        // With the default printer the printer string plays no part in finding the row.
        { "1", "1", 3, "Otra;COM9", false, nullptr, 4, "BarTerraza", "" },
        { "1", "0", 3, "Otra;COM9", false, nullptr, 3, "Bar-Terraza-", "" },
        // Both keys compare as values: another printer, another department, another case.
        { "0", "0", 3, "Otra;COM9", false,
            "La Impresora Otra;COM9 del Departamento 3 no está definida..." },
        { "0", "0", 4, "Caja;LPT1:", false,
            "La Impresora Caja;LPT1: del Departamento 4 no está definida..." },
        { "0", "0", 3, "caja;lpt1:", false,
            "La Impresora caja;lpt1: del Departamento 3 no está definida..." },
        // A missing default-printer row names the printer string all the same.
        { "1", "0", 3, "Caja;LPT1:", true,
            "La Impresora Caja;LPT1: del Departamento 3 no está definida..." },
    };
    // The cases share one database and run in order. The deletion of row 900 lasts, so the case
    // asking for it has to stay behind those that load that row.
    for (const Caso &c : casos) {
        const std::string donde
            = std::string(c.pred) + c.tipo + " " + c.impresora + " " + std::to_string(c.dpto);
        if (c.quita900)
            sql(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = 900;"));
        Param.lImpresoraPred = QString::fromLatin1(c.pred);
        Param.lTipoFormato = QString::fromLatin1(c.tipo);
        marcaPerfil();
        int avisos = 0;
        if (c.aviso) {
            // The script captures this iteration's locals by reference, so it must be cleared
            // right after the call, before they go out of scope.
            Modal::script([&](QDialog &d) {
                ++avisos;
                auto &box = static_cast<dialogs::frmAviso &>(d);
                EXPECT_EQ(box.objectName(), QStringLiteral("frmAviso"));
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Error")) << donde;
                EXPECT_EQ(box.cMsg->caption(), QString::fromUtf8(c.aviso)) << donde;
                EXPECT_FALSE(box.Image1->isVisible() || box.Image2->isVisible()) << donde;
                box.bAceptar->press();
            });
        }

        const auto r = CargaImpresora(c.dpto, QString::fromUtf8(c.impresora));
        Modal::script({});
        // A row that is not found is no error: the result is ok and holds false, and the user has
        // already been told by the dialog.
        ASSERT_TRUE(r.ok()) << donde << ": " << r.error().toStdString();
        if (c.aviso) {
            EXPECT_FALSE(*r) << donde;
            // Counting the dialogs catches both a silent failure and a warning shown twice.
            EXPECT_EQ(avisos, 1) << donde;
            EXPECT_EQ(Perfil.nImpCopias, 7) << donde;
            EXPECT_EQ(Perfil.nImpLineas, 5) << donde;
            EXPECT_EQ(Perfil.cImpCabecera2, QStringLiteral("previo")) << donde;
            EXPECT_EQ(cImpresoraCargada, QStringLiteral("previa")) << donde;
        } else {
            EXPECT_TRUE(*r) << donde;
            // The copies identify the row: 2 for the Caja row, 3 for 900, 4 for 901.
            EXPECT_EQ(Perfil.nImpCopias, c.copias) << donde;
            EXPECT_EQ(Perfil.cImpCabecera2, QString::fromUtf8(c.cabecera2)) << donde;
            EXPECT_EQ(cImpresoraCargada, QString::fromUtf8(c.cargada)) << donde;
        }
    }
}

TEST_P(PerfilImpresoraTest, SequencesAreEvaluatedAndNullsTakeTheirDefaults)
{
    ReiniciaPerfilImpresora();
    ASSERT_TRUE(CargaImpresora(3, QStringLiteral("Caja;LPT1:")).valueOr(false));
    EXPECT_EQ(Perfil.cImpInicializar, latin1("\x1b\x40", 2));
    EXPECT_EQ(Perfil.nImpLineas, 66);
    // The size template stays an expression until a print mode fills its "~".
    EXPECT_EQ(Perfil.cImpTamano, QStringLiteral("Chr(27) + \"!\" + Chr(~)"));
    // CHR(250) is appended as a QChar, U+00FA, after the four codes 27, "p", 0 and 25.
    EXPECT_EQ(Perfil.cImpApertura, latin1("\x1bp\x00\x19", 4) + QChar(0xFA));
    EXPECT_EQ(Perfil.cImpCorte, latin1("\x1dVB\x00", 4));
    EXPECT_EQ(Perfil.cImpCabecera1, QStringLiteral("Hotel Sol"));
    // STRING(3,45) repeats character 45, "-", three times; SPACE(2) adds two blanks and the quotes
    // around x go away.
    EXPECT_EQ(Perfil.cImpCabecera3, QStringLiteral("---  x"));
    // The literal is split because E is a hex digit: "\x1bE" in one piece would be read as a
    // single escape.
    EXPECT_EQ(Perfil.cImpNegrillaON,
        latin1("\x1b"
               "E\x01",
            3));
    EXPECT_EQ(Perfil.cImpTextoGracias, QStringLiteral("Gracias"));
    // The logo columns are lists of codes, not expressions, and are kept here just as stored.
    EXPECT_EQ(Perfil.cImpLogo, QStringLiteral("27 112"));
    EXPECT_EQ(Perfil.cImpLogoPieTicket, QStringLiteral("1 2 3"));

    // A row of Nulls: one copy, a continuous roll, empty codes and thanks; the logos stay.
    ASSERT_TRUE(CargaImpresora(3, QStringLiteral("Vacia;LPT2")).valueOr(false));
    // Perfil is deliberately not reset before this second load. The Caja row left 2 copies and 66
    // lines behind, so 1 and 0 can only come from the defaults for Null.
    EXPECT_EQ(Perfil.nImpCopias, 1);
    EXPECT_EQ(Perfil.nImpLineas, 0);
    // Several of these held text from the Caja row, so an empty string shows that Null overwrites
    // a code rather than skipping it.
    for (const QString *codigo : { &Perfil.cImpInicializar, &Perfil.cImpTamano,
             &Perfil.cImpApertura, &Perfil.cImpCorte, &Perfil.cImpCabecera1, &Perfil.cImpCabecera2,
             &Perfil.cImpCabecera3, &Perfil.cImpCabecera4, &Perfil.cImpCabecera5,
             &Perfil.cImpPeticionSlip, &Perfil.cImpNegrillaON, &Perfil.cImpNegrillaOFF,
             &Perfil.cImpDobleAnchoON, &Perfil.cImpDobleAnchoOFF, &Perfil.cImpDobleAltoON,
             &Perfil.cImpDobleAltoOFF, &Perfil.cImpTextoGracias })
        EXPECT_TRUE(codigo->isEmpty()) << codigo->toStdString();
    // Still the Caja row's values: unlike the codes above, a Null logo leaves the previous one in
    // place.
    EXPECT_EQ(Perfil.cImpLogo, QStringLiteral("27 112"));
    EXPECT_EQ(Perfil.cImpLogoPieTicket, QStringLiteral("1 2 3"));

    // A default-printer row takes its logo but never the foot logo.
    Param.lImpresoraPred = QStringLiteral("1");
    ASSERT_TRUE(CargaImpresora(3, QStringLiteral("Caja;LPT1:")).valueOr(false));
    EXPECT_EQ(Perfil.cImpLogo, QStringLiteral("9 9"));
    // Row 900 does hold '8 8' as its foot logo, so this is the value of the earlier load
    // surviving, not a Null being skipped.
    EXPECT_EQ(Perfil.cImpLogoPieTicket, QStringLiteral("1 2 3"));
    // A Null second line still gets the department around it.
    Param.lTipoFormato = QStringLiteral("1");
    // Row 901 is the one changed because format "1", set just above, reads that row.
    sql(QStringLiteral("UPDATE Impresoras SET Cabecera2 = NULL WHERE IdCodigoImpresora = 901;"));
    // An empty printer string is enough here, since the default printer is not looked up by it.
    ASSERT_TRUE(CargaImpresora(3, QString()).valueOr(false));
    EXPECT_EQ(Perfil.cImpCabecera2, QStringLiteral("Terraza"));
}

// Columns are evaluated and stored one after another, with no rollback. A bad Corte stops the load
// before Cabecera1, which keeps "previo"; a bad Cabecera2 stops it after, so Cabecera1 is already
// "Uno".
TEST_P(PerfilImpresoraTest, AFaultyExpressionFailsTheLoadLeavingItPartlyDone)
{
    struct Caso
    {
        const char *columna;
        const char *expresion;
        bool falla;
        bool cabecera1Cargada; // the column comes after Cabecera1
    } casos[] = {
        { "Corte", "CHR(300)", true, false },
        { "Cabecera2", "STRING(3)", true, true },
        { "Cabecera4", "STRING(2,\"\")", true, true },
        // Never sent by any print path, and evaluated all the same.
        { "Doble_Alto_OFF", "SPACE(x)", true, true },
        // A CHR( never closed is no fault: it stays as written.
        { "Corte", "\"A\" & CHR(27", false, true },
    };
    for (const Caso &c : casos) {
        // Each case inserts its own row under the same keys, so the previous one has to go or two
        // rows would match.
        sql(QStringLiteral("DELETE FROM Impresoras WHERE Impresora = 'Mala;LPT3';"));
        // The column name is spliced in because SQL cannot bind an identifier. The expression is
        // bound, so its quotes need no escaping.
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                     "Copias, Lineas, Inicializar, Cabecera1, %1) VALUES "
                                     "(3, 'Mala;LPT3', 2, 40, 'CHR(27)', 'Uno', ?)")
                          .arg(QString::fromLatin1(c.columna)),
                    { QString::fromUtf8(c.expresion) })
                .ok());
        marcaPerfil();
        const auto r = CargaImpresora(3, QStringLiteral("Mala;LPT3"));
        const std::string donde = std::string(c.columna) + " " + c.expresion;
        // The values before the faulty column keep their new contents.
        EXPECT_EQ(Perfil.nImpCopias, 2) << donde;
        EXPECT_EQ(Perfil.nImpLineas, 40) << donde;
        EXPECT_EQ(Perfil.cImpInicializar, QString(QChar(27))) << donde;
        EXPECT_EQ(Perfil.cImpCabecera1,
            c.cabecera1Cargada ? QStringLiteral("Uno") : QStringLiteral("previo"))
            << donde;
        if (!c.falla) {
            ASSERT_TRUE(r.ok()) << donde << ": " << r.error().toStdString();
            // The join and the quotes are removed while the open CHR( remains: "A" & CHR(27
            // becomes ACHR(27.
            EXPECT_EQ(Perfil.cImpCorte, QStringLiteral("ACHR(27"));
            continue;
        }
        ASSERT_FALSE(r.ok()) << donde;
        // The message quotes the expression as stored in the table, together with the printer, so
        // that the faulty row can be found.
        EXPECT_EQ(r.error(),
            QStringLiteral("La secuencia «%1» de la impresora «Mala;LPT3» no es "
                           "válida")
                .arg(QString::fromUtf8(c.expresion)))
            << donde;
    }
}

// A closed database yields an error result, unlike a missing row, which yields false. The mark 7
// shows that Perfil is not touched before the read succeeds.
TEST_P(PerfilImpresoraTest, AFailedReadReachesTheCaller)
{
    marcaPerfil();
    db().close();
    EXPECT_FALSE(CargaImpresora(3, QStringLiteral("Caja;LPT1:")).ok());
    EXPECT_EQ(Perfil.nImpCopias, 7);
}

TEST_P(PerfilImpresoraTest, EveryPrinterOfTheDemoHasAProfile)
{
    // The fixture's rows are removed before the demo data goes in, so they cannot stand in for a
    // profile the demo lacks.
    sql(QStringLiteral("DELETE FROM Impresoras; DELETE FROM Departamentos;"));
    loadDemo();
    auto dptos = db().query(QStringLiteral(
        "SELECT IdDepartamento, Impresora1, Impresora2, Impresora3, Impresora4, Impresora5, "
        "Impresora6, Impresora7, ImpresoraTodo1, ImpresoraTodo2, ImpresoraTodo3, Impresora2Dpto, "
        "ImpresoraAnulaciones, ImpresoraDesvioCajon FROM Departamentos ORDER BY IdDepartamento"));
    ASSERT_TRUE(dptos.ok()) << dptos.error().toStdString();
    int perfiles = 0;
    for (const QSqlRecord &d : *dptos) {
        const int dpto = d.value(0).toInt();
        // Column 0 is the department and the rest are printer strings, so a printer column added
        // to the SELECT is checked with no change here.
        for (int i = 1; i < d.count(); ++i) {
            const QString impresora = d.value(i).toString();
            if (impresora.isEmpty())
                continue;
            // Without the reset, the values of the previous printer could satisfy the checks
            // below.
            ReiniciaPerfilImpresora();
            const auto r = CargaImpresora(dpto, impresora);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_TRUE(*r) << dpto << " " << impresora.toStdString();
            EXPECT_EQ(Perfil.cImpInicializar, latin1("\x1b\x40", 2));
            EXPECT_EQ(Perfil.cImpCorte, latin1("\x1dVB\x00", 4));
            EXPECT_EQ(Perfil.cImpTamano, QStringLiteral("Chr(27) + \"!\" + Chr(~)"));
            EXPECT_EQ(Perfil.cImpCabecera1, QStringLiteral("Restaurante Demo KUZ"));
            ++perfiles;
        }
    }
    // Guards against a demo with no printers, where the loop would pass without checking a single
    // profile.
    EXPECT_GT(perfiles, 0);

    Param.lImpresoraPred = QStringLiteral("1");
    // Both formats are tried because each one reads a default-printer row of its own.
    for (const char *tipo : { "0", "1" }) {
        Param.lTipoFormato = QString::fromLatin1(tipo);
        ASSERT_TRUE(CargaImpresora(1, QStringLiteral("Impresora Tickets")).valueOr(false)) << tipo;
        EXPECT_EQ(Perfil.cImpCorte, latin1("\x1dVB\x00", 4));
    }

    auto mulbre = db().scalar(QStringLiteral(
        "SELECT Valor FROM Parametros_KUZ WHERE IDKuz = '1' AND Parametro = 'lMulbre'"));
    ASSERT_TRUE(mulbre.ok());
    EXPECT_EQ(mulbre->toString(), QStringLiteral("1"));
}

// Converted text follows the code page of the printer loaded last; a default-printer row, like
// no load at all, gives CP850. "Á" is 0xB5 in CP850 and missing from CP437.
TEST_P(PerfilImpresoraTest, ConvertedTextTakesTheLoadedPrintersCodePage)
{
    // The entry is named "Caja", the part of "Caja;LPT1:" before the semicolon, and its value
    // carries the code page.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Caja"), QStringLiteral("spool: CP437") } });
    ReiniciaPerfilImpresora();
    QString texto = QStringLiteral("Á");
    EXPECT_EQ(ConvierteOem(texto), QByteArray("\xb5\x00", 2));

    ASSERT_TRUE(CargaImpresora(3, QStringLiteral("Caja;LPT1:")).valueOr(false));
    EXPECT_EQ(CodigoPaginaCargada(), QStringLiteral("CP437"));
    // Assigned again because ConvierteOem appends a NUL to its argument.
    texto = QStringLiteral("Á");
    EXPECT_EQ(ConvierteOem(texto), QByteArray("?\x00", 2));

    Param.lImpresoraPred = QStringLiteral("1");
    ASSERT_TRUE(CargaImpresora(3, QStringLiteral("Caja;LPT1:")).valueOr(false));
    // CP850 although Caja is still configured as CP437: the default-printer load has replaced the
    // printer the page is taken from.
    EXPECT_EQ(CodigoPaginaCargada(), QStringLiteral("CP850"));
    Param.lImpresoraPred = QStringLiteral("0");
    // The RawPrinter is shared by the whole process, so the entry is taken out for the tests that
    // follow.
    platform::RawPrinter::shared().configure({});
}

KUZ_INSTANTIATE_DB_TEST(PerfilImpresoraTest);

} // namespace
