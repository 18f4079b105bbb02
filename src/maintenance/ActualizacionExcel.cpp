// The product update from a workbook (ActualizaProductosExcel of ComandosParametros.h).
#include "common/Avisos.h"
#include "data/catalogo/LimitesColumnas.h"
#include "maintenance/ComandosParametros.h"
#include "maintenance/LibroExcel.h"

#include "platform/core/Codepage.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QFile>
#include <QStringList>

#include <cfenv>
#include <cmath>
#include <limits>

namespace kuz::maintenance {

using platform::Importe;
using platform::Modal;

namespace {

constexpr int kPrimeraFila = 5;
constexpr int kColumnas = 14; // A to N

// An error that ends the run: its number (the title of the closing box) and its text.
struct ErrorRun
{
    int numero;
    QString texto;
};

// A family or article code: a number cell rounded half to even, or a text read as a number.
std::optional<int> codigo(const HojaLibro::Celda &c, ErrorRun &error)
{
    double v = 0;
    if (c.numero) {
        v = *c.numero;
    } else {
        QString t = c.texto.trimmed();
        const qsizetype coma = t.indexOf(u',');
        if (coma >= 0)
            t[coma] = u'.';
        bool ok = false;
        v = t.toDouble(&ok);
        if (!ok || t.isEmpty()) {
            error = { 13,
                QStringLiteral("No coinciden los tipos: \"") + c.texto
                    + QStringLiteral("\" no es un código") };
            return std::nullopt;
        }
    }
    const double redondeado = std::nearbyint(v); // the default mode rounds a half to even
    if (!std::isfinite(redondeado) || redondeado < std::numeric_limits<int>::min()
        || redondeado > std::numeric_limits<int>::max()) {
        error = { 6, QStringLiteral("Desbordamiento: ") + c.texto };
        return std::nullopt;
    }
    return int(redondeado);
}

// A number column: its first comma taken as the decimal point, the empty text as 0.
std::optional<Importe> numero(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Importe();
    const qsizetype coma = t.indexOf(u',');
    if (coma >= 0)
        t[coma] = u'.';
    auto r = Importe::fromText(t);
    return r.ok() ? std::optional<Importe>(*r) : std::nullopt;
}

const char *const kLetras = "ABCDEFGHIJKLMN";

// Rewrites one article; false, after its reason in a message box, when the row could not be
// written.
// `largoDescripcion` is the column's declared length (0: none).
bool ActualizaProductoExcel(int familia, int articulo, const QString &descripcion,
    const QStringList &numeros, const QStringList &rotulos, int largoDescripcion)
{
    QString motivo;
    QVariantList valores { descripcion };
    if (largoDescripcion > 0 && descripcion.size() > largoDescripcion)
        motivo = QStringLiteral("La descripción tiene más de %1 caracteres").arg(largoDescripcion);
    for (int i = 0; i < numeros.size() && motivo.isEmpty(); ++i) {
        const auto n = numero(numeros[i]);
        if (!n) {
            motivo = QStringLiteral("El valor \"%1\" de la columna %2 no es un número")
                         .arg(numeros[i], QChar::fromLatin1(kLetras[3 + i]));
            break;
        }
        // The nine sale prices and the cost keep the product card's limits, named as the card
        // captions their boxes.
        if (i < 9)
            motivo = data::fueraDeLimite(*n, data::Limite::Precio, rotulos.value(i));
        else if (i == 9)
            motivo = data::fueraDeLimite(*n, data::Limite::Importe, QStringLiteral("Coste"));
        if (!motivo.isEmpty()) {
            motivo = QStringLiteral("Familia %1, artículo %2: %3")
                         .arg(familia)
                         .arg(articulo)
                         .arg(motivo);
            break;
        }
        // The last one is the type code, a whole number.
        if (i == numeros.size() - 1)
            valores << qint64(std::llround(n->toDouble()));
        else
            valores << n->toVariant();
    }
    if (motivo.isEmpty()) {
        valores << familia << articulo;
        auto r = terminal::ConexionBD().exec(
            QStringLiteral("UPDATE Productos SET Descripcion = ?, Precio = ?, Precio1 = ?, "
                           "Precio2 = ?, Precio3 = ?, Precio4 = ?, Precio5 = ?, Precio6 = ?, "
                           "Precio7 = ?, Precio8 = ?, PrecioCoste = ?, Tipo = ? WHERE "
                           "IdCategoria = ? AND IdProducto = ?"),
            valores);
        if (r.ok())
            return true;
        motivo = r.error();
    }
    Modal::msgBox(common::TextoFallo(motivo), QString());
    return false;
}

} // namespace

bool ActualizaProductosExcel(
    const QString &ruta, const std::function<void(int valor, int maximo)> &progreso)
{
    auto avanza = [&](int valor, int maximo) {
        if (progreso)
            progreso(valor, maximo);
    };
    avanza(0, 0);
    QFile log;
    auto termina = [&](const ErrorRun &e) {
        if (log.isOpen()) {
            log.write(platform::Codepage::encode(
                QStringLiteral("Error: ") + e.texto + QStringLiteral("\r\n"), "CP1252"));
            log.close();
        }
        Modal::msgBox(e.texto, QString::number(e.numero), QMessageBox::Critical);
        return false;
    };

    auto hoja = LeePrimeraHoja(ruta);
    if (!hoja.ok())
        return termina({ hoja.code().toInt(), hoja.error() });
    log.setFileName(terminal::cRutaPrograma + QStringLiteral("actualizacion.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return termina({ 75, QStringLiteral("No se puede crear ") + log.fileName() });

    const QStringList rotulos = data::RotulosTarifas(terminal::ConexionBD());
    // The description holds what its column holds on this site's database, as the card's box.
    const auto largos = terminal::ConexionBD().textLengths(QStringLiteral("Productos"));
    if (!largos.ok())
        return termina({ 3265, largos.error() });
    const int largoDescripcion = largos->value(QStringLiteral("descripcion"), 0);
    const int maximo = hoja->ultimaFilaColumnaA();
    int valor = 0;
    avanza(valor, maximo);
    for (int fila = kPrimeraFila; !hoja->vacia(fila, 0); ++fila) {
        if (!hoja->vacia(fila, 1)) {
            ErrorRun error;
            const auto familia = codigo(hoja->celda(fila, 0), error);
            if (!familia)
                return termina(error);
            const auto articulo = codigo(hoja->celda(fila, 1), error);
            if (!articulo)
                return termina(error);
            QStringList numeros;
            for (int c = 3; c < kColumnas; ++c)
                numeros << hoja->texto(fila, c);
            QString linea;
            if (ActualizaProductoExcel(*familia, *articulo, hoja->texto(fila, 2), numeros, rotulos,
                    largoDescripcion)) {
                QStringList valores { QString::number(*familia), QString::number(*articulo) };
                for (int c = 2; c < kColumnas; ++c)
                    valores << hoja->texto(fila, c);
                linea = valores.join(u',');
            } else {
                linea = QStringLiteral("Error: %1,%2").arg(*familia).arg(*articulo);
            }
            log.write(platform::Codepage::encode(linea + QStringLiteral("\r\n"), "CP1252"));
        }
        avanza(++valor, maximo);
    }
    log.close();
    avanza(maximo, maximo);
    Modal::msgBox(QStringLiteral("Proceso Terminado"), QString(), QMessageBox::Information);
    return true;
}

} // namespace kuz::maintenance
