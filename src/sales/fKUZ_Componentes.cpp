/*
 * Books the lines that accompany a product: the components of a combo, its attributes, and the
 * dishes chosen for a menu. The combo and attribute methods share insertaComponentes and differ in
 * the list they name. InsertaPlatoMenu books one dish, either on the table or in the combo
 * picker's work list. Writes to the table go through escribeRetenida, and LeeMesas reloads the
 * screen once they succeed. Components hang from the line in nID_Menu, so the product's own line
 * has to be reserved first.
 */
#include "sales/fKUZ.h"

#include "common/Avisos.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Componentes.h"
#include "data/tira/PlatosMenu.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmDesc.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

// Whether the grid is empty is asked before anything is inserted, since the insert itself would
// change the answer. The screen is reloaded when insertaComponentes returns true, which includes a
// product with no components.
void fKUZ::InsertaLineasCombo(int idCategoria, int idProducto, int idDepartamento)
{
    if (insertaComponentes(data::ListaComponentes::Combo, idCategoria, idProducto, idDepartamento,
            Data1->isEmpty()))
        LeeMesas();
}

void fKUZ::InsertaLineasAtributos(int idCategoria, int idProducto, int idDepartamento)
{
    if (insertaComponentes(data::ListaComponentes::Atributos, idCategoria, idProducto,
            idDepartamento, Data1->isEmpty()))
        LeeMesas();
}

// Returns false when the write was not made or failed, and true otherwise, even if no line was
// inserted. Reloading is left to the caller.
bool fKUZ::insertaComponentes(data::ListaComponentes lista, int idCategoria, int idProducto,
    int idDepartamento, bool sinLineasAntes)
{
    data::PeticionComponentes p;
    p.departamento = idDepartamento;
    p.mesa = cMesa->caption();
    p.camarero = cCamarero->caption().trimmed().toInt();
    p.comensales = cComensales->caption();
    p.atributo = cAtributo;
    p.moneda = terminal::cMonedaDpto;
    p.idLineaProducto = nID_Menu;
    p.sinLineasAntes = sinLineasAntes;
    // Declared outside the lambda because escribeRetenida gets back just a status; the inserted
    // result has to outlive the call.
    Result<data::ComponentesInsertados> r = data::ComponentesInsertados();
    auto retenida = escribeRetenida(p.departamento, p.mesa, [&] {
        r = data::InsertaComponentes(terminal::ConexionBD(), lista, idCategoria, idProducto, p);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    // An ok result that holds false means the step did not go ahead. It ends here without a
    // message of its own.
    if (retenida.ok() && !*retenida)
        return false;
    // A failure of the hold replaces r, so one branch below reports both kinds of error.
    if (!retenida.ok())
        r = Result<data::ComponentesInsertados>::failureOf(retenida);
    if (!r.ok()) {
        // Under the hold a failure undoes the step; otherwise the lines booked before it stay.
        // The grid shows what is left at the next reload.
        Modal::msgBox(QStringLiteral("No se han podido reservar los componentes: %1")
                          .arg(common::TextoFallo(r.error())),
            QStringLiteral("KUZ"), QMessageBox::Critical);
        return false;
    }
    // Once lines are booked, the pending combination is spent. Left in place, it would be copied
    // into the next line InsertaCodigoBarras builds. With zero lines these fields and cDescLibre
    // stay untouched.
    if (r->lineas > 0) {
        DescCombi.clear();
        CodCombi = CatCombi = 0;
        ImpCombi = Importe();
        cDescLibre = r->descLibre;
    }
    return true;
}

// Reservado means the dish was written, Excedido that the insert gave no line, and Fallido that
// the step stopped. persona is also an output: on the table path a blank one comes back to the
// caller as "0".
fKUZ::ReservaPlato fKUZ::InsertaPlatoMenu(int idCategoria, int idProducto, qint64 idOrigen,
    const QString &cFormLlamante, bool trasLineaActual, const Importe &suplemento, int orden,
    int unidades, QString &persona, std::optional<int> limitePlatos,
    const std::optional<OpcionPropia> &propia)
{
    DescCombi.clear();
    CodCombi = CatCombi = 0;
    ImpCombi = Importe();
    // An own option brings its text and price with it, so neither the free-description check nor
    // the product's description is looked up.
    const auto libre
        = propia ? Result<bool>(false) : data::EsDescripcionLibre(idCategoria, idProducto);
    if (!libre.ok()) {
        falloPlato(common::TextoFallo(libre.error()));
        return ReservaPlato::Fallido;
    }
    QString descripcion;
    if (*libre) {
        // Emptied first so that a text from an earlier dish cannot pass for this one. The dialog
        // gets this screen through frm, and cDescLibre is read back once Modal::run returns.
        cDescLibre = QString();
        auto *d = Forms::get<frmDesc>();
        d->frm = this;
        Modal::run(*d);
        descripcion = cDescLibre.value_or(QString());
    } else if (propia) {
        descripcion = propia->texto;
    } else {
        const auto desc = data::DescripcionProducto(idCategoria, idProducto);
        if (!desc.ok()) {
            falloPlato(common::TextoFallo(desc.error()));
            return ReservaPlato::Fallido;
        }
        descripcion = *desc;
    }
    data::PlatoMenuElegido elegido;
    elegido.departamento = cCodDpto->caption().trimmed().toInt();
    elegido.mesa = cMesa->caption();
    elegido.camarero = cCamarero->caption().trimmed().toInt();
    elegido.comensales = cComensales->caption();
    elegido.moneda = terminal::cMonedaDpto;
    elegido.categoria = idCategoria;
    elegido.producto = idProducto;
    elegido.idOrigen = idOrigen;
    // The description is stored between asterisks: Sopa becomes *Sopa*.
    elegido.descripcion = u'*' + descripcion + u'*';
    elegido.orden = orden;
    // This path returns before price, seat and dish limit are worked out, so none of them reaches
    // the work list.
    if (cFormLlamante == u"frmACombos") {
        // The picker's list of the menu line; the table gets the dishes when it is accepted.
        data::PeticionPlatoTrabajo t;
        static_cast<data::PlatoMenuElegido &>(t) = elegido;
        t.idMenu = idOrigen;
        t.atributo = cAtributo;
        // Replaces the order passed in: button page 0 gives order 1, page 2 gives order 3.
        t.orden = terminal::nPaginaBotones + 1;
        data::idKuzLinea();
        auto r = data::InsertaPlatoTrabajo(terminal::ConexionBD(), t);
        if (!r.ok()) {
            falloPlato(common::TextoFallo(r.error()));
            return ReservaPlato::Fallido;
        }
        LeeMesas();
        return ReservaPlato::Reservado;
    }
    // An own option keeps its own price. For other dishes the department's price replaces the
    // supplement, unless the parameter is 1: with a supplement of 2 and a price of 5, the line
    // costs 5, or 2 when the parameter is 1.
    Importe importe = propia ? propia->precio : suplemento;
    if (!propia && terminal::Param.lNoCargaPrecioVentaAtributos != 1) {
        const auto precio
            = data::PrecioProductoDpto(idCategoria, idProducto, elegido.departamento, 0);
        if (!precio.ok()) {
            falloPlato(common::TextoFallo(precio.error()));
            return ReservaPlato::Fallido;
        }
        importe = *precio;
    }
    if (persona.trimmed().isEmpty())
        persona = QStringLiteral("0");

    data::PeticionPlatoMenu p;
    static_cast<data::PlatoMenuElegido &>(p) = elegido;
    p.importe = importe;
    p.unidades = unidades;
    p.persona = persona.trimmed().toInt();
    p.sinLineas = Data1->isEmpty();
    // An empty grid has no current line to follow, so the request is dropped and no ID is read
    // from it.
    p.trasLineaActual = trasLineaActual && !p.sinLineas;
    if (p.trasLineaActual)
        p.idLineaActual = Data1->value(QStringLiteral("ID")).toLongLong();
    p.limitePlatos = limitePlatos;
    Result<data::LineaInsertada> r = data::LineaInsertada();
    auto retenida = escribeRetenida(p.departamento, p.mesa, [&] {
        r = data::InsertaPlatoMenu(terminal::ConexionBD(), p);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    if (retenida.ok() && !*retenida)
        return ReservaPlato::Fallido;
    if (!retenida.ok())
        r = Result<data::LineaInsertada>::failureOf(retenida);
    if (!r.ok()) {
        falloPlato(common::TextoFallo(r.error()));
        return ReservaPlato::Fallido;
    }
    // An id of 0 in a successful result means no line was added. The caller learns it from
    // Excedido, with no message and no reload.
    if (r->id == 0)
        return ReservaPlato::Excedido;
    LeeMesas();
    return ReservaPlato::Reservado;
}

void fKUZ::falloPlato(const QString &error)
{
    Modal::msgBox(QStringLiteral("No se ha podido reservar el plato: %1").arg(error),
        QStringLiteral("KUZ"), QMessageBox::Critical);
}

} // namespace kuz::sales
