#pragma once

#include "ContextoGrabado.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kuz::stats::prueba {

// A database test of a text listing: the printer "Listados" spools into a folder of its own.
class ListadoEnColaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    // The lines `listado` shows on screen for `sel`, with no dialog on the way.
    QList<QByteArray> pantalla(FuncionListado listado, const SeleccionEstadistica &sel)
    {
        ContextoGrabado c(sel, &db());
        const platform::Status st = listado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    QTemporaryDir carpeta;
};

} // namespace kuz::stats::prueba
