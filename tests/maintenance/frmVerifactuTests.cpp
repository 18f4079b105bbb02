// The Verifactu set-up window offscreen over fixture rows and a fake middleware: its opening,
// the submission list (filters, colours, resend), the middleware's lists and hashes, companies,
// the property records with their certificate, and the agency's month of invoices.
#include "dialogs/frmDptos.h"
#include "dialogs/frmTeclado.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "maintenance/AvisoTokenVerifactu.h"
#include "maintenance/frmVeriConf.h"
#include "maintenance/frmVeriDet.h"
#include "maintenance/frmVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "support/AjustePantalla.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EnlaceEnFichero.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/Pantallazo.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmVerifactu;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

namespace {

// A child terminal saving new property "Hotel Nuevo" (CIF B12345678, company 12) against the
// middleware at KUZ_VF_URL, killed for good once the middleware has made it and before its row
// is written.
TEST(PropiedadKillHijo, Entrada)
{
    // In an ordinary run of the test program KUZ_VF_URL is not set, so this entry returns at once
    // and passes without touching a database. It does its work only as the child started by
    // ANewPropertyKilledBeforeItsRowIsSettledAtTheNextOpening, which puts the variable in its
    // environment.
    const QString url = qEnvironmentVariable("KUZ_VF_URL");
    if (url.isEmpty())
        return;
    // Child and parent must run with the same cIDKuz, so the parent hands its own over in the
    // environment instead of letting the child keep a default.
    cIDKuz = qEnvironmentVariable("KUZ_VF_IDKUZ");
    test::parametrosVerifactu(url);
    Param.lURL_Private_Verifactu = url;
    // This is a plain TEST without the fixture, so nothing has opened a connection yet: the child
    // opens its own on the database the parent described. A failure stops the entry here, before
    // the window is loaded without data.
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    // Whatever box the window shows on the way is accepted, as nobody sits at the child; one left
    // open would hold it before the save.
    Modal::script([](QDialog &d) { d.accept(); });
    // The hook has to be in place before "Guardar" is pressed, because the stop happens inside
    // that press. It is what brings the 'k' the parent waits for in esperaAviso, and it is not
    // expected to give control back.
    maintenance::alCrearPropiedad = [] { test::paraEnPaso(1, 1); };
    auto *v = Forms::get<frmVerifactu>();
    v->show();
    v->crearProperty();
    v->bNuevo->press();
    v->txtNombre->setText(QStringLiteral("Hotel Nuevo"));
    v->txtCIF->setText(QStringLiteral("B12345678"));
    v->txtCompanyId->setText(QStringLiteral("12"));
    v->bGuardar->press();
    // Reached only if the press above returned, which means the hook did not hold the save at the
    // wanted point.
    ADD_FAILURE() << "the save ended before the middleware made the property";
    // The process stays here until the parent kills it, so that it does not end by the normal way
    // out. The loop is needed because pause() returns after a signal has been handled.
    for (;;)
        pause();
}

// The fixture gives each test its own fake middleware, a fixed clock and a script that answers
// modal boxes. Tests seed rows with the helpers, open the window with abre() or abrePropiedades(),
// press its keys and then compare three things: the rows stored, the requests the middleware
// received and the boxes kept in dialogos. A press returns when its exchange has ended, so the
// checks can follow it directly.
class frmVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // again here; otherwise the rest would be set up for a test that is not going to run.
        if (IsSkipped())
            return;
        // The server comes first because its address goes into Param just below. It must be in
        // place before a window is opened, so that no request leaves for anywhere else.
        mw = std::make_unique<M>();
        // The first of a month: yesterday is the last day of February.
        Clock::set(QDateTime(QDate(2026, 3, 1), QTime(0, 15)));
        // Both addresses, the ordinary one and the private one, point at the same fake, so its
        // request log holds the calls of either kind and counts over it are complete.
        test::parametrosVerifactu(mw->url());
        Param.lURL_Private_Verifactu = mw->url();
        // The text of a box is noted before the box is answered, so dialogos keeps the order of
        // opening even when a handler opens further boxes. With alAbrir set, the handler takes
        // over completely: it has to close the dialog itself, because the default accept is then
        // skipped.
        Modal::script([this](QDialog &d) {
            dialogos << test::textoDialogo(d);
            if (alAbrir)
                alAbrir(d);
            else
                d.accept();
        });
    }
    void TearDown() override
    {
        // The script holds a pointer to this fixture, so it is removed before the window is
        // unloaded and before the fixture goes away.
        Modal::script({});
        // Many tests unload the window themselves, hence the question first. After a failed ASSERT
        // it may still be loaded, and Forms::get would hand that same window, with its old rows
        // and dates, to the next test.
        if (Forms::loaded<frmVerifactu>())
            Forms::unload<frmVerifactu>();
        DbTest::TearDown();
    }
    // After an unload this loads a new window, which reads its dates, header and list again. Tests
    // that check the opening therefore seed their rows before calling it.
    frmVerifactu *abre()
    {
        auto *v = Forms::get<frmVerifactu>();
        v->show();
        return v;
    }
    // A submission record with the columns the list shows.
    void envio(int dpto, const char *factura, const char *fecha, const char *estado,
        const char *hora = "10:30:00", const char *registro = "Correcto")
    {
        // A null estado is stored as NULL, a record with no state at all, which is different from
        // an empty text. The estado argument goes to EstadoEnvio and registro to EstadoRegistro,
        // whose default "Correcto" stays even for a pending record. The ASSERT leaves only this
        // helper; the calling test goes on with the failure recorded.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, "
                                             "Fecha_Expedicion, Hora, TipoOperacion, EstadoEnvio, "
                                             "EstadoRegistro, CSV, UrlValidate, TaxRate, TaxBase, "
                                             "TaxAmount, NumSerieFactura) VALUES (?, ?, ?, ?, "
                                             "'Alta', ?, ?, 'CSV1', ?, 10, 0.10, 0.20, ?)"),
                            { dpto, QLatin1String(factura),
                                QDate::fromString(QLatin1String(fecha), Qt::ISODate),
                                QTime::fromString(QLatin1String(hora), Qt::ISODate),
                                estado ? QVariant(QLatin1String(estado)) : QVariant(),
                                QLatin1String(registro),
                                QStringLiteral("https://prewww2.aeat.es/wlpl/TIKE-CONT/"
                                               "ValidarQR?numserie=")
                                    + QLatin1String(factura),
                                QLatin1String(factura) })
                        .ok());
    }
    void propiedad(int propertyId, const char *cif, const char *nombre = "Hotel Sol")
    {
        // The fixed values are relied on by later checks: company 12 is "Grupo Sol" in the
        // companies' reply, 1 January 2026 is the date the edit card must show, and 'p0' and 'h0'
        // are the hashes a copy has to replace.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VerifactuInit (InitDone, PropertyID, "
                                             "PropertyCIF, PropertyName, CompanyID, InitDate, "
                                             "ProjectHash, PropertyHash) VALUES (1, ?, ?, ?, 12, "
                                             "?, 'p0', 'h0')"),
                            { propertyId, QLatin1String(cif), QString::fromUtf8(nombre),
                                QDate(2026, 1, 1) })
                        .ok());
    }
    // Ticket FS12 of yesterday, its lines in Tira and its record queued.
    void ticketEnCola()
    {
        // The figures agree with each other: a line of 11 at 10 % IVA is a base of 10 and a quota
        // of 1, the amounts passed on to GrabaEnvioVerifactu below. The series 'FS' and number 12
        // give the invoice "FS12", which ties the record to its lines in Tira when a resend is
        // accepted.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, SerieFS, "
            "SerieFR) "
            "VALUES (1, 'Restaurante', 10, 1, 'FS', 'FR');"
            "INSERT INTO VerifactuInit (InitDone) VALUES (1);"
            "INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Fecha, Fp0, Imp0Iva, Tips, "
            "Unidades, Importe, Albaran) VALUES (1, 'FS', 12, '2026-02-28', 1, 11, 0, 1, 11, 0);"));
        ASSERT_TRUE(fiscal::verifactu::GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, "FS12", "u", 10,
            10, 1, true, "d", {}, {},
            { QStringLiteral("FS"), 12, QDate(2026, 2, 28), {},
                {} }).ok());
        // The record is moved to the ticket's own day. The window opens with both pickers on 28
        // February, so with another date it would not be listed and there would be nothing to
        // resend.
        sql(QStringLiteral("UPDATE VERIFACTU_ENVIOS SET Fecha_Expedicion = '2026-02-28'"));
    }
    // Reads the recordset behind the list in its row order, so comparing the result with a list of
    // names checks the filter and the sorting together.
    QStringList facturas(frmVerifactu *v)
    {
        QStringList r;
        for (int i = 0; i < v->rsEnvios->rowCount(); ++i)
            r << v->rsEnvios->value(i, QStringLiteral("FACTURA")).toString();
        return r;
    }
    // Reads through the grid's model, so the text comes back as shown: the date and time formatted
    // and the state translated. The stored value has to be read from the recordset or the table
    // instead.
    QString celda(frmVerifactu *v, int fila, int columna)
    {
        return v->grdEnvios->gridModel()
            ->data(v->grdEnvios->gridModel()->index(fila, columna))
            .toString();
    }
    Rows filas(const char *sql) { return *db().query(QLatin1String(sql)); }
    QList<S::Request> peticiones(const char *ruta) const { return mw->peticiones(ruta); }
    // The properties panel open on the rows of VerifactuInit, the companies in its combo.
    frmVerifactu *abrePropiedades()
    {
        // The reply must be set before the panel opens, since opening it fetches the companies for
        // the combo. That fetch costs one token request, which is why tests that expect a save to
        // send nothing still count one call to get-token.
        mw->responde("/companies/search",
            S::answer(200, R"([{"id":12,"name":"Grupo Sol"},{"id":13,"name":"Bar d'Alba"}])"));
        frmVerifactu *v = abre();
        v->crearProperty();
        EXPECT_TRUE(v->fraPropiedades->isVisible());
        return v;
    }
    // Moves the current row, the one "Editar" and "Eliminar" act on. When no row has the CIF the
    // current row stays where it was.
    void eligeFila(frmVerifactu *v, const char *cif)
    {
        for (int i = 0; i < v->rsPropiedades->rowCount(); ++i)
            if (v->rsPropiedades->value(i, QStringLiteral("PropertyCIF")).toString()
                == QLatin1String(cif))
                v->rsPropiedades->moveTo(i);
    }
    // A certificate file in the test's folder.
    QString certificado()
    {
        // The content only has to be recognisable in the upload, as the fake does not open it. The
        // length is given explicitly because the bytes contain a zero, where a length taken from
        // the text would stop. The file is closed, and so written out, when the function returns.
        const QString ruta = QDir(test::programFolder()).filePath(QStringLiteral("sello.pfx"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PFX\x00\x01", 5);
        return ruta;
    }

    // Loops replace it for each case, so that replies and logged requests of the case before do
    // not count. Each replacement has to be followed by setting both addresses in Param again, as
    // the new server has its own.
    std::unique_ptr<M> mw;
    // A message box is kept as "title: text", so an entry that starts with ": " had no title. A
    // window of the program is kept by its name, such as "frmVeriDet". Tests clear the list just
    // before the step they check.
    QStringList dialogos;
    // Handlers often capture local variables of a test by reference, so those that go on to other
    // steps set this back to {} once the values have been read.
    std::function<void(QDialog &)> alAbrir;
};
KUZ_INSTANTIATE_DB_TEST(frmVerifactuTest);

// Opening: yesterday in both pickers, the version as three numbers, the header from the first
// row (a null value leaves its box empty, no row leaves all empty) and yesterday's records
// listed.
TEST_P(frmVerifactuTest, OpeningFillsTheDatesTheVersionAndTheHeaderFromTheFirstRow)
{
    struct Caso
    {
        const char *filas;
        const char *project, *property, *empresa;
    };
    // The first case runs with VerifactuInit empty. The second adds two rows: the first has no
    // PropertyHash, and its box must stay empty instead of taking 'h2' from the second row.
    const Caso casos[] = {
        { "", "", "", "" },
        { "INSERT INTO VerifactuInit (ProjectHash, PropertyHash, PropertyName) VALUES "
          "('p1', NULL, 'Hotel \"Sol\"'), ('p2', 'h2', 'Otro');",
            "p1", "", "Hotel \"Sol\"" },
    };
    // One record on the day wanted and one on each side of it: the 27th would show a range that
    // starts too early, 1 March, today by the fixed clock, one that ends too late. Only FS1 may be
    // listed.
    envio(1, "FS1", "2026-02-28", "Pending");
    envio(1, "FS0", "2026-02-27", "Pending");
    envio(2, "FS2", "2026-03-01", "Pending");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filas);
        if (*c.filas)
            sql(QLatin1String(c.filas));
        frmVerifactu *v = abre();
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Integración VERI*FACTU"));
        EXPECT_EQ(v->dtpDesde->date(), QDate(2026, 2, 28));
        EXPECT_EQ(v->dtpHasta->date(), QDate(2026, 2, 28));
        // Only the shape is checked, so the test holds whatever the program's version is.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                        .match(v->txtVersion->text())
                        .hasMatch())
            << v->txtVersion->text().toStdString();
        EXPECT_EQ(v->txtProjectHash->text(), QLatin1String(c.project));
        EXPECT_EQ(v->txtPropertyHash->text(), QLatin1String(c.property));
        EXPECT_EQ(v->txtEmpresa->text(), QString::fromUtf8(c.empresa));
        EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Todos"));
        EXPECT_EQ(facturas(v), QStringList({ "FS1" }));
        // The listed record is current and not accepted yet.
        EXPECT_TRUE(v->bReenviar->isEnabled());
        EXPECT_FALSE(v->fraPropiedades->isVisible());
        // The header is read when the window opens, so the next case needs a new window to see its
        // rows.
        Forms::unload<frmVerifactu>();
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    // Opening the window must not ask the middleware anything while no new property is left
    // unfinished.
    EXPECT_TRUE(mw->peticiones().isEmpty());
}

// "Actualizar": both dates included, the department when one is chosen, "Con Errores" keeping
// every record not accepted (no state at all included), in Factura order.
TEST_P(frmVerifactuTest, UpdateFiltersByDatesDepartmentAndState)
{
    // FS1 is half a minute from midnight, to show that the last day counts to its end and that the
    // listed time drops the seconds. FS0 is inserted last, so a list in order of insertion would
    // not match the expected ones.
    envio(1, "FS1", "2026-02-28", "Correcto", "23:59:30");
    envio(1, "FS2", "2026-02-28", "Pending");
    envio(2, "FS3", "2026-02-28", "Error");
    envio(2, "FS4", "2026-02-27", "Correcto");
    envio(1, "FS5", "2026-03-01", nullptr);
    envio(1, "FS0", "2026-02-28", "Correcto");
    struct Caso
    {
        QDate desde, hasta;
        const char *dpto;
        bool errores;
        QStringList esperado;
    };
    const QDate ayer(2026, 2, 28);
    // In the fourth case the range from 27 February to 1 March covers the six records; FS0, FS1
    // and FS4 are "Correcto" and drop out, leaving FS2, FS3 and FS5. FS5 has a NULL state, which a
    // plain "not equal" in SQL would leave out, so the filter has to count it expressly. The last
    // case is a range without records and must give an empty list.
    const Caso casos[] = {
        { ayer, ayer, "", false, { "FS0", "FS1", "FS2", "FS3" } },
        { ayer, ayer, "1", false, { "FS0", "FS1", "FS2" } },
        { ayer, ayer, "", true, { "FS2", "FS3" } },
        { QDate(2026, 2, 27), QDate(2026, 3, 1), "", true, { "FS2", "FS3", "FS5" } },
        { QDate(2026, 2, 27), QDate(2026, 3, 1), "2", false, { "FS3", "FS4" } },
        { QDate(2026, 3, 2), QDate(2026, 3, 31), "", false, {} },
    };
    frmVerifactu *v = abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado.join(u',').toStdString() + " " + c.dpto);
        v->dtpDesde->setDate(c.desde);
        v->dtpHasta->setDate(c.hasta);
        // The code is written straight into its box, without the picker; an empty text means every
        // department.
        v->cCodDpto->setCaption(QLatin1String(c.dpto));
        (c.errores ? v->optErrores : v->optTodas)->setChecked(true);
        v->bActualizar->press();
        EXPECT_EQ(facturas(v), c.esperado);
    }
    // The day and the time as the list shows them.
    v->cCodDpto->setCaption(QString());
    v->optTodas->setChecked(true);
    v->dtpDesde->setDate(ayer);
    v->dtpHasta->setDate(ayer);
    v->bActualizar->press();
    // With FS0 first in Factura order, FS1 is row 1, the row whose cells are read next. value()
    // gives an empty text if the list is too short, so the check fails instead of reading outside
    // it.
    ASSERT_EQ(facturas(v).value(1), QStringLiteral("FS1"));
    EXPECT_EQ(celda(v, 1, 2), QStringLiteral("28/02/2026"));
    // 23:59:30 is shown as 23:59: the seconds are cut off, not rounded up to the next day.
    EXPECT_EQ(celda(v, 1, 3), QStringLiteral("23:59"));
    EXPECT_EQ(v->grdEnvios->column(4).caption, QStringLiteral("Estado"));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
}

// Painted rows and the current row's resend key: "Pending" and "Error" coloured whole,
// "Correcto" plain; the "Estado" column shows those three states, else the agency's.
TEST_P(frmVerifactuTest, RowsArePaintedByStateAndOnlyRowsNotAcceptedCanBeResent)
{
    // The four rows cover the sources of the "Estado" text. FS4 has no state of its own sending,
    // so the agency's "Incorrecto" is shown, without colour, and it can still be resent. FS2 has
    // both, and there "Error" wins over "Incorrecto".
    envio(1, "FS1", "2026-02-28", "Pending", "10:00:00", "");
    envio(1, "FS2", "2026-02-28", "Error", "10:00:00", "Incorrecto");
    envio(1, "FS3", "2026-02-28", "Correcto");
    envio(1, "FS4", "2026-02-28", nullptr, "10:00:00", "Incorrecto");
    struct Caso
    {
        std::optional<QColor> color;
        const char *estado;
        bool reenviable;
    };
    // Each entry belongs to the row of the same index, which holds because the list is in Factura
    // order, FS1 to FS4. An empty colour means that the model must give no background at all.
    const Caso casos[] = {
        { QColor(255, 192, 128), "Pendiente", true },
        { QColor(255, 128, 0), "Error", true },
        { std::nullopt, "Correcto", false },
        { std::nullopt, "Incorrecto", true },
    };
    frmVerifactu *v = abre();
    v->bActualizar->press();
    ASSERT_EQ(facturas(v), QStringList({ "FS1", "FS2", "FS3", "FS4" }));
    auto *modelo = v->grdEnvios->gridModel();
    for (int fila = 0; fila < 4; ++fila) {
        const Caso &c = casos[fila];
        SCOPED_TRACE(fila);
        // Every column is asked, because the colour belongs to the whole row and not just to the
        // state's cell.
        for (int col = 0; col < modelo->columnCount(); ++col) {
            const QVariant fondo = modelo->data(modelo->index(fila, col), Qt::BackgroundRole);
            if (c.color)
                EXPECT_EQ(fondo.value<QColor>(), *c.color) << col;
            else
                EXPECT_FALSE(fondo.isValid()) << col;
        }
        EXPECT_EQ(celda(v, fila, 4), QLatin1String(c.estado));
        // Making a row current is enough to switch the resend key on or off; nothing has to be
        // pressed for it.
        v->rsEnvios->moveTo(fila);
        EXPECT_EQ(v->bReenviar->isEnabled(), c.reenviable);
    }
}

// The list's headings, the boxes' captions and a queued record's state are Spanish words.
TEST_P(frmVerifactuTest, TheListAndTheBoxesAreCaptionedInSpanish)
{
    envio(1, "FS1", "2026-02-28", "Pending");
    frmVerifactu *v = abre();
    v->bActualizar->press();
    auto *modelo = v->grdEnvios->gridModel();
    QStringList encabezados;
    for (int col = 0; col < modelo->columnCount(); ++col)
        encabezados << modelo->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(encabezados,
        (QStringList { "Dpto", "Factura", "Fecha", "Hora", "Estado", "Envio", "Operacion", "CSV",
            "Url QR", "% IVA", "Base", "Cuota IVA", "NumSerieFactura" }));
    // Columns 4 and 5 are "Estado" and "Envio". The record's EstadoRegistro is "Correcto", the
    // helper's default, so column 4 also shows that a pending sending is displayed in place of the
    // agency's answer.
    for (int col : { 4, 5 })
        EXPECT_EQ(celda(v, 0, col), QStringLiteral("Pendiente")) << col;
    QStringList rotulos;
    for (const QLabel *l : v->findChildren<QLabel *>()) {
        rotulos << l->text();
        // A caption can be right and still be cut off by the width of its label, so the two hash
        // captions are also checked to fit.
        if (l->text().startsWith(QLatin1String("Hash"))) {
            EXPECT_TRUE(test::rotuloEntero(*l)) << l->text().toStdString();
        }
    }
    // contains() compares whole captions, so these two checks look for exactly the English texts
    // and do not trip over a longer caption that includes them.
    for (const char *ingles : { "Project Hash", "Property Hash" })
        EXPECT_FALSE(rotulos.contains(QLatin1String(ingles))) << ingles;
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Hash Proyecto")));
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Hash Propiedad")));
}

// A queued ticket resent and answered "Ya existe una entrada": the record becomes "Correcto",
// the list reloads with it (the key off), and its QR shows.
TEST_P(frmVerifactuTest, AResendAnsweredAlreadyRegisteredMarksTheRecordAccepted)
{
    ticketEnCola();
    // The reply is HTTP 200 with "success" false, so neither the status nor the flag tells that
    // the invoice is registered: only the text of the message does. Treated as a plain refusal, a
    // ticket the agency already has would stay in the queue for good.
    mw->responde("/invoices/invoice-entry",
        S::answer(200, R"({"success":false,"errorMessage":"Ya existe una entrada con ese id"})"));
    frmVerifactu *v = abre();
    v->bActualizar->press();
    ASSERT_EQ(facturas(v), QStringList { "FS12" });
    EXPECT_EQ(celda(v, 0, 5), QStringLiteral("Pendiente"));
    ASSERT_TRUE(v->bReenviar->isEnabled());
    // The press covers the whole chain: the request, the change of the record, the mark in Tira
    // and the reload of the list. What follows reads its results without waiting.
    v->bReenviar->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_EQ(peticiones("/invoices/invoice-entry").size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EstadoEnvio FROM VERIFACTU_ENVIOS"))->toString(),
        QStringLiteral("Correcto"));
    // The ticket's line in Tira is marked as sent together with the record. The two must agree, or
    // the ticket would look unsent while its record is accepted.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EnviadoVerifactu FROM Tira"))->toInt(), 1);
    // The reloaded list still has FS12 although it is now accepted, because the window opens
    // showing every state.
    ASSERT_EQ(facturas(v), QStringList { "FS12" });
    EXPECT_EQ(celda(v, 0, 5), QStringLiteral("Correcto"));
    EXPECT_FALSE(v->bReenviar->isEnabled());
    EXPECT_FALSE(v->imgQR->pixmap().isNull());
    EXPECT_FALSE(v->lblEstado->isVisible());
}

// A resend that reaches its bound tells so and leaves the record queued as it was.
TEST_P(frmVerifactuTest, AResendReachingItsBoundLeavesTheRecordQueued)
{
    ticketEnCola();
    // A short bound, so that the wait for the reply that does not come ends soon.
    Param.lTimeOutVerifactu = 300;
    // The request is received but left without answer. The terminal cannot know whether the
    // invoice was registered, and so the record has to stay queued for another attempt.
    mw->responde("/invoices/invoice-entry", S::silent());
    frmVerifactu *v = abre();
    v->bActualizar->press();
    v->bReenviar->press();
    EXPECT_EQ(dialogos, QStringList { ": Error al Enviar la Factura. Revise log errores" });
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EstadoEnvio FROM VERIFACTU_ENVIOS"))->toString(),
        QStringLiteral("Pending"));
    // EnviadoVerifactu may still be NULL in a line that was not sent; COALESCE counts that as 0.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COALESCE(EnviadoVerifactu, 0) FROM Tira"))->toInt(), 0);
    EXPECT_EQ(celda(v, 0, 5), QStringLiteral("Pendiente"));
    // The key stays on, so the same record can be sent again.
    EXPECT_TRUE(v->bReenviar->isEnabled());
}

// While a request waits the window's commands are off, its state shows, and a command started
// then sends nothing; afterwards everything answers again.
TEST_P(frmVerifactuTest, WhileARequestWaitsNoSecondExchangeStarts)
{
    // The refused token makes the command show its notice before it has finished. The script runs
    // inside that notice, and that is how the test can look at the window in the middle of a
    // command.
    mw->responde("/authentication/get-token", S::answer(500, "{}"));
    frmVerifactu *v = abre();
    auto *cuerpo = v->findChild<QWidget *>(QStringLiteral("cuerpo"));
    bool apagado = false;
    QString estado;
    alAbrir = [&](QDialog &d) {
        // In Qt a child of a disabled widget is disabled too, so a cancel key that is enabled
        // while the body is off has to live outside "cuerpo". If it were moved inside, nobody
        // could press it during a wait.
        apagado = !cuerpo->isEnabled() && v->bCancelarEspera->isVisible()
            && v->bCancelarEspera->isEnabled();
        estado = v->lblEstado->text();
        // Two commands are called directly and one through its key, all while the first is still
        // open. Each has to give up without a request and without a box of its own, which the
        // single entry in dialogos and the single request confirm afterwards.
        v->listaProperties();
        v->buscarPropiedad();
        v->bConsultar->press();
        d.accept();
    };
    v->listaCompanies();
    // The handler starts commands of its own, so it is removed before the second half of the test,
    // where the default accept is wanted again.
    alAbrir = {};
    EXPECT_TRUE(apagado);
    EXPECT_EQ(estado, QString::fromUtf8(fiscal::verifactu::kEstadoToken));
    EXPECT_EQ(dialogos, QStringList { test::kSinToken });
    // The one request is the first command's token; neither its own list nor the three commands
    // tried meanwhile added another.
    EXPECT_EQ(mw->peticiones().size(), 1);
    EXPECT_FALSE(v->fraLista->isVisible());
    EXPECT_TRUE(cuerpo->isEnabled());
    EXPECT_FALSE(v->lblEstado->isVisible());
    EXPECT_FALSE(v->bCancelarEspera->isVisible());
    // A middleware that is down: the same notice, nothing stored.
    Param.lURL_Verifactu = QStringLiteral("http://127.0.0.1:1");
    // The first half's notice is dropped, as the next check compares the list as a whole.
    dialogos.clear();
    v->bConsultar->press();
    v->txtCompany->setText(QStringLiteral("Nueva"));
    // With no token the company is not created and its name must not be written. Storing it first
    // would leave rows naming a company the middleware does not have.
    v->aceptarCompany();
    EXPECT_EQ(dialogos,
        QStringList(
            { QStringLiteral(": Error al obtener el token. Revise log errores"), test::kSinToken }))
        << "the billing query's without title";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE CompanyName "
                                         "IS NOT NULL"))
                  ->toInt(),
        0);
}

// The cancel key of a wait: pressed while the token is asked for, nothing further is sent and the
// command ends as without a token. The test mode's boxes on the way never show the secret.
TEST_P(frmVerifactuTest, TheCancelKeyEndsTheWaitAndNothingFurtherIsSent)
{
    // In test mode the window shows boxes along the way, while the request is still under way.
    // They give the script its chance to press the cancel key during the wait.
    Param.lTest = QStringLiteral("1");
    frmVerifactu *v = abre();
    // The key is pressed only while it is on offer, so the boxes that come after the wait are
    // simply accepted.
    alAbrir = [&](QDialog &d) {
        if (v->bCancelarEspera->isVisible() && v->bCancelarEspera->isEnabled())
            v->bCancelarEspera->press();
        d.accept();
    };
    v->listaCompanies();
    // Asked with ASSERT because first() and last() below need a list that is not empty.
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.first().startsWith(QStringLiteral("VERI*FACTU: ")))
        << dialogos.first().toStdString();
    EXPECT_EQ(dialogos.last(), test::kSinToken);
    // The search is the step after the token, so its absence shows that the cancel ended the
    // command itself and not just one request.
    EXPECT_TRUE(peticiones("/companies/search").isEmpty());
    EXPECT_FALSE(v->fraLista->isVisible());
    for (const QString &d : dialogos)
        EXPECT_FALSE(d.contains(Param.lVeriFactu_ClientSecret)) << d.toStdString();
    EXPECT_FALSE(v->bCancelarEspera->isVisible());
}

// The middleware's lists: companies without hash, properties and projects with it; "Ver Hash"
// shows the hash without its quotes, the copy puts it on the clipboard and in every row.
TEST_P(frmVerifactuTest, HashesOfPropertiesAndProjectsAreShownCopiedAndKept)
{
    // Two rows, so that "in every row" is really tested: with a single one, a write to the current
    // row only would pass as well.
    propiedad(41, "B1");
    propiedad(42, "B2");
    mw->responde("/companies/search", S::answer(200, R"([{"id":12,"name":"Grupo Sol"}])"));
    mw->responde("/properties/search",
        S::answer(200, R"([{"id":7,"name":"Hotel Sol"},{"id":8,"name":"Bar \"Luna\""}])"));
    mw->responde("/projects/search", S::answer(200, R"([{"id":3,"name":"KUZ"}])"));
    // The reply is a JSON text, so its body carries the quotes: "abc1" arrives with them and has
    // to be shown and stored as the four characters abc1.
    mw->responde("/properties/get-hash-by-id/8", S::answer(200, R"("abc1")"));
    mw->responde("/projects/get-hash-by-id/3", S::answer(200, R"("pj9")"));
    frmVerifactu *v = abre();

    v->mnuCompanies->trigger();
    ASSERT_TRUE(v->fraLista->isVisible());
    EXPECT_EQ(v->lblLista->text(), QStringLiteral("Companies"));
    // Companies have no hash to ask for, so the key is hidden for them and comes back with the
    // other two lists.
    EXPECT_FALSE(v->bVerHash->isVisible());
    ASSERT_EQ(v->lstLista->topLevelItemCount(), 1);
    EXPECT_EQ(v->lstLista->topLevelItem(0)->text(1), QStringLiteral("Grupo Sol"));
    EXPECT_EQ(v->lstLista->headerItem()->text(0), QStringLiteral("ID"));
    EXPECT_EQ(v->lstLista->headerItem()->text(1), QStringLiteral("Nombre"));

    struct Caso
    {
        QAction *lista;
        const char *titulo;
        int fila;
        const char *hash;
        const char *columna, *otra;
    };
    // The row decides the id that is asked for: row 1 of the properties is id 8, so the request
    // goes to get-hash-by-id/8, and row 0 of the projects is id 3. The entries point at the menus
    // of this window, so it stays loaded for the whole loop.
    const Caso casos[] = {
        { v->mnuProperties, "Properties", 1, "abc1", "PropertyHash", "ProjectHash" },
        { v->mnuProjects, "Projects", 0, "pj9", "ProjectHash", "PropertyHash" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        // Both columns go back to known values, so that the write seen at the end of a pass is
        // that pass's own.
        sql(QStringLiteral("UPDATE VerifactuInit SET ProjectHash = 'p0', PropertyHash = 'h0'"));
        c.lista->trigger();
        EXPECT_EQ(v->lblLista->text(), QLatin1String(c.titulo));
        EXPECT_TRUE(v->bVerHash->isVisible());
        // In the second pass the label still held abc1 from the properties. A new list has to
        // empty it, or that hash could be copied into the projects' column.
        EXPECT_TRUE(v->lblHash->text().isEmpty());
        v->lstLista->setCurrentItem(v->lstLista->topLevelItem(c.fila));
        v->bVerHash->press();
        EXPECT_EQ(v->lblHash->text(), QLatin1String(c.hash));
        EXPECT_EQ(v->lblLista->text(), QLatin1String(c.titulo));
        ASSERT_TRUE(v->bCopiar->isVisible());
        v->bCopiar->press();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String(c.hash));
        for (const QSqlRecord &r : filas("SELECT * FROM VerifactuInit")) {
            EXPECT_EQ(r.value(QLatin1String(c.columna)).toString(), QLatin1String(c.hash));
            // The hash of a property must not reach the projects' column nor the other way round;
            // the kind of list shown decides which of the two is written.
            EXPECT_NE(r.value(QLatin1String(c.otra)).toString(), QLatin1String(c.hash));
        }
    }
    // The header at the top follows the copy without opening the window again.
    EXPECT_EQ(v->txtProjectHash->text(), QStringLiteral("pj9"));
    EXPECT_EQ(peticiones("/properties/get-hash-by-id/8").value(0).method, QByteArray("GET"));
    // Back to the companies: the list kind stays, so the copy still goes to the projects.
    v->mnuCompanies->trigger();
    EXPECT_EQ(v->lista(), frmVerifactu::Lista::Projects);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
}

// A company created with its id stores name and id in every row (an apostrophe as typed); a
// refusal or a reply without "id" tells so and stores nothing; an empty name sends nothing.
TEST_P(frmVerifactuTest, CompanyCreation)
{
    struct Caso
    {
        const char *nombre;
        // No reply means that the case must not reach the creation at all: the number of requests
        // expected is taken from it.
        std::optional<S::Reply> respuesta;
        const char *aviso;
        const char *guardado;
    };
    // Four ways to end without a company: a refusal, a reply with no id, a reply that is not JSON
    // and an empty name. The second and third come with status 201, so the status alone is not
    // enough to call a company created.
    const Caso casos[] = {
        { "Bar d'Alba", S::answer(201, R"({"id":12,"name":"Bar d'Alba"})"),
            ": Se ha creado la nueva Company con el ID: 12", "Bar d'Alba" },
        { "Otra", S::answer(500, "{}"),
            "Error: No se ha podido crear la Company. Revise log errores", nullptr },
        { "Otra", S::answer(201, R"({"name":"Otra"})"),
            "Error: No se ha podido crear la Company. Revise log errores", nullptr },
        { "Otra", S::answer(201, "no es json"),
            "Error: No se ha podido crear la Company. Revise log errores", nullptr },
        { "", std::nullopt, nullptr, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Two rows with NULL name and id, one with InitDone 0 and one with 1, so both kinds must
        // get the new company and both must stay NULL when it fails.
        sql(QStringLiteral("DELETE FROM VerifactuInit;"
                           "INSERT INTO VerifactuInit (InitDone) VALUES (0), (1);"));
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        if (c.respuesta)
            mw->responde("/companies/create", *c.respuesta);
        dialogos.clear();
        frmVerifactu *v = abre();
        v->mnuCrearCompany->trigger();
        ASSERT_TRUE(v->fraCompany->isVisible());
        v->txtCompany->setText(QString::fromUtf8(c.nombre));
        v->bAceptarCompany->press();
        // The panel closes in every case, also after a refusal and after an empty name.
        EXPECT_FALSE(v->fraCompany->isVisible());
        EXPECT_EQ(dialogos, c.aviso ? QStringList { QString::fromUtf8(c.aviso) } : QStringList());
        const auto altas = peticiones("/companies/create");
        ASSERT_EQ(altas.size(), c.respuesta ? 1 : 0);
        if (c.respuesta) {
            // Compared byte for byte, with the spaces after the colons. The id is sent as 0
            // because the middleware assigns it, and the apostrophe of "Bar d'Alba" goes as typed,
            // since JSON does not need it escaped.
            EXPECT_EQ(altas[0].body, QByteArray("{\"id\": 0,\"name\": \"") + c.nombre + "\"}");
        }
        for (const QSqlRecord &r : filas("SELECT CompanyName, CompanyID FROM VerifactuInit")) {
            if (c.guardado) {
                EXPECT_EQ(r.value(0).toString(), QString::fromUtf8(c.guardado));
                EXPECT_EQ(r.value(1).toInt(), 12);
            } else {
                // NULL and not an empty text or a 0: a failed creation must not have written to
                // the rows at all.
                EXPECT_TRUE(r.value(0).isNull());
                EXPECT_TRUE(r.value(1).isNull());
            }
        }
        Forms::unload<frmVerifactu>();
    }
}

// A new property: a new CIF inserts one row with the middleware's id; a CIF on file keeps its
// row, which takes the new id; an empty box sends and stores nothing; a refusal tells so.
TEST_P(frmVerifactuTest, NewPropertyCreatesItAtTheMiddlewareThenStoresItsRow)
{
    struct Caso
    {
        const char *cif;
        const char *companyId;
        std::optional<S::Reply> respuesta;
        QStringList avisos;
        int filas;
        int idDelCif; // the PropertyID the CIF's row ends with, 0 for none
    };
    // "Nuevo" shows this box on every press, so it comes first in the boxes expected of each case,
    // also of those that send nothing.
    const QString info = QStringLiteral(
        "INFO: CREA PRIMERO LA PROPIEDAD Y LUEGO UNA VEZ CREADA SUBES EL CERTIFICADO");
    // Each case starts with two rows, CIF B1 and B2. In the first B12345678 is new, so there are
    // three rows and the new one has id 77. In the second B2 is already on file, so there are
    // still two and its id goes from 41 to 78. The rest must leave the two rows alone.
    const Caso casos[] = {
        { "B12345678", "12", S::answer(201, R"({"id":77})"), { info }, 3, 77 },
        { "B2", "12", S::answer(201, R"({"id":78})"), { info }, 2, 78 },
        { "", "12", std::nullopt, { info }, 2, 0 },
        { "B12345678", "", std::nullopt, { info }, 2, 0 },
        { "B12345678", "12", S::answer(201, R"({"name":"sin id"})"),
            { info, "Error: No se ha podido crear la Property. Revise log errores" }, 2, 0 },
        { "B12345678", "12", S::answer(500, "{}"),
            { info, "Error: No se ha podido crear la Property. Revise log errores" }, 2, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cif) + "/" + c.companyId);
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        propiedad(40, "B1", "Primero"); // the grid's current row
        propiedad(41, "B2", "Antiguo");
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        if (c.respuesta)
            mw->responde("/properties/create", *c.respuesta);
        frmVerifactu *v = abrePropiedades();
        // The boxes are cleared once the panel is open and before "Nuevo", so the information box
        // counts and nothing earlier does.
        dialogos.clear();
        v->bNuevo->press();
        // The certificate is uploaded to a property that already has an id, so its boxes are off
        // until the property exists.
        EXPECT_FALSE(v->modoEdicion());
        EXPECT_FALSE(v->txtPassword->isEnabled());
        EXPECT_FALSE(v->txtCertificado->isEnabled());
        EXPECT_FALSE(v->bExaminar->isEnabled());
        // The proposed date is today by the fixed clock, 1 March 2026. It is changed to the 31st
        // below so that the stored date can only come from the box.
        EXPECT_EQ(v->dtpActivar->date(), QDate(2026, 3, 1));
        // The quotes and the line break have to be escaped in the JSON sent, and the row must
        // still keep them as typed.
        v->txtNombre->setText(QStringLiteral("Hotel \"Sol\"\nNorte"));
        v->txtCIF->setText(QLatin1String(c.cif));
        // setCurrentIndex() called from code does not emit activated(), which Qt keeps for a
        // choice made by the user. The company's id box is filled by that signal, so the test
        // emits it by hand.
        const int sol = v->cmbCompany->findText(QStringLiteral("Grupo Sol"));
        if (*c.companyId) {
            v->cmbCompany->setCurrentIndex(sol);
            emit v->cmbCompany->activated(sol);
        }
        EXPECT_EQ(v->txtCompanyId->text(), QLatin1String(c.companyId));
        v->dtpActivar->setDate(QDate(2026, 3, 31));
        v->bGuardar->press();
        EXPECT_FALSE(v->fraPropiedad->isVisible());
        EXPECT_EQ(dialogos, c.avisos);
        const auto altas = peticiones("/properties/create");
        ASSERT_EQ(altas.size(), c.respuesta ? 1 : 0);
        if (!c.respuesta) {
            // The panel itself asked for one token to fetch the companies. A second one would mean
            // that the save went to the middleware before noticing the empty box.
            EXPECT_TRUE(peticiones("/authentication/get-token").size() == 1)
                << "only the companies' token";
        }
        if (c.respuesta) {
            // The whole body is compared, keys in alphabetical order. The one name goes out both
            // as businessName and as name, and the id is 0 because the middleware gives the real
            // one in its reply.
            EXPECT_EQ(QString::fromUtf8(altas[0].body),
                QStringLiteral(
                    "{\"businessName\":\"Hotel \\\"Sol\\\"\\nNorte\",\"companyId\":12,"
                    "\"contactEmail\":\"\",\"hash\":\"\",\"id\":0,"
                    "\"isCertificateActive\":false,\"name\":\"Hotel \\\"Sol\\\"\\nNorte\","
                    "\"notificationLanguage\":\"\",\"taxId\":\"")
                    + QLatin1String(c.cif) + QStringLiteral("\"}"));
        }
        EXPECT_EQ(v->rsPropiedades->rowCount(), c.filas) << "the grid refreshed";
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit"))->toInt(), c.filas);
        // A case with 0 stores nothing for the CIF, and there the row counts above are the check.
        if (c.idDelCif) {
            auto r = *db().first(QStringLiteral("SELECT * FROM VerifactuInit WHERE PropertyCIF = "
                                                "? AND PropertyID = ?"),
                { QLatin1String(c.cif), c.idDelCif });
            ASSERT_TRUE(r);
            EXPECT_EQ(r->value(QStringLiteral("PropertyName")).toString(),
                QStringLiteral("Hotel \"Sol\"\nNorte"));
            EXPECT_EQ(r->value(QStringLiteral("CompanyID")).toInt(), 12);
            EXPECT_EQ(Db::toDate(r->value(QStringLiteral("InitDate"))), QDate(2026, 3, 31));
            // Three rows mean that this one was inserted, and a new row starts with InitDone 0 and
            // ModoTest 1. A row that was on file is not held to these values.
            if (c.filas == 3) {
                EXPECT_EQ(r->value(QStringLiteral("InitDone")).toInt(), 0);
                EXPECT_EQ(r->value(QStringLiteral("ModoTest")).toInt(), 1);
            }
        }
        // The first row is the current one while the new property is saved. It has to come out
        // untouched, which shows that the write looks for the row by its CIF and does not take the
        // row under the cursor.
        auto primero = *db().first(
            QStringLiteral("SELECT PropertyID, PropertyName FROM VerifactuInit WHERE ID = ?"),
            { v->rsPropiedades->value(0, QStringLiteral("ID")) });
        ASSERT_TRUE(primero);
        EXPECT_EQ(primero->value(0).toInt(), 40) << "the current row is not the CIF's";
        EXPECT_EQ(primero->value(1).toString(), QStringLiteral("Primero"));
        Forms::unload<frmVerifactu>();
    }
}

// A terminal killed after the middleware made a new property and before its row was written:
// the next opening of the window finds the property there and keeps it as the CIF's row, or,
// when another terminal stored the CIF meanwhile, deletes it there; told once, on both engines.
TEST_P(frmVerifactuTest, ANewPropertyKilledBeforeItsRowIsSettledAtTheNextOpening)
{
    // Both cases leave the same traces of the killed terminal; they differ only in whether the CIF
    // has got a row before the window is opened again.
    struct Caso
    {
        const char *caso;
        int otraFila; // the PropertyID another terminal stored for the CIF, 0 for none
        const char *aviso;
        int bajas; // the middleware asked to delete property 77
    };
    const Caso casos[] = {
        { "kept", 0,
            "Alta de Property sin terminar: La Property 77 de Hotel Nuevo (CIF B12345678), que "
            "VERI*FACTU creó en un alta que no llegó a guardarse, queda guardada en la lista.",
            0 },
        { "the CIF stored meanwhile", 90,
            "Alta de Property sin terminar: La Property 77 de Hotel Nuevo (CIF B12345678), que "
            "VERI*FACTU creó en un alta que no llegó a guardarse, se ha eliminado allí: el CIF ya "
            "está en la lista.",
            1 },
    };
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The unfinished creation is remembered in VerifactuPropiedadesEnVuelo. The test reads that
    // table on a connection of its own choosing, with a second one available for it, and counts
    // the notes left.
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto notasQuedan = [&] {
        return notas->scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuPropiedadesEnVuelo"))
            .valueOr({})
            .toInt();
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        mw->responde("/companies/search", S::answer(200, R"([{"id":12,"name":"Grupo Sol"}])"));
        mw->responde("/properties/create", S::answer(201, R"({"id":77})"));
        // The search reply carries the taxId as well as the id. The next opening looks the
        // property up at the middleware, and the CIF is what links it to the note the killed
        // terminal left.
        mw->responde("/properties/search",
            S::answer(200, R"([{"id":77,"name":"Hotel Nuevo","taxId":"B12345678"}])"));
        // The deletion is answered in both cases; only the count expected in bajas tells whether
        // it may be asked for.
        mw->responde("/properties/delete-by-id/77", S::answer(201, "{}"));
        // The child gets what it needs through its environment: the connection to this test's
        // database, the address of this case's fake and the cIDKuz of the parent.
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_VF_URL"), mw->url().toUtf8());
        v.emplaceBack(QByteArray("KUZ_VF_IDKUZ"), cIDKuz.toUtf8());
        {
            // The child runs just the entry at the top of this document's tests, with its files
            // under a folder per case. The braces around it end the child's object before the
            // checks start.
            test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=PropiedadKillHijo.Entrada"),
                                       QStringLiteral("--gtest_brief=1") },
                v, carpeta.filePath(QString::fromUtf8(c.caso)));
            ASSERT_TRUE(hijo.iniciado());
            // Up to 60 seconds are allowed for the child to reach the hook. Only after its 'k' is
            // it certain that the property was made, so killing it earlier would test another
            // moment.
            ASSERT_EQ(hijo.esperaAviso(60000), 'k');
            hijo.mata();
        }
        // The three checks fix the state the kill leaves: the property made once at the
        // middleware, no row for it here and one note. Without the note the next opening would
        // have no way to know about property 77.
        ASSERT_EQ(peticiones("/properties/create").size(), 1);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit"))->toInt(), 0);
        EXPECT_EQ(notasQuedan(), 1);
        if (c.otraFila)
            propiedad(c.otraFila, "B12345678", "Otro");

        dialogos.clear();
        // Opening the window is all that is done: the settlement must not depend on a key being
        // pressed.
        abre();
        EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.aviso) });
        EXPECT_EQ(peticiones("/properties/delete-by-id/77").size(), c.bajas);
        QStringList filasCif;
        for (const QSqlRecord &r : filas("SELECT PropertyID, PropertyName, CompanyID FROM "
                                         "VerifactuInit WHERE PropertyCIF = 'B12345678'"))
            filasCif << QStringLiteral("%1|%2|%3")
                            .arg(r.value(0).toInt())
                            .arg(r.value(1).toString())
                            .arg(r.value(2).toInt());
        // With no other row the property is taken over as 77. With the other terminal's row the
        // CIF keeps property 90 and its name, so the CIF ends with exactly one row in either case.
        EXPECT_EQ(filasCif,
            QStringList {
                c.otraFila ? QStringLiteral("90|Otro|12") : QStringLiteral("77|Hotel Nuevo|12") });
        // The note has to go once the matter is settled, or each opening would settle it again.
        EXPECT_EQ(notasQuedan(), 0);
        // Settled once: the next opening tells nothing and asks the middleware nothing.
        Forms::unload<frmVerifactu>();
        dialogos.clear();
        // The fake keeps counting across both openings, so the searches made so far are noted and
        // the second opening must not add to them.
        const auto busquedas = peticiones("/properties/search").size();
        abre();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        EXPECT_EQ(peticiones("/properties/search").size(), busquedas);
        Forms::unload<frmVerifactu>();
    }
}

// Editing: the certificate is replaced when id, path and password are all given (accepted or
// refused, the row is written all the same); without a password nothing is sent and the row
// keeps the sealed empty text. No password is ever stored or logged in the clear.
TEST_P(frmVerifactuTest, EditReplacesTheCertificateAndWritesTheRowSealed)
{
    // The single quote would break an SQL text put together by hand and the double quote a JSON
    // one, so this password shows that both survive the way to the middleware and into the row.
    const QString clave = QStringLiteral("S3cr'et\"o");
    struct Caso
    {
        const char *password;
        std::optional<S::Reply> respuesta;
        const char *aviso;
        const char *estado;
    };
    // The password "0" is there because it is a given password and must be sent, although it could
    // be taken for an empty value. The last case leaves the box empty, and then neither a request
    // nor a box is expected.
    const Caso casos[] = {
        { "S3cr'et\"o", S::answer(200, R"({"expiresAt":"2030-05-31T10:00:00+02:00"})"),
            "Éxito: Certificado subido correctamente", "Certificado subido exitosamente" },
        { "S3cr'et\"o", S::answer(500, "{}"), "Error: Error interno del servidor (500)",
            "Error al subir certificado" },
        { "0", S::answer(500, "{}"), "Error: Error interno del servidor (500)",
            "Error al subir certificado" },
        { "", std::nullopt, nullptr, nullptr },
    };
    const QString ruta = certificado();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aviso ? c.aviso : "sin contraseña");
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        propiedad(40, "B1", "Primero");
        propiedad(41, "B2", "Antiguo");
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        if (c.respuesta)
            mw->responde("/properties/41/replace-certificate", *c.respuesta);
        frmVerifactu *v = abrePropiedades();
        // Without this the current row would be the first, property 40, and "Editar" would open
        // the wrong one.
        eligeFila(v, "B2");
        dialogos.clear();
        v->bEditar->press();
        EXPECT_TRUE(v->modoEdicion());
        EXPECT_EQ(v->txtNombre->text(), QStringLiteral("Antiguo"));
        EXPECT_EQ(v->txtIdProperty->text(), QStringLiteral("41"));
        EXPECT_EQ(v->txtCompanyId->text(), QStringLiteral("12"));
        EXPECT_EQ(v->dtpActivar->date(), QDate(2026, 1, 1));
        ASSERT_TRUE(v->bExaminar->isEnabled());
        // The handler serves the file dialog opened by "Examinar": it selects the certificate, and
        // the accept that follows returns that path to the window.
        alAbrir = [&](QDialog &d) {
            if (auto *f = qobject_cast<QFileDialog *>(&d)) {
                EXPECT_EQ(f->nameFilters(), QStringList { "Todos los archivos (*.*)" });
                f->selectFile(ruta);
            }
            d.accept();
        };
        v->bExaminar->press();
        alAbrir = {};
        EXPECT_EQ(v->txtCertificado->text(), ruta);
        EXPECT_EQ(v->txtPassword->echoMode(), QLineEdit::Password);
        v->txtPassword->setText(QString::fromUtf8(c.password));
        v->txtNombre->setText(QStringLiteral("Nuevo nombre"));
        // The file dialog was noted in dialogos too, so it is dropped before the save.
        dialogos.clear();
        v->bGuardar->press();
        EXPECT_EQ(dialogos, c.aviso ? QStringList { QString::fromUtf8(c.aviso) } : QStringList());
        const auto subidas = peticiones("/properties/41/replace-certificate");
        ASSERT_EQ(subidas.size(), c.respuesta ? 1 : 0);
        if (!c.respuesta) {
            EXPECT_EQ(peticiones("/authentication/get-token").size(), 1)
                << "only the companies' token";
        }
        // The label speaks only of an upload that was tried; without one it is not checked.
        if (c.estado) {
            EXPECT_EQ(v->lblEstadoCertificado->text(), QString::fromUtf8(c.estado));
        }
        EXPECT_FALSE(v->fraPropiedad->isVisible());
        auto r = *db().first(QStringLiteral("SELECT * FROM VerifactuInit WHERE PropertyID = 41"));
        ASSERT_TRUE(r);
        // The name is written in every case, also after the middleware answered 500: the upload
        // and the row do not depend on each other here.
        EXPECT_EQ(
            r->value(QStringLiteral("PropertyName")).toString(), QStringLiteral("Nuevo nombre"));
        EXPECT_EQ(r->value(QStringLiteral("PropertyCertificate")).toString(), ruta);
        // Checked by opening the seal and comparing the password inside, not by comparing the
        // sealed text, so the test does not depend on how the seal looks.
        const QString sellada = r->value(QStringLiteral("PasswordEncrypted")).toString();
        EXPECT_EQ(Crypto::openSecret(sellada), QString::fromUtf8(c.password));
        // Sealed whatever was typed: also "0" and the empty box.
        EXPECT_TRUE(Crypto::isSealed(sellada));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT PropertyName FROM VerifactuInit WHERE "
                                             "PropertyID = 40"))
                      ->toString(),
            QStringLiteral("Primero"));
        // Nowhere in the clear: not in the rows, not in the log.
        for (const char *tabla :
            { "SELECT * FROM VerifactuInit", "SELECT * FROM VeriFactu_LogErrores" })
            for (const QSqlRecord &fila : filas(tabla))
                for (int i = 0; i < fila.count(); ++i)
                    EXPECT_FALSE(fila.value(i).toString().contains(clave))
                        << tabla << " " << fila.fieldName(i).toStdString();
        if (c.respuesta) {
            EXPECT_TRUE(subidas[0].body.contains(c.password)) << "sent as typed";
            EXPECT_TRUE(subidas[0].body.contains("PFX")) << "with the file";
        }
        Forms::unload<frmVerifactu>();
    }
}

// A certificate that cannot be read is told and never sent; the row is written all the same.
TEST_P(frmVerifactuTest, ACertificateFileThatCannotBeReadIsToldAndNotSent)
{
    const QString carpeta = test::programFolder();
    const QString vacio = QDir(carpeta).filePath(QStringLiteral("vacio.pfx"));
    // Opening the file for writing creates it, and it is closed again at the end of the statement,
    // which leaves a file of 0 bytes.
    QFile(vacio).open(QIODevice::WriteOnly);
    // This file is not created: the name only has to lead nowhere.
    const QString falta = QDir(carpeta).filePath(QStringLiteral("no-esta.pfx"));
    const std::pair<QString, QString> casos[] = {
        { falta, QStringLiteral("Error: El archivo del certificado no existe: ") + falta },
        { vacio, QStringLiteral("Error: Error: El archivo está vacío (-2147221503)") },
    };
    // A single property, so it is the current row and "Editar" needs no choice before it. The
    // second pass edits the same row again and replaces the path the first one stored.
    propiedad(41, "B2", "Antiguo");
    for (const auto &[ruta, aviso] : casos) {
        SCOPED_TRACE(ruta.toStdString());
        frmVerifactu *v = abrePropiedades();
        v->bEditar->press();
        v->txtCertificado->setText(ruta);
        v->txtPassword->setText(QStringLiteral("clave"));
        dialogos.clear();
        v->bGuardar->press();
        EXPECT_EQ(dialogos, QStringList { aviso });
        EXPECT_EQ(v->lblEstadoCertificado->text(), QStringLiteral("Error al subir certificado"));
        // The file is checked before the upload, so the middleware does not receive a certificate
        // request with nothing in it.
        EXPECT_TRUE(peticiones("/properties/41/replace-certificate").isEmpty());
        // The path is stored as typed although it could not be read, so it can be seen and
        // corrected on the next edit.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT PropertyCertificate FROM VerifactuInit"))
                      ->toString(),
            ruta);
        Forms::unload<frmVerifactu>();
    }
}

// "Eliminar": the local row goes only once the middleware deleted the property; a refusal
// keeps it (it holds the only copy of the certificate's password) and says so.
TEST_P(frmVerifactuTest, DeleteKeepsTheRowWhenTheMiddlewareRefuses)
{
    struct Caso
    {
        S::Reply respuesta;
        bool borrada;
        QStringList avisos;
    };
    const Caso casos[] = {
        { S::answer(500, "{}"), false,
            { "Error: VERI*FACTU no ha eliminado la Property 41: se conserva en la lista. Revise "
              "log errores" } },
        { S::answer(201, "{}"), true, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.borrada);
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        propiedad(40, "B1");
        propiedad(41, "B2");
        // Both rows hold a sealed password, the piece of data that would be lost if the row went
        // while the property still existed at the middleware.
        sql(QStringLiteral("UPDATE VerifactuInit SET PasswordEncrypted = 'enc1:x'"));
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        mw->responde("/properties/delete-by-id/41", c.respuesta);
        frmVerifactu *v = abrePropiedades();
        eligeFila(v, "B2");
        dialogos.clear();
        v->bEliminar->press();
        EXPECT_EQ(dialogos, c.avisos);
        const auto bajas = peticiones("/properties/delete-by-id/41");
        // Either way the middleware is asked exactly once: a refusal is not tried again by itself.
        ASSERT_EQ(bajas.size(), 1);
        EXPECT_EQ(bajas[0].method, QByteArray("DELETE"));
        QStringList quedan;
        for (const QSqlRecord &r : filas("SELECT PropertyCIF FROM VerifactuInit ORDER BY ID"))
            quedan << r.value(0).toString();
        EXPECT_EQ(quedan, c.borrada ? QStringList { "B1" } : QStringList({ "B1", "B2" }));
        // The grid has to agree with the table, both when the row went and when it was kept.
        EXPECT_EQ(v->rsPropiedades->rowCount(), quedan.size());
        Forms::unload<frmVerifactu>();
    }
}

// "Buscar Propiedad": the middleware's properties in the combo, the chosen one's id beside it;
// none found says so.
TEST_P(frmVerifactuTest, PropertySearchFillsTheComboOrSaysNoneCameBack)
{
    frmVerifactu *v = abrePropiedades();
    // The reply can be set after the panel is open, because opening it asks only for the
    // companies. The empty list is a valid answer and not an error, so it gets a notice of its
    // own.
    mw->responde("/properties/search", S::answer(200, "[]"));
    v->bBuscar->press();
    EXPECT_EQ(dialogos, QStringList { ": No se devolvieron propiedades." });
    // The search panel is shown even with nothing in it, so the user can search again from there.
    EXPECT_TRUE(v->fraBuscar->isVisible());
    EXPECT_EQ(v->cmbBuscar->count(), 0);
    mw->responde("/properties/search",
        S::answer(200, R"([{"id":7,"name":"Hotel Sol"},{"id":8,"name":"Bar Luna"}])"));
    dialogos.clear();
    v->bBuscar->press();
    EXPECT_TRUE(dialogos.isEmpty());
    ASSERT_EQ(v->cmbBuscar->count(), 2);
    // Unlike the company's combo, this one needs no activated() signal: the change of index alone
    // brings the id of "Bar Luna", 8, to the label.
    v->cmbBuscar->setCurrentIndex(1);
    EXPECT_EQ(v->cmbBuscar->currentText(), QStringLiteral("Bar Luna"));
    EXPECT_EQ(v->lblId->text(), QStringLiteral("8"));
    v->bAceptarBuscar->press();
    EXPECT_FALSE(v->fraBuscar->isVisible());
}

// The billing query for the month of "Desde:" with the terminal's hashes, sent with GET; a
// reply shows formatted in a read-only viewer, none is an error notice.
TEST_P(frmVerifactuTest, BillingQueryAsksForTheMonthOfTheFirstDate)
{
    frmVerifactu *v = abre();
    // The last day of March, different from the month the window opens with, so the month 3 and
    // the year 2026 in the request can only come from this picker.
    v->dtpDesde->setDate(QDate(2026, 3, 31));
    mw->responde("/invoices/query-billing-system", S::answer(200, R"({"facturas":[{"n":"FS1"}]})"));
    QString visto;
    alAbrir = [&](QDialog &d) {
        // The viewer is told apart by the object name of its text box. Its text is copied here
        // because the window is gone once it has been accepted.
        if (auto *t = d.findChild<QPlainTextEdit *>(QStringLiteral("txtRespuesta"))) {
            EXPECT_TRUE(t->isReadOnly());
            visto = t->toPlainText();
        }
        d.accept();
    };
    v->bConsultar->press();
    const auto consultas = peticiones("/invoices/query-billing-system");
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0].method, QByteArray("GET"));
    // No row has been stored in VerifactuInit in this test, so the hashes "ph" and "hh" come from
    // the terminal's parameters and not from the header boxes. The body goes with a GET and is
    // compared byte for byte, spaces included.
    EXPECT_EQ(consultas[0].body,
        QByteArray(
            R"({"isTest": true, "month":3, "projectHash":"ph", "propertyHash":"hh","year":2026})"));
    EXPECT_EQ(dialogos, QStringList { "frmRespuestaAEAT" });
    // A QPlainTextEdit gives its lines back separated by \n, so the \r\n of the formatted text is
    // reduced to that before comparing.
    EXPECT_EQ(visto,
        QString(FormateaJSON(QStringLiteral(R"({"facturas":[{"n":"FS1"}]})")))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    mw->responde("/invoices/query-billing-system", S::answer(500, "{}"));
    dialogos.clear();
    v->bConsultar->press();
    EXPECT_EQ(dialogos,
        QStringList { "Consultar Facturas en AEAT: No se ha recibido respuesta de la AEAT. Revise "
                      "log errores" });
}

// The windows this one opens: the detail of a row ("Url QR"), the certificate window
// ("Parámetros"), the department picker writing code and name, and the code back to all.
TEST_P(frmVerifactuTest, OpensTheDetailTheParametersAndTheDepartmentPicker)
{
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                       "(1, 'Restaurante'), (2, 'Cafetería');"));
    Param.lAccesoDptos = QStringLiteral("0");
    Param.lTavon = QStringLiteral("0");
    // The record belongs to department 2, so the detail cannot get the right number from a default
    // of 1 or 0.
    envio(2, "FS7", "2026-02-28", "Pending");
    frmVerifactu *v = abre();
    v->bActualizar->press();
    QString factura;
    qint32 dpto = 0;
    QWidget *padre = nullptr;
    alAbrir = [&](QDialog &d) {
        // The values are copied while the detail is open, as it is no longer there to be asked
        // after the accept.
        if (auto *det = qobject_cast<maintenance::frmVeriDet *>(&d)) {
            factura = det->oFactura;
            dpto = det->oDpto;
            padre = det->frm;
        }
        d.accept();
    };
    // The key of a row is a widget set on the cell of column 8, the one headed "Url QR"; row 0 is
    // the only record.
    auto *boton = qobject_cast<TouchButton *>(
        v->grdEnvios->indexWidget(v->grdEnvios->gridModel()->index(0, 8)));
    ASSERT_TRUE(boton);
    EXPECT_EQ(boton->text(), QStringLiteral("Url QR"));
    boton->press();
    EXPECT_EQ(factura, QStringLiteral("FS7"));
    EXPECT_EQ(dpto, 2);
    EXPECT_EQ(padre, v);
    v->mnuParametros->trigger();
    EXPECT_EQ(dialogos, QStringList({ "frmVeriDet", "frmVeriConf" }));

    // The next box has to be the department picker, so the cast is direct; the name noted in
    // dialogos is checked afterwards. This handler does not accept the dialog itself: the picker's
    // own key closes it, because that key is what writes the choice back.
    alAbrir = [&](QDialog &d) {
        auto &p = static_cast<dialogs::frmDptos &>(d);
        EXPECT_EQ(p.frm, v);
        EXPECT_EQ(p.oControl, v->cCodDpto);
        // The picker's order is not assumed: the row of department 2 is looked for by its number.
        for (int i = 0; i < int(p.filas().size()); ++i)
            if (p.filas()[size_t(i)].IdDepartamento == 2)
                p.dxDBGrid1->moveTo(i);
        p.bAceptar->press();
    };
    // A real mouse click is sent, because the name box reacts to being tapped and is not one of
    // the keys that press() serves.
    QTest::mouseClick(v->cDpto, Qt::LeftButton);
    EXPECT_EQ(dialogos.value(2), QStringLiteral("frmDptos"));
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("2"));
    EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Cafetería"));
    QTest::mouseClick(v->cCodDpto, Qt::LeftButton);
    EXPECT_EQ(v->cCodDpto->caption(), QString());
    EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Todos"));
}

// The touch keyboard opens on the boxes it serves, from their keys and from a tap on the box.
TEST_P(frmVerifactuTest, TheTouchKeyboardWritesIntoTheBoxItWasOpenedFor)
{
    frmVerifactu *v = abrePropiedades();
    v->bNuevo->press();
    QWidget *destino = nullptr;
    alAbrir = [&](QDialog &d) {
        // The keyboard keeps the window and the box it has to write to; the box is noted to be
        // compared below.
        if (auto *t = qobject_cast<dialogs::frmTeclado *>(&d)) {
            EXPECT_EQ(t->frm, v);
            destino = t->oControl;
        }
        d.accept();
    };
    // Each entry pairs an action with the box the keyboard must then be opened for. The CIF and
    // the name appear twice, once by their key and once by a tap on the box itself.
    const std::pair<std::function<void()>, QWidget *> casos[] = {
        { [v] { v->bTecladoCompany->press(); }, v->txtCompany },
        { [v] { v->bTecladoNombre->press(); }, v->txtNombre },
        { [v] { v->bTecladoCIF->press(); }, v->txtCIF },
        { [v] { QTest::mouseClick(v->txtCIF, Qt::LeftButton); }, v->txtCIF },
        { [v] { QTest::mouseClick(v->txtNombre, Qt::LeftButton); }, v->txtNombre },
    };
    for (const auto &[abreTeclado, caja] : casos) {
        SCOPED_TRACE(caja->objectName().toStdString());
        // Reset for each case: otherwise a tap on the CIF that opened no keyboard would still pass
        // with the box left by the CIF's key just before.
        destino = nullptr;
        abreTeclado();
        EXPECT_EQ(destino, caja);
    }
}

// The window on the terminals' screen, with painted rows, and its properties panel.
TEST_P(frmVerifactuTest, Screenshots)
{
    propiedad(41, "B12345678", "Hotel Sol Playa");
    propiedad(42, "B87654321", "Bar Luna");
    sql(QStringLiteral("UPDATE VerifactuInit SET ProjectHash = '5f2c9a1e77d04b6a', "
                       "PropertyHash = 'a9d31c0e5b7f4e21'"));
    // The four records show accepted, pending and failed rows together, so the picture contains
    // the plain rows and both colours.
    envio(1, "FS101", "2026-02-28", "Correcto", "09:15:00");
    envio(1, "FS102", "2026-02-28", "Pending", "12:40:00", "");
    envio(2, "FS103", "2026-02-28", "Error", "13:05:00", "Incorrecto");
    envio(2, "FS104", "2026-02-28", "Correcto", "21:55:00");
    frmVerifactu *v = abre();
    v->bActualizar->press();
    v->rsEnvios->moveTo(3);
    // The pending layout and paint events are handled first, so the picture shows the window as it
    // ends up.
    QApplication::processEvents();
    // The limit is a screen of 1024 by 768: a window that grows beyond it would have parts out of
    // reach on the terminal.
    EXPECT_LE(v->width(), 1024);
    EXPECT_LE(v->height(), 768);
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("frmVerifactu")));
    Forms::unload<frmVerifactu>();
    // Loaded again after the unload, so the second picture starts from a fresh window with the
    // panel open.
    v = abrePropiedades();
    v->bEditar->press();
    // The property has company 12, and the card has to turn that number into the company's name in
    // the combo.
    EXPECT_EQ(v->cmbCompany->currentText(), QStringLiteral("Grupo Sol"));
    QApplication::processEvents();
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("frmVerifactuPropiedades")));
}

// A property edited here while another terminal saves it too: "Editar" shows the row as
// stored now; the other's change of a box left alone here stays, and its change of the box
// edited here refuses the save, naming the box, with nothing written.
TEST_P(frmVerifactuTest, AnEditedPropertyKeepsAnotherTerminalsChange)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        bool editando;
        const char *aviso;
        const char *fila; // PropertyName|PropertyCIF of property 41 afterwards
        // A certificate and its password are given too: sent only when the save stands.
        bool certificado = true;
    };
    // Property 41 starts as "Antiguo" with CIF B2, and this window changes only the name. The
    // other terminal's B9 is kept beside the new name in the first two cases. In the third both
    // changed the name, so the save is refused and "Hotel Luna" stays. The last gives no password
    // here, as a typed one would be a change of that same box.
    const Caso casos[] = {
        { "before Editar", "UPDATE VerifactuInit SET PropertyCIF = 'B9' WHERE PropertyID = 41",
            false, nullptr, "Nuevo nombre|B9" },
        { "another box", "UPDATE VerifactuInit SET PropertyCIF = 'B9' WHERE PropertyID = 41", true,
            nullptr, "Nuevo nombre|B9" },
        { "the same box",
            "UPDATE VerifactuInit SET PropertyName = 'Hotel Luna' WHERE PropertyID = 41", true,
            "Otro terminal ha cambiado «Nombre Fiscal»", "Hotel Luna|B2" },
        // The password the card never shows: another terminal's stays.
        { "the password",
            "UPDATE VerifactuInit SET PasswordEncrypted = 'sellada' WHERE PropertyID = 41", true,
            nullptr, "Nuevo nombre|B2|sellada", false },
    };
    // A second connection plays the other terminal, and it also reads the results, so only what
    // has really been committed counts.
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // Gives the name and the CIF joined by a bar, and an empty text when the row is missing or
    // cannot be read, which matches no expected value. The password is added only when it is
    // exactly the other terminal's 'sellada', so the other cases do not depend on the seal.
    const auto fila = [&b](int propertyId) {
        const auto r = b->first(QStringLiteral("SELECT PropertyName, PropertyCIF, "
                                               "PasswordEncrypted FROM VerifactuInit WHERE "
                                               "PropertyID = ?"),
            { propertyId });
        if (!r.ok() || !r->has_value())
            return QString();
        QString f = (*r)->value(0).toString() + u'|' + (*r)->value(1).toString();
        if ((*r)->value(2).toString() == u"sellada")
            f += QStringLiteral("|sellada");
        return f;
    };
    const QString ruta = certificado();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        propiedad(40, "B1", "Primero");
        propiedad(41, "B2", "Antiguo");
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        mw->responde("/properties/41/replace-certificate", S::answer(200, "{}"));
        frmVerifactu *v = abrePropiedades();
        eligeFila(v, "B2");
        // The change comes after the panel has read its list and before "Editar", so the grid's
        // copy is out of date. The card has to read the row again and show B9 instead of B2.
        if (!c.editando) {
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        }
        v->bEditar->press();
        ASSERT_TRUE(v->modoEdicion());
        if (!c.editando) {
            EXPECT_EQ(v->txtCIF->text(), QStringLiteral("B9")) << "as stored now";
        }
        v->txtNombre->setText(QStringLiteral("Nuevo nombre"));
        if (c.certificado) {
            v->txtCertificado->setText(ruta);
            v->txtPassword->setText(QStringLiteral("clave"));
        }
        // Here the card is already open, so the difference can only be noticed when saving, by
        // comparing the row with what the card had loaded.
        if (c.editando) {
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        }
        dialogos.clear();
        v->bGuardar->press();
        // Only the notices about another terminal are kept, since a save with a certificate also
        // shows the result of the upload.
        const QStringList avisos = dialogos.filter(u"Otro terminal");
        if (c.aviso) {
            ASSERT_EQ(avisos.size(), 1) << dialogos.join(u'|').toStdString();
            EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.aviso))) << avisos[0].toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << dialogos.join(u'|').toStdString();
            EXPECT_FALSE(v->fraPropiedad->isVisible());
        }
        EXPECT_EQ(fila(41), QString::fromUtf8(c.fila));
        // The neighbouring property must not be touched by either terminal's change.
        EXPECT_EQ(fila(40), QStringLiteral("Primero|B1"));
        // The certificate goes only with a save that stands.
        EXPECT_EQ(peticiones("/properties/41/replace-certificate").size(),
            c.certificado && !c.aviso ? 1 : 0);
        Forms::unload<frmVerifactu>();
    }
}

// A new property of a CIF another terminal stored since "Nuevo" is refused as a code taken:
// found before the middleware is asked, nothing is sent; found once it answered, under the lock
// of the write, the property it just made is taken back there. Either way the other's row stays
// alone and the card keeps what was typed. A CIF on file before "Nuevo" keeps its row, as a new
// property of it always has.
TEST_P(frmVerifactuTest, ANewPropertyOfACifAnotherTerminalJustStoredIsRefused)
{
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // Stands for the other terminal's save: a finished row for CIF B3 with property 55, written on
    // the second connection so that the window knows nothing of it.
    const auto otroGuarda = [&b] {
        ASSERT_TRUE(b->exec(QStringLiteral("INSERT INTO VerifactuInit (InitDone, PropertyID, "
                                           "PropertyCIF, PropertyName, CompanyID) VALUES (0, 55, "
                                           "'B3', 'Hotel Luna Otro', 12)"))
                        .ok());
    };
    for (const bool mientrasResponde : { false, true }) {
        SCOPED_TRACE(mientrasResponde ? "while the middleware answers" : "before Aceptar");
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        propiedad(40, "B1", "Primero");
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = Param.lURL_Private_Verifactu = mw->url();
        S::Reply alta = S::answer(201, R"({"id":77})");
        // The pause of 1.5 seconds opens the gap in which the other terminal can store its row:
        // after the request has left and before its answer arrives.
        alta.delayMs = mientrasResponde ? 1500 : 0;
        mw->responde("/properties/create", alta);
        mw->responde("/properties/delete-by-id/77", S::answer(201, "{}"));
        // The panel opens with only B1 on file, so at "Nuevo" the CIF B3 is free. That is what
        // separates this test from a CIF already on file, whose row would be updated.
        frmVerifactu *v = abrePropiedades();
        v->bNuevo->press();
        v->txtNombre->setText(QStringLiteral("Hotel Luna"));
        v->txtCIF->setText(QStringLiteral("B3"));
        const int sol = v->cmbCompany->findText(QStringLiteral("Grupo Sol"));
        v->cmbCompany->setCurrentIndex(sol);
        emit v->cmbCompany->activated(sol);
        // The timer goes off 300 ms later, inside the wait of the press below, because the window
        // goes on handling events while it waits. The row is thus stored after the first look at
        // the CIF and well before the reply at 1500 ms, so only the second look, made at the
        // write, can find it.
        if (mientrasResponde)
            QTimer::singleShot(300, v, otroGuarda);
        else
            otroGuarda();
        dialogos.clear();
        v->bGuardar->press();
        EXPECT_EQ(dialogos, QStringList { "Error de código: El código B3 ya existe..." })
            << dialogos.join(u'|').toStdString();
        // With the row there before the save neither request is made. With the row stored
        // meanwhile the property is created once and deleted once, so that property 77 does not
        // stay at the middleware without a row here.
        EXPECT_EQ(peticiones("/properties/create").size(), mientrasResponde ? 1 : 0);
        EXPECT_EQ(peticiones("/properties/delete-by-id/77").size(), mientrasResponde ? 1 : 0);
        // The card stays open with its text, so the user can correct the CIF without typing the
        // rest again.
        EXPECT_TRUE(v->fraPropiedad->isVisible());
        EXPECT_EQ(v->txtNombre->text(), QStringLiteral("Hotel Luna"));
        const auto filas = b->query(QStringLiteral("SELECT PropertyID, PropertyName FROM "
                                                   "VerifactuInit WHERE PropertyCIF = 'B3'"));
        ASSERT_TRUE(filas.ok());
        // Exactly one row for the CIF, and it is still the other terminal's: id 55 and its own
        // name, neither replaced nor doubled by this save.
        ASSERT_EQ(filas->size(), 1);
        EXPECT_EQ((*filas)[0].value(0).toInt(), 55);
        EXPECT_EQ((*filas)[0].value(1).toString(), QStringLiteral("Hotel Luna Otro"));
        Forms::unload<frmVerifactu>();
    }
}

} // namespace
