/*
 * Lets the user pick one of three tariffs for a product and passes its name and price to the sales
 * screen. Opening the dialog loads the key names from Configuracion, and activation loads the
 * prices, each from the Productos column that Configuracion assigns to the key. A press parses the
 * caption painted on the key, so the amount shown is the amount handed over. PreciosSelTarifa does
 * the reading apart from any dialog, and CargaPreciosSelTarifa paints its result.
 */
#include "sales/dialogs/frmSelTarifa.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "dialogs/Avisos.h"
#include "dialogs/PaletaColores.h"
#include "platform/db/Db.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/MuestraProducto.h"
#include "terminal/Globals.h"

#include <QColor>
#include <QScopedValueRollback>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Seleccione la Tarifa a aplicar");

// The names a key keeps when Configuracion gives it none.
const QString kNombres[]
    = { QStringLiteral("Tarifa Venta"), QStringLiteral("Tarifa 1"), QStringLiteral("Tarifa 2") };

// The price columns a tariff key may stand for, in the order of their numbers; the columns are
// read together and picked here, so no statement is ever made from the setting.
constexpr int kColumnas = 9;

QFont letra(int puntos, bool negrita)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

} // namespace

frmSelTarifa::frmSelTarifa()
    : Form(QStringLiteral("frmSelTarifa"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(7260, 4080);
    setFixedSize(size());

    const MuestraProducto m = creaMuestraEnMarco(*this, 7020);
    cCódigo = m.cCodigo;
    cDesc = m.cDesc;
    bMuestra = m.bMuestra;
    lMuestra = m.lMuestra;

    for (int i = 0; i < 3; ++i) {
        const int left = 120 + i * 2370;
        auto *nombre = new Label(QStringLiteral("txtTarifa0"), this);
        // The three labels share one object name, and this property tells them apart.
        nombre->setProperty("index", i);
        nombre->setAlignment(Qt::AlignCenter);
        nombre->setFont(letra(10, true));
        nombre->setCaption(kNombres[i]);
        placeTwips(nombre, left, 1740, 2280, 360);
        txtTarifa0.set(i, nombre);

        auto *b = creaTecla(*this, QStringLiteral("bBoton"), i, left, 2160, 2280, 1740);
        bBoton.set(i, b);
        QLabel *precio = creaRotulo(b, QStringLiteral("lBoton"), i);
        precio->setFont(letra(16, true));
        lBoton.set(i, precio);
        connect(b, &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
    }
    // The third tariff is offered only once it has a name.
    txtTarifa0(2)->hide();
    bBoton(2)->hide();
}

void frmSelTarifa::onLoad()
{
    const auto fila = terminal::ConexionBD().first(QStringLiteral(
        "SELECT TextoSelecTarifa0, TextoSelecTarifa1, TextoSelecTarifa2 FROM Configuracion "
        "ORDER BY ID LIMIT 1"));
    // The row is looked at only when the read succeeded. After a failure or with an empty table
    // the built-in names stay and the third key remains hidden.
    if (common::AvisaLecturaFallida(fila, "los nombres de las tarifas", kTitulo) || !*fila)
        return;
    for (int i = 0; i < 3; ++i) {
        const QString nombre = (*fila)->value(i).toString().trimmed();
        // An empty name leaves the key as the constructor made it: the first two stay on offer,
        // the third stays hidden.
        if (nombre.isEmpty())
            continue;
        txtTarifa0(i)->setCaption(nombre);
        txtTarifa0(i)->show();
        bBoton(i)->show();
    }
}

void frmSelTarifa::onActivate()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
    // Activation can come back while a price notice is still being handled further up the stack.
    // The rollback object resets the flag on leaving, so a later activation reads the prices
    // again.
    if (m_cargando)
        return;
    const QScopedValueRollback cargando(m_cargando, true);
    // A caption that is not a number gives product 0.
    CargaPreciosSelTarifa(*this, cCategoría, cCódigo->caption().trimmed().toInt());
}

void frmSelTarifa::bBoton_Click(int indice)
{
    TouchButton *boton = bBoton(indice);
    // The method is public and may be called without a real press, so a hidden key or one without
    // a price is turned away here too. isHidden tests the key's own state, not whether the window
    // is on screen.
    if (!boton || boton->isHidden() || !boton->isEnabled())
        return;
    // The caption is the price as the caller or the catalogue painted it, perhaps with the
    // currency sign.
    QString texto = lBoton(indice)->text();
    texto.remove(QStringLiteral("€"));
    const auto precio = Importe::fromText(texto);
    if (!precio.ok()) {
        common::MuestraAviso(
            QStringLiteral("El precio de la tarifa \"%1\" no es un importe válido.")
                .arg(txtTarifa0(indice)->caption()),
            kTitulo, QStringLiteral("Falso"));
        return;
    }
    // Name and price are written together, and only after the price has parsed, so a refused
    // caption changes neither.
    if (fKUZ *v = pantallaVentas(frm)) {
        v->DescCombi = txtTarifa0(indice)->caption();
        v->nImporteLibre = *precio;
    }
    accept();
}

Result<std::optional<PreciosTarifa>> PreciosSelTarifa(Db &db, int categoria, int producto)
{
    const auto numeros = db.first(QStringLiteral(
        "SELECT NumeroSelTarifa0, NumeroSelTarifa1, NumeroSelTarifa2 FROM Configuracion "
        "ORDER BY ID LIMIT 1"));
    if (!numeros.ok())
        return Result<std::optional<PreciosTarifa>>::failureOf(numeros);
    const auto fila = db.first(
        QStringLiteral("SELECT Precio, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, "
                       "Precio7, Precio8 FROM Productos WHERE IdProducto = ? AND IdCategoria = ?"),
        { producto, categoria });
    if (!fila.ok())
        return Result<std::optional<PreciosTarifa>>::failureOf(fila);
    // A missing product is a successful answer with an empty optional, which callers can tell
    // apart from a failed read.
    if (!*fila)
        return std::optional<PreciosTarifa>();

    PreciosTarifa precios;
    for (int i = 0; i < 3; ++i) {
        const QVariant n = *numeros ? (*numeros)->value(i) : QVariant();
        // With no Configuracion row or a Null number the key falls back to column 0, Precio.
        // Numbers 0, 2 and 12 give Precio, Precio2 and no price, because 12 is outside 0 to 8.
        const int columna = n.isNull() ? 0 : n.toInt();
        if (columna < 0 || columna >= kColumnas)
            continue;
        const QVariant valor = (*fila)->value(columna);
        if (valor.isNull())
            continue;
        const auto importe = Importe::fromVariant(valor);
        // One price that cannot be converted fails the whole answer, so a caller never gets a
        // partly read set.
        if (!importe.ok())
            return Result<std::optional<PreciosTarifa>>::failureOf(importe);
        precios[size_t(i)] = *importe;
    }
    return std::optional<PreciosTarifa>(precios);
}

void CargaPreciosSelTarifa(frmSelTarifa &dialogo, int categoria, int producto)
{
    const auto precios = PreciosSelTarifa(terminal::ConexionBD(), categoria, producto);
    // Returning before the loop leaves all three keys untouched, both their captions and whether
    // they are enabled.
    if (common::AvisaLecturaFallida(precios, "los precios del producto", kTitulo) || !*precios)
        return;
    for (int i = 0; i < 3; ++i) {
        // The first dereference opens the Result and the second the optional; both were checked
        // above.
        const std::optional<Importe> &precio = (**precios)[size_t(i)];
        dialogo.lBoton(i)->setText(precio ? common::ImportePrecio(*precio) : QString());
        dialogs::pintaBotonRgb(dialogo.bBoton(i), dialogo.lBoton(i), Qt::white, Qt::black);
        // Set in both directions, so a key disabled for lack of a price is enabled again when a
        // later load finds one.
        dialogo.bBoton(i)->setEnabled(precio.has_value());
    }
}

} // namespace kuz::sales
