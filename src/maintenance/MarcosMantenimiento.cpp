#include "maintenance/MarcosMantenimiento.h"

#include "maintenance/VentanaMantenimiento.h"
#include "terminal/Globals.h"

namespace kuz::maintenance {

using namespace platform;

namespace {

QFrame *marcoEn(Form &ventana, const QString &nombre, const QRect &r)
{
    auto *f = new QFrame(&ventana);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::StyledPanel);
    ventana.placeTwips(f, r.x(), r.y(), r.width(), r.height());
    return f;
}

} // namespace

ListaMantenimiento creaListaMantenimiento(Form &ventana, const QRect &marco, const QRect &rejilla)
{
    ListaMantenimiento l;
    l.cGrid = marcoEn(ventana, QStringLiteral("cGrid"), marco);
    l.Data1 = new RecordSet(terminal::ConexionBD(), &ventana);
    l.dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *l.Data1, l.cGrid);
    ventana.placeTwips(l.dxDBGrid1, rejilla.x(), rejilla.y(), rejilla.width(), rejilla.height());
    return l;
}

FichaMantenimiento creaFichaMantenimiento(Form &ventana, const QRect &marco)
{
    FichaMantenimiento f;
    f.cFicha = marcoEn(ventana, QStringLiteral("cFicha"), marco);
    f.cModo = VentanaMantenimiento::creaEtiquetaModo(f.cFicha);
    ventana.placeTwips(f.cModo, 120, 120, marco.width() - 240, 420);
    return f;
}

} // namespace kuz::maintenance
