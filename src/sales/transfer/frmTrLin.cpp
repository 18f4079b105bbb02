/*
 * Moves one line of a table, with the lines that hang from it, to another table of the same or
 * another department, and runs the dialog that asks for that destination. Any change of table or
 * department in the dialog reads the destination's state again and shows it. On accept, that shown
 * state travels with the request as the expected one, and the move goes ahead only if the state
 * read with both tables held still matches it. The holding, checks, writing and renumbering share
 * one transaction, and a return before its commit keeps nothing. The dialog then reloads the sales
 * screen's grid, and closes as accepted only after a move.
 */
#include "sales/transfer/frmTrLin.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/transfer/DestinoTraspaso.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

#include <algorithm>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTituloTraspaso = QStringLiteral("Traspaso de mesas");

void avisa(const QString &mensaje, const QString &titulo = kTituloTraspaso)
{
    common::MuestraAviso(mensaje, titulo, QStringLiteral("Falso"));
}

// What the moved line takes from the destination's last line: its covers (none for a table the
// line opens: the party is counted on the table it came from, unless the line leaves that table
// empty) and its room where it has one; its bill only when the destination is billed, else the
// line is an open one.
std::vector<data::ColumnaMovida> columnasDestino(const std::optional<QSqlRecord> &ultima,
    const QString &estado, const QString &mesa, bool ultimaDelOrigen)
{
    // With no last line this gives a null QVariant, which reads as 0 or as an empty string, so a
    // free destination needs no branch of its own in the reads below.
    auto valor = [&](const char *columna) {
        return ultima ? ultima->value(QLatin1String(columna)) : QVariant();
    };
    std::vector<data::ColumnaMovida> c {
        // Where it came from, and ordered as its new table's lines (the open-tables list would
        // show that table twice otherwise); the origin's hold does not follow it.
        { QStringLiteral("DptoOrigen"), {}, QStringLiteral("Departamento") },
        { QStringLiteral("nMesaOrden"), data::ordenDeMesa(mesa), {} },
        { QStringLiteral("Bloqueada"), 0, {} },
        { QStringLiteral("BloqueadaPor"), QVariant(), {} },
    };
    // Moving 2 of 5 lines to a free table writes 0 covers; moving all 5 leaves the column out of
    // the list. If the destination has a last line with 4 covers, 4 is written in either case.
    if (ultima || !ultimaDelOrigen)
        c.push_back({ QStringLiteral("Comensales"), valor("Comensales").toInt(), {} });
    const QString habitacion = valor("Habitacion").toString();
    if (!habitacion.isEmpty())
        c.push_back({ QStringLiteral("Habitacion"), habitacion, {} });
    // Any state but "Pendiente" counts as open, a table without lines included.
    const bool pendiente = estado == QLatin1String("Pendiente");
    const Importe imp0
        = pendiente ? Importe::fromVariant(valor("Imp0"), Importe()).valueOr(Importe()) : Importe();
    // These four columns are written even for an open destination, with "Abierta" and zeros, so
    // that no bill number or payment of the origin stays on the moved line.
    c.push_back({ QStringLiteral("Edo"),
        pendiente ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"), {} });
    c.push_back({ QStringLiteral("N_Tiquet"), pendiente ? valor("N_Tiquet").toInt() : 0, {} });
    c.push_back({ QStringLiteral("Fp0"), pendiente ? valor("Fp0").toInt() : 0, {} });
    c.push_back({ QStringLiteral("Imp0"), imp0.toVariant(), {} });
    return c;
}

} // namespace

// An ok result does not mean that the line moved: a missing line and a changed state also come
// back as ok, told apart by the first field, and failure is kept for errors and for a table held
// by another terminal.
Result<ResultadoTraspasoLinea> TraspasaLinea(Db &db, const TraspasoLinea &p)
{
    using R = Result<ResultadoTraspasoLinea>;
    Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    // Everything read below relies on this hold, so it comes first: a state or last line read
    // before it could be out of date by the time the line is written.
    auto lineas
        = data::bloqueaMesas(db, { p.dptoOrigen, p.mesaOrigen }, { p.dptoDestino, p.mesaDestino });
    if (!lineas.ok())
        return R::failureOf(lineas);
    const std::vector<qint64> &origen = lineas->first;
    // Another terminal moved or deleted it since the grid was read.
    if (std::find(origen.begin(), origen.end(), p.idLinea) == origen.end())
        return ResultadoTraspasoLinea { FinTraspasoLinea::LineaAusente, {} };

    // Billed or charged since the dialog read it: the line would take a state it no longer has.
    auto estado = data::EstadoMesa(db, p.mesaDestino, p.dptoDestino);
    if (!estado.ok())
        return R::failureOf(estado);
    // If the dialog showed "Abierta" and the table has been billed since, "Pendiente" goes back to
    // the caller and nothing is written. Past this point the expected state is the real one, so it
    // can choose the columns below.
    if (*estado != p.estadoDestino)
        return ResultadoTraspasoLinea { FinTraspasoLinea::EstadoCambiado, *estado };

    // Read before the move, because afterwards the moved line would itself be one of the
    // destination's lines. It is empty for a table without lines.
    auto ultima = data::ultimaLinea(db, p.dptoDestino, p.mesaDestino);
    if (!ultima.ok())
        return R::failureOf(ultima);
    // The line goes with its options and set-menu dishes.
    auto ids = data::conDependientes(db, p.dptoOrigen, p.mesaOrigen, { p.idLinea });
    if (!ids.ok())
        return R::failureOf(ids);
    // In the held step of both tables: neither may be another terminal's.
    Result<data::LineasMovidas> movidas = data::LineasMovidas();
    // The write step can only return a Status, so the lambda leaves the counts in `movidas`
    // outside it. The outer result has three cases: an error, false when a table is another
    // terminal's, and true when the lines were written.
    auto retenida = data::EscribeMesasRetenidas(
        db, p.dptoOrigen, p.mesaOrigen, p.dptoDestino, p.mesaDestino, terminal::cIDKuz, [&] {
            // Equal sizes mean the line and its dependents are all the origin has: 3 ids out of 3
            // lines empty the table, 3 out of 5 do not.
            movidas = data::moveLines(db, *ids, p.dptoDestino, p.mesaDestino,
                columnasDestino(
                    *ultima, p.estadoDestino, p.mesaDestino, origen.size() == ids->size()));
            return movidas.ok() ? Status() : Status::failureOf(movidas);
        });
    if (!retenida.ok())
        return R::failureOf(retenida);
    if (!*retenida)
        return R::failure(data::kMesaBloqueadaPorOtro);
    // A partial move is not accepted: if 3 ids were asked for and 2 rows changed, this returns
    // before the commit, so those 2 do not stay moved.
    if (movidas->movidas != int(ids->size()))
        return ResultadoTraspasoLinea { FinTraspasoLinea::LineaAusente, {} };
    // Done once the lines have left the origin and before the commit, so that a failure here takes
    // the move back too.
    if (const Status numera = data::renumber(db, p.dptoOrigen, p.mesaOrigen); !numera.ok())
        return R::failureOf(numera);
    if (const Status fin = t.commit(); !fin.ok())
        return R::failureOf(fin);
    return ResultadoTraspasoLinea { FinTraspasoLinea::Movida, *estado, movidas->primera };
}

// ---- The dialog ----

namespace {

TouchButton *botonImagen(QWidget *padre, const char *nombre, const QString &texto,
    const QString &ayuda, QStyle::StandardPixmap icono)
{
    auto *b = new TouchButton(QLatin1String(nombre), texto, padre);
    b->setToolTip(ayuda);
    b->setIcon(QApplication::style()->standardIcon(icono));
    b->setIconSize(QSize(32, 32));
    return b;
}

Label *etiqueta(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *l = new Label(QLatin1String(nombre), padre);
    l->setCaption(texto);
    return l;
}

// A value shown in a sunken box, as the fields beside the labels.
Label *campo(QWidget *padre, const char *nombre)
{
    auto *l = etiqueta(padre, nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // A label does not paint its background by default; without this the Base colour set next
    // would not show.
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    l->setIndent(4);
    return l;
}

} // namespace

frmTrLin::frmTrLin()
    : Form(QStringLiteral("frmTrLin"))
{
    setWindowTitle(QStringLiteral("Traspaso de línea de Tiquet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(7680, 4920);
    // Fixes the size just set from twips, so it has to follow setSizeTwips.
    setFixedSize(size());
    QFont letra = font();
    letra.setPointSize(11);
    setFont(letra);

    Frame1 = new QGroupBox(QStringLiteral("Mesa de Destino"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 120, 7440, 2880);

    lCódigo = etiqueta(Frame1, "lCódigo", QStringLiteral("Mesa:"));
    placeTwips(lCódigo, 180, 420, 1920, 540);
    cMesa2 = new TextField(QStringLiteral("cMesa2"), Frame1);
    placeTwips(cMesa2, 2160, 420, 2160, 540);
    bNum = botonImagen(Frame1, "bNum", QString(), QStringLiteral("Teclado Numérico"),
        QStyle::SP_FileDialogDetailedView);
    placeTwips(bNum, 4440, 360, 900, 660);

    lDpto = etiqueta(Frame1, "lDpto", QStringLiteral("Departamento:"));
    placeTwips(lDpto, 180, 1200, 1920, 540);
    cCodDpto2 = campo(Frame1, "cCodDpto2");
    cCodDpto2->setAlignment(Qt::AlignCenter);
    placeTwips(cCodDpto2, 2160, 1200, 720, 540);
    cDepartamento2 = campo(Frame1, "cDepartamento2");
    placeTwips(cDepartamento2, 2940, 1200, 3180, 540);
    bNum2 = botonImagen(
        Frame1, "bNum2", QString(), QStringLiteral("Departamentos"), QStyle::SP_DirHomeIcon);
    placeTwips(bNum2, 6240, 1140, 900, 660);

    lEstado = etiqueta(Frame1, "lEstado", QStringLiteral("Estado:"));
    placeTwips(lEstado, 180, 1980, 1920, 540);
    cEdo2 = campo(Frame1, "cEdo2");
    placeTwips(cEdo2, 2160, 1980, 2160, 540);

    Frame2 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 3120, 7440, 1680);
    bAceptar = botonImagen(Frame2, "bAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar"),
        QStyle::SP_DialogOkButton);
    placeTwips(bAceptar, 1920, 360, 1680, 1140);
    bCancelar = botonImagen(Frame2, "bCancelar", QStringLiteral("Cancelar"),
        QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton);
    placeTwips(bCancelar, 3840, 360, 1680, 1140);

    // Lets the dialog see mouse presses on the table field before the field does.
    cMesa2->installEventFilter(this);
    connect(bNum, &TouchButton::activated, this, &frmTrLin::bNum_Click);
    connect(lCódigo, &Label::clicked, this, &frmTrLin::bNum_Click);
    connect(bNum2, &TouchButton::activated, this, &frmTrLin::bNum2_Click);
    // The labels open the department list as the button does, which gives a larger area to touch.
    for (Label *l : { cCodDpto2, cDepartamento2, lDpto })
        connect(l, &Label::clicked, this, &frmTrLin::bNum2_Click);
    connect(cCodDpto2, &Label::changed, this, &frmTrLin::cCodDpto2_Change);
    connect(cMesa2, &TextField::textChanged, this, &frmTrLin::cMesa2_Change);
    connect(bAceptar, &TouchButton::activated, this, &frmTrLin::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmTrLin::reject);
}

void frmTrLin::onActivate()
{
    if (fKUZ *v = pantallaVentas(frm))
        v->Timer2->setEnabled(false);
}

// A press on the table field opens the numeric pad, and returning true keeps the press from the
// field itself. Other events, key presses included, go on as usual, so the table can still be
// typed.
bool frmTrLin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cMesa2 && event->type() == QEvent::MouseButtonPress) {
        bNum_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmTrLin::bNum_Click()
{
    dialogs::PreguntaNumero(this, cMesa2, QStringLiteral("Mesa"));
}

void frmTrLin::bNum2_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto2);
}

void frmTrLin::cCodDpto2_Change()
{
    // The name depends on the department alone, the state on department and table together, so
    // both are refreshed here while a change of table refreshes only the state.
    cDepartamento2->setCaption(NombreDepartamentoDestino(cCodDpto2->caption()));
    refrescaEstado();
}

void frmTrLin::cMesa2_Change()
{
    refrescaEstado();
}

// The caption set here is more than display: bAceptar_Click sends it as the expected state, so it
// must follow every change of table or department.
void frmTrLin::refrescaEstado()
{
    cEdo2->setCaption(EstadoDestino(cCodDpto2->caption(), cMesa2->text()));
}

void frmTrLin::bAceptar_Click()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const QString destino = cMesa2->text();
    if (destino.isEmpty()) {
        avisa(QStringLiteral("Debes introducir la Mesa de Destino"), QStringLiteral("Error"));
        return;
    }
    if (!fKUZ::codigoMesaValido(destino))
        return;
    const int dptoDestino = cCodDpto2->caption().trimmed().toInt();
    const int dptoOrigen = v->cCodDpto->caption().trimmed().toInt();
    const QString origen = v->cMesa->caption();
    // Both parts must match: table 5 of department 1 and table 5 of department 2 are different
    // tables and pass.
    if (dptoDestino == dptoOrigen && destino == origen) {
        avisa(QStringLiteral("Está intentando traspasar a la misma mesa..."),
            QStringLiteral("Error"));
        return;
    }
    if (v->Data1->currentRow() < 0) {
        avisa(QStringLiteral("No hay ninguna línea elegida para traspasar."));
        v->LeeMesas();
        return;
    }
    // The id and sequence are taken before the question, so the line named in it is the line moved
    // even if the grid's current row changes meanwhile. The id finds the line; the sequence only
    // appears in messages.
    const qint64 id = v->Data1->value(QStringLiteral("ID")).toLongLong();
    const QString secuencia = v->Data1->value(QStringLiteral("Secuencia")).toString();
    const QString pregunta = QStringLiteral("¿Está seguro que desea traspasar la Línea [")
        + secuencia + QStringLiteral("] a la Mesa [") + destino + QStringLiteral(" - ")
        + cDepartamento2->caption() + QStringLiteral("]?");
    // Only -1 counts as a yes; any other answer leaves the dialog open with nothing moved.
    if (common::PreguntaMensaje(pregunta, 32, kTituloTraspaso) != -1)
        return;

    const auto r = TraspasaLinea(
        terminal::ConexionBD(), { dptoOrigen, origen, id, dptoDestino, destino, cEdo2->caption() });
    if (!r.ok()) {
        avisa(QStringLiteral("No se ha podido traspasar la línea; las dos mesas quedan como "
                             "estaban.\n")
            + common::TextoFallo(r.error()));
        v->LeeMesas();
        return;
    }
    switch (r->fin) {
    case FinTraspasoLinea::EstadoCambiado:
        // Showing the new state also makes it the expected one, so accepting again without
        // touching the fields passes the comparison unless the table changes once more.
        cEdo2->setCaption(r->estado);
        avisa(QStringLiteral("La mesa %1 ha cambiado de estado mientras tanto; ahora está "
                             "\"%2\". No se ha traspasado nada: revíselo y vuelva a aceptar.")
                  .arg(destino, r->estado));
        return;
    case FinTraspasoLinea::LineaAusente:
        avisa(QStringLiteral("La línea %1 ya no está en la mesa %2: otro terminal la ha cambiado. "
                             "No se ha traspasado nada.")
                  .arg(secuencia, origen));
        v->LeeMesas();
        return;
    case FinTraspasoLinea::Movida:
        break;
    }

    // The grid has to be read again before it is tested for rows, since the move may have taken
    // the table's last line. In that case there is no row to select or delete, and the total is
    // set to zero by hand.
    v->LeeMesas();
    if (v->Data1->isEmpty()) {
        v->lTotal->setText(data::textoTotal(Importe()));
        v->bBorrar->setEnabled(false);
    } else {
        v->Data1->moveFirst();
    }
    accept();
}

} // namespace kuz::sales
