#pragma once

#include "data/catalogo/LimitesColumnas.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kuz::platform {
class Db;
class RecordSet;
struct DbError;
} // namespace kuz::platform

namespace kuz::maintenance {

// The three modes of a maintenance window: browsing, creating a record, changing it.
enum class ModoMantenimiento { Consulta, Alta, Modificacion };

// "Consulta", "Alta" or "Modificación", as the mode label shows it.
QString textoModo(ModoMantenimiento modo);

// One check of the card before a save: when `valida` answers false, `mensaje` is told with
// `titulo` and the focus goes to `foco`.
struct Comprobacion
{
    std::function<bool()> valida;
    QString mensaje;
    QString titulo;
    QWidget *foco = nullptr;
};

// One field of a card and the column it is saved in: `estado` gives what the card shows for it
// (a box's text, a tick), compared with the same when the change began; `rotulo` names it.
struct CampoFicha
{
    QString columna;
    QString rotulo;
    std::function<QVariant()> estado;
    // The stored value as the card's row shows it, where the row does not hold it as stored
    // (a secret shown hidden); none compares them as they are.
    std::function<QVariant(const QVariant &)> comoSeMuestra = {};
    // The name as the window captions the box when the refusal is told, where the caption
    // changes with the site (a tariff's name); none names it by `rotulo`.
    std::function<QString()> rotuloActual = {};

    QString nombre() const { return rotuloActual ? rotuloActual() : rotulo; }
};

// The row a card was filled from: how to read it, and the list that holds it, when one does, so
// that "Modificar" reads it again and fills the card from the row as it is now.
struct FilaCargada
{
    FilaCargada() = default;
    template <typename F>
    FilaCargada(F lee)
        : lee(std::move(lee))
    { }
    FilaCargada(std::function<QSqlRecord()> lee, platform::RecordSet *lista)
        : lee(std::move(lee))
        , lista(lista)
    { }
    std::function<QSqlRecord()> lee;
    platform::RecordSet *lista = nullptr;
};

// Rows of one table that a save writes as a whole (the keys of a panel's page): those `donde`
// picks, its values from `valores` as the change begins (none: nothing to guard), told apart by
// the whole-number column `clave`. `columnas` are what the card shows of a row, and `estado`
// what it shows now, by key, in that order (a key it leaves out: no row); `copia` every column
// a row holds, put back as another terminal stored it. `rotulo` names a row in the refusal;
// `bloquea`, when given, locks first the row the set hangs on, so that a row another terminal
// adds meanwhile waits too.
struct FilasFicha
{
    QString tabla;
    QString donde;
    std::function<QVariantList()> valores;
    QString clave;
    QStringList columnas;
    QStringList copia;
    std::function<std::map<int, QVariantList>()> estado;
    std::function<QString(int)> rotulo;
    std::function<platform::Status()> bloquea = {};
};

// What every maintenance window (families, products, departments...) does alike: its mode and
// what each mode enables, the first activation, the previous/next keys over its list, the checks
// and the notices of a save, the question of a delete, the keypad or keyboard opened by a click
// on a box, and the fitting of the window to the screen.
class VentanaMantenimiento : public QObject
{
    Q_OBJECT
public:
    VentanaMantenimiento(platform::Form *ventana, platform::Label *etiquetaModo);

    // Shown only while browsing (the list keys) and only while editing (save, cancel).
    std::vector<QWidget *> botonesConsulta;
    std::vector<QWidget *> botonesEdicion;
    // Enabled only while browsing (the list's frame) and only while editing (the sheet).
    std::vector<QWidget *> zonaConsulta;
    std::vector<QWidget *> zonaEdicion;
    // Enabled while editing, and those only while creating (the code box and its keypad).
    std::vector<QWidget *> activosEdicion;
    std::vector<QWidget *> activosAlta;
    // Takes the focus when editing starts.
    QWidget *focoEdicion = nullptr;

    // Enabled only while the list holds a row (scrolling keys, change, delete).
    std::vector<QWidget *> botonesFila;
    // Empties the card for a new record; each window says what empty is.
    std::function<void()> limpiaFicha;

    bool lAlta = false;
    bool lModificacion = false;
    bool lPrimeraVez = true;

    ModoMantenimiento modo() const { return m_modo; }
    bool editando() const { return m_modo != ModoMantenimiento::Consulta; }
    void ponModo(ModoMantenimiento modo);
    // Edit mode ("Alta" or "Modificación" after the flags) or browsing.
    void CambiaModo(bool edita);
    void LimpiaFicha();
    // The new-record and change keys: the flag, the card (emptied for a new one), edit mode.
    void alta();
    void modificacion();
    // Out of edit mode after a save or a cancel: both flags clear.
    void terminaEdicion();
    // The first activation only: the row keys follow whether the list holds a row.
    void primeraActivacion(bool hayFilas);
    void habilitaFilas(bool hayFilas);

    // The record's guard against another terminal's edit. `tabla` and its key `claves` name the
    // row (no key: a table of one row), `filaCargada` gives the row the card was filled from,
    // `campos` what the save writes. From the start of a change, a save over a row another terminal
    // changed meanwhile keeps the other's value in every column this card left untouched, and is
    // refused, naming the field, where both changed the same column. Where the card may change the
    // key itself (a sub-panel's number), `claveGuardada` gives it as the save leaves it, in the
    // order of `claves`, so that the other's values go back into the row saved.
    void vigilaCambios(const QString &tabla, const QStringList &claves, FilaCargada filaCargada,
        std::vector<CampoFicha> campos, std::function<QVariantList()> claveGuardada = {});
    // One more table the same save writes (the calendar beside its department), guarded alike
    // in the same transaction; a row it does not hold yet has nothing to guard.
    void vigilaTambien(const QString &tabla, const QStringList &claves, FilaCargada filaCargada,
        std::vector<CampoFicha> campos, std::function<QVariantList()> claveGuardada = {});
    // A set of rows the save writes whole, guarded alike row by row: a row another terminal
    // changed, added or deleted that this card left alone stays as the other left it; one both
    // changed refuses the save, named by its `rotulo`.
    void vigilaFilas(FilasFicha filas);
    // What `otra` guards, as its own change began (a panel of the card that loads and saves a
    // table on its own), guarded too by this one's save while this one is in a change.
    void vigilaTambien(VentanaMantenimiento &otra);
    // What the card shows in `caja`, as a field's state.
    static QVariant estadoCaja(const QWidget *caja);
    static CampoFicha campo(QWidget *caja, const QString &columna, const QString &rotulo);
    // The same, named by the caption of `rotulo` as it reads when the refusal is told (without
    // its closing colon).
    static CampoFicha campo(QWidget *caja, const QString &columna, const platform::Label *rotulo);
    // The row `lista` stands on, as the card was filled from it (empty with none). Entering
    // Modificación reads it again from the guarded table first, and the list tells the window
    // (rowMoved) while it still browses, so that the card shows the row as it is now.
    static FilaCargada filaActual(platform::RecordSet *lista);
    // The row and the card's fields as the change begins: entering Modificación does it, and a
    // window that edits the record it loads without modes calls it once the card is filled.
    // Entering another mode ends it.
    void empiezaCambio();
    // The save of a change, `guarda`, in one transaction with the guard: the row is locked and
    // read again first; a field edited here that another terminal changed since the card was
    // filled refuses the save (told, nothing written), and after `guarda` the columns this card
    // left untouched get back the values another terminal stored. Nothing is asked outside a
    // change. Gives `guarda`'s outcome (or the commit's), for the window to tell; nothing when
    // the guard refused or could not begin, already told. `despues`, when given, runs last in
    // the same transaction, once the row holds the other's values too (a copy of the saved row).
    std::optional<platform::Status> guardaCambio(const std::function<platform::Status()> &guarda,
        const std::function<platform::Status()> &despues = {});
    // Runs inside that transaction between the check and `guarda`, with the row held.
    static inline std::function<void()> alComprobar;

    // The checks in order: the first that fails is told ("Falso") with the focus on its field.
    static bool compruebaFicha(const std::vector<Comprobacion> &comprobaciones);
    // The number boxes under `ficha` against their ranges: the first out of range is told
    // ("Falso", naming the field) with the focus on it, its tab brought forward.
    static bool compruebaRangos(QWidget *ficha);
    // The refusal of a number out of its range, told as compruebaRangos tells it, with the
    // focus on `caja` under `ficha`.
    static void avisaFueraDeRango(QWidget *ficha, QWidget *caja, const QString &aviso);
    // The largest amount a box takes (data::kImporteMaximo).
    static constexpr double kImporteMaximo = data::kImporteMaximo;
    // A box holds what its column's limit (data::Limite) takes: an amount 0 up to kImporteMaximo,
    // a tariff price as far below 0, a percentage (a VAT rate) 0 to 100. The save's
    // compruebaRangos refuses anything else, naming `campo`, as the card captions the box.
    static void rango(platform::TextField *caja, data::Limite limite, const QString &campo);
    static void rangoImporte(platform::TextField *caja, const QString &campo);
    static void rangoPrecio(platform::TextField *caja, const QString &campo);
    static void rangoPorcentaje(platform::TextField *caja, const QString &campo);
    // The same, named as `rotulo` reads when the refusal is told (rotuloDe), as the guard's
    // notice names a field given by its caption.
    static void rango(
        platform::TextField *caja, data::Limite limite, const platform::Label *rotulo);
    static void rangoImporte(platform::TextField *caja, const platform::Label *rotulo);
    static void rangoPrecio(platform::TextField *caja, const platform::Label *rotulo);
    static void rangoPorcentaje(platform::TextField *caja, const platform::Label *rotulo);
    // A box's name in a notice, from the caption beside it as it reads now: without the
    // closing colon and the spaces around.
    static QString rotuloDe(const platform::Label *rotulo);
    // Each box of `cajas` holds at most its column's length in `tabla`, as the database
    // declares it. Typing stops there; a longer text from the keyboard or a paste is refused,
    // told with the field and both lengths, and the box keeps what it held.
    static void limitaAColumnas(
        const QString &tabla, const std::vector<std::pair<QWidget *, QString>> &cajas);
    // Names `caja` as its window captions it (`rotulo`) in the refusal of a text too long.
    static void rotula(QWidget *caja, const QString &rotulo);
    // A save or delete the database refused: a key already taken names the card's code,
    // anything else shows the driver's description under "Error: " and its number.
    static void avisaFalloSentencia(const platform::DbError &error, const QString &codigo);
    // "El código N ya existe...": a new record whose code another record already has.
    static void avisaCodigoRepetido(const QString &codigo);
    // A save refused because another terminal deleted its record meanwhile: told, and true;
    // false for any other outcome, which the window tells its own way.
    static bool avisaRegistroEliminado(const platform::Status &guardado);
    // "Eliminar Registro" asked with the question icon; true on Aceptar.
    static bool preguntaEliminar(const QString &pregunta);

    // The previous and next keys: nothing on an empty list; past either end the list comes
    // back to that end with the system beep.
    static void anterior(platform::RecordSet &lista);
    static void siguiente(platform::RecordSet &lista);

    // A click on `disparador` opens the keypad (or keyboard) on `destino`, unless the
    // terminal's touch entry is off (`lDesactivaTactil`; `siempre` opens it all the same) or the
    // box is disabled or locked.
    void tactilNumerico(QWidget *disparador, QWidget *destino, bool siempre = false);
    void tactilTexto(QWidget *disparador, QWidget *destino, bool siempre = false);
    // On entering, the code box is selected whole and the description's caret goes to its end.
    void seleccionAlEntrar(QLineEdit *codigo, QLineEdit *descripcion);
    // The keypad and the keyboard on `destino`, as their keys open them.
    void abreNumerico(QWidget *destino);
    void abreTeclado(QWidget *destino);
    // The keyboard on `destino` of `ventana`, for a window without this base: a text longer than
    // the box's column is told and left out, as a limited box's refusals are.
    static void tecladoEn(platform::Form *ventana, QWidget *destino);

    // The department's name beside its code: empty for no code or no such department.
    static void muestraNombreDpto(const platform::Label &codigo, platform::Label &nombre);
    // The code and description boxes as a save reads them first: each refusal told ("Falso"
    // icon) with the focus on its box, and nothing returned.
    static std::optional<std::pair<int, QString>> leeCodigoYDescripcion(
        QLineEdit *codigo, QLineEdit *descripcion);

    // The mode label at the head of the card, in the bold type every such window shows it.
    static platform::Label *creaEtiquetaModo(QWidget *padre);

    // With `lAjustarPantalla` on, the window grows by the screen's proportions.
    static void ajustaPantalla(platform::Form &ventana);
    static bool tactilActivo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tactil
    {
        QWidget *disparador;
        QWidget *destino;
        bool numerico;
        bool siempre;
    };
    platform::Form *m_ventana;
    platform::Label *m_etiquetaModo;
    ModoMantenimiento m_modo = ModoMantenimiento::Consulta;
    std::vector<Tactil> m_tactiles;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descripcion = nullptr;
    // The guard of each table the save writes (vigilaCambios, vigilaTambien).
    struct Vigilada
    {
        QString tabla;
        QStringList claves;
        FilaCargada filaCargada;
        std::vector<CampoFicha> campos;
        std::function<QVariantList()> claveGuardada;
        QSqlRecord cargada;
        std::vector<QVariant> estados;
        std::vector<std::pair<QString, QVariant>> ajenos;
    };
    std::vector<Vigilada> m_vigiladas;
    // The guard of a set of rows (vigilaFilas): the rows and the card's as the change began,
    // and the rows to put back as another terminal left them (none: it deleted that row).
    struct VigiladasFilas
    {
        FilasFicha filas;
        bool activa = false;
        QVariantList valores;
        std::map<int, QSqlRecord> cargadas;
        std::map<int, QVariantList> estados;
        std::vector<std::pair<int, std::optional<QSqlRecord>>> ajenas;
    };
    std::vector<VigiladasFilas> m_filas;
    std::vector<VentanaMantenimiento *> m_unidas;
    // The row read again under its lock: the fields both changed go to `ambos`, another
    // terminal's change of an untouched field to its `ajenos`.
    static platform::Status comparaFila(platform::Db &db, Vigilada &v, QStringList &ambos);
    static platform::Status escribeAjenos(platform::Db &db, Vigilada &v);
    // The same over a set of rows, each row as one field.
    static platform::Status comparaFilas(platform::Db &db, VigiladasFilas &v, QStringList &ambos);
    static platform::Status escribeFilasAjenas(platform::Db &db, VigiladasFilas &v);
    // The rows `v` picks as they stand, by key (locked on PostgreSQL).
    static platform::Result<std::map<int, QSqlRecord>> leeFilas(
        platform::Db &db, const VigiladasFilas &v, bool bloquea);
    // The rows the card was filled from, read again into their lists.
    void releeFichas();
    // This guard's tables in a change, with their notes of another terminal's values cleared.
    void enCambio(std::vector<Vigilada *> &filas, std::vector<VigiladasFilas *> &conjuntos);
};

} // namespace kuz::maintenance
