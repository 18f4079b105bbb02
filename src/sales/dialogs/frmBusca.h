#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QLabel>

namespace kuz::sales {

class fKUZ;

// The product search. The caller sets frm (itself) and oControl (its own data control) and
// shows it; the list holds the products not deactivated, narrowed while a part of the
// description (cBusca) or of the barcode (cBuscaCodInterno) is typed. Accepted from the sales
// screen with a table open and a waiter set, it books the chosen product on that table and
// refreshes the screen. While it is open the sales screen's barcode focus timer is off.
class frmBusca : public platform::Form
{
    Q_OBJECT
public:
    frmBusca();

    // The most rows the list shows at once: a longer catalogue is narrowed by typing.
    static constexpr int kMaxFilas = 200;

    qint64 nID_Menu = 0; // for the option dialogs that may take the search as their caller

    platform::Label *lBusca;
    platform::TextField *cBusca;
    platform::TouchButton *bAlfa;
    QLabel *Label1;
    platform::TextField *cBuscaCodInterno;
    platform::RecordSet *Data1; // the products listed
    platform::BoundGrid *dxDBGrid2;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;

    // The touch keyboard over the description box.
    void abreTeclado();

    enum class Reserva {
        Hecha, // the line is booked and the screen refreshed
        SinProducto, // no product is current in the list
        SinMesa, // the sales screen has no table open
        SinCamarero, // nor a waiter to book it for
        Precio, // the price preview of the second tariff: only shown
        Rechazada, // the keypad's quantity is no number, or the database refused the line
    };
    // Books the list's current product on the sales screen's table (the accept key's work).
    // Precio and Rechazada have shown their notice; the accept key tells the missing table or
    // waiter.
    Reserva reservaProducto(fKUZ &v);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filtraDescripcion(const QString &texto);
    void filtraCodigo(const QString &texto);
    void muestra(const QString &condicion, const QVariantList &valores);
    void aceptar();
};

// `texto` as the search compares it: case folded and Spanish accents dropped ("Café" and "CAFE"
// are "cafe", "Pingüino" is "pinguino"), the ñ kept apart from the n.
QString pliegaBusqueda(const QString &texto);

// A LIKE pattern that finds `texto` anywhere, its own "%", "_" and "!" taken literally (the
// statement says ESCAPE '!').
QString patronContiene(const QString &texto);

} // namespace kuz::sales
