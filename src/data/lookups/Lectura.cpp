#include "data/lookups/Lectura.h"

#include "terminal/Globals.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kuz::data::lectura {

namespace {

// Each thread's own: a handheld's command on a worker reads apart from the window thread.
thread_local LecturasRepetidas *g_lecturas = nullptr;

// The key of the values a query was answered for: the type keeps 1 and "1" apart, and each
// text's length keeps the joined values apart. A run asks thousands of products, so the answers
// are found by hash, not by a walk over every earlier one.
QString claveValores(const QVariantList &valores)
{
    QString clave;
    clave.reserve(16 * valores.size());
    for (const QVariant &v : valores) {
        // Most keys are codes: their text without the generic conversion.
        const QString texto = v.typeId() == QMetaType::Int
            ? QString::number(*static_cast<const int *>(v.constData()))
            : v.toString();
        clave += QString::number(v.typeId());
        clave += u':';
        clave += QString::number(texto.size());
        clave += u':';
        clave += texto;
    }
    return clave;
}

// The columns of "SELECT a, b FROM <tabla> WHERE <clave> LIMIT 1", when the query is exactly that
// and names plain columns only.
std::optional<QStringList> analizaColumnas(
    const QString &sql, const QString &tabla, const QString &clave)
{
    static const QString inicio = QStringLiteral("SELECT ");
    const QString fin = QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + clave
        + QStringLiteral(" LIMIT 1");
    if (!sql.startsWith(inicio) || !sql.endsWith(fin))
        return std::nullopt;
    const QStringList cols = sql.mid(inicio.size(), sql.size() - inicio.size() - fin.size())
                                 .split(QStringLiteral(", "));
    static const QRegularExpression nombre(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    for (const QString &c : cols)
        if (!nombre.match(c).hasMatch())
            return std::nullopt;
    return cols;
}

// The same, worked out once per text for each thread: the query texts are the readers' own
// literals, so there are few of them.
std::optional<QStringList> columnasDe(
    const QString &sql, const QString &tabla, const QString &clave)
{
    // By table and key first: a query text is long, and every close asks a few dozen of them.
    thread_local QHash<QString, QHash<QString, std::optional<QStringList>>> vistas;
    QHash<QString, std::optional<QStringList>> &deTabla = vistas[tabla + QChar(0x1f) + clave];
    if (const auto it = deTabla.constFind(sql); it != deTabla.constEnd())
        return *it;
    return *deTabla.insert(sql, analizaColumnas(sql, tabla, clave));
}

// Those columns of a row read whole; nothing when one of them is not in it.
std::optional<QSqlRecord> proyecta(const QSqlRecord &entera, const QStringList &cols)
{
    QSqlRecord r;
    for (const QString &c : cols) {
        const int i = entera.indexOf(c);
        if (i < 0)
            return std::nullopt;
        r.append(entera.field(i));
    }
    return r;
}

} // namespace

void LecturasRepetidas::precargaDepartamento(int idDepartamento, bool conFormasPago)
{
    if (g_lecturas != this) {
        // Inside another scope: that one holds the readings.
        if (g_lecturas && g_lecturas->m_dpto != idDepartamento)
            g_lecturas->precargaDepartamento(idDepartamento, conFormasPago);
        return;
    }
    // One reading: the department's columns, a marker, then those of one of its methods on each
    // row (none on the one row of a department without methods).
    auto filas = terminal::ConexionBD().query(conFormasPago
            ? QStringLiteral("SELECT d.*, NULL AS KuzCorteFormas, f.* FROM Departamentos d LEFT "
                             "JOIN Formas_Pago f ON f.IdDepartamento = d.IdDepartamento "
                             "WHERE d.IdDepartamento = ?")
            : QStringLiteral("SELECT * FROM Departamentos WHERE IdDepartamento = ?"),
        { idDepartamento });
    if (!filas.ok())
        return;
    m_dpto = idDepartamento;
    m_departamento.reset();
    m_formasPago.clear();
    m_ordenFormas.clear();
    m_conFormas = conFormasPago;
    if (!conFormasPago) {
        if (!filas->isEmpty())
            m_departamento = filas->at(0);
        return;
    }
    if (filas->isEmpty()) {
        // No department row: its methods, if any, are read on their own.
        auto formas = terminal::ConexionBD().query(
            QStringLiteral("SELECT * FROM Formas_Pago WHERE IdDepartamento = ?"),
            { idDepartamento });
        if (!formas.ok()) {
            m_dpto.reset();
            return;
        }
        guardaFormas(*formas, 0);
        return;
    }
    const QSqlRecord &primera = filas->at(0);
    const int corte = primera.indexOf(QStringLiteral("KuzCorteFormas"));
    if (corte < 0) {
        m_dpto.reset();
        return;
    }
    QSqlRecord dpto;
    for (int i = 0; i < corte; ++i)
        dpto.append(primera.field(i));
    m_departamento = dpto;
    guardaFormas(*filas, corte + 1);
}

void LecturasRepetidas::guardaDepartamento(
    int idDepartamento, std::optional<QSqlRecord> departamento)
{
    if (g_lecturas != this) {
        if (g_lecturas && g_lecturas->m_dpto != idDepartamento)
            g_lecturas->guardaDepartamento(idDepartamento, std::move(departamento));
        return;
    }
    // One read already, with its methods or without, stays.
    if (m_dpto == idDepartamento)
        return;
    m_dpto = idDepartamento;
    m_departamento = std::move(departamento);
    m_formasPago.clear();
    m_ordenFormas.clear();
    m_conFormas = false;
}

void LecturasRepetidas::precargaProductosMesa(int idDepartamento, const QString &mesa)
{
    guardaProductos(
        // The table's lines read once by their key, the products then by theirs: a test of each
        // product of the catalogue against the table costs milliseconds on SQLite.
        QStringLiteral("SELECT p.* FROM (SELECT DISTINCT Categoria, Codigo FROM TiraAbierta "
                       "WHERE Departamento = ? AND Mesa = ?) t JOIN Productos p "
                       "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo"),
        { idDepartamento, mesa });
}

void LecturasRepetidas::precargaProductosHistorico(const QDate &desde, const QDate &hasta)
{
    guardaProductos(
        // The period's lines read once by their date, the products then by their key.
        QStringLiteral("SELECT p.* FROM (SELECT DISTINCT Categoria, Codigo FROM TiraZ "
                       "WHERE FechaHotel >= ? AND FechaHotel <= ?) t JOIN Productos p "
                       "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo"),
        { desde, hasta });
}

void LecturasRepetidas::precargaProductosDocumento(int idDepartamento, int nTiquet, int nAlbaran)
{
    const auto [sql, valores] = lecturaProductosDocumento(idDepartamento, nTiquet, nAlbaran);
    guardaProductos(sql, valores);
}

std::pair<QString, QVariantList> LecturasRepetidas::lecturaProductosDocumento(
    int idDepartamento, int nTiquet, int nAlbaran)
{
    const bool albaran = nAlbaran != 0;
    return { albaran
            ? QStringLiteral("SELECT p.* FROM (SELECT DISTINCT Categoria, Codigo FROM Tira "
                             "WHERE Departamento = ? AND Albaran = ?) t JOIN Productos p "
                             "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo")
            : QStringLiteral("SELECT p.* FROM (SELECT DISTINCT Categoria, Codigo FROM Tira "
                             "WHERE Departamento = ? AND N_Tiquet = ?) t JOIN Productos p "
                             "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo"),
        { idDepartamento, albaran ? nAlbaran : nTiquet } };
}

void LecturasRepetidas::guardaProductos(const QString &sql, const QVariantList &valores)
{
    // A scope inside another keeps nothing: the outer one's readings serve it.
    if (g_lecturas != this) {
        if (g_lecturas)
            g_lecturas->guardaProductos(sql, valores);
        return;
    }
    auto filas = terminal::ConexionBD().query(sql, valores);
    if (!filas.ok())
        return;
    for (const QSqlRecord &f : *filas)
        guardaProducto(f);
}

void LecturasRepetidas::guardaProducto(const QSqlRecord &producto)
{
    if (g_lecturas != this) {
        if (g_lecturas)
            g_lecturas->guardaProducto(producto);
        return;
    }
    const QPair<int, int> clave(producto.value(QStringLiteral("IdCategoria")).toInt(),
        producto.value(QStringLiteral("IdProducto")).toInt());
    if (!m_productos.contains(clave))
        m_productos.insert(clave, producto);
}

void LecturasRepetidas::anota(
    const QString &sql, const QVariantList &valores, std::optional<QSqlRecord> fila)
{
    if (g_lecturas != this) {
        if (g_lecturas)
            g_lecturas->anota(sql, valores, std::move(fila));
        return;
    }
    Consulta &c = consulta(sql);
    if (c.repetible)
        c.respuestas.insert(claveValores(valores), std::move(fila));
}

LecturasRepetidas *LecturasRepetidas::activa()
{
    return g_lecturas;
}

void LecturasRepetidas::guardaFormas(const platform::Rows &filas, int desde)
{
    for (const QSqlRecord &fila : filas) {
        QSqlRecord f;
        for (int i = desde; i < fila.count(); ++i)
            f.append(fila.field(i));
        // A department without methods joins none: its one row's method columns are Null.
        const int i = f.indexOf(QStringLiteral("IdCodFormaPago"));
        if (i < 0 || f.isNull(i))
            continue;
        const int codigo = f.value(i).toInt();
        if (!m_formasPago.contains(codigo)) {
            m_formasPago.insert(codigo, f);
            m_ordenFormas.push_back(codigo);
        }
    }
}

LecturasRepetidas::LecturasRepetidas(QStringList tablas)
    : m_tablas(std::move(tablas))
    , m_anterior(g_lecturas)
{
    // A scope inside another adds nothing: the outer one's readings serve it.
    if (!m_anterior)
        g_lecturas = this;
}

LecturasRepetidas::~LecturasRepetidas()
{
    if (g_lecturas == this)
        g_lecturas = m_anterior;
}

LecturasRepetidas::Consulta &LecturasRepetidas::consulta(const QString &sql)
{
    auto it = m_consultas.find(sql);
    if (it != m_consultas.end())
        return *it;
    // Worked out once per list of tables and text for each thread: each scope asks again.
    thread_local QHash<QStringList, QHash<QString, bool>> vistas;
    QHash<QString, bool> &deTablas = vistas[m_tablas];
    auto r = deTablas.constFind(sql);
    if (r == deTablas.constEnd())
        r = deTablas.insert(
            sql, std::any_of(m_tablas.cbegin(), m_tablas.cend(), [&](const QString &t) {
                return sql.contains(QStringLiteral(" FROM ") + t + u' ', Qt::CaseInsensitive);
            }));
    Consulta c;
    c.repetible = *r;
    return *m_consultas.insert(sql, std::move(c));
}

Result<std::optional<QSqlRecord>> fila(const QString &sql, const QVariantList &params)
{
    LecturasRepetidas *l = g_lecturas;
    if (!l)
        return terminal::ConexionBD().first(sql, params);
    LecturasRepetidas::Consulta &c = l->consulta(sql);
    if (!c.repetible)
        return terminal::ConexionBD().first(sql, params);
    const QString clave = claveValores(params);
    if (const auto hecha = c.respuestas.constFind(clave); hecha != c.respuestas.constEnd())
        return *hecha;
    // A column of the department read whole, or of one of its methods.
    std::optional<std::optional<QSqlRecord>> leida;
    if (l->m_dpto && !params.isEmpty() && params[0].toInt() == *l->m_dpto) {
        if (params.size() == 1 && l->m_departamento) {
            if (!c.columnasDepartamento)
                c.columnasDepartamento = columnasDe(
                    sql, QStringLiteral("Departamentos"), QStringLiteral("IdDepartamento = ?"));
            if (const auto &cols = *c.columnasDepartamento)
                if (auto r = proyecta(*l->m_departamento, *cols))
                    leida = std::optional<QSqlRecord>(*r);
        }
        if (params.size() == 2 && l->m_conFormas) {
            if (!c.columnasTipoForma)
                c.columnasTipoForma = columnasDe(sql, QStringLiteral("Formas_Pago"),
                    QStringLiteral("IdDepartamento = ? AND Tipo = ?"));
            bool numero = false;
            const int tipo = params[1].toInt(&numero);
            if (const auto &cols = *c.columnasTipoForma; cols && numero) {
                // The first of the kind in the order the reading returned them; a Null kind is
                // none.
                leida = std::optional<QSqlRecord>();
                for (const int codigo : l->m_ordenFormas) {
                    const QSqlRecord &f = l->m_formasPago[codigo];
                    const int i = f.indexOf(QStringLiteral("Tipo"));
                    if (i < 0) {
                        leida.reset();
                        break;
                    }
                    if (!f.isNull(i) && f.value(i).toInt() == tipo) {
                        const auto r = proyecta(f, *cols);
                        leida = r ? std::optional<std::optional<QSqlRecord>>(*r) : std::nullopt;
                        break;
                    }
                }
            }
        }
        if (params.size() == 2 && l->m_conFormas && !leida) {
            if (!c.columnasFormas)
                c.columnasFormas = columnasDe(sql, QStringLiteral("Formas_Pago"),
                    QStringLiteral("IdDepartamento = ? AND IdCodFormaPago = ?"));
            if (const auto &cols = *c.columnasFormas) {
                bool numero = false;
                const int metodo = params[1].toInt(&numero);
                const auto f = l->m_formasPago.constFind(metodo);
                if (numero && f == l->m_formasPago.constEnd())
                    leida = std::optional<QSqlRecord>();
                else if (numero)
                    if (auto r = proyecta(*f, *cols))
                        leida = std::optional<QSqlRecord>(*r);
            }
        }
    }
    // A column of a product of the table read whole.
    if (!leida && params.size() == 2 && !l->m_productos.isEmpty()) {
        if (!c.columnasProducto)
            c.columnasProducto = columnasDe(sql, QStringLiteral("Productos"),
                QStringLiteral("IdCategoria = ? AND IdProducto = ?"));
        bool familia = false;
        bool codigo = false;
        const QPair<int, int> clave(params[0].toInt(&familia), params[1].toInt(&codigo));
        if (const auto &cols = *c.columnasProducto; cols && familia && codigo)
            if (const auto p = l->m_productos.constFind(clave); p != l->m_productos.constEnd())
                if (auto r = proyecta(*p, *cols))
                    leida = std::optional<QSqlRecord>(*r);
    }
    if (leida) {
        c.respuestas.insert(clave, *leida);
        return *leida;
    }
    auto r = terminal::ConexionBD().first(sql, params);
    if (r.ok())
        c.respuestas.insert(clave, *r);
    return r;
}

Result<bool> existe(const QString &sql, const QVariantList &params)
{
    auto r = fila(sql, params);
    if (!r.ok())
        return fallo<bool>(r.error());
    return r->has_value();
}

bool flag(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

QString errorVacio(const QString &columna)
{
    return QStringLiteral("El valor de %1 está vacío").arg(columna);
}

Result<bool> flagObligatorio(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<bool>(errorVacio(columna));
    return v.toInt() != 0;
}

Result<int> entero(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<int>(errorVacio(columna));
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallo<int>(
            QStringLiteral("El valor de %1 no es un número entero válido").arg(columna));
    return int(n);
}

Result<double> real(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<double>(errorVacio(columna));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return fallo<double>(QStringLiteral("El valor de %1 no es un número").arg(columna));
    return d;
}

Result<Importe> importe(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<Importe>(errorVacio(columna));
    auto i = Importe::fromVariant(v);
    if (!i.ok())
        return fallo<Importe>(
            QStringLiteral("El valor de %1 no es un importe válido").arg(columna));
    return i;
}

Result<QString> texto(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<QString>(errorVacio(columna));
    return v.toString();
}

Result<int> codigo(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    else if (!v.isNull())
        d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return fallo<int>(QStringLiteral("El código \"%1\" no es un número").arg(v.toString()));
    const double redondeado = std::nearbyint(d); // the default rounding: halves to even
    if (redondeado < std::numeric_limits<int>::min()
        || redondeado > std::numeric_limits<int>::max())
        return fallo<int>(QStringLiteral("El código %1 está fuera de rango").arg(v.toString()));
    return int(redondeado);
}

} // namespace kuz::data::lectura
