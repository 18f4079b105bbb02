/*
 * Announces one line to the kitchen as up to seven separate notices, one for each printer slot of
 * the department. The product and the printers are read first, then all seven notices are composed
 * in memory and each is marked to go or not. Those that go are queued in one transaction, and only
 * after its commit is the first one printed, so a notice that its printer refuses already has its
 * row in the queue. The array index 0 to 6 ties the parts together: it selects the printer column,
 * the opening layout, the buzzer rule and the place in the sending order.
 */
#include "printing/cocina/AvisoCocina.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "printing/ColaComandas.h"
#include "printing/EnvioImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/cocina/CodigosComanda.h"
#include "printing/cocina/ImprimeCocina.h"
#include "printing/cocina/PiezasComanda.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace kuz::printing {

using platform::Result;

namespace {

using namespace comanda;

const QString kDocumento = QStringLiteral("Orbanza");

// Failures reported by AvisoCocina pass through here, so the person reads the same opening words
// before the particular reason.
template <typename T> Result<T> fallo(const QString &motivo)
{
    return Result<T>::failure(
        QStringLiteral("No se ha podido enviar el aviso a cocina: ") + motivo);
}

// The seven notices: kitchen printers 1 to 4 (Impresora2 to Impresora5), then the all-items
// printers (ImpresoraTodo1 to 3).
constexpr int kNotas = 7;
// These positions follow the column order of the SELECT in leeDestinos and the rows of kApertura:
// 0 to 3 are kitchen printers, 4 to 6 all-items printers. A change of order in one place has to be
// made in the others and in kOrdenEnvio.
constexpr int kK1 = 0;
constexpr int kK4 = 3;
constexpr int kT1 = 4;

bool esTodo(int i)
{
    return i >= kT1;
}

// What comes before the line in each notice.
enum class Pieza { Titulo, Blanco, Doble, Cabecera };
// One row for each notice, in index order; the constructor of Nota prints the pieces from left to
// right. Index 2, for example, gives a double rule, the title, a blank line, the header and the
// title again.
const std::array<std::initializer_list<Pieza>, kNotas> kApertura = { {
    { Pieza::Titulo, Pieza::Blanco, Pieza::Cabecera, Pieza::Titulo },
    { Pieza::Titulo, Pieza::Blanco, Pieza::Doble, Pieza::Cabecera, Pieza::Titulo },
    { Pieza::Doble, Pieza::Titulo, Pieza::Blanco, Pieza::Cabecera, Pieza::Titulo },
    { Pieza::Titulo, Pieza::Blanco, Pieza::Doble, Pieza::Cabecera, Pieza::Titulo },
    { Pieza::Titulo, Pieza::Blanco, Pieza::Doble, Pieza::Cabecera },
    { Pieza::Doble, Pieza::Cabecera },
    { Pieza::Doble, Pieza::Cabecera },
} };

// One notice's bytes, in the kitchen printers' code page.
class Nota
{
public:
    // Prints the whole opening at once, so pda and plato can only add below it. The header and the
    // request are held by reference and must outlive the notice.
    Nota(int destino, const CabeceraComanda &c, const PeticionAviso &p)
        : m_destino(destino)
        , m_c(c)
        , m_p(p)
        , m_piezas(m_job, PiezasComanda::Textos::Pagina)
    {
        for (Pieza pieza : kApertura[size_t(destino)]) {
            switch (pieza) {
            case Pieza::Titulo:
                rojo(m_p.texto);
                break;
            case Pieza::Blanco:
                m_job.linea();
                break;
            case Pieza::Doble:
                m_job.linea(QByteArray(kAnchoRaya, '='));
                break;
            case Pieza::Cabecera:
                cabecera();
                break;
            }
        }
    }

    // The handheld line carries the caller's own text and units, not the catalogue's. It does not
    // raise m_lineas, so conLinea still tells only whether the product's line was printed.
    void pda(const LineaAviso &l)
    {
        m_job.linea(kAlto
            + m_job.texto(common::TextoDeValor(l.unidades) + u' ' + l.descripcion.left(kCorto))
            + kNormal);
    }

    // The quantity is rounded to whole units and set in three columns: 2 prints as two blanks and
    // a 2, and -1.5 becomes -2 with one blank before it.
    void plato(double unidades, const QString &descripcion)
    {
        m_piezas.plato(kAlto, enTres(enteras(unidades)), descripcion, kNormal);
        m_lineas = 1;
    }

    // Ends the paper with the rule, the table or room line and the cut, then hands over the bytes.
    // It comes last: anything added afterwards would stand behind the cut.
    QByteArray cierra()
    {
        m_job.linea(QByteArray(kAnchoRaya, '-'));
        if (m_destino == kK4)
            m_job.linea(QByteArray(kAnchoRaya, '-'));
        m_piezas.pieMesaHab(m_p.mesaHab);
        m_job.linea(kCorte);
        return m_job.bytes();
    }

    bool conLinea() const { return m_lineas > 0; }

private:
    void rojo(const QString &texto) { m_piezas.rojo(texto); }

    // The grouped kitchen ticket's header, in the kitchen printers' code page.
    void cabecera()
    {
        m_piezas.cabecera(
            DisenoComanda(VarianteComanda::Agrupada, TipoComanda::Predeterminada).cabecera, m_c);
        m_job.linea(raya('-'));
    }

    int m_destino;
    const CabeceraComanda &m_c;
    const PeticionAviso &m_p;
    // m_piezas writes into m_job, so the job has to be declared, and therefore built, before it.
    TrabajoTexto m_job;
    PiezasComanda m_piezas;
    int m_lineas = 0;
};

// An unset printer stays an empty string, which is what the later isEmpty checks rely on to leave
// a slot out.
QString dispositivo(const QVariant &cadena)
{
    const QString s = cadena.toString();
    return s.isEmpty() ? QString() : DispositivoImpresora(s);
}

struct Producto
{
    QString descripcion;
    std::array<QString, 4> impresoras; // device names
};

// There are three outcomes to tell apart: a failed read, a product that does not exist (an empty
// optional, not an error) and the product itself.
Result<std::optional<Producto>> leeProducto(platform::Db &db, const LineaAviso &l)
{
    const auto r = db.first(QStringLiteral("SELECT Descripcion, Impresora1, Impresora2, "
                                           "Impresora3, Impresora4 FROM Productos "
                                           "WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1"),
        { l.familia, l.producto });
    if (!r.ok())
        return Result<std::optional<Producto>>::failureOf(r);
    if (!r->has_value())
        return std::optional<Producto>();
    const QSqlRecord &f = **r;
    Producto p;
    p.descripcion = f.value(0).toString();
    for (int i = 0; i < 4; ++i)
        p.impresoras[size_t(i)] = dispositivo(f.value(1 + i));
    return std::optional<Producto>(p);
}

// A missing department is a failure here, unlike a missing product, because without its row there
// is no printer to address.
Result<std::array<QString, kNotas>> leeDestinos(platform::Db &db, int dpto)
{
    const auto r = db.first(QStringLiteral("SELECT Impresora2, Impresora3, Impresora4, "
                                           "Impresora5, ImpresoraTodo1, ImpresoraTodo2, "
                                           "ImpresoraTodo3 FROM Departamentos "
                                           "WHERE IdDepartamento = ? LIMIT 1"),
        { dpto });
    if (!r.ok())
        return Result<std::array<QString, kNotas>>::failureOf(r);
    if (!r->has_value())
        return Result<std::array<QString, kNotas>>::failure(
            QStringLiteral("no existe el departamento %1").arg(dpto));
    std::array<QString, kNotas> out;
    for (int i = 0; i < kNotas; ++i)
        out[size_t(i)] = dispositivo((*r)->value(i));
    return out;
}

// A notice to send: its printer, its bytes, its key in the queue.
struct Envio
{
    QString impresora;
    QString ruta;
    QByteArray bytes;
    bool sale = false;
};

// The order the notices go out in: the all-items printers, kitchen printer 1, then 2 to 4.
constexpr int kOrdenEnvio[kNotas] = { 4, 5, 6, 0, 1, 2, 3 };

bool escribe(const Envio &e)
{
    // NewOnly refuses a path that already exists, so a preview never overwrites another file; a
    // short write or a failed flush also counts as not written.
    QFile f(e.ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(e.bytes) == e.bytes.size()
        && f.flush();
}

} // namespace

Result<ResultadoAviso> AvisoCocina(platform::Db &db, const ContextoComanda &cabecera,
    const LineaAviso &linea, const PeticionAviso &peticion)
{
    if (!std::isfinite(linea.unidades))
        return fallo<ResultadoAviso>(QStringLiteral("las unidades de la línea no son un número"));
    // Paper goes after the commit of whatever the caller changed, never inside it.
    if (db.inTransaction())
        return fallo<ResultadoAviso>(
            QStringLiteral("Ya hay una transacción abierta en esta conexión"));
    ResultadoAviso out;
    const auto producto = leeProducto(db, linea);
    if (!producto.ok())
        return fallo<ResultadoAviso>(producto.error());
    // The product flag is still false at this point, which is how the caller tells an unknown
    // product from a notice that was handled.
    if (!producto->has_value())
        return out;
    out.producto = true;
    const auto destinos = leeDestinos(db, cabecera.dpto);
    if (!destinos.ok())
        return fallo<ResultadoAviso>(destinos.error());

    // A waiter's name that cannot be read leaves its line empty, not the kitchen unaware.
    const auto camarero = data::NombreCamarero(cabecera.camarero, cabecera.dpto);
    if (!camarero.ok())
        qWarning("Aviso a cocina: %s", qPrintable(camarero.error()));
    CabeceraComanda c;
    c.departamento = cabecera.departamento;
    // The moment is taken once, so the seven notices carry the same hour.
    c.momento = platform::Clock::now();
    c.camarero = camarero.valueOr(QString());
    c.mesa = cabecera.mesa;
    c.comensales = cabecera.comensales;

    const Producto &p = **producto;
    const bool mulbre = terminal::activo(terminal::Param.lMulbre);
    std::array<Envio, kNotas> envios;
    // Each notice is composed even when it will not go, and `sale` decides afterwards. The
    // product's line appears only where one of the product's four printers is the printer of this
    // slot.
    for (int i = 0; i < kNotas; ++i) {
        const QString &impresora = (*destinos)[size_t(i)];
        Nota nota(i, c, peticion);
        if (i == kK1 && peticion.origen == kOrigenPDA)
            nota.pda(linea);
        // Letter case counts: "Cocina" is not "cocina".
        if (!impresora.isEmpty()
            && std::find(p.impresoras.begin(), p.impresoras.end(), impresora) != p.impresoras.end())
            nota.plato(i == kK1 ? -linea.unidades : linea.unidades, p.descripcion);
        Envio &e = envios[size_t(i)];
        e.impresora = impresora;
        // Kitchen printer 1 needs only a printer, even with no line on its notice. Kitchen
        // printers 2 to 4 need the product's line and lMulbre active, while the all-items printers
        // need just the line. An empty printer never gets a line, so it never goes.
        e.sale = i == kK1 ? !impresora.isEmpty() : nota.conLinea() && (esTodo(i) || mulbre);
        e.bytes = nota.cierra();
        // The queue row holds the bytes; the file is written only for the test preview.
        e.ruta = QDir::temp().filePath(QStringLiteral("KUZ-aviso-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp"));
    }

    // It can be called at any point: removing a path that was never written only returns false.
    auto borra = [&envios] {
        for (const Envio &e : envios)
            QFile::remove(e.ruta);
    };
    if (terminal::Param.lTest == QLatin1String("1")) {
        for (const Envio &e : envios) {
            if (!escribe(e)) {
                borra();
                return fallo<ResultadoAviso>(
                    QStringLiteral("no se puede escribir el fichero ") + e.ruta);
            }
        }
        // The editors open once all seven files exist, so a failed write shows no partial preview.
        // Notices that will not go are previewed too.
        for (const Envio &e : envios)
            AbreEnEditor(e.ruta);
    }

    // A dish still pending in the queue reaches its kitchen before its cancellation does.
    ReintentaComandas();
    {
        // The inner block ends the transaction before any printing starts. A return ahead of the
        // commit leaves the notices unconfirmed, so they are queued together or not at all.
        platform::Transaction t(db);
        if (!t.active()) {
            borra();
            return fallo<ResultadoAviso>(t.error());
        }
        for (int i : kOrdenEnvio) {
            const Envio &e = envios[size_t(i)];
            if (!e.sale)
                continue;
            // The path serves as the key of the queue row, and the send below passes the same
            // path, even when no file was written there.
            const auto r = EncolaComanda(db, e.impresora, kDocumento, e.ruta, 1, e.bytes);
            if (!r.ok()) {
                borra();
                return fallo<ResultadoAviso>(r.error());
            }
        }
        if (const auto st = t.commit(); !st.ok()) {
            borra();
            return fallo<ResultadoAviso>(st.error());
        }
    }
    for (const Envio &e : envios)
        if (!e.sale)
            QFile::remove(e.ruta);

    const bool pitido = terminal::activo(terminal::Param.lPitidoComandas);
    for (int i : kOrdenEnvio) {
        Envio &e = envios[size_t(i)];
        if (!e.sale)
            continue;
        const QString impresora = e.impresora;
        // Each notice goes as a single copy, and the buzzer is asked for only on the all-items
        // printers with its switch on. A notice given up does not stop the next ones.
        if (EnviaComandaConReintento(
                cabecera.dpto, { 0, 1 }, e.impresora, e.ruta, esTodo(i) && pitido))
            out.enviados << impresora;
        else if (!out.pendientes.contains(impresora))
            out.pendientes << impresora;
    }
    // Shown once, after the last notice, also when some of them stayed pending; the returned lists
    // tell which.
    if (peticion.caja)
        common::MuestraAviso(
            QStringLiteral("Aviso a Cocina"), QStringLiteral("KUZ"), QStringLiteral("False"));
    return out;
}

} // namespace kuz::printing
