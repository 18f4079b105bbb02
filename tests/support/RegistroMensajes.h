#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kuz::test {

// Every log line (qDebug to qCritical) while it lives, in place of the terminal's handler; the
// earlier handler comes back even when an assertion leaves the test early. One at a time.
class RegistroMensajes
{
public:
    RegistroMensajes()
    {
        s_lineas = &lineas;
        m_previo = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { *s_lineas << m; });
    }
    ~RegistroMensajes()
    {
        qInstallMessageHandler(m_previo);
        s_lineas = nullptr;
    }
    RegistroMensajes(const RegistroMensajes &) = delete;
    RegistroMensajes &operator=(const RegistroMensajes &) = delete;

    QString texto() const { return lineas.join(u'\n'); }

    QStringList lineas;

private:
    static inline QStringList *s_lineas = nullptr;
    QtMessageHandler m_previo;
};

} // namespace kuz::test
