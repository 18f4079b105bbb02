/*
 * Builds the closing listing as fixed-width text, writes it to one file, shows a copy and sends it
 * to the printer. ListadoCierrePantalla drives it: it fills the header fields of DatosListado, has
 * leeDatosListado add the tips and credit notes by shift, and passes the result with the closing
 * totals to textoListado. The file has to exist before `envio.tras` runs, and showing and printing
 * come after that. Department and date must be set before the reading, because the queries filter
 * on them. The global lZelt setting steers both the reading and the layout, so it must not change
 * between them.
 */
#include "closing/ListadoUTF8.h"

#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/LineasInforme.h"
#include "common/Fechas.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::TrabajoTexto;

namespace kuz::closing {

using namespace lineas;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Printer bytes as the characters of the system's code page they are.
QString comoTexto(const QByteArray &bytes)
{
    // Byte 0xE9, for example, becomes the character é here and the two bytes C3 A9 once
    // escribeListadoUTF8 encodes the text.
    return platform::Codepage::decode(bytes, "CP1252");
}

class Texto
{
public:
    void linea(const QString &l = {}) { m_t += l + kCrLf; }
    // A rule and the empty line after it.
    void regla(QChar c)
    {
        linea(QString(56, c));
        linea();
    }
    // `valor` is called with 0 to 3: the three shifts, then the total. The widths add up to
    // 9+3+9+1+9+1+9+3+9 = 53 characters, so the shift columns end at 21, 31 and 41, as in the
    // heading line.
    template <typename V> void fila(const QString &etiqueta, V valor)
    {
        linea(izq(etiqueta, 9) + QStringLiteral("   ") + der(valor(0), 9) + u' ' + der(valor(1), 9)
            + u' ' + der(valor(2), 9) + QStringLiteral("   ") + der(valor(3), 9));
    }
    const QString &texto() const { return m_t; }

private:
    QString m_t;
};

} // namespace

namespace {

// The credit notes and tips of hotel dates `desde` to `hasta`; the card tips are the caller's.
Status leeAbonosTips(Db &db, DatosListado &d, const QDate &desde, const QDate &hasta)
{
    using data::falloLimpio;
    auto abonos = db.query(QStringLiteral("SELECT Turno, SUM(Total) FROM cAbonosZ WHERE "
                                          "Departamento = ? AND FechaHotel >= ? AND FechaHotel "
                                          "<= ? GROUP BY Turno"),
        { d.departamento, desde, hasta });
    if (!abonos.ok())
        return falloLimpio<Status>(abonos);
    for (const QSqlRecord &r : *abonos) {
        auto suma = Importe::fromVariant(r.value(1), Importe());
        if (!suma.ok())
            return Status::failureOf(suma);
        // A row whose shift turnoExacto answers with a negative number is left out of the listing.
        // A shift without a row keeps the zero that limpiaDatos put there.
        if (const int t = turnoExacto(r.value(0)); t >= 0)
            d.abonos[size_t(t)] = *suma;
    }
    // Grouping by description merges the same payment form over several days into one row, and the
    // sort order is the order in which textoListado prints them.
    auto tips = db.query(QStringLiteral("SELECT Departamento, Descripcion, SUM(Tips) FROM "
                                        "Tips_FPagoZ WHERE Departamento = ? AND Fechahotel >= ? "
                                        "AND Fechahotel <= ? GROUP BY Departamento, Descripcion "
                                        "ORDER BY Descripcion"),
        { d.departamento, desde, hasta });
    if (!tips.ok())
        return falloLimpio<Status>(tips);
    for (const QSqlRecord &r : *tips) {
        auto suma = Importe::fromVariant(r.value(2), Importe());
        // A failure here leaves `d` with the credit notes and the tips read so far, so the caller
        // has to drop it, as ListadoCierrePantalla does by returning.
        if (!suma.ok())
            return Status::failureOf(suma);
        d.tips.push_back({ r.value(1).toString(), *suma });
    }
    return {};
}

// Resets just what the two readers fill; the header fields and flags stay as the caller set them.
// Without it a reused DatosListado would keep old shift amounts and collect its tips twice, since
// they are appended.
void limpiaDatos(DatosListado &d)
{
    d.abonos.fill(Importe());
    d.tips.clear();
    d.tipsTarjeta.fill(Importe());
}

} // namespace

Status leeDatosListado(Db &db, const DatosDpto &dpto, DatosListado &d)
{
    limpiaDatos(d);
    // Any value but the text 0 counts as on. When it is off, the card tips stay at zero and the
    // totals row subtracts nothing.
    if (terminal::Param.lZelt != u"0") {
        auto tips = TipsTarjetaTurno(db, dpto);
        if (!tips.ok())
            return Status::failureOf(tips);
        d.tipsTarjeta = *tips;
    }
    // No hotel date matches no row: zero credit notes and no tips.
    if (!d.fecha.isValid())
        return {};
    // Both ends of the range are included, so the same date twice means that one day.
    return leeAbonosTips(db, d, d.fecha, d.fecha);
}

// Works from its two dates and never looks at `d.fecha`, which textoListado still prints in the
// header; the caller has to set it.
Status leeDatosListado(
    Db &db, const DatosDpto &dpto, DatosListado &d, const QDate &desde, const QDate &hasta)
{
    limpiaDatos(d);
    if (terminal::Param.lZelt != u"0") {
        auto tips = TipsTarjetaTurnoZ(db, dpto, desde, hasta);
        if (!tips.ok())
            return Status::failureOf(tips);
        d.tipsTarjeta = *tips;
    }
    return leeAbonosTips(db, d, desde, hasta);
}

// Touches no database: `d` and `t` must be complete before the call. Date and time come from the
// clock while the text is built, so two calls with the same data can differ.
QString textoListado(const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    const TrabajoTexto oem(printing::CodigoPaginaCargada());
    const bool zelt = terminal::Param.lZelt != u"0";
    Texto x;
    x.linea(QStringLiteral("Listado Cierre KUZ"));
    x.regla(kDoble);
    x.linea(QStringLiteral("Departamento: ") + d.nombreDpto);
    x.linea(QStringLiteral("Camarero    : ") + d.camarero);
    x.linea(QStringLiteral("Fecha Hotel : ") + fechaCorta(d.fecha));
    x.linea(QStringLiteral("Fecha       : ") + fechaCorta(platform::Clock::today()));
    x.linea(QStringLiteral("Hora        : ")
        + platform::Clock::time().toString(QStringLiteral("HH:mm:ss")));
    x.regla(kDoble);
    x.linea();
    x.linea(QStringLiteral("Concepto       Mañana     Tarde     Noche          Total")
        + comoTexto(TrabajoTexto::size(1).valueOr(QByteArray())));
    x.regla(kDoble);
    // Both conditions are needed: `sinAlbaran` switches these ranges off even where the terminal's
    // setting has them on.
    for (const QString &l : rangos(t, terminal::Param.PreFacturaTexto != u"0" && !d.sinAlbaran))
        x.linea(l);
    x.regla(kSimple);

    const std::array<Importe, 3> &tips = d.tipsTarjeta;
    const Importe totalTips = tips[0] + tips[1] + tips[2];
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = dpto.descripcion(t.codigoFormaPago[k]);
        auto importe = [&](int turno) { return t.totalFormaPago[size_t(turno)][k]; };
        const std::array<Importe, 4> importes = { importe(0), importe(1), importe(2), importe(3) };
        // The cash row is recognised by its exact description. A form with another spelling is
        // printed as an ordinary row, without the card tips.
        if (zelt && desc == u"Efectivo") {
            x.linea(comoTexto(oem.oem(filaEfectivoTips(desc, importes, tips, 12))));
            continue;
        }
        const QString fila = filaTurnos(desc,
            { dinero(importes[0]), dinero(importes[1]), dinero(importes[2]), dinero(importes[3]) });
        x.linea(comoTexto(oem.oem(fila)) + (zelt ? QStringLiteral(" ") : QString()));
    }
    x.regla(kSimple);

    const auto cobrado = cobradoTurno(t, dpto);
    // The card tips come off what was collected. With 100, 50 and 0 collected, 150 in all, and
    // tips of 5, 2 and 0, the row reads 95, 48, 0 and 143. `tips` has three entries, so the total
    // column takes their sum instead of an index 3.
    x.fila(QStringLiteral("Totales  "),
        [&](int k) { return dinero(cobrado[size_t(k)] - (k == 3 ? totalTips : tips[size_t(k)])); });
    x.regla(kSimple);
    x.fila(QStringLiteral("Pax      "), [&](int k) { return entero(t.comensales[size_t(k)]); });
    x.linea();
    const std::pair<const char *, const std::array<Importe, kTurnos> *> partes[]
        = { { "Comida   ", &t.comida }, { "Bebida   ", &t.bebida }, { "Otros    ", &t.otros } };
    for (const auto &[etiqueta, valores] : partes) {
        QString texto = QString::fromUtf8(etiqueta);
        x.fila(common::Traduce(texto, terminal::Param.lIdiomaActual),
            [&](int k) { return dinero((*valores)[size_t(k)]); });
    }
    x.linea(filaAbonos(d.abonos));
    if (d.pagina)
        return x.texto();

    x.linea();
    x.regla(kSimple);
    auto cuenta = [&](int h) { return der(QString::number(t.tiquetsHora[size_t(h)]), 7); };
    // Each line holds three hours eight apart: the first 0, 8 and 16, the last 7, 15 and 23.
    for (int i = 0; i < 8; ++i)
        x.linea(etiquetaHora(i) + QStringLiteral(":   ") + cuenta(i) + QStringLiteral("   ")
            + etiquetaHora(i + 8) + QStringLiteral(":    ") + cuenta(i + 8) + QStringLiteral("   ")
            + etiquetaHora(i + 16) + QStringLiteral(":    ") + cuenta(i + 16));
    x.regla(kDoble);
    x.linea();
    if (d.tips.empty())
        return x.texto();
    const QString pad(12, u' ');
    const QString r15(15, kSimple);
    x.linea(pad + izq(QStringLiteral("Tips"), 9));
    x.linea(pad + QString(9, kSimple));
    x.linea();
    x.linea(
        pad + izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
    x.linea(pad + r15 + u' ' + r15);
    Importe total;
    for (const DatosListado::Tips &f : d.tips) {
        x.linea(pad + izq(f.descripcion, 15) + u' ' + der(dinero(f.suma), 15));
        total += f.suma;
    }
    x.linea(pad + r15 + u' ' + r15);
    x.linea(pad + der(QStringLiteral("Total"), 15) + u' ' + der(dinero(total), 15));
    // 28 is the indent of 12, the 15 of the first column and the space between, which puts the
    // rule under the amounts.
    x.linea(QString(28, u' ') + r15);
    return x.texto();
}

// The name is fixed, so each listing replaces the one before.
QString rutaListadoUTF8()
{
    return QDir(terminal::cRutaPrograma).filePath(QStringLiteral("MiArchivoUTF8"));
}

Status escribeListadoUTF8(const QString &texto, bool bom)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). When an earlier step
    // of the condition fails, commit() is not reached and the temporary file is discarded.
    QSaveFile f(rutaListadoUTF8());
    const QByteArray bytes = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + texto.toUtf8();
    // commit() alone takes a short write (a full disk) for a whole one: flush first.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()
        || !f.commit())
        return Status::failure(
            QStringLiteral("No se puede escribir el listado MiArchivoUTF8: ") + f.errorString());
    return {};
}

// A failed read or a failed `tras` comes back as an error for the caller to report. A file that
// can't be written is reported here and gives false.
Result<bool> ListadoCierrePantalla(Db &db, const PeticionCierre &peticion, const DatosDpto &dpto,
    const TotalesCierre &t, EnvioInforme &envio, const AvisosCierre &avisos)
{
    using R = Result<bool>;
    const QString tituloImpresion = QStringLiteral("Error de impresión");
    const QString dispositivo = printing::DispositivoImpresora(peticion.destino);
    const bool pantalla = dispositivo == kPorPantalla;
    if (!pantalla && dispositivo != kExcel) {
        auto laser = data::DptoTieneImpLaser(dpto.departamento);
        if (!laser.ok())
            return R::failureOf(laser);
        // This changes the shared terminal setting, not a local copy. For the screen and Excel it
        // keeps its earlier value, which still decides `d.pagina` below.
        terminal::Param.lLaser = *laser;
    }
    DatosListado d;
    d.departamento = dpto.departamento;
    // The waiter by name, as every other form of the report prints it.
    auto camarero = data::NombreCamarero(peticion.camarero, dpto.departamento);
    if (!camarero.ok())
        return R::failureOf(camarero);
    d.camarero = *camarero;
    d.pagina = terminal::Param.lLaser == u"1";
    auto nombre = data::LeeDepartamento(dpto.departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    d.nombreDpto = *nombre;
    // Must be set before leeDatosListado, which matches the day's credit notes and tips with this
    // date.
    d.fecha = terminal::Param.lFechaHotNo != u"0"
        ? platform::Clock::today()
        : fechaNegocio(ReglaFecha::Comprimido, dpto.departamento);
    if (const Status st = leeDatosListado(db, dpto, d); !st.ok())
        return R::failureOf(st);

    const QString ruta = rutaListadoUTF8();
    if (const Status st = escribeListadoUTF8(textoListado(d, t, dpto), false); !st.ok()) {
        avisos.aviso(st.error(), tituloImpresion);
        return false;
    }
    // A Z shows or sends its listing only once it is done.
    if (envio.tras)
        if (const Status st = envio.tras(); !st.ok())
            return R::failureOf(st);
    if (terminal::Param.lTest != u"0" || pantalla)
        muestraListadoUTF8(avisos);
    if (pantalla)
        return true;
    // The result is still true: the file is written and `tras` has already run, so only the
    // printing is missing.
    if (dispositivo == kExcel || dispositivo.trimmed().isEmpty()) {
        avisos.aviso(TextoSinImpresora(dpto.departamento), tituloImpresion);
        return true;
    }
    // There is no limit on retries; each sends the whole file again. Declining ends the loop, and
    // the result stays true.
    while (!printing::EnviaFicheroImpresora(dispositivo, QStringLiteral("Orbanza"), ruta, 1))
        if (!avisos.pregunta(
                QStringLiteral("Impresora no preparada desea reintentar..."), tituloImpresion))
            break;
    return true;
}

void muestraCopiaListado(const QString &ruta, const AvisosCierre &avisos)
{
    // QFile::copy refuses to overwrite, so the temporary file has to be removed before its name
    // can be used. QFile::remove also fails when no such file exists, and then nothing is shown.
    const QString copia = printing::DevuelveFicheroTemporal();
    if (!copia.isEmpty() && QFile::remove(copia) && QFile::copy(ruta, copia))
        avisos.muestra(copia);
}

void muestraListadoUTF8(const AvisosCierre &avisos)
{
    muestraCopiaListado(rutaListadoUTF8(), avisos);
}

} // namespace kuz::closing
