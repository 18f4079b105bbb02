/*
 * Reads option rows from several tables into one common form and paints them on a dialog's
 * buttons. The source picks a SELECT with a fixed column order, filasOpciones turns the records
 * into rows with a valid slot, and carga passes them to pintaFilas, which calls the loader's
 * callback for a row before drawing it. The callbacks fill shared arrays indexed by slot. Nothing
 * is cleared on the way, so slots without a row keep their caption, colours and array values.
 * CargaGruposMenu stands apart from this path and works on tabs.
 */
#include "sales/panel/OpcionesPanel.h"

#include "data/lookups/Productos.h"
#include "platform/db/Db.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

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
        // Rows of several templates can share a slot. The order by template number settles which
        // one shows: if templates 3 and 7 both fill slot 5, the row of 7 is painted last and
        // stays.
        return QStringLiteral(
            "SELECT Codigo, IdCategoria, IdProducto, Descripcion, CTexto, CFondo, Precio, "
            "DescLibre FROM PlantillaAtributos WHERE Maestra = 1 ORDER BY IdCodPlantilla, ID");
    case FuenteOpciones::GrupoArticulos:
        return QStringLiteral("SELECT Orden, Categoria, Codigo, NULL, CTexto, CFondo, 0, 0 "
                              "FROM Grupos_Articulos WHERE IdCategoria = ? AND IdProducto = ? "
                              "ORDER BY ID");
    case FuenteOpciones::Nexo:
        return QStringLiteral("SELECT Orden, Categoria, Codigo, Descripcion, CTexto, CFondo, 0, 0 "
                              "FROM Nexo WHERE IdCategoria = ? AND IdProducto = ? "
                              "ORDER BY Orden, ID");
    case FuenteOpciones::PlantillaAtributos:
        // Codigo is the slot here and the article sits in IdCategoria and IdProducto, which is how
        // GuardaPlantilla stores an attribute template.
        return QStringLiteral(
            "SELECT Codigo, IdCategoria, IdProducto, Descripcion, CTexto, CFondo, Precio, "
            "DescLibre FROM PlantillaAtributos WHERE IdCodPlantilla = ? ORDER BY ID");
    case FuenteOpciones::PlantillaCombinados:
        return QStringLiteral("SELECT Orden, Categoria, Codigo, Descripcion, CTexto, CFondo, 0, 0 "
                              "FROM ProductosPlantillaCombinados WHERE ID = ? ORDER BY Orden");
    case FuenteOpciones::Combo:
        // The three extra columns at the end exist only in the combo queries; filasOpciones
        // recognises them by the column count.
        return QStringLiteral(
            "SELECT Orden, Categoria, Codigo, Descripcion, CTexto, CFondo, 0, 0, Unidades, "
            "Automatico, CogerUnidadAuto FROM Combos WHERE IdCategoria = ? AND IdProducto = ? "
            "ORDER BY Orden, ID");
    case FuenteOpciones::ComboGrupo:
        return QStringLiteral(
            "SELECT Orden, Categoria, Codigo, Descripcion, CTexto, CFondo, 0, 0, Unidades, "
            "Automatico, CogerUnidadAuto FROM Combos WHERE IdCategoria = ? AND IdProducto = ? "
            "AND FK_GRUPO = ? ORDER BY Orden, ID");
    }
    return {};
}

// A Null number reads as 0, so a row without an article or colour gets 0 for it and is still
// shown.
int numero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Rows are applied in order, so for two rows on one slot the later one wins both on screen and in
// the arrays.
Status pintaFilas(const ControlesPanel &p, const std::vector<FilaOpcion> &filas,
    const std::function<void(const FilaOpcion &)> &guarda)
{
    for (const FilaOpcion &f : filas) {
        // A panel may have fewer buttons than the page has slots. The test comes before `guarda`,
        // so a row that cannot be shown leaves the arrays alone as well.
        if (f.boton >= p.nBotones())
            continue;
        guarda(f);
        QLabel *rotulo = (*p.lBoton)(f.boton);
        rotulo->setText(f.descripcion);
        pinta((*p.bBoton)(f.boton), rotulo, f.fondo, f.texto);
        // The tags keep the palette numbers next to the painted colours; botonesConTexto reads
        // them back from there when the page is saved.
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
    // The master query has no placeholders, so both numbers are dropped for it. Sources keyed by a
    // template or by a dish group need the overload that takes the key list.
    if (fuente != FuenteOpciones::AtributosMaestros)
        params = { idCategoria, idProducto };
    return filasOpciones(db, fuente, params);
}

Result<std::vector<FilaOpcion>> filasOpciones(
    Db &db, FuenteOpciones fuente, const QVariantList &params)
{
    auto r = db.query(consulta(fuente), params);
    if (!r.ok())
        return platform::Result<std::vector<FilaOpcion>>::failure(r.error());
    std::vector<FilaOpcion> out;
    for (const QSqlRecord &fila : r.value()) {
        bool ok = false;
        const int boton = fila.value(0).toInt(&ok);
        // The slot later indexes the option arrays and the panel's controls without another check,
        // so Null, non-numeric and out-of-range values must stop here. Only the row is skipped;
        // the load goes on.
        if (fila.value(0).isNull() || !ok || boton < 0 || boton >= kSlotsOpcion) {
            qWarning("Opción de %s sin botón válido (%s): no se muestra",
                qPrintable(QVariant(params).toStringList().join(u'/')),
                qPrintable(fila.value(0).toString()));
            continue;
        }
        FilaOpcion f;
        f.boton = boton;
        f.categoria = numero(fila.value(1));
        f.producto = numero(fila.value(2));
        f.descripcion = fila.value(3).isNull() ? QString() : fila.value(3).toString().trimmed();
        f.texto = numero(fila.value(4));
        f.fondo = numero(fila.value(5));
        // A Null price, or one that cannot be converted, becomes a default Importe and does not
        // fail the load.
        f.precio = fila.value(6).isNull() ? Importe()
                                          : Importe::fromVariant(fila.value(6)).valueOr(Importe());
        f.descLibre = numero(fila.value(7)) != 0;
        // Other sources return eight columns and keep the default of 1 unit; a combo row with Null
        // units gets 0.
        if (fila.count() > 8)
            f.unidades = fila.value(8).isNull() ? 0.0 : fila.value(8).toDouble();
        if (fila.count() > 10) {
            f.automatico = numero(fila.value(9)) != 0;
            f.cogerUnidadAuto = numero(fila.value(10)) != 0;
        }
        // Grupos_Articulos selects NULL as caption, so the article's name is looked up row by row.
        // One failed lookup fails the whole read, and no partial list is returned.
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

// All rows are read before the first one is painted, so a failed read returns with both the panel
// and the arrays untouched.
Status carga(const ControlesPanel &p, FuenteOpciones fuente, const QVariantList &clave,
    const std::function<void(const FilaOpcion &)> &guarda)
{
    auto filas = filasOpciones(terminal::ConexionBD(), fuente, clave);
    if (!filas.ok())
        return Status::failure(filas.error());
    return pintaFilas(p, *filas, guarda);
}

// The OpcionSel arrays identify the article behind an option or group button; guardaOpcion fills
// the separate Opcion arrays, which combinations use. A loader has to fill the set its editor
// later saves from.
void guardaSeleccion(const FilaOpcion &f)
{
    OpcionSelIdCategoria[size_t(f.boton)] = f.categoria;
    OpcionSelIdProducto[size_t(f.boton)] = f.producto;
}

void guardaOpcion(const FilaOpcion &f)
{
    OpcionIdCategoria[size_t(f.boton)] = f.categoria;
    OpcionIdProducto[size_t(f.boton)] = f.producto;
    OpcionDescripcion[size_t(f.boton)] = f.descripcion;
}

} // namespace

Status CargaBotonesAtributos(const ControlesPanel &p, int idCategoria, int idProducto, bool maestro)
{
    // With `maestro` the product numbers are ignored and the key stays empty, to match the master
    // query.
    const QVariantList clave = maestro ? QVariantList() : QVariantList { idCategoria, idProducto };
    return carga(p, maestro ? FuenteOpciones::AtributosMaestros : FuenteOpciones::Atributos, clave,
        [](const FilaOpcion &f) {
            guardaSeleccion(f);
            OpcionSuplemento[size_t(f.boton)] = f.precio;
            BotonDescLibre[size_t(f.boton)] = f.descLibre;
        });
}

Status CargaBotonesGrupoArticulos(const ControlesPanel &p, int idCategoria, int idProducto, bool)
{
    // Price and free description are left as they are: this source has neither, and a
    // Grupos_Articulos save writes neither.
    return carga(p, FuenteOpciones::GrupoArticulos, { idCategoria, idProducto }, guardaSeleccion);
}

Status CargaBotonesNexo(const ControlesPanel &p, int idCategoria, int idProducto)
{
    return carga(p, FuenteOpciones::Nexo, { idCategoria, idProducto }, guardaOpcion);
}

// The global cTipoPlantilla decides how `clave` is understood, so it has to be set before the
// call. For a combined template the text goes to the query unchanged; otherwise it must be a whole
// number, so " 12 " loads template 12 and "abc" fails before anything is read.
Status CargaBotonesPlantilla(const ControlesPanel &p, const QString &clave)
{
    if (cTipoPlantilla == u"Combinados")
        return carga(p, FuenteOpciones::PlantillaCombinados, { clave }, guardaOpcion);
    bool ok = false;
    const int plantilla = clave.trimmed().toInt(&ok);
    if (!ok)
        return Status::failure(QStringLiteral("Plantilla no válida: ") + clave);
    // A laid key also takes the template's supplement and free description: what an earlier
    // page left in those slots would otherwise be saved with it.
    return carga(p, FuenteOpciones::PlantillaAtributos, { plantilla }, [](const FilaOpcion &f) {
        // An attribute template fills both identity sets, so the page is complete whichever of
        // them the editor reads.
        guardaOpcion(f);
        guardaSeleccion(f);
        OpcionSuplemento[size_t(f.boton)] = f.precio;
        BotonDescLibre[size_t(f.boton)] = f.descLibre;
    });
}

Status CargaBotonesCombo(
    const ControlesPanel &p, int idCategoria, int idProducto, int grupo, bool soloGrupo)
{
    // The advanced-menus parameter forces the group filter even when the caller did not ask for
    // it, so `grupo` must be meaningful in that case too.
    const bool porGrupo = soloGrupo || terminal::Param.lMenusAvanzado != 0;
    QVariantList clave { idCategoria, idProducto };
    // ComboGrupo has a third placeholder for the group and Combo has none, so this test and the
    // choice of source below must use the same condition.
    if (porGrupo)
        clave << grupo;
    return carga(p, porGrupo ? FuenteOpciones::ComboGrupo : FuenteOpciones::Combo, clave,
        [&p](const FilaOpcion &f) {
            CombinadoIdCategoria[size_t(f.boton)] = f.categoria;
            CombinadoCodigo[size_t(f.boton)] = f.producto;
            CombinadoUnidades[size_t(f.boton)] = f.unidades;
            // The combo maintenance's flags: every row sets them, the last one decides.
            if (p.BtnAuto)
                p.BtnAuto->setChecked(f.automatico);
            if (p.cCogerUnidadAuto)
                p.cCogerUnidadAuto->setChecked(f.cogerUnidadAuto);
        });
}

// Tabs are updated while the rows are walked, so a failing count returns with the earlier tabs
// already changed, unlike the button loaders, which read everything first.
Status CargaGruposMenu(
    const ControlesPanel &p, int idCategoria, int idProducto, const ContadorGrupos *contador)
{
    auto filas
        = terminal::ConexionBD().query(QStringLiteral("SELECT Orden, Grupo FROM Config_Menus "
                                                      "WHERE IdCategoria = ? AND IdProducto = ? "
                                                      "ORDER BY Orden, ID"),
            { idCategoria, idProducto });
    if (!filas.ok())
        return Status::failureOf(filas);
    // The covers are worked out once for all tabs: blank text or no counter gives 1, and "3.6" is
    // rounded to 4.
    QString cubiertos = contador ? contador->comensales.trimmed() : QString();
    if (cubiertos.isEmpty())
        cubiertos = QStringLiteral("1");
    else
        cubiertos = QString::number(qRound(cubiertos.toDouble()));
    for (const QSqlRecord &f : *filas) {
        bool ok = false;
        const int t = f.value(0).toInt(&ok);
        if (f.value(0).isNull() || !ok || t < 0 || t >= p.nPestanas()) {
            qWarning("Grupo de menú %d/%d sin pestaña válida (%s): no se muestra", idCategoria,
                idProducto, qPrintable(f.value(0).toString()));
            continue;
        }
        (*p.lBotonp)(t)->setText(f.value(1).isNull() ? QString() : f.value(1).toString().trimmed());
        // The counter boxes are optional, both as a set and one by one, so the pointer is tested
        // before each use.
        QLabel *s = p.sPanels ? (*p.sPanels)(t) : nullptr;
        if (s)
            s->setVisible(true);
        // Without a counter the box is only made visible and keeps its text. With one, 2 dishes
        // chosen for 4 covers show as "2/4", and a counter without a counting function shows 0
        // chosen.
        if (s && contador) {
            int elegidos = 0;
            if (contador->elegidos) {
                auto n = contador->elegidos(t);
                if (!n.ok())
                    return Status::failureOf(n);
                elegidos = *n;
            }
            s->setText(QStringLiteral("%1/%2").arg(elegidos).arg(cubiertos));
        }
        if (p.muestra)
            (*p.bBotonp)(t)->setStyleSheet(p.muestra->styleSheet());
    }
    return {};
}

} // namespace kuz::sales::panel
