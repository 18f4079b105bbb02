/*
 * Picks a department and delivers it to whichever window asked, and also holds the list grid and
 * the layout that the staff pickers share. The grid keeps its own position, which may stand before
 * the first or past the last row, and the pickers use its current row as an index into their own
 * vector of rows. In the department picker, aceptar checks the password, escribe chooses the
 * target fields by the caller's name, and descarga closes and forgets the caller. Which
 * departments may be listed or entered comes from lAccesoDptos, where the text "0" lifts the
 * restriction.
 */
#include "dialogs/frmDptos.h"

#include "common/EstadoVentas.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kuz::dialogs {

using namespace platform;

// ---------------------------------------------------------------------------------------------
// PickerGrid

PickerGrid::PickerGrid(const QString &name, const QStringList &captions, QWidget *parent)
    : QTableWidget(0, int(captions.size()), parent)
{
    setObjectName(name);
    setHorizontalHeaderLabels(captions);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Rows a finger can hit.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(48);
    horizontalHeader()->setStretchLastSection(true);
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
    f.setPointSize(10);
    f.setBold(true);
    horizontalHeader()->setFont(f);
    // The pickers read the position kept by moveTo and not Qt's selection, so a press has to go
    // through moveTo for OK to act on the row that is shown as selected.
    connect(this, &QTableWidget::cellPressed, this, [this](int row, int) { moveTo(row); });
    // The first press of the double click has already set the position, so the signal carries no
    // row number.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit rowChosen(); });
}

// Replaces the whole list and stands on its first row, or on none when it is empty. A row with
// fewer texts than columns leaves the remaining cells blank, and texts beyond the last column are
// dropped.
void PickerGrid::setRows(const std::vector<QStringList> &rows)
{
    clearContents();
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < columnCount() && c < rows[size_t(r)].size(); ++c)
            setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
    }
    m_pos = -1;
    moveTo(rows.empty() ? -1 : 0);
}

// Gives -1 for both positions outside the list, so a caller needs one test before it indexes its
// own rows.
int PickerGrid::current() const
{
    return m_pos >= 0 && m_pos < rowCount() ? m_pos : -1;
}

void PickerGrid::moveTo(int row)
{
    // Two positions beyond the rows are allowed: with 5 rows, 9 becomes 5 (past the end) and -4
    // becomes -1 (before the start). Neither is a row, so the selection is cleared.
    m_pos = std::clamp(row, -1, rowCount());
    if (current() >= 0) {
        selectRow(m_pos);
        scrollToItem(item(m_pos, 0));
    } else {
        clearSelection();
    }
}

// Without a match the list does not stay on the old row but goes past the end. OK then finds no
// current row, so a department or person that nobody picked is never written.
bool PickerGrid::findFirst(const std::function<bool(int)> &match)
{
    for (int r = 0; r < rowCount(); ++r) {
        if (match(r)) {
            moveTo(r);
            return true;
        }
    }
    moveEof();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Accessible departments

std::vector<qint16> ParseAccesoDptos(const QString &value)
{
    // The unrestricted case gives an empty vector, which codigosEnVigor would read as no
    // department at all; callers have to test for "0" before they use the codes.
    if (value == QLatin1String("0"))
        return {};
    constexpr int kSlots = 21;
    std::vector<qint16> codes(kSlots, 0);
    int start = 0;
    int slot = 0;
    // A code counts only when a comma follows it: "3,7," fills two slots, while "3,7" fills one.
    // Reading stops after 21 codes, and slots that were not reached keep their 0.
    for (int comma = int(value.indexOf(QLatin1Char(','))); comma >= 0 && slot < kSlots;
         comma = int(value.indexOf(QLatin1Char(','), comma + 1))) {
        bool ok = false;
        const int code = value.mid(start, comma - start).trimmed().toInt(&ok);
        // An unreadable code, or one that does not fit in 16 bits, becomes 0. As codigosEnVigor
        // stops at the first 0, "3,x,7," leaves only 3 in force.
        codes[size_t(slot++)] = ok && code >= -32768 && code <= 32767 ? qint16(code) : 0;
        start = comma + 1;
    }
    return codes;
}

std::vector<qint16> DptosAccesibles()
{
    return ParseAccesoDptos(terminal::Param.lAccesoDptos);
}

void PideClaveTeclado(platform::Form *picker, QWidget *target)
{
    // The callers read `target` directly after this call, so the typed digits must be in it by the
    // time the keypad has closed.
    PreguntaNumero(picker, target, QStringLiteral("Contraseña"), true);
}

namespace {

// The codes in force: those before the first 0.
std::vector<int> codigosEnVigor(const std::vector<qint16> &ranuras)
{
    std::vector<int> codes;
    for (qint16 c : ranuras) {
        // A 0 ends the list and is not merely skipped, so the codes behind it do not count.
        if (c == 0)
            break;
        codes.push_back(c);
    }
    return codes;
}

bool accesoPermitido(int codigo)
{
    // This test has to come before the codes are read: for "0" they are empty and the search below
    // would refuse every department.
    if (terminal::Param.lAccesoDptos == QLatin1String("0"))
        return true;
    const auto codes = codigosEnVigor(DptosAccesibles());
    return std::find(codes.begin(), codes.end(), codigo) != codes.end();
}

QWidget *control(QWidget *form, const char *name)
{
    // Gives null both for a missing form and for a name the form does not have.
    return form ? form->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

int comoEntero(const QString &text, bool *ok = nullptr)
{
    return text.trimmed().toInt(ok);
}

// The number of markers in the restricted query. It must not be smaller than the slots of
// ParseAccesoDptos, or more codes than markers could be bound.
constexpr int kMaxCodigos = 21;

} // namespace

// ---------------------------------------------------------------------------------------------
platform::TouchButton *botonLateral(platform::Form *form, const char *name, const QString &text,
    QStyle::StandardPixmap icon, int top)
{
    auto *b = new platform::TouchButton(QLatin1String(name), text, form);
    // With the window 7800 twips wide, a key from 6000 to 7680 leaves a margin of 120 on the
    // right.
    form->placeTwips(b, 6000, top, 1680, 1500);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    return b;
}

// Builds the controls common to the pickers; each caller connects the keys itself and sets its
// column widths. The list covers 120 to 6720 from top to bottom, and the four keys fill the same
// height: they start at 120, 1740, 3600 and 5220 and are 1500 high, with a wider gap between the
// arrows and OK.
ControlesSelector montaSelector(
    platform::Form *form, const QString &titulo, const QStringList &columnas)
{
    form->setWindowTitle(titulo);
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    form->setSizeTwips(7800, 6900);
    // Fixed only after the size in twips has been applied, since it freezes the size the form has
    // at this moment.
    form->setFixedSize(form->size());
    ControlesSelector c;
    c.grid = new PickerGrid(QStringLiteral("dxDBGrid1"), columnas, form);
    form->placeTwips(c.grid, 120, 120, 5760, 6600);
    c.arriba = botonLateral(form, "bArribaM", QString(), QStyle::SP_ArrowUp, 120);
    c.abajo = botonLateral(form, "bAbajoM", QString(), QStyle::SP_ArrowDown, 1740);
    c.aceptar = botonLateral(
        form, "bAceptar", QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton, 3600);
    c.cancelar = botonLateral(
        form, "bCancelar", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton, 5220);
    c.clave = new platform::TextField(QStringLiteral("cPass"), form);
    // Never shown: the field only carries the password from the keypad to the check, and is masked
    // all the same.
    c.clave->setEchoMode(QLineEdit::Password);
    c.clave->hide();
    platform::showTitleInside(*form);
    return c;
}

// A step beyond the last row is taken back, so the list keeps a current row. The beep is for a
// list that already stood past its end, where findFirst leaves it when nothing matched.
void PickerGrid::bajaUno()
{
    if (isEmptyList())
        return;
    if (eof()) {
        QApplication::beep();
        return;
    }
    moveNext();
    if (eof())
        moveLast();
}

void PickerGrid::subeAlPrincipio()
{
    if (isEmptyList())
        return;
    if (bof()) {
        QApplication::beep();
        return;
    }
    moveFirst();
}

// Switches both arrows together and tells whether there are rows, so that an activation handler
// can stop before it looks for a row in an empty list.
bool PickerGrid::habilitaFlechas(QWidget *arriba, QWidget *abajo) const
{
    const bool filas = !isEmptyList();
    arriba->setEnabled(filas);
    abajo->setEnabled(filas);
    return filas;
}

// The mirror of bajaUno: a step above the first row is taken back to it.
void PickerGrid::subeUno()
{
    if (isEmptyList())
        return;
    if (bof()) {
        QApplication::beep();
        return;
    }
    movePrevious();
    if (bof())
        moveFirst();
}

// frmDptos

frmDptos::frmDptos()
    : platform::Form(QStringLiteral("frmDptos"))
{
    std::tie(dxDBGrid1, bArribaM, bAbajoM, bAceptar, bCancelar, cPass)
        = montaSelector(this, QStringLiteral("Departamentos"),
            { QStringLiteral("Código"), QStringLiteral("Departamento"),
                QStringLiteral("MesasAbiertas") })
              .tupla();
    dxDBGrid1->setColumnWidth(0, twips(1000));
    dxDBGrid1->setColumnWidth(1, twips(2900));

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->hide();

    connect(bAceptar, &platform::TouchButton::activated, this, &frmDptos::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmDptos::cancelar);
    connect(bArribaM, &platform::TouchButton::activated, this, &frmDptos::arriba);
    connect(bAbajoM, &platform::TouchButton::activated, this, &frmDptos::abajo);
    connect(dxDBGrid1, &PickerGrid::rowChosen, this, &frmDptos::aceptar);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { aceptar(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmDptos::onLoad()
{
    // Reads the list for the first opening. Later openings read it in onActivate, because descarga
    // leaves m_cargaPendiente set.
    cargaLista();
}

void frmDptos::cargaLista()
{
    m_filas.clear();
    // The restricted list binds its codes; unused slots stay NULL and match nothing.
    static const QString seleccion
        = QStringLiteral("SELECT IdDepartamento, Descripcion, COUNT(Mesa) AS CuentaDeMesa, Moneda "
                         "FROM cDepartamentos ");
    // One row for each department and currency. COUNT(Mesa) skips NULL, so a department without
    // any Mesa value still appears, with 0.
    static const QString grupo
        = QStringLiteral("GROUP BY IdDepartamento, Descripcion, Moneda ORDER BY IdDepartamento");
    // Built once with 21 markers, so the statement is the same however many codes are in force.
    static const QString filtro = [] {
        QStringList marcas;
        for (int i = 0; i < kMaxCodigos; ++i)
            marcas << QStringLiteral("?");
        return QStringLiteral("WHERE IdDepartamento IN (%1) ")
            .arg(marcas.join(QStringLiteral(", ")));
    }();

    platform::Result<platform::Rows> filas = platform::Rows();
    if (terminal::Param.lAccesoDptos == QLatin1String("0")) {
        filas = terminal::ConexionBD().query(seleccion + grupo);
    } else {
        QVariantList codigos;
        for (int c : codigosEnVigor(DptosAccesibles()))
            codigos << c;
        // Each marker needs a value. With no code in force all 21 are NULL and the list is empty,
        // which is the restricted reading and not the unrestricted one.
        while (codigos.size() < kMaxCodigos)
            codigos << QVariant(QMetaType::fromType<int>());
        filas = terminal::ConexionBD().query(seleccion + filtro + grupo, codigos);
    }
    if (!filas.ok()) {
        qWarning("No se pudo leer la lista de departamentos: %s", qPrintable(filas.error()));
        common::MuestraAviso(QStringLiteral("No se pudo leer la lista de departamentos."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    } else {
        for (const QSqlRecord &r : filas.value()) {
            m_filas.push_back({ r.value(QStringLiteral("IdDepartamento")).toInt(),
                r.value(QStringLiteral("Descripcion")).toString(),
                r.value(QStringLiteral("CuentaDeMesa")).toInt(),
                r.value(QStringLiteral("Moneda")) });
        }
    }
    // Keeps the order of m_filas, since the row number is the only link back to it. The currency
    // is not shown but stays in m_filas for the sales screen.
    std::vector<QStringList> vista;
    for (const Fila &f : m_filas)
        vista.push_back(
            { QString::number(f.IdDepartamento), f.Descripcion, QString::number(f.CuentaDeMesa) });
    dxDBGrid1->setRows(vista);
}

void frmDptos::onActivate()
{
    if (m_cargaPendiente) {
        // Cleared before the read, because the failure notice can activate this window again.
        m_cargaPendiente = false;
        cargaLista();
    }
    // Back from the password keypad or a notice: the row chosen at OK stays.
    if (m_enAceptar)
        return;
    if (!dxDBGrid1->habilitaFlechas(bArribaM, bAbajoM))
        return;
    posiciona();
}

// Puts the list on the department the caller stands on. Some callers take it from the sales
// screen, two keep the row the list already has, and the others take it from the control that is
// to be filled.
void frmDptos::posiciona()
{
    const QString llamador = callerName();
    QString inicio;
    if (llamador == QLatin1String("fKUZ") || llamador == QLatin1String("FrmPlan")
        || llamador == QLatin1String("FrmPlaV") || llamador == QLatin1String("frmProd")) {
        inicio = common::DptoVentas();
    } else if (llamador == QLatin1String("frmFec")) {
        // For this caller the sales department is used only when cCodDpto2 holds something;
        // otherwise the list stays where it is.
        if (!platform::controlValue(control(frm, "cCodDpto2")).isEmpty())
            inicio = common::DptoVentas();
    } else if (llamador == QLatin1String("FrmEsta") || llamador == QLatin1String("frmCateg")) {
        return;
    } else {
        inicio = platform::controlValue(oControl);
    }
    if (inicio.isEmpty())
        return;
    bool ok = false;
    const int codigo = comoEntero(inicio, &ok);
    // A text that is not a number leaves no current row, so OK closes without writing.
    if (!ok) {
        dxDBGrid1->moveEof();
        return;
    }
    dxDBGrid1->findFirst([&](int row) { return m_filas[size_t(row)].IdDepartamento == codigo; });
}

void frmDptos::arriba()
{
    dxDBGrid1->subeUno();
}

void frmDptos::abajo()
{
    dxDBGrid1->bajaUno();
}

bool frmDptos::pidePassword(int codigo)
{
    if (terminal::Param.lTavon == QLatin1String("0"))
        return true;
    // An unreadable terminal department counts as another one: the password is asked.
    bool ok = false;
    const auto propio = terminal::LeeParametro(QStringLiteral("nCodDpto"), terminal::cIDKuz);
    // The order inside the condition matters: comoEntero sets `ok` before it is tested at the end.
    // An unreadable text converts to 0 and would otherwise pass as department 0.
    if (propio.ok() && comoEntero(propio.value(), &ok) == codigo && ok)
        return true;
    if (terminal::LeeIni(QStringLiteral("cPass"), QString()).isEmpty())
        return true;
    cPass->clear();
    PideClaveTeclado(this, cPass);
    // The key holds a password hash; a value that is not one never opens.
    if (platform::Crypto::verifyPassword(
            terminal::LeeIni(QStringLiteral("cPass"), QString()), cPass->text()))
        return true;
    common::MuestraAviso(
        QStringLiteral("Password erróneo..."), QStringLiteral("Error"), QStringLiteral("Falso"));
    // The next try must not start with the wrong password. After a right one the field is emptied
    // by descarga.
    cPass->clear();
    return false;
}

void frmDptos::aceptar()
{
    const int fila = dxDBGrid1->current();
    if (fila < 0) {
        descarga();
        return;
    }
    // A copy, because the keypad runs before the row is used and the list could be filled again
    // meanwhile.
    const Fila elegida = m_filas[size_t(fila)];
    // While the flag is set, the activation that follows the keypad or the notice neither moves
    // the list nor loses the row chosen here.
    m_enAceptar = true;
    const bool pasa = pidePassword(elegida.IdDepartamento);
    m_enAceptar = false;
    if (!pasa) {
        dxDBGrid1->moveTo(fila);
        return;
    }
    escribe(elegida);
    descarga();
}

void frmDptos::escribe(const Fila &fila)
{
    const QString llamador = callerName();
    const QString codigo = QString::number(fila.IdDepartamento);
    const QString &nombre = fila.Descripcion;
    // Tells which field of the caller opened the picker, for windows that have more than one
    // department.
    const QString dado = oControl ? oControl->objectName() : QString();
    auto pon = [this](const char *name, const QString &value) {
        platform::setControlValue(control(frm, name), value);
    };

    // Callers whose code and name go into two fixed fields.
    struct Par
    {
        const char *llamador;
        const char *campoCodigo;
        const char *campoNombre;
    };
    static const Par pares[] = {
        { "frmEntSal", "cCodDpto", "cDpto" },
        { "frmCfgPa", "cCodDpto", "cDpto" },
        { "frmCateg", "cCodDpto", "cDpto" },
        { "frmPlanos", "cCodDpto", "cDpto" },
        { "frmFacts", "cCodDpto", "cDpto" },
        { "frmCier", "cCodDpto", "cDpto" },
        { "FrmAnalisis", "cCodDpto", "cDpto" },
    };
    // Callers with two headers, chosen by the field given.
    struct DosCabeceras
    {
        const char *llamador;
        const char *campoPrimero;
        const char *codigoPrimero;
        const char *nombrePrimero;
        const char *codigoSegundo;
        const char *nombreSegundo;
    };
    // The first field name is the one to compare with the field given: frmManD opened from
    // cDptoAlmacen fills cDptoAlmacen and cDescDptoAlmacen, and from any other field cCodDptoIni
    // and cDptoIni.
    static const DosCabeceras dobles[] = {
        { "frmPagos", "cCodDpto", "cCodDpto", "cDpto", "cCodDptoIni", "cDptoIni" },
        { "frmPerso", "cCodDpto", "cCodDpto", "cDpto", "cCodDptoIni", "cDptoIni" },
        { "frmManD", "cDptoAlmacen", "cDptoAlmacen", "cDescDptoAlmacen", "cCodDptoIni",
            "cDptoIni" },
        { "frmProd", "cCodDpto", "cCodDpto", "cDpto", "cCodDptoIni", "cDptoIni" },
    };

    if (llamador == QLatin1String("fKUZ")) {
        // A refused department writes nothing, yet the picker closes afterwards, because aceptar
        // calls descarga whatever happened here.
        if (!accesoPermitido(fila.IdDepartamento)) {
            common::MuestraAviso(QStringLiteral("Acceso denegado a este Departamento"),
                QStringLiteral("Error"), QStringLiteral("Falso"));
            return;
        }
        extrasVentas(fila);
        return;
    }
    if (llamador == QLatin1String("frmX")) {
        if (!accesoPermitido(fila.IdDepartamento)) {
            common::MuestraAviso(QStringLiteral("Acceso denegado a este Departamento"),
                QStringLiteral("Error"), QStringLiteral("Falso"));
            return;
        }
        pon("cCodDpto", codigo);
        pon("cDpto", nombre);
        // Has to follow the two writes: it takes the department from the caller's cCodDpto field
        // and not from the row chosen. The same holds for frmFacts and frmCier below.
        monedaDesdeDepartamentos();
        return;
    }
    for (const Par &p : pares) {
        if (llamador == QLatin1String(p.llamador)) {
            pon(p.campoCodigo, codigo);
            pon(p.campoNombre, nombre);
            if (llamador == QLatin1String("frmFacts") || llamador == QLatin1String("frmCier"))
                monedaDesdeDepartamentos();
            return;
        }
    }
    for (const DosCabeceras &d : dobles) {
        if (llamador == QLatin1String(d.llamador)) {
            const bool primero = dado == QLatin1String(d.campoPrimero);
            pon(primero ? d.codigoPrimero : d.codigoSegundo, codigo);
            pon(primero ? d.nombrePrimero : d.nombreSegundo, nombre);
            return;
        }
    }
    if (llamador == QLatin1String("frmCopP")) {
        platform::setControlValue(oControl, codigo);
    } else if (llamador == QLatin1String("frmTicketBai") || llamador == QLatin1String("frmfra")
        || llamador == QLatin1String("frmVerifactu")) {
        platform::setControlValue(oControl, codigo);
        pon("cDpto", nombre);
    } else if (llamador == QLatin1String("frmPara2") || llamador == QLatin1String("FrmEsta")) {
        // These windows have a name field only for cCodDpto. Picked for another field, the code
        // goes there and cDpto keeps its text.
        const bool esCodigo = oControl && oControl == control(frm, "cCodDpto");
        platform::setControlValue(oControl, codigo);
        if (esCodigo)
            pon("cDpto", nombre);
    } else if (llamador == QLatin1String("frmCateg")) {
        pon("cCodDpto", codigo);
        platform::setControlValue(oControl, nombre);
    } else if (llamador == QLatin1String("FrmPlan")) {
        pon("cCodDpto", codigo);
        pon("DesDpto", nombre);
        compruebaPlano(fila.IdDepartamento);
    } else if (llamador == QLatin1String("FrmPlaV")) {
        pon("cCodDpto", codigo);
    } else {
        platform::setControlValue(oControl, codigo);
    }
}

void frmDptos::extrasVentas(const Fila &fila)
{
    // The currency is in place before the screen's department change reads it.
    const QString moneda = fila.Moneda.toString();
    terminal::cMonedaDpto = moneda.isEmpty() ? QStringLiteral("EUR") : moneda;
    if (common::estadoVentas().eligeDepartamento)
        common::estadoVentas().eligeDepartamento(fila.IdDepartamento, fila.Descripcion);
}

// Sets the currency from the department now in the caller's field. A failed read or an empty table
// keeps the currency in force, a department without a row gives "PTA", and a row with an empty
// currency gives "EUR".
void frmDptos::monedaDesdeDepartamentos()
{
    auto hay = terminal::ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos"));
    if (!hay.ok() || hay->toInt() == 0)
        return;
    bool ok = false;
    const int codigo = comoEntero(platform::controlValue(control(frm, "cCodDpto")), &ok);
    // A code that is not a number is bound as NULL and finds no row, so it ends in the "PTA" case
    // below.
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT Moneda FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { ok ? QVariant(codigo) : QVariant(QMetaType::fromType<int>()) });
    if (!fila.ok())
        return;
    if (!fila.value()) {
        terminal::cMonedaDpto = QStringLiteral("PTA");
        return;
    }
    // An empty currency reads as the sales screen reads it.
    const QString moneda = fila.value()->value(0).toString().trimmed();
    terminal::cMonedaDpto = moneda.isEmpty() ? QStringLiteral("EUR") : moneda;
}

void frmDptos::compruebaPlano(int codigo)
{
    // Only a new plan needs the check; in any other mode the window's controls stay as they are.
    if (terminal::cModoPlano != QLatin1String("Nuevo"))
        return;
    auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM PlanningMesa WHERE Departamento = ?"), { codigo });
    if (!n.ok()) {
        qWarning("No se pudo leer el plano del departamento: %s", qPrintable(n.error()));
        common::MuestraAviso(QStringLiteral("No se pudo leer el plano del departamento."),
            QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    auto activa = [this](const char *name, bool on) {
        if (QWidget *w = control(frm, name))
            w->setEnabled(on);
    };
    // Without tables the drawing area and its tools are opened and NewPlan is closed. With tables
    // already placed, only Picture1 and NewPlan change over and the tools keep the state they had.
    if (n->toInt() == 0) {
        activa("Picture1", true);
        activa("NewPlan", false);
        for (const char *name : { "DMesas", "DArbol", "DLineas", "AMesaC", "Command1", "Command2",
                 "Command6", "GrabaINI" })
            activa(name, true);
    } else {
        activa("Picture1", false);
        activa("NewPlan", true);
        platform::Modal::msgBox(
            QStringLiteral("Ya se encuentra Creado el Diseño de este Departamento"),
            QStringLiteral("KUZ"), QMessageBox::Information);
    }
}

void frmDptos::cancelar()
{
    // For two callers a cancel also empties fields, while for the others it changes nothing. This
    // must come before descarga, which clears `frm`.
    const QString llamador = callerName();
    if (llamador == QLatin1String("frmProd")) {
        platform::setControlValue(control(frm, "cCodDpto"), QString());
        platform::setControlValue(control(frm, "cDpto"), QString());
    } else if (llamador == QLatin1String("fKUZ")) {
        platform::setControlValue(control(frm, "cMesa"), QString());
    }
    descarga();
}

void frmDptos::descarga()
{
    // OK ends here too, so the result is Rejected in both cases. The caller pointers are dropped
    // so that a later opening cannot write into the window of this one, and the list is marked to
    // be read again.
    done(QDialog::Rejected);
    cPass->clear();
    frm = nullptr;
    oControl = nullptr;
    m_cargaPendiente = true;
}

} // namespace kuz::dialogs
