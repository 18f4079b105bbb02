#include "terminal/Reinicios.h"

#include <utility>
#include <vector>

namespace kuz::terminal {

namespace {

struct Entrada
{
    QString nombre;
    std::function<void()> reinicia;
};

// Built on first use: the registrations run during static initialisation, in any order.
std::vector<Entrada> &registro()
{
    static std::vector<Entrada> r;
    return r;
}

} // namespace

void registraReinicio(const QString &nombre, std::function<void()> reinicia)
{
    for (Entrada &e : registro())
        if (e.nombre == nombre) {
            e.reinicia = std::move(reinicia);
            return;
        }
    registro().push_back({ nombre, std::move(reinicia) });
}

void ejecutaReinicios()
{
    for (const Entrada &e : registro())
        if (e.reinicia)
            e.reinicia();
}

} // namespace kuz::terminal
