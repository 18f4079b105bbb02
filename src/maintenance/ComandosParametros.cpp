#include "maintenance/ComandosParametros.h"

#include "common/Avisos.h"
#include "data/catalogo/LimitesColumnas.h"
#include "maintenance/DispositivosSoporte.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <array>
#include <vector>

namespace kuz::maintenance {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Importe;
using platform::Modal;
using platform::Transaction;

namespace {

const QString kSinIcono = QStringLiteral("Falso");
const QString kError = QStringLiteral("Error");

// The price columns a tariff number names; only these ever enter a statement's text.
const std::array<QString, 9> kColumnasPrecio
    = { QStringLiteral("Precio"), QStringLiteral("Precio1"), QStringLiteral("Precio2"),
          QStringLiteral("Precio3"), QStringLiteral("Precio4"), QStringLiteral("Precio5"),
          QStringLiteral("Precio6"), QStringLiteral("Precio7"), QStringLiteral("Precio8") };

// A command that failed on the database says so after `que`: in the shared wording for a lock
// held elsewhere, in the driver's text otherwise; false, for the command to give back.
bool avisaFallo(const Db &db, const QString &que, const QString &error)
{
    common::MuestraAviso(que
            + (db.lastError().kind == DbErrorKind::Busy ? DbError::userText(DbErrorKind::Busy)
                                                        : common::TextoFallo(error)),
        kError, kSinIcono);
    return false;
}

std::optional<int> codigoDepartamento(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

bool IncrementaPrecios(const QString &codDpto, const QString &porcentaje)
{
    const QString titulo = QStringLiteral("Incrementar precios");
    const auto dpto = codigoDepartamento(codDpto);
    if (!dpto) {
        common::MuestraAviso(QStringLiteral("Seleccione Departamento"), titulo, kSinIcono);
        return false;
    }
    auto pct = Importe::fromText(porcentaje);
    if (porcentaje.trimmed().isEmpty() || !pct.ok()) {
        common::MuestraAviso(
            QStringLiteral("El porcentaje ha de ser numérico..."), titulo, kSinIcono);
        return false;
    }
    // 1 + pct / 100 as its exact decimal: ten-thousandths of a per cent are millionths.
    const double factor = double(1000000 + pct->units()) / 1000000.0;

    Db &db = terminal::ConexionBD();
    auto falla = [&](const QString &error) {
        return avisaFallo(db, QStringLiteral("No se han actualizado los precios: "), error);
    };
    Transaction t(db);
    if (!t.active())
        return falla(t.error());
    auto tarifa = db.scalar(
        QStringLiteral("SELECT ProdPrecio1 FROM Departamentos WHERE IdDepartamento = ?"),
        { *dpto });
    if (!tarifa.ok())
        return falla(tarifa.error());
    const int n = tarifa->isNull() ? 0 : tarifa->toInt();
    const int columnaTarifa = n >= 1 && n <= 8 ? n : 0;
    const QString &columna = kColumnasPrecio[size_t(columnaTarifa)];
    const QString rotulo = data::RotulosTarifas(db).value(columnaTarifa);
    auto filas = db.query(QStringLiteral("SELECT IdCategoria, IdProducto, %1 FROM Productos "
                                         "WHERE %1 IS NOT NULL")
                              .arg(columna));
    if (!filas.ok())
        return falla(filas.error());
    std::vector<QVariantList> nuevos;
    nuevos.reserve(size_t(filas->size()));
    for (const QSqlRecord &f : *filas) {
        auto precio = Importe::fromVariant(f.value(2));
        if (!precio.ok())
            return falla(precio.error());
        const Importe nuevo = precio->multiplica(factor, 2);
        // The product card's limit of the tariff: a price past it refuses the whole increase.
        if (const QString fuera = data::fueraDeLimite(nuevo, data::Limite::Precio, rotulo);
            !fuera.isEmpty())
            return falla(QStringLiteral("Familia %1, artículo %2: %3")
                             .arg(f.value(0).toInt())
                             .arg(f.value(1).toInt())
                             .arg(fuera));
        nuevos.push_back({ nuevo.toVariant(), f.value(0), f.value(1) });
    }
    auto escritas = db.execEach(
        QStringLiteral("UPDATE Productos SET %1 = ? WHERE IdCategoria = ? AND IdProducto = ?")
            .arg(columna),
        nuevos);
    if (!escritas.ok())
        return falla(escritas.error());
    if (auto s = t.commit(); !s.ok())
        return falla(s.error());
    common::MuestraAviso(
        QStringLiteral("Actualización Terminada!."), QStringLiteral("Fin"), kSinIcono);
    return true;
}

std::optional<QString> NombreDepartamento(const QString &codigo)
{
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdDepartamento, Descripcion FROM Departamentos"));
    if (!filas.ok() || filas->isEmpty())
        return std::nullopt;
    if (const auto dpto = codigoDepartamento(codigo))
        for (const QSqlRecord &f : *filas)
            if (f.value(0).toInt() == *dpto)
                return f.value(1).toString();
    return QStringLiteral("No existen Departamentos");
}

bool CopiaTarifas(const QString &codOrigen, const QString &codDestino)
{
    const auto origen = codigoDepartamento(codOrigen);
    const auto destino = codigoDepartamento(codDestino);
    if (!origen || !destino) {
        common::MuestraAviso(QStringLiteral("Seleccione Departamento"),
            QStringLiteral("Copiar Tarifas de un departamento a otro"), kSinIcono);
        return false;
    }
    // Copying onto itself would first delete the very rows it copies.
    if (*origen != *destino) {
        Db &db = terminal::ConexionBD();
        auto falla = [&](const QString &error) {
            return avisaFallo(db, QStringLiteral("No se han copiado las tarifas: "), error);
        };
        Transaction t(db);
        if (!t.active())
            return falla(t.error());
        if (auto r
            = db.exec(QStringLiteral("DELETE FROM Tarifas_Escandallo WHERE FK_IDDepartamento = ?"),
                { *destino });
            !r.ok())
            return falla(r.error());
        if (auto r = db.exec(
                QStringLiteral("INSERT INTO Tarifas_Escandallo (Categoria, Producto, "
                               "FK_IDDepartamento, Precio_Chupito, Precio_Copa, Precio_Botella, "
                               "Precio_Combinado, Precio_CombinadoEspecial, "
                               "SumaPrecioRefrescoCombinado, Orden) SELECT Categoria, Producto, ?, "
                               "Precio_Chupito, Precio_Copa, Precio_Botella, Precio_Combinado, "
                               "Precio_CombinadoEspecial, SumaPrecioRefrescoCombinado, Orden FROM "
                               "Tarifas_Escandallo WHERE FK_IDDepartamento = ?"),
                { *destino, *origen });
            !r.ok())
            return falla(r.error());
        if (auto s = t.commit(); !s.ok())
            return falla(s.error());
    }
    Modal::msgBox(QStringLiteral("Traspaso Realizado"), QString(), QMessageBox::Information);
    return true;
}

QStringList CargaListaTerminales()
{
    QStringList lista;
    auto filas
        = terminal::ConexionBD().query(QStringLiteral("SELECT DISTINCT IDKuz FROM Parametros_KUZ"));
    if (filas.ok())
        for (const QSqlRecord &f : *filas)
            lista << f.value(0).toString();
    return lista;
}

bool BorraParametrosTerminal(const QString &idKuz)
{
    auto r = terminal::ConexionBD().exec(
        QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = ?"), { idKuz });
    if (!r.ok()) {
        Modal::msgBox(QStringLiteral("Ha ocurrido un error"), QString(), QMessageBox::Critical);
        return false;
    }
    Modal::msgBox(QStringLiteral("IDKUZ Borrado con éxito"), QString(), QMessageBox::Warning);
    return true;
}

bool CopiaParametrosTerminal(const QString &origen, const QString &nuevo)
{
    if (common::PreguntaMensaje(QStringLiteral("¿Desea copiar el IDKUZ ") + origen
                + QStringLiteral(" al código nuevo : ") + nuevo + u'?',
            32, QStringLiteral("Copiar IDKUZ"))
        == 0)
        return false;
    if (nuevo.isEmpty()) {
        Modal::msgBox(QStringLiteral("Falta el IDKUZ nuevo"), QString(), QMessageBox::Critical);
        return false;
    }
    Db &db = terminal::ConexionBD();
    auto error = [] {
        Modal::msgBox(QStringLiteral("Ha ocurrido un error"), QString(), QMessageBox::Critical);
        return false;
    };
    Transaction t(db);
    if (!t.active())
        return error();
    // The parameter readers expect one row per terminal and key: a second set would be read
    // in no fixed order.
    auto ocupado = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = ?"), { nuevo });
    if (!ocupado.ok())
        return error();
    const auto ocupadoYa = [&] {
        Modal::msgBox(QStringLiteral("El IDKUZ ") + nuevo
                + QStringLiteral(" ya tiene parámetros: bórrelo antes de copiar sobre él"),
            QString(), QMessageBox::Critical);
        return false;
    };
    if (ocupado->toInt() > 0)
        return ocupadoYa();
    if (auto r = db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, "
                                        "INFORMACION) SELECT ?, Parametro, Valor, INFORMACION "
                                        "FROM Parametros_KUZ WHERE IDKuz = ?"),
            { nuevo, origen });
        !r.ok()) {
        // Another terminal copied to the same identifier since the count: the index of one row
        // per terminal and key refused this copy.
        if (db.lastError().isUniqueViolation()) {
            t.rollback();
            return ocupadoYa();
        }
        return error();
    }
    if (!t.commit().ok())
        return error();
    Modal::msgBox(QStringLiteral("Copia realizada con éxito"), QString(), QMessageBox::Information);
    return true;
}

bool TraspasoDispositivos()
{
    OrigenDispositivos o;
    o.fichero = platform::Paths::map(QStringLiteral("z:\\gestion\\json_devices.json"));
    o.servidor = terminal::Param.ServidorDispositivos;
    o.grupo = terminal::Param.GrupoDispositivos;
    o.token = terminal::Param.TokenApiDispositivos;
    return TraspasaDispositivos(o);
}

} // namespace kuz::maintenance
