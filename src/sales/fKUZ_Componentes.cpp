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

bool fKUZ::insertaComponentes(data::ListaComponentes lista, int idCategoria, int idProducto,
    int idDepartamento, bool sinLineasAntes)
{
    data::PeticionComponentes p;
    p.departamento = idDepartamento;
    p.mesa = cMesa->caption();
    p.camarero = cCamarero->caption().trimmed().toInt();
    p.comensales = cComensales->caption();
    p.atributo = cAtributo;
    p.moneda = cMonedaDpto;
    p.idLineaProducto = nID_Menu;
    p.sinLineasAntes = sinLineasAntes;
    auto r = data::InsertaComponentes(ConexionBD(), lista, idCategoria, idProducto, p);
    if (!r.ok()) {
        // The lines booked before the failure stay; the grid shows them at the next reload.
        Modal::msgBox(
            QStringLiteral("No se han podido reservar los componentes: %1").arg(r.error()),
            QStringLiteral("KUZ"), QMessageBox::Critical);
        return false;
    }
    if (r->lineas > 0) {
        DescCombi.clear();
        CodCombi = CatCombi = 0;
        ImpCombi = Importe();
        cDescLibre = r->descLibre;
    }
    return true;
}

} // namespace kuz::sales
