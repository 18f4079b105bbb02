#pragma once

#include "platform/core/Result.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The panel store's writers for panel headers, sub-panels and the panels generated from the
// catalogue. Each writer is one transaction of its own; a failure leaves what was stored.
namespace kuz::sales::panel {

constexpr int kSubPaneles = 8; // sub-panel pages 1 to 8 under a parent

// A panel header as the panel editor saves it (texts as typed: a box that is empty or not a
// whole number fails the save).
struct CabeceraPanel
{
    bool nuevo = true; // a new panel, else a change of panel `codigo`
    QString departamento;
    QString codigo;
    QString orden;
    QString descripcion; // line breaks already taken out
    int fondo = 15; // palette numbers
    int texto = 0;
    bool esGrupo = false; // a sub-panel
    QString padre; // the parent panel's code, written to Grupo whether or not esGrupo
    QString descripcionAnterior; // a change: what the panel was called before
};

// The description as the editor stores it: every CR LF pair taken out.
QString descripcionPanel(const QString &texto);
// The label the sales screen's tab shows: the description between two line feeds.
QString etiquetaPanel(const QString &descripcion);

// Saves a panel header in one transaction. A new panel inserts its Pestanas row and, as a
// sub-panel, its SubPestanas row (AltaSubPestana); a change updates the row and renames this
// department's sub-panel rows of the panel. `despuesDePestana` runs inside it after the
// Pestanas write (tests inject a failure there).
platform::Status guardaCabeceraPanel(platform::Db &db, const CabeceraPanel &cabecera,
    const std::function<platform::Status()> &despuesDePestana = {});

// The failure code of a sub-panel refused because its parent has all eight.
inline constexpr char kSinSubPanelLibre[] = "subpaneles-completos";

// Inserts the SubPestanas row of a new sub-panel inside the caller's transaction: a panel that
// has its row under the parent already keeps it and its number; else its number is
// the lowest from 1 to 8 free under the parent (the unique key keeps two terminals apart); none
// free is a failure that says so. Gives the number taken.
platform::Result<int> AltaSubPestana(platform::Db &db, int idDepartamento, int idCodigoPestana,
    const QString &descripcion, int cFondo, int cTexto, bool esGrupo, int idCodigoPestanaPadre);

// The number of sub-panel `idCodigoPestana` under `idCodigoPestanaPadre` (its row of lowest
// Orden); 1 when it has none.
platform::Result<int> DevuelveSubPestana(
    platform::Db &db, int idDepartamento, int idCodigoPestana, int idCodigoPestanaPadre);
// The department's sub-panel rows whose Grupo is `grupo`.
platform::Result<int> CuentaSubPestanasGrupo(platform::Db &db, int idDepartamento, int grupo);

// One row of SubPestanas as the sub-panel window shows and writes it.
struct FilaSubPestana
{
    int idDepartamento = 0;
    int idCodigoPestana = 0;
    QVariant idCodigoSubPestana; // a Null shows as an empty box
    QString descripcion;
    QVariant orden;
    QVariant grupo;
    int idCodigoPestanaPadre = 0;
};

// The department's sub-panel rows by IdCodigoPestana (one "?": the department), and one of
// its rows as a row of the list.
QString consultaSubPestanas();
FilaSubPestana filaSubPestana(const QSqlRecord &registro);
platform::Result<std::vector<FilaSubPestana>> subPestanas(platform::Db &db, int idDepartamento);

// The sub-panel window's writes, each one statement: a new row (EsGrupo 1, the parent in both
// Grupo and IdCodigoPestanaPadre), a change of the row (`anterior`, as read) and its delete.
// The numbers come as typed: one that is not a whole number fails.
struct EdicionSubPestana
{
    QString codigoSub;
    QString descripcion;
    QString orden;
    QString grupo;
};
// A new row is the sub-panel's only row under its parent (another is refused with this code,
// "El código N ya existe..."), and the panel's Pestanas row is written with it when it has none,
// so that "Paneles" lists it.
inline constexpr char kSubPanelRepetido[] = "subpanel-repetido";
platform::Status altaFilaSubPestana(
    platform::Db &db, int idDepartamento, int idCodigoPestana, const EdicionSubPestana &fila);
platform::Status modificaFilaSubPestana(
    platform::Db &db, const FilaSubPestana &anterior, const EdicionSubPestana &fila);
platform::Status eliminaFilaSubPestana(platform::Db &db, const FilaSubPestana &fila);

// The code of the top-40 panel, which generated panels never take.
int siguienteCodigoGenerado(int codigo);

// Appends the buttons of family `idCategoria` to panel `pestana` of department `departamento`
// (its articles by description, from button 0), with a group panel after the 40th and the
// 80th; inside the caller's transaction. Gives how many group panels it added (0 to 2).
platform::Result<int> GeneraBotonesFamilia(
    platform::Db &db, int departamento, int pestana, int idCategoria, const QString &descripcion);

// Rebuilds the panels of one department (codes from 1) or of every department (codes from 0,
// running on across departments) from the families and articles, in one transaction: a reader
// on another connection sees the old panels or the new. `trasBorrar` runs inside it once the
// old panels are gone (tests inject a failure there).
platform::Status generaPaneles(platform::Db &db, std::optional<int> departamento,
    const std::function<platform::Status()> &trasBorrar = {});

// The command behind the parameters dialog's button: the question, the run on the terminal's
// connection, and "PROCESO TERMINADO" (or the failure's text).
void GeneraPanelesComando(std::optional<int> departamento);

} // namespace kuz::sales::panel
