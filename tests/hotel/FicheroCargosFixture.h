#pragma once

#include "hotel/EnlaceHotel.h"
#include "support/DbFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace kuz::test {

// The demo site with the dBase link of a front office on drive F: its charges file
// F:\HOTEL\CARGOS.DBF (empty, its name in lower case on disk) and its parameter file
// F:\HOTEL\PARAM.DBF with the business date 14 December 2026; the clock at 10:05:07 on
// 15 December 2026.
class FicheroCargosTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public: // for the cases' set-up steps
    // The terminal parameters as loaded, with lAdvantage "1".
    static void parametrosFront();
    // Every field this program writes, in the order of the charges file's records.
    static const QStringList kCampos;

    // The folder of drive F, ending with "/".
    QString unidad() const { return m_unidad; }
    QString fichero() const { return m_unidad + QStringLiteral("HOTEL/cargos.dbf"); }
    // An empty charges file with the front office's fields at `ruta` (`sin` left out, PRECIO
    // `anchoPrecio` wide); a parameter file holding `fecha`.
    static bool creaCargos(const QString &ruta, const QString &sin = {}, int anchoPrecio = 12);
    static bool creaParametros(const QString &ruta, const QDate &fecha);

    // The live records of the file as their `campos` joined by "|", and the header's count.
    static QStringList registros(const QString &ruta, const QStringList &campos = kCampos);
    static int cuenta(const QString &ruta);

    // A payment of ticket 123 of the restaurant to room 807 in the morning shift, 2 covers.
    static hotel::CargoFront cargo(
        const char *importe, const char *comida = "0", const char *bebida = "0");
    int cuentaFilas(const QString &sql);

private:
    QString m_unidad;
};

// Records or rows one per line, for a comparison that shows them.
inline std::string juntas(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

class ProcesoHijo;
// The front office as another process, holding the append lock of the table at `ruta` as it
// does while it appends; the lock goes when the process is destroyed. Null when it could not
// take it.
std::unique_ptr<ProcesoHijo> BloqueaAnadido(const QString &ruta);

} // namespace kuz::test
