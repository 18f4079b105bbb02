/*
 * Ends the process through `_exit` after flushing the C streams; an installed hook gets the code
 * instead, and control then returns to the caller.
 */
#include "common/Proceso.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace kuz::common {

namespace {

std::function<void(int)> g_exitHook;

} // namespace

void terminaProceso(int codigo)
{
    if (g_exitHook) {
        g_exitHook(codigo);
        return;
    }
    QCoreApplication::exit(codigo);
    std::fflush(nullptr);
    ::_exit(codigo);
}

void setExitHook(std::function<void(int)> hook)
{
    g_exitHook = std::move(hook);
}

} // namespace kuz::common
