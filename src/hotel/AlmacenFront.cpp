/*
 * Writes a ticket's stock summary for the hotel front office, as a record of BCF.DBF, as a row of
 * OperacionesCargosBCF, or as both. ApuntaAlmacenBCF takes one route, queue or file, while
 * ApuntaAlmacenBCF2 does the file or attach step first and then inserts a row. Both compute key,
 * VAT, shift and concept in a Resumen before writing, so a failed lookup leaves nothing behind.
 * Rows belong to the caller's transaction but file records do not, which is why results carry
 * deshaceRollback. The almacen helpers for dates, opening files and building failures also serve
 * the posting of ticket lines.
 */
#include "hotel/AlmacenFront.h"

#include "common/CopiaSeguridad.h"
#include "common/FechaHotel.h"
#include "common/Rutas.h"
#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "hotel/AlmacenFront_Comun.h"
#include "hotel/FicheroCargos.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/files/DbfAppender.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kuz::hotel {

using platform::Clock;
using platform::Db;
using platform::DbfAppender;
using platform::RegistroDbf;

namespace almacen {

const QString kImposibleFront = QStringLiteral("Imposible actualizar el Front...");
const QString kTituloPrograma = QStringLiteral("KUZ");
const QString kTituloError = QStringLiteral("Error");

QString ClaveDepartamento(int dpto)
{
    // Department 3 gives "03"; 120 stays "120", so a key built on it is one character longer.
    return QStringLiteral("%1").arg(dpto, 2, 10, QLatin1Char('0'));
}

int HoraMinuto(const QTime &hora)
{
    // 14:05 gives 1405 and 00:07 gives 7: as a number it has no leading zeros.
    return hora.hour() * 100 + hora.minute();
}

bool EnColaBaseDatos()
{
    // Either setting alone is enough to queue. ApuntaAlmacenBCF and both line routines branch on
    // this, but ApuntaAlmacenBCF2 does not ask.
    return terminal::Param.lActivaconexionLobcargoBBDD == 1
        || terminal::RutasHotelEnCurso().conexionFrontSQL;
}

QDate FechaFichero(bool conEnlaceSQL)
{
    // The sources are tried in order: this terminal's clock when the switch is on, then the hotel
    // database, then the front office's parameter file.
    if (terminal::activo(terminal::Param.lFechaHotNo))
        return Clock::now().date();
    // ApuntaAlmacenBCF2 passes true because it can run with the SQL link on. The other callers
    // come here after EnColaBaseDatos said no, so they pass false. An invalid date falls through
    // to the parameter file.
    if (conEnlaceSQL && terminal::RutasHotelEnCurso().conexionFrontSQL) {
        const QDate d = LeeFechaHotel(terminal::lCodigoHotel);
        if (d.isValid())
            return d;
    }
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return common::LeeFechaHotelDBF(common::ExtraeCarpeta(rutas.frontPara),
        common::ExtraeNombreSinExtension(rutas.frontPara), QStringLiteral("dBase III;"));
}

QDate FechaCola()
{
    // Unlike FechaFichero, this does not look at lFechaHotNo, so that switch does not put the
    // terminal's clock date on queued rows.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL || terminal::Param.lActivaModoOffline != 0) {
        const QDate d = LeeFechaHotel(terminal::lCodigoHotel);
        // Offline, the hotel database may not answer: the front office's parameter file then
        // dates the row, as it does without the link.
        if (d.isValid())
            return d;
    }
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return common::LeeFechaHotelDBF(common::ExtraeCarpeta(rutas.frontPara),
        common::ExtraeNombreSinExtension(rutas.frontPara), QStringLiteral("dBase III;"));
}

// Builds two texts from one failure: motivo for the failure row and avisoEnlace for the user. With
// aviso "A", filaError "F" and detalle "x", motivo is "F: x" and the notice is "A", a line break
// and "x". With an empty filaError the notice text also serves as the reason, and code 9999 is not
// set.
ResultadoApunte Falla(
    const QString &aviso, const QString &titulo, const QString &filaError, const QString &detalle)
{
    ResultadoApunte r = ResultadoApunte::fallido(filaError.isEmpty() ? aviso : filaError);
    if (!detalle.isEmpty())
        r.motivo += QStringLiteral(": ") + detalle;
    r.avisoEnlace = detalle.isEmpty() ? aviso : aviso + QLatin1Char('\n') + detalle;
    r.tituloEnlace = titulo;
    if (!filaError.isEmpty())
        r.codigoError = QStringLiteral("9999");
    return r;
}

Result<DbfAppender> AbreFichero(const QString &ruta, const QString &indice)
{
    // The share may keep the front office's names in either case.
    const QFileInfo mapeada(platform::Paths::map(ruta));
    // The index is looked for in the table's own folder, after the path has been mapped, so both
    // names are resolved in the same place.
    const QString carpeta = mapeada.dir().path();
    DbfAppender::Opciones o;
    o.esperaBloqueo = EsperaFicherosFront();
    // With no index name the table is opened alone, which ApuntaAlmacenBLI2 relies on when the
    // folder has no bli.ntx.
    if (!indice.isEmpty())
        o.indices << platform::Paths::findCaseInsensitive(carpeta, indice);
    return DbfAppender::open(platform::Paths::findCaseInsensitive(carpeta, mapeada.fileName()), o);
}

} // namespace almacen

using namespace almacen;

namespace {

const QString kErrorAperturaBCF = QStringLiteral("Error de Apertura BCF.DBF");
const QString kFalloBCF = QStringLiteral("Imposible actualizar el fichero BCF.DBF");
const QString kIndicesBCF = QStringLiteral("Imposible abrir archivo indices BCF.NTX");
const QString kReintentoSinExito = QStringLiteral("Se Reintento la conexión Sin Éxito");
const QString kUnidadDesconectada = QStringLiteral("Unidad de Red Desconectada");

// The number a room text begins with, as the front office keeps it; 0 when it begins with none.
qint64 NumeroInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const int desde = i;
    // Stopping at 18 digits keeps the value within qint64. "204 B" gives 204, "-12" gives -12 and
    // "Bar" gives 0.
    while (i < t.size() && t[i].isDigit() && i - desde < 18)
        ++i;
    return i == desde ? 0 : t.left(i).toLongLong();
}

// What the summary's record and rows share, computed before anything is written.
struct Resumen
{
    QString clave; // DEPARTFECH
    IvaTotal ivaTotal;
    // BRUTO: the total less its VAT, so that the record adds up whatever the amount's decimals.
    Importe bruto;
    int hora = 0;
    int turno = 0;
    QString concepto;
};

// Makes every lookup that can fail, VAT and concept, before its callers touch the file or the
// table. The amount must already be reconciled where the caller wants that, since it is used here
// as it comes.
Result<Resumen> CalculaResumen(const RegistroAlmacen &r, const QDate &fecha)
{
    Resumen s;
    s.clave = ClaveDepartFecha(r.dpto, fecha);
    // With a base of 10.00 and 12.10 typed, the VAT is 2.10 and the total 12.10, without asking
    // for the department's figure.
    if (r.importeIva) {
        // The charge's own split: the total as typed and the VAT it holds over the base.
        s.ivaTotal = { (*r.importeIva - r.importe).redondea(2), r.importeIva->redondea(2) };
    } else {
        auto it = IvaYTotal(r.dpto, r.importe);
        if (!it.ok())
            return Result<Resumen>::failureOf(it);
        s.ivaTotal = *it;
    }
    // VAT and total are rounded separately, so the unrounded amount may not fit between them:
    // 10.005 at 21% gives VAT 2.10 and total 12.11, and BRUTO becomes 10.01.
    s.bruto = s.ivaTotal.total - s.ivaTotal.iva;
    s.hora = HoraMinuto(Clock::now().time());
    s.turno = NumeroTurno(r.turno);
    auto concepto = data::CodigoFrontTurno(r.dpto, r.turno);
    if (!concepto.ok())
        return Result<Resumen>::failureOf(concepto);
    s.concepto = *concepto;
    return s;
}

// Tips puts the tips in BRUTO and TOTAL and keeps the ticket number even when it is 0. The other
// fields, IVA included, are filled the same way for both.
enum class Variante { Resumen, Tips };

// The record of BCF.DBF: the summary, or the record whose amount is the tips.
RegistroDbf RegistroBCF(const RegistroAlmacen &r, const Resumen &s, Variante v,
    const QString &moneda, Importe comida, Importe bebida, Importe otros)
{
    const bool tips = v == Variante::Tips;
    // A summary without a ticket is identified by its delivery note.
    const qint64 factura = !tips && r.ticket == 0 ? r.albaran : r.ticket;
    RegistroDbf d;
    // CAMARERO takes the first two characters of the number, so 123 is written as "12"; the table
    // row gets the whole number.
    d.texto(QStringLiteral("DEPARTFECH"), s.clave)
        .texto(QStringLiteral("CAMARERO"), QString::number(r.camarero).left(2))
        .numero(QStringLiteral("FACTURA"), factura)
        .numero(QStringLiteral("HABITAC"), NumeroInicial(r.habitacion))
        .numero(QStringLiteral("BRUTO"), tips ? r.tips : s.bruto)
        .texto(QStringLiteral("TRASPA"), r.textoIva)
        .numero(QStringLiteral("COD_TAR"), qint64(r.formaPago))
        .numero(QStringLiteral("IVA"), s.ivaTotal.iva)
        .numero(QStringLiteral("TOTAL"), tips ? r.tips : s.ivaTotal.total)
        .numero(QStringLiteral("HORA_APER"), qint64(s.hora))
        .numero(QStringLiteral("HORA_COBR"), qint64(s.hora))
        .numero(QStringLiteral("HORA_CIER"), qint64(s.hora));
    // An unknown shift leaves the field out of the record, whereas InsertaFilaBCF stores the 0.
    if (s.turno != 0)
        d.numero(QStringLiteral("TURNO"), qint64(s.turno));
    d.numero(QStringLiteral("COMENSALES"), qint64(r.comensales))
        .numero(QStringLiteral("TOT_COMIDA"), comida)
        .numero(QStringLiteral("TOT_BEBIDA"), bebida)
        .numero(QStringLiteral("TOT_OTROS"), otros)
        .texto(QStringLiteral("CONCEPDEST"), s.concepto)
        .texto(QStringLiteral("MONEDA"), moneda);
    return d;
}

// A row of OperacionesCargosBCF: the queued summary (with TRASPA, COD_TAR and PROCESARSQL 1)
// or the tips record's log row (without them).
platform::Status InsertaFilaBCF(Db &db, const RegistroAlmacen &r, const Resumen &s, int factura,
    Importe bruto, Importe comida, Importe bebida, Importe otros, bool enCola)
{
    const QString hora = QString::number(s.hora);
    FilaCargoBCF f;
    f.departFech = s.clave;
    f.camarero = r.camarero;
    f.factura = factura;
    f.habitacion = r.habitacion;
    // BRUTO is the caller's choice: ColaBCF passes the total less its VAT, ApuntaAlmacenBCF2 the
    // reconciled amount. IVA and TOTAL come from the summary in both cases.
    f.bruto = bruto;
    f.iva = s.ivaTotal.iva;
    f.total = s.ivaTotal.total;
    f.horaAper = f.horaCobr = f.horaCier = hora;
    f.turno = s.turno;
    f.comensales = r.comensales;
    f.comida = comida;
    f.bebida = bebida;
    f.otros = otros;
    f.concepto = s.concepto;
    f.moneda = terminal::cMonedaDpto;
    // Outside the queue these three stay invalid, so their columns are left out of the INSERT and
    // PROCESARSQL does not mark the row as pending.
    if (enCola) {
        // TRASPA holds the rate read as a number, with a decimal comma or point.
        const Importe traspa = Importe::fromText(r.textoIva).valueOr(Importe());
        // Drops the decimals' trailing zeros, and the point with them: "10.00" becomes "10" and
        // "7.50" becomes "7.5". Text that cannot be read as an amount counts as zero.
        f.traspa = traspa.toSqlText().remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        f.codTar = r.formaPago;
        f.procesarSql = 1;
    }
    return GrabaFilaCargoBCF(db, f);
}

ResultadoApunte FallaBD(const QString &error)
{
    return ResultadoApunte::fallido(error);
}

// The shares as the file takes them: rounded to cents when the amount is positive.
void RedondeaPartes(Importe importe, Importe &comida, Importe &bebida, Importe &otros)
{
    if (importe <= Importe())
        return;
    comida = comida.redondea(2);
    bebida = bebida.redondea(2);
    otros = otros.redondea(2);
}

// The file branch of both summary routines: the record appended to BCF.DBF, whole. The
// network drive is reconnected once when asked (`reconecta`).
ResultadoApunte EscribeBCF(const RegistroDbf &registro, bool reconecta)
{
    auto f = AbreFichero(terminal::Param.cRutaBCF, QStringLiteral("bcf.ntx"));
    // Only a failure to open the table leads to a reconnection; an index failure goes straight to
    // its own notice. The second attempt replaces the first result, so the checks below judge
    // whichever came last.
    if (!f.ok() && f.code() == DbfAppender::kFalloTabla && reconecta
        && terminal::activo(terminal::Param.lCompruebaUnidadRed)) {
        if (!common::MapeaUnidadRed(terminal::Param.lUnidadRed, terminal::Param.lRecursoCompartido,
                terminal::Param.lUser, terminal::Param.lPassword))
            return Falla(kReintentoSinExito, kUnidadDesconectada, kFalloBCF, {});
        f = AbreFichero(terminal::Param.cRutaBCF, QStringLiteral("bcf.ntx"));
    }
    if (!f.ok()) {
        // An empty failure text here means that Falla sets no 9999 code, unlike the table and
        // append failures below.
        if (f.code() == DbfAppender::kFalloIndice)
            return Falla(kIndicesBCF, kTituloPrograma, {}, f.error());
        return Falla(kImposibleFront, kErrorAperturaBCF, kFalloBCF, f.error());
    }
    auto escrito = f.value().append(registro);
    if (!escrito.ok())
        return Falla(kImposibleFront, kErrorAperturaBCF, kFalloBCF, escrito.error());
    ResultadoApunte r;
    // The record is now in a file outside the transaction, so the caller must not count on its
    // roll-back to remove it.
    r.deshaceRollback = false;
    return r;
}

// Both summary routines' file or attach branch, after the reconciliation: the record, or the
// attach step where the site has no dBase engine.
ResultadoApunte FicheroOAnexo(const RegistroDbf &registro, bool reconecta)
{
    if (terminal::activo(terminal::Param.lAdvantage))
        return EscribeBCF(registro, reconecta);
    const QString ruta = terminal::Param.cRutaBCF;
    if (!common::AnexaTabla(common::ExtraeCarpeta(ruta), common::ExtraeNombreSinExtension(ruta),
            QStringLiteral("dBase III;"), {}))
        return Falla(
            QStringLiteral("Imposible actualizar el fichero BCF.DBF..."), kTituloError, {}, {});
    // Attaching the table adds no record, hence this state; ApuntaAlmacenBCF2 changes it once its
    // own row is in.
    ResultadoApunte r;
    r.estado = EstadoApunte::NadaQueApuntar;
    return r;
}

// Takes the record by value because it fills in the ticket number. The shares are queued as
// received, neither reconciled nor rounded.
ResultadoApunte ColaBCF(Db &db, RegistroAlmacen r)
{
    if (r.ticket == 0)
        r.ticket = r.albaran;
    // This comes before the payment type check, so a failed VAT or concept lookup is reported even
    // for a payment that would queue nothing.
    auto s = CalculaResumen(r, FechaCola());
    if (!s.ok())
        return FallaBD(s.error());
    auto tipo = data::TipoFormaPago(r.formaPago, r.dpto);
    if (!tipo.ok())
        return FallaBD(tipo.error());
    // Only cash and card summaries wait for the hotel side.
    if (*tipo != data::Efectivo && *tipo != data::Tarjeta) {
        ResultadoApunte nada;
        nada.estado = EstadoApunte::NadaQueApuntar;
        return nada;
    }
    const platform::Status st
        = InsertaFilaBCF(db, r, *s, r.ticket, s->bruto, r.comida, r.bebida, r.otros, true);
    if (!st.ok())
        return FallaBD(st.error());
    // The default result stands, with no deshaceRollback change, because the row lives in the
    // caller's transaction.
    return {};
}

} // namespace

QString ClaveDepartFecha(int dpto, const QDate &fecha)
{
    // With zero padding and the year first, one department's keys sort by date within a century.
    // The month must be "MM", since "mm" means minutes to Qt.
    return ClaveDepartamento(dpto) + fecha.toString(QStringLiteral("yy.MM.dd"));
}

int NumeroTurno(const QString &turno)
{
    // The comparison is exact, accent and case included: "mañana" gives 0.
    if (turno == QStringLiteral("Mañana"))
        return 1;
    if (turno == QStringLiteral("Tarde"))
        return 2;
    if (turno == QStringLiteral("Noche"))
        return 3;
    return 0;
}

Result<IvaTotal> IvaYTotal(int dpto, Importe importe)
{
    auto f = data::DevuelveIva(dpto, false);
    if (!f.ok())
        return Result<IvaTotal>::failureOf(f);
    return IvaYTotalFigura(*f, importe);
}

Result<IvaTotal> IvaYTotalFigura(double figura, Importe importe)
{
    // The figure holds at most four decimals; as an amount, f - 1 is exact.
    const Importe factor = Importe::fromDouble(figura).valueOr(Importe());
    const Importe uno = Importe::fromUnits(Importe::kEscala);
    // A figure of 1.10 and one of 0.10 give the same result on 50.00: VAT 5.00 and total 55.00.
    // Exactly 1, or a figure that cannot be converted and so counts as 0, gives no VAT and a total
    // equal to the amount.
    if (factor >= uno)
        return IvaTotal { importe.multiplica((factor - uno).toDouble(), 2),
            importe.multiplica(factor.toDouble(), 2) };
    return IvaTotal { importe.multiplica(factor.toDouble(), 2),
        importe.multiplica((factor + uno).toDouble(), 2) };
}

namespace {

// The row's columns and their values: a Null (invalid) value leaves its column out.
void columnasCargoBCF(const FilaCargoBCF &f, QStringList &columnas, QVariantList &valores)
{
    // Name and value are added together, so the two lists stay aligned by position. Plain numbers
    // and texts make a valid QVariant even when 0 or empty; leaving a column out takes an unset
    // QVariant.
    auto pon = [&](const char *columna, const QVariant &valor) {
        if (!valor.isValid())
            return;
        columnas << QString::fromLatin1(columna);
        valores << valor;
    };
    // The order is fixed, so two rows with the same values present give identical column lists,
    // which LoteCargosBCF::anade compares.
    pon("DEPARTFECH", f.departFech);
    pon("CAMARERO", f.camarero);
    pon("ALBARAN", f.albaran);
    pon("FACTURA", f.factura);
    pon("HABITAC", f.habitacion);
    pon("BRUTO", f.bruto.toVariant());
    pon("IVA", f.iva.toVariant());
    pon("TOTAL", f.total.toVariant());
    pon("HORA_APER", f.horaAper);
    pon("HORA_COBR", f.horaCobr);
    pon("HORA_CIER", f.horaCier);
    pon("TURNO", f.turno);
    pon("COMENSALES", f.comensales);
    pon("TOT_COMIDA", f.comida.toVariant());
    pon("TOT_BEBIDA", f.bebida.toVariant());
    pon("TOT_OTROS", f.otros.toVariant());
    pon("CONCEPDEST", f.concepto);
    pon("MONEDA", f.moneda);
    pon("TRASPA", f.traspa);
    pon("COD_TAR", f.codTar);
    pon("PROCESARSQL", f.procesarSql);
}

} // namespace

platform::Status GrabaFilaCargoBCF(Db &db, const FilaCargoBCF &f)
{
    QStringList columnas;
    QVariantList valores;
    columnasCargoBCF(f, columnas, valores);
    // The column names come from the list above, never from data.
    const QString sql
        = QStringLiteral("INSERT INTO OperacionesCargosBCF (%1) VALUES (%2)")
              .arg(columnas.join(QStringLiteral(", ")),
                  QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    auto e = db.exec(sql, valores);
    return e.ok() ? platform::Status() : platform::Status::failureOf(e);
}

// Holds the row until the columns change or escribe is called, so an error in a row may only
// surface on a later call.
platform::Status LoteCargosBCF::anade(const FilaCargoBCF &fila)
{
    QStringList columnas;
    QVariantList valores;
    columnasCargoBCF(fila, columnas, valores);
    // The pending run goes out before the new columns are adopted, which keeps the rows in order
    // and each run under its own column list. On the first row there is nothing pending and
    // escribe simply succeeds. If the write fails, the new row is not kept.
    if (columnas != m_columnas) {
        if (platform::Status st = escribe(); !st.ok())
            return st;
        m_columnas = std::move(columnas);
    }
    m_filas.push_back(std::move(valores));
    return {};
}

platform::Status LoteCargosBCF::escribe()
{
    if (m_filas.empty())
        return {};
    const platform::Status st
        = m_db.deferInsertRows(QStringLiteral("OperacionesCargosBCF"), m_columnas, m_filas);
    // Cleared even after a failure, so a failed run is not sent again. The column list stays, and
    // later rows with the same columns start a new run.
    m_filas.clear();
    return st;
}

void CuadraPartesAlmacen(Importe &importe, Importe &comida, Importe &bebida, Importe &otros)
{
    importe = importe.redondea(2);
    // Only the sum is rounded, not each share: shares adding up to 9.996 match an amount of 10.00
    // and are left as they are.
    const Importe suma = (comida + bebida + otros).redondea(2);
    if (importe == suma)
        return;
    const Importe d = importe - suma;
    // For 25.00 against 12.00, 10.00 and 2.50, the missing 0.50 makes `comida` 12.50. For 10.50
    // with only `bebida` at 10.00, `bebida` becomes 10.50. With all shares at 0, `otros` takes the
    // whole amount.
    if (!comida.isZero())
        comida += d;
    else if (bebida.isZero() || !otros.isZero())
        otros += d;
    else
        bebida += d;
}

CargoFront ApunteDeAlmacen(const RegistroAlmacen &r, FicheroAlmacen fichero)
{
    CargoFront c;
    c.dpto = r.dpto;
    c.turno = r.turno;
    c.documento = r.ticket == 0 ? r.albaran : r.ticket;
    c.habitacion = r.habitacion;
    c.comensales = r.comensales;
    // Summary and lines carry the same amount and document, so what tells them apart in the log is
    // the payment row from FilaEntregadoAlmacen.
    c.importe = fichero == FicheroAlmacen::Tips ? r.tips : r.importe;
    c.comida = r.comida;
    c.bebida = r.bebida;
    c.otros = r.otros;
    c.formaPago = r.formaPago;
    c.camarero = r.camarero;
    c.albaran = r.albaran;
    return c;
}

ResultadoApunte ApuntaAlmacenBCF(Db &db, const RegistroAlmacen &registro)
{
    // Tested before the reconciliation, so the queue receives the caller's amounts unchanged.
    if (EnColaBaseDatos())
        return ColaBCF(db, registro);

    RegistroAlmacen r = registro;
    CuadraPartesAlmacen(r.importe, r.comida, r.bebida, r.otros);
    // The attach step needs no figures, so neither the VAT, the concept nor the currency is looked
    // up here.
    if (!terminal::activo(terminal::Param.lAdvantage))
        return FicheroOAnexo({}, false);

    auto s = CalculaResumen(r, FechaFichero(false));
    if (!s.ok())
        return FallaBD(s.error());
    auto moneda = data::MonedaDestinoDpto(r.dpto);
    if (!moneda.ok())
        return FallaBD(moneda.error());
    QString m = *moneda;
    // A department without a destination currency posts in EUR. The terminal's currency is set as
    // well, and InsertaFilaBCF and ApuntaAlmacenBCF2 read it from there.
    if (m.isEmpty()) {
        m = QStringLiteral("EUR");
        terminal::cMonedaDpto = m;
    }
    RedondeaPartes(r.importe, r.comida, r.bebida, r.otros);
    return EscribeBCF(RegistroBCF(r, *s, Variante::Resumen, m, r.comida, r.bebida, r.otros), true);
}

// Runs the file or attach step whether or not the site queues, then logs the row. The row comes
// second so that a file failure returns with nothing inserted.
ResultadoApunte ApuntaAlmacenBCF2(Db &db, const RegistroAlmacen &registro)
{
    RegistroAlmacen r = registro;
    CuadraPartesAlmacen(r.importe, r.comida, r.bebida, r.otros);
    auto s = CalculaResumen(r, FechaFichero(true));
    if (!s.ok())
        return FallaBD(s.error());

    ResultadoApunte hecho;
    if (terminal::activo(terminal::Param.lAdvantage)) {
        RedondeaPartes(r.importe, r.comida, r.bebida, r.otros);
        // Passing false means that a missing network drive is reported at once, with no
        // reconnection attempt.
        hecho = EscribeBCF(
            RegistroBCF(r, *s, Variante::Tips, terminal::cMonedaDpto, r.comida, r.bebida, r.otros),
            false);
    } else {
        hecho = FicheroOAnexo({}, false);
    }
    if (!hecho.ok())
        return hecho;
    const platform::Status st
        = InsertaFilaBCF(db, r, *s, r.ticket, r.importe, r.comida, r.bebida, r.otros, false);
    if (!st.ok()) {
        ResultadoApunte f = FallaBD(st.error());
        // If the record already reached the file, failing on the row must still tell the caller
        // that the roll-back does not undo it.
        f.deshaceRollback = hecho.deshaceRollback;
        return f;
    }
    // After an attach the state says nothing was posted, but the row has just been inserted, so
    // the result must report a posting.
    if (hecho.estado == EstadoApunte::NadaQueApuntar)
        hecho.estado = EstadoApunte::Apuntado;
    return hecho;
}

} // namespace kuz::hotel
