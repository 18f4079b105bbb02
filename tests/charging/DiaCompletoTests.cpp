// One generated day of the demo restaurant in one database: table after table (a dish 20,00 and
// a water 10,00 each) charged by every path, with everything the hotel is sent recorded, then
// read by the X, the waiters' X and the summed X, closed by the Z and read by every sales
// listing of the statistics window; the same day again under each set of the hotel's settings.
#include "charging/DivisionCuenta.h"
#include "charging/MesaDemo31.h"
#include "closing/CierreXZ.h"
#include "closing/DiaCierre.h"
#include "stats/listado/NetoLineas.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/ListadosDelDia.h"
#include "support/MiddlewareVerifactuFalso.h"

#include <QDir>
#include <QXmlStreamReader>

#include <deque>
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
};
const std::vector<Pago> kHabitacionYVisa { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } };
const Camino kCaminos[] = {
    { "room and Visa at the terminal", Ventana, "31", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "less 10 %", Ventana, "32", { { "1", "18,00" }, { "2", "9,00" } }, "18,00|9,00|0,00", "10" },
    { "a tip on the Visa", Ventana, "33", { { "2", "32,00", "", "", true } }, "20,00|10,00|0,00",
        "0", "2" },
    { "an invitation at the terminal", Ventana, "34", { { "5", "30,00", "1", "Dirección" } },
        "20,00|10,00|0,00" },
    { "a delivery note paid to two rooms", Albaran, "35",
        { { "4", "20,00", "101", "GARCIA" }, { "4", "10,00", "102", "LOPEZ" } },
        "20,00|10,00|0,00" },
    { "the one-touch cash key", Tecla, "36", {}, "20,00|10,00|0,00" },
    { "room and Visa from a handheld", Handheld, "37", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "an invitation from a handheld", Handheld, "38", { { "5", "30,00", "1", "Dirección" } },
        "20,00|10,00|0,00" },
    { "re-paid from the browser's edit", Edicion, "39", kHabitacionYVisa, "20,00|10,00|0,00" },
    { "re-paid by the hidden key", SinFiscal, "40", kHabitacionYVisa, "18,18|9,09|0,00", "0", "0",
        "20,00|10,00|0,00" },
    { "cancelled", Anulacion, "41", kHabitacionYVisa, "0,00|0,00|0,00" },
    { "divided in nine", Dividida, "42", {}, "20,00|10,00|0,00" },
    { "cash and Visa the charge does not post", PorLaZ, "43",
        { { "1", "20,00" }, { "2", "10,00" } }, "18,18|9,09|0,00", "0", "0", "20,00|10,00|0,00" },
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

    // Table `mesa`'s document charged all by Visa, then paid again by `pagos` without fiscal
    // steps, from the browser's edit or by the hidden key.
    void modifica(const QString &mesa, const std::vector<Pago> &pagos, bool edicion)
    {
        PeticionAnulacion p = peticionEn(db(), cobradoEn(db(), 1, mesa));
        p.desdeEdicion = edicion;
        const ResultadoModificacion m = modificaCon(std::move(p), pagos);
        EXPECT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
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

    // A closing of the restaurant by waiter 1 (waiter 2's own for his lines), every question
    // answered yes: its reports as printed.
    std::vector<std::map<QString, QStringList>> cierre(closing::PeticionCierre p)
    {
        p.departamento = 1;
        p.dptoCierre = 1;
        p.camarero = p.porCamarero ? 2 : 1;
        p.idKuz = QStringLiteral("1");
        p.destino = QStringLiteral("Impresora Tickets");
        const QDir cola(m_carpeta.path() + QStringLiteral("/Impresora Tickets"));
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
        closing::EntornoCierre entorno;
        QStringList avisos;
        entorno.avisos.aviso = [&](const QString &m, const QString &) { avisos << m; };
        entorno.avisos.pregunta = [](const QString &, const QString &) { return true; };
        entorno.avisos.muestra = [](const QString &) {};
        entorno.totalesDia = [] { return false; };
        EXPECT_EQ(closing::ejecutaCierre(db(), p, entorno), closing::FinCierre::Hecho);
        // Nothing of the day is counted as what it is not.
        avisos.removeAll(QStringLiteral("Proceso Z concluído..."));
        EXPECT_EQ(t(avisos.join(u'\n')), "");
        std::vector<std::map<QString, QStringList>> r;
        for (const QByteArray &job : test::trabajosEnCola(cola.path()))
            r.push_back(test::dia::filasDe(job));
        return r;
    }

    // What a path did: the marks before it, after its charge and after it all, and its
    // documents.
    struct Hecho
    {
        Marca desde, cobro, hasta;
        std::set<int> documentos;
        // Not taken: with a tax service on, a document is modified from its edit alone, with
        // its fiscal steps.
        bool omitido = false;
    };
    struct Dia
    {
        std::vector<Hecho> hechos; // kCaminos' own
        // The day's lines standing, with VAT: the listings count them all; the X its sales, not
        // its invitations, and the tips as other.
        Partes lineas {}, ventas {};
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
            sql(QStringLiteral(
                "DELETE FROM TicketBai; INSERT INTO TicketBai (SERVIDOR, PUERTO, RAZON, NIF, "
                "NOMBRE_SOFTWARE, VERSION_SOFTWARE, LICENCIA_TBAI, NUMERO_SERIE, GRABA_XML, "
                "NIF_SOFTWARE, INDEX_CERTIFICADO, MODO_TEST, ENVIA_SERIE_FACTURA, ACTIVADO, "
                "ENVIA_HACIENDA, URL_QR, URL_QR_TEST) VALUES ('127.0.0.1', '%1', 'Restaurante "
                "Demo S.L.', 'B00000000', 'KUZ TPV', '3.0', 'TBAIGI0000000000', 'KUZ0001', 0, "
                "'B11111111', '1', 0, 1, 1, 1, 'https://tbai.egoitza.gipuzkoa.eus/qr/', "
                "'https://tbai.prep.gipuzkoa.eus/qr/')")
                    .arg(firmante->puerto()));
        }
        if (a.verifactu) {
            verifactu = std::make_unique<test::MiddlewareVerifactuFalso>();
            test::parametrosVerifactu(verifactu->url());
            sql(QStringLiteral("DELETE FROM VerifactuInit; INSERT INTO VerifactuInit (InitDone) "
                               "VALUES (0)"));
        }

        Dia d;
        for (const Camino &c : kCaminos) {
            SCOPED_TRACE(c.nombre);
            const QString mesa = QString::fromLatin1(c.mesa);
            Hecho h;
            h.desde = marca();
            if ((a.verifactu || a.ticketBai) && (c.via == Edicion || c.via == SinFiscal)) {
                h.omitido = true;
                h.cobro = h.hasta = h.desde;
                d.hechos.push_back(h);
                continue;
            }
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
                cobraVentana(pagosDe(c.pagos), mesa, eur(c.dto), eur(cifra(c.tips)));
            else if (c.via == Edicion || c.via == SinFiscal)
                cobraVentana({ { "2", cifra("30,00") } }, mesa);
            else if (c.via == Tecla)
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
            if (c.via == Edicion || c.via == SinFiscal)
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
            if (c.via == Anulacion || d.hechos[i].omitido)
                continue;
            const bool menos10 = eur(c.dto) == eur("10");
            const Partes suyas { eur(cifra(menos10 ? "18,00" : "20,00")),
                eur(cifra(menos10 ? "9,00" : "10,00")), Importe() };
            const bool invitacion = !c.pagos.empty() && c.pagos[0].forma == std::string_view("5");
            for (size_t k = 0; k < 3; ++k) {
                d.lineas[k] += suyas[k];
                if (!invitacion)
                    d.ventas[k] += suyas[k];
            }
            d.ventas[2] += eur(cifra(c.tips));
        }
        return d;
    }

    std::unique_ptr<test::MiddlewareVerifactuFalso> verifactu;
    std::unique_ptr<test::FirmanteTBAIFalso> firmante;

private:
    QString m_frontPara;
    double m_escala = 1;
    std::deque<std::string> m_cifras;
};

// Every path of a day, each on a table of its own: the window (room and Visa, less 10 %, a tip on
// the Visa, an invitation that posts, a delivery note paid to two rooms), the one-touch cash key,
// a handheld (room and Visa, an invitation), the browser's edit and the hidden key's
// modification of a Visa charge, a cancellation, a table divided in nine (its parts adding up to
// it), and cash and Visa that the charge does not post. With lCheckFront, the stock files and
// lAdvantage on and off, and with the restaurant's prices net of VAT, each a day of its own: every
// posting's parts add up to its amount; a ticket's postings, the charge's and the Z's, add up kind
// by kind to its lines (with VAT as the restaurant posts at the charge, net by the hidden key and
// by the Z), each ticket posted once; a cancellation's postings and stock records are its charge's
// turned, one for one; the X, the waiters' X and the summed X split the day's food, drink and other
// as its lines, the tips as other; every summary for the hotel adds up to its total, and with
// Verifactu or TicketBAI on every invoice the tax service receives (a document is then modified
// from its edit alone, so those two paths wait for another day).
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
        closing::PeticionCierre x;
        closing::PeticionCierre camarero;
        camarero.porCamarero = true;
        closing::PeticionCierre sumado;
        sumado.todos = true;
        for (const auto &[nombre, p] : { std::pair { "the X", x }, { "the waiters' X", camarero },
                 { "the summed X", sumado } }) {
            SCOPED_TRACE(nombre);
            const auto informes = cierre(p);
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

        // Every posting adds up to its amount, reversals included.
        for (const QString &a : enlace->apuntes) {
            const Apunte p = leeApunte(a);
            EXPECT_EQ(p.partes[0] + p.partes[1] + p.partes[2], p.importe) << t(a);
        }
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
            if (h.omitido)
                continue;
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
            EXPECT_EQ(t(texto(suma)), sinApuntes ? "0,00|0,00|0,00" : lineasDe(c))
                << t(suyos.join(u'\n'));
            // What takes a document back: its charge's postings and stock records turned, one
            // for one.
            if (c.via == Anulacion || c.via == Edicion || c.via == SinFiscal) {
                const QStringList cargos
                    = enlace->apuntes.mid(h.desde.apuntes, h.cobro.apuntes - h.desde.apuntes);
                QStringList vuelta
                    = enlace->apuntes.mid(h.cobro.apuntes, h.hasta.apuntes - h.cobro.apuntes);
                ASSERT_GE(vuelta.size(), cargos.size()) << t(vuelta.join(u'\n'));
                for (qsizetype n = 0; n < cargos.size(); ++n)
                    EXPECT_EQ(t(test::apunte(vuelta[n])), t(test::apunte(cargos[n], true)));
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
            if (kCaminos[i].via != Dividida || hechos[i].omitido)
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
        }
    }
}

// The listings (item, as a workbook) that do not yet total a day of prices net of VAT.
const std::set<std::pair<std::string_view, bool>> kSinPreciosNetos {
    // The lines' net printed as their amount with VAT.
    { "ListVentasTotal", false },
    { "ListVentasTotal", true },
    { "VentasProductosDiario", true },
};

// The same days closed by their Z, read by every sales listing of the statistics window over
// the day: each totals the day's lines, net of VAT or with it as it lists, the ticket less 10 %
// at what it was charged.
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
            if (a.netos && kSinPreciosNetos.count({ l.item, l.libro }))
                continue;
            const std::map<int, Importe> cifras = test::listados::totalesListado(
                db(), l.item, l.libro, test::listados::seleccionDelDia(l.libro, hoy, hoy));
            ASSERT_TRUE(cifras.count(l.total)) << cifras.size();
            EXPECT_EQ(cifras.at(l.total), l.conIva ? bruto : neto);
            if (l.comida >= 0) {
                EXPECT_EQ(cifras.at(l.comida) + cifras.at(l.comida + 1), cifras.at(l.total));
            }
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(DiaCompleto);

} // namespace dia_completo_tests
