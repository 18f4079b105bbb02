// The products window's stock page: the day rows of the product shown, a booking of the typed
// quantity, the day's units sold recomputed and a row deleted.
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Avisos.h"
#include "data/lookups/Precios.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHeaderView>
#include <QMessageBox>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

namespace {

// Two record sets meet here: the product comes from the current row of the list, `Data1`, while
// the grid shows the stock rows in `Data2`. Entering the tab at this index, or pressing the update
// key, recomputes the day's units sold and reads the rows again; booking and deleting also end by
// reading them again. `m_inventarioDe` remembers whose rows the grid holds, since the list can
// move to another product while the grid stays as it was. The index must match the position of the
// stock page in `SSTab1`.
const int kPestañaInventario = 3;

// A Null shows as an empty cell; passed straight to `textoCantidad` it would read "0", as if a
// quantity had been stored.
QString textoNumero(const QVariant &v)
{
    return v.isNull() ? QString() : textoCantidad(v);
}

// Two decimals are fixed here, unlike `textoNumero`, which drops needless zeros. Null gives an
// empty cell, and a value that cannot be read shows as zero.
QString textoDosDecimales(const QVariant &v)
{
    if (v.isNull())
        return QString();
    auto r = Importe::fromVariant(v, Importe());
    return (r.ok() ? *r : Importe()).toString(2);
}

} // namespace

// Fills frames that must exist before this runs: `fInventario`, `fTraspaso` and the tabs of
// `SSTab1`. The widgets are children of their frames, so Qt deletes them with the window. No stock
// is read here; the grid stays empty until the page asks for a product's rows.
void frmProd::construyeInventario()
{
    Label42 = new Label(QStringLiteral("Label42"), fInventario);
    Label42->setCaption(QStringLiteral("Cantidad:"));
    pon(this, Label42, 10, 28, 70, 40);
    txtCantEntrada = new TextField(QStringLiteral("txtCantEntrada"), fInventario);
    txtCantEntrada->setText(QStringLiteral("0"));
    txtCantEntrada->setAlignment(Qt::AlignRight);
    pon(this, txtCantEntrada, 80, 30, 90, 36);
    btnEntrada
        = new TouchButton(QStringLiteral("btnEntrada"), QStringLiteral("Entrada"), fInventario);
    pon(this, btnEntrada, 178, 26, 110, 44);
    BtnActu = new TouchButton(QStringLiteral("BtnActu"), QStringLiteral("Actualizar"), fInventario);
    BtnActu->setToolTip(QStringLiteral("Actualizar Salidas de Inventario"));
    pon(this, BtnActu, 296, 26, 116, 44);
    BtnBorrar = new TouchButton(QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"), fInventario);
    pon(this, BtnBorrar, 420, 26, 110, 44);

    // Created before the grid, which is bound to it by reference.
    Data2 = new RecordSet(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data2, fInventario);
    pon(this, dxDBGrid1, 8, 78, 526, 344);
    // A Null date is left blank instead of being converted; the time below follows the same rule.
    const auto fecha = [](const QVariant &v) {
        return v.isNull() ? QString() : Db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    };
    const auto hora = [](const QVariant &v) {
        return v.isNull() ? QString() : Db::toTime(v).toString(QStringLiteral("HH:mm:ss"));
    };
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    // The rows of this table give the columns their order from left to right, and `campo` must be
    // a field name of the records that `LineasInventario` returns. An empty `formato` leaves the
    // column without a formatter of its own.
    const struct
    {
        const char *titulo, *campo;
        Qt::Alignment alineacion;
        int ancho; // in the proportions of the card's grid, the date and time read whole
        GridColumn::Formatter formato;
    } columnas[] = {
        { "Fecha", "Fecha", izquierda, 78, fecha },
        { "Plato", "DESCPLATO", izquierda, 76, {} },
        { "Ex.Iniciales", "EXISTENCIA_INICIAL", Qt::AlignCenter, 76, textoNumero },
        { "Entrada", "ENTRADA", Qt::AlignCenter, 58, textoNumero },
        { "Salida", "SALIDA", Qt::AlignCenter, 50, textoNumero },
        { "Coste", "PRECIO_COSTE", Qt::AlignCenter, 52, textoNumero },
        { "Ex.Actual", "EXISTENCIA_FINAL", Qt::AlignCenter, 70, textoDosDecimales },
        { "HORA", "HORA", izquierda, 60, hora },
    };
    for (const auto &c : columnas) {
        GridColumn columna;
        columna.caption = QString::fromUtf8(c.titulo);
        columna.field = QString::fromUtf8(c.campo);
        columna.width = c.ancho;
        columna.alignment = c.alineacion;
        columna.formatter = c.formato;
        dxDBGrid1->addColumn(columna);
    }
    dxDBGrid1->setHeadingsFit(true);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);

    Label31 = new Label(QStringLiteral("Label31"), fTraspaso);
    Label31->setCaption(QStringLiteral("Familia Destino:"));
    pon(this, Label31, 10, 36, 130, 40);
    txtCateDestino = new TextField(QStringLiteral("txtCateDestino"), fTraspaso);
    txtCateDestino->setAlignment(Qt::AlignRight);
    pon(this, txtCateDestino, 140, 36, 90, 40);
    bTraspasaFamilia = new TouchButton(
        QStringLiteral("bTraspasaFamilia"), QStringLiteral("Traspasar"), fTraspaso);
    bTraspasaFamilia->setToolTip(QStringLiteral("Traspasar Artículo a otra Familia"));
    pon(this, bTraspasaFamilia, 240, 30, 130, 52);

    connect(btnEntrada, &TouchButton::activated, this, [this] { btnEntrada_Click(); });
    connect(BtnActu, &TouchButton::activated, this, [this] { BtnActu_Click(); });
    connect(BtnBorrar, &TouchButton::activated, this, [this] { BtnBorrar_Click(); });
    connect(bTraspasaFamilia, &TouchButton::activated, this, [this] { bTraspasaFamilia_Click(); });
    // The signal comes only when the tab changes. Choosing another product with this page already
    // open does not pass through here, and the update key serves for that case.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int pestaña) {
        if (pestaña == kPestañaInventario)
            ActualizaSalidasInventario();
    });
}

// The rows and `m_inventarioDe` change together. When the read fails both keep their earlier
// value, so the product remembered is still the one whose rows are on the grid.
void frmProd::recargaInventario(const data::ProductoInventario &p)
{
    auto filas = data::LineasInventario(terminal::ConexionBD(), p);
    if (!filas.ok()) {
        avisaFallo(filas.error(), filas.code());
        return;
    }
    Rows rows;
    for (const QSqlRecord &r : *filas)
        rows.append(r);
    Data2->setRows(std::move(rows));
    m_inventarioDe = p;
}

// The rows are read twice on purpose: first as stored, so that the grid already belongs to this
// product if the recomputation fails, and then again to show the recomputed units. A failure of
// the first read is reported but does not stop the recomputation.
void frmProd::ActualizaSalidasInventario()
{
    const auto p = productoActual();
    if (!p)
        return;
    recargaInventario(*p);
    // `productoActual` has returned a product, so the list does have a current row to read.
    const QSqlRecord &fila = Data1->record(Data1->currentRow());
    const QVariant precio = fila.value(QStringLiteral("PrecioCoste"));
    // A cost that is Null or cannot be read stays empty, so it is passed on as unknown and not as
    // a cost of zero.
    std::optional<Importe> coste;
    if (!precio.isNull()) {
        auto leido = Importe::fromVariant(precio, Importe());
        if (leido.ok())
            coste = *leido;
    }
    const Status s
        = data::ActualizaSalidasInventario(terminal::ConexionBD(), *p, coste, Clock::today());
    if (!s.ok()) {
        avisaFallo(s.error(), s.code());
        return;
    }
    recargaInventario(*p);
}

// Does the same as entering the tab, for when the page is already in view.
void frmProd::BtnActu_Click()
{
    ActualizaSalidasInventario();
}

// Checks the typed quantity first, then the product, and only then asks the database. Each failure
// ends the booking with the grid as it was; after a successful one the grid is read again and
// shows the product just booked, whichever it showed before.
void frmProd::btnEntrada_Click()
{
    const QString titulo = QStringLiteral("Error al introducir el Inventario");
    // The amount parser: "1,5" and "1.5" are both one and a half.
    const auto cantidad = Importe::fromText(txtCantEntrada->text());
    if (!cantidad.ok()) {
        Modal::msgBox(
            QStringLiteral("La cantidad ha de ser numérica..."), titulo, QMessageBox::Critical);
        return;
    }
    if (cantidad->isZero()) {
        Modal::msgBox(
            QStringLiteral("No se permite cantidades a 0"), titulo, QMessageBox::Critical);
        return;
    }
    const auto p = productoActual();
    if (!p)
        return;
    // Whether this product has stock rows is asked of the database, not of the grid, which may
    // still show another product's.
    const auto tiene = data::TieneInventario(terminal::ConexionBD(), *p);
    if (!tiene.ok()) {
        avisaFallo(tiene.error(), tiene.code());
        return;
    }
    // This only informs: the booking goes on with the quantity already typed, which becomes the
    // product's first entry.
    if (!*tiene)
        Modal::msgBox(QStringLiteral("Introduce la existencia Inicial de este producto"),
            QStringLiteral("Alta Existencia"), QMessageBox::Information);
    // The cost comes from the database and not from the card's boxes, so a cost typed but not yet
    // saved does not count.
    const auto coste = data::CosteCopaProducto(p->categoria, p->producto);
    if (!coste.ok()) {
        avisaFallo(coste.error(), coste.code());
        return;
    }
    // Takes the full date and time, where the recomputation of units sold takes only the date.
    const Status s = data::EntradaInventario(
        terminal::ConexionBD(), *p, cantidad->toDouble(), *coste, Clock::now());
    if (!s.ok()) {
        avisaFallo(s.error(), s.code());
        return;
    }
    recargaInventario(*p);
}

// Works on the row chosen in the stock grid, not on the product list, and deletes it without
// asking for confirmation.
void frmProd::BtnBorrar_Click()
{
    const int fila = Data2->currentRow();
    if (fila < 0)
        return;
    const Status s
        = data::BorraLineaInventario(terminal::ConexionBD(), Data2->value(QStringLiteral("ID")));
    if (!s.ok()) {
        avisaFallo(s.error(), s.code());
        return;
    }
    // Reads again the product whose rows are on the grid; the list's current product may be
    // another one by now, and its rows would replace those being worked on.
    if (const auto p = m_inventarioDe)
        recargaInventario(*p);
}

} // namespace kuz::maintenance
