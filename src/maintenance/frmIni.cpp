/*
 * Lists the terminal's general parameters in a grid and lets the user search, add and change them
 * in a side panel. Each filter or search builds a query that is kept in m_consulta, and relee runs
 * it again after a save or a cancel. The current row of Data1 feeds the information box and,
 * during a change, the panel as well. The flags lAlta and lModificacion tell Command1_Click
 * whether to insert or update; at most one is set at a time, and both must be cleared before the
 * list is read again.
 */
#include "maintenance/frmIni.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "maintenance/ControlesFicha.h"
#include "maintenance/VentanaMantenimiento.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

} // namespace

// Every keyboard button goes through here, so m_ficha must exist before the window is shown.
void frmIni::teclado(QWidget *destino)
{
    m_ficha->abreTeclado(destino);
}

frmIni::frmIni()
    : Form(QStringLiteral("frmIni"))
{
    setWindowTitle(QStringLiteral("Parámetros Generales"));
    setSizeTwips(15000, 10200);

    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, this);
    placeTwips(dxDBGrid2, 120, 120, 8400, 8880);
    dxDBGrid2->addColumn(QStringLiteral("ID"), QStringLiteral("ID"), twips(800));
    dxDBGrid2->addColumn(QStringLiteral("Parámetro"), QStringLiteral("Parametro"), twips(4400));
    dxDBGrid2->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), twips(2800));

    Check1 = new QCheckBox(QStringLiteral("Ver solo parámetros Activados"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 8700, 120, 6000, 480);
    lBusca = creaRotulo(
        *this, this, QStringLiteral("lBusca"), QStringLiteral("Buscar..."), 8700, 780, 1300);
    cBusca = new TextField(QStringLiteral("cBusca"), this);
    placeTwips(cBusca, 10000, 720, 3300, 480);
    bAlfa = creaTecla(*this, this, "bAlfa", QStringLiteral("ABC"), 13400, 620, 1400, 700);

    fInfo = new QGroupBox(QStringLiteral("Información parámetro :"), this);
    fInfo->setObjectName(QStringLiteral("fInfo"));
    placeTwips(fInfo, 8700, 1500, 6100, 1500);
    Text1 = new TextField(QStringLiteral("Text1"), fInfo);
    // Display only: muestraFila fills it from the current row, while the same text is edited in
    // txtInfo.
    Text1->setReadOnly(true);
    placeTwips(Text1, 120, 480, 5860, 480);

    frModi = new QFrame(this);
    frModi->setObjectName(QStringLiteral("frModi"));
    frModi->setFrameShape(QFrame::StyledPanel);
    placeTwips(frModi, 8700, 3120, 6100, 5880);
    cModo = VentanaMantenimiento::creaEtiquetaModo(frModi);
    cModo->setCaption(QStringLiteral("Modificación"));
    placeTwips(cModo, 120, 60, 5860, 360);
    lParametro = creaRotulo(
        *this, frModi, QStringLiteral("lParametro"), QStringLiteral("Parámetro:"), 120, 600, 2400);
    txtParametro = new TextField(QStringLiteral("txtParametro"), frModi);
    placeTwips(txtParametro, 120, 960, 5860, 480);
    lValor = creaRotulo(
        *this, frModi, QStringLiteral("lValor"), QStringLiteral("Valor:"), 120, 1560, 2400);
    txtValor = new TextField(QStringLiteral("txtValor"), frModi);
    placeTwips(txtValor, 120, 1920, 4300, 480);
    Command4 = creaTecla(*this, frModi, "Command4", QStringLiteral("ABC"), 4560, 1820, 1400, 700);
    lInfo = creaRotulo(*this, frModi, QStringLiteral("lInfo"),
        QStringLiteral("Información parámetro:"), 120, 2640, 4000);
    txtInfo = new TextField(QStringLiteral("txtInfo"), frModi);
    placeTwips(txtInfo, 120, 3000, 5860, 480);
    Command1
        = creaTecla(*this, frModi, "Command1", QStringLiteral("Guardar"), 1500, 4800, 2100, 700);
    Command2
        = creaTecla(*this, frModi, "Command2", QStringLiteral("Cancelar"), 3780, 4800, 2100, 700);
    // The panel stays hidden until bAlta_Click or bModificar_Click opens it; a finished save or a
    // cancel hides it again.
    frModi->hide();
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("Parametros_KUZ"),
        { { txtParametro, QStringLiteral("Parametro") }, { txtValor, QStringLiteral("Valor") },
            { txtInfo, QStringLiteral("INFORMACION") } });
    m_ficha = new VentanaMantenimiento(this, nullptr);
    // Describes the row being changed by its table, its key ID and the three edited columns, each
    // tied to its box. The boxes must already have been created here, because their pointers are
    // handed over.
    m_ficha->vigilaCambios(QStringLiteral("Parametros_KUZ"), { QStringLiteral("ID") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              txtParametro, QStringLiteral("Parametro"), QStringLiteral("Parámetro")),
            { QStringLiteral("Valor"), QStringLiteral("Valor"),
                [this] { return VentanaMantenimiento::estadoCaja(txtValor); },
                // A secret's row shows it hidden.
                [this](const QVariant &v) {
                    // When the current row shows the hidden mark, a value such as "abc" is turned
                    // into that mark, matching what the box shows. An empty or blank text and "0"
                    // pass unchanged, as does any value when the row is not hidden.
                    const QString t = v.toString().trimmed();
                    return Data1->value(QStringLiteral("Valor")).toString() == data::kValorOculto
                            && !t.isEmpty() && t != QLatin1String("0")
                        ? QVariant(data::kValorOculto)
                        : v;
                } },
            VentanaMantenimiento::campo(
                txtInfo, QStringLiteral("INFORMACION"), QStringLiteral("Información")) });

    bAlta = creaTecla(*this, this, "bAlta", QStringLiteral("Añadir"), 120, 9240, 2000, 700);
    bModificar
        = creaTecla(*this, this, "bModificar", QStringLiteral("Modificar"), 2280, 9240, 2000, 700);
    bCerrar = creaTecla(*this, this, "bCerrar", QStringLiteral("Cerrar"), 12800, 9240, 2000, 700);

    connect(Check1, &QCheckBox::clicked, this, &frmIni::Check1_Click);
    // textChanged comes with each edit, so the search runs again at every character typed.
    connect(cBusca, &QLineEdit::textChanged, this, &frmIni::cBusca_Change);
    connect(bAlfa, &TouchButton::activated, this, [this] { teclado(cBusca); });
    connect(Command4, &TouchButton::activated, this, [this] { teclado(txtValor); });
    connect(bAlta, &TouchButton::activated, this, &frmIni::bAlta_Click);
    connect(bModificar, &TouchButton::activated, this, &frmIni::bModificar_Click);
    connect(dxDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { bModificar_Click(); });
    connect(Command1, &TouchButton::activated, this, &frmIni::Command1_Click);
    connect(Command2, &TouchButton::activated, this, &frmIni::Command2_Click);
    // Closes as Rejected even after changes were saved: each save has already been written by
    // Command1_Click, so the result carries nothing.
    connect(bCerrar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });
    // Keeps the information box, and the panel during a change, in step with the grid's current
    // row.
    connect(Data1, &RecordSet::rowMoved, this, &frmIni::muestraFila);
}

void frmIni::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    // The first load of the list; the constructor leaves Data1 without a query.
    consulta(data::FiltroParametros::Todos);
}

void frmIni::onActivate()
{
    cBusca->setFocus();
}

// Replaces the kept query as a whole, so a filter and a search do not add up: the last one asked
// for decides the list.
void frmIni::consulta(data::FiltroParametros filtro, const QString &busca)
{
    m_consulta = data::ConsultaParametrosTerminal(terminal::cIDKuz, filtro, busca);
    relee();
}

void frmIni::relee()
{
    Data1->setSource(m_consulta.sql, m_consulta.params);
    // A failed read is reported and the method goes on, so the information box is still brought in
    // line with whatever row Data1 has.
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
    muestraFila();
}

void frmIni::muestraFila()
{
    // A negative row means there is no current one, as in an empty list: the information box is
    // emptied and the panel's boxes are left alone.
    const bool hayFila = Data1->currentRow() >= 0;
    Text1->setText(hayFila ? Data1->value(QStringLiteral("INFORMACION")).toString() : QString());
    // The panel's boxes follow the row being changed; a new row's texts stay its own.
    if (lModificacion && hayFila) {
        txtParametro->setText(Data1->value(QStringLiteral("Parametro")).toString());
        txtValor->setText(Data1->value(QStringLiteral("Valor")).toString());
        txtInfo->setText(Text1->text());
    }
}

// Neither choice passes a search text, so a click here also ends a search in progress.
void frmIni::Check1_Click()
{
    consulta(
        Check1->isChecked() ? data::FiltroParametros::Activados : data::FiltroParametros::Todos);
}

void frmIni::cBusca_Change()
{
    // An emptied box leaves the list as the last search left it.
    if (cBusca->text().isEmpty())
        return;
    consulta(data::FiltroParametros::Busqueda, common::TextoLiteralLike(cBusca->text()));
}

void frmIni::bAlta_Click()
{
    lAlta = true;
    lModificacion = false;
    txtParametro->clear();
    // A new parameter starts with the value "0", not with an empty one.
    txtValor->setText(QStringLiteral("0"));
    txtInfo->clear();
    frModi->show();
}

void frmIni::bModificar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    // The flag is set before muestraFila, which fills the panel's boxes only while it is true.
    lModificacion = true;
    lAlta = false;
    muestraFila();
    frModi->show();
    m_ficha->ponModo(ModoMantenimiento::Modificacion);
}

void frmIni::Command1_Click()
{
    // The texts are copied once, so the write, the reload of the key and the notice all use the
    // same values whatever happens to the boxes later.
    const data::FilaParametro fila { txtParametro->text(), txtValor->text(), txtInfo->text() };
    std::optional<int> id;
    if (lModificacion && Data1->currentRow() >= 0) {
        // The ID comes from the grid's current row at the moment of saving. If the user moved to
        // another row while the panel was open, muestraFila has refilled the boxes from it, so the
        // texts and the ID belong together.
        const int actual = Data1->value(QStringLiteral("ID")).toInt();
        const auto s = m_ficha->guardaCambio([&] {
            return data::GrabaParametroTerminal(
                terminal::ConexionBD(), actual, terminal::cIDKuz, fila);
        });
        // No status means the guard did not go through with the save; the panel stays open with
        // the user's texts.
        if (!s)
            return;
        if (!s->ok()) {
            // The general failure message is shown only when avisaRegistroEliminado answers false,
            // so the user does not get two notices for one failure.
            if (!VentanaMantenimiento::avisaRegistroEliminado(*s))
                common::MuestraFallo({}, s->error(), s->code());
            return;
        }
        id = actual;
    } else if (lAlta) {
        auto nuevo = data::AltaParametroTerminal(terminal::ConexionBD(), terminal::cIDKuz, fila);
        if (!nuevo.ok()) {
            common::MuestraFallo({}, nuevo.error(), nuevo.code());
            return;
        }
        id = *nuevo;
    }
    frModi->hide();
    // Cleared before relee, which calls muestraFila; with lModificacion still set, the hidden
    // boxes would be filled again.
    lAlta = lModificacion = false;
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // id is still empty when neither branch above wrote a row; the panel has closed and there is
    // nothing to reload.
    if (!id)
        return;
    // What was saved acts now; a key read only at the start says so.
    terminal::CargaParametro(terminal::cIDKuz, fila.parametro);
    if (terminal::ParametroDeArranque(fila.parametro))
        common::MuestraAviso(QStringLiteral("El cambio de %1 se aplicará cuando el terminal "
                                            "vuelva a arrancar.")
                                 .arg(fila.parametro.trimmed()),
            QStringLiteral("Parámetros"), kFalso);
    relee();
    // Returns to the saved row after the list was read again. It is looked up by ID because names
    // are free text and need not be unique. A row the current filter or search leaves out is not
    // found.
    Data1->findFirst(
        [&](const QSqlRecord &r) { return r.value(QStringLiteral("ID")).toInt() == *id; });
}

// Drops the typed texts without writing and runs the last query again.
void frmIni::Command2_Click()
{
    frModi->hide();
    lAlta = lModificacion = false;
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    relee();
}

void frmIni::done(int r)
{
    // The base class closes the window first. The reload below then runs for every result, whether
    // or not anything was saved.
    Form::done(r);
    // What was saved takes effect now, for every later read of the terminal's parameters.
    terminal::CargaParametros(terminal::cIDKuz);
}

} // namespace kuz::maintenance
