/*
 * Lists closed sale lines by hour, as text or as a workbook. Both forms take the same path: lee
 * builds the statement, empties the hour boxes and loads all the lines into memory; then each line
 * is written with its stored values and added to TotalesHora at the VAT figure Ivas gives for its
 * department. Only the totals are discounted and net. The forms differ in the order of the lines
 * and in the columns, the workbook adding the business date.
 */
#include "stats/listados/ProductosVendidosHoras.h"

#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"

#include <cmath>
#include <map>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace productos_horas_interno {

// lee picks these up by position, 0 to 13, so a change of order here needs the same change there.
const QString kColumnas = QStringLiteral("Departamento, FechaHotel, Hora, N_Tiquet, Mesa, "
                                         "Descripcion, Unidades, Importe, MiComida, MiBebida, Dto, "
                                         "MiCobrado, MiComidaCobrada, MiBebidaCobrada");

void TotalesHora::anade(const LineaHora &l, double f)
{
    // Rounding acts on each step of the running sum, so the order of the lines counts: from 0,
    // adding 0.5 gives 0 again, while from 1 it gives 1.5 and so 2.
    unidades = qint64(std::nearbyint(double(unidades) + l.unidades));
    // The ticket's discount off each part as charged, the rest what the parts leave.
    const Importe comidaCobrada = Cobrado(l.comidaCobrada, l.miComida, l.dto);
    const Importe bebidaCobrada = Cobrado(l.bebidaCobrada, l.miBebida, l.dto);
    // Only `importe` is a unit price and needs the units; the food and drink parts above go in as
    // read.
    const Importe bruto = Cobrado(l.cobrado, l.importe.multiplica(l.unidades), l.dto);
    m_netos.anade(0, comidaCobrada, f);
    m_netos.anade(1, bebidaCobrada, f);
    // What is neither food nor drink: a line charged 10.00 with 6.00 of food and 3.00 of drink
    // leaves 1.00 here.
    m_netos.anade(2, bruto - comidaCobrada - bebidaCobrada, f);
    std::vector<Importe> n = m_netos.netos();
    // Guarantees the three positions read below, whatever length the vector came with.
    n.resize(3);
    comida = n[0];
    bebida = n[1];
    // Summed from the three net parts and not netted by itself, so food, drink and the rest always
    // make up exactly the total shown.
    importe = n[0] + n[1] + n[2];
}

Result<CondicionSql> Sentencia(const SeleccionEstadistica &sel, bool porFecha)
{
    using C = CampoEstadistica;
    // The flags are forced on a copy, since the window's own settings must not decide them and the
    // caller's selection stays as it was.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // the closed lines, by business date
    propia.porHoras = true; // both hour boxes filled are a condition, ticked or not
    const auto condicion
        = CondicionEstadistica(propia, C::RangoDepartamentos | C::Periodo | C::Horas);
    if (!condicion.ok())
        return condicion;
    // The line's ID last, so that equal keys come alike on both engines.
    return CondicionSql { QStringLiteral("SELECT ") + kColumnas + QStringLiteral(" FROM Base_Esta")
            + condicion->donde()
            + (porFecha ? QStringLiteral(" ORDER BY Fecha, Hora, N_Tiquet, ID")
                        : QStringLiteral(" ORDER BY Hora, N_Tiquet, ID")),
        condicion->valores };
}

} // namespace productos_horas_interno

namespace {

using namespace productos_horas_interno;

const QString kTitulo = QStringLiteral("VENTAS PRODUCTOS x HORAS");
const QString kTituloLibro = QStringLiteral("VENTAS x ARTICULO x HORAS");

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The lines of the selection; the hour boxes emptied in the window once it is read.
Result<std::vector<LineaHora>> lee(
    const SeleccionEstadistica &sel, ContextoListado &contexto, bool porFecha)
{
    using R = Result<std::vector<LineaHora>>;
    // Built before the boxes are emptied: the statement already holds its values, and a refused
    // selection returns with the typed hours still in the window.
    const auto sentencia = Sentencia(sel, porFecha);
    if (!sentencia.ok())
        return R::failureOf(sentencia);
    // Starts from the context's selection and not from `sel`, so only the two hours change in what
    // goes back to the window.
    SeleccionEstadistica vacia = contexto.seleccion();
    vacia.horaIni.clear();
    vacia.horaFin.clear();
    contexto.devuelve(vacia);

    std::vector<LineaHora> lineas;
    Status fallo;
    const auto importe = [&](const QVariant &v) { return ImporteLeido(v, fallo); };
    const Status st
        = contexto.db().visit(sentencia->sql, sentencia->valores, [&](const platform::RowView &r) {
              LineaHora l;
              l.departamento = r.value(0).toInt();
              l.fechaHotel = platform::Db::toDate(r.value(1));
              l.hora = platform::Db::toTime(r.value(2));
              l.tiquet = texto(r.value(3));
              l.mesa = texto(r.value(4));
              l.descripcion = texto(r.value(5));
              l.unidades = r.value(6).toDouble();
              l.importe = importe(r.value(7));
              l.miComida = importe(r.value(8));
              l.miBebida = importe(r.value(9));
              l.dto = r.value(10).toDouble();
              // The charged shares are optional and are read without `fallo`; a line that has none
              // is still listed.
              l.cobrado = CobradoLeido(r.value(11));
              l.comidaCobrada = CobradoLeido(r.value(12));
              l.bebidaCobrada = CobradoLeido(r.value(13));
              lineas.push_back(std::move(l));
              return fallo.ok();
          });
    if (!st.ok())
        return R::failureOf(st);
    // A bad amount is recorded in `fallo` and not in `st`, so both need a check before the lines
    // are handed out.
    if (!fallo.ok())
        return R::failureOf(fallo);
    return lineas;
}

// Each line's VAT figure, asked once per department.
class Ivas
{
public:
    // Only a figure that was obtained is kept; after a failure the next call for that department
    // would ask again. Both listings stop at the first failure.
    Result<double> de(int departamento)
    {
        if (const auto it = m_ivas.find(departamento); it != m_ivas.end())
            return it->second;
        const auto f = data::DevuelveIva(departamento, false);
        if (f.ok())
            m_ivas.emplace(departamento, *f);
        return f;
    }

private:
    std::map<int, double> m_ivas;
};

QString textoHora(const QTime &hora)
{
    if (!hora.isValid())
        return QString();
    // Writes each part as two digits at positions 0, 3 and 6 with colons between: 9:05:07 becomes
    // "09:05:07". An invalid time has already left as an empty text.
    const int partes[] = { hora.hour(), hora.minute(), hora.second() };
    QChar c[8];
    for (int i = 0; i < 3; ++i) {
        c[i * 3] = QChar(u'0' + partes[i] / 10);
        c[i * 3 + 1] = QChar(u'0' + partes[i] % 10);
        if (i < 2)
            c[i * 3 + 2] = u':';
    }
    return QString(c, 8);
}

// A stored amount in its plain form: "5,5", "11", "-0,05".
QString llano(const Importe &valor)
{
    const qint64 u = valor.units();
    const qint64 a = u < 0 ? -u : u;
    QString t = QString::number(a / Importe::kEscala);
    qint64 resto = a % Importe::kEscala;
    if (resto) {
        // Drops the trailing zeros but remembers how many decimals remain, so that leading zeros
        // can be put back. With four decimals, 0.05 leaves resto 500, which shrinks to 5 with
        // cifras 2 and is padded to "05".
        int cifras = Importe::kDecimales;
        while (resto % 10 == 0) {
            resto /= 10;
            --cifras;
        }
        t += u',' + QString::number(resto).rightJustified(cifras, u'0');
    }
    // The sign is added last, from the stored value: the whole part of -0.05 is 0 and would lose
    // it.
    return u < 0 ? u'-' + t : t;
}

// Whole units as "#,0"; the few fractional ones through the shared form.
QString unidades(double u)
{
    // Below 1000 there is no thousands separator to place, so the plain number is already right:
    // 12 gives "12", while 1500 and 2.5 go on to the shared form.
    if (u == std::trunc(u) && std::fabs(u) < 1000)
        return QString::number(qint64(u));
    return common::FormatoComa(u, 0, true);
}

// An item line: five blanks, then each value trimmed, cut to its width or filled with blanks on
// the right, and a blank; encoded once (one byte a character in CP1252).
class LineaItem
{
public:
    LineaItem()
    {
        // Room for a whole item line, so it grows without reallocating: 5 blanks, widths adding up
        // to 76 and 8 separators make 89 characters.
        m_linea.reserve(96);
        m_linea.fill(u' ', 5);
    }
    LineaItem &operator()(const QString &valor, int ancho)
    {
        const QStringView v = QStringView(valor).trimmed().left(ancho);
        m_linea += v;
        // The extra blank separates the columns, so each takes its width plus one: a value of 4
        // characters in a width of 25 is followed by 22 blanks.
        m_linea += QString(ancho - int(v.size()) + 1, u' ');
        return *this;
    }
    QByteArray bytes() const { return ListadoTexto::texto(m_linea); }

private:
    QString m_linea;
};

const QString kIzquierda = QStringLiteral("I");
const QString kDerecha = QStringLiteral("D");

QByteArray campo(const QString &valor, int ancho, const QString &alineacion = kIzquierda)
{
    return ListadoTexto::fit(valor, alineacion, ancho);
}

} // namespace

Status ProductosVendidosHoras(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return ProductosVendidosHorasExcel(sel, contexto);
    auto lineas = lee(sel, contexto, false);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // Checked before the listing is created, so an empty selection ends in the notice alone, with
    // an ok status.
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    ListadoTexto &t = contexto.texto(kTitulo, true);
    t.columnas(ListadoTexto::fila(5,
                   { campo(QStringLiteral("Hora"), 10), campo(QStringLiteral("Ticket"), 6),
                       campo(QStringLiteral("Mesa"), 6), campo(QStringLiteral("Descripción"), 25),
                       campo(QStringLiteral("Uni."), 5), campo(QStringLiteral("Euros."), 8),
                       campo(QStringLiteral("Comida"), 8), campo(QStringLiteral("Bebida"), 11) }),
        5, 80);
    const int total = int(lineas->size());
    contexto.progreso(total, 1);
    t.cabecera();
    Ivas ivas;
    TotalesHora totales;
    for (int i = 0; i < total; ++i) {
        const LineaHora &l = (*lineas)[size_t(i)];
        // A department without a VAT figure stops the run here, before `entrega`, since the totals
        // could not be completed.
        const auto f = ivas.de(l.departamento);
        if (!f.ok())
            return Status::failureOf(f);
        // Prints the unit price and the parts as stored, without discount or VAT division, so
        // these columns need not add up to the totals below.
        t.detalle(LineaItem()(textoHora(l.hora), 12)(l.tiquet, 8)(l.mesa, 4)(l.descripcion, 25)(
            unidades(l.unidades), 3)(llano(l.importe), 8)(llano(l.miComida), 8)(
            llano(l.miBebida), 8)
                      .bytes());
        totales.anade(l, *f);
        contexto.progreso(total, i + 1);
    }
    t.bloque(ListadoTexto::kLimiteTotales);
    t.linea();
    t.regla(5, 80);
    t.linea(ListadoTexto::fila(5,
        { campo(QStringLiteral("Totales:"), 15),
            campo(ListadoTexto::cuenta(totales.unidades), 38, kDerecha),
            campo(ListadoTexto::importe(totales.importe), 7, kDerecha),
            campo(ListadoTexto::importe(totales.comida), 7, kDerecha),
            campo(ListadoTexto::importe(totales.bebida), 7, kDerecha) }));
    t.regla(5, 80);
    t.nota();
    return t.entrega();
}

Status ProductosVendidosHorasExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto lineas = lee(sel, contexto, true);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    LibroListado *libro = contexto.libro(kTituloLibro);
    // With no workbook to write to, the run ends here with an ok status.
    if (!libro)
        return {};
    // A date left open prints as nothing after its label.
    const auto textoFecha
        = [](const std::optional<QDate> &d) { return d ? ListadoTexto::fecha(*d) : QString(); };
    libro->cabecera({ platform::Clock::today(), kTituloLibro,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + textoFecha(sel.fechaIni) + QStringLiteral(" al: ")
            + textoFecha(sel.fechaFin),
        7 });
    libro->encabezados(
        { QStringLiteral("Hora"), QStringLiteral("Ticket"), QStringLiteral("Mesa"),
            QStringLiteral("Descripcion"), QStringLiteral("Unidades"), QStringLiteral("Importe"),
            QStringLiteral("Comida"), QStringLiteral("Bebida"), QStringLiteral("Fecha") },
        9);
    // One width for each of the nine headings above; a new column needs its heading, its width,
    // both counts of 9 and its cell in the loop.
    const double anchos[] = { 10, 10, 5, 30, 8, 8, 8, 8, 12 };
    for (int c = 0; c < 9; ++c)
        libro->anchoColumna(c + 1, anchos[c]);

    const int total = int(lineas->size());
    contexto.progreso(total, 1);
    Ivas ivas;
    TotalesHora totales;
    // Starts on the heading row and is raised before each line is written, so the first line falls
    // just below the headings.
    int fila = LibroListado::kFilaEncabezados;
    for (int i = 0; i < total; ++i) {
        const LineaHora &l = (*lineas)[size_t(i)];
        const auto f = ivas.de(l.departamento);
        if (!f.ok())
            return Status::failureOf(f);
        ++fila;
        libro->texto(fila, 1, textoHora(l.hora));
        // A ticket that is a whole number goes in as a number, so "1520" can be sorted and
        // compared as one; "A-15" or an empty ticket stays text.
        bool numerico = false;
        const qlonglong tiquet = l.tiquet.toLongLong(&numerico);
        if (numerico)
            libro->numero(fila, 2, double(tiquet));
        else
            libro->texto(fila, 2, l.tiquet);
        libro->texto(fila, 3, l.mesa);
        libro->texto(fila, 4, l.descripcion);
        libro->numero(fila, 5, l.unidades);
        libro->importe(fila, 6, l.importe);
        libro->importe(fila, 7, l.miComida);
        libro->importe(fila, 8, l.miBebida);
        // An invalid business date leaves the cell empty.
        if (l.fechaHotel.isValid())
            libro->fecha(fila, 9, l.fechaHotel);
        totales.anade(l, *f);
        contexto.progreso(total, i + 1);
    }
    // Leaves one blank row between the last line and the totals.
    fila += 2;
    libro->texto(fila, 1, QStringLiteral("Totales:"));
    libro->numero(fila, 5, double(totales.unidades));
    libro->importe(fila, 6, totales.importe);
    libro->importe(fila, 7, totales.comida);
    libro->importe(fila, 8, totales.bebida);
    libro->notaSinIva(fila + 2);
    // Comes last, once lines, totals and note are in; an error in the loop returns before anything
    // is saved here.
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    return {};
}

} // namespace kuz::stats
