/*
 * Seeds the test database with departments and payment methods, and gives the cases short calls to
 * add lines and products or to build the context and payment rows a charge takes. SetUp runs
 * before each test, so linea and producto write to tables beside that seed. Amounts come in as
 * text and become exact amounts before they are bound or stored.
 */
#include "charging/CobroFixture.h"
#include "support/Importes.h"

namespace kuz::test {

using platform::Importe;

void CobroTest::SetUp()
{
    DbTest::SetUp();
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
        "(1, 'Restaurante', 10, 1), (2, 'Bar', 10, 0), (3, 'Exento', 0, 0), (4, 'Tienda', 21, 0),"
        " (5, 'Vacío', 10, 1);"));
    // The loop stops at 4 so that department 5 exists without a payment method.
    for (int d = 1; d <= 4; ++d)
        sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                           "Tipo) VALUES (%1, 1, 'Efectivo', 0), (%1, 2, 'Tarjeta', 1), "
                           "(%1, 3, 'Habitación', 2), (%1, 4, 'Invitación', 3), "
                           "(%1, 5, 'Descuentos', 4);")
                .arg(d));
}

void CobroTest::linea(int dpto, double unidades, const char *importe, bool noAplicaDto,
    int categoria, int codigo, const char *dto)
{
    // Secuencia is one more than the highest in the whole table, whatever the department, so lines
    // keep the order of the calls; the first gets 1.
    auto r = db().exec(
        QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, NoAplicaDto, Dto, DtoClub) VALUES (?, '10', "
            "(SELECT COALESCE(MAX(Secuencia), 0) + 1 FROM TiraAbierta), ?, ?, ?, ?, ?, ?, 0)"),
        { dpto, categoria, codigo, unidades, eur(importe).toVariant(), noAplicaDto ? 1 : 0,
            eur(dto).toDouble() });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

void CobroTest::producto(int codigo, int tipo, int porComida, int porBebida, int porOtros,
    const char *precioCoste, bool precioLibre)
{
    auto r = db().exec(
        QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES (1, ?, 'P', ?, ?, ?, ?, ?, "
            "?)"),
        { codigo, tipo, porComida, porBebida, porOtros, eur(precioCoste).toVariant(),
            precioLibre ? 1 : 0 });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

charging::ContextoVenta CobroTest::contexto(int dpto, const char *mesa)
{
    charging::ContextoVenta c;
    c.departamento = dpto;
    c.mesa = QString::fromUtf8(mesa);
    c.comensales = 2;
    c.turno = QStringLiteral("1");
    return c;
}

Importe CobroTest::eur(const char *texto)
{
    // The qualifier is needed: a bare eur would find this member and call itself for ever.
    return test::eur(texto);
}

charging::FilaCobro fila(const char *codigo, const char *importe)
{
    charging::FilaCobro f;
    f.codigo = QString::fromUtf8(codigo);
    // An empty text leaves the amount unset and the row not open. A text that cannot be read
    // becomes the largest amount, so it still counts as filled in.
    if (*importe)
        f.importe = Importe::fromText(QString::fromUtf8(importe)).valueOr(Importe::max());
    f.abierta = f.importe.has_value();
    return f;
}

} // namespace kuz::test
