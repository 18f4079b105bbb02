#pragma once

#include "documents/SeleccionAnalisis.h"
#include "stats/ContextoGrabado.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "support/ProgramasFalsos.h"

#include <gtest/gtest.h>

#include <map>

namespace kuz::documents::prueba_libros {

// A history workbook command run on a real workbook named `nombre`, saved and opened by a fake
// xdg-open; the grid, the dialogs and the saved cells to look at.
struct CorridaAnalisis
{
    using Libro = platform::Status (*)(const SeleccionAnalisis &, stats::ContextoListado &);

    CorridaAnalisis(Libro fn, const SeleccionAnalisis &sel, platform::Db &db, const QString &nombre)
        : contexto(stats::SeleccionEstadistica(), &db)
    {
        stats::prueba::conLibroReal(contexto, libro, nombre);
        const platform::Status st = fn(sel, contexto);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
    }
    // The saved file's cells, once checked to hold the grid's (at least `minimo` of them).
    std::map<QString, QString> guardadas(int minimo) const
    {
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        EXPECT_EQ(args.size(), 1);
        if (!libro || args.isEmpty())
            return {};
        const auto celdas = stats::prueba::celdasGuardadas(args.front());
        int comparadas = 0;
        const QStringList distintas
            = stats::prueba::distintasDeGuardadas(*libro, celdas, &comparadas);
        EXPECT_TRUE(distintas.isEmpty()) << distintas.join(u'\n').toStdString();
        EXPECT_GE(comparadas, minimo);
        return celdas;
    }

    test::ProgramasFalsos falsos;
    stats::prueba::ContextoGrabado contexto;
    stats::ListadoExcel *libro = nullptr;
};

} // namespace kuz::documents::prueba_libros
