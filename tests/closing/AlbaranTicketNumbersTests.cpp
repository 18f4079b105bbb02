// One document, one number, on the demo site in pre-invoice mode: a bill numbers its table in
// the kind the table will close in, a ticket carries no delivery-note number and a delivery note
// no ticket number, so the Z that leaves delivery notes out still counts every cash ticket.
#include "charging/cierre/CierreMesa.h"
#include "closing/CierreXZ.h"
#include "closing/SitioCierre.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/Preticket.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

using namespace kuz;
using namespace kuz::terminal;
using platform::Importe;

namespace {

class AlbaranTicketNumbers : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        m_noSumar = Param.lNoSumarAlbaranCierre;
        m_porTerminal = Param.lCierrexIDKUZ;
        m_verifactu = Param.lActivadoConexionVeriFactu;
        Param.lActivadoConexionVeriFactu = 0;
        Param.PreFactura = QStringLiteral("1");
        Param.PreFacturaTexto = QStringLiteral("1");
        Param.lNoSumarAlbaranCierre = QStringLiteral("1");
        Param.lCierrexIDKUZ = QStringLiteral("0");
        // What every close used to leave behind in pre-invoice mode.
        lEsAlbaran = true;
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta;"));
        serie = db().scalar(QStringLiteral("SELECT SerieFS FROM Departamentos WHERE "
                                           "IdDepartamento = 1"))
                    ->toString();
    }
    void TearDown() override
    {
        Param.PreFactura = QStringLiteral("0");
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lNoSumarAlbaranCierre = m_noSumar;
        Param.lCierrexIDKUZ = m_porTerminal;
        Param.lActivadoConexionVeriFactu = m_verifactu;
        data::EstadoCierre().aplica();
        SitioCierre::TearDown();
    }

    void linea(const QString &mesa, int secuencia, const char *importe)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                           "Edo, N_Tiquet, Albaran, Camarero, Moneda, Imp0, Fp0, Fecha, Hora, "
                           "Turno) VALUES (1, ?, ?, 2, 1, 101, 1, ?, 0, 0, 0, 'Abierta', 0, 0, "
                           "1, 'EUR', 0, 0, '2026-12-18', '13:05:00', 'Mañana')"),
            { mesa, secuencia, test::eur(importe).toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The standard bill of a table of department 1, as the sales screen prints it.
    printing::bill::Preticket imprimeCuenta(const QString &mesa)
    {
        printing::bill::Preticket p;
        p.nDpto = 1;
        p.cCodMesa = mesa;
        p.nCodCamarero = 1;
        p.venta.codDpto = 1;
        const platform::Status st = printing::bill::ImprimePreticketEstandar(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return p;
    }
    // The charge of the whole table in row 0: cash, or a room charge, which the tender checks
    // make a delivery note in pre-invoice mode.
    data::ResultadoCierre cobra(const QString &mesa, bool habitacion = false)
    {
        data::EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = mesa;
        e.ctx.camarero = 1;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Mañana");
        charging::FilaCobro &fila = e.desglose.filas[0];
        fila.codigo = habitacion ? QStringLiteral("4") : QStringLiteral("1");
        fila.abierta = true;
        if (habitacion) {
            fila.habitacion = QStringLiteral("101");
            fila.nombre = QStringLiteral("Ana López");
        }
        charging::LineasMesa lineas(db(), 1, mesa);
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        fila.importe = e.desglose.total;
        e.esAlbaran = habitacion;
        e.idKuz = QStringLiteral("1");
        const data::ResultadoCierre r = charging::CierraMesa(db(), e);
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        return r;
    }
    // "N_Tiquet|Albaran|SerieTicket" of each document of a table in `tabla`.
    QStringList documentos(const char *tabla, const QString &mesa)
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Albaran, "
                                           "COALESCE(SerieTicket, '') FROM %1 WHERE Mesa = ?")
                                .arg(QLatin1String(tabla)),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << QStringLiteral("%1|%2|%3")
                           .arg(
                               f.value(0).toString(), f.value(1).toString(), f.value(2).toString());
        return out;
    }
    int contador(const char *columna = "Tiquet") { return test::contadorDpto(db(), 1, columna); }
    Importe importe(const QString &consulta)
    {
        auto r = db().scalar(consulta);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? Importe::fromVariant(*r, Importe()).valueOr(Importe::max()) : Importe();
    }

    QString serie;
    QString m_noSumar, m_porTerminal;
    decltype(Param.lActivadoConexionVeriFactu) m_verifactu {};
};
KUZ_INSTANTIATE_DB_TEST(AlbaranTicketNumbers);

// Two tables, one billed, both paid in cash: two tickets, and the Z's cash is what it moves. A
// third table billed while it was worth nothing carries a delivery-note number when it is paid
// in cash: its ticket drops it and counts too.
TEST_P(AlbaranTicketNumbers, CashTicketsOverABillCountInTheZ)
{
    const QString billada = QStringLiteral("51"), otra = QStringLiteral("52"),
                  nada = QStringLiteral("54");
    linea(billada, 1, "0.10");
    linea(billada, 2, "0.20");
    linea(otra, 1, "4.29");
    linea(nada, 1, "0");
    const int tiquet = contador(), albaran = contador("Albaran");

    const printing::bill::Preticket p = imprimeCuenta(billada);
    EXPECT_EQ(p.nNumeroTiquet, tiquet);
    EXPECT_EQ(p.nAlbaran, 0);
    EXPECT_EQ(documentos("TiraAbierta", billada),
        QStringList { QStringLiteral("%1|0|%2").arg(tiquet).arg(serie) });
    EXPECT_EQ(imprimeCuenta(nada).nAlbaran, albaran);
    linea(nada, 2, "1.00");

    const data::ResultadoCierre a = cobra(billada);
    const data::ResultadoCierre b = cobra(otra);
    const data::ResultadoCierre c = cobra(nada);
    EXPECT_EQ(a.estado.nTiquetActual, tiquet);
    EXPECT_EQ(b.estado.nTiquetActual, tiquet + 1);
    EXPECT_EQ(c.estado.nTiquetActual, tiquet + 2);
    EXPECT_EQ(documentos("Tira", billada),
        QStringList { QStringLiteral("%1|0|%2").arg(tiquet).arg(serie) });
    EXPECT_EQ(documentos("Tira", otra),
        QStringList { QStringLiteral("%1|0|%2").arg(tiquet + 1).arg(serie) });
    EXPECT_EQ(documentos("Tira", nada),
        QStringList { QStringLiteral("%1|0|%2").arg(tiquet + 2).arg(serie) });
    EXPECT_EQ(contador(), tiquet + 3);
    // Only the bill of the table worth nothing took a delivery-note number.
    EXPECT_EQ(contador("Albaran"), albaran + 1);

    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 41 WHERE IdDepartamento = 1"));
    ASSERT_EQ(closing::ejecutaCierre(db(), peticion(true), entorno), closing::FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 42")), 5);
    const Importe movido
        = importe(QStringLiteral("SELECT SUM(Importe * Unidades) FROM TiraZ WHERE Z = 42"));
    EXPECT_EQ(movido, test::eur("5.59"));
    EXPECT_EQ(importe(QStringLiteral("SELECT TotalTurnos FROM VentasDia WHERE Departamento = 1")),
        movido);
    // The printed cash line of the day says the same.
    const auto trabajos
        = test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    QByteArray efectivo;
    for (const QByteArray &t : trabajos)
        if (t.contains("Listado Z"))
            for (const QByteArray &l : t.split('\n'))
                if (l.contains("Efectivo "))
                    efectivo = l;
    EXPECT_TRUE(efectivo.contains("5,59      0,00      0,00        5,59"))
        << efectivo.toStdString();
}

// A bill numbered as a ticket whose table goes to a room: the delivery note keeps no ticket
// number and no series, and the Z leaves it out whole.
TEST_P(AlbaranTicketNumbers, ARoomDeliveryNoteOverATicketBillKeepsNoTicketNumber)
{
    const QString mesa = QStringLiteral("53");
    linea(mesa, 1, "12.00");
    const int tiquet = contador(), albaran = contador("Albaran");
    EXPECT_EQ(imprimeCuenta(mesa).nNumeroTiquet, tiquet);

    const data::ResultadoCierre r = cobra(mesa, true);
    EXPECT_TRUE(r.estado.lEsAlbaran);
    EXPECT_EQ(r.estado.nTiquetActual, 0);
    EXPECT_EQ(r.estado.nAlbaranActual, albaran);
    EXPECT_EQ(r.estado.cSerieTicket, QString());
    EXPECT_EQ(documentos("Tira", mesa), QStringList { QStringLiteral("0|%1|").arg(albaran) });
    EXPECT_EQ(contador("Albaran"), albaran + 1);

    ASSERT_EQ(closing::ejecutaCierre(db(), peticion(true), entorno), closing::FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1")), 0);
}

// The bill's kind is the table's own, whatever the last close left in lEsAlbaran, and the close
// uses the bill's number again: one counter moves, once.
TEST_P(AlbaranTicketNumbers, TheBillNumbersInTheKindItsTableClosesIn)
{
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        bool flagAnterior; // lEsAlbaran as the previous close left it
        const char *importe;
        bool albaran; // expected kind of the bill and of the closed document
    };
    const Caso casos[] = {
        { "a table worth something after a delivery note", "1", true, "8.50", false },
        { "a table worth nothing after a ticket", "1", false, "0", true },
        { "without pre-invoices a table worth nothing is a ticket", "0", true, "0", false },
    };
    int n = 60;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        Param.PreFacturaTexto = Param.PreFactura;
        lEsAlbaran = c.flagAnterior;
        const QString mesa = QString::number(++n);
        linea(mesa, 1, c.importe);
        const int tiquet = contador(), albaran = contador("Albaran");
        const QString esperado = c.albaran
            ? QStringLiteral("0|%1|").arg(albaran)
            : QStringLiteral("%1|0|%2").arg(tiquet).arg(
                c.preFactura == QLatin1String("1") ? serie : QString());

        const printing::bill::Preticket p = imprimeCuenta(mesa);
        EXPECT_EQ(p.albaran, c.albaran);
        EXPECT_EQ(documentos("TiraAbierta", mesa), QStringList { esperado });

        const data::ResultadoCierre r = cobra(mesa);
        EXPECT_EQ(r.estado.lEsAlbaran, c.albaran);
        EXPECT_EQ(documentos("Tira", mesa), QStringList { esperado });
        EXPECT_EQ(contador(), tiquet + (c.albaran ? 0 : 1));
        EXPECT_EQ(contador("Albaran"), albaran + (c.albaran ? 1 : 0));
    }
}

} // namespace
