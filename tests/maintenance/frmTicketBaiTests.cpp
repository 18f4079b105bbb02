// The TicketBAI window on both engines, offscreen, against the fake signer: what it opens with,
// the period's documents and their drawn result, the viewer, the department filter, the resend
// of focused and selected rows and its bound, the re-sign of a ticket that closed unsigned, and
// where its socket's arrivals go.
#include "maintenance/frmTicketBai.h"

#include "charging/ConectorCashlogy.h"
#include "dialogs/frmDptos.h"
#include "fiscal/ticketbai/SitioTicketBai.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <optional>
#include <tuple>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::ticketbai;
using kuz::maintenance::frmTicketBai;
using platform::Forms;
using test::FirmanteTBAIFalso;

namespace {

// The text is 98 letters plus "==", 100 characters in all, which is the longest value the
// TicketBAI schema takes for the previous invoice's signature. It can therefore be compared whole
// with what a re-signed ticket carries.
const QString kCabezaTBAI = QString(98, QLatin1Char('Q')) + QStringLiteral("==");

// Holds what the tests share: the values of the globals they change, a scripted answer for the
// modal dialogs, and helpers that write database rows, tap the grid and read both back. The window
// talks to the fake signer through the published m_servicio for a resend and through its own
// socket for a re-sign, so a test drives the window and then looks at m_firmante, at the tables
// and at avisos.
class frmTicketBaiTest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the code below needs its database. When it skips or
        // fails there is nothing to prepare, so the rest is not run.
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The day after the fake authority's reception date, so that "today" and the reply's
        // date differ.
        platform::Clock::set(QDateTime(QDate(2026, 12, 19), QTime(0, 5, 0)));
        // These are process-wide globals, kept here so that TearDown can give the next test the
        // values this one found.
        m_indice = cTBAIIndiceCertificado;
        m_prueba = Param.lTest;
        m_acceso = Param.lAccesoDptos;
        Param.lAccesoDptos = QStringLiteral("0");
        // The index is set to something other than "1", the value a focused row's resend sends in
        // the same field. The two ways of resending can then be told apart in the signer's
        // requests.
        cTBAIIndiceCertificado = QStringLiteral("4");
        // Adds a second department for the filter tests and makes invoice 119 of series 0726 the
        // chain head of department 7, so ticket 120 is the next link. HACIENDA becomes 2, the
        // value the settings box is later compared with.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (8, 'Terraza', 10, 1, 40, 10, 'T8');"
            "UPDATE TicketBai SET HACIENDA = 2;"
            "INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, NumFactura, "
            "FechaExpedicion, Signature) VALUES (7, '0726', 119, '2026-12-16', '%1')")
                .arg(kCabezaTBAI));
        PublicaServicioVentas(&m_servicio);
        // Modal dialogs would block an offscreen run, so this answers them. The department
        // selector gets the row whose id is m_eleccion, or Cancelar when no row has it. Another
        // dialog has its text added to avisos and is accepted, which lets tests compare the boxes
        // in the order they appeared.
        platform::Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmDptos") {
                auto &p = static_cast<dialogs::frmDptos &>(d);
                m_posSelector = p.pos();
                for (int i = 0; i < int(p.filas().size()); ++i)
                    if (p.filas()[size_t(i)].IdDepartamento == m_eleccion) {
                        // The grid is moved before Aceptar is pressed, so that the wanted row is
                        // the current one when the selector closes.
                        p.dxDBGrid1->moveTo(i);
                        p.bAceptar->press();
                        return;
                    }
                p.bCancelar->press();
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT leaves its window loaded. It is unloaded first, while
        // the published service and the dialog script are still in place.
        if (Forms::loaded<frmTicketBai>())
            Forms::unload<frmTicketBai>();
        PublicaServicioVentas(nullptr);
        platform::Modal::script({});
        // After a skip, SetUp returned before keeping the old values, so the members are empty and
        // writing them back would wipe the globals.
        if (!IsSkipped()) {
            cTBAIIndiceCertificado = m_indice;
            Param.lTest = m_prueba;
            Param.lAccesoDptos = m_acceso;
        }
        test::SitioTicketBai::TearDown();
    }

    // A detail row of department `dpto`, series "0726" or "0826".
    void documento(int dpto, int factura, const QString &estado, const QDate &envio,
        const QString &xml = QStringLiteral("<xml/>"),
        const QString &respuesta = QStringLiteral("<r/>"), const QString &serie = {})
    {
        // Without an explicit series, department 7 gives "07" + "26" = "0726". The two pieces are
        // joined after arg() because Qt reads up to two digits in a place marker: "0%126" would be
        // taken as marker %12 followed by a 6. DESCRIPCION starts as 'previa' so that a stored
        // reply is recognisable, while PROCESADA and Fecha_recepcion stay null.
        auto r = db().exec(
            QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, "
                           "Hora, Huella_TBAI, Signature_TBAI, URL_QR_TBAI, XML_FIRMADO_TBAI, "
                           "RESPUESTA_TBAI, ESTADO, DESCRIPCION, CODIGO_VALIDACION, "
                           "DESCRIPCION_VALIDACION, FECHA_ENVIO) VALUES (?, ?, ?, ?, 'h', 's', "
                           "'u', ?, ?, ?, 'previa', '', '', ?)"),
            { dpto,
                serie.isEmpty() ? QStringLiteral("0%1").arg(dpto) + QStringLiteral("26") : serie,
                factura, QTime(9, 5, 30), xml, respuesta, estado, envio });
        // An ASSERT in a helper leaves the helper, not the test that called it. The test goes on
        // and fails later on the row it doesn't find.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Ticket `n` closed unsigned and moved out by the Z, with its unsigned detail row.
    void ticketZ(int n)
    {
        // Two lines that add up to the ticket's total: 2 x 3.30 + 1 x 0.10 = 6.70, which is the
        // 6.09 base plus 10 % tax. Both rows repeat the ticket's totals in Imp0 and Imp0Iva.
        for (const auto &[sec, codigo, uds, importe] :
            { std::tuple { 1, 1, 2, "3.30" }, std::tuple { 2, 2, 1, "0.10" } }) {
            // The lines are dated 17 December, a minute before midnight, while the detail row is
            // dated the 18th and the clock stands on the 19th. A date taken from the wrong place
            // therefore shows in the signed document.
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                    "SerieTicket, Edo, Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, "
                    "FechaHotel, Hora, Fecha, Tips, Imp0, Imp0Iva, Fp0) VALUES (7, 'A', ?, ?, 0, "
                    "'A7', 'Cobrado', 1, ?, ?, ?, 0, 0, ?, ?, ?, 0, 6.09, 6.70, 1)"),
                { sec, n, codigo, uds, test::eur(importe).toVariant(), QDate(2026, 12, 17),
                    QTime(23, 59, 0), QDate(2026, 12, 17) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        sinFirmar(n);
    }
    // Writes the detail row alone, without ticket lines, so a test can decide where the lines are.
    // Hash, signature, QR address, XML and state are empty strings, not nulls. The old reply
    // '<vieja/>' is there to show whether a re-sign clears it.
    void sinFirmar(int n)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, "
                                          "SerieFactura, Factura, Huella_TBAI, Signature_TBAI, "
                                          "URL_QR_TBAI, XML_FIRMADO_TBAI, RESPUESTA_TBAI, ESTADO, "
                                          "FECHA_ENVIO) VALUES (7, '0726', ?, '', '', '', '', "
                                          "'<vieja/>', '', '2026-12-18')"),
            { n });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Opening already loads the documents of the default period, yesterday. Tests that change the
    // dates or the filter press VerDatos afterwards, and those that need a fresh window unload
    // this one and call abre() again.
    frmTicketBai *abre()
    {
        auto *v = Forms::get<frmTicketBai>();
        v->show();
        v->activate();
        return v;
    }
    // The grid's rows as shown: every column's text, "|"-joined.
    QStringList rejilla(frmTicketBai *v)
    {
        QStringList out;
        auto *m = v->dxDBGrid->model();
        for (int f = 0; f < m->rowCount(); ++f) {
            QStringList celdas;
            // The signed XML and the raw reply are left out, so the nine columns give seven
            // fields, as in "7|120|17/12/2026|09:05|00|previa|EXITO".
            for (int c = 0; c < m->columnCount(); ++c)
                if (c != frmTicketBai::DBXML && c != frmTicketBai::DBRespuesta)
                    celdas << m->index(f, c).data().toString();
            out << celdas.join(u'|');
        }
        return out;
    }
    // Sends a real click to the centre of a cell, through the viewport because visualRect()
    // answers in its coordinates. The grid is in multi-selection, so a tap toggles its row: a
    // second one on the same row takes it out again. The default column opens no viewer, which
    // makes it the one to use for selecting.
    void toca(frmTicketBai *v, int fila, int columna = frmTicketBai::DBFactura)
    {
        auto *g = v->dxDBGrid;
        const QRect r = g->visualRect(g->model()->index(fila, columna));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The columns a resend writes.
    QStringList respuestaDe(int dpto, int factura)
    {
        // The positions matter to callers: the raw reply is field 3, followed by the sending date,
        // the reception date and the two validation fields. The series is not part of the
        // condition, so this suits tests where a number exists in one series of the department.
        return fila(QStringLiteral("SELECT ESTADO, PROCESADA, DESCRIPCION, RESPUESTA_TBAI, "
                                   "FECHA_ENVIO, Fecha_recepcion, CODIGO_VALIDACION, "
                                   "DESCRIPCION_VALIDACION FROM TICKETBAI_DETALLE WHERE "
                                   "DEPARTAMENTO = ? AND Factura = ?"),
            { dpto, factura });
    }

    QStringList avisos;
    // With 0 the scripted selector finds no such department here and cancels; a test sets the id
    // before it clicks the department caption.
    int m_eleccion = 0;
    QPoint m_posSelector;
    QString m_indice, m_prueba, m_acceso;
};
KUZ_INSTANTIATE_DB_TEST(frmTicketBaiTest);

TEST_P(frmTicketBaiTest, ItOpensOnYesterdayWithTheSettingsRowAndYesterdaysDocuments)
{
    // One document on each of 17, 18 and 19 December. With the clock at 00:05 on the 19th the
    // window opens on the 18th, so number 120 alone must appear and both neighbours mark the
    // limits of the period.
    documento(7, 120, QStringLiteral("00"), QDate(2026, 12, 18));
    documento(7, 119, QStringLiteral("00"), QDate(2026, 12, 17));
    documento(8, 121, QStringLiteral("01"), QDate(2026, 12, 19));
    frmTicketBai *v = abre();
    EXPECT_EQ(v->windowTitle(), u"Integración TicketBAI");
    EXPECT_EQ(v->cFecha->date(), QDate(2026, 12, 18));
    EXPECT_EQ(v->cFechaFin->date(), QDate(2026, 12, 18));
    EXPECT_EQ(QStringList({ v->txtProducto->text(), v->txtLicencia->text(), v->txtVersion->text(),
                  v->txtEmpresa->text(), v->txtFiscal->text(), v->txtHacienda->text() }),
        QStringList({ "KUZ TPV", "TBAIGI0000000000", "3.0", "Bar O'Neil S.L.", "B00000000", "2" }));
    EXPECT_EQ(v->cDpto->caption(), u"Todos");
    ASSERT_EQ(v->dxDBGrid->model()->rowCount(), 1);
    EXPECT_EQ(v->dxDBGrid->model()->index(0, 1).data().toString(), u"120");
    EXPECT_FALSE(v->ViewXML->isVisible());
    // Row 120 is focused and its state is "00", a state for which no resend is offered.
    EXPECT_FALSE(v->btnReenviar->isEnabled());
    QStringList titulos;
    for (int c = 0; c < v->dxDBGrid->model()->columnCount(); ++c)
        titulos << v->dxDBGrid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
        QStringList({ "Serie", "Factura", "Fecha", "Hora", "XML FIRMADO", "Estado", "Descripción",
            "RESPUESTA_TBAI", "Resultado" }));
    EXPECT_EQ(v->dxDBGrid->selectionMode(), QAbstractItemView::MultiSelection);

    // Without a settings row the boxes stay empty.
    Forms::unload<frmTicketBai>();
    sql(QStringLiteral("DELETE FROM TicketBai"));
    v = abre();
    for (const QLineEdit *t : { v->txtProducto, v->txtLicencia, v->txtVersion, v->txtEmpresa,
             v->txtFiscal, v->txtHacienda })
        EXPECT_EQ(t->text(), QString()) << t->objectName().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The period's rows by number, both dates included; "EXITO" for "00", "ERROR" on light orange
// for "01"; the button columns open the viewer with the document and with the reply.
TEST_P(frmTicketBaiTest, TheGridShowsThePeriodWithItsDrawnResultAndOpensTheViewer)
{
    const QString xml = QStringLiteral("<TicketBai><Firmado>sí</Firmado></TicketBai>");
    const QString respuesta = QStringLiteral("<TicketBaiResponse>Recibido</TicketBaiResponse>");
    // Inserted out of number order, so the sorted grid can't come from the order of insertion.
    // Number 118, of the 16th, lies a day before the first period and must stay out of both
    // listings.
    documento(7, 121, QStringLiteral("01"), QDate(2026, 12, 18));
    documento(7, 120, QStringLiteral("00"), QDate(2026, 12, 17), xml, respuesta);
    documento(8, 119, QString(), QDate(2026, 12, 19));
    documento(7, 118, QStringLiteral("00"), QDate(2026, 12, 16));
    frmTicketBai *v = abre();
    v->cFecha->setDate(QDate(2026, 12, 17));
    v->VerDatos->press();
    EXPECT_EQ(rejilla(v),
        QStringList({ "7|120|17/12/2026|09:05|00|previa|EXITO",
            "7|121|18/12/2026|09:05|01|previa|ERROR" }));
    // Moving the end date to the 19th brings in number 119, which becomes row 0 because the rows
    // go by number and not by date or department. The row numbers used below rest on this order:
    // 119, 120, 121.
    v->cFechaFin->setDate(QDate(2026, 12, 19));
    v->VerDatos->press();
    ASSERT_EQ(rejilla(v),
        QStringList({ "8|119|19/12/2026|09:05||previa|", "7|120|17/12/2026|09:05|00|previa|EXITO",
            "7|121|18/12/2026|09:05|01|previa|ERROR" }));
    auto *m = v->dxDBGrid->model();
    const auto fondo = [m](int f, int c) { return m->index(f, c).data(Qt::BackgroundRole); };
    // Row 2 focused: its state cell is drawn as the focused row's, its result as an error.
    v->Data1->moveTo(2);
    // The error colour has to win over the focus colour in the result cell, or a rejected document
    // would stop looking rejected as soon as it is focused. The state cell of the same row shows
    // that the orange is limited to the result.
    EXPECT_EQ(fondo(2, frmTicketBai::DBResultado).value<QBrush>().color(), QColor(255, 192, 128));
    EXPECT_NE(fondo(2, frmTicketBai::DBESTADO).value<QBrush>().color(), QColor(255, 192, 128));
    EXPECT_FALSE(fondo(1, frmTicketBai::DBResultado).isValid());
    EXPECT_FALSE(fondo(0, frmTicketBai::DBResultado).isValid());
    v->Data1->moveTo(0);
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("frmTicketBai")));

    // A tap on a button cell opens the viewer; "Cerrar" hides it.
    toca(v, 1, frmTicketBai::DBXML);
    EXPECT_TRUE(v->ViewXML->isVisible());
    EXPECT_EQ(v->ListXML->toPlainText(), xml);
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("frmTicketBai-visor")));
    v->Command1->press();
    EXPECT_FALSE(v->ViewXML->isVisible());
    // The reply opens from the description column; the same tap on DBRespuesta, further down,
    // opens nothing.
    toca(v, 1, frmTicketBai::DBDescripcion);
    EXPECT_EQ(v->ListXML->toPlainText(), respuesta);
    v->Command1->press();
    // Other cells open nothing, and a tap selects its row.
    toca(v, 0, frmTicketBai::DBRespuesta);
    EXPECT_FALSE(v->ViewXML->isVisible());
    // Row 1 is absent although it was tapped above: it was tapped twice, and an even number of
    // taps leaves a row as it was.
    EXPECT_EQ(v->dxDBGrid->filasSeleccionadas(), QList<int>({ 0 }));
    toca(v, 2);
    EXPECT_EQ(v->dxDBGrid->filasSeleccionadas(), QList<int>({ 0, 2 }));
    toca(v, 0);
    EXPECT_EQ(v->dxDBGrid->filasSeleccionadas(), QList<int>({ 2 }));
}

TEST_P(frmTicketBaiTest, TheDepartmentFilterPicksOneAndItsCodeClearsItBackToTodos)
{
    documento(7, 120, QStringLiteral("00"), QDate(2026, 12, 18));
    documento(8, 121, QStringLiteral("00"), QDate(2026, 12, 18));
    frmTicketBai *v = abre();
    // Set before the click because the selector is modal: the script picks its row while
    // mouseClick() is still running.
    m_eleccion = 8;
    QTest::mouseClick(v->cDpto, Qt::LeftButton);
    EXPECT_EQ(v->cCodDpto->caption(), u"8");
    EXPECT_EQ(v->cDpto->caption(), u"Terraza");
    // Just under the department caption.
    EXPECT_EQ(m_posSelector,
        v->pos() + v->lDpto->mapTo(v, QPoint()) + QPoint(v->twips(100), v->lDpto->height()));
    v->VerDatos->press();
    EXPECT_EQ(rejilla(v), QStringList({ "8|121|18/12/2026|09:05|00|previa|EXITO" }));
    QTest::mouseClick(v->cCodDpto, Qt::LeftButton);
    EXPECT_EQ(v->cCodDpto->caption(), QString());
    EXPECT_EQ(v->cDpto->caption(), u"Todos");
    v->VerDatos->press();
    EXPECT_EQ(rejilla(v).size(), 2);
}

TEST_P(frmTicketBaiTest, ResendIsOfferedOnlyForAnUnsentOrRejectedFocusedRow)
{
    const std::pair<const char *, bool> casos[]
        = { { "", true }, { "01", true }, { "00", false }, { "02", false } };
    int n = 120;
    // The numbers run from 120 to 123 in the order of the cases. As the grid sorts by number, grid
    // row f is casos[f].
    for (const auto &[estado, ofrecido] : casos)
        documento(7, n++, QString::fromLatin1(estado), QDate(2026, 12, 18));
    frmTicketBai *v = abre();
    v->VerDatos->press();
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(casos[f].first);
        // Moving the focus is enough to refresh the button; no row is tapped or selected here.
        v->Data1->moveTo(f);
        EXPECT_EQ(v->btnReenviar->isEnabled(), casos[f].second);
    }
}

// The update of each row by the reply's state, for the focused row alone and for selected
// rows; the second field "1" for the focused row, the certificate index for selected ones.
TEST_P(frmTicketBaiTest, AResendStoresTheReplyAsTheRowWasChosen)
{
    // The fake authority dates its reception on the 18th and the clock stands on the 19th. A
    // stored date thus tells its origin: d is the old sending date or the reply's date, hoy is the
    // clock's.
    const QString d = QStringLiteral("2026-12-18"), hoy = QStringLiteral("2026-12-19");
    const QString nulo = QStringLiteral("<null>");
    struct Caso
    {
        const char *nombre;
        bool seleccion;
        const char *estado;
        QStringList esperado; // without the reply itself
        QStringList tras; // the grid after its reload
        const char *hastaHoy; // its first row when the period reaches today
    };
    // The expected fields are state, PROCESADA, description, sending date, reception date and the
    // two validation fields. A focused row accepted, or selected rows rejected, get today's
    // sending date, so they leave a grid that ends on the 18th: in the first case 120 goes and 121
    // and 122 stay. The other two cases keep the 18th and remain listed. hastaHoy checks the first
    // row again once the period reaches the 19th.
    const Caso casos[] = {
        { "focused, accepted", false, "00", { "00", "1", "Recibido", hoy, nulo, "", "" },
            { "7|121|18/12/2026|09:05|01|previa|ERROR", "7|122|18/12/2026|09:05|01|previa|ERROR" },
            "7|120|19/12/2026|09:05|00|Recibido|EXITO" },
        { "selected, accepted", true, "00", { "00", "1", "Recibido", d, hoy, "", "" },
            { "7|120|18/12/2026|09:05|00|Recibido|EXITO",
                "7|121|18/12/2026|09:05|00|Recibido|EXITO",
                "7|122|18/12/2026|09:05|01|previa|ERROR" },
            "7|120|18/12/2026|09:05|00|Recibido|EXITO" },
        { "focused, rejected", false, "01",
            { "01", "1", "Rechazado", d, d, "005", "Firma inválida" },
            { "7|120|18/12/2026|09:05|01|Rechazado|ERROR", "7|121|18/12/2026|09:05|01|previa|ERROR",
                "7|122|18/12/2026|09:05|01|previa|ERROR" },
            "7|120|18/12/2026|09:05|01|Rechazado|ERROR" },
        { "selected, rejected", true, "01",
            { "01", "1", "Rechazado", hoy, d, "005", "Firma inválida" },
            { "7|122|18/12/2026|09:05|01|previa|ERROR" },
            "7|120|19/12/2026|09:05|01|Rechazado|ERROR" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TICKETBAI_DETALLE"));
        m_firmante->peticiones.clear();
        m_firmante->estadoEnvio = QString::fromLatin1(c.estado);
        // The number is written into each document's XML, so the bytes the signer receives tell
        // which row was sent.
        for (int n : { 120, 121, 122 })
            documento(7, n, QStringLiteral("01"), QDate(2026, 12, 18),
                QStringLiteral("<doc n=\"%1\"/>").arg(n));
        frmTicketBai *v = abre();
        v->VerDatos->press();
        // Row 1 is tapped before row 0 to show that selected rows go out in the order of the taps,
        // 121 and then 120. With no selection the focused row, 120, is sent alone.
        if (c.seleccion) {
            toca(v, 1);
            toca(v, 0);
        }
        v->btnReenviar->press();
        const std::vector<int> enviados
            = c.seleccion ? std::vector { 121, 120 } : std::vector { 120 };
        ASSERT_EQ(m_firmante->peticiones.size(), enviados.size());
        for (size_t i = 0; i < enviados.size(); ++i) {
            EXPECT_EQ(m_firmante->peticiones[i].comando, u"SEND");
            EXPECT_EQ(m_firmante->peticiones[i].segundo, c.seleccion ? u"4" : u"1");
            EXPECT_EQ(m_firmante->peticiones[i].documento,
                QStringLiteral("<doc n=\"%1\"/>").arg(enviados[i]).toUtf8());
            QStringList guardado = respuestaDe(7, enviados[i]);
            ASSERT_EQ(guardado.size(), 8);
            // takeAt() also removes the raw reply from the list, leaving the seven fields that
            // esperado holds.
            EXPECT_TRUE(guardado.takeAt(3).contains(
                QStringLiteral("<Estado>") + QString::fromLatin1(c.estado)));
            EXPECT_EQ(guardado, c.esperado);
        }
        // The row not sent keeps what it had.
        EXPECT_EQ(
            respuestaDe(7, 122), QStringList({ "01", nulo, "previa", "<r/>", d, nulo, "", "" }));
        // The published service carried the exchange, not a service of the window's own.
        EXPECT_EQ(m_servicio.comando(), u"SEND");
        EXPECT_EQ(rejilla(v), c.tras);
        v->cFechaFin->setDate(QDate(2026, 12, 19));
        v->VerDatos->press();
        EXPECT_EQ(rejilla(v).value(0), QString::fromUtf8(c.hastaHoy));
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        // Unloading drops the selection and the dates of this case, so the next one opens on
        // yesterday with nothing selected.
        Forms::unload<frmTicketBai>();
    }
}

// Last year's series holds the same number: only the row resent takes the reply.
TEST_P(frmTicketBaiTest, AResendWritesOnlyTheRowOfItsOwnSeries)
{
    // Same department, number and date as the next row; the series and the XML are what differ. An
    // update that looked at department and number alone would change both.
    documento(7, 120, QStringLiteral("01"), QDate(2026, 12, 18), QStringLiteral("<a/>"),
        QStringLiteral("<r/>"), QStringLiteral("0725"));
    documento(7, 120, QStringLiteral("01"), QDate(2026, 12, 18), QStringLiteral("<b/>"));
    const auto estados = [this] {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT SerieFactura, ESTADO, DESCRIPCION FROM "
                                           "TICKETBAI_DETALLE ORDER BY SerieFactura"));
        EXPECT_TRUE(r.ok());
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << f.value(0).toString() + u'=' + f.value(1).toString() + u'/'
                        + f.value(2).toString();
        return out;
    };
    frmTicketBai *v = abre();
    v->VerDatos->press();
    ASSERT_EQ(v->Data1->rowCount(), 2);
    // Row 1 is the one of series 0726, as the "<b/>" received by the signer confirms.
    v->Data1->moveTo(1);
    v->btnReenviar->press();
    ASSERT_EQ(m_firmante->peticiones.size(), 1u);
    EXPECT_EQ(m_firmante->peticiones[0].documento, QByteArray("<b/>"));
    EXPECT_EQ(estados(), QStringList({ "0725=01/previa", "0726=00/Recibido" }));
}

// A resend that gets no reply, or finds the service busy, tells so and leaves the row as it
// was; while it waits the window's commands are off and start nothing.
TEST_P(frmTicketBaiTest, AResendWithoutAnAnswerLeavesTheRowAndTellsWhy)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        const char *aviso;
        int envios;
    };
    // A second service on a socket of its own, so that it can be in the middle of an exchange
    // while the window's commands are free to be pressed.
    QTcpSocket otro;
    ServicioTicketBAI ocupado(&otro, true);
    // envios is the number of SEND requests expected to reach the signer. Its 0 also marks the
    // busy case, which needs a different set-up further down.
    const Caso casos[] = {
        { "the service silent until the bound",
            [this] { m_firmante->modoEnvio = FirmanteTBAIFalso::Modo::Silencio; },
            "Error comunicación: No hay conexión con Servicio TICKETBAI", 1 },
        { "the service closing the connection",
            [this] { m_firmante->modoEnvio = FirmanteTBAIFalso::Modo::Cierra; },
            "Error comunicación: No hay conexión con Servicio TICKETBAI", 1 },
        { "the service in another exchange", [&] { PublicaServicioVentas(&ocupado); },
            "Error comunicación: Servicio TICKETBAI ocupado: inténtelo de nuevo en unos segundos.",
            0 },
    };
    documento(7, 120, QStringLiteral("01"), QDate(2026, 12, 18));
    const QStringList antes = respuestaDe(7, 120);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_firmante->peticiones.clear();
        // The previous case may have left the signer silent or closing, or another service
        // published. Both are put back before prepara() applies this case's change.
        m_firmante->modoEnvio = FirmanteTBAIFalso::Modo::Responde;
        PublicaServicioVentas(&m_servicio);
        avisos.clear();
        c.prepara();
        frmTicketBai *v = abre();
        v->VerDatos->press();
        QStringList durante;
        // Runs from the signer's callback, while the press on btnReenviar is still waiting for its
        // reply. It adds the name of a control that is still enabled, and then the status text, so
        // a list with the text alone means that all five were off.
        const auto mira = [&] {
            for (QWidget *w : std::initializer_list<QWidget *> {
                     v->btnReenviar, v->Command2, v->VerDatos, v->bCerrar, v->cDpto })
                if (w->isEnabled())
                    durante << w->objectName();
            // A second command during the wait starts no second exchange.
            v->btnReenviar->press();
            v->Command2->press();
            v->bCerrar->press();
            durante << v->lEstado->text();
        };
        m_firmante->alRecibir = [&](const FirmanteTBAIFalso::Peticion &) { mira(); };
        if (c.envios == 0) {
            // A SIGN of another window waits on the published service while this one resends.
            m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Silencio;
            // The busy service points at the same fake signer, which keeps silent on SIGN. Its
            // request arrives, the callback presses the resend during that wait, and the window
            // must give its notice without sending anything: one SIGN and no SEND.
            ocupado.configura(QStringLiteral("127.0.0.1"), QString::number(m_firmante->puerto()),
                QStringLiteral("1"), { 2000, 300 });
            m_firmante->alRecibir
                = [&](const FirmanteTBAIFalso::Peticion &) { v->btnReenviar->press(); };
            ocupado.FirmaTicketBAI("<a/>");
            m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Responde;
        } else {
            v->btnReenviar->press();
            // One entry also proves that the presses inside mira() started nothing: a second
            // exchange would have called it again and added a second text.
            EXPECT_EQ(durante, QStringList({ ServicioTicketBAI::kEsperandoHacienda }));
        }
        // The callback refers to durante and v, which end with this turn of the loop, so it is
        // removed before they go.
        m_firmante->alRecibir = nullptr;
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), c.envios);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), c.envios == 0 ? 1 : 0);
        EXPECT_EQ(avisos, QStringList({ QString::fromUtf8(c.aviso) }));
        EXPECT_EQ(respuestaDe(7, 120), antes);
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->btnReenviar->isEnabled());
        EXPECT_TRUE(v->Command2->isEnabled());
        Forms::unload<frmTicketBai>();
    }
}

// The focused row's ticket signed again from its TiraZ lines on the window's own connection:
// linked to the department's head, the row's signing columns, no SEND, nothing on the lines.
TEST_P(frmTicketBaiTest, ReSignSignsATiraZTicketChainedToTheHead)
{
    ticketZ(120);
    frmTicketBai *v = abre();
    v->VerDatos->press();
    ASSERT_EQ(v->Data1->rowCount(), 1);
    v->Command2->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_EQ(m_firmante->peticiones.size(), 1u);
    EXPECT_EQ(m_firmante->peticiones[0].comando, u"SIGN");
    EXPECT_EQ(test::elementoTBAI(m_firmante->peticiones[0].documento,
                  QStringLiteral("SignatureValueFirmaFacturaAnterior")),
        kCabezaTBAI);
    // The date comes from the ticket's own lines, not from the detail row's 18 December or the
    // clock's 19th.
    EXPECT_EQ(test::elementoTBAI(
                  m_firmante->peticiones[0].documento, QStringLiteral("FechaExpedicionFactura")),
        u"17-12-2026");
    const QString firmado = m_firmante->firmados.last();
    EXPECT_EQ(test::validaTicketBAI(firmado), "");
    const QString firma = ExtraeSignatureTBAI(firmado);
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, URL_QR_TBAI, "
                                  "XML_FIRMADO_TBAI, RESPUESTA_TBAI, ESTADO FROM "
                                  "TICKETBAI_DETALLE WHERE Factura = 120")),
        QStringList(
            { m_firmante->huellas.last(), firma, m_firmante->urls.last(), firmado, "", "" }));
    // The head moves from 119 to 120 with the new signature, which is what the department's next
    // ticket has to link to.
    EXPECT_EQ(cabeza(), QStringList({ "0726", "120", "2026-12-17", firma }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Huella_TBAI IS NOT NULL OR "
                                    "Signature_TBAI IS NOT NULL OR RESPUESTA_TBAI IS NOT NULL")),
        0);
    EXPECT_EQ(v->Winsock1->state(), QAbstractSocket::UnconnectedState);

    // Signed already: told, and nothing is sent.
    v->Command2->press();
    EXPECT_EQ(avisos, QStringList({ "TicketBAI: El ticket ya ha sido firmado." }));
    // Still the one request from the first press: the row now has a signature, so the second press
    // stops before the signer is called.
    EXPECT_EQ(m_firmante->peticiones.size(), 1u);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
}

// A ticket whose lines are still in Tira, not moved out by the Z: nothing is signed or written.
TEST_P(frmTicketBaiTest, ReSignOfATicketStillInTiraDoesNothing)
{
    // The detail row alone makes the ticket appear in the grid; its line goes into Tira below,
    // where the re-sign doesn't look.
    sinFirmar(120);
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe, "
                       "Imp0Iva, Fp0) VALUES (7, 'A', 1, 120, 0, 'A7', 'Cobrado', 0, '', 1, 1, 1, "
                       "3.30, 3.30, 1)"));
    const auto columnas = [this] {
        return fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, XML_FIRMADO_TBAI, "
                                   "RESPUESTA_TBAI FROM TICKETBAI_DETALLE WHERE Factura = 120"));
    };
    const QStringList antes = columnas();
    frmTicketBai *v = abre();
    v->VerDatos->press();
    ASSERT_EQ(v->Data1->rowCount(), 1);
    v->Command2->press();
    EXPECT_EQ(avisos, QStringList({ "TicketBAI: No se encuentra el ticket" }));
    EXPECT_TRUE(m_firmante->peticiones.empty());
    EXPECT_EQ(columnas(), antes);
    // The chain head must stay on 119: moving it without a signed document would break the link
    // for the next ticket.
    EXPECT_EQ(cabeza(), QStringList({ "0726", "119", "2026-12-16", kCabezaTBAI }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Huella_TBAI IS NOT NULL")), 0);
}

// In test mode each step of a selected row's resend and of a re-sign shows in a box of its own.
TEST_P(frmTicketBaiTest, TestModeShowsTheStepsOfTheExchanges)
{
    Param.lTest = QStringLiteral("1");
    documento(7, 121, QStringLiteral("01"), QDate(2026, 12, 18));
    ticketZ(120);
    frmTicketBai *v = abre();
    v->VerDatos->press();
    // Number 121 is row 1 because 120 sorts before it. It is tapped, not just focused, since these
    // boxes belong to the resend of selected rows.
    toca(v, 1);
    v->btnReenviar->press();
    ASSERT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
    const QString respuesta
        = fila(QStringLiteral("SELECT RESPUESTA_TBAI FROM TICKETBAI_DETALLE WHERE Factura = 121"))
              .value(0);
    EXPECT_EQ(avisos,
        QStringList(
            { QStringLiteral("TicketBAI: IP: 127.0.0.1 Puerto: %1").arg(m_firmante->puerto()),
                "TicketBAI: Conectado", "TicketBAI: Respuesta OK",
                "TicketBAI: Respuesta : " + respuesta, "TicketBAI: Estado : 00" }));

    avisos.clear();
    // A re-sign works on the focused row, so the focus goes back to ticket 120.
    v->Data1->moveTo(0);
    // The signing reply completes inside the re-sign's transaction: a log line, not a box.
    static QStringList lineas;
    // The message handler is a plain function pointer, so its lambda can't capture and needs a
    // static list. The list outlives the test and is emptied because the test runs once per
    // engine.
    lineas.clear();
    const QtMessageHandler previo
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
              if (m.startsWith(QLatin1String("RespuestaTBAIOK")))
                  lineas << m;
          });
    v->Command2->press();
    // Put back at once, before the checks, so that messages from the rest of the run go to the
    // previous handler.
    qInstallMessageHandler(previo);
    EXPECT_EQ(lineas, QStringList({ "RespuestaTBAIOK: True" }));
    ASSERT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 1);
    const QString huella = m_firmante->huellas.last();
    EXPECT_EQ(avisos,
        QStringList({ "TicketBAI: Respondio: " + huella,
            "TicketBAI: XMLSignatureValue: " + ExtraeSignatureTBAI(m_firmante->firmados.last()),
            "TicketBAI: UrlQR: " + m_firmante->urls.last(), "TicketBAI: " + huella }));
}

// With TicketBAI off the window's socket carries the cash-machine connector's replies; with it
// on, the signer's, which no exchange waits for here.
TEST_P(frmTicketBaiTest, ArrivalsGoToTheCashMachineConnectorOnlyWithTicketBaiOff)
{
    for (const auto &[tbai, delConector] : { std::pair { 0, true }, std::pair { 1, false } }) {
        SCOPED_TRACE(tbai);
        // Set before the window is opened; the window is unloaded at the end of each turn, so each
        // setting gets a window and a connector of its own.
        Param.lActivadoConexionTicketBAI = quint8(tbai);
        QTcpServer servidor;
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
        frmTicketBai *v = abre();
        v->Winsock1->connectToHost(QStringLiteral("127.0.0.1"), servidor.serverPort());
        ASSERT_TRUE(servidor.waitForNewConnection(5000));
        QTcpSocket *otro = servidor.nextPendingConnection();
        ASSERT_TRUE(v->Winsock1->waitForConnected(5000));
        // The spy is in place before the other end writes, so the arrival can't be missed.
        QSignalSpy llegada(v->Winsock1, &QTcpSocket::readyRead);
        otro->write("#0#2.01#");
        otro->flush();
        ASSERT_TRUE(llegada.wait(5000));
        // The bytes are read from the socket with either setting. What changes is who gets them:
        // with TicketBAI on, the connector's reply stays empty and its flag stays false.
        EXPECT_EQ(v->Winsock1->bytesAvailable(), 0);
        EXPECT_EQ(v->conectorCashlogy->lCobroCashlogyOK, delConector);
        EXPECT_EQ(v->conectorCashlogy->RespuestaCashlogy,
            delConector ? QStringLiteral("#0#2.01#") : QString());
        Forms::unload<frmTicketBai>();
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

TEST_P(frmTicketBaiTest, TheSalesScreensPublishedServiceIsUsedWhilePublished)
{
    // Addresses are compared because what counts is that it is the same service, not an equal one.
    EXPECT_EQ(&servicioVentas(), &m_servicio);
    PublicaServicioVentas(nullptr);
    EXPECT_EQ(&servicioVentas(), &servicioTerminal());
    {
        // The inner block ends the socket's life while its service is still published. The check
        // after it expects the terminal's own service again, although nobody withdrew the other.
        QTcpSocket s;
        PublicaServicioVentas(&ServicioTicketBAI::deSocket(&s));
        EXPECT_EQ(&servicioVentas(), &ServicioTicketBAI::deSocket(&s));
    }
    // A screen gone without withdrawing it leaves no dangling service.
    EXPECT_EQ(&servicioVentas(), &servicioTerminal());
}

} // namespace
