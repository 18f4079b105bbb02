// The sales screen's waiter: identification by keypad, picker or card, and the change that
// enables or disables the screen.
#include "sales/fKUZ.h"

#include "common/Version.h"
#include "data/lookups/Personal.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kSinIcono = QStringLiteral("Falso");

// The two status-bar panels an identification writes: the code label's and the name label's.
constexpr int kPanelVersion = 2;
constexpr int kPanelNombre = 3;

int departamento(const fKUZ &v)
{
    return v.cCodDpto->caption().trimmed().toInt();
}

// The whole number a typed code starts with, as the code is kept: "012" gives "12".
QString numeroInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    bool ok = false;
    const qlonglong valor = t.left(n).toLongLong(&ok);
    return QString::number(ok ? valor : 0);
}

// "<name>  v.3.0.12/Ini BBDD/id:<terminal>": the splash's version text without its word.
QString lineaVersion(const QString &nombre)
{
    return nombre + QStringLiteral("  v.") + common::lineaVersionTerminal();
}

void escribePanel(fKUZ &v, int panel, const QString &nombre)
{
    v.StatusBar1->setTexto(panel, panel == kPanelVersion ? lineaVersion(nombre) : nombre);
}

QString nombreDe(fKUZ &v, const QString &codigo)
{
    auto nombre = data::NombreCamarero(codigo, departamento(v));
    if (!nombre.ok()) {
        qWarning("No se pudo leer el nombre del camarero %s: %s", qPrintable(codigo),
            qPrintable(nombre.error()));
        return {};
    }
    return *nombre;
}

// The pre-bill print follows the waiter's bar; an unreadable right leaves the button alone.
void aplicaPrefactura(fKUZ &v, int codigo)
{
    auto bloqueo = data::TieneBloqueoPrefactura(departamento(v), codigo);
    if (!bloqueo.ok()) {
        qWarning("No se pudo leer el bloqueo de prefactura del camarero %d: %s", codigo,
            qPrintable(bloqueo.error()));
        return;
    }
    v.bImprimir->setEnabled(!*bloqueo);
}

// A tariff picture from the program's folder; a missing file changes nothing.
void ponDibujo(QPushButton *boton, const char *fichero)
{
    const QString ruta = Paths::findCaseInsensitive(
        Paths::map(terminal::cRutaPrograma + QStringLiteral("imagenes")), QLatin1String(fichero));
    if (!QFileInfo::exists(ruta))
        return;
    QPixmap dibujo;
    if (dibujo.load(ruta))
        boton->setIcon(QIcon(dibujo));
}

// The morning and afternoon tariffs follow the waiter's right to switch them; the third
// tariff is left as it is.
void ponTarifasCamarero(fKUZ &v, int codigo)
{
    auto permiso = data::TienePermisoCambioTarifa(departamento(v), codigo);
    if (!permiso.ok())
        qWarning("No se pudo leer el permiso de cambio de tarifa del camarero %d: %s", codigo,
            qPrintable(permiso.error()));
    if (permiso.ok() && *permiso) {
        v.bTarifa(0)->setEnabled(true);
        v.bTarifa(1)->setEnabled(true);
        ponDibujo(v.bTarifa(0), "M.bmp");
        ponDibujo(v.bTarifa(1), "T.bmp");
        return;
    }
    v.bTarifa(0)->setEnabled(false);
    v.bTarifa(1)->setEnabled(false);
    if (v.bTarifa(0)->value())
        ponDibujo(v.bTarifa(0), "TarifaMAct.bmp");
    else if (v.bTarifa(1)->value())
        ponDibujo(v.bTarifa(1), "TarifaTAct.bmp");
}

void aplicaDerechos(fKUZ &v, int codigo)
{
    aplicaPrefactura(v, codigo);
    if (terminal::Param.lCambioTarifa != QLatin1String("0"))
        ponTarifasCamarero(v, codigo);
}

// Both waiter labels identify the same way; they differ only in the panel they write.
void identifica(fKUZ &v, int panel)
{
    if (terminal::Param.lTarjetaCamareroVornisk == QLatin1String("1")
        || terminal::Param.lTarjeta == QLatin1String("1")) {
        common::MuestraAviso(QStringLiteral("Pase la Tarjeta de Camarero"),
            QStringLiteral("Lectura de Tarjeta"), kSinIcono);
        return;
    }
    const QString tecleado = v.cPanta->text();
    const QString actual = v.cCamarero->caption();

    if (!tecleado.isEmpty() && tecleado != actual) {
        const quint64 avisos = platform::Modal::opened();
        auto valido = data::ValidaCamarero(tecleado, departamento(v));
        if (!valido.ok())
            qWarning("No se pudo validar el camarero %s: %s", qPrintable(tecleado),
                qPrintable(valido.error()));
        const QString codigo = valido.ok() ? *valido : QString();
        const QString nombre = nombreDe(v, tecleado);
        escribePanel(v, panel, nombre);
        if (codigo.isEmpty()) {
            // One notice for one code typed: the check may have told it already.
            if (platform::Modal::opened() == avisos)
                common::MuestraAviso(QStringLiteral("Camarero Inexistente"),
                    QStringLiteral("Error Búsqueda"), kSinIcono);
            v.cPanta->clear();
            return;
        }
        const QString numero = numeroInicial(codigo);
        const int n = numero.toInt();
        // The rights go with the code before the password is asked; a wrong one withdraws them.
        aplicaDerechos(v, n);
        if (data::TieneClave(n)) {
            v.cPass->setCaption(QString());
            dialogs::PreguntaNumero(&v, v.cCamarero, QStringLiteral("Contraseña"), true);
            const bool valida = data::CompruebaClave(n, v.cPass->caption());
            v.cPass->setCaption(QString());
            if (!valida) {
                common::MuestraAviso(
                    QStringLiteral("Password erróneo..."), QStringLiteral("Error"), kSinIcono);
                v.cCamarero->setCaption(QString());
            } else {
                v.cCamareroNombre->setCaption(nombre);
            }
        } else {
            v.cCamarero->setCaption(numero);
            v.cCamareroNombre->setCaption(nombre);
        }
        v.cPanta->clear();
        return;
    }
    if (!tecleado.isEmpty())
        return; // the waiter already in place

    auto *selector = Forms::get<dialogs::frmIntroCam>();
    selector->frm = &v;
    selector->oControl = v.cCamarero;
    Modal::run(*selector);
    const QString codigo = v.cCamarero->caption();
    // "0" is no waiter either: no right of anyone's is applied to it.
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return;
    escribePanel(v, panel, nombreDe(v, codigo));
    aplicaDerechos(v, numeroInicial(codigo).toInt());
}

} // namespace

void fKUZ::conectaCamarero()
{
    connect(cCamarero, &Label::clicked, this, &fKUZ::cCamarero_Click);
    connect(lCamarero, &Label::clicked, this, &fKUZ::cCamarero_Click);
    connect(cCamareroNombre, &Label::clicked, this, &fKUZ::cCamareroNombre_Click);
    connect(cCamarero, &Label::changed, this, &fKUZ::cambioCamarero);
    connect(cCamareroNombre, &Label::changed, this, &fKUZ::cambioCamarero);
}

void fKUZ::cCamarero_Click()
{
    identifica(*this, kPanelVersion);
}

void fKUZ::cCamareroNombre_Click()
{
    identifica(*this, kPanelNombre);
}

void fKUZ::cambioCamarero()
{
    // Each step stands alone: one that cannot read its data is skipped.
    const QString codigo = cCamarero->caption();
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        Desactiva();
        return;
    }
    auto valido = data::ValidaCamarero(codigo, departamento(*this));
    if (!valido.ok()) {
        qWarning("No se pudo validar el camarero %s: %s", qPrintable(codigo),
            qPrintable(valido.error()));
    } else if (valido->isEmpty()) {
        cCamarero->setCaption(QString());
        Desactiva();
        return;
    }
    aplicaPrefactura(*this, numeroInicial(codigo).toInt());
    Activa();
    LeeMesas();
}

} // namespace kuz::sales
