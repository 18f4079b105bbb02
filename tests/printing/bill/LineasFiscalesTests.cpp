// The fiscal bill's item lines over the demo restaurant: one item per open line, the plain
// forms, and the number kept on the table's lines while their state stays.
#include "printing/bill/SeccionLineas.h"

#include "printing/TrabajoTexto.h"
#include "printing/bill/MesaFixture.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

class LineasFiscales : public test::SitioDemoImpresion
{
protected:
    void TearDown() override
    {
        lEsAlbaran = false;
        SitioDemoImpresion::TearDown();
    }
    // A line of table `mesa` of the restaurant, open, waiter 2, no number.
    void linea(const char *mesa, int secuencia, int categoria, int codigo, const char *desc,
        double unidades, const char *importe, const char *tipoCargo = "0",
        const char *motivo = nullptr)
    {
        const auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, \"Desc\", N_Tiquet, Albaran, Camarero, Orden, "
                           "Unidades, Importe, Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, "
                           "TipoCargo, MotivoInvitacion) VALUES (1, ?, ?, 2, ?, ?, ?, 0, 0, 2, "
                           "0, ?, ?, '2026-12-19', '13:00:00', 'Abierta', '1', 'EUR', 'N', ?, "
                           "?)"),
            { QString::fromLatin1(mesa), secuencia, categoria, codigo,
                desc ? QVariant(QString::fromUtf8(desc)) : QVariant(), unidades,
                QString::fromLatin1(importe), QString::fromLatin1(tipoCargo),
                motivo ? QVariant(QString::fromUtf8(motivo)) : QVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    printing::bill::Preticket escribe(const char *mesa)
    {
        printing::bill::Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.venta.codDpto = 1;
        const Status st = printing::bill::EscribeLineasFiscalesPreticket(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return p;
    }
    static QByteArray items(std::initializer_list<const char *> ls)
    {
        QByteArray out;
        for (const char *l : ls)
            out += printing::TrabajoTexto().oem(QString::fromUtf8(l)) + "\r\n";
        return out;
    }
    QStringList estado(const char *mesa)
    {
        return test::marcasMesa(
            db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Albaran, Edo, Camarero");
    }
};

// Two lines of one product are two items; a highlighted product prints normal; an invitation
// has no reason line; descriptions keep their own length. The number is taken once, written
// alone and reused by the next call.
TEST_P(LineasFiscales, EveryLineIsAnItemInThePlainForm)
{
    Param.lBotonInvi = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Productos SET ResaltaTicket = 1 WHERE IdCategoria = 1 AND "
                       "IdProducto = 102"));
    linea("F1", 1, 1, 101, nullptr, 1, "8.50");
    linea("F1", 2, 1, 101, nullptr, 1, "8.50");
    linea("F1", 3, 1, 102, "Croquetas", 2, "7.90");
    linea("F1", 4, 1, 101, "Agua", 1, "2.00", "I", "Cliente habitual");
    const int contador = test::contadorDpto(db(), 1);
    nTiquetActual = 0;

    auto p = escribe("F1");
    EXPECT_EQ(p.trabajo.bytes(),
        items({ "   1 Ensalada mixta    8,50    8,50", "   1 Ensalada mixta    8,50    8,50",
            "   2 Croquetas    7,90   15,80", "   1 Agua      INVITACION" }));
    const QString n = QString::number(contador);
    EXPECT_EQ(nTiquetActual, contador);
    EXPECT_EQ(estado("F1"), QStringList(4, n + QStringLiteral("/0/Abierta/2")));
    EXPECT_EQ(test::contadorDpto(db(), 1), contador + 1);

    nTiquetActual = 0;
    p = escribe("F1");
    EXPECT_EQ(nTiquetActual, contador);
    EXPECT_EQ(test::contadorDpto(db(), 1), contador + 1);
}

// A table carrying a number reuses it; an empty table numbers nothing.
TEST_P(LineasFiscales, ATablesOwnNumberIsReusedAndAnEmptyTableTakesNone)
{
    const int contador = test::contadorDpto(db(), 1);
    nAlbaran = 9;
    auto p = escribe("7"); // the demo's table printed as ticket 1
    EXPECT_EQ(nTiquetActual, 1);
    EXPECT_EQ(nAlbaran, 9); // outside pre-invoice mode it keeps its value
    EXPECT_EQ(estado("7"), QStringList(3, QStringLiteral("1/0/Pendiente/2")));
    EXPECT_EQ(p.trabajo.bytes().count("\r\n"), 3);

    p = escribe("no-existe");
    EXPECT_TRUE(p.trabajo.bytes().isEmpty());
    EXPECT_EQ(test::contadorDpto(db(), 1), contador);
}

// In pre-invoice mode a table worth nothing is a delivery note, which takes a number even when
// bills are told not to; a table worth something is a ticket whatever the last close left in
// lEsAlbaran, and clears the delivery-note number.
TEST_P(LineasFiscales, PreInvoiceModeNumbersDeliveryNotesAndTickets)
{
    Param.PreFactura = QStringLiteral("1");
    Param.lNoAsignaAlbaranPreticket = 1;
    lEsAlbaran = false;
    linea("F2", 1, 1, 101, nullptr, 1, "0");
    const int albaranes = test::contadorDpto(db(), 1, "Albaran");
    nTiquetActual = 77;
    escribe("F2");
    EXPECT_EQ(nAlbaran, albaranes);
    EXPECT_EQ(nTiquetActual, 77);
    EXPECT_EQ(estado("F2"), QStringList { QStringLiteral("0/%1/Abierta/2").arg(albaranes) });
    EXPECT_EQ(test::contadorDpto(db(), 1, "Albaran"), albaranes + 1);
    escribe("F2");
    EXPECT_EQ(test::contadorDpto(db(), 1, "Albaran"), albaranes + 1);

    lEsAlbaran = true;
    linea("F3", 1, 1, 101, nullptr, 1, "8.50");
    const int tiquets = test::contadorDpto(db(), 1);
    escribe("F3");
    EXPECT_EQ(nTiquetActual, tiquets);
    EXPECT_EQ(nAlbaran, 0);
}

KUZ_INSTANTIATE_DB_TEST(LineasFiscales);

} // namespace
