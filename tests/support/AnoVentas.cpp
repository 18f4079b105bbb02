#include "support/AnoVentas.h"

#include <QStringList>
#include <QTime>

namespace kuz::test {

using platform::Db;
using platform::Status;

namespace {

Status ejecuta(Db &db, const QString &sql, const QVariantList &valores = {})
{
    const auto r = db.exec(sql, valores);
    return r.ok() ? Status() : Status::failure(r.error());
}

Status catalogo(Db &db)
{
    const char *figuras[][2] = { { "10", "1" }, { "10", "1" }, { "21", "1" }, { "10", "0" } };
    for (int d = 1; d <= AnoVentas::kDepartamentos; ++d)
        if (const Status st = ejecuta(db,
                QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                               "IdCodIVA, Moneda) VALUES (?, ?, ?, ?, 'EUR')"),
                { d, QStringLiteral("Departamento %1").arg(d),
                    QString::fromLatin1(figuras[d - 1][0]).toInt(),
                    QString::fromLatin1(figuras[d - 1][1]).toInt() });
            !st.ok())
            return st;
    const char *formas[]
        = { "Efectivo", "Tarjeta", "Habitación", "Invitación", "Vales", "Visa", "Transferencia" };
    for (int d = 1; d <= AnoVentas::kDepartamentos; ++d)
        for (int f = 1; f <= 7; ++f)
            if (const Status st = ejecuta(db,
                    QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                   "Descripcion) VALUES (?, ?, ?)"),
                    { d, f, QString::fromUtf8(formas[f - 1]) });
                !st.ok())
                return st;
    // Families listed in the reverse of their codes, the mixers last of all codes.
    for (int f = 1; f <= AnoVentas::kFamilias; ++f)
        if (const Status st = ejecuta(db,
                QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES "
                               "(?, ?, ?)"),
                { f,
                    f == AnoVentas::kFamilias ? QStringLiteral("Refrescos")
                                              : QStringLiteral("Familia %1").arg(f),
                    AnoVentas::kFamilias + 1 - f });
            !st.ok())
            return st;
    // Article a (0 to 1999): family a / 100 + 1, code a % 100 + 1, kinds by family (the mixers
    // drinks), 1.00 to 10.75, cost 30 % but one in fifty without.
    return ejecuta(db,
        QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, Precio, PrecioCoste) "
            "WITH RECURSIVE s(a) AS (SELECT 0 UNION ALL SELECT a + 1 FROM s WHERE a < ?) "
            "SELECT a / 100 + 1, a % 100 + 1, 'Articulo ' || CAST(a + 1 AS VARCHAR(10)), "
            "CASE WHEN a / 100 + 1 = ? THEN 1 ELSE (a / 100) % 4 END, 60, 40, 0, "
            "(100 + ((a * 37) % 40) * 25) / 100.0, "
            "CASE WHEN a % 50 = 49 THEN NULL ELSE ((100 + ((a * 37) % 40) * 25) * 3 / 10) / 100.0 "
            "END FROM s"),
        { AnoVentas::kArticulos - 1, AnoVentas::kFamilias });
}

// The days of the year and the 48 times of day (every 20 minutes from 8:00) with their shift.
Status calendario(Db &db)
{
    Status st = ejecuta(
        db, QStringLiteral("CREATE TEMP TABLE AnoDias (d INTEGER PRIMARY KEY, Dia DATE)"));
    st = st.ok() ? ejecuta(db,
             QStringLiteral("CREATE TEMP TABLE AnoHoras (h INTEGER PRIMARY KEY, Hora "
                            "TIME, Turno VARCHAR(20))"))
                 : st;
    for (int d = 0; d < AnoVentas::kDias && st.ok(); ++d)
        st = ejecuta(db, QStringLiteral("INSERT INTO AnoDias (d, Dia) VALUES (?, ?)"),
            { d, AnoVentas::primerDia().addDays(d) });
    for (int h = 0; h < 48 && st.ok(); ++h) {
        const QTime hora = QTime(8, 0).addSecs(h * 20 * 60);
        const QString turno = hora.hour() < 12 ? QStringLiteral("Mañana")
            : hora.hour() < 17                 ? QStringLiteral("Tarde")
                                               : QStringLiteral("Noche");
        st = ejecuta(db, QStringLiteral("INSERT INTO AnoHoras (h, Hora, Turno) VALUES (?, ?, ?)"),
            { h, hora, turno });
    }
    return st;
}

// Slot i of ticket k's payment in (peseta) cents: equal shares, the last one the remainder.
QString parte(int i)
{
    return QStringLiteral("CASE WHEN %1 < k.slots - 1 THEN k.pagado / k.slots WHEN %1 = k.slots "
                          "- 1 THEN k.pagado - (k.pagado / k.slots) * (k.slots - 1) END")
        .arg(i);
}

QString sentenciaLineas()
{
    // Department 1 + t % 4: t % 4 = 2 has 21 % VAT, t % 4 = 3 prices without VAT.
    const QString pct = QStringLiteral("CASE WHEN p.t % 4 = 2 THEN 21 ELSE 10 END");
    QStringList pagos, conIva;
    const int metodos[] = { 1, 2, 5, 6, 7 };
    for (int i = 0; i < 5; ++i) {
        const QString base = parte(i);
        QString fp = QStringLiteral("CASE WHEN %1 >= k.slots THEN NULL").arg(i);
        if (i == 0)
            fp += QStringLiteral(" WHEN p.t % 20 = 4 THEN 4 WHEN p.t % 100 IN (5, 45, 85) THEN 3");
        fp += QStringLiteral(" ELSE %1 END").arg(metodos[i]);
        pagos << fp
              << QStringLiteral("CASE WHEN p.t % 4 = 3 THEN %1 ELSE ((%1) * 200 + 100 + %2) / (2 "
                                "* (100 + %2)) END / 100.0")
                     .arg(base, pct);
        conIva << QStringLiteral("COALESCE(CASE WHEN p.t % 4 = 3 THEN ((%1) * 110 + 50) / 100 "
                                 "ELSE %1 END, 0) / 100.0")
                      .arg(base);
    }
    const QString room = QStringLiteral("CAST(100 + p.t % 200 AS VARCHAR(20))");
    const QString allInc = QStringLiteral("p.t % 100 IN (5, 45, 85)");
    const QString invitacion = QStringLiteral("p.t % 20 = 4");
    return QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Descripcion, N_Tiquet, Albaran, SerieTicket, Camarero, Unidades, Importe, Dto, DtoClub, "
        "DtoPersonal, Fecha, Hora, FechaHotel, Z, Turno, Habitacion, Nombre, FormadePago, Edo, "
        "IDKuz, Moneda, Tarifa, CatCombinado, CodCombinado, DescCombinado, ImporteCombinado, "
        "Tips, FpTips, TipoCargo, AllInc, Fk_IdCliente, TicketInvitacion, Hab0, Nom0, Fp0, Imp0, "
        "Fp1, Imp1, Fp2, Imp2, Fp3, Imp3, Fp4, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, "
        "Imp4Iva, lImpreso) "
        "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < ?), "
        "l AS (SELECT n, n / 4 AS t, ((n % 2000) * 7919) % 2000 AS a FROM s), "
        "m AS (SELECT n, t, a, CASE WHEN n % 500 = 3 THEN -1 ELSE 1 + n % 3 END AS uds, "
        "100 + ((a * 37) % 40) * 25 + CASE WHEN n % 20 = 1 THEN 110 ELSE 0 END AS eur FROM l), "
        "p AS (SELECT n, t, a, uds, CASE WHEN t % 100 = 3 THEN ((eur * 166386 + 50000) / 100000) "
        "* 100 ELSE eur END AS cts FROM m), "
        "k AS (SELECT t, (SUM(uds * cts) * (100 - CASE WHEN t % 20 = 9 THEN 10 ELSE 0 END) + 50) "
        "/ 100 AS pagado, CASE WHEN t % 20 = 4 THEN 1 ELSE t % 5 + 1 END AS slots FROM p GROUP "
        "BY t) "
        "SELECT p.t % 4 + 1, CAST(p.t % 30 + 1 AS VARCHAR(20)), p.n % 4 + 1, p.t % 4 + 1, "
        "p.a / 100 + 1, p.a % 100 + 1, 'Articulo ' || CAST(p.a + 1 AS VARCHAR(10)), p.t / 4 + 1, "
        "0, 'FS' || CAST(p.t % 4 + 1 AS VARCHAR(2)), p.t % 6 + 1, p.uds, p.cts / 100.0, "
        "CASE WHEN p.t % 20 = 9 THEN 10 ELSE 0 END, 0, 0, d.Dia, h.Hora, d.Dia, d.d + 1, h.Turno, "
        "CASE WHEN %1 THEN %2 ELSE '' END, "
        "CASE WHEN %3 THEN 'Invitación Dirección' WHEN %1 THEN 'Cliente ' || %2 ELSE '' END, "
        "CASE WHEN %3 THEN 4 WHEN %1 THEN 3 ELSE 1 END, 'Cobrado', '1', "
        "CASE WHEN p.t % 100 = 3 THEN 'PTA' ELSE 'EUR' END, "
        "CASE WHEN p.t % 10 = 1 THEN 'M' WHEN p.t % 10 = 2 THEN 'T' ELSE '0' END, "
        "CASE WHEN p.n % 20 = 1 THEN 20 END, CASE WHEN p.n % 20 = 1 THEN p.n % 10 + 1 END, "
        "CASE WHEN p.n % 20 = 1 THEN 'Articulo ' || CAST(1901 + p.n % 10 AS VARCHAR(10)) END, "
        "CASE WHEN p.n % 20 <> 1 THEN 0 WHEN p.t % 100 = 3 THEN 183 ELSE 1.10 END, "
        "CASE WHEN p.t % 10 = 7 THEN CASE WHEN p.t % 100 = 3 THEN 83 ELSE 0.50 END END, "
        "CASE WHEN p.t % 10 = 7 THEN 1 ELSE -1 END, CASE WHEN %3 THEN 'I' END, "
        "CASE WHEN %1 THEN 1 ELSE 0 END, CASE WHEN p.t % 5 = 0 THEN p.t % 500 + 1 END, "
        "CASE WHEN %3 THEN 1 ELSE 0 END, CASE WHEN %1 THEN %2 ELSE '' END, "
        "CASE WHEN %3 THEN 'Invitación Dirección' WHEN %1 THEN 'Cliente ' || %2 ELSE '' END, "
        "%4, %5, 1 "
        "FROM p JOIN k ON k.t = p.t JOIN AnoDias d ON d.d = (p.t * 365) / ? "
        "JOIN AnoHoras h ON h.h = p.t % 48")
        .arg(allInc, room, invitacion, pagos.join(QStringLiteral(", ")),
            conIva.join(QStringLiteral(", ")));
}

} // namespace

Status AnoVentas::llena(Db &db) const
{
    const qint64 tickets = (m_lineas + kLineasTicket - 1) / kLineasTicket;
    {
        platform::Transaction t(db);
        if (!t.active())
            return Status::failure(t.error());
        Status st = catalogo(db);
        st = st.ok() ? calendario(db) : st;
        if (st.ok() && m_lineas > 0)
            st = ejecuta(db, sentenciaLineas(), { m_lineas - 1, tickets });
        st = st.ok() ? ejecuta(db, QStringLiteral("DROP TABLE AnoDias")) : st;
        st = st.ok() ? ejecuta(db, QStringLiteral("DROP TABLE AnoHoras")) : st;
        st = st.ok() ? t.commit() : st;
        if (!st.ok())
            return st;
    }
    return db.engine() == platform::Engine::PostgreSQL ? ejecuta(db, QStringLiteral("ANALYZE"))
                                                       : Status();
}

} // namespace kuz::test
