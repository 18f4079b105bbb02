// The payment-method window on the demo site, pressed as a person does: the menu item, how a
// row is shown, the checks of a save in their order, a creation and a change read back, the
// delete's repositioning, the pickers, the copy frame and the cloud PMS's payment types; and the
// department window's concept fetch, which shares the cloud frame.
#include "app/main/MenuAreas.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/PaletaColores.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmPagos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/HttpTestServer.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace frm_pagos_tests {

using namespace kuz;
using kuz::maintenance::frmPagos;
using kuz::platform::Form;
using kuz::platform::Forms;
using kuz::platform::Modal;
using kuz::test::HttpTestServer;

// Notices are compared as "title: text" on one line, the form in which the dialog helper records
// them, so the words before the first colon belong to the dialog's title.
const QString kSinConexion = QStringLiteral(
    "Error conexión: No hay conexión con PMS, los datos pueden no estar actualizados");

// The windows from Forms, the modal script and the terminal globals outlive a single test, so
// SetUp copies the globals it finds and TearDown puts everything back. Tests press the window's
// keys, read avisos for what the user was told, and use pago() and cuenta() for what the database
// really holds.
class FrmPagos : public kuz::test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or fatally failed base setup gives no database to work on, so nothing below
        // may run. Returning here matters because a skip inside the base SetUp does not stop this
        // one.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Copied before nCodDpto is changed below, so that TearDown restores the values found and
        // not the ones used by this test.
        m_param = terminal::Param;
        m_cadena = terminal::lCodigoCadena;
        m_hotel = terminal::lCodigoHotel;
        // Department 1 is the restaurant, whose nine demo methods the counts in these tests start
        // from.
        terminal::Param.nCodDpto = 1;
        // From here a dialog that opens is answered by the helper: its text is added to avisos and
        // its yes or no comes from respuestas. A test may assign respuestas again later without
        // installing the helper again.
        kuz::test::respondeDialogos(avisos, respuestas);
    }

    void TearDown() override
    {
        // The script goes first: several tests install a lambda that holds references to their own
        // locals, and those are already gone here. A dialog opened while a window unloads would
        // otherwise run it.
        Modal::script({});
        Forms::unload<frmPagos>();
        Forms::unload<maintenance::frmManD>();
        // The windows are unloaded before the server, the globals and the database go, so none of
        // them is alive while what it works with is being taken down.
        m_servidor.reset();
        terminal::Param = m_param;
        terminal::lCodigoCadena = m_cadena;
        terminal::lCodigoHotel = m_hotel;
        DbTest::TearDown();
    }

    // Activates the window without showing it. Tests that check focus or visibility, or that click
    // with the mouse, call show() themselves. The window belongs to Forms: do not delete it, and
    // do not use the pointer after Forms::unload<frmPagos>().
    frmPagos *abre()
    {
        auto *w = Forms::get<frmPagos>();
        w->activate();
        return w;
    }

    // The window shown on the demo method of that code.
    frmPagos *abreEn(int codigo)
    {
        auto *w = abre();
        w->show();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the code is not found the test is marked as failed but goes on with
        // the window on another row.
        EXPECT_TRUE(w->Data1->findFirst(
            [codigo](const QSqlRecord &f) { return f.value("IdCodFormaPago").toInt() == codigo; }));
        return w;
    }

    // The cloud hotel: chain "CAD", hotel "H1" on a local test server.
    void nube()
    {
        // Answers are queued with m_servidor->reply() before the key that sends the request is
        // pressed. The flag lActivadaConexionPMSCloud is not touched here, since the department
        // window's test checks the window with and without it.
        m_servidor = std::make_unique<HttpTestServer>();
        // Both codes end up in the path of the request: "CAD" and "H1" give
        // /CAD/property/H1/payment.
        terminal::lCodigoCadena = QStringLiteral("CAD");
        terminal::lCodigoHotel = QStringLiteral("H1");
        terminal::Param.lURLServidorPMS = m_servidor->url();
        terminal::Param.lUserNameAuth = QStringLiteral("usuario");
        terminal::Param.lpasswordAuth = QStringLiteral("clave");
        terminal::Param.lTimeOutPMS = 2000;
    }

    // Reads the row from the database and not from the window, so it shows what was stored and not
    // what the card displays. A row that does not exist gives an empty record, which the delete
    // test takes as "deleted"; a failed query also marks the test as failed.
    QSqlRecord pago(int dpto, int codigo)
    {
        auto r = db().first(QStringLiteral("SELECT * FROM Formas_Pago WHERE IdDepartamento = ? "
                                           "AND IdCodFormaPago = ?"),
            { dpto, codigo });
        EXPECT_TRUE(r.ok());
        // The first asterisk opens the result and the second the optional row inside it, so both
        // checks have to come before.
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }

    int cuenta(int dpto)
    {
        auto r = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM Formas_Pago WHERE IdDepartamento = ?"), { dpto });
        // A failed query gives -1, which can never equal an expected number of rows.
        return r.ok() ? r->toInt() : -1;
    }

    // The department shown, its methods read again.
    void muestraDpto(frmPagos *w, int dpto)
    {
        // The window takes the department from this caption. The picker that bDpto_Click opens is
        // turned down, so the code put here stays and the methods are read for it.
        w->cCodDpto->setCaption(QString::number(dpto));
        Modal::script([](QDialog &d) { d.reject(); });
        w->bDpto_Click();
        // There is one modal script at a time, and the line above the click replaced the recording
        // one. Without this call the later dialogs of the test would be rejected without leaving a
        // trace in avisos.
        kuz::test::respondeDialogos(avisos, respuestas);
    }

    QStringList avisos;
    QList<bool> respuestas;
    std::unique_ptr<HttpTestServer> m_servidor;

private:
    // The terminal globals as SetUp found them; TearDown writes them back.
    terminal::TerminalParams m_param;
    QString m_cadena, m_hotel;
};

// The menu call does not return until the window is closed, so the values are read inside the
// script, while the window is open, and compared after the call.
TEST_P(FrmPagos, TheMenuItemOpensTheRestaurantsNineMethods)
{
    QString titulo, modo, primera, visa, dpto;
    // Starts at a value no list can have, so a script that never met the window fails the
    // comparison with 9.
    int filas = -1;
    Modal::script([&](QDialog &d) {
        if (auto *w = qobject_cast<frmPagos *>(&d)) {
            titulo = w->windowTitle();
            filas = w->Data1->rowCount();
            modo = w->cModo->caption();
            dpto = w->cCodDpto->caption() + u'/' + w->cDpto->caption() + u'/'
                + w->cCodDptoIni->caption();
            primera
                = w->cCódigo->text() + u'/' + w->cDescripción->text() + u'/' + w->bModelo->text();
            // One step down from the first row, so the cloud fields read next are those of the
            // second method.
            w->bAbajoM_Click();
            visa = w->txtCodPagoCloud->text() + u'/' + w->txtNomPagoCloud->text();
            // Closes the window from inside the script; this is what lets abreVentanaArea return.
            w->bCerrar_Click();
            return;
        }
        // A dialog other than the window is recorded and accepted, so an unexpected notice fails
        // the last check instead of leaving the test waiting.
        avisos << kuz::test::textoDialogo(d);
        d.accept();
    });
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmPagos"), {}));
    EXPECT_EQ(titulo, QStringLiteral("Formas de Pago"));
    EXPECT_EQ(filas, 9);
    EXPECT_EQ(modo, QStringLiteral("Consulta"));
    EXPECT_EQ(dpto, QStringLiteral("1/Restaurante/1"));
    EXPECT_EQ(primera, QStringLiteral("1/Efectivo/1 - Efectivo"));
    EXPECT_EQ(visa, QStringLiteral("VISA/Tarjeta de crédito"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// How each stored row is shown: the diversion flags decide whether their fields are loaded.
TEST_P(FrmPagos, ARowIsShownByTheLoadRules)
{
    QTemporaryDir carpeta;
    const QString imagen = carpeta.filePath(QStringLiteral("visa.png"));
    // A real picture on disk for the second row, whose button must show an icon. The first row
    // names a file that does not exist, to check the opposite.
    QImage(8, 8, QImage::Format_RGB32).save(imagen);
    // Row 1 has its three diversion flags clear but the fields behind them filled. Row 2 has all
    // three set with codes that exist. Row 3 has the hotel and concept flags set with codes found
    // in neither list, 77 and 999. Department 7 is new, so no demo method mixes with them.
    sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (7, 'Spa');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, CopiasImp, ImporteTicket, DesvioRuta, cRutaInput, cRutaOutput, "
            "cRutaPara, DesvioPMSSQL, CodHotelDesvioPMS, DesvioConceptoDpto, IdCodConcepto, "
            "CODIGO_PMS_CLOUD, nom_pms_cloud, lImagen, RutaImagen) VALUES "
            "(7, 1, 'Clipper', 1, NULL, 2, 9.5, 0, '/in', '/out', '/par', 0, '2', 0, '102', "
            "NULL, NULL, 1, '/no/existe.png'),"
            "(7, 2, 'Desviada', 2, 'HAB', 1, 0.1, 1, '/in', '/out', '/par', 1, '2', 1, '102', "
            "'3', 'Bizum', 1, '")
        + imagen
        + QStringLiteral("'),"
                         "(7, 3, 'Sin hotel', 4, 'DTO', 1, 0, 0, NULL, NULL, NULL, 1, '77', 1, "
                         "'999', '0', 'x', 0, NULL)"));
    auto *w = abre();
    muestraDpto(w, 7);
    ASSERT_EQ(w->Data1->rowCount(), 3);
    // Puts the whole card into one line, so that a row is checked with a single comparison and a
    // failure shows all its fields side by side.
    auto estado = [w] {
        QStringList e;
        int tipo = -1;
        // The position of the ticked option is the stored Tipo, and -1 means that none is ticked.
        for (size_t i = 0; i < w->bTipo.size(); ++i)
            if (w->bTipo[i]->isChecked())
                tipo = int(i);
        // The three paths are joined without a separator, as input, output and parameters. The
        // frame is asked with isEnabledTo(cFicha) because plain isEnabled() would also be false
        // whenever the card around it is disabled, which would hide the effect of the diversion
        // flag.
        e << QString::number(tipo) << w->cCódigoFront->text() << w->lcopiaImp->text()
          << w->ImpTicket->text()
          << (w->SiDesvio->isChecked() ? QStringLiteral("desvío") : QStringLiteral("-"))
          << w->txtFrontInput2->text() + w->txtFrontOutput2->text() + w->txtFrontPara2->text()
          << (w->FrameFront2->isEnabledTo(w->cFicha) ? QStringLiteral("on") : QStringLiteral("off"))
          << w->txtCodHotel->text() << w->cmbHotel->currentText() << w->txtIdConcepto->text()
          << w->CmbConceptos->currentText() << w->txtCodPagoCloud->text()
          << w->txtNomPagoCloud->text()
          << (w->bModelo->icon().isNull() ? QStringLiteral("sin imagen")
                                          : QStringLiteral("imagen"));
        return e.join(u'|');
    };
    // Row 1: DesvioRuta is 0, so "/in", "/out" and "/par" are not shown and the frame is off;
    // DesvioPMSSQL is 0, so the stored hotel "2" appears as 0; the Null cloud fields also appear
    // as 0. Row 3: 77 and 999 stay in their boxes while the lists show the unassigned entry. That
    // entry has two spellings that differ by one blank, and both are compared exactly. Amounts use
    // the decimal comma: 9.5 is "9,5".
    const char *esperados[] = {
        "1||2|9,5|-||off|0|< Sin Asignar>|0|< Sin Asignar>|0|0|sin imagen",
        "2|HAB|1|0,1|desvío|/in/out/par|on|2|Hotel Demo Centro|102|Bar|3|Bizum|imagen",
        "4|DTO|1|0|-||off|77|< Sin Asignar >|999|< Sin Asignar>|0|x|sin imagen",
    };
    for (int i = 0; i < 3; ++i) {
        w->Data1->moveTo(i);
        EXPECT_EQ(estado(), QString::fromUtf8(esperados[i])) << i;
    }
    w->Data1->moveTo(0);
    // The path stays on the button even though its file cannot be loaded and no icon is shown.
    // That is how the save further down can store the same RutaImagen again.
    EXPECT_EQ(dialogs::tagControl(w->bModelo), QStringLiteral("/no/existe.png"));

    // Saved as shown: the fields a clear diversion emptied, and "0" for the Nulls.
    w->bModificar_Click();
    // The row was stored without a front code, and a method of type 1 is not saved without one.
    // The code is typed only so that the save goes through.
    w->cCódigoFront->setText(QStringLiteral("CLI"));
    w->bAceptar_Click();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QSqlRecord r = pago(7, 1);
    // A save writes the card and not the earlier row: the paths that were stored under a clear
    // DesvioRuta are gone once the method is saved, even though nobody edited them.
    EXPECT_EQ(r.value("cRutaInput").toString() + r.value("cRutaOutput").toString()
            + r.value("cRutaPara").toString(),
        QString());
    for (const char *columna :
        { "CodHotelDesvioPMS", "IdCodConcepto", "CODIGO_PMS_CLOUD", "nom_pms_cloud" })
        EXPECT_EQ(r.value(columna).toString(), QStringLiteral("0")) << columna;
    EXPECT_EQ(r.value("RutaImagen").toString(), QStringLiteral("/no/existe.png"));
}

// Each refusal in its order: the notice, the focus, nothing written, the typed values kept.
TEST_P(FrmPagos, EachCheckRefusesTheSaveInItsOrder)
{
    // One attempt at a creation: what is typed, the notice expected and the field that must get
    // the focus. A null foco means that the focus is not checked for that case.
    struct Caso
    {
        const char *codigo, *descripcion, *front;
        int tipo;
        const char *copias, *importe, *aviso, *foco;
    };
    // Several cases break more than one rule, which is what proves the order. With a blank code,
    // no description and no front code, the code alone is told; with code 20 and the other two
    // blank, the description is. Types 0, 1 and 3 need a front code. For type 2 the length is what
    // counts: "1234567" has 7 characters and the limit is 6. Copies that are not a number give a
    // conversion error, while -1, 100 and 99999 give the range notice.
    const Caso casos[] = {
        { "", "Vale", "VAL", 0, "1", "0",
            "Error de código: El código ha de ser numérico y es obligatorio...", "cCódigo" },
        { "  ", "", "", 0, "1", "0",
            "Error de código: El código ha de ser numérico y es obligatorio...", "cCódigo" },
        { "A1", "Vale", "VAL", 0, "1", "0",
            "Error de código: El código ha de ser numérico y es obligatorio...", "cCódigo" },
        { "20", " ", "", 0, "1", "0", "Error en la descripción: La Descripción es obligatoria...",
            "cDescripción" },
        { "20", "Vale", " ", 0, "1", "0",
            "Error en el código Front: El Código de Front es obligatorio...", "cCódigoFront" },
        { "20", "Vale", "", 1, "1", "0",
            "Error en el código Front: El Código de Front es obligatorio...", "cCódigoFront" },
        { "20", "Vale", "", 3, "1", "0",
            "Error en el código Front: El Código de Front es obligatorio...", "cCódigoFront" },
        { "20", "Vale", "1234567", 2, "1", "0",
            "Error longitud Folio PMS: Error Código Front, no puede ser mayor de 6 carácteres!",
            nullptr },
        { "20", "Vale", "VAL", 0, "dos", "0",
            "Error: 13: No se puede convertir «dos» de Nº Copias:", nullptr },
        { "20", "Vale", "VAL", 0, "-1", "0",
            "Valor fuera de rango: «Nº Copias» ha de estar entre 0 y 99.", "lcopiaImp" },
        { "20", "Vale", "VAL", 0, "100", "0",
            "Valor fuera de rango: «Nº Copias» ha de estar entre 0 y 99.", "lcopiaImp" },
        { "20", "Vale", "VAL", 0, "99999", "0",
            "Valor fuera de rango: «Nº Copias» ha de estar entre 0 y 99.", "lcopiaImp" },
        { "20", "Vale", "VAL", 0, "1", "9,5€",
            "Error: 13: No se puede convertir «9,5€» de Importe Ticket", nullptr },
    };
    auto *w = abre();
    w->show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aviso);
        w->bAlta_Click();
        w->cCódigo->setText(QString::fromUtf8(c.codigo));
        w->cDescripción->setText(QString::fromUtf8(c.descripcion));
        w->cCódigoFront->setText(QString::fromUtf8(c.front));
        w->bTipo[size_t(c.tipo)]->setChecked(true);
        w->lcopiaImp->setText(QString::fromUtf8(c.copias));
        w->ImpTicket->setText(QString::fromUtf8(c.importe));
        // Takes the focus away from the fields, so that finding it on the expected one proves that
        // this refusal moved it there and that it was not left over from the previous case.
        w->setFocus();
        avisos.clear();
        w->bAceptar_Click();
        // The whole list is compared, so a second notice after the first refusal also fails.
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
        if (c.foco) {
            EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(),
                QString::fromUtf8(c.foco));
        }
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        EXPECT_EQ(w->cCódigoFront->text(), QString::fromUtf8(c.front));
        EXPECT_EQ(cuenta(1), 9);
        // The refused creation is still open; cancelling it lets the next case start from the
        // browsing mode.
        w->bCancelar_Click();
    }

    // The ends of the copies' range are taken: 0 leaves them to the terminal's own count.
    const std::pair<const char *, int> extremos[] = { { "0", 20 }, { "99", 21 } };
    // Each end gets its own code because the first one is really stored: a second creation with 20
    // would be refused as taken.
    for (const auto &[copias, codigo] : extremos) {
        SCOPED_TRACE(copias);
        w->bAlta_Click();
        w->cCódigo->setText(QString::number(codigo));
        w->cDescripción->setText(QStringLiteral("Vale"));
        w->cCódigoFront->setText(QStringLiteral("VAL"));
        w->lcopiaImp->setText(QString::fromUtf8(copias));
        avisos.clear();
        w->bAceptar_Click();
        EXPECT_EQ(avisos, QStringList());
        EXPECT_EQ(pago(1, codigo).value("CopiasImp").toString(), QString::fromUtf8(copias));
    }
}

TEST_P(FrmPagos, ACreationAndAChangeAreStoredAndATakenCodeIsTold)
{
    // Gives the method on screen values that differ from the defaults, such as 3 copies and the
    // cloud code 4. If the new card took anything from it, the checks below would see it.
    sql(QStringLiteral("UPDATE Formas_Pago SET DesvioRuta = 1, cRutaInput = '/i.dbf', cRutaOutput "
                       "= '/o.dbf', cRutaPara = '/p.dbf', CopiasImp = 3, NoActuFront = 1, "
                       "CODIGO_PMS_CLOUD = '4', nom_pms_cloud = 'Caja' WHERE IdDepartamento = 1 "
                       "AND IdCodFormaPago = 1"));
    auto *w = abre();
    w->bAlta_Click();
    // A new method starts as cash, without picture or voucher, and from the defaults in
    // everything else: nothing of the method shown.
    EXPECT_TRUE(w->bTipo[0]->isChecked());
    EXPECT_EQ(w->cCódigo->text() + w->cDescripción->text() + w->cCódigoFront->text(), QString());
    EXPECT_EQ(w->ImpTicket->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lcopiaImp->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtFrontInput2->text(), QString());
    EXPECT_EQ(w->txtCodPagoCloud->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->cActuFront->isChecked());
    EXPECT_TRUE(w->cCódigo->isEnabled());

    // The blanks around the code are not kept: the row is found below under 12. The line break
    // inside the description is dropped as well, so "Habitación\r\nVIP" is stored as
    // "HabitaciónVIP".
    w->cCódigo->setText(QStringLiteral(" 12 "));
    w->cDescripción->setText(QStringLiteral("Habitación\r\nVIP"));
    w->bTipo[2]->setChecked(true);
    // The dot groups thousands, so "1.250" is stored as 1250.0000. The comma marks decimals: the
    // "12,5" typed in the change further down becomes 12.5000.
    w->ImpTicket->setText(QStringLiteral("1.250"));
    w->cTicketE->setChecked(true);
    w->SSDesvioHotel->setChecked(true);
    // The code box and the list follow each other. Typing hotel 1 selects its name in the list,
    // and choosing "Desayunos" in the concept list writes 103 into the box.
    w->txtCodHotel->setText(QStringLiteral("1"));
    EXPECT_EQ(w->cmbHotel->currentText(), QStringLiteral("Hotel Demo Playa"));
    w->CheckDesvioConcepto->setChecked(true);
    w->CmbConceptos->setCurrentText(QStringLiteral("Desayunos"));
    EXPECT_EQ(w->txtIdConcepto->text(), QStringLiteral("103"));
    w->cAllInclusive->setChecked(true);
    // An empty cloud code is stored as "0", the same value that a new card starts with.
    w->txtCodPagoCloud->clear();
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Efectivo")) << "the first row stays";
    QSqlRecord r = pago(1, 12);
    // Compares the amount as text with its four decimals instead of as a floating-point number, so
    // the check is exact.
    const auto importe = [](const QSqlRecord &f) {
        return platform::Importe::fromVariant(f.value("ImporteTicket")).valueOr({}).toSqlText();
    };
    EXPECT_EQ(r.value("Descripcion").toString(), QStringLiteral("HabitaciónVIP"));
    // Type 2 is saved with an empty front code, which types 0, 1 and 3 do not allow.
    EXPECT_EQ(r.value("Codigo_Front").toString(), QString());
    EXPECT_EQ(r.value("Tipo").toInt(), 2);
    EXPECT_EQ(importe(r), QStringLiteral("1250.0000"));
    EXPECT_EQ(r.value("EsTicket").toInt(), 1);
    EXPECT_EQ(r.value("CopiasImp").toInt(), 1);
    EXPECT_EQ(r.value("DesvioRuta").toInt(), 0);
    EXPECT_EQ(r.value("cRutaPara").toString(), QString());
    EXPECT_EQ(r.value("DesvioPMSSQL").toInt(), 1);
    EXPECT_EQ(r.value("CodHotelDesvioPMS").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("DesvioConceptoDpto").toInt(), 1);
    EXPECT_EQ(r.value("IdCodConcepto").toString(), QStringLiteral("103"));
    EXPECT_EQ(r.value("CODIGO_PMS_CLOUD").toString(), QStringLiteral("0"));
    EXPECT_EQ(r.value("nom_pms_cloud").toString(), QStringLiteral("0"));
    EXPECT_EQ(r.value("Allinclusive").toInt(), 1);
    EXPECT_EQ(r.value("EsCredito").toInt(), 0);
    EXPECT_EQ(r.value("Traspasado").toInt(), 0);
    EXPECT_EQ(r.value("lImagen").toInt(), 0);

    // The same code again: told, and the card keeps what was typed.
    w->bAlta_Click();
    // The front code is left empty here, yet the one notice is about the code that is already
    // taken.
    w->cCódigo->setText(QStringLiteral("12"));
    w->cDescripción->setText(QStringLiteral("Otra"));
    w->bTipo[4]->setChecked(true);
    w->bAceptar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error de código: El código 12 ya existe...") });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Otra"));
    w->bCancelar_Click();

    // A change: the code locked, the credit and transfer flags and the picture path kept.
    sql(QStringLiteral("UPDATE Formas_Pago SET EsCredito = 1, Traspasado = 1, RutaImagen = "
                       "'/img/visa.png', lImagen = 1 WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago = 2"));
    // The row was changed by SQL behind the window's back. The list has to be read again before
    // editing, or the card would still hold the earlier picture values.
    w->Data1->refresh();
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &f) { return f.value("IdCodFormaPago").toInt() == 2; }));
    // The row number is kept to check that a change, unlike the repositioning of a delete, leaves
    // the cursor where it was.
    const int fila = w->Data1->currentRow();
    avisos.clear();
    w->bModificar_Click();
    EXPECT_FALSE(w->cCódigo->isEnabled());
    EXPECT_FALSE(w->bNum->isEnabled());
    w->cDescripción->setText(QStringLiteral("Visa Oro"));
    w->cCódigoFront->setText(QStringLiteral("VISORO"));
    w->ImpTicket->setText(QStringLiteral("12,5"));
    w->bTipo[3]->setChecked(true);
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(w->Data1->currentRow(), fila);
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Visa Oro"));
    r = pago(1, 2);
    EXPECT_EQ(r.value("Descripcion").toString(), QStringLiteral("Visa Oro"));
    EXPECT_EQ(r.value("Codigo_Front").toString(), QStringLiteral("VISORO"));
    EXPECT_EQ(r.value("Tipo").toInt(), 3);
    EXPECT_EQ(importe(r), QStringLiteral("12.5000"));
    // EsCredito and Traspasado start at 0 in a creation, but a change has to leave them as they
    // are: the save must not write its creation defaults over them.
    EXPECT_EQ(r.value("EsCredito").toInt(), 1);
    EXPECT_EQ(r.value("Traspasado").toInt(), 1);
    EXPECT_EQ(r.value("RutaImagen").toString(), QStringLiteral("/img/visa.png"));
    EXPECT_EQ(r.value("nom_pms_cloud").toString(), QStringLiteral("Tarjeta de crédito"));
    // Back in browsing mode, the row keys must work again after the save. The casts give the three
    // buttons one common type for the list.
    for (QWidget *b : { static_cast<QWidget *>(w->bModificar), static_cast<QWidget *>(w->bEliminar),
             static_cast<QWidget *>(w->bArribaM) })
        EXPECT_TRUE(b->isEnabled());
}

// The first method of an empty department, then the deletes: the second remaining row becomes
// current, or the only one; the last delete leaves the row keys disabled.
// Typed on the keyboard, a description longer than its column is told and left out, never cut
// or stored whole; what the column holds goes in, on both engines.
TEST_P(FrmPagos, ADescriptionTypedLongerThanItsColumnKeepsWhatTheColumnHolds)
{
    auto *w = abre();
    w->show();
    // "Tarjeta " has 8 characters, so 25 repeats make the 200 of the notice. The second text is
    // cut to 50, exactly the width of the column. The two are typed in this order, one for each
    // time the keyboard opens.
    const QString largo = QStringLiteral("Tarjeta ").repeated(25);
    QStringList tecleos = { largo, largo.left(50) };
    // Replaces the usual answers, because the on-screen keyboard has to be typed on. The other
    // dialogs are still recorded in avisos, which the checks below depend on.
    Modal::script([&](QDialog &d) {
        if (!kuz::test::tecleaSiEsTeclado(d, tecleos)) {
            avisos << kuz::test::textoDialogo(d);
            d.accept();
        }
    });
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("12"));
    w->cCódigoFront->setText(QStringLiteral("VAL"));
    w->bTipo[0]->setChecked(true);
    w->bAlfa->press();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Texto demasiado largo: «Descripcion» admite 50 caracteres "
                                     "y el texto tiene 200: no se ha cambiado.") });
    // The long text is refused as a whole: the box stays empty and does not receive the first 50
    // characters.
    EXPECT_TRUE(w->cDescripción->text().isEmpty());
    avisos.clear();
    w->bAlfa->press();
    EXPECT_EQ(w->cDescripción->text(), largo.left(50));
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(pago(1, 12).value("Descripcion").toString(), largo.left(50));
}

TEST_P(FrmPagos, DeletesMoveToTheSecondRemainingRowAndTheLastDisablesTheRowKeys)
{
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (7, 'Spa')"));
    auto *w = abre();
    muestraDpto(w, 7);
    EXPECT_EQ(w->Data1->rowCount(), 0);
    // Three creations in an empty department. Afterwards the card shows "Pago 1", since a creation
    // does not move the cursor to the new row once there is a current one.
    for (const char *codigo : { "1", "2", "3" }) {
        w->bAlta_Click();
        w->cCódigo->setText(QLatin1String(codigo));
        w->cDescripción->setText(QStringLiteral("Pago ") + QLatin1String(codigo));
        w->cCódigoFront->setText(QStringLiteral("F"));
        w->bAceptar_Click();
    }
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Pago 1"));

    // The question is declined first: nothing may be deleted, so the three rows have to be still
    // there.
    respuestas = { false };
    w->bEliminar_Click();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Eliminar Registro: ¿Desea eliminar el registro: 1?") });
    EXPECT_EQ(cuenta(7), 3);

    struct Paso
    {
        int quedan;
        const char *actual;
    };
    // Starting with methods 1, 2 and 3, deleting 1 leaves 2 and 3, and the second of them, "Pago
    // 3", becomes current. Deleting 2 leaves 3 alone, so it is current again. Deleting 3 leaves no
    // row and an empty card.
    for (const Paso &p : { Paso { 2, "Pago 3" }, Paso { 1, "Pago 3" }, Paso { 0, "" } }) {
        SCOPED_TRACE(p.quedan);
        // The previous delete left the cursor on the second row. Without this step the next pass
        // would delete method 3 instead of method 2.
        w->Data1->moveFirst();
        respuestas = { true };
        w->bEliminar_Click();
        EXPECT_EQ(cuenta(7), p.quedan);
        EXPECT_EQ(w->cDescripción->text(), QString::fromUtf8(p.actual));
    }
    // With no row there is nothing to delete, change or move to, so these keys are off while a
    // creation stays possible.
    for (QWidget *b : { static_cast<QWidget *>(w->bEliminar), static_cast<QWidget *>(w->bModificar),
             static_cast<QWidget *>(w->bArribaM), static_cast<QWidget *>(w->bAbajoM) })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->bAlta->isEnabled());

    // A new method cancelled in the empty department leaves the cleared card on screen.
    w->bAlta_Click();
    w->cDescripción->setText(QStringLiteral("Borrador"));
    w->bCancelar_Click();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Borrador"));
}

// "Cheque Regalo" (9) on a line of the day's tickets or of an open table, booked by another
// terminal, in any of its five slots or as the line's method: the delete is refused with its
// notice, the method and the card stay. A free slot's code, another department's line or a
// slot without money leave it free to go.
TEST_P(FrmPagos, AMethodTheOpenDayHoldsIsNotDeleted)
{
    // One line written by another terminal. The columns follow Departamento in the INSERT, so the
    // first number in valores is the department; borra tells whether the delete should go through.
    struct Caso
    {
        const char *nombre;
        const char *tabla;
        const char *columnas;
        const char *valores;
        bool borra;
    };
    // A slot is a method in Fp and its amount in Imp with the same digit, counted from 0, so Fp4
    // is the fifth. "1, 9, 0.10" is department 1, method 9, ten cents: enough to hold the method.
    // The same slot code with an amount of 0 is not, nor is a line of department 2.
    const Caso casos[] = {
        { "a ticket paid by it", "Tira", "Fp0, Imp0", "1, 9, 18.18", false },
        { "its fifth slot", "Tira", "Fp4, Imp4", "1, 9, 0.10", false },
        { "a line without slots", "Tira", "FormadePago", "1, 9", false },
        { "an open table's part payment", "TiraAbierta", "Fp1, Imp1", "1, 9, 5", false },
        { "an open table's line", "TiraAbierta", "FormadePago", "1, 9", false },
        { "a slot without money", "Tira", "Fp2, Imp2", "1, 9, 0", true },
        { "another department", "TiraAbierta", "Fp0, Imp0", "2, 9, 5", true },
    };
    const QString aviso = QStringLiteral("Error de Integridad: No puede eliminar esta forma de "
                                         "pago, por que la usan tiquets del día o mesas "
                                         "abiertas...");
    auto otro = secondConnection();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case may have deleted method 9 and has left its line behind. Both tables
        // are emptied and the method is created again so that the cases do not influence each
        // other.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM Formas_Pago "
                           "WHERE IdDepartamento = 1 AND IdCodFormaPago = 9; INSERT INTO "
                           "Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) "
                           "VALUES (1, 9, 'Cheque Regalo', 1)"));
        ASSERT_TRUE(otro->exec(QStringLiteral("INSERT INTO %1 (Departamento, %2) VALUES (%3)")
                                   .arg(QLatin1String(c.tabla), QLatin1String(c.columnas),
                                       QLatin1String(c.valores)))
                        .ok());
        auto *w = abreEn(9);
        ASSERT_EQ(w->cDescripción->text(), QStringLiteral("Cheque Regalo"));
        avisos.clear();
        respuestas = { true };
        w->bEliminar_Click();
        // An empty record means that the row is gone, so this is the real outcome of the delete,
        // whatever was told.
        EXPECT_EQ(pago(1, 9).isEmpty(), c.borra);
        if (c.borra) {
            EXPECT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        } else {
            // The first text is the question and the second the refusal. value(1) gives an empty
            // string when there is no second text, so the check fails normally, where an index
            // beyond the end would stop the program.
            EXPECT_EQ(avisos.value(1), aviso) << avisos.join(u'\n').toStdString();
            EXPECT_EQ(avisos.size(), 2);
            EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Cheque Regalo"));
        }
        // The next case has to read the department again from the database, so it starts with a
        // newly loaded window.
        Forms::unload<frmPagos>();
    }
}

// Another terminal holds the row for longer than the lock wait: the shared "busy" wording, the
// window still changing with what was typed, and the save goes through once the lock is gone.
TEST_P(FrmPagos, ASaveWaitingTooLongForAnotherTerminalIsToldAndKeepsTheCard)
{
    auto *w = abre();
    w->bModificar_Click();
    w->cDescripción->setText(QStringLiteral("Efectivo caja 2"));
    auto otro = secondConnection();
    // Held in an optional so that the other terminal's transaction can be finished in the middle
    // of the test and not at its end.
    std::optional<platform::Transaction> suya;
    suya.emplace(*otro);
    ASSERT_TRUE(suya->active()) << suya->error().toStdString();
    // An update that is not committed keeps the row locked, and this is what the save below has to
    // wait for.
    ASSERT_TRUE(otro->exec(QStringLiteral("UPDATE Formas_Pago SET CopiasImp = 4 WHERE "
                                          "IdDepartamento = 1 AND IdCodFormaPago = 1"))
                    .ok());
    // The window's own connection is opened again with a lock wait of 200 ms, so the save gives up
    // soon and the test does not sit through the configured wait.
    platform::ConnectionSettings impaciente = database().settings();
    impaciente.lockTimeoutMs = 200;
    ASSERT_TRUE(db().open(impaciente).ok());
    w->bAceptar_Click();
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Error: ") + platform::DbError::userText(platform::DbErrorKind::Busy) });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Efectivo caja 2"));

    // The rollback releases the lock and drops the other terminal's CopiasImp as well. The second
    // save is pressed without typing anything again, so it proves that the refused one kept both
    // the mode and the text.
    suya->rollback();
    suya.reset();
    avisos.clear();
    w->bAceptar_Click();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(pago(1, 1).value("Descripcion").toString(), QStringLiteral("Efectivo caja 2"));
}

// Each picker opens on its target; the code only while creating; a cancelled file dialog keeps
// the path; an image picker left without a picture unticks "Botón con Imagen".
TEST_P(FrmPagos, EachPickerWritesIntoItsTarget)
{
    auto *w = abre();
    w->show();
    QStringList vistos;
    // What the next picker should choose: a file for the file dialogs, a picture for the image
    // picker. Empty means that the user cancels or leaves without a picture.
    QString elige;
    Modal::script([&](QDialog &d) {
        if (auto *f = qobject_cast<QFileDialog *>(&d)) {
            vistos << f->windowTitle() + u'|' + f->nameFilters().join(u';');
            if (elige.isEmpty()) {
                d.reject();
                return;
            }
            f->selectFile(elige);
            d.accept();
            return;
        }
        // Any dialog that is not a file dialog is treated as a Form without a check, so this
        // script suits only steps that open pickers and no message box.
        auto &f = static_cast<Form &>(d);
        vistos << d.objectName() + u'>' + (f.oControl ? f.oControl->objectName() : QString());
        // The image picker returns its choice through the tag of the target control and not
        // through the dialog's result, which is why it can be rejected right after.
        if (d.objectName() == u"frmImag")
            dialogs::ponTag(f.oControl2, elige);
        d.reject();
    });
    struct Caso
    {
        QWidget *disparador;
        const char *visto;
    };
    w->bAlta_Click();
    const Caso casos[] = {
        { w->bNum, "frmNum>cCódigo" },
        { w->lCod, "frmNum>cCódigo" },
        { w->cCódigo, "frmNum>cCódigo" },
        { w->lcopiaImp, "frmNum>lcopiaImp" },
        { w->ImpTicket, "frmNum>ImpTicket" },
        { w->bAlfa, "frmTeclado>cDescripción" },
        { w->lNombre, "frmTeclado>cDescripción" },
        { w->cCódigoFront, "frmTeclado>cCódigoFront" },
        { w->lPass, "frmTeclado>cCódigoFront" },
    };
    // The keys are pressed through press(); the labels and boxes get a real mouse click, for which
    // the window was shown at the start.
    for (const Caso &c : casos) {
        vistos.clear();
        if (auto *b = qobject_cast<platform::TouchButton *>(c.disparador))
            b->press();
        else
            QTest::mouseClick(c.disparador, Qt::LeftButton);
        EXPECT_EQ(vistos, QStringList { QString::fromUtf8(c.visto) })
            << c.disparador->objectName().toStdString();
    }
    w->bCancelar_Click();
    w->bModificar_Click();
    vistos.clear();
    // In a change the code is part of what identifies the row and is locked, so neither its box
    // nor its label may open the number pad.
    QTest::mouseClick(w->cCódigo, Qt::LeftButton);
    QTest::mouseClick(w->lCod, Qt::LeftButton);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u',').toStdString();

    // The three front-office files; a cancel keeps the path.
    QTemporaryDir carpeta;
    elige = carpeta.filePath(QStringLiteral("cargos.dbf"));
    // Creates an empty file, so that the name given to the file dialogs exists on disk.
    QFile(elige).open(QIODevice::WriteOnly);
    // The boxes of the three files belong to the diversion: their frame is disabled while this is
    // not ticked.
    w->SiDesvio->setChecked(true);
    vistos.clear();
    w->Command10->press();
    w->Command11->press();
    w->Command12->press();
    EXPECT_EQ(w->txtFrontOutput2->text() + w->txtFrontInput2->text() + w->txtFrontPara2->text(),
        elige + elige + elige);
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("Actualización del Front Office|Archivos dBase (*.dbf)"),
            QStringLiteral("Consultas al Front Office|Archivos dBase (*.dbf)"),
            QStringLiteral("Parámetros del Front Office|Archivos dBase (*.dbf)") }));
    // From here the file dialog is cancelled, and the path chosen before must remain in the box.
    elige.clear();
    QTest::mouseClick(w->Label18, Qt::LeftButton);
    EXPECT_EQ(w->txtFrontOutput2->text(), carpeta.filePath(QStringLiteral("cargos.dbf")));

    // The image picker, by name, on the model button.
    vistos.clear();
    w->bImagen->setChecked(true);
    elige = QStringLiteral("/img/visa.png");
    w->bModelo->press();
    EXPECT_TRUE(w->bImagen->isChecked());
    EXPECT_EQ(dialogs::tagControl(w->bModelo), elige);
    // The second visit leaves the picker without a picture, so there is nothing to draw on the
    // button and the tick has to go.
    elige.clear();
    w->bModelo->press();
    EXPECT_FALSE(w->bImagen->isChecked());
    EXPECT_EQ(vistos, QStringList(2, QStringLiteral("frmImag>bModelo")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The copy frame: the list's department is the source; nothing is asked while the frame still
// holds it; a declined question closes the window.
TEST_P(FrmPagos, TheCopyFrameCopiesTheListsMethodsIntoThePickedDepartment)
{
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (7, 'Spa')"));
    auto *w = abre();
    w->show();
    w->bCopiar_Click();
    EXPECT_FALSE(w->dbGrid1->isVisible());
    EXPECT_TRUE(w->fPagos->isVisible());
    // The frame still holds department 1, which is also the source, so there is nothing to copy:
    // it closes without a question and the list comes back.
    w->bCopiaFP_Click();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(w->dbGrid1->isVisible());
    EXPECT_FALSE(w->fPagos->isVisible());

    w->bCopiar_Click();
    // This caption is the destination, while the department of the list remains the source. The
    // two blanks before the 7 in the question are part of the expected text.
    w->cCodDptoIni->setCaption(QStringLiteral("7"));
    respuestas = { true };
    w->bCopiaFP_Click();
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("Copiar Formas de Pago: ¿Desea copiar las Formas de Pago "
                                      "del Dpto: 1 al Dpto:  7?"),
            QStringLiteral("Aviso: Proceso finalizado...") }));
    EXPECT_EQ(cuenta(7), 9);
    EXPECT_EQ(pago(7, 2).value("nom_pms_cloud").toString(), QStringLiteral("Tarjeta de crédito"));

    avisos.clear();
    // Emptied so that the count of 0 after the declined question can only mean that nothing was
    // copied.
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 7"));
    w->bCopiar_Click();
    respuestas = { false };
    w->bCopiaFP_Click();
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(cuenta(7), 0);
    EXPECT_FALSE(w->isVisible());
}

// The cloud PMS's payment types: fetched into the frame, browsed, and the current one mapped
// to the method being changed; without the hotel the frame stays shut and the rows stay.
TEST_P(FrmPagos, ThePaymentTypesOfTheCloudAreFetchedBrowsedAndMapped)
{
    nube();
    auto *w = abreEn(3);
    w->bModificar_Click();
    w->SSTab1->setCurrentIndex(2);

    // The connection is dropped without an answer, which must give the notice and leave the two
    // payment types already stored: the old catalogue is not cleared before the new one has
    // arrived.
    m_servidor->reply(HttpTestServer::closeWithoutAnswer());
    w->Command1->press();
    EXPECT_EQ(avisos, QStringList { kSinConexion });
    EXPECT_FALSE(w->frCLOUD->isVisible());
    EXPECT_EQ(
        filas({ "SELECT COUNT(*) FROM PMS_TIPOS_PAGO" }), QStringList { QStringLiteral("2") });

    avisos.clear();
    // Amex is sent second but has to be listed first, so the frame does not follow the order of
    // the answer. Number and name lead to the same order here, so the test does not tell which one
    // is used.
    m_servidor->reply(HttpTestServer::answer(200,
        R"({"count": 3, "list": [{"id": 31, "name": "Mastercard"}, {"id": 30, "name": "Amex"},
            {"id": 32, "name": "Visa"}]})"));
    w->Command1->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(m_servidor->requests().back().target, "/CAD/property/H1/payment");
    ASSERT_TRUE(w->frCLOUD->isVisible());
    auto &lista = *w->frCLOUD->Adodc1;
    ASSERT_EQ(lista.rowCount(), 3);
    EXPECT_EQ(lista.currentRow(), 0);
    EXPECT_EQ(lista.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("Amex"));
    // Command5 goes back and Command4 forward, and both stop at the ends: back from 0 stays at 0,
    // and three steps forward from 0 give 1, 2 and 2. One step back then leaves row 1, Mastercard,
    // which Command6 takes as it closes the frame.
    w->frCLOUD->Command5->press();
    EXPECT_EQ(lista.currentRow(), 0);
    for (int i = 0; i < 3; ++i)
        w->frCLOUD->Command4->press();
    EXPECT_EQ(lista.currentRow(), 2);
    w->frCLOUD->Command5->press();
    w->frCLOUD->Command6->press();
    EXPECT_FALSE(w->frCLOUD->isVisible());
    EXPECT_EQ(w->txtCodPagoCloud->text() + u'/' + w->txtNomPagoCloud->text(),
        QStringLiteral("31/Mastercard"));
    // Closing the frame only filled the two boxes of the card; this save is what writes them to
    // the method.
    w->bAceptar_Click();
    const QSqlRecord r = pago(1, 3);
    EXPECT_EQ(r.value("CODIGO_PMS_CLOUD").toString(), QStringLiteral("31"));
    EXPECT_EQ(r.value("nom_pms_cloud").toString(), QStringLiteral("Mastercard"));

    // An empty catalogue: the keys do nothing and the close takes nothing.
    m_servidor->reply(HttpTestServer::answer(200, R"({"count": 0, "list": []})"));
    w->bModificar_Click();
    w->Command1->press();
    ASSERT_TRUE(w->frCLOUD->isVisible());
    // With no rows there is no current one to take, so the 31 that was saved before must survive
    // the close.
    w->frCLOUD->Command4->press();
    w->frCLOUD->Command5->press();
    w->frCLOUD->Command6->press();
    EXPECT_EQ(w->txtCodPagoCloud->text(), QStringLiteral("31"));
    EXPECT_FALSE(w->frCLOUD->isVisible());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The department window's concept key: shown only with the cloud PMS on; it fills the concepts
// and opens the frame for browsing, whose close changes nothing of the department.
TEST_P(FrmPagos, TheDepartmentWindowFetchesTheConceptsForBrowsing)
{
    nube();
    auto *d = Forms::get<maintenance::frmManD>();
    d->activate();
    d->show();
    EXPECT_FALSE(d->btnPMS->isVisible());
    // The window decides on this key when it loads, so it is unloaded and opened again after the
    // flag is set; setting the flag alone would not be seen by the open one.
    Forms::unload<maintenance::frmManD>();
    terminal::Param.lActivadaConexionPMSCloud = 1;
    d = Forms::get<maintenance::frmManD>();
    d->activate();
    d->show();
    ASSERT_TRUE(d->btnPMS->isVisible());
    // The key stands on the card, which takes clicks only while editing.
    d->bModificar_Click();
    ASSERT_TRUE(d->btnPMS->isEnabled());
    const QString dpto = d->cDescripción->text();
    m_servidor->reply(HttpTestServer::answer(
        200, R"({"count": 1, "list": [{"id": 501, "name": "Room service"}]})"));
    // Here the whole list of concepts is requested, with the limit as part of the address, and it
    // is stored in PMS_CONCEPTOS, as the last check shows.
    d->btnPMS->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(m_servidor->requests().back().target, "/CAD/property/H1/service?limit=1000");
    ASSERT_TRUE(d->frCLOUD->isVisible());
    EXPECT_EQ(d->frCLOUD->Adodc1->rowCount(), 1);
    // With a single concept, forward and back are both at an end, so the cursor stays on row 0.
    d->frCLOUD->Command4->press();
    d->frCLOUD->Command5->press();
    EXPECT_EQ(d->frCLOUD->Adodc1->currentRow(), 0);
    EXPECT_TRUE(kuz::test::guardaEnPantalla(*d, QStringLiteral("frmManD-frCLOUD")));
    d->frCLOUD->Command6->press();
    EXPECT_FALSE(d->frCLOUD->isVisible());
    EXPECT_EQ(d->cDescripción->text(), dpto);
    // The whole table is compared, so a concept left from before the fetch would fail the test
    // too.
    EXPECT_EQ(filas({ "SELECT ID, NOMBRE FROM PMS_CONCEPTOS" }),
        QStringList { QStringLiteral("501|Room service") });
}

TEST_P(FrmPagos, Screenshot)
{
    nube();
    auto *w = abreEn(2);
    // In the order of the tabs, because the loop index selects the tab as well as the name. Adding
    // or moving a tab means changing this list and the loop's limit.
    const char *pestañas[] = { "parametros", "front", "pms" };
    for (int i = 0; i < 3; ++i) {
        w->SSTab1->setCurrentIndex(i);
        const QString nombre = QStringLiteral("frmPagos-") + QString::fromUtf8(pestañas[i]);
        EXPECT_TRUE(kuz::test::guardaEnPantalla(*w, nombre));
        // The same view again at 1920 by 1080, saved under its own name so that it does not
        // replace the first picture.
        EXPECT_TRUE(
            kuz::test::guardaEnPantalla(*w, nombre + QStringLiteral("_1920"), QSize(1920, 1080)));
    }
    w->bModificar_Click();
    // The answer has to be waiting before Command1 is pressed, or the frame would not open for its
    // picture.
    m_servidor->reply(HttpTestServer::answer(200,
        R"({"count": 2, "list": [{"id": 1, "name": "Efectivo"}, {"id": 2, "name": "Tarjeta"}]})"));
    w->Command1->press();
    EXPECT_TRUE(kuz::test::guardaEnPantalla(*w, QStringLiteral("frmPagos-frCLOUD")));
    EXPECT_TRUE(kuz::test::guardaEnPantalla(
        *w, QStringLiteral("frmPagos-frCLOUD_1920"), QSize(1920, 1080)));
    w->frCLOUD->Command6->press();
    w->bCancelar_Click();
    w->SSTab1->setCurrentIndex(0);
    w->bCopiar_Click();
    EXPECT_TRUE(kuz::test::guardaEnPantalla(*w, QStringLiteral("frmPagos-copia")));
}

// Tests written with TEST_P do not run until they are instantiated; this line runs all the tests
// above against the databases of the fixture.
KUZ_INSTANTIATE_DB_TEST(FrmPagos);

} // namespace frm_pagos_tests
