#include "LookupFixture.h"

namespace kuz::test {

void LookupTest::SetUp()
{
    DbTest::SetUp();
    sql(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Departamentos (IdDepartamento INTEGER NOT NULL PRIMARY KEY, "
        "Descripcion VARCHAR(50), ActivarOfertas SMALLINT, FechaInicioOferta TIMESTAMP, "
        "FechaFinOferta TIMESTAMP, HoraInicioOferta TIME, HoraFinOferta TIME, Pk_Oferta SMALLINT, "
        "FranjaInicioB TIME, FranjaFinalB TIME);\n"
        "CREATE TABLE IF NOT EXISTS Configuracion (ID INTEGER, PwdSuperUSer TEXT, NomHotel "
        "VARCHAR(100));\n"
        "CREATE TABLE IF NOT EXISTS TiraAbierta (ID IDENTITY, Departamento INTEGER, Mesa "
        "VARCHAR(20), "
        "Secuencia INTEGER, ID_Origen INTEGER, Categoria INTEGER, Codigo INTEGER, lImpreso "
        "SMALLINT, "
        "nCopiaPreticket SMALLINT NOT NULL DEFAULT 0);\n"
        "CREATE TABLE IF NOT EXISTS TiraZ (ID IDENTITY, Categoria INTEGER, Codigo INTEGER, "
        "FechaHotel DATE);\n"
        "CREATE TABLE IF NOT EXISTS Productos (IdCategoria INTEGER NOT NULL, IdProducto INTEGER "
        "NOT NULL, "
        "Descripcion VARCHAR(50), EsPlatoMenu SMALLINT DEFAULT 0, PRIMARY KEY (IdCategoria, "
        "IdProducto));\n"
        "CREATE TABLE IF NOT EXISTS Categorias (IdCategoria INTEGER NOT NULL PRIMARY KEY, "
        "Descripcion VARCHAR(50));\n"));
}

void checkReaderCases(const std::vector<ReaderCase> &cases)
{
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.read();
        if (!c.expected.isValid()) {
            EXPECT_FALSE(r.ok()) << "expected a failure, got "
                                 << r.value().toString().toStdString();
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(r.value().toDouble(), c.expected.toDouble());
        else if (c.expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(r.value().toBool(), c.expected.toBool());
        else if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(r.value().toInt(), c.expected.toInt());
        else
            EXPECT_EQ(r.value().toString(), c.expected.toString());
        // The kind of the result is part of the contract ("0" is not 0).
        EXPECT_EQ(r.value().typeId(), c.expected.typeId());
    }
}

} // namespace kuz::test
