#pragma once

#include <QString>

#include <functional>

namespace kuz::terminal {

// Each layer that keeps process-wide state hands the terminal the way to put it back, so that
// resetProcessState() reaches it without the terminal including the layers above.
void registraReinicio(const QString &nombre, std::function<void()> reinicia);

// Runs every registered reset, in the order they were registered.
void ejecutaReinicios();

// Registers a reset at start-up. Declared as an inline variable beside the state it resets, in
// that state's header: every program that can touch the state includes the header and so
// registers the reset, however the linker picks the objects of the static library.
struct Reinicio
{
    Reinicio(const QString &nombre, std::function<void()> reinicia)
    {
        registraReinicio(nombre, std::move(reinicia));
    }
};

} // namespace kuz::terminal
