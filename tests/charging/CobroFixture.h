#pragma once

#include "charging/DesgloseCobro.h"
#include "support/DbFixture.h"

#include <QString>

namespace kuz::test {

// Four departments, one for each VAT mode: 1 prices with VAT at 10 % (f 1.10), 2 without VAT
// at 10 % (f 0.10), 3 without VAT (f 0), 4 without VAT at 21 % (f 0.21). Each has the
// methods 1 "Efectivo", 2 "Tarjeta", 3 "Habitación", 4 "Invitación", 5 "Descuentos";
// department 5 has none.
class CobroTest : public DbTest
{
protected:
    void SetUp() override;

public: // the cases of a table set up their lines through these
    // A line of table "10" of `dpto`; `importe` as the terminal writes it ("5,50").
    void linea(int dpto, double unidades, const char *importe, bool noAplicaDto = false,
        int categoria = 1, int codigo = 1, const char *dto = "0");
    // Product (1, codigo) with its type and percentages.
    void producto(int codigo, int tipo, int porComida = 0, int porBebida = 0, int porOtros = 0,
        const char *precioCoste = "0", bool precioLibre = false);

    static charging::ContextoVenta contexto(int dpto, const char *mesa = "10");
    static platform::Importe eur(const char *texto);
};

// One payment row as a case writes it: code, amount ("" for an empty box).
charging::FilaCobro fila(const char *codigo, const char *importe);

} // namespace kuz::test
