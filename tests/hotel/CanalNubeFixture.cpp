/*
 * Sets up a small hotel site for the tests of cloud postings and gives them both ends of a posting
 * to look at. SetUp adds to the base fixture's database and server the departments, products,
 * sales lines and cached room, and replaces the global question box with scripted answers;
 * TearDown puts back the currency and the box. Tests build a payment with cargo(), post it, and
 * then compare cuerpos(), what the server received, with filas(), what the posting log kept.
 */
#include "CanalNubeFixture.h"

#include "platform/core/Importe.h"
#include "support/HotelSql.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace kuz::test {

using platform::Importe;

void CanalHttpTest::SetUp()
{
    NubePMSTest::SetUp();
    // The base may have skipped or failed, which returns from its own function alone; going on
    // would use a database or a server that is not there.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_moneda = terminal::cMonedaDpto;
    terminal::cMonedaDpto = QStringLiteral("EUR");
    m_pregunta = terminal::enlacesTerminal().pregunta;
    // Records "title: message" and takes the next scripted answer. With none left it answers 0,
    // no, so an unexpected question does not block the run and can be seen in m_preguntas.
    terminal::enlacesTerminal().pregunta = [this](const QString &m, int, const QString &t) {
        m_preguntas << t + QStringLiteral(": ") + m;
        return m_respuestas.isEmpty() ? 0 : m_respuestas.takeFirst();
    };
    terminal::Param.lTokenAuthPMSCloud.clear();
    terminal::Param.lTraspasoTrevenque = 0;
    terminal::Param.lURLServicioTakhysPOSTCargoHab = m_servidor->url() + QStringLiteral("/cargo");
    // In ticket 41 of department 1, sequences 1 and 3 are the same product at the same price, with
    // another product between them. They have to come out as one item of 1 + 2 = 3 units. The
    // other lines differ in ticket, department or family and must stay out of that sum.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Codigo_FrontM, Codigo_FrontT, "
        "Codigo_FrontN, Codigo_FrontTips, Concepto_Trevenque) "
        "VALUES (1, 'Restaurante', '120', '121', '122', '130', '0450');"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Codigo_FrontM, Codigo_FrontTips) "
        "VALUES (2, 'Bar', '220', '230');"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, IDFOLIO_PMS_CLOUD) "
        "VALUES (1, 3, 'Habitación', 900);"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, IDFOLIO_PMS_CLOUD) "
        "VALUES (1, 4, 'Sin folio', 0);"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
        "VALUES (1, 12, 'D''Or \"Gran\" Reserva \\ ñ');"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 7, NULL);"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (2, 12, 'Caña');"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 1, 12, 1, 2.5, 1, 41, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 1, 7, 0.5, 1.2, 2, 41, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 1, 12, 2, 2.5, 3, 41, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 2, 12, 1, 2.5, 4, 41, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 1, 12, 1, 2.5, 5, 42, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (2, 1, 12, 1, 2.5, 6, 41, 0);"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Secuencia, "
        "N_Tiquet, Albaran) VALUES (1, 1, 7, 1, 1.2, 7, 0, 15);"
        "INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, ID, IDFOLIO, RESERVA) "
        "VALUES ('807', 'O', 'Luis Gil', 77, 77, 807);"));
}

void CanalHttpTest::TearDown()
{
    // The box's lambda holds this fixture's pointer, so it must not outlive the test.
    terminal::enlacesTerminal().pregunta = m_pregunta;
    terminal::cMonedaDpto = m_moneda;
    NubePMSTest::TearDown();
}

hotel::CargoFront CanalHttpTest::cargo(const char *importe, const char *comida, const char *bebida,
    const char *otros, const char *tips)
{
    hotel::CargoFront c = test::CargoHabitacion807(importe, comida, bebida, otros, tips);
    c.formaPago = 3;
    c.camareroVista = 0;
    return c;
}

QStringList CanalHttpTest::filas()
{
    QStringList out;
    auto r = db().query(QStringLiteral(
        "SELECT Dpto, Ticket, Hab, Pax, Precio, Comida, Bebida, Otros, Tips, Moneda, Codigohot, "
        "EsContado, Entregado FROM OperacionesCargosFront ORDER BY ID"));
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    if (!r.ok())
        return out;
    for (const QSqlRecord &f : *r) {
        QStringList c;
        // Columns 4 to 8 are the amounts. They pass through Importe so both engines give the same
        // text, 20 as "20,00"; one that cannot be read becomes the largest amount, which matches
        // no expected row.
        for (int i = 0; i < f.count(); ++i)
            c << (i >= 4 && i <= 8
                    ? Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString()
                    : f.value(i).toString());
        out << c.join(u'|');
    }
    return out;
}

// Holds the requests of the current server alone. Tests that loop over cases put a new server in
// place to start again from none.
QStringList CanalHttpTest::cuerpos() const
{
    QStringList out;
    for (const auto &r : m_servidor->requests())
        out << QString::fromUtf8(r.body);
    return out;
}

} // namespace kuz::test
