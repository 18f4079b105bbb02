// Every statement of the program's sources that writes a catalogue or settings table, read from
// the sources themselves, and the routine it sits in, against the verdicts below: saved through
// the maintenance guard (by the window that calls it), or not the save of a record another
// terminal may be editing, with the reason. A new writer with no verdict fails, and so does a
// verdict whose routine no longer writes, or whose guard no longer calls the routine.
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The tables people edit in the maintenance windows, and the settings.
const char *const kTablas[] = { "ALM_ARTICULOS", "ALM_Familias", "Abonados", "Atributos", "Botones",
    "Calendario", "Categorias", "Clientes", "Combos", "Config_Menus", "Configuracion",
    "Conceptos_Hotel_Dpto", "Conceptos_Hotel_Turno", "Departamentos", "Descuentos",
    "DetalleOfertas", "Formas_Pago", "Grupos_Articulos", "Hoteles", "Idiomas", "Impresoras",
    "Moneda", "Nexo", "PAISES", "PMS_CONCEPTOS", "PMS_TIPOS_PAGO", "Parametros_KUZ", "Personal",
    "Personal_Departamentos", "Pestanas", "PlanningMesa", "PlanosDepartamentos",
    "PlantillaAtributos", "PlantillaCombinados", "Plantillas", "Pms_Hotels", "Productos",
    "ProductosPlantillaCombinados", "SegmentoVentaDtos", "SubPestanas", "SubPestanasUnicas",
    "Tarifas_Escandallo", "TarjetasCamarero", "TarjetasFidelizacion", "TicketBai", "Tipos_Origen",
    "Tipos_Segmento", "TiposIva", "TiposOfertas", "TiposOferta_Abonados", "Unidad_Medida",
    "Unidad_compra", "Usuarios", "VerifactuInit" };

// The class decides which fields of a verdict are read. A Vigilado row must name its guard and its
// call, and the test looks both up in the sources; the other two classes need only a non-empty
// `motivo` and are checked alike.
enum class Clase {
    Vigilado, // the guard's window calls `llamada`, which is or reaches the routine
    Propio, // not the save of a record another terminal edits: `motivo` says why
    Pendiente, // a save of a shared record not yet through the guard: named, to be routed
};

// One row of the table, filled by position. `fichero` and `rutina` together are the key, so a
// routine with several writing statements needs a single row. The pointers refer to string
// literals, which live as long as the program, so nothing is copied or freed. `intermedio` stands
// last with a default so that most rows can leave it out.
struct Veredicto
{
    const char *fichero; // under src/
    const char *rutina; // the function the statement sits in
    Clase clase;
    // Relative to src/ like `fichero`, because the test puts the same root in front of both. It
    // may name the same file as `fichero` when a window holds its own write.
    const char *vigilante; // Vigilado: the file whose guardaCambio calls `llamada`
    const char *llamada; // Vigilado: what it calls, found in `fichero` too
    const char *motivo; // Propio and Pendiente
    // Vigilado: where `llamada` is defined when not in `fichero`, calling into it.
    const char *intermedio = nullptr;
};

// Short names that keep each row of the table to a line or two; they add no meaning to the classes
// above.
constexpr Clase V = Clase::Vigilado;
constexpr Clase P = Clase::Propio;
constexpr Clase X = Clase::Pendiente;

// Reasons shared by several rows. Each must stay non-empty, since the test refuses an unguarded
// verdict whose reason is null or blank of any character.
const char *const kDemo = "the demonstration site, set up at start before any terminal works";
const char *const kAlta = "a new record: no other terminal's edit of it to keep";
const char *const kBaja = "a deletion, asked for by the person";
const char *const kContador = "a counter taken in its own statement, relative to the stored one";
const char *const kMiddleware = "the Veri*factu middleware's answer, stored as it answers";
const char *const kOrden = "an order over a whole set (a terminal, a tariff, a department), "
                           "asked for as such, writing only what it names";
const char *const kGenerado = "rows generated from other data (the sales, a family's products), "
                              "replaced whole by the generation";

// A row matches only when both names are spelled as `escritores` yields them: the path below src/
// with forward slashes, and the bare routine name without its class. Row order has no effect. An
// example with an intermediate file: the statement sits in `sqlActualiza` of FichaProducto.cpp,
// the window frmProd_Guarda.cpp calls `GuardaProducto`, and that name is looked for in
// Catalogo.cpp instead of the writer's file.
const Veredicto kVeredictos[] = {
    { "app/startup/HotelDemo.cpp", "colocaHotelDemo", P, nullptr, nullptr, kDemo },
    { "app/startup/SitioDemo.cpp", "contadoresSitioDemo", P, nullptr, nullptr, kDemo },
    { "app/startup/SitioDemo.cpp", "fechaSitioDemo", P, nullptr, nullptr, kDemo },
    { "app/startup/SitioDemo.cpp", "segundoTerminalDemo", P, nullptr, nullptr, kDemo },
    { "app/startup/Startup.cpp", "colocaImagenesDemo", P, nullptr, nullptr, kDemo },
    { "app/startup/Startup.cpp", "colocaPieDemo", P, nullptr, nullptr, kDemo },
    { "charging/Abonados.cpp", "AcumulaImporteAbonado", P, nullptr, nullptr,
        "a charge adds to the subscriber's total in one relative statement (X = X + ?)" },
    { "charging/Abonados.cpp", "AcumulaMenusAbonado", P, nullptr, nullptr,
        "a charge adds to the subscriber's menus in one relative statement" },
    { "charging/Abonados.cpp", "CanjeaMenusAbonado", P, nullptr, nullptr,
        "a redemption of the subscriber's menus, part of the charge" },
    { "charging/Abonados.cpp", "CompruebaAbonado", P, nullptr, nullptr,
        "the charge's own reset of an expired subscription's totals" },
    { "charging/Abonados.cpp", "DevuelveAbonoDocumento", P, nullptr, nullptr,
        "a cancellation takes back what its document added, relative to the stored total" },
    { "charging/Abonados.cpp", "InsertaArticuloPromo", P, nullptr, nullptr,
        "the charge's promotion, relative to the stored total" },
    { "closing/ProcesoZ.cpp", "tomaNumero", P, nullptr, nullptr, kContador },
    { "common/Traduce.cpp", "Traduce", P, nullptr, nullptr,
        "a text not yet in the translations, added once as it is first shown" },
    { "customers/GrabaCliente.cpp", "CompruebaTarjetaFidelizacion", V, "customers/frmCli.cpp",
        "GrabaCliente", nullptr },
    { "customers/GrabaCliente.cpp", "GrabaCliente", V, "customers/frmCli.cpp", "GrabaCliente",
        nullptr },
    { "customers/frmAbonados_Alta.cpp", "GrabaAltaAbonado", P, nullptr, nullptr, kAlta },
    { "customers/frmAbonados_Alta.cpp", "GrabaEdicionAbonado", V, "customers/frmAbonados_Alta.cpp",
        "GrabaEdicionAbonado", nullptr },
    { "data/almacen/Almacen.cpp", "GuardaArticuloAlmacen", V, "maintenance/frmArti.cpp",
        "GuardaArticuloAlmacen", nullptr },
    { "data/almacen/Almacen.cpp", "GuardaFamiliaAlmacen", V, "maintenance/frmFamilia.cpp",
        "GuardaFamiliaAlmacen", nullptr },
    { "data/catalogo/CaracteristicaProducto.cpp", "GuardaCaracteristicaProducto", V,
        "maintenance/frmCPre.cpp", "GuardaCaracteristicaProducto", nullptr },
    { "data/catalogo/Catalogo.cpp", "AplicaCocinaFamilia", P, nullptr, nullptr, kOrden },
    { "data/catalogo/Catalogo.cpp", "EliminaCategoria", P, nullptr, nullptr, kBaja },
    { "data/catalogo/Catalogo.cpp", "GrabaInfoPlato", V, "maintenance/frmProd_Opciones.cpp",
        "GrabaInfoPlato", nullptr },
    { "data/catalogo/Catalogo.cpp", "GrabaTarifasEscandallo", V, "maintenance/frmProd_Tarifas.cpp",
        "GrabaTarifasEscandallo", nullptr },
    { "data/catalogo/Catalogo.cpp", "GuardaCategoria", V, "maintenance/frmCateg.cpp",
        "GuardaCategoria", nullptr },
    { "data/catalogo/CopiaDepartamento.cpp", "CopiaCamareros", P, nullptr, nullptr,
        "the copy of a department's waiters into another, asked for as such" },
    { "data/catalogo/CopiaDepartamento.cpp", "CopiaFormasPago", P, nullptr, nullptr,
        "the copy of a department's payment methods into another, asked for as such" },
    { "data/catalogo/FichaProducto.cpp", "sqlActualiza", V, "maintenance/frmProd_Guarda.cpp",
        "GuardaProducto", nullptr, "data/catalogo/Catalogo.cpp" },
    { "data/catalogo/FichaProducto.cpp", "sqlInserta", V, "maintenance/frmProd_Guarda.cpp",
        "GuardaProducto", nullptr, "data/catalogo/Catalogo.cpp" },
    { "data/departamentos/CalendarioDpto.cpp", "GuardaCalendarioDpto", V,
        "maintenance/frmPara3.cpp", "GuardaCalendarioDpto", nullptr },
    { "data/departamentos/FichaDepartamento.cpp", "EliminaDepartamento", P, nullptr, nullptr,
        kBaja },
    { "data/departamentos/FichaDepartamento.cpp", "GuardaDepartamento", V,
        "maintenance/frmManD.cpp", "GuardaDepartamento", nullptr },
    { "data/hotel/CatalogosNube.cpp", "ReemplazaCatalogoNube", P, nullptr, nullptr,
        "the hotel's catalogue, replaced whole as the hotel sends it" },
    { "data/lookups/MantenimientoOfertas.cpp", "EliminaOferta", P, nullptr, nullptr, kBaja },
    { "data/lookups/MantenimientoOfertas.cpp", "ModificaOferta", V, "maintenance/frmOfertas.cpp",
        "ModificaOferta", nullptr },
    { "data/lookups/MantenimientoOfertas.cpp", "intentaAlta", P, nullptr, nullptr, kAlta },
    { "data/lookups/TarjetasCamarero.cpp", "AltaTarjetaCamarero", V, "maintenance/frmMTarj.cpp",
        "AltaTarjetaCamarero", nullptr },
    { "data/lookups/TarjetasCamarero.cpp", "CambiaTarjetaCamarero", V, "maintenance/frmMTarj.cpp",
        "CambiaTarjetaCamarero", nullptr },
    { "data/lookups/TarjetasCamarero.cpp", "EliminaTarjetaCamarero", P, nullptr, nullptr, kBaja },
    { "data/pagos/FichaFormaPago.cpp", "EliminaFormaPago", P, nullptr, nullptr, kBaja },
    { "data/pagos/FichaFormaPago.cpp", "GuardaFormaPago", V, "maintenance/frmPagos.cpp",
        "GuardaFormaPago", nullptr },
    { "data/parametros/FilasParametros.cpp", "AltaParametroTerminal", P, nullptr, nullptr, kAlta },
    { "data/parametros/FilasParametros.cpp", "GrabaParametroTerminal", V, "maintenance/frmIni.cpp",
        "GrabaParametroTerminal", nullptr },
    { "data/personal/FichaPersonal.cpp", "EliminaPersonal", P, nullptr, nullptr, kBaja },
    { "data/personal/FichaPersonal.cpp", "GuardaPersonal", V, "maintenance/frmPerso.cpp",
        "GuardaPersonal", nullptr },
    { "data/personal/UsuariosPresencia.cpp", "EliminaUsuario", P, nullptr, nullptr, kBaja },
    { "data/personal/UsuariosPresencia.cpp", "GuardaUsuario", V, "maintenance/frmUsuario.cpp",
        "GuardaUsuario", nullptr },
    { "data/tira/Numeracion.cpp", "mesaBarraLibre", P, nullptr, nullptr, kContador },
    { "data/tira/Numeracion.cpp", "toma", P, nullptr, nullptr, kContador },
    { "fiscal/verifactu/RegistrosVerifactu.cpp", "MarkBlockchainInitDone", P, nullptr, nullptr,
        kMiddleware },
    { "hotel/CargosPendientes.cpp", "grabaConexionSQL", P, nullptr, nullptr,
        "the hotel link's switch, one value for the installation, written by its order" },
    { "hotel/CargosPendientes.cpp", "grabaParaTodos", P, nullptr, nullptr,
        "the hotel link's switch, one value for every terminal, written by its order" },
    { "maintenance/ActualizacionExcel.cpp", "ActualizaProductoExcel", P, nullptr, nullptr,
        "the workbook update: an import of the columns the workbook brings, asked for as such" },
    { "maintenance/ComandosParametros.cpp", "BorraParametrosTerminal", P, nullptr, nullptr,
        kOrden },
    { "maintenance/ComandosParametros.cpp", "CopiaParametrosTerminal", P, nullptr, nullptr,
        kOrden },
    { "maintenance/ComandosParametros.cpp", "CopiaTarifas", P, nullptr, nullptr, kOrden },
    { "maintenance/ComandosParametros.cpp", "IncrementaPrecios", P, nullptr, nullptr, kOrden },
    { "maintenance/frmPara2_Graba.cpp", "graba", V, "maintenance/frmPara2_Graba.cpp",
        "escribeEditados", nullptr },
    { "maintenance/frmPara2_Graba.cpp", "grabaContadores", V, "maintenance/frmPara2_Graba.cpp",
        "grabaContadores", nullptr },
    { "maintenance/frmPrn.cpp", "bAceptar_Click", V, "maintenance/frmPrn.cpp", "bAceptar_Click",
        nullptr },
    { "maintenance/frmPrn.cpp", "bEliminar_Click", P, nullptr, nullptr, kBaja },
    { "maintenance/frmPrn.cpp", "buscaPerfil", P, nullptr, nullptr,
        "the generic profile of a printer with none, added when asked" },
    { "maintenance/PropiedadesEnVuelo.cpp", "EscribePropiedadNueva", P, nullptr, nullptr,
        "a new property, stored under the table's lock; one of a CIF another terminal stored "
        "since the card opened is refused as a code taken, and one a killed save left at the "
        "middleware is deleted there when another row holds its CIF" },
    { "maintenance/frmVeriConf.cpp", "acepta", V, "maintenance/frmVeriConf.cpp", "acepta",
        nullptr },
    { "maintenance/frmVeriConf.cpp", "guardaSubida", P, nullptr, nullptr, kMiddleware },
    { "maintenance/frmVerifactu_Propiedades.cpp", "aceptarCompany", P, nullptr, nullptr,
        kMiddleware },
    { "maintenance/frmVerifactu_Propiedades.cpp", "copiarHash", P, nullptr, nullptr, kMiddleware },
    { "maintenance/frmVerifactu_Propiedades.cpp", "eliminar", P, nullptr, nullptr, kBaja },
    { "maintenance/frmVerifactu_Propiedades.cpp", "guardar", V,
        "maintenance/frmVerifactu_Propiedades.cpp", "guardar", nullptr },
    { "plans/FrmPlan.cpp", "Command5_Click", P, nullptr, nullptr, kBaja },
    { "plans/FrmPlan.cpp", "renumera", V, "plans/FrmPlan.cpp", "renumera", nullptr },
    { "plans/GrabaPlanoMesas.cpp", "EscribePlanoMesas", V, "plans/FrmPlan.cpp", "EscribePlanoMesas",
        nullptr },
    { "plans/frmPlanos.cpp", "AltaPlano", P, nullptr, nullptr, kAlta },
    { "plans/frmPlanos.cpp", "ModificaPlano", V, "plans/frmPlanos.cpp", "ModificaPlano", nullptr },
    { "sales/panel/CopiaPaneles.cpp", "CopiaPaneles", P, nullptr, nullptr,
        "the copy of a department's panels into another, asked for as such" },
    { "sales/panel/GuardaCombos.cpp", "BorraGrupoCombo", P, nullptr, nullptr, kBaja },
    { "sales/panel/GuardaCombos.cpp", "CambiaUnidadesCombo", V, "sales/dialogs/frmCombos.cpp",
        "CambiaUnidadesCombo", nullptr },
    { "sales/panel/GuardaCombos.cpp", "CreaGrupoMenu", P, nullptr, nullptr, kAlta },
    { "sales/panel/GuardaCombos.cpp", "GuardaGrupoCombo", V, "sales/dialogs/frmCombos.cpp",
        "GuardaGrupoCombo", nullptr },
    { "sales/panel/GuardaCombos.cpp", "RenombraGrupoMenu", V, "sales/dialogs/frmGrupos.cpp",
        "RenombraGrupoMenu", nullptr },
    { "sales/panel/GuardaOpciones.cpp", "GuardaPaginaOpciones", V,
        "sales/dialogs/PaginaVigilada.cpp", "GuardaPaginaOpciones", nullptr },
    { "sales/panel/GuardaOpciones.cpp", "sqlTabla", V, "sales/dialogs/PaginaVigilada.cpp",
        "GuardaPaginaOpciones", nullptr },
    { "sales/panel/GuardaOpciones.cpp", "GuardaPlantilla", P, nullptr, nullptr,
        "a named template copied from a page, replacing one of that name when asked" },
    { "sales/panel/GuardaOpciones.cpp", "borraPlantillaEn", P, nullptr, nullptr, kBaja },
    { "sales/panel/PanelStore.cpp", "EliminaPanel", P, nullptr, nullptr, kBaja },
    { "sales/panel/PanelStore.cpp", "GuardaPaginaPanel", V, "sales/panel/frmCfgPa.cpp",
        "GuardaPaginaPanel", nullptr },
    { "sales/panel/PanelStore.cpp", "OrdenaPanel", V, "sales/panel/frmCfgPa.cpp", "OrdenaPanel",
        nullptr },
    { "sales/panel/PanelStore.cpp", "rebuildTop40", P, nullptr, nullptr, kGenerado },
    { "sales/panel/PanelStoreSub.cpp", "AltaSubPestana", P, nullptr, nullptr, kAlta },
    { "sales/panel/PanelStoreSub.cpp", "altaFilaSubPestana", P, nullptr, nullptr, kAlta },
    { "sales/panel/PanelStoreSub.cpp", "eliminaFilaSubPestana", P, nullptr, nullptr, kBaja },
    { "sales/panel/PanelStoreSub.cpp", "escribe", P, nullptr, nullptr, kGenerado },
    { "sales/panel/PanelStoreSub.cpp", "guardaCabeceraPanel", V, "sales/panel/frmPanel.cpp",
        "guardaCabeceraPanel", nullptr },
    { "sales/panel/PanelStoreSub.cpp", "modificaFilaSubPestana", V, "sales/panel/frmSubP.cpp",
        "modificaFilaSubPestana", nullptr },
    { "terminal/ConfigFile.cpp", "grabaLinea", P, nullptr, nullptr,
        "a line of the terminal's settings file, imported at start" },
    { "terminal/ParametrosKuz.cpp", "GrabaParametro", P, nullptr, nullptr,
        "this terminal's own setting, written by its own process (frmPara2's save of it goes "
        "through the guard, above)" },
    { "terminal/ParametrosKuz.cpp", "creaClaves", P, nullptr, nullptr,
        "the keys a terminal lacks, added at start" },
    { "terminal/ParametrosKuz.cpp", "copiaParametrosModelo", P, nullptr, nullptr,
        "a new terminal's own rows, copied once from the site's at its first start" },
};

// Returns the whole file as text, or an empty string when it cannot be opened. For a file named in
// a verdict, the empty text then contains none of the names looked for, so a wrong path shows up
// as a failed check in the test.
QString leeFuente(const QString &ruta)
{
    QFile f(ruta);
    // Text mode turns CRLF into a single line feed, so splitting on the line feed gives the same
    // lines whatever line ends the checkout has.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The sources are decoded as UTF-8 because their identifiers and texts include accented
    // letters.
    return QString::fromUtf8(f.readAll());
}

// The writers under `raiz`: file (relative) and routine, for each statement whose text names one
// of the tables. The routine is the last definition begun at the line's start before it.
std::set<std::pair<QString, QString>> escritores(const QString &raiz)
{
    // The names are joined into one alternation for the pattern below. They hold only letters,
    // digits and underscores, so none needs escaping; a name with a regular expression character
    // in it would.
    QStringList tablas;
    for (const char *t : kTablas)
        tablas << QString::fromLatin1(t);
    // Looks for the verb and the table after a quote on the same line, so a statement is
    // recognised where its literal holds both together. The closing word boundary keeps one table
    // from passing for another: in "UPDATE Personal_Departamentos" the alternative Personal fails,
    // as an underscore follows it, and the longer name is then tried. Case is ignored because SQL
    // does so for its keywords.
    const QRegularExpression sentencia(QStringLiteral("\"[^\"]*\\b(INSERT\\s+INTO|UPDATE|DELETE"
                                                      "\\s+FROM)\\s+(%1)\\b")
                                           .arg(tablas.join(u'|')),
        QRegularExpression::CaseInsensitiveOption);
    // Captures the identifier right before the first parenthesis of a line that begins in column
    // one. "QString leeFuente(const QString &ruta)" gives leeFuente, and a member such as "void
    // Ventana::guarda()" gives guarda, without its class. Indented lines never match, so calls and
    // lambdas inside a body leave the current routine as it was.
    const QRegularExpression definicion(QStringLiteral("^[A-Za-z].*?([A-Za-z_][A-Za-z_0-9]*)\\("));
    // A set, so that several statements in one routine become one entry, and so that the result is
    // in sorted order whatever order the directory walk takes.
    std::set<std::pair<QString, QString>> r;
    // Headers are walked as well as sources, because an inline function can hold a statement too.
    QDirIterator it(raiz, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // Declared inside the loop so that each file starts with no routine. Otherwise a statement
        // above the first definition of a file would be credited to the last routine of the file
        // read before it.
        QString rutina;
        for (const QString &linea : leeFuente(ruta).split(u'\n')) {
            // A line ending in a semicolon is a declaration or a file-scope statement, not the
            // start of a body, so it is passed over. A definition whose parameters run on to
            // further lines still counts, as its first line does not end that way. This step comes
            // before the search for a statement so that a function written on one line is credited
            // with its own write.
            if (const auto d = definicion.match(linea);
                d.hasMatch() && !linea.trimmed().endsWith(u';'))
                rutina = d.captured(1);
            // One match is enough for a line, whatever number of statements it holds. The extra
            // one in the path's offset drops the slash after the root:
            // "<root>/closing/ProcesoZ.cpp" becomes "closing/ProcesoZ.cpp", the form used in the
            // verdicts.
            if (sentencia.match(linea).hasMatch())
                r.emplace(ruta.mid(raiz.size() + 1), rutina);
        }
    }
    // Only pairs are returned, without the line or the table, because a verdict covers everything
    // its routine writes.
    return r;
}

// Compares the two sets in both directions on the same key, then checks the guard of each Vigilado
// row. It works on the text of the source tree at run time, so that tree has to be present where
// the test runs; no database or window is involved.
TEST(EscritoresVigilados, EveryWriterOfACatalogueOrSettingsTableHasItsVerdict)
{
    // Kept without a trailing slash: `escritores` skips exactly one character after the root, and
    // the reads below add their own.
    const QString raiz = kuz::test::sourceDir() + QStringLiteral("/src");
    const auto hallados = escritores(raiz);
    // With a wrong root the first loop would have nothing to check and the second would fail once
    // for each verdict. Stopping here gives one message that names the root.
    ASSERT_FALSE(hallados.empty()) << "no writer read under " << raiz.toStdString();
    // The map holds pointers into the static table, which outlives it. Each row is stored by
    // assignment, so if two rows had the same file and routine the later one would replace the
    // earlier.
    std::map<std::pair<QString, QString>, const Veredicto *> tabla;
    for (const Veredicto &v : kVeredictos)
        tabla[{ QString::fromLatin1(v.fichero), QString::fromLatin1(v.rutina) }] = &v;

    // Expectations rather than assertions, so one run lists all the writers that lack a verdict.
    for (const auto &[fichero, rutina] : hallados)
        EXPECT_TRUE(tabla.count({ fichero, rutina }))
            << fichero.toStdString() << " " << rutina.toStdString()
            << " writes a catalogue or settings table with no verdict: route its save through "
               "VentanaMantenimiento::guardaCambio, or say why it is no save of a shared record";

    // The opposite direction, walked over the map and so in order of file and routine. The trace
    // puts both names in front of any failure below, as several of the messages mention only the
    // guard or the call.
    for (const auto &[clave, v] : tabla) {
        SCOPED_TRACE(clave.first.toStdString() + " " + clave.second.toStdString());
        // Catches a row left behind after a routine was renamed, moved to another file or stopped
        // writing these tables: its key is then no longer among those found.
        EXPECT_TRUE(hallados.count(clave)) << "a verdict for a routine that writes no such table";
        // Unguarded rows end here: there is no guard to look up, and a reason is all they owe. The
        // pointer is tested before it is read, since Vigilado rows leave it null.
        if (v->clase != Clase::Vigilado) {
            EXPECT_TRUE(v->motivo && *v->motivo);
            continue;
        }
        // An assertion because the lookups below depend on both names. A null call would become an
        // empty name, and the pattern built from it would match at any word boundary, so the later
        // checks would pass without meaning anything. It ends the test at this row.
        ASSERT_TRUE(v->vigilante && v->llamada);
        const QString llamada = QString::fromLatin1(v->llamada);
        // Whole words only, so that `acepta` is not satisfied by `aceptarCompany` in a file that
        // holds just the longer name. The calls are plain identifiers and need no escaping.
        const QRegularExpression nombre(QStringLiteral("\\b%1\\b").arg(llamada));
        const QString escritor = leeFuente(raiz + u'/' + clave.first);
        // When the called function is defined away from the statement, its name is looked for in
        // the intermediate file; otherwise it has to appear in the writer's own file. That ties
        // the call to the routine when the two have different names, as with `escribeEditados` and
        // `graba`.
        if (v->intermedio) {
            const QString paso = leeFuente(raiz + u'/' + QString::fromLatin1(v->intermedio));
            EXPECT_TRUE(paso.contains(nombre)) << v->llamada << " is not in " << v->intermedio;
        } else {
            EXPECT_TRUE(escritor.contains(nombre)) << v->llamada << " is not in the writer's file";
        }
        const QString vigilante = leeFuente(raiz + u'/' + QString::fromLatin1(v->vigilante));
        // The parenthesis is part of the text looked for, so the bare word does not count. This
        // check and the next are separate so that a failure tells a window that lost its guard
        // from one that no longer names the call.
        EXPECT_TRUE(vigilante.contains(QStringLiteral("guardaCambio(")))
            << v->vigilante << " saves through no guard";
        EXPECT_TRUE(vigilante.contains(nombre)) << v->vigilante << " never calls " << v->llamada;
    }
}

} // namespace
