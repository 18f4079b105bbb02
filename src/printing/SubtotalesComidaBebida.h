#pragma once

// The food and drink subtotals of a bill or ticket grouped by product type. Each is the whole
// document's share of its kind, so each prints once, after the first group it closes: a group of
// another type (a mixed menu, tobacco) after the drinks owes no second drink line, which a reader
// would add again.
namespace kuz::printing {

class SubtotalesComidaBebida
{
public:
    enum class Subtotal { Ninguno, Comida, Bebida };

    // The subtotal that closes a group, `comida` for the food one and the drink one otherwise:
    // that one the first time it is due, none after.
    Subtotal cierra(bool comida)
    {
        bool &escrito = comida ? m_comidaEscrita : m_bebidaEscrita;
        if (escrito)
            return Subtotal::Ninguno;
        escrito = true;
        return comida ? Subtotal::Comida : Subtotal::Bebida;
    }

private:
    bool m_comidaEscrita = false;
    bool m_bebidaEscrita = false;
};

} // namespace kuz::printing
