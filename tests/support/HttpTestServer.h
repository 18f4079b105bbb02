#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kuz::test {

// A small HTTP/1.1 server on 127.0.0.1 that answers as the test scripts it. It runs on a
// thread of its own, so the program's synchronous client can call it from the test thread. It
// keeps each connection open after an answer (keep-alive) and serves one request at a time.
class HttpTestServer
{
public:
    struct Reply
    {
        enum class Mode {
            Answer, // the status and body below
            Close, // reads the request and closes without a word
            Silent, // reads the request and never answers (the client must give up)
        };
        Mode mode = Mode::Answer;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool announceLength = true; // false: no Content-Length, the body ends with the connection
        QByteArray statusText; // the reason phrase; empty: the usual one for the status
        int delayMs = 0; // waits this long (seeing a stop) before answering
        bool keepAlive = true; // false: "Connection: close", the connection closed after it
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The value of a header, its name compared without regard to letter case.
        QByteArray header(const QByteArray &name) const;
    };

    static Reply answer(int status, const QByteArray &body = {},
        const QByteArray &contentType = "application/json");
    static Reply closeWithoutAnswer();
    static Reply silent();

    HttpTestServer();
    // Over TLS with a throwaway self-signed certificate for 127.0.0.1; caFile() names it, for
    // a client that verifies the server.
    struct Tls
    {
    };
    explicit HttpTestServer(Tls);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    quint16 port() const { return m_port; }
    QString url() const; // "http://127.0.0.1:<port>", "https://..." over TLS
    QString caFile() const { return m_caFile; }

    // The answer to every request from now on.
    void reply(const Reply &r);
    // Answers for the next requests in turn; afterwards the reply() answer again.
    void enqueue(const Reply &r);
    // A peer that answers by what it was asked: called on the server's thread for every
    // request that no queued answer takes.
    void handler(std::function<Reply(const Request &)> h);
    QList<Request> requests() const;
    // The connections accepted so far.
    int connections() const { return m_connections; }
    // Closes the connections kept open between requests, as a server's idle time-out does;
    // returns once they are closed.
    void closeIdleConnections();

    // A loopback port with nobody listening (for "connection refused").
    static quint16 closedPort();

private:
    void serve();
    // One request on the connection; false when the connection is to be closed.
    bool handle(int fd, void *ssl);
    Reply nextReply(const Request &request);

    void start();
    int m_listen = -1;
    void *m_tls = nullptr; // SSL_CTX
    QString m_caFile;
    QString m_tlsDir;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_closeIdle { false };
    std::atomic<int> m_connections { 0 };
    mutable std::mutex m_mutex;
    Reply m_default;
    std::deque<Reply> m_queue;
    std::function<Reply(const Request &)> m_handler;
    QList<Request> m_requests;
    std::thread m_thread;
};

} // namespace kuz::test
