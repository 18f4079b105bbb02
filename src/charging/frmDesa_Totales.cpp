// The board-service window's shift totals: the day's contracted services and what the shift
// served against them.
#include "charging/frmDesa.h"

#include "charging/TotalesPensiones.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

namespace kuz::charging {

void frmDesa::GrabaTotalesPensiones(const QString &)
{
    // Always today's planning, whatever date the caller had in mind.
    const ContratadosDia c = ContratadosHoy();
    m_contratadosDesayunos = c.desayunos;
    m_contratadosAlmuerzos = c.almuerzos;
    m_contratadosCenas = c.cenas;
}

void frmDesa::actualizaTotalesTurno()
{
    const auto t = ActualizaTotalesTurno(terminal::ConexionBD(), platform::Clock::today(),
        cCodDpto->caption(), txtTurno->caption(), txtTotalServicios->caption().trimmed().toInt());
    // As the rest of the window's reads, a failed one leaves the labels and goes to the log.
    if (!t.ok()) {
        qWarning("Totales del turno: %s", qUtf8Printable(t.error()));
        return;
    }
    for (int i = 1; i <= 3; ++i)
        TotalContratado(i)->setCaption(QString::number(t.value().porConcepto[size_t(i - 1)]));
    txtTotalServidos->setCaption(QString::number(t.value().servidos));
    txtTotalPendientes->setCaption(QString::number(t.value().pendientes));
    txtNoContratados->setCaption(QString::number(t.value().noContratados));
}

} // namespace kuz::charging
