#include "closing/CargosCierre.h"

#include "data/hotel/ApuntesCobro.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/tira/CargoAFront.h"
#include "data/tira/Operaciones.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"

#include <QDebug>
#include <QSqlRecord>

#include <map>
#include <optional>
#include <set>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

hotel::CargoFront cargoDe(const CargoFrontCierre &c, const QString &cuenta)
{
    hotel::CargoFront f;
    f.dpto = c.departamento;
    f.turno = c.turno;
    f.documento = c.tiquet;
    f.habitacion = cuenta;
    f.nombre = c.reserva;
    f.comensales = c.comensales;
    f.importe = c.precio;
    f.tips = c.tips;
    f.comida = c.comida;
    f.bebida = c.bebida;
    f.otros = c.otros;
    // The form keys the posting log, where a delivered slot is found again.
    f.formaPago = c.formaPago;
    return f;
}

data::ClaveDocumento claveDe(const CargoFrontCierre &c)
{
    return data::ClaveDocumentoCobro(c.departamento, c.serie, c.tiquet, c.albaran);
}

// The table the Z's posting notes and its postings' log rows name: a ticket's number as
// earlier versions wrote it, then its series where it has one, so that a credit note or a
// modified ticket sharing the number is a table of its own.
QString mesaDe(const CargoFrontCierre &c)
{
    const data::ClaveDocumento clave = claveDe(c);
    if (clave.esAlbaran())
        return QStringLiteral("ZA%1").arg(clave.albaran);
    return clave.serie.isEmpty() ? QStringLiteral("Z%1").arg(clave.nTiquet)
                                 : QStringLiteral("Z%1/%2").arg(clave.nTiquet).arg(clave.serie);
}

} // namespace

Result<std::vector<int>> CargaCobrosCierre(Db &db, const std::vector<CargoFrontCierre> &cargos)
{
    using R = Result<std::vector<int>>;
    std::vector<int> rehusados;
    if (cargos.empty())
        return rehusados;
    // Postings an earlier try left unconfirmed are settled before the run's locks, once for
    // each ticket however many of its slots the run posts.
    // Only the tables that have such a posting are asked about, found in one read.
    std::set<std::pair<int, QString>> sinConfirmar;
    // The departments whose tickets were left with no note: the postings look for none.
    std::set<int> sinNotas;
    {
        std::map<int, QStringList> departamentos;
        for (const CargoFrontCierre &c : cargos)
            departamentos[c.departamento] << mesaDe(c);
        for (const auto &[d, mesas] : departamentos) {
            // A Z killed midway left the notes of its postings. One that stays unsettled (another
            // terminal's) leaves its ticket refused below, not the whole run.
            // Inside a caller's transaction nothing is settled, and every ticket looks.
            const bool resuelve = !db.inTransaction();
            if (const Status s = hotel::ResuelveApuntesEnVuelo(db, d, mesas); !s.ok())
                qWarning().noquote() << QStringLiteral("Cierre Z: ") + s.error();
            else if (resuelve)
                sinNotas.insert(d);
            auto r = db.query(QStringLiteral("SELECT DISTINCT Mesa FROM OperacionesCargosFront "
                                             "WHERE Entregado = 2 AND Dpto = ?"),
                { d });
            if (!r.ok())
                return data::falloLimpio<R>(r);
            for (const QSqlRecord &f : *r)
                sinConfirmar.insert({ d, f.value(0).toString() });
        }
    }
    std::set<std::pair<int, QString>> vistas;
    for (const CargoFrontCierre &c : cargos) {
        if (!sinConfirmar.count({ c.departamento, mesaDe(c) })
            || !vistas.insert({ c.departamento, mesaDe(c) }).second)
            continue;
        if (const Status s = hotel::ConfirmaApuntesSinConfirmar(
                db, c.departamento, mesaDe(c), hotel::OrigenApunte::CierreZ);
            !s.ok())
            return R::failure(s.error());
    }
    // Each posting asks its department's front-office codes, which nothing here writes: they
    // are read once for the run.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    lecturas.precargaDepartamento(cargos.front().departamento);
    platform::Transaction tx(db);
    if (!tx.active())
        return R::failure(tx.error());
    // Each ticket is claimed before it is posted: a ticket another Z of the department claimed
    // (its lines no longer CargoAFront = 0) is that Z's to post, and is left alone here.
    std::set<data::ClaveDocumento> reclamados;
    {
        std::vector<data::ClaveDocumento> pedidos;
        pedidos.reserve(cargos.size());
        for (const CargoFrontCierre &c : cargos)
            pedidos.push_back(claveDe(c));
        auto r = data::MarcaCargoAFront(db, pedidos, data::MarcaCargo::Pon);
        if (!r.ok())
            return data::falloLimpio<R>(r);
        reclamados.insert(r->begin(), r->end());
    }
    // The department's accounts, and whether its posting log holds deliveries a Z may claim,
    // are read once for the run.
    std::map<std::pair<int, int>, QString> cuentasLeidas;
    std::map<int, bool> conEntregados;
    auto cuentaDe = [&](const CargoFrontCierre &c) -> Result<QString> {
        const auto clave = std::pair { c.departamento, c.formaPago };
        if (auto it = cuentasLeidas.find(clave); it != cuentasLeidas.end())
            return it->second;
        auto cuenta = data::CodigoFrontFormaPago(c.departamento, c.formaPago);
        if (cuenta.ok())
            cuentasLeidas[clave] = *cuenta;
        return cuenta;
    };
    auto entregadosEn = [&](const hotel::CargoFront &f, int departamento) -> Result<bool> {
        if (auto it = conEntregados.find(departamento); it != conEntregados.end())
            return it->second;
        auto r = db.first(QStringLiteral("SELECT 1 FROM OperacionesCargosFront WHERE Entregado "
                                         "> 0 AND Dpto = ? LIMIT 1"),
            { f.dpto });
        if (!r.ok())
            return data::falloLimpio<Result<bool>>(r);
        return conEntregados[departamento] = r->has_value();
    };
    // The claimed tickets that did not go whole, given back together before the commit.
    // The notes of the postings that left, settled by the commit.
    QStringList notas;
    std::vector<data::ClaveDocumento> devueltos;
    std::vector<data::ApunteTardio> tardios;
    // A posting the link queues in this transaction, or that sends nothing, is not noted: its
    // roll-back takes it back.
    const bool enCola = hotel::CargaFrontEnCola();
    // The queue's rows of every ticket that goes whole are written together after the last one,
    // not one statement each; a ticket given back drops its own.
    std::optional<hotel::ColaEnLote> lote;
    if (enCola)
        lote.emplace(db);
    size_t i = 0;
    while (i < cargos.size()) {
        // A document's slots come together; another series' of its number is another document.
        const data::ClaveDocumento clave = claveDe(cargos[i]);
        size_t fin = i + 1;
        while (fin < cargos.size() && claveDe(cargos[fin]) == clave)
            ++fin;
        if (!reclamados.count(clave)) {
            i = fin;
            continue;
        }
        platform::Savepoint sp(db, QStringLiteral("cargo_z"));
        if (!sp.active())
            return R::failure(sp.error());
        const size_t enLote = lote ? lote->marca() : 0;
        // Every slot's account first: a ticket that cannot go whole posts nothing.
        bool todos = true;
        std::vector<QString> cuentas;
        for (size_t k = i; k < fin; ++k) {
            const CargoFrontCierre &c = cargos[k];
            auto cuenta = cuentaDe(c);
            if (!cuenta.ok())
                return R::failureOf(cuenta);
            if (cuenta->trimmed().isEmpty()) {
                qWarning().noquote() << QStringLiteral("Cierre Z: la forma de pago %1 del "
                                                       "Departamento %2 no tiene código de Front "
                                                       "Office; tiquet %3 sin cargar")
                                            .arg(c.formaPago)
                                            .arg(c.departamento)
                                            .arg(c.tiquet);
                todos = false;
            }
            cuentas.push_back(*cuenta);
        }
        struct Entregado
        {
            hotel::CargoFront cargo;
            const CargoFrontCierre *c;
            hotel::EntregaApunte entrega;
            QString clave;
        };
        std::vector<Entregado> entregados;
        // The ticket's notes are looked for once, however many of its slots it posts, and not at
        // all where the run's start left its department none (this run holds the tickets' lines,
        // so no other posting of them adds one).
        bool revisada = sinNotas.count(cargos[i].departamento) > 0;
        for (size_t k = i; k < fin && todos; ++k) {
            const CargoFrontCierre &c = cargos[k];
            const hotel::CargoFront f = cargoDe(c, cuentas[k - i]);
            // A slot that reached the hotel in an earlier try is not posted again.
            auto hay = entregadosEn(f, c.departamento);
            if (!hay.ok())
                return R::failureOf(hay);
            if (*hay) {
                auto ya = hotel::AsumeApunteEntregado(db, f, mesaDe(c), c.slot);
                if (!ya.ok())
                    return R::failureOf(ya);
                if (*ya)
                    continue;
            }
            QStringList propias;
            for (const Entregado &en : entregados)
                propias << en.clave;
            auto anotado = hotel::EnviaApunteAnotado(db, f, mesaDe(c), c.slot, propias,
                hotel::OrigenApunte::CierreZ, [&] { return hotel::CargaFront(db, f); },
                { &revisada, enCola });
            const hotel::ResultadoApunte r = anotado.ok()
                ? anotado->resultado
                : hotel::ResultadoApunte::fallido(anotado.error());
            if (const hotel::EntregaApunte e = hotel::EntregaDe(r);
                e != hotel::EntregaApunte::Ninguna)
                entregados.push_back({ f, &c, e, anotado.ok() ? anotado->clave : QString() });
            if (!r.ok()) {
                qWarning().noquote() << QStringLiteral("Cierre Z: tiquet %1 sin cargar: %2")
                                            .arg(c.tiquet)
                                            .arg(r.motivo);
                todos = false;
                break;
            }
        }
        if (todos) {
            // A write of the ticket's that fails fails them all, as the database's failures
            // always did: nothing is waited for here.
            const Status cerrado = sp.releaseLater();
            if (!cerrado.ok())
                return R::failureOf(cerrado);
            // Where the charge records its postings: the ticket's cancellation takes back what
            // the Z posted, a slot that reached the hotel in an earlier try included. Written
            // together after the last ticket: no step of the run reads them.
            for (size_t k = i; k < fin; ++k)
                tardios.push_back({ clave, cargos[k].slot, cargoDe(cargos[k], cuentas[k - i]) });
            for (const Entregado &en : entregados)
                notas << en.clave;
        } else {
            sp.rollback();
            if (lote)
                lote->descarta(enLote);
            for (const auto &[f, c, entrega, clave] : entregados) {
                Status st = hotel::RegistraApunteEntregado(db, f, mesaDe(*c), c->slot, entrega);
                // The note goes once the record of its posting is committed.
                if (st.ok() && !clave.isEmpty())
                    st = hotel::CierraApunteEnVuelo(db, clave);
                if (!st.ok())
                    return R::failureOf(st);
                notas << clave;
                conEntregados[c->departamento] = true;
            }
            rehusados.push_back(cargos[i].tiquet);
            devueltos.push_back(clave);
        }
        i = fin;
    }
    if (lote)
        if (const Status st = lote->escribe(); !st.ok())
            return R::failureOf(data::falloLimpio<Status>(st));
    if (const Status st = data::RegistraApuntesTardios(db, tardios); !st.ok())
        return R::failureOf(data::falloLimpio<Status>(st));
    // Only the claimed documents' lines: another series' document of a number stays as it was.
    if (auto st = data::MarcaCargoAFront(db, devueltos, data::MarcaCargo::Quita); !st.ok())
        return data::falloLimpio<R>(st);
    const Status st = tx.commit();
    if (!st.ok())
        return R::failureOf(st);
    notas.removeAll(QString());
    hotel::TerminaApuntesEnVuelo(db, notas);
    return rehusados;
}

} // namespace kuz::closing
