/*
 * Collects the keys of a barcode read and turns the finished code into a reserved line on the
 * table in use. txtCodBarra_KeyPress gathers text in cLecturaCodBarra until Enter, then passes it
 * to InsertaCodigoBarras. That method settles product, units, waiter, order, table and price in
 * turn, and stops before the line is built if one it cannot do without is missing. The rest of the
 * line comes from screen state such as the attribute, the pending combination and the seat. After
 * a reservation, nID_Menu holds the new line's id and LeeMesas reloads the screen.
 */
#include "sales/fKUZ.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "platform/core/Clock.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>

namespace kuz::sales {

using namespace platform;

void fKUZ::txtCodBarra_KeyPress(QKeyEvent *tecla)
{
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        // The code comes from the gathered keys, not from what the box holds. The buffer is
        // emptied before the insert, so the next read starts from nothing whichever way the insert
        // ends.
        txtCodBarra->setText(cLecturaCodBarra);
        Tarjeta.clear();
        cLecturaCodBarra.clear();
        InsertaCodigoBarras(txtCodBarra->text());
        txtCodBarra->clear();
        return;
    }
    // The scanner types as a keyboard: every key counts, editing keys too.
    QString c = tecla->text();
    // Backspace is added to the code as character 8 and does not remove the key before it. Other
    // keys without text, such as Shift, add nothing.
    if (c.isEmpty() && tecla->key() == Qt::Key_Backspace)
        c = QString(QChar(8));
    if (c.isEmpty())
        return;
    Tarjeta = c;
    cLecturaCodBarra += c;
}

void fKUZ::InsertaCodigoBarras(const QString &codigo)
{
    if (codigo.isEmpty() || cCamarero->caption().isEmpty())
        return;
    auto aviso = [this](const QString &texto) {
        StatusBar1->setTexto(1, texto);
        qWarning("%s", qPrintable(texto));
    };
    auto producto = data::ProductoCodigoBarras(codigo);
    if (!producto.ok()) {
        aviso(QStringLiteral("No se ha podido leer el código de barras: ")
            + common::TextoFallo(producto.error()));
        return;
    }
    // The lookup has three outcomes: an error, an empty value for a code no product has, and a
    // product. The unknown code is the one that beeps.
    if (!producto->has_value()) {
        QApplication::beep();
        aviso(QStringLiteral("Código de barras no encontrado: ") + codigo.trimmed());
        LeeMesas();
        return;
    }
    const QString teclado = cPanta->text();
    // An empty keypad means one unit. Typed text has to read as a number, or nothing is booked.
    const auto unidades
        = teclado.isEmpty() ? std::optional<double>(1.0) : common::NumeroTecleado(teclado);
    if (!unidades) {
        aviso(QStringLiteral("Unidades no válidas: ") + teclado);
        return;
    }
    bool ok = false;
    const int camarero = cCamarero->caption().trimmed().toInt(&ok);
    if (!ok) {
        aviso(QStringLiteral("Camarero no válido: ") + cCamarero->caption());
        return;
    }
    const int categoria = producto->value().idCategoria;
    const int codigoProducto = producto->value().idProducto;
    const int dpto = cCodDpto->caption().trimmed().toInt();

    // The category's own order comes first when the parameter allows it. If that gives 0 or cannot
    // be read, the order button that is on decides: index 2 gives order 3. With no button on, the
    // order stays 0.
    int orden = 0;
    if (terminal::Param.lPonOrdenPlatosdeFamilia != u"0")
        orden = data::OrdenPlatoCategoria(categoria).valueOr(0);
    if (orden == 0)
        for (int i = 0; i < 5; ++i)
            if (bOrden(i)->value())
                orden = i + 1;

    if (cMesa->caption().isEmpty()) {
        if (lMesaRehusada) {
            avisaSinMesa();
            return;
        }
        auto barra = data::SiguienteMesaBarra(terminal::ConexionBD(), dpto);
        if (!barra.ok()) {
            aviso(common::TextoFallo(barra.error()));
            return;
        }
        // Set ahead of the caption, so code that reacts to the new table already finds the flag
        // on.
        lPosicionandoMesa = true;
        cMesa->setCaption(*barra);
    }
    cComensales->setCaption(QStringLiteral("1"));

    auto precio = data::PrecioProductoDpto(categoria, codigoProducto, dpto, 0);
    if (!precio.ok()) {
        aviso(common::TextoFallo(precio.error()));
        return;
    }
    data::LineaTira linea;
    linea.departamento = dpto;
    linea.mesa = cMesa->caption();
    linea.comensales = 1;
    linea.categoria = categoria;
    linea.codigo = codigoProducto;
    linea.camarero = camarero;
    linea.orden = orden;
    linea.atributo = cAtributo;
    linea.desc = QVariant();
    linea.unidades = *unidades;
    linea.importe = *precio;
    // Date and time come from one reading of the clock, so a line booked at midnight cannot pair
    // one day's date with the other day's time.
    const auto ahora = Clock::now();
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.habitacion = QString();
    linea.idKuz = data::idKuzLinea();
    linea.moneda = terminal::cMonedaDpto;
    linea.tarifa = QStringLiteral("A");
    linea.nMesaOrden = data::ordenDeMesa(linea.mesa);
    linea.codCombinado = CodCombi;
    linea.catCombinado = CatCombi;
    linea.importeCombinado = ImpCombi;
    linea.descCombinado = DescCombi;
    linea.tipoCargo = QStringLiteral("A");
    linea.fkCodUnidad = cUnidad;
    linea.persona = nPosPlato->caption().trimmed().toInt();
    cDescLibre = QStringLiteral("Null");
    // The number is the table's highest plus one, settled at the insert when another terminal
    // took it meanwhile.
    auto numero = data::SiguienteSecuencia(terminal::ConexionBD(), dpto, linea.mesa);
    if (!numero.ok()) {
        aviso(common::TextoFallo(numero.error()));
        return;
    }
    auto nueva = reservaLinea(linea, *numero, data::ListaReserva::Base);
    if (!nueva.ok()) {
        aviso(QStringLiteral("No se ha podido reservar el artículo: ")
            + common::TextoFallo(nueva.error()));
        return;
    }
    // No error and no line: the method ends quietly, and nID_Menu keeps its earlier value.
    if (!nueva->has_value())
        return;
    // insertaComponentes later passes this id on as the product line its components belong to.
    nID_Menu = (*nueva)->id;
    LeeMesas();
}

} // namespace kuz::sales
