/*
 * Prepares the database rows that an export of a closed Z works from, and reads back the files
 * found in the exchange folder. SetUp fixes the terminal, the export switches, the folder
 * parameter and department 1; products and lines are then added through the helpers. All rows must
 * be in place before an export runs, since its file cannot contain what is inserted later. The
 * reading helpers look in the folder that SetUp configures, and kZ identifies the Z that a default
 * line belongs to.
 */
#pragma once

// A site whose Z lines go to the CCS exchange folder: terminal "1" with lGeneraTraspasoCCS set
// to the folder "CCS" under the program folder, department 1 with VAT included at 10 % and no
// transfer, and the Z's lines inserted into TiraZ as the Z left them.
#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace kuz::test {

// A line of a Z as TiraZ holds it; a QVariant() column is Null.
struct LineaZ
{
    // The defaults describe a plain line that agrees with kZ, so a test needs to set just the
    // columns it is about.
    int z = 1;
    int departamento = 1;
    QVariant categoria = 4;
    QVariant codigo = 120;
    QVariant unidades = 1.0;
    // Written as text and converted by eur, so the amount does not pass through a double.
    const char *importe = "0";
    QVariant unidad = QVariant(); // FK_CODUNIDAD
    QVariant catCombinado = 0;
    QVariant codCombinado = 0;
    QVariant importeCombinado = 0; // an amount text ("1,10") or Null
    QVariant tiquet = 1; // N_Tiquet
    QVariant albaran = 0;
    int secuencia = 1;
    QVariant dtoLinea = 0; // an amount text or 0
    QVariant segmento = QVariant(); // SegmentoDto
    QVariant descuento = QVariant(); // Fk_CodDescuento
    // The line's own date. FechaHotel is fixed in linea(), so changing this one makes the two
    // dates differ.
    QDate fecha = QDate(2026, 12, 15);
};

// carpeta and departamento replace what is there and can be called again to change the set-up;
// producto and linea only add rows.
class SitioTraspasoCCS : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // Must equal the IDKuz that carpeta writes, or the folder parameter would belong to
        // another terminal.
        terminal::cIDKuz = QStringLiteral("1");
        terminal::Param.lTraspasoCCS = QStringLiteral("0");
        terminal::Param.lTraspasoDatisa = 0;
        terminal::Param.lTraspasoCCSDetallado = QStringLiteral("1");
        carpeta(QStringLiteral("CCS"));
        departamento(1, 1, 10, false, 0);
    }

    void carpeta(const QString &valor)
    {
        // Deleted for every terminal first, so a second call replaces the folder instead of
        // leaving two rows.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = "
                                             "'lGeneraTraspasoCCS'"))
                        .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                             "Valor) VALUES ('1', 'lGeneraTraspasoCCS', ?)"),
                            { valor })
                        .ok());
    }

    // The rate is stored as given, 10 meaning 10 %. regu is a QVariant so that a Null can be
    // stored too.
    void departamento(int id, int idCodIva, double iva, bool traspaso, const QVariant &regu)
    {
        ASSERT_TRUE(
            db().exec(QStringLiteral("DELETE FROM Departamentos WHERE IdDepartamento = ?"), { id })
                .ok());
        auto r = db().exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                          "IdCodIVA, IVA, ActivaTraspaso, DptoDestinoRegu) VALUES "
                                          "(?, 'Bar', ?, ?, ?, ?)"),
            { id, idCodIva, iva, traspaso ? 1 : 0, regu });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Inserts without deleting first, unlike departamento. The description and destination
    // department may be Null.
    void producto(int categoria, int id, const QVariant &descripcion, const QVariant &dptoDest,
        bool noEnviaConsumo = false)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                          "Descripcion, DptoDest, NoEnviaConsumo) VALUES (?, ?, "
                                          "?, ?, ?)"),
            { categoria, id, descripcion, dptoDest, noEnviaConsumo ? 1 : 0 });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Converts amount texts and lets everything else through: "1,10" becomes an exact amount,
    // while a Null or the default 0 is bound as it is.
    static QVariant importe(const QVariant &v)
    {
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return v;
        return eur(v.toString().toUtf8().constData()).toVariant();
    }

    void linea(const LineaZ &l)
    {
        // Values are bound by position, so their list must keep the order of the columns.
        // DptoOrigen has no placeholder: it is the literal 0 at the end.
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, "
                           "Importe, FK_CODUNIDAD, CatCombinado, CodCombinado, ImporteCombinado, "
                           "N_Tiquet, Albaran, Secuencia, DtoLinea, SegmentoDto, Fk_CodDescuento, "
                           "Fecha, FechaHotel, DptoOrigen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            { l.z, l.departamento, l.categoria, l.codigo, l.unidades, eur(l.importe).toVariant(),
                l.unidad, l.catCombinado, l.codCombinado, importe(l.importeCombinado), l.tiquet,
                l.albaran, l.secuencia, importe(l.dtoLinea), l.segmento, l.descuento, l.fecha,
                QDate(2026, 12, 15) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // "CCS" here repeats the value SetUp passes to carpeta; with another folder configured, these
    // helpers would still look in this one.
    static QString ruta(const QString &nombre)
    {
        return platform::Paths::programFolder() + QStringLiteral("CCS/") + nombre;
    }
    static bool existe(const QString &nombre) { return QFile::exists(ruta(nombre)); }
    static QByteArray contenido(const QString &nombre)
    {
        QFile f(ruta(nombre));
        // A file that cannot be opened gives a text of its own, so a comparison tells it from a
        // file that exists but is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
    }
    // The file's lines, sorted, for exports that ask no order; each must end with CR LF.
    static QStringList lineasOrdenadas(const QString &nombre)
    {
        const QByteArray bytes = contenido(nombre);
        QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // "a", CR LF, "b", CR LF splits into "a", "b" and an empty piece, which is removed here.
        // If the last line lacks its CR LF, that piece holds text and the check fails.
        EXPECT_EQ(lineas.takeLast(), QString()) << "the last line ends with CR LF";
        std::sort(lineas.begin(), lineas.end());
        return lineas;
    }
    // Puts the expected lines in the same order as lineasOrdenadas, so a test can list them in
    // whatever order reads best.
    static QStringList ordenadas(QStringList lineas)
    {
        std::sort(lineas.begin(), lineas.end());
        return lineas;
    }

    // Carries the same 1, 1 and date as the defaults of LineaZ and the FechaHotel that linea()
    // writes; change them together.
    const closing::ZCerrada kZ { 1, 1, QDate(2026, 12, 15) };
};

} // namespace kuz::test
