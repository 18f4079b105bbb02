#pragma once

#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "support/ProcesoHijo.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <unistd.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kuz::test {

// A front office across a file: each charge is appended as "Hab|importe|documento" and flushed
// before the answer, so that the hotel holds it whatever becomes of the terminal next; `paso`
// runs before (1) and after (2) the write.
class EnlaceEnFichero : public hotel::EnlaceHotel
{
public:
    explicit EnlaceEnFichero(QString ruta, std::function<void(int)> paso = {})
        : m_ruta(std::move(ruta))
        , m_paso(std::move(paso))
    { }
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    hotel::ResultadoApunte CargaFront(platform::Db &, const hotel::CargoFront &c) override
    {
        if (m_paso)
            m_paso(1);
        QFile f(m_ruta);
        if (!f.open(QIODevice::Append))
            return hotel::ResultadoApunte::fallido(f.errorString());
        f.write(QStringLiteral("%1|%2|%3\n")
                    .arg(c.habitacion, c.importe.toString())
                    .arg(c.documento)
                    .toUtf8());
        f.flush();
        ::fsync(f.handle());
        f.close();
        if (m_paso)
            m_paso(2);
        hotel::ResultadoApunte r;
        r.deshaceRollback = false;
        return r;
    }
    static QStringList cargos(const QString &ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Whether the file holds the charge PreguntaApunteSinConfirmar asks about: what whoever
    // checks the front office finds there.
    static bool consta(const QString &ruta, const QString &pregunta)
    {
        static const QRegularExpression re(
            QStringLiteral("el cargo de (\\S+) € a la habitación (.+)\\?"));
        const QRegularExpressionMatch m = re.match(pregunta);
        if (!m.hasMatch())
            return false;
        const QString prefijo = m.captured(2) + u'|' + m.captured(1) + u'|';
        for (const QString &c : cargos(ruta))
            if (c.startsWith(prefijo))
                return true;
        return false;
    }
    // The file's charges without their document: "Hab|importe", sorted.
    static QStringList importes(const QString &ruta)
    {
        QStringList l;
        for (const QString &c : cargos(ruta))
            l << c.section(u'|', 0, 1);
        l.sort();
        return l;
    }

private:
    QString m_ruta;
    std::function<void(int)> m_paso;
};

// The store of the notes of postings in flight for `db`'s database: the file beside it on
// SQLite, `segunda` (a second connection to it) on PostgreSQL.
inline std::unique_ptr<platform::Db> abreNotasEnVuelo(
    platform::Db &db, const std::function<std::unique_ptr<platform::Db>()> &segunda)
{
    if (db.engine() == platform::Engine::PostgreSQL)
        return segunda();
    platform::ConnectionSettings a = db.settings();
    a.dataSource += QStringLiteral("-apuntes");
    a.createIfMissing = true;
    a.lockTimeoutMs = 200;
    auto n = std::make_unique<platform::Db>();
    EXPECT_TRUE(n->open(a).ok());
    return n;
}

// Runs the child test `filtro` with `v` (its output in `salida`) until it signals 'k' at its
// step, then kills it. With `sigue`, the child at its step waits for that file and goes on to
// its commit: this side holds the notes' store `notas` meanwhile, so that the kill comes once
// `comprometido` holds and before the child clears its notes.
inline void mataHijoEnPaso(const QString &filtro, const VariablesHijo &v, const QString &salida,
    platform::Db &notas, const QString &sigue = {}, const std::function<bool()> &comprometido = {})
{
    ProcesoHijo hijo(
        { QStringLiteral("--gtest_filter=") + filtro, QStringLiteral("--gtest_brief=1") }, v,
        salida);
    ASSERT_TRUE(hijo.iniciado());
    if (hijo.esperaAviso(60000) != 'k') {
        QFile f(salida);
        (void)f.open(QIODevice::ReadOnly);
        FAIL() << "the child never reached its step:\n" << f.readAll().toStdString();
    }
    if (!sigue.isEmpty()) {
        platform::Transaction t(notas);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        if (notas.engine() == platform::Engine::PostgreSQL) {
            ASSERT_TRUE(
                notas.exec(QStringLiteral("LOCK TABLE ApuntesEnVuelo IN EXCLUSIVE MODE")).ok());
        }
        QFile marca(sigue);
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        QDeadlineTimer fin(30000);
        while (!comprometido() && !fin.hasExpired())
            QThread::msleep(5);
        hijo.mata();
        return;
    }
    hijo.mata();
}

} // namespace kuz::test
