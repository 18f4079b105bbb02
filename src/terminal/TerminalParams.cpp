#include "terminal/TerminalParams.h"

namespace kuz::terminal {

TerminalParams Param;

const std::vector<ParamDef> &terminalParamCatalogue()
{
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
