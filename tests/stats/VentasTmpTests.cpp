// The run's own work rows: trimmed texts in code-point order, ties by family and article code.
#include "stats/listado/VentasTmp.h"

#include <gtest/gtest.h>

using namespace kuz::stats;

namespace ventas_tmp_tests {

// The texts go in untrimmed, so any trimming seen in a test comes from anade; turno keeps its
// default unless the caller sets it.
FilaVentasTmp fila(const char *familia, const char *articulo, int codFamilia = 1,
    int codArticulo = 1, double unidades = 1)
{
    FilaVentasTmp f;
    f.descFamilia = QString::fromUtf8(familia);
    f.descArticulo = QString::fromUtf8(articulo);
    f.codFamilia = codFamilia;
    f.codArticulo = codArticulo;
    f.unidades = unidades;
    return f;
}

// One row as "family|article|family code.article code|units". The shift is not part of it, so rows
// that differ only there must be told apart by their units.
QStringList claves(const std::vector<FilaVentasTmp> &filas)
{
    QStringList r;
    for (const FilaVentasTmp &f : filas)
        r << QStringLiteral("%1|%2|%3.%4|%5")
                 .arg(f.descFamilia, f.descArticulo)
                 .arg(f.codFamilia)
                 .arg(f.codArticulo)
                 .arg(f.unidades);
    return r;
}

// Whatever a site's collation says, "" < "B" < "a" < "á", and a text past U+FFFF sorts after
// every other (UTF-16 alone would put it before U+E000..U+FFFF).
TEST(VentasTmp, OrdersTrimmedTextsByCodePointThenCodes)
{
    VentasTmp t;
    t.anade(fila("F", "á"));
    t.anade(fila("F", "  a "));
    // The three "B" rows go in as 2.7, 1.9, 1.3 and come out as 1.3, 1.9, 2.7: the family code
    // decides before the article code.
    t.anade(fila("F", "B", 2, 7));
    t.anade(fila("F", "B", 1, 9));
    t.anade(fila("F", "B", 1, 3));
    t.anade(fila("F", ""));
    // In UTF-16 this text starts with the surrogate 0xD83C, below 0xFB01, so comparing code units
    // would swap it with the next row.
    t.anade(fila("F", "\xF0\x9F\x8D\xB8")); // U+1F378
    t.anade(fila("F", "\xEF\xAC\x81")); // U+FB01
    t.anade(fila(" E", "z"));
    EXPECT_EQ(claves(t.ordenadas(VentasTmp::Orden::FamiliaArticulo)),
        (QStringList { "E|z|1.1|1", "F||1.1|1", "F|B|1.3|1", "F|B|1.9|1", "F|B|2.7|1", "F|a|1.1|1",
            "F|á|1.1|1", QString::fromUtf8("F|\xEF\xAC\x81|1.1|1"),
            QString::fromUtf8("F|\xF0\x9F\x8D\xB8|1.1|1") }));
    EXPECT_LT(
        VentasTmp::comparaTexto(QStringLiteral("\uFB01"), QString::fromUtf8("\xF0\x9F\x8D\xB8")),
        0);
}

TEST(VentasTmp, EachOrderKeepsItsKeys)
{
    // All codes are 1.1, so only texts, shift, units and insertion order can separate these rows.
    VentasTmp t;
    t.anade(fila("B", "x", 1, 1, 3));
    t.anade(fila("A", "y", 1, 1, 1));
    t.anade(fila("A", "x", 1, 1, 2));
    t.anade(fila("A", "x", 1, 1, -1));
    auto turno = fila("A", "x", 1, 1, 5);
    turno.turno = QStringLiteral(" 0 ");
    t.anade(turno);
    // The family text does not count here: B's "x" stays ahead of A's. The equal "x" rows keep
    // insertion order, 3, 2, -1, 5, not unit order.
    EXPECT_EQ(claves(t.ordenadas(VentasTmp::Orden::Articulo)),
        (QStringList { "B|x|1.1|3", "A|x|1.1|2", "A|x|1.1|-1", "A|x|1.1|5", "A|y|1.1|1" }));
    EXPECT_EQ(claves(t.ordenadas(VentasTmp::Orden::FamiliaArticuloUnidades)),
        (QStringList { "A|x|1.1|-1", "A|x|1.1|2", "A|x|1.1|5", "A|y|1.1|1", "B|x|1.1|3" }));
    // The shift outranks the family: the rows with an empty one come first, so even B precedes the
    // A row of shift "0".
    EXPECT_EQ(claves(t.ordenadas(VentasTmp::Orden::TurnoFamiliaArticuloUnidades)),
        (QStringList { "A|x|1.1|-1", "A|x|1.1|2", "A|y|1.1|1", "B|x|1.1|3", "A|x|1.1|5" }));
    EXPECT_EQ(t.filas().back().turno, QStringLiteral("0"));
}

} // namespace ventas_tmp_tests
