#include "printing/PerfilImpresora.h"

#include "common/Avisos.h"
#include "common/Secuencias.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/printing/RawPrinter.h"
#include "printing/Codificacion.h"
#include "printing/EnvioImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QScopeGuard>
#include <QSqlRecord>

#include <mutex>
#include <optional>

namespace kuz::printing {

using platform::Result;

namespace {

// The columns in the order the profile takes them; the default-printer rows read the same.
constexpr const char *kColumnas
    = "Impresora, Copias, Inicializar, Lineas, Tamaño, Apertura, Corte, Cabecera1, Cabecera2, "
      "Cabecera3, Cabecera4, Cabecera5, Peticion_Slip, Negrilla_ON, Negrilla_OFF, Doble_Ancho_ON, "
      "Doble_Ancho_OFF, Doble_Alto_ON, Doble_Alto_OFF, TextoGracias, Logo, LogoPieTicket";
enum Columna {
    cImpresora,
    cCopias,
    cInicializar,
    cLineas,
    cTamano,
    cApertura,
    cCorte,
    cCabecera1,
    cCabecera2,
    cCabecera3,
    cCabecera4,
    cCabecera5,
    cPeticionSlip,
    cNegrillaON,
    cNegrillaOFF,
    cDobleAnchoON,
    cDobleAnchoOFF,
    cDobleAltoON,
    cDobleAltoOFF,
    cTextoGracias,
    cLogo,
    cLogoPie,
};

class Carga
{
public:
    Carga(const QSqlRecord &fila)
        : m_fila(fila)
    { }

    bool nulo(Columna c) const { return m_fila.isNull(int(c)); }
    QString texto(Columna c) const { return nulo(c) ? QString() : m_fila.value(int(c)).toString(); }
    qint16 numero(Columna c, qint16 siNulo) const
    {
        return nulo(c) ? siNulo : qint16(m_fila.value(int(c)).toInt());
    }

    // Evaluates a sequence column into `destino`; a Null column counts as empty.
    bool evalua(Columna c, QString &destino)
    {
        const QString expresion = texto(c);
        const auto evaluado = common::EvaluaSecuencia(expresion, common::Lectura::Estricta);
        if (!evaluado.ok()) {
            m_error = QStringLiteral("La secuencia «%1» de la impresora «%2» no es válida")
                          .arg(expresion, texto(cImpresora));
            return false;
        }
        destino = *evaluado;
        return true;
    }
    const QString &error() const { return m_error; }

private:
    const QSqlRecord &m_fila;
    QString m_error;
};

// Sets the profile from the row, in the column order of the table; stops at the first
// sequence that does not evaluate, leaving what was set before it.
Result<bool> aplica(const QSqlRecord &fila, int predeterminada, int idDpto, PerfilImpresora &p)
{
    Carga c(fila);
    const auto falla = [&] { return Result<bool>::failure(c.error()); };

    p.nImpCopias = c.numero(cCopias, 1);
    if (!c.evalua(cInicializar, p.cImpInicializar))
        return falla();
    p.nImpLineas = c.numero(cLineas, 0);
    p.cImpTamano = c.texto(cTamano);
    if (!c.evalua(cApertura, p.cImpApertura) || !c.evalua(cCorte, p.cImpCorte)
        || !c.evalua(cCabecera1, p.cImpCabecera1))
        return falla();
    if (predeterminada == 0) {
        if (!c.evalua(cCabecera2, p.cImpCabecera2))
            return falla();
    } else {
        QString cabecera;
        if (!c.evalua(cCabecera2, cabecera))
            return falla();
        const auto dpto = data::DescripcionDepartamento(idDpto);
        if (!dpto.ok())
            return Result<bool>::failureOf(dpto);
        p.cImpCabecera2 = predeterminada == 900 ? cabecera + u'-' + *dpto + u'-' : cabecera + *dpto;
    }
    if (!c.evalua(cCabecera3, p.cImpCabecera3) || !c.evalua(cCabecera4, p.cImpCabecera4)
        || !c.evalua(cCabecera5, p.cImpCabecera5) || !c.evalua(cPeticionSlip, p.cImpPeticionSlip)
        || !c.evalua(cNegrillaON, p.cImpNegrillaON) || !c.evalua(cNegrillaOFF, p.cImpNegrillaOFF)
        || !c.evalua(cDobleAnchoON, p.cImpDobleAnchoON)
        || !c.evalua(cDobleAnchoOFF, p.cImpDobleAnchoOFF)
        || !c.evalua(cDobleAltoON, p.cImpDobleAltoON)
        || !c.evalua(cDobleAltoOFF, p.cImpDobleAltoOFF))
        return falla();
    p.cImpTextoGracias = c.texto(cTextoGracias);
    // A profile without logo keeps the logo of the one loaded before.
    if (!c.nulo(cLogo))
        p.cImpLogo = c.texto(cLogo);
    if (predeterminada == 0 && !c.nulo(cLogoPie))
        p.cImpLogoPieTicket = c.texto(cLogoPie);
    return true;
}

// The profile the last load left, whichever thread made it, and its printer string: the one the
// terminal had before its bills printed on more than one thread. `vez` counts the loads.
struct UltimaCarga
{
    std::mutex m;
    PerfilImpresora perfil;
    QString impresora;
    quint64 vez = 0;
};

UltimaCarga &ultima()
{
    static UltimaCarga u;
    return u;
}

// The load this thread's profile comes from: while no other thread has loaded since, the profile
// is this thread's own, as its prints left it.
thread_local quint64 t_vez = 0;

// The load a load on this thread starts from when another thread has loaded since this one's
// last: that load's profile, its printer string and its count. None while the thread's profile
// is its own.
struct CargaAjena
{
    PerfilImpresora perfil;
    QString impresora;
    quint64 vez = 0;
};
std::optional<CargaAjena> cargaAjena()
{
    UltimaCarga &u = ultima();
    const std::lock_guard l(u.m);
    if (t_vez == u.vez)
        return std::nullopt;
    return CargaAjena { u.perfil, u.impresora, u.vez };
}

// The profile's row of `impresora` in department `idCodigoImpresora`, or the default-printer
// row (`predeterminada` 900 or 901) with lImpresoraPred "1".
Result<std::optional<QSqlRecord>> filaPerfil(
    int idCodigoImpresora, const QString &impresora, int &predeterminada)
{
    const QString columnas = QString::fromUtf8(kColumnas);
    predeterminada = 0;
    if (terminal::Param.lImpresoraPred != QLatin1String("1"))
        return data::lectura::fila(QStringLiteral("SELECT %1 FROM Impresoras WHERE "
                                                  "IdCodigoImpresora = ? AND Impresora = ?")
                                       .arg(columnas),
            { idCodigoImpresora, impresora });
    predeterminada = terminal::Param.lTipoFormato == QLatin1String("1") ? 901 : 900;
    // Any printer string of the row: the default printer is the one printed on.
    return data::lectura::fila(QStringLiteral("SELECT %1 FROM Impresoras WHERE "
                                              "IdCodigoImpresora = ? ORDER BY Impresora LIMIT 1")
                                   .arg(columnas),
        { predeterminada });
}

} // namespace

Result<bool> CargaImpresora(int idCodigoImpresora, const QString &impresora)
{
    if (auto ajena = cargaAjena()) {
        Perfil = std::move(ajena->perfil);
        cImpresoraCargada = std::move(ajena->impresora);
        t_vez = ajena->vez;
    }
    UltimaCarga &u = ultima();
    // What the load leaves, loaded in whole or in part, is what the next one starts from.
    const auto deja = qScopeGuard([&] {
        const std::lock_guard l(u.m);
        u.perfil = Perfil;
        u.impresora = cImpresoraCargada;
        t_vez = ++u.vez;
    });
    int predeterminada = 0;
    const auto fila = filaPerfil(idCodigoImpresora, impresora, predeterminada);
    if (!fila.ok())
        return Result<bool>::failureOf(fila);
    if (!fila->has_value()) {
        common::MuestraAviso(QStringLiteral("La Impresora ") + impresora
                + QStringLiteral(" del Departamento ") + QString::number(idCodigoImpresora)
                + QStringLiteral(" no está definida..."),
            QStringLiteral("Error"), QString());
        return false;
    }
    cImpresoraCargada = predeterminada == 0 ? impresora : QString();
    return aplica(**fila, predeterminada, idCodigoImpresora, Perfil);
}

Result<std::optional<PerfilImpresora>> LeePerfilImpresora(
    int idCodigoImpresora, const QString &impresora)
{
    using R = Result<std::optional<PerfilImpresora>>;
    int predeterminada = 0;
    const auto fila = filaPerfil(idCodigoImpresora, impresora, predeterminada);
    if (!fila.ok())
        return R::failureOf(fila);
    if (!fila->has_value())
        return std::optional<PerfilImpresora>();
    // From what a load here would start from.
    auto ajena = cargaAjena();
    PerfilImpresora p = ajena ? std::move(ajena->perfil) : Perfil;
    const auto aplicado = aplica(**fila, predeterminada, idCodigoImpresora, p);
    if (!aplicado.ok())
        return R::failureOf(aplicado);
    return std::optional<PerfilImpresora>(p);
}

QString CodigoPaginaCargada()
{
    if (cImpresoraCargada.isEmpty())
        return QStringLiteral("CP850");
    return platform::RawPrinter::shared().codepage(DispositivoImpresora(cImpresoraCargada));
}

QByteArray ConvierteOem(QString &texto)
{
    return ConvierteOem(texto, CodigoPaginaCargada());
}

void ReiniciaPerfilImpresora()
{
    Perfil = PerfilImpresora();
    cImpresoraCargada.clear();
    UltimaCarga &u = ultima();
    const std::lock_guard l(u.m);
    u.perfil = PerfilImpresora();
    u.impresora.clear();
    t_vez = ++u.vez;
}

} // namespace kuz::printing
