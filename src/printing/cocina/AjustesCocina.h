#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <array>

// What a department keeps for its kitchen, read from Departamentos at every call: a setting
// saved on any terminal counts from the next read, also between two attempts of one ticket.
// Kitchen printers are numbered from 1; number 0 is the general count of the all-items printers.
namespace kuz::printing {

using platform::Result;

// The copies of kitchen printer `n` (0 or less: CopiasImpCocina; 1 to 5: nCopiasCocina1 to 5),
// as stored, so 0 is possible; 1 for a missing department or a Null. A number above 5 fails.
Result<int> DevuelveCopiasCocina(int idDepartamento, int n);
// Whether kitchen printer `n` (1 to 6) sounds its buzzer; false for a missing department or a
// Null. A number outside 1 to 6 fails.
Result<bool> DptoPitidoImpresora(int idDepartamento, int n);
// Whether dishes stand out on the all-items tickets; false for a missing department or a Null.
Result<bool> DptoResaltaPlatosCocina(int idDepartamento);
// Whether the department's kitchen tickets take the one-colour path; false as above.
Result<bool> DptoComanda1Color(int idDepartamento);

// A department's kitchen settings in one read, by the rules of the readers above: printers as
// stored ("" for Null), copies as stored (1 for Null), flags false for Null; a missing
// department has no printers, copies 1 and no flags.
struct CocinaDpto
{
    std::array<QString, 5> impresoras; // Impresora2 to Impresora6
    std::array<QString, 3> todo; // ImpresoraTodo1 to ImpresoraTodo3
    std::array<int, 6> copias { 1, 1, 1, 1, 1, 1 }; // CopiasImpCocina, nCopiasCocina1 to 5
    std::array<bool, 6> pitidos {}; // PitidoImpresora1 to 6
    bool resaltar = false;
    bool unColor = false;
};
Result<CocinaDpto> LeeCocinaDpto(int idDepartamento);

// The all-items printer by table number on sites that route it so (lRestPelmok): the slot
// ImpresoraTodo1 to 3 (0 to 2) of a numeric table code, or -1 to keep ImpresoraTodo1.
int SlotTodoPorMesa(const QString &mesa);

// The blank lines around every kitchen ticket: the configuration's nLineasBlancoImpComandas
// when there is a row and it is above 0, else 0.
Result<int> LineasBlancoComanda();

} // namespace kuz::printing
