// The sales screen's booking: a product button pressed books one line of its product on the
// table in use.
#include "sales/fKUZ.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/Componentes.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "data/tira/PlatosMenu.h"
#include "data/tira/Servicio.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTurno.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmBusca.h"
#include "sales/dialogs/frmCalen.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSegmento.h"
#include "sales/dialogs/frmSelTarifa.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace kuz::sales {

using namespace platform;

namespace {

// A lookup that failed stops the press with what the database said.
template <typename R> bool falla(const R &r)
{
    // True tells the caller to stop. A good result passes without a word, so a call can stand
    // directly in an if. The error is shown here, and callers return without a second message.
    if (r.ok())
        return false;
    Modal::msgBox(QStringLiteral("No se ha podido reservar el artículo: %1")
                      .arg(common::TextoFallo(r.error())),
        QStringLiteral("KUZ"), QMessageBox::Critical);
    return true;
}

// "Null" or "null" in a room column is no room.
bool hayHabitacion(const QVariant &v)
{
    // A null column is settled before the text is read. The two words are compared exactly, so
    // another spelling, such as all capitals, would count as a room.
    if (v.isNull())
        return false;
    const QString h = v.toString();
    return !h.isEmpty() && h != u"Null" && h != u"null";
}

} // namespace

// The caption lies over its key, so a click on it has to count as a press of the key with the same
// index.
void fKUZ::lBoton_Click(int indice)
{
    bBoton_Click(indice);
}

// Steps 1 to 6 of a press: covers, keypad, table, waiter and shift. False ends the press.
bool fKUZ::entradaReserva()
{
    // Where lObliPax is "1" the caption stays empty on purpose: contextoReserva finds it empty on
    // the table's first line and asks for the covers then.
    if (cComensales->caption().isEmpty() && terminal::Param.lObliPax != u"1")
        cComensales->setCaption(QStringLiteral("1"));

    // An empty keypad is accepted and later means one unit. Text that does not read as a number is
    // wiped and the press ends, so the steps after this can rely on a keypad that is empty or
    // numeric.
    if (!cPanta->text().isEmpty() && !common::NumeroTecleado(cPanta->text())) {
        cPanta->clear();
        return false;
    }

    const int dpto = cCodDpto->caption().trimmed().toInt();
    // No table in use: one of three things happens. The press ends silently if opening tables is
    // blocked, ends with a notice if the table was refused, or goes on with a new bar tab.
    if (cMesa->caption().isEmpty()) {
        if (terminal::Param.lBloqueaAperturaMesas == u"1")
            return false;
        if (lMesaRehusada) {
            avisaSinMesa();
            cPanta->clear();
            return false;
        }
        // A bar tab: the department's next tab number, spent even when the press ends later.
        lPosicionandoMesa = true;
        auto barra = data::SiguienteMesaBarra(terminal::ConexionBD(), dpto);
        if (falla(barra))
            return false;
        // The caption is set before the reload, because the lines are read for the table it names.
        // Data1 then reflects the new tab when contextoReserva tests whether it has lines.
        cMesa->setCaption(*barra);
        LeeMesas();
    }

    // The waiter is asked for here when neither of the two card parameters takes that over. With
    // lTarjetaCamarero at "1" the whole block is skipped, and an empty waiter is caught further
    // down.
    if (terminal::Param.lTarjetaCamarero != u"1") {
        if (cCamarero->caption().isEmpty() && terminal::Param.lTarjetaCamareroVornisk == u"0") {
            auto *picker = Forms::get<dialogs::frmIntroCam>();
            picker->frm = this;
            picker->oControl = cCamarero;
            Modal::run(*picker);
        }
        // A waiter of "0" abandons the press: number and name are both emptied, so the zero cannot
        // reach a line, and the screen goes to a new table.
        if (cCamarero->caption() == u"0") {
            cCamarero->setCaption(QString());
            cCamareroNombre->setCaption(QString());
            bNuevaMesa_Click();
            return false;
        }
    }

    // The shift is asked for once and stays on its caption, so later presses skip the dialog while
    // it holds a value.
    if (cTurno->caption().isEmpty()) {
        auto *turno = Forms::get<dialogs::frmTurno>();
        turno->frm = this;
        turno->oControl = cTurno;
        Modal::run(*turno);
    }

    // Last gate: the picker may have been closed without a choice, or never shown. Without a
    // waiter the screen is deactivated and nothing is booked.
    if (cCamarero->caption().isEmpty()) {
        Desactiva();
        return false;
    }
    Activa();
    return true;
}

// Copies what the press needs from the key's arrays into one value, so the steps after it work on
// the key as it was when pressed. There is no range check here; bBoton_Click tests the index
// before calling.
TeclaProducto fKUZ::teclaDe(int indice)
{
    const auto i = size_t(indice);
    TeclaProducto t;
    t.categoria = BotonIdCategoria[i];
    t.producto = BotonIdProducto[i];
    t.precios = { BotonPrecio1[i], BotonPrecio2[i], BotonPrecio3[i] };
    t.descLibre = BotonDescLibre[i];
    t.precioLibre = BotonPrecioLibre[i];
    t.texto = lBoton(indice)->text();
    // The painter may be called while a dialog is open, so it holds guarded pointers: if the key
    // or its caption has been destroyed by then, that style is skipped instead of read from a dead
    // widget.
    t.pintaMuestra = [boton = QPointer<QWidget>(bBoton(indice)),
                         rotulo = QPointer<QWidget>(lBoton(indice))](QWidget *b, QWidget *l) {
        if (boton)
            b->setStyleSheet(boton->styleSheet());
        if (rotulo)
            l->setStyleSheet(rotulo->styleSheet());
    };
    return t;
}

// Asks for the free description and leaves it in cDescLibre. True means the press can go on with a
// description, either typed or the product's own; false means a read failed or a compulsory
// description was left empty.
bool fKUZ::descripcionTecla(const TeclaProducto &tecla)
{
    auto *dialogo = Forms::get<frmDesc>();
    dialogo->frm = this;
    Modal::run(*dialogo);
    // Both an optional without a value and an empty text count as nothing typed. The database is
    // asked whether a description is compulsory in that case alone.
    if (cDescLibre && !cDescLibre->isEmpty())
        return true;
    auto obligada = data::ObligaDescripcionProducto(tecla.categoria, tecla.producto);
    if (falla(obligada))
        return false;
    if (*obligada) {
        common::MuestraAviso(QStringLiteral("La Descripción es Obligatoria"),
            QStringLiteral("Vuelva a introducirlo..."), QStringLiteral("Falso"));
        return false;
    }
    auto desc = data::DescripcionProducto(tecla.categoria, tecla.producto);
    if (falla(desc))
        return false;
    // Nothing typed and nothing compulsory: the line takes the product's ordinary description.
    cDescLibre = *desc;
    return true;
}

// The answer has three states. No value means no dialog was due and the tariff keys decide; true
// means `precio` is set; false ends the press, after a failed read, a zero price or a picker
// closed without a choice.
std::optional<bool> fKUZ::precioTecla(const TeclaProducto &tecla, bool &descLibre, Importe &precio)
{
    const int dpto = cCodDpto->caption().trimmed().toInt();
    const int categoria = tecla.categoria;
    const int producto = tecla.producto;
    // A free price goes before the tariff picker. The key's first price is shown in the dialog,
    // which leaves its amount in nImporteLibre, a member of this screen, so the form can be
    // unloaded before the amount is read.
    if (tecla.precioLibre) {
        auto *dialogo = Forms::get<frmPrecio>();
        dialogo->frm = this;
        dialogo->cDescripción->setText(tecla.precios[0].toString(2));
        Modal::run(*dialogo);
        Forms::unload<frmPrecio>();
        precio = nImporteLibre.redondea(2);
        // The test is made after rounding, so an amount that comes to 0.00 ends the press as a
        // zero does.
        return !precio.isZero();
    }

    // The picker needs a yes from the product and from the department. The department is read only
    // when the product has said yes.
    auto selecProducto = data::ActivoSelecTarifasProducto(producto, categoria);
    if (falla(selecProducto))
        return false;
    bool picker = *selecProducto;
    if (picker) {
        auto selecDpto = data::PreguntaSelecTarifaDpto(dpto);
        if (falla(selecDpto))
            return false;
        picker = *selecDpto;
    }
    if (!picker)
        return std::nullopt;
    // Nothing of an earlier press may be booked: a close without a choice ends the press.
    DescCombi.clear();
    nImporteLibre = Importe();
    auto *dialogo = Forms::get<frmSelTarifa>();
    dialogo->frm = this;
    dialogo->cCódigo->setText(QString::number(producto));
    dialogo->cCategoría = categoria;
    dialogo->cDesc->setText(tecla.texto);
    dialogo->lMuestra->setText(tecla.texto);
    if (tecla.pintaMuestra)
        tecla.pintaMuestra(dialogo->bMuestra, dialogo->lMuestra);
    for (int i = 0; i < 3; ++i) {
        dialogo->lBoton(i)->setText(tecla.precios[size_t(i)].toString(2));
        if (tecla.pintaMuestra)
            tecla.pintaMuestra(dialogo->bBoton(i), dialogo->lBoton(i));
        // The price keys keep their white caption over the key's colour.
        dialogo->lBoton(i)->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    }
    Modal::run(*dialogo);
    Forms::unload<frmSelTarifa>();
    // DescCombi was emptied before the dialog opened, so a text here can only come from a tariff
    // chosen in this press.
    if (DescCombi.isEmpty())
        return false;
    precio = nImporteLibre;
    // Raising the flag matters later: bBoton_Click resets cDescLibre when it is down, which would
    // drop the text built just below.
    descLibre = true;
    auto desc = data::DescripcionProducto(categoria, producto);
    if (falla(desc))
        return false;
    // The tariff's name is joined to the product's: "Café" with the tariff "Doble" gives
    // "Café-Doble".
    cDescLibre = *desc + QStringLiteral("-") + DescCombi;
    return true;
}

// Step 12: the unit price and the tariff letter by the free price, the tariff picker or the
// tariff keys; `descLibre` is raised when the picker names a tariff. False ends the press.
bool fKUZ::precioReserva(
    const TeclaProducto &tecla, bool &descLibre, Importe &precio, QString &tarifa)
{
    // The letter stays empty when the price comes from the free price or the picker; M, T and N
    // are given by the tariff keys alone.
    tarifa.clear();
    if (const std::optional<bool> preguntado = precioTecla(tecla, descLibre, precio))
        return *preguntado;

    // Key 1 takes the second price and key 2 the third. With neither down the first price applies,
    // so key 0 need not be tested. For prices 2.00, 2.50 and 3.00, key 1 books 2.50 with the
    // letter M.
    if (bTarifa(1)->value()) {
        precio = tecla.precios[1].redondea(2);
        tarifa = QStringLiteral("M");
    } else if (bTarifa(2)->value()) {
        precio = tecla.precios[2].redondea(2);
        tarifa = QStringLiteral("T");
        if (terminal::Param.lVisualizaPrecio != u"0") {
            // A price query: nothing is booked.
            const auto veces = common::NumeroTecleado(cPanta->text());
            // With a number on the keypad the notice shows the price for that many units: 3 at
            // 2.50 shows 7.50. With an empty keypad it shows the price of one.
            const QString texto
                = veces ? precio.multiplica(*veces).toString(2) : common::ImporteLlano(precio);
            common::MuestraAviso(QStringLiteral("Precio: ") + texto,
                QStringLiteral("Precio del Producto"), QStringLiteral("Falso"));
            return false;
        }
    } else {
        precio = tecla.precios[0].redondea(2);
        tarifa = QStringLiteral("N");
    }
    return true;
}

// Step 13: the line's place on the table. The first line settles the covers, the service line
// and the sale's origin; a later one copies the table's state from its last line. The number is
// counted on the table's rows in the database, not on what this screen last loaded.
bool fKUZ::contextoReserva(data::LineaTira &linea, int &secuencia)
{
    const int dpto = linea.departamento;
    // No current row is treated like an empty table, because there is no line to copy the state
    // from.
    if (Data1->isEmpty() || Data1->currentRow() < 0) {
        secuencia = 1;
        auto servicio = data::AnadeServicioDpto(dpto);
        if (falla(servicio))
            return false;
        auto porcentaje = data::ServicioPorcentajeDpto(dpto);
        if (falla(porcentaje))
            return false;
        // A service line is due now only if the department adds service and it is not a
        // percentage; a percentage has nothing to be worked out from before the first product.
        const bool porPax = *servicio && !*porcentaje;
        if (cComensales->caption().isEmpty() && terminal::Param.lObliPax == u"1") {
            common::MuestraAviso(QStringLiteral("Debes introducir los Paxs"),
                QStringLiteral("Usuario no Autorizado"), QStringLiteral("Falso"));
            dialogs::PreguntaNumero(this, cComensales, QStringLiteral("Comensales"));
            if (porPax) {
                // The service line needs a number of covers, so leaving the keypad dialog empty
                // counts as one.
                if (cComensales->caption().isEmpty())
                    cComensales->setCaption(QStringLiteral("1"));
                // When the service line has been added it holds number 1, so the product goes to
                // 2. With any other outcome the product keeps 1.
                if (anadeServicio(Importe()) == data::CambioServicio::Anadida)
                    secuencia = 2;
            }
            if (terminal::Param.lPideInfoClienteCreaMesa != 0
                && terminal::Param.lPideinfoClienteCobro != 0) {
                auto pide = data::PideInfoClienteCobroDpto(dpto);
                if (falla(pide))
                    return false;
                // The answers land on cOrigen and cSegmento. bBoton_Click sets both to "0" before
                // this step and reads them after it, so the dialog has to run in between.
                if (*pide) {
                    auto *segmento = Forms::get<frmSegmento>();
                    segmento->frm = this;
                    segmento->oControl = cOrigen;
                    segmento->oControl1 = cSegmento;
                    Modal::run(*segmento);
                }
            }
        }
        // Reached with or without the question above. A caption that is still empty counts as one
        // cover on the line.
        if (!cComensales->caption().isEmpty()) {
            linea.comensales = cComensales->caption().trimmed().toInt();
        } else {
            linea.comensales = 1;
            if (porPax && anadeServicio(Importe()) == data::CambioServicio::Anadida)
                ++secuencia;
        }
        // These buttons work on a table's lines, and the table is about to have its first one.
        for (QWidget *b : { static_cast<QWidget *>(bBorrar), static_cast<QWidget *>(bAbajo),
                 static_cast<QWidget *>(bArriba), static_cast<QWidget *>(bArribaM),
                 static_cast<QWidget *>(bAbajoM), static_cast<QWidget *>(bVerMesa) })
            b->setEnabled(true);
        // A table's first line starts without a ticket and in the state "Abierta"; later lines
        // copy both from the line before them.
        linea.nTiquet = 0;
        linea.edo = QStringLiteral("Abierta");
        return true;
    }

    // The grid's current row could be any line the user has selected, so the move is needed before
    // reading the table's state from its last one.
    Data1->moveLast();
    // Numbered by the booking's held step, from the lines it reads and locks.
    secuencia = data::kSecuenciaDeLaMesa;
    linea.comensales = Data1->value(QStringLiteral("Comensales")).toInt();
    linea.nTiquet = Data1->value(QStringLiteral("N_Tiquet")).toInt();
    const QVariant edo = Data1->value(QStringLiteral("Edo"));
    // A null state on the last line reads as an open table.
    linea.edo = edo.isNull() ? QStringLiteral("Abierta") : edo.toString();
    const QVariant habitacion = Data1->value(QStringLiteral("Habitacion"));
    // Room and guest name travel together. Without a room neither is touched, and the line keeps
    // what the caller put there, which for a key press is null.
    if (hayHabitacion(habitacion)) {
        linea.habitacion = habitacion.toString();
        const QVariant nombre = Data1->value(QStringLiteral("Nombre"));
        linea.nombre = nombre.isNull() ? QString() : nombre.toString();
    }
    return true;
}

// Step 14: the units typed and the totals shown while the press goes on.
void fKUZ::unidadesReserva(data::LineaTira &linea, double figuraIva)
{
    const QString k = cPanta->text();
    const auto n = common::NumeroTecleado(k);
    // Empty, "0" and "1" all give one unit; "3" gives 3. The condition covers the whole expression
    // up to the question mark, so the parsed number is read only when there is one.
    linea.unidades = !k.isEmpty() && k != u"0" && k != u"1" && n ? *n : 1.0;
    const Importe importe = linea.importe.multiplica(linea.unidades);
    lTotal->setText(data::textoTotal(data::totalDeTexto(lTotal->text()) + importe));
    // A tax figure up to 1 is taken as a fraction and added: 10.00 with 0.10 adds 11.00. Above 1
    // the amount is added as it is.
    const Importe conIva = figuraIva > 1 ? importe : importe.multiplica(1 + figuraIva);
    lTotalIva->setText(data::textoTotal(data::totalDeTexto(lTotalIva->text()) + conIva));
}

// For reads whose failure should not stop the press: it gives the value, or `otro` on failure. The
// held step gets the chance to undo itself first, because PostgreSQL refuses further statements in
// a transaction once one has failed. Outside a press there is no step and only the fallback
// applies.
template <typename T> T fKUZ::leidoOr(const platform::Result<T> &leido, T otro)
{
    if (m_pasoReserva)
        m_pasoReserva->deshazSiFallo();
    return leido.valueOr(std::move(otro));
}

// Step 18: the course from the family, the product or the course keys; 0 when none gives one.
int fKUZ::ordenReserva(int categoria, int producto)
{
    // Gives the pressed course as 1 to 5, or 0 for none. The text panels are numbered from 1 and
    // the keys from 0, hence the added one. If several are down the highest wins.
    auto teclas = [this](bool paneles) {
        int orden = 0;
        if (paneles) {
            for (int i = 1; i <= 5; ++i)
                if (SSOrden(i)->property("pulsado").toBool())
                    orden = i;
        } else {
            for (int i = 0; i < 5; ++i)
                if (bOrden(i)->value())
                    orden = i + 1;
        }
        return orden;
    };
    const bool paneles = terminal::Param.lOrdenPlatoTexto != 0;
    // The family's course wins and the course keys fill in for a family without one. A failed read
    // counts as 0, so it falls through to the keys too.
    if (terminal::Param.lPonOrdenPlatosdeFamilia != u"0") {
        const int familia = leidoOr(data::OrdenPlatoCategoria(categoria), 0);
        return familia != 0 ? familia : teclas(paneles);
    }
    // The order here is family, then product, then keys; the first that is not 0 is used. With
    // family 0 and product 2, the line goes to course 2 whatever key is down.
    if (terminal::Param.lPonOrdenPlatosxArticulo != 0) {
        const int familia = leidoOr(data::OrdenPlatoCategoria(categoria), 0);
        if (familia != 0)
            return familia;
        const int propio = leidoOr(data::OrdenPlatoProducto(categoria, producto), 0);
        return propio != 0 ? propio : teclas(paneles);
    }
    // With neither parameter set the course comes from the keys alone; the text panels are not
    // consulted.
    return teclas(false);
}

// Step 21: the person the dish is for, on nPosPlato.
void fKUZ::personaReserva(int categoria, int producto, QWidget *llamador)
{
    auto pregunta = [this, llamador] {
        auto *teclado = Forms::get<dialogs::frmNum>();
        teclado->frm = llamador ? llamador : this;
        teclado->oControl = nPosPlato;
        teclado->setWindowTitle(QStringLiteral("Asigna Plato a Persona"));
        Modal::run(*teclado);
    };
    // Both switches must be on before anyone is asked. Inside, the cases exclude each other: a
    // screen button that turns the question off, no exception for drinks, or exceptions for both
    // drinks and menus.
    if (terminal::lPreguntaPosicionPlato && terminal::Param.lActivadoPosicionPlatoenKUZ != 0) {
        if (terminal::Param.lMuestraBotonDesactivaAsignaPersona != 0) {
            // While the button is down each dish goes to person 1 without a question.
            if (!SSDesactivaPersona->value())
                pregunta();
            else
                nPosPlato->setCaption(QStringLiteral("1"));
        } else if (terminal::Param.lDesactivaAsignaPersonaBebidas == 0) {
            pregunta();
        } else if (terminal::Param.lDesactivaAsignaPersonaMenus == 1) {
            // A combo belongs to no single person, so it gets 0 and raises TicadoMenu, which
            // opcionesTrasReserva later hands to the attributes dialog. A failed read counts as no
            // combo.
            if (leidoOr(data::ProductoEsCombo(categoria, producto), false)) {
                TicadoMenu = true;
                nPosPlato->setCaption(QStringLiteral("0"));
            } else {
                TicadoMenu = false;
                // A product whose drink fraction is exactly 1 gets person 0 unasked. Any other
                // fraction, and a failed read, which counts as 0.0, brings up the question.
                if (leidoOr(data::FraccionBebida(categoria, producto), 0.0) == 1)
                    nPosPlato->setCaption(QStringLiteral("0"));
                else
                    pregunta();
            }
        }
    }
    // No answer, or a dialog closed empty, is stored as person 0.
    if (nPosPlato->caption().isEmpty())
        nPosPlato->setCaption(QStringLiteral("0"));
}

// Runs one press from start to finish: checks and dialogs first, then the line is filled in,
// booked by reservaLinea, given the options that hang from it, and shown. Each step before the
// booking can end the press with a plain return. The order matters, since steps pass results
// through members such as DescCombi, CodCombi and cDescLibre, which later steps read or reset.
void fKUZ::bBoton_Click(int indice)
{
    // teclaDe indexes the key arrays without a check of its own, so an index outside the panel has
    // to stop here.
    if (indice < 0 || indice >= bBoton.count())
        return;
    if (!entradaReserva())
        return;

    // The line being built starts over; the attributes, the free description and price and the
    // set-menu flag keep what they hold.
    DescCombi.clear();
    cUnidad.clear();
    cDescLibre2 = QString();
    CodCombi = CatCombi = 0;
    ImpCombi = cUnidadPrecio = Suplemento = Importe();
    nID_Menu = 0;
    cOrigen->setCaption(QStringLiteral("0"));
    cSegmento->setCaption(QStringLiteral("0"));

    const TeclaProducto tecla = teclaDe(indice);
    const int producto = tecla.producto;
    const int categoria = tecla.categoria;
    // A copy, because the tariff picker can raise it for this press while the key's own flag stays
    // as it was.
    bool descLibre = tecla.descLibre;

    // The press asks each fact of the department and the product once. On PostgreSQL that read
    // opens the booking's held step with the table's hold test, in one round trip; a dialog or a
    // write due before the booking undoes the step first, and the booking then makes its own.
    const int dpto = cCodDpto->caption().trimmed().toInt();
    data::lectura::LecturasRepetidas lecturas(data::TablasReserva());
    platform::Db &db = terminal::ConexionBD();
    // The table must be settled by now: the step is built on the caption entradaReserva may just
    // have filled. The preload query goes with it and comes back as result 0, read just below.
    data::PasoReserva paso(db, dpto, cMesa->caption(), terminal::cIDKuz,
        { data::LecturaPrecargaReserva(dpto, categoria, producto) });
    if (paso.abierto())
        data::PrecargaReserva(dpto, categoria, producto, paso.filas(0));
    else
        data::PrecargaReserva(dpto, categoria, producto);
    // Lets leidoOr and others reach the step during the press. Locals are destroyed in reverse
    // order, so the pointer and the dialog hook below are both gone before `paso` is.
    const QScopedValueRollback<data::PasoReserva *> pasoAbierto(m_pasoReserva, &paso);
    const Modal::BeforeDialog antesDeDialogo([&paso] { paso.deshaz(); });

    // A failed read counts as not deactivated, so the product can still be sold.
    if (leidoOr(data::ProductoDesactivado(producto, categoria), false)) {
        Modal::msgBox(QStringLiteral("Producto Desactivado"),
            QStringLiteral("Desactivación Articulo de Venta"), QMessageBox::Critical);
        return;
    }

    // Read before any dialog about the product, so a department whose tax cannot be read ends the
    // press before the user has typed anything.
    auto iva = data::DevuelveIva(dpto, false);
    if (falla(iva))
        return;

    if (descLibre && !descripcionTecla(tecla))
        return;

    data::LineaTira linea;
    linea.departamento = dpto;
    linea.mesa = cMesa->caption();
    linea.categoria = categoria;
    linea.codigo = producto;
    // Null stands for no room and no guest; contextoReserva replaces both when the table's last
    // line has a room.
    linea.habitacion = QVariant();
    linea.nombre = QVariant();
    Importe precio;
    if (!precioReserva(tecla, descLibre, precio, linea.tarifa))
        return;
    // unidadesReserva multiplies this figure for the running totals, so it needs a first value
    // here. It is set again once the options have had their say.
    linea.importe = precio;

    int secuencia = 1;
    // Noted before contextoReserva, which may book a service line and reload Data1; afterwards the
    // table would no longer look empty.
    const bool sinLineas = Data1->isEmpty() || Data1->currentRow() < 0;
    if (!contextoReserva(linea, secuencia))
        return;
    unidadesReserva(linea, *iva);

    opcionesReserva(indice, categoria, producto);
    // Drops a description left by an earlier press. It has to come before precioOpciones, which
    // may write a new one for the chosen option.
    if (!descLibre)
        cDescLibre.reset();
    linea.orden = ordenReserva(categoria, producto);
    // Works on the local price, using what opcionesReserva left in the members. False means the
    // combination cannot be priced or a read failed, and nothing is booked.
    if (!precioOpciones(categoria, producto, precio))
        return;
    linea.importe = precio;

    linea.idKuz = data::idKuzLinea();
    linea.nMesaOrden = data::ordenDeMesa(linea.mesa);
    personaReserva(categoria, producto);
    // True when the product stands for a group: the group's dialog has done the work, or the read
    // failed, and the product itself gets no line.
    if (grupoArticulos(indice, categoria, producto))
        return;

    // One reading serves date and time, so they cannot fall on either side of midnight. It is
    // taken after the dialogs, so it is the time of booking and not of the key press.
    const auto ahora = Clock::now();
    linea.camarero = cCamarero->caption().trimmed().toInt();
    linea.atributo = cAtributo;
    linea.compuesto = 0;
    // No value in cDescLibre is stored as null, which is different from an empty text.
    linea.desc = cDescLibre ? QVariant(*cDescLibre) : QVariant();
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.formaDePago = 0;
    linea.reserva = 0;
    linea.moneda = terminal::cMonedaDpto;
    linea.codCombinado = CodCombi;
    linea.catCombinado = CatCombi;
    linea.importeCombinado = ImpCombi;
    linea.descCombinado = DescCombi;
    linea.tipoCargo = QStringLiteral("A");
    linea.fkCodUnidad = cUnidad;
    linea.persona = nPosPlato->caption().trimmed().toInt();
    linea.idOrigenVenta = cOrigen->caption().trimmed().toInt();
    linea.idSegmentoVenta = cSegmento->caption().trimmed().toInt();
    // The grid's new lines come back in the booking's own commit, where the server can send
    // them there; what is not read by the end of the press goes.
    if (const auto lectura = lecturaLineasNuevas(linea.departamento, linea.mesa))
        db.readAfterCommit(lectura->first, lectura->second);
    const auto suelta = qScopeGuard([&db] { db.dropReadsAfterCommit(); });
    // The booking holds the table as well, when tables are held at all.
    auto nueva = reservaLinea(linea, secuencia, data::ListaReserva::Boton, &paso);
    // Two ways out: an error, which is shown, and a good result without a value, which means no
    // line was booked. Everything below relies on having a line.
    if (falla(nueva) || !nueva->has_value())
        return;
    // Must be set before the options open, since the components and dishes they add are tied to
    // the line through this id.
    nID_Menu = (*nueva)->id;

    // Says that the booked line is the only change, so the grid can just be extended. A table that
    // had no lines does not qualify, and neither does a press whose later dialogs may have written
    // more.
    bool soloLaLinea = !sinLineas;
    if (terminal::Param.lActivaGestionSpa != 0) {
        soloLaLinea = false;
        // Unloading first gives a new form, without anything left from an earlier line.
        Forms::unload<frmCalen>();
        auto *calen = Forms::get<frmCalen>();
        calen->frm = this;
        calen->nIdLinea = nID_Menu;
        Modal::run(*calen);
        Forms::unload<frmCalen>();
    }
    if (opcionesTrasReserva(indice, categoria, producto, linea))
        soloLaLinea = false;

    // The keypad is emptied at the end so that the next press starts at one unit again.
    cPanta->clear();
    cDescLibre = QString();
    // Id and sequence come from the booking's result: the local `secuencia` may still hold the
    // marker kSecuenciaDeLaMesa instead of a number.
    muestraReserva(linea, (*nueva)->id, (*nueva)->secuencia, soloLaLinea);
}

// Gives the statement and values that read the lines beyond the last one shown: with 7 as the last
// sequence, it asks for those above 7. It is used before the booking, to be read after the commit,
// and again in muestraReserva; the values agree as long as Data1's last row has not changed in
// between. An empty grid has no last line, so there is nothing to give.
std::optional<std::pair<QString, QVariantList>> fKUZ::lecturaLineasNuevas(
    int dpto, const QString &mesa) const
{
    const int filas = Data1->rowCount();
    if (filas == 0)
        return std::nullopt;
    // The lines past the last one shown: a press's own, and any another terminal added. The
    // number goes through a subquery: PostgreSQL plans the view afresh for every number it can
    // see (the planning costs ten times the read), and one it cannot see keeps one plan.
    return std::pair(QStringLiteral("SELECT * FROM cTiraAbierta WHERE Departamento = ? AND "
                                    "Mesa = ? AND Secuencia > (SELECT CAST(? AS INTEGER)) ORDER "
                                    "BY Secuencia"),
        QVariantList { dpto, mesa, Data1->value(filas - 1, QStringLiteral("Secuencia")) });
}

// Shows a booked line at the least cost. When it is certain that only new lines are missing, they
// are appended to Data1 and Data3; in any doubt it falls back to LeeMesas, which reads everything
// again. Every early return therefore comes before the grids are touched.
void fKUZ::muestraReserva(const data::LineaTira &linea, qint64 id, int secuencia, bool soloLaLinea)
{
    const int filas = Data1->rowCount();
    const QVariantList &fuente = Data1->params();
    // Data1 must have been read for exactly this department and table, or the new lines would be
    // added under those of another.
    const bool estaMesa = fuente.size() == 2 && fuente[0].toInt() == linea.departamento
        && fuente[1].toString() == linea.mesa;
    const QString kSecuencia = QStringLiteral("Secuencia");
    // Data1 and Data3 must match row for row, and the booked line must come after the last one
    // shown. If the grid ends at 7, a line booked as 8 can be appended; one booked as 7 would be
    // missed by the read and needs the full reload.
    if (!soloLaLinea || filas == 0 || Data3->rowCount() != filas || !estaMesa
        || Data1->value(filas - 1, kSecuencia).toInt() >= secuencia) {
        LeeMesas();
        return;
    }
    // Has a value here, because an empty grid went to the reload above.
    const auto lectura = lecturaLineasNuevas(linea.departamento, linea.mesa);
    // The new rows have the shown rows' columns: the same view read whole.
    auto nuevas
        = terminal::ConexionBD().queryAs(Data1->record(filas - 1), lectura->first, lectura->second);
    if (!nuevas.ok() || nuevas->isEmpty()) {
        LeeMesas();
        return;
    }
    // A hold marks every line of the table at once, the new one too: when it marked them, shown
    // lines with another mark are stale.
    const QString kBloqueada = QStringLiteral("Bloqueada");
    const QString kPor = QStringLiteral("BloqueadaPor");
    const auto marca = [&](const QSqlRecord &r) {
        return std::pair(r.value(kBloqueada).toInt(), r.value(kPor).toString());
    };
    // Finds the booked line by id, since the rows read may include lines from other terminals. If
    // it is not among them, the lines are loaded whole.
    const QSqlRecord *propia = nullptr;
    for (const QSqlRecord &r : *nuevas)
        if (r.value(QStringLiteral("ID")).toLongLong() == id)
            propia = &r;
    // With no mark on the booked line there is nothing to compare and the shown lines stand. With
    // one, each new and each shown line must carry the same mark and the same holder.
    bool mismaMarca = true;
    if (propia && marca(*propia).first != 0) {
        const auto marcaNueva = marca(*propia);
        for (const QSqlRecord &r : *nuevas)
            mismaMarca = mismaMarca && marca(r) == marcaNueva;
        const int iBloqueada = Data1->fieldIndex(kBloqueada);
        const int iPor = Data1->fieldIndex(kPor);
        for (int f = 0; f < filas && mismaMarca; ++f)
            mismaMarca = std::pair(Data1->valueAt(f, iBloqueada).toInt(),
                             Data1->valueAt(f, iPor).toString())
                == marcaNueva;
    }
    if (!propia || !mismaMarca) {
        LeeMesas();
        return;
    }
    // Data3 holds the same lines with the table's own columns, which the view's rows carry.
    std::vector<QSqlRecord> tira;
    const QSqlRecord forma = Data3->record(0);
    // The view's columns start with the table's, in its order: by name only where not.
    ColumnasTira &mapa = m_columnasTira;
    // The column map is kept between presses and rebuilt when either column count changes. Each
    // entry gives the view column to read for a table column: the same position when the names
    // agree, otherwise the position found by name.
    if (const QSqlRecord &vista = nuevas->at(0);
        mapa.tabla != forma.count() || mapa.vista != vista.count()) {
        mapa = { forma.count(), vista.count(), std::vector<int>(size_t(forma.count())) };
        for (int i = 0; i < forma.count(); ++i) {
            const QString nombre = forma.fieldName(i);
            mapa.desde[size_t(i)]
                = i < vista.count() && vista.fieldName(i) == nombre ? i : vista.indexOf(nombre);
        }
    }
    // Each row starts as a copy of Data3's first record, to get its fields, and then has every
    // value replaced from the view's row.
    for (const QSqlRecord &r : *nuevas) {
        QSqlRecord t = forma;
        for (int i = 0; i < t.count(); ++i)
            t.setValue(i, r.value(mapa.desde[size_t(i)]));
        tira.push_back(std::move(t));
    }
    // Takes the rows out of the result, so the copies for Data3 and the checks through `propia`
    // must be finished by now.
    std::vector<QSqlRecord> lineas = nuevas.value().take();
    // Copied before the rows are moved into Data1; the comparison with the list of tables below
    // needs it.
    const QSqlRecord ultima = lineas.back();
    Data1->appendRows(std::move(lineas));
    // Both grids grow by the same rows, which keeps their counts equal, as the next press requires
    // in order to append again.
    Data3->appendRows(std::move(tira));

    // The open-tables list changes only when it does not yet list the table as its new line
    // has it.
    struct Campo
    {
        int lista;
        QString valor;
    };
    std::vector<Campo> campos;
    for (const char *c : { "Mesa", "Departamento", "Edo", "Moneda", "nMesaOrden" })
        campos.push_back(
            { Data2->fieldIndex(QLatin1String(c)), ultima.value(QLatin1String(c)).toString() });
    const int iComensales = Data2->fieldIndex(QStringLiteral("Comensales"));
    const int comensales = ultima.value(QStringLiteral("Comensales")).toInt();
    // A list row matches when the five fields agree as text and it shows at least the line's
    // covers: a row with 4 covers still lists a line with 2, but one with 2 does not list a line
    // with 4.
    const auto lista = [&](int f) {
        return std::all_of(campos.cbegin(), campos.cend(), [&](const Campo &c) {
            return Data2->valueAt(f, c.lista).toString() == c.valor;
        }) && Data2->valueAt(f, iComensales).toInt() >= comensales;
    };
    // The list stands on the table in use, mostly: that row first, the others only without it.
    const int actual = Data2->currentRow();
    bool listada = actual >= 0 && lista(actual);
    for (int f = 0; f < Data2->rowCount() && !listada; ++f)
        listada = f != actual && lista(f);
    // Only a table missing from the list costs another read of it. m_lineasLeidas is up while the
    // list's row moves, as the lines are already in the grids, and returns to its former value at
    // the end of the block.
    if (!listada && leeListaMesas()) {
        const QScopedValueRollback<bool> leidas(m_lineasLeidas, true);
        Data2->moveFirst();
        buscaMesa(linea.mesa);
    }
    // `filas` is the count before appending, so it is also the index of the first new row.
    muestraTotalesLineas(linea.departamento, linea.mesa, filas);
}

// Asks for the combination, purchase unit and attributes before the booking. The answers stay in
// members that precioOpciones then turns into a price. A failed read leaves early with a message
// but does not end the press by itself.
void fKUZ::opcionesReserva(int indice, int categoria, int producto)
{
    lPrecioFijoCombinado = false;
    const int dpto = cCodDpto->caption().trimmed().toInt();
    // The department's setting is copied to the terminal's parameter, where precioOpciones reads
    // it too. On failure the former value stays.
    if (auto coge = data::CogePreciosEscandalloDpto(dpto); !falla(coge))
        terminal::Param.lCogePreciosEscandallo = *coge;
    const bool escandallo = terminal::Param.lCogePreciosEscandallo;
    auto porUnidad = data::EsUnidadCompra(categoria, producto);
    if (falla(porUnidad))
        return;
    // The purchase-unit dialog needs both the product and the parameter to say yes. It replaces
    // the combination dialog, so at most one of the two opens.
    const bool unidades = *porUnidad && escandallo;
    if (!unidades) {
        auto nexo = data::ExisteNexo(categoria, producto);
        if (falla(nexo))
            return;
        if (*nexo) {
            auto *d = abreOpciones<frmAtrib>(indice, categoria, producto);
            d->lModi = false;
            d->lCombinados = true;
            Modal::run(*d);
            // Must be read before the form is unloaded. precioOpciones uses it to let the
            // combination's price replace the product's instead of adding to it.
            lPrecioFijoCombinado = d->TienePrecioFijo;
            Forms::unload<frmAtrib>();
        } else {
            CodCombi = CatCombi = 0;
            ImpCombi = Importe();
            // A tariff picked for this press keeps its name on the line.
            if (nImporteLibre.isZero())
                DescCombi.clear();
        }
    }
    if (unidades) {
        auto *d = abreOpciones<frmCompras>(indice, categoria, producto);
        Modal::run(*d);
    }

    // Attributes of an earlier press must not reach this line. With lMuestraAtributosGrid at "0"
    // they are asked for here, before the booking; with "1" opcionesTrasReserva asks once the line
    // exists.
    cAtributo.clear();
    if (terminal::Param.lMuestraAtributosGrid == u"0") {
        auto tiene = data::TieneAtributos(categoria, producto);
        if (falla(tiene))
            return;
        if (*tiene) {
            auto *d = abreOpciones<frmAtrib>(indice, categoria, producto);
            d->lModi = false;
            d->lCombinados = false;
            Modal::run(*d);
            Forms::unload<frmAtrib>();
        }
    }
}

// Applies the chosen options to `precio`. The cases are tried in order and the first that fits
// decides: combination, purchase unit, supplement, then a bare text. With none, the price stays as
// it came. False ends the press.
bool fKUZ::precioOpciones(int categoria, int producto, Importe &precio)
{
    auto conOpcion = [&]() {
        auto desc = data::DescripcionProducto(categoria, producto);
        if (falla(desc))
            return false;
        cDescLibre = *desc + QStringLiteral("-") + DescCombi;
        return true;
    };
    const bool escandallo = terminal::Param.lCogePreciosEscandallo;
    // A combination the tariff does not price is not sold, mixer or none.
    if (cUnidad == u"CB" && escandallo && ImpCombi.isZero())
        return false;
    if (!DescCombi.isEmpty() && CodCombi != 0 && CatCombi != 0) {
        if (!conOpcion())
            return false;
        // A fixed price always stands alone. Otherwise, with the cost-sheet parameter on, the
        // product is asked whether the mixer is added; with it off, it is added.
        bool soloCombinado = lPrecioFijoCombinado;
        if (!soloCombinado && escandallo) {
            const int dpto = cCodDpto->caption().trimmed().toInt();
            auto suma = data::SumaRefrescoCombinado(categoria, producto, dpto);
            if (falla(suma))
                return false;
            soloCombinado = !*suma;
        }
        // With a product at 5.00 and a combination at 2.00 the line costs 7.00, or 2.00 when the
        // combination's price stands alone.
        precio = soloCombinado ? ImpCombi : precio + ImpCombi;
        return true;
    }
    if (!DescCombi.isEmpty() && !cUnidadPrecio.isZero()) {
        if (!conOpcion())
            return false;
        // A purchase unit has a price of its own, which replaces the product's.
        precio = cUnidadPrecio;
        return true;
    }
    // A supplement is added to the price and leaves the description alone.
    if (!Suplemento.isZero()) {
        precio = precio + Suplemento;
        return true;
    }
    // A text without a price of its own, such as a tariff picked earlier in the press, changes the
    // description only.
    if (!DescCombi.isEmpty())
        return conOpcion();
    return true;
}

// True means the press is over: either the group's dialog has run, or the question itself failed.
// False means an ordinary product, and the booking goes on.
bool fKUZ::grupoArticulos(int indice, int categoria, int producto)
{
    auto grupo = data::EsProductoGrupoArticulos(categoria, producto);
    if (falla(grupo) || !*grupo)
        return grupo.ok() ? false : true;
    auto *d = abreOpciones<frmAtrib>(indice, categoria, producto);
    d->lEsGrupoArticulos = true;
    d->lModi = false;
    d->lCombinados = false;
    Modal::run(*d);
    Forms::unload<frmAtrib>();
    // The caller returns straight after this, before its own clearing, so the keypad and
    // description are emptied here.
    cPanta->clear();
    cDescLibre = QString();
    return true;
}

// Offers what can only be added once the product has its line: attributes, automatic components
// and a menu's dishes. True asks the caller for a full reload, because other lines may have been
// written; a failed read gives true as well, since the line is already booked.
bool fKUZ::opcionesTrasReserva(
    int indice, int categoria, int producto, const data::LineaTira &linea)
{
    const int dpto = linea.departamento;
    bool otras = false;
    if (terminal::Param.lMuestraAtributosGrid == u"1") {
        auto tiene = data::TieneAtributos(categoria, producto);
        if (falla(tiene))
            return true;
        // Whether all the dishes are to be loaded is asked only of a product that has attributes.
        auto todos
            = *tiene ? data::CargaPlatosMenuProducto(categoria, producto) : Result<bool>(false);
        if (falla(todos))
            return true;
        otras = *todos || *tiene;
        if (*todos) {
            // The press reloads the lines once it is done.
            insertaComponentes(data::ListaComponentes::Atributos, categoria, producto, dpto, false);
        } else if (*tiene) {
            auto *d = abreOpciones<frmAtrib>(indice, categoria, producto);
            // The dialog opens on the line's course. Its keys count from 0, so course 3 presses
            // key 2; course 0 presses none.
            if (linea.orden >= 1 && linea.orden <= 5)
                d->bOrden(linea.orden - 1)->setValue(true);
            d->lModi = false;
            d->lEsMenu = TicadoMenu;
            // The options hang from the product's line (nID_Menu, just booked).
            if (terminal::Param.lCompruebaSiLimitePlatos != 0) {
                auto limite = data::LimitePlatosProducto(categoria, producto);
                // The limit is per unit, so it grows with the units booked: 2 dishes for 3 units
                // allows 6. After a failed read the dialog opens without a limit set here.
                if (!falla(limite))
                    d->cLimitePlatos = int(qint16(qRound(*limite * linea.unidades)));
            }
            Modal::run(*d);
            Forms::unload<frmAtrib>();
        } else {
            cAtributo.clear();
        }
    } else {
        cAtributo.clear();
    }

    auto combo = data::EsProductoCombo(categoria, producto);
    if (falla(combo))
        return true;
    // Not a combo: the answer depends on whether the attributes above may have written lines.
    if (!*combo)
        return otras;
    auto automatico = data::EsComboAutomatico(categoria, producto);
    if (falla(automatico))
        return true;
    // An automatic combo brings its components without asking; any other opens the dish picker.
    if (*automatico) {
        insertaComponentes(data::ListaComponentes::Combo, categoria, producto, dpto, false);
        return true;
    }
    // The picker shows the caption and style of the key that was pressed.
    eligePlatosMenu(categoria, producto, [this, indice](DialogoOpciones &d) {
        d.cDesc->setText(lBoton(indice)->text());
        d.bMuestra->setStyleSheet(bBoton(indice)->styleSheet());
        d.lMuestra->setStyleSheet(lBoton(indice)->styleSheet());
        d.lMuestra->setText(lBoton(indice)->text());
    });
    return true;
}

// Opens the dish picker for a menu, frmACombos or frmAMenus depending on lMenusAvanzado. `muestra`
// lets the caller fill in the product's name and look, so this works without knowing about keys.
// Each form is unloaded before use, to start without an earlier menu's state, and again after it.
void fKUZ::eligePlatosMenu(
    int categoria, int producto, const std::function<void(DialogoOpciones &)> &muestra)
{
    // The dishes hang from the line just booked (nID_Menu).
    auto abre = [&](auto *d) {
        d->frm = this;
        d->cCódigo->setText(QString::number(producto));
        d->cCategoría = categoria;
        muestra(*d);
        d->lModi = false;
        d->lCombinados = false;
        d->lCombo = true;
    };
    if (terminal::Param.lMenusAvanzado != 0) {
        Forms::unload<frmACombos>();
        auto *d = Forms::get<frmACombos>();
        abre(d);
        d->lModiMenu = false;
        // frmACombos is given the id of the menu's line directly, so nID_Menu must already be set
        // by the booking.
        d->nID_Menu = nID_Menu;
        Modal::run(*d);
        Forms::unload<frmACombos>();
        return;
    }
    Forms::unload<frmAMenus>();
    auto *d = Forms::get<frmAMenus>();
    abre(d);
    Modal::run(*d);
    Forms::unload<frmAMenus>();
}

// Adds an article chosen in an options dialog, tied to the line `idOrigen`. For frmACombos it goes
// to the picker's working list; for other callers it is booked as a line on the table. True means
// it was inserted and the grids were read again.
bool fKUZ::InsertaArticuloGrupo(int categoria, int producto, qint64 idOrigen,
    const QString &cFormLlamante, bool trasLineaActual)
{
    data::LineaTira linea;
    linea.departamento = cCodDpto->caption().trimmed().toInt();
    linea.mesa = cMesa->caption();
    linea.categoria = categoria;
    linea.codigo = producto;
    auto libre = data::EsDescripcionLibre(categoria, producto);
    if (falla(libre))
        return false;
    linea.desc = QVariant();
    if (*libre) {
        // Emptied before the dialog opens, so that closing it cannot pass on the text of an
        // earlier product. Without a text the line's description stays null.
        cDescLibre = QString();
        auto *d = Forms::get<frmDesc>();
        d->frm = this;
        Modal::run(*d);
        if (cDescLibre && !cDescLibre->isEmpty())
            linea.desc = *cDescLibre;
    }
    // The course comes from the keys alone: 1 to 5, or 0 when none is down.
    linea.orden = 0;
    for (int i = 0; i < 5; ++i)
        if (bOrden(i)->value())
            linea.orden = i + 1;
    if (cFormLlamante == u"frmACombos") {
        // The picker's list of the menu line; the table gets the article when it is accepted.
        data::PeticionPlatoTrabajo t;
        t.departamento = linea.departamento;
        t.mesa = linea.mesa;
        t.camarero = cCamarero->caption().trimmed().toInt();
        t.comensales = cComensales->caption();
        t.moneda = terminal::cMonedaDpto;
        t.categoria = categoria;
        t.producto = producto;
        t.idOrigen = idOrigen;
        t.idMenu = idOrigen;
        t.orden = linea.orden;
        auto desc = data::DescripcionProducto(categoria, producto);
        if (falla(desc))
            return false;
        // A typed description wins over the product's own.
        t.descripcion = linea.desc.isNull() ? *desc : linea.desc.toString();
        auto r = data::InsertaPlatoTrabajo(terminal::ConexionBD(), t);
        if (falla(r))
            return false;
        LeeMesas();
        return true;
    }
    auto precio = data::PrecioProductoDpto(categoria, producto, linea.departamento, 0);
    if (falla(precio))
        return false;
    linea.importe = *precio;
    int secuencia = 1;
    // The article follows the same rules as a key press: on a table without lines, this can ask
    // for the covers and add the service line first.
    if (!contextoReserva(linea, secuencia))
        return false;
    if (trasLineaActual && Data1->currentRow() >= 0)
        secuencia = Data1->value(QStringLiteral("Secuencia")).toInt() + 1;
    const auto ahora = Clock::now();
    const auto tecleadas = common::NumeroTecleado(cPanta->text());
    linea.unidades = !cPanta->text().isEmpty() && tecleadas ? *tecleadas : 1.0;
    linea.camarero = cCamarero->caption().trimmed().toInt();
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.moneda = terminal::cMonedaDpto;
    linea.idKuz = data::idKuzLinea();
    linea.nMesaOrden = data::ordenDeMesa(linea.mesa);
    linea.habitacion = QString();
    linea.idOrigen = int(idOrigen);
    auto nueva = reservaLinea(linea, secuencia, data::ListaReserva::ArticuloGrupo);
    if (falla(nueva) || !nueva->has_value())
        return false;
    LeeMesas();
    return true;
}

// Adds or updates the table's service line and says what changed. Ninguno also covers a write that
// was not carried out and one that failed, so callers need to act only on a real change.
data::CambioServicio fKUZ::anadeServicio(const Importe &total)
{
    data::PeticionServicio p;
    p.mesa = cMesa->caption();
    p.departamento = cCodDpto->caption().trimmed().toInt();
    // An empty caption counts as one cover, as contextoReserva does for the line.
    p.comensales = cComensales->caption().isEmpty() ? 1 : cComensales->caption().trimmed().toInt();
    p.total = total;
    p.camarero = cCamarero->caption().trimmed().toInt();
    p.moneda = terminal::cMonedaDpto;
    p.idKuz = data::idKuzLinea();
    if (Data3->currentRow() >= 0)
        p.idLineaActual = Data3->value(QStringLiteral("ID")).toLongLong();
    // The write runs inside escribeRetenida, whose callback reports only a status; the detailed
    // result is brought out through this variable.
    Result<data::CambioServicio> r = data::CambioServicio::Ninguno;
    auto retenida = escribeRetenida(p.departamento, p.mesa, [&] {
        r = data::AnadeLineaServicio(terminal::ConexionBD(), p);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    // The hold worked but the write did not take place: no change is reported and no message is
    // shown here.
    if (retenida.ok() && !*retenida)
        return data::CambioServicio::Ninguno;
    // A failure of the hold itself replaces the result, so both kinds of failure are shown by the
    // same message below.
    if (!retenida.ok())
        r = Result<data::CambioServicio>::failureOf(retenida);
    if (!r.ok()) {
        common::MuestraFallo(QString(), r.error(), QStringLiteral("Línea de servicio"));
        return data::CambioServicio::Ninguno;
    }
    // The grids are read again only when a service line really changed. Callers on a table's first
    // line should expect Data1 to have rows after this.
    if (*r != data::CambioServicio::Ninguno)
        LeeMesas();
    return *r;
}

// The search dialog works with this screen through `frm`. The control is set to null explicitly,
// so none left from another use of the form can receive the result.
void fKUZ::bBuscar_Click()
{
    auto *busca = Forms::get<frmBusca>();
    busca->frm = this;
    busca->oControl = nullptr;
    Modal::run(*busca);
}

} // namespace kuz::sales
