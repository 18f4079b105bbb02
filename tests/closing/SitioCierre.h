#pragma once

// The demo site as a closing sees it: a fixed closing time, the report's size, no delivery
// notes, the default printer profile, and every notice and question taken down.
#include "closing/CierreXZ.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/core/Importe.h"
#include "printing/PerfilImpresora.h"
#include "support/Importes.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

namespace kuz::test {

// A receipt job's lines as the CP850 printer reads them, a NUL shown as "<0>", an ESC as "<ESC>"
// and a byte 1 (a size code) as "<1>".
inline QStringList lineasJob(const QByteArray &job)
{
    QStringList l = platform::Codepage::decode(job, "CP850").split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QString &s : l) {
        s.replace(QChar(0), QStringLiteral("<0>"));
        s.replace(QChar(0x1B), QStringLiteral("<ESC>"));
        s.replace(QChar(0x01), QStringLiteral("<1>"));
    }
    return l;
}

class SitioCierre : public SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 15, 30)));
        terminal::Param.lTamañoLetraCierre = 1;
        terminal::Param.PreFactura = QStringLiteral("0");
        terminal::Param.PreFacturaTexto = QStringLiteral("0");
        printing::ReiniciaPerfilImpresora();
        entorno.avisos.aviso = [this](const QString &m, const QString &t) {
            vistos << t + QStringLiteral(": ") + m;
        };
        entorno.avisos.pregunta = [this](const QString &m, const QString &t) {
            vistos << t + QStringLiteral("? ") + m;
            return respuesta;
        };
        entorno.avisos.muestra = [this](const QString &ruta) { mostrados << ruta; };
        entorno.totalesDia = [this] {
            vistos << QStringLiteral("Totales del Día");
            return totalesAbandonados;
        };
    }

    // A closing of department 1 by waiter 1 from terminal "1" to the receipt printer.
    closing::PeticionCierre peticion(bool z, bool todos = false)
    {
        closing::PeticionCierre p;
        p.z = z;
        p.todos = todos;
        p.departamento = 1;
        p.dptoCierre = 1;
        p.camarero = 1;
        p.idKuz = QStringLiteral("1");
        p.destino = QStringLiteral("Impresora Tickets");
        return p;
    }
    int cuenta(const QString &consulta)
    {
        auto r = db().scalar(consulta);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }

    closing::EntornoCierre entorno;
    QStringList vistos;
    QStringList mostrados;
    bool respuesta = true;
    bool totalesAbandonados = false; // the answer of the day totals
};

} // namespace kuz::test
