#pragma once

// For the benchmarks only (header-only, as they alone link the benchmark library): the spool
// folder the jobs of a run land in, and the dialogs a run meets.

#include "app/dialogs/Avisos.h"
#include "platform/forms/Modal.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kuz::test {

// A temporary folder for spool: routes. Jobs for `impresora` land in its subfolder of that name
// (the whole folder when empty); it is emptied every `lote` jobs, outside the timing.
class CarpetaSpool
{
public:
    explicit CarpetaSpool(QString impresora = {}, int lote = 200)
        : m_impresora(std::move(impresora))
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
    QTemporaryDir m_dir;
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
            texto += QStringLiteral(": ") + static_cast<app::frmAviso &>(d).cMsg->caption();
        else if (d.objectName() == u"frmMsgBox")
            texto += QStringLiteral(": ") + static_cast<app::frmMsgBox &>(d).cMsg->caption();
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

} // namespace kuz::test
