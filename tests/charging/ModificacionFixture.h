#pragma once

#include "charging/AnulacionFixture.h"
#include "charging/ImprimeTicket.h"
#include "charging/LogTicket.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "hotel/EnlaceHotel.h"
#include "support/EnlaceHotelFalso.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kuz::test {

// The switches a modification test starts from: no delivery notes, grouping, stock files, charge
// checks or special ticket layouts. The trace (lCreaFicheroLog) is the caller's.
inline void parametrosModificacion()
{
    terminal::Param.PreFactura = QStringLiteral("0");
    terminal::Param.lAgrupaLinea = QStringLiteral("0");
    terminal::Param.lAlmacen = QStringLiteral("0");
    terminal::Param.lCompruebaCargosFront = QStringLiteral("0");
    terminal::Param.lQuensa = QStringLiteral("0");
    terminal::Param.lTicketComp = QStringLiteral("0");
    terminal::Param.lImpresoraMicros = QStringLiteral("0");
    terminal::Param.lFormatoImpHestrava = QStringLiteral("0");
    terminal::Param.ListarTiquetNuevo = 0;
}

// Ticket FS1 3 of department 2 (VAT added at 10 %), one line of 10,00 paid in one slot by its
// waiter 7; the counters at ticket 20 and negative ticket 30, the trace in a folder of its own.
class ModificacionTest : public AnulacionTest
{
public:
    using AnulacionTest::sql;
    void SetUp() override
    {
        AnulacionTest::SetUp();
        m_param = terminal::Param;
        m_ruta = terminal::cRutaPrograma;
        terminal::cRutaPrograma = m_carpeta.path() + u'/';
        parametrosModificacion();
        terminal::Param.lCreaFicheroLog = 1;
        enlace = std::make_shared<EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 20, nTicketNegativo = 30, "
                           "TicketNegativos = 0 WHERE IdDepartamento = 2"));
        // Every layout records what it was handed and whether a transaction was still open.
        for (charging::Maqueta m :
            { charging::Maqueta::TicketAntiguo, charging::Maqueta::ReimprimeTicket,
                charging::Maqueta::TicketLaser, charging::Maqueta::TicketMicros,
                charging::Maqueta::ComidaBebida, charging::Maqueta::TicketServicio,
                charging::Maqueta::TicketCerrado, charging::Maqueta::TicketFinal })
            charging::InstalaMaqueta(m, [this](const charging::LlamadaMaqueta &l) {
                impresos << QStringLiteral("%1 tiquet %2 albaran %3 %4%5%6")
                                .arg(charging::nombreMaqueta(l.maqueta))
                                .arg(l.ctx->numTicket)
                                .arg(l.ctx->numAlbaran)
                                .arg(l.cModo)
                                .arg(l.numOriginal)
                                .arg(db().inTransaction() ? QStringLiteral(" en transacción")
                                                          : QString());
                return falloImpresion.isEmpty() ? platform::Status()
                                                : platform::Status::failure(falloImpresion);
            });
    }
    void TearDown() override
    {
        // The site of a committed modification is kept for a person to look at.
        auto hecha = db().scalar(QStringLiteral(
            "SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = 'MODIFICACION TICKET'"));
        if (hecha.ok() && hecha->toInt() > 0)
            guardaSitioArtefacto(QStringLiteral("modify-")
                + QString::fromLatin1(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())
                      .section(u'/', 0, 0));
        charging::ReiniciaMaquetas();
        charging::CierraLogTicket();
        hotel::ReiniciaEnlaceHotel();
        terminal::cRutaPrograma = m_ruta;
        terminal::Param = m_param;
        AnulacionTest::TearDown();
    }

    void documento(const char *fp = "1", const char *hab0 = "")
    {
        AnulacionTest::documento(fp, hab0);
        sql(QStringLiteral("UPDATE Tira SET Camarero = 7"));
    }

    charging::PeticionAnulacion peticion()
    {
        return AnulacionTest::peticion(QStringLiteral("Cambio de forma de pago"));
    }

    // What a cancellation or modification may have changed.
    QStringList estado()
    {
        return filas(
            { "SELECT N_Tiquet, Unidades, Imp0, Fp0, CargoAFront FROM Tira ORDER BY N_Tiquet, ID",
                "SELECT Tiquet, nTicketNegativo FROM Departamentos WHERE IdDepartamento = 2",
                "SELECT TipoDocumento, Numero, NumeroAnulacion FROM DocumentosAnulados",
                "SELECT Operacion, Mesa, Ticket FROM Operaciones_Usuarios ORDER BY ID",
                "SELECT COUNT(*) FROM OperacionesCargosFront" });
    }

    // The postings as "Cargo|room|amount|document|delivery note|waiter" and
    // "Linea|department|price|food|document".
    QStringList apuntes() const
    {
        QStringList r;
        for (const QString &a : enlace->apuntes) {
            const QStringList c = a.split(u'|');
            r << (c[0] == u"Linea" ? QStringList { c[0], c[1], c[7], c[8], c[11] }
                                   : QStringList { c[0], c[1], c[5], c[9], c[10], c[11] })
                     .join(u'|');
        }
        return r;
    }

    QString traza() const
    {
        QFile f(charging::RutaLogTicket(3));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    std::shared_ptr<EnlaceHotelFalso> enlace;
    QStringList impresos;
    QString falloImpresion; // what the layouts answer; empty: they print
    terminal::TerminalParams m_param;
    QString m_ruta;
    QTemporaryDir m_carpeta;
};

} // namespace kuz::test
