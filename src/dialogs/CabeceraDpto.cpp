#include "dialogs/CabeceraDpto.h"

#include "common/EstadoVentas.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Form.h"
#include "terminal/Globals.h"

#include <QDebug>

namespace kuz::dialogs {

using namespace platform;

namespace {

void escribe(platform::Form *formulario, const char *nombre, const QString &valor)
{
    if (auto *c = formulario->findChild<QWidget *>(QString::fromLatin1(nombre))) {
        platform::setControlValue(c, valor);
        c->repaint();
    }
}

void repinta(platform::Form *formulario, const char *nombre)
{
    if (auto *c = formulario->findChild<QWidget *>(QString::fromLatin1(nombre)))
        c->repaint();
}

void avisaFallo(const QString &error)
{
    qWarning().noquote() << "CargaDptoFormulario:" << error;
    common::MuestraFallo(
        QStringLiteral("No se pudieron leer los departamentos."), error, QStringLiteral("Error"));
}

} // namespace

bool CargaDptoFormulario(platform::Form *formulario)
{
    if (!formulario)
        return true;
    platform::Db &db = terminal::ConexionBD();
    auto hay = db.scalar(QStringLiteral("SELECT 1 FROM Departamentos LIMIT 1"));
    if (!hay.ok()) {
        avisaFallo(hay.error());
        return true;
    }
    if (hay->isNull()) {
        common::MuestraAviso(QStringLiteral("Debe crear antes los departamentos..."),
            QStringLiteral("Añada Departamentos"), QStringLiteral("Falso"));
        return true;
    }

    const QString codigo = common::DptoVentas();
    bool numero = false;
    const int dpto = codigo.trimmed().toInt(&numero);
    std::optional<QSqlRecord> fila;
    if (numero) {
        auto r = db.first(QStringLiteral("SELECT Descripcion, Moneda, AllInc FROM Departamentos "
                                         "WHERE IdDepartamento = ?"),
            { dpto });
        if (r.ok())
            fila = r.value();
        else
            avisaFallo(r.error());
    }

    if (formulario->objectName() != QLatin1String("frmProd")) {
        escribe(formulario, "cCodDpto", codigo);
        if (fila) {
            escribe(formulario, "cDpto", fila->value(QStringLiteral("Descripcion")).toString());
            const QVariant moneda = fila->value(QStringLiteral("Moneda"));
            if (!moneda.isNull())
                terminal::cMonedaDpto = moneda.toString().trimmed();
            terminal::lAllIncDpto = fila->value(QStringLiteral("AllInc")).toInt() != 0;
        }
        repinta(formulario, "cDpto");
    } else {
        escribe(formulario, "cCodDptoIni", codigo);
        if (fila)
            escribe(formulario, "cDptoIni", fila->value(QStringLiteral("Descripcion")).toString());
        repinta(formulario, "cDptoIni");
    }
    return true;
}

} // namespace kuz::dialogs
