#pragma once

#include "ContextoGrabado.h"
#include "PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "support/ProgramasFalsos.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kuz::stats::prueba {

// A run of the menu item `item` whose workbook is a real one, saved and opened by a fake
// xdg-open.
struct CorridaLibro
{
    CorridaLibro(const QString &item, const SeleccionEstadistica &sel, platform::Db *db)
        : contexto(sel, db)
    {
        conLibroReal(contexto, libro, item);
        ejecutado = ejecutaListado(item, sel, contexto);
    }
    // The saved file holds the grid: every text as it stands, every number as a number.
    void guardadoIgual() const
    {
        ASSERT_TRUE(libro);
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        const auto guardadas = celdasGuardadas(args.front());
        ASSERT_FALSE(guardadas.empty());
        const QStringList distintas = distintasDeGuardadas(*libro, guardadas);
        EXPECT_TRUE(distintas.isEmpty()) << distintas.join(u'\n').toStdString();
    }
    test::ProgramasFalsos falsos;
    ContextoGrabado contexto;
    ListadoExcel *libro = nullptr;
    bool ejecutado = false;
};

} // namespace kuz::stats::prueba
