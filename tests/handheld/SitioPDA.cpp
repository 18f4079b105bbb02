/*
 * Sets up the site the handheld cases run on, starts the server on it, and reads back what the
 * server leaves behind: log lines, print jobs and table rows. SetUp fixes the parameters and the
 * clock before a case calls arranca(), which builds the server and keeps it in `server`; puerto()
 * is of use only after that. TearDown stops the server before the site goes away.
 */
#include "SitioPDA.h"

#include "handheld/CobroRemoto.h"
#include "handheld/ComandaRemota.h"
#include "handheld/CuentaRemota.h"
#include "handheld/LogPDA.h"
#include "platform/core/Clock.h"
#include "support/Impresion.h"
#include "support/ParametrosHandheld.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

namespace kuz::test {

QTimer *esperaTramaActiva(handheld::PdaServer &server)
{
    QTimer *out = nullptr;
    QObject *hilo = server.hilo();
    if (!hilo)
        return nullptr;
    // Timers belong to the server's thread, so they are looked at there. The blocking call keeps
    // `out` alive until the lambda ends; made from the server's own thread it would deadlock.
    QMetaObject::invokeMethod(
        hilo,
        [hilo, &out] {
            for (QTimer *t : hilo->findChildren<QTimer *>(QStringLiteral("EsperaTrama")))
                if (t->isActive())
                    out = t;
        },
        Qt::BlockingQueuedConnection);
    return out;
}

void SitioPDA::SetUp()
{
    SitioDemoImpresion::SetUp();
    parametrosServidorHandheld();
    // A set time makes the log lines predictable: they end in "21:40:05".
    platform::Clock::set(QDateTime(QDate(2024, 11, 4), QTime(21, 40, 5)));
}

void SitioPDA::TearDown()
{
    // The server goes first, because its commands use this fixture and the database that the base
    // class then takes down.
    server.reset();
    handheld::EstableceClubRemoto({});
    SitioDemoImpresion::TearDown();
}

handheld::ComandosPDA SitioPDA::comandosReales()
{
    handheld::ComandosPDA c;
    // `lNif` is read through `this` at each bill, so a case may change it after the server has
    // started.
    c.cuenta = [this](const handheld::CabeceraPDA &h) { return handheld::CuentaRemota(h, lNif); };
    c.cobro = [](const QString &, const handheld::CobroPDA &f) { return handheld::CobroRemoto(f); };
    c.comanda = [](const handheld::CabeceraPDA &h) { return handheld::ComandaRemota(h); };
    c.comandaAparte = true;
    c.cuentaAparte = true;
    c.cobroAparte = true;
    return c;
}

handheld::AjustesPDA SitioPDA::ajustes() const
{
    handheld::AjustesPDA a;
    // Port 0 lets the system pick a free one, so runs side by side do not collide.
    a.puerto = 0;
    a.permitidos = handheld::LeePermitidos(QStringLiteral("127.0.0.1, ::1"));
    return a;
}

bool SitioPDA::arranca(handheld::ComandosPDA comandos, const handheld::AjustesPDA &a)
{
    server = std::make_unique<handheld::PdaServer>(std::move(comandos));
    QString error;
    const bool ok = server->inicia(a, &error);
    // A failure is recorded here with the server's reason, and the result lets the caller stop
    // with ASSERT_TRUE.
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

QStringList SitioPDA::registro() const
{
    QFile f(handheld::RutaLogPDA());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Lines end in CRLF, so the split leaves an empty last item, which is removed. A log that
    // cannot be opened counts as no lines.
    QStringList out = handheld::decodificaCp1252(f.readAll()).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QList<QByteArray> SitioPDA::trabajos(const QString &impresora) const
{
    return trabajosEnCola(QDir(carpeta.path()).filePath(impresora));
}

QString SitioPDA::sumaTablas()
{
    QStringList out;
    // A null `lImpreso` or `Bloqueada` reads as 0, and the order by ID keeps two calls comparable.
    // The counts of `Tira` and `ColaComandas` follow the rows.
    const auto abiertas = db().query(QStringLiteral(
        "SELECT ID, Departamento, Mesa, Secuencia, Unidades, Importe, COALESCE(lImpreso, 0), "
        "COALESCE(Bloqueada, 0) FROM TiraAbierta ORDER BY ID"));
    EXPECT_TRUE(abiertas.ok()) << abiertas.error().toStdString();
    for (const QSqlRecord &r : abiertas.valueOr({})) {
        QStringList campos;
        for (int i = 0; i < r.count(); ++i)
            campos << r.value(i).toString();
        out << campos.join(u'|');
    }
    const auto cerradas = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"));
    EXPECT_TRUE(cerradas.ok());
    out << QStringLiteral("Tira:") + cerradas.valueOr({}).toString();
    const auto cola = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas"));
    out << QStringLiteral("Cola:") + cola.valueOr({}).toString();
    return out.join(u'\n');
}

} // namespace kuz::test
