#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "support/DbFixture.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace kuz::test {

// Two countries (ESPAÑA, FRANCIA), two customers (1 "Eventos del Norte", with a tax number
// that is no company code; 2 "Ana Torres", in France, with card 70001 and its 10 % discount
// "Cliente habitual") and a third discount without cards.
class ClientesTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The customers and the cards as stored, one "value|value" row each.
    QStringList clientes();
    QStringList tarjetas();
    // The ticket's customer: id, then the six texts.
    static QString datosCliente();

    // Every dialog that opens is recorded by its text; `alAbrir` acts on the first dialog named
    // `nombre` (and on the later ones of that name); notices and message boxes are accepted,
    // keyboards take the next of `tecleos`.
    void guion(const QString &nombre, std::function<void(QDialog &)> alAbrir);
    // The real charging dialog over table 10 of department 1 (waiter 1), shown until the script
    // closes it.
    static void cobraMesa10();
    QStringList dialogos;
    QStringList tecleos;
};

// A window standing for an opener of the customer dialogs that is not built here: its name and
// the controls those dialogs write.
class VentanaLlamadora : public platform::Form
{
public:
    explicit VentanaLlamadora(const QString &nombre);
    platform::Label *txtNewCli;
    platform::TextField *txtCliente;
};

} // namespace kuz::test
