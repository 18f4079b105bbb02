#pragma once

// The demo site (prices with 10 % VAT, the restaurant posting amounts with it) with table 31 (a
// dish and a water), a recording hotel link, printers spooled into a folder, and the ways its
// table is charged: the charging window, the one-touch cash key and a handheld.
#include "charging/CobroEfectivo.h"
#include "charging/DesgloseDocumento.h"
#include "charging/DivisionCuenta.h"
#include "charging/DtoClub.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "charging/anulacion/ReversionFront.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "closing/CierreXZ.h"
#include "closing/DiaCierre.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "support/ParametrosHandheld.h"
#include "support/Textos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace kuz::test {

namespace mesa_demo_31 {
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Importe;

// One payment: method, amount with VAT, room (or invitation entry) and guest.
struct Pago
{
    const char *forma;
    const char *importe;
    const char *habitacion = "";
    const char *nombre = "";
    bool tips = false; // the slot carries the charge's tips
};

// What a posting of the recording link says of the money and the guest, without the document:
// "Kind|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros"; `vuelto` turns the amounts.
inline QString apunte(const QString &linea, bool vuelto = false)
{
    QStringList c = linea.split(u'|').mid(0, 9);
    if (vuelto)
        for (int i = 5; i < c.size(); ++i)
            c[i] = (-eur(qPrintable(c[i]))).toString();
    return c.join(u'|');
}

class MesaDemo31 : public test::DbTest
{
public:
    // The terminal's settings over the site, in this process.
    static void ajustes(const QString &carpeta)
    {
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosHandheld();
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lCreaFicheroLog = 0;
        Param.lLimiteCredito = QStringLiteral("0");
        Param.lConsultaSaldoFianza = 0;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(14, 3, 27)));
        test::cuentasEnCarpeta(carpeta);
    }

    // The document table `codigo` of `dpto` (the restaurant's 31 by default) closed into first.
    static ClaveDocumento cobradoEn(
        platform::Db &db, int dpto = 1, const QString &codigo = QStringLiteral("31"))
    {
        auto fila = db.first(QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, "
                                            "Albaran FROM Tira WHERE Departamento = ? AND "
                                            "Mesa = ? ORDER BY ID"),
            { dpto, codigo });
        EXPECT_TRUE(fila.ok() && fila->has_value());
        return fila.ok() && fila->has_value() ? ClaveDocumento::de(**fila) : ClaveDocumento();
    }

    // The request of the documents window over `clave`, its panel as the window loads it.
    static PeticionAnulacion peticionEn(platform::Db &db, const ClaveDocumento &clave)
    {
        PeticionAnulacion p;
        p.clave = clave;
        p.motivo = QStringLiteral("Cobrada por error");
        p.camarero = 2;
        p.dptoTerminal = 1;
        auto doc = CargaDocumento(db, p.clave, eur("30"), p.panel);
        EXPECT_TRUE(doc.ok()) << t(doc.error());
        return p;
    }

    // The modification of table 31's document paid again all by Visa (or by `pago`), by the
    // hidden key or by the browser's edit.
    static PeticionAnulacion modificacionEn(
        platform::Db &db, bool edicion, const Pago &pago = { "2", "30,00" })
    {
        PeticionAnulacion p = peticionEn(db, cobradoEn(db));
        p.desdeEdicion = edicion;
        for (size_t i = 1; i < p.panel.filas.size(); ++i)
            p.panel.filas[i] = {};
        p.panel.filas[0].codigo = QString::fromLatin1(pago.forma);
        p.panel.filas[0].importe = eur(pago.importe);
        p.panel.filas[0].habitacion = QString::fromUtf8(pago.habitacion);
        p.panel.filas[0].nombre = QString::fromUtf8(pago.nombre);
        return p;
    }

protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        loadDemo();
        ASSERT_TRUE(m_carpeta.isValid());
        ajustes(m_carpeta.path());
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(90, 1, 'Entrecot', 0, 100, 0, 0, 0, 0), "
                           "(90, 2, 'Agua', 1, 0, 100, 0, 0, 0)"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        charging::ReiniciaMaquetas();
        Clock::reset();
        Param = m_param;
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        test::DbTest::TearDown();
    }

    // Table 31 of the restaurant (or table `codigo` of `dpto`): the dish 20,00 and the water
    // 10,00, two covers.
    void mesa(int dpto = 1, const QString &codigo = QStringLiteral("31"))
    {
        int s = 0;
        for (const auto &[producto, importe] : { std::pair { 1, "20,00" }, { 2, "10,00" } }) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, "
                               "Moneda, Tarifa) VALUES (?, ?, ?, 2, 90, ?, 0, 0, 2, 1, ?, "
                               "'Abierta', 0, 0, 0, 'A', 'EUR', 'N')"),
                { dpto, codigo, ++s, producto, eur(importe).toVariant() });
            ASSERT_TRUE(r.ok()) << t(r.error());
        }
    }

    // The charge at the terminal, as the charging window closes it.
    // `mesa` (31 by default) less `dto` per cent, with `tips`, and for a club member `socio` per
    // cent of the food and `socioBebida` (`socio` unless given) of the drink ("Dto Socio"), or a
    // club amount `club` in the lines' terms, as the club key puts it on the table. A payment
    // without an amount pays what the window proposes.
    void cobraVentana(const std::vector<Pago> &pagos, const QString &mesa = QStringLiteral("31"),
        Importe dto = {}, Importe tips = {}, int dpto = 1, Importe socio = {},
        std::optional<Importe> socioBebida = std::nullopt, Importe club = {})
    {
        data::EntradaCierre e;
        e.ctx.departamento = dpto;
        e.ctx.mesa = mesa;
        e.ctx.camarero = 2;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Tarde");
        LineasMesa lineas(db(), dpto, mesa);
        e.desglose.dto = dto;
        e.desglose.tips = tips;
        const auto st = ActualizaDesglose(e.desglose, e.ctx, lineas);
        ASSERT_TRUE(st.ok()) << t(st.error());
        // The sales screen's total: the lines as booked.
        auto leidas = lineas.lineas();
        ASSERT_TRUE(leidas.ok()) << t(leidas.error());
        for (const LineaCobro &l : *leidas)
            e.ctx.totalVenta += l.importeLinea();
        e.desglose.primeraPasada = false;
        if (!socio.isZero()) {
            // The member key after the activation, as the window runs it.
            e.desglose.pctComida = socio;
            e.desglose.pctBebida = socioBebida.value_or(socio);
            auto socios = ImportesDtoSocio(e.desglose, e.ctx, lineas);
            ASSERT_TRUE(socios.ok()) << t(socios.error());
            e.desglose.dtoClub = socios->comida + socios->bebida;
            const auto calcula = CalculaTotal(e.desglose, e.ctx, lineas);
            ASSERT_TRUE(calcula.ok()) << t(calcula.error());
        }
        if (!club.isZero()) {
            // The club key: the amount on the table's lines, the total again.
            const auto grabado = GrabaDtoClub(db(), dpto, mesa, e.ctx.totalVenta, club);
            ASSERT_TRUE(grabado.ok()) << t(grabado.error());
            e.desglose.dtoClub = club;
            e.desglose.filas[0].importe.reset();
            e.desglose.total = Importe();
            const auto st = ActualizaDesglose(e.desglose, e.ctx, lineas);
            ASSERT_TRUE(st.ok()) << t(st.error());
        }
        const Importe propuesto = e.desglose.total;
        for (size_t i = 0; i < e.desglose.filas.size(); ++i)
            e.desglose.filas[i] = {};
        for (size_t i = 0; i < pagos.size(); ++i) {
            FilaCobro &f = e.desglose.filas[i];
            f.codigo = QString::fromLatin1(pagos[i].forma);
            f.importe = *pagos[i].importe ? eur(pagos[i].importe) : propuesto;
            f.habitacion = QString::fromUtf8(pagos[i].habitacion);
            f.nombre = QString::fromUtf8(pagos[i].nombre);
            f.tips = pagos[i].tips;
            f.abierta = true;
        }
        e.idKuz = QStringLiteral("1");
        e.esAlbaran = comoAlbaran;
        e.desglose.TipoDtoPersonal = tipoDescuento;
        e.ganchos = ganchosCobro();
        // With Verifactu or TicketBAI on, the ticket's record goes as the sales screen sends it.
        const bool verifactu = Param.lActivadoConexionVeriFactu != 0;
        auto envio = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
        if (verifactu)
            e.ganchos.verifactu = fiscal::verifactu::GanchoVerifactu(envio);
        const bool ticketBai = Param.lActivadoConexionTicketBAI != 0;
        fiscal::ticketbai::PasoTicketBAI tbai;
        if (ticketBai) {
            tbai.servicio = &fiscal::ticketbai::servicioTerminal();
            fiscal::ticketbai::ConectaTicketBAI(e.ganchos, tbai);
        }
        const data::ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << t(r.error) << t(r.aviso.mensaje);
        if (verifactu)
            fiscal::verifactu::EnviaCierreVerifactu(db(), *envio);
        if (ticketBai)
            fiscal::ticketbai::EnviaTrasCierre(db(), tbai);
    }

    // The one-touch cash charge of the sales screen (of table 31 or `mesa`), its paper left out.
    void cobraTecla(const QString &mesa = QStringLiteral("31"))
    {
        PeticionEfectivo p;
        p.ctx.departamento = 1;
        p.ctx.mesa = mesa;
        p.ctx.camarero = 2;
        p.ctx.comensales = 2;
        p.ctx.turno = QStringLiteral("Tarde");
        p.idKuz = QStringLiteral("1");
        GanchosEfectivo g;
        g.imprime = [](const ContextoImpresion &) { return QStringList(); };
        // The fiscal steps as the sales screen hooks them.
        fiscal::ticketbai::PasoTicketBAI tbai;
        tbai.servicio = &fiscal::ticketbai::servicioTerminal();
        fiscal::ticketbai::ConectaTicketBAI(g.cierre, tbai);
        auto envio = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
        g.cierre.verifactu = fiscal::verifactu::GanchoVerifactu(envio);
        g.trasCierre = [&](const ResultadoEfectivo &) {
            fiscal::ticketbai::EnviaTrasCierre(db(), tbai);
            if (envio->preparado)
                fiscal::verifactu::EnviaCierreVerifactu(db(), *envio);
        };
        const ResultadoEfectivo r = CobraEfectivo(db(), p, g);
        ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << t(r.aviso.mensaje);
    }

    // The charge from a handheld (of table 31 or `mesa`, its total `total`), as its server
    // closes it.
    void cobraHandheld(const std::vector<Pago> &pagos, const QString &mesa = QStringLiteral("31"),
        Importe total = eur("30"))
    {
        PagosHandheld p;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
        for (size_t i = 0; i < pagos.size(); ++i)
            p[i] = { QString::fromLatin1(pagos[i].forma),
                QString::fromLatin1(pagos[i].importe).replace(u',', u'.'),
                QString::fromUtf8(pagos[i].habitacion), QString::fromUtf8(pagos[i].nombre) };
        int comensales = 2;
        Importe dto;
        ASSERT_TRUE(CierraMesaHandheld(1, 2, mesa, comensales, total, dto, p));
    }

    // Table `codigo` of department `dpto`, charged at the window.
    void cobraVentana(const std::vector<Pago> &pagos, int dpto, const QString &codigo)
    {
        cobraVentana(pagos, codigo, {}, {}, dpto);
    }

    // The documents closed so far put in a series of 17 characters, as a site numbering its
    // tickets in series (Veri*factu) may have them.
    void enSerieLarga()
    {
        for (const char *tabla : { "Tira", "ApuntesCobroFront", "ResumenesCobroFront" })
            sql(QStringLiteral("UPDATE %1 SET SerieTicket = 'SERIEDELRESTAURAN'")
                    .arg(QLatin1String(tabla)));
    }

    ClaveDocumento cobrado() { return cobradoEn(db()); }
    PeticionAnulacion peticion(const ClaveDocumento &clave) { return peticionEn(db(), clave); }

    // The closed document `clave` (table 31's by default), cancelled as the window asks it.
    void anula(std::optional<ClaveDocumento> clave = std::nullopt)
    {
        const ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave ? *clave : cobrado()));
        ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    }

    // The document of `p` paid again by `pagos` (the browser's edit or the hidden key, as `p`
    // says): without fiscal steps, or with those the edit's window takes when `fiscal` is given.
    // A payment without an amount pays what the payments before it leave of the total.
    ResultadoModificacion modificaCon(
        PeticionAnulacion p, const std::vector<Pago> &pagos, FiscalModificacion *fiscal = nullptr)
    {
        for (size_t i = 0; i < p.panel.filas.size(); ++i)
            p.panel.filas[i] = {};
        Importe resto = p.panel.total;
        for (size_t i = 0; i < pagos.size(); ++i) {
            FilaCobro &f = p.panel.filas[i];
            f.codigo = QString::fromLatin1(pagos[i].forma);
            f.importe = *pagos[i].importe ? eur(pagos[i].importe) : resto;
            resto -= *f.importe;
            f.habitacion = QString::fromUtf8(pagos[i].habitacion);
            f.nombre = QString::fromUtf8(pagos[i].nombre);
            f.tips = pagos[i].tips;
            f.abierta = true;
        }
        if (fiscal)
            return ModificaSinFiscal(db(), p, PasosFiscales(p, *fiscal));
        return ModificaSinFiscal(db(), p);
    }

    // Table `mesa` split in two, each part paid `parte` to room 101 at the window, and closed:
    // the parts' codes.
    QStringList divideEnDos(const QString &mesa, const char *parte)
    {
        return divideEn(mesa, 2, parte);
    }

    // Table `mesa` split in `partes`, each part paid at the window (from a handheld with
    // `handheld`), `parte` or what the split charges it, to room 101 or by `forma`, and closed:
    // the parts' codes.
    QStringList divideEn(const QString &mesa, int partes, const char *parte = nullptr,
        const char *forma = "4", bool handheld = false)
    {
        EntradaDivision e;
        e.departamento = 1;
        e.mesa = mesa;
        e.partes = partes;
        e.camarero = 2;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = { 90, 9 };
        auto d = IniciaDivision(db(), e);
        EXPECT_TRUE(d.ok()) << t(d.error());
        if (!d.ok())
            return {};
        for (qsizetype i = 0; i < d->codigos.size(); ++i) {
            const std::string suya = d->repartos.at(size_t(i)).total.toString().toStdString();
            const bool habitacion = forma == std::string_view("4");
            const std::vector<Pago> pagos { { forma, parte ? parte : suya.c_str(),
                habitacion ? "101" : "", habitacion ? "GARCIA" : "" } };
            if (handheld)
                cobraHandheld(pagos, d->codigos[i], eur(pagos.front().importe));
            else
                cobraVentana(pagos, d->codigos[i]);
        }
        const data::ResultadoCierre r
            = CierraDivision(db(), *d, QStringLiteral("Tarde"), false, QStringLiteral("1"));
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << t(r.error);
        return d->codigos;
    }

    // The postings from the `desde`-th on, as apunte() tells them.
    QStringList apuntes(qsizetype desde = 0, bool vuelto = false)
    {
        QStringList l;
        for (const QString &a : enlace->apuntes.mid(desde))
            l << apunte(a, vuelto);
        return l;
    }

    // A closing of the restaurant by waiter 1 (waiter 2's own for his lines), every question
    // answered yes: its reports as printed; in `tips`, the total of the first one's tips.
    std::vector<std::map<QString, QStringList>> cierre(
        closing::PeticionCierre p, Importe *tips = nullptr)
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
        for (const QByteArray &job : test::trabajosEnCola(cola.path())) {
            if (tips && r.empty())
                *tips = tipsImpresos(job);
            r.push_back(test::dia::filasDe(job));
        }
        return r;
    }

    // The "Total" of a report's "Tips" block.
    static Importe tipsImpresos(const QByteArray &job)
    {
        bool enTips = false;
        for (QString l : test::lineasJob(job)) {
            l.remove(QRegularExpression(QStringLiteral("<ESC>!(<1>|!)|<0>")));
            const QStringList palabras = l.split(u' ', Qt::SkipEmptyParts);
            if (palabras.size() == 1 && palabras.first() == u"Tips")
                enTips = true;
            else if (enTips && palabras.size() == 2 && palabras.first() == u"Total")
                return *Importe::fromText(QString(palabras.last()).replace(u',', u'.'));
        }
        ADD_FAILURE() << "no tips block";
        return {};
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QTemporaryDir m_carpeta;
    bool comoAlbaran = false; // the window's charge makes a delivery note (pre-invoices)
    int tipoDescuento = 0; // the discount kind the window's charge takes (TipoDtoPersonal)

private:
    TerminalParams m_param;
};

} // namespace mesa_demo_31

using mesa_demo_31::apunte;
using mesa_demo_31::MesaDemo31;
using mesa_demo_31::Pago;

} // namespace kuz::test
