/*
 * Turns taps on the sales grid into changes to the open ticket's lines. A release of the left
 * button writes the typed units, while a double click opens the menu, course or invitation step
 * for the line and then its options. Units and courses are written through one guarded UPDATE
 * keyed by the line's ID, and the grid is reloaded afterwards because its rows are only a snapshot
 * of the table. Data1's current row picks the line, and nID_Menu carries its ID to the dialogs
 * that hang new lines from it.
 */
#include "sales/fKUZ.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmOrden.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QMouseEvent>

#include <cmath>

namespace kuz::sales {

using namespace platform;

namespace {

// Releases on the grid's cells: the units click acts when the finger or button lets go.
class SoltarRejilla : public QObject
{
public:
    // The filter is a child of the object passed as padre, here the grid, so it is destroyed with
    // it.
    SoltarRejilla(fKUZ *v, QObject *padre)
        : QObject(padre)
        , m_v(v)
    { }

protected:
    // The event is passed on and not consumed, so the grid still handles the release itself
    // afterwards.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_v->dxDBGrid1_MouseUp(static_cast<QMouseEvent *>(event)->button());
        return QObject::eventFilter(watched, event);
    }

private:
    fKUZ *m_v;
};

} // namespace

// The minus test comes last so that its colour wins: "-2*3" is centred because of the asterisk but
// gets the stronger orange, while "2*3" keeps the pale one. 33023 is 128 * 256 + 255, the same
// colour with red in the low byte.
ColorCelda ColorCeldaLinea(const QString &texto)
{
    ColorCelda c;
    if (texto.contains(u'*')) {
        c.fondo = QColor(255, 192, 128);
        c.centrada = true;
    }
    if (texto.startsWith(u'-'))
        c.fondo = QColor(255, 128, 0); // 33023
    return c;
}

// The hooks keep a reference to the grid, which must therefore outlive them. They ask for the
// model on each call, so they read the text the cell has at that moment.
void PintaCeldasLinea(BoundGrid &grid)
{
    const auto texto = [&grid](int fila, int columna) {
        return grid.model()->index(fila, columna).data().toString();
    };
    grid.setBackgroundHook(
        [texto](int fila, int columna) { return ColorCeldaLinea(texto(fila, columna)).fondo; });
    grid.setAlignmentHook([texto](int fila, int columna) -> std::optional<Qt::Alignment> {
        if (ColorCeldaLinea(texto(fila, columna)).centrada)
            return Qt::AlignCenter;
        return std::nullopt;
    });
}

void fKUZ::preparaRejillaLineas()
{
    txtOrden = new TextField(QStringLiteral("txtOrden"), this);
    txtOrden->hide();
    PintaCeldasLinea(*dxDBGrid1);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { dxDBGrid1_DblClick(); });
    // Mouse events of an item view arrive at its viewport, so a filter on the grid itself would
    // miss the releases.
    dxDBGrid1->viewport()->installEventFilter(new SoltarRejilla(this, dxDBGrid1));
}

// Returns true only when a row was changed. The values bind by position: those of asignaciones
// first, then ID, department and table, so "Orden = ?" with 3 binds 3, id, department, table. For
// that reason condicion can't carry placeholders of its own.
bool fKUZ::escribeLinea(const QString &asignaciones, QVariantList valores, qint64 id,
    const QString &titulo, const QString &condicion)
{
    // Keyed by the line's identity: another terminal may have renumbered the table since the
    // lines were read.
    valores << id << cCodDpto->caption().trimmed().toInt() << cMesa->caption();
    auto r = terminal::ConexionBD().exec(QStringLiteral("UPDATE TiraAbierta SET ") + asignaciones
            + QStringLiteral(" WHERE ID = ? AND Departamento = ? AND Mesa = ?") + condicion,
        valores);
    if (!r.ok()) {
        common::MuestraAviso(
            QStringLiteral("No se ha podido modificar la línea: ") + common::TextoFallo(r.error()),
            titulo, QStringLiteral("Falso"));
        return false;
    }
    if (*r > 0)
        return true;
    // No row matched: either the line is gone, which is announced and reloads the grid, or it
    // exists but belongs to another table or department or fails condicion, which returns false
    // without a notice.
    auto sigue = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE ID = ?"), { id });
    if (sigue.ok() && sigue->toInt() == 0) {
        common::MuestraAviso(
            QStringLiteral("La línea ya no existe"), titulo, QStringLiteral("Falso"));
        RefrescaLineas();
    }
    return false;
}

void fKUZ::dxDBGrid1_DblClick()
{
    if (Data1->isEmpty() || Data1->currentRow() < 0)
        return;
    // The line's keys are copied before any dialog opens, since RefrescaLineas can change the rows
    // and the current position under them.
    const qint64 id = Data1->value(QStringLiteral("ID")).toLongLong();
    const int categoria = Data1->value(QStringLiteral("IdCategoria")).toInt();
    const int codigo = Data1->value(QStringLiteral("Codigo")).toInt();
    const int dpto = cCodDpto->caption().trimmed().toInt();
    const auto menu = data::EsProductoCombo(categoria, codigo);
    if (!menu.ok()) {
        common::MuestraFallo(QString(), menu.error(), QStringLiteral("KUZ"));
        return;
    }
    if (*menu) {
        // The dishes chosen now hang from the menu line tapped.
        nID_Menu = id;
        // Generic so that one body fills both menu forms; it returns the form so the caller can
        // run it straight away.
        const auto prepara = [&](auto *d) {
            d->frm = this;
            d->cCódigo->setCaption(QString::number(codigo));
            d->cDesc->setCaption(data::DescripcionProducto(categoria, codigo).valueOr(QString()));
            d->lMuestra->setText(d->cDesc->caption());
            panel::pinta(d->bMuestra, d->lMuestra, 15, 1);
            d->cCategoría = categoria;
            d->lModi = false;
            d->lCombinados = false;
            d->lCombo = true;
            return d;
        };
        if (terminal::Param.lMenusAvanzado != 0) {
            // The line is changed: its dishes booked so far count on the tabs.
            Forms::unload<frmACombos>();
            auto *d = prepara(Forms::get<frmACombos>());
            d->lModiMenu = true;
            d->nID_Menu = id;
            Modal::run(*d);
            Forms::unload<frmACombos>();
            RefrescaLineas();
        } else {
            Forms::unload<frmAMenus>();
            Modal::run(*prepara(Forms::get<frmAMenus>()));
            Forms::unload<frmAMenus>();
        }
    } else if (terminal::Param.lPideOrdenPlatosPulsarGrid != 0) {
        // A course is only written when one is chosen.
        txtOrden->clear();
        Forms::unload<frmOrden>();
        auto *d = Forms::get<frmOrden>();
        d->frm = this;
        d->oControl = txtOrden;
        Modal::run(*d);
        Forms::unload<frmOrden>();
        // The field was cleared before the dialog, so text here can only come from this choice,
        // not from a line edited earlier.
        if (!txtOrden->text().isEmpty()) {
            if (escribeLinea(QStringLiteral("Orden = ?"), { txtOrden->text().toInt() }, id,
                    QStringLiteral("Cambio Orden Plato Cocina")))
                RefrescaLineas();
        }
    } else {
        // A waiter caption that isn't a number counts as having no permission, and the database
        // isn't asked.
        bool ok = false;
        const int camarero = cCamarero->caption().trimmed().toInt(&ok);
        const auto puede = ok ? data::TienePermisoInvitar(camarero, dpto) : Result<bool>(false);
        if (puede.ok() && *puede && !cMesa->caption().isEmpty()) {
            // The invitation permission alone isn't enough: the waiter must also be an
            // administrator, and a failed read counts as not being one. This return also skips the
            // options step at the end.
            const auto admin = data::EsAdministrador(camarero, dpto);
            if (!admin.ok() || !*admin) {
                common::MuestraAviso(
                    QStringLiteral("Usuario no autorizado..."), QStringLiteral("Error"), QString());
                return;
            }
            const bool invitada
                = Data1->value(QStringLiteral("TipoCargo")).toString().trimmed() == u"I";
            // The change is tried only after the question is accepted, and the grid reloads only
            // if the change succeeded.
            if (preguntaInvitacion(invitada) && cambiaInvitacion(id, invitada, std::nullopt))
                RefrescaLineas();
        }
    }
    opcionesLineaRejilla(id);
}

// The options of the activated line, found again after the reload.
void fKUZ::opcionesLineaRejilla(qint64 id)
{
    // A reload may have moved or removed the line, so it is searched by ID instead of trusting the
    // current row; -1 means it is gone and there is nothing to edit.
    int fila = -1;
    for (int f = 0; f < Data1->rowCount(); ++f)
        if (Data1->value(f, QStringLiteral("ID")).toLongLong() == id)
            fila = f;
    if (fila < 0)
        return;
    Data1->moveTo(fila);
    const int categoria = Data1->value(QStringLiteral("IdCategoria")).toInt();
    const int codigo = Data1->value(QStringLiteral("Codigo")).toInt();
    const auto tiene = data::TieneAtributos(categoria, codigo);
    // A failed read is treated like a product without attributes, and the attribute left from an
    // earlier line is cleared.
    if (!tiene.ok() || !*tiene) {
        cAtributo.clear();
        return;
    }
    const auto desc = data::DescripcionProducto(categoria, codigo);
    const auto limite = data::LimitePlatosProducto(categoria, codigo);
    Forms::unload<frmAtrib>();
    auto *d = Forms::get<frmAtrib>();
    d->frm = this;
    d->cCódigo->setCaption(QString::number(codigo));
    d->cDesc->setCaption(desc.valueOr(QString()));
    d->lMuestra->setText(d->cDesc->caption());
    d->cCategoría = categoria;
    // The product's limit is multiplied by the line's units: a limit of 2 on 3 units allows 6.
    // Fractions round to the nearest whole, halves away from zero, so 1 on 2.5 units gives 3. An
    // unreadable limit becomes 0.
    d->cLimitePlatos
        = int(std::lround(limite.valueOr(0) * Data1->value(QStringLiteral("Unidades")).toDouble()));
    d->lModi = false;
    // Options booked as lines hang from the line edited.
    nID_Menu = id;
    Modal::run(*d);
    Forms::unload<frmAtrib>();
}

// Any button but the left acts as a press on bImprSINO. A left release with an empty keypad or "0"
// changes nothing, so a plain tap just selects the line.
void fKUZ::dxDBGrid1_MouseUp(Qt::MouseButton boton)
{
    if (boton != Qt::LeftButton) {
        bImprSINO_Click();
        return;
    }
    const QString teclado = cPanta->text();
    if (Data1->isEmpty() || Data1->currentRow() < 0 || teclado.isEmpty() || teclado == u"0"
        || Data1->value(QStringLiteral("Edo")).toString().trimmed() == u"Pendiente")
        return;
    std::optional<double> unidades;
    // Only what stands before the asterisk gives the units: "3*25" sets 3. That part is rounded to
    // a whole number, 2.5 to 2 and 3.5 to 4, whereas a number typed without an asterisk keeps its
    // decimals.
    const qsizetype asterisco = teclado.indexOf(u'*');
    if (asterisco < 0) {
        unidades = common::NumeroTecleado(teclado);
    } else if (auto n = common::NumeroTecleado(teclado.left(asterisco))) {
        unidades = std::nearbyint(*n); // halves to the even number
    }
    if (!unidades) {
        StatusBar1->setTexto(1, QStringLiteral("Unidades no válidas: ") + teclado);
        return;
    }
    // A line printed on a bill meanwhile keeps its units.
    if (escribeLinea(QStringLiteral("Unidades = ?"), { *unidades },
            Data1->value(QStringLiteral("ID")).toLongLong(), QStringLiteral("Unidades"),
            QStringLiteral(" AND Edo <> 'Pendiente'")))
        cPanta->clear();
    // Reloads even when nothing was written, so that the grid shows the line's present state; the
    // keypad is cleared only on success and otherwise keeps its number.
    RefrescaLineas();
}

} // namespace kuz::sales
