#pragma once

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kuz::test {

// A file's bytes, "<ninguno>" when there is none.
inline QByteArray leeFicheroCajon(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
}

inline bool escribeFicheroCajon(
    const QString &ruta, const QByteArray &datos, QIODevice::OpenMode modo = {})
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | modo) && f.write(datos) == datos.size();
}

// An answer file of the connector: `raiz` "VentaResponse" or "AbonoResponse", amounts in cents.
inline QByteArray respuestaCashlogy(const char *raiz, const char *mensaje, int importe, int pagado)
{
    return QStringLiteral("{\"%1\": [{\"MensajeError\": \"%2\", \"ImporteTransaccion\": %3, "
                          "\"ImportePagado\": %4}]}")
        .arg(QString::fromLatin1(raiz), QString::fromLatin1(mensaje))
        .arg(importe)
        .arg(pagado)
        .toUtf8();
}

// The Cashlogy connector program on its request folder: it waits for the request file, takes
// it in, and answers as contesta() told it in the file beside it, in two halves when asked (the
// second after a pause, or never); with no answer told it stays silent.
class CashlogyFicherosFalso : public QObject
{
public:
    CashlogyFicherosFalso(const QString &carpeta, const QString &peticion)
        : m_carpeta(carpeta)
        , m_peticion(peticion)
    {
        connect(&m_mira, &QTimer::timeout, this, [this] { mira(); });
        m_mira.start(10);
    }
    enum Partido { Entero, EnDosVeces, Cortado };
    void contesta(const QString &fichero, const QByteArray &json, Partido partido = Entero)
    {
        m_fichero = fichero;
        m_json = json;
        m_partido = partido;
    }
    QByteArray leida; // the request as the connector read it
    // With KUZ_TEST_ARTIFACTS set, the request read is kept there under this prefix.
    QString artefacto = QStringLiteral("cashlogy-");
    // Runs once the request is read, before the answer is written.
    std::function<void()> alLeer;

private:
    void mira()
    {
        const QString ruta = QDir(m_carpeta).filePath(m_peticion);
        if (!QFile::exists(ruta))
            return;
        m_mira.stop();
        leida = leeFicheroCajon(ruta);
        guardaArtefacto(artefacto + m_peticion, leida);
        if (alLeer)
            alLeer();
        if (m_fichero.isEmpty())
            return;
        const QString destino = QDir(m_carpeta).filePath(m_fichero);
        if (m_partido == Entero) {
            escribeFicheroCajon(destino, m_json);
            return;
        }
        const qsizetype mitad = m_json.indexOf(',');
        escribeFicheroCajon(destino, m_json.left(mitad));
        if (m_partido == EnDosVeces)
            QTimer::singleShot(300, this, [this, destino, mitad] {
                escribeFicheroCajon(destino, m_json.mid(mitad), QIODevice::Append);
            });
    }
    QString m_carpeta, m_peticion, m_fichero;
    QByteArray m_json;
    Partido m_partido = Entero;
    QTimer m_mira;
};

} // namespace kuz::test
