// The product search's booking: the chosen product as one new line of the sales screen's table,
// with the follow-up dialogs the product calls for.
#include "sales/dialogs/frmBusca.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/fKUZ.h"
#include "sales/panel/PanelStore.h"
#include "sales/panel/PanelVentana.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Buscar");

// A read that failed stops the booking with what it was reading and what the database said.
template <typename R> bool falla(const R &r, const char *lectura)
{
    return common::AvisaLecturaFallida(r, lectura, kTitulo);
}

// The product chosen, with what its dialogs' sample shows.
struct Producto
{
    int categoria = 0;
    int producto = 0;
    QString descripcion;
    int fondo = 7;
    int texto = 0;
};

// The sample of a follow-up dialog: the product's description in its button's colours.
template <typename D> void pintaMuestra(D &d, const Producto &p)
{
    d.cDesc->setText(p.descripcion);
    d.lMuestra->setText(p.descripcion);
    panel::pinta(d.bMuestra, d.lMuestra, p.fondo, p.texto);
}

// A fresh dialog over the search with the product's code, family and sample.
template <typename D> D *abre(frmBusca &b, const Producto &p)
{
    Forms::unload<D>();
    D *d = Forms::get<D>();
    d->frm = &b;
    d->cCódigo->setText(QString::number(p.producto));
    d->cCategoría = p.categoria;
    pintaMuestra(*d, p);
    return d;
}

// The options dialog in combined-drink or options mode; gives whether the combination chosen
// has its own fixed price. The window is released once that is read.
bool abreOpciones(frmBusca &b, const Producto &p, bool combinados)
{
    auto *d = abre<frmAtrib>(b, p);
    d->lModi = false;
    d->lCombinados = combinados;
    Modal::run(*d);
    const bool fijo = d->TienePrecioFijo;
    Forms::unload<frmAtrib>();
    return fijo;
}

void abreTecladoNum(frmBusca &b, platform::Label *destino, const QString &titulo)
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = &b;
    teclado->oControl = destino;
    teclado->lPassword = false;
    teclado->lSel = false;
    teclado->setWindowTitle(titulo);
    Modal::run(*teclado);
}

struct Posicion
{
    int secuencia = 1;
    int comensales = 1;
    int nTiquet = 0;
    QString edo = QStringLiteral("Abierta");
    bool primera = true;
};

// The table's place for a new line, counted on the database's rows (another terminal's lines
// included): the number asked for, and the covers, ticket and state of the last line.
Result<Posicion> posicionMesa(Db &db, int dpto, const QString &mesa)
{
    // The last line with the count and smallest number in one read: one round trip less.
    const auto ultima = db.first(
        QStringLiteral("SELECT Comensales, N_Tiquet, Edo, (SELECT COUNT(*) FROM TiraAbierta WHERE "
                       "Departamento = ? AND Mesa = ?), (SELECT MIN(Secuencia) FROM TiraAbierta "
                       "WHERE Departamento = ? AND Mesa = ?) FROM TiraAbierta WHERE Departamento "
                       "= ? AND Mesa = ? ORDER BY Secuencia DESC, ID DESC LIMIT 1"),
        { dpto, mesa, dpto, mesa, dpto, mesa });
    if (!ultima.ok())
        return Result<Posicion>::failureOf(ultima);
    Posicion p;
    if (!ultima->has_value())
        return p;
    p.primera = false;
    const QSqlRecord &r = **ultima;
    p.secuencia = data::secuenciaReserva(r.value(3).toInt(), r.value(4).toInt());
    p.comensales = r.value(0).toInt();
    p.nTiquet = r.value(1).toInt();
    const QString edo = r.value(2).toString();
    if (!edo.isEmpty())
        p.edo = edo;
    return p;
}

} // namespace

frmBusca::Unidades frmBusca::unidadesPantalla(const QString &pantalla)
{
    Unidades u;
    u.pantalla = pantalla;
    if (pantalla.isEmpty() || pantalla == u"0" || pantalla == u"1") {
        u.suma = 1;
        return u;
    }
    const qsizetype estrella = pantalla.indexOf(QLatin1Char('*'));
    if (estrella >= 0)
        u.pantalla = pantalla.left(estrella);
    // A display that is no number, or a "*" with none before it, books no unit.
    u.suma = common::NumeroTecleado(u.pantalla);
    u.unidades = u.suma.value_or(0);
    return u;
}

frmBusca::Reserva frmBusca::reservaProducto(fKUZ &v)
{
    if (Data1->currentRow() < 0)
        return Reserva::SinProducto;
    const QString mesa = v.cMesa->caption();
    // No bar tab is opened from here.
    if (mesa.isEmpty())
        return Reserva::SinMesa;
    bool camareroOk = false;
    const int camarero = v.cCamarero->caption().trimmed().toInt(&camareroOk);
    if (!camareroOk)
        return Reserva::SinCamarero;

    // The follow-up dialogs write here; what an earlier press left must not reach this line.
    v.CodCombi = 0;
    v.CatCombi = 0;
    v.ImpCombi = Importe();
    v.DescCombi.clear();
    v.cUnidad.clear();
    v.cAtributo.clear();
    v.cUnidadPrecio = Importe();
    v.Suplemento = Importe();

    Producto p;
    p.categoria = Data1->value(QStringLiteral("IdCategoria")).toInt();
    p.producto = Data1->value(QStringLiteral("IdProducto")).toInt();
    p.descripcion = Data1->value(QStringLiteral("Descripcion")).toString();
    const QVariant fondo = Data1->value(QStringLiteral("CFondo"));
    const QVariant texto = Data1->value(QStringLiteral("CTexto"));
    if (!fondo.isNull())
        p.fondo = fondo.toInt();
    if (!texto.isNull())
        p.texto = texto.toInt();
    const int dpto = v.cCodDpto->caption().trimmed().toInt();
    Db &db = terminal::ConexionBD();
    // The booking asks each fact of the department and the product once.
    data::lectura::LecturasRepetidas lecturas(data::TablasReserva());
    data::PrecargaReserva(dpto, p.categoria, p.producto);
    const auto iva = data::DevuelveIva(dpto, false);
    if (falla(iva, "el IVA del departamento"))
        return Reserva::Rechazada;

    // The questions the product's key asks before its line, asked by the key's own steps: the
    // free description, then the free price or the tariff picker.
    const auto ficha = panel::slotProducto(db, dpto, p.categoria, p.producto);
    if (falla(ficha, "el artículo"))
        return Reserva::Rechazada;
    TeclaProducto tecla;
    tecla.categoria = p.categoria;
    tecla.producto = p.producto;
    tecla.texto = p.descripcion;
    tecla.pintaMuestra = [p](QWidget *b, QWidget *l) { panel::pinta(b, l, p.fondo, p.texto); };
    if (*ficha) {
        tecla.precios = (*ficha)->prices;
        tecla.descLibre = (*ficha)->descLibre;
        tecla.precioLibre = (*ficha)->precioLibre;
    }
    bool descLibre = tecla.descLibre;
    v.cDescLibre.reset();
    if (descLibre && !v.descripcionTecla(tecla))
        return Reserva::Rechazada;
    Importe precioTecla;
    const std::optional<bool> preguntado = v.precioTecla(tecla, descLibre, precioTecla);
    if (preguntado && !*preguntado)
        return Reserva::Rechazada;

    Result<Importe> precio = Importe();
    QString tarifa;
    if (preguntado) {
        precio = precioTecla;
    } else if (v.bTarifa(1)->value()) {
        precio = data::PrecioProductoTarifa(p.categoria, p.producto, 1);
        tarifa = QStringLiteral("M");
    } else if (v.bTarifa(2)->value()) {
        precio = data::PrecioProductoTarifa(p.categoria, p.producto, 2);
        tarifa = QStringLiteral("T");
        if (precio.ok() && terminal::Param.lVisualizaPrecio != QLatin1String("0")) {
            const QString panta = v.cPanta->text();
            const auto n = common::NumeroTecleado(panta);
            const QString importe = panta.isEmpty() ? common::ImporteLlano(*precio)
                : n                                 ? precio->multiplica(*n).toString(2)
                                                    : common::ImporteLlano(*precio);
            common::MuestraAviso(QStringLiteral("Precio: ") + importe,
                QStringLiteral("Precio del Producto"), QStringLiteral("Falso"));
            return Reserva::Precio;
        }
    } else {
        precio = data::PrecioProductoDpto(p.categoria, p.producto, dpto, 0);
        tarifa = QStringLiteral("N");
    }
    if (falla(precio, "el precio del artículo"))
        return Reserva::Rechazada;

    auto pos = posicionMesa(db, dpto, mesa);
    if (falla(pos, "las líneas de la mesa"))
        return Reserva::Rechazada;
    if (pos->primera) {
        if (terminal::Param.lObliPax == QLatin1String("1") && v.cComensales->caption().isEmpty()) {
            common::MuestraAviso(QStringLiteral("Debes introducir los Paxs"),
                QStringLiteral("Usuario no Autorizado"), QStringLiteral("Falso"));
            abreTecladoNum(*this, v.cComensales, QStringLiteral("INTRODUCE COMENSALES"));
        }
        const QString pax = v.cComensales->caption().trimmed();
        pos.value().comensales = pax.isEmpty() ? 1 : pax.toInt();
    }

    // The totals shown move on at once; the reload after the insert computes them again from
    // the stored lines.
    const Unidades u = unidadesPantalla(v.cPanta->text());
    if (u.pantalla != v.cPanta->text())
        v.cPanta->setText(u.pantalla);
    if (u.suma) {
        const Importe total = data::totalDeTexto(v.lTotal->text()) + precio->multiplica(*u.suma);
        v.lTotal->setText(data::textoTotal(total));
        v.lTotalIva->setText(
            data::textoTotal(*iva > 0 ? total + *precio : total + precio->multiplica(*iva + 1)));
    }

    const auto escandallo = data::CogePreciosEscandalloDpto(dpto);
    if (falla(escandallo, "los precios de escandallo del departamento"))
        return Reserva::Rechazada;
    terminal::Param.lCogePreciosEscandallo = *escandallo;
    bool precioFijo = false;
    if (!*escandallo) {
        const auto nexo = data::ExisteNexo(p.categoria, p.producto);
        if (falla(nexo, "los combinados del artículo"))
            return Reserva::Rechazada;
        if (*nexo)
            precioFijo = abreOpciones(*this, p, true);
    } else {
        const auto porUnidad = data::EsUnidadCompra(p.categoria, p.producto);
        if (falla(porUnidad, "las unidades de venta del artículo"))
            return Reserva::Rechazada;
        if (*porUnidad) {
            Modal::run(*abre<frmCompras>(*this, p));
            Forms::unload<frmCompras>();
        }
    }

    const auto opciones = data::TieneAtributos(p.categoria, p.producto);
    if (falla(opciones, "las opciones del artículo"))
        return Reserva::Rechazada;
    // Options booked as lines hang from the product's own line: they are chosen once it is
    // written.
    const bool opcionesComoLineas = terminal::Param.lMuestraAtributosGrid != QLatin1String("0");
    if (*opciones && !opcionesComoLineas)
        abreOpciones(*this, p, false);

    int orden = 0;
    if (terminal::Param.lPonOrdenPlatosdeFamilia != QLatin1String("0")) {
        const auto o = data::OrdenPlatoCategoria(p.categoria);
        if (falla(o, "el orden de la familia"))
            return Reserva::Rechazada;
        orden = *o;
    }
    if (orden == 0) {
        for (int i = 0; i <= 4; ++i) {
            if (v.bOrden(i) && v.bOrden(i)->value()) {
                orden = i + 1;
                break;
            }
        }
    }

    data::LineaTira linea;
    // The catalogue's description, unless the waiter typed one or the picker named a tariff.
    linea.desc = descLibre && v.cDescLibre ? QVariant(*v.cDescLibre) : QVariant();
    if (!v.DescCombi.isEmpty() && v.CodCombi != 0 && v.CatCombi != 0) {
        linea.desc = v.DescCombi + QLatin1Char('-') + p.descripcion;
        linea.importe = precioFijo ? v.ImpCombi : *precio + v.ImpCombi;
    } else if (!v.cUnidadPrecio.isZero() && !v.DescCombi.isEmpty()) {
        linea.desc = v.DescCombi + QLatin1Char('-') + p.descripcion;
        linea.importe = v.cUnidadPrecio;
    } else {
        linea.importe = v.Suplemento.isZero() ? *precio : *precio + v.Suplemento;
    }
    linea.idKuz = data::idKuzLinea();
    linea.nMesaOrden = data::ordenDeMesa(mesa);

    // The person is asked as the product's key asks it.
    v.personaReserva(p.categoria, p.producto, this);

    linea.departamento = dpto;
    linea.mesa = mesa;
    linea.comensales = pos->comensales;
    linea.categoria = p.categoria;
    linea.codigo = p.producto;
    linea.nTiquet = pos->nTiquet;
    linea.camarero = camarero;
    linea.orden = orden;
    linea.atributo = v.cAtributo;
    linea.compuesto = 0;
    linea.unidades = u.unidades;
    const QDateTime ahora = Clock::now();
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.habitacion = QString();
    linea.formaDePago = 0;
    linea.reserva = 0;
    linea.edo = pos->edo;
    linea.moneda = terminal::cMonedaDpto;
    linea.tarifa = tarifa;
    linea.codCombinado = v.CodCombi;
    linea.catCombinado = v.CatCombi;
    linea.importeCombinado = v.ImpCombi;
    linea.descCombinado = v.DescCombi;
    linea.tipoCargo = QStringLiteral("A");
    linea.fkCodUnidad = v.cUnidad;
    linea.persona = v.nPosPlato->caption().trimmed().toInt();

    const auto insertada = v.reservaLinea(linea, pos->secuencia, data::ListaReserva::Base);
    if (!insertada.ok()) {
        common::MuestraAviso(QStringLiteral("No se pudo guardar la línea del artículo: ")
                + common::TextoFallo(insertada.error()),
            kTitulo, QStringLiteral("Falso"));
        return Reserva::Rechazada;
    }
    if (!insertada->has_value())
        return Reserva::Rechazada;
    v.nID_Menu = (*insertada)->id;
    nID_Menu = (*insertada)->id;
    v.cDescLibre.reset();
    bool soloLaLinea = !pos->primera;
    if (*opciones && opcionesComoLineas) {
        soloLaLinea = false;
        abreOpciones(*this, p, false);
    }

    // The line is booked: a combo that cannot be read is told and the screen still refreshed.
    const auto combo = data::EsProductoCombo(p.categoria, p.producto);
    const auto automatico = combo.ok() && *combo ? data::EsComboAutomatico(p.categoria, p.producto)
                                                 : Result<bool>(false);
    if (falla(combo, "el combo del artículo") || falla(automatico, "el combo del artículo")) {
        soloLaLinea = false;
    } else if (*combo) {
        if (*automatico) {
            // It reloads the lines itself.
            v.InsertaLineasCombo(p.categoria, p.producto, dpto);
            return Reserva::Hecha;
        }
        soloLaLinea = false;
        v.eligePlatosMenu(
            p.categoria, p.producto, [&p](DialogoOpciones &d) { pintaMuestra(d, p); });
    }
    v.muestraReserva(linea, (*insertada)->id, (*insertada)->secuencia, soloLaLinea);
    return Reserva::Hecha;
}

} // namespace kuz::sales
