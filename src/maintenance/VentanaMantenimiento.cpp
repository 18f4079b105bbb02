/*
 * Drives a grid-and-card maintenance window: it switches between browsing, adding and changing,
 * and guards a change against what other terminals save meanwhile. When a change starts, ponModo
 * rereads the rows and empiezaCambio keeps the loaded row and the state of the boxes. guardaCambio
 * later compares that snapshot with the database and the card inside one transaction: a value
 * changed on both sides stops the save, and one changed just elsewhere is put back after the
 * card's own write. Tables and row sets have to be registered before the change begins, or they
 * have no snapshot. The rest serves the boxes: ranges, text lengths, pasting, touch pads and
 * notices.
 */
#include "maintenance/VentanaMantenimiento.h"

#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/LargoColumnas.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "platform/forms/ScreenFit.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace kuz::maintenance {

using namespace platform;

// Without a default, a compiler can warn of a mode left out of the switch; the text after it
// serves Consulta.
QString textoModo(ModoMantenimiento modo)
{
    switch (modo) {
    case ModoMantenimiento::Alta:
        return QStringLiteral("Alta");
    case ModoMantenimiento::Modificacion:
        return QStringLiteral("Modificación");
    case ModoMantenimiento::Consulta:
        break;
    }
    return QStringLiteral("Consulta");
}

VentanaMantenimiento::VentanaMantenimiento(Form *ventana, Label *etiquetaModo)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_etiquetaModo(etiquetaModo)
{ }

void VentanaMantenimiento::ponModo(ModoMantenimiento modo)
{
    // True just on the way into a change. Calling again with Modificacion while already changing
    // takes no new snapshot, which would otherwise hide what other terminals saved since the first
    // one.
    const bool empieza
        = modo == ModoMantenimiento::Modificacion && m_modo != ModoMantenimiento::Modificacion;
    // The card a change starts from is the row as it is now, not as the list read it: another
    // terminal's save meanwhile shows, and the guard's advice to modify again then leads to a
    // save. The window fills the card while it still browses.
    if (empieza)
        releeFichas();
    m_modo = modo;
    lAlta = modo == ModoMantenimiento::Alta;
    lModificacion = modo == ModoMantenimiento::Modificacion;
    const bool edita = editando();
    if (m_etiquetaModo)
        m_etiquetaModo->setCaption(textoModo(modo));
    for (QWidget *w : botonesConsulta)
        w->setVisible(!edita);
    for (QWidget *w : botonesEdicion)
        w->setVisible(edita);
    for (QWidget *w : zonaConsulta)
        w->setEnabled(!edita);
    for (QWidget *w : zonaEdicion)
        w->setEnabled(edita);
    for (QWidget *w : activosEdicion)
        w->setEnabled(edita);
    // Runs after activosEdicion, so a widget in both lists ends up enabled just in Alta: that is
    // how a box can be open for a new record and closed during a change.
    for (QWidget *w : activosAlta)
        w->setEnabled(modo == ModoMantenimiento::Alta);
    // Comes after the enabling above, since a disabled widget takes no focus.
    if (edita && focoEdicion && focoEdicion->isEnabled())
        focoEdicion->setFocus();
    // The snapshot is taken last, with the card filled and the mode set. In any other mode it is
    // emptied, and enCambio then finds nothing to guard.
    if (empieza) {
        empiezaCambio();
    } else if (modo != ModoMantenimiento::Modificacion) {
        for (Vigilada &v : m_vigiladas)
            v.cargada = QSqlRecord();
        for (VigiladasFilas &v : m_filas)
            v.activa = false;
    }
}

namespace {

// Two values of one column alike as the card shows them: a Null as an empty text or a 0, an
// amount by its ten-thousandths.
bool mismoValor(const QVariant &a, const QVariant &b)
{
    // Text that is no number also converts to 0, so "abc" would pass for empty; the Importe
    // conversion has to succeed as well.
    const auto vacio = [](const QVariant &v) {
        if (v.isNull())
            return true;
        const QString t = v.toString().trimmed();
        return t.isEmpty() || (t.toDouble() == 0 && Importe::fromVariant(v).ok());
    };
    // Empty and 0 are alike just when one side is Null: Null against "0.00" is no change, while an
    // empty text against "0" goes on to the comparisons below.
    if (a.isNull() || b.isNull())
        return vacio(a) && vacio(b);
    if (a == b || a.toString() == b.toString())
        return true;
    // Catches amounts written differently: 12.5 and 12.5000 differ as text but both come to 125000
    // units.
    const auto i = Importe::fromVariant(a);
    const auto j = Importe::fromVariant(b);
    return i.ok() && j.ok() && i->units() == j->units();
}

} // namespace

// The order of the tests matters: a QCheckBox is also a QAbstractButton, and isChecked would not
// tell its partial state from the full one. What none of the four tests matches falls to
// controlValue.
QVariant VentanaMantenimiento::estadoCaja(const QWidget *caja)
{
    if (auto *marca = qobject_cast<const QCheckBox *>(caja))
        return int(marca->checkState());
    if (auto *boton = qobject_cast<const QAbstractButton *>(caja))
        return boton->isChecked();
    if (auto *lista = qobject_cast<const QComboBox *>(caja))
        return lista->currentText();
    if (auto *fecha = qobject_cast<const QDateTimeEdit *>(caja))
        return fecha->dateTime();
    return controlValue(caja);
}

CampoFicha VentanaMantenimiento::campo(QWidget *caja, const QString &columna, const QString &rotulo)
{
    // The box is read each time the function is called, which lets the same field give its state
    // at the start and again at the save. Just the pointer is kept, so the box must outlive the
    // guard.
    return { columna, rotulo, [caja] { return estadoCaja(caja); } };
}

CampoFicha VentanaMantenimiento::campo(QWidget *caja, const QString &columna, const Label *rotulo)
{
    CampoFicha c = campo(caja, columna, rotulo->caption());
    // Read when the name is needed, so a label captioned anew later is named by its current text.
    c.rotuloActual = [rotulo] { return rotuloDe(rotulo); };
    return c;
}

QString VentanaMantenimiento::rotuloDe(const Label *rotulo)
{
    // Trimmed on both sides of the colon's removal: "Nombre : " becomes "Nombre :", then "Nombre
    // ", then "Nombre".
    QString texto = rotulo->caption().trimmed();
    if (texto.endsWith(u':'))
        texto.chop(1);
    return texto.trimmed();
}

FilaCargada VentanaMantenimiento::filaActual(RecordSet *lista)
{
    // With no current row the record is empty, and enCambio leaves a table with an empty loaded
    // row unguarded. The list goes along so that releeFichas can reread it.
    return { [lista] {
                return lista->currentRow() >= 0 ? lista->record(lista->currentRow()) : QSqlRecord();
            },
        lista };
}

void VentanaMantenimiento::vigilaCambios(const QString &tabla, const QStringList &claves,
    FilaCargada filaCargada, std::vector<CampoFicha> campos,
    std::function<QVariantList()> claveGuardada)
{
    // Just the single rows are replaced; row sets from vigilaFilas and joined panels stay
    // registered.
    m_vigiladas.clear();
    vigilaTambien(
        tabla, claves, std::move(filaCargada), std::move(campos), std::move(claveGuardada));
}

void VentanaMantenimiento::vigilaTambien(const QString &tabla, const QStringList &claves,
    FilaCargada filaCargada, std::vector<CampoFicha> campos,
    std::function<QVariantList()> claveGuardada)
{
    // The members left empty at the end are the snapshot and the other terminal's values, filled
    // by empiezaCambio and comparaFila.
    m_vigiladas.push_back({ tabla, claves, std::move(filaCargada), std::move(campos),
        std::move(claveGuardada), {}, {}, {} });
}

void VentanaMantenimiento::vigilaFilas(FilasFicha filas)
{
    VigiladasFilas v;
    v.filas = std::move(filas);
    m_filas.push_back(std::move(v));
}

void VentanaMantenimiento::vigilaTambien(VentanaMantenimiento &otra)
{
    // Joined to itself, a window would collect its own rows twice in guardaCambio. Just the
    // pointer is kept, so the joined panel must live as long as this one saves.
    Q_ASSERT(&otra != this);
    m_unidas.push_back(&otra);
}

void VentanaMantenimiento::empiezaCambio()
{
    for (Vigilada &v : m_vigiladas) {
        v.ajenos.clear();
        v.estados.clear();
        // Without a reader the loaded row stays empty, and the table is not guarded.
        v.cargada = v.filaCargada.lee ? v.filaCargada.lee() : QSqlRecord();
        // The states are matched to the fields by position; comparaFila relies on that, and
        // enCambio checks that the two sizes agree.
        for (const CampoFicha &c : v.campos)
            v.estados.push_back(c.estado());
    }
    for (VigiladasFilas &v : m_filas) {
        v.ajenas.clear();
        v.activa = false;
        v.valores = v.filas.valores ? v.filas.valores() : QVariantList();
        // With no values for its condition the set has no owner row yet, so it stays inactive for
        // this change.
        if (v.valores.isEmpty())
            continue;
        // Unread, the rows cannot be told from the card: the save then goes unguarded, as the
        // card itself could not be filled either.
        auto cargadas = leeFilas(terminal::ConexionBD(), v, false);
        if (!cargadas.ok())
            continue;
        v.cargadas = *cargadas;
        v.estados = v.filas.estado();
        v.activa = true;
    }
}

void VentanaMantenimiento::releeFichas()
{
    std::vector<RecordSet *> releidas;
    for (Vigilada &v : m_vigiladas) {
        RecordSet *lista = v.filaCargada.lista;
        // A list that feeds several guarded tables is reread once, with the table and keys of the
        // first of them that qualifies.
        if (!lista || v.tabla.isEmpty() || lista->currentRow() < 0
            || std::find(releidas.begin(), releidas.end(), lista) != releidas.end())
            continue;
        releidas.push_back(lista);
        // A row deleted meanwhile stays as shown: the save tells it.
        const auto comoSeMuestra = [&v](const QString &columna, const QVariant &valor) {
            // The fresh value is turned into the form the list shows, because comparaFila later
            // compares in that same form; a raw value here would look like another terminal's
            // change.
            for (const CampoFicha &c : v.campos)
                if (c.comoSeMuestra && c.columna.compare(columna, Qt::CaseInsensitive) == 0)
                    return c.comoSeMuestra(valor);
            return valor;
        };
        // A failure is just logged: the change goes on from the row as the list already had it.
        if (const Status s
            = lista->rereadCurrent(terminal::ConexionBD(), v.tabla, v.claves, comoSeMuestra);
            !s.ok())
            qWarning("%s: %s", qPrintable(v.tabla), qPrintable(s.error()));
    }
}

// Adds pointers into m_vigiladas and m_filas, so neither may grow or shrink while guardaCambio
// works with them. What an earlier, stopped save collected is cleared first, or it would be
// written by this one.
void VentanaMantenimiento::enCambio(
    std::vector<Vigilada *> &filas, std::vector<VigiladasFilas *> &conjuntos)
{
    for (Vigilada &v : m_vigiladas) {
        v.ajenos.clear();
        if (!v.tabla.isEmpty() && !v.cargada.isEmpty() && v.estados.size() == v.campos.size())
            filas.push_back(&v);
    }
    for (VigiladasFilas &v : m_filas) {
        v.ajenas.clear();
        if (v.activa)
            conjuntos.push_back(&v);
    }
}

// Returns no value when the save was stopped before `guarda` ran, and the person has then been
// told already. A Status is the outcome of the save itself, which is left to the caller to tell.
std::optional<Status> VentanaMantenimiento::guardaCambio(
    const std::function<Status()> &guarda, const std::function<Status()> &despues)
{
    std::vector<Vigilada *> vigiladas;
    std::vector<VigiladasFilas *> conjuntos;
    enCambio(vigiladas, conjuntos);
    // Nothing to guard, as with a new record. Alone, `guarda` runs with no transaction opened
    // here; with `despues`, both share one that is committed just when both succeed.
    if (vigiladas.empty() && conjuntos.empty()) {
        if (!despues)
            return guarda();
        Transaction t(terminal::ConexionBD());
        Status hecho = t.active() ? guarda() : Status::failure(t.error());
        if (hecho.ok())
            hecho = despues();
        if (hecho.ok())
            hecho = t.commit();
        return hecho;
    }
    // A joined panel counts only inside this card's change: a new record has none of its rows.
    for (VentanaMantenimiento *otra : m_unidas)
        otra->enCambio(vigiladas, conjuntos);
    // Called on both ways out below, so that values collected for this attempt never reach the
    // next.
    const auto olvida = [&] {
        for (Vigilada *v : vigiladas)
            v->ajenos.clear();
        for (VigiladasFilas *v : conjuntos)
            v->ajenas.clear();
    };
    Db &db = terminal::ConexionBD();
    // Told once the transaction has ended, so that no notice holds the row locked.
    QString fallo, codigo;
    QStringList ambos;
    {
        // Another terminal holding the row past the lock wait is told as every busy save is; a
        // row it deleted meanwhile, as every save over a deleted record is.
        const auto falla = [&db, &fallo, &codigo](const Status &error) {
            if (data::esRegistroEliminado(error)) {
                fallo = error.error();
                codigo = error.code();
            } else if (db.lastError().kind == DbErrorKind::Busy) {
                fallo = DbError::userText(DbErrorKind::Busy);
                codigo = QStringLiteral("Error");
            } else {
                fallo = error.error();
                codigo = QStringLiteral("Error: ") + db.lastError().code;
            }
        };
        Transaction t(db);
        if (!t.active())
            falla(Status::failure(t.error()));
        // A non-empty `fallo` is also the stop flag: after the first failure nothing more is read.
        // Conflicts do not stop the loops, so `ambos` gathers every field to name them in a single
        // notice.
        for (VigiladasFilas *v : conjuntos) {
            if (!fallo.isEmpty())
                break;
            if (const Status leidas = comparaFilas(db, *v, ambos); !leidas.ok())
                falla(leidas);
        }
        for (Vigilada *v : vigiladas) {
            if (!fallo.isEmpty())
                break;
            if (const Status leida = comparaFila(db, *v, ambos); !leida.ok())
                falla(leida);
        }
        if (fallo.isEmpty() && ambos.isEmpty()) {
            if (alComprobar)
                alComprobar();
            // The card's save goes first and the other terminal's values over it, because a card
            // that writes all its columns also writes the old ones. Example: a price loaded as 10
            // and set to 12 elsewhere, with its box untouched: `guarda` may store 10 again, and
            // escribeAjenos then puts 12 back.
            Status hecho = guarda();
            for (Vigilada *v : vigiladas)
                if (hecho.ok())
                    hecho = escribeAjenos(db, *v);
            for (VigiladasFilas *v : conjuntos)
                if (hecho.ok())
                    hecho = escribeFilasAjenas(db, *v);
            if (hecho.ok() && despues)
                hecho = despues();
            // Commits once every step has succeeded; with a failure in any of them, `despues`
            // included, the commit is skipped.
            if (hecho.ok())
                hecho = t.commit();
            olvida();
            return hecho;
        }
    }
    olvida();
    if (!fallo.isEmpty())
        common::MuestraFallo({}, fallo, codigo);
    else
        common::MuestraAviso(
            QStringLiteral("Otro terminal ha cambiado %1 mientras se editaba: no se "
                           "ha guardado nada. Cancele y vuelva a modificar la ficha.")
                .arg(
                    QStringLiteral("«") + ambos.join(QStringLiteral("», «")) + QStringLiteral("»")),
            QStringLiteral("Ficha cambiada en otro terminal"), QStringLiteral("Falso"));
    return std::nullopt;
}

namespace {

// The condition on a guarded row's key; none for a table of one row without a key.
QString dondeClaves(const QStringList &donde)
{
    return donde.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
}

} // namespace

Status VentanaMantenimiento::comparaFila(Db &db, Vigilada &v, QStringList &ambos)
{
    QStringList columnas;
    // Table, column and key names are joined into the SQL as they are, so they must be identifiers
    // fixed by the program; just the key's values are bound.
    for (const CampoFicha &c : v.campos)
        columnas << c.columna;
    QStringList donde;
    QVariantList clave;
    for (const QString &k : v.claves) {
        donde << k + QStringLiteral(" = ?");
        // The key comes from the loaded row and not from the card, where it may have been edited.
        clave << v.cargada.value(k);
    }
    // The row locked as it is read (SQLite's writer already holds the whole database): another
    // terminal's save waits for this one to end, and then finds its change.
    const auto fila = db.first(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + v.tabla + dondeClaves(donde)
            + (db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        clave);
    if (!fila.ok())
        return Status::failure(fila.error(), fila.code());
    // The row the card was filled from, deleted meanwhile: the save would write it back, or
    // nothing, with no word. Refused here for every card, before the save writes anything.
    if (!fila->has_value())
        return data::registroEliminado();
    // Three versions meet here. With 10 loaded and 10 stored now, the column is skipped whatever
    // the card says. With 12 stored now, an untouched box sends 12 to `ajenos`, and an edited one
    // puts the field's name in `ambos`.
    for (size_t i = 0; i < v.campos.size(); ++i) {
        const CampoFicha &c = v.campos[i];
        const QVariant ahora = (*fila)->value(c.columna);
        if (mismoValor(
                c.comoSeMuestra ? c.comoSeMuestra(ahora) : ahora, v.cargada.value(c.columna)))
            continue;
        // The box is compared with its own state at the start, not with the database, so text
        // typed and then restored counts as untouched.
        if (c.estado() != v.estados[i]) {
            if (const QString nombre = c.nombre(); !ambos.contains(nombre))
                ambos << nombre;
        } else {
            // Kept as the database gave it, not as shown, since it is written back by
            // escribeAjenos.
            v.ajenos.emplace_back(c.columna, ahora);
        }
    }
    return {};
}

Status VentanaMantenimiento::escribeAjenos(Db &db, Vigilada &v)
{
    if (v.ajenos.empty())
        return {};
    QStringList columnas;
    QVariantList valores;
    for (const auto &[columna, valor] : v.ajenos) {
        columnas << columna + QStringLiteral(" = ?");
        valores << valor;
    }
    QStringList donde;
    // The save may have changed the key. claveGuardada then gives the new one, with as many values
    // as there are keys; an empty answer means the loaded key still holds.
    const QVariantList guardada = v.claveGuardada ? v.claveGuardada() : QVariantList();
    Q_ASSERT(guardada.isEmpty() || guardada.size() == v.claves.size());
    for (qsizetype i = 0; i < v.claves.size(); ++i) {
        donde << v.claves[i] + QStringLiteral(" = ?");
        // Added after the SET values, as the marks of the WHERE follow them in the statement.
        valores << (guardada.isEmpty() ? v.cargada.value(v.claves[i]) : guardada[i]);
    }
    const auto r = db.exec(QStringLiteral("UPDATE ") + v.tabla + QStringLiteral(" SET ")
            + columnas.join(QStringLiteral(", ")) + dondeClaves(donde),
        valores);
    if (!r.ok())
        return Status::failure(r.error(), QStringLiteral("Error: ") + r.code());
    // The other's values would be lost without a word: the whole save goes back instead.
    if (*r == 0)
        return Status::failure(
            QStringLiteral("Otro terminal ha cambiado o borrado este registro. Vuelva a leerlo."),
            QStringLiteral("Ficha cambiada en otro terminal"));
    return {};
}

// `bloquea` asks for the rows to be locked as they are read: not wanted when a change starts,
// needed when its save compares.
Result<std::map<int, QSqlRecord>> VentanaMantenimiento::leeFilas(
    Db &db, const VigiladasFilas &v, bool bloquea)
{
    const auto filas = db.query(QStringLiteral("SELECT ") + v.filas.copia.join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + v.filas.tabla + QStringLiteral(" WHERE ") + v.filas.donde
            + (bloquea && db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE")
                                                            : QString()),
        v.valores);
    if (!filas.ok())
        return Result<std::map<int, QSqlRecord>>::failureOf(filas);
    std::map<int, QSqlRecord> porClave;
    // The key column must be among those of `copia` and hold whole numbers. Two rows with the same
    // key would leave just the last, so it has to be unique within the set.
    for (const QSqlRecord &f : *filas)
        porClave[f.value(v.filas.clave).toInt()] = f;
    return porClave;
}

Status VentanaMantenimiento::comparaFilas(Db &db, VigiladasFilas &v, QStringList &ambos)
{
    // Goes before the read: the FOR UPDATE of leeFilas locks the rows that exist, not those
    // another terminal could still insert.
    if (v.filas.bloquea)
        if (const Status s = v.filas.bloquea(); !s.ok())
            return s;
    const auto ahora = leeFilas(db, v, true);
    if (!ahora.ok())
        return Status::failureOf(ahora);
    // A null pointer stands for a row that is not there: missing on both sides is equal, missing
    // on one is a change. Just `columnas` are compared, although `copia` is what gets written
    // back.
    const auto igualFila = [&v](const QSqlRecord *a, const QSqlRecord *b) {
        if (!a || !b)
            return !a && !b;
        for (const QString &c : v.filas.columnas)
            if (!mismoValor(a->value(c), b->value(c)))
                return false;
        return true;
    };
    const auto igualCarta = [](const QVariantList *a, const QVariantList *b) {
        if (!a || !b)
            return !a && !b;
        if (a->size() != b->size())
            return false;
        for (qsizetype i = 0; i < a->size(); ++i)
            if (!mismoValor((*a)[i], (*b)[i]))
                return false;
        return true;
    };
    const auto busca = [](const auto &mapa, int k) {
        const auto it = mapa.find(k);
        return it == mapa.end() ? nullptr : &it->second;
    };
    const std::map<int, QVariantList> carta = v.filas.estado();
    // The keys loaded at the start plus those that appeared since. With 1 and 2 loaded and 2 and 3
    // stored now, it visits 1 (deleted elsewhere), 2 and 3 (added elsewhere). A row added just on
    // the card is in neither map and is left to the card's own save.
    std::vector<int> claves;
    for (const auto &[k, fila] : v.cargadas)
        claves.push_back(k);
    for (const auto &[k, fila] : *ahora)
        if (!v.cargadas.count(k))
            claves.push_back(k);
    for (const int k : claves) {
        const QSqlRecord *guardada = busca(*ahora, k);
        if (igualFila(guardada, busca(v.cargadas, k)))
            continue;
        // The row changed in the database; if the card's row of that key also differs from its
        // state at the start, it is a conflict.
        if (!igualCarta(busca(carta, k), busca(v.estados, k))) {
            const QString rotulo = v.filas.rotulo(k);
            if (!ambos.contains(rotulo))
                ambos << rotulo;
        } else {
            // No record means that the other terminal deleted the row; escribeFilasAjenas then
            // deletes it again and inserts nothing.
            v.ajenas.emplace_back(
                k, guardada ? std::optional<QSqlRecord>(*guardada) : std::nullopt);
        }
    }
    return {};
}

Status VentanaMantenimiento::escribeFilasAjenas(Db &db, VigiladasFilas &v)
{
    QStringList marcas;
    for (qsizetype i = 0; i < v.filas.copia.size(); ++i)
        marcas << QStringLiteral("?");
    // Deleting and then inserting covers the three cases alike: a row changed, added or deleted
    // elsewhere, whatever the card's save left under that key. For that reason a DELETE that finds
    // no row is no failure.
    for (const auto &[k, fila] : v.ajenas) {
        const auto borrada = db.exec(QStringLiteral("DELETE FROM ") + v.filas.tabla
                + QStringLiteral(" WHERE ") + v.filas.donde + QStringLiteral(" AND ")
                + v.filas.clave + QStringLiteral(" = ?"),
            QVariantList(v.valores) << k);
        if (!borrada.ok())
            return Status::failure(borrada.error(), QStringLiteral("Error: ") + borrada.code());
        if (!fila)
            continue;
        QVariantList valores;
        // The values follow the order of `copia`, which also gives the INSERT its column list and
        // its number of marks.
        for (const QString &c : v.filas.copia)
            valores << fila->value(c);
        const auto puesta
            = db.exec(QStringLiteral("INSERT INTO ") + v.filas.tabla + QStringLiteral(" (")
                    + v.filas.copia.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                valores);
        if (!puesta.ok())
            return Status::failure(puesta.error(), QStringLiteral("Error: ") + puesta.code());
    }
    return {};
}

void VentanaMantenimiento::CambiaModo(bool edita)
{
    // With `edita`, lAlta chooses between a new record and a change, so it has to be set before
    // the call, as alta and modificacion do.
    ponModo(!edita  ? ModoMantenimiento::Consulta
            : lAlta ? ModoMantenimiento::Alta
                    : ModoMantenimiento::Modificacion);
}

void VentanaMantenimiento::LimpiaFicha()
{
    if (limpiaFicha)
        limpiaFicha();
}

void VentanaMantenimiento::alta()
{
    // The flags are set before the card is cleared, so that limpiaFicha can already see which mode
    // is coming; the mode change, which moves the focus, goes last.
    lAlta = true;
    lModificacion = false;
    LimpiaFicha();
    CambiaModo(true);
}

void VentanaMantenimiento::modificacion()
{
    // Setting the flag ahead does not cost the snapshot: ponModo looks at m_modo, which still
    // holds the earlier mode.
    lModificacion = true;
    lAlta = false;
    CambiaModo(true);
}

// Going back to Consulta also drops the snapshot of the change, so the next one starts from a
// fresh reading.
void VentanaMantenimiento::terminaEdicion()
{
    lAlta = false;
    lModificacion = false;
    CambiaModo(false);
}

void VentanaMantenimiento::primeraActivacion(bool hayFilas)
{
    // Acts once; later activations leave the row buttons as they are.
    if (!lPrimeraVez)
        return;
    habilitaFilas(hayFilas);
    lPrimeraVez = false;
}

void VentanaMantenimiento::habilitaFilas(bool hayFilas)
{
    for (QWidget *w : botonesFila)
        w->setEnabled(hayFilas);
}

bool VentanaMantenimiento::compruebaFicha(const std::vector<Comprobacion> &comprobaciones)
{
    // Stops at the first check that fails, so their order is the order in which the person meets
    // them, one notice at a time.
    for (const Comprobacion &c : comprobaciones) {
        if (c.valida())
            continue;
        common::MuestraAviso(c.mensaje, c.titulo, QStringLiteral("Falso"));
        if (c.foco)
            c.foco->setFocus();
        return false;
    }
    return true;
}

bool VentanaMantenimiento::compruebaRangos(QWidget *ficha)
{
    TextField *caja = primeraFueraDeRango(ficha);
    if (!caja)
        return true;
    avisaFueraDeRango(ficha, caja, caja->fueraDeRango());
    return false;
}

void VentanaMantenimiento::avisaFueraDeRango(QWidget *ficha, QWidget *caja, const QString &aviso)
{
    common::MuestraAviso(aviso, QStringLiteral("Valor fuera de rango"), QStringLiteral("Falso"));
    // A box on a tab not shown takes no focus: its tab comes forward first.
    for (QWidget *w = caja; w && w != ficha; w = w->parentWidget()) {
        // A page's parent is the stack inside the QTabWidget, not the tab widget itself, hence the
        // step to the grandparent. The climb goes on up to `ficha`, so tabs within tabs all come
        // forward.
        QWidget *pila = w->parentWidget();
        auto *pestañas = pila ? qobject_cast<QTabWidget *>(pila->parentWidget()) : nullptr;
        if (pestañas && pestañas->indexOf(w) >= 0)
            pestañas->setCurrentWidget(w);
    }
    caja->setFocus();
}

void VentanaMantenimiento::rango(TextField *caja, data::Limite limite, const QString &campo)
{
    const data::Rango r = data::rango(limite);
    caja->setRango(r.minimo, r.maximo, campo);
}

void VentanaMantenimiento::rangoImporte(TextField *caja, const QString &campo)
{
    rango(caja, data::Limite::Importe, campo);
}

void VentanaMantenimiento::rangoPrecio(TextField *caja, const QString &campo)
{
    rango(caja, data::Limite::Precio, campo);
}

void VentanaMantenimiento::rangoPorcentaje(TextField *caja, const QString &campo)
{
    rango(caja, data::Limite::Porcentaje, campo);
}

void VentanaMantenimiento::rango(TextField *caja, data::Limite limite, const Label *rotulo)
{
    const data::Rango r = data::rango(limite);
    // The caption is read when a refusal is told, not now; the overload that takes a text fixes
    // the name at once.
    caja->setRango(r.minimo, r.maximo, [rotulo] { return rotuloDe(rotulo); });
}

void VentanaMantenimiento::rangoImporte(TextField *caja, const Label *rotulo)
{
    rango(caja, data::Limite::Importe, rotulo);
}

void VentanaMantenimiento::rangoPrecio(TextField *caja, const Label *rotulo)
{
    rango(caja, data::Limite::Precio, rotulo);
}

void VentanaMantenimiento::rangoPorcentaje(TextField *caja, const Label *rotulo)
{
    rango(caja, data::Limite::Porcentaje, rotulo);
}

namespace {

// The property that names a limited box's field in the refusal of a text too long, and the one
// that names it as its window captions it, which comes first.
const char *const kCampoLimitado = "kuzCampoLimitado";
const char *const kRotuloCaja = "kuzRotuloCaja";
// A line box's own limit, when nothing holds it shorter.
constexpr int kSinLimite = 32767;

QLineEdit *lineaDe(QWidget *caja)
{
    // Null for a combo that cannot be typed in; callers have to allow for it.
    if (auto *lista = qobject_cast<QComboBox *>(caja))
        return lista->lineEdit();
    return qobject_cast<QLineEdit *>(caja);
}

void avisaLargo(const QWidget *caja, int limite, qsizetype largo)
{
    // The window's caption comes first, then the column's name, then the widget's own.
    QString campo = caja->property(kRotuloCaja).toString();
    if (campo.isEmpty())
        campo = caja->property(kCampoLimitado).toString();
    if (campo.isEmpty())
        campo = caja->objectName();
    common::MuestraAviso(QStringLiteral("«%1» admite %2 caracteres y el texto tiene %3: no se ha "
                                        "cambiado.")
                             .arg(campo)
                             .arg(limite)
                             .arg(largo),
        QStringLiteral("Texto demasiado largo"), QStringLiteral("Falso"));
}

// Refuses a paste or a drop into a limited box that would not fit whole, instead of cutting it.
class PegadoLimitado : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box of several lines takes the mouse's menu and drops on its viewport.
        auto *caja = qobject_cast<QWidget *>(watched);
        if (auto *texto = qobject_cast<QPlainTextEdit *>(caja ? caja->parentWidget() : nullptr);
            texto && texto->viewport() == caja)
            caja = texto;
        switch (event->type()) {
        // The box's own menu is replaced by one whose paste is checked. For a box that is neither
        // kind of text box, the event goes on as usual.
        case QEvent::ContextMenu:
            return menuConPegado(caja, static_cast<QContextMenuEvent *>(event)->globalPos());
        case QEvent::Drop: {
            auto *soltado = static_cast<QDropEvent *>(event);
            // A drop is counted with the selection kept, unlike a paste, which replaces it.
            if (cabe(caja, soltado->mimeData()->text(), false))
                return false;
            soltado->ignore();
            return true;
        }
        case QEvent::KeyPress:
            // Just the paste keys are tested. A paste that fits returns false and is carried out
            // by the box itself; one that does not is swallowed here.
            return static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)
                && !cabe(caja, QGuiApplication::clipboard()->text(), true);
        default:
            return false;
        }
    }

private:
    // Whether `nuevo` fits in `caja` beside what stays (the selection goes when `reemplaza`);
    // told when it does not.
    static bool cabe(QWidget *caja, const QString &nuevo, bool reemplaza)
    {
        const int limite = platform::largoLimite(caja);
        if (limite <= 0)
            return true;
        // Example with a limit of 10, a text of 8 characters, 3 of them selected, and 5 new ones:
        // pasting gives 5 + 8 - 3 = 10 and fits, dropping gives 5 + 8 = 13 and is refused.
        qsizetype largo = nuevo.size();
        if (auto *linea = qobject_cast<QLineEdit *>(caja))
            largo += linea->text().size() - (reemplaza ? linea->selectedText().size() : 0);
        else if (auto *texto = qobject_cast<QPlainTextEdit *>(caja))
            largo += texto->toPlainText().size()
                - (reemplaza ? texto->textCursor().selectedText().size() : 0);
        if (largo <= limite)
            return true;
        avisaLargo(caja, limite, largo);
        return false;
    }

    // The box's own menu, whose paste goes through the same check.
    static bool menuConPegado(QWidget *caja, const QPoint &donde)
    {
        QMenu *menu = nullptr;
        std::function<void()> pega;
        if (auto *linea = qobject_cast<QLineEdit *>(caja)) {
            menu = linea->createStandardContextMenu();
            pega = [linea] { linea->paste(); };
        } else if (auto *texto = qobject_cast<QPlainTextEdit *>(caja)) {
            menu = texto->createStandardContextMenu();
            pega = [texto] { texto->paste(); };
        }
        if (!menu)
            return false;
        // The menu names its paste by the keys beside it.
        const QString teclas
            = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *pegar : menu->actions()) {
            if (pegar->objectName() != QLatin1String("edit-paste")
                && !pegar->text().endsWith(teclas))
                continue;
            // Qt's own paste has to be unhooked first, or it would run beside the checked one and
            // put the text in regardless.
            pegar->disconnect(SIGNAL(triggered(bool)));
            QObject::connect(pegar, &QAction::triggered, caja, [caja, pega] {
                if (cabe(caja, QGuiApplication::clipboard()->text(), true))
                    pega();
            });
        }
        // Blocks until the menu closes, which is why it can be deleted right after. Returning true
        // keeps the box from opening a second menu.
        menu->exec(donde);
        delete menu;
        return true;
    }
};

} // namespace

void VentanaMantenimiento::rotula(QWidget *caja, const QString &rotulo)
{
    // For a combo the name goes on its inner line, the widget that limitaAColumnas limits and
    // avisaLargo asks.
    QWidget *destino = lineaDe(caja);
    (destino ? destino : caja)->setProperty(kRotuloCaja, rotulo);
}

void VentanaMantenimiento::limitaAColumnas(
    const QString &tabla, const std::vector<std::pair<QWidget *, QString>> &cajas)
{
    // Without the lengths the boxes stay as they are and the database still refuses, in Spanish.
    if (const Status s = platform::limitaAColumnas(terminal::ConexionBD(), tabla, cajas); !s.ok())
        qWarning("Longitudes de %s: %s", qPrintable(tabla), qPrintable(s.error()));
    for (const auto &[caja, columna] : cajas) {
        QWidget *destino = lineaDe(caja);
        if (!destino)
            destino = caja;
        // Boxes without a limit need no filter. The property also marks those already done, so a
        // second call does not install another filter and tell each refusal twice.
        if (platform::largoLimite(destino) <= 0 || destino->property(kCampoLimitado).isValid())
            continue;
        destino->setProperty(kCampoLimitado, columna);
        // Owned by the box it watches, so it goes away with it.
        auto *filtro = new PegadoLimitado(destino);
        destino->installEventFilter(filtro);
        if (auto *texto = qobject_cast<QPlainTextEdit *>(destino))
            texto->viewport()->installEventFilter(filtro);
    }
}

void VentanaMantenimiento::avisaCodigoRepetido(const QString &codigo)
{
    common::MuestraAviso(QStringLiteral("El código ") + codigo + QStringLiteral(" ya existe..."),
        QStringLiteral("Error de código"), QStringLiteral("Falso"));
}

void VentanaMantenimiento::avisaFalloSentencia(const DbError &error, const QString &codigo)
{
    // `codigo` is used just for a duplicate key, where it names the code that already exists.
    if (error.kind == DbErrorKind::Busy)
        common::MuestraAviso(
            DbError::userText(DbErrorKind::Busy), QStringLiteral("Error"), QStringLiteral("Falso"));
    else if (error.isUniqueViolation())
        avisaCodigoRepetido(codigo);
    else {
        // The person reads it in Spanish; the driver's own words stay in the log.
        qWarning("%s", qPrintable(error.describe()));
        common::MuestraAviso(
            error.userMessage(), QStringLiteral("Error: ") + error.code, QStringLiteral("Falso"));
    }
}

bool VentanaMantenimiento::avisaRegistroEliminado(const Status &guardado)
{
    // True means the person has been told, so the caller stays silent. A success and the other
    // failures give false.
    if (!data::esRegistroEliminado(guardado))
        return false;
    common::MuestraFallo({}, guardado.error(), guardado.code());
    return true;
}

bool VentanaMantenimiento::preguntaEliminar(const QString &pregunta)
{
    // Just the answer -1 confirms; with any other the record stays.
    return common::PreguntaMensaje(pregunta, 32, QStringLiteral("Eliminar Registro")) == -1;
}

void VentanaMantenimiento::anterior(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.subeUno();
}

void VentanaMantenimiento::siguiente(RecordSet &lista)
{
    if (!lista.isEmpty())
        lista.bajaUno();
}

bool VentanaMantenimiento::tactilActivo()
{
    // The parameter switches the touch pads off, so 0 means that they are active.
    return terminal::Param.lDesactivaTactil == 0;
}

// Pressing `disparador` opens the number pad for `destino`; with `siempre` it does so even where
// the terminal has its touch pads off.
void VentanaMantenimiento::tactilNumerico(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, true, siempre });
    disparador->installEventFilter(this);
}

void VentanaMantenimiento::tactilTexto(QWidget *disparador, QWidget *destino, bool siempre)
{
    m_tactiles.push_back({ disparador, destino, false, siempre });
    disparador->installEventFilter(this);
}

void VentanaMantenimiento::seleccionAlEntrar(QLineEdit *codigo, QLineEdit *descripcion)
{
    m_codigo = codigo;
    m_descripcion = descripcion;
    codigo->installEventFilter(this);
    descripcion->installEventFilter(this);
}

bool VentanaMantenimiento::eventFilter(QObject *watched, QEvent *event)
{
    // Queued so that it runs after the event in progress: a click that gives the focus also places
    // the cursor, which would undo the selection at once. The event itself is not consumed.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_codigo && !m_codigo->text().isEmpty())
            QMetaObject::invokeMethod(m_codigo, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (watched == m_descripcion && !m_descripcion->text().isEmpty())
            QMetaObject::invokeMethod(
                m_descripcion, [d = m_descripcion] { d->end(false); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The first pair of this trigger that can be used wins. True is returned after the pad
        // closes, so the press does not reach the trigger itself.
        for (const Tactil &t : m_tactiles) {
            if (t.disparador != watched || !t.destino->isEnabled()
                || !(t.siempre || tactilActivo()))
                continue;
            // A locked box (the code while changing) takes no keypad either.
            if (auto *caja = qobject_cast<QLineEdit *>(t.destino); caja && caja->isReadOnly())
                continue;
            if (t.numerico)
                abreNumerico(t.destino);
            else
                abreTeclado(t.destino);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void VentanaMantenimiento::abreNumerico(QWidget *destino)
{
    // The pad asks for the box it fills, named as the card captions it.
    for (const Tactil &t : m_tactiles) {
        const auto *rotulo = qobject_cast<const platform::Label *>(t.disparador);
        if (t.destino != destino || !rotulo)
            continue;
        if (const QString pregunta = rotuloDe(rotulo); !pregunta.isEmpty()) {
            dialogs::PreguntaNumero(m_ventana, destino, pregunta);
            return;
        }
    }
    // Reached when no label opens this box, or its caption is empty: the general number pad then
    // fills it without a question.
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = m_ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
}

void VentanaMantenimiento::abreTeclado(QWidget *destino)
{
    tecladoEn(m_ventana, destino);
}

void VentanaMantenimiento::tecladoEn(Form *ventana, QWidget *destino)
{
    // The keyboard's text arrives whole, so that one too long is told instead of cut.
    QLineEdit *linea = lineaDe(destino);
    // 0 when the box has no text line or no limit; the keyboard then writes with nothing to
    // restore afterwards.
    const int limite = linea ? platform::largoLimite(linea) : 0;
    const QString antes = limite > 0 ? linea->text() : QString();
    if (limite > 0)
        linea->setMaxLength(kSinLimite);
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = ventana;
    teclado->oControl = destino;
    Modal::run(*teclado);
    if (limite <= 0)
        return;
    // Measured before the limit is restored, because setMaxLength cuts the text. Example with a
    // limit of 20 and 26 characters typed: the earlier text returns, the limit is set again and
    // the notice says 26.
    const qsizetype escrito = linea->text().size();
    if (escrito > limite)
        linea->setText(antes);
    linea->setMaxLength(limite);
    if (escrito > limite)
        avisaLargo(linea, limite, escrito);
}

Label *VentanaMantenimiento::creaEtiquetaModo(QWidget *padre)
{
    auto *modo = new Label(QStringLiteral("cModo"), padre);
    modo->setAlignment(Qt::AlignCenter);
    QFont negrita = modo->font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    modo->setFont(negrita);
    return modo;
}

void VentanaMantenimiento::ajustaPantalla(Form &ventana)
{
    // Empty and "0" both mean no scaling. A proportion that was never set counts as 1.0 and leaves
    // that direction unchanged.
    if (terminal::Param.lAjustarPantalla.isEmpty()
        || terminal::Param.lAjustarPantalla == QLatin1String("0"))
        return;
    platform::scaleWindow(
        ventana, terminal::ProporcionAncho.value_or(1.0), terminal::ProporcionAlto.value_or(1.0));
}

void VentanaMantenimiento::muestraNombreDpto(const Label &codigo, Label &nombre)
{
    const QString texto = codigo.caption().trimmed();
    // A department that cannot be read leaves the name blank, just as an empty code does.
    nombre.setCaption(texto.isEmpty()
            ? QString()
            : data::DescripcionDepartamento(texto.toInt()).valueOr(QString()));
}

std::optional<std::pair<int, QString>> VentanaMantenimiento::leeCodigoYDescripcion(
    QLineEdit *codigo, QLineEdit *descripcion)
{
    const QString falso = QStringLiteral("Falso");
    // The code is checked before the description, so with both wrong just the code is told. No
    // value means that the notice was shown and the focus is on the box to correct.
    auto c = data::LeeCodigoCatalogo(codigo->text());
    if (!c.ok()) {
        common::MuestraFallo({}, c.error(), c.code());
        codigo->setFocus();
        return std::nullopt;
    }
    auto d = data::LeeDescripcionCatalogo(descripcion->text());
    if (!d.ok()) {
        common::MuestraFallo({}, d.error(), d.code());
        descripcion->setFocus();
        return std::nullopt;
    }
    return std::pair(*c, *d);
}

} // namespace kuz::maintenance
