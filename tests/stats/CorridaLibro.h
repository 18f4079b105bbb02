#pragma once

#include "ContextoGrabado.h"
#include "PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "support/ProgramasFalsos.h"

#include <gtest/gtest.h>

namespace kuz::stats::prueba {

// A run of a listing whose workbook is a real one, saved and opened by a fake xdg-open.
struct CorridaLibro
{
    CorridaLibro(const QString &item, const SeleccionEstadistica &sel, platform::Db *db)
        : contexto(sel, db)
    {
        contexto.creaLibro = [this, item](const QString &titulo) {
            contexto.titulosLibro << titulo;
            auto l = std::make_unique<ListadoExcel>(item);
            libro = l.get();
            return l;
        };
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
