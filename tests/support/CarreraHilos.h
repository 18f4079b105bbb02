#pragma once

#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kuz::test {

// Runs `cuerpo(i, propia)` for i in [0, n) on threads of Qt's own at once, as the terminals'
// workers would: each on a connection of its own to `base`, installed as its thread's, and none
// starts before every one has opened its connection. Returns when all have ended.
inline void aLaVez(
    const TestDatabase &base, int n, const std::function<void(int, platform::Db &)> &cuerpo)
{
    std::atomic<int> listos { 0 };
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int i = 0; i < n; ++i)
        hilos.emplace_back(QThread::create([&, i] {
            platform::Db propia;
            const platform::Status abierta = base.open(propia);
            ++listos;
            if (!abierta.ok()) {
                ADD_FAILURE() << abierta.error().toStdString();
                return;
            }
            while (listos < n)
                std::this_thread::yield();
            const terminal::ConexionDelHilo delHilo(propia);
            cuerpo(i, propia);
        }));
    for (const auto &t : hilos)
        t->start();
    for (const auto &t : hilos)
        t->wait();
}

} // namespace kuz::test
