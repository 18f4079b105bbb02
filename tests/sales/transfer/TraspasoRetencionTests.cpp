// The hold of the tables a transfer writes on, as this terminal (B) moves from its table 3 (held
// by B): every way of moving lines or units, into a free table, into one B holds and into one
// terminal A (a second connection) holds.
#include "sales/transfer/TraspasaUnidades.h"
#include "sales/transfer/TraspasoMesa.h"
#include "sales/transfer/TraspasoMesaSupport.h"
#include "sales/transfer/frmTrLin.h"
#include "support/DbFixture.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <functional>

#include <gtest/gtest.h>

namespace traspaso_retencion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

class TraspasoRetencion : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        Param.lBloqueoMesasAbiertas = 1;
        cIDKuz = QStringLiteral("B");
        sql(test::salaTraspasos());
    }

    // "Secuencia|Bloqueada|BloqueadaPor" of each line of table `mesa` of department 1, as
    // terminal A reads it.
    QStringList lineas(Db &db, const QString &mesa)
    {
        auto r = db.query(QStringLiteral("SELECT Secuencia, Bloqueada, COALESCE(BloqueadaPor, "
                                         "'-') FROM TiraAbierta WHERE Departamento = 1 AND "
                                         "Mesa = ? ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toString());
        return out;
    }

    qint64 idLinea(const QString &mesa, int secuencia)
    {
        auto id = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = 1 "
                                             "AND Mesa = ? AND Secuencia = ?"),
            { mesa, secuencia });
        EXPECT_TRUE(id.ok()) << id.error().toStdString();
        return id.valueOr({}).toLongLong();
    }
};

// Each way, into table 7 (two free lines 1 and 7): free, it stays free and the moved lines with
// it; held by B, every line of it is B's afterwards; held by A, the move is refused and neither
// table changes.
TEST_P(TraspasoRetencion, EveryTransferFollowsTheDestinationsHold)
{
    // Terminal "A" runs: its holds count.
    terminalEnMarcha(QStringLiteral("A"));
    struct Camino
    {
        const char *nombre;
        // Moves from table 3 into table 7; whether it was refused.
        std::function<bool()> mueve;
        int llegan; // the lines table 7 gets
    };
    const Camino caminos[] = {
        { "the whole table",
            [&] {
                sales::PeticionTraspasoMesa p;
                p.origen = { 1, QStringLiteral("3"), QStringLiteral("Abierta") };
                p.destino = { 1, QStringLiteral("7"), QStringLiteral("Abierta") };
                p.camarero = 2;
                p.dptoVentas = 1;
                const auto r = sales::TraspasaMesa(db(), p, sales::ViaTraspaso::Normal);
                EXPECT_NE(r.tipo, sales::ResultadoTraspasoMesa::EstadoCambiado);
                return r.tipo != sales::ResultadoTraspasoMesa::Hecho;
            },
            3 },
        { "one line",
            [&] {
                sales::TraspasoLinea t;
                t.dptoOrigen = 1;
                t.mesaOrigen = QStringLiteral("3");
                t.idLinea = idLinea(QStringLiteral("3"), 2);
                t.dptoDestino = 1;
                t.mesaDestino = QStringLiteral("7");
                t.estadoDestino = QStringLiteral("Abierta");
                const auto r = sales::TraspasaLinea(db(), t);
                return !r.ok() || r->fin != sales::FinTraspasoLinea::Movida;
            },
            1 },
        { "all the units of a line",
            [&] {
                sales::PeticionTraspaso p;
                p.departamento = 1;
                p.origen = QStringLiteral("3");
                p.destino = QStringLiteral("7");
                p.idLinea = idLinea(QStringLiteral("3"), 2);
                p.cantidad = QStringLiteral("2");
                p.camarero = 2;
                const auto r = sales::TraspasaUnidades(db(), p);
                return !r.ok() || r->fin != sales::FinTraspaso::Movido;
            },
            1 },
        { "part of a line's units",
            [&] {
                sales::PeticionTraspaso p;
                p.departamento = 1;
                p.origen = QStringLiteral("3");
                p.destino = QStringLiteral("7");
                p.idLinea = idLinea(QStringLiteral("3"), 2);
                p.cantidad = QStringLiteral("1");
                p.camarero = 2;
                const auto r = sales::TraspasaUnidades(db(), p);
                return !r.ok() || r->fin != sales::FinTraspaso::Movido;
            },
            1 },
    };
    auto terminalA = secondConnection();
    for (const Camino &c : caminos) {
        for (const char *destino : { "-", "B", "A" }) {
            SCOPED_TRACE(std::string(c.nombre) + ", table 7 held by " + destino);
            sql(test::lineasTraspasos());
            if (*destino != '-') {
                ASSERT_TRUE(terminalA
                                ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, "
                                                      "BloqueadaPor = ? WHERE Mesa = '7'"),
                                    { QString::fromLatin1(destino) })
                                .ok());
            }
            const QStringList origenAntes = lineas(*terminalA, QStringLiteral("3"));
            const QStringList destinoAntes = lineas(*terminalA, QStringLiteral("7"));
            const bool rehusado = c.mueve();
            const QStringList llegadas = lineas(*terminalA, QStringLiteral("7"));
            if (*destino == 'A') {
                EXPECT_TRUE(rehusado);
                EXPECT_EQ(llegadas, destinoAntes);
                EXPECT_EQ(lineas(*terminalA, QStringLiteral("3")), origenAntes);
                continue;
            }
            EXPECT_FALSE(rehusado);
            ASSERT_EQ(llegadas.size(), destinoAntes.size() + c.llegan);
            const QString hold = *destino == 'B' ? QStringLiteral("|1|B") : QStringLiteral("|0|-");
            for (const QString &l : llegadas)
                EXPECT_TRUE(l.endsWith(hold)) << l.toStdString();
            // What stays on table 3 is still B's.
            for (const QString &l : lineas(*terminalA, QStringLiteral("3")))
                EXPECT_TRUE(l.endsWith(QStringLiteral("|1|B"))) << l.toStdString();
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(TraspasoRetencion);

} // namespace traspaso_retencion_tests
