// A club member's ticket less a percentage, reckoned by every path that works out a ticket's
// total: the window's totals and its rows, the charge's own check, the room posting, the lines
// kept for the listings and the browser's edit of the closed document, lFenko on and off.
#include "charging/MesaDemo31.h"

namespace descuento_club_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;
using test::eur;
using test::t;

class DescuentoClub : public test::MesaDemo31
{
protected:
    // Table 50 of the restaurant: the dishes `platos` and the waters `aguas`, one unit each.
    void mesaCon(const std::vector<const char *> &platos, const std::vector<const char *> &aguas)
    {
        int s = 0;
        for (const auto &[producto, precios] : { std::pair { 1, platos }, { 2, aguas } })
            for (const char *importe : precios) {
                auto r = db().exec(
                    QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                   "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                                   "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, "
                                   "Moneda, Tarifa) VALUES (1, '50', ?, 2, 90, ?, 0, 0, 2, 1, ?, "
                                   "'Abierta', 0, 0, 0, 'A', 'EUR', 'N')"),
                    { ++s, producto, eur(importe).toVariant() });
                ASSERT_TRUE(r.ok()) << t(r.error());
            }
    }

    // The window's state of table 50 as the member key leaves it: `dto` per cent, then the
    // member's `socio` per cent of the food and of the drink.
    DesgloseCobro desglose(const ContextoVenta &ctx, LineasMesa &lineas, Importe dto, Importe socio)
    {
        DesgloseCobro d;
        d.dto = dto;
        EXPECT_TRUE(ActualizaDesglose(d, ctx, lineas).ok());
        d.primeraPasada = false;
        d.pctComida = d.pctBebida = socio;
        auto club = ImportesDtoSocio(d, ctx, lineas);
        EXPECT_TRUE(club.ok()) << t(club.error());
        d.dtoClub = club.valueOr({}).comida + club.valueOr({}).bebida;
        return d;
    }
};

// Club 5 % with 10 % off, over prices that cents cannot share evenly: the total the window
// shows with its first row empty (ActualizaDesglose) and with rows (CalculaTotal, as the member
// key proposes them), the room charge the close accepts, the posting, the lines kept for the
// listings and the browser's edit of the document with and without rows all come to one figure.
TEST_P(DescuentoClub, EveryPathReckonsTheClubAfterThePercentage)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> platos, aguas;
        const char *fenko;
        const char *club; // the member's amount, net of VAT
        const char *total;
    };
    // 27,27 less 2,73 is 24,54; 0,82 + 0,41 after it leave 23,31, 25,64 with VAT.
    // 0,27 less 0,03 is 0,24; 0,00 + 0,01 leave 0,23, 0,25 with VAT.
    // 30,30 less 3,03 is 27,27; 1,36 after it leaves 25,91, 28,50 with VAT.
    const Caso casos[] = {
        { "un plato y un agua", { "20,00" }, { "10,00" }, "0", "1,23", "25,64" },
        { "0,10 + 0,20", { "0,10" }, { "0,20" }, "0", "0,01", "0,25" },
        { "33,33", { "33,33" }, {}, "0", "1,36", "28,50" },
        { "un plato y un agua con lFenko", { "20,00" }, { "10,00" }, "1", "1,23", "25,64" },
        { "33,33 con lFenko", { "33,33" }, {}, "1", "1,36", "28,50" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "ApuntesCobroFront"));
        enlace->apuntes.clear();
        Param.lFenko = QString::fromLatin1(c.fenko);
        mesaCon(c.platos, c.aguas);
        ContextoVenta ctx;
        ctx.departamento = 1;
        ctx.mesa = QStringLiteral("50");
        ctx.comensales = 2;
        LineasMesa lineas(db(), 1, ctx.mesa);

        DesgloseCobro d = desglose(ctx, lineas, eur("10"), eur("5"));
        EXPECT_EQ(d.dtoClub, eur(c.club));
        DesgloseCobro vacia = d;
        vacia.filas[0] = {};
        ASSERT_TRUE(ActualizaDesglose(vacia, ctx, lineas).ok());
        EXPECT_EQ(vacia.total, eur(c.total));
        EXPECT_EQ(vacia.filas[0].importe, eur(c.total));
        ASSERT_TRUE(CalculaTotal(d, ctx, lineas).ok());
        EXPECT_EQ(d.total, eur(c.total));

        // Charged to room 101 what the window proposes: the close's check takes it.
        cobraVentana(
            { { "4", "", "101", "GARCIA" } }, QStringLiteral("50"), eur("10"), {}, 1, eur("5"));
        if (HasFatalFailure())
            return;
        ASSERT_EQ(enlace->apuntes.size(), 1);
        const QStringList apunte = enlace->apuntes.front().split(u'|');
        EXPECT_EQ(eur(qPrintable(apunte.value(5))), eur(c.total)) << t(enlace->apuntes.front());
        EXPECT_EQ(eur(qPrintable(apunte.value(6))) + eur(qPrintable(apunte.value(7)))
                + eur(qPrintable(apunte.value(8))),
            eur(c.total))
            << t(enlace->apuntes.front());
        // The lines as the listings read them: what the ticket charged for each.
        auto lineasCobradas
            = db().scalar(QStringLiteral("SELECT SUM(DtoLinea) FROM Tira WHERE Mesa = '50'"));
        ASSERT_TRUE(lineasCobradas.ok()) << t(lineasCobradas.error());
        EXPECT_EQ(
            Importe::fromVariant(*lineasCobradas, Importe()).valueOr(Importe()), eur(c.total));
        auto imp0 = db().scalar(QStringLiteral("SELECT MIN(Imp0Iva) FROM Tira WHERE Mesa = '50'"));
        ASSERT_TRUE(imp0.ok()) << t(imp0.error());
        EXPECT_EQ(Importe::fromVariant(*imp0, Importe()).valueOr(Importe()), eur(c.total));

        // The browser's edit of the document: its total from its lines, with its first row
        // empty and with an amount in it.
        const data::ClaveDocumento clave = cobradoEn(db(), 1, QStringLiteral("50"));
        PeticionAnulacion p = peticionEn(db(), clave);
        ContextoVenta doc;
        doc.departamento = 1;
        doc.moneda = QStringLiteral("EUR");
        LineasDocumento suyas(db(), clave);
        for (const char *fila0 : { "", "10,00" }) {
            SCOPED_TRACE(fila0);
            DesgloseCobro e = p.panel;
            for (FilaCobro &f : e.filas)
                f = {};
            if (*fila0) {
                e.filas[0].codigo = QStringLiteral("1");
                e.filas[0].importe = eur(fila0);
            }
            ASSERT_TRUE(ActualizaDesglose(e, doc, suyas, ModoDesglose::Documento).ok());
            EXPECT_EQ(e.dtoClub, eur(c.club));
            EXPECT_EQ(e.total, eur(c.total));
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(DescuentoClub);

} // namespace descuento_club_tests
