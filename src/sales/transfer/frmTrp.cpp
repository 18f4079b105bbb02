/*
 * Moves units of single lines back and forth between the sales screen's table and a second table,
 * shown side by side in two grids. Data1 holds the origin's lines and Data2 the destination's; the
 * origin code is fixed in onLoad, while the destination is whatever nMesa holds at the moment.
 * Each arrow button sends the current row of its source list to sales::TraspasaUnidades, after
 * which ActualizaTotales reads both lists again and refreshes the totals. Printing and charging
 * work on the destination table and depend on Data2 having lines.
 */
#include "sales/transfer/frmTrp.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Totales.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "plans/FrmPlaV.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/BotonCuenta.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QStyle>

#include <cmath>

namespace kuz::sales {

using namespace platform;

namespace {

// The lists' columns at their design widths: "Sec.", "Desc.", "Uni.", "Importe".
constexpr int kAnchos[] = { 28, 90, 25, 41 };
// The design widths are those of a 250-wide band; the lists here are drawn wider.
constexpr double kEscalaColumnas = 2.0;

// ActualizaMesas binds the department first and the table second. The order by Secuencia matters:
// moveLast in ActualizaTotales relies on it to land on the table's last line.
const QString kLineas = QStringLiteral("SELECT * FROM cTiraAbierta WHERE Departamento = ? AND "
                                       "Mesa = ? ORDER BY Secuencia");

QString unidades(const QVariant &v)
{
    // A quantity that does not fit an Importe is shown as its raw text rather than hidden.
    auto i = Importe::fromDouble(v.toDouble());
    return i.ok() ? common::ImporteLlano(*i) : v.toString();
}

QString importe(const QVariant &v)
{
    return common::FormatoComa(v.toDouble(), 2);
}

// Serves both for building a grid and for resizing it: the first call adds the columns, later ones
// only set widths. Widths are computed from kAnchos and not from the current ones, so repeated
// calls do not compound. At scale 2.0 the columns are 56, 180, 50 and 82 wide.
void columnas(BoundGrid *g, double escala)
{
    // Must be read before the loop, since addColumn changes the count it tests.
    const bool nuevas = g->columns() == 0;
    const QString titulos[] = { QStringLiteral("Sec."), QStringLiteral("Desc."),
        QStringLiteral("Uni."), QStringLiteral("Importe") };
    const QString campos[] = { QStringLiteral("Secuencia"), QStringLiteral("Desc2"),
        QStringLiteral("Unidades"), QStringLiteral("Importe") };
    for (int i = 0; i < 4; ++i) {
        const int ancho = int(std::lround(kAnchos[i] * escala));
        if (nuevas) {
            const Qt::Alignment a
                = i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
            g->addColumn(titulos[i], campos[i], ancho, a);
        } else {
            g->setColumnWidth(i, ancho);
        }
    }
    // The formatters are tied to column positions 2 and 3, so a reordering of titulos and campos
    // has to move them too.
    if (nuevas) {
        g->setColumnFormatter(2, unidades);
        g->setColumnFormatter(3, importe);
    }
}

// SP_CustomBase, the default, stands for "no icon" here; such a button shows only its text.
TouchButton *boton(Form *f, const char *nombre, const QString &texto, const QString &ayuda,
    QStyle::StandardPixmap icono = QStyle::SP_CustomBase)
{
    auto *b = new TouchButton(QString::fromLatin1(nombre), texto, f);
    b->setToolTip(ayuda);
    if (icono != QStyle::SP_CustomBase) {
        b->setIcon(f->style()->standardIcon(icono));
        b->setIconSize(QSize(32, 32));
    }
    return b;
}

// With recuadro the label becomes a framed, centred box, used for the department codes and names.
Label *rotulo(Form *f, const char *nombre, const QString &texto, bool recuadro = false)
{
    auto *l = new Label(QString::fromLatin1(nombre), f);
    l->setCaption(texto);
    if (recuadro) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
    }
    return l;
}

TextField *campo(Form *f, const char *nombre, const QString &texto)
{
    auto *t = new TextField(QString::fromLatin1(nombre), f);
    t->setText(texto);
    t->setAlignment(Qt::AlignRight);
    return t;
}

void avisaError(const QString &texto)
{
    common::MuestraAviso(texto, QStringLiteral("Error"), QStringLiteral("Falso"));
}

} // namespace

frmTrp::frmTrp()
    : Form(QStringLiteral("frmTrp"))
{
    setWindowTitle(QStringLiteral("Traspaso de Platos entre Mesas"));
    setSizeTwips(13200, 9120);

    lDpto = rotulo(this, "lDpto", QStringLiteral("Departamento Origen:"));
    placeTwips(lDpto, 120, 120, 4000, 420);
    cCodDpto = rotulo(this, "cCodDpto", QString(), true);
    placeTwips(cCodDpto, 120, 600, 700, 600);
    cDepartamento = rotulo(this, "cDepartamento", QString(), true);
    placeTwips(cDepartamento, 900, 600, 3900, 600);
    bNum = boton(this, "bNum", QStringLiteral("..."), QStringLiteral("Departamentos"));
    placeTwips(bNum, 4920, 600, 900, 600);

    lDpto2 = rotulo(this, "lDpto2", QStringLiteral("Departamento Destino:"));
    placeTwips(lDpto2, 7380, 120, 4000, 420);
    cCodDpto2 = rotulo(this, "cCodDpto2", QString(), true);
    placeTwips(cCodDpto2, 7380, 600, 700, 600);
    cDepartamento2 = rotulo(this, "cDepartamento2", QString(), true);
    placeTwips(cDepartamento2, 8160, 600, 3900, 600);
    bNum2 = boton(this, "bNum2", QStringLiteral("..."), QStringLiteral("Departamentos"));
    placeTwips(bNum2, 12180, 600, 900, 600);

    Label1 = rotulo(this, "Label1", QStringLiteral("Mesa:"));
    placeTwips(Label1, 7380, 1320, 900, 600);
    nMesa = campo(this, "nMesa", QString());
    // Read-only against typing; the value comes from the pad or the plan, opened by eventFilter on
    // a press.
    nMesa->setReadOnly(true);
    placeTwips(nMesa, 8340, 1320, 2000, 600);
    nMesa->installEventFilter(this);

    // Each record set is created before the grid that holds a reference to it, and both are
    // children of the form, which deletes them.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 120, 2040, 5700, 4800);
    Data2 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data2, this);
    placeTwips(dxDBGrid2, 7380, 2040, 5700, 4800);
    columnas(dxDBGrid1, kEscalaColumnas);
    columnas(dxDBGrid2, kEscalaColumnas);

    Label2 = rotulo(this, "Label2", QStringLiteral("Cant.:"));
    placeTwips(Label2, 5940, 2040, 1320, 420);
    nCant = campo(this, "nCant", QStringLiteral("1"));
    nCant->setReadOnly(true);
    placeTwips(nCant, 5940, 2460, 1320, 600);
    nCant->installEventFilter(this);
    Command2 = boton(this, "Command2", QString(), QStringLiteral("Traspasar a la mesa destino"),
        QStyle::SP_ArrowRight);
    placeTwips(Command2, 5940, 3300, 1320, 1200);
    Command1 = boton(this, "Command1", QString(), QStringLiteral("Traspasar a la mesa origen"),
        QStyle::SP_ArrowLeft);
    placeTwips(Command1, 5940, 4680, 1320, 1200);

    bArriba
        = boton(this, "bArriba", QString(), QStringLiteral("Apunte anterior"), QStyle::SP_ArrowUp);
    placeTwips(bArriba, 120, 6960, 900, 900);
    bAbajo = boton(
        this, "bAbajo", QString(), QStringLiteral("Apunte siguiente"), QStyle::SP_ArrowDown);
    placeTwips(bAbajo, 1080, 6960, 900, 900);
    Label3 = rotulo(this, "Label3", QStringLiteral("Total:"));
    placeTwips(Label3, 2520, 7110, 1200, 600);
    lTotalO = campo(this, "lTotalO", QStringLiteral("0,00"));
    lTotalO->setReadOnly(true);
    placeTwips(lTotalO, 3840, 7110, 1980, 600);

    Command4
        = boton(this, "Command4", QString(), QStringLiteral("Apunte anterior"), QStyle::SP_ArrowUp);
    placeTwips(Command4, 7380, 6960, 900, 900);
    Command3 = boton(
        this, "Command3", QString(), QStringLiteral("Apunte siguiente"), QStyle::SP_ArrowDown);
    placeTwips(Command3, 8340, 6960, 900, 900);
    Label4 = rotulo(this, "Label4", QStringLiteral("Total:"));
    placeTwips(Label4, 9780, 7110, 1200, 600);
    lTotalD = campo(this, "lTotalD", QStringLiteral("0,00"));
    lTotalD->setReadOnly(true);
    placeTwips(lTotalD, 11100, 7110, 1980, 600);

    bImprimir = boton(this, "bImprimir", QStringLiteral("Imprimir"),
        QStringLiteral("Imprimir Tiquet"), QStyle::SP_FileIcon);
    placeTwips(bImprimir, 7380, 8040, 1800, 900);
    bCobro = boton(this, "bCobro", QStringLiteral("Cobrar"), QStringLiteral("Cobrar"),
        QStyle::SP_DialogApplyButton);
    placeTwips(bCobro, 9330, 8040, 1800, 900);
    bSalir = boton(this, "bSalir", QStringLiteral("Salir"), QStringLiteral("Finalizar"),
        QStyle::SP_DialogCloseButton);
    placeTwips(bSalir, 11280, 8040, 1800, 900);

    // The name follows the code wherever the code is set from, onLoad or the picker. A department
    // that cannot be read leaves the name blank.
    connect(cCodDpto, &Label::changed, this, [this] {
        auto nombre = data::LeeDepartamento(cCodDpto->caption());
        cDepartamento->setCaption(nombre.ok() ? *nombre : QString());
    });
    connect(cCodDpto2, &Label::changed, this, [this] {
        auto nombre = data::LeeDepartamento(cCodDpto2->caption());
        cDepartamento2->setCaption(nombre.ok() ? *nombre : QString());
    });
    connect(bNum, &TouchButton::activated, this, &frmTrp::bNum_Click);
    connect(bNum2, &TouchButton::activated, this, &frmTrp::bNum2_Click);
    connect(Command2, &TouchButton::activated, this, &frmTrp::Command2_Click);
    connect(Command1, &TouchButton::activated, this, &frmTrp::Command1_Click);
    // Wires one arrow to one list. The inner lambda copies r and baja because it runs long after
    // this helper's arguments are gone; on an empty list the press does nothing.
    const auto lista = [this](TouchButton *b, RecordSet *r, bool baja) {
        connect(b, &TouchButton::activated, this, [r, baja] {
            if (r->isEmpty())
                return;
            baja ? r->bajaUno() : r->subeUno();
        });
    };
    lista(bAbajo, Data1, true);
    lista(bArriba, Data1, false);
    lista(Command3, Data2, true);
    lista(Command4, Data2, false);
    connect(bImprimir, &TouchButton::activated, this, &frmTrp::bImprimir_Click);
    connect(bCobro, &TouchButton::activated, this, &frmTrp::bCobro_Click);
    connect(bSalir, &TouchButton::activated, this, &frmTrp::reject);
}

// May be null; callers check before using it.
fKUZ *frmTrp::ventas() const
{
    return pantallaVentas(frm);
}

// Read from the sales screen at each call, and 0 when there is none.
int frmTrp::departamento() const
{
    const fKUZ *v = ventas();
    return v ? v->cCodDpto->caption().trimmed().toInt() : 0;
}

// The copy taken in onLoad, so a later change of table on the sales screen does not alter which
// table this dialog treats as origin.
QString frmTrp::origen() const
{
    return m_origen;
}

void frmTrp::onLoad()
{
    centreOnScreen();
    // Has to precede ActualizaMesas, which queries the origin's lines by this code.
    m_origen = ventas() ? ventas()->cMesa->caption() : QString();
    // A provisional code that gives the first query of the destination list a table; it stays if
    // no bar table number is obtained below.
    nMesa->setText(QStringLiteral("100"));
    const QString dpto = QString::number(departamento());
    cCodDpto->setCaption(dpto);
    cCodDpto2->setCaption(dpto);
    ActualizaMesas();
    // An origin without lines has nothing to move, so no bar table number is taken for it. When
    // one is taken, Data2 still holds the lines of table 100 until ActualizaTotales runs.
    if (!Data1->isEmpty()) {
        // The number is taken now, whether or not the move goes to it.
        auto barra = data::SiguienteMesaBarra(terminal::ConexionBD(), departamento());
        if (barra.ok())
            nMesa->setText(*barra);
        else
            avisaError(QStringLiteral("No se ha podido leer la siguiente mesa de barra: ")
                + common::TextoFallo(barra.error()));
    }
    if (terminal::activo(terminal::Param.lAjustarPantalla))
        ajusta();
    // Comes last so that it overrides both codes set above: with the plan in use the destination
    // starts empty, and TraspasaUnidades then asks for a table on the first move.
    if (terminal::activo(terminal::Param.lPlanningMesas))
        nMesa->clear();
}

void frmTrp::onActivate()
{
    if (fKUZ *v = ventas()) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
    // Rereads both lists, which also puts each of them back on its last line.
    ActualizaTotales();
}

bool frmTrp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == nMesa) {
            nMesa_Click();
            return true;
        }
        if (watched == nCant) {
            nCant_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// The parameters are bound anew on each call because nMesa may have changed. The first list that
// fails ends the refresh, so one failure gives one notice; if it is Data1, Data2 is not refreshed.
void frmTrp::ActualizaMesas()
{
    Data1->setSource(kLineas, { departamento(), origen() });
    Data2->setSource(kLineas, { departamento(), nMesa->text() });
    for (RecordSet *r : { Data1, Data2 }) {
        if (const Status st = r->refresh(); !st.ok()) {
            avisaError(QStringLiteral("No se han podido leer las líneas de la mesa: ")
                + common::TextoFallo(st.error()));
            return;
        }
    }
}

// Renumbers the table of Data1's current row. Without a current row there is no table to number,
// and that counts as success.
Status frmTrp::ActualizaSecuencias()
{
    if (Data1->currentRow() < 0)
        return {};
    const data::MesaDeLineas mesa { Data1->value(QStringLiteral("Departamento")).toInt(),
        Data1->value(QStringLiteral("Mesa")).toString() };
    Db &db = terminal::ConexionBD();
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    // Locks before renumbering, so the numbers are not worked out while another terminal changes
    // the lines. The lock call takes two tables; here the same one is passed twice.
    if (auto bloqueo = data::bloqueaMesas(db, mesa, mesa); !bloqueo.ok())
        return Status::failureOf(bloqueo);
    if (Status st = data::renumber(db, mesa.departamento, mesa.mesa); !st.ok())
        return st;
    // The only path that commits; the returns above leave the transaction uncommitted.
    return t.commit();
}

// Gives every line of the table the ticket number and the state "Pendiente" in a single statement.
// Only a failed statement is reported; how many rows it touched is not looked at.
Status frmTrp::TraspasoNumTicket(const QString &mesa, int nTiquet)
{
    auto r
        = terminal::ConexionBD().exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = ?, Edo = ? "
                                                     "WHERE Departamento = ? AND Mesa = ?"),
            { nTiquet, QStringLiteral("Pendiente"), departamento(), mesa });
    return r.ok() ? Status() : Status::failureOf(r);
}

// Reloads before adding up, so the totals belong to the lines on display.
void frmTrp::ActualizaTotales()
{
    ActualizaMesas();
    const auto total = [](RecordSet *r) {
        std::vector<data::LineaImporte> lineas;
        for (int i = 0; i < r->rowCount(); ++i) {
            // An Importe that is null or cannot be converted counts as a default Importe, so one
            // bad row does not stop the total. Rows are read by index, which leaves the current
            // row where it is.
            auto precio = Importe::fromVariant(r->value(i, QStringLiteral("Importe")), Importe());
            lineas.push_back({ r->value(i, QStringLiteral("Unidades")).toDouble(),
                precio.ok() ? *precio : Importe() });
        }
        // Leaves the last line current, which makes it the one the next arrow press moves. After a
        // partial move the waiter's earlier selection is therefore not kept.
        if (!r->isEmpty())
            r->moveLast();
        return data::TotalesLineas(lineas, 0, false).textoTotal;
    };
    lTotalO->setText(total(Data1));
    lTotalD->setText(total(Data2));
}

void frmTrp::teclado(TextField *destino, const QString &pregunta)
{
    dialogs::PreguntaNumero(this, destino, pregunta);
}

void frmTrp::departamentos(Label *destino)
{
    auto *d = Forms::get<dialogs::frmDptos>();
    d->frm = this;
    // The picker gets the label to fill; the changed handlers in the constructor then look up the
    // name.
    d->oControl = destino;
    Modal::run(*d);
}

void frmTrp::nMesa_Click()
{
    if (!terminal::activo(terminal::Param.lPlanningMesas)) {
        teclado(nMesa, QStringLiteral("Mesa"));
        return;
    }
    // A plan closed without a choice changes nothing.
    if (auto elegida = plans::EligeMesaEnPlano(this, plans::LlamadorPlano::TraspasoPlatos)) {
        nMesa->setText(elegida->mesa);
        cCodDpto->setCaption(QString::number(elegida->departamento));
    }
}

void frmTrp::nCant_Click()
{
    teclado(nCant, QStringLiteral("Unidades"));
}

void frmTrp::bNum_Click()
{
    departamentos(cCodDpto);
}

void frmTrp::bNum2_Click()
{
    departamentos(cCodDpto2);
}

void frmTrp::Command2_Click()
{
    TraspasaUnidades(SentidoTraspaso::Adelante);
}

void frmTrp::Command1_Click()
{
    TraspasaUnidades(SentidoTraspaso::Atras);
}

// Origin and destination keep their places in both directions; only sentido and the line's ID
// differ. From table 5 to table 100, the back arrow still sends origen 5 and destino 100, with a
// line taken from Data2.
void frmTrp::TraspasaUnidades(SentidoTraspaso sentido)
{
    // Asks for the table only when none is set, so later moves go to the same one without asking
    // again.
    if (terminal::activo(terminal::Param.lPlanningMesas) && nMesa->text().isEmpty())
        nMesa_Click();
    PeticionTraspaso p;
    p.departamento = departamento();
    p.origen = origen();
    p.destino = nMesa->text();
    p.sentido = sentido;
    RecordSet *fuente = sentido == SentidoTraspaso::Adelante ? Data1 : Data2;
    // With no current row idLinea keeps its default and the request is still sent.
    if (fuente->currentRow() >= 0)
        p.idLinea = fuente->value(QStringLiteral("ID")).toLongLong();
    // Passed on as text; this method does not interpret or check the quantity.
    p.cantidad = nCant->text();
    if (const fKUZ *v = ventas())
        p.camarero = v->cCamarero->caption().trimmed().toInt();
    // The sales:: qualifier is needed: inside the class the plain name finds this method, which
    // hides the free function.
    const auto r = sales::TraspasaUnidades(terminal::ConexionBD(), p);
    // A failure still falls through to the reload, so the lists show what is really stored. A
    // notice returns early instead, keeping the waiter's current rows.
    if (!r.ok()) {
        avisaError(
            QStringLiteral("No se ha podido traspasar la línea: ") + common::TextoFallo(r.error()));
    } else if (r->fin == FinTraspaso::Aviso) {
        common::MuestraAviso(r->mensaje, r->titulo, QStringLiteral("Falso"));
        return;
    }
    ActualizaTotales();
}

void frmTrp::bImprimir_Click()
{
    // Guards the read of row 0 further down as well as the printing itself.
    if (nMesa->text().isEmpty() || Data2->isEmpty())
        return;
    ContextoCuenta c;
    c.llamador = LlamadorCuenta::TraspasoPlatos;
    c.dpto = departamento();
    c.mesa = nMesa->text();
    c.hayLineas = true;
    // Converted back from the field's text, so the bill carries the total the waiter sees.
    c.total = data::totalDeTexto(lTotalD->text());
    c.mesaLinea = c.mesa;
    c.dptoLinea = c.dpto;
    if (Data2->currentRow() >= 0)
        c.edoLinea = Data2->value(QStringLiteral("Edo")).toString().trimmed();
    if (fKUZ *v = ventas()) {
        c.camarero = v->cCamarero->caption().trimmed().toInt();
        c.turno = v->cTurno->caption();
        c.venta.noImpresion = v->btnNoImpresion->value();
    }
    // The covers come from the table's first line, while the state above comes from the current
    // one.
    c.comensales = Data2->value(0, QStringLiteral("Comensales")).toInt();
    (void)ImprimeCuentaMesa(c);
}

void frmTrp::bCobro_Click()
{
    fKUZ *v = ventas();
    if (!v)
        return;
    // The barcode prompt is switched off while the sales screen changes table and put back only if
    // it was on. A return added before the last test would leave it off.
    const bool codigoBarras = terminal::lPideCodigoBarras;
    terminal::lPideCodigoBarras = false;
    v->Timer2->setEnabled(false);
    // The destination code must be in cPanta before the two calls that follow, as they take no
    // table argument.
    v->cPanta->setText(nMesa->text());
    v->LeeMesas();
    v->cMesa_Click();
    // With no destination or no lines the dialog stays open and nothing is charged.
    if (!nMesa->text().isEmpty() && !Data2->isEmpty()) {
        // The window goes before the charge opens on the sales screen's new table.
        done(QDialog::Accepted);
        v->cobraMesa();
    }
    if (codigoBarras)
        terminal::lPideCodigoBarras = true;
}

void frmTrp::ajusta()
{
    // A terminal without a stored proportion uses 1.0, which leaves that dimension unscaled.
    const double fx = terminal::ProporcionAncho.value_or(1.0);
    const double fy = terminal::ProporcionAlto.value_or(1.0);
    resize(int(width() * fx), int(height() * fy));
    // Recorded after the resize, so the geometry kept is that of the resized window. Sizes are
    // truncated: a width of 801 at 1.25 becomes 1001.
    recordDesignGeometry();
    QFont letra = font();
    letra.setPointSize(11);
    letra.setBold(true);
    // Copied after the bold is set, so the number font is bold too and differs only in size. Only
    // bNum receives it.
    QFont numeros = letra;
    numeros.setPointSize(dialogs::PuntosTamañoNumeros());
    scaleDesign(fx, fy, [&](QWidget *w) { w->setFont(w == bNum ? numeros : letra); });
    columnas(dxDBGrid1, fx);
    columnas(dxDBGrid2, fx);
}

} // namespace kuz::sales
