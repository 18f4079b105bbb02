// The parameters dialog's catalogue and terminal commands, called as the dialog calls them with
// its boxes' texts: the price increase, the tariff copy and the parameter sets, on both engines.
#include "maintenance/ComandosParametros.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kuz;
using maintenance::BorraParametrosTerminal;
using maintenance::CargaListaTerminales;
using maintenance::CopiaParametrosTerminal;
using maintenance::CopiaTarifas;
using maintenance::IncrementaPrecios;
using maintenance::NombreDepartamento;

namespace {

class ComandosParametros : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Department 3 sells at tariff 3, department 5 at the plain price.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ProdPrecio1) VALUES "
            "(3, 'Terraza', 3), (5, 'Restaurante', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio3) VALUES "
            "(1, 1, 'Caña', 12.34, 12.34), (1, 2, 'Vino', 0.25, 0.25), (2, 3, 'Agua', 0.30, "
            "NULL), (9, 4, 'Sin botón', 1.235, 1.235)"));
        test::respondeDialogos(m_dialogos, m_respuestas);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        DbTest::TearDown();
    }
    QString precios(const char *columna)
    {
        return filas({ qPrintable(QStringLiteral("SELECT IdProducto, %1 FROM Productos ORDER BY "
                                                 "IdProducto")
                                      .arg(QLatin1String(columna))) })
            .join(u' ');
    }
    QStringList m_dialogos;
    QList<bool> m_respuestas;
};

// The column a department's first tariff names is raised in every article, rounded to cents
// halves away from zero; the other price columns and empty prices stay.
TEST_P(ComandosParametros, PriceIncreaseRaisesTheDepartmentsTariffColumn)
{
    struct Caso
    {
        const char *dpto, *porcentaje, *precio, *precio3;
    };
    const Caso casos[] = {
        { "3", "10", "1|12.34 2|0.25 3|0.3 4|1.235", "1|13.57 2|0.28 3|Null 4|1.36" },
        { "5", "-50", "1|6.17 2|0.13 3|0.15 4|0.62", "1|12.34 2|0.25 3|Null 4|1.235" },
        { "5", "0", "1|12.34 2|0.25 3|0.3 4|1.24", "1|12.34 2|0.25 3|Null 4|1.235" },
        // A code no department has raises the plain price; a decimal comma is read.
        { "77", "2,5", "1|12.65 2|0.26 3|0.31 4|1.27", "1|12.34 2|0.25 3|Null 4|1.235" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.dpto) + " " + c.porcentaje);
        sql(QStringLiteral("UPDATE Productos SET Precio = CASE IdProducto WHEN 1 THEN 12.34 WHEN "
                           "2 THEN 0.25 WHEN 3 THEN 0.30 ELSE 1.235 END, Precio3 = CASE "
                           "IdProducto WHEN 1 THEN 12.34 WHEN 2 THEN 0.25 WHEN 3 THEN NULL ELSE "
                           "1.235 END"));
        m_dialogos.clear();
        EXPECT_TRUE(IncrementaPrecios(QString::fromUtf8(c.dpto), QString::fromUtf8(c.porcentaje)));
        EXPECT_EQ(precios("Precio"), QString::fromUtf8(c.precio));
        EXPECT_EQ(precios("Precio3"), QString::fromUtf8(c.precio3));
        EXPECT_EQ(m_dialogos, QStringList { QStringLiteral("Fin: Actualización Terminada!.") });
    }
    // A second run raises the raised prices again.
    ASSERT_TRUE(IncrementaPrecios(QStringLiteral("3"), QStringLiteral("10")));
    ASSERT_TRUE(IncrementaPrecios(QStringLiteral("3"), QStringLiteral("10")));
    EXPECT_EQ(precios("Precio3"), QStringLiteral("1|14.93 2|0.31 3|Null 4|1.5"));
}

TEST_P(ComandosParametros, PriceIncreaseRefusesMissingDepartmentOrNumber)
{
    struct Caso
    {
        const char *dpto, *porcentaje, *aviso;
    };
    const Caso casos[] = {
        { "", "10", "Incrementar precios: Seleccione Departamento" },
        { "3", "", "Incrementar precios: El porcentaje ha de ser numérico..." },
        { "3", "diez", "Incrementar precios: El porcentaje ha de ser numérico..." },
        { "3", "1.000,5", "Incrementar precios: El porcentaje ha de ser numérico..." },
    };
    const QString antes = precios("Precio") + precios("Precio3");
    for (const Caso &c : casos) {
        m_dialogos.clear();
        EXPECT_FALSE(IncrementaPrecios(QString::fromUtf8(c.dpto), QString::fromUtf8(c.porcentaje)));
        EXPECT_EQ(m_dialogos, QStringList { QString::fromUtf8(c.aviso) });
    }
    EXPECT_EQ(precios("Precio") + precios("Precio3"), antes);
}

// A raise that takes a price past the product card's limit of the tariff is told naming the
// product and the box as the card captions it, and no price is written; a fall below 0 within
// the range is a price the card takes too.
TEST_P(ComandosParametros, PriceIncreasePastTheTariffsLimitWritesNoPrice)
{
    sql(QStringLiteral("INSERT INTO Configuracion (TextoTarifa0, TextoTarifa3) VALUES ('Normal', "
                       "'Terraza')"));
    const QString antes = precios("Precio") + precios("Precio3");
    EXPECT_FALSE(IncrementaPrecios(QStringLiteral("3"), QStringLiteral("999999999999")));
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].startsWith(
        QStringLiteral("Error: No se han actualizado los precios: Familia 1, artículo 1: "
                       "«Terraza» ha de estar entre")))
        << m_dialogos[0].toStdString();
    EXPECT_EQ(precios("Precio") + precios("Precio3"), antes);
    m_dialogos.clear();
    EXPECT_TRUE(IncrementaPrecios(QStringLiteral("3"), QStringLiteral("-200")));
    EXPECT_EQ(precios("Precio3"), QStringLiteral("1|-12.34 2|-0.25 3|Null 4|-1.24"));
}

// A row that fails half way leaves every price as it was, so the command can run again.
TEST_P(ComandosParametros, PriceIncreaseFailingHalfWayLeavesEveryPrice)
{
    rehusa("UPDATE", QStringLiteral("Productos"), QStringLiteral("OLD.IdProducto = 3"));
    const QString antes = precios("Precio");
    EXPECT_FALSE(IncrementaPrecios(QStringLiteral("5"), QStringLiteral("10")));
    EXPECT_EQ(precios("Precio"), antes);
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(
        m_dialogos[0].startsWith(QStringLiteral("Error: No se han actualizado los precios")))
        << m_dialogos[0].toStdString();
    dejaDeRehusar();
    EXPECT_TRUE(IncrementaPrecios(QStringLiteral("5"), QStringLiteral("10")));
    EXPECT_EQ(precios("Precio"), QStringLiteral("1|13.57 2|0.28 3|0.33 4|1.36"));
}

class CopiaTarifasDpto : public ComandosParametros
{
protected:
    void SetUp() override
    {
        ComandosParametros::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Copa, Precio_Botella, Precio_Combinado, "
            "Precio_CombinadoEspecial, SumaPrecioRefrescoCombinado, Orden) VALUES "
            "(1, 1, 3, 0.10, 0.20, 30, 4.5, 5.5, 1, 2), (1, 2, 3, 1, 2, 3, 4, 5, 0, 1),"
            "(1, 1, 5, 9, 9, 9, 9, 9, 0, 9), (2, 3, 5, 8, 8, 8, 8, 8, 0, 8)"));
    }
    QString tarifas(int dpto)
    {
        return filas({ qPrintable(QStringLiteral(
                         "SELECT Categoria, Producto, Precio_Chupito, Precio_Copa, "
                         "Precio_Botella, Precio_Combinado, Precio_CombinadoEspecial, "
                         "SumaPrecioRefrescoCombinado, Orden FROM Tarifas_Escandallo WHERE "
                         "FK_IDDepartamento = %1 ORDER BY Categoria, Producto")
                                      .arg(dpto)) })
            .join(u' ');
    }
};

// The destination ends with the source's rows and only those; the source keeps its own.
TEST_P(CopiaTarifasDpto, CopyReplacesTheDestinationsRows)
{
    const QString origen = tarifas(3);
    EXPECT_TRUE(CopiaTarifas(QStringLiteral("3"), QStringLiteral("5")));
    EXPECT_EQ(tarifas(5), origen);
    EXPECT_EQ(tarifas(3), origen);
    EXPECT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos.value(0).endsWith(QStringLiteral("Traspaso Realizado")));

    // Onto itself: nothing is lost.
    EXPECT_TRUE(CopiaTarifas(QStringLiteral("3"), QStringLiteral("3")));
    EXPECT_EQ(tarifas(3), origen);
}

TEST_P(CopiaTarifasDpto, CopyRefusedOrFailedKeepsTheDestination)
{
    const QString destino = tarifas(5);
    for (const auto &[o, d] : { std::pair { "", "5" }, std::pair { "3", "" } }) {
        m_dialogos.clear();
        EXPECT_FALSE(CopiaTarifas(QString::fromUtf8(o), QString::fromUtf8(d)));
        EXPECT_EQ(m_dialogos,
            QStringList { QStringLiteral(
                "Copiar Tarifas de un departamento a otro: Seleccione Departamento") });
    }
    // The second row copied is refused: the deleted rows come back.
    rehusa("INSERT", QStringLiteral("Tarifas_Escandallo"), QStringLiteral("NEW.Producto = 2"));
    m_dialogos.clear();
    EXPECT_FALSE(CopiaTarifas(QStringLiteral("3"), QStringLiteral("5")));
    EXPECT_EQ(tarifas(5), destino);
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].startsWith(QStringLiteral("Error: No se han copiado las tarifas")));
}

TEST_P(ComandosParametros, DepartmentNameOfACode)
{
    EXPECT_EQ(NombreDepartamento(QStringLiteral("3")), QStringLiteral("Terraza"));
    EXPECT_EQ(NombreDepartamento(QStringLiteral("4")), QStringLiteral("No existen Departamentos"));
    EXPECT_EQ(NombreDepartamento(QString()), QStringLiteral("No existen Departamentos"));
    sql(QStringLiteral("DELETE FROM Departamentos"));
    EXPECT_EQ(NombreDepartamento(QStringLiteral("3")), std::nullopt);
}

class ParametrosTerminal : public ComandosParametros
{
protected:
    void SetUp() override
    {
        ComandosParametros::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral("DELETE FROM Parametros_KUZ;"
                           "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) "
                           "VALUES ('1', 'lTest', '0', 'pruebas'), ('1', 'cRutaBCF', 'c:\\bcf', "
                           "NULL), ('2', 'lTest', '1', NULL)"));
    }
    QString conjunto()
    {
        return filas({ "SELECT IDKuz, Parametro, Valor, INFORMACION FROM Parametros_KUZ ORDER "
                       "BY IDKuz, Parametro" })
            .join(u' ');
    }
};

TEST_P(ParametrosTerminal, CopyAndDelete)
{
    const QString inicial = conjunto();
    struct Caso
    {
        const char *origen, *nuevo;
        bool responde; // the question's answer
        bool copiada;
        const char *aviso; // the closing message's text, "" for none
        const char *anadidas; // rows added, as conjunto() gives them
    };
    const Caso casos[] = {
        { "1", "7", true, true, "Copia realizada con éxito",
            "7|cRutaBCF|c:\\bcf|Null 7|lTest|0|pruebas" },
        { "1", "7", false, false, "", "" },
        { "1", "", true, false, "Falta el IDKUZ nuevo", "" },
        // A terminal that has rows already would end with two of each key.
        { "1", "2", true, false, "El IDKUZ 2 ya tiene parámetros: bórrelo antes de copiar sobre él",
            "" },
        { "9", "7", true, true, "Copia realizada con éxito", "" },
        // Identifiers are taken as typed.
        { "1 ", "7", true, true, "Copia realizada con éxito", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.origen) + "->" + c.nuevo);
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '7'"));
        m_dialogos.clear();
        m_respuestas = { c.responde };
        EXPECT_EQ(CopiaParametrosTerminal(QString::fromUtf8(c.origen), QString::fromUtf8(c.nuevo)),
            c.copiada);
        ASSERT_FALSE(m_dialogos.isEmpty());
        EXPECT_EQ(m_dialogos[0],
            QStringLiteral("Copiar IDKUZ: ¿Desea copiar el IDKUZ ") + QString::fromUtf8(c.origen)
                + QStringLiteral(" al código nuevo : ") + QString::fromUtf8(c.nuevo) + u'?');
        if (*c.aviso) {
            ASSERT_EQ(m_dialogos.size(), 2);
            EXPECT_TRUE(m_dialogos[1].endsWith(QString::fromUtf8(c.aviso)))
                << m_dialogos[1].toStdString();
        } else {
            EXPECT_EQ(m_dialogos.size(), 1);
        }
        const QString añadidas = QString::fromUtf8(c.anadidas);
        EXPECT_EQ(conjunto(), añadidas.isEmpty() ? inicial : inicial + u' ' + añadidas);
    }

    // The delete asks nothing; an identifier with no rows is no error.
    for (const char *id : { "2", "", "no-existe" }) {
        m_dialogos.clear();
        EXPECT_TRUE(BorraParametrosTerminal(QString::fromUtf8(id)));
        EXPECT_EQ(m_dialogos.size(), 1);
        EXPECT_TRUE(m_dialogos.value(0).endsWith(QStringLiteral("IDKUZ Borrado con éxito")));
    }
    QStringList lista = CargaListaTerminales();
    lista.sort();
    EXPECT_EQ(lista, QStringList { QStringLiteral("1") });
}

TEST_P(ParametrosTerminal, FailedCopyOrDeleteSaysSo)
{
    const QString inicial = conjunto();
    rehusa("INSERT", QStringLiteral("Parametros_KUZ"), QStringLiteral("NEW.Parametro = 'lTest'"));
    rehusa("DELETE", QStringLiteral("Parametros_KUZ"));
    m_respuestas = { true };
    EXPECT_FALSE(CopiaParametrosTerminal(QStringLiteral("1"), QStringLiteral("7")));
    EXPECT_FALSE(BorraParametrosTerminal(QStringLiteral("2")));
    ASSERT_EQ(m_dialogos.size(), 3);
    EXPECT_TRUE(m_dialogos[1].endsWith(QStringLiteral("Ha ocurrido un error")));
    EXPECT_TRUE(m_dialogos[2].endsWith(QStringLiteral("Ha ocurrido un error")));
    EXPECT_EQ(conjunto(), inicial);
}

// Two terminals copy to the same new identifier at once: the other one's copy is written but not
// yet committed when this one counts the new identifier's rows. This copy then waits for it and is
// refused with the notice of an identifier that has rows; the new identifier holds one set.
TEST_P(ParametrosTerminal, TwoTerminalsCopyingToOneIdentifierLeaveOneSet)
{
    std::atomic<bool> copiado { false };
    // The other terminal, on a connection of its own: copies, then commits once this one waits
    // on its rows (on SQLite, on its lock).
    std::thread otro([&] {
        platform::Db o;
        ASSERT_TRUE(database().open(o).ok());
        platform::Transaction t(o);
        const bool escrito = t.active()
            && o.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, "
                                     "INFORMACION) SELECT '7', Parametro, Valor, INFORMACION "
                                     "FROM Parametros_KUZ WHERE IDKuz = '2'"))
                   .ok();
        copiado = true;
        ASSERT_TRUE(escrito);
        for (int i = 0; i < 100; ++i) {
            if (isPostgres()) {
                auto n = o.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                 "pg_backend_pid() = ANY(pg_blocking_pids(pid))"));
                if (n.ok() && n->toInt() > 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(t.commit().ok());
    });
    while (!copiado)
        std::this_thread::yield();
    m_respuestas = { true };
    const bool copiada = CopiaParametrosTerminal(QStringLiteral("1"), QStringLiteral("7"));
    otro.join();
    EXPECT_FALSE(copiada);
    ASSERT_EQ(m_dialogos.size(), 2);
    EXPECT_TRUE(m_dialogos[1].endsWith(
        QStringLiteral("El IDKUZ 7 ya tiene parámetros: bórrelo antes de copiar sobre él")))
        << m_dialogos[1].toStdString();
    EXPECT_EQ(filas({ "SELECT Parametro, Valor FROM Parametros_KUZ WHERE IDKuz = '7'" }),
        QStringList { QStringLiteral("lTest|1") });
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ComandosParametros);
KUZ_INSTANTIATE_DB_TEST(CopiaTarifasDpto);
KUZ_INSTANTIATE_DB_TEST(ParametrosTerminal);
