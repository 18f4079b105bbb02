#include "sales/fKUZ.h"

#include "data/tira/Componentes.h"
#include "platform/forms/Modal.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

void fKUZ::InsertaLineasCombo(int idCategoria, int idProducto, int idDepartamento)
{
    insertaComponentes(data::ListaComponentes::Combo, idCategoria, idProducto, idDepartamento);
}

void fKUZ::InsertaLineasAtributos(int idCategoria, int idProducto, int idDepartamento)
{
    insertaComponentes(data::ListaComponentes::Atributos, idCategoria, idProducto, idDepartamento);
}

void fKUZ::insertaComponentes(
    data::ListaComponentes lista, int idCategoria, int idProducto, int idDepartamento)
{
    data::PeticionComponentes p;
    p.departamento = idDepartamento;
    p.mesa = cMesa->caption();
    p.camarero = cCamarero->caption().trimmed().toInt();
    p.comensales = cComensales->caption();
    p.atributo = cAtributo;
    p.moneda = cMonedaDpto;
    p.idLineaProducto = nID_Menu;
    p.sinLineasAntes = Data1->isEmpty();
    auto r = data::InsertaComponentes(ConexionBD(), lista, idCategoria, idProducto, p);
    if (!r.ok()) {
        // The lines booked before the failure stay; the grid shows them at the next reload.
        Modal::msgBox(
            QStringLiteral("No se han podido reservar los componentes: %1").arg(r.error()),
            QStringLiteral("KUZ"), QMessageBox::Critical);
        return;
    }
    if (r->lineas > 0) {
        DescCombi.clear();
        CodCombi = CatCombi = 0;
        ImpCombi = Importe();
        cDescLibre = r->descLibre;
    }
    LeeMesas();
}

} // namespace kuz::sales
