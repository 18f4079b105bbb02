#pragma once

#include <QString>

#include <map>
#include <optional>

namespace kuz::common {

// Functions installed by name by the area that owns them, so that a lower layer can call one it
// cannot include (dialogs of other areas, the option page editors, the menu's area windows).
template <typename F> class RegistroPorNombre
{
public:
    // Installs `funcion` under `nombre`; an empty one takes it away.
    void pon(const QString &nombre, F funcion)
    {
        if (funcion)
            m_funciones[nombre] = std::move(funcion);
        else
            m_funciones.erase(nombre);
    }

    bool tiene(const QString &nombre) const { return m_funciones.count(nombre) > 0; }

    // A copy: the function may install or take away others while it runs.
    std::optional<F> busca(const QString &nombre) const
    {
        const auto it = m_funciones.find(nombre);
        if (it == m_funciones.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<QString, F> m_funciones;
};

} // namespace kuz::common
