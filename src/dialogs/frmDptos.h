#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QStyle>
#include <QTableWidget>
#include <QVariant>

#include <functional>
#include <tuple>
#include <vector>

namespace kuz::dialogs {

// A list grid that behaves like the record set behind it: a cursor that may stand on a row,
// before the first row (BOF) or after the last one (EOF). A tap on a row makes it current.
// A key of the pickers' right-hand column: finger-sized, with a standard picture.
platform::TouchButton *botonLateral(platform::Form *form, const char *name, const QString &text,
    QStyle::StandardPixmap icon, int top);

class PickerGrid : public QTableWidget
{
    Q_OBJECT
public:
    PickerGrid(const QString &name, const QStringList &captions, QWidget *parent = nullptr);

    void setRows(const std::vector<QStringList> &rows);
    int rows() const { return rowCount(); }
    bool isEmptyList() const { return rowCount() == 0; }
    // The current row, -1 when the cursor stands before the first or after the last row.
    int current() const;
    bool bof() const { return m_pos < 0; }
    bool eof() const { return m_pos >= rowCount(); }
    void moveTo(int row);
    void moveFirst() { moveTo(0); }
    void moveLast() { moveTo(rowCount() - 1); }
    void moveNext() { moveTo(m_pos + 1); }
    void movePrevious() { moveTo(m_pos - 1); }
    void moveEof() { moveTo(rowCount()); }
    // The list's down and up keys: one row, a beep past either end.
    void bajaUno();
    void subeUno();
    // The up key of the staff pickers: to the first row; before it only a beep.
    void subeAlPrincipio();
    // The up and down keys work only on a list with rows; tells whether it has any.
    bool habilitaFlechas(QWidget *arriba, QWidget *abajo) const;
    // Positions on the first row that satisfies `match`; none leaves the cursor after the end.
    bool findFirst(const std::function<bool(int row)> &match);

signals:
    void rowChosen(); // a double tap on a row

private:
    int m_pos = -1;
};

// The accessible departments of the terminal from `lAccesoDptos`: every code is followed by
// a comma; at most 21 codes, each a 16-bit whole number. "0" (no restriction) gives an empty
// array, anything else 21 slots, the unused ones 0. An unreadable code counts as 0.
std::vector<qint16> ParseAccesoDptos(const QString &value);
std::vector<qint16> DptosAccesibles();

// The shell every list picker shares: a fixed dialog with the list on the left, the up,
// down, OK and Cancel keys on the right and a hidden masked field for a typed password.
struct ControlesSelector
{
    PickerGrid *grid;
    platform::TouchButton *arriba;
    platform::TouchButton *abajo;
    platform::TouchButton *aceptar;
    platform::TouchButton *cancelar;
    platform::TextField *clave;
    // For std::tie into a picker's named members.
    auto tupla() const { return std::tuple(grid, arriba, abajo, aceptar, cancelar, clave); }
};
ControlesSelector montaSelector(
    platform::Form *form, const QString &titulo, const QStringList &columnas);

// Opens the numeric keypad in password mode for the picker `picker`, typing into `target`.
void PideClaveTeclado(platform::Form *picker, QWidget *target);

// The department picker. The caller sets `frm`, `oControl` and its position, then shows it
// through Modal::run; on OK the chosen department goes into the caller's header by the
// caller's window name.
class frmDptos : public platform::Form
{
    Q_OBJECT
public:
    frmDptos();

    PickerGrid *dxDBGrid1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TextField *cPass; // receives the department password typed on the keypad
    QTableWidget *DBGrid1; // kept from the old list; only its double tap (OK) is handled

    struct Fila
    {
        int IdDepartamento = 0;
        QString Descripcion;
        int CuentaDeMesa = 0;
        QVariant Moneda;
    };
    const std::vector<Fila> &filas() const { return m_filas; }

    // The row actions, also run by the keys.
    void aceptar();
    void cancelar();
    void arriba();
    void abajo();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void cargaLista();
    void posiciona();
    bool pidePassword(int codigo);
    void escribe(const Fila &fila);
    void extrasVentas(const Fila &fila);
    void monedaDesdeDepartamentos();
    void compruebaPlano(int codigo);
    // Closes and forgets this opening: the next one starts as a new window.
    void descarga();

    std::vector<Fila> m_filas;
    bool m_cargaPendiente = false;
    bool m_enAceptar = false;
};

} // namespace kuz::dialogs
