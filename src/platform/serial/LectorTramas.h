#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kuz::platform {

// A serial reader of whole frames: at the first byte received it waits `esperaMs` for the rest
// (a single-shot timer, the window keeps answering meanwhile) and then hands everything
// received as one frame. The port stays open until close() or the reader's end.
class LectorTramas : public QObject
{
    Q_OBJECT
public:
    explicit LectorTramas(QObject *parent = nullptr);
    ~LectorTramas() override;

    // Opens port `puerto` of the terminal's [PuertosSerie] (`iniPath`) with `ajustes`
    // ("9600,n,8,1"); a failure says why.
    Status open(const QString &iniPath, int puerto, const QString &ajustes);
    // Opens a device path directly.
    Status openDevice(const QString &device, const QString &ajustes);
    void close();
    bool isOpen() const;

    int esperaMs = 1000;
    std::function<void(const QByteArray &)> alRecibir;
    // A line error the port reported, in Spanish.
    std::function<void(const QString &)> alError;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace kuz::platform
