// Copying a department's payment methods and waiters into another: every column, the clash
// that copies nothing, and two copies of other departments at once.
#include "data/catalogo/CopiaDepartamento.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

#include <QSqlRecord>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace copia_departamento_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::test::t;

// Department 1 has "Efectivo" (1) with a value in every column and "Tarjeta" (2); department 2
// has its own "Cheque" (5); 3 has "Vale" (7). Waiters 10 and 11 serve in 1, 11 also in 2.
class CopiaDepartamento : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, CODIGO_PMS_CLOUD, IDFOLIO_PMS_CLOUD, EsTicket, ImporteTicket, "
            "EsCredito, "
            "CopiasImp, NoActuFront, ImprimePieTicket, EsTipoSociedad, NoAbrirCajonManual, "
            "PideCodigoCheque, PideClienteCobro, DesvioPMSSQL, DesvioServerPMS, DesvioRuta, "
            "CodHotelDesvioPMS, cRutaInput, cRutaOutput, cRutaPara, lImagen, RutaImagen) VALUES "
            "(1, 1, 'Efectivo', 3, 'F1', 'C1', 9, 1, 10.3, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'H1', "
            "'/in', '/out', '/para', 1, '/img.png');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion) VALUES "
            "(1, 2, 'Tarjeta'), (2, 5, 'Cheque'), (3, 7, 'Vale');"
            "UPDATE Formas_Pago SET Traspasado = 1, Allinclusive = 1, DesvioConceptoDpto = 1, "
            "IdCodConcepto = '102', nom_pms_cloud = 'Visa' WHERE IdDepartamento = 1 AND "
            "IdCodFormaPago = 1;"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES "
            "(10, 1), (11, 1), (11, 2);"));
    }
    // A department's payment methods, every column but the department, one row each by code.
    QStringList formasPago(int dpto)
    {
        const QSqlRecord r = db().handle().record(QStringLiteral("Formas_Pago"));
        QStringList columnas;
        for (int i = 0; i < r.count(); ++i) {
            if (r.fieldName(i).compare(u"IdDepartamento", Qt::CaseInsensitive) != 0)
                columnas << r.fieldName(i);
        }
        auto q = db().query(QStringLiteral("SELECT ") + columnas.join(u',')
                + QStringLiteral(" FROM Formas_Pago WHERE IdDepartamento = ? ORDER BY "
                                 "IdCodFormaPago"),
            { dpto });
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList filas;
        for (const QSqlRecord &f : q.valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null") : f.value(i).toString());
            filas << v.join(u'|');
        }
        return filas;
    }
    std::string camareros(int dpto)
    {
        auto q = db().query(QStringLiteral("SELECT IdCodPersonal FROM Personal_Departamentos "
                                           "WHERE IdDepartamento = ? ORDER BY IdCodPersonal"),
            { dpto });
        QStringList v;
        for (const QSqlRecord &f : q.valueOr({}))
            v << f.value(0).toString();
        return t(v.join(u' '));
    }
};

TEST_P(CopiaDepartamento, PaymentMethodsGoOverWithEveryColumnBesideTheDestinationsOwn)
{
    const QStringList origen = formasPago(1);
    ASSERT_TRUE(data::CopiaFormasPago(db(), 1, 2).ok());
    QStringList esperado = origen;
    esperado.insert(2, formasPago(2).last()); // "Cheque" (5) stays, after 1 and 2
    EXPECT_EQ(formasPago(2), esperado);
    EXPECT_EQ(formasPago(1), origen);

    // The other sense, and an empty source or equal departments add nothing.
    ASSERT_TRUE(data::CopiaFormasPago(db(), 3, 1).ok());
    EXPECT_EQ(formasPago(1).size(), 3);
    ASSERT_TRUE(data::CopiaFormasPago(db(), 9, 4).ok());
    ASSERT_TRUE(data::CopiaFormasPago(db(), 3, 3).ok());
    EXPECT_TRUE(formasPago(4).isEmpty());
    EXPECT_EQ(formasPago(3).size(), 1);
}

// A code the destination already has: nothing at all is copied (not even the codes that would
// fit) and the failure notice comes back.
TEST_P(CopiaDepartamento, ClashingCodeCopiesNothingAndFails)
{
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion) "
                       "VALUES (2, 2, 'Otra tarjeta')"));
    const QStringList antes = formasPago(2);
    const Status s = data::CopiaFormasPago(db(), 1, 2);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.code().startsWith(u"Error: ")) << t(s.code());
    EXPECT_FALSE(s.error().isEmpty());
    EXPECT_EQ(formasPago(2), antes);
    // The connection is usable afterwards.
    EXPECT_TRUE(data::CopiaFormasPago(db(), 3, 2).ok());
}

TEST_P(CopiaDepartamento, WaitersJoinTheDestinationOnce)
{
    ASSERT_TRUE(data::CopiaCamareros(db(), 1, 2).ok());
    EXPECT_EQ(camareros(2), "10 11");
    EXPECT_EQ(camareros(1), "10 11");
    ASSERT_TRUE(data::CopiaCamareros(db(), 2, 1).ok());
    EXPECT_EQ(camareros(1), "10 11");
    ASSERT_TRUE(data::CopiaCamareros(db(), 1, 1).ok());
    EXPECT_EQ(camareros(1), "10 11");
}

class CopiaDepartamentoRace : public CopiaDepartamento
{
};

// Two terminals copy 1 into 2 and 3 into 4 at the same time: each destination gets its own
// source's rows and nothing of the other's.
TEST_P(CopiaDepartamentoRace, TwoCopiesOfOtherDepartmentsAtOnceKeepApart)
{
    const QStringList uno = formasPago(1);
    const QStringList tres = formasPago(3);
    // Each terminal on a connection of its own, both copies let go at the same moment.
    Status a, b;
    std::atomic<int> listos { 0 };
    auto copia = [&](int origen, int destino, Status &resultado) {
        Db conexion;
        if (const Status s = database().open(conexion); !s.ok()) {
            resultado = s;
            ++listos;
            return;
        }
        ++listos;
        while (listos < 2)
            std::this_thread::yield();
        resultado = data::CopiaFormasPago(conexion, origen, destino);
    };
    std::thread otro(copia, 3, 4, std::ref(b));
    copia(1, 2, a);
    otro.join();
    ASSERT_TRUE(a.ok()) << t(a.error());
    ASSERT_TRUE(b.ok()) << t(b.error());
    EXPECT_EQ(formasPago(4), tres);
    QStringList dos = formasPago(2);
    dos.removeAt(2); // the destination's own "Cheque"
    EXPECT_EQ(dos, uno);
}

KUZ_INSTANTIATE_DB_TEST(CopiaDepartamento);
KUZ_INSTANTIATE_DB_TEST(CopiaDepartamentoRace);

} // namespace copia_departamento_tests
