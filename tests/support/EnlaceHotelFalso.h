#pragma once

#include "hotel/AlmacenFront.h"
#include "hotel/EnlaceHotel.h"

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kuz::test {

// A hotel front office that keeps what it is sent, one text per call, and answers each posting
// as the test says: posted by default, or the result set for the n-th posting call (0-based,
// counted over CargaFront, CargaInvitacionFront, CargaFrontMesa and CargaInvitacionFront2).
// With `entrega` the postings reach the hotel, so no roll-back takes them back. `antes` runs
// inside each posting call, before it answers (a slow link, or another terminal's move).
class EnlaceHotelFalso : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }

    hotel::ResultadoApunte CargaFront(platform::Db &, const hotel::CargoFront &c) override
    {
        return apunta(QStringLiteral("Cargo"), cargo(c), c.tips, hotel::kTituloApunteFront);
    }
    hotel::ResultadoApunte CargaInvitacionFront(platform::Db &, const hotel::CargoFront &c) override
    {
        return apunta(
            QStringLiteral("Invitacion"), cargo(c), c.tips, hotel::kTituloApunteInvitacion);
    }
    hotel::ResultadoApunte CargaFrontMesa(platform::Db &, const hotel::CargoLineaFront &l) override
    {
        return apunta(QStringLiteral("Linea"), linea(l), l.tips, hotel::kTituloApunteFront);
    }
    hotel::ResultadoApunte CargaInvitacionFront2(
        platform::Db &, const hotel::CargoLineaFront &l) override
    {
        return apunta(
            QStringLiteral("LineaInvitacion"), linea(l), l.tips, hotel::kTituloApunteFront);
    }
    hotel::ResultadoApunte CargaFrontBCF(platform::Db &db, const hotel::RegistroAlmacen &r) override
    {
        if (resumenReal || almacenReal)
            return hotel::ApuntaAlmacenBCF(db, r);
        return almacena(QStringLiteral("BCF"), r);
    }
    hotel::ResultadoApunte CargaFrontBLI(platform::Db &db, const hotel::RegistroAlmacen &r) override
    {
        if (almacenReal)
            return hotel::ApuntaAlmacenBLI(db, r);
        return almacena(QStringLiteral("BLI"), r);
    }
    hotel::ResultadoApunte CargaFrontBCF2(
        platform::Db &db, const hotel::RegistroAlmacen &r) override
    {
        if (almacenReal)
            return hotel::ApuntaAlmacenBCF2(db, r);
        return almacena(QStringLiteral("BCF2"), r);
    }
    hotel::ResultadoApunte CargaFrontBLI2(
        platform::Db &db, const hotel::RegistroAlmacen &r) override
    {
        if (almacenReal)
            return hotel::ApuntaAlmacenBLI2(db, r);
        return almacena(QStringLiteral("BLI2"), r);
    }
    platform::Result<bool> CompruebaCargoDBF(
        platform::Db &, const QString &, const QString &, const QString &) override
    {
        return enFichero;
    }
    // "Hab|Dpto|Documento" per deletion; answers `borrados` records, or fails with `falloBorrado`.
    platform::Result<int> BorraCargoDBF(platform::Db &, const QString &habitacion,
        const QString &dpto, const QString &documento) override
    {
        if (antesDeBorrar)
            antesDeBorrar();
        if (!falloBorrado.isEmpty())
            return platform::Result<int>::failure(falloBorrado);
        borrados << QStringList { habitacion, dpto, documento }.join(u'|');
        return enFichero ? 1 : 0;
    }
    platform::Result<bool> CompruebaDesvioPMS(int, int) override { return false; }
    // The rooms the test names answer their text; any other answers as no front office does.
    platform::Result<QString> ConsultaHabitacion(const QString &habitacion, int dpto) override
    {
        consultas << habitacion;
        const auto it = huespedes.find(habitacion);
        return it != huespedes.end() ? platform::Result<QString>(it->second)
                                     : hotel::EnlaceHotel::ConsultaHabitacion(habitacion, dpto);
    }
    platform::Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int dpto, platform::Importe importe) override
    {
        return credito ? platform::Result<bool>(*credito)
                       : hotel::EnlaceHotel::CompruebaCreditoHabitacion(habitacion, dpto, importe);
    }

    // "Cargo|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros|Documento|Albaran|Camarero"
    // and "Linea|Dpto|Hab|Nombre|Invitado|Pax|Unidades|Precio|Comida|Bebida|Otros|Documento".
    QStringList apuntes;
    // The tips each of `apuntes` carries in its own field, in turn: what the SQL link writes in
    // its Tips column and posts under the tips concept, and the files write as a record of
    // their own, with its sign. Cleared with `apuntes`.
    std::vector<platform::Importe> propinas;
    QStringList almacen; // "BCF|Hab|Importe|TextoIva|Modo" per stock write
    std::map<int, hotel::EstadoApunte> respuestas;
    bool entrega = false;
    bool almacenOk = true;
    bool resumenReal = false; // a ticket's summary written as the site writes it
    bool almacenReal = false; // every stock record written as the site writes it
    bool enFichero = true;
    std::function<void()> antes;
    QStringList borrados;
    QString falloBorrado;
    std::function<void()> antesDeBorrar;
    std::map<QString, QString> huespedes;
    QStringList consultas; // the rooms asked after, in turn
    std::optional<bool> credito;

private:
    static QString cargo(const hotel::CargoFront &c)
    {
        return QStringList { c.habitacion, c.nombre, c.invitado, QString::number(c.comensales),
            c.importe.toString(), c.comida.toString(), c.bebida.toString(), c.otros.toString(),
            QString::number(c.documento), QString::number(c.albaran), QString::number(c.camarero) }
            .join(u'|');
    }
    static QString linea(const hotel::CargoLineaFront &l)
    {
        return QStringList { QString::number(l.dptoCargo), l.habitacion, l.nombre, l.invitado,
            QString::number(l.comensales), QString::number(l.unidades), l.precio.toString(),
            l.comida.toString(), l.bebida.toString(), l.otros.toString(),
            QString::number(l.documento) }
            .join(u'|');
    }
    hotel::ResultadoApunte apunta(
        const QString &tipo, const QString &texto, platform::Importe tips, const QString &titulo)
    {
        if (antes)
            antes();
        const int n = m_llamadas++;
        const auto it = respuestas.find(n);
        if (it != respuestas.end() && it->second != hotel::EstadoApunte::Apuntado) {
            hotel::ResultadoApunte r
                = hotel::ResultadoApunte::fallido(QStringLiteral("rechazado"), titulo);
            r.estado = it->second;
            if (it->second == hotel::EstadoApunte::NadaQueApuntar) {
                r = {};
                r.estado = hotel::EstadoApunte::NadaQueApuntar;
                return r;
            }
            return r;
        }
        apuntes << tipo + u'|' + texto;
        propinas.push_back(tips);
        hotel::ResultadoApunte r;
        r.deshaceRollback = !entrega;
        return r;
    }
    hotel::ResultadoApunte almacena(const QString &fichero, const hotel::RegistroAlmacen &r)
    {
        if (!almacenOk)
            return hotel::ResultadoApunte::fallido(QStringLiteral("sin almacén"));
        almacen << QStringList { fichero, r.habitacion, r.importe.toString(), r.textoIva, r.modo }
                       .join(u'|');
        return {};
    }
    int m_llamadas = 0;
};

} // namespace kuz::test
