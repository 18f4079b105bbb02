/*
 * Writes dBase tables for tests through shapelib's DBF calls. Each public function describes its
 * table as a list of columns, with a lambda per column that reads the value from a record, and
 * hands the list to one shared template that creates the file, adds the columns and fills the
 * rows. A further column takes just another entry in its list.
 */
#include "support/FicheroHabitaciones.h"

#include <QFile>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <functional>

namespace kuz::test {

namespace {

// One column of a table whose records are of type R. The letter in `tipo` picks how the value is
// written: 'N' as a number, 'D' as a date, any other as text.
template <class R> struct Campo
{
    const char *nombre;
    char tipo;
    int ancho;
    int decimales;
    std::function<QVariant(const R &)> valor;
};

// Writes a dBase table at `ruta` with `campos` (less `sinCampo`) and a record per entry.
template <class R>
void escribeTabla(const QString &ruta, const std::vector<Campo<R>> &campos,
    const std::vector<R> &registros, const QString &sinCampo)
{
    QFile::remove(ruta);
    DBFHandle h = DBFCreateEx(QFile::encodeName(ruta).constData(), "LDID/87");
    // A gtest ASSERT leaves this function alone, which must return void for it; the caller goes on
    // with the failure recorded.
    ASSERT_NE(h, nullptr);
    // The columns really in the file, in file order. Once one is left out the two numberings part:
    // without SERV2, SERV3 is field 2 of the file but entry 3 of `campos`.
    std::vector<const Campo<R> *> escritos;
    for (const Campo<R> &c : campos) {
        if (sinCampo.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0)
            continue;
        DBFAddNativeFieldType(h, c.nombre, c.tipo, c.ancho, c.decimales);
        escritos.push_back(&c);
    }
    for (int i = 0; i < int(registros.size()); ++i) {
        const R &r = registros[size_t(i)];
        for (int f = 0; f < int(escritos.size()); ++f) {
            const Campo<R> &c = *escritos[size_t(f)];
            const QVariant v = c.valor(r);
            if (c.tipo == 'N') {
                // A null QVariant converts to 0, which a reader could not tell from a real zero.
                if (v.isNull())
                    DBFWriteNULLAttribute(h, i, f);
                else
                    DBFWriteDoubleAttribute(h, i, f, v.toDouble());
            } else if (c.tipo == 'D') {
                // A date takes eight digits, so 5 March 2026 is 20260305; an invalid one becomes
                // eight blanks.
                const QByteArray raw = v.toDate().isValid()
                    ? v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1()
                    : QByteArray(8, ' ');
                DBFWriteAttributeDirectly(h, i, f, const_cast<char *>(raw.constData()));
            } else {
                // One byte per character, so `ancho` counts characters; shapelib cuts a longer
                // text to the width.
                const QByteArray t = v.toString().toLatin1();
                DBFWriteStringAttribute(h, i, f, t.constData());
            }
        }
        // Deletion in dBase is a mark: the record keeps its place and its values.
        if (r.borrado)
            DBFMarkRecordDeleted(h, i, 1);
    }
    // The last record written stays in shapelib's memory until the close puts it in the file.
    DBFClose(h);
}

} // namespace

void EscribeLobHabit(
    const QString &ruta, const std::vector<RegistroLobHabit> &registros, const QString &sinCampo)
{
    using R = RegistroLobHabit;
    // The numeric members are QVariants already and pass through as they are, so that a null one
    // is still null when it is written.
    const std::vector<Campo<R>> campos {
        { "HABITACION", 'C', 4, 0, [](const R &r) { return QVariant(r.habitacion); } },
        { "ESTADO", 'C', 1, 0, [](const R &r) { return QVariant(r.estado); } },
        { "NOMBRE1", 'C', 30, 0, [](const R &r) { return QVariant(r.nombre1); } },
        { "NOMBRE2", 'C', 30, 0, [](const R &r) { return QVariant(r.nombre2); } },
        { "NOMBRE3", 'C', 30, 0, [](const R &r) { return QVariant(r.nombre3); } },
        { "RESERVA", 'N', 10, 0, [](const R &r) { return r.reserva; } },
        { "ENTRADA", 'D', 8, 0, [](const R &r) { return QVariant(r.entrada); } },
        { "SALIDA", 'D', 8, 0, [](const R &r) { return QVariant(r.salida); } },
        { "SERVICIOS1", 'C', 10, 0, [](const R &r) { return QVariant(r.servicios1); } },
        { "SERVICIOS2", 'C', 10, 0, [](const R &r) { return QVariant(r.servicios2); } },
        { "SERVICIOS3", 'C', 10, 0, [](const R &r) { return QVariant(r.servicios3); } },
        { "PAX1", 'N', 3, 0, [](const R &r) { return r.pax1; } },
        { "PAX2", 'N', 3, 0, [](const R &r) { return r.pax2; } },
        { "PAX3", 'N', 3, 0, [](const R &r) { return r.pax3; } },
        { "SALDO", 'N', 12, 2, [](const R &r) { return r.saldo; } },
        { "LIMITECRED", 'N', 12, 2, [](const R &r) { return r.limite; } },
        { "IDIOMA", 'C', 2, 0, [](const R &r) { return QVariant(r.idioma); } },
        { "ALLINC", 'C', 1, 0, [](const R &r) { return QVariant(r.allinc); } },
        { "ALERTAPMS", 'C', 40, 0, [](const R &r) { return QVariant(r.alerta); } },
        { "MENSAJE", 'C', 30, 0, [](const R &r) { return QVariant(r.mensaje); } },
    };
    escribeTabla(ruta, campos, registros, sinCampo);
}

void EscribePlanning(
    const QString &ruta, const std::vector<DiaPlanning> &dias, const QString &sinCampo)
{
    using D = DiaPlanning;
    std::vector<Campo<D>> campos { { "FECHA", 'D', 8, 0,
        [](const D &d) { return QVariant(d.fecha); } } };
    static const char *const kServ[] = { "SERV1", "SERV2", "SERV3", "SERV4" };
    // `n` is captured by value because the lambda runs after this loop has ended.
    for (int n = 0; n < 4; ++n)
        campos.push_back({ kServ[n], 'N', 6, 1, [n](const D &d) { return d.serv[n]; } });
    escribeTabla(ruta, campos, dias, sinCampo);
}

} // namespace kuz::test
