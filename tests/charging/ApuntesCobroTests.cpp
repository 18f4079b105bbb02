// What every way of charging table 31 (dish 20,00 and water 10,00) sends the hotel, read with
// a recording link and then through the Z: each posting's food, drink and other add up to its
// amount, a ticket's postings add up to its lines kind by kind, and no ticket is posted twice
// across the charge and the Z, with the stock files and lCheckFront on and off.
#include "charging/DivisionCuenta.h"
#include "charging/MesaDemo31.h"
#include "closing/CierreXZ.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "support/PeticionZ.h"

#include <set>

namespace apuntes_cobro_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Importe;
using test::eur;
using test::Pago;
using test::t;

class ApuntesCobro : public test::MesaDemo31
{
protected:
    // Postings of the recording link from the `desde`-th on for documents `documentos`, as
    // "Hab|Importe|Comida|Bebida|Otros".
    QStringList apuntesDe(const std::set<int> &documentos, qsizetype desde = 0) const
    {
        QStringList l;
        for (const QString &a : enlace->apuntes.mid(desde)) {
            const QStringList c = a.split(u'|');
            if (documentos.count(c.value(9).toInt()))
                l << QStringList { c.value(1), c.value(5), c.value(6), c.value(7), c.value(8) }
                         .join(u'|');
        }
        return l;
    }

    // The Z of the restaurant, every question answered yes; with `corte` it stops after its
    // postings, before it moves the lines.
    void cierraZ(bool corte = false)
    {
        const closing::PeticionCierre p = test::peticionZ(QStringLiteral("Impresora Tickets"));
        closing::EntornoCierre entorno;
        entorno.avisos.aviso = [](const QString &, const QString &) {};
        entorno.avisos.pregunta = [](const QString &, const QString &) { return true; };
        entorno.avisos.muestra = [](const QString &) {};
        entorno.totalesDia = [] { return false; };
        if (corte)
            entorno.ganchoZ
                = [](closing::PasoZ) { return platform::Status::failure(QStringLiteral("corte")); };
        const closing::FinCierre fin = closing::ejecutaCierre(db(), p, entorno);
        if (!corte) {
            ASSERT_EQ(fin, closing::FinCierre::Hecho);
        }
    }

    // The tickets table `mesa` closed into.
    std::set<int> tiquetsDe(const QStringList &mesas)
    {
        std::set<int> out;
        for (const QString &m : mesas) {
            auto r = db().query(
                QStringLiteral("SELECT DISTINCT N_Tiquet FROM Tira WHERE Mesa = ?"), { m });
            EXPECT_TRUE(r.ok()) << t(r.error());
            if (r.ok())
                for (const QSqlRecord &f : *r)
                    out.insert(f.value(0).toInt());
        }
        return out;
    }

    // Table 31 paid 30,00 by Visa at the terminal, then re-paid by `pagos` without fiscal
    // steps, from the browser's edit or by the hidden key: the new document's number.
    int modifica(const std::vector<Pago> &pagos, bool edicion)
    {
        cobraVentana({ { "2", "30,00" } });
        PeticionAnulacion p = peticion(cobrado());
        p.desdeEdicion = edicion;
        const ResultadoModificacion m = modificaCon(std::move(p), pagos);
        EXPECT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        return m.nuevo.numero;
    }

    // Table 31 split in two, each part charged to room 101 at the terminal, and closed.
    QStringList divide() { return divideEnDos(QStringLiteral("31"), "15,00"); }
};

// Posted with VAT as the restaurant posts (net by the hidden key and by the Z): room 101
// 20,00 + Visa 10,00 share 20,00 of food and 10,00 of drink, not 20,10 + 9,90 (ratios rounded
// to 0,67) nor 18,27 + 9,00 (the net shared as if gross); less 10 % the parts are 18,00 + 9,00
// on 27,00; a tip goes in its own field, the dish and the water still food and drink; an
// invitation posts 30,00 on every path; each part of the table divided in two carries its share
// of the dish and the water, not 15,00 of other; a ticket the charge left unposted is posted by
// the Z alone.
TEST_P(ApuntesCobro, EveryPathPostsTheTicketsLinesOnceWithEachPostingsPartsAddingUpToIt)
{
    enum Via { Ventana, Tecla, Handheld, Edicion, SinFiscal, Partes, PorLaZ };
    struct Caso
    {
        const char *nombre;
        Via via;
        std::vector<Pago> pagos;
        QStringList apuntes; // the ticket's postings, the charge's and the Z's
        const char *lineas; // its lines as posted: "food|drink|other"
        const char *dto = "0";
        const char *tips = "0";
    };
    const Caso casos[] = {
        { "room and Visa at the terminal", Ventana,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "101|20,00|13,33|6,67|0,00", "VIS|10,00|6,67|3,33|0,00" }, "20,00|10,00|0,00" },
        { "less 10 %", Ventana, { { "4", "18,00", "101", "GARCIA" }, { "2", "9,00" } },
            { "101|18,00|12,00|6,00|0,00", "VIS|9,00|6,00|3,00|0,00" }, "18,00|9,00|0,00", "10" },
        { "a tip on the Visa", Ventana, { { "2", "32,00", "", "", true } },
            { "VIS|30,00|20,00|10,00|0,00" }, "20,00|10,00|0,00", "0", "2" },
        { "an invitation at the terminal", Ventana, { { "5", "30,00", "1", "Dirección" } },
            { "1|30,00|20,00|10,00|0,00" }, "20,00|10,00|0,00" },
        { "the one-touch cash key", Tecla, {}, { "EFE|30,00|20,00|10,00|0,00" },
            "20,00|10,00|0,00" },
        { "room and Visa from a handheld", Handheld,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "101|20,00|13,33|6,67|0,00", "VIS|10,00|6,67|3,33|0,00" }, "20,00|10,00|0,00" },
        { "an invitation from a handheld", Handheld, { { "5", "30,00", "1", "Dirección" } },
            { "1|30,00|20,00|10,00|0,00" }, "20,00|10,00|0,00" },
        { "re-paid from the browser's edit", Edicion,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "101|20,00|13,33|6,67|0,00", "VIS|10,00|6,67|3,33|0,00" }, "20,00|10,00|0,00" },
        { "re-paid by the hidden key", SinFiscal,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "101|18,18|12,12|6,06|0,00", "VIS|9,09|6,06|3,03|0,00" }, "18,18|9,09|0,00" },
        { "divided in two", Partes, {},
            { "101|15,00|10,00|5,00|0,00", "101|15,00|10,00|5,00|0,00" }, "20,00|10,00|0,00" },
        { "cash and Visa the charge does not post", PorLaZ, { { "1", "20,00" }, { "2", "10,00" } },
            { "EFE|18,18|12,12|6,06|0,00", "VIS|9,09|6,06|3,03|0,00" }, "18,18|9,09|0,00" },
    };
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                       "(90, 9, 'Parte de cuenta', 3, 0, 0, 0, 0, 0); "
                       "UPDATE Configuracion SET FamiliaEscote = 90, ArticuloEscote = 9; "
                       "UPDATE Formas_Pago SET NoActuFront = 0 WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago = 5"));
    for (const bool almacen : { false, true })
        for (const bool checkFront : { false, true })
            for (const Caso &c : casos) {
                SCOPED_TRACE(std::string(c.nombre) + (almacen ? ", stock files" : "")
                    + (checkFront ? ", lCheckFront" : ""));
                sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Escote"));
                Param.lAlmacen = QLatin1String(almacen ? "1" : "0");
                Param.lCheckFront = QLatin1String(checkFront ? "1" : "0");
                enlace->apuntes.clear();
                mesa();
                std::set<int> tiquets;
                if (c.via == PorLaZ)
                    sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE "
                                       "IdDepartamento = 1 AND IdCodFormaPago IN (1, 2)"));
                if (c.via == Ventana || c.via == PorLaZ)
                    cobraVentana(c.pagos, QStringLiteral("31"), eur(c.dto), eur(c.tips));
                else if (c.via == Tecla)
                    cobraTecla();
                else if (c.via == Handheld)
                    cobraHandheld(c.pagos);
                if (c.via == Edicion || c.via == SinFiscal)
                    tiquets.insert(modifica(c.pagos, c.via == Edicion));
                else if (c.via == Partes)
                    tiquets = tiquetsDe(divide());
                else
                    tiquets = tiquetsDe({ QStringLiteral("31") });
                sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0 WHERE "
                                   "IdDepartamento = 1 AND IdCodFormaPago IN (1, 2)"));
                const qsizetype cobro = enlace->apuntes.size();
                cierraZ();

                // Every posting, the reversals included, adds up to its amount.
                for (const QString &a : enlace->apuntes) {
                    const QStringList f = a.split(u'|');
                    EXPECT_EQ(eur(qPrintable(f.value(6))) + eur(qPrintable(f.value(7)))
                            + eur(qPrintable(f.value(8))),
                        eur(qPrintable(f.value(5))))
                        << t(a);
                }
                // The ticket's postings once: at the charge, or by the Z with lCheckFront.
                const bool sinApuntes = c.via == PorLaZ && !checkFront;
                EXPECT_EQ(t(apuntesDe(tiquets).join(u'\n')),
                    t(sinApuntes ? QString() : c.apuntes.join(u'\n')));
                if (c.via != PorLaZ) {
                    EXPECT_EQ(enlace->apuntes.size(), cobro) << t(enlace->apuntes.join(u'\n'));
                }
                // Kind by kind, the ticket's lines.
                Importe comida, bebida, otros;
                for (const QString &a : apuntesDe(tiquets)) {
                    const QStringList f = a.split(u'|');
                    comida += eur(qPrintable(f.value(2)));
                    bebida += eur(qPrintable(f.value(3)));
                    otros += eur(qPrintable(f.value(4)));
                }
                if (!sinApuntes) {
                    const QStringList partes { comida.toString(), bebida.toString(),
                        otros.toString() };
                    EXPECT_EQ(t(partes.join(u'|')), c.lineas);
                }
            }
}

// The dish posted on its own (lAgrupaLinea, its product grouped), at the terminal and from a
// handheld, paid to room 101 alone or with the Visa: the payments post what the line left, the
// water, so that the ticket's postings add up to its lines kind by kind and each posting's parts
// to its amount; a payment left nothing posts nothing, and the cancellation takes back what was
// posted. With prices net of VAT (dish 22,00 and water 11,00 with it) a line that takes the whole
// first payment leaves the payments after it to post the rest.
TEST_P(ApuntesCobro, APaymentPostsWhatTheLinesPostedOnTheirOwnLeftOfIt)
{
    Param.lAgrupaLinea = QStringLiteral("1");
    sql(QStringLiteral(
        "UPDATE Productos SET Agrupar = 1 WHERE IdCategoria = 90 AND IdProducto = 1"));
    const struct
    {
        const char *nombre;
        bool handheld;
        std::vector<Pago> pagos;
        QStringList apuntes; // "Kind|Hab|Importe|Comida|Bebida|Otros"
        bool netos = false; // the restaurant's prices net of VAT
    } casos[] = {
        { "room 101 at the terminal", false, { { "4", "30,00", "101", "GARCIA" } },
            { "Linea|101|20,00|20,00|0,00|0,00", "Cargo|101|10,00|0,00|10,00|0,00" } },
        { "room 101 and Visa at the terminal", false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Linea|101|20,00|20,00|0,00|0,00", "Cargo|VIS|10,00|0,00|10,00|0,00" } },
        { "room 101 from a handheld", true, { { "4", "30,00", "101", "GARCIA" } },
            { "Linea|101|20,00|20,00|0,00|0,00", "Cargo|101|10,00|0,00|10,00|0,00" } },
        { "room 101 and Visa from a handheld", true,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Linea|101|20,00|20,00|0,00|0,00", "Cargo|VIS|10,00|0,00|10,00|0,00" } },
        { "net prices, room 101 and Visa at the terminal", false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "13,00" } },
            { "Linea|101|22,00|22,00|0,00|0,00", "Cargo|VIS|11,00|0,00|11,00|0,00" }, true },
        { "net prices, room 101, Visa and cash at the terminal", false,
            { { "4", "15,00", "101", "GARCIA" }, { "2", "10,00" }, { "1", "8,00" } },
            { "Linea|101|22,00|22,00|0,00|0,00", "Cargo|VIS|3,00|0,00|3,00|0,00",
                "Cargo|EFE|8,00|0,00|8,00|0,00" },
            true },
        { "net prices, room 101, Visa and cash from a handheld", true,
            { { "4", "15,00", "101", "GARCIA" }, { "2", "10,00" }, { "1", "8,00" } },
            { "Linea|101|22,00|22,00|0,00|0,00", "Cargo|VIS|3,00|0,00|3,00|0,00",
                "Cargo|EFE|8,00|0,00|8,00|0,00" },
            true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Departamentos SET "
                           "IdCodIVA = %1 WHERE IdDepartamento = 1")
                .arg(c.netos ? 0 : 1));
        enlace->apuntes.clear();
        mesa();
        if (c.handheld)
            cobraHandheld(c.pagos);
        else
            cobraVentana(c.pagos);
        const qsizetype cobro = enlace->apuntes.size();
        anula();
        // "Linea|Dpto|Hab|Nombre|Invitado|Pax|Unidades|Precio|Comida|Bebida|Otros|..." and
        // "Cargo|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros|...", as one.
        QStringList apuntes;
        for (const QString &a : enlace->apuntes) {
            const QStringList f = a.split(u'|');
            const bool linea = f.value(0) == QLatin1String("Linea");
            const Importe importe = linea
                ? eur(qPrintable(f.value(7))).multiplica(f.value(6).toDouble(), 2)
                : eur(qPrintable(f.value(5)));
            const int p = linea ? 8 : 6;
            EXPECT_EQ(eur(qPrintable(f.value(p))) + eur(qPrintable(f.value(p + 1)))
                    + eur(qPrintable(f.value(p + 2))),
                importe)
                << t(a);
            apuntes << QStringList { f.value(0), f.value(linea ? 2 : 1), importe.toString(),
                f.value(p), f.value(p + 1), f.value(p + 2) }
                           .join(u'|');
        }
        EXPECT_EQ(t(apuntes.mid(0, cobro).join(u'\n')), t(c.apuntes.join(u'\n')));
        // Its cancellation takes the payment back as posted, nothing of the slot the line left
        // empty.
        QStringList cargos, vueltos;
        for (qsizetype n = 0; n < enlace->apuntes.size(); ++n)
            if (enlace->apuntes[n].startsWith(u"Cargo|"))
                (n < cobro ? cargos : vueltos) << test::apunte(enlace->apuntes[n], n < cobro);
        EXPECT_EQ(t(vueltos.join(u'\n')), t(cargos.join(u'\n')));
    }
}

// A department that posts net of VAT: table 31 (30,00 with VAT, 27,27 net) divided in nine, each
// part to room 101 (3,34 three times, 3,33 six), posts each part its share of the table's base,
// so that the postings add up to 27,27, not 27,30 (3,04 x 3 + 3,03 x 6, each part's net rounded
// alone).
TEST_P(ApuntesCobro, TheNetPostingsOfADividedTablesPartsAddUpToItsBase)
{
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                       "(90, 9, 'Parte de cuenta', 3, 0, 0, 0, 0, 0); "
                       "UPDATE Configuracion SET FamiliaEscote = 90, ArticuloEscote = 9; "
                       "UPDATE Departamentos SET EnviaFrontIvaInc = 0 WHERE IdDepartamento = 1"));
    mesa();
    const QStringList partes = divideEn(QStringLiteral("31"), 9);
    ASSERT_EQ(partes.size(), 9);
    const QStringList apuntes = apuntesDe(tiquetsDe(partes));
    ASSERT_EQ(apuntes.size(), 9) << t(apuntes.join(u'\n'));
    Importe suma;
    for (const QString &a : apuntes) {
        const QStringList f = a.split(u'|');
        suma += eur(qPrintable(f.value(1)));
        EXPECT_EQ(
            eur(qPrintable(f.value(2))) + eur(qPrintable(f.value(3))) + eur(qPrintable(f.value(4))),
            eur(qPrintable(f.value(1))))
            << t(a);
    }
    EXPECT_EQ(suma, eur("27,27")) << t(apuntes.join(u'\n'));
}

// A department that posts net of VAT: table 31 (30,00 with VAT, 27,27 net) paid 10,05 to room
// 101 and 19,95 by Visa, at the terminal and from a handheld, posts each slot its share of the
// ticket's base, so that the postings add up to 27,27, not 27,28 (9,14 + 18,14, each slot's net
// rounded alone), each posting's parts to its amount.
TEST_P(ApuntesCobro, TheNetPostingsOfASlotsChargeAddUpToItsBase)
{
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 0 WHERE IdDepartamento = 1"));
    const std::vector<Pago> pagos { { "4", "10,05", "101", "GARCIA" }, { "2", "19,95" } };
    for (const bool handheld : { false, true }) {
        SCOPED_TRACE(handheld ? "from a handheld" : "at the terminal");
        const QString m = QLatin1String(handheld ? "32" : "31");
        mesa(1, m);
        const qsizetype desde = enlace->apuntes.size();
        if (handheld)
            cobraHandheld(pagos, m);
        else
            cobraVentana(pagos, m);
        if (HasFatalFailure())
            return;
        const QStringList suyos = apuntesDe(tiquetsDe({ m }), desde);
        ASSERT_EQ(suyos.size(), 2) << t(suyos.join(u'\n'));
        Importe suma;
        for (const QString &a : suyos) {
            const QStringList f = a.split(u'|');
            suma += eur(qPrintable(f.value(1)));
            EXPECT_EQ(eur(qPrintable(f.value(2))) + eur(qPrintable(f.value(3)))
                    + eur(qPrintable(f.value(4))),
                eur(qPrintable(f.value(1))))
                << t(a);
        }
        EXPECT_EQ(suma, eur("27,27")) << t(suyos.join(u'\n'));
    }
}

// Table 31 (30,00 with VAT, 27,27 net) divided in nine, each part paid its share by Visa from a
// handheld: each part keeps its share of the table's base, so that the parts' bases add up to
// 27,27, not 27,30 (3,04 x 3 + 3,03 x 6, each part's net rounded alone).
TEST_P(ApuntesCobro, ADividedTablesPartsChargedFromAHandheldKeepTheirShareOfTheBase)
{
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                       "(90, 9, 'Parte de cuenta', 3, 0, 0, 0, 0, 0); "
                       "UPDATE Configuracion SET FamiliaEscote = 90, ArticuloEscote = 9"));
    mesa();
    const QStringList partes = divideEn(QStringLiteral("31"), 9, nullptr, "2", true);
    ASSERT_EQ(partes.size(), 9);
    Importe base, total;
    std::set<int> tiquets;
    for (const QString &parte : partes) {
        auto fila = db().first(
            QStringLiteral("SELECT Imp0, Imp0Iva, BaseParte, N_Tiquet FROM Tira WHERE Mesa = ?"),
            { parte });
        ASSERT_TRUE(fila.ok() && *fila) << t(parte);
        const auto importe = [&](int i) {
            return Importe::fromVariant((*fila)->value(i), Importe()).valueOr(Importe());
        };
        EXPECT_EQ(importe(0), importe(2)) << t(parte);
        tiquets.insert((*fila)->value(3).toInt());
        base += importe(0);
        total += importe(1);
    }
    EXPECT_EQ(total, eur("30,00"));
    EXPECT_EQ(base, eur("27,27"));
    // The tax agency's catch-up of the tickets no close registered (a handheld's) declares the
    // same bases.
    Param.lActivadoConexionVeriFactu = 1;
    sql(QStringLiteral("UPDATE Departamentos SET SerieFS = 'H1' WHERE IdDepartamento = 1; "
                       "UPDATE Tira SET SerieTicket = 'H1' WHERE N_Tiquet > 0"));
    auto cola = fiscal::verifactu::ColaVerifactu(db());
    ASSERT_TRUE(cola.ok()) << t(cola.error());
    Importe declarada;
    int registros = 0;
    for (const auto &r : *cola)
        if (r.sinRegistro && tiquets.count(r.documento.numero)) {
            declarada += Importe::fromDouble(r.taxBase).valueOr(Importe());
            ++registros;
        }
    EXPECT_EQ(registros, 9);
    EXPECT_EQ(declarada, eur("27,27"));
}

// Table 31 paid by cash and a Visa carrying a tip of 2,00, neither posted at the charge: the Z
// (lCheckFront) posts each slot's base, shared as the lines, and the tip in its own field on the
// Visa's posting, once; not the Visa's stored net with the tip inside it, shared as food and drink
// (11,09 for 9,09 + 2,00 untaxed, the ticket's postings 29,27 of lines for 27,27). A Visa slot of
// the tip alone posts the tip and nothing of the lines.
TEST_P(ApuntesCobro, TheZPostsATipInItsOwnFieldApartFromTheSlotsShares)
{
    const struct
    {
        const char *nombre;
        std::vector<Pago> pagos;
        const char *apuntes; // "Hab|Importe|Comida|Bebida|Otros|Tips" per posting
    } casos[] = {
        { "cash and a Visa with the tip", { { "1", "20,00" }, { "2", "12,00", "", "", true } },
            "EFE|18,18|12,12|6,06|0,00|0,00\nVIS|9,09|6,06|3,03|0,00|2,00" },
        { "cash and a Visa of the tip alone", { { "1", "30,00" }, { "2", "2,00", "", "", true } },
            "EFE|27,27|18,18|9,09|0,00|0,00\nVIS|0,00|0,00|0,00|0,00|2,00" },
    };
    Param.lCheckFront = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE IdDepartamento = 1 AND "
                       "IdCodFormaPago IN (1, 2)"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa();
        cobraVentana(c.pagos, QStringLiteral("31"), {}, eur("2,00"));
        const std::set<int> tiquets = tiquetsDe({ QStringLiteral("31") });
        const qsizetype desde = enlace->apuntes.size();
        ASSERT_EQ(enlace->propinas.size(), size_t(desde));
        cierraZ();
        QStringList apuntes;
        for (qsizetype n = desde; n < enlace->apuntes.size(); ++n) {
            const QStringList f = enlace->apuntes[n].split(u'|');
            if (tiquets.count(f.value(9).toInt()))
                apuntes << QStringList { f.value(1), f.value(5), f.value(6), f.value(7), f.value(8),
                    enlace->propinas[size_t(n)].toString() }
                               .join(u'|');
        }
        EXPECT_EQ(t(apuntes.join(u'\n')), c.apuntes);
    }
}

// Table 31 paid cash 20,00 + Visa 12,00 carrying a 2,00 tip, the forms left unposted at the
// charge, posted by a Z (lCheckFront) that stops before it moves the lines, then cancelled or
// re-paid to room 101 from the browser's edit: the reversal takes back exactly what the Z
// posted, kind by kind, so that the hotel holds nothing of the ticket, and the next Z posts
// nothing of it again.
TEST_P(ApuntesCobro, ACancellationAfterTheZTakesBackWhatTheZPosted)
{
    Param.lCheckFront = QStringLiteral("1");
    for (const bool edicion : { false, true }) {
        SCOPED_TRACE(edicion ? "re-paid from the browser's edit" : "cancelled");
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Formas_Pago SET "
            "NoActuFront = 1 WHERE IdDepartamento = 1 AND IdCodFormaPago IN (1, 2)"));
        enlace->apuntes.clear();
        mesa();
        cobraVentana({ { "1", "20,00" }, { "2", "12,00", "", "", true } }, QStringLiteral("31"), {},
            eur("2,00"));
        const ClaveDocumento clave = cobrado();
        sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago IN (1, 2)"));
        ASSERT_TRUE(enlace->apuntes.isEmpty()) << t(enlace->apuntes.join(u'\n'));
        cierraZ(true);
        const QStringList porLaZ = apuntes();
        ASSERT_EQ(porLaZ.size(), 2) << t(porLaZ.join(u'\n'));
        if (edicion) {
            PeticionAnulacion p = peticion(clave);
            p.desdeEdicion = true;
            const ResultadoModificacion m
                = modificaCon(std::move(p), { { "4", "30,00", "101", "GARCIA" } });
            ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        } else {
            anula(clave);
        }
        // The reversals of the Z's postings, one for one; the new document's own posting after.
        QStringList vueltos;
        for (const QString &a : apuntes(porLaZ.size()))
            if (!a.startsWith(u"Cargo|101|"))
                vueltos << a;
        QStringList esperados;
        for (qsizetype n = 0; n < porLaZ.size(); ++n)
            esperados << test::apunte(enlace->apuntes[n], true);
        EXPECT_EQ(t(vueltos.join(u'\n')), t(esperados.join(u'\n')));
        const qsizetype antes = enlace->apuntes.size();
        cierraZ();
        EXPECT_EQ(t(apuntes(antes).join(u'\n')), "");
    }
}

KUZ_INSTANTIATE_DB_TEST(ApuntesCobro);

} // namespace apuntes_cobro_tests
