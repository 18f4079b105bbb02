// The bill key of the sales screen on the demo site: the table in use numbered once, marked
// pending and its bill spooled; nothing for no table, a table without lines or a printer with no
// profile.
#include "sales/fKUZ.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class CuentaVentas : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        test::parametrosPantallaVentas();
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // The screen on the restaurant with `mesa` in use.
    void muestra(const QString &mesa)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(mesa);
        v->lPosicionandoMesa = false;
        v->LeeMesas();
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador()
    {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
            ->toInt();
    }
    // "N_Tiquet/Edo" of every line of the restaurant's table.
    QStringList estado(const QString &mesa)
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT N_Tiquet, Edo FROM TiraAbierta WHERE "
                                           "Departamento = 1 AND Mesa = ? ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << f.value(0).toString() + u'/' + f.value(1).toString().trimmed();
        return out;
    }
    // The state the list of open tables shows for the table.
    QString enLista(const QString &mesa)
    {
        for (int fila = 0; fila < v->Data2->rowCount(); ++fila)
            if (v->Data2->value(fila, QStringLiteral("Mesa")).toString() == mesa)
                return v->Data2->value(fila, QStringLiteral("Edo")).toString().trimmed();
        return {};
    }

    sales::fKUZ *v = nullptr;
};

// The first press numbers the table from the department's counter, marks it pending and spools
// its bill; the second prints the same number and the counter stays.
TEST_P(CuentaVentas, TheBillKeyNumbersOnceAndPrintsEachTime)
{
    const QString mesa = QStringLiteral("3");
    muestra(mesa);
    ASSERT_EQ(enLista(mesa), QStringLiteral("Abierta"));
    const int antes = contador();
    v->cDatosCliente = true;

    v->bImprimir->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const QString numero = QString::number(antes);
    EXPECT_EQ(estado(mesa), QStringList(5, numero + QStringLiteral("/Pendiente")));
    EXPECT_EQ(contador(), antes + 1);
    ASSERT_EQ(trabajos().size(), 1);
    EXPECT_TRUE(trabajos().at(0).contains("Gracias por su visita"));
    EXPECT_EQ(enLista(mesa), QStringLiteral("Pendiente"));
    EXPECT_EQ(v->cMesa->caption(), mesa);
    EXPECT_EQ(
        v->Data1->value(QStringLiteral("Edo")).toString().trimmed(), QStringLiteral("Pendiente"));
    EXPECT_FALSE(v->cDatosCliente);

    v->bImprimir->press();
    EXPECT_EQ(contador(), antes + 1);
    ASSERT_EQ(trabajos().size(), 2);
    EXPECT_EQ(estado(mesa), QStringList(5, numero + QStringLiteral("/Pendiente")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The demo's bill is headed once with the house's name, address and tax number: the
// department adds no detail lines that repeat them.
TEST_P(CuentaVentas, TheDemoBillNamesTheHouseOnce)
{
    muestra(QStringLiteral("12"));
    v->bImprimir->press();
    ASSERT_EQ(trabajos().size(), 1);
    const QByteArray cuenta = trabajos().at(0);
    for (const char *texto : { "Restaurante Demo KUZ", "Calle Mayor 1", "B00000000" })
        EXPECT_EQ(cuenta.count(texto), 1) << texto << "\n" << cuenta.toStdString();
}

// No table in use, a new table without lines, or a ticket printer without its profile: no
// bill, no number; the missing table and the missing profile are told. The key still clears
// the customer flag.
TEST_P(CuentaVentas, NothingIsPrintedWithoutATableLinesOrAProfile)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        const char *impresora; // the restaurant's ticket printer, when changed
        const char *aviso;
    };
    const Caso casos[] = {
        { "sin mesa", "", nullptr, "KUZ: Seleccione una mesa." },
        { "mesa sin líneas", "44", nullptr, nullptr },
        { "impresora sin perfil", "12", "Impresora Barra",
            "Error: La Impresora Impresora Barra del Departamento 1 no está definida..." },
    };
    const int antes = contador();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        if (c.impresora) {
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? "
                                                 "WHERE IdDepartamento = 1"),
                                { QString::fromLatin1(c.impresora) })
                            .ok());
        }
        muestra(QString::fromLatin1(c.mesa));
        v->cDatosCliente = true;
        v->bImprimir->press();
        EXPECT_EQ(avisos.join(u'|').toStdString(), c.aviso ? c.aviso : "");
        EXPECT_FALSE(v->cDatosCliente);
    }
    EXPECT_EQ(contador(), antes);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(estado(QStringLiteral("12")), QStringList(2, QStringLiteral("0/Abierta")));
}

KUZ_INSTANTIATE_DB_TEST(CuentaVentas);

} // namespace
