// A department's fiscal series walked after a charge, a cancellation, a modification and an
// equal split, on both engines: the ticket series and the credit series each run on without a
// hole, every number signed (TicketBAI) or registered (Verifactu) once, each document chained to
// the one before it and each series in number order.
#include "charging/DesgloseDocumento.h"
#include "charging/DivisionCuenta.h"
#include "charging/ImprimeTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/EnlaceHotelFalso.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/Textos.h"
#include "ticketbai/ApoyoTicketBai.h"
#include "ticketbai/SitioTicketBai.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace series_fiscales_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using test::eur;
using test::FirmanteTBAIFalso;

// The bar (department 7) with its head at ticket 119, the split article 9/990, a hotel link that
// takes every posting and layouts that print nothing.
class SerieTicketBAITest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        test::parametrosModificacion();
        Param.lCreaFicheroLog = 0;
        Param.lActivaCajonCashlogy = 0;
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
        for (Maqueta m : { Maqueta::TicketFinal, Maqueta::TicketCerrado })
            InstalaMaqueta(m, [](const LlamadaMaqueta &) { return platform::Status(); });
        fiscal::ticketbai::PublicaServicioVentas(&m_servicio);
        platform::Modal::script([this](QDialog &d) {
            m_cajas << d.windowTitle();
            d.reject();
        });
        m_cargado = true;
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(9, 990, 'Parte de cuenta', 3);"
            "INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) VALUES (9, 990);"
            "INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, NumFactura, "
            "FechaExpedicion, Signature) VALUES (7, '0726', 119, '2026-12-18', '%1');")
                .arg(QString(99, u'Q') + u'='));
    }
    void TearDown() override
    {
        if (m_cargado) {
            platform::Modal::script({});
            fiscal::ticketbai::PublicaServicioVentas(nullptr);
            ReiniciaMaquetas();
            hotel::ReiniciaEnlaceHotel();
            Param = m_param;
        }
        test::SitioTicketBai::TearDown();
    }

    // The walk, each table charged in cash by `cierre` (its lines 6,60): ticket 120 charged and
    // cancelled, 121 charged and replaced by 122, table C split in two parts (123 and 124) and
    // closed (125), then 126. Tickets carry `serie`.
    using Cierre = std::function<data::ResultadoCierre(const QString &)>;

    // Table `mesa` with its lines of 6,60 charged by `cierre`: the ticket's number.
    int cobraMesa(const Cierre &cierre, const QString &mesa)
    {
        linea(mesa, 1, 1, "3,30");
        linea(mesa, 2, 1, "3,30");
        const data::ResultadoCierre r = cierre(mesa);
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        return r.estado.nTiquetActual;
    }

    // The cancellation or modification of ticket `n` as the window hands it over.
    PeticionAnulacion peticionDe(int n, const QString &serie)
    {
        PeticionAnulacion p;
        p.clave = { 7, serie, n, 0 };
        p.motivo = QStringLiteral("Error");
        p.camarero = 3;
        p.dptoTerminal = 7;
        p.servicioTbai = &m_servicio;
        EXPECT_TRUE(CargaDocumento(db(), p.clave, eur("6,60"), p.panel).ok());
        return p;
    }

    // The hidden key's modification, which has no fiscal steps, is refused with its notice and
    // writes nothing: the next charge takes the next number of the series.
    void claveOcultaRehusada(const Cierre &cierre, const QString &serie = {})
    {
        EXPECT_EQ(cobraMesa(cierre, QStringLiteral("A")), 120);
        const auto estado = [&] {
            return QStringList { QString::number(
                                     entero(QStringLiteral("SELECT COUNT(*) FROM Tira"))),
                QString::number(entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                      "IdDepartamento = 7"))),
                QString::number(
                    entero(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados"))) };
        };
        const QStringList antes = estado();
        const ResultadoModificacion r = ModificaSinFiscal(db(), peticionDe(120, serie));
        EXPECT_EQ(r.estado, EstadoAnulacion::Rehusada);
        EXPECT_EQ(test::t(r.aviso.titulo), "Modificación no disponible");
        EXPECT_EQ(test::t(r.aviso.mensaje),
            "Con TicketBAI o Veri*factu activo el documento solo se puede modificar desde su "
            "edición (Aceptar), que firma y registra los dos documentos.");
        EXPECT_EQ(test::t(estado().join(u'|')), test::t(antes.join(u'|')));
        EXPECT_EQ(cobraMesa(cierre, QStringLiteral("B")), 121);
    }

    void recorre(const Cierre &cierre, const QString &serie = {})
    {
        const auto cobra = [&](const QString &mesa) { return cobraMesa(cierre, mesa); };
        const auto peticion = [&](int n) { return peticionDe(n, serie); };
        EXPECT_EQ(cobra(QStringLiteral("A")), 120);
        const ResultadoAnulacion anulada = AnulaDocumento(db(), peticion(120));
        ASSERT_TRUE(anulada.hecha()) << anulada.aviso.mensaje.toStdString();

        EXPECT_EQ(cobra(QStringLiteral("B")), 121);
        PeticionAnulacion p = peticion(121);
        p.desdeEdicion = true;
        FiscalModificacion fiscal;
        const ResultadoModificacion modificada
            = ModificaSinFiscal(db(), p, PasosFiscales(p, fiscal));
        ASSERT_TRUE(modificada.hecha()) << modificada.aviso.mensaje.toStdString();
        EXPECT_EQ(modificada.nuevo.numero, 122);

        linea(QStringLiteral("C"), 1, 1, "3,30");
        linea(QStringLiteral("C"), 2, 1, "3,30");
        EntradaDivision e;
        e.departamento = 7;
        e.mesa = QStringLiteral("C");
        e.partes = 2;
        e.camarero = 3;
        e.moneda = QStringLiteral("EUR");
        e.articulo = { 9, 990 };
        auto division = IniciaDivision(db(), e);
        ASSERT_TRUE(division.ok()) << division.error().toStdString();
        for (int i = 1; i <= 2; ++i) {
            const QString parte = division->codigos.value(i - 1);
            const data::ResultadoCierre r = cierre(parte);
            ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
            EXPECT_EQ(r.estado.nTiquetActual, 122 + i);
        }
        const data::ResultadoCierre dividida
            = CierraDivision(db(), *division, QStringLiteral("1"), false, QStringLiteral("T1"));
        ASSERT_EQ(dividida.tipo, data::ResultadoCierre::Cerrado) << dividida.error.toStdString();
        EXPECT_EQ(dividida.estado.nTiquetActual, 125);
        EXPECT_EQ(cobra(QStringLiteral("D")), 126);
        EXPECT_TRUE(m_cajas.isEmpty()) << test::t(m_cajas);
    }

    TerminalParams m_param;
    bool m_cargado = false;
    QStringList m_cajas;
};

TEST_P(SerieTicketBAITest, CancellationModificationAndSplitLeaveNoHole)
{
    recorre([this](const QString &mesa) { return cierra(mesa); });
    if (HasFatalFailure())
        return;

    // The documents in the order they were signed, each with the one it links to.
    const QString C = QStringLiteral("Factura/CabeceraFactura/");
    const QString E = QStringLiteral("HuellaTBAI/EncadenamientoFacturaAnterior/");
    QStringList firmados;
    QString anterior = QStringLiteral("0726/119");
    std::map<QString, int> ultimo { { QStringLiteral("0726"), 119 },
        { QStringLiteral("0726R"), 0 } };
    for (const FirmanteTBAIFalso::Peticion &q : m_firmante->peticiones) {
        if (q.comando != u"SIGN")
            continue;
        const auto d = test::elementos(q.documento);
        const QString serie = d.value(C + QStringLiteral("SerieFactura"));
        const int numero = d.value(C + QStringLiteral("NumFactura")).toInt();
        SCOPED_TRACE(serie.toStdString() + "/" + std::to_string(numero));
        EXPECT_EQ(d.value(E + QStringLiteral("SerieFacturaAnterior")) + u'/'
                + d.value(E + QStringLiteral("NumFacturaAnterior")),
            anterior);
        // Each series in number order, one after the other.
        EXPECT_EQ(numero, ultimo[serie] + 1);
        ultimo[serie] = numero;
        anterior = serie + u'/' + QString::number(numero);
        firmados << anterior;
    }
    EXPECT_EQ(test::t(firmados.join(u' ')),
        "0726/120 0726R/1 0726/121 0726R/2 0726/122 0726/123 0726/124 0726/125 0726/126");
    // Every number signed once, and every document of Tira is one of them.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE "
                                    "COALESCE(Signature_TBAI, '') <> ''")),
        9);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira WHERE "
                                    "COALESCE(SerieTicket, '') = ''")),
        7);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira WHERE "
                                    "SerieTicket = 'FR7'")),
        2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE "
                                    "COALESCE(Signature_TBAI, '') = ''")),
        0);
    EXPECT_EQ(cabeza().value(0) + u'/' + cabeza().value(1), u"0726/126");
}

TEST_P(SerieTicketBAITest, TheModificationWithoutFiscalStepsIsRefused)
{
    claveOcultaRehusada([this](const QString &mesa) { return cierra(mesa); });
}

KUZ_INSTANTIATE_DB_TEST(SerieTicketBAITest);

// The same walk under Verifactu: tickets of series A7, credit notes of R7, every record sent.
class SerieVerifactuTest : public SerieTicketBAITest
{
protected:
    void SetUp() override
    {
        SerieTicketBAITest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_mw = std::make_unique<test::MiddlewareVerifactuFalso>();
        Param.lActivadoConexionTicketBAI = 0;
        test::parametrosVerifactu(m_mw->url());
        sql(QStringLiteral("UPDATE Departamentos SET SerieFR = 'R7' WHERE IdDepartamento = 7;"
                           "INSERT INTO VerifactuInit (InitDone) VALUES (1);"));
    }
    // The close as the charging window runs it under Verifactu: the record prepared inside, the
    // send after the commit.
    data::ResultadoCierre cierraVerifactu(const QString &mesa)
    {
        data::EntradaCierre e = entrada(mesa);
        auto envio = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
        e.ganchos.verifactu = fiscal::verifactu::GanchoVerifactu(envio);
        data::ResultadoCierre r = charging::CierraMesa(db(), e);
        if (r.tipo == data::ResultadoCierre::Cerrado)
            fiscal::verifactu::EnviaCierreVerifactu(db(), *envio);
        return r;
    }

    std::unique_ptr<test::MiddlewareVerifactuFalso> m_mw;
};

TEST_P(SerieVerifactuTest, CancellationModificationAndSplitLeaveNoHole)
{
    recorre([this](const QString &mesa) { return cierraVerifactu(mesa); }, QStringLiteral("A7"));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(m_mw->fallosValidacion().isEmpty()) << test::t(m_mw->fallosValidacion());

    // The agency's records in the order they were made, each chained to the one before.
    const QRegularExpression alta(QStringLiteral("RegistroAlta>.*?<sf:NumSerieFactura>([^<]*)<"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression baja(
        QStringLiteral("RegistroAnulacion>.*?<sf:NumSerieFacturaAnulada>([^<]*)<"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression previo(
        QStringLiteral("RegistroAnterior>.*?<sf:NumSerieFactura>([^<]*)<"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList registros;
    QString anterior;
    for (const QByteArray &x : m_mw->registros()) {
        const QString texto = QString::fromUtf8(x);
        const auto a = alta.match(texto), b = baja.match(texto);
        const QString registro = a.hasMatch() ? a.captured(1) : QStringLiteral("-") + b.captured(1);
        if (!anterior.isEmpty()) {
            EXPECT_EQ(previo.match(texto).captured(1), anterior.mid(anterior.startsWith(u'-')))
                << registro.toStdString();
        }
        anterior = registro;
        registros << registro;
    }
    EXPECT_EQ(
        test::t(registros.join(u' ')), "A7120 -A7120 A7121 -A7121 A7122 A7123 A7124 A7125 A7126");
    // Every ticket of the series is registered, once.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira WHERE "
                                    "SerieTicket = 'A7'")),
        7);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE SerieTicket = 'A7' AND "
                                    "COALESCE(EnviadoVerifactu, 0) = 0")),
        0);
}

TEST_P(SerieVerifactuTest, TheModificationWithoutFiscalStepsIsRefused)
{
    claveOcultaRehusada(
        [this](const QString &mesa) { return cierraVerifactu(mesa); }, QStringLiteral("A7"));
    EXPECT_EQ(m_mw->registros().size(), 2);
}

KUZ_INSTANTIATE_DB_TEST(SerieVerifactuTest);

} // namespace series_fiscales_tests
