#pragma once

#include <QString>

#include <vector>

namespace kuz::terminal {

enum class ParamKind { Text, Byte, Int16, Int32, Real, Flag };

// What the loader does with a key's stored text (see CargaParametros).
enum class ParamRule {
    None_, // the converted value stands
    EmptyDefault, // an empty text gives the default (not the "0" of a new row)
    EmptyOrZeroDefault, // an empty text or "0" gives the default
    NoRule, // text: the stored value stands, empty stays empty
    Secret, // as NoRule, stored sealed with the installation key
    ConvertUnlessEmpty, // an empty text gives 0, else the conversion
    RealZeroDefault, // a real equal to 0 gives the default
    PreFactura, // the raw text goes to PreFacturaTexto; "" gives "0", else 16-bit text
    ZeroBeforeRead, // set to 0 before the read
    TariffTimer, // true exactly when it converts to true; the sales tariff timer follows
    ZeroDefaultPmsChain, // "0" gives the default chain address of the hotel cloud service
    ZeroDefaultPmsBlanco // "0" gives the default address of the second cloud hotel service
};

#define KUZ_PARAM_TYPE_Text QString
#define KUZ_PARAM_TYPE_Byte int
#define KUZ_PARAM_TYPE_Int16 int
#define KUZ_PARAM_TYPE_Int32 int
#define KUZ_PARAM_TYPE_Real double
#define KUZ_PARAM_TYPE_Flag bool

// The process-wide value of every terminal parameter, named after its key.
struct TerminalParams
{
#define KUZ_PARAM(key, kind, rule, dflt) KUZ_PARAM_TYPE_##kind key {};
#define KUZ_DERIVED_ESCANDALLO
#include "terminal/TerminalParamKeys.inc"
#undef KUZ_PARAM
#undef KUZ_DERIVED_ESCANDALLO

    // Derived during the load, without rows of their own.
    QString PreFacturaTexto;
    bool lCogePreciosEscandallo = false;
    // Read by the start-up only (not by the loader).
    int lIdiomaActual = 0;
};

struct ParamDef
{
    const char *key;
    ParamKind kind;
    ParamRule rule;
    const char *defaultText;
    void *(*member)(TerminalParams &);
};

// The catalogue in load order; an entry with key "lCogePreciosEscandallo" marks where the
// derived value is set.
const std::vector<ParamDef> &terminalParamCatalogue();
// The keys whose values are peer secrets, stored sealed.
bool isSecretParam(const QString &key);

extern TerminalParams Param;

// The page-printer switch a print reads: while a LaserDelHilo lives on the calling thread (a
// handheld's bill on a worker), that thread's own, else Param.lLaser.
const QString &lLaserActual();
// Sets it where lLaserActual reads it.
void fijaLaser(const QString &valor);
class LaserDelHilo
{
public:
    LaserDelHilo();
    ~LaserDelHilo();
    LaserDelHilo(const LaserDelHilo &) = delete;
    LaserDelHilo &operator=(const LaserDelHilo &) = delete;

private:
    // Empty until the bill sets it from its department: the screen's value is not read here.
    QString m_valor;
    QString *m_anterior;
};

} // namespace kuz::terminal
