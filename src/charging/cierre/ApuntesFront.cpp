#include "charging/cierre/ApuntesFront.h"

#include "charging/DivisionCuenta.h"
#include "data/cobro/RepartoImporte.h"
#include "data/hotel/ApuntesCobro.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "hotel/AlmacenFront.h"
#include "hotel/ApuntesEnVuelo.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <optional>

namespace kuz::charging {

using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using platform::Db;
using platform::Status;

namespace {

class Apuntes
{
public:
    explicit Apuntes(data::CierreEnCurso &c)
        : c(c)
        , db(c.db)
        , dpto(c.ctx.departamento)
        , albaranPath(c.estado.lEsAlbaran)
        , documento(albaranPath ? c.estado.nAlbaranActual : c.estado.nTiquetActual)
        , almacen(terminal::activo(terminal::Param.lAlmacen))
        , hestrava(terminal::activo(terminal::Param.lFormatoImpHestrava))
        , compruebaCargos(terminal::activo(terminal::Param.lCompruebaCargosFront))
        , inviCoste(terminal::activo(terminal::Param.lInviCoste))
    { }

    data::RespuestaGancho ejecuta();

private:
    std::optional<data::RespuestaGancho> fila(int i);
    // Row `f`'s amount net of VAT and with it, and its tips, after the rows before it.
    void importes(const data::FilaCobro &f, int tipo);
    // What the row in hand, of type `tipo`, posts: with VAT where the department posts so, else
    // net; an invitation valued at the table's cost, its cost.
    Importe apuntado(int tipo) const;
    // Every row's food, drink and other, shared over the rows at once (data::RepartoApuntes).
    std::optional<data::RespuestaGancho> reparte();
    std::optional<data::RespuestaGancho> filaCargo(
        int i, const data::FilaCobro &f, int forma, int tipo);
    std::optional<data::RespuestaGancho> filaInvitacion(int i, const data::FilaCobro &f, int forma);
    // Posts `cargo` unless a rolled back close of this table already delivered it.
    std::optional<data::RespuestaGancho> apunta(
        int i, const data::CargoFront &cargo, bool invitacion, bool &hecho);
    std::optional<data::RespuestaGancho> marcaCargado();
    // What slot `i` posted (`cargo`), or that it posted nothing, kept with the document.
    std::optional<data::RespuestaGancho> registra(
        int i, const data::CargoFront *cargo, bool invitacion);
    std::optional<data::RespuestaGancho> registraHabitacion(const data::FilaCobro &f, int tipo);
    // The VAT text with ".00" appended when it is two characters long (`hastaDos`: or less).
    std::optional<data::RespuestaGancho> preparaTextoIva(bool hastaDos);
    bool escribeAlmacen(ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), int forma);
    RegistroAlmacen registro(int forma) const;
    data::ClaveDocumento claveCobro() const
    {
        return data::ClaveDocumentoCobro(
            dpto, c.estado.cSerieTicket, c.estado.nTiquetActual, c.estado.nAlbaranActual);
    }

    data::CierreEnCurso &c;
    Db &db;
    const int dpto;
    const bool albaranPath;
    const int documento;
    const bool almacen, hestrava, compruebaCargos, inviCoste;

    int comensales = 0;
    Importe importeFila, importeFilaIva, tipsFila;
    Importe comidaFila, bebidaFila, otrosFila;
    QString habitacion, nombre;
    QString textoIva;
    bool textoIvaLeido = false;
    bool resumenOk = true, lineasOk = true;
    ResultadoApunte falloAlmacen; // the first stock-file posting that failed
    int filaActual = 0;
    RutasFront rutas;
    std::vector<data::PartesDeApunte> partes;
    // After lines posted on their own, what each row posts (else the row's amount).
    std::vector<Importe> apuntables;
    Importe apuntadoFila(int i, Importe importe) const
    {
        return apuntables.empty() ? importe : apuntables[size_t(i)];
    }
    // Lines posted on their own left the row nothing to post.
    bool sinApunte(const data::CargoFront &cargo) const
    {
        return !apuntables.empty() && cargo.importe.isZero() && cargo.tips.isZero();
    }
    // Whether row `i` was paid. Lines posted on their own may leave the first row nothing (with
    // prices net of VAT, whatever their share of it) while the rows after it still pay the rest.
    bool pagada(int i) const
    {
        const auto &filas = c.desglose.filas;
        if (!filas[size_t(i)].valor().isZero())
            return true;
        return i == 0 && c.lineasApuntadas && !filas[1].valor().isZero();
    }
};

data::RespuestaGancho Apuntes::ejecuta()
{
    const auto &filas = c.desglose.filas;
    comensales = c.comensalesCargo;
    comidaFila = c.comidaLinea;
    bebidaFila = c.bebidaLinea;
    otrosFila = c.otrosLinea;
    // A diversion may point the front-office paths elsewhere for one row; the next row that is
    // not diverted goes back to these.
    rutas = RutasFront::actuales();
    if (pagada(0))
        if (const Status st = data::OlvidaApuntesCobro(db, claveCobro()); !st.ok())
            return data::falloGancho(st);

    // The invitation at cost left the net cost of the table in the first row.
    if (inviCoste && filas[0].tieneMetodo()) {
        auto tipo = data::TipoFormaPago(filas[0].codigo.toInt(), dpto);
        if (!tipo.ok())
            return data::falloGancho(tipo);
        if (*tipo == data::Invitacion)
            importeFila = c.costeMesaNeto();
    }
    if (auto r = reparte())
        return *r;

    for (int i = 0; i < charging::kFilasCobro; ++i) {
        if (!pagada(i)) {
            // A ticket of nothing still reaches the stock files; what they answer does not
            // stop the close.
            if (i == 0 && almacen && importeFila.isZero()) {
                if (auto r = preparaTextoIva(true))
                    return *r;
                (void)escribeAlmacen(hotel::CargaFrontBCF, 0);
                (void)escribeAlmacen(hotel::CargaFrontBLI, 0);
            }
            break;
        }
        if (auto r = fila(i))
            return *r;
    }
    return data::RespuestaGancho::sigue();
}

std::optional<data::RespuestaGancho> Apuntes::fila(int i)
{
    filaActual = i;
    const data::FilaCobro &f = c.desglose.filas[size_t(i)];
    const int forma = f.codigo.toInt();
    auto tipo = data::TipoFormaPago(forma, dpto);
    if (!tipo.ok())
        return data::falloGancho(tipo);

    importes(f, *tipo);
    if (!c.desglose.base.isZero()) {
        comidaFila = partes[size_t(i)][0];
        bebidaFila = partes[size_t(i)][1];
        otrosFila = partes[size_t(i)][2];
    }
    if (i > 0)
        comensales = 0;

    if (*tipo == data::Invitacion)
        return filaInvitacion(i, f, forma);
    return filaCargo(i, f, forma, *tipo);
}

void Apuntes::importes(const data::FilaCobro &f, int tipo)
{
    if (!(inviCoste && tipo == data::Invitacion))
        importeFila = f.valor();
    if (f.tips) {
        importeFila -= c.importeTips;
        // A line posted on its own already carried them.
        tipsFila = c.tipsEnLinea ? Importe() : c.importeTips;
    } else {
        tipsFila = Importe();
    }
    importeFilaIva = importeFila.redondea(2);
    const double factor = c.factorIva > 1 ? c.factorIva : 1 + c.factorIva;
    importeFila = importeFila.divide(factor, 2);
    // A slot posts net its share of the ticket's base (a divided table's part, of the table's),
    // as its slot keeps it: each slot's net rounded alone would leave the postings a cent off it.
    const auto fila = &f - c.desglose.filas.data();
    if (!c.lineasApuntadas && !(inviCoste && tipo == data::Invitacion) && fila >= 0
        && fila < charging::kFilasCobro)
        importeFila = BasesFilas(c.desglose, factor)[size_t(fila)];
}

Importe Apuntes::apuntado(int tipo) const
{
    if (tipo == data::Invitacion && !c.costeMesa.isZero())
        return c.costeMesa;
    return c.enviaFrontIvaInc ? importeFilaIva : importeFila;
}

std::optional<data::RespuestaGancho> Apuntes::reparte()
{
    // The rows' amounts as each will post it, worked out in their order as the walk does; after
    // lines posted on their own, from the rows as typed, less what the lines posted.
    const Importe inicial = importeFila;
    const std::optional<Importe> fila0 = c.desglose.filas[0].importe;
    if (c.lineasApuntadas)
        c.desglose.filas[0].importe = c.fila0SinLineas;
    std::vector<Importe> importesFilas;
    for (int i = 0; i < charging::kFilasCobro; ++i) {
        const data::FilaCobro &f = c.desglose.filas[size_t(i)];
        if (f.valor().isZero())
            break;
        auto tipo = data::TipoFormaPago(f.codigo.toInt(), dpto);
        if (!tipo.ok())
            return data::falloGancho(tipo);
        importes(f, *tipo);
        importesFilas.push_back(apuntado(*tipo));
    }
    importeFila = inicial;
    c.desglose.filas[0].importe = fila0;
    importesFilas.resize(size_t(charging::kFilasCobro));
    if (c.lineasApuntadas)
        apuntables = data::RestaDeApuntes(importesFilas, c.apuntadoLineas);
    auto dividida = c.lineas
        ? PartesDeLaMesaDividida(db, dpto, c.ctx.mesa, *c.lineas, !c.enviaFrontIvaInc)
        : platform::Result<std::optional<data::PartesDeApunte>>(std::nullopt);
    if (!dividida.ok())
        return data::falloGancho(dividida);
    data::PartesDeApunte quedan { c.importeComida, c.importeBebida, c.importeOtros };
    if (c.lineasApuntadas)
        for (size_t k = 0; k < 3; ++k)
            quedan[k] = c.partesSinLineas[k] - c.partesLineas[k];
    partes = data::RepartoApuntes(
        c.lineasApuntadas ? apuntables : importesFilas, dividida->value_or(quedan));
    return std::nullopt;
}

std::optional<data::RespuestaGancho> Apuntes::filaCargo(
    int i, const data::FilaCobro &f, int forma, int tipo)
{
    if (tipo == data::Habitacion) {
        habitacion = f.habitacion;
        nombre = f.nombre;
    } else {
        auto codigo = data::CodigoFrontFormaPago(dpto, forma);
        if (!codigo.ok())
            return data::falloGancho(codigo);
        habitacion = *codigo;
        nombre.clear();
    }
    auto noActu = data::NoActuFrontFormaPago(forma, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    const bool apuntable = !*noActu && !c.esSociedad && !c.yaEnFront;

    data::CargoFront cargo;
    cargo.dpto = dpto;
    cargo.turno = c.ctx.turno;
    cargo.documento = documento;
    cargo.habitacion = habitacion;
    cargo.nombre = nombre;
    cargo.comensales = comensales;
    cargo.importe = apuntadoFila(i, c.enviaFrontIvaInc ? importeFilaIva : importeFila);
    cargo.tips = tipsFila;
    cargo.donativo = c.desglose.donativo;
    cargo.ivaIncluido = c.enviaFrontIvaInc;
    cargo.camarero = c.camareroTicket;
    cargo.albaran = c.estado.nAlbaranActual;
    cargo.mesa = c.ctx.mesa;
    cargo.formaPago = forma;
    cargo.dptoVista = c.ctx.departamento;
    cargo.camareroVista = c.ctx.camarero;
    cargo.produccion = c.ctx.produccion;
    // Already in the posting log under this number: the hotel holds it, and a cancellation takes
    // it back all the same.
    const bool yaApuntado = !*noActu && !c.esSociedad && c.yaEnFront;
    data::CargoFront comoApuntado = cargo;
    comoApuntado.comida = comidaFila;
    comoApuntado.bebida = bebidaFila;
    comoApuntado.otros = otrosFila;

    bool cargoOk = true;
    if (albaranPath) {
        if (!apuntable) { // nothing is written for the row
            // The hotel holds it already: the Z does not post it.
            if (yaApuntado)
                if (auto r = marcaCargado())
                    return r;
            return registra(i, yaApuntado ? &comoApuntado : nullptr, false);
        }
        if (almacen && i == 0) {
            if (auto r = preparaTextoIva(false))
                return r;
            resumenOk = escribeAlmacen(hotel::CargaFrontBCF, forma);
            lineasOk = escribeAlmacen(hotel::CargaFrontBLI, forma);
        }
        cargo.comida = comidaFila;
        cargo.bebida = bebidaFila;
        cargo.otros = otrosFila;
        if (auto r = apunta(i, cargo, false, cargoOk))
            return r;
        if (cargoOk && compruebaCargos) {
            auto hay = hotel::CompruebaCargoDBF(
                db, habitacion, QString::number(dpto), QString::number(documento));
            if (!hay.ok())
                return data::falloGancho(hay);
            cargoOk = *hay;
        }
        if (cargoOk)
            if (auto r = marcaCargado())
                return r;
    } else if (apuntable) {
        auto desvio = hotel::CompruebaDesvioPMS(dpto, forma);
        if (!desvio.ok())
            return data::falloGancho(desvio);
        int desvioServer = 0;
        if (*desvio) {
            auto server = hotel::CompruebaDesvioServerPMS(dpto, forma);
            if (!server.ok())
                return data::falloGancho(server);
            desvioServer = *server;
        }
        AplicaDesvioPMS(*desvio, desvioServer, rutas);

        if (almacen) {
            if (auto r = preparaTextoIva(true))
                return r;
            if (!hestrava || !importeFila.isZero())
                resumenOk = escribeAlmacen(hotel::CargaFrontBCF, forma);
        }
        if (almacen && i == 0)
            lineasOk = escribeAlmacen(hotel::CargaFrontBLI, forma);
        else if (almacen && hestrava && !tipsFila.isZero())
            resumenOk = escribeAlmacen(hotel::CargaFrontBCF2, forma);

        // The stock records come first: without them nothing is posted.
        if (almacen && (!resumenOk || !lineasOk))
            return rehusaApunte(hotel::kTituloApunteFront, falloAlmacen);
        cargo.comida = comidaFila;
        cargo.bebida = bebidaFila;
        cargo.otros = otrosFila;
        cargo.origen = c.desglose.origen;
        cargo.segmento = c.desglose.segmento;
        if (auto r = apunta(i, cargo, false, cargoOk))
            return r;
        // Posted here, whatever the stock files: the Z does not post it again.
        if (cargoOk)
            if (auto r = marcaCargado())
                return r;
        if (cargoOk && compruebaCargos) {
            auto hay = hotel::CompruebaCargoDBF(
                db, habitacion, QString::number(dpto), QString::number(documento));
            if (!hay.ok())
                return data::falloGancho(hay);
            cargoOk = *hay;
        }
    } else {
        // Paid without posting: the log keeps the row with the ticket's tips.
        data::CargoFront contado = cargo;
        contado.documento = c.estado.nTiquetActual;
        contado.importe = importeFilaIva;
        contado.tips = c.importeTips;
        contado.comida = comidaFila;
        contado.bebida = bebidaFila;
        contado.otros = otrosFila;
        if (const Status st = hotel::RegistraCargoContado(
                db, contado, c.estado.cSerieTicket, terminal::cMonedaDpto, terminal::lCodigoHotel);
            !st.ok())
            return data::falloGancho(st);
        if (yaApuntado)
            if (auto r = marcaCargado())
                return r;
        return registra(i, yaApuntado ? &comoApuntado : nullptr, false);
    }

    if (almacen && (!resumenOk || !lineasOk))
        return rehusaApunte(hotel::kTituloApunteFront, falloAlmacen);
    if (!cargoOk)
        return rehusaApunte(hotel::kTituloApunteFront,
            QStringLiteral("El Front Office no tiene el apunte de %1").arg(habitacion));
    if (auto r = registra(i, apuntable ? &cargo : nullptr, false))
        return r;
    if (apuntable)
        return registraHabitacion(f, tipo);
    return std::nullopt;
}

std::optional<data::RespuestaGancho> Apuntes::filaInvitacion(
    int i, const data::FilaCobro &f, int forma)
{
    // The invitation entry carries its kind in its fifth character.
    habitacion = f.habitacion;
    nombre = habitacion.size() > 4 ? QString(habitacion.at(4)) : QStringLiteral(" ");
    if (!c.costeMesa.isZero())
        importeFila = c.costeMesa;
    if (almacen && i == 0) {
        if (auto r = preparaTextoIva(true))
            return r;
        resumenOk = escribeAlmacen(hotel::CargaFrontBCF, forma);
        lineasOk = escribeAlmacen(hotel::CargaFrontBLI, forma);
    }
    auto noActu = data::NoActuFrontFormaPago(forma, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    bool cargoOk = true;
    const bool apuntable = !*noActu && !c.esSociedad && !c.yaEnFront;
    // Already in the posting log under this number: the hotel holds it.
    const bool yaApuntado = !*noActu && !c.esSociedad && c.yaEnFront;
    data::CargoFront cargo;
    cargo.dpto = dpto;
    cargo.turno = c.ctx.turno;
    cargo.documento = documento;
    cargo.habitacion = habitacion;
    cargo.nombre = nombre;
    cargo.comensales = comensales;
    cargo.importe = apuntadoFila(i, apuntado(data::Invitacion));
    cargo.tips = tipsFila;
    cargo.comida = comidaFila;
    cargo.bebida = bebidaFila;
    cargo.otros = otrosFila;
    cargo.formaPago = forma;
    cargo.invitado = f.nombre;
    cargo.ivaIncluido = c.enviaFrontIvaInc;
    cargo.camarero = c.camareroTicket;
    cargo.albaran = c.estado.nAlbaranActual;
    cargo.mesa = c.ctx.mesa;
    if (apuntable)
        if (auto r = apunta(i, cargo, true, cargoOk))
            return r;
    if (!cargoOk)
        return rehusaApunte(hotel::kTituloApunteInvitacion,
            QStringLiteral("La invitación %1 no se ha apuntado").arg(habitacion));
    if (auto r = registra(i, apuntable || yaApuntado ? &cargo : nullptr, true))
        return r;
    return marcaCargado();
}

std::optional<data::RespuestaGancho> Apuntes::apunta(
    int i, const data::CargoFront &cargo, bool invitacion, bool &hecho)
{
    // The staged lines tell whether the table has any delivered posting at all.
    const bool buscar = !c.lineas || c.lineas->empty() || c.lineas->front().entregadosMesa > 0;
    // Made by a close that was then rolled back: this close owns it from now on.
    auto ya = buscar ? hotel::AsumeApunteEntregado(db, cargo, c.ctx.mesa, i)
                     : platform::Result<bool>(false);
    if (!ya.ok())
        return data::falloGancho(ya);
    if (*ya || sinApunte(cargo)) {
        hecho = true;
        return std::nullopt;
    }
    const auto enviado = enviaAnotado(
        c, cargo, i,
        [&] {
            return invitacion ? hotel::CargaInvitacionFront(db, cargo)
                              : hotel::CargaFront(db, cargo);
        },
        !invitacion && hotel::CargaFrontEnCola());
    if (!enviado.ok())
        return data::falloGancho(enviado);
    const ResultadoApunte &r = *enviado;
    hecho = r.ok();
    if (!hecho)
        return rehusaApunte(
            invitacion ? hotel::kTituloApunteInvitacion : hotel::kTituloApunteFront, r);
    return std::nullopt;
}

std::optional<data::RespuestaGancho> Apuntes::marcaCargado()
{
    // The closing stamps that follow write the mark on the staged rows, which are exactly this
    // document's lines; the copy carries it into Tira.
    c.cargoAFront = true;
    return std::nullopt;
}

std::optional<data::RespuestaGancho> Apuntes::registra(
    int i, const data::CargoFront *cargo, bool invitacion)
{
    if (cargo && sinApunte(*cargo))
        cargo = nullptr;
    if (const Status st = data::RegistraApunteCobro(db, claveCobro(), i, cargo, invitacion);
        !st.ok())
        return data::falloGancho(st);
    return std::nullopt;
}

// The room's balance and credit are spent inside the close, so that its roll-back gives them
// back; the charge's checks only tested them.
std::optional<data::RespuestaGancho> Apuntes::registraHabitacion(const data::FilaCobro &f, int tipo)
{
    if (tipo != data::Habitacion)
        return std::nullopt;
    hotel::EnlaceHotel &enlace = hotel::EnlaceInstalado();
    // A record that changed nothing: another close took the deposit or the credit since the
    // check, and this one is refused with the check's notice.
    const auto rehusa = [](const QString &mensaje, const QString &titulo) {
        data::RespuestaGancho r;
        r.tipo = data::RespuestaGancho::Rehusado;
        r.aviso.mensaje = mensaje;
        r.aviso.titulo = titulo;
        r.error = mensaje;
        return r;
    };
    if (terminal::Param.lConsultaSaldoFianza != 0) {
        const auto hecho = enlace.registraSaldoHabitacion(f.habitacion, dpto, f.valor());
        if (!hecho.ok())
            return data::falloGancho(hecho);
        if (!*hecho)
            return rehusa(
                QStringLiteral("No tiene saldo suficiente, deberá pagar con Efectivo o tarjeta"),
                QStringLiteral("Comprobación Saldo acumulado"));
    }
    if (terminal::activo(terminal::Param.lLimiteCredito) && !f.habitacion.isEmpty()) {
        const auto hecho = enlace.registraCreditoHabitacion(f.habitacion, dpto, f.valor());
        if (!hecho.ok())
            return data::falloGancho(hecho);
        if (!*hecho)
            return rehusa(QStringLiteral("Limite de Credito Excedido !!! Elija otra Forma de Pago"),
                QStringLiteral("Credito Habitación"));
    }
    return std::nullopt;
}

std::optional<data::RespuestaGancho> Apuntes::preparaTextoIva(bool hastaDos)
{
    if (!textoIvaLeido) {
        auto t = data::DevuelveIvaTexto(dpto);
        if (!t.ok())
            return data::falloGancho(t);
        textoIva = *t;
        textoIvaLeido = true;
    }
    if (hastaDos ? textoIva.size() <= 2 : textoIva.size() == 2)
        textoIva += QStringLiteral(".00");
    return std::nullopt;
}

RegistroAlmacen Apuntes::registro(int forma) const
{
    RegistroAlmacen r;
    r.dpto = dpto;
    r.turno = c.ctx.turno;
    r.ticket = c.estado.nTiquetActual;
    r.habitacion = habitacion;
    r.nombre = nombre;
    r.comensales = comensales;
    r.importe = importeFila;
    // The slot's share of the ticket's base, so that the slots' summaries add up to it; an
    // invitation valued at the table's cost keeps its cost.
    const auto tipo = data::TipoFormaPago(forma, dpto);
    if (!(inviCoste && (!tipo.ok() || *tipo == data::Invitacion)) && filaActual >= 0
        && filaActual < charging::kFilasCobro)
        r.importe = BasesFilas(
            c.desglose, c.factorIva > 1 ? c.factorIva : 1 + c.factorIva)[size_t(filaActual)];
    r.importeIva = importeFilaIva;
    r.tips = tipsFila;
    r.comida = comidaFila;
    r.bebida = bebidaFila;
    r.otros = otrosFila;
    r.camarero = c.camareroTicket;
    r.formaPago = forma;
    r.textoIva = textoIva;
    r.albaran = c.estado.nAlbaranActual;
    r.mesa = c.ctx.mesa;
    return r;
}

bool Apuntes::escribeAlmacen(ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), int forma)
{
    return EscribeAlmacen(c, escribe, registro(forma), filaActual, falloAlmacen);
}

} // namespace

bool EscribeAlmacen(data::CierreEnCurso &c,
    ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), const RegistroAlmacen &registro,
    int fila, ResultadoApunte &fallo)
{
    using hotel::FicheroAlmacen;
    const FicheroAlmacen fichero = escribe == hotel::CargaFrontBCF ? FicheroAlmacen::Resumen
        : escribe == hotel::CargaFrontBCF2                         ? FicheroAlmacen::Tips
                                                                   : FicheroAlmacen::Lineas;
    const data::CargoFront comoCargo = hotel::ApunteDeAlmacen(registro, fichero);
    const int filaLog = hotel::FilaEntregadoAlmacen(fichero, fila);
    const auto falla = [&](const ResultadoApunte &r) {
        if (fallo.ok())
            fallo = r;
        if (!r.codigoError.isEmpty())
            c.fallosApunte.push_back({ r.codigoError, r.motivo });
        return false;
    };
    // The summary is kept with the document, for its cancellation to send back.
    const auto escrito = [&] {
        if (fichero != FicheroAlmacen::Resumen)
            return true;
        const Status st = data::RegistraResumenCobro(c.db,
            data::ClaveDocumentoCobro(c.ctx.departamento, c.estado.cSerieTicket,
                c.estado.nTiquetActual, c.estado.nAlbaranActual),
            fila, { registro.formaPago, registro.importe, registro.importeIva });
        return st.ok() || falla(ResultadoApunte::fallido(st.error()));
    };
    // The staged lines tell whether the table has any delivered posting at all.
    const bool buscar = !c.lineas || c.lineas->empty() || c.lineas->front().entregadosMesa > 0;
    if (buscar) {
        auto ya = hotel::AsumeApunteEntregado(c.db, comoCargo, c.ctx.mesa, filaLog);
        if (!ya.ok())
            return falla(ResultadoApunte::fallido(ya.error()));
        if (*ya)
            return escrito();
    }
    const auto enviado = enviaAnotado(c, comoCargo, filaLog, [&] {
        ResultadoApunte r = escribe(c.db, registro);
        // A record that failed wrote nothing the owner keeps.
        if (!r.ok())
            r.deshaceRollback = true;
        return r;
    });
    if (!enviado.ok())
        return falla(ResultadoApunte::fallido(enviado.error()));
    const ResultadoApunte &r = *enviado;
    if (!r.ok())
        return falla(r);
    return escrito();
}

platform::Result<std::optional<data::PartesDeApunte>> PartesDeLaMesaDividida(
    Db &db, int dpto, const QString &mesa, const std::vector<data::LineaStaged> &lineas, bool neto)
{
    using R = platform::Result<std::optional<data::PartesDeApunte>>;
    // What the split gave the part: its shares of the divided table's kinds, so that the parts'
    // postings add up to the divided table's lines kind by kind; posted net, its kinds net of
    // VAT, so that they add up to the table's net ones too. A line booked on the part's table
    // besides (but a line of nothing, a message) leaves it to the table's own lines.
    data::PartesDeApunteLineas suyas;
    for (const data::LineaStaged &l : lineas)
        suyas.suma(
            l.parte ? std::optional(data::PartesDeApunteParte(*l.parte, neto)) : std::nullopt,
            !l.cobro.importeLinea().isZero());
    if (const std::optional<data::PartesDeApunte> guardadas = suyas.partes())
        return guardadas;
    // A part is the one line of the split article.
    if (lineas.size() != 1)
        return std::optional<data::PartesDeApunte>();
    auto articulo = LeeArticuloEscote(db);
    if (!articulo.ok())
        return R::failureOf(articulo);
    if (!*articulo)
        return std::optional<data::PartesDeApunte>();
    const data::LineaCobro &l = lineas.front().cobro;
    if (l.categoria != (*articulo)->familia || l.codigo != (*articulo)->articulo)
        return std::optional<data::PartesDeApunte>();
    // A part the split booked before it kept its shares: the divided table is the one whose code
    // begins the part's (31 for 311), the longest; or the one the part's begins (5B for 5).
    auto divididas = db.query(
        QStringLiteral("SELECT DISTINCT Mesa FROM Escote WHERE Departamento = ?"), { dpto });
    if (!divididas.ok())
        return R::failureOf(divididas);
    const QString parte = mesa.trimmed();
    QString dividida, contenida;
    for (const QSqlRecord &r : *divididas) {
        const QString m = r.value(0).toString().trimmed();
        if (m.isEmpty() || m == parte)
            continue;
        if (parte.startsWith(m) && m.size() > dividida.size())
            dividida = m;
        else if (m.startsWith(parte) && (contenida.isEmpty() || m.size() < contenida.size()))
            contenida = m;
    }
    if (dividida.isEmpty())
        dividida = contenida;
    if (dividida.isEmpty())
        return std::optional<data::PartesDeApunte>();
    auto pesos = PartesDeEscote(db, dpto, dividida);
    if (!pesos.ok())
        return R::failureOf(pesos);
    return std::optional<data::PartesDeApunte>(*pesos);
}

RutasFront RutasFront::actuales()
{
    const terminal::RutasHotel r = terminal::RutasHotelEnCurso();
    return { r.frontInput, r.frontOutput, r.frontPara, r.conexionFrontSQL };
}

void AplicaDesvioPMS(bool desvio, int desvioServer, const RutasFront &guardadas)
{
    terminal::RutasHotel r = terminal::RutasHotelEnCurso();
    r.desvioPMS = desvio;
    r.desvioServer = desvio && desvioServer != 0;
    if (!desvio) {
        r.codHotelDesvio.clear();
        r.frontInput = guardadas.input;
        r.frontOutput = guardadas.output;
        r.frontPara = guardadas.para;
        r.conexionFrontSQL = guardadas.frontSQL;
    }
    terminal::FijaRutasHotel(r);
}

data::RespuestaGancho rehusaApunte(const QString &titulo, const QString &motivo)
{
    data::RespuestaGancho r;
    r.tipo = data::RespuestaGancho::Rehusado;
    r.aviso = { hotel::kAvisoApunteFront, titulo };
    r.error = motivo;
    return r;
}

data::RespuestaGancho rehusaApunte(const QString &titulo, const hotel::ResultadoApunte &r)
{
    data::RespuestaGancho g = rehusaApunte(titulo, r.motivo);
    g.aviso.previoMensaje = r.avisoEnlace;
    g.aviso.previoTitulo = r.tituloEnlace;
    return g;
}

platform::Result<hotel::ResultadoApunte> enviaAnotado(data::CierreEnCurso &c,
    const data::CargoFront &cargo, int fila, const std::function<hotel::ResultadoApunte()> &envia,
    bool enCola)
{
    QStringList propias;
    for (const data::CierreEnCurso::Entregado &en : c.entregados)
        if (!en.clave.isEmpty())
            propias << en.clave;
    // The staging's read found no note of the table: none to look for.
    if (c.lineas && !c.lineas->empty() && c.lineas->front().notasMesa == 0)
        c.notasRevisadas = true;
    auto a = hotel::EnviaApunteAnotado(c.db, cargo, c.ctx.mesa, fila, propias,
        hotel::OrigenApunte::Mesa, envia, { &c.notasRevisadas, enCola });
    if (!a.ok())
        return platform::Result<hotel::ResultadoApunte>::failureOf(a);
    const hotel::EntregaApunte e = hotel::EntregaDe(a->resultado);
    if (e != hotel::EntregaApunte::Ninguna)
        c.entregados.push_back({ cargo, fila, e == hotel::EntregaApunte::SinConfirmar, a->clave });
    return a->resultado;
}

data::RespuestaGancho ApuntesFront(data::CierreEnCurso &c)
{
    return Apuntes(c).ejecuta();
}

} // namespace kuz::charging
