#pragma once

#include "charging/DesgloseDocumento.h"
#include "charging/EmitidosFixture.h"
#include "charging/anulacion/AnulaDocumento.h"

#include <QSqlRecord>
#include <QStringList>

#include <initializer_list>

namespace kuz::test {

// Ticket FS1 3 of department 2 (VAT added at 10 %) to cancel: one line of 10,00 paid in one
// slot, the other slots holding 0 as a charge writes them.
class AnulacionTest : public EmitidosTest
{
public:
    using EmitidosTest::sql;

    void documento(const char *fp = "1", const char *hab0 = "")
    {
        Emitido e { 3, 0, "", "9", "10,00" };
        e.fp = fp;
        emitido(2, e);
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0, Hab0 = '%1'")
                .arg(QLatin1String(hab0)));
    }

    // The cancellation as the window asks it, its panel loaded as the window loads it.
    charging::PeticionAnulacion peticion(const QString &motivo)
    {
        charging::PeticionAnulacion p;
        p.clave = clave;
        p.motivo = motivo;
        p.camarero = 40;
        p.dptoTerminal = 2;
        auto doc = charging::CargaDocumento(db(), clave, eur("11,00"), p.panel);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        return p;
    }

    data::ClaveDocumento clave { 2, QStringLiteral("FS1"), 3, 0 };
};

} // namespace kuz::test
