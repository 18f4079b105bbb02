/*
 * Prepares the tables and globals that a payment-block test needs, then builds a bill from them
 * through the production reader. Setup fills the process-wide profile and parameters and the
 * payment methods. A test then books a table with mesa and takes its bill with preticket, in that
 * order, because the bill holds the rows as they stand at the moment of reading. The byte
 * constants serve to spell out the expected job.
 */
#pragma once

// A table of one line in department 1 with its payment slots, the payment methods of the
// department and a profile whose size codes show in the bytes: ESC ! 1 and ESC ! 33.
#include "printing/PerfilImpresora.h"
#include "printing/bill/Preticket.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kuz::test {

// One payment slot as stored in the Imp, Fp, Hab and Nom columns. An amount of "0" marks an empty
// slot.
struct SlotMesa
{
    const char *importe = "0";
    int formaPago = 0;
    const char *habitacion = nullptr; // Null when none
    const char *nombre = nullptr;
};

// The suites are TEST_P, so each derived class needs its own KUZ_INSTANTIATE_DB_TEST to run.
class SeccionPreticketTest : public DbTest
{
protected:
    static inline const QByteArray kS1 = QByteArray("\x1b!\x01");
    static inline const QByteArray kS33 = QByteArray("\x1b!!");
    static inline const QByteArray kRegla = QByteArray(53, '\xC4');
    static inline const QByteArray kCierre = kS1 + kRegla;
    static inline const QByteArray kReglaCorta = QByteArray(20, ' ') + QByteArray(32, '\xC4');

    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base setup only leaves that function, so it has to be tested here before
        // the SQL runs.
        if (IsSkipped())
            return;
        printing::ReiniciaPerfilImpresora();
        printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
        printing::Perfil.nImpCopias = 3;
        printing::Perfil.nImpLineas = 0;
        for (QString *flag : { &terminal::Param.lInviCoste, &terminal::Param.lInvitacionSinIva,
                 &terminal::Param.lWostrin, &terminal::Param.lTIncluido, &terminal::Param.lTavon })
            *flag = QStringLiteral("0");
        terminal::Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
        terminal::cMonedaDpto = QStringLiteral("EUR");
        // Each code differs from its Tipo (3 is type 2, 6 is type 3), so mixing up the two columns
        // shows in a test.
        sql(QStringLiteral(
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, CODIGO_PMS_CLOUD, IDFOLIO_PMS_CLOUD, EsTicket, ImporteTicket, "
            "EsCredito, CopiasImp, NoActuFront, ImprimePieTicket, EsTipoSociedad, "
            "NoAbrirCajonManual, PideCodigoCheque, PideClienteCobro) VALUES "
            "(1, 1, 'Efectivo', 0, 'EF', '', 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),"
            "(1, 2, 'Visa', 1, 'TJ', '', 0, 0, 0, 1, 2, 0, 0, 1, 1, 1, 1),"
            "(1, 3, 'Habitación', 2, 'HB', '', 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0),"
            "(1, 6, 'Invitación', 3, 'IN', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0),"
            "(1, 8, 'Descuento del club', 4, 'DS', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0);"));
    }
    void TearDown() override
    {
        // The profile is global; resetting it keeps a test's paper length or copies out of the
        // next suite.
        printing::ReiniciaPerfilImpresora();
        DbTest::TearDown();
    }

    // Table "7" of department 1: one line and the slots given.
    void mesa(std::initializer_list<SlotMesa> pagos, int lineas = 1)
    {
        for (int s = 1; s <= lineas; ++s) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, "
                               "Camarero, TipoCargo) VALUES (1, '7', ?, 1, 10, 1, '10.00', "
                               "'Abierta', 0, 0, 3, 0)"),
                { s });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        // The position in the list is the slot number: the second entry fills Imp1, Fp1, Hab1 and
        // Nom1. The update has no Secuencia condition, so every line of the table carries the same
        // slots.
        int i = 0;
        for (const SlotMesa &s : pagos) {
            const QString n = QString::number(i++);
            const auto texto = [](const char *t) {
                // A null pointer binds as a typed SQL NULL, which differs from an empty text.
                return t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString));
            };
            auto r = db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp%1 = ?, Fp%1 = ?, "
                                              "Hab%1 = ?, Nom%1 = ? WHERE Mesa = '7'")
                                   .arg(n),
                { QString::fromLatin1(s.importe), s.formaPago, texto(s.habitacion),
                    texto(s.nombre) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // The bill of table 7 as the run leaves it before the totals.
    printing::bill::Preticket preticket(double factor, const char *total, const char *neto)
    {
        // A factor above 1, such as 1.1, means prices include VAT; 0.21 puts VAT on top. Both
        // amounts must be texts that parse, as the result is dereferenced unchecked.
        printing::bill::Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("7");
        p.venta.codDpto = 1;
        p.nFactorIva = factor;
        p.nTotalPreticket = *platform::Importe::fromText(QString::fromLatin1(total));
        p.nTotalNeto = *platform::Importe::fromText(QString::fromLatin1(neto));
        printing::bill::OrigenPreticket o;
        o.departamento = 1;
        o.mesa = p.cCodMesa;
        auto l = printing::bill::LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        return p;
    }
};

} // namespace kuz::test
