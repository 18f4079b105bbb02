#include "sales/dialogs/frmBusca.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>

#include <optional>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Buscar");

// The columns listed; the filters add their condition between these two parts.
const QString kSelect = QStringLiteral(
    "SELECT IdCategoria, IdProducto, Descripcion, CodigoBarras, Precio, Precio1, Precio2, Precio3 "
    "FROM Productos WHERE COALESCE(Desactivado, 0) = 0");
const QString kOrdenTodo = QStringLiteral(" ORDER BY IdCategoria, IdProducto");
const QString kOrden = kOrdenTodo + QStringLiteral(" LIMIT ?");

QString textoImporte(const QVariant &v)
{
    const auto i = Importe::fromVariant(v, Importe());
    return i.ok() ? i->toString(2) : QString();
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
// included): the count plus one, and the covers, ticket and state of the last line.
Result<Posicion> posicionMesa(Db &db, int dpto, const QString &mesa)
{
    const auto n = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { dpto, mesa });
    if (!n.ok())
        return Result<Posicion>::failureOf(n);
    Posicion p;
    if (n->toInt() == 0)
        return p;
    const auto ultima = db.first(
        QStringLiteral("SELECT Comensales, N_Tiquet, Edo FROM TiraAbierta WHERE Departamento = ? "
                       "AND Mesa = ? ORDER BY Secuencia DESC, ID DESC LIMIT 1"),
        { dpto, mesa });
    if (!ultima.ok())
        return Result<Posicion>::failureOf(ultima);
    p.primera = false;
    auto numero = data::secuenciaReserva(db, dpto, mesa);
    if (!numero.ok())
        return Result<Posicion>::failureOf(numero);
    p.secuencia = *numero;
    if (ultima->has_value()) {
        const QSqlRecord &r = **ultima;
        p.comensales = r.value(0).toInt();
        p.nTiquet = r.value(1).toInt();
        const QString edo = r.value(2).toString();
        if (!edo.isEmpty())
            p.edo = edo;
    }
    return p;
}

void aviso(const QString &mensaje)
{
    app::MuestraAviso(mensaje, kTitulo, QStringLiteral("Falso"));
}

} // namespace

QString pliegaBusqueda(const QString &texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (qsizetype i = 0; i < d.size(); ++i) {
        const QChar c = d.at(i);
        // The tilde of the ñ makes another letter; every other accent is dropped.
        const bool enie
            = c == QChar(0x0303) && i > 0 && (d.at(i - 1) == u'n' || d.at(i - 1) == u'N');
        if (c.category() == QChar::Mark_NonSpacing && !enie)
            continue;
        out += c;
    }
    return out.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString patronContiene(const QString &texto)
{
    QString t;
    t.reserve(texto.size() + 2);
    for (QChar c : texto) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            t += QLatin1Char('!');
        t += c;
    }
    return QLatin1Char('%') + t + QLatin1Char('%');
}

frmBusca::frmBusca()
    : Form(QStringLiteral("frmBusca"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(11400, 7800);

    lBusca = new Label(QStringLiteral("lBusca"), this);
    lBusca->setCaption(QStringLiteral("Buscar..."));
    placeTwips(lBusca, 120, 180, 1200, 360);
    cBusca = new TextField(QStringLiteral("cBusca"), this);
    placeTwips(cBusca, 1380, 120, 4800, 480);
    cBusca->installEventFilter(this);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("ABC"), this);
    placeTwips(bAlfa, 6300, 60, 1080, 600);
    Label1 = new QLabel(QStringLiteral("Buscar código interno:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 7500, 180, 2000, 360);
    cBuscaCodInterno = new TextField(QStringLiteral("cBuscaCodInterno"), this);
    placeTwips(cBuscaCodInterno, 9540, 120, 1740, 480);

    Data1 = new RecordSet(ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, this);
    placeTwips(dxDBGrid2, 120, 780, 11160, 5880);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    dxDBGrid2->addColumn(
        QStringLiteral("Código"), QStringLiteral("IdProducto"), twips(900), derecha);
    dxDBGrid2->addColumn(
        QStringLiteral("Familia"), QStringLiteral("IdCategoria"), twips(900), derecha);
    dxDBGrid2->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(4200));
    for (const char *precio : { "Precio", "Precio1", "Precio2", "Precio3" }) {
        const int c = dxDBGrid2->addColumn(
            QLatin1String(precio), QLatin1String(precio), twips(1200), derecha);
        dxDBGrid2->setColumnFormatter(c, textoImporte);
    }

    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar2, 7260, 6780, 1920, 840);
    bCancelar2 = new TouchButton(QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar2, 9360, 6780, 1920, 840);

    connect(lBusca, &Label::clicked, this, &frmBusca::abreTeclado);
    connect(bAlfa, &TouchButton::activated, this, &frmBusca::abreTeclado);
    connect(cBusca, &QLineEdit::textChanged, this, &frmBusca::filtraDescripcion);
    connect(cBuscaCodInterno, &QLineEdit::textChanged, this, &frmBusca::filtraCodigo);
    connect(bAceptar2, &TouchButton::activated, this, &frmBusca::aceptar);
    connect(bCancelar2, &TouchButton::activated, this, &frmBusca::reject);
}

void frmBusca::onLoad()
{
    muestra(QString(), {});
}

void frmBusca::onActivate()
{
    // The barcode timer would pull the focus back to the screen's barcode field.
    if (Forms::loaded<fKUZ>())
        Forms::get<fKUZ>()->Timer2->setEnabled(false);
}

bool frmBusca::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cBusca && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmBusca::abreTeclado()
{
    auto *teclado = Forms::get<app::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cBusca;
    Modal::run(*teclado);
}

void frmBusca::filtraDescripcion(const QString &texto)
{
    // An emptied box leaves the list as it stands.
    if (texto.isEmpty())
        return;
    // LIKE and LOWER fold case differently on each engine and never fold accents: the
    // catalogue is walked in its order and matched here, alike on both.
    const QString buscado = pliegaBusqueda(texto);
    Rows filas;
    const Status s = ConexionBD().forEach(kSelect + kOrdenTodo, {}, [&](const QSqlRecord &r) {
        if (pliegaBusqueda(r.value(QStringLiteral("Descripcion")).toString()).contains(buscado))
            filas.append(r);
        return filas.size() < kMaxFilas;
    });
    if (!s.ok()) {
        aviso(QStringLiteral("No se pudo leer la lista de artículos: ") + s.error());
        return;
    }
    Data1->setRows(std::move(filas));
}

void frmBusca::filtraCodigo(const QString &texto)
{
    if (texto.isEmpty())
        return;
    // Codes are ASCII, where LOWER agrees on both engines.
    muestra(QStringLiteral(" AND LOWER(CodigoBarras) LIKE ? ESCAPE '!'"),
        { patronContiene(texto.toLower()) });
}

void frmBusca::muestra(const QString &condicion, const QVariantList &valores)
{
    QVariantList v = valores;
    v << kMaxFilas;
    Data1->setSource(kSelect + condicion + kOrden, v);
    const Status s = Data1->refresh();
    if (!s.ok())
        aviso(QStringLiteral("No se pudo leer la lista de artículos: ") + s.error());
}

void frmBusca::aceptar()
{
    fKUZ *v = qobject_cast<fKUZ *>(frm);
    if (v && Data1->currentRow() >= 0) {
        switch (reservaProducto(*v)) {
        case Reserva::Precio:
        case Reserva::Rechazada:
            return; // the user may choose again or cancel
        case Reserva::SinMesa:
            aviso(QStringLiteral("No hay ninguna mesa abierta: abra una mesa antes de buscar el "
                                 "artículo."));
            break;
        case Reserva::SinCamarero:
            aviso(QStringLiteral("Debes seleccionar un Camarero antes de añadir el artículo."));
            break;
        case Reserva::Hecha:
        case Reserva::SinProducto:
            break;
        }
    }
    accept();
}

frmBusca::Reserva frmBusca::reservaProducto(fKUZ &v)
{
    if (Data1->currentRow() < 0)
        return Reserva::SinProducto;
    const QString mesa = v.cMesa->caption();
    if (mesa.isEmpty())
        return Reserva::SinMesa;
    bool camareroOk = false;
    const int camarero = v.cCamarero->caption().trimmed().toInt(&camareroOk);
    if (!camareroOk)
        return Reserva::SinCamarero;

    // The option dialogs write here; what an earlier press left must not reach this line.
    v.CodCombi = 0;
    v.CatCombi = 0;
    v.ImpCombi = Importe();
    v.DescCombi.clear();
    v.cUnidad.clear();
    v.cAtributo.clear();
    v.cUnidadPrecio = Importe();
    v.Suplemento = Importe();

    const int categoria = Data1->value(QStringLiteral("IdCategoria")).toInt();
    const int producto = Data1->value(QStringLiteral("IdProducto")).toInt();
    const int dpto = v.cCodDpto->caption().trimmed().toInt();
    Db &db = ConexionBD();

    Result<Importe> precio = Importe();
    QString tarifa;
    if (v.bTarifa(1)->value()) {
        precio = data::PrecioProductoTarifa(categoria, producto, 1);
        tarifa = QStringLiteral("M");
    } else if (v.bTarifa(2)->value()) {
        precio = data::PrecioProductoTarifa(categoria, producto, 2);
        tarifa = QStringLiteral("T");
        if (precio.ok() && Param.lVisualizaPrecio != QLatin1String("0")) {
            const QString panta = v.cPanta->text();
            const auto n = app::NumeroTecleado(panta);
            const QString texto = panta.isEmpty() ? app::ImporteLlano(*precio)
                : n                               ? precio->multiplica(*n).toString(2)
                                                  : app::ImporteLlano(*precio);
            app::MuestraAviso(QStringLiteral("Precio: ") + texto,
                QStringLiteral("Precio del Producto"), QStringLiteral("Falso"));
            return Reserva::Precio;
        }
    } else {
        precio = data::PrecioProductoDpto(categoria, producto, dpto, 0);
        tarifa = QStringLiteral("N");
    }
    if (!precio.ok()) {
        aviso(QStringLiteral("No se pudo leer el precio del artículo: ") + precio.error());
        return Reserva::Rechazada;
    }

    // Units from the keypad: none, "0" or "1" is one; "3*" is three and leaves "3".
    double unidades = 1;
    QString panta = v.cPanta->text().trimmed();
    if (!panta.isEmpty() && panta != QLatin1String("0") && panta != QLatin1String("1")) {
        const qsizetype estrella = panta.indexOf(QLatin1Char('*'));
        if (estrella >= 0) {
            panta = panta.left(estrella);
            v.cPanta->setText(panta);
        }
        const auto n = app::NumeroTecleado(panta);
        if (!n || *n == 0) {
            // A quantity that is no number books nothing rather than a line of 0 units.
            v.cPanta->clear();
            aviso(QStringLiteral("La cantidad del teclado no es un número."));
            return Reserva::Rechazada;
        }
        unidades = *n;
    }

    auto pos = posicionMesa(db, dpto, mesa);
    if (!pos.ok()) {
        aviso(QStringLiteral("No se pudieron leer las líneas de la mesa: ") + pos.error());
        return Reserva::Rechazada;
    }
    if (pos->primera) {
        if (Param.lObliPax == QLatin1String("1") && v.cComensales->caption().isEmpty()) {
            app::MuestraAviso(QStringLiteral("Debes introducir los Paxs"),
                QStringLiteral("Usuario no Autorizado"), QStringLiteral("Falso"));
            auto *teclado = Forms::get<app::frmNum>();
            teclado->frm = this;
            teclado->oControl = v.cComensales;
            teclado->lPassword = false;
            teclado->lSel = false;
            teclado->setWindowTitle(QStringLiteral("INTRODUCE COMENSALES"));
            Modal::run(*teclado);
        }
        const QString pax = v.cComensales->caption().trimmed();
        pos.value().comensales = pax.isEmpty() ? 1 : pax.toInt();
    }

    int orden = 0;
    if (Param.lPonOrdenPlatosdeFamilia != QLatin1String("0")) {
        const auto o = data::OrdenPlatoCategoria(categoria);
        orden = o.ok() ? *o : 0;
    }
    if (orden == 0) {
        for (int i = 0; i <= 4; ++i) {
            if (v.bOrden(i) && v.bOrden(i)->value()) {
                orden = i + 1;
                break;
            }
        }
    }

    const auto persona = data::PreguntaPosicionPlatoDpto(dpto);
    if (persona.ok() && *persona) {
        auto *teclado = Forms::get<app::frmNum>();
        teclado->frm = this;
        teclado->oControl = v.nPosPlato;
        teclado->lPassword = false;
        teclado->lSel = false;
        teclado->setWindowTitle(QStringLiteral("Asigna Plato a Persona"));
        Modal::run(*teclado);
    }
    if (v.nPosPlato->caption().trimmed().isEmpty())
        v.nPosPlato->setCaption(QStringLiteral("0"));

    data::LineaTira linea;
    linea.departamento = dpto;
    linea.mesa = mesa;
    linea.comensales = pos->comensales;
    linea.categoria = categoria;
    linea.codigo = producto;
    linea.nTiquet = pos->nTiquet;
    linea.camarero = camarero;
    linea.orden = orden;
    linea.atributo = v.cAtributo;
    linea.compuesto = 0;
    linea.desc = QVariant(); // the catalogue's description
    linea.unidades = unidades;
    linea.importe = v.Suplemento.isZero() ? *precio : *precio + v.Suplemento;
    const QDateTime ahora = Clock::now();
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.habitacion = QString();
    linea.formaDePago = 0;
    linea.reserva = 0;
    linea.edo = pos->edo;
    linea.idKuz = data::idKuzLinea();
    linea.moneda = cMonedaDpto;
    linea.tarifa = tarifa;
    linea.nMesaOrden = data::ordenDeMesa(mesa);
    linea.codCombinado = v.CodCombi;
    linea.catCombinado = v.CatCombi;
    linea.importeCombinado = v.ImpCombi;
    linea.descCombinado = v.DescCombi;
    linea.tipoCargo = QStringLiteral("A");
    linea.fkCodUnidad = v.cUnidad;
    linea.persona = v.nPosPlato->caption().trimmed().toInt();

    const auto insertada
        = data::insertOpenLine(db, linea, pos->secuencia, data::ListaReserva::Base);
    if (!insertada.ok()) {
        aviso(QStringLiteral("No se pudo guardar la línea del artículo: ") + insertada.error());
        return Reserva::Rechazada;
    }
    v.nID_Menu = insertada->id;
    // An automatic combo brings its components along; the grid may not show the product's
    // line yet.
    const auto combo = data::EsProductoCombo(categoria, producto);
    const auto automatico
        = combo.ok() && *combo ? data::EsComboAutomatico(categoria, producto) : Result<bool>(false);
    if (!combo.ok() || !automatico.ok())
        aviso(QStringLiteral("No se pudo leer el combo del artículo: ")
            + (combo.ok() ? automatico.error() : combo.error()));
    if (automatico.ok() && *automatico)
        v.InsertaLineasCombo(categoria, producto, dpto);
    else
        v.LeeMesas();
    return Reserva::Hecha;
}

} // namespace kuz::sales
