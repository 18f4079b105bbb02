#pragma once

// For the benchmarks only (header-only, as they alone link the benchmark library): the spool
// folder the jobs of a run land in, the dialogs a run meets, and the terminal of a printing run.

#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kuz::test {

// The folder for spool: routes (a CarpetaBench named `nombre`, kept under KUZ_BENCH_DIR). Jobs for
// `impresora` land in its subfolder of that name (the whole folder when empty); it is emptied every
// `lote` jobs, outside the timing.
class CarpetaSpool
{
public:
    explicit CarpetaSpool(
        QString impresora = {}, int lote = 200, const QString &nombre = QStringLiteral("spool"))
        : m_dir(nombre)
        , m_impresora(std::move(impresora))
        , m_lote(lote)
    { }

    bool valida() const { return m_dir.isValid(); }
    QString raiz() const { return m_dir.path(); }
    QString cola() const
    {
        return m_impresora.isEmpty() ? m_dir.path() : m_dir.filePath(m_impresora);
    }
    // Writes `bytes` as the file `nombre` in the folder (a footer file, say): its path, or ""
    // when it could not be written.
    QString escribe(const QString &nombre, const QByteArray &bytes) const
    {
        QFile f(m_dir.filePath(nombre));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return f.fileName();
    }
    // One more job; every `lote` jobs the queue's folder is emptied.
    void cuenta(benchmark::State &state)
    {
        if (++m_enLote < m_lote)
            return;
        state.PauseTiming();
        vacia();
        state.ResumeTiming();
    }
    void vacia()
    {
        const QDir d(cola());
        for (const QString &f : d.entryList(QDir::Files))
            QFile::remove(d.filePath(f));
        m_enLote = 0;
    }

private:
    CarpetaBench m_dir;
    QString m_impresora;
    int m_lote;
    int m_enLote = 0;
};

// The dialogs a run met, as "title: message"; its caller fails the run on any.
inline QStringList &avisosBench()
{
    static QStringList lista;
    return lista;
}

// From now on every dialog is recorded in avisosBench() and closed; the list starts empty.
inline void capturaAvisos()
{
    avisosBench().clear();
    platform::Modal::setTestMode(true);
    platform::Modal::script([](QDialog &d) {
        QString texto = d.windowTitle();
        if (d.objectName() == u"frmAviso")
            texto += QStringLiteral(": ") + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
        else if (d.objectName() == u"frmMsgBox")
            texto += QStringLiteral(": ") + static_cast<dialogs::frmMsgBox &>(d).cMsg->caption();
        avisosBench() << texto;
        d.reject();
    });
}

// Dialogs behave as they do outside a benchmark again.
inline void sueltaAvisos()
{
    platform::Modal::script({});
    platform::Modal::setTestMode(false);
}

// Terminal 1 on the site `sitio` (built by `llena` once) at `ahora`, with its switches as a site
// without rows of its own leaves them, every printer spooling into `carpeta` and a footer file
// there for the payment methods that print it; dialogs are caught. False, with the run
// skipped, when any of it could not be set.
inline bool abreTerminalImpresion(benchmark::State &state, platform::Engine engine,
    const QString &sitio, const std::function<bool(platform::Db &)> &llena, CarpetaSpool &carpeta,
    const QDateTime &ahora)
{
    if (!abreSitio(state, engine, sitio, llena))
        return false;
    if (!carpeta.valida()) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    platform::Clock::set(ahora);
    terminal::Param.lRutaFicheroPie
        = carpeta.escribe(QStringLiteral("pie.txt"), "Gracias por su visita\r\nIVA incluido\r\n");
    if (terminal::Param.lRutaFicheroPie.isEmpty()) {
        state.SkipWithError("the footer file could not be written");
        return false;
    }
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.raiz() } });
    capturaAvisos();
    return true;
}

// Back to the state before abreTerminalImpresion.
inline void cierraTerminalImpresion()
{
    sueltaAvisos();
    platform::RawPrinter::shared().configure({});
    platform::Clock::reset();
    terminal::ConexionBD().close();
}

} // namespace kuz::test
