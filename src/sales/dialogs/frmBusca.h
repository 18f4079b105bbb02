#pragma once

#include "data/lookups/BusquedaProductos.h"
#include "platform/core/Importe.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QLabel>

#include <optional>

namespace kuz::sales {

class fKUZ;

// The product search. The caller sets frm (itself) and oControl (its own data control) and
// shows it; the list holds the products not deactivated, narrowed while a part of the
// description (cBusca) or of the barcode (cBuscaCodInterno) is typed. Accepted, it acts for its
// caller by name: the catalogue windows ("frmProd"; "frmCfgPa" after a search; "frmCombos" after
// a description search) move their list to the product (app::PosicionaProducto); the sales
// screen ("fKUZ") with a table open and a waiter set books it on that table with its follow-up
// dialogs and refreshes; any other caller gets nothing. While it is open the sales screen's
// barcode focus timer is off.
class frmBusca : public platform::Form
{
    Q_OBJECT
    Q_PROPERTY(qint64 nID_Menu MEMBER nID_Menu)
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
        Rechazada, // a read or the line's insert failed
    };
    // Books the list's current product on the sales screen's table (the accept key's work).
    // Precio and Rechazada have shown their notice; the accept key tells the missing table or
    // waiter.
    Reserva reservaProducto(fKUZ &v);

    // The units a keypad display books: empty, "0" or "1" one; up to its first "*" when it holds
    // one, the display cut back to that part; 0 when that is no number.
    struct Unidades
    {
        double unidades = 1;
        QString pantalla; // the display as it stands afterwards
        std::optional<double> suma; // what the provisional total advances by, times the price
    };
    static Unidades unidadesPantalla(const QString &pantalla);

protected:
    void onLoad() override;
    void onActivate() override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each opening starts from the whole catalogue as it stands and empty boxes, also for the
    // screen's default instance, which is kept between openings.
    void empieza();
    bool m_cerrada = false;
    void filtra(data::CatalogoBusqueda::Campo campo, const QString &texto);
    void aceptar();
    // The catalogue windows' rows of the callers' table; true when the caller is one of them.
    bool posicionaLlamador();
    data::CatalogoBusqueda m_catalogo;
};

} // namespace kuz::sales
