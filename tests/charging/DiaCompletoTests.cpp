// One generated day of the demo restaurant in one database: table after table (a dish 20,00 and
// a water 10,00 each) charged by every path, with everything the hotel is sent recorded, then
// read by the X, the waiters' X and the summed X, closed by the Z and read by every sales
// listing of the statistics window; the same day again under each set of the hotel's settings.
#include "charging/DivisionCuenta.h"
#include "charging/MesaDemo31.h"
#include "closing/CierreXZ.h"
#include "closing/DiaCierre.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/LineaTira.h"
#include "stats/listado/NetoLineas.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/ListadosDelDia.h"
#include "support/MiddlewareVerifactuFalso.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>

namespace dia_completo_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Importe;
using test::eur;
using test::Pago;
using test::t;

// Where the day stood: the postings made so far and the last stock records queued.
struct Marca
{
    qsizetype apuntes = 0;
    qint64 bli = 0, bcf = 0;
};

// Food, drink and other.
using Partes = std::array<Importe, 3>;

QString texto(const Partes &p)
{
    return QStringList { p[0].toString(), p[1].toString(), p[2].toString() }.join(u'|');
}

// A posting's amount and parts: "Cargo|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros|
// Documento|...".
struct Apunte
{
    Importe importe;
    Partes partes;
    int documento = 0;
};

Apunte leeApunte(const QString &linea)
{
    const QStringList c = linea.split(u'|');
    return { eur(qPrintable(c.value(5))),
        { eur(qPrintable(c.value(6))), eur(qPrintable(c.value(7))), eur(qPrintable(c.value(8))) },
        c.value(9).toInt() };
}

// Stock records turned, sorted.
QStringList vueltos(QStringList l)
{
    for (QString &r : l) {
        QStringList c = r.split(u'|');
        for (qsizetype i = c[0] == QLatin1String("BLI") ? 2 : 3; i < c.size(); ++i)
            c[i] = (-eur(qPrintable(c[i]))).toString();
        r = c.join(u'|');
    }
    l.sort();
    return l;
}

// The paths of a charge, each on a table of its own.
enum Via { Ventana, Albaran, Tecla, Handheld, Edicion, SinFiscal, Anulacion, Dividida, PorLaZ };
struct Camino
{
    const char *nombre;
    Via via;
    const char *mesa;
    std::vector<Pago> pagos;
    const char *lineas; // its postings' food|drink|other: its lines as posted
    const char *dto = "0";
    const char *tips = "0";
    // Under prices net of VAT, where its postings are not `lineas` with the VAT on top.
    const char *lineasNetas = nullptr;
    // A club member's percentage of the food and of the drink, taken after `dto`; its ticket is
    // paid what the window proposes. `socioBebida`: the drink's, where it is not `socio`.
    const char *socio = "0";
    const char *socioBebida = nullptr;
    // A club amount in the lines' terms (net of VAT where prices include it), no percentage.
    const char *club = "0";
};
const std::vector<Pago> kHabitacionYVisa { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } };
const Camino kCaminos[] = {
    { "room and Visa at the terminal", Ventana, "31", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "less 10 %", Ventana, "32", { { "1", "18,00" }, { "2", "9,00" } }, "18,00|9,00|0,00", "10" },
    { "a tip on the Visa", Ventana, "33", { { "2", "32,00", "", "", true } }, "20,00|10,00|0,00",
        "0", "2" },
    { "less 10 % and a tip on the Visa", Ventana, "44", { { "2", "29,00", "", "", true } },
        "18,00|9,00|0,00", "10", "2" },
    { "an invitation at the terminal", Ventana, "34", { { "5", "30,00", "1", "Dirección" } },
        "20,00|10,00|0,00" },
    { "a delivery note paid to two rooms", Albaran, "35",
        { { "4", "20,00", "101", "GARCIA" }, { "4", "10,00", "102", "LOPEZ" } },
        "20,00|10,00|0,00" },
    { "the one-touch cash key", Tecla, "36", {}, "20,00|10,00|0,00" },
    { "room and Visa from a handheld", Handheld, "37", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "an invitation from a handheld", Handheld, "38", { { "5", "30,00", "1", "Dirección" } },
        "20,00|10,00|0,00" },
    { "Visa and room from a handheld", Handheld, "46",
        { { "2", "10,00" }, { "4", "20,00", "101", "GARCIA" } }, "20,00|10,00|0,00" },
    { "cash from a handheld", Handheld, "47", { { "1", "30,00" } }, "20,00|10,00|0,00" },
    { "re-paid from the browser's edit", Edicion, "39", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "re-paid by the hidden key", SinFiscal, "40", kHabitacionYVisa, "18,18|9,09|0,00", "0", "0",
        "20,00|10,00|0,00" },
    { "cancelled", Anulacion, "41", kHabitacionYVisa, "0,00|0,00|0,00" },
    { "re-paid Visa and room from the browser's edit", Edicion, "49",
        { { "2", "10,00" }, { "4", "20,00", "101", "GARCIA" } }, "20,00|10,00|0,00" },
    { "a Visa charge less 10 % with a tip, cancelled", Anulacion, "50",
        { { "2", "29,00", "", "", true } }, "0,00|0,00|0,00", "10", "2" },
    { "divided in nine", Dividida, "42", {}, "20,00|10,00|0,00" },
    { "cash and Visa the charge does not post", PorLaZ, "43",
        { { "1", "20,00" }, { "2", "10,00" } }, "18,18|9,09|0,00", "0", "0", "20,00|10,00|0,00" },
    // 27,27 net less 10 % is 24,54; the member's 5 % of the food and drink after it, 0,82 + 0,41,
    // leaves 23,31: 25,64 with VAT, shared as the lines. Under net prices 30,00 less 3,00 less
    // 0,90 + 0,45 is 25,65: 28,22 with VAT.
    { "a club member less 10 %", Ventana, "48", { { "4", "", "101", "GARCIA" } }, "17,09|8,55|0,00",
        "10", "0", "18,81|9,41|0,00", "5" },
    // The member's 5 % of the food alone: 0,82 off the food's 16,36 leaves 23,72, 26,09 with VAT,
    // all of it off the dish. Under net prices 0,90 off the food: 28,71.
    { "a club member less 10 %, off the food", Ventana, "51", { { "4", "", "101", "GARCIA" } },
        "17,09|9,00|0,00", "10", "0", "18,81|9,90|0,00", "5", "0" },
    // Charged by Visa, less 10 % or with a tip on it, and re-paid from the browser's edit.
    { "less 10 %, re-paid Visa and room from the browser's edit", Edicion, "56",
        { { "2", "9,00" }, { "4", "18,00", "101", "GARCIA" } }, "18,00|9,00|0,00", "10" },
    { "a tip on the Visa, re-paid Visa with the tip and room from the browser's edit", Edicion,
        "57", { { "2", "12,00", "", "", true }, { "4", "20,00", "101", "GARCIA" } },
        "20,00|10,00|0,00", "0", "2" },
    // A club amount of 3,00 (net, as the lines' terms are) and no percentage, all of it off the
    // dish: 27,27 less 3,00 is 24,27, 26,70 with VAT, to the room. Under net prices 27,00: 29,70.
    { "a club amount to the room", Ventana, "52", { { "4", "", "101", "GARCIA" } },
        "16,70|10,00|0,00", "0", "0", "18,70|11,00|0,00", "0", nullptr, "3,00" },
    { "a tip on the Visa, re-paid Visa with the tip and room by the hidden key", SinFiscal, "58",
        { { "2", "12,00", "", "", true }, { "4", "20,00", "101", "GARCIA" } }, "18,18|9,09|0,00",
        "0", "2", "20,00|10,00|0,00" },
    { "a tip on the room", Ventana, "59",
        { { "4", "22,00", "101", "GARCIA", true }, { "2", "10,00" } }, "20,00|10,00|0,00", "0",
        "2" },
    { "cash and a Visa slot of the tip alone", Ventana, "60",
        { { "1", "30,00" }, { "2", "2,00", "", "", true } }, "20,00|10,00|0,00", "0", "2" },
    { "a tip on the Visa, re-paid room with the tip and Visa from the browser's edit", Edicion,
        "61", { { "4", "22,00", "101", "GARCIA", true }, { "2", "10,00" } }, "20,00|10,00|0,00",
        "0", "2" },
    { "cash and a Visa slot of the tip alone, cancelled", Anulacion, "62",
        { { "1", "30,00" }, { "2", "2,00", "", "", true } }, "0,00|0,00|0,00", "0", "2" },
    { "cash and Visa with a tip the charge does not post", PorLaZ, "63",
        { { "1", "20,00" }, { "2", "12,00", "", "", true } }, "18,18|9,09|0,00", "0", "2",
        "20,00|10,00|0,00" },
    // The same club amount charged all by Visa, then cancelled: its credit note takes back what
    // the Visa posting took, and the stock records the charge wrote.
    { "a club amount by Visa, cancelled", Anulacion, "54", { { "2", "" } }, "0,00|0,00|0,00", "0",
        "0", nullptr, "0", nullptr, "3,00" },
    // Charged all by Visa, re-paid 20,00 to the room and the rest by Visa from the browser's edit:
    // the new document keeps the lines as charged.
    { "a club amount re-paid room and Visa from the browser's edit", Edicion, "55",
        { { "4", "20,00", "101", "GARCIA" }, { "2", "" } }, "16,70|10,00|0,00", "0", "0",
        "18,70|11,00|0,00", "0", nullptr, "3,00" },
    // The same club amount after 10 % off: 27,27 less 2,73 less 3,00 is 21,54, 23,69 with VAT,
    // shared as the lines stored it (14,69 + 9,00). Under net prices 30,00 less 3,00 less 3,00:
    // 26,40.
    { "a club amount less 10 % re-paid room and Visa from the browser's edit", Edicion, "64",
        { { "4", "15,00", "101", "GARCIA" }, { "2", "" } }, "14,69|9,00|0,00", "10", "0",
        "16,50|9,90|0,00", "0", nullptr, "3,00" },
};
struct Ajustes
{
    const char *nombre;
    bool checkFront;
    bool almacen;
    bool advantage;
    bool verifactu = false; // every ticket's record sent to the tax agency
    bool ticketBai = false; // every ticket signed and sent to the tax office
    // The restaurant's prices net of VAT: the same lines cost 10 % more, and every amount paid
    // with them.
    bool netos = false;
};
const Ajustes kAjustes[] = {
    { "nothing on", false, false, false },
    { "lCheckFront", true, false, false },
    { "the stock files", false, true, false },
    { "the stock files with lAdvantage", false, true, true },
    { "everything on", true, true, true },
    { "everything on, with Verifactu", true, true, true, true },
    { "everything on, with TicketBAI", true, true, true, false, true },
    { "everything on, prices net of VAT", true, true, true, false, false, true },
};

class DiaCompleto : public test::MesaDemo31
{
protected:
    // The one room posting of 26,70 and the X split food, drink and other as the lines stored
    // them.
    void comoLasLineas(const Partes &lineas)
    {
        ASSERT_EQ(enlace->apuntes.size(), 1);
        const Apunte apunte = leeApunte(enlace->apuntes.front());
        EXPECT_EQ(apunte.importe, eur("26,70")) << t(enlace->apuntes.front());
        EXPECT_EQ(t(texto(apunte.partes)), t(texto(lineas)));
        closing::PeticionCierre x;
        const auto informes = cierre(x);
        ASSERT_FALSE(informes.empty());
        Partes impreso;
        for (int k = 0; k < 3; ++k)
            impreso[size_t(k)] = *Importe::fromText(test::dia::dia(
                informes.front(), std::array { "Comida", "Bebida", "Otros" }[size_t(k)])
                                                        .replace(u',', u'.'));
        EXPECT_EQ(t(texto(impreso)), t(texto(lineas)));
    }

    void SetUp() override
    {
        test::MesaDemo31::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        stats::registraListados();
        m_frontPara = cFrontPara;
        cFrontPara.clear(); // the business date is the terminal's
        // The day's tables alone.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta"));
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(90, 9, 'Parte de cuenta', 3, 0, 0, 0, 0, 0); "
                           "UPDATE Configuracion SET FamiliaEscote = 90, ArticuloEscote = 9; "
                           "UPDATE Formas_Pago SET NoActuFront = 0 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 5"));
    }
    void TearDown() override
    {
        cFrontPara = m_frontPara;
        test::MesaDemo31::TearDown();
    }

    // An amount of the day as paid: with the VAT on top under prices net of it.
    const char *cifra(const char *importe)
    {
        return m_cifras.emplace_back(eur(importe).multiplica(m_escala, 2).toString().toStdString())
            .c_str();
    }
    std::vector<Pago> pagosDe(std::vector<Pago> pagos)
    {
        for (Pago &p : pagos)
            if (*p.importe)
                p.importe = cifra(p.importe);
        return pagos;
    }
    // What a path's postings add up to, kind by kind.
    std::string lineasDe(const Camino &c)
    {
        if (m_escala == 1)
            return c.lineas;
        if (c.lineasNetas)
            return c.lineasNetas;
        QStringList l = QString::fromLatin1(c.lineas).split(u'|');
        for (QString &k : l)
            k = QString::fromLatin1(cifra(qPrintable(k)));
        return t(l.join(u'|'));
    }

    Marca marca()
    {
        const auto maximo = [&](const char *tabla) {
            return db()
                .scalar(
                    QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(tabla)))
                .valueOr(QVariant())
                .toLongLong();
        };
        return { enlace->apuntes.size(), maximo("OperacionesCargosBLI"),
            maximo("OperacionesCargosBCF") };
    }

    // The stock records queued between two marks: "BLI|Plato|Cantidad|PVP|Importe" and
    // "BCF|Hab|Forma|Bruto|IVA|Total", sorted.
    QStringList almacen(const Marca &desde, const Marca &hasta)
    {
        QStringList l;
        const auto importe = [](const QVariant &v) {
            return Importe::fromVariant(v, Importe()).valueOr(Importe()).toString();
        };
        auto bli = db().query(QStringLiteral("SELECT PLATO, CANTIDAD, PVP, IMPORTE FROM "
                                             "OperacionesCargosBLI WHERE ID > ? AND ID <= ?"),
            { desde.bli, hasta.bli });
        EXPECT_TRUE(bli.ok()) << t(bli.error());
        for (const QSqlRecord &f : bli.valueOr({}))
            l << QStringList { QStringLiteral("BLI"), f.value(0).toString().trimmed(),
                importe(f.value(1)), importe(f.value(2)), importe(f.value(3)) }
                     .join(u'|');
        auto bcf = db().query(QStringLiteral("SELECT HABITAC, COD_TAR, BRUTO, IVA, TOTAL FROM "
                                             "OperacionesCargosBCF WHERE ID > ? AND ID <= ?"),
            { desde.bcf, hasta.bcf });
        EXPECT_TRUE(bcf.ok()) << t(bcf.error());
        for (const QSqlRecord &f : bcf.valueOr({}))
            l << QStringList { QStringLiteral("BCF"), f.value(0).toString().trimmed(),
                f.value(1).toString(), importe(f.value(2)), importe(f.value(3)),
                importe(f.value(4)) }
                     .join(u'|');
        l.sort();
        return l;
    }

    // The documents closed from tables `mesas`: their numbers as the postings carry them.
    std::set<int> documentosDe(const QStringList &mesas)
    {
        std::set<int> out;
        for (const QString &m : mesas) {
            auto r = db().query(
                QStringLiteral("SELECT DISTINCT N_Tiquet, Albaran FROM Tira WHERE Mesa = ?"),
                { m });
            EXPECT_TRUE(r.ok()) << t(r.error());
            for (const QSqlRecord &f : r.valueOr({}))
                out.insert(f.value(0).toInt() != 0 ? f.value(0).toInt() : f.value(1).toInt());
        }
        return out;
    }

    // Table `mesa`'s document charged all by Visa, then paid again by `pagos`: from the
    // browser's edit, with the fiscal steps its window takes (none with the tax services off),
    // or by the hidden key, without them.
    void modifica(const QString &mesa, const std::vector<Pago> &pagos, bool edicion)
    {
        PeticionAnulacion p = peticionEn(db(), cobradoEn(db(), 1, mesa));
        p.desdeEdicion = edicion;
        FiscalModificacion fiscal;
        const ResultadoModificacion m
            = modificaCon(std::move(p), pagos, edicion ? &fiscal : nullptr);
        EXPECT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        for (const auto &a : fiscal.avisosVerifactu)
            ADD_FAILURE() << t(a.mensaje);
    }

    // Table `mesa` split in nine, each part charged its share by Visa at the terminal, and
    // closed: the parts' codes. The parts' documents add up to the divided table's: what they
    // paid to its total, the bases they kept (their slots net of VAT) to its base `base`, and
    // so their VAT to its VAT; so do the bases of the invoices the tax agency received and of
    // the documents signed for the tax office, under `a`.
    QStringList divide(const QString &mesa, const char *base, const Ajustes &a)
    {
        const qsizetype registros = a.verifactu ? verifactu->registros().size() : 0;
        const size_t firmas = a.ticketBai ? firmante->peticiones.size() : 0;
        const QStringList partes = divideEn(mesa, 9, nullptr, "2");
        Importe total, neto;
        for (const QString &parte : partes) {
            auto filas = db().query(QStringLiteral("SELECT Imp0, Imp1, Imp2, Imp3, Imp4, Imp0Iva, "
                                                   "Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva FROM Tira "
                                                   "WHERE Mesa = ?"),
                { parte });
            EXPECT_TRUE(filas.ok()) << t(filas.error());
            EXPECT_EQ(filas.valueOr({}).size(), 1) << t(parte);
            for (const QSqlRecord &f : filas.valueOr({}))
                for (int i = 0; i < 10; ++i)
                    (i < 5 ? neto : total)
                        += Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
        }
        const Importe mesaTotal = eur(cifra("30,00"));
        EXPECT_EQ(t(total.toString(4)), t(mesaTotal.toString(4)));
        EXPECT_EQ(t(neto.toString(4)), t(eur(base).toString(4)));
        EXPECT_EQ(t((total - neto).toString(4)), t((mesaTotal - eur(base)).toString(4)));
        // The bases declared, the divided table's document of 0 among them.
        const auto bases = [](const QByteArray &xml, QStringView elemento) {
            Importe suma;
            QXmlStreamReader x(xml);
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == elemento)
                    suma += Importe::fromText(x.readElementText()).valueOr(Importe());
            return suma;
        };
        if (a.verifactu) {
            Importe declarada;
            for (const QByteArray &r : verifactu->registros().mid(registros))
                declarada += bases(r, u"BaseImponibleOimporteNoSujeto");
            EXPECT_EQ(t(declarada.toString(4)), t(eur(base).toString(4)));
        }
        if (a.ticketBai) {
            Importe firmada;
            for (size_t i = firmas; i < firmante->peticiones.size(); ++i)
                if (firmante->peticiones[i].comando == u"SIGN")
                    firmada += bases(firmante->peticiones[i].documento, u"BaseImponible");
            EXPECT_EQ(t(firmada.toString(4)), t(eur(base).toString(4)));
        }
        return partes;
    }

    // What a path did: the marks before it, after its charge and after it all, and its
    // documents.
    struct Hecho
    {
        Marca desde, cobro, hasta;
        std::set<int> documentos;
        // With a tax service on, the hidden key's modification is refused: the table stands as
        // charged by Visa.
        bool rehusado = false;
    };
    // A ticket or credit note of the day as Tira keeps it: its series, number, first payment's
    // method, total with VAT, tips, whether every line is marked sent to Verifactu, and the
    // TicketBAI identifiers its lines carry; its table, and for a credit note (the department's
    // credit series, numbered apart) the ticket it undoes as Verifactu marks it; its slots net of
    // VAT (the tips in them untaxed).
    struct Tiquet
    {
        QString serie;
        int numero = 0;
        int forma = 0;
        Importe total, tips;
        bool enviado = false;
        QStringList huellas;
        QString mesa;
        bool abono = false;
        int abona = 0;
        Importe base;
        QString cuentaTips; // where the slot carrying its tips posts: its room or method's code
    };
    struct Dia
    {
        std::vector<Hecho> hechos; // kCaminos' own
        // The day's lines standing, with VAT: the listings count them all; the X its sales, not
        // its invitations, and the tips as other.
        Partes lineas {}, ventas {};
        // The documents charged less a percentage or a club amount: their lines as charged, and
        // before it.
        Importe descontados, antesDelDescuento;
        std::vector<Tiquet> tiquets; // in the order they were closed
        // The ticket a credit note undoes: the first ticket of its table.
        const Tiquet *origen(const Tiquet &abono) const
        {
            for (const Tiquet &k : tiquets)
                if (!k.abono && k.mesa == abono.mesa)
                    return &k;
            return nullptr;
        }
    };
    // The `n`-th day, under `a`: every path charged on its table.
    Dia cobraDia(const Ajustes &a, int n)
    {
        Clock::set(QDateTime(QDate(2026, 12, 20 + n), QTime(14, 3, 27)));
        Param.lCheckFront = QLatin1String(a.checkFront ? "1" : "0");
        Param.lAlmacen = QLatin1String(a.almacen ? "1" : "0");
        Param.lAdvantage = QLatin1String(a.advantage ? "1" : "0");
        Param.lActivaconexionLobcargoBBDD = 1;
        // With the stock files the Z writes its summaries too: the day's and the history's.
        Param.lTraspasoCalbrisk = a.almacen ? 1 : 0;
        Param.lGeneraFicheroBCFCierre = a.almacen ? 1 : 0;
        enlace->apuntes.clear();
        enlace->propinas.clear();
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1 WHERE IdDepartamento = 1")
                .arg(a.netos ? 0 : 1));
        m_escala = a.netos ? 1 + data::DevuelveIva(1, false).valueOr(0) : 1;
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        if (a.ticketBai) {
            firmante = std::make_unique<test::FirmanteTBAIFalso>();
            Param.lActivadoConexionTicketBAI = 1;
            Param.lTimeOutTBAI = 2000;
            Param.lTimeOutRespuestaTBAI = 1500;
            sql(test::SqlTicketBaiDemo(firmante->puerto()));
        }
        if (a.verifactu) {
            verifactu = std::make_unique<test::MiddlewareVerifactuFalso>();
            test::parametrosVerifactu(verifactu->url());
            sql(QStringLiteral("DELETE FROM VerifactuInit; INSERT INTO VerifactuInit (InitDone) "
                               "VALUES (0)"));
        }

        Dia d;
        auto contadores = db().first(QStringLiteral("SELECT Tiquet, TiquetAbono, "
                                                    "COALESCE(SerieFR, '') FROM Departamentos "
                                                    "WHERE IdDepartamento = 1"));
        EXPECT_TRUE(contadores.ok() && contadores->has_value());
        if (!contadores.ok() || !contadores->has_value())
            return d;
        const int primerTiquet = (**contadores).value(0).toInt();
        const int primerAbono = (**contadores).value(1).toInt();
        const QString serieAbonos = (**contadores).value(2).toString();
        for (const Camino &c : kCaminos) {
            SCOPED_TRACE(c.nombre);
            const QString mesa = QString::fromLatin1(c.mesa);
            Hecho h;
            h.desde = marca();
            this->mesa(1, mesa);
            QStringList mesas { mesa };
            if (c.via == PorLaZ)
                sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE "
                                   "IdDepartamento = 1 AND IdCodFormaPago IN (1, 2)"));
            if (c.via == Albaran) {
                Param.PreFactura = QStringLiteral("1");
                comoAlbaran = true;
            }
            if (c.via == Ventana || c.via == Albaran || c.via == PorLaZ || c.via == Anulacion)
                cobraVentana(pagosDe(c.pagos), mesa, eur(c.dto), eur(cifra(c.tips)), 1,
                    eur(c.socio), c.socioBebida ? std::optional(eur(c.socioBebida)) : std::nullopt,
                    eur(c.club));
            else if ((c.via == Edicion || c.via == SinFiscal) && !eur(c.club).isZero())
                // All by Visa, less its percentage and its club amount.
                cobraVentana(
                    { { "2", "" } }, mesa, eur(c.dto), {}, 1, {}, std::nullopt, eur(c.club));
            else if (c.via == Edicion || c.via == SinFiscal) {
                // All by Visa, what it is paid again, its tips on it.
                Importe total;
                for (const Pago &p : c.pagos)
                    total += eur(p.importe);
                const std::string visa = total.toString().toStdString();
                cobraVentana({ { "2", cifra(visa.c_str()), "", "", !eur(c.tips).isZero() } }, mesa,
                    eur(c.dto), eur(cifra(c.tips)));
            } else if (c.via == Tecla)
                cobraTecla(mesa);
            else if (c.via == Handheld)
                cobraHandheld(pagosDe(c.pagos), mesa, eur(cifra("30,00")));
            else if (c.via == Dividida)
                mesas << divide(mesa, a.netos ? "30,00" : "27,27", a);
            Param.PreFactura = QStringLiteral("0");
            comoAlbaran = false;
            sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0 WHERE "
                               "IdDepartamento = 1 AND IdCodFormaPago IN (1, 2)"));
            h.cobro = marca();
            if (c.via == SinFiscal && (a.verifactu || a.ticketBai)) {
                // It would number a document that no tax service is told of.
                const ResultadoModificacion m
                    = modificaCon(peticionEn(db(), cobradoEn(db(), 1, mesa)), pagosDe(c.pagos));
                EXPECT_EQ(m.estado, EstadoAnulacion::Rehusada) << t(m.aviso.mensaje);
                EXPECT_EQ(t(m.aviso.titulo), "Modificación no disponible");
                h.rehusado = true;
            } else if (c.via == Edicion || c.via == SinFiscal)
                modifica(mesa, pagosDe(c.pagos), c.via == Edicion);
            else if (c.via == Anulacion) {
                const ResultadoAnulacion r
                    = AnulaDocumento(db(), peticionEn(db(), cobradoEn(db(), 1, mesa)));
                EXPECT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
            }
            h.hasta = marca();
            h.documentos = documentosDe(mesas);
            d.hechos.push_back(h);
            if (HasFatalFailure())
                return d;
        }

        for (size_t i = 0; i < std::size(kCaminos); ++i) {
            const Camino &c = kCaminos[i];
            if (c.via == Anulacion)
                continue;
            const bool menos10 = eur(c.dto) == eur("10");
            const bool club = eur(c.socio) > Importe() || eur(c.club) > Importe();
            Partes suyas { eur(cifra(menos10 ? "18,00" : "20,00")),
                eur(cifra(menos10 ? "9,00" : "10,00")), Importe() };
            // A club member's ticket or one less a club amount: its lines as charged.
            if (club) {
                const QStringList l = QString::fromStdString(lineasDe(c)).split(u'|');
                for (size_t k = 0; k < 3; ++k)
                    suyas[k] = eur(qPrintable(l.value(qsizetype(k))));
            }
            const bool invitacion = !d.hechos[i].rehusado && !c.pagos.empty()
                && c.pagos[0].forma == std::string_view("5");
            for (size_t k = 0; k < 3; ++k) {
                d.lineas[k] += suyas[k];
                if (!invitacion)
                    d.ventas[k] += suyas[k];
            }
            d.ventas[2] += eur(cifra(c.tips));
            if (menos10 || club) {
                d.descontados += suyas[0] + suyas[1];
                d.antesDelDescuento += eur(cifra("20,00")) + eur(cifra("10,00"));
            }
        }

        auto tiquets = db().query(
            QStringLiteral("SELECT COALESCE(SerieTicket, ''), N_Tiquet, MAX(Fp0), "
                           "MAX(COALESCE(Imp0Iva, 0) + COALESCE(Imp1Iva, 0) + COALESCE(Imp2Iva, 0) "
                           "+ COALESCE(Imp3Iva, 0) + COALESCE(Imp4Iva, 0)), MAX(COALESCE(Tips, "
                           "0)), MIN(COALESCE(EnviadoVerifactu, 0)), MIN(COALESCE(Huella_TBAI, "
                           "'')), MAX(COALESCE(Huella_TBAI, '')), MIN(Mesa), "
                           "MAX(COALESCE(TicketAbona, 0)), MAX(COALESCE(Imp0, 0) + COALESCE(Imp1, "
                           "0) + COALESCE(Imp2, 0) + COALESCE(Imp3, 0) + COALESCE(Imp4, 0)) FROM "
                           "Tira WHERE Departamento = 1 AND "
                           "COALESCE(Albaran, 0) = 0 AND ((COALESCE(SerieTicket, '') <> ? AND "
                           "N_Tiquet >= ?) OR (SerieTicket = ? AND N_Tiquet >= ?)) GROUP BY "
                           "COALESCE(SerieTicket, ''), N_Tiquet ORDER BY MIN(ID)"),
            { serieAbonos, primerTiquet, serieAbonos, primerAbono });
        EXPECT_TRUE(tiquets.ok()) << t(tiquets.error());
        for (const QSqlRecord &f : tiquets.valueOr({})) {
            const auto importe = [&](int i) {
                return Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
            };
            QStringList huellas { f.value(6).toString(), f.value(7).toString() };
            huellas.removeDuplicates();
            d.tiquets.push_back({ f.value(0).toString(), f.value(1).toInt(), f.value(2).toInt(),
                importe(3), importe(4), f.value(5).toInt() == 1, huellas, f.value(8).toString(),
                f.value(0).toString() == serieAbonos, f.value(9).toInt(), importe(10), {} });
            d.tiquets.back().cuentaTips = cuentaTips(d.tiquets.back());
        }
        return d;
    }

    // Where ticket `k`'s slot holding its tips posts: the slot's room, or its method's code for
    // the hotel; "" without such a slot.
    QString cuentaTips(const Tiquet &k)
    {
        auto fila = db().first(QStringLiteral("SELECT FpTips, Fp0, Fp1, Fp2, Fp3, Fp4, Hab0, "
                                              "Hab1, Hab2, Hab3, Hab4 FROM Tira WHERE "
                                              "Departamento = 1 AND COALESCE(SerieTicket, '') = "
                                              "? AND N_Tiquet = ? ORDER BY ID"),
            { k.serie, k.numero });
        EXPECT_TRUE(fila.ok() && fila->has_value());
        if (!fila.ok() || !fila->has_value())
            return {};
        const int i = (**fila).value(0).isNull() ? -1 : (**fila).value(0).toInt();
        if (i < 0 || i > 4)
            return {};
        const int forma = (**fila).value(1 + i).toInt();
        if (data::TipoFormaPago(forma, 1).valueOr(-1) == data::Habitacion)
            return (**fila).value(6 + i).toString().trimmed();
        return data::CodigoFrontFormaPago(1, forma).valueOr(QString());
    }

    // Whether a tax service is told of ticket `k`: its first payment is neither a room charge
    // nor an invitation.
    bool informado(const Tiquet &k)
    {
        const int tipo = data::TipoFormaPago(k.forma, 1).valueOr(-1);
        return tipo != data::Habitacion && tipo != data::Invitacion;
    }

    std::unique_ptr<test::MiddlewareVerifactuFalso> verifactu;
    std::unique_ptr<test::FirmanteTBAIFalso> firmante;

private:
    QString m_frontPara;
    double m_escala = 1;
    std::deque<std::string> m_cifras;
};

// Every path of a day, each on a table of its own: the window (room and Visa, less 10 %, a tip on
// the Visa, both, a tip on the room, a Visa slot of the tip alone beside cash, an invitation that
// posts, a delivery note paid to two rooms, club members less 10 %), the one-touch cash key, a
// handheld (room and Visa, an invitation, Visa and room, cash), the browser's edit (re-paid room
// and Visa, and Visa and room, of a Visa charge, of one less 10 % and of one with a tip on it, the
// tip kept on the Visa or moved to the room) and the hidden key's modification (of a Visa charge,
// and of one with a tip on it), cancellations (of room and Visa, of a Visa charge less 10 % with a
// tip, and of cash with a Visa slot of the tip alone), a table divided in nine (its parts adding
// up to it), and cash and Visa (one with a tip on it) that the charge does not post. With
// lCheckFront, the stock files and lAdvantage on and off, and with the restaurant's prices net of
// VAT, each a day of its own: every posting's parts add up to its amount, its tips apart in their
// own field; a ticket's postings, the charge's and the Z's, add up kind by kind to its lines (with
// VAT as the restaurant posts at the charge, net by the hidden key and by the Z), each ticket
// posted once, its tips once on the posting of the slot that holds them and none on the others;
// a cancellation's postings, their tips included, and stock records are its charge's turned, one
// for one; the tips the day posted are the X's; the X, the waiters' X and the summed X split the
// day's food, drink and other as its lines, the tips as other; every summary for the hotel adds
// up to its total, and with Verifactu or TicketBAI on every invoice the tax service receives adds
// up, each ticket it is told of has one record of its total, the tips exempt, each credit note
// that undoes one a record that undoes it, and the records follow the documents' order, whichever
// path made them (the edit then takes its fiscal steps, and the hidden key, which has none, is
// refused).
TEST_P(DiaCompleto, EveryPathOfADayPostsItsLinesOnceAndEveryReportAgreesWithThem)
{
    enlace->almacenReal = true;
    int n = 0;
    for (const Ajustes &a : kAjustes) {
        SCOPED_TRACE(a.nombre);
        const Dia d = cobraDia(a, n++);
        if (HasFatalFailure())
            return;
        const std::vector<Hecho> &hechos = d.hechos;
        // A club member's ticket or one less a club amount: its lines as charged, kind by kind,
        // are its postings'.
        for (const Camino &c : kCaminos) {
            if (!(eur(c.socio) > Importe()) && !(eur(c.club) > Importe()))
                continue;
            SCOPED_TRACE(c.nombre);
            // A cancellation's lines and a modification's take back their share, signed.
            auto porTipo = db().query(
                QStringLiteral("SELECT p.Tipo, SUM(%1) FROM Tira t JOIN Productos p ON "
                               "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo WHERE "
                               "t.Departamento = 1 AND t.Mesa = ? GROUP BY p.Tipo")
                    .arg(data::CuotaDescuentoLineaSql(QStringLiteral("t"))),
                { QString::fromLatin1(c.mesa) });
            ASSERT_TRUE(porTipo.ok()) << t(porTipo.error());
            Partes cobradas {};
            for (const QSqlRecord &f : *porTipo)
                cobradas[size_t(std::clamp(f.value(0).toInt(), 0, 2))] = eur(cifra(qPrintable(
                    Importe::fromVariant(f.value(1), Importe()).valueOr({}).toString())));
            EXPECT_EQ(t(texto(cobradas)), lineasDe(c));
        }
        // A document paid again from the browser's edit: its new ticket keeps its base, tips and
        // total, however the new slots share them.
        for (const Camino &c : kCaminos) {
            if (c.via != Edicion)
                continue;
            SCOPED_TRACE(c.nombre);
            std::vector<const Tiquet *> suyos;
            for (const Tiquet &k : d.tiquets)
                if (k.mesa == QLatin1String(c.mesa) && k.total > Importe())
                    suyos.push_back(&k);
            ASSERT_EQ(suyos.size(), 2u);
            const auto cifras = [](const Tiquet &k) {
                return t(
                    QStringList { k.base.toString(), k.tips.toString(), k.total.toString() }.join(
                        u'|'));
            };
            EXPECT_EQ(cifras(*suyos[1]), cifras(*suyos[0]));
        }
        Importe tipsX;
        closing::PeticionCierre x;
        closing::PeticionCierre camarero;
        camarero.porCamarero = true;
        closing::PeticionCierre sumado;
        sumado.todos = true;
        for (const auto &[nombre, p] : { std::pair { "the X", x }, { "the waiters' X", camarero },
                 { "the summed X", sumado } }) {
            SCOPED_TRACE(nombre);
            const auto informes = cierre(p, p.porCamarero || p.todos ? nullptr : &tipsX);
            ASSERT_FALSE(informes.empty());
            const auto &filas = informes.front();
            test::dia::sumanTotales(filas);
            Partes impreso;
            for (int k = 0; k < 3; ++k)
                impreso[size_t(k)] = *Importe::fromText(
                    test::dia::dia(filas, std::array { "Comida", "Bebida", "Otros" }[size_t(k)])
                        .replace(u',', u'.'));
            EXPECT_EQ(t(texto(impreso)), t(texto(d.ventas)));
        }
        const Marca antesZ = marca();
        closing::PeticionCierre z;
        z.z = true;
        cierre(z);

        // Every posting adds up to its amount, reversals included, the tips apart; the tips the
        // day posted are the X's, but for those of slots nothing posts.
        ASSERT_EQ(enlace->propinas.size(), size_t(enlace->apuntes.size()));
        Importe tipsPuestos;
        for (qsizetype n = 0; n < enlace->apuntes.size(); ++n) {
            const Apunte p = leeApunte(enlace->apuntes[n]);
            EXPECT_EQ(p.partes[0] + p.partes[1] + p.partes[2], p.importe) << t(enlace->apuntes[n]);
            tipsPuestos += enlace->propinas[size_t(n)];
        }
        if (!a.checkFront)
            for (const Camino &c : kCaminos)
                if (c.via == PorLaZ)
                    tipsPuestos += eur(cifra(c.tips));
        EXPECT_EQ(t(tipsPuestos.toString()), t(tipsX.toString()));
        // And to the last decimal as each document keeps them for its cancellation.
        auto guardados = db().query(
            QStringLiteral("SELECT N_Tiquet, Albaran, Fila, Importe, Comida, Bebida, Otros FROM "
                           "ApuntesCobroFront WHERE Apuntado <> 0"));
        ASSERT_TRUE(guardados.ok()) << t(guardados.error());
        for (const QSqlRecord &f : *guardados) {
            const auto importe = [&](int i) {
                return Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
            };
            EXPECT_EQ(importe(4) + importe(5) + importe(6), importe(3))
                << f.value(0).toInt() << "/" << f.value(1).toInt() << " " << f.value(2).toInt()
                << ": " << t(importe(3).toString(4));
        }
        // The Z posts only what no charge posted, with lCheckFront.
        std::set<int> porLaZ;
        for (size_t i = 0; i < std::size(kCaminos); ++i)
            if (kCaminos[i].via == PorLaZ && a.checkFront)
                porLaZ.insert(hechos[i].documentos.begin(), hechos[i].documentos.end());
        for (const QString &a : enlace->apuntes.mid(antesZ.apuntes))
            EXPECT_TRUE(porLaZ.count(leeApunte(a).documento)) << t(a);
        for (size_t i = 0; i < std::size(kCaminos); ++i) {
            const Camino &c = kCaminos[i];
            const Hecho &h = hechos[i];
            SCOPED_TRACE(c.nombre);
            QStringList suyos
                = enlace->apuntes.mid(h.desde.apuntes, h.hasta.apuntes - h.desde.apuntes);
            for (const QString &a : enlace->apuntes.mid(antesZ.apuntes))
                if (h.documentos.count(leeApunte(a).documento))
                    suyos << a;
            // A ticket's postings, the charge's and the Z's, kind by kind: its lines.
            Partes suma {};
            for (const QString &a : suyos)
                for (size_t k = 0; k < 3; ++k)
                    suma[k] += leeApunte(a).partes[k];
            const bool sinApuntes = c.via == PorLaZ && !a.checkFront;
            // Refused, the table stands as its Visa charge posted it, with VAT.
            EXPECT_EQ(t(texto(suma)),
                sinApuntes       ? "0,00|0,00|0,00"
                    : h.rehusado ? "20,00|10,00|0,00"
                                 : lineasDe(c))
                << t(suyos.join(u'\n'));
            // Each posting of a ticket carries in its own field the tips its slot holds: the
            // ticket's on the slot that carries them, posted once, nothing on the others.
            std::vector<const Tiquet *> tiquets;
            for (const Tiquet &k : d.tiquets)
                if (!k.abono && k.mesa == QLatin1String(c.mesa))
                    tiquets.push_back(&k);
            const auto tipsDe = [&](const std::vector<qsizetype> &apuntes, const Tiquet *k) {
                Importe suma;
                for (const qsizetype n : apuntes) {
                    const Importe tips = enlace->propinas[size_t(n)];
                    const QString cuenta = enlace->apuntes[n].section(u'|', 1, 1);
                    EXPECT_EQ(t(tips.toString()),
                        t((k && cuenta == k->cuentaTips ? k->tips : Importe()).toString()))
                        << t(enlace->apuntes[n]);
                    suma += tips;
                }
                EXPECT_EQ(t(suma.toString()), t((k ? k->tips : Importe()).toString()));
            };
            const auto entre = [](qsizetype desde, qsizetype hasta) {
                std::vector<qsizetype> l;
                for (qsizetype n = desde; n < hasta; ++n)
                    l.push_back(n);
                return l;
            };
            if (c.via != Dividida && c.via != Albaran) {
                ASSERT_FALSE(tiquets.empty());
                EXPECT_EQ(t(tiquets.front()->tips.toString()),
                    t((c.via == Ventana || c.via == Edicion || c.via == SinFiscal
                                || c.via == Anulacion || c.via == PorLaZ
                            ? eur(cifra(c.tips))
                            : Importe())
                            .toString()));
                // The Z's postings of what the charge did not post, with lCheckFront.
                std::vector<qsizetype> delCobro = entre(h.desde.apuntes, h.cobro.apuntes);
                for (qsizetype n = antesZ.apuntes; n < enlace->apuntes.size(); ++n)
                    if (h.documentos.count(leeApunte(enlace->apuntes[n]).documento))
                        delCobro.push_back(n);
                tipsDe(delCobro, sinApuntes ? nullptr : tiquets.front());
            }
            // What takes a document back: its charge's postings and stock records turned, one
            // for one, its tips too; the new ticket's then carry its own.
            if (!h.rehusado && (c.via == Anulacion || c.via == Edicion || c.via == SinFiscal)) {
                const QStringList cargos
                    = enlace->apuntes.mid(h.desde.apuntes, h.cobro.apuntes - h.desde.apuntes);
                QStringList vuelta
                    = enlace->apuntes.mid(h.cobro.apuntes, h.hasta.apuntes - h.cobro.apuntes);
                ASSERT_GE(vuelta.size(), cargos.size()) << t(vuelta.join(u'\n'));
                for (qsizetype n = 0; n < cargos.size(); ++n) {
                    EXPECT_EQ(t(test::apunte(vuelta[n])), t(test::apunte(cargos[n], true)));
                    EXPECT_EQ(t(enlace->propinas[size_t(h.cobro.apuntes + n)].toString()),
                        t((-enlace->propinas[size_t(h.desde.apuntes + n)]).toString()));
                }
                if (c.via == Anulacion)
                    tipsDe(entre(h.cobro.apuntes + cargos.size(), h.hasta.apuntes), nullptr);
                else {
                    // The new ticket: the last of its table that charges something.
                    const auto nuevo = std::find_if(tiquets.rbegin(), tiquets.rend(),
                        [](const Tiquet *k) { return k->total > Importe(); });
                    ASSERT_TRUE(nuevo != tiquets.rend() && *nuevo != tiquets.front());
                    tipsDe(entre(h.cobro.apuntes + cargos.size(), h.hasta.apuntes), *nuevo);
                }
                QStringList registros = almacen(h.cobro, h.hasta);
                const QStringList turnados = vueltos(almacen(h.desde, h.cobro));
                for (const QString &r : turnados)
                    EXPECT_TRUE(registros.removeOne(r)) << t(r) << "\n" << t(registros.join(u'\n'));
                if (a.almacen) {
                    EXPECT_FALSE(turnados.isEmpty());
                }
            }
        }
        // Every summary for the hotel adds up: base and VAT are its total.
        auto resumenes = db().query(
            QStringLiteral("SELECT BRUTO, IVA, TOTAL FROM OperacionesCargosBCF WHERE ID > ?"),
            { hechos.front().desde.bcf });
        ASSERT_TRUE(resumenes.ok()) << t(resumenes.error());
        for (const QSqlRecord &f : *resumenes) {
            const auto importe = [&](int i) {
                return Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
            };
            EXPECT_EQ(importe(0) + importe(1), importe(2))
                << t(importe(0).toString(4)) << " + " << t(importe(1).toString(4)) << " "
                << t(almacen(hechos.front().desde, marca()).join(u'\n'));
        }
        if (a.almacen) {
            EXPECT_FALSE(resumenes->isEmpty());
        }
        // The Z's summaries of the divided table's parts carry the bases the parts kept: each
        // set of nine adds up to the divided table's base.
        for (size_t i = 0; i < std::size(kCaminos); ++i) {
            if (kCaminos[i].via != Dividida)
                continue;
            auto partes = db().query(QStringLiteral("SELECT FACTURA, BRUTO FROM "
                                                    "OperacionesCargosBCF WHERE ID > ? AND "
                                                    "TOTAL <> 0"),
                { antesZ.bcf });
            ASSERT_TRUE(partes.ok()) << t(partes.error());
            Importe bruto;
            int registros = 0;
            for (const QSqlRecord &f : *partes)
                if (hechos[i].documentos.count(f.value(0).toInt())) {
                    bruto += Importe::fromVariant(f.value(1), Importe()).valueOr(Importe());
                    ++registros;
                }
            EXPECT_EQ(registros % 9, 0);
            if (a.almacen) {
                EXPECT_GT(registros, 0);
            }
            EXPECT_EQ(t(bruto.toString(4)),
                t(eur(a.netos ? "30,00" : "27,27").multiplica(registros / 9).toString(4)));
        }
        // Every invoice the tax agency received: its breakdown, base and VAT, is its total.
        if (a.verifactu) {
            int facturas = 0;
            for (const QByteArray &registro : verifactu->registros()) {
                QXmlStreamReader x(registro);
                std::map<QString, Importe> suma;
                while (!x.atEnd())
                    if (x.readNext() == QXmlStreamReader::StartElement) {
                        const QString nombre = x.name().toString();
                        if (nombre == u"BaseImponibleOimporteNoSujeto"
                            || nombre == u"CuotaRepercutida" || nombre == u"ImporteTotal"
                            || nombre == u"CuotaTotal")
                            suma[nombre] += *Importe::fromText(x.readElementText());
                    }
                if (!suma.count(QStringLiteral("ImporteTotal")))
                    continue; // a cancellation's record
                ++facturas;
                EXPECT_EQ(suma[QStringLiteral("BaseImponibleOimporteNoSujeto")]
                        + suma[QStringLiteral("CuotaRepercutida")],
                    suma[QStringLiteral("ImporteTotal")])
                    << registro.toStdString();
                EXPECT_EQ(
                    suma[QStringLiteral("CuotaRepercutida")], suma[QStringLiteral("CuotaTotal")])
                    << registro.toStdString();
            }
            EXPECT_GT(facturas, 0);
            // One record for each document the agency is told of, whatever path made it, in the
            // order they were made: a ticket's registration of its total less its tips, which
            // carry no VAT; a credit note's cancellation of the ticket it undoes, the credit
            // note's lines marked with that ticket's number; the lines of each marked sent. None
            // for a ticket paid first to a room or by an invitation, nor for what undoes it.
            QStringList recibidos, esperados;
            for (const QByteArray &registro : verifactu->registros()) {
                const QString total = test::elementoTBAI(registro, QStringLiteral("ImporteTotal"));
                if (total.isEmpty())
                    recibidos << QStringLiteral("baja ")
                            + test::elementoTBAI(
                                registro, QStringLiteral("NumSerieFacturaAnulada"));
                else
                    recibidos << QStringLiteral("alta %1 %2")
                                     .arg(test::elementoTBAI(
                                              registro, QStringLiteral("NumSerieFactura")),
                                         Importe::fromText(total)->toString());
            }
            for (const Tiquet &k : d.tiquets) {
                SCOPED_TRACE(t(k.serie + QString::number(k.numero)));
                const Tiquet *o = k.abono ? d.origen(k) : &k;
                EXPECT_NE(o, nullptr);
                if (!o || !informado(*o))
                    continue;
                EXPECT_TRUE(k.enviado);
                if (k.abono) {
                    esperados << QStringLiteral("baja ") + o->serie + QString::number(o->numero);
                    EXPECT_EQ(k.abona, o->numero);
                    // Its base, total and tips are the ticket's turned.
                    EXPECT_EQ(t(k.base.toString()), t((-o->base).toString()));
                    EXPECT_EQ(t(k.total.toString()), t((-o->total).toString()));
                    EXPECT_EQ(t(k.tips.toString()), t((-o->tips).toString()));
                } else {
                    esperados << QStringLiteral("alta %1%2 %3")
                                     .arg(k.serie)
                                     .arg(k.numero)
                                     .arg((k.total - k.tips).toString());
                }
            }
            EXPECT_EQ(t(recibidos.join(u'\n')), t(esperados.join(u'\n')));
        }
        // Every document signed for the tax office: its VAT breakdown, bases and quotas, is its
        // total, the tips exempt within it.
        if (a.ticketBai) {
            int firmados = 0;
            for (const test::FirmanteTBAIFalso::Peticion &p : firmante->peticiones) {
                if (p.comando != u"SIGN")
                    continue;
                ++firmados;
                // The totals and the breakdown summed, and each detail line's values.
                QXmlStreamReader x(p.documento);
                std::map<QString, Importe> suma;
                std::vector<std::map<QString, QString>> lineas;
                QString tipoIva;
                QStringList pila;
                while (!x.atEnd()) {
                    const auto tipo = x.readNext();
                    if (tipo == QXmlStreamReader::EndElement) {
                        pila.removeLast();
                        continue;
                    }
                    if (tipo != QXmlStreamReader::StartElement)
                        continue;
                    const QString nombre = x.name().toString();
                    if (nombre == u"IDDetalleFactura")
                        lineas.emplace_back();
                    const bool linea = pila.contains(QStringLiteral("IDDetalleFactura"));
                    const bool desglose = pila.contains(QStringLiteral("DesgloseFactura"))
                        || pila.contains(QStringLiteral("DesgloseTipoOperacion"));
                    pila << nombre;
                    QString valor;
                    if (linea || nombre == u"ImporteTotalFactura" || nombre == u"TipoImpositivo"
                        || (desglose
                            && (nombre == u"BaseImponible" || nombre == u"CuotaImpuesto"
                                || nombre == u"CuotaRecargoEquivalencia"))) {
                        valor = x.readElementText();
                        pila.removeLast();
                    } else {
                        continue;
                    }
                    if (linea)
                        lineas.back()[nombre] = valor;
                    if (nombre == u"TipoImpositivo")
                        tipoIva = valor;
                    else if (!linea || nombre == u"ImporteTotal")
                        suma[linea ? QStringLiteral("Lineas") : nombre]
                            += *Importe::fromText(valor);
                }
                EXPECT_EQ(
                    suma[QStringLiteral("Lineas")], suma[QStringLiteral("ImporteTotalFactura")])
                    << p.documento.toStdString();
                EXPECT_EQ(suma[QStringLiteral("BaseImponible")]
                        + suma[QStringLiteral("CuotaImpuesto")]
                        + suma[QStringLiteral("CuotaRecargoEquivalencia")],
                    suma[QStringLiteral("ImporteTotalFactura")])
                    << p.documento.toStdString();
                // Each line: its quantity times its unit price less its discount, with its VAT (the
                // tips exempt), is its total.
                for (const auto &l : lineas) {
                    const auto cifra = [&](const char *campo) {
                        return *Importe::fromText(l.at(QString::fromLatin1(campo)));
                    };
                    const Importe neto
                        = cifra("ImporteUnitario").multiplica(cifra("Cantidad").toDouble(), 4)
                        - cifra("Descuento");
                    const double iva = l.at(QStringLiteral("DescripcionDetalle")) == u"Propinas"
                        ? 0
                        : tipoIva.toDouble() / 100;
                    EXPECT_EQ(neto.multiplica(1 + iva, 2), cifra("ImporteTotal"))
                        << t(l.at(QStringLiteral("DescripcionDetalle")));
                }
            }
            EXPECT_GT(firmados, 0);

            // One signed document for each ticket and credit note the tax office is told of,
            // whatever path made it, chained in the order they were signed, each to the series,
            // number and signature of the one before, and each series in the order of its
            // numbers. A ticket's: its total, its tips exempt once and the rest with VAT. A
            // credit note's (series of its own, numbered apart): minus the ticket's it undoes, in
            // its base, VAT, tips and total. None for a ticket paid first to a room or by an
            // invitation, nor for what undoes it.
            struct Firmado
            {
                QString serie;
                int numero = 0;
                Importe total, exenta, base, cuota;
                QString serieAnterior;
                int anterior = 0;
                QString enlace, firma, huella;
                bool abono() const { return serie.endsWith(u'R'); }
                QString cifras() const
                {
                    return QStringList { base.toString(), cuota.toString(), exenta.toString(),
                        total.toString() }
                        .join(u'|');
                }
            };
            const auto sumaBajo = [](const QByteArray &documento, QStringView padre,
                                      std::initializer_list<QStringView> nombres) {
                QXmlStreamReader x(documento);
                Importe suma;
                int dentro = 0;
                while (!x.atEnd()) {
                    const auto tipo = x.readNext();
                    if (tipo == QXmlStreamReader::EndElement && x.name() == padre)
                        --dentro;
                    if (tipo != QXmlStreamReader::StartElement)
                        continue;
                    if (x.name() == padre)
                        ++dentro;
                    else if (dentro > 0
                        && std::find(nombres.begin(), nombres.end(), x.name()) != nombres.end())
                        suma += *Importe::fromText(x.readElementText());
                }
                return suma;
            };
            std::vector<Firmado> documentos;
            for (const test::FirmanteTBAIFalso::Peticion &p : firmante->peticiones) {
                if (p.comando != u"SIGN")
                    continue;
                const auto campo = [&](const char *nombre) {
                    return test::elementoTBAI(p.documento, QString::fromLatin1(nombre));
                };
                Firmado f;
                f.serie = campo("SerieFactura");
                f.numero = campo("NumFactura").toInt();
                f.total = *Importe::fromText(campo("ImporteTotalFactura"));
                f.exenta = sumaBajo(p.documento, u"DetalleExenta", { u"BaseImponible" });
                f.base = sumaBajo(p.documento, u"DetalleIVA", { u"BaseImponible" });
                f.cuota = sumaBajo(p.documento, u"DetalleIVA", { u"CuotaImpuesto" });
                f.serieAnterior = campo("SerieFacturaAnterior");
                f.anterior = campo("NumFacturaAnterior").toInt();
                f.enlace = campo("SignatureValueFirmaFacturaAnterior");
                documentos.push_back(f);
            }
            ASSERT_EQ(qsizetype(documentos.size()), firmante->firmados.size());
            ASSERT_EQ(qsizetype(documentos.size()), firmante->huellas.size());
            for (size_t i = 0; i < documentos.size(); ++i) {
                documentos[i].firma = test::elementoTBAI(
                    firmante->firmados[qsizetype(i)].toUtf8(), QStringLiteral("SignatureValue"))
                                          .simplified()
                                          .remove(u' ');
                documentos[i].huella = firmante->huellas[qsizetype(i)];
            }
            const auto firmadosDe = [&](const Tiquet &k) {
                std::vector<const Firmado *> suyos;
                for (const Firmado &f : documentos)
                    if (f.abono() == k.abono && f.numero == k.numero)
                        suyos.push_back(&f);
                return suyos;
            };
            size_t informados = 0;
            for (const Tiquet &k : d.tiquets) {
                SCOPED_TRACE(t(k.serie + QString::number(k.numero)));
                const std::vector<const Firmado *> suyos = firmadosDe(k);
                const Tiquet *o = k.abono ? d.origen(k) : &k;
                EXPECT_NE(o, nullptr);
                if (!o || !informado(*o)) {
                    EXPECT_TRUE(suyos.empty());
                    continue;
                }
                ++informados;
                EXPECT_EQ(suyos.size(), 1u);
                if (suyos.size() != 1)
                    continue;
                const Firmado &f = *suyos[0];
                // Every line carries its identifier, which its print and reprint show.
                EXPECT_EQ(t(k.huellas.join(u' ')), t(f.huella));
                if (!k.abono) {
                    EXPECT_EQ(t(f.total.toString()), t(k.total.toString()));
                    EXPECT_EQ(t(f.exenta.toString()), t(k.tips.toString()));
                    EXPECT_EQ(t((f.base + f.cuota).toString()), t((k.total - k.tips).toString()));
                    continue;
                }
                const std::vector<const Firmado *> anulado = firmadosDe(*o);
                EXPECT_EQ(anulado.size(), 1u);
                if (anulado.size() != 1)
                    continue;
                Firmado vuelto = *anulado[0];
                for (Importe *i : { &vuelto.base, &vuelto.cuota, &vuelto.exenta, &vuelto.total })
                    *i = -*i;
                EXPECT_EQ(t(f.cifras()), t(vuelto.cifras()));
                EXPECT_EQ(t(f.total.toString()), t(k.total.toString()));
            }
            EXPECT_EQ(documentos.size(), informados);
            std::map<QString, int> ultimos;
            for (size_t i = 0; i < documentos.size(); ++i) {
                const Firmado &f = documentos[i];
                SCOPED_TRACE(t(f.serie + QString::number(f.numero)));
                if (ultimos.count(f.serie)) {
                    EXPECT_LT(ultimos[f.serie], f.numero);
                }
                ultimos[f.serie] = f.numero;
                if (i == 0)
                    continue;
                EXPECT_EQ(t(f.serieAnterior), t(documentos[i - 1].serie));
                EXPECT_EQ(f.anterior, documentos[i - 1].numero);
                EXPECT_EQ(t(f.enlace), t(documentos[i - 1].firma.left(100)));
            }
        }
    }
}

// The same days closed by their Z, read by every sales listing of the statistics window over
// the day: each totals the day's lines, net of VAT or with it as it lists, the tickets less 10 %
// or a club amount at what they were charged, the tips left out, the one less 10 % that was
// cancelled at nothing; both discount listings total those tickets and the discount given.
TEST_P(DiaCompleto, EveryListingOfTheDayTotalsItsLines)
{
    enlace->almacenReal = true;
    int n = 0;
    for (const Ajustes &a : kAjustes) {
        SCOPED_TRACE(a.nombre);
        const Dia d = cobraDia(a, n++);
        if (HasFatalFailure())
            return;
        closing::PeticionCierre z;
        z.z = true;
        cierre(z);
        // Every sales listing of the day, closed by its Z, totals its lines.
        const Importe bruto = d.lineas[0] + d.lineas[1] + d.lineas[2];
        const double iva = data::DevuelveIva(1, false).valueOr(0);
        const Importe neto = stats::NetoDeBruto(bruto, a.netos ? 1 + iva : iva);
        const QDate hoy = Clock::today();
        for (const test::listados::ListadoDelDia &l : test::listados::listadosDelDia()) {
            SCOPED_TRACE(std::string(l.item) + (l.libro ? " en libro" : " en texto"));
            const std::map<int, Importe> cifras = test::listados::totalesListado(
                db(), l.item, l.libro, test::listados::seleccionDelDia(l, hoy, hoy));
            ASSERT_TRUE(cifras.count(l.total)) << cifras.size();
            EXPECT_EQ(cifras.at(l.total), l.conIva ? bruto : neto);
            if (l.comida >= 0) {
                EXPECT_EQ(cifras.at(l.comida) + cifras.at(l.comida + 1), cifras.at(l.total));
            }
        }
        // The documents charged less a percentage or a club amount, in both discount listings (the
        // one by segment on screen and in a workbook, the other has no workbook form): what they
        // were charged, with VAT and without the tips, and the discount given, the lines before it
        // less that.
        const struct
        {
            const char *item;
            bool libro;
            int total, descuento; // their places among the figures of the totals line
        } descuentos[] = {
            { "ListadoDescuentoSegmentos", false, 0, 1 },
            { "ListadoDescuentoSegmentos", true, 3, 5 },
            { "ListadosDescuentos", false, 0, 1 },
        };
        for (const auto &l : descuentos) {
            SCOPED_TRACE(std::string(l.item) + (l.libro ? " en libro" : " en texto"));
            const std::map<int, Importe> cifras = test::listados::totalesListado(
                db(), l.item, l.libro, test::listados::seleccionDelDia(l.libro, hoy, hoy));
            ASSERT_TRUE(cifras.count(l.total) && cifras.count(l.descuento)) << cifras.size();
            EXPECT_EQ(cifras.at(l.total), d.descontados);
            EXPECT_EQ(cifras.at(l.descuento), d.antesDelDescuento - d.descontados);
        }
    }
}

// A dish of 20,00 and a water of 10,00 less a club amount of 3,00 (net of VAT, as the lines keep
// it) and no percentage, charged to room 101 with the stock files on: the lines keep what the
// ticket charged for each (26,70: the 3,30 with VAT off the dish), and the room posting and the
// X split it alike.
TEST_P(DiaCompleto, AClubAmountWithoutAPercentageComesOffTheDishInTheLinesThePostingAndTheX)
{
    enlace->almacenReal = true;
    Param.lAlmacen = QStringLiteral("1");
    Param.lActivaconexionLobcargoBBDD = 1;
    enlace->apuntes.clear();
    mesa(1, QStringLiteral("53"));
    cobraVentana({ { "4", "", "101", "GARCIA" } }, QStringLiteral("53"), {}, {}, 1, {},
        std::nullopt, eur("3,00"));
    if (HasFatalFailure())
        return;
    auto porTipo = db().query(
        QStringLiteral("SELECT p.Tipo, SUM(t.DtoLinea) FROM Tira t JOIN Productos p ON "
                       "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo WHERE t.Mesa = "
                       "'53' GROUP BY p.Tipo ORDER BY p.Tipo"));
    ASSERT_TRUE(porTipo.ok()) << t(porTipo.error());
    Partes lineas {};
    for (const QSqlRecord &f : *porTipo)
        lineas[size_t(std::clamp(f.value(0).toInt(), 0, 2))]
            = Importe::fromVariant(f.value(1), Importe()).valueOr({}).redondea(2);
    EXPECT_EQ(t(texto(lineas)), "16,70|10,00|0,00");

    comoLasLineas(lineas);
}

// The same ticket less a club amount of a discount kind without a percentage: its lines keep
// what it charged for each too (the kind's own value a line was 0,00 on both), marked so, and the
// room posting and the X split it alike.
TEST_P(DiaCompleto, AClubAmountOfADiscountKindStoresItsChargedLinesAndTheXSplitsThemAsThePosting)
{
    Param.lActivaconexionLobcargoBBDD = 1;
    enlace->apuntes.clear();
    mesa(1, QStringLiteral("57"));
    tipoDescuento = 5;
    cobraVentana({ { "4", "", "101", "GARCIA" } }, QStringLiteral("57"), {}, {}, 1, {},
        std::nullopt, eur("3,00"));
    tipoDescuento = 0;
    if (HasFatalFailure())
        return;
    auto porTipo = db().query(QStringLiteral(
        "SELECT p.Tipo, SUM(t.DtoLinea), MIN(t.Fk_CodDescuento), MIN(t.DtoLineaCobrado), "
        "MAX(t.DtoLineaCobrado) FROM Tira t JOIN Productos p ON p.IdCategoria = t.Categoria AND "
        "p.IdProducto = t.Codigo WHERE t.Mesa = '57' GROUP BY p.Tipo ORDER BY p.Tipo"));
    ASSERT_TRUE(porTipo.ok()) << t(porTipo.error());
    Partes lineas {};
    for (const QSqlRecord &f : *porTipo) {
        lineas[size_t(std::clamp(f.value(0).toInt(), 0, 2))]
            = Importe::fromVariant(f.value(1), Importe()).valueOr({}).redondea(2);
        EXPECT_EQ(f.value(2).toInt(), 5);
        EXPECT_EQ(f.value(3).toInt(), 1);
        EXPECT_EQ(f.value(4).toInt(), 1);
    }
    EXPECT_EQ(t(texto(lineas)), "16,70|10,00|0,00");

    comoLasLineas(lineas);
}

// The same ticket charged all by Visa, then re-paid 20,00 to room 101 and the rest by Visa from
// the browser's edit (posting with VAT) and by the hidden key (net of it): the new document's
// postings share it as its lines stored it (16,70 of food and 10,00 of drink, 15,18 and 9,09 net),
// not by the lines before the club amount (17,80 and 8,90, 16,18 and 8,09 net). Less 10 % before
// the club amount too, 23,69: 14,69 and 9,00, 13,36 and 8,18 net.
TEST_P(DiaCompleto, AClubAmountTicketRePaidFromTheEditPostsItsStoredShares)
{
    const struct
    {
        const char *mesa;
        bool edicion;
        const char *dto;
        const char *partes;
    } casos[] = {
        { "55", true, "0", "16,70|10,00|0,00" },
        { "56", false, "0", "15,18|9,09|0,00" },
        { "65", true, "10", "14,69|9,00|0,00" },
        { "66", false, "10", "13,36|8,18|0,00" },
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.edicion ? "the browser's edit" : "the hidden key");
        SCOPED_TRACE(caso.dto);
        const QString m = QString::fromLatin1(caso.mesa);
        mesa(1, m);
        cobraVentana({ { "2", "" } }, m, eur(caso.dto), {}, 1, {}, std::nullopt, eur("3,00"));
        if (HasFatalFailure())
            return;
        const qsizetype antes = enlace->apuntes.size();
        PeticionAnulacion p = peticionEn(db(), cobradoEn(db(), 1, m));
        p.desdeEdicion = caso.edicion;
        FiscalModificacion fiscal;
        const ResultadoModificacion r = modificaCon(std::move(p),
            { { "4", "20,00", "101", "GARCIA" }, { "2", "" } }, caso.edicion ? &fiscal : nullptr);
        ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
        QStringList nuevos;
        Partes suma {};
        for (const QString &a : enlace->apuntes.mid(antes)) {
            const Apunte ap = leeApunte(a);
            if (ap.importe < Importe())
                continue; // the Visa charge's reversal
            nuevos << test::apunte(a);
            for (size_t k = 0; k < 3; ++k)
                suma[k] += ap.partes[k];
        }
        EXPECT_EQ(nuevos.size(), 2) << t(nuevos.join(u'\n'));
        EXPECT_EQ(t(texto(suma)), caso.partes) << t(nuevos.join(u'\n'));
    }
}

// Table 31 less 3,00 of club amount and table 32 less 10 %, each charged to room 101 with the
// stock files on: the paid ticket printed at the charge lists the club ticket's dish at what it
// was charged (16,70), so that its lines add up to its printed total, and shows its discount as
// the percentage's ticket does, between the bases before and after it, not again below lines that
// have it off; both tickets queue the stock records of their lines alike, at the price booked.
TEST_P(DiaCompleto, AClubAmountTicketPrintsLinesThatAddUpToItsTotalAndQueuesItsStockLikeAPercentage)
{
    enlace->almacenReal = true;
    Param.lAlmacen = QStringLiteral("1");
    Param.lActivaconexionLobcargoBBDD = 1;
    QStringList registros[2];
    for (int k = 0; k < 2; ++k) {
        const QString m = QString::number(31 + k);
        mesa(1, m);
        const Marca desde = marca();
        cobraVentana({ { "4", "", "101", "GARCIA" } }, m, k == 1 ? eur("10") : Importe(), {}, 1, {},
            std::nullopt, k == 0 ? eur("3,00") : Importe());
        if (HasFatalFailure())
            return;
        registros[k] = almacen(desde, marca());
    }
    EXPECT_FALSE(registros[0].filter(QStringLiteral("BLI|")).isEmpty());
    EXPECT_EQ(t(registros[0].filter(QStringLiteral("BLI|")).join(u'\n')),
        t(registros[1].filter(QStringLiteral("BLI|")).join(u'\n')));

    const QDir cola(m_carpeta.path() + QStringLiteral("/Impresora Tickets"));
    QStringList etiquetas[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "the club amount" : "the percentage");
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
        ContextoImpresion c;
        c.nDpto = 1;
        c.mesa = QString::number(31 + k);
        c.numTicket = cobradoEn(db(), 1, c.mesa).nTiquet;
        c.camarero = 2;
        lLeeDeTemporal = true; // as the charging window prints
        const QStringList fallos = ImprimeTicket(c);
        lLeeDeTemporal = false;
        EXPECT_TRUE(fallos.isEmpty()) << t(fallos.join(u'|'));
        const QList<QByteArray> trabajos = test::trabajosEnCola(cola.path());
        ASSERT_EQ(trabajos.size(), 1);
        const QString impreso = QString::fromLatin1(trabajos.front());
        // Up to the payments: a line (units, description, unit price and amount), the total last
        // on "Total Euros", the discount between the bases before and after it.
        Importe lineas;
        QString total;
        std::vector<Importe> bases;
        Importe descuento;
        bool descuentoBajoLineas = false;
        for (const QString &fila : impreso.split(QStringLiteral("\r\n"))) {
            if (fila.contains(QStringLiteral("Forma de Pago")))
                break;
            const QStringList col = fila.simplified().split(u' ');
            const auto cifra = [&] { return eur(qPrintable(col.last())); };
            if (col.size() >= 4
                && (fila.contains(QStringLiteral("Entrecot"))
                    || fila.contains(QStringLiteral("Agua")))) {
                lineas += cifra();
            } else if (fila.contains(QStringLiteral("Total Euros"))) {
                total = col.last();
            } else if (fila.contains(QStringLiteral("Base Imp."))) {
                bases.push_back(cifra());
            } else if (fila.contains(QStringLiteral("Descuento"))
                || fila.contains(QStringLiteral("Dto "))) {
                descuento += cifra();
                descuentoBajoLineas = bases.empty();
            }
            if (fila.contains(u':'))
                etiquetas[k] << fila.left(fila.indexOf(u':')).simplified();
        }
        if (k == 0) {
            EXPECT_TRUE(impreso.contains(QStringLiteral("16,70"))) << t(impreso);
        }
        EXPECT_EQ(t(lineas.toString()), t(total)) << t(impreso);
        EXPECT_FALSE(descuentoBajoLineas) << t(impreso);
        ASSERT_EQ(bases.size(), 2u) << t(impreso);
        EXPECT_EQ(bases[0] - descuento, bases[1]) << t(impreso);
    }
    EXPECT_EQ(etiquetas[0], etiquetas[1]);
}

KUZ_INSTANTIATE_DB_TEST(DiaCompleto);

} // namespace dia_completo_tests
