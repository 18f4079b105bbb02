#include "hotel/PensionHabitacion.h"

#include "common/Rutas.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"

#include <QMessageBox>

namespace kuz::hotel {

using platform::Modal;

namespace {

const QString kTituloPension = QStringLiteral("Error Consultando Pensiones");
const QString kCrLf = QStringLiteral("\r\n");

const QStringList kCamposPension { QStringLiteral("ESTADO"), QStringLiteral("SERVICIOS1"),
    QStringLiteral("SERVICIOS2"), QStringLiteral("SERVICIOS3"), QStringLiteral("PAX1"),
    QStringLiteral("PAX2"), QStringLiteral("PAX3"), QStringLiteral("ENTRADA"),
    QStringLiteral("SALIDA"), QStringLiteral("NOMBRE2"), QStringLiteral("NOMBRE3") };

// A service counts when it carries persons and a name (blanks are a name).
bool cuenta(const FichaHabitacion &f, const char *servicio, const char *pax)
{
    return !Texto(f, pax).isEmpty() && !Texto(f, servicio).isEmpty();
}

} // namespace

QString CarpetaDBaseHotel()
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return common::ExtraeCarpeta(rutas.frontInput.chopped(rutas.frontInput.isEmpty() ? 0 : 1));
}

QString TextoPension(const FichaHabitacion &f)
{
    QString t;
    if (cuenta(f, "SERVICIOS1", "PAX1"))
        t += QStringLiteral("Pensión Contratada: ") + Texto(f, "SERVICIOS1")
            + QStringLiteral("    Nº Personas = ") + Texto(f, "PAX1");
    if (cuenta(f, "SERVICIOS2", "PAX2"))
        t += QStringLiteral("   ") + Texto(f, "SERVICIOS2") + QStringLiteral(" = ")
            + Texto(f, "PAX2");
    // The third service follows the second's persons with no blank, as the hotel's own
    // screens print it.
    if (cuenta(f, "SERVICIOS3", "PAX3"))
        t += Texto(f, "SERVICIOS3") + QStringLiteral(" = ") + Texto(f, "PAX3");
    t += kCrLf + QStringLiteral("Entrada:") + Texto(f, "ENTRADA") + QStringLiteral("  Salida:")
        + Texto(f, "SALIDA");
    if (const QString n2 = Texto(f, "NOMBRE2"); !n2.isEmpty())
        t += kCrLf + QStringLiteral("Huesped2:") + n2;
    if (const QString n3 = Texto(f, "NOMBRE3"); !n3.isEmpty())
        t += kCrLf + QStringLiteral("Huesped3:") + n3;
    return t;
}

PensionHabitacion LeePensionHabitacion(const QString &habitacion)
{
    using Accion = PensionHabitacion::Accion;
    const QString carpeta = CarpetaDBaseHotel();
    auto f = carpeta.isEmpty()
        ? platform::Result<std::optional<FichaHabitacion>>::failure(
            QStringLiteral("sin carpeta"), kFalloRed)
        : FuenteFichero(carpeta + QStringLiteral("LobHabit.dbf"), ComparaHabitacion::ComoTecleada)
              ->primera(habitacion, kCamposPension);
    if (!f.ok()) {
        if (f.code() == kFalloCampo)
            Modal::msgBox(f.error(), kTituloPension, QMessageBox::Critical);
        else
            Modal::msgBox(QStringLiteral("Error conexión. La Unidad de red no existe."),
                kTituloPension, QMessageBox::Critical);
        return {};
    }
    if (!*f)
        return {};
    if (!Ocupada(**f))
        return { Accion::Deja, {} };
    return { Accion::Muestra, TextoPension(**f) };
}

} // namespace kuz::hotel
