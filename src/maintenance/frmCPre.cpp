#include "maintenance/frmCPre.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/catalogo/CaracteristicaProducto.h"
#include "data/catalogo/Catalogo.h"
#include "dialogs/frmPrint.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

namespace {

const char *const kRotulos[13]
    = { "Tar. Normal", "Tarifa 1", "Tarifa 2", "Tarifa 3", "Tarifa 4", "Tarifa 5", "Tarifa 6",
          "Tarifa 7", "Tarifa 8", "C/B/O", "Tar. Botella", "Tar. Copa", "Tar. Chupito" };
// The label of each price box: the tariffs by number, then shot, glass and bottle.
const int kRotuloDePrecio[frmCPre::kPrecios] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 11, 10 };

Label *rotulo(Form *w, const QString &nombre, const QString &texto)
{
    auto *l = new Label(nombre, w);
    l->setCaption(texto);
    return l;
}

} // namespace

frmCPre::frmCPre()
    : Form(QStringLiteral("frmCPre"))
    , m_tactil(new VentanaMantenimiento(this, nullptr))
{
    setWindowTitle(QStringLiteral("Cambio Característica Producto"));
    setSizeTwips(9720, 7260);

    aCat = new TextField(QStringLiteral("aCat"), this);
    aCat->hide();
    aCod = new TextField(QStringLiteral("aCod"), this);
    aCod->hide();

    placeTwips(
        rotulo(this, QStringLiteral("Label1"), QStringLiteral("Familia")), 240, 240, 1200, 375);
    cCodCategoria = rotulo(this, QStringLiteral("cCodCategoria"), {});
    cCodCategoria->setFrameShape(QFrame::Box);
    placeTwips(cCodCategoria, 1500, 240, 1200, 375);
    placeTwips(
        rotulo(this, QStringLiteral("Label2"), QStringLiteral("Articulo :")), 3000, 240, 1300, 375);
    cCodigoArticulo = rotulo(this, QStringLiteral("cCodigoArticulo"), {});
    cCodigoArticulo->setFrameShape(QFrame::Box);
    placeTwips(cCodigoArticulo, 4320, 240, 1200, 375);

    lDesc = rotulo(this, QStringLiteral("lDesc"), QStringLiteral("Descripción:"));
    placeTwips(lDesc, 240, 780, 1560, 375);
    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 1800, 720, 5940, 480);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("Productos"), { { cDescripción, QStringLiteral("Descripcion") } });
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("ABC"), this);
    placeTwips(bAlfa, 7920, 660, 1560, 600);
    m_tactil->tactilTexto(cDescripción, cDescripción, true);
    m_tactil->tactilTexto(lDesc, cDescripción, true);
    connect(bAlfa, &TouchButton::activated, this, [this] { m_tactil->abreTeclado(cDescripción); });

    for (int i = 0; i < 13; ++i)
        lImporte.set(i, rotulo(this, QStringLiteral("lImporte"), QString::fromUtf8(kRotulos[i])));
    for (int i = 0; i < kPrecios; ++i) {
        const int columna = i / 6, fila = i % 6;
        auto *caja = new TextField(QStringLiteral("cImporte"), this);
        caja->setProperty("Index", i);
        caja->setAlignment(Qt::AlignRight);
        cImporte.set(i, caja);
        placeTwips(
            lImporte(kRotuloDePrecio[i]), 240 + columna * 4800, 1500 + fila * 540, 1680, 375);
        placeTwips(caja, 1980 + columna * 4800, 1440 + fila * 540, 2400, 480);
        m_tactil->tactilNumerico(caja, caja, true);
    }
    nombraRangos();
    placeTwips(lImporte(9), 240, 1500 + 6 * 540, 1680, 375);
    cTipoCBO = new TextField(QStringLiteral("cTipoCBO"), this);
    cTipoCBO->setMaxLength(1);
    placeTwips(cTipoCBO, 1980, 1440 + 6 * 540, 900, 480);

    bImpresora = new TouchButton(QStringLiteral("bImpresora"), QStringLiteral("Impresora"), this);
    placeTwips(bImpresora, 240, 5220, 1560, 600);
    Label9 = rotulo(this, QStringLiteral("Label9"), QStringLiteral("Impresora Cocina"));
    placeTwips(Label9, 1980, 5280, 2200, 375);
    cImpresora = rotulo(this, QStringLiteral("cImpresora"), {});
    cImpresora->setFrameShape(QFrame::Box);
    placeTwips(cImpresora, 4320, 5280, 5160, 375);
    cImpPredeterminada = new QCheckBox(QStringLiteral("Predeterminada"), this);
    cImpPredeterminada->setObjectName(QStringLiteral("cImpPredeterminada"));
    placeTwips(cImpPredeterminada, 4320, 5700, 3000, 375);
    connect(bImpresora, &TouchButton::activated, this, [this] { eligeImpresora(); });
    connect(cImpresora, &Label::clicked, this, [this] { eligeImpresora(); });
    connect(Label9, &Label::clicked, this, [this] { eligeImpresora(); });

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 4920, 6300, 2160, 660);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 7320, 6300, 2160, 660);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
    vigila();
}

void frmCPre::vigila()
{
    static const char *const columnas[kPrecios]
        = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5", "Precio6", "Precio7",
              "Precio8", "Precio_Chupito", "Precio_Copa", "Precio_Botella" };
    std::vector<CampoFicha> campos = { VentanaMantenimiento::campo(cDescripción,
                                           QStringLiteral("Descripcion"),
                                           QStringLiteral("Descripción")),
        VentanaMantenimiento::campo(cTipoCBO, QStringLiteral("Tipo"), QStringLiteral("Tipo")) };
    for (int i = 0; i < kPrecios; ++i)
        campos.push_back(VentanaMantenimiento::campo(
            cImporte(i), QString::fromUtf8(columnas[i]), lImporte(kRotuloDePrecio[i])));
    // The record as the card was just filled from it.
    m_tactil->vigilaCambios(
        QStringLiteral("Productos"),
        { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto") },
        [this] {
            const auto fila = terminal::ConexionBD().first(
                QStringLiteral("SELECT * FROM Productos WHERE IdCategoria = ? AND "
                               "IdProducto = ?"),
                { aCat->text().trimmed().toInt(), aCod->text().trimmed().toInt() });
            return fila.ok() && fila->has_value() ? **fila : QSqlRecord();
        },
        std::move(campos));
}

void frmCPre::onLoad()
{
    lPrimeraActivacion = true;
    VentanaMantenimiento::ajustaPantalla(*this);
    centreOnScreen();
    auto fila = terminal::ConexionBD().first(QStringLiteral(
        "SELECT TextoTarifa0, TextoTarifa1, TextoTarifa2, TextoTarifa3, TextoTarifa4, "
        "TextoTarifa5, TextoTarifa6, TextoTarifa7, TextoTarifa8 FROM Configuracion LIMIT 1"));
    if (!fila.ok() || !fila->has_value())
        return;
    for (int i = 0; i < 9; ++i) {
        const QVariant v = (*fila)->value(i);
        if (!v.isNull() && !v.toString().isEmpty())
            lImporte(i)->setCaption(v.toString());
    }
    nombraRangos();
    vigila();
}

void frmCPre::nombraRangos()
{
    // A refused price is named as its label reads.
    for (int i = 0; i < kPrecios; ++i)
        VentanaMantenimiento::rangoPrecio(cImporte(i), lImporte(kRotuloDePrecio[i]));
}

void frmCPre::onActivate()
{
    // Coming back from a keypad must keep what was typed.
    if (!lPrimeraActivacion)
        return;
    lPrimeraActivacion = false;
    cargaProducto();
}

void frmCPre::cargaProducto()
{
    bool okCat = false, okCod = false;
    const int familia = aCat->text().trimmed().toInt(&okCat);
    const int producto = aCod->text().trimmed().toInt(&okCod);
    if (!okCat || !okCod)
        return;
    auto leido = data::LeeCaracteristicaProducto(terminal::ConexionBD(), familia, producto);
    if (!leido.ok()) {
        common::MuestraFallo({}, leido.error(), QStringLiteral("Error"));
        return;
    }
    if (!leido->has_value())
        return;
    const data::CaracteristicaProducto &c = **leido;
    cCodCategoria->setCaption(QString::number(familia));
    cCodigoArticulo->setCaption(QString::number(producto));
    cDescripción->setText(c.descripcion);
    for (int i = 0; i < kPrecios; ++i)
        cImporte(i)->setText(common::ImporteLlano(c.precios[size_t(i)]));
    cTipoCBO->setText(QString::number(c.tipo));
    m_tactil->empiezaCambio();
}

void frmCPre::eligeImpresora()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImpresora, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

void frmCPre::bAceptar_Click()
{
    bool okCat = false, okCod = false;
    const int familia = aCat->text().trimmed().toInt(&okCat);
    const int producto = aCod->text().trimmed().toInt(&okCod);
    if (!okCat || !okCod) {
        accept();
        return;
    }
    // Every box is read before anything is written: a bad one is told and the window stays.
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    data::CaracteristicaProducto c;
    c.descripcion = cDescripción->text();
    for (int i = 0; i < kPrecios; ++i) {
        auto precio
            = data::LeeImporteCasilla(cImporte(i)->text(), lImporte(kRotuloDePrecio[i])->caption());
        if (!precio.ok()) {
            common::MuestraFallo({}, precio.error(), precio.code());
            cImporte(i)->setFocus();
            return;
        }
        c.precios[size_t(i)] = *precio;
    }
    auto tipo = data::LeeTipoProducto(cTipoCBO->text());
    if (!tipo.ok()) {
        common::MuestraFallo({}, tipo.error(), tipo.code());
        cTipoCBO->setFocus();
        return;
    }
    c.tipo = *tipo;
    const auto guardado = m_tactil->guardaCambio([&] {
        const auto r
            = data::GuardaCaracteristicaProducto(terminal::ConexionBD(), familia, producto, c);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    if (!guardado)
        return;
    if (!guardado->ok()) {
        common::MuestraFallo({}, guardado->error(), QStringLiteral("Error: ") + guardado->code());
        return;
    }
    accept();
}

void AbreFrmCPre(int categoria, int codigo, QWidget *llamador)
{
    auto *w = Forms::get<frmCPre>();
    w->frm = llamador;
    w->aCat->setText(QString::number(categoria));
    w->aCod->setText(QString::number(codigo));
    Modal::run(*w);
    Forms::unload<frmCPre>();
}

} // namespace kuz::maintenance
