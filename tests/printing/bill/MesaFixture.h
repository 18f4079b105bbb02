#pragma once

// What the bill's database tests read back: a department's counters and the marks on a table's
// lines.
#include "platform/db/Db.h"
#include "printing/bill/DatosPreticket.h"
#include "support/DbFixture.h"

#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kuz::test {

// A bill makes as many round trips for six groups as for one once its statements are prepared:
// `viajes` prints the bill of a table and gives its round trips; tables 79 and 81 hold one
// group, 80 and 82 six.
inline void esperaLosMismosViajes(const std::function<qint64(const char *)> &viajes)
{
    (void)viajes("79");
    (void)viajes("80");
    const qint64 uno = viajes("81");
    const qint64 seis = viajes("82");
    EXPECT_EQ(seis, uno) << uno << " round trips for one group, " << seis << " for six";
}

// A counter of the department (`Tiquet`, `Albaran`).
inline int contadorDpto(platform::Db &db, int dpto, const char *columna = "Tiquet")
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                    .arg(QLatin1String(columna)),
            { dpto })
        ->toInt();
}

// The invitation at cost's fixture: products 101 and 102 of category 1 cost 3,10 and 2,20
// (no glass cost). Gives department 1's first invitation method, 0 when it has none.
inline int costesInvitacion(platform::Db &db)
{
    for (const char *s : { "UPDATE Productos SET PrecioCoste = 3.10, Coste_Copa = NULL WHERE "
                           "IdCategoria = 1 AND IdProducto = 101",
             "UPDATE Productos SET PrecioCoste = 2.20, Coste_Copa = NULL WHERE IdCategoria = 1 "
             "AND IdProducto = 102" })
        EXPECT_TRUE(db.exec(QString::fromLatin1(s)).ok()) << s;
    auto fp = db.scalar(QStringLiteral("SELECT MIN(IdCodFormaPago) FROM Formas_Pago WHERE "
                                       "IdDepartamento = 1 AND Tipo = 3"));
    return fp.ok() ? fp->toInt() : 0;
}

// `columnas` ("N_Tiquet, Edo") of each line of a table, "a/b" a line, by line number.
inline QStringList marcasMesa(platform::Db &db, int dpto, const QString &mesa, const char *columnas)
{
    QStringList out;
    auto r = db.query(QStringLiteral("SELECT %1 FROM TiraAbierta WHERE Departamento = ? AND "
                                     "Mesa = ? ORDER BY Secuencia")
                          .arg(QLatin1String(columnas)),
        { dpto, mesa });
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    if (!r.ok())
        return out;
    for (const QSqlRecord &f : *r) {
        QStringList valores;
        for (int i = 0; i < f.count(); ++i)
            valores << f.value(i).toString();
        out << valores.join(u'/');
    }
    return out;
}

// Another terminal numbers table `mesa` of department 1 for waiter 9 on a connection of its own
// and holds its lines a while before it commits: back once it holds them; `numero` gets its
// number and `fallo` what failed. The caller joins the thread.
inline std::thread numeraDesdeOtroTerminal(
    const TestDatabase &base, const QString &mesa, int &numero, QString &fallo)
{
    auto fase = std::make_shared<std::atomic<int>>(0);
    std::thread otra([&base, mesa, &numero, &fallo, fase] {
        platform::Db suya;
        if (!base.open(suya).ok()) {
            fallo = QStringLiteral("open");
            *fase = 1;
            return;
        }
        {
            platform::Transaction t(suya);
            printing::bill::OrigenPreticket o;
            o.departamento = 1;
            o.mesa = mesa;
            printing::bill::Numeracion num;
            num.contadorDpto = 1;
            num.camarero = 9;
            printing::bill::LineasPreticket lineas;
            auto r = printing::bill::NumeraPreticket(suya, o, num, lineas);
            if (!r.ok())
                fallo = r.error();
            else
                numero = r->tiquet;
            *fase = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (const platform::Status st = t.commit(); !st.ok())
                fallo = st.error();
        }
        suya.close();
    });
    while (*fase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return otra;
}

// What two terminals got numbering the same tables at once, table by table (-1: not numbered).
struct NumerosALaVez
{
    std::vector<int> suyos, nuestros;
    QStringList fallosSuyos;
};
// Another terminal on a connection of its own numbers each of `mesas` of department 1 for waiter
// 7 at the moment this one prints it with `imprime` (given the table, it gives the number).
inline NumerosALaVez numeraALaVez(const platform::ConnectionSettings &ajustes,
    const QStringList &mesas, const std::function<int(const QString &)> &imprime)
{
    const size_t n = size_t(mesas.size());
    NumerosALaVez r { std::vector<int>(n, -1), std::vector<int>(n, -1), {} };
    std::barrier salida(2);
    std::thread otro([&] {
        platform::Db suya;
        const bool abierta = suya.open(ajustes).ok();
        for (size_t m = 0; m < n; ++m) {
            salida.arrive_and_wait();
            if (!abierta)
                continue;
            printing::bill::OrigenPreticket o;
            o.departamento = 1;
            o.mesa = mesas[qsizetype(m)];
            printing::bill::Numeracion num;
            num.contadorDpto = 1;
            num.camarero = 7;
            printing::bill::LineasPreticket lineas;
            auto numero = printing::bill::NumeraPreticket(suya, o, num, lineas);
            if (!numero.ok())
                r.fallosSuyos << numero.error();
            else
                r.suyos[m] = numero->tiquet;
        }
        suya.close();
    });
    for (size_t m = 0; m < n; ++m) {
        salida.arrive_and_wait();
        r.nuestros[m] = imprime(mesas[qsizetype(m)]);
    }
    otro.join();
    return r;
}

// While it lives, right after a bill's numbering commits, another terminal books line
// `secuencia` of table `mesa` of department 1 ('Abierta', waiter 7, 10,00) on its connection
// `otra`; `reservada` says whether it did.
class ReservaTrasNumerar
{
public:
    ReservaTrasNumerar(platform::Db &otra, const QString &mesa, int secuencia)
    {
        printing::bill::GanchoTrasNumerar() = [this, &otra, mesa, secuencia] {
            reservada = otra.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                                 "Secuencia, Comensales, Categoria, Codigo, "
                                                 "Unidades, Importe, Edo, N_Tiquet, Albaran, "
                                                 "Camarero, Moneda, Imp0, Fp0, Dto) VALUES (1, "
                                                 "?, ?, 2, 1, 3, 1, 10, 'Abierta', 0, 0, 7, "
                                                 "'EUR', 0, 0, 0)"),
                                { mesa, secuencia })
                            .ok();
        };
    }
    ~ReservaTrasNumerar() { printing::bill::GanchoTrasNumerar() = {}; }
    ReservaTrasNumerar(const ReservaTrasNumerar &) = delete;
    ReservaTrasNumerar &operator=(const ReservaTrasNumerar &) = delete;

    bool reservada = false;
};

} // namespace kuz::test
