/*
 * Translates texts through the Idiomas table and applies the result to a window's labels and
 * tooltips. `Traduce` normalises the text, looks it up and notes an unknown one with empty
 * translations, so the table gathers what the program shows. While a `TraduccionesRepetidas` lives
 * on the thread, answers are kept in it and repeated texts cost no query. Database trouble is
 * logged and the text comes back untranslated.
 */
#include "common/Traduce.h"

#include "common/Secuencias.h"
#include "terminal/Globals.h"

#include "platform/forms/Controls.h"

#include <QAbstractButton>
#include <QDebug>
#include <QLabel>

namespace kuz::common {

namespace {

// The translation column of each language, from a fixed list.
QString lectura(int idioma)
{
    // A column name cannot be a bound parameter, so each language has its own statement.
    switch (idioma) {
    case 1:
        return QStringLiteral("SELECT Idioma1 FROM Idiomas WHERE Texto = ? LIMIT 1");
    case 2:
        return QStringLiteral("SELECT Idioma2 FROM Idiomas WHERE Texto = ? LIMIT 1");
    case 3:
        return QStringLiteral("SELECT Idioma3 FROM Idiomas WHERE Texto = ? LIMIT 1");
    case 4:
        return QStringLiteral("SELECT Idioma4 FROM Idiomas WHERE Texto = ? LIMIT 1");
    case 5:
        return QStringLiteral("SELECT Idioma5 FROM Idiomas WHERE Texto = ? LIMIT 1");
    default:
        // No such language: only whether the text is known.
        return QStringLiteral("SELECT Texto FROM Idiomas WHERE Texto = ? LIMIT 1");
    }
}

// A lost connection is rebuilt for the next statement of the program; the text is not
// looked up again.
void trasFallo(platform::Db &db, const char *paso)
{
    const auto &e = db.lastError();
    qWarning().noquote() << "Traduce:" << paso << e.describe();
    if (e.kind == platform::DbErrorKind::ConnectionLost
        || e.kind == platform::DbErrorKind::Unreachable) {
        // A transaction belongs to its connection and would not survive a new one, so reconnecting
        // is left until it is over.
        if (db.inTransaction())
            return;
        const auto st = db.reconnect();
        if (!st.ok())
            qWarning().noquote() << "Traduce: no se pudo reconectar:" << st.error();
    }
}

thread_local TraduccionesRepetidas *g_traducciones = nullptr; // each thread's own scope

} // namespace

TraduccionesRepetidas::TraduccionesRepetidas()
    : m_anterior(g_traducciones)
{
    // Only the outermost scope registers itself; an inner one stays unused, and its texts are kept
    // by the outer one.
    if (!m_anterior)
        g_traducciones = this;
}

TraduccionesRepetidas::~TraduccionesRepetidas()
{
    // True only for the scope that registered, so the end of an inner one leaves the outer one
    // active. It must end on the thread that created it, as the pointer belongs to that thread.
    if (g_traducciones == this)
        g_traducciones = m_anterior;
}

// `texto` is rewritten too: it ends up cut and, unless the table is empty, evaluated, while the
// translation is only in the return value.
QString Traduce(QString &texto, int idioma)
{
    if (texto.isEmpty())
        return QString();
    const qsizetype cr = texto.indexOf(u'\r');
    // The carriage return itself stays and is part of the key: «Total\r\nIVA» becomes «Total\r».
    if (cr >= 0)
        texto.truncate(cr + 1);

    platform::Db &db = terminal::ConexionBD();
    TraduccionesRepetidas *ambito = g_traducciones;
    // The flag has three states: not asked yet, empty table, table with rows. A failed read leaves
    // it unset, so the next call asks again.
    if (!ambito || !ambito->m_hayFilas) {
        auto hay = db.scalar(QStringLiteral("SELECT 1 FROM Idiomas LIMIT 1"));
        if (!hay.ok()) {
            trasFallo(db, "lectura");
            EvaluaSecuencia(texto);
            return texto;
        }
        if (ambito)
            ambito->m_hayFilas = !hay->isNull();
        // With an empty table nothing is noted and the text returns without being evaluated.
        if (hay->isNull())
            return texto;
    } else if (!*ambito->m_hayFilas) {
        return texto;
    }

    // Evaluated before the key is built, so the kept answers and the table are both searched by
    // the final characters.
    EvaluaSecuencia(texto);
    const QPair<QString, int> clave(texto, idioma);
    if (ambito) {
        const auto it = ambito->m_respuestas.constFind(clave);
        if (it != ambito->m_respuestas.cend())
            return *it;
    }
    // Only an answer the table gave is kept: a failed lookup is tried again.
    const auto guarda = [&](const QString &respuesta) {
        if (ambito)
            ambito->m_respuestas.insert(clave, respuesta);
        return respuesta;
    };

    auto fila = db.first(lectura(idioma), { texto });
    if (!fila.ok()) {
        trasFallo(db, "lectura");
        return texto;
    }
    if (!fila.value()) {
        // Noting the text never waits for another terminal's write: it is noted the next time.
        auto alta = db.execWithoutWaiting(
            QStringLiteral("INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, "
                           "Idioma4, Idioma5) VALUES (?, '', '', '', '', '') "
                           "ON CONFLICT (Texto) DO NOTHING"),
            { texto });
        if (!alta.ok()) {
            trasFallo(db, "alta");
            // Not kept in the scope, so the next call tries to note it again.
            return texto;
        }
        return guarda(texto);
    }
    if (idioma < 1 || idioma > 5)
        return guarda(texto);
    const QVariant v = fila.value()->value(0);
    const QString traduccion = v.isNull() ? QString() : v.toString();
    // An empty or Null translation means none has been written yet, and the text itself is shown.
    return guarda(traduccion.isEmpty() ? texto : traduccion);
}

void TraduceVentana(QWidget &ventana, int idioma, const QStringList &sinTraducir)
{
    for (QWidget *c : ventana.findChildren<QWidget *>()) {
        if (auto *etiqueta = qobject_cast<QLabel *>(c)) {
            // The exclusion list applies to labels only; buttons are not checked against it.
            if (sinTraducir.contains(c->objectName()) || etiqueta->text().isEmpty())
                continue;
            // A copy, because `Traduce` rewrites its argument.
            QString texto = etiqueta->text();
            const QString traducido = Traduce(texto, idioma);
            if (auto *rotulo = qobject_cast<platform::Label *>(c))
                rotulo->setCaption(traducido);
            else
                etiqueta->setText(traducido);
        } else if (auto *boton = qobject_cast<QAbstractButton *>(c)) {
            // Only the tooltip of a button is translated; its own text stays as it is.
            if (boton->toolTip().isEmpty())
                continue;
            QString texto = boton->toolTip();
            boton->setToolTip(Traduce(texto, idioma));
        }
    }
}

} // namespace kuz::common
