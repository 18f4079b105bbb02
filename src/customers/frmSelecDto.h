#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>

#include <vector>

// "Seleccionar Artículos sin Descuento...": the waiter ticks the lines of the sales screen's
// table that a ticket discount must leave alone. The mark goes straight into the open lines; the
// opener reads nothing back.
namespace kuz::customers {

// One open line of the table, as the grid shows it.
struct LineaSinDto
{
    qint64 id = 0;
    int secuencia = 0;
    QString descripcion;
    double unidades = 0;
    platform::Importe importe;
    bool noAplicaDto = false;
};

// The open lines of table `mesa` of department `departamento`, in line order.
platform::Result<std::vector<LineaSinDto>> LineasSinDto(
    platform::Db &db, int departamento, const QString &mesa);

// Writes the mark of line `id`, while the line is still on that table: keyed by the line
// itself, so a renumbering by another terminal cannot move the mark onto another line. False
// when no line was changed (it is gone, or on another table now).
platform::Result<bool> GrabaNoAplicaDto(
    platform::Db &db, qint64 id, int departamento, const QString &mesa, bool marca);

// The grid's rows: the mark ticks and clears in place; nothing else is editable.
class ModeloSinDto : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Columna { Marca, Secuencia, Descripcion, Unidades, Importe, Columnas };

    explicit ModeloSinDto(QObject *parent = nullptr);

    void ponLineas(std::vector<LineaSinDto> lineas);
    const std::vector<LineaSinDto> &lineas() const { return m_lineas; }
    // The mark shown for row `fila`, and whether it differs from the one stored.
    bool marca(int fila) const;
    bool pendiente(int fila) const;
    void ponMarca(int fila, bool marca);
    // The shown mark of row `fila` is now the stored one.
    void guardada(int fila);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<LineaSinDto> m_lineas; // noAplicaDto as stored
    std::vector<char> m_marcas; // as shown
};

class frmSelecDto : public platform::Form
{
    Q_OBJECT
public:
    frmSelecDto();

    QTableView *DataGrid1;
    ModeloSinDto *lineas;
    platform::TouchButton *bArriba; // "Apunte anterior"
    platform::TouchButton *bAbajo; // "Apunte siguiente"
    platform::TouchButton *Command1; // "Aplicar Descuentos a los Artículos No Seleccionados"

    // The grid's current row, -1 with none.
    int filaActual() const;
    void bArriba_Click();
    void bAbajo_Click();
    // Ticks or clears the mark of row `fila` (a tap on its mark, or the space bar).
    void cambiaMarca(int fila);
    // Writes the current line's change and closes; a write that fails keeps the dialog open,
    // and a line gone from the table reads the table again.
    void Command1_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the table's lines again; the current row goes to the line `id` when it is still
    // there, else to the first.
    void carga(qint64 id = 0);
    void vaAFila(int fila);
    enum class Grabado { Hecho, Fallo, Ausente };
    // Writes the pending mark of row `fila` (done too when nothing is pending); Ausente when
    // the line is no longer on the table.
    Grabado grabaFila(int fila);
    // Writes every pending mark but row `excepto`'s (the line moved to): the line left, and
    // one whose write failed before. Stops at the first that is not done.
    Grabado grabaPendientes(int excepto);
    void filaCambiada(const QModelIndex &actual, const QModelIndex &anterior);

    int m_departamento = 0;
    QString m_mesa;
    bool m_recargando = false;
};

} // namespace kuz::customers
