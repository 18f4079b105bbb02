#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Cuts what a handheld connection sends into frames: STX, the frame's bytes, ETX. Bytes outside
// a frame are dropped, a new STX starts the frame again, and every complete frame is handed on in
// order, however the bytes were split or joined on the way. A frame that grows above the bound
// is discarded: the caller closes the connection.
namespace kuz::handheld {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

class FrameReader
{
public:
    explicit FrameReader(qsizetype maxTrama = 8192)
        : m_max(maxTrama)
    { }

    struct Lectura
    {
        std::vector<QByteArray> tramas; // complete frames, STX and ETX included
        bool excedida = false; // a frame went above the bound; what followed was not read
    };

    // Reads one arrival. After an oversized frame the reader is idle again and the rest of the
    // arrival is left unread.
    Lectura lee(const QByteArray &llegada);
    void lee(const char *datos, qsizetype n, Lectura &out);

    // A frame was started and has not ended yet.
    bool recogiendo() const { return m_recogiendo; }
    // The bytes of that frame so far (STX first), empty when idle.
    const QByteArray &pendiente() const { return m_trama; }
    void reinicia();

private:
    qsizetype m_max;
    QByteArray m_trama;
    bool m_recogiendo = false;
};

// Text of the handhelds' code page (CP1252). Never fails: the five bytes CP1252 leaves unused
// read as the C1 controls of the same value.
QString decodificaCp1252(const QByteArray &bytes);
QByteArray codificaCp1252(const QString &texto);

} // namespace kuz::handheld
