/*
 * Builds the ticket register's window in code, gives it starting values on load and runs the
 * register from what the controls show. The controls are the only state: department codes and
 * destination live in label captions, and seleccion() and opciones() read them when the user
 * accepts. A change of a code label refreshes the name beside it through a signal, so code that
 * wants another name there must write it afterwards. The department and printer dialogs are handed
 * the labels they work on.
 */
#include "documents/frmFec.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/listado/ContextoListado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFrame>
#include <QGroupBox>

#include <tuple>

namespace kuz::documents {

using namespace platform;

namespace {

QDateEdit *fecha(const char *nombre, QWidget *padre)
{
    auto *f = new QDateEdit(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return f;
}

Label *caja(const char *nombre, QWidget *padre, Qt::Alignment al = Qt::AlignCenter)
{
    auto *l = new Label(QString::fromLatin1(nombre), padre);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(al);
    return l;
}

// The department's name beside its code; a code not found leaves it blank.
void muestraNombre(Label *codigo, Label *nombre)
{
    // Runs on each change signal of a code label, an emptied one included, so a lookup without
    // result must also wipe the former name.
    auto n = data::LeeDepartamento(codigo->caption());
    nombre->setCaption(n.ok() ? *n : QString());
}

} // namespace

frmFec::frmFec()
    : Form(QStringLiteral("frmFec"))
{
    setWindowTitle(QStringLiteral("Relación Tickets KUZ"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(6300, 5700);

    auto *fechas = new QGroupBox(this);
    // Positions are in twips and count from the parent: controls inside a group are placed from
    // the group's corner, not the window's.
    placeTwips(fechas, 120, 90, 6060, 900);
    Label1 = new Label(QStringLiteral("Label1"), fechas);
    Label1->setCaption(QStringLiteral("Desde :"));
    placeTwips(Label1, 120, 380, 800, 300);
    cFecIni = fecha("cFecIni", fechas);
    placeTwips(cFecIni, 900, 320, 1900, 420);
    Label2 = new Label(QStringLiteral("Label2"), fechas);
    Label2->setCaption(QStringLiteral("Hasta  :"));
    placeTwips(Label2, 3060, 380, 800, 300);
    cFecFin = fecha("cFecFin", fechas);
    placeTwips(cFecFin, 3900, 320, 1900, 420);

    // The two department bounds, each in its frame: caption, code, name and picker button.
    const auto limite = [this](int top, const char *marco, const char *rotulo, const QString &texto,
                            const char *codigo, const char *nombre, const char *boton) {
        // `top` moves the whole frame while its children keep their places in it, so both bounds
        // look alike.
        auto *f = new QGroupBox(this);
        f->setObjectName(QString::fromLatin1(marco));
        placeTwips(f, 120, top, 6060, 900);
        auto *l = new Label(QString::fromLatin1(rotulo), f);
        l->setCaption(texto);
        placeTwips(l, 120, 120, 2400, 300);
        auto *c = caja(codigo, f, Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(c, 120, 420, 700, 420);
        auto *n = caja(nombre, f);
        placeTwips(n, 900, 420, 4200, 420);
        auto *b = new TouchButton(QString::fromLatin1(boton), QStringLiteral("..."), f);
        placeTwips(b, 5220, 420, 660, 420);
        // The order caption, code, name, button has to match both std::tie calls below. The first
        // three share one type, so a swap among them would still compile.
        return std::tuple { l, c, n, b };
    };
    std::tie(lDpto, cCodDpto, cDpto, bDpto) = limite(
        1050, "fDpto", "lDpto", QStringLiteral("Desde Departamento"), "cCodDpto", "cDpto", "bDpto");
    std::tie(Label4, cCodDpto2, cDpto2, bDpto2) = limite(2010, "fDpto2", "Label4",
        QStringLiteral("Hasta Departamento"), "cCodDpto2", "cDpto2", "bDpto2");

    auto *pagos = new QGroupBox(QStringLiteral("Mostrar Tipos pago :"), this);
    placeTwips(pagos, 120, 2970, 6060, 1140);
    lPagos = new QComboBox(pagos);
    lPagos->setObjectName(QStringLiteral("lPagos"));
    // Editable, so that a text outside the list can be shown, as the next call does; opciones()
    // takes whatever stands there, typed text included.
    lPagos->setEditable(true);
    lPagos->setEditText(QStringLiteral("< Todos >"));
    placeTwips(lPagos, 120, 300, 2800, 400);
    cEfecTarj = new QCheckBox(QStringLiteral("Solo Efec/Tarj"), pagos);
    cEfecTarj->setObjectName(QStringLiteral("cEfecTarj"));
    placeTwips(cEfecTarj, 3120, 260, 2800, 330);
    cSumaTips = new QCheckBox(QStringLiteral("Suma Tips en Total"), pagos);
    cSumaTips->setObjectName(QStringLiteral("cSumaTips"));
    placeTwips(cSumaTips, 3120, 640, 2800, 330);
    lMoneda = new QComboBox(pagos);
    lMoneda->setObjectName(QStringLiteral("lMoneda"));
    lMoneda->setEditable(true);
    placeTwips(lMoneda, 120, 700, 1400, 380);

    Label5 = new Label(QStringLiteral("Label5"), this);
    Label5->setCaption(QStringLiteral("Impresora:"));
    placeTwips(Label5, 120, 4260, 1100, 300);
    cImp = caja("cImp", this);
    placeTwips(cImp, 1260, 4200, 3480, 420);
    cImpPredeterminada = new QCheckBox(QStringLiteral("Check1"), this);
    cImpPredeterminada->setObjectName(QStringLiteral("cImpPredeterminada"));
    // Kept hidden: in this form it is only handed to the printer dialog by Command7_Click.
    cImpPredeterminada->hide();
    Command7 = new TouchButton(QStringLiteral("Command7"), QStringLiteral("Impresora"), this);
    placeTwips(Command7, 4860, 4140, 1320, 540);
    VPant = new QCheckBox(QStringLiteral("Por Pantalla"), this);
    VPant->setObjectName(QStringLiteral("VPant"));
    placeTwips(VPant, 1260, 4710, 2000, 330);

    ListOK = new TouchButton(QStringLiteral("ListOK"), QStringLiteral("Aceptar"), this);
    placeTwips(ListOK, 3300, 4740, 1320, 600);
    bSalir = new TouchButton(QStringLiteral("bSalir"), QStringLiteral("Salir"), this);
    placeTwips(bSalir, 4860, 4740, 1320, 600);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    placeTwips(ProgressBar1, 120, 5430, 6060, 180);

    connect(bDpto, &TouchButton::activated, this, &frmFec::bDpto_Click);
    // The first bound's name opens the picker as its button does, while a click on its code clears
    // the bound instead.
    connect(cDpto, &Label::clicked, this, &frmFec::bDpto_Click);
    connect(bDpto2, &TouchButton::activated, this, &frmFec::bDpto2_Click);
    connect(cCodDpto, &Label::clicked, this, &frmFec::cCodDpto_Click);
    // Connected before onLoad sets the codes, so that the starting departments get their names
    // too.
    connect(cCodDpto, &Label::changed, this, [this] { muestraNombre(cCodDpto, cDpto); });
    connect(cCodDpto2, &Label::changed, this, [this] { muestraNombre(cCodDpto2, cDpto2); });
    connect(Command7, &TouchButton::activated, this, &frmFec::Command7_Click);
    connect(VPant, &QCheckBox::clicked, this, &frmFec::VPant_Click);
    connect(ListOK, &TouchButton::activated, this, &frmFec::ListOK_Click);
    connect(bSalir, &TouchButton::activated, this, &QDialog::accept);
}

void frmFec::muestraModal(QWidget *padre)
{
    Q_UNUSED(padre);
    // `padre` is not used. The form is unloaded only once the modal run has returned.
    auto *w = Forms::get<frmFec>();
    Modal::run(*w);
    Forms::unload<frmFec>();
}

void frmFec::onLoad()
{
    moveTwips(2500, 1000);
    // Both dates start at yesterday: opened on 1 March 2023, they show 28 February 2023.
    const QDate ayer = Clock::today().addDays(-1);
    cFecIni->setDate(ayer);
    cFecFin->setDate(ayer);
    const QString dpto = QString::number(terminal::Param.nCodDpto);
    cCodDpto->setCaption(dpto);
    cCodDpto2->setCaption(dpto);

    auto &db = terminal::ConexionBD();
    lMoneda->clear();
    // A failed query shows no message and leaves the list empty.
    if (auto monedas = db.query(QStringLiteral("SELECT Sigla FROM Moneda")); monedas.ok()) {
        for (const QSqlRecord &r : *monedas) {
            if (r.value(0).isNull())
                continue;
            lMoneda->addItem(r.value(0).toString());
            // Comes after addItem because the first item put into an empty combo box becomes the
            // current one, and its text would replace this. With no currency read, the field stays
            // blank.
            lMoneda->setEditText(QStringLiteral("EUR"));
        }
    }
    auto formas
        = db.query(QStringLiteral("SELECT Descripcion FROM Formas_Pago WHERE IdDepartamento = ?"),
            { terminal::Param.nCodDpto });
    // On an error or with no rows, the list stays empty and the constructor's text remains.
    if (formas.ok() && !formas->isEmpty()) {
        lPagos->clear();
        lPagos->addItem(QStringLiteral("<< Todos >>"));
        lPagos->setEditText(QStringLiteral("<< Todos >>"));
        for (const QSqlRecord &r : *formas)
            if (!r.value(0).isNull())
                lPagos->addItem(r.value(0).toString());
        lPagos->setEditText(QStringLiteral("<< Todos >>"));
    }
    cImp->setCaption(QStringLiteral("<< Excel >>"));
}

stats::SeleccionEstadistica frmFec::seleccion() const
{
    stats::SeleccionEstadistica s;
    // The destination is decoded from the label's text, so the label must be filled before this
    // call; ListOK_Click sees to that.
    s.destino = stats::DestinoListado::deTexto(cImp->caption());
    s.dptoIni = cCodDpto->caption();
    s.dptoFin = cCodDpto2->caption();
    s.txtDptoIni = cDpto->caption();
    s.txtDptoFin = cDpto2->caption();
    s.fechaIni = cFecIni->date();
    s.fechaFin = cFecFin->date();
    return s;
}

OpcionesRegistro frmFec::opciones() const
{
    OpcionesRegistro o;
    o.pago = lPagos->currentText();
    o.soloEfecTarj = cEfecTarj->isChecked();
    o.sumaTips = cSumaTips->isChecked();
    return o;
}

void frmFec::eligeDepartamento(Label *codigo)
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    // The picker is placed from lDpto for either bound. x(), y() and height() are pixels while the
    // form's own position is in twips, hence the factor.
    picker->moveTwips(leftTwips() + lDpto->x() * kTwipsPerPixel + 100,
        topTwips() + (lDpto->y() + lDpto->height()) * kTwipsPerPixel);
    Forms::llamaModal<dialogs::frmDptos>(this, codigo);
}

void frmFec::bDpto_Click()
{
    eligeDepartamento(cCodDpto);
}

void frmFec::bDpto2_Click()
{
    eligeDepartamento(cCodDpto2);
}

void frmFec::cCodDpto_Click()
{
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
}

void frmFec::Command7_Click()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

void frmFec::VPant_Click()
{
    // Unticking leaves the destination blank, which ListOK_Click turns into the screen again
    // unless another one is set in between.
    cImp->setCaption(VPant->isChecked() ? QStringLiteral("<< Por Pantalla >>") : QString());
}

void frmFec::ListOK_Click()
{
    // A blank destination is the screen, and says so afterwards.
    if (cImp->caption().isEmpty())
        cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    // Taken once the blank caption is filled in, and declared before `contexto` so that it
    // outlives it.
    const stats::SeleccionEstadistica sel = seleccion();
    stats::ContextoListado contexto(terminal::ConexionBD(), sel);
    contexto.enlazaVentana(ProgressBar1);
    const Status st = ListadoRegistro(contexto, opciones());
    // Only a failure brings a message; either way this method leaves the window open for another
    // listing.
    if (!st.ok())
        common::MuestraAviso(st.error(), QStringLiteral("Aviso"), QString());
}

} // namespace kuz::documents
