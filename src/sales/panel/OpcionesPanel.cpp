#include "sales/panel/OpcionesPanel.h"

#include "data/lookups/Productos.h"
#include "platform/db/Db.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <functional>

namespace kuz::sales::panel {

using namespace platform;

namespace {

// Every query gives: slot, category, code, description, text colour, background, price, free
// description. Grupos_Articulos has no description of its own: the article's is read after.
QString consulta(FuenteOpciones fuente)
{
    switch (fuente) {
    case FuenteOpciones::Atributos:
        return QStringLiteral(
            "SELECT IdCodAtributo, Categoria, Codigo, Descripcion, CTexto, CFondo, Precio, "
            "DescLibre FROM Atributos WHERE IdCategoria = ? AND IdProducto = ? "
            "ORDER BY IdCodAtributo, ID");
    case FuenteOpciones::AtributosMaestros:
        return QStringLiteral(
            "SELECT Codigo, IdCategoria, IdProducto, Descripcion, CTexto, CFondo, Precio, 0 "
            "FROM PlantillaAtributos WHERE Maestra = 1 ORDER BY IdCodPlantilla, ID");
    case FuenteOpciones::GrupoArticulos:
        return QStringLiteral("SELECT Orden, Categoria, Codigo, NULL, CTexto, CFondo, 0, 0 "
                              "FROM Grupos_Articulos WHERE IdCategoria = ? AND IdProducto = ? "
                              "ORDER BY ID");
    case FuenteOpciones::Nexo:
        return QStringLiteral("SELECT Orden, Categoria, Codigo, Descripcion, CTexto, CFondo, 0, 0 "
                              "FROM Nexo WHERE IdCategoria = ? AND IdProducto = ? "
                              "ORDER BY Orden, ID");
    }
    return {};
}

int numero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

Status pintaFilas(const ControlesPanel &p, const std::vector<FilaOpcion> &filas,
    const std::function<void(const FilaOpcion &)> &guarda)
{
    for (const FilaOpcion &f : filas) {
        if (f.boton >= p.nBotones())
            continue;
        guarda(f);
        QLabel *rotulo = (*p.lBoton)(f.boton);
        rotulo->setText(f.descripcion);
        pinta((*p.bBoton)(f.boton), rotulo, f.fondo, f.texto);
        setTag((*p.bBoton)(f.boton), f.fondo);
        setTag(rotulo, f.texto);
    }
    return {};
}

} // namespace

Result<std::vector<FilaOpcion>> filasOpciones(
    Db &db, FuenteOpciones fuente, int idCategoria, int idProducto)
{
    QVariantList params;
    if (fuente != FuenteOpciones::AtributosMaestros)
        params = { idCategoria, idProducto };
    auto r = db.query(consulta(fuente), params);
    if (!r.ok())
        return platform::Result<std::vector<FilaOpcion>>::failure(r.error());
    std::vector<FilaOpcion> out;
    for (const QSqlRecord &fila : r.value()) {
        bool ok = false;
        const int boton = fila.value(0).toInt(&ok);
        if (fila.value(0).isNull() || !ok || boton < 0 || boton >= kSlotsOpcion) {
            qWarning("Opción de %d/%d sin botón válido (%s): no se muestra", idCategoria,
                idProducto, qPrintable(fila.value(0).toString()));
            continue;
        }
        FilaOpcion f;
        f.boton = boton;
        f.categoria = numero(fila.value(1));
        f.producto = numero(fila.value(2));
        f.descripcion = fila.value(3).isNull() ? QString() : fila.value(3).toString().trimmed();
        f.texto = numero(fila.value(4));
        f.fondo = numero(fila.value(5));
        f.precio = fila.value(6).isNull() ? Importe()
                                          : Importe::fromVariant(fila.value(6)).valueOr(Importe());
        f.descLibre = numero(fila.value(7)) != 0;
        if (fuente == FuenteOpciones::GrupoArticulos) {
            auto desc = data::DescripcionProducto(f.categoria, f.producto);
            if (!desc.ok())
                return platform::Result<std::vector<FilaOpcion>>::failure(desc.error());
            f.descripcion = *desc;
        }
        out.push_back(f);
    }
    return out;
}

namespace {

Status carga(const ControlesPanel &p, FuenteOpciones fuente, int idCategoria, int idProducto,
    const std::function<void(const FilaOpcion &)> &guarda)
{
    auto filas = filasOpciones(ConexionBD(), fuente, idCategoria, idProducto);
    if (!filas.ok())
        return Status::failure(filas.error());
    return pintaFilas(p, *filas, guarda);
}

void guardaSeleccion(const FilaOpcion &f)
{
    OpcionSelIdCategoria[size_t(f.boton)] = f.categoria;
    OpcionSelIdProducto[size_t(f.boton)] = f.producto;
}

} // namespace

Status CargaBotonesAtributos(const ControlesPanel &p, int idCategoria, int idProducto, bool maestro)
{
    return carga(p, maestro ? FuenteOpciones::AtributosMaestros : FuenteOpciones::Atributos,
        idCategoria, idProducto, [](const FilaOpcion &f) {
            guardaSeleccion(f);
            OpcionSuplemento[size_t(f.boton)] = f.precio;
            BotonDescLibre[size_t(f.boton)] = f.descLibre;
        });
}

Status CargaBotonesGrupoArticulos(const ControlesPanel &p, int idCategoria, int idProducto, bool)
{
    return carga(p, FuenteOpciones::GrupoArticulos, idCategoria, idProducto, guardaSeleccion);
}

Status CargaBotonesNexo(const ControlesPanel &p, int idCategoria, int idProducto)
{
    return carga(p, FuenteOpciones::Nexo, idCategoria, idProducto, [](const FilaOpcion &f) {
        OpcionIdCategoria[size_t(f.boton)] = f.categoria;
        OpcionIdProducto[size_t(f.boton)] = f.producto;
        OpcionDescripcion[size_t(f.boton)] = f.descripcion;
    });
}

} // namespace kuz::sales::panel
