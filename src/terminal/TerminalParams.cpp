/*
 * Holds the process-wide parameters and expands TerminalParamKeys.inc into their catalogue, the
 * same list that declares the members of TerminalParams. A per-thread pointer lets a LaserDelHilo
 * stand in for Param.lLaser.
 */
#include "terminal/TerminalParams.h"

#include <utility>

namespace kuz::terminal {

TerminalParams Param;

namespace {

thread_local QString *t_laser = nullptr;

} // namespace

const QString &lLaserActual()
{
    return t_laser ? *t_laser : Param.lLaser;
}

void fijaLaser(const QString &valor)
{
    (t_laser ? *t_laser : Param.lLaser) = valor;
}

// Keeps the pointer it replaces, so nested objects on one thread must end in reverse order for the
// destructor to restore the right one.
LaserDelHilo::LaserDelHilo()
    : m_anterior(std::exchange(t_laser, &m_valor))
{ }

LaserDelHilo::~LaserDelHilo()
{
    t_laser = m_anterior;
}

const std::vector<ParamDef> &terminalParamCatalogue()
{
    // Each entry's accessor gives an untyped pointer to its member; cast it by kind: QString for
    // Text, int for Byte, Int16 and Int32, double for Real, bool for Flag.
    static const std::vector<ParamDef> catalogue = {
#define KUZ_PARAM(key, kind, rule, dflt)                                                           \
    { #key, ParamKind::kind, ParamRule::rule, dflt,                                                \
        [](TerminalParams &p) -> void * { return &p.key; } },
#define KUZ_DERIVED_ESCANDALLO                                                                     \
    { "lCogePreciosEscandallo", ParamKind::Flag, ParamRule::None_, "",                             \
        [](TerminalParams &p) -> void * { return &p.lCogePreciosEscandallo; } },
#include "terminal/TerminalParamKeys.inc"
#undef KUZ_PARAM
#undef KUZ_DERIVED_ESCANDALLO
    };
    return catalogue;
}

bool isSecretParam(const QString &key)
{
    for (const ParamDef &d : terminalParamCatalogue()) {
        if (d.rule == ParamRule::Secret
            && key.trimmed().compare(QString::fromUtf8(d.key), Qt::CaseInsensitive) == 0)
            return true;
    }
    // The database password never belongs in the table, but is sealed if it ever gets there.
    return key.trimmed().compare(QLatin1String("UserPassword"), Qt::CaseInsensitive) == 0;
}

} // namespace kuz::terminal
