/*
 * Answers a room lookup from the front office's dBase room table or from the cloud PMS, as a
 * terminal switch decides. The dBase path reads one row and turns its state into a guest, a free
 * room or an unknown one. The cloud path asks over HTTP, writes the folios of the reply to
 * PMS_LOBHABIT and then fills the answer from that table, so the writes must come before the read.
 * Both paths meet in aplicaPension, which compares the room's board codes with those of the shift.
 */
#include "hotel/ConsultaPensionHabitacion.h"

#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/FuentesHabitacion.h"
#include "hotel/NubePMS_Comun.h"
#include "hotel/PensionHabitacion.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QSqlRecord>
#include <QUrl>

#include <cmath>

namespace kuz::hotel {

using platform::Db;
using platform::HttpResponse;
using platform::Importe;
using platform::Modal;
using platform::Status;
using platform::ValorJSON;

namespace {

// A board code and its persons as the room row holds them; a null persons value is none.
struct ServicioFila
{
    QString codigo;
    std::optional<int> pax;
};

// The codes of the room that the shift serves, in the row's order, and their persons.
void aplicaPension(PensionConsultada &p, const std::array<ServicioFila, 3> &servicios,
    const std::array<QString, 10> &conceptos, int cuantos)
{
    QStringList aplican;
    int pax = 0;
    for (const ServicioFila &s : servicios) {
        const QString codigo = s.codigo.trimmed();
        if (codigo.isEmpty())
            continue;
        // Only the first `cuantos` entries are searched, so `cuantos` must not exceed 10. The
        // room's code is trimmed but the shift's is not, and the match is exact, case included.
        if (std::find(conceptos.begin(), conceptos.begin() + cuantos, codigo)
            == conceptos.begin() + cuantos)
            continue;
        aplican << codigo;
        // A null persons value adds 0 but its code is still listed. With codes HB and AI both
        // served, and persons 2 and null, the result is "HB, AI" for 2 persons.
        pax += s.pax.value_or(0);
    }
    // The message takes the place of the codes; the guest's name, set by the caller before this
    // call, stays.
    if (aplican.isEmpty()) {
        p.servicios = kServicioNoContratado;
        p.pax = 0;
        return;
    }
    p.servicios = aplican.join(QStringLiteral(", "));
    p.pax = pax;
}

// ---- The front office's room table.

const QStringList kCamposLobHabit { QStringLiteral("ESTADO"), QStringLiteral("NOMBRE1"),
    QStringLiteral("SERVICIOS1"), QStringLiteral("SERVICIOS2"), QStringLiteral("SERVICIOS3"),
    QStringLiteral("PAX1"), QStringLiteral("PAX2"), QStringLiteral("PAX3"),
    QStringLiteral("RESERVA"), QStringLiteral("MENSAJE"), QStringLiteral("SALIDA") };

QString textoCampo(const FichaHabitacion &f, const char *campo)
{
    const QVariant v = f.value(QString::fromLatin1(campo));
    // A numeric column arrives as a Double and is formatted by TextoNumero; other types take the
    // ordinary text route.
    if (v.typeId() == QMetaType::Double)
        return TextoNumero(v.toDouble());
    return Texto(f, campo);
}

void llenaOcupada(
    PensionConsultada &p, const FichaHabitacion &f, const std::array<QString, 10> &conceptos)
{
    // Shared by the occupied room and the one that checked out today, so both give the same
    // fields.
    p.nombre = Texto(f, "NOMBRE1");
    std::array<ServicioFila, 3> servicios;
    const char *codigos[] = { "SERVICIOS1", "SERVICIOS2", "SERVICIOS3" };
    const char *personas[] = { "PAX1", "PAX2", "PAX3" };
    for (int k = 0; k < 3; ++k) {
        servicios[size_t(k)].codigo = Texto(f, codigos[k]);
        // Left without a value when the column is null; otherwise the number is rounded to the
        // nearest whole person, not cut.
        if (!EsNulo(f, personas[k]))
            servicios[size_t(k)].pax = int(std::lround(Numero(f, personas[k])));
    }
    // The room table's board is checked against the first eight codes of the shift.
    aplicaPension(p, servicios, conceptos, 8);
    p.reserva = textoCampo(f, "RESERVA");
    // The only place that sets tipoHabitacion. In every other outcome, the cloud path included, it
    // stays without a value.
    p.tipoHabitacion = Texto(f, "MENSAJE");
}

PensionConsultada consultaLobHabit(
    const QString &habitacion, const std::array<QString, 10> &conceptos)
{
    PensionConsultada p;
    const QString carpeta = CarpetaDBaseHotel();
    // A missing folder is turned into a failed read with kFalloRed, so that it ends in the same
    // handling as a table that could not be read.
    auto ficha = carpeta.isEmpty()
        ? platform::Result<std::optional<FichaHabitacion>>::failure(
            QStringLiteral("sin carpeta"), kFalloRed)
        : FuenteFichero(carpeta + QStringLiteral("LobHabit.dbf"), ComparaHabitacion::ComoTecleada)
              ->primera(habitacion, kCamposLobHabit);
    if (!ficha.ok()) {
        qWarning("Tabla de habitaciones ilegible: %s", qPrintable(ficha.error()));
        // Two boxes follow one another: first the cause, a missing column or no connection, then
        // the general notice. The caller gets an empty answer.
        if (ficha.code() == kFalloCampo)
            Modal::msgBox(kFaltaCampo, QStringLiteral("Error Base de Datos"), QMessageBox::Warning);
        else
            Modal::msgBox(
                QStringLiteral("Compruebe la Unidad de Red, No hay conexión con el Servidor."),
                QStringLiteral("Error Conexión ADS"), QMessageBox::Warning);
        Modal::msgBox(kSinConexionFront, QStringLiteral("KUZ"), QMessageBox::Critical);
        return p;
    }
    if (!*ficha) {
        // A blank room field is no error for the user, so the answer stays empty instead of naming
        // an unknown room.
        if (!habitacion.trimmed().isEmpty())
            p.nombre = kHabitacionInexistente;
        return p;
    }
    // Two dereferences: the Result, then the optional row inside it. Valid only after both tests
    // above.
    const FichaHabitacion &f = **ficha;
    if (Ocupada(f)) {
        llenaOcupada(p, f, conceptos);
        return p;
    }
    const QVariant salida = f.value(QStringLiteral("SALIDA"));
    // The type is tested first, so a null or text SALIDA never counts as a departure. Only today's
    // date asks the question; an earlier one goes straight to the free-room answer.
    if (salida.typeId() == QMetaType::QDate && salida.toDate() == platform::Clock::now().date()) {
        // The guest left today: a service may still be charged to the stay.
        const int respuesta = Modal::msgBox(
            QStringLiteral("Habitación con Salida realizada. ¿Desea hacer el cargo?(Si/No)"),
            QStringLiteral("Check-Out Habitación"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No);
        // Answering No falls through, and the room is reported as free.
        if (respuesta == QMessageBox::Yes) {
            llenaOcupada(p, f, conceptos);
            return p;
        }
    }
    p.nombre = kHabitacionLibre;
    return p;
}

// ---- The cloud PMS, through the room cache.

// What the test mode tells of a folio's credit before its row is written.
void creditoPrueba(const ValorJSON &estancia)
{
    // Only shows notices; the credit values that reach the row are worked out in filaDeFolio.
    if (!terminal::ModoPrueba())
        return;
    if (!terminal::activo(terminal::Param.lLimiteCredito)) {
        terminal::AvisoPrueba(QStringLiteral("Credito: "));
        return;
    }
    const ValorJSON tiene = estancia["hasCredit"];
    if (tiene.isNull() || tiene.isEmpty())
        terminal::AvisoPrueba(QStringLiteral("Tiene Credito: 0"));
    const ValorJSON disponible = estancia["creditAvailable"];
    terminal::AvisoPrueba(
        QStringLiteral("Credito Disponible: ") + nube::detalle::textoDe(disponible));
    if (disponible.isText() && disponible.toString().trimmed() == QLatin1String("null"))
        terminal::AvisoPrueba(QStringLiteral("Lo pongo a 0"));
}

FilaPension filaDeFolio(const ValorJSON &folio, bool porFolio)
{
    // The stay's data sit one level below the folio, while the code and the id belong to the folio
    // itself.
    const ValorJSON estancia = folio["reservationRoomStaySummary"];
    FilaPension f;
    f.porFolio = porFolio;
    f.habitacion = nube::detalle::textoDe(folio["code"]);
    f.id = folio["id"].toInt();
    f.nombre = nube::detalle::textoDe(estancia["guest"]);
    // The reservation number is under a different key in each kind of request: "reservationId"
    // when searching by folio code, "id" when searching by room. It is read as 64 bits, the width
    // of the field.
    f.reserva = porFolio ? estancia["reservationId"].toLongLong() : estancia["id"].toLongLong();
    f.servicios = nube::detalle::textoDe(estancia["board"]["code"]);
    f.pax = estancia["adult"].toInt();
    // With the credit limit switched off, both credit fields keep the zeros of FilaPension, unless
    // the folio search below sets tieneCredito.
    if (terminal::activo(terminal::Param.lLimiteCredito)) {
        f.tieneCredito = estancia["hasCredit"].toBool() ? 1 : 0;
        // An amount that creditoDe cannot give is stored as zero credit, not as a failure.
        f.credito = nube::detalle::creditoDe(estancia["creditAvailable"]).value_or(Importe());
    }
    // Found by its folio code, the stay may always be charged.
    if (porFolio)
        f.tieneCredito = 1;
    creditoPrueba(estancia);
    return f;
}

// The outcome of one request, in three cases: no status at all, a status other than 200, and a
// 200. In the first two `count` stays 0 and the list empty, so consultaNube must look at the flags
// to tell them apart from a 200 with no folios.
struct Respuesta
{
    bool status200 = false; // false also when no status came
    bool sinRespuesta = false; // the request got no status at all
    int count = 0;
    ValorJSON lista;
};

Respuesta pide(const QString &url)
{
    platform::HttpRequest peticion
        = nube::detalle::peticionPMS(url, "text/json", nube::detalle::Autorizacion::Cliente);
    // Added only when configured, on top of the headers that peticionPMS has already set.
    if (!terminal::Param.lAuthServicioPMSOracle.isEmpty())
        peticion.headers.append(
            { "Authorization", terminal::Param.lAuthServicioPMSOracle.toUtf8() });
    const HttpResponse r = nube::detalle::enviaPMS(peticion);
    Respuesta out;
    // Kept apart from a bad status because consultaNube goes on to the folio search after this one
    // but gives up after the other.
    if (!r.transportOk) {
        out.sinRespuesta = true;
        nube::detalle::registraFallo(QStringLiteral("Consulta de pensión"), url, r);
        return out;
    }
    if (r.status != 200) {
        nube::detalle::registraFallo(QStringLiteral("Consulta de pensión"), url, r);
        return out;
    }
    out.status200 = true;
    const ValorJSON raiz = platform::LeeJSON(QString::fromUtf8(r.body));
    // A 200 whose body is not a JSON object is returned with count 0, which leads the caller to
    // the same steps as an empty list.
    if (!raiz.isObject())
        return out;
    // Taken from the reply's own field, not from the length of the list. The count decides which
    // search comes next, while the list decides what is written.
    out.count = raiz["count"].toInt();
    if (raiz["list"].isArray())
        out.lista = raiz["list"];
    return out;
}

void escribeLista(const ValorJSON &lista, bool porFolio)
{
    // Items are numbered from 1, so the upper bound is included.
    for (int i = 1; i <= lista.Count(); ++i) {
        const FilaPension f = filaDeFolio(lista.item(i), porFolio);
        // Each row is written by its own call, so a failed one does not stop the loop or undo the
        // rows that went before it, when no outer transaction is open.
        if (const Status st = EscribeFilaPension(terminal::ConexionBD(), f); !st.ok()) {
            // Skipped: the next folio is still written.
            qWarning("Folio %d (%s) no guardado en la caché: %s", f.id, qPrintable(f.habitacion),
                qPrintable(st.error()));
        }
    }
}

void muestraCache(
    PensionConsultada &p, const QString &habitacion, const std::array<QString, 10> &conceptos)
{
    // If several rows share the code, the lowest IdFila is shown, so repeated lookups agree.
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT ESTADO, NOMBRE1, SERVICIOS1, SERVICIOS2, SERVICIOS3, PAX1, PAX2, "
                       "PAX3, RESERVA FROM PMS_LOBHABIT WHERE HABITACION = ? "
                       "ORDER BY HABITACION, IdFila LIMIT 1"),
        { habitacion.trimmed() });
    // A failed read, a missing row and a state other than "O" all leave `p` as it came, so the
    // window gets an empty answer without a message.
    if (!fila.ok()) {
        qWarning("Caché de habitaciones ilegible: %s", qPrintable(fila.error()));
        return;
    }
    if (!fila.value())
        return;
    const QSqlRecord &r = *fila.value();
    if (r.value(0).toString().trimmed() != QLatin1String("O"))
        return;
    p.nombre = r.value(1).toString();
    std::array<ServicioFila, 3> servicios;
    // Codes are in columns 2 to 4 and persons in columns 5 to 7 of the SELECT; k = 1 reads
    // SERVICIOS2 at 3 and PAX2 at 6. Changing the column order of the query means changing these
    // offsets.
    for (int k = 0; k < 3; ++k) {
        servicios[size_t(k)].codigo = r.value(2 + k).toString();
        if (!r.value(5 + k).isNull())
            servicios[size_t(k)].pax = r.value(5 + k).toInt();
    }
    // The cache is checked against all ten codes of the shift, where the dBase table uses eight.
    aplicaPension(p, servicios, conceptos, 10);
    // A null reservation becomes an empty text, since converting it directly would show "0".
    p.reserva = r.value(8).isNull() ? QString() : QString::number(r.value(8).toLongLong());
}

PensionConsultada consultaNube(const QString &habitacion, const std::array<QString, 10> &conceptos,
    const std::function<void()> &limpia)
{
    PensionConsultada p;
    // Here the unknown-room text goes into `servicios`, while consultaLobHabit puts it into
    // `nombre`.
    if (habitacion.isEmpty()) {
        p.servicios = kHabitacionInexistente;
        return p;
    }
    // Empties the window and the pending answer together. The callback is tested because calling
    // an empty std::function throws.
    auto limpiaYa = [&] {
        if (limpia)
            limpia();
        p = {};
    };
    const bool rapida = terminal::Param.lBusquedaRapidaPMSCloud != 0;
    // The code goes into the query string, so reserved characters are escaped: "12/A" is sent as
    // "12%2FA".
    const QString valor = QString::fromLatin1(QUrl::toPercentEncoding(habitacion));
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // A diversion in force replaces the terminal's hotel code for this first request.
    QString hotel = rutas.desvioPMS ? rutas.codHotelDesvio : terminal::lCodigoHotel;
    QString ruta;
    // Three forms of the first request: quick search under a diversion asks by room code, quick
    // search without one asks the /folio/pos address by folio code, and the normal search asks by
    // room code.
    if (rapida && terminal::RutasHotelEnCurso().desvioPMS)
        ruta = QStringLiteral("/folio?limit=1000&roomCode=");
    else if (rapida)
        ruta = QStringLiteral("/folio/pos?limit=1000&onlyExtras=true&folioCode=");
    else
        ruta = QStringLiteral("/folio?limit=1000&onlyExtras=true&roomCode=");
    const Respuesta primera
        = pide(nube::detalle::direccionPMS(terminal::Param.lURLServidorPMS, hotel, ruta + valor));
    // A status other than 200 ends the lookup here. When no status came, the count is 0 and the
    // code goes on to the folio search below.
    if (!primera.status200 && !primera.sinRespuesta) {
        nube::detalle::avisaSinConexion();
        p.servicios = kHabitacionInexistente;
        return p;
    }
    // Runs before the second request, so the fields are already empty while that one is waiting.
    if (primera.count == 0)
        limpiaYa();
    escribeLista(primera.lista, false);
    if (primera.count == 0) {
        // Not a room the PMS knows: perhaps the code of a folio.
        const QString segunda
            = nube::detalle::direccionPMS(terminal::Param.lURLServidorPMS, terminal::lCodigoHotel,
                (rapida ? QStringLiteral("/folio/pos?limit=1000&folioCode=")
                        : QStringLiteral("/folio?limit=1000&folioCode="))
                    + valor);
        const Respuesta r = pide(segunda);
        // Marked as found by folio, so an existing cache row keeps its board codes and persons.
        if (r.status200)
            escribeLista(r.lista, true);
        // The second search was the last resort: a failure and an empty result both end as an
        // unknown room.
        if (!r.status200 || r.count == 0) {
            limpiaYa();
            p.servicios = kHabitacionInexistente;
            return p;
        }
    }
    // The reply may hold several folios; the one shown is the row whose code equals the room as
    // typed. If its folio could not be written, an older cached row may be shown.
    muestraCache(p, habitacion, conceptos);
    return p;
}

} // namespace

Status EscribeFilaPension(Db &db, const FilaPension &f)
{
    // Exactly one of the two is opened, depending on whether the caller is already in a
    // transaction.
    std::optional<platform::Transaction> t;
    std::optional<platform::Savepoint> sp;
    if (db.inTransaction()) {
        sp.emplace(db, QStringLiteral("fila_pension"));
        if (!sp->active())
            return Status::failure(sp->error());
    } else {
        t.emplace(db);
        if (!t->active())
            return Status::failure(t->error());
    }
    // Behind the lock row: of two terminals writing one code, the second finds the first's row.
    if (Status st = BloqueaCacheHabitaciones(db); !st.ok())
        return st;
    const QVariant credito = f.credito.toVariant();
    // ID goes to IDFOLIO too: the cloud postings take the room's folio from there.
    auto actualiza = f.porFolio
        ? db.exec(QStringLiteral("UPDATE PMS_LOBHABIT SET ESTADO = 'O', NOMBRE1 = ?, NOMBRE2 = '', "
                                 "NOMBRE3 = '', ID = ?, IDFOLIO = ?, RESERVA = ?, "
                                 "Tiene_Credito = ?, Credito_disponible = ? WHERE HABITACION = ?"),
            { f.nombre, f.id, f.id, f.reserva, f.tieneCredito, credito, f.habitacion })
        : db.exec(QStringLiteral("UPDATE PMS_LOBHABIT SET ESTADO = 'O', NOMBRE1 = ?, NOMBRE2 = '', "
                                 "NOMBRE3 = '', ID = ?, IDFOLIO = ?, RESERVA = ?, SERVICIOS1 = ?, "
                                 "PAX1 = ?, Tiene_Credito = ?, Credito_disponible = ? "
                                 "WHERE HABITACION = ?"),
            { f.nombre, f.id, f.id, f.reserva, f.servicios, f.pax, f.tieneCredito, credito,
                f.habitacion });
    // Must be tested before the row count, which has a meaning only when the update ran.
    if (!actualiza.ok())
        return Status::failureOf(actualiza);
    // No row has this code yet. The lock taken above is still held, so another terminal that takes
    // it too cannot insert the same code between the update and this insert.
    if (actualiza.value() == 0) {
        auto inserta = f.porFolio
            ? db.exec(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, "
                                     "NOMBRE2, NOMBRE3, ID, IDFOLIO, RESERVA, Tiene_Credito, "
                                     "Credito_disponible) VALUES (?, 'O', ?, '', '', ?, ?, ?, ?, "
                                     "?)"),
                { f.habitacion, f.nombre, f.id, f.id, f.reserva, f.tieneCredito, credito })
            : db.exec(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, "
                                     "NOMBRE2, NOMBRE3, ID, IDFOLIO, RESERVA, SERVICIOS1, PAX1, "
                                     "Tiene_Credito, Credito_disponible) VALUES (?, 'O', ?, '', "
                                     "'', ?, ?, ?, ?, ?, ?, ?)"),
                { f.habitacion, f.nombre, f.id, f.id, f.reserva, f.servicios, f.pax, f.tieneCredito,
                    credito });
        if (!inserta.ok())
            return Status::failureOf(inserta);
    }
    // Reached only when the row was written. It closes whichever guard was opened; under a
    // savepoint the row still depends on the caller's own commit.
    return t ? t->commit() : sp->release();
}

PensionConsultada ConsultaPensionHabitacion(const QString &habitacion,
    const std::array<QString, 10> &conceptosTurno, const std::function<void()> &limpia)
{
    // `limpia` is passed only to the cloud lookup; the dBase lookup never clears the window
    // itself.
    if (terminal::Param.lActivadaConexionPMSCloud != 0)
        return consultaNube(habitacion, conceptosTurno, limpia);
    return consultaLobHabit(habitacion, conceptosTurno);
}

} // namespace kuz::hotel
