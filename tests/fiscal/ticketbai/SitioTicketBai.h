/*
 * Builds the shared ground for close tests. SetUp swaps the global terminal parameters and the
 * clock for fixed values, starts the signer and fills the tables, and TearDown puts the parameters
 * back. A test adds open lines with linea, then calls cierra, which builds the entry from those
 * lines, closes the table and sends the document. The results are then read from the database with
 * fila, entero and cabeza, or from what the signer received with enlaceDe. Parameters and clock
 * are process-wide, so a value changed in SetUp needs its counterpart in TearDown.
 */
#pragma once

// A site for the TicketBAI close tests on both engines: department 7 with 10 % VAT included,
// cash (1) and invitation (4), tickets from 120, the series with the year, TicketBAI on with
// sending, a fake signer on a port of the test's own.
#include "charging/ComprobacionesCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kuz::test {

using namespace kuz::data;
using namespace kuz::charging;
using namespace kuz::fiscal::ticketbai;
// charging has a closing entry of its own (ChequeoCierre.h) once frmCob2.h is in sight.
using kuz::data::EntradaCierre;
using platform::Clock;
using platform::Importe;

inline const QString kBase = QStringLiteral("https://tbai.egoitza.gipuzkoa.eus/qr/");
inline const QString kBasePrueba = QStringLiteral("https://tbai.prep.gipuzkoa.eus/qr/");

// What the charging window hands over for table `mesa` of department 7: its total, paid with
// method `pago` in row 0.
inline data::EntradaCierre entradaCobro(
    platform::Db &db, const QString &mesa, const char *pago = "1")
{
    // The lines of the table must already be in the database, because the total is worked out from
    // them here.
    data::EntradaCierre e;
    e.ctx.departamento = 7;
    e.ctx.mesa = mesa;
    e.ctx.camarero = 3;
    e.ctx.comensales = 2;
    e.ctx.turno = QStringLiteral("1");
    e.desglose.filas[0].codigo = QString::fromLatin1(pago);
    e.desglose.filas[0].abierta = true;
    e.desglose.filas[0].habitacion = QStringLiteral("Gerencia");
    charging::LineasMesa lineas(db, 7, mesa);
    // Row 0 gets its method before this call and its amount after it, since the total exists only
    // once the breakdown is computed. The check is an EXPECT because ASSERT macros need a function
    // that returns void.
    const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    e.desglose.filas[0].importe = e.desglose.total;
    e.idKuz = QStringLiteral("T1");
    return e;
}

class SitioTicketBai : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may skip or fail, for instance without a database. Returning here leaves
        // m_guardados empty, and TearDown takes that as the sign that there are no parameters to
        // restore.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The order of this list is the order of the indices 0 to 3 in TearDown. A parameter added
        // here needs its own index there.
        m_guardados = { terminal::Param.PreFactura, terminal::Param.lActivadoSociedad,
            terminal::Param.lInviCoste, terminal::Param.lContFraAlb };
        m_tbai = terminal::Param.lActivadoConexionTicketBAI;
        m_timeOut = terminal::Param.lTimeOutTBAI;
        m_timeOutRespuesta = terminal::Param.lTimeOutRespuestaTBAI;
        terminal::Param.PreFactura = terminal::Param.lActivadoSociedad = terminal::Param.lInviCoste
            = terminal::Param.lContFraAlb = QStringLiteral("0");
        terminal::Param.lActivadoConexionTicketBAI = 1;
        terminal::Param.lTimeOutTBAI = 2000;
        terminal::Param.lTimeOutRespuestaTBAI = 1500;
        // A fixed date keeps the year in the series stable: tests look for documents with names
        // such as 0726-120.xml.
        Clock::set(QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5)));
        // The signer comes before the TicketBai row because that row stores its port.
        m_firmante = std::make_unique<FirmanteTBAIFalso>(kBase);
        // Product 2 has an ampersand and angle brackets in its name, which XML text has to escape.
        // The client's country is in lower case while PAISES holds it in upper case.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (7, 'Bar', 10, 1, 120, 30, 'A7');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(7, 1, 'Efectivo', 0), (7, 4, 'Invitación', 3);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
            "(1, 1, 'Caña', 1, 0, 0, 0, 0, 0), (1, 2, 'Café & Txakoli <ñ>', 1, 0, 0, 0, 0, 0);"
            "INSERT INTO Clientes (Idcliente, NIF, Nombre, CPostal, Direccion, Pais) VALUES "
            "(5, 'X', 'Jean Dupont', '75001', 'Rue 1', 'francia');"
            "INSERT INTO PAISES (NOMBRE, CODISO2) VALUES ('ESPAÑA', 'ES'), ('FRANCIA', 'FR');"));
        // The port fills %1 first; the call with two arguments then fills %2 and %3 together. The
        // doubled apostrophe is SQL for a single one, so the company name carries an apostrophe
        // into the document.
        sql(QStringLiteral(
            "INSERT INTO TicketBai (SERVIDOR, PUERTO, RAZON, NIF, NOMBRE_SOFTWARE, "
            "VERSION_SOFTWARE, LICENCIA_TBAI, NUMERO_SERIE, GRABA_XML, NIF_SOFTWARE, "
            "INDEX_CERTIFICADO, MODO_TEST, ENVIA_SERIE_FACTURA, ACTIVADO, "
            "ENVIA_HACIENDA, URL_QR, URL_QR_TEST) VALUES ('127.0.0.1', '%1', "
            "'Bar O''Neil S.L.', 'B00000000', 'KUZ TPV', '3.0', 'TBAIGI0000000000', "
            "'KUZ0001', 0, 'B11111111', '1', 0, 1, 1, 1, '%2', '%3');")
                .arg(m_firmante->puerto())
                .arg(kBase, kBasePrueba));
    }
    void TearDown() override
    {
        Clock::reset();
        // SetUp stopped early, so the saved values are still defaults and must not be written over
        // the real parameters.
        if (m_guardados.empty()) {
            DbTest::TearDown();
            return;
        }
        terminal::Param.PreFactura = m_guardados[0];
        terminal::Param.lActivadoSociedad = m_guardados[1];
        terminal::Param.lInviCoste = m_guardados[2];
        terminal::Param.lContFraAlb = m_guardados[3];
        terminal::Param.lActivadoConexionTicketBAI = m_tbai;
        terminal::Param.lTimeOutTBAI = m_timeOut;
        terminal::Param.lTimeOutRespuestaTBAI = m_timeOutRespuesta;
        // A default state replaces the one that cierra applied after its last successful close, so
        // it does not carry over into the next test.
        EstadoCierre().aplica();
        DbTest::TearDown();
    }

    // Adds an open line to the table, numbered one above its highest: the first gets 1, the next
    // 2. The table is bound twice, once as the value and once for the subquery. A failed ASSERT
    // leaves only this method, and the calling test goes on.
    void linea(const QString &mesa, int codigo, double unidades, const char *importe)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                           "Albaran, SerieTicket, Edo) VALUES (7, ?, (SELECT COALESCE("
                           "MAX(Secuencia), 0) + 1 FROM TiraAbierta WHERE Departamento = 7 AND "
                           "Mesa = ?), 1, ?, ?, ?, 0, 0, 0, 0, 0, '', 'Abierta')"),
            { mesa, mesa, codigo, unidades, eur(importe).toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Ticket A7 100, closed: three caña at 5,50 paid in cash, 16,50 (net 15,00), two covers.
    void ticketCobrado100()
    {
        // Written straight into Tira, with no close and no signature, so it adds no link to the
        // chain. Its number is below 120 and cannot clash with the tickets the tests close. Imp0
        // is the net and Imp0Iva the gross: 3 x 5,50 = 16,50, and 16,50 / 1,10 = 15,00.
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                           "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, "
                           "Importe, Fp0, Imp0, Imp0Iva, Imp1, Imp2, Imp3, Imp4, Comensales) "
                           "VALUES (7, '9', 1, 100, 0, 'A7', 'Cobrado', 3, '', 1, 1, 3, ?, 1, "
                           "?, ?, 0, 0, 0, 0, 2)"),
            { eur("5,50").toVariant(), eur("15,00").toVariant(), eur("16,50").toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    data::EntradaCierre entrada(const QString &mesa, const char *pago = "1")
    {
        return entradaCobro(db(), mesa, pago);
    }

    // The table closed as the sales screen closes it: the close, then the SEND.
    ResultadoCierre cierra(data::EntradaCierre e, PasoTicketBAI &paso)
    {
        // The step must be filled and connected before CierraMesa, which works with the hooks in
        // the entry. The entry is a copy, so the caller's stays unhooked. The lambda keeps a
        // pointer to this fixture, so the step must not be used after it.
        paso.servicio = &m_servicio;
        paso.antepone = [this](const QString &t) { m_zoom = t + m_zoom; };
        ConectaTicketBAI(e.ganchos, paso);
        ResultadoCierre r = CierraMesa(db(), e);
        // A close that ends in another way applies no state and sends nothing.
        if (r.tipo == ResultadoCierre::Cerrado) {
            r.estado.aplica();
            EnviaTrasCierre(db(), paso);
        }
        return r;
    }
    ResultadoCierre cierra(const QString &mesa, const char *pago = "1")
    {
        PasoTicketBAI paso;
        return cierra(entrada(mesa, pago), paso);
    }

    QStringList fila(const QString &q, const QVariantList &v = {})
    {
        auto r = db().first(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        // No row gives an empty list, and a NULL becomes the text <null>, so a comparison can tell
        // it from an empty string.
        if (r.ok() && *r)
            for (int i = 0; i < (*r)->count(); ++i)
                out << ((*r)->isNull(i) ? QStringLiteral("<null>") : (*r)->value(i).toString());
        return out;
    }
    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // A failed query gives -1 besides the failed expectation.
        return r.ok() ? r->toInt() : -1;
    }
    // The chain head: series, number, date, signature.
    QStringList cabeza()
    {
        return fila(QStringLiteral("SELECT SerieFactura, NumFactura, FechaExpedicion, Signature "
                                   "FROM TicketBai_Cadena WHERE Departamento = 7"));
    }
    QString enlaceDe(int peticion, const char *elemento)
    {
        // Takes the first element whose opening tag has no prefix or attributes, and returns its
        // raw text with entities still encoded. With <A>0</A> the tag is at 0 and its end at 4, so
        // one character from position 3 is left. A missing element gives a null string.
        const QByteArray doc = m_firmante->peticiones.at(size_t(peticion)).documento;
        const QByteArray abre = QByteArray("<") + elemento + ">";
        const qsizetype a = doc.indexOf(abre);
        const qsizetype b = doc.indexOf(QByteArray("</") + elemento + ">");
        return a < 0 ? QString() : QString::fromUtf8(doc.mid(a + abre.size(), b - a - abre.size()));
    }

    std::vector<QString> m_guardados;
    quint8 m_tbai = 0;
    int m_timeOut = 0, m_timeOutRespuesta = 0;
    std::unique_ptr<FirmanteTBAIFalso> m_firmante;
    // Must stay above m_servicio, which holds its address: members are built in this order and
    // destroyed in reverse.
    QTcpSocket m_socket;
    ServicioTicketBAI m_servicio { &m_socket, true };
    // Notices from the send step are put in front of this text, so a test that still finds "texto"
    // knows there were none.
    QString m_zoom = QStringLiteral("texto");
};

} // namespace kuz::test
